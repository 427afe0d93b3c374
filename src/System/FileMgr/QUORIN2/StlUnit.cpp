// Units of the sector translation layer: the unit-header record and its
// byte encoding, the garbage and ready queues, the open-time header scan,
// erase-count recovery, chain building, sector-map reconstruction and
// replay, activation, unit allocation, garbage collection and erasing,
// merging, compaction and wear levelling.
//
// Every flash access goes through the virtual NAND (StlVNand.cpp); the
// snapshot image comes from the sector-map file (StlSector.cpp).
#include <cstring>

#include "Quorin2OAM.h"
#include "StlInternal.h"
#include "SysBase.h"

namespace {

constexpr UINT32 kRdFlag = BML_FLAG_ECC_ON | BML_FLAG_BBM_OFF;
constexpr UINT32 kDebugCode = 184;

// Stores v least significant byte first through shifts, so the bytes on flash do not depend on the
// host's byte order or on p being aligned.
void Put32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}
UINT32 Get32(const UINT8* p) { return p[0] | p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24; }

struct ZeroTable {
  UINT8 v[256];
};
// Builds the count of zero bits for each byte value at compile time: 0xF0 has four clear bits, so
// its entry is 4. The static_assert below pins both ends, 8 for 0x00 and 0 for 0xFF.
constexpr ZeroTable MakeZeroTable() {
  ZeroTable t{};
  for (int b = 0; b < 256; ++b) {
    UINT8 n = 0;
    for (int i = 0; i < 8; ++i) n += ((b >> i) & 1) ? 0 : 1;
    t.v[b] = n;
  }
  return t;
}
constexpr ZeroTable kZeroBits = MakeZeroTable();
static_assert(kZeroBits.v[0] == 8 && kZeroBits.v[0xFF] == 0);

// Returns null while the logical unit holds no map buffer, so callers have to test it or have run
// _ConstructSam before.
SAMT* Sam(STI_Part_Context* pc, UINT32 nLun) { return pc->pstSMC->pstLogUnitInfo[nLun].pSam; }
// One map entry covers a pair of logical sectors, hence half as many entries as sectors.
UINT32 SamEntries(STI_Part_Context* pc) { return pc->stSHPC.nLogSctsPerUnit / 2; }
LogUnitInfo& Lui(STI_Part_Context* pc, UINT32 nLun) { return pc->pstSMC->pstLogUnitInfo[nLun]; }

UINT32 ChainLength(const LogUnitInfo& l) {
  UINT32 n = 0;
  for (VirUnitInfo* u = l.pstVirUnitInfo; u != nullptr; u = u->pstNext) ++n;
  return n;
}
// The chain runs from newest at the head to oldest at the tail. An empty chain gives null, which
// ChainInsertBefore and _AllocFreeUnit rely on.
VirUnitInfo* Oldest(const LogUnitInfo& l) {
  VirUnitInfo* u = l.pstVirUnitInfo;
  while (u != nullptr && u->pstNext != nullptr) u = u->pstNext;
  return u;
}
// Clears both links of u, so a loop that unlinks while walking must fetch pstNext first, as
// _CollectGarbage does.
void ChainUnlink(LogUnitInfo& l, VirUnitInfo* u) {
  if (u->pstPrev)
    u->pstPrev->pstNext = u->pstNext;
  else
    l.pstVirUnitInfo = u->pstNext;
  if (u->pstNext) u->pstNext->pstPrev = u->pstPrev;
  u->pstNext = u->pstPrev = nullptr;
}
// Puts u in front of `at`; a null `at` appends, and on an empty chain that makes u the head. Both
// directions of links are maintained because ChainUnlink works without a walk.
void ChainInsertBefore(LogUnitInfo& l, VirUnitInfo* u, VirUnitInfo* at) {
  if (at == nullptr) {  // at the end
    VirUnitInfo* last = Oldest(l);
    u->pstPrev = last;
    u->pstNext = nullptr;
    if (last)
      last->pstNext = u;
    else
      l.pstVirUnitInfo = u;
    return;
  }
  u->pstNext = at;
  u->pstPrev = at->pstPrev;
  if (at->pstPrev)
    at->pstPrev->pstNext = u;
  else
    l.pstVirUnitInfo = u;
  at->pstPrev = u;
}

// Keeps a queue in ascending order of erase count. The comparison is strict, so a unit goes in
// front of those with an equal count: 5 into 3, 5, 8 lands directly after 3. Queues use the same
// link fields as chains, so u must be off its chain before it comes here.
void SortedInsert(VirUnitInfo** head, VirUnitInfo* u) {
  VirUnitInfo** p = head;
  while (*p != nullptr && (*p)->nEraseCnt < u->nEraseCnt) p = &(*p)->pstNext;
  u->pstNext = *p;
  u->pstPrev = nullptr;
  *p = u;
}

// Programs one sector at offset 0 of the unit and turns whatever error the virtual NAND reports
// into STL_CRITICAL_ERROR.
INT32 WriteHeader(STI_Part_Context* pc, VirUnitInfo* u, UINT8* img, UINT32 nEcnt) {
  SGL sgl{};
  sgl.nElements = 1;
  sgl.stSGLEntry[0] = SGLEntry{img, 1, SGL_ENTRY_META_DATA};
  VN_Ops& vn = pc->pstVNC->stOps;
  // The header mark is programmed committed with the header itself.
  if (vn.Write(pc, UnitVsn(pc, u->nVun, 0), 1, &sgl, nEcnt, VN_WRITE_HEADER | VN_WRITE_COMMIT) !=
      STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  return STL_SUCCESS;
}

// A header or snapshot image that passes every check of a full header.
BOOL FullHeaderOk(const UINT8* img, EUH* h) {
  // h is filled before the checks, so a caller can still look at its fields after FALSE. The
  // partition id is not checked here; both callers do that themselves.
  _StlDecodeEUH(img, h);
  if (!_StlPair(h->nECNT, h->nInvertedECNT) || !_StlPair(h->nLun, h->nInvertedLun) ||
      !_StlPair(h->nDepth, h->nInvertedDepth) ||
      !_StlPair(h->nQuorinSignature, h->nInvertedQuorinSignature) ||
      !_StlPair(h->nZeroCount, h->nInvertedZeroCount))
    return FALSE;
  // The inverted copies protect single words; the zero count covers what has no inverted copy,
  // namely the configuration and the map.
  return _StlHeaderZeroCount(img) == h->nZeroCount;
}

}  // namespace

// ---- Header record ------------------------------------------------------------------------

UINT32 _StlZeroBits(const UINT8* p, UINT32 n) {
  UINT32 z = 0;
  for (UINT32 i = 0; i < n; ++i) z += kZeroBits.v[p[i]];
  return z;
}

// Counts the 12 configuration bytes and the 256 map bytes. The words between them are left out, so
// the count can be stored at bytes 28 and 52 without changing its own value.
UINT32 _StlHeaderZeroCount(const UINT8 euh[STL_EUH_BYTES]) {
  return _StlZeroBits(euh, 12) + _StlZeroBits(euh + 256, 256);
}

void _StlEncodeConfig(const STLConfig* c, UINT8 out[12]) {
  out[0] = (UINT8)c->nFillFactor;
  out[1] = (UINT8)(c->nFillFactor >> 8);
  out[2] = (UINT8)c->nSnapshots;
  out[3] = (UINT8)(c->nSnapshots >> 8);
  Put32(out + 4, c->nNumOfRsvUnits);
  Put32(out + 8, c->nBlksPerUnit);
}

void _StlDecodeConfig(const UINT8 in[12], STLConfig* c) {
  c->nFillFactor = (UINT16)(in[0] | in[1] << 8);
  c->nSnapshots = (UINT16)(in[2] | in[3] << 8);
  c->nNumOfRsvUnits = Get32(in + 4);
  c->nBlksPerUnit = Get32(in + 8);
}

// Lays the record out by fixed offsets instead of copying the struct: configuration at 0, twelve
// words from 12, small fields from 60, partition id at 64 and 68, reserved bytes from 72 and the
// map from 256. Word i sits at 12 + 4 * i, which puts nZeroCount at 28 and nInvertedZeroCount at
// 52, the offsets _BuildHeader patches.
void _StlEncodeEUH(const EUH* p, UINT8 out[STL_EUH_BYTES]) {
  _StlEncodeConfig(&p->stCfg, out);
  const UINT32 words[] = {p->nQuorinSignature,
                          p->nLun,
                          p->nDepth,
                          p->nReadyMark,
                          p->nZeroCount,
                          p->nECNT,
                          p->nInvertedLun,
                          p->nInvertedDepth,
                          p->nInvertedECNT,
                          p->nInvertedQuorinSignature,
                          p->nInvertedZeroCount,
                          p->nInvertedReadyMark};
  for (UINT32 i = 0; i < 12; ++i) Put32(out + 12 + 4 * i, words[i]);
  out[60] = p->nPadding;
  out[61] = p->nReserved8;
  out[62] = (UINT8)p->nReserved16;
  out[63] = (UINT8)(p->nReserved16 >> 8);
  Put32(out + 64, p->nPartID);
  Put32(out + 68, p->nInvertedPartID);
  std::memcpy(out + 72, p->aRsv, 184);
  std::memcpy(out + 256, p->aSAM, 256);
}

void _StlDecodeEUH(const UINT8 in[STL_EUH_BYTES], EUH* p) {
  _StlDecodeConfig(in, &p->stCfg);
  // The order of this list has to match the one in _StlEncodeEUH entry for entry; a swap in one of
  // them would silently exchange fields.
  UINT32* words[] = {&p->nQuorinSignature,
                     &p->nLun,
                     &p->nDepth,
                     &p->nReadyMark,
                     &p->nZeroCount,
                     &p->nECNT,
                     &p->nInvertedLun,
                     &p->nInvertedDepth,
                     &p->nInvertedECNT,
                     &p->nInvertedQuorinSignature,
                     &p->nInvertedZeroCount,
                     &p->nInvertedReadyMark};
  for (UINT32 i = 0; i < 12; ++i) *words[i] = Get32(in + 12 + 4 * i);
  p->nPadding = in[60];
  p->nReserved8 = in[61];
  p->nReserved16 = (UINT16)(in[62] | in[63] << 8);
  p->nPartID = Get32(in + 64);
  p->nInvertedPartID = Get32(in + 68);
  std::memcpy(p->aRsv, in + 72, 184);
  std::memcpy(p->aSAM, in + 256, 256);
}

// Composes a full header in `out`, which must hold STL_EUH_BYTES. With a null pSam the map stays
// all 0xFF, the same pattern _AllocSam gives an empty map.
void _BuildHeader(STI_Part_Context* pc, UINT8* out, UINT32 nLun, UINT32 nDepthWord, UINT32 nEcnt,
                  const SAMT* pSam) {
  EUH h;
  // Fields not set below keep 0xFF, the value of erased flash.
  std::memset(&h, 0xFF, sizeof(h));
  h.stCfg = pc->stSTLConfig;
  h.nQuorinSignature = STL_EUH_SIGNATURE;
  h.nInvertedQuorinSignature = ~STL_EUH_SIGNATURE;
  h.nLun = nLun;
  h.nInvertedLun = ~nLun;
  h.nDepth = nDepthWord;
  h.nInvertedDepth = ~nDepthWord;
  h.nECNT = nEcnt;
  h.nInvertedECNT = ~nEcnt;
  h.nReadyMark = STL_READYMARK;
  h.nInvertedReadyMark = STL_READYMARK_INVERT;
  h.nPartID = pc->nPartID;
  h.nInvertedPartID = ~pc->nPartID;
  // An entry takes two bytes and covers two sectors, so the byte length equals the sector count
  // rounded down to even: 128 sectors give 64 entries in 128 bytes.
  if (pSam != nullptr) std::memcpy(h.aSAM, pSam, pc->stSHPC.nLogSctsPerUnit & ~1u);
  _StlEncodeEUH(&h, out);
  // The count can be taken only from the encoded bytes, so it is patched in afterwards together
  // with its inverse.
  UINT32 z = _StlHeaderZeroCount(out);
  Put32(out + 28, z);
  Put32(out + 52, ~z);
  out[60] = (z % 2 == 0) ? 1 : 0xFF;
}

// ---- Queues ---------------------------------------------------------------------------------

void GQ_Put(GQ_Context* g, VirUnitInfo* u) {
  SortedInsert(&g->pstHead, u);
  ++g->nCount;
}
// Units whose erase count could not be read wait in a list of their own. They are missing from
// nCount, so _FreeUnits does not see them until _RecoverECnt has given them a count.
void GQ_PutLost(GQ_Context* g, VirUnitInfo* u) {
  u->bLost = TRUE;
  SortedInsert(&g->pstLostHead, u);
  ++g->nLostCount;
}
VirUnitInfo* GQ_Get(GQ_Context* g) {
  if (g->nCount == 0) return nullptr;
  VirUnitInfo* u = g->pstHead;
  g->pstHead = u->pstNext;
  u->pstNext = nullptr;
  --g->nCount;
  return u;
}
VirUnitInfo* GQ_LostGet(GQ_Context* g) {
  if (g->nLostCount == 0) return nullptr;
  VirUnitInfo* u = g->pstLostHead;
  g->pstLostHead = u->pstNext;
  u->pstNext = nullptr;
  --g->nLostCount;
  return u;
}
void RQ_Put(RQ_Context* r, VirUnitInfo* u) {
  SortedInsert(&r->pstHead, u);
  ++r->nCount;
}
VirUnitInfo* RQ_Get(RQ_Context* r) {
  if (r->nCount == 0) return nullptr;
  VirUnitInfo* u = r->pstHead;
  r->pstHead = u->pstNext;
  u->pstNext = nullptr;
  --r->nCount;
  return u;
}
// Takes the most worn ready unit. p ends on the link that holds the last unit, so clearing it also
// works when that link is the queue head.
VirUnitInfo* RQ_GetRear(RQ_Context* r) {
  if (r->nCount == 0) return nullptr;
  VirUnitInfo** p = &r->pstHead;
  while ((*p)->pstNext != nullptr) p = &(*p)->pstNext;
  VirUnitInfo* u = *p;
  *p = nullptr;
  --r->nCount;
  return u;
}

// Tells which of two units is newer: 1 when a is, -1 when b is, 0 when both match. The age decides
// first, the depth only within one age, so age 3 depth 127 is older than age 4 depth 0.
INT32 _CompDepth(const VirUnitInfo* a, const VirUnitInfo* b) {
  if (a->nAge != b->nAge) {
    // The 16-bit age wraps, so 0 directly follows 0xFFFF and counts as the newer one, against the
    // plain comparison below.
    if (a->nAge == 0xFFFF && b->nAge == 0) return -1;
    if (a->nAge == 0 && b->nAge == 0xFFFF) return 1;
    return a->nAge > b->nAge ? 1 : -1;
  }
  if (a->nDepth == b->nDepth) return 0;
  return a->nDepth > b->nDepth ? 1 : -1;
}

UINT32 _FreeUnits(STI_Part_Context* pc) { return pc->pstGQC->nCount + pc->pstRQC->nCount; }

// ---- Sector-map context -----------------------------------------------------------------

INT32 SM_Create(STI_Part_Context* pc) {
  SM_Context* s = static_cast<SM_Context*>(OAM_Malloc(sizeof(SM_Context)));
  if (s == nullptr) return STL_CRITICAL_ERROR;
  std::memset(s, 0, sizeof(*s));
  // Stored before the remaining allocations because SM_Destroy, called when one of them fails,
  // finds the context through pc.
  pc->pstSMC = s;
  UINT32 n = pc->stSHPC.nTotalLogUnits;
  s->pstLogUnitInfo = static_cast<LogUnitInfo*>(OAM_Malloc(sizeof(LogUnitInfo) * n));
  s->pstMEUArg = static_cast<MEUArg*>(OAM_Malloc(sizeof(MEUArg) * SM_MAX_MEU_ARG));
  if (s->pstLogUnitInfo == nullptr || s->pstMEUArg == nullptr) {
    SM_Destroy(pc);
    return STL_CRITICAL_ERROR;
  }
  std::memset(s->pstMEUArg, 0, sizeof(MEUArg) * SM_MAX_MEU_ARG);
  for (UINT32 i = 0; i < n; ++i)
    s->pstLogUnitInfo[i] = LogUnitInfo{nullptr, 0xFFFFFFFFu, nullptr, TRUE, nullptr};
  _CacheClear(pc);
  return STL_SUCCESS;
}

void SM_Destroy(STI_Part_Context* pc) {
  SM_Context* s = pc->pstSMC;
  if (s == nullptr) return;
  OAM_Free(s->pstLogUnitInfo);
  OAM_Free(s->pstMEUArg);
  OAM_Free(s);
  pc->pstSMC = nullptr;
}

// ---- Open-time scan ---------------------------------------------------------------------

INT32 _ScanUnitHeader(STI_Part_Context* pc) {
  SH_Part_Context& p = pc->stSHPC;
  VN_Ops& vn = pc->pstVNC->stOps;
  UINT32 S = SpOff(pc);
  UINT8* spare = pc->pstVNC->pSpareInternalStatic;
  UINT32 stamped = 0;
  for (UINT32 vun = 0; vun < p.nTotalVirUnits; ++vun) {
    VirUnitInfo* u = &pc->pstVirUnitInfo[vun];
    u->nVun = (UINT16)vun;
    u->pstNext = u->pstPrev = nullptr;
    u->bLost = FALSE;
    INT32 r = vn.Read(pc, UnitVsn(pc, vun, 0), 1, p.stEUH, spare, kRdFlag);
    // A failed read of the sector is tolerated, since the checks below sort such a unit out; other
    // errors end the open.
    if (r < 0 && QUORIN_MAJOR(r) != BML_READ_ERROR) return STL_CRITICAL_ERROR;
    EUH h;
    _StlDecodeEUH(p.stEUH, &h);
    BOOL ecntOk = _StlPair(h.nECNT, h.nInvertedECNT);
    // The garbage mark outranks the rest of the header. Only the erase count is still wanted, and
    // without a matching pair the unit joins the lost list.
    if (spare[S + SP_GARBAGE] == 0x00) {
      if (ecntOk) {
        u->nEraseCnt = h.nECNT;
        GQ_Put(pc->pstGQC, u);
      } else {
        u->nEraseCnt = STI_LOST_ECNT;
        ++pc->nECntLostUnits;
        GQ_PutLost(pc->pstGQC, u);
      }
      continue;
    }
    BOOL ready = FALSE;
    UINT32 status = (UINT32)vn.ChkSInfo(pc, r, p.stEUH, spare, VN_CHK_HEADER, &ready);
    UINT8 m = spare[SP_HEADER_MARK];
    // The unit was erased and marked ready but got no header. Its erase count comes from the ready
    // mark's data in this sector.
    if (status == VN_SCT_ERASED && ready) {
      u->nEraseCnt = h.nECNT;
      // The first STL_CFG_WRITE_CNT ready units get the configuration and signature written into
      // them. They then go to the garbage queue like the other ready ones, so they are erased
      // before they carry data.
      if (stamped < STL_CFG_WRITE_CNT) {
        ++stamped;
        UINT8* img = pc->pstEUH;  // first image: free at open
        std::memcpy(img, p.stEUH, STL_EUH_BYTES);
        _StlEncodeConfig(&pc->stSTLConfig, img);
        Put32(img + STL_EUH_SIGNATURE_OFFSET, STL_EUH_SIGNATURE);
        if (WriteHeader(pc, u, img, u->nEraseCnt) != STL_SUCCESS) return STL_CRITICAL_ERROR;
        // The same image buffer serves the next stamped unit, so an asynchronous write must be
        // finished before it is filled again.
        if (IsAsync(pc) && VN_Drain(pc) != STL_SYNC_COMPLETE) return STL_CRITICAL_ERROR;
      }
      GQ_Put(pc->pstGQC, u);
      continue;
    }
    // Without a committed, readable header and a matching erase-count pair the unit cannot be
    // placed, and its erase count is treated as lost.
    if (!(m == 0x00 && status == VN_SCT_READABLE && ecntOk)) {
      u->nEraseCnt = STI_LOST_ECNT;
      ++pc->nECntLostUnits;
      GQ_PutLost(pc->pstGQC, u);
      continue;
    }
    u->nEraseCnt = h.nECNT;
    EUH f;
    BOOL ok = FullHeaderOk(p.stEUH, &f);
    // An id word that is still all ones passes as unwritten; otherwise the id and its inverse must
    // match.
    BOOL idPass = f.nPartID == 0xFFFFFFFFu || f.nInvertedPartID == 0xFFFFFFFFu ||
                  _StlPair(f.nPartID, f.nInvertedPartID);
    // A complete header with another partition's id stops the open instead of turning that unit
    // into garbage.
    if (ok && idPass && _StlPair(f.nPartID, f.nInvertedPartID) && f.nPartID != pc->nPartID)
      return STL_INVALID_PARTITION_ID;
    // The erase count is known here, so a damaged header or a logical unit number out of range
    // costs only the unit's content: it goes to the regular garbage queue.
    if (!ok || !idPass || r != 0 || f.nLun >= p.nTotalLogUnits) {
      GQ_Put(pc->pstGQC, u);
      continue;
    }
    // The depth word carries the depth in its low byte and the age in its upper half: 0x00020005
    // is age 2, depth 5. _AllocFreeUnit composes it the same way.
    u->nDepth = (UINT8)(f.nDepth & 0xFF);
    u->nAge = (UINT16)(f.nDepth >> 16);
    // Marks the unit as full until its spares have been replayed, so nothing is appended at an
    // unknown position.
    u->nUsableOffset = (UINT8)p.nFreeSctsPerUnit;
    if (SM_PutVirtualUnit(pc, f.nLun, u) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  }
  return STL_SUCCESS;
}

// Inserts a scanned unit into its chain, newest first. Map entries name a unit by depth alone, so
// a unit sharing its depth with the head or the tail cannot join beside it. Against the head, the
// older of the two stays and the other becomes garbage; against the tail, the arriving unit goes.
INT32 SM_PutVirtualUnit(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u) {
  LogUnitInfo& l = Lui(pc, nLun);
  VirUnitInfo* head = l.pstVirUnitInfo;
  if (head != nullptr && head->nDepth == u->nDepth) {
    if (_CompDepth(u, head) >= 0) return _MakeGarbage(pc, nLun, u);
    ChainUnlink(l, head);
    if (_MakeGarbage(pc, nLun, head) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  } else if (head != nullptr && Oldest(l)->nDepth == u->nDepth) {
    return _MakeGarbage(pc, nLun, u);
  }
  // Passes the units that are newer than u and stops at the first older one. With depths 5 and 3
  // in the chain, depth 4 goes in front of 3.
  VirUnitInfo* at = l.pstVirUnitInfo;
  while (at != nullptr && _CompDepth(u, at) <= 0) at = at->pstNext;
  ChainInsertBefore(l, u, at);
  return STL_SUCCESS;
}

// Gives units with a lost erase count the average of the known ones, rounded down: 10, 21 and one
// lost yield 15. With no known count the average is 0. The lost units then enter the garbage
// queue, where the count decides their place, so it is set before GQ_Put.
void _RecoverECnt(STI_Part_Context* pc) {
  if (pc->nECntLostUnits == 0) return;
  // Summed in 64 bits because many 32-bit counts could overflow a 32-bit total.
  UINT64 sum = 0;
  UINT32 known = 0;
  for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i) {
    VirUnitInfo& u = pc->pstVirUnitInfo[i];
    if (u.bLost || u.nEraseCnt == STI_LOST_ECNT) continue;
    sum += u.nEraseCnt;
    ++known;
  }
  UINT32 avg = known ? (UINT32)(sum / known) : 0;
  while (VirUnitInfo* u = GQ_LostGet(pc->pstGQC)) {
    u->nEraseCnt = avg;
    u->bLost = FALSE;
    GQ_Put(pc->pstGQC, u);
  }
  for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i) {
    VirUnitInfo& u = pc->pstVirUnitInfo[i];
    if (u.bLost || u.nEraseCnt == STI_LOST_ECNT) {
      u.nEraseCnt = avg;
      u.bLost = FALSE;
    }
  }
  pc->nECntLostUnits = 0;
}

// Finds the least and most worn units; among equals the lowest unit number wins. It belongs after
// _RecoverECnt, since the placeholder for a lost count would otherwise take part in the
// comparison.
void _SearchExtremes(STI_Part_Context* pc) {
  SM_Context* s = pc->pstSMC;
  s->pstMinVirUnitInfo = s->pstMaxVirUnitInfo = nullptr;
  for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i) {
    VirUnitInfo* u = &pc->pstVirUnitInfo[i];
    if (s->pstMinVirUnitInfo == nullptr || u->nEraseCnt < s->pstMinVirUnitInfo->nEraseCnt)
      s->pstMinVirUnitInfo = u;
    if (s->pstMaxVirUnitInfo == nullptr || u->nEraseCnt > s->pstMaxVirUnitInfo->nEraseCnt)
      s->pstMaxVirUnitInfo = u;
  }
}

// Brings the partition to at least two free units. It first releases units whose pairs have all
// been superseded, which needs no copying, and only then merges. Both steps are skipped when
// enough units are free.
INT32 SM_Activate(STI_Part_Context* pc) {
  _SearchExtremes(pc);
  if (_FreeUnits(pc) > 1) return STL_SUCCESS;
  for (UINT32 lun = 0; lun < pc->stSHPC.nTotalLogUnits; ++lun) {
    UINT32 n = ChainLength(Lui(pc, lun));
    // A chain of one unit has no older copy to release, so its map is not built here.
    if (n == 1) continue;
    INT32 r = _ConstructSam(pc, lun, STL_LFU_POLICY);
    if (r != STL_SUCCESS) return r;
    if (n > 0 && (r = _CollectGarbage(pc, lun)) != STL_SUCCESS) return r;
  }
  // A compaction may succeed without raising the count, so the number of rounds is bounded by the
  // number of units.
  for (UINT32 guard = 0; _FreeUnits(pc) <= 1; ++guard) {
    if (guard > pc->stSHPC.nTotalVirUnits) return STL_CRITICAL_ERROR;
    INT32 r = _Compaction(pc, nullptr);
    if (r != STL_SUCCESS) return r;
  }
  return STL_SUCCESS;
}

// ---- Map buffers of logical units ----------------------------------------------------------

INT32 _AllocSam(STI_Part_Context* pc, UINT32 nCurLun) {
  SBM_Context* sb = pc->pstSBMC;
  UINT8* b = SBM_AllocBuf(sb);
  if (b == nullptr) {
    UINT32 victim;
    if (SBM_SelectVictim(sb, nCurLun, &victim) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    if (_FreeSam(pc, victim) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    b = SBM_AllocBuf(sb);
    if (b == nullptr) return STL_CRITICAL_ERROR;
  }
  // All ones marks both halves of each pair as absent.
  std::memset(b, 0xFF, sb->nSamBytes);
  Lui(pc, nCurLun).pSam = reinterpret_cast<SAMT*>(b);
  return STL_SUCCESS;
}

// Gives back the buffer and the list entry of a logical unit. The second step runs even if the
// first failed, so pSam and the list do not keep a stale reference; the error is still reported.
INT32 _FreeSam(STI_Part_Context* pc, UINT32 nLun) {
  LogUnitInfo& l = Lui(pc, nLun);
  INT32 r = STL_SUCCESS;
  if (l.pSam != nullptr &&
      SBM_FreeBuf(pc->pstSBMC, reinterpret_cast<UINT8*>(l.pSam)) != STL_SUCCESS)
    r = STL_CRITICAL_ERROR;
  l.pSam = nullptr;
  if (SBM_IsListed(pc->pstSBMC, nLun) && SBM_Dereferenced(pc->pstSBMC, nLun) != STL_SUCCESS)
    r = STL_CRITICAL_ERROR;
  return r;
}

namespace {

// Reads a header or snapshot sector and checks it; the map lands in `sam`.
BOOL ReadMapImage(STI_Part_Context* pc, UINT32 nVsn, UINT32 nMode, SAMT* sam) {
  UINT8* img = pc->pReadBuffer;
  UINT8* spare = pc->pstVNC->pSpareInternalStatic;
  INT32 r = pc->pstVNC->stOps.Read(pc, nVsn, 1, img, spare, kRdFlag);
  if (r < 0 && QUORIN_MAJOR(r) != BML_READ_ERROR) return FALSE;
  EUH h;
  if (nMode == VN_CHK_SNAPSHOT) {
    if (pc->pstVNC->stOps.ChkSInfo(pc, r, img, spare, VN_CHK_SNAPSHOT, nullptr) !=
        (INT32)VN_SCT_READABLE)
      return FALSE;
    if (!FullHeaderOk(img, &h) || !_StlPair(h.nPartID, h.nInvertedPartID)) return FALSE;
  } else {
    if (r != 0) return FALSE;
    _StlDecodeEUH(img, &h);
  }
  std::memcpy(sam, h.aSAM, pc->stSHPC.nLogSctsPerUnit & ~1u);
  // A pair is stored inside its unit's data area: an entry that places one
  // beyond it came from damaged flash and its pair reads as deleted, rather
  // than as whatever follows the data area.
  for (UINT32 i = 0; i < SamEntries(pc); ++i) {
    SAMT& e = sam[i];
    // Bit 7 of nDepth set means the even sector of the pair is absent, bit 7 of nOffset the odd
    // one. The pair counts as long as one of the two bits is clear.
    BOOL valid = !(e.nDepth & 0x80) || !(e.nOffset & 0x80);
    // The low seven bits are a pair slot, so the test is on the pair's odd sector: with 124 data
    // sectors slot 61 ends at 123 and passes, slot 62 would end at 125 and is deleted.
    if (valid && (e.nOffset & 0x7Fu) * 2 + 1 >= pc->stSHPC.nFreeSctsPerUnit) {
      e.nDepth |= 0x80;
      e.nOffset = SM_SAM_DELETED;
    }
  }
  return TRUE;
}

// A logical sector L found at data offset D whose commit mark has not been seen yet.
struct Pending {
  UINT32 L, D;
};

// Points a pair at its new place and marks one half present, chosen by the parity of D. For L 10,
// D 7 and depth 3, entry 5 gets depth 3 and slot 3, and the odd half's absent bit is cleared while
// the even half keeps its state. A sector beyond the map is ignored.
void ApplyOne(SAMT* sam, UINT32 L, UINT32 D, UINT8 depth, UINT32 entries) {
  if (L / 2 >= entries) return;
  SAMT& e = sam[L / 2];
  e.nDepth = (UINT8)((e.nDepth & 0x80) | depth);
  e.nOffset = (UINT8)((e.nOffset & 0x80) | (D / 2));
  if ((D & 1) == 0)
    e.nDepth &= 0x7F;
  else
    e.nOffset = (UINT8)(D / 2);
}

}  // namespace

// Rebuilds the sector map of a logical unit in two stages: it loads the newest usable map image
// from the chain, then replays the spares of the head unit written after that image. An empty
// chain succeeds without a buffer. Under STL_LRU_POLICY a map already in memory is kept; other
// policies rebuild it.
INT32 _ConstructSam(STI_Part_Context* pc, UINT32 nLun, UINT32 nPolicy) {
  LogUnitInfo& l = Lui(pc, nLun);
  VirUnitInfo* head = l.pstVirUnitInfo;
  if (head == nullptr) return STL_SUCCESS;
  if (SBM_Referenced(pc->pstSBMC, nLun, nPolicy) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  if (l.pSam != nullptr) {
    if (nPolicy == STL_LRU_POLICY) return STL_SUCCESS;
    std::memset(l.pSam, 0xFF, pc->pstSBMC->nSamBytes);
  } else if (_AllocSam(pc, nLun) != STL_SUCCESS) {
    // Under STL_LFU_POLICY a missing buffer gets its own code, which SM_Activate passes on to its
    // caller.
    return nPolicy == STL_LFU_POLICY ? STL_SMALL_SIZE_SAM_BUF : STL_CRITICAL_ERROR;
  }
  SAMT* sam = l.pSam;
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  UINT32 q = pc->stSHPC.nVirSctsPerUnit / 4;
  // The first page belongs to the header, so a replay without a snapshot begins at the second one.
  UINT32 start = ppg;
  BOOL found = FALSE;
  for (VirUnitInfo* u = head; u != nullptr && !found; u = u->pstNext) {
    if (pc->stSHPC.nSnapshots == NUM_OF_SNAPSHOT_4) {
      // Snapshots are written as the unit fills, so the highest readable one is the latest.
      for (UINT32 k = 3; k >= 1 && !found; --k) {
        if (ReadMapImage(pc, UnitVsn(pc, u->nVun, q * k), VN_CHK_SNAPSHOT, sam)) {
          found = TRUE;
          // Only a snapshot in the head shortens the replay. An image from an older unit says
          // nothing about the head's own sectors, which are then replayed from the first data
          // page.
          if (u == head) start = q * k;
        }
      }
    }
    if (found) break;
    if (u == head && u->pstNext == nullptr) break;  // alone: all-free map
    // The map in a header is the state from the moment the unit was allocated, so it covers the
    // older units of the chain.
    if (ReadMapImage(pc, UnitVsn(pc, u->nVun, 0), VN_CHK_HEADER, sam)) found = TRUE;
  }
  if (!found) std::memset(sam, 0xFF, pc->pstSBMC->nSamBytes);
  // Replay the head's spares from the starting point.
  UINT8 saved[STL_MAX_SAM_ENTRIES * 2];
  UINT32 bytes = pc->pstSBMC->nSamBytes;
  // Kept so the replay can be undone when it meets no commit mark.
  std::memcpy(saved, sam, bytes);
  UINT32 S = SpOff(pc), entries = SamEntries(pc);
  Pending pend[4];
  UINT32 nPend = 0;
  BOOL committed = FALSE, badSeen = FALSE, tail = FALSE;
  UINT32 tailStart = 0;
  auto applyAll = [&]() {
    for (UINT32 i = 0; i < nPend; ++i) ApplyOne(sam, pend[i].L, pend[i].D, head->nDepth, entries);
    nPend = 0;
  };
  UINT32 V = pc->stSHPC.nVirSctsPerUnit;
  // Runs one step past the last page. At off == V nothing is read and the page counts as erased,
  // so a unit written to its end is closed by the same code as one with an erased tail.
  for (UINT32 off = start; off <= V; off += ppg) {
    UINT32 status = pc->stSHPC.nFreePageSpareStatus;
    UINT32 info[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    UINT8 states[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (off < V) {
      if (pc->pstVNC->stOps.GetSInfo(pc, UnitVsn(pc, head->nVun, off), ppg, info, &status) !=
          STL_SUCCESS)
        return STL_CRITICAL_ERROR;
      for (UINT32 i = 0; i < ppg; ++i)
        states[i] = pc->pstVNC->pRSpareBuf[i * QUORIN_SPARE_SIZE + S + SP_STATE];
    }
    BOOL allErased = status == pc->stSHPC.nFreePageSpareStatus;
    if (allErased) {
      // An erased tail noted in the previous page is confirmed by this fully erased page, which
      // fixes where writing may go on. While bFirstAccess is set the head still counts as full, so
      // the next data goes to a newly allocated unit.
      if (tail) {
        head->nUsableOffset = (UINT8)(l.bFirstAccess ? pc->stSHPC.nFreeSctsPerUnit : tailStart);
        break;
      }
      // Sectors still pending before an erased page belong to a group that was not completed, and
      // they are dropped.
      if (nPend != 0 || off == V) break;
    } else {
      tail = FALSE;
      if (states[0] & 0x0F) break;
    }
    // Sectors left pending by the previous page are taken over here, since this page was written
    // after them and its first state byte let the replay continue. If no commit mark turns up at
    // all, the restore at the end undoes this.
    applyAll();
    BOOL stopAfter = FALSE;
    for (UINT32 i = 0; i < ppg; ++i) {
      UINT32 st = (status >> (2 * i)) & 3u;
      // Map offsets count from the start of the data area, so the header page is subtracted: with
      // 4 sectors per page, sector 2 of the page at 16 is data offset 14.
      UINT32 D = off + i - ppg;
      // All ones in the low 24 bits means the sector carries no user data, as with a snapshot or
      // filler.
      BOOL user = (info[i] & 0xFFFFFFu) != 0xFFFFFFu;
      if (st == VN_SCT_READABLE && user) {
        if (nPend >= 4) return STL_CRITICAL_ERROR;
        pend[nPend++] = Pending{info[i] & 0xFF, D};
        // The commit mark on the last sector of a group makes the whole group count, so it is
        // applied at once.
        if (states[i] == STL_STATE_COMMIT) {
          applyAll();
          committed = TRUE;
          badSeen = FALSE;
        }
      } else if (st == VN_SCT_ERASED) {
        // After a damaged sector an erased one does not prove the end of the data, so the scan
        // goes on until a commit mark clears the flag.
        if (badSeen) continue;
        BOOL restErased = TRUE;
        for (UINT32 k = i; k < ppg; ++k)
          restErased = restErased && ((status >> (2 * k)) & 3u) == VN_SCT_ERASED;
        // Erased to the end of the page with nothing pending is a possible end of the data,
        // checked against the next page. An erased sector in front of written ones, or behind an
        // uncommitted group, ends the replay after this page.
        if (nPend == 0 && restErased) {
          tail = TRUE;
          tailStart = D;
        } else {
          stopAfter = TRUE;
        }
        break;
      } else if ((st == VN_SCT_UNREADABLE || st == VN_SCT_READABLE) &&
                 states[i] == STL_STATE_COMMIT) {
        // The sector itself adds no entry, but its commit mark still closes the group before it.
        applyAll();
        committed = TRUE;
        badSeen = FALSE;
      } else if (st == VN_SCT_READABLE) {
        // snapshot or filler not yet committed
      } else {
        badSeen = TRUE;
      }
    }
    if (stopAfter) break;
  }
  // Without a single commit mark the replayed entries are taken back by restoring the starting
  // map. When both queues are empty, the map in the head's own header is loaded instead.
  if (!committed) {
    if (pc->pstGQC->nCount == 0 && pc->pstRQC->nCount == 0) {
      if (!ReadMapImage(pc, UnitVsn(pc, head->nVun, 0), VN_CHK_HEADER, sam))
        return STL_CRITICAL_ERROR;
    } else {
      std::memcpy(sam, saved, bytes);
    }
  }
  return STL_SUCCESS;
}

// ---- Valid pairs, usable sectors, snapshots ----------------------------------------------------

UINT32 _GetVUValidPairs(STI_Part_Context* pc, UINT32 nLun, const VirUnitInfo* u) {
  SAMT* sam = Sam(pc, nLun);
  if (sam == nullptr) return 0;
  UINT32 n = 0;
  for (UINT32 i = 0; i < SamEntries(pc); ++i)
    if ((sam[i].nDepth & 0x7F) == u->nDepth && !((sam[i].nDepth & 0x80) && (sam[i].nOffset & 0x80)))
      ++n;
  return n;
}

// Tells whether the next write position is reserved for a snapshot. With 128 sectors per unit, 4
// per page and 124 for data, the quarter is 32 and the data offsets 28, 60 and 92 qualify. The
// bound excludes the end of the unit, which is also a multiple of the quarter.
BOOL _IsSnapshotPos(STI_Part_Context* pc, UINT32 nDataOff) {
  if (pc->stSHPC.nSnapshots != NUM_OF_SNAPSHOT_4) return FALSE;
  UINT32 q = pc->stSHPC.nVirSctsPerUnit / 4;
  return nDataOff < pc->stSHPC.nFreeSctsPerUnit && (nDataOff + VolGeo(pc).nSctsPerPg) % q == 0;
}

// Sectors left for user data: the rest of the data area less two for each snapshot still ahead. In
// a unit of 128 sectors with 4 per page and 124 for data, offset 40 leaves 84, and the snapshots
// at 64 and 96 reduce that to 80.
UINT32 _CalUsableScts(STI_Part_Context* pc, const VirUnitInfo* u) {
  UINT32 freeS = pc->stSHPC.nFreeSctsPerUnit;
  if (u->nUsableOffset >= freeS) return 0;
  UINT32 n = freeS - u->nUsableOffset;
  if (pc->stSHPC.nSnapshots == NUM_OF_SNAPSHOT_4) {
    UINT32 q = pc->stSHPC.nVirSctsPerUnit / 4;
    for (UINT32 k = 1; k <= 3; ++k)
      if (k * q >= u->nUsableOffset + VolGeo(pc).nSctsPerPg && n >= 2) n -= 2;
  }
  return n;
}

VirUnitInfo* _FindDepth(STI_Part_Context* pc, UINT32 nLun, UINT32 nDepth) {
  for (VirUnitInfo* u = Lui(pc, nLun).pstVirUnitInfo; u != nullptr; u = u->pstNext)
    if (u->nDepth == nDepth) return u;
  return nullptr;
}

// ---- Garbage ------------------------------------------------------------------------------

namespace {
// On devices with multi-block erase, erases a batch early once more than three units are garbage
// and fewer than three are ready, so a later allocation finds a unit waiting.
INT32 MultiEraseRule(STI_Part_Context* pc) {
  if (VolGeo(pc).bMErasePol && pc->pstGQC->nCount > 3 && pc->pstRQC->nCount < 3)
    return _MoveGQ2RQ(pc, FALSE);
  return STL_SUCCESS;
}
}  // namespace

// u must already be off its chain, since GQ_Put overwrites its links. The mark goes to flash
// first; the open-time scan uses it to keep the unit out of the chains.
INT32 _MakeGarbage(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u) {
  (void)nLun;
  if (pc->pstVNC->stOps.Mark(pc, UnitVsn(pc, u->nVun, 0), VolGeo(pc).nSctsPerPg, 0x00,
                             VN_MARK_GARBAGE) != STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  GQ_Put(pc->pstGQC, u);
  return MultiEraseRule(pc);
}

// Releases the units of a chain that no map entry refers to. The map must be in memory: without
// one all counts are zero and the entire chain is released.
INT32 _CollectGarbage(STI_Part_Context* pc, UINT32 nLun) {
  LogUnitInfo& l = Lui(pc, nLun);
  VirUnitInfo* u = l.pstVirUnitInfo;
  // The valid pairs of every depth in one pass over the map (every write
  // ends here, and a chain has many units).
  UINT32 valid[0x80] = {};
  if (const SAMT* sam = Sam(pc, nLun))
    for (UINT32 i = 0; i < SamEntries(pc); ++i)
      if (!((sam[i].nDepth & 0x80) && (sam[i].nOffset & 0x80))) ++valid[sam[i].nDepth & 0x7F];
  while (u != nullptr) {
    VirUnitInfo* next = u->pstNext;
    // The depth is tested first because it indexes a table of 128 counters.
    if (u->nDepth >= 0x80 || valid[u->nDepth] == 0) {
      ChainUnlink(l, u);
      // Marks and queues directly instead of calling _MakeGarbage, so the batch erase rule runs
      // once after the walk rather than for each unit.
      if (pc->pstVNC->stOps.Mark(pc, UnitVsn(pc, u->nVun, 0), VolGeo(pc).nSctsPerPg, 0x00,
                                 VN_MARK_GARBAGE) != STL_SUCCESS)
        return STL_CRITICAL_ERROR;
      GQ_Put(pc->pstGQC, u);
    }
    u = next;
  }
  // A logical unit without units has nothing to map, so its buffer is returned.
  if (l.pstVirUnitInfo == nullptr && _FreeSam(pc, nLun) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  return MultiEraseRule(pc);
}

namespace {
// Finishes an erase. The raised count is written with the ready mark, because the erase removed
// the old header and the count would be lost on a restart. The maximum can only grow here and is
// updated at once; _AllocFreeUnit refreshes the minimum.
INT32 ReadyUnit(STI_Part_Context* pc, VirUnitInfo* u) {
  ++u->nEraseCnt;
  if (pc->pstVNC->stOps.Mark(pc, UnitVsn(pc, u->nVun, 0), u->nEraseCnt, 0, VN_MARK_READY) !=
      STL_SUCCESS)
    return STL_CRITICAL_ERROR;
  u->nUsableOffset = 0;
  RQ_Put(pc->pstRQC, u);
  SM_Context* s = pc->pstSMC;
  if (s->pstMaxVirUnitInfo == nullptr || u->nEraseCnt > s->pstMaxVirUnitInfo->nEraseCnt)
    s->pstMaxVirUnitInfo = u;
  return STL_SUCCESS;
}
}  // namespace

// Erases garbage units and makes them ready: one unit per call without multi-block erase,
// otherwise up to nEraseUnits. An empty garbage queue is an error. bMoveAll matters only for a
// batch.
INT32 _MoveGQ2RQ(STI_Part_Context* pc, BOOL bMoveAll) {
  GQ_Context* g = pc->pstGQC;
  if (g->nCount == 0) return STL_CRITICAL_ERROR;
  VN_Ops& vn = pc->pstVNC->stOps;
  if (!VolGeo(pc).bMErasePol) {
    VirUnitInfo* u = GQ_Get(g);
    if (vn.Erase(pc, u->nVun) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    return ReadyUnit(pc, u);
  }
  UINT32 n = g->nCount < pc->stSHPC.nEraseUnits ? g->nCount : pc->stSHPC.nEraseUnits;
  if (n == 0) return STL_SUCCESS;
  SM_Context* s = pc->pstSMC;
  // The argument blocks are used in rotation, so the one from the previous erase is not
  // overwritten at once.
  if (s->nCurMEUIdx >= SM_MAX_MEU_ARG) s->nCurMEUIdx = 0;
  MEUArg* a = &s->pstMEUArg[s->nCurMEUIdx++];
  a->nCount = 0;
  for (UINT32 i = 0; i + 1 < n; ++i) a->apUnits[a->nCount++] = GQ_Get(g);
  VirUnitInfo* last = GQ_Get(g);
  // The queue is sorted, so the last unit is the most worn of the batch. If it already equals the
  // maximum it goes back rather than being worn further, unless bMoveAll demands it. A batch of
  // one can thus end up empty, which is a success.
  if (s->pstMaxVirUnitInfo != nullptr && !bMoveAll &&
      last->nEraseCnt == s->pstMaxVirUnitInfo->nEraseCnt)
    GQ_Put(g, last);
  else
    a->apUnits[a->nCount++] = last;
  if (a->nCount == 0) return STL_SUCCESS;
  if (vn.MErase(pc, a) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  for (UINT32 i = 0; i < a->nCount; ++i)
    if (ReadyUnit(pc, a->apUnits[i]) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  return STL_SUCCESS;
}

// ---- Allocation and copying --------------------------------------------------------------

namespace {

// Moves the valid pairs of src into tgt and redirects the map entries. It stops at *pnValid
// sectors or when tgt is full and lowers *pnValid by what was copied, so the caller can go on with
// a new target.
INT32 CopyValidScts(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* src, VirUnitInfo* tgt,
                    UINT32* pnValid) {
  SAMT* sam = Sam(pc, nLun);
  if (sam == nullptr) return STL_CRITICAL_ERROR;
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  UINT32 want = *pnValid, usable = _CalUsableScts(pc, tgt);
  if (want > usable) want = usable;
  // Pairs move whole, so the amount is kept even.
  want &= ~1u;
  UINT32 copied = 0;
  UINT32 e = 0, entries = SamEntries(pc);
  VN_Ops& vn = pc->pstVNC->stOps;
  while (copied < want) {
    // A snapshot is due at this position and goes in before more data; it takes two sectors, which
    // _CalUsableScts has already subtracted.
    if (_IsSnapshotPos(pc, tgt->nUsableOffset)) {
      UINT8* img = SM_GetSnapshotBuf(pc);
      if (img == nullptr || _MakeSnapshot(pc, tgt, nLun, img) != STL_SUCCESS)
        return STL_CRITICAL_ERROR;
      SGL sgl{};
      sgl.nElements = 1;
      sgl.stSGLEntry[0] = SGLEntry{img, 2, SGL_ENTRY_META_DATA};
      if (vn.Write(pc, DataVsn(pc, tgt->nVun, tgt->nUsableOffset), 2, &sgl, 0,
                   VN_WRITE_DATA | VN_WRITE_COMMIT) != STL_SUCCESS)
        return STL_CRITICAL_ERROR;
      tgt->nUsableOffset = (UINT8)(tgt->nUsableOffset + 2);
    }
    // One copy stays within a page and within the four slots of srcV: with 8 sectors per page,
    // offset 30 leaves room for 2.
    UINT32 room = ppg - (tgt->nUsableOffset + ppg) % ppg;
    if (room > 4) room = 4;
    UINT32 srcV[4], n = 0;
    UINT32 dst = DataVsn(pc, tgt->nVun, tgt->nUsableOffset);
    while (n + 2 <= room && copied + n < want && e < entries) {
      SAMT& x = sam[e];
      if ((x.nDepth & 0x7F) == src->nDepth && !((x.nDepth & 0x80) && (x.nOffset & 0x80))) {
        UINT32 off = (x.nOffset & 0x7F) * 2;
        srcV[n] = DataVsn(pc, src->nVun, off);
        srcV[n + 1] = srcV[n] + 1;
        // The two absent bits are carried over, so a half-filled pair stays half-filled. The slot
        // is the target offset in pairs plus those already gathered: offset 12 and a second pair
        // give slot 7. e moves on past each entry, so a pair is taken once even if src and tgt
        // share a depth.
        x.nDepth = (UINT8)((x.nDepth & 0x80) | tgt->nDepth);
        x.nOffset = (UINT8)((x.nOffset & 0x80) | (tgt->nUsableOffset / 2 + n / 2));
        n += 2;
      }
      ++e;
    }
    if (n == 0) break;  // no more valid pairs
    // Each copy commits itself (CopyNow): no closing commit mark.
    if (vn.Copy(pc, srcV, dst, n) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    tgt->nUsableOffset = (UINT8)(tgt->nUsableOffset + n);
    copied += n;
  }
  *pnValid -= copied < *pnValid ? copied : *pnValid;
  return STL_SUCCESS;
}

}  // namespace

// Takes a ready unit, gives it the depth after the head, writes its header and makes it the new
// head. The header carries the map as it stands before the unit holds data, the starting point for
// a later replay. An existing chain needs its map in memory; a new logical unit gets an empty one.
INT32 _AllocFreeUnit(STI_Part_Context* pc, UINT32 nLun, UINT32 nFlag) {
  RQ_Context* rq = pc->pstRQC;
  // bMoveAll is TRUE because the most worn unit must not be held back when nothing else is ready.
  if (rq->nCount == 0 && _MoveGQ2RQ(pc, TRUE) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  VirUnitInfo* u = nFlag == ALLOC_SMALL_ECNT_UNIT ? RQ_Get(rq) : RQ_GetRear(rq);
  if (u == nullptr) return STL_CRITICAL_ERROR;
  u->nUsableOffset = 0;
  LogUnitInfo& l = Lui(pc, nLun);
  VirUnitInfo* head = l.pstVirUnitInfo;
  VirUnitInfo* oldest = Oldest(l);
  BOOL collision = FALSE;
  if (head != nullptr) {
    u->nDepth = (UINT8)(head->nDepth + 1);
    u->nAge = head->nAge;
    // Depths use seven bits, so after 127 they restart at 0 and the age goes up: age 2 depth 127
    // is followed by age 3 depth 0.
    if (head->nDepth >= 127) {
      u->nDepth = 0;
      u->nAge = (UINT16)(head->nAge + 1);
    }
    // The depth has come round to that of the oldest unit: head age 3 depth 5 and oldest age 2
    // depth 6 give the new unit age 3 depth 6. Map entries could no longer tell the two apart, so
    // the oldest has to be emptied.
    collision = oldest->nDepth == u->nDepth && oldest->nAge != u->nAge;
  } else {
    u->nDepth = 0;
    u->nAge = 0;
  }
  SM_Context* s = pc->pstSMC;
  // The recorded minimum is being handed out, and its count has grown with the erase, so the least
  // worn unit is searched again.
  if (u == s->pstMinVirUnitInfo) {
    s->pstMinVirUnitInfo = nullptr;
    for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i) {
      VirUnitInfo* x = &pc->pstVirUnitInfo[i];
      if (s->pstMinVirUnitInfo == nullptr || x->nEraseCnt < s->pstMinVirUnitInfo->nEraseCnt)
        s->pstMinVirUnitInfo = x;
    }
  }
  if (s->pstMaxVirUnitInfo == nullptr || u->nEraseCnt > s->pstMaxVirUnitInfo->nEraseCnt)
    s->pstMaxVirUnitInfo = u;
  SAMT* sam = head != nullptr ? Sam(pc, nLun) : nullptr;
  if (head != nullptr && sam == nullptr) return STL_CRITICAL_ERROR;
  if (sam != nullptr && !collision) {
    // Entries left over with the new unit's depth would seem to point into it, so they are deleted
    // before the map goes into the header. In a collision those entries are still live in the
    // oldest unit and must stay.
    for (UINT32 i = 0; i < SamEntries(pc); ++i)
      if ((sam[i].nDepth & 0x7F) == u->nDepth)
        sam[i] = SAMT{(UINT8)(0x80 | u->nDepth), SM_SAM_DELETED};
  }
  // Header images are used in rotation, so the image of the previous header write is not
  // overwritten right away.
  UINT8* img = pc->pstEUH + s->nCurEUH * STL_EUH_BYTES;
  s->nCurEUH = (s->nCurEUH + 1) % STL_EUH_CNT;
  _BuildHeader(pc, img, nLun, (UINT32)u->nAge << 16 | u->nDepth, u->nEraseCnt, sam);
  if (WriteHeader(pc, u, img, u->nEraseCnt) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  if (head == nullptr) {
    if (SBM_Referenced(pc->pstSBMC, nLun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    if (l.pSam == nullptr && _AllocSam(pc, nLun) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  } else if (collision) {
    // Moves the oldest unit's pairs into the new one before it joins the chain, then releases the
    // oldest, so the chain does not hold two units of one depth.
    UINT32 valid = 2 * _GetVUValidPairs(pc, nLun, oldest);
    if (CopyValidScts(pc, nLun, oldest, u, &valid) != STL_SUCCESS) return STL_CRITICAL_ERROR;
    ChainUnlink(l, oldest);
    if (_MakeGarbage(pc, nLun, oldest) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  }
  if (SBM_Referenced(pc->pstSBMC, nLun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  ChainInsertBefore(l, u, l.pstVirUnitInfo);
  // From here on the replay may accept the erased tail of the head as writable.
  l.bFirstAccess = FALSE;
  return STL_SUCCESS;
}

// ---- Merging, compaction, wear levelling -------------------------------------------------

INT32 _PartialMerge(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* src) {
  if (_ConstructSam(pc, nLun, STL_LRU_POLICY) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  UINT32 remaining = 2 * _GetVUValidPairs(pc, nLun, src);
  LogUnitInfo& l = Lui(pc, nLun);
  for (UINT32 guard = 0; remaining != 0; ++guard) {
    if (guard > 4) return STL_CRITICAL_ERROR;
    VirUnitInfo* head = l.pstVirUnitInfo;
    if (src != head && _CalUsableScts(pc, head) >= 2 &&
        CopyValidScts(pc, nLun, src, head, &remaining) != STL_SUCCESS)
      return STL_CRITICAL_ERROR;
    if (remaining == 0) break;
    SM_Context* s = pc->pstSMC;
    // Data from the least worn unit goes to the most worn ready one, so the little-used unit
    // returns to circulation while the worn one rests under that data.
    BOOL leastWorn =
        s->pstMinVirUnitInfo != nullptr && src->nEraseCnt == s->pstMinVirUnitInfo->nEraseCnt;
    if (_AllocFreeUnit(pc, nLun, leastWorn ? ALLOC_BIG_ECNT_UNIT : ALLOC_SMALL_ECNT_UNIT) !=
        STL_SUCCESS)
      return STL_CRITICAL_ERROR;
    // The new head took over the depth of src, so _AllocFreeUnit has already moved the pairs of
    // src and released it; src must not be copied from again.
    if (l.pstVirUnitInfo->nDepth == src->nDepth) remaining = 0;
  }
  return _CollectGarbage(pc, nLun);
}

// The merge cost of a logical unit's cheapest older unit, kept in the
// logical unit's record: the sectors a merge copies, the unit's wear in
// hundreds of erases, and the price of a new unit when the head lacks room
// for them. The first minimum of the chain is kept.
void _CalCost(STI_Part_Context* pc, UINT32 nLun) {
  LogUnitInfo& l = Lui(pc, nLun);
  l.nMinCost = 0xFFFFFFFFu;
  l.pstMinVirUnitInfo = nullptr;
  VirUnitInfo* head = l.pstVirUnitInfo;
  if (head == nullptr) return;
  // The offset may equal the data area's size, so the difference is clamped at zero instead of
  // wrapping.
  UINT32 headFree = pc->stSHPC.nFreeSctsPerUnit > head->nUsableOffset
                        ? pc->stSHPC.nFreeSctsPerUnit - head->nUsableOffset
                        : 0;
  // Starts behind the head, because the head is the target of the merge.
  for (VirUnitInfo* u = head->pstNext; u != nullptr; u = u->pstNext) {
    UINT32 valid = 2 * _GetVUValidPairs(pc, nLun, u);
    // With a divisor of 100, 250 erases and 10 valid pairs cost 2 + 20 = 22 when the head has 20
    // free sectors or more; with less room SM_ALLOC_COST is added.
    UINT32 cost = u->nEraseCnt / SM_MERGE_DIVISOR + valid + (headFree < valid ? SM_ALLOC_COST : 0);
    if (cost < l.nMinCost) {
      l.nMinCost = cost;
      l.pstMinVirUnitInfo = u;
    }
  }
}

// Frees a unit by merging the cheapest older unit of a logical unit into
// its head. The search goes on from where the last one stopped and looks
// at logical units in steps of SM_COMPACT_STEP, stopping after the first
// step that found a candidate, so that one write does not rebuild every
// map; the logical unit being written costs SM_MRU_COST more.
INT32 _Compaction(STI_Part_Context* pc, const UINT32* pCurLun) {
  SM_Context* s = pc->pstSMC;
  UINT32 total = pc->stSHPC.nTotalLogUnits;
  UINT32 t0 = SysGetTick();
  UINT32 lun = s->nCompactLun >= total ? 0 : s->nCompactLun;
  UINT32 best = 0xFFFFFFFFu, bestCost = 0xFFFFFFFFu;
  UINT32 wraps = 0, walked = 0;
  for (;;) {
    if (lun >= total) {
      if (++wraps == 2) break;  // past the end twice: every logical unit was seen
      lun = 0;
    }
    LogUnitInfo& l = Lui(pc, lun);
    // A logical unit with a single unit has nothing to merge.
    if (l.pstVirUnitInfo != nullptr && l.pstVirUnitInfo->pstNext != nullptr) {
      INT32 r = _ConstructSam(pc, lun, STL_LRU_POLICY);
      if (r != STL_SUCCESS) return r;
      _CalCost(pc, lun);
      UINT32 cost = l.nMinCost;
      if (pCurLun != nullptr && *pCurLun == lun && cost != 0xFFFFFFFFu) cost += SM_MRU_COST;
      if (l.pstMinVirUnitInfo != nullptr && cost < bestCost) {
        bestCost = cost;
        best = lun;
      }
    }
    ++lun;
    // The step is checked after the position has moved on, so the next search starts with a
    // logical unit this one has not reached.
    if (++walked % SM_COMPACT_STEP == 0 && best != 0xFFFFFFFFu) break;
  }
  s->nCompactLun = lun >= total ? 0 : lun;
  if (best == 0xFFFFFFFFu)
    return STL_CRITICAL_ERROR;  // nothing to compact: no free unit can be won
  UINT32 tSearch = SysGetTick() - t0;
  UINT32 before = _FreeUnits(pc);
  if (_PartialMerge(pc, best, Lui(pc, best).pstMinVirUnitInfo) != STL_SUCCESS) {
    SysDebugPrintf(kDebugCode,
                   "_Compaction(nMinLun:%d): first _PartialMerge fail!! (Vol %d, Part %d)\r\n",
                   (int)best, (int)pc->nVol, (int)pc->nPartID);
    return STL_CRITICAL_ERROR;
  }
  // The first merge may have used a free unit as its new head, so nothing was gained: 2 free, 1
  // after the allocation, 2 after the release. A second merge can then fill the room in that new
  // head. The cost is computed anew because the chain has changed.
  if (_FreeUnits(pc) <= before) {
    _CalCost(pc, best);
    if (Lui(pc, best).pstMinVirUnitInfo != nullptr &&
        _PartialMerge(pc, best, Lui(pc, best).pstMinVirUnitInfo) != STL_SUCCESS) {
      SysDebugPrintf(kDebugCode,
                     "_Compaction(nMinLun:%d): second _PartialMerge fail!! (Vol %d, Part %d)\r\n",
                     (int)best, (int)pc->nVol, (int)pc->nPartID);
      return STL_CRITICAL_ERROR;
    }
  }
  ++s->nCompactionCnt;
  UINT32 tTotal = SysGetTick() - t0;
  // Reports slow runs over 100 ms and otherwise each fiftieth compaction.
  if (tTotal > 100 || s->nCompactionCnt % 50 == 0) {
    if (pCurLun != nullptr)
      SysDebugPrintf(kDebugCode,
                     "_Compaction: curLun(%d), nMinLun(%d), Cost(%d), compaction time(%d)ms, "
                     "search time(%d)ms, total "
                     "compaction(%d)\n",
                     (int)*pCurLun, (int)best, (int)bestCost, (int)(tTotal - tSearch), (int)tSearch,
                     (int)s->nCompactionCnt);
    else
      SysDebugPrintf(kDebugCode,
                     "_Compaction: nMinLun(%d), Cost(%d), compaction time(%d)ms, search "
                     "time(%d)ms, total compaction(%d)\n",
                     (int)best, (int)bestCost, (int)(tTotal - tSearch), (int)tSearch,
                     (int)s->nCompactionCnt);
  }
  return STL_SUCCESS;
}

// When the wear gap exceeds SM_WEAR_LEVEL_BOUND and the least worn unit sits in a chain, its data
// is merged away so the unit can be used again. If it is already in a queue, the walk finds
// nothing and no work is done.
INT32 _MaintainWearLevel(STI_Part_Context* pc, UINT32 nExceptLun) {
  SM_Context* s = pc->pstSMC;
  VirUnitInfo* mn = s->pstMinVirUnitInfo;
  VirUnitInfo* mx = s->pstMaxVirUnitInfo;
  if (mn == nullptr || mx == nullptr || mx->nEraseCnt <= mn->nEraseCnt + SM_WEAR_LEVEL_BOUND)
    return STL_SUCCESS;
  for (UINT32 lun = 0; lun < pc->stSHPC.nTotalLogUnits; ++lun) {
    for (VirUnitInfo* u = Lui(pc, lun).pstVirUnitInfo; u != nullptr; u = u->pstNext) {
      if (u != mn) continue;
      // The excepted logical unit is left alone when its map is not in memory, so no map is
      // rebuilt for it here.
      if (lun == nExceptLun && Lui(pc, lun).pSam == nullptr) return STL_SUCCESS;
      return _PartialMerge(pc, lun, mn);
    }
  }
  return STL_SUCCESS;
}

// Housekeeping after a write, in a fixed order: release superseded units of nLun, compact until
// SM_MIN_FREE_COUNT units are free, then level wear. Releasing first may make the compaction
// unnecessary.
INT32 _PostWrite(STI_Part_Context* pc, UINT32 nLun) {
  if (_CollectGarbage(pc, nLun) != STL_SUCCESS) return STL_CRITICAL_ERROR;
  // Compaction builds maps of other logical units and may take buffers for them, so nLun is
  // protected meanwhile. The protection is cleared before the result is tested, so a failure does
  // not leave it set.
  SBM_SetProtection(pc->pstSBMC, nLun);
  INT32 r = STL_SUCCESS;
  for (UINT32 guard = 0; _FreeUnits(pc) < SM_MIN_FREE_COUNT && r == STL_SUCCESS; ++guard) {
    if (guard > pc->stSHPC.nTotalVirUnits)
      r = STL_CRITICAL_ERROR;
    else
      r = _Compaction(pc, &nLun);
  }
  SBM_ClearProtection(pc->pstSBMC);
  if (r != STL_SUCCESS) return r;
  return _MaintainWearLevel(pc, nLun);
}
