/*
 * Brings stored volume and subtitle size into their ranges; NaN becomes 100 or 1.
 */
#include "app/player/player_settings.hpp"

#include <algorithm>
#include <cmath>

double usable_volume(double stored) {
  if (std::isnan(stored)) return 100.0;
  return std::clamp(stored, 0.0, kMaxVolume);
}

double usable_sub_scale(double stored) {
  if (std::isnan(stored)) return 1.0;
  return std::clamp(stored, kMinSubScale, kMaxSubScale);
}
