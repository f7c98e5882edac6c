#pragma once
// One screen of an App laid out alone in a headless window filling the display, followed by the
// dialogs as the frame shows them, so a test can find what is drawn by its words, click it, and see the
// App, the stored library, the recorded jobs and the toasts.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/app_harness.hpp"
#include "support/fake_player.hpp"
#include "support/drawn_text.hpp"
#include "support/headless_imgui.hpp"
#include "ui/frame/dialog_answers.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/theme.hpp"

struct AppScreenHost {
  HeadlessImGui gui;
  AppHarness h;
  App& app;
  std::function<void(App&)> screen;

  AppScreenHost(Store store, std::function<void(App&)> shown) : app(h.start(std::move(store))), screen(std::move(shown)) {
    apply_style_settings(ImGui::GetStyle());
    h.forget_startup();
  }

  void frame() { gui.frame([&] { body(); }); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void click(ImVec2 at) {
    gui.click(at, [&] { body(); });
    gui.io().MousePos = ImVec2(-1000, -1000);  // away, so nothing stays hovered
    frame();
  }
  // Clicks the middle of `text` where it is drawn on its own (a button's label), else where a run
  // begins with it (a label followed by more text), else of its first drawn occurrence; false when it
  // is not drawn.
  bool click_text(std::string_view text) {
    frame();
    const std::string wanted = without_blanks(text);
    const std::vector<DrawnText> runs = drawn_texts();
    for (const DrawnText& run : runs) {
      if (run.text != wanted) continue;
      click(run.centre());
      return true;
    }
    for (const DrawnText& run : runs) {
      if (run.text.rfind(wanted, 0) != 0) continue;
      click(drawn_part(run, 0, wanted.size()).centre());
      return true;
    }
    const auto found = find_drawn(text);
    if (!found) return false;
    click(found->centre());
    return true;
  }
  void press(Key key) {
    gui.press_key(static_cast<int>(key), [&] { body(); });
    frame();
  }
  void type(std::string_view text) {
    for (char c : text) gui.io().AddInputCharacter(static_cast<unsigned char>(c));
    frame();
  }
  bool shows(std::string_view text) {
    frame();
    return drawn(text);
  }

 private:
  void body() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(gui.io().DisplaySize);
    ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    if (screen) screen(app);
    ImGui::End();
    show_dialogs(app);
  }
};
