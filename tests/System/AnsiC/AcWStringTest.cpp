// UCS-2 strings, wide character classes and collation.
//
// The classes and case maps are compared, for every UCS-2 code point, with
// the answers of Python's unicodedata (AcWctypeOracle.py beside this file,
// run at test time; the test fails when python3 is missing). String
// functions run on texts at odd addresses. Collation is checked on the
// language examples and for being a total order on a random sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AcWString.h"
#include "Capture.h"

namespace {

// A UCS-2 text written byte by byte at a chosen offset of a byte store, so
// that the text can start at an odd address.
struct WText {
  alignas(8) UINT8 bytes[512];
  WCHAR* p;
  WText(const std::u16string& text, size_t offset = 1) {
    memset(bytes, 0xAB, sizeof bytes);
    p = reinterpret_cast<WCHAR*>(bytes + offset);
    for (size_t i = 0; i <= text.size(); i++)
      AcWSetUnit(p, (UINT32)i, i < text.size() ? text[i] : 0);
  }
};

std::u16string Read(const WCHAR* s) {
  std::u16string out;
  for (UINT32 i = 0; AcWGetUnit(s, i) != 0; i++) out += (char16_t)AcWGetUnit(s, i);
  return out;
}

struct Expected {
  int word;
  int lower;
  int upper;
};

std::vector<Expected> RunOracle() {
  std::filesystem::path script =
      std::filesystem::path(__FILE__).parent_path() / "AcWctypeOracle.py";
  std::string cmd = "python3 '" + script.string() + "'";
  std::vector<Expected> table(0x10000, Expected{-1, -1, -1});
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return {};
  unsigned cp, word, lower, upper;
  size_t lines = 0;
  while (fscanf(pipe, "%x %x %x %x", &cp, &word, &lower, &upper) == 4) {
    if (cp < 0x10000) table[cp] = Expected{(int)word, (int)lower, (int)upper};
    lines++;
  }
  int status = pclose(pipe);
  if (status != 0 || lines != 0x10000) return {};
  return table;
}

TEST(AcWctype, ClassesAndCaseMapsAgreeWithUnicodedata) {
  std::vector<Expected> expected = RunOracle();
  ASSERT_EQ(expected.size(), 0x10000u) << "python3 with unicodedata is needed for this test";
  int mismatches = 0;
  for (int c = 0; c < 0x10000; c++) {
    const Expected& e = expected[c];
    int word = AcIswctype(c, 0x1FF);
    if (word != e.word || AcTowlower(c) != e.lower || AcTowupper(c) != e.upper) {
      if (++mismatches <= 20) {
        ADD_FAILURE() << std::hex << "U+" << c << ": class " << word << " expected " << e.word
                      << ", lower " << AcTowlower(c) << " expected " << e.lower << ", upper "
                      << AcTowupper(c) << " expected " << e.upper;
      }
    }
    // The named tests are the class word under their masks.
    ASSERT_EQ(AcIswupper(c), e.word & 1);
    ASSERT_EQ(AcIswalnum(c), e.word & 260);
    ASSERT_EQ(AcIsgraph(c), e.word & 276);
    ASSERT_EQ(AcIswprint(c), e.word & 340);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(AcWctype, ExamplesOfTheLayer) {
  EXPECT_EQ(AcIswctype(0x41, 0x1FF), 1 | 128 | 256);
  EXPECT_EQ(AcIswctype(0x4E00, 0x1FF), 256);
  EXPECT_EQ(AcIswctype(0xAC00, 0x1FF), 256);
  EXPECT_EQ(AcIswctype(0x3000, 0x1FF), 8 | 64);
  EXPECT_EQ(AcIswctype(-1, 0xFFFF), 0);
  EXPECT_EQ(AcIswctype(0x10000, 0xFFFF), 0);
  const int lowerPairs[][2] = {
      {0x41, 0x61}, {0xC9, 0xE9}, {0x410, 0x430}, {0x391, 0x3B1}, {0xFF21, 0xFF41}};
  for (const auto& pair : lowerPairs) {
    EXPECT_EQ(AcTowlower(pair[0]), pair[1]);
    EXPECT_EQ(AcTowupper(pair[1]), pair[0]);
  }
  EXPECT_EQ(AcTowlower(0xD7), 0xD7);  // multiplication sign: not upper case
  EXPECT_TRUE(AcIswascii(127));
  EXPECT_FALSE(AcIswascii(128));
}

TEST(AcWString, CopiesAndComparesAtOddAddresses) {
  WText src(u"Grüße", 1);
  WText dst(u"", 3);
  EXPECT_EQ(AcWcslen(src.p), 5u);
  EXPECT_EQ(AcWcscpy(dst.p, src.p), dst.p);
  EXPECT_EQ(Read(dst.p), u"Grüße");
  EXPECT_EQ(AcWGetUnit(dst.p, 5), 0);  // the terminator too
  EXPECT_EQ(dst.bytes[3 + 12], 0xAB);  // and nothing after it

  WText fill(u"", 5);
  AcWcsncpy(fill.p, src.p, 8);
  for (UINT32 i = 5; i < 8; i++) EXPECT_EQ(AcWGetUnit(fill.p, i), 0) << i;
  EXPECT_EQ(fill.bytes[5 + 16], 0xAB);  // exactly 8 units
  WText cut(u"", 1);
  AcWcsncpy(cut.p, src.p, 2);
  EXPECT_EQ(AcWGetUnit(cut.p, 0), u'G');
  EXPECT_EQ(AcWGetUnit(cut.p, 1), u'r');
  EXPECT_EQ(cut.bytes[1 + 4], 0xAB);  // no terminator when the source is longer

  WText a(u"abc", 1), b(u"abd", 2), big(u"ab\uFFFF", 3);
  EXPECT_EQ(AcWcscmp(a.p, a.p), 0);
  EXPECT_EQ(AcWcscmp(a.p, b.p), 'c' - 'd');
  EXPECT_EQ(AcWcscmp(big.p, a.p), 0xFFFF - 'c');  // units compare unsigned
  EXPECT_EQ(AcWcsncmp(a.p, b.p, 2), 0);
  EXPECT_EQ(AcWcsncmp(a.p, b.p, 0), 0);
  EXPECT_LT(AcWcsncmp(a.p, b.p, 3), 0);
}

TEST(AcWString, CaseInsensitiveCompare) {
  WText upper(u"ABC", 1), lower(u"abc", 2), auml(u"\u00C4", 3), aumlSmall(u"\u00E4", 1);
  EXPECT_EQ(AcWcsicmp(upper.p, lower.p), 0);
  EXPECT_EQ(AcWcsicmp(auml.p, aumlSmall.p), 0);
  WText cyr(u"\u0416", 1), cyrSmall(u"\u0436", 2);
  EXPECT_EQ(AcWcsicmp(cyr.p, cyrSmall.p), 0);
  EXPECT_NE(AcWcsicmp(upper.p, auml.p), 0);
}

TEST(AcWString, SearchAtOddAddresses) {
  capture::ExpectReports(ASSERTION_ASSERT, "s1 != NULL");
  capture::ExpectReports(ASSERTION_ASSERT, "s2 != NULL");
  WText s(u"hello world", 1);
  WCHAR* o = AcWcschr(s.p, u'o');
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(reinterpret_cast<UINT8*>(o) - reinterpret_cast<UINT8*>(s.p), 8);
  EXPECT_EQ(AcWcschr(s.p, u'z'), nullptr);
  WCHAR* end = AcWcschr(s.p, 0);
  EXPECT_EQ(reinterpret_cast<UINT8*>(end) - reinterpret_cast<UINT8*>(s.p), 22);

  WText needle(u"world", 3), empty(u"", 1), longer(u"hello world!", 1), absent(u"wox", 1);
  EXPECT_EQ(reinterpret_cast<UINT8*>(AcWcsstr(s.p, needle.p)) - reinterpret_cast<UINT8*>(s.p), 12);
  EXPECT_EQ(AcWcsstr(s.p, empty.p), s.p);
  EXPECT_EQ(AcWcsstr(s.p, longer.p), nullptr);
  EXPECT_EQ(AcWcsstr(s.p, absent.p), nullptr);

  capture::Reset();
  EXPECT_EQ(AcWcsstr(nullptr, needle.p), nullptr);
  EXPECT_EQ(AcWcsstr(s.p, nullptr), nullptr);
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(reports[0].expression, "s1 != NULL");
  EXPECT_EQ(reports[1].expression, "s2 != NULL");
}

// --- collation --------------------------------------------------------------

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(AcCollate, CharacterExamples) {
  EXPECT_LT(AcWCharCollate(u'a', u'B'), 0);
  EXPECT_LT(AcWCharCollate(u'9', u'A'), 0);
  EXPECT_EQ(AcWCharCollate(u'A', u'a'), 0);
  EXPECT_EQ(AcWCharCollate(u'a', 0xE4), 10240 - 10242);  // basic table: a before ä
  EXPECT_LT(AcWCharCollate(0xC4, 0xC5), 0);              // basic: Ä before Å
  // Missing characters sort after every character in the table, and by code
  // among themselves.
  EXPECT_EQ(AcWCharCollate(0x4E00, u'z'), 1);
  EXPECT_EQ(AcWCharCollate(u'z', 0x4E00), -1);
  EXPECT_EQ(AcWCharCollate(0x3001, 0x4E00), -1);
  EXPECT_EQ(AcWCharCollate(0x4E00, 0x4E01), -1);
  EXPECT_EQ(AcGetAlphaOrder(0x4E00), (UINT32)ALP_ORDER_UNDEFINED_WEIGHT);
  EXPECT_EQ(AcGetAlphaOrder(u'0'), 3840u);
  EXPECT_EQ(AcGetAlphaOrder(0xC4), (UINT32)ALP_ORDER_ISOLAT_CAP_A_DIA);
}

TEST(AcCollate, SwedishTable) {
  EXPECT_TRUE(AcSetCollation(AC_COLLATION_SWEDISH));
  EXPECT_LT(AcWCharCollate(u'Z', 0xC5), 0);  // Z < Å
  EXPECT_LT(AcWCharCollate(0xC5, 0xC4), 0);  // Å < Ä
  EXPECT_LT(AcWCharCollate(u'z', 0xE5), 0);
  EXPECT_LT(AcWCharCollate(u'Z', 0xC9), 0);  // every plain letter before an accented one
  EXPECT_EQ(AcGetAlphaOrder(0x3001), 0u);
  WText zebra(u"Zebra", 1), angstrom(u"\u00C5ngstr\u00F6m", 2), apple(u"\u00C4pple", 3);
  EXPECT_LT(AcWStrCollate(zebra.p, angstrom.p), 0);
  EXPECT_LT(AcWStrCollate(angstrom.p, apple.p), 0);
  // The two tables differ in 57 rows.
  int differing = 0;
  for (UINT32 i = 0; i < AC_ALPHA_ORDER_TABLE_ROWS; i++) {
    EXPECT_EQ(garUnicodeToAlphaOrderTable[i].wchCode,
              garUnicodeToSwedishAlphaOrderTable[i].wchCode);
    differing += garUnicodeToAlphaOrderTable[i].uAlphabeticalOrder !=
                 garUnicodeToSwedishAlphaOrderTable[i].uAlphabeticalOrder;
  }
  EXPECT_EQ(differing, 57);
  EXPECT_TRUE(AcSetCollation(AC_COLLATION_BASIC));
  EXPECT_GT(AcWCharCollate(u'Z', 0xC5), 0);
}

TEST(AcCollate, UnknownTypeKeepsTable) {
  EXPECT_TRUE(AcSetCollation(AC_COLLATION_SWEDISH));
  EXPECT_FALSE(AcSetCollation(2));
  EXPECT_FALSE(AcSetCollation(-1));
  EXPECT_LT(AcWCharCollate(u'Z', 0xC5), 0);  // still Swedish
}

TEST(AcCollate, TablesAreSortedByCode) {
  for (UINT32 i = 1; i < AC_ALPHA_ORDER_TABLE_ROWS; i++) {
    EXPECT_LT(garUnicodeToAlphaOrderTable[i - 1].wchCode, garUnicodeToAlphaOrderTable[i].wchCode);
  }
}

TEST(AcCollate, StringCollation) {
  WText abc(u"abc", 1), ABD(u"ABD", 2), ab(u"ab", 3), abc2(u"ABC", 1), empty(u"", 1);
  EXPECT_LT(AcWStrCollate(abc.p, ABD.p), 0);
  EXPECT_EQ(AcWStrCollate(abc.p, abc2.p), 0);
  EXPECT_LT(AcWStrCollate(ab.p, abc.p), 0);
  EXPECT_GT(AcWStrCollate(abc.p, ab.p), 0);
  EXPECT_LT(AcWStrCollate(empty.p, ab.p), 0);
  EXPECT_EQ(AcWStrnCollate(abc.p, ABD.p, 2), 0);
  EXPECT_LT(AcWStrnCollate(abc.p, ABD.p, 3), 0);
  EXPECT_EQ(AcWStrnCollate(abc.p, ABD.p, 0), 0);
  EXPECT_LT(AcWStrnCollate(ab.p, abc.p, 10), 0);
}

TEST(AcCollate, ZeroWeightCharacterNeverReadsPastTerminator) {
  // In the Swedish table the ideographic comma weighs what the terminator
  // does; the walk must still stop at the end of the shorter text. The
  // texts sit at the very end of their buffers so an over-read would be
  // seen by AddressSanitizer.
  EXPECT_TRUE(AcSetCollation(AC_COLLATION_SWEDISH));
  std::vector<UINT8> shortText(2, 0);
  std::vector<UINT8> comma(4, 0);
  AcWSetUnit(comma.data(), 0, 0x3001);
  WCHAR* s1 = reinterpret_cast<WCHAR*>(shortText.data());
  WCHAR* s2 = reinterpret_cast<WCHAR*>(comma.data());
  EXPECT_LT(AcWStrCollate(s1, s2), 0);
  EXPECT_GT(AcWStrCollate(s2, s1), 0);
  EXPECT_LT(AcWStrnCollate(s1, s2, 5), 0);
}

TEST(AcCollate, TotalOrderOnRandomSample) {
  // A pool of units from every part of the table, and some outside it.
  std::vector<WCHAR> pool;
  for (UINT32 i = 0; i < AC_ALPHA_ORDER_TABLE_ROWS; i += 3)
    pool.push_back(garUnicodeToAlphaOrderTable[i].wchCode);
  for (WCHAR c :
       {u'a', u'A', u'z', u'Z', u'0', u'9', (char16_t)0x4E00, (char16_t)0xAC00, (char16_t)0x00B5})
    pool.push_back(c);
  pool.erase(std::remove(pool.begin(), pool.end(), 0), pool.end());
  for (int type : {AC_COLLATION_BASIC, AC_COLLATION_SWEDISH}) {
    ASSERT_TRUE(AcSetCollation(type));
    std::mt19937 rng(7 + type);
    std::vector<WText> texts;
    texts.reserve(60);
    for (int i = 0; i < 60; i++) {
      std::u16string t;
      int len = (int)(rng() % 4);
      for (int k = 0; k < len; k++) t += (char16_t)pool[rng() % pool.size()];
      if (i % 5 == 0 && !texts.empty()) t = Read(texts.back().p) + t;  // shared prefixes
      texts.emplace_back(t, 1 + (i % 3));
    }
    for (auto& x : texts) {
      for (auto& y : texts) {
        int xy = AcWStrCollate(x.p, y.p);
        ASSERT_EQ(Sign(xy), -Sign(AcWStrCollate(y.p, x.p)));  // antisymmetric
        for (auto& z : texts) {
          int yz = AcWStrCollate(y.p, z.p);
          if (xy <= 0 && yz <= 0) {
            ASSERT_LE(AcWStrCollate(x.p, z.p), 0) << "type " << type;  // transitive
          }
        }
      }
    }
    for (WCHAR a : pool) {
      for (WCHAR b : pool) {
        ASSERT_EQ(Sign(AcWCharCollate(a, b)), -Sign(AcWCharCollate(b, a)));
      }
    }
  }
}

}  // namespace
