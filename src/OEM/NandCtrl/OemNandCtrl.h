// NAND controller port: what the flash library's low-level NAND driver
// (the PNL driver and its AXI glue) and the board's NAND start need of the
// NAND controller, so that only the porting layer reaches the chip kit's
// controller driver and the board's registers.
//
// Page calls: page addresses are byte addresses (page x 2048). Each returns
// non-zero on success and 0 on failure, as the kit does. The "ECC" page
// calls move the page as stored; the ECC report argument, when given,
// receives the controller's report (not used above the driver). None of
// them blocks or allocates; the caller holds the flash volume's lock (the
// controller has one command register).
//
// Registers: the AXI glue's command windows, its data port and status, the
// write-protect register and the system-control bits set at NAND start are
// reached through these accessors, never through pointers (the addresses
// are the driver's own, Pnl.h). The controller lock is shared by every user
// of the controller (boot, NV, the raw flash access) and is held around each
// AXI transfer.
//
// Relies on the chip kit's NAND controller driver and the board's register
// accessor (only OemNandCtrl.cpp includes their headers).
#pragma once

#include <cstddef>

#include "SysTypes.h"

// ---- Controller driver --------------------------------------------------------------------
int OemNandCtrlInit();
// Maker code << 8 | device code; 0 when no chip answers.
UINT16 OemNandCtrlGetDID();
// Whole page: 2048 main bytes into `main`, 64 spare bytes into `spare`.
int OemNandCtrlReadPage(UINT32 byteAddr, UINT8* main, UINT8* spare, UINT8* eccReport);
// Only the 64 spare bytes of the page.
int OemNandCtrlReadSpare(UINT32 byteAddr, UINT8* spare);
// Whole page program of `mainLen` main bytes (2048) and the 64 spare bytes.
int OemNandCtrlProgramPage(UINT32 byteAddr, UINT32 mainLen, const UINT8* main, const UINT8* spare,
                           UINT8* eccReport);
// Program of the 64 spare bytes alone (bytes left 0xFF stay as they are).
int OemNandCtrlProgramSpare(UINT32 byteAddr, const UINT8* spare);
int OemNandCtrlEraseBlock(UINT32 pbn);
void OemNandCtrlLock();
void OemNandCtrlUnlock();

// ---- Registers ---------------------------------------------------------------------------------
void OemNandCtrlWrite32(UINT32 addr, UINT32 value);
UINT32 OemNandCtrlRead32(UINT32 addr);
// The AXI glue's data port: `n` bytes of the open page in or out; a stream
// out marked `last` ends the program.
void OemNandCtrlStreamIn(UINT8* dst, size_t n);
void OemNandCtrlStreamOut(const UINT8* src, size_t n, bool last);
// Waits until the controller reports ready.
void OemNandCtrlWaitReady();
