// The "DEVMSG" task of the board glue (orvel_stubs.h): its start, the
// callback the baseband delivers to, the message loop and its handling, and
// the video-call semaphores.
//
// Relies on the chip kit, the simulated modem and the host board's battery
// and touch driver calls.
#include "orvel_stubs.h"

#include <board/BoardKitDrivers.h>
#include <simmodem/SimModem.h>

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
