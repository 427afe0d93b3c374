// Flash block device of the device manager (see DevFlashMem.h): sector
// reads, writes and deletes of the NAND FAT partition under the "STL"
// mutex, the choice of transfer buffer (the caller's physical buffer, the
// static NAND bounce buffer, or a temporary heap block for large
// requests), and the forwarded NAND header, download-flag and generic
// flash services.
//
// The two mutexes come into being at the first call after the OS layer
// reports itself initialised; before that there is no task to exclude and
// taking them does nothing (start-up reads the flash before tasks run).
// Relies on the sector translation layer, raw NAND access, the OS layer and
// the memory manager.
#include "DevFlashMem.h"

#include <cstring>

#include "MemMgr.h"
#include "NandFlash.h"
#include "OsAL.h"
#include "Pnl.h"
#include "Stl.h"

namespace {

constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_DEVMGR);
constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_DEVMGR);
constexpr UINT32 kBounceBytes = DEV_FLASH_BOUNCE_SECTORS * DEV_FLASH_SECTOR_SIZE;

HMutex ghBlockDeviceNandMutex = HOBJ_NOT_CREATED;  // "STL"
HMutex ghBlockDeviceMassMutex = HOBJ_NOT_CREATED;  // "MASS"
alignas(8) UINT8 gNandPhysicalBuf[kBounceBytes];
alignas(8) UINT8 gMassPhysicalBuf[kBounceBytes];
BOOL bNandPhysicalBufUsed = FALSE;
UINT32 gBounceWaits = 0;
UINT32 gTempBuffers = 0;

void CreateMutexes() {
  if (SysGetModuleStatus(MID_OSAL) != SYS_MODULE_STATUS_INITIALIZED) return;
  if (ghBlockDeviceNandMutex == HOBJ_NOT_CREATED) ghBlockDeviceNandMutex = OsCreateMutex("STL");
  if (ghBlockDeviceMassMutex == HOBJ_NOT_CREATED) ghBlockDeviceMassMutex = OsCreateMutex("MASS");
}

bool MutexUsable(HMutex h) { return h != HOBJ_NOT_CREATED && h != INVALID_HOBJ; }
void LockStl() {
  if (MutexUsable(ghBlockDeviceNandMutex)) OsAcquireMutex(ghBlockDeviceNandMutex);
}
void UnlockStl() {
  if (MutexUsable(ghBlockDeviceNandMutex)) OsReleaseMutex(ghBlockDeviceNandMutex);
}

// Takes the NAND bounce buffer, waiting while another task holds it. The
// taken-mark is set under the mutex but the mutex is not held while the
// owner copies, so other tasks' transfers with their own buffers go on.
UINT8* GetNandPhysicalBuf() {
  UINT32 waits = 0;
  for (;;) {
    LockStl();
    if (!bNandPhysicalBufUsed) {
      bNandPhysicalBufUsed = TRUE;
      UnlockStl();
      return gNandPhysicalBuf;
    }
    UnlockStl();
    ++waits;
    ++gBounceWaits;
    SysDebugPrintf(kDbgInfo,
                   "FlashBlockDevice: __GetMutexOfNandPhysicalBuf waiting other task file api "
                   "finished (%d)times \n",
                   static_cast<int>(waits));
    OsSleep(DEV_FLASH_BOUNCE_WAIT_MS);
  }
}

void PutNandPhysicalBuf() {
  LockStl();
  bNandPhysicalBufUsed = FALSE;
  UnlockStl();
}

// The buffer a transfer goes through, and how to give it back.
struct Transfer {
  UINT8* pBuf = nullptr;
  enum Kind { Caller, Temporary, NandBounce, MassBounce } kind = Caller;
};

bool ChooseBuffer(UINT32 nVol, UINT32 nNumOfScts, UINT8* pCaller, Transfer* t) {
  if (MemIsPhysicalAddr(pCaller)) {
    t->pBuf = pCaller;
    t->kind = Transfer::Caller;
    return true;
  }
  if (nNumOfScts > DEV_FLASH_BOUNCE_SECTORS) {
    t->pBuf =
        static_cast<UINT8*>(MemAlloc(static_cast<size_t>(nNumOfScts) * DEV_FLASH_SECTOR_SIZE));
    t->kind = Transfer::Temporary;
    if (t->pBuf == nullptr) return false;
    ++gTempBuffers;
    return true;
  }
  if (nVol == FM_VOL_ST_TYPE_NAND) {
    t->pBuf = GetNandPhysicalBuf();
    t->kind = Transfer::NandBounce;
  } else {
    t->pBuf = gMassPhysicalBuf;
    t->kind = Transfer::MassBounce;
  }
  return true;
}

void ReleaseBuffer(const Transfer& t) {
  if (t.kind == Transfer::Temporary)
    MemFree(t.pBuf);
  else if (t.kind == Transfer::NandBounce)
    PutNandPhysicalBuf();
}

bool VolumeOk(UINT32 nVol, const char* szWhat) {
  if (nVol < FM_VOL_ST_TYPE_MAX) return true;
  _SysSaveAssertMsg("%s : Invalid nVol(%d)\n", szWhat, static_cast<int>(nVol));
  REQUIRE_TEXT(FALSE, "nVol<FM_VOL_ST_TYPE_MAX");
  return false;
}

INT32 ReadWrite(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts, UINT8* pBuf, bool bWrite) {
  const char* what = bWrite ? "FlashBlockDeviceWrite" : "FlashBlockDeviceRead";
  if (!VolumeOk(nVol, what)) return 0;
  SysDebugPrintf(kDbgInfo, "%s : begin nVol(%d) sector(%u) count(%u)\n", what,
                 static_cast<int>(nVol), nFirstSector, nNumOfScts);
  CreateMutexes();
  if (nVol == FM_VOL_ST_TYPE_MASS) {
    // The mass-storage volume is accepted but not served here.
    SysDebugPrintf(kDbgInfo, "%s : end nVol(%d) not served\n", what, static_cast<int>(nVol));
    return 0;
  }
  if (nNumOfScts == 0) return 1;
  if (!REQUIRE(pBuf != NULL)) return 0;
  Transfer t;
  if (!ChooseBuffer(nVol, nNumOfScts, pBuf, &t)) {
    SysDebugPrintf(kDbgErr, "%s : no buffer for %u sectors\n", what, nNumOfScts);
    return 0;
  }
  const size_t bytes = static_cast<size_t>(nNumOfScts) * DEV_FLASH_SECTOR_SIZE;
  if (bWrite && t.pBuf != pBuf) std::memcpy(t.pBuf, pBuf, bytes);
  LockStl();
  INT32 r = bWrite ? STL_Write(0, DEV_FLASH_FAT_PARTITION, nFirstSector, nNumOfScts, t.pBuf)
                   : STL_Read(0, DEV_FLASH_FAT_PARTITION, nFirstSector, nNumOfScts, t.pBuf);
  UnlockStl();
  if (!bWrite && r == STL_SUCCESS && t.pBuf != pBuf) std::memcpy(pBuf, t.pBuf, bytes);
  ReleaseBuffer(t);
  if (r != STL_SUCCESS) {
    if (bWrite)
      SysDebugPrintf(kDbgErr, "FlashBlockDeviceWrite : Write failed. nVol(%d) error code(%d)\n",
                     static_cast<int>(nVol), static_cast<int>(r));
    else
      SysDebugPrintf(kDbgErr, "FlashBlockDeviceRead : Read failed. nVol(%d) error code(%d)\n",
                     static_cast<int>(nVol), static_cast<int>(r));
    return 0;
  }
  SysDebugPrintf(kDbgInfo, "%s : end nVol(%d)\n", what, static_cast<int>(nVol));
  return 1;
}

}  // namespace

INT32 FlashBlockDeviceRead(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts, UINT8* pBuf) {
  return ReadWrite(nVol, nFirstSector, nNumOfScts, pBuf, false);
}

INT32 FlashBlockDeviceWrite(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts, UINT8* pBuf) {
  return ReadWrite(nVol, nFirstSector, nNumOfScts, pBuf, true);
}

INT32 FlashBlockDeviceDelete(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts) {
  if (!VolumeOk(nVol, "FlashBlockDeviceDelete")) return 0;
  SysDebugPrintf(kDbgInfo, "FlashBlockDeviceDelete : begin nVol(%d) sector(%u) count(%u)\n",
                 static_cast<int>(nVol), nFirstSector, nNumOfScts);
  CreateMutexes();
  if (nVol == FM_VOL_ST_TYPE_MASS) return 1;
  LockStl();
  INT32 r = STL_Delete(0, DEV_FLASH_FAT_PARTITION, nFirstSector, nNumOfScts);
  UnlockStl();
  if (r != STL_SUCCESS) {
    SysDebugPrintf(kDbgErr, "FlashBlockDeviceDelete : Delete failed. nVol(%d) error code(%d)\n",
                   static_cast<int>(nVol), static_cast<int>(r));
    return 0;
  }
  SysDebugPrintf(kDbgInfo, "FlashBlockDeviceDelete : end nVol(%d)\n", static_cast<int>(nVol));
  return 1;
}

BOOL FlashPrtNandInfo() { return OemPrtNandInfo(); }
BOOL DevGetHomeDLFlag(UINT32* pFlag) { return OemGetHomeDLFlag(pFlag); }
BOOL DevSetHomeDLFlag(UINT32 uFlag) { return OemSetHomeDLFlag(uFlag); }

BOOL FlashOpen() { return OemFlashOpen(); }
void FlashClose() { OemFlashClose(); }

INT32 FlashRead(UINT32 uStartAddr, UINT8* pBuffer, UINT32 uSize) {
  if (!REQUIRE_TEXT(pBuffer != nullptr, "pBuffer != NULL")) return 0;
  return OemFlashRead(uStartAddr, pBuffer, uSize) ? 1 : 0;
}

INT32 FlashWrite(UINT32 uStartAddr, UINT8* pBuffer, UINT32 uSize) {
  if (!REQUIRE_TEXT(pBuffer != nullptr, "pBuffer != NULL")) return 0;
  return OemFlashWrite(uStartAddr, pBuffer, uSize) ? 1 : 0;
}

INT32 FlashErase(UINT32 uStartAddr) { return OemFlashErase(uStartAddr) ? 1 : 0; }

UINT32 _DevFlashMemBounceWaits() { return gBounceWaits; }
UINT32 _DevFlashMemTempBuffers() { return gTempBuffers; }

void _DevFlashMemTakeNandBuffer() {
  CreateMutexes();
  GetNandPhysicalBuf();
}
void _DevFlashMemGiveNandBuffer() { PutNandPhysicalBuf(); }
