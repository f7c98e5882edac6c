/*
 * Draws the player banner from the App's current player status and carries out its answers:
 * opening the VLC download page or searching for players again.
 */
#include "ui/screens/player_banner.hpp"

#include <string>

#include "app/app.hpp"
#include "platform/build_config.hpp"
#include "ui/widgets/player_banner.hpp"

void show_player_banner(App& app, bool always) {
  const PlayerStatusInput input = app.player_status_input();
  const PlayerBannerAnswer answer = player_banner(player_status(input), plays_built_in(input), always);
  if (answer.download_vlc) app.open_link(std::string(build_config::vlc_download_url()));
  if (answer.check_again) app.find_players_again();
}
