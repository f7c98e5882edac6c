// The sidebar, the top bar and the central panel's choice of screen, driven through whole frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"
#include "ui/screens/screen_host.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/theme.hpp"

namespace {

Store two_playlists() {
  Store store;
  store.playlists = {xtream_playlist(1, "First provider"), xtream_playlist(2, "Second provider")};
  store.active = 1;
  return store;
}

CatalogHandle sample_catalog() {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> live;
  for (int i = 0; i < 1234; ++i) live.push_back(make_item(Kind::Live, "Channel " + std::to_string(i), i % 2 ? "News" : "Sport"));
  catalog->live = make_section(std::move(live));
  catalog->movies = make_section({make_item(Kind::Movie, "Film A", "Drama", "7.5"), make_item(Kind::Movie, "Film B", "Drama")});
  catalog->fetched_at = 1'700'000'000 - 2 * 3600;
  return catalog;
}

// The app with its active playlist's catalogue loaded.
void load_catalog(FramedApp& f, CatalogHandle catalog = sample_catalog()) {
  ASSERT_TRUE(f.app.catalogue.loading.has_value());
  f.app.apply(catalog_msg(*f.app.store.active, std::move(catalog), f.app.catalogue.loading->load_seq));
  ASSERT_FALSE(f.app.catalogue.loading.has_value());
}

// Where `text` (blanks ignored) was drawn in the sidebar or its popup, left of the central panel: Home
// also shows the active playlist's name, in its date line. `skip` passes over earlier occurrences (the
// chooser block is drawn before its popup).
std::optional<ImVec2> sidebar_text_centre(std::string_view text, size_t skip = 0) {
  std::string wanted;
  for (char c : text)
    if (c != ' ') wanted += c;
  for (const DrawnText& run : drawn_texts()) {
    const size_t at = run.text.find(wanted);
    if (at == std::string::npos || run.min.x >= 240) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    for (size_t g = 0; g < run.glyph_boxes.size(); ++g) {
      if (run.glyph_boxes[g].first != at) continue;
      size_t last = g;
      while (last + 1 < run.glyph_boxes.size() && run.glyph_boxes[last + 1].first < at + wanted.size()) ++last;
      const ImVec2 min = run.glyph_boxes[g].second;
      const ImVec2 max = run.glyph_ends[last];
      return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
    }
  }
  return std::nullopt;
}

void click_at(FramedApp& f, std::optional<ImVec2> at, std::string_view text) {
  ASSERT_TRUE(at.has_value()) << "not drawn: " << text;
  f.gui.click(*at, [&] { f.app.update(f.h.ctx); });
  f.frame();
}

void click_text(FramedApp& f, std::string_view text) {
  f.frame();
  f.click_text(text);
}

void click_in_sidebar(FramedApp& f, std::string_view text) {
  f.frame();
  f.frame();
  click_at(f, sidebar_text_centre(text), text);
}

// The count drawn at the right end of the sidebar row labelled `row`, if any: the glyphs on the
// label's line to its right, inside the sidebar.
std::optional<std::string> row_count(std::string_view row) {
  const std::optional<DrawnText> label = find_drawn(row);
  if (!label) return std::nullopt;
  std::string count;
  for (const DrawnText& run : drawn_texts()) {
    for (size_t g = 0; g < run.glyph_boxes.size(); ++g) {
      const ImVec2 min = run.glyph_boxes[g].second;
      const ImVec2 max = run.glyph_ends[g];
      const float middle = (min.y + max.y) / 2;
      if (min.x <= label->max.x + 4 || max.x >= 240 || middle < label->min.y - 4 || middle > label->max.y + 4) continue;
      const size_t end = g + 1 < run.glyph_boxes.size() ? run.glyph_boxes[g + 1].first : run.text.size();
      count += run.text.substr(run.glyph_boxes[g].first, end - run.glyph_boxes[g].first);
    }
  }
  if (count.empty()) return std::nullopt;
  return count;
}

TEST(Sidebar, CountsOfTheLoadedCatalogueAndTheActivePlaylistsFavourites) {
  Store store = two_playlists();
  store.favorites = {Saved{1, make_item(Kind::Live, "Mine"), 1, ""}, Saved{2, make_item(Kind::Live, "Other"), 1, ""},
                     Saved{1, make_item(Kind::Movie, "Film"), 1, ""}};
  FramedApp f(store);
  f.frame();
  EXPECT_EQ(row_count("Favorites"), "2");  // while the catalogue loads too
  EXPECT_EQ(row_count("Live TV"), std::nullopt);
  EXPECT_TRUE(drawn("Loading\xE2\x80\xA6 0s"));

  load_catalog(f);
  f.frame();
  EXPECT_EQ(row_count("Live TV"), "1,234");
  EXPECT_EQ(row_count("Movies"), "2");
  EXPECT_EQ(row_count("Series"), std::nullopt);  // 0 shows no count
  EXPECT_EQ(row_count("Playlists"), "2");
  EXPECT_TRUE(drawn("1,236 items \xC2\xB7 2 h ago"));
  EXPECT_TRUE(drawn("First provider"));
}

TEST(Sidebar, WithoutPlaylistsTheAddButtonOpensTheLinkForm) {
  FramedApp f;
  f.frame();
  EXPECT_FALSE(drawn("Choose a playlist"));
  EXPECT_EQ(row_count("Playlists"), std::nullopt);
  click_text(f, "Add your subscription");
  ASSERT_TRUE(f.app.dialogs.form.has_value());
  EXPECT_EQ(f.app.dialogs.form->mode, FormMode::Link);
}

TEST(Sidebar, ChooserSwitchesPlaylistsAndOpensTheForm) {
  FramedApp f(two_playlists());
  load_catalog(f);
  click_in_sidebar(f, "First provider");
  EXPECT_TRUE(drawn("SWITCH PLAYLIST"));

  // A click on the block closes the open popup.
  const size_t saves = static_cast<size_t>(f.h.saves);
  click_at(f, sidebar_text_centre("1,236 items"), "the chooser's second line");
  EXPECT_FALSE(drawn("SWITCH PLAYLIST"));

  // The active playlist only closes the popup.
  click_in_sidebar(f, "First provider");
  ASSERT_TRUE(drawn("SWITCH PLAYLIST"));
  click_at(f, sidebar_text_centre("First provider", 1), "the active playlist in the popup");
  EXPECT_FALSE(drawn("SWITCH PLAYLIST"));
  EXPECT_EQ(f.app.store.active, 1u);
  EXPECT_TRUE(f.h.loads.empty());

  // So does a click on the popup's caption.
  click_in_sidebar(f, "First provider");
  click_at(f, sidebar_text_centre("SWITCH PLAYLIST"), "the popup's caption");
  EXPECT_FALSE(drawn("SWITCH PLAYLIST"));

  click_in_sidebar(f, "First provider");
  ASSERT_TRUE(drawn("SWITCH PLAYLIST"));
  click_in_sidebar(f, "Second provider");
  EXPECT_EQ(f.app.store.active, 2u);
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_EQ(f.h.loads[0].playlist_id, 2u);
  EXPECT_TRUE(f.h.loads[0].use_cache);
  EXPECT_GT(static_cast<size_t>(f.h.saves), saves);
  EXPECT_FALSE(drawn("SWITCH PLAYLIST"));

  click_in_sidebar(f, "Second provider");
  click_text(f, "Add playlist");  // the release of this click does not close the form it opens
  ASSERT_TRUE(f.app.dialogs.form.has_value());
  EXPECT_EQ(f.app.dialogs.form->mode, FormMode::Link);
  f.app.dialogs.form.reset();
  click_in_sidebar(f, "Second provider");
  click_text(f, "Manage playlists");
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Playlists));
}

TEST(Sidebar, StatusLineFollowsThePlayerChoice) {
  Store store;
  store.settings.player = PlayerChoice::System;
  FramedApp with_system(store);
  with_system.frame();
  EXPECT_TRUE(drawn("Plays in default app"));
}

TEST(Sidebar, StatusLineStaysAtTheBottomOfTheSmallestWindow) {
  Store store = two_playlists();
  store.settings.player = PlayerChoice::System;
  FramedApp f(store);
  apply_style_settings(ImGui::GetStyle());  // the window's spacing, as the program runs
  f.gui.io().DisplaySize = ImVec2(960, 600);
  load_catalog(f);
  f.frame();
  f.frame();
  const std::optional<DrawnText> status = find_drawn("Plays in default app");
  ASSERT_TRUE(status.has_value()) << all_drawn_text();
  EXPECT_LE(status->max.y, 600 - 14);  // inside the sidebar's bottom margin
  EXPECT_GE(status->max.y, 600 - 14 - 16);

  // The rows above the footer scroll to their last one, which the footer does not cover.
  f.gui.io().MousePos = ImVec2(120, 300);
  f.gui.io().MouseWheel = -10;
  f.frame();
  f.frame();
  const std::optional<DrawnText> last_row = find_drawn("Recently watched");
  const std::optional<DrawnText> playlists = find_drawn("Playlists");
  ASSERT_TRUE(last_row && playlists) << all_drawn_text();
  EXPECT_LT(last_row->max.y, playlists->min.y);
}

TEST(Sidebar, EveryRowShowsWithoutScrollingInTheSmallestWindow) {
  const char* const rows[] = {"Home", "Live TV", "Movies", "Series", "Favorites", "Recently watched"};
  FramedApp f(two_playlists());
  apply_style_settings(ImGui::GetStyle());
  load_catalog(f);
  f.frame();
  f.frame();
  // The window's first size keeps the full gaps: the rows' middles where they always were.
  const int full_size_middles[] = {206, 252, 298, 344, 427, 473};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::optional<ImVec2> at = sidebar_text_centre(rows[i]);
    ASSERT_TRUE(at.has_value()) << rows[i];
    EXPECT_NEAR(at->y, static_cast<float>(full_size_middles[i]), 3.0f) << rows[i];
  }

  f.gui.io().DisplaySize = ImVec2(960, 600);
  f.frame();
  f.frame();
  ImGuiWindow* area = window_with_id("##sidebar-rows");
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->ScrollbarY) << "the last rows lie under a scroll fold";
  EXPECT_FLOAT_EQ(area->ScrollMax.y, 0);
  for (const char* row : rows) {
    const std::optional<DrawnText> text = find_drawn(row, area->Name);
    ASSERT_TRUE(text.has_value()) << row << "\n" << all_drawn_text();
    EXPECT_LE(text->max.y, area->InnerRect.Max.y) << row;
  }
  const std::optional<DrawnText> playlists = find_drawn("Playlists");
  ASSERT_TRUE(playlists.has_value());
  EXPECT_LT(find_drawn("Recently watched")->max.y, playlists->min.y);
}

TEST(Sidebar, ChooserPopupCutsLongNamesAndKeepsEvenMargins) {
  Store store = two_playlists();
  store.playlists[1].name = std::string(60, 'W');
  FramedApp f(store);
  load_catalog(f);
  click_in_sidebar(f, "First provider");
  ImGuiWindow* popup = open_popup();
  ASSERT_NE(popup, nullptr);
  const float block_width = 240 - 14 - 14;
  EXPECT_FLOAT_EQ(popup->Size.x, block_width);
  // Entries span the inner width, as far from the right border as from the left.
  const float left = popup->DC.CursorStartPos.x - popup->Pos.x;
  const float right = popup->Pos.x + popup->Size.x - popup->DC.CursorMaxPos.x;
  EXPECT_NEAR(left, right, 0.5f);
  std::optional<DrawnText> name;
  for (const DrawnText& run : drawn_texts())
    if (run.text.starts_with("WWWW")) name = run;
  ASSERT_TRUE(name.has_value());
  EXPECT_TRUE(name->text.ends_with("\xE2\x80\xA6")) << name->text;
  EXPECT_LE(name->max.x, popup->Pos.x + popup->Size.x - right);
}

TEST(TopBar, TypingOnSettingsGoesHomeAndTheClearButtonEmptiesTheSearch) {
  FramedApp f(two_playlists());
  load_catalog(f);
  f.app.navigation.screen = Screen{Screen::Settings};
  f.frame();  // the window's first frame: its panels appear (and take the focus in turn)
  f.app.navigation.focus_search = true;
  f.frame();
  f.frame();
  f.gui.io().AddInputCharacter(' ');
  f.frame();
  EXPECT_EQ(f.app.navigation.search, " ");
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
  EXPECT_TRUE(drawn("Good"));  // blanks only: still Home, not the results

  f.app.navigation.screen = Screen{Screen::Settings};
  click_text(f, "\xE2\x9C\x96");
  EXPECT_EQ(f.app.navigation.search, "");
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Settings));  // the button is not the text field
}

TEST(TopBar, RefreshStartsOneLoadAndIsASpinnerWhileItRuns) {
  FramedApp f(two_playlists());
  f.frame();
  EXPECT_FALSE(drawn("\xF0\x9F\x94\x84"));  // a load runs
  load_catalog(f);
  click_text(f, "\xF0\x9F\x94\x84");
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_FALSE(f.h.loads[0].use_cache);
  EXPECT_TRUE(f.app.catalogue.loading.has_value());
  f.frame();
  EXPECT_FALSE(drawn("\xF0\x9F\x94\x84"));
}

TEST(TopBar, TwoGapsOfSixBetweenClockAndSearchBoxWithoutAPlaylist) {
  FramedApp f;
  f.frame();
  const std::optional<DrawnText> hint = find_drawn("\xF0\x9F\x94\x8D  Search channels, movies and series");
  const std::optional<DrawnText> clock = find_drawn(format_clock(f.h.unix_now));
  ASSERT_TRUE(hint && clock);
  const float box_right = hint->min.x - 12 + 360;
  EXPECT_NEAR(clock->min.x - box_right, 6 + ImGui::GetStyle().ItemSpacing.x + 6, 1.5);
}

TEST(TopBar, HintPerScreenAndNoRefreshWithoutAnActivePlaylist) {
  FramedApp f;
  f.frame();
  EXPECT_TRUE(drawn("Search channels, movies and series      Ctrl+F"));
  EXPECT_FALSE(drawn("\xF0\x9F\x94\x84"));
  f.app.navigation.screen = Screen::browse(Kind::Live);
  f.frame();
  EXPECT_TRUE(drawn("Search live tv"));
  f.app.navigation.screen = Screen{Screen::Recent};
  f.frame();
  EXPECT_TRUE(drawn("Search history"));
}

TEST(CentralPanel, ChoosesTheScreenByPlaylistsCatalogueAndSearch) {
  {
    FramedApp none;
    for (Screen screen : {Screen{Screen::Home}, Screen::browse(Kind::Movie), Screen{Screen::Favorites}}) {
      none.app.navigation.screen = screen;
      none.frame();
      EXPECT_TRUE(drawn("Paste your link"));  // the welcome screen
    }
  }

  FramedApp f(two_playlists());
  f.frame();
  EXPECT_TRUE(drawn("Loading\xE2\x80\xA6"));  // Home without a catalogue: the status view
  EXPECT_FALSE(drawn("Good"));
  load_catalog(f);
  f.frame();
  EXPECT_TRUE(drawn("Good"));
  f.app.navigation.search = "zzqx";
  f.frame();
  EXPECT_TRUE(drawn("Nothing matches \xE2\x80\x9C" "zzqx\xE2\x80\x9D"));
  f.app.navigation.screen = Screen::browse(Kind::Movie);
  f.frame();
  EXPECT_FALSE(drawn("Nothing matches \xE2\x80\x9C" "zzqx\xE2\x80\x9D"));
}

}  // namespace
