#pragma once
// Small helpers of the application core: track ids as text.
#include <cstdint>
#include <string>

// Decimal digits with a leading minus for negative values; no grouping, no plus sign.
std::string format_i64(int64_t value);
