#pragma once
// Where things are in the program's window: the same frame laid out headless, from the same library at
// the window's size (1280 x 740 unless told), so that a test driving the real window clicks where a
// user would see a word. Built afresh for each question, as the library changes between them.
#include <imgui.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/frame_harness.hpp"
#include "store/catalog_cache.hpp"
#include "ui/screens/screen_host.hpp"
#include "support/drawn_text.hpp"
#include "ui/widgets/theme.hpp"

class WindowLayout {
 public:
  // `store` as the program holds it; `prepare` sets what is open (screen, form, question) before the
  // frames are laid out. With `cached`, the catalogue is the one the program stored for the active
  // playlist; otherwise an empty one.
  WindowLayout(Store store, const std::function<void(App&)>& prepare, ImVec2 display = ImVec2(1280, 740),
               bool cached = false)
      : stored_(cached && store.active ? load_catalog_cache(*store.active) : std::nullopt),
        f_(std::make_unique<FramedApp>(std::move(store))) {
    apply_style_settings(ImGui::GetStyle());
    f_->gui.io().DisplaySize = display;
    App& app = f_->app;
    // The catalogue is in memory, as it is in the program once its load ended.
    if (app.store.active) {
      auto catalog = stored_ ? std::make_shared<Catalog>(std::move(*stored_)) : std::make_shared<Catalog>();
      app.apply(catalog_msg(*app.store.active, std::move(catalog), app.catalogue.loading ? app.catalogue.loading->load_seq : 0));
    }
    prepare(app);
    frames();
  }

  App& app() { return f_->app; }
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) f_->frame();
  }

  // The outer rectangle of the scroll area `id` (as `window_with_id` finds it) and the part of it its
  // content shows in (without its bars).
  struct Area {
    ImRect outer, inner;
  };
  std::optional<Area> area(std::string_view id) {
    frames(1);
    ImGuiWindow* window = window_with_id(id);
    if (window == nullptr) return std::nullopt;
    return Area{window->Rect(), window->InnerRect};
  }

  // Scrolls the area `id` to its right end, as dragging its bar there does.
  void scroll_to_right_end(std::string_view id) {
    frames(1);
    if (ImGuiWindow* window = window_with_id(id)) ImGui::SetScrollX(window, window->ScrollMax.x);
    frames();
  }

  // A click at `at`, with the pointer left there.
  void click(ImVec2 at) {
    f_->gui.click(at, [&] { f_->app.update(f_->h.ctx); });
    frames();
  }

  // `clicks` turns of the mouse wheel with the pointer at `at`, down when positive, as
  // `ScreenTour::scroll_at` gives them to the program.
  void scroll(ImVec2 at, int clicks) {
    ImGuiIO& io = f_->gui.io();
    io.MousePos = at;
    frames(1);
    for (int i = 0; i < std::abs(clicks); ++i) {
      io.MouseWheel = clicks > 0 ? -1.0f : 1.0f;
      frames(1);
    }
    frames();
  }

  // A right click at `at`, with the pointer left there (a menu opens where it is).
  void right_click(ImVec2 at) {
    ImGuiIO& io = f_->gui.io();
    io.MousePos = at;
    frames(1);
    io.MouseDown[1] = true;
    frames(1);
    io.MouseDown[1] = false;
    frames();
  }

  // The middle of the `occurrence`-th drawn `text` (blanks ignored, also inside longer runs).
  std::optional<ImVec2> where(std::string_view text, size_t occurrence = 0) const {
    std::string wanted;
    for (char c : text)
      if (c != ' ') wanted += c;
    size_t seen = 0;
    for (const DrawnText& run : drawn_texts()) {
      for (size_t at = run.text.find(wanted); at != std::string::npos; at = run.text.find(wanted, at + 1)) {
        if (seen++ != occurrence) continue;
        ImVec2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
        for (size_t g = 0; g < run.glyph_boxes.size(); ++g) {
          const size_t offset = run.glyph_boxes[g].first;
          if (offset < at || offset >= at + wanted.size()) continue;
          min = ImVec2(std::min(min.x, run.glyph_boxes[g].second.x), std::min(min.y, run.glyph_boxes[g].second.y));
          max = ImVec2(std::max(max.x, run.glyph_ends[g].x), std::max(max.y, run.glyph_ends[g].y));
        }
        return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
      }
    }
    return std::nullopt;
  }

 private:
  // Read from the program's data folder before the layout's own App moves the test into a home of its own.
  std::optional<Catalog> stored_;
  std::unique_ptr<FramedApp> f_;
};
