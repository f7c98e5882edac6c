/*
 * Drives show_modal and dismiss_modal in a headless ImGui context through a harness. Each frame,
 * the harness either shows a 520-wide modal holding a dummy item or, once closed, dismisses it.
 * The tests check three responses to input: Escape closes the modal and is used up, a backdrop
 * click closes it while a click inside does not, and the click that opens it never counts as a
 * backdrop click.
 */
#include "ui/dialogs/modal.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/input.hpp"
#include "support/headless_imgui.hpp"

namespace {

struct ModalHarness {
  HeadlessImGui gui;
  bool open = true;
  bool closed = false;
  // Top-left corner of the dummy content from the last frame, so a click can be aimed inside the
  // dialog.
  ImVec2 inside{};

  void frame() {
    gui.frame([&] {
      if (!open) {
        dismiss_modal("##details");
        return;
      }
      auto response = show_modal(ModalSettings{"##details", 520, kLargeModalMargin, kLargeModalRounding}, [&] {
        ImGui::Dummy(ImVec2(200, 100));
        inside = ImGui::GetItemRectMin();
      });
      if (response.should_close) {
        open = false;
        closed = true;
      }
    });
  }
};

}  // namespace

TEST(Modal, EscapeClosesTheTopmostModalAndIsConsumed) {
  ModalHarness h;
  // Two frames first, so the popup is open and laid out before the key arrives.
  h.frame();
  h.frame();
  h.gui.io().KeysDown[static_cast<int>(Key::Escape)] = true;
  bool escape_seen_later = true;
  h.gui.frame([&] {
    auto response = show_modal(ModalSettings{"##details", 520}, [] { ImGui::Dummy(ImVec2(10, 10)); });
    h.closed = response.should_close;
    escape_seen_later = key_pressed(Key::Escape);
  });
  EXPECT_TRUE(h.closed);
  EXPECT_FALSE(escape_seen_later);
}

TEST(Modal, BackdropClickClosesAndAClickInsideDoesNot) {
  ModalHarness h;
  h.frame();
  h.frame();
  ImGuiIO& io = h.gui.io();
  auto click_at = [&](ImVec2 at) {
    io.MousePos = at;
    h.frame();
    io.MouseDown[0] = true;
    h.frame();
    io.MouseDown[0] = false;
    h.frame();
  };
  click_at(ImVec2(h.inside.x + 5, h.inside.y + 5));
  EXPECT_FALSE(h.closed);
  click_at(ImVec2(20, 20));
  EXPECT_TRUE(h.closed);
  // Once dismissed, the modal no longer blocks the windows behind it.
  h.frame();
  h.gui.frame([] { EXPECT_FALSE(ImGui::IsPopupOpen("##details")); });
}

TEST(Modal, TheClickThatOpensItIsNoBackdropClick) {
  ModalHarness h;
  h.open = false;
  h.frame();
  ImGuiIO& io = h.gui.io();
  io.MousePos = ImVec2(20, 20);  // a button outside where the dialog will be
  h.frame();
  io.MouseDown[0] = true;
  h.frame();
  io.MouseDown[0] = false;
  h.open = true;  // the button's release opens the dialog in this frame
  h.frame();
  h.frame();
  EXPECT_FALSE(h.closed);
  EXPECT_TRUE(h.open);
}
