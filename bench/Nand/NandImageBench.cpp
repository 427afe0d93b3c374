// Saving the NAND image: a chip with a handset's worth of programmed pages
// (about 3,200 pages, 6.6 MB) changes a few pages, then its image is saved.
// Beside each other: the in-place update (only the changed pages and the
// header blocks that differ) and the whole image written to a temporary
// file renamed over the old one, which every save did before.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "nand/NandChip.h"

namespace {

constexpr uint32_t kRow = 2112;
constexpr uint32_t kProgrammedPages = 3200;

struct Rig {
  std::unique_ptr<hostnand::NandChip> chip;
  std::string dir, path;
  std::mt19937 rng{5};
  std::vector<uint8_t> data = std::vector<uint8_t>(kRow);
  Rig() {
    char tmpl[] = "/tmp/nandimg-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/nand.img";
    hostnand::NandGeometry g;
    hostnand::GeometryForDeviceCode(0xF1, &g);
    chip = std::make_unique<hostnand::NandChip>(g);
    chip->SetLogging(false);
    for (uint32_t p = 0; p < kProgrammedPages; ++p) Program(64 + p * 7);
    chip->AttachFile(path);
    chip->Save();
  }
  ~Rig() {
    std::remove(path.c_str());
    std::remove((dir + "/full.img").c_str());
    rmdir(dir.c_str());
  }
  void Program(uint32_t page) {
    for (uint8_t& b : data) b = uint8_t(rng());
    chip->Program(page, 0, data.data(), kRow);
  }
  // A few pages change between two saves, as in a short run of the handset.
  void Change(uint32_t pages) {
    uint32_t block = 200 + uint32_t(rng() % 600);
    chip->Erase(block);
    for (uint32_t i = 0; i < pages; ++i) Program(block * 64 + i);
  }
};

void BM_ImageSaveInPlace(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Change(uint32_t(state.range(0)));
    state.ResumeTiming();
    if (!rig.chip->Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ImageSaveInPlace)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_ImageSaveWhole(benchmark::State& state) {
  Rig rig;
  std::string full = rig.dir + "/full.img";
  for (auto _ : state) {
    state.PauseTiming();
    rig.Change(uint32_t(state.range(0)));
    state.ResumeTiming();
    if (!rig.chip->SaveAs(full)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ImageSaveWhole)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
