/*
 * Builds, caps and expires the toast list. A new toast goes to the end, the oldest one drops once
 * the list passes the limit, and expiry removes toasts whose lifetime has run out.
 */
#include "app/toast.hpp"

#include <algorithm>

#include "text/shown_text.hpp"

double toast_lifetime(ToastKind kind) { return kind == ToastKind::Error ? 7.0 : 3.5; }

Toast naming_toast(std::string_view before, std::string_view name, std::string_view after, ToastKind kind) {
  const std::string shown = shown_name(name);
  Toast toast;
  // The name sits between UTF-8 curly quotes of three bytes each, so it starts at before.size() +
  // 3, e.g. 11 for "Removed ".
  toast.text = std::string(before) + "\xE2\x80\x9C" + shown + "\xE2\x80\x9D" + std::string(after);
  toast.kind = kind;
  toast.name_at = before.size() + 3;  // after the opening quote
  toast.name_size = shown.size();
  return toast;
}

void push_toast(std::vector<Toast>& toasts, Toast toast) {
  toasts.push_back(std::move(toast));
  // One erase per push is enough, because each push adds one toast to a list that is at most full.
  if (toasts.size() > kMaxToasts) toasts.erase(toasts.begin());
}

void expire_toasts(std::vector<Toast>& toasts, double now) {
  // A toast stays only while its age is strictly below its lifetime, so an info toast goes at
  // exactly 3.5 s.
  std::erase_if(toasts, [now](const Toast& t) { return !(now - t.created < toast_lifetime(t.kind)); });
}
