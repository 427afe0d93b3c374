// The NAND controller port (OemNandCtrl.h) over the board: each call is the
// chip kit's controller-driver call or the register access of the same name.
//
// Relies on the host NAND model's kit driver (NandKit.h) and register
// accessor (NandMmio.h).
#include "OemNandCtrl.h"

#include "nand/NandKit.h"
#include "nand/NandMmio.h"

int OemNandCtrlInit() { return NANDInit(); }
UINT16 OemNandCtrlGetDID() { return NANDGetDID(); }

int OemNandCtrlReadPage(UINT32 byteAddr, UINT8* main, UINT8* spare, UINT8* eccReport) {
  return NANDReadPageSpareEcc(byteAddr, main, spare, eccReport);
}
int OemNandCtrlReadSpare(UINT32 byteAddr, UINT8* spare) { return NANDReadSpare(byteAddr, spare); }
int OemNandCtrlProgramPage(UINT32 byteAddr, UINT32 mainLen, const UINT8* main, const UINT8* spare,
                           UINT8* eccReport) {
  return NANDProgramPageSpareEcc(byteAddr, mainLen, main, spare, eccReport);
}
int OemNandCtrlProgramSpare(UINT32 byteAddr, const UINT8* spare) {
  return NANDProgramSpare(byteAddr, spare);
}
int OemNandCtrlEraseBlock(UINT32 pbn) { return NANDBlockErase(pbn); }
void OemNandCtrlLock() { NANDLock(); }
void OemNandCtrlUnlock() { NANDUnlock(); }

void OemNandCtrlWrite32(UINT32 addr, UINT32 value) { NandMmioWrite32(addr, value); }
UINT32 OemNandCtrlRead32(UINT32 addr) { return NandMmioRead32(addr); }
void OemNandCtrlStreamIn(UINT8* dst, size_t n) { NandMmioStreamIn(dst, n); }
void OemNandCtrlStreamOut(const UINT8* src, size_t n, bool last) {
  NandMmioStreamOut(src, n, last);
}
void OemNandCtrlWaitReady() { NandMmioWaitReady(); }
