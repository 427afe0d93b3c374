// Private parts of the decompressors: the bit reader both codecs share, the
// state of one IMRC image instance, the block decoder and random access
// shared by the data and resource images, and test hooks.
//
// Relies on DaderCodec.h only.
#pragma once

#include "DaderCodec.h"

// Little-endian fields of the on-flash formats.
inline UINT32 DaderLe32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}
inline UINT16 DaderLe16(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }

// Bits are shifted into the accumulator a byte at a time from the right and
// taken from the most significant unread bit down. Refilling lazily reads
// the same bits as the eager refill points of the format; a read past the
// end of the stream marks the reader failed and yields 0.
struct DaderBitReader {
  const UINT8* p;
  UINT32 left;  // bytes not yet shifted in
  UINT64 acc;
  UINT32 bits;  // unread bits in acc
  BOOL failed;

  void Init(const UINT8* pStream, UINT32 uLength) {
    p = pStream;
    left = uLength;
    acc = 0;
    bits = 0;
    failed = FALSE;
  }
  UINT32 Read(UINT32 n) {
    if (bits < n) {
      if (left >= 8 && bits < 32) TopUp();
      while (bits < n) {
        if (left == 0) {
          failed = TRUE;
          return 0;
        }
        acc = (acc << 8) | *p++;
        left--;
        bits += 8;
      }
    }
    bits -= n;
    return (UINT32)(acc >> bits) & ((n >= 32) ? 0xFFFFFFFFu : ((1u << n) - 1u));
  }
  // TRUE when at least n (at most 32) bits are in the accumulator, which is
  // topped up from a stream with eight bytes or more left.
  bool Ensure(UINT32 n) {
    if (bits < n && bits < 32 && left >= 8) TopUp();
    return bits >= n;
  }
  // Most refills: as many whole bytes as the accumulator holds, from one
  // load (the same bytes, in the same order, as one at a time). Needs
  // bits < 32 and eight bytes left.
  void TopUp() {
    const UINT32 take = (63 - bits) >> 3;  // 4 to 7
    const UINT64 v = (UINT64)DaderLe32(p + 4) << 32 | DaderLe32(p);
    const UINT64 be = __builtin_bswap64(v);
    acc = (acc << (8 * take)) | (be >> (64 - 8 * take));
    p += take;
    left -= take;
    bits += 8 * take;
  }
};

// A forward reader of a byte-aligned stream (bytes, halfwords, literals).
struct DaderByteReader {
  const UINT8* p;
  UINT32 left;
  BOOL failed;

  void Init(const UINT8* pStream, UINT32 uLength) {
    p = pStream;
    left = uLength;
    failed = FALSE;
  }
  const UINT8* Take(UINT32 n) {
    if (left < n) {
      failed = TRUE;
      return nullptr;
    }
    const UINT8* r = p;
    p += n;
    left -= n;
    return r;
  }
  UINT32 Byte() {
    const UINT8* b = Take(1);
    return b ? b[0] : 0;
  }
  UINT32 Half() {
    const UINT8* b = Take(2);
    return b ? DaderLe16(b) : 0;
  }
};

// Services one instance reads flash and takes memory through.
struct DaderImageIo {
  INT32 (*FlashRead)(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength);
  void* (*MemAlloc)(UINT32 uSize);
  void (*MemFree)(void* pMem);
  void (*Memcpy)(void* pDst, const void* pSrc, UINT32 uLength);
};

// State of one IMRC image.
struct DaderImageState {
  const DaderImageIo* io;
  UINT8 versionFix, versionMinor, versionMajor;  // expected header bytes 5, 6, 7
  BOOL bAlignedShortcut;                         // resource image: decode aligned requests in place
  BOOL bReady;                                   // a successful init is in force
  UINT32 flashBase;
  UINT8 identifier[4];
  UINT8 version[4];
  UINT32 blockSize;
  UINT32 maxDist;
  UINT32 midDist;
  UINT32 orgLength;
  UINT32 blockCount;
  UINT32* blockTable;    // 2 words per block: bit-stream length, byte-stream length
  UINT32* startOffsets;  // blockCount + 1 offsets from the image base
};

// Decodes uCount bytes of consecutive blocks (see IM_DataDeCompress).
INT32 _DaderBlockDecode(const DaderImageState* st, const UINT8* pIn, UINT32 uInLen, UINT32 uCount,
                        UINT8* pOut, UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist,
                        UINT32 uBlockSize, UINT32 uFirstBlock);

// The instances' operations over their state.
INT32 _DaderImageInit(DaderImageState* st, UINT32 uFlashAddr, BOOL bCheckId);
INT32 _DaderImageDecompress(DaderImageState* st, UINT32 uFlashAddr, UINT32 uLength, void* pOut);
INT32 _DaderImageShutdown(DaderImageState* st);
INT32 _DaderImageDecompBuf(const DaderImageState* proto, UINT32 uFlashAddr, void* pOut,
                           UINT32 uOutSize);
INT32 _DaderImageHeaderInfo(const DaderImageState* proto, const void* pHeaderBytes,
                            UINT32* pOrgLength, UINT32* pBlockSize);

// Test hooks: the two instances' state, and a replacement of their services
// (NULL restores the image file system's).
DaderImageState* _DaderDDC_State();
DaderImageState* _DaderMRD_State();
void _DaderDDC_SetIo(const DaderImageIo* io);
void _DaderMRD_SetIo(const DaderImageIo* io);

// Statistics of the buffer services (tests and diagnostics).
struct DaderIoStats {
  UINT32 readRequests;
  UINT32 readHits;
  UINT32 flashReads;  // reads that went to the flash
  UINT32 slotDepth;   // static buffers in use
  UINT32 heapAllocs;  // blocks that came from the heap
  UINT32 fullHits;
  UINT32 partialHits;
  UINT32 nonCompReads;  // requests over 4 KB read straight from flash
  UINT32 misses;
  UINT64 loadRequestTotal;  // bytes of the 2 KB pages requests touched
  UINT64 loadActualTotal;   // bytes read from flash
  UINT32 flashReadErrors;   // resource set only
};
void _DaderIoGetStats(BOOL bResource, DaderIoStats* pStats);
