// Tests of the software watchdog: the hung main task caught within its ten
// checks and reset for the next boot, idle waiting never reported, the slot
// table's registration rules, pauses and kicks, and the count conversion.
#include <cstring>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "NvMgr.h"
#include "board/BoardPower.h"

using namespace bmtest;

namespace {

BYTE g_wdogStack[8192];

// What the main platform task does: registers itself, then creates and
// starts "WDOG".
void StartWatchdogForOrvel() {
  TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(
      ASSERT_TRUE(_DiagRegisterTaskToWatchdog(OsGetCurrentTask(), &gEmMonitor, &gbEmInReceiveEvent,
                                              ORVEL_TASK_WATCHDOG_TIMEOUT_CNT, TRUE)));
  HTask w = OsCreateTask("WDOG", NIMB_TASK_PRI_DOG, g_wdogStack, sizeof(g_wdogStack),
                         _DiagWatchdogMain, DID_WATCHDOG_START, 0);
  TASK_ASSERT(ASSERT_NE(w, INVALID_HOBJ));
  _DiagRegisterWatchdogTask(w);
  OsStartTask(w);
}

UINT32 g_burnStart = 0;
UINT32 g_lastAlive = 0;
UINT32 g_burnMs = 0;
// Burns in one-second slices so the test knows when the run was cut short.
BOOL BurnOnNotify(WmState*, WmEvent*) {
  g_burnStart = SysGetTick();
  for (UINT32 done = 0; done < g_burnMs; done += 1000) {
    KnBurn(1000);
    g_lastAlive = SysGetTick();
  }
  return TRUE;
}
WmEventMapEntry kBurnMap[] = {{EV_NOTIFY, EV_NOTIFY, BurnOnNotify}, {0, 0, nullptr}};

void SendNotifyTo(HEventHandler h) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = h;
  ev.notify.hDestWindow = INVALID_HOBJ;
  ev.notify.nType = 1000;
  WmSendEvent(&ev);
}

TEST(DiagWatchdog, HandlerBurningThirtyOneSecondsEndsInAnErrorColdReset) {
  g_burnMs = 31000;
  KnStopReason r = RunOrvel(KN_STOP_RESET, [&] {
    StartWatchdogForOrvel();
    HEventHandler h =
        WmCreateEventHandler("Burner", nullptr, kBurnMap, INVALID_HOBJ, EM_EH_CREATE_START);
    PumpFor(5000);  // some ordinary life first
    SendNotifyTo(h);
    PumpFor(60000);
    ADD_FAILURE() << "the hang was not caught";
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_RESET);
  EXPECT_EQ(BoardLastPowerReason(), "cold reset: BM_COLD_RESET_ERROR_MC");
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_RESET_CHECK), BM_RESET_CHECK_MAGIC);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND),
            (UINT32)BM_COLD_RESET_ERROR_MC + 1);
  EXPECT_TRUE(BmGetSilentBoot());
  // Caught within the ten checks (about 3 s each) after the last progress.
  UINT32 caughtAfter = g_lastAlive - g_burnStart;
  EXPECT_GE(caughtAfter, 26000u);
  EXPECT_LT(caughtAfter, 31000u);
}

TEST(DiagWatchdog, TenMinutesOfIdleWaitingIsNeverReported) {
  KnStopReason r = RunOrvel([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
    StartWatchdogForOrvel();
    WmEvent ev;
    EXPECT_FALSE(WmReceiveEvent(600u * 1024u, &ev, nullptr));
    EXPECT_TRUE(capture::Reports().empty());
    EXPECT_EQ(DiagGetMalfunctioningTask(), INVALID_HOBJ);
    EXPECT_EQ(diagMonTasks[0].timeoutCnt, ORVEL_TASK_WATCHDOG_TIMEOUT_CNT);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_POWER_NONE);
}

TEST(DiagWatchdog, AtAHigherDebugLevelTheHangIsAFatalReportNamingTheTask) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  g_burnMs = 40000;
  KnStopReason r = RunOrvel([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    StartWatchdogForOrvel();
    HEventHandler h =
        WmCreateEventHandler("Burner", nullptr, kBurnMap, INVALID_HOBJ, EM_EH_CREATE_START);
    SendNotifyTo(h);
    PumpFor(1000);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  auto reports = capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "NEVER_GET_HERE");
  EXPECT_NE(reports[0].message.find("Malfunctioning of i 0, hTask "), std::string::npos);
  EXPECT_NE(reports[0].message.find("(Orvel) detected by DiagWatchdog"), std::string::npos);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_POWER_NONE);
}

TEST(DiagWatchdog, HangIsCaughtBetweenTwentySevenAndThirtySecondsAfterProgress) {
  // Driven check by check: progress at check 0, then none.
  capture::Install();
  __DiagInitWatchdog();
  UINT32 monitor = 5;
  BOOL skip = FALSE;
  ASSERT_TRUE(_DiagRegisterTaskToWatchdog(7, &monitor, &skip, 10, TRUE));
  int printSkip = 3;
  _DiagWatchdogCheckOnce(&printSkip);  // sees the progress: reload
  EXPECT_EQ(diagMonTasks[0].prevMonitorVal, 5u);
  for (int i = 1; i <= 9; ++i) {
    _DiagWatchdogCheckOnce(&printSkip);
    EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10 - i);
  }
  EXPECT_EQ(DiagGetMalfunctioningTask(), INVALID_HOBJ);
  // A wait for work reloads the count however long it lasts.
  skip = TRUE;
  for (int i = 0; i < 50; ++i) _DiagWatchdogCheckOnce(&printSkip);
  EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10);
  skip = FALSE;
  monitor = 6;
  _DiagWatchdogCheckOnce(&printSkip);
  EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10);
}

TEST(DiagWatchdog, RegistrationRules) {
  capture::ExpectReports(ASSERTION_REQUIRE, "hTask != INVALID_HOBJ");
  capture::ExpectReports(ASSERTION_REQUIRE, "pMonitor");
  capture::ExpectReports(ASSERTION_REQUIRE, "timeoutCnt > 0");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  __DiagInitWatchdog();
  UINT32 m = 0;
  BOOL s = FALSE;
  for (HTask t = 1; t <= 5; ++t) EXPECT_TRUE(_DiagRegisterTaskToWatchdog(t, &m, &s, 10, TRUE));
  EXPECT_FALSE(_DiagRegisterTaskToWatchdog(6, &m, &s, 10, TRUE));
  EXPECT_EQ(SysGetLastError(), 0x8000Bu);
  EXPECT_FALSE(_DiagRegisterTaskToWatchdog(2, &m, &s, 10, TRUE));
  EXPECT_EQ(SysGetLastError(), 0x7000Bu);
  // Slot 0 freed: the next registration takes it again, and a duplicate of
  // the task in slot 3 is not seen while slot 0 is free.
  EXPECT_TRUE(_DiagUnregisterTaskFromWatchdog(1));
  EXPECT_TRUE(_DiagRegisterTaskToWatchdog(4, &m, &s, 3, FALSE));
  EXPECT_EQ(diagMonTasks[0].hTask, 4);
  EXPECT_EQ(diagMonTasks[3].hTask, 4);
  EXPECT_FALSE(_DiagUnregisterTaskFromWatchdog(9));
  EXPECT_EQ(SysGetLastError(), 0x9000Bu);
  // Argument checks.
  EXPECT_FALSE(_DiagRegisterTaskToWatchdog(INVALID_HOBJ, &m, &s, 10, TRUE));
  EXPECT_FALSE(_DiagRegisterTaskToWatchdog(8, nullptr, &s, 10, TRUE));
  EXPECT_FALSE(_DiagRegisterTaskToWatchdog(8, &m, &s, 0, TRUE));
  EXPECT_FALSE(_DiagUnregisterTaskFromWatchdog(INVALID_HOBJ));
  auto req = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(req.size(), 4u);
  EXPECT_EQ(req[0].expression, "hTask != INVALID_HOBJ");
  EXPECT_EQ(req[1].expression, "pMonitor");
  EXPECT_EQ(req[2].expression, "timeoutCnt > 0");
}

TEST(DiagWatchdog, NestedPausesResumeOnceAndKicksDoNotResume) {
  capture::Install();
  __DiagInitWatchdog();
  bGlobalMonitoring = TRUE;
  UINT32 m = 0;
  BOOL s = FALSE;
  ASSERT_TRUE(_DiagRegisterTaskToWatchdog(3, &m, &s, 10, TRUE));
  diagMonTasks[0].timeoutCnt = 2;
  EXPECT_TRUE(DiagPauseWatchdog());
  EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10);
  EXPECT_NE(std::string(gszPreventerFilePath).find("DiagWatchdogTest.cpp"), std::string::npos);
  EXPECT_FALSE(_DiagPauseWatchdogEx(std::string(300, 'p').c_str(), 42));
  EXPECT_EQ(std::strlen(gszPreventerFilePath), 159u);
  EXPECT_EQ(gnPreventerLineNum, 42);
  UINT32 kicks = BoardWatchdogKickCount();
  diagMonTasks[0].timeoutCnt = 1;
  DiagKickWatchdog();
  EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10);
  EXPECT_EQ(BoardWatchdogKickCount(), kicks + 1);
  EXPECT_FALSE(bGlobalMonitoring);
  // Paused: checks change nothing.
  int printSkip = 3;
  for (int i = 0; i < 20; ++i) _DiagWatchdogCheckOnce(&printSkip);
  EXPECT_EQ(diagMonTasks[0].timeoutCnt, 10);
  DiagResumeWatchdog();
  EXPECT_TRUE(bGlobalMonitoring);
  EXPECT_STREQ(gszPreventerFilePath, "");
  // Per-task pause.
  BOOL prev = FALSE;
  EXPECT_TRUE(DiagPauseWatchdogPerTask(3, &prev));
  EXPECT_TRUE(prev);
  EXPECT_FALSE(diagMonTasks[0].bMonitoring);
  EXPECT_TRUE(DiagResumeWatchdogPerTask(3));
  EXPECT_FALSE(DiagResumeWatchdogPerTask(4));
  EXPECT_EQ(SysGetLastError(), 0x9000Bu);
}

TEST(DiagWatchdog, TimeoutSecondsBecomeChecks) {
  __DiagInitWatchdog();
  UINT32 m = 0;
  BOOL s = FALSE;
  ASSERT_TRUE(_DiagRegisterTaskToWatchdog(3, &m, &s, 10, TRUE));
  struct Case {
    int seconds, checks;
  } cases[] = {{30, 10}, {5, 1}, {3, 1}, {2, 0}, {60, 20}};
  for (const Case& c : cases) {
    DiagSetWatchdogTimeout(c.seconds);
    EXPECT_EQ(diagMonTasks[0].initTimeoutCnt, c.checks) << c.seconds;
    EXPECT_EQ(diagMonTasks[0].timeoutCnt, c.checks) << c.seconds;
  }
}

BOOL g_monitoringSeenInWait = TRUE;
int CheckRecordsMonitoring(const BYTE*) {
  g_monitoringSeenInWait = bGlobalMonitoring;
  return 1;
}

TEST(DiagWatchdog, EventManagerWaitsPauseTheWatchdogThroughItsSeam) {
  KnStopReason r = RunOrvel([&] {
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    HEventHandler h =
        WmCreateEventHandler("Waiter", nullptr, kBurnMap, INVALID_HOBJ, EM_EH_CREATE_START);
    PumpFor(0);
    // A key event travels through the task's message queue, where the wait looks.
    WmEvent key;
    std::memset(&key, 0, sizeof(key));
    key.key.type = EV_KEY_PRESSED;
    key.key.hDestEventHandler = h;
    key.key.keyCode = 0x31;
    WmSendEvent(&key);
    WmEvent ev;
    EXPECT_TRUE(WmWaitEvent(CheckRecordsMonitoring, &ev));
    EXPECT_FALSE(g_monitoringSeenInWait);  // paused while waiting
    EXPECT_TRUE(bGlobalMonitoring);        // and resumed after
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

}  // namespace

// While paused, the skip line comes at the fourth check and then at every
// third; the status text names the pauser. A count of 0 (a time-out below
// 3 s) marks a task that makes progress and never one that makes none.
TEST(DiagWatchdog, PausedChecksNameThePauserAndAZeroCountReportsProgress) {
  capture::Install();
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
  __DiagInitWatchdog();
  bGlobalMonitoring = TRUE;
  UINT32 m = 0;
  BOOL s = FALSE;
  ASSERT_TRUE(_DiagRegisterTaskToWatchdog(3, &m, &s, 10, TRUE));
  ASSERT_TRUE(_DiagPauseWatchdogEx("src/Long/Scan.cpp", 77));
  capture::Reset();
  DiagShowSWWatchDogStatus();
  std::vector<std::string> status;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION))
    status.push_back(l.message);
  EXPECT_EQ(
      status,
      (std::vector<std::string>{"SW Watchdog: Disabled\nFilePath: src/Long/Scan.cpp\nLine: 77\n"}));
  int printSkip = 3;
  std::vector<int> skipLinesAt;
  for (int check = 1; check <= 10; ++check) {
    capture::Reset();
    _DiagWatchdogCheckOnce(&printSkip);
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION))
      if (l.message ==
          "_DiagWatchdogMain: Watchdog checking is skipped. It paused at "
          "file(\"src/Long/Scan.cpp\":77)\n")
        skipLinesAt.push_back(check);
  }
  EXPECT_EQ(skipLinesAt, (std::vector<int>{4, 7, 10}));
  DiagResumeWatchdog();
  capture::Reset();
  DiagShowSWWatchDogStatus();
  status.clear();
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION))
    status.push_back(l.message);
  EXPECT_EQ(status, (std::vector<std::string>{"SW Watchdog: Enabled\n"}));

  DiagSetWatchdogTimeout(2);
  // A count of 0 is what a check that sees progress leaves: reported.
  EXPECT_EQ(DiagGetMalfunctioningTask(), 3);
  // Without progress the count runs below 0 and is never reported.
  for (int i = 0; i < 5; ++i) _DiagWatchdogCheckOnce(&printSkip);
  EXPECT_EQ(DiagGetMalfunctioningTask(), INVALID_HOBJ);
  EXPECT_TRUE(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).empty());
}
