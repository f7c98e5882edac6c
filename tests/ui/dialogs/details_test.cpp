/*
 * Tests the details dialog in two layers. The first covers the helpers that size the window, cut
 * the release year, and build the meta line, credits, description and poster from an item plus
 * optional movie or series info. The second covers the dialog as a FramedApp draws it. The drawn
 * tests open an item with open_details, then write a FetchState into catalogue.movie_info under
 * the item's stream id between frames, which plays the part of a finished fetch. drawn and
 * find_drawn read the text of the last frame, so each check comes after a frames() call.
 */
#include "ui/dialogs/details.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"
#include "text/entry_text.hpp"
#include "ui/dialogs/modal.hpp"

namespace {

// A movie whose rating 7.46 shows as 7.5 and whose year 2021 leads the meta line; stream_id 501 is
// the key the tests use in catalogue.movie_info.
Item movie_item() {
  Item item = make_item(Kind::Movie, "The Long Night", "Cinema", "7.46");
  item.key = "movie:501";
  item.stream_id = 501;
  item.year = "2021";
  item.url = "http://tv.example:8080/movie/user/pass/501.mkv";
  return item;
}

// A series with no logo of its own, so a loaded series cover becomes its poster; series_id 901 is
// its key in the catalogue.
Item series_item() {
  Item item = make_item(Kind::Series, "Lost Cities", "Drama");
  item.key = "series:901";
  item.series_id = 901;
  return item;
}

// Seasons numbered 1 to count, one episode each; count 0 gives no seasons at all, which the meta
// line still reports as a count.
SeriesInfo seasons_info(size_t count) {
  SeriesInfo info;
  for (uint32_t s = 1; s <= count; ++s) info.seasons.push_back({s, {Episode{"e" + std::to_string(s), "Pilot", "", "", "", s, 1}}});
  return info;
}

// Each test builds its own window, so the app, its dialogs and its store start fresh every time.
struct DetailsWindow {
  FramedApp f{provider_store()};
  // Declared after f, so the reference binds to an app that member initialisation has already
  // built.
  App& app = f.app;

  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) f.frame();
  }
  void click_text(std::string_view text) { f.click_text(text); }
  // Clicks a screen point while app.update runs, then draws one more frame so the checks see the
  // state the click left.
  void click_at(ImVec2 at) {
    f.gui.click(at, [&] { app.update(f.h.ctx); });
    f.frame();
  }
};

}  // namespace

// The 600 px and 1280 px screens land on the two limits, 520 and 860; an 800 px screen gets 680, a
// width between them.
TEST(DetailsWindow, WidthFollowsTheScreenWithinItsLimits) {
  EXPECT_EQ(details_width(1280), 860);
  EXPECT_EQ(details_width(600), 520);
  EXPECT_EQ(details_width(800), 680);
}

// The cut counts whole UTF-8 characters, not bytes. The accented entry keeps four characters that
// take six bytes, the five-character entry keeps its first four, and anything under four
// characters, such as 201, gives an empty year.
TEST(DetailsWindow, YearIsTheFirstFourCharactersOfTheReleaseDate) {
  const std::pair<const char*, const char*> cases[] = {
      {"2019-04-12", "2019"},
      {"2019", "2019"},
      {"201", ""},
      {"", ""},
      {"\xC3\xA9t\xC3\xA9 2019", "\xC3\xA9t\xC3\xA9 "},                     // "été 2019": whole characters
      {"\xE4\xBA\x8C\xE3\x80\x87\xE4\xB8\x80\xE4\xB9\x9D\xE5\xB9\xB4", "\xE4\xBA\x8C\xE3\x80\x87\xE4\xB8\x80\xE4\xB9\x9D"},
      {"\xE4\xBA\x8C\xE3\x80\x87", ""},  // two characters of six bytes are not a year
  };
  for (const auto& [date, year] : cases) EXPECT_EQ(year_of_release(date), year) << date;
}

// Loaded movie info fills the meta line in this order: year, rating, duration, genre, group. The
// rating is rounded to one decimal (7.46 gives 7.5), and parts are joined by the escaped separator
// padded with three spaces.
TEST(DetailsWindow, MetaLineCreditsDescriptionAndPoster) {
  MovieInfo film;
  film.duration = "01:52:00";
  film.genre = "Drama";
  film.director = "Ada Lane";
  film.cast = "Bo Day, Cy Fox";
  film.plot = "A night that does not end.";
  film.cover = "http://img.example/cover.jpg";
  const DetailsTexts texts = details_meta_text(movie_item(), &film, nullptr);
  EXPECT_EQ(texts.meta, "2021   \xC2\xB7   \xE2\x98\x85 7.5   \xC2\xB7   01:52:00   \xC2\xB7   Drama   \xC2\xB7   Cinema");
  EXPECT_EQ(texts.credits, "Director: Ada Lane   \xC2\xB7   Cast: Bo Day, Cy Fox");
  EXPECT_EQ(texts.description, "A night that does not end.");
  EXPECT_EQ(texts.poster, "http://img.example/cover.jpg");

  // Without loaded details: the item's own texts.
  Item plain = movie_item();
  plain.plot = "Own plot";
  // Without info, parts with no value leave no separator behind: duration and genre drop out of
  // the line, and credits and poster stay empty.
  const DetailsTexts own = details_meta_text(plain, nullptr, nullptr);
  EXPECT_EQ(own.meta, "2021   \xC2\xB7   \xE2\x98\x85 7.5   \xC2\xB7   Cinema");
  EXPECT_EQ(own.description, "Own plot");
  EXPECT_EQ(own.credits, "");
  EXPECT_EQ(own.poster, "");
  // An empty poster tells the dialog to keep the item's logo, so a loaded movie with an empty
  // cover must not replace it.
  film.cover.clear();
  EXPECT_EQ(details_meta_text(plain, &film, nullptr).poster, "") << "an empty cover keeps the item's logo";
}

// Each row holds item year, item rating, release date, movie rating and the expected meta. The
// item has no group, so the meta holds only a year and a rating.
TEST(DetailsWindow, YearAndRatingPrecedence) {
  struct Case {
    const char* item_year;
    const char* item_rating;
    const char* movie_date;
    const char* movie_rating;
    const char* meta;
  };
  // The release date gives a year only when it has four characters, and an item year beats it. An
  // item rating of 0 counts as absent, so the movie's 6 shows as 6.0. Text that does not parse, an
  // overflowing 1e999 and a negative -3 all leave no rating. A padded value such as " 7 " still
  // reads as 7.0.
  const Case cases[] = {
      {"", "", "2019-04-12", "", "2019"},
      {"", "", "201", "", ""},
      {"2020", "", "2019-04-12", "", "2020"},
      {"", "0", "", "6", "\xE2\x98\x85 6.0"},
      {"", "abc", "", "nan", ""},
      {"", "8.04", "", "6", "\xE2\x98\x85 8.0"},  // the item's own rating wins
      {"", " 7 ", "", "", "\xE2\x98\x85 7.0"},
      {"", "1e999", "", "-3", ""},
  };
  for (const Case& c : cases) {
    Item item = make_item(Kind::Movie, "Film", "", c.item_rating);
    item.year = c.item_year;
    MovieInfo film;
    film.release_date = c.movie_date;
    film.rating = c.movie_rating;
    EXPECT_EQ(details_meta_text(item, &film, nullptr).meta, c.meta) << c.item_year << "/" << c.item_rating;
  }
}

// The series meta reads genre, season count, group; the count says season for exactly one and
// seasons for 0 and for 3.
TEST(DetailsWindow, SeriesCountsSeasonsAndKeepsItsOwnPicture) {
  const std::pair<size_t, const char*> cases[] = {{1, "1 season"}, {3, "3 seasons"}, {0, "0 seasons"}};
  for (const auto& [count, text] : cases) {
    SeriesInfo info = seasons_info(count);
    info.genre = "Mystery";
    EXPECT_EQ(details_meta_text(series_item(), nullptr, &info).meta,
              std::string("Mystery   \xC2\xB7   ") + text + "   \xC2\xB7   Drama");
  }
  // With no director, the credits hold only the cast, and the meta begins with the year cut from
  // the series release date.
  SeriesInfo info = seasons_info(1);
  info.cover = "http://img.example/series.jpg";
  info.cast = "Di Moon";
  info.release_date = "2018-01-01";
  Item item = series_item();
  EXPECT_EQ(details_meta_text(item, nullptr, &info).poster, "http://img.example/series.jpg");
  EXPECT_EQ(details_meta_text(item, nullptr, &info).credits, "Cast: Di Moon");
  EXPECT_EQ(details_meta_text(item, nullptr, &info).meta.substr(0, 4), "2018");
  // Once the item has its own logo, the poster stays empty although the info carries a cover, so
  // the item's picture is kept.
  item.logo = "http://img.example/own.jpg";
  EXPECT_EQ(details_meta_text(item, nullptr, &info).poster, "");
}

// open_details queues exactly one movie fetch; until movie_info holds a result for 501, the title
// and a loading line are drawn.
TEST(DetailsWindow, LoadingThenTheArrivedDetails) {
  DetailsWindow w;
  w.app.open_details(movie_item());
  ASSERT_EQ(w.f.h.movie_jobs.size(), 1u);
  w.frames();
  EXPECT_TRUE(drawn("The Long Night"));
  EXPECT_TRUE(drawn("Loading details\xE2\x80\xA6"));
  MovieInfo film;
  film.plot = "Arrived plot";
  film.duration = "01:52:00";
  // A ready state written directly is read on the next frames, which swap the loading line for the
  // loaded plot and duration.
  w.app.catalogue.movie_info.insert_or_assign(501, FetchState<MovieInfo>::ready(film));
  w.frames();
  EXPECT_FALSE(drawn("Loading details\xE2\x80\xA6"));
  EXPECT_TRUE(drawn("Arrived plot"));
  EXPECT_TRUE(drawn("01:52:00"));
  // A failed fetch draws the no-description line rather than the error text.
  w.app.catalogue.movie_info.insert_or_assign(501, FetchState<MovieInfo>::failed("HTTP 500"));
  w.frames();
  EXPECT_TRUE(drawn("No description available."));
}

// A provider that sends megabytes in every text: each arrives cut as where it enters, and the meta line,
// the description and the credits keep to their rows, so the buttons stay in the window.
TEST(DetailsWindow, HugeTextsLeaveTheButtonsInTheWindow) {
  // Two 3 MiB inputs (3u << 20 is 3,145,728 bytes): one unbroken run with no space to wrap at, and
  // one of short words.
  const std::string huge(3u << 20, 'w');
  const std::string words = [] {
    std::string text;
    while (text.size() < (3u << 20)) text += "Drama Action ";
    return text;
  }();
  for (const std::string* text : {&huge, &words}) {
    DetailsWindow w;
    Item movie = movie_item();
    // Every text goes through entry_text, and the plot through entry_description, before the
    // dialog ever sees it.
    movie.name = entry_text(*text);
    movie.group = entry_text(*text);
    w.app.open_details(movie);
    MovieInfo film;
    film.plot = entry_description(*text);
    film.genre = film.duration = film.director = film.cast = film.release_date = film.rating = entry_text(*text);
    w.app.catalogue.movie_info.insert_or_assign(501, FetchState<MovieInfo>::ready(film));
    w.frames();
    const std::optional<DrawnText> button = find_drawn("Add to favorites");
    ASSERT_TRUE(button) << "the favourite button is not drawn";
    // The button's bottom edge must lie above the screen height minus the large modal margin,
    // which keeps it inside the dialog.
    EXPECT_LT(button->max.y, w.f.gui.io().DisplaySize.y - kLargeModalMargin) << "inside the window";
    EXPECT_TRUE(drawn("Copy link"));
  }
}

// Copy link puts the item's url in the harness's copied list and raises a toast. The favourite
// button's glyph and label swap after each toggle.
TEST(DetailsWindow, ButtonsPlayKeepAsFavouriteAndCopy) {
  DetailsWindow w;
  w.app.open_details(movie_item());
  w.frames();
  EXPECT_TRUE(drawn("\xE2\x98\x86  Add to favorites"));
  w.click_text("\xF0\x9F\x93\x8B  Copy link");
  ASSERT_EQ(w.f.h.copied.size(), 1u);
  EXPECT_EQ(w.f.h.copied[0], movie_item().url);
  EXPECT_EQ(w.app.toasts.back().text, "Stream link copied");

  // The first click adds one favourite keyed movie:501; a click on the relabelled button removes
  // it again.
  w.click_text("Add to favorites");
  ASSERT_EQ(w.app.store.favorites.size(), 1u);
  EXPECT_EQ(w.app.store.favorites[0].item.key, "movie:501");
  EXPECT_EQ(w.app.toasts.back().text, "Added \xE2\x80\x9CThe Long Night\xE2\x80\x9D to favorites");
  EXPECT_TRUE(drawn("\xE2\x98\x85  In favorites"));
  w.click_text("In favorites");
  EXPECT_TRUE(w.app.store.favorites.empty());
  EXPECT_EQ(w.app.toasts.back().text, "Removed \xE2\x80\x9CThe Long Night\xE2\x80\x9D from favorites");

  // Play starts the same item and, with the built-in player, closes the details dialog, so it is
  // clicked last.
  w.click_text("\xE2\x96\xB6   Play");
  ASSERT_TRUE(w.app.playback.now_playing);
  EXPECT_EQ(w.app.playback.now_playing->item.key, "movie:501");
  EXPECT_FALSE(w.app.dialogs.details) << "the built-in player closes the window";
}

// A series shows no Play or Copy link; no series info was given, so its episode list is still
// loading.
TEST(DetailsWindow, ASeriesOffersOnlyTheFavouriteButton) {
  DetailsWindow w;
  w.app.open_details(series_item());
  w.frames();
  EXPECT_TRUE(drawn("Add to favorites"));
  EXPECT_FALSE(drawn("\xE2\x96\xB6   Play"));
  EXPECT_FALSE(drawn("Copy link"));
  EXPECT_TRUE(drawn("Loading episodes\xE2\x80\xA6"));
}

// After each close the same app reopens the item, so one window checks the close button, Escape
// and a backdrop click in turn.
TEST(DetailsWindow, ClosedByItsButtonEscapeAndTheBackdrop) {
  DetailsWindow w;
  w.app.open_details(movie_item());
  w.frames();
  w.click_text("\xE2\x9C\x96");
  EXPECT_FALSE(w.app.dialogs.details);

  w.app.open_details(movie_item());
  w.frames();
  w.f.press(Key::Escape);
  EXPECT_FALSE(w.app.dialogs.details);

  w.app.open_details(movie_item());
  w.frames();
  // (10, 10) lies on the backdrop, outside the dialog.
  w.click_at(ImVec2(10, 10));
  EXPECT_FALSE(w.app.dialogs.details);
  // After more frames the ImGui popup itself is gone, not just the app's flag, so it no longer
  // blocks the screen behind.
  w.frames();
  w.f.gui.frame([] { EXPECT_FALSE(ImGui::IsPopupOpen(kDetailsModalId)); });
}
