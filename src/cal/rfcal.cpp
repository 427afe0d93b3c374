// The live calibration record's checksum (rfcal.h). The record is copied
// before it is read so that the kit may go on updating its RAM copy.
#include "rfcal.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"
#include "board/BoardSysparm.h"

UINT32 Get_GSMChecksumSysparm(UINT16* pChecksum) {
  SysCalDataDep_t* pCopy = (SysCalDataDep_t*)MemAlloc(sizeof(SysCalDataDep_t));
  if (pCopy == nullptr) {
    ASSERT(FALSE);
    return 0xFFFF;
  }
  std::memcpy(pCopy, SYSPARM_GetDepDataPtr(), sizeof(SysCalDataDep_t));
  UINT16 checksum = pCopy->checksum;
  MemFree(pCopy);
  *pChecksum = checksum;
  return checksum != 0 ? 1 : 0xFFFF;
}
