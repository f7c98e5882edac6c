#pragma once
// A generated M3U playlist in the common extended form, mixing live channels, movies and series
// episodes the way provider exports do. Header-only so benchmarks can use it without the test library.
#include <cstddef>
#include <string>

// `entries` entries, about 250 bytes each; every address is distinct.
inline std::string make_m3u_sample(size_t entries) {
  static const char* const kWords[] = {"News", "Sport", "Cinema", "Kids", "Music", "Documentary", "Drama",
                                       "Comedy", "World", "Nature", "History", "Science", "Travel", "Food"};
  constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
  std::string text = "#EXTM3U url-tvg=\"http://guide.example.net/epg.xml.gz\"\n";
  text.reserve(entries * 260 + 64);
  for (size_t i = 0; i < entries; ++i) {
    const std::string id = std::to_string(100000 + i);
    const std::string word = kWords[i % kWordCount];
    const std::string other = kWords[(i / kWordCount) % kWordCount];
    std::string name, group, address;
    switch (i % 10) {
      case 0: case 1: case 2: case 3: case 4: case 5:  // live
        name = word + " " + other + " HD " + id;
        group = "UK | " + word;
        address = "http://provider.example.net:8080/live/subscriber/secretpass/" + id + ".ts";
        break;
      case 6: case 7: case 8:  // movie
        name = other + " and the " + word + " (" + std::to_string(1960 + i % 60) + ")";
        group = "Movies | " + word;
        address = "http://provider.example.net:8080/movie/subscriber/secretpass/" + id + ".mkv";
        break;
      default:  // series episode
        name = word + " Stories S0" + std::to_string(1 + i % 9) + " E" + std::to_string(10 + i % 80);
        group = "Series | " + other;
        address = "http://provider.example.net:8080/series/subscriber/secretpass/" + id + ".mp4";
        break;
    }
    text += "#EXTINF:-1 tvg-id=\"" + word + "." + id + ".example\" tvg-name=\"" + name +
            "\" tvg-logo=\"http://images.example.net/logos/" + id + ".png\" group-title=\"" + group + "\"," +
            name + "\n" + address + "\n";
  }
  return text;
}
