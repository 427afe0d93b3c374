// Formatted output: the debug formatter's conversions, floating point, bound
// and overflow mark; AcSprintfS's bounded result (also with the destination
// as one of its arguments); AcSprintfEx; the wide formatter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "AcPrintf.h"
#include "Capture.h"

namespace {

// Passes its arguments as a va_list to AcDebugVsnprintf and returns the text. count is handed on
// as the bound, so it must not exceed the 512 bytes of buf. The formatter's result is dropped
// here; tests that need the length call AcDebugSnprintf themselves.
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
  // The width counts digits only: five digits, then the sign in front, so six characters. The C
  // library counts the sign and would give "-0042".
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
  // An unknown letter takes its length prefix with it: "%llq" gives one question mark, not three.
  EXPECT_EQ(Dbg(32, "%q|%lq|%llq"), "?|?|?");
  // After l or ll only d and u (and the hexadecimal forms) are conversions.
  EXPECT_EQ(Dbg(32, "%li|%lli|%lc", 5L, 5LL, 0L), "?|?|?");
}

// One call with a missing argument: the result it gave, the result wanted, and the text of the
// report it must file.
struct MissingArgCase {
  const char* function;
  int result;
  int expected;
  const char* expression;
  const char* message;
};

// Reaches the unbounded va_list form. Nothing limits the write, so buffer must hold the whole
// text.
int CallVsprintf(char* buffer, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = _AcDebugVsprintf(buffer, format, ap);
  va_end(ap);
  return r;
}

// The bound is fixed at 16, so a non-null buffer needs at least 16 characters.
int CallVsnprintf(char* buffer, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = AcDebugVsnprintf(buffer, 16, format, ap);
  va_end(ap);
  return r;
}

// The bound of 16 counts WCHARs, not bytes, and matches wbuf in the test below.
int CallVsnwprintf(WCHAR* buffer, const WCHAR* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = AcVsnwprintf(buffer, 16, format, ap);
  va_end(ap);
  return r;
}

// The unbounded form has no precision (the '.' is the conversion letter, an
// unknown one) and no %S.
TEST(AcDebugFormatter, UnboundedFormHasNoPrecisionAndNoWideText) {
  char buf[64];
  // Traced: the width 5 is read, '.' becomes '?', "2f" is then plain text, '|' is copied and %S
  // becomes '?', which makes five characters.
  EXPECT_EQ(CallVsprintf(buf, "%5.2f|%S", 1.5, static_cast<const WCHAR*>(nullptr)), 5);
  EXPECT_STREQ(buf, "?2f|?");
  EXPECT_EQ(CallVsprintf(buf, "%04d %.1f", 42, 2.0), 8);
  EXPECT_STREQ(buf, "0042 ?1f");
  // The bounded form does read a precision. 2.0 with three places still prints as "2", because
  // trailing zeros are dropped here.
  EXPECT_EQ(Dbg(64, "%.f|%.3f", 1.2345678, 2.0), "1.23457|2");  // a bare '.' means 6
}

TEST(AcFormatters, MissingBufferOrFormatIsARequireWithItsText) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::Reset();
  char buf[16];
  WCHAR wbuf[16];
  const WCHAR wfmt[] = {'x', 0};
  // The calls run while this table is being initialised, and a braced list is evaluated from left
  // to right. Report i therefore belongs to row i; a new row must file exactly one report or the
  // pairing below shifts. The debug forms answer -1, the wide ones 0.
  const MissingArgCase cases[] = {
      {"AcDebugVsnprintf buffer", CallVsnprintf(nullptr, "x"), -1, "(buffer)",
       "AcDebugVsnprintf : buffer is NULL!\n"},
      {"AcDebugVsnprintf format", CallVsnprintf(buf, nullptr), -1, "(format)",
       "AcDebugVsnprintf : format is NULL!\n"},
      {"_AcDebugVsprintf buffer", CallVsprintf(nullptr, "x"), -1, "(buffer)",
       "_AcDebugVsprintf : buffer is NULL!\n"},
      {"_AcDebugVsprintf format", CallVsprintf(buf, nullptr), -1, "(format)",
       "_AcDebugVsprintf : format is NULL!\n"},
      {"AcVsnwprintf buffer", CallVsnwprintf(nullptr, wfmt), 0, "(buffer)",
       "AcVsnwprintf : Input Buffer is Null!\n"},
      {"AcVsnwprintf format", CallVsnwprintf(wbuf, nullptr), 0, "(format)",
       "AcVsnwprintf : format Buffer is Null!\n"},
      {"AcSnwprintf buffer", AcSnwprintf(nullptr, 16, wfmt), 0, "(buffer)",
       "AcSnwprintf : Input Buffer is Null!\n"},
      {"AcSnwprintf format", AcSnwprintf(wbuf, 16, nullptr), 0, "(format)",
       "AcSnwprintf : format Buffer is Null!\n"},
      {"AcItow buffer", AcItow(5, nullptr, 10, 0, ' ') == nullptr ? 0 : 1, 0, "(buffer)",
       "AcItow : Input Buffer is Null!\n"},
  };
  auto r = capture::Reports();
  // Must stop the test on a wrong count, since the loop indexes r by the table's length.
  ASSERT_EQ(r.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result, cases[i].expected) << cases[i].function;
    EXPECT_EQ(r[i].kind, ASSERTION_REQUIRE) << cases[i].function;
    EXPECT_EQ(r[i].expression, cases[i].expression) << cases[i].function;
    EXPECT_EQ(r[i].message, cases[i].message) << cases[i].function;
  }
  // The variadic debug forms answer -1 without a report.
  capture::Reset();
  EXPECT_EQ(AcDebugSprintf(nullptr, "x"), -1);
  EXPECT_EQ(AcDebugSnprintf(buf, 16, nullptr), -1);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(AcDebugFormatter, WideTextWritesLowBytesEvenAtOddAddresses) {
  // The alignment to 2 makes storage + 1 certainly odd.
  alignas(2) unsigned char storage[16] = {};
  unsigned char* odd = storage + 1;
  const char16_t text[] = u"Hi!";
  // Copied as bytes because storing a char16_t at an odd address is undefined. Three letters and
  // the terminator take 8 of the 15 bytes left.
  std::memcpy(odd, text, sizeof text);
  EXPECT_EQ(Dbg(32, "<%S>", reinterpret_cast<const WCHAR*>(odd)), "<Hi!>");
  EXPECT_EQ(Dbg(32, "%S", static_cast<const WCHAR*>(nullptr)), "NULL");
}

// A number, the format applied to it and the exact text wanted. The texts are written out because
// this %f does not follow the C library's.
struct FloatCase {
  const char* format;
  double value;
  const char* expected;
};

TEST(AcDebugFormatter, FloatingPoint) {
  // Without a precision %f behaves like C's %g: six significant digits, no trailing zeros, and an
  // exponent below 0.0001 or from a million up. So 99999.96 rounds to 100000, while 1234567 turns
  // into 1.23457e+06. With a precision, halves round up: 1.25 to one place gives 1.3, and 1.96
  // carries into 2.0.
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
  // On overflow the result is the bound itself. The mark has 9 characters and the terminator takes
  // one, so 32 - 9 - 1 = 22 characters of the text remain. A result below the bound, such as 31
  // further down, means the text is whole.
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
  // Ten characters and a terminator need 11 bytes but only 8 exist. At this level the failure
  // shows only in the -1 and the emptied buffer, so callers have to check the result.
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
  // Has to stay directly above the call: the report quotes the line on which AcSprintfS is called,
  // and this computes it as the next one.
  int line = __LINE__ + 1;
  EXPECT_EQ(AcSprintfS(buf, 8, "%s", "0123456789"), -1);
  EXPECT_STREQ(buf, "0123456");  // the cut text stays
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "0");
  // The size in the message includes the terminator: 10 characters + 1 = 11.
  EXPECT_EQ(
      r[0].message,
      "AcSprintfS: Buffer size(8) is too small to save the formatted string(size = 11). It is "
      "called at \"" +
          std::string(__FILE__) + "\":" + std::to_string(line) + "\n");
}

TEST(AcSprintfS, DestinationMayBeOneOfTheArguments) {
  char buf[32] = "abc";
  // The text cannot be built in place: writing "x-" into buf would destroy "abc" before the two %s
  // read it.
  EXPECT_EQ(AcSprintfS(buf, sizeof buf, "%s-%s-%s", "x", buf, buf), 9);
  EXPECT_STREQ(buf, "x-abc-abc");
  char big[4096];
  std::memset(big, 'q', 2000);
  big[2000] = '\0';
  // 2000 characters plus the two brackets give 2002. Checking both ends shows that nothing was
  // cut.
  EXPECT_EQ(AcSprintfS(big, sizeof big, "<%s>", big), 2002);  // longer than the stack scratch
  EXPECT_EQ(big[0], '<');
  EXPECT_EQ(big[2001], '>');
}

TEST(AcSprintfS, MissingArgumentsGiveMinusOne) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(buffer != NULL)");
  capture::ExpectReports(ASSERTION_REQUIRE, "(bufferSize != 0)");
  capture::Reset();
  char buf[8];
  // Each call breaks one precondition only, so the two reports come in the order of the calls.
  EXPECT_EQ(AcSprintfS(static_cast<char*>(nullptr), 8, "x"), -1);
  EXPECT_EQ(AcSprintfS(buf, 0, "x"), -1);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].expression, "(buffer != NULL)");
  EXPECT_EQ(r[1].expression, "(bufferSize != 0)");
}

TEST(AcSprintfEx, KnownSizeBoundsTheWrite) {
  char buf[8];
  // The result is the length of the full text, 10, although only 7 characters and the terminator
  // are stored. AcSprintfS answers -1 in the same situation, so the two results must not be tested
  // alike.
  EXPECT_EQ(AcSprintfEx(buf, sizeof buf, __FILE__, __LINE__, "%s", "0123456789"), 10);
  EXPECT_STREQ(buf, "0123456");
}

TEST(AcSprintfS, MissingFormatIsAnAssertionAboveLevelZero) {
  capture::ExpectReports(ASSERTION_ASSERT, "0");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::Reset();
  char buf[8];
  // Calls the Ex form directly, so that the file and line in the message are the constants given
  // here.
  EXPECT_EQ(AcSprintfSEx(buf, 8, "f.c", 12, nullptr), -1);
  EXPECT_TRUE(capture::Reports().empty());  // level 0: silent
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  EXPECT_EQ(AcSprintfSEx(buf, 8, "f.c", 12, nullptr), -1);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].message, "AcSprintfS: format can not be NULL. It is called at \"f.c\":12\n");
}

TEST(AcSprintfEx, UnknownSizeWritesTheWholeTextAndOverrunsAreReportedAboveLevelZero) {
  capture::ExpectReports(ASSERTION_ASSERT, "bufferSize >= resultLen +1");
  capture::ExpectReports(ASSERTION_ASSERT, "buffer != NULL");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::Reset();
  char buf[16];
  // Size 4 stands for "unknown" (a pointer's size): nothing is cut.
  EXPECT_EQ(AcSprintfEx(buf, 4, "f.c", 3, "%s", "0123456789"), 10);
  EXPECT_STREQ(buf, "0123456789");
  // A null buffer is reported already at level zero, before the level is raised. This is the first
  // of the two reports checked below.
  EXPECT_EQ(AcSprintfEx(nullptr, 8, "f.c", 5, "x"), -1);
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  EXPECT_EQ(AcSprintfEx(buf, 4, "f.c", 6, "%s", "0123456789"), 10);  // unknown size: no report
  // Size 6 is taken as a real size: five characters and the terminator are stored, the result is
  // still 10, and the overrun is reported.
  EXPECT_EQ(AcSprintfEx(buf, 6, "f.c", 7, "%s", "0123456789"), 10);
  EXPECT_STREQ(buf, "01234");
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].expression, "buffer != NULL");
  EXPECT_EQ(r[0].message, "AcSprintfEx: buffer(0x0) can not be NULL. It is called at \"f.c\":5\n");
  EXPECT_EQ(r[1].expression, "bufferSize >= resultLen +1");
  // The message holds the address of buf, so the expected text can only be put together at run
  // time.
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "AcSprintfEx: Crash! printed bytes(10) is greater than buffer(6), Result "
                "buffer(0x%lx, \"01234\")called at \"f.c\":7\n",
                reinterpret_cast<unsigned long>(buf));
  EXPECT_EQ(r[1].message, expected);
}

// This helper and the next rely on WCHAR being 16 bits wide like char16_t. W copies up to the
// terminator, so p must be terminated; L16 copies nothing and its result lives as long as the
// literal.
std::u16string W(const WCHAR* p) { return std::u16string(reinterpret_cast<const char16_t*>(p)); }
const WCHAR* L16(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }

TEST(AcSnwprintf, Conversions) {
  WCHAR buf[64];
  // In the wide formatter %X writes lower-case digits, unlike the debug formatter's "BEEF".
  EXPECT_EQ(AcSnwprintf(buf, 64, L16(u"%X"), 255), 2);
  EXPECT_EQ(W(buf), u"ff");
  AcSnwprintf(buf, 64, L16(u"%.2f|%.2f"), 1.125, 1.5);
  EXPECT_EQ(W(buf), u"1.12|1.5");
  AcSnwprintf(buf, 64, L16(u"%05d %s %c"), -42, L16(u"txt"), 'A');
  EXPECT_EQ(W(buf), u"-00042 txt A");
  AcSnwprintf(buf, 64, L16(u"%u"), 4294967295u);
  EXPECT_EQ(W(buf), u"4294967295");
  // The exponent form here carries seven significant digits, 1.234568e+07, where the debug
  // formatter has six.
  AcSnwprintf(buf, 64, L16(u"%f %f %f"), 5000.25, 12345678.0, 0.5);
  EXPECT_EQ(W(buf), u"5000.25 1.234568e+07 0.5");
}

TEST(AcSnwprintf, CharacterSignExtensionUnknownLettersAndItow) {
  WCHAR buf[32];
  // 0xE9 is widened as a signed character and becomes 0xFFE9. The unknown %q takes no argument: if
  // it took 7L, %ld would print 3. The total is 1 + 1 + 1 + 1 + 1 + 1 + 4 = 10.
  EXPECT_EQ(AcSnwprintf(buf, 32, L16(u"%c%q%ld|%-4d|%4x"), 0xE9, 7L, 3, 0x2Au), 10);
  EXPECT_EQ(W(buf), std::u16string(u"\xFFE9?7|3|  2a"));
  // Zeroed so that W finds an end whether or not AcItow writes one.
  WCHAR digits[16] = {};
  WCHAR* end = AcItow(-255, digits, 16, 4, '0');
  // The result points past the last character: the sign and four padded digits make 5.
  EXPECT_EQ(end - digits, 5);
  EXPECT_EQ(W(digits), u"-00ff");
}

TEST(AcSnwprintf, TextReachingTheBoundIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(unsigned int)(cur_buffer_p - buffer) != count");
  capture::Reset();
  WCHAR buf[4];
  // Six letters cannot fit four WCHARs. The wide formatter answers -1 and reports, where the debug
  // one cuts the text and marks it.
  EXPECT_EQ(AcSnwprintf(buf, 4, L16(u"%s"), L16(u"abcdef")), -1);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "(unsigned int)(cur_buffer_p - buffer) != count");
}

}  // namespace
