/*
 * Filters a track list by type into new lists, keeping list order. `retain_tracks_of_type` instead
 * works in the vector it was given by value.
 */
#include "playback/track.hpp"

#include <algorithm>

namespace {

template <class Keep>
std::vector<Track> copies_where(const std::vector<Track>& tracks, Keep keep) {
  std::vector<Track> kept;
  std::copy_if(tracks.begin(), tracks.end(), std::back_inserter(kept), keep);
  return kept;
}

}  // namespace

std::vector<Track> audio_tracks(const std::vector<Track>& tracks) {
  return copies_where(tracks, [](const Track& t) { return t.type == "audio"; });
}

std::vector<Track> video_tracks(const std::vector<Track>& tracks) {
  // A video track whose height is 0 is left out, because there is no quality to show for it.
  return copies_where(tracks, [](const Track& t) { return t.type == "video" && t.height > 0; });
}

std::vector<Track> subtitle_tracks(const std::vector<Track>& tracks) {
  return copies_where(tracks, [](const Track& t) { return t.type == "sub"; });
}

std::vector<Track> retain_tracks_of_type(std::vector<Track> tracks, std::string_view type) {
  // The comparison is exact, so "Audio" does not match "audio".
  std::erase_if(tracks, [type](const Track& t) { return t.type != type; });
  return tracks;
}
