#pragma once
// The in-player channel list, over the picture at (right edge − 380, top + 90): the Live TV list as the
// Live TV screen shows it, narrowed by the list's own search box, with the playing channel marked.
// Only the visible rows are laid out.
#include <imgui.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/model.hpp"

class App;
class ImageCache;

struct ChannelListInput {
  ImVec2 screen_min, screen_max;
  std::string_view label;             // the Live TV category, or "All channels"
  std::span<const size_t> positions;  // into `catalog.live.items`
  const Catalog& catalog;
  std::string_view playing_key;       // the key of the playing item
  ImageCache* images = nullptr;
  uint32_t largest_number = 0;        // among the rows: the number column fits it
};

struct ChannelListAnswer {
  bool close = false;
  std::optional<size_t> chosen;  // a position in the catalogue's live items
};

// The window; `filter` is the search box's text, edited in place.
ChannelListAnswer channel_list_window(const ChannelListInput& input, std::string& filter);

// The width of the rows' number column: 30 px, or as much as `largest_number` takes in the widest digits.
float channel_number_column(uint32_t largest_number);

// The height of the list's body in a window `screen_height` high: 260 less, at least 200.
float channel_list_body_height(float screen_height);

// Shows the list for `app` and applies its answer (closing it, or playing the chosen channel and
// keeping the list open).
void channel_list(App& app);
