#pragma once
// A generated M3U playlist in the common extended form, mixing live channels, movies and series
// episodes the way provider exports do. Header-only so benchmarks can use it without the test library.
#include <cstddef>
#include <string>

// `entries` entries, about 260 bytes each, 26% of the names
// with non-ASCII letters; every address is distinct.
inline std::string make_m3u_sample(size_t entries) {
  static const char* const kWords[] = {"News", "Sport", "Cinema", "Kids", "Music", "Documentary", "Drama",
                                       "Comedy", "World", "Nature", "History", "Science", "Travel", "Food"};
  constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
  // About a quarter of the names carry a word beyond ASCII, as in international provider lists.
  static const char* const kForeignWords[] = {"Caf\u00e9", "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
                                              "\u0420\u043e\u0441\u0441\u0438\u044f", "T\u00fcrk\u00e7e",
                                              "Espa\u00f1a", "\u65e5\u672c", "\u00c9cole"};
  constexpr size_t kForeignCount = sizeof(kForeignWords) / sizeof(kForeignWords[0]);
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
    if (i % 50 < 13) name += std::string(" ") + kForeignWords[i % kForeignCount];
    text += "#EXTINF:-1 tvg-id=\"" + word + "." + id + ".example\" tvg-name=\"" + name +
            "\" tvg-logo=\"http://images.example.net/logos/" + id + ".png\" group-title=\"" + group + "\"," +
            name + "\n" + address + "\n";
  }
  return text;
}
