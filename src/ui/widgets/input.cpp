/*
 * Wraps ImGui's keyboard and mouse state with a per-frame record for the current context: an
 * Escape taken by consume_escape is hidden from later key queries in that frame, and modals
 * register each frame so the one on top can be found. memory() resets the record when the frame
 * count or the context changes, so no call has to mark a frame's start. PainterSlot splits a draw
 * list so a fill can go under content drawn before it.
 */
#include "ui/widgets/input.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>

namespace {

// Longest press that still counts as a click.
constexpr float kMaxClickSeconds = 0.8f;

// What the queries remember about the current frame of one ImGui context.
struct FrameMemory {
  ImGuiContext* context = nullptr;
  int frame = -1;
  bool escape_consumed = false;
  std::vector<std::string> modals;           // registered this frame, in order
  std::vector<std::string> previous_modals;  // registered in the frame before
};

// GUI thread only: the ImGui context itself lives there.
FrameMemory& memory() {
  thread_local FrameMemory m;
  ImGuiContext* context = ImGui::GetCurrentContext();
  int frame = ImGui::GetFrameCount();
  // A new context drops everything, including the old context's modals.
  if (m.context != context) m = FrameMemory{context, frame};
  if (m.frame != frame) {
    // This frame's list becomes the previous one and the new frame's starts empty.
    m.previous_modals = std::move(m.modals);
    m.modals.clear();
    m.escape_consumed = false;
    m.frame = frame;
  }
  return m;
}

bool raw_pressed(Key key, bool repeat = true) { return ImGui::IsKeyPressed(static_cast<int>(key), repeat); }

// A press that counts: an Escape taken by consume_escape no longer does.
bool counted_press(Key key, bool repeat) {
  if (key == Key::Escape && memory().escape_consumed) return false;
  return raw_pressed(key, repeat);
}

}  // namespace

bool key_pressed(Key key) { return counted_press(key, true); }

bool key_struck(Key key) { return counted_press(key, false); }

bool any_key_pressed() {
  const ImGuiIO& io = ImGui::GetIO();
  // Checks every index of ImGui's KeysDown with repeat on, so a held key counts on each repeat.
  for (int i = 0; i < IM_ARRAYSIZE(io.KeysDown); ++i) {
    if (i == static_cast<int>(Key::Escape) && memory().escape_consumed) continue;
    if (ImGui::IsKeyPressed(i, true)) return true;
  }
  return false;
}

ShortcutKeys read_shortcut_keys() {
  const bool ctrl = ImGui::GetIO().KeyCtrl;
  ShortcutKeys keys;
  // All these go through key_pressed, so an Escape already consumed reads false here.
  keys.focus_search = ctrl && key_pressed(Key::F);
  keys.refresh = key_pressed(Key::F5) || (ctrl && key_pressed(Key::R));
  keys.escape = key_pressed(Key::Escape);
  keys.up = key_pressed(Key::Up);
  keys.down = key_pressed(Key::Down);
  keys.enter = key_pressed(Key::Enter) || key_pressed(Key::KeypadEnter);
  return keys;
}

bool consume_escape() {
  FrameMemory& m = memory();
  // Ctrl+Escape is never taken, and at most one caller per frame gets true.
  if (m.escape_consumed || ImGui::GetIO().KeyCtrl || !raw_pressed(Key::Escape)) return false;
  m.escape_consumed = true;
  return true;
}

bool clicked(ImGuiMouseButton button) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiIO& io = g.IO;
  // A click is counted on release; out-of-range buttons never count.
  if (button < 0 || button >= IM_ARRAYSIZE(io.MouseDown) || !io.MouseReleased[button]) return false;
  const float threshold = io.MouseDragThreshold;
  // A drag past the threshold or a press held 0.8 s or longer is not a click.
  return io.MouseDragMaxDistanceSqr[button] < threshold * threshold &&
         io.MouseDownDurationPrev[button] < kMaxClickSeconds;
}

bool double_clicked(ImGuiMouseButton button) {
  // The release that completes a double click.
  return clicked(button) && ImGui::GetIO().MouseClickedLastCount[button] == 2;
}

bool text_field_focused() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  // Editing is under way only while the active ID is the text input's own, non-zero.
  return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

void drop_keyboard_focus() {
  if (text_field_focused()) ImGui::ClearActiveID();
}

ModalLayerState modal_layer_state(const std::string& id) {
  FrameMemory& m = memory();
  // Repeated calls for one id in a frame register it once, in order of first call.
  if (std::find(m.modals.begin(), m.modals.end(), id) == m.modals.end()) m.modals.push_back(id);
  // The topmost modal is the last one shown in the frame before; one that just opened is on top.
  const auto& before = m.previous_modals;
  // Previous frame [a, b]: b is top, a is not, and a new c, absent before, is top too.
  bool top = before.empty() || before.back() == id || std::find(before.begin(), before.end(), id) == before.end();
  // popup_open covers any open ImGui popup, which then has the first claim on Escape.
  return ModalLayerState{top, ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)};
}

bool modal_should_close(const std::string& id, bool backdrop_clicked) {
  ModalLayerState state = modal_layer_state(id);
  // A backdrop click closes the modal even when it is not on top.
  if (backdrop_clicked) return true;
  // Escape closes only the top modal with no popup open, and consume_escape then hides it from the
  // rest of the frame.
  return state.top && !state.popup_open && consume_escape();
}

PainterSlot::PainterSlot(ImDrawList* list) : list_(list) {
  // Drawing while the slot is open goes to channel 1; channel 0, emitted first on merge, stays
  // free for the fill beneath it.
  splitter_.Split(list_, 2);
  splitter_.SetCurrentChannel(list_, 1);
}

PainterSlot::~PainterSlot() {
  // Merges when fill never ran, so the content still reaches the list.
  merge();
  splitter_.ClearFreeMemory();
}

void PainterSlot::fill(ImVec2 clip_min, ImVec2 clip_max, const std::function<void(ImDrawList&)>& paint) {
  // One fill at most: after the merge the channels are gone.
  if (merged_) return;
  splitter_.SetCurrentChannel(list_, 0);
  painter_add_shape_clipped(*list_, clip_min, clip_max, paint);
  merge();
}

void PainterSlot::merge() {
  if (merged_) return;
  splitter_.Merge(list_);
  merged_ = true;
}

void painter_add_shape_clipped(ImDrawList& list, ImVec2 clip_min, ImVec2 clip_max,
                               const std::function<void(ImDrawList&)>& paint) {
  // Intersected with the current clip rect, so the shape can never paint outside it.
  list.PushClipRect(clip_min, clip_max, true);
  paint(list);
  list.PopClipRect();
}
