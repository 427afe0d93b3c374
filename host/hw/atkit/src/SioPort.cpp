// The kit's serial-port task and its collection of the manufacturing
// frames (SioPort.h).
//
// What was sent is guarded by a mutex because the host program reads it
// from outside the kernel; the collector belongs to the task.
#include "atkit/SioPort.h"

#include <cstring>
#include <mutex>

namespace {

// Hunting for a "~", seen one (a 0x86 next starts a frame), or collecting.
enum class Collect { HUNT, FLAG, FRAME };

struct State {
  Queue_t queue = nullptr;
  Task_t task = nullptr;
  SIO_MfgFrameHandler_t handler = nullptr;
  Collect collect = Collect::HUNT;
  UInt8 frame[SIO_MFG_FRAME_SIZE] = {};
  int length = 0;
  std::vector<UInt8> sent;
  size_t writes = 0;
};
State& S() {
  static auto* s = new State();
  return *s;
}
std::mutex gSentLock;

// One byte out on the port.
void PutChar(UInt8 byte) {
  std::lock_guard<std::mutex> lk(gSentLock);
  S().sent.push_back(byte);
  ++S().writes;
}

void Deliver() {
  State& s = S();
  if (s.handler == nullptr) return;
  int n = s.handler(s.frame);
  if (n > SIO_MFG_FRAME_SIZE) n = SIO_MFG_FRAME_SIZE;
  for (int i = 0; i < n; ++i) PutChar(s.frame[i]);
}

void Collect(UInt8 byte) {
  State& s = S();
  switch (s.collect) {
    case Collect::HUNT:
      if (byte == SIO_MFG_FLAG) s.collect = Collect::FLAG;
      return;
    case Collect::FLAG:
      if (byte == SIO_MFG_START) {
        std::memset(s.frame, 0, sizeof s.frame);
        s.frame[0] = byte;
        s.length = 1;
        s.collect = Collect::FRAME;
      } else if (byte != SIO_MFG_FLAG) {
        s.collect = Collect::HUNT;
      }
      return;
    case Collect::FRAME:
      if (s.length == SIO_MFG_FRAME_SIZE) {
        // No room left for the closing "~": the frame is dropped.
        s.collect = byte == SIO_MFG_FLAG ? Collect::FLAG : Collect::HUNT;
        return;
      }
      s.frame[s.length++] = byte;
      if (byte != SIO_MFG_FLAG) return;
      Deliver();
      s.collect = Collect::FLAG;
      return;
  }
}

void SioTaskEntry() {
  for (;;) {
    InterTaskMsg_t* msg = nullptr;
    if (OSQUEUE_PendDebug(S().queue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;
    if (msg == nullptr) continue;
    if (msg->msgType == MSG_SIO_RX_DATA && msg->dataBuf != nullptr) {
      const auto* p = static_cast<const UInt8*>(msg->dataBuf);
      for (UInt16 i = 0; i < msg->dataLength; ++i) Collect(p[i]);
    }
    FreeInterTaskMsg(msg);
  }
}

}  // namespace

void SIO_SetMfgFrameHandler(SIO_MfgFrameHandler_t handler) { S().handler = handler; }

void SIO_Run() {
  State& s = S();
  if (s.task != nullptr) return;
  s.queue = OSQUEUE_CreateDebug(SIO_QUEUE_ENTRIES, sizeof(InterTaskMsg_t*), OSSUSPEND_FIFO,
                                __FILE__, __LINE__);
  OSQUEUE_ChangeName(s.queue, "SIO_Q");
  s.task = OSTASK_Create(SioTaskEntry, "SIO", SIO_TASK_PRIORITY, 4096);
}

void SIO_PortReceive(const UInt8* data, size_t length) {
  State& s = S();
  if (s.queue == nullptr || data == nullptr || length == 0) return;
  // A read longer than one message goes in pieces, in order.
  while (length > 0) {
    const UInt16 n = static_cast<UInt16>(length > 0xFFFF ? 0xFFFF : length);
    InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_SIO_RX_DATA, n);
    if (msg == nullptr) return;
    std::memcpy(msg->dataBuf, data, n);
    if (OSQUEUE_PostDebug(s.queue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS) {
      FreeInterTaskMsg(msg);
      return;
    }
    data += n;
    length -= n;
  }
}

std::vector<UInt8> SIO_PortSent() {
  std::lock_guard<std::mutex> lk(gSentLock);
  return S().sent;
}

size_t SIO_PortWrites() {
  std::lock_guard<std::mutex> lk(gSentLock);
  return S().writes;
}

void SIO_PortClearSent() {
  std::lock_guard<std::mutex> lk(gSentLock);
  S().sent.clear();
  S().writes = 0;
}

void SIO_Reset() {
  State& s = S();
  s.queue = nullptr;
  s.task = nullptr;
  s.handler = nullptr;
  s.collect = Collect::HUNT;
  s.length = 0;
  SIO_PortClearSent();
}
