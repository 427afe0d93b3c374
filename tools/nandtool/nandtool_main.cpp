// nandtool: makes NAND chip images and moves the FAT partition between a
// chip image and a plain FAT image through the system's flash layers, so
// that host tools (fsck.fat, mtools, mkfs.fat) can check or prepare the
// handset's internal FAT volume.
//
//   nandtool create CHIP [--device-code HEX] [--fs-blocks N]
//   nandtool export CHIP OUT.img
//   nandtool import CHIP IN.img
//   nandtool info CHIP
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NandTool.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: nandtool create CHIP [--device-code HEX] [--fs-blocks N]\n"
               "       nandtool export CHIP OUT.img\n"
               "       nandtool import CHIP IN.img\n"
               "       nandtool info CHIP\n");
  return 2;
}
int Done(bool ok, const std::string& err) {
  if (!ok) std::fprintf(stderr, "nandtool: %s\n", err.c_str());
  return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string cmd = argv[1], chip = argv[2];
  std::string err;
  if (cmd == "create") {
    nandtool::CreateOptions opt;
    for (int i = 3; i < argc; i++) {
      if (std::strcmp(argv[i], "--device-code") == 0 && i + 1 < argc)
        opt.deviceCode = static_cast<uint8_t>(std::strtoul(argv[++i], nullptr, 16));
      else if (std::strcmp(argv[i], "--fs-blocks") == 0 && i + 1 < argc)
        opt.fsBlocks = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      else
        return Usage();
    }
    return Done(nandtool::Create(chip, opt, &err), err);
  }
  if (cmd == "export" && argc == 4) return Done(nandtool::Export(chip, argv[3], &err), err);
  if (cmd == "import" && argc == 4) return Done(nandtool::Import(chip, argv[3], &err), err);
  if (cmd == "info" && argc == 3) {
    uint32_t n = nandtool::SectorsOf(chip, &err);
    if (n == 0) return Done(false, err);
    std::printf("partition 8: %u sectors of 512 bytes\n", n);
    return 0;
  }
  return Usage();
}
