// Whole-file helpers over the file manager; see FmTestFiles.h.
#include "FmTestFiles.h"

#include "FileMgr.h"

namespace fmfiles {

bool WriteFile(const char* path, const std::string& text) {
  HFile h = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = text.empty() || FmWriteFile(h, text.data(), (UINT32)text.size());
  return FmCloseFile(h) && ok;
}

std::string ReadFile(const char* path) {
  FmFileAttribute a;
  if (!FmGetFileAttributes(path, &a)) return "<absent>";
  std::string s(a.fileSize, '\0');
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<unreadable>";
  UINT32 n = 0;
  if (a.fileSize > 0) FmReadFile(h, s.data(), a.fileSize, &n);
  FmCloseFile(h);
  return s;
}

}  // namespace fmfiles
