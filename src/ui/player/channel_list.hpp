#pragma once
// The in-player channel list at (right edge - 380, top + 90): the Live TV list narrowed by its own
// search box. The body is a plain stand-in (the title, a close button, the box and the names).
#include <cstddef>
#include <optional>
#include <span>
#include <string>

class App;

struct ChannelListAnswer {
  bool close = false;
  std::optional<size_t> chosen;  // a position in the catalogue's live items
};

ChannelListAnswer channel_list_window(App& app, std::span<const size_t> rows, const std::string& title,
                                      std::string& filter);

// Shows the list for `app` and applies its answer (closing it, or playing the chosen channel).
void channel_list(App& app);
