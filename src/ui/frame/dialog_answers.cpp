/*
 * Each window function reads its optional record in `App.dialogs`. When the record is unset, it
 * dismisses that modal's id so that a modal still open closes. When the record is set, it shows
 * the modal and applies the answer through the App. `show_dialogs` runs the four in a fixed order
 * each frame. `close_all_dialogs_shown` dismisses all four ids at once.
 */
#include "ui/frame/dialog_answers.hpp"

#include <imgui.h>

#include <string>

#include "app/app.hpp"
#include "ui/dialogs/details.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/dialogs/removal.hpp"
#include "ui/dialogs/subscription.hpp"
#include "ui/dialogs/update.hpp"
#include "ui/widgets/text_format.hpp"

namespace {

void details_window(App& app) {
  if (!app.dialogs.details) {
    dismiss_modal(kDetailsModalId);
    return;
  }
  // A copy, because the record may be reset on the close line below. The `play_item` calls after
  // it would otherwise read a released item.
  const Item item = *app.dialogs.details;
  const DetailsModalAnswer answer = show_details_modal(app, item, details_width(ImGui::GetMainViewport()->Size.x));
  if (answer.toggle_favorite) app.item_action(item, ItemAction::ToggleFavorite, true);
  if (answer.copy_link) app.item_action(item, ItemAction::CopyLink, true);
  if (answer.body_close || answer.should_close) app.dialogs.details.reset();
  // Playing closes the window itself when the built-in player starts.
  if (answer.play) app.play_item(item, "");
  if (answer.episode) app.play_item(answer.episode->item, answer.episode->subtitle);
}

void subscription_window(App& app) {
  if (!app.dialogs.form) {
    dismiss_modal(kSubscriptionModalId);
    return;
  }
  auto answer = show_subscription_modal(*app.dialogs.form, [&app](const FileDialogRequest& request) {
    return app.choose_file(request);
  });
  // Acts on a submission only while the form record is still set. A cancel, a backdrop click or
  // Escape drops the form.
  if (answer.submitted && app.dialogs.form) {
    app.submit_playlist_form();
  } else if (answer.cancelled || answer.should_close) {
    app.dialogs.form.reset();
  }
}

std::string playlist_name(const App& app, uint64_t id) {
  for (const Playlist& playlist : app.store.playlists) {
    // The first playlist with the id gives the name. An unknown id passes an empty name to the
    // dialog.
    if (playlist.id == id) return shown_name(playlist.name);
  }
  return {};
}

void removal_window(App& app) {
  if (!app.dialogs.confirm_remove) {
    dismiss_modal(kDeletePlaylistModalId);
    return;
  }
  const uint64_t id = *app.dialogs.confirm_remove;
  auto answer = show_delete_playlist_modal(playlist_name(app, id));
  // `confirmed` is tested against true and false separately. A frame with neither, and no close
  // request, keeps the record and the modal open.
  if (answer.confirmed == true) {
    app.remove_playlist(id);
  } else if (answer.confirmed == false || answer.should_close) {
    app.dialogs.confirm_remove.reset();
  }
}

void update_window(App& app) {
  if (!app.dialogs.update_offer) {
    dismiss_modal(kUpdateModalId);
    return;
  }
  const UpdateInfo info = *app.dialogs.update_offer;
  auto answer = show_update_modal(info, app.dialogs.installer_download);
  // Requests a redraw every 0.2 s while the download handle is set, so the bar advances without
  // any input.
  if (app.dialogs.installer_download) app.ctx.waker->request_repaint_after(0.2);  // the bar moves on by itself
  if (answer.confirmed == true) {
    app.start_installer();
  } else if (answer.confirmed == false) {
    app.dialogs.update_offer.reset();
  } else if (answer.should_close && !app.dialogs.installer_download) {
    app.dialogs.update_offer.reset();
  }
}

}  // namespace

void show_dialogs(App& app) {
  details_window(app);
  subscription_window(app);
  removal_window(app);
  update_window(app);
  // Keeps frames coming while the backdrop fades in.
  if (backdrop_fading_in() && app.ctx.waker) app.ctx.waker->request_repaint();
}

void close_all_dialogs_shown() {
  for (const char* id : {kDetailsModalId, kSubscriptionModalId, kDeletePlaylistModalId, kUpdateModalId}) {
    dismiss_modal(id);
  }
}
