// The serial-link manager's frame check (ConnMgr.h): CRC-16 with the
// polynomial 0x8005, most significant bit first, from 0xFFFF, without
// reflection or final XOR, one look-up in crc16Table per byte.
//
// Relies on nothing but the system's types.
#include "ConnMgr.h"

namespace {

// The table of the polynomial: entry i is the CRC register after shifting
// the byte i through it from 0.
constexpr UINT16 TableEntry(UINT16 i) {
  UINT16 r = static_cast<UINT16>(i << 8);
  for (int bit = 0; bit < 8; ++bit)
    r = static_cast<UINT16>((r & 0x8000u) ? (r << 1) ^ 0x8005u : (r << 1));
  return r;
}

struct Crc16Table {
  UINT16 v[256];
};

constexpr Crc16Table MakeTable() {
  Crc16Table t{};
  for (int i = 0; i < 256; ++i) t.v[i] = TableEntry(static_cast<UINT16>(i));
  return t;
}

constexpr Crc16Table crc16Table = MakeTable();
static_assert(crc16Table.v[1] == 0x8005 && crc16Table.v[255] == 0x0202);

}  // namespace

UINT16 ConnCrc16(const BYTE* pData, INT32 len) {
  UINT16 crc = 0xFFFF;
  for (INT32 i = 0; i < len; ++i)
    crc = static_cast<UINT16>(crc16Table.v[(pData[i] ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
  return crc;
}
