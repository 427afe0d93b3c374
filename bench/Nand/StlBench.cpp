// Write amplification of the sector translation layer on the NAND model:
// NAND programs and erases per 512-byte logical sector written, and device
// time per MiB, for sequential and random single-sector writes with the
// partition filled to 50 % and 90 % of its logical capacity.
//
// Device time is charged from the chip's counters with the part's stated
// costs (page read 50 us, page program 350 us, block erase 2 ms, 50 ns a
// byte on the bus). The ideal beside it is one page program per 2 KiB page
// of data: 0.25 programs per sector, 512 programs per MiB.
//
// The partition: 64 blocks of the 0xF1 part, board configuration but with
// 4 reserved units ({96, 1, 4, 1}), 60 logical units of 240 sectors.
//
// A unit holds the sectors of one logical unit only, so after a merge a
// full logical unit has just the unit's 252 data slots less its 240 logical
// sectors free: random writes over full logical units need a compaction
// about every dozen writes, and each copies a unit's worth of sectors.
// BM_StlRandom512Layout shows random writes at 90 % fill for other fill
// factors and reserves (what a format decision would trade for capacity).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Bml.h"
#include "Stl.h"
#include "StlInternal.h"
#include "nand/NandChip.h"

namespace {

constexpr double kTr = 50e-6, kTprog = 350e-6, kTbers = 2e-3, kTbyte = 50e-9;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr UINT32 kBlocks = 64;

struct Rig {
  std::unique_ptr<hostnand::NandChip> chip;
  UINT32 total = 0;
  explicit Rig(UINT32 fillPercent, UINT16 fillFactor = 96, UINT32 reserve = 4) {
    hostnand::NandGeometry g;
    hostnand::GeometryForDeviceCode(0xF1, &g);
    chip = std::make_unique<hostnand::NandChip>(g);
    chip->SetLogging(false);
    hostnand::NandSetBoardChip(chip.get());
    BML_Init();
    QUORINPartI p;
    std::memset(&p, 0xFF, sizeof(p));
    std::memcpy(p.aSig, "QRNPARTI", 8);
    p.nVer = 0x11000;
    p.nNumOfPartEntry = 2;
    p.stPEntry[0] = {0, 0x22, 0, 4};
    p.stPEntry[1] = {8, 0x01, 4, kBlocks};
    BML_Format(0, &p, BML_INIT_FORMAT);
    BML_Open(0);
    STL_Init();
    STLConfig c = {fillFactor, 1, reserve, 1};
    STL_Format(0, 8, &c, 0);
    STLInfo info{0, 0, 0, 0};
    STL_Open(0, 8, &info);
    total = info.nTotalLogScts * fillPercent / 100;
    std::vector<UINT8> fill(240 * 512, 0x11);
    for (UINT32 s = 0; s < total; s += 240)
      STL_Write(0, 8, s, std::min(240u, total - s), fill.data());
  }
  ~Rig() {
    STL_Close(0, 8);
    _StlResetForTest();
    BML_Close(0);
    hostnand::NandSetBoardChip(nullptr);
  }
};

// Compactions the partition has run since it was opened.
UINT32 Compactions() {
  STI_Part_Context* pc = _StlPartContext(0, 8);
  return pc != nullptr ? pc->pstSMC->nCompactionCnt : 0;
}

void Report(benchmark::State& state, hostnand::NandChip& chip, uint64_t sectors,
            UINT32 compactions) {
  double progs = double(chip.TotalPrograms()), erases = double(chip.TotalErases());
  double reads = double(chip.TotalPageReads());
  double mib = double(sectors) * 512 / kMiB;
  double device = reads * kTr + progs * kTprog + erases * kTbers + (reads + progs) * 2112 * kTbyte;
  double ideal = 512 * (kTprog + 2112 * kTbyte);
  state.counters["programs_per_sector"] = progs / double(sectors);
  state.counters["erases_per_sector"] = erases / double(sectors);
  state.counters["nand_ops_per_sector"] = (progs + erases) / double(sectors);
  state.counters["ideal_programs_per_sector"] = 0.25;
  state.counters["device_ms_per_MiB"] = device / mib * 1e3;
  state.counters["compactions"] = double(compactions);
  state.counters["ideal_ms_per_MiB"] = ideal * 1e3;
}

void BM_StlSequential512(benchmark::State& state) {
  Rig rig(UINT32(state.range(0)));
  std::vector<UINT8> s(512, 0x5A);
  rig.chip->ResetCounters();
  UINT32 c0 = Compactions();
  uint64_t n = 0;
  UINT32 lsn = 0;
  for (auto _ : state) {
    STL_Write(0, 8, lsn, 1, s.data());
    if (++lsn == rig.total) lsn = 0;
    ++n;
  }
  Report(state, *rig.chip, n, Compactions() - c0);
}
BENCHMARK(BM_StlSequential512)->Arg(50)->Arg(90)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_StlRandom512(benchmark::State& state) {
  Rig rig(UINT32(state.range(0)));
  std::vector<UINT8> s(512, 0xA5);
  std::mt19937 rng(7);
  rig.chip->ResetCounters();
  UINT32 c0 = Compactions();
  uint64_t n = 0;
  for (auto _ : state) {
    STL_Write(0, 8, rng() % rig.total, 1, s.data());
    ++n;
  }
  Report(state, *rig.chip, n, Compactions() - c0);
}
BENCHMARK(BM_StlRandom512)->Arg(50)->Arg(90)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Random writes at 90 % fill with fill factor range(0) and range(1) reserved
// units; the logical capacity shrinks with both.
void BM_StlRandom512Layout(benchmark::State& state) {
  Rig rig(90, UINT16(state.range(0)), UINT32(state.range(1)));
  std::vector<UINT8> s(512, 0xA5);
  std::mt19937 rng(7);
  rig.chip->ResetCounters();
  UINT32 c0 = Compactions();
  uint64_t n = 0;
  for (auto _ : state) {
    STL_Write(0, 8, rng() % rig.total, 1, s.data());
    ++n;
  }
  Report(state, *rig.chip, n, Compactions() - c0);
  state.counters["logical_sectors"] = double(rig.total) / 0.9;
}
BENCHMARK(BM_StlRandom512Layout)
    ->Args({96, 8})
    ->Args({90, 4})
    ->Args({85, 4})
    ->Args({80, 4})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
