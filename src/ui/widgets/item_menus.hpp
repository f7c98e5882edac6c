#pragma once
// The right-click menus of catalogue items. They only report the choice; the caller carries it out
// through `App::item_action` or `App::open_details`. Call them between BeginPopupContextItem and
// EndPopup; a chosen entry closes the menu.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "app/lists/item_action.hpp"
#include "store/model.hpp"

// What the poster menu asked for: an action on the item at a position, or its details.
struct PosterMenuChoice {
  std::optional<std::pair<size_t, ItemAction>> action;
  std::optional<size_t> details;
};

// "▶  Play" and "📋  Copy link" for items with an address, "ℹ  Details", and the favourite entry that
// matches `favourite_keys`.
void item_context_menu(const Item& item, size_t position, PosterMenuChoice& choice,
                       const std::unordered_set<std::string>& favourite_keys);

// The channel row menu: "▶  Watch", the favourite entry, "📋  Copy stream link". A choice replaces
// `result`.
void item_menu(std::optional<ItemAction>& result, bool favourite);
