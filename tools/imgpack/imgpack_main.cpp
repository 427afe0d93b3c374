// imgpack: packs a file into the compressed formats the handset decodes,
// so that images for the board's NAND can be prepared on the host.
//
//   imgpack data IN OUT [--block-size N] [--max-dist N] [--mid-dist N]
//       an IMRC container of the data image (version 2.0.4)
//   imgpack resource IN OUT [--block-size N] [--max-dist N] [--mid-dist N]
//       an IMRC container of the resource image (version 3.1.2)
//   imgpack page IN OUT
//       one code-page block (a 4 KB page or a 128 KB super-block)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "DaderPack.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: imgpack data|resource IN OUT [--block-size N] [--max-dist N] [--mid-dist N]\n"
      "       imgpack page IN OUT\n");
  return 2;
}

bool ReadFile(const char* path, daderpack::Bytes* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const char* path, const daderpack::Bytes& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string cmd = argv[1];
  daderpack::Bytes in;
  if (!ReadFile(argv[2], &in)) {
    std::fprintf(stderr, "imgpack: cannot read %s\n", argv[2]);
    return 1;
  }
  daderpack::Bytes out;
  if (cmd == "page") {
    if (argc != 4) return Usage();
    out = daderpack::PackCodePage(in);
  } else if (cmd == "data" || cmd == "resource") {
    daderpack::ImrcParams p = cmd == "data" ? daderpack::ImrcParams() : daderpack::ResourceParams();
    for (int i = 4; i + 1 < argc; i += 2) {
      unsigned long v = std::strtoul(argv[i + 1], nullptr, 0);
      if (std::strcmp(argv[i], "--block-size") == 0)
        p.blockSize = uint32_t(v);
      else if (std::strcmp(argv[i], "--max-dist") == 0)
        p.maxDist = uint32_t(v);
      else if (std::strcmp(argv[i], "--mid-dist") == 0)
        p.midDist = uint32_t(v);
      else
        return Usage();
    }
    if ((argc - 4) % 2 != 0) return Usage();
    if (in.empty() || p.blockSize == 0 || p.maxDist == 0 || p.maxDist > 26 || p.midDist == 0 ||
        p.midDist > p.maxDist) {
      std::fprintf(stderr, "imgpack: empty input or bad block size or distance widths\n");
      return 1;
    }
    out = daderpack::PackImrc(in, p);
  } else {
    return Usage();
  }
  if (!WriteFile(argv[3], out)) {
    std::fprintf(stderr, "imgpack: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("imgpack: %zu bytes -> %zu bytes\n", in.size(), out.size());
  return 0;
}
