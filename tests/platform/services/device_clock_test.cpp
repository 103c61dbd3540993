/*
 * Checks the date text, the calendar arithmetic and the replaceable clock behind DeviceClock. A
 * LocalDateTime goes out through FormatDateTime and back through ParseDateTime, and likewise
 * through Seconds and FromSeconds, and must return unchanged both ways. The text and calendar
 * tests work on fixed dates and do not read the clock. The clock test swaps the process-wide time
 * source, so it runs in a fixture that puts the system clock back.
 */
#include "platform/services/device_clock.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s}; }

struct ClockTest : ::testing::Test {
  // The fake clock is static state, so it is taken down even when a test stops early; otherwise
  // later tests would run on a frozen time.
  void TearDown() override { DeviceClock::UseSystem(); }
};

}  // namespace

TEST(DateTimeText, FormatsAndParsesBack) {
  struct Case {
    LocalDateTime t;
    const char* text;
  };
  const Case cases[] = {
      {At(2025, 3, 7, 18, 4, 9), "03/07/2025 18:04:09"},
      {At(2024, 2, 29, 0, 0, 0), "02/29/2024 00:00:00"},
      {At(1999, 12, 31, 23, 59, 59), "12/31/1999 23:59:59"},
      {At(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatDateTime(c.t), c.text);
    const auto back = ParseDateTime(c.text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.t);
  }
  // Single-digit fields and surrounding blanks are read too.
  EXPECT_EQ(ParseDateTime(" 3/7/2025 8:4:9\t"), At(2025, 3, 7, 8, 4, 9));
}

TEST(DateTimeText, RejectsAnythingElse) {
  const char* bad[] = {
      "",
      "garbage",
      "03/07/2025",              // no time
      "03/07/2025 18:04",        // no seconds
      "03/07/25 18:04:09",       // two-digit year
      "2025-03-07 18:04:09",     // another layout
      "03/07/2025T18:04:09",
      "03/07/2025  18:04:09",    // two spaces
      "03/07/2025 18:04:09 PM",  // trailing text
      "03/07/2025 18:04:09x",
      "13/01/2024 00:00:00",     // month 13
      "00/10/2024 00:00:00",
      "02/30/2024 00:00:00",     // no such day
      "02/29/2023 00:00:00",     // not a leap year
      "04/31/2024 00:00:00",
      "12/31/2024 24:00:00",
      "12/31/2024 23:60:00",
      "12/31/2024 23:59:60",
      "12/31/0000 23:59:59",     // no year 0
      "123/01/2024 00:00:00",
      "-1/01/2024 00:00:00",
      "01/01/20245 00:00:00",
      "99999999999999999999/1/2024 0:0:0",
      "０３/07/2025 18:04:09",   // full-width digits
  };
  for (const char* text : bad) EXPECT_FALSE(ParseDateTime(text)) << '"' << text << '"';
  // The length is given because a plain C string would stop at the NUL and leave a valid date: 19
  // characters of date, the NUL and four of junk make 24.
  const std::string withNul("03/07/2025 18:04:09\0junk", 24);
  EXPECT_FALSE(ParseDateTime(withNul));
}

TEST(DateTimeCalendar, DayOfYearWeekdayAndSpans) {
  struct Case {
    LocalDateTime t;
    int dayOfYear;
    int dayOfWeek;
  };
  const Case cases[] = {
      {At(2024, 1, 1), 1, 1},     // a Monday
      {At(2024, 3, 1), 61, 5},    // after 29 February
      {At(2023, 3, 1), 60, 3},
      {At(2024, 12, 31), 366, 2},
      {At(2023, 12, 31), 365, 0},
      {At(2000, 2, 29), 60, 2},   // 2000 is a leap year, 1900 was not
      {At(1900, 3, 1), 60, 4},
  };
  // Days count from 1, and weekdays from 0 for Sunday. 1 March 2024 is day 31 + 29 + 1 = 61, and a
  // year without a leap day gives 60.
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateTime(c.t));
    EXPECT_EQ(c.t.dayOfYear(), c.dayOfYear);
    EXPECT_EQ(c.t.dayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(LocalDateTime::FromSeconds(c.t.Seconds()), c.t);
  }

  // One hour to midnight, the whole of 1 January, then 1:02:03 make 26:02:03, which splits into 1
  // day and 2:02:03.
  const TimeSpan span = At(2025, 1, 2, 1, 2, 3) - At(2024, 12, 31, 23, 0, 0);
  EXPECT_EQ(span.totalSeconds, 26 * 3600 + 2 * 60 + 3);
  EXPECT_EQ(span.days(), 1);
  EXPECT_EQ(span.hours(), 2);
  EXPECT_EQ(span.minutes(), 2);
  EXPECT_EQ(span.seconds(), 3);
  EXPECT_LT(At(2024, 12, 31, 23, 59, 59), At(2025, 1, 1));
}

TEST_F(ClockTest, AFakeClockStandsStillAndMovesOnlyWhenTold) {
  DeviceClock::SetFake(At(2024, 12, 31, 23, 59, 30));
  EXPECT_TRUE(DeviceClock::isFake());
  EXPECT_EQ(DeviceClock::Now(), At(2024, 12, 31, 23, 59, 30));
  EXPECT_EQ(DeviceClock::Now(), At(2024, 12, 31, 23, 59, 30));
  // 30 s reach midnight and the last one lands on 00:00:01, so day, month and year roll over
  // together.
  DeviceClock::AdvanceFake(31);
  const LocalDateTime t = DeviceClock::Now();
  EXPECT_EQ(t, At(2025, 1, 1, 0, 0, 1));
  EXPECT_EQ(t.dayOfYear(), 1) << "a new year starts the day count again";
  DeviceClock::AdvanceFake(-86400);
  EXPECT_EQ(DeviceClock::Now(), At(2024, 12, 31, 0, 0, 1));

  DeviceClock::UseSystem();
  EXPECT_FALSE(DeviceClock::isFake());
  const LocalDateTime now = DeviceClock::Now();
  EXPECT_TRUE(now.valid());
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(ParseDateTime(FormatDateTime(now)), now);
}
