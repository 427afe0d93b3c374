// The build-information area of the start-up: the copy of the image's
// build-information field and the memory-dump descriptor written after it,
// which lets an external dump tool find the image layout in a RAM dump. The
// descriptor's window addresses depend on the chip flag the board code
// sets; they are kept as one table.
//
// Host objects (the heap block list, the checksum text, the crash-save
// records, the crash-dump header, the area itself) have no target address on
// this host, so their descriptor words are 0; the fixed target addresses
// (image base, end of RAM, the chip windows, the markers) are written as the
// target has them. Relies on the memory map constants and the system base.
#include <cstring>

#include "OemMemMap.h"
#include "StInternal.h"

namespace {

// The image's build-information field (image offset 0x20 on the target,
// filled after linking); on the host the build stamps it at compile time.
const char kImageBuildInfoField[BUILD_INFORMATION_SIZE] =
    "Orvel platform host build " __DATE__ " " __TIME__;

constexpr UINT32 kImageBase = 0x80100000u;

struct ChipWindows {
  UINT32 flag;
  UINT32 dsp[8];       // start/end of DSP windows 1-4
  UINT32 internal[6];  // start/end of internal windows 1-3
  UINT32 mailbox[2];
};

constexpr UINT32 kDsp96[8] = {0x70000000, 0x70007FFC, 0x70200000, 0x70207FFC,
                              0x70400000, 0x70407FFC, 0x70800000, 0x70807FFC};
constexpr UINT32 kInternal192[6] = {0x91000000, 0x91007FFF, 0x91200000,
                                    0x91207FFF, 0x91400000, 0x9140BFFC};

const ChipWindows kChipWindows[] = {
    {64,
     {0x58000000, 0x58007FFC, 0x58200000, 0x58207FFC, 0x58400000, 0x58407FFC, 0x58800000,
      0x58807FFC},
     {0x50000000, 0x50008010, 0x50200000, 0x50208010, 0x50400000, 0x5040F810},
     {0, 0}},
    {96,
     {kDsp96[0], kDsp96[1], kDsp96[2], kDsp96[3], kDsp96[4], kDsp96[5], kDsp96[6], kDsp96[7]},
     {0x90500000, 0x90507FFF, 0x90520000, 0x90527FFF, 0x90540000, 0x9054F7FF},
     {0, 0}},
    {192,
     {kDsp96[0], kDsp96[1], kDsp96[2], kDsp96[3], kDsp96[4], kDsp96[5], kDsp96[6], kDsp96[7]},
     {kInternal192[0], kInternal192[1], kInternal192[2], kInternal192[3], kInternal192[4],
      kInternal192[5]},
     {0x91C00000, 0x91C00028}},
    {208,
     {kDsp96[0], kDsp96[1], kDsp96[2], kDsp96[3], kDsp96[4], kDsp96[5], kDsp96[6], kDsp96[7]},
     {kInternal192[0], kInternal192[1], kInternal192[2], kInternal192[3], kInternal192[4],
      kInternal192[5]},
     {0x91C00000, 0x91C00028}},
    {212,
     {kDsp96[0], kDsp96[1], kDsp96[2], kDsp96[3], kDsp96[4], kDsp96[5], kDsp96[6], kDsp96[7]},
     {kInternal192[0], kInternal192[1], kInternal192[2], kInternal192[3], kInternal192[4],
      kInternal192[5]},
     {0x91C00000, 0x91C00028}},
    {448,
     {0, 0, 0, 0, 0, 0, 0, 0},
     {kInternal192[0], kInternal192[1], kInternal192[2], kInternal192[3], kInternal192[4],
      kInternal192[5]},
     {0x91C00000, 0x91C00028}},
};
const ChipWindows kOtherChip = {
    0, {0, 0, 0, 0, 0, 0, 0, 0}, {4, 8, 0, 0x3FFF, 0x8700000, 0x8703FFF}, {0, 0}};

void PutWord(int offset, UINT32 v) {
  UINT8* p = reinterpret_cast<UINT8*>(szBuildInformation) + offset;
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}

}  // namespace

char szBuildInformation[BUILD_INFORMATION_SIZE];
char* BuildInfoAddr = nullptr;
UINT32 nChipFlag = 0;

UINT32 __OemBmBuildInfoWord(int offset) {
  if (!REQUIRE(offset >= 0 && offset + 4 <= BUILD_INFORMATION_SIZE)) return 0;
  const UINT8* p = reinterpret_cast<const UINT8*>(szBuildInformation) + offset;
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

void __OemBmSetBuildInformation() {
  std::memcpy(szBuildInformation, kImageBuildInfoField, sizeof(szBuildInformation));
  const ChipWindows* w = &kOtherChip;
  for (const ChipWindows& c : kChipWindows)
    if (c.flag == nChipFlag) w = &c;
  PutWord(800, nChipFlag);
  PutWord(804, kImageBase);
  PutWord(808, 0);  // heap block list head: a host object
  PutWord(812, 0);  // browser checksum text: a host object
  PutWord(816, SDRAM_END_ADDR - 1);
  for (int i = 0; i < 6; ++i) PutWord(820 + 4 * i, w->internal[i]);
  PutWord(844, 0);  // address of BuildInfoAddr: a host object
  PutWord(848, 0);  // crash-save records: host objects
  PutWord(852, 0);
  PutWord(856, 0);
  for (int i = 0; i < 8; ++i) PutWord(860 + 4 * i, w->dsp[i]);
  PutWord(892, 0);
  PutWord(896, 0);
  PutWord(916, 0xABEF);
  PutWord(920, 0x80000000u);
  PutWord(924, 0);  // crash-dump header: a host object
  PutWord(936, w->mailbox[0]);
  PutWord(940, w->mailbox[1]);
  BuildInfoAddr = szBuildInformation;
}
