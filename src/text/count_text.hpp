#pragma once
// Counts as the program writes them, for messages from every layer.
#include <cstdint>
#include <string>

// Decimal digits with "," between groups of three counted from the right: 1234567 gives "1,234,567".
std::string format_count(uint64_t number);
