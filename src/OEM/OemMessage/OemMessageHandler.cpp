// The OEM message task "VAZIZEZ" (OemMessageHandler.h): its one-time start,
// the post that hands a message over, the task body with the table scan and
// the single release, the default handler, and the queue wrappers.
//
// The start runs with the calling task's preemption off: no other task can
// run between the check that nothing is made yet and the making, so a post
// that arrives while the start is under way (the baseband may deliver as
// soon as the registration is made, before the task exists) finds the queue
// already there and makes nothing more.
//
// Relies on the system base (assertion report), the chip kit and the
// simulated modem's client registration.
#include "OemMessageHandler.h"

#include "simmodem/SimModem.h"

Queue_t vaziZez_queue = nullptr;
Task_t vaziZez_task = nullptr;
UInt8 vaziZez_client_id = 0;
UInt16 vaziZez_logId = 0;

namespace {

bool gStartUnderWay = false;
// The table the task scans: NULL stands for the image's own.
const OemEventMapTable* gpTable = nullptr;
UINT32 gTableRows = 0;

}  // namespace

Queue_t MESSAGE_TASK_Create(UInt32 entries, UInt32 entrySize, OSSuspend_t suspendMode) {
  return OSQUEUE_CreateDebug(entries, entrySize, suspendMode, __FILE__, __LINE__);
}

OSStatus_t MESSAGE_TASK_Pend(Queue_t queue, void* out, Ticks_t timeout) {
  return OSQUEUE_PendDebug(queue, out, timeout, __FILE__, __LINE__);
}

OSStatus_t MESSAGE_TASK_Post(Queue_t queue, const void* in, Ticks_t timeout) {
  return OSQUEUE_PostDebug(queue, in, timeout, __FILE__, __LINE__);
}

void InterTaskMsg(void* msg) {
  FreeInterTaskMsgDbg(static_cast<InterTaskMsg_t*>(msg), __FILE__, __LINE__);
}

Task_t VaziZezTask_Run() {
  bool preempt = OSTASK_ChangePreemption(false);
  if (vaziZez_task != nullptr || gStartUnderWay) {
    OSTASK_ChangePreemption(preempt);
    return vaziZez_task;
  }
  gStartUnderWay = true;
  vaziZez_logId = Log_GetLoggingID(VAZIZEZ_TASK_NAME);
  Log_DebugOutputValue(vaziZez_logId, "NIMB OEM: task starting....");
  // Entries are message pointers: sizeof, since a pointer is 8 bytes here.
  vaziZez_queue =
      MESSAGE_TASK_Create(QUEUESIZE_VAZIZEZ, sizeof(InterTaskMsg_t*), OSSUSPEND_PRIORITY);
  // Without its queue the task could only spin on failed waits: nothing is
  // registered or started then.
  if (CHECK_TEXT(vaziZez_queue != nullptr, "vaziZez_queue != NULL")) {
    OSQUEUE_ChangeName(vaziZez_queue, VAZIZEZ_TASK_NAME);
    vaziZez_client_id = SYS_RegisterForMSEvent(PostMsgToOem, 0);
    vaziZez_task = OSTASK_CreateDebug(VaziZez_TaskEntry, VAZIZEZ_TASK_NAME, TASKPRI_VAZIZEZ,
                                      STACKSIZE_VAZIZEZ, __FILE__, __LINE__);
  }
  gStartUnderWay = false;
  OSTASK_ChangePreemption(preempt);
  return vaziZez_task;
}

void PostMsgToOem(InterTaskMsg_t* msg) {
  // A NULL message would be queued and read by the task; refuse it here.
  if (!REQUIRE_TEXT(msg != nullptr, "msg != NULL")) return;
  if (vaziZez_task == nullptr) VaziZezTask_Run();
  OSStatus_t status = MESSAGE_TASK_Post(vaziZez_queue, &msg, TICKS_FOREVER);
  // The message is not released: the poster cannot tell whether the queue
  // holds it.
  ASSERT_TEXT(status == OSSTATUS_SUCCESS, "status == OSSTATUS_SUCCESS");
}

BOOL VaziZezDefaultMessageHandler(InterTaskMsg_t* msg) {
  Log_DebugPrintf(vaziZez_logId, "OemDefaultProcessMmiMessages: msgType: 0x%x clientID: 0x%x ",
                  static_cast<unsigned>(msg->msgType), static_cast<unsigned>(msg->clientID));
  return TRUE;
}

OemCallBackHandler _VaziZezFindHandler(UINT16 msgType) {
  const OemEventMapTable* table = gpTable != nullptr ? gpTable : vaziZezMessageTable;
  UINT32 rows = gpTable != nullptr ? gTableRows : vaziZezMessageTableRows;
  for (UINT32 i = 0; i < rows; ++i)
    if ((UINT16)table[i].messageID == msgType) return table[i].pOemCb;
  return VaziZezDefaultMessageHandler;
}

void VaziZez_TaskEntry() {
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (MESSAGE_TASK_Pend(vaziZez_queue, &msg, TICKS_FOREVER) != OSSTATUS_SUCCESS) continue;
    if (msg == nullptr) continue;
    _VaziZezFindHandler(msg->msgType)(msg);
    InterTaskMsg(msg);
  }
}

void _VaziZezSetMessageTable(const OemEventMapTable* table, UINT32 rows) {
  gpTable = table;
  gTableRows = table != nullptr ? rows : 0;
}
