// Geometry of the NAND parts the board can carry, by device code.
//
// Every part is a large-page SLC chip of the same maker with 64 pages of
// 2048 + 64 bytes a block; they differ in block count and bus width.
#include "nand/NandChip.h"

namespace hostnand {

namespace {
struct ChipRow {
  uint8_t deviceCode;
  uint32_t blocks;
  bool x16;
};
constexpr ChipRow kChips[] = {
    {0xB1, 1024, true}, {0xD3, 8192, false}, {0xDC, 4096, false}, {0xDA, 2048, false},
    {0xCA, 2048, true}, {0xBA, 2048, true},  {0xF1, 1024, false}, {0xC1, 1024, true},
};
}  // namespace

bool GeometryForDeviceCode(uint8_t deviceCode, NandGeometry* out) {
  for (const ChipRow& r : kChips) {
    if (r.deviceCode == deviceCode) {
      NandGeometry g;
      g.deviceCode = deviceCode;
      g.blocks = r.blocks;
      g.busX16 = r.x16;
      *out = g;
      return true;
    }
  }
  return false;
}

const char* NandOpName(NandOpKind k) {
  switch (k) {
    case NandOpKind::ReadPage:
      return "read";
    case NandOpKind::ReadSpare:
      return "read-spare";
    case NandOpKind::Program:
      return "program";
    case NandOpKind::Erase:
      return "erase";
    case NandOpKind::ReadId:
      return "read-id";
  }
  return "?";
}

}  // namespace hostnand
