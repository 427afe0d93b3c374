// Public interface of the block management layer (BML): a NAND volume
// without bad blocks, addressed by virtual sectors (VSN) and virtual blocks
// (VBN), with its result codes, flags, partition table, control codes and
// the bad-block report.
//
// Callers: the sector translation layer, the raw flash access of boot and
// NV code. Every call takes the volume number first and runs under the
// volume's semaphore. Relies on the low-level driver table (QuorinTypes.h).
#pragma once

#include "QuorinTypes.h"

// ---- Results ----------------------------------------------------------------------
constexpr INT32 BML_SUCCESS = QUORIN_RETURN_VALUE(0, 0x0000, 0);
// Failure codes pass 1 as the first macro argument where BML_SUCCESS passes 0, and the second
// argument numbers them without gaps from 0x0001 to 0x001C. Compare against the names, since the
// packing belongs to QUORIN_RETURN_VALUE.
constexpr INT32 BML_CRITICAL_ERROR = QUORIN_RETURN_VALUE(1, 0x0001, 0);
constexpr INT32 BML_READ_ERROR = QUORIN_RETURN_VALUE(1, 0x0002, 0);
constexpr INT32 BML_INVALID_DATA_ERROR = QUORIN_RETURN_VALUE(1, 0x0003, 0);
constexpr INT32 BML_ALREADY_OPENED = QUORIN_RETURN_VALUE(1, 0x0004, 0);
constexpr INT32 BML_WR_PROTECT_ERROR = QUORIN_RETURN_VALUE(1, 0x0005, 0);
constexpr INT32 BML_INVALID_PARAM = QUORIN_RETURN_VALUE(1, 0x0006, 0);
constexpr INT32 BML_NO_PIENTRY = QUORIN_RETURN_VALUE(1, 0x0007, 0);
constexpr INT32 BML_STORE_PIEXT_ERROR = QUORIN_RETURN_VALUE(1, 0x0008, 0);
constexpr INT32 BML_MAKE_RSVR_ERROR = QUORIN_RETURN_VALUE(1, 0x0009, 0);
constexpr INT32 BML_DEVICE_ACCESS_ERROR = QUORIN_RETURN_VALUE(1, 0x000A, 0);
constexpr INT32 BML_UNFORMATTED = QUORIN_RETURN_VALUE(1, 0x000B, 0);
constexpr INT32 BML_UNSUPPORTED_IOCTL = QUORIN_RETURN_VALUE(1, 0x000C, 0);
constexpr INT32 BML_CANT_LOCK_FOREVER = QUORIN_RETURN_VALUE(1, 0x000D, 0);
constexpr INT32 BML_CANT_UNLOCK_WHOLEAREA = QUORIN_RETURN_VALUE(1, 0x000E, 0);
constexpr INT32 BML_VOLUME_ALREADY_LOCKTIGHT = QUORIN_RETURN_VALUE(1, 0x000F, 0);
constexpr INT32 BML_CANT_CHANGE_PART_ATTR = QUORIN_RETURN_VALUE(1, 0x0010, 0);
constexpr INT32 BML_VOLUME_NOT_OPENED = QUORIN_RETURN_VALUE(1, 0x0011, 0);
constexpr INT32 BML_ALREADY_INITIALIZED = QUORIN_RETURN_VALUE(1, 0x0012, 0);
constexpr INT32 BML_ACQUIRE_SM_ERROR = QUORIN_RETURN_VALUE(1, 0x0013, 0);
constexpr INT32 BML_RELEASE_SM_ERROR = QUORIN_RETURN_VALUE(1, 0x0014, 0);
constexpr INT32 BML_OAM_ACCESS_ERROR = QUORIN_RETURN_VALUE(1, 0x0015, 0);
constexpr INT32 BML_PAM_ACCESS_ERROR = QUORIN_RETURN_VALUE(1, 0x0016, 0);
constexpr INT32 BML_CANT_LOCK_BLOCK = QUORIN_RETURN_VALUE(1, 0x0017, 0);
constexpr INT32 BML_ERASE_REFRESH_FAIL = QUORIN_RETURN_VALUE(1, 0x0018, 0);
constexpr INT32 BML_CANT_UNLOCK_BLOCK = QUORIN_RETURN_VALUE(1, 0x0019, 0);
constexpr INT32 BML_SKIP_ERASE_REFRESH = QUORIN_RETURN_VALUE(1, 0x001A, 0);
constexpr INT32 BML_VERSION_MISMATCH = QUORIN_RETURN_VALUE(1, 0x001B, 0);
constexpr INT32 BML_CANT_GET_LOCK_STATUS = QUORIN_RETURN_VALUE(1, 0x001C, 0);
// A plain unsigned value, not built with QUORIN_RETURN_VALUE like the signed result codes above.
constexpr UINT32 BML_PREV_OP_RESULT = 0xF0F0;

// ---- Flags and limits -------------------------------------------------------------
constexpr UINT32 BML_FLAG_SYNC_OP = 0;
// The operation flags occupy separate bits and can be combined: asynchronous with ECC is 1 | 2 =
// 3. The synchronous and normal modes are 0, so they show only as the absence of a bit and cannot
// be tested with a mask.
constexpr UINT32 BML_FLAG_ASYNC_OP = 1u << 0;
constexpr UINT32 BML_FLAG_ECC_ON = 1u << 1;
constexpr UINT32 BML_FLAG_BBM_OFF = 1u << 2;
constexpr UINT32 BML_NORMAL_MODE = 0;
// Bit 3 (value 8) lies clear of the three flags above, so the mode can travel in the same word.
constexpr UINT32 BML_EMERGENCY_MODE = 1u << 3;
constexpr UINT32 BML_MAX_REQSEC = 4;
constexpr UINT32 BML_INIT_FORMAT = 0;
// A plain value, not an operation flag: it equals BML_FLAG_ASYNC_OP, so the two sets must not be
// mixed in one argument.
constexpr UINT32 BML_REPARTITION = 1;

// ---- Partition table ----------------------------------------------------------------
constexpr UINT32 BML_MAX_PARTENTRY = (512 - 16) / 16;
// 504 bytes of data and the two 32-bit fields nID and nSizeOfData of QUORINPIExt add up to 512.
constexpr UINT32 BML_MAX_PIEXT_DATA = 504;
// Attributes are single bits and can be joined: read-only and frozen together give 0x02 | 0x20 =
// 0x22.
constexpr UINT32 BML_PI_ATTR_RW = 0x01;
constexpr UINT32 BML_PI_ATTR_RO = 0x02;
constexpr UINT32 BML_PI_ATTR_FROZEN = 0x20;
constexpr UINT32 PARTITION_ID_NBL1 = 0;
constexpr UINT32 PARTITION_ID_NBL2 = 1;
constexpr UINT32 PARTITION_ID_NBL3 = 2;
constexpr UINT32 PARTITION_ID_COPIEDOS = 3;
constexpr UINT32 PARTITION_ID_DEMANDONOS = 4;
constexpr UINT32 PARTITION_ID_FILESYSTEM = 8;
// File system identifiers count up from 8: number 1 is 8 + 1 = 9 and number 9 is 8 + 9 = 17.
constexpr UINT32 PARTITION_ID_FILESYSTEM1 = 9;
constexpr UINT32 PARTITION_ID_FILESYSTEM9 = 17;

// One run of virtual blocks: a first block of 100 with a count of 50 covers 100 to 149. The four
// 32-bit fields make 16 bytes, the divisor in BML_MAX_PARTENTRY.
struct QUORINPartEntry {
  UINT32 nID;
  UINT32 nAttr;
  UINT32 n1stVbn;
  UINT32 nNumOfBlks;
};
// The header takes 8 + 4 + 4 = 16 bytes and the 31 entries take 31 * 16 = 496, which fills the 512
// stored bytes exactly. A new field or a larger entry would break that fit.
struct QUORINPartI {
  UINT8 aSig[8];
  UINT32 nVer;
  // The array has room for 31 entries, so a count read from flash has to be checked against
  // BML_MAX_PARTENTRY before it bounds a loop.
  UINT32 nNumOfPartEntry;
  QUORINPartEntry stPEntry[BML_MAX_PARTENTRY];
};
struct QUORINPIExt {
  UINT32 nID;
  UINT32 nSizeOfData;
  // Points to data held elsewhere, so copying the record copies the pointer and both copies share
  // one buffer.
  void* pData;
};
constexpr UINT32 QUORIN_PARTI_BYTES = 512;  // on flash

// Encoding of the partition table as stored (512 bytes, little-endian).
void _BmlEncodePartI(const QUORINPartI* pPartI, UINT8 out[512]);
// The array bound in the parameter is not enforced by the language, which passes a plain pointer;
// the caller must provide all 512 bytes.
void _BmlDecodePartI(const UINT8 in[512], QUORINPartI* pPartI);

// ---- Records of the interface ----------------------------------------------------
struct BMLVolSpec {
  UINT16 nPgsPerBlk;
  // Multiplied by nPgsPerBlk this gives the sectors of a block: 64 pages of 4 sectors make 256.
  UINT8 nSctsPerPg;
  UINT8 nLsnPos;
  UINT8 nEccPos;
  UINT8 nReserved8;
  // For example, manufacturer 0x12 and device 0x34 are stored as 0x1234, so despite its name the
  // field carries data.
  UINT16 nReserved16;  // manufacturer code << 8 | device code
  UINT32 nTrTime;
  UINT32 nTwTime;
  UINT32 nTeTime;
  UINT32 nTfTime;
  UINT32 nNumOfUsBlks;
  UINT32 bMErasePol;
  UINT32 nEccPol;
  UINT8 aUID[16];
};

struct SrcArg {
  UINT32 nSrcVsn;
  UINT16 nRndInOffset;
  UINT16 nRndInBytes;
  UINT8* pRndInBuf;
};
// The sources are held inline, at most four for one destination, while each pRndInBuf inside them
// still refers to an outside buffer.
struct CopyArg {
  SrcArg aSrcArg[4];
  UINT32 nDstVsn;
  UINT32 nCopyCnt;
};
// The list is passed by pointer with a separate count, so it must hold at least nNumOfMEBList
// block numbers.
struct MEBArg {
  UINT32* pMEBList;
  UINT32 nNumOfMEBList;
};

// ---- Control codes -------------------------------------------------------------------
constexpr UINT32 BML_IOCTL_UNLOCK_WHOLEAREA = 0x40006;
// The function number sits above the lowest hex digit and runs from 0 to 10 in the order listed;
// this code is function 1. The lowest digit carries method and access, such as 6 for indirect
// write and 1 for buffered read.
constexpr UINT32 BML_IOCTL_SET_BLOCK_UNLOCK = 0x40012;
constexpr UINT32 BML_IOCTL_LOCK_FOREVER = 0x40026;
constexpr UINT32 BML_IOCTL_CHANGE_PART_ATTR = 0x40036;
constexpr UINT32 BML_IOCTL_GET_BMI = 0x40041;
constexpr UINT32 BML_IOCTL_SET_WTIME_FOR_ERR = 0x40056;
constexpr UINT32 BML_IOCTL_GET_FULL_PI = 0x40061;
constexpr UINT32 BML_IOCTL_INVALID_BLOCK_CNT = 0x40075;
constexpr UINT32 BML_IOCTL_SET_BLOCK_LOCK = 0x40082;
constexpr UINT32 BML_IOCTL_GET_FULL_PI_EX = 0x40091;
constexpr UINT32 BML_IOCTL_GET_BLOCK_STAT = 0x400A1;
// The first and the last code are checked against the macro at compile time, so a change to its
// bit layout stops the build instead of silently shifting the literals.
static_assert(BML_IOCTL_UNLOCK_WHOLEAREA ==
              QUORIN_IOCTL_CODE(QUORIN_MODULE_BML, 0, QUORIN_METHOD_INDIRECT, QUORIN_WRITE_ACCESS));
static_assert(BML_IOCTL_GET_BLOCK_STAT ==
              QUORIN_IOCTL_CODE(QUORIN_MODULE_BML, 10, QUORIN_METHOD_BUFFERED, QUORIN_READ_ACCESS));

// ---- Bad-block report ------------------------------------------------------------------
constexpr UINT32 BML_HISTORY_MAGIC = 0xC219ADE6u;
// Fixed capacity of the report; a loop over the rows has to stop here whatever nNumBMFs says.
constexpr int BML_BADINFO_ROWS = 160;
// The fields add up to 2 + 2 + 2 + 1 + 1 + 4 = 12 bytes, with the time aligned at offset 8, so no
// padding arises.
struct BmlReplacedInfo {
  INT16 nBadBlock;
  INT16 nReplacedBlock;
  INT16 iBadSectorIndexInBlock;
  INT8 nBadMarking;
  INT8 cBadArea;
  UINT32 uDetectionTime;
};
struct BadBlockInfo {
  UINT32 uMagic;
  INT32 nNumBMFs;
  INT32 nAge;
  BmlReplacedInfo aBadInfo[BML_BADINFO_ROWS];
  // Closes the record at byte offset 12 + 160 * 12 = 1932.
  UINT32 uEndMagic;
};
// Three leading words, 160 rows of 12 bytes and the end word: 12 + 1920 + 4 = 1936. Changing the
// row count or a row's fields means changing this figure too.
constexpr UINT32 BML_BADINFO_BYTES = 1936;
static_assert(sizeof(BmlReplacedInfo) == 12 && sizeof(BadBlockInfo) == BML_BADINFO_BYTES);
// 1988 * 256 = 508928 = 0x7C400, so the constant names that block only on a volume with 256
// sectors per block.
constexpr UINT32 BML_HISTORY_VSN = 0x7C400;  // first page of virtual block 1988
void _BmlEncodeBadInfo(const BadBlockInfo* p, UINT8 out[BML_BADINFO_BYTES]);
void _BmlDecodeBadInfo(const UINT8 in[BML_BADINFO_BYTES], BadBlockInfo* p);
// Seconds of the time manager for the history; tests and the time manager set it.
void _BmlSetTimeSource(UINT32 (*now)());

// ---- Operations -------------------------------------------------------------------------
INT32 BML_Init();
INT32 BML_Open(UINT32 nVol);
INT32 BML_Close(UINT32 nVol);
INT32 BML_GetVolInfo(UINT32 nVol, BMLVolSpec* pstVolSpec);
INT32 BML_GetDevInfo(UINT32 nVol, LLDSpec* pstLLDSpec);
INT32 BML_Read(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
INT32 BML_MRead(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
// Takes a scatter list in place of the single main buffer; the spare buffer stays one pointer.
INT32 BML_SGLRead(UINT32 nVol, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag);
INT32 BML_Write(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
INT32 BML_MWrite(UINT32 nVol, UINT32 nVsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag);
INT32 BML_SGLWrite(UINT32 nVol, UINT32 nVsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag);
INT32 BML_Copy(UINT32 nVol, CopyArg* pstCopyArg, UINT32 nFlag);
INT32 BML_CopyBack(UINT32 nVol, CpBkArg* pstCpBkArg, UINT32 nFlag);
// Expects a virtual block number, not a sector number: with 256 sectors per block, sector 0x7C400
// belongs to block 1988.
INT32 BML_EraseBlk(UINT32 nVol, UINT32 nVbn, UINT32 nFlag);
INT32 BML_MEraseBlk(UINT32 nVol, MEBArg* pstMEBArg, UINT32 nFlag);
INT32 BML_FlushOp(UINT32 nVol, UINT32 nFlag);
INT32 BML_Format(UINT32 nVol, QUORINPartI* pstPart, UINT32 nFlag);
INT32 BML_LoadPIEntry(UINT32 nVol, UINT32 nID, QUORINPartEntry* pstPartEntry);
INT32 BML_StorePIExt(UINT32 nVol, QUORINPIExt* pExt);
INT32 BML_LoadPIExt(UINT32 nVol, UINT32 nID, QUORINPIExt* pExt);
INT32 BML_IOCtl(UINT32 nVol, UINT32 nCode, UINT8* pBufI, UINT32 nLenI, UINT8* pBufO, UINT32 nLenO,
                UINT32* pByteRet);
INT32 BML_GetBBInfo(UINT32 nVol, UINT32 nDevIdx, UINT8* pMap, UINT32* pCnt);
// Takes no volume number, unlike the operations above. The caller provides the full 1936-byte
// record, which is a lot for a small task stack.
INT32 BML_GetBadInfo(BadBlockInfo* pInfo, BOOL bUpdateHistory);
// Board start of the NAND: system register bits, BML_Init, BML_Open(0). 1 when open.
BOOL OpenVolume();

// The pre-erase wait of the bad-block manager.
void BBM_WaitUntilPowerDn();
void BBM_SetWaitTimeForErError(UINT32 nMSec);
