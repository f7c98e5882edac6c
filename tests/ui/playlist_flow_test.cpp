// A user adds, renames and deletes a playlist and picks a video player in the program's own window,
// against two fake providers: clicks go where the same frame laid out headless draws the words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "store/data_folder.hpp"
#include "support/fake_provider.hpp"
#include "support/screen_tour.hpp"
#include "support/wait_until.hpp"
#include "ui/window_layout.hpp"

namespace {

using namespace std::chrono_literals;

// How long the program gets to store what a click did, and how often the test reads the library file.
constexpr auto kStoreLimit = 60s;
constexpr auto kStorePoll = 300ms;

constexpr int kSidebarRowX = 120, kPlaylistsRowY = 631, kSettingsRowY = 677;

struct Window {
  ScreenTour& tour;

  // Clicks the word where the frame, laid out from the stored library with `prepare`, draws it.
  void click_word(std::string_view word, const std::function<void(App&)>& prepare, size_t occurrence = 0) {
    const Store store = Store::load();
    std::optional<ImVec2> at;
    {
      WindowLayout layout(store, prepare);
      at = layout.where(word, occurrence);
    }
    ASSERT_TRUE(at) << "no " << word << " drawn";
    tour.click_at(static_cast<int>(at->x), static_cast<int>(at->y));
  }
};

const Playlist* playlist_named(const Store& store, std::string_view name) {
  for (const Playlist& playlist : store.playlists)
    if (playlist.name == name) return &playlist;
  return nullptr;
}

}  // namespace

// ctest: alone
TEST(ScreenTour, APlaylistIsAddedRenamedAndDeletedAndAPlayerChosenInTheWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider first;
  fake::Catalogue small;
  small.live = 3;
  small.movies = 2;
  small.series = 1;
  first.set_catalogue(small);
  fake::Provider second;
  second.set_credentials("anna", "secret");
  second.set_catalogue(small);

  ScreenTour tour(first);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  ASSERT_TRUE(tour.wait_for_catalogue(60s)) << "the catalogue was not loaded";
  Window window{tour};
  const auto playlists_screen = [](App& app) { app.navigation.screen = Screen{Screen::Playlists}; };

  // Added by pasting the provider's link and pressing "Start watching".
  tour.click_at(kSidebarRowX, kPlaylistsRowY);
  window.click_word("Add playlist", playlists_screen);
  const auto with_form = [&](PlaylistForm form) {
    return [playlists_screen, form](App& app) {
      playlists_screen(app);
      app.dialogs.form = form;
    };
  };
  window.click_word("Paste the link from WhatsApp here", with_form(PlaylistForm{}));
  const std::string link = second.base_url() + "/get.php?username=anna&password=secret&type=m3u_plus";
  tour.type_text(link);
  PlaylistForm typed;
  typed.link = link;
  window.click_word("Start watching", with_form(typed));
  ASSERT_TRUE(wait_until(
      [] { return Store::load().playlists.size() == 2 && std::filesystem::exists(cache_path(2)); }, kStoreLimit,
      kStorePoll))
      << "the new playlist was not stored and loaded";
  const Store added = Store::load();
  ASSERT_TRUE(playlist_named(added, "KALDORA VIEW"));
  EXPECT_EQ(added.active, playlist_named(added, "KALDORA VIEW")->id);
  const std::vector<std::string> asked = second.requested_actions();
  for (const char* action : {"", "get_live_streams", "get_vod_streams", "get_series"}) {
    EXPECT_NE(std::find(asked.begin(), asked.end(), action), asked.end()) << "no request for '" << action << "'";
  }

  // Renamed: only the name changes, so nothing is loaded again. A refresh runs meanwhile, held at the
  // provider's account check: a load the rename started would be newer than it, and only a playlist's
  // newest load writes its cache, once all its answers have come. So when the cache has been written
  // again, the requests of any load the rename started have been served.
  tour.click_at(kSidebarRowX, kPlaylistsRowY);
  {
    // The cards are shown once the load has ended: the new playlist's tile in the active fill.
    std::optional<ImVec2> tile;
    {
      WindowLayout layout(Store::load(), playlists_screen);
      tile = layout.where("\xF0\x9F\x93\x84");
    }
    ASSERT_TRUE(tile);
    for (const std::string& failure :
         tour.look("flow-added", {colour_at(static_cast<int>(tile->x) - 18, static_cast<int>(tile->y), rgb_text(0x2c1652),
                                            "the new playlist's tile")},
                   30s)) {
      ADD_FAILURE() << failure;
    }
  }
  const Playlist second_playlist = *playlist_named(added, "KALDORA VIEW");
  const size_t requests_before = second.requested_actions().size();
  const auto cache_written = std::filesystem::last_write_time(cache_path(second_playlist.id));
  second.hold("");
  tour.press_key("F5");
  ASSERT_TRUE(wait_until([&] { return second.requested_actions().size() > requests_before; }, kStoreLimit, kStorePoll))
      << "the refresh asked nothing";
  const auto refreshing = [&](App& app) {
    playlists_screen(app);
    app.refresh_playlist();  // its button reads "Updating…" meanwhile
  };
  window.click_word("\xE2\x9C\x8F", refreshing, 1);
  tour.look("flow-edit", {}, 1s);
  {
    // The name field lies under its caption; a click at its right end puts the cursor after the name.
    const Store store = Store::load();
    std::optional<ImVec2> caption;
    {
      WindowLayout layout(store, with_form(PlaylistForm::from_playlist(second_playlist)));
      caption = layout.where("Name (optional)");
    }
    ASSERT_TRUE(caption);
    tour.click_at(static_cast<int>(caption->x) + 380, static_cast<int>(caption->y) + 30);
  }
  tour.type_text(" Evening");
  tour.look("flow-rename", {}, 1s);
  tour.press_key("Return");
  ASSERT_TRUE(wait_until([] { return playlist_named(Store::load(), "KALDORA VIEW Evening") != nullptr; },
                         kStoreLimit, kStorePoll))
      << "the new name was not saved";
  second.release("");
  ASSERT_TRUE(wait_until([&] {
    std::error_code unreadable;
    const auto written = std::filesystem::last_write_time(cache_path(second_playlist.id), unreadable);
    return !unreadable && written != cache_written;
  }, kStoreLimit, kStorePoll)) << "the refresh never wrote the cache";
  // The refresh's own requests, as many as the first load's, and no more.
  const std::vector<std::string> after = second.requested_actions();
  EXPECT_EQ(std::count(after.begin() + static_cast<std::ptrdiff_t>(requests_before), after.end(), ""), 1)
      << "a new name alone loads nothing";
  EXPECT_EQ(after.size(), requests_before + asked.size()) << "a new name alone loads nothing";

  // Deleted: gone from the library with its saved catalogue.
  window.click_word("\xF0\x9F\x97\x91", playlists_screen, 1);
  tour.look("flow-delete", {}, 1s);
  window.click_word("Delete", [&](App& app) {
    playlists_screen(app);
    app.dialogs.confirm_remove = second_playlist.id;
  }, 1);  // the title says "Delete “…”?" first
  ASSERT_TRUE(wait_until([] { return Store::load().playlists.size() == 1; }, kStoreLimit, kStorePoll))
      << "the playlist was not deleted";
  EXPECT_FALSE(playlist_named(Store::load(), "KALDORA VIEW Evening"));
  EXPECT_FALSE(std::filesystem::exists(cache_path(second_playlist.id)));

  // VLC chosen in Settings.
  tour.click_at(kSidebarRowX, kSettingsRowY);
  window.click_word("VLC media player", [](App& app) { app.navigation.screen = Screen{Screen::Settings}; });
  tour.look("flow-vlc", {}, 1s);
  EXPECT_TRUE(wait_until([] { return Store::load().settings.player == PlayerChoice::Vlc; }, kStoreLimit,
                         kStorePoll))
      << "the player choice was not stored";
  EXPECT_TRUE(tour.running());
}
