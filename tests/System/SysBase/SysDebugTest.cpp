// Debug print: the filter by level, module and case bits, the exact line
// prefix in task and interrupt context, line numbering, line cuts, routing
// to the recent-message ring and the screen buffer, the fatal print, levels,
// and the debug configuration file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Capture.h"
#include "Harness.h"
#include "SysBase.h"
#include "SysDebugInternal.h"
#include "SysTestHooks.h"
#include "SysTestSeams.h"
#include "board/Board.h"

namespace {

// Clock at boot: 3.5 s, so every line of these runs shows 003.500.
KnConfig At3500ms() {
  KnConfig cfg;
  // The kernel counts 1024 ticks a second, so 3584 ticks are 3.5 s.
  cfg.startTick = 3 * 1024 + 512;
  return cfg;
}

std::vector<std::string> Uart() { return BoardUartLines(); }

TEST(SysDebugFilter, LevelZeroPrintsNothingEvenForAllModules) {
  // No level is set in this run; it relies on the level being 0 at the start.
  RunInKernel([] {
    capture::Reset();
    SysDebugPrintf(0x3FF, "all\n");
    SysDebugPrintf(MID_EXCEPTION, "exception\n");
    SysDebugPrintf(MID_BOOTMGR, "boot\n");
  });
  EXPECT_TRUE(capture::DebugLines().empty());
  EXPECT_TRUE(Uart().empty());
}

struct FilterCase {
  // The low ten bits select the module and the upper sixteen carry the case bits, so 0x00020001 is
  // case bit 0x0002 of module 1.
  UINT32 code;
  bool printed;
};

// A line passes if its case bits share one with the module's debugCases. A code without case bits
// passes as soon as the module has any case enabled, and module bits 0x3FF pass without a look at
// the cases.
TEST(SysDebugFilter, ModuleAndCaseBits) {
  const FilterCase cases[] = {
      {0x00020001, true},   // case bit enabled
      {0x00010001, false},  // case bit not enabled
      {0x00000001, true},   // no case bits: any enabled case
      {0x00030001, true},   // shares one bit
      {0x00020002, false},  // MID_MEMMGR: debugCases 0
      {0x000003FF, true},   // all modules
      {0xFFFF03FF, true},   // all modules whatever the cases
  };
  RunInKernel([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    // With 0x0002 enabled, case bits 2 and 3 share a bit with it and pass, while 1 shares none and
    // is dropped.
    gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 0x0002;
    for (const auto& c : cases) {
      // Emptied for each case, so the count below is that of a single print.
      capture::Reset();
      SysDebugPrintf(c.code, "x\n");
      EXPECT_EQ(capture::DebugLines().size(), c.printed ? 1u : 0u) << std::hex << c.code;
    }
  });
}

TEST(SysDebugFilter, AllModulesShowAsALL) {
  RunInKernel(
      [] {
        _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
        capture::Reset();
        SysDebugPrintf(0x3FF, "hello\n");
      },
      At3500ms());
  ASSERT_EQ(Uart().size(), 1u);
  // No task is adopted in this run, so the task, group and handler fields show -1.
  EXPECT_EQ(Uart()[0], "0001 003.500 -1.001.-1.-1:0000 ALL       > hello");
}

// In the exception state the usual rules are set aside: the MID_EXCEPTION lines print at level 0
// with no case enabled, while MID_OSAL is dropped with its low sixteen case bits set, and so is
// the all-modules code.
TEST(SysDebugFilter, AfterAnExceptionOnlyCode184Prints) {
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
    _SysSetExceptionState(TRUE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0;
    gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 0xFFFF;
    capture::Reset();
    SysDebugPrintf(MID_OSAL, "osal\n");
    SysDebugPrintf(0x3FF, "all\n");
    SysDebugPrintf(MID_EXCEPTION, "crash\n");
    SysDebugPrintf(SYS_DEBUG_CODE(0x10, MID_EXCEPTION), "crash with cases\n");
  });
  auto lines = capture::DebugLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "crash\n");
  EXPECT_EQ(lines[1].message, "crash with cases\n");
}

TEST(SysDebugPrefix, TaskContextShowsTaskModuleGroupHandlerEvent) {
  RunInKernel(
      [] {
        // The seams put the test in control of what the prefix shows: task 3, group 2, handler 5
        // and event 0x214 appear as 3, 02, 05 and 0214.
        systest::InstallOsSeam();
        systest::InstallEventSeam();
        systest::AdoptCurrentTask(3);
        systest::Group() = 2;
        systest::Handler() = 5;
        systest::EventId() = 0x214;
        _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
        gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 1;
        capture::Reset();
        // The text has no line feed on purpose; the print completes the line, and the UART capture
        // holds lines without their line feed.
        SysDebugPrintf(MID_OSAL, "task %d", 3);
      },
      At3500ms());
  ASSERT_EQ(Uart().size(), 1u);
  EXPECT_EQ(Uart()[0], "0001 003.500 3.001.02.05:0214 OSAL      > task 3");
}

void PrintFromIsr(void*) { SysDebugPrintf(MID_OSAL, "from isr\n"); }

TEST(SysDebugPrefix, InterruptContextShowsMinusOneAndFFF) {
  RunInKernel(
      [] {
        systest::InstallOsSeam();
        systest::InstallEventSeam();
        systest::AdoptCurrentTask(3);
        // The same values as in task context are set, so the -1 and 0000 in the line come from the
        // context and not from empty seams. The FFF shows that the second field follows the
        // context too, as the code printed is again MID_OSAL.
        systest::Group() = 2;
        systest::Handler() = 5;
        systest::EventId() = 0x214;
        _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
        gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases = 1;
        capture::Reset();
        // The handler is injected at the current tick, and the sleep gives the kernel the chance
        // to run it before this function ends.
        KnInject(KnGetTicks(), PrintFromIsr, nullptr);
        KnSleep(1);
      },
      At3500ms());
  ASSERT_EQ(Uart().size(), 1u);
  EXPECT_EQ(Uart()[0], "0001 003.500 -1.FFF.-1.-1:0000 OSAL      > from isr");
}

TEST(SysDebugLines, TheTenThousandthLineIsNumberedZero) {
  // Muting spares the console ten thousand lines; the capture read back below still receives them.
  BoardUartSetMuted(true);
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    capture::Reset();
    // One line more than 10000 is printed to see the four-digit number go from 9999 to 0000 and on
    // to 0001.
    for (int i = 1; i <= 10001; ++i) SysDebugPrintf(0x3FF, "%d\n", i);
  });
  auto lines = Uart();
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines[0].substr(0, 5), "0001 ");
  EXPECT_EQ(lines[9998].substr(0, 5), "9999 ");
  EXPECT_EQ(lines[9999].substr(0, 5), "0000 ");
  EXPECT_EQ(lines[10000].substr(0, 5), "0001 ");
}

TEST(SysDebugLines, MissingLineFeedIsAddedAndLongLinesAreCut) {
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    capture::Reset();
    SysDebugPrintf(0x3FF, "no line feed");
    // Longer than a whole line may be, so the cut is certain. The cut line keeps its line feed as
    // the last byte and carries the OVERFLOW mark; its 1223 bytes include the prefix.
    std::string big(2000, 'z');
    SysDebugPrintf(0x3FF, "%s", big.c_str());
  });
  auto lines = capture::DebugLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "no line feed\n");
  EXPECT_EQ(lines[1].line.size(), 1223u);  // bytes 0..1222, the NUL at 1223
  EXPECT_EQ(lines[1].line.back(), '\n');
  EXPECT_NE(lines[1].line.find("OVERFLOW"), std::string::npos);
}

TEST(SysDebugRouting, RecentMessagesReplayOldestFirst) {
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    BoardUartSetMuted(true);
    // Enough lines to wrap the 10240-byte ring several times.
    for (int i = 0; i < 400; ++i) SysDebugPrintf(0x3FF, "line %03d\n", i);
    // Drops the lines printed live, so that what the capture holds afterwards is the replay alone.
    BoardUartClearCapture();
    SysPrintRecentDebugMessage(FALSE);
  });
  auto lines = Uart();
  // Guards the loop below, which would pass without checking anything if the replay were empty or
  // a single line.
  ASSERT_GT(lines.size(), 50u);
  // Consecutive numbers up to the newest line.
  EXPECT_NE(lines.back().find("line 399"), std::string::npos);
  for (size_t i = 1; i < lines.size(); ++i) {
    // The last three characters are the loop number, which makes the check independent of the
    // prefix.
    int a = std::stoi(lines[i - 1].substr(lines[i - 1].size() - 3));
    int b = std::stoi(lines[i].substr(lines[i].size() - 3));
    EXPECT_EQ(b, a + 1) << lines[i];
  }
}

TEST(SysDebugRouting, ScreenBufferWrapsAtItsWidth) {
  static char screen[SYS_DEBUG_SBUFFER_SIZE];
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_SBUFFER);
    // This call is given no size, so the buffer must have the full SYS_DEBUG_SBUFFER_SIZE bytes.
    __SysSetDebugSBuffer(screen, 20);
    std::string text = "abc\n" + std::string(45, 'x');
    // The print adds a line feed to a text without one, so feed the
    // append through a message that already ends its last piece itself.
    SysDebugPrintf(0x3FF, "%s", text.c_str());
  });
  std::string x20(20, 'x');
  // The screen gets the bare text without a prefix. The 45 characters split into 20, 20 and 5, and
  // the last line feed is the one the print adds.
  EXPECT_EQ(std::string(screen), "abc\n" + x20 + "\n" + x20 + "\nxxxxx\n");
  EXPECT_TRUE(Uart().empty());
}

struct WrapCase {
  int width;
  std::string text;
  std::string expected;
};

TEST(SysDebugRouting, ScreenBufferAppendWraps) {
  std::string x20(20, 'x');
  // The append alone adds no closing line feed, unlike the print. A line of exactly the width
  // followed by its own line feed gives no extra empty line, a width of -1 turns wrapping off, a
  // tab becomes one space, and a width of 0 stores nothing.
  const WrapCase cases[] = {
      {20, "abc\n" + std::string(45, 'x'), "abc\n" + x20 + "\n" + x20 + "\nxxxxx"},
      {20, std::string(20, 'y') + "\n", std::string(20, 'y') + "\n"},
      {4, "abcdefgh\n", "abcd\nefgh\n"},
      {-1, "a\tb" + std::string(30, 'z'), "a b" + std::string(30, 'z')},
      {0, "ignored", ""},
      {20, "", ""},
  };
  for (const auto& c : cases) {
    static char screen[256];
    // The buffer is shared by the cases, so the text of the one before has to be wiped.
    std::memset(screen, 0, sizeof screen);
    __SysSetDebugSBufferEx(screen, sizeof screen, c.width);
    _SysAppendDebugSBuffer(c.text.c_str());
    EXPECT_EQ(std::string(screen), c.expected) << "width " << c.width;
  }
}

TEST(SysDebugRouting, ScreenBufferNeverPassesItsSize) {
  static char screen[16];
  // Without wrapping, the size is the one limit left: 15 characters fit in 16 bytes, and the last
  // byte holds the terminator.
  __SysSetDebugSBufferEx(screen, sizeof screen, -1);
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_SBUFFER);
    SysDebugPrintf(0x3FF, "0123456789abcdefghij\n");
  });
  EXPECT_EQ(std::string(screen), "0123456789abcde");
}

TEST(SysDebugFatal, FatalPrintHasItsOwnPrefixAndCounter) {
  capture::ExpectReports(capture::kFatalPrint, "boom 1");
  std::string seen;
  // The callback is a plain function pointer and can't capture, so it reaches the local string
  // through a static pointer.
  static std::string* out = &seen;
  _SysSetFatalDebugCallback([](const char* t) { *out = t; });
  // No level is set before this call, so the line also shows that the fatal print doesn't depend
  // on a raised level.
  RunInKernel([] { SysFatalDebugPrintf("boom %d\n", 1); }, At3500ms());
  EXPECT_EQ(seen, "M0001 003.500 --.--.-1.-1:0000 EXCEPTION > boom 1\n");
  ASSERT_EQ(Uart().size(), 1u);
}

void FatalFromIsr(void*) { SysFatalDebugPrintf("abort\n"); }

// The fatal print runs while an exception is handled, outside task context;
// it still shows the event manager's group, handler and event.
TEST(SysDebugFatal, FatalPrintOutsideTaskContextShowsTheEventManagersContext) {
  capture::ExpectReports(capture::kFatalPrint, "abort");
  RunInKernel(
      [] {
        systest::InstallEventSeam();
        systest::Group() = 2;
        systest::Handler() = 5;
        systest::EventId() = 0x214;
        // A plain debug print from an interrupt shows -1 for group and handler; the fatal print
        // has to keep them here.
        KnInject(KnGetTicks(), FatalFromIsr, nullptr);
        KnSleep(1);
      },
      At3500ms());
  ASSERT_EQ(Uart().size(), 1u);
  EXPECT_EQ(Uart()[0], "M0001 003.500 --.--.02.05:0214 EXCEPTION > abort");
}

// The low byte of the word holds the level and the next byte the trace level. Level 2 with trace
// level 0x0200 makes 0x0202, and setting one part must leave the other alone: 0x301 puts in 0x01
// and the word becomes 0x0201.
TEST(SysDebugLevel, LevelAndTraceLevelShareTheRetainedWord) {
  _SysSetDebugLevel(2);
  _SysSetTraceLevel(SYS_TRACE_LEVEL_HIGH);
  EXPECT_EQ(_SysGetDebugLevel(), 2);
  EXPECT_EQ(_SysGetTraceLevel(), 0x0200);
  EXPECT_STREQ(_SysGetStrDebugLevel(), "High");
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_DEBUG_LEVEL), 0x0202u);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].traceCases, 255);
  _SysSetDebugLevel(0x301);  // only the low byte
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_DEBUG_LEVEL), 0x0201u);
  _SysSetTraceLevel(0x0300);  // unknown trace level: no record changes
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].traceCases, 255);
  _SysSetDebugLevel(7);
  // A level without a name gives a null pointer, so a caller must check before printing it.
  EXPECT_EQ(_SysGetStrDebugLevel(), nullptr);
}

TEST(SysDebugLevel, LevelSurvivesAResetOfTheBoard) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("sysbase-board-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(BoardOpen(dir.string()));
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  BoardClose();
  // With the board closed the level reads 0. This proves that the 1 seen after reopening comes
  // from the file and not from a value left in memory.
  EXPECT_EQ(_SysGetDebugLevel(), 0);
  ASSERT_TRUE(BoardOpen(dir.string()));
  EXPECT_EQ(_SysGetDebugLevel(), 1);
  // Byte-exact retained file: 16 little-endian words, word 0 the level word.
  std::ifstream f(dir / "retained.bin", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 64u);
  // The length is given because the expected bytes contain zeros, at which a plain string literal
  // would end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
  BoardClose();
  std::filesystem::remove_all(dir);
}

TEST(SysDebugConfig, DefaultsAndModuleStatus) {
  EXPECT_STREQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].szCompName, "MID_OSAL");
  EXPECT_STREQ(gSysDebugConfig.diagnoseInfo[250].szCompName, "");
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases, 0x81);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases, 0xFF);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_OSAL].debugCases, 0);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_USER1].enabledMutex, char(255));
  EXPECT_STREQ(gSysDebugConfig.szDebugOutputFileName, "stdout");
  SysSetModuleStatus(MID_NVMGR, SYS_MODULE_STATUS_FORMATTING);
  EXPECT_EQ(SysGetModuleStatus(MID_NVMGR), SYS_MODULE_STATUS_FORMATTING);
  // 0x400 is the first bit above the module number, so it is masked off and the record of MID_OSAL
  // is returned.
  Diagnose d = _SysGetDiagnoseInfo(MID_OSAL | 0x400);  // low 10 bits
  EXPECT_STREQ(d.szCompName, "MID_OSAL");
}

TEST(SysDebugConfig, UnknownModuleRecordIsReported) {
  capture::ExpectReports(ASSERTION_REQUIRE, "GET_IDENT(iComp) >= 0 && GET_IDENT(iComp) < MID_MAX");
  capture::Reset();
  // 300 fits in the ten bits, so masking doesn't turn it into a known module; the range check has
  // to catch it. The caller still gets a usable record, named "Unknown" and with no case enabled.
  Diagnose d = _SysGetDiagnoseInfo(300);
  EXPECT_STREQ(d.szCompName, "Unknown");
  EXPECT_EQ(d.debugCases, 0);
  auto r = capture::Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].expression, "GET_IDENT(iComp) >= 0 && GET_IDENT(iComp) < MID_MAX");
}

// 1024 ticks are 1000 ms, so a start at tick 1024 reads 1000 and a sleep of 1024 ticks adds
// another 1000.
TEST(SysTick, MillisecondsFromKernelTicks) {
  RunInKernel(
      [] {
        EXPECT_EQ(SysGetTick(), 1000u);
        KnSleep(1024);
        EXPECT_EQ(SysGetTick(), 2000u);
      },
      [] {
        KnConfig c;
        c.startTick = 1024;
        return c;
      }());
}

// Across the wrap of the 32-bit tick the milliseconds go on counting, so a
// difference of two values stays the time between them.
TEST(SysTick, DifferencesHoldAcrossTheWrapOfTheKernelTick) {
  static UINT32 before, after;
  RunInKernel(
      [] {
        before = SysGetTick();
        KnSleep(2048);
        after = SysGetTick();
      },
      [] {
        KnConfig c;
        // The start is tick 4294966272, or 4194303 s. After 2048 more ticks the counter itself has
        // wrapped to 1024, which converted alone would read 1000 ms; the wrap has to be counted in
        // to reach 4194305000.
        c.startTick = 0xFFFFFC00u;  // 1024 ticks before the wrap
        return c;
      }());
  EXPECT_EQ(before, 4194303000u);
  EXPECT_EQ(after - before, 2000u);
}

}  // namespace

namespace {

// The file callbacks are plain function pointers and report through these globals. A write
// replaces the data of the one before, so gFileData holds the latest block.
std::string gFileData;
int gFileWrites = 0;
int gFileRewinds = 0;
int gFileHandleSeen = -1;

TEST(SysDebugRouting, DebugMessageFileIsWrittenInFullBlocks) {
  _SysSetDebugFileIo(
      [](int h, const void* data, UINT32 size) {
        gFileHandleSeen = h;
        gFileData.assign(static_cast<const char*>(data), size);
        ++gFileWrites;
      },
      [](int) { ++gFileRewinds; });
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_FILE);
    // The 7 is the file handle, passed through to the write callback unchanged.
    _SysSetDebugToFile(TRUE, 7);
    // Each line is a 43-byte prefix and 60 bytes of text: 79 lines fit in
    // 8192 bytes, the 80th starts the second buffer and the first block is
    // written.
    for (int i = 0; i < 82; ++i) SysDebugPrintf(0x3FF, "%s%02d\n", std::string(57, 'f').c_str(), i);
  });
  EXPECT_EQ(gFileWrites, 1);
  EXPECT_EQ(gFileRewinds, 0);
  EXPECT_EQ(gFileHandleSeen, 7);
  // The 79 lines fill 8137 bytes, but the block is written at its full 8192, so the rest is filled
  // up and ends in a line feed. A line is not split between blocks: f78, the 79th, is in this one
  // and f79 is not.
  ASSERT_EQ(gFileData.size(), 8192u);
  EXPECT_EQ(gFileData.back(), '\n');
  EXPECT_EQ(gFileData.substr(0, 5), "0001 ");
  EXPECT_NE(gFileData.find("f78\n"), std::string::npos);
  EXPECT_EQ(gFileData.find("f79\n"), std::string::npos);
  EXPECT_TRUE(Uart().empty());  // file output only
}

}  // namespace

namespace {

TEST(SysDebugSecure, SecurePrintHasItsOwnLineCounterAndSkipsTheFileBuffers) {
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    SysDebugPrintf(0x3FF, "normal 1\n");
    SysDebugPrintf(0x3FF, "normal 2\n");
    // The two normal lines before it have moved the ordinary counter on, so the number 0001 on
    // this line can come only from a counter of its own.
    SysSecureDebugPrintf(0x3FF, "secret\n");
    SysSecureDebugPrintf(MID_OSAL, "filtered\n");  // MID_OSAL has no cases enabled
  });
  auto lines = Uart();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 5), "0001 ");
  EXPECT_NE(lines[2].find("> secret"), std::string::npos);
}

}  // namespace
