#pragma once
// Reading a channel's TV guide against the clock. Guide times come from the provider as any signed
// 64-bit values; nothing here overflows on them.
#include <cstdint>
#include <vector>

#include "provider/detail_records.hpp"

// How far the programme from `start` to `stop` has run at `now`, 0 … 1. A programme shorter than 2 s
// counts as 1 s long.
double guide_fraction(int64_t start, int64_t stop, int64_t now);

// Whole minutes left until `stop` (truncated); 1 when that is below 2.
int64_t guide_minutes_left(int64_t stop, int64_t now);

// The first programme of `entries` on the air at `now` (start ≤ now < stop); null when none is.
const GuideEntry* airing_entry(const std::vector<GuideEntry>& entries, int64_t now);
