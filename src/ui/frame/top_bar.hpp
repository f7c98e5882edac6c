#pragma once
// The top bar: the screen's title at the left; at the right, from the edge inwards, the clock, the
// refresh button (a spinner while the playlist loads), the clear-search button and the search box.
#include <string>

#include "app/screen.hpp"

class App;

void top_bar(App& app);

// The search box's hint on `screen`, with the Ctrl+F reminder.
std::string search_hint(const Screen& screen);
