/*
 * Holds the steps of one playlist load behind a mutex: the loader and its download threads write
 * them through the sink setters, and the loading view reads them through snapshot and fraction.
 * Each change the view should show requests a repaint once the lock is released. load_sizes can
 * seed the steps' expected totals from the playlist's load-size file, but only after reset has
 * made the steps, and only when the file holds exactly one number per step. parse_sizes and
 * numbers_to_strings are the two halves of that file's text format.
 */
#include "provider/progress.hpp"

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "platform/files.hpp"
#include "store/data_folder.hpp"
#include "text/white_space.hpp"

namespace {

constexpr float kRunningKnownCap = 0.98f;   // a running step never shows as complete
constexpr float kRunningUnknownCap = 0.9f;
constexpr float kUnknownHalfMiB = 8.0f;     // unknown size: 8 MiB show as half the cap
constexpr float kAccountShare = 0.05f;      // the first step (account check) of a multi-step load

// Done and Failed both count as complete and Waiting as nothing. A Running step with a known total
// gives its byte ratio, capped at 0.98. Without a total it follows mib / (mib + 8) scaled to 0.9,
// so it rises quickly at first and never reaches the cap. For example, 8 MiB gives 0.5 × 0.9 =
// 0.45, and 24 MiB gives 0.75 × 0.9 = 0.675.
float step_fraction(const ProgressStep& step) {
  switch (step.state) {
    case StepState::Done:
    case StepState::Failed: return 1.0f;
    case StepState::Waiting: return 0.0f;
    case StepState::Running: break;
  }
  // A total smaller than the bytes received gives a ratio above 1, which the cap brings back to
  // 0.98.
  if (step.total != 0)
    return std::min(static_cast<float>(step.downloaded) / static_cast<float>(step.total), kRunningKnownCap);
  const float mib = static_cast<float>(step.downloaded) * (1.0f / 1048576.0f);
  return std::min(mib / (mib + kUnknownHalfMiB) * kRunningUnknownCap, kRunningUnknownCap);
}

// Accepts one optional leading '+' and then at least one decimal digit. An empty piece, a lone
// "+", any other character or a value beyond 64 bits gives nothing.
std::optional<uint64_t> parse_unsigned(std::string_view piece) {
  if (piece.starts_with('+')) piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Checks value * 10 + digit <= UINT64_MAX without overflowing. "18446744073709551615" still
    // passes, and "18446744073709551616" stops here on its last digit.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The file holds one number per step (at most four of twenty digits): a bigger one is not the
// program's, and is taken as no file rather than read whole.
constexpr size_t kLongestSizesFile = 4096;

}  // namespace

Progress::Progress(WakerHandle waker) : waker_(std::move(waker)) {}

void Progress::request_repaint() const {
  if (waker_) waker_->request_repaint();
}

// Every new step starts Waiting, with no message and zero counts. This drops any totals set
// earlier, so load_sizes has to follow the reset, not come before it.
void Progress::reset(const std::vector<std::string>& labels) {
  {
    std::lock_guard lock(mutex_);
    steps_.clear();
    for (const std::string& label : labels) steps_.push_back(ProgressStep{.label = label});
  }
  request_repaint();
}

void Progress::update_step(size_t index, StepState state, std::string message) {
  {
    std::lock_guard lock(mutex_);
    if (index < steps_.size()) {
      steps_[index].state = state;
      steps_[index].message = std::move(message);
    }
  }
  request_repaint();
}

void Progress::update_step_str(size_t index, StepState state, std::string_view message) {
  update_step(index, state, std::string(message));
}

// Zero returns before the lock is taken. A total only changes what fraction computes, so no
// repaint is requested here.
void Progress::set_total(size_t index, uint64_t bytes) {
  if (bytes == 0) return;
  std::lock_guard lock(mutex_);
  if (index < steps_.size()) steps_[index].total = bytes;
}

void Progress::add_bytes(size_t index, uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    if (index < steps_.size()) steps_[index].downloaded += bytes;
  }
  request_repaint();
}

// The file is refused when it is unreadable, longer than kLongestSizesFile or not UTF-8. A number
// count that differs from the step count also leaves the totals as they were. A zero in the file
// sets that step's total back to unknown. No repaint is requested.
void Progress::load_sizes(uint64_t playlist_id) {
  // Outside the lock; only a regular file is opened, so that a pipe in its place never holds the load.
  const Result<std::string> text = read_small_file(sizes_file_path(playlist_id), kLongestSizesFile);
  if (!text || !simdjson::validate_utf8(text.value().data(), text.value().size())) return;
  const std::vector<uint64_t> sizes = parse_sizes(text.value());
  std::lock_guard lock(mutex_);
  if (sizes.size() != steps_.size()) return;
  for (size_t i = 0; i < sizes.size(); ++i) steps_[i].total = sizes[i];
}

std::vector<ProgressStep> Progress::snapshot() const {
  std::lock_guard lock(mutex_);
  return steps_;
}

// Step 0 is given 5%, and the other steps share the remaining 95%. Those steps are weighted by
// their totals when every one of them has a total, and equally otherwise; step 0's own total plays
// no part. Example: step 0 Done, step 1 Done with 100 bytes, step 2 Running at 150 of 300. The
// weighted part is (100 + 0.5 × 300) / 400 = 0.625, and the result is 0.05 + 0.625 × 0.95 ≈ 0.644.
float Progress::fraction() const {
  std::lock_guard lock(mutex_);
  if (steps_.empty()) return 0.0f;
  if (steps_.size() == 1) return step_fraction(steps_[0]);
  const auto rest = std::span(steps_).subspan(1);
  const bool all_known = std::all_of(rest.begin(), rest.end(), [](const ProgressStep& s) { return s.total != 0; });
  float weighted = 0.0f, weights = 0.0f;
  for (const ProgressStep& step : rest) {
    const float weight = all_known ? static_cast<float>(step.total) : 1.0f;
    weighted += step_fraction(step) * weight;
    weights += weight;
  }
  return step_fraction(steps_[0]) * kAccountShare + weighted / std::max(weights, 1.0f) * (1.0f - kAccountShare);
}

std::filesystem::path sizes_file_path(uint64_t playlist_id) {
  return join_path_owned(data_dir(), "sizes_" + std::to_string(playlist_id) + ".txt");
}

// Splits at each run of white space as white_space_length_at measures it, which may be longer than
// one byte. A piece that is not an unsigned number is dropped without a trace, so "12 x +7" gives
// {12, 7}.
std::vector<uint64_t> parse_sizes(std::string_view text) {
  std::vector<uint64_t> numbers;
  size_t start = 0, i = 0;
  auto take_piece = [&](size_t end) {
    if (end > start)
      if (auto number = parse_unsigned(text.substr(start, end - start))) numbers.push_back(*number);
  };
  while (i < text.size()) {
    // Any position that does not start white space moves on by a single byte and becomes part of
    // the current piece.
    const size_t space = white_space_length_at(text.substr(i));
    if (space == 0) {
      ++i;
      continue;
    }
    take_piece(i);
    i += space;
    start = i;
  }
  take_piece(text.size());
  return numbers;
}

// Writes the steps' downloaded counts, not their totals, in step order. parse_sizes reads this
// text back into numbers.
std::vector<std::string> numbers_to_strings(const std::vector<ProgressStep>& steps) {
  std::vector<std::string> texts;
  texts.reserve(steps.size());
  for (const ProgressStep& step : steps) texts.push_back(std::to_string(step.downloaded));
  return texts;
}
