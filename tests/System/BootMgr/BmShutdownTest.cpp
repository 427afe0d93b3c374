// Tests of shutdown, reset and power-off: notify type 5 to the main handler
// of every group, the 500 ms checks, component deletion in order before the
// power-off call, the reset that deletes nothing, cold-reset words, the
// power-off record and its file rules, and the input filter of the
// power-off state.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BmTestSupport.h"
#include "NvMgr.h"
#include "SysCrash.h"
#include "board/BoardPower.h"

using namespace bmtest;

namespace {

// Takes the system down by shutdown, reset, cold reset and direct power-off, and checks the traces
// each leaves. The run ends inside the tested call or the pump after it, so these results are read
// after RunOrvel returns: the stop reason, captured lines, board calls, retained words and fake
// files. Many checks rest on the boot manager's debug lines, which this helper turns on and which
// must be on before the action under test. The remaining tests cover the rules for writing the
// power-off record and what is refused once the power-off state is set.
void ShowBootMgrLines() {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases = 0xFF;
}

// Keeps the order in which the lines were printed, so comparing the result also checks the order
// of deletion. With the debug lines off it returns an empty list, which proves nothing about
// deletion.
std::vector<std::string> DeletedLines() {
  std::vector<std::string> out;
  for (const std::string& l : BootMgrLines())
    if (l.rfind("OemBmShutdown: ", 0) == 0 && l.find(" deleted.") != std::string::npos)
      out.push_back(l);
  return out;
}

TEST(BmShutdown, NotifiesEveryGroupThenDeletesComponentsInOrderAndPowersOff) {
  AppRecorder app;
  UINT32 tRequest = 0, tEnd = 0;
  KnStopReason r = RunOrvel(KN_STOP_POWER_OFF, [&] {
    ShowBootMgrLines();
    StartBootMgr();
    CreateAppGroup(&app);
    // Drops what start-up left behind, including the ASSERTION_CHECK report of the first
    // application that cannot start; without this the test for no such reports at the end would
    // fail.
    capture::Reset();
    // Start-up may touch the board too; clearing the calls here makes the first one listed belong
    // to the shutdown.
    BoardPowerClearCalls();
    tRequest = SysGetTick();
    BmShutdown();
    EXPECT_TRUE(_BmIsPowerOffState());
    PumpFor(10000);
    tEnd = SysGetTick();
    // Reached only if ten seconds pass without the power going off, since a power-off ends the run
    // inside PumpFor.
    ADD_FAILURE() << "the shutdown did not power off";
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_POWER_OFF);
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_POWER_OFF);
  auto notices = app.Notifies(EM_NOTIFY_SHUTDOWN);
  ASSERT_EQ(notices.size(), 1u);
  // The first parameter tells the two requests apart: 0 for a shutdown, 1 for a reset.
  EXPECT_EQ(notices[0].notify.param1, 0u);
  EXPECT_TRUE(gPowerOff);

  std::vector<std::string> expected = {
      "OemBmShutdown: Utility deleted.\n", "OemBmShutdown: BootMgr deleted.\n",
      "OemBmShutdown: DllMgr deleted.\n",  "OemBmShutdown: NvMgr deleted.\n",
      "OemBmShutdown: FileMgr deleted.\n", "OemBmShutdown: OSAL deleted.\n"};
  EXPECT_EQ(DeletedLines(), expected);
  EXPECT_EQ(SysGetModuleStatus(MID_OSAL), SYS_MODULE_STATUS_TERMINATED);
  // Two groups: one extra 500 ms wait before the power-off.
  std::vector<std::string> lines = BootMgrLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.rfind("__BootTimerCallback: Wait for starting shutdown", 0) ==
                                   0;
                          }),
            2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "BootNotify: Start checking system state.\n"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "__BootTimerCallback: turn off param = 0\n"),
            lines.end());
  // Charging stops before anything is deleted.
  auto calls = BoardPowerCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "charging-stop");
  EXPECT_TRUE(capture::ReportsOfKind(ASSERTION_CHECK).empty());
  (void)tRequest;
  (void)tEnd;
}

// The counterpart of the test above: without an application group the waiting line appears once
// instead of twice, so the extra 500 ms is spent only when there is another group to wait for.
TEST(BmShutdown, WithOnlyTheSystemGroupTheFirstCheckProceeds) {
  KnStopReason r = RunOrvel(KN_STOP_POWER_OFF, [&] {
    ShowBootMgrLines();
    StartBootMgr();
    capture::Reset();
    BmShutdown();
    PumpFor(10000);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_POWER_OFF);
  std::vector<std::string> lines = BootMgrLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.rfind("__BootTimerCallback: Wait for starting shutdown", 0) ==
                                   0;
                          }),
            1);
}

UINT32 g_melodyEndsAt = 0;
// The times of the last two questions, kept so that the test can show the reset came at the first
// poll after the end and not at a later one.
UINT32 g_lastMelodyAsk = 0;
UINT32 g_prevMelodyAsk = 0;
// Reports the melody as playing while the present tick lies before its end. With an end at 6000, a
// question at 5950 gives -50 and TRUE, one at 6050 gives 50 and FALSE. The signed difference also
// holds across a wrap of the counter.
const BmMediaSeam kMelody = {nullptr, nullptr, nullptr, [] {
                               g_prevMelodyAsk = g_lastMelodyAsk;
                               g_lastMelodyAsk = SysGetTick();
                               return (BOOL)((INT32)(g_lastMelodyAsk - g_melodyEndsAt) < 0);
                             }};

TEST(BmShutdown, ResetWaitsForTheAnimationAndMelodyAndColdResetsWithoutDeleting) {
  AppRecorder app;
  KnStopReason r = RunOrvel(KN_STOP_RESET, [&] {
    ShowBootMgrLines();
    InstallDevice();
    StartBootMgr();
    CreateAppGroup(&app);
    // Set to a nonzero value beforehand, so that the zero found after this normal reset shows that
    // the word was really cleared.
    BoardSetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST, 0xC0DE);
    gDevice.animationEndsAt = SysGetTick() + 4000;  // the power-off animation runs
    g_melodyEndsAt = SysGetTick() + 6000;           // and then its melody
    _BmSetMediaSeam(&kMelody);
    BmReset();
    PumpFor(10000);
    ADD_FAILURE() << "no reset";
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_RESET);
  // Reset at the first poll (every 100 ms) that found the melody ended: the
  // poll before it still heard it playing.
  EXPECT_GT(g_lastMelodyAsk - g_prevMelodyAsk, 0u);
  EXPECT_LE(g_lastMelodyAsk - g_prevMelodyAsk, 100u);
  EXPECT_LT((INT32)(g_prevMelodyAsk - g_melodyEndsAt), 0);
  EXPECT_GE((INT32)(g_lastMelodyAsk - g_melodyEndsAt), 0);
  ASSERT_EQ(app.Notifies(EM_NOTIFY_SHUTDOWN).size(), 1u);
  EXPECT_EQ(app.Notifies(EM_NOTIFY_SHUTDOWN)[0].notify.param1, 1u);
  // Says something only because ShowBootMgrLines ran first; a reset must leave the components
  // undeleted.
  EXPECT_TRUE(DeletedLines().empty());
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_RESET_CHECK), BM_RESET_CHECK_MAGIC);
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST), 0u);
  // The retained word holds the kind plus one, so a reader has to subtract one to get the
  // enumerator back.
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND),
            (UINT32)BM_COLD_RESET_NORMAL_MODEM + 1);
  EXPECT_EQ(BoardLastPowerReason(), "cold reset: BM_COLD_RESET_NORMAL_MODEM");
}

// Normal kinds clear the crash dump request while error kinds leave 0xC0DE in place. The request
// is written anew in each run because a normal reset before it has left zero.
TEST(BmShutdown, ErrorColdResetKeepsTheCrashDumpRequest) {
  struct Case {
    BmColdResetType kind;
    UINT32 crashWord;
  } cases[] = {{BM_COLD_RESET_NORMAL_MC, 0},
               {BM_COLD_RESET_NORMAL_MODEM, 0},
               {BM_COLD_RESET_ERROR_MC, 0xC0DE},
               {BM_COLD_RESET_ERROR_MODEM, 0xC0DE}};
  for (const Case& c : cases) {
    BoardClose();
    KnStopReason r = RunOrvel(KN_STOP_RESET, [&] {
      BoardSetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST, 0xC0DE);
      // No Finish follows, because the cold reset itself has to stop the run with KN_STOP_RESET.
      BmColdReset(c.kind);
    });
    EXPECT_EQ(r, KN_STOP_RESET);
    EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST), c.crashWord) << c.kind;
    EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_RESET_CHECK), BM_RESET_CHECK_MAGIC);
    EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND), (UINT32)c.kind + 1);
  }
}

TEST(BmShutdown, PowerOffRecordIsWrittenOncePerPowerOn) {
  char callerText[64] = "";
  KnStopReason r = RunOrvel(KN_STOP_POWER_OFF, [&] {
    ShowBootMgrLines();
    InstallDevice();
    InstallFiles();
    // The record is written only with the file manager initialized and the debug level above zero;
    // this line and ShowBootMgrLines provide both.
    SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    BoardSetPmuBuffer(std::vector<uint8_t>(BOARD_PMU_BUFFER_SIZE, 0x5A));
    // The caller is a code address of the program, recorded in the
    // target's terms.
    const ULONG caller = (ULONG)(uintptr_t)&BmDirectShutDown;
    // The expected text stops at the time, which changes from run to run, so it is compared as the
    // beginning of the record.
    std::snprintf(callerText, sizeof callerText, "Caller LR:0X%08X, CurTask:Orvel, Time:",
                  (unsigned)_SysCodeAddrToTarget((const void*)caller));
    _OemWritePowerOffInfo(caller);
    _OemWritePowerOffInfo(caller);
    BmDirectShutDown();  // a third request in the same power-on
  });
  EXPECT_EQ(r, KN_STOP_POWER_OFF);
  EXPECT_EQ(BoardPowerCalls().back(), "pmu-power-down");
  // Three requests leave just two opens, one for the record and one for the PMU buffer, so the
  // second and third wrote nothing.
  ASSERT_EQ(gOpens.size(), 2u);
  EXPECT_EQ(gOpens[0], std::make_pair(std::string(POWER_OFF_INFO_FILE), BM_FILE_CREATE));
  EXPECT_EQ(gOpens[1], std::make_pair(std::string(PMU_BUFFER_FILE), BM_FILE_CREATE));
  const std::vector<UINT8>& rec = gFiles[POWER_OFF_INFO_FILE].data;
  std::string text(rec.begin(), rec.end());
  // Guards the comparison below: if the address translated to zero, expected and written text
  // would agree without proving anything.
  EXPECT_EQ(std::string(callerText).find("0X00000000"), std::string::npos) << callerText;
  EXPECT_EQ(text.rfind(callerText, 0), 0u) << text;
  EXPECT_NE(text.find("Booting Start Date : "), std::string::npos);
  EXPECT_NE(text.find("\tBATT Voltage:      3900 [mV]\tBATT adc :     612\tBAT BAR:  80"),
            std::string::npos);
  // The fake history counts up, entry i having drive_act i and oemact 100 + i, so entries 0 and 19
  // with 100 and 119 show that both ends of the list are written.
  EXPECT_NE(text.find("* Keypad History *\n"
                      "kpd_his[0].drive_act = 0, kpd_his[0].oemact = 100  \t\n"),
            std::string::npos);
  EXPECT_NE(text.find("kpd_his[19].drive_act = 19, kpd_his[19].oemact = 119  \t\n"
                      "kpd_his_idx::7\n\tIsUSBChargerPlugged= 0, IsChargerPlugged = 0 \n\n\n"),
            std::string::npos);
  const std::vector<UINT8>& pmu = gFiles[PMU_BUFFER_FILE].data;
  // Bytes 0 to 234 come from the buffer filled with 0x5A and five bytes of 0xED close the block,
  // 240 in all.
  ASSERT_EQ(pmu.size(), 240u);
  EXPECT_EQ(pmu[0], 0x5A);
  EXPECT_EQ(pmu[234], 0x5A);
  for (int i = 235; i < 240; ++i) EXPECT_EQ(pmu[i], 0xED);
}

// The record's file below, at and above its limit (one power-on per case).
void WriteRecordOver(size_t existing, UINT32 wantMode, size_t keptBytes) {
  gFiles[POWER_OFF_INFO_FILE].data.assign(existing, '~');
  RunOrvel([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    InstallFiles();
    SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    _OemWritePowerOffInfo(0);
    Finish();
  });
  ASSERT_FALSE(gOpens.empty());
  EXPECT_EQ(gOpens[0].second, wantMode);
  const std::vector<UINT8>& d = gFiles[POWER_OFF_INFO_FILE].data;
  EXPECT_GT(d.size(), keptBytes);
  EXPECT_EQ((size_t)std::count(d.begin(), d.end(), '~'), keptBytes);
}

// 33792 is 33 * 1024 and the largest size that is still appended to; all old bytes stay.
TEST(BmShutdown, PowerOffRecordFileJustBelowItsLimitIsAppendedTo) {
  WriteRecordOver(33792, BM_FILE_APPEND, 33792);
}

// One byte more and the file is opened with truncation, so none of the old bytes remain.
TEST(BmShutdown, PowerOffRecordFileAtItsLimitIsStartedAfresh) {
  WriteRecordOver(33793, BM_FILE_TRUNCATE, 0);
}

// Each call lacks just one condition: the first has the file manager but debug level zero, the
// second has the level but a terminated file manager.
TEST(BmShutdown, NoRecordAtDebugLevelZeroOrWithoutTheFileSystem) {
  RunOrvel([&] {
    InstallFiles();
    SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
    _OemWritePowerOffInfo(0);  // level 0
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_TERMINATED);
    _OemWritePowerOffInfo(0);
    Finish();
  });
  EXPECT_TRUE(gOpens.empty());
}

// The cases run in order on one filter state, so they must not be rearranged. A press of key 212
// passes until its first long press has passed; from then on both are filtered, while its release
// is filtered even before that. Types 768 and 1023 are filtered and 1024 is not.
TEST(BmShutdown, FilterInThePowerOffStateLetsOnlyThePowerKeyAndShutdownNoticesThrough) {
  capture::Install();
  _BmSetPowerOffState();
  struct Case {
    UINT16 type;
    UINT16 code;  // key code or notify type
    BOOL filtered;
  } cases[] = {
      {EV_KEY_PRESSED, 0x31, TRUE},
      {EV_KEY_PRESSED, 212, FALSE},
      {EV_KEY_RELEASED, 212, TRUE},
      {EV_KEY_LONGPRESSED, 212, FALSE},
      {EV_KEY_PRESSED, 212, TRUE},  // after the first long press
      {EV_KEY_LONGPRESSED, 212, TRUE},
      {768, 0, TRUE},
      {1023, 0, TRUE},
      {1024, 0, FALSE},
      {EV_NOTIFY, EM_NOTIFY_SHUTDOWN, FALSE},
      {EV_NOTIFY, EM_NOTIFY_AWAKE, FALSE},
      {EV_NOTIFY, EM_NOTIFY_PRE_SHUTDOWN, FALSE},
      {EV_NOTIFY, EM_NOTIFY_VIB_STOP, FALSE},
      {EV_NOTIFY, EM_NOTIFY_GO_ASLEEP, TRUE},
      {EV_TIMER, 0, FALSE},
  };
  int i = 0;
  for (const Case& c : cases) {
    WmEvent ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.any.type = c.type;
    // The event's type decides which member carries the code; for the other types the code is
    // unused and the event stays zeroed.
    if (c.type == EV_NOTIFY)
      ev.notify.nType = c.code;
    else if (c.type >= EV_KEY_PRESSED && c.type <= EV_KEY_LONGPRESSED)
      ev.key.keyCode = c.code;
    BOOL filtered = FALSE, result = FALSE;
    // The return value is TRUE for filtered and passed events alike; the verdict is in the second
    // argument.
    EXPECT_TRUE(_BmFilterEvent(&ev, &filtered, &result));
    EXPECT_EQ(filtered, c.filtered) << "case " << i;
    ++i;
  }
}

TEST(BmShutdown, NewPeriodsAreSkippedOncePoweringOff) {
  KnStopReason r = RunOrvel([&] {
    ShowBootMgrLines();
    _BmSetPowerOffState();
    capture::Reset();
    BmSetPowerSaveTimeout(BM_CPU_APP, 30);
    // The boot manager was not started in this run, so the field still has its initial zero, and a
    // skipped call must leave it so.
    EXPECT_EQ(bootMgr.powerSaveInfo[BM_CPU_APP].tickTimeout, 0u);
    std::vector<std::string> lines = BootMgrLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "BmSetPowerSaveTimeout : skipped..., due to power off state\n");
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

}  // namespace
