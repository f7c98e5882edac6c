#pragma once
// The shared progress of one playlist load: up to four labelled steps with byte counts, read every frame
// by the loading view and written by the loader and its download threads. Expected sizes come from the
// playlist's last good load (its load-size file), since servers often announce no size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/waker.hpp"
#include "provider/progress_sink.hpp"

struct ProgressStep {
  std::string message;  // the step's current line
  std::string label;    // fixed at the reset
  uint64_t downloaded = 0;
  uint64_t total = 0;  // expected bytes; 0 = unknown
  StepState state = StepState::Waiting;
};

// Setters ignore an index beyond the steps (the ones that repaint still do). Every change the user
// should see requests a repaint, made after the lock is released.
class Progress final : public ProgressSink {
 public:
  explicit Progress(WakerHandle waker = nullptr);

  void reset(const std::vector<std::string>& labels);
  void update_step(size_t index, StepState state, std::string message) override;
  void update_step_str(size_t index, StepState state, std::string_view message) override;
  void set_total(size_t index, uint64_t bytes) override;  // 0 keeps the total; no repaint
  void add_bytes(size_t index, uint64_t bytes) override;
  // Takes the playlist's load-size file as the steps' totals when it holds one number per step.
  void load_sizes(uint64_t playlist_id);

  std::vector<ProgressStep> snapshot() const;
  float fraction() const;  // 0 to 1 over all steps

 private:
  void request_repaint() const;

  mutable std::mutex mutex_;
  std::vector<ProgressStep> steps_;
  WakerHandle waker_;
};

using ProgressHandle = std::shared_ptr<Progress>;

// The load-size file of a playlist: "sizes_{id}.txt" directly in the data folder.
std::filesystem::path sizes_file_path(uint64_t playlist_id);
// The unsigned decimal numbers (an optional leading "+") among the white-space separated pieces.
std::vector<uint64_t> parse_sizes(std::string_view text);
// Each step's downloaded byte count as decimal text.
std::vector<std::string> numbers_to_strings(const std::vector<ProgressStep>& steps);
