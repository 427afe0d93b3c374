// Page-fault service time of the paged code window against zlib inflate of
// the same 4 KB pages, each deflated on its own.
//
// The data: 2048 pages (8 MB) of code-like halfwords (the generator of the
// decompressor tests) laid as the demand-paged region of a code image on
// the board's NAND model, compressed page by page with the matching
// compressor; and the same pages deflated one by one (zlib, level 9).
//
// - PageFault: a data access to a random page of the code window that is
//   absent (entry 0). The window is twice the paging buffer, so after the
//   first round every fault also evicts: the timed access is the whole
//   service — abort entry, victim search, the page's compressed bytes read
//   from NAND through the block management layer, decompression into the
//   slot, the install with its cache and TLB maintenance, the retry.
// - CodePageDecode: the page codec alone, from a compressed page in memory.
// - ZlibInflate: uncompress() of one random deflated page into 4 KB.
//
// All three time only their access or call (manual time); the choice of
// the page is outside. The ratios PageFault / ZlibInflate and
// CodePageDecode / ZlibInflate are printed at the end, with the compressed
// sizes of both formats. The platform runs inside a kernel task with the OS
// layer up, so the paging and flash mutexes are taken as on the phone.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "Bml.h"
#include "DaderCodec.h"
#include "DaderFlash.h"
#include "DaderPack.h"
#include "MemMgr.h"
#include "MmuPaging.h"
#include "NandFlash.h"
#include "OsAL.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"
#include "nand/NandChip.h"

namespace {

using daderpack::Bytes;
using Clock = std::chrono::steady_clock;

constexpr UINT32 kPages = 2048;
constexpr UINT32 kPage = 4096;

Bytes gContent;                // the paged region
std::vector<Bytes> gPacked;    // each page in the code-page format
std::vector<Bytes> gDeflated;  // each page deflated
std::unique_ptr<hostnand::NandChip> gChip;

bool LayImage() {
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(0xDA, &g)) return false;
  gChip = std::make_unique<hostnand::NandChip>(g);
  gChip->SetLogging(false);
  hostnand::NandSetBoardChip(gChip.get());
  BML_Init();
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  for (UINT32 i = 0; i < table.nNumOfPartEntry; i++) table.stPEntry[i].nAttr = BML_PI_ATTR_RW;
  if (BML_Format(0, &table, BML_INIT_FORMAT) != BML_SUCCESS || Flash_Init(FALSE) != 0) return false;
  daderpack::CodeImageLayout layout;
  layout.regions.resize(1);
  layout.regions[0].comp = 8;
  layout.regions[0].orgAddr = 0xE00000;
  layout.regions[0].dramAddr = MMU_CODE_WINDOW_ADDR;
  layout.regions[0].content = gContent;
  layout.dataAddr = 0x2400000;
  Bytes image = daderpack::BuildCodeImage(layout).bytes;
  image.resize((image.size() + FLASH_SECTOR_SIZE - 1) / FLASH_SECTOR_SIZE * FLASH_SECTOR_SIZE,
               0xFF);
  const UINT32 first = FLASH_CODE_START_ADDR / FLASH_SECTOR_SIZE;
  const UINT32 count = (UINT32)(image.size() / FLASH_SECTOR_SIZE);
  for (UINT32 done = 0; done < count;) {
    const UINT32 sct = first + done;
    const UINT32 n = std::min<UINT32>(FLASH_SCTS_PER_BLK - sct % FLASH_SCTS_PER_BLK, count - done);
    if (BML_MWrite(0, sct, n, image.data() + (size_t)done * FLASH_SECTOR_SIZE, nullptr,
                   BML_FLAG_ECC_ON) != BML_SUCCESS)
      return false;
    done += n;
  }
  return true;
}

// A random page of the window that is absent now (entry 0: a full copy).
UINT32 AbsentPage(std::mt19937& rng) {
  for (;;) {
    const UINT32 k = rng() % kPages;
    if (gMMUL2CodePageTable[k] == 0) return k;
  }
}

void BM_PageFault(benchmark::State& state) {
  std::mt19937 rng(1);
  UINT32 sum = 0;
  for (auto _ : state) {
    const UINT32 k = AbsentPage(rng);
    const UINT32 va = MMU_CODE_WINDOW_ADDR + k * kPage + (rng() % 1024) * 4;
    UINT32 word = 0;
    const auto t0 = Clock::now();
    const bool ok = CpuLoad32(va, &word);
    const auto t1 = Clock::now();
    if (!ok) {
      state.SkipWithError("page fault not served");
      break;
    }
    sum += word;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  benchmark::DoNotOptimize(sum);
}

void BM_CodePageDecode(benchmark::State& state) {
  std::mt19937 rng(2);
  Bytes out(kPage);
  for (auto _ : state) {
    const Bytes& in = gPacked[rng() % kPages];
    const auto t0 = Clock::now();
    const INT32 n = DADER_FOTADeCompress(in.data(), (UINT32)in.size(), out.data(), kPage);
    const auto t1 = Clock::now();
    if (n != (INT32)kPage) {
      state.SkipWithError("page did not decode");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

void BM_ZlibInflate(benchmark::State& state) {
  std::mt19937 rng(3);
  Bytes out(kPage);
  for (auto _ : state) {
    const Bytes& in = gDeflated[rng() % kPages];
    uLongf n = kPage;
    const auto t0 = Clock::now();
    const int r = uncompress(out.data(), &n, in.data(), (uLong)in.size());
    const auto t1 = Clock::now();
    if (r != Z_OK || n != kPage) {
      state.SkipWithError("page did not inflate");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

FigureReporter* gReporter;

void BenchTask(unsigned long, void*) {
  __OsSetOsInitilized();
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  OsCreateTaskEx("BenchMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  benchmark::RunSpecifiedBenchmarks(gReporter);
}

}  // namespace

int main(int argc, char** argv) {
  gContent = daderpack::CodeLike((size_t)kPages * kPage, 1);
  size_t packedBytes = 0, deflatedBytes = 0;
  for (UINT32 k = 0; k < kPages; ++k) {
    const UINT8* page = gContent.data() + (size_t)k * kPage;
    gPacked.push_back(daderpack::PackCodePage(page, kPage));
    uLongf n = compressBound(kPage);
    Bytes d(n);
    if (compress2(d.data(), &n, page, kPage, Z_BEST_COMPRESSION) != Z_OK) return 1;
    d.resize(n);
    gDeflated.push_back(d);
    packedBytes += gPacked.back().size();
    deflatedBytes += n;
  }
  if (!LayImage() || !OemDevCpuBootMmu()) {
    std::fprintf(stderr, "paging bench: set-up failed\n");
    return 1;
  }
  std::printf("%u pages of 4 KB: code-page format %.1f%% of the original, zlib level 9 %.1f%%\n",
              kPages, 100.0 * (double)packedBytes / (double)gContent.size(),
              100.0 * (double)deflatedBytes / (double)gContent.size());
  benchmark::RegisterBenchmark("PageFault/code window, random absent page", BM_PageFault)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CodePageDecode/in memory", BM_CodePageDecode)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ZlibInflate/4 KB page", BM_ZlibInflate)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 100);
  const double fault = reporter.Ns("PageFault/code window, random absent page"),
               decode = reporter.Ns("CodePageDecode/in memory"),
               zlib = reporter.Ns("ZlibInflate/4 KB page");
  if (zlib > 0) {
    std::printf("ratio page-fault service / zlib inflate: %.2f\n", fault / zlib);
    std::printf("ratio code-page decode / zlib inflate:   %.2f\n", decode / zlib);
  }
  std::printf("code pages brought in: %u, second-chance faults: %u\n", guCodePagingCount,
              guCodePagingDataAbort2ndChanceCount);
  benchmark::Shutdown();
  return 0;
}
