// File names and return addresses of traced blocks as 32-bit words.
//
// A traced block's header and a free chunk's head keep the caller's file
// name in 32 bits, as on the target. On this 64-bit host the name pointer is
// entered once into a fixed table and the block keeps its index. Standard
// entry points record the caller's return address as the line; it is kept
// as a signed 32-bit distance from a code anchor of this library.
//
// The table is only written under the heap lock (or before the OS layer
// runs any task), like the rest of the memory manager's state.
#include <cstdint>

#include "MemMgrPriv.h"

const char MEM_FILE_LR[] = "LR";

namespace {

constexpr int MEM_FILE_NAME_MAX = 4096;      // distinct file names kept
constexpr int MEM_FILE_NAME_HASH = 8192;     // open-addressing slots (power of two)
constexpr UINT32 MEM_FILE_NAME_UNKNOWN = 1;  // reference given when the table is full
const char kUnknownName[] = "?";

const char* gMemFileNames[MEM_FILE_NAME_MAX];  // by reference; 0 = NULL, 1 = "?"
UINT16 gMemFileNameSlots[MEM_FILE_NAME_HASH];  // reference per slot, 0 = empty
int gMemFileNameCount = 2;
const char* gLastName;
UINT32 gLastRef;

inline UINT32 HashOf(const char* s) {
  uintptr_t v = reinterpret_cast<uintptr_t>(s);
  v ^= v >> 17;
  v *= 0x9E3779B97F4A7C15ull;
  return (UINT32)(v >> 40) & (MEM_FILE_NAME_HASH - 1);
}

}  // namespace

UINT32 _MemFileNameRef(const char* szFileName) {
  if (szFileName == nullptr) return 0;
  if (szFileName == gLastName) return gLastRef;
  UINT32 slot = HashOf(szFileName);
  for (;;) {
    UINT16 ref = gMemFileNameSlots[slot];
    if (ref == 0) break;
    if (gMemFileNames[ref] == szFileName) {
      gLastName = szFileName;
      gLastRef = ref;
      return ref;
    }
    slot = (slot + 1) & (MEM_FILE_NAME_HASH - 1);
  }
  if (gMemFileNameCount >= MEM_FILE_NAME_MAX) return MEM_FILE_NAME_UNKNOWN;
  UINT16 ref = (UINT16)gMemFileNameCount++;
  gMemFileNames[ref] = szFileName;
  gMemFileNameSlots[slot] = ref;
  gLastName = szFileName;
  gLastRef = ref;
  return ref;
}

const char* _MemFileNameOf(UINT32 ref) {
  if (ref == MEM_FILE_NAME_UNKNOWN) return kUnknownName;
  if (ref == 0 || ref >= (UINT32)gMemFileNameCount) return ref == 0 ? "(null)" : kUnknownName;
  return gMemFileNames[ref];
}

int _MemCodeAddrToLine(const void* addr) {
  intptr_t d = reinterpret_cast<intptr_t>(addr) - reinterpret_cast<intptr_t>(&_MemCodeAddrToLine);
  return (int)((UINT32)d & ~1u);
}

const void* _MemLineToCodeAddr(int line) {
  return reinterpret_cast<const void*>(reinterpret_cast<intptr_t>(&_MemCodeAddrToLine) +
                                       (intptr_t)line);
}
