// Bounded string and memory functions: the size the short forms pass, the
// size-traced copies' reports (with the caller's file and line) and cuts,
// the S and Cch families, the plain guarded routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AcString.h"
#include "Capture.h"

namespace {

// The report policy lets level-1 reports return, so the test can read them.
void AtLevel(int level) {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // Dropping earlier reports lets each test count from zero. A second AtLevel call within a test
  // also discards what was reported before it.
  capture::Reset();
  // LOW, MIDDLE and HIGH are the levels 0, 1 and 2 that the tests speak of.
  _SysSetDebugLevel(level);
}

// Builds the position as it appears in a report, with the file in double quotes, then a colon and
// the line: "x.cpp":42.
std::string CalledAt(int line) {
  return std::string("\"").append(__FILE__).append("\":").append(std::to_string(line));
}

TEST(AcDestSize, ArraysPassTheirExtentPointersPassFour) {
  char array[10];
  char* pointer = array;
  char four[4];
  WCHAR wide[6];
  struct {
    char name[33];
  } rec;
  EXPECT_EQ(AC_DEST_SIZE(array), 10u);
  // This is the size of the pointer itself, so the length of the array behind it is lost. The
  // copies take 4 to mean that the size is not known.
  EXPECT_EQ(AC_DEST_SIZE(pointer), 4u);
  EXPECT_EQ(AC_DEST_SIZE(four), 4u);  // indistinguishable from "unknown"
  // The size is in bytes, not elements: 6 WCHAR of 2 bytes each.
  EXPECT_EQ(AC_DEST_SIZE(wide), 12u);
  EXPECT_EQ(AC_DEST_SIZE(rec.name), 33u);
}

TEST(AcStrcpy, FitsExactlyAndReportsOneMoreWithTheCallersPosition) {
  capture::ExpectReports(ASSERTION_ASSERT, "resultStringLen < uDestSize");
  AtLevel(SYS_DEBUG_LEVEL_MIDDLE);
  char buf[8];
  // Seven characters and the terminator fill the 8 bytes exactly, so nothing is reported.
  EXPECT_EQ(AcStrcpy(buf, "1234567"), buf);
  EXPECT_TRUE(capture::Reports().empty());
  // Names the line directly below, so the call has to stay there; a line put between them would
  // break the position check.
  int line = __LINE__ + 1;
  EXPECT_EQ(AcStrcpy(buf, "12345678"), buf);
  EXPECT_STREQ(buf, "1234567");  // cut at the known size
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(r[0].expression, "resultStringLen < uDestSize");
  // The source length in the message excludes the terminator. That is why the condition is a
  // strict less-than: 8 < 8 fails, although only eight characters were given.
  EXPECT_NE(r[0].message.find(
                "AcStrcpyEx: Memory Crash Occured destination buffer(8) is smaller than source(8)"),
            std::string::npos);
  EXPECT_NE(r[0].message.find("Called at " + CalledAt(line)), std::string::npos) << r[0].message;
}

TEST(AcStrcpy, LevelZeroDoesNotReportButNeverPassesAKnownSize) {
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  char buf[6] = {};
  char guard[4] = "zzz";
  // Ten characters go into 6 bytes, which leaves five and a terminator. Level 0 drops the report
  // but not the cut.
  AcStrcpy(buf, "0123456789");
  EXPECT_STREQ(buf, "01234");
  EXPECT_STREQ(guard, "zzz");
  EXPECT_TRUE(capture::Reports().empty());
  EXPECT_EQ(AcStrcpyEx(nullptr, "x", 8, __FILE__, __LINE__), nullptr);  // refused, no fault
}

struct TracedCase {
  const char* name;
  std::string initial;
  std::string expected;
  const char* expression;
  const char* messageStart;
};

TEST(AcSizeTraced, ReportsAndCutsOnAKnownSize) {
  capture::ExpectReports(ASSERTION_ASSERT, "resultStringLen <= uDestSize");
  AtLevel(SYS_DEBUG_LEVEL_HIGH);
  char buf[8];
  // strncpy, strcat, strncat, utf8 copy into 8 bytes.
  std::strcpy(buf, "ab");
  // The count 9 exceeds the 8 bytes, so seven characters are kept and the last byte becomes the
  // terminator. The standard strncpy would not terminate when the source is longer than the count.
  AcStrncpy(buf, "0123456789", 9);
  EXPECT_EQ(std::string(buf, 7), "0123456");
  EXPECT_EQ(buf[7], '\0');
  std::strcpy(buf, "ab");
  AcStrcat(buf, "cdefghij");
  EXPECT_STREQ(buf, "abcdefg");
  std::strcpy(buf, "ab");
  // For the two appends the reported result includes the terminator: 2 + 8 + 1 = 11 for AcStrcat
  // above, and 2 + 7 + 1 = 10 here.
  AcStrncat(buf, "cdefghij", 7);
  EXPECT_STREQ(buf, "abcdefg");
  // Each character takes two bytes. Seven usable bytes hold three of them, and the fourth would
  // leave no room for the terminator, so the copy stops at six bytes.
  AcStrncpyByUTF8(buf, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 9);
  EXPECT_STREQ(buf, "\xC3\xA9\xC3\xA9\xC3\xA9");  // whole characters only
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 4u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the message is not compared.
  EXPECT_EQ(
      r[0].message.rfind(
          "AcStrncpyEx: Memory Crash Occured destination buffer(8) is smaller than result(9)", 0),
      0u);
  EXPECT_EQ(
      r[1].message.rfind(
          "AcStrcatEx: Memory Crash Occured destination buffer(8) is smaller than result(11)", 0),
      0u);
  EXPECT_EQ(
      r[2].message.rfind(
          "AcStrncatEx: Memory CRASH Occured!!! destination buffer(8) is smaller than result(10)",
          0),
      0u);
  EXPECT_EQ(
      r[3].message.rfind(
          "AcStrncpyByUTF8Ex: Memory Crash Occured destination buffer(8) is smaller than result(9)",
          0),
      0u);
  for (auto& x : r) EXPECT_EQ(x.expression, "resultStringLen <= uDestSize");
}

TEST(AcSizeTraced, NullArgumentsAreRefusedWithTheRoutinesName) {
  capture::ExpectReports(ASSERTION_ASSERT, "szDest != NULL && szSrc !=NULL");
  AtLevel(SYS_DEBUG_LEVEL_MIDDLE);
  char buf[8];
  EXPECT_EQ(AcStrcat(buf, static_cast<const char*>(nullptr)), nullptr);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  // Expressions are compared as exact text, including the uneven spacing around the second
  // operator.
  EXPECT_EQ(r[0].expression, "szDest != NULL && szSrc !=NULL");
  // The prefix ends at 0x because the address after it can differ from run to run.
  EXPECT_EQ(r[0].message.rfind("AcStrcatEx: szDest(0x", 0), 0u);
}

TEST(AcStrncpy, PadsWithZerosUpToCountButNotPastTheSize) {
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  AcStrncpy(buf, "ab", 5);
  // The explicit length of 8 keeps the embedded zeros, where a plain C string would stop at the
  // first. Count 5 writes "ab" and three zeros, and the last three bytes keep their fill.
  EXPECT_EQ(std::string(buf, 8), std::string("ab\0\0\0xxx", 8));
}

TEST(AcUtf8Copy, EmptySourceOrZeroCountLeavesTheDestination) {
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  char buf[8] = "keep";
  // Null here means nothing was copied. The destination is not even terminated, so it keeps its
  // old text.
  EXPECT_EQ(AcStrncpyByUTF8(buf, "", 4), nullptr);
  EXPECT_EQ(AcStrncpyByUTF8(buf, "abc", 0), nullptr);
  EXPECT_STREQ(buf, "keep");
  // The literal is split because the hex escape would otherwise take in the 'b' as another digit.
  // Count 3 covers 'a' and only two of the euro sign's three bytes, so the copy falls back to "a".
  EXPECT_EQ(AcStrncpyByUTF8(buf,
                            "a\xE2\x82\xAC"
                            "b",
                            3),
            buf);  // euro sign needs 3 more
  EXPECT_STREQ(buf, "a");
}

TEST(AcMemcpyEx, OverlapAndSizeChecksRefuseTheCopy) {
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "(((size_t)pSrc >= (size_t)pDest)? (int)TRUE: ((size_t)pDest-(size_t)pSrc)>=length)");
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "pDest != NULL && pSrc != NULL && length < SDRAM_END_ADDR-SDRAM_START_ADDR");
  capture::ExpectReports(ASSERTION_REQUIRE, "uBufferSize >= length");
  AtLevel(SYS_DEBUG_LEVEL_LOW);  // these checks run at every level
  char buf[16] = "abcdefgh";
  // The destination lies one byte above the source, less than the length of 2, so a forward copy
  // would overwrite a source byte before reading it.
  EXPECT_EQ(AcMemcpyEx(buf + 1, buf, 2, AC_SIZE_UNKNOWN, __FILE__, __LINE__), nullptr);
  EXPECT_STREQ(buf, "abcdefgh");
  // The same distance is accepted when the destination is below the source, because a forward copy
  // reads each byte before overwriting it.
  EXPECT_EQ(AcMemcpyEx(buf, buf + 1, 2, AC_SIZE_UNKNOWN, __FILE__, __LINE__), buf);
  EXPECT_STREQ(buf, "bccdefgh");
  // Null is refused even for a length of 0.
  EXPECT_EQ(AcMemcpyEx(buf, nullptr, 0, AC_SIZE_UNKNOWN, __FILE__, __LINE__), nullptr);
  char small[4];
  int line = __LINE__ + 1;
  // The size passed in decides, not the real array: 5 bytes exceed the stated 3, so the copy is
  // refused and not cut.
  EXPECT_EQ(AcMemcpyEx(small, buf, 5, 3, __FILE__, line), nullptr);
  // With nothing to copy, an odd but non-null source is accepted without a report, so the count
  // below stays at three.
  EXPECT_EQ(AcMemcpyEx(buf, reinterpret_cast<void*>(8), 0, AC_SIZE_UNKNOWN, __FILE__, __LINE__),
            buf);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].expression,
            "(((size_t)pSrc >= (size_t)pDest)? (int)TRUE: ((size_t)pDest-(size_t)pSrc)>=length)");
  EXPECT_EQ(r[1].expression,
            "pDest != NULL && pSrc != NULL && length < SDRAM_END_ADDR-SDRAM_START_ADDR");
  EXPECT_EQ(r[2].expression, "uBufferSize >= length");
  EXPECT_NE(r[2].message.find(CalledAt(line)), std::string::npos);
}

TEST(AcMemset, KnownSizeIsReportedAndTheFillStopsThere) {
  capture::ExpectReports(ASSERTION_ASSERT, "uBufferSize >= length");
  AtLevel(SYS_DEBUG_LEVEL_MIDDLE);
  char buf[20];
  char guard[4] = "zzz";
  EXPECT_EQ(AcMemset(buf, 'a', 20), buf);
  // Unlike AcMemcpyEx, which refuses, this fills the 20 known bytes, reports the other 10 and
  // still returns the buffer.
  EXPECT_EQ(AcMemsetEx(buf, 'b', 30, 20, __FILE__, __LINE__), buf);
  EXPECT_EQ(std::string(buf, 20), std::string(20, 'b'));
  EXPECT_STREQ(guard, "zzz");
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "uBufferSize >= length");
}

TEST(AcMemset, FillsEveryAlignmentAndLength) {
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  alignas(8) unsigned char buf[64];
  for (int off = 0; off < 8; ++off) {
    // The lengths sit at and around 16, plus 0, 1 and a longer run. The furthest fill ends at 7 +
    // 40 = 47, so untouched bytes always remain behind it in the 64.
    for (ULONG len : {0ul, 1ul, 15ul, 16ul, 17ul, 40ul}) {
      std::memset(buf, 0, sizeof buf);
      AcMemsetEx(buf + off, 0x5A, len, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
      for (int i = 0; i < 64; ++i) {
        // Checking the whole buffer catches bytes written before the start or after the end as
        // well as gaps inside.
        bool inside = i >= off && i < off + static_cast<int>(len);
        EXPECT_EQ(buf[i], inside ? 0x5A : 0) << off << " " << len << " " << i;
      }
    }
  }
}

struct SCase {
  const char* op;
  UINT32 size;
  const char* initial;
  const char* src;
  // Read only by the operations whose name begins with n; the other rows put 0 here.
  ULONG count;
  int result;
  const char* expected;
};

int RunS(const SCase& c, char* buf) {
  std::string op = c.op;
  if (op == "cpy") return AcStrcpyS(buf, c.size, c.src);
  if (op == "ncpy") return AcStrncpyS(buf, c.size, c.src, c.count);
  if (op == "cat") return AcStrcatS(buf, c.size, c.src);
  if (op == "ncat") return AcStrncatS(buf, c.size, c.src, c.count);
  if (op == "cpyCch") return AcStrcpyCch(buf, c.size, c.src);
  if (op == "ncpyCch") return AcStrncpyCch(buf, c.size, c.src, c.count);
  if (op == "catCch") return AcStrcatCch(buf, c.size, c.src);
  // Any name not matched above ends up here, so a misspelt op would run as ncatCch.
  return AcStrncatCch(buf, c.size, c.src, c.count);
}

TEST(AcSAndCchFamilies, ResultsAndDestinations) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szSrc != NULL");
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  // The families differ on failure. The S forms empty the destination, while the Cch forms keep
  // what fits: "abcdefghijk" into 8 bytes gives AC_ERANGE and "abcdefg". A null source empties the
  // destination for cpy but leaves it alone for cpyCch. With size 0 there is no room even for a
  // terminator, so "old" stays.
  const SCase cases[] = {
      {"cpy", 8, "old", "1234567", 0, 0, "1234567"},
      {"cpy", 8, "old", "12345678", 0, AC_ERANGE, ""},
      {"cpy", 0, "old", "1", 0, AC_EINVAL, "old"},
      {"cpy", 8, "old", nullptr, 0, AC_EINVAL, ""},
      {"ncpy", 8, "oldoldx", "abcdef", 3, 0, "abc"},  // no zero padding after the NUL
      {"cat", 8, "abc", "defg", 0, 0, "abcdefg"},
      {"cat", 8, "abc", "defgh", 0, AC_ERANGE, ""},
      {"ncat", 8, "abc", "defghij", 4, 0, "abcdefg"},
      {"cpyCch", 8, "old", "abcdefghijk", 0, AC_ERANGE, "abcdefg"},
      {"ncpyCch", 8, "old", "abcdefghijk", 3, 0, "abc"},
      {"catCch", 8, "abc", "defghij", 0, AC_ERANGE, "abcdefg"},
      {"ncatCch", 8, "abc", "de", 5, 0, "abcde"},
      {"cpyCch", 8, "old", nullptr, 0, AC_EINVAL, "old"},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, 'Q', sizeof buf);
    std::strcpy(buf, c.initial);
    EXPECT_EQ(RunS(c, buf), c.result) << c.op << " " << (c.src ? c.src : "NULL");
    EXPECT_STREQ(buf, c.expected) << c.op << " " << (c.src ? c.src : "NULL");
    if (std::string(c.op) == "ncpy") {
      // "abc" and its terminator cover indexes 0 to 3 of "oldoldx", so index 4 must still hold the
      // second 'l'.
      EXPECT_EQ(buf[4], 'l');  // bytes after the NUL untouched
    }
  }
}

TEST(AcSFamily, AppendToAnOverlongDestinationIsInvalid) {
  capture::ExpectReports(ASSERTION_ASSERT, "uDestSize >= destLen + 1");
  AtLevel(SYS_DEBUG_LEVEL_MIDDLE);
  char buf[16] = "0123456789";
  // The text already there needs 10 + 1 bytes, more than the stated 4. That makes the size itself
  // wrong, so the result is AC_EINVAL and not AC_ERANGE, and the destination is emptied.
  EXPECT_EQ(AcStrcatS(buf, 4, "x"), AC_EINVAL);
  EXPECT_STREQ(buf, "");
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].message.rfind("AcStrcatS: uDestSize(4) is wrong. It is called at", 0), 0u);
}

TEST(AcCompare, SignedBytesAndNullRules) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(dst)");
  // Null ranks as an empty string, and the result is the difference of the first bytes: 0 - 97.
  EXPECT_EQ(AcStrcmp(nullptr, "a"), -'a');
  EXPECT_EQ(AcStrcmp("a", nullptr), 'a');
  EXPECT_EQ(AcStrcmp(nullptr, nullptr), 0);
  EXPECT_LT(AcStrcmp("\xE9", "e"), 0);  // 0xE9 is negative as a signed byte
  EXPECT_EQ(AcStrcmp("abc", "abc"), 0);
  EXPECT_EQ(AcStricmp("HeLLo", "hello"), 0);
  EXPECT_GT(AcStricmp("b", "A"), 0);
  EXPECT_EQ(AcStrnicmp("ABCx", "abcy", 3), 0);
  capture::Reset();
  // Unlike AcStrcmp, the version that ignores case reports a null first argument and returns a
  // plain -1.
  EXPECT_EQ(AcStricmp(nullptr, "a"), -1);
  ASSERT_EQ(capture::Reports().size(), 1u);
  EXPECT_EQ(capture::Reports()[0].expression, "(dst)");
  EXPECT_EQ(capture::Reports()[0].message, "AcStricmp : Destination Buffer is Null!\n");
}

// The platform's strcmp: AcStrcmp's NULL rules, then the library order
// (bytes compared unsigned, so 0xE9 sorts after 'e' here).
TEST(AcCompare, PlatformStrcmpToleratesNullThenComparesAsTheLibrary) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{nullptr, nullptr, 0}, {nullptr, "a", -1}, {"a", nullptr, 1}, {"", nullptr, 0},
               {"abc", "abc", 0},     {"abc", "abd", -1}, {"\xE9", "e", 1},  {"ab", "abc", -1}};
  for (const auto& c : cases) {
    const int r = platform::strcmp(c.a, c.b);
    // The C library promises only the sign of strcmp, so the result is reduced to -1, 0 or 1
    // before comparing.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "NULL") << " / " << (c.b ? c.b : "NULL");
  }
  EXPECT_EQ(platform::strcmp(nullptr, "a"), -'a');
  // With a null second argument the result is the first byte as a signed char, -23. The same
  // string therefore ranks below null but above "e", where the library compares unsigned.
  EXPECT_EQ(platform::strcmp("\xE9", nullptr), static_cast<signed char>(0xE9));
}

TEST(AcSearch, ChrStrPbrk) {
  const char* s = "ab\xE9z";
  // The cast gives -23, the value the byte has when read as signed. Plain 0xE9 is 233 and can
  // match no signed byte.
  EXPECT_EQ(AcStrchr(s, static_cast<signed char>('\xE9')), s + 2);
  EXPECT_EQ(AcStrchr(s, 0xE9), nullptr);  // bytes compare as signed values
  // The standard strchr would return the terminator's address here; this one finds nothing.
  EXPECT_EQ(AcStrchr(s, 0), nullptr);
  EXPECT_EQ(AcStrstr(s, ""), s);
  const char* hw = "Hello World";
  EXPECT_EQ(AcStristr(hw, "WORLD"), hw + 6);
  EXPECT_EQ(AcStristr(hw, "worlds"), nullptr);
  // The position in the text decides, not the order of the set: 'o' at index 4 is the first
  // character of "Hello World" that is in "xyzo".
  EXPECT_EQ(AcStrpbrk(hw, "xyzo"), hw + 4);
  EXPECT_EQ(AcStrpbrk(hw, "xyz"), nullptr);
}

TEST(AcStrtokS, SkipsRunsOfDelimiters) {
  char text[] = ",,a,,b";
  // Carries the position between calls. Only the first call passes the text; later ones pass null
  // and continue from here.
  char* ctx = nullptr;
  EXPECT_STREQ(AcStrtokS(text, ",", &ctx), "a");
  EXPECT_STREQ(AcStrtokS(nullptr, ",", &ctx), "b");
  EXPECT_EQ(AcStrtokS(nullptr, ",", &ctx), nullptr);
}

TEST(AcMemmoveEx, OverlappingMoveThroughTheBounceBuffer) {
  AtLevel(SYS_DEBUG_LEVEL_LOW);
  static unsigned char buf[10000];
  // Since 7 is odd, the byte values repeat only every 256 positions, so data shifted by a few
  // bytes does not match.
  for (int i = 0; i < 10000; ++i) buf[i] = static_cast<unsigned char>(i * 7);
  // The destination starts 3 bytes above the source, so a plain forward copy would overwrite bytes
  // it has yet to read.
  AcMemmoveEx(buf + 3, buf, 9000);
  for (int i = 0; i < 9000; ++i) ASSERT_EQ(buf[i + 3], static_cast<unsigned char>(i * 7)) << i;
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(AcMemset16, OddAddressesGetLowThenHighBytes) {
  alignas(4) unsigned char buf[16] = {};
  // The count is in 16-bit units: 5 units fill bytes 1 to 10, and the zeros at 0 and 11 must
  // survive. The low byte comes first even at an odd address.
  AcMemset16(buf + 1, 0x1234, 5);
  const unsigned char expected[] = {0,    0x34, 0x12, 0x34, 0x12, 0x34,
                                    0x12, 0x34, 0x12, 0x34, 0x12, 0};
  EXPECT_EQ(std::memcmp(buf, expected, sizeof expected), 0);
  AcMemset16(buf + 2, 0xABCD, 2);
  EXPECT_EQ(buf[2], 0xCD);
  EXPECT_EQ(buf[3], 0xAB);
}

}  // namespace

namespace {

// Plays the part of a single 32-byte heap block for the lookup below.
alignas(16) char gHeapBlock[32];

BOOL FakeHeapLookup(const void* p, ULONG* start, ULONG* size) {
  auto a = reinterpret_cast<ULONG>(p);
  auto s = reinterpret_cast<ULONG>(gHeapBlock);
  // The end is exclusive: the address just past the block is not part of it. For outside addresses
  // the outputs are left unset, so they count only after TRUE.
  if (a < s || a >= s + sizeof gHeapBlock) return FALSE;
  *start = s;
  *size = sizeof gHeapBlock;
  return TRUE;
}

TEST(AcHeapBlockCheck, UnknownSizeDestinationIsCheckedAgainstItsBlockAtLevelTwo) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "((chunkStart+chunkSize) > ((ULONG)szDest+resultStringLen))");
  capture::ExpectReports(ASSERTION_REQUIRE, "((chunkStart+chunkSize) >= ((ULONG)pDest+length))");
  capture::ExpectReports(ASSERTION_REQUIRE, "((chunkStart+chunkSize) >= ((ULONG)pMem+length))");
  _AcSetHeapBlockLookup(FakeHeapLookup);
  // Being a pointer, it passes the size that means unknown, so the block's bounds are the only
  // limit left to check.
  char* dest = gHeapBlock + 24;  // 8 bytes left in the block
  AtLevel(SYS_DEBUG_LEVEL_MIDDLE);
  EXPECT_EQ(AcStrcpy(dest, "1234567"), dest);  // level 1: no heap check
  AtLevel(SYS_DEBUG_LEVEL_HIGH);
  // The strict comparison reserves the terminator's byte: 24 + 7 = 31 is below the block's 32.
  EXPECT_EQ(AcStrcpy(dest, "1234567"), dest);  // 7 + NUL fit exactly
  EXPECT_TRUE(capture::Reports().empty());
  // One more character gives 32 > 32, which fails. A known size would cut the text, but here the
  // whole copy is refused.
  EXPECT_EQ(AcStrcpy(dest, "12345678"), nullptr);
  EXPECT_STREQ(dest, "1234567");  // refused: nothing copied
  // Memory calls have no terminator, so their limit may be met exactly: 8 bytes would pass, while
  // 24 + 9 = 33 goes past 32.
  EXPECT_EQ(AcMemcpy(dest, "abcdefghij", 9), nullptr);
  EXPECT_EQ(AcMemset(dest, 0, 9), nullptr);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kindName, "ASSERTION_REQUIRE");
  EXPECT_EQ(r[0].expression, "((chunkStart+chunkSize) > ((ULONG)szDest+resultStringLen))");
  EXPECT_NE(r[0].message.find("AcStrcpyEx : Heap crash detected."), std::string::npos);
  EXPECT_EQ(r[1].expression, "((chunkStart+chunkSize) >= ((ULONG)pDest+length))");
  EXPECT_EQ(r[2].expression, "((chunkStart+chunkSize) >= ((ULONG)pMem+length))");
  _AcSetHeapBlockLookup(nullptr);
}

}  // namespace
