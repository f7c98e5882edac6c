#pragma once
// Short notices over the window's bottom-right corner that go away by themselves.
#include <cstdint>
#include <string>
#include <vector>

enum class ToastKind : uint8_t { Info, Success, Error };

struct Toast {
  std::string text;
  double created = 0;  // GUI input time of the push, in seconds
  ToastKind kind = ToastKind::Info;
};

inline constexpr size_t kMaxToasts = 4;

// Seconds a toast of `kind` stays: 3.5 for info and success, 7.0 for errors.
double toast_lifetime(ToastKind kind);

// Appends the toast; a fifth one pushes the oldest out.
void push_toast(std::vector<Toast>& toasts, Toast toast);

// Keeps, in order, the toasts younger than their lifetime at `now`.
void expire_toasts(std::vector<Toast>& toasts, double now);
