// Tests of the executable checks of a module file: the header tests in
// their order with their last errors, every header field checked against
// the file (truncated files, offsets and counts beyond the end, section
// contents and names outside the file), and the place of the
// zero-initialised area. Every file is an exact-size heap buffer, so the
// sanitizers see any read outside it; a seeded sweep of corrupted bytes
// must never read outside either.
#include <gtest/gtest.h>

#include <random>

#include "DllTestSupport.h"
#include "PlatformTask.h"

using namespace dlltest;

namespace {

void RunChecks(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
    capture::Reset();
    body();
  });
}

// All three checks in the loader's order; FALSE at the first refusal.
BOOL CheckAll(const Bytes& file) {
  // A copy of exactly the file's size: nothing beyond it is addressable.
  std::unique_ptr<UINT8[]> exact(new UINT8[file.size() == 0 ? 1 : file.size()]);
  std::copy(file.begin(), file.end(), exact.get());
  const UINT32 size = static_cast<UINT32>(file.size());
  DllElfImage image;
  return __DllCheckElfHeader(exact.get(), size) && __DllSetPointers(exact.get(), size, &image) &&
         __DllCheckZiPlace(&image, NIMB_VIRTUAL_WEBKIT_START_ADDR);
}

struct HeaderCase {
  const char* name;
  std::function<void(Bytes*)> spoil;
  UINT32 error;
};

}  // namespace

TEST(DllElf, AWellFormedModulePassesAndIsDescribed) {
  RunChecks([] {
    ModuleLayout l;
    Bytes file = BuildModule({}, &l);
    const UINT32 size = static_cast<UINT32>(file.size());
    DllElfImage image;
    EXPECT_TRUE(__DllCheckElfHeader(file.data(), size));
    TASK_ASSERT(ASSERT_TRUE(__DllSetPointers(file.data(), size, &image)));
    EXPECT_TRUE(__DllCheckZiPlace(&image, NIMB_VIRTUAL_WEBKIT_START_ADDR));
    EXPECT_EQ(image.fileSize, size);
    EXPECT_EQ(image.entry, NIMB_VIRTUAL_WEBKIT_START_ADDR + l.roOffset);
    EXPECT_EQ(image.phOffset, 0u);
    EXPECT_EQ(image.phVaddr, NIMB_VIRTUAL_WEBKIT_START_ADDR);
    EXPECT_EQ(image.origStart, NIMB_VIRTUAL_WEBKIT_START_ADDR);
    EXPECT_TRUE(image.ro.present && image.rw.present && image.zi.present);
    EXPECT_EQ(image.ro.index, kShRo);
    EXPECT_EQ(image.ro.size, 0x40u);
    EXPECT_EQ(image.rw.offset, l.rwOffset);
    EXPECT_EQ(image.zi.addr, NIMB_VIRTUAL_WEBKIT_START_ADDR + l.ziOffset);
    EXPECT_EQ(image.zi.size, 0x40u);
  });
}

// The header tests in the loader's order: each spoiled field gives its own
// last error, and an earlier test wins over a later one.
TEST(DllElf, HeaderTestsGiveTheirLastErrorsInOrder) {
  capture::ExpectReports(capture::kFatalPrint, "__DllCheckElfHeader");
  const HeaderCase cases[] = {
      {"first byte", [](Bytes* b) { (*b)[0] = 0x7E; }, DLLERR_ELF_MAGIC0},
      {"ELF text", [](Bytes* b) { (*b)[2] = 'l'; }, DLLERR_ELF_MAGIC},
      {"type", [](Bytes* b) { Put16(b, kEType, 3); }, DLLERR_ELF_TYPE},
      {"entry", [](Bytes* b) { Put32(b, kEEntry, 0); }, DLLERR_ELF_ENTRY},
      {"program header offset", [](Bytes* b) { Put32(b, kEPhoff, 0); }, DLLERR_ELF_PHOFF},
      {"section header offset", [](Bytes* b) { Put32(b, kEShoff, 0); }, DLLERR_ELF_SHOFF},
      {"program header size", [](Bytes* b) { Put16(b, kEPhentsize, 0); }, DLLERR_ELF_PHENTSIZE},
      {"program headers", [](Bytes* b) { Put16(b, kEPhnum, 0); }, DLLERR_ELF_PHNUM},
      {"section header size", [](Bytes* b) { Put16(b, kEShentsize, 0); }, DLLERR_ELF_SHENTSIZE},
      {"sections", [](Bytes* b) { Put16(b, kEShnum, 0); }, DLLERR_ELF_SHNUM},
      {"name section", [](Bytes* b) { Put16(b, kEShstrndx, 0); }, DLLERR_ELF_SHSTRNDX},
      {"type before entry",
       [](Bytes* b) {
         Put16(b, kEType, 1);
         Put32(b, kEEntry, 0);
       },
       DLLERR_ELF_TYPE},
      {"64-bit class", [](Bytes* b) { (*b)[4] = 2; }, DLLERR_ELF_FORMAT},
      {"big-endian", [](Bytes* b) { (*b)[5] = 2; }, DLLERR_ELF_FORMAT},
      {"another machine", [](Bytes* b) { Put16(b, 18, 3); }, DLLERR_ELF_FORMAT},
  };
  RunChecks([&] {
    for (const HeaderCase& c : cases) {
      Bytes file = BuildModule();
      c.spoil(&file);
      SysSetLastError(0);
      EXPECT_FALSE(__DllCheckElfHeader(file.data(), static_cast<UINT32>(file.size()))) << c.name;
      EXPECT_EQ(SysGetLastError(), c.error) << c.name;
    }
    // Each refusal says so with its last error.
    int lines = 0;
    for (const std::string& t : DebugTexts())
      lines += t.rfind("__DllCheckElfHeader: returns FALSE (Last error = 0x", 0) == 0;
    EXPECT_EQ(lines, static_cast<int>(std::size(cases)));
  });
}

// Every proper prefix of a module is refused, down to the empty file; the
// identification is read only as far as the file goes.
TEST(DllElf, TruncatedFilesAreRefusedWithoutReadingPastTheirEnd) {
  capture::ExpectReports(capture::kFatalPrint, "__DllCheckElfHeader");
  RunChecks([] {
    Bytes file = BuildModule();
    for (size_t n = 0; n < file.size(); ++n) {
      Bytes prefix(file.begin(), file.begin() + static_cast<long>(n));
      EXPECT_FALSE(CheckAll(prefix)) << "prefix of " << n << " bytes";
    }
    EXPECT_TRUE(CheckAll(file));
  });
}

// Offsets, sizes and counts that point outside the file, or whose sums
// overflow 32 bits, are refused before anything is read through them.
TEST(DllElf, OffsetsSizesAndCountsBeyondTheFileAreRefused) {
  capture::ExpectReports(capture::kFatalPrint, "__DllCheckElfHeader");
  ModuleLayout l;
  BuildModule({}, &l);
  const std::vector<HeaderCase> cases = {
      {"program headers past the end", [](Bytes* b) { Put32(b, kEPhoff, 0xFFFFFFF0); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"section headers past the end", [](Bytes* b) { Put32(b, kEShoff, 0xFFFFFFD8); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"too many sections", [](Bytes* b) { Put16(b, kEShnum, 0xFFFF); }, DLLERR_ELF_HEADER_BOUNDS},
      {"too many program headers", [](Bytes* b) { Put16(b, kEPhnum, 0x2000); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"section entries too small", [](Bytes* b) { Put16(b, kEShentsize, 8); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"program entries too small", [](Bytes* b) { Put16(b, kEPhentsize, 4); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"huge section entries", [](Bytes* b) { Put16(b, kEShentsize, 0xFFFF); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"name section index past the table", [](Bytes* b) { Put16(b, kEShstrndx, 5); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"image starts past the end", [](Bytes* b) { Put32(b, 52 + 4, 0x7FFFFFFF); },
       DLLERR_ELF_HEADER_BOUNDS},
      {"name table past the end",
       [&](Bytes* b) { Put32(b, ShField(l, kShStr, kShOffset), 0xFFFFFFF0); },
       DLLERR_ELF_SECTION_BOUNDS},
      {"name table size overflows",
       [&](Bytes* b) { Put32(b, ShField(l, kShStr, kShSize), 0xFFFFFFFF); },
       DLLERR_ELF_SECTION_BOUNDS},
      {"name table without contents",
       [&](Bytes* b) { Put32(b, ShField(l, kShStr, kShType), DLL_ELF_SHT_NOBITS); },
       DLLERR_ELF_SECTION_BOUNDS},
      {"code past the end", [&](Bytes* b) { Put32(b, ShField(l, kShRo, kShSize), 0x100000); },
       DLLERR_ELF_SECTION_BOUNDS},
      {"data offset plus size overflows",
       [&](Bytes* b) {
         Put32(b, ShField(l, kShRw, kShOffset), 0xFFFFFFFF);
         Put32(b, ShField(l, kShRw, kShSize), 2);
       },
       DLLERR_ELF_SECTION_BOUNDS},
      {"name offset past the name table",
       [&](Bytes* b) { Put32(b, ShField(l, kShRw, kShName), 0x10000); }, DLLERR_ELF_SECTION_BOUNDS},
      {"name not ended inside the table",
       [&](Bytes* b) {
         // The last name loses its terminator: the table's size ends before it.
         Put32(b, ShField(l, kShStr, kShSize), 16 + 5);
       },
       DLLERR_ELF_SECTION_BOUNDS},
      {"no code section",
       [&](Bytes* b) { Put32(b, ShField(l, kShRo, kShName), 7); },  // named "ER_RW"
       DLLERR_ELF_NO_ER_RO},
  };
  RunChecks([&] {
    for (const HeaderCase& c : cases) {
      Bytes file = BuildModule();
      c.spoil(&file);
      SysSetLastError(0);
      EXPECT_FALSE(CheckAll(file)) << c.name;
      EXPECT_EQ(SysGetLastError(), c.error) << c.name;
    }
  });
}

// The zero-initialised area is cleared at its link address: it must follow
// "ER_RW" and lie inside the image the window holds (file size + ZI size
// from the window's start).
TEST(DllElf, ZeroInitialisedAreaOutsideTheImageIsRefused) {
  capture::ExpectReports(capture::kFatalPrint, "ZI addr is wrong");
  ModuleLayout l;
  const Bytes good = BuildModule({}, &l);
  const UINT32 window = NIMB_VIRTUAL_WEBKIT_START_ADDR;
  struct ZiCase {
    const char* name;
    UINT32 addr, size;
    bool ok;
  } cases[] = {
      {"in the file", window + l.ziOffset, 0x40, true},
      {"right after the file", window + l.fileSize, 0x1000, true},
      {"just inside at the end", window + l.fileSize - 4, 4 + 0x40, true},
      {"below the window", window - 0x1000, 0x40, false},
      {"at link address 0x100 (below the RW size test passes, outside)", 0x100, 0x40, false},
      {"below the size of ER_RW", 0x10, 0x40, false},
      {"past the image end", window + l.fileSize + 4, 0x40, false},
      {"wrapping the address space", 0xFFFFFFF0, 0x40, false},
      {"far beyond the window", 0x20000000, 0x40, false},
  };
  RunChecks([&] {
    for (const ZiCase& c : cases) {
      Bytes file = good;
      Put32(&file, ShField(l, kShZi, kShAddr), c.addr);
      Put32(&file, ShField(l, kShZi, kShSize), c.size);
      SysSetLastError(0);
      EXPECT_EQ(CheckAll(file), c.ok ? TRUE : FALSE) << c.name;
      if (!c.ok) {
        EXPECT_EQ(SysGetLastError(), DLLERR_ELF_ZI_ADDR) << c.name;
      }
    }
  });
}

// A seeded sweep of corrupted headers and section tables: whatever the
// checks decide, they never read outside the file (the sanitizers watch).
TEST(DllElf, CorruptedHeadersNeverReadOutsideTheFile) {
  capture::ExpectReports(capture::kFatalPrint);
  ModuleLayout l;
  const Bytes good = BuildModule({}, &l);
  RunChecks([&] {
    std::mt19937 rng(0x5EED);
    int passed = 0;
    for (int round = 0; round < 3000; ++round) {
      Bytes file = good;
      int flips = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < flips; ++i) {
        // Mostly the header and the section table, where offsets live.
        size_t at = rng() % 2 ? rng() % 84 : l.shOffset + rng() % (5 * kShdrSize);
        file[at] = static_cast<UINT8>(rng());
      }
      if (rng() % 8 == 0) file.resize(rng() % file.size());
      passed += CheckAll(file);
    }
    // Some corruptions hit bytes the loader does not use; most do not pass.
    EXPECT_GT(passed, 0);
    EXPECT_LT(passed, 3000);
  });
}
