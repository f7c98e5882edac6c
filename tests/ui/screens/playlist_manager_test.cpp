// The playlist manager laid out alone on an App, driven by clicks on the words it draws; its buttons
// open the dialogs and switch or refresh through the App.
#include "ui/screens/playlist_manager.hpp"

#include <gtest/gtest.h>

#include "ui/screens/screen_host.hpp"

namespace {

struct ManagerHost : ScreenHost {
  explicit ManagerHost(Store store = {}) : ScreenHost(std::move(store), playlist_manager_screen) { frames(2); }
  // The active playlist's catalogue arrives.
  void load(std::shared_ptr<Catalog> catalog) {
    app.apply(catalog_msg(*app.store.active, std::move(catalog), app.catalogue.loading ? app.catalogue.loading->load_seq : 0));
    frames(2);
  }
};

Store two_playlists() {
  Store store;
  Playlist provider = xtream_playlist(1, "Provider");
  provider.account = Account{"Active", 1'800'000'000, "1", ""};
  store.playlists = {provider, Playlist{2, "Evening", M3uUrlSource{"https://lists.example:8443/tv/list.m3u?k=1"}, 1,
                                        std::nullopt}};
  store.active = 1;
  store.next_id = 3;
  return store;
}

std::shared_ptr<Catalog> catalog_of(size_t live, size_t movies, size_t series) {
  auto catalog = std::make_shared<Catalog>();
  for (size_t i = 0; i < live; ++i) catalog->live.items.push_back(make_item(Kind::Live, "c" + std::to_string(i)));
  for (size_t i = 0; i < movies; ++i) catalog->movies.items.push_back(make_item(Kind::Movie, "m" + std::to_string(i)));
  for (size_t i = 0; i < series; ++i) catalog->series.items.push_back(make_item(Kind::Series, "s" + std::to_string(i)));
  catalog->fetched_at = 1'700'000'000 - 2 * 3600;
  return catalog;
}

}  // namespace

TEST(SourceLabel, NamesTheHostWithItsPortAndNeverTheCredentialsBeforeIt) {
  struct Case {
    Source source;
    const char* kind;
    const char* label;
  };
  const Case cases[] = {
      {XtreamSource{"http://tv.example:8080/player_api.php", "anna", "secret"}, "Xtream Codes",
       "anna @ tv.example:8080"},
      {XtreamSource{"https://anna:secret@tv.example:8080/", "anna", "secret"}, "Xtream Codes", "anna @ tv.example:8080"},
      {M3uUrlSource{"https://lists.example/get.php?username=anna&password=secret"}, "M3U link", "lists.example"},
      {M3uUrlSource{"http://anna:secret@lists.example:8443/tv/list.m3u"}, "M3U link", "lists.example:8443"},
      {M3uFileSource{"/home/you/TV/list @ home.m3u"}, "M3U file", "/home/you/TV/list @ home.m3u"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source_kind_word(c.source), c.kind);
    EXPECT_EQ(source_label(c.source), c.label);
  }
}

TEST(PlaylistFacts, CountsAgeExpiryAndConnectionsInTheirOrder) {
  const int64_t now = 1'700'000'000;
  Catalog catalog = *catalog_of(1234, 0, 7);
  Playlist bare = xtream_playlist(1);
  Playlist with_account = bare;
  with_account.account = Account{"Active", 1'800'000'000, "1", ""};
  Playlist no_connections = bare;
  no_connections.account = Account{"Active", std::nullopt, "", "3"};
  struct Case {
    const Playlist* playlist;
    const Catalog* catalog;
    std::string expiry;
    const char* facts;
  };
  const Case cases[] = {
      {&bare, nullptr, "", ""},
      {&bare, &catalog, "", "1,234 channels \xC2\xB7 0 movies \xC2\xB7 7 series  \xC2\xB7  updated 2 h ago"},
      {&with_account, nullptr, "15 Jan 2027", "expires 15 Jan 2027  \xC2\xB7  0 of 1 connections in use"},
      {&with_account, &catalog, "15 Jan 2027",
       "1,234 channels \xC2\xB7 0 movies \xC2\xB7 7 series  \xC2\xB7  updated 2 h ago  \xC2\xB7  expires 15 Jan 2027  "
       "\xC2\xB7  0 of 1 connections in use"},
      {&no_connections, nullptr, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(playlist_facts(*c.playlist, c.catalog, now, c.expiry), c.facts);
}

TEST(PlaylistManager, WithoutPlaylistsShowsTheEmptyStateAndTheAddButton) {
  ManagerHost f;
  EXPECT_TRUE(f.shows("Your TV services. The active playlist is what you browse."));
  EXPECT_TRUE(f.shows("\xF0\x9F\x93\x82"));
  EXPECT_TRUE(f.shows("No playlists yet"));
  EXPECT_TRUE(f.shows("Add the playlist details from your TV provider to start watching."));
  f.app.dialogs.form = PlaylistForm{};
  f.app.dialogs.form->link = "typed before";
  f.app.dialogs.form.reset();
  ASSERT_TRUE(f.click_text("\xE2\x9E\x95  Add playlist"));
  ASSERT_TRUE(f.app.dialogs.form);
  EXPECT_EQ(f.app.dialogs.form->mode, FormMode::Link);
  EXPECT_FALSE(f.app.dialogs.form->editing);
  EXPECT_TRUE(f.shows("Add your subscription"));
}

TEST(PlaylistManager, CardsShowKindSourceFactsAndTheActiveBadge) {
  ManagerHost f(two_playlists());
  EXPECT_TRUE(f.shows("Xtream Codes  \xC2\xB7  user @ tv.example:8080"));
  EXPECT_TRUE(f.shows("M3U link  \xC2\xB7  lists.example:8443"));
  EXPECT_TRUE(f.shows("ACTIVE"));
  EXPECT_TRUE(f.shows("0 of 1 connections in use"));
  EXPECT_TRUE(f.shows("expires"));
  EXPECT_FALSE(f.shows("channels")) << "no counts while the catalogue is loading";
  EXPECT_TRUE(f.shows("Updating\xE2\x80\xA6"));
  f.load(catalog_of(3, 2, 1));
  EXPECT_TRUE(f.shows("3 channels \xC2\xB7 2 movies \xC2\xB7 1 series  \xC2\xB7  updated 2 h ago"));
  EXPECT_TRUE(f.shows("\xF0\x9F\x94\x84  Refresh"));
  EXPECT_TRUE(f.shows("Use this playlist")) << "on the other card";
}

TEST(PlaylistManager, TextStartsSixPixelsRightOfTheKindTile) {
  ManagerHost f(two_playlists());
  const std::optional<DrawnText> glyph = find_drawn("\xF0\x9F\x94\x91");
  const std::optional<DrawnText> name = find_drawn("Provider");
  ASSERT_TRUE(glyph && name);
  const float tile_right = glyph->centre().x + 46.0f / 2;
  EXPECT_NEAR(name->min.x - tile_right, 6, 2);
}

TEST(PlaylistManager, RefreshRunsOnlyWhileNoLoadRuns) {
  ManagerHost f(two_playlists());
  f.h.loads.clear();
  ASSERT_TRUE(f.click_text("Updating\xE2\x80\xA6"));
  EXPECT_TRUE(f.h.loads.empty()) << "the button is disabled during a load";
  f.load(catalog_of(3, 2, 1));
  ASSERT_TRUE(f.click_text("\xF0\x9F\x94\x84  Refresh"));
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_FALSE(f.h.loads[0].use_cache);
  EXPECT_TRUE(f.shows("Updating\xE2\x80\xA6"));
}

TEST(PlaylistManager, UseThisPlaylistMakesItActiveAndGoesHome) {
  ManagerHost f(two_playlists());
  f.app.navigation.screen = Screen{Screen::Playlists};
  f.h.loads.clear();
  ASSERT_TRUE(f.click_text("Use this playlist"));
  EXPECT_EQ(f.app.store.active, 2u);
  EXPECT_EQ(f.h.last_saved.active, 2u);
  EXPECT_EQ(f.app.navigation.screen, Screen{Screen::Home});
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_TRUE(f.h.loads[0].use_cache);
  f.frame();
  const auto badge = find_drawn("ACTIVE");
  const auto evening = find_drawn("Evening");
  ASSERT_TRUE(badge && evening);
  EXPECT_NEAR(badge->centre().y, evening->centre().y, 8) << "the badge moved to the chosen card";
}

TEST(PlaylistManager, EditAndDeleteOpenTheirDialogsAndChangeNothingYet) {
  ManagerHost f(two_playlists());
  f.frame();
  const auto edits = find_all_drawn("\xE2\x9C\x8F");
  ASSERT_EQ(edits.size(), 2u);
  f.click(edits[1].centre());
  ASSERT_TRUE(f.app.dialogs.form);
  EXPECT_EQ(f.app.dialogs.form->editing, 2u);
  EXPECT_EQ(f.app.dialogs.form->link, "https://lists.example:8443/tv/list.m3u?k=1");
  EXPECT_TRUE(f.shows("Edit subscription"));
  ASSERT_TRUE(f.click_text("Cancel"));

  ASSERT_TRUE(f.click_text("\xF0\x9F\x97\x91"));
  EXPECT_EQ(f.app.dialogs.confirm_remove, 1u);
  EXPECT_EQ(f.app.store.playlists.size(), 2u);
  EXPECT_TRUE(f.shows("Delete \xE2\x80\x9CProvider\xE2\x80\x9D?"));
}

TEST(PlaylistManager, TheEmptyStateFollowsTheLastRemoval) {
  Store store;
  store.playlists = {m3u_file_playlist(4)};
  store.active = 4;
  ManagerHost f(store);
  ASSERT_TRUE(f.click_text("\xF0\x9F\x97\x91"));
  ASSERT_TRUE(f.click_text("Delete"));
  EXPECT_TRUE(f.app.store.playlists.empty());
  EXPECT_TRUE(f.shows("No playlists yet"));
}

// In the smallest window the cards' lines end with "…" where the buttons begin, never clipped under
// them mid-word; a cut line shows whole as the hover text.
TEST(PlaylistManager, LinesAreCutWhereTheButtonsBeginInTheSmallestWindow) {
  Store store = two_playlists();
  store.playlists[1].name = "Fake TV: the family subscription with films, series and news for everyone";
  ManagerHost f(store);
  f.size = ImVec2(960 - 240 - 2 * 24, 600 - 66);  // the central panel's content in the 960 x 600 window
  f.load(catalog_of(1234, 567, 89));
  f.frame();
  // The line drawn from `start` to the first "…" after it (glyphs drawn one after another share a run).
  auto line = [](std::string_view start) -> std::optional<DrawnText> {
    const std::string wanted = without_blanks(start);
    for (const DrawnText& run : drawn_texts()) {
      const size_t at = run.text.find(wanted);
      if (at == std::string::npos) continue;
      const size_t cut = run.text.find("\xE2\x80\xA6", at);
      if (cut == std::string::npos) return std::nullopt;
      return drawn_part(run, at, cut + 3 - at);
    }
    return std::nullopt;
  };
  struct Case {
    const char* line;
    const char* button;  // the leftmost button of its card
  };
  const Case cases[] = {{"1,234 channels", "\xF0\x9F\x94\x84  Refresh"},
                        {"Fake TV: the family", "Use this playlist"}};
  EXPECT_FALSE(drawn("connections in use")) << "the end of the facts is cut";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<DrawnText> text = line(c.line);
    const std::optional<DrawnText> button = find_drawn(c.button);
    ASSERT_TRUE(text && button) << "the line ends with an ellipsis\n" << all_drawn_text();
    EXPECT_LT(text->max.y - text->min.y, 20) << text->text << ": on one row";
    EXPECT_LT(text->max.x, button->min.x) << text->text;
  }
  const std::optional<DrawnText> facts = line("1,234 channels");
  ASSERT_TRUE(facts);
  f.gui.io().MousePos = facts->centre();
  f.frames(2);
  EXPECT_TRUE(drawn("connections in use")) << all_drawn_text();
}
