// The FAT port's reading of the FAT library's open-file and file tables: a
// descriptor's position, its file's size and its open mode; and the
// installation of the library's phone-status report. Kept apart
// because the library's internal records cannot share a translation unit
// with the file manager's internal header.
//
// Relies on: the FAT library's tables (kelda4_internal.h).
#include "kelda4_internal.h"

BOOL __OemFmKelda4GetOpenFileInfo(INT32 fd, UINT32* pPosition, UINT32* pSize, UINT32* pOpenMode) {
  const t_open_file_table_entry* o = kelda4_get_open_file_entry(fd);
  if (o == nullptr) return FALSE;
  const t_file_table_entry* f = kelda4_get_file_entry(o->dwFileId);
  if (f == nullptr) return FALSE;
  if (pPosition) *pPosition = o->dwRwOffset;
  if (pSize) *pSize = f->dwSize;
  if (pOpenMode) *pOpenMode = o->dwOpenMode;
  return TRUE;
}

void __OemFmKelda4SetPhoneStatusHook(void (*pfReport)(UINT32 item, UINT32 value)) {
  kelda4_set_phone_status_hook(pfReport);
}
