#include "platform/window.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/process.hpp"
#include "support/gl_window.hpp"
#include "support/program_runner.hpp"
#include "support/temp_home.hpp"
#include "support/wait_until.hpp"

using namespace std::chrono_literals;

namespace {

WindowOptions small_window() {
  WindowOptions options;
  options.title = "window test";
  options.width = 320;
  options.height = 200;
  options.min_width = 100;
  options.min_height = 100;
  return options;
}

// Once the loop has gone to sleep, another thread asks for a repaint; the frame it brings closes the
// window. Every frame asks for a repaint a day away, which the loop takes only when it goes to sleep:
// that repaint taken with no frame since shows the loop asleep, where only the wake-up can reach it.
class WakeProbe final : public GuiApp {
 public:
  explicit WakeProbe(bool& woken) : woken_(woken) {}
  void update(GuiContext& ctx) override {
    if (repaint_sent_) {
      woken_ = true;
      ctx.viewport.close();
      return;
    }
    ctx.waker->request_repaint_after(86400.0);
    ++frames_;
    if (thread_started_) return;
    thread_started_ = true;
    std::thread([waker = ctx.waker, sent = &repaint_sent_, frames = &frames_]() {
      for (;;) {
        const int seen = frames->load();
        if (!waker->deadline_pending() && frames->load() == seen) break;
        std::this_thread::sleep_for(10ms);
      }
      *sent = true;
      waker->request_repaint();
    }).detach();
  }
  void on_exit() override {}

 private:
  bool& woken_;
  bool thread_started_ = false;
  std::atomic<bool> repaint_sent_{false};
  std::atomic<int> frames_{0};
};

}  // namespace

// ctest: alone
TEST(WindowLoop, RepaintFromAnotherThreadWakesTheLoop) {
  bool woken = false;
  auto error = run_window("window test", small_window(),
                          [&](GuiContext&) { return std::make_unique<WakeProbe>(woken); });
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(woken);
}

namespace {

// Closes the window at its first frame and records its exit hook and its destruction.
class ExitProbe final : public GuiApp {
 public:
  ExitProbe(bool& exited, bool& destroyed) : exited_(exited), destroyed_(destroyed) {}
  ~ExitProbe() override { destroyed_ = true; }
  void update(GuiContext& ctx) override { ctx.viewport.close(); }
  void on_exit() override { exited_ = true; }

 private:
  bool& exited_;
  bool& destroyed_;
};

}  // namespace

// A process that ends as soon as the window is gone leaves its application's memory to the system
// rather than freeing it piece by piece; its exit hook still runs.
TEST(WindowLoop, TheApplicationOfAProcessThatEndsAfterIsNotDestroyed) {
  for (const bool ends_after : {false, true}) {
    WindowOptions options = small_window();
    options.process_ends_after = ends_after;
    bool exited = false, destroyed = false;
    ExitProbe* made = nullptr;
    auto error = run_window("window test", options, [&](GuiContext&) {
      auto app = std::make_unique<ExitProbe>(exited, destroyed);
      made = app.get();
      return app;
    });
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(exited) << ends_after;
    EXPECT_EQ(destroyed, !ends_after);
    if (ends_after) delete made;  // where the process would have ended
  }
}

// What the list's window showed in a frame: the width left to its rows and whether it had a scroll bar.
struct ListLayout {
  float row_width = 0;
  bool scroll_bar = false;
  bool operator==(const ListLayout&) const = default;
};

struct ArrivalReport {
  bool list_arrived = false;    // a repaint brought the list, and the loop went to sleep after it
  int list_frames = 0;          // frames drawn from the list's arrival until the loop slept
  ListLayout when_asleep;       // what the last frame before that sleep showed
  ListLayout settled;           // what a frame after it shows
};

// Shows a short text until the loop has gone to sleep; then another thread, as a finished job would, asks
// for a repaint, and the frame it brings lays out a list taller than the window. Dear ImGui shows the
// list's scroll bar one frame later, and the rows beside it narrow by the bar's width. Once the loop sleeps
// again, a last repaint records what the frame before showed and closes the window. Every frame asks for a
// repaint a day away, which the loop takes only when it goes to sleep (see WakeProbe). No input is made.
class ArrivingList final : public GuiApp {
 public:
  explicit ArrivingList(ArrivalReport& report) : report_(report) {}
  ~ArrivingList() override {
    if (sender_.joinable()) sender_.join();
  }
  void update(GuiContext& ctx) override {
    ctx.waker->request_repaint_after(86400.0);
    ++frames_;
    if (!sender_.joinable()) sender_ = std::thread([this, waker = ctx.waker] { send_repaints(*waker); });
    const Stage stage = stage_;
    if (stage == Stage::kClosing) {
      report_.when_asleep = last_;
      report_.settled = draw(true);
      ctx.viewport.close();
      return;
    }
    if (stage == Stage::kList) {
      report_.list_arrived = true;
      ++report_.list_frames;
    }
    last_ = draw(stage == Stage::kList);
  }
  void on_exit() override {}

 private:
  enum class Stage { kStart, kList, kClosing };

  static ListLayout draw(bool with_list) {
    const ImGuiViewport& screen = *ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(screen.WorkPos);
    ImGui::SetNextWindowSize(screen.WorkSize);
    ImGui::Begin("list", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    const ListLayout layout{ImGui::GetContentRegionAvail().x, ImGui::GetScrollMaxY() > 0};
    if (!with_list) ImGui::TextUnformatted("Waiting for the list");
    for (int row = 0; with_list && row < 40; ++row) ImGui::Text("Row %d", row);
    ImGui::End();
    return layout;
  }

  // Waits until the loop has taken the day-away repaint and drawn no frame since: it is asleep.
  void wait_until_asleep(const Waker& waker) const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      const int seen = frames_;
      std::this_thread::sleep_for(10ms);
      if (!waker.deadline_pending() && frames_ == seen) return;
    }
  }

  void send_repaints(Waker& waker) {
    wait_until_asleep(waker);
    stage_ = Stage::kList;
    waker.request_repaint();
    wait_until_asleep(waker);
    stage_ = Stage::kClosing;
    waker.request_repaint();
  }

  ArrivalReport& report_;
  ListLayout last_;
  std::thread sender_;
  std::atomic<Stage> stage_{Stage::kStart};
  std::atomic<int> frames_{0};
};

// Draws text, which the GL driver's unnamed leaks follow: runs in a child process, as expect_start does.
TEST(WindowLoop, ContentThatArrivesWithoutInputIsDrawnUntilItsLayoutHasSettled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ArrivalReport report;
        auto error = run_window("window test", small_window(),
                                [&](GuiContext&) { return std::make_unique<ArrivingList>(report); });
        std::fprintf(stderr,
                     "%s; list frames %d; asleep: rows %g wide, scroll bar %d; after: rows %g wide, scroll bar %d\n",
                     error ? error->c_str() : "window opened", report.list_frames, report.when_asleep.row_width,
                     report.when_asleep.scroll_bar, report.settled.row_width, report.settled.scroll_bar);
        const bool settled = !error && report.list_arrived && report.list_frames >= 2 &&
                             report.when_asleep.scroll_bar && report.when_asleep == report.settled;
        _exit(settled ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "window opened")
      << "the loop slept before the list's scroll bar showed, and the rows moved after the sleep";
}

// Writes into a pipe whose reader is gone, from inside the running program, and closes the window.
class BrokenPipeWriter final : public GuiApp {
 public:
  explicit BrokenPipeWriter(int& write_errno) : write_errno_(write_errno) {}
  void update(GuiContext& ctx) override {
    int ends[2];
    if (pipe(ends) != 0) return;
    close(ends[0]);
    write_errno_ = write(ends[1], "x", 1) < 0 ? errno : 0;
    close(ends[1]);
    ctx.viewport.close();
  }
  void on_exit() override {}

 private:
  int& write_errno_;
};

TEST(WindowLoop, AWriteWithoutAReaderIsAnErrorNotTheEnd) {
  int write_errno = -1;
  auto error = run_window("window test", small_window(),
                          [&](GuiContext&) { return std::make_unique<BrokenPipeWriter>(write_errno); });
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(write_errno, EPIPE);
}

struct ClickReport {
  bool clicked = false;  // the double click was made
  int presses = 0;
  bool double_clicked = false;
};

// Draws its second frame slowly, as on a loaded machine: while it is drawn, a double click is made on
// the window. Reports what the frames after it see.
class SlowFrameClicks final : public GuiApp {
 public:
  explicit SlowFrameClicks(ClickReport& report) : report_(report) {}
  void update(GuiContext& ctx) override {
    ++frames_;
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) ++report_.presses;
    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) report_.double_clicked = true;
    if (frames_ == 2) {
      Result<int> done = run_program("xdotool",
                                     {"search", "--sync", "--name", "^slow frame clicks$", "mousemove", "--window",
                                      "%1", "40", "40", "click", "--repeat", "2", "--delay", "60", "1"},
                                     20s);
      report_.clicked = done.ok() && done.value() == 0;
    }
    if (frames_ >= 15) ctx.viewport.close();
    ctx.waker->request_repaint();
  }
  void on_exit() override {}

 private:
  ClickReport& report_;
  int frames_ = 0;
};

TEST(WindowLoop, ADoubleClickDuringASlowFrameIsSeen) {
  WindowOptions options = small_window();
  options.title = "slow frame clicks";
  ClickReport report;
  auto error = run_window("window test", options,
                          [&](GuiContext&) { return std::make_unique<SlowFrameClicks>(report); });
  ASSERT_FALSE(error) << *error;
  ASSERT_TRUE(report.clicked);
  EXPECT_EQ(report.presses, 2);
  EXPECT_TRUE(report.double_clicked);
}

// What the application finds when it is created and in its first frame.
struct StartReport {
  bool load_had_ended = false;
  std::string font_at_creation;
  std::string font_in_first_frame;
  bool uploaded_in_first_frame = false;
};

std::string first_font_name(const ImFontAtlas& atlas) {
  return atlas.Fonts.empty() ? "" : atlas.Fonts[0]->GetDebugName();
}

void add_named_font(ImFontAtlas& atlas, const char* name) {
  ImFontConfig config;
  std::snprintf(config.Name, sizeof config.Name, "%s", name);
  atlas.AddFontDefault(&config);
}

class StartProbe final : public GuiApp {
 public:
  explicit StartProbe(StartReport& report) : report_(report) {}
  void update(GuiContext& ctx) override {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    report_.font_in_first_frame = first_font_name(atlas);
    report_.uploaded_in_first_frame = atlas.TexID != nullptr;
    ctx.viewport.close();
  }
  void on_exit() override {}

 private:
  StartReport& report_;
};

// Starts a window whose fonts are made by `add_fonts` beside the start, and whose application adds a
// font of its own ("application face") when the atlas it finds has none, as the program's does.
StartReport start_with(std::function<void(ImFontAtlas&)> add_fonts) {
  WindowOptions options = small_window();
  options.add_fonts = std::move(add_fonts);
  std::atomic<bool> load_ended{false};
  options.load_alongside = [&load_ended] {
    std::this_thread::sleep_for(300ms);  // a load slower than the rest of the start
    load_ended = true;
  };
  StartReport report;
  auto error = run_window("window test", options, [&](GuiContext&) {
    report.load_had_ended = load_ended;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    report.font_at_creation = first_font_name(atlas);
    if (atlas.Fonts.empty()) add_named_font(atlas, "application face");
    return std::make_unique<StartProbe>(report);
  });
  EXPECT_FALSE(error) << *error;
  return report;
}

// The renderer draws before the application exists. The GL driver is unloaded when the window system
// closes, and its own small leaks then have no module name for the leak checker's suppressions, so each
// start runs in a child process that ends with _exit, as the program does.
void expect_start(std::function<void(ImFontAtlas&)> add_fonts, const std::string& expected) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartReport report = start_with(std::move(add_fonts));
        std::fprintf(stderr, "load ended %d; at creation \"%s\"; first frame \"%s\", uploaded %d\n",
                     report.load_had_ended, report.font_at_creation.c_str(), report.font_in_first_frame.c_str(),
                     report.uploaded_in_first_frame);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), expected);
}

TEST(WindowLoop, FontsAndLoadsMadeBesideTheWindowAreReadyForTheApplication) {
  expect_start([](ImFontAtlas& atlas) { add_named_font(atlas, "probe face"); },
               "load ended 1; at creation \"probe face\"; first frame \"probe face\", uploaded 1");
}

TEST(WindowLoop, FontsThatFailBesideTheWindowAreLeftToTheApplication) {
  expect_start([](ImFontAtlas&) { throw std::runtime_error("no fonts"); },
               "load ended 1; at creation \"\"; first frame \"application face\", uploaded 1");
  expect_start(nullptr, "load ended 1; at creation \"\"; first frame \"application face\", uploaded 1");
}

// What the player asks of the window's OpenGL context, answered for whichever context is current.
TEST(GlContext, SaysWhetherOneIsCurrentAndFindsItsFunctions) {
  GlWindow window(64, 64);
  ASSERT_TRUE(window.ok()) << window.error();
  EXPECT_TRUE(gl_context_current());
  EXPECT_NE(gl_entry_point("glBlitFramebuffer"), nullptr);
  window.set_current(false);
  EXPECT_FALSE(gl_context_current());
  window.set_current(true);
}

// ctest: own process
TEST(ProgramWindow, OpensAtItsSizeAndClosesOnSigterm) {
  TempHome home;
  ProgramRunner program({{"HOME", home.path().string()}, {"KALDORA_DATA_DIR", home.data_dir().string()}});
  auto window = program.wait_for_window(30s);
  ASSERT_TRUE(window) << "no window titled KALDORA VIEW";
  // The window may still be taking its size when it is first mapped: look until it has it.
  std::optional<std::pair<int, int>> size;
  wait_until([&] { return (size = program.window_size(*window)) == std::pair(1280, 740); }, 10s, 50ms);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->first, 1280);
  EXPECT_EQ(size->second, 740);
  // The first frames may still be on their way under a software renderer: look until the fill shows.
  const auto shot = artifact_dir() / "window-start.png";
  std::optional<std::string> centre;
  // The central panel's left margin: the screen inside it (welcome, without a playlist) draws elsewhere.
  for (int attempt = 0; attempt < 20 && centre != "13,7,29"; ++attempt) {
    ASSERT_TRUE(program.screenshot(*window, shot));
    centre = pixel_at(shot, 250, 720);
    if (centre != "13,7,29") std::this_thread::sleep_for(250ms);
  }
  EXPECT_EQ(centre, std::optional<std::string>("13,7,29")) << "the central panel fill #0d071d";
  // The exit runs the leak check, which takes a while on a machine busy with other tests.
  EXPECT_EQ(program.stop(SIGTERM, 30s), std::optional<int>(0));
}
