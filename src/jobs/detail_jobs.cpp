#include "jobs/detail_jobs.hpp"

#include <new>
#include <utility>

namespace {

// Sends the answer and asks for one repaint. A closed channel (the application has gone) is no error.
void answer(const WorkerSender& tx, const WakerHandle& waker, WorkerMsg message) noexcept {
  try {
    tx.send(std::move(message));
  } catch (...) {
    // Out of memory while queueing: the answer is lost; the application's fetch stays marked loading.
  }
  try {
    if (waker) waker->request_repaint();
  } catch (...) {
  }
}

}  // namespace

std::string unexpected_failure_text(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Not enough memory to read the provider's answer.";
  } catch (const std::exception& e) {
    return std::string("Unexpected error: ") + e.what();
  } catch (...) {
    return "Unexpected error.";
  }
}

void run_series_info_job(SeriesInfoJob job) {
  try {
    auto info = result_or_failure<SeriesInfo>([&] { return job.client.series_info(job.series_id); });
    answer(job.tx, job.waker, worker::SeriesInfoReady{job.playlist_id, job.series_id, std::move(info)});
  } catch (...) {
    // Not even the error text could be made; nothing may leave the thread.
  }
}

void run_movie_info_job(MovieInfoJob job) {
  try {
    auto info = result_or_failure<MovieInfo>([&] { return job.client.movie_info(job.stream_id); });
    answer(job.tx, job.waker, worker::MovieInfoReady{job.playlist_id, job.stream_id, std::move(info)});
  } catch (...) {
  }
}

void run_guide_job(GuideJob job) {
  try {
    auto entries = result_or_failure<std::vector<GuideEntry>>([&] { return job.client.short_epg(job.stream_id); });
    answer(job.tx, job.waker, worker::GuideReady{job.playlist_id, job.stream_id, std::move(entries)});
  } catch (...) {
  }
}
