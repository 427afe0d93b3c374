// FAT format entry of the FAT library. Writing a new volume is not part of
// this build: the call refuses with KELDA4_ENOSUPPORT (-7) and writes
// nothing, so a caller never takes an unformatted device for a formatted
// one.
#include "DAZA/kelda4_daza.h"

INT32 kelda4_fs_fat_format(t_format_param* pParam) {
  if (pParam == nullptr) return KELDA4_EINVALID;
  return KELDA4_ENOSUPPORT;
}
