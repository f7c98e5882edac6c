#pragma once
// The poster tile of a movie or series: poster, rating badge, favourite badge, title and second line.
#include <imgui.h>

#include "store/model.hpp"
#include "ui/widgets/interaction.hpp"

class ImageCache;

// A card is `width` wide and 1.5 × width + 46 high; the poster fills its top width × 1.5 width.
float poster_card_height(float width);

// Lays the card out at the cursor and paints it when visible. The caller decides what a click does and
// attaches the right-click menu to it (the card is the last item).
Response poster_card(ImageCache* images, const Item& item, float width, bool favourite);
