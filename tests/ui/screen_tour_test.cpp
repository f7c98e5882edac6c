// The screen tour: the test variant of the program in the test's X display against the fake provider,
// taken from screen to screen by clicks at the layout's fixed points and by keys, as a user would. Each
// stop keeps its screenshot in screen-tour/ under the build folder and checks a few pixels of it and
// that the program still runs. A new screen adds one row to `tour_stops`.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_provider.hpp"
#include "support/fake_services.hpp"
#include "support/screen_tour.hpp"
#include "support/test_media.hpp"
#include "store/model.hpp"

namespace {

using namespace std::chrono_literals;

// Fixed points of the browsing layout, in window coordinates of the 1280 x 740 window.
namespace layout {
constexpr int kSidebarRowX = 120;  // the middle of the sidebar's navigation rows
constexpr int kRowMarkX = 215;     // right of every row label, inside a selected row's fill
constexpr int kHome = 77, kLive = 99, kMovies = 121, kSeries = 143, kFavorites = 165, kRecent = 187,
              kPlaylists = 209, kSettings = 231;  // the rows' vertical middles
constexpr int kCentreX = 250, kCentreY = 720;     // an empty point of the central panel, where the
                                                  // pointer rests between stops
constexpr int kSearchX = 1200, kSearchY = 29;     // inside the top bar's search box, right of the text
}  // namespace layout

const std::string kCentralFill = rgb_text(0x0d071d);
const std::string kSidebarFill = rgb_text(0x090417);
const std::string kSelectedRow = rgb_text(0x2c1652);
const std::string kFieldFill = rgb_text(0x110a23);
const std::string kBlack = rgb_text(0x000000);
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

// A details window over the dimmed screen: its fill left of the poster, the sidebar darkened.
std::vector<PixelCheck> details_checks() {
  return {colour_at(195, 370, kWindowFill, "details window left of the poster"),
          not_colour_at(20, 700, kSidebarFill, "sidebar dimmed behind the window")};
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
  return {
      sidebar_stop("home", kHome),
      sidebar_stop("live-tv", kLive),
      sidebar_stop("movies", kMovies),
      sidebar_stop("series", kSeries),
      sidebar_stop("favorites", kFavorites),
      sidebar_stop("recent", kRecent),
      sidebar_stop("playlists", kPlaylists),
      sidebar_stop("settings", kSettings),
      {"search",
       [](ScreenTour& tour) {
         tour.click_at(kSidebarRowX, kHome);
         tour.move_to(kCentreX, kCentreY);
         tour.press_key("ctrl+f");
         tour.type_text("1");  // channels, movies and series all match
       },
       {colour_at(kSearchX, kSearchY, kFieldFill, "search box"),
        colour_at(kRowMarkX, kHome, kSelectedRow, "home row selected"),
        colour_at(kCentreX, kCentreY, kCentralFill, "central panel")}},
      details_stop("details-movie", kMovies),
      details_stop("details-series", kSeries),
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
  };
}

// The live channels' MPEG-TS addresses lead to the test picture served without end, so that playback
// lasts the whole tour; their HLS forms are missing, so the player takes the fallback a provider
// without HLS gives.
void serve_live_channels(fake::Provider& provider, const MediaServer& media, size_t count) {
  const std::string endless = media.url("/live.ts");
  for (size_t i = 0; i < count; ++i) {
    provider.set_route("/live/user/pass/" + std::to_string(fake::kLiveIdBase + i) + ".ts",
                       [endless](const httplib::Request&, httplib::Response& response) {
                         response.set_redirect(endless);
                       });
  }
}

// Favourites of every kind and a history with a channel, an episode and a movie, so that Favorites
// and Recently watched show their lists.
void seed_saved_lists(Store& store) {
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

TEST(ScreenTour, EveryScreenAsAUserReachesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  fake::Catalogue catalogue;
  catalogue.live = 12;
  catalogue.movies = 8;
  catalogue.series = 5;
  provider.set_catalogue(catalogue);
  provider.set_action_body("get_vod_info",
                           R"({"info":{"plot":"A retired pilot takes one last flight across the northern sea.",)"
                           R"("duration":"01:52:00","genre":"Drama","director":"Ada Lane","cast":"Bo Day, Cy Fox",)"
                           R"("releasedate":"2021-03-01"}})");
  provider.set_action_body("get_series_info",
                           R"({"info":{"genre":"Mystery","cast":"Di Moon"},"episodes":{)"
                           R"("1":[{"id":"77","episode_num":1,"title":"Pilot","info":{"duration":"00:45:00"}},)"
                           R"({"id":"78","episode_num":2,"title":"Storm","info":{"duration":"00:44:00"}}],)"
                           R"("2":[{"id":"79","episode_num":1,"title":"Harbour"}]}})");
  MediaServer media;
  serve_live_channels(provider, media, catalogue.live);

  ScreenTour tour(provider, seed_saved_lists);
  ASSERT_TRUE(tour.wait_for_window(60s)) << "no window titled KALDORA VIEW";
  ASSERT_TRUE(tour.wait_for_catalogue(60s)) << "the catalogue was not loaded";
  for (const TourStop& stop : tour_stops()) {
    SCOPED_TRACE(stop.name);
    stop.reach(tour);
    for (const std::string& failure : tour.look(stop.name, stop.expect, 20s)) ADD_FAILURE() << failure;
    ASSERT_TRUE(tour.running()) << "the program exited on the way to " << stop.name;
  }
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
  fake::FakeServices pairing(18480);  // the test variant's pairing service
  pairing.set_reply("POST", "/api/tv/register", fake::Reply{503, "{}"});
  ScreenTour tour{Store{}};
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
  const std::string page = "http://127.0.0.1:18480/tv?code=ABC123&pin=4821";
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
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(account_checks(provider), before + 1);
  EXPECT_TRUE(tour.running());
}
