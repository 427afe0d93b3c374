// The kit heap and its inter-task messages (ChipKit.h, KitMsg.h), its
// traced calls and the physically contiguous heap (KitHeapDbg.h).
//
// Blocks come from the host's allocator; the heap keeps the set of blocks it
// handed out with their sizes (and, for traced calls, file and line), so a
// double free, a foreign pointer or the release of a message already freed
// is caught as a kit fault before any freed memory is read.
// AddressSanitizer watches the blocks themselves. A message is one block:
// the record, then its payload.
//
// Physical blocks are carved first fit out of one mapped region standing
// for the target's uncached memory; the free ranges are kept by offset and
// merged with their neighbours when a block comes back.
//
// Relies on the host kernel (task names, faults, mapped tables).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "KitInternal.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitMsg.h"
#include "kernel/KnMemory.h"

namespace {

struct BlockInfo {
  UInt32 size;
  const char* file;
  int line;
};

std::mutex gHeapLock;
std::unordered_map<void*, BlockInfo>* gBlocks;  // live block -> size and origin
size_t gLiveBytes = 0;
std::atomic<size_t> gLiveMsgs{0};
UInt32 gFailCountdown = 0;  // 0: no refusal armed

std::unordered_map<void*, BlockInfo>& Blocks() {
  if (gBlocks == nullptr) gBlocks = new std::unordered_map<void*, BlockInfo>();
  return *gBlocks;
}

// True when this allocation is the one a test asked to refuse. Heap lock held.
bool RefuseLocked() {
  if (gFailCountdown == 0) return false;
  return --gFailCountdown == 0;
}

// ---- Physical region -----------------------------------------------------------------
constexpr UInt32 kPhysStep = 32;
uint8_t* gPhysBase;                      // host memory of the region, mapped once
std::map<UInt32, UInt32>* gPhysFree;     // offset -> length of each free range
std::map<UInt32, BlockInfo>* gPhysUsed;  // offset -> block
std::map<UInt32, UInt32>& PhysFree() {
  if (gPhysFree == nullptr) {
    gPhysFree = new std::map<UInt32, UInt32>();
    (*gPhysFree)[0] = kKitPhysSize;
  }
  return *gPhysFree;
}
std::map<UInt32, BlockInfo>& PhysUsed() {
  if (gPhysUsed == nullptr) gPhysUsed = new std::map<UInt32, BlockInfo>();
  return *gPhysUsed;
}

bool IsLive(void* block) {
  std::lock_guard<std::mutex> lk(gHeapLock);
  return Blocks().count(block) != 0;
}

}  // namespace

void* OSHEAP_Alloc(UInt32 size) { return OSHEAP_AllocDebug(size, nullptr, 0); }

void* OSHEAP_AllocDebug(UInt32 size, const char* file, int line) {
  if (size == 0) return nullptr;
  {
    std::lock_guard<std::mutex> lk(gHeapLock);
    if (RefuseLocked()) return nullptr;
  }
  void* block = std::malloc(size);
  if (block == nullptr) return nullptr;
  std::lock_guard<std::mutex> lk(gHeapLock);
  Blocks()[block] = BlockInfo{size, file, line};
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
      gLiveBytes -= it->second.size;
      Blocks().erase(it);
      ours = true;
    }
  }
  if (!ours) KitFault("OSHEAP_Delete: block freed twice or not from the kit heap");
  std::free(block);
}

void* OSHEAP_AllocPhysDebug(UInt32 size, UInt32* physAddr, const char* file, int line) {
  if (size == 0) return nullptr;
  UInt32 need = (size + kPhysStep - 1) / kPhysStep * kPhysStep;
  if (need < size) return nullptr;  // wrapped
  std::lock_guard<std::mutex> lk(gHeapLock);
  if (RefuseLocked()) return nullptr;
  if (gPhysBase == nullptr)
    gPhysBase = static_cast<uint8_t*>(KnMapZeroedTable(kKitPhysSize, 4096, "kit uncached heap"));
  std::map<UInt32, UInt32>& free = PhysFree();
  for (auto it = free.begin(); it != free.end(); ++it) {
    if (it->second < need) continue;
    UInt32 offset = it->first;
    UInt32 left = it->second - need;
    free.erase(it);
    if (left > 0) free[offset + need] = left;
    PhysUsed()[offset] = BlockInfo{need, file, line};
    if (physAddr != nullptr) *physAddr = kKitPhysBase + offset;
    return gPhysBase + offset;
  }
  return nullptr;
}

void OSHEAP_FreePhysDebug(void* block, const char* file, int line) {
  if (block == nullptr) return;
  bool ours = false;
  {
    std::lock_guard<std::mutex> lk(gHeapLock);
    uint8_t* p = static_cast<uint8_t*>(block);
    if (gPhysBase != nullptr && p >= gPhysBase && p < gPhysBase + kKitPhysSize) {
      UInt32 offset = static_cast<UInt32>(p - gPhysBase);
      auto used = PhysUsed().find(offset);
      if (used != PhysUsed().end()) {
        UInt32 length = used->second.size;
        PhysUsed().erase(used);
        std::map<UInt32, UInt32>& free = PhysFree();
        auto next = free.lower_bound(offset);
        if (next != free.end() && offset + length == next->first) {
          length += next->second;
          next = free.erase(next);
        }
        if (next != free.begin()) {
          auto prev = std::prev(next);
          if (prev->first + prev->second == offset) {
            prev->second += length;
            ours = true;
          }
        }
        if (!ours) free[offset] = length;
        ours = true;
      }
    }
  }
  if (!ours) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "OSHEAP_FreePhys: block freed twice or not from the uncached heap (%s:%d)",
                  file != nullptr ? file : "?", line);
    KitFault(text);
  }
}

std::vector<KitHeapBlock> KitHeapLiveList() {
  std::lock_guard<std::mutex> lk(gHeapLock);
  std::vector<KitHeapBlock> out;
  for (const auto& [block, info] : Blocks())
    out.push_back(KitHeapBlock{info.size, info.file != nullptr ? info.file : "", info.line, false});
  for (const auto& [offset, info] : PhysUsed())
    out.push_back(KitHeapBlock{info.size, info.file != nullptr ? info.file : "", info.line, true});
  return out;
}

size_t KitPhysLiveBlocks() {
  std::lock_guard<std::mutex> lk(gHeapLock);
  return PhysUsed().size();
}

void KitHeapFailAllocation(UInt32 n) {
  std::lock_guard<std::mutex> lk(gHeapLock);
  gFailCountdown = n;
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
