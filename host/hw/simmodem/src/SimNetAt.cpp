// The AT command task's side of the simulated baseband (AtApi.h): messages
// posted to the task are recorded and then handed to the task when one
// runs (SimNetSetAtTaskSink), else released; the stored-SMS result
// handler records the message it borrows.
//
// Relies on the model's log (SimNetInternal.h).
#include <mutex>
#include <string>
#include <vector>

#include "SimNetInternal.h"

namespace {
std::mutex gLock;
std::vector<std::vector<UInt8>>* gAtMessages;
void (*gAtSink)(InterTaskMsg_t*) = nullptr;
}  // namespace

void SimNetSetAtTaskSink(void (*sink)(InterTaskMsg_t* msg)) { gAtSink = sink; }

void PostMsgToATCTask(InterTaskMsg_t* msg) {
  if (msg == nullptr) return;
  simnet::Log("PostMsgToATCTask 0x%04X %u", static_cast<unsigned>(msg->msgType),
              static_cast<unsigned>(msg->dataLength));
  {
    std::lock_guard<std::mutex> lk(gLock);
    if (gAtMessages == nullptr) gAtMessages = new std::vector<std::vector<UInt8>>();
    const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
    gAtMessages->emplace_back(p, p + (p != nullptr ? msg->dataLength : 0));
  }
  if (gAtSink != nullptr) {
    gAtSink(msg);
    return;
  }
  FreeInterTaskMsg(msg);
}

void AtHandleIncomingSmsStoredRes(InterTaskMsg_t* msg) {
  simnet::Log("AtHandleIncomingSmsStoredRes 0x%04X",
              static_cast<unsigned>(msg != nullptr ? msg->msgType : 0));
}

std::vector<std::vector<UInt8>> SimNetAtMessages() {
  std::lock_guard<std::mutex> lk(gLock);
  return gAtMessages != nullptr ? *gAtMessages : std::vector<std::vector<UInt8>>();
}
