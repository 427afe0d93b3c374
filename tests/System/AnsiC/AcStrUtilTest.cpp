// String utilities: the split, CSV and soundex examples as one table, the
// in-place editors, the substring copies and the NULL-argument reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AcNumber.h"
#include "AcStrUtil.h"
#include "Capture.h"

namespace {

// Split and SplitSqueeze both run AcStrsplit and differ only in its last argument. Csv rows leave
// tok null, and Soundex rows use just text and fields[0].
enum class Op { Split, SplitSqueeze, Csv, Soundex };

struct FieldCase {
  Op op;
  const char* text;
  const char* tok;  // delimiters of a split
  int size;         // elements of strv
  // Number of fields returned, or -1 when a CSV line has more fields than strv has elements.
  // Soundex rows put 0 here and it is not checked.
  int result;
  std::vector<std::string> fields;  // soundex: the one code
};

// A full strv is handled differently by the two splitters: "a,b,c,d" with size 2 leaves the uncut
// rest "b,c,d" in the last field, while CSV "a,b,c" with size 2 gives -1. Squeezing keeps an empty
// first field before a leading comma, but leading blanks give none. Soundex here codes the first
// letter as a digit too and merges equal digits even across a vowel: in "Tymczak" T is 3, m is 5,
// and c, z and k together give one 2, so the code is "352".
const FieldCase kFieldCases[] = {
    {Op::Split, "a,,b", ",", 5, 3, {"a", "", "b"}},
    {Op::SplitSqueeze, "a,,b", ",", 5, 2, {"a", "b"}},
    {Op::Split, "a,b,c,d", ",", 2, 2, {"a", "b,c,d"}},
    {Op::SplitSqueeze, "a,,b,,c", ",", 2, 2, {"a", "b,,c"}},
    {Op::SplitSqueeze, ",a", ",", 5, 2, {"", "a"}},
    {Op::SplitSqueeze, "  one   two\tthree  ", " \t", 5, 3, {"one", "two", "three"}},
    {Op::Split, "x y", " ", 5, 2, {"x", "y"}},
    {Op::Split, "", ",", 5, 1, {""}},
    {Op::Split, "a;b,c", ";,", 5, 3, {"a", "b", "c"}},
    {Op::Csv, "\"x, \"\"y\"\"\",z", nullptr, 5, 2, {"x, \"y\"", "z"}},
    {Op::Csv, "a,b,c", nullptr, 2, -1, {}},
    {Op::Csv, "a,b,c", nullptr, 3, 3, {"a", "b", "c"}},
    {Op::Csv, "\"q\"tail,,end", nullptr, 5, 3, {"qtail", "", "end"}},
    {Op::Csv, "\"open, quote", nullptr, 5, 1, {"open, quote"}},
    {Op::Csv, "", nullptr, 5, 1, {""}},
    {Op::Soundex, "Robert", nullptr, 0, 0, {"6163"}},
    {Op::Soundex, "Tymczak", nullptr, 0, 0, {"352"}},
    {Op::Soundex, "Pfister", nullptr, 0, 0, {"1236"}},
    {Op::Soundex, "a-e i!", nullptr, 0, 0, {""}},
    {Op::Soundex, "Ashcraft", nullptr, 0, 0, {"2613"}},
};

TEST(AcStrUtil, SplitCsvAndSoundexTable) {
  int index = 0;
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE("case " + std::to_string(index++) + ": " + c.text);
    char text[128];
    // The splitters end each field inside the text itself, so every row needs a writable copy of
    // its literal.
    strcpy(text, c.text);
    if (c.op == Op::Soundex) {
      char code[64];
      // With no zero byte in the buffer beforehand, the code compares equal only if AcStrsoundex
      // writes its own terminator, even for "a-e i!", which has no coded letter.
      memset(code, 'Z', sizeof code);
      EXPECT_EQ(AcStrsoundex(code, text), code);
      EXPECT_STREQ(code, c.fields[0].c_str());
      continue;
    }
    // One element more than the function is told about, preset to null, shows whether it writes
    // past size.
    std::vector<char*> strv(c.size + 1, nullptr);
    int n = c.op == Op::Csv
                ? AcStrsplit_csv(strv.data(), c.size, text)
                : AcStrsplit(strv.data(), c.size, text, c.tok, c.op == Op::SplitSqueeze);
    // A wrong count must end the test here, because n indexes both strv and fields below. A result
    // of -1 simply skips the loop.
    ASSERT_EQ(n, c.result);
    EXPECT_EQ(strv[c.size], nullptr);  // never beyond size elements
    for (int k = 0; k < n; k++) {
      // Fields are pointers into the caller's buffer, not copies, so they are valid only as long
      // as text is.
      ASSERT_GE(strv[k], text);
      ASSERT_LT(strv[k], text + sizeof text);
      EXPECT_STREQ(strv[k], c.fields[k].c_str()) << "field " << k;
    }
  }
}

struct EditCase {
  const char* name;
  char* (*fn)(char*);
  const char* in;
  const char* out;
};

// sqz turns each run of whitespace into one space and drops the last run, but keeps a leading one:
// "  ab   cd " becomes " ab cd". unquote drops what follows the closing quote and resolves a
// backslash only before the kind of quote that opened the string, so 'a\"b' keeps its backslash.
const EditCase kEditCases[] = {
    {"sqz", AcStrsqz, "  ab   cd ", " ab cd"},
    {"sqz", AcStrsqz, "a\t\nb", "a b"},
    {"sqz", AcStrsqz, "   ", ""},
    {"ltrim", AcStrltrim, " \t x y ", "x y "},
    {"rtrim", AcStrrtrim, " x y \r\n", " x y"},
    {"trim", AcStrtrim, "\v x y \f", "x y"},
    {"trim", AcStrtrim, " \t\n ", ""},
    {"rev", AcStrrev, "abcd", "dcba"},
    {"rev", AcStrrev, "abc", "cba"},
    {"rev", AcStrrev, "", ""},
    {"tolower", AcStrtolower, "MiXeD 1\xC9", "mixed 1\xC9"},
    {"unquote", AcStrunquote, "  \"a\\\"b\" rest", "a\"b"},
    {"unquote", AcStrunquote, " 'it\\'s' ", "it's"},
    {"unquote", AcStrunquote, "'open", "open"},
    {"unquote", AcStrunquote, "'a\\\"b'", "a\\\"b"},
    {"unquote", AcStrunquote, "  plain  ", "plain"},
};

TEST(AcStrUtil, InPlaceEditors) {
  for (const EditCase& c : kEditCases) {
    char text[64];
    strcpy(text, c.in);
    // The start of the buffer comes back even when leading blanks go, so ltrim and trim must move
    // the text down and not return a pointer further in.
    EXPECT_EQ(c.fn(text), text) << c.name;
    EXPECT_STREQ(text, c.out) << c.name << " of \"" << c.in << "\"";
  }
}

TEST(AcStrUtil, RemovingCharactersAndSubstrings) {
  char text[64];
  strcpy(text, "a-b_c-d");
  EXPECT_STREQ(AcStrrmchar(text, "-_"), "abcd");
  strcpy(text, "abc");
  EXPECT_STREQ(AcStrrmchar(text, ""), "abc");
  strcpy(text, "x\xE9y\x80z");
  EXPECT_STREQ(AcStrrmchar(text, "\x80\xE9"), "xyz");  // the set covers every byte value
  strcpy(text, "a1b2c3");
  EXPECT_STREQ(AcStrrmrange(text, '0', '9'), "abc");
  strcpy(text, "a1b2c3");
  EXPECT_STREQ(AcStrrmrange(text, '9', '0'), "a1b2c3");  // hi below lo: nothing
  strcpy(text, "a\xE9z");
  // As signed chars the bounds are -128 and 97, so 0xE9 (-23) and 'a' (97) both go and 'z' (122)
  // stays. Compared unsigned, 128 to 97 would be an empty range.
  EXPECT_STREQ(AcStrrmrange(text, (char)0x80, 'a'), "z");  // signed bytes: 0xE9 is below 'a'
  strcpy(text, "the cat the hat");
  EXPECT_STREQ(AcStrrmstr(text, "the "), "cat hat");
  strcpy(text, "aabb");
  // Removing the middle "ab" joins the outer 'a' and 'b' into a new "ab", which is not looked at
  // again. Repeating until nothing matched would leave "".
  EXPECT_STREQ(AcStrrmstr(text, "ab"), "ab");  // one pass, left to right
  strcpy(text, "abc");
  EXPECT_STREQ(AcStrrmstr(text, ""), "abc");
  strcpy(text, "abc");
  EXPECT_EQ(AcStrchop(text), 'c');
  EXPECT_STREQ(text, "ab");
  text[0] = '\0';
  // An empty string has no last character, so the result is 0 and the string stays empty.
  EXPECT_EQ(AcStrchop(text), 0);
  EXPECT_STREQ(text, "");
}

TEST(AcStrUtil, SubstringCopies) {
  char dest[32];
  EXPECT_STREQ(AcStrinsert(dest, "abcd", "XY", 2), "abXYcd");
  // Positions outside the string are clamped: -3 inserts at the start and 99 appends.
  EXPECT_STREQ(AcStrinsert(dest, "abcd", "XY", -3), "XYabcd");
  EXPECT_STREQ(AcStrinsert(dest, "abcd", "XY", 99), "abcdXY");
  char self[32] = "abcd";
  // Source and destination may be the same buffer. The tail "bcd" has to move before "XY" is
  // written over it.
  EXPECT_STREQ(AcStrinsert(self, self, "XY", 1), "aXYbcd");  // insertion in place

  // The last argument counts characters, not the size of dest: 3 copies three characters and the
  // terminator takes a fourth byte, so dest needs count + 1 bytes.
  EXPECT_STREQ(AcStrlcpy(dest, "abcdef", 3), "abc");
  EXPECT_STREQ(AcStrlcpy(dest, "ab", 5), "ab");
  EXPECT_STREQ(AcStrlcpy(dest, "ab", 0), "");
  EXPECT_STREQ(AcStrlcpy(dest, "ab", -1), "");

  EXPECT_STREQ(AcStrmcpy(dest, "abcdef", 2, 3), "cde");
  EXPECT_STREQ(AcStrmcpy(dest, "abcdef", 2, 10), "cdef");
  // A negative start becomes 0 without shortening the length, so -5 with length 2 still gives two
  // characters.
  EXPECT_STREQ(AcStrmcpy(dest, "abcdef", -5, 2), "ab");
  strcpy(dest, "keep");
  // A start equal to the source length, 6 here, is still in range: dest is written and becomes
  // empty.
  EXPECT_STREQ(AcStrmcpy(dest, "abcdef", 6, 3), "");
  EXPECT_EQ(dest[0], '\0');
  strcpy(dest, "keep");
  // A start beyond the end returns a different empty string and leaves dest alone. A caller that
  // reads dest instead of the result would still see "keep".
  char* constant = AcStrmcpy(dest, "abcdef", 10, 3);
  EXPECT_NE(constant, dest);
  EXPECT_STREQ(constant, "");
  EXPECT_STREQ(dest, "keep");
  EXPECT_STREQ(AcStrmcpy(dest, "abcdef", 1, 0), "");

  // Copies the last count characters; a count above the length gives the whole string.
  EXPECT_STREQ(AcStrrcpy(dest, "abcdef", 2), "ef");
  EXPECT_STREQ(AcStrrcpy(dest, "abcdef", 20), "abcdef");
  EXPECT_STREQ(AcStrrcpy(dest, "abcdef", 0), "");
}

TEST(AcStrUtil, NullArgumentsAreRequireReports) {
  capture::ExpectReports(ASSERTION_REQUIRE, "dest != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "in_str != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "pszstring != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "rm != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "soundexbuf != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "src != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "str != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "substr_to_rm != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "tok != NULL");
  capture::Reset();
  char buf[8] = "x";
  struct {
    // Lambdas without captures convert to this plain pointer. Each one compares its own function's
    // failure value, 0 or null, so different return types fit in one table.
    bool (*call)(char*);
    const char* expression;
  } cases[] = {
      {[](char*) { return AcStrchop(nullptr) == 0; }, "pszstring != NULL"},
      {[](char*) { return AcStrtrim(nullptr) == nullptr; }, "in_str != NULL"},
      {[](char* b) { return AcStrrmchar(b, nullptr) == nullptr; }, "rm != NULL"},
      {[](char* b) { return AcStrrmstr(b, nullptr) == nullptr; }, "substr_to_rm != NULL"},
      {[](char* b) { return AcStrsoundex(nullptr, b) == nullptr; }, "soundexbuf != NULL"},
      {[](char* b) { return AcStrsplit(&b, 1, nullptr, ",", FALSE) == 0; }, "str != NULL"},
      {[](char* b) { return AcStrsplit(&b, 1, b, nullptr, FALSE) == 0; }, "tok != NULL"},
      {[](char* b) { return AcStrinsert(nullptr, b, "y", 0) == nullptr; }, "dest != NULL"},
      {[](char* b) { return AcStrmcpy(b, nullptr, 0, 1) == nullptr; }, "src != NULL"},
  };
  for (const auto& c : cases) {
    // Clearing before each call makes the count of one below belong to this row alone.
    capture::Reset();
    EXPECT_TRUE(c.call(buf)) << c.expression;
    auto reports = capture::Reports();
    ASSERT_EQ(reports.size(), 1u) << c.expression;
    EXPECT_EQ(reports[0].kindName, "ASSERTION_REQUIRE");
    EXPECT_EQ(reports[0].expression, c.expression);
  }
}

TEST(AcStrUtil, OverlappingInsertIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "!overlap");
  capture::Reset();
  char buf[32] = "abcdef";
  // The destination starts inside the source, so writing the result would overwrite characters
  // still to be read. Unlike the case where both are the same buffer, this is refused before
  // anything is written.
  EXPECT_EQ(AcStrinsert(buf + 2, buf, "XY", 1), nullptr);
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
}

}  // namespace

namespace {

TEST(AcStrUtil, BadAddressIsReportedAndNeverRead) {
  capture::ExpectReports(ASSERTION_ASSERT, "(ULONG)buf >= HOST_DATA_START");
  // At debug level 1 the address checks run; when the report returns, the
  // function gives its failure value instead of touching the address.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  capture::Reset();
  // The address is not null, so a null check alone would let it through; the range check has to
  // catch it.
  char* bad = reinterpret_cast<char*>(0x10);
  char* strv[2];
  EXPECT_EQ(AcStrtrim(bad), nullptr);
  EXPECT_EQ(AcStrsplit(strv, 2, bad, ",", FALSE), 0);
  // The failure value here is the largest 32-bit number, while AcAtoin fails with 0.
  EXPECT_EQ(AcStrtoul(bad, nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(AcAtoin(bad, 2), 0);
  auto reports = capture::Reports();
  // One report for each of the four calls, in call order, so index 0 is AcStrtrim and index 3 is
  // AcAtoin.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].message, "AcStrtrim: invalid source buffer(0x10)\n");
  EXPECT_EQ(reports[3].message, "AcAtoin: invalid source buffer(0x10)\n");
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
}

}  // namespace
