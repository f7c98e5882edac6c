/*
 * Runs the guide, series-info and movie-info jobs each on its own joined thread against a fake
 * provider. Each job must send one tagged reply on the worker channel and ask for one repaint,
 * which Repaints counts through the waker's poster. result_or_failure is checked on its own: it
 * turns exceptions into error texts.
 */
#include "jobs/detail_jobs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "support/fake_provider.hpp"

namespace {

struct Repaints {
  std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
  // Relies on count being declared first: the immediately invoked lambda copies count's pointer
  // into the poster, so the poster does not need this.
  WakerHandle waker = [this] {
    auto w = std::make_shared<Waker>([] { return 0.0; });
    w->set_poster([count = count] { ++*count; });
    return w;
  }();
};

template <class Job, class Body>
void run_on_thread(Body body, Job job) {
  // Joining before returning ensures the reply is already in the channel when the test calls
  // try_recv.
  std::thread(body, std::move(job)).join();
}

}  // namespace

TEST(DetailJobs, GuideFailureTravelsAsItsErrorText) {
  fake::Provider provider;
  provider.set_fault("get_short_epg", fake::Fault{.status = 503});
  auto [tx, rx] = WorkerChannel::open();
  Repaints repaints;
  run_on_thread(run_guide_job, GuideJob{tx, XtreamClient(provider.base_url(), "user", "pass"), repaints.waker, 4, 1001});
  auto message = rx.try_recv();
  ASSERT_TRUE(message);
  auto* guide = std::get_if<worker::GuideReady>(&*message);
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->playlist_id, 4u);
  EXPECT_EQ(guide->stream_id, 1001u);
  ASSERT_FALSE(guide->entries);
  // The failure arrives as a non-empty error text inside the one GuideReady reply, not as a
  // missing message.
  EXPECT_FALSE(guide->entries.error().empty());
  EXPECT_FALSE(rx.try_recv());
  EXPECT_EQ(repaints.count->load(), 1);
}

TEST(DetailJobs, SeriesAndMovieAnswersCarryTheirIds) {
  fake::Provider provider;
  provider.set_action_body("get_series_info", R"({"info":{"plot":"S"},"episodes":{"1":[{"id":"5"}]}})");
  provider.set_action_body("get_vod_info", R"({"info":{"plot":"M"}})");
  auto [tx, rx] = WorkerChannel::open();
  Repaints repaints;
  const XtreamClient client(provider.base_url(), "user", "pass");
  run_on_thread(run_series_info_job, SeriesInfoJob{tx, client, repaints.waker, 9, 300001});
  // Each job is joined before the next starts, so the series reply precedes the movie reply in the
  // channel.
  run_on_thread(run_movie_info_job, MovieInfoJob{tx, client, repaints.waker, 9, 200001});

  auto first = rx.try_recv();
  ASSERT_TRUE(first);
  auto* series = std::get_if<worker::SeriesInfoReady>(&*first);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->playlist_id, 9u);
  EXPECT_EQ(series->series_id, 300001u);
  ASSERT_TRUE(series->info);
  EXPECT_EQ(series->info.value().plot, "S");
  ASSERT_EQ(series->info.value().seasons.size(), 1u);

  auto second = rx.try_recv();
  ASSERT_TRUE(second);
  auto* movie = std::get_if<worker::MovieInfoReady>(&*second);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->stream_id, 200001u);
  ASSERT_TRUE(movie->info);
  EXPECT_EQ(movie->info.value().plot, "M");
  EXPECT_EQ(repaints.count->load(), 2);
}

TEST(DetailJobs, AnApplicationThatHasGoneIsNoError) {
  fake::Provider provider;
  provider.set_action_body("get_vod_info", R"({"info":{}})");
  WorkerSender tx;
  {
    auto [sender, receiver] = WorkerChannel::open();
    tx = sender;
  }  // the receiving end is gone
  Repaints repaints;
  run_on_thread(run_movie_info_job, MovieInfoJob{tx, XtreamClient(provider.base_url(), "u", "p"), repaints.waker, 1, 2});
  EXPECT_EQ(repaints.count->load(), 1);
}

TEST(DetailJobs, UnexpectedFailuresBecomeErrorTexts) {
  // bad_alloc maps to a fixed memory text, a std::exception to "Unexpected error: " plus what(),
  // anything else to a plain text, and a returned value passes through.
  auto out_of_memory = result_or_failure<MovieInfo>([]() -> Result<MovieInfo> { throw std::bad_alloc(); });
  ASSERT_FALSE(out_of_memory);
  EXPECT_EQ(out_of_memory.error(), "Not enough memory to read the provider's answer.");
  auto fault = result_or_failure<MovieInfo>([]() -> Result<MovieInfo> { throw std::runtime_error("boom"); });
  ASSERT_FALSE(fault);
  EXPECT_EQ(fault.error(), "Unexpected error: boom");
  auto odd = result_or_failure<MovieInfo>([]() -> Result<MovieInfo> { throw 7; });
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), "Unexpected error.");
  auto fine = result_or_failure<MovieInfo>([]() -> Result<MovieInfo> { return MovieInfo{.plot = "ok"}; });
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine.value().plot, "ok");
}
