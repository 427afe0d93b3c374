// The compressed code image reader (see DaderFlash.h): loading the header
// and the page positions, reading one 4 KB page, reading any range of the
// image in pieces, and the performance routine.
//
// Page positions are image offsets of each page's compressed bytes, one u32
// per 4 KB page, stored from image offset 0x24000 at index (region start /
// 4096). The first demand-paged region's entries are loaded at the start of
// the position buffer and the call-stack region's right after them. A page's
// compressed size is the distance to the next entry, or for the last page of
// a super-block (or of its region's table) the distance to the super-block's
// end; a size of exactly 4096 means the page is stored as it is.
//
// Every lookup is bounded: a page number outside both loaded tables, a
// super-block row past the 1024 of the header, a size out of range or a
// piece that is not page- or super-block-aligned fails with -1 and the last
// error set, before any flash access.
//
// Relies on the code-page codec (DaderCodec.h), the platform adaptation
// (DaderFotaPort.cpp), the paging mutex (MmuPaging.h), the raw NAND access's
// flash mutex, the OS layer's sleep and the system base.
#include <cstring>

#include "DaderCodec.h"
#include "DaderFlash.h"
#include "DaderImagePriv.h"
#include "MemMgr.h"
#include "MmuPaging.h"
#include "NandFlash.h"
#include "OsAL.h"

INT32 g_dader_error = 0;

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FLASH);
constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FLASH);
constexpr UINT32 kNoRegion = 0xFFFFFFFFu;
constexpr UINT32 kPerfSpan = 0xC80000;
constexpr UINT32 kPerfBufferSize = 0x60000;

const UINT8* gpDaderHeader = nullptr;  // the caller's header buffer
UINT32 gDPNandPosBuff[DADER_DPNANDPOS_ENTRIES];
UINT32 gDaderDPIndex = kNoRegion;  // first page of the paged-code region
UINT32 gDaderDPEntries = 0;
UINT32 gDaderCSIndex = kNoRegion;  // first page of the call-stack region
UINT32 gDaderCSEntries = 0;
alignas(8) UINT8 gDaderPageBuf[DADER_PAGE_SIZE];
UINT8* gpDaderSblkBuf = nullptr;

INT32 Fail(INT32 err) {
  g_dader_error = err;
  return DADER_FAIL;
}

// Reads a region's position table to gDPNandPosBuff[uFirst...]; the bytes
// are little-endian u32 and decoded in place.
BOOL LoadPositions(UINT32 uIndex, UINT32 uBytes, UINT32 uFirst) {
  if (uBytes == 0) return TRUE;
  UINT8* dst = reinterpret_cast<UINT8*>(gDPNandPosBuff + uFirst);
  const UINT64 uAt = DADER_DP_TABLE_OFFSET + 4ull * uIndex;
  if (uAt > 0xFFFFFFFFull || DADER_Read_Page((UINT32)uAt, dst, uBytes) != 0) return FALSE;
  for (UINT32 i = 0; i < uBytes / 4; i++) gDPNandPosBuff[uFirst + i] = DaderLe32(dst + 4 * i);
  return TRUE;
}

void ReportTooSmall(UINT32 uNeeded) {
  _SysSaveAssertMsg(
      "Dader_Flash_Init(), small  gDPNandPosBuff %d < %d. Increase DADER_SUPPORT_FILE_SIZE_LIMIT  ",
      (int)DADER_DPNANDPOS_BYTES, (int)uNeeded);
  ASSERT(uNeeded <= DADER_DPNANDPOS_BYTES);
}

BOOL HeaderBasic(DADER_VAVIV_BASICDATA* pBasic) {
  if (gpDaderHeader == nullptr) return FALSE;
  DaderParseBasicData(gpDaderHeader, pBasic);
  return TRUE;
}

// One 128 KB super-block at image offset uOffset into pOut.
INT32 ReadSuperBlock(void* pOut, UINT32 uOffset) {
  const UINT32 uSblk = (uOffset - DADER_BOOT_SIZE) / DADER_SBLK_SIZE;
  DADER_VAVIV_SBLKDATA sb;
  if (!DaderGetSblk(gpDaderHeader, uSblk, &sb)) return Fail(DADER_ERR_PAGE_SIZE);
  if (DaderSblkModeIsStored(sb.compmode)) {
    if (DADER_Read_Page(sb.nandpos, pOut, DADER_SBLK_SIZE) != 0) return Fail(DADER_ERR_READ);
    return DADER_SUCCESS;
  }
  if (sb.compmode != DADER_SBLK_MODE_COMPRESSED) return Fail(DADER_ERR_SBLK_MODE);
  if (gpDaderSblkBuf == nullptr) gpDaderSblkBuf = static_cast<UINT8*>(Dader_FOTA_Init());
  if (sb.compsize < DADER_FOTA_BLOCK_HEADER_SIZE || sb.compsize > DADER_SBLK_BUFFER_SIZE)
    return Fail(DADER_ERR_PAGE_SIZE);
  if (DADER_Read_Page(sb.nandpos, gpDaderSblkBuf, sb.compsize) != 0) return Fail(DADER_ERR_READ);
  // The block starts with its output length 0x20000, whose low byte is 0.
  if (gpDaderSblkBuf[0] != 0) return Fail(DADER_ERR_READ);
  if (DADER_FOTADeCompress(gpDaderSblkBuf, sb.compsize, pOut, DADER_SBLK_SIZE) !=
      (INT32)DADER_SBLK_SIZE)
    return Fail(DADER_ERR_DECOMP_LENGTH);
  return DADER_SUCCESS;
}

}  // namespace

// ---- Header records --------------------------------------------------------------------

void DaderParseBasicData(const UINT8* p, DADER_VAVIV_BASICDATA* o) {
  if (!REQUIRE(p != NULL) || !REQUIRE(o != NULL)) return;
  std::memcpy(o->identifier, p, 4);
  o->header_size = DaderLe32(p + 4);
  o->version.major_version = p[8];
  o->version.minor_version = p[9];
  o->version.fix_version = p[10];
  o->version.hidden_version = p[11];
  o->blocknumber = DaderLe32(p + 12);
  o->data_addr = DaderLe32(p + 16);
  o->data_nand_addr = DaderLe32(p + 20);
  o->data_size = DaderLe32(p + 24);
  o->org_binary_size = DaderLe32(p + 28);
  o->additional_boot_size = DaderLe32(p + 32);
  o->dp_headerpos = DaderLe32(p + 36);
  o->dp_headersize = DaderLe32(p + 40);
  o->support_filesize = DaderLe32(p + 44);
  std::memcpy(o->reserved1, p + 48, 16);
  o->fota_gap_size = DaderLe32(p + 64);
  o->comp_end_addr = DaderLe32(p + 68);
  o->extrasblk_number = DaderLe32(p + 72);
  o->sblk_size = DaderLe32(p + 76);
  o->nand_block_size = DaderLe32(p + 80);
  o->nand_page_size = DaderLe32(p + 84);
  o->demand_page_headersize = DaderLe32(p + 88);
  o->align_size = DaderLe32(p + 92);
  std::memcpy(o->reserved2, p + 96, 32);
}

void DaderParseFblk(const UINT8* p, DADER_VAVIV_FBLKDATA* o) {
  if (!REQUIRE(p != NULL) || !REQUIRE(o != NULL)) return;
  o->comp = p[0];
  o->temp = p[1];
  o->nand_dpheader_pos = DaderLe16(p + 2);
  o->orgAddr = DaderLe32(p + 4);
  o->dramAddr = DaderLe32(p + 8);
  o->orgSize = DaderLe32(p + 12);
}

void DaderParseSblk(const UINT8* p, DADER_VAVIV_SBLKDATA* o) {
  if (!REQUIRE(p != NULL) || !REQUIRE(o != NULL)) return;
  o->compmode = p[0];
  o->codec_version_1 = p[1];
  o->codec_version_2 = p[2];
  o->codec_version_3 = p[3];
  o->compsize = DaderLe32(p + 4);
  o->nandpos = DaderLe32(p + 8);
}

BOOL DaderGetRegion(const void* pHeader, UINT32 i, DADER_VAVIV_FBLKDATA* pOut) {
  if (pHeader == nullptr || i >= DADER_REGION_MAX) return FALSE;
  DaderParseFblk(
      static_cast<const UINT8*>(pHeader) + DADER_HDR_FBLK_OFFSET + i * DADER_FBLKDATA_SIZE, pOut);
  return TRUE;
}

BOOL DaderGetSblk(const void* pHeader, UINT32 i, DADER_VAVIV_SBLKDATA* pOut) {
  if (pHeader == nullptr || i >= DADER_SBLK_MAX) return FALSE;
  DaderParseSblk(
      static_cast<const UINT8*>(pHeader) + DADER_HDR_SBLK_OFFSET + i * DADER_SBLKDATA_SIZE, pOut);
  return TRUE;
}

void DaderGetDPInfo(DaderDPInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return;
  pInfo->dpIndex = gDaderDPIndex;
  pInfo->dpEntries = gDaderDPEntries;
  pInfo->csIndex = gDaderCSIndex;
  pInfo->csEntries = gDaderCSEntries;
}

// ---- Loading ---------------------------------------------------------------------------

INT32 Dader_Flash_Init(void* pHeaderBuffer) {
  if (!REQUIRE(pHeaderBuffer != NULL)) return DADER_FAIL;
  gpDaderSblkBuf = static_cast<UINT8*>(Dader_FOTA_Init());
  gpDaderHeader = nullptr;
  gDaderDPIndex = gDaderCSIndex = kNoRegion;
  gDaderDPEntries = gDaderCSEntries = 0;
  UINT8* hdr = static_cast<UINT8*>(pHeaderBuffer);
  if (DADER_Read_Page(DADER_APP_CODE_START, hdr, DADER_FOTA_HEADER_SIZE) != 0) return DADER_FAIL;

  UINT32 row = 0;
  DADER_VAVIV_FBLKDATA fb;
  for (; row < DADER_REGION_MAX; row++) {
    DaderGetRegion(hdr, row, &fb);
    if (fb.comp == DADER_REGION_DEMAND_PAGED) break;
  }
  UINT32 uFirstBytes = 0;
  if (row < DADER_REGION_MAX) {
    // Up to 72 MB (DADER_SUPPORT_FILE_SIZE_LIMIT): orgSize / 1024 bytes of positions.
    if (fb.orgSize / 1024 > DADER_DPNANDPOS_BYTES) {
      ReportTooSmall(fb.orgSize / 1024);
      return DADER_FAIL;
    }
    if (fb.orgSize < 1024) return DADER_FAIL;
    uFirstBytes = fb.orgSize / 1024;
    if (!LoadPositions(fb.orgAddr / DADER_PAGE_SIZE, uFirstBytes, 0)) return DADER_FAIL;
    gDaderDPIndex = fb.orgAddr / DADER_PAGE_SIZE;
    gDaderDPEntries = uFirstBytes / 4;
    for (row++; row < DADER_REGION_MAX; row++) {
      DaderGetRegion(hdr, row, &fb);
      if (fb.comp == DADER_REGION_DEMAND_PAGED) break;
    }
    if (row < DADER_REGION_MAX) {
      const UINT32 uBytes = fb.orgSize / 1024;
      if (uBytes > DADER_DPNANDPOS_BYTES - uFirstBytes) {
        ReportTooSmall(uFirstBytes + uBytes);
        return DADER_FAIL;
      }
      // Positions stay whole entries: the call-stack table starts on the
      // entry after the first table's last.
      if (!LoadPositions(fb.orgAddr / DADER_PAGE_SIZE, uBytes & ~3u, gDaderDPEntries))
        return DADER_FAIL;
      gDaderCSIndex = fb.orgAddr / DADER_PAGE_SIZE;
      gDaderCSEntries = uBytes / 4;
    }
  }
  gpDaderHeader = hdr;
  return DADER_SUCCESS;
}

// ---- Pages and ranges ------------------------------------------------------------------

INT32 Dader_Flash_Read_Paging(void* pOut, UINT32 uPage) {
  if (!REQUIRE(pOut != NULL)) return DADER_FAIL;
  if (gpDaderHeader == nullptr) return Fail(DADER_ERR_PAGE_SIZE);
  // Entry of the page in the position buffer, and the end of its table.
  UINT32 e;
  UINT32 uTableEnd;
  if (gDaderCSIndex != kNoRegion && uPage >= gDaderCSIndex) {
    if (uPage - gDaderCSIndex >= gDaderCSEntries) return Fail(DADER_ERR_PAGE_SIZE);
    e = uPage - gDaderCSIndex + gDaderDPEntries;
    uTableEnd = gDaderDPEntries + gDaderCSEntries;
  } else {
    if (gDaderDPIndex == kNoRegion || uPage < gDaderDPIndex ||
        uPage - gDaderDPIndex >= gDaderDPEntries)
      return Fail(DADER_ERR_PAGE_SIZE);
    e = uPage - gDaderDPIndex;
    uTableEnd = gDaderDPEntries;
  }
  const UINT32 uPos = gDPNandPosBuff[e];
  INT64 size;
  if (e % DADER_PAGES_PER_SBLK == DADER_PAGES_PER_SBLK - 1 || e + 1 >= uTableEnd) {
    DADER_VAVIV_SBLKDATA sb;
    if (!DaderGetSblk(gpDaderHeader, uPage / DADER_PAGES_PER_SBLK, &sb))
      return Fail(DADER_ERR_PAGE_SIZE);
    size = (INT64)sb.compsize + sb.nandpos - uPos;
  } else {
    size = (INT64)gDPNandPosBuff[e + 1] - uPos;
  }
  if (size > (INT64)DADER_PAGE_SIZE || size <= 0) {
    SysDebugPrintf(kDbgErr, "Dader_Flash_Read_Paging : page %u has size %d\n", uPage, (int)size);
    return Fail(DADER_ERR_PAGE_SIZE);
  }
  if (size == DADER_PAGE_SIZE) {
    // Stored whole: straight into the output.
    if (DADER_Read_Nand(uPos, pOut, DADER_PAGE_SIZE) != 0) return Fail(DADER_ERR_READ);
    return DADER_SUCCESS;
  }
  if (DADER_Read_Nand(uPos, gDaderPageBuf, (UINT32)size) != 0) return Fail(DADER_ERR_READ);
  if (DADER_FOTADeCompress(gDaderPageBuf, (UINT32)size, pOut, DADER_PAGE_SIZE) !=
      (INT32)DADER_PAGE_SIZE)
    return Fail(DADER_ERR_DECOMP_LENGTH);
  return DADER_SUCCESS;
}

INT32 Dader_Flash_Read_Data(void* pOut, UINT32 uOffset, UINT32 uLength) {
  if (!REQUIRE(pOut != NULL)) return DADER_FAIL;
  UINT8* out = static_cast<UINT8*>(pOut);
  DADER_VAVIV_BASICDATA basic;
  const BOOL bHeader = HeaderBasic(&basic);
  while (uLength > 0) {
    const UINT32 uPiece = uLength < DADER_READ_PIECE_MAX ? uLength : DADER_READ_PIECE_MAX;
    if (uOffset < DADER_BOOT_SIZE || uOffset >= DADER_BP_FLASH_START) {
      if (DADER_Read_Page(uOffset, out, uPiece) != 0) return Fail(DADER_ERR_READ);
    } else if (!bHeader) {
      return Fail(DADER_ERR_PAGE_SIZE);
    } else if ((UINT64)uOffset < (UINT64)basic.data_addr + DADER_BOOT_SIZE) {
      const UINT32 uRel = uOffset - DADER_BOOT_SIZE;
      if (uPiece == DADER_PAGE_SIZE && uRel % DADER_PAGE_SIZE == 0) {
        if (Dader_Flash_Read_Paging(out, uRel / DADER_PAGE_SIZE) != DADER_SUCCESS)
          return DADER_FAIL;
      } else if (uPiece == DADER_SBLK_SIZE && uRel % DADER_SBLK_SIZE == 0) {
        if (ReadSuperBlock(out, uOffset) != DADER_SUCCESS) return DADER_FAIL;
      } else {
        // Pieces of the compressed code are whole aligned pages or super-blocks.
        return Fail(DADER_ERR_PAGE_SIZE);
      }
    } else {
      const UINT64 uAt = (UINT64)uOffset + basic.data_nand_addr - basic.data_addr;
      if (uAt > 0xFFFFFFFFull || DADER_Read_Page((UINT32)uAt, out, uPiece) != 0)
        return Fail(DADER_ERR_READ);
    }
    out += uPiece;
    uLength -= uPiece;
    if (uLength > 0 && uOffset > 0xFFFFFFFFu - uPiece) return Fail(DADER_ERR_PAGE_SIZE);
    uOffset += uPiece;
  }
  return DADER_SUCCESS;
}

INT32 DADER_FOTADeCompressDP(void* pOut, UINT32 uPage) {
  if (uPage > 0xFFFFFFFFu / DADER_PAGE_SIZE) return Fail(DADER_ERR_PAGE_SIZE);
  return Dader_Flash_Read_Data(pOut, uPage * DADER_PAGE_SIZE, DADER_PAGE_SIZE);
}

INT32 DADER_FOTADeCompressBlock(void* pOut, UINT32 uRegion) {
  DADER_VAVIV_FBLKDATA fb;
  if (!DaderGetRegion(gpDaderHeader, uRegion, &fb)) return Fail(DADER_ERR_PAGE_SIZE);
  return Dader_Flash_Read_Data(pOut, fb.orgAddr, fb.orgSize);
}

INT32 DADER_FOTADeCompressPerfTest() {
  PagingAcquireMutex();
  UINT8* buf = static_cast<UINT8*>(MemAlloc(kPerfBufferSize));
  INT32 result = DADER_SUCCESS;
  if (buf == nullptr) {
    result = DADER_FAIL;
  } else {
    UINT32 uTotalMs = 0;
    UINT32 uBlocks = 0;
    for (UINT32 uPos = DADER_APP_CODE_START; uPos < DADER_APP_CODE_START + kPerfSpan;
         uPos += DADER_SBLK_SIZE) {
      FlashAcquireMutex();
      const UINT32 uStart = SysGetTick();
      INT32 r = Dader_Flash_Read_Data(buf, uPos, DADER_SBLK_SIZE);
      const UINT32 uMs = SysGetTick() - uStart;  // SysGetTick counts milliseconds
      FlashReleaseMutex();
      if (r != DADER_SUCCESS) {
        result = r;
        break;
      }
      uTotalMs += uMs;
      uBlocks++;
      SysDebugPrintf(kDbgInfo, "Dader_Flash_Read_Data: position : %d size : %d byte %dms\n",
                     (int)uPos, (int)DADER_SBLK_SIZE, (int)uMs);
      OsSleep(1);
    }
    SysDebugPrintf(kDbgInfo, "Dader_Flash_Read_Data:  Total  %dms %d\n", (int)uTotalMs,
                   (int)uBlocks);
    MemFree(buf);
  }
  PagingReleaseMutex();
  return result;
}
