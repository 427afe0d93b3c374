// Copy side of the demand pager (see MmuPaging.h): the continuation a
// paging abort returns into, the copy of a page into its reserved slot
// (code decompressor, resource decompressors or a raw flash read), the
// check that the slot is still the caller's, the install step that maps
// the slot, the code image header's block look-ups and the small-buffer
// mode of crash reports.
//
// The copy runs in the faulting task with interrupts as they were before
// the fault, under the paging mutex (flash reads additionally under the
// flash mutex, taken after it).
//
// Relies on the pager's descriptors (MmuPagingPriv.h), the memory map, the
// CPU services, the compressed code image reader and the image
// decompressors with their services, the raw NAND access, the OS layer's
// sleep, mutex and critical section, and the system base.
#include <cstring>

#include "DaderFlash.h"
#include "MmuPagingPriv.h"
#include "NandFlash.h"
#include "OemDevCpu.h"
#include "OemKernel.h"
#include "OsAL.h"

BOOL bIsPaging = FALSE;
void* gpFotaCodeCompHeader = nullptr;
INT32 gPaingcompBlockIndex = -1;
INT32 gCallStackCompBlockIndex = -1;
DaderDDC_header gLfsCompInfo = {0, 0};
DaderMRD_header gLfsRCSCompInfo = {0, 0};

namespace {

enum CopyResult : int { COPY_DONE = 0, COPY_DROPPED, COPY_FAILED };

BOOL gbFotaCodeCompInit = FALSE;

BOOL IsCodeType(UINT8 type) {
  return type == MMU_DATA_ABORT_CODE_PAGE_FAULT || type == MMU_PREFETCH_ABORT_CODE_PAGE_FAULT;
}

const MmuPager& PagerOf(UINT8 type) { return IsCodeType(type) ? MmuCodePager() : MmuDataPager(); }

UINT32 SlotOfBuffer(UINT8 type, UINT32 buffer) {
  return (buffer - *PagerOf(type).buffer) / MMU_PAGE_SIZE;
}

void FreeSlot(UINT8 type, UINT32 slot) {
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  MmuFreeReservedSlot(PagerOf(type), slot);
  OsLeaveCriticalSection(&cs);
}

// Leaves a copy that did not fill its slot: the slot goes back to free, the
// paging mutex is released.
CopyResult GiveUp(UINT8 type, UINT32 buffer, CopyResult why) {
  bIsPaging = FALSE;
  _DevCpuRestoreDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  FreeSlot(type, SlotOfBuffer(type, buffer));
  PagingReleaseMutex();
  return why;
}

void ReportDecompression(UINT32 source, INT32 r) {
  _SysSaveAssertMsg(
      "MmuCopyPageInterna(FotaComp): Nand Demand Paging Decompression failed at 0x%08x, "
      "DADER_FOTADeCompressDP = %d\n",
      source, (int)r);
  ASSERT_TEXT(FALSE, "0");
}

// Code decompressor on the slot, under the flash mutex.
BOOL CodePage(UINT8* host, UINT32 position, UINT32 source) {
  FlashAcquireMutex();
  const INT32 r = DADER_FOTADeCompressDP(host, position);
  FlashReleaseMutex();
  if (r != DADER_SUCCESS) {
    ReportDecompression(source, r);
    return FALSE;
  }
  return TRUE;
}

// The call-stack information block of the code image, when it is known.
BOOL CallStackBlock(DADER_VAVIV_FBLKDATA* pBlock) {
  return gCallStackCompBlockIndex >= 0 &&
         DaderGetRegion(gpFotaCodeCompHeader, (UINT32)gCallStackCompBlockIndex, pBlock);
}

// A data-window page from one of the two compressed images or raw flash.
BOOL DataPage(UINT8* host, UINT32 source) {
  INT32 n;
  void* (*fill)(void*, int, UINT32) = DaderMemset;
  if (source - MMU_DATA_IMAGE_SOURCE < gLfsCompInfo.org_length) {
    FlashAcquireMutex();
    n = DaderDataDecompress(source, MMU_PAGE_SIZE, host);
    FlashReleaseMutex();
  } else if (source - MMU_RSRC_IMAGE_SOURCE < gLfsRCSCompInfo.org_length) {
    FlashAcquireMutex();
    n = DaderVAvivR_Decompress(source + MMU_RSRC_IMAGE_SHIFT, MMU_PAGE_SIZE, host);
    FlashReleaseMutex();
    fill = DaderVAviv_Memset;
  } else {
    const INT32 r = Flash_Read_Data(host, source, MMU_PAGE_SIZE);
    if (r != FLASH_OK) {
      _SysSaveAssertMsg("MmuCopyPageInternal(): flash read of page 0x%08x failed (%d)\n", source,
                        (int)r);
      ASSERT_TEXT(FALSE, "0");
      return FALSE;
    }
    return TRUE;
  }
  if (n < 0) {
    _SysSaveAssertMsg("DaderVAvivR_Decompress() ERROR: LFS Decompress failed.\n");
    ASSERT_TEXT(FALSE, "0");
    return FALSE;
  }
  // The last page of an image: what lies past its end reads as zero, not
  // as the slot's previous page.
  if ((UINT32)n < MMU_PAGE_SIZE) fill(host + n, 0, MMU_PAGE_SIZE - (UINT32)n);
  return TRUE;
}

BOOL LoadCodeHeader() {
  if (gbFotaCodeCompInit) return TRUE;
  gpFotaCodeCompHeader = OemMemMapToHost(MMU_FOTA_HEADER_ADDR);
  if (!ASSERT_TEXT(gpFotaCodeCompHeader != nullptr &&
                       Dader_Flash_Init(gpFotaCodeCompHeader) == DADER_SUCCESS,
                   "Dader_Flash_Init((void*)gpFotaCodeCompHeader) == DADER_SUCCESS"))
    return FALSE;  // tried again at the next code fault
  gPaingcompBlockIndex = MmuGetCompBlockIndexByVAddr(gpFotaCodeCompHeader, MMU_CODE_WINDOW_ADDR);
  gCallStackCompBlockIndex = MmuGetCompCSIIndexByVAddr(gpFotaCodeCompHeader, 0xF0000000u);
  gbFotaCodeCompInit = TRUE;
  return TRUE;
}

CopyResult CopyPage(UINT32 source, UINT32 buffer, UINT8 type, UINT32 pagingCount) {
  if (type == MMU_DATA_ABORT_ZI_SWAP_PAGE_PERMISSION_FAULT || type == MMU_2ND_CHANCE_VICTIM_FAULT)
    return COPY_DONE;
  if (type == MMU_DATA_ABORT_ZI_SWAP_PAGE_DUAL_FAULT) {
    OsSleep(1);
    PagingAcquireMutex();
    PagingReleaseMutex();
    return COPY_DONE;
  }
  PagingAcquireMutex();
  if (bIsPaging && !_SysIsExceptionState()) {
    _SysSaveAssertMsg("MmuCopyPageInternal(): Nested paging is occurred!\n");
    ASSERT_TEXT(FALSE, "(bIsPaging == FALSE) || (_SysIsExceptionState() == TRUE)");
  }
  bIsPaging = TRUE;
  _DevCpuEnableDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  UINT8* host = static_cast<UINT8*>(OemMemMapToHost(buffer));
  if (host == nullptr) return GiveUp(type, buffer, COPY_FAILED);

  if (type == MMU_DATA_ABORT_DATA_PAGE_FAULT) {
    BOOL bFilled = FALSE;
    DADER_VAVIV_FBLKDATA cs;
    if (_SysGetExceptionCount() != 0 && CallStackBlock(&cs) &&
        source - (cs.dramAddr & 0x0FFFFFFFu) <
            ((cs.dramAddr + cs.orgSize) & 0x0FFFFFFFu) - (cs.dramAddr & 0x0FFFFFFFu)) {
      if (!MmuIsPagingBufInvalid(type, FALSE, pagingCount))
        return GiveUp(type, buffer, COPY_DROPPED);
      const UINT32 position =
          cs.orgAddr / MMU_PAGE_SIZE + (source - (cs.dramAddr & 0x0FFFFFFFu)) / MMU_PAGE_SIZE;
      if (!CodePage(host, position, source)) return GiveUp(type, buffer, COPY_FAILED);
      bFilled = TRUE;
    }
    if (!MmuIsPagingBufInvalid(type, FALSE, pagingCount)) return GiveUp(type, buffer, COPY_DROPPED);
    if (!bFilled && !DataPage(host, source)) return GiveUp(type, buffer, COPY_FAILED);
  } else {
    if (!LoadCodeHeader()) return GiveUp(type, buffer, COPY_FAILED);
    if (!MmuIsPagingBufInvalid(type, TRUE, pagingCount)) return GiveUp(type, buffer, COPY_DROPPED);
    if (!CodePage(host, (source - MMU_CODE_IMAGE_FLASH_ADDR) >> 12, source))
      return GiveUp(type, buffer, COPY_FAILED);
  }
  _DevCpuRestoreDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  bIsPaging = FALSE;
  return COPY_DONE;
}

}  // namespace

BOOL MmuCopyPage(UINT32 source, UINT32 buffer, UINT8 faultType) {
  // Later faults overwrite the globals: keep this fault's record first.
  const UINT32 faultAddress = guFaultAddress;
  const UINT32 slot = guL2PageTableQueueIndex;
  const UINT32 pagingCount = guPagingCount;
  const UINT8 type = faultType;
  OemKernelRestoreInterrupts(_MmuAbortInterruptedMask());
  const CopyResult r = CopyPage(source, buffer, type, pagingCount);
  if (r == COPY_DONE) MmuSetL2PageTable(type, faultAddress, slot, pagingCount);
  return r != COPY_FAILED ? TRUE : FALSE;
}

BOOL MmuCopyPageInternal(UINT32 source, UINT32 buffer, UINT8 faultType, UINT32 pagingCount) {
  return CopyPage(source, buffer, faultType, pagingCount) == COPY_DONE ? TRUE : FALSE;
}

BOOL MmuIsPagingBufInvalid(UINT8 faultType, BOOL bIsNandCodePaging, UINT32 pagingCount) {
  UINT32 current = 0;
  UINT32 slots = 0;
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  if (faultType == MMU_DATA_ABORT_DATA_PAGE_FAULT) {
    current = guDataPagingCount;
    slots = guL2DataPageTableQueueIndexMax;
  } else if (IsCodeType(faultType) && bIsNandCodePaging) {
    current = guCodePagingCount;
    slots = guL2CodePageTableQueueIndexMax;
  }
  OsLeaveCriticalSection(&cs);
  if (current - pagingCount < slots) return TRUE;
  guPagingRetryCount++;
  return FALSE;
}

void MmuSetL2PageTable(UINT8 faultType, UINT32 faultAddress, UINT32 slotIndex, UINT32 pagingCount) {
  if (faultType == MMU_DATA_ABORT_ZI_SWAP_PAGE_PERMISSION_FAULT ||
      faultType == MMU_DATA_ABORT_ZI_SWAP_PAGE_DUAL_FAULT ||
      faultType == MMU_2ND_CHANCE_VICTIM_FAULT)
    return;
  const MmuPager& p = PagerOf(faultType);
  const BOOL bCode = IsCodeType(faultType);
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  const BOOL bOurs =
      MmuIsPagingBufInvalid(faultType, TRUE, pagingCount) &&
      (!bCode || ASSERT_TEXT(faultAddress - MMU_CODE_WINDOW_ADDR < guPagingRegionLen, "0"));
  if (!bOurs) {
    // Nothing is mapped: the slot goes back to free, not left reserved.
    MmuFreeReservedSlot(p, slotIndex);
    OsLeaveCriticalSection(&cs);
    PagingReleaseMutex();
    return;
  }
  UINT32* queue = *p.queue;
  ASSERT_TEXT(
      queue[slotIndex] == MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT,
      "ppL2PageTableQ[uL2PageTableQueueIndex] == MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT");
  const UINT32 page = faultAddress & ~(MMU_PAGE_SIZE - 1);
  UINT32* e = MmuPagerEntry(p, page);
  queue[slotIndex] = MmuEntryTarget(e);
  *e = (*p.buffer + slotIndex * MMU_PAGE_SIZE) | MMU_PAGE_PAGED;
  OemDevCpuDrainWriteBuffer();
  OemDevCpuCleanDCacheByMVA(MmuEntryTarget(e), 4);
  OemDevCpuInvalidateDCacheByMVA(page, MMU_PAGE_SIZE);
  if (bCode) {
    OemDevCpuInvalidateICacheByMVA(page, MMU_PAGE_SIZE);
    OemDevCpuFlushPrefetchBuffer();
    OemDevCpuFlushBranchTargetCacheAll();
  }
  OemDevCpuInvalidateUTLBByMVA(page);
  OsLeaveCriticalSection(&cs);
  PagingReleaseMutex();
}

INT32 MmuGetCompBlockIndexByVAddr(const void* pHeader, UINT32 vaddr) {
  DADER_VAVIV_FBLKDATA b;
  for (UINT32 i = 0; i < DADER_REGION_MAX; ++i)
    if (DaderGetRegion(pHeader, i, &b) && b.orgSize != 0 && b.dramAddr == vaddr) return (INT32)i;
  return -1;
}

INT32 MmuGetCompCSIIndexByVAddr(const void* pHeader, UINT32 vaddr) {
  DADER_VAVIV_FBLKDATA b;
  for (UINT32 i = 0; i < DADER_REGION_MAX; ++i)
    if (DaderGetRegion(pHeader, i, &b) && b.orgSize != 0 && (b.dramAddr >> 28) == (vaddr >> 28))
      return (INT32)i;
  return -1;
}

void SetSmallPagingBufferForLoadingCSI() {
  OemDevCpuInvalidateAllTLB();
  pDataPagingMappingBuffer = MMU_SMALL_DATA_BUFFER_ADDR;
  guL2DataPageTableQueueIndexMax = MMU_SMALL_DATA_SLOTS;
  pCodePagingMappingBuffer = MMU_SMALL_CODE_BUFFER_ADDR;
  guL2CodePageTableQueueIndexMax = MMU_SMALL_CODE_SLOTS;
  for (UINT32 c = 0; c < MMU_PAGE_COLOURS; ++c) {
    guDataPageTableQueueIndex[c] = c;
    guCodePageTableQueueIndex[c] = c;
  }
}
