// Throughput of the FAT library on a RAM image, beside its peers.
//
// The image is a FAT32 volume of 256 MiB (2 KiB clusters) made by mkfs.fat and copied into a
// RAM block device, so the figures measure the library (caches, chain
// walks, directory scans) and not a disk. Beside each figure:
// - mtools doing the same on the same image file (mcopy in and out, and
//   mmd/mcopy/mdir/mdel for a folder of 1,000 files), one process per call;
// - cp of the same bytes on tmpfs (/dev/shm), the host kernel's own path;
//   every file of a run in a folder of its own there, removed at its end;
// - memcpy of the same size in this binary: the limit no copy beats.
// Sequential: one 64 MiB file written and read in 64 KiB calls.
// Metadata: create, stat, list and delete 1,000 long-named files in one
// plain folder, and 10,000 in a hashed folder ('$' name '$' 64 '$'), whose
// buckets keep every directory scan short.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blockdev/BlockDevice.h"
#include "kelda4_internal.h"

namespace {
constexpr UINT32 kSectors = 524288;  // 256 MiB
constexpr UINT32 kFileBytes = 64u << 20;
constexpr UINT32 kChunk = 64u << 10;

int Sh(const std::string& cmd) { return std::system(("(" + cmd + ") >/dev/null 2>&1").c_str()); }

// Every file of a run lives in a folder of its own on tmpfs, so two runs at
// once never share an image; the images and copies hold memory, so the
// folder goes when the run ends.
struct Scratch {
  Scratch() {
    char name[] = "/dev/shm/kelda4bench-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      std::perror("kelda4 bench: no scratch folder on /dev/shm");
      std::exit(1);
    }
    dir = name;
  }
  ~Scratch() { Sh("rm -rf '" + dir + "'"); }
  std::string dir;
};
const std::string& ScratchDir() {
  static Scratch s;
  return s.dir;
}
// A file of this run's folder.
std::string In(const char* name) { return ScratchDir() + "/" + name; }

std::vector<t_char> W(const std::string& s) {
  std::vector<t_char> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// The driver record over a RAM block device.
blockdev::BlockDevice* gDev = nullptr;
INT32 Nop(void*) { return 0; }
INT32 Status(t_physical_device_info* info, void*) {
  std::memset(info, 0, sizeof *info);
  info->dwSectorSize = 512;
  info->dwSectorSizeBits = 9;
  info->dwSectorCount = gDev->SectorCount();
  info->dwEndSector = gDev->SectorCount() - 1;
  info->dwPageSizeInSector = 1;
  info->dwSectorsPerHead = 63;
  info->wHeadsPerCylinder = 255;
  const char name[] = "/dev/nf";
  for (size_t i = 0; i < sizeof name - 1; i++) info->szDeviceName[i] = static_cast<t_char>(name[i]);
  return 0;
}
INT32 ReadS(UINT32 s, UINT8* b, UINT32 c, void*) { return gDev->Read(s, b, c); }
INT32 WriteS(UINT32 s, UINT8* b, UINT32 c, void*) { return gDev->Write(s, b, c); }
INT32 EraseS(UINT32 s, UINT32 c, void*) { return gDev->Erase(s, c); }
INT32 Ioctl(UINT32 cmd, void* buf, void* u) {
  if (cmd == KELDA4_IOCTL_PDEV_STAT) return Status(static_cast<t_physical_device_info*>(buf), u);
  return cmd == KELDA4_IOCTL_PDEV_INIT || cmd == KELDA4_IOCTL_PDEV_OPEN ||
                 cmd == KELDA4_IOCTL_PDEV_CLOSE
             ? 0
             : KELDA4_EINVALID;
}

// A fresh image: made once by mkfs.fat, copied into RAM for each run, and
// mounted.
struct Volume {
  std::unique_ptr<blockdev::BlockDevice> dev;
  Volume() {
    static bool made = false;
    if (!made) {
      Sh("rm -f " + In("img") + "; mkfs.fat -C -F 32 -s 4 " + In("img") + " " +
         std::to_string(kSectors / 2));
      made = true;
    }
    dev = blockdev::BlockDevice::CreateRam(kSectors);
    std::vector<UINT8> img(static_cast<size_t>(kSectors) * 512);
    std::ifstream(In("img"), std::ios::binary)
        .read(reinterpret_cast<char*>(img.data()), img.size());
    dev->Poke(0, img.data(), kSectors);
    gDev = dev.get();
    kelda4_init();
    t_physical_device_op op;
    std::memset(&op, 0, sizeof op);
    op.pfInit = Nop;
    op.pfOpen = Nop;
    op.pfClose = Nop;
    op.pfReadStatus = Status;
    op.pfReadSector = ReadS;
    op.pfWriteSector = WriteS;
    op.pfEraseSector = EraseS;
    op.pfIoctl = Ioctl;
    kelda4_pdev_reg(&op, 1, 1);
    kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0);
  }
  ~Volume() {
    kelda4_umount(W("/a/").data());
    kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
    kelda4_terminate();
    gDev = nullptr;
  }
};

std::vector<UINT8>& Data() {
  static std::vector<UINT8> d = [] {
    std::vector<UINT8> v(kFileBytes);
    for (size_t i = 0; i < v.size(); i++) v[i] = static_cast<UINT8>(i * 131 + (i >> 12));
    return v;
  }();
  return d;
}

bool WriteBig(const char* path) {
  INT32 fd = kelda4_open(W(path).data(), O_RDWR | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  bool ok = true;
  for (UINT32 off = 0; ok && off < kFileBytes; off += kChunk)
    ok = kelda4_write(fd, Data().data() + off, kChunk) == static_cast<INT32>(kChunk);
  return kelda4_close(fd) == 0 && ok;
}

void BM_SequentialWrite(benchmark::State& state) {
  Data();  // the source bytes are made outside the timed runs
  Volume v;
  for (auto _ : state) {
    state.PauseTiming();
    kelda4_unlink(W("/a/big.bin").data());  // every run writes into free space
    state.ResumeTiming();
    if (!WriteBig("/a/big.bin")) state.SkipWithError("write failed");
    kelda4_sync(W("/dev/nf0").data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

// Writing over the same file again: no allocation, no journal record, so
// the difference to BM_SequentialWrite is the price of growing a file.
void BM_SequentialOverwrite(benchmark::State& state) {
  Data();
  Volume v;
  if (!WriteBig("/a/big.bin")) state.SkipWithError("write failed");
  for (auto _ : state) {
    INT32 fd = kelda4_open(W("/a/big.bin").data(), O_RDWR);
    for (UINT32 off = 0; off < kFileBytes; off += kChunk)
      kelda4_write(fd, Data().data() + off, kChunk);
    kelda4_close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

void BM_SequentialRead(benchmark::State& state) {
  Volume v;
  if (!WriteBig("/a/big.bin")) state.SkipWithError("write failed");
  std::vector<UINT8> buf(kChunk);
  for (auto _ : state) {
    INT32 fd = kelda4_open(W("/a/big.bin").data(), O_RDONLY);
    UINT32 total = 0;
    for (INT32 n; (n = kelda4_read(fd, buf.data(), kChunk)) > 0;) total += static_cast<UINT32>(n);
    kelda4_close(fd);
    if (total != kFileBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

void BM_Memcpy(benchmark::State& state) {
  Data();
  std::vector<UINT8> dst(kFileBytes);
  std::memset(dst.data(), 0, kFileBytes);  // pages touched before timing
  for (auto _ : state) {
    std::memcpy(dst.data(), Data().data(), kFileBytes);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

// The same 64 MiB through mtools into and out of a copy of the image.
void BM_MtoolsWrite(benchmark::State& state) {
  static bool made = (std::ofstream(In("src"), std::ios::binary)
                          .write(reinterpret_cast<const char*>(Data().data()), kFileBytes),
                      true);
  (void)made;
  for (auto _ : state) {
    state.PauseTiming();
    Sh("cp " + In("img") + " " + In("mt"));
    state.ResumeTiming();
    if (Sh("MTOOLS_SKIP_CHECK=1 mcopy -i " + In("mt") + " " + In("src") + " ::/big.bin"))
      state.SkipWithError("mcopy failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

void BM_MtoolsRead(benchmark::State& state) {
  for (auto _ : state) {
    if (Sh("MTOOLS_SKIP_CHECK=1 mcopy -n -i " + In("mt") + " ::/big.bin " + In("out")))
      state.SkipWithError("mcopy failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

void BM_CpTmpfs(benchmark::State& state) {
  for (auto _ : state) Sh("cp " + In("src") + " " + In("cp"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}

std::string LongName(int i) {
  return "A long file name of the folder, number " + std::to_string(i);
}

// Create, stat, list and delete `n` long-named files in one folder.
void BM_Metadata(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool hashed = state.range(1) != 0;
  const std::string dir = hashed ? "/a/$Many$64$" : "/a/Many";
  for (auto _ : state) {
    state.PauseTiming();
    Volume v;
    kelda4_mkdir(W(dir).data(), 0);
    state.ResumeTiming();
    for (int i = 0; i < n; i++) {
      INT32 fd = kelda4_open(W(dir + "/" + LongName(i)).data(), O_RDWR | O_CREAT);
      kelda4_close(fd);
    }
    t_stat st;
    for (int i = 0; i < n; i++) kelda4_stat(W(dir + "/" + LongName(i)).data(), &st);
    t_DIR* d = kelda4_opendir(W(dir).data());
    int listed = 0;
    while (t_dirent* e = kelda4_readdir(d))
      if (e->d_name[0] != '.') listed++;  // "." and ".." of a plain folder
    kelda4_closedir(d);
    for (int i = 0; i < n; i++) kelda4_unlink(W(dir + "/" + LongName(i)).data());
    state.counters["listed"] = listed;
    if (listed != n) state.SkipWithError("the listing does not hold every file");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n * 4);
}

// mtools doing the same: one mcopy of n files, mdir, one mdel.
void BM_MtoolsMetadata(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string files = In("d");
  Sh("rm -rf " + files + "; mkdir -p " + files);
  for (int i = 0; i < n; i++) std::ofstream(files + "/" + LongName(i));
  for (auto _ : state) {
    state.PauseTiming();
    Sh("cp " + In("img") + " " + In("mt2"));
    state.ResumeTiming();
    if (Sh("export MTOOLS_SKIP_CHECK=1; I=" + In("mt2") + "; mmd -i $I ::/Many && mcopy -i $I " +
           files + "/* ::/Many/ && mdir -i $I ::/Many && mdel -i $I '::/Many/*'"))
      state.SkipWithError("mtools failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n * 4);
}
}  // namespace

BENCHMARK(BM_SequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SequentialOverwrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MtoolsWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MtoolsRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CpTmpfs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Metadata)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// mtools only at 1,000 files: its alias search rescans the folder for
// every name, and 1,000 already take seconds (10,000 would take most of an
// hour).
BENCHMARK(BM_MtoolsMetadata)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
