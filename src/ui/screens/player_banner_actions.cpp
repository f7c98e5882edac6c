/*
 * Draws the player banner from the status the App already holds for display, then carries out its
 * answers: the VLC download page, or a new player search that reports found or not.
 */
#include "ui/screens/player_banner_actions.hpp"

#include <string>

#include "app/app.hpp"
#include "platform/build_config.hpp"
#include "ui/widgets/player_banner.hpp"

void show_player_banner(App& app, bool always) {
  const ShownPlayerStatus& shown = app.player_status_shown();
  const PlayerBannerAnswer answer = player_banner(shown.status, shown.built_in_plays, always);
  if (answer.download_vlc) app.open_link(std::string(build_config::vlc_download_url()));
  if (answer.check_again) app.look_for_players(PlayerSearchToast::FoundOrNot);
}
