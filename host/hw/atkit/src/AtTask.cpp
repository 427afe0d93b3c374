// The AT command task "ATC" of the kit's AT stand-in (AtKit.h): one queue
// of message pointers; a command line is interpreted, every other message
// goes to the handset's handler; the task frees each message afterwards.
// The simulated modem's posts to the AT command task are routed here once
// the task runs.
#include <cstring>

#include "AtKitInternal.h"
#include "simmodem/AtApi.h"
#include "simmodem/SimNet.h"

namespace {

Queue_t gQueue = nullptr;
Task_t gTask = nullptr;
ATC_MsgHandler_t gHandler = nullptr;

void AtTaskEntry() {
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (OSQUEUE_PendDebug(gQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;
    if (msg == nullptr) continue;
    if (msg->msgType == MSG_AT_CMD_LINE) {
      const char* p = static_cast<const char*>(msg->dataBuf);
      if (p != nullptr && msg->dataLength >= 2) ATC_ProcessCmdLine(static_cast<UInt8>(p[0]), p + 1);
    } else if (gHandler != nullptr) {
      gHandler(msg);
    }
    FreeInterTaskMsg(msg);
  }
}

}  // namespace

void ATC_SetMsgHandler(ATC_MsgHandler_t handler) { gHandler = handler; }

void ATC_Run() {
  if (gTask != nullptr) return;
  gQueue = OSQUEUE_CreateDebug(ATC_QUEUE_ENTRIES, sizeof(InterTaskMsg_t*), OSSUSPEND_FIFO, __FILE__,
                               __LINE__);
  OSQUEUE_ChangeName(gQueue, "ATC_Q");
  gTask = OSTASK_Create(AtTaskEntry, "ATC", ATC_TASK_PRIORITY, 8192);
  SimNetSetAtTaskSink(ATC_PostMsg);
}

void ATC_PostMsg(InterTaskMsg_t* msg) {
  if (msg == nullptr) return;
  if (gQueue == nullptr) {
    FreeInterTaskMsg(msg);
    return;
  }
  if (OSQUEUE_PostDebug(gQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
    FreeInterTaskMsg(msg);
}

void ATC_PostCmdLine(UInt8 chan, const char* line) {
  if (line == nullptr) return;
  size_t n = std::strlen(line);
  if (n > 1000) n = 1000;
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_AT_CMD_LINE, static_cast<UInt16>(n + 2));
  if (msg == nullptr) return;
  char* p = static_cast<char*>(msg->dataBuf);
  p[0] = static_cast<char>(chan);
  std::memcpy(p + 1, line, n);
  p[n + 1] = 0;
  ATC_PostMsg(msg);
}

void AtTaskReset() {
  gHandler = nullptr;
  gQueue = nullptr;
  gTask = nullptr;
  SimNetSetAtTaskSink(nullptr);
}
