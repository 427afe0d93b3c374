// Virtual NAND of the sector translation layer: the table of ten flash
// operations that programs at once on a synchronous volume and queues on an
// asynchronous one, the building of the layer's spare bytes, the page and
// header checks, the operation queue with its time-budgeted run, and the
// map-buffer manager that bounds how many sector maps are held.
//
// Relies on the block management layer (Bml.h) for every flash access and
// on the flash library's allocator (Quorin2OAM.h). No lock: callers
// serialise per volume.
#include <cstring>

#include "Quorin2OAM.h"
#include "StlInternal.h"

namespace {

constexpr UINT32 kRdFlag = BML_FLAG_ECC_ON | BML_FLAG_BBM_OFF;

// Returns null when the allocator fails, so callers must test the result before use. The fill
// matters beyond tidiness: zero gives null pointers in fresh contexts, and 0xFF gives the policy
// list links that must read as SBM_NONE for a unit to start out unlisted.
template <typename T>
T* Alloc(UINT32 n, UINT8 fill) {
  T* p = static_cast<T*>(OAM_Malloc((UINT32)(sizeof(T) * n)));
  if (p != nullptr) std::memset(static_cast<void*>(p), fill, sizeof(T) * n);
  return p;
}

BOOL MajorError(INT32 r) { return r < 0; }

// Turns a partition-relative sector number into a volume one. ProgramRun and ProgramMark expect
// numbers already converted, while RawRead and CopyNow convert their own, so applying it twice
// would shift the access by nStartVsn.
UINT32 Abs(STI_Part_Context* pc, UINT32 nVsn) { return pc->stSHPC.nStartVsn + nVsn; }

// ---- Synchronous primitives -------------------------------------------------------

INT32 RawRead(STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf,
              UINT32 nFlag) {
  if (pMBuf != nullptr) return BML_MRead(pc->nVol, Abs(pc, nVsn), nScts, pMBuf, pSBuf, nFlag);
  return BML_Read(pc->nVol, Abs(pc, nVsn), nScts, nullptr, pSBuf, nFlag);
}

// Writes a page-local or longer run of sectors with their spares, ECC on.
INT32 ProgramRun(STI_Part_Context* pc, UINT32 nAbsVsn, UINT32 nScts, UINT8* pMain, UINT8* pSpare) {
  INT32 r = BML_MWrite(pc->nVol, nAbsVsn, nScts, pMain, pSpare, BML_FLAG_ECC_ON);
  return r == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

// nNumOrEcnt has two meanings: with VN_MARK_READY it is the erase count stored in the header and
// nMark is ignored; with the other flags it is the number of consecutive sectors that get nMark in
// their spares.
INT32 ProgramMark(STI_Part_Context* pc, UINT32 nAbsVsn, UINT32 nNumOrEcnt, UINT8 nMark,
                  UINT32 nFlag) {
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  if (nFlag == VN_MARK_READY) {
    UINT8* buf = pc->pstVNC->pRMainBuf;
    // Decoding a buffer of 0xFF first leaves every field not set below at its erased value.
    // ChkSInfo insists on that when it looks for a ready header. The buffer is shared with
    // GetSInfo, so its earlier contents are lost.
    std::memset(buf, 0xFF, QUORIN_SECTOR_SIZE);
    EUH h;
    _StlDecodeEUH(buf, &h);
    h.nReadyMark = STL_READYMARK;
    h.nInvertedReadyMark = STL_READYMARK_INVERT;
    h.nECNT = nNumOrEcnt;
    h.nInvertedECNT = ~nNumOrEcnt;
    h.nPartID = pc->nPartID;
    h.nInvertedPartID = ~pc->nPartID;
    _StlEncodeEUH(&h, buf);
    return BML_Write(pc->nVol, nAbsVsn, 1, buf, nullptr, 0) == BML_SUCCESS ? STL_SUCCESS
                                                                           : STL_CRITICAL_ERROR;
  }
  UINT32 pos = nFlag == VN_MARK_HEADER  ? SP_HEADER_MARK
               : nFlag == VN_MARK_STATE ? SpOff(pc) + SP_STATE
                                        : SpOff(pc) + SP_GARBAGE;
  // pMSpareBuf holds the spares of one page, which caps the count. The 0xFF bytes around the mark
  // leave their flash cells as they are, because programming NAND can only clear bits.
  if (nNumOrEcnt == 0 || nNumOrEcnt > ppg) return STL_CRITICAL_ERROR;
  UINT8* sp = pc->pstVNC->pMSpareBuf;
  std::memset(sp, 0xFF, ppg * QUORIN_SPARE_SIZE);
  for (UINT32 i = 0; i < nNumOrEcnt; ++i) sp[i * QUORIN_SPARE_SIZE + pos] = nMark;
  return BML_Write(pc->nVol, nAbsVsn, nNumOrEcnt, nullptr, sp, 0) == BML_SUCCESS
             ? STL_SUCCESS
             : STL_CRITICAL_ERROR;
}

// nFirstRelBlk counts from the start of the partition. The loop stops at the first failure, so
// blocks before the failing one are already erased when the error is returned.
INT32 EraseBlocks(STI_Part_Context* pc, UINT32 nFirstRelBlk, UINT32 nBlks) {
  UINT32 base = pc->stSHPC.nBlksPerUnit * pc->stSHPC.nStartVun;
  for (UINT32 i = 0; i < nBlks; ++i)
    if (BML_EraseBlk(pc->nVol, base + nFirstRelBlk + i, BML_FLAG_SYNC_OP) != BML_SUCCESS)
      return STL_CRITICAL_ERROR;
  return STL_SUCCESS;
}

// Expands units into volume block numbers for a single multi-block erase. With two blocks per unit
// and a partition starting at unit 10, unit 3 becomes blocks 26 and 27. It needs pMEBList, which
// VN_Create allocates only when bMErasePol is set.
INT32 MEraseNow(STI_Part_Context* pc, MEUArg* a) {
  UINT32 bpu = pc->stSHPC.nBlksPerUnit;
  // Dividing the limit, instead of multiplying the count, keeps the test free of overflow and
  // ensures the list below stays within STL_MAX_MERASE_BLKS entries.
  if (a->nCount > STL_MAX_MERASE_BLKS / bpu) return STL_CRITICAL_ERROR;
  UINT32* list = pc->pstVNC->pMEBList;
  UINT32 n = 0;
  for (UINT32 u = 0; u < a->nCount; ++u)
    for (UINT32 i = 0; i < bpu; ++i)
      list[n++] = bpu * (a->apUnits[u]->nVun + pc->stSHPC.nStartVun) + i;
  if (n == 0) return STL_SUCCESS;
  if (n == 1)
    return BML_EraseBlk(pc->nVol, list[0], 0) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
  MEBArg m{list, n};
  return BML_MEraseBlk(pc->nVol, &m, 0) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

// Copies up to a page of sectors; the copy commits itself: the last
// sector's state is programmed as committed with the data. A copy only
// moves data the map already holds elsewhere, so each copy can stand as
// its own step when power fails between two of them.
INT32 CopyNow(STI_Part_Context* pc, const UINT32* paSrc, UINT32 nDst, UINT32 n) {
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  static UINT8 kState = STL_STATE_WRITTEN;
  static UINT8 kCommit = STL_STATE_COMMIT;
  // Copy-back is chosen only when a whole source page lands on a whole destination page in the
  // same order. With four sectors per page, sources 8, 9, 10, 11 to destination 20 qualify;
  // sources 8, 9, 10, 12 do not and take the BML_Copy path, which accepts scattered sources.
  BOOL onePage = ppg > 1 && n == ppg && (paSrc[0] % ppg) == 0 && (nDst % ppg) == 0;
  for (UINT32 i = 1; onePage && i < n; ++i) onePage = paSrc[i] == paSrc[0] + i;
  if (onePage) {
    RndInArg ri[4];
    for (UINT32 i = 0; i < n; ++i)
      ri[i] = RndInArg{(UINT16)(i * 1024 + QUORIN_SECTOR_SIZE + SpOff(pc) + SP_STATE), 1,
                       i + 1 == n ? &kCommit : &kState};
    CpBkArg a{Abs(pc, paSrc[0]), Abs(pc, nDst), n, ri};
    return BML_CopyBack(pc->nVol, &a, 0) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
  }
  CopyArg a{};
  for (UINT32 i = 0; i < n; ++i)
    a.aSrcArg[i] = SrcArg{Abs(pc, paSrc[i]), (UINT16)(SpOff(pc) + SP_STATE), 1,
                          i + 1 == n ? &kCommit : &kState};
  a.nDstVsn = Abs(pc, nDst);
  a.nCopyCnt = n;
  return BML_Copy(pc->nVol, &a, 0) == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

// Fills the spares of a write list; returns the buffer used.
UINT8* FillSpare(STI_Part_Context* pc, UINT32 nScts, SGL* pstSGL, UINT32 nSpareInfo, UINT32 nFlag) {
  // Spares are carved one after another from pWSpareBuf because queued writes keep pointers into
  // it. Space is therefore reused only after the queue has run; on a synchronous volume VN_Drain
  // returns at once and the cursor simply wraps.
  VN_Context* vn = pc->pstVNC;
  UINT32 bytes = nScts * QUORIN_SPARE_SIZE;
  if (vn->nCurWSpareBuf + bytes > vn->nWSpareBufBytes) {
    if (VN_Drain(pc) != STL_SYNC_COMPLETE && IsAsync(pc)) return nullptr;
    // With the queue empty no operation points into either buffer, so both cursors can restart
    // together. A request larger than the whole spare buffer is still refused with null.
    vn->nCurWSpareBuf = 0;
    vn->nCurWPageBuf = 0;
    if (bytes > vn->nWSpareBufBytes) return nullptr;
  }
  UINT8* sp = vn->pWSpareBuf + vn->nCurWSpareBuf;
  vn->nCurWSpareBuf += bytes;
  std::memset(sp, 0xFF, bytes);
  UINT32 S = SpOff(pc);
  BOOL commit = (nFlag & VN_WRITE_COMMIT) != 0;
  // A header write fills only the first spare. The low 24 bits of nSpareInfo go in with the lowest
  // byte first, so 0x012345 is stored as 45 23 01, and the mark goes to the header position
  // instead of the state byte.
  if (nFlag & VN_WRITE_HEADER) {
    sp[S + 0] = (UINT8)nSpareInfo;
    sp[S + 1] = (UINT8)(nSpareInfo >> 8);
    sp[S + 2] = (UINT8)(nSpareInfo >> 16);
    sp[SP_HEADER_MARK] = commit ? STL_STATE_COMMIT : STL_STATE_WRITTEN;
    return sp;
  }
  // The number kept in the spare is the sector's index within its logical unit. With 128 sectors
  // per unit, nSpareInfo 300 gives 44, stored as 0x2C with its complement 0xD3. GetSInfo checks
  // such a pair, so the layouts must change together.
  UINT32 cnt = nSpareInfo % pc->stSHPC.nLogSctsPerUnit;
  UINT32 k = 0;
  for (UINT32 e = 0; e < pstSGL->nElements && k < nScts; ++e) {
    const SGLEntry& en = pstSGL->stSGLEntry[e];
    for (UINT32 i = 0; i < en.nSectors && k < nScts; ++i, ++k) {
      UINT8* s = sp + k * QUORIN_SPARE_SIZE;
      if (en.nFlag == SGL_ENTRY_USER_DATA || en.nFlag == SGL_ENTRY_BISCT_VALID_DATA) {
        s[S + SP_LSN] = (UINT8)cnt;
        s[S + SP_ILSN] = (UINT8)~cnt;
        s[S + SP_MARK08] = 0x08;
      }
      // Metadata sectors take no logical number. Entries that are neither metadata nor marked
      // above still use one up, so the valid sectors after them keep their right index while their
      // own number bytes stay 0xFF.
      if (en.nFlag != SGL_ENTRY_META_DATA) ++cnt;
      s[S + SP_STATE] = STL_STATE_WRITTEN;
    }
  }
  // Only the last sector carries the commit state; the ones before it stay at STL_STATE_WRITTEN.
  // This must follow the loop, which would otherwise overwrite it.
  if (commit && nScts > 0) sp[(nScts - 1) * QUORIN_SPARE_SIZE + S + SP_STATE] = STL_STATE_COMMIT;
  return sp;
}

// Main data of sector k of a write list (user entries form one run).
UINT8* SglSector(SGL* pstSGL, UINT32 k, UINT32* pContig) {
  UINT8* userRun = nullptr;
  UINT32 userTaken = 0;
  for (UINT32 e = 0; e < pstSGL->nElements; ++e) {
    const SGLEntry& en = pstSGL->stSGLEntry[e];
    if (en.nFlag == SGL_ENTRY_USER_DATA && userRun == nullptr) userRun = en.pBuf;
    if (k < en.nSectors) {
      *pContig = en.nSectors - k;
      if (en.nFlag == SGL_ENTRY_USER_DATA) return userRun + (userTaken + k) * QUORIN_SECTOR_SIZE;
      return en.pBuf + k * QUORIN_SECTOR_SIZE;
    }
    k -= en.nSectors;
    if (en.nFlag == SGL_ENTRY_USER_DATA) userTaken += en.nSectors;
  }
  *pContig = 0;
  return nullptr;
}

// ---- Synchronous table ---------------------------------------------------------------

INT32 SyncRead(STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf,
               UINT32 nFlag) {
  if (IsAsync(pc)) VN_Drain(pc);  // a queued program must land before its sectors are read
  return RawRead(pc, nVsn, nScts, pMBuf, pSBuf, nFlag);
}

// Packs one 2-bit verdict per sector into pStatus, sector i at bits 2i and 2i + 1, so sector 3
// sits at bits 6 and 7. nScts must not exceed a page, the size of pRSpareBuf. paSpareInfo may be
// null.
INT32 GetSInfo(STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, UINT32* paSpareInfo,
               UINT32* pStatus) {
  if (IsAsync(pc)) VN_Drain(pc);
  VN_Context* vn = pc->pstVNC;
  UINT32 S = SpOff(pc);
  UINT8* sp = vn->pRSpareBuf;
  INT32 r = BML_SUCCESS;
  for (int t = 0; t < STL_READ_TRIES; ++t) {
    r = BML_Read(pc->nVol, Abs(pc, nVsn), nScts, nullptr, sp, kRdFlag);
    if (!MajorError(r)) break;
  }
  // A read error that outlasts the retries is not fatal here, because its minor code tells which
  // sectors are affected and the others can still be judged. Other negative results end the call.
  if (MajorError(r) && QUORIN_MAJOR(r) != BML_READ_ERROR) return STL_CRITICAL_ERROR;
  UINT32 status = 0;
  for (UINT32 i = 0; i < nScts; ++i) {
    const UINT8* s = sp + i * QUORIN_SPARE_SIZE;
    UINT32 v;
    UINT8 st = s[S + SP_STATE];
    if (paSpareInfo) paSpareInfo[i] = 0xFFFFFFFFu;
    // An untouched state byte alone does not prove a sector is erased: a nonblank byte elsewhere
    // in the spare or in the main data makes it invalid. The main area is read without ECC, so the
    // raw bytes are compared.
    if (st == 0xFF) {
      BOOL erased = TRUE;
      for (UINT32 b = 0; b < QUORIN_SPARE_SIZE; ++b) erased = erased && s[b] == 0xFF;
      v = VN_SCT_INVALID;
      if (erased) {
        UINT8* m = vn->pRMainBuf;
        if (BML_Read(pc->nVol, Abs(pc, nVsn + i), 1, m, nullptr, BML_FLAG_BBM_OFF) != BML_SUCCESS)
          return STL_CRITICAL_ERROR;
        BOOL allFF = TRUE;
        for (UINT32 b = 0; b < QUORIN_SECTOR_SIZE && allFF; ++b) allFF = m[b] == 0xFF;
        v = allFF ? VN_SCT_ERASED : VN_SCT_INVALID;
      }
    } else if (st & 0x0F) {
      // A state byte counts as fully programmed only when its low four bits are all clear: 0xF0
      // would pass this test and 0xF1 would not.
      v = VN_SCT_INVALID;
    } else if (MajorError(r) && (QUORIN_MINOR(r) & (LLD_READ_UERROR_S0 << (4 * i)))) {
      // The minor code keeps four bits per sector, so sector 2 is tested with LLD_READ_UERROR_S0
      // shifted left by 8. Only the sectors flagged there become unreadable.
      v = VN_SCT_UNREADABLE;
    } else {
      BOOL blank = s[S] == 0xFF && s[S + 1] == 0xFF && s[S + 2] == 0xFF;
      // The cast is needed because ~ works on a promoted int; without it the comparison would see
      // a negative number and never match. 0x2C, 0xD3, 0x08 passes, and so do three 0xFF bytes, as
      // left by a sector written without a logical number.
      BOOL marked = s[S] == (UINT8)~s[S + 1] && s[S + 2] == 0x08;
      v = (blank || marked) ? VN_SCT_READABLE : VN_SCT_INVALID;
      // Four bytes are joined lowest first: 2C D3 08 FF becomes 0xFF08D32C, so the logical index
      // is the low byte. The value is delivered even when the verdict is invalid; callers must
      // look at the status too.
      if (paSpareInfo)
        paSpareInfo[i] = s[S] | s[S + 1] << 8 | (UINT32)s[S + 2] << 16 | (UINT32)s[S + 3] << 24;
    }
    status |= v << (2 * i);
  }
  *pStatus = status;
  return STL_SUCCESS;
}

INT32 SyncWrite(STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT32 nSpareInfo,
                UINT32 nFlag) {
  UINT8* sp = FillSpare(pc, nScts, pstSGL, nSpareInfo, nFlag);
  if (sp == nullptr) return STL_CRITICAL_ERROR;
  INT32 r = BML_SGLWrite(pc->nVol, Abs(pc, nVsn), nScts, pstSGL, sp, BML_FLAG_ECC_ON);
  return r == BML_SUCCESS ? STL_SUCCESS : STL_CRITICAL_ERROR;
}

INT32 SyncMark(STI_Part_Context* pc, UINT32 nVsn, UINT32 n, UINT8 nMark, UINT32 nFlag) {
  return ProgramMark(pc, Abs(pc, nVsn), n, nMark, nFlag);
}
INT32 SyncErase(STI_Part_Context* pc, UINT32 nVun) {
  return EraseBlocks(pc, pc->stSHPC.nBlksPerUnit * nVun, pc->stSHPC.nBlksPerUnit);
}
INT32 SyncMErase(STI_Part_Context* pc, MEUArg* a) { return MEraseNow(pc, a); }
INT32 SyncCopy(STI_Part_Context* pc, const UINT32* paSrc, UINT32 nDst, UINT32 n) {
  return CopyNow(pc, paSrc, nDst, n);
}
// A synchronous volume has no queue, so running or clearing one is reported as an error and not as
// completion. VN_Drain tests IsAsync first and does not come through here.
INT32 SyncSync(STI_Part_Context*, UINT32) { return STL_CRITICAL_ERROR; }
INT32 SyncRemoveOp(STI_Part_Context*) { return STL_CRITICAL_ERROR; }

// Judges a unit's first sector (header mode) or a snapshot sector by its
// mark; behind a valid mark, more than one of the twelve 2-bit fields of
// the three ECC bytes with both bits equal makes the sector invalid.
INT32 ChkSInfo(STI_Part_Context* pc, INT32 nErr, const UINT8* pEUH, const UINT8* pSpare,
               UINT32 nFlag, BOOL* pReady) {
  UINT32 S = SpOff(pc);
  UINT8 mark = nFlag == VN_CHK_HEADER ? pSpare[SP_HEADER_MARK] : pSpare[S + SP_STATE];
  if (nFlag == VN_CHK_HEADER && pReady) *pReady = FALSE;
  // An unmarked first sector is reported as erased in header mode only if it holds a complete
  // ready header, which also sets pReady. In snapshot mode it must be blank throughout.
  if (mark == 0xFF) {
    for (UINT32 b = 0; b < QUORIN_SPARE_SIZE; ++b)
      if (pSpare[b] != 0xFF) return VN_SCT_INVALID;
    if (nFlag == VN_CHK_SNAPSHOT) {
      for (UINT32 b = 0; b < STL_EUH_BYTES; ++b)
        if (pEUH[b] != 0xFF) return VN_SCT_INVALID;
      return VN_SCT_ERASED;
    }
    EUH h;
    _StlDecodeEUH(pEUH, &h);
    BOOL ok = _StlPair(h.nECNT, h.nInvertedECNT) && h.nReadyMark == STL_READYMARK &&
              h.nInvertedReadyMark == STL_READYMARK_INVERT &&
              _StlPair(h.nPartID, h.nInvertedPartID);
    // ProgramMark builds a ready header from an all-0xFF buffer, so any other byte in these ranges
    // or fields means that something besides the ready header was programmed, or that the header
    // is damaged.
    for (UINT32 b = 0; b < 12 && ok; ++b) ok = pEUH[b] == 0xFF;
    ok = ok && h.nQuorinSignature == 0xFFFFFFFFu && h.nLun == 0xFFFFFFFFu &&
         h.nDepth == 0xFFFFFFFFu && h.nZeroCount == 0xFFFFFFFFu && h.nInvertedLun == 0xFFFFFFFFu &&
         h.nInvertedDepth == 0xFFFFFFFFu && h.nInvertedQuorinSignature == 0xFFFFFFFFu &&
         h.nPadding == 0xFF;
    for (UINT32 b = 256; b < 512 && ok; ++b) ok = pEUH[b] == 0xFF;
    if (!ok) return VN_SCT_INVALID;
    if (pReady) *pReady = TRUE;
    return VN_SCT_ERASED;
  }
  // The mark is tested before the read result, so a half-programmed mark gives invalid even when
  // the read also failed.
  if (mark & 0x0F) return VN_SCT_INVALID;
  if (QUORIN_MAJOR(nErr) == BML_READ_ERROR) return VN_SCT_UNREADABLE;
  if (VolGeo(pc).nEccPol == 0) return VN_SCT_READABLE;
  // Example: 0x69 splits into 01, 10, 10, 01 and adds nothing, while 0x1B splits into 00, 01, 10,
  // 11 and adds two, enough to reject the sector. One equal pair is tolerated, and one is what a
  // single flipped bit produces.
  UINT32 eq = 0;
  for (UINT32 b = 0; b < 3; ++b) {
    UINT8 e = pSpare[VolGeo(pc).nEccPos + b];
    for (UINT32 f = 0; f < 4; ++f) {
      UINT32 two = (e >> (2 * f)) & 3u;
      if (two == 0 || two == 3) ++eq;
    }
  }
  return eq > 1 ? VN_SCT_INVALID : VN_SCT_READABLE;
}

// ---- Asynchronous table --------------------------------------------------------------

INT32 Queue(STI_Part_Context* pc, Operation& op) {
  // The context pointer marks the owner: AsyncSync uses it to find the partition and AsyncRemoveOp
  // to pick out its operations. When the queue is full the error comes back and the operation has
  // not been taken.
  op.pstVNC = pc->pstVNC;
  return OQ_Put(pc->pstVNC->pstOQC, &op);
}

// Splits the run at page boundaries, one operation per page. With four sectors per page, 7 sectors
// from 6 become 2 at 6, 4 at 8 and 1 at 12. Operations hold pointers, so the caller's data must
// stay unchanged until the queue has run. A failure midway leaves the earlier pages queued.
INT32 AsyncWrite(STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT32 nSpareInfo,
                 UINT32 nFlag) {
  VN_Context* vn = pc->pstVNC;
  UINT8* sp = FillSpare(pc, nScts, pstSGL, nSpareInfo, nFlag);
  if (sp == nullptr) return STL_CRITICAL_ERROR;
  Operation op{};
  // A header is a single sector taken from the first entry, whatever nScts says.
  if (nFlag & VN_WRITE_HEADER) {
    op.nCmd = OP_HEADER_WRITE;
    op.stArg.stWr = WrArg{nVsn, 1, pstSGL->stSGLEntry[0].pBuf, sp};
    return Queue(pc, op);
  }
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  UINT32 k = 0;
  while (k < nScts) {
    UINT32 inPage = ppg - (nVsn + k) % ppg;
    if (inPage > nScts - k) inPage = nScts - k;
    UINT32 contig = 0;
    UINT8* m = SglSector(pstSGL, k, &contig);
    if (m == nullptr) return STL_CRITICAL_ERROR;
    if (contig < inPage) {
      // The page gathers sectors of several entries: copy them into a page of
      // the five-page buffer, which stays put until the queue has run.
      if (vn->nCurWPageBuf >= 5) {
        if (VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
        // Only the page cursor restarts. The spare cursor must not, since the spares filled above
        // for the rest of this write are still to be used.
        vn->nCurWPageBuf = 0;
      }
      UINT8* page = vn->pWPageBuf + vn->nCurWPageBuf * ppg * QUORIN_SECTOR_SIZE;
      ++vn->nCurWPageBuf;
      for (UINT32 i = 0; i < inPage; ++i) {
        UINT32 c;
        std::memcpy(page + i * QUORIN_SECTOR_SIZE, SglSector(pstSGL, k + i, &c),
                    QUORIN_SECTOR_SIZE);
      }
      m = page;
    }
    op.nCmd = OP_WRITE;
    op.stArg.stWr = WrArg{nVsn + k, inPage, m, sp + k * QUORIN_SPARE_SIZE};
    if (Queue(pc, op) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    k += inPage;
  }
  return STL_SUCCESS;
}

// For a ready header n carries the erase count through the nNumOfScts field, and nMark has no
// effect when the operation runs.
INT32 AsyncMark(STI_Part_Context* pc, UINT32 nVsn, UINT32 n, UINT8 nMark, UINT32 nFlag) {
  Operation op{};
  op.nCmd = nFlag == VN_MARK_HEADER    ? OP_HEADER_MARK
            : nFlag == VN_MARK_STATE   ? OP_STATE_MARK
            : nFlag == VN_MARK_GARBAGE ? OP_GARBAGE_MARK
                                       : OP_READY_HEADER;
  op.stArg.stVm = VmArg{nVsn, n, nMark};
  return Queue(pc, op);
}
// The block number is relative to the partition and held in 16 bits, so it must stay below 65536.
INT32 AsyncErase(STI_Part_Context* pc, UINT32 nVun) {
  Operation op{};
  op.nCmd = OP_ERASE;
  op.stArg.stEr = ErArg{(UINT16)(pc->stSHPC.nBlksPerUnit * nVun), (UINT16)pc->stSHPC.nBlksPerUnit};
  return Queue(pc, op);
}
// Only the pointer is queued. The argument and the units it lists must stay valid and unchanged
// until the operation has run.
INT32 AsyncMErase(STI_Part_Context* pc, MEUArg* a) {
  Operation op{};
  op.nCmd = OP_MERASE;
  op.stArg.stMEr = MErArg{a};
  return Queue(pc, op);
}
// The source numbers are copied into the operation, so paSrc may be reused at once. The data is
// read only when the copy runs; the queue's order ensures that writes queued earlier to those
// sources land first. The limit of four matches the arrays filled here and in CopyNow.
INT32 AsyncCopy(STI_Part_Context* pc, const UINT32* paSrc, UINT32 nDst, UINT32 n) {
  if (n == 0 || n > 4) return STL_CRITICAL_ERROR;
  Operation op{};
  op.nCmd = OP_COPY;
  op.stArg.stCp.nDstVsn = nDst;
  op.stArg.stCp.nNumOfScts = n;
  for (UINT32 i = 0; i < n; ++i) op.stArg.stCp.aSrcVsn[i] = paSrc[i];
  return Queue(pc, op);
}

// Runs the volume queue for at most nQuantum ms (0: to the end). Elapsed time
// is the larger of the clock and the device time the run has modelled, so the
// budget holds on a host whose flash model costs no time.
INT32 AsyncSync(STI_Part_Context* pc, UINT32 nQuantum) {
  // The queue belongs to the volume, so a run started for one partition also carries out the
  // operations of the others. Each operation is therefore executed with its own partition's
  // context, opc, not with pc.
  OQ_Context* q = pc->pstVNC->pstOQC;
  SH_Vol_Context& g = VolGeo(pc);
  OAM_ResetTimer();
  UINT64 deviceUs = 0;
  for (;;) {
    Operation op;
    if (OQ_Get(q, &op) != STL_SUCCESS) {
      return BML_FlushOp(pc->nVol, 0) == BML_SUCCESS ? STL_SYNC_COMPLETE : STL_CRITICAL_ERROR;
    }
    STI_Part_Context* opc = nullptr;
    for (STI_Part_Context* p : gpstSTIPart)
      if (p != nullptr && p->pstVNC == op.pstVNC) opc = p;
    if (opc == nullptr) continue;  // its partition went away
    // The budget is checked after an operation has been taken, and a spent budget only marks it as
    // the last. Each call that finds runnable work thus makes progress, however small nQuantum is.
    BOOL last = FALSE;
    UINT64 remainingUs = 0;
    if (nQuantum != 0) {
      UINT64 elapsedUs = (UINT64)OAM_GetTime() * 1000;
      if (deviceUs > elapsedUs) elapsedUs = deviceUs;
      if (elapsedUs >= (UINT64)nQuantum * 1000)
        last = TRUE;
      else
        remainingUs = (UINT64)nQuantum * 1000 - elapsedUs;
    }
    INT32 r = STL_SUCCESS;
    switch (op.nCmd) {
      case OP_ERASE: {
        UINT32 fit = op.stArg.stEr.nNumOfBlks;
        if (nQuantum != 0) {
          // nTeTime is in nanoseconds, hence the factor of 1000. With 5000 us left and 2000000 ns
          // per erase, 2 blocks fit; a 4-block erase does two, adds 4000 us to deviceUs and puts
          // the other two back. At least one block is always erased.
          UINT64 f = last ? 1 : remainingUs * 1000 / (g.nTeTime ? g.nTeTime : 1);
          fit = f == 0 ? 1 : (f < fit ? (UINT32)f : fit);
        }
        if (fit < op.stArg.stEr.nNumOfBlks) {
          Operation rest = op;
          rest.stArg.stEr.nVbn = (UINT16)(op.stArg.stEr.nVbn + fit);
          rest.stArg.stEr.nNumOfBlks = (UINT16)(op.stArg.stEr.nNumOfBlks - fit);
          // The remainder returns to the front, ahead of operations that may rely on the erase.
          // Taking the operation out has just freed the slot it needs. Setting last then ends the
          // run, which would otherwise fetch the remainder straight away.
          if (OQ_RePut(q, &rest) != STL_SUCCESS) return STL_CRITICAL_ERROR;
          last = TRUE;
        }
        r = EraseBlocks(opc, op.stArg.stEr.nVbn, fit);
        deviceUs += (UINT64)fit * g.nTeTime / 1000;
        break;
      }
      case OP_WRITE:
      case OP_HEADER_WRITE: {
        UINT32 n = op.stArg.stWr.nNumOfScts;
        if (nQuantum != 0) {
          // nPgProgTime is in microseconds: 500 us left at 200 us a page allows 2 pages, or 8
          // sectors at four per page. One page is always granted, and AsyncWrite queues no more
          // than a page at a time, so its operations go out whole.
          UINT64 pages = last ? 1 : remainingUs / (g.nPgProgTime ? g.nPgProgTime : 1);
          if (pages == 0) pages = 1;
          UINT64 fit = pages * g.nSctsPerPg;
          if (fit < n) {
            Operation rest = op;
            rest.stArg.stWr.nDstVsn += (UINT32)fit;
            rest.stArg.stWr.nNumOfScts -= (UINT32)fit;
            rest.stArg.stWr.pMainBuf += fit * QUORIN_SECTOR_SIZE;
            rest.stArg.stWr.pSpareBuf += fit * QUORIN_SPARE_SIZE;
            if (OQ_RePut(q, &rest) != STL_SUCCESS) return STL_CRITICAL_ERROR;
            n = (UINT32)fit;
            last = TRUE;
          }
        }
        r = ProgramRun(opc, Abs(opc, op.stArg.stWr.nDstVsn), n, op.stArg.stWr.pMainBuf,
                       op.stArg.stWr.pSpareBuf);
        // Rounds up to whole pages: 5 sectors at four per page are charged as 2 programs.
        deviceUs += (UINT64)((n + g.nSctsPerPg - 1) / g.nSctsPerPg) * g.nPgProgTime;
        break;
      }
      case OP_STATE_MARK:
        r = ProgramMark(opc, Abs(opc, op.stArg.stVm.nVsn), op.stArg.stVm.nNumOfScts,
                        op.stArg.stVm.nMark, VN_MARK_STATE);
        deviceUs += g.nPgProgTime;
        break;
      case OP_HEADER_MARK:
        r = ProgramMark(opc, Abs(opc, op.stArg.stVm.nVsn), op.stArg.stVm.nNumOfScts,
                        op.stArg.stVm.nMark, VN_MARK_HEADER);
        deviceUs += g.nPgProgTime;
        break;
      case OP_GARBAGE_MARK:
        r = ProgramMark(opc, Abs(opc, op.stArg.stVm.nVsn), op.stArg.stVm.nNumOfScts,
                        op.stArg.stVm.nMark, VN_MARK_GARBAGE);
        deviceUs += g.nPgProgTime;
        break;
      case OP_READY_HEADER:
        r = ProgramMark(opc, Abs(opc, op.stArg.stVm.nVsn), op.stArg.stVm.nNumOfScts, 0,
                        VN_MARK_READY);
        deviceUs += g.nPgProgTime;
        break;
      case OP_COPY:
        r = CopyNow(opc, op.stArg.stCp.aSrcVsn, op.stArg.stCp.nDstVsn, op.stArg.stCp.nNumOfScts);
        deviceUs += g.nPgProgTime + g.nTrTime / 1000;
        break;
      case OP_MERASE:
        r = MEraseNow(opc, op.stArg.stMEr.pstMEUArg);
        deviceUs += g.nTeTime / 1000;
        break;
      default:
        r = STL_CRITICAL_ERROR;
        break;
    }
    // The failed operation has already left the queue; those behind it stay there for a later run.
    if (r != STL_SUCCESS) return STL_CRITICAL_ERROR;
    // Completion is reported only when the queue is empty and the flush succeeded, so a caller can
    // take it to mean that nothing is pending on the volume.
    if (last)
      return q->nCount == 0 ? (BML_FlushOp(pc->nVol, 0) == BML_SUCCESS ? STL_SYNC_COMPLETE
                                                                       : STL_CRITICAL_ERROR)
                            : STL_SYNC_INCOMPLETE;
  }
}

// Goes round the queue exactly once, putting back the operations of other partitions in their old
// order: A1 B1 A2 C1 cleared for A leaves B1 C1. The count is read beforehand because the loop
// changes it.
INT32 AsyncRemoveOp(STI_Part_Context* pc) {
  OQ_Context* q = pc->pstVNC->pstOQC;
  UINT32 n = q->nCount;
  for (UINT32 i = 0; i < n; ++i) {
    Operation op;
    if (OQ_Get(q, &op) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    if (op.pstVNC != pc->pstVNC && OQ_Put(q, &op) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  }
  return STL_SUCCESS;
}

// The entries are matched to VN_Ops by position, so both tables must follow its member order.
// Reads and spare checks are shared with the asynchronous table because they drain the queue
// themselves, and ChkSInfo works only on the buffers it is given.
constexpr VN_Ops kSyncOps = {SyncRead,   GetSInfo, SyncWrite, SyncMark,     SyncErase,
                             SyncMErase, SyncCopy, SyncSync,  SyncRemoveOp, ChkSInfo};
constexpr VN_Ops kAsyncOps = {SyncRead,    GetSInfo,  AsyncWrite, AsyncMark,     AsyncErase,
                              AsyncMErase, AsyncCopy, AsyncSync,  AsyncRemoveOp, ChkSInfo};

}  // namespace

// ---- Creation ---------------------------------------------------------------------------

INT32 VN_Create(STI_Part_Context* pc) {
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  VN_Context* vn = Alloc<VN_Context>(1, 0);
  if (vn == nullptr) return STL_CRITICAL_ERROR;
  // The context is attached before its buffers are allocated so that VN_Destroy can release a
  // partly built one; the zero fill leaves the missing buffers null.
  pc->pstVNC = vn;
  vn->nVol = pc->nVol;
  vn->nPartID = pc->nPartID;
  vn->pRSpareBuf = Alloc<UINT8>(ppg * QUORIN_SPARE_SIZE, 0xFF);
  vn->pMSpareBuf = Alloc<UINT8>(ppg * QUORIN_SPARE_SIZE, 0xFF);
  // Room for a whole unit's worth of sectors with their partners and snapshots.
  UINT32 wsp = pc->stSHPC.nSnapshots * 256 + pc->stSHPC.nLogSctsPerUnit * 32 - 256;
  // With one snapshot and 128 logical sectors the sum above is 4096 bytes. The floor makes room
  // for the spares of a full unit plus four sectors, so FillSpare can serve a write of that size
  // after a wrap.
  if (wsp < (pc->stSHPC.nVirSctsPerUnit + 4) * QUORIN_SPARE_SIZE)
    wsp = (pc->stSHPC.nVirSctsPerUnit + 4) * QUORIN_SPARE_SIZE;
  vn->nWSpareBufBytes = wsp;
  vn->pWSpareBuf = Alloc<UINT8>(wsp, 0xFF);
  vn->pRMainBuf = Alloc<UINT8>(ppg * QUORIN_SECTOR_SIZE, 0xFF);
  vn->pSpareInternalStatic = Alloc<UINT8>(ppg * QUORIN_SPARE_SIZE, 0xFF);
  // 2560 bytes per sector position is five sectors of 512 bytes, giving five pages. This must
  // agree with the limit of 5 in AsyncWrite.
  vn->pWPageBuf = Alloc<UINT8>(ppg * 2560, 0xFF);
  if (VolGeo(pc).bMErasePol) vn->pMEBList = Alloc<UINT32>(STL_MAX_MERASE_BLKS, 0xFF);
  vn->pstOQC = pc->pstVol->pstOQC;
  vn->stOps = IsAsync(pc) ? kAsyncOps : kSyncOps;
  if (!vn->pRSpareBuf || !vn->pMSpareBuf || !vn->pWSpareBuf || !vn->pRMainBuf ||
      !vn->pSpareInternalStatic || !vn->pWPageBuf || (VolGeo(pc).bMErasePol && !vn->pMEBList) ||
      (IsAsync(pc) && vn->pstOQC == nullptr)) {
    VN_Destroy(pc);
    return STL_CRITICAL_ERROR;
  }
  return STL_SUCCESS;
}

// Releases only what VN_Create allocated. The queue is shared by the volume's partitions and
// stays. Clearing pstVNC makes a second call harmless and stops AsyncSync from matching operations
// to this partition.
void VN_Destroy(STI_Part_Context* pc) {
  VN_Context* vn = pc->pstVNC;
  if (vn == nullptr) return;
  OAM_Free(vn->pRSpareBuf);
  OAM_Free(vn->pMSpareBuf);
  OAM_Free(vn->pWSpareBuf);
  OAM_Free(vn->pRMainBuf);
  OAM_Free(vn->pSpareInternalStatic);
  OAM_Free(vn->pWPageBuf);
  OAM_Free(vn->pMEBList);
  OAM_Free(vn);
  pc->pstVNC = nullptr;
}

void VN_ResetBuffers(STI_Part_Context* pc) {
  VN_Context* vn = pc->pstVNC;
  // Queued writes point into both buffers, so they have to run before the cursors go back to zero
  // and the space is handed out again.
  if (IsAsync(pc) && vn->pstOQC->nCount != 0) VN_Drain(pc);
  vn->nCurWSpareBuf = 0;
  vn->nCurWPageBuf = 0;
}

// Runs the volume's whole queue without a time limit. A synchronous volume or an empty queue
// counts as complete at once, and in those cases no flush is issued.
INT32 VN_Drain(STI_Part_Context* pc) {
  if (!IsAsync(pc) || pc->pstVNC == nullptr || pc->pstVNC->pstOQC == nullptr)
    return STL_SYNC_COMPLETE;
  if (pc->pstVNC->pstOQC->nCount == 0) return STL_SYNC_COMPLETE;
  return AsyncSync(pc, 0);
}

// ---- Operation queue ------------------------------------------------------------------

OQ_Context* OQ_Create(UINT32 nQSize) {
  OQ_Context* q = Alloc<OQ_Context>(1, 0);
  if (q == nullptr) return nullptr;
  q->nQSize = nQSize;
  q->pstOps = Alloc<Operation>(nQSize, 0);
  if (q->pstOps == nullptr) {
    OAM_Free(q);
    return nullptr;
  }
  return q;
}

void OQ_Destroy(OQ_Context* q) {
  if (q == nullptr) return;
  OAM_Free(q->pstOps);
  OAM_Free(q);
}

// A ring: entries go in at nHead and come out at nTail. The two are equal both when it is full and
// when it is empty, so nCount decides. The operation is copied, but the buffers it points to are
// not.
INT32 OQ_Put(OQ_Context* q, const Operation* op) {
  if (q->nCount >= q->nQSize) return STL_CRITICAL_ERROR;
  q->pstOps[q->nHead] = *op;
  q->nHead = (q->nHead + 1) % q->nQSize;
  ++q->nCount;
  return STL_SUCCESS;
}

INT32 OQ_Get(OQ_Context* q, Operation* op) {
  // AsyncSync takes this result as the end of the queue, not as a fault.
  if (q->nCount == 0) return STL_REQUEST_FAIL;
  *op = q->pstOps[q->nTail];
  q->nTail = (q->nTail + 1) % q->nQSize;
  --q->nCount;
  return STL_SUCCESS;
}

INT32 OQ_RePut(OQ_Context* q, const Operation* op) {
  if (q->nCount >= q->nQSize) return STL_CRITICAL_ERROR;
  // Adding nQSize before subtracting keeps the unsigned value from wrapping below zero: with 8
  // slots, tail 0 steps back to 7.
  q->nTail = (q->nTail + q->nQSize - 1) % q->nQSize;
  q->pstOps[q->nTail] = *op;
  ++q->nCount;
  return STL_SUCCESS;
}

// ---- Map buffers ----------------------------------------------------------------------

INT32 SBM_Create(STI_Part_Context* pc) {
  SBM_Context* s = Alloc<SBM_Context>(1, 0);
  if (s == nullptr) return STL_CRITICAL_ERROR;
  pc->pstSBMC = s;
  s->nTotalSamBufs = pc->stSHPC.nTotalSamBufs;
  s->nTotalLogUnits = pc->stSHPC.nTotalLogUnits;
  // Clears the lowest bit, so an odd sector count is rounded down: 127 gives 126 bytes per map.
  s->nSamBytes = pc->stSHPC.nLogSctsPerUnit & ~1u;
  s->nVol = pc->nVol;
  s->nPartID = pc->nPartID;
  s->nHead = SBM_NONE;
  // All maps are slices of this one block and the free list only holds pointers into it, so
  // SBM_Destroy invalidates any buffer still in use.
  s->pSamBuffer = Alloc<UINT8>(s->nSamBytes * s->nTotalSamBufs, 0xFF);
  s->pFreeSamBufList = Alloc<UINT8*>(s->nTotalSamBufs, 0);
  s->pstPolicyList = Alloc<PolicyList>(s->nTotalLogUnits, 0xFF);
  if (!s->pSamBuffer || !s->pFreeSamBufList || !s->pstPolicyList) {
    SBM_Destroy(pc);
    return STL_CRITICAL_ERROR;
  }
  for (UINT32 i = 0; i < s->nTotalSamBufs; ++i)
    s->pFreeSamBufList[i] = s->pSamBuffer + i * s->nSamBytes;
  s->nFreeSamBufCnt = s->nTotalSamBufs;
  return STL_SUCCESS;
}

void SBM_Destroy(STI_Part_Context* pc) {
  SBM_Context* s = pc->pstSBMC;
  if (s == nullptr) return;
  OAM_Free(s->pSamBuffer);
  OAM_Free(s->pFreeSamBufList);
  OAM_Free(s->pstPolicyList);
  OAM_Free(s);
  pc->pstSBMC = nullptr;
}

UINT8* SBM_AllocBuf(SBM_Context* s) {
  if (s->nFreeSamBufCnt == 0) return nullptr;
  return s->pFreeSamBufList[--s->nFreeSamBufCnt];
}

// p must come from SBM_AllocBuf of the same manager and be returned once; only the number of free
// buffers is checked. The list works as a stack, so the buffer returned last is handed out first.
INT32 SBM_FreeBuf(SBM_Context* s, UINT8* p) {
  if (s->nFreeSamBufCnt >= s->nTotalSamBufs) return STL_CRITICAL_ERROR;
  s->pFreeSamBufList[s->nFreeSamBufCnt++] = p;
  return STL_SUCCESS;
}

// The list is a ring, so even a sole member links to itself and a listed unit never has SBM_NONE
// as its next. Numbers out of range count as not listed.
BOOL SBM_IsListed(SBM_Context* s, UINT32 nLun) {
  return nLun < s->nTotalLogUnits && s->pstPolicyList[nLun].nNext != SBM_NONE;
}

namespace {
// nHead is the most recently used unit, nNext leads to older ones and the head's nPrev is the
// oldest. x must be listed. Removing the head passes the role to the next older unit, and removing
// the sole member empties the list.
void Unlink(SBM_Context* s, UINT16 x) {
  PolicyList* l = s->pstPolicyList;
  if (l[x].nNext == x) {
    s->nHead = SBM_NONE;
  } else {
    l[l[x].nPrev].nNext = l[x].nNext;
    l[l[x].nNext].nPrev = l[x].nPrev;
    if (s->nHead == x) s->nHead = l[x].nNext;
  }
  l[x].nNext = l[x].nPrev = SBM_NONE;
}
// Inserts x just before y (on the least recently used side of y).
void InsertBefore(SBM_Context* s, UINT16 x, UINT16 y) {
  // x must be unlinked first. It takes the nPrev side of y; when y is the head, that place is the
  // old end of the ring, so x becomes the oldest unless the caller then moves nHead to it.
  PolicyList* l = s->pstPolicyList;
  UINT16 p = l[y].nPrev;
  l[x].nPrev = p;
  l[x].nNext = y;
  l[p].nNext = x;
  l[y].nPrev = x;
}
}  // namespace

INT32 SBM_Referenced(SBM_Context* s, UINT32 nLun, UINT32 nPolicy) {
  if (nLun >= s->nTotalLogUnits) return STL_CRITICAL_ERROR;
  PolicyList* l = s->pstPolicyList;
  UINT16 x = (UINT16)nLun;
  if (SBM_IsListed(s, nLun)) {
    if (nPolicy == STL_LFU_POLICY) {
      if (s->nHead == x) return STL_SUCCESS;
      // Under this policy a listed unit climbs one place per reference. In the ring A B C with
      // head A, referencing C gives A C B. The neighbour has to be noted before Unlink clears the
      // links.
      UINT16 p = l[x].nPrev;  // its more recently used neighbour
      BOOL pWasHead = s->nHead == p;
      Unlink(s, x);
      if (s->nHead == SBM_NONE) {
        l[x].nNext = l[x].nPrev = x;
        s->nHead = x;
        return STL_SUCCESS;
      }
      InsertBefore(s, x, p);
      // Passing the head needs this extra step: referencing B in A B C puts it before A, and
      // without moving nHead it would count as the oldest instead of giving B A C.
      if (pWasHead) s->nHead = x;
      return STL_SUCCESS;
    }
    Unlink(s, x);
  }
  if (s->nHead == SBM_NONE) {
    l[x].nNext = l[x].nPrev = x;
    s->nHead = x;
    return STL_SUCCESS;
  }
  // Under STL_LRU_POLICY the unit becomes the head. Under another policy nHead stays, so a newly
  // listed unit enters at the oldest end and is the first candidate for eviction until it climbs.
  InsertBefore(s, x, s->nHead);
  if (nPolicy == STL_LRU_POLICY) s->nHead = x;
  return STL_SUCCESS;
}

INT32 SBM_Dereferenced(SBM_Context* s, UINT32 nLun) {
  if (!SBM_IsListed(s, nLun)) return STL_CRITICAL_ERROR;
  Unlink(s, (UINT16)nLun);
  return STL_SUCCESS;
}

// Walks from the oldest unit towards the head, skipping the current unit and the protected one. In
// the ring 5 2 9 with head 5, current 9 and protected 2, the victim is 5. The victim stays listed;
// the caller has to dereference it. On failure pVictim is not written.
INT32 SBM_SelectVictim(SBM_Context* s, UINT32 nCurLun, UINT32* pVictim) {
  if (s->nHead == SBM_NONE) return STL_CRITICAL_ERROR;
  UINT16 x = s->pstPolicyList[s->nHead].nPrev;
  for (UINT32 i = 0; i < s->nTotalSamBufs; ++i) {
    if (x != nCurLun && !(s->bProtect && x == s->nProtectLun)) {
      *pVictim = x;
      return STL_SUCCESS;
    }
    // The head is the last candidate; going on would wrap round to the oldest unit again.
    if (x == s->nHead) break;
    x = s->pstPolicyList[x].nPrev;
  }
  return STL_CRITICAL_ERROR;
}

// Holds one unit at a time, so a second call replaces the first. Protection affects only victim
// selection; the unit can still be dereferenced.
void SBM_SetProtection(SBM_Context* s, UINT32 nLun) {
  s->bProtect = TRUE;
  s->nProtectLun = nLun;
}
void SBM_ClearProtection(SBM_Context* s) { s->bProtect = FALSE; }
