#pragma once
// The column of channel numbers beside a list of channel rows: every number right-aligned in it, the
// column as wide as the list's largest number.
#include <cstdint>

// The width every number up to `largest` takes in the proportional face at `size`: its places in the
// widest digit (digits differ in width), so that no number of the list is cut.
float number_column_width(uint32_t largest, float size);
