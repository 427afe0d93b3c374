// Formatted output: the debug formatter's conversions, floating point, bound
// and overflow mark; AcSprintfS's bounded result (also with the destination
// as one of its arguments); AcSprintfEx; the wide formatter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "AcPrintf.h"
#include "Capture.h"

namespace {

std::string Dbg(ULONG count, const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  AcDebugVsnprintf(buf, count, fmt, ap);
  va_end(ap);
  return buf;
}

TEST(AcDebugFormatter, IntegerAndTextConversions) {
  EXPECT_EQ(Dbg(64, "%u", 4294967295u), "4294967295");
  EXPECT_EQ(Dbg(64, "%llu", UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(Dbg(64, "%lld", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Dbg(64, "%05d", -42), "-00042");
  EXPECT_EQ(Dbg(64, "%5d|", 42), "   42|");
  EXPECT_EQ(Dbg(64, "%-5d|", 42), "42|");  // '-' turns padding off
  EXPECT_EQ(Dbg(64, "%04X %x", 0xBEEFu, 0xABu), "BEEF ab");
  EXPECT_EQ(Dbg(64, "%#x", 0x1000001u), "0x1000001");
  EXPECT_EQ(Dbg(64, "%s", static_cast<const char*>(nullptr)), "NULL");
  EXPECT_EQ(Dbg(64, "%10s|", "ab"), "ab|");  // width ignored for text
  EXPECT_EQ(Dbg(64, "%c%%", 'q'), "q%");
  EXPECT_EQ(Dbg(64, "%ld %lu", -5L, 7UL), "-5 7");
}

TEST(AcDebugFormatter, UnknownConversionsWriteQuestionMark) {
  EXPECT_EQ(Dbg(32, "%q|%lq|%llq"), "?|?|?");
}

TEST(AcDebugFormatter, WideTextWritesLowBytesEvenAtOddAddresses) {
  alignas(2) unsigned char storage[16] = {};
  unsigned char* odd = storage + 1;
  const char16_t text[] = u"Hi!";
  std::memcpy(odd, text, sizeof text);
  EXPECT_EQ(Dbg(32, "<%S>", reinterpret_cast<const WCHAR*>(odd)), "<Hi!>");
  EXPECT_EQ(Dbg(32, "%S", static_cast<const WCHAR*>(nullptr)), "NULL");
}

struct FloatCase {
  const char* format;
  double value;
  const char* expected;
};

TEST(AcDebugFormatter, FloatingPoint) {
  const FloatCase cases[] = {
      {"%f", 1.5, "1.5"},          {"%f", 1234567, "1.23457e+06"},
      {"%f", 0.0001, "0.0001"},    {"%f", 0.00001, "1e-05"},
      {"%f", 99999.94, "99999.9"}, {"%f", 99999.96, "100000"},
      {"%.2f", 1.2999, "1.30"},    {"%.2f", 1.005, "1.005"},
      {"%.1f", 1.25, "1.3"},       {"%.1f", 1.96, "2.0"},
      {"%g", -2.5, "-2.5"},        {"%f", 0.0, "0"},
      {"%f", 1e100, "1e+100"},     {"%f", std::numeric_limits<double>::infinity(), "Inf"},
      {"%f", std::nan(""), "NaN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Dbg(64, c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(AcDebugFormatter, OverflowEndsTheBufferWithTheMark) {
  char buf[32];
  int r = AcDebugSnprintf(buf, 32, "%s", std::string(40, 'a').c_str());
  EXPECT_EQ(r, 32);
  EXPECT_EQ(std::string(buf), std::string(22, 'a') + "OVERFLOW\n");
  EXPECT_EQ(buf[31], '\0');
  // Exactly fitting text is not an overflow.
  EXPECT_EQ(AcDebugSnprintf(buf, 32, "%s", std::string(31, 'b').c_str()), 31);
  EXPECT_EQ(AcDebugSnprintf(nullptr, 32, "x"), -1);
}

TEST(AcSprintfS, ReturnsTheLengthWhenTheTextFits) {
  char buf[16];
  EXPECT_EQ(AcSprintfS(buf, sizeof buf, "%s=%d", "key", 42), 6);
  EXPECT_STREQ(buf, "key=42");
}

TEST(AcSprintfS, TextThatDoesNotFitEmptiesTheBufferAtLevelZero) {
  capture::Reset();
  char buf[8] = "keep";
  EXPECT_EQ(AcSprintfS(buf, 8, "%s", "0123456789"), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_TRUE(capture::Reports().empty());
  EXPECT_EQ(AcSprintfS(buf, 8, "%s", "0123456"), 7);  // 7 characters + NUL fit
}

TEST(AcSprintfS, TextThatDoesNotFitIsReportedAtLevelOne) {
  capture::ExpectReports(ASSERTION_ASSERT, "0");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::Reset();
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  char buf[8];
  int line = __LINE__ + 1;
  EXPECT_EQ(AcSprintfS(buf, 8, "%s", "0123456789"), -1);
  EXPECT_STREQ(buf, "0123456");  // the cut text stays
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "0");
  EXPECT_EQ(
      r[0].message,
      "AcSprintfS: Buffer size(8) is too small to save the formatted string(size = 11). It is "
      "called at \"" +
          std::string(__FILE__) + "\":" + std::to_string(line) + "\n");
}

TEST(AcSprintfS, DestinationMayBeOneOfTheArguments) {
  char buf[32] = "abc";
  EXPECT_EQ(AcSprintfS(buf, sizeof buf, "%s-%s-%s", "x", buf, buf), 9);
  EXPECT_STREQ(buf, "x-abc-abc");
  char big[4096];
  std::memset(big, 'q', 2000);
  big[2000] = '\0';
  EXPECT_EQ(AcSprintfS(big, sizeof big, "<%s>", big), 2002);  // longer than the stack scratch
  EXPECT_EQ(big[0], '<');
  EXPECT_EQ(big[2001], '>');
}

TEST(AcSprintfS, MissingArgumentsGiveMinusOne) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(buffer != NULL)");
  capture::ExpectReports(ASSERTION_REQUIRE, "(bufferSize != 0)");
  capture::Reset();
  char buf[8];
  EXPECT_EQ(AcSprintfS(static_cast<char*>(nullptr), 8, "x"), -1);
  EXPECT_EQ(AcSprintfS(buf, 0, "x"), -1);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].expression, "(buffer != NULL)");
  EXPECT_EQ(r[1].expression, "(bufferSize != 0)");
}

TEST(AcSprintfEx, KnownSizeBoundsTheWrite) {
  char buf[8];
  EXPECT_EQ(AcSprintfEx(buf, sizeof buf, __FILE__, __LINE__, "%s", "0123456789"), 10);
  EXPECT_STREQ(buf, "0123456");
}

std::u16string W(const WCHAR* p) { return std::u16string(reinterpret_cast<const char16_t*>(p)); }
const WCHAR* L16(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }

TEST(AcSnwprintf, Conversions) {
  WCHAR buf[64];
  EXPECT_EQ(AcSnwprintf(buf, 64, L16(u"%X"), 255), 2);
  EXPECT_EQ(W(buf), u"ff");
  AcSnwprintf(buf, 64, L16(u"%.2f|%.2f"), 1.125, 1.5);
  EXPECT_EQ(W(buf), u"1.12|1.5");
  AcSnwprintf(buf, 64, L16(u"%05d %s %c"), -42, L16(u"txt"), 'A');
  EXPECT_EQ(W(buf), u"-00042 txt A");
  AcSnwprintf(buf, 64, L16(u"%u"), 4294967295u);
  EXPECT_EQ(W(buf), u"4294967295");
  AcSnwprintf(buf, 64, L16(u"%f %f %f"), 5000.25, 12345678.0, 0.5);
  EXPECT_EQ(W(buf), u"5000.25 1.234568e+07 0.5");
}

TEST(AcSnwprintf, TextReachingTheBoundIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(unsigned int)(cur_buffer_p - buffer) != count");
  capture::Reset();
  WCHAR buf[4];
  EXPECT_EQ(AcSnwprintf(buf, 4, L16(u"%s"), L16(u"abcdef")), -1);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "(unsigned int)(cur_buffer_p - buffer) != count");
}

}  // namespace
