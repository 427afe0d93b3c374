// Tests of the client start-up glue: the order in which SYS_ClientRun
// starts the board's tasks (the polyphonic ringer's with the audio, the
// multimedia adaptation's motion output with the media tasks), the
// platform and the drivers; the USB serial
// class for AT or traces on USB; the headset and charge-only cases; the
// "MMI" task releasing what it takes; the hardware watchdog kicks; the posts
// of board events to the OEM message task; the factory test records made
// at the first start; and the factory low-power state.
#include <cstring>
#include <string>
#include <vector>

#include "BoardFlash.h"
#include "BoardGlueTestSupport.h"
#include "BootMgr.h"
#include "Capture.h"
#include "DriverNV.h"
#include "GL_motion_api.h"
#include "Harness.h"
#include "Helix_api.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "OemMessageHandler.h"
#include "Zoze_driver_usb.h"
#include "board/BoardGpio.h"
#include "board/BoardKeypad.h"
#include "board/BoardPower.h"
#include "drvkit/BootKit.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "haud_msg.h"
#include "kernel/Kernel.h"
#include "orvel_hooks.h"
#include "orvel_stubs.h"
#include "panel/Panel.h"
#include "poly.h"
#include "rfcal_factory.h"

namespace {

using Lines = std::vector<std::string>;

BOOL RecordPreInit() {
  DrvKitRecord("platform-preinit");
  return TRUE;
}
BOOL RecordPlatformMain() {
  DrvKitRecord("platform-main");
  return TRUE;
}

// The board's NAND never written (the factory test records live in its
// NV backup block), the file manager over a RAM volume (for the driver
// settings file), the platform's start replaced by two trace lines, and a
// clean kit trace.
void BootClient() {
  static std::unique_ptr<hostnand::NandChip> nand;
  nand = boardflash::MakeFormatted();
  gluetest::BootWithRamVolumes();
  _SysClientSetPlatformStart(RecordPreInit, RecordPlatformMain);
  DrvKitReset();
}

// The trace lines among `wanted` kinds, in order.
Lines CallsOf(const Lines& prefixes) {
  Lines out;
  for (const std::string& line : DrvKitCalls())
    for (const std::string& p : prefixes)
      if (line.compare(0, p.size(), p) == 0) {
        out.push_back(line);
        break;
      }
  return out;
}

TEST(ClientStart, RunStartsTasksPlatformAndDriversInOrder) {
  Lines order;
  RunInKernel([&] {
    BootClient();
    EXPECT_TRUE(SYS_ClientInit());
    EXPECT_EQ(1, DMA_enable_flag);
    SYS_ClientRun();
    order = CallsOf({"dev-init", "kpd-", "vib-drv-init", "acc-", "batt-", "headset-", "sleep-alloc",
                     "platform-", "bt-main", "no-rf", "dev-drv-run", "sio-init", "uart-baud",
                     "lcd-drv-init"});
    // Without a cable the USB stack is shut down last.
    EXPECT_EQ("usb-shutdown", DrvKitCalls().back());
    EXPECT_EQ(1, BootingStartStatus);
    EXPECT_EQ(0, sleep_orvel_id);
    // The tasks, each with its queue before it.
    EXPECT_STREQ("MMI", OSQUEUE_GetName(mmi_queue));
    EXPECT_EQ(38, KnTaskPriority(OSTASK_GetKernelTask(mmi_task)));
    EXPECT_EQ(3072u, OSTASK_GetStackSize(mmi_task));
    EXPECT_NE(nullptr, devMsg_task);
    EXPECT_NE(nullptr, vaziZez_task);
    EXPECT_STREQ("HWWatchDogKick", OSTASK_GetName(hwWatchDogKick_task));
    EXPECT_EQ(1, KnTaskPriority(OSTASK_GetKernelTask(hwWatchDogKick_task)));
    EXPECT_EQ(1024u, OSTASK_GetStackSize(hwWatchDogKick_task));
    // The polyphonic ringer's task starts with the audio, once.
    auto ringers = [] {
      int n = 0;
      for (KnTask* t : KnListTasks())
        if (std::strcmp(KnTaskName(t), "POLY") == 0) {
          ++n;
          EXPECT_EQ(20, KnTaskPriority(t));
        }
      return n;
    };
    EXPECT_EQ(1, ringers());
    EXPECT_EQ(1, POLY_Run());
    EXPECT_EQ(1, ringers());
    // The melodies decode, and the video notices end, in the multimedia
    // adaptation's motion output.
    const MediaAudioMotionOutput* motion = MediaAudio_GetMotionOutput();
    TASK_ASSERT(ASSERT_NE(nullptr, motion));
    EXPECT_EQ(&Motion_AudioDecode_Frame, motion->audioDecodeFrame);
    EXPECT_EQ(&MPEG4_Video_Display_Resp, motion->videoDisplayResp);
    harness::EndRun();  // the kick task sleeps on for ever
  });
  EXPECT_EQ(
      (Lines{"kpd-init", "dev-init", "vib-drv-init", "acc-ctrl 0", "acc-init", "kpd-ctrl 0",
             "batt-initial-read", "headset-cb", "headset-init", "sleep-alloc 0", "platform-preinit",
             "bt-main", "platform-main", "dev-drv-run", "sio-init 0 1 6 3 0", "uart-baud 0 6"}),
      order);
}

// The first start creates the factory test records; a later start keeps
// what they hold.
TEST(ClientStart, FirstStartCreatesTheFactoryRecords) {
  RunInKernel([&] {
    BootClient();
    nvi_factory_test_check_type process;
    EXPECT_NE(1, Flash_Read_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM));
    SYS_ClientRun();
    TASK_ASSERT(ASSERT_EQ(1, Flash_Read_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM)));
    EXPECT_EQ(40, process.factory_item[39].test_id);
    EXPECT_EQ('N', process.factory_item[39].result);
    nvi_factory_history_type history;
    nvi_factory_fail_record_type fail;
    EXPECT_EQ(1, Flash_Read_NV_Data(&history, NV_FACTORY_TEST_HISTORY));
    TASK_ASSERT(ASSERT_EQ(1, Flash_Read_NV_Data(&fail, NV_FACTORY_TEST_FAIL_CHECK)));
    EXPECT_EQ('N', fail.dummy2);
    Factory_Process_Check(5, FACTORY_RESULT_PASS);
    FactoryNvCreateIfMissing();
    EXPECT_EQ(FACTORY_RESULT_PASS, Factory_Process_Check_Read(5));
    harness::EndRun();
  });
}

// AT commands or traces on USB switch the port to the serial class unless
// it is kept for mass storage; only the channels named "USB" move to USB
// ("UART" begins with "U" too and stays).
TEST(ClientStart, UsbPortsOfTheParametersSelectTheSerialClass) {
  const struct {
    const char* at;
    const char* log;
    int classBefore;
    Lines calls;
  } cases[] = {
      {"UART", "USB", 0, {"usb-devclass 2", "logio 4"}},
      {"USB", "UART", 0, {"usb-devclass 2", "atc-dev 4"}},
      {"USB", "USB", 0, {"usb-devclass 2", "logio 4", "atc-dev 4"}},
      {"UART", "USB", ZOZE_MSC_ONLY, {}},
      {"UART", "UART", 0, {}},
  };
  RunInKernel([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.at) + " / " + c.log);
      USB_SetDeviceClass(c.classBefore);
      DrvKitSetDefaultPorts(c.at, c.log);
      DrvKitClearCalls();
      __SysClientSetUsbPorts();
      EXPECT_EQ(c.calls, DrvKitCalls());
    }
  });
}

// A headset in at power-on, a charge-only boot, the AT channel flag of the
// settings file and a factory phone each add their step.
TEST(ClientStart, HeadsetChargeOnlyAtFlagAndFactoryModeAddTheirSteps) {
  Lines calls;
  RunInKernel([&] {
    BootClient();
    std::vector<unsigned char> settings(36, 0);
    settings[0] = UART_TRACE_MODE;  // AtcFlag
    settings[4] = 1;
    TASK_ASSERT(ASSERT_TRUE(gluetest::WriteBytes(DRIVER_NV_FILE, settings)));
    DrvKitSetHeadsetOn(true);
    BmSetLowPowerMode(TRUE);
    is_Factory_Mode = 1;
    BoardSetChargerPlugged(true, true);
    SYS_ClientRun();
    calls = CallsOf({"lcd-drv-init", "headset-state", "headset-event", "no-rf", "atc-dev", "logio",
                     "usb-shutdown"});
    harness::EndRun();
  });
  // Factory mode serves AT on the second UART after every mode change; the
  // USB start selects its own channels after that; a cable keeps the stack.
  EXPECT_EQ((Lines{"lcd-drv-init", "headset-state 1", "headset-event-control", "no-rf-charge",
                   "atc-dev 8", "logio 0", "atc-dev 8", "usb-shutdown"}),
            calls);
}

// The video output's responses run for their two messages; every message
// is released.
TEST(ClientStart, MmiTaskRunsTheVideoResponsesAndReleasesEveryMessage) {
  capture::Install();
  RunInKernel([] {
    gSysDebugConfig.diagnoseInfo[MID_AVMEDIA].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    StartMMITask();
    EXPECT_EQ(mmi_task, StartMMITask());
    for (MsgType_t type : {MSG_MV_MP4_VIDEO_IND, MSG_MV_DELETE_IND, MSG_RSSI_IND})
      MMI_PostMsg(AllocInterTaskMsgFromHeap(type, 8));
    KnSleep(1);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
    EXPECT_EQ(0u, OSQUEUE_GetMessageCount(mmi_queue));
  });
  int closes = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_AVMEDIA))
    closes += l.message.find("MPEG4_Video_Close_Resp") != std::string::npos;
  EXPECT_EQ(1, closes);
}

TEST(ClientStart, WatchdogIsKickedEvery30000Ticks) {
  std::vector<uint32_t> kicks;
  RunInKernel([&] {
    OSTASK_CreateDebug(HWWatchDogKickTaskEntry, "HWWatchDogKick", TASKPRI_HWWDOG, STACKSIZE_HWWDOG,
                       __FILE__, __LINE__);
    for (KnTick at : {29999u, 30001u, 60001u, 90001u}) {
      KnSleep(at - KnGetTicks());
      kicks.push_back(BoardWatchdogKickCount());
    }
    harness::EndRun();
  });
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), kicks);
}

// What reached the OEM message task, by the row a test table gives it.
struct Posted {
  UINT16 type;
  std::vector<unsigned char> payload;
  bool operator==(const Posted&) const = default;
};
std::vector<Posted> gPosted;
BOOL RecordPost(InterTaskMsg_t* msg) {
  const unsigned char* p = static_cast<const unsigned char*>(msg->dataBuf);
  gPosted.push_back({msg->msgType, std::vector<unsigned char>(p, p + msg->dataLength)});
  return TRUE;
}
const OemEventMapTable kPostRows[] = {{MSG_AUDIO_EXTDEV_IND, RecordPost},
                                      {MSG_BM_SLEEP_IND, RecordPost},
                                      {MSG_NETMODE_SET, RecordPost}};

TEST(ClientStart, BoardEventsArePostedToTheOemTask) {
  RunInKernel([] {
    VaziZezTask_Run();
    _VaziZezSetMessageTable(kPostRows, 3);
    HEADSET_RegisterCB(DevTreat);
    DrvKitHeadsetEvent(2);  // the headset driver's callback
    DevHeadsetEventpost(5);
    PMU_DRV_TurnOnKpdBL();
    DEV_Mainlcd_BacklightOnoff(1);
    postBmSleepCmdToGlueQueue();
    EXPECT_FALSE(BoardKeypadBacklightOn());
    EXPECT_EQ(0, PanelGetBacklight());
    postNetModeSettingToGlueQueue(3);
    KnSleep(1);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_EQ((std::vector<Posted>{{MSG_AUDIO_EXTDEV_IND, {2}},
                                 {MSG_AUDIO_EXTDEV_IND, {5}},
                                 {MSG_BM_SLEEP_IND, {}},
                                 {MSG_NETMODE_SET, {3}}}),
            gPosted);
}

TEST(ClientStart, ForceToLowPowerPutsTheBoardToSleepInSteps) {
  Lines lines;
  RunInKernel([&] {
    is_CorvaneAck = 1;
    DrvKitReset();
    KnTick start = KnGetTicks();
    ForceToLowPower();
    lines = DrvKitCalls();
    EXPECT_EQ(start + 250, KnGetTicks());  // 50 ticks for the touch screen, 200 for Bluetooth
    EXPECT_EQ(1, at_sleep);
    EXPECT_EQ(0, BootStatus);
    EXPECT_EQ(PANEL_SLEEP, PanelGetState());
    EXPECT_EQ(0, PanelGetBacklight());
    bool released = false;
    for (const std::string& line : BoardRegTrace())
      if (line.find("gpio config-output 0x00000000") != std::string::npos) released = true;
    EXPECT_TRUE(released);
  });
  EXPECT_EQ((Lines{"cal-port SLEEP:CAL ACK \n\r", "lcd-backlight 0", "lcd-sleep", "tsp-cal-state",
                   "tsp-sleep", "bt-reg 1", "bt-reg 0"}),
            lines);
}

TEST(ClientStart, FastBootSkipsTheLcdForPowerUpModes2And5) {
  RunInKernel([] {
    for (UINT32 mode : {0u, 1u, 2u, 5u, 6u}) {
      DrvKitClearCalls();
      BoardRegWrite32(PUMR_REG, mode);
      fastboot();
      EXPECT_EQ(mode == 2 || mode == 5 ? 0u : 1u, DrvKitCallsWith("lcd-drv-init").size()) << mode;
    }
  });
}

}  // namespace
