// Formatted input: the bounded scanner against the C library's sscanf on
// the common conversions (integers, floats, strings, sets, %n, %%, literal
// mismatches), its refusal of destinations too small for the text, its
// reports, and the small scanner AcVSscanf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "AcScanf.h"
#include "Capture.h"

namespace {

// An input and a format that are given to both scanners. No expected value is stored, because the
// C library's answer is the expectation; a row therefore has to mean the same to both.
struct ScanCase {
  const char* input;
  const char* format;
};

// Formats whose conversions all store int (or nothing).
const ScanCase kIntCases[] = {
    {"12 34 56", "%d %d %d"},
    {"  -5", "%d"},
    {"+17", "%d"},
    {"0x1A", "%x"},
    {"1a", "%X"},
    {"0x1A", "%i"},
    {"017", "%i"},
    {"-017", "%i"},
    {"09", "%i"},
    {"777", "%o"},
    {"789", "%o"},
    {"4294967295", "%u"},
    {"12345", "%3d%d"},
    {"12:34", "%d:%d"},
    {"12-34", "%d:%d"},
    {"abc", "%d"},
    {"", "%d"},
    {"   ", "%d"},
    {"5", "%d %d"},
    {"10 20", "%*d %d"},
    {"100%", "%d%%"},
    {"100 %", "%d%%"},
    {"7 8", "%d%n"},
    {"  42", "%n%d"},
    {"3,4", "%d,%d"},
    {"-", "%d"},
    {"1 2 3", "%d%d%d"},
    {"-2147483648", "%d"},
    {"2147483647", "%d"},
    {"ff", "%x"},
    {"12abc", "%d"},
    {"a1", "a%d"},
    {"b1", "a%d"},
    {"x", "x"},
    {"4 5", "%d %n%d"},
    {"ABCDEF", "%2x%2x%2x"},
    {"-0x10", "%x"},
    {"1\t\n2", "%d %d"},
    {"42", " %d "},
    {"9", "%1d%d"},
};

TEST(AcSscanfS, IntegerConversionsMatchCLibrary) {
  for (const ScanCase& c : kIntCases) {
    // Three targets are passed whatever the format uses, so a row may store at most three ints;
    // spare pointers are ignored. The -7 exposes targets wrongly written: "5" with "%d %d" stores
    // one value and must leave the second at -7 in both arrays.
    int ours[3] = {-7, -7, -7};
    int lib[3] = {-7, -7, -7};
    int r1 = AcSscanfS(c.input, c.format, &ours[0], &ours[1], &ours[2]);
    int r2 = sscanf(c.input, c.format, &lib[0], &lib[1], &lib[2]);
    EXPECT_EQ(r1, r2) << "\"" << c.input << "\" with " << c.format;
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(ours[k], lib[k]) << "\"" << c.input << "\" with " << c.format << " #" << k;
  }
}

TEST(AcSscanfS, StoreWidthsMatchCLibrary) {
  short hs1 = 0, hs2 = 0;
  // 70000 does not fit a short. The stored value must be cut as the C library cuts it, to 70000 -
  // 65536 = 4464 where short has 16 bits.
  EXPECT_EQ(AcSscanfS("70000", "%hd", &hs1), sscanf("70000", "%hd", &hs2));
  EXPECT_EQ(hs1, hs2);
  long l1 = 0, l2 = 0;
  EXPECT_EQ(AcSscanfS("-5", "%ld", &l1), sscanf("-5", "%ld", &l2));
  EXPECT_EQ(l1, l2);
  long long q1 = 0, q2 = 0;
  EXPECT_EQ(AcSscanfS("9223372036854775807", "%lld", &q1),
            sscanf("9223372036854775807", "%lld", &q2));
  EXPECT_EQ(q1, q2);
  long long q3 = 0;
  // I64 and I32 are size prefixes the C library does not share, so these results are compared with
  // constants.
  EXPECT_EQ(AcSscanfS("-81985529216486895", "%I64d", &q3), 1);
  EXPECT_EQ(q3, -81985529216486895LL);
  int i32 = 0;
  EXPECT_EQ(AcSscanfS("77", "%I32d", &i32), 1);
  EXPECT_EQ(i32, 77);
  void* p1 = nullptr;
  void* p2 = nullptr;
  EXPECT_EQ(AcSscanfS("0x7ffe1234abcd", "%p", &p1), sscanf("0x7ffe1234abcd", "%p", &p2));
  EXPECT_EQ(p1, p2);
}

const ScanCase kFloatCases[] = {
    {"3.5", "%f"},    {"-1.25e2", "%f"},   {"1e3", "%f"},        {".5", "%f"}, {"12.5abc", "%f"},
    {"abc", "%f"},    {"", "%f"},          {"1.5 2.5", "%f %f"}, {"7", "%e"},  {"  -0.125", "%g"},
    {"2.5E-3", "%f"}, {"123456.75", "%f"}, {"1.5x2", "%fx%f"},
};

TEST(AcSscanfS, FloatConversionsMatchCLibrary) {
  for (const ScanCase& c : kFloatCases) {
    // The targets are floats, so the rows must not use %lf, which would write a double through a
    // float pointer.
    float ours[2] = {-9, -9};
    float lib[2] = {-9, -9};
    EXPECT_EQ(AcSscanfS(c.input, c.format, &ours[0], &ours[1]),
              sscanf(c.input, c.format, &lib[0], &lib[1]))
        << c.input << " with " << c.format;
    EXPECT_FLOAT_EQ(ours[0], lib[0]) << c.input;
    EXPECT_FLOAT_EQ(ours[1], lib[1]) << c.input;
  }
  const char* doubles[] = {"3.14159265358979", "2.5E-3", "1234567.875", "-6.02e23", "0.1"};
  for (const char* t : doubles) {
    double ours = 0, lib = 0;
    EXPECT_EQ(AcSscanfS(t, "%lf", &ours), sscanf(t, "%lf", &lib));
    // The two conversions may differ in the last bits, so a relative tolerance is used. The
    // comparison of %Lf with %lf below is exact, as both values come from the same scanner.
    EXPECT_NEAR(ours, lib, fabs(lib) * 1e-14) << t;
    double viaL = 0;
    EXPECT_EQ(AcSscanfS(t, "%Lf", &viaL), 1);  // L: a double on this platform
    EXPECT_EQ(viaL, ours);
  }
}

// Formats with one string conversion; the platform's form adds a size.
const ScanCase kStringCases[] = {
    {"hello world", "%s"},   {"  abc", "%s"},       {"abcd", "%[a-c]"},
    {"cba-x", "%[^-]"},      {"]]a", "%[]]"},       {"abcdef", "%3s"},
    {"a-b", "%[a-]"},        {"xyz", "%[^z]"},      {"", "%s"},
    {"   ", "%s"},           {"zzz", "%[a-c]"},     {"ab cd", "%*s %s"},
    {"key=value", "key=%s"}, {"abcdef", "%4[a-z]"},
};

TEST(AcSscanfS, StringConversionsMatchCLibrary) {
  for (const ScanCase& c : kStringCases) {
    // Both buffers start as "unset", so a failed conversion is compared as well: "zzz" with
    // "%[a-c]" stores nothing and must leave the word in both.
    char ours[64] = "unset";
    char lib[64] = "unset";
    // Each stored string takes two arguments, the pointer and then its size. The cast matters
    // because a variadic call does not convert sizeof's wider type to int. A suppressed %*s takes
    // neither argument.
    int r1 = AcSscanfS(c.input, c.format, ours, (int)sizeof ours);
    int r2 = sscanf(c.input, c.format, lib);
    EXPECT_EQ(r1, r2) << "\"" << c.input << "\" with " << c.format;
    EXPECT_STREQ(ours, lib) << "\"" << c.input << "\" with " << c.format;
  }
  // %c: width characters, no terminator, no white-space skip.
  const ScanCase chars[] = {{"xyz", "%c"}, {"xyz", "%2c"}, {" q", "%c"}, {"a b", "%3c"}};
  for (const ScanCase& c : chars) {
    // The dashes show a stray terminator: "xyz" with "%2c" has to give "xy-----". Seven characters
    // are compared because the eighth is the array's own end.
    char ours[8] = "-------";
    char lib[8] = "-------";
    EXPECT_EQ(AcSscanfS(c.input, c.format, ours, (int)sizeof ours), sscanf(c.input, c.format, lib))
        << c.input << " with " << c.format;
    EXPECT_EQ(std::string(ours, 7), std::string(lib, 7)) << c.input << " with " << c.format;
  }
}

TEST(AcSscanfS, ShortCharFieldIsInputFailure) {
  // Fewer characters than the width: nothing is stored (the C library
  // stores the partial field).
  char out[4] = "---";
  // -1 is the answer for input that ran out, not for text that failed to match.
  EXPECT_EQ(AcSscanfS("ab", "%3c", out, (int)sizeof out), -1);
  EXPECT_STREQ(out, "---");
}

TEST(AcSscanfS, RangeWrittenBackwardsIsTheSameRange) {
  char out[16];
  EXPECT_EQ(AcSscanfS("abcd", "%[c-a]", out, (int)sizeof out), 1);
  EXPECT_STREQ(out, "abc");
}

TEST(AcSscanfS, RefusesDestinationTooSmallForTheText) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::Reset();
  int n = 0;
  char s[8] = "zzzzzzz";
  // "abc" and its terminator need exactly 4 bytes, so size 4 is accepted. Size 3 below is one
  // short.
  EXPECT_EQ(AcSscanfS("12 abc", "%d %s", &n, s, 4), 2);
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(s, "abc");
  EXPECT_TRUE(capture::Reports().empty());

  strcpy(s, "zzzzzzz");
  n = 0;
  // The result counts only the %d stored before the refusal. The string is emptied, not cut, so no
  // partial text can be taken for a whole one.
  EXPECT_EQ(AcSscanfS("12 abc", "%d %s", &n, s, 3), 1);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(s[0], '\0');
  EXPECT_EQ(std::string(s + 1, 6), "zzzzzz");  // nothing written past the first byte
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(reports[0].expression, "FALSE");
  // Fields are numbered from 1: %d is the first, the refused %s the second.
  EXPECT_NE(reports[0].message.find("The 2 matched field doesn't have sufficient buffer(size:3)"),
            std::string::npos)
      << reports[0].message;
}

TEST(AcSscanfS, RefusesZeroSizeAndShortCharBuffer) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::Reset();
  char s[4] = "zzz";
  EXPECT_EQ(AcSscanfS("abc", "%s", s, 0), 0);
  EXPECT_STREQ(s, "zzz");  // size 0: not even the first byte is the caller's to write
  // %c stores no terminator, so "%3c" needs 3 bytes and 2 are too few.
  EXPECT_EQ(AcSscanfS("abc", "%3c", s, 2), 0);
  EXPECT_EQ(s[0], '\0');
  // A set does store a terminator: four letters need 5 bytes, and size 4 is refused.
  EXPECT_EQ(AcSscanfS("abcd", "%[a-d]", s, 4), 0);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 3u);
}

TEST(AcSscanfS, ExamplesOfTheLayer) {
  int a = 0, b = 0, consumed = 0;
  EXPECT_EQ(AcSscanfS("", "%d", &a), -1);
  EXPECT_EQ(AcSscanfS("12 34 rest", "%d %d%n", &a, &b, &consumed), 2);
  // "12 34" is five characters long. %n stores that position without adding to the result, which
  // stays 2.
  EXPECT_EQ(consumed, 5);
  char set[8];
  EXPECT_EQ(AcSscanfS("abcd", "%[a-c]", set, (int)sizeof set), 1);
  EXPECT_STREQ(set, "abc");
}

TEST(AcSscanfS, WideTargetsAreRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::Reset();
  char s[8];
  // Three ways to ask for wide text: the letter S, the prefix l and the prefix w. Each is refused
  // before it counts as a match, hence 0.
  EXPECT_EQ(AcSscanfS("abc", "%S", s, (int)sizeof s), 0);
  EXPECT_EQ(AcSscanfS("abc", "%ls", s, (int)sizeof s), 0);
  EXPECT_EQ(AcSscanfS("abc", "%wc", s, (int)sizeof s), 0);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].expression, "FALSE");
  EXPECT_NE(reports[0].message.find("It doesn't support wide string."), std::string::npos);
}

TEST(AcSscanfS, FloatFieldBeyondWorkBufferEndsScan) {
  capture::ExpectReports(ASSERTION_ASSERT, "nFloatStrUsed < nFloatStrSz");
  capture::Reset();
  // The digits of a float are gathered in a work buffer of limited size before they are converted.
  // 400 digits exceed it, so the scan ends with neither target written, although " 5" alone would
  // match %d.
  std::string text(400, '1');
  float f = -1;
  int n = -1;
  EXPECT_EQ(AcSscanfS((text + " 5").c_str(), "%f %d", &f, &n), 0);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(n, -1);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "nFloatStrUsed < nFloatStrSz");
  // 349 characters still fit.
  std::string fits(349, '2');
  double d = 0;
  EXPECT_EQ(AcSscanfS(fits.c_str(), "%lf", &d), 1);
  // A number of 349 digits lies beyond the double range, which ends near 1.8e308, so only a huge
  // value is asked for and not an exact one.
  EXPECT_GT(d, 1e300);
}

TEST(AcSscanfS, MismatchIsNotAFatalReport) {
  capture::Reset();
  int a = 0;
  // The input is not used up, so a literal that does not match gives 0 and not -1. Ordinary bad
  // input must stay free of reports.
  EXPECT_EQ(AcSscanfS("x5", "y%d", &a), 0);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(AcSscanfS, NullArgumentsAreRequireReports) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(buffer != NULL)");
  capture::ExpectReports(ASSERTION_REQUIRE, "(format != NULL)");
  capture::Reset();
  int a = 0;
  // Both null arguments give -1, the same result as empty input; only the report tells the cases
  // apart.
  EXPECT_EQ(AcSscanfS(nullptr, "%d", &a), -1);
  EXPECT_EQ(AcSscanfS("1", nullptr), -1);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].expression, "(buffer != NULL)");
  EXPECT_EQ(reports[1].expression, "(format != NULL)");
  EXPECT_EQ(reports[1].kindName, "ASSERTION_REQUIRE");
}

// The bounded scanner selects a conversion by its letter folded to lower
// case; %n reads no field, so it does not count in the field numbers that
// refusal reports give.
TEST(AcSscanfS, ConversionLettersFoldAndCountIsNoField) {
  int x = 0, d = 0, i = 0, n = -1;
  float f = 0;
  EXPECT_EQ(AcSscanfS("1A 2.5 -7", "%X %E %D", &x, &f, &d), 3);
  EXPECT_EQ(x, 0x1A);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(d, -7);
  EXPECT_EQ(AcSscanfS("010 ", "%I ", &i), 1);  // a lone I is the conversion i
  EXPECT_EQ(i, 8);
  EXPECT_EQ(AcSscanfS("abc", "abc%N", &n), 0);  // a lone N is the count
  EXPECT_EQ(n, 3);
  // a is no conversion letter of the layer: the scan ends there.
  f = -1;
  // The letter ends the scan before anything is stored, so f keeps the -1 set above.
  EXPECT_EQ(AcSscanfS("1.5", "%a", &f), 0);
  EXPECT_FLOAT_EQ(f, -1.0f);

  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::Reset();
  char s[3] = "zz";
  // %d is field 1, %n has no number and %s is field 2. "abcdef" needs 7 bytes and has 3, so the
  // report must name field 2 even though %n stands between them.
  EXPECT_EQ(AcSscanfS("12 abcdef", "%d%n %s", &d, &n, s, (int)sizeof s), 1);
  EXPECT_EQ(d, 12);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(s[0], '\0');
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].message.find("The 2 matched field doesn't have sufficient buffer(size:3)"),
            std::string::npos)
      << reports[0].message;
}

// Passes its arguments on to AcVSscanf as a va_list. This scanner takes no sizes after string
// pointers, so the caller's array must hold the longest field the input can give.
int VScan(const char* buffer, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = AcVSscanf(buffer, format, ap);
  va_end(ap);
  return r;
}

TEST(AcVSscanf, Conversions) {
  int a = 0, b = 0;
  // %b reads binary digits: 1011 is 8 + 2 + 1 = 11.
  EXPECT_EQ(VScan("1011", "%b", &a), 1);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(VScan("12 0x1f", "%d %x", &a, &b), 2);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 31);
  EXPECT_EQ(VScan("-42", "%d", &a), 1);
  EXPECT_EQ(a, -42);
  // The second field is dropped whole: "19" starts with a valid octal digit, yet it is not
  // counted. The bounded scanner instead follows the C library, which stops at the bad digit and
  // keeps what came before.
  EXPECT_EQ(VScan("777 19", "%o %o", &a, &b), 1);  // 9 is not below 8: the scan ends
  EXPECT_EQ(a, 0777);
  short h = 0;
  long l = 0;
  // The value is cut to the width of a short: 65537 - 65536 = 1.
  EXPECT_EQ(VScan("65537 -3", "%hd %ld", &h, &l), 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(l, -3L);
  float f = 0;
  double d = 0;
  EXPECT_EQ(VScan("2.5 -0.125", "%f %lf", &f, &d), 2);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_DOUBLE_EQ(d, -0.125);
  char s[16];
  char c[2] = {'-', '-'};
  EXPECT_EQ(VScan("name: bob x", "name: %s %c", s, c), 2);
  EXPECT_STREQ(s, "bob");
  EXPECT_EQ(c[0], 'x');
  // The dash is still there, so %c wrote one character and no terminator.
  EXPECT_EQ(c[1], '-');
  EXPECT_EQ(VScan("abcdef", "%3s", s), 1);
  EXPECT_STREQ(s, "abc");
  // A ']' directly after the opening bracket and a '-' directly before the closing one are members
  // of the set. It holds ], a to c and -, so the field ends at d.
  EXPECT_EQ(VScan("ab-c]d", "%[]a-c-]", s), 1);
  EXPECT_STREQ(s, "ab-c]");
  EXPECT_EQ(VScan("50%", "%d%%", &a), 1);
  EXPECT_EQ(VScan("1 2", "%*d %d", &a), 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(VScan("1,2", "%d;%d", &a, &b), 1);  // mismatch ends the scan
  EXPECT_EQ(VScan("5", "%q", &a), 0);           // unknown conversion
}

// The small scanner's letters are case-sensitive: E, G and X are its own
// conversions, D, i, n and p are not and end the scan.
TEST(AcVSscanf, ConversionLettersAreCaseSensitive) {
  float f1 = 0, f2 = 0;
  int x = 0;
  // The two floats have to be read first for %X to see "ff", so this also shows that E and G
  // consume their whole fields.
  EXPECT_EQ(VScan("1.5 2.5 ff", "%E %G %X", &f1, &f2, &x), 3);
  EXPECT_FLOAT_EQ(f1, 1.5f);
  EXPECT_FLOAT_EQ(f2, 2.5f);
  EXPECT_EQ(x, 0xff);
  for (const char* format : {"%D", "%i", "%n", "%p"}) {
    int a = -1;
    EXPECT_EQ(VScan("7", format, &a), 0) << format;
    // The result 0 alone would not show a write, and %n in particular may store without counting,
    // so the target is checked too.
    EXPECT_EQ(a, -1) << format;
  }
}

}  // namespace
