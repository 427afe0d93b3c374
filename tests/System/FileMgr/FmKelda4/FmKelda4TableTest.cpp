// The port's conversion tables as one table test each: open modes to core
// flags, core error numbers to last errors and reports, attributes both
// ways, packed dates, unique ids and allocated sizes, and the FAT type and
// cluster size a format chooses by volume size.
#include <gtest/gtest.h>

#include <string>

#include "Capture.h"
#include "FmKelda4.h"

namespace {

// One row pairs a path and mode with the exact flags expected. The path is an input because some
// folders add a flag of their own, and create is a separate argument that sets the same 0x100 bit
// as FM_CREATE.
struct ModeCase {
  const char* path;
  UINT32 mode;
  BOOL create;
  UINT32 flags;
};

TEST(FmKelda4Table, OpenModesBecomeCoreFlags) {
  // Flags add up bit by bit: create, read, write and truncate together give 0x00800002 + 0x100 +
  // 0x1000 = 0x00801102. FM_CREATE alone already opens for reading and writing. For /a/db2/t.db
  // the folder adds 0x00400000 to 0x00800002, giving 0x00C00002. The folder must match as a whole
  // component under /a, so DB2x and /e/DB2 add nothing.
  const ModeCase cases[] = {
      {"/a/x", FM_READ, FALSE, 0x0},
      {"/a/x", FM_WRITE, FALSE, 0x00800001},
      {"/a/x", FM_READ | FM_WRITE, FALSE, 0x00800002},
      {"/a/x", FM_CREATE, FALSE, 0x00800102},
      {"/a/x", FM_TRUNCATE | FM_READ, FALSE, 0x00801000},
      {"/a/x", FM_CREATE | FM_READ | FM_WRITE | FM_TRUNCATE, FALSE, 0x00801102},
      {"/a/x", FM_READ | FM_DIRECTIO, FALSE, 0x00100000},
      {"/a/x", FM_READ | FM_CONCRETE_WRITE, FALSE, 0x00100002},
      {"/a/x", FM_READ | FM_NO_WRITE_UPDATE, FALSE, 0x00400000},
      {"/a/x", FM_WRITE, TRUE, 0x00800101},
      // The database and NV folders never update times on write, in any case.
      {"/a/db2/t.db", FM_READ | FM_WRITE, FALSE, 0x00C00002},
      {"/a/DB2/t.db", FM_READ, FALSE, 0x00400000},
      {"/a/NV/x", FM_READ, FALSE, 0x00400000},
      {"/A/NVM/x", FM_READ, FALSE, 0x00400000},
      {"/a/DB2x/t.db", FM_READ, FALSE, 0x0},
      {"/e/DB2/t.db", FM_READ, FALSE, 0x0},
  };
  for (const ModeCase& c : cases)
    EXPECT_EQ(__OemFmKelda4ModeChange(c.path, c.mode, c.create), c.flags)
        << c.path << " mode 0x" << std::hex << c.mode;
}

TEST(FmKelda4Table, ModeWithoutAccessBitsIsLogged) {
  capture::Install();
  gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  // FM_READ also converts to 0, so the return value cannot tell a mode without access bits from a
  // plain read; the log line is the only sign of it.
  EXPECT_EQ(__OemFmKelda4ModeChange("/a/x", FM_APPEND, FALSE), 0u);
  bool seen = false;
  for (const auto& l : capture::DebugLines())
    if (l.message.find("__OemFmKelda4ModeChange: input mode(0x10) is invalid") != std::string::npos)
      seen = true;
  EXPECT_TRUE(seen);
}

// One row gives a core error number, the last error it must leave and whether the conversion must
// also raise an assertion report.
struct ErrCase {
  // Reaches the converter through kelda4_set_errno; the argument of the call is just the failing
  // result -1.
  INT32 coreErrno;
  UINT32 lastError;  // 0xFFFFFFFF: left unchanged
  bool report;
};

TEST(FmKelda4Table, CoreErrorsBecomeLastErrors) {
  capture::ExpectReports(ASSERTION_ASSERT, "OemFmKelda4ConvertErrorCode");
  capture::Install();
  // Rows that report still have their return value and last error checked, so the call has to come
  // back after the report.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  const UINT32 kKeep = 0xFFFFFFFFu;
  // Several core numbers share one last error, such as -11, -13 and -17 with 0x00130003, so the
  // mapping cannot be reversed. The casts on the 0xF... values are required, as narrowing an
  // unsigned constant that does not fit INT32 is an error inside braces.
  const ErrCase cases[] = {
      {-2, 0x000F0003, true},
      {-3, 0x000F0003, false},
      {-4, 0x00110003, true},
      {-5, 0x000F0003, false},
      {-6, 0x00010003, false},
      {-7, 0x001B0003, true},
      {-8, 0x00190003, false},
      {-9, 0x000F0003, false},
      {-10, 0x00090003, false},
      {-11, 0x00130003, false},
      {-12, 0x00070003, false},
      {-13, 0x00130003, false},
      {-14, 0x00040003, false},
      {-15, 0x00060003, false},
      {-16, 0x00090003, false},
      {-17, 0x00130003, false},
      {-18, 0x001C0003, false},
      {-19, 0x00130003, false},
      {-20, 0x001B0003, false},
      {-21, 0x001E0003, false},
      {-22, 0x00130003, false},
      {-23, 0x00020003, false},
      {-24, 0x00090003, false},
      {-25, 0x00150003, false},
      {-26, 0x000F0003, true},
      {-27, 0x00050003, false},
      {-28, 0x001F0003, true},
      {-29, 0x001F0003, false},
      {-30, 0x001F0003, false},
      {-31, 0x00130003, false},
      {-32, 0x00100003, false},
      {-33, 0x00140003, false},
      {-34, 0x000F0003, false},
      {-2049, kKeep, false},
      {-2050, kKeep, false},
      {-2051, kKeep, false},
      {-2052, kKeep, false},
      {-2053, kKeep, false},
      {-2303, kKeep, false},
      {(INT32)0xF1000000, 0x00190003, true},
      {(INT32)0xFDFFFFFF, kKeep, false},
      {(INT32)0xFE000000, kKeep, false},
      {(INT32)0xFEFFFFFE, kKeep, false},
      {(INT32)0xFEFFFFFF, kKeep, false},
      // Unknown numbers are panics.
      {-1, 0x00190003, false},
      {5, 0x00190003, false},
      {-35, 0x00190003, false},
  };
  for (const ErrCase& c : cases) {
    // Reports pile up otherwise: the one from -2 would make the next row, -3, fail its check for
    // no report.
    capture::Reset();
    // A marker no row expects, so a last error left alone differs from one that was written.
    SysSetLastError(0x12345678);
    kelda4_set_errno(c.coreErrno);
    // The result is FALSE even for the rows that leave the last error unchanged, so callers cannot
    // rely on a new last error after each failure.
    EXPECT_FALSE(OemFmKelda4ConvertErrorCode(-1)) << c.coreErrno;
    EXPECT_EQ(SysGetLastError(), c.lastError == kKeep ? 0x12345678u : c.lastError)
        << "core errno " << c.coreErrno;
    EXPECT_EQ(!capture::ReportsOfKind(ASSERTION_ASSERT).empty(), c.report)
        << "core errno " << c.coreErrno;
  }
  // Success of the call: last error 0, TRUE.
  SysSetLastError(0x12345678);
  // The loop's last row set core error -35 and this test does not clear it: success is decided by
  // the argument, not by the core number.
  EXPECT_TRUE(OemFmKelda4ConvertErrorCode(0));
  EXPECT_EQ(SysGetLastError(), 0u);
}

// With no core number to convert, a last error of 0 would read as success to a caller, so the
// conversion must supply FMERR_PANIC.
TEST(FmKelda4Table, FailureWithoutErrorNumberIsNotSuccess) {
  capture::Install();
  kelda4_set_errno(0);
  SysSetLastError(0);
  EXPECT_FALSE(OemFmKelda4ConvertErrorCode(-1));
  EXPECT_EQ(SysGetLastError(), (UINT32)FMERR_PANIC);
}

TEST(FmKelda4Table, ErrorLogsNameTheCallSite) {
  capture::Install();
  gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  kelda4_set_errno(-16);
  OemFmKelda4ConvertErrorCodeEx(-1, "here.cpp", 42);
  // A number outside the table is logged in two forms: -99 is 0xffffff9d as 32 bits, and -0x63 as
  // a signed value.
  kelda4_set_errno(-99);
  OemFmKelda4ConvertErrorCodeEx(-1, "here.cpp", 43);
  std::string all;
  for (const auto& l : capture::DebugLines()) all += l.message;
  EXPECT_NE(all.find("OemFmKelda4ConvertErrorCode: KELDA4_EACCESS occurred!at \"here.cpp\"(42). "
                     "This could be volume problem. But Mainly Permission problem\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("OemFmKelda4ConvertErrorCodeEx: unknown error(0xffffff9d, (-0x63))\n"),
            std::string::npos)
      << all;
}

// Each row is checked in both directions, so it may hold only bits that have a partner on the
// other side. The last row is the four single bits together: 0x10 + 0x4 + 0x2 + 0x1 = 0x17.
TEST(FmKelda4Table, AttributesMapBothWays) {
  const struct {
    UINT32 fm, core;
  } cases[] = {
      {FM_ATTRIBUTE_DIR, 0x10},
      {FM_ATTRIBUTE_READONLY, 0x1},
      {FM_ATTRIBUTE_HIDDEN, 0x2},
      {FM_ATTRIBUTE_SYSTEM, 0x4},
      {0, 0},
      {FM_ATTRIBUTE_READONLY | FM_ATTRIBUTE_SYSTEM, 0x5},
      {0x1E00, 0x17},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(__OemFmKelda4AttrToCore(c.fm), c.core);
    EXPECT_EQ(__OemFmKelda4AttrFromCore(c.core), c.fm);
  }
  // Core bits without a file-manager meaning (archive 0x20) are dropped.
  EXPECT_EQ(__OemFmKelda4AttrFromCore(0x20 | 0x1), (UINT32)FM_ATTRIBUTE_READONLY);
}

// From the top bit down, a packed date holds 7 bits of years since 1980, 4 of month, 5 of day, 5
// of hour, 6 of minute and 5 of seconds halved. In 0x65FFFFFF the year bits are 50, so 2030, and
// month 15 shows that fields are not range-checked. In 0x66210000 they are 51, which is held at
// 2030 while month and day are kept.
TEST(FmKelda4Table, PackedDatesAndDerivedValues) {
  const struct {
    UINT32 packed;
    TmDateTime dt;
  } cases[] = {
      {0x00210000, {1980, 1, 1, 0, 0, 0}},
      {(45u << 25) | (6u << 21) | (15u << 16) | (13u << 11) | (59u << 5) | 29u,
       {2025, 6, 15, 13, 59, 58}},
      {0x65FFFFFF, {2030, 15, 31, 31, 63, 62}},
      // Any later packed value reads as 2030.
      {0x66210000, {2030, 1, 1, 0, 0, 0}},
      {0xFE210000, {2030, 1, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TmDateTime dt;
    __OemFmKelda4PackedToDateTime(c.packed, &dt);
    EXPECT_EQ(dt.year, c.dt.year) << std::hex << c.packed;
    EXPECT_EQ(dt.month, c.dt.month);
    EXPECT_EQ(dt.day, c.dt.day);
    EXPECT_EQ(dt.hour, c.dt.hour);
    EXPECT_EQ(dt.minute, c.dt.minute);
    EXPECT_EQ(dt.second, c.dt.second);
  }
  TmDateTime t = {2025, 6, 15, 13, 59, 58};
  // The round trip is exact because 58 is even; the format stores seconds in steps of two.
  EXPECT_EQ(__OemFmKelda4DateTimeToPacked(&t), cases[1].packed);

  t_stat st = {};
  st.st_ino = 0x1234;
  st.st_ctime = 0xF0000000;
  st.st_mtime = 0x20000001;  // the sum wraps in 32 bits
  // The inode number fills the upper 32 bits and the sum of both times the lower: 0xF0000000 +
  // 0x20000001 keeps 0x10000001, and the carry must not reach the inode half.
  EXPECT_EQ(__OemFmKelda4UniqueId(&st), 0x0000123410000001ull);

  // Sizes round up to whole 4096-byte units. 0xFFFFF001 would round to 0x100000000, which does not
  // fit 32 bits, so the result stays at the largest multiple that does, below the file size
  // itself.
  const UINT32 sizes[][2] = {{0, 0},
                             {1, 4096},
                             {4096, 4096},
                             {4097, 8192},
                             {10000, 12288},
                             {0xFFFFF000u, 0xFFFFF000u},
                             {0xFFFFF001u, 0xFFFFF000u}};
  for (const auto& s : sizes) EXPECT_EQ(__OemFmKelda4AllocatedSize(s[0]), s[1]) << s[0];
}

TEST(FmKelda4Table, FormatParametersBySize) {
  capture::ExpectReports(ASSERTION_ASSERT, "volume small enough to format");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // Limits are inclusive, so rows sit on a limit and one sector past it. From 0x40000 to 0x400000
  // sectors the cluster doubles with the limit: 0x40000 / 4 and 0x400000 / 64 are both 0x10000
  // clusters. Past that the type becomes FAT32 and the cluster size starts again at 8.
  const struct {
    UINT32 sectors;
    const char* type;
    UINT32 spc;
  } cases[] = {
      {1, "FAT16", 2},          {32680, "FAT16", 2},      {32681, "FAT16", 4},
      {0x40000, "FAT16", 4},    {0x40001, "FAT16", 8},    {0x80000, "FAT16", 8},
      {0x100000, "FAT16", 16},  {0x200000, "FAT16", 32},  {0x200001, "FAT16", 64},
      {0x400000, "FAT16", 64},  {0x400001, "FAT32", 8},   {0x1000000, "FAT32", 8},
      {0x1000001, "FAT32", 16}, {0x2000000, "FAT32", 16}, {0x4000000, "FAT32", 32},
  };
  for (const auto& c : cases) {
    const t_char* type = nullptr;
    UINT32 spc = 0;
    // Stops the test on failure, since the loop below would otherwise walk a null type.
    ASSERT_TRUE(__OemFmGetFormatType(c.sectors, &type, &spc)) << c.sectors;
    std::string s;
    for (const t_char* p = type; *p; ++p) s += (char)*p;
    EXPECT_EQ(s, c.type) << std::hex << c.sectors;
    EXPECT_EQ(spc, c.spc) << std::hex << c.sectors;
  }
  const t_char* type = nullptr;
  UINT32 spc = 0;
  // One sector above the largest FAT32 limit is refused with a last error and a report, not given
  // a larger cluster.
  EXPECT_FALSE(__OemFmGetFormatType(0x4000001, &type, &spc));
  EXPECT_EQ(SysGetLastError(), 0x00100003u);
  EXPECT_FALSE(capture::ReportsOfKind(ASSERTION_ASSERT).empty());
}

TEST(FmKelda4Table, PartitionsNameTheirVolumesAndDevices) {
  capture::ExpectReports(ASSERTION_ASSERT, "partition has a FAT volume");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // Turns a null name into an empty string, so a missing name fails the comparison instead of
  // crashing the test.
  auto narrow = [](const t_char* w) {
    std::string s;
    for (; w && *w; ++w) s += (char)*w;
    return s;
  };
  const struct {
    FmPartitionType p;
    const char* vol;
    const char* dev;
  } cases[] = {
      {FM_PARTITION_KELDA4_A, "/a/", "/dev/nf0"},   {FM_PARTITION_KELDA4_B, "/b/", "/dev/nf1"},
      {FM_PARTITION_REMOVABLE, "/e/", "/dev/mmc0"}, {FM_PARTITION_MASS_A, "/f/", "/dev/ms0"},
      {FM_PARTITION_MASS_B, "/g/", "/dev/ms1"},     {FM_PARTITION_MASS_C, "/h/", "/dev/ms2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(narrow(__OemFmKelda4GetVolumeName(c.p)), c.vol);
    EXPECT_EQ(narrow(__OemFmKelda4GetDeviceName(c.p)), c.dev);
  }
  // A partition type outside the FAT set gives null, a last error and a report, so callers must
  // check the pointer before use.
  EXPECT_EQ(__OemFmKelda4GetVolumeName(FM_PARTITION_RFS_A), nullptr);
  EXPECT_EQ(SysGetLastError(), 0x00010003u);
  EXPECT_FALSE(capture::ReportsOfKind(ASSERTION_ASSERT).empty());
  // These names lead to the same devices as the three mass-storage partitions above; an unknown
  // name gives null.
  EXPECT_EQ(narrow(__OemFmKelda4GetStorageDeviceName("/dev/nand")), "/dev/ms0");
  EXPECT_EQ(narrow(__OemFmKelda4GetStorageDeviceName("/dev/card")), "/dev/ms1");
  EXPECT_EQ(narrow(__OemFmKelda4GetStorageDeviceName("/dev/kestrom")), "/dev/ms2");
  EXPECT_EQ(__OemFmKelda4GetStorageDeviceName("/dev/other"), nullptr);
}

// A trailing slash does not count as a component, so /a/b/ gives /a. A first-level name gives the
// root, and the root itself has no parent and returns FALSE.
TEST(FmKelda4Table, ParentDirectoryNames) {
  char out[256];
  const struct {
    const char* in;
    const char* parent;
  } cases[] = {{"/a/User/x.txt", "/a/User"}, {"/x", "/"}, {"/a/b/", "/a"}, {"/a", "/"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(__OemFmKelda4GetParentDirName(c.in, out)) << c.in;
    EXPECT_STREQ(out, c.parent) << c.in;
  }
  EXPECT_FALSE(__OemFmKelda4GetParentDirName("/", out));
}

}  // namespace
