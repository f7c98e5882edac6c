/*
 * Steps speed to the neighbouring fixed step and clamps stepped volume within 0 … 150.
 */
#include "app/player/player_steps.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kSpeedSteps{0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
// Speeds read back from the player carry rounding; a step this close counts as the current one.
constexpr double kSpeedSlack = 0.01;

}  // namespace

std::optional<double> slower_speed(std::optional<double> current) {
  if (!current) return 0.75;
  // With the slack, 1.0 gives 0.75 as the slower step and 1.25 as the faster; 1.004 still counts
  // as 1.0; at 0.5 there is no slower step.
  const double below = *current - kSpeedSlack;
  if (below <= kSpeedSteps.front()) return std::nullopt;
  std::optional<double> best;
  for (double step : kSpeedSteps) {
    if (step < below) best = step;
  }
  return best;
}

std::optional<double> faster_speed(std::optional<double> current) {
  if (!current) return 1.25;
  const double above = *current + kSpeedSlack;
  if (above >= kSpeedSteps.back()) return std::nullopt;
  for (double step : kSpeedSteps) {
    if (step > above) return step;
  }
  return std::nullopt;
}

double stepped_volume(double volume, double step) { return std::clamp(volume + step, 0.0, 150.0); }
