#pragma once
// The statistics overlay at the window's top-right corner (24 px in, 100 px down): label and value per
// row, values in the monospace face. It takes no input, so clicks reach the picture beneath.
#include <span>

#include "app/player/stats_rows.hpp"

void stream_stats_window(std::span<const StatsRow> rows);

// The two-column grid of the rows, inside the current window.
void stream_stats_grid(std::span<const StatsRow> rows);
