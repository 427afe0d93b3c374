// Client registration and message delivery of the simulated modem
// (simmodem/SimModem.h): the client table, broadcasts with the use count
// set before the first receiver sees the message, and replies to one client.
//
// The client table is written only by registration; deliveries copy the
// callbacks out under the kit's object guard and call them with the guard
// lifted, since a callback may post and switch to a higher-priority task.
//
// Relies on the chip kit and the kernel (interrupt mask).
#include <cstdio>
#include <cstring>
#include <mutex>

#include "kernel/Kernel.h"
#include "simmodem/SimModem.h"

namespace {

struct Client {
  MSEventCallback_t callback;
  UInt32 eventMask;
};

Client gClients[SIMMODEM_CLIENT_MAX];
UInt32 gClientCount = 0;

std::mutex gCallLock;
std::vector<std::string>* gCalls;
SimModemCallSink gSink = nullptr;
bool gKeep = true;

void Record(const char* line) {
  SimModemCallSink sink = nullptr;
  {
    std::lock_guard<std::mutex> lk(gCallLock);
    sink = gSink;
    if (gKeep) {
      if (gCalls == nullptr) gCalls = new std::vector<std::string>();
      gCalls->emplace_back(line);
    }
  }
  if (sink != nullptr) sink(line);
}

// Masks interrupts (and task switches) for its lifetime.
struct Masked {
  int prev = KnDisableInterrupts();
  ~Masked() { KnRestoreInterrupts(prev); }
};

}  // namespace

UInt8 SYS_RegisterForMSEvent(MSEventCallback_t callback, UInt32 eventMask) {
  if (callback == nullptr) return INVALID_CLIENT_ID;
  if (eventMask != 0) {
    char line[48];
    std::snprintf(line, sizeof line, "refuse mask 0x%X", static_cast<unsigned>(eventMask));
    Record(line);
    return INVALID_CLIENT_ID;
  }
  UInt8 id;
  {
    Masked m;
    if (gClientCount >= static_cast<UInt32>(SIMMODEM_CLIENT_MAX)) return INVALID_CLIENT_ID;
    gClients[gClientCount] = Client{callback, eventMask};
    id = static_cast<UInt8>(++gClientCount);
  }
  char line[32];
  std::snprintf(line, sizeof line, "register %u", static_cast<unsigned>(id));
  Record(line);
  return id;
}

InterTaskMsg_t* SimModemNewMessage(MsgType_t msgType, const void* payload, UInt16 length) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(msgType, length);
  if (msg != nullptr && payload != nullptr && length > 0)
    std::memcpy(msg->dataBuf, payload, length);
  return msg;
}

UInt32 SimModemBroadcast(InterTaskMsg_t* msg) {
  if (msg == nullptr) return 0;
  MSEventCallback_t receivers[SIMMODEM_CLIENT_MAX];
  UInt32 n;
  {
    Masked m;
    n = gClientCount;
    for (UInt32 i = 0; i < n; ++i) receivers[i] = gClients[i].callback;
    msg->clientID = BROADCAST_CLIENT_ID;
    if (n > 0) InterTaskMsgSetUsageCount(msg, static_cast<UInt8>(n));
  }
  char line[48];
  std::snprintf(line, sizeof line, "broadcast 0x%04X to %u", static_cast<unsigned>(msg->msgType),
                static_cast<unsigned>(n));
  Record(line);
  if (n == 0) {
    FreeInterTaskMsg(msg);
    return 0;
  }
  for (UInt32 i = 0; i < n; ++i) receivers[i](msg);
  return n;
}

bool SimModemSendToClient(UInt8 clientID, InterTaskMsg_t* msg) {
  if (msg == nullptr) return false;
  MSEventCallback_t callback = nullptr;
  {
    Masked m;
    if (clientID != INVALID_CLIENT_ID && clientID <= gClientCount)
      callback = gClients[clientID - 1].callback;
  }
  char line[48];
  std::snprintf(line, sizeof line, "send 0x%04X to %u", static_cast<unsigned>(msg->msgType),
                static_cast<unsigned>(clientID));
  Record(line);
  if (callback == nullptr) {
    FreeInterTaskMsg(msg);
    return false;
  }
  msg->clientID = clientID;
  callback(msg);
  return true;
}

void SimModemRecordCall(const char* line) { Record(line); }

void SimModemSetCallSink(SimModemCallSink sink, bool keep) {
  std::lock_guard<std::mutex> lk(gCallLock);
  gSink = sink;
  gKeep = keep;
}

UInt32 SimModemClientCount() {
  Masked m;
  return gClientCount;
}

std::vector<std::string> SimModemCalls() {
  std::lock_guard<std::mutex> lk(gCallLock);
  return gCalls != nullptr ? *gCalls : std::vector<std::string>();
}
