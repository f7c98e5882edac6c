#pragma once
// Calendar and clock readings in the system's time zone (TZ, else the system's zone file), for the
// clocks and dates the screens show.
#include <cstdint>
#include <optional>

struct LocalTime {
  int64_t year = 1970;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 60 (a leap second)
  int weekday = 4;  // 0 = Sunday
};

// The local reading of `unix_seconds`; none outside the calendar the screens show (about 262,000 years
// either side of year 0) or when the system cannot convert it.
std::optional<LocalTime> local_time_of(int64_t unix_seconds);
