// Brokers, filters and key conversion: named filters, the paired-notification
// filter with its multicast, and the NV-driven key table.
#include <cstring>

#include "EmTestSupport.h"

using namespace emtest;

namespace {

constexpr int kMid = 10050;

int g_nvPreConfig = 0;
int g_nvPhoneSleep = 30;
int TestNvGetInt(int item) {
  if (item == EM_NV_ADM_PRE_CONFIGURATION) return g_nvPreConfig;
  if (item == EM_NV_PHONE_SLEEP) return g_nvPhoneSleep;
  return 0;
}

TEST(EmKeyConversion, NvDrivenTableGivesThePlatformCode) {
  struct Row {
    int preConfig;
    UINT16 foreign;
    UINT16 platform;
  };
  const Row rows[] = {
      {12, 261, 1109},                                // via 289
      {44, 261, 1109}, {0, 261, 206}, {7, 261, 205},  // via 277
      {28, 277, 93},                                  // via 290
      {0, 277, 205},   {0, 82, 8},    {0, 119, 1},   {0, 153, 1}, {0, 999, 0xFFFF}, {12, 277, 205},
  };
  _EmSetNvGetInt(TestNvGetInt);
  for (const Row& r : rows) {
    g_nvPreConfig = r.preConfig;
    EXPECT_EQ(_WmConvertForeignEventToNimbEvent(r.foreign), r.platform)
        << "pre-configuration " << r.preConfig << ", code " << r.foreign;
  }
  _EmSetNvGetInt(nullptr);
}

int g_filterCalls[3];
BOOL FilterA(WmEvent*, BOOL* filtered, BOOL* result) {
  ++g_filterCalls[1];
  *filtered = TRUE;
  *result = TRUE;
  return TRUE;
}
BOOL FilterB(WmEvent*, BOOL*, BOOL*) {
  ++g_filterCalls[2];
  return TRUE;
}

TEST(EmFilters, EveryFilterRunsAndAnyFilteringStopsTheMap) {
  static Recorder rec;
  BOOL result = FALSE, dup = FALSE, tenth = TRUE;
  int countAfterDup = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      HEventHandler h = CreateRecorder("Filtered", &rec);
      EXPECT_TRUE(WmRegisterEventFilterBroker("A", FilterA));
      EXPECT_TRUE(WmRegisterEventFilterBroker("B", FilterB));
      dup = WmRegisterEventFilterBroker("A", FilterB);
      countAfterDup = eventMgr.ebFilter.bCount;
      WmEvent e = MakeNotify(h, 1);
      result = WmProcessEvent(&e);
      for (int i = 0; i < 7; ++i) {
        char name[4] = {'F', (char)('0' + i), 0, 0};
        EXPECT_TRUE(WmRegisterEventFilterBroker(name, FilterB));
      }
      tenth = WmRegisterEventFilterBroker("Tenth", FilterB);
      EXPECT_TRUE(WmUnRegisterEventFilterBroker("A"));
      EXPECT_EQ(eventMgr.ebFilter.bCount, 8);
    });
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(g_filterCalls[1], 1);
  EXPECT_EQ(g_filterCalls[2], 1);
  EXPECT_TRUE(rec.OfType(EV_NOTIFY).empty());
  EXPECT_TRUE(dup);
  EXPECT_EQ(countAfterDup, 2);
  EXPECT_FALSE(tenth);
}

// The registry's count checks, an absent name, and the check that names
// every filter still on.
TEST(EmFilters, RegistryCountChecksAndTheOnFilterCheck) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "0< bFilterBroker->bCount && bFilterBroker->bCount <EBP_FILTER_MAX");
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "0<= bFilterBroker->bCount && bFilterBroker->bCount <EBP_FILTER_MAX");
  BOOL emptyUnregister = TRUE, overfull = TRUE, absent = FALSE, check = FALSE;
  int countAfterAbsent = 0;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    emptyUnregister = WmUnRegisterEventFilterBroker("A");  // nothing registered
    EXPECT_TRUE(WmRegisterEventFilterBroker("A", FilterB));
    EXPECT_TRUE(WmRegisterEventFilterBroker("Second", FilterB));
    absent = WmUnRegisterEventFilterBroker("Other");
    countAfterAbsent = eventMgr.ebFilter.bCount;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_EVENTMGR].debugCases = (INT32)DBG_EVENTMGR_QUEUE;
    check = WmCheckEventFilterBroker();
    eventMgr.ebFilter.bCount = EBP_FILTER_MAX;  // a count past the table
    overfull = WmRegisterEventFilterBroker("Late", FilterB);
    eventMgr.ebFilter.bCount = 2;
  });
  EXPECT_FALSE(emptyUnregister);
  EXPECT_TRUE(absent);
  EXPECT_EQ(countAfterAbsent, 2);
  EXPECT_TRUE(check);
  EXPECT_FALSE(overfull);
  std::vector<std::string> on;
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.message.find("__WmCheckEventFilterBroker: Currently") != std::string::npos)
      on.push_back(l.message);
  EXPECT_EQ(on, (std::vector<std::string>{
                    "__WmCheckEventFilterBroker: Currently \"A\" is on, Plz Check it!!\n",
                    "__WmCheckEventFilterBroker: Currently \"Second\" is on, Plz Check it!!\n"}));
  const std::vector<capture::Report> reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].message.find("WmRegisterEventFilterBroker: Count(0) Falut!!"),
            std::string::npos);
  EXPECT_NE(reports[1].message.find("WmRegisterEventFilterBroker: Count Max Exceeded!! try to "
                                    "register at (\""),
            std::string::npos);
}

TEST(EmFilters, OnlyTheFilterSlotTakesTheFilterBroker) {
  capture::ExpectReports(ASSERTION_REQUIRE, "0 <= priority && priority < EBP_MAX");
  capture::ExpectReports(ASSERTION_REQUIRE, "broker == __WmProcessEventFilterBroker");
  BOOL wrong = TRUE, range = TRUE;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    wrong = WmSetEventBroker(EBP_EM_FILTER, FilterB);
    range = WmSetEventBroker(EBP_MAX, FilterB);
  });
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(range);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
}

HEventHandler g_bootHandler = INVALID_HOBJ;
std::vector<int> g_powerSaveSeconds;
HEventHandler TestBootHandler() { return g_bootHandler; }
void TestSetPowerSaveTimeout(int iCPU, int seconds, const char*, int) {
  EXPECT_EQ(iCPU, 2);
  g_powerSaveSeconds.push_back(seconds);
}
const EmBootSeam kTestBootSeam = {TestBootHandler, TestSetPowerSaveTimeout, nullptr, nullptr};

// Four slide notifications queued for the boot manager: the first two are
// dropped as a pair, the third and fourth reach its map and are multicast to
// the other groups' main handlers.
TEST(EmFlipFilter, FourQueuedSlideNotificationsDropTheFirstPair) {
  static Recorder bootRec, appRec;
  static WmEventHandler bootDesc = {"BootMgr", nullptr, nullptr};
  static WmEventHandler appDesc = {"AppMain", nullptr, nullptr};
  int queuedFlips = -1;
  RunInKernel([&] {
    BootPlatform();
    _EmSetBootSeam(&kTestBootSeam);
    _EmSetNvGetInt(TestNvGetInt);
    SpawnTask("Orvel", 10061, [&] {
      g_bootHandler = CreateRecorder("BootMgr", &bootRec, _WmGetSysEHGroup());
      WmSetMainEventHandlerObject(_WmGetSysEHGroup(), &bootDesc);
      HEHGroup app = WmCreateEHGroup("App", &appDesc);
      CreateRecorder("AppMain", &appRec, app);
      for (int i = 0; i < 4; ++i) {
        WmEvent e = MakeNotify(g_bootHandler, (i % 2) ? EM_NOTIFY_SLIDE_DOWN : EM_NOTIFY_SLIDE_UP,
                               (ULONG)i);
        WmSendEvent(&e);
      }
      queuedFlips = _WmGetQueuedEventCount(EVQ_FLIP);
      DrainEvents();
    });
  });
  EXPECT_EQ(queuedFlips, 4);
  auto bootSaw = bootRec.OfType(EV_NOTIFY);
  ASSERT_EQ(bootSaw.size(), 2u);
  EXPECT_EQ(bootSaw[0].notify.param1, 2u);
  EXPECT_EQ(bootSaw[1].notify.param1, 3u);
  auto appSaw = appRec.OfType(EV_NOTIFY);
  ASSERT_EQ(appSaw.size(), 2u);
  EXPECT_EQ(appSaw[0].notify.nType, EM_NOTIFY_SLIDE_UP);
  EXPECT_EQ(appSaw[0].notify.param1, 2u);
  EXPECT_EQ(appSaw[1].notify.nType, EM_NOTIFY_SLIDE_DOWN);
  EXPECT_EQ(appSaw[1].notify.pParam3, nullptr);
  // The power-save time restarts for the slide-up only.
  EXPECT_EQ(g_powerSaveSeconds, (std::vector<int>{30}));
}

TEST(EmFlipFilter, ModeSwitchIsMulticastButNeverReachesTheBootMap) {
  static Recorder bootRec, appRec;
  static WmEventHandler appDesc = {"AppMain", nullptr, nullptr};
  RunInKernel([&] {
    BootPlatform();
    _EmSetBootSeam(&kTestBootSeam);
    SpawnTask("Orvel", 10061, [&] {
      g_bootHandler = CreateRecorder("BootMgr", &bootRec);
      HEHGroup app = WmCreateEHGroup("App", &appDesc);
      CreateRecorder("AppMain", &appRec, app);
      WmEvent e = MakeNotify(g_bootHandler, EM_NOTIFY_MODE_SWITCH_CHANGED, 1);
      WmSendEvent(&e);
      DrainEvents();
    });
  });
  EXPECT_TRUE(bootRec.OfType(EV_NOTIFY).empty());
  ASSERT_EQ(appRec.OfType(EV_NOTIFY).size(), 1u);
  EXPECT_EQ(appRec.OfType(EV_NOTIFY)[0].notify.nType, EM_NOTIFY_MODE_SWITCH_CHANGED);
}

}  // namespace
