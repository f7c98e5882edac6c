#pragma once
// Centring in ImGui's left-to-right layout: the screens that stack elements down the middle of the
// panel (welcome, catalogue status) place each one by its known width.
#include <functional>

// Moves the cursor right so that an element `width` wide is centred in the available width (never
// left of the cursor).
void centre_next(float width);

// An area `width` wide (at most the available width) centred in the available width; `body` lays out
// inside it with that as its available width. Returns the area's height.
float centred_area(float width, const std::function<void()>& body);
