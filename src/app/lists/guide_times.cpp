/*
 * Reads guide times against the clock. Differences are taken in 128 bits, so no pair of 64-bit
 * times can overflow. They become a progress fraction, the minutes left, or the entry on the air
 * now. App::now_airing_title looks that entry up in a channel's loaded guide.
 */
#include "app/lists/guide_times.hpp"

#include <algorithm>
#include <limits>

#include "app/app.hpp"

namespace {

__extension__ using Wide = __int128;

// a − b, exact: 128 bits hold every difference of two 64-bit values.
Wide difference(int64_t a, int64_t b) { return static_cast<Wide>(a) - static_cast<Wide>(b); }

}  // namespace

double guide_fraction(int64_t start, int64_t stop, int64_t now) {
  Wide length = difference(stop, start);
  // Lengths of zero, negative or 1 s all become 1, so the division never divides by zero. For
  // example, start 100, stop 100 and now 100 gives 0/1 = 0.
  if (length < 2) length = 1;
  const double fraction = static_cast<double>(difference(now, start)) / static_cast<double>(length);
  return std::clamp(fraction, 0.0, 1.0);
}

int64_t guide_minutes_left(int64_t stop, int64_t now) {
  // Example: 119 s left gives 1 minute, so the result is 1, while 180 s gives 3. A stop already
  // passed truncates toward zero and also returns 1.
  const Wide minutes = difference(stop, now) / 60;  // truncated toward zero
  if (minutes < 2) return 1;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  return minutes > kMost ? kMost : static_cast<int64_t>(minutes);
}

const GuideEntry* airing_entry(const std::vector<GuideEntry>& entries, int64_t now) {
  for (const GuideEntry& entry : entries)
    if (entry.start <= now && now < entry.stop) return &entry;
  return nullptr;
}

std::optional<std::string> App::now_airing_title(std::optional<uint64_t> stream_id) const {
  if (!stream_id) return std::nullopt;
  const auto found = catalogue.guide.find(*stream_id);
  if (found == catalogue.guide.end()) return std::nullopt;
  const std::vector<GuideEntry>* entries = found->second.state.ready_value();
  if (entries == nullptr) return std::nullopt;
  const GuideEntry* airing = airing_entry(*entries, services.unix_now());
  if (airing == nullptr) return std::nullopt;
  return airing->title;
}
