#pragma once
// Short texts the screens and messages show: counts, ages, dates, clock times, initials.
#include <cstdint>
#include <string>

// Decimal digits with "," between groups of three counted from the right: 1234567 gives "1,234,567".
std::string format_count(uint64_t number);
