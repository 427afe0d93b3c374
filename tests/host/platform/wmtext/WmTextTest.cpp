// The text engine's UTF-8 to UCS-2 conversion: overlong forms are broken
// text, taken byte by byte as Latin-1 characters like any other broken
// sequence, so that no second spelling of a character (a NUL ending the
// text early, a / inside a name) comes out of it; the shortest forms still
// round-trip (also under the UTF-8 name); its lower-casing of the capitals
// it knows; and the UCS-2 string functions with their NULL and range edges.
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

std::u16string WmTextU(const WCHAR* p) { return std::u16string((const char16_t*)p); }

TEST(WmStrcpy, CopyAppendCompareAndNumbersOfUcs2Texts) {
  const WCHAR ab[] = {'a', 'b', 0};
  const WCHAR cde[] = {'c', 'd', 'e', 0};
  WCHAR buf[16] = {'x', 0};
  EXPECT_EQ(WmStrcpy(buf, ab), buf);
  EXPECT_EQ(WmTextU(buf), u"ab");
  EXPECT_EQ(WmStrcat(buf, cde), buf);
  EXPECT_EQ(WmTextU(buf), u"abcde");
  WmStrncat(buf, ab, 1);
  EXPECT_EQ(WmTextU(buf), u"abcdea");
  WmStrncat(buf, ab, 5);  // stops at the source's end
  EXPECT_EQ(WmTextU(buf), u"abcdeaab");
  WmStrcpy(buf, nullptr);
  EXPECT_EQ(WmTextU(buf), u"");
  EXPECT_EQ(WmStrcpy(nullptr, ab), nullptr);
  EXPECT_EQ(WmStrcat(nullptr, ab), nullptr);

  const WCHAR abd[] = {'a', 'b', 'd', 0};
  struct Cmp {
    const WCHAR* a;
    const WCHAR* b;
    INT32 n;  // -1: WmStrcmp
    INT32 sign;
  };
  for (const Cmp& c : {Cmp{ab, ab, -1, 0}, Cmp{ab, abd, -1, -1}, Cmp{abd, ab, -1, 1},
                       Cmp{ab, abd, 2, 0}, Cmp{ab, abd, 3, -1}, Cmp{nullptr, nullptr, -1, 0},
                       Cmp{nullptr, ab, -1, -1}, Cmp{ab, nullptr, 2, 1}, Cmp{ab, cde, 0, 0}}) {
    const INT32 r = c.n < 0 ? WmStrcmp(c.a, c.b) : WmStrncmp(c.a, c.b, c.n);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }

  struct Num {
    const char16_t* text;
    INT32 value;
  };
  for (const Num& n :
       {Num{u"123", 123}, Num{u"  -45x", -45}, Num{u"+7", 7}, Num{u"x1", 0}, Num{u"", 0},
        Num{u"2147483647", 2147483647}, Num{u"-2147483648", -2147483647 - 1},
        Num{u"99999999999", 2147483647}, Num{u"-99999999999", -2147483647 - 1}})
    EXPECT_EQ(WmAtoi((const WCHAR*)n.text), n.value) << std::string(n.text, n.text + 1);
  EXPECT_EQ(WmAtoi(nullptr), 0);

  WCHAR u[8];
  EXPECT_EQ(WmConvertUTF2PCode(u, sizeof u, "A\xC3\xA9"), 2);
  EXPECT_EQ(u[1], 0x00E9);
  // Back to resource text: whole characters only.
  const WCHAR text[] = {'A', 0x00E9, 0x4E2D, 0};
  char utf8[8];
  EXPECT_EQ(WmConvertPCode2RsrcCode(utf8, 8, text), 6);
  EXPECT_STREQ(utf8, "A\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(WmConvertPCode2RsrcCode(utf8, 5, text), 3);  // the third does not fit whole
  EXPECT_STREQ(utf8, "A\xC3\xA9");
}

}  // namespace
