// Calibration functions of the factory test subsystem that other parts of
// the system call: the checksum of the chip kit's live dependent
// calibration record.
//
// Relies on the chip kit's calibration parameters (board/BoardSysparm.h),
// the memory manager and the system base's assertion report.
#pragma once

#include "SysTypes.h"

// Copies the live dependent calibration record into a temporary heap block
// and gives its stored 16-bit checksum through *pChecksum. Returns 1 when the
// checksum is not 0, 0xFFFF when it is 0 or the block cannot be allocated
// (the latter is also reported as the assertion "FALSE"; *pChecksum is then
// left alone).
UINT32 Get_GSMChecksumSysparm(UINT16* pChecksum);
