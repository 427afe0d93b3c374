// Bad-block manager: the reservoir at the top of each device, the map from
// bad blocks to their replacements, its pool-control blocks (PCBs) on
// flash, block replacement, and format, mount and repartition.
//
// Map records are written as record pairs (two equal sectors with ECC, then
// a second spare program that sets the confirmation mark and, on the last
// record of an update, the last mark), so a record cut off by a power loss
// never reads as valid. Loading picks the newest *complete* update, and
// mounting picks the newest PCB whose data and map load, so a power cut at
// any operation of an update leaves either the old or the new map.
// Relies on the BML's contexts and its raw LLD access with software ECC
// (BmlInternal.h); runs under the volume semaphore of the calling BML call.
#include <algorithm>
#include <cstring>

#include "BmlInternal.h"
#include "Quorin2OAM.h"
#include "SysBase.h"

UINT32 gnWaitMSecForErError;

const UINT8 nZeroCount[256] = {
#define ZC4(n)                                                                                   \
  (8 - __builtin_popcount(n)), (8 - __builtin_popcount(n + 1)), (8 - __builtin_popcount(n + 2)), \
      (8 - __builtin_popcount(n + 3))
#define ZC16(n) ZC4(n), ZC4(n + 4), ZC4(n + 8), ZC4(n + 12)
#define ZC64(n) ZC16(n), ZC16(n + 16), ZC16(n + 32), ZC16(n + 48)
    ZC64(0), ZC64(64), ZC64(128), ZC64(192)
#undef ZC64
#undef ZC16
#undef ZC4
};

namespace {

constexpr char kLockSig[8] = {'L', 'O', 'C', 'K', 'P', 'C', 'H', 'D'};
constexpr char kUnlockSig[8] = {'U', 'L', 'O', 'C', 'K', 'P', 'C', 'H'};
constexpr UINT16 kNoBlock = 0xFFFF;
constexpr int kMaxRetries = 64;

alignas(4) UINT8 gPairBuf[1024];  // shared buffer for record pairs
alignas(4) UINT8 gPairSpare[32];

inline void Put16(UINT8* p, UINT16 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
}
inline UINT16 Get16(const UINT8* p) { return (UINT16)(p[0] | p[1] << 8); }
inline void Put32(UINT8* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = (UINT8)(v >> (8 * i));
}
inline UINT32 Get32(const UINT8* p) { return p[0] | p[1] << 8 | p[2] << 16 | (UINT32)p[3] << 24; }

struct Ctx {
  UINT32 nVol, nDevIdx;
  FlVolCxt& v;
  FlDevCxt& d;
  Reservoir& r;
  Ctx(UINT32 vol, UINT32 di)
      : nVol(vol), nDevIdx(di), v(gstVolCxt[vol]), d(*DevCxt(vol, di)), r(DevCxt(vol, di)->stRsv) {}
  UINT32 R() const { return v.n1stSbnOfRsvr; }
  UINT32 Spb() const { return v.nSctsPerBlk; }
  UINT32 Spp() const { return v.nSctsPerPg; }
  UINT32 MapArea() const { return v.nSctsPerBlk - 4; }
  BOOL Locked(UINT32 sbn) const { return sbn < d.n1stSbnOfULArea; }
};

// ---- Reservoir bitmaps ---------------------------------------------------------------
BOOL BitGet(const UINT8* map, const Ctx& c, UINT32 blk) {
  if (blk < c.R() || blk >= c.v.nBlksPerDev) return FALSE;
  UINT32 i = blk - c.R();
  return (map[i >> 3] >> (7 - (i & 7))) & 1;
}
void BitSet(UINT8* map, const Ctx& c, UINT32 blk) {
  if (blk < c.R() || blk >= c.v.nBlksPerDev) return;
  UINT32 i = blk - c.R();
  map[i >> 3] |= (UINT8)(1u << (7 - (i & 7)));
}
void MarkAlloc(Ctx& c, UINT32 blk) { BitSet(c.r.pBABitMap, c, blk); }
void MarkRsvBad(Ctx& c, UINT32 blk) {
  BitSet(c.r.pBABitMap, c, blk);
  BitSet(c.r.pRsvBadMap, c, blk);
}

void Reset(Ctx& c) {
  Reservoir& r = c.r;
  r.nAllocBlkPtrL = c.v.nBlksPerDev;
  r.nAllocBlkPtrU = (UINT16)c.R();
  r.nCurUPCBIdx = r.nCurLPCBIdx = 0;
  r.nUPcb[0] = r.nUPcb[1] = r.nLPcb[0] = r.nLPcb[1] = kNoBlock;
  r.nUPcbAge = r.nLPcbAge = 0;
  r.nNextUBMSOff = r.nNextLBMSOff = 0;
  r.stBMI.nNumOfBMFs = 0;
  r.stBMI.nLAge = r.stBMI.nUAge = 0;
  OAM_Memset(r.stBMI.pstBMF, 0xFF, sizeof(BMF) * c.v.nBlksInRsv);
  OAM_Memset(r.pBABitMap, 0, BBM_BITMAP_BYTES);
  OAM_Memset(r.pRsvBadMap, 0, BBM_BITMAP_BYTES);
  r.stERL.nCnt = 0;
  r.stERL.nAge = 0;
  OAM_Memset(r.stERL.aSbn, 0xFF, sizeof(r.stERL.aSbn));
  r.bERLDirty = FALSE;
}

void SortMap(Ctx& c) {
  BMF* rows = c.r.stBMI.pstBMF;
  std::stable_sort(rows, rows + c.r.stBMI.nNumOfBMFs,
                   [](const BMF& a, const BMF& b) { return a.nSbn < b.nSbn; });
}

void RebuildUnitIndex(Ctx& c) {
  UINT32 units = (c.v.nBlksPerDev + BBM_UNIT_BLOCKS - 1) / BBM_UNIT_BLOCKS;
  for (UINT32 u = 0; u < units; ++u) c.r.pBUMap[u] = BadUnit{0, 0};
  const BMI& bmi = c.r.stBMI;
  for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
    UINT32 u = bmi.pstBMF[i].nSbn / BBM_UNIT_BLOCKS;
    if (u >= units) continue;
    if (c.r.pBUMap[u].nNumOfBMFs == 0) c.r.pBUMap[u].n1stBMFIdx = (UINT16)i;
    c.r.pBUMap[u].nNumOfBMFs++;
  }
}

UINT16 LinearPbn(const Ctx& c, UINT32 sbn) {
  for (UINT32 i = 0; i < c.r.stBMI.nNumOfBMFs; ++i)
    if (c.r.stBMI.pstBMF[i].nSbn == sbn) return c.r.stBMI.pstBMF[i].nRbn;
  return (UINT16)sbn;
}

// ---- Low-level helpers ------------------------------------------------------------------
UINT32 Psn(const Ctx& c, UINT32 pbn, UINT32 sct) { return pbn * c.Spb() + sct; }

BOOL ReadRawErased(Ctx& c, UINT32 pbn, UINT32 sct, UINT32 n) {
  UINT8* m = c.d.pTmpMBuf;
  UINT8* s = c.d.pTmpSBuf;
  while (n > 0) {
    UINT32 k = c.Spp() - sct % c.Spp();
    if (k > n) k = n;
    if (_BmlLldRead(c.nVol, c.nDevIdx, Psn(c, pbn, sct), k, m, s, 0) != LLD_SUCCESS) return FALSE;
    for (UINT32 i = 0; i < k * QUORIN_SECTOR_SIZE; ++i)
      if (m[i] != 0xFF) return FALSE;
    for (UINT32 i = 0; i < k * QUORIN_SPARE_SIZE; ++i)
      if (s[i] != 0xFF) return FALSE;
    sct += k;
    n -= k;
  }
  return TRUE;
}

INT32 WriteSpareMark(Ctx& c, UINT32 pbn, UINT32 sct, UINT32 pos, UINT8 value, BOOL x16Both) {
  alignas(4) UINT8 sp[QUORIN_SPARE_SIZE];
  OAM_Memset(sp, 0xFF, sizeof(sp));
  sp[pos] = value;
  if (x16Both) sp[pos + 1] = value;
  return _BmlLldWrite(c.nVol, c.nDevIdx, Psn(c, pbn, sct), 1, nullptr, sp, 0);
}

// Writes the bad mark into pages 0 and 1 of a block (spare only, ECC off).
void WriteBadMark(Ctx& c, UINT32 pbn, UINT8 mark) {
  BOOL x16 = c.v.nBWidth == LLD_BW_X16;
  WriteSpareMark(c, pbn, 0, c.v.nBadPos, mark, x16);
  WriteSpareMark(c, pbn, c.Spp(), c.v.nBadPos, mark, x16);
}

// Record pair: the record twice with ECC, then the marks.
INT32 WritePair(Ctx& c, UINT32 pbn, UINT32 sct, const UINT8* rec, BOOL bLast) {
  OAM_Memcpy(gPairBuf, rec, 512);
  OAM_Memcpy(gPairBuf + 512, rec, 512);
  OAM_Memset(gPairSpare, 0xFF, sizeof(gPairSpare));
  INT32 r =
      _BmlLldWrite(c.nVol, c.nDevIdx, Psn(c, pbn, sct), 2, gPairBuf, gPairSpare, LLD_FLAG_ECC_ON);
  if (r != LLD_SUCCESS) return r;
  OAM_Memset(gPairSpare, 0xFF, sizeof(gPairSpare));
  gPairSpare[QUORIN_SPARE_SIZE + c.v.nLsnPos + 3] = 0xFE;  // confirmation
  if (bLast) gPairSpare[c.v.nLsnPos + 3] = 0xFE;           // last record of the update
  return _BmlLldWrite(c.nVol, c.nDevIdx, Psn(c, pbn, sct), 2, nullptr, gPairSpare, 0);
}

BOOL ReadPair(Ctx& c, UINT32 pbn, UINT32 sct, UINT8* rec, BOOL* pbLast) {
  INT32 r =
      _BmlLldRead(c.nVol, c.nDevIdx, Psn(c, pbn, sct), 2, gPairBuf, gPairSpare, LLD_FLAG_ECC_ON);
  if (QUORIN_MAJOR(r) == LLD_READ_ERROR || (r < 0 && QUORIN_MAJOR(r) != LLD_READ_ERROR))
    return FALSE;
  if (gPairSpare[QUORIN_SPARE_SIZE + c.v.nLsnPos + 3] & 1) return FALSE;
  if (OAM_Memcmp(gPairBuf, gPairBuf + 512, 512) != 0) return FALSE;
  if (rec) OAM_Memcpy(rec, gPairBuf, 512);
  if (pbLast) *pbLast = (gPairSpare[c.v.nLsnPos + 3] & 1) == 0;
  return TRUE;
}

// ---- Free reservoir blocks ---------------------------------------------------------------
UINT16 GetFreeRB(Ctx& c, BOOL bTop) {
  Reservoir& r = c.r;
  if (bTop) {
    for (UINT32 b = c.v.nBlksPerDev; b-- > r.nAllocBlkPtrU + 1u;) {
      if (b < c.R() + 2) break;
      if (BitGet(r.pBABitMap, c, b)) continue;
      if (b < r.nAllocBlkPtrL) r.nAllocBlkPtrL = (UINT16)b;
      MarkAlloc(c, b);
      return (UINT16)b;
    }
  } else {
    for (UINT32 b = c.R() + 2; b < r.nAllocBlkPtrL; ++b) {
      if (BitGet(r.pBABitMap, c, b)) continue;
      if (b > r.nAllocBlkPtrU) r.nAllocBlkPtrU = (UINT16)b;
      MarkAlloc(c, b);
      return (UINT16)b;
    }
  }
  return kNoBlock;
}

// Records {sbn -> rbn}; a block already mapped has its failed replacement
// recorded as bad through an extra row.
BOOL RegBMF(Ctx& c, UINT32 sbn, UINT32 rbn) {
  BMI& bmi = c.r.stBMI;
  for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
    if (bmi.pstBMF[i].nSbn != sbn) continue;
    UINT16 old = bmi.pstBMF[i].nRbn;
    if (bmi.nNumOfBMFs >= c.v.nBlksInRsv) return FALSE;
    bmi.pstBMF[i].nRbn = (UINT16)rbn;
    bmi.pstBMF[bmi.nNumOfBMFs++] = BMF{old, (UINT16)rbn};
    MarkRsvBad(c, old);
    MarkAlloc(c, rbn);
    SortMap(c);
    return TRUE;
  }
  if (bmi.nNumOfBMFs >= c.v.nBlksInRsv) return FALSE;
  bmi.pstBMF[bmi.nNumOfBMFs++] = BMF{(UINT16)sbn, (UINT16)rbn};
  MarkAlloc(c, rbn);
  SortMap(c);
  return TRUE;
}

// ---- Map updates -----------------------------------------------------------------------
UINT32 RowsOfKind(Ctx& c, BOOL bLocked, BMF* out) {
  UINT32 n = 0;
  for (UINT32 i = 0; i < c.r.stBMI.nNumOfBMFs; ++i) {
    const BMF& f = c.r.stBMI.pstBMF[i];
    if ((f.nSbn < c.d.n1stSbnOfULArea) == (bLocked != FALSE)) {
      if (out) out[n] = f;
      ++n;
    }
  }
  return n;
}

UINT32 RecordsFor(UINT32 rows) {
  return rows == 0 ? 1 : (rows + BBM_ROWS_PER_BMS - 1) / BBM_ROWS_PER_BMS;
}
UINT32 GroupsFor(UINT32 rows) { return (RecordsFor(rows) + 1) / 2; }

// Writes one map update at map-area sector `off` of PCB block `pbn`.
INT32 WriteBMI(Ctx& c, BOOL bLocked, UINT32 pbn, UINT32 off, UINT16 nInf) {
  static BMF rows[BBM_MAX_RSV_BLOCKS];
  UINT32 n = RowsOfKind(c, bLocked, rows);
  UINT16& age = bLocked ? c.r.stBMI.nLAge : c.r.stBMI.nUAge;
  ++age;
  UINT32 groups = GroupsFor(n), records = groups * 2, next = 0;
  alignas(4) UINT8 rec[512];
  for (UINT32 k = 0; k < records; ++k) {
    OAM_Memset(rec, 0xFF, sizeof(rec));
    Put16(rec, nInf);
    Put16(rec + 2, age);
    for (UINT32 j = 0; j < BBM_ROWS_PER_BMS && next < n; ++j, ++next) {
      Put16(rec + 4 + 4 * j, rows[next].nSbn);
      Put16(rec + 6 + 4 * j, (UINT16)(rows[next].nRbn - c.R()));
    }
    INT32 r = WritePair(c, pbn, 4 + off + 2 * k, rec, k == records - 1);
    if (r != LLD_SUCCESS) return r;
  }
  UINT16& nextOff = bLocked ? c.r.nNextLBMSOff : c.r.nNextUBMSOff;
  UINT32 written = records * 2, after = off + written;
  // The next update must fit behind this one; when the rows fill every
  // record written, one more row takes another group.
  UINT32 need = written;
  if (records * BBM_ROWS_PER_BMS == n) need += 4;
  nextOff = (UINT16)((after + need <= c.MapArea()) ? after : 0);
  return LLD_SUCCESS;
}

// Builds a whole PCB on `pbn`: erase, header, partition data, map update.
INT32 BuildPCB(Ctx& c, BOOL bLocked, UINT32 pbn, UINT32 alt, UINT16 nInf, const QUORINPIExt* pExt) {
  INT32 r = _BmlLldErase(c.nVol, c.nDevIdx, pbn);
  if (r != LLD_SUCCESS) return r;
  UINT16 age = (UINT16)((bLocked ? c.r.nLPcbAge : c.r.nUPcbAge) + 1);
  alignas(4) UINT8 rec[512];
  OAM_Memset(rec, 0xFF, sizeof(rec));
  OAM_Memcpy(rec, bLocked ? kLockSig : kUnlockSig, 8);
  Put16(rec + 8, age);
  Put16(rec + 10, (UINT16)alt);
  Put32(rec + 12, 0);
  Put32(rec + 16, 0);
  if ((r = WritePair(c, pbn, 0, rec, FALSE)) != LLD_SUCCESS) return r;
  OAM_Memset(rec, 0xFF, sizeof(rec));
  if (bLocked) {
    if (gstVolCxt[c.nVol].pstPartI) _BmlEncodePartI(gstVolCxt[c.nVol].pstPartI, rec);
  } else {
    const QUORINPIExt* e = pExt ? pExt : gstVolCxt[c.nVol].pPIExt;
    if (e) {
      UINT32 size = e->nSizeOfData > BML_MAX_PIEXT_DATA ? BML_MAX_PIEXT_DATA : e->nSizeOfData;
      Put32(rec, e->nID);
      Put32(rec + 4, e->nSizeOfData);
      if (e->pData && size) OAM_Memcpy(rec + 8, e->pData, size);
    }
  }
  if ((r = WritePair(c, pbn, 2, rec, FALSE)) != LLD_SUCCESS) return r;
  if ((r = WriteBMI(c, bLocked, pbn, 0, nInf)) != LLD_SUCCESS) return r;
  (bLocked ? c.r.nLPcbAge : c.r.nUPcbAge) = age;
  return LLD_SUCCESS;
}

// Retires a PCB block that failed: it is a bad reservoir block, carries the
// mark of what failed on it (its erase, or a program), and its header
// sectors are overwritten with zeros so that it never scans as a PCB again.
void RetirePcbBlock(Ctx& c, UINT16 blk, INT32 failed) {
  MarkRsvBad(c, blk);
  WriteBadMark(c, blk, failed == LLD_ERASE_ERROR ? BBM_MARK_ERASE_FAIL : BBM_MARK_PROGRAM_FAIL);
  OAM_Memset(gPairBuf, 0, sizeof(gPairBuf));
  _BmlLldWrite(c.nVol, c.nDevIdx, Psn(c, blk, 0), 2, gPairBuf, nullptr, 0);
}

// Writes a new PCB state of one kind (append, or rebuild on the partner).
INT32 UpdatePCA(Ctx& c, BOOL bLocked, UINT16 nInf, const QUORINPIExt* pExt) {
  UINT16* pcb = bLocked ? c.r.nLPcb : c.r.nUPcb;
  UINT16& cur = bLocked ? c.r.nCurLPCBIdx : c.r.nCurUPCBIdx;
  UINT16 off = bLocked ? c.r.nNextLBMSOff : c.r.nNextUBMSOff;
  // An extension change always rebuilds: the extension lives in the header area.
  if (off != 0 && off < c.MapArea() && pExt == nullptr && nInf != BBM_INF_NEW_PCB) {
    UINT32 size = GroupsFor(RowsOfKind(c, bLocked, nullptr)) * 4;
    for (UINT32 o = off; o + size <= c.MapArea(); o += 4) {
      if (!ReadRawErased(c, pcb[cur], 4 + o, size)) continue;
      INT32 r = WriteBMI(c, bLocked, pcb[cur], o, nInf);
      if (r == LLD_SUCCESS) return BML_SUCCESS;
      // The current PCB failed: move it to a fresh block of the pool. The
      // block left behind is marked by what failed on it: the append's
      // program, or the erase or a program of a rebuild.
      INT32 failed = r;
      for (int t = 0; t < kMaxRetries; ++t) {
        UINT16 old = pcb[cur];
        UINT16 nb = GetFreeRB(c, bLocked);
        if (nb == kNoBlock || !RegBMF(c, old, nb)) return BML_CRITICAL_ERROR;
        INT32 b = BuildPCB(c, bLocked, nb, pcb[1 - cur], nInf, pExt);
        RetirePcbBlock(c, old, failed);
        pcb[cur] = nb;
        if (b == LLD_SUCCESS) return BML_SUCCESS;
        failed = b;
      }
      return BML_CRITICAL_ERROR;
    }
  }
  for (int t = 0; t < kMaxRetries; ++t) {
    UINT16 other = pcb[1 - cur];
    if (other == kNoBlock) return BML_CRITICAL_ERROR;
    INT32 b = BuildPCB(c, bLocked, other, pcb[cur], nInf, pExt);
    if (b == LLD_SUCCESS) {
      cur = (UINT16)(1 - cur);
      return BML_SUCCESS;
    }
    UINT16 nb = GetFreeRB(c, bLocked);
    if (nb == kNoBlock || !RegBMF(c, other, nb)) return BML_CRITICAL_ERROR;
    // A rebuild cut off after its header leaves a header that must not
    // scan as a PCB: the block is retired like a failed current PCB.
    RetirePcbBlock(c, other, b);
    pcb[1 - cur] = nb;
  }
  return BML_CRITICAL_ERROR;
}

// ---- Loading -------------------------------------------------------------------------------
// Loads the newest complete map update of a PCB, appending its rows.
BOOL LoadBMS(Ctx& c, UINT32 pbn, UINT16* pAge) {
  alignas(4) UINT8 rec[512];
  UINT32 groups = c.MapArea() / 4;
  struct GroupInfo {
    BOOL valid, last;
    UINT16 age;
  };
  static GroupInfo info[64];
  if (groups > 64) groups = 64;
  BOOL seenFFFF = FALSE;
  for (UINT32 g = 0; g < groups; ++g) {
    GroupInfo& gi = info[g];
    gi.valid = FALSE;
    BOOL l1, l2;
    alignas(4) UINT8 rec2[512];
    if (!ReadPair(c, pbn, 4 + 4 * g, rec, &l1) || !ReadPair(c, pbn, 6 + 4 * g, rec2, &l2)) continue;
    UINT16 inf1 = Get16(rec), inf2 = Get16(rec2);
    auto okInf = [](UINT16 i) {
      return i == BBM_INF_NEW_PCB || i == BBM_INF_PIEXT || i == BBM_INF_PROGRAM ||
             i == BBM_INF_ERASE;
    };
    if (!okInf(inf1) || !okInf(inf2)) continue;
    gi.valid = TRUE;
    gi.last = l2;
    gi.age = Get16(rec + 2);
    if (gi.age == 0xFFFF) seenFFFF = TRUE;
  }
  // Candidates: runs of equal age ending in a group with the last mark.
  INT32 best = -1, bestStart = -1;
  INT32 runStart = -1;
  UINT16 runAge = 0;
  auto newer = [seenFFFF](UINT16 a, UINT16 b) { return seenFFFF ? (INT16)a > (INT16)b : a > b; };
  for (UINT32 g = 0; g < groups; ++g) {
    if (!info[g].valid) {
      runStart = -1;
      continue;
    }
    if (runStart < 0 || info[g].age != runAge) {
      runStart = (INT32)g;
      runAge = info[g].age;
    }
    if (info[g].last) {
      if (best < 0 || newer(info[g].age, info[best].age)) {
        best = (INT32)g;
        bestStart = runStart;
      }
      runStart = -1;
    }
  }
  if (best < 0) return FALSE;
  BMI& bmi = c.r.stBMI;
  for (INT32 g = bestStart; g <= best; ++g) {
    for (UINT32 k = 0; k < 2; ++k) {
      if (!ReadPair(c, pbn, 4 + 4 * g + 2 * k, rec, nullptr)) return FALSE;
      for (UINT32 j = 0; j < BBM_ROWS_PER_BMS; ++j) {
        UINT16 sbn = Get16(rec + 4 + 4 * j), off = Get16(rec + 6 + 4 * j);
        if (sbn == 0xFFFF && off == 0xFFFF) goto done;
        if (bmi.nNumOfBMFs >= c.v.nBlksInRsv) return FALSE;
        bmi.pstBMF[bmi.nNumOfBMFs++] = BMF{sbn, (UINT16)(off + c.R())};
      }
    }
  }
done:
  *pAge = info[best].age;
  return TRUE;
}

struct PcbCandidate {
  UINT16 blk, age, alt;
  BOOL locked;
};

}  // namespace

// ---- Interface ---------------------------------------------------------------------------

UINT16 _GetPbn(UINT32 nSbn, const BadUnit* pBUMap, const BMI* pBMI) {
  const BadUnit& u = pBUMap[nSbn / BBM_UNIT_BLOCKS];
  for (UINT32 i = u.n1stBMFIdx; i < (UINT32)u.n1stBMFIdx + u.nNumOfBMFs && i < pBMI->nNumOfBMFs;
       ++i)
    if (pBMI->pstBMF[i].nSbn == nSbn) return pBMI->pstBMF[i].nRbn;
  return (UINT16)nSbn;
}

void BBM_WaitUntilPowerDn() { OAM_WaitNMSec(gnWaitMSecForErError); }
void BBM_SetWaitTimeForErError(UINT32 nMSec) { gnWaitMSecForErError = nMSec; }

INT32 BBM_Mount(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI, QUORINPIExt* pPartExt) {
  Ctx c(nVol, nDevIdx);
  Reset(c);
  static PcbCandidate cands[BBM_MAX_RSV_BLOCKS];
  UINT32 nCands = 0;
  alignas(4) UINT8 rec[512];
  UINT32 devNo = DevNo(nVol, nDevIdx);
  for (UINT32 b = c.R() + 2; b < c.v.nBlksPerDev; ++b) {
    if (c.v.lld.ChkInitBadBlk(devNo, b) == LLD_INIT_BADBLOCK) {
      MarkRsvBad(c, b);
      continue;
    }
    if (!ReadPair(c, b, 14, nullptr, nullptr) && !ReadPair(c, b, 10, nullptr, nullptr) &&
        !ReadPair(c, b, 6, nullptr, nullptr))
      continue;
    if (!ReadPair(c, b, 0, rec, nullptr)) continue;
    if (Get32(rec + 12) != 0 || Get32(rec + 16) != 0) continue;
    BOOL locked = OAM_Memcmp(rec, kLockSig, 8) == 0;
    if (!locked && OAM_Memcmp(rec, kUnlockSig, 8) != 0) continue;
    cands[nCands++] = PcbCandidate{(UINT16)b, Get16(rec + 8), Get16(rec + 10), locked};
  }
  std::stable_sort(cands, cands + nCands,
                   [](const PcbCandidate& a, const PcbCandidate& b) { return a.age > b.age; });
  for (int kind = 0; kind < 2; ++kind) {
    BOOL locked = kind == 0;
    BOOL found = FALSE;
    for (UINT32 i = 0; i < nCands && !found; ++i) {
      if (cands[i].locked != locked) continue;
      UINT16 before = c.r.stBMI.nNumOfBMFs;
      UINT16 age = 0;
      if (locked) {
        if (!ReadPair(c, cands[i].blk, 2, rec, nullptr)) continue;
        if (!LoadBMS(c, cands[i].blk, &age)) {
          c.r.stBMI.nNumOfBMFs = before;
          continue;
        }
        if (pPartI) _BmlDecodePartI(rec, pPartI);
        c.r.stBMI.nLAge = age;
        c.r.nLPcb[0] = cands[i].blk;
        c.r.nLPcb[1] = cands[i].alt;
        c.r.nLPcbAge = cands[i].age;
      } else {
        BOOL extOk = ReadPair(c, cands[i].blk, 2, rec, nullptr);
        if (!LoadBMS(c, cands[i].blk, &age)) {
          c.r.stBMI.nNumOfBMFs = before;
          continue;
        }
        if (pPartExt) {
          if (extOk) {
            pPartExt->nID = Get32(rec);
            pPartExt->nSizeOfData = Get32(rec + 4);
            if (pPartExt->nSizeOfData > BML_MAX_PIEXT_DATA)
              pPartExt->nSizeOfData = BML_MAX_PIEXT_DATA;
            if (pPartExt->pData) OAM_Memcpy(pPartExt->pData, rec + 8, BML_MAX_PIEXT_DATA);
          } else {
            pPartExt->nID = 0;
            pPartExt->nSizeOfData = 0;
            if (pPartExt->pData) OAM_Memset(pPartExt->pData, 0xFF, BML_MAX_PIEXT_DATA);
          }
        }
        c.r.stBMI.nUAge = age;
        c.r.nUPcb[0] = cands[i].blk;
        c.r.nUPcb[1] = cands[i].alt;
        c.r.nUPcbAge = cands[i].age;
      }
      found = TRUE;
    }
    if (!found) return BML_UNFORMATTED;
  }
  c.r.nCurLPCBIdx = c.r.nCurUPCBIdx = 0;
  c.r.nNextLBMSOff = c.r.nNextUBMSOff = 0;
  BMI& bmi = c.r.stBMI;
  UINT16 curL = c.r.nLPcb[0], curU = c.r.nUPcb[0];
  for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
    const BMF& f = bmi.pstBMF[i];
    if (f.nSbn >= c.v.nBlksPerDev || f.nRbn >= c.v.nBlksPerDev || f.nRbn < c.R() + 2)
      return BML_UNFORMATTED;
    if (f.nSbn < c.R() && (f.nRbn == curL || f.nRbn == curU)) return BML_UNFORMATTED;
    if (f.nSbn == curL || f.nSbn == curU) return BML_UNFORMATTED;
  }
  SortMap(c);
  for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
    MarkAlloc(c, bmi.pstBMF[i].nRbn);
    if (bmi.pstBMF[i].nSbn >= c.R() + 2) MarkRsvBad(c, bmi.pstBMF[i].nSbn);
  }
  MarkAlloc(c, c.R());
  MarkAlloc(c, c.R() + 1);
  // The partner of each current PCB is what its header names, and the first
  // map update after the mount rebuilds the PCB there (erasing it first). A
  // damaged header can name any block: one that is no pool block, the PCB
  // itself, the other kind's PCB, a bad block or the replacement of a block
  // outside the pool (data, the ERL or REF block) is not taken; a free pool
  // block becomes the partner. (A replaced PCB's replacement is a partner.)
  auto partnerOk = [&](UINT16 b, UINT16 self, const UINT16* other) {
    if (b < c.R() + 2 || b >= c.v.nBlksPerDev || b == self || b == other[0] || b == other[1] ||
        BitGet(c.r.pRsvBadMap, c, b))
      return FALSE;
    for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i)
      if (bmi.pstBMF[i].nRbn == b && bmi.pstBMF[i].nSbn < c.R() + 2) return FALSE;
    return TRUE;
  };
  if (!partnerOk(c.r.nLPcb[1], c.r.nLPcb[0], c.r.nUPcb)) c.r.nLPcb[1] = kNoBlock;
  if (!partnerOk(c.r.nUPcb[1], c.r.nUPcb[0], c.r.nLPcb)) c.r.nUPcb[1] = kNoBlock;
  for (int i = 0; i < 2; ++i) {
    if (c.r.nLPcb[i] != kNoBlock) MarkAlloc(c, c.r.nLPcb[i]);
    if (c.r.nUPcb[i] != kNoBlock) MarkAlloc(c, c.r.nUPcb[i]);
  }
  if (c.r.nLPcb[1] == kNoBlock) c.r.nLPcb[1] = GetFreeRB(c, TRUE);
  if (c.r.nUPcb[1] == kNoBlock) c.r.nUPcb[1] = GetFreeRB(c, FALSE);
  RebuildUnitIndex(c);
  return BML_SUCCESS;
}

void BBM_RecalAllocBlkPtr(UINT32 nVol, UINT32 nDevIdx) {
  Ctx c(nVol, nDevIdx);
  Reservoir& r = c.r;
  UINT32 L = c.v.nBlksPerDev;
  for (int i = 0; i < 2; ++i)
    if (r.nLPcb[i] != kNoBlock && r.nLPcb[i] < L) L = r.nLPcb[i];
  for (UINT32 i = 0; i < r.stBMI.nNumOfBMFs; ++i)
    if (c.Locked(r.stBMI.pstBMF[i].nSbn) && r.stBMI.pstBMF[i].nRbn < L) L = r.stBMI.pstBMF[i].nRbn;
  r.nAllocBlkPtrL = (UINT16)L;
  UINT32 U = c.R();
  for (int i = 0; i < 2; ++i)
    if (r.nUPcb[i] != kNoBlock && r.nUPcb[i] > U) U = r.nUPcb[i];
  for (UINT32 i = 0; i < r.stBMI.nNumOfBMFs; ++i) {
    const BMF& f = r.stBMI.pstBMF[i];
    if (!c.Locked(f.nSbn) && f.nRbn < L && f.nRbn > U) U = f.nRbn;
  }
  r.nAllocBlkPtrU = (UINT16)U;
}

INT32 BBM_Format(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI) {
  (void)pPartI;
  Ctx c(nVol, nDevIdx);
  Reset(c);
  UINT32 devNo = DevNo(nVol, nDevIdx);
  for (UINT32 b = c.R(); b < c.v.nBlksPerDev; ++b) {
    if (c.v.lld.ChkInitBadBlk(devNo, b) == LLD_INIT_BADBLOCK) {
      MarkRsvBad(c, b);
      continue;
    }
    c.v.lld.SetRWArea(devNo, b, 1);
    _BmlLldErase(nVol, nDevIdx, b);  // failures show later, when the block is used
  }
  MarkAlloc(c, c.R());
  MarkAlloc(c, c.R() + 1);
  c.r.nLPcb[0] = GetFreeRB(c, TRUE);
  c.r.nLPcb[1] = GetFreeRB(c, TRUE);
  c.r.nUPcb[0] = GetFreeRB(c, FALSE);
  c.r.nUPcb[1] = GetFreeRB(c, FALSE);
  if (c.r.nLPcb[1] == kNoBlock || c.r.nUPcb[1] == kNoBlock) return BML_CRITICAL_ERROR;
  for (UINT32 sbn = 0; sbn < c.R() + 2u; ++sbn) {
    if (c.v.lld.ChkInitBadBlk(devNo, sbn) != LLD_INIT_BADBLOCK) continue;
    UINT16 nb = GetFreeRB(c, c.Locked(sbn));
    if (nb == kNoBlock || !RegBMF(c, sbn, nb)) return BML_CRITICAL_ERROR;
  }
  RebuildUnitIndex(c);
  c.r.nCurLPCBIdx = 1;
  c.r.nNextLBMSOff = 0;
  if (UpdatePCA(c, TRUE, BBM_INF_NEW_PCB, nullptr) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  c.r.nCurUPCBIdx = 1;
  c.r.nNextUBMSOff = 0;
  if (UpdatePCA(c, FALSE, BBM_INF_NEW_PCB, nullptr) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  RebuildUnitIndex(c);
  return BML_SUCCESS;
}

INT32 BBM_Repartition(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI) {
  (void)pPartI;
  Ctx c(nVol, nDevIdx);
  c.r.nNextLBMSOff = 0;
  INT32 r = UpdatePCA(c, TRUE, BBM_INF_NEW_PCB, nullptr);
  RebuildUnitIndex(c);
  return r;
}

INT32 BBM_UpdatePIExt(UINT32 nVol, UINT32 nDevIdx, QUORINPIExt* pExt) {
  Ctx c(nVol, nDevIdx);
  c.r.nNextUBMSOff = 0;
  INT32 r = UpdatePCA(c, FALSE, BBM_INF_PIEXT, pExt);
  RebuildUnitIndex(c);
  return r == BML_SUCCESS ? 0 : 1;
}

INT32 BBM_HandleBadBlk(UINT32 nVol, UINT32 nDevIdx, UINT32 nBadSbn, UINT32 nSctOff,
                       UINT32 nReason) {
  Ctx c(nVol, nDevIdx);
  UINT32 devNo = DevNo(nVol, nDevIdx);
  UINT16 oldPbn = LinearPbn(c, nBadSbn);
  BOOL locked = c.Locked(nBadSbn);
  BOOL lockOps = locked && !c.v.bPreProgram;
  if (lockOps) {
    c.v.lld.SetRWArea(devNo, c.r.nAllocBlkPtrL, c.v.nBlksPerDev - c.r.nAllocBlkPtrL);
    c.v.lld.SetRWArea(devNo, oldPbn, 1);
  }
  BOOL program = nReason == BBM_REASON_WRITE || nReason == BBM_REASON_SPARE;
  UINT32 failPage = nSctOff / c.Spp();
  UINT16 nb = kNoBlock;
  for (int t = 0; t < kMaxRetries; ++t) {
    nb = GetFreeRB(c, locked);
    if (nb == kNoBlock) {
      _SysSaveAssertMsg("BBM: reservoir exhausted replacing block %u\n", (unsigned)nBadSbn);
      return BML_CRITICAL_ERROR;
    }
    if (!program) break;
    if (_BmlLldErase(nVol, nDevIdx, nb) != LLD_SUCCESS) {
      MarkRsvBad(c, nb);
      WriteBadMark(c, nb, BBM_MARK_ERASE_FAIL);
      nb = kNoBlock;
      continue;
    }
    BOOL ok = TRUE;
    for (UINT32 p = 0; p <= failPage && ok; ++p) {
      UINT32 n = c.Spp();
      BOOL eccRead = TRUE;
      if (p == failPage) {
        if (nReason == BBM_REASON_WRITE)
          n = nSctOff % c.Spp();
        else
          eccRead = FALSE;
        if (n == 0) break;
      }
      UINT8* m = c.d.pTmpMBuf;
      UINT8* s = c.d.pTmpSBuf;
      _BmlLldRead(nVol, nDevIdx, Psn(c, oldPbn, p * c.Spp()), c.Spp(), m, s,
                  eccRead ? LLD_FLAG_ECC_ON : 0);
      BOOL erased = TRUE;
      for (UINT32 i = 0; i < n * QUORIN_SECTOR_SIZE && erased; ++i) erased = m[i] == 0xFF;
      for (UINT32 i = 0; i < n * QUORIN_SPARE_SIZE && erased; ++i) erased = s[i] == 0xFF;
      if (erased) continue;
      if (_BmlLldWrite(nVol, nDevIdx, Psn(c, nb, p * c.Spp()), n, m, s, 0) != LLD_SUCCESS)
        ok = FALSE;
    }
    if (ok) break;
    MarkRsvBad(c, nb);
    WriteBadMark(c, nb, BBM_MARK_PROGRAM_FAIL);
    nb = kNoBlock;
  }
  if (nb == kNoBlock) return BML_CRITICAL_ERROR;
  if (!RegBMF(c, nBadSbn, nb)) {
    _SysSaveAssertMsg("BBM: map full replacing block %u\n", (unsigned)nBadSbn);
    return BML_CRITICAL_ERROR;
  }
  RebuildUnitIndex(c);
  // The map is on flash before the old block is marked: a power cut in
  // between leaves the new map (the mark is only a hint for a reformat).
  if (UpdatePCA(c, locked, program ? BBM_INF_PROGRAM : BBM_INF_ERASE, nullptr) != BML_SUCCESS)
    return BML_CRITICAL_ERROR;
  RebuildUnitIndex(c);
  if (oldPbn >= c.R()) MarkRsvBad(c, oldPbn);
  WriteBadMark(c, oldPbn, program ? BBM_MARK_PROGRAM_FAIL : BBM_MARK_ERASE_FAIL);
  if (lockOps) {
    UINT32 ret = 0;
    c.v.lld.IOCtl(devNo, LLD_IOC_SET_BLOCK_LOCK, nullptr, 0, nullptr, 0, &ret);
  }
  return BML_SUCCESS;
}

void BBM_PrintBMI(UINT32 nVol, UINT32 nDevIdx) {
  Ctx c(nVol, nDevIdx);
  alignas(4) UINT8 sp[QUORIN_SPARE_SIZE];
  for (UINT32 i = 0; i < c.r.stBMI.nNumOfBMFs; ++i) {
    const BMF& f = c.r.stBMI.pstBMF[i];
    _BmlLldRead(nVol, nDevIdx, Psn(c, f.nSbn, 0), 1, nullptr, sp, 0);
    OAM_Debug("BMF[%u] sbn %u -> rbn %u mark 0x%02x\n", (unsigned)i, (unsigned)f.nSbn,
              (unsigned)f.nRbn, (unsigned)sp[c.v.nBadPos]);
  }
}
