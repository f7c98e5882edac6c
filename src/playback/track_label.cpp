/*
 * Builds a track's one-line label from two pieces joined by "  ·  ". The first is a main name: the
 * height for video, or a language name with the title added when it says more. The second is a set
 * of details separated by spaces: codec and channels for audio, bitrate for video, and "file" for
 * external tracks. Language codes are looked up in a fixed table of 28 languages.
 */
#include "playback/track_label.hpp"

#include <array>
#include <charconv>
#include <vector>

#include "text/ascii_case.hpp"
#include "text/case_mapping.hpp"
#include "text/white_space.hpp"

namespace {

struct Language {
  std::string_view name;
  // A two-letter lookup only runs on a two-character code, so an empty entry here never matches.
  std::string_view two_letter;              // empty when the language has none
  std::array<std::string_view, 3> three_letter;  // bibliographic and terminology forms, then unused slots
};

constexpr std::array<Language, 28> kLanguages{{
    {"English", "en", {"eng"}},
    {"French", "fr", {"fre", "fra"}},
    {"Arabic", "ar", {"ara"}},
    {"Spanish", "es", {"spa"}},
    {"German", "de", {"ger", "deu"}},
    {"Italian", "it", {"ita"}},
    {"Portuguese", "pt", {"por"}},
    {"Dutch", "nl", {"dut", "nld"}},
    {"Turkish", "tr", {"tur"}},
    {"Russian", "ru", {"rus"}},
    {"Polish", "pl", {"pol"}},
    {"Swedish", "sv", {"swe"}},
    {"Norwegian", "no", {"nor"}},
    {"Danish", "da", {"dan"}},
    {"Finnish", "fi", {"fin"}},
    {"Greek", "el", {"gre", "ell"}},
    {"Hebrew", "he", {"heb"}},
    {"Hindi", "hi", {"hin"}},
    {"Urdu", "ur", {"urd"}},
    {"Persian", "fa", {"per", "fas"}},
    {"Chinese", "zh", {"chi", "zho"}},
    {"Japanese", "ja", {"jpn"}},
    {"Korean", "ko", {"kor"}},
    {"Romanian", "ro", {"rum", "ron"}},
    {"Hungarian", "hu", {"hun"}},
    {"Czech", "cs", {"cze", "ces"}},
    {"Albanian", "sq", {"alb", "sqi"}},
    {"Amazigh", "", {"ber", "zgh", "tzm"}},
}};

// 24 bytes holds any int64_t in decimal, sign included (at most 20 characters).
std::string decimal(int64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string one_decimal(double value) {
  char buffer[64];
  // Fixed notation with one decimal, for example 4.5 for 4 500 000 bit/s.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  if (error != std::errc()) return "0.0";
  return std::string(buffer, end);
}

bool is_video_with_height(const Track& track) { return track.type == "video" && track.height > 0; }

std::string main_label(const Track& track, size_t position) {
  if (is_video_with_height(track)) {
    const std::string height = decimal(track.height);
    // A 1920×1080 track gives "1080p  (1920×1080)". A width of 0 gives just "1080p".
    if (track.width > 0) return height + "p  (" + decimal(track.width) + "\u00d7" + height + ")";
    return height + "p";
  }
  std::optional<std::string> name = language_name(track.lang);
  // With no usable language, the title is used, or else a 1-based number such as "Track 2" for
  // position 1.
  if (!name) return track.title.empty() ? "Track " + std::to_string(position + 1) : track.title;
  // A title that already contains the language name, compared after full lower-casing, adds
  // nothing. "eng" with the title "English SDH" gives "English", while the title "Commentary"
  // gives "English · Commentary".
  if (track.title.empty() || full_lower_case(track.title).find(full_lower_case(*name)) != std::string::npos) {
    return *name;
  }
  return *name + " \u00b7 " + track.title;
}

std::string channel_layout(int64_t channels) {
  switch (channels) {
    // 0 channels means unknown, and the empty text keeps it out of the details.
    case 0: return "";
    case 1: return "mono";
    case 2: return "stereo";
    case 6: return "5.1";
    case 8: return "7.1";
    default: return decimal(channels) + " ch";
  }
}

std::vector<std::string> details(const Track& track) {
  std::vector<std::string> parts;
  if (track.type == "audio") {
    // Codec names are shown upper-cased, so "ac3" becomes "AC3".
    if (!track.codec.empty()) parts.push_back(full_upper_case(track.codec));
    if (std::string layout = channel_layout(track.channels); !layout.empty()) parts.push_back(std::move(layout));
  }
  if (is_video_with_height(track) && track.bitrate > 0) {
    parts.push_back(one_decimal(static_cast<double>(track.bitrate) / 1'000'000.0) + " Mb/s");
  }
  if (track.external) parts.push_back("file");
  return parts;
}

}  // namespace

std::optional<std::string_view> known_language_name(std::string_view code) {
  const std::string lower = ascii_lowercase(code);
  for (const Language& language : kLanguages) {
    // Two-letter codes are checked only against the two-letter form, and three-letter codes only
    // against the non-empty three-letter slots. Both "fre" and "fra" give "French".
    if (lower.size() == 2 && lower == language.two_letter) return language.name;
    if (lower.size() == 3) {
      for (std::string_view form : language.three_letter)
        if (!form.empty() && lower == form) return language.name;
    }
  }
  return std::nullopt;
}

std::optional<std::string> language_name(std::string_view lang) {
  const std::string_view code = trim_white_space(lang);
  // The code is trimmed before both checks. An unknown code is still returned untrimmed, exactly
  // as given.
  if (code.empty() || ascii_lowercase(code) == "und") return std::nullopt;
  if (auto known = known_language_name(code)) return std::string(*known);
  return std::string(lang);
}

std::string track_label(const Track& track, size_t position) {
  std::string label = main_label(track, position);
  std::vector<std::string> parts = details(track);
  if (parts.empty()) return label;
  // An English AC3 track with 6 channels gives "English  ·  AC3 5.1".
  label += "  \u00b7  ";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) label += ' ';
    label += parts[i];
  }
  return label;
}
