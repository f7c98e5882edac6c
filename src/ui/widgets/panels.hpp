#pragma once
// The window's panels (sidebar, top bar, central panel) and the containers screens lay out in:
// scroll areas and grids. Panels are fixed ImGui windows; each frame they share out the window.
#include <imgui.h>

#include <functional>
#include <optional>

// A panel's frame: inner margins and fill. Panels have no border, rounding or shadow.
struct PanelFrame {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  ImU32 fill = 0;
};

struct SidePanelSettings {
  const char* id;
  float width;
  PanelFrame frame;
};

struct TopPanelSettings {
  const char* id;
  float height;
  PanelFrame frame;
};

// The frame's panel settings.
extern const SidePanelSettings kSidebarPanel;     // left, exactly 240 wide
extern const TopPanelSettings kTopBarPanel;       // top, exactly 66 high
extern const PanelFrame kBrowsingCentralFrame;    // margins 24, 24, 4, 0 on the panel fill
extern const PanelFrame kPlayerCentralFrame;      // no margins, black

// The part of a rectangle panels have not taken yet. Starts as the whole window each frame.
struct PanelLayout {
  ImVec2 min;
  ImVec2 max;

  static PanelLayout window();  // the main viewport
};

// Where a panel was placed: the outer rectangle and the inner one its body lays out in.
struct PanelPlacement {
  ImVec2 outer_min, outer_max;
  ImVec2 inner_min, inner_max;
};

// Each takes its panel from `layout`, draws the fill and runs `body` inside the margins.
PanelPlacement show_side_panel(PanelLayout& layout, const SidePanelSettings& settings,
                               const std::function<void()>& body);
PanelPlacement show_top_panel(PanelLayout& layout, const TopPanelSettings& settings,
                              const std::function<void()>& body);
PanelPlacement show_central_panel(PanelLayout& layout, const char* id, const PanelFrame& frame,
                                  const std::function<void()>& body);

// The same panels inside the current window's content region (the catalogue screen's category panel,
// channel panel and item list). The side panel takes its width from the left of what remains.
PanelPlacement show_side_panel_inside(PanelLayout& layout, const SidePanelSettings& settings,
                                      const std::function<void()>& body);
PanelPlacement show_central_panel_inside(PanelLayout& layout, const char* id, const PanelFrame& frame,
                                         const std::function<void()>& body);
// The content region of the current window, for nesting panels inside it.
PanelLayout current_content_layout();

struct ScrollSettings {
  const char* id;
  bool vertical = true;
  bool horizontal = false;
  bool auto_shrink = false;               // as small as the content, instead of all the space left
  std::optional<float> scroll_to_y;       // an offset to scroll to in this frame
  ImVec2 size = ImVec2(0, 0);             // 0 = fill the space left in that direction
};

struct ScrollOutput {
  ImVec2 offset;        // current scroll offset
  ImVec2 content_size;  // size of what the body laid out
  ImVec2 inner_min, inner_max;  // the rectangle shown
  bool appeared = false;        // first drawn this frame (again, after frames without it)
};

// A scroll area running `body` as its content. Bodies with many rows use ImGuiListClipper so that only
// visible rows are laid out. An area that scrolls sideways only shows its horizontal bar when the
// content is wider; it moves with its bar, the horizontal wheel and Shift+wheel, and with the plain wheel
// only where nothing around it scrolls (see `turn_wheel_sideways`).
ScrollOutput show_scroll_area(const ScrollSettings& settings, const std::function<void()>& body);

// Called once a frame before any window begins: a plain wheel turned over an area that scrolls
// sideways only moves that area when no window around it scrolls vertically (the season chips of a
// details window that fits); otherwise it scrolls the page as the toolkit decided.
void turn_wheel_sideways();

struct GridSettings {
  const char* id;
  int columns = 2;
  ImVec2 spacing = ImVec2(8, 8);
  bool striped = false;  // every second row on the window fill
};

// A grid whose columns line up across rows; the body moves between cells with ImGui::TableNextColumn.
void show_grid(const GridSettings& settings, const std::function<void()>& body);
