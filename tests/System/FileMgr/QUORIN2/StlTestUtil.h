// Shared set-up of the sector translation layer tests: a chip with a small
// file-system partition, formatting and opening it, and sector contents
// that name their sector and version so a wrong or stale sector shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "QuorinTestUtil.h"
#include "Stl.h"
#include "StlInternal.h"

namespace stltest {

constexpr UINT32 kPart = 8;
constexpr UINT32 kFirstBlock = 4;
constexpr STLConfig kBoardConfig = {96, 1, 30, 1};

// Boot area (blocks 0-1), a read-only area (2-3), then partition 8 of
// `blocks` blocks, then a partition 39 of `blocks39` blocks when non-zero.
inline QUORINPartI Table(UINT32 blocks, UINT32 blocks39 = 0) {
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {kPart, 0x01, kFirstBlock, blocks};
  if (blocks39) p.stPEntry[p.nNumOfPartEntry++] = {39, 0x01, kFirstBlock + blocks, blocks39};
  return p;
}

// Binds a chip formatted with the table (volume 0 left open by the block layer).
inline std::unique_ptr<hostnand::NandChip> Chip(UINT32 blocks, UINT32 blocks39 = 0) {
  return qtest::FormatAndOpen(0xF1, Table(blocks, blocks39));
}

// Fills a sector with bytes derived from its number and a version.
inline void Fill(UINT8* p, UINT32 lsn, UINT32 ver) {
  UINT32 x = lsn * 2654435761u ^ (ver * 40503u + 17u);
  for (UINT32 i = 0; i < 512; ++i) {
    x = x * 1103515245u + 12345u;
    p[i] = UINT8(x >> 16);
  }
  std::memcpy(p, &lsn, 4);
  std::memcpy(p + 4, &ver, 4);
}

inline std::vector<UINT8> Sectors(UINT32 lsn, UINT32 n, UINT32 ver) {
  std::vector<UINT8> v(n * 512);
  for (UINT32 i = 0; i < n; ++i) Fill(v.data() + i * 512, lsn + i, ver);
  return v;
}

inline bool IsFF(const UINT8* p, UINT32 n = 512) {
  for (UINT32 i = 0; i < n; ++i)
    if (p[i] != 0xFF) return false;
  return true;
}

// Initialises the layer, formats partition 8 and opens it.
inline STLInfo FormatOpen(STLConfig cfg = {96, 1, 4, 1}, UINT32 async = 0, UINT32 samFactor = 0) {
  INT32 r = STL_Init();
  EXPECT_TRUE(r == STL_SUCCESS || r == STL_ALREADY_INITIALIZED);
  EXPECT_EQ(STL_Format(0, kPart, &cfg, 0), STL_SUCCESS);
  STLInfo info{0, 0, samFactor, async};
  EXPECT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  return info;
}

}  // namespace stltest
