// Tests of checkpoint lines: the padded module header, the global switch and
// the per-module tables, the fill block on the second client, and the boot
// manager's "Dimming Enter" line reaching the test tool.
#include <cstring>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "NvMgr.h"

using namespace bmtest;

namespace {

std::vector<std::string> g_diag, g_user, g_comm;
const DiagPortSeam kPort = {
    nullptr,
    [](const char* p, UINT32 n) {
      g_diag.emplace_back(p, n);
      return (int)n;
    },
    [](const char* p, UINT32 n) {
      g_user.emplace_back(p, n);
      return (int)n;
    },
    [](const char* p, UINT32 n) {
      g_comm.emplace_back(p, n);
      return (int)n;
    },
};

TEST(DiagCheckpoint, LinesCarryThePaddedModuleNameAndObeyTheSwitches) {
  capture::Install();
  _DiagSetPortSeam(&kPort);
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 400, 0x31), 0);  // switch off
  EXPECT_TRUE(g_diag.empty());
  DiagEnableCheckpoint();
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "%04d,%04x", 400, 0x31), 22);
  ASSERT_EQ(g_diag.size(), 1u);
  EXPECT_EQ(g_diag[0], std::string("KEYPAD    > 0400,0031") + '\0');
  ASSERT_EQ(g_user.size(), 1u);
  EXPECT_EQ(g_user[0], std::string(100, '\xFF'));
  // A module outside the table, or switched off in it, sends nothing.
  EXPECT_EQ(DiagCheckpointPrintf(MID_OSAL, "x"), 0);
  DiagSetCheckpointStatus(MID_KEYPAD, FALSE);
  EXPECT_FALSE(DiagGetCheckpointStatus(MID_KEYPAD));
  EXPECT_EQ(DiagCheckpointPrintf(MID_KEYPAD, "x"), 0);
  EXPECT_EQ(g_diag.size(), 1u);
  // Extended lines ignore the global switch but need their own table's row.
  DiagDisableCheckpoint();
  EXPECT_EQ(DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 00,%03d\r\n", 49), 0);
  DiagSetCheckpointExStatus(MID_KEYPAD, TRUE);
  EXPECT_EQ(DiagCheckpointExPrintf(MID_KEYPAD, "KEYPAD> 00,%03d\r\n", 49), 16);
  ASSERT_EQ(g_comm.size(), 1u);
  EXPECT_EQ(g_comm[0], "KEYPAD> 00,049\r\n");
}

TEST(DiagCheckpoint, LongTextIsCutAndAClosedClientGivesMinusOne) {
  capture::Install();
  DiagEnableCheckpoint();
  _DiagSetPortSeam(nullptr);
  EXPECT_EQ(DiagCheckpointPrintf(MID_BOOTMGR, "x"), -1);
  _DiagSetPortSeam(&kPort);
  std::string longText(3000, 'a');
  DiagCheckpointPrintf(MID_BOOTMGR, "%s", longText.c_str());
  ASSERT_EQ(g_diag.size(), 1u);
  EXPECT_EQ(g_diag[0].size(), 12u + DIAG_CHKPT_TEXT_SIZE_MAX - 1 + 1);
}

TEST(DiagCheckpoint, DimmingEnterReachesTheTestTool) {
  _NvTestOverrideInt(BM_NV_LCD_CONTRAST, 8);
  _NvTestOverrideInt(BM_NV_PHONE_SLEEP, 15);
  _NvTestOverrideInt(BM_NV_PHONE_DIM, 5);
  KnStopReason r = RunOrvel([&] {
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    _DiagSetPortSeam(&kPort);
    DiagEnableCheckpoint();
    StartBootMgr();
    PumpFor(16000);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  ASSERT_EQ(g_diag.size(), 1u);
  EXPECT_EQ(g_diag[0], std::string("BOOTMGR   > Dimming Enter") + '\0');
}

TEST(DiagCheckpoint, HandlersAreKeptPerKindAndOutOfRangeKindsRefused) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  DiagCallback cb = [](int, char**, int) {};
  DiagRegisterCallback(DIAG_KIND_KEYPAD, cb);
  EXPECT_EQ(_DiagGetCallback((DiagMessageKind)450), cb);
  DiagRegisterCallback(DIAG_KIND_MAX, cb);
  auto req = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(req[0].expression, "kind < DIAG_KIND_MAX/DIAG_KIND_LEAP");
  EXPECT_EQ(DiagWrite(DIAG_PKT_USER, nullptr, 3), 0u);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).back().expression,
            "pData != NULL && dataLen > 0");
}

}  // namespace
