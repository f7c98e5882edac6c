#pragma once
// Placement shared by the player's floating windows: fixed to a corner of the window, no decoration.
#include <imgui.h>

inline constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                                  ImGuiWindowFlags_NoSavedSettings |
                                                  ImGuiWindowFlags_AlwaysAutoResize |
                                                  ImGuiWindowFlags_NoFocusOnAppearing;

// Places the next window with its `corner_pivot` corner at the same corner of the main viewport, moved
// by `offset`.
void anchor_next_window(ImVec2 corner_pivot, ImVec2 offset);
