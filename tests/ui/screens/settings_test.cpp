// The Settings screen laid out alone on an App with the program's store operations, driven by clicks
// on the words it draws; every change must reach the stored settings and be saved at once.
#include "ui/screens/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/build_config.hpp"
#include "store/catalog_cache.hpp"
#include "store/data_folder.hpp"
#include "ui/screens/screen_host.hpp"
#include "ui/widgets/palette.hpp"

namespace {

// Hosts settings_screen alone on an App built from the given store. Two frames run at
// construction, so the first lookup sees a screen that has been laid out.
struct SettingsHost : ScreenHost {
  explicit SettingsHost(Store store = {}, ImVec2 display = ImVec2(1280, 2000))
      : ScreenHost(std::move(store), settings_screen) {
    gui.io().DisplaySize = display;  // the whole column, without scrolling
    frames(2);
  }
  // The top of the drawn run that begins with `text` (a radio button's label and what follows it).
  float y_of_run(std::string_view text) {
    frame();
    // Spaces are dropped from the wanted text before the prefix match, so runs recorded without
    // spaces still match: "Built-in player" is looked for as "Built-inplayer".
    std::string wanted;
    for (char c : text)
      if (c != ' ') wanted += c;
    for (const DrawnText& run : drawn_texts())
      if (run.text.rfind(wanted, 0) == 0) return run.min.y;
    // Gives -1 when no run matches. That fails every ordering check, because the positions are
    // expected to rise from 0.
    return -1.0f;
  }
  float y_of(std::string_view text) {
    // Runs a frame first, so the position comes from the current state. Like y_of_run, it gives -1
    // for text that isn't drawn.
    frame();
    auto found = find_drawn(text);
    return found ? found->min.y : -1.0f;
  }
};

// The placeholder of the custom player's path field. Tests use its presence to tell whether the
// path row is shown and whether the path is still empty.
const char* kHint = "/usr/bin/player";

}  // namespace

TEST(PlayerOptions, DescriptionsFollowTheBuiltInPlayerAndTheFoundPrograms) {
  const std::optional<std::string> no_error;
  const std::optional<std::string> error = std::string("The player library libmpv.so.2 wasn't found.");
  const FoundPlayers none;
  const FoundPlayers vlc{std::string("/usr/bin/vlc"), std::nullopt};
  const FoundPlayers mpv{std::nullopt, std::string("/usr/local/bin/mpv")};
  const FoundPlayers both{std::string("/usr/bin/vlc"), std::string("/usr/bin/mpv")};
  // Each case sets whether the built-in player is usable, its error and which external players
  // were found. The four expected texts belong to Automatic, Built-in player and the two external
  // players, in that order.
  struct Case {
    bool built_in;
    std::optional<std::string> error;
    FoundPlayers found;
    std::array<const char*, 4> first_four;
  };
  // Down the cases, Automatic names the built-in player when it is usable, otherwise the one
  // external player found, otherwise says that neither was found. The built-in line shows the
  // error after Unavailable, and each external line shows Found with its path or Not installed.
  const Case cases[] = {
      {false, error, none,
       {"Recommended. Uses VLC or mpv when installed. Neither was found.",
        "Unavailable: The player library libmpv.so.2 wasn't found.", "Not installed", "Not installed"}},
      {true, no_error, vlc,
       {"Recommended. Uses the built-in player.", "Plays inside the app, with a mini player while you browse.",
        "Found: /usr/bin/vlc", "Not installed"}},
      {false, error, vlc,
       {"Recommended. Uses VLC.", "Unavailable: The player library libmpv.so.2 wasn't found.", "Found: /usr/bin/vlc",
        "Not installed"}},
      {false, error, mpv,
       {"Recommended. Uses mpv.", "Unavailable: The player library libmpv.so.2 wasn't found.", "Not installed",
        "Found: /usr/local/bin/mpv"}},
      {true, no_error, both,
       {"Recommended. Uses the built-in player.", "Plays inside the app, with a mini player while you browse.",
        "Found: /usr/bin/vlc", "Found: /usr/bin/mpv"}},
  };
  for (const Case& c : cases) {
    const auto shown = player_option_descriptions(c.built_in, c.error, c.found);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i], c.first_four[i]);
    // The last two descriptions are the same in every case.
    EXPECT_EQ(shown[4], "Choose any video player installed on this computer.");
    EXPECT_EQ(shown[5], "Uses whatever opens web links, usually your browser. Many live streams won't play there.");
  }
}

TEST(SettingsScreen, TheSixOptionsAreShownInOrderWithTheirDescriptions) {
  SettingsHost f;
  // An error plus one found external path put the Automatic, Built-in and first external
  // descriptions into their error and found forms, which the shows checks below look for.
  f.app.playback.player_error = "libmpv is missing";
  f.app.playback.found_players = FoundPlayers{std::string("/opt/vlc/bin/vlc"), std::nullopt};
  float last = 0;
  // y_of_run gives -1 for a missing option, so each option must both be drawn and lie below the
  // one before it.
  for (const char* option : {"Automatic", "Built-in player", "VLC media player", "mpv", "Another program", "Default app"}) {
    const float y = f.y_of_run(option);
    EXPECT_GT(y, last) << option;
    last = y;
  }
  EXPECT_TRUE(f.shows("Choose where streams play."));
  EXPECT_TRUE(f.shows("Recommended. Uses VLC."));
  EXPECT_TRUE(f.shows("Unavailable: libmpv is missing"));
  EXPECT_TRUE(f.shows("Found: /opt/vlc/bin/vlc"));
  EXPECT_TRUE(f.shows("Not installed"));
  EXPECT_FALSE(f.shows("Windows"));
}

TEST(SettingsScreen, AnUnselectedOptionsCircleHasTheRaisedFillOfAWidgetAtRest) {
  SettingsHost f;  // "Automatic" chosen
  f.frame();
  const std::optional<DrawnText> label = find_drawn("VLC media player");
  ASSERT_TRUE(label.has_value());
  // The control drawn before the label must use the raised fill, must not use the text-field fill,
  // and must carry no mark in the text colour.
  EXPECT_GT(vertices_before_label(*label, palette::raised_fill), 0);
  EXPECT_EQ(vertices_before_label(*label, palette::field_fill), 0) << "the text fields' fill, unseen on the card";
  EXPECT_EQ(vertices_before_label(*label, palette::text), 0) << "no mark in an unselected option";
}

TEST(SettingsScreen, AnUntickedBoxHasTheRaisedFillOfAWidgetAtRest) {
  Store store;
  // With auto_refresh off, its box is unticked. The HLS box shows the inverse of live_ts_only.
  store.settings.auto_refresh = false;
  store.settings.live_ts_only = true;  // HLS unticked
  SettingsHost f(std::move(store));
  f.frame();
  for (const char* text : {"Update playlists automatically", "Play live channels as HLS"}) {
    const std::optional<DrawnText> label = find_drawn(text);
    ASSERT_TRUE(label.has_value()) << text;
    EXPECT_GT(vertices_before_label(*label, palette::raised_fill), 0) << text;
    EXPECT_EQ(vertices_before_label(*label, palette::field_fill), 0) << text << ": the text fields' fill";
    EXPECT_EQ(vertices_before_label(*label, palette::text), 0) << text << ": no tick in an unticked box";
  }
}

TEST(SettingsScreen, ChoosingAnOptionStoresAndSavesItAndThePathRowFollowsAnotherProgram) {
  SettingsHost f;
  EXPECT_FALSE(f.shows(kHint));
  // Every choice is checked both in the app's store and in the last saved copy, so it must be
  // saved at once and not only held in memory.
  ASSERT_TRUE(f.click_text("VLC media player"));
  EXPECT_EQ(f.app.store.settings.player, PlayerChoice::Vlc);
  EXPECT_EQ(f.h.last_saved.settings.player, PlayerChoice::Vlc);
  EXPECT_FALSE(f.shows(kHint));

  ASSERT_TRUE(f.click_text("Another program"));
  EXPECT_EQ(f.h.last_saved.settings.player, PlayerChoice::Custom);
  EXPECT_TRUE(f.shows(kHint)) << "the path row shows while Another program is chosen";

  // The path is set without a save, and then the option is switched away and back again. The
  // stored path, not the placeholder, must return.
  f.app.change_library_unsaved([&](Store& library) { library.settings.custom_player = "/opt/players/my-player"; });
  ASSERT_TRUE(f.click_text("mpv"));
  EXPECT_FALSE(f.shows("/opt/players/my-player"));
  ASSERT_TRUE(f.click_text("Another program"));
  EXPECT_TRUE(f.shows("/opt/players/my-player")) << "the stored path comes back with the option";
}

TEST(SettingsScreen, TypingAPathSavesItAsItIsTyped) {
  Store store;
  store.settings.player = PlayerChoice::Custom;
  SettingsHost f(store);
  // Clicking the placeholder focuses the empty path field. saves is read after that click, so only
  // the saves caused by typing are counted.
  ASSERT_TRUE(f.click_text(kHint));
  const int saves = f.h.saves;
  f.type("/bin/x");
  EXPECT_EQ(f.app.store.settings.custom_player, "/bin/x");
  EXPECT_EQ(f.h.last_saved.settings.custom_player, "/bin/x");
  EXPECT_GT(f.h.saves, saves);
}

TEST(SettingsScreen, BrowseOffersEveryFileAndStoresTheChosenProgram) {
  Store store;
  store.settings.player = PlayerChoice::Custom;
  store.settings.custom_player = "/usr/bin/old";
  SettingsHost f(store);
  // An empty optional stands for a cancelled file dialog.
  f.h.file_answer = std::optional<std::string>();
  ASSERT_TRUE(f.click_text("Browse\xE2\x80\xA6"));
  EXPECT_EQ(f.app.store.settings.custom_player, "/usr/bin/old") << "a cancelled dialog changes nothing";
  ASSERT_EQ(f.h.file_requests.size(), 1u);
  EXPECT_EQ(f.h.file_requests[0].title, "Choose a video player");
  EXPECT_EQ(f.h.file_requests[0].filter_name, "Programs");
  EXPECT_TRUE(f.h.file_requests[0].extensions.empty()) << "programs here have no extension to filter by";

  // A file that is no program is still stored; the player status tells it is not ready.
  f.h.file_answer = std::optional<std::string>("/home/you/notes.txt");
  ASSERT_TRUE(f.click_text("Browse\xE2\x80\xA6"));
  EXPECT_EQ(f.app.store.settings.custom_player, "/home/you/notes.txt");
  EXPECT_EQ(f.h.last_saved.settings.custom_player, "/home/you/notes.txt");
}

TEST(SettingsScreen, EachCheckBoxSavesItsSetting) {
  SettingsHost f;
  ASSERT_TRUE(f.app.store.settings.auto_refresh);
  // auto_refresh starts on, so this first click turns it off and saves.
  ASSERT_TRUE(f.click_text("Update playlists automatically when they're more than 12 hours old"));
  EXPECT_FALSE(f.h.last_saved.settings.auto_refresh);
  // The HLS box starts ticked with live_ts_only off. One click sets live_ts_only and a second
  // click clears it again, each one saved.
  ASSERT_TRUE(f.click_text("Play live channels as HLS (smoother; falls back to MPEG-TS automatically)"));
  EXPECT_TRUE(f.h.last_saved.settings.live_ts_only) << "unticked HLS plays MPEG-TS only";
  ASSERT_TRUE(f.click_text("Play live channels as HLS (smoother; falls back to MPEG-TS automatically)"));
  EXPECT_FALSE(f.h.last_saved.settings.live_ts_only);
  EXPECT_TRUE(f.shows("Playlists are saved on this computer, so they open instantly next time."));
}

TEST(SettingsScreen, ClearWatchHistoryEmptiesItAndSavesEvenWhenEmpty) {
  Store store;
  store.playlists = {xtream_playlist(1)};
  store.active = 1;
  store.recent = {Saved{1, make_item(Kind::Movie, "Film"), 5, ""}};
  SettingsHost f(store);
  // In the first round a one-entry history is emptied. The second round finds it already empty,
  // yet must still save exactly once and show one Info toast.
  for (int round = 0; round < 2; ++round) {
    const int saves = f.h.saves;
    f.app.toasts.clear();
    ASSERT_TRUE(f.click_text("\xF0\x9F\x97\x91  Clear watch history"));
    EXPECT_TRUE(f.app.store.recent.empty());
    EXPECT_TRUE(f.h.last_saved.recent.empty());
    EXPECT_EQ(f.h.saves, saves + 1);
    ASSERT_EQ(f.app.toasts.size(), 1u);
    EXPECT_EQ(f.app.toasts[0].text, "Watch history cleared");
    EXPECT_EQ(f.app.toasts[0].kind, ToastKind::Info);
  }
}

TEST(SettingsScreen, ClearSavedPlaylistDataRemovesTheCacheFilesButNotWhatIsLoaded) {
  SettingsHost f;
  auto catalog = std::make_shared<Catalog>();
  // A catalogue is held in memory and cache files are written for ids 1 and 2. After the clear
  // neither file loads, yet the app still holds the very same catalogue pointer.
  f.app.catalogue.install(catalog);
  ASSERT_TRUE(write_catalog_cache(1, Catalog{}));
  ASSERT_TRUE(write_catalog_cache(2, Catalog{}));
  ASSERT_TRUE(load_catalog_cache(1));
  ASSERT_TRUE(f.click_text("Clear saved playlist data"));
  EXPECT_FALSE(load_catalog_cache(1));
  EXPECT_FALSE(load_catalog_cache(2));
  EXPECT_EQ(f.app.catalogue.catalog, catalog);
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "Saved playlist data cleared");
  // With nothing left to remove, the second click must still show exactly one toast.
  f.app.toasts.clear();
  ASSERT_TRUE(f.click_text("Clear saved playlist data"));
  ASSERT_EQ(f.app.toasts.size(), 1u) << "also without anything to remove";
}

TEST(SettingsScreen, DataFolderButtonOpensItAndItsPathIsShown) {
  SettingsHost f;
  ASSERT_TRUE(f.click_text("Open data folder"));
  ASSERT_EQ(f.h.opened_folders.size(), 1u);
  // The folder that is opened and the path that is shown both come from data_dir().
  EXPECT_EQ(f.h.opened_folders[0], data_dir());
  EXPECT_TRUE(f.shows("Stored in " + data_dir().string()));
}

TEST(SettingsScreen, LookingForPlayersAgainReplacesWhatWasFound) {
  SettingsHost f;
  // Found players are emptied first, so a Found line can only come from the search that the button
  // runs again.
  f.app.playback.found_players = FoundPlayers{};
  EXPECT_FALSE(f.shows("Found: /usr/bin/vlc"));
  ASSERT_TRUE(f.click_text("Look for players again"));
  EXPECT_EQ(f.app.playback.found_players.vlc, "/usr/bin/vlc");  // what the harness's search finds
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "Player list updated");
  EXPECT_TRUE(f.shows("Found: /usr/bin/vlc"));
  ASSERT_TRUE(f.click_text("Download VLC"));
  ASSERT_TRUE(f.click_text("Download mpv"));
  // Each download button opens one link, in click order, and the links come from build_config.
  EXPECT_EQ(f.h.opened_links, (std::vector<std::string>{std::string(build_config::vlc_download_url()),
                                                         std::string(build_config::mpv_download_url())}));
}

TEST(SettingsScreen, VersionLineAndTheUpdateCheckCloseTheColumn) {
  SettingsHost f;
  EXPECT_TRUE(f.shows("KALDORA VIEW player 0.6.0  \xC2\xB7  Streaming is Kaldora."));
  // The version line must lie below Stream info, the last shortcut row, so it closes the column.
  EXPECT_GT(f.y_of("Streaming is Kaldora."), f.y_of("Stream info")) << "under the last card";
  ASSERT_TRUE(f.click_text("Check for updates"));
  // Exactly one update check is recorded, and its flag is false.
  EXPECT_EQ(f.h.update_checks, (std::vector<bool>{false}));
}

TEST(SettingsScreen, ShortcutRowsAreListedInOrder) {
  SettingsHost f;
  float last = f.y_of("Keyboard shortcuts");
  // Each shortcut's action must lie lower than the one before it, starting below the section
  // title, so the rows follow kShortcuts order.
  for (const Shortcut& shortcut : kShortcuts) {
    const float y = f.y_of(shortcut.action);
    EXPECT_GT(y, last) << shortcut.action;
    last = y;
  }
  EXPECT_EQ(kShortcuts.front().key, "Ctrl + F");
  EXPECT_EQ(kShortcuts.back().action, "Stream info");
}

TEST(SettingsScreen, CardsComeInOrderAndStorageButtonsWrapWhenNarrow) {
  SettingsHost wide;
  float last = 0;
  for (const char* title : {"Video player", "Playlists", "Your data", "Help & support", "Keyboard shortcuts"}) {
    const float y = wide.y_of(title);
    EXPECT_GT(y, last) << title;
    last = y;
  }
  // At 1280 px the two storage buttons share a row, so their tops match.
  EXPECT_EQ(wide.y_of("Open data folder"), wide.y_of("Clear saved playlist data"));
  EXPECT_TRUE(wide.shows("Questions about your subscription, renewals or setup? Contact us."));
}

TEST(SettingsScreen, StorageButtonsWrapInANarrowColumn) {
  // At 440 px the two storage buttons don't fit on one row, so the second one wraps below the
  // first.
  SettingsHost narrow(Store{}, ImVec2(440, 2400));
  EXPECT_GT(narrow.y_of("Clear saved playlist data"), narrow.y_of("Open data folder"));
}
