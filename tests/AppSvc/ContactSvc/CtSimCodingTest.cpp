// SIM alpha and number coding: the choice between the default alphabet and
// the UCS-2 forms 0x80, 0x81 and 0x82, the cut of a text that does not fit
// (the record keeps what the card holds), the decoding of what the card
// holds, and the '+' of dial strings and supplementary-service strings
// that becomes the international type of number and comes back on reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"

using namespace cttest;

namespace {

struct AlphaCase {
  const char* name;
  const char* text;  // UTF-8
  int alphaLen;      // bytes the card holds
  Bytes alpha;       // the coded bytes
  const char* kept;  // the record's text afterwards
};

TEST(CtSimCoding, NamesTakeTheShortestFormTheCardCanHoldAndKeepWhatItHolds) {
  const AlphaCase cases[] = {
      {"empty", "", 14, {}, ""},
      {"default alphabet",
       "Anna@home",
       14,
       {'A', 'n', 'n', 'a', 0x00, 'h', 'o', 'm', 'e'},
       "Anna@home"},
      // Z and o are default-alphabet codes, e-diaeresis is not: one block of
      // 128 from U+0080.
      {"one Latin-1 letter", "Zo\xC3\xAB", 14, {0x81, 0x03, 0x01, 0x5A, 0x6F, 0xEB}, "Zo\xC3\xAB"},
      {"Cyrillic block",
       "\xD0\x9F\xD1\x80\xD0\xB8",
       14,
       {0x81, 0x03, 0x08, 0x9F, 0xC0, 0xB8},
       "\xD0\x9F\xD1\x80\xD0\xB8"},
      // U+0460 and U+0490 lie in two blocks of 128 but 48 apart: base U+0460.
      {"two blocks, short span",
       "\xD1\xA0\xD2\x90",
       14,
       {0x82, 0x02, 0x04, 0x60, 0x80, 0xB0},
       "\xD1\xA0\xD2\x90"},
      // Greek and Cyrillic small letters span more than 127: two bytes a
      // character, six of them in 13 of the 14 bytes.
      {"wide span",
       "\xCE\xB1\xCE\xB2\xCE\xB3\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4",
       14,
       {0x80, 0x03, 0xB1, 0x03, 0xB2, 0x03, 0xB3, 0x04, 0x30, 0x04, 0x31, 0x04, 0x32},
       "\xCE\xB1\xCE\xB2\xCE\xB3\xD0\xB0\xD0\xB1\xD0\xB2"},
      // The Greek and Cyrillic letters at the end span more than 127: the
      // two-byte form, six characters in 13 bytes. Only those six are kept,
      // though the twelve default-alphabet letters before them would fit
      // the card in its default alphabet.
      {"wide span after default-alphabet letters",
       "ABCDEFGHIJKL\xCE\xB1\xD1\x8F",
       14,
       {0x80, 0x00, 'A', 0x00, 'B', 0x00, 'C', 0x00, 'D', 0x00, 'E', 0x00, 'F'},
       "ABCDEF"},
      {"default alphabet cut",
       "ABCDEFGHIJKLMNOPQRST",
       14,
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'},
       "ABCDEFGHIJKLMN"},
      // The euro sign is the escape 0x1B and 0x65: it would need bytes 14
      // and 15, so the name ends before it.
      {"escape pair not split",
       "ABCDEFGHIJKLM\xE2\x82\xAC",
       14,
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M'},
       "ABCDEFGHIJKLM"},
      {"escape pair that fits",
       "A\xE2\x82\xAC"
       "B",
       14,
       {'A', 0x1B, 0x65, 'B'},
       "A\xE2\x82\xAC"
       "B"},
      // The grave accent has no default-alphabet code: UCS-2, so that it is
      // not lost.
      {"grave accent", "a`b", 14, {0x81, 0x03, 0x00, 'a', 0xE0, 'b'}, "a`b"},
  };
  RunCt(
      [&]() {
        for (const AlphaCase& c : cases) {
          char text[121];
          std::snprintf(text, sizeof text, "%s", c.text);
          UINT8 alpha[64];
          std::memset(alpha, 0xEE, sizeof alpha);
          const INT32 len = _CtSimEncodeAlpha(text, sizeof text, c.alphaLen, alpha);
          EXPECT_EQ(c.alpha, Bytes(alpha, alpha + len)) << c.name;
          EXPECT_STREQ(c.kept, text) << c.name;
          // What the card holds reads back as the kept text.
          char back[121];
          _CtSimDecodeAlpha(alpha, len, back, sizeof back);
          EXPECT_STREQ(c.kept, back) << c.name;
        }
      },
      {.tables = false});
}

// A card whose alpha length is shorter than the header of the 0x81 or 0x82
// form (a 15-byte ADN record, a text file of one to three bytes) holds no
// character of that form: nothing is written past the alpha length and its
// terminator, and the record's text is cut to what the card holds.
TEST(CtSimCoding, AlphaLengthsShorterThanTheUcs2HeaderHoldNothingOfTheName) {
  struct Case {
    const char* text;
    int alphaLen;
    Bytes alpha;
    const char* kept;
  } cases[] = {
      {"Zo\xC3\xAB", 1, {}, ""},
      {"Zo\xC3\xAB", 2, {}, ""},
      {"Zo\xC3\xAB", 3, {0x81, 0x00, 0x01}, ""},
      {"Zo\xC3\xAB", 4, {0x81, 0x01, 0x01, 'Z'}, "Z"},
      {"\xD1\xA0\xD2\x90", 1, {}, ""},
      {"\xD1\xA0\xD2\x90", 3, {}, ""},
      {"\xD1\xA0\xD2\x90", 5, {0x82, 0x01, 0x04, 0x60, 0x80}, "\xD1\xA0"},
  };
  RunCt(
      [&]() {
        for (const Case& c : cases) {
          char text[121];
          std::snprintf(text, sizeof text, "%s", c.text);
          // Exactly the alpha length and the terminator.
          std::vector<UINT8> alpha((size_t)c.alphaLen + 1, 0xEE);
          const INT32 len = _CtSimEncodeAlpha(text, sizeof text, c.alphaLen, alpha.data());
          EXPECT_EQ(c.alpha, Bytes(alpha.begin(), alpha.begin() + len))
              << c.text << " in " << c.alphaLen;
          EXPECT_STREQ(c.kept, text) << c.text << " in " << c.alphaLen;
        }
      },
      {.tables = false});
}

// The UCS-2 coding itself, for a text of default-alphabet characters only:
// no character sets the range, whose start values (lowest 0xFFFF, highest
// 0) give the 0x82 form with base 0xFFFF; the characters are their
// default-alphabet codes.
TEST(CtSimCoding, Ucs2FormOfDefaultAlphabetCharactersOnly) {
  RunCt(
      [&]() {
        const WCHAR text[] = {'A', '@', 'b', 0};
        UINT8 out[16];
        INT32 len = -1, used = -1;
        TASK_ASSERT(ASSERT_TRUE(__CtSimConvPCodeToSimCode(text, out, 14, &len, &used)));
        EXPECT_EQ(Bytes({0x82, 0x03, 0xFF, 0xFF, 'A', 0x00, 'b'}), Bytes(out, out + len));
        EXPECT_EQ(3, used);
        EXPECT_EQ(0, out[len]);
        // What the card holds reads back as the text.
        char back[121];
        _CtSimDecodeAlpha(out, len, back, sizeof back);
        EXPECT_STREQ("A@b", back);
      },
      {.tables = false});
}

// The characters that go to the card as default-alphabet codes inside a
// UCS-2 form; any other is logged. The grave accent, which has no code in
// the default alphabet, is one of the others.
TEST(CtSimCoding, DefaultAlphabetCharactersAreKnownAndOthersLogged) {
  RunCt(
      [&]() {
        gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
        _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
        const WCHAR gsm[] = {0x0020, 0x0040, 0x005F, 0x007E, 0x00A1, 0x00A3, 0x00A4, 0x00A5, 0x00A7,
                             0x00BF, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00D8,
                             0x00DC, 0x00DF, 0x00E0, 0x00E4, 0x00E5, 0x00E6, 0x00E8, 0x00E9, 0x00EC,
                             0x00F1, 0x00F2, 0x00F6, 0x00F8, 0x00F9, 0x00FC, 0x0393, 0x0394, 0x0398,
                             0x039B, 0x039E, 0x03A0, 0x03A3, 0x03A6, 0x03A8, 0x03A9, 0x20AC};
        const WCHAR other[] = {0x001F, 0x0060, 0x007F, 0x00A2, 0x00EB, 0x0392, 0x03B1, 0x20AD};
        capture::Reset();
        for (WCHAR c : gsm) EXPECT_TRUE(__CtSimIsGSMChar(c)) << std::hex << c;
        EXPECT_TRUE(capture::DebugLinesOf(MID_CT).empty());
        std::vector<std::string> lines;
        for (WCHAR c : other) {
          EXPECT_FALSE(__CtSimIsGSMChar(c)) << std::hex << c;
          char line[64];
          std::snprintf(line, sizeof line, "__CtSimIsGSMChar: mIn = 0x%04X.\n", (unsigned)c);
          lines.push_back(line);
        }
        std::vector<std::string> logged;
        for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
          logged.push_back(l.message);
        EXPECT_EQ(lines, logged);
      },
      {.tables = false});
}

// Byte order swapped character by character, at most (size - 1) / 2 of
// them, up to the terminator or the filler 0xFFFF, and terminated.
TEST(CtSimCoding, SwappedTextsStopAtTheirEndTheFillerOrTheSize) {
  struct Case {
    const char* name;
    std::vector<WCHAR> in;
    INT32 size;
    std::vector<WCHAR> out;
  } cases[] = {
      {"whole text", {0x0041, 0x0410, 0x20AC, 0}, 20, {0x4100, 0x1004, 0xAC20, 0}},
      {"filler", {0x0041, 0xFFFF, 0x0042, 0}, 20, {0x4100, 0}},
      {"size", {0x0041, 0x0410, 0x20AC, 0}, 5, {0x4100, 0x1004, 0}},
  };
  RunCt(
      [&]() {
        for (const Case& c : cases) {
          std::vector<WCHAR> out(8, 0xEEEE);
          __CtSimSwapMChar(out.data(), c.in.data(), c.size);
          EXPECT_EQ(c.out, std::vector<WCHAR>(out.begin(), out.begin() + c.out.size())) << c.name;
          EXPECT_EQ(0xEEEE, out[c.out.size()]) << c.name;
        }
      },
      {.tables = false});
}

TEST(CtSimCoding, CardTextsDecodeInEveryFormUpToTheirFiller) {
  struct Case {
    const char* name;
    Bytes alpha;
    const char* text;
  } cases[] = {
      {"default alphabet with filler", {'B', 'o', 0x00, 0xFF, 0xFF}, "Bo@"},
      {"escape",
       {0x1B, 0x65, '5'},
       "\xE2\x82\xAC"
       "5"},
      {"0x80 with filler", {0x80, 0x00, 0x41, 0x04, 0x10, 0xFF, 0xFF}, "A\xD0\x90"},
      {"0x81 count shorter than the bytes",
       {0x81, 0x02, 0x08, 0x90, 0x41, 0x91},
       "\xD0\x90"
       "A"},
      {"0x82", {0x82, 0x01, 0x20, 0xAC, 0x80}, "\xE2\x82\xAC"},
      {"nothing", {0xFF, 0xFF}, ""},
  };
  RunCt(
      [&]() {
        for (const Case& c : cases) {
          char text[121] = "stale";
          _CtSimDecodeAlpha(c.alpha.data(), (INT32)c.alpha.size(), text, sizeof text);
          EXPECT_STREQ(c.text, text) << c.name;
        }
      },
      {.tables = false});
}

TEST(CtSimCoding, PlusBecomesTheInternationalTypeAndReturnsInServiceStrings) {
  struct Case {
    const char* in;
    bool valid;
    const char* out;
    bool intl;
  } cases[] = {
      {"+123", true, "123", true},
      {"0123", true, "0123", false},
      {"12+3", false, "12+3", false},
      {"**21*+123#", true, "**21*123#", true},
      {"**21*123#", true, "**21*123#", false},
      {"*#06#", true, "*#06#", false},
      {"*+21#", false, "*+21#", false},
      {"**21*+12+3#", false, "**21*+12+3#", false},
  };
  RunCt(
      [&]() {
        for (const Case& c : cases) {
          char number[42];
          std::snprintf(number, sizeof number, "%s", c.in);
          BOOL intl = 2;
          EXPECT_EQ(c.valid, __CtSimConv2ValidPhoneNumber(number, sizeof number, &intl) == TRUE)
              << c.in;
          EXPECT_STREQ(c.out, number) << c.in;
          if (c.valid) {
            EXPECT_EQ(c.intl, intl == TRUE) << c.in;
          }
        }
        // Reading: a service string of an international record gets its '+'
        // back before the number part; a plain number keeps the flag instead.
        char ss[42] = "**21*123#";
        EXPECT_TRUE(__CtSimConv2InternationalSString(ss));
        EXPECT_STREQ("**21*+123#", ss);
        char plain[42] = "123";
        EXPECT_FALSE(__CtSimConv2InternationalSString(plain));
        EXPECT_STREQ("123", plain);
        // A number part that starts beyond the 40 characters kept: no '+'
        // can go in front of it, the string stays as it is.
        char far[42];
        std::snprintf(far, sizeof far, "*1%s5", std::string(38, '#').c_str());
        const std::string before = far;
        EXPECT_FALSE(__CtSimConv2InternationalSString(far));
        EXPECT_EQ(before, far);
        char code[42] = "*#06#";
        EXPECT_FALSE(__CtSimConv2InternationalSString(code)) << "no number part";
        EXPECT_STREQ("*#06#", code);
      },
      {.tables = false});
}

}  // namespace
