// Platform adaptation of the flash library: the board's volume parameters
// and the table of low-level operations of each volume, plus the device
// manager's byte-addressed flash hooks, which are stubs on this board.
//
// Relies on the PNL driver (Pnl.h) and the OS adaptation (Quorin2OAM.h).
#include <cstring>

#include "Pnl.h"
#include "Quorin2OAM.h"
#include "SysBase.h"
#include "SysConfig.h"

namespace {
// One row per volume, kept in static storage because PAM_GetPAParm hands out a pointer to it and
// PNL_Init later reads the base addresses by volume and device index.
QuorinVolParm gstQuorinVolParm[QUORIN_MAX_VOL];

struct OemFlashState {
  UINT32 base, end, sectorSize, size;
  int eraseState;
};
OemFlashState gOemFlash;
}  // namespace

INT32 PAM_Init() { return 0; }

// Fills two rows, so the caller must pass an array of at least two tables. A null pointer gives -1
// and nothing is written.
INT32 PAM_RegLFT(LowFuncTbl* pstLFT) {
  if (pstLFT == nullptr) return -1;
  LowFuncTbl& t = pstLFT[0];
  t.Init = PNL_Init;
  t.Open = PNL_Open;
  t.Close = PNL_Close;
  t.Read = PNL_Read;
  t.Write = PNL_Write;
  t.MRead = PNL_MRead;
  t.MWrite = PNL_MWrite;
  t.CopyBack = PNL_CopyBack;
  t.Erase = PNL_Erase;
  t.GetDevInfo = PNL_GetDevInfo;
  t.ChkInitBadBlk = PNL_ChkInitBadBlk;
  t.FlushOp = PNL_FlushOp;
  t.SetRWArea = PNL_SetRWArea;
  t.GetPrevOpData = PNL_GetPrevOpData;
  t.IOCtl = PNL_IOCtl;
  t.MErase = PNL_MErase;
  t.EraseVerify = PNL_EraseVerify;
  t.GetPlatformInfo = PNL_GetPlatformInfo;
  // Volume 1 has no driver, so its row holds only null pointers. Nothing may be called through it,
  // which fits the zero device count PAM_GetPAParm gives that volume.
  std::memset(&pstLFT[1], 0, sizeof(LowFuncTbl));
  return 0;
}

// Rewrites both rows on each call, so a change a caller makes through the returned pointer lasts
// only until the next call.
QuorinVolParm* PAM_GetPAParm() {
  QuorinVolParm& v0 = gstQuorinVolParm[0];
  v0.nBaseAddr[0] = 0x28000000;
  // PNL_Init copies this marker as it stands instead of translating it as an address, which leaves
  // slots 1 to 3 without a device.
  v0.nBaseAddr[1] = v0.nBaseAddr[2] = v0.nBaseAddr[3] = QUORIN_NO_DEVICE;
  v0.nEccPol = QUORIN_ECC_SW;
  v0.nLSchemePol = 1;
  v0.bByteAlign = TRUE;
  v0.nDevsInVol = 1;
  v0.pExInfo = nullptr;
  QuorinVolParm& v1 = gstQuorinVolParm[1];
  for (auto& b : v1.nBaseAddr) b = QUORIN_NO_DEVICE;
  v1.nEccPol = QUORIN_ECC_NONE;
  v1.nLSchemePol = 0;
  v1.bByteAlign = TRUE;
  v1.nDevsInVol = 0;
  v1.pExInfo = nullptr;
  return gstQuorinVolParm;
}

void PAM_Memcpy(void* pDst, const void* pSrc, UINT32 nLen) { OAM_Memcpy(pDst, pSrc, nLen); }

// ---- Byte-addressed flash device hooks ---------------------------------------------

BOOL OemFlashInit() {
  gOemFlash.base = SysGetFlashBaseAddr(0);
  gOemFlash.end = SysGetFlashEndAddr(0);
  // The configuration gives kilobytes and the rest of the state is in bytes: a 128 KB sector
  // becomes 131072.
  gOemFlash.sectorSize = SysGetFlashSectorSizeKB(0) * 1024;
  gOemFlash.size = gOemFlash.sectorSize * SysGetFlashSectorCount(0);
  gOemFlash.eraseState = DEVFLASH_READ;
  SysDebugPrintf(
      MID_FLASHMEM,
      "\nfs_dev: flashBaseAddr = [%#x], flashEndAddr =  [%#x], flashMemSectorSize = [%#x], "
      "flashMemSize = [%#x]\n",
      (unsigned)gOemFlash.base, (unsigned)gOemFlash.end, (unsigned)gOemFlash.sectorSize,
      (unsigned)gOemFlash.size);
  return TRUE;
}

BOOL OemFlashOpen() {
  SysDebugPrintf(MID_FLASHMEM, "fs_dev: attempt to open on apl.");
  return TRUE;
}
// Reports success without touching the buffer, so TRUE here does not mean that data has arrived.
BOOL OemFlashRead(UINT32, UINT8*, UINT32) { return TRUE; }
BOOL _OemFlashWriteWord(UINT32, UINT16) { return TRUE; }
BOOL OemFlashWrite(UINT32, const UINT8*, UINT32) { return TRUE; }
BOOL OemFlashErase(UINT32) { return TRUE; }
BOOL OemFlashEraseStatus() { return TRUE; }
void OemFlashClose() {}
BOOL OemFlashSuspendErase() { return FALSE; }
BOOL OemFlashResumeErase() { return FALSE; }
// Stays at DEVFLASH_READ, since OemFlashInit is the only writer of the state and the erase hooks
// leave it alone.
int _OemFlashEraseState() { return gOemFlash.eraseState; }
