#pragma once
// The stored player settings as the player may use them. `library.json` can be edited by hand, so a
// volume or subtitle size outside its range is brought into it wherever it reaches the player or a
// readout; the stored value itself is left as it was until the user changes it.
inline constexpr double kMaxVolume = 150.0;
inline constexpr double kMinSubScale = 0.5;
inline constexpr double kMaxSubScale = 2.5;

// 0 … 150; 100 for a value that is no number.
double usable_volume(double stored);
// 0.5 … 2.5; 1 for a value that is no number.
double usable_sub_scale(double stored);
