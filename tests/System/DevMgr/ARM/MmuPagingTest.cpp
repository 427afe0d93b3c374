// Tests of the MMU set-up and the demand pager on the CPU model: the
// first-level entries written over the board's defaults, pages of the data
// window from their three sources (data decompressor, resource decompressor,
// raw flash) and of the code window from the compressed code image, the
// page-coloured clock (first slots, second chance without a copy, a full
// colour clearing references and evicting), two tasks faulting at once, the
// maintenance of an install, real aborts handed to the exception hooks,
// failed fills, and the two mends: a dropped copy gives its slot back, and a
// colour whose slots are all reserved makes the fault wait instead of
// spinning with interrupts masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "DaderFlash.h"
#include "DaderPack.h"
#include "DaderTestEnv.h"
#include "Harness.h"
#include "MmuPaging.h"
#include "OemDevCpu.h"
#include "OsAL.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"

using daderpack::Bytes;
using dadertest::RunPlatform;
using dadertest::WriteFlash;

namespace {

constexpr UINT32 kPage = 4096;
constexpr UINT32 kDataWindow = 0xF0000000u;  // flash offset 0 in the data window
constexpr UINT32 kReserved = MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT;

class Paging : public dadertest::FlashBoard {
 protected:
  void SetUp() override {
    FlashBoard::SetUp();
    ASSERT_TRUE(OemDevCpuBootMmu());
    capture::Reset();
  }
};

// The platform under the kernel with the OS layer marked up, so the paging
// and flash mutexes exist.
void RunPaging(const std::function<void()>& body) {
  RunPlatform([&] {
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
    body();
  });
}

UINT32& DataEntry(UINT32 va) { return gMMUL2DataPageTable[(va - MMU_DATA_WINDOW_ADDR) >> 12]; }
UINT32 CodeEntry(UINT32 va) { return gMMUL2CodePageTable[(va - MMU_CODE_WINDOW_ADDR) >> 12]; }
UINT32 DataEntryTarget(UINT32 va) {
  return MMU_L2_DATA_TABLE_ADDR + ((va - MMU_DATA_WINDOW_ADDR) >> 12) * 4;
}
UINT32 DataSlotEntry(UINT32 slot) {
  return (SDRAM_RESOURCE_PAGING_BUFFER_ADDR + slot * kPage) | MMU_PAGE_PAGED;
}

Bytes Load(UINT32 va, UINT32 n) {
  Bytes out(n, 0xCD);
  EXPECT_TRUE(CpuLoad(va, out.data(), n)) << std::hex << va;
  return out;
}

// Distinct raw contents for flash pages [first, first + count).
Bytes RawPages(UINT32 count, UINT32 seed) { return daderpack::Random(count * kPage, seed); }

// A code image whose demand-paged region runs at 0x8C000000 from image
// offset 0xE00000, and a call-stack region loaded at 0xF0000000.
struct CodeImage {
  daderpack::CodeImageLayout layout;
  daderpack::CodeImage image;
  const Bytes& Paged() const { return layout.regions[0].content; }
};
CodeImage MakeCodeImage(UINT32 pages, bool raw) {
  CodeImage c;
  c.layout.regions.resize(2);
  auto& paged = c.layout.regions[0];
  paged.comp = 8;
  paged.orgAddr = 0xE00000;
  paged.dramAddr = MMU_CODE_WINDOW_ADDR;
  paged.content = raw ? daderpack::Random(pages * kPage, 7) : daderpack::CodeLike(pages * kPage, 7);
  paged.storeRaw = raw;
  auto& stack = c.layout.regions[1];
  stack.comp = 8;
  stack.orgAddr = 0x2000000;
  stack.dramAddr = 0xF0000000u;
  stack.content = daderpack::CodeLike(8 * kPage, 8);
  c.layout.dataAddr = 0x2400000;
  c.image = daderpack::BuildCodeImage(c.layout);
  return c;
}

// A code image of one demand-paged region (image offset 0xE00000, run at
// 0x8C000000) with every page stored as it is: the header's region row and
// super-block rows and the page positions written directly, so large
// regions need no compressor.
Bytes RawCodeImage(const Bytes& paged) {
  constexpr UINT32 kFirstPage = 0xE00000 / kPage;
  constexpr UINT32 kStore = 0x60000;
  const UINT32 pages = (UINT32)(paged.size() / kPage);
  Bytes im(kStore, 0xFF);
  im.reserve(im.size() + paged.size());
  im.insert(im.end(), paged.begin(), paged.end());
  const UINT32 hdr = DADER_APP_CODE_START;
  std::memcpy(im.data() + hdr, "IMGH", 4);
  daderpack::PutLe32(im, hdr + 4, DADER_FOTA_HEADER_SIZE);
  daderpack::PutLe32(im, hdr + 16, 0x2400000);  // compressed code below, plain data above
  im[hdr + DADER_HDR_FBLK_OFFSET] = DADER_REGION_DEMAND_PAGED;
  daderpack::PutLe32(im, hdr + DADER_HDR_FBLK_OFFSET + 4, 0xE00000);
  daderpack::PutLe32(im, hdr + DADER_HDR_FBLK_OFFSET + 8, MMU_CODE_WINDOW_ADDR);
  daderpack::PutLe32(im, hdr + DADER_HDR_FBLK_OFFSET + 12, pages * kPage);
  for (UINT32 k = 0; k < pages; ++k) {
    daderpack::PutLe32(im, DADER_DP_TABLE_OFFSET + 4 * (kFirstPage + k), kStore + k * kPage);
    const UINT32 abs = kFirstPage + k;
    if (abs % 32 == 0 || k == 0) {  // the super-block row of the pages from here
      const UINT32 first = k, count = std::min<UINT32>(32 - abs % 32, pages - k);
      const UINT32 row = hdr + DADER_HDR_SBLK_OFFSET + 12 * (abs / 32);
      im[row] = DADER_SBLK_MODE_COMPRESSED;
      daderpack::PutLe32(im, row + 4, count * kPage);
      daderpack::PutLe32(im, row + 8, kStore + first * kPage);
    }
  }
  return im;
}

bool ReportSeen(const std::string& expr, const std::string& msg) {
  for (const auto& rep : capture::Reports())
    if (rep.expression == expr && rep.message.find(msg) != std::string::npos) return true;
  return false;
}

void OpenImages() {
  TASK_ASSERT(ASSERT_EQ(DaderDataDecompInit(DADER_DATA_IMAGE_FLASH_ADDR), 1));
  TASK_ASSERT(ASSERT_EQ(DaderDataDecomp_GetHeaderInfo(&gLfsCompInfo), 1));
  TASK_ASSERT(ASSERT_EQ(DaderVAvivR_DecompInit(DADER_RESOURCE_IMAGE_FLASH_ADDR), 1));
  TASK_ASSERT(ASSERT_EQ(DaderVAvivR_Decomp_GetHeaderInfo(&gLfsRCSCompInfo), 1));
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------

TEST_F(Paging, FirstLevelEntriesAreWrittenOverTheBoardDefaults) {
  RunPaging([] {
    const UINT32* l1 = static_cast<const UINT32*>(OemMemMapToHost(CPU_BOARD_TTB_ADDR));
    TASK_ASSERT(ASSERT_NE(l1, nullptr));
    struct Run {
      UINT32 first, last;  // first-level indices
      UINT32 table;        // coarse table base, 0 for sections
      UINT32 attributes;
    } runs[] = {
        {0x0D0, 0x0EF, MMU_L2_VHEAP_TABLE_ADDR, 0},
        {0x801, 0x80E, 0, 0x00A},
        {0x80F, 0x812, 0, 0x802},
        {0x813, 0x816, 0, 0x802},
        {0x817, 0x819, 0, 0xC0E},
        {0x839, 0x87C, 0, 0xC0A},
        {0x87D, 0x87F, 0, 0xC0A},
        {0x8C0, 0x8E2, MMU_L2_CODE_TABLE_ADDR, 0},
        {0xEFB, 0xFA3, MMU_L2_DATA_TABLE_ADDR, 0},
    };
    std::vector<bool> written(4096, false);
    for (const Run& r : runs)
      for (UINT32 i = r.first; i <= r.last; ++i) {
        const UINT32 want =
            r.table != 0 ? (r.table + (i - r.first) * 1024) | 1u : (i << 20) | r.attributes;
        EXPECT_EQ(l1[i], want) << std::hex << i;
        written[i] = true;
      }
    // Everything else, 0x8E3 among it, is as the board set it.
    EXPECT_EQ(l1[0x8E3], CpuBoardDefaultL1(0x8E3));
    for (UINT32 i = 0; i < 4096; ++i) {
      if (written[i]) continue;
      EXPECT_EQ(l1[i], CpuBoardDefaultL1(i)) << std::hex << i;
    }
    EXPECT_EQ(guPagingRegionOffsetFromBin, 0xE00000u);
    EXPECT_EQ(guPagingRegionLen, 0x2280000u);
    EXPECT_EQ(MmuGetPagingRegionLen(), 0x2280000u);
    EXPECT_EQ(MmuGetNonPagingRegionOffset(), 0u);
    EXPECT_EQ(MmuGetSegmentInfoCount(), 0u);
    for (UINT32 c = 0; c < 4; ++c) {
      EXPECT_EQ(guCodePageTableQueueIndex[c], c);
      EXPECT_EQ(guDataPageTableQueueIndex[c], c);
    }
    EXPECT_EQ(guL2CodePageTableQueueIndexMax, 1024u);
    EXPECT_EQ(guL2DataPageTableQueueIndexMax, 1024u);
    // The board turned translation on with the platform's domain defaults.
    EXPECT_EQ(CpuReadTtb(), CPU_BOARD_TTB_ADDR);
    EXPECT_EQ(CpuReadDomainAccess(), 0xD555u);
    EXPECT_EQ(CpuReadControl() & (CPU_CTRL_M | CPU_CTRL_C | CPU_CTRL_I | CPU_CTRL_R),
              CPU_CTRL_M | CPU_CTRL_C | CPU_CTRL_I | CPU_CTRL_R);
  });
}

// The set-up writes into the table it is given and hands the same table
// back; entries it does not own stay as they were.
TEST_F(Paging, SetUpWritesTheGivenTableAndReturnsIt) {
  RunPaging([] {
    static UINT32 table[4096];
    for (UINT32 i = 0; i < 4096; ++i) table[i] = 0xA5A50000u | i;
    EXPECT_EQ(OemDevCpuInitMmuTable(table), table);
    EXPECT_EQ(table[0x801], (0x801u << 20) | 0x00Au);
    EXPECT_EQ(table[0x8E2], (MMU_L2_CODE_TABLE_ADDR + 0x22u * 1024) | 1u);
    EXPECT_EQ(table[0x8E3], 0xA5A50000u | 0x8E3u);
    EXPECT_EQ(table[0x000], 0xA5A50000u);
    EXPECT_EQ(OemDevCpuMmuInitZISwap(table), table);
    EXPECT_EQ(OemDevCpuCreateZISwapPage(table), table);
  });
}

// ---- Data window -------------------------------------------------------------------------

TEST_F(Paging, DataWindowPagesComeFromTheirSources) {
  const Bytes raw = RawPages(2, 1);
  const Bytes data = daderpack::CodeLike(3 * kPage + 1000, 2);
  const Bytes rsrc = daderpack::CodeLike(2 * kPage, 3);
  WriteFlash(0, raw);
  WriteFlash(DADER_DATA_IMAGE_FLASH_ADDR, daderpack::PackImrc(data, daderpack::ImrcParams()));
  WriteFlash(DADER_RESOURCE_IMAGE_FLASH_ADDR,
             daderpack::PackImrc(rsrc, daderpack::ResourceParams()));
  RunPaging([&] {
    OpenImages();
    struct Case {
      const char* name;
      UINT32 va;
      const Bytes* source;
      UINT32 offset;
      UINT32* decompressorRequests;  // must grow; NULL: neither may
    } cases[] = {
        {"data image", 0xF2F00000u, &data, 0, &uDataRequestCount},
        {"data image, third page", 0xF2F02000u, &data, 2 * kPage, &uDataRequestCount},
        {"resource image", 0xF0300000u, &rsrc, 0, &uVAvivRDataRequestCount},
        {"raw flash", 0xF0000000u, &raw, 0, nullptr},
        {"raw flash, second page", 0xF0001000u, &raw, kPage, nullptr},
    };
    for (const Case& c : cases) {
      const UINT32 dataBefore = uDataRequestCount, rsrcBefore = uVAvivRDataRequestCount;
      const UINT32 faults = guDataPagingCount;
      Bytes got = Load(c.va, kPage);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), c.source->begin() + c.offset)) << c.name;
      EXPECT_EQ(guDataPagingCount, faults + 1) << c.name;
      EXPECT_EQ(gFaultType, MMU_DATA_ABORT_DATA_PAGE_FAULT) << c.name;
      if (c.decompressorRequests != nullptr) {
        EXPECT_GT(*c.decompressorRequests,
                  c.decompressorRequests == &uDataRequestCount ? dataBefore : rsrcBefore)
            << c.name;
      } else {
        EXPECT_EQ(uDataRequestCount, dataBefore) << c.name;
        EXPECT_EQ(uVAvivRDataRequestCount, rsrcBefore) << c.name;
      }
      EXPECT_EQ(DataEntry(c.va) & 0xFFF, MMU_PAGE_PAGED) << c.name;
    }
    // The last page of the data image: its end is followed by zeros, not by
    // what the slot held before.
    Bytes last = Load(0xF2F03000u, kPage);
    EXPECT_TRUE(std::equal(last.begin(), last.begin() + 1000, data.begin() + 3 * kPage));
    EXPECT_TRUE(std::all_of(last.begin() + 1000, last.end(), [](UINT8 b) { return b == 0; }));
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST_F(Paging, FirstFaultOfColourCTakesSlotCPlus4) {
  WriteFlash(0, RawPages(4, 11));
  RunPaging([] {
    for (UINT32 c = 0; c < 4; ++c) {
      const UINT32 va = kDataWindow + c * kPage;
      Load(va, 4);
      EXPECT_EQ(gL2DataPageTableQueue[c + 4], DataEntryTarget(va)) << c;
      EXPECT_EQ(DataEntry(va), DataSlotEntry(c + 4)) << c;
      EXPECT_EQ(guDataPageTableQueueIndex[c], c + 4) << c;
      EXPECT_EQ(guL2PageTableQueueIndex, c + 4) << c;
    }
    // Page colouring: bits 13:12 of page and slot agree.
    for (UINT32 c = 0; c < 4; ++c) EXPECT_EQ(((DataEntry(kDataWindow + c * kPage) >> 12) & 3), c);
  });
}

TEST_F(Paging, UnreferencedPageIsRevalidatedWithoutACopyAndAnEvictedOneIsCopiedAgain) {
  const Bytes raw = RawPages(1, 12);
  WriteFlash(0, raw);
  RunPaging([&] {
    Load(kDataWindow, 16);
    const UINT32 mapped = DataEntry(kDataWindow);
    const UINT32 copies = guDataPagingCount;
    // What a passing hand does: the reference goes, the slot keeps the page.
    DataEntry(kDataWindow) &= MMU_2ND_CHANCE_VICTIM_MASK;
    OemDevCpuInvalidateUTLBByMVA(kDataWindow);
    Bytes again = Load(kDataWindow, kPage);
    EXPECT_EQ(again, raw);
    EXPECT_EQ(gFaultType, MMU_2ND_CHANCE_VICTIM_FAULT);
    EXPECT_EQ(guDataPaging2ndChanceCount, 1u);
    EXPECT_EQ(guDataPagingCount, copies);  // no copy
    EXPECT_EQ(DataEntry(kDataWindow), mapped);
    // Evicted (entry 0): the next touch copies the page again.
    DataEntry(kDataWindow) = 0;
    gL2DataPageTableQueue[4] = 0;
    OemDevCpuInvalidateUTLBByMVA(kDataWindow);
    EXPECT_EQ(Load(kDataWindow, kPage), raw);
    EXPECT_EQ(guDataPagingCount, copies + 1);
  });
}

// A full colour for either pager: 256 referenced slots, then one more fault.
struct FullColourCase {
  const char* name;
  bool code;
  UINT32 searchMax;
};
void PrintTo(const FullColourCase& c, std::ostream* os) { *os << c.name; }

class FullColour : public Paging, public ::testing::WithParamInterface<FullColourCase> {};

TEST_P(FullColour, ClearsTheReferencesOfTheNextSlotsAndEvictsTheLastInspected) {
  const FullColourCase& p = GetParam();
  constexpr UINT32 kPages = 257;  // colour-0 pages: every fourth
  const Bytes raw = RawPages(4 * (kPages - 1) + 1, 13);
  WriteFlash(p.code ? FLASH_CODE_START_ADDR : 0, p.code ? RawCodeImage(raw) : raw);
  RunPaging([&] {
    const UINT32 base = p.code ? MMU_CODE_WINDOW_ADDR : kDataWindow;
    auto entry = [&](UINT32 n) {
      return p.code ? CodeEntry(base + 4 * n * kPage) : DataEntry(base + 4 * n * kPage);
    };
    const UINT32* queue = p.code ? gL2CodePageTableQueue : gL2DataPageTableQueue;
    const UINT32* hands = p.code ? guCodePageTableQueueIndex : guDataPageTableQueueIndex;
    const UINT32 buffer =
        p.code ? SDRAM_DEMAND_PAGING_BUFFER_ADDR : SDRAM_RESOURCE_PAGING_BUFFER_ADDR;
    // Page n (the n-th colour-0 page touched, from 1) lands in slot 4n mod 1024.
    for (UINT32 n = 1; n < kPages; ++n) {
      Bytes b(4);
      TASK_ASSERT(ASSERT_TRUE(CpuLoad(base + 4 * n * kPage, b.data(), 4)) << n);
    }
    EXPECT_EQ(hands[0], 0u);
    for (UINT32 n = 1; n < kPages; ++n)
      ASSERT_EQ(entry(n), (buffer + (4 * n % 1024) * kPage) | MMU_PAGE_PAGED) << n;
    // One more colour-0 page (page 0 of the window).
    Bytes got(kPage);
    TASK_ASSERT(ASSERT_TRUE(CpuLoad(base, got.data(), kPage)));
    const Bytes& want = raw;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
    const UINT32 victimSlot = 4 * p.searchMax;
    EXPECT_EQ(hands[0], victimSlot);
    for (UINT32 n = 1; n < p.searchMax; ++n)  // passed: reference gone, page kept
      EXPECT_EQ(entry(n), (buffer + 4 * n * kPage) | (MMU_PAGE_PAGED & MMU_2ND_CHANCE_VICTIM_MASK))
          << n;
    EXPECT_EQ(entry(p.searchMax), 0u);  // the last inspected was evicted
    EXPECT_EQ(entry(0), (buffer + victimSlot * kPage) | MMU_PAGE_PAGED);
    EXPECT_EQ(queue[victimSlot], p.code ? MMU_L2_CODE_TABLE_ADDR : DataEntryTarget(base));
    for (UINT32 n = p.searchMax + 1; n < kPages; ++n)  // not reached: still referenced
      EXPECT_EQ(entry(n) & 3, 2u) << n;
    // The evicted page is copied again when touched.
    const UINT32 copies = p.code ? guCodePagingCount : guDataPagingCount;
    TASK_ASSERT(ASSERT_TRUE(CpuLoad(base + 4 * p.searchMax * kPage, got.data(), kPage)));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin() + 4 * p.searchMax * kPage));
    EXPECT_EQ(p.code ? guCodePagingCount : guDataPagingCount, copies + 1);
    EXPECT_TRUE(capture::Reports().empty());
  });
}

INSTANTIATE_TEST_SUITE_P(Pagers, FullColour,
                         ::testing::Values(FullColourCase{"Data", false, 64},
                                           FullColourCase{"Code", true, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Several tasks -------------------------------------------------------------------------

namespace {
struct Faulter {
  UINT32 va;
  Bytes got;
  bool done;
};
Faulter gFaulters[2];
void FaulterEntry(DWORD i) {
  Faulter& f = gFaulters[i];
  f.got.assign(kPage, 0xCD);
  f.done = CpuLoad(f.va, f.got.data(), kPage);
}
}  // namespace

TEST_F(Paging, TwoTasksFaultingAtOnceGetDifferentSlots) {
  const Bytes raw = RawPages(8, 14);
  WriteFlash(0, raw);
  RunPaging([&] {
    // Both pages have colour 1; the copies wait while this task holds the
    // paging mutex, so both reservations exist at once.
    gFaulters[0] = {kDataWindow + 1 * kPage, {}, false};
    gFaulters[1] = {kDataWindow + 5 * kPage, {}, false};
    PagingAcquireMutex();
    HTask a = OsCreateTask("FaultA", 10060, nullptr, 0, FaulterEntry, DID_ORVEL_BUILT_IN, 0);
    HTask b = OsCreateTask("FaultB", 10060, nullptr, 0, FaulterEntry, DID_ORVEL_BUILT_IN, 1);
    TASK_ASSERT(ASSERT_TRUE(OsStartTask(a)));
    TASK_ASSERT(ASSERT_TRUE(OsStartTask(b)));
    // The second fault skipped the slot the first one reserved.
    EXPECT_EQ(gL2DataPageTableQueue[5], kReserved);
    EXPECT_EQ(gL2DataPageTableQueue[9], kReserved);
    EXPECT_FALSE(gFaulters[0].done || gFaulters[1].done);
    PagingReleaseMutex();
    OsSleep(10);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(gFaulters[i].done) << i;
      EXPECT_TRUE(std::equal(gFaulters[i].got.begin(), gFaulters[i].got.end(),
                             raw.begin() + (gFaulters[i].va - kDataWindow)))
          << i;
    }
    EXPECT_EQ(DataEntry(gFaulters[0].va), DataSlotEntry(5));
    EXPECT_EQ(DataEntry(gFaulters[1].va), DataSlotEntry(9));
    EXPECT_EQ(gL2DataPageTableQueue[5], DataEntryTarget(gFaulters[0].va));
    EXPECT_EQ(gL2DataPageTableQueue[9], DataEntryTarget(gFaulters[1].va));
    EXPECT_FALSE(bIsPaging);
  });
}

// ---- Code window ----------------------------------------------------------------------------

TEST_F(Paging, CodeWindowFetchAndDataAccessDecompressCodePages) {
  const CodeImage code = MakeCodeImage(16, /*raw=*/false);
  WriteFlash(FLASH_CODE_START_ADDR, code.image.bytes);
  RunPaging([&] {
    CpuOpLogClear();
    const UINT32 page = MMU_CODE_WINDOW_ADDR + 3 * kPage;
    Bytes got(kPage);
    TASK_ASSERT(ASSERT_TRUE(CpuFetch(page + 0x40, got.data(), 64)));
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 64, code.Paged().begin() + 3 * kPage + 0x40));
    EXPECT_EQ(gFaultType, MMU_PREFETCH_ABORT_CODE_PAGE_FAULT);
    EXPECT_EQ(guCodePagingLastFaultAddress, page + 0x40);
    EXPECT_EQ(gMmuPrefetchAbortPagingSourceOffset, 0xE00000u + 3 * kPage + FLASH_CODE_START_ADDR);
    EXPECT_EQ(CodeEntry(page), (SDRAM_DEMAND_PAGING_BUFFER_ADDR + 7 * kPage) | MMU_PAGE_PAGED);
    EXPECT_EQ(gPaingcompBlockIndex, 0);
    EXPECT_EQ(gCallStackCompBlockIndex, 1);
    // The install: drain, clean the entry's line, invalidate the data and
    // instruction caches over the page, flush prefetch buffer and branch
    // target cache, invalidate the page's TLB entry (in that order, after
    // the victim search and the copy).
    const UINT32 entryLine = (MMU_L2_CODE_TABLE_ADDR + 3 * 4 + 0) & ~31u;
    std::vector<CpuOpRecord> log = CpuOpLog();
    size_t at = log.size();
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].op == CPU_OP_CLEAN_D_LINE && log[i].a == entryLine) at = i;
    TASK_ASSERT(ASSERT_LT(at, log.size()));
    TASK_ASSERT(ASSERT_GT(at, 0u));
    EXPECT_EQ(log[at - 1].op, CPU_OP_DRAIN_WRITE_BUFFER);
    size_t i = at + 1;
    for (UINT32 line = page; line < page + kPage; line += 32, ++i)
      ASSERT_EQ(log[i].op, CPU_OP_INVALIDATE_D_LINE) << i;
    for (UINT32 line = page; line < page + kPage; line += 32, ++i)
      ASSERT_EQ(log[i].op, CPU_OP_INVALIDATE_I_LINE) << i;
    EXPECT_EQ(log[i++].op, CPU_OP_FLUSH_PREFETCH_BUFFER);
    EXPECT_EQ(log[i++].op, CPU_OP_FLUSH_BTC_ALL);
    EXPECT_EQ(log[i].op, CPU_OP_INVALIDATE_TLB_MVA);
    EXPECT_EQ(log[i].a, page);
    // A data access to another code page: the data abort's code path.
    const UINT32 literal = MMU_CODE_WINDOW_ADDR + 9 * kPage + 12;
    UINT32 word = 0;
    TASK_ASSERT(ASSERT_TRUE(CpuLoad32(literal, &word)));
    EXPECT_EQ(0, std::memcmp(&word, code.Paged().data() + 9 * kPage + 12, 4));
    EXPECT_EQ(gFaultType, MMU_DATA_ABORT_CODE_PAGE_FAULT);
    EXPECT_EQ(guCodePagingDataAbortCount, 1u);
    EXPECT_EQ(guCodePagingCount, 2u);
    EXPECT_EQ(guCodePagingDataAbortLastFaultAddress, literal);
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST_F(Paging, ACodePageThatCannotBeDecompressedFailsTheAccessAndFreesItsSlot) {
  CodeImage code = MakeCodeImage(8, /*raw=*/false);
  // Spoil page 2: its block's length word claims more than a page.
  const UINT32 pos = code.image.pagePos[2];
  daderpack::PutLe32(code.image.bytes, pos, 0x7FFFFF);
  WriteFlash(FLASH_CODE_START_ADDR, code.image.bytes);
  RunPaging([&] {
    capture::ExpectReports(ASSERTION_ASSERT, "Nand Demand Paging Decompression failed");
    Bytes got(kPage);
    EXPECT_FALSE(CpuLoad(MMU_CODE_WINDOW_ADDR + 2 * kPage, got.data(), 4));
    EXPECT_TRUE(ReportSeen("0", "Nand Demand Paging Decompression failed at 0x01182000"));
    EXPECT_EQ(CodeEntry(MMU_CODE_WINDOW_ADDR + 2 * kPage), 0u);  // never mapped
    EXPECT_EQ(gL2CodePageTableQueue[6], 0u);                     // slot given back
    EXPECT_FALSE(bIsPaging);
    EXPECT_EQ(CpuLastRealAbort().count, 1u);
    // Other pages are still served.
    capture::Reset();
    TASK_ASSERT(ASSERT_TRUE(CpuLoad(MMU_CODE_WINDOW_ADDR + 1 * kPage, got.data(), kPage)));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), code.Paged().begin() + kPage));
    EXPECT_TRUE(capture::Reports().empty());
  });
}

// ---- Real aborts ----------------------------------------------------------------------------

namespace {
struct HookCall {
  int kind = -1;
  UINT32 status = 0, pc = 0, sp = 0, lr = 0, r0 = 0;
  UINT32 nested = 0;
};
HookCall gHook;
void DataHook(UINT32 status, UINT32 pc, UINT32 sp, const OemCpuRegisters* regs) {
  gHook = {CPU_ABORT_DATA, status, pc, sp, 0, regs ? regs->r[0] : 0, gNestedRealAbortCount};
}
void PrefetchHook(UINT32 pc, UINT32 lr, UINT32 sp, const OemCpuRegisters* regs) {
  gHook = {CPU_ABORT_PREFETCH, 0, pc, sp, lr, regs ? regs->r[0] : 0, gNestedRealAbortCount};
}
}  // namespace

TEST_F(Paging, RealAbortsGoToTheExceptionHooksWithTheRegisterFile) {
  RunPaging([] {
    const MmuRealAbortHooks hooks = {PrefetchHook, DataHook};
    MmuSetRealAbortHooks(&hooks);
    struct Case {
      const char* name;
      bool fetch;
      UINT32 va;
      UINT32 status;  // low four bits the hook sees
    } cases[] = {
        {"virtual heap page not mapped", false, 0x0D000000u, 0x7},
        {"resident image has no memory here", false, 0x80100000u, 0x8},
        {"store to the read-only resident image", false, 0x80100000u, 0xD},
        {"past the paged code", false, 0x8E280000u, 0x7},
        {"prefetch from the resident image", true, 0x80100000u, 0x8},
    };
    CpuSetContext(0x80123456u, 0x81A00100u, 0x80100004u);
    for (const Case& c : cases) {
      gHook = HookCall();
      UINT32 w = 0;
      bool ok;
      if (c.fetch)
        ok = CpuFetch(c.va, &w, 4);
      else if (c.status == 0xD)
        ok = CpuStore(c.va, &w, 4);
      else
        ok = CpuLoad(c.va, &w, 4);
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(gHook.kind, c.fetch ? CPU_ABORT_PREFETCH : CPU_ABORT_DATA) << c.name;
      EXPECT_EQ(gHook.r0, c.va) << c.name;
      EXPECT_EQ(gHook.nested, 1u) << c.name;
      if (c.fetch) {
        EXPECT_EQ(gHook.pc, c.va) << c.name;
        EXPECT_EQ(gHook.lr, 0x80100004u) << c.name;
        EXPECT_EQ(ReadMMU_FaultInstStatus() & 0xF, c.status) << c.name;
        EXPECT_EQ(gRealPrefetchAbort, 1u) << c.name;
      } else {
        EXPECT_EQ(gHook.status, c.status) << c.name;
        EXPECT_EQ(gHook.pc, 0x80123456u) << c.name;
        EXPECT_EQ(ReadMMU_FaultAddress(), c.va) << c.name;
        EXPECT_EQ(gRealDataAbort, 1u) << c.name;
      }
      EXPECT_EQ(gHook.sp, 0x81A00100u) << c.name;
    }
    EXPECT_EQ(gNestedRealAbortCount, 0u);
    EXPECT_EQ(CpuLastRealAbort().count, (UINT32)std::size(cases));
    MmuSetRealAbortHooks(nullptr);
  });
}

// ---- Mends -------------------------------------------------------------------------------------

TEST_F(Paging, ADroppedCopyGivesItsSlotBack) {
  WriteFlash(0, RawPages(1, 15));
  RunPaging([] {
    // A slot reserved so long ago that 1024 faults have happened since: the
    // copy may not use it any more.
    gL2DataPageTableQueue[8] = kReserved;
    guDataPagingCount = 2000;
    const UINT32 buffer = SDRAM_RESOURCE_PAGING_BUFFER_ADDR + 8 * kPage;
    EXPECT_FALSE(
        MmuCopyPageInternal(0, buffer, MMU_DATA_ABORT_DATA_PAGE_FAULT, /*pagingCount=*/976));
    EXPECT_EQ(guPagingRetryCount, 1u);
    EXPECT_EQ(gL2DataPageTableQueue[8], 0u);  // free again, not reserved for ever
    EXPECT_FALSE(bIsPaging);
    EXPECT_EQ(gpMmuDomainEnableCount[MMU_PAGING_BUFFER_DOMAIN], 0);
    // The paging mutex was released: another task may take it.
    TASK_ASSERT(ASSERT_GE(hPagingMutex, 0));
    EXPECT_EQ(_OsGetComponent()->osMutexTable[hPagingMutex].ownerTaskId, nullptr);
    // A copy still within the count keeps its reservation and maps it.
    gL2DataPageTableQueue[12] = kReserved;
    const UINT32 b12 = SDRAM_RESOURCE_PAGING_BUFFER_ADDR + 12 * kPage;
    TASK_ASSERT(ASSERT_TRUE(MmuCopyPageInternal(0, b12, MMU_DATA_ABORT_DATA_PAGE_FAULT, 1999)));
    MmuSetL2PageTable(MMU_DATA_ABORT_DATA_PAGE_FAULT, kDataWindow, 12, 1999);
    EXPECT_EQ(gL2DataPageTableQueue[12], DataEntryTarget(kDataWindow));
    EXPECT_EQ(DataEntry(kDataWindow), DataSlotEntry(12));
  });
}

namespace {
Bytes gWaiterGot;
bool gWaiterDone;
void WaiterEntry(DWORD) {
  gWaiterGot.assign(kPage, 0xCD);
  gWaiterDone = CpuLoad(kDataWindow, gWaiterGot.data(), kPage);
}
}  // namespace

TEST_F(Paging, AFaultWhoseColourIsAllReservedWaitsInsteadOfSpinning) {
  const Bytes raw = RawPages(1, 16);
  WriteFlash(0, raw);
  RunPaging([&] {
    for (UINT32 i = 0; i < 1024; i += 4) gL2DataPageTableQueue[i] = kReserved;
    gWaiterDone = false;
    HTask t = OsCreateTask("Waiter", 10060, nullptr, 0, WaiterEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_TRUE(OsStartTask(t)));
    // The fault found no slot: it sleeps and faults again, with interrupts
    // enabled, so this task runs.
    OsSleep(20);
    EXPECT_FALSE(gWaiterDone);
    EXPECT_FALSE(KnInterruptsMasked());
    EXPECT_EQ(DataEntry(kDataWindow), 0u);
    // One slot of the colour comes free: the waiting fault takes it.
    gL2DataPageTableQueue[40] = 0;
    OsSleep(20);
    EXPECT_TRUE(gWaiterDone);
    EXPECT_EQ(gWaiterGot, raw);
    EXPECT_EQ(DataEntry(kDataWindow), DataSlotEntry(40));
  });
}

// ---- Small-buffer mode and block look-ups
// --------------------------------------------------------

TEST_F(Paging, SmallBufferModeUsesTheTopOfTheDataBuffer) {
  const Bytes raw = RawPages(1, 17);
  WriteFlash(0, raw);
  RunPaging([&] {
    CpuOpLogClear();
    SetSmallPagingBufferForLoadingCSI();
    EXPECT_EQ(CpuOpCount(CPU_OP_INVALIDATE_TLB_ALL), 1u);
    EXPECT_EQ(guL2DataPageTableQueueIndexMax, 8u);
    EXPECT_EQ(guL2CodePageTableQueueIndexMax, 4u);
    EXPECT_EQ(pCodePagingMappingBuffer, 0x816F4000u);
    EXPECT_EQ(Load(kDataWindow, kPage), raw);
    EXPECT_EQ(DataEntry(kDataWindow), (0x816F8000u + 4 * kPage) | MMU_PAGE_PAGED);
  });
}

TEST(PagingHeader, BlockLookUpsByLoadAddress) {
  Bytes hdr(DADER_FOTA_HEADER_SIZE, 0);
  const struct {
    UINT32 row, dram, size;
  } rows[] = {{0, 0x80100000u, 0x1000},
              {1, 0x8C000000u, 0x2000},
              {3, 0xF1000000u, 0x1000},
              {4, 0xF0000000u, 0x1000}};
  for (const auto& r : rows) {
    daderpack::PutLe32(hdr, DADER_HDR_FBLK_OFFSET + 16 * r.row + 8, r.dram);
    daderpack::PutLe32(hdr, DADER_HDR_FBLK_OFFSET + 16 * r.row + 12, r.size);
  }
  EXPECT_EQ(MmuGetCompBlockIndexByVAddr(hdr.data(), 0x8C000000u), 1);
  EXPECT_EQ(MmuGetCompBlockIndexByVAddr(hdr.data(), 0xF0000000u), 4);
  EXPECT_EQ(MmuGetCompBlockIndexByVAddr(hdr.data(), 0x8D000000u), -1);
  EXPECT_EQ(MmuGetCompCSIIndexByVAddr(hdr.data(), 0xF0000000u), 3);  // the first 0xF.......
  EXPECT_EQ(MmuGetCompCSIIndexByVAddr(hdr.data(), 0x20000000u), -1);
}
