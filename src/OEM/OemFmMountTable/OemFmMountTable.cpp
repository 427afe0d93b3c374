// The porting layer's table of file systems: fills the file manager's ten
// per-type operation tables at creation. The RAM file system is part of the
// file manager's build and is filled here directly; file-system ports built
// separately (the FAT port for FM_FS_KELDA4, the read-only image file system
// for FM_FS_LFS) register a filler with OemFmRegisterFsPort before the file
// manager is created, and their tables stay empty until they do.
//
// Relies on: the file manager's component object (FmECOM.h) and the RAM
// file system's port (OemFmRFS.h).
#include <cstring>

#include "FmECOM.h"
#include "OemFmRFS.h"

static FmVFuncsFiller gFsPortFillers[FM_FS_MAX];

BOOL OemFmRegisterFsPort(FmFsType fsType, FmVFuncsFiller filler) {
  if (!REQUIRE(fsType < FM_FS_MAX)) return FALSE;
  gFsPortFillers[fsType] = filler;
  return TRUE;
}

void __FmInitVfuncTable() {
  memset(fileMgr.vFuncTable, 0, sizeof(fileMgr.vFuncTable));
  // The three file systems of this handset are in use; the other types keep
  // empty tables (bUsed FALSE).
  fileMgr.vFuncTable[FM_FS_KELDA4].bUsed = TRUE;
  fileMgr.vFuncTable[FM_FS_LFS].bUsed = TRUE;
  OemFmRfsFillVFuncs(&fileMgr.vFuncTable[FM_FS_RFS]);
  for (int t = 0; t < FM_FS_MAX; ++t)
    if (gFsPortFillers[t] != nullptr) gFsPortFillers[t](&fileMgr.vFuncTable[t]);
}
