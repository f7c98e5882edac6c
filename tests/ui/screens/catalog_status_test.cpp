/*
 * Checks the catalogue status view in two layers: its pure text helpers (sizes, step details,
 * elapsed time, percent, card height) are called directly, and the screen is drawn through
 * FramedScreen after setting the App's catalogue loading and load_error by hand. Each screen test
 * changes state first and then draws a frame, because the drawn text and clicks reflect only the
 * last frame. Clicks are checked through what the harness records: started loads, the opened form
 * and opened links.
 */
#include "ui/screens/catalog_status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framed_screen.hpp"
#include "ui/widgets/palette.hpp"

namespace {

// The tests depend on this playlist having id 1 and name "Night TV": the edit test expects the
// form to edit id 1, and the titles quote that name.
Store one_playlist() {
  return paired_store({xtream_playlist(1, "Night TV")}, Device{"ABC123", "4821"});
}

// The defaults are zero bytes and no message. A Running step with all defaults therefore hits the
// case that has neither a total nor bytes.
ProgressStep step(StepState state, uint64_t downloaded = 0, uint64_t total = 0, std::string message = "") {
  ProgressStep out;
  out.state = state;
  out.downloaded = downloaded;
  out.total = total;
  out.message = std::move(message);
  return out;
}

// This is the size at which load_size_text switches from KB to MB, as the first test's cases show.
constexpr uint64_t kMiB = 1'048'576;

// The start-up load ended with `error`.
void fail_load(FramedScreen& screen, const std::string& error) {
  // Loading is cleared first because a load in progress is drawn in place of any stored error, as
  // ALoadRunningOverAnEarlierErrorShowsTheLoad shows.
  screen.app.catalogue.loading.reset();
  screen.app.catalogue.load_error = error;
}

}  // namespace

TEST(CatalogStatus, SizesInKilobytesThenMegabytes) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "1 KB"}, Case{1023, "1 KB"}, Case{1024, "1 KB"}, Case{2047, "1 KB"},
                        Case{1'048'575, "1023 KB"}, Case{kMiB, "1.0 MB"}, Case{kMiB * 5 / 2, "2.5 MB"}}) {
    EXPECT_EQ(load_size_text(c.bytes), c.text) << c.bytes;
  }
}

TEST(CatalogStatus, StepDetailPerState) {
  struct Case {
    ProgressStep step;
    const char* text;
    ImU32 colour;
  };
  const std::vector<Case> cases = {
      {step(StepState::Waiting, 0, 0, "ignored"), "Waiting", palette::muted_text},
      {step(StepState::Running, kMiB / 2, kMiB), "512 KB of 1.0 MB \xC2\xB7 50%", palette::accent},
      // More than declared: the downloaded size twice, and never 100 %.
      {step(StepState::Running, 2 * kMiB, kMiB), "2.0 MB of 2.0 MB \xC2\xB7 98%", palette::accent},
      {step(StepState::Running, 995, 1000), "1 KB of 1 KB \xC2\xB7 98%", palette::accent},
      {step(StepState::Running, 125, 1000), "1 KB of 1 KB \xC2\xB7 13%", palette::accent},
      {step(StepState::Running, 7 * kMiB / 2, 0), "Downloading 3.5 MB\xE2\x80\xA6", palette::accent},
      {step(StepState::Running, 0, 5000, "Checking your subscription\xE2\x80\xA6"), "Checking your subscription\xE2\x80\xA6",
       palette::accent},
      {step(StepState::Running), "Connecting\xE2\x80\xA6", palette::accent},
      {step(StepState::Done, 10, 10, "1,234 channels"), "1,234 channels", palette::secondary_text},
      {step(StepState::Failed, 0, 0, "Not in this subscription"), "Not in this subscription", palette::muted_text},
  };
  for (const Case& c : cases) {
    const StepDetail detail = step_detail(c.step);
    EXPECT_EQ(detail.text, c.text);
    EXPECT_EQ(detail.colour, c.colour) << c.text;
  }
}

// Elapsed time is minutes and seconds with no hour field, so 3600 s is 60:00. The percent never
// shows below 2%, and it is cut down rather than rounded, so 0.999 gives 99% and only 1 gives
// 100%. Four steps make the card 132 taller than one step.
TEST(CatalogStatus, ElapsedPercentAndCardHeight) {
  EXPECT_EQ(elapsed_text(125), "2:05");
  EXPECT_EQ(elapsed_text(59), "0:59");
  EXPECT_EQ(elapsed_text(0), "0:00");
  EXPECT_EQ(elapsed_text(3600), "60:00");
  EXPECT_EQ(percent_text(0), "2%");
  EXPECT_EQ(percent_text(0.019f), "2%");
  EXPECT_EQ(percent_text(0.5f), "50%");
  EXPECT_EQ(percent_text(0.999f), "99%");
  EXPECT_EQ(percent_text(1), "100%");
  EXPECT_EQ(loading_card_height(4), 222);
  EXPECT_EQ(loading_card_height(1), 90);
}

TEST(CatalogStatus, LoadingShowsEveryStepTheBarAndTheElapsedTime) {
  FramedScreen screen(one_playlist());
  ASSERT_TRUE(screen.app.catalogue.loading.has_value());
  // Updates go through this handle into the live load, and the next frame draws them. Step 0 is
  // done, step 1 has downloaded a quarter of 1 MiB, and steps 2 and 3 are untouched.
  ProgressHandle progress = screen.app.catalogue.loading->progress;
  progress->update_step_str(0, StepState::Done, "Active");
  progress->update_step_str(1, StepState::Running, "");
  progress->set_total(1, kMiB);
  progress->add_bytes(1, kMiB / 4);
  // 125.4 s after the load's start, the elapsed text drops the fraction and shows 2:05.
  screen.h.mono_now += 125.4;
  screen.frame();
  for (const char* text : {"Setting up \xE2\x80\x9CNight TV\xE2\x80\x9D",
                           "Large playlists can take a minute the first time. Everything is saved afterwards.",
                           "Subscription", "Active", "Live TV", "256 KB of 1.0 MB \xC2\xB7 25%", "Movies", "Series",
                           "2:05"}) {
    // The untouched steps still show their Waiting detail.
    EXPECT_TRUE(drawn(text)) << text;
  }
  EXPECT_TRUE(drawn("Waiting"));
  // The bar shows the load's overall fraction: the account check done (5 %) and a quarter of the first
  // of three sections of unknown weight, 0.05 + 0.25 / 3 × 0.95, cut to a whole percent.
  EXPECT_TRUE(drawn("12%"));
  // While a load runs, the frame asks to be redrawn about 33 ms later so the clock and the bar
  // keep moving.
  EXPECT_NEAR(screen.next_repaint(), 0.033, 1e-9);
}

// A load with no progress still shows the 2% floor. A clock that reads before the start is held at
// 0:00, never a negative time.
TEST(CatalogStatus, AFreshLoadShowsTwoPercentAndAClockBeforeTheStartReadsZero) {
  FramedScreen screen(one_playlist());
  screen.h.mono_now -= 30;  // the clock reads earlier than the load's start
  screen.frame();
  EXPECT_TRUE(drawn("2%"));
  EXPECT_TRUE(drawn("0:00"));
}

TEST(CatalogStatus, ALoadRunningOverAnEarlierErrorShowsTheLoad) {
  FramedScreen screen(one_playlist());
  screen.app.catalogue.load_error = "The server didn't answer.";
  screen.frame();
  EXPECT_TRUE(drawn("Setting up \xE2\x80\x9CNight TV\xE2\x80\x9D"));
  EXPECT_FALSE(drawn("Couldn't load"));
}

// With neither a load nor an error, the view falls back to a prompt to pick a playlist.
TEST(CatalogStatus, NothingLoadingInvitesToChooseAPlaylist) {
  FramedScreen screen(one_playlist());
  screen.app.catalogue.loading.reset();
  screen.frame();
  EXPECT_TRUE(drawn("Choose a playlist"));
  EXPECT_TRUE(drawn("Pick a playlist from the menu on the left."));
}

TEST(CatalogStatus, AFailedLoadShowsTheErrorAndWaysOut) {
  FramedScreen screen(one_playlist());
  fail_load(screen, "Your subscription has expired.");
  // The same error view is expected both on Home and on the movie browse screen.
  for (Screen shown : {Screen{Screen::Home}, Screen::browse(Kind::Movie)}) {
    screen.app.navigation.screen = shown;
    screen.frame();
    for (const char* text : {"\xE2\x9A\xA0", "Couldn't load \xE2\x80\x9CNight TV\xE2\x80\x9D", "Your subscription has expired.",
                             "Try again", "Edit playlist",
                             "Still not working? Your subscription may have ended. We can help:", "Setup guide"}) {
      EXPECT_TRUE(drawn(text)) << text;
    }
  }
}

// Exactly one load is recorded, and it skips the cache. The error is cleared and loading is set
// before the next frame, so that frame draws the loading card.
TEST(CatalogStatus, TryAgainStartsOneNewLoad) {
  FramedScreen screen(one_playlist());
  fail_load(screen, "The server didn't answer.");
  ASSERT_TRUE(screen.click_text("Try again"));
  ASSERT_EQ(screen.h.loads.size(), 1u);
  EXPECT_FALSE(screen.h.loads[0].use_cache);
  EXPECT_TRUE(screen.app.catalogue.loading.has_value());
  EXPECT_FALSE(screen.app.catalogue.load_error.has_value());
  screen.frame();
  EXPECT_TRUE(drawn("Setting up \xE2\x80\x9CNight TV\xE2\x80\x9D"));
}

// The form is filled from the active playlist in Login mode, and opening it starts no load.
TEST(CatalogStatus, EditPlaylistOpensTheActivePlaylistsForm) {
  FramedScreen screen(one_playlist());
  fail_load(screen, "The server didn't answer.");
  ASSERT_TRUE(screen.click_text("Edit playlist"));
  ASSERT_TRUE(screen.app.dialogs.form.has_value());
  EXPECT_EQ(screen.app.dialogs.form->editing, std::optional<uint64_t>(1));
  EXPECT_EQ(screen.app.dialogs.form->mode, FormMode::Login);
  EXPECT_EQ(screen.app.dialogs.form->name, "Night TV");
  EXPECT_EQ(screen.app.dialogs.form->server, "http://tv.example:8080");
  EXPECT_EQ(screen.app.dialogs.form->username, "user");
  EXPECT_TRUE(screen.h.loads.empty());
}

TEST(CatalogStatus, WithoutAnActivePlaylistTheNameIsEmptyAndEditDoesNothing) {
  FramedScreen screen(one_playlist());
  fail_load(screen, "The server didn't answer.");
  // The active playlist is removed without saving the library. The title then quotes an empty
  // name, and both buttons find no playlist to act on.
  screen.app.change_library_unsaved([&](Store& library) { library.active.reset(); });
  screen.frame();
  EXPECT_TRUE(drawn("Couldn't load \xE2\x80\x9C\xE2\x80\x9D"));
  ASSERT_TRUE(screen.click_text("Edit playlist"));
  EXPECT_FALSE(screen.app.dialogs.form.has_value());
  ASSERT_TRUE(screen.click_text("Try again"));
  EXPECT_TRUE(screen.h.loads.empty());
}

TEST(CatalogStatus, ContactLinksOfTheErrorViewOpen) {
  FramedScreen screen(one_playlist());
  fail_load(screen, "The server didn't answer.");
  // The button's label includes its icon, and clicking it records exactly one opened link.
  ASSERT_TRUE(screen.click_text("\xF0\x9F\x93\x96  Setup guide"));
  EXPECT_EQ(screen.h.opened_links, std::vector<std::string>{"http://127.0.0.1:18482/setup"});
}

// An error that quotes megabytes from a provider, at the smallest window: the box shows the rows that
// fit, and the buttons and the contacts below it stay in the window and answer a click.
TEST(CatalogStatus, AHugeErrorLeavesTheWaysOutInTheSmallestWindow) {
  FramedScreen screen(one_playlist());
  screen.gui.io().DisplaySize = ImVec2(960, 600);
  std::string huge = "Your subscription is not active (status: ";
  while (huge.size() < (1u << 20)) huge += "expired ";
  fail_load(screen, huge);
  screen.frame();
  screen.frame();
  for (const char* text : {"Your subscription is not active", "Try again", "Edit playlist", "Setup guide"}) {
    const std::optional<DrawnText> found = find_drawn(text);
    ASSERT_TRUE(found) << text << "\n" << all_drawn_text();
    // Each part must end within the 600-pixel height, so nothing is pushed below the window.
    EXPECT_LE(found->max.y, 600) << text;
  }
  ASSERT_TRUE(screen.click_text("Edit playlist"));
  EXPECT_TRUE(screen.app.dialogs.form.has_value());
}
