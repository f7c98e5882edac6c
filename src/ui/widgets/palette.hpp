#pragma once
// The interface's named colours. Every screen, dialog and player overlay draws with these.
#include <imgui.h>

#include <cstdint>

namespace palette {

constexpr ImU32 rgb(uint32_t hex, uint8_t alpha = 0xff) {
  return IM_COL32((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

inline constexpr ImU32 text = rgb(0xf7f5fc);            // titles, names, toast messages
inline constexpr ImU32 secondary_text = rgb(0xbbb2ce);  // second lines, sidebar rows at rest
inline constexpr ImU32 muted_text = rgb(0x8478a0);      // captions, counts, hints, placeholders
inline constexpr ImU32 icon = rgb(0xdad2ec);            // glyphs of icon buttons, plain labels
inline constexpr ImU32 accent = rgb(0xbc63ff);          // spinner, info dot, links, text cursor
inline constexpr ImU32 button = rgb(0x7a34ff);          // gradient start, selected marker, pressed border
inline constexpr ImU32 magenta = rgb(0xef33e7);         // gradient end
inline constexpr ImU32 success = rgb(0x34c478);
inline constexpr ImU32 warning = rgb(0xf4bf3f);
inline constexpr ImU32 danger = rgb(0xff4858);
inline constexpr ImU32 panel_fill = rgb(0x0d071d);      // top panel, central panel, inner panels
inline constexpr ImU32 window_fill = rgb(0x140d28);     // floating windows and dialogs
inline constexpr ImU32 raised_fill = rgb(0x1f1437);     // interactive widgets at rest, toasts, chips
inline constexpr ImU32 highlight_fill = rgb(0x2c1652);  // a selected row
inline constexpr ImU32 stroke = rgb(0x281f3e);          // 1 px borders and separators
inline constexpr ImU32 sidebar_fill = rgb(0x090417);
inline constexpr ImU32 field_fill = rgb(0x110a23);      // text fields and sunken areas
inline constexpr ImU32 hover_fill = rgb(0x2c1e4c);
inline constexpr ImU32 pressed_fill = rgb(0x382460);
inline constexpr ImU32 hover_stroke = rgb(0x4e3878);
inline constexpr ImU32 selection_fill = rgb(0x5c28be);
inline constexpr ImU32 black = rgb(0x000000);

// The colour as ImGui's float components (straight alpha, as ImGuiStyle expects).
inline ImVec4 vec4(ImU32 colour) { return ImGui::ColorConvertU32ToFloat4(colour); }

}  // namespace palette
