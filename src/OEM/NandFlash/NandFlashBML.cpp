// Raw NAND access: initialisation of the block management layer's volume 0,
// byte-addressed reads with the partial-sector buffer, whole-sector writes
// and block erases confined to the write windows, the flash mutex, and the
// small fixed entry points of the raw flash interface. See NandFlash.h.
//
// Relies on the block management layer (Bml.h), the OS layer's mutexes and
// the kernel's interrupt mask, and the system base for reports (module
// MID_FLASH).
#include <cstring>

#include "Bml.h"
#include "NandFlash.h"
#include "OsAL.h"
#include "kernel/Kernel.h"

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FLASH);

HMutex hFlashMutex = HOBJ_NOT_CREATED;
UINT8 FlashAlignedBuf[FLASH_ALIGNED_BUF_SIZE];  // partial sectors, under the flash mutex
BOOL gFlashFirstUse = TRUE;
BOOL gFlashInitDone = FALSE;
BadBlockInfo gstBadBlockInfo;
UINT32 gFlashTotalBlocks = 0;

// Options of the block management layer for a request starting at sector s:
// the boot area is raw, the image area has ECC but no bad-block mapping,
// everything from the first write window on has both.
UINT32 ReadFlags(UINT32 s) {
  if (s < FLASH_RAW_AREA_END_SCT) return BML_FLAG_BBM_OFF;
  if (s < FLASH_WIN1_FIRST_SCT) return BML_FLAG_ECC_ON | BML_FLAG_BBM_OFF;
  return BML_FLAG_ECC_ON;
}

// The layer's "invalid data" answer (erased or unreadable spare) still
// returns the sector as read; raw readers accept it.
BOOL ReadResultOk(INT32 r) {
  return r == BML_SUCCESS ||
         (static_cast<UINT32>(r) >> 16) == (static_cast<UINT32>(BML_INVALID_DATA_ERROR) >> 16);
}

UINT32 TotalBlocks() {
  if (gFlashTotalBlocks == 0) {
    LLDSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    if (BML_GetDevInfo(0, &spec) == BML_SUCCESS) gFlashTotalBlocks = spec.nNumOfBlks;
  }
  return gFlashTotalBlocks;
}

// Blocks the block management layer exposes on volume 0: the chip's blocks
// less the reserve it keeps for replacing bad blocks (on the 2,048-block
// chip the reserve starts at block 2002, inside the second write window).
// Raw access ends there: a range reaching beyond it is past the device.
UINT32 gFlashExposedBlocks = 0;
UINT32 ExposedBlocks() {
  if (gFlashExposedBlocks == 0) {
    BMLVolSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    if (BML_GetVolInfo(0, &spec) == BML_SUCCESS) gFlashExposedBlocks = spec.nNumOfUsBlks;
  }
  return gFlashExposedBlocks != 0 ? gFlashExposedBlocks : TotalBlocks();
}

UINT64 ExposedSectors() { return static_cast<UINT64>(ExposedBlocks()) * FLASH_SCTS_PER_BLK; }

// Reads one whole sector into the partial-sector buffer; caller holds the mutex.
INT32 ReadOneSector(UINT32 s) { return BML_MRead(0, s, 1, FlashAlignedBuf, nullptr, ReadFlags(s)); }

// A stop of the system: the report is fatal on the target.
void FlashFatal() { NEVER_GET_HERE(); }

FlashReadErrorObserver gReadErrorObserver = nullptr;

// The result `r` of a read of `n` sectors from `s`: TRUE when the sectors
// are read; a failure writes its debug line and tells the observer.
BOOL ReadChecked(INT32 r, UINT32 s, UINT32 n) {
  if (ReadResultOk(r)) return TRUE;
  if (gReadErrorObserver != nullptr) gReadErrorObserver(s * FLASH_SECTOR_SIZE, n);
  if (n == 1)
    SysDebugPrintf(kDbgErr, "Flash_Read_Data : read of sector %u failed (0x%08X)\n", s,
                   static_cast<UINT32>(r));
  else
    SysDebugPrintf(kDbgErr, "Flash_Read_Data : read of sectors %u+%u failed (0x%08X)\n", s, n,
                   static_cast<UINT32>(r));
  return FALSE;
}

}  // namespace

void _FlashBuildDefaultPartI(QUORINPartI* p) {
  std::memset(p, 0xFF, sizeof(*p));
  std::memcpy(p->aSig, "QRNPARTI", 8);
  p->nVer = 0x11000;
  const QUORINPartEntry rows[] = {{0, 0x22, 1, 27},
                                  {3, 0x22, 28, 228},
                                  {0x10000000, BML_PI_ATTR_RW, 256, 552},
                                  {PARTITION_ID_FILESYSTEM, BML_PI_ATTR_RW, 808, 1173},
                                  {0x10000001, BML_PI_ATTR_RW, 1981, 5},
                                  {0x10000002, BML_PI_ATTR_RW, 1986, 16}};
  p->nNumOfPartEntry = 0;
  for (const QUORINPartEntry& r : rows) p->stPEntry[p->nNumOfPartEntry++] = r;
}

const void* _FlashBadBlockInfo() { return &gstBadBlockInfo; }

void FlashAcquireMutex() {
  // Before the OS layer is up there is no task to exclude: the handle stays
  // "not created" and acquiring it does nothing.
  if (hFlashMutex == HOBJ_NOT_CREATED &&
      SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_INITIALIZED) {
    hFlashMutex = OsCreateMutex("FlashMutex");
  }
  if (hFlashMutex != HOBJ_NOT_CREATED && hFlashMutex != INVALID_HOBJ) OsAcquireMutex(hFlashMutex);
}

void FlashReleaseMutex() {
  if (hFlashMutex != HOBJ_NOT_CREATED && hFlashMutex != INVALID_HOBJ) OsReleaseMutex(hFlashMutex);
}

INT32 Flash_Init(BOOL bForceFormat) {
  if (gFlashInitDone) return FLASH_OK;
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) {
    _SysSaveAssertMsg("Flash_Init : BML_Init failed (0x%08X)\n", static_cast<UINT32>(r));
    FlashFatal();
    return FLASH_ERR_READ;
  }
  if (bForceFormat) {
    _SysSaveAssertMsg("Flash_Init : a forced format is not done here\n");
    FlashFatal();
    return FLASH_ERR_WRITE;
  }
  r = BML_Open(0);
  if (r != BML_SUCCESS) {
    _SysSaveAssertMsg("Flash_Init : BML_Open(0) failed (0x%08X)\n", static_cast<UINT32>(r));
    FlashFatal();
    return FLASH_ERR_READ;
  }
  std::memset(&gstBadBlockInfo, 0xFF, sizeof(gstBadBlockInfo));
  BML_GetBadInfo(&gstBadBlockInfo, FALSE);
  gFlashInitDone = TRUE;
  return FLASH_OK;
}

INT32 Flash_Read_Data(void* pDest, UINT32 uAddr, UINT32 uCount) {
  if (__OsIsOsInitilized() && KnInterruptsMasked() && !_SysIsExceptionState()) {
    // No MMU abort on this host: the fault address and status are 0.
    _SysSaveAssertMsg(
        "Flash_Read_Data : code paging called in INTLOCK status. abort address (0x%x), "
        "status(0x%x)\n",
        0u, 0u);
    ASSERT_TEXT(FALSE, "!INTLOCK");
    // Taking the flash mutex now could block with interrupts masked.
    return FLASH_ERR_READ;
  }
  if (gFlashFirstUse) {
    gFlashFirstUse = FALSE;
    Flash_Init(FALSE);
  }
  if (uCount == 0) return FLASH_OK;
  if (!REQUIRE(pDest != NULL)) return FLASH_ERR_READ;

  const UINT32 uFirst = uAddr / FLASH_SECTOR_SIZE;
  const UINT32 uOffset = uAddr % FLASH_SECTOR_SIZE;
  const UINT64 uEnd = static_cast<UINT64>(uAddr) + uCount;
  const UINT64 uSectors = (uOffset + static_cast<UINT64>(uCount)) / FLASH_SECTOR_SIZE +
                          ((uEnd % FLASH_SECTOR_SIZE) != 0 ? 1 : 0);
  if (uFirst + uSectors > ExposedSectors()) return FLASH_ERR_RANGE;

  UINT8* pOut = static_cast<UINT8*>(pDest);
  UINT32 uSct = uFirst;
  UINT32 uLeft = uCount;
  if (uOffset != 0 || uLeft < FLASH_SECTOR_SIZE) {
    const UINT32 uTake =
        (uLeft < FLASH_SECTOR_SIZE - uOffset) ? uLeft : FLASH_SECTOR_SIZE - uOffset;
    FlashAcquireMutex();
    const BOOL ok = ReadChecked(ReadOneSector(uSct), uSct, 1);
    if (ok) std::memcpy(pOut, FlashAlignedBuf + uOffset, uTake);
    FlashReleaseMutex();
    if (!ok) return FLASH_ERR_READ;
    pOut += uTake;
    uLeft -= uTake;
    uSct++;
  }
  const UINT32 uWhole = uLeft / FLASH_SECTOR_SIZE;
  if (uWhole != 0) {
    if (!ReadChecked(BML_MRead(0, uSct, uWhole, pOut, nullptr, ReadFlags(uSct)), uSct, uWhole))
      return FLASH_ERR_READ;
    pOut += static_cast<ULONG>(uWhole) * FLASH_SECTOR_SIZE;
    uLeft -= uWhole * FLASH_SECTOR_SIZE;
    uSct += uWhole;
  }
  if (uLeft != 0) {
    FlashAcquireMutex();
    const BOOL ok = ReadChecked(ReadOneSector(uSct), uSct, 1);
    if (ok) std::memcpy(pOut, FlashAlignedBuf, uLeft);
    FlashReleaseMutex();
    if (!ok) return FLASH_ERR_READ;
  }
  return FLASH_OK;
}

void Flash_SetReadErrorObserver(FlashReadErrorObserver observer) { gReadErrorObserver = observer; }

INT32 Flash_Write_Data(const void* pSrc, UINT32 uAddr, UINT32 uCount) {
  if (uCount == 0) return FLASH_OK;
  if (!REQUIRE(pSrc != NULL)) return FLASH_ERR_WRITE;
  const UINT32 uFirst = uAddr / FLASH_SECTOR_SIZE;
  const UINT64 uSectors = (static_cast<UINT64>(uCount) + FLASH_SECTOR_SIZE - 1) / FLASH_SECTOR_SIZE;
  const UINT64 uEnd = uFirst + uSectors;
  if (uEnd > ExposedSectors()) return FLASH_ERR_RANGE;
  if (uFirst < FLASH_WIN1_FIRST_SCT) return FLASH_ERR_WRITE;
  const BOOL bInWin1 = uFirst >= FLASH_WIN1_FIRST_SCT && uEnd <= FLASH_WIN1_END_SCT;
  const BOOL bInWin2 = uFirst >= FLASH_WIN2_FIRST_SCT && uEnd <= FLASH_WIN2_END_SCT;
  if (!bInWin1 && !bInWin2) return FLASH_ERR_RANGE;
  // Writes go to whole sectors: an address inside a sector would silently
  // land at the sector's start, so it is refused.
  if (uAddr % FLASH_SECTOR_SIZE != 0) return FLASH_ERR_RANGE;

  const UINT32 uWhole = uCount / FLASH_SECTOR_SIZE;
  const UINT32 uTail = uCount % FLASH_SECTOR_SIZE;
  UINT8* pIn = const_cast<UINT8*>(static_cast<const UINT8*>(pSrc));
  if (uWhole != 0) {
    INT32 r = BML_MWrite(0, uFirst, uWhole, pIn, nullptr, BML_FLAG_ECC_ON);
    if (r != BML_SUCCESS) {
      SysDebugPrintf(kDbgErr, "Flash_Write_Data : write of sectors %u+%u failed (0x%08X)\n", uFirst,
                     uWhole, static_cast<UINT32>(r));
      return FLASH_ERR_WRITE;
    }
  }
  if (uTail != 0) {
    // The caller's buffer ends inside the last sector: the rest of that
    // sector is written as zeros, never from past the buffer.
    UINT8 sector[FLASH_SECTOR_SIZE];
    std::memset(sector, 0, sizeof(sector));
    std::memcpy(sector, pIn + static_cast<ULONG>(uWhole) * FLASH_SECTOR_SIZE, uTail);
    INT32 r = BML_MWrite(0, uFirst + uWhole, 1, sector, nullptr, BML_FLAG_ECC_ON);
    if (r != BML_SUCCESS) {
      SysDebugPrintf(kDbgErr, "Flash_Write_Data : write of sector %u failed (0x%08X)\n",
                     uFirst + uWhole, static_cast<UINT32>(r));
      return FLASH_ERR_WRITE;
    }
  }
  return FLASH_OK;
}

INT32 Flash_Erase(UINT32 uFirstBlock, UINT32 uBlockCount) {
  const UINT64 uEnd = static_cast<UINT64>(uFirstBlock) + uBlockCount;
  if (uEnd > ExposedBlocks()) return FLASH_ERR_RANGE;
  if (uFirstBlock < FLASH_IMAGE_AREA_BLK ||
      (uFirstBlock > FLASH_IMAGE_AREA_BLK && uFirstBlock < FLASH_WIN1_FIRST_BLK)) {
    return FLASH_ERR_WRITE;
  }
  if (uFirstBlock < FLASH_WIN2_FIRST_BLK && uEnd > FLASH_WIN1_END_BLK) return FLASH_ERR_RANGE;
  if (uEnd > FLASH_WIN2_END_BLK) return FLASH_ERR_RANGE;
  for (UINT32 b = uFirstBlock; b < uEnd; ++b) {
    INT32 r = BML_EraseBlk(0, b, BML_FLAG_SYNC_OP);
    if (r != BML_SUCCESS) {
      SysDebugPrintf(kDbgErr, "Flash_Erase : erase of block %u failed (0x%08X)\n", b,
                     static_cast<UINT32>(r));
      return FLASH_ERR_ERASE;
    }
  }
  return FLASH_OK;
}

INT32 Flash_Get_Total_Block_Num(UINT32* pCount) {
  if (pCount != nullptr) *pCount = TotalBlocks();
  return FLASH_OK;
}

BOOL NANDLoadImage(UINT32 uAddr, UINT32 uCount, void* pDest) {
  return Flash_Read_Data(pDest, uAddr, uCount) == FLASH_OK ? TRUE : FALSE;
}

INT32 Flash_Reset() { return FLASH_OK; }
INT32 Flash_Lock() { return FLASH_OK; }

INT32 Flash_Unlock() {
  UINT32 uRet = 0;
  INT32 r = BML_IOCtl(0, BML_IOCTL_UNLOCK_WHOLEAREA, nullptr, 0, nullptr, 0, &uRet);
  if (r != BML_SUCCESS) {
    _SysSaveAssertMsg("Flash_Unlock : unlock of the whole area failed (0x%08X)\n",
                      static_cast<UINT32>(r));
    FlashFatal();
  }
  return FLASH_OK;
}

INT32 Flash_Read_ID(UINT8* pMakerCode, UINT8* pDeviceCode) {
  if (pMakerCode != nullptr) *pMakerCode = FLASH_MAKER_CODE;
  if (pDeviceCode != nullptr) *pDeviceCode = FLASH_DEVICE_CODE;
  return FLASH_OK;
}
