/*
 * Tests the input helpers by changing ImGuiIO key, modifier and mouse state between HeadlessImGui
 * frames; each change takes effect in the next gui.frame call. The tests cover presses and repeats
 * from read_shortcut_keys, and consume_escape hiding Escape from later readers in the same frame.
 * They cover modal_should_close following the order in which modal_layer_state registered layers,
 * click and double-click timing, a drag not counting as a click, drop_keyboard_focus ending text
 * editing, and PainterSlot placing shapes behind later ones.
 */
#include "ui/widgets/input.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_imgui.hpp"

namespace {

// Casts a Key to the int used to index io.KeysDown.
int index(Key key) { return static_cast<int>(key); }

}  // namespace

TEST(InputKeys, ShortcutsCountPressesAndRepeatsNotReleases) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  ShortcutKeys keys{};
  auto read = [&] { keys = read_shortcut_keys(); };
  // A first frame with no keys held gives the key state a baseline before F5 goes down.
  gui.frame(read);

  io.KeysDown[index(Key::F5)] = true;
  gui.frame(read);
  EXPECT_TRUE(keys.refresh);
  // On the second held frame, still within the repeat delay, no press is reported.
  gui.frame(read);  // held, not yet repeating
  EXPECT_FALSE(keys.refresh);
  int repeats = 0;
  // Thirty more held frames must get past the repeat delay and report more than one repeat.
  for (int i = 0; i < 30; ++i) {
    gui.frame(read);
    repeats += keys.refresh ? 1 : 0;
  }
  EXPECT_GT(repeats, 1);  // auto-repeat after the delay
  io.KeysDown[index(Key::F5)] = false;
  gui.frame(read);  // the release
  EXPECT_FALSE(keys.refresh);

  // R and F need Ctrl; other modifiers do not matter.
  io.KeysDown[index(Key::R)] = true;
  io.KeysDown[index(Key::F)] = true;
  // R and F without Ctrl trigger neither shortcut.
  gui.frame(read);
  EXPECT_FALSE(keys.refresh);
  EXPECT_FALSE(keys.focus_search);
  io.KeysDown[index(Key::R)] = false;
  io.KeysDown[index(Key::F)] = false;
  // A frame with both keys up makes the next press count as new.
  gui.frame(read);
  io.KeyCtrl = true;
  // Shift held along with Ctrl must not block the shortcuts.
  io.KeyShift = true;
  io.KeysDown[index(Key::R)] = true;
  io.KeysDown[index(Key::F)] = true;
  gui.frame(read);
  EXPECT_TRUE(keys.refresh);
  EXPECT_TRUE(keys.focus_search);
  io.KeysDown[index(Key::R)] = false;
  io.KeysDown[index(Key::F)] = false;
  io.KeyCtrl = io.KeyShift = false;

  for (Key key : {Key::Escape, Key::Up, Key::Down, Key::Enter}) {
    // Each key gets a frame up and then a frame down, so it is a fresh press, and only its own
    // flag may be set.
    gui.frame(read);
    io.KeysDown[index(key)] = true;
    gui.frame(read);
    io.KeysDown[index(key)] = false;
    EXPECT_EQ(keys.escape, key == Key::Escape);
    EXPECT_EQ(keys.up, key == Key::Up);
    EXPECT_EQ(keys.down, key == Key::Down);
    EXPECT_EQ(keys.enter, key == Key::Enter);
  }
}

TEST(InputKeys, ConsumedEscapeIsHiddenFromLaterReaders) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  gui.frame([] {});
  io.KeysDown[index(Key::Escape)] = true;
  gui.frame([] {
    // The first consume_escape takes the press and returns true. After that, in the same frame, a
    // second call, key_pressed and read_shortcut_keys all see no Escape.
    EXPECT_TRUE(consume_escape());
    EXPECT_FALSE(consume_escape());
    EXPECT_FALSE(key_pressed(Key::Escape));
    EXPECT_FALSE(read_shortcut_keys().escape);
  });
  io.KeysDown[index(Key::Escape)] = false;
  gui.frame([] {});
  io.KeyCtrl = true;
  io.KeysDown[index(Key::Escape)] = true;
  gui.frame([] {
    // With Ctrl held, consume_escape leaves the press alone, so it stays visible to key_pressed.
    EXPECT_FALSE(consume_escape());  // Ctrl+Escape is not taken
    EXPECT_TRUE(key_pressed(Key::Escape));
  });
}

TEST(InputKeys, ModalClosesOnEscapeOnlyWhenTopmost) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  gui.frame([] {
    // "details" is registered before "form", so "form" is the topmost layer.
    modal_layer_state("details");
    modal_layer_state("form");
  });
  io.KeysDown[index(Key::Escape)] = true;
  bool details_closes = true, form_closes = false;
  gui.frame([&] {
    // With Escape down, only the topmost layer, "form", closes; "details" beneath it stays open.
    details_closes = modal_should_close("details", false);
    form_closes = modal_should_close("form", false);
  });
  EXPECT_FALSE(details_closes);
  EXPECT_TRUE(form_closes);
  io.KeysDown[index(Key::Escape)] = false;
  // A true second argument closes a layer that is not topmost, with no key down.
  gui.frame([&] { EXPECT_TRUE(modal_should_close("details", true)); });  // a backdrop click
}

TEST(InputClicks, DoubleClickIsReportedOnTheSecondRelease) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  io.MousePos = ImVec2(100, 100);
  std::vector<std::pair<bool, bool>> seen;
  auto record = [&] { seen.emplace_back(clicked(0), double_clicked(0)); };
  // The mouse goes up, down, up, down, up. clicked fires on each release (frames 3 and 5), and
  // double_clicked fires only on the second release.
  for (bool down : {false, true, false, true, false}) {
    io.MouseDown[0] = down;
    gui.frame(record);
  }
  const std::vector<std::pair<bool, bool>> expected{
      {false, false}, {false, false}, {true, false}, {false, false}, {true, true}};
  EXPECT_EQ(seen, expected);
}

TEST(InputClicks, DragIsNotAClick) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  io.MousePos = ImVec2(100, 100);
  gui.frame([] {});
  io.MouseDown[0] = true;
  gui.frame([] {});
  // Moving 60 px while the button is held makes a drag, so the release is not a click.
  io.MousePos = ImVec2(160, 100);
  gui.frame([] {});
  io.MouseDown[0] = false;
  gui.frame([] { EXPECT_FALSE(clicked(0)); });
}

TEST(InputFocus, DroppingFocusEndsTextEditing) {
  HeadlessImGui gui;
  ImGuiIO& io = gui.io();
  char text[32] = "";
  ImVec2 field_centre{};
  auto body = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("host");
    ImGui::InputText("##filter", text, sizeof text);
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    field_centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
    ImGui::End();
  };
  gui.frame(body);
  // Clicking the field's centre gives it keyboard focus. The next frame confirms the focus, draws
  // the field, then drops the focus within the same frame.
  gui.click(field_centre, body);
  gui.frame([&] {
    EXPECT_TRUE(text_field_focused());
    body();
    drop_keyboard_focus();
    EXPECT_FALSE(text_field_focused());
  });
  (void)io;
}

TEST(Painter, SlotIsDrawnBehindLaterShapes) {
  HeadlessImGui gui;
  gui.frame([] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    PainterSlot background(list);
    list->AddRectFilled(ImVec2(10, 10), ImVec2(20, 20), IM_COL32(255, 0, 0, 255));
    background.fill(ImVec2(0, 0), ImVec2(100, 100),
                    [](ImDrawList& l) { l.AddRectFilled(ImVec2(0, 0), ImVec2(50, 50), IM_COL32(0, 0, 255, 255)); });
    // Indices give the drawing order.
    ASSERT_GE(list->IdxBuffer.Size, 12);
    // The first index belongs to the blue rectangle, although it was added after the red one,
    // because PainterSlot reserved its place when it was constructed; the last index belongs to
    // the red one.
    EXPECT_EQ(list->VtxBuffer[list->IdxBuffer[0]].col, IM_COL32(0, 0, 255, 255));
    EXPECT_EQ(list->VtxBuffer[list->IdxBuffer[list->IdxBuffer.Size - 1]].col, IM_COL32(255, 0, 0, 255));
  });
}
