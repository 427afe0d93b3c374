// Code and data decompressors of the compressed images in NAND.
//
// Two codecs for ARM/Thumb code and little-endian data, both predicting each
// 16-bit halfword from an earlier one at a short distance and coding the
// difference through the shared 256-entry XOR table `diffTable`:
//
// - the code-page codec (DaderFotaDecomp.cpp) turns one stand-alone block in
//   memory (a 4 KB code page or a 128 KB super-block) into its bytes; the
//   compressed code image reader (DaderFlash.h) finds and reads the blocks;
// - the data-image codec (DaderImageDecomp.cpp, DaderBlockDecomp.cpp)
//   produces any byte range of an "IMRC" container held in flash by decoding
//   only the blocks the range touches. Two instances with separate state
//   exist: the data image (version 2.0.4, prefix DaderDDC) and the resource
//   image (version 3.1.2, prefix DaderMRD).
//
// Every decoder here checks its input: a truncated or damaged stream, a
// distance that reaches before the start of the output or an output that
// would not fit the caller's buffer gives -1, never a read or write outside
// the buffers. The callers that pass a whole block therefore pass its length
// and the room of the output too.
//
// The image instances read flash and take temporary memory through the
// image file system's services declared at the end (DaderImageIo.cpp).
// Neither instance locks: callers serialise (the demand pager holds the
// paging and flash mutexes, the image file system its own locks).
//
// Relies on the system base, the memory manager (heap fall-back of the
// buffer services) and the raw NAND access (flash reads).
#pragma once

#include "SysBase.h"

// ---- Shared XOR table ---------------------------------------------------------------
constexpr UINT32 DADER_DIFF_TABLE_SIZE = 256;
// A difference code d stands for the halfword XOR value diffTable[d].
extern const UINT16 diffTable[DADER_DIFF_TABLE_SIZE];

// ---- Code-page codec ----------------------------------------------------------------
// Block layout, little-endian: output length L (u32), bit-stream length A
// (u32), byte-stream length B (u32), the bit stream, the byte stream, then
// the halfword stream up to the end of the block.
constexpr UINT32 DADER_FOTA_BLOCK_HEADER_SIZE = 12;
constexpr INT32 DADER_FOTA_DECOMP_VERSION = 220;

// Decompresses the block of `uSrcLen` bytes at pSrc into pDst, which holds
// uDstSize bytes. Returns L, or -1 when the block is truncated or damaged or
// L exceeds uDstSize.
INT32 DADER_FOTADeCompress(const void* pSrc, UINT32 uSrcLen, void* pDst, UINT32 uDstSize);
INT32 DADER_GetFOTADeCompVersion();

// ---- IMRC container ------------------------------------------------------------------
// Header (u32 little-endian): identifier "IMRC", version (byte 4 free, bytes
// 5, 6, 7 = fix, minor, major), block size S, MaxDist, MidDist, uncompressed
// length, block count N; then N rows {bit-stream length, byte-stream length}
// (bit-stream length 0: a stored block, the second field its length), then
// the blocks one after the other.
constexpr UINT32 DADER_IMRC_HEADER_SIZE = 28;
constexpr UINT32 DADER_IMRC_ROW_SIZE = 8;
constexpr UINT8 DADER_IMRC_ID[4] = {0x49, 0x4D, 0x52, 0x43};
// Widest distance field the 32-bit bit accumulator of the format can serve
// together with the six code bits read around it.
constexpr UINT32 DADER_IMRC_MAX_DIST_BITS = 26;

// Flash addresses of the two images.
constexpr UINT32 DADER_DATA_IMAGE_FLASH_ADDR = 0x2F00000;
constexpr UINT32 DADER_RESOURCE_IMAGE_FLASH_ADDR = 0x5900000;

// Versions: the three checked header bytes (fix, minor, major) and the value
// the version queries write.
constexpr UINT8 DADER_DDC_VERSION_FIX = 4, DADER_DDC_VERSION_MINOR = 0, DADER_DDC_VERSION_MAJOR = 2;
constexpr UINT8 DADER_MRD_VERSION_FIX = 2, DADER_MRD_VERSION_MINOR = 1, DADER_MRD_VERSION_MAJOR = 3;
constexpr UINT32 DADER_DDC_VERSION = 0x02000400;
constexpr UINT32 DADER_MRD_VERSION = 0x03010200;

struct DaderDDC_header {
  UINT32 org_length;  // uncompressed length in bytes
  UINT32 block_size;  // uncompressed bytes per block
};
struct DaderMRD_header {
  UINT32 org_length;
  UINT32 block_size;
};

// Data image. Results: 1 / bytes produced on success, -1 on failure.
INT32 DaderDataDecompInit(UINT32 uFlashAddr);
INT32 DaderDataDecomp_GetHeaderInfo(DaderDDC_header* pHeader);
// Produces up to uLength bytes of the uncompressed image from flash address
// uFlashAddr (image base + offset) into pOut; the count is cut at the end of
// the image.
INT32 DaderDataDecompress(UINT32 uFlashAddr, UINT32 uLength, void* pOut);
INT32 DaderDataDecompShutdown();
// Decompresses the whole image at uFlashAddr into pOut (room uOutSize) with
// a state of its own, so an image in use stays open. Bytes or -1.
INT32 DaderDataDecomp_Buf(UINT32 uFlashAddr, void* pOut, UINT32 uOutSize);
// Checks the identifier and version of a header held in memory (at least
// DADER_IMRC_HEADER_SIZE bytes) and returns its length and block size.
INT32 DaderDataDecomp_Buf_GetHeaderInfo(const void* pHeaderBytes, DaderDDC_header* pHeader);
INT32 DaderDataDecomp_GetVersion(UINT32* pVersion);
// Block decoder of the data image: decodes uCount bytes from block
// uFirstBlock on, its compressed bytes (uInLen of them, block after block)
// at pIn, into pOut (room uOutSize), using the open image's block table.
INT32 IM_DataDeCompress(const UINT8* pIn, UINT32 uInLen, UINT32 uCount, UINT8* pOut,
                        UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist, UINT32 uBlockSize,
                        UINT32 uFirstBlock);

// Resource image: the same operations.
INT32 DaderVAvivR_DecompInit(UINT32 uFlashAddr);
INT32 DaderVAvivR_Decomp_GetHeaderInfo(DaderMRD_header* pHeader);
INT32 DaderVAvivR_Decompress(UINT32 uFlashAddr, UINT32 uLength, void* pOut);
INT32 DaderVAvivR_DecompShutdown();
INT32 DaderVAvivR_Decomp_Buf(UINT32 uFlashAddr, void* pOut, UINT32 uOutSize);
INT32 DaderVAvivR_Decomp_Buf_GetHeaderInfo(const void* pHeaderBytes, DaderMRD_header* pHeader);
INT32 DaderVAvivR_Decomp_GetVersion(UINT32* pVersion);
INT32 DaderVAvivR_Decomp_FileSys(const UINT8* pIn, UINT32 uInLen, UINT32 uCount, UINT8* pOut,
                                 UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist,
                                 UINT32 uBlockSize, UINT32 uFirstBlock);

// ---- Services of the image file system used by the two instances --------------------
// Flash reads go under the raw-flash mutex (held for the whole request)
// through a 6144-byte read cache aligned to 2048 bytes; they return the
// length read, or -1 when the flash read failed. Temporary blocks of at most
// 5120 bytes come from four static buffers taken as a stack, larger ones (or
// a full stack) from the traced heap; NULL when the heap has no room. Copy
// and fill are the standard-library layer's bounded forms. The resource
// image's sleep service returns its interval at once.
constexpr UINT32 DADER_IO_CACHE_SIZE = 6144;
constexpr UINT32 DADER_IO_CACHE_ALIGN = 2048;
constexpr UINT32 DADER_IO_CACHE_BYPASS = 4096;  // longer requests skip the cache
constexpr UINT32 DADER_IO_SLOT_SIZE = 5120;
constexpr UINT32 DADER_IO_SLOT_COUNT = 4;

INT32 DaderFlashRead(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength);
void* DaderMemAlloc(UINT32 uSize);
void DaderMemFree(void* pMem);
void DaderMemcpy(void* pDst, const void* pSrc, UINT32 uLength);
void* DaderMemset(void* pDst, int value, UINT32 uLength);

INT32 DaderVAviv_Read_Nand(UINT32 uFlashAddr, void* pBuffer, UINT32 uLength);
INT32 __DaderVAviv_Read_Nand(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength);
void* DaderVAviv_MemAlloc(UINT32 uSize);
void DaderVAviv_MemFree(void* pMem);
void DaderVAviv_Memcpy(void* pDst, const void* pSrc, UINT32 uLength);
void* DaderVAviv_Memset(void* pDst, int value, UINT32 uLength);
UINT32 DaderVAviv_Sleep(UINT32 uInterval);

// State of the two sets (diagnostics): read caches, request statistics
// (bytes totals in whole 2,048-byte pages requested and actually read) and
// the buffer stacks.
extern UINT8* gpCachedFlashBuf;
extern UINT32 uCachedFlashAddress;
extern UINT32 uDataRequestCount, uDataFullCacheHit, uDataPartialCacheHit, uDataNonCompRequest,
    uDataNoCacheCount;
extern UINT64 lluDataLoadRequestTotal, lluDataLoadActualTotal;
extern UINT8* ppRerovurAllocBuf[DADER_IO_SLOT_COUNT];
extern BOOL bRerovurAllocUsed[DADER_IO_SLOT_COUNT];
extern UINT32 RerovurMemAllocDepth;
extern UINT8* gpVAvivRCachedFlashBuf;
extern UINT32 uVAvivRCachedFlashAddress;
extern UINT32 uVAvivRDataRequestCount, uVAvivRDataFullCacheHit, uVAvivRDataPartialCacheHit,
    uVAvivRDataNonCompRequest, uVAvivRDataNoCacheCount, uVAvivRFlashReadDataError;
extern UINT64 lluVAvivRDataLoadRequestTotal, lluVAvivRDataLoadActualTotal;
extern UINT8* ppDaderVavivRAllocBuf[DADER_IO_SLOT_COUNT];
extern BOOL bDaderVavivRAllocUsed[DADER_IO_SLOT_COUNT];
extern UINT32 DaderVavivRMemAllocDepth;

// Drops what the read caches hold; the decompressors' init calls it, so a
// re-opened image is read fresh after an update rewrote its flash.
void DaderFlashReadCacheInvalidate();

// Read-cache statistics of the data image's flash read (requests, full and
// partial hits).
UINT32 DaderFlashReadRequestCount();
UINT32 DaderFlashReadHitCount();
