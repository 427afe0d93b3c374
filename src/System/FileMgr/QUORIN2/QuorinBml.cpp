// Block management layer: volume and device contexts, address translation
// over the bad-block map, sector reads and writes inside a page, multi-
// sector reads and writes cut at block boundaries, copies, erases, the
// reaction to every low-level failure (replacement, erase-refresh listing,
// repair of a previous operation), format and the board's NAND start.
//
// Relies on the low-level table filled by the platform adaptation (Pnl.h),
// the bad-block manager (QuorinBbm.cpp, QuorinBbmErl.cpp), the software ECC
// hooks (QuorinBmlEcc.cpp) and the OS adaptation for memory and the volume
// semaphore; the board's NAND start sets its register bits through the
// NAND controller port. Every public call runs under the volume semaphore.
#include <cstring>

#include "BmlInternal.h"
#include "OemNandCtrl.h"
#include "Pnl.h"
#include "Quorin2OAM.h"
#include "QuorinEcc.h"
#include "SysBase.h"

// One context per volume, indexed by nVol. BuildContext fills it and Teardown zeroes it, so
// bVolOpen reads FALSE for a volume that is torn down. BML_ENTER tests that flag before it uses
// the semaphore number stored beside it.
FlVolCxt gstVolCxt[QUORIN_MAX_VOL];
// Indexed by DevNo(nVol, nDevIdx). An entry points into the buffers kept in gDevBuf while a
// context is built and goes back to null in Teardown, so a pointer taken from here must not be
// held across a close.
FlDevCxt* gpstDevCxt[QUORIN_MAX_DEV];

namespace {

// Set only after every volume's Init hook has succeeded, so a failed BML_Init can be called again.
BOOL gbBmlInit;
LowFuncTbl gstLFT[QUORIN_MAX_VOL];

// Buffers of a device survive a close and are reused by the next open, so
// that open/close cycles do not drain the never-returning pool.
struct DevBuffers {
  FlDevCxt* pDev;
  // Sizes the buffers were allocated for. BuildContext reuses a set when each size is at least
  // what the volume now needs, and allocates a new set otherwise.
  UINT32 nPgBytes, nBlkSpare, nRsv, nUnits;
  BMF* pBMF;
  UINT8* pBA;
  UINT8* pBad;
  BadUnit* pBU;
};
DevBuffers gDevBuf[QUORIN_MAX_DEV];
// Allocated at the first build of a volume and kept through Teardown, which clears only the
// pointers in the volume context.
QUORINPartI* gpPartIBuf[QUORIN_MAX_VOL];
QUORINPIExt* gpPIExtBuf[QUORIN_MAX_VOL];

// Bounds the loops that repeat an operation after a repair or a block replacement. When the count
// runs out the caller gets BML_CRITICAL_ERROR, so a device that fails on each attempt cannot hold
// the volume semaphore forever.
constexpr int kMaxRetries = 64;

inline BOOL ValidVol(UINT32 nVol) { return nVol < (UINT32)QUORIN_MAX_VOL; }

// Rounds up for a value that is not a power of two: 128 gives 7, 1 gives 0, 3 gives 2. The
// geometry check in BuildContext admits only powers of two for the values passed here, so the
// shifts made from it are exact.
UINT8 Log2(UINT32 v) {
  UINT8 n = 0;
  while ((1u << n) < v) ++n;
  return n;
}

// Result of Translate. It holds only until the block map changes: after a replacement nPbn and
// nPsn are stale, which is why the retry loops translate again on each pass.
struct Addr {
  UINT32 nDevIdx, nSbn, nPbn, nPsn;
};

// Splits a volume sector into block and offset, spreads consecutive blocks over the devices, then
// looks the device block up in the bad-block map. With 2 devices and 128 sectors per block, sector
// 645 is block 5, offset 5; that is device 1, nSbn 2. If nSbn 2 maps to nPbn 2, nPsn is 2 * 128 +
// 5 = 261.
INT32 Translate(UINT32 nVol, UINT32 nVsn, Addr* a) {
  FlVolCxt& v = gstVolCxt[nVol];
  UINT32 vbn = nVsn >> v.nSftSctsPerBlk;
  if (vbn >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
  // Three is not a power of two, so the mask and shift used for 1, 2 and 4 devices cannot split
  // the block number here.
  if (v.nNumOfDev == 3) {
    a->nDevIdx = vbn % 3;
    a->nSbn = vbn / 3;
  } else {
    a->nDevIdx = vbn & (v.nNumOfDev - 1);
    a->nSbn = vbn >> v.nSftnNumOfDev;
  }
  FlDevCxt* d = DevCxt(nVol, a->nDevIdx);
  a->nPbn = _GetPbn(a->nSbn, d->stRsv.pBUMap, &d->stRsv.stBMI);
  // The mask keeps the sector's offset inside its block; it works because nSctsPerBlk is a power
  // of two.
  a->nPsn = a->nPbn * v.nSctsPerBlk + (nVsn & (v.nSctsPerBlk - 1u));
  return BML_SUCCESS;
}

// Holds the volume semaphore for a scope. The destructor releases it only if the acquire
// succeeded, so a function can return from the middle without a release of its own.
struct SmGuard {
  UINT32 nSm;
  BOOL ok;
  explicit SmGuard(UINT32 sm) : nSm(sm), ok(OAM_AcquireSM(sm)) {}
  ~SmGuard() {
    if (ok) OAM_ReleaseSM(nSm);
  }
};

// Must stand at function scope, since the guard it declares lives until the end of the enclosing
// block and releases the semaphore on each later return. The open test comes before the guard
// because nSm is valid only while the volume has a context.
#define BML_ENTER(nVol)                                        \
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;               \
  if (!gstVolCxt[nVol].bVolOpen) return BML_VOLUME_NOT_OPENED; \
  SmGuard smGuard_(gstVolCxt[nVol].nSm);                       \
  if (!smGuard_.ok) return BML_ACQUIRE_SM_ERROR

void ForceGoodMark(FlVolCxt& v, UINT8* pSBuf, UINT32 nScts) {
  if (pSBuf == nullptr) return;
  // The bad-block mark can never be written through the BML: every sector's
  // mark byte goes out as 0xFF (the caller's buffer is changed).
  for (UINT32 i = 0; i < nScts; ++i)
    if (pSBuf[i * QUORIN_SPARE_SIZE + v.nBadPos] != 0xFF)
      pSBuf[i * QUORIN_SPARE_SIZE + v.nBadPos] = 0xFF;
}

// Called after the low level has accepted an operation, so that a failure reported later can be
// repaired by RepairPrevOp. Type 1 is a write and dst a volume sector; type 2 is an erase and dst
// a volume block; type 4 is a multi-block erase whose blocks stay in pstMEArg. Each device has one
// log, and a new operation overwrites it.
void LogOp(UINT32 nVol, UINT32 nDevIdx, UINT16 type, UINT32 dst, UINT32 n, UINT8* m, UINT8* s,
           UINT32 flag) {
  PreOpLog& l = DevCxt(nVol, nDevIdx)->stPreOpContent;
  l.nOpType = type;
  // The cast loses nothing for the callers here: a logged write covers at most one page, and
  // erases pass 0.
  l.nNumOfScts = (UINT16)n;
  l.nVol = nVol;
  l.nDstVn = dst;
  l.pMbuf = m;
  l.pSBuf = s;
  l.nFlag = flag;
}

// Tells a failure of an operation issued earlier on the device from a failure of the current
// request. The current request is then repeated after the repair, not treated as failed itself.
BOOL IsPrevOp(INT32 r) { return r < 0 && QUORIN_MINOR(r) == LLD_PREV_OP_RESULT; }

// Repairs the previous operation of a device from its log.
INT32 RepairPrevOp(UINT32 nVol, UINT32 nDevIdx, INT32 lldResult) {
  FlVolCxt& v = gstVolCxt[nVol];
  FlDevCxt* d = DevCxt(nVol, nDevIdx);
  PreOpLog& l = d->stPreOpContent;
  UINT32 devNo = DevNo(nVol, nDevIdx);
  // The failed page's data is fetched from the low level ahead of the replacement and the rewrite.
  // The buffer pointers in the log are not used for this, as the caller may have reused that
  // memory since. The buffers hold one page, hence the rule that a logged write never exceeds a
  // page.
  v.lld.GetPrevOpData(devNo, d->pPreMBuf, d->pPreSBuf);
  INT32 major = QUORIN_MAJOR(lldResult);
  if (l.nOpType == 1) {
    Addr a{};
    if (Translate(nVol, l.nDstVn, &a) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    // When only the spare write failed, the rewrite below passes no main buffer and so programs
    // the spare bytes alone.
    BOOL spare = major == LLD_SPARE_WRITE_ERROR;
    if (BBM_HandleBadBlk(nVol, a.nDevIdx, a.nSbn, a.nPsn % v.nSctsPerBlk,
                         spare ? BBM_REASON_SPARE : BBM_REASON_WRITE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
    // The replacement has changed the map, so the same volume sector now leads to another physical
    // block. Writing to the old nPsn would hit the block just given up.
    Translate(nVol, l.nDstVn, &a);
    // Goes straight to the low level with flag 0: the fetched spare bytes are written as they are,
    // without new software ECC codes, and the repair itself is not started as an asynchronous
    // operation.
    INT32 r =
        v.lld.Write(devNo, a.nPsn, l.nNumOfScts, spare ? nullptr : d->pPreMBuf, d->pPreSBuf, 0);
    return r == LLD_SUCCESS ? BML_SUCCESS : BML_CRITICAL_ERROR;
  }
  if (l.nOpType == 2) {
    BBM_WaitUntilPowerDn();
    UINT32 sbn = l.nDstVn >> v.nSftnNumOfDev;
    if (BBM_HandleBadBlk(nVol, nDevIdx, sbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
    FlDevCxt* dd = DevCxt(nVol, nDevIdx);
    // Looked up after the replacement, so the erase goes to the block that now stands for sbn.
    UINT32 pbn = _GetPbn(sbn, dd->stRsv.pBUMap, &dd->stRsv.stBMI);
    return v.lld.Erase(devNo, pbn, 0) == LLD_SUCCESS ? BML_SUCCESS : BML_CRITICAL_ERROR;
  }
  // A multi-block erase reports no single culprit, so EraseVerify is asked to mark the failed
  // blocks in nBitMapErr. pstMEArg is allocated only for devices with nMEFlag 1, hence the null
  // test.
  if (l.nOpType == 4 && d->pstMEArg) {
    v.lld.EraseVerify(devNo, d->pstMEArg, 0);
    for (UINT32 i = 0; i < d->pstMEArg->nNumOfMList; ++i) {
      // Bit i belongs to list entry i: a map of 0x5 means entries 0 and 2 failed and the others
      // are left alone.
      if (!(d->pstMEArg->nBitMapErr & (1u << i))) continue;
      UINT32 sbn = d->pstMEArg->pstMEList[i].nMEListSbn;
      if (BBM_HandleBadBlk(nVol, nDevIdx, sbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
        return BML_CRITICAL_ERROR;
      UINT32 pbn = _GetPbn(sbn, d->stRsv.pBUMap, &d->stRsv.stBMI);
      if (v.lld.Erase(devNo, pbn, 0) != LLD_SUCCESS) return BML_CRITICAL_ERROR;
    }
    return BML_SUCCESS;
  }
  // Reached also when the log is still zeroed, that is when no operation was recorded since the
  // context was built.
  return BML_CRITICAL_ERROR;
}

// Outcome of a read (after the ECC check) as a BML code; kRetry asks the caller to repeat.
constexpr INT32 kRetry = 1;
INT32 ReadOutcome(UINT32 nVol, const Addr& a, INT32 r) {
  if (r == LLD_SUCCESS) return BML_SUCCESS;
  // The failure is an earlier operation's, so once it is repaired the read has to be repeated.
  // Write protection is left out because it is reported to the caller below instead of being
  // repaired.
  if (IsPrevOp(r) && QUORIN_MAJOR(r) != LLD_WR_PROTECT_ERROR)
    return RepairPrevOp(nVol, a.nDevIdx, r) == BML_SUCCESS ? kRetry : BML_CRITICAL_ERROR;
  // The minor code is carried over, so the caller can still see which part of the read failed.
  if (QUORIN_MAJOR(r) == LLD_READ_ERROR) return (INT32)((UINT32)BML_READ_ERROR | QUORIN_MINOR(r));
  // The data was delivered, so the read counts as a success; the block is only put on the
  // erase-refresh list, which is worked off at the next open. A failure to list it is critical.
  if (r == LLD_READ_DISTURBANCE)
    return BBM_UpdateERL(nVol, a.nDevIdx, a.nSbn) == BML_SUCCESS ? BML_SUCCESS : BML_CRITICAL_ERROR;
  // A read programs nothing, so a protection error met here is reported as the result of an
  // earlier operation.
  if (QUORIN_MAJOR(r) == LLD_WR_PROTECT_ERROR)
    return (INT32)((UINT32)BML_WR_PROTECT_ERROR | BML_PREV_OP_RESULT);
  return BML_CRITICAL_ERROR;
}

// Outcome of a write; on a program failure the block is replaced and kRetry returned.
INT32 WriteOutcome(UINT32 nVol, const Addr& a, INT32 r, UINT32 failPsn) {
  // A kRetry from this function means the block map may have changed: the caller must translate
  // its address again before it repeats the write.
  if (r == LLD_SUCCESS) return BML_SUCCESS;
  FlVolCxt& v = gstVolCxt[nVol];
  // Tested before the previous-operation case, so that a write-protected device never starts a
  // block replacement.
  if (QUORIN_MAJOR(r) == LLD_WR_PROTECT_ERROR)
    return IsPrevOp(r) ? (INT32)((UINT32)BML_WR_PROTECT_ERROR | BML_PREV_OP_RESULT)
                       : BML_WR_PROTECT_ERROR;
  if (IsPrevOp(r))
    return RepairPrevOp(nVol, a.nDevIdx, r) == BML_SUCCESS ? kRetry : BML_CRITICAL_ERROR;
  if (QUORIN_MAJOR(r) == LLD_WRITE_ERROR || QUORIN_MAJOR(r) == LLD_SPARE_WRITE_ERROR) {
    UINT32 reason = QUORIN_MAJOR(r) == LLD_SPARE_WRITE_ERROR ? BBM_REASON_SPARE : BBM_REASON_WRITE;
    // Only the offset of failPsn inside the block is passed on. It tells the replacement how far
    // the block had been written, so that the sectors before the failing page are carried over.
    if (BBM_HandleBadBlk(nVol, a.nDevIdx, a.nSbn, failPsn % v.nSctsPerBlk, reason) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
    return kRetry;
  }
  return BML_CRITICAL_ERROR;
}

// Advances a local scatter-gather list by `n` sectors.
void TrimSGL(SGL* s, UINT32 n) {
  // Whole entries are dropped from the front, then the next one is shortened. With entries of 4
  // and 8 sectors and n = 6, the first goes, and the second is left with 6 sectors and its buffer
  // pointer two sectors further on. If n exceeds the list, the list simply ends empty.
  while (n > 0 && s->nElements > 0) {
    SGLEntry& e = s->stSGLEntry[0];
    // Strictly less: an entry used up exactly is removed below, so no entry with zero sectors
    // stays at the front.
    if (n < e.nSectors) {
      e.pBuf += n * QUORIN_SECTOR_SIZE;
      e.nSectors = (UINT16)(e.nSectors - n);
      return;
    }
    n -= e.nSectors;
    for (UINT32 i = 1; i < s->nElements; ++i) s->stSGLEntry[i - 1] = s->stSGLEntry[i];
    s->nElements--;
  }
}

void Teardown(UINT32 nVol) {
  FlVolCxt& v = gstVolCxt[nVol];
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    // The table may have been refused by BuildContext for an empty slot, so Close is tested before
    // the call.
    if (v.lld.Close) v.lld.Close(DevNo(nVol, i));
    gpstDevCxt[DevNo(nVol, i)] = nullptr;
  }
  // bSmCreated is set only after OAM_CreateSM succeeded, so a build that stopped earlier destroys
  // no semaphore.
  if (v.bSmCreated) OAM_DestroySM(v.nSm);
  // Comes last because the device count, the low-level table and the semaphore number used above
  // are all in this structure. It also clears bVolOpen. The device buffers are not released;
  // gDevBuf keeps them for the next build.
  OAM_Memset(&v, 0, sizeof(v));
}

// Builds the volume context: LLD table, platform parameters, devices,
// geometry and buffers (shared by open and format).
INT32 BuildContext(UINT32 nVol) {
  FlVolCxt& v = gstVolCxt[nVol];
  OAM_Memset(&v, 0, sizeof(v));
  PAM_RegLFT(gstLFT);
  v.lld = gstLFT[nVol];
  // Walks the table as an array of pointers. One empty slot refuses the volume, so the code that
  // calls through v.lld later does not test each function. This relies on LowFuncTbl holding
  // nothing but pointers.
  void* const* slots = reinterpret_cast<void* const*>(&v.lld);
  for (UINT32 i = 0; i < sizeof(LowFuncTbl) / sizeof(void*); ++i)
    if (slots[i] == nullptr) return BML_PAM_ACCESS_ERROR;
  QuorinVolParm* parm = PAM_GetPAParm();
  v.bBAlign = parm[nVol].bByteAlign;
  v.nNumOfDev = parm[nVol].nDevsInVol;
  v.nEccPol = parm[nVol].nEccPol;
  if (v.nNumOfDev == 0 || v.nNumOfDev > (UINT32)QUORIN_MAX_DEVS_PER_VOL)
    return BML_DEVICE_ACCESS_ERROR;
  // For other ECC policies both hooks stay null from the memset above. The read, write and copy
  // paths test the hooks, not the policy, to decide whether codes are handled in software.
  if (v.nEccPol == QUORIN_ECC_SW) {
    v.pGenSWECC = _GenSWECC;
    v.pChkSWECC = _ChkSWECC;
  }
  LLDSpec first{};
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    UINT32 devNo = DevNo(nVol, i);
    LLDSpec s{};
    if (v.lld.Open(devNo) != LLD_SUCCESS || v.lld.GetDevInfo(devNo, &s) != LLD_SUCCESS)
      return BML_DEVICE_ACCESS_ERROR;
    // These limits carry later code. Page and sector counts must be powers of two for the shifts
    // and masks, at most 4 sectors per page fit the stack buffers of BML_Copy and BML_CopyBack,
    // and the positions index into a sector's spare bytes. Widening a limit means changing those
    // places too.
    BOOL ok = (s.nPgsPerBlk == 16 || s.nPgsPerBlk == 32 || s.nPgsPerBlk == 64) &&
              (s.nSctsPerPg == 1 || s.nSctsPerPg == 2 || s.nSctsPerPg == 4) && s.nLsnPos <= 15 &&
              s.nBadPos <= 15 && s.nBlksInRsv != 0 && s.nBlksInRsv <= BBM_MAX_RSV_BLOCKS &&
              s.nNumOfBlks != 0 && s.nBlksInRsv < s.nNumOfBlks / 4;
    if (!ok) return BML_DEVICE_ACCESS_ERROR;
    if (i == 0)
      first = s;
    else if (s.nNumOfBlks != first.nNumOfBlks || s.nPgsPerBlk != first.nPgsPerBlk)
      return BML_DEVICE_ACCESS_ERROR;
  }
  v.nBlksPerDev = first.nNumOfBlks;
  v.nBlksInRsv = first.nBlksInRsv;
  // The reserved blocks sit at the end of each device, and only the blocks before them are usable.
  // With 1024 blocks and nRsvrPerDev 24, n1stSbnOfRsvr is 1000, and two such devices give 2000
  // usable volume blocks.
  v.nRsvrPerDev = (UINT16)(first.nBlksInRsv + BBM_SYSTEM_BLOCKS);
  v.n1stSbnOfRsvr = (UINT16)(first.nNumOfBlks - v.nRsvrPerDev);
  // The first two reserved blocks are set apart for the erase-refresh list and the refresh copy.
  v.nERLBlkSbn = v.n1stSbnOfRsvr;
  v.nRefBlkSbn = (UINT16)(v.n1stSbnOfRsvr + 1);
  v.nNumOfUsBlks = v.n1stSbnOfRsvr * v.nNumOfDev;
  v.nPgsPerBlk = first.nPgsPerBlk;
  v.nSctsPerPg = first.nSctsPerPg;
  v.nSctsPerBlk = (UINT16)(first.nSctsPerPg * first.nPgsPerBlk);
  v.nSftSctsPerBlk = Log2(v.nSctsPerBlk);
  v.nSftSctsPerPg = Log2(v.nSctsPerPg);
  // For 4 sectors per page the mask is 3, which gives a sector's offset inside its page.
  v.nMskSctsPerPg = (UINT8)(v.nSctsPerPg - 1);
  v.nSftnNumOfDev = v.nNumOfDev == 1 ? 0 : v.nNumOfDev == 2 ? 1 : v.nNumOfDev == 3 ? 3 : 2;
  v.nLsnPos = first.nLsnPos;
  v.nBadPos = first.nBadPos;
  v.nEccPos = first.nEccPos;
  // A device that reports no planes counts as one plane, which keeps the division in BML_CopyBack
  // away from zero.
  v.nPlanesPerDev = first.nNumOfPlane ? first.nNumOfPlane : 1;
  v.nBWidth = first.nBWidth;
  v.nMEFlag = first.nMEFlag;
  UINT32 pg = v.nSctsPerPg * QUORIN_SECTOR_SIZE, pgS = v.nSctsPerPg * QUORIN_SPARE_SIZE;
  // The temporary spare buffer covers a whole block, because one piece of BML_SGLRead or
  // BML_SGLWrite can be a full block and needs room for each sector's codes.
  UINT32 blkS = v.nSctsPerBlk * QUORIN_SPARE_SIZE;
  // Rounded up, so a last unit that is only partly filled still gets a map entry.
  UINT32 units = (v.nBlksPerDev + BBM_UNIT_BLOCKS - 1) / BBM_UNIT_BLOCKS;
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    UINT32 devNo = DevNo(nVol, i);
    DevBuffers& b = gDevBuf[devNo];
    if (b.pDev == nullptr || b.nPgBytes < pg || b.nBlkSpare < blkS || b.nRsv < v.nBlksInRsv ||
        b.nUnits < units) {
      b.pDev = static_cast<FlDevCxt*>(OAM_Malloc(sizeof(FlDevCxt)));
      b.pDev->pPreMBuf = static_cast<UINT8*>(OAM_Malloc(pg));
      b.pDev->pPreSBuf = static_cast<UINT8*>(OAM_Malloc(pgS));
      b.pDev->pTmpMBuf = static_cast<UINT8*>(OAM_Malloc(pg));
      b.pDev->pTmpSBuf = static_cast<UINT8*>(OAM_Malloc(blkS));
      b.pBMF = static_cast<BMF*>(OAM_Malloc(sizeof(BMF) * v.nBlksInRsv));
      b.pBA = static_cast<UINT8*>(OAM_Malloc(BBM_BITMAP_BYTES));
      b.pBad = static_cast<UINT8*>(OAM_Malloc(BBM_BITMAP_BYTES));
      b.pBU = static_cast<BadUnit*>(OAM_Malloc(sizeof(BadUnit) * units));
      b.pDev->pstMEArg = nullptr;
      // The list has room for 16 blocks, the same limit BML_MEraseBlk enforces per device; the two
      // must change together.
      if (v.nMEFlag == 1) {
        b.pDev->pstMEArg = static_cast<LLDMEArg*>(OAM_Malloc(sizeof(LLDMEArg)));
        b.pDev->pstMEArg->pstMEList = static_cast<LLDMEList*>(OAM_Malloc(sizeof(LLDMEList) * 16));
      }
      b.nPgBytes = pg;
      b.nBlkSpare = blkS;
      b.nRsv = v.nBlksInRsv;
      b.nUnits = units;
      if (!b.pDev || !b.pBMF || !b.pBA || !b.pBad || !b.pBU) return BML_OAM_ACCESS_ERROR;
    }
    FlDevCxt* d = b.pDev;
    d->nDevNo = devNo;
    d->n1stSbnOfULArea = d->n1stPbnOfULArea = d->nBlksInULArea = 0;
    // The memory is reused between opens, so the log is emptied here. Otherwise a failure reported
    // early in this session could be repaired from an operation of the last one.
    OAM_Memset(&d->stPreOpContent, 0, sizeof(d->stPreOpContent));
    OAM_Memset(&d->stRsv, 0, sizeof(d->stRsv));
    d->stRsv.stBMI.pstBMF = b.pBMF;
    d->stRsv.pBABitMap = b.pBA;
    d->stRsv.pRsvBadMap = b.pBad;
    d->stRsv.pBUMap = b.pBU;
    // The map starts empty on each build; entries left from an earlier open would send addresses
    // to the wrong blocks.
    OAM_Memset(b.pBU, 0, sizeof(BadUnit) * units);
    gpstDevCxt[devNo] = d;
  }
  if (!OAM_CreateSM(&v.nSm)) return BML_OAM_ACCESS_ERROR;
  v.bSmCreated = TRUE;
  if (gpPartIBuf[nVol] == nullptr) {
    gpPartIBuf[nVol] = static_cast<QUORINPartI*>(OAM_Malloc(sizeof(QUORINPartI)));
    gpPIExtBuf[nVol] = static_cast<QUORINPIExt*>(OAM_Malloc(sizeof(QUORINPIExt)));
    gpPIExtBuf[nVol]->pData = OAM_Malloc(BML_MAX_PIEXT_DATA);
  }
  v.pstPartI = gpPartIBuf[nVol];
  v.pPIExt = gpPIExtBuf[nVol];
  // Partition table and extension start as 0xFF bytes, the erased state of flash, until a mount or
  // a format puts content there.
  OAM_Memset(v.pstPartI, 0xFF, sizeof(QUORINPartI));
  v.pPIExt->nID = 0xFFFFFFFFu;
  v.pPIExt->nSizeOfData = 0xFFFFFFFFu;
  OAM_Memset(v.pPIExt->pData, 0xFF, BML_MAX_PIEXT_DATA);
  return BML_SUCCESS;
}

// First unlocked block of every device from the partition table.
void CalPhyULArea(UINT32 nVol, const QUORINPartI* pPartI, UINT16* out) {
  FlVolCxt& v = gstVolCxt[nVol];
  // The first m volume blocks are locked. As blocks are dealt out to the devices in turn, the
  // first r devices hold one locked block more. With m = 5 and 2 devices, device 0 holds blocks 0,
  // 2 and 4 and device 1 holds 1 and 3, so the result is 3 and 2.
  UINT32 m = _BmlFirstULVbn(pPartI);
  UINT32 q = m / v.nNumOfDev, r = m % v.nNumOfDev;
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    UINT32 s = q;
    // Clamped so that the unlocked area cannot start inside the reserved blocks.
    if (i < r) s = (q + 1 < v.n1stSbnOfRsvr) ? q + 1 : v.n1stSbnOfRsvr;
    out[i] = (UINT16)s;
  }
}

void ApplyULArea(UINT32 nVol, const UINT16* ul) {
  FlVolCxt& v = gstVolCxt[nVol];
  // The unlocked area runs from ul[i] up to the first reserved block: with ul[i] = 3 and
  // n1stSbnOfRsvr = 1000 it has 997 blocks.
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    FlDevCxt* d = DevCxt(nVol, i);
    d->n1stSbnOfULArea = ul[i];
    d->n1stPbnOfULArea = ul[i];
    d->nBlksInULArea = (UINT16)(v.n1stSbnOfRsvr - ul[i]);
  }
}

// Erase refresh of every device at open; a critical failure ends it for the volume.
void RunEraseRefresh(UINT32 nVol) {
  FlVolCxt& v = gstVolCxt[nVol];
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    // The list is loaded and an unfinished refresh is checked before new ones start. A critical
    // failure returns from the function, so the devices after this one are skipped as well.
    BBM_LoadERL(nVol, i);
    if (BBM_ChkRefreshBlk(nVol, i) == BML_CRITICAL_ERROR) return;
    ERL& e = DevCxt(nVol, i)->stRsv.stERL;
    UINT32 n = e.nCnt < BML_MAX_ERL_PROCESS ? e.nCnt : BML_MAX_ERL_PROCESS;
    if (n == 0) continue;
    // The numbers are copied out first, so the loop works on a fixed list even if a refresh
    // changes the entries in e.
    UINT32 list[BML_MAX_ERL_PROCESS];
    for (UINT32 k = 0; k < n; ++k) list[k] = e.aSbn[k];
    for (UINT32 k = 0; k < n; ++k)
      if (BBM_RefreshByErase(nVol, i, list[k]) == BML_CRITICAL_ERROR) return;
    // Processed entries (skipped ones too) leave the front of the list.
    for (UINT32 k = 0; k + n < ERL_MAX_ENTRIES; ++k) e.aSbn[k] = e.aSbn[k + n];
    for (UINT32 k = ERL_MAX_ENTRIES - n; k < ERL_MAX_ENTRIES; ++k) e.aSbn[k] = 0xFFFFFFFFu;
    e.nCnt = (UINT8)(e.nCnt - n);
    // Stores the list only after it was shortened in memory. An early return above leaves the
    // stored list unrenewed, so its blocks are still named there.
    if (BBM_RenewERLBlk(nVol, i) != BML_SUCCESS) return;
  }
}

}  // namespace

// Collects the outcome of an operation that may still be pending on the device. Callers do this
// before they start work that would overwrite the log, while the log still describes the operation
// that has to be repaired.
INT32 _BmlFlushDev(UINT32 nVol, UINT32 nDevIdx) {
  INT32 r = gstVolCxt[nVol].lld.FlushOp(DevNo(nVol, nDevIdx));
  if (IsPrevOp(r)) return RepairPrevOp(nVol, nDevIdx, r);
  return BML_SUCCESS;
}

// ---- Raw access with software ECC ----------------------------------------------------

INT32 _BmlLldRead(UINT32 nVol, UINT32 nDevIdx, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf,
                  UINT8* pSBuf, UINT32 nFlag) {
  FlVolCxt& v = gstVolCxt[nVol];
  BOOL ecc = (nFlag & LLD_FLAG_ECC_ON) && v.pChkSWECC;
  UINT8* s = pSBuf;
  // The codes are in the spare bytes, so a caller that wants only main data still needs them read;
  // they go to the device's temporary buffer.
  if (ecc && s == nullptr) s = DevCxt(nVol, nDevIdx)->pTmpSBuf;
  INT32 r = v.lld.Read(DevNo(nVol, nDevIdx), nPsn, nScts, pMBuf, s, nFlag);
  // The check runs only on data the low level delivered without complaint. It is told whether the
  // caller asked for spare data by pSBuf, not s, so the temporary buffer does not count as a
  // request.
  if (r == LLD_SUCCESS && ecc)
    r = v.pChkSWECC(nVol, nDevIdx, pMBuf != nullptr, pSBuf != nullptr, FALSE, pMBuf, nullptr, s,
                    nScts);
  return r;
}

INT32 _BmlLldWrite(UINT32 nVol, UINT32 nDevIdx, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf,
                   UINT8* pSBuf, UINT32 nFlag) {
  FlVolCxt& v = gstVolCxt[nVol];
  UINT8* s = pSBuf;
  // Codes are made from main data, so a write of spare bytes alone goes out just as the caller
  // filled it.
  if ((nFlag & LLD_FLAG_ECC_ON) && v.pGenSWECC && pMBuf != nullptr) {
    if (s == nullptr) {
      s = DevCxt(nVol, nDevIdx)->pTmpSBuf;
      // The temporary buffer may hold bytes of an earlier operation. 0xFF programs no bits, so
      // apart from the codes the spare area stays in its erased state.
      OAM_Memset(s, 0xFF, nScts * QUORIN_SPARE_SIZE);
    }
    v.pGenSWECC(nVol, nDevIdx, pMBuf, nullptr, s, nScts);
  }
  return v.lld.Write(DevNo(nVol, nDevIdx), nPsn, nScts, pMBuf, s, nFlag);
}

INT32 _BmlLldErase(UINT32 nVol, UINT32 nDevIdx, UINT32 nPbn) {
  return gstVolCxt[nVol].lld.Erase(DevNo(nVol, nDevIdx), nPbn, 0);
}

// ---- Public operations ------------------------------------------------------------------

INT32 BML_Init() {
  if (gbBmlInit) return BML_ALREADY_INITIALIZED;
  // Wipes the contexts of all volumes, which is acceptable only because gbBmlInit guards against a
  // second run while volumes are open.
  OAM_Memset(gstVolCxt, 0, sizeof(gstVolCxt));
  for (auto& p : gpstDevCxt) p = nullptr;
  PAM_Init();
  PAM_RegLFT(gstLFT);
  // Volumes whose table has no Init hook are passed over; BuildContext refuses them later when one
  // is opened.
  for (UINT32 v = 0; v < (UINT32)QUORIN_MAX_VOL; ++v)
    if (gstLFT[v].Init && gstLFT[v].Init(PAM_GetPAParm()) != LLD_SUCCESS)
      return BML_DEVICE_ACCESS_ERROR;
  gbBmlInit = TRUE;
  return BML_SUCCESS;
}

INT32 BML_Open(UINT32 nVol) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  // Later opens only raise the count, and each needs a BML_Close of its own before the volume is
  // torn down.
  if (v.bVolOpen) {
    v.nOpenCnt++;
    return BML_SUCCESS;
  }
  INT32 r = BuildContext(nVol);
  if (r != BML_SUCCESS) {
    Teardown(nVol);
    return r;
  }
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    // Only device 0 delivers the partition table and its extension; the others are mounted for
    // their block maps. A failure on one device fails the whole open.
    if (BBM_Mount(nVol, i, i == 0 ? v.pstPartI : nullptr, i == 0 ? v.pPIExt : nullptr) !=
        BML_SUCCESS) {
      Teardown(nVol);
      return BML_UNFORMATTED;
    }
  }
  UINT16 ul[QUORIN_MAX_DEVS_PER_VOL];
  // Needs the partition table that the mount of device 0 has just loaded.
  CalPhyULArea(nVol, v.pstPartI, ul);
  ApplyULArea(nVol, ul);
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    BBM_RecalAllocBlkPtr(nVol, i);
    FlDevCxt* d = DevCxt(nVol, i);
    // Opens the range from the first unlocked block to the one before the allocation pointer for
    // writing: with 3 and 1010 that is blocks 3 to 1009. The test skips an empty range, whose end
    // would lie before its start.
    if (d->stRsv.nAllocBlkPtrL > d->n1stSbnOfULArea)
      _BmlRangeWalk(nVol, i, d->n1stSbnOfULArea, d->stRsv.nAllocBlkPtrL - 1u, BML_WALK_SETRWAREA,
                    FALSE);
  }
  v.bVolOpen = TRUE;
  v.nOpenCnt = 1;
  v.bPreProgram = FALSE;
  {
    SmGuard g(v.nSm);
    // The refresh returns nothing, so a refresh that stops early does not fail the open.
    RunEraseRefresh(nVol);
  }
  return BML_SUCCESS;
}

INT32 BML_Close(UINT32 nVol) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  // Only the last close goes on to flush and tear down.
  if (--v.nOpenCnt > 0) return BML_SUCCESS;
  {
    // The inner scope releases the semaphore before Teardown destroys it. Moving the guard to
    // function level would release a semaphore that no longer exists.
    SmGuard g(v.nSm);
    // A last pending write or erase is collected while the contexts and the log needed for its
    // repair still exist. The close goes on whatever the result.
    for (UINT32 i = 0; i < v.nNumOfDev; ++i) _BmlFlushDev(nVol, i);
  }
  Teardown(nVol);
  return BML_SUCCESS;
}

INT32 BML_GetVolInfo(UINT32 nVol, BMLVolSpec* pstVolSpec) {
  BML_ENTER(nVol);
  if (pstVolSpec == nullptr) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  LLDSpec s{};
  if (v.lld.GetDevInfo(DevNo(nVol, 0), &s) != LLD_SUCCESS) return BML_CRITICAL_ERROR;
  // Fields not set below read as zero for the caller.
  OAM_Memset(pstVolSpec, 0, sizeof(*pstVolSpec));
  pstVolSpec->nPgsPerBlk = s.nPgsPerBlk;
  pstVolSpec->nSctsPerPg = s.nSctsPerPg;
  pstVolSpec->nLsnPos = s.nLsnPos;
  pstVolSpec->nEccPos = s.nEccPos;
  // Packs two codes into one value, nMCode in the high byte: 0x12 and 0x34 give 0x1234.
  pstVolSpec->nReserved16 = (UINT16)(s.nMCode << 8 | s.nDCode);
  pstVolSpec->nTrTime = s.nTrTime;
  pstVolSpec->nTwTime = s.nTwTime;
  pstVolSpec->nTeTime = s.nTeTime;
  pstVolSpec->nTfTime = s.nTfTime;
  // Counts usable blocks over all devices without the reserved ones, so it is the limit for volume
  // block numbers, unlike nNumOfBlks of a device.
  pstVolSpec->nNumOfUsBlks = v.nNumOfUsBlks;
  pstVolSpec->bMErasePol = s.nMEFlag;
  pstVolSpec->nEccPol = v.nEccPol;
  OAM_Memcpy(pstVolSpec->aUID, s.aUID, 16);
  return BML_SUCCESS;
}

INT32 BML_GetDevInfo(UINT32 nVol, LLDSpec* pstLLDSpec) {
  BML_ENTER(nVol);
  if (pstLLDSpec == nullptr) return BML_INVALID_PARAM;
  // Device 0 speaks for the volume here.
  return gstVolCxt[nVol].lld.GetDevInfo(DevNo(nVol, 0), pstLLDSpec) == LLD_SUCCESS
             ? BML_SUCCESS
             : BML_CRITICAL_ERROR;
}

INT32 BML_Read(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  // The request must stay inside one page. With 4 sectors per page, sector 6 is at offset 2, so 2
  // sectors are accepted and 3 are refused.
  if (nScts == 0 || nScts > v.nSctsPerPg || (nVsn & v.nMskSctsPerPg) + nScts > v.nSctsPerPg)
    return BML_INVALID_PARAM;
  if (pMBuf == nullptr && pSBuf == nullptr) return BML_INVALID_PARAM;
  for (int t = 0; t < kMaxRetries; ++t) {
    Addr a{};
    // Translated on each pass, because the repair behind a kRetry may have moved this very block.
    if (Translate(nVol, nVsn, &a) != BML_SUCCESS) return BML_INVALID_PARAM;
    INT32 r = _BmlLldRead(nVol, a.nDevIdx, a.nPsn, nScts, pMBuf, pSBuf, nFlag);
    INT32 o = ReadOutcome(nVol, a, r);
    if (o != kRetry) return o;
  }
  return BML_CRITICAL_ERROR;
}

INT32 BML_SGLRead(UINT32 nVol, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag) {
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  if (pstSGL == nullptr || pstSGL->nElements == 0 || pstSGL->nElements > QUORIN_MAX_SGL_ENTRIES ||
      nScts == 0)
    return BML_INVALID_PARAM;
  // Only the last block needs testing, since the blocks before it have smaller numbers.
  if (((nVsn + nScts - 1) >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
  // The caller's list is left as given; the walk trims a copy.
  SGL sgl = *pstSGL;
  UINT8* spare = pSBuf;
  BOOL ecc = (nFlag & LLD_FLAG_ECC_ON) && v.pChkSWECC;
  while (nScts > 0) {
    // Cuts the request at the block end, as the next volume block may be on another device or
    // remapped. With 128 sectors per block, 20 sectors from sector 120 become pieces of 8 and 12.
    UINT32 n = v.nSctsPerBlk - (nVsn & (v.nSctsPerBlk - 1u));
    if (n > nScts) n = nScts;
    INT32 o = kRetry;
    for (int t = 0; t < kMaxRetries && o == kRetry; ++t) {
      Addr a{};
      if (Translate(nVol, nVsn, &a) != BML_SUCCESS) return BML_INVALID_PARAM;
      UINT8* s = spare;
      // One piece never exceeds a block, which is what the temporary spare buffer can hold.
      if (ecc && s == nullptr) s = DevCxt(nVol, a.nDevIdx)->pTmpSBuf;
      INT32 r = v.lld.MRead(DevNo(nVol, a.nDevIdx), a.nPsn, n, &sgl, s, nFlag);
      if (r == LLD_SUCCESS && ecc)
        r = v.pChkSWECC(nVol, a.nDevIdx, TRUE, spare != nullptr, TRUE, nullptr, &sgl, s, n);
      o = ReadOutcome(nVol, a, r);
    }
    // A kRetry left over here means the attempts ran out; it is turned into an error so that the
    // internal code never reaches the caller.
    if (o != BML_SUCCESS) return o == kRetry ? BML_CRITICAL_ERROR : o;
    // Trimmed only after the piece succeeded, so each retry reads into the same buffers from the
    // start.
    TrimSGL(&sgl, n);
    if (spare) spare += n * QUORIN_SPARE_SIZE;
    nVsn += n;
    nScts -= n;
  }
  return BML_SUCCESS;
}

INT32 BML_MRead(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  // The entry's sector count has 16 bits, so a larger request is refused before the cast could cut
  // it. Zero sectors are refused by BML_SGLRead.
  if (pMBuf == nullptr || nScts > 0xFFFF) return BML_INVALID_PARAM;
  SGL sgl{};
  sgl.nElements = 1;
  sgl.stSGLEntry[0] = SGLEntry{pMBuf, (UINT16)nScts, SGL_ENTRY_USER_DATA};
  return BML_SGLRead(nVol, nVsn, nScts, &sgl, pSBuf, nFlag);
}

INT32 BML_Write(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (nScts == 0 || nScts > v.nSctsPerPg || (nVsn & v.nMskSctsPerPg) + nScts > v.nSctsPerPg)
    return BML_INVALID_PARAM;
  if (pMBuf == nullptr && pSBuf == nullptr) return BML_INVALID_PARAM;
  if ((nVsn >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
  // A block outside the writable area is refused before anything reaches the device or the
  // caller's spare buffer is changed.
  if (_BmlIsROVbn(nVol, nVsn >> v.nSftSctsPerBlk)) return BML_WR_PROTECT_ERROR;
  BML_ENTER(nVol);
  ForceGoodMark(v, pSBuf, nScts);
  for (int t = 0; t < kMaxRetries; ++t) {
    Addr a{};
    if (Translate(nVol, nVsn, &a) != BML_SUCCESS) return BML_INVALID_PARAM;
    INT32 r = _BmlLldWrite(nVol, a.nDevIdx, a.nPsn, nScts, pMBuf, pSBuf, nFlag);
    INT32 o = WriteOutcome(nVol, a, r, a.nPsn);
    // Logged on success only. With an asynchronous write, success means accepted: a program
    // failure can still show up in the device's next operation, which then needs this entry.
    if (o == BML_SUCCESS) LogOp(nVol, a.nDevIdx, 1, nVsn, nScts, pMBuf, pSBuf, nFlag);
    if (o != kRetry) return o;
  }
  return BML_CRITICAL_ERROR;
}

INT32 BML_SGLWrite(UINT32 nVol, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf,
                   UINT32 nFlag) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (pstSGL == nullptr || pstSGL->nElements == 0 || pstSGL->nElements > QUORIN_MAX_SGL_ENTRIES ||
      nScts == 0)
    return BML_INVALID_PARAM;
  UINT32 lastVbn = (nVsn + nScts - 1) >> v.nSftSctsPerBlk;
  if (lastVbn >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
  // All blocks of the range are tested before the first piece is written, so a write that runs
  // into a read-only block changes nothing.
  for (UINT32 b = nVsn >> v.nSftSctsPerBlk; b <= lastVbn; ++b)
    if (_BmlIsROVbn(nVol, b)) return BML_WR_PROTECT_ERROR;
  BML_ENTER(nVol);
  SGL sgl = *pstSGL;
  UINT8* spare = pSBuf;
  BOOL ecc = (nFlag & LLD_FLAG_ECC_ON) && v.pGenSWECC;
  while (nScts > 0) {
    UINT32 n = v.nSctsPerBlk - (nVsn & (v.nSctsPerBlk - 1u));
    if (n > nScts) n = nScts;
    // Only the last piece may stay asynchronous. The earlier ones finish before the next begins,
    // so a single pending program is left for the log to describe.
    UINT32 flag = (n == nScts) ? nFlag : (nFlag & ~LLD_FLAG_ASYNC_OP);
    // Counts the sectors of this piece that are already in place. The front of sgl always matches
    // sector nVsn + done, so both must move together.
    UINT32 done = 0;
    for (int t = 0; done < n; ++t) {
      if (t >= kMaxRetries) return BML_CRITICAL_ERROR;
      Addr a{};
      if (Translate(nVol, nVsn + done, &a) != BML_SUCCESS) return BML_INVALID_PARAM;
      UINT32 left = n - done;
      UINT8* s = spare ? spare + done * QUORIN_SPARE_SIZE : nullptr;
      if (s) ForceGoodMark(v, s, left);
      // Made anew on each attempt, since after a partial success the list and the spare pointer
      // start further on.
      if (ecc) {
        if (s == nullptr) {
          s = DevCxt(nVol, a.nDevIdx)->pTmpSBuf;
          OAM_Memset(s, 0xFF, left * QUORIN_SPARE_SIZE);
        }
        v.pGenSWECC(nVol, a.nDevIdx, nullptr, &sgl, s, left);
      }
      // Preset to the first sector, so if the driver reports no position the whole remainder is
      // written again.
      UINT32 failPsn = a.nPsn;
      INT32 r = v.lld.MWrite(DevNo(nVol, a.nDevIdx), a.nPsn, left, &sgl, s, flag, &failPsn);
      INT32 o = WriteOutcome(nVol, a, r, failPsn);
      if (o == BML_SUCCESS) {
        UINT32 lastVsn = nVsn + n - 1;
        // Only the last page is logged, because a repair has a page of data at most. With 4
        // sectors per page, a piece ending at sector 13 logs sectors 12 and 13. A piece of sectors
        // 13 and 14 starts after its page start 12, so it logs from 13.
        UINT32 pageStart = lastVsn & ~(UINT32)v.nMskSctsPerPg;
        UINT32 first = pageStart < nVsn + done ? nVsn + done : pageStart;
        LogOp(nVol, a.nDevIdx, 1, first, lastVsn - first + 1, nullptr, nullptr, flag);
        TrimSGL(&sgl, left);
        done = n;
        break;
      }
      if (o != kRetry) return o;
      // Continue from the first sector of the page whose program failed; the
      // sectors before it were carried over by the replacement.
      UINT32 restart = (failPsn % v.nSctsPerBlk) & ~(UINT32)v.nMskSctsPerPg;
      UINT32 startInBlk = (nVsn + done) & (v.nSctsPerBlk - 1u);
      // With a start at offset 2 and a failure at offset 9, restart is 8 for 4 sectors per page,
      // so 6 sectors are skipped. After the repair of an earlier operation failPsn still names the
      // start, nothing is skipped, and the whole remainder is sent again.
      if (restart > startInBlk) {
        TrimSGL(&sgl, restart - startInBlk);
        done += restart - startInBlk;
      }
    }
    if (spare) spare += n * QUORIN_SPARE_SIZE;
    nVsn += n;
    nScts -= n;
  }
  return BML_SUCCESS;
}

INT32 BML_MWrite(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  // Same 16-bit limit of the list entry as in BML_MRead.
  if (pMBuf == nullptr || nScts > 0xFFFF) return BML_INVALID_PARAM;
  SGL sgl{};
  sgl.nElements = 1;
  sgl.stSGLEntry[0] = SGLEntry{pMBuf, (UINT16)nScts, SGL_ENTRY_USER_DATA};
  return BML_SGLWrite(nVol, nVsn, nScts, &sgl, pSBuf, nFlag);
}

INT32 BML_EraseBlk(UINT32 nVol, UINT32 nVbn, UINT32 nFlag) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  FlVolCxt& v = gstVolCxt[nVol];
  if (!v.bVolOpen) return BML_VOLUME_NOT_OPENED;
  if (nVbn >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
  if (_BmlIsROVbn(nVol, nVbn)) return BML_WR_PROTECT_ERROR;
  BML_ENTER(nVol);
  for (int t = 0; t < kMaxRetries; ++t) {
    Addr a{};
    // The block's first sector number serves as its address; the range was checked above.
    Translate(nVol, nVbn << v.nSftSctsPerBlk, &a);
    INT32 r = v.lld.Erase(DevNo(nVol, a.nDevIdx), a.nPbn, nFlag);
    if (r == LLD_SUCCESS) {
      // The log takes the volume block number here, not a sector number as for writes.
      LogOp(nVol, a.nDevIdx, 2, nVbn, 0, nullptr, nullptr, nFlag);
      return BML_SUCCESS;
    }
    if (QUORIN_MAJOR(r) == LLD_WR_PROTECT_ERROR)
      return IsPrevOp(r) ? (INT32)((UINT32)BML_WR_PROTECT_ERROR | BML_PREV_OP_RESULT)
                         : BML_WR_PROTECT_ERROR;
    if (IsPrevOp(r)) {
      // The earlier operation is put right first, then the same erase is tried again, possibly at
      // a new physical block.
      if (RepairPrevOp(nVol, a.nDevIdx, r) != BML_SUCCESS) return BML_CRITICAL_ERROR;
      continue;
    }
    if (QUORIN_MAJOR(r) != LLD_ERASE_ERROR) return BML_CRITICAL_ERROR;
    BBM_WaitUntilPowerDn();
    // Replaces the block, and the next pass of the loop translates again and erases the
    // substitute.
    if (BBM_HandleBadBlk(nVol, a.nDevIdx, a.nSbn, 0, BBM_REASON_ERASE) != BML_SUCCESS)
      return BML_CRITICAL_ERROR;
  }
  return BML_CRITICAL_ERROR;
}

INT32 BML_MEraseBlk(UINT32 nVol, MEBArg* pstMEBArg, UINT32 nFlag) {
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  // Without this support the devices have no pstMEArg, which the code below uses without a test.
  if (v.nMEFlag != 1) return BML_CRITICAL_ERROR;
  if (pstMEBArg == nullptr || pstMEBArg->pMEBList == nullptr) return BML_INVALID_PARAM;
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    // Must come before the lists are reset: the repair of a pending multi-block erase reads its
    // blocks from the same pstMEArg.
    if (_BmlFlushDev(nVol, i) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    DevCxt(nVol, i)->pstMEArg->nNumOfMList = 0;
    DevCxt(nVol, i)->pstMEArg->nBitMapErr = 0;
    DevCxt(nVol, i)->pstMEArg->bFlag = FALSE;
  }
  // Sorts the blocks into one list per device. The erases start only after the whole list has
  // passed, so a bad or read-only entry leaves all blocks as they were.
  for (UINT32 k = 0; k < pstMEBArg->nNumOfMEBList; ++k) {
    UINT32 vbn = pstMEBArg->pMEBList[k];
    if (vbn >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
    if (_BmlIsROVbn(nVol, vbn)) return BML_WR_PROTECT_ERROR;
    Addr a{};
    Translate(nVol, vbn << v.nSftSctsPerBlk, &a);
    LLDMEArg* me = DevCxt(nVol, a.nDevIdx)->pstMEArg;
    // The limit is per device and matches the list allocated in BuildContext.
    if (me->nNumOfMList >= 16) return BML_INVALID_PARAM;
    me->pstMEList[me->nNumOfMList++] = LLDMEList{(UINT16)a.nSbn, (UINT16)a.nPbn};
    me->bFlag = TRUE;
  }
  for (UINT32 i = 0; i < v.nNumOfDev; ++i) {
    LLDMEArg* me = DevCxt(nVol, i)->pstMEArg;
    if (!me->bFlag) continue;
    INT32 r = v.lld.MErase(DevNo(nVol, i), me, nFlag);
    if (QUORIN_MAJOR(r) == LLD_WR_PROTECT_ERROR) return BML_WR_PROTECT_ERROR;
    if (r != LLD_SUCCESS) return BML_CRITICAL_ERROR;
    // The result is not known yet, so the list stays in pstMEArg and the type 4 log entry leaves
    // the verification to RepairPrevOp at the next flush or operation.
    if (nFlag & BML_FLAG_ASYNC_OP) {
      LogOp(nVol, i, 4, 0, 0, nullptr, nullptr, nFlag);
      continue;
    }
    v.lld.EraseVerify(DevNo(nVol, i), me, nFlag);
    for (UINT32 k = 0; k < me->nNumOfMList; ++k) {
      // As in RepairPrevOp, bit k stands for list entry k. Only failed blocks are replaced, and
      // the substitute, looked up again in the map, is erased in their place.
      if (!(me->nBitMapErr & (1u << k))) continue;
      if (BBM_HandleBadBlk(nVol, i, me->pstMEList[k].nMEListSbn, 0, BBM_REASON_ERASE) !=
          BML_SUCCESS)
        return BML_CRITICAL_ERROR;
      FlDevCxt* d = DevCxt(nVol, i);
      if (v.lld.Erase(DevNo(nVol, i),
                      _GetPbn(me->pstMEList[k].nMEListSbn, d->stRsv.pBUMap, &d->stRsv.stBMI),
                      0) != LLD_SUCCESS)
        return BML_CRITICAL_ERROR;
    }
  }
  return BML_SUCCESS;
}

INT32 BML_FlushOp(UINT32 nVol, UINT32 nFlag) {
  (void)nFlag;
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  for (UINT32 i = 0; i < v.nNumOfDev; ++i)
    if (_BmlFlushDev(nVol, i) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  return BML_SUCCESS;
}

namespace {

// Writes one page-local run of sectors with copy semantics (used by copy and copy-back).
// Whether spare bytes at [offset, offset + bytes) of a sector lie outside
// the software ECC's codes and the spare bytes they cover, so a copy that
// changes only them keeps the codes it read.
BOOL OutsideEcc(const FlVolCxt& v, UINT32 offset, UINT32 bytes) {
  // Tests two half-open ranges. With nEccPos 8 the codes fill bytes 8 to 12: two bytes at offset 6
  // end just before them and do not overlap, three bytes do.
  auto overlaps = [&](UINT32 a, UINT32 n) { return offset < a + n && a < offset + bytes; };
  return !overlaps(v.nEccPos, 5) && !overlaps(v.nLsnPos, ECC_SPARE_BYTES);
}

INT32 WriteCopied(UINT32 nVol, UINT32 nDstVsn, UINT32 n, UINT8* m, UINT8* s, UINT32 flag) {
  FlVolCxt& v = gstVolCxt[nVol];
  // Does no checks of its own: callers have already verified the destination's range, page limits
  // and write permission. The data stays in the caller's buffers, so it can be sent again after a
  // replacement.
  for (int t = 0; t < kMaxRetries; ++t) {
    Addr a{};
    Translate(nVol, nDstVsn, &a);
    INT32 r = _BmlLldWrite(nVol, a.nDevIdx, a.nPsn, n, m, s, flag);
    INT32 o = WriteOutcome(nVol, a, r, a.nPsn);
    if (o == BML_SUCCESS) LogOp(nVol, a.nDevIdx, 1, nDstVsn, n, m, s, flag);
    if (o != kRetry) return o;
  }
  (void)v;
  return BML_CRITICAL_ERROR;
}
}  // namespace

INT32 BML_Copy(UINT32 nVol, CopyArg* pstCopyArg, UINT32 nFlag) {
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  // The limit of 4 is the size of the two stack buffers below.
  if (pstCopyArg == nullptr || pstCopyArg->nCopyCnt == 0 || pstCopyArg->nCopyCnt > 4 ||
      pstCopyArg->nCopyCnt > v.nSctsPerPg)
    return BML_INVALID_PARAM;
  UINT32 dst = pstCopyArg->nDstVsn, n = pstCopyArg->nCopyCnt;
  if ((dst & v.nMskSctsPerPg) + n > v.nSctsPerPg || (dst >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks)
    return BML_INVALID_PARAM;
  if (_BmlIsROVbn(nVol, dst >> v.nSftSctsPerBlk)) return BML_WR_PROTECT_ERROR;
  Addr da{};
  Translate(nVol, dst, &da);
  if (_BmlFlushDev(nVol, da.nDevIdx) != BML_SUCCESS) return BML_CRITICAL_ERROR;
  FlDevCxt* d = DevCxt(nVol, da.nDevIdx);
  alignas(4) UINT8 main[4 * QUORIN_SECTOR_SIZE];
  alignas(4) UINT8 spare[4 * QUORIN_SPARE_SIZE];
  UINT32 wflag = nFlag | LLD_FLAG_ECC_ON;
  // A clean read leaves the data as programmed: its ECC codes, read with
  // it, are kept instead of computed again, unless a random-in touches them.
  BOOL keepEcc = v.pGenSWECC != nullptr;
  for (UINT32 i = 0; i < n; ++i) {
    const SrcArg& s = pstCopyArg->aSrcArg[i];
    if (s.nRndInBytes && s.pRndInBuf && !OutsideEcc(v, s.nRndInOffset, s.nRndInBytes))
      keepEcc = FALSE;
  }
  for (UINT32 i = 0; i < n;) {
    UINT32 src = pstCopyArg->aSrcArg[i].nSrcVsn;
    if ((src >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks) return BML_INVALID_PARAM;
    UINT32 run = 1;
    // Source sectors that follow each other in one page are read in one call. With 4 sectors per
    // page, sources 4, 5, 6 and 9 take two reads, of 3 sectors and of 1.
    while (i + run < n && pstCopyArg->aSrcArg[i + run].nSrcVsn == src + run &&
           ((src + run) & ~(UINT32)v.nMskSctsPerPg) == (src & ~(UINT32)v.nMskSctsPerPg))
      ++run;
    Addr sa{};
    Translate(nVol, src, &sa);
    // Source and destination may be on different devices, so each source device is flushed as well
    // before it is read.
    if (_BmlFlushDev(nVol, sa.nDevIdx) != BML_SUCCESS) return BML_CRITICAL_ERROR;
    INT32 r = _BmlLldRead(nVol, sa.nDevIdx, sa.nPsn, run, main + i * QUORIN_SECTOR_SIZE,
                          spare + i * QUORIN_SPARE_SIZE, LLD_FLAG_ECC_ON);
    // Damaged data is written without ECC generation, together with the codes that were read.
    // Fresh codes would make the bad data look valid at the destination.
    if (QUORIN_MAJOR(r) == LLD_READ_ERROR)
      wflag = nFlag & BML_FLAG_ASYNC_OP;
    else if (r == LLD_READ_DISTURBANCE)
      BBM_UpdateERL(nVol, sa.nDevIdx, sa.nSbn);
    else if (r != LLD_SUCCESS)
      return BML_CRITICAL_ERROR;
    // After a disturbance too the codes are computed again, since the codes read may no longer
    // match the data.
    if (r != LLD_SUCCESS) keepEcc = FALSE;
    i += run;
  }
  // Clearing the ECC flag makes _BmlLldWrite skip the generation, so the codes in the spare buffer
  // go out unchanged.
  if (keepEcc && (wflag & LLD_FLAG_ECC_ON)) wflag = nFlag & ~(UINT32)LLD_FLAG_ECC_ON;
  for (UINT32 i = 0; i < n; ++i) {
    const SrcArg& s = pstCopyArg->aSrcArg[i];
    // Applied after all reads, which would otherwise overwrite the caller's bytes.
    if (s.nRndInBytes && s.pRndInBuf && s.nRndInOffset + s.nRndInBytes <= QUORIN_SPARE_SIZE)
      OAM_Memcpy(spare + i * QUORIN_SPARE_SIZE + s.nRndInOffset, s.pRndInBuf, s.nRndInBytes);
  }
  (void)d;
  return WriteCopied(nVol, dst, n, main, spare, wflag);
}

INT32 BML_CopyBack(UINT32 nVol, CpBkArg* pstCpBkArg, UINT32 nFlag) {
  BML_ENTER(nVol);
  FlVolCxt& v = gstVolCxt[nVol];
  if (pstCpBkArg == nullptr) return BML_INVALID_PARAM;
  UINT32 src = pstCpBkArg->nSrcSn, dst = pstCpBkArg->nDstSn;
  // Both addresses must be page starts, because a whole page is moved.
  if ((src & v.nMskSctsPerPg) || (dst & v.nMskSctsPerPg)) return BML_INVALID_PARAM;
  if ((src >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks || (dst >> v.nSftSctsPerBlk) >= v.nNumOfUsBlks)
    return BML_INVALID_PARAM;
  if (_BmlIsROVbn(nVol, dst >> v.nSftSctsPerBlk)) return BML_WR_PROTECT_ERROR;
  Addr sa{}, da{};
  Translate(nVol, src, &sa);
  Translate(nVol, dst, &da);
  if (_BmlFlushDev(nVol, sa.nDevIdx) != BML_SUCCESS ||
      _BmlFlushDev(nVol, da.nDevIdx) != BML_SUCCESS)
    return BML_CRITICAL_ERROR;
  UINT32 blksPerPlane = v.nBlksPerDev / v.nPlanesPerDev;
  // The device's own copy works inside one plane and brings no data out for a software check, so
  // it is used only under hardware ECC. With 1024 blocks per plane, physical blocks 1000 and 1030
  // are in different planes and go through the buffers.
  if (sa.nDevIdx == da.nDevIdx && sa.nPbn / blksPerPlane == da.nPbn / blksPerPlane &&
      v.nEccPol == QUORIN_ECC_HW) {
    // The caller's addresses are volume sectors while the driver expects device sectors; a copy is
    // changed so that the caller's argument stays as given.
    CpBkArg a = *pstCpBkArg;
    a.nSrcSn = sa.nPsn;
    a.nDstSn = da.nPsn;
    INT32 r = v.lld.CopyBack(DevNo(nVol, da.nDevIdx), &a, nFlag);
    // Any other result falls through to the buffered copy, which reads the page anew and handles
    // failures with replacement and retry.
    if (r == LLD_SUCCESS) {
      LogOp(nVol, da.nDevIdx, 1, dst, v.nSctsPerPg, nullptr, nullptr, nFlag);
      return BML_SUCCESS;
    }
  }
  // The page lives in buffers of its own: replacing a destination block
  // whose program fails copies that block's pages through the device's
  // scratch buffers, and the page is then written again.
  alignas(4) UINT8 m[4 * QUORIN_SECTOR_SIZE];
  alignas(4) UINT8 s[4 * QUORIN_SPARE_SIZE];
  INT32 r = _BmlLldRead(nVol, sa.nDevIdx, sa.nPsn, v.nSctsPerPg, m, s, LLD_FLAG_ECC_ON);
  UINT32 wflag = nFlag | LLD_FLAG_ECC_ON;
  if (QUORIN_MAJOR(r) == LLD_READ_ERROR)
    wflag = nFlag & BML_FLAG_ASYNC_OP;
  else if (r == LLD_READ_DISTURBANCE)
    BBM_UpdateERL(nVol, sa.nDevIdx, sa.nSbn);
  else if (r != LLD_SUCCESS)
    return BML_CRITICAL_ERROR;
  // The page's ECC codes are kept when it read clean and the random-in
  // changes neither main data nor the codes and the bytes they cover.
  BOOL keepEcc = r == LLD_SUCCESS && v.pGenSWECC != nullptr;
  for (UINT32 i = 0; i < pstCpBkArg->nRndInCnt && pstCpBkArg->pstRndInArg; ++i) {
    const RndInArg& ri = pstCpBkArg->pstRndInArg[i];
    // Random-in offsets count 1024 per sector, main bytes first and the spare bytes after them.
    // Offset 2058 is sector 2, main byte 10. A piece may not run from main into spare, and a bad
    // one is refused before the destination is touched.
    UINT32 sct = ri.nOffset / 1024, byte = ri.nOffset % 1024;
    if (sct >= v.nSctsPerPg || ri.pBuf == nullptr) return BML_INVALID_PARAM;
    if (byte < QUORIN_SECTOR_SIZE) {
      if (byte + ri.nNumOfBytes > QUORIN_SECTOR_SIZE) return BML_INVALID_PARAM;
      OAM_Memcpy(m + sct * QUORIN_SECTOR_SIZE + byte, ri.pBuf, ri.nNumOfBytes);
      keepEcc = FALSE;
    } else {
      byte -= QUORIN_SECTOR_SIZE;
      if (byte + ri.nNumOfBytes > QUORIN_SPARE_SIZE) return BML_INVALID_PARAM;
      OAM_Memcpy(s + sct * QUORIN_SPARE_SIZE + byte, ri.pBuf, ri.nNumOfBytes);
      if (!OutsideEcc(v, byte, ri.nNumOfBytes)) keepEcc = FALSE;
    }
  }
  if (keepEcc && (wflag & LLD_FLAG_ECC_ON)) wflag = nFlag & ~(UINT32)LLD_FLAG_ECC_ON;
  return WriteCopied(nVol, dst, v.nSctsPerPg, m, s, wflag);
}

INT32 BML_Format(UINT32 nVol, QUORINPartI* pstPart, UINT32 nFlag) {
  if (!ValidVol(nVol)) return BML_INVALID_PARAM;
  if (gstVolCxt[nVol].bVolOpen) return BML_ALREADY_OPENED;
  if (nFlag != BML_INIT_FORMAT && nFlag != BML_REPARTITION) return BML_INVALID_PARAM;
  if (pstPart == nullptr) return BML_INVALID_PARAM;
  // Formatting works on a context of its own that is never marked open, so the other calls keep
  // refusing the volume meanwhile.
  INT32 r = BuildContext(nVol);
  if (r != BML_SUCCESS) {
    Teardown(nVol);
    return r;
  }
  FlVolCxt& v = gstVolCxt[nVol];
  // Needs the usable block count, which is known only once the devices have been read.
  if (!_BmlCheckPartI(pstPart, v.nNumOfUsBlks)) {
    Teardown(nVol);
    return BML_INVALID_PARAM;
  }
  UINT16 ulNew[QUORIN_MAX_DEVS_PER_VOL];
  CalPhyULArea(nVol, pstPart, ulNew);
  r = BML_SUCCESS;
  if (nFlag == BML_REPARTITION) {
    static QUORINPartI oldPart;
    // A repartition keeps the existing block maps, so the volume must mount as it is; an
    // unformatted one is refused.
    for (UINT32 i = 0; i < v.nNumOfDev && r == BML_SUCCESS; ++i)
      if (BBM_Mount(nVol, i, i == 0 ? &oldPart : nullptr, i == 0 ? v.pPIExt : nullptr) !=
          BML_SUCCESS)
        r = BML_UNFORMATTED;
    if (r == BML_SUCCESS) {
      UINT16 ulOld[QUORIN_MAX_DEVS_PER_VOL];
      CalPhyULArea(nVol, &oldPart, ulOld);
      for (UINT32 i = 0; i < v.nNumOfDev; ++i)
        if (ulOld[i] != ulNew[i]) r = BML_MAKE_RSVR_ERROR;
    }
    if (r == BML_SUCCESS) {
      ApplyULArea(nVol, ulNew);
      *v.pstPartI = *pstPart;
      for (UINT32 i = 0; i < v.nNumOfDev && r == BML_SUCCESS; ++i) {
        BBM_RecalAllocBlkPtr(nVol, i);
        // The reserved blocks are opened for writing before BBM_Repartition stores the new table.
        _BmlRangeWalk(nVol, i, v.n1stSbnOfRsvr, v.nBlksPerDev - 1u, BML_WALK_SETRWAREA, FALSE);
        if (BBM_Repartition(nVol, i, pstPart) != BML_SUCCESS) r = BML_MAKE_RSVR_ERROR;
      }
    }
  } else {
    ApplyULArea(nVol, ulNew);
    *v.pstPartI = *pstPart;
    for (UINT32 i = 0; i < v.nNumOfDev && r == BML_SUCCESS; ++i)
      if (BBM_Format(nVol, i, pstPart) != BML_SUCCESS) r = BML_MAKE_RSVR_ERROR;
  }
  // Runs on success too: the volume is left closed, and BML_Open must follow before it can be
  // used.
  Teardown(nVol);
  return r;
}

// System-control words the board's NAND start sets (bits 18 and 21 of the
// first cleared, bit 19 of the second set).
constexpr UINT32 NAND_START_SYS_REG = 0x08880000;
constexpr UINT32 NAND_START_SYS_CLEAR = (1u << 18) | (1u << 21);
constexpr UINT32 NAND_START_CTRL_REG = 0x088CE00C;
constexpr UINT32 NAND_START_CTRL_SET = 1u << 19;

BOOL OpenVolume() {
  // Read, change and write back, so the other bits of each register keep their values. This comes
  // before BML_Init, ahead of the first access to the devices.
  OemNandCtrlWrite32(NAND_START_SYS_REG,
                     OemNandCtrlRead32(NAND_START_SYS_REG) & ~NAND_START_SYS_CLEAR);
  OemNandCtrlWrite32(NAND_START_CTRL_REG,
                     OemNandCtrlRead32(NAND_START_CTRL_REG) | NAND_START_CTRL_SET);
  INT32 r = BML_Init();
  // A repeated call is accepted. Each successful one also raises the open count of volume 0, so it
  // needs its own close.
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return FALSE;
  if (BML_Open(0) != BML_SUCCESS) return FALSE;
  return gstVolCxt[0].bVolOpen;
}

// Lets a test image start over as after a reset (the platform never calls it).
void _BmlResetForTest() {
  for (UINT32 v = 0; v < (UINT32)QUORIN_MAX_VOL; ++v)
    if (gstVolCxt[v].bVolOpen) Teardown(v);
  gbBmlInit = FALSE;
}

// The erase refresh that an open runs, for tests that cut it at every step.
INT32 _BmlRunEraseRefresh(UINT32 nVol) {
  if (!ValidVol(nVol) || !gstVolCxt[nVol].bVolOpen) return BML_VOLUME_NOT_OPENED;
  // An open runs the refresh under the volume semaphore, so it is taken here in the same way.
  SmGuard g(gstVolCxt[nVol].nSm);
  RunEraseRefresh(nVol);
  return BML_SUCCESS;
}
