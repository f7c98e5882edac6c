#pragma once
// Names of screenshot files: the playing item's title made safe for a file name, then the local time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Titles are cut to this many bytes (on a character boundary) so that the title, the time, a " (n)"
// counter and ".png" stay well inside the 255-byte limit of a file name.
inline constexpr size_t kScreenshotTitleBytes = 150;

// "{title} {time}" without the extension: `item_name` through `safe_file_name`, blanks trimmed at both
// ends, cut to kScreenshotTitleBytes; `local_time` as "%Y-%m-%d %H-%M-%S".
std::string screenshot_base_name(std::string_view item_name, std::string_view local_time);

// `unix_seconds` as local time "%Y-%m-%d %H-%M-%S" (colons are not allowed in every file system).
std::string screenshot_time_text(int64_t unix_seconds);

// "{base}.png" in `folder`, or the first of "{base} (2).png", "{base} (3).png", … that `exists` says is
// free, so that two screenshots in one second do not overwrite each other.
std::filesystem::path free_screenshot_path(const std::filesystem::path& folder, const std::string& base,
                                           const std::function<bool(const std::filesystem::path&)>& exists);
