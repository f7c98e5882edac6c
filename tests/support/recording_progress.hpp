/*
 * Worker threads may report while a test reads copies through step(), since every call takes the
 * one mutex. The steps vector is sized once at construction, and a call naming a step past its end
 * is dropped.
 */
#pragma once
// A progress sink that keeps each step's state, message and byte counts for tests to look at.
#include <mutex>
#include <string>
#include <vector>

#include "provider/progress_sink.hpp"

struct RecordedStep {
  StepState state = StepState::Waiting;
  std::string message;
  uint64_t total = 0;
  uint64_t downloaded = 0;
};

class RecordingProgress : public ProgressSink {
 public:
  // Four steps unless the test asks for another count.
  explicit RecordingProgress(size_t steps = 4) : steps_(steps) {}

  void update_step(size_t step, StepState state, std::string message) override {
    std::lock_guard lock(mutex_);
    if (step >= steps_.size()) return;
    steps_[step].state = state;
    steps_[step].message = std::move(message);
  }
  void update_step_str(size_t step, StepState state, std::string_view message) override {
    update_step(step, state, std::string(message));
  }
  void set_total(size_t step, uint64_t bytes) override {
    std::lock_guard lock(mutex_);
    // A zero total is ignored, so the step keeps the last size it was given.
    if (step < steps_.size() && bytes != 0) steps_[step].total = bytes;
  }
  void add_bytes(size_t step, uint64_t bytes) override {
    std::lock_guard lock(mutex_);
    if (step < steps_.size()) steps_[step].downloaded += bytes;
  }

  RecordedStep step(size_t index) const {
    std::lock_guard lock(mutex_);
    return steps_.at(index);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedStep> steps_;
};
