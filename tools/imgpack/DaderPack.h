// The compressors that match the handset's decompressors, and a builder of
// compressed code images: the core of the imgpack host tool, and the test
// support of the decompressor tests.
//
// - PackCodePage: one code-page block (12-byte header, bit, byte and
//   halfword streams) of any length, chosen greedily per 16-byte unit among
//   a unit copy, a mixed unit and a literal unit.
// - PackImrc: an IMRC container of blocks of size S, each compressed with
//   the block format or stored when that is not smaller (always stored when
//   shorter than 16 bytes).
// - BuildCodeImage: a code image laid out as the reader expects (16 KB
//   header at 0x20000, page positions from 0x24000, compressed pages and
//   super-blocks, plain data) from a list of regions.
//
// Bit streams are padded with zero bytes so that a decoder refilling eagerly
// at the format's refill points never reads past them. Plain host code:
// relies on the shared XOR table and the format constants of DaderCodec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace daderpack {

using Bytes = std::vector<uint8_t>;

void PutLe32(Bytes& b, size_t at, uint32_t v);
void PutLe16(Bytes& b, size_t at, uint16_t v);
uint32_t GetLe32(const Bytes& b, size_t at);

Bytes PackCodePage(const uint8_t* data, uint32_t length);
inline Bytes PackCodePage(const Bytes& d) { return PackCodePage(d.data(), (uint32_t)d.size()); }

struct ImrcParams {
  uint32_t blockSize = 4096;
  uint32_t maxDist = 16;
  uint32_t midDist = 8;
  uint8_t fix = 4, minor = 0, major = 2;  // data image 2.0.4
  uint8_t free = 0;                       // byte 4
};
inline ImrcParams ResourceParams() {
  ImrcParams p;
  p.fix = 2;
  p.minor = 1;
  p.major = 3;
  return p;
}
// Compresses one block of `length` bytes; returns false (nothing written)
// when it must be stored.
bool PackImrcBlock(const uint8_t* data, uint32_t length, const ImrcParams& p, Bytes* bits,
                   Bytes* bytes);
Bytes PackImrc(const Bytes& data, const ImrcParams& p);

// ---- Code images ------------------------------------------------------------------------
struct Region {
  uint8_t comp = 8;      // 8: demand-paged; 1: copied whole (per super-block)
  uint32_t orgAddr = 0;  // multiple of 128 KB
  uint32_t dramAddr = 0;
  Bytes content;          // orgSize bytes, a multiple of 4096
  bool storeRaw = false;  // store every page / super-block uncompressed
};
struct CodeImageLayout {
  std::vector<Region> regions;  // header rows 0, 1, ... in this order
  uint32_t dataAddr = 0x1000000;
  uint32_t dataNandAddr = 0;  // 0: right after the compressed data
  Bytes plainData;
  uint32_t storeFrom = 0x60000;  // first image offset of compressed data
};
struct CodeImage {
  Bytes bytes;                    // image offsets 0 .. size-1 (0xFF where nothing is stored)
  Bytes header;                   // the 16 KB header
  std::vector<uint32_t> pagePos;  // per region: positions of its pages, in region order
  uint32_t dataNandAddr = 0;
};
CodeImage BuildCodeImage(const CodeImageLayout& layout);

// Data that looks like ARM/Thumb code: recurring instruction halfwords with
// varying register and immediate fields, occasional literal pools.
Bytes CodeLike(size_t n, uint32_t seed);
Bytes Random(size_t n, uint32_t seed);

}  // namespace daderpack
