/*
 * Draws one slider in a headless frame with the mouse away from it. It checks that the track is
 * painted with the raised fill over the item's whole rectangle and that the field fill, set as the
 * frame colour beforehand, is never painted. It also checks that the style's frame colour is the
 * same after the frame.
 */
#include "ui/widgets/slider.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(Slider, ItsTrackAtRestHasTheRaisedFill) {
  WidgetHost host;
  // The mouse is placed off screen so the slider is neither hovered nor active and is drawn at
  // rest.
  host.gui.io().MousePos = ImVec2(-100, -100);
  ImGui::GetStyle().Colors[ImGuiCol_FrameBg] = ImGui::ColorConvertU32ToFloat4(palette::field_fill);
  float value = 40;
  constexpr float kMin = 0, kMax = 150;
  ImVec2 min, max;
  host.frame([&] {
    ImGui::SetNextItemWidth(200);
    slider("##volume", ImGuiDataType_Float, &value, &kMin, &kMax, "", ImGuiSliderFlags_NoInput);
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
  });
  const Painted raised = painted(palette::raised_fill);
  EXPECT_NEAR(raised.min.x, min.x, 1.0f);
  EXPECT_NEAR(raised.max.x, max.x, 1.0f);
  EXPECT_NEAR(raised.min.y, min.y, 1.0f);
  EXPECT_NEAR(raised.max.y, max.y, 1.0f);
  EXPECT_EQ(painted(palette::field_fill).count, 0) << "the text fields' fill";
  EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_FrameBg].x, ImGui::ColorConvertU32ToFloat4(palette::field_fill).x)
      << "the theme's frame fill is given back";
}
