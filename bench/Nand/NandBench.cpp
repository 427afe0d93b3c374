// Cost of writing through the block management layer on the NAND model.
//
// Device time is charged from the chip's own counters with the part's
// stated costs: page read tR = 50 us, page program tPROG = 350 us, block
// erase tBERS = 2 ms (the chip table's read, program and erase times), plus
// the bus transfer of every byte moved (50 ns a byte). The limit is the
// chip's raw program rate: one 2 KiB page per tPROG plus its transfer, and
// one erase per 128 KiB block, so 1 MiB costs 512 programs and 8 erases.
//
// Sequential: whole blocks, erased then written with one multi-sector write.
// Random: 4 KiB updates at random places; the BML maps no sectors (that is
// the translation layer's job), so an update in place is a read of the
// block, an erase and a rewrite: the figure a raw user of the BML pays.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Bml.h"
#include "nand/NandChip.h"

namespace {

constexpr double kTr = 50e-6, kTprog = 350e-6, kTbers = 2e-3, kTbyte = 50e-9;
constexpr double kMiB = 1024.0 * 1024.0;

struct Rig {
  std::unique_ptr<hostnand::NandChip> chip;
  Rig() {
    hostnand::NandGeometry g;
    hostnand::GeometryForDeviceCode(0xDA, &g);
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
    p.stPEntry[1] = {8, 0x01, 4, 1998};
    BML_Format(0, &p, BML_INIT_FORMAT);
    BML_Open(0);
  }
  ~Rig() {
    BML_Close(0);
    hostnand::NandSetBoardChip(nullptr);
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

void Report(benchmark::State& state, uint64_t bytes, uint64_t progs, uint64_t erases,
            uint64_t reads) {
  double mib = double(bytes) / kMiB;
  double device = double(reads) * kTr + double(progs) * kTprog + double(erases) * kTbers +
                  double(reads + progs) * 2112 * kTbyte;
  double raw = 512 * (kTprog + 2112 * kTbyte) + 8 * kTbers;  // seconds per MiB at the chip's limit
  state.counters["programs_per_MiB"] = double(progs) / mib;
  state.counters["erases_per_MiB"] = double(erases) / mib;
  state.counters["page_reads_per_MiB"] = double(reads) / mib;
  state.counters["device_ms_per_MiB"] = device / mib * 1e3;
  state.counters["device_MiB_per_s"] = mib / device;
  state.counters["raw_limit_MiB_per_s"] = 1.0 / raw;
  state.SetBytesProcessed(int64_t(bytes));
}

void BM_SequentialBlocks(benchmark::State& state) {
  Rig& rig = TheRig();
  std::vector<UINT8> data(256 * 512, 0x5A);
  rig.chip->ResetCounters();
  uint64_t bytes = 0;
  UINT32 vbn = 4;
  for (auto _ : state) {
    BML_EraseBlk(0, vbn, 0);
    BML_MWrite(0, vbn * 256, 256, data.data(), nullptr, BML_FLAG_ECC_ON);
    bytes += data.size();
    if (++vbn == 2002) vbn = 4;
  }
  Report(state, bytes, rig.chip->TotalPrograms(), rig.chip->TotalErases(),
         rig.chip->TotalPageReads());
}
BENCHMARK(BM_SequentialBlocks)->Unit(benchmark::kMicrosecond);

void BM_Random4KiBUpdates(benchmark::State& state) {
  Rig& rig = TheRig();
  std::vector<UINT8> block(256 * 512), update(8 * 512, 0xA5);
  std::mt19937 rng(1);
  rig.chip->ResetCounters();
  uint64_t bytes = 0;
  for (auto _ : state) {
    UINT32 vbn = 4 + rng() % 1998, off = (rng() % 32) * 8;
    BML_MRead(0, vbn * 256, 256, block.data(), nullptr, BML_FLAG_ECC_ON);
    std::memcpy(block.data() + off * 512, update.data(), update.size());
    BML_EraseBlk(0, vbn, 0);
    BML_MWrite(0, vbn * 256, 256, block.data(), nullptr, BML_FLAG_ECC_ON);
    bytes += update.size();
  }
  Report(state, bytes, rig.chip->TotalPrograms(), rig.chip->TotalErases(),
         rig.chip->TotalPageReads());
}
BENCHMARK(BM_Random4KiBUpdates)->Unit(benchmark::kMicrosecond);

void BM_RandomPagesIntoErasedBlocks(benchmark::State& state) {
  // Page writes in random order into blocks erased beforehand: no
  // read-modify-write, the best a raw user of the BML can do at random.
  Rig& rig = TheRig();
  std::vector<UINT8> page(4 * 512, 0x3C);
  std::mt19937 rng(2);
  std::vector<UINT32> order(64);
  rig.chip->ResetCounters();
  uint64_t bytes = 0;
  UINT32 vbn = 4;
  for (auto _ : state) {
    BML_EraseBlk(0, vbn, 0);
    for (UINT32 i = 0; i < 64; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (UINT32 p : order)
      BML_Write(0, vbn * 256 + p * 4, 4, page.data(), nullptr, BML_FLAG_ECC_ON);
    bytes += 64 * page.size();
    if (++vbn == 2002) vbn = 4;
  }
  Report(state, bytes, rig.chip->TotalPrograms(), rig.chip->TotalErases(),
         rig.chip->TotalPageReads());
}
BENCHMARK(BM_RandomPagesIntoErasedBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
