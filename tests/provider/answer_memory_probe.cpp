// Loads a provider catalogue whose stream lists never end and prints what the load added to the resident
// memory at its peak, and how the load ended. It runs as a program of its own, so that the figure is
// this load's alone (and, under AddressSanitizer, free of its quarantine of freed blocks).
//
//   answer_memory_probe LISTS BUDGET
//
// LISTS: 1 (the live list never ends) or 3 (live, movies and series never end, fetched side by side);
// BUDGET: what the load's answers may hold at once, in bytes. Prints "peak_growth BYTES", "budget_left
// BYTES" (after the load) and "error TEXT" (the text empty when the load succeeded).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"
#include "support/resident_memory.hpp"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: answer_memory_probe LISTS BUDGET\n");
    return 2;
  }
  const int lists = std::atoi(argv[1]);
  const uint64_t budget = std::strtoull(argv[2], nullptr, 10);
  std::signal(SIGPIPE, SIG_IGN);  // as the program does: a closed connection is an error, not an end

  fake::Provider provider;
  {
    // A first load makes what every load shares (libcurl, the server's workers) before the measuring.
    XtreamClient warm(provider.base_url(), "user", "pass");
    RecordingProgress progress;
    if (!warm.sync(progress)) return 1;
  }
  provider.set_fault("get_live_streams", fake::Fault{.endless = true});
  if (lists == 3) {
    provider.set_fault("get_vod_streams", fake::Fault{.endless = true});
    provider.set_fault("get_series", fake::Fault{.endless = true});
  }

  XtreamClient client(provider.base_url(), "user", "pass");
  client.answer_budget = std::make_shared<MemoryBudget>(budget);
  RecordingProgress progress;
  const uint64_t before = restart_resident_peak();
  Result<SyncResult> result = client.sync(progress);
  const uint64_t peak = peak_resident_bytes();
  std::printf("peak_growth %llu\n", static_cast<unsigned long long>(peak > before ? peak - before : 0));
  std::printf("budget_left %llu\n", static_cast<unsigned long long>(client.answer_budget->left()));
  std::printf("error %s\n", result ? "" : result.error().c_str());
  // Done: the server's workers would take seconds more to wind down, for nothing the figures need.
  std::fflush(stdout);
  std::_Exit(0);
}
