// The simulated network's model task "SIMNET" and its schedule (SimNet.h):
// deliveries at a virtual time, in order, from a kit task of the
// baseband's priority; the raw broadcast of the scripting interface; the
// kit's free-running timer; and the request log.
//
// The task pends on its wake queue until the earliest delivery is due (or
// without limit, parked idle, when nothing is scheduled); a new delivery
// scheduled from another task posts a wake token so that the task
// recomputes its wait. Deliveries run with no lock held: they broadcast,
// and a receiver of higher priority may run inside the broadcast.
//
// Relies on the chip kit and the client registration.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "SimNetInternal.h"
#include "kernel/Kernel.h"

namespace {

struct Item {
  UInt32 due;
  uint64_t seq;
  std::function<void()> action;
};

std::mutex gLock;
std::vector<Item>* gItems;
uint64_t gSeq = 0;
Task_t gTask = nullptr;
Queue_t gWake = nullptr;
constexpr UInt32 kWakeEntries = 8;

bool Due(UInt32 due, UInt32 now) { return static_cast<Int32>(due - now) <= 0; }

void TaskEntry() {
  for (;;) {
    for (;;) {
      std::function<void()> action;
      {
        std::lock_guard<std::mutex> lk(gLock);
        if (!gItems->empty() && Due(gItems->front().due, KnGetTicks())) {
          action = std::move(gItems->front().action);
          gItems->erase(gItems->begin());
        }
      }
      if (!action) break;
      action();
    }
    Ticks_t timeout = TICKS_FOREVER;
    {
      std::lock_guard<std::mutex> lk(gLock);
      if (!gItems->empty()) {
        Int32 left = static_cast<Int32>(gItems->front().due - KnGetTicks());
        timeout = left < 1 ? 1 : static_cast<Ticks_t>(left);
      }
    }
    UInt32 token = 0;
    OSQUEUE_PendDebug(gWake, &token, timeout, __FILE__, __LINE__);
  }
}

}  // namespace

namespace simnet {

UInt32 Ticks(UInt32 ms) {
  uint64_t t = static_cast<uint64_t>(ms) * 1024 / 1000;
  return t < 1 ? 1 : static_cast<UInt32>(t);
}

void After(UInt32 afterMs, std::function<void()> action) {
  UInt32 due = KnGetTicks() + Ticks(afterMs);
  {
    std::lock_guard<std::mutex> lk(gLock);
    if (gItems == nullptr) gItems = new std::vector<Item>();
    auto it = gItems->begin();
    while (it != gItems->end() && !(static_cast<Int32>(due - it->due) < 0)) ++it;
    gItems->insert(it, Item{due, gSeq++, std::move(action)});
  }
  if (gTask == nullptr) {
    gWake = OSQUEUE_CreateDebug(kWakeEntries, sizeof(UInt32), OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSQUEUE_ChangeName(gWake, "SimNet");
    gTask = OSTASK_CreateDebug(TaskEntry, "SIMNET", SIMNET_TASK_PRIORITY, 8192, __FILE__, __LINE__);
    return;
  }
  if (OSTASK_GetCurrentTask() != gTask) {
    UInt32 token = 1;
    // A full wake queue already holds a wake-up; the task recomputes anyway.
    OSQUEUE_PostDebug(gWake, &token, TICKS_NO_WAIT, __FILE__, __LINE__);
  }
}

void Broadcast(MsgType_t msgType, const void* payload, UInt16 length) {
  InterTaskMsg_t* msg = SimModemNewMessage(msgType, payload, length);
  if (msg != nullptr) SimModemBroadcast(msg);
}

void Reply(CallbackFunc_t callback, UInt8 clientID, MsgType_t msgType, const void* payload,
           UInt16 length) {
  InterTaskMsg_t* msg = SimModemNewMessage(msgType, payload, length);
  if (msg == nullptr) return;
  msg->clientID = clientID;
  char line[64];
  std::snprintf(line, sizeof line, "reply 0x%04X to %u", static_cast<unsigned>(msgType),
                static_cast<unsigned>(clientID));
  SimModemRecordCall(line);
  if (callback != nullptr)
    callback(msg);
  else
    FreeInterTaskMsg(msg);
}

void Log(const char* format, ...) {
  char line[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  SimModemRecordCall(line);
}

bool ParsePlmn(const char* text, PLMN_t* out) {
  if (text == nullptr) return false;
  size_t n = strnlen(text, 7);
  if (n != 5 && n != 6) return false;
  UInt8 d[6] = {};
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    d[i] = static_cast<UInt8>(text[i] - '0');
  }
  UInt8 mnc3 = n == 6 ? d[5] : 0xF;
  out->mcc = static_cast<UInt16>((d[1] << 12) | (d[0] << 8) | (mnc3 << 4) | d[2]);
  out->mnc = static_cast<UInt8>((d[4] << 4) | d[3]);
  return true;
}

}  // namespace simnet

UInt32 TIMER_GetValue() { return KnGetTicks(); }

void SimNetBroadcastRaw(MsgType_t msgType, const void* payload, UInt16 length, UInt32 afterMs) {
  std::vector<UInt8> copy(static_cast<const UInt8*>(payload),
                          static_cast<const UInt8*>(payload) + length);
  simnet::After(afterMs, [msgType, copy] {
    simnet::Broadcast(msgType, copy.data(), static_cast<UInt16>(copy.size()));
  });
}
