#pragma once
// The device's local date and time: the only way game code reads the wall
// clock (the daily reward does; nothing inside play may). Tests and replays
// fix it with SetFake and move it with AdvanceFake.
//
// The text form is "MM/dd/yyyy HH:mm:ss" (24-hour, zero-padded), for example
// "03/07/2025 18:04:09"; ParseDateTime reads it back (and accepts single-digit
// fields) and rejects anything else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A local calendar date and time of day, without a time zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  int dayOfYear() const;  // 1..366
  int dayOfWeek() const;  // 0 Sunday .. 6 Saturday
  bool valid() const;

  // Seconds since 1970-01-01 00:00:00 on the same local calendar (no zone,
  // no leap seconds); differences of two give the span between them.
  std::int64_t Seconds() const;
  static LocalDateTime FromSeconds(std::int64_t seconds);
  LocalDateTime AddSeconds(std::int64_t seconds) const { return FromSeconds(Seconds() + seconds); }

  bool operator==(const LocalDateTime&) const = default;
  auto operator<=>(const LocalDateTime&) const = default;  // chronological: fields compare in order
};

// The time between two moments, as its total and as day/hour/minute/second parts.
struct TimeSpan {
  std::int64_t totalSeconds = 0;
  std::int64_t days() const { return totalSeconds / 86400; }
  int hours() const { return static_cast<int>(totalSeconds / 3600 % 24); }
  int minutes() const { return static_cast<int>(totalSeconds / 60 % 60); }
  int seconds() const { return static_cast<int>(totalSeconds % 60); }
};
inline TimeSpan operator-(const LocalDateTime& a, const LocalDateTime& b) { return {a.Seconds() - b.Seconds()}; }

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month out of range

std::string FormatDateTime(const LocalDateTime& t);
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

class DeviceClock {
 public:
  DeviceClock() = delete;

  // The local date and time: the system clock's, or the fake one while set.
  static LocalDateTime Now();
  // Freezes the clock at `t` until AdvanceFake moves it or UseSystem ends it.
  static void SetFake(const LocalDateTime& t);
  static void AdvanceFake(std::int64_t seconds);
  static void UseSystem();
  static bool isFake();
};

}  // namespace eng
