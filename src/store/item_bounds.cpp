#include "store/item_bounds.hpp"

#include <climits>

#include "text/entry_text.hpp"

namespace {

void bound_text(SharedText& text) {
  if (text.size() > kLongestEntryText) text = entry_text(text.view());
}

void bound_text(std::string& text) {
  if (text.size() > kLongestEntryText) text = entry_text(text);
}

// The system opens and starts nothing by a longer path, and a cut one would name another file: such a
// path is no path.
void clear_unusable_path(std::string& path) {
  if (path.size() >= PATH_MAX) path.clear();
}

void bound_saved(std::vector<Saved>& entries) {
  for (Saved& entry : entries) {
    bound_item_texts(entry.item);
    bound_text(entry.subtitle);
  }
}

}  // namespace

void bound_item_texts(Item& item) {
  bound_text(item.name);
  bound_text(item.group);
  bound_text(item.rating);
  bound_text(item.year);
  if (item.plot.size() > kLongestEntryDescription) item.plot = entry_description(item.plot.view());
  if (!fits_entry_address(item.logo.view())) item.logo.clear();
}

bool item_identity_fits(const Item& item) {
  return fits_entry_address(item.key.view()) && fits_entry_address(item.url.view());
}

void bound_section_texts(Section& section) {
  for (Item& item : section.items) bound_item_texts(item);
  for (std::string& group : section.groups)
    if (group.size() > kLongestEntryText) group = entry_text(group);
}

void bound_library_texts(Store& store) {
  for (Playlist& playlist : store.playlists) {
    bound_text(playlist.name);
    if (auto* file = std::get_if<M3uFileSource>(&playlist.source)) clear_unusable_path(file->path);
    if (playlist.account) {
      bound_text(playlist.account->status);
      bound_text(playlist.account->max_connections);
      bound_text(playlist.account->active_connections);
    }
  }
  bound_saved(store.favorites);
  bound_saved(store.recent);
  clear_unusable_path(store.settings.custom_player);
  // Languages are compared with the tracks' own: a cut one matches none, as one this long did.
  bound_text(store.settings.sub_lang);
  bound_text(store.settings.audio_lang);
  // The start's pairing registration gives the device its code and PIN again.
  if (store.device && (store.device->code.size() > kLongestEntryText || store.device->pin.size() > kLongestEntryText))
    store.device.reset();
}
