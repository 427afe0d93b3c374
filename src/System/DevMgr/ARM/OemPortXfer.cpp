// Port transfer and block copy routines (see OemPortXfer.h).
//
// Memory is accessed through byte copies of the units and words the
// originals load and store, so an unaligned buffer never makes the host
// read outside it; the order of the port's bus cycles is the originals'.
//
// Relies on the CPU port's data ports and the system base's reports.
#include "OemPortXfer.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

UINT16 Unit(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }
UINT16 UnitBE(const UINT8* p) { return (UINT16)((p[0] << 8) | p[1]); }
void PutUnit(UINT8* p, UINT16 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
}

void Read16(void* dst, OemCpuDataPort* port, UINT32 bytes, bool swap) {
  UINT8* d = static_cast<UINT8*>(dst);
  for (UINT32 i = 0; i < bytes; i += 2) {
    const UINT16 v = OemCpuPortRead16(port);
    PutUnit(d + i, swap ? (UINT16)((v >> 8) | (v << 8)) : v);
  }
}

void Write16(const UINT8* s, OemCpuDataPort* port, UINT32 bytes) {
  for (UINT32 i = 0; i < bytes; i += 2) OemCpuPortWrite16(port, Unit(s + i));
}

UINT32 Sum(const void* src, UINT32 bytes, bool bigEndian) {
  const UINT8* s = static_cast<const UINT8*>(src);
  UINT32 sum = 0;
  for (UINT32 i = 0; i < bytes; i += 2) sum += bigEndian ? UnitBE(s + i) : Unit(s + i);
  return sum;
}

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Copies n bytes in blocks of `block` after checking the preconditions.
void BlockCopy(void* dst, const void* src, UINT32 n, UINT32 block, UINT32 srcMisalign,
               const char* text) {
  if (n == 0 && srcMisalign != 0) return;  // nothing to copy (the x320 form needs a block)
  if (!REQUIRE_TEXT(dst != nullptr && src != nullptr && n > 0 && n % block == 0 &&
                        Addr(dst) % 4 == 0 && Addr(src) % 4 == srcMisalign,
                    text))
    return;
  UINT8* d = static_cast<UINT8*>(dst);
  const UINT8* s = static_cast<const UINT8*>(src);
  for (UINT32 done = 0; done < n; done += block) std::memcpy(d + done, s + done, block);
}

}  // namespace

void OemOptimizedRead512Bx16(void* dst, OemCpuDataPort* port) { Read16(dst, port, 512, false); }
void OemOptimizedRead128Bx16(void* dst, OemCpuDataPort* port) { Read16(dst, port, 128, false); }
void OemOptimizedRead96Bx16(void* dst, OemCpuDataPort* port) { Read16(dst, port, 96, false); }
void OemOptimizedRead512Bx16Swap(void* dst, OemCpuDataPort* port) { Read16(dst, port, 512, true); }

void OemOptimizedWrite352Bx16(const void* src, OemCpuDataPort* port) {
  Write16(static_cast<const UINT8*>(src), port, 352);
}
void OemOptimizedWrite480Bx16(const void* src, OemCpuDataPort* port) {
  Write16(static_cast<const UINT8*>(src), port, 480);
}

void OemOptimizedWriteNx16(const void* src, OemCpuDataPort* port, UINT32 n) {
  const UINT8* s = static_cast<const UINT8*>(src);
  if (n == 0) return;
  if (Addr(s) % 4 != 0) {  // one unit brings the source to a word boundary
    Write16(s, port, 2);
    s += 2;
    n -= 2;
  }
  for (UINT32 group : {4u, 8u, 16u}) {
    if (n & group) {
      Write16(s, port, group);
      s += group;
    }
  }
  const UINT32 bulk = n & ~31u;
  Write16(s, port, bulk);
  s += bulk;
  if (n & 2) Write16(s, port, 2);
}

void OemOptimizedRead512Bx8(void* dst, OemCpuDataPort* port) {
  UINT8* d = static_cast<UINT8*>(dst);
  for (UINT32 i = 0; i < 512; ++i) d[i] = OemCpuPortRead8(port);
}
void OemOptimizedRead64Bx8(void* dst, OemCpuDataPort* port) {
  UINT8* d = static_cast<UINT8*>(dst);
  for (UINT32 i = 0; i < 64; ++i) d[i] = OemCpuPortRead8(port);
}
void OemOptimizedWrite64Bx8(const void* src, OemCpuDataPort* port) {
  const UINT8* s = static_cast<const UINT8*>(src);
  for (UINT32 i = 0; i < 64; ++i) OemCpuPortWrite8(port, s[i]);
}

void OemOptimizedWriteLittleEndShortNx8(const void* src, OemCpuDataPort* port, UINT32 n) {
  const UINT8* s = static_cast<const UINT8*>(src);
  for (UINT32 i = 0; i + 1 < n; i += 2) {
    OemCpuPortWrite8(port, s[i + 1]);
    OemCpuPortWrite8(port, s[i]);
  }
}

UINT32 OemOptimizedLittleEndChecksum512BX16(const void* src) { return Sum(src, 512, false); }
UINT32 OemOptimizedLittleEndChecksum64BX16(const void* src) { return Sum(src, 64, false); }
UINT32 OemOptimizedBigEndChecksum512BX16(const void* src) { return Sum(src, 512, true); }
UINT32 OemOptimizedBigEndChecksum64BX16(const void* src) { return Sum(src, 64, true); }

void OemAcMemcpy16Asm(void* dst, const void* src, UINT32 count) {
  if (count == 0) return;
  if (!REQUIRE_TEXT(dst != nullptr && src != nullptr && Addr(dst) % 2 == 0 && Addr(src) % 2 == 0,
                    "dst and src half-word aligned"))
    return;
  UINT8* d = static_cast<UINT8*>(dst);
  const UINT8* s = static_cast<const UINT8*>(src);
  UINT32 i = 0;
  if (Addr(d) % 4 == 0 && Addr(s) % 4 == 0) {
    for (; i + 2 <= count; i += 2) std::memcpy(d + 2 * i, s + 2 * i, 4);  // word-wise
  }
  for (; i < count; ++i) std::memcpy(d + 2 * i, s + 2 * i, 2);
}

void OemAcMemcpy44Alignedx320(void* dst, const void* src, UINT32 n) {
  BlockCopy(dst, src, n, 320, 0, "n > 0 && n % 320 == 0, dst and src word aligned");
}
void OemAcMemcpy41Alignedx32(void* dst, const void* src, UINT32 n) {
  BlockCopy(dst, src, n, 32, 1, "n > 0 && n % 32 == 0, dst word aligned, src 1 past");
}
void OemAcMemcpy42Alignedx32(void* dst, const void* src, UINT32 n) {
  BlockCopy(dst, src, n, 32, 2, "n > 0 && n % 32 == 0, dst word aligned, src 2 past");
}
void OemAcMemcpy43Alignedx32(void* dst, const void* src, UINT32 n) {
  BlockCopy(dst, src, n, 32, 3, "n > 0 && n % 32 == 0, dst word aligned, src 3 past");
}
