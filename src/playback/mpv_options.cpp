/*
 * Formats numbers as text with std::to_chars, which ignores the locale, and builds the start-up
 * option list, into which the saved volume and subtitle scale enter through those formatters. The
 * player sets these options in list order, then any extra ones, before it initializes libmpv.
 */
#include "playback/mpv_options.hpp"

#include <charconv>

#include "playback/network_reconnects.hpp"

namespace {

// Format is empty for the shortest form that reads back the same value, or a chars_format with a
// precision for a fixed number of decimals.
template <class... Format>
std::string chars_of(double value, Format... format) {
  char buffer[400];  // the longest fixed-form double (about 1e308) fits
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  // A conversion that doesn't fit the buffer yields "0" rather than a partial text.
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace

std::string whole_number_text(double value) { return chars_of(value, std::chars_format::fixed, 0); }

std::string two_decimals_text(double value) { return chars_of(value, std::chars_format::fixed, 2); }

std::string three_decimals_text(double value) {
  std::string text = chars_of(value, std::chars_format::fixed, 3);
  // Fixed formatting keeps the sign of a negative value that rounds to zero; -0.0004 would come
  // out as "-0.000".
  return text == "-0.000" ? "0.000" : text;
}

std::string shortest_number_text(double value) { return chars_of(value); }

// Example: volume 100 and sub_scale 1 give "100" for volume and "1.00" for sub-scale; a value like
// 87.6 is rounded to "88".
std::vector<MpvOption> player_options(double volume, double sub_scale) {
  return {
      {"vo", "libmpv"},
      {"hwdec", "auto-safe"},
      {"idle", "yes"},
      {"keep-open", "no"},
      {"terminal", "no"},
      {"msg-level", "all=no"},
      {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"},
      {"osc", "no"},
      {"ytdl", "no"},
      {"audio-client-name", "KALDORA VIEW"},
      {"user-agent", "VLC/3.0.21 LibVLC/3.0.21"},
      {"network-timeout", "20"},
      {"cache", "yes"},
      {"demuxer-max-bytes", "96MiB"},
      {kReconnectOption, reconnect_options(false)},
      {"volume", whole_number_text(volume)},
      {"volume-max", "150"},
      {"sub-scale", two_decimals_text(sub_scale)},
      {"sub-auto", "fuzzy"},
      {"sub-font-size", "46"},
      {"sub-border-size", "2.5"},
      {"sub-shadow-offset", "1"},
      {"screenshot-format", "png"},
  };
}
