// Encoding and decoding of the card's CID and CSD registers: bit-field
// access over the four-word layout, the CID of the model, the CSD of a
// standard-capacity (version 1.0) and a high-capacity (version 2.0) card,
// and the capacity either version describes. Relies on SdCard.h only.
#include <cstring>

#include "sdcard/SdCard.h"

namespace hostsd {

namespace {
bool Bit(const SdRegister& r, unsigned n) { return (r.w[3 - n / 32] >> (n % 32)) & 1u; }
void SetBit(SdRegister* r, unsigned n, bool v) {
  uint32_t m = 1u << (n % 32);
  if (v)
    r->w[3 - n / 32] |= m;
  else
    r->w[3 - n / 32] &= ~m;
}
}  // namespace

uint32_t SdRegBits(const SdRegister& r, unsigned start, unsigned size) {
  uint32_t v = 0;
  for (unsigned i = 0; i < size && start + i < 128; ++i) v |= uint32_t(Bit(r, start + i)) << i;
  return v;
}

void SdRegSetBits(SdRegister* r, unsigned start, unsigned size, uint32_t value) {
  for (unsigned i = 0; i < size && start + i < 128; ++i) SetBit(r, start + i, (value >> i) & 1u);
}

std::vector<uint8_t> SdRegBytes(const SdRegister& r) {
  std::vector<uint8_t> b(16);
  for (int i = 0; i < 16; ++i) b[i] = uint8_t(r.w[i / 4] >> (24 - 8 * (i % 4)));
  return b;
}

SdRegister SdBuildCid(const SdCid& c) {
  SdRegister r;
  SdRegSetBits(&r, 120, 8, c.manufacturerId);
  SdRegSetBits(&r, 104, 16, c.oemId);
  for (int i = 0; i < 5; ++i) SdRegSetBits(&r, 96 - 8 * i, 8, uint8_t(c.productName[i]));
  SdRegSetBits(&r, 56, 8, c.productRevision);
  SdRegSetBits(&r, 24, 32, c.serialNumber);
  SdRegSetBits(&r, 8, 12, c.manufactureDate);
  SdRegSetBits(&r, 0, 1, 1);  // the always-one end bit
  return r;
}

namespace {
// Fields common to both CSD versions, with the values of a class-10 card.
void CsdCommon(SdRegister* r) {
  SdRegSetBits(r, 112, 8, 0x0E);   // TAAC
  SdRegSetBits(r, 96, 8, 0x32);    // TRAN_SPEED: 25 MHz
  SdRegSetBits(r, 84, 12, 0x5B5);  // CCC
  SdRegSetBits(r, 46, 1, 1);       // ERASE_BLK_EN
  SdRegSetBits(r, 39, 7, 0x7F);    // SECTOR_SIZE
  SdRegSetBits(r, 26, 3, 2);       // R2W_FACTOR
  SdRegSetBits(r, 22, 4, 9);       // WRITE_BL_LEN: 512
  SdRegSetBits(r, 0, 1, 1);
}
}  // namespace

bool SdBuildCsdV1(uint64_t bytes, SdRegister* out) {
  for (unsigned blLen = 9; blLen <= 11; ++blLen) {
    for (unsigned mult = 0; mult <= 7; ++mult) {
      uint64_t unit = (1ull << (mult + 2)) << blLen;
      if (bytes == 0 || bytes % unit != 0) continue;
      uint64_t cSize = bytes / unit;
      if (cSize < 1 || cSize > 4096) continue;
      SdRegister r;
      CsdCommon(&r);
      SdRegSetBits(&r, 126, 2, 0);
      SdRegSetBits(&r, 80, 4, blLen);
      SdRegSetBits(&r, 79, 1, 1);  // READ_BL_PARTIAL: always 1 on SD cards
      SdRegSetBits(&r, 62, 12, uint32_t(cSize - 1));
      SdRegSetBits(&r, 47, 3, mult);
      *out = r;
      return true;
    }
  }
  return false;
}

bool SdBuildCsdV2(uint64_t bytes, SdRegister* out) {
  const uint64_t unit = 512ull * 1024;
  if (bytes == 0 || bytes % unit != 0 || bytes / unit > (1ull << 22)) return false;
  SdRegister r;
  CsdCommon(&r);
  SdRegSetBits(&r, 126, 2, 1);
  SdRegSetBits(&r, 80, 4, 9);
  SdRegSetBits(&r, 48, 22, uint32_t(bytes / unit - 1));
  *out = r;
  return true;
}

uint64_t SdCsdCapacity(const SdRegister& csd) {
  switch (SdRegBits(csd, 126, 2)) {
    case 0: {
      uint64_t cSize = SdRegBits(csd, 62, 12), mult = SdRegBits(csd, 47, 3),
               bl = SdRegBits(csd, 80, 4);
      return (cSize + 1) << (mult + 2 + bl);
    }
    case 1:
      return (uint64_t(SdRegBits(csd, 48, 22)) + 1) * 512 * 1024;
    default:
      return 0;
  }
}

}  // namespace hostsd
