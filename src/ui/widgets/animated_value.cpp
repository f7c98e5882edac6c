#include "ui/widgets/animated_value.hpp"

#include <algorithm>

float animated_value(ImGuiID id, float target, float duration, double now) {
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  // Four slots from the id on: the value it started from, the target, when the target was set, and
  // whether the id has been read before.
  const ImGuiID from_key = id, to_key = id + 1, since_key = id + 2, known_key = id + 3;
  if (!storage.GetBool(known_key)) {
    storage.SetBool(known_key, true);
    storage.SetFloat(from_key, target);
    storage.SetFloat(to_key, target);
    storage.SetFloat(since_key, static_cast<float>(now));
    return target;
  }
  const float from = storage.GetFloat(from_key);
  const float to = storage.GetFloat(to_key);
  const double since = storage.GetFloat(since_key);
  const double t = duration > 0 ? std::clamp((now - since) / duration, 0.0, 1.0) : 1.0;
  const float current = from + (to - from) * static_cast<float>(t);
  if (to == target) return current;
  storage.SetFloat(from_key, current);
  storage.SetFloat(to_key, target);
  storage.SetFloat(since_key, static_cast<float>(now));
  return current;
}
