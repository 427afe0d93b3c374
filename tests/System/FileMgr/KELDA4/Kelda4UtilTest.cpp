// Library utilities and the interface frame: private stack, numbers,
// characters, the boot-sector test, error texts, argument checks before
// and after the library start, directory-stream table.
#include <cstring>
#include <iterator>
#include <utility>

#include "Capture.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

// Takes the whole stack as one block, so the next request must fail, then checks that blocks come
// back in reverse order of taking.
TEST(Kelda4PrivateStack, FullStackRefusesOneMoreWordAndOutOfOrderPutFails) {
  ess_pstack_init();
  void* all = _ess_pstack_get(58368, 0);
  ASSERT_NE(nullptr, all);
  EXPECT_EQ(0u, ess_pstack_free());
  EXPECT_EQ(nullptr, _ess_pstack_get(4, 0));
  EXPECT_EQ(0, _ess_pstack_put(all, 58368));
  void* a = _ess_pstack_get(10, 1);
  void* b = _ess_pstack_get(8, 1);
  EXPECT_EQ(-1, _ess_pstack_put(a, 10));  // not the most recent block
  // The 10-byte request takes 16 bytes and the 8-byte one takes 8, giving 24. The refused put
  // before it must not have changed the usage.
  EXPECT_EQ(24u, ess_pstack_usage());     // blocks are whole 8-byte units on this host
  EXPECT_EQ(0, _ess_pstack_put(b, 8));
  EXPECT_EQ(0, _ess_pstack_put(a, 10));
  // The peak still dates from the first block that filled the stack; giving blocks back does not
  // lower it.
  EXPECT_EQ(58368u, ess_pstack_maximum_usage());
  EXPECT_TRUE(ess_pstack_guards_ok());
}

// Every library start sets the tuning values the tables are sized to,
// clears the started flag and closes every directory-stream row; the
// memory layer starts again without complaint.
TEST(Kelda4Tuning, StartSetsEveryValueAndClosesTheDirectoryStreams) {
  kelda4_init_constants();
  // Spoils one item of each kind, the started flag, a stream row and a tuning value, so that the
  // second call has to restore them and cannot pass on values left by the first.
  bIsKELDA4Intialized = 1;
  stDIRs[5].fd = 3;
  kelda4_cache_count = 0;
  kelda4_init_constants();
  const std::pair<const char*, UINT32> rows[] = {
      {"cache_count", kelda4_cache_count},
      {"bcache_hash_value", kelda4_bcache_hash_value},
      {"bcache_hash_mask", kelda4_bcache_hash_mask},
      {"bcache_read_ahead_count", kelda4_bcache_read_ahead_count},
      {"bcache_read_ahead_mask", kelda4_bcache_read_ahead_mask},
      {"bcache_write_back_count", kelda4_bcache_write_back_count},
      {"direct_io_sector", kelda4_direct_io_sector},
      {"fs_fat_cache_size", kelda4_fs_fat_cache_size},
      {"fcache_hash_value", kelda4_fcache_hash_value},
      {"fcache_hash_mask", kelda4_fcache_hash_mask},
      {"file_max", kelda4_file_max},
      {"file_open_max", kelda4_file_open_max},
      {"dir_open_max", kelda4_dir_open_max},
      {"file_hash", kelda4_file_hash},
      {"filesystem_max", kelda4_filesystem_max},
      {"volume_count", kelda4_volume_count},
      {"pdev_count", kelda4_pdev_count},
      {"ldev_count", kelda4_ldev_count},
      {"path_cache_count", kelda4_path_cache_count},
      {"path_cache_hash_value", kelda4_path_cache_hash_value},
      {"path_cache_hash_mask", kelda4_path_cache_hash_mask},
      {"path_cache_count_to_free", kelda4_path_cache_count_to_free},
  };
  // Matched to rows by position. The static_assert catches a missing value but not two swapped
  // ones, so a new row needs its value at the same index. Each hash mask is its hash value minus
  // one, such as 32 and 31.
  const UINT32 want[] = {8,   2,  1, 8, 7, 8, 10, 8,  32, 31, 128,
                         128, 32, 9, 1, 8, 5, 8,  16, 16, 15, 4};
  static_assert(std::size(want) == std::size(rows));
  for (size_t i = 0; i < std::size(rows); i++) EXPECT_EQ(want[i], rows[i].second) << rows[i].first;
  // The table widens every value to UINT32, so the loop cannot notice a changed type; the sizes
  // are pinned here instead.
  static_assert(sizeof kelda4_volume_count == 2 && sizeof kelda4_path_cache_count_to_free == 2 &&
                sizeof kelda4_file_hash == 4);
  EXPECT_EQ(0, bIsKELDA4Intialized);
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) EXPECT_EQ(-1, stDIRs[i].fd) << i;
  EXPECT_EQ(0, kelda4_memory_init());
  EXPECT_EQ(0, kelda4_memory_init());
  EXPECT_EQ(0, kelda4_memory_reset());
}

TEST(Kelda4Numbers, Log2AtoiCdivAndPowersFollowTheirRules) {
  // 64 is 2 to the 6th. Numbers that are not a power of two, zero included, give 4096, which no
  // real 32-bit exponent can reach.
  EXPECT_EQ(6u, kelda4_log2(64));
  EXPECT_EQ(4096u, kelda4_log2(48));
  EXPECT_EQ(4096u, kelda4_log2(0));
  // The prefix selects the base: 0x1A is 16 + 10, and 017 is octal, 8 + 7.
  EXPECT_EQ(26, kelda4_atoi("0x1A"));
  EXPECT_EQ(15, kelda4_atoi("017"));
  EXPECT_EQ(42, kelda4_atoi("42"));
  // Division rounds up: 9 / 4 gives 3.
  EXPECT_EQ(3u, kelda4_cdiv(9, 4));
  EXPECT_EQ(0u, kelda4_cdiv_bits(9, 4, 32));
  EXPECT_EQ(1, kelda4_is_power2(1));
  // Zero needs its own check, since the usual test x & (x - 1) would accept it.
  EXPECT_EQ(0, kelda4_is_power2(0));
  char text[16];
  EXPECT_STREQ("-1234", kelda4_itoa(-1234, text));
}

TEST(Kelda4Chars, WideDigitsCaseAndConversions) {
  // A leading space followed by the Arabic-Indic digits one and two: blanks are skipped and digits
  // outside ASCII count by their value.
  const t_char arabic12[] = {0x20, 0x0661, 0x0662, 0};
  EXPECT_EQ(12, kelda4_wtoi(arabic12));
  const t_char neg[] = {'-', 0xFF13, 0};  // fullwidth 3
  EXPECT_EQ(-3, kelda4_wtoi(neg));
  auto a = W("ABC"), b = W("abc");
  EXPECT_EQ(0, kelda4_wcsicmp(a.data(), b.data()));
  EXPECT_NE(0, kelda4_wcscmp(a.data(), b.data()));
  const t_char upperA[] = {0xC0, 0}, lowerA[] = {0xE0, 0};  // above 136: the system's mapping
  EXPECT_EQ(0, kelda4_wcsicmp(upperA, lowerA));
  // U+3000 is the ideographic space and U+0967 the Devanagari digit one, so the classes reach
  // beyond ASCII.
  EXPECT_TRUE(kelda4_iswctype(0x3000, KELDA4_CT_SPACE));
  EXPECT_TRUE(kelda4_iswctype(0x0967, KELDA4_CT_DIGIT));
  EXPECT_FALSE(kelda4_iswctype('A', KELDA4_CT_DIGIT));
  t_char wide[32];
  // The text is four bytes but three characters, as C3 A9 is a single one. A length of -1 converts
  // up to the terminator, and the way back counts bytes, hence 4.
  EXPECT_EQ(3u, kelda4_mbstowcs(wide, "a\xC3\xA9z", -1));
  EXPECT_EQ(0xE9, wide[1]);
  char back[16];
  EXPECT_EQ(4u, kelda4_wcstombs(back, wide, sizeof back));
  EXPECT_STREQ("a\xC3\xA9z", back);
  // Strings at odd addresses are handled a byte at a time.
  alignas(2) unsigned char raw[16] = {};
  // The alignas makes raw start at an even address, so raw + 1 is certain to be odd. Three
  // characters and the terminator take 8 of the 15 bytes left.
  t_char* odd = reinterpret_cast<t_char*>(raw + 1);
  kelda4_wcscpy(odd, a.data());
  EXPECT_EQ(3u, kelda4_wcslen(odd));
}

TEST(Kelda4Lists, DeleteCountAndInverse) {
  struct Node {
    int v;
    t_list_head link;
  };
  t_list_head head;
  t_list_init(&head);
  EXPECT_TRUE(t_list_empty(&head));
  Node n[4] = {{0, {}}, {1, {}}, {2, {}}, {3, {}}};
  for (Node& x : n) t_list_add_tail(&x.link, &head);
  EXPECT_EQ(4, t_list_count(&head));
  EXPECT_EQ(&n[2].link, t_list_del(&n[2].link));
  // A removed node has both links cleared, so it no longer points into the list.
  EXPECT_EQ(nullptr, n[2].link.pNext);
  EXPECT_EQ(nullptr, n[2].link.pPrev);
  // Without node 2 the list is 0, 1, 3 and turns into 3, 1, 0. Walking it both ways checks the
  // next and the previous links, since a reversal could get one set right and the other wrong.
  t_list_inverse(&head);
  std::vector<int> order;
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, &head) order.push_back(KELDA4_LIST_ENTRY(pos, Node, link)->v);
  EXPECT_EQ((std::vector<int>{3, 1, 0}), order);
  order.clear();
  KELDA4_LIST_FOR_EACH_PREV(pos, &head) order.push_back(KELDA4_LIST_ENTRY(pos, Node, link)->v);
  EXPECT_EQ((std::vector<int>{0, 1, 3}), order);
}

TEST(Kelda4Chars, EightBitCaseTextAndNumbers) {
  // C3 A9 and C3 89 are the small and capital e with acute accent, so case folding has to work on
  // whole UTF-8 characters, not on bytes.
  EXPECT_EQ(0, kelda4_stricmp("Caf\xC3\xA9 Menu", "CAF\xC3\x89 MENU"));
  // EXPECT_GT(0, x) holds when x is negative: "abc" sorts before "ABD" once case is ignored.
  EXPECT_GT(0, kelda4_stricmp("abc", "ABD"));
  // Short texts go through the static buffer, long ones straight back.
  char small[] = "MiXeD";
  kelda4_tolower_str(small, 5);
  EXPECT_STREQ("mixed", small);
  std::string big(40, 'Q');
  big += "\xC3\x89";
  std::vector<char> buf(big.begin(), big.end());
  buf.push_back(0);
  // The length is in bytes without the terminator: 40 letters plus a two-byte character make 42.
  kelda4_tolower_str(buf.data(), static_cast<UINT32>(big.size()));
  EXPECT_EQ(std::string(40, 'q') + "\xC3\xA9", std::string(buf.data()));
  kelda4_toupper_str(small, 5);
  EXPECT_STREQ("MIXED", small);
  // 0x20 and 0x7E are the two ends of the printable ASCII range, and 0x1F lies just below it. One
  // control byte is enough to fail the text.
  const UINT8 printable[] = {0x20, 'a', 0x7E}, control[] = {'a', 0x1F};
  EXPECT_EQ(1, kelda4_is_print(printable, 3));
  EXPECT_EQ(0, kelda4_is_print(control, 2));
  char mb[4];
  // The zero character counts as one byte, the terminator written to mb. A null destination yields
  // 0.
  EXPECT_EQ(1, kelda4_wctomb(mb, 0));
  EXPECT_EQ(0, mb[0]);
  EXPECT_EQ(2, kelda4_wctomb(mb, 0xE9));
  EXPECT_EQ(0, kelda4_wctomb(nullptr, 'a'));
  t_char wide[16];
  kelda4_itow(-905, wide);
  EXPECT_EQ("-905", Narrow(wide));
  EXPECT_EQ(0u, kelda4_mbstowcs(nullptr, "x", 1));
  EXPECT_EQ(0u, kelda4_mbstowcs(wide, "x", 0));
  // Filled beforehand so that the empty result proves a terminator was written.
  char out[8] = "zz";
  t_char empty[] = {0};
  EXPECT_EQ(0u, kelda4_wcstombs(out, empty, sizeof out));
  EXPECT_STREQ("", out);
}

TEST(Kelda4Time, StampsPackTheCalendarInFatForm) {
  // A fixed clock makes the packed values predictable.
  kelda4_set_clock_source([](t_kelda4_clock* c) { *c = {2031, 12, 31, 23, 59, 58}; });
  UINT16 date = 0, time = 0;
  UINT8 hundredths = 9;
  EXPECT_EQ(0, kelda4_get_time(&date, &time, &hundredths));
  // The year is stored as an offset from 1980, so 2031 gives 51. Seconds are stored in steps of
  // two, so 58 becomes 29.
  EXPECT_EQ((51 << 9) | (12 << 5) | 31, date);
  EXPECT_EQ((23 << 11) | (59 << 5) | 29, time);
  EXPECT_EQ(0, hundredths);
  kelda4_set_clock_source([](t_kelda4_clock* c) { *c = {1975, 6, 1, 0, 0, 1}; });
  // The hundredths pointer may be null when the caller does not want them.
  EXPECT_EQ(0, kelda4_get_time(&date, &time, nullptr));
  EXPECT_EQ((0 << 9) | (6 << 5) | 1, date);  // years before 1980 are 1980
  // Removes the fake clock so that later tests do not inherit it. Without a source the time reads
  // as zero; both variables start at 1 to show that they are written.
  kelda4_set_clock_source(nullptr);
  UINT32 sec = 1, usec = 1;
  EXPECT_EQ(0, kelda4_gettimeofday(&sec, &usec));
  EXPECT_EQ(0u, sec + usec);
}

namespace {
// One change to a valid boot sector: value is written at offset with a width of 1, 2 or 4 bytes. A
// negative offset changes nothing. An expected value of -2 is a marker for the loop, not a result
// of the library.
struct BpbCase {
  const char* what;
  int offset;
  int size;
  UINT32 value;
  INT32 expected;
};
// Builds a sector that passes the test: 512-byte sectors, 4 per cluster, 1 reserved, 2 FATs of 20
// sectors, 512 root entries and 20000 sectors in the 16-bit total. The 32-bit total stays zero,
// because the two totals exclude each other.
void Fat16Boot(UINT8* s) {
  std::memset(s, 0, 512);
  s[0] = 0xEB;
  s[2] = 0x90;
  kelda4_put_le16(s + 11, 512);
  s[13] = 4;
  kelda4_put_le16(s + 14, 1);
  s[16] = 2;
  kelda4_put_le16(s + 17, 512);
  kelda4_put_le16(s + 19, 20000);
  s[21] = 0xF8;
  kelda4_put_le16(s + 22, 20);
  s[510] = 0x55;
  s[511] = 0xAA;
}
}  // namespace

TEST(Kelda4BootSector, AcceptanceTestRejectsEachBadField) {
  // Some cases are wrong only in combination: a zero 16-bit FAT size means FAT32, which conflicts
  // with the 512 root entries, and 5000 in the 32-bit total conflicts with the 20000 already in
  // the 16-bit one.
  const BpbCase cases[] = {
      {"valid", -1, 0, 0, 0},
      {"no signature", 510, 2, 0, -1},
      {"six FATs", 16, 1, 6, -1},
      {"zero FATs", 16, 1, 0, -1},
      {"FAT32 layout with root entries", 22, 2, 0, -1},
      {"both totals", 32, 4, 5000, -1},
      {"sector size 300", 11, 2, 300, -1},
      {"3 sectors per cluster", 13, 1, 3, -1},
      {"media 0xF1", 21, 1, 0xF1, -1},
      {"media 0x83", 21, 1, 0x83, 0},
      {"no jump", 0, 1, 0, -2},
  };
  for (const BpbCase& c : cases) {
    UINT8 s[512];
    // Rebuilt for every case, so a rejection comes from that case's own change.
    Fat16Boot(s);
    if (c.offset >= 0) {
      if (c.size == 1) s[c.offset] = static_cast<UINT8>(c.value);
      if (c.size == 2) kelda4_put_le16(s + c.offset, static_cast<UINT16>(c.value));
      if (c.size == 4) kelda4_put_le32(s + c.offset, c.value);
    }
    INT32 expected = c.expected;
    // A row can patch one place, but the jump test looks at two bytes, so the second is cleared
    // here and the marker replaced by the real result.
    if (expected == -2) {
      s[2] = 0;  // neither jump byte is plausible
      expected = -1;
    }
    EXPECT_EQ(expected, kelda4_fs_check_fat_bpb(s)) << c.what;
  }
}

TEST(Kelda4Errors, TextsAreQuotedAndUnknownNumbersAreUndefined) {
  // The quotation marks belong to the returned text, so messages built from it must not add their
  // own.
  EXPECT_STREQ("\"I/O error\"", Kelda4GetErrString(-5));
  EXPECT_STREQ("\"NO SPACE\"", Kelda4GetErrString(-27));
  EXPECT_STREQ("\"BSM specific Error\"", Kelda4GetErrString(-4100));
  for (INT32 n : {-29, -37, -1, -35, 12345})
    EXPECT_STREQ("\"Undefined KELDA4 Error\"", Kelda4GetErrString(n)) << n;
  EXPECT_STREQ("\"Programming Error\"", Kelda4GetErrString(static_cast<INT32>(0xF1000000)));
}

// Recording an error logs it with its quoted text, its number both ways and
// the caller's place; the errors ordinary use produces at the file
// manager's level 3, the others at 184; 0 is recorded silently.
TEST(Kelda4Errors, RecordedErrorsAreLoggedAtTheirLevels) {
  // Opens the log level and the cases of both modules, without which the lines would not reach the
  // capture.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
  capture::Reset();
  EXPECT_EQ(0, kelda4_err_set_errnoEx(KELDA4_ENOENT, "System/FileMgr/KELDA4/kelda4_api", 77));
  EXPECT_EQ(0, kelda4_err_set_errnoEx(KELDA4_EIO, "System/FileMgr/KELDA4/kelda4_fm", 5));
  EXPECT_EQ(0, kelda4_err_set_errnoEx(KELDA4_OK, "System/FileMgr/KELDA4/kelda4_fm", 6));
  // Recording KELDA4_OK replaces the earlier error, although it leaves no line in the log.
  EXPECT_EQ(KELDA4_OK, kelda4_get_errno());
  std::vector<capture::DebugLine> lines;
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.message.find("kelda4_err_set_errnoEx") != std::string::npos) lines.push_back(l);
  // An ASSERT, because the checks below index both lines and would read past the end if one were
  // missing.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(static_cast<int>(MID_FILEMGR), lines[0].module);
  EXPECT_EQ(
      "kelda4_err_set_errnoEx: \"NO SUCH A FILE/DIR\"(0xfffffff1== -0x0000000f) error ocurred at "
      "(\"System/FileMgr/KELDA4/kelda4_api\":77)\n",
      lines[0].message);
  EXPECT_EQ(static_cast<int>(MID_EXCEPTION), lines[1].module);
  EXPECT_NE(std::string::npos, lines[1].message.find("\"I/O error\"(0xfffffffb== -0x00000005)"));
  // Turns logging off again for the tests that follow.
  _SysSetDebugLevel(0);
}

// Uses plain TEST, without the fixture, because the library must not be running here. It relies on
// fixture tests ending the library in TearDown.
TEST(Kelda4Interface, CallsBeforeStartFailWithEinitExceptTheExemptOnes) {
  auto vol = W("/a/");
  EXPECT_EQ(-1, kelda4_mount(W("/dev/nf0").data(), vol.data(), W("RORIVI").data(), 0));
  EXPECT_EQ(KELDA4_EINIT, kelda4_get_errno());
  // Clears the number left by the mount, so the next EINIT can only come from opendir.
  kelda4_set_errno(0);
  EXPECT_EQ(nullptr, kelda4_opendir(vol.data()));
  EXPECT_EQ(KELDA4_EINIT, kelda4_get_errno());
  UINT32 v = 0, f = 0;
  EXPECT_NE(nullptr, kelda4_version(&v, &f));
  EXPECT_EQ(0x01050101u, v);
  EXPECT_EQ(0x01050000u, f);
  EXPECT_EQ(0, kelda4_set_errno(-14));
  EXPECT_EQ(-14, kelda4_err_get_errno());
}

class Kelda4InterfaceStarted : public Kelda4Test {};

TEST_F(Kelda4InterfaceStarted, ArgumentChecksRecordTheirNumbers) {
  auto dev = W("/dev/nf0"), vol = W("/a/"), fs = W("RORIVI");
  // The fixture has already started the library, so a second start is refused with -36.
  EXPECT_EQ(-36, kelda4_init());
  for (UINT32 flag : {KELDA4_MOUNT_NOLOCK, KELDA4_MOUNT_IOCTL}) {
    EXPECT_EQ(-1, kelda4_mount(dev.data(), vol.data(), fs.data(), flag));
    EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  }
  char buf[4];
  // 0x80000000 does not fit the signed count that read returns. No file has been opened, so the
  // length is judged before the descriptor; for the same reason a zero length succeeds on the next
  // call.
  EXPECT_EQ(-1, kelda4_read(3, buf, 0x80000000u));
  EXPECT_EQ(KELDA4_EFAULT, kelda4_get_errno());
  EXPECT_EQ(0, kelda4_read(3, buf, 0));
  EXPECT_EQ(-1, kelda4_access(vol.data(), 8));
  EXPECT_EQ(KELDA4_EINVAL, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_closedir(nullptr));
  EXPECT_EQ(KELDA4_EBADF, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_chkdsk(dev.data(), fs.data(), 8));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  INT32 res = 0;
  t_DIR d;
  d.fd = 0;
  // The error is delivered through res as well as the null return; res starts at 0 so that the
  // change is visible.
  EXPECT_EQ(nullptr, kelda4_readdir_unlink(&d, 0x10, &res));
  EXPECT_EQ(KELDA4_EINVALID, res);
}

TEST(Kelda4Geometry, CylindersHeadsAndSectorsForPartitionTables) {
  UINT16 s, h, c;
  // 64449 is 63 * 1023, so four times that splits exactly into 4 * 63 * 1023.
  EXPECT_EQ(0, kelda4_pdev_get_geometrics(64449 * 4, &s, &h, &c));
  EXPECT_EQ(4, s);
  EXPECT_EQ(63, h);
  EXPECT_EQ(1023, c);
  // This size does not divide evenly: 2 * 49 * 1020 is 99960, which leaves 40 sectors outside the
  // geometry. The product stays at or below the real size.
  EXPECT_EQ(0, kelda4_pdev_get_geometrics(100000, &s, &h, &c));
  EXPECT_EQ(2, s);
  EXPECT_EQ(49, h);
  EXPECT_EQ(1020, c);
  EXPECT_EQ(KELDA4_EINVALID, kelda4_pdev_get_geometrics(100, nullptr, &h, &c));
}
