#include "store/item_bounds.hpp"

#include "text/entry_text.hpp"

namespace {

void bound_text(SharedText& text) {
  if (text.size() > kLongestEntryText) text = entry_text(text.view());
}

void bound_saved(std::vector<Saved>& entries) {
  for (Saved& entry : entries) {
    bound_item_texts(entry.item);
    if (entry.subtitle.size() > kLongestEntryText) entry.subtitle = entry_text(entry.subtitle);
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

void bound_saved_texts(Store& store) {
  bound_saved(store.favorites);
  bound_saved(store.recent);
}
