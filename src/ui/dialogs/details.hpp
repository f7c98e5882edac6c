#pragma once
// The details dialog of an item. The body is a plain stand-in (the item's name and plot and a close
// button) that the full dialog replaces.
#include "store/model.hpp"

inline constexpr const char* kDetailsModalId = "##details_modal";

struct DetailsModalAnswer {
  bool should_close = false;  // the backdrop or Escape
  bool body_close = false;    // the body's own close button
};
DetailsModalAnswer show_details_modal(const Item& item, float width);
