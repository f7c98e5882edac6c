// The screen tour: the test variant of the program in the test's X display against the fake provider,
// taken from screen to screen by clicks at the layout's fixed points and by keys, as a user would. Each
// stop keeps its screenshot in screen-tour/ under the build folder and checks a few pixels of it and
// that the program still runs. A new screen adds one row to `tour_stops`.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "provider/xtream_details.hpp"
#include "support/fake_provider.hpp"
#include "support/fake_services.hpp"
#include "support/screen_tour.hpp"
#include "support/test_media.hpp"
#include "support/wait_until.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/window_layout.hpp"
#include "store/model.hpp"

namespace {

using namespace std::chrono_literals;

// Fixed points of the browsing layout, in window coordinates of the 1280 x 740 window.
namespace layout {
constexpr int kSidebarRowX = 120;  // the middle of the sidebar's navigation rows
constexpr int kRowMarkX = 220;     // right of every row label and count, inside a selected row's fill
constexpr int kHome = 206, kLive = 252, kMovies = 298, kSeries = 344, kFavorites = 427, kRecent = 473,
              kPlaylists = 631, kSettings = 677;  // the rows' vertical middles
constexpr int kChooserY = 110;                    // the playlist chooser's middle
constexpr int kBelowChooserX = 200, kBelowChooserY = 150;  // under the chooser: its popup when open
constexpr int kCentreX = 250, kCentreY = 720;     // an empty point of the central panel, where the
                                                  // pointer rests between stops
constexpr int kSearchX = 900, kSearchY = 35;      // inside the top bar's search box, right of the text
                                                  // (the box moves a little with the clock's width)
constexpr int kFirstResultX = 330, kFirstResultY = 141;  // the first search result's picture
constexpr int kRefreshX = 1200, kRefreshY = 35;   // the top bar's refresh button
}  // namespace layout

const std::string kCentralFill = rgb_text(0x0d071d);
const std::string kSidebarFill = rgb_text(0x090417);
const std::string kSelectedRow = rgb_text(0x2c1652);
const std::string kFieldFill = rgb_text(0x110a23);
const std::string kBlack = rgb_text(0x000000);
const std::string kPopupFill = rgb_text(0x140d28);
const std::string kLiveBadge = rgb_text(0x00e5f0);
const std::string kPanelFill = rgb_text(0x140d28);

// Fixed points of the player screen: the top bar's back button, the LIVE badge under the title and
// the play and pause button.
constexpr int kBackX = 44, kBackY = 38;
constexpr int kPauseX = 94, kPauseY = 690;  // the control bar's play and pause button
constexpr int kFullscreenX = 1235, kFullscreenY = 690;  // the toolbar's rightmost button
constexpr int kFullscreenOnScreenX = 1874, kFullscreenOnScreenY = 1028;  // the same on the 1920 x 1080 screen
constexpr int kLiveBadgeX = 77, kLiveBadgeY = 54;
// The Live TV list's row of the channel without a stream (rows 58 px apart from 129), out of the
// reach of the held Down key that picks the first channel played.
constexpr size_t kBrokenChannel = 10;
constexpr int kChannelNameX = 700, kBrokenChannelY = 129 + 58 * static_cast<int>(kBrokenChannel);
const std::string kWindowFill = rgb_text(0x140d28);

// "🔄  Try again" of the failed-load view in the 1280 x 740 window.
constexpr int kTryAgainX = 667, kTryAgainY = 358;

struct TourStop {
  std::string name;                         // the screenshot's name
  std::function<void(ScreenTour&)> reach;   // what the user does to get there from the stop before
  std::vector<PixelCheck> expect;
};

TourStop sidebar_stop(std::string name, int row_y) {
  return TourStop{name,
                  [row_y](ScreenTour& tour) {
                    tour.click_at(layout::kSidebarRowX, row_y);
                    tour.move_to(layout::kCentreX, layout::kCentreY);  // a hovered row has another fill
                  },
                  {colour_at(layout::kRowMarkX, row_y, kSelectedRow, name + " row selected"),
                   colour_at(layout::kCentreX, layout::kCentreY, kCentralFill, "central panel"),
                   colour_at(20, 700, kSidebarFill, "sidebar")}};
}

// Where the frame, laid out headless from the stored library with `prepare`, draws `word`; the pointer
// rest when it is not drawn (the stop's checks then tell).
ImVec2 word_at(std::string_view word, const std::function<void(App&)>& prepare, size_t occurrence = 0) {
  const Store store = Store::load();
  WindowLayout window(store, prepare);
  return window.where(word, occurrence).value_or(ImVec2(layout::kCentreX, layout::kCentreY));
}

// Settings, with the circle of the unselected option `option` on the raised fill of a widget at rest:
// 15 px (half a frame's height) left of the 8 px gap before its label.
TourStop settings_stop(const char* option) {
  TourStop stop = sidebar_stop("settings", layout::kSettings);
  WindowLayout window(Store::load(), [](App& app) { app.navigation.screen = Screen{Screen::Settings}; });
  const std::optional<DrawnText> label = window.where(option) ? find_drawn(option) : std::nullopt;
  const int x = label ? static_cast<int>(label->min.x) - 8 - 15 : -1;
  const int y = label ? static_cast<int>(label->centre().y) : -1;
  stop.expect.push_back(colour_at(x, y, rgb_text(0x1f1437), std::string(option) + ": the unselected option's circle"));
  return stop;
}

void click_point(ScreenTour& tour, ImVec2 at) { tour.click_at(static_cast<int>(at.x), static_cast<int>(at.y)); }

// Settings scrolled down to the Playlists card, its automatic update box unticked by a click: the box
// keeps the raised fill of a widget at rest, not the text fields' sunken one.
TourStop unticked_box_stop() {
  const char* box = "Update playlists automatically";
  const auto settings = [](App& app) { app.navigation.screen = Screen{Screen::Settings}; };
  WindowLayout window(Store::load(), settings);
  // Wheel turns that bring the box into the window's lower half.
  int clicks = 0;
  for (std::optional<ImVec2> at = window.where(box); clicks < 20 && (!at || at->y > 500); at = window.where(box)) {
    window.scroll(ImVec2(700, 400), 1);
    ++clicks;
  }
  const ImVec2 label = window.where(box).value_or(ImVec2(-1, -1));
  const std::optional<DrawnText> drawn = find_drawn(box);
  const int x = drawn ? static_cast<int>(drawn->min.x) - 8 - 15 : -1;
  return TourStop{"settings-unticked-box",
                  [clicks, label](ScreenTour& tour) {
                    tour.scroll_at(700, 400, clicks);
                    click_point(tour, label);
                    tour.move_to(layout::kCentreX, layout::kCentreY);
                  },
                  {colour_at(x, static_cast<int>(label.y), rgb_text(0x1f1437), "the unticked box's raised fill")}};
}

// The playlists screen with `form` open.
std::function<void(App&)> form_open(PlaylistForm form) {
  return [form](App& app) {
    app.navigation.screen = Screen{Screen::Playlists};
    app.dialogs.form = form;
  };
}

// The subscription dialog on `mode`'s tab after an empty submission: the tab's fill, the dialog's and
// the error box's. The tab is clicked where it is in the dialog as it was (`before`), which is centred
// and so moves with the height of what it shows.
TourStop subscription_stop(std::string name, const char* tab, FormMode mode, const char* error,
                           const PlaylistForm& before) {
  PlaylistForm shown;
  shown.mode = mode;
  shown.error = error;
  const ImVec2 tab_at = word_at(tab, form_open(before));
  const ImVec2 tab_shown = word_at(tab, form_open(shown));
  const ImVec2 warning_at = word_at("\xE2\x9A\xA0", form_open(shown));
  return TourStop{std::move(name),
                  [tab_at](ScreenTour& tour) {
                    click_point(tour, tab_at);
                    tour.press_key("Return");  // nothing entered: the error box tells what is missing
                    tour.move_to(layout::kCentreX, layout::kCentreY);
                  },
                  {colour_at(static_cast<int>(tab_shown.x), static_cast<int>(tab_shown.y) - 12, rgb_text(0x7a34ff),
                             std::string(tab) + " tab selected"),
                   colour_at(384, 370, rgb_text(0x140d28), "dialog fill"),
                   colour_at(static_cast<int>(warning_at.x) - 14, static_cast<int>(warning_at.y), rgb_text(0x38181e),
                             "error box"),
                   not_colour_at(20, 700, kSidebarFill, "sidebar behind the backdrop")}};
}

// The playlists screen's dialogs: the subscription form on each tab with an error, then the question
// before the playlist is deleted (answered with Cancel by the next stop's Escape).
std::vector<TourStop> playlist_dialog_stops() {
  const auto playlists = [](App& app) { app.navigation.screen = Screen{Screen::Playlists}; };
  const ImVec2 add_at = word_at("Add playlist", playlists);
  const ImVec2 delete_at = word_at("\xF0\x9F\x97\x91", playlists);
  const auto failed = [](FormMode mode, const char* error) {
    PlaylistForm form;
    form.mode = mode;
    form.error = error;
    return form;
  };
  const char* link_error = "Paste the full link we sent you. It starts with http:// or https://";
  const char* login_error = "Enter the server address from your provider.";
  std::vector<TourStop> stops;
  stops.push_back(subscription_stop("subscription-link", "Your link", FormMode::Link, link_error, PlaylistForm{}));
  stops.back().reach = [add_at, link = stops.back().reach](ScreenTour& tour) {
    tour.click_at(layout::kSidebarRowX, layout::kPlaylists);
    click_point(tour, add_at);
    link(tour);
  };
  stops.push_back(subscription_stop("subscription-login", "Login", FormMode::Login, login_error,
                                    failed(FormMode::Link, link_error)));
  stops.push_back(subscription_stop("subscription-file", "File", FormMode::File, "Choose an M3U file on this computer.",
                                    failed(FormMode::Login, login_error)));
  const ImVec2 remove_at = word_at("Delete", [](App& app) {
    app.navigation.screen = Screen{Screen::Playlists};
    app.dialogs.confirm_remove = app.store.active;
  }, 1);
  stops.push_back(TourStop{"delete-playlist",
                           [delete_at](ScreenTour& tour) {
                             tour.press_key("Escape");  // closes the form
                             click_point(tour, delete_at);
                             tour.move_to(layout::kCentreX, layout::kCentreY);
                           },
                           {colour_at(static_cast<int>(remove_at.x), static_cast<int>(remove_at.y) - 12,
                                      rgb_text(0xff4858), "Delete button"),
                            not_colour_at(20, 700, kSidebarFill, "sidebar behind the backdrop")}});
  return stops;
}

// A details window over the dimmed screen: its fill left of the poster, the sidebar darkened.
std::vector<PixelCheck> details_checks() {
  return {colour_at(195, 370, kWindowFill, "details window left of the poster"),
          not_colour_at(20, 700, kSidebarFill, "sidebar dimmed behind the window")};
}

// The movie whose provider sends megabytes in every text of its details: a 100,000-character duration,
// a 2.7 MB genre, 2.5 MB cast and director, a 3 MB plot.
constexpr size_t kHugeDetailsMovie = 1;

std::string repeated_to(const std::string& piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

std::string huge_movie_info_body() {
  const auto member = [](const char* key, const std::string& value) {
    return "\"" + std::string(key) + "\":\"" + value + "\"";
  };
  return "{\"info\":{" + member("plot", repeated_to("The longest night of the northern sea. ", 3'000'000)) + "," +
         member("duration", repeated_to("01:52:00 ", 100'000)) + "," + member("genre", repeated_to("Drama, ", 2'700'000)) +
         "," + member("director", repeated_to("Ada Lane, ", 2'500'000)) + "," +
         member("cast", repeated_to("Bo Day, Cy Fox, ", 2'500'000)) + "," + member("releasedate", "2021-03-01") + "}}";
}

// The details of that movie over the Movies grid: its poster clicked where the grid shows it, and the
// window with every text as the program receives it keeps its favourite button inside the window.
TourStop huge_details_stop() {
  const auto movies = [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); };
  const ImVec2 title = WindowLayout(Store::load(), movies, ImVec2(1280, 740), true)
                           .where(fake::movie_name(kHugeDetailsMovie))
                           .value_or(ImVec2(-1, -1));
  const auto details = [](App& app) {
    app.navigation.screen = Screen::browse(Kind::Movie);
    const Item movie = app.catalogue.catalog->movies.items.at(kHugeDetailsMovie);
    app.open_details(movie);
    const std::optional<JsonValue> answer = parse_json(huge_movie_info_body());
    app.catalogue.movie_info.insert_or_assign(*movie.stream_id,
                                    FetchState<MovieInfo>::ready(movie_info_from_answer(answer.value_or(JsonValue()))));
  };
  WindowLayout window(Store::load(), details, ImVec2(1280, 740), true);
  const std::optional<DrawnText> favourite =
      window.where("Add to favorites") ? find_drawn("Add to favorites") : std::nullopt;
  std::vector<PixelCheck> checks = details_checks();
  checks.push_back(colour_at(favourite ? static_cast<int>(favourite->max.x) + 6 : -1,
                             favourite ? static_cast<int>(favourite->centre().y) : -1, rgb_text(0x1f1437),
                             "the favourite button inside the window, right of its label"));
  return TourStop{"details-huge-texts",
                  [title](ScreenTour& tour) {
                    tour.press_key("Escape");
                    tour.click_at(layout::kSidebarRowX, layout::kMovies);
                    tour.click_at(static_cast<int>(title.x), static_cast<int>(title.y) - 80);  // the poster
                    tour.move_to(layout::kCentreX, layout::kCentreY);
                  },
                  checks};
}

// The first poster of the Movies or Series grid opened in the details window; Escape first closes
// what the stop before left open.
TourStop details_stop(std::string name, int sidebar_row) {
  return TourStop{name,
                  [sidebar_row](ScreenTour& tour) {
                    tour.press_key("Escape");
                    tour.click_at(layout::kSidebarRowX, sidebar_row);
                    tour.click_at(600, 220);
                    tour.move_to(layout::kCentreX, layout::kCentreY);
                  },
                  details_checks()};
}

std::vector<TourStop> tour_stops() {
  using namespace layout;
  std::vector<TourStop> dialogs = playlist_dialog_stops();
  std::vector<TourStop> stops = {
      sidebar_stop("home", kHome),
      sidebar_stop("live-tv", kLive),
      sidebar_stop("movies", kMovies),
      sidebar_stop("series", kSeries),
      sidebar_stop("favorites", kFavorites),
      sidebar_stop("recent", kRecent),
      sidebar_stop("playlists", kPlaylists),
      settings_stop("VLC media player"),
      unticked_box_stop(),
      {"playlist-chooser",
       [](ScreenTour& tour) {
         tour.click_at(kSidebarRowX, kChooserY);
         tour.move_to(kCentreX, kCentreY);
       },
       {colour_at(kBelowChooserX, kBelowChooserY, kPopupFill, "the chooser's popup")}},
      // The refresh button on Home starts one new load (counted at the end of the tour).
      {"refresh",
       [](ScreenTour& tour) {
         tour.click_at(kCentreX, kCentreY);  // closes the chooser's popup
         tour.click_at(kSidebarRowX, kHome);
         tour.click_at(kRefreshX, kRefreshY);
         tour.move_to(kCentreX, kCentreY);
       },
       {colour_at(kBelowChooserX, kBelowChooserY, kSidebarFill, "the popup closed"),
        colour_at(kRowMarkX, kHome, kSelectedRow, "home row selected")}},
  };
  stops.insert(stops.end(), dialogs.begin(), dialogs.end());
  std::vector<TourStop> rest = {
      {"search",
       [](ScreenTour& tour) {
         tour.press_key("Escape");  // answers the removal question with Cancel
         tour.click_at(kSidebarRowX, kHome);
         tour.move_to(kCentreX, kCentreY);
         tour.press_key("ctrl+f");
         tour.type_text("1");  // channels, movies and series all match
       },
       // What is typed reaches the box only while it has the focus; the results then replace Home.
       {colour_at(kSearchX, kSearchY, kFieldFill, "the search box"),
        not_colour_at(kFirstResultX, kFirstResultY, kCentralFill, "the first channel found"),
        colour_at(kRowMarkX, kHome, kSelectedRow, "home row selected"),
        colour_at(kCentreX, kCentreY, kCentralFill, "central panel")}},
      details_stop("details-movie", kMovies),
      details_stop("details-series", kSeries),
      huge_details_stop(),
      // Live TV, the first channel highlighted with Down and played with Enter.
      {"player",
       [](ScreenTour& tour) {
         tour.press_key("Escape");  // closes the details window
         tour.click_at(kSidebarRowX, kLive);
         tour.press_key("Down");
         tour.press_key("Return");
       },
       {colour_at(8, 370, kBlack, "letterbox left of the picture"),
        not_colour_at(640, 300, kBlack, "the video picture")}},
      // The statistics overlay, switched on with I, over the picture's top-right corner.
      {"player-stats",
       [](ScreenTour& tour) { tour.press_key("i"); },
       {colour_at(8, 370, kBlack, "letterbox left of the picture"),
        not_colour_at(1100, 110, "255,255,255", "the panel's shade over the picture's white corner")}},
      // The channel list, opened with L (the statistics off again).
      {"player-channel-list",
       [](ScreenTour& tour) {
         tour.press_key("i");
         tour.press_key("l");
       },
       {colour_at(1200, 144, kFieldFill, "the list's search box")}},
      // The bars over the picture, kept by a pause: the title row's LIVE badge.
      {"player-controls",
       [](ScreenTour& tour) {
         tour.press_key("l");  // closes the channel list
         tour.click_at(kPauseX, kPauseY);
       },
       {colour_at(kLiveBadgeX, kLiveBadgeY, kLiveBadge, "LIVE badge in the title row"),
        not_colour_at(640, 300, kBlack, "the video picture")}},
      // Playing again, more than 3 s without input: the bars are gone.
      {"player-controls-hidden", [](ScreenTour& tour) { tour.click_at(kPauseX, kPauseY); },
       {not_colour_at(kLiveBadgeX, kLiveBadgeY, kLiveBadge, "LIVE badge gone with the bars"),
        colour_at(8, 370, kBlack, "letterbox left of the picture")}},
      // The toolbar's full-screen button fills the 1920 x 1080 screen; the 4:3 picture leaves a
      // letterbox at the right edge, which the 1280 px window does not reach. (A double click on the
      // picture does the same, but under load frames come too slowly to tell two quick clicks apart.)
      {"player-fullscreen", [](ScreenTour& tour) { tour.click_at(kFullscreenX, kFullscreenY); },
       {colour_at(1910, 540, kBlack, "letterbox at the right edge of the screen"),
        not_colour_at(960, 300, kBlack, "the video picture")}},
      // The same button, now at the screen's corner, returns to the window; the top bar's "‹" goes
      // back to Live TV with the video going on in the mini player.
      {"mini-player",
       [](ScreenTour& tour) {
         tour.click_at(kFullscreenOnScreenX, kFullscreenOnScreenY);
         tour.click_at(kBackX, kBackY);
         tour.move_to(kCentreX, kCentreY);
       },
       {colour_at(kRowMarkX, kLive, kSelectedRow, "live-tv row selected"),
        not_colour_at(1090, 580, kBlack, "the video in the mini player"),
        colour_at(kCentreX, kCentreY, kCentralFill, "central panel")}},
      // The channel without a stream, selected and played with Enter: after its HLS and MPEG-TS
      // addresses fail, the error panel.
      {"player-error",
       [](ScreenTour& tour) {
         tour.click_at(kChannelNameX, kBrokenChannelY);
         tour.press_key("Return");
       },
       {colour_at(460, 266, kPanelFill, "error panel's frame")}},
  };
  stops.insert(stops.end(), rest.begin(), rest.end());
  return stops;
}

// A catalogue larger than a screen, small enough to load at once: 100 channels, 30 movies (all named
// "Movie …", so a search for "movie" fills its row past the window), 5 series, the first with 15 seasons.
constexpr size_t kSeasons = 15;

// The first series' details as the provider answers them: two episodes in season 1 (the second in the
// history), one in every other season.
std::string series_info_body() {
  std::string seasons = R"("1":[{"id":"77","episode_num":1,"title":"Pilot","info":{"duration":"00:45:00"}},)"
                        R"({"id":"78","episode_num":2,"title":"Storm","info":{"duration":"00:44:00"}}])";
  for (size_t season = 2; season <= kSeasons; ++season) {
    seasons += ",\"" + std::to_string(season) + "\":[{\"id\":\"" + std::to_string(77 + season) +
               "\",\"episode_num\":1,\"title\":\"Return " + std::to_string(season) + "\"}]";
  }
  return R"({"info":{"genre":"Mystery","cast":"Di Moon"},"episodes":{)" + seasons + "}}";
}

// The same seasons as the program holds them once they arrived, for laying the window out headless.
SeriesInfo series_info() {
  auto episode = [](uint32_t season, uint32_t number, std::string id, std::string title) {
    Episode e;
    e.id = std::move(id);
    e.season = season;
    e.episode_num = number;
    e.title = std::move(title);
    return e;
  };
  SeriesInfo info;
  info.genre = "Mystery";
  info.cast = "Di Moon";
  info.seasons.push_back({1, {episode(1, 1, "77", "Pilot"), episode(1, 2, "78", "Storm")}});
  for (uint32_t season = 2; season <= kSeasons; ++season)
    info.seasons.push_back({season, {episode(season, 1, std::to_string(77 + season), "Return " + std::to_string(season))}});
  return info;
}

// The live channels of the smallest window's tour: named and numbered as a provider of 1.76 million
// channels does, "Channel 000005 Sport HD" with six- and seven-digit numbers (999,996 on).
constexpr uint64_t kLargeFirstNumber = 999'996;

fake::Catalogue serve_catalogue(fake::Provider& provider, bool large_provider_channels = false) {
  fake::Catalogue catalogue;
  catalogue.live = 100;
  catalogue.long_live_names = large_provider_channels;
  if (large_provider_channels) catalogue.first_live_number = kLargeFirstNumber;
  catalogue.movies = 30;
  catalogue.series = 5;
  provider.set_catalogue(catalogue);
  const std::string huge_id = std::to_string(fake::kMovieIdBase + kHugeDetailsMovie);
  provider.set_action_handler("get_vod_info", [huge_id, huge = huge_movie_info_body()](const httplib::Request& request,
                                                                                      httplib::Response& response) {
    response.set_content(request.get_param_value("vod_id") == huge_id
                             ? huge
                             : R"({"info":{"plot":"A retired pilot takes one last flight across the northern sea.",)"
                               R"("duration":"01:52:00","genre":"Drama","director":"Ada Lane","cast":"Bo Day, Cy Fox",)"
                               R"("releasedate":"2021-03-01"}})",
                         "application/json");
  });
  provider.set_action_body("get_series_info", series_info_body());
  return catalogue;
}

// A playlist name of 60 characters.
const char* const kLongPlaylistName = "Fake TV: the family subscription with films, series and news";

// The live channels' MPEG-TS addresses lead to the test picture served without end, so that playback
// lasts the whole tour; their HLS forms are missing, so the player takes the fallback a provider
// without HLS gives. One channel has no stream at all.
void serve_live_channels(fake::Provider& provider, const MediaServer& media, size_t count) {
  const std::string endless = media.url("/live.ts");
  for (size_t i = 0; i < count; ++i) {
    if (i == kBrokenChannel) continue;
    provider.set_route("/live/user/pass/" + std::to_string(fake::kLiveIdBase + i) + ".ts",
                       [endless](const httplib::Request&, httplib::Response& response) {
                         response.set_redirect(endless);
                       });
  }
}

// Favourites of every kind and a history with a channel, an episode and a movie, so that Favorites
// and Recently watched show their lists.
void seed_saved_lists(Store& store) {
  store.playlists[0].name = kLongPlaylistName;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  auto item = [](Kind kind, std::string key, std::string name, std::string group) {
    Item made;
    made.kind = kind;
    made.key = std::move(key);
    made.name = std::move(name);
    made.group = std::move(group);
    made.url = kind == Kind::Series ? "" : "http://127.0.0.1:9/" + made.key;
    return made;
  };
  store.favorites = {
      Saved{1, item(Kind::Live, "live:1000", "Channel 0", "Live group 1"), now - 60, ""},
      Saved{1, item(Kind::Live, "live:1001", "Channel 1", "Live group 2"), now - 60, ""},
      Saved{1, item(Kind::Movie, "movie:200000", "Movie 0", "Movies group 1"), now - 60, ""},
  };
  store.recent = {
      Saved{1, item(Kind::Live, "live:1002", "Channel 2", "Live group 3"), now - 120, ""},
      Saved{1, item(Kind::Series, "episode:78", "Series 0 \xC2\xB7 S01E02", "Series group 1"), now - 7200,
            "Season 1 \xC2\xB7 Storm"},
      Saved{1, item(Kind::Movie, "movie:200001", "Movie 1", "Movies group 2"), now - 3 * 86400, ""},
  };
}

}  // namespace

// ctest: alone
TEST(ScreenTour, EveryScreenAsAUserReachesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  const fake::Catalogue catalogue = serve_catalogue(provider);
  MediaServer media;
  serve_live_channels(provider, media, catalogue.live);

  // Home with a subscription ending in three days; favourites and history to show.
  fake::Account account;
  account.exp_date = "\"" + std::to_string(std::time(nullptr) + 3 * 86'400 + 3600) + "\"";
  provider.set_account(account);
  ScreenTour tour(provider, seed_saved_lists);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  ASSERT_TRUE(tour.wait_for_catalogue(60s)) << "the catalogue was not loaded";
  for (const TourStop& stop : tour_stops()) {
    SCOPED_TRACE(stop.name);
    stop.reach(tour);
    for (const std::string& failure : tour.look(stop.name, stop.expect, 20s)) ADD_FAILURE() << failure;
    ASSERT_TRUE(tour.running()) << "the program exited on the way to " << stop.name;
  }
  const auto live_lists = [&] {
    const std::vector<std::string> actions = provider.requested_actions();
    return std::count(actions.begin(), actions.end(), "get_live_streams");
  };
  EXPECT_EQ(live_lists(), 2) << "the first load and the one the refresh button started";
}

// Home as the program leaves it after start, without any input, is the settled Home: the rows' and the
// page's scroll bars show and nothing moves when the pointer first comes in (to an empty corner, where it
// hovers nothing). The top bar, whose clock may turn a minute between the shots, is left out.
TEST(ScreenTour, HomeIsSettledWithoutInput) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  serve_catalogue(provider);
  // The pointer away from where the window opens, so that nothing in it is hovered before the move.
  run_and_capture({"xdotool", "mousemove", "1919", "1079"});
  ScreenTour tour(provider, seed_saved_lists);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  ASSERT_TRUE(tour.wait_for_catalogue(60s)) << "the catalogue was not loaded";
  ASSERT_TRUE(tour.wait_until_still(1500ms, 60s)) << "the program kept drawing";
  for (const std::string& failure : tour.look("home-at-rest", {}, 5s)) ADD_FAILURE() << failure;
  tour.move_to(1275, 735);  // the central panel's right margin at the window's bottom-right corner
  ASSERT_TRUE(tour.wait_until_still(1500ms, 60s)) << "the program kept drawing";
  for (const std::string& failure : tour.look("home-after-pointer", {}, 5s)) ADD_FAILURE() << failure;
  const std::optional<long> moved = differing_pixels(screen_tour_dir() / "home-at-rest.png",
                                                     screen_tour_dir() / "home-after-pointer.png",
                                                     static_cast<int>(kTopBarPanel.height));
  ASSERT_TRUE(moved.has_value()) << "the screenshots could not be compared";
  EXPECT_EQ(*moved, 0) << "pixels that changed when the pointer came in";
  EXPECT_TRUE(tour.running());
}

namespace {

// The window at its smallest size.
constexpr int kSmallestWidth = 960, kSmallestHeight = 600;
const ImVec2 kSmallest(kSmallestWidth, kSmallestHeight);

// The window at its smallest laid out headless from the stored library and the stored catalogue.
std::unique_ptr<WindowLayout> smallest_layout(const std::function<void(App&)>& prepare) {
  return std::make_unique<WindowLayout>(Store::load(), prepare, kSmallest, true);
}

int x_of(ImVec2 at) { return static_cast<int>(at.x); }
int y_of(ImVec2 at) { return static_cast<int>(at.y); }

// The vertical middle of the sidebar row `label` in the smallest window, where the rows lie closer.
int smallest_sidebar_row(const char* label) {
  auto window = smallest_layout([](App&) {});
  for (size_t n = 0;; ++n) {
    const std::optional<ImVec2> found = window->where(label, n);
    if (!found) return -1;
    if (found->x < kSidebarPanel.width) return y_of(*found);
  }
}

// The right end of the horizontal bar of the scroll area `area`: the bar is the area's last 8 px
// rows under the content; its grab sits in their middle.
ImVec2 bar_end(const WindowLayout::Area& area) { return ImVec2(area.inner.Max.x - 6, area.outer.Max.y - 4); }
ImVec2 bar_start(const WindowLayout::Area& area) { return ImVec2(area.inner.Min.x + 6, area.outer.Max.y - 4); }

// A stop that drags the bar of the horizontal row `row` to its right end; the grab then fills the bar's
// right end and has left its start.
std::vector<PixelCheck> bar_at_end_checks(const WindowLayout::Area& row, const std::string& what) {
  return {colour_at(x_of(bar_end(row)), y_of(bar_end(row)), rgb_text(0x1f1437), what + ": the bar's grab at its end"),
          colour_at(x_of(bar_start(row)), y_of(bar_start(row)), kCentralFill, what + ": the grab gone from its start")};
}

// The right-click menu whose last entry reads `last`, laid out by `layout`: its fill below that entry
// and right of it (the menu's inner margins).
std::vector<PixelCheck> menu_checks(WindowLayout& layout, const char* last, const std::string& what) {
  const ImVec2 entry = layout.where(last).value_or(ImVec2(-1, -1));
  const std::optional<DrawnText> text = find_drawn(last);
  const int right = text ? static_cast<int>(text->max.x) + 4 : -1;
  return {colour_at(x_of(entry), y_of(entry) + 10, kPopupFill, what + ": the menu's fill below its last entry"),
          colour_at(right, y_of(entry), kPopupFill, what + ": the menu's fill right of its last entry")};
}

// The six- and seven-digit numbers of the first rows drawn whole inside the Live TV list.
void expect_numbers_whole(const WindowLayout::Area& list) {
  ImGuiWindow* rows = window_with_id("grid##live");
  ASSERT_NE(rows, nullptr);
  for (uint64_t number : {kLargeFirstNumber, kLargeFirstNumber + 3, kLargeFirstNumber + 4, kLargeFirstNumber + 5}) {
    const std::optional<DrawnText> drawn = find_drawn(std::to_string(number), rows->Name);
    ASSERT_TRUE(drawn.has_value()) << number << " is cut\n" << all_drawn_text();
    EXPECT_GE(drawn->min.x, list.inner.Min.x) << number << " runs past the list's left edge";
  }
}

}  // namespace

// Rows and lists longer than the window at its smallest size, as a user meets them: the search results'
// movie row dragged to its last poster, a series' last season, the right-click menus of a poster and of
// a channel row, Live TV rows of a large provider, and a dialog's darkened backdrop without a pointer
// move after it opened.
TEST(ScreenTour, LongRowsAndMenusInTheSmallestWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  serve_catalogue(provider, true);
  ScreenTour tour(provider, seed_saved_lists);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  ASSERT_TRUE(tour.wait_for_catalogue(60s)) << "the catalogue was not loaded";
  tour.resize(kSmallestWidth, kSmallestHeight);
  const int rest_x = 400, rest_y = kSmallestHeight - 8;  // the central panel's bottom margin

  {  // Search results for "movie": 30 found, 20 posters in a row far wider than the window.
    SCOPED_TRACE("search-last-poster");
    const auto searching = [](App& app) { app.navigation.search = "movie"; };
    auto window = smallest_layout(searching);
    const auto row = window->area("search##movies");
    ASSERT_TRUE(row.has_value()) << "no movie row in the search results";
    tour.click_at(layout::kSidebarRowX, smallest_sidebar_row("Home"));
    tour.press_key("ctrl+f");
    tour.type_text("movie");
    tour.drag(x_of(bar_start(*row)), y_of(bar_start(*row)), x_of(bar_end(*row)) + 60, y_of(bar_end(*row)));
    tour.move_to(rest_x, rest_y);
    for (const std::string& failure : tour.look("search-last-poster", bar_at_end_checks(*row, "movie row"), 20s))
      ADD_FAILURE() << failure;
    tour.press_key("Escape");
  }
  {  // The first series, whose 15 seasons overflow the details window: the last one chosen.
    SCOPED_TRACE("series-last-season");
    const auto series_screen = [](App& app) { app.navigation.screen = Screen::browse(Kind::Series); };
    const ImVec2 poster = smallest_layout(series_screen)->where("Series 0").value_or(ImVec2(-1, -1));
    const auto details = [](App& app) {
      app.navigation.screen = Screen::browse(Kind::Series);
      app.open_details(app.catalogue.catalog->series.items.front());
      app.catalogue.series_info.insert_or_assign(*app.catalogue.catalog->series.items.front().series_id,
                                       FetchState<SeriesInfo>::ready(series_info()));
    };
    auto window = smallest_layout(details);
    const auto seasons = window->area("seasons");
    ASSERT_TRUE(seasons.has_value()) << "no season row";
    window->scroll_to_right_end("seasons");
    const std::string last = "Season " + std::to_string(kSeasons) + "  \xC2\xB7  1";
    const ImVec2 chip = window->where(last).value_or(ImVec2(-1, -1));
    // The window fits the chosen season's one episode and comes to rest lower: where the chip is then.
    window->click(chip);
    const ImVec2 chosen = window->where(last).value_or(ImVec2(-1, -1));
    tour.click_at(layout::kSidebarRowX, smallest_sidebar_row("Series"));
    tour.click_at(x_of(poster), y_of(poster) - 80);  // on the poster above its title
    tour.drag(x_of(bar_start(*seasons)), y_of(bar_start(*seasons)), x_of(bar_end(*seasons)) + 60,
              y_of(bar_end(*seasons)));
    tour.click_at(x_of(chip), y_of(chip));
    tour.move_to(rest_x, rest_y);
    for (const std::string& failure :
         tour.look("series-last-season",
                   {colour_at(x_of(chosen), y_of(chosen) - 11, rgb_text(0x5c28be), "the last season chosen")},
                   20s))
      ADD_FAILURE() << failure;
    tour.press_key("Escape");
  }
  {  // The first poster's menu in the Movies grid.
    SCOPED_TRACE("poster-menu");
    const auto movies = [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); };
    const ImVec2 title = smallest_layout(movies)->where("Movie 0").value_or(ImVec2(-1, -1));
    const ImVec2 poster(title.x, title.y - 80);
    auto window = smallest_layout(movies);
    window->right_click(poster);
    const std::vector<PixelCheck> checks = menu_checks(*window, "Copy link", "poster menu");
    tour.click_at(layout::kSidebarRowX, smallest_sidebar_row("Movies"));
    tour.right_click_at(x_of(poster), y_of(poster));
    for (const std::string& failure : tour.look("poster-menu", checks, 20s)) ADD_FAILURE() << failure;
    tour.click_at(rest_x, rest_y);  // a click outside closes the menu
  }
  const int live_row = smallest_sidebar_row("Live TV");
  {  // Live TV: the panels beside the channel list narrowed and the rows' columns too, so that its
     // names can be read to their end.
    SCOPED_TRACE("live-tv-smallest");
    const auto live = [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); };
    auto window = smallest_layout(live);
    const auto list = window->area("grid##live");
    ASSERT_TRUE(list.has_value()) << "no channel list";
    for (size_t i = 0; i < 6; ++i) {
      const std::optional<ImVec2> name = window->where(fake::long_live_name(i));
      ASSERT_TRUE(name.has_value()) << fake::long_live_name(i) << " is cut";
      EXPECT_TRUE(list->inner.Contains(*name));
    }
    expect_numbers_whole(*list);
    const std::optional<ImVec2> name = window->where(fake::long_live_name(5));
    const ImVec2 all = window->where("All channels").value_or(ImVec2(-1, -1));  // the category row
    tour.click_at(layout::kSidebarRowX, live_row);
    tour.move_to(rest_x, rest_y);
    for (const std::string& failure :
         tour.look("live-tv-smallest",
                   {colour_at(layout::kRowMarkX, live_row, kSelectedRow, "live-tv row selected"),
                    colour_at(x_of(all) + 55, y_of(all), kSelectedRow, "the All channels category selected"),
                    colour_at(static_cast<int>(list->outer.Max.x) + 3, y_of(*name), kCentralFill,
                              "the list's right margin")},
                   20s))
      ADD_FAILURE() << failure;
  }
  {  // The row of a seven-digit channel under the pointer: its star shows beside the name, which still
     // reads to its end, and its number reads whole.
    SCOPED_TRACE("live-tv-large-numbers");
    const auto live = [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); };
    auto window = smallest_layout(live);
    const auto list = window->area("grid##live");
    ASSERT_TRUE(list.has_value()) << "no channel list";
    constexpr size_t kRow = 5;  // 1,000,001
    const ImVec2 row(list->inner.Min.x + 150, list->inner.Min.y + kRow * kChannelRowPitch + kItemRowHeight / 2);
    window->scroll(row, 0);  // the pointer over the row
    expect_numbers_whole(*list);
    EXPECT_TRUE(window->where(fake::long_live_name(kRow)).has_value()) << fake::long_live_name(kRow) << " is cut";
    tour.move_to(x_of(row), y_of(row));
    for (const std::string& failure :
         tour.look("live-tv-large-numbers",
                   {colour_at(static_cast<int>(list->inner.Min.x) + 2, y_of(row), kPopupFill, "the hovered row's fill")},
                   20s))
      ADD_FAILURE() << failure;
  }
  {  // The menu of a channel row in the Live TV list.
    SCOPED_TRACE("channel-menu");
    const auto live = [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); };
    auto window = smallest_layout(live);
    const auto list = window->area("grid##live");
    ASSERT_TRUE(list.has_value()) << "no channel list";
    const ImVec2 row((list->inner.Min.x + list->inner.Max.x) / 2, list->inner.Min.y + 3 * kChannelRowPitch + kItemRowHeight / 2);
    window->right_click(row);
    const std::vector<PixelCheck> checks = menu_checks(*window, "Copy stream link", "channel menu");
    tour.right_click_at(x_of(row), y_of(row));
    for (const std::string& failure : tour.look("channel-menu", checks, 20s)) ADD_FAILURE() << failure;
    tour.click_at(rest_x, rest_y);
  }
  {  // The subscription dialog, opened by a click and then left alone: its backdrop darkens fully.
    SCOPED_TRACE("dialog-backdrop");
    const auto playlists = [](App& app) { app.navigation.screen = Screen{Screen::Playlists}; };
    const ImVec2 add = smallest_layout(playlists)->where("Add playlist").value_or(ImVec2(-1, -1));
    // The sidebar's lower rows keep to its bottom: the row's place in the smaller window (the screen's
    // title reads "Playlists" too).
    auto window = smallest_layout(playlists);
    ImVec2 row(-1, -1);
    for (size_t n = 0; row.x < 0 || row.x > kSidebarPanel.width; ++n) {
      const std::optional<ImVec2> found = window->where("Playlists", n);
      if (!found) break;
      row = *found;
    }
    ASSERT_LT(row.x, kSidebarPanel.width) << "no Playlists row in the sidebar";
    tour.click_at(layout::kSidebarRowX, y_of(row));
    tour.move_to(rest_x, rest_y);
    for (const std::string& failure :
         tour.look("dialog-backdrop-before", {colour_at(rest_x, rest_y, kCentralFill, "central panel")}, 20s))
      ADD_FAILURE() << failure;
    tour.click_at(x_of(add), y_of(add));
    for (const std::string& failure :
         tour.look("dialog-backdrop", {colour_at(rest_x, rest_y, "4,2,10", "central panel under the backdrop")}, 8s))
      ADD_FAILURE() << failure;
  }
  EXPECT_TRUE(tour.running());
}

namespace {

const std::string kWhite = rgb_text(0xffffff);

// The text of the QR code in a screenshot, as zbarimg reads it; none when it finds none.
std::optional<std::string> qr_text(const std::filesystem::path& png) {
  std::optional<std::string> out = run_and_capture({"zbarimg", "--raw", "-q", png.string()});
  if (!out) return std::nullopt;
  while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
  if (out->empty()) return std::nullopt;
  return out;
}

size_t account_checks(const fake::Provider& provider) {
  size_t count = 0;
  for (const std::string& action : provider.requested_actions()) count += action.empty() ? 1 : 0;
  return count;
}

}  // namespace

// The welcome screen of a first start, before this computer has a pairing code and after: its QR code
// must read back as the pairing page with the TV code and PIN.
TEST(ScreenTour, WelcomeBeforeAndAfterThePairingCodeArrives) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::FakeServices pairing;
  pairing.set_reply("POST", "/api/tv/register", fake::Reply{503, "{}"});
  ScreenTour tour{Store{}, {{"KALDORA_TEST_PAIRING_ORIGIN", pairing.origin()}}};
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  tour.move_to(layout::kCentreX, layout::kCentreY);
  const std::vector<PixelCheck> welcome_checks = {
      colour_at(layout::kCentreX, layout::kCentreY, kCentralFill, "central panel"),
      colour_at(20, 700, kSidebarFill, "sidebar"),
  };
  for (const std::string& failure : tour.look("welcome-no-device", welcome_checks, 20s)) ADD_FAILURE() << failure;
  EXPECT_FALSE(qr_text(screen_tour_dir() / "welcome-no-device.png").has_value());

  // The panel polls every 4 s and registers while no code is stored.
  pairing.set_reply("POST", "/api/tv/register", fake::Reply{200, R"({"code":"ABC123","pin":"4821"})"});
  const std::string page = pairing.url("/tv?code=ABC123&pin=4821");
  std::vector<PixelCheck> with_code_checks = welcome_checks;
  with_code_checks.push_back(colour_at(470, 504, kWhite, "the QR code's white margin"));
  // The code sits below the window's lower edge until the screen is scrolled to its end.
  tour.scroll_at(750, 400, 6);
  tour.move_to(layout::kCentreX, layout::kCentreY);
  std::optional<std::string> read;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& failure : tour.look("welcome", with_code_checks, 20s)) ADD_FAILURE() << failure;
    read = qr_text(screen_tour_dir() / "welcome.png");
    if (read == page) break;
    std::this_thread::sleep_for(1s);
  }
  EXPECT_EQ(read.value_or("(no code read)"), page);
  EXPECT_TRUE(tour.running());
}

// A load whose account check answers slowly shows the progress card with its first step running and
// the others waiting.
TEST(ScreenTour, CatalogueStatusWhileLoading) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  fake::Fault slow;
  slow.slow_piece = 8;
  slow.slow_pause = 1500ms;
  provider.set_fault("", slow);
  ScreenTour tour(provider);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  tour.move_to(layout::kCentreX, layout::kCentreY);
  for (const std::string& failure : tour.look("status-loading",
                                              {colour_at(layout::kCentreX, layout::kCentreY, kCentralFill, "central panel"),
                                               colour_at(560, 400, kWindowFill, "progress card")},
                                              20s)) {
    ADD_FAILURE() << failure;
  }
  EXPECT_TRUE(tour.running());
}

// A provider that fails the account check: the error view, whose "Try again" asks once more.
TEST(ScreenTour, CatalogueStatusAfterAFailedLoad) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  fake::Fault failing;
  failing.status = 500;
  provider.set_fault("", failing);
  ScreenTour tour(provider);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  tour.move_to(layout::kCentreX, layout::kCentreY);
  for (const std::string& failure :
       tour.look("status-error", {colour_at(layout::kCentreX, layout::kCentreY, kCentralFill, "central panel"),
                                  not_colour_at(kTryAgainX, kTryAgainY + 12, kCentralFill, "Try again button")},
                 20s)) {
    ADD_FAILURE() << failure;
  }
  const size_t before = account_checks(provider);
  EXPECT_EQ(before, 1u);
  tour.click_at(kTryAgainX, kTryAgainY);
  tour.move_to(layout::kCentreX, layout::kCentreY);
  EXPECT_TRUE(wait_until([&] { return account_checks(provider) > before; }, 20s)) << "no second account check";
  EXPECT_EQ(account_checks(provider), before + 1);
  EXPECT_TRUE(tour.running());
}
