#pragma once
// Where things are in the program's window: the same frame laid out headless, from the same library at
// the window's size (1280 x 740), so that a test driving the real window clicks where a user would see
// a word. Built afresh for each question, as the library changes between them.
#include <imgui.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_harness.hpp"
#include "support/drawn_text.hpp"
#include "ui/widgets/theme.hpp"

class WindowLayout {
 public:
  // `store` as the program holds it; `prepare` sets what is open (screen, form, question) before the
  // frames are laid out.
  WindowLayout(Store store, const std::function<void(App&)>& prepare) : f_(std::make_unique<FramedApp>(std::move(store))) {
    apply_style_settings(ImGui::GetStyle());
    App& app = f_->app;
    // The catalogue is in memory, as it is in the program once its load ended.
    if (app.store.active) {
      app.apply(catalog_msg(*app.store.active, std::make_shared<Catalog>(), app.loading ? app.loading->load_seq : 0));
    }
    prepare(app);
    for (int i = 0; i < 3; ++i) f_->frame();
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
  std::unique_ptr<FramedApp> f_;
};
