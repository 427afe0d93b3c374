// The board's low-level NAND driver (PNL): the supported-chip table,
// device open and geometry, sector reads and writes inside one page,
// scatter-gather reads and writes, the factory bad-block check and the
// driver's control codes.
//
// Relies on the page layer and AXI glue of PnlPage.cpp for every transfer
// and on the block management layer holding the volume semaphore (the
// bounce page is shared by all devices).
#include <cstring>

#include "OemNandCtrl.h"
#include "Pnl.h"
#include "Quorin2OAM.h"
#include "SysBase.h"

// Chip rows: all of one maker, bad mark at spare byte 0, logical sector
// data at byte 2, ECC at byte 8, no multi-block erase.
#define PNL_ROW(did, blks, planes, rsv, bw, cyc5)                                            \
  {                                                                                          \
    0xEC, did, blks, planes, rsv, 0, 2, 8, bw, cyc5, 0, 50000, 350000, 2000000, 50, nullptr, \
        nullptr, nullptr, nullptr                                                            \
  }
// PNL_Open searches these rows by device code alone, so each code may appear once and the zero row
// must stay last to end the search. The reservoir grows with the chip at 20 blocks per 1024: 2048
// blocks give 40 and 8192 give 160. The four transfer pointers are null in every row; transfers go
// through the page layer instead.
const PNLSpec astNandSpec[] = {
    PNL_ROW(0xB1, 1024, 1, 20, LLD_BW_X16, 0),
    PNL_ROW(0xD3, 8192, 4, 160, LLD_BW_X08, 1),
    PNL_ROW(0xDC, 4096, 2, 80, LLD_BW_X08, 1),
    PNL_ROW(0xDA, 2048, 2, 40, LLD_BW_X08, 1),
    PNL_ROW(0xCA, 2048, 2, 40, LLD_BW_X16, 1),
    PNL_ROW(0xBA, 2048, 1, 40, LLD_BW_X16, 1),
    PNL_ROW(0xF1, 1024, 1, 20, LLD_BW_X08, 0),
    PNL_ROW(0xC1, 1024, 1, 20, LLD_BW_X16, 0),
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};
#undef PNL_ROW

// Indexed by volume times four plus the device's place in the volume, so the first device of
// volume 1 is entry 4.
LLDDev astPNLDev[QUORIN_MAX_DEV];
PrvData astBufAP[QUORIN_MAX_DEV];
// The bounce page, used when a request can't go straight between the caller's buffer and the chip.
// Its contents last only until the next transfer that needs it. The four-byte alignment meets the
// same condition that Aligned demands of callers' buffers.
alignas(4) UINT8 gNandLPageMainBuf[PNL_PAGE_MAIN];
alignas(4) UINT8 gNandLPageSpareBuf[PNL_PAGE_SPARE];

namespace {

// PNL_GetDevInfo reports these fixed bytes for whichever chip row was matched; no identifier is
// read from the part.
const UINT8 kPnlUid[16] = {0xEC, 0x00, 0xC5, 0x5F, 0x3D, 0x12, 0x34, 0x37,
                           0x34, 0x33, 0x30, 0x30, 0x03, 0x03, 0x06, 0x02};

inline BOOL Aligned(const void* p) { return ((ULONG)p & 3u) == 0; }

// Device and range checks shared by the single-page calls.
INT32 CheckRange(UINT32 nDev, UINT32 nPsn, UINT32 nScts) {
  // Only device 0 takes transfers, although the open and close calls accept any index below
  // QUORIN_MAX_DEV.
  if (!ASSERT(nDev == 0)) return LLD_ILLEGAL_ACCESS;
  UINT32 nSectorIndexInPage = nPsn % PNL_SCTS_PER_PG;
  UINT32 nNumOfScts = nScts;
  // A single-page call may not cross into the next page. Sector 6 is at index 2 of page 1, so two
  // sectors fit (2 + 2 = 4) and three are refused. Longer runs belong to PNL_MRead and PNL_MWrite,
  // which split them at page borders.
  if (!REQUIRE(nSectorIndexInPage + nNumOfScts <= 4)) return LLD_ILLEGAL_ACCESS;
  if (nScts == 0) return LLD_ILLEGAL_ACCESS;
  return LLD_SUCCESS;
}

// One read inside a page, choosing the transfer by alignment.
INT32 ReadInPage(UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf) {
  // Sector 4107, for example, is index 3 of page 1026.
  UINT32 s = nPsn % PNL_SCTS_PER_PG, page = nPsn / PNL_SCTS_PER_PG;
  // A null buffer counts as aligned, since nothing is moved through it. One misaligned buffer is
  // enough to send both through the bounce page.
  BOOL aligned = (pMBuf == nullptr || Aligned(pMBuf)) && (pSBuf == nullptr || Aligned(pSBuf));
  if (s == 0 && nScts == PNL_SCTS_PER_PG && aligned && pMBuf != nullptr)
    return nimb_Lnand_read_page(page, pMBuf, pSBuf);
  if (pMBuf != nullptr && aligned) return nimb_Lnand_read_sectors(page, s, nScts, pMBuf, pSBuf);
  if (pMBuf == nullptr && pSBuf != nullptr) {
    // The page layer reads the spare area of a whole page, so it lands in the bounce buffer and
    // only the requested sectors' share is copied out. Reading straight into pSBuf would overrun a
    // caller that asked for one sector.
    INT32 r = nimb_Lnand_read_page(page, nullptr, gNandLPageSpareBuf);
    if (r != LLD_SUCCESS) return r;
    std::memcpy(pSBuf, gNandLPageSpareBuf + s * QUORIN_SPARE_SIZE, nScts * QUORIN_SPARE_SIZE);
    return LLD_SUCCESS;
  }
  // With neither buffer there is nowhere to put data, and this counts as a read error rather than
  // an empty success.
  if (pMBuf == nullptr) return LLD_READ_ERROR;
  // Reached only with a main buffer where it or the spare buffer is misaligned. The whole page is
  // loaded even for one sector, and the caller's buffers stay untouched if the load fails.
  INT32 r = nimb_Lnand_read_page(page, gNandLPageMainBuf, gNandLPageSpareBuf);
  if (r != LLD_SUCCESS) return r;
  std::memcpy(pMBuf, gNandLPageMainBuf + s * QUORIN_SECTOR_SIZE, nScts * QUORIN_SECTOR_SIZE);
  if (pSBuf)
    std::memcpy(pSBuf, gNandLPageSpareBuf + s * QUORIN_SPARE_SIZE, nScts * QUORIN_SPARE_SIZE);
  return LLD_SUCCESS;
}

}  // namespace

// Resets every device to closed before filling in the addresses, so devices must be opened again
// after a repeated call. A null pParm leaves all of them without an address.
INT32 PNL_Init(void* pParm) {
  const QuorinVolParm* parms = static_cast<const QuorinVolParm*>(pParm);
  for (auto& d : astPNLDev) d = LLDDev{QUORIN_NO_DEVICE, FALSE, nullptr};
  for (int v = 0; v < QUORIN_MAX_VOL; ++v) {
    for (int i = 0; i < QUORIN_MAX_DEVS_PER_VOL; ++i) {
      UINT32 base = parms ? parms[v].nBaseAddr[i] : QUORIN_NO_DEVICE;
      // The no-device marker must skip the address translation, or it would no longer compare
      // equal to QUORIN_NO_DEVICE.
      astPNLDev[v * 4 + i].BaseAddr = base == QUORIN_NO_DEVICE ? QUORIN_NO_DEVICE : OAM_Pa2Va(base);
    }
  }
  // All devices point at the same bounce page, so a transfer on one replaces what
  // PNL_GetPrevOpData returns for the others.
  for (int d = 0; d < QUORIN_MAX_DEV; ++d)
    astBufAP[d] = PrvData{gNandLPageMainBuf, gNandLPageSpareBuf};
  OemNandCtrlInit();
  return LLD_SUCCESS;
}

// Identifies the chip by the low byte of its ID and ties the matching row to the device. An ID of
// 0xECF1 gives code 0xF1, the row with 1024 blocks and an 8-bit bus. If no row matches, the device
// entry keeps its former state.
INT32 PNL_Open(UINT32 nDev) {
  if (nDev >= (UINT32)QUORIN_MAX_DEV) return LLD_ILLEGAL_ACCESS;
  UINT16 id = OemNandCtrlGetDID();  // _ReadID: manufacturer in the high byte
  UINT8 nDCode = (UINT8)(id & 0xFF);
  for (const PNLSpec* p = astNandSpec; p->nMID != 0; ++p) {
    if (p->nDID == nDCode) {
      astPNLDev[nDev].pstDevSpec = p;
      astPNLDev[nDev].bOpen = TRUE;
      return LLD_SUCCESS;
    }
  }
  return LLD_DEV_NOT_OPENED;
}

INT32 PNL_Close(UINT32 nDev) {
  if (nDev >= (UINT32)QUORIN_MAX_DEV) return LLD_ILLEGAL_ACCESS;
  PNL_FlushOp(nDev);
  astPNLDev[nDev].bOpen = FALSE;
  astPNLDev[nDev].pstDevSpec = nullptr;
  return LLD_SUCCESS;
}

// Needs a device that PNL_Open has matched, because the geometry comes from its table row; after
// PNL_Close the row is gone and the call fails.
INT32 PNL_GetDevInfo(UINT32 nDev, LLDSpec* pstDevInfo) {
  if (nDev >= (UINT32)QUORIN_MAX_DEV || pstDevInfo == nullptr) return LLD_ILLEGAL_ACCESS;
  const PNLSpec* s = astPNLDev[nDev].pstDevSpec;
  if (s == nullptr) return LLD_DEV_NOT_OPENED;
  // Clears the whole structure first, so fields that are not set below read as zero.
  std::memset(pstDevInfo, 0, sizeof(*pstDevInfo));
  // Both codes are the matched row's: a part is opened by its device code
  // alone, and the row names the maker the driver was written for.
  pstDevInfo->nMCode = (UINT8)s->nMID;
  pstDevInfo->nDCode = (UINT8)s->nDID;
  pstDevInfo->nNumOfBlks = s->nNumOfBlks;
  pstDevInfo->nPgsPerBlk = PNL_PGS_PER_BLK;
  pstDevInfo->nBlksInRsv = s->nBlksInRsv;
  pstDevInfo->nSctsPerPg = PNL_SCTS_PER_PG;
  pstDevInfo->nNumOfPlane = (UINT8)s->nNumOfPlanes;
  pstDevInfo->nMEFlag = s->nMEFlag;
  pstDevInfo->nBWidth = s->nBWidth;
  pstDevInfo->nBadPos = s->nBadPos;
  pstDevInfo->nLsnPos = s->nLsnPos;
  pstDevInfo->nEccPos = s->nECCPos;
  std::memcpy(pstDevInfo->aUID, kPnlUid, sizeof(kPnlUid));
  pstDevInfo->nTrTime = s->nTrTime;
  pstDevInfo->nTwTime = s->nTwTime;
  pstDevInfo->nTeTime = s->nTeTime;
  pstDevInfo->nTfTime = s->nTfTime;
  return LLD_SUCCESS;
}

INT32 PNL_Read(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  (void)nFlag;
  INT32 r = CheckRange(nDev, nPsn, nScts);
  if (r != LLD_SUCCESS) return r;
  return ReadInPage(nPsn, nScts, pMBuf, pSBuf);
}

// Mirrors the order of choices in ReadInPage, but has to decide what is programmed around the
// request. Those bytes are sent as 0xFF, which leaves NAND cells as they are, because programming
// can only turn ones into zeros.
INT32 PNL_Write(UINT32 nDev, UINT32 nPsn, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf, UINT32 nFlag) {
  (void)nFlag;
  INT32 r = CheckRange(nDev, nPsn, nScts);
  if (r != LLD_SUCCESS) return r;
  UINT32 s = nPsn % PNL_SCTS_PER_PG, page = nPsn / PNL_SCTS_PER_PG;
  BOOL aligned = (pMBuf == nullptr || Aligned(pMBuf)) && (pSBuf == nullptr || Aligned(pSBuf));
  if (s == 0 && nScts == PNL_SCTS_PER_PG && aligned && pMBuf != nullptr) {
    if (pSBuf != nullptr) return nimb_Lnand_write_page(page, pMBuf, pSBuf);
    // Given no spare buffer, the page layer would program whatever the bounce spare last held, so
    // an erased image is passed instead.
    std::memset(gNandLPageSpareBuf, 0xFF, PNL_PAGE_SPARE);
    return nimb_Lnand_write_page(page, pMBuf, gNandLPageSpareBuf);
  }
  if (pMBuf != nullptr && aligned) return nimb_Lnand_write_sectors(page, s, nScts, pMBuf, pSBuf);
  // Spare-only writes serve marks added to a page after its data, as WritePair does for its
  // confirmation. The main area is not sent, and the other sectors' spare bytes go out as 0xFF.
  if (pMBuf == nullptr && pSBuf != nullptr) {
    std::memset(gNandLPageSpareBuf, 0xFF, PNL_PAGE_SPARE);
    std::memcpy(gNandLPageSpareBuf + s * QUORIN_SPARE_SIZE, pSBuf, nScts * QUORIN_SPARE_SIZE);
    return nimb_Lnand_write_page(page, nullptr, gNandLPageSpareBuf);
  }
  if (pMBuf == nullptr) return LLD_WRITE_ERROR;
  std::memset(gNandLPageMainBuf, 0xFF, PNL_PAGE_MAIN);
  std::memset(gNandLPageSpareBuf, 0xFF, PNL_PAGE_SPARE);
  // The request is placed at its own offset in the erased image: sector index 3 starts at byte
  // 1536 of the page.
  std::memcpy(gNandLPageMainBuf + s * QUORIN_SECTOR_SIZE, pMBuf, nScts * QUORIN_SECTOR_SIZE);
  if (pSBuf)
    std::memcpy(gNandLPageSpareBuf + s * QUORIN_SPARE_SIZE, pSBuf, nScts * QUORIN_SPARE_SIZE);
  return nimb_Lnand_write_page(page, gNandLPageMainBuf, gNandLPageSpareBuf);
}

// Splits the request at page borders and at list entry borders and reads each piece with
// ReadInPage. The main data forms one run starting at the first entry's buffer; the later entries
// supply only their sector counts and flags. Pieces read before an error stay in the caller's
// buffers.
INT32 PNL_MRead(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag) {
  (void)nFlag;
  if (!ASSERT(nDev == 0)) return LLD_ILLEGAL_ACCESS;
  if (pstSGL == nullptr || !REQUIRE(pstSGL->nElements <= QUORIN_MAX_SGL_ENTRIES))
    return LLD_ILLEGAL_ACCESS;
  if (pstSGL->nElements == 0) return nScts == 0 ? LLD_SUCCESS : LLD_ILLEGAL_ACCESS;
  UINT8* pMain = pstSGL->stSGLEntry[0].pBuf;
  UINT8* pSpare = pSBuf;
  UINT32 entry = 0, takenInEntry = 0;
  while (nScts > 0) {
    if (entry >= pstSGL->nElements) return LLD_ILLEGAL_ACCESS;
    const SGLEntry& e = pstSGL->stSGLEntry[entry];
    UINT32 leftInEntry = e.nSectors - takenInEntry;
    // The piece is the smallest of what is left in the page, the request and the entry. From
    // sector 6 with 5 sectors wanted and 8 in the entry, the pieces are 2 and then 3.
    UINT32 chunk = PNL_SCTS_PER_PG - nPsn % PNL_SCTS_PER_PG;
    if (chunk > nScts) chunk = nScts;
    if (chunk > leftInEntry) chunk = leftInEntry;
    // Sectors of a metadata entry are not read, yet the positions below still move past them. An
    // entry of zero sectors gives an empty piece and is simply stepped over.
    if (e.nFlag != SGL_ENTRY_META_DATA && chunk > 0) {
      INT32 r = ReadInPage(nPsn, chunk, pMain, pSpare);
      if (r != LLD_SUCCESS) return r;
    }
    nPsn += chunk;
    nScts -= chunk;
    pMain += chunk * QUORIN_SECTOR_SIZE;
    if (pSpare) pSpare += chunk * QUORIN_SPARE_SIZE;
    takenInEntry += chunk;
    if (takenInEntry >= e.nSectors) {
      ++entry;
      takenInEntry = 0;
    }
  }
  return LLD_SUCCESS;
}

// Programs each page touched once, gathering its sectors from the list first, even when they come
// from several entries. User sectors are taken as one run from the first user entry's buffer,
// while metadata sectors come from their own entry's buffer. If a later page fails or the list
// runs out, the pages before it are already programmed.
INT32 PNL_MWrite(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* pstSGL, UINT8* pSBuf, UINT32 nFlag,
                 UINT32* pErrPsn) {
  (void)nFlag;
  if (!ASSERT(nDev == 0)) return LLD_ILLEGAL_ACCESS;
  if (pstSGL == nullptr || !REQUIRE(pstSGL->nElements <= QUORIN_MAX_SGL_ENTRIES))
    return LLD_ILLEGAL_ACCESS;
  UINT8* pUser = nullptr;
  // Checks every flag before anything is programmed, so a list with an unknown flag leaves the
  // flash unchanged.
  for (UINT32 i = 0; i < pstSGL->nElements; ++i) {
    if (pstSGL->stSGLEntry[i].nFlag > SGL_ENTRY_META_DATA) return LLD_ILLEGAL_ACCESS;
    if (pUser == nullptr && pstSGL->stSGLEntry[i].nFlag == SGL_ENTRY_USER_DATA)
      pUser = pstSGL->stSGLEntry[i].pBuf;
  }
  UINT32 entry = 0, takenInEntry = 0;
  UINT8* pSpare = pSBuf;
  while (nScts > 0) {
    UINT32 s = nPsn % PNL_SCTS_PER_PG, page = nPsn / PNL_SCTS_PER_PG;
    UINT32 n = PNL_SCTS_PER_PG - s;
    if (n > nScts) n = nScts;
    // The page's sectors as the list gives them.
    UINT8* src[PNL_SCTS_PER_PG];
    BOOL allUser = TRUE;
    for (UINT32 k = 0; k < n; ++k) {
      // A loop rather than a single test, so that several entries with zero sectors in a row are
      // skipped.
      while (entry < pstSGL->nElements && takenInEntry >= pstSGL->stSGLEntry[entry].nSectors) {
        ++entry;
        takenInEntry = 0;
      }
      if (entry >= pstSGL->nElements) return LLD_ILLEGAL_ACCESS;
      const SGLEntry& e = pstSGL->stSGLEntry[entry];
      if (e.nFlag == SGL_ENTRY_USER_DATA) {
        src[k] = pUser;
        pUser += QUORIN_SECTOR_SIZE;
      } else {
        src[k] = e.pBuf + takenInEntry * QUORIN_SECTOR_SIZE;
        allUser = FALSE;
      }
      ++takenInEntry;
    }
    // A page the request fills with the caller's consecutive sectors (the
    // usual case) programs straight from them when the controller can reach
    // them; any other page is put together in the bounce page, the sectors
    // outside the request programmed as erased.
    const BOOL whole = n == PNL_SCTS_PER_PG;
    UINT8* pMain = gNandLPageMainBuf;
    // Testing the first sector is enough: with allUser set the four sectors are consecutive, and
    // the others follow at multiples of the sector size.
    if (whole && allUser && Aligned(src[0])) {
      pMain = src[0];
    } else {
      // A whole page needs no clearing, as the four copies below overwrite all of it.
      if (!whole) std::memset(gNandLPageMainBuf, 0xFF, PNL_PAGE_MAIN);
      for (UINT32 k = 0; k < n; ++k)
        std::memcpy(gNandLPageMainBuf + (s + k) * QUORIN_SECTOR_SIZE, src[k], QUORIN_SECTOR_SIZE);
    }
    // Only a whole page with caller's spare data overwrites the entire spare buffer. In the other
    // cases bytes left from an earlier page would be programmed along with this one.
    if (!whole || pSpare == nullptr) std::memset(gNandLPageSpareBuf, 0xFF, PNL_PAGE_SPARE);
    if (pSpare) {
      std::memcpy(gNandLPageSpareBuf + s * QUORIN_SPARE_SIZE, pSpare, n * QUORIN_SPARE_SIZE);
      pSpare += n * QUORIN_SPARE_SIZE;
    }
    INT32 r = nimb_Lnand_write_page(page, pMain, gNandLPageSpareBuf);
    if (r != LLD_SUCCESS) {
      // nPsn has not moved yet, so this is the first requested sector in the failing page, not
      // necessarily the page's first sector. It is written only for a failed program, not for a
      // rejected list.
      if (pErrPsn) *pErrPsn = nPsn;
      return r;
    }
    nPsn += n;
    nScts -= n;
  }
  return LLD_SUCCESS;
}

INT32 PNL_Erase(UINT32 nDev, UINT32 nPbn, UINT32 nFlag) {
  (void)nFlag;
  if (!ASSERT(nDev == 0)) return LLD_ILLEGAL_ACCESS;
  return nimb_Lnand_erase_block(nPbn);
}

// Looks for the factory mark in the first sector's spare bytes of pages 0 and 1. For block 10
// these are sectors 2560 and 2564, from 10 * 64 * 4. One marked page is enough to call the block
// bad.
INT32 PNL_ChkInitBadBlk(UINT32 nDev, UINT32 nPbn) {
  if (!ASSERT(nDev == 0)) return LLD_ILLEGAL_ACCESS;
  const PNLSpec* spec = astPNLDev[nDev].pstDevSpec;
  // A device without a matched row is checked as an 8-bit part, by the first spare byte alone.
  BOOL x16 = spec != nullptr && spec->nBWidth == LLD_BW_X16;
  INT32 result = LLD_INIT_GOODBLOCK;
  alignas(4) UINT8 spare[QUORIN_SPARE_SIZE];
  for (UINT32 p = 0; p < 2; ++p) {
    INT32 r = PNL_Read(nDev, nPbn * PNL_PGS_PER_BLK * PNL_SCTS_PER_PG + p * PNL_SCTS_PER_PG, 1,
                       nullptr, spare, 0);
    if (r != LLD_SUCCESS) {
      result = r;
      // A failed read does not end the check, because the other page may still carry the mark.
      continue;
    }
    BOOL bad = x16 ? (spare[0] != 0xFF && spare[1] != 0xFF) : (spare[0] != 0xFF);
    if (bad) return LLD_INIT_BADBLOCK;
    result = LLD_INIT_GOODBLOCK;
  }
  return result;
}

// Copies full buffers, so pMBuf must hold 2048 bytes and pSBuf 64; either may be null to skip that
// half.
INT32 PNL_GetPrevOpData(UINT32 nDev, UINT8* pMBuf, UINT8* pSBuf) {
  if (nDev >= (UINT32)QUORIN_MAX_DEV) return LLD_ILLEGAL_ACCESS;
  if (pMBuf && astBufAP[nDev].pPNLMBuf) std::memcpy(pMBuf, astBufAP[nDev].pPNLMBuf, PNL_PAGE_MAIN);
  if (pSBuf && astBufAP[nDev].pPNLSBuf) std::memcpy(pSBuf, astBufAP[nDev].pPNLSBuf, PNL_PAGE_SPARE);
  return LLD_SUCCESS;
}

INT32 PNL_FlushOp(UINT32 nDev) {
  (void)nDev;
  return LLD_SUCCESS;
}
INT32 PNL_SetRWArea(UINT32 nDev, UINT32 nSUbn, UINT32 nUBlks) {
  (void)nDev;
  (void)nSUbn;
  (void)nUBlks;
  return LLD_SUCCESS;
}
INT32 PNL_CopyBack(UINT32 nDev, CpBkArg* pstCpArg, UINT32 nFlag) {
  (void)nDev;
  (void)pstCpArg;
  (void)nFlag;
  return LLD_SUCCESS;
}
INT32 PNL_EraseVerify(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag) {
  (void)nDev;
  (void)pstMEArg;
  (void)nFlag;
  return LLD_SUCCESS;
}
INT32 PNL_MErase(UINT32 nDev, LLDMEArg* pstMEArg, UINT32 nFlag) {
  (void)nDev;
  (void)pstMEArg;
  (void)nFlag;
  // Agrees with the chip table, where each row has its multi-block erase flag at 0.
  return LLD_DEV_NO_LLD_FUNC;
}

INT32 PNL_IOCtl(UINT32 nDev, UINT32 nCode, UINT8* pBufI, UINT32 nLenI, UINT8* pBufO, UINT32 nLenO,
                UINT32* pByteRet) {
  (void)nDev;
  (void)pBufI;
  (void)nLenI;
  switch (nCode) {
    case LLD_IOC_SET_SECURE_LT:
    case LLD_IOC_RESET_NAND_DEV:
      if (pByteRet) *pByteRet = 0;
      return LLD_SUCCESS;
    case LLD_IOC_GET_SECURE_STAT:
      // The status is one byte, so the output buffer is checked before it is written.
      if (pBufO == nullptr || nLenO < 1) return LLD_ILLEGAL_ACCESS;
      pBufO[0] = LLD_IOC_SECURE_US;
      if (pByteRet) *pByteRet = 2;
      return LLD_SUCCESS;
    default:
      // pByteRet is not written for a refused code, so a caller that reads it must preset it, as
      // BBM_HandleBadBlk does with zero.
      return LLD_IOC_NOT_SUPPORT;
  }
}

INT32 PNL_GetPlatformInfo(LLDPlatformInfo* pstLLDPlatformInfo) {
  if (pstLLDPlatformInfo == nullptr) return LLD_ILLEGAL_ACCESS;
  std::memset(pstLLDPlatformInfo, 0, sizeof(*pstLLDPlatformInfo));
  pstLLDPlatformInfo->nType = 1;
  return LLD_SUCCESS;
}
