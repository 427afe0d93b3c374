// Port transfer and block copy routines of the ARM port: moves between
// memory and a fixed device data register (a 16-bit or 8-bit FIFO port:
// every access goes to the same register), fixed-size block fills and
// copies, and sums of 16-bit units for page checksums.
//
// On the phone these are hand-scheduled assembly that loads and stores
// eight registers at a time, unrolled for fixed sizes; here they are plain
// C++ over the CPU port's data port (OemCpu.h: the host's model, which records
// every bus cycle). Memory is read and written little-endian, as the core
// does: two 16-bit units make a word with the first in the low half, four
// bytes a word with the first in the lowest byte.
//
// The fixed-size routines take exactly their size and check nothing, as
// the originals do. The variable ones follow the originals' order of work
// (an unaligned head unit, then groups by the bits of the count, then a
// final unit), so the bulk always runs on whole 32-byte blocks; the port
// sees the units in memory order either way. The block copies check their
// stated preconditions (a length that is a whole number of blocks, the
// alignments) with an "ASSERTION_REQUIRE" report and copy nothing when they
// do not hold, since the originals would run past the buffers.
//
// The 16-bit fill OemAcMemset16Asm, the one routine of the family the
// system calls, lives with its caller, the standard-library layer's bounded
// 16-bit fill (AcString.h).
//
// Relies on the CPU port's data ports and the system base's reports.
#pragma once

#include "OemCpu.h"
#include "SysBase.h"

// ---- 16-bit port --------------------------------------------------------------
void OemOptimizedRead512Bx16(void* dst, OemCpuDataPort* port);
void OemOptimizedRead128Bx16(void* dst, OemCpuDataPort* port);
void OemOptimizedRead96Bx16(void* dst, OemCpuDataPort* port);
// As Read512Bx16 with every unit byte-swapped.
void OemOptimizedRead512Bx16Swap(void* dst, OemCpuDataPort* port);
void OemOptimizedWrite352Bx16(const void* src, OemCpuDataPort* port);
void OemOptimizedWrite480Bx16(const void* src, OemCpuDataPort* port);
// Writes n bytes (even) as 16-bit units; n = 0 writes nothing.
void OemOptimizedWriteNx16(const void* src, OemCpuDataPort* port, UINT32 n);

// ---- 8-bit port -----------------------------------------------------------------
void OemOptimizedRead512Bx8(void* dst, OemCpuDataPort* port);
void OemOptimizedRead64Bx8(void* dst, OemCpuDataPort* port);
void OemOptimizedWrite64Bx8(const void* src, OemCpuDataPort* port);
// Writes n bytes (even) as 16-bit little-endian units, each unit's high
// byte first.
void OemOptimizedWriteLittleEndShortNx8(const void* src, OemCpuDataPort* port, UINT32 n);

// ---- Checksums --------------------------------------------------------------------
// 32-bit sum of the 256 (or 32) 16-bit units of 512 (or 64) bytes, each unit
// read little-endian or big-endian.
UINT32 OemOptimizedLittleEndChecksum512BX16(const void* src);
UINT32 OemOptimizedLittleEndChecksum64BX16(const void* src);
UINT32 OemOptimizedBigEndChecksum512BX16(const void* src);
UINT32 OemOptimizedBigEndChecksum64BX16(const void* src);

// ---- Block copies -------------------------------------------------------------------
// count 16-bit units; word-wise when both are word aligned, through shifted
// words when only one is. Both half-word aligned.
void OemAcMemcpy16Asm(void* dst, const void* src, UINT32 count);
// n bytes, a multiple of 320 above 0, both word aligned.
void OemAcMemcpy44Alignedx320(void* dst, const void* src, UINT32 n);
// n bytes, a multiple of 32, to a word-aligned destination from a source 1,
// 2 or 3 bytes past a word boundary.
void OemAcMemcpy41Alignedx32(void* dst, const void* src, UINT32 n);
void OemAcMemcpy42Alignedx32(void* dst, const void* src, UINT32 n);
void OemAcMemcpy43Alignedx32(void* dst, const void* src, UINT32 n);
