/*
 * Converts local dates and times to and from a count of seconds, reads and writes them as text,
 * and supplies the current time from the system or from a settable fake. The arithmetic goes
 * through day numbers and knows no time zones or clock changes: a day is 86400 seconds. Now looks
 * at the shared fake first, so once that is on, its callers see the same controlled time.
 */
#include "platform/services/device_clock.h"

#include <cstdio>
#include <ctime>

namespace eng {
namespace {

// Days from 1970-01-01 to year-month-day on the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years. For 1970-01-01 the era is 4, yoe 369 and doy 306,
  // so doe is 135080 and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is 1
// January 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// C++ division rounds towards zero, this rounds down: -1 over 86400 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads 1..maxDigits decimal digits at `at`.
bool Number(std::string_view s, std::size_t& at, int minDigits, int maxDigits, int& out) {
  int n = 0, digits = 0;
  while (at < s.size() && digits < maxDigits && s[at] >= '0' && s[at] <= '9') {
    n = n * 10 + (s[at] - '0');
    ++at;
    ++digits;
  }
  // The position has moved even on failure, but out is untouched; ParseDateTime then gives up on
  // the whole text.
  if (digits < minDigits) return false;
  out = n;
  return true;
}

bool Expect(std::string_view s, std::size_t& at, char c) {
  if (at >= s.size() || s[at] != c) return false;
  ++at;
  return true;
}

struct FakeClock {
  bool on = false;
  LocalDateTime now;
};
FakeClock& Fake() {
  static FakeClock f;
  return f;
}

}  // namespace

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 has 0 days, which is how valid() rejects it without a test of its own.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::valid() const {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int LocalDateTime::dayOfYear() const {
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

int LocalDateTime::dayOfWeek() const {
  const std::int64_t days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
  // Sunday is 0. Day 0 gives 4, a Thursday; the added 7 keeps days before 1970 positive, so day -5
  // gives 6, a Saturday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::int64_t LocalDateTime::Seconds() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t s) {
  // One second before 1970 becomes day -1 with 86399 seconds left: 1969-12-31 23:59:59.
  const std::int64_t days = FloorDiv(s, 86400);
  const std::int64_t rest = s - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string FormatDateTime(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
  return buf;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  LocalDateTime t;
  std::size_t at = 0;
  // The steps run left to right and share the position, stopping at the first mismatch. "3/7/2024
  // 9:05:00" passes; a two-digit year or trailing text does not.
  const bool shape = Number(s, at, 1, 2, t.month) && Expect(s, at, '/') && Number(s, at, 1, 2, t.day) &&
                     Expect(s, at, '/') && Number(s, at, 4, 4, t.year) && Expect(s, at, ' ') &&
                     Number(s, at, 1, 2, t.hour) && Expect(s, at, ':') && Number(s, at, 1, 2, t.minute) &&
                     Expect(s, at, ':') && Number(s, at, 1, 2, t.second) && at == s.size();
  // 02/30/2023 has the right shape but is no real date, so it is refused here.
  if (!shape || !t.valid()) return std::nullopt;
  return t;
}

LocalDateTime DeviceClock::Now() {
  if (Fake().on) return Fake().now;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDateTime t;
  // The C library counts years from 1900 and months from 0.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return t;
}

// The fake stands still until it is set again or advanced.
void DeviceClock::SetFake(const LocalDateTime& t) {
  Fake().on = true;
  Fake().now = t;
}

void DeviceClock::AdvanceFake(std::int64_t seconds) {
  // The first advance freezes the clock at the present moment and moves on from there.
  if (!Fake().on) SetFake(Now());
  Fake().now = Fake().now.AddSeconds(seconds);
}

// The stored time remains but is not picked up again: a later AdvanceFake starts from the system's
// time.
void DeviceClock::UseSystem() { Fake().on = false; }
bool DeviceClock::isFake() { return Fake().on; }

}  // namespace eng
