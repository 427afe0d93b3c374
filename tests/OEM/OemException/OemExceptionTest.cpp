// The exception porting layer with the vectors and the system base's crash
// screen on the board's panel: status-register and access-type texts, the
// exception entries with their messages and kinds, a real data abort taken
// through the CPU model's vectors, the double fault, the crash screen's
// pages on the panel (golden pictures), its keys and capture mode, the
// automatic-test-tool reset, and the call-stack symbols extracted from the
// compressed block the host program hands over.
//
// Goldens live in golden/ beside this file; HANDSET_UPDATE_GOLDEN=1
// regenerates them (look at them before they are committed).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Golden.h"
#include "Harness.h"
#include "NimbException.h"
#include "OemDevCpu.h"
#include "OemMemMap.h"
#include "OemSysException.h"
#include "PlatformTask.h"
#include "SysCrash.h"
#include "SysCrashInternal.h"
#include "board/Board.h"
#include "board/BoardPower.h"
#include "cpu/CpuModel.h"
#include "disp_software.h"
#include "panel/Panel.h"

namespace {

// A word of the protected region (RAM the page tables map one to one, which
// nothing of these tests uses): the instructions of the tests live there.
constexpr UINT32 kCodeAddr = 0x819F0000u;

void WriteTarget32(UINT32 addr, UINT32 v) {
  UINT8* p = static_cast<UINT8*>(OemMemMapToHost(addr));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4; ++i) p[i] = (UINT8)(v >> (8 * i));
}
void WriteTarget16(UINT32 addr, UINT16 v) {
  UINT8* p = static_cast<UINT8*>(OemMemMapToHost(addr));
  ASSERT_NE(p, nullptr);
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
}

std::vector<int> gKeys;
int gKeyReads = 0;
std::vector<std::string> gHeads;  // the head at each key read
int ScriptedKey() {
  ++gKeyReads;
  gHeads.push_back(gSysBlueScreen.pHead != nullptr ? gSysBlueScreen.pHead : "<none>");
  if (gKeys.empty()) return BS_NONE_KEY;
  const int k = gKeys.front();
  gKeys.erase(gKeys.begin());
  return k;
}

class OemException : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OemDevCpuBootMmu());
    OemSysInstallExceptionPort();
    OemSysSetCrashKeyReader(ScriptedKey);
    PanelReset();
  }
  // Runs body on the platform's main test task at debug level 1; the run
  // must end with the exception's reset.
  void RunToReset(const std::function<void()>& body) {
    RunInKernel(KN_STOP_RESET, [&] {
      StartTestMainTask();
      _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
      body();
    });
  }
  static bool UartHas(const std::string& text) {
    for (const std::string& l : BoardUartLines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

std::string Psr(UINT32 psr) {
  char out[64];
  OemSysGetPSRString(psr, out);
  return out;
}

}  // namespace

TEST(OemExceptionText, StatusRegisterTexts) {
  EXPECT_EQ(Psr(0x600000D3u), "N:_\tZ:Z\tC:C\tV:_\tI:I\tF:F\tT:_\tMode: SVC");
  EXPECT_EQ(Psr(0x90000030u), "N:N\tZ:_\tC:_\tV:V\tI:_\tF:_\tT:T\tMode: USR");
  EXPECT_EQ(Psr(0x000000D7u), "N:_\tZ:_\tC:_\tV:_\tI:I\tF:F\tT:_\tMode: ABT");
  EXPECT_EQ(Psr(0x0000001Bu), "N:_\tZ:_\tC:_\tV:_\tI:_\tF:_\tT:_\tMode: UDF");
  EXPECT_EQ(Psr(0x00000005u), "N:_\tZ:_\tC:_\tV:_\tI:_\tF:_\tT:_\tMode: ???");
}

TEST(OemExceptionText, DecoderRowsOfLoadsAndStores) {
  struct Case {
    UINT32 instruction;
    BOOL thumb;
    int row;
  };
  const Case cases[] = {
      {0xE18010B2u, FALSE, 0},   // STRH r1, [r0, r2]
      {0xE1D010B0u, FALSE, 1},   // LDRH r1, [r0] (immediate offset)
      {0xE5801000u, FALSE, 2},   // STR r1, [r0]
      {0xE8BD8000u, FALSE, 3},   // LDMIA sp!, {pc}
      {0xE1A00000u, FALSE, -1},  // MOV r0, r0
      {0x5088u, TRUE, 4},        // STR r0, [r1, r2]
      {0x5E88u, TRUE, 5},        // LDRSH r0, [r1, r2]
      {0x6008u, TRUE, 6},        // STR r0, [r1]
      {0x8008u, TRUE, 7},        // STRH r0, [r1]
      {0x9001u, TRUE, 8},        // STR r0, [sp, #4]
      {0xB500u, TRUE, 9},        // PUSH {lr}
      {0xC001u, TRUE, 10},       // STMIA r0!, {r0}
      {0x4770u, TRUE, -1},       // BX lr
  };
  for (const Case& c : cases)
    EXPECT_EQ(OemOpcodeDecoding(c.instruction, c.thumb), c.row) << std::hex << c.instruction;
}

TEST_F(OemException, AccessTypeOfTheInstructionAtTheFaultingAddress) {
  struct Case {
    UINT32 instruction;
    BOOL thumb;
    const char* text;
  };
  const Case cases[] = {
      {0xE5801000u, FALSE, "Write Access Detection"},  // STR
      {0xE5901000u, FALSE, "Read Access Detection"},   // LDR
      {0xE1A00000u, FALSE, "No matching Opcode"},      // MOV
      {0x6008u, TRUE, "Write Access Detection"},       // STR
      {0x6808u, TRUE, "Read Access Detection"},        // LDR
      {0x5288u, TRUE, "Write Access Detection"},       // STRH (row 5, bits 11 and 10 clear)
      {0x5E88u, TRUE, "Read Access Detection"},        // LDRSH (row 5)
      {0x5688u, TRUE, "Read Access Detection"},        // LDRSB (row 5, bit 10 set)
  };
  for (const Case& c : cases) {
    if (c.thumb)
      WriteTarget16(kCodeAddr, (UINT16)c.instruction);
    else
      WriteTarget32(kCodeAddr, c.instruction);
    char out[32];
    OemSysPrintAccessOpcodeType(out, kCodeAddr, c.thumb ? 0x30u : 0x10u);
    EXPECT_STREQ(out, c.text) << std::hex << c.instruction;
  }
}

TEST_F(OemException, DataAbortWithPageTranslationFaultFromAnArmStore) {
  RunToReset([] {
    WriteTarget32(kCodeAddr, 0xE5801000u);  // STR r1, [r0]
    CpuWriteFaultAddress(0x1234);
    NimbRegState()[REG_ABT_SPSR] = 0x10;  // interrupted in ARM state
    OemSysDataAbortHandler(7, kCodeAddr, 0x81A00000u);
  });
  EXPECT_EQ(BoardLastPowerReason(),
            "Data Abort!Page Translation Fault for (0x00001234) Write Access Detection\n");
  EXPECT_EQ(OemSysGetFaultAddress(), 0x1234u);
  EXPECT_EQ(NimbRegState()[REG_SVC_PC], kCodeAddr);
  // The next boot learns what happened.
  EXPECT_EQ(BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND), (UINT32)BS_TYPE_DATA_ABORT);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_RESET_CHECK), OEM_RESET_CHECK_MAGIC);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_SILENT_CHECK), OEM_SILENT_CHECK_MAGIC);
  EXPECT_TRUE(UartHas("AST_BLUESCREEN"));
}

struct EntryCase {
  int entry;
  const char* reason;
  UINT8 kind;
};
std::string EntryName(const ::testing::TestParamInfo<EntryCase>& i) {
  static const char* const kNames[] = {"Undefined", "Swi", "AbnormalReset", "PrefetchAtZero",
                                       "UnknownDataFault"};
  return kNames[i.param.entry];
}
class OemExceptionEntry : public OemException, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(OemExceptionEntry, MessageAndKindOfEachEntry) {
  const EntryCase c = GetParam();
  RunToReset([&] {
    WriteTarget32(kCodeAddr, 0xE1A00000u);  // MOV: matches no load or store
    CpuWriteFaultAddress(0x80000000u);
    switch (c.entry) {
      case 0:
        OemSysUndefAbortHandler(kCodeAddr, 0, 0);
        break;
      case 1:
        OemSysSWIHandler(kCodeAddr);
        break;
      case 2:
        OemSysAbnormalResetHandler();
        break;
      case 3:
        OemSysPrefetchAbortHandler(0, 0, 0);
        break;
      default:
        NimbRegState()[REG_ABT_SPSR] = 0x10;
        OemSysDataAbortHandler(9, kCodeAddr, 0);
    }
  });
  EXPECT_EQ(BoardLastPowerReason(), c.reason);
  EXPECT_EQ(BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND), (UINT32)c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OemExceptionEntry,
    ::testing::Values(EntryCase{0, "=====Undefined instruction!!!=====\n", BS_TYPE_UNDEF_INST},
                      EntryCase{1, "=====SWI instruction!!!=====\n", BS_TYPE_SW_INST},
                      EntryCase{2, "======Abnormal Reset!!!======\n", BS_TYPE_ABNORMAL_RESET},
                      EntryCase{3, "\n======Abnormal Reset!!!======\n", BS_TYPE_PREFETCH_ABORT},
                      EntryCase{4,
                                "Data Abort!Unknown Fault(9) at (0x80000000) No matching Opcode\n",
                                BS_TYPE_DATA_ABORT}),
    EntryName);

TEST_F(OemException, RealDataAbortGoesThroughTheVectorsWithTheRegisterDump) {
  RunToReset([] {
    CpuSetContext(kCodeAddr, 0x81A00100u, 0x80100444u);
    WriteTarget32(kCodeAddr, 0xE5801000u);  // the "instruction" the model reports
    UINT32 v = 1;
    CpuStore(0x40000000u, &v, 4);  // nothing is mapped there
  });
  // The model answers a store to an address no memory backs with an
  // external abort (status 8): the message of an unknown fault.
  EXPECT_EQ(BoardLastPowerReason(),
            "Data Abort!Unknown Fault(8) at (0x40000000) Write Access Detection\n");
  const UINT32* s = NimbRegState();
  EXPECT_EQ(s[REG_SVC_PC], kCodeAddr);
  EXPECT_EQ(s[REG_SVC_R0], 0x40000000u);  // the model's r0: the access's address
  EXPECT_EQ(s[REG_CPSR] & CPU_PSR_MODE_MASK, CPU_MODE_ABT);
  EXPECT_EQ(s[REG_ABT_LR], kCodeAddr + 8);
}

namespace {
// A second exception raised from inside the first one's crash screen.
OemCpuRegisters gSecond;
int SecondFaultKey() {
  NimbUndefinedHandler(&gSecond);
  return BS_NONE_KEY;  // never reached: the double fault resets
}
}  // namespace

TEST_F(OemException, DoubleFaultKeepsTheFirstRegistersAndResetsWithTheReasonForTheNextBoot) {
  OemCpuRegisters first{};
  for (int i = 0; i < 13; ++i) first.r[i] = 0x1000u + i;
  first.sp = 0x83100800u;
  first.lr = 0x80100777u;
  first.pc = 0x80100302u;  // the return address of a Thumb instruction at 0x80100300
  first.spsr = 0x30;       // user mode, Thumb
  gSecond = first;
  for (int i = 0; i < 13; ++i) gSecond.r[i] = 0x2000u + i;
  gSecond.pc = 0x80100504u;
  OemSysSetCrashKeyReader(SecondFaultKey);
  RunToReset([&] { NimbUndefinedHandler(&first); });
  const UINT32* s = NimbRegState();
  const UINT32* d = NimbDoubleFaultRegState();
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(s[REG_SVC_R0 + i], 0x1000u + i) << i;
    EXPECT_EQ(d[REG_SVC_R0 + i], 0x2000u + i) << i;
  }
  EXPECT_EQ(s[REG_SVC_PC], 0x80100300u);  // the Thumb instruction itself
  EXPECT_EQ(s[REG_SYS_SP], 0x83100800u);  // user mode's sp, kept as system mode's
  EXPECT_EQ(d[REG_SVC_PC], 0x80100502u);
  EXPECT_EQ(BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND), (UINT32)BS_TYPE_DOUBLE_FAULT);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST), 1u);
  EXPECT_NE(BoardLastPowerReason().find("Double fault"), std::string::npos);
  // The build-information block names the kind for the upload tool.
  const UINT8* info = NimbBuildInformation();
  EXPECT_EQ(info[OEM_BUILD_INFO_KIND_OFFSET], BS_TYPE_DOUBLE_FAULT);
}

TEST_F(OemException, AutomaticTestToolFlagResetsAtTheFirstKeyRead) {
  OemSetCheckAutoTool(TRUE);
  RunToReset([] { OemSysUndefAbortHandler(kCodeAddr, 0, 0); });
  OemSetCheckAutoTool(FALSE);
  EXPECT_EQ(gKeyReads, 0);
  EXPECT_EQ(BoardLastPowerReason(), "automatic test tool: no crash screen");
}

// ---- The crash screen on the panel ------------------------------------------------------------
namespace {

std::string FourteenLines() {
  std::string s;
  const char* words[] = {"PC = 80104A2C SysAssert", "LR = 80104A10 Caller",
                         "<Running Task(UI) Callstack>"};
  for (int i = 1; i <= 14; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%s%02d %s", i > 1 ? "\n" : "", i, words[i % 3]);
    s += line;
  }
  return s;
}

// The report screen with the given content, shown as the crash entry shows
// its first page.
void ShowReport(const std::string& content) {
  __SysSetupBlueScreen();
  OemSysTurnOnLCD();
  std::snprintf(gSysBlueScreen.content, sizeof gSysBlueScreen.content, "%s", content.c_str());
  __SysTakeContent();
  __SysSetPageHead();
  std::snprintf(gSysBlueScreen.tail, sizeof gSysBlueScreen.tail,
                "To exit\npress Hold-Key for 2sec");
  gSysBlueScreen.pTail = gSysBlueScreen.tail;
  __SysUpdateBlueScreen();
}

}  // namespace

TEST_F(OemException, FourteenReportLinesShowPageOneThenPageTwoOnThePanel) {
  std::vector<uint16_t> page1, page2;
  std::string head1, head2;
  RunInKernel([&] {
    StartTestMainTask();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    disp_Main_Clean_All(0x0000);
    ShowReport(FourteenLines());
    head1 = gSysBlueScreen.pHead;
    page1 = PanelFrame();
    __SysBlueScreenHandleKey(BS_NEXT_KEY);
    head2 = gSysBlueScreen.pHead;
    page2 = PanelFrame();
  });
  EXPECT_EQ(head1, "Page:1/2  <Pic #>");
  EXPECT_EQ(head2, "Page:2/2  <* #>");
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/crash_report_page1.png", page1.data(), 240, 320));
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/crash_report_page2.png", page2.data(), 240, 320));
}

TEST_F(OemException, KeysPageThroughTheReportAndPreviousOnPageOneShowsTheLastScreen) {
  std::vector<uint16_t> before, captured, back;
  RunInKernel([&] {
    StartTestMainTask();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    disp_Main_Clean_All(0x07E0);  // what the phone showed: green
    before = PanelFrame();
    OemSysCaptureLastFrame();
    ShowReport(FourteenLines());
    const std::vector<uint16_t> page1 = PanelFrame();
    gKeys = {BS_NEXT_KEY, BS_OTHER_KEY, BS_PREV_KEY, BS_PREV_KEY, BS_NEXT_KEY, BS_EXIT_KEY};
    // Previous on page 1 shows the last screen, next comes back.
    __SysRunKeyLoop();
    back = PanelFrame();
    EXPECT_EQ(back, page1);
    gKeys = {BS_PREV_KEY, BS_EXIT_KEY};
    __SysRunKeyLoop();
    captured = PanelFrame();
  });
  EXPECT_EQ(gHeads,
            (std::vector<std::string>{"Page:1/2  <Pic #>", "Page:2/2  <* #>", "Page:2/2  <* #>",
                                      "Page:1/2  <Pic #>", "Page:1/2  <Pic #>", "Page:1/2  <Pic #>",
                                      "Page:1/2  <Pic #>", "Page:1/2  <Pic #>"}));
  EXPECT_EQ(captured, before);
}

TEST_F(OemException, UnattendedScreenResetsAfterFifteenRoundsWithTheFirstKind) {
  RunToReset([] { OemSysUndefAbortHandler(kCodeAddr, 0, 0); });
  EXPECT_EQ(gKeyReads, SYS_FATAL_KEY_ROUNDS);
  EXPECT_EQ(BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND), (UINT32)BS_TYPE_UNDEF_INST);
  EXPECT_EQ(BoardLastPowerReason(), "=====Undefined instruction!!!=====\n");
}

// ---- Call-stack symbols of the host program
// -------------------------------------------------------
TEST_F(OemException, SymbolsComeFromTheCompressedBlockTheProgramHandsOver) {
  std::vector<UINT8> table;
  auto add = [&](const char* name, UINT32 start, UINT32 end) {
    UINT8 e[36] = {};
    std::memcpy(e, name, std::strlen(name));
    for (int i = 0; i < 4; ++i) {
      e[28 + i] = (UINT8)(start >> (8 * i));
      e[32 + i] = (UINT8)(end >> (8 * i));
    }
    table.insert(table.end(), e, e + 36);
  };
  add("First", 0x80100000u, 0x8010000Fu);
  add("Second", 0x80100010u, 0x801000FFu);
  add("Last", 0x80100100u, 0x80100180u);
  uLongf compLen = compressBound(table.size());
  std::vector<UINT8> block(4 + compLen);
  ASSERT_EQ(compress(block.data() + 4, &compLen, table.data(), table.size()), Z_OK);
  block.resize(4 + compLen);
  for (int i = 0; i < 4; ++i) block[i] = (UINT8)(compLen >> (8 * i));
  OemSysSetHostCSI(block.data(), (UINT32)block.size());
  char atEnd[SYS_SYMBOL_NAME_SIZE] = {}, last[SYS_SYMBOL_NAME_SIZE] = {};
  BOOL bEnd = FALSE, bLast = FALSE;
  RunInKernel([&] {
    StartTestMainTask();
    _SysSetExceptionState(TRUE);
    bEnd = _SysConvertAddrToSymbol(0x801000FFu, atEnd);
    bLast = _SysConvertAddrToSymbol(0x80100180u, last);
    _SysSetExceptionState(FALSE);
  });
  OemSysSetHostCSI(nullptr, 0);
  EXPECT_TRUE(bEnd);
  EXPECT_STREQ(atEnd, "Second");
  EXPECT_TRUE(bLast);
  EXPECT_STREQ(last, "Last");
}

// A block whose header names more bytes than follow it, up to sizes whose
// sum with the header wraps, is refused before anything is read from it.
TEST_F(OemException, ABlockShorterThanItsHeaderSaysIsRefused) {
  // A stored deflate block that asks for 65535 bytes, with 8 of them here.
  const UINT8 stream[] = {0x78, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 'A',
                          'A',  'A',  'A',  'A',  'A',  'A',  'A'};
  for (UINT32 size : {0xFFFFFFFCu, 0xFFFFFFFFu, (UINT32)sizeof(stream) + 1}) {
    std::vector<UINT8> block(4);
    for (int i = 0; i < 4; ++i) block[i] = (UINT8)(size >> (8 * i));
    block.insert(block.end(), stream, stream + sizeof(stream));
    OemSysSetHostCSI(block.data(), (UINT32)block.size());
    const UINT8* table = reinterpret_cast<const UINT8*>(1);
    UINT32 tableSize = 1;
    EXPECT_FALSE(OemSysLoadCallStackInfo(SYS_CSI_FOR_MAIN_CPU, &table, &tableSize)) << size;
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(tableSize, 0u);
    OemSysSetHostCSI(nullptr, 0);
  }
}

// ---- A fatal report through the crash port
// -------------------------------------------------------
namespace {
__attribute__((noinline)) void FailingCheck() {
  _SysSaveAssertMsg("value=%d", 7);
  ASSERT_TEXT(FALSE, "value == 3");
}
}  // namespace

TEST_F(OemException, FatalReportShowsTheScreenAndResetsWithTheAssertionKind) {
  capture::ExpectReports(ASSERTION_ASSERT, "value == 3");
  std::vector<uint16_t> screen;
  RunToReset([&] { FailingCheck(); });
  // The screen the report left on the panel: the blue background.
  EXPECT_EQ(PanelPixel(0, 0), SysRgb24To565(SYS_FATAL_BG_COLOR_BLUE));
  EXPECT_EQ(gKeyReads, SYS_FATAL_KEY_ROUNDS);
  const std::string reason = BoardLastPowerReason();
  EXPECT_EQ(reason.rfind("ASSERTION_ASSERT:value == 3 failed. (file ", 0), 0u) << reason;
  EXPECT_NE(reason.find("value=7"), std::string::npos) << reason;
  EXPECT_EQ(BoardGetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND), (UINT32)BS_TYPE_ORVEL_ASSERTION);
  // The register dump of the failing call: its return address as the
  // image's code address, in the link register, the PC just before it.
  const UINT32* s = NimbRegState();
  EXPECT_NE(s[REG_SYS_LR], 0u);
  EXPECT_EQ(s[REG_SVC_PC], s[REG_SYS_LR] - 4);
  EXPECT_GE(s[REG_SYS_LR], SYS_IMAGE_BASE_ADDR);
}

// The modem CPU's RAM dump: a header, then records of {size, compressed
// size, zlib data} at word boundaries in the code paging buffer's memory;
// the crash report of a modem exception moves the whole area into the data
// paging buffer and records its place in the build-information block.
TEST_F(OemException, ModemRamDumpIsCompressedInRecordsAndMovedForTheUploadTool) {
  std::vector<UINT8> a(5000), b(333);
  for (size_t i = 0; i < a.size(); ++i) a[i] = (UINT8)(i % 7);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (UINT8)(i * 13);
  _OemSysSubCpuResetSdramComp();
  OemSysSubCpuSetSdramCompAddr(0x20000000, 0x20001000);
  ASSERT_TRUE(OemSysSubCpuSdramCompress(a.data(), (UINT32)a.size()));
  ASSERT_TRUE(OemSysSubCpuSdramCompress(b.data(), (UINT32)b.size()));
  OemSysSubCpuSdramCompressDone();

  // Reads the area back from base: the header and both blocks.
  auto check = [&](UINT32 base) {
    const UINT8* p = static_cast<const UINT8*>(OemMemMapToHost(base));
    ASSERT_NE(p, nullptr);
    auto word = [&](UINT32 at) {
      return (UINT32)p[at] | (UINT32)p[at + 1] << 8 | (UINT32)p[at + 2] << 16 |
             (UINT32)p[at + 3] << 24;
    };
    EXPECT_EQ(word(0), 0x20000000u);
    EXPECT_EQ(word(4), 0x20001000u);
    UINT32 at = 12;
    for (const std::vector<UINT8>* block : {&a, &b}) {
      ASSERT_EQ(at % 4, 0u);
      EXPECT_EQ(word(at), (UINT32)block->size());
      const UINT32 packed = word(at + 4);
      std::vector<UINT8> out(block->size());
      uLongf outLen = (uLongf)out.size();
      ASSERT_EQ(uncompress(out.data(), &outLen, p + at + 8, packed), Z_OK);
      EXPECT_EQ(out, *block);
      at += (8 + packed + 3) & ~3u;
    }
    EXPECT_EQ(word(8), at);  // the total, header included
  };
  check(SDRAM_DEMAND_PAGING_BUFFER_ADDR);

  RunInKernel([&] {
    StartTestMainTask();
    __SysSetSubCPUExceptionState();
    int calls = 0;
    static int* pCalls;
    pCalls = &calls;
    OemSysCallSaveDebugInfo([](const char*) { ++*pCalls; }, "modem");
    EXPECT_EQ(calls, 1);
  });
  check(SDRAM_RESOURCE_PAGING_BUFFER_ADDR);
  const UINT8* info = NimbBuildInformation();
  auto infoWord = [&](UINT32 at) {
    return (UINT32)info[at] | (UINT32)info[at + 1] << 8 | (UINT32)info[at + 2] << 16 |
           (UINT32)info[at + 3] << 24;
  };
  const UINT8* moved =
      static_cast<const UINT8*>(OemMemMapToHost(SDRAM_RESOURCE_PAGING_BUFFER_ADDR));
  const UINT32 total =
      (UINT32)moved[8] | (UINT32)moved[9] << 8 | (UINT32)moved[10] << 16 | (UINT32)moved[11] << 24;
  EXPECT_EQ(infoWord(OEM_BUILD_INFO_SUBCPU_DUMP_OFFSET), 1u);
  EXPECT_EQ(infoWord(OEM_BUILD_INFO_SUBCPU_DUMP_START_OFFSET), SDRAM_RESOURCE_PAGING_BUFFER_ADDR);
  EXPECT_EQ(infoWord(OEM_BUILD_INFO_SUBCPU_DUMP_END_OFFSET),
            SDRAM_DEMAND_PAGING_BUFFER_ADDR + total + 0x400000u);
}
