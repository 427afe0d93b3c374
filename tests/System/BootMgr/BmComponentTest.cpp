// Tests of the boot manager component: creation (mutex, handler "BootMgr"
// as main handler of the system group, registration, the event manager's
// boot seam), refused actions, and the input filter restoring a stalled tick.
#include <cstring>

#include "BmTestSupport.h"
#include "EmSeams.h"
#include "NvMgr.h"

using namespace bmtest;

namespace {

TEST(BmComponent, CreationMakesTheSystemGroupsMainHandlerAndRegisters) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  KnStopReason r = RunOrvel([&] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].debugCases = 0xFF;
    TASK_ASSERT(ASSERT_TRUE(BmDispatch(DLL_CREATE, 0, 0, nullptr)));
    HEventHandler h = WmGetEventHandlerByName("BootMgr");
    EXPECT_NE(h, INVALID_HOBJ);
    EXPECT_EQ(bootMgr.hBootEventHandler, h);
    EXPECT_EQ(WmGetMainEventHandler(_WmGetSysEHGroup()), h);
    EXPECT_EQ(_EmGetBootEventHandler(), h);
    EXPECT_GE(OsGetMutexByName("BootMgr"), 0);
    EXPECT_EQ(bootMgr.hBootTimer, INVALID_HOBJ);
    EXPECT_EQ(bootMgr.wakeupStatus, BM_COMMAND_LCD_ON);
    EXPECT_TRUE(bootMgr.bBmLcdOn);
    EBootMgr* vtbl = static_cast<EBootMgr*>(SysGetInterface(CID_BOOTMGR));
    TASK_ASSERT(ASSERT_NE(vtbl, nullptr));
    EXPECT_EQ(vtbl->SetPowerSaveTimeout, &BmSetPowerSaveTimeoutEx);
    EXPECT_EQ(vtbl->IsAlwaysOff, nullptr);
    auto lines = BootMgrLines();
    TASK_ASSERT(ASSERT_FALSE(lines.empty()));
    EXPECT_EQ(lines[0].rfind("BmDispatch: BootMgr created mutex(", 0), 0u);
    capture::Reset();
    EXPECT_FALSE(BmDispatch(DLL_STOP, 0, 0, nullptr));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
    EXPECT_TRUE(BmDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_BOOTMGR), nullptr);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

TEST(BmComponent, InputRestoresAStalledTick) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  _NvTestOverrideInt(BM_NV_LCD_CONTRAST, 8);
  _NvTestOverrideInt(BM_NV_PHONE_SLEEP, 15);
  _NvTestOverrideInt(BM_NV_PHONE_DIM, 5);
  AppRecorder app;
  KnStopReason r = RunOrvel([&] {
    HEventHandler idle = CreateAppGroup(&app);
    StartBootMgr();
    PumpFor(2000);
    WmCancelTimer(bootMgr.hBootTimer);  // the tick stops
    PumpFor(30000);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 80);  // nothing dims without the tick
    WmEvent ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.notify.type = EV_NOTIFY;
    ev.notify.hDestEventHandler = idle;
    ev.notify.nType = 1000;
    WmSendEvent(&ev);
    UINT32 t = SysGetTick();
    PumpFor(100);
    EXPECT_TRUE(WmIsTimerActive(bootMgr.hBootTimer));
    // The overdue period ends at once: dim, then sleep after the dim time.
    PumpFor(t + 8000 - SysGetTick());
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

}  // namespace
