// Index characters, pinyin and Vietnamese folding: the hanzi reading table
// (sorted, unique, well-formed spellings, telling rows), serial pinyin and
// the lower-case pinyin keys, the fourteen folded letters, and the three
// quick-view strips (by device type, by a view's 8-bit first characters,
// and by a view's UCS-2 first characters with the first row of each entry).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "AcCollate.h"
#include "CtTestEnv.h"

using namespace cttest;

namespace {

// Tests that need contacts run inside RunCt: rows are stored through AddNamed or CtDbCtAdd, and a
// strip function then tells which entries of a base string those rows touch. The table, lookup and
// folding tests call their functions directly, without RunCt. W copies zero-terminated WCHAR
// output into a u16string so that it compares with u"" literals, which means a missing terminator
// would send it past the buffer. Views come from AllContacts. The test that adds rows behind an
// open view reloads it before asking again, and each view is destroyed at the end of its test.
std::u16string W(const WCHAR* s) {
  std::u16string out;
  for (; *s != 0; s++) out += (char16_t)*s;
  return out;
}

// Gives back the index the add wrote into the record. The check is an EXPECT because the fatal
// ASSERT macros return void and do not compile in a function with a result, so a failed add is
// reported by name and the test goes on.
int AddNamed(const char* display, const char* number = "0400") {
  CtRecord r = Phone(display, {number});
  EXPECT_TRUE(CtDbCtAdd(&r)) << display;
  return r.index;
}

// The caller has to compare the handle with INVALID_HOBJ and destroy the view itself. An empty
// table still gives a valid handle.
HObj AllContacts() {
  return CtDbRsViewCreate("contact", "contact_idx2", "sdisplay_name, devtype",
                          "sdisplay_name > n''", 0, 5, FALSE);
}

TEST(CtPinyin, TableIsSortedUniqueAndWellFormed) {
  ASSERT_GT(gnChineseToPinyinSpellCount, 6000);
  std::set<std::string> spellings;
  for (int i = 0; i < gnChineseToPinyinSpellCount; i++) {
    const ChineseToPinyinSpell& r = garChineseToPinyinSpellTable[i];
    ASSERT_TRUE(r.code >= 0x4E00 && r.code <= 0x9FA0) << i;
    if (i > 0) {
      // Strictly rising codes rule out duplicates as well as disorder, so one comparison with the
      // predecessor covers both.
      ASSERT_LT(garChineseToPinyinSpellTable[i - 1].code, r.code) << i;
    }
    const std::string s = r.spell;
    // The shortest spelling is one letter and one digit, as in A3.
    ASSERT_GE(s.size(), 2u) << i;
    ASSERT_LE(s.size(), 7u) << i;
    // k stops at the first character that is not a capital. For ZHANG7 it stops at 5 and leaves
    // "7" for the digit check. The checks after the loop demand at least one letter and one digit.
    size_t k = 0;
    while (k < s.size() && std::isupper((unsigned char)s[k])) k++;
    ASSERT_GT(k, 0u) << s;
    ASSERT_LT(k, s.size()) << s;
    for (; k < s.size(); k++) ASSERT_TRUE(std::isdigit((unsigned char)s[k])) << s;
    // A rank names one character of its syllable: no spelling twice.
    ASSERT_TRUE(spellings.insert(s).second) << s;
  }
}

TEST(CtPinyin, TellingRowsAndLookups) {
  struct Row {
    WCHAR code;
    const char* spell;
  };
  constexpr Row kRows[] = {{0x4E00, "YI0"},   {0x4E01, "DING0"},  {0x4E2D, "ZHONG0"},
                           {0x56FD, "GUO1"},  {0x5F20, "ZHANG7"}, {0x674E, "LI22"},
                           {0x738B, "WANG9"}, {0x963F, "A3"},     {0x9F99, "LONG16"},
                           {0x9FA0, "YUE13"}};
  for (const Row& r : kRows) {
    const char* s = __GetPinyinSpellByUnicode(r.code);
    ASSERT_NE(nullptr, s) << std::hex << r.code;
    EXPECT_STREQ(r.spell, s) << std::hex << r.code;
  }
  EXPECT_EQ(nullptr, __GetPinyinSpellByUnicode(0x4E02));  // a gap of the table
  EXPECT_EQ(nullptr, __GetPinyinSpellByUnicode('A'));
  // The null spellings show that the comparison reads the codes alone.
  ChineseToPinyinSpell a = {0x4E01, nullptr}, b = {0x4E00, nullptr}, high = {0xFFFF, nullptr};
  EXPECT_EQ(1, __CmpChineseToPinyinSpell(&a, &b));
  // The difference is 65535 - 19968 = 45567. Read as a signed 16-bit value, 0xFFFF would be -1 and
  // the result would turn negative.
  EXPECT_EQ(0xFFFF - 0x4E00,
            __CmpChineseToPinyinSpell(&high, &b));  // codes as unsigned 16-bit values
  EXPECT_TRUE(CtIschinese(0x4E00));
  // The range test reaches further than the table, whose codes end at 0x9FA0 at the latest. TRUE
  // therefore does not promise that a spelling exists.
  EXPECT_TRUE(CtIschinese(0x9FA5));
  EXPECT_FALSE(CtIschinese(0x9FA6));
  EXPECT_FALSE(CtIschinese(0x4DFF));
}

TEST(CtPinyin, SerialPinyinAndLowerCaseKeys) {
  RunCt([]() {
    // Ten units hold the longest spelling of seven characters, the closing U+0001 and the
    // terminator.
    WCHAR out[10];
    const WCHAR zhong = 0x4E2D, latin = 'A', missing = 0x4E02;
    CtDbUtilConvertChinese2SerialPinyin(&zhong, out);
    EXPECT_EQ(u"ZHONG0\u0001", W(out));
    CtDbUtilConvertChinese2SerialPinyin(&latin, out);
    EXPECT_EQ(u"A", W(out));
    CtDbUtilConvertChinese2SerialPinyin(&missing, out);
    // A character without a reading comes back as itself, without the U+0001 that closes a
    // spelling.
    EXPECT_EQ(std::u16string(1, (char16_t)0x4E02), W(out));

    const WCHAR name[] = {0x738B, 0x5C0F, 0};
    WCHAR key[301];
    // The size is given in bytes, not in units: 602 for this key.
    CtDbUtilConvertPCode2LCodeLowerPinyinSpell(key, sizeof key, name);
    EXPECT_EQ(u"wang9\u0001xiao6\u0001", W(key));
    const WCHAR mixed[] = {'L', 'i', ' ', 0x674E, 0};
    CtDbUtilConvertPCode2LCodeLowerPinyinSpell(key, sizeof key, mixed);
    const std::u16string k = W(key);
    // The Latin part is only lower-cased and the hanzi gives "li22" with its closing mark, so the
    // key starts with "li l".
    EXPECT_EQ(u"li l", k.substr(0, 4));
    EXPECT_EQ(u'\u0001', k.back());
    // The bound keeps the key within the destination's bytes.
    WCHAR small[4];
    // The full key for this name takes 12 units, but eight bytes hold four. A length below four
    // shows that the terminator was written inside the array.
    CtDbUtilConvertPCode2LCodeLowerPinyinSpell(small, sizeof small, name);
    EXPECT_LT(W(small).size(), 4u);
  });
}

TEST(CtPinyin, VietnameseBaseLettersFoldToLatin) {
  // Lower and upper case stand in pairs, and kLatin has the folded letter at the same index. Both
  // cases fold to lower case.
  constexpr WCHAR kViet[14] = {0x0103, 0x0102, 0x00E2, 0x00C2, 0x0111, 0x0110, 0x00EA,
                               0x00CA, 0x00F4, 0x00D4, 0x01A1, 0x01A0, 0x01B0, 0x01AF};
  constexpr char kLatin[] = "aaaaddeeoooouu";
  for (int i = 0; i < 14; i++) {
    // The answer is a position, so 0 is a hit and -1 a miss. Used as a truth value it would get
    // both wrong.
    EXPECT_EQ(i, CtIsVietnamese(kViet[i]));
    WCHAR out[2];
    CtDbUtilConvertVietnamese2Alphabet(out, &kViet[i], 1);
    EXPECT_EQ((WCHAR)kLatin[i], out[0]) << i;
    EXPECT_EQ(0, out[1]);
  }
  EXPECT_EQ(-1, CtIsVietnamese('a'));
  EXPECT_EQ(-1, CtIsVietnamese(0x1EB7));
  const WCHAR name[] = {0x0110, 0x1EB7, 'n', 'g', 0x7777};
  WCHAR out[6];
  // The filler is not zero, so the terminator W needs can come only from the conversion.
  std::memset(out, 0x55, sizeof out);
  CtDbUtilConvertVietnamese2Alphabet(out, name, 4);
  EXPECT_EQ(u"d\u1EB7ng", W(out));  // the toned vowel stays, the fifth unit is not read
}

TEST(CtQuickView, DimListByDeviceTypeAndGroup) {
  RunCt([]() {
    char result[64];
    std::strcpy(result, "untouched");
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_PHONE, -1));
    EXPECT_STREQ("#0ABC", result) << "no contact: every entry dimmed, the base as it is";
    for (const char* n : {"Anna", "bob", "7eleven", "#hash"}) AddNamed(n);
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_PHONE, -1));
    // Anna takes away A, bob B, 7eleven the 0 and #hash the #, which leaves C as the one dimmed
    // entry.
    EXPECT_STREQ("C", result);
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_SIM_AND_PHONE, -1));
    EXPECT_STREQ("C", result);
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_SIM, -1));
    EXPECT_STREQ("#0ABC", result);
    CtRecord g = Phone("Carl", {"0401"});
    g.bJoinGroup[2] = TRUE;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&g)));
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_PHONE, 2));
    // Once some entry has a contact, a dimmed # is written as ! and a dimmed 0 as 1. With no
    // contact at all the base is copied with # and 0 as they are.
    EXPECT_STREQ("!1AB", result) << "the group holds only Carl";
    EXPECT_TRUE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_PHONE, 10));
    EXPECT_STREQ("", result) << "a group slot outside 0 to 9 is no condition";
    EXPECT_FALSE(CtDbGetQuickViewDimList(result, "#0ABC", CT_USE_TYPE_NONE, -1));
  });
}

TEST(CtQuickView, DimCharactersOfAViewTakeTheFirstByte) {
  RunCt([]() {
    AddNamed("apple");
    AddNamed("\xC3\x89mile");  // an accented capital E in two bytes
    HObj h = AllContacts();
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    char result[64];
    EXPECT_TRUE(CtDbCtGetQuickViewDimCharacter("select substring(display_name,0,1) from contact",
                                               result, "#0ABC", h));
    EXPECT_STREQ("!1BC", result) << "lower-case a marks A; the two-byte letter marks nothing";
    AddNamed("(x)");
    AddNamed("42");
    // The view was opened before these two rows were added. After the reload (x) clears the # and
    // 42 clears the 0.
    CtDbRsViewReload(h);
    EXPECT_TRUE(CtDbCtGetQuickViewDimCharacter("select substring(display_name,0,1) from contact",
                                               result, "#0ABC", h));
    EXPECT_STREQ("BC", result);
    // A conversion in the caller's statement is refused before it runs.
    std::strcpy(result, "kept");
    EXPECT_FALSE(CtDbCtGetQuickViewDimCharacter(
        "select display_name from contact where display_name like '%s'", result, "#0ABC", h));
    EXPECT_STREQ("kept", result);
    capture::ExpectReports(ASSERTION_REQUIRE, "hRsView!=INVALID_HOBJ");
    EXPECT_FALSE(CtDbCtGetQuickViewDimCharacter("select 1", result, "#0ABC", INVALID_HOBJ));
    capture::ExpectReports(ASSERTION_REQUIRE, "szQuery");
    EXPECT_FALSE(CtDbCtGetQuickViewDimCharacter(nullptr, result, "#0ABC", h));
    CtDbRsViewDestroy(h);
  });
}

TEST(CtQuickView, EmptyViewDimsTheWholeBase) {
  RunCt([]() {
    HObj h = AllContacts();
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    char result[64] = "x";
    EXPECT_TRUE(CtDbCtGetQuickViewDimCharacter("select substring(display_name,0,1) from contact",
                                               result, "#0AB", h));
    EXPECT_STREQ("#0AB", result);
    WCHAR wide[256];
    std::memset(wide, 0x55, sizeof wide);
    int first[30] = {};
    const WCHAR base[] = {'#', '0', 'A', 'B', 0};
    EXPECT_TRUE(CtDbCtGetQuickViewDimCharMultiLang("select sdisplay_name from contact", wide, first,
                                                   base, h));
    // All 256 units are cleared although the base has four entries, so a caller must supply a
    // buffer of that size. The wide strip lists the entries that have rows, the 8-bit one those
    // that have none, hence empty here and the whole base above.
    for (WCHAR c : wide) ASSERT_EQ(0, c) << "the whole strip is cleared";
    CtDbRsViewDestroy(h);
  });
}

TEST(CtQuickView, MultiLangStripMarksEntriesAndTheirFirstRows) {
  RunCt([]() {
    // The letter a-diaeresis collates between A and B in the table in force.
    TASK_ASSERT(ASSERT_GT(AcWCharCollate(0x00E4, 'A'), 0));
    TASK_ASSERT(ASSERT_LT(AcWCharCollate(0x00E4, 'B'), 0));
    AddNamed("5th Avenue");
    AddNamed("\xC3\xA4rger");
    AddNamed("Bob");
    AddNamed("bea");
    AddNamed("");  // nameless: its key is U+FFFF
    CtRecord nameless = Phone("", {"0999"});
    std::strcpy(nameless.szMemo, "m");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&nameless)));
    HObj h = AllContacts();
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    // The 28 entries leave the last element zero, which ends the base.
    WCHAR base[29] = {'#', '0'};
    for (int i = 0; i < 26; i++) base[2 + i] = (WCHAR)('A' + i);
    WCHAR result[256];
    int first[28];
    for (int& f : first) f = 77;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetQuickViewDimCharMultiLang(
        "select sdisplay_name from contact order by id", result, first, base, h)));
    EXPECT_EQ(u"0AB", W(result));
    // The array runs parallel to the base, not to the strip. Entry 0 is set to 0 although # is not
    // in the strip, so look in the strip before using a row number.
    EXPECT_EQ(0, first[0]);
    EXPECT_EQ(0, first[1]);
    EXPECT_EQ(1, first[2]);
    // Ordered by id, the rows are 5th Avenue 0, the a-diaeresis name 1, Bob 2 and bea 3, so B
    // keeps 2.
    EXPECT_EQ(2, first[3]) << "the first row of the section, not the later bea";
    EXPECT_EQ(77, first[4]) << "unmarked entries keep their contents";
    EXPECT_EQ(77, first[27]);
    CtDbRsViewDestroy(h);
  });
}

TEST(CtQuickView, MultiLangSymbolBeforeTheFirstLetterOnly) {
  RunCt([]() {
    AddNamed("(x)");
    AddNamed("Zed");
    HObj h = AllContacts();
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    const WCHAR base[] = {'*', '#', 'A', 'B', 'C', 0};
    WCHAR result[256];
    int first[8] = {};
    TASK_ASSERT(ASSERT_TRUE(CtDbCtGetQuickViewDimCharMultiLang(
        "select sdisplay_name from contact order by id", result, first, base, h)));
    // The symbol is reported at the base's first entry, *, although the base holds a # as well.
    EXPECT_EQ(u"*", W(result)) << "Z lies after the last letter and marks nothing";
    capture::ExpectReports(ASSERTION_REQUIRE, "szBase");
    EXPECT_FALSE(CtDbCtGetQuickViewDimCharMultiLang("select 1", result, first, nullptr, h));
    CtDbRsViewDestroy(h);
  });
}

}  // namespace
