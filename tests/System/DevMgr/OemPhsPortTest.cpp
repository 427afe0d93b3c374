// Tests of the phone status's board port: the accessory reports with the
// broadcasts and board flags they leave (headsets through the board sound
// driver), the battery reports (the charger
// removal on a stopped charge while the flag stays, nothing on an empty
// battery while charging, a level of 0 dropped while charging, the shutdown
// on an empty battery), the battery history file with its conditions and
// size limit, and the power-on detection with the charge-only power-off.
#include <cstring>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DeviceTestSupport.h"
#include "FileMgr.h"
#include "OemDevPhoneStatus.h"
#include "OemDevUSB.h"
#include "board/Board.h"
#include "board/BoardPower.h"

namespace {

using devtest::DrainEvents;
using Strings = std::vector<std::string>;

InterTaskMsg_t* Detection(UINT16 devId, UINT8 action) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_DEV_EVENT_IND, sizeof(DEV_INFO_t));
  DEV_INFO_t info = {devId, action, 0};
  std::memcpy(msg->dataBuf, &info, sizeof info);
  return msg;
}

void Detect(UINT16 devId, UINT8 action) {
  InterTaskMsg_t* msg = Detection(devId, action);
  EXPECT_TRUE(OemDevDetectInd(msg));
  FreeInterTaskMsg(msg);
}

void Battery(UINT8 indi, int percent, UINT8 barLevel = 3) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_BATT_MEA_IND, sizeof(BattMgrReport_t));
  BattMgrReport_t r;
  std::memset(&r, 0, sizeof r);
  r.indi = indi;
  r.BattPercentLev = percent;
  r.adc_level = 700;
  r.BattTemp = 1450;
  r.batt_level = barLevel;
  std::memcpy(msg->dataBuf, &r, sizeof r);
  EXPECT_TRUE(OemDevBattInd(msg));
  FreeInterTaskMsg(msg);
}

// The device platform with the phone status created and initialised, and a
// recorder of its broadcasts on the calling task.
void BootPhoneStatus(devtest::NotifyTrace* trace) {
  devtest::BootDevicePlatform();
  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
  devtest::ListenAsMainHandler(trace);
}

std::string Code(UINT16 nType, ULONG param1 = 0) {
  return std::to_string(nType) + ":" + std::to_string(param1);
}

TEST(OemPhsPort, DetectionReportsSetFlagsAndBroadcast) {
  devtest::NotifyTrace trace;
  std::vector<BOOL> flags;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    Detect(DEV_ID_TA, DEV_PLUG_IN);
    flags.push_back(OemPhsIsDevInserted(PS_DEV_TA));
    Detect(DEV_ID_USB, DEV_PLUG_IN);
    flags.push_back(OemIsUSBInserted());
    flags.push_back(OemPhsIsDevInserted(PS_DEV_USB));
    Detect(DEV_ID_USB, DEV_PLUG_OUT);
    flags.push_back(OemIsUSBInserted());
    Detect(DEV_ID_TA, DEV_PLUG_OUT);
    flags.push_back(OemPhsIsDevInserted(PS_DEV_TA));
    // Reports without effect: bad actions, another device, no payload.
    Detect(DEV_ID_TA, DEV_PLUG_3_IN);
    Detect(DEV_ID_USB, DEV_PLUG_NONE);
    Detect(DEV_ID_HEADSET, DEV_PLUG_IN);
    Detect(DEV_ID_JIG, DEV_PLUG_IN);
    InterTaskMsg_t* empty = AllocInterTaskMsgFromHeap(MSG_DEV_EVENT_IND, 0);
    EXPECT_TRUE(OemDevDetectInd(empty));
    FreeInterTaskMsg(empty);
    flags.push_back(OemPhsIsDevInserted(PS_DEV_HEADSET));
    DrainEvents();
  });
  EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE, FALSE, FALSE}), flags);
  Strings plug;
  for (const std::string& c : trace.Codes())
    for (UINT16 code : {TA_INSERTED, TA_REMOVED, USB_INSERTED, USB_REMOVED})
      if (c.rfind(std::to_string(code) + ":", 0) == 0) plug.push_back(c);
  EXPECT_EQ((Strings{Code(TA_INSERTED), Code(USB_INSERTED), Code(USB_REMOVED), Code(TA_REMOVED)}),
            plug);
}

// The headset reports reach the board sound driver, which tells the phone
// status: three-pole plugs as the ear-phone, four-pole ones as the
// ear-microphone; a plain plug-in of a headset is a detection error.
TEST(OemPhsPort, HeadsetReportsReachTheSoundDriver) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    DrainEvents();
    trace.events.clear();
    for (UINT8 action : {DEV_PLUG_3_IN, DEV_PLUG_3_OUT, DEV_PLUG_4_IN, DEV_PLUG_4_OUT, DEV_PLUG_IN})
      Detect(DEV_ID_HEADSET, action);
    DrainEvents();
  });
  Strings ear;
  for (const std::string& c : trace.Codes())
    for (UINT16 code : {EM_NOTIFY_EARPHONE_INSERTED, EM_NOTIFY_EARPHONE_REMOVED, EAR_MIC_INSERTED,
                        EAR_MIC_REMOVED})
      if (c.rfind(std::to_string(code) + ":", 0) == 0) ear.push_back(c);
  EXPECT_EQ((Strings{Code(EM_NOTIFY_EARPHONE_INSERTED), Code(EM_NOTIFY_EARPHONE_REMOVED),
                     Code(EAR_MIC_INSERTED), Code(EAR_MIC_REMOVED)}),
            ear);
}

// The phone status booted with a charger inserted, its broadcasts so far
// dropped.
void BootWithCharger(devtest::NotifyTrace* trace) {
  BootPhoneStatus(trace);
  Detect(DEV_ID_TA, DEV_PLUG_IN);
  DrainEvents();
  trace->events.clear();
}

TEST(OemPhsPort, BatteryReportsWhileChargingNeverPowerOff) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootWithCharger(&trace);
    Battery(BM_ChargingStoped_INDI, 50);  // the charger flag stays
    EXPECT_TRUE(bOemPhsChargerInserted);
    Battery(BM_BatteryEmpty_INDI, 0);   // charging: nothing
    Battery(BM_BatteryLevel_INDI, 0);   // dropped
    Battery(BM_BatteryLevel_INDI, 40);  // passed on
    Battery(BM_BatteryFull_INDI, 85);
    EXPECT_FALSE(_BmIsPowerOffState());
    DrainEvents();
  });
  Strings codes = trace.Codes();
  EXPECT_EQ(Code(TA_REMOVED), codes.at(0));
  Strings levels;
  for (const std::string& c : codes)
    if (c.rfind(std::to_string(BATTERY_LEVEL_CHANGED) + ":", 0) == 0) levels.push_back(c);
  EXPECT_EQ((Strings{Code(BATTERY_LEVEL_CHANGED, 40), Code(BATTERY_LEVEL_CHANGED, 85)}), levels);
}

// The charger's charging state: a delayed charge turns charging off, a
// restart turns it on again, a start only logs.
TEST(OemPhsPort, ChargingDelayAndRestartSwitchTheChargerState) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootWithCharger(&trace);
    struct Row {
      UINT8 indi;
      Strings codes;
    };
    const Row rows[] = {
        {BM_ChargingDelayed_INDI, {Code(EM_NOTIFY_TA_DISABLED)}},
        {BM_ChargingStarted_INDI, {}},
        {BM_ChargingRestart_INDI, {Code(EM_NOTIFY_TA_ENABLED)}},
    };
    for (const Row& row : rows) {
      Battery(row.indi, 50);
      DrainEvents();
      EXPECT_EQ(row.codes, trace.Codes()) << "indication " << int(row.indi);
      trace.events.clear();
    }
  });
}

TEST(OemPhsPort, EmptyBatteryWithoutChargerShutsDown) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    Battery(BM_BatteryEmpty_INDI, 0);
    EXPECT_TRUE(_BmIsPowerOffState());
    DrainEvents();
  });
  EXPECT_EQ(Code(5), trace.Codes().back());  // the shutdown notification
}

TEST(OemPhsPort, OutOfRangeIndicationIsReported) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
    Battery(BM_Max_INDI, 50);
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
  });
}

// Two lines per report, only at a debug level above 0 and with neither
// charger nor cable in, and never beyond 512000 bytes.
TEST(OemPhsPort, BatteryHistoryIsWrittenOnlyWhenDebuggingOnBattery) {
  devtest::NotifyTrace trace;
  std::string text;
  UINT32 nearFullSize = 0;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    devtest::MountRamVolumeWithDebugFolder();
    harness::ExpectHeapBlocksLeft();
    _SysSetDebugLevel(0);
    Battery(BM_BatteryLevel_INDI, 60);
    FmFileAttribute attr{};
    EXPECT_FALSE(FmGetFileAttributes(OEM_PHS_BATT_HISTORY_FILE, &attr));
    _SysSetDebugLevel(1);
    Battery(BM_BatteryLevel_INDI, 60, 4);
    Battery(BM_BatteryLow_INDI, 5, 1);
    Detect(DEV_ID_TA, DEV_PLUG_IN);
    Battery(BM_BatteryLevel_INDI, 70);  // charging: not written
    Detect(DEV_ID_TA, DEV_PLUG_OUT);

    HFile h = FmOpenFile(OEM_PHS_BATT_HISTORY_FILE, FM_READ);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    char buf[1024] = {};
    UINT32 got = 0;
    FmReadFile(h, buf, sizeof buf - 1, &got);
    FmCloseFile(h);
    text.assign(buf, got);

    // A file whose size plus the next two lines would pass the limit stays.
    HFile big = FmOpenFile(OEM_PHS_BATT_HISTORY_FILE, FM_WRITE | FM_TRUNCATE);
    std::vector<char> filler(OEM_PHS_BATT_HISTORY_MAX - 40, 'x');
    FmWriteFile(big, filler.data(), (UINT32)filler.size());
    FmCloseFile(big);
    Battery(BM_BatteryLevel_INDI, 60);
    FmGetFileAttributes(OEM_PHS_BATT_HISTORY_FILE, &attr);
    nearFullSize = attr.fileSize;
  });
  Strings lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(4u, lines.size()) << text;
  EXPECT_EQ(0u, lines[0].rfind("ClkGetTime: =", 0));
  EXPECT_EQ("BattPercentLev: 60, batt_level : 4, adc_level : 700, BattTemp : 1450", lines[1]);
  EXPECT_EQ("BattPercentLev: 5, batt_level : 1, adc_level : 700, BattTemp : 1450", lines[3]);
  EXPECT_EQ(OEM_PHS_BATT_HISTORY_MAX - 40, nearFullSize);
}

struct PowerOnCase {
  const char* name;
  bool usb, wall;
  int percent;
  const char* flagged;  // "usb", "ta" or ""
  int level;
};

class OemPhsPowerOn : public testing::TestWithParam<PowerOnCase> {};

// A level of 0 read at power-on with a supply in is reported as 15.
TEST_P(OemPhsPowerOn, FindsCableOrChargerAndTheFirstLevel) {
  const PowerOnCase& c = GetParam();
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootPhoneStatus(&trace);
    BoardSetChargerPlugged(c.usb, c.usb || c.wall);
    BoardBatteryInfo info = BoardGetBatteryInfo();
    info.barPercent = c.percent;
    BoardSetBatteryInfo(info);
    _OemPhsInit();
    EXPECT_EQ(std::string(c.flagged) == "usb", OemIsUSBInserted() != FALSE);
    EXPECT_EQ(std::string(c.flagged) == "ta", bOemPhsChargerInserted != FALSE);
    EXPECT_EQ(c.level, PhsGetStatus(PS_BATTLEVEL));
    DrainEvents();
  });
  Strings codes = trace.Codes();
  if (std::string(c.flagged) == "usb") {
    EXPECT_EQ(Code(USB_INSERTED), codes.at(0));
  }
  if (std::string(c.flagged) == "ta") {
    EXPECT_EQ(Code(TA_INSERTED), codes.at(0));
  }
  EXPECT_EQ(Code(BATTERY_LEVEL_CHANGED, (ULONG)c.level), codes.back());
}

INSTANTIATE_TEST_SUITE_P(Cases, OemPhsPowerOn,
                         testing::Values(PowerOnCase{"UsbEmpty", true, false, 0, "usb", 15},
                                         PowerOnCase{"ChargerEmpty", false, true, 0, "ta", 15},
                                         PowerOnCase{"Charger40", false, true, 40, "ta", 40},
                                         PowerOnCase{"BatteryOnly0", false, false, 0, "", 0}),
                         [](const testing::TestParamInfo<PowerOnCase>& i) { return i.param.name; });

class OemPhsChargeOnly : public testing::TestWithParam<bool> {};

// Started for charging (the boot manager's low-power mode, or the power-on
// code's boot-mode word) with nothing to charge from: off before any event.
TEST_P(OemPhsChargeOnly, BootWithoutSupplyPowersOff) {
  devtest::NotifyTrace trace;
  RunInKernel(KN_STOP_POWER_OFF, [&] {
    BootPhoneStatus(&trace);
    BoardSetChargerPlugged(false, false);
    if (GetParam())
      BoardSetRetainedWord(OEM_PHS_RETAINED_BOOT_MODE, OEM_PHS_BOOT_MODE_CHARGING);
    else
      BmSetLowPowerMode(TRUE);
    _OemPhsInit();
  });
  EXPECT_TRUE(trace.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OemPhsChargeOnly, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? "BootModeWord" : "LowPowerMode";
                         });

}  // namespace
