#include "text/url_host.hpp"

#include <gtest/gtest.h>

namespace {

// One address as each caller reads it: the stream host that remembers which hosts failed HLS, the host
// the interface shows for a source or the web site, the pairing site as its panel writes it, and the
// host name the pairing texts give for a service they could not reach.
struct HostCase {
  const char* address;
  const char* stream;
  const char* shown;
  const char* site;
  const char* name;
};

const HostCase kCases[] = {
    {"", "", "", "", ""},
    {"http://host:8080/live/1.ts", "host:8080", "host:8080", "http://host:8080/live/1.ts", "host"},
    {"http://tv.example.com:8080/get.php?username=a&password=b", "tv.example.com:8080", "tv.example.com:8080",
     "http://tv.example.com:8080/get.php?username=a&password=b", "tv.example.com"},
    {"https://user:secret@tv.example.com:8443/list.m3u", "user:secret@tv.example.com:8443", "tv.example.com:8443",
     "user:secret@tv.example.com:8443/list.m3u", "tv.example.com"},
    {"http://a@b@host.example/x", "a@b@host.example", "host.example", "http://a@b@host.example/x", "host.example"},
    {"tv.example.com/path", "tv.example.com", "tv.example.com", "tv.example.com/path", "tv.example.com"},
    {"host.example?x=1", "host.example?x=1", "host.example", "host.example?x=1", "host.example"},
    {"http://host.example?x=1/y", "host.example?x=1", "host.example", "http://host.example?x=1/y", "host.example"},
    {"http://host.example?u=a@b", "host.example?u=a@b", "host.example", "http://host.example?u=a@b", "host.example"},
    {"http://host.example#frag/x", "host.example#frag", "host.example#frag", "http://host.example#frag/x",
     "host.example"},
    {"http://a.example/b?c=http://d.example/e", "a.example", "a.example", "http://a.example/b?c=http://d.example/e",
     "a.example"},
    {"http://host.example://x", "host.example", "host.example:", "http://host.example://x", "host.example"},
    {"C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u", "C:\\Users\\me\\list.m3u", "C"},
    {"https://pair.kaldora.example", "pair.kaldora.example", "pair.kaldora.example", "pair.kaldora.example",
     "pair.kaldora.example"},
    {"https://https://pair.example", "https", "https:", "pair.example", "https"},
    {"http://127.0.0.1:18480", "127.0.0.1:18480", "127.0.0.1:18480", "http://127.0.0.1:18480", "127.0.0.1"},
    {"HTTPS://Host.Example/", "Host.Example", "Host.Example", "HTTPS://Host.Example/", "Host.Example"},
    {"rtmp://[::1]:1935/live", "[::1]:1935", "[::1]:1935", "rtmp://[::1]:1935/live", "[::1]"},
    {"http://10.0.0.1:9/v1/devices", "10.0.0.1:9", "10.0.0.1:9", "http://10.0.0.1:9/v1/devices", "10.0.0.1"},
    {"https://me@pair host.example/v1", "me@pair host.example", "pair host.example", "me@pair host.example/v1",
     "pair host.example"},
    {"http://[fe80::1]/x", "[fe80::1]", "[fe80::1]", "http://[fe80::1]/x", "[fe80::1]"},
};

TEST(UrlHost, EachCallersReadingOfAnAddress) {
  for (const HostCase& c : kCases) {
    EXPECT_EQ(url_host(c.address), c.stream) << c.address;
    EXPECT_EQ(url_host(c.address, kShownHost), c.shown) << c.address;
    EXPECT_EQ(without_scheme(c.address, "https://"), c.site) << c.address;
    EXPECT_EQ(url_host(c.address, kHostName), c.name) << c.address;
  }
}

}  // namespace
