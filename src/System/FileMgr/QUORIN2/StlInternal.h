// Private state of the sector translation layer: volume and partition
// contexts, the per-unit and per-logical-unit records, the garbage and
// ready queues, the sector-map context, the virtual NAND with its operation
// queue, the map-buffer manager, the unit-header record and its encoding,
// and the functions the layer's files share.
//
// Only the Stl*.cpp files include it (and white-box tests). Relies on the
// block management layer (Bml.h).
#pragma once

#include "Bml.h"
#include "Stl.h"

// ---- Tunables and on-flash constants -----------------------------------------------
constexpr UINT32 STL_EUH_CNT = 8;            // unit-header images per partition
constexpr UINT32 STL_BISECTOR_BUF_CNT = 2;   // sectors of the two-sector buffer
constexpr UINT32 STL_CFG_WRITE_CNT = 6;      // ready units stamped with the configuration at open
constexpr UINT32 STL_MAX_SAM_ENTRIES = 128;  // map entries in a header
constexpr UINT32 STL_EUH_SIGNATURE = 0x324E5251u;  // "QRN2"
constexpr UINT32 STL_EUH_SIGNATURE_OFFSET = 12;
constexpr UINT32 STL_READYMARK = 0xA5A5A5A5u;
constexpr UINT32 STL_READYMARK_INVERT = 0x5A5A5A5Au;
constexpr UINT32 STI_LOST_ECNT = 0x00FFFFFFu;
constexpr UINT32 STL_MAX_VIR_SCTS_PER_UNIT = 256;
constexpr UINT8 SM_SAM_FREE = 0xFF;
constexpr UINT8 SM_SAM_DELETED = 0xFE;
constexpr UINT32 SM_LSN_CACHE_EMPTY = 0xFFFFFFFFu;
constexpr UINT32 CACHE_FIRST_SCT = 0, CACHE_SECOND_SCT = 1;
constexpr UINT32 SM_MIN_FREE_COUNT = 2;
constexpr UINT32 SM_MERASE_THRESHOLD = 4;
constexpr UINT32 SM_MRU_COST = 20;      // added to the merge cost of the logical unit being written
constexpr UINT32 SM_ALLOC_COST = 5;     // added when a merge needs a new unit
constexpr UINT32 SM_COMPACT_STEP = 50;  // logical units a victim search looks at per step
constexpr UINT32 SM_MAX_MEU_ARG = 2;
constexpr UINT32 SM_WEAR_LEVEL_BOUND = 1000;  // erase-count spread that starts wear levelling
constexpr UINT32 SM_MERGE_DIVISOR = 100;      // erase count divisor of the merge cost
constexpr UINT32 SM_MERGE_WEAR_LEVEL = SM_WEAR_LEVEL_BOUND / 10;
constexpr UINT32 STL_LRU_POLICY = 0, STL_LFU_POLICY = 1;
constexpr UINT32 ALLOC_BIG_ECNT_UNIT = 0, ALLOC_SMALL_ECNT_UNIT = 1;
constexpr UINT32 STL_MAX_MERASE_BLKS = 16;  // blocks of one multi-unit erase
constexpr int STL_READ_TRIES = 3;

// Spare bytes (S = nStlSpOffset) and their values.
constexpr UINT32 SP_LSN = 0, SP_ILSN = 1, SP_MARK08 = 2, SP_STATE = 3, SP_GARBAGE = 4;
constexpr UINT32 SP_HEADER_MARK = 14;  // absolute byte
constexpr UINT8 STL_STATE_WRITTEN = 0xF0, STL_STATE_COMMIT = 0x00;

// Write-spare flags of VN_Write. VN_WRITE_COMMIT (with either) programs the
// commit state in the same program as the data: the last sector's state
// byte (or the header mark) is written as STL_STATE_COMMIT at once, the
// value a separate commit mark would leave, so no second program is needed.
constexpr UINT32 VN_WRITE_DATA = 0, VN_WRITE_COMMIT = 1, VN_WRITE_HEADER = 2;
// Mark flags of VN_Mark.
constexpr UINT32 VN_MARK_HEADER = 1, VN_MARK_STATE = 2, VN_MARK_GARBAGE = 4, VN_MARK_READY = 8;
// Modes of VN_ChkSInfo.
constexpr UINT32 VN_CHK_HEADER = 1, VN_CHK_SNAPSHOT = 16;
// Page-status values (2 bits per sector).
constexpr UINT32 VN_SCT_READABLE = 0, VN_SCT_ERASED = 1, VN_SCT_INVALID = 2, VN_SCT_UNREADABLE = 3;
// Operation commands.
constexpr UINT16 OP_ERASE = 1, OP_WRITE = 2, OP_STATE_MARK = 4, OP_COPY = 5, OP_HEADER_WRITE = 6,
                 OP_HEADER_MARK = 8, OP_GARBAGE_MARK = 9, OP_READY_HEADER = 10, OP_MERASE = 11;

// ---- Unit header ------------------------------------------------------------------------
struct EUH {
  STLConfig stCfg;
  UINT32 nQuorinSignature;
  UINT32 nLun;
  UINT32 nDepth;  // age << 16 | depth
  UINT32 nReadyMark;
  UINT32 nZeroCount;
  UINT32 nECNT;
  UINT32 nInvertedLun;
  UINT32 nInvertedDepth;
  UINT32 nInvertedECNT;
  UINT32 nInvertedQuorinSignature;
  UINT32 nInvertedZeroCount;
  UINT32 nInvertedReadyMark;
  UINT8 nPadding;
  UINT8 nReserved8;
  UINT16 nReserved16;
  UINT32 nPartID;
  UINT32 nInvertedPartID;
  UINT8 aRsv[184];
  UINT8 aSAM[256];
};
constexpr UINT32 STL_EUH_BYTES = 512;
void _StlEncodeEUH(const EUH* p, UINT8 out[STL_EUH_BYTES]);
void _StlDecodeEUH(const UINT8 in[STL_EUH_BYTES], EUH* p);
void _StlEncodeConfig(const STLConfig* c, UINT8 out[12]);
void _StlDecodeConfig(const UINT8 in[12], STLConfig* c);
// Zero bits of the configuration bytes and the 256 map bytes of an encoded header.
UINT32 _StlHeaderZeroCount(const UINT8 euh[STL_EUH_BYTES]);
UINT32 _StlZeroBits(const UINT8* p, UINT32 n);
inline BOOL _StlPair(UINT32 a, UINT32 b) { return a == (UINT32)~b; }

// ---- Records ---------------------------------------------------------------------------
struct SAMT {
  UINT8 nDepth;   // bits 0-6 depth, bit 7 first sector invalid
  UINT8 nOffset;  // bits 0-6 pair offset, bit 7 second sector invalid
};

struct VirUnitInfo {
  UINT32 nEraseCnt;
  UINT16 nVun;
  UINT8 nDepth;
  UINT16 nAge;
  UINT8 nUsableOffset;
  BOOL bLost;  // on the lost list or still carrying a lost count
  VirUnitInfo* pstNext;
  VirUnitInfo* pstPrev;
};

struct LogUnitInfo {
  VirUnitInfo* pstVirUnitInfo;  // chain head (newest)
  UINT32 nMinCost;
  VirUnitInfo* pstMinVirUnitInfo;
  BOOL bFirstAccess;
  SAMT* pSam;
};

struct GQ_Context {
  VirUnitInfo* pstHead;
  VirUnitInfo* pstLostHead;
  UINT32 nCount;
  UINT32 nLostCount;
};
struct RQ_Context {
  VirUnitInfo* pstHead;
  UINT32 nCount;
};

struct MEUArg {
  UINT32 nCount;
  VirUnitInfo* apUnits[STL_MAX_MERASE_BLKS];
};

struct STI_Part_Context;

// Sectors of the flash known by content, one slot per sector number
// modulo the slot count: the partners a write of part of a pair needs are
// mostly the same few sectors next to the pages written again and again, so
// they come from here instead of being read back from the flash. A slot
// holds a sector only while the flash holds the same bytes for it: every
// write and deletion forgets the sectors of its range before it starts.
constexpr UINT32 SM_PARTNER_SLOT_BITS = 6;
constexpr UINT32 SM_PARTNER_SLOTS = 1u << SM_PARTNER_SLOT_BITS;
struct PartnerSlot {
  UINT32 nLsn;  // SM_LSN_CACHE_EMPTY when the slot holds nothing
  UINT8 aBuf[QUORIN_SECTOR_SIZE];
};

struct SM_Context {
  LogUnitInfo* pstLogUnitInfo;
  VirUnitInfo* pstMinVirUnitInfo;
  VirUnitInfo* pstMaxVirUnitInfo;
  MEUArg* pstMEUArg;  // SM_MAX_MEU_ARG lists
  UINT32 nCurMEUIdx;
  UINT32 nCurEUH;
  UINT32 nBiSctUsed;    // halves of the two-sector buffer handed out
  UINT32 nSnapUsed;     // bytes of the snapshot buffer handed out
  UINT32 nReadBufUsed;  // bytes of the read buffer handed out
  UINT32 nCompactLun;   // where the victim search goes on
  UINT32 nCompactionCnt;
  PartnerSlot astPartner[SM_PARTNER_SLOTS];
};

struct SGLRun;

struct ErArg {
  UINT16 nVbn;
  UINT16 nNumOfBlks;
};
struct MErArg {
  MEUArg* pstMEUArg;
};
struct WrArg {
  UINT32 nDstVsn;
  UINT32 nNumOfScts;
  UINT8* pMainBuf;
  UINT8* pSpareBuf;
};
struct CpArg {
  UINT32 nDstVsn;
  UINT32 nNumOfScts;
  UINT32 aSrcVsn[4];
};
struct VmArg {
  UINT32 nVsn;
  UINT32 nNumOfScts;  // or the erase count
  UINT8 nMark;
};

struct VN_Context;
struct Operation {
  UINT16 nCmd;
  VN_Context* pstVNC;
  union {
    ErArg stEr;
    MErArg stMEr;
    WrArg stWr;
    CpArg stCp;
    VmArg stVm;
  } stArg;
};

struct OQ_Context {
  UINT32 nHead;
  UINT32 nTail;
  UINT32 nCount;
  UINT32 nQSize;
  Operation* pstOps;
};

// The virtual NAND's table of operations, in slot order; the slots differ
// between synchronous and asynchronous volumes.
struct VN_Ops {
  INT32(*Read)
  (STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
  INT32(*GetSInfo)
  (STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, UINT32* paSpareInfo, UINT32* pStatus);
  INT32(*Write)
  (STI_Part_Context* pc, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT32 nSpareInfo, UINT32 nFlag);
  INT32(*Mark)
  (STI_Part_Context* pc, UINT32 nVsn, UINT32 nNumOfSctsOrECNT, UINT8 nMark, UINT32 nFlag);
  INT32 (*Erase)(STI_Part_Context* pc, UINT32 nVun);
  INT32 (*MErase)(STI_Part_Context* pc, MEUArg* pstMEUArg);
  INT32 (*Copy)(STI_Part_Context* pc, const UINT32* paSrcVsn, UINT32 nDstVsn, UINT32 nScts);
  INT32 (*Sync)(STI_Part_Context* pc, UINT32 nQuantum);
  INT32 (*RemoveOp)(STI_Part_Context* pc);
  INT32(*ChkSInfo)
  (STI_Part_Context* pc, INT32 nErr, const UINT8* pEUH, const UINT8* pSpare, UINT32 nFlag,
   BOOL* pReadyMark);
};

struct VN_Context {
  UINT32 nVol;
  UINT32 nPartID;
  UINT8* pRSpareBuf;
  UINT8* pMSpareBuf;
  UINT8* pWSpareBuf;
  UINT32 nWSpareBufBytes;
  UINT32 nCurWSpareBuf;
  UINT8* pRMainBuf;
  UINT8* pSpareInternalStatic;
  UINT8* pWPageBuf;
  UINT32 nCurWPageBuf;  // pages of the five-page buffer handed out
  UINT32* pMEBList;     // multi-block erase list (devices that have it)
  OQ_Context* pstOQC;
  VN_Ops stOps;
};

struct PolicyList {
  UINT16 nNext;
  UINT16 nPrev;
};
constexpr UINT16 SBM_NONE = 0xFFFF;

struct SBM_Context {
  UINT8* pSamBuffer;
  UINT8** pFreeSamBufList;
  UINT32 nFreeSamBufCnt;
  UINT32 nTotalSamBufs;
  UINT32 nTotalLogUnits;
  PolicyList* pstPolicyList;
  UINT16 nHead;
  UINT32 nVol;
  UINT32 nPartID;
  BOOL bProtect;
  UINT32 nProtectLun;
  UINT32 nSamBytes;
};

struct SH_Vol_Context {
  UINT8 nEccPos;
  UINT8 nReserved8;
  UINT16 nReserved16;
  UINT32 nEccPol;
  UINT32 nStlSpOffset;
  UINT32 nSctsPerPg;
  UINT32 nPgsPerBlk;
  UINT32 nTrTime, nTwTime, nTeTime, nTfTime;
  UINT32 nPgProgTime;
  UINT32 bMErasePol;
};

struct CacheEntry {
  BOOL bValid;
  UINT8 aBuf[QUORIN_SECTOR_SIZE];
};
struct WriteCache {
  CacheEntry stEntry[2];
  UINT32 nLsn;
};

struct SH_Part_Context {
  UINT32 nStartVsn, nStartVun, nEndVsn, nBlksPerUnit, nTotalVirUnits, nTotalVirScts, nTotalLogUnits;
  UINT32 nVirSctsPerUnit, nFreeSctsPerUnit, nLogSctsPerUnit, nTotalLogScts, nTotalSamBufs;
  UINT32 nFreePageSpareStatus;
  UINT32 nEraseUnits;
  UINT8 stEUH[STL_EUH_BYTES];
  VirUnitInfo* pstVirUnitInfo;
  UINT32 nSnapshots;
  WriteCache stWriteCache;
};

struct STI_Vol_Context;

struct STI_Part_Context {
  UINT32 nVol;
  UINT32 nPartID;
  BOOL bOpenFlag;
  SH_Part_Context stSHPC;
  SM_Context* pstSMC;
  VN_Context* pstVNC;
  GQ_Context* pstGQC;
  RQ_Context* pstRQC;
  SBM_Context* pstSBMC;
  STLConfig stSTLConfig;
  VirUnitInfo* pstVirUnitInfo;
  UINT8* pstEUH;            // STL_EUH_CNT images of 512 bytes
  UINT8* pBiSctBuffer;      // two sectors
  UINT8* pWSnapshotBuffer;  // (nSnapshots - 1) * 8192 bytes, none for one snapshot
  UINT8* pReadBuffer;
  UINT32 nReadBufferBytes;
  UINT32 nECntLostUnits;
  STI_Vol_Context* pstVol;
};

struct STI_Vol_Context {
  UINT32 nVol;
  UINT32 nOpenCnt;
  UINT32 bASyncMode;
  SH_Vol_Context stSHVC;
  OQ_Context* pstOQC;
};

extern STI_Vol_Context gstSTIVol[STL_MAX_VOL];
extern STI_Part_Context* gpstSTIPart[STL_MAX_VOL * STL_MAX_PARTS_PER_VOL];

inline SH_Vol_Context& VolGeo(STI_Part_Context* pc) { return pc->pstVol->stSHVC; }
inline UINT32 SpOff(STI_Part_Context* pc) { return pc->pstVol->stSHVC.nStlSpOffset; }
inline BOOL IsAsync(STI_Part_Context* pc) { return pc->pstVol->bASyncMode == 1; }
// Relative sector number of a unit offset of a virtual unit.
inline UINT32 UnitVsn(STI_Part_Context* pc, UINT32 nVun, UINT32 nUnitOff) {
  return nVun * pc->stSHPC.nVirSctsPerUnit + nUnitOff;
}
inline UINT32 DataVsn(STI_Part_Context* pc, UINT32 nVun, UINT32 nDataOff) {
  return UnitVsn(pc, nVun, VolGeo(pc).nSctsPerPg + nDataOff);
}

// ---- Virtual NAND, operation queue, map buffers (StlVNand.cpp) ----------------------
INT32 VN_Create(STI_Part_Context* pc);
void VN_Destroy(STI_Part_Context* pc);
void VN_ResetBuffers(STI_Part_Context* pc);
// Runs the volume's queue to its end when it holds anything (async volumes).
INT32 VN_Drain(STI_Part_Context* pc);
OQ_Context* OQ_Create(UINT32 nQSize);
void OQ_Destroy(OQ_Context* q);
INT32 OQ_Put(OQ_Context* q, const Operation* op);
INT32 OQ_Get(OQ_Context* q, Operation* op);
INT32 OQ_RePut(OQ_Context* q, const Operation* op);
INT32 SBM_Create(STI_Part_Context* pc);
void SBM_Destroy(STI_Part_Context* pc);
UINT8* SBM_AllocBuf(SBM_Context* s);
INT32 SBM_FreeBuf(SBM_Context* s, UINT8* p);
INT32 SBM_Referenced(SBM_Context* s, UINT32 nLun, UINT32 nPolicy);
INT32 SBM_Dereferenced(SBM_Context* s, UINT32 nLun);
INT32 SBM_SelectVictim(SBM_Context* s, UINT32 nCurLun, UINT32* pVictim);
void SBM_SetProtection(SBM_Context* s, UINT32 nLun);
void SBM_ClearProtection(SBM_Context* s);
BOOL SBM_IsListed(SBM_Context* s, UINT32 nLun);

// ---- Units, headers, recovery, allocation, merging (StlUnit.cpp) ---------------------
void GQ_Put(GQ_Context* g, VirUnitInfo* u);
void GQ_PutLost(GQ_Context* g, VirUnitInfo* u);
VirUnitInfo* GQ_Get(GQ_Context* g);
VirUnitInfo* GQ_LostGet(GQ_Context* g);
void RQ_Put(RQ_Context* r, VirUnitInfo* u);
VirUnitInfo* RQ_Get(RQ_Context* r);
VirUnitInfo* RQ_GetRear(RQ_Context* r);
INT32 _CompDepth(const VirUnitInfo* a, const VirUnitInfo* b);
INT32 SM_Create(STI_Part_Context* pc);
void SM_Destroy(STI_Part_Context* pc);
INT32 _ScanUnitHeader(STI_Part_Context* pc);
void _RecoverECnt(STI_Part_Context* pc);
INT32 SM_Activate(STI_Part_Context* pc);
INT32 SM_PutVirtualUnit(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u);
INT32 _ConstructSam(STI_Part_Context* pc, UINT32 nLun, UINT32 nPolicy);
INT32 _AllocSam(STI_Part_Context* pc, UINT32 nCurLun);
INT32 _FreeSam(STI_Part_Context* pc, UINT32 nLun);
INT32 _MakeGarbage(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* u);
INT32 _CollectGarbage(STI_Part_Context* pc, UINT32 nLun);
INT32 _MoveGQ2RQ(STI_Part_Context* pc, BOOL bMoveAll);
INT32 _AllocFreeUnit(STI_Part_Context* pc, UINT32 nLun, UINT32 nFlag);
INT32 _PartialMerge(STI_Part_Context* pc, UINT32 nLun, VirUnitInfo* src);
void _CalCost(STI_Part_Context* pc, UINT32 nLun);
INT32 _Compaction(STI_Part_Context* pc, const UINT32* pCurLun);
INT32 _MaintainWearLevel(STI_Part_Context* pc, UINT32 nExceptLun);
INT32 _PostWrite(STI_Part_Context* pc, UINT32 nLun);
UINT32 _GetVUValidPairs(STI_Part_Context* pc, UINT32 nLun, const VirUnitInfo* u);
UINT32 _CalUsableScts(STI_Part_Context* pc, const VirUnitInfo* u);
BOOL _IsSnapshotPos(STI_Part_Context* pc, UINT32 nDataOff);
void _BuildHeader(STI_Part_Context* pc, UINT8* out, UINT32 nLun, UINT32 nDepthWord, UINT32 nEcnt,
                  const SAMT* pSam);
VirUnitInfo* _FindDepth(STI_Part_Context* pc, UINT32 nLun, UINT32 nDepth);
void _SearchExtremes(STI_Part_Context* pc);
UINT32 _FreeUnits(STI_Part_Context* pc);

// ---- Sector map operations (StlSector.cpp) ----------------------------------------------
void SM_ResetCursors(STI_Part_Context* pc);
UINT8* SM_GetBiSct(STI_Part_Context* pc);
UINT8* SM_GetSnapshotBuf(STI_Part_Context* pc);
INT32 _MakeSnapshot(STI_Part_Context* pc, VirUnitInfo* u, UINT32 nLun, UINT8* out);
INT32 SM_ReadSectors(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf);
INT32 SM_WriteOneSector(STI_Part_Context* pc, UINT32 nLsn, UINT8* pBuf);
INT32 SM_WriteSectors(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf,
                      UINT32* pWrittenScts);
INT32 SM_MarkDeletion(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts);
INT32 SM_SecureDelete(STI_Part_Context* pc, UINT32 nLsn, UINT32 nNumOfScts, BOOL bAsyncMode);
void _CacheClear(STI_Part_Context* pc);

// For tests: the context of an open partition, or none.
STI_Part_Context* _StlPartContext(UINT32 nVol, UINT32 nPartID);
