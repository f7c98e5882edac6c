#pragma once
// Short notices over the window's bottom-right corner that go away by themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ToastKind : uint8_t { Info, Success, Error };

struct Toast {
  std::string text;
  double created = 0;  // GUI input time of the push, in seconds
  ToastKind kind = ToastKind::Info;
  // Where `text` quotes a name (bytes from its start, and its length; a length of 0 when it quotes
  // none): a toast too long for its rows shortens the name, so that what happened still shows.
  size_t name_at = 0;
  size_t name_size = 0;

  std::string_view name() const { return std::string_view(text).substr(std::min(name_at, text.size()), name_size); }
};

// A toast's text "{before}“{name}”{after}", the name as screens show it, with the name's place marked.
Toast naming_toast(std::string_view before, std::string_view name, std::string_view after, ToastKind kind);

inline constexpr size_t kMaxToasts = 4;

// Seconds a toast of `kind` stays: 3.5 for info and success, 7.0 for errors.
double toast_lifetime(ToastKind kind);

// Appends the toast; a fifth one pushes the oldest out.
void push_toast(std::vector<Toast>& toasts, Toast toast);

// Keeps, in order, the toasts younger than their lifetime at `now`.
void expire_toasts(std::vector<Toast>& toasts, double now);
