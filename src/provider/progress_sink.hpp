#pragma once
// What a catalogue download reports into: the step setters of the load's progress. The load progress
// record implements it; tests record the calls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class StepState : uint8_t { Waiting = 0, Running = 1, Done = 2, Failed = 3 };

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Sets a step's state and message; an index beyond the steps changes nothing.
  virtual void update_step(size_t step, StepState state, std::string message) = 0;
  virtual void update_step_str(size_t step, StepState state, std::string_view message) = 0;
  // Sets a step's expected byte count; 0 changes nothing.
  virtual void set_total(size_t step, uint64_t bytes) = 0;
  // Adds received bytes to a step.
  virtual void add_bytes(size_t step, uint64_t bytes) = 0;
};
