// The input-method engine's user phrase dictionary on the phone's volume
// (WmImeUdbFile.h): read whole, written whole through a second file that
// takes the first one's place.
//
// Relies on the file manager and the text engine's conversions.
#include "WmImeUdbFile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FileMgr.h"
#include "wmtext/WmText.h"

namespace {

// The file being written before it takes the dictionary's place.
std::string NextPath() { return std::string(WM_IME_UDB_FILE) + "~"; }

BOOL Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr);
}

// The folders of the file, made when they are missing.
void MakeFolders() {
  const std::string path = WM_IME_UDB_FILE;
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    const HDir h = FmOpenDir(folder.c_str());
    if (h != INVALID_HOBJ)
      FmCloseDir(h);
    else
      FmCreateDir(folder.c_str());
  }
}

BOOL ReadText(const char* path, std::string* pText) {
  const HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  char buf[512];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof(buf), &got) && got > 0) pText->append(buf, got);
  FmCloseFile(h);
  return TRUE;
}

}  // namespace

BOOL WmImeUdbFileRead(void (*take)(const WCHAR* phrase, void* user), void* user) {
  // A write cut between the removal of the old file and the move of the
  // new one leaves the new one.
  const char* path = Exists(WM_IME_UDB_FILE) ? WM_IME_UDB_FILE : nullptr;
  const std::string next = NextPath();
  if (path == nullptr && Exists(next.c_str())) path = next.c_str();
  if (path == nullptr) return TRUE;
  std::string text;
  if (!ReadText(path, &text)) return FALSE;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    WCHAR phrase[64] = {0};
    WmConvert2PCode(phrase, (INT32)sizeof(phrase) - (INT32)sizeof(WCHAR), line.c_str());
    if (phrase[0] != 0) take(phrase, user);
  }
  return TRUE;
}

BOOL WmImeUdbFileWrite(const WCHAR* const* phrases, INT32 count) {
  std::string text;
  for (INT32 i = 0; i < count; i++) {
    char line[256] = {0};
    WmConvert2LCode(line, (INT32)sizeof(line) - 1, phrases[i]);
    text.append(line).append("\n");
  }
  MakeFolders();
  const std::string next = NextPath();
  const HFile h = FmCreateFile(next.c_str(), FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  BOOL ok = text.empty() || FmWriteFile(h, text.data(), (UINT32)text.size());
  if (!FmCloseFile(h)) ok = FALSE;
  if (!ok) {
    FmRemoveFile(next.c_str());
    return FALSE;
  }
  if (Exists(WM_IME_UDB_FILE) && !FmRemoveFile(WM_IME_UDB_FILE)) return FALSE;
  return FmMoveFile(next.c_str(), WM_IME_UDB_FILE);
}
