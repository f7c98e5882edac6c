#pragma once
// Provider details of a movie or series and a channel's short TV guide.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MovieInfo {
  std::string plot;
  std::string genre;
  std::string duration;
  std::string director;
  std::string cast;
  std::string release_date;
  std::string rating;
  std::string cover;
};

struct Episode {
  std::string id;
  std::string title;
  std::string url;
  std::string plot;
  std::string duration;
  uint32_t season = 0;
  uint32_t episode_num = 0;
};

struct SeriesInfo {
  std::string plot;
  std::string genre;
  std::string cast;
  std::string release_date;
  std::string rating;
  std::string cover;
  // Ascending by season number, no number twice; each season holds at least one episode.
  std::vector<std::pair<uint32_t, std::vector<Episode>>> seasons;
};

struct GuideEntry {
  std::string title;
  std::string description;
  int64_t start = 0;
  int64_t stop = 0;
};
