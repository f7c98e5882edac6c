#pragma once
// The Live TV screen's right panel: the selected channel's card (logo, name, "Watch now", favourite and
// copy buttons) over its short TV guide; a tip card while no channel is selected.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/model.hpp"

class App;

void channel_panel(App& app, const Catalog& shown);

// What the TV guide card shows for a channel. Either a note ("Loading what's on…" with the spinner, or
// why there is no guide) or the first programme with up to five later ones.
struct GuideCard {
  std::string note;
  bool loading = false;
  bool on_air = false;
  std::string status;  // "ON NOW" or "NEXT"
  std::string times;   // "{start} – {stop}"
  std::string title;
  double fraction = 0;       // on the air only
  std::string minutes_left;  // on the air only: "{} min left"
  std::string description;
  struct Later {
    std::string clock;
    std::string title;
  };
  std::vector<Later> later;
};
GuideCard guide_card(const App& app, std::optional<uint64_t> stream_id);
