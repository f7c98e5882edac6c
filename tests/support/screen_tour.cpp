#include "support/screen_tour.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "store/data_folder.hpp"
#include "store/model.hpp"
#include "store/store.hpp"
#include "support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;

// The toolkit reads buttons as states once per frame, so a click whose press and release fall between
// two frames is lost. After each input the tour waits until the program has drawn the frames that follow
// it (the program draws four frames after every input; one more, begun before, may be counted too),
// and no longer than these times: frames of the program under the sanitizers and a software renderer,
// with video and other tests beside it, can take a few hundred milliseconds, and a button held past
// 0.8 s no longer counts as a click. The window holds a quick key tap for a frame, so keys are tapped: a
// key held long repeats (the X server starts after 660 ms), which once left the "f" of a Ctrl+F in the
// search box.
constexpr auto kButtonHold = 450ms;
constexpr auto kKeyHold = 80ms;
constexpr auto kSettle = 400ms;
constexpr int kFramesAfterInput = 4;

void write_library(const fake::Provider& provider, const std::function<void(Store&)>& arrange) {
  Store store;
  store.playlists = {Playlist{1, "Fake TV", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt}};
  store.active = 1;
  if (arrange) arrange(store);
  ASSERT_TRUE(save_library(store).ok());
}

std::string failure_text(const PixelCheck& check, const std::optional<std::string>& seen) {
  return check.what + " at (" + std::to_string(check.x) + ", " + std::to_string(check.y) + "): expected " +
         (check.equal ? "" : "anything but ") + check.rgb + ", saw " + seen.value_or("nothing");
}

}  // namespace

std::string rgb_text(unsigned hex) {
  return std::to_string((hex >> 16) & 0xff) + "," + std::to_string((hex >> 8) & 0xff) + "," +
         std::to_string(hex & 0xff);
}

std::filesystem::path screen_tour_dir() { return std::filesystem::path(KALDORA_BINARY_DIR) / "screen-tour"; }

ScreenTour::ScreenTour(const fake::Provider& provider, const std::function<void(Store&)>& arrange) {
  write_library(provider, arrange);
  program_ = std::make_unique<ProgramRunner>(std::map<std::string, std::string>{});
}

ScreenTour::ScreenTour(const Store& library, const std::map<std::string, std::string>& env) {
  EXPECT_TRUE(save_library(library).ok());
  program_ = std::make_unique<ProgramRunner>(env);
}

ScreenTour::~ScreenTour() = default;

bool ScreenTour::wait_for_window(std::chrono::seconds timeout) {
  auto window = program_->wait_for_window(timeout);
  if (!window) return false;
  window_ = *window;
  frames_ = std::make_unique<FrameWatch>(std::stoul(window_));
  bring_to_front();
  return true;
}

// Other tests may open windows on the same display: the tour's window is raised and focused before
// every input and screenshot, so that clicks, keys and shots all reach it.
void ScreenTour::bring_to_front() { xdotool({"windowactivate", "--sync", window_}); }

bool ScreenTour::wait_for_catalogue(std::chrono::seconds timeout) {
  return wait_until([] { return std::filesystem::exists(cache_path(1)); }, timeout, 200ms);
}

bool ScreenTour::wait_until_still(std::chrono::milliseconds quiet, std::chrono::seconds limit) {
  if (!frames_) return false;  // no window to watch
  const auto until = std::chrono::steady_clock::now() + limit;
  frames_->reset();
  while (std::chrono::steady_clock::now() < until) {
    if (!frames_->wait(1, quiet)) return true;
  }
  return false;
}

bool ScreenTour::running() { return program_->running(); }

std::optional<int> ScreenTour::stop(int signal, std::chrono::seconds timeout) {
  frames_.reset();  // its damage watch must go while the window still exists
  return program_->stop(signal, timeout);
}

void ScreenTour::xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  run_and_capture(args);
}

void ScreenTour::send(std::vector<std::string> args, std::chrono::milliseconds limit) {
  if (!frames_) frames_ = std::make_unique<FrameWatch>(0);  // no window: every wait lasts its limit
  frames_->reset();
  xdotool(std::move(args));
  frames_->wait(kFramesAfterInput, limit);
}

void ScreenTour::press_at(int x, int y, const std::string& button) {
  bring_to_front();
  send({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)}, kSettle);
  send({"mousedown", button}, kButtonHold);
  send({"mouseup", button}, kSettle);
}

void ScreenTour::click_at(int x, int y) { press_at(x, y, "1"); }

void ScreenTour::right_click_at(int x, int y) { press_at(x, y, "3"); }

void ScreenTour::drag(int x0, int y0, int x1, int y1) {
  bring_to_front();
  send({"mousemove", "--window", window_, std::to_string(x0), std::to_string(y0)}, kSettle);
  send({"mousedown", "1"}, kButtonHold);
  send({"mousemove", "--window", window_, std::to_string(x1), std::to_string(y1)}, kButtonHold);
  send({"mouseup", "1"}, kSettle);
}

void ScreenTour::resize(int width, int height) {
  bring_to_front();
  send({"windowsize", "--sync", window_, std::to_string(width), std::to_string(height)}, kSettle);
}

void ScreenTour::move_to(int x, int y) {
  bring_to_front();
  send({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)}, kSettle);
}

void ScreenTour::scroll_at(int x, int y, int clicks) {
  move_to(x, y);
  // X reports the wheel as buttons 4 (up) and 5 (down).
  const std::string button = clicks < 0 ? "4" : "5";
  for (int i = 0; i < std::abs(clicks); ++i) {
    send({"click", button}, kSettle);
  }
}

void ScreenTour::press_key(const std::string& keys) {
  bring_to_front();
  xdotool({"keydown", keys});
  std::this_thread::sleep_for(kKeyHold);
  send({"keyup", keys}, kSettle);
}

void ScreenTour::type_text(const std::string& text) {
  bring_to_front();
  xdotool({"type", "--delay", "120", text});
  // The frames drawn while typing went by with the keys: the wait counts those after the last one
  // (xdotool's "sleep 0" sends nothing).
  send({"sleep", "0"}, kSettle);
}

std::vector<std::string> ScreenTour::look(const std::string& name, const std::vector<PixelCheck>& checks,
                                          std::chrono::seconds timeout) {
  const auto shot = screen_tour_dir() / (name + ".png");
  std::vector<std::string> failures;
  wait_until(
      [&] {
        failures.clear();
        bring_to_front();
        if (!program_->screenshot(window_, shot)) {
          failures.push_back("no screenshot of the window");
          return false;
        }
        const auto size = program_->window_size(window_);
        for (const PixelCheck& check : checks) {
          // A point outside the window is a failure, not the colour of the shot's nearest edge.
          const bool inside = size && check.x >= 0 && check.y >= 0 && check.x < size->first && check.y < size->second;
          const auto seen = inside ? pixel_at(shot, check.x, check.y) : std::nullopt;
          if (!seen || (*seen == check.rgb) != check.equal) failures.push_back(failure_text(check, seen));
        }
        return failures.empty();
      },
      timeout, 200ms);
  std::printf("screen tour: %s\n", shot.c_str());
  return failures;
}
