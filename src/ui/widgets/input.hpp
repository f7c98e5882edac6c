#pragma once
// Small questions about the current frame's input (keys, clicks) and painter helpers.
// GUI thread only. Keys are indices into io.KeysDown as the GLFW backend fills it (GLFW key codes).
#include <imgui.h>

#include <functional>
#include <string>

enum class Key : int {
  Space = 32,
  A = 'A', C = 'C', F = 'F', I = 'I', K = 'K', L = 'L', M = 'M', R = 'R', S = 'S',
  LeftBracket = 91,
  RightBracket = 93,
  Escape = 256,
  Enter = 257,
  Right = 262,
  Left = 263,
  Down = 264,
  Up = 265,
  PageUp = 266,
  PageDown = 267,
  F5 = 294,
  F11 = 300,
  KeypadEnter = 335,
};

// The shortcuts used outside the player, read in one pass.
struct ShortcutKeys {
  bool focus_search = false;  // Ctrl+F
  bool refresh = false;       // F5, or Ctrl+R
  bool escape = false;
  bool up = false;
  bool down = false;
  bool enter = false;
};

// A press of `key` this frame, auto-repeated presses included; releases never count. Escape presses
// taken by consume_escape no longer count.
bool key_pressed(Key key);
// The first press of `key` only, auto-repeats excluded: for keys that switch something, which a key
// held a little long must not switch back.
bool key_struck(Key key);
// Any key pressed this frame (for activity tracking).
bool any_key_pressed();
ShortcutKeys read_shortcut_keys();
// Takes this frame's Escape press made without Ctrl, so that no later reader sees it; true when there
// was one.
bool consume_escape();

// A release of `button` this frame that completed a click (not a drag), of any count.
bool clicked(ImGuiMouseButton button);
// The same, for the second click of a series only.
bool double_clicked(ImGuiMouseButton button);

// Whether a text field edits keyboard input now.
bool text_field_focused();
// Ends text editing, so that no field takes keys any more.
void drop_keyboard_focus();

// Modal windows: registers `id` as a modal shown this frame; answers whether it is the topmost one and
// whether any popup is open.
struct ModalLayerState {
  bool top = false;
  bool popup_open = false;
};
ModalLayerState modal_layer_state(const std::string& id);

// The close test of a modal: its backdrop was clicked this frame, or it is the top modal with no popup
// open and an Escape (without Ctrl) was pressed, which is then consumed.
bool modal_should_close(const std::string& id, bool backdrop_clicked);

// A place in a draw list reserved now and painted later, so that a background laid out before its
// contents is drawn behind them. Nestable (each slot has its own splitter).
class PainterSlot {
 public:
  explicit PainterSlot(ImDrawList* list);
  ~PainterSlot();
  PainterSlot(const PainterSlot&) = delete;
  PainterSlot& operator=(const PainterSlot&) = delete;

  // Paints into the reserved place, clipped to `clip_min`..`clip_max`, and joins the two layers.
  void fill(ImVec2 clip_min, ImVec2 clip_max, const std::function<void(ImDrawList&)>& paint);

 private:
  void merge();

  ImDrawList* list_;
  ImDrawListSplitter splitter_;
  bool merged_ = false;
};

// Paints `paint` into `list` clipped to the rectangle (intersected with the current clip).
void painter_add_shape_clipped(ImDrawList& list, ImVec2 clip_min, ImVec2 clip_max,
                               const std::function<void(ImDrawList&)>& paint);
