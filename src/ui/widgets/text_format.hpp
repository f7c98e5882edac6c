#pragma once
// Short texts the screens show: ages, dates, clock times, initials. Counts are in text/count_text.hpp,
// names cut to what a screen can hold in text/shown_text.hpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/local_time.hpp"
#include "text/shown_text.hpp"  // shown_name, which the screens use with these

// How long ago `at` (Unix seconds) was, against the system clock: "just now", "{n} min ago",
// "{n} h ago", "yesterday", "{n} days ago". Times in the future read "just now".
std::string time_ago(int64_t at);
// The same against a given current time, for callers that already read the clock.
std::string time_ago(int64_t at, int64_t now);

// The local calendar date of `at`, such as "5 Mar 2025"; empty outside the calendar's range. The
// reading's form is for callers that take local time from the App's services.
std::string format_date(int64_t at);
std::string format_date(const LocalTime& local);

// The local time of day of `at` as "HH:MM"; empty outside the calendar's range.
std::string format_clock(int64_t at);
std::string format_clock(const LocalTime& local);

// Up to two upper-cased initials of the first two alphanumeric words of `name` ("BBC One HD" gives
// "BO"); "•" when the name has no letter or digit at all. Only the shown part of the name is read.
std::string name_initials(std::string_view name);
