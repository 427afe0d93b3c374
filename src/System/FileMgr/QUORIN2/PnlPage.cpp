// Page layer of the low-level NAND driver and the AXI glue that moves
// single 512-byte sectors and their spare bytes without hardware ECC.
//
// The page layer is the only code of the driver that calls the chip kit's
// controller driver; the AXI glue reaches the controller's command windows
// and the write-protect register through the board's register accessor,
// under the kit's controller lock. Both go through the NAND controller port
// (OemNandCtrl.h).
#include <cstring>

#include "OemNandCtrl.h"
#include "Pnl.h"

namespace {
alignas(4) UINT8 gKitEccReport[16];  // scratch for the kit's ECC report (not passed up)
}

INT32 nimb_Lnand_read_page(UINT32 nPage, UINT8* pMBuf, UINT8* pSBuf) {
  int ok;
  if (pMBuf != nullptr)
    ok = OemNandCtrlReadPage(nPage * PNL_PAGE_MAIN, pMBuf, pSBuf ? pSBuf : gNandLPageSpareBuf,
                             gKitEccReport);
  else if (pSBuf != nullptr)
    ok = OemNandCtrlReadSpare(nPage * PNL_PAGE_MAIN, pSBuf);
  else
    return LLD_READ_ERROR;
  return ok ? LLD_SUCCESS : LLD_READ_ERROR;
}

INT32 nimb_Lnand_write_page(UINT32 nPage, UINT8* pMBuf, UINT8* pSBuf) {
  int ok;
  if (pMBuf != nullptr) {
    ok = OemNandCtrlProgramPage(nPage * PNL_PAGE_MAIN, PNL_PAGE_MAIN, pMBuf,
                                pSBuf ? pSBuf : gNandLPageSpareBuf, gKitEccReport);
  } else if (pSBuf != nullptr) {
    ok = OemNandCtrlProgramSpare(nPage * PNL_PAGE_MAIN, pSBuf);
  } else {
    return LLD_WRITE_ERROR;
  }
  return ok ? LLD_SUCCESS : LLD_WRITE_ERROR;
}

INT32 nimb_Lnand_erase_block(UINT32 nPbn) {
  return OemNandCtrlEraseBlock(nPbn) ? LLD_SUCCESS : LLD_ERASE_ERROR;
}

INT32 nimb_Lnand_read_sectors(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf) {
  if (pMBuf == nullptr) return LLD_READ_ERROR;
  return NANDAXIRead512Blocks(nPage, nSct, nScts, pMBuf, pSBuf) ? LLD_SUCCESS : LLD_READ_ERROR;
}

INT32 nimb_Lnand_write_sectors(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf,
                               UINT8* pSBuf) {
  if (pMBuf == nullptr) return LLD_WRITE_ERROR;
  return NANDAXIWrite512Blocks(nPage, nSct, nScts, pMBuf, pSBuf) ? LLD_SUCCESS : LLD_WRITE_ERROR;
}

// ---- AXI glue ------------------------------------------------------------------------

void NANDAXIReadAddr(UINT32 nPage, UINT32 nColumn) {
  OemNandCtrlWrite32(NAND_AXI_READ_ADDR, (nColumn / 2) | nPage << 16);
  OemNandCtrlWrite32(NAND_AXI_READ_ADDR, (nPage >> 16) & 7);
}

void NANDAXIProgramAddr(UINT32 nPage, UINT32 nColumn) {
  OemNandCtrlWrite32(NAND_AXI_PROGRAM_ADDR, (nColumn / 2) | nPage << 16);
  OemNandCtrlWrite32(NAND_AXI_PROGRAM_ADDR, (nPage >> 16) & 7);
}

void NANDAXIReadRandomAddr(UINT32 nColumn) {
  OemNandCtrlWrite32(NAND_AXI_READ_RANDOM_ADDR, nColumn / 2);
}
void NANDAXIProgramRandomAddr(UINT32 nColumn) {
  OemNandCtrlWrite32(NAND_AXI_PROGRAM_RANDOM_ADDR, nColumn / 2);
}

INT32 NANDAXIRead512Blocks(UINT32 nPage, UINT32 nSct, UINT32 nScts, UINT8* pMBuf, UINT8* pSBuf) {
  OemNandCtrlLock();
  NANDAXIReadAddr(nPage, nSct * QUORIN_SECTOR_SIZE);
  OemNandCtrlWaitReady();
  OemNandCtrlStreamIn(pMBuf, nScts * QUORIN_SECTOR_SIZE);
  if (pSBuf != nullptr) {
    NANDAXIReadRandomAddr(PNL_PAGE_MAIN + nSct * QUORIN_SPARE_SIZE);
    OemNandCtrlStreamIn(pSBuf, nScts * QUORIN_SPARE_SIZE);
  }
  // The glue itself has no status for reads; the controller's status word
  // tells whether the page could be loaded at all (a powered-off chip).
  UINT32 status = OemNandCtrlRead32(NAND_AXI_STATUS_REG);
  OemNandCtrlUnlock();
  return (status & NAND_AXI_STATUS_FAIL) ? 0 : 1;
}

INT32 NANDAXIWrite512Blocks(UINT32 nPage, UINT32 nSct, UINT32 nScts, const UINT8* pMBuf,
                            const UINT8* pSBuf) {
  OemNandCtrlLock();
  OemNandCtrlWrite32(NAND_WRITE_PROTECT_REG,
                     OemNandCtrlRead32(NAND_WRITE_PROTECT_REG) | NAND_WRITE_PROTECT_OFF);
  NANDAXIProgramAddr(nPage, nSct * QUORIN_SECTOR_SIZE);
  OemNandCtrlStreamOut(pMBuf, nScts * QUORIN_SECTOR_SIZE, pSBuf == nullptr);
  if (pSBuf != nullptr) {
    NANDAXIProgramRandomAddr(PNL_PAGE_MAIN + nSct * QUORIN_SPARE_SIZE);
    OemNandCtrlStreamOut(pSBuf, nScts * QUORIN_SPARE_SIZE, true);
  }
  OemNandCtrlWaitReady();
  UINT32 status = OemNandCtrlRead32(NAND_AXI_STATUS_REG);
  OemNandCtrlWrite32(NAND_WRITE_PROTECT_REG,
                     OemNandCtrlRead32(NAND_WRITE_PROTECT_REG) & ~NAND_WRITE_PROTECT_OFF);
  OemNandCtrlUnlock();
  return (status & NAND_AXI_STATUS_FAIL) ? 0 : 1;
}
