// Power cuts while files are written through the FAT library onto the NAND
// volume (flash block device, sector translation, block management, chip
// model): after a cut at sampled NAND operations of the work, a fresh boot
// of the chip file mounts the volume (replaying its journal), every file
// reported written and closed before the cut reads back intact, and the
// exported partition is clean for fsck.fat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "DevTestSupport.h"
#include "PowerCut.h"
#include "kelda4_internal.h"

using namespace devtest;

namespace {

constexpr int kFiles = 5;
std::string gDir;  // scratch directory of the sweep

std::vector<UINT8> Content(int i) { return Bytes(2500 + 3100 * i, 77 + i); }

std::string Name(int i) { return "/a/file" + std::to_string(i) + ".bin"; }

UINT32 gSectors = 0;  // the NAND partition's size, as the boot found it

// Boots the flash layers and the library over the bound chip and mounts
// the volume with its journal.
std::string Boot() {
  std::string err;
  if (!nandtool::OpenBound(&gSectors, &err)) return err;
  ::testing::AssertionResult started = StartLibrary(gSectors);
  if (!started) return started.message();
  return "";
}

std::string Mount() {
  if (kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0) != 0)
    return "mount failed, error " + std::to_string(kelda4_get_errno());
  return "";
}

// Appends a line to a host file beside the chip image. (The library's
// header gives O_APPEND and its kin the library's values, so the host file
// is written through a stream.)
void Note(const std::string& file, const std::string& line) {
  std::ofstream f(gDir + "/" + file, std::ios::app);
  f << line;
}
void Progress(int i) { Note("progress", std::to_string(i) + "\n"); }
// Why the work stopped without a cut (the verifier reports it).
void Stopped(const char* step, int i) {
  Note("stopped", std::string(step) + " of file " + std::to_string(i) + " failed, error " +
                      std::to_string(kelda4_get_errno()) + "\n");
}

// The work: files written, synced and closed one after another; each
// completed file is reported outside the chip.
void WriteFiles() {
  ::unlink((gDir + "/progress").c_str());
  ::unlink((gDir + "/stopped").c_str());
  for (int i = 0; i < kFiles; i++) {
    std::vector<UINT8> data = Content(i);
    INT32 fd = kelda4_open(W(Name(i)).data(), O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return Stopped("create", i);
    for (size_t at = 0; at < data.size(); at += 2048) {
      UINT32 n = static_cast<UINT32>(std::min<size_t>(2048, data.size() - at));
      if (kelda4_write(fd, data.data() + at, n) != static_cast<INT32>(n))
        return Stopped("write", i);
    }
    if (kelda4_fsync(fd) != 0) return Stopped("fsync", i);
    if (kelda4_close(fd) != 0) return Stopped("close", i);
    Progress(i);
  }
  kelda4_umount(W("/a/").data());
}

std::string Verify(uint64_t cutAt) {
  std::string why = Boot();
  if (why.empty()) why = Mount();
  if (!why.empty()) return why;
  std::ifstream prog(gDir + "/progress");
  int done = -1;
  for (int i; prog >> i;) done = i;
  if (cutAt == 0 && done != kFiles - 1) {
    std::ifstream st(gDir + "/stopped");
    std::string why((std::istreambuf_iterator<char>(st)), std::istreambuf_iterator<char>());
    return "the uncut work did not finish (" + std::to_string(done + 1) + " files): " + why;
  }
  for (int i = 0; i <= done; i++) {
    std::vector<UINT8> want = Content(i), got(want.size() + 16);
    INT32 fd = kelda4_open(W(Name(i)).data(), O_RDONLY);
    if (fd < 0) return Name(i) + " missing after the cut";
    INT32 n = kelda4_read(fd, got.data(), static_cast<UINT32>(got.size()));
    kelda4_close(fd);
    got.resize(n > 0 ? n : 0);
    if (got != want) return Name(i) + " damaged after the cut";
  }
  if (kelda4_umount(W("/a/").data()) != 0) return "unmount failed";
  std::string err, img = gDir + "/verify.img";
  if (!nandtool::ExportBound(gSectors, img, &err)) return err;
  CmdResult r = RunCmd(Tool("fsck.fat") + " -n " + img);
  if (r.status != 0) return "fsck.fat: " + r.out;
  return "";
}

}  // namespace

// Cuts at evenly spread operations of the work (every one would take too
// long in one test); each cut is followed by a fresh boot and the checks.
TEST(NandPowerCut, SyncedFilesSurviveCutsDuringWrites) {
  ASSERT_NE("/nonexistent/fsck.fat", Tool("fsck.fat"));
  gDir = powercut::MakeTempDir("nandfat");
  powercut::Scenario s;
  s.image = gDir + "/nand.chip";
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xF1, &g));
  ASSERT_TRUE(powercut::PrepareImage(s.image, g, [](hostnand::NandChip&) {
    nandtool::CreateOptions opt;
    opt.deviceCode = 0xF1;
    opt.fsBlocks = 160;
    std::string err;
    if (!nandtool::FormatBound(opt, &err) || !Boot().empty()) return;
    kelda4_format(W("/dev/nf0").data(), W("RORIVI").data(), W("FAT16").data(), 4);
    if (Mount().empty()) kelda4_umount(W("/a/").data());  // creates the journal
    nandtool::CloseBound();
  }));
  s.boot = [](hostnand::NandChip&) {
    if (Boot().empty()) Mount();
  };
  s.operation = [](hostnand::NandChip&) { WriteFiles(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 20u);
  RecordProperty("nand_operations", static_cast<int>(ops));
  constexpr uint64_t kSamples = 16;
  std::vector<std::string> failures;
  for (uint64_t k = 1; k <= kSamples; k++) {
    const uint64_t n = ops * k / (kSamples + 1);
    powercut::Report r = powercut::SweepPowerCuts(s, n, n);
    EXPECT_EQ(1u, r.cutsTried) << "cut at " << n;
    for (const auto& f : r.failures) failures.push_back(f);
  }
  // And the work run to its end.
  powercut::Report full = powercut::SweepPowerCuts(s, ops + 1, 0);
  for (const auto& f : full.failures) failures.push_back(f);
  std::ostringstream all;
  for (const auto& f : failures) all << f << "\n";
  EXPECT_TRUE(failures.empty()) << ops << " operations; failures:\n" << all.str();
}
