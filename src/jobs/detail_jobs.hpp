#pragma once
// The background jobs of the details window, the series screen and the TV guide: one provider request
// each, answered to the application as a worker message, followed by one repaint request.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/result.hpp"
#include "platform/waker.hpp"
#include "jobs/worker_msg.hpp"
#include "provider/xtream_client.hpp"

// Each record owns copies of its inputs; the thread drops it when it ends.
struct SeriesInfoJob {
  WorkerSender tx;
  XtreamClient client;
  WakerHandle waker;
  uint64_t playlist_id = 0;
  uint64_t series_id = 0;
};

struct MovieInfoJob {
  WorkerSender tx;
  XtreamClient client;
  WakerHandle waker;
  uint64_t playlist_id = 0;
  uint64_t stream_id = 0;
};

struct GuideJob {
  WorkerSender tx;
  XtreamClient client;
  WakerHandle waker;
  uint64_t playlist_id = 0;
  uint64_t stream_id = 0;
};

// Thread bodies. Nothing escapes them: an unexpected failure is answered as an error text.
void run_series_info_job(SeriesInfoJob job);
void run_movie_info_job(MovieInfoJob job);
void run_guide_job(GuideJob job);

// The error text answered for a failure nobody expected (out of memory, a library fault).
std::string unexpected_failure_text(const std::exception_ptr& failure);

// `call`'s result, or its unexpected failure as an error text.
template <class T>
Result<T> result_or_failure(const std::function<Result<T>()>& call) {
  try {
    return call();
  } catch (...) {
    return Result<T>::failure(unexpected_failure_text(std::current_exception()));
  }
}
