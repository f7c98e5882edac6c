#pragma once
// The statistics overlay at the window's top-right corner, offset (-24, 100).
#include <span>
#include <string>
#include <utility>

void stream_stats_window(std::span<const std::pair<std::string, std::string>> rows);
