// The kit heap and its inter-task messages (ChipKit.h, KitMsg.h).
//
// Blocks come from the host's allocator; the heap keeps the set of blocks it
// handed out with their sizes, so a double free, a foreign pointer or the
// release of a message already freed is caught as a kit fault before any
// freed memory is read. AddressSanitizer watches the blocks themselves. A
// message is one block: the record, then its payload.
//
// Relies on the host kernel (task names, faults).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "KitInternal.h"
#include "chipkit/KitMsg.h"

namespace {

std::mutex gHeapLock;
std::unordered_map<void*, UInt32>* gBlocks;  // live block -> size
size_t gLiveBytes = 0;
std::atomic<size_t> gLiveMsgs{0};

std::unordered_map<void*, UInt32>& Blocks() {
  if (gBlocks == nullptr) gBlocks = new std::unordered_map<void*, UInt32>();
  return *gBlocks;
}

bool IsLive(void* block) {
  std::lock_guard<std::mutex> lk(gHeapLock);
  return Blocks().count(block) != 0;
}

}  // namespace

void* OSHEAP_Alloc(UInt32 size) {
  if (size == 0) return nullptr;
  void* block = std::malloc(size);
  if (block == nullptr) return nullptr;
  std::lock_guard<std::mutex> lk(gHeapLock);
  Blocks()[block] = size;
  gLiveBytes += size;
  return block;
}

void OSHEAP_Delete(void* block) {
  if (block == nullptr) return;
  bool ours = false;
  {
    std::lock_guard<std::mutex> lk(gHeapLock);
    auto it = Blocks().find(block);
    if (it != Blocks().end()) {
      gLiveBytes -= it->second;
      Blocks().erase(it);
      ours = true;
    }
  }
  if (!ours) KitFault("OSHEAP_Delete: block freed twice or not from the kit heap");
  std::free(block);
}

size_t KitHeapLiveBlocks() {
  std::lock_guard<std::mutex> lk(gHeapLock);
  return Blocks().size();
}

size_t KitHeapLiveBytes() {
  std::lock_guard<std::mutex> lk(gHeapLock);
  return gLiveBytes;
}

// ---- Messages --------------------------------------------------------------------------

const char* KitMsgTypeName(UInt16 msgType) {
#define KIT_MSG_TYPE_CASE_(name, value) \
  case value:                           \
    return #name;
  switch (msgType) {
    KIT_MSG_TYPE_LIST(KIT_MSG_TYPE_CASE_)
    default:
      return "";
  }
#undef KIT_MSG_TYPE_CASE_
}

InterTaskMsg_t* AllocInterTaskMsgFromHeapDbg(MsgType_t msgType, UInt16 dataLength,
                                             const char* /*file*/, int /*line*/) {
  void* block = OSHEAP_Alloc(static_cast<UInt32>(sizeof(InterTaskMsg_t)) + dataLength);
  if (block == nullptr) return nullptr;
  std::memset(block, 0, sizeof(InterTaskMsg_t) + dataLength);
  InterTaskMsg_t* msg = static_cast<InterTaskMsg_t*>(block);
  msg->msgType = msgType;
  msg->dataLength = dataLength;
  msg->usageCount = 1;
  msg->dataBuf = dataLength > 0 ? msg + 1 : nullptr;
  KnTask* self = KnInInterrupt() ? nullptr : KnCurrentTask();
  if (self != nullptr) std::strncpy(msg->sender, KnTaskName(self), sizeof(msg->sender) - 1);
  ++gLiveMsgs;
  return msg;
}

void FreeInterTaskMsgDbg(InterTaskMsg_t* msg, const char* file, int line) {
  if (msg == nullptr) return;
  bool last = false;
  {
    kit::Masked m;
    // A freed message is never read: its block may belong to someone else.
    bool live = IsLive(msg);
    if (!live || msg->usageCount == 0) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "FreeInterTaskMsg: message %s released with no reference left (%s:%d)",
                    live ? KitMsgTypeName(msg->msgType) : "already freed",
                    file != nullptr ? file : "?", line);
      KitFault(text);
    }
    last = --msg->usageCount == 0;
  }
  if (!last) return;
  --gLiveMsgs;
  OSHEAP_Delete(msg);
}

void InterTaskMsgSetUsageCount(InterTaskMsg_t* msg, UInt8 count) {
  if (msg == nullptr) return;
  if (count == 0) KitFault("InterTaskMsgSetUsageCount: a message needs at least one reference");
  kit::Masked m;
  msg->usageCount = count;
}

size_t KitLiveInterTaskMsgs() { return gLiveMsgs.load(); }
