#pragma once
// The stalled-video watchdog's judgement: a live picture that stopped changing while the stream's
// clock runs on is reloaded.
#include <cstdint>

struct WatchdogSample {
  uint64_t frames = 0;     // video frames rendered so far
  double time = 0;         // GUI clock
  double position = 0;     // playback position
};

enum class WatchdogVerdict {
  Refresh,              // take the sample as the new baseline
  RefreshWithNewPictures,  // as Refresh, and new pictures were painted
  Keep,                 // keep the baseline and look again next frame
  Reload,               // the picture froze while the clock ran on
};

// Judges an armed watchdog. `shown_recently`: the picture was painted less than a second ago.
WatchdogVerdict judge_stalled_video(const WatchdogSample& baseline, const WatchdogSample& now,
                                    bool shown_recently);
