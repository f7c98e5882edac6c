#pragma once
// The dialogs the frame shows while their record is set. The bodies here are plain stand-ins (the
// item's name and plot, the form's fields, the question and its two answers, the offer with its
// answers) that the full dialogs replace; the frame around them is the shared modal frame.
#include <optional>
#include <string>

#include "provider/update.hpp"
#include "store/model.hpp"

class App;

struct DetailsModalAnswer {
  bool should_close = false;  // the backdrop or Escape
  bool body_close = false;    // the body's own close button
};
DetailsModalAnswer show_details_modal(App& app, const Item& item, float width);

struct SubscriptionModalAnswer {
  bool should_close = false;
  bool submitted = false;
  bool cancelled = false;
};
SubscriptionModalAnswer show_subscription_modal(App& app);

struct ChoiceModalAnswer {
  bool should_close = false;
  std::optional<bool> confirmed;  // delete / install = true; cancel / later = false; none = no answer yet
};
ChoiceModalAnswer show_delete_playlist_modal(const std::string& name);
ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress);

// Ids of the four modals, for closing them when their record went away.
inline constexpr const char* kDetailsModalId = "##details_modal";
inline constexpr const char* kSubscriptionModalId = "##subscription_modal";
inline constexpr const char* kDeletePlaylistModalId = "##delete_playlist_modal";
inline constexpr const char* kUpdateModalId = "##update_modal";
