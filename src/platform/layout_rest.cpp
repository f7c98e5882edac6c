/*
 * Hashes, after each frame, the place, size, content extent and scroll state of every active ImGui
 * window, and compares that with the previous frame's hash to say whether another frame is due,
 * capping a run of moving frames at kMaxFrames.
 */
#include "platform/layout_rest.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

uint64_t mix(uint64_t seed, const void* data, size_t size) {
  // 64-bit FNV-1a: cheap, and a changed field changes the result.
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) seed = (seed ^ bytes[i]) * 1099511628211ull;
  return seed;
}

template <typename T>
uint64_t mix(uint64_t seed, const T& value) {
  return mix(seed, &value, sizeof value);
}

// What decides where things are drawn, for every window laid out in this frame.
uint64_t layout_hash() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  // The FNV-1a offset basis; each field's raw bytes are then folded in window order, so a changed
  // field or order changes the hash.
  uint64_t hash = 14695981039346656037ull;
  for (const ImGuiWindow* window : g.Windows) {
    if (!window->Active) continue;
    const ImVec2 laid_out(window->DC.CursorMaxPos.x - window->DC.CursorStartPos.x,
                          window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y);
    hash = mix(hash, window->ID);
    hash = mix(hash, window->Pos);
    hash = mix(hash, window->Size);
    hash = mix(hash, window->ContentSize);
    hash = mix(hash, laid_out);
    hash = mix(hash, window->Scroll);
    hash = mix(hash, window->ScrollMax);
    hash = mix(hash, window->ScrollbarX);
    hash = mix(hash, window->ScrollbarY);
  }
  return hash;
}

}  // namespace

bool LayoutRest::after_frame() {
  const uint64_t now = layout_hash();
  const bool moved = now != last_;
  last_ = now;
  // A resting frame resets the count, so later movement again gets up to six frames: frames 1 to 6
  // of a moving run return true, the seventh false.
  if (!moved) {
    moving_ = 0;
    return false;
  }
  return ++moving_ <= kMaxFrames;
}
