// Partition table, control codes and bad-block report of the block
// management layer: the table's on-flash encoding and validity check,
// read-only and locked-area rules, the lock range walk, BML_IOCtl, the
// partition entry and extension calls, and the bad-block report with its
// history record on flash.
//
// Relies on the volume contexts and the bad-block map (BmlInternal.h); every
// call that touches flash or the map holds the volume semaphore.
#include <cstring>

#include "BmlInternal.h"
#include "Quorin2OAM.h"
#include "SysBase.h"

namespace {

UINT32 (*gTimeSource)() = nullptr;
UINT32 NowSeconds() { return gTimeSource ? gTimeSource() : 0; }

inline void Put32(UINT8* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = (UINT8)(v >> (8 * i));
}
inline UINT32 Get32(const UINT8* p) { return p[0] | p[1] << 8 | p[2] << 16 | (UINT32)p[3] << 24; }
inline void Put16(UINT8* p, UINT16 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
}
inline UINT16 Get16(const UINT8* p) { return (UINT16)(p[0] | p[1] << 8); }

struct SmGuard {
  UINT32 nSm;
  BOOL ok;
  explicit SmGuard(UINT32 sm) : nSm(sm), ok(OAM_AcquireSM(sm)) {}
  ~SmGuard() {
    if (ok) OAM_ReleaseSM(nSm);
  }
};

BOOL AllowedAttr(UINT32 a) {
  return a == BML_PI_ATTR_RW || a == BML_PI_ATTR_RO || a == (BML_PI_ATTR_RO | BML_PI_ATTR_FROZEN);
}

}  // namespace

void _BmlSetTimeSource(UINT32 (*now)()) { gTimeSource = now; }

void _BmlEncodePartI(const QUORINPartI* p, UINT8 out[512]) {
  OAM_Memcpy(out, p->aSig, 8);
  Put32(out + 8, p->nVer);
  Put32(out + 12, p->nNumOfPartEntry);
  for (UINT32 i = 0; i < BML_MAX_PARTENTRY; ++i) {
    UINT8* e = out + 16 + 16 * i;
    Put32(e, p->stPEntry[i].nID);
    Put32(e + 4, p->stPEntry[i].nAttr);
    Put32(e + 8, p->stPEntry[i].n1stVbn);
    Put32(e + 12, p->stPEntry[i].nNumOfBlks);
  }
}

void _BmlDecodePartI(const UINT8 in[512], QUORINPartI* p) {
  OAM_Memcpy(p->aSig, in, 8);
  p->nVer = Get32(in + 8);
  p->nNumOfPartEntry = Get32(in + 12);
  for (UINT32 i = 0; i < BML_MAX_PARTENTRY; ++i) {
    const UINT8* e = in + 16 + 16 * i;
    p->stPEntry[i] = QUORINPartEntry{Get32(e), Get32(e + 4), Get32(e + 8), Get32(e + 12)};
  }
}

BOOL _BmlCheckPartI(const QUORINPartI* pPartI, UINT32 nNumOfUsBlks) {
  if (pPartI == nullptr) return FALSE;
  UINT32 n = pPartI->nNumOfPartEntry;
  if (n < 1 || n > BML_MAX_PARTENTRY) return FALSE;
  const QUORINPartEntry* e = pPartI->stPEntry;
  for (UINT32 i = 0; i < n; ++i) {
    if (e[i].nNumOfBlks == 0 || !AllowedAttr(e[i].nAttr)) return FALSE;
    UINT64 end = (UINT64)e[i].n1stVbn + e[i].nNumOfBlks;  // one past the last block
    if (end > nNumOfUsBlks) return FALSE;
    for (UINT32 j = 0; j < i; ++j) {
      if (e[i].nID == e[j].nID) return FALSE;
      UINT64 endJ = (UINT64)e[j].n1stVbn + e[j].nNumOfBlks;
      if (e[i].n1stVbn < endJ && e[j].n1stVbn < end) return FALSE;
    }
  }
  for (UINT32 i = 0; i < n; ++i) {
    if (!(e[i].nAttr & BML_PI_ATTR_FROZEN)) continue;
    for (UINT32 j = 0; j < n; ++j) {
      if (e[j].nAttr & BML_PI_ATTR_FROZEN) continue;
      if ((UINT64)e[i].n1stVbn + e[i].nNumOfBlks > e[j].n1stVbn) return FALSE;
    }
  }
  return TRUE;
}

UINT32 _BmlFirstULVbn(const QUORINPartI* p) {
  UINT32 n = p->nNumOfPartEntry > BML_MAX_PARTENTRY ? 0 : p->nNumOfPartEntry;
  UINT32 m = 0xFFFFFFFFu, frozenEnd = 0;
  for (UINT32 i = 0; i < n; ++i) {
    const QUORINPartEntry& e = p->stPEntry[i];
    if (e.nAttr & BML_PI_ATTR_FROZEN) {
      if (e.n1stVbn + e.nNumOfBlks > frozenEnd) frozenEnd = e.n1stVbn + e.nNumOfBlks;
    } else if (e.n1stVbn < m) {
      m = e.n1stVbn;
    }
  }
  return m == 0xFFFFFFFFu ? frozenEnd : m;
}

BOOL _BmlIsROVbn(UINT32 nVol, UINT32 nVbn) {
  FlVolCxt& v = gstVolCxt[nVol];
  if (v.bPreProgram || !OAM_GetROLockFlag() || v.pstPartI == nullptr) return FALSE;
  UINT32 n = v.pstPartI->nNumOfPartEntry > BML_MAX_PARTENTRY ? 0 : v.pstPartI->nNumOfPartEntry;
  for (UINT32 i = 0; i < n; ++i) {
    const QUORINPartEntry& e = v.pstPartI->stPEntry[i];
    if (nVbn >= e.n1stVbn && nVbn < e.n1stVbn + e.nNumOfBlks && (e.nAttr & BML_PI_ATTR_RO))
      return TRUE;
  }
  return FALSE;
}

namespace {
INT32 LldLockOp(UINT32 nVol, UINT32 nDevIdx, UINT32 nCode, UINT32 first, UINT32 count) {
  FlVolCxt& v = gstVolCxt[nVol];
  UINT32 devNo = DevNo(nVol, nDevIdx);
  if (nCode == BML_WALK_SETRWAREA) return v.lld.SetRWArea(devNo, first, count);
  UINT8 in[8];
  Put32(in, first);
  Put32(in + 4, count);
  UINT32 ret = 0;
  return v.lld.IOCtl(devNo, nCode, in, sizeof(in), nullptr, 0, &ret);
}
}  // namespace

INT32 _BmlRangeWalk(UINT32 nVol, UINT32 nDevIdx, UINT32 nStart, UINT32 nEnd, UINT32 nCode,
                    BOOL bLockType) {
  FlVolCxt& v = gstVolCxt[nVol];
  FlDevCxt* d = DevCxt(nVol, nDevIdx);
  const BMI& bmi = d->stRsv.stBMI;
  UINT32 R = v.n1stSbnOfRsvr;
  UINT32 reqEnd = nEnd;
  if (nEnd >= R) nEnd = R - 1;
  UINT32 s = nStart;
  INT32 e = (INT32)nEnd;
  for (UINT32 i = 0; i < bmi.nNumOfBMFs && (INT32)s <= e; ++i) {
    UINT32 bad = bmi.pstBMF[i].nSbn;
    if (bad >= R || bad < s || (INT32)bad > e) continue;
    if (bad == s) {
      ++s;
    } else if ((INT32)bad == e) {
      --e;
    } else {
      if (LldLockOp(nVol, nDevIdx, nCode, s, bad - s) != LLD_SUCCESS) return -1;
      s = bad + 1;
    }
  }
  if ((INT32)s <= e && LldLockOp(nVol, nDevIdx, nCode, s, (UINT32)e - s + 1) != LLD_SUCCESS)
    return -1;
  for (UINT32 b = R; b <= reqEnd && b < v.nBlksPerDev; ++b) {
    UINT32 idx = b - R;
    if ((d->stRsv.pRsvBadMap[idx >> 3] >> (7 - (idx & 7))) & 1) continue;
    if (LldLockOp(nVol, nDevIdx, nCode, b, 1) != LLD_SUCCESS) return -1;
  }
  if (bLockType) {
    for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
      const BMF& f = bmi.pstBMF[i];
      if (f.nSbn < nStart || f.nSbn > reqEnd) continue;
      UINT32 idx = f.nRbn - R;
      if ((d->stRsv.pRsvBadMap[idx >> 3] >> (7 - (idx & 7))) & 1) continue;
      if (LldLockOp(nVol, nDevIdx, nCode, f.nRbn, 1) != LLD_SUCCESS) return -1;
    }
  }
  return 0;
}

INT32 BML_LoadPIEntry(UINT32 nVol, UINT32 nID, QUORINPartEntry* pstPartEntry) {
  if (nVol >= (UINT32)QUORIN_MAX_VOL) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (pstPartEntry == nullptr) return BML_INVALID_PARAM;
  SmGuard g(v.nSm);
  UINT32 n = v.pstPartI->nNumOfPartEntry > BML_MAX_PARTENTRY ? 0 : v.pstPartI->nNumOfPartEntry;
  for (UINT32 i = 0; i < n; ++i) {
    if (v.pstPartI->stPEntry[i].nID == nID) {
      *pstPartEntry = v.pstPartI->stPEntry[i];
      return BML_SUCCESS;
    }
  }
  return BML_NO_PIENTRY;
}

INT32 BML_StorePIExt(UINT32 nVol, QUORINPIExt* pExt) {
  if (nVol >= (UINT32)QUORIN_MAX_VOL) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (pExt == nullptr || (pExt->pData == nullptr && pExt->nSizeOfData != 0))
    return BML_INVALID_PARAM;
  SmGuard g(v.nSm);
  if (!g.ok) return BML_ACQUIRE_SM_ERROR;
  if (BBM_UpdatePIExt(nVol, 0, pExt) != 0) return BML_STORE_PIEXT_ERROR;
  UINT32 size = pExt->nSizeOfData > BML_MAX_PIEXT_DATA ? BML_MAX_PIEXT_DATA : pExt->nSizeOfData;
  v.pPIExt->nID = pExt->nID;
  v.pPIExt->nSizeOfData = size;
  if (size) OAM_Memcpy(v.pPIExt->pData, pExt->pData, size);
  return BML_SUCCESS;
}

INT32 BML_LoadPIExt(UINT32 nVol, UINT32 nID, QUORINPIExt* pExt) {
  if (nVol >= (UINT32)QUORIN_MAX_VOL) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (pExt == nullptr) return BML_INVALID_PARAM;
  SmGuard g(v.nSm);
  if (v.pPIExt->nID != nID) return BML_NO_PIENTRY;
  UINT32 size = v.pPIExt->nSizeOfData > BML_MAX_PIEXT_DATA ? 0 : v.pPIExt->nSizeOfData;
  pExt->nID = v.pPIExt->nID;
  pExt->nSizeOfData = size;
  if (size && pExt->pData) OAM_Memcpy(pExt->pData, v.pPIExt->pData, size);
  return BML_SUCCESS;
}

INT32 BML_IOCtl(UINT32 nVol, UINT32 nCode, UINT8* pBufI, UINT32 nLenI, UINT8* pBufO, UINT32 nLenO,
                UINT32* pByteRet) {
  if (nVol >= (UINT32)QUORIN_MAX_VOL) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  SmGuard g(v.nSm);
  if (!g.ok) return BML_ACQUIRE_SM_ERROR;
  for (UINT32 i = 0; i < v.nNumOfDev; ++i)
    if (_BmlFlushDev(nVol, i) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  auto devRange = [&](UINT32* dev, UINT32* first, UINT32* count) -> bool {
    if (pBufI == nullptr || nLenI < 12) return false;
    *dev = Get32(pBufI);
    *first = Get32(pBufI + 4);
    *count = Get32(pBufI + 8);
    return *dev<v.nNumOfDev&& * count> 0 && *first + *count <= v.nBlksPerDev;
  };
  UINT32 dev, first, count;
  switch (nCode) {
    case BML_IOCTL_UNLOCK_WHOLEAREA:
      for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
        UINT8 stat[4] = {0, 0, 0, 0};
        UINT32 ret = 0;
        if (v.lld.IOCtl(DevNo(nVol, i), LLD_IOC_GET_SECURE_STAT, nullptr, 0, stat, sizeof(stat),
                        &ret) != LLD_SUCCESS)
          return BML_CANT_UNLOCK_WHOLEAREA;
        if (stat[0] == LLD_IOC_SECURE_LT) return BML_VOLUME_ALREADY_LOCKTIGHT;
        if (_BmlRangeWalk(nVol, i, 0, v.nBlksPerDev - 1u, BML_WALK_SETRWAREA, FALSE) != 0)
          return BML_CANT_UNLOCK_WHOLEAREA;
        FlDevCxt* d = DevCxt(nVol, i);
        d->n1stSbnOfULArea = d->n1stPbnOfULArea = 0;
        d->nBlksInULArea = v.n1stSbnOfRsvr;
      }
      v.bPreProgram = TRUE;
      if (pByteRet) *pByteRet = 0;
      return BML_SUCCESS;
    case BML_IOCTL_SET_BLOCK_UNLOCK:
      if (!devRange(&dev, &first, &count)) return BML_INVALID_PARAM;
      return _BmlRangeWalk(nVol, dev, first, first + count - 1, BML_WALK_SETRWAREA, TRUE) == 0
                 ? BML_SUCCESS
                 : BML_CANT_UNLOCK_BLOCK;
    case BML_IOCTL_LOCK_FOREVER:
      if (!devRange(&dev, &first, &count)) return BML_INVALID_PARAM;
      return _BmlRangeWalk(nVol, dev, first, first + count - 1, LLD_IOC_SET_SECURE_LT, TRUE) == 0
                 ? BML_SUCCESS
                 : BML_CANT_LOCK_FOREVER;
    case BML_IOCTL_SET_BLOCK_LOCK:
      if (!devRange(&dev, &first, &count)) return BML_INVALID_PARAM;
      return _BmlRangeWalk(nVol, dev, first, first + count - 1, LLD_IOC_SET_BLOCK_LOCK, TRUE) == 0
                 ? BML_SUCCESS
                 : BML_CANT_LOCK_BLOCK;
    case BML_IOCTL_CHANGE_PART_ATTR: {
      if (pBufI == nullptr || nLenI < 8) return BML_INVALID_PARAM;
      UINT32 id = Get32(pBufI), attr = Get32(pBufI + 4);
      UINT32 n = v.pstPartI->nNumOfPartEntry > BML_MAX_PARTENTRY ? 0 : v.pstPartI->nNumOfPartEntry;
      for (UINT32 i = 0; i < n; ++i) {
        QUORINPartEntry& e = v.pstPartI->stPEntry[i];
        if (e.nID != id) continue;
        if (e.nAttr & BML_PI_ATTR_FROZEN) return BML_CANT_CHANGE_PART_ATTR;
        if (attr & BML_PI_ATTR_RO)
          e.nAttr = BML_PI_ATTR_RO;
        else if (attr & BML_PI_ATTR_RW)
          e.nAttr = BML_PI_ATTR_RW;
        return BML_SUCCESS;
      }
      return BML_CANT_CHANGE_PART_ATTR;
    }
    case BML_IOCTL_GET_BMI: {
      if (pBufI == nullptr || nLenI < 4 || pBufO == nullptr || nLenO < 1024)
        return BML_INVALID_PARAM;
      dev = Get32(pBufI);
      if (dev >= v.nNumOfDev) return BML_INVALID_PARAM;
      OAM_Memset(pBufO, 0xFF, 1024);
      const BMI& bmi = DevCxt(nVol, dev)->stRsv.stBMI;
      UINT32 rows = bmi.nNumOfBMFs > 256 ? 256 : bmi.nNumOfBMFs;
      for (UINT32 i = 0; i < rows; ++i) {
        Put16(pBufO + 4 * i, bmi.pstBMF[i].nSbn);
        Put16(pBufO + 4 * i + 2, bmi.pstBMF[i].nRbn);
      }
      if (pByteRet) *pByteRet = rows * 4;
      return BML_SUCCESS;
    }
    case BML_IOCTL_SET_WTIME_FOR_ERR:
      if (pBufI == nullptr || nLenI < 4) return BML_INVALID_PARAM;
      BBM_SetWaitTimeForErError(Get32(pBufI));
      return BML_SUCCESS;
    case BML_IOCTL_GET_FULL_PI:
      if (pBufO == nullptr || nLenO < 512) return BML_INVALID_PARAM;
      _BmlEncodePartI(v.pstPartI, pBufO);
      if (pByteRet) *pByteRet = 512;
      return BML_SUCCESS;
    case BML_IOCTL_INVALID_BLOCK_CNT: {
      if (pBufI == nullptr || nLenI < 4 || pBufO == nullptr || nLenO < 4) return BML_INVALID_PARAM;
      dev = Get32(pBufI);
      if (dev >= v.nNumOfDev) return BML_INVALID_PARAM;
      const UINT8* ba = DevCxt(nVol, dev)->stRsv.pBABitMap;
      UINT32 n = 0;
      for (UINT32 i = 0; i < v.nRsvrPerDev; ++i) n += (ba[i >> 3] >> (7 - (i & 7))) & 1;
      Put32(pBufO, n >= BBM_SYSTEM_BLOCKS ? n - BBM_SYSTEM_BLOCKS : 0);
      if (pByteRet) *pByteRet = 4;
      return BML_SUCCESS;
    }
    case BML_IOCTL_GET_BLOCK_STAT: {
      if (pBufI == nullptr || nLenI < 8 || pBufO == nullptr || nLenO < 2) return BML_INVALID_PARAM;
      dev = Get32(pBufI);
      UINT32 blk = Get32(pBufI + 4);
      if (dev >= v.nNumOfDev || blk >= v.nBlksPerDev) return BML_INVALID_PARAM;
      FlDevCxt* d = DevCxt(nVol, dev);
      UINT32 pbn = _GetPbn(blk, d->stRsv.pBUMap, &d->stRsv.stBMI);
      UINT8 in[4];
      Put32(in, pbn);
      UINT32 ret = 0;
      if (v.lld.IOCtl(DevNo(nVol, dev), LLD_IOC_GET_SECURE_STAT, in, 4, pBufO, nLenO, &ret) !=
          LLD_SUCCESS)
        return BML_CANT_GET_LOCK_STATUS;
      if (pByteRet) *pByteRet = 2;
      return BML_SUCCESS;
    }
    default:
      return BML_UNSUPPORTED_IOCTL;
  }
}

INT32 BML_GetBBInfo(UINT32 nVol, UINT32 nDevIdx, UINT8* pMap, UINT32* pCnt) {
  UINT8 in[4];
  Put32(in, nDevIdx);
  UINT32 ret = 0;
  INT32 r = BML_IOCtl(nVol, BML_IOCTL_GET_BMI, in, 4, pMap, 1024, &ret);
  if (r != BML_SUCCESS) return r;
  UINT8 out[4];
  r = BML_IOCtl(nVol, BML_IOCTL_INVALID_BLOCK_CNT, in, 4, out, 4, &ret);
  if (r == BML_SUCCESS && pCnt) *pCnt = Get32(out);
  return r;
}

void _BmlEncodeBadInfo(const BadBlockInfo* p, UINT8 out[BML_BADINFO_BYTES]) {
  Put32(out, p->uMagic);
  Put32(out + 4, (UINT32)p->nNumBMFs);
  Put32(out + 8, (UINT32)p->nAge);
  for (int i = 0; i < BML_BADINFO_ROWS; ++i) {
    UINT8* r = out + 12 + 12 * i;
    const BmlReplacedInfo& b = p->aBadInfo[i];
    Put16(r, (UINT16)b.nBadBlock);
    Put16(r + 2, (UINT16)b.nReplacedBlock);
    Put16(r + 4, (UINT16)b.iBadSectorIndexInBlock);
    r[6] = (UINT8)b.nBadMarking;
    r[7] = (UINT8)b.cBadArea;
    Put32(r + 8, b.uDetectionTime);
  }
  Put32(out + 12 + 12 * BML_BADINFO_ROWS, p->uEndMagic);
}

void _BmlDecodeBadInfo(const UINT8 in[BML_BADINFO_BYTES], BadBlockInfo* p) {
  p->uMagic = Get32(in);
  p->nNumBMFs = (INT32)Get32(in + 4);
  p->nAge = (INT32)Get32(in + 8);
  for (int i = 0; i < BML_BADINFO_ROWS; ++i) {
    const UINT8* r = in + 12 + 12 * i;
    BmlReplacedInfo& b = p->aBadInfo[i];
    b.nBadBlock = (INT16)Get16(r);
    b.nReplacedBlock = (INT16)Get16(r + 2);
    b.iBadSectorIndexInBlock = (INT16)Get16(r + 4);
    b.nBadMarking = (INT8)r[6];
    b.cBadArea = (INT8)r[7];
    b.uDetectionTime = Get32(r + 8);
  }
  p->uEndMagic = Get32(in + 12 + 12 * BML_BADINFO_ROWS);
}

INT32 BML_GetBadInfo(BadBlockInfo* pInfo, BOOL bUpdateHistory) {
  if (pInfo == nullptr) return 0;
  FlVolCxt& v = gstVolCxt[0];
  if (!v.bVolOpen) return 0;
  FlDevCxt* d = DevCxt(0, 0);
  const BMI& bmi = d->stRsv.stBMI;
  OAM_Memset(pInfo, 0, sizeof(*pInfo));
  pInfo->uMagic = pInfo->uEndMagic = BML_HISTORY_MAGIC;
  pInfo->nNumBMFs = bmi.nNumOfBMFs;
  pInfo->nAge = bmi.nUAge;
  if (bmi.nNumOfBMFs > BML_BADINFO_ROWS - 1) return 0;
  alignas(4) UINT8 spare[QUORIN_SPARE_SIZE * 4];
  {
    SmGuard g(v.nSm);
    for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
      BmlReplacedInfo& b = pInfo->aBadInfo[i];
      b.nBadBlock = (INT16)bmi.pstBMF[i].nSbn;
      b.nReplacedBlock = (INT16)bmi.pstBMF[i].nRbn;
      UINT8 mark;
      if (v.lld.Read == nullptr) {
        mark = 0x33;
      } else {
        INT32 r = v.lld.Read(DevNo(0, 0), (UINT32)bmi.pstBMF[i].nSbn * v.nSctsPerBlk, 1, nullptr,
                             spare, 0);
        mark = r == LLD_SUCCESS ? spare[v.nBadPos] : 0x88;
      }
      b.nBadMarking = (INT8)mark;
      if (mark == 0x44) {
        b.iBadSectorIndexInBlock = -1;
        b.cBadArea = (INT8)0xFF;
      }
    }
  }
  // History: 4 sectors at the first page of virtual block 1988.
  static UINT8 raw[2048];
  static BadBlockInfo hist;
  INT32 r = BML_Read(0, BML_HISTORY_VSN, 4, raw, nullptr, BML_FLAG_ECC_ON);
  BOOL valid = FALSE;
  if (r == BML_SUCCESS) {
    _BmlDecodeBadInfo(raw, &hist);
    valid = hist.uMagic == BML_HISTORY_MAGIC && hist.uEndMagic == BML_HISTORY_MAGIC;
  }
  BOOL write = FALSE;
  if (valid) {
    INT32 histRows = hist.nNumBMFs < 0
                         ? 0
                         : (hist.nNumBMFs > BML_BADINFO_ROWS ? BML_BADINFO_ROWS : hist.nNumBMFs);
    INT32 nextFree = histRows;
    for (INT32 i = 0; i < pInfo->nNumBMFs; ++i) {
      BmlReplacedInfo& b = pInfo->aBadInfo[i];
      BOOL found = FALSE;
      for (INT32 k = 0; k < histRows; ++k) {
        if (hist.aBadInfo[k].nBadBlock == b.nBadBlock) {
          b.uDetectionTime = hist.aBadInfo[k].uDetectionTime;
          found = TRUE;
          break;
        }
      }
      if (!found && bUpdateHistory && nextFree < BML_BADINFO_ROWS) {
        b.uDetectionTime = NowSeconds();
        hist.aBadInfo[nextFree++] = b;
        write = TRUE;
      }
    }
    if (write) {
      hist.nNumBMFs = nextFree;
      hist.nAge = pInfo->nAge;
    }
  } else if (bUpdateHistory) {
    UINT32 now = NowSeconds();
    for (INT32 i = 0; i < pInfo->nNumBMFs; ++i) pInfo->aBadInfo[i].uDetectionTime = now;
    hist = *pInfo;
    write = TRUE;
  }
  if (write) {
    OAM_Memset(raw, 0xFF, sizeof(raw));
    _BmlEncodeBadInfo(&hist, raw);
    UINT32 vbn = BML_HISTORY_VSN >> v.nSftSctsPerBlk;
    if (BML_EraseBlk(0, vbn, 0) == BML_SUCCESS)
      BML_Write(0, BML_HISTORY_VSN, 4, raw, nullptr, BML_FLAG_ECC_ON);
  }
  return 1;
}
