// Tests of checkpoint lines: the padded module header, the global switch and
// the per-module tables, the fill block on the second client, closed clients,
// and the boot manager's "Dimming Enter" line reaching the test tool.
#include <cstring>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "NvMgr.h"

using namespace bmtest;
using diagtest::gPort;

namespace {

TEST(DiagCheckpoint, LinesCarryThePaddedModuleNameAndObeyTheSwitches) {
  capture::Install();
  diagtest::InstallPort();
  OemDiagInit(__DiagParseMessage);
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 400, 0x31), 0);  // switch off
  EXPECT_TRUE(gPort.usbDiag.empty());
  DiagEnableCheckpoint();
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 400, 0x31), 22);
  ASSERT_EQ(gPort.usbDiag.size(), 1u);
  EXPECT_EQ(gPort.usbDiag[0], std::string("KEYPAD    > 0400,0031") + '\0');
  ASSERT_EQ(gPort.usbUser.size(), 1u);
  EXPECT_EQ(gPort.usbUser[0], std::string(100, '\xFF'));
  // Every header is the name padded to ten and "> ", the longest name too.
  const struct {
    UINT32 mid;
    const char* line;
  } headers[] = {{MID_CAM, "CAM       > Idle Entered"},
                 {MID_PROTOMGR, "PROTOMGR  > Idle Entered"},
                 {MID_PHONESTATUS, "PHONESTATUS> Idle Entered"}};
  for (const auto& h : headers) {
    gPort.usbDiag.clear();
    DiagCheckpointPrintf(h.mid, "Idle Entered");
    ASSERT_EQ(gPort.usbDiag.size(), 1u) << h.line;
    EXPECT_EQ(gPort.usbDiag[0], std::string(h.line) + '\0');
  }
  // A module outside the table, or switched off in it, sends nothing.
  EXPECT_EQ(DiagCheckpointPrintf(MID_OSAL, "x"), 0);
  DiagSetCheckpointStatus(MID_KEYPAD, FALSE);
  EXPECT_FALSE(DiagGetCheckpointStatus(MID_KEYPAD));
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "x"), 0);
  EXPECT_EQ(gPort.usbDiag.size(), 1u);
  // Extended lines ignore the global switch but need their own table's row.
  DiagDisableCheckpoint();
  EXPECT_EQ(DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 00,%03d\r\n", 49), 0);
  DiagSetCheckpointExStatus(MID_KEYPAD, TRUE);
  EXPECT_EQ(DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 00,%03d\r\n", 49), 16);
  ASSERT_EQ(gPort.comm.size(), 1u);
  EXPECT_EQ(gPort.comm[0], "KEYPAD> 00,049\r\n");
}

TEST(DiagCheckpoint, LongTextIsCutAndClosedClientsGiveMinusOne) {
  capture::Install();
  DiagEnableCheckpoint();
  // No device manager: no client opens, nothing is sent.
  OemDiagInit(__DiagParseMessage);
  EXPECT_EQ(DiagCheckpointPrintf(MID_BOOTMGR, "x"), -1);
  EXPECT_EQ(DiagCheckpointExPrintf(MID_BOOTMGR, "x"), 0);  // its row starts disabled
  DiagSetCheckpointExStatus(MID_BOOTMGR, TRUE);
  EXPECT_EQ(DiagCheckpointExPrintf(MID_BOOTMGR, "x"), -1);
  // Only the user client missing: the line goes out, the result is -1.
  diagtest::InstallPort();
  gPort.failUsbUser = true;
  OemDiagInit(__DiagParseMessage);
  std::string longText(3000, 'a');
  EXPECT_EQ(DiagCheckpointPrintf(MID_BOOTMGR, "%s", longText.c_str()), -1);
  ASSERT_EQ(gPort.usbDiag.size(), 1u);
  EXPECT_EQ(gPort.usbDiag[0].size(), 12u + DIAG_CHKPT_TEXT_SIZE_MAX - 1 + 1);
  EXPECT_TRUE(gPort.usbUser.empty());
}

TEST(DiagCheckpoint, DimmingEnterReachesTheTestTool) {
  _NvTestOverrideInt(BM_NV_LCD_CONTRAST, 8);
  _NvTestOverrideInt(BM_NV_PHONE_SLEEP, 15);
  _NvTestOverrideInt(BM_NV_PHONE_DIM, 5);
  KnStopReason r = RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    DiagEnableCheckpoint();
    StartBootMgr();
    PumpFor(16000);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  ASSERT_EQ(gPort.usbDiag.size(), 1u);
  EXPECT_EQ(gPort.usbDiag[0], std::string("BOOTMGR   > Dimming Enter") + '\0');
}

}  // namespace

// The switches say what they did; a module outside the tables is ignored
// and reads as disabled. The two tables start apart: every row enabled in
// the first, disabled in the second.
TEST(DiagCheckpoint, SwitchesPrintTheirStateAndTheTablesStartApart) {
  capture::Install();
  for (UINT32 mid : {MID_APPMGR, MID_KEYPAD, MID_PROTOMGR, MID_CAM}) {
    EXPECT_TRUE(DiagGetCheckpointStatus(mid)) << mid;
    EXPECT_FALSE(DiagGetCheckpointExStatus(mid)) << mid;
  }
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = 0xFFFF;
  capture::Reset();
  DiagEnableCheckpoint();
  DiagDisableCheckpoint();
  DiagSetCheckpointStatus(MID_PROTOMGR, FALSE);
  DiagSetCheckpointExStatus(MID_PROTOMGR, TRUE);
  DiagSetCheckpointStatus(MID_OSAL, TRUE);  // not in the table
  EXPECT_FALSE(DiagGetCheckpointStatus(MID_OSAL));
  EXPECT_FALSE(DiagGetCheckpointExStatus(MID_OSAL));
  EXPECT_FALSE(DiagGetCheckpointStatus(MID_PROTOMGR));
  EXPECT_TRUE(DiagGetCheckpointExStatus(MID_PROTOMGR));
  std::vector<std::string> lines;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_DIAGMGR)) lines.push_back(l.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"Dignostic checkpointing enabled.\n",
                                             "Dignostic checkpointing disabled.\n",
                                             "Dignostic checkpointing for PROTOMGR disabled.\n",
                                             "Dignostic checkpointing for PROTOMGR enabled.\n"}));
  DiagSetCheckpointStatus(MID_PROTOMGR, TRUE);
  DiagSetCheckpointExStatus(MID_PROTOMGR, FALSE);
}
