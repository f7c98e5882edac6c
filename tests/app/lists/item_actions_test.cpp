// What a click on an item asks for, carried out the same way for every screen, and bringing a channel
// into view in the Live TV list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "support/app_harness.hpp"
#include "support/fake_player.hpp"

namespace {

// The key and url both end in the stream id, so a test can tell channels apart by key, guide job
// id or copied link.
Item channel(const std::string& name, const std::string& group, uint64_t stream_id) {
  Item item = make_item(Kind::Live, name, group);
  item.key = "live:" + std::to_string(stream_id);
  item.stream_id = stream_id;
  item.url = "http://tv.example:8080/live/user/pass/" + std::to_string(stream_id) + ".ts";
  return item;
}

// An active provider playlist whose catalogue has 14 channels: "Ch 0" … "Ch 13", the odd ones in
// "Sport", the even ones in "News".
struct Fixture {
  AppHarness h;
  App* app = nullptr;
  // This player is handed to the App's built-in player, so a test can read back what it was asked
  // to play.
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();

  // Passing false clears the active playlist without saving, for the tests that need no active
  // playlist.
  explicit Fixture(bool active = true) {
    Store store = paired_store({xtream_playlist(1)});
    app = &h.start(store);
    if (!active) app->change_library_unsaved([&](Store& library) { library.active.reset(); });
    app->playback.player = BuiltInPlayer::stand_in(player);
    std::vector<Item> live;
    // Stream ids run from 100 to 113, so channel i has key "live:" plus (100 + i) and guide item
    // id 100 + i.
    for (uint64_t i = 0; i < 14; ++i) live.push_back(channel("Ch " + std::to_string(i), i % 2 ? "Sport" : "News", 100 + i));
    auto catalog = std::make_shared<Catalog>();
    catalog->live = make_section(live);
    catalog->movies = make_section({make_item(Kind::Movie, "Heat", "Drama")});
    app->catalogue.install(catalog);
    // What startup produced (loads, guide jobs and toasts) is cleared after the install, so each
    // test sees only what its own actions cause.
    h.forget_startup();
    h.guide_jobs.clear();
    app->toasts.clear();
  }

  const Item& live(size_t i) const { return app->catalogue.catalog->live.items[i]; }
};

}  // namespace

TEST(ItemAction, PlayStartsTheItemWithAnEmptySecondLine) {
  Fixture f;
  f.app->item_action(f.live(3), ItemAction::Play, false);
  ASSERT_EQ(f.player->played.size(), 1u);
  // The second element of each played entry is the shown name; here the playing item's subtitle is
  // empty.
  EXPECT_EQ(f.player->played[0].second, "Ch 3");
  ASSERT_TRUE(f.app->playback.now_playing);
  EXPECT_EQ(f.app->playback.now_playing->item.key, "live:103");
  EXPECT_EQ(f.app->playback.now_playing->subtitle, "");
}

TEST(ItemAction, FavouriteToggleAnnouncesEachWay) {
  Fixture f;
  f.app->item_action(f.live(2), ItemAction::ToggleFavorite, false);
  ASSERT_EQ(f.app->store.favorites.size(), 1u);
  EXPECT_EQ(f.app->store.favorites[0].item.key, "live:102");
  EXPECT_EQ(f.app->store.favorites[0].playlist, 1u);
  // The second toggle of the same item removes the favourite, and each direction adds its own Info
  // toast.
  f.app->item_action(f.live(2), ItemAction::ToggleFavorite, true);
  EXPECT_TRUE(f.app->store.favorites.empty());
  ASSERT_EQ(f.app->toasts.size(), 2u);
  EXPECT_EQ(f.app->toasts[0].text, "Added “Ch 2” to favorites");
  EXPECT_EQ(f.app->toasts[1].text, "Removed “Ch 2” from favorites");
  EXPECT_EQ(f.app->toasts[0].kind, ToastKind::Info);
  EXPECT_EQ(f.app->toasts[1].kind, ToastKind::Info);
}

// A provider may send a name of megabytes: the messages quote its first 512 bytes, as every screen
// shows it, and stay sentences that a toast can hold.
TEST(ItemAction, MessagesQuoteAHugeNameInPart) {
  Fixture f;
  Item huge = f.live(2);
  // This name is ten mebibytes of one letter; each quoted form keeps 512 of them followed by a
  // fixed trailing marker.
  huge.name = std::string(10u << 20, 'N');
  const std::string shown = std::string(512, 'N') + "\xE2\x80\xA6";
  f.app->item_action(huge, ItemAction::ToggleFavorite, false);
  f.app->item_action(huge, ItemAction::ToggleFavorite, false);
  // The player choice is switched without saving, so open_externally hands the item to an outside
  // player and adds a third toast naming it.
  f.app->change_library_unsaved([&](Store& library) { library.settings.player = PlayerChoice::Vlc; });
  f.app->open_externally(huge, "");
  ASSERT_EQ(f.app->toasts.size(), 3u);
  EXPECT_EQ(f.app->toasts[0].text, "Added \xE2\x80\x9C" + shown + "\xE2\x80\x9D to favorites");
  EXPECT_EQ(f.app->toasts[1].text, "Removed \xE2\x80\x9C" + shown + "\xE2\x80\x9D from favorites");
  EXPECT_EQ(f.app->toasts[2].text, "Opening \xE2\x80\x9C" + shown + "\xE2\x80\x9D in VLC");
}

// A favourite and a watched entry are written at once through the App's save, which says when it fails.
TEST(ItemAction, FavouritesAndWatchedEntriesAreSavedAndAFailedSaveIsSaid) {
  Fixture f;
  f.app->item_action(f.live(2), ItemAction::ToggleFavorite, false);
  ASSERT_EQ(f.h.last_saved.favorites.size(), 1u);
  EXPECT_EQ(f.h.last_saved.favorites[0].item.key, "live:102");

  // From here on every save fails with this reason. last_saved still shows what was handed to
  // save, and the App adds a toast saying the library couldn't be saved.
  f.h.save_failure = "No space left on device";
  f.app->item_action(f.live(3), ItemAction::Play, false);
  ASSERT_FALSE(f.h.last_saved.recent.empty());
  EXPECT_EQ(f.h.last_saved.recent[0].item.key, "live:103");
  const auto said = [&](std::string_view text) {
    return std::any_of(f.app->toasts.begin(), f.app->toasts.end(), [&](const Toast& t) { return t.text == text; });
  };
  EXPECT_TRUE(said("Your library couldn't be saved."));

  // Opening an item in an outside player also records it at the front of the recent list that gets
  // saved.
  f.app->change_library_unsaved([&](Store& library) { library.settings.player = PlayerChoice::Vlc; });
  f.app->open_externally(f.live(4), "");
  ASSERT_FALSE(f.h.last_saved.recent.empty());
  EXPECT_EQ(f.h.last_saved.recent[0].item.key, "live:104");
}

TEST(ItemAction, FavouriteToggleNeedsAnActivePlaylist) {
  // With no active playlist, the toggle adds no favourite and no toast.
  Fixture f(false);
  f.app->item_action(f.live(2), ItemAction::ToggleFavorite, false);
  EXPECT_TRUE(f.app->store.favorites.empty());
  EXPECT_TRUE(f.app->toasts.empty());
}

TEST(ItemAction, CopyLinkOnlyForAnItemWithAnAddress) {
  Fixture f;
  Item without = f.live(1);
  // An item with an empty url has nothing to copy, so nothing reaches the clipboard and no toast
  // appears.
  without.url.clear();
  f.app->item_action(without, ItemAction::CopyLink, false);
  EXPECT_TRUE(f.h.copied.empty());
  EXPECT_TRUE(f.app->toasts.empty());

  f.app->item_action(f.live(1), ItemAction::CopyLink, false);
  EXPECT_EQ(f.h.copied, std::vector<std::string>{"http://tv.example:8080/live/user/pass/101.ts"});
  ASSERT_EQ(f.app->toasts.size(), 1u);
  EXPECT_EQ(f.app->toasts[0].text, "Stream link copied");
  EXPECT_EQ(f.app->toasts[0].kind, ToastKind::Info);
}

TEST(ItemAction, SelectFetchesTheGuideOrLocatesTheChannel) {
  Fixture f;
  // On the Live browse screen, Select only asks for the channel's guide (stream id 105); the list
  // selects its own row.
  f.app->navigation.screen = Screen::browse(Kind::Live);
  f.app->item_action(f.live(5), ItemAction::Select, false);
  ASSERT_EQ(f.h.guide_jobs.size(), 1u);
  EXPECT_EQ(f.h.guide_jobs[0].item_id, 105u);
  EXPECT_FALSE(f.app->list_state(Kind::Live).selected) << "the catalogue list selects its row itself";

  // From another screen, Select also switches to Live browse and selects position 5 there.
  f.app->navigation.screen = Screen{Screen::Favorites};
  f.app->item_action(f.live(5), ItemAction::Select, true);
  EXPECT_EQ(f.app->navigation.screen, Screen::browse(Kind::Live));
  EXPECT_EQ(f.app->list_state(Kind::Live).selected, 5u);

  // The movie has no stream id, so Select fetches no guide and leaves the Home screen as it was.
  Item movie = f.app->catalogue.catalog->movies.items[0];
  f.app->navigation.screen = Screen{Screen::Home};
  f.h.guide_jobs.clear();
  f.app->item_action(movie, ItemAction::Select, false);
  EXPECT_TRUE(f.h.guide_jobs.empty()) << "an item without a stream id fetches nothing";
  EXPECT_EQ(f.app->navigation.screen, Screen{Screen::Home});
}

TEST(ShowInLiveList, ScrollsTheRowTwoRowsBelowTheTop) {
  struct Case {
    size_t position;
    float scroll_to;
  };
  // All categories, no search: the filtered index is the position itself.
  const Case cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 54.0f}, {10, 460.0f}, {13, 634.0f}};
  for (const Case& c : cases) {
    // Each case needs a fresh fixture because the call resets category, search and screen and adds
    // a guide job.
    Fixture f;
    ListState& state = f.app->list_state(Kind::Live);
    // Category, search and screen are set to values that show_in_live_list has to clear so the
    // channel's row can be found.
    state.category = "Sport";
    f.app->navigation.search = "ch";
    f.app->navigation.screen = Screen{Screen::Recent};
    f.app->show_in_live_list(f.live(c.position));
    EXPECT_EQ(state.category, std::nullopt) << "back to all categories";
    EXPECT_EQ(state.selected, c.position);
    EXPECT_EQ(state.scroll_to, c.scroll_to) << c.position;
    EXPECT_EQ(f.app->navigation.search, "");
    EXPECT_EQ(f.app->navigation.screen, Screen::browse(Kind::Live));
    ASSERT_EQ(f.h.guide_jobs.size(), 1u);
    EXPECT_EQ(f.h.guide_jobs[0].item_id, 100 + c.position);
  }
}

TEST(ShowInLiveList, AChannelOutsideTheCatalogueChangesNothing) {
  Fixture f;
  ListState& state = f.app->list_state(Kind::Live);
  state.category = "Sport";
  state.selected = 3;
  f.app->navigation.search = "ch";
  f.app->navigation.screen = Screen{Screen::Favorites};
  // Stream id 999 is not in the catalogue, so category, selection, scroll target, search and
  // screen stay as they were and no guide is fetched.
  f.app->show_in_live_list(channel("Gone", "News", 999));
  EXPECT_EQ(state.category, "Sport");
  EXPECT_EQ(state.selected, 3u);
  EXPECT_FALSE(state.scroll_to);
  EXPECT_EQ(f.app->navigation.search, "ch");
  EXPECT_EQ(f.app->navigation.screen, Screen{Screen::Favorites});
  EXPECT_TRUE(f.h.guide_jobs.empty());

  // With no catalogue at all, the call leaves the screen unchanged.
  f.app->catalogue.catalog.reset();
  f.app->show_in_live_list(channel("Ch 1", "Sport", 101));
  EXPECT_EQ(f.app->navigation.screen, Screen{Screen::Favorites}) << "no catalogue, nothing to show";
}

TEST(ListStateWriters, CategoryChoiceReturnsToTheTopAndScrollIsAppliedOnce) {
  ListState state;
  state.scroll_offset = 300.0f;
  // Choosing a category sets a scroll target of 0, back to the top, and settling at offset 0
  // clears that target.
  choose_category(state, "News");
  EXPECT_EQ(state.category, "News");
  EXPECT_EQ(state.scroll_to, 0.0f);
  settle_scroll_to(state, 0.0f, false);
  EXPECT_EQ(state.scroll_to, std::nullopt);
  choose_category(state, std::nullopt);
  EXPECT_EQ(state.category, std::nullopt);

  // record_view stores the list's current offset and visible height as given.
  record_view(state, 116.0f, 400.0f);
  EXPECT_EQ(state.scroll_offset, 116.0f);
  EXPECT_EQ(state.view_height, 400.0f);

  // Only Select and Play set the selection; a favourite toggle or a copied link leaves it unset.
  select_after_action(state, ItemAction::ToggleFavorite, 7);
  select_after_action(state, ItemAction::CopyLink, 7);
  EXPECT_FALSE(state.selected);
  select_after_action(state, ItemAction::Select, 7);
  EXPECT_EQ(state.selected, 7u);
  select_after_action(state, ItemAction::Play, 9);
  EXPECT_EQ(state.selected, 9u);
}

TEST(ListStateWriters, AScrollTargetWaitsUntilTheListShowsIt) {
  struct Case {
    float target, offset;
    bool appeared, kept;
  };
  const Case cases[] = {
      {3012, 0, true, true},         // first drawing: the list could not scroll yet
      {3012, 3012.5f, true, false},  // first drawing that shows it already (within the toolkit's rounding)
      {0, 0, true, false},
      {3012, 3012, false, false},    // shown
      {9000, 5129, false, false},    // drawn with its rows known: as far as they reach
  };
  // In these cases a target is kept only on the list's first drawing while the offset falls short
  // of it. A target that is reached, within rounding, or drawn again after the first drawing is
  // dropped, even when the rows stop short of it.
  for (const Case& c : cases) {
    ListState state;
    state.scroll_to = c.target;
    settle_scroll_to(state, c.offset, c.appeared);
    EXPECT_EQ(state.scroll_to.has_value(), c.kept) << c.target << " at " << c.offset;
  }
}

// While open_failure is unset, links and folders reach the harness and no toast appears.
TEST(DesktopActions, FailuresBecomeErrorToastsAndCancelIsSilent) {
  Fixture f;
  f.app->open_link("https://www.kaldora.example/setup");
  f.app->open_folder("/tmp/shots");
  EXPECT_EQ(f.h.opened_links, std::vector<std::string>{"https://www.kaldora.example/setup"});
  EXPECT_EQ(f.h.opened_folders, std::vector<std::filesystem::path>{"/tmp/shots"});
  EXPECT_TRUE(f.app->toasts.empty());

  // Once open_failure is set, its text becomes the toast word for word, with kind Error.
  f.h.open_failure = "The desktop's opener (xdg-open) couldn't be started: No such file or directory";
  f.app->open_link("https://www.kaldora.example/setup");
  ASSERT_EQ(f.app->toasts.size(), 1u);
  EXPECT_EQ(f.app->toasts[0].text, *f.h.open_failure);
  EXPECT_EQ(f.app->toasts[0].kind, ToastKind::Error);
  f.app->toasts.clear();

  const FileDialogRequest request{"Choose a subtitle file", "Subtitles", {"srt", "ass", "ssa", "vtt", "sub"}};
  // With no file answer set, choose_file returns nothing and adds no toast, which is how a cancel
  // looks.
  EXPECT_EQ(f.app->choose_file(request), std::nullopt);
  EXPECT_TRUE(f.app->toasts.empty()) << "cancelling is no failure";
  f.h.file_answer = std::optional<std::string>("/home/you/film.SRT");
  EXPECT_EQ(f.app->choose_file(request), "/home/you/film.SRT");
  // A failed dialog also returns nullopt but adds an Error toast. All three calls, the cancel
  // included, reached the harness with the same request.
  f.h.file_answer = Result<std::optional<std::string>>::failure("The file dialog couldn't be opened.");
  EXPECT_EQ(f.app->choose_file(request), std::nullopt);
  ASSERT_EQ(f.app->toasts.size(), 1u);
  EXPECT_EQ(f.app->toasts[0].kind, ToastKind::Error);
  ASSERT_EQ(f.h.file_requests.size(), 3u);
  EXPECT_EQ(f.h.file_requests[0].title, "Choose a subtitle file");
  EXPECT_EQ(f.h.file_requests[0].extensions.size(), 5u);
}
