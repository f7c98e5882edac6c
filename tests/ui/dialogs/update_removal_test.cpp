// The update offer and the removal question, shown by the frame's dialog step over the playlists
// screen and answered by clicks and keys on the words they draw.
#include "ui/dialogs/removal.hpp"
#include "ui/dialogs/update.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "ui/screens/screen_host.hpp"
#include "ui/screens/playlist_manager.hpp"

namespace {

// A ScreenHost that always opens on the playlist manager screen, so every dialog below is drawn
// over the playlists screen. The store defaults to empty.
struct DialogHost : ScreenHost {
  explicit DialogHost(Store store = {}) : ScreenHost(std::move(store), playlist_manager_screen) {}
};

// Holds an Xtream playlist with id 1, named "Provider" and made active, and a file playlist with
// id 2. next_id is 3, one past the largest id in use.
Store two_playlists() {
  Store store;
  store.playlists = {xtream_playlist(1, "Provider"), m3u_file_playlist(2)};
  store.active = 1;
  store.next_id = 3;
  return store;
}

}  // namespace

// Each row pairs received and total bytes with the fraction and text expected. A total of 0 drops
// the percentage, whatever was received. Fractions are cut, not rounded: 999 of 1000 gives 99% and
// 0.99, and 1 of 3 gives 33%. Receiving more than the total caps at 100% and 1.0. UINT64_MAX - 1
// of UINT64_MAX still gives 99%, so huge counts neither overflow nor round up.
TEST(DownloadShown, PercentagesAreWholeCappedAndAbsentWithoutATotal) {
  struct Case {
    uint64_t received, total;
    float fraction;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0.0f, "Downloading\xE2\x80\xA6"},
      {5'000'000, 0, 0.0f, "Downloading\xE2\x80\xA6"},
      {0, 1000, 0.0f, "Downloading\xE2\x80\xA6 0%"},
      {999, 1000, 0.99f, "Downloading\xE2\x80\xA6 99%"},
      {1, 3, 0.33f, "Downloading\xE2\x80\xA6 33%"},
      {1000, 1000, 1.0f, "Downloading\xE2\x80\xA6 100%"},
      {1500, 1000, 1.0f, "Downloading\xE2\x80\xA6 100%"},
      {UINT64_MAX - 1, UINT64_MAX, 0.99f, "Downloading\xE2\x80\xA6 99%"},
  };
  for (const Case& c : cases) {
    const DownloadShown shown = download_shown(c.received, c.total);
    // The expected text goes with the float check, so a failing fraction names its row.
    EXPECT_FLOAT_EQ(shown.fraction, c.fraction) << c.text;
    EXPECT_EQ(shown.text, c.text);
  }
}

TEST(UpdateDialog, OfferShowsVersionAndNotesOnlyWhenThereAreNotes) {
  DialogHost f;
  f.app.dialogs.update_offer = UpdateInfo{"0.7.0", "http://127.0.0.1/setup.exe", "Faster guide."};
  f.frames(2);
  EXPECT_TRUE(f.shows("Update available"));
  EXPECT_TRUE(f.shows("KALDORA VIEW 0.7.0 is ready (you have 0.6.0)."));
  EXPECT_TRUE(f.shows("Faster guide."));
  EXPECT_TRUE(f.shows("Install now"));
  EXPECT_TRUE(f.shows("Later"));
  // The modal's height with a notes line, read from its window found by the modal id.
  const float with_notes = ImGui::FindWindowByName(kUpdateModalId)->Size.y;

  // The notes are cleared in place on the held offer. The next frames let the auto-sized modal
  // shrink to its new content.
  f.app.dialogs.update_offer->notes.clear();
  f.frames(3);
  const float without_notes = ImGui::FindWindowByName(kUpdateModalId)->Size.y;
  EXPECT_FALSE(f.shows("Faster guide."));
  const float notes_row = 13;  // one row of 13 px notes, the 6 px gap and the item spacing go with it
  // The notes line takes its 13 px row, the 6 px gap and one item spacing. With a 4 px spacing
  // that is 23 px, allowed to be 2.5 px off.
  EXPECT_NEAR(with_notes - without_notes, notes_row + 6 + ImGui::GetStyle().ItemSpacing.y, 2.5f);
}

TEST(UpdateDialog, InstallNowStartsTheDownloadAndTheDialogShowsItsProgress) {
  DialogHost f;
  f.app.dialogs.update_offer = UpdateInfo{"0.7.0", "http://127.0.0.1/setup.exe", ""};
  f.frames(2);
  // The click queues exactly one installer job, which carries the offer's version.
  ASSERT_TRUE(f.click_text("Install now"));
  ASSERT_EQ(f.h.installer_jobs.size(), 1u);
  EXPECT_EQ(f.h.installer_jobs[0].info.version, "0.7.0");
  // Once installer_download is set, the dialog drops its buttons and shows the progress text in
  // their place.
  ASSERT_TRUE(f.app.dialogs.installer_download);
  EXPECT_TRUE(f.shows("Downloading\xE2\x80\xA6"));
  EXPECT_FALSE(f.shows("Install now"));
  EXPECT_TRUE(f.shows("The app closes and the installer opens when the download finishes."));
  // The shared progress is written directly: 90 of 200 bytes is 0.45, shown as 45%.
  f.app.dialogs.installer_download->total = 200;
  f.app.dialogs.installer_download->downloaded = 90;
  EXPECT_TRUE(f.shows("Downloading\xE2\x80\xA6 45%"));

  // The bar moves on by itself while the download runs.
  f.h.ctx.waker->take_deadline();
  f.frame();
  auto deadline = f.h.ctx.waker->take_deadline();
  ASSERT_TRUE(deadline);
  EXPECT_NEAR(*deadline - f.h.gui_now, 0.2, 1e-9);
}

TEST(UpdateDialog, EscapeAndTheBackdropCloseLikeLaterOnlyBeforeTheDownload) {
  // Way 0 presses Escape, way 1 clicks the backdrop at (10, 10) outside the modal, and way 2
  // clicks Later.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    DialogHost f;
    f.app.dialogs.update_offer = UpdateInfo{"0.7.0", "http://127.0.0.1/setup.exe", ""};
    f.frames(2);
    auto close = [&] {
      if (way == 0) f.press(Key::Escape);
      if (way == 1) f.click(ImVec2(10, 10));
      if (way == 2) {
        ASSERT_TRUE(f.click_text("Later"));
      }
    };
    // Later is not drawn while a download runs, so only Escape and the backdrop are tried during
    // one.
    if (way < 2) {
      f.app.dialogs.installer_download = std::make_shared<DownloadProgress>();
      f.frames(2);
      close();
      EXPECT_TRUE(f.app.dialogs.update_offer) << "a running download keeps the dialog";
      f.app.dialogs.installer_download.reset();  // the download failed: the buttons are back
      f.frames(2);
      EXPECT_TRUE(f.shows("Install now"));
    }
    // With no download running, each way drops the offer and queues no installer job.
    close();
    EXPECT_FALSE(f.app.dialogs.update_offer);
    EXPECT_TRUE(f.h.installer_jobs.empty());
  }
}

TEST(RemovalDialog, AsksWithTheNameAndCancelOrEscapeKeepEverything) {
  for (bool by_escape : {false, true}) {
    DialogHost f(two_playlists());
    // confirm_remove holds the id of the playlist asked about; id 2 is the file playlist, whose
    // name "File" the question quotes.
    f.app.dialogs.confirm_remove = 2;
    f.frames(2);
    EXPECT_TRUE(f.shows("Delete \xE2\x80\x9C" "File\xE2\x80\x9D?"));
    EXPECT_TRUE(f.shows("Its favorites and watch history will be removed too. You can add it again later."));
    if (by_escape) {
      f.press(Key::Escape);
    } else {
      ASSERT_TRUE(f.click_text("Cancel"));
    }
    // Both answers clear the question and leave both playlists in the store.
    EXPECT_FALSE(f.app.dialogs.confirm_remove);
    EXPECT_EQ(f.app.store.playlists.size(), 2u);
  }
}

TEST(RemovalDialog, RemovingTheActivePlaylistStopsPlaybackAndActivatesTheNext) {
  DialogHost f(two_playlists());
  auto player = std::make_shared<FakePlayer>();
  // The built-in player wraps the fake, so play_item has a player to start and stop.
  f.app.playback.player = BuiltInPlayer::stand_in(player);
  Item channel = make_item(Kind::Live, "Channel One");
  channel.url = "http://tv.example/live/u/p/1.ts";
  f.app.play_item(channel, "");
  ASSERT_TRUE(f.app.playback.now_playing);
  // Earlier loads are dropped, so the check below counts only the load that follows the removal.
  f.h.loads.clear();
  f.app.dialogs.confirm_remove = 1;
  f.frames(2);
  ASSERT_TRUE(f.click_text("Delete"));
  EXPECT_FALSE(f.app.playback.now_playing);
  ASSERT_EQ(f.app.store.playlists.size(), 1u);
  // With playlist 1 gone, the remaining playlist 2 becomes active and is loaded once, from the
  // cache.
  EXPECT_EQ(f.app.store.active, 2u);
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_EQ(f.h.loads[0].playlist_id, 2u);
  EXPECT_TRUE(f.h.loads[0].use_cache);
  ASSERT_FALSE(f.app.toasts.empty());
  // The toast names the removed playlist, not the one now active.
  EXPECT_EQ(f.app.toasts.back().text, "Removed \xE2\x80\x9CProvider\xE2\x80\x9D");
}
