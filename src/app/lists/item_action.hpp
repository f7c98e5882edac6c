#pragma once
// What a click on an item (a channel row, a poster card, a saved entry) asks for. Item widgets return
// it (none when nothing was asked) and `App::item_action` carries it out, the same for every screen.
#include <cstdint>

enum class ItemAction : uint8_t {
  Select = 0,          // a single click
  Play = 1,            // a double click or the play button
  ToggleFavorite = 2,  // the star
  CopyLink = 3,        // "Copy link" in the item's menu
};
