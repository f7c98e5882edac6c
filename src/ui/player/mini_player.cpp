/*
 * Draws the floating mini player with Dear ImGui: mini_player_window opens a fixed corner window
 * and paints its shadow, fill and border, and between them mini_player paints the picture for the
 * playback status, the hover controls and the title row. Each control only sets a flag in
 * MiniPlayerRequests, which goes back to the caller; nothing here changes playback.
 * mini_player_input gathers the status, the mpv player, the snapshot's flags and the item's name,
 * logo and image cache into the one struct the body reads. The hover buttons sit at absolute
 * rectangles over the picture, while the picture and title row advance the layout cursor.
 */
#include "ui/player/mini_player.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/app.hpp"
#include "ui/player/overlay.hpp"
#include "ui/player/video_paint.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr float kCorner = 20;          // from the window's right and bottom edges
constexpr float kRounding = 12;
constexpr float kBottomMargin = 10;
constexpr float kTitleGap = 8;
constexpr float kTitleRowHeight = 24;
// 191.25 px picture + 8 px gap + 24 px title row + 10 px margin = 233.25 px window height.
constexpr float kWindowHeight = kMiniPictureHeight + kTitleGap + kTitleRowHeight + kBottomMargin;

// Top-left position that centres `text` on `centre`, floored to whole pixels.
ImVec2 centred_text_at(ImVec2 centre, ImFont* face, float size, std::string_view text) {
  const ImVec2 extent = text_size(face, size, text);
  return ImVec2(std::floor(centre.x - extent.x / 2), std::floor(centre.y - extent.y / 2));
}

void paint_centred_text(ImDrawList& painter, ImVec2 centre, FontFamily family, float size, ImU32 colour,
                        std::string_view text) {
  ImFont* face = font(family, size);
  painter.AddText(face, size, centred_text_at(centre, face, size, text), colour, text.data(), text.data() + text.size());
}

// Black at alpha 150, 8 px down, blurred over 24 px: layers that grow outwards, each fainter, drawn
// outside the window's clip so that the shadow falls on what lies beneath.
void paint_shadow(ImDrawList& painter, ImVec2 min, ImVec2 max) {
  // Layer i grows by 12·i/6 px, from 12 px for the outermost down to 2 px, each at alpha 150/6 =
  // 25; drawn outermost first, so the shade deepens towards the window where more layers overlap.
  constexpr int kLayers = 6;
  constexpr float kBlur = 24, kOffset = 8;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The clip is widened to the whole viewport because the layers reach past the window's own rect
  // and would otherwise be cut at its edge.
  painter.PushClipRect(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y));
  for (int i = kLayers; i >= 1; --i) {
    const float grow = kBlur / 2 * static_cast<float>(i) / kLayers;
    painter.AddRectFilled(ImVec2(min.x - grow, min.y - grow + kOffset), ImVec2(max.x + grow, max.y + grow + kOffset),
                          IM_COL32(0, 0, 0, 150 / kLayers), kRounding + grow);
  }
  painter.PopClipRect();
}

// Video is painted only when a player is present; the spinner shows while loading and while a
// playing stream buffers. A failed stream shows the item's poster inset 40 px, with the warning 14
// px above the bottom.
void paint_picture_state(ImDrawList& painter, const MiniPlayerInput& input, ImVec2 min, ImVec2 max) {
  const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
  switch (input.status.tag) {
    case PlaybackStatus::Loading:
    case PlaybackStatus::Playing:
      if (input.player) paint_video(painter, min, max, input.player);
      if (input.status.is(PlaybackStatus::Loading) || input.buffering) {
        paint_spinner(painter, centre, 24, palette::accent, ImGui::GetTime());
      }
      break;
    case PlaybackStatus::Ended:
      paint_centred_text(painter, centre, FontFamily::Proportional, 15, palette::text, "Finished");
      break;
    case PlaybackStatus::Failed:
      poster_image(input.images, ImVec2(min.x + 40, min.y + 40), ImVec2(max.x - 40, max.y - 40), input.logo,
                   input.name, 8, true);
      paint_centred_text(painter, ImVec2(centre.x, max.y - 14), FontFamily::Proportional, 13, palette::warning,
                         "Couldn't play this stream");
      break;
  }
}

// Paints the name straight into the draw list, then rewinds the cursor and claims the whole row
// with a Dummy, so the layout advances by exactly 24 px whatever the badge and text took.
void mini_title_row(Kind kind, std::string_view name) {
  constexpr float kGap = 12, kNameSize = 14, kReserve = 14;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 row_min = window->DC.CursorPos;
  const float row_right = window->WorkRect.Max.x;
  const float centre_y = row_min.y + kTitleRowHeight / 2;
  float x = row_min.x + kGap;
  if (kind == Kind::Live) {
    // The 20 px badge is centred on the row: its top is at centre_y − 10.
    ImGui::SetCursorScreenPos(ImVec2(x, std::floor(centre_y - 10)));
    live_badge();
    x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
  }
  // The name gets the width left after the badge less a 14 px reserve, but never under 10 px, so a
  // narrow window still gives a positive wrap width.
  auto galley = text_galley(name, kNameSize, palette::text, std::max(row_right - x - kReserve, 10.0f), 1);
  galley->paint(*window->DrawList, ImVec2(x, std::floor(centre_y - galley->size.y / 2)));
  ImGui::SetCursorScreenPos(row_min);
  ImGui::Dummy(ImVec2(row_right - row_min.x, kTitleRowHeight));
}

// The 48 px button in the middle of the hovered picture, the one that fits the state: play or pause
// while the stream loads or plays; once it ended or failed (when pausing does nothing), one that plays it
// again, below the word "Finished" so that the word stays readable.
void centre_control(const MiniPlayerInput& input, ImVec2 centre, MiniPlayerRequests& requests) {
  // For Ended the button's centre lies 14 + 24 = 38 px below the picture's middle, putting its top
  // 14 px under the centre where "Finished" is painted.
  constexpr float kHalf = 24;
  constexpr float kBelowFinished = 14;  // from the picture's middle to the button's top: clear of the word
  const auto square = [](ImVec2 middle) {
    return std::pair(ImVec2(middle.x - kHalf, middle.y - kHalf), ImVec2(middle.x + kHalf, middle.y + kHalf));
  };
  constexpr std::string_view kAgain = "\xE2\x9F\xB2";  // ⟲
  switch (input.status.tag) {
    case PlaybackStatus::Loading:
    case PlaybackStatus::Playing: {
      const auto [min, max] = square(centre);
      requests.toggle_pause = mini_button(min, max, input.paused ? "\xE2\x96\xB6" : "\xE2\x8F\xB8", input.paused ? "Play" : "Pause");
      break;
    }
    case PlaybackStatus::Ended: {
      const auto [min, max] = square(ImVec2(centre.x, centre.y + kBelowFinished + kHalf));
      requests.replay = mini_button(min, max, kAgain, "Watch again");
      break;
    }
    case PlaybackStatus::Failed: {
      const auto [min, max] = square(centre);
      requests.replay = mini_button(min, max, kAgain, "Try again");
      break;
    }
  }
}

}  // namespace

// Registers the click area at the given rectangle rather than at the cursor, then paints the dark
// rounded fill and the centred glyph over it; the id is built from the glyph's bytes and the hover
// text attaches to this area.
bool mini_button(ImVec2 min, ImVec2 max, std::string_view glyph, std::string_view hover) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImGuiID id = window->GetID(glyph.data(), glyph.data() + glyph.size());
  Response response = click_area_over(id, min, max);
  ImDrawList& painter = *window->DrawList;
  painter.AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 18);
  paint_centred_text(painter, ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2), FontFamily::Proportional, 17, kWhite,
                     glyph);
  hover_text(hover);
  return response.clicked;
}

void live_badge() {
  const ImVec2 kSize(46, 20);
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // A skipped window adds no item, so the cursor does not move either.
  if (window->SkipItems) return;
  const ImVec2 min = window->DC.CursorPos;
  const ImRect rect(min, ImVec2(min.x + kSize.x, min.y + kSize.y));
  // The space is reserved before ItemAdd, so the layout advances even when ItemAdd reports the
  // badge clipped and nothing is painted.
  ImGui::ItemSize(kSize);
  if (!ImGui::ItemAdd(rect, window->GetID("##live_badge"))) return;
  ImGui::ItemHoverable(rect, window->GetID("##live_badge"));  // senses hovering, takes no clicks
  window->DrawList->AddRectFilled(rect.Min, rect.Max, palette::rgb(0x00e5f0), 5);
  paint_centred_text(*window->DrawList, rect.GetCenter(), FontFamily::Bold, 11.5f, palette::rgb(0x090417), "LIVE");
}

// The picture is placed at the cursor and its space reserved with a Dummy at once; the hover test
// below uses the same rect.
MiniPlayerRequests mini_player(const MiniPlayerInput& input) {
  MiniPlayerRequests requests;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImDrawList& painter = *window->DrawList;
  const ImVec2 min = window->DC.CursorPos;
  const ImVec2 max(min.x + kMiniPictureWidth, min.y + kMiniPictureHeight);
  ImGui::Dummy(ImVec2(kMiniPictureWidth, kMiniPictureHeight));
  painter.AddRectFilled(min, max, palette::black);
  paint_picture_state(painter, input, min, max);

  // AllowWhenBlockedByActiveItem keeps the picture counted as hovered while a mouse button is held
  // on one of the buttons over it.
  const bool over_picture = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) && ImGui::IsMouseHoveringRect(min, max);
  if (over_picture) {
    // Darkens the picture at alpha 110 before the buttons are drawn on top.
    painter.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110));
    centre_control(input, ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2), requests);
    requests.stop = mini_button(ImVec2(max.x - 42, min.y + 8), ImVec2(max.x - 8, min.y + 42), "\xE2\x9C\x96", "Stop");
    requests.open_player =
        mini_button(ImVec2(min.x + 8, min.y + 8), ImVec2(min.x + 42, min.y + 42), "\xE2\x9B\xB6", "Open the full player");
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // A click anywhere else on the picture opens the player too, but never together with another button.
    if (clicked(ImGuiMouseButton_Left) && !requests.toggle_pause && !requests.replay && !requests.stop)
      requests.open_player = true;
  }
  // The title row starts 8 px below the picture regardless of where the absolute-placed buttons
  // left the cursor.
  ImGui::SetCursorScreenPos(ImVec2(min.x, max.y + kTitleGap));
  mini_title_row(input.kind, input.name);
  return requests;
}

MiniPlayerInput mini_player_input(App& app, const Item& item, const PlaybackStatus& status,
                                  const PlayerSnapshot& values) {
  // The name is shared and the logo is a view into the item, so the item must outlive any use of
  // this input.
  return MiniPlayerInput{status,    app.playback.player.mpv(), values.buffering, values.paused, item.kind,
                         item.name, item.logo,  app.images.get()};
}

MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values) {
  // Pivot (1, 1) puts the window's bottom-right corner on the viewport's, then 20 px left and up.
  anchor_next_window(ImVec2(1, 1), ImVec2(-kCorner, -kCorner));
  ImGui::SetNextWindowSize(ImVec2(kMiniPictureWidth, kWindowHeight));
  // Zero padding starts the cursor at the window's corner, so the picture fills the frame edge to
  // edge.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##mini_player", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse);
  // Popped right after Begin, which reads them while setting up the window.
  ImGui::PopStyleVar(2);
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImDrawList& painter = *window->DrawList;
  const ImVec2 frame_min = window->Pos;
  const ImVec2 frame_max(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y);
  // Shadow and fill are drawn first in the window's draw list, so the picture and border paint
  // over them.
  paint_shadow(painter, frame_min, frame_max);
  painter.AddRectFilled(frame_min, frame_max, palette::window_fill, kRounding);
  // The picture's top corners follow the frame's.
  painter.PushClipRect(frame_min, frame_max, true);
  MiniPlayerRequests requests = mini_player(mini_player_input(app, item, status, values));
  painter.PopClipRect();
  // The 1 px border goes last, over the picture's edges.
  painter.AddRect(frame_min, frame_max, palette::stroke, kRounding, 0, 1.0f);
  ImGui::End();
  return requests;
}
