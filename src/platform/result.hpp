#pragma once
// A value or a complete, user-facing error text. Failures the user sees travel as these, never as codes.
#include <string>
#include <utility>
#include <variant>

struct ErrorText {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(ErrorText error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  static Result failure(std::string text) { return Result(ErrorText{std::move(text)}); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  const std::string& error() const { return std::get<1>(state_).text; }

 private:
  std::variant<T, ErrorText> state_;
};

inline ErrorText error_text(std::string text) { return ErrorText{std::move(text)}; }
