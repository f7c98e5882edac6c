/*
 * Shows the card telling whether a video player is available. player_banner draws nothing when a
 * player is ready unless `always` is set. Otherwise it frames either the ready message or the
 * missing-player message, whose link and button clicks come back in PlayerBannerAnswer for the
 * caller to act on.
 */
#include "ui/widgets/player_banner.hpp"

#include <imgui.h>

#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/links.hpp"
#include "ui/widgets/palette.hpp"

namespace {

void ready_content(const PlayerStatus& status, bool plays_built_in) {
  label("\xE2\x9C\x94", TextStyle{16, palette::success});
  ImGui::SameLine();
  label(player_ready_text(status, plays_built_in), TextStyle{kBodySize, palette::text});
}

PlayerBannerAnswer missing_content() {
  PlayerBannerAnswer answer;
  label("\xE2\x9A\xA0", TextStyle{16, palette::warning});
  ImGui::SameLine();
  ImGui::BeginGroup();
  label("No video player found", TextStyle{kBodySize, palette::text, FontFamily::Bold});
  label("Install VLC (free) to watch your channels.", TextStyle{kBodySize, palette::secondary_text});
  answer.download_vlc = link("Download VLC").clicked;
  // Places the check-again button on the link's row, 10 px after it.
  ImGui::SameLine(0, 10);
  answer.check_again = secondary_button("I've installed it, check again").clicked;
  ImGui::EndGroup();
  return answer;
}

}  // namespace

std::string player_ready_text(const PlayerStatus& status, bool plays_built_in) {
  if (plays_built_in) return "Streams play right here in the app. No other player needed.";
  // Without the built-in player, the message names the external one from status.name.
  return status.name + " is installed. Streams will open there.";
}

PlayerBannerAnswer player_banner(const PlayerStatus& status, bool plays_built_in, bool always) {
  PlayerBannerAnswer answer;
  if (status.ready && !always) return answer;
  FrameLook look;
  look.margin_x = look.margin_y = 14;
  look.fill = status.ready ? palette::rgb(0x122822) : palette::rgb(0x302612);
  look.rounding = 12;
  look.full_width = true;
  show_frame(look, [&] {
    if (status.ready) {
      ready_content(status, plays_built_in);
    } else {
      // Only the missing branch fills the answer; the ready branch leaves it default-constructed.
      answer = missing_content();
    }
  });
  return answer;
}
