#include "ui/widgets/panels.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/widgets/palette.hpp"

const SidePanelSettings kSidebarPanel{"##sidebar", 240.0f, PanelFrame{14, 14, 18, 14, palette::sidebar_fill}};
const TopPanelSettings kTopBarPanel{"##top_bar", 66.0f, PanelFrame{24, 20, 14, 12, palette::panel_fill}};
const PanelFrame kBrowsingCentralFrame{24, 24, 4, 0, palette::panel_fill};
const PanelFrame kPlayerCentralFrame{0, 0, 0, 0, palette::black};

namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoNavFocus;

// The body's region: a borderless, transparent child window inside the margins, so that the right and
// bottom margins hold as well as the left and top ones.
void run_body(const char* id, const PanelFrame& frame, ImVec2 outer_size, const std::function<void()>& body) {
  ImVec2 inner(std::max(0.0f, outer_size.x - frame.left - frame.right),
               std::max(0.0f, outer_size.y - frame.top - frame.bottom));
  ImGui::SetCursorPos(ImVec2(frame.left, frame.top));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild(id, inner, false, kPanelFlags & ~ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::PopStyleColor();
  body();
  ImGui::EndChild();
}

PanelPlacement top_level_panel(const char* id, const PanelFrame& frame, ImVec2 min, ImVec2 max,
                               const std::function<void()>& body) {
  ImVec2 size(max.x - min.x, max.y - min.y);
  ImGui::SetNextWindowPos(min);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, frame.fill);
  ImGui::Begin(id, nullptr, kPanelFlags);
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  run_body("##body", frame, size, body);
  ImGui::End();
  return PanelPlacement{min, max, ImVec2(min.x + frame.left, min.y + frame.top),
                        ImVec2(max.x - frame.right, max.y - frame.bottom)};
}

PanelPlacement nested_panel(const char* id, const PanelFrame& frame, ImVec2 min, ImVec2 max,
                            const std::function<void()>& body) {
  ImVec2 size(max.x - min.x, max.y - min.y);
  ImGui::SetCursorScreenPos(min);
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, frame.fill);
  ImGui::BeginChild(id, size, false, kPanelFlags);
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  // Borderless child windows have no inner margins of their own; the style stays as it was for what the
  // body opens (a popup's padding comes from it).
  run_body("##body", frame, size, body);
  ImGui::EndChild();
  return PanelPlacement{min, max, ImVec2(min.x + frame.left, min.y + frame.top),
                        ImVec2(max.x - frame.right, max.y - frame.bottom)};
}

// Areas that scroll sideways only carry this mark in their window's storage.
ImGuiID sideways_mark() {
  static const ImGuiID mark = ImHashStr("scrolls sideways");
  return mark;
}

void mark_sideways(ImGuiWindow& window) { window.StateStorage.SetBool(sideways_mark(), true); }

bool is_sideways(const ImGuiWindow& window) { return window.StateStorage.GetBool(sideways_mark(), false); }

// Whether the vertical wheel over `area` scrolls a window around it: the one the toolkit picks (the first
// enclosing window that scrolls vertically and takes the wheel) can move.
bool page_takes_wheel(const ImGuiWindow& area) {
  const ImGuiWindow* page = &area;
  while ((page->Flags & ImGuiWindowFlags_ChildWindow) &&
         (page->ScrollMax.y == 0.0f ||
          ((page->Flags & ImGuiWindowFlags_NoScrollWithMouse) && !(page->Flags & ImGuiWindowFlags_NoMouseInputs))))
    page = page->ParentWindow;
  return page != &area && page->ScrollMax.y > 0.0f &&
         !(page->Flags & (ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMouseInputs));
}

}  // namespace

PanelLayout PanelLayout::window() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  return PanelLayout{viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y)};
}

PanelPlacement show_side_panel(PanelLayout& layout, const SidePanelSettings& settings,
                               const std::function<void()>& body) {
  ImVec2 max(std::min(layout.min.x + settings.width, layout.max.x), layout.max.y);
  auto placement = top_level_panel(settings.id, settings.frame, layout.min, max, body);
  layout.min.x = max.x;
  return placement;
}

PanelPlacement show_top_panel(PanelLayout& layout, const TopPanelSettings& settings,
                              const std::function<void()>& body) {
  ImVec2 max(layout.max.x, std::min(layout.min.y + settings.height, layout.max.y));
  auto placement = top_level_panel(settings.id, settings.frame, layout.min, max, body);
  layout.min.y = max.y;
  return placement;
}

PanelPlacement show_central_panel(PanelLayout& layout, const char* id, const PanelFrame& frame,
                                  const std::function<void()>& body) {
  auto placement = top_level_panel(id, frame, layout.min, layout.max, body);
  layout.min = layout.max;
  return placement;
}

PanelLayout current_content_layout() {
  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  return PanelLayout{min, ImVec2(min.x + avail.x, min.y + avail.y)};
}

PanelPlacement show_side_panel_inside(PanelLayout& layout, const SidePanelSettings& settings,
                                      const std::function<void()>& body) {
  ImVec2 max(std::min(layout.min.x + settings.width, layout.max.x), layout.max.y);
  auto placement = nested_panel(settings.id, settings.frame, layout.min, max, body);
  layout.min.x = max.x;
  return placement;
}

PanelPlacement show_central_panel_inside(PanelLayout& layout, const char* id, const PanelFrame& frame,
                                         const std::function<void()>& body) {
  auto placement = nested_panel(id, frame, layout.min, layout.max, body);
  layout.min = layout.max;
  return placement;
}

ScrollOutput show_scroll_area(const ScrollSettings& settings, const std::function<void()>& body) {
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoNavFocus;
  if (settings.horizontal) flags |= ImGuiWindowFlags_HorizontalScrollbar;
  // The toolkit's NoScrollbar hides both bars: an area that scrolls in neither direction only.
  if (!settings.vertical && !settings.horizontal) flags |= ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (settings.auto_shrink) flags |= ImGuiWindowFlags_AlwaysAutoResize;
  if (settings.scroll_to_y) ImGui::SetNextWindowScroll(ImVec2(-1.0f, std::max(0.0f, *settings.scroll_to_y)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::BeginChild(settings.id, settings.size, false, flags);
  ImGui::PopStyleVar();
  if (settings.horizontal && !settings.vertical) mark_sideways(*ImGui::GetCurrentWindow());
  body();
  ScrollOutput out;
  out.offset = ImVec2(ImGui::GetScrollX(), ImGui::GetScrollY());
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  out.content_size = ImVec2(window->DC.CursorMaxPos.x - window->DC.CursorStartPos.x,
                            window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y);
  out.inner_min = window->InnerRect.Min;
  out.inner_max = window->InnerRect.Max;
  out.appeared = window->Appearing;
  ImGui::EndChild();
  return out;
}

void show_grid(const GridSettings& settings, const std::function<void()>& body) {
  ImGuiTableFlags flags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoSavedSettings;
  if (settings.striped) flags |= ImGuiTableFlags_RowBg;
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(settings.spacing.x / 2, settings.spacing.y / 2));
  if (ImGui::BeginTable(settings.id, std::max(1, settings.columns), flags)) {
    body();
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
}

void turn_wheel_sideways() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiIO& io = g.IO;
  ImGuiWindow* strip = g.WheelingWindow;
  if (io.MouseWheel == 0.0f || io.KeyShift || io.KeyCtrl || strip == nullptr || !is_sideways(*strip)) return;
  // A widget that takes the wheel itself keeps it, as the toolkit decided.
  if ((g.ActiveId != 0 && g.ActiveIdUsingMouseWheel) ||
      (g.HoveredIdPreviousFrame != 0 && g.HoveredIdPreviousFrameUsingMouseWheel))
    return;
  // The vertical wheel belongs to the page: a strip met on the way down must not hold the page up. The
  // toolkit has already handed it to the first enclosing window that scrolls vertically; the strip takes
  // it only when there is none.
  if (page_takes_wheel(*strip)) return;
  // A notch moves the strip as far as it moves a page.
  const float step = std::floor(std::min(5 * strip->CalcFontSize(), strip->InnerRect.GetWidth() * 0.67f));
  ImGui::SetScrollX(strip, std::clamp(strip->Scroll.x - io.MouseWheel * step, 0.0f, strip->ScrollMax.x));
}
