// Public interface of the sector translation layer (STL): a partition of
// the block management layer turned into rewritable 512-byte logical
// sectors. Holds the result codes, the configuration and open records, the
// control codes and the operations.
//
// Callers: the NAND block device (volume 0, partition 8) and tests. The
// layer takes no lock of its own: callers serialise access per volume.
// Relies on the block management layer (Bml.h) and the flash library's
// allocator (Quorin2OAM.h).
#pragma once

#include "QuorinTypes.h"

// ---- Results ------------------------------------------------------------------------
constexpr INT32 STL_SUCCESS = QUORIN_RETURN_VALUE(0, 0x0000, 0);
constexpr INT32 STL_SYNC_COMPLETE = QUORIN_RETURN_VALUE(0, 0x0001, 0);
constexpr INT32 STL_SYNC_INCOMPLETE = QUORIN_RETURN_VALUE(0, 0x0002, 0);
constexpr INT32 STL_ERROR = QUORIN_RETURN_VALUE(1, 0x0000, 0);
constexpr INT32 STL_CRITICAL_ERROR = QUORIN_RETURN_VALUE(1, 0x0001, 0);
constexpr INT32 STL_INVALID_PARAM = QUORIN_RETURN_VALUE(1, 0x0002, 0);
constexpr INT32 STL_USERDATA_ERROR = QUORIN_RETURN_VALUE(1, 0x0003, 0);
constexpr INT32 STL_REQUEST_FAIL = QUORIN_RETURN_VALUE(1, 0x0004, 0);
constexpr INT32 STL_UNCORRECTABLE_ERROR = QUORIN_RETURN_VALUE(1, 0x0005, 0);
constexpr INT32 STL_PARTITION_NOT_OPENED = QUORIN_RETURN_VALUE(1, 0x0006, 0);
constexpr INT32 STL_UNFORMATTED = QUORIN_RETURN_VALUE(1, 0x0007, 0);
constexpr INT32 STL_PARTITION_ALREADY_OPENED = QUORIN_RETURN_VALUE(1, 0x0008, 0);
constexpr INT32 STL_SMALL_SIZE_SAM_BUF = QUORIN_RETURN_VALUE(1, 0x0009, 0);
constexpr INT32 STL_ALREADY_INITIALIZED = QUORIN_RETURN_VALUE(1, 0x000A, 0);
constexpr INT32 STL_INVALID_PARTITION_ID = QUORIN_RETURN_VALUE(1, 0x000B, 0);
constexpr INT32 STL_NO_PARTITION_CONTEXT = QUORIN_RETURN_VALUE(1, 0x000C, 0);
static_assert(STL_NO_PARTITION_CONTEXT == (INT32)0x800C0000 && STL_SYNC_INCOMPLETE == 0x00020000);

// ---- Configuration ------------------------------------------------------------------
constexpr UINT16 NUM_OF_SNAPSHOT_1 = 1;
constexpr UINT16 NUM_OF_SNAPSHOT_4 = 4;
constexpr UINT32 STL_FORMAT_REMEMBER_ECNT = 1u << 0;
constexpr UINT32 STL_MAX_VOL = 2;
constexpr UINT32 STL_MAX_PARTS_PER_VOL = 31;  // partition slots of one volume
constexpr UINT32 STL_MIN_SAM_BUFS = 3;        // map buffers a partition always has

// Kept in every unit header (first 12 bytes, little-endian).
struct STLConfig {
  UINT16 nFillFactor;     // percent of a unit's free sectors offered as logical sectors
  UINT16 nSnapshots;      // NUM_OF_SNAPSHOT_1 or NUM_OF_SNAPSHOT_4
  UINT32 nNumOfRsvUnits;  // units kept back from the logical capacity (at least 2)
  UINT32 nBlksPerUnit;    // erase blocks per unit
};

struct STLInfo {
  UINT32 nTotalLogScts;    // out
  UINT32 nLogSctsPerUnit;  // out
  UINT32 nSamBufFactor;    // in: percent of units whose maps may be held (0 = 100)
  UINT32 bASyncMode;       // in: 0 synchronous, 1 asynchronous
};

// ---- Control codes ------------------------------------------------------------------
constexpr UINT32 STL_IOCTL_READ_ECNT =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_STL, 1, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
constexpr UINT32 STL_IOCTL_LOG_SECTS =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_STL, 2, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
constexpr UINT32 STL_IOCTL_PAGE_SIZE =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_STL, 3, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
constexpr UINT32 STL_IOCTL_QUORIN_VERSION =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_STL, 4, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
constexpr UINT32 STL_IOCTL_DEVICE_ID =
    QUORIN_IOCTL_CODE(QUORIN_MODULE_STL, 5, QUORIN_METHOD_INOUTDIRECT, QUORIN_READ_ACCESS);
static_assert(STL_IOCTL_READ_ECNT == 29 && STL_IOCTL_LOG_SECTS == 45 && STL_IOCTL_PAGE_SIZE == 61);
static_assert(STL_IOCTL_QUORIN_VERSION == 77 && STL_IOCTL_DEVICE_ID == 93);
constexpr const char* STL_VERSION_TEXT = "QUORIN_1.5.2p4_b090_RTM";

// ---- Operations -----------------------------------------------------------------------
INT32 STL_Init();
INT32 STL_Format(UINT32 nVol, UINT32 nPartID, const STLConfig* pstConfig, UINT32 nFlag);
INT32 STL_Open(UINT32 nVol, UINT32 nPartID, STLInfo* pstInfo);
INT32 STL_Close(UINT32 nVol, UINT32 nPartID);
INT32 STL_Read(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf);
INT32 STL_Write(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf);
INT32 STL_AWrite(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts, UINT8* pBuf,
                 UINT32* pWrittenScts);
INT32 STL_Delete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts);
INT32 STL_ADelete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts,
                  UINT32* pDeletedScts);
INT32 STL_SecureDelete(UINT32 nVol, UINT32 nPartID, UINT32 nLsn, UINT32 nNumOfScts);
INT32 STL_Sync(UINT32 nVol, UINT32 nQuantum);
INT32 STL_IOCtl(UINT32 nVol, UINT32 nPartID, UINT32 nCode, UINT8* pBufIn, UINT32 nLenIn,
                UINT8* pBufOut, UINT32 nLenOut, UINT32* pBytesReturned);

// Lets a test process start over as after a reset (the platform never calls it).
void _StlResetForTest();
