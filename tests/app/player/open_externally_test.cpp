// The App handing items to real (stub) programs: each player choice starts its program, the toast names
// it, and the default app goes through xdg-open found on PATH.
#include <gtest/gtest.h>

#include "support/app_harness.hpp"
#include "support/stub_program.hpp"

namespace fs = std::filesystem;

namespace {

// Each Outside gets its own harness home, and bin under it holds the stub programs; path is an
// optional so that start can point PATH at bin after construction, and it goes when the Outside
// does.
struct Outside {
  AppHarness h;
  fs::path bin = h.home.path() / "bin";
  std::optional<ScopedEnv> path;

  fs::path stub(const std::string& name) {
    fs::path program = bin / name;
    write_recording_stub(program);
    return program;
  }

  // PATH puts bin before the system directories, so the xdg-open the App finds is the stub.
  // find_players is replaced so that which players count as installed is the test's choice, while
  // launch_player stays the real launch_external_player.
  App& start(PlayerChoice choice, FoundPlayers found, std::string custom = "") {
    fs::create_directories(bin);
    path.emplace("PATH", bin.string() + ":/usr/bin:/bin");
    Store store;
    store.playlists = {xtream_playlist(1)};
    store.active = 1;
    store.settings.player = choice;
    store.settings.custom_player = std::move(custom);
    AppServices services = h.services(store);
    services.find_players = [found] { return found; };
    services.launch_player = launch_external_player;
    h.app = std::make_unique<App>(h.ctx, std::move(services));
    return *h.app;
  }
};

Item channel() {
  Item item = make_item(Kind::Live, "News 24");
  item.url = "http://tv.example:8080/live/u/p/101.ts";
  return item;
}

}  // namespace

TEST(OpenExternally, EachChoiceStartsItsProgram) {
  struct Case {
    PlayerChoice choice;
    bool vlc, mpv;
    const char* ran;  // the stub that must have run
    const char* label;
  };
  const Case cases[] = {
      {PlayerChoice::Vlc, true, true, "vlc", "VLC"},
      {PlayerChoice::Mpv, true, true, "mpv", "mpv"},
      {PlayerChoice::Auto, false, true, "mpv", "mpv"},  // no built-in player in this App
      {PlayerChoice::Builtin, false, false, "xdg-open", "your default app"},
      {PlayerChoice::System, true, true, "xdg-open", "your default app"},
      {PlayerChoice::Custom, true, true, "my.player", "my"},
  };
  for (const Case& c : cases) {
    Outside o;
    // The stubs are written before start runs, so bin has to exist already.
    fs::create_directories(o.bin);
    FoundPlayers found;
    fs::path vlc = o.stub("vlc"), mpv = o.stub("mpv"), xdg_open = o.stub("xdg-open"), custom = o.stub("my.player");
    if (c.vlc) found.vlc = vlc.string();
    if (c.mpv) found.mpv = mpv.string();
    // The custom path is padded with spaces. The Custom case still runs my.player, and its toast
    // label is expected as "my".
    App& app = o.start(c.choice, found, " " + custom.string() + " ");
    app.play_item(channel(), "");
    ASSERT_FALSE(app.toasts.empty());
    EXPECT_EQ(app.toasts.back().text, std::string("Opening \u201cNews 24\u201d in ") + c.label);
    // Waits until the stub has recorded one run; each run comes back as its argument list.
    auto runs = wait_for_runs(o.bin / c.ran, 1);
    ASSERT_EQ(runs.size(), 1u) << c.ran;
    // The argument list is checked only for these choices; what the vlc and mpv stubs receive is
    // not checked.
    if (c.choice == PlayerChoice::Custom || c.choice == PlayerChoice::System || c.choice == PlayerChoice::Builtin) {
      EXPECT_EQ(runs[0], std::vector<std::string>{channel().url});  // the address alone
    }
    ASSERT_EQ(app.store.recent.size(), 1u);
    // An outside launch records a recently watched entry and leaves nothing playing in the App.
    EXPECT_FALSE(app.playback.now_playing);
  }
}

TEST(OpenExternally, AMissingProgramIsAnErrorToast) {
  Outside o;
  // Nothing exists at this path, so the result is an error toast and no recent entry.
  App& app = o.start(PlayerChoice::Custom, {}, "/nowhere/player");
  app.play_item(channel(), "");
  EXPECT_EQ(app.toasts.back().text, "The custom player in Settings wasn't found. Choose the program again.");
  EXPECT_EQ(app.toasts.back().kind, ToastKind::Error);
  EXPECT_TRUE(app.store.recent.empty());
}
