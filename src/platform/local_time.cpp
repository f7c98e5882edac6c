#include "platform/local_time.hpp"

#include <ctime>

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMaxYear = 262142;
constexpr int64_t kMinYear = -262143;

}  // namespace

std::optional<LocalTime> local_time_of(int64_t unix_seconds) {
  // Far beyond the calendar's range the conversion is not even attempted (time_t and tm_year limits).
  constexpr int64_t kLimit = (kMaxYear + 1) * 366 * kDay;
  if (unix_seconds > kLimit || unix_seconds < -kLimit) return std::nullopt;
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  const int64_t year = int64_t{tm.tm_year} + 1900;
  if (year > kMaxYear || year < kMinYear || tm.tm_mon < 0 || tm.tm_mon > 11) return std::nullopt;
  return LocalTime{year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}
