// Erase refresh of the bad-block manager: the erase-refresh list (ERL)
// block that records blocks whose reads needed correction, the refresh
// block (REF) that holds a copy while a listed block is erased and
// rewritten, and the recovery at open of a refresh or list renewal that a
// power loss interrupted.
//
// Every step leaves marks on flash so that the next open can finish or
// undo it; the REF block is examined at every open, also when the list is
// empty, because a renewal cut short can leave the list in the REF block
// while the ERL block reads empty. Relies on BmlInternal.h; runs under the
// volume semaphore.
#include <cstring>

#include "BmlInternal.h"
#include "Quorin2OAM.h"
#include "SysBase.h"

namespace {

constexpr char kErlSig[6] = {'E', 'R', 'L', 'S', 'I', 'G'};
constexpr int kMaxRetries = 16;

struct Ctx {
  UINT32 nVol, nDevIdx;
  FlVolCxt& v;
  FlDevCxt& d;
  Reservoir& r;
  Ctx(UINT32 vol, UINT32 di)
      : nVol(vol), nDevIdx(di), v(gstVolCxt[vol]), d(*DevCxt(vol, di)), r(DevCxt(vol, di)->stRsv) {}
  UINT32 Spb() const { return v.nSctsPerBlk; }
  UINT32 Spp() const { return v.nSctsPerPg; }
  UINT32 Ppb() const { return v.nPgsPerBlk; }
  UINT32 Pbn(UINT32 sbn) const { return _GetPbn(sbn, r.pBUMap, &r.stBMI); }
  UINT32 Erl() const { return Pbn(v.nERLBlkSbn); }
  UINT32 Ref() const { return Pbn(v.nRefBlkSbn); }
  UINT32 Psn(UINT32 pbn, UINT32 sct) const { return pbn * Spb() + sct; }
};

alignas(4) UINT8 gErlBuf[1024];
alignas(4) UINT8 gErlSpare[32];

enum RecState { REC_VALID, REC_ERASED, REC_INVALID };

void EncodeList(const ERL& e, UINT8* p) {
  for (UINT32 i = 0; i < ERL_MAX_ENTRIES; ++i) {
    UINT32 v = e.aSbn[i];
    for (int k = 0; k < 4; ++k) p[4 * i + k] = (UINT8)(v >> (8 * k));
  }
}
void DecodeList(const UINT8* p, ERL* e) {
  for (UINT32 i = 0; i < ERL_MAX_ENTRIES; ++i)
    e->aSbn[i] = p[4 * i] | p[4 * i + 1] << 8 | p[4 * i + 2] << 16 | (UINT32)p[4 * i + 3] << 24;
}

INT32 WriteRecord(Ctx& c, UINT32 pbn, UINT32 sct, const ERL& e) {
  UINT8* s0 = gErlBuf;
  UINT8* s1 = gErlBuf + 512;
  OAM_Memcpy(s0, kErlSig, 6);
  s0[ERL_CNT_POS] = e.nCnt;
  s0[ERL_AGE_POS] = e.nAge;
  EncodeList(e, s0 + ERL_DATA_POS);
  for (UINT32 i = 0; i < ERL_DATA_POS; ++i) s1[i] = (UINT8)~s0[i];
  OAM_Memcpy(s1 + ERL_DATA_POS, s0 + ERL_DATA_POS, 504);
  OAM_Memset(gErlSpare, 0xFF, sizeof(gErlSpare));
  INT32 r =
      _BmlLldWrite(c.nVol, c.nDevIdx, c.Psn(pbn, sct), 2, gErlBuf, gErlSpare, LLD_FLAG_ECC_ON);
  if (r != LLD_SUCCESS) return r;
  OAM_Memset(gErlSpare, 0xFF, sizeof(gErlSpare));
  gErlSpare[ERL_SPARE_VALIDMARK_POS] = ERL_SPARE_VALIDMARK;
  gErlSpare[QUORIN_SPARE_SIZE + ERL_SPARE_VALIDMARK_POS] = ERL_SPARE_VALIDMARK;
  return _BmlLldWrite(c.nVol, c.nDevIdx, c.Psn(pbn, sct), 2, nullptr, gErlSpare, 0);
}

RecState ReadRecord(Ctx& c, UINT32 pbn, UINT32 sct, ERL* out) {
  INT32 r = _BmlLldRead(c.nVol, c.nDevIdx, c.Psn(pbn, sct), 2, gErlBuf, gErlSpare, LLD_FLAG_ECC_ON);
  BOOL erased = TRUE;
  for (UINT32 i = 0; i < 1024 && erased; ++i) erased = gErlBuf[i] == 0xFF;
  for (UINT32 i = 0; i < 32 && erased; ++i) erased = gErlSpare[i] == 0xFF;
  if (erased) return REC_ERASED;
  if (r < 0) return REC_INVALID;
  const UINT8* s0 = gErlBuf;
  const UINT8* s1 = gErlBuf + 512;
  if (OAM_Memcmp(s0, kErlSig, 6) != 0) return REC_INVALID;
  for (UINT32 i = 0; i < ERL_DATA_POS; ++i)
    if (s1[i] != (UINT8)~s0[i]) return REC_INVALID;
  if (OAM_Memcmp(s0 + ERL_DATA_POS, s1 + ERL_DATA_POS, 504) != 0) return REC_INVALID;
  if (gErlSpare[ERL_SPARE_VALIDMARK_POS] != ERL_SPARE_VALIDMARK &&
      gErlSpare[QUORIN_SPARE_SIZE + ERL_SPARE_VALIDMARK_POS] != ERL_SPARE_VALIDMARK)
    return REC_INVALID;
  if (s0[ERL_CNT_POS] > ERL_MAX_ENTRIES) return REC_INVALID;
  if (out) {
    out->nCnt = s0[ERL_CNT_POS];
    out->nAge = s0[ERL_AGE_POS];
    DecodeList(s0 + ERL_DATA_POS, out);
  }
  return REC_VALID;
}

// Erases the block of `sbn` (ERL or REF), replacing it until an erase succeeds.
INT32 EraseSystem(Ctx& c, UINT32 sbn) {
  for (int t = 0; t < kMaxRetries; ++t) {
    if (_BmlLldErase(c.nVol, c.nDevIdx, c.Pbn(sbn)) == LLD_SUCCESS) return BML_SUCCESS;
    BBM_WaitUntilPowerDn();
    if (BBM_HandleBadBlk(c.nVol, c.nDevIdx, sbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
  }
  return BML_CRITICAL_ERROR;
}

// Writes a list record at `sct` of the block of `sbn`, replacing it on failure.
INT32 WriteSystemRecord(Ctx& c, UINT32 sbn, UINT32 sct, const ERL& e) {
  for (int t = 0; t < kMaxRetries; ++t) {
    if (WriteRecord(c, c.Pbn(sbn), sct, e) == LLD_SUCCESS) return BML_SUCCESS;
    if (BBM_HandleBadBlk(c.nVol, c.nDevIdx, sbn, sct, BBM_REASON_WRITE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
  }
  return BML_CRITICAL_ERROR;
}

BOOL Listed(const ERL& e, UINT32 sbn) {
  for (UINT32 i = 0; i < e.nCnt; ++i)
    if (e.aSbn[i] == sbn) return TRUE;
  return FALSE;
}

void DropFront(ERL& e, UINT32 n) {
  if (n > e.nCnt) n = e.nCnt;
  for (UINT32 i = 0; i + n < ERL_MAX_ENTRIES; ++i) e.aSbn[i] = e.aSbn[i + n];
  for (UINT32 i = ERL_MAX_ENTRIES - n; i < ERL_MAX_ENTRIES; ++i) e.aSbn[i] = 0xFFFFFFFFu;
  e.nCnt = (UINT8)(e.nCnt - n);
}

BOOL PageErased(const UINT8* m, const UINT8* s, UINT32 spp) {
  for (UINT32 i = 0; i < spp * QUORIN_SECTOR_SIZE; ++i)
    if (m[i] != 0xFF) return FALSE;
  for (UINT32 i = 0; i < spp * QUORIN_SPARE_SIZE; ++i)
    if (s[i] != 0xFF) return FALSE;
  return TRUE;
}

// Minor bits of an uncorrectable error in sector `sct` of a single read.
BOOL SectorUncorrectable(INT32 r, UINT32 sct) {
  return QUORIN_MAJOR(r) == LLD_READ_ERROR && (QUORIN_MINOR(r) & (0xAu << (4 * sct))) != 0;
}

// Copies the REF block back onto `pbn`, restoring the bytes the origin mark took.
INT32 CopyBack(Ctx& c, UINT32 refPbn, UINT32 pbn) {
  UINT8* m = c.d.pTmpMBuf;
  UINT8* s = c.d.pTmpSBuf;
  UINT32 spp = c.Spp(), last = (spp - 1) * QUORIN_SPARE_SIZE;
  for (UINT32 p = 0; p < c.Ppb(); ++p) {
    BOOL lastPage = p == c.Ppb() - 1;
    // The origin mark took the last sector's code bytes: that sector is read
    // as stored, since checking it against the blank code would "correct" a
    // good bit.
    UINT32 checked = lastPage ? spp - 1 : spp;
    INT32 r = LLD_SUCCESS;
    if (checked > 0)
      r = _BmlLldRead(c.nVol, c.nDevIdx, c.Psn(refPbn, p * spp), checked, m, s, LLD_FLAG_ECC_ON);
    if (r < 0 && QUORIN_MAJOR(r) != LLD_READ_ERROR) return BML_CRITICAL_ERROR;
    if (checked < spp) {
      INT32 r2 = _BmlLldRead(c.nVol, c.nDevIdx, c.Psn(refPbn, p * spp + checked), spp - checked,
                             m + checked * QUORIN_SECTOR_SIZE, s + checked * QUORIN_SPARE_SIZE, 0);
      if (r2 != LLD_SUCCESS) return BML_CRITICAL_ERROR;
    }
    BOOL uncorrectable = FALSE;
    for (UINT32 k = 0; k < spp; ++k) {
      if (p == c.Ppb() - 1 && k == spp - 1) continue;  // its code was given to the mark
      if (SectorUncorrectable(r, k)) uncorrectable = TRUE;
    }
    if (lastPage) {
      s[last + 0] = s[last + 1] = s[last + 6] = 0xFF;
      s[last + 4] = (s[last + 2] == 0xFF && s[last + 3] == 0xFF) ? 0xFF : 0x08;
      for (UINT32 k = REF_SPARE_MAIN_ECC; k < REF_SPARE_SPARE_ECC + 2; ++k) s[last + k] = 0xFF;
    }
    if (PageErased(m, s, spp)) continue;
    r = _BmlLldWrite(c.nVol, c.nDevIdx, c.Psn(pbn, p * spp), spp, m, s,
                     uncorrectable ? 0 : LLD_FLAG_ECC_ON);
    if (r != LLD_SUCCESS) return r;
  }
  return BML_SUCCESS;
}

// Finds the SBN currently mapped onto `pbn`, following replacement chains.
BOOL SbnOfPbn(Ctx& c, UINT32 pbn, UINT32* pSbn) {
  const BMI& bmi = c.r.stBMI;
  UINT32 cur = pbn;
  for (int hop = 0; hop < 64; ++hop) {
    BOOL found = FALSE;
    for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
      if (bmi.pstBMF[i].nRbn == cur) {
        cur = bmi.pstBMF[i].nSbn;
        found = TRUE;
        break;
      }
    }
    if (cur < c.v.n1stSbnOfRsvr) {
      if (c.Pbn(cur) != pbn) return FALSE;
      *pSbn = cur;
      return TRUE;
    }
    if (!found) return FALSE;
  }
  return FALSE;
}

}  // namespace

INT32 BBM_UpdateERL(UINT32 nVol, UINT32 nDevIdx, UINT32 nSbn) {
  Ctx c(nVol, nDevIdx);
  ERL& e = c.r.stERL;
  if (Listed(e, nSbn)) return BML_SUCCESS;
  if (c.r.bERLDirty && BBM_RenewERLBlk(nVol, nDevIdx) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  if (e.nCnt >= ERL_MAX_ENTRIES || e.nAge >= c.Spb() / 2) return BML_SUCCESS;
  ERL next = e;
  next.aSbn[next.nCnt++] = nSbn;
  next.nAge++;
  if (WriteSystemRecord(c, c.v.nERLBlkSbn, 2u * (next.nAge - 1u), next) != BML_SUCCESS)
    return BML_CRITICAL_ERROR;
  e = next;
  return BML_SUCCESS;
}

INT32 BBM_LoadERL(UINT32 nVol, UINT32 nDevIdx) {
  Ctx c(nVol, nDevIdx);
  ERL& e = c.r.stERL;
  e.nCnt = 0;
  e.nAge = 0;
  OAM_Memset(e.aSbn, 0xFF, sizeof(e.aSbn));
  c.r.bERLDirty = FALSE;
  UINT32 erl = c.Erl();
  ERL rec;
  for (UINT32 sct = 0; sct < c.Spb(); sct += 2) {
    RecState st = ReadRecord(c, erl, sct, &rec);
    if (st == REC_ERASED) break;
    if (st == REC_INVALID) {
      // Data the next append would land on: renew before appending.
      c.r.bERLDirty = TRUE;
      break;
    }
    e = rec;
    e.nAge = (UINT8)(sct / 2 + 1);  // the slot the record sits in decides where the next goes
  }
  return BML_SUCCESS;
}

INT32 BBM_RenewERLBlk(UINT32 nVol, UINT32 nDevIdx) {
  Ctx c(nVol, nDevIdx);
  ERL& e = c.r.stERL;
  e.nAge = 1;
  if (e.nCnt > 0) {
    if (EraseSystem(c, c.v.nRefBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (WriteSystemRecord(c, c.v.nRefBlkSbn, 0, e) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (EraseSystem(c, c.v.nERLBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (WriteSystemRecord(c, c.v.nERLBlkSbn, 0, e) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (EraseSystem(c, c.v.nRefBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  } else {
    if (EraseSystem(c, c.v.nERLBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (WriteSystemRecord(c, c.v.nERLBlkSbn, 0, e) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  }
  c.r.bERLDirty = FALSE;
  return BML_SUCCESS;
}

INT32 BBM_ChkRefreshBlk(UINT32 nVol, UINT32 nDevIdx) {
  Ctx c(nVol, nDevIdx);
  ERL& e = c.r.stERL;
  UINT32 ref = c.Ref(), spp = c.Spp();
  UINT8* m = c.d.pTmpMBuf;
  UINT8* s = c.d.pTmpSBuf;
  UINT32 lastPsn = c.Psn(ref, (c.Ppb() - 1) * spp);
  _BmlLldRead(nVol, nDevIdx, lastPsn, spp, nullptr, s, 0);
  BOOL lastErased = TRUE;
  for (UINT32 i = 0; i < spp * QUORIN_SPARE_SIZE; ++i) lastErased = lastErased && s[i] == 0xFF;
  const UINT8* ls = s + (spp - 1) * QUORIN_SPARE_SIZE;
  UINT8 b0 = ls[REF_SPARE_PBN_POS], b1 = ls[REF_SPARE_PBN_POS + 1];
  BOOL markValid = !lastErased && ls[REF_SPARE_VALIDMARK_POS] == REF_SPARE_VALIDMARK_2TIME &&
                   (UINT32)(nZeroCount[b0] + nZeroCount[b1]) == ls[REF_SPARE_COUNT_POS];
  BOOL fresh = e.nCnt == 0 && e.nAge <= 1 && !c.r.bERLDirty;
  if (fresh && lastErased) {
    // Nothing was being refreshed; only a renewal can have used sectors 0-1.
    _BmlLldRead(nVol, nDevIdx, c.Psn(ref, 0), spp, m, s, 0);
    if (PageErased(m, s, spp)) return BML_SUCCESS;
  }
  if (markValid) {
    // (a) The copy was complete: finish the refresh of the block it names.
    UINT32 pbn = (UINT32)b0 << 8 | b1, sbn;
    if (!SbnOfPbn(c, pbn, &sbn)) return BML_CRITICAL_ERROR;
    INT32 r = BML_CRITICAL_ERROR;
    for (int t = 0; t < kMaxRetries; ++t) {
      if (EraseSystem(c, sbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
      r = CopyBack(c, ref, c.Pbn(sbn));
      if (r == BML_SUCCESS) break;
      if (BBM_HandleBadBlk(nVol, nDevIdx, sbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
        return BML_CRITICAL_ERROR;
    }
    if (r != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (EraseSystem(c, c.v.nRefBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    UINT32 idx = ERL_MAX_ENTRIES;
    for (UINT32 i = 0; i < e.nCnt; ++i)
      if (e.aSbn[i] == sbn) idx = i;
    if (idx != ERL_MAX_ENTRIES) {
      DropFront(e, idx + 1);
      return BBM_RenewERLBlk(nVol, nDevIdx);
    }
    return BML_SUCCESS;
  }
  ERL rec;
  if (lastErased && ReadRecord(c, ref, 0, &rec) == REC_VALID) {
    // (b) A renewal was interrupted: the REF block holds the newer list.
    e = rec;
    e.nAge = 1;
    if (EraseSystem(c, c.v.nERLBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    if (WriteSystemRecord(c, c.v.nERLBlkSbn, 0, e) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    c.r.bERLDirty = FALSE;
    return EraseSystem(c, c.v.nRefBlkSbn);
  }
  // (c) Anything else in the REF block is a copy that never completed.
  return EraseSystem(c, c.v.nRefBlkSbn);
}

INT32 BBM_RefreshByErase(UINT32 nVol, UINT32 nDevIdx, UINT32 nSbn) {
  Ctx c(nVol, nDevIdx);
  UINT32 devNo = DevNo(nVol, nDevIdx);
  if (nSbn >= c.v.n1stSbnOfRsvr) return BML_SKIP_ERASE_REFRESH;
  BOOL locked = nSbn < c.d.n1stSbnOfULArea && !c.v.bPreProgram;
  if (locked && c.v.lld.SetRWArea(devNo, c.Pbn(nSbn), 1) != LLD_SUCCESS)
    return BML_SKIP_ERASE_REFRESH;
  UINT32 spp = c.Spp(), pbn = c.Pbn(nSbn);
  UINT8* m = c.d.pTmpMBuf;
  UINT8* s = c.d.pTmpSBuf;
  BOOL disturbed = FALSE;
  INT32 result = BML_SUCCESS;
  // 1. Copy the block into the REF block.
  for (int t = 0;; ++t) {
    if (t >= kMaxRetries) return BML_CRITICAL_ERROR;
    UINT32 ref = c.Ref();
    BOOL failed = FALSE;
    disturbed = FALSE;
    for (UINT32 p = 0; p < c.Ppb() && !failed; ++p) {
      INT32 r = _BmlLldRead(nVol, nDevIdx, c.Psn(pbn, p * spp), spp, m, s, LLD_FLAG_ECC_ON);
      if (r == LLD_READ_DISTURBANCE) disturbed = TRUE;
      BOOL uncorrectable = QUORIN_MAJOR(r) == LLD_READ_ERROR;
      BOOL lastPage = p == c.Ppb() - 1;
      if (!lastPage && PageErased(m, s, spp)) continue;
      UINT32 flag = uncorrectable ? 0 : LLD_FLAG_ECC_ON;
      if (lastPage) {
        if (!uncorrectable)
          _GenSWECC(nVol, nDevIdx, m, nullptr, s, spp);  // codes of the other sectors travel
        UINT8* ls = s + (spp - 1) * QUORIN_SPARE_SIZE;
        ls[REF_SPARE_PBN_POS] = (UINT8)(pbn >> 8);
        ls[REF_SPARE_PBN_POS + 1] = (UINT8)pbn;
        ls[REF_SPARE_COUNT_POS] = (UINT8)(nZeroCount[pbn >> 8 & 0xFF] + nZeroCount[pbn & 0xFF]);
        ls[REF_SPARE_VALIDMARK_POS] = REF_SPARE_VALIDMARK_1TIME;
        for (UINT32 k = REF_SPARE_MAIN_ECC; k < REF_SPARE_SPARE_ECC + 2; ++k) ls[k] = 0xFF;
        flag = 0;
      }
      if (_BmlLldWrite(nVol, nDevIdx, c.Psn(ref, p * spp), spp, m, s, flag) != LLD_SUCCESS)
        failed = TRUE;
    }
    if (!failed) {
      alignas(4) UINT8 mark[QUORIN_SPARE_SIZE];
      OAM_Memset(mark, 0xFF, sizeof(mark));
      mark[REF_SPARE_VALIDMARK_POS] = REF_SPARE_VALIDMARK_2TIME;
      if (_BmlLldWrite(nVol, nDevIdx, c.Psn(ref, c.Spb() - 1), 1, nullptr, mark, LLD_FLAG_ECC_ON) ==
          LLD_SUCCESS)
        break;
    }
    if (BBM_HandleBadBlk(nVol, nDevIdx, c.v.nRefBlkSbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
    if (EraseSystem(c, c.v.nRefBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  }
  if (!disturbed) {
    result = BML_SKIP_ERASE_REFRESH;
  } else {
    // 2. Erase the block and copy the REF block back.
    INT32 r = BML_CRITICAL_ERROR;
    for (int t = 0; t < kMaxRetries; ++t) {
      if (EraseSystem(c, nSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
      r = CopyBack(c, c.Ref(), c.Pbn(nSbn));
      if (r == BML_SUCCESS) break;
      if (BBM_HandleBadBlk(nVol, nDevIdx, nSbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
        return BML_CRITICAL_ERROR;
    }
    if (r != BML_SUCCESS) return BML_CRITICAL_ERROR;
    alignas(4) UINT8 zero[QUORIN_SPARE_SIZE];
    OAM_Memset(zero, 0x00, sizeof(zero));
    _BmlLldWrite(nVol, nDevIdx, c.Psn(c.Ref(), c.Spb() - 1), 1, nullptr, zero, 0);
  }
  if (EraseSystem(c, c.v.nRefBlkSbn) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  if (locked) {
    UINT32 ret = 0;
    c.v.lld.IOCtl(devNo, LLD_IOC_SET_BLOCK_LOCK, nullptr, 0, nullptr, 0, &ret);
  }
  return result;
}
