// Abort side of the demand pager (see MmuPaging.h): the pager descriptors,
// the victim search with its second-chance clock, the prefetch and data
// abort handlers, the vector entries the CPU model calls, and the hand-over
// of real aborts to the exception handling.
//
// Everything here before the copy runs with interrupts masked and never
// blocks: it touches only the tables, queues, hands and the fault record.
//
// Relies on the MMU's tables and the CPU services (page-table maintenance,
// fault registers), the CPU port (vectors, modes), the host kernel's
// interrupt mask, the OS layer's critical section and the system base.
#include <cstring>

#include "MmuPagingPriv.h"
#include "OemDevCpu.h"
#include "OemKernel.h"
#include "OsAL.h"

UINT8 gFaultType = 0;
UINT32 guFaultAddress = 0;
UINT32 guL2PageTableQueueIndex = 0;
UINT32 guPagingCount = 0;
UINT32 gMmuPrefetchAbortPagingSourceOffset = 0;
UINT32 gpMmuPrefetchAbortCacheBufferAddr = 0;
UINT32 gMmuDataAbortPagingSourceOffset = 0;
UINT32 gpMmuDataAbortCacheBufferAddr = 0;
UINT32 gRealPrefetchAbort = 0, gPrefetchAbortedPC = 0, gPrefetchAbortedSP = 0,
       gPrefetchAbortedLR = 0;
UINT32 gRealDataAbort = 0, gDataAbortedPC = 0, gDataAbortedSP = 0;
UINT32 gUnhandledFaultStatus = 0;
UINT32 gNestedRealAbortCount = 0;

UINT32 guCodePagingCount = 0;
UINT32 guCodePaging2ndChanceCount = 0;
UINT32 guCodePagingLastFaultAddress = 0;
UINT32 guCodePagingDataAbortCount = 0;
UINT32 guCodePagingDataAbort2ndChanceCount = 0;
UINT32 guCodePagingDataAbortLastFaultAddress = 0;
UINT32 guDataPagingCount = 0;
UINT32 guDataPaging2ndChanceCount = 0;
UINT32 guDataPagingLastFaultAddress = 0;
UINT32 guPagingRetryCount = 0;

UINT32 pCodePagingMappingBuffer = SDRAM_DEMAND_PAGING_BUFFER_ADDR;
UINT32 pDataPagingMappingBuffer = SDRAM_RESOURCE_PAGING_BUFFER_ADDR;
UINT32 guL2CodePageTableQueueIndexMax = MMU_PAGE_QUEUE_ENTRIES;
UINT32 guL2DataPageTableQueueIndexMax = MMU_PAGE_QUEUE_ENTRIES;
UINT32 guCodePageTableQueueIndex[MMU_PAGE_COLOURS] = {0, 1, 2, 3};
UINT32 guDataPageTableQueueIndex[MMU_PAGE_COLOURS] = {0, 1, 2, 3};

namespace {

constexpr UINT32 kFaultStatusPageTranslation = 7;

const MmuPager kCodePager = {MMU_CODE_WINDOW_ADDR,      &gMMUL2CodePageTable,
                             MMU_L2_CODE_TABLE_ADDR,    &gL2CodePageTableQueue,
                             &pCodePagingMappingBuffer, &guL2CodePageTableQueueIndexMax,
                             guCodePageTableQueueIndex, MMU_CODE_2ND_CHNACE_VICTIM_SEARCH_MAX,
                             &guCodePagingCount};
const MmuPager kDataPager = {MMU_DATA_WINDOW_ADDR,      &gMMUL2DataPageTable,
                             MMU_L2_DATA_TABLE_ADDR,    &gL2DataPageTableQueue,
                             &pDataPagingMappingBuffer, &guL2DataPageTableQueueIndexMax,
                             guDataPageTableQueueIndex, MMU_DATA_2ND_CHNACE_VICTIM_SEARCH_MAX,
                             &guDataPagingCount};

MmuRealAbortHooks gRealAbortHooks = {nullptr, nullptr};
const OemCpuRegisters* gpAbortRegisters = nullptr;  // the frame of the real abort being reported
int gAbortInterruptedMask = 0;                      // interrupt mask of the interrupted context

UINT32 NextSlot(const MmuPager& p, UINT32 i, UINT32 colour) {
  i += MMU_PAGE_COLOURS;
  return i >= *p.slotCount ? colour : i;
}

BOOL InCodeWindow(UINT32 a) { return a - MMU_CODE_WINDOW_ADDR < guPagingRegionLen; }
BOOL InDataWindow(UINT32 a) {
  return a - MMU_DATA_WINDOW_ADDR < MMU_DATA_WINDOW_END_ADDR - MMU_DATA_WINDOW_ADDR;
}

// A page whose reference was taken away (a second-chance victim) is mapped
// again in place.
BOOL SecondChance(const MmuPager& p, UINT32 va, BOOL bCheck, UINT32 bufLo, UINT32 bufHi,
                  const char* text, UINT32 cleanLen) {
  UINT32* e = MmuPagerEntry(p, va);
  if (*e == 0) return FALSE;
  if (bCheck && !(*e >= bufLo && *e < bufHi)) ASSERT_TEXT(FALSE, text);
  *e |= MMU_PAGE_PAGED;
  MmuEntryChanged(e, va & ~(MMU_PAGE_SIZE - 1), cleanLen);
  gFaultType = MMU_2ND_CHANCE_VICTIM_FAULT;
  return TRUE;
}

// Reserves a victim slot of its colour for the code page at address a and
// gives the page's source in the flash image and its paging buffer; FALSE
// when every slot of its colour is reserved (the fault then waits as a dual
// fault).
BOOL NewCodePage(UINT32 a, UINT32* pSource, UINT32* pBuffer) {
  const INT32 i = MmuReserveVictim(kCodePager, (a >> 12) & 3);
  if (i < 0) {
    gFaultType = MMU_DATA_ABORT_ZI_SWAP_PAGE_DUAL_FAULT;
    return FALSE;
  }
  *pSource = (a & ~(MMU_PAGE_SIZE - 1)) - MMU_CODE_WINDOW_ADDR + guPagingRegionOffsetFromBin +
             MMU_CODE_IMAGE_FLASH_ADDR;
  *pBuffer = pCodePagingMappingBuffer + (UINT32)i * MMU_PAGE_SIZE;
  guL2PageTableQueueIndex = (UINT32)i;
  guCodePagingCount++;
  guPagingCount = guCodePagingCount;
  return TRUE;
}

const char* const kCodeBufferCheck =
    "*pTranslationTableEntry>=SDRAM_DEMAND_PAGING_BUFFER_ADDR &&*pTranslationTableEntry "
    "<SDRAM_DEMAND_PAGING_BUFFER_ADDR+(SDRAM_CODE_PAGING_BUFFER_SIZE<<20)";
const char* const kDataBufferCheck =
    "*pTranslationTableEntry>=SDRAM_RESOURCE_PAGING_BUFFER_ADDR &&*pTranslationTableEntry "
    "<SDRAM_RESOURCE_PAGING_BUFFER_ADDR+(SDRAM_DATA_PAGING_BUFFER_SIZE<<20)";
constexpr UINT32 kCodeBufferEnd =
    SDRAM_DEMAND_PAGING_BUFFER_ADDR + (SDRAM_CODE_PAGING_BUFFER_SIZE << 20);
constexpr UINT32 kDataBufferEnd =
    SDRAM_RESOURCE_PAGING_BUFFER_ADDR + (SDRAM_DATA_PAGING_BUFFER_SIZE << 20);

// A code-window fault of either abort: second chance or a new page.
// Returns TRUE for a second chance.
BOOL CodeWindowFault(UINT32 a, UINT32* pSecondChanceCount, UINT32* pSource, UINT32* pBuffer,
                     MMUFaultType newType) {
  if (SecondChance(kCodePager, a, !_SysIsExceptionState(), SDRAM_DEMAND_PAGING_BUFFER_ADDR,
                   kCodeBufferEnd, kCodeBufferCheck, 4)) {
    (*pSecondChanceCount)++;
    return TRUE;
  }
  if (NewCodePage(a, pSource, pBuffer)) gFaultType = newType;
  return FALSE;
}

// Runs the continuation of a paging abort; the vector's common tail.
OemCpuAbortResult ContinuePaging(OemCpuAbortFrame* frame, UINT32 source, UINT32 buffer, int mask) {
  gAbortInterruptedMask = mask;
  OemCpuSetMode(frame->regs.spsr & OEM_CPU_PSR_MODE_MASK);
  return MmuCopyPage(source, buffer, gFaultType) ? OEM_CPU_ABORT_RETRY : OEM_CPU_ABORT_FAIL;
}

}  // namespace

// ---- Descriptors and helpers -------------------------------------------------------------

const MmuPager& MmuCodePager() { return kCodePager; }
const MmuPager& MmuDataPager() { return kDataPager; }

UINT32* MmuPagerEntry(const MmuPager& p, UINT32 va) {
  return *p.table + ((va - p.windowBase) >> 12);
}

UINT32 MmuPagerPageOf(const MmuPager& p, UINT32 entryTarget) {
  return p.windowBase + ((entryTarget - p.tableTarget) / 4) * MMU_PAGE_SIZE;
}

void MmuEntryChanged(const UINT32* pEntry, UINT32 pageVa, UINT32 cleanLen) {
  OemDevCpuDrainWriteBuffer();
  OemDevCpuCleanDCacheByMVA(MmuEntryTarget(pEntry), cleanLen);
  OemDevCpuInvalidateUTLBByMVA(pageVa);
}

INT32 MmuReserveVictim(const MmuPager& p, UINT32 colour) {
  UINT32* queue = *p.queue;
  const UINT32 slots = *p.slotCount;
  UINT32 i = p.hands[colour];
  for (UINT32 n = 0; n < p.searchMax; ++n) {
    i = NextSlot(p, i, colour);
    const UINT32 q = queue[i];
    if (q == 0) break;
    if (q == MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT) continue;
    UINT32* e = MmuEntryHost(q);
    if (e == nullptr || (*e & 3) == 0) break;  // not used since it lost its reference
    *e &= MMU_2ND_CHANCE_VICTIM_MASK;
    MmuEntryChanged(e, MmuPagerPageOf(p, q), 4);
  }
  // Skip reserved slots, at most one round of the colour: with every slot of
  // the colour reserved there is nothing to take now.
  for (UINT32 n = 0; queue[i] == MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT; ++n) {
    if (n >= slots / MMU_PAGE_COLOURS) return -1;
    i = NextSlot(p, i, colour);
  }
  if (queue[i] != 0) {
    UINT32* e = MmuEntryHost(queue[i]);
    if (e != nullptr && *e != 0) {
      *e = 0;  // the old page leaves the window
      MmuEntryChanged(e, MmuPagerPageOf(p, queue[i]), 4);
    }
  }
  queue[i] = MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT;
  p.hands[colour] = i;
  return (INT32)i;
}

void MmuFreeReservedSlot(const MmuPager& p, UINT32 slot) {
  UINT32* queue = *p.queue;
  if (queue != nullptr && slot < *p.slotCount &&
      queue[slot] == MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT)
    queue[slot] = 0;
}

// ---- Abort handlers ------------------------------------------------------------------------

void MMU_prefetch_abort_handler(UINT32 pc, UINT32 lr, UINT32 sp) {
  guFaultAddress = pc;
  const UINT32 status = ReadMMU_FaultInstStatus();
  if ((status & 0xF) == kFaultStatusPageTranslation && InCodeWindow(pc)) {
    guCodePagingLastFaultAddress = pc;
    CodeWindowFault(pc, &guCodePaging2ndChanceCount, &gMmuPrefetchAbortPagingSourceOffset,
                    &gpMmuPrefetchAbortCacheBufferAddr, MMU_PREFETCH_ABORT_CODE_PAGE_FAULT);
    gRealPrefetchAbort = 0;
    return;
  }
  if ((status & 0xF) != kFaultStatusPageTranslation) gUnhandledFaultStatus = status;
  gPrefetchAbortedPC = pc;
  gPrefetchAbortedSP = sp;
  gPrefetchAbortedLR = lr;
  gRealPrefetchAbort = 1;
}

void MMU_data_abort_handler(UINT32 pc, UINT32 sp) {
  const UINT32 f = ReadMMU_FaultAddress();
  guFaultAddress = f;
  const UINT32 status = ReadMMU_FaultStatus();
  const UINT32 colour = (f >> 12) & 3;
  if ((status & 0xF) == kFaultStatusPageTranslation && InDataWindow(f)) {
    guDataPagingLastFaultAddress = f;
    if (SecondChance(kDataPager, f, TRUE, SDRAM_RESOURCE_PAGING_BUFFER_ADDR, kDataBufferEnd,
                     kDataBufferCheck, 32)) {
      guDataPaging2ndChanceCount++;
    } else {
      const INT32 i = MmuReserveVictim(kDataPager, colour);
      if (i < 0) {
        gFaultType = MMU_DATA_ABORT_ZI_SWAP_PAGE_DUAL_FAULT;
      } else {
        gMmuDataAbortPagingSourceOffset = (f & ~(MMU_PAGE_SIZE - 1)) + MMU_FLASH_WINDOW_SHIFT;
        gpMmuDataAbortCacheBufferAddr = pDataPagingMappingBuffer + (UINT32)i * MMU_PAGE_SIZE;
        guL2PageTableQueueIndex = (UINT32)i;
        gFaultType = MMU_DATA_ABORT_DATA_PAGE_FAULT;
        guDataPagingCount++;
        guPagingCount = guDataPagingCount;
      }
    }
    gRealDataAbort = 0;
    return;
  }
  if ((status & 0xF) == kFaultStatusPageTranslation && InCodeWindow(f)) {
    guCodePagingDataAbortLastFaultAddress = f;
    if (!CodeWindowFault(f, &guCodePagingDataAbort2ndChanceCount, &gMmuDataAbortPagingSourceOffset,
                         &gpMmuDataAbortCacheBufferAddr, MMU_DATA_ABORT_CODE_PAGE_FAULT) &&
        gFaultType == MMU_DATA_ABORT_CODE_PAGE_FAULT)
      guCodePagingDataAbortCount++;
    gRealDataAbort = 0;
    return;
  }
  if ((status & 0xF) != kFaultStatusPageTranslation) gUnhandledFaultStatus = status;
  gDataAbortedPC = pc;
  gDataAbortedSP = sp;
  gRealDataAbort = 1;
}

// ---- Vector entries --------------------------------------------------------------------------

OemCpuAbortResult NimbPrefetchAbortHandler(OemCpuAbortFrame* frame) {
  const int mask = OemKernelDisableInterrupts();
  MMU_prefetch_abort_handler(frame->regs.pc, frame->regs.lr, frame->regs.sp);
  if (gRealPrefetchAbort) {
    gNestedRealAbortCount++;
    gpAbortRegisters = &frame->regs;
    MmuPrtPrefetchAbortSting();
    gpAbortRegisters = nullptr;
    gNestedRealAbortCount--;
    OemKernelRestoreInterrupts(mask);
    return OEM_CPU_ABORT_FAIL;
  }
  return ContinuePaging(frame, gMmuPrefetchAbortPagingSourceOffset,
                        gpMmuPrefetchAbortCacheBufferAddr, mask);
}

OemCpuAbortResult NimbDataAbortHandler(OemCpuAbortFrame* frame) {
  const int mask = OemKernelDisableInterrupts();
  MMU_data_abort_handler(frame->regs.pc, frame->regs.sp);
  if (gRealDataAbort) {
    gNestedRealAbortCount++;
    gpAbortRegisters = &frame->regs;
    MmuPrtDataAbortSting();
    gpAbortRegisters = nullptr;
    gNestedRealAbortCount--;
    OemKernelRestoreInterrupts(mask);
    return OEM_CPU_ABORT_FAIL;
  }
  return ContinuePaging(frame, gMmuDataAbortPagingSourceOffset, gpMmuDataAbortCacheBufferAddr,
                        mask);
}

int _MmuAbortInterruptedMask() { return gAbortInterruptedMask; }

// ---- Real aborts ------------------------------------------------------------------------------

void MmuSetRealAbortHooks(const MmuRealAbortHooks* hooks) {
  if (hooks == nullptr)
    gRealAbortHooks = MmuRealAbortHooks{nullptr, nullptr};
  else
    gRealAbortHooks = *hooks;
}

void MmuPrtPrefetchAbortSting() {
  if (gRealAbortHooks.prefetch != nullptr)
    gRealAbortHooks.prefetch(gPrefetchAbortedPC, gPrefetchAbortedLR, gPrefetchAbortedSP,
                             gpAbortRegisters);
}

void MmuPrtDataAbortSting() {
  if (gRealAbortHooks.data != nullptr)
    gRealAbortHooks.data(ReadMMU_FaultStatus() & 0xF, gDataAbortedPC, gDataAbortedSP,
                         gpAbortRegisters);
}
