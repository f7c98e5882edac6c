#pragma once
// A frame around other widgets: inner margin, fill, outline and corner radius, painted beneath what
// the body lays out (help boxes, the pairing panel, copy chips, form error boxes).
#include <imgui.h>

#include <functional>

#include "ui/widgets/palette.hpp"

struct FrameLook {
  float margin_x = 16;  // left and right
  float margin_y = 16;  // top and bottom
  ImU32 fill = 0;
  ImU32 outline = 0;    // 0 = none
  float outline_width = 1;
  float rounding = 0;
  bool full_width = false;  // as wide as the available width, else as wide as the content
};

// The cards of the browsing screens (the channel panel, the settings sections, the pairing panel): the
// window fill in a 1 px stroke, corner radius 14, 20 px margins, the full width.
inline constexpr FrameLook kCardLook{20, 20, palette::window_fill, palette::stroke, 1, 14, true};

// Runs `body` inside the frame (its available width is the frame's inner width when `full_width`);
// returns the frame's outer rectangle, which is laid out as one item.
struct FrameRect {
  ImVec2 min, max;
};
FrameRect show_frame(const FrameLook& look, const std::function<void()>& body);
