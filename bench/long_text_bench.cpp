// Whole interface frames (the App's update through the toolkit's Render, no GL) on the screens where
// long texts from outside land: a toast over the movie grid after a film with a 10 MiB name was
// starred, the load error of an account check whose status is 100 MiB, the details window of that
// film, and the subscription dialog after a 2 MB paste into its link field. Each is timed with those
// texts and with ordinary ones; the closing ratio is the worst of long against ordinary (goal: 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_timing.hpp"
#include "provider/xtream_client.hpp"
#include "support/drawn_text.hpp"
#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"

namespace {

constexpr size_t kMovies = 400;

// The texts a screen is shown with: ordinary ones, or what a careless provider and a user's mistake
// give.
struct Texts {
  std::string name;    // of the first film
  std::string status;  // the account's status, as the provider sends it
  std::string pasted;  // into the link field
};

Texts ordinary_texts() {
  return {"Heat", "Expired", "http://tv.example:8080/get.php?username=anna&password=secret&type=m3u_plus"};
}

Texts long_texts() {
  Texts texts;
  while (texts.name.size() < (10u << 20)) texts.name += "The Director's Extended Cut ";
  while (texts.status.size() < (100u << 20)) texts.status += "Expired ";
  texts.pasted = "http://tv.example:8080/get.php?username=anna&password=secret&type=m3u_plus";
  while (texts.pasted.size() < 2'000'000) texts.pasted += "&padding=0123456789";
  return texts;
}

const Texts& texts_of(bool long_ones) {
  static const Texts ordinary = ordinary_texts();
  static const Texts long_texts_ = long_texts();
  return long_ones ? long_texts_ : ordinary;
}

// The account check's own failure text for `status`, through the real client and a local provider.
std::string account_failure(const std::string& status) {
  fake::Provider provider;
  fake::Account account;
  account.status = "\"" + status + "\"";
  provider.set_account(account);
  RecordingProgress progress;
  Result<Account> checked = XtreamClient(provider.base_url(), "user", "pass").check_account(progress);
  if (checked.ok()) {
    std::fprintf(stderr, "long_text_bench: the account check passed\n");
    std::exit(1);
  }
  return checked.error();
}

std::shared_ptr<const Catalog> catalog_with(const std::string& first_name) {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> movies;
  for (size_t i = 0; i < kMovies; ++i) {
    Item movie = make_item(Kind::Movie, i == 0 ? first_name : "Movie " + std::to_string(i), "Films");
    movie.key = "movie:" + std::to_string(i);
    movie.stream_id = 200000 + i;
    movie.url = "http://tv.example:8080/movie/user/pass/" + std::to_string(i) + ".mp4";
    movies.push_back(std::move(movie));
  }
  catalog->movies = make_section(std::move(movies));
  return catalog;
}

void show_catalog(FramedApp& framed, const Texts& texts) {
  App& app = framed.app;
  app.apply(catalog_msg(1, catalog_with(texts.name), app.catalogue.loading ? app.catalogue.loading->load_seq : 0));
  app.navigation.screen = Screen::browse(Kind::Movie);
}

// Pastes `text` into the field whose hint is `hint`, with Ctrl+V as a user would.
void paste_into(FramedApp& framed, const char* hint, const std::string& text) {
  framed.frame();
  framed.frame();
  if (!click_text(framed.gui, hint, [&] { framed.app.update(framed.h.ctx); })) std::exit(1);
  ImGuiIO& io = framed.gui.io();
  io.ClipboardUserData = const_cast<std::string*>(&text);
  io.GetClipboardTextFn = [](void* data) { return static_cast<const std::string*>(data)->c_str(); };
  io.KeyMap[ImGuiKey_V] = 'V';
  io.KeyCtrl = true;
  framed.gui.press_key('V', [&] { framed.app.update(framed.h.ctx); });
  io.KeyCtrl = false;
  io.GetClipboardTextFn = nullptr;
  io.ClipboardUserData = nullptr;
}

struct LongTextScreen {
  const char* name;
  std::function<void(FramedApp&, const Texts&)> show;
};

const std::vector<LongTextScreen>& screens() {
  static const std::vector<LongTextScreen> list = {
      {"toast_over_movies",
       [](FramedApp& framed, const Texts& texts) {
         show_catalog(framed, texts);
         framed.app.item_action(framed.app.catalogue.catalog->movies.items[0], ItemAction::ToggleFavorite, false);
       }},
      {"load_error",
       [](FramedApp& framed, const Texts& texts) {
         App& app = framed.app;
         app.apply(failed_catalog_msg(1, account_failure(texts.status), app.catalogue.loading ? app.catalogue.loading->load_seq : 0));
         app.navigation.screen = Screen{Screen::Home};
       }},
      {"details",
       [](FramedApp& framed, const Texts& texts) {
         show_catalog(framed, texts);
         framed.app.open_details(framed.app.catalogue.catalog->movies.items[0]);
       }},
      {"link_dialog",
       [](FramedApp& framed, const Texts& texts) {
         framed.app.dialogs.form = PlaylistForm{};
         paste_into(framed, "Paste the link from WhatsApp here", texts.pasted);
       }},
  };
  return list;
}

void BM_long_text_frame(benchmark::State& state) {
  const LongTextScreen& screen = screens()[static_cast<size_t>(state.range(0))];
  const bool long_ones = state.range(1) != 0;
  state.SetLabel(std::string(screen.name) + (long_ones ? " long" : " ordinary"));
  std::unique_ptr<FramedApp> framed = provider_framed_app();
  screen.show(*framed, texts_of(long_ones));
  framed->frame();
  for (auto _ : state) framed->frame();
}
BENCHMARK(BM_long_text_frame)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// The median of many frames of `screen` after two warm-up frames, in seconds.
double median_frame_seconds(const LongTextScreen& screen, bool long_ones) {
  std::unique_ptr<FramedApp> framed = provider_framed_app();
  screen.show(*framed, texts_of(long_ones));
  return median_of_frames(*framed, 51);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  double worst = 0;
  for (const LongTextScreen& screen : screens()) {
    const double ordinary = median_frame_seconds(screen, false);
    const double long_ones = median_frame_seconds(screen, true);
    const double ratio = long_ones / std::max(ordinary, 1e-9);
    std::printf("long_text_%s_ms = %.3f (ordinary texts %.3f, ratio %.2f)\n", screen.name, long_ones * 1000.0,
                ordinary * 1000.0, ratio);
    worst = std::max(worst, ratio);
  }
  std::printf("ratio long_text_vs_ordinary_frame = %.4f (goal <= 2)\n", worst);
  return 0;
}
