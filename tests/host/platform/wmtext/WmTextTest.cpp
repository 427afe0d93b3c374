// The text engine's UTF-8 to UCS-2 conversion: overlong forms are broken
// text, taken byte by byte as Latin-1 characters like any other broken
// sequence, so that no second spelling of a character (a NUL ending the
// text early, a / inside a name) comes out of it; the shortest forms still
// round-trip; and its lower-casing of the capitals it knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wmtext/WmText.h"

namespace {

std::vector<WCHAR> ToUcs2(const std::string& utf8) {
  WCHAR buf[64];
  INT32 n = WmConvert2PCode(buf, sizeof buf, utf8.c_str());
  return std::vector<WCHAR>(buf, buf + n);
}

TEST(WmConvert2PCode, OverlongFormsAreTakenByteByByte) {
  struct Case {
    const char* utf8;
    std::vector<WCHAR> units;
  };
  const Case cases[] = {
      {"A\xC0\x80"
       "B",
       {'A', 0xC0, 0x80, 'B'}},                       // overlong NUL
      {"\xC0\xAF", {0xC0, 0xAF}},                     // overlong /
      {"\xC1\xBF", {0xC1, 0xBF}},                     // overlong DEL
      {"\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},           // three-byte overlong /
      {"\xE0\x9F\xBF", {0xE0, 0x9F, 0xBF}},           // three-byte overlong U+07FF
      {"\xC2\x80\xDF\xBF", {0x80, 0x7FF}},            // shortest two-byte forms
      {"\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},  // shortest three-byte forms
      {"\xED\xA0\x80", {0xD800}},                     // a surrogate half as written
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUcs2(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(WmLCodeStrlen(c.utf8), (INT32)c.units.size()) << c.utf8;
  }
}

TEST(WmConvert2PCode, ShortestFormsRoundTrip) {
  for (const char* text : {"\xC2\x80\xDF\xBF", "\xE0\xA0\x80\xEF\xBF\xBF", "a\xE4\xB8\xADz"}) {
    std::vector<WCHAR> units = ToUcs2(text);
    units.push_back(0);
    char back[32];
    INT32 n = WmConvert2LCode(back, sizeof back, units.data());
    EXPECT_EQ(std::string(back, (size_t)n), text);
  }
}

TEST(WmTolower, CapitalsGiveTheirSmallLetters) {
  const WCHAR pairs[][2] = {
      {'A', 'a'},       {0x00C9, 0x00E9}, {0x00DE, 0x00FE}, {0x0100, 0x0101}, {0x012E, 0x012F},
      {0x0130, 'i'},    {0x0132, 0x0133}, {0x0139, 0x013A}, {0x014A, 0x014B}, {0x0178, 0x00FF},
      {0x017D, 0x017E}, {0x0391, 0x03B1}, {0x0401, 0x0451}, {0x0410, 0x0430}, {0x042F, 0x044F},
  };
  for (const auto& p : pairs) {
    EXPECT_TRUE(WmIsupper(p[0])) << std::hex << p[0];
    EXPECT_EQ(WmTolower(p[0]), p[1]) << std::hex << p[0];
    EXPECT_FALSE(WmIsupper(p[1])) << std::hex << p[1];
  }
}

}  // namespace
