// Random access into the IMRC images: the data image (prefix DaderDDC, flash
// address 0x2F00000, container version 2.0.4) and the resource image (prefix
// DaderMRD, 0x5900000, version 3.1.2).
//
// Init reads the 28-byte header and the block table and turns the table into
// the start offset of every block, so a request for a byte range reads only
// the compressed bytes of the blocks it touches and decodes them with the
// block decoder (DaderBlockDecomp.cpp). The resource image decodes requests
// that start and end on block boundaries straight into the caller's buffer.
//
// The header is checked before anything is kept: the block size, the two
// distance widths and the block count must agree with the uncompressed
// length, and the block table must describe offsets that fit the flash
// address space; a request at or past the end of the image is refused.
//
// Each instance's state is a plain static; nothing here locks (callers
// serialise). Relies on the image file system's flash-read and buffer
// services (DaderImageIo.cpp) and the system base.
#include <cstring>

#include "DaderCodec.h"
#include "DaderImagePriv.h"

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);

const DaderImageIo kDdcIo = {DaderFlashRead, DaderMemAlloc, DaderMemFree, DaderMemcpy};
const DaderImageIo kMrdIo = {__DaderVAviv_Read_Nand, DaderVAviv_MemAlloc, DaderVAviv_MemFree,
                             DaderVAviv_Memcpy};

DaderImageState gDaderDDC = {&kDdcIo,
                             DADER_DDC_VERSION_FIX,
                             DADER_DDC_VERSION_MINOR,
                             DADER_DDC_VERSION_MAJOR,
                             FALSE,
                             FALSE,
                             0,
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             0,
                             0,
                             0,
                             0,
                             0,
                             nullptr,
                             nullptr};
DaderImageState gDaderMRD = {&kMrdIo,
                             DADER_MRD_VERSION_FIX,
                             DADER_MRD_VERSION_MINOR,
                             DADER_MRD_VERSION_MAJOR,
                             TRUE,
                             FALSE,
                             0,
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             0,
                             0,
                             0,
                             0,
                             0,
                             nullptr,
                             nullptr};

// Identifier "IMRC" and the instance's version in bytes 5 to 7.
BOOL HeaderMatches(const DaderImageState* st, const UINT8* hdr) {
  return std::memcmp(hdr, DADER_IMRC_ID, 4) == 0 && hdr[5] == st->versionFix &&
         hdr[6] == st->versionMinor && hdr[7] == st->versionMajor;
}

// A read of the instance's flash that must return every byte asked for.
BOOL ReadFlash(const DaderImageState* st, void* pBuf, UINT32 uAddr, UINT32 uLen) {
  INT32 r = st->io->FlashRead(pBuf, uAddr, uLen);
  return r > 0 && (UINT32)r == uLen;
}

void FreeTables(DaderImageState* st) {
  // Reverse order of allocation keeps the static buffer stack in order.
  if (st->startOffsets != nullptr) st->io->MemFree(st->startOffsets);
  if (st->blockTable != nullptr) st->io->MemFree(st->blockTable);
  st->startOffsets = nullptr;
  st->blockTable = nullptr;
  st->bReady = FALSE;
}

}  // namespace

DaderImageState* _DaderDDC_State() { return &gDaderDDC; }
DaderImageState* _DaderMRD_State() { return &gDaderMRD; }
void _DaderDDC_SetIo(const DaderImageIo* io) { gDaderDDC.io = io ? io : &kDdcIo; }
void _DaderMRD_SetIo(const DaderImageIo* io) { gDaderMRD.io = io ? io : &kMrdIo; }

INT32 _DaderImageInit(DaderImageState* st, UINT32 uFlashAddr, BOOL bCheckId) {
  if (!REQUIRE(st != NULL)) return -1;
  DaderFlashReadCacheInvalidate();
  UINT8 hdr[DADER_IMRC_HEADER_SIZE];
  if (!ReadFlash(st, hdr, uFlashAddr, DADER_IMRC_HEADER_SIZE)) {
    SysDebugPrintf(kDbgErr, "DaderDecompInit : header read failed at 0x%08x\n", uFlashAddr);
    return -1;
  }
  if (bCheckId && !HeaderMatches(st, hdr)) return -1;
  const UINT32 S = DaderLe32(hdr + 8);
  const UINT32 uMaxDist = DaderLe32(hdr + 12);
  const UINT32 uMidDist = DaderLe32(hdr + 16);
  const UINT32 uLength = DaderLe32(hdr + 20);
  const UINT32 N = DaderLe32(hdr + 24);
  const UINT64 uTableBytes = (UINT64)N * DADER_IMRC_ROW_SIZE;
  if (S == 0 || uLength == 0 || N != (UINT32)(((UINT64)uLength + S - 1) / S) || uMaxDist == 0 ||
      uMaxDist > DADER_IMRC_MAX_DIST_BITS || uMidDist == 0 || uMidDist > uMaxDist ||
      uTableBytes > 0xFFFFFFFFull - DADER_IMRC_HEADER_SIZE) {
    SysDebugPrintf(kDbgErr, "DaderDecompInit : damaged header at 0x%08x\n", uFlashAddr);
    return -1;
  }

  // The header is good: the tables of an earlier init go first, so the new
  // ones take the static buffers those held.
  FreeTables(st);
  UINT32* table = static_cast<UINT32*>(st->io->MemAlloc((UINT32)uTableBytes));
  UINT32* offsets =
      table ? static_cast<UINT32*>(st->io->MemAlloc((UINT32)((UINT64)(N + 1) * 4))) : nullptr;
  BOOL ok = offsets != nullptr &&
            ReadFlash(st, table, uFlashAddr + DADER_IMRC_HEADER_SIZE, (UINT32)uTableBytes);
  if (ok) {
    // Rows are little-endian on flash: decode them in place.
    const UINT8* raw = reinterpret_cast<const UINT8*>(table);
    for (UINT32 i = 0; i < 2 * N; i++) table[i] = DaderLe32(raw + 4 * i);
    UINT64 uOff = DADER_IMRC_HEADER_SIZE + uTableBytes;
    for (UINT32 i = 0; i <= N && ok; i++) {
      if (uOff + uFlashAddr > 0xFFFFFFFFull) {
        ok = FALSE;
        break;
      }
      offsets[i] = (UINT32)uOff;
      if (i < N) uOff += (UINT64)table[2 * i] + table[2 * i + 1];
    }
  }
  if (!ok) {
    if (offsets != nullptr) st->io->MemFree(offsets);
    if (table != nullptr) st->io->MemFree(table);
    SysDebugPrintf(kDbgErr, "DaderDecompInit : block table of %u rows not loaded\n", N);
    return -1;
  }
  st->flashBase = uFlashAddr;
  std::memcpy(st->identifier, hdr, 4);
  std::memcpy(st->version, hdr + 4, 4);
  st->blockSize = S;
  st->maxDist = uMaxDist;
  st->midDist = uMidDist;
  st->orgLength = uLength;
  st->blockCount = N;
  st->blockTable = table;
  st->startOffsets = offsets;
  st->bReady = TRUE;
  return 1;
}

INT32 _DaderImageShutdown(DaderImageState* st) {
  if (!REQUIRE(st != NULL)) return -1;
  FreeTables(st);
  return 1;
}

INT32 _DaderImageDecompress(DaderImageState* st, UINT32 uFlashAddr, UINT32 uLength, void* pOut) {
  if (!REQUIRE(st != NULL) || !REQUIRE(pOut != NULL)) return -1;
  if (!st->bReady || uFlashAddr < st->flashBase) return -1;
  const UINT32 o = uFlashAddr - st->flashBase;
  const UINT32 S = st->blockSize;
  if (o >= st->orgLength) return -1;  // at or past the end of the image
  if (uLength == 0) return 0;
  if (uLength > 0x7FFFFFFFu) uLength = 0x7FFFFFFFu;  // the count must stay a positive result
  const UINT32 b = o / S;
  const UINT32 r = o % S;
  const BOOL bInPlace = st->bAlignedShortcut && r == 0 && uLength % S == 0;

  UINT64 k = 1;
  if (S != st->orgLength) {
    const UINT64 n = (uLength < st->orgLength) ? uLength : st->orgLength;
    k = (n + r + S - 1) / S;
    while (k > 0 && (b + k - 1) * (UINT64)S >= st->orgLength) k--;
  }
  if (k == 0 || b + k > st->blockCount) return -1;
  const UINT64 uRest = (UINT64)st->orgLength - (UINT64)b * S;
  const UINT32 uCount = (UINT32)((uRest < k * S) ? uRest : k * S);
  const UINT32 uInLen = st->startOffsets[b + k] - st->startOffsets[b];

  UINT8* in = static_cast<UINT8*>(st->io->MemAlloc(uInLen ? uInLen : 1));
  if (in == nullptr) return -1;
  INT32 result = -1;
  if (ReadFlash(st, in, st->flashBase + st->startOffsets[b], uInLen)) {
    if (bInPlace) {
      // Aligned request: the blocks go straight into the caller's buffer.
      result = _DaderBlockDecode(st, in, uInLen, uCount, static_cast<UINT8*>(pOut), uLength,
                                 st->maxDist, st->midDist, S, b);
    } else {
      UINT8* tmp = static_cast<UINT8*>(st->io->MemAlloc(uCount));
      if (tmp != nullptr) {
        INT32 got =
            _DaderBlockDecode(st, in, uInLen, uCount, tmp, uCount, st->maxDist, st->midDist, S, b);
        if (got >= 0 && (UINT32)got > r) {
          UINT32 uTake = (UINT32)got - r;
          if (uTake > uLength) uTake = uLength;
          st->io->Memcpy(pOut, tmp + r, uTake);
          result = (INT32)uTake;
        }
        st->io->MemFree(tmp);
      }
    }
  }
  st->io->MemFree(in);
  return result;
}

INT32 _DaderImageDecompBuf(const DaderImageState* proto, UINT32 uFlashAddr, void* pOut,
                           UINT32 uOutSize) {
  if (!REQUIRE(proto != NULL) || !REQUIRE(pOut != NULL)) return -1;
  // A state of its own: an image the file system has open stays open.
  DaderImageState local = *proto;
  local.bReady = FALSE;
  local.blockTable = nullptr;
  local.startOffsets = nullptr;
  if (_DaderImageInit(&local, uFlashAddr, FALSE) != 1) return -1;
  INT32 result = -1;
  if (local.orgLength <= uOutSize) {
    const UINT32 uInLen = local.startOffsets[local.blockCount] - local.startOffsets[0];
    UINT8* in = static_cast<UINT8*>(local.io->MemAlloc(uInLen ? uInLen : 1));
    if (in != nullptr) {
      if (ReadFlash(&local, in, local.flashBase + local.startOffsets[0], uInLen))
        result = _DaderBlockDecode(&local, in, uInLen, local.orgLength, static_cast<UINT8*>(pOut),
                                   uOutSize, local.maxDist, local.midDist, local.blockSize, 0);
      local.io->MemFree(in);
    }
  }
  _DaderImageShutdown(&local);
  return result;
}

INT32 _DaderImageHeaderInfo(const DaderImageState* proto, const void* pHeaderBytes,
                            UINT32* pOrgLength, UINT32* pBlockSize) {
  if (!REQUIRE(proto != NULL) || !REQUIRE(pHeaderBytes != NULL) || !REQUIRE(pOrgLength != NULL) ||
      !REQUIRE(pBlockSize != NULL))
    return -1;
  const UINT8* hdr = static_cast<const UINT8*>(pHeaderBytes);
  if (!HeaderMatches(proto, hdr)) return -1;
  *pBlockSize = DaderLe32(hdr + 8);
  *pOrgLength = DaderLe32(hdr + 20);
  return 1;
}

// ---- Data image ----------------------------------------------------------------------

INT32 DaderDataDecompInit(UINT32 uFlashAddr) {
  return _DaderImageInit(&gDaderDDC, uFlashAddr, TRUE);
}

INT32 DaderDataDecomp_GetHeaderInfo(DaderDDC_header* pHeader) {
  if (!REQUIRE(pHeader != NULL)) return -1;
  if (!gDaderDDC.bReady) return -1;
  pHeader->org_length = gDaderDDC.orgLength;
  pHeader->block_size = gDaderDDC.blockSize;
  return 1;
}

INT32 DaderDataDecompress(UINT32 uFlashAddr, UINT32 uLength, void* pOut) {
  return _DaderImageDecompress(&gDaderDDC, uFlashAddr, uLength, pOut);
}

INT32 DaderDataDecompShutdown() { return _DaderImageShutdown(&gDaderDDC); }

INT32 DaderDataDecomp_Buf(UINT32 uFlashAddr, void* pOut, UINT32 uOutSize) {
  return _DaderImageDecompBuf(&gDaderDDC, uFlashAddr, pOut, uOutSize);
}

INT32 DaderDataDecomp_Buf_GetHeaderInfo(const void* pHeaderBytes, DaderDDC_header* pHeader) {
  if (!REQUIRE(pHeader != NULL)) return -1;
  return _DaderImageHeaderInfo(&gDaderDDC, pHeaderBytes, &pHeader->org_length,
                               &pHeader->block_size);
}

INT32 DaderDataDecomp_GetVersion(UINT32* pVersion) {
  if (!REQUIRE(pVersion != NULL)) return -1;
  *pVersion = DADER_DDC_VERSION;
  return 1;
}

INT32 IM_DataDeCompress(const UINT8* pIn, UINT32 uInLen, UINT32 uCount, UINT8* pOut,
                        UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist, UINT32 uBlockSize,
                        UINT32 uFirstBlock) {
  return _DaderBlockDecode(&gDaderDDC, pIn, uInLen, uCount, pOut, uOutSize, uMaxDist, uMidDist,
                           uBlockSize, uFirstBlock);
}

// ---- Resource image ------------------------------------------------------------------

INT32 DaderVAvivR_DecompInit(UINT32 uFlashAddr) {
  return _DaderImageInit(&gDaderMRD, uFlashAddr, TRUE);
}

INT32 DaderVAvivR_Decomp_GetHeaderInfo(DaderMRD_header* pHeader) {
  if (!REQUIRE(pHeader != NULL)) return -1;
  if (!gDaderMRD.bReady) return -1;
  pHeader->org_length = gDaderMRD.orgLength;
  pHeader->block_size = gDaderMRD.blockSize;
  return 1;
}

INT32 DaderVAvivR_Decompress(UINT32 uFlashAddr, UINT32 uLength, void* pOut) {
  return _DaderImageDecompress(&gDaderMRD, uFlashAddr, uLength, pOut);
}

INT32 DaderVAvivR_DecompShutdown() { return _DaderImageShutdown(&gDaderMRD); }

INT32 DaderVAvivR_Decomp_Buf(UINT32 uFlashAddr, void* pOut, UINT32 uOutSize) {
  return _DaderImageDecompBuf(&gDaderMRD, uFlashAddr, pOut, uOutSize);
}

INT32 DaderVAvivR_Decomp_Buf_GetHeaderInfo(const void* pHeaderBytes, DaderMRD_header* pHeader) {
  if (!REQUIRE(pHeader != NULL)) return -1;
  return _DaderImageHeaderInfo(&gDaderMRD, pHeaderBytes, &pHeader->org_length,
                               &pHeader->block_size);
}

INT32 DaderVAvivR_Decomp_GetVersion(UINT32* pVersion) {
  if (!REQUIRE(pVersion != NULL)) return -1;
  *pVersion = DADER_MRD_VERSION;
  return 1;
}

INT32 DaderVAvivR_Decomp_FileSys(const UINT8* pIn, UINT32 uInLen, UINT32 uCount, UINT8* pOut,
                                 UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist,
                                 UINT32 uBlockSize, UINT32 uFirstBlock) {
  return _DaderBlockDecode(&gDaderMRD, pIn, uInLen, uCount, pOut, uOutSize, uMaxDist, uMidDist,
                           uBlockSize, uFirstBlock);
}
