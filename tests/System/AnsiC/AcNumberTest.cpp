// Number conversion, 8-bit character classes and the fixed-point sine:
// sweeps against the C library (strtoul, strtol, sin, snprintf, the C-locale
// classes), the cases where the platform's rules differ from the C library
// as their own table, and the NULL-argument reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "AcCtype.h"
#include "AcNumber.h"
#include "Capture.h"

namespace {

// Texts on which AcStrtoul and the C library agree in every base given.
std::vector<std::string> SweepTexts() {
  std::vector<std::string> texts = {"0",
                                    "1",
                                    "-1",
                                    "+7",
                                    "  42",
                                    "\t\n\v\f\r 9",
                                    "0x1F",
                                    "0X1f",
                                    "0x",
                                    "0xZ",
                                    "0x1G",
                                    "017",
                                    "089",
                                    "-0x10",
                                    "zz",
                                    "Zz9",
                                    "",
                                    "   ",
                                    "+",
                                    "-",
                                    "4294967295",
                                    "-4294967295",
                                    "123abc",
                                    "0b101",
                                    "7fffffff",
                                    "80000000",
                                    "ffffffff",
                                    "- 5",
                                    "+-5",
                                    "0x-5",
                                    "00x5",
                                    "1 2",
                                    "0777777",
                                    "2147483648",
                                    "-2147483648",
                                    "1e5"};
  std::mt19937 rng(1234);
  const char kChars[] = "0123456789abcdefxXzZ +-";
  for (int i = 0; i < 400; i++) {
    std::string t;
    int len = 1 + (int)(rng() % 8);  // short enough never to overflow 32 bits in base 16
    for (int k = 0; k < len; k++) t += kChars[rng() % (sizeof(kChars) - 1)];
    texts.push_back(t);
  }
  for (int i = 0; i < 200; i++) texts.push_back(std::to_string((INT32)rng()));
  return texts;
}

// Whether the C library's 64-bit parse of text in base stays within 32 bits
// (beyond that the C library saturates and the platform wraps).
bool FitsIn32(const std::string& text, int base) {
  errno = 0;
  const char* p = text.c_str();
  while (isspace((unsigned char)*p)) p++;
  if (*p == '-' || *p == '+') p++;
  unsigned long v = strtoul(p, nullptr, base);
  return errno == 0 && v <= 0xFFFFFFFFul;
}

TEST(AcStrtoul, AgreesWithCLibraryOnSweep) {
  capture::Reset();
  const int bases[] = {0, 2, 8, 10, 16, 36};
  for (const std::string& text : SweepTexts()) {
    for (int base : bases) {
      if (!FitsIn32(text, base)) continue;
      char* ourEnd = nullptr;
      char* libEnd = nullptr;
      UINT32 ours = AcStrtoul(text.c_str(), &ourEnd, base);
      UINT32 lib = (UINT32)strtoul(text.c_str(), &libEnd, base);
      EXPECT_EQ(ours, lib) << "\"" << text << "\" base " << base;
      EXPECT_EQ(ourEnd - text.c_str(), libEnd - text.c_str()) << "\"" << text << "\" base " << base;
    }
  }
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(AcAtoi, AgreesWithCLibraryStrtolInIntRange) {
  for (const std::string& text : SweepTexts()) {
    errno = 0;
    long lib = strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || lib < INT_MIN || lib > INT_MAX) continue;
    EXPECT_EQ(AcAtoi(text.c_str()), (int)lib) << "\"" << text << "\"";
  }
}

// The cases the platform defines differently from the C library.
struct DiffCase {
  const char* text;
  int base;
  UINT32 value;
  int endOffset;  // -1: end pointer left as it was
};

TEST(AcStrtoul, PlatformRulesWhereTheCLibraryDiffers) {
  const DiffCase cases[] = {
      {"4294967296", 10, 0u, 10},  // wraps modulo 2^32 (C: saturates)
      {"4294967297", 10, 1u, 10},
      {"0x123456789", 16, 0x23456789u, 11},  // wraps, end after the last digit
      {"-4294967297", 10, 0xFFFFFFFFu, 11},  // wrap, then negate
      {"12", 1, 0u, -1},                     // base 1: 0, end untouched
      {"12", -2, 0u, -1},
      {"12", 37, 0u, -1},
  };
  for (const DiffCase& c : cases) {
    char sentinel = 0;
    char* end = &sentinel;
    EXPECT_EQ(AcStrtoul(c.text, &end, c.base), c.value) << c.text << " base " << c.base;
    if (c.endOffset < 0) {
      EXPECT_EQ(end, &sentinel) << c.text;
    } else {
      EXPECT_EQ(end - c.text, c.endOffset) << c.text;
    }
  }
}

TEST(AcStrtoul, ExamplesOfTheLayer) {
  const char* t1 = "0x1G";
  char* end = nullptr;
  EXPECT_EQ(AcStrtoul(t1, &end, 0), 1u);
  EXPECT_EQ(end, t1 + 3);  // after the 1
  const char* t2 = "0xZ";
  EXPECT_EQ(AcStrtoul(t2, &end, 0), 0u);
  EXPECT_EQ(end, t2 + 1);  // at the x
  EXPECT_EQ(AcStrtoul("-1", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(AcAtoi("-12"), -12);
}

TEST(AcStrtoul, NullEndPointerOnEntryIsAccepted) {
  capture::Reset();
  // *endptr is an output; a caller that initialises it to NULL is correct.
  char* end = nullptr;
  EXPECT_EQ(AcStrtoul("77", &end, 10), 77u);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(AcStrtoul, NullTextIsRequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(nptr)");
  capture::Reset();
  EXPECT_EQ(AcStrtoul(nullptr, nullptr, 10), 0xFFFFFFFFu);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_REQUIRE");
  EXPECT_EQ(reports[0].expression, "(nptr)");
  EXPECT_EQ(reports[0].message, "AcStrtoul : Input Buffer is Null!\n");
}

TEST(AcAtoin, ParsesAtMostNCharactersAfterWhiteSpace) {
  struct {
    const char* text;
    int n;
    int value;
  } cases[] = {
      {"12345", 3, 123},  {"  12345", 3, 123}, {"12345", 5, 12345}, {"12345", 9, 12345},
      {"-12345", 3, -12}, {"12", 0, 0},        {"9x9", 3, 9},       {"", 4, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AcAtoin(c.text, c.n), c.value) << c.text << " n " << c.n;
}

TEST(AcAtoin, NullTextIsRequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(szStr)");
  capture::Reset();
  EXPECT_EQ(AcAtoin(nullptr, 3), 0);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "(szStr)");
  EXPECT_EQ(reports[0].message, "AcAtoin : szStr is NULL!\n");
}

TEST(AcAtof, ExamplesAndAgreementWithStrtod) {
  EXPECT_DOUBLE_EQ(AcAtof("-1.25e2"), -125.0);
  EXPECT_DOUBLE_EQ(AcAtof("2.5D-1"), 0.25);
  EXPECT_DOUBLE_EQ(AcAtof("abc"), 0.0);
  EXPECT_DOUBLE_EQ(AcAtof(" \t+3."), 3.0);
  EXPECT_DOUBLE_EQ(AcAtof(".5"), 0.5);
  const char* texts[] = {"0",    "1",       "3.14159",      "-0.001", "12345.678e-3",
                         "1e10", "6.02E23", "  -7.5e+1xyz", "100",    "0.000125"};
  for (const char* t : texts)
    EXPECT_NEAR(AcAtof(t), strtod(t, nullptr), 1e-12 * fabs(strtod(t, nullptr)) + 1e-300) << t;
  // An absurd exponent saturates instead of overflowing the counter.
  EXPECT_TRUE(std::isinf(AcAtof("1e99999999999999999999")));
}

// Texts whose places or exponent reach beyond the double range: a zero
// times an infinite power of ten, or a sum scaled by a power that vanished,
// gave NaN or the wrong number instead of the value of the text.
TEST(AcAtof, PlacesAndExponentsBeyondTheDoubleRange) {
  const std::string zeros(400, '0');
  const std::string texts[] = {
      "0e999",
      "000d0007370955",
      "-0.0E+400",
      zeros + "1",
      zeros + "12.5e-1",
      "0." + zeros + "1e400",
      "1" + zeros + "e-400",
      "0.1" + zeros,
      "0.25" + zeros + "9",
      "31" + zeros + "." + zeros + "e-398",
      "5e-320",
      "123.5e-305",
      "0.000123e310",
      "9e400",
      "-9e400",
      "1e-999",
  };
  for (const std::string& t : texts) {
    std::string lib = t;
    std::replace(lib.begin(), lib.end(), 'd', 'e');
    double want = strtod(lib.c_str(), nullptr);
    double ours = AcAtof(t.c_str());
    ASSERT_FALSE(std::isnan(ours)) << t;
    if (std::isinf(want)) {
      EXPECT_EQ(ours, want) << t;
    } else {
      EXPECT_NEAR(ours, want, 1e-12 * fabs(want) + 1e-320) << t;
      EXPECT_EQ(std::signbit(ours), std::signbit(want)) << t;
    }
  }
}

TEST(AcItoa, AgreesWithSnprintfInBases8To16) {
  std::mt19937 rng(99);
  std::vector<int> values = {0, 1, -1, 7, 8, 15, 16, 255, INT_MAX, INT_MIN, -4096};
  for (int i = 0; i < 300; i++) values.push_back((int)rng());
  for (int v : values) {
    char ours[40];
    char lib[40];
    unsigned mag = v < 0 ? 0u - (unsigned)v : (unsigned)v;
    snprintf(lib, sizeof lib, "%s%u", v < 0 ? "-" : "", mag);
    EXPECT_STREQ(AcItoa(v, ours, 10), lib);
    snprintf(lib, sizeof lib, "%s%X", v < 0 ? "-" : "", mag);
    EXPECT_STREQ(AcItoa(v, ours, 16), lib);
    snprintf(lib, sizeof lib, "%s%o", v < 0 ? "-" : "", mag);
    EXPECT_STREQ(AcItoa(v, ours, 8), lib);
    // Base 2 read back through the C library.
    AcItoa(v, ours, 2);
    EXPECT_EQ((long)strtol(ours, nullptr, 2), (long)v);
  }
  char text[40];
  EXPECT_STREQ(AcItoa(-2147483647 - 1, text, 2), "-10000000000000000000000000000000");
}

TEST(AcItoa, BadBaseGivesEmptyTextAndReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "base >= 2 && base <= 16");
  capture::Reset();
  char text[8] = "xyz";
  EXPECT_EQ(AcItoa(5, text, 17), text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
}

TEST(AcCtype, AgreesWithCLocaleOnEveryByte) {
  for (int c = -1; c < 256; c++) {
    EXPECT_EQ(!!AcIsalnum(c), !!isalnum(c)) << c;
    EXPECT_EQ(!!AcIsalpha(c), !!isalpha(c)) << c;
    EXPECT_EQ(!!AcIsdigit(c), !!isdigit(c)) << c;
    EXPECT_EQ(!!AcIsxdigit(c), !!isxdigit(c)) << c;
    EXPECT_EQ(!!AcIslower(c), !!islower(c)) << c;
    EXPECT_EQ(!!AcIsupper(c), !!isupper(c)) << c;
    EXPECT_EQ(!!AcIsspace(c), !!isspace(c)) << c;
    EXPECT_EQ(AcTolower(c), tolower(c)) << c;
    EXPECT_EQ(AcToupper(c), toupper(c)) << c;
  }
  EXPECT_FALSE(AcIsalpha(0xE9));
  EXPECT_EQ(AcTolower(0xC9), 0xC9);
  EXPECT_EQ(AcTolower(1000), 1000);
}

// The C library's sine, scaled as the layer scales it: multiplier x sin,
// truncated toward zero.
double ScaledSine(int multiplier, int degrees) { return multiplier * sin(degrees * M_PI / 180.0); }

TEST(AcMultiSin, AgreesWithCLibrarySineOverAllDegrees) {
  const int multipliers[] = {1, 7, 100, 1000, 4096, 65535, -1000, 223000, -223000};
  for (int m : multipliers) {
    for (int d = -720; d <= 720; d++) {
      double exact = ScaledSine(m, d);
      int ours = AcMultiSin(m, d);
      // The table is within 1.3e-7 of the sine, so the result is the
      // truncation of the exact product unless that lies that close to an
      // integer (those are the table's own rounding, e.g. sin 30 = 1/2
      // exactly where the C library gives 0.49999999999999994).
      double slack = fabs(static_cast<double>(m)) * 1.3e-7 + 1e-9;
      double nearest = std::round(exact);
      if (fabs(exact - nearest) <= slack) {
        EXPECT_LE(std::abs(ours - (int)nearest), 1) << m << " x sin " << d;
      } else {
        EXPECT_EQ(ours, (int)std::trunc(exact)) << m << " x sin " << d;
      }
      EXPECT_EQ(AcMultiCos(m, d), AcMultiSin(m, d + 90));
    }
  }
}

TEST(AcMultiSin, ExamplesOfTheLayer) {
  EXPECT_EQ(AcMultiSin(1000, 30), 500);
  EXPECT_EQ(AcMultiSin(1000, -90), -1000);
  EXPECT_EQ(AcMultiCos(1000, 60), 500);
  EXPECT_EQ(AcMultiSin(1000, 45), 707);
  EXPECT_EQ(AcMultiSin(1000, 180), 0);
  EXPECT_EQ(AcMultiSin(1000, 270), -1000);
  // Extreme arguments neither overflow nor loop.
  EXPECT_EQ(AcMultiSin(1000, INT_MIN), AcMultiSin(1000, INT_MIN % 360 + 360));
  EXPECT_EQ(AcMultiCos(1000, INT_MAX), AcMultiSin(1000, INT_MAX % 360 + 90));
  EXPECT_EQ(AcMultiSin(INT_MAX, 90), INT_MAX);
}

}  // namespace
