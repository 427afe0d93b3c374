// Tests of the phone-status device: the store's start values, the item rules
// (the packet-service state that cannot fall back from on-service, NITZ,
// read-only and field-less items, the battery level taken from the board
// before the module runs), the low-battery table, the network-application
// table, and the indications with the EV_NOTIFY trace they leave at the
// main handler of a group (0xFFFE): accessories inserted and removed,
// nothing broadcast before initialisation, charging with charger and USB,
// the power-supply rule of a charger state change, battery levels and the
// master-reset skip, and the keypad light the accessories switch on.
#include <cstring>
#include <string>

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DeviceTestSupport.h"
#include "InputTestSupport.h"
#include "board/BoardKeypad.h"
#include "board/BoardKitDrivers.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "chipkit/ChipKit.h"

namespace {

using devtest::BootDevicePlatform;
using devtest::DrainEvents;
using devtest::NotifyTrace;
using Strings = std::vector<std::string>;

void SetBoardBatteryPercent(int percent) {
  BoardBatteryInfo info = BoardGetBatteryInfo();
  info.barPercent = percent;
  BoardSetBatteryInfo(info);
}

// Phone status created and its module marked initialised, as the start-up does.
void CreateInitialised() {
  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
}

TEST(DevPhoneStatus, CreateSetsTheStoresStartValues) {
  RunInKernel([] {
    BootDevicePlatform();
    SetBoardBatteryPercent(100);
    devPhs.ps.irda = 5;
    devPhs.ps.netAppType[PHS_NET_APP_SMS].status = 3;
    devPhs.ps.netAppType[PHS_NET_APP_SMS].statusEx = 4;
    devPhs.ps.netAppType[PHS_NET_APP_SMS].netKind = PHS_NET_KIND_CS;
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    EXPECT_TRUE(devPhs.bIsInitDev);
    EXPECT_EQ(85, devPhs.ps.battLevel);  // the board's 100 % reads as 85
    EXPECT_EQ(0, devPhs.ps.irda);
    EXPECT_EQ(2, devPhs.ps.nitz);
    EXPECT_EQ(1, PhsGetStatus(PS_NITZ));  // reads 1 whatever is stored
    EXPECT_EQ(0, PhsGetNetAppStatus(PHS_NET_APP_SMS));
    EXPECT_EQ(0, PhsGetNetAppExStatus(PHS_NET_APP_SMS));
    EXPECT_EQ(PHS_NET_KIND_CS, devPhs.ps.netAppType[PHS_NET_APP_SMS].netKind);  // kept
    EXPECT_FALSE(PhsHfkGetStatus(HFK_INUSE));
  });
}

// ---- Items -------------------------------------------------------------------------------

TEST(DevPhoneStatus, PacketServiceCannotFallBackFromOnServiceToAvailable) {
  std::vector<int> seen;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    for (int v : {PSV_CSPS_ONSERVICE, PSV_CSPS_AVAILABLE, PSV_CSPS_NOSERVICE, PSV_CSPS_AVAILABLE,
                  PSV_CSPS_ONSERVICE, PSV_CSPS_CONNECTING}) {
      PhsSetStatus(PS_PSTYPE, v);
      seen.push_back(PhsGetStatus(PS_PSTYPE));
    }
  });
  EXPECT_EQ((std::vector<int>{PSV_CSPS_ONSERVICE, PSV_CSPS_ONSERVICE, PSV_CSPS_NOSERVICE,
                              PSV_CSPS_AVAILABLE, PSV_CSPS_ONSERVICE, PSV_CSPS_CONNECTING}),
            seen);
}

// Items that cannot be written or read are reported and leave the store alone.
struct RefusedItem {
  const char* name;
  bool set;  // set (else get)
  int item;
};

void PrintTo(const RefusedItem& r, std::ostream* os) { *os << r.name; }

class DevPhoneStatusRefused : public ::testing::TestWithParam<RefusedItem> {};

TEST_P(DevPhoneStatusRefused, IsANeverGetHereReport) {
  const RefusedItem& c = GetParam();
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  std::vector<capture::Report> reports;
  int got = -1;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    PhoneStatus before = devPhs.ps;
    if (c.set)
      PhsSetStatus(c.item, 77);
    else
      got = PhsGetStatus(c.item);
    EXPECT_EQ(0, std::memcmp(&before, &devPhs.ps, sizeof before));
    reports = capture::Reports();
  });
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(ASSERTION_NEVER_GET_HERE, reports[0].kind);
  if (!c.set) {
    EXPECT_EQ(0, got);
  }
  if (c.item == PS_HWVERSIONTYPE) {
    EXPECT_EQ("HW version setting is only admitted in Modem.", reports[0].message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DevPhoneStatusRefused,
    ::testing::Values(RefusedItem{"SetHwVersion", true, PS_HWVERSIONTYPE},
                      RefusedItem{"SetTime", true, PS_TIME}, RefusedItem{"GetTime", false, PS_TIME},
                      RefusedItem{"SetDms", true, PS_DMS}, RefusedItem{"GetDms", false, PS_DMS},
                      RefusedItem{"SetIm", true, PS_IM}, RefusedItem{"Set70", true, 70},
                      RefusedItem{"Get70", false, 70}, RefusedItem{"SetMinus1", true, -1},
                      RefusedItem{"GetMinus1", false, -1}),
    [](const ::testing::TestParamInfo<RefusedItem>& info) { return std::string(info.param.name); });

TEST(DevPhoneStatus, EveryItemWithAFieldKeepsWhatIsSet) {
  RunInKernel([] {
    BootDevicePlatform();
    CreateInitialised();
    for (int item = 0; item < PS_MAX; ++item) {
      if (item == PS_TIME || item == PS_DMS || item == PS_IM || item == PS_HWVERSIONTYPE) continue;
      PhsSetStatus(item, 1000 + item);
    }
    for (int item = 0; item < PS_MAX; ++item) {
      if (item == PS_TIME || item == PS_DMS || item == PS_IM || item == PS_HWVERSIONTYPE ||
          item == PS_NITZ)
        continue;
      EXPECT_EQ(1000 + item, PhsGetStatus(item)) << "item " << item;
    }
    // The two display items are the first two of the LCD type array.
    EXPECT_EQ(1000 + PS_LCDTYPE_MAIN, devPhs.ps.lcdType[0]);
    EXPECT_EQ(1000 + PS_LCDTYPE_COVER, devPhs.ps.lcdType[1]);
  });
}

TEST(DevPhoneStatus, BatteryLevelComesFromTheBoardUntilTheModuleRuns) {
  std::vector<int> before, after;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    for (int percent : {50, 85, 100, -3}) {
      SetBoardBatteryPercent(percent);
      before.push_back(PhsGetStatus(PS_BATTLEVEL));
    }
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
    SetBoardBatteryPercent(70);
    after.push_back(PhsGetStatus(PS_BATTLEVEL));  // the last board reading, kept
    OemPhsBattLevelChangeInd(33);
    after.push_back(PhsGetStatus(PS_BATTLEVEL));
  });
  EXPECT_EQ((std::vector<int>{50, 85, 85, 0}), before);
  EXPECT_EQ((std::vector<int>{0, 33}), after);
}

struct LowBatteryCase {
  int level;
  int charge;  // PS_BATTCHARGE
  BOOL low;
};

TEST(DevPhoneStatus, LowBatteryTable) {
  const LowBatteryCase cases[] = {
      {16, PSV_BATT_NOT_CHARGING, FALSE}, {15, PSV_BATT_NOT_CHARGING, TRUE},
      {15, PSV_BATT_CHARGING, FALSE},     {1, PSV_BATT_CHARGING, FALSE},
      {0, PSV_BATT_CHARGING, TRUE},       {0, PSV_BATT_NOT_CHARGING, TRUE},
      {85, PSV_BATT_NOT_CHARGING, FALSE}, {16, PSV_BATT_CHARGING, FALSE},
  };
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    for (const LowBatteryCase& c : cases) {
      PhsSetStatus(PS_BATTLEVEL, c.level);
      PhsSetStatus(PS_BATTCHARGE, c.charge);
      EXPECT_EQ(c.low, PhsIsLowBattery()) << "level " << c.level << " charge " << c.charge;
    }
  });
}

// ---- Network applications ----------------------------------------------------------------

TEST(DevPhoneStatus, IdleStateFollowsThePhoneShellNotTheIdleFlag) {
  RunInKernel([] {
    BootDevicePlatform();
    CreateInitialised();
    PhsSetIdleState(TRUE);
    EXPECT_FALSE(PhsIsIdleState());
    PhsSetNetAppExStatus(PHS_NET_APP_PHONESHELL, PSV_NET_APP_EX_IDLE_STATE);
    EXPECT_TRUE(PhsIsIdleState());
    PhsSetIdleState(FALSE);
    EXPECT_TRUE(PhsIsIdleState());
    PhsSetNetAppExStatus(PHS_NET_APP_PHONESHELL, PSV_NET_APP_EX_IDLE_LOCK_STATE);
    EXPECT_FALSE(PhsIsIdleState());
  });
}

TEST(DevPhoneStatus, ThePcSuiteReportsItsConnectionAndItsSynchronisation) {
  static_assert(PSV_NET_APP_CONNECTED == 10 && PSV_NET_APP_EX_SYNC_MODE == 16);
  RunInKernel([] {
    BootDevicePlatform();
    CreateInitialised();
    PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_CONNECTED);
    PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, PSV_NET_APP_EX_SYNC_MODE);
    EXPECT_EQ(PSV_NET_APP_CONNECTED, PhsGetNetAppStatus(PHS_NET_APP_BRAMLINK));
    EXPECT_EQ(PSV_NET_APP_EX_SYNC_MODE, PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK));
  });
}

TEST(DevPhoneStatus, NetworkApplicationsOutsideTheTableAreRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "appId < PHS_NET_APP_MAX");
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    PhsSetNetAppStatus(PHS_NET_APP_SNS, 13);
    PhsSetNetAppExStatus(PHS_NET_APP_SNS, 17);
    capture::Reset();
    PhsSetNetAppStatus(PHS_NET_APP_MAX, 1);
    PhsSetNetAppExStatus(PHS_NET_APP_MAX, 1);
    EXPECT_EQ(0, PhsGetNetAppStatus(PHS_NET_APP_MAX));
    EXPECT_EQ(0, PhsGetNetAppExStatus(PHS_NET_APP_MAX));
    EXPECT_EQ(0, PhsGetNetAppExStatus(-1));  // below the table: refused too
    reports = capture::Reports();
    EXPECT_EQ(13, PhsGetNetAppStatus(PHS_NET_APP_SNS));
    EXPECT_EQ(17, PhsGetNetAppExStatus(PHS_NET_APP_SNS));
  });
  ASSERT_EQ(4u, reports.size());
  EXPECT_EQ(ASSERTION_NEVER_GET_HERE, reports[0].kind);
  for (int i = 1; i < 4; ++i) EXPECT_EQ("appId < PHS_NET_APP_MAX", reports[i].expression);
}

// ---- Accessory indications and their broadcasts ------------------------------------------

struct AccessoryCase {
  const char* name;
  int devType;
  int insertCode;  // 0: nothing broadcast
  int removeCode;
};

void PrintTo(const AccessoryCase& c, std::ostream* os) { *os << c.name; }

class DevPhoneStatusAccessory : public ::testing::TestWithParam<AccessoryCase> {};

// The group's main handler gets each code once, sent to every group's main
// handler (0xFFFE): a second handler of the group gets nothing.
TEST_P(DevPhoneStatusAccessory, InsertAndRemoveNotifyEveryMainHandler) {
  const AccessoryCase& c = GetParam();
  NotifyTrace trace, member;
  std::vector<BOOL> inserted;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    devtest::AddRecordingMember(&member);
    CreateInitialised();
    if (c.insertCode != -1) {
      OemPhsDevInsertInd(c.devType);
      DrainEvents();
      if (c.devType != PS_DEV_HFK) inserted.push_back(PhsIsDevInserted(c.devType));
    }
    OemPhsDevRemoveInd(c.devType);
    DrainEvents();
    if (c.devType != PS_DEV_HFK && c.devType != PS_DEV_BATT)
      inserted.push_back(PhsIsDevInserted(c.devType));
  });
  Strings want;
  if (c.insertCode > 0) want.push_back(std::to_string(c.insertCode) + ":0");
  if (c.removeCode > 0) want.push_back(std::to_string(c.removeCode) + ":0");
  EXPECT_EQ(want, trace.Codes());
  EXPECT_TRUE(member.events.empty());
  for (const WmNotifyEvent& e : trace.events) {
    EXPECT_EQ(EV_NOTIFY, e.type);
    EXPECT_EQ(0, e.hDestWindow);
    EXPECT_EQ(0, e.hSrcWindow);
    EXPECT_EQ(0, e.nSubType);
    EXPECT_EQ(0u, e.param2);
    EXPECT_EQ(nullptr, e.pParam3);
  }
  if (c.insertCode != -1 && c.devType != PS_DEV_HFK) {
    ASSERT_GE(inserted.size(), 1u);
    EXPECT_TRUE(inserted.front());
  }
  if (inserted.size() == 2) {
    EXPECT_FALSE(inserted.back());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Accessories, DevPhoneStatusAccessory,
    ::testing::Values(
        AccessoryCase{"Charger", PS_DEV_TA, TA_INSERTED, TA_REMOVED},
        AccessoryCase{"EarMic", PS_DEV_EARMIC, EAR_MIC_INSERTED, EAR_MIC_REMOVED},
        AccessoryCase{"Usb", PS_DEV_USB, USB_INSERTED, USB_REMOVED},
        AccessoryCase{"HandsFree", PS_DEV_HFK, HFK_INSERTED, HFK_REMOVED},
        AccessoryCase{"Battery", PS_DEV_BATT, -1, BATT_REMOVED},
        AccessoryCase{"TravelCharger", PS_DEV_TC, TC_INSERTED, TC_REMOVED},
        AccessoryCase{"Tty", PS_DEV_TTY, EM_NOTIFY_TTY_INSERTED, EM_NOTIFY_TTY_REMOVED},
        AccessoryCase{"SoundMate", PS_DEV_SOUNDMATE, EM_NOTIFY_SOUND_MATE_INSERTED,
                      EM_NOTIFY_SOUND_MATE_REMOVED},
        AccessoryCase{"TvOut", PS_DEV_TVOUT, EM_NOTIFY_TVOUT_INSERTED, EM_NOTIFY_TVOUT_REMOVED},
        AccessoryCase{"EarPhone", PS_DEV_EARPHONE, EM_NOTIFY_EARPHONE_INSERTED,
                      EM_NOTIFY_EARPHONE_REMOVED},
        AccessoryCase{"HallSensor", PS_DEV_HALLIC, 0, 0},
        AccessoryCase{"ThreePolePlug", PS_DEV_3POLE_PLUG, EM_NOTIFY_3POLE_PLUG_INSERTED,
                      EM_NOTIFY_3POLE_PLUG_REMOVED}),
    [](const ::testing::TestParamInfo<AccessoryCase>& info) {
      return std::string(info.param.name);
    });

TEST(DevPhoneStatus, AccessoriesWithoutAnInsertRowAreReported) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  size_t reports = 0;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    for (int dev : {(int)PS_DEV_BATT, (int)PS_DEV_IRDA, (int)PS_DEV_GSENSOR, 99})
      OemPhsDevInsertInd(dev);
    for (int dev : {(int)PS_DEV_IRDA, (int)PS_DEV_OVP, -1}) OemPhsDevRemoveInd(dev);
    EXPECT_FALSE(PhsIsDevInserted(PS_DEV_IRDA));  // a kind without a flag: reported
    reports = capture::Reports().size();
    EXPECT_EQ(0, DrainEvents());
  });
  EXPECT_EQ(8u, reports);
}

// Before the module is initialised an indication updates the flag but
// sends nothing and leaves the PC-browsing state alone.
TEST(DevPhoneStatus, NoBroadcastBeforeInitialisation) {
  NotifyTrace trace;
  int events = -1;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    OemPhsDevInsertInd(PS_DEV_USB);
    OemPhsDevInsertInd(PS_DEV_TA);
    OemPhsDevChangeInd(PS_DEV_BATT, 1);
    OemPhsBattLevelChangeInd(10);
    OemPhsNoServiceEntered();
    events = DrainEvents();
    EXPECT_TRUE(PhsIsDevInserted(PS_DEV_USB));
    EXPECT_TRUE(PhsIsDevInserted(PS_DEV_TA));
    EXPECT_EQ(PSV_BATT_CHARGING, devPhs.ps.battInCharge);
    EXPECT_EQ(PSV_PCB_IDLE, devPhs.ps.pcBrowsing);
    EXPECT_EQ(PSV_BATT_NONE, devPhs.ps.batt);
    // Once initialised, the next indication is broadcast.
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
    OemPhsDevRemoveInd(PS_DEV_USB);
    DrainEvents();
  });
  EXPECT_EQ(0, events);
  EXPECT_EQ((Strings{"19:0"}), trace.Codes());
}

// Charging continues while either supply is plugged; unplugging the last
// one stops it, in either order.
TEST(DevPhoneStatus, ChargingStatusWithChargerPlusUsb) {
  struct Step {
    bool insert;
    int dev;
    int charge;  // PS_BATTCHARGE afterwards
  };
  const Step steps[] = {
      {true, PS_DEV_TA, 1},  {true, PS_DEV_USB, 1}, {false, PS_DEV_TA, 1},  {false, PS_DEV_USB, 2},
      {true, PS_DEV_USB, 1}, {true, PS_DEV_TA, 1},  {false, PS_DEV_USB, 1}, {false, PS_DEV_TA, 2},
  };
  NotifyTrace trace;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    CreateInitialised();
    for (const Step& s : steps) {
      if (s.insert)
        OemPhsDevInsertInd(s.dev);
      else
        OemPhsDevRemoveInd(s.dev);
      EXPECT_EQ(s.charge, PhsGetStatus(PS_BATTCHARGE))
          << (s.insert ? "insert " : "remove ") << s.dev;
    }
    DrainEvents();
  });
  EXPECT_EQ((Strings{"16:0", "18:0", "17:0", "19:0", "18:0", "16:0", "19:0", "17:0"}),
            trace.Codes());
}

// A charger state change: non-zero stops charging; zero resumes it, except
// that outside the charge-only mode a phone with neither charger nor USB
// plugged is not charging.
struct SupplyCase {
  const char* name;
  BOOL lowPowerMode;
  int plugged;  // PS_DEV_TA, PS_DEV_USB or -1
  int state;
  int charge;
  int code;
};

void PrintTo(const SupplyCase& c, std::ostream* os) { *os << c.name; }

class DevPhoneStatusSupply : public ::testing::TestWithParam<SupplyCase> {};

TEST_P(DevPhoneStatusSupply, ChargerStateChangeSetsChargingAndNotifies) {
  const SupplyCase& c = GetParam();
  NotifyTrace trace;
  int taState = -1;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    CreateInitialised();
    BmSetLowPowerMode(c.lowPowerMode);
    if (c.plugged >= 0) {
      OemPhsDevInsertInd(c.plugged);
      DrainEvents();
      trace.events.clear();
    }
    OemPhsDevChangeInd(PS_DEV_TA, c.state);
    DrainEvents();
    EXPECT_EQ(c.charge, PhsGetStatus(PS_BATTCHARGE));
    taState = PhsGetStatus(PS_TA);
  });
  EXPECT_EQ((Strings{std::to_string(c.code) + ":0"}), trace.Codes());
  EXPECT_EQ(c.state, taState);
}

INSTANTIATE_TEST_SUITE_P(
    Supplies, DevPhoneStatusSupply,
    ::testing::Values(
        SupplyCase{"DisabledWithCharger", FALSE, PS_DEV_TA, 1, 2, EM_NOTIFY_TA_DISABLED},
        SupplyCase{"EnabledWithCharger", FALSE, PS_DEV_TA, 0, 1, EM_NOTIFY_TA_ENABLED},
        SupplyCase{"EnabledWithUsb", FALSE, PS_DEV_USB, 0, 1, EM_NOTIFY_TA_ENABLED},
        SupplyCase{"EnabledWithoutSupply", FALSE, -1, 0, 2, EM_NOTIFY_TA_ENABLED},
        SupplyCase{"EnabledWithoutSupplyChargeOnly", TRUE, -1, 0, 1, EM_NOTIFY_TA_ENABLED},
        SupplyCase{"DisabledWithoutSupply", FALSE, -1, 3, 2, EM_NOTIFY_TA_DISABLED}),
    [](const ::testing::TestParamInfo<SupplyCase>& info) { return std::string(info.param.name); });

TEST(DevPhoneStatus, StateChangesStoreAndNotifyInTheirOrder) {
  capture::ExpectReports(ASSERTION_ASSERT);
  NotifyTrace trace;
  std::vector<capture::Report> reports;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    CreateInitialised();
    OemPhsDevChangeInd(PS_DEV_BATT, 1);
    EXPECT_EQ(PSV_BATT_ABNORMAL, PhsGetStatus(PS_BATT));
    OemPhsDevChangeInd(PS_DEV_BATT, 0);
    EXPECT_EQ(PSV_BATT_NORMAL, PhsGetStatus(PS_BATT));
    OemPhsDevChangeInd(PS_DEV_GSENSOR, 3);
    OemPhsDevChangeInd(PS_DEV_CAMERA_MODE_DIAL, 2);
    OemPhsDevChangeInd(PS_DEV_OVP, 1);
    OemPhsDevChangeInd(PS_DEV_BLUETOOTH, 4);
    OemPhsDevChangeInd(PS_DEV_HEADSET, 1);
    OemPhsDevChangeInd(PS_DEV_USB, 1);  // no state of its own
    EXPECT_EQ(3, PhsGetStatus(PS_GSENSOR));
    EXPECT_EQ(2, PhsGetStatus(PS_CAMERA_MODE_DIAL));
    EXPECT_EQ(1, PhsGetStatus(PS_OVP));
    EXPECT_EQ(4, PhsGetStatus(PS_BLUETOOTH));
    EXPECT_EQ(1, PhsGetStatus(PS_HEADSET));
    OemPhsBattLevelChangeInd(42);
    OemPhsNoServiceEntered();
    DrainEvents();
    reports = capture::Reports();
  });
  EXPECT_EQ((Strings{"323:0", "324:0", "266:3", "354:2", "358:1", "35:42", "67:0"}), trace.Codes());
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ("OemPhsDevChangeInd : type is 2\n", reports[0].message);
}

// The indications run in their caller's task, often the OEM message task
// "VAZIZEZ", a kit task the OS layer does not know: the event still reaches
// the main handler of a group that another task serves.
void InsertChargerFromAKitTask() { OemPhsDevInsertInd(PS_DEV_TA); }

TEST(DevPhoneStatus, IndicationFromAKitTaskReachesTheMainHandlerOfAnotherTask) {
  NotifyTrace trace;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    CreateInitialised();
    TASK_ASSERT(ASSERT_NE(nullptr, OSTASK_Create(InsertChargerFromAKitTask, "VAZIZEZ", 36, 20480)));
    KnSleep(1);
    EXPECT_TRUE(PhsIsDevInserted(PS_DEV_TA));
    DrainEvents();
  });
  EXPECT_EQ((Strings{"16:0"}), trace.Codes());
}

// During a master reset the insert and remove broadcasts are skipped, but
// the store still follows the USB cable.
TEST(DevPhoneStatus, MasterResetSkipsTheBroadcastButNotTheStore) {
  NotifyTrace trace;
  std::vector<int> browsing;
  RunInKernel([&] {
    BootDevicePlatform();
    devtest::ListenAsMainHandler(&trace);
    CreateInitialised();
    PhsSetStatus(PS_MASTER_RESET, 1);
    OemPhsDevInsertInd(PS_DEV_USB);
    browsing.push_back(PhsGetStatus(PS_PCBROWSING));
    OemPhsDevRemoveInd(PS_DEV_USB);
    browsing.push_back(PhsGetStatus(PS_PCBROWSING));
    OemPhsDevChangeInd(PS_DEV_BATT, 1);  // state changes are not skipped
    DrainEvents();
  });
  EXPECT_EQ((std::vector<int>{PSV_PCB_PLUGGEDIN, PSV_PCB_PULLEDOUT}), browsing);
  EXPECT_EQ((Strings{"323:0"}), trace.Codes());
}

std::vector<BOOL>* gKeyLightCalls;
void RecordKeyLight(BOOL bOn) { gKeyLightCalls->push_back(bOn); }

TEST(DevPhoneStatus, AccessoryIndicationsSwitchTheKeyLightOnOnceInitialised) {
  std::vector<BOOL> calls;
  gKeyLightCalls = &calls;
  RunInKernel([] {
    BootDevicePlatform();
    _PhsSetKeyBacklight(RecordKeyLight);
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    OemPhsDevInsertInd(PS_DEV_EARMIC);  // not yet initialised
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
    OemPhsDevInsertInd(PS_DEV_EARMIC);
    OemPhsDevRemoveInd(PS_DEV_EARMIC);
    DrainEvents();
    _PhsSetKeyBacklight(nullptr);
  });
  EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE}), calls);
}

// On the handset the keypad device is there: once it is created, an
// accessory's insertion and removal light the keypad through its own
// backlight switch, down to the power-management driver.
TEST(DevPhoneStatus, AccessoriesLightTheKeypadOnceTheKeypadIsCreated) {
  std::vector<std::string> lit;
  inputtest::RunOrvel([&] {
    inputtest::StartDevices();
    devFlip.bIsSlideUp = TRUE;
    auto switchedOn = [] {
      size_t n = 0;
      for (const std::string& c : BoardKeypadCalls())
        if (c == "pmu kpdbl on") ++n;
      return n;
    };
    for (int devType : {PS_DEV_EARMIC, PS_DEV_TTY}) {
      KeySetBacklight(FALSE);
      size_t before = switchedOn();
      OemPhsDevInsertInd(devType);
      lit.push_back("insert " + std::to_string(devType) + ": " +
                    std::to_string(switchedOn() - before));
      KeySetBacklight(FALSE);
      before = switchedOn();
      OemPhsDevRemoveInd(devType);
      lit.push_back("remove " + std::to_string(devType) + ": " +
                    std::to_string(switchedOn() - before));
    }
    DrainEvents();
  });
  EXPECT_EQ((Strings{"insert 1: 1", "remove 1: 1", "insert 10: 1", "remove 10: 1"}), lit);
}

// ---- Name table, hands-free kit, IMEI ----------------------------------------------------------

TEST(DevPhoneStatus, NameTableNamesTheItemsForDiagnosticTools) {
  ASSERT_EQ(70u, PhoneStatusStrIdTable.size());
  EXPECT_STREQ("PS_MODETYPE", PhoneStatusStrIdTable[0].pszName);
  EXPECT_STREQ("PS_TIME", PhoneStatusStrIdTable[29].pszName);
  EXPECT_STREQ("PS_LCDTYPE", PhoneStatusStrIdTable[30].pszName);
  EXPECT_STREQ("PS_LCDTYPE_MAIN", PhoneStatusStrIdTable[31].pszName);
  EXPECT_EQ(30, PhoneStatusStrIdTable[31].id);
  EXPECT_STREQ("PS_LCDTYPE_COVER", PhoneStatusStrIdTable[32].pszName);
  EXPECT_EQ(31, PhoneStatusStrIdTable[32].id);
  EXPECT_STREQ("PS_WLAN_SIGNAL_LEVEL", PhoneStatusStrIdTable[66].pszName);
  EXPECT_EQ(65, PhoneStatusStrIdTable[66].id);
  EXPECT_STREQ("PS_OVP", PhoneStatusStrIdTable[67].pszName);
  EXPECT_EQ(68, PhoneStatusStrIdTable[67].id);
  EXPECT_STREQ("PS_MAX", PhoneStatusStrIdTable[68].pszName);
  EXPECT_EQ(70, PhoneStatusStrIdTable[68].id);
  EXPECT_EQ(nullptr, PhoneStatusStrIdTable[69].pszName);
  EXPECT_EQ(0, PhoneStatusStrIdTable[69].id);
  for (const PhoneStatusStrIdType& row : PhoneStatusStrIdTable) {
    if (row.pszName == nullptr) continue;
    EXPECT_STRNE("PS_AVPLAYER", row.pszName);
    EXPECT_STRNE("PS_MASTER_RESET", row.pszName);
  }
}

TEST(DevPhoneStatus, HandsFreeStatesComeFromTheBoardsStubs) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  BOOL unknown = TRUE;
  size_t reports = 0;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    devPhs.hfkStatus.bIsHfkOn = TRUE;  // read again from the board on every call
    EXPECT_FALSE(PhsHfkGetStatus(HFK_INUSE));
    EXPECT_FALSE(PhsHfkGetStatus(HFK_INHOOK));
    EXPECT_FALSE(PhsHfkGetStatus(EARPHONE_INUSE));
    unknown = PhsHfkGetStatus(3);
    reports = capture::Reports().size();
  });
  EXPECT_FALSE(unknown);
  EXPECT_EQ(1u, reports);
}

TEST(DevPhoneStatus, ImeiComesFromTheBoardsCalibrationParameters) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szIMEI != NULL");
  char imei[16] = {};
  BOOL nullBuffer = TRUE;
  RunInKernel([&] {
    BootDevicePlatform();
    CreateInitialised();
    EXPECT_TRUE(BoardSysparmSetImei("354123456789012"));
    EXPECT_TRUE(PhsGetIMEI(imei));
    nullBuffer = PhsGetIMEI(nullptr);
  });
  EXPECT_STREQ("354123456789012", imei);
  EXPECT_FALSE(nullBuffer);
}

}  // namespace
