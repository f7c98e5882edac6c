#include "ui/frame/toast_stack.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kMaxWidth = 380;
constexpr float kMarginX = 16;
constexpr float kMarginY = 11;
constexpr float kRounding = 10;
constexpr float kGap = 6;
constexpr float kDotCellWidth = 8;
constexpr float kDotCellHeight = 16;
constexpr float kDotRadius = 3.5f;
constexpr float kRowSpacing = 8;
constexpr float kCornerOffset = 22;
// A message longer than this many rows is cut with "…": first inside the name it quotes, so that what
// happened still shows, else at its end. Only what the rows hold is measured, so a toast that quotes
// megabytes from outside costs no more than a short one.
constexpr size_t kMaxRows = 8;

// Draws one toast at the cursor and moves the cursor below it.
void toast_frame(const ToastLine& toast) {
  const float wrap = kMaxWidth - 2 * kMarginX - kDotCellWidth - kRowSpacing;
  const auto text = text_galley_shortening(toast.text, toast.name, kBodySize, palette::text, wrap, kMaxRows);
  const float content_height = std::max(kDotCellHeight, text->size.y);
  ImVec2 size(2 * kMarginX + kDotCellWidth + kRowSpacing + text->size.x, 2 * kMarginY + content_height);

  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 max(min.x + size.x, min.y + size.y);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddRectFilled(min, max, palette::raised_fill, kRounding);
  list->AddRect(min, max, palette::stroke, kRounding, 0, 1.0f);
  ImVec2 dot(min.x + kMarginX + kDotCellWidth / 2, min.y + kMarginY + kDotCellHeight / 2);
  list->AddCircleFilled(dot, kDotRadius, toast.dot, 16);
  ImVec2 text_at(min.x + kMarginX + kDotCellWidth + kRowSpacing, min.y + kMarginY);
  text->paint(*list, text_at);
  ImGui::Dummy(size);
  ImGui::Dummy(ImVec2(0, kGap));
}

}  // namespace

void toast_stack(std::span<const ToastLine> toasts, float lift) {
  if (toasts.empty()) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImVec2 corner(viewport->Pos.x + viewport->Size.x - kCornerOffset,
                viewport->Pos.y + viewport->Size.y - kCornerOffset - lift);
  ImGui::SetNextWindowPos(corner, ImGuiCond_Always, ImVec2(1, 1));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // The tooltip flag puts the area on the topmost layer, above panels, floating windows and modals.
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                      ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBackground |
                                      ImGuiWindowFlags_Tooltip;
  ImGui::Begin("##toasts", nullptr, kFlags);
  for (const ToastLine& toast : toasts) toast_frame(toast);
  ImGui::End();
  ImGui::PopStyleVar(3);
}
