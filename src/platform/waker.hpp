#pragma once
// Repaint requests from any thread. The frame loop installs a poster that wakes its event wait; after
// shutdown every request is a no-op. Jobs hold a shared handle, never the GUI context itself.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Waker {
 public:
  // Seconds on the GUI clock. Every request reads it, so it is called from every thread that asks for a
  // repaint (jobs, image threads, libmpv's own threads) as well as the GUI thread: it must be safe to call
  // from any thread.
  using Clock = std::function<double()>;

  explicit Waker(Clock clock);

  void request_repaint();                        // as soon as possible
  void request_repaint_after(double seconds);    // the earliest requested time wins

  // Loop side.
  void set_poster(std::function<void()> post);  // wakes the loop's event wait
  std::optional<double> take_deadline();        // earliest requested time, cleared on read
  bool deadline_pending() const;                // a requested time not yet taken by the loop (a probe for tests)
  // Ends posting: returns once no request is inside the poster or the clock any more, so that the
  // toolkit they call can be shut down right after.
  void shut_down();
  double now() const { return clock_(); }

 private:
  void note_deadline(double delay);

  Clock clock_;
  mutable std::mutex mutex_;
  std::condition_variable posts_done_;
  std::function<void()> post_;
  std::optional<double> deadline_;
  size_t posting_ = 0;  // requests calling the poster outside the lock
  bool alive_ = true;
};

using WakerHandle = std::shared_ptr<Waker>;
