/*
 * Tests the panel layout functions under HeadlessImGui, whose default size is 1280x740. Each
 * layout starts as the whole window, and side, top and central panels take their pieces in call
 * order and report a PanelPlacement. body_region records where each body callback's cursor starts
 * and how much room it has, and fill_of reads backgrounds from the first vertex of each named
 * window's draw list in a later frame. The other tests cover fixed sizes under dragging, the
 * margin-free black player panel, panels nested in a central panel's content, scrolling on request
 * in show_scroll_area, and column alignment in show_grid.
 */
#include "ui/widgets/panels.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/headless_imgui.hpp"
#include "ui/widgets/palette.hpp"

namespace {

struct Seen {
  ImVec2 cursor;
  ImVec2 avail;
};

// Called inside a body callback; it records the body's starting cursor and available room at that
// moment.
Seen body_region() { return Seen{ImGui::GetCursorScreenPos(), ImGui::GetContentRegionAvail()}; }

void expect_vec(ImVec2 actual, ImVec2 expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// The first vertex of a window's draw list is its background fill.
ImU32 fill_of(const char* name) {
  ImGuiWindow* window = ImGui::FindWindowByName(name);
  // Returns 0 when the window does not exist or has drawn nothing.
  if (window == nullptr || window->DrawList->VtxBuffer.empty()) return 0;
  return window->DrawList->VtxBuffer[0].col;
}

}  // namespace

TEST(Panels, BrowsingLayoutKeepsExactSizesAtEveryWindowSize) {
  for (ImVec2 size : {ImVec2(1280, 740), ImVec2(960, 600), ImVec2(1920, 1080)}) {
    HeadlessImGui gui(size);
    Seen side{}, top{}, central{};
    PanelPlacement side_at{}, top_at{}, central_at{};
    ImU32 side_fill = 0, top_fill = 0, central_fill = 0;
    // The sidebar takes the left 240 px first, the top bar takes 66 px of what remains, and the
    // central panel fills the rest, so the call order sets the geometry.
    gui.frame([&] {
      PanelLayout layout = PanelLayout::window();
      side_at = show_side_panel(layout, kSidebarPanel, [&] { side = body_region(); });
      top_at = show_top_panel(layout, kTopBarPanel, [&] { top = body_region(); });
      central_at = show_central_panel(layout, "##central", kBrowsingCentralFrame, [&] { central = body_region(); });
    });
    // The fills are read in the next frame, from the draw lists that the first frame left behind.
    gui.frame([&] {
      side_fill = fill_of("##sidebar");
      top_fill = fill_of("##top_bar");
      central_fill = fill_of("##central");
    });
    expect_vec(side_at.outer_min, ImVec2(0, 0), "sidebar origin");
    expect_vec(side_at.outer_max, ImVec2(240, size.y), "sidebar corner");
    // Sidebar margins are 14 left and right (240 - 28) and 18 top and 14 bottom (size.y - 32). The
    // top bar leaves 24 on the left and 20 on the right, and 14 top and 12 bottom. The central
    // panel leaves 24 left and right, 4 top and none at the bottom: at 1280x740 its body is 992 by
    // 670.
    expect_vec(side.cursor, ImVec2(14, 18), "sidebar body origin");
    expect_vec(side.avail, ImVec2(240 - 28, size.y - 32), "sidebar body size");
    expect_vec(top_at.outer_min, ImVec2(240, 0), "top bar origin");
    expect_vec(top_at.outer_max, ImVec2(size.x, 66), "top bar corner");
    expect_vec(top.cursor, ImVec2(264, 14), "top bar body origin");
    expect_vec(top.avail, ImVec2(size.x - 240 - 44, 66 - 26), "top bar body size");
    expect_vec(central_at.outer_min, ImVec2(240, 66), "central origin");
    expect_vec(central_at.outer_max, size, "central corner");
    expect_vec(central.cursor, ImVec2(264, 70), "central body origin");
    expect_vec(central.avail, ImVec2(size.x - 240 - 48, size.y - 66 - 4), "central body size");
    EXPECT_EQ(side_fill, palette::sidebar_fill);
    EXPECT_EQ(top_fill, palette::panel_fill);
    EXPECT_EQ(central_fill, palette::panel_fill);
  }
}

TEST(Panels, PanelsCannotBeResizedByDragging) {
  HeadlessImGui gui;
  auto layout_frame = [] {
    PanelLayout layout = PanelLayout::window();
    show_side_panel(layout, kSidebarPanel, [] {});
    show_top_panel(layout, kTopBarPanel, [] {});
    show_central_panel(layout, "##central", kBrowsingCentralFrame, [] {});
  };
  gui.frame(layout_frame);
  ImGuiIO& io = gui.io();
  // x 239 is the sidebar's last pixel column, on its right edge. Pressing there and dragging to
  // 400 must leave both panel sizes unchanged.
  io.MousePos = ImVec2(239, 300);  // the sidebar's right edge
  gui.frame(layout_frame);
  io.MouseDown[0] = true;
  gui.frame(layout_frame);
  io.MousePos = ImVec2(400, 300);
  gui.frame(layout_frame);
  gui.frame(layout_frame);
  io.MouseDown[0] = false;
  gui.frame(layout_frame);
  EXPECT_FLOAT_EQ(ImGui::FindWindowByName("##sidebar")->Size.x, 240.0f);
  EXPECT_FLOAT_EQ(ImGui::FindWindowByName("##top_bar")->Size.y, 66.0f);
}

TEST(Panels, PlayerScreenIsOneBlackPanelWithoutMargins) {
  HeadlessImGui gui;
  Seen player{};
  PanelPlacement at{};
  gui.frame([&] {
    PanelLayout layout = PanelLayout::window();
    at = show_central_panel(layout, "##player", kPlayerCentralFrame, [&] { player = body_region(); });
  });
  gui.frame([&] {
    PanelLayout layout = PanelLayout::window();
    show_central_panel(layout, "##player", kPlayerCentralFrame, [] {});
    EXPECT_EQ(fill_of("##player"), palette::black);
  });
  expect_vec(at.outer_min, ImVec2(0, 0), "player origin");
  expect_vec(player.cursor, ImVec2(0, 0), "player body origin");
  expect_vec(player.avail, ImVec2(1280, 740), "player body size");
  // Only the central panel was shown in this context, so no sidebar or top bar window exists.
  EXPECT_EQ(ImGui::FindWindowByName("##sidebar"), nullptr);
  EXPECT_EQ(ImGui::FindWindowByName("##top_bar"), nullptr);
}

TEST(Panels, NestedPanelsShareTheParentArea) {
  HeadlessImGui gui;
  PanelPlacement left{}, rest{};
  gui.frame([&] {
    PanelLayout window = PanelLayout::window();
    show_central_panel(window, "##central", kBrowsingCentralFrame, [&] {
      PanelLayout inside = current_content_layout();
      left = show_side_panel_inside(inside, SidePanelSettings{"##categories", 200, PanelFrame{}}, [] {});
      rest = show_central_panel_inside(inside, "##items", PanelFrame{8, 8, 8, 8, palette::panel_fill}, [] {});
    });
  });
  // The central body spans x 24 to 1256 and y 4 to 740. The category panel has no margins, so it
  // covers 24 to 224 at full height. The item list starts at 224; with 8 px margins its body runs
  // from (232, 12) to (1248, 732).
  expect_vec(left.outer_min, ImVec2(24, 4), "category panel origin");
  expect_vec(left.outer_max, ImVec2(224, 740), "category panel corner");
  expect_vec(rest.inner_min, ImVec2(232, 12), "item list body origin");
  expect_vec(rest.inner_max, ImVec2(1256 - 8, 732), "item list body corner");
}

TEST(Panels, ScrollAreaReportsContentAndScrollsOnRequest) {
  HeadlessImGui gui;
  ScrollOutput out{};
  auto body = [] {
    for (int i = 0; i < 100; ++i) ImGui::Dummy(ImVec2(100, 50));
  };
  // The area is 300x400, and 100 items of 50 px add up to more than 5000 px of content.
  ScrollSettings settings{"##list"};
  settings.size = ImVec2(300, 400);
  gui.frame([&] {
    ImGui::Begin("host");
    out = show_scroll_area(settings, body);
    ImGui::End();
  });
  EXPECT_FLOAT_EQ(out.offset.y, 0.0f);
  EXPECT_GT(out.content_size.y, 100 * 50.0f);
  settings.scroll_to_y = 580.0f;
  gui.frame([&] {
    ImGui::Begin("host");
    out = show_scroll_area(settings, body);
    ImGui::End();
  });
  // The offset is checked a frame after the request is cleared, so the scroll must stay at 580
  // without being asked for again.
  settings.scroll_to_y.reset();
  gui.frame([&] {
    ImGui::Begin("host");
    out = show_scroll_area(settings, body);
    ImGui::End();
  });
  EXPECT_FLOAT_EQ(out.offset.y, 580.0f);
}

TEST(Panels, GridLinesUpColumns) {
  HeadlessImGui gui;
  float first_row_x = 0, second_row_x = 0;
  gui.frame([&] {
    ImGui::Begin("host");
    show_grid(GridSettings{"##stats", 2, ImVec2(8, 4), true}, [&] {
      ImGui::TableNextColumn();
      ImGui::TextUnformatted("Short");
      ImGui::TableNextColumn();
      first_row_x = ImGui::GetCursorScreenPos().x;
      ImGui::TextUnformatted("1");
      ImGui::TableNextColumn();
      ImGui::TextUnformatted("A much longer label");
      ImGui::TableNextColumn();
      second_row_x = ImGui::GetCursorScreenPos().x;
      ImGui::TextUnformatted("2");
    });
    ImGui::End();
  });
  gui.frame([&] {});
  // The second column starts at the same x in both rows, even though the second row's first cell
  // is much wider.
  EXPECT_FLOAT_EQ(first_row_x, second_row_x);
}
