#pragma once
// One screen of an App laid out alone in a headless window filling the display, followed by the
// dialogs as the frame shows them, so a test can find what is drawn by its words, click it, and see the
// App, the stored library, the recorded jobs and the toasts.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_harness.hpp"
#include "app/fake_player.hpp"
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
    std::string wanted;
    for (char c : text)
      if (c != ' ') wanted += c;
    const std::vector<DrawnText> runs = drawn_texts();
    for (const DrawnText& run : runs) {
      if (run.text != wanted) continue;
      click(run.centre());
      return true;
    }
    for (const DrawnText& run : runs) {
      if (run.text.rfind(wanted, 0) != 0) continue;
      ImVec2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
      for (size_t g = 0; g < run.glyph_boxes.size() && run.glyph_boxes[g].first < wanted.size(); ++g) {
        min = ImVec2(std::min(min.x, run.glyph_boxes[g].second.x), std::min(min.y, run.glyph_boxes[g].second.y));
        max = ImVec2(std::max(max.x, run.glyph_ends[g].x), std::max(max.y, run.glyph_ends[g].y));
      }
      click(ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2));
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

// Every drawn occurrence of `text` (blanks ignored), also inside longer runs, in drawing order.
inline std::vector<DrawnText> drawn_occurrences(std::string_view text) {
  std::string wanted;
  for (char c : text)
    if (c != ' ') wanted += c;
  std::vector<DrawnText> found;
  if (wanted.empty()) return found;
  for (const DrawnText& run : drawn_texts()) {
    for (size_t at = run.text.find(wanted); at != std::string::npos; at = run.text.find(wanted, at + 1)) {
      DrawnText match{wanted, ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f), {}, {}};
      for (size_t g = 0; g < run.glyph_boxes.size(); ++g) {
        const size_t offset = run.glyph_boxes[g].first;
        if (offset < at || offset >= at + wanted.size()) continue;
        match.min = ImVec2(std::min(match.min.x, run.glyph_boxes[g].second.x), std::min(match.min.y, run.glyph_boxes[g].second.y));
        match.max = ImVec2(std::max(match.max.x, run.glyph_ends[g].x), std::max(match.max.y, run.glyph_ends[g].y));
      }
      found.push_back(match);
    }
  }
  return found;
}

// Every run drawn in the last frame with its place, for failure messages.
inline std::string drawn_summary() {
  std::string out;
  for (const DrawnText& run : drawn_texts())
    out += "[" + run.text + " @" + std::to_string(int(run.min.x)) + "," + std::to_string(int(run.min.y)) + "] ";
  return out;
}
