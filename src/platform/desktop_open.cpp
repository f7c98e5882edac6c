/*
 * Checks links against a short list of schemes, then hands accepted links, or folders turned into
 * absolute paths, to the desktop's opener through open_with_desktop. Both kinds of target report a
 * failed start with the same wording.
 */
#include "platform/desktop_open.hpp"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/process.hpp"

namespace {

bool starts_with_ascii_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Compares only the first prefix.size() characters, lowering the text's ASCII capitals, so the
  // prefixes must already be lower case.
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
    const char lower = (t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t;
    return p == lower;
  });
}

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

Result<Done> hand_to_desktop(const std::string& target) {
  Result<pid_t> started = open_with_desktop(target);
  if (!started.ok()) return Result<Done>::failure("The desktop's opener (xdg-open) couldn't be started: " + started.error());
  return Done{};
}

}  // namespace

bool is_openable_link(std::string_view link) {
  static constexpr std::array<std::string_view, 4> kSchemes{"http://", "https://", "mailto:", "tel:"};
  if (has_control_character(link)) return false;
  return std::any_of(kSchemes.begin(), kSchemes.end(), [link](std::string_view scheme) {
    // The length check rejects a bare scheme: "tel:" alone fails, while "tel:1" passes.
    return starts_with_ascii_case(link, scheme) && link.size() > scheme.size();
  });
}

Result<Done> open_link(const std::string& link) {
  if (!is_openable_link(link)) return Result<Done>::failure("Only web, mail and telephone links can be opened.");
  return hand_to_desktop(link);
}

Result<Done> open_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  // Creation errors are ignored. If absolute() fails it returns an empty path, which the check
  // below turns into a failure.
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored).lexically_normal();
  if (absolute.empty()) return Result<Done>::failure("That folder can't be shown.");
  return hand_to_desktop(absolute.string());
}
