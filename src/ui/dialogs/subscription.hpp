#pragma once
// The subscription form dialog. The body is a plain stand-in (the form's fields, its error, cancel and
// save) that the full dialog replaces. It edits the form's fields; saving is the caller's.
#include "app/playlist_form.hpp"

inline constexpr const char* kSubscriptionModalId = "##subscription_modal";

struct SubscriptionModalAnswer {
  bool should_close = false;
  bool submitted = false;
  bool cancelled = false;
};
SubscriptionModalAnswer show_subscription_modal(PlaylistForm& form);
