#include "text/url_host.hpp"

#include <gtest/gtest.h>

namespace {

// One address as each caller reads it: the stream host that remembers which hosts failed HLS, the host
// the interface shows for a source or the web site, and the pairing site as its panel writes it.
struct HostCase {
  const char* address;
  const char* stream;
  const char* shown;
  const char* site;
};

const HostCase kCases[] = {
    {"", "", "", ""},
    {"http://host:8080/live/1.ts", "host:8080", "host:8080", "http://host:8080/live/1.ts"},
    {"http://tv.example.com:8080/get.php?username=a&password=b", "tv.example.com:8080", "tv.example.com:8080",
     "http://tv.example.com:8080/get.php?username=a&password=b"},
    {"https://user:secret@tv.example.com:8443/list.m3u", "user:secret@tv.example.com:8443", "tv.example.com:8443",
     "user:secret@tv.example.com:8443/list.m3u"},
    {"http://a@b@host.example/x", "a@b@host.example", "host.example", "http://a@b@host.example/x"},
    {"tv.example.com/path", "tv.example.com", "tv.example.com", "tv.example.com/path"},
    {"host.example?x=1", "host.example?x=1", "host.example", "host.example?x=1"},
    {"http://host.example?x=1/y", "host.example?x=1", "host.example", "http://host.example?x=1/y"},
    {"http://host.example?u=a@b", "host.example?u=a@b", "host.example", "http://host.example?u=a@b"},
    {"http://host.example#frag/x", "host.example#frag", "host.example#frag", "http://host.example#frag/x"},
    {"http://a.example/b?c=http://d.example/e", "a.example", "a.example", "http://a.example/b?c=http://d.example/e"},
    {"http://host.example://x", "host.example", "host.example:", "http://host.example://x"},
    {"C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u"},
    {"https://pair.kaldora.example", "pair.kaldora.example", "pair.kaldora.example", "pair.kaldora.example"},
    {"https://https://pair.example", "https", "https:", "pair.example"},
    {"http://127.0.0.1:18480", "127.0.0.1:18480", "127.0.0.1:18480", "http://127.0.0.1:18480"},
    {"HTTPS://Host.Example/", "Host.Example", "Host.Example", "HTTPS://Host.Example/"},
    {"rtmp://[::1]:1935/live", "[::1]:1935", "[::1]:1935", "rtmp://[::1]:1935/live"},
};

TEST(UrlHost, EachCallersReadingOfAnAddress) {
  for (const HostCase& c : kCases) {
    EXPECT_EQ(url_host(c.address), c.stream) << c.address;
    EXPECT_EQ(url_host(c.address, kShownHost), c.shown) << c.address;
    EXPECT_EQ(without_scheme(c.address, "https://"), c.site) << c.address;
  }
}

}  // namespace
