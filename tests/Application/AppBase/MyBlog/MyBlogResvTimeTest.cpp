// Tests of the reservation screen's date and time texts: every date order
// of the locale (with the Flash and keypad kinds), both clocks with the
// noon and midnight hours, the 12-hour conversions both ways, and the
// unset time.
#include <gtest/gtest.h>

#include <string>

#include "MyBlogResvTime.h"

namespace {

// The buffer starts as "unchanged", so a call that writes nothing shows up as that word instead of
// as an empty text.
std::string ResvDate(const TmDateTime& t, UINT32 format, const char* prefix = "") {
  char out[MY_BLOG_RESV_TEXT_MAX + 4] = "unchanged";
  MyBlogResvDateText(t, format, prefix, out, sizeof out);
  return out;
}

// The date is fixed because only the hour and minute matter to the clock text.
std::string ResvTime(int hour, int minute, UINT32 format, const char* prefix = "") {
  const TmDateTime t = {2009, 6, 15, hour, minute, 0};
  char out[MY_BLOG_RESV_TEXT_MAX + 4] = "unchanged";
  MyBlogResvTimeText(t, format, "AM", "PM", prefix, out, sizeof out);
  return out;
}

TEST(MyBlogResvTime, DateFollowsTheLocaleOrder) {
  const TmDateTime t = {2009, 6, 15, 10, 5, 0};
  struct DateCase {
    UINT32 format;
    const char* text;
    int flashType;
    int keypadStyle;
  };
  // The codes come in pairs that share one order, for example 9 and 48 for year, day, month. Day
  // 15 cannot be a month, so a swapped day and month would show. In these rows the keypad style is
  // 1 shifted left by the Flash type: type 2 goes with style 4.
  const DateCase cases[] = {
      {8, "15 / 06 / 2009", 0, 1},   {16, "15 / 06 / 2009", 0, 1}, {32, "06 / 15 / 2009", 1, 2},
      {240, "06 / 15 / 2009", 1, 2}, {9, "2009 / 15 / 06", 2, 4},  {48, "2009 / 15 / 06", 2, 4},
      {10, "2009 / 06 / 15", 3, 8},  {64, "2009 / 06 / 15", 3, 8},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(ResvDate(t, c.format), c.text);
    EXPECT_EQ(MyBlogDateOrderOf(c.format).flashType, c.flashType);
    EXPECT_EQ(MyBlogDateOrderOf(c.format).keypadStyle, c.keypadStyle);
  }
  EXPECT_EQ(ResvDate(t, 64, "lT="), "lT=2009 / 06 / 15");
  // An unknown format leaves the text as it was; the kinds fall back to 0 and 1.
  EXPECT_EQ(ResvDate(t, 77), "unchanged");
  // These are the kinds of the day-first order too, so they alone do not tell an unknown format
  // from codes 8 and 16.
  EXPECT_EQ(MyBlogDateOrderOf(77).flashType, 0);
  EXPECT_EQ(MyBlogDateOrderOf(77).keypadStyle, 1);
}

TEST(MyBlogResvTime, BothClocks) {
  EXPECT_EQ(ResvTime(9, 5, MY_BLOG_TIME_FORMAT_24H), "09:05");
  EXPECT_EQ(ResvTime(21, 30, MY_BLOG_TIME_FORMAT_24H, "lT="), "lT=21:30");
  // The text shows the midnight hour as 12, although MyBlogTo12Hour gives 0 for the same hour.
  EXPECT_EQ(ResvTime(0, 30, MY_BLOG_TIME_FORMAT_12H), "12:30AM");
  EXPECT_EQ(ResvTime(12, 30, MY_BLOG_TIME_FORMAT_12H), "12:30PM");
  EXPECT_EQ(ResvTime(13, 0, MY_BLOG_TIME_FORMAT_12H), "01:00PM");
  EXPECT_EQ(ResvTime(11, 59, MY_BLOG_TIME_FORMAT_12H), "11:59AM");
  // A format that is neither of the two clocks writes nothing, not even the prefix.
  EXPECT_EQ(ResvTime(11, 59, 0x2000), "unchanged");
  EXPECT_EQ(MyBlogTimeFlashType(MY_BLOG_TIME_FORMAT_24H), 1);
  EXPECT_EQ(MyBlogTimeFlashType(MY_BLOG_TIME_FORMAT_12H), 0);
  EXPECT_EQ(MyBlogTimeKeypadStyle(MY_BLOG_TIME_FORMAT_24H), 32);
  EXPECT_EQ(MyBlogTimeKeypadStyle(MY_BLOG_TIME_FORMAT_12H), 16);
}

TEST(MyBlogResvTime, TwelveHourConversions) {
  struct HourCase {
    int hour24, hour12, pm;
  };
  // Midnight converts to hour 0 of the morning, while noon stays 12 with pm set.
  const HourCase cases[] = {{0, 0, 0},   {1, 1, 0},  {11, 11, 0},
                            {12, 12, 1}, {13, 1, 1}, {23, 11, 1}};
  for (const HourCase& c : cases) {
    SCOPED_TRACE(c.hour24);
    // Both start at -1, a value no row expects, so an output left unwritten fails.
    int h = -1, pm = -1;
    MyBlogTo12Hour(c.hour24, &h, &pm);
    EXPECT_EQ(h, c.hour12);
    EXPECT_EQ(pm, c.pm);
  }
  // 12:30 PM is 12:30, 12:30 AM is 00:30.
  EXPECT_EQ(MyBlogFrom12Hour(12, 1), 12);
  EXPECT_EQ(MyBlogFrom12Hour(12, 0), 0);
  EXPECT_EQ(MyBlogFrom12Hour(1, 1), 13);
  EXPECT_EQ(MyBlogFrom12Hour(11, 1), 23);
  EXPECT_EQ(MyBlogFrom12Hour(7, 0), 7);
}

// The reset date 1900-01-01 is what marks a time as unset; a real date such as 2009-06-15 does not
// count as unset.
TEST(MyBlogResvTime, ResetTimeIsUnset) {
  TmDateTime t = {2009, 6, 15, 10, 5, 0};
  EXPECT_FALSE(MyBlogResvTimeIsUnset(t));
  MyBlogResvTimeReset(&t);
  EXPECT_EQ(t.year, 1900);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_TRUE(MyBlogResvTimeIsUnset(t));
}

}  // namespace
