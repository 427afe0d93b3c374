// Private state of the block management layer and the bad-block manager:
// volume and device contexts, the reservoir with its bad-block map, the
// erase-refresh list, the pre-operation log, and the helpers they share.
//
// Only the files of this folder include it.
#pragma once

#include "Bml.h"

constexpr UINT32 BBM_SYSTEM_BLOCKS = 6;     // ERL, REF, two locked and two unlocked PCBs
constexpr UINT32 BBM_MAX_RSV_BLOCKS = 762;  // the bitmaps cover 768 reservoir blocks
constexpr UINT32 BBM_BITMAP_BYTES = 96;
constexpr UINT32 BBM_ROWS_PER_BMS = 127;
constexpr UINT32 BBM_UNIT_BLOCKS = 32;
constexpr UINT32 ERL_MAX_ENTRIES = 126;
constexpr UINT32 BML_MAX_ERL_PROCESS = 16;
constexpr UINT8 ERL_SPARE_VALIDMARK = 0x00;
constexpr UINT32 ERL_SPARE_VALIDMARK_POS = 5;
constexpr UINT32 ERL_CNT_POS = 6, ERL_AGE_POS = 7, ERL_DATA_POS = 8;
constexpr UINT32 REF_SPARE_PBN_POS = 0, REF_SPARE_COUNT_POS = 6, REF_SPARE_VALIDMARK_POS = 4;
constexpr UINT8 REF_SPARE_VALIDMARK_1TIME = 0xF0, REF_SPARE_VALIDMARK_2TIME = 0x00;
constexpr UINT32 REF_SPARE_MAIN_ECC = 8, REF_SPARE_SPARE_ECC = 11;
constexpr UINT8 BBM_MARK_ERASE_FAIL = 0x11, BBM_MARK_PROGRAM_FAIL = 0x22;
// Update types of map records.
constexpr UINT16 BBM_INF_NEW_PCB = 0xFCFE, BBM_INF_PIEXT = 0xFAFE, BBM_INF_PROGRAM = 0xFDFE,
                 BBM_INF_ERASE = 0xFEFE;
// Reasons of a replacement.
constexpr UINT32 BBM_REASON_WRITE = 2, BBM_REASON_ERASE = 4, BBM_REASON_SPARE = 8;

struct BMF {
  UINT16 nSbn;
  UINT16 nRbn;
};
struct BadUnit {
  UINT16 n1stBMFIdx;
  UINT16 nNumOfBMFs;
};
struct BMI {
  UINT16 nNumOfBMFs;
  UINT16 nLAge;
  UINT16 nUAge;
  BMF* pstBMF;
};
struct ERL {
  UINT8 nCnt;
  UINT8 nAge;
  UINT32 aSbn[ERL_MAX_ENTRIES];
};
struct Reservoir {
  UINT16 nAllocBlkPtrL;
  UINT16 nAllocBlkPtrU;
  UINT16 nCurUPCBIdx;
  UINT16 nCurLPCBIdx;
  UINT16 nUPcb[2];
  UINT16 nLPcb[2];
  UINT16 nUPcbAge;
  UINT16 nLPcbAge;
  UINT16 nNextUBMSOff;
  UINT16 nNextLBMSOff;
  BMI stBMI;
  UINT8* pBABitMap;
  UINT8* pRsvBadMap;
  BadUnit* pBUMap;
  ERL stERL;
  BOOL bERLDirty;  // the ERL block holds data that does not read as a record
};
struct PreOpLog {
  UINT16 nOpType;  // 1 write, 2 erase, 4 multi-erase, 0 none
  UINT16 nNumOfScts;
  UINT32 nVol;
  UINT32 nDstVn;
  UINT8* pMbuf;
  UINT8* pSBuf;
  UINT32 nFlag;
};
struct FlDevCxt {
  UINT32 nDevNo;
  UINT16 n1stSbnOfULArea;
  UINT16 n1stPbnOfULArea;
  UINT16 nBlksInULArea;
  PreOpLog stPreOpContent;
  UINT8* pPreMBuf;
  UINT8* pPreSBuf;
  Reservoir stRsv;
  UINT8* pTmpMBuf;
  UINT8* pTmpSBuf;
  LLDMEArg* pstMEArg;
};

struct FlVolCxt;
typedef INT32 (*BmlGenEccFn)(UINT32 nVol, UINT32 nDevIdx, UINT8* pMBuf, SGL* pstSGL, UINT8* pSBuf,
                             UINT32 nScts);
typedef INT32 (*BmlChkEccFn)(UINT32 nVol, UINT32 nDevIdx, BOOL bMain, BOOL bSpare, BOOL bMRead,
                             UINT8* pMBuf, SGL* pstSGL, UINT8* pSBuf, UINT32 nScts);

struct FlVolCxt {
  BOOL bVolOpen;
  UINT32 nSm;
  UINT32 nOpenCnt;
  UINT32 nNumOfDev;
  UINT32 nNumOfUsBlks;
  BOOL bPreProgram;
  UINT16 nBlksPerDev;
  UINT16 nRsvrPerDev;
  UINT16 nSctsPerBlk;
  UINT16 nPgsPerBlk;
  UINT16 n1stSbnOfRsvr;
  UINT16 nERLBlkSbn;
  UINT16 nRefBlkSbn;
  UINT16 nBlksInRsv;
  UINT8 nLsnPos;
  UINT8 nBadPos;
  UINT8 nEccPos;
  UINT8 nSctsPerPg;
  UINT8 nMskSctsPerPg;
  UINT8 nSftSctsPerPg;
  UINT8 nPlanesPerDev;
  UINT8 nSftSctsPerBlk;
  UINT8 nSftnNumOfDev;
  UINT8 nReserved;
  BOOL bBAlign;
  UINT16 nEccPol;
  UINT8 nBWidth;
  UINT8 nMEFlag;
  BmlGenEccFn pGenSWECC;
  BmlChkEccFn pChkSWECC;
  LowFuncTbl lld;
  QUORINPartI* pstPartI;
  QUORINPIExt* pPIExt;
  BOOL bSmCreated;
};

extern FlVolCxt gstVolCxt[QUORIN_MAX_VOL];
extern FlDevCxt* gpstDevCxt[QUORIN_MAX_DEV];
extern UINT32 gnWaitMSecForErError;

inline FlDevCxt* DevCxt(UINT32 nVol, UINT32 nDevIdx) {
  return gpstDevCxt[nVol * QUORIN_MAX_DEVS_PER_VOL + nDevIdx];
}
inline UINT32 DevNo(UINT32 nVol, UINT32 nDevIdx) {
  return nVol * QUORIN_MAX_DEVS_PER_VOL + nDevIdx;
}

// ---- Low-level access with the software ECC (no remapping) ---------------------------
INT32 _BmlLldRead(UINT32 nVol, UINT32 nDevIdx, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf,
                  UINT8* pSBuf, UINT32 nFlag);
INT32 _BmlLldWrite(UINT32 nVol, UINT32 nDevIdx, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf,
                   UINT8* pSBuf, UINT32 nFlag);
INT32 _BmlLldErase(UINT32 nVol, UINT32 nDevIdx, UINT32 nPbn);
// Waits for a device's outstanding operation and repairs it from the
// pre-operation log when the driver reports that it failed.
INT32 _BmlFlushDev(UINT32 nVol, UINT32 nDevIdx);
INT32 _GenSWECC(UINT32 nVol, UINT32 nDevIdx, UINT8* pMBuf, SGL* pstSGL, UINT8* pSBuf, UINT32 nScts);
INT32 _ChkSWECC(UINT32 nVol, UINT32 nDevIdx, BOOL bMain, BOOL bSpare, BOOL bMRead, UINT8* pMBuf,
                SGL* pstSGL, UINT8* pSBuf, UINT32 nScts);
extern UINT32 gnSWECCErrCnt;

// ---- Partition helpers ---------------------------------------------------------------
BOOL _BmlCheckPartI(const QUORINPartI* pPartI, UINT32 nNumOfUsBlks);
BOOL _BmlIsROVbn(UINT32 nVol, UINT32 nVbn);
UINT32 _BmlFirstULVbn(const QUORINPartI* pPartI);
INT32 _BmlRangeWalk(UINT32 nVol, UINT32 nDevIdx, UINT32 nStart, UINT32 nEnd, UINT32 nCode,
                    BOOL bLockType);
constexpr UINT32 BML_WALK_SETRWAREA = 0;  // code for the range walk meaning LLD SetRWArea

// ---- Bad-block manager -----------------------------------------------------------------
INT32 BBM_Mount(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI, QUORINPIExt* pPartExt);
INT32 BBM_Format(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI);
INT32 BBM_Repartition(UINT32 nVol, UINT32 nDevIdx, QUORINPartI* pPartI);
INT32 BBM_HandleBadBlk(UINT32 nVol, UINT32 nDevIdx, UINT32 nBadSbn, UINT32 nSctOff, UINT32 nReason);
INT32 BBM_UpdatePIExt(UINT32 nVol, UINT32 nDevIdx, QUORINPIExt* pExt);
void BBM_RecalAllocBlkPtr(UINT32 nVol, UINT32 nDevIdx);
void BBM_PrintBMI(UINT32 nVol, UINT32 nDevIdx);
INT32 BBM_UpdateERL(UINT32 nVol, UINT32 nDevIdx, UINT32 nSbn);
INT32 BBM_LoadERL(UINT32 nVol, UINT32 nDevIdx);
INT32 BBM_ChkRefreshBlk(UINT32 nVol, UINT32 nDevIdx);
INT32 BBM_RefreshByErase(UINT32 nVol, UINT32 nDevIdx, UINT32 nSbn);
INT32 BBM_RenewERLBlk(UINT32 nVol, UINT32 nDevIdx);
UINT16 _GetPbn(UINT32 nSbn, const BadUnit* pBUMap, const BMI* pBMI);
extern const UINT8 nZeroCount[256];
// Runs the erase refresh of an open volume as BML_Open does (tests).
INT32 _BmlRunEraseRefresh(UINT32 nVol);
