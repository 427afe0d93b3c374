// Shared words of the flash library: result values, control-code builder,
// the low-level driver's codes, flags and records, and the table of
// low-level operations that the block management layer calls.
//
// Every layer of the NAND stack (low-level driver, block management layer,
// sector translation layer) returns a signed 32-bit code built with
// QUORIN_RETURN_VALUE: the sign bit marks an error, bits 16-30 name it, the
// low 16 bits carry per-sector detail. Relies only on SysTypes.h.
#pragma once

#include "SysTypes.h"

#define QUORIN_RETURN_VALUE(err, maj, min) \
  ((INT32)((((UINT32)(err)&1u) << 31) | (((UINT32)(maj)&0x7FFFu) << 16) | ((UINT32)(min)&0xFFFFu)))
#define QUORIN_IOCTL_CODE(module, function, method, access)                                  \
  ((UINT32)(((UINT32)(module) << 18) | ((UINT32)(function) << 4) | ((UINT32)(method) << 2) | \
            (UINT32)(access)))

// Control-code modules, methods and access kinds.
constexpr UINT32 QUORIN_MODULE_STL = 0, QUORIN_MODULE_BML = 1, QUORIN_MODULE_LLD = 2;
constexpr UINT32 QUORIN_METHOD_BUFFERED = 0, QUORIN_METHOD_INDIRECT = 1,
                 QUORIN_METHOD_OUTDIRECT = 2, QUORIN_METHOD_INOUTDIRECT = 3;
constexpr UINT32 QUORIN_ANY_ACCESS = 0, QUORIN_READ_ACCESS = 1, QUORIN_WRITE_ACCESS = 2;

// Major part and minor part of a result.
#define QUORIN_MAJOR(r) ((INT32)((UINT32)(r)&0xFFFF0000u))
#define QUORIN_MINOR(r) ((UINT32)(r)&0xFFFFu)

// ---- Limits -----------------------------------------------------------------------
constexpr int QUORIN_MAX_VOL = 2;           // volumes
constexpr int QUORIN_MAX_DEVS_PER_VOL = 4;  // devices per volume
constexpr int QUORIN_MAX_DEV = 8;           // devices in all
constexpr int QUORIN_MAX_SGL_ENTRIES = 9;   // rows of a scatter-gather list
constexpr int QUORIN_SECTOR_SIZE = 512;
constexpr int QUORIN_SPARE_SIZE = 16;  // spare bytes per sector

// ---- Low-level driver results ------------------------------------------------------
constexpr INT32 LLD_SUCCESS = QUORIN_RETURN_VALUE(0, 0x0000, 0);
constexpr INT32 LLD_INIT_GOODBLOCK = QUORIN_RETURN_VALUE(0, 0x0001, 0);
constexpr INT32 LLD_INIT_BADBLOCK = QUORIN_RETURN_VALUE(0, 0x0002, 0);
constexpr INT32 LLD_DEV_NO_LLD_FUNC = QUORIN_RETURN_VALUE(0, 0x0003, 0);
constexpr INT32 LLD_DEV_POWER_OFF = QUORIN_RETURN_VALUE(0, 0x0004, 0);
constexpr INT32 LLD_DEV_NOT_OPENED = QUORIN_RETURN_VALUE(0, 0x0005, 0);
constexpr INT32 LLD_IOC_NOT_SUPPORT = QUORIN_RETURN_VALUE(0, 0x0006, 0);
constexpr INT32 LLD_READ_DISTURBANCE = QUORIN_RETURN_VALUE(0, 0x0007, 0);
constexpr INT32 LLD_ERASE_ERROR = QUORIN_RETURN_VALUE(1, 0x0001, 0);
constexpr INT32 LLD_MERASE_ERROR = QUORIN_RETURN_VALUE(1, 0x0002, 0);
constexpr INT32 LLD_WRITE_ERROR = QUORIN_RETURN_VALUE(1, 0x0003, 0);
constexpr INT32 LLD_READ_ERROR = QUORIN_RETURN_VALUE(1, 0x0005, 0);
constexpr INT32 LLD_CRITICAL_ERROR = QUORIN_RETURN_VALUE(1, 0x0008, 0);
constexpr INT32 LLD_WR_PROTECT_ERROR = QUORIN_RETURN_VALUE(1, 0x0009, 0);
constexpr INT32 LLD_ILLEGAL_ACCESS = QUORIN_RETURN_VALUE(1, 0x000A, 0);
constexpr INT32 LLD_ALREADY_INITIALIZED = QUORIN_RETURN_VALUE(1, 0x000B, 0);
constexpr INT32 LLD_INIT_FAILURE = QUORIN_RETURN_VALUE(1, 0x0011, 0);
constexpr INT32 LLD_OPEN_FAILURE = QUORIN_RETURN_VALUE(1, 0x0012, 0);
constexpr INT32 LLD_CLOSE_FAILURE = QUORIN_RETURN_VALUE(1, 0x0013, 0);
constexpr INT32 LLD_SPARE_WRITE_ERROR = QUORIN_RETURN_VALUE(1, 0x0080, 0);

// The error belongs to the previous, asynchronously finished operation.
constexpr UINT32 LLD_PREV_OP_RESULT = 0xF0F0;

// Read-error minor bits of sector 0; sector n uses the same bits << 4n.
constexpr UINT32 LLD_READ_CERROR_S0 = 0x0001;
constexpr UINT32 LLD_READ_UERROR_S0 = 0x0002;
constexpr UINT32 LLD_READ_CERROR_M0 = 0x0004;
constexpr UINT32 LLD_READ_UERROR_M0 = 0x0008;
constexpr UINT32 LLD_READ_CERROR_MASK = 0x5555;
constexpr UINT32 LLD_READ_UERROR_MASK = 0xAAAA;

// Operation flags passed down from the block management layer.
constexpr UINT32 LLD_FLAG_ASYNC_OP = 1u << 0;
constexpr UINT32 LLD_FLAG_SYNC_OP = 0;
constexpr UINT32 LLD_FLAG_ECC_ON = 1u << 1;

// Control codes of the low-level driver and lock states.
constexpr UINT32 LLD_IOC_SET_SECURE_LT =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_LLD, 1, QUORIN_METHOD_INOUTDIRECT, QUORIN_ANY_ACCESS);
constexpr UINT32 LLD_IOC_GET_SECURE_STAT =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_LLD, 2, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
constexpr UINT32 LLD_IOC_RESET_NAND_DEV =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_LLD, 3, QUORIN_METHOD_INOUTDIRECT, QUORIN_ANY_ACCESS);
constexpr UINT32 LLD_IOC_SET_BLOCK_LOCK =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_LLD, 4, QUORIN_METHOD_INOUTDIRECT, QUORIN_ANY_ACCESS);
static_assert(LLD_IOC_SET_SECURE_LT == 0x8001C && LLD_IOC_GET_SECURE_STAT == 0x8002D);
static_assert(LLD_IOC_RESET_NAND_DEV == 0x8003C && LLD_IOC_SET_BLOCK_LOCK == 0x8004C);
constexpr UINT8 LLD_IOC_SECURE_LT = 0x01;  // locked tight
constexpr UINT8 LLD_IOC_SECURE_LS = 0x02;  // locked
constexpr UINT8 LLD_IOC_SECURE_US = 0x04;  // unlocked

// Bus widths.
constexpr UINT8 LLD_BW_X08 = 0, LLD_BW_X16 = 1, LLD_BW_X32 = 2;

// ---- Records ------------------------------------------------------------------------
// Geometry a device reports.
struct LLDSpec {
  UINT8 nMCode;  // manufacturer code
  UINT8 nDCode;  // device code
  UINT16 nNumOfBlks;
  UINT16 nPgsPerBlk;
  UINT16 nBlksInRsv;  // blocks set aside for bad-block replacement
  UINT8 nSctsPerPg;
  UINT8 nNumOfPlane;
  UINT8 nMEFlag;  // 1: multi-block erase supported
  UINT8 nBWidth;  // LLD_BW_...
  UINT8 nBadPos;  // byte positions inside each 16-byte sector spare
  UINT8 nLsnPos;
  UINT8 nEccPos;
  UINT8 aUID[16];
  UINT32 nTrTime;  // read, program, erase, transfer times in ns
  UINT32 nTwTime;
  UINT32 nTeTime;
  UINT32 nTfTime;
};

struct LLDPlatformInfo {
  UINT32 nType;
  UINT32 nAddrOfCmdReg;
  UINT32 nAddrOfAdrReg;
  UINT32 nAddrOfReadIDReg;
  UINT32 nAddrOfStatusReg;
  UINT32 nCmdOfReadID;
  UINT32 nCmdOfReadPage;
  UINT32 nCmdOfReadStatus;
  UINT32 nMaskOfRnB;
};

struct LLDMEList {
  UINT16 nMEListSbn;
  UINT16 nMEListPbn;
};

struct LLDMEArg {
  LLDMEList* pstMEList;
  UINT16 nNumOfMList;
  UINT16 nBitMapErr;  // bit i: entry i failed
  BOOL bFlag;         // entries pending
};

constexpr UINT8 SGL_ENTRY_USER_DATA = 0;
constexpr UINT8 SGL_ENTRY_BISCT_VALID_DATA = 1;
constexpr UINT8 SGL_ENTRY_BISCT_INVALID_DATA = 2;
constexpr UINT8 SGL_ENTRY_META_DATA = 3;

struct SGLEntry {
  UINT8* pBuf;
  UINT16 nSectors;
  UINT8 nFlag;
};

struct SGL {
  UINT8 nElements;
  SGLEntry stSGLEntry[QUORIN_MAX_SGL_ENTRIES];
};

struct RndInArg {
  UINT16 nOffset;
  UINT16 nNumOfBytes;
  UINT8* pBuf;
};

struct CpBkArg {
  UINT32 nSrcSn;
  UINT32 nDstSn;
  UINT32 nRndInCnt;
  RndInArg* pstRndInArg;
};

// Platform parameters of one volume.
struct QuorinVolParm {
  UINT32 nBaseAddr[QUORIN_MAX_DEVS_PER_VOL];  // 0xFFFFFFFF: no device
  UINT16 nEccPol;      // 0 none, 1 software ECC in the BML, 2 hardware ECC in the LLD
  UINT16 nLSchemePol;  // lock scheme
  BOOL bByteAlign;     // buffers need no word alignment
  UINT32 nDevsInVol;
  void* pExInfo;
};
constexpr UINT16 QUORIN_ECC_NONE = 0, QUORIN_ECC_SW = 1, QUORIN_ECC_HW = 2;
constexpr UINT32 QUORIN_NO_DEVICE = 0xFFFFFFFFu;

// The table of low-level operations, one per volume, in slot order. Each
// entry takes the device number (volume × 4 + device index) first, except
// Init and GetPlatformInfo. All calls are made under the volume semaphore
// of the block management layer.
struct LowFuncTbl {
  INT32 (*Init)(void* pParm);
  INT32 (*Open)(UINT32 nDev);
  INT32 (*Close)(UINT32 nDev);
  INT32 (*Read)(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
  INT32 (*Write)(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
  INT32 (*MRead)(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag);
  INT32(*MWrite)
  (UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag,
   UINT32* pErrPsn);
  INT32 (*CopyBack)(UINT32 nDev, CpBkArg* pstCpArg, UINT32 nFlag);
  INT32 (*Erase)(UINT32 nDev, UINT32 nPbn, UINT32 nFlag);
  INT32 (*GetDevInfo)(UINT32 nDev, LLDSpec* pstDevInfo);
  INT32 (*ChkInitBadBlk)(UINT32 nDev, UINT32 nPbn);
  INT32 (*FlushOp)(UINT32 nDev);
  INT32 (*SetRWArea)(UINT32 nDev, UINT32 nSUbn, UINT32 nUBlks);
  INT32 (*GetPrevOpData)(UINT32 nDev, UINT8* pMBuf, UINT8* pSBuf);
  INT32(*IOCtl)
  (UINT32 nDev, UINT32 nCode, UINT8* pBufI, UINT32 nLenI, UINT8* pBufO, UINT32 nLenO,
   UINT32* pByteRet);
  INT32 (*MErase)(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag);
  INT32 (*EraseVerify)(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag);
  INT32 (*GetPlatformInfo)(LLDPlatformInfo* pstLLDPlatformInfo);
};
