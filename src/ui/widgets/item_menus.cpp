/*
 * Fills the body of an item's popup menu with Selectables and only records which entry was picked
 * in the caller's output.
 */
#include "ui/widgets/item_menus.hpp"

#include <imgui.h>

namespace {

constexpr const char* kAddFavourite = "\xE2\x98\x85  Add to favorites";       // ★
constexpr const char* kRemoveFavourite = "\xE2\x98\x86  Remove from favorites";  // ☆

// A menu entry as wide as the menu; choosing it closes the menu (a selectable in a popup does).
bool entry(const char* label) { return ImGui::Selectable(label); }

}  // namespace

void item_context_menu(const Item& item, size_t position, PosterMenuChoice& choice,
                       const std::unordered_set<std::string>& favourite_keys) {
  // An item with an empty url has nothing to play or copy, so those two entries are left out.
  const bool playable = !item.url.empty();
  if (playable && entry("\xE2\x96\xB6  Play")) choice.action = {position, ItemAction::Play};
  if (entry("\xE2\x84\xB9  Details")) choice.details = position;
  const bool favourite = favourite_keys.contains(item.key);
  // The wording follows whether the item's key is in the set, and both wordings report the same
  // toggle action.
  if (entry(favourite ? kRemoveFavourite : kAddFavourite)) choice.action = {position, ItemAction::ToggleFavorite};
  if (playable && entry("\xF0\x9F\x93\x8B  Copy link")) choice.action = {position, ItemAction::CopyLink};
}

// Unlike item_context_menu, every entry is always shown, and the favourite state arrives as a flag
// instead of a key lookup.
void item_menu(std::optional<ItemAction>& result, bool favourite) {
  if (entry("\xE2\x96\xB6  Watch")) result = ItemAction::Play;
  if (entry(favourite ? kRemoveFavourite : kAddFavourite)) result = ItemAction::ToggleFavorite;
  if (entry("\xF0\x9F\x93\x8B  Copy stream link")) result = ItemAction::CopyLink;
}
