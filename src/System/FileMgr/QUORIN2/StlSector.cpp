// Sector-map operations of the sector translation layer, one logical unit
// at a time: reads, single- and multi-sector writes with the two-sector
// write cache, the known sectors that spare partner reads, and the pair
// discipline of the on-flash format, map snapshots, deletion and secure
// deletion.
//
// Relies on the units file (StlUnit.cpp) for map reconstruction,
// allocation, garbage collection and merging, and on the virtual NAND
// (StlVNand.cpp) for every flash access. Allocates nothing: the
// per-partition buffers are reset at the start of every operation.
#include <cstring>

#include "Quorin2OAM.h"
#include "StlInternal.h"

namespace {

constexpr UINT32 kEccRead = BML_FLAG_ECC_ON;

SAMT* Sam(STI_Part_Context* pc, UINT32 nLun) { return pc->pstSMC->pstLogUnitInfo[nLun].pSam; }
LogUnitInfo& Lui(STI_Part_Context* pc, UINT32 nLun) { return pc->pstSMC->pstLogUnitInfo[nLun]; }
UINT32 Nlog(STI_Part_Context* pc) { return pc->stSHPC.nLogSctsPerUnit; }

BOOL HalfInvalid(const SAMT& e, UINT32 half) {
  return half ? (e.nOffset & 0x80) != 0 : (e.nDepth & 0x80) != 0;
}

// ---- Write cache ---------------------------------------------------------------------

BOOL LookUpCache(STI_Part_Context* pc, UINT32 nLsn, UINT8* pBuf) {
  WriteCache& c = pc->stSHPC.stWriteCache;
  if (c.nLsn == SM_LSN_CACHE_EMPTY || (nLsn & ~1u) != c.nLsn || !c.stEntry[nLsn & 1].bValid)
    return FALSE;
  std::memcpy(pBuf, c.stEntry[nLsn & 1].aBuf, QUORIN_SECTOR_SIZE);
  return TRUE;
}

INT32 ReplaceCache(STI_Part_Context* pc, UINT32 nFirstLsn, const UINT8* pFirst,
                   const UINT8* pSecond) {
  if (nFirstLsn & 1) return STL_INVALID_PARAM;
  WriteCache& c = pc->stSHPC.stWriteCache;
  c.nLsn = nFirstLsn;
  const UINT8* src[2] = {pFirst, pSecond};
  for (UINT32 i = 0; i < 2; ++i) {
    c.stEntry[i].bValid = src[i] != nullptr;
    if (src[i] != nullptr) std::memcpy(c.stEntry[i].aBuf, src[i], QUORIN_SECTOR_SIZE);
  }
  return STL_SUCCESS;
}

void UpdateCache(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, BOOL bDelete,
                 const UINT8* pBuf) {
  WriteCache& c = pc->stSHPC.stWriteCache;
  if (c.nLsn == SM_LSN_CACHE_EMPTY) return;
  for (UINT32 i = 0; i < 2; ++i) {
    UINT32 s = c.nLsn + i;
    if (s < nLsn || s >= nLsn + nNumOfScts) continue;
    if (bDelete) {
      c.stEntry[i].bValid = FALSE;
    } else {
      std::memcpy(c.stEntry[i].aBuf, pBuf + (s - nLsn) * QUORIN_SECTOR_SIZE, QUORIN_SECTOR_SIZE);
      c.stEntry[i].bValid = TRUE;
    }
  }
}

// ---- Known sectors ---------------------------------------------------------------------

PartnerSlot& SlotOf(STI_Part_Context* pc, UINT32 nLsn) {
  // The sectors of interest lie at the ends of pages and clusters, a stride
  // that a plain modulo, and a single multiplication as well, fold into a
  // fraction of the slots: the number is mixed through two rounds first.
  UINT32 h = nLsn;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return pc->pstSMC->astPartner[h & (SM_PARTNER_SLOTS - 1)];
}

BOOL LookUpKnown(STI_Part_Context* pc, UINT32 nLsn, UINT8* pBuf) {
  const PartnerSlot& k = SlotOf(pc, nLsn);
  if (k.nLsn != nLsn) return FALSE;
  std::memcpy(pBuf, k.aBuf, QUORIN_SECTOR_SIZE);
  return TRUE;
}

void NoteKnown(STI_Part_Context* pc, UINT32 nLsn, const UINT8* pBuf) {
  PartnerSlot& k = SlotOf(pc, nLsn);
  k.nLsn = nLsn;
  std::memcpy(k.aBuf, pBuf, QUORIN_SECTOR_SIZE);
}

// Before a write or deletion of [nLsn, nLsn + n): whatever it leaves on the
// flash (a write may fail half way), no slot keeps older bytes for it.
void ForgetKnown(STI_Part_Context* pc, UINT32 nLsn, UINT32 n) {
  for (PartnerSlot& k : pc->pstSMC->astPartner)
    if (k.nLsn != SM_LSN_CACHE_EMPTY && k.nLsn - nLsn < n) k.nLsn = SM_LSN_CACHE_EMPTY;
}

void ForgetDepth(STI_Part_Context* pc, UINT32 nLun, UINT32 nDepth) {
  SAMT* sam = Sam(pc, nLun);
  for (UINT32 i = 0; i < Nlog(pc) / 2; ++i)
    if ((sam[i].nDepth & 0x7F) == nDepth) sam[i] = SAMT{SM_SAM_FREE, SM_SAM_FREE};
}

// Reads one sector through the map for the write path.
INT32 ReadOneSector(STI_Part_Context* pc, UINT32 nLsn, UINT8* pBuf, BOOL* pValid) {
  UINT32 lun = nLsn / Nlog(pc), r = nLsn % Nlog(pc);
  *pValid = FALSE;
  std::memset(pBuf, 0xFF, QUORIN_SECTOR_SIZE);
  SAMT* sam = Sam(pc, lun);
  if (sam == nullptr) return STL_SUCCESS;
  SAMT e = sam[r / 2];
  if (HalfInvalid(e, r & 1)) return STL_SUCCESS;
  VirUnitInfo* u = _FindDepth(pc, lun, e.nDepth & 0x7F);
  if (u == nullptr) {
    ForgetDepth(pc, lun, e.nDepth & 0x7F);
    return STL_SUCCESS;
  }
  if (LookUpKnown(pc, nLsn, pBuf)) {
    *pValid = TRUE;
    return STL_SUCCESS;
  }
  UINT32 vsn = DataVsn(pc, u->nVun, (e.nOffset & 0x7F) * 2 + (r & 1));
  INT32 res = 0;
  for (int t = 0; t < STL_READ_TRIES; ++t) {
    res = pc->pstVNC->stOps.Read(pc, vsn, 1, pBuf, nullptr, kEccRead);
    if (res >= 0) break;
  }
  if (res == BML_READ_ERROR || QUORIN_MAJOR(res) == BML_READ_ERROR) return STL_USERDATA_ERROR;
  if (res != 0) return STL_CRITICAL_ERROR;
  *pValid = TRUE;
  NoteKnown(pc, nLsn, pBuf);
  return STL_SUCCESS;
}

// A partner from the cache or the flash into a half of the two-sector buffer.
INT32 GetPartner(STI_Part_Context* pc, UINT32 nLsn, UINT8** ppBuf, BOOL* pValid) {
  UINT8* b = SM_GetBiSct(pc);
  if (b == nullptr) return STL_CRITICAL_ERROR;
  *ppBuf = b;
  if (LookUpCache(pc, nLsn, b)) {
    *pValid = TRUE;
    return STL_SUCCESS;
  }
  return ReadOneSector(pc, nLsn, b, pValid);
}

void AddEntry(SGL* s, UINT8* p, UINT16 n, UINT8 flag) {
  if (flag == SGL_ENTRY_USER_DATA && s->nElements > 0 &&
      s->stSGLEntry[s->nElements - 1].nFlag == SGL_ENTRY_USER_DATA) {
    s->stSGLEntry[s->nElements - 1].nSectors =
        (UINT16)(s->stSGLEntry[s->nElements - 1].nSectors + n);
    return;
  }
  s->stSGLEntry[s->nElements++] = SGLEntry{p, n, flag};
}

INT32 SnapshotEntry(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nLun, SGL* s) {
  UINT8* img = SM_GetSnapshotBuf(pc);
  if (img == nullptr || _MakeSnapshot(pc, u, nLun, img) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  if (s->nElements >= QUORIN_MAX_SGL_ENTRIES) return STL_CRITICAL_ERROR;
  AddEntry(s, img, 2, SGL_ENTRY_META_DATA);
  return STL_SUCCESS;
}

// Writes a run and commits it in the same program: the run's last sector
// carries the commit state, so a run cut short by a power failure has no
// committed sector and is ignored when the map is rebuilt.
INT32 WriteAndCommit(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nFirstOff, UINT32 nScts, SGL* s,
                     UINT32 nLsn) {
  VN_Ops& vn = pc->pstVNC->stOps;
  if (vn.Write(pc, DataVsn(pc, u->nVun, nFirstOff), nScts, s, nLsn & ~1u,
               VN_WRITE_DATA | VN_WRITE_COMMIT) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  return STL_SUCCESS;
}

BOOL HeadFull(STI_Part_Context* pc, VirUnitInfo* h) {
  return h == nullptr || h->nUsableOffset + 1u >= pc->stSHPC.nFreeSctsPerUnit ||
         _CalUsableScts(pc, h) < 2;
}

// The sectors from `nLsn` on that a run into `u` can take: its usable
// sectors, one fewer for an odd start, whose leading partner takes a place.
UINT32 RunRoom(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nLsn) {
  UINT32 usable = _CalUsableScts(pc, u);
  if (nLsn & 1) usable = usable ? usable - 1 : 0;
  return usable;
}

// Writes a run of one logical unit into `u`, pairs completed with partners.
// The map entries of the run point at the new pairs only once the run is on
// the flash: a failure on the way (a partner that cannot be read, a failed
// program) leaves them as they were, so that they never name offsets that
// a later run fills with other sectors.
INT32 WriteRun(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nLsn, UINT32 n, UINT8* pBuf,
               UINT32* pWritten) {
  UINT32 usable = RunRoom(pc, u, nLsn);
  if (n > usable) n = usable;
  if (n == 0) return STL_SUCCESS;
  UINT32 lun = nLsn / Nlog(pc);
  SAMT* sam = Sam(pc, lun);
  SAMT saved[STL_MAX_SAM_ENTRIES];
  UINT32 firstPair = (nLsn % Nlog(pc)) / 2, pairs = 0;
  auto fail = [&](INT32 r) {
    for (UINT32 i = 0; i < pairs; ++i) sam[firstPair + i] = saved[i];
    return r;
  };
  SGL sgl{};
  UINT32 firstOff = u->nUsableOffset, off = firstOff;
  UINT32 cur = nLsn, end = nLsn + n;
  while (cur < end) {
    if (_IsSnapshotPos(pc, off)) {
      if (SnapshotEntry(pc, u, lun, &sgl) != STL_SUCCESS) return fail(STL_CRITICAL_ERROR);
      off += 2;
    }
    UINT32 pair = cur & ~1u;
    SAMT& e = sam[(pair % Nlog(pc)) / 2];
    BOOL firstValid = TRUE, secondValid = TRUE;
    if (sgl.nElements + 2 > QUORIN_MAX_SGL_ENTRIES) return fail(STL_CRITICAL_ERROR);
    if (cur & 1) {
      UINT8* pb;
      BOOL v;
      INT32 r = GetPartner(pc, cur - 1, &pb, &v);
      if (r != STL_SUCCESS) return fail(r);
      AddEntry(&sgl, pb, 1, v ? SGL_ENTRY_BISCT_VALID_DATA : SGL_ENTRY_BISCT_INVALID_DATA);
      AddEntry(&sgl, pBuf + (cur - nLsn) * QUORIN_SECTOR_SIZE, 1, SGL_ENTRY_USER_DATA);
      firstValid = v;
    } else if (cur + 1 < end) {
      AddEntry(&sgl, pBuf + (cur - nLsn) * QUORIN_SECTOR_SIZE, 2, SGL_ENTRY_USER_DATA);
    } else {
      AddEntry(&sgl, pBuf + (cur - nLsn) * QUORIN_SECTOR_SIZE, 1, SGL_ENTRY_USER_DATA);
      UINT8* pb;
      BOOL v;
      INT32 r = GetPartner(pc, cur + 1, &pb, &v);
      if (r != STL_SUCCESS) return fail(r);
      AddEntry(&sgl, pb, 1, v ? SGL_ENTRY_BISCT_VALID_DATA : SGL_ENTRY_BISCT_INVALID_DATA);
      secondValid = v;
    }
    saved[pairs++] = e;
    e.nDepth = (UINT8)(u->nDepth | (firstValid ? 0 : 0x80));
    e.nOffset = (UINT8)(off / 2 | (secondValid ? 0 : 0x80));
    off += 2;
    cur = pair + 2;
  }
  if (WriteAndCommit(pc, u, firstOff, off - firstOff, &sgl, nLsn) != STL_SUCCESS)
    return fail(STL_CRITICAL_ERROR);
  u->nUsableOffset = (UINT8)off;
  *pWritten += n;
  return STL_SUCCESS;
}

VirUnitInfo* Head(STI_Part_Context* pc, UINT32 nLun) { return Lui(pc, nLun).pstVirUnitInfo; }

void GQ_Remove(GQ_Context* g, VirUnitInfo* u) {
  for (VirUnitInfo** p = &g->pstHead; *p != nullptr; p = &(*p)->pstNext) {
    if (*p == u) {
      *p = u->pstNext;
      u->pstNext = nullptr;
      --g->nCount;
      return;
    }
  }
}

BOOL InChain(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u) {
  for (VirUnitInfo* x = Head(pc, nLun); x != nullptr; x = x->pstNext)
    if (x == u) return TRUE;
  return FALSE;
}

// Rewrites a pair that lost one half into the head, keeping the other half.
INT32 CopyOneSector(STI_Part_Context* pc, UINT32 nLun, UINT32 nPairLsn) {
  if (HeadFull(pc, Head(pc, nLun)) &&
      _AllocFreeUnit(pc, nLun, ALLOC_SMALL_ECNT_UNIT) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  SM_ResetCursors(pc);
  VirUnitInfo* h = Head(pc, nLun);
  UINT8* a = SM_GetBiSct(pc);
  UINT8* b = SM_GetBiSct(pc);
  BOOL va, vb;
  INT32 r = ReadOneSector(pc, nPairLsn, a, &va);
  if (r == STL_SUCCESS) r = ReadOneSector(pc, nPairLsn + 1, b, &vb);
  if (r != STL_SUCCESS) return r;
  SGL sgl{};
  UINT32 off = h->nUsableOffset, first = off;
  BOOL snap = _IsSnapshotPos(pc, off);
  if (snap) {
    if (SnapshotEntry(pc, h, nLun, &sgl) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    off += 2;
  }
  AddEntry(&sgl, a, 1, va ? SGL_ENTRY_BISCT_VALID_DATA : SGL_ENTRY_BISCT_INVALID_DATA);
  AddEntry(&sgl, b, 1, vb ? SGL_ENTRY_BISCT_VALID_DATA : SGL_ENTRY_BISCT_INVALID_DATA);
  if (WriteAndCommit(pc, h, first, off + 2 - first, &sgl, nPairLsn) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  SAMT& e = Sam(pc, nLun)[(nPairLsn % Nlog(pc)) / 2];
  e.nDepth = (UINT8)((e.nDepth & 0x80) | h->nDepth);
  e.nOffset = (UINT8)((e.nOffset & 0x80) | (off / 2));
  h->nUsableOffset = (UINT8)(off + 2);
  return STL_SUCCESS;
}

// Moves the unit's valid pairs to the head and erases it at once.
INT32 PartialMergeAndErase(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u) {
  if (_ConstructSam(pc, nLun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  if (InChain(pc, nLun, u)) {
    UINT32 valid = _GetVUValidPairs(pc, nLun, u);
    if (valid != 0) {
      // The merge leaves the unit without valid pairs and collects it as garbage.
      if (_PartialMerge(pc, nLun, u) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    } else {
      LogUnitInfo& l = Lui(pc, nLun);
      if (u->pstPrev)
        u->pstPrev->pstNext = u->pstNext;
      else
        l.pstVirUnitInfo = u->pstNext;
      if (u->pstNext) u->pstNext->pstPrev = u->pstPrev;
      u->pstNext = u->pstPrev = nullptr;
      if (l.pstVirUnitInfo == nullptr && _FreeSam(pc, nLun) != STL_SUCCESS)
        return STL_CRITICAL_ERROR;
      GQ_Put(pc->pstGQC, u);
    }
  }
  if (InChain(pc, nLun, u)) return STL_CRITICAL_ERROR;
  // Wherever it went (garbage queue, or already made ready), erase it now.
  GQ_Remove(pc->pstGQC, u);
  for (VirUnitInfo** p = &pc->pstRQC->pstHead; *p != nullptr; p = &(*p)->pstNext) {
    if (*p == u) {
      *p = u->pstNext;
      --pc->pstRQC->nCount;
      break;
    }
  }
  VN_Ops& vn = pc->pstVNC->stOps;
  if (vn.Erase(pc, u->nVun) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  ++u->nEraseCnt;
  if (vn.Mark(pc, UnitVsn(pc, u->nVun, 0), u->nEraseCnt, 0, VN_MARK_READY) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  u->nUsableOffset = 0;
  u->pstNext = u->pstPrev = nullptr;
  RQ_Put(pc->pstRQC, u);
  if (pc->pstSMC->pstMaxVirUnitInfo == nullptr ||
      u->nEraseCnt > pc->pstSMC->pstMaxVirUnitInfo->nEraseCnt)
    pc->pstSMC->pstMaxVirUnitInfo = u;
  return STL_SUCCESS;
}

}  // namespace

void _CacheClear(STI_Part_Context* pc) {
  WriteCache& c = pc->stSHPC.stWriteCache;
  c.nLsn = SM_LSN_CACHE_EMPTY;
  c.stEntry[0].bValid = c.stEntry[1].bValid = FALSE;
  for (PartnerSlot& k : pc->pstSMC->astPartner) k.nLsn = SM_LSN_CACHE_EMPTY;
}

void SM_ResetCursors(STI_Part_Context* pc) {
  pc->pstSMC->nBiSctUsed = 0;
  pc->pstSMC->nSnapUsed = 0;
  pc->pstSMC->nReadBufUsed = 0;
  VN_ResetBuffers(pc);
}

UINT8* SM_GetBiSct(STI_Part_Context* pc) {
  if (pc->pstSMC->nBiSctUsed >= STL_BISECTOR_BUF_CNT) return nullptr;
  return pc->pBiSctBuffer + QUORIN_SECTOR_SIZE * pc->pstSMC->nBiSctUsed++;
}

UINT8* SM_GetSnapshotBuf(STI_Part_Context* pc) {
  if (pc->pWSnapshotBuffer == nullptr) return nullptr;
  UINT32 size = (pc->stSHPC.nSnapshots - 1) * 8192;
  if (pc->pstSMC->nSnapUsed >= size - 512) return nullptr;
  UINT8* p = pc->pWSnapshotBuffer + pc->pstSMC->nSnapUsed;
  pc->pstSMC->nSnapUsed += 1024;
  return p;
}

INT32 _MakeSnapshot(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nLun, UINT8* out) {
  _BuildHeader(pc, out, nLun, (UINT32)u->nAge << 16 | u->nDepth, u->nEraseCnt, Sam(pc, nLun));
  std::memset(out + QUORIN_SECTOR_SIZE, 0xFF, QUORIN_SECTOR_SIZE);
  return STL_SUCCESS;
}

INT32 SM_ReadSectors(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf) {
  BOOL userErr = FALSE;
  while (nNumOfScts > 0) {
    UINT32 lun = nLsn / Nlog(pc), r = nLsn % Nlog(pc);
    UINT32 share = Nlog(pc) - r;
    if (share > nNumOfScts) share = nNumOfScts;
    if (Head(pc, lun) == nullptr) {
      std::memset(pBuf, 0xFF, (size_t)share * QUORIN_SECTOR_SIZE);
    } else {
      if (_ConstructSam(pc, lun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
      SAMT* sam = Sam(pc, lun);
      UINT32 done = 0;
      while (done < share) {
        pc->pstSMC->nReadBufUsed = 0;
        UINT32 s = r + done;
        // Count a run of valid sectors at consecutive offsets of one unit.
        SAMT e = sam[s / 2];
        UINT32 run = 0;
        if (!HalfInvalid(e, s & 1)) {
          if (s & 1) {
            run = 1;
          } else {
            run = HalfInvalid(e, 1) ? 1 : 2;
          }
          BOOL open = run == 2 || (s & 1);
          UINT32 prevOff = e.nOffset & 0x7F, depth = e.nDepth & 0x7F;
          for (UINT32 p = s / 2 + 1; open && p < Nlog(pc) / 2 && done + run < share; ++p) {
            SAMT n = sam[p];
            if ((n.nDepth & 0x7F) != depth || (n.nOffset & 0x7F) != prevOff + 1 ||
                HalfInvalid(n, 0))
              break;
            if (HalfInvalid(n, 1)) {
              run += 1;
              open = FALSE;
            } else {
              run += 2;
            }
            prevOff = n.nOffset & 0x7F;
          }
          if (run > share - done) run = share - done;
        }
        UINT8* dst = pBuf + (size_t)done * QUORIN_SECTOR_SIZE;
        if (run == 0) {
          std::memset(dst, 0xFF, QUORIN_SECTOR_SIZE);
          done += 1;
          continue;
        }
        VirUnitInfo* u = _FindDepth(pc, lun, e.nDepth & 0x7F);
        if (u == nullptr) {
          std::memset(dst, 0xFF, (size_t)run * QUORIN_SECTOR_SIZE);
          ForgetDepth(pc, lun, e.nDepth & 0x7F);
          done += run;
          continue;
        }
        UINT32 dataOff = (e.nOffset & 0x7F) * 2 + (s & 1);
        INT32 res = 0;
        for (int t = 0; t < STL_READ_TRIES; ++t) {
          res = pc->pstVNC->stOps.Read(pc, DataVsn(pc, u->nVun, dataOff), run, dst, nullptr,
                                       kEccRead);
          if (res >= 0) break;
        }
        if (QUORIN_MAJOR(res) == BML_READ_ERROR)
          userErr = TRUE;
        else if (res != 0)
          return STL_CRITICAL_ERROR;
        done += run;
      }
    }
    nLsn += share;
    nNumOfScts -= share;
    pBuf += (size_t)share * QUORIN_SECTOR_SIZE;
  }
  return userErr ? STL_USERDATA_ERROR : STL_SUCCESS;
}

INT32 SM_WriteOneSector(STI_Part_Context* pc, UINT32 nLsn, UINT8* pBuf) {
  SM_ResetCursors(pc);
  ForgetKnown(pc, nLsn, 1);
  UINT32 lun = nLsn / Nlog(pc);
  if (_ConstructSam(pc, lun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  VirUnitInfo* h = Head(pc, lun);
  if (h == nullptr || h->nUsableOffset + 1u >= pc->stSHPC.nFreeSctsPerUnit) {
    if (_AllocFreeUnit(pc, lun, ALLOC_SMALL_ECNT_UNIT) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    h = Head(pc, lun);
  }
  SGL sgl{};
  UINT32 first = h->nUsableOffset, off = first;
  if (_IsSnapshotPos(pc, off)) {
    if (SnapshotEntry(pc, h, lun, &sgl) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    off += 2;
  }
  UINT32 partner = nLsn ^ 1u;
  UINT8* pb = SM_GetBiSct(pc);
  BOOL pv = FALSE;
  if (pb == nullptr) return STL_CRITICAL_ERROR;
  if (LookUpCache(pc, partner, pb)) {
    pv = TRUE;
    UpdateCache(pc, nLsn, 1, FALSE, pBuf);
  } else {
    INT32 r = ReadOneSector(pc, partner, pb, &pv);
    if (r != STL_SUCCESS) return r;
    if (nLsn & 1)
      ReplaceCache(pc, partner, pv ? pb : nullptr, pBuf);
    else
      ReplaceCache(pc, nLsn, pBuf, pv ? pb : nullptr);
  }
  UINT8 pflag = pv ? SGL_ENTRY_BISCT_VALID_DATA : SGL_ENTRY_BISCT_INVALID_DATA;
  if (nLsn & 1) {
    AddEntry(&sgl, pb, 1, pflag);
    AddEntry(&sgl, pBuf, 1, SGL_ENTRY_USER_DATA);
  } else {
    AddEntry(&sgl, pBuf, 1, SGL_ENTRY_USER_DATA);
    AddEntry(&sgl, pb, 1, pflag);
  }
  if (WriteAndCommit(pc, h, first, off + 2 - first, &sgl, nLsn) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  SAMT& e = Sam(pc, lun)[(nLsn % Nlog(pc)) / 2];
  BOOL firstValid = (nLsn & 1) ? pv : TRUE, secondValid = (nLsn & 1) ? TRUE : pv;
  e.nDepth = (UINT8)(h->nDepth | (firstValid ? 0 : 0x80));
  e.nOffset = (UINT8)(off / 2 | (secondValid ? 0 : 0x80));
  h->nUsableOffset = (UINT8)(off + 2);
  NoteKnown(pc, nLsn, pBuf);
  return _PostWrite(pc, lun);
}

INT32 SM_WriteSectors(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf,
                      UINT32* pWrittenScts) {
  SM_ResetCursors(pc);
  *pWrittenScts = 0;
  ForgetKnown(pc, nLsn, nNumOfScts);
  UINT32 lun = nLsn / Nlog(pc);
  if (_ConstructSam(pc, lun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  UpdateCache(pc, nLsn, nNumOfScts, FALSE, pBuf);
  UINT32 toEnd = (lun + 1) * Nlog(pc) - nLsn;
  if (nNumOfScts > toEnd) nNumOfScts = toEnd;
  // A request that does not fit into the head is written as two runs, the
  // first committed before the second reads the partner of an even last
  // sector. That partner is read first, so that a partner that cannot be
  // read fails the request before any of it is on the flash, as it does for
  // a request of one run.
  VirUnitInfo* h0 = Head(pc, lun);
  UINT32 last = nLsn + nNumOfScts - 1;
  if (h0 != nullptr && (last & 1) == 0 && nNumOfScts > RunRoom(pc, h0, nLsn)) {
    pc->pstSMC->nBiSctUsed = 0;
    UINT8* pb;
    BOOL v;
    INT32 r = GetPartner(pc, last + 1, &pb, &v);
    if (r != STL_SUCCESS) return r;
  }
  UINT32 written = 0;
  for (UINT32 guard = 0; written < nNumOfScts; ++guard) {
    if (guard > 8) return STL_CRITICAL_ERROR;
    VirUnitInfo* h = Head(pc, lun);
    if (h != nullptr) {
      pc->pstSMC->nBiSctUsed = 0;
      INT32 r = WriteRun(pc, h, nLsn + written, nNumOfScts - written,
                         pBuf + (size_t)written * QUORIN_SECTOR_SIZE, &written);
      if (r != STL_SUCCESS) return r;
    }
    if (written < nNumOfScts && _AllocFreeUnit(pc, lun, ALLOC_SMALL_ECNT_UNIT) != STL_SUCCESS)
      return STL_CRITICAL_ERROR;
  }
  *pWrittenScts = nNumOfScts;
  // The ends of the request are the partners of the writes next to it.
  NoteKnown(pc, nLsn, pBuf);
  NoteKnown(pc, nLsn + nNumOfScts - 1, pBuf + (size_t)(nNumOfScts - 1) * QUORIN_SECTOR_SIZE);
  return _PostWrite(pc, lun);
}

namespace {
// Applies a deletion of [nLsn, nLsn + n) of one logical unit to its map; with
// `pKeep` the pairs that keep one half are reported through it.
void DeleteInMap(STI_Part_Context* pc, UINT32 nLsn, UINT32 n, UINT32* pKeep, UINT32* pKeepCnt) {
  UINT32 lun = nLsn / Nlog(pc), i = nLsn % Nlog(pc), end = i + n;
  SAMT* sam = Sam(pc, lun);
  if (pKeepCnt) *pKeepCnt = 0;
  if (i & 1) {
    SAMT& e = sam[i / 2];
    e.nOffset |= 0x80;
    if (e.nDepth & 0x80)
      e.nOffset = SM_SAM_DELETED;
    else if (pKeep)
      pKeep[(*pKeepCnt)++] = lun * Nlog(pc) + (i & ~1u);
    ++i;
  }
  while (i + 1 < end) {
    sam[i / 2].nDepth |= 0x80;
    sam[i / 2].nOffset = SM_SAM_DELETED;
    i += 2;
  }
  if (i < end) {
    SAMT& e = sam[i / 2];
    e.nDepth |= 0x80;
    if (e.nOffset & 0x80)
      e.nOffset = SM_SAM_DELETED;
    else if (pKeep)
      pKeep[(*pKeepCnt)++] = lun * Nlog(pc) + i;
  }
}
}  // namespace

INT32 SM_MarkDeletion(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts) {
  UpdateCache(pc, nLsn, nNumOfScts, TRUE, nullptr);
  ForgetKnown(pc, nLsn, nNumOfScts);
  UINT32 lun = nLsn / Nlog(pc);
  if (Head(pc, lun) == nullptr) return STL_SUCCESS;
  if (_ConstructSam(pc, lun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  DeleteInMap(pc, nLsn, nNumOfScts, nullptr, nullptr);
  return _CollectGarbage(pc, lun);
}

INT32 SM_SecureDelete(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, BOOL bAsyncMode) {
  UpdateCache(pc, nLsn, nNumOfScts, TRUE, nullptr);
  ForgetKnown(pc, nLsn, nNumOfScts);
  SM_ResetCursors(pc);
  UINT32 lun = nLsn / Nlog(pc);
  if (Head(pc, lun) == nullptr) return STL_SUCCESS;
  if (_ConstructSam(pc, lun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  SAMT* sam = Sam(pc, lun);
  VirUnitInfo* eraseList[STL_MAX_SAM_ENTRIES];
  UINT32 nErase = 0;
  for (UINT32 s = nLsn; s < nLsn + nNumOfScts; ++s) {
    SAMT e = sam[(s % Nlog(pc)) / 2];
    if (HalfInvalid(e, s & 1)) continue;
    VirUnitInfo* u = _FindDepth(pc, lun, e.nDepth & 0x7F);
    BOOL listed = u == nullptr;
    for (UINT32 k = 0; k < nErase && !listed; ++k) listed = eraseList[k] == u;
    if (!listed && nErase < STL_MAX_SAM_ENTRIES) eraseList[nErase++] = u;
  }
  UINT32 keep[2], nKeep = 0;
  DeleteInMap(pc, nLsn, nNumOfScts, keep, &nKeep);
  for (UINT32 k = 0; k < nKeep; ++k) {
    INT32 r = CopyOneSector(pc, lun, keep[k]);
    if (r != STL_SUCCESS) return r;
  }
  for (UINT32 k = 0; k < nErase; ++k) {
    if (PartialMergeAndErase(pc, lun, eraseList[k]) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    if (bAsyncMode && pc->pstVNC->stOps.Sync(pc, 0) != STL_SYNC_COMPLETE) break;
    SM_ResetCursors(pc);
  }
  if (Head(pc, lun) == nullptr) return STL_SUCCESS;
  return _CollectGarbage(pc, lun);
}
