// Operating-system adaptation of the flash library.
//
// The pool is one static array. Blocks are handed out first fit and
// returned with OAM_Free, so contexts that the library takes at every
// partition open or format come back at close; a pool that was only ever
// handed out would run dry after enough open and close cycles.
// Semaphores are kernel semaphores named "QUORIN SEM" (count 1, priority
// order); before the kernel runs tasks a creation only reserves the slot and
// every acquire and release is a no-op, so the flash can be read during
// start-up; the same holds while the OS layer has switched all mutexes off
// for a crash report.
// The pool is host memory mapped at start-up (it holds only the library's own
// records, which point into the pool or at globals), not a global.
#include "Quorin2OAM.h"

#include <cstring>

#include "OsAL.h"
#include "SysBase.h"
#include "kernel/Kernel.h"
#include "kernel/KnMemory.h"

namespace {

// The pool, mapped at its first use: a start that allocates nothing from it
// maps none.
UINT8* OamPool() {
  static UINT8* const pool = static_cast<UINT8*>(KnMapZeroedTable(OAM_POOL_SIZE, 8, "OAM pool"));
  return pool;
}
UINT32 gOamPoolUsed;

struct OamSm {
  BOOL bUsed;
  void* pKernelSem;  // KnSemaphore*, null while only reserved
};
OamSm gOamSm[OAM_MAX_SM];
UINT32 gOamTimeBase;

BOOL KernelRunsTasks() { return KnCurrentTask() != nullptr; }

BOOL MutexesOff() { return _OsIsAllMutexDisabled(); }

UINT32 NowMs() {
  if (KnCurrentTask() != nullptr || KnInInterrupt()) return (UINT32)SysTicksToMs(KnGetTicks());
  return 0;
}

void CreateKernelSem(OamSm& s) {
  if (s.pKernelSem == nullptr) s.pKernelSem = KnCreateSemaphore("QUORIN SEM", 1);
}

}  // namespace

namespace {

// Live blocks of the pool, sorted by offset. Sizes live here rather than in
// a header before each block, so blocks are packed exactly as requested.
struct OamBlock {
  UINT32 nOff;
  UINT32 nSize;
};
OamBlock gOamBlocks[OAM_MAX_BLOCKS];
UINT32 gOamBlockCnt;
UINT32 gOamLive;

int MaskInterrupts() { return (KnCurrentTask() != nullptr) ? KnDisableInterrupts() : -1; }
void UnmaskInterrupts(int prev) {
  if (prev != -1) KnRestoreInterrupts(prev);
}

void RecalcHighWater() {
  gOamPoolUsed =
      gOamBlockCnt ? gOamBlocks[gOamBlockCnt - 1].nOff + gOamBlocks[gOamBlockCnt - 1].nSize : 0;
}

}  // namespace

void* OAM_Malloc(UINT32 nSize) {
  UINT32 n = (nSize + 3u) & ~3u;
  if (n == 0) n = 4;
  int prev = MaskInterrupts();
  void* p = nullptr;
  BOOL tableFull = gOamBlockCnt >= OAM_MAX_BLOCKS;
  if (!tableFull && n <= OAM_POOL_SIZE) {
    // First fit over the gaps that returned blocks left, then the top.
    // Blocks start on 8-byte boundaries: the host's records hold pointers.
    UINT32 end = 0, at = gOamBlockCnt;
    for (UINT32 i = 0; i < gOamBlockCnt; ++i) {
      if (gOamBlocks[i].nOff >= end && gOamBlocks[i].nOff - end >= n) {
        at = i;
        break;
      }
      end = (gOamBlocks[i].nOff + gOamBlocks[i].nSize + 7u) & ~7u;
    }
    if (at < gOamBlockCnt || (end <= OAM_POOL_SIZE && OAM_POOL_SIZE - end >= n)) {
      for (UINT32 i = gOamBlockCnt; i > at; --i) gOamBlocks[i] = gOamBlocks[i - 1];
      gOamBlocks[at] = OamBlock{end, n};
      ++gOamBlockCnt;
      gOamLive += n;
      p = OamPool() + end;
      RecalcHighWater();
    }
  }
  UnmaskInterrupts(prev);
  if (p == nullptr) {
    _SysSaveAssertMsg("OAM_Malloc: pool exhausted (%u bytes asked, %u used, %u blocks)\n",
                      (unsigned)nSize, (unsigned)gOamLive, (unsigned)gOamBlockCnt);
    NEVER_GET_HERE();
  }
  return p;
}

void OAM_Free(void* pMem) {
  if (pMem == nullptr) return;
  UINT8* q = static_cast<UINT8*>(pMem);
  int prev = MaskInterrupts();
  BOOL found = FALSE;
  UINT8* const pool = OamPool();
  if (q >= pool && q < pool + OAM_POOL_SIZE) {
    UINT32 off = (UINT32)(q - pool);
    for (UINT32 i = 0; i < gOamBlockCnt; ++i) {
      if (gOamBlocks[i].nOff != off) continue;
      gOamLive -= gOamBlocks[i].nSize;
      for (UINT32 k = i + 1; k < gOamBlockCnt; ++k) gOamBlocks[k - 1] = gOamBlocks[k];
      --gOamBlockCnt;
      RecalcHighWater();
      found = TRUE;
      break;
    }
  }
  UnmaskInterrupts(prev);
  // A pointer the pool never handed out, or one returned twice.
  REQUIRE(found);
}

void OAM_Memcpy(void* pDst, const void* pSrc, UINT32 nLen) {
  if (nLen != 0) std::memmove(pDst, pSrc, nLen);
}

void OAM_Memset(void* pDst, UINT8 nVal, UINT32 nLen) {
  if (nLen != 0) std::memset(pDst, nVal, nLen);
}

INT32 OAM_Memcmp(const void* pSrc, const void* pDst, UINT32 nLen) {
  return nLen == 0 ? 0 : std::memcmp(pSrc, pDst, nLen);
}

BOOL OAM_CreateSM(UINT32* pHandle) {
  for (UINT32 i = 0; i < (UINT32)OAM_MAX_SM; ++i) {
    if (gOamSm[i].bUsed) continue;
    gOamSm[i].bUsed = TRUE;
    gOamSm[i].pKernelSem = nullptr;
    if (KernelRunsTasks()) CreateKernelSem(gOamSm[i]);
    *pHandle = i;
    return TRUE;
  }
  _SysSaveAssertMsg("OAM_CreateSM: all %d semaphores in use\n", OAM_MAX_SM);
  NEVER_GET_HERE();
  return FALSE;
}

BOOL OAM_DestroySM(UINT32 nHandle) {
  if (nHandle < (UINT32)OAM_MAX_SM) {
    if (gOamSm[nHandle].pKernelSem != nullptr && KernelRunsTasks())
      KnDeleteSemaphore(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem));
    gOamSm[nHandle].bUsed = FALSE;
    gOamSm[nHandle].pKernelSem = nullptr;
  }
  return TRUE;
}

BOOL OAM_AcquireSM(UINT32 nHandle) {
  if (!KernelRunsTasks() || MutexesOff() || nHandle >= (UINT32)OAM_MAX_SM) return TRUE;
  CreateKernelSem(gOamSm[nHandle]);
  if (gOamSm[nHandle].pKernelSem != nullptr)
    KnObtain(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem), KN_SUSPEND);
  return TRUE;
}

BOOL OAM_ReleaseSM(UINT32 nHandle) {
  if (!KernelRunsTasks() || MutexesOff() || nHandle >= (UINT32)OAM_MAX_SM) return TRUE;
  if (gOamSm[nHandle].pKernelSem != nullptr)
    KnRelease(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem));
  return TRUE;
}

UINT32 OAM_GetROLockFlag() { return 1; }
UINT32 OAM_Pa2Va(UINT32 nPAddr) { return nPAddr; }
INT32 OAM_ResetTimer() {
  gOamTimeBase = NowMs();
  return 0;
}
UINT32 OAM_GetTime() { return NowMs() - gOamTimeBase; }

void OAM_WaitNMSec(UINT32 nNMSec) {
  // A busy loop of 1000 counter increments per unit, as on the target; in
  // a kernel run the time it stands for is burnt on the virtual clock.
  volatile UINT32 counter = 0;
  for (UINT32 i = 0; i < nNMSec; ++i)
    for (UINT32 j = 0; j < 1000; ++j) counter = counter + 1;
  if (KnCurrentTask() != nullptr && nNMSec != 0) KnBurn(nNMSec);
}

void OAM_Debug(const char* pFmt, ...) { (void)pFmt; }

// The NAND controller runs without interrupts: nothing to set up or mask.
void OAM_InitInt(UINT32 /*nLogIntId*/) {}
void OAM_BindInt(UINT32 /*nLogIntId*/, UINT32 /*nPhyIntId*/) {}
void OAM_EnableInt(UINT32 /*nLogIntId*/, UINT32 /*nPhyIntId*/) {}
void OAM_DisableInt(UINT32 /*nLogIntId*/, UINT32 /*nPhyIntId*/) {}
void OAM_ClearInt(UINT32 /*nLogIntId*/, UINT32 /*nPhyIntId*/) {}

void OAM_Idle() {
  // Gives the processor away for one tick while the library polls, but only
  // from a task and never during crash handling, when nothing may block.
  if (KernelRunsTasks() && !KnInInterrupt() && !MutexesOff()) KnSleep(1);
}

UINT32 _OamPoolUsed() { return gOamPoolUsed; }
UINT32 _OamPoolLive() { return gOamLive; }
