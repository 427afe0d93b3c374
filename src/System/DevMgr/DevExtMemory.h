// The memory card's insertion indications (DevExtMemory), called from the
// memory-card driver's status callback: the phone status's card item, the
// display woken for the user, and the file manager's asynchronous task
// asked to mount or unmount the card.
//
// Relies on the phone-status store, the boot manager's power-save calls,
// the keypad's backlight, the NV items and the file manager's
// asynchronous task.
#pragma once

#include "SysBase.h"

constexpr UINT32 EXTMEM_CODE = MID_PHONESTATUS;  // debug lines of the card indications

enum DevExtMemoryType : int {
  DEV_EXTERNAL_STR_NONE = 0,
  DEV_EXTERNAL_STR_MMC = 1,
  DEV_EXTERNAL_STR_MEGASIM = 2,
  DEV_EXTERNAL_STR_TELECHIPS = 3,
};
constexpr const char* DEV_EXTMEM_ASYNC_DEVICE = "ASYNC_DEVICE_MMC";

extern int iDevExtMemStatus;  // 1 card in, 0 out

// TRUE when the file manager took the mount (or unmount) request.
BOOL OemDevExtMemoryInsertInd(int type, int command);
BOOL OemDevExtMemoryRemoveInd(int type, int command);
// Not to be called: an "ASSERTION_ASSERT" report.
void OemDevExtMemoryMountCheck();
