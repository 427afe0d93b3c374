// Operating-system adaptation of the flash library.
//
// The pool is one static array handed out in order and never returned, as
// the library allocates all its contexts once at volume and partition open.
// Semaphores are kernel semaphores named "QRN SEM" (count 1, priority
// order); before the kernel runs tasks a creation only reserves the slot and
// every acquire and release is a no-op, so the flash can be read during
// start-up; the same holds while the OS layer has switched all mutexes off
// for a crash report.
#include "QuorinOam.h"

#include <cstring>

#include "OsAL.h"
#include "SysBase.h"

#ifdef QRN_HAS_KERNEL
#include "kernel/Kernel.h"
#endif

// Provided by the OS layer; absent when it is not linked in (a pure flash
// library test), in which case the switch counts as on.

namespace {

alignas(8) UINT8 gOamPool[OAM_POOL_SIZE];
UINT32 gOamPoolUsed;

struct OamSm {
  BOOL bUsed;
  void* pKernelSem;  // KnSemaphore*, null while only reserved
};
OamSm gOamSm[OAM_MAX_SM];
UINT32 gOamTimeBase;

BOOL KernelRunsTasks() {
#ifdef QRN_HAS_KERNEL
  return KnCurrentTask() != nullptr;
#else
  return FALSE;
#endif
}

BOOL MutexesOff() { return _OsIsAllMutexDisabled(); }

UINT32 NowMs() {
#ifdef QRN_HAS_KERNEL
  if (KnCurrentTask() != nullptr || KnInInterrupt()) return (UINT32)((UINT64)KnGetTicks() * 1000 / 1024);
#endif
  return 0;
}

void CreateKernelSem(OamSm& s) {
#ifdef QRN_HAS_KERNEL
  if (s.pKernelSem == nullptr) s.pKernelSem = KnCreateSemaphore("QRN SEM", 1);
#else
  (void)s;
#endif
}

}  // namespace

void* OAM_Malloc(UINT32 nSize) {
  UINT32 n = (nSize + 3u) & ~3u;
#ifdef QRN_HAS_KERNEL
  int prev = (KnCurrentTask() != nullptr) ? KnDisableInterrupts() : -1;
#endif
  void* p = nullptr;
  if (OAM_POOL_SIZE - gOamPoolUsed >= n) {
    p = gOamPool + gOamPoolUsed;
    gOamPoolUsed += n;
  }
#ifdef QRN_HAS_KERNEL
  if (prev != -1) KnRestoreInterrupts(prev);
#endif
  if (p == nullptr) {
    _SysSaveAssertMsg("OAM_Malloc: pool exhausted (%u bytes asked, %u used)\n", (unsigned)nSize,
                      (unsigned)gOamPoolUsed);
    NEVER_GET_HERE();
  }
  return p;
}

void OAM_Free(void* pMem) { (void)pMem; }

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
#ifdef QRN_HAS_KERNEL
    if (gOamSm[nHandle].pKernelSem != nullptr && KernelRunsTasks())
      KnDeleteSemaphore(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem));
#endif
    gOamSm[nHandle].bUsed = FALSE;
    gOamSm[nHandle].pKernelSem = nullptr;
  }
  return TRUE;
}

BOOL OAM_AcquireSM(UINT32 nHandle) {
  if (!KernelRunsTasks() || MutexesOff() || nHandle >= (UINT32)OAM_MAX_SM) return TRUE;
#ifdef QRN_HAS_KERNEL
  CreateKernelSem(gOamSm[nHandle]);
  if (gOamSm[nHandle].pKernelSem != nullptr)
    KnObtain(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem), KN_SUSPEND);
#endif
  return TRUE;
}

BOOL OAM_ReleaseSM(UINT32 nHandle) {
  if (!KernelRunsTasks() || MutexesOff() || nHandle >= (UINT32)OAM_MAX_SM) return TRUE;
#ifdef QRN_HAS_KERNEL
  if (gOamSm[nHandle].pKernelSem != nullptr)
    KnRelease(static_cast<KnSemaphore*>(gOamSm[nHandle].pKernelSem));
#endif
  return TRUE;
}

UINT32 OAM_GetROLockFlag() { return 1; }
UINT32 OAM_Pa2Va(UINT32 nPAddr) { return nPAddr; }
void OAM_ResetTimer() { gOamTimeBase = NowMs(); }
UINT32 OAM_GetTime() { return NowMs() - gOamTimeBase; }

void OAM_WaitNMSec(UINT32 nNMSec) {
  // A busy loop of 1000 counter increments per unit, as on the target; in
  // a kernel run the time it stands for is burnt on the virtual clock.
  volatile UINT32 counter = 0;
  for (UINT32 i = 0; i < nNMSec; ++i)
    for (UINT32 j = 0; j < 1000; ++j) counter = counter + 1;
#ifdef QRN_HAS_KERNEL
  if (KnCurrentTask() != nullptr && nNMSec != 0) KnBurn(nNMSec);
#endif
}

void OAM_Debug(const char* pFmt, ...) { (void)pFmt; }

UINT32 _OamPoolUsed() { return gOamPoolUsed; }
