#include "app/player/stalled_video.hpp"

namespace {

constexpr double kStalledPositionSeconds = 3.0;
constexpr double kStalledClockSeconds = 4.0;

}  // namespace

WatchdogVerdict judge_stalled_video(const WatchdogSample& baseline, const WatchdogSample& now,
                                    bool shown_recently) {
  if (now.frames != baseline.frames) {
    return shown_recently ? WatchdogVerdict::RefreshWithNewPictures : WatchdogVerdict::Refresh;
  }
  // Without a painted picture nobody sees a freeze; a position that went back is a new stream.
  if (!shown_recently || now.position < baseline.position) return WatchdogVerdict::Refresh;
  if (now.position - baseline.position < kStalledPositionSeconds || now.time - baseline.time < kStalledClockSeconds) {
    return WatchdogVerdict::Keep;
  }
  return WatchdogVerdict::Reload;
}
