#pragma once
// The player keys' fixed steps: playback speed through 0.5 … 2.0 and volume by 5 within 0 … 150.
#include <optional>

// The next lower speed step below `current` (none when already at the lowest); 0.75 when the
// current speed is unknown.
std::optional<double> slower_speed(std::optional<double> current);
// The next higher speed step above `current` (none when already at the highest); 1.25 when unknown.
std::optional<double> faster_speed(std::optional<double> current);

// `volume` moved by `step` and held within 0 … 150.
double stepped_volume(double volume, double step);
