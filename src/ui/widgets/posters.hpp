#pragma once
// A poster or channel logo painted into a rectangle: the picture when the image cache has it, else a
// coloured placeholder with the name's initials. Pictures are asked for only while their rectangle is
// visible.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/shared_text.hpp"

class ImageCache;

// Index 0 … 7 into the placeholder colours: the lowest three bits of the title's 32-bit FNV-1a hash.
size_t placeholder_index(std::string_view title);
// A probe for tests: the colour a placeholder for the title is painted in.
ImU32 placeholder_colour(std::string_view title);

// The same index for a title as a catalogue holds it. A title of more than `kLongestHashedTitle` bytes
// (a provider may send megabytes) is hashed once and its index kept while the text lives in the
// catalogue, so that its posters cost no more per frame than any other's.
inline constexpr size_t kLongestHashedTitle = 4096;
size_t cached_placeholder_index(const SharedText& title);
// A probe for tests: how many long titles have been hashed so far (each one once while it is remembered).
uint64_t long_titles_hashed();

// Size of the initials in a placeholder `height` high: 0.32 × height within 11 … 42.
float initials_size(float height);

// Texture coordinates that fill a `rect` sized area with a `picture` sized image, cropped to keep its
// aspect (cover): the middle band of whichever side is too long.
struct UvRange {
  ImVec2 uv0, uv1;
};
UvRange cover_uv(ImVec2 rect, ImVec2 picture);

// Where a `picture` sized image is drawn inside [min, max] (contain): scaled to fit the rectangle shrunk
// by max(0.12 × height, 3) on every side, centred.
struct ScreenRect {
  ImVec2 min, max;
};
ScreenRect contain_rect(ImVec2 min, ImVec2 max, ImVec2 picture);

// Whether [min, max] lies at least partly inside the current clip rectangle of a window that draws.
bool rect_visible(ImVec2 min, ImVec2 max);

// Paints the picture of `url` (cover, or contain for logos) or the placeholder of `title` into [min, max]
// with corner radius `rounding`. Nothing is painted or asked for when the rectangle is not visible; a
// missing cache (tests without images) always gives the placeholder.
void poster_image(ImageCache* images, ImVec2 min, ImVec2 max, std::string_view url, const SharedText& title,
                  uint8_t rounding, bool contain);
