#pragma once
// Moving the Live TV highlight with Up and Down and playing it with Enter.
#include <cstddef>
#include <optional>
#include <span>

#include "app/lists/list_state.hpp"  // kChannelRowPitch: the keyboard keeps the highlighted row in view with it

struct ChannelKeyResult {
  std::optional<size_t> play;       // the position to play (Enter on a listed highlight)
  std::optional<size_t> highlight;  // the position to highlight
  std::optional<float> scroll_to;   // the list's new scroll offset, when the row left the view
                                    // (or the list's height is not known yet)
};

// `list`: the positions shown in the Live TV list; `selected`: the highlighted position, if any.
ChannelKeyResult channel_keys(std::span<const size_t> list, std::optional<size_t> selected, bool up, bool down,
                              bool enter, float scroll_offset, float view_height);
