#pragma once
// The player's video in a draw list: a paint callback that has the player render its current frame when
// the painter reaches it, inside the draw list's clip rectangle. GUI thread only.
#include <imgui.h>

#include <memory>

class MpvPlayer;

// Adds to `painter` a paint callback that draws the video into [min, max] (points), followed by a reset
// of the painter's render state. The callback holds its own reference to the player.
void paint_video(ImDrawList& painter, ImVec2 min, ImVec2 max, std::shared_ptr<MpvPlayer> player);
