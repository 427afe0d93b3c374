// Shared set-up of the image file system tests (see LfsTestEnv.h).
#include "LfsTestEnv.h"

#include "Bml.h"
#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "MmuPaging.h"
#include "NandFlash.h"
#include "PlatformTask.h"
#include "ShardSetUp.h"

namespace lfstest {

Node SampleTree() {
  return Dir("",
             {
                 Dir("Bitmap", {Dir("Icons", {File("a.rbm", SampleData("/Bitmap/Icons/a.rbm"))}),
                                File("b.rbm", SampleData("/Bitmap/b.rbm"))}),
                 Dir("String", {}),
                 Dir("Fonts", {File("f.fnt", SampleData("/Fonts/f.fnt"))}),
                 File("readme.txt", SampleData("/readme.txt")),
                 File("big.bin", SampleData("/big.bin")),
             });
}

Bytes SampleData(const std::string& path) {
  if (path == "/Bitmap/Icons/a.rbm") return daderpack::Random(300, 1);
  if (path == "/Bitmap/b.rbm") return daderpack::CodeLike(5000, 2);
  if (path == "/Fonts/f.fnt") return daderpack::Random(77, 3);
  if (path == "/readme.txt") return Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  if (path == "/big.bin") return daderpack::CodeLike(20000, 4);
  ADD_FAILURE() << "no sample " << path;
  return {};
}

void WriteFlash(UINT32 addr, const Bytes& data) { boardflash::Write(addr, data); }

namespace {

// The sample tree's images that several cases lay compressed, packed once
// per shard: each raw image beside its packed form, by codec (0 data,
// 1 resource). A case whose image is one of them takes the packed bytes
// from here, any other packs its own (as every case does in a plain run).
struct PackedSamples {
  std::vector<uint8_t> codecs;
  std::vector<Bytes> raws;
  std::vector<Bytes> packs;
};

Bytes Pack(int codec, const Bytes& image) {
  return daderpack::PackImrc(image,
                             codec == 1 ? daderpack::ResourceParams() : daderpack::ImrcParams());
}

PackedSamples PackSamples() {
  PackedSamples p;
  // Only images that several cases lay: packing one that a single case
  // uses in every shard would cost more than it saves.
  const std::pair<int, Bytes> samples[] = {
      {0, BuildImage("System", SampleTree()).bytes},
  };
  for (const auto& [codec, raw] : samples) {
    p.codecs.push_back(uint8_t(codec));
    p.raws.push_back(raw);
    p.packs.push_back(Pack(codec, raw));
  }
  return p;
}

void PackedSampleFields(harness::ShardWire& w, PackedSamples& p) { w(p.codecs, p.raws, p.packs); }

const harness::ShardValue<PackedSamples> kPackedSamples(PackSamples, PackedSampleFields);

Bytes Packed(int codec, const Bytes& image) {
  if (const PackedSamples* p = kPackedSamples.Shared())
    for (size_t i = 0; i < p->raws.size(); ++i)
      if (p->codecs[i] == codec && p->raws[i] == image) return p->packs[i];
  return Pack(codec, image);
}

}  // namespace

void LayImage(LfsVolume v, const Bytes& image) {
  switch (v) {
    case LFS_VOL_0:
      WriteFlash(LFS_VOL0_BASE_ADDR - 0xF0000000u, image);
      break;
    case LFS_VOL_1:
      WriteFlash(LFS_RSRC_COMP_FLASH_ADDR, Packed(1, image));
      break;
    default:
      WriteFlash(LFS_DATA_COMP_FLASH_ADDR, Packed(0, image));
      break;
  }
}

FmPartitionType PartitionOf(LfsVolume v) {
  return v == LFS_VOL_0   ? FM_PARTITION_LFS_A
         : v == LFS_VOL_1 ? FM_PARTITION_LFS_B
                          : FM_PARTITION_LFS_C;
}

const char* RootNameOf(LfsVolume v) {
  return v == LFS_VOL_0 ? "FS" : v == LFS_VOL_1 ? "SystemQVX" : "System";
}

void LfsBoard::SetUp() {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  chip_ = boardflash::MakeFormatted(/*bAllWritable=*/true);
  // The board's boot: the image windows are paged on demand.
  ASSERT_TRUE(OemDevCpuBootMmu());
  capture::Reset();
}

void LfsBoard::Run(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    // Error and information lines of the file manager are checked.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFF;
    body();
  });
}

}  // namespace lfstest
