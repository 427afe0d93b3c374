// The WTLS client's file functions over the file manager.
#include "FileMgr.h"
#include "WtlsSupport.h"

// Wraps the file manager in calls shaped like the C stdio ones, with handles opened for reading
// whatever mode says. Bad arguments and failures come back as INVALID_HOBJ or a count of 0.
HObj WtlsFileOpen(const char* name, const char* mode) {
  (void)mode;
  if (name == nullptr) return INVALID_HOBJ;
  return FmOpenFile(name, FM_READ);
}

void WtlsFileClose(HObj h) {
  if (h != INVALID_HOBJ) FmCloseFile(h);
}

UINT32 WtlsFileRead(void* buf, UINT32 size, UINT32 count, HObj h) {
  if (buf == nullptr || size == 0 || count == 0 || h == INVALID_HOBJ) return 0;
  // Multiplied in 64 bits so that a large size times count cannot wrap and slip under the limit.
  const UINT64 total = static_cast<UINT64>(size) * count;
  if (total > FM_READ_WRITE_BUFFER_MAX) return 0;
  UINT32 read = 0;
  if (!FmReadFile(h, buf, static_cast<UINT32>(total), &read)) return 0;
  // Counts whole elements only: 10 bytes read with size 4 give 2.
  return read / size;
}

UINT32 WtlsFileReadLine(char* line, UINT32 nBytes, HObj h) {
  if (line == nullptr || nBytes == 0) return 0;
  UINT32 n = 0;
  // One byte is kept back for the terminator. The newline stays in the line, so a return of 0
  // means end of file, a read failure or no room, not an empty line.
  while (n + 1 < nBytes) {
    char ch = 0;
    UINT32 read = 0;
    if (!FmReadFile(h, &ch, 1, &read) || read != 1) break;
    line[n++] = ch;
    if (ch == '\n') break;
  }
  line[n] = '\0';
  return n;
}

UINT32 WtlsFileWirte(const void* buf, UINT32 size, UINT32 count, HObj h) {
  if (buf == nullptr || size == 0 || count == 0 || h == INVALID_HOBJ) return 0;
  const UINT64 total = static_cast<UINT64>(size) * count;
  if (total > FM_READ_WRITE_BUFFER_MAX) return 0;
  // A write counts as all or nothing.
  return FmWriteFile(h, buf, static_cast<UINT32>(total)) ? count : 0;
}

int WtlsFileWriteLine(const char* line, HObj h) {
  (void)line;
  (void)h;
  return 0;
}
