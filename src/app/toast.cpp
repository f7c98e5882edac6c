#include "app/toast.hpp"

#include <algorithm>

double toast_lifetime(ToastKind kind) { return kind == ToastKind::Error ? 7.0 : 3.5; }

void push_toast(std::vector<Toast>& toasts, Toast toast) {
  toasts.push_back(std::move(toast));
  if (toasts.size() > kMaxToasts) toasts.erase(toasts.begin());
}

void expire_toasts(std::vector<Toast>& toasts, double now) {
  std::erase_if(toasts, [now](const Toast& t) { return !(now - t.created < toast_lifetime(t.kind)); });
}
