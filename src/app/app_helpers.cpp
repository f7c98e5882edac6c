#include "app/app_helpers.hpp"

std::string format_i64(int64_t value) { return std::to_string(value); }
