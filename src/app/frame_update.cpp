// The frame: worker answers, pairing timer, player supervision, images, then the window's frame (keys,
// layout, dialogs, toasts), then the repaint schedule.
#include <algorithm>
#include <cmath>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "images/image_cache.hpp"

namespace {

// While no pairing panel is open, the pairing service is asked about this device once a minute.
constexpr double kBackgroundPairingPollSeconds = 60.0;
constexpr double kToastRepaintSeconds = 0.25;

void run_pairing_timer(App& app) {
  const double now = app.services.monotonic_now();
  // A clock that went backwards counts as no time passed.
  const double since = app.pairing.last_poll ? std::max(0.0, now - *app.pairing.last_poll) : kBackgroundPairingPollSeconds;
  if (!app.pairing.last_poll || std::floor(since) >= kBackgroundPairingPollSeconds) app.poll_pairing(false);
  app.ctx.waker->request_repaint_after(kBackgroundPairingPollSeconds);
}

}  // namespace

double repaint_delay(const App& app) {
  double delay = 20.0;
  if (app.playback.now_playing && !app.playback.values.paused) {
    delay = 0.25;
  } else if (app.catalogue.loading) {
    delay = 0.5;
  }
  if (!app.toasts.empty()) delay = std::min(delay, kToastRepaintSeconds);  // toasts expire on time
  return delay;
}

void App::update(GuiContext&) {
  drain_worker_messages();
  run_pairing_timer(*this);
  if (PlayerControl* player = built_in_player(*this)) supervise_player(*this, *player);
  if (images) images->pump();
  if (navigation.screen.is(Screen::Player) && !playback.now_playing) navigation.screen = Screen{Screen::Home};
  if (services.show_frame) services.show_frame(*this);
  ctx.waker->request_repaint_after(repaint_delay(*this));
}
