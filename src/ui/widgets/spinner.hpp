#pragma once
// The busy sign: an arc that turns once a second. It does not ask for repaints itself; whoever shows it
// has work running that repaints.
#include <imgui.h>

// Lays out a `size` x `size` square at the cursor and draws the arc in it. The square is an item, so a
// hover text can follow.
void spinner(float size, ImU32 colour);

// The arc alone into a square of the caller's (the pairing panel's placeholder, the mini player).
void paint_spinner(ImDrawList& painter, ImVec2 centre, float size, ImU32 colour, double time);
