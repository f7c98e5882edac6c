#pragma once
// A value that glides to its target: when the target changes it moves there in a straight line over
// `duration` seconds of `now`. The first reading under an id is the target itself. Kept in the current
// window's state storage between frames.
#include <imgui.h>

float animated_value(ImGuiID id, float target, float duration, double now);
