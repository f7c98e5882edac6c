#pragma once
// What goes into the font atlas: the sizes each face is baked at and the characters each size holds.
// Every character costs atlas space at every size (and start-up time), so the lists hold what the
// interface draws and no more.
#include <imgui.h>

#include <span>

// One baked size of a face. Sizes that show names, plots and errors from outside also get the letters
// of the scripts providers use; the rest hold only the interface's own characters.
struct BakedSize {
  float size;
  bool outside_text;
};

// The regular face: body text, names, glyphs of buttons and empty states.
inline constexpr BakedSize kRegularSizes[] = {
    {12, true},   {12.5f, true}, {13, true},  {13.5f, true}, {14, true},  {14.5f, true}, {15, true},
    {16, true},   {16.5f, false}, {17, true}, {18, false},   {19, false}, {20, true},    {24, true},
    {25, false},  {26, false},   {30, false}, {40, false},   {44, false},
};
// The semi-bold face ("bold"): titles and emphasis.
inline constexpr BakedSize kBoldSizes[] = {
    {10.5f, false}, {11, false}, {11.5f, false}, {14, false}, {15, true},  {16, true},  {17, false},
    {18, false},    {19, true},  {21, true},     {22, false}, {26, false}, {28, false}, {36, false},
};
// The monospace face: numbers and keys.
inline constexpr BakedSize kMonospaceSizes[] = {{12.5f, false}, {13, false}};

// Every character beyond ASCII that the interface's own texts use: typography, symbols and emoji.
// A glyph the faces lack is drawn from Symbola. A probe for tests (the ranges below include them).
std::span<const ImWchar> interface_characters();

// Glyph ranges (pairs, zero-terminated, owned by the program) for a size: printable ASCII and the
// interface's characters, plus the providers' scripts when `outside_text` is set.
const ImWchar* text_ranges(bool outside_text);
// The interface's characters alone, for merging Symbola under a face.
const ImWchar* symbol_ranges();
