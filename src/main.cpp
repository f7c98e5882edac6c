// The program's entry: window options, then the toolkit's run function with the application and its
// interface. The only file that joins the interface to the application object below it.
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "app/app.hpp"
#include "images/brand_images.hpp"
#include "platform/window.hpp"
#include "playback/external_players.hpp"
#include "playback/mpv_library.hpp"
#include "jobs/playlist_head_start.hpp"
#include "store/data_folder.hpp"
#include "ui/frame/frame.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/theme.hpp"

namespace {

WindowOptions window_options(const PlaylistHeadStartHandle& head_start) {
  WindowOptions options;
  options.title = "KALDORA VIEW";
  options.width = 1280;
  options.height = 740;
  options.min_width = 960;
  options.min_height = 600;
  options.icon = window_icon();
  options.add_fonts = add_fonts;
  options.process_ends_after = true;  // main ends with _exit
  // The active playlist's catalogue is read on a thread of its own, which nothing waits for here: the
  // load the application starts takes it over.
  options.load_alongside = [folder = data_dir(), head_start] {
    PlaylistHeadStart::start(head_start, folder);
    preload_mpv_library(folder);
  };
  return options;
}

// The application with the program's services and its interface.
std::unique_ptr<GuiApp> create_app(GuiContext& ctx, PlaylistHeadStartHandle head_start) {
  AppServices services = default_services();
  services.head_start = std::move(head_start);
  services.apply_theme = [] { apply_theme(ImGui::GetIO(), ImGui::GetStyle()); };
  services.show_frame = show_frame;
  return std::make_unique<App>(ctx, std::move(services));
}

int program_entry() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start under any other numeric locale
  // Files an earlier run left behind when it crashed hold the provider's login: gone before anything else.
  remove_abandoned_save_files();
  remove_stale_player_playlists();
  auto head_start = std::make_shared<PlaylistHeadStart>();
  auto error = run_window("KALDORA VIEW", window_options(head_start),
                          [head_start](GuiContext& ctx) { return create_app(ctx, head_start); });
  if (error) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  int status = program_entry();
  std::fflush(nullptr);
  // Detached worker threads may still run: static destructors must not run under them.
  _exit(status);
}
