#include "ui/screens/welcome.hpp"

#include "app/app.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/screens/player_banner.hpp"

void welcome_screen(App& app) {
  label("Welcome to KALDORA VIEW", TextStyle{26, palette::text, FontFamily::Bold});
  show_player_banner(app, true);
}
