#pragma once
// The busy sign: an arc that turns once a second. A spinner notes that it was shown, and the frame then
// asks for the next one soon enough for it to turn smoothly: the work it waits for (a poll without
// network, say) may bring no repaints for seconds.
#include <imgui.h>

// How soon the next frame is due while a spinner shows: about 30 frames a second, as the load card.
constexpr double kSpinnerFrameSeconds = 0.033;

// Lays out a `size` x `size` square at the cursor and draws the arc in it. The square is an item, so a
// hover text can follow.
void spinner(float size, ImU32 colour);

// The arc alone into a square of the caller's (the pairing panel's placeholder, the mini player).
void paint_spinner(ImDrawList& painter, ImVec2 centre, float size, ImU32 colour, double time);

// Whether a spinner was painted inside its painter's visible area in the current frame of the current
// ImGui context. The frame asks once, at its end: the note is taken by the question.
bool spinner_shown_this_frame();
