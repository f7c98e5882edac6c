#pragma once
// The state of one details or TV-guide fetch. No map entry means the id was never asked about.
#include <string>
#include <utility>
#include <variant>

struct FetchLoading {};
struct FetchFailed {
  std::string error;
};

template <class T>
class FetchState {
 public:
  static FetchState loading() { return FetchState(FetchLoading{}); }
  static FetchState ready(T value) { return FetchState(std::move(value)); }
  static FetchState failed(std::string error) { return FetchState(FetchFailed{std::move(error)}); }

  bool is_loading() const { return state_.index() == 0; }
  bool is_failed() const { return state_.index() == 2; }

  // The answer when ready, else null.
  const T* ready_value() const { return std::get_if<T>(&state_); }
  // The error text when failed, else null.
  const std::string* error() const {
    const auto* failed = std::get_if<FetchFailed>(&state_);
    return failed ? &failed->error : nullptr;
  }

 private:
  template <class V>
  explicit FetchState(V value) : state_(std::move(value)) {}

  std::variant<FetchLoading, T, FetchFailed> state_;
};
