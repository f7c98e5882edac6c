#pragma once
// A row of equal cards that scrolls sideways: Home's rows and the search results' poster rows.
#include <imgui.h>

#include <cstddef>
#include <functional>

struct CardStripSettings {
  const char* id;       // keeps the row's scroll position
  size_t count = 0;     // cards in the row
  ImVec2 card_size;     // every card's size
  float spacing = 16;   // between two cards
};

// Lays `card(i)` out for each card, side by side at the cursor, inside a horizontal scroll area as wide
// as the space left. When the cards are wider than that, the row's horizontal bar shows below them; the
// row then moves with that bar, the horizontal wheel and Shift+wheel; the plain wheel over it scrolls the
// page, and moves the row only while the page has nothing to scroll.
void card_strip(const CardStripSettings& settings, const std::function<void(size_t)>& card);
