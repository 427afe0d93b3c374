// Public face of the sector translation layer: the volume contexts and the
// table of partition slots, volume and partition geometry, the search for
// the configuration on the flash, context allocation, and the operations
// STL_Init, STL_Format, STL_Open, STL_Close, STL_Read, STL_Write,
// STL_AWrite, STL_Delete, STL_ADelete, STL_SecureDelete, STL_Sync and
// STL_IOCtl.
//
// Relies on the block management layer (Bml.h), the flash library's
// allocator (Quorin2OAM.h) and the layer's other files. Every context taken
// at open or format is returned at close or at the end of format.
#include <cstring>

#include "Quorin2OAM.h"
#include "StlInternal.h"

// Each volume keeps its mode, geometry and operation queue here, shared by all of its open
// partitions.
STI_Vol_Context gstSTIVol[STL_MAX_VOL];
// Volume v owns the slots from v * STL_MAX_PARTS_PER_VOL on. A slot is also occupied while a
// format or an open is still in progress, so a non-null entry does not mean the partition is open;
// bOpenFlag tells that.
STI_Part_Context* gpstSTIPart[STL_MAX_VOL * STL_MAX_PARTS_PER_VOL];

namespace {

// Set only once the block layer is up, so STL_Init can be called again after a failure.
BOOL gbStlInit;
constexpr UINT32 kRdFlag = BML_FLAG_ECC_ON | BML_FLAG_BBM_OFF;

// ---- Slots ------------------------------------------------------------------------------

INT32 SetPartCtxIdx(UINT32 nVol, UINT32 nPartID, UINT32* pIdx, BOOL bCreate) {
  // Slots are found by probing from a position derived from the id, within the volume's own range.
  // With bCreate an id that already has a slot gets that same slot back, so the caller must test
  // the entry for null to tell a duplicate from a free place.
  UINT32 base = nVol * STL_MAX_PARTS_PER_VOL;
  // The all-ones id stands for any partition of the volume and gives the first occupied slot, open
  // or not. STL_Sync uses it to reach the shared queue.
  if (nPartID == 0xFFFFFFFFu && !bCreate) {
    for (UINT32 i = 0; i < STL_MAX_PARTS_PER_VOL; ++i)
      if (gpstSTIPart[base + i] != nullptr) {
        *pIdx = base + i;
        return STL_SUCCESS;
      }
    return STL_NO_PARTITION_CONTEXT;
  }
  // Id 8 starts at slot 0, id 9 at slot 1 and id 7 at the last slot. For ids below 8 the result
  // can equal STL_MAX_PARTS_PER_VOL, which the modulo in the loops brings back to 0.
  UINT32 first = nPartID >= 8 ? (nPartID - 8) % STL_MAX_PARTS_PER_VOL
                              : STL_MAX_PARTS_PER_VOL - ((8 - nPartID) % STL_MAX_PARTS_PER_VOL);
  // The probe visits every slot and does not stop at an empty one, because closing a partition
  // leaves holes in front of others that were placed later.
  for (UINT32 i = 0; i < STL_MAX_PARTS_PER_VOL; ++i) {
    UINT32 k = base + (first + i) % STL_MAX_PARTS_PER_VOL;
    if (gpstSTIPart[k] != nullptr && gpstSTIPart[k]->nPartID == nPartID) {
      *pIdx = k;
      return STL_SUCCESS;
    }
  }
  // Reached only when the id has no slot yet, so one partition never occupies two.
  if (bCreate) {
    for (UINT32 i = 0; i < STL_MAX_PARTS_PER_VOL; ++i) {
      UINT32 k = base + (first + i) % STL_MAX_PARTS_PER_VOL;
      if (gpstSTIPart[k] == nullptr) {
        *pIdx = k;
        return STL_SUCCESS;
      }
    }
  }
  return STL_NO_PARTITION_CONTEXT;
}

// ---- Geometry ---------------------------------------------------------------------------

INT32 GetVolInfo(UINT32 nVol) {
  // Fills the volume's geometry, on which GetPartInfo and the sector arithmetic depend; it has to
  // run before them. Open and format call it only while no partition of the volume is open.
  BMLVolSpec v{};
  if (BML_GetVolInfo(nVol, &v) != BML_SUCCESS) return STL_CRITICAL_ERROR;
  SH_Vol_Context& g = gstSTIVol[nVol].stSHVC;
  g.nEccPos = v.nEccPos;
  g.nEccPol = v.nEccPol;
  // The STL's spare bytes lie at this offset plus 0 to 4, so the largest accepted offset, 11, puts
  // the garbage mark at byte 15.
  if (v.nLsnPos >= 12) return STL_UNFORMATTED;
  g.nStlSpOffset = v.nLsnPos;
  g.nPgsPerBlk = v.nPgsPerBlk;
  if (v.nSctsPerPg != 1 && v.nSctsPerPg != 2 && v.nSctsPerPg != 4) return STL_UNFORMATTED;
  g.nSctsPerPg = v.nSctsPerPg;
  g.nTrTime = v.nTrTime;
  g.nTwTime = v.nTwTime;
  g.nTeTime = v.nTeTime;
  g.nTfTime = v.nTfTime;
  // Program time of a whole page, scaled down by 1000 and truncated: nTwTime 200000, nTfTime 50
  // and 4 sectors give (200000 + 50 * 2048) / 1000 = 302.
  g.nPgProgTime = (v.nTwTime + v.nTfTime * g.nSctsPerPg * 512) / 1000;
  g.bMErasePol = v.bMErasePol;
  return STL_SUCCESS;
}

// Looks for the configuration in the first sector of each block rather than of each unit, since
// the unit size is itself part of the configuration. Blocks that fail the signature or fill-factor
// test are passed over and do not disturb the count of matches.
INT32 ReadSTLConfig(UINT32 nVol, UINT32 nFirstSct, UINT32 nEndSct, UINT32 nSctsPerBlk,
                    STLConfig* pOut) {
  UINT8* sect = static_cast<UINT8*>(OAM_Malloc(QUORIN_SECTOR_SIZE));
  if (sect == nullptr) return STL_CRITICAL_ERROR;
  STLConfig cand{};
  UINT32 seen = 0;
  INT32 result = STL_UNFORMATTED;
  // The start is rounded up to a block boundary: first sector 130 with 64 sectors per block gives
  // 192.
  for (UINT32 s = (nFirstSct + nSctsPerBlk - 1) / nSctsPerBlk * nSctsPerBlk; s < nEndSct;
       s += nSctsPerBlk) {
    INT32 r = BML_Read(nVol, s, 1, sect, nullptr, kRdFlag);
    if (r < 0) continue;
    STLConfig c;
    _StlDecodeConfig(sect, &c);
    UINT32 sig = sect[12] | sect[13] << 8 | (UINT32)sect[14] << 16 | (UINT32)sect[15] << 24;
    if (sig != STL_EUH_SIGNATURE || c.nFillFactor < 1 || c.nFillFactor > 100) continue;
    // Three equal configurations in succession are needed, and a different one restarts the count
    // at 1. The sequence A, A, B, A, A, A counts 1, 2, 1, 1, 2, 3 and is accepted at the last.
    if (seen == 0 || std::memcmp(&c, &cand, sizeof(c)) != 0) {
      cand = c;
      seen = 1;
    } else if (++seen == 3) {
      *pOut = cand;
      result = STL_SUCCESS;
      break;
    }
  }
  OAM_Free(sect);
  return result;
}

// Derives the partition's whole geometry from its table entry and the configuration. Format passes
// the configuration in; open passes null and has it read from the flash. GetVolInfo must have
// filled the volume's geometry first.
INT32 GetPartInfo(UINT32 nVol, UINT32 nPartID, STI_Part_Context* pc, const STLConfig* pstConfig) {
  QUORINPartEntry pe{};
  if (BML_LoadPIEntry(nVol, nPartID, &pe) != BML_SUCCESS) return STL_CRITICAL_ERROR;
  SH_Vol_Context& g = gstSTIVol[nVol].stSHVC;
  UINT32 S = g.nSctsPerPg * g.nPgsPerBlk;
  // endSct is exclusive, one past the last sector of the partition.
  UINT32 firstSct = pe.n1stVbn * S, endSct = (pe.n1stVbn + pe.nNumOfBlks) * S;
  STLConfig cfg{};
  if (pstConfig != nullptr)
    cfg = *pstConfig;
  else if (ReadSTLConfig(nVol, firstSct, endSct, S, &cfg) != STL_SUCCESS)
    return STL_UNFORMATTED;
  // Applied to both sources of the configuration, since STL_Format does not check nBlksPerUnit
  // itself and a zero would become a divisor below.
  if (cfg.nBlksPerUnit == 0 ||
      (cfg.nSnapshots != NUM_OF_SNAPSHOT_1 && cfg.nSnapshots != NUM_OF_SNAPSHOT_4) ||
      cfg.nFillFactor < 1 || cfg.nFillFactor > 100)
    return STL_UNFORMATTED;
  pc->stSTLConfig = cfg;
  SH_Part_Context& p = pc->stSHPC;
  UINT32 B = pe.nNumOfBlks;
  p.nBlksPerUnit = cfg.nBlksPerUnit;
  p.nSnapshots = cfg.nSnapshots;
  p.nEraseUnits = 1;
  if (g.bMErasePol) {
    // Without this bound the subtraction below could wrap around.
    if (B < 6 * cfg.nBlksPerUnit) return STL_CRITICAL_ERROR;
    UINT32 m = B - 5 * cfg.nBlksPerUnit;
    // Units erased together, limited by 16 blocks and by what remains after five units are set
    // aside. With 100 blocks and 4 per unit, m is 80, which is cut to 16 and gives 4 units; with
    // 12 blocks and 2 per unit, m is 2 and gives 1.
    p.nEraseUnits = (m < 16 ? m : 16) / cfg.nBlksPerUnit;
  }
  // The product is formed in 64 bits so that a huge nBlksPerUnit cannot wrap into the accepted
  // range.
  if ((UINT64)cfg.nBlksPerUnit * S > STL_MAX_VIR_SCTS_PER_UNIT) return STL_UNFORMATTED;
  p.nVirSctsPerUnit = cfg.nBlksPerUnit * S;
  if (p.nVirSctsPerUnit <= g.nSctsPerPg) return STL_UNFORMATTED;
  // The first page of a unit holds its header, so only the other pages take data; DataVsn skips
  // the same page.
  p.nFreeSctsPerUnit = p.nVirSctsPerUnit - g.nSctsPerPg;
  // At most 254 data sectors pass, with offsets 0 to 253, below the reserved map values 0xFE and
  // 0xFF. A unit of 256 sectors is therefore refused with one sector per page and accepted with
  // two.
  if (p.nFreeSctsPerUnit >= 255) return STL_UNFORMATTED;
  // Signed arithmetic, because a small unit with several snapshots can go below zero; the next
  // line turns that into 0 and the minimum then applies.
  INT32 base = (INT32)p.nFreeSctsPerUnit - 2 * (INT32)cfg.nSnapshots + 2;
  UINT32 lps = base > 0 ? (UINT32)base * cfg.nFillFactor / 100 : 0;
  if (lps < 1) lps = 1;
  // The logical size is kept even and at least 2, as the map works on pairs of sectors. With 252
  // data sectors, 4 snapshots and fill factor 50, base is 246, half of it is 123, and the result
  // is 122.
  if (lps == 1)
    lps = 2;
  else if (lps & 1)
    lps -= 1;
  p.nLogSctsPerUnit = lps;
  UINT32 V = p.nVirSctsPerUnit;
  // Units are aligned to multiples of V on the volume, so the start is rounded up and the end
  // down. With V 128 and sectors 192 to 1087, the usable range is 256 to 1023, which makes 6
  // units.
  p.nStartVsn = (firstSct + V - 1) / V * V;
  p.nStartVun = p.nStartVsn / V;
  UINT32 endRounded = endSct / V * V;
  // A partition that holds no complete aligned unit ends here, before the subtraction could wrap.
  if (endRounded <= p.nStartVsn) return STL_UNFORMATTED;
  p.nEndVsn = endRounded - 1;
  p.nTotalVirScts = p.nEndVsn + 1 - p.nStartVsn;
  p.nTotalVirUnits = p.nTotalVirScts / V;
  // At least one unit must remain for logical data; otherwise nTotalLogUnits would be 0 or wrap.
  if (cfg.nNumOfRsvUnits >= p.nTotalVirUnits) return STL_UNFORMATTED;
  p.nTotalLogUnits = p.nTotalVirUnits - cfg.nNumOfRsvUnits;
  p.nTotalLogScts = p.nTotalLogUnits * p.nLogSctsPerUnit;
  p.nFreePageSpareStatus = 0;
  // Builds the status word of a fully erased page, two bits per sector with the value
  // VN_SCT_ERASED: 4 sectors give 0x55, 2 give 0x5.
  for (UINT32 i = 0; i < g.nSctsPerPg; ++i) p.nFreePageSpareStatus |= 1u << (2 * i);
  return STL_SUCCESS;
}

// ---- Contexts ---------------------------------------------------------------------------

template <typename T>
T* Zalloc(UINT32 bytes, UINT8 fill) {
  T* p = static_cast<T*>(OAM_Malloc(bytes));
  if (p != nullptr) std::memset(static_cast<void*>(p), fill, bytes);
  return p;
}

// Releases whatever the partition owns, also after an AllocContext that stopped halfway, so
// members may still be null on entry. The context itself and its slot are left to the caller.
void FreeContext(STI_Part_Context* pc) {
  SM_Destroy(pc);
  SBM_Destroy(pc);
  VN_Destroy(pc);
  OAM_Free(pc->pstEUH);
  OAM_Free(pc->pBiSctBuffer);
  OAM_Free(pc->pWSnapshotBuffer);
  OAM_Free(pc->pReadBuffer);
  OAM_Free(pc->pstGQC);
  OAM_Free(pc->pstRQC);
  OAM_Free(pc->pstVirUnitInfo);
  pc->pstEUH = pc->pBiSctBuffer = pc->pWSnapshotBuffer = pc->pReadBuffer = nullptr;
  pc->pstGQC = nullptr;
  pc->pstRQC = nullptr;
  pc->pstVirUnitInfo = nullptr;
  // This is a second pointer to the array already freed above, so it is only cleared.
  pc->stSHPC.pstVirUnitInfo = nullptr;
  STI_Vol_Context& v = *pc->pstVol;
  // The queue belongs to the volume and goes with its last partition. The caller must therefore
  // have lowered nOpenCnt before calling, as STL_Close does.
  if (v.bASyncMode && v.nOpenCnt == 0 && v.pstOQC != nullptr) {
    OQ_Destroy(v.pstOQC);
    v.pstOQC = nullptr;
  }
}

// Needs the results of GetPartInfo and a chosen nTotalSamBufs. On failure it leaves the parts it
// has allocated in place, and the caller must run FreeContext.
INT32 AllocContext(STI_Part_Context* pc) {
  SH_Part_Context& p = pc->stSHPC;
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  pc->pstEUH = Zalloc<UINT8>(STL_EUH_CNT * STL_EUH_BYTES, 0xFF);
  pc->pBiSctBuffer = Zalloc<UINT8>(STL_BISECTOR_BUF_CNT * QUORIN_SECTOR_SIZE, 0xFF);
  if (p.nSnapshots > 1) pc->pWSnapshotBuffer = Zalloc<UINT8>((p.nSnapshots - 1) * 8192, 0xFF);
  // With 4 snapshots this is 3072 bytes, with one it is 2048.
  pc->nReadBufferBytes = p.nSnapshots > 1 ? (p.nSnapshots - 1) * 1024 : 2048;
  pc->pReadBuffer = Zalloc<UINT8>(pc->nReadBufferBytes, 0xFF);
  pc->pstGQC = Zalloc<GQ_Context>(sizeof(GQ_Context), 0);
  pc->pstRQC = Zalloc<RQ_Context>(sizeof(RQ_Context), 0);
  if (!pc->pstEUH || !pc->pBiSctBuffer || (p.nSnapshots > 1 && !pc->pWSnapshotBuffer) ||
      !pc->pReadBuffer || !pc->pstGQC || !pc->pstRQC)
    return STL_CRITICAL_ERROR;
  STI_Vol_Context& v = *pc->pstVol;
  if (v.bASyncMode && v.pstOQC == nullptr) {
    // Only the first asynchronous partition creates the queue, and later ones share it. 256
    // sectors per unit and 4 per page give 64 * 5 + 21 = 341 entries.
    v.pstOQC = OQ_Create((p.nVirSctsPerUnit / ppg) * 5 + 21);
    if (v.pstOQC == nullptr) return STL_CRITICAL_ERROR;
  }
  if (VN_Create(pc) != STL_SUCCESS || SBM_Create(pc) != STL_SUCCESS || SM_Create(pc) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  pc->pstVirUnitInfo = Zalloc<VirUnitInfo>(sizeof(VirUnitInfo) * p.nTotalVirUnits, 0);
  if (pc->pstVirUnitInfo == nullptr) return STL_CRITICAL_ERROR;
  p.pstVirUnitInfo = pc->pstVirUnitInfo;
  // Unit numbers count from the partition's first unit, not from the start of the volume, and
  // match the index in this table.
  for (UINT32 i = 0; i < p.nTotalVirUnits; ++i) pc->pstVirUnitInfo[i].nVun = (UINT16)i;
  return STL_SUCCESS;
}

// The context starts zeroed, hence not open. pstVol has to be set here because VolGeo, SpOff and
// IsAsync reach the volume through it.
STI_Part_Context* NewPart(UINT32 nVol, UINT32 nPartID) {
  STI_Part_Context* pc = Zalloc<STI_Part_Context>(sizeof(STI_Part_Context), 0);
  if (pc == nullptr) return nullptr;
  pc->nVol = nVol;
  pc->nPartID = nPartID;
  pc->pstVol = &gstSTIVol[nVol];
  return pc;
}

// The checks every operation on an open partition starts with.
INT32 OpenPart(UINT32 nVol, UINT32 nPartID, STI_Part_Context** ppc) {
  if (nVol >= STL_MAX_VOL) return STL_INVALID_PARAM;
  UINT32 idx;
  if (SetPartCtxIdx(nVol, nPartID, &idx, FALSE) != STL_SUCCESS) return STL_NO_PARTITION_CONTEXT;
  STI_Part_Context* pc = gpstSTIPart[idx];
  // Turns away a partition whose slot is taken by an open or a format that has not finished.
  if (!pc->bOpenFlag || gstSTIVol[nVol].nOpenCnt == 0) return STL_PARTITION_NOT_OPENED;
  *ppc = pc;
  return STL_SUCCESS;
}

INT32 RangeCheck(STI_Part_Context* pc, UINT32 nLsn, UINT32 n, const void* pBuf, BOOL bNeedBuf) {
  UINT32 total = pc->stSHPC.nTotalLogScts;
  // The sum is taken in 64 bits so that a large count cannot wrap past the test. Of 1000 sectors,
  // start 999 with count 1 passes and count 2 fails; count 0 passes only when the start is below
  // 1000.
  if (nLsn >= total || (UINT64)nLsn + n > total || (bNeedBuf && pBuf == nullptr))
    return STL_INVALID_PARAM;
  return STL_SUCCESS;
}

// Brings the queue to its end on an asynchronous volume; a synchronous one has nothing waiting.
// Any outcome other than STL_SYNC_COMPLETE counts as a failure.
INT32 SyncAfter(STI_Part_Context* pc) {
  if (!IsAsync(pc)) return STL_SUCCESS;
  return STL_Sync(pc->nVol, 0) == STL_SYNC_COMPLETE ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

}  // namespace

// Gives null for an unknown partition as well as for one that is not fully open.
STI_Part_Context* _StlPartContext(UINT32 nVol, UINT32 nPartID) {
  STI_Part_Context* pc = nullptr;
  return OpenPart(nVol, nPartID, &pc) == STL_SUCCESS ? pc : nullptr;
}

// ---- Operations ---------------------------------------------------------------------------

INT32 STL_Init() {
  if (gbStlInit) return STL_ALREADY_INITIALIZED;
  std::memset(gstSTIVol, 0, sizeof(gstSTIVol));
  for (auto& p : gpstSTIPart) p = nullptr;
  for (UINT32 v = 0; v < STL_MAX_VOL; ++v) gstSTIVol[v].nVol = v;
  INT32 r = BML_Init();
  // A block layer that another user has already started is accepted as it is.
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return STL_CRITICAL_ERROR;
  gbStlInit = TRUE;
  return STL_SUCCESS;
}

// Erases each unit and leaves it with a committed header and a garbage mark. With
// STL_FORMAT_REMEMBER_ECNT a first pass over the old headers decides whether each unit's own erase
// count can be kept. The working context lives only for this call.
INT32 STL_Format(UINT32 nVol, UINT32 nPartID, const STLConfig* pstConfig, UINT32 nFlag) {
  if (nVol >= STL_MAX_VOL || pstConfig == nullptr || pstConfig->nFillFactor < 1 ||
      pstConfig->nFillFactor > 100 || pstConfig->nNumOfRsvUnits <= 1 ||
      (pstConfig->nSnapshots != NUM_OF_SNAPSHOT_1 && pstConfig->nSnapshots != NUM_OF_SNAPSHOT_4))
    return STL_INVALID_PARAM;
  UINT32 idx;
  if (SetPartCtxIdx(nVol, nPartID, &idx, TRUE) != STL_SUCCESS) return STL_NO_PARTITION_CONTEXT;
  if (gpstSTIPart[idx] != nullptr) return STL_PARTITION_ALREADY_OPENED;
  STI_Part_Context* pc = NewPart(nVol, nPartID);
  if (pc == nullptr) return STL_CRITICAL_ERROR;
  gpstSTIPart[idx] = pc;
  STI_Vol_Context& v = gstSTIVol[nVol];
  // The mode is put back only after FreeContext, which therefore sees a synchronous volume and
  // leaves the queue of other open partitions alone.
  UINT32 savedMode = v.bASyncMode;
  v.bASyncMode = 0;  // the format programs at once, whatever the volume's mode
  INT32 result = STL_SUCCESS;
  BOOL bmlOpen = BML_Open(nVol) == BML_SUCCESS;
  if (!bmlOpen) result = STL_CRITICAL_ERROR;
  if (result == STL_SUCCESS && v.nOpenCnt == 0) result = GetVolInfo(nVol);
  if (result == STL_SUCCESS) result = GetPartInfo(nVol, nPartID, pc, pstConfig);
  if (result == STL_SUCCESS) {
    pc->stSHPC.nTotalSamBufs = STL_MIN_SAM_BUFS;
    result = AllocContext(pc);
  }
  SH_Part_Context& p = pc->stSHPC;
  UINT32 S = SpOff(pc);
  UINT8* buf = pc->pReadBuffer;
  // pstVNC exists only after a complete AllocContext, so it must not be followed when an earlier
  // step failed.
  UINT8* spare = result == STL_SUCCESS ? pc->pstVNC->pSpareInternalStatic : nullptr;
  UINT32 maxAvg = 0;
  BOOL foreign = FALSE;
  if (result == STL_SUCCESS && (nFlag & STL_FORMAT_REMEMBER_ECNT)) {
    UINT64 runSum = 0;
    UINT32 runCnt = 0, runId = 0;
    BOOL inRun = FALSE;
    for (UINT32 vun = 0; vun < p.nTotalVirUnits && result == STL_SUCCESS; ++vun) {
      INT32 r = 0;
      for (int t = 0; t < STL_READ_TRIES; ++t) {
        r = BML_Read(nVol, p.nStartVsn + UnitVsn(pc, vun, 0), 1, buf, spare, BML_FLAG_BBM_OFF);
        if (r >= 0) break;
      }
      if (r != 0) {
        result = r;
        break;
      }
      EUH h;
      _StlDecodeEUH(buf, &h);
      // An erased header reads as all ones in both words, which are not complements, so such a
      // unit adds nothing to the averages.
      if (!_StlPair(h.nPartID, h.nInvertedPartID) || !_StlPair(h.nECNT, h.nInvertedECNT)) continue;
      // Units of another partition show only where the id changes from one
      // run to the next; a single run keeps every unit's own count.
      if (!inRun || h.nPartID != runId) {
        if (inRun) foreign = TRUE;
        inRun = TRUE;
        runId = h.nPartID;
        runSum = 0;
        runCnt = 0;
      }
      runSum += h.nECNT;
      ++runCnt;
      // maxAvg keeps the highest value the running average reaches in any run. Ids 8, 8, 9 with
      // counts 10, 20, 40 give averages 10, 15, 40; the id changed, so every unit is then stamped
      // with 40.
      UINT32 avg = (UINT32)(runSum / runCnt);
      if (avg > maxAvg) maxAvg = avg;
    }
  }
  UINT32 prevWritten = 0;
  for (UINT32 vun = 0; vun < p.nTotalVirUnits && result == STL_SUCCESS; ++vun) {
    UINT32 ecnt = 0;
    if (nFlag & STL_FORMAT_REMEMBER_ECNT) {
      if (foreign) {
        ecnt = maxAvg;
      } else {
        // A unit whose header cannot be used takes over the count written to the unit before it,
        // and the first one takes 0. Old counts 12, unreadable, 15 become 12, 12, 15.
        ecnt = prevWritten;
        INT32 r = 0;
        for (int t = 0; t < STL_READ_TRIES; ++t) {
          r = BML_Read(nVol, p.nStartVsn + UnitVsn(pc, vun, 0), 1, buf, spare, kRdFlag);
          if (r >= 0) break;
        }
        EUH h;
        _StlDecodeEUH(buf, &h);
        INT32 st = pc->pstVNC->stOps.ChkSInfo(pc, r, buf, spare, VN_CHK_HEADER, nullptr);
        if (st != (INT32)VN_SCT_INVALID && st != (INT32)VN_SCT_UNREADABLE &&
            _StlPair(h.nECNT, h.nInvertedECNT) && _StlPair(h.nPartID, h.nInvertedPartID))
          ecnt = h.nECNT;
      }
    }
    prevWritten = ecnt;
    VirUnitInfo* u = &pc->pstVirUnitInfo[vun];
    // The old header must have been read by now, as the erase destroys the count stored in it.
    if (pc->pstVNC->stOps.Erase(pc, vun) != STL_SUCCESS) {
      result = STL_CRITICAL_ERROR;
      break;
    }
    UINT8* img = pc->pstEUH;
    std::memset(img, 0, STL_EUH_BYTES);
    _StlEncodeConfig(&pc->stSTLConfig, img);
    EUH h;
    // Decoding the image carries the configuration into h, so that the encode below writes it
    // back. Fields not set here stay 0 along with their inverted partners, and such a pair fails
    // _StlPair.
    _StlDecodeEUH(img, &h);
    h.nQuorinSignature = STL_EUH_SIGNATURE;
    h.nECNT = ecnt;
    h.nInvertedECNT = ~ecnt;
    h.nPartID = nPartID;
    h.nInvertedPartID = ~nPartID;
    h.nPadding = 0;
    _StlEncodeEUH(&h, img);
    // Makes the number of zero bits in the header odd. Byte 60 is the padding, 0 until now, so
    // setting one bit lowers the count by exactly one, for example from 3900 to 3899.
    if (_StlZeroBits(img, STL_EUH_BYTES) % 2 == 0) img[60] = 1;
    SGL sgl{};
    sgl.nElements = 1;
    sgl.stSGLEntry[0] = SGLEntry{img, 1, SGL_ENTRY_META_DATA};
    VN_Ops& vn = pc->pstVNC->stOps;
    // The order matters: the commit mark follows the header data, so it is never set for a header
    // that failed to program, and the garbage mark comes last. The first failure skips the rest.
    if (vn.Write(pc, UnitVsn(pc, vun, 0), 1, &sgl, ecnt, VN_WRITE_HEADER) != STL_SUCCESS ||
        vn.Mark(pc, UnitVsn(pc, vun, 0), 1, STL_STATE_COMMIT, VN_MARK_HEADER) != STL_SUCCESS ||
        vn.Mark(pc, UnitVsn(pc, vun, 0), VolGeo(pc).nSctsPerPg, 0x00, VN_MARK_GARBAGE) !=
            STL_SUCCESS)
      result = STL_CRITICAL_ERROR;
    // In synchronous mode the programs have ended, so the write-spare buffers can be handed out
    // again for the next unit.
    pc->pstVNC->nCurWSpareBuf = 0;
    u->nEraseCnt = ecnt;
  }
  (void)S;
  FreeContext(pc);
  OAM_Free(pc);
  gpstSTIPart[idx] = nullptr;
  v.bASyncMode = savedMode;
  if (bmlOpen) BML_Close(nVol);
  return result;
}

// Builds the context, scans the unit headers, recovers lost erase counts and activates the sector
// map, in that order. The partition becomes visible to other operations only at the end, when
// bOpenFlag is set; a failure before that undoes the steps taken.
INT32 STL_Open(UINT32 nVol, UINT32 nPartID, STLInfo* pstInfo) {
  if (nVol >= STL_MAX_VOL || pstInfo == nullptr) return STL_INVALID_PARAM;
  STI_Vol_Context& v = gstSTIVol[nVol];
  if (v.nOpenCnt > STL_MAX_PARTS_PER_VOL) return STL_CRITICAL_ERROR;
  // The first partition starts with a cleared volume context, so the mode and geometry of an
  // earlier session do not linger.
  if (v.nOpenCnt == 0) {
    std::memset(&v, 0, sizeof(v));
    v.nVol = nVol;
  }
  UINT32 idx;
  if (SetPartCtxIdx(nVol, nPartID, &idx, TRUE) != STL_SUCCESS) return STL_NO_PARTITION_CONTEXT;
  if (gpstSTIPart[idx] != nullptr) return STL_PARTITION_ALREADY_OPENED;
  STI_Part_Context* pc = NewPart(nVol, nPartID);
  if (pc == nullptr) return STL_CRITICAL_ERROR;
  gpstSTIPart[idx] = pc;
  // Every partition opens the block layer once for itself, and each successful open is matched by
  // one BML_Close.
  INT32 r = BML_Open(nVol) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
  BOOL bmlOpen = r == STL_SUCCESS;
  if (r == STL_SUCCESS && v.nOpenCnt == 0) r = GetVolInfo(nVol);
  if (r == STL_SUCCESS) r = GetPartInfo(nVol, nPartID, pc, nullptr);
  if (r == STL_SUCCESS) {
    // The factor is a percentage of the partition's units, and 0 means 100. With 1000 units, 25
    // gives 250 map buffers, raised to STL_MIN_SAM_BUFS if that is larger.
    UINT32 f = pstInfo->nSamBufFactor == 0 ? 100 : pstInfo->nSamBufFactor;
    if (f > 100 || pstInfo->bASyncMode > 1) r = STL_INVALID_PARAM;
    // Partitions of one volume share the mode and the queue, whose size was computed from the
    // first partition's unit size, so a later one must agree in both mode and nBlksPerUnit.
    if (r == STL_SUCCESS && v.nOpenCnt > 0) {
      if (pstInfo->bASyncMode != v.bASyncMode) r = STL_INVALID_PARAM;
      for (STI_Part_Context* o : gpstSTIPart)
        if (o != nullptr && o != pc && o->nVol == nVol && o->bOpenFlag &&
            o->stSHPC.nBlksPerUnit != pc->stSHPC.nBlksPerUnit)
          r = STL_INVALID_PARAM;
    } else if (r == STL_SUCCESS) {
      v.bASyncMode = pstInfo->bASyncMode;
    }
    UINT32 bufs = f * pc->stSHPC.nTotalVirUnits / 100;
    pc->stSHPC.nTotalSamBufs = bufs < STL_MIN_SAM_BUFS ? STL_MIN_SAM_BUFS : bufs;
  }
  if (r == STL_SUCCESS) r = AllocContext(pc);
  if (r == STL_SUCCESS) r = _ScanUnitHeader(pc);
  if (r == STL_SUCCESS) {
    _RecoverECnt(pc);
    r = SM_Activate(pc);
  }
  // Programs queued during activation must have finished before the open may report success.
  if (r == STL_SUCCESS && IsAsync(pc) && pc->pstVNC->stOps.Sync(pc, 0) != STL_SYNC_COMPLETE)
    r = STL_CRITICAL_ERROR;
  if (r != STL_SUCCESS) {
    // Queued operations point to this partition's virtual NAND context, so they have to leave the
    // queue before FreeContext releases it.
    if (pc->pstVNC != nullptr && IsAsync(pc) && v.pstOQC != nullptr) pc->pstVNC->stOps.RemoveOp(pc);
    FreeContext(pc);
    OAM_Free(pc);
    gpstSTIPart[idx] = nullptr;
    if (bmlOpen && BML_Close(nVol) != BML_SUCCESS) r = STL_CRITICAL_ERROR;
    return r;
  }
  pstInfo->nLogSctsPerUnit = pc->stSHPC.nLogSctsPerUnit;
  pstInfo->nTotalLogScts = pc->stSHPC.nTotalLogScts;
  pc->bOpenFlag = TRUE;
  ++v.nOpenCnt;
  return STL_SUCCESS;
}

// If the queued operations cannot be removed, the partition stays open and unchanged. Later errors
// come from the block layer only, when the context is already gone.
INT32 STL_Close(UINT32 nVol, UINT32 nPartID) {
  if (nVol >= STL_MAX_VOL) return STL_INVALID_PARAM;
  UINT32 idx;
  if (SetPartCtxIdx(nVol, nPartID, &idx, FALSE) != STL_SUCCESS) return STL_NO_PARTITION_CONTEXT;
  STI_Part_Context* pc = gpstSTIPart[idx];
  if (!pc->bOpenFlag) return STL_PARTITION_NOT_OPENED;
  if (IsAsync(pc)) {
    INT32 r = pc->pstVNC->stOps.RemoveOp(pc);
    if (r != STL_SUCCESS) return r;
  }
  STI_Vol_Context& v = gstSTIVol[nVol];
  // Lowered before FreeContext, which destroys the shared queue only when the count is 0.
  --v.nOpenCnt;
  pc->bOpenFlag = FALSE;
  FreeContext(pc);
  OAM_Free(pc);
  gpstSTIPart[idx] = nullptr;
  return BML_Close(nVol) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

INT32 STL_Read(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, pBuf, TRUE)) != STL_SUCCESS) return r;
  // Queued programs are carried out first, so that the read finds their data on the flash.
  if (VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
  return SM_ReadSectors(pc, nLsn, nNumOfScts, pBuf);
}

namespace {
// One step of a write: a request of one sector is the single-sector write;
// every step of a longer request is a multi-sector write, also the last
// step when one sector is left of it.
INT32 WriteStep(STI_Part_Context* pc, UINT32 nLsn, UINT32 n, UINT8* pBuf, UINT32* pWritten,
                BOOL bSingle) {
  if (bSingle) {
    *pWritten = 1;
    return SM_WriteOneSector(pc, nLsn, pBuf);
  }
  return SM_WriteSectors(pc, nLsn, n, pBuf, pWritten);
}
}  // namespace

// Repeats write steps until the request is used up, finishing the queue after each one. Steps
// completed before a failure stay written, and the caller is not told how many there were.
INT32 STL_Write(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, pBuf, TRUE)) != STL_SUCCESS) return r;
  if (VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
  // Decided from the whole request and not again in the loop, so a last remaining sector still
  // goes through the multi-sector write.
  const BOOL bSingle = nNumOfScts == 1;
  while (nNumOfScts > 0) {
    UINT32 w = 0;
    r = WriteStep(pc, nLsn, nNumOfScts, pBuf, &w, bSingle);
    if (r != STL_SUCCESS) return r;
    if (SyncAfter(pc) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    // No progress would loop forever, and a larger number would wrap the remaining count.
    if (w == 0 || w > nNumOfScts) return STL_CRITICAL_ERROR;
    nLsn += w;
    nNumOfScts -= w;
    pBuf += (size_t)w * QUORIN_SECTOR_SIZE;
  }
  return STL_SUCCESS;
}

// Performs a single step and returns with its programs possibly still queued. The caller moves on
// by *pWrittenScts and calls again for the rest; STL_Sync or the next operation that drains
// completes them.
INT32 STL_AWrite(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf,
                 UINT32* pWrittenScts) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, pBuf, TRUE)) != STL_SUCCESS || pWrittenScts == nullptr)
    return STL_INVALID_PARAM;
  if (!IsAsync(pc)) return STL_CRITICAL_ERROR;
  *pWrittenScts = 0;
  if (nNumOfScts == 0) return STL_SUCCESS;
  // Queued programs reference the per-partition buffers that this step reuses.
  if (VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
  return WriteStep(pc, nLsn, nNumOfScts, pBuf, pWrittenScts, nNumOfScts == 1);
}

namespace {
// Splits the range at logical-unit boundaries, because the functions called here are given sectors
// of one unit at a time. pDeleted may be null.
INT32 DeletePieces(STI_Part_Context* pc, UINT32 nLsn, UINT32 n, UINT32* pDeleted, BOOL bSync,
                   BOOL bSecure) {
  if (VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
  UINT32 lps = pc->stSHPC.nLogSctsPerUnit;
  while (n > 0) {
    // Distance to the end of the current logical unit: with 184 sectors per unit, start 180 and
    // count 200, the pieces are 4, 184 and 12.
    UINT32 piece = lps - nLsn % lps;
    if (piece > n) piece = n;
    INT32 r =
        bSecure ? SM_SecureDelete(pc, nLsn, piece, IsAsync(pc)) : SM_MarkDeletion(pc, nLsn, piece);
    if (r != STL_SUCCESS) return r;
    // Counted once the piece has been accepted, so after a failure the caller sees how much was
    // done before it.
    if (pDeleted) *pDeleted += piece;
    if (bSync && SyncAfter(pc) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    nLsn += piece;
    n -= piece;
  }
  return STL_SUCCESS;
}
}  // namespace

INT32 STL_Delete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, nullptr, FALSE)) != STL_SUCCESS) return r;
  return DeletePieces(pc, nLsn, nNumOfScts, nullptr, TRUE, FALSE);
}

// Unlike STL_AWrite it goes through the whole range in one call, without finishing the queue
// between pieces. It is accepted on asynchronous volumes only.
INT32 STL_ADelete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts,
                  UINT32* pDeletedScts) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, nullptr, FALSE)) != STL_SUCCESS ||
      pDeletedScts == nullptr)
    return STL_INVALID_PARAM;
  if (!IsAsync(pc)) return STL_CRITICAL_ERROR;
  *pDeletedScts = 0;
  return DeletePieces(pc, nLsn, nNumOfScts, pDeletedScts, FALSE, FALSE);
}

INT32 STL_SecureDelete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if ((r = RangeCheck(pc, nLsn, nNumOfScts, nullptr, FALSE)) != STL_SUCCESS) return r;
  return DeletePieces(pc, nLsn, nNumOfScts, nullptr, TRUE, TRUE);
}

// Works on the volume, not on one partition: whichever context is found first supplies the
// operation table that leads to the shared queue. A synchronous volume gets STL_CRITICAL_ERROR.
INT32 STL_Sync(UINT32 nVol, UINT32 nQuantum) {
  if (nVol >= STL_MAX_VOL) return STL_INVALID_PARAM;
  UINT32 idx;
  if (SetPartCtxIdx(nVol, 0xFFFFFFFFu, &idx, FALSE) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  STI_Part_Context* pc = gpstSTIPart[idx];
  if (!pc->bOpenFlag || !IsAsync(pc) || pc->pstVNC == nullptr) return STL_CRITICAL_ERROR;
  return pc->pstVNC->stOps.Sync(pc, nQuantum);
}

INT32 STL_IOCtl(UINT32 nVol, UINT32 nPartID, UINT32 nCode, UINT8* pBufIn, UINT32 nLenIn,
                UINT8* pBufOut, UINT32 nLenOut, UINT32* pBytesReturned) {
  STI_Part_Context* pc;
  INT32 r = OpenPart(nVol, nPartID, &pc);
  if (r != STL_SUCCESS) return r;
  if (nCode == STL_IOCTL_QUORIN_VERSION) {
    UINT32 len = (UINT32)std::strlen(STL_VERSION_TEXT);
    if (pBufOut == nullptr || nLenOut < len) return STL_INVALID_PARAM;
    // The text is copied without its terminator. A longer buffer ends in zeros from this fill, but
    // one of exactly len bytes holds no terminating zero.
    std::memset(pBufOut, 0, nLenOut);
    std::memcpy(pBufOut, STL_VERSION_TEXT, len);
    if (pBytesReturned) *pBytesReturned = len;
    return STL_SUCCESS;
  }
  UINT32 value = 0;
  if (nCode == STL_IOCTL_READ_ECNT) {
    if (nLenOut < 4 || nLenIn != 4) return STL_SUCCESS;
    if (pBufOut == nullptr || pBufIn == nullptr) return STL_INVALID_PARAM;
    UINT32 blk = pBufIn[0] | pBufIn[1] << 8 | (UINT32)pBufIn[2] << 16 | (UINT32)pBufIn[3] << 24;
    // The block must lie inside the partition: a larger number would index
    // past the unit table.
    if ((UINT64)blk >= (UINT64)pc->stSHPC.nTotalVirUnits * pc->stSHPC.nBlksPerUnit)
      return STL_INVALID_PARAM;
    // The block number counts from the partition's first unit, and blocks of the same unit share
    // one count: with 2 blocks per unit, block 7 gives unit 3.
    value = pc->pstVirUnitInfo[blk / pc->stSHPC.nBlksPerUnit].nEraseCnt;
  } else if (nCode == STL_IOCTL_LOG_SECTS || nCode == STL_IOCTL_PAGE_SIZE ||
             nCode == STL_IOCTL_DEVICE_ID) {
    if (nLenOut < 4) return STL_SUCCESS;
    if (pBufOut == nullptr) return STL_INVALID_PARAM;
    if (nCode == STL_IOCTL_LOG_SECTS) {
      value = pc->stSHPC.nTotalLogScts;
    } else if (nCode == STL_IOCTL_PAGE_SIZE) {
      value = VolGeo(pc).nSctsPerPg * QUORIN_SECTOR_SIZE;
    } else {
      LLDSpec s{};
      if (BML_GetDevInfo(nVol, &s) != BML_SUCCESS) return STL_CRITICAL_ERROR;
      value = s.nDCode;
    }
  } else {
    return STL_CRITICAL_ERROR;
  }
  // Stored byte by byte, low byte first, so pBufOut needs no alignment; 0x1234 becomes 34 12 00
  // 00.
  pBufOut[0] = (UINT8)value;
  pBufOut[1] = (UINT8)(value >> 8);
  pBufOut[2] = (UINT8)(value >> 16);
  pBufOut[3] = (UINT8)(value >> 24);
  if (pBytesReturned) *pBytesReturned = 4;
  return STL_SUCCESS;
}

void _StlResetForTest() {
  for (auto& p : gpstSTIPart) {
    if (p == nullptr) continue;
    // Lowered before FreeContext, so that the last open partition takes the volume's queue with
    // it.
    if (p->bOpenFlag) --p->pstVol->nOpenCnt;  // the block layer is closed by its own owner
    FreeContext(p);
    OAM_Free(p);
    p = nullptr;
  }
  for (auto& v : gstSTIVol) {
    // Catches a queue that no partition has released; FreeContext clears the pointer when it
    // destroys one, so none is destroyed twice.
    if (v.pstOQC) OQ_Destroy(v.pstOQC);
    v = STI_Vol_Context{};
  }
  gbStlInit = FALSE;
}
