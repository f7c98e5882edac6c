#pragma once
// What Home and the catalogue screens show while no catalogue is loaded: the running load's progress
// card, the failed load with ways out, or an invitation to choose a playlist.
#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "provider/progress.hpp"

class App;

// A byte count as the card shows it: whole KB (at least 1) below 1 MiB, MB with one decimal from there.
std::string load_size_text(uint64_t bytes);

struct StepDetail {
  std::string text;
  ImU32 colour = 0;
};
// The text at the right end of a step's row: waiting, the bytes so far, the step's message.
StepDetail step_detail(const ProgressStep& step);

// Elapsed whole seconds as "m:ss".
std::string elapsed_text(uint64_t seconds);
// The percentage shown beside the bar; never below 2 % so a fresh load shows a sliver of progress.
std::string percent_text(float shown_fraction);
// The card's height for `steps` rows.
float loading_card_height(size_t steps);

// The progress card centred at the cursor: one row per step, the overall bar gliding to `fraction`, the
// elapsed time. `now` is the GUI clock, which drives the pulses and the bar's shimmer.
void catalog_loading_view(const std::vector<ProgressStep>& steps, float fraction, uint64_t elapsed_seconds,
                          double now);

// The whole view; the caller gives the active playlist's name (empty without one).
void catalog_status_view(App& app, const std::string& playlist_name);
