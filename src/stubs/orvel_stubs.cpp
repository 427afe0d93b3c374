// The board glue that reaches the platform (orvel_stubs.h): the client
// start-up, the "MMI", "DEVMSG" and "HWWatchDogKick" tasks, the
// video-call semaphores and the posts of board events to the OEM message
// task.
//
// Relies on the chip kit, the simulated modem, the host board's battery and
// touch driver calls, the driver kit's start-up calls, the kit-side hooks,
// the OEM message task, the USB class-mode selection, the driver settings
// file, the factory test records, the polyphonic ringer's task, the multimedia adaptation's motion
// output and the platform's start-up.
#include "orvel_stubs.h"

#include <cstring>

#include "BootMgr.h"
#include "DriverNV.h"
#include "Helix_api.h"
#include "OemAvHooks.h"
#include "OemFactoryNV.h"
#include "OemMessageHandler.h"
#include "OsAL.h"
#include "StartUp.h"
#include "TestMode.h"
#include "Zoze_driver_usb.h"
#include "audio_api.h"
#include "board/BoardKitDrivers.h"
#include "drvkit/BootKit.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "haud_msg.h"
#include "orvel_hooks.h"
#include "poly.h"
#include "simmodem/SimModem.h"

Queue_t devMsg_queue = nullptr;
Task_t devMsg_task = nullptr;
UInt8 devMsg_client_id = 0;
UInt32 VTStartId = 0;
UInt32 PutToModemIndex = 0;
UInt32 GetFromModemIndex = 0;

namespace {

// "SEMVT1", "SEMVT3", "SEMVT5", "SEMVT6", "SEMVT7", "SEMVT9": counting
// semaphores of initial count 1 with waiters in arrival order.
constexpr const char* kSemNames[] = {"SEMVT1", "SEMVT3", "SEMVT5", "SEMVT6", "SEMVT7", "SEMVT9"};
constexpr int kSemVideoCodec = 3;  // "SEMVT6"
constexpr int kSemDisplay = 4;     // "SEMVT7"
Semaphore_t gSemVT[sizeof(kSemNames) / sizeof(kSemNames[0])];

void CreateSemaphores() {
  for (size_t i = 0; i < sizeof(kSemNames) / sizeof(kSemNames[0]); ++i) {
    gSemVT[i] = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(gSemVT[i], kSemNames[i]);
  }
}

void Obtain(int i) {
  if (gSemVT[i] == nullptr) __xassert("semaphore created", __FILE__, __LINE__);
  OSSEMAPHORE_ObtainDebug(gSemVT[i], TICKS_FOREVER, __FILE__, __LINE__);
}

void Release(int i) {
  if (gSemVT[i] == nullptr) __xassert("semaphore created", __FILE__, __LINE__);
  OSSEMAPHORE_ReleaseDebug(gSemVT[i], __FILE__, __LINE__);
}

}  // namespace

Task_t StartDevMsgTask() {
  if (devMsg_task != nullptr) return devMsg_task;
  // The queue comes first: the baseband may deliver as soon as the client is
  // registered, and the callback posts to this queue.
  devMsg_queue = OSQUEUE_CreateDebug(QUEUESIZE_DEVMSG, sizeof(InterTaskMsg_t*), OSSUSPEND_PRIORITY,
                                     __FILE__, __LINE__);
  if (devMsg_queue == nullptr) __xassert("devMsg_queue != NULL", __FILE__, __LINE__);
  OSQUEUE_ChangeName(devMsg_queue, "DevMsg");
  devMsg_client_id = SYS_RegisterForMSEvent(DEVMSG_PostMsg, 0);
  devMsg_task = OSTASK_CreateDebug(DEVMSG_TaskEntry, "DEVMSG", TASKPRI_DEVMSG, STACKSIZE_DEVMSG,
                                   __FILE__, __LINE__);
  return devMsg_task;
}

void DEVMSG_PostMsg(InterTaskMsg_t* msg) {
  OSStatus_t status = OSQUEUE_PostDebug(devMsg_queue, &msg, TICKS_FOREVER, __FILE__, __LINE__);
  if (status != OSSTATUS_SUCCESS) __xassert("status == OSSTATUS_SUCCESS", __FILE__, __LINE__);
}

void DEVMSG_ProcessMsg(InterTaskMsg_t* msg) {
  switch (msg->msgType) {
    case MSG_BATT_VF_DETECT_IND:
      Batt_VF_Detect_Measure();
      break;
    case MSG_BATT_ADC_MEASURE_IND:
      Batt_Batt_ADC_Measure();
      break;
    case MSG_TSP_ESD_CHECK_REQ:
      ESD_Check_touch_screen();
      break;
    case MSG_MT_PUT_TO_MODEM_IND:
      if (VTStartId == 1 && PutToModemIndex != 0) --PutToModemIndex;
      break;
    case MSG_MT_GET_FROM_MODEM_IND:
      if (VTStartId == 1 && GetFromModemIndex != 0) --GetFromModemIndex;
      break;
    default:
      break;
  }
}

void DEVMSG_TaskEntry() {
  VTStartId = 0;
  CreateSemaphores();
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (OSQUEUE_PendDebug(devMsg_queue, &msg, TICKS_FOREVER, __FILE__, __LINE__) !=
            OSSTATUS_SUCCESS ||
        msg == nullptr)
      continue;
    DEVMSG_ProcessMsg(msg);
    FreeInterTaskMsg(msg);
  }
}

void VideoCodec_OptainSemaphore() { Obtain(kSemVideoCodec); }
void VideoCodec_ReleaseSemaphore() { Release(kSemVideoCodec); }
void Display_OptainSemaphore() { Obtain(kSemDisplay); }
void Display_ReleaseSemaphore() { Release(kSemDisplay); }

// ---- Client start-up ----------------------------------------------------------------------

Queue_t mmi_queue = nullptr;
Task_t mmi_task = nullptr;
Task_t hwWatchDogKick_task = nullptr;

namespace {

BOOL (*gPreInit)() = orvelTaskPreInit;
BOOL (*gPlatformMain)() = orvelMain;

// A serial port name of the baseband's parameters that means USB. The
// whole prefix is compared: "UART" begins with "U" as well.
bool IsUsbPort(const char* name) { return name != nullptr && std::strncmp(name, "USB", 3) == 0; }

// The record of the accessory driver's start (action 0): no options.
struct AccessoryStart {
  UInt32 options;
} gAccessoryStart = {0};

void PostToOem(MsgType_t type, const void* payload, UInt16 length) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(type, length);
  if (msg == nullptr) __xassert("msg != NULL", __FILE__, __LINE__);
  if (length != 0) std::memcpy(msg->dataBuf, payload, length);
  PostMsgToOem(msg);
}

}  // namespace

void _SysClientSetPlatformStart(BOOL (*preInit)(), BOOL (*platformMain)()) {
  gPreInit = preInit != nullptr ? preInit : orvelTaskPreInit;
  gPlatformMain = platformMain != nullptr ? platformMain : orvelMain;
}

void __SysClientSetUsbPorts() {
  // AT commands or traces on USB need the serial (ACM) class, unless the
  // port is kept for mass storage alone.
  const char* atDevice = SYSPARM_GetDefaultATDevice();
  const char* logPort = SYSPARM_GetDefaultLogPort();
  if (!IsUsbPort(atDevice) && !IsUsbPort(logPort)) return;
  if (USB_GetDeviceClass() == ZOZE_MSC_ONLY) return;
  USB_SetDeviceClass(ZOZE_ACM_ONLY);
  if (IsUsbPort(logPort)) LOGIO_SelectLogIO(4);
  if (IsUsbPort(atDevice)) ATC_ConfigSerialDevForATC(4);
}

BOOL SYS_ClientInit() {
  HAL_KPD_Init(nullptr);
  DEV_init();
  DMA_enable_flag = 1;
  return TRUE;
}

// The initialisers of global objects: on this host the C++ runtime has run
// them before main, so a second pass would build every global object twice.
void lazy_cpp_Initialize() {}

void SYS_ClientRun() {
  __OsSetOsInitilized();
  DRV_Vib_Init();

  __SysClientSetUsbPorts();
  HAL_Accessory_Ctrl(0, &gAccessoryStart, nullptr);
  HAL_Accessory_Init(nullptr);
  if (is_Factory_Mode == 1) LCD_DRV_Init();

  StartMMITask();
  StartDevMsgTask();
  StartMediaHandlerTask();

  HAL_KPD_Ctrl(0, nullptr, nullptr);
  // The factory test records exist before the test mode and the audio
  // tests write their first step results.
  FactoryNvCreateIfMissing();
  TestMode_Run();
  BATTMGR_ReadInitialBattValue();
  Audio_Run();
  POLY_Run();
  HAUD_StartMediaAudioTask();
  // The melodies of the start-up animation decode through the multimedia
  // adaptation's motion output: in place before the first can play.
  OemAvInstallMotionOutput();
  HEADSET_RegisterCB(DevTreat);
  HEADSET_Init();

  if (sleep_orvel_id == 255) sleep_orvel_id = SLEEP_AllocId();

  gPreInit();
  lazy_cpp_Initialize();
  if (vaziZez_task == nullptr) VaziZezTask_Run();

  if (IsHeadSetOn()) {
    HEADSET_SetState(1);
    Headset_EventControl();
  }
  BTC_BluetoothMain();
  gPlatformMain();

  hwWatchDogKick_task = OSTASK_CreateDebug(HWWatchDogKickTaskEntry, "HWWatchDogKick",
                                           TASKPRI_HWWDOG, STACKSIZE_HWWDOG, __FILE__, __LINE__);

  if (BmGetLowPowerMode()) SYS_ProcessNoRfOnlyChgReq();
  DEV_DRV_Run();
  SIO_InitPort(0, 1, 6, 3, 0);

  DriverNvRead();
  if (AtcFlag == UART_TRACE_MODE) Set_CommMode(UART_TRACE_MODE);
  CORVANE_UART_INIT();
  CORVANE_USB_INIT();
  if (!IsUSBChargerPlugged()) JusbAdapter_ShutDown();

  BootingStartStatus = 1;
}

// ---- "MMI" ---------------------------------------------------------------------------------

Task_t StartMMITask() {
  if (mmi_task != nullptr) return mmi_task;
  mmi_queue = OSQUEUE_CreateDebug(QUEUESIZE_MMI, sizeof(InterTaskMsg_t*), OSSUSPEND_FIFO, __FILE__,
                                  __LINE__);
  if (mmi_queue == nullptr) __xassert("mmi_queue != NULL", __FILE__, __LINE__);
  OSQUEUE_ChangeName(mmi_queue, "MMI");
  mmi_task =
      OSTASK_CreateDebug(MMI_TaskEntry, "MMI", TASKPRI_MMI, STACKSIZE_MMI, __FILE__, __LINE__);
  return mmi_task;
}

void MMI_PostMsg(InterTaskMsg_t* msg) {
  OSStatus_t status = OSQUEUE_PostDebug(mmi_queue, &msg, TICKS_FOREVER, __FILE__, __LINE__);
  if (status != OSSTATUS_SUCCESS) __xassert("status == OSSTATUS_SUCCESS", __FILE__, __LINE__);
}

void MMI_TaskEntry() {
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (OSQUEUE_PendDebug(mmi_queue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS ||
        msg == nullptr)
      continue;
    // The video output's frame and close responses; every other message is
    // only released.
    if (msg->msgType == MSG_MV_MP4_VIDEO_IND)
      MPEG4_Video_Display_Resp(msg->dataBuf, msg->dataLength);
    else if (msg->msgType == MSG_MV_DELETE_IND)
      MPEG4_Video_Close_Resp();
    FreeInterTaskMsgDbg(msg, __FILE__, __LINE__);
  }
}

// ---- "HWWatchDogKick" --------------------------------------------------------------------------

void HWWatchDogKickTaskEntry() {
  for (;;) {
    OSTASK_Sleep(HWWDOG_KICK_TICKS);
    WDT_UpdateWatchdog();
  }
}

// ---- Posts to the OEM message task ------------------------------------------------------------

void DevHeadsetEventpost(UInt8 audioExtDevId) {
  PostToOem(MSG_AUDIO_EXTDEV_IND, &audioExtDevId, sizeof audioExtDevId);
}

void DevTreat(UInt8 audioExtDevId) { DevHeadsetEventpost(audioExtDevId); }

void postBmSleepCmdToGlueQueue() {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_BM_SLEEP_IND, 0);
  if (msg == nullptr) __xassert("msg != NULL", __FILE__, __LINE__);
  DEV_Mainlcd_BacklightOnoff(0);
  DEV_KEYBacklightOnoff(0);
  PostMsgToOem(msg);
}

void postNetModeSettingToGlueQueue(UInt8 netMode) {
  PostToOem(MSG_NETMODE_SET, &netMode, sizeof netMode);
}
