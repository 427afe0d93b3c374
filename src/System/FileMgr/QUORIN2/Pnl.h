// The board's low-level NAND driver (PNL), its page layer over the chip
// kit's controller driver, the AXI glue for single-sector transfers, the
// platform adaptation (PAM_...) that fills the block management layer's
// table of low-level operations, and the byte-addressed flash device hooks
// of the device manager (stubs on this board).
//
// The driver has no lock of its own: the block management layer calls it
// under the volume semaphore, which also protects the shared bounce page.
#pragma once

#include "QuorinTypes.h"

constexpr UINT32 PNL_PAGE_MAIN = 2048;
constexpr UINT32 PNL_PAGE_SPARE = 64;
constexpr UINT32 PNL_SCTS_PER_PG = 4;
constexpr UINT32 PNL_PGS_PER_BLK = 64;

// One row of the supported-chip table.
struct PNLSpec {
  UINT16 nMID;
  UINT16 nDID;
  UINT16 nNumOfBlks;
  UINT16 nNumOfPlanes;
  UINT16 nBlksInRsv;
  UINT8 nBadPos;
  UINT8 nLsnPos;
  UINT8 nECCPos;
  UINT8 nBWidth;
  UINT8 n5CycleDev;  // 1: five address cycles
  UINT8 nMEFlag;
  UINT32 nTrTime;
  UINT32 nTwTime;
  UINT32 nTeTime;
  UINT32 nTfTime;
  INT32 (*Read512)(UINT32, UINT8*);
  INT32 (*Read16)(UINT32, UINT8*);
  INT32 (*Write512)(UINT32, const UINT8*);
  INT32 (*Write16)(UINT32, const UINT8*);
};
extern const PNLSpec astNandSpec[];

struct LLDDev {
  UINT32 BaseAddr;
  BOOL bOpen;
  const PNLSpec* pstDevSpec;
};
struct PrvData {
  UINT8* pPNLMBuf;
  UINT8* pPNLSBuf;
};
extern LLDDev astPNLDev[QUORIN_MAX_DEV];
extern PrvData astBufAP[QUORIN_MAX_DEV];
extern UINT8 gNandLPageMainBuf[PNL_PAGE_MAIN];
extern UINT8 gNandLPageSpareBuf[PNL_PAGE_SPARE];

// ---- PNL driver -------------------------------------------------------------------
INT32 PNL_Init(void* pParm);
INT32 PNL_Open(UINT32 nDev);
INT32 PNL_Close(UINT32 nDev);
INT32 PNL_Read(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
INT32 PNL_Write(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
INT32 PNL_MRead(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag);
INT32 PNL_MWrite(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag,
                 UINT32* pErrPsn);
INT32 PNL_CopyBack(UINT32 nDev, CpBkArg* pstCpArg, UINT32 nFlag);
INT32 PNL_Erase(UINT32 nDev, UINT32 nPbn, UINT32 nFlag);
INT32 PNL_GetDevInfo(UINT32 nDev, LLDSpec* pstDevInfo);
INT32 PNL_ChkInitBadBlk(UINT32 nDev, UINT32 nPbn);
INT32 PNL_FlushOp(UINT32 nDev);
INT32 PNL_SetRWArea(UINT32 nDev, UINT32 nSUbn, UINT32 nUBlks);
INT32 PNL_GetPrevOpData(UINT32 nDev, UINT8* pMBuf, UINT8* pSBuf);
INT32 PNL_IOCtl(UINT32 nDev, UINT32 nCode, UINT8* pBufI, UINT32 nLenI, UINT8* pBufO, UINT32 nLenO,
                UINT32* pByteRet);
INT32 PNL_MErase(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag);
INT32 PNL_EraseVerify(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag);
INT32 PNL_GetPlatformInfo(LLDPlatformInfo* pstLLDPlatformInfo);

// ---- Page layer (the only code that calls the controller kit) ---------------------
INT32 nimb_Lnand_read_page(UINT32 nPage, UINT8* pMBuf, UINT8* pSBuf);
INT32 nimb_Lnand_write_page(UINT32 nPage, UINT8* pMBuf, UINT8* pSBuf);
INT32 nimb_Lnand_erase_block(UINT32 nPbn);
INT32 nimb_Lnand_read_sectors(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf);
INT32 nimb_Lnand_write_sectors(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf);

// ---- AXI glue ------------------------------------------------------------------------
constexpr UINT32 NAND_AXI_READ_ADDR = 0x02B18000;
constexpr UINT32 NAND_AXI_PROGRAM_ADDR = 0x02A08400;
constexpr UINT32 NAND_AXI_READ_RANDOM_ADDR = 0x02570028;
constexpr UINT32 NAND_AXI_PROGRAM_RANDOM_ADDR = 0x02408428;
constexpr UINT32 NAND_AXI_STATUS_REG = 0x02A08410;  // bit 0 fail, bit 6 ready
constexpr UINT32 NAND_AXI_STATUS_FAIL = 0x01;
constexpr UINT32 NAND_WRITE_PROTECT_REG = 0x088CE010;
constexpr UINT32 NAND_WRITE_PROTECT_OFF = 0x80000000u;  // bit 31 set: programs allowed
void NANDAXIReadAddr(UINT32 nPage, UINT32 nColumn);
void NANDAXIProgramAddr(UINT32 nPage, UINT32 nColumn);
void NANDAXIReadRandomAddr(UINT32 nColumn);
void NANDAXIProgramRandomAddr(UINT32 nColumn);
INT32 NANDAXIRead512Blocks(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf);
INT32 NANDAXIWrite512Blocks(UINT32 nPage, UINT32 nSct, UINT32 nScts, const UINT8* pMBuf,
                            const UINT8* pSBuf);

// ---- Platform adaptation -------------------------------------------------------------
INT32 PAM_Init();
INT32 PAM_RegLFT(LowFuncTbl* pstLFT);  // the tables of both volumes
QuorinVolParm* PAM_GetPAParm();        // the two-row parameter array
void PAM_Memcpy(void* pDst, const void* pSrc, UINT32 nLen);

// ---- Byte-addressed flash device hooks (stubs on this board) -----------------------
constexpr int DEVFLASH_READ = 0, DEVFLASH_ERASING = 1, DEVFLASH_SUSPENDED = 2;
// Takes its geometry from the first flashData row of the system configuration.
BOOL OemFlashInit();
BOOL OemFlashOpen();
BOOL OemFlashRead(UINT32 addr, UINT8* pBuf, UINT32 len);
BOOL _OemFlashWriteWord(UINT32 addr, UINT16 word);
BOOL OemFlashWrite(UINT32 addr, const UINT8* pBuf, UINT32 len);
BOOL OemFlashErase(UINT32 addr);
BOOL OemFlashEraseStatus();
void OemFlashClose();
BOOL OemFlashSuspendErase();
BOOL OemFlashResumeErase();
int _OemFlashEraseState();
