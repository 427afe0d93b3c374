// The FAT library's private last-in-first-out scratch stack: keeps the
// large records of deep file-system call chains off the task stacks
// without heap allocation. Blocks are whole 32-bit words and must be given
// back in reverse order.
#include <cstring>

#include "kelda4_internal.h"

t_ess_pstack stEPS;

INT32 ess_pstack_init() {
  stEPS.udwMaximumDepth = 0;
  stEPS.udwStackDepth = 0;
  stEPS.pHeapBase = &stEPS.udwHeapDataArray[1];
  stEPS.pHeapData = &stEPS.udwHeapDataArray[2];
  stEPS.pHeapTop = &stEPS.udwHeapDataArray[ESS_PSTACK_WORDS + 2];
  *stEPS.pHeapBase = ESS_PSTACK_GUARD_LOW;
  *stEPS.pHeapTop = ESS_PSTACK_GUARD_HIGH;
  std::memset(stEPS.pHeapData, 0, ESS_PSTACK_HEAP_SIZE_IN_BYTE);
  return 0;
}

namespace {
// Words of a block: whole 32-bit words, rounded to an even count so that
// every block stays 8-byte aligned.
UINT32 WordsOf(UINT32 dwSize) { return ((dwSize + 7) / 8) * 2; }
}  // namespace

void* _ess_pstack_get(UINT32 dwSize, INT32 bClear) {
  UINT32 words = WordsOf(dwSize);
  if (stEPS.pHeapData == nullptr || words > ESS_PSTACK_WORDS - stEPS.udwStackDepth) return nullptr;
  UINT32* p = stEPS.pHeapData + stEPS.udwStackDepth;
  stEPS.udwStackDepth += words;
  if (stEPS.udwStackDepth > stEPS.udwMaximumDepth) stEPS.udwMaximumDepth = stEPS.udwStackDepth;
  if (bClear) std::memset(p, 0, static_cast<size_t>(words) * 4);
  return p;
}

INT32 _ess_pstack_put(void* p, UINT32 dwSize) {
  UINT32 words = WordsOf(dwSize);
  if (words > stEPS.udwStackDepth) return -1;
  if (p != stEPS.pHeapData + (stEPS.udwStackDepth - words)) return -1;
  stEPS.udwStackDepth -= words;
  return 0;
}

UINT32 ess_pstack_free() { return (ESS_PSTACK_WORDS - stEPS.udwStackDepth) * 4; }
UINT32 ess_pstack_usage() { return stEPS.udwStackDepth * 4; }
UINT32 ess_pstack_maximum_usage() { return stEPS.udwMaximumDepth * 4; }

INT32 ess_pstack_guards_ok() {
  return stEPS.pHeapBase != nullptr && *stEPS.pHeapBase == ESS_PSTACK_GUARD_LOW &&
         *stEPS.pHeapTop == ESS_PSTACK_GUARD_HIGH;
}
