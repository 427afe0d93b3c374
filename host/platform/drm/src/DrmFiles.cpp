// The DRM service's file calls over the file manager (DrmFiles.h). The open
// protected files are kept in a small table so that seeks and tells can
// hide their header.
#include "drm/DrmFiles.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

namespace {

// Lets callers treat a protected .dcf file as if it held only its content, while other files go
// straight through to the file manager. DrmOpenFile checks the name and the DCF1 header and enters
// the handle in the table. Seek, tell and attribute calls look the handle up there and allow for
// the header. DrmCloseFile removes the entry, so a handle opened here must be closed here.
constexpr int kOpenMax = 16;
HFile gProtected[kOpenMax];
int gProtectedCount = 0;

bool IsProtected(HFile h) {
  for (int i = 0; i < gProtectedCount; ++i)
    if (gProtected[i] == h) return true;
  return false;
}

// Moves the last entry into the gap, so the order is not kept: forgetting a in {a, b, c} leaves
// {c, b}. An unknown handle changes nothing.
void Forget(HFile h) {
  for (int i = 0; i < gProtectedCount; ++i)
    if (gProtected[i] == h) {
      gProtected[i] = gProtected[--gProtectedCount];
      return;
    }
}

bool ReadHeader(HFile h, char* ext, int maxLen) {
  char header[DRM_HEADER_SIZE];
  UINT32 got = 0;
  if (!FmReadFile(h, header, sizeof header, &got) || got != sizeof header) return false;
  if (std::memcmp(header, "DCF1", 4) != 0) return false;
  if (ext != nullptr) {
    int n = 0;
    // A 12-character extension has no NUL in the header, hence the fixed bound. The terminator
    // follows the copied characters, so ext needs maxLen + 1 bytes.
    while (n < maxLen && n < 12 && header[4 + n] != 0) {
      ext[n] = header[4 + n];
      ++n;
    }
    ext[n] = 0;
  }
  return true;
}

}  // namespace

BOOL Drm2IsDrmFileByExt(const char* szPathName) {
  if (szPathName == nullptr) return FALSE;
  const char* dot = std::strrchr(szPathName, '.');
  return dot != nullptr && strcasecmp(dot, ".dcf") == 0;
}

HFile DrmOpenFile(const char* szPathName, UINT32 flags) {
  HFile h = FmOpenFile(szPathName, flags & ~DRM_OPEN_FLAG);
  if (h == INVALID_HOBJ || !Drm2IsDrmFileByExt(szPathName)) return h;
  // The check also leaves the handle at the content's first byte, where the caller's reads begin.
  // A .dcf file without a full header, or a seventeenth protected one, is refused.
  if (!ReadHeader(h, nullptr, 0) || gProtectedCount == kOpenMax) {
    FmCloseFile(h);
    return INVALID_HOBJ;
  }
  gProtected[gProtectedCount++] = h;
  return h;
}

BOOL DrmCloseFile(HFile hFile) {
  // Without this, a handle value given out again for a plain file would be taken for protected.
  Forget(hFile);
  return FmCloseFile(hFile);
}

INT32 DrmReadFile(HFile hFile, void* pBuffer, UINT32 length) {
  UINT32 got = 0;
  if (!FmReadFile(hFile, pBuffer, length, &got)) return -1;
  return (INT32)got;
}

BOOL DrmSeekFile(HFile hFile, INT32 offset, int origin) {
  if (!IsProtected(hFile)) return FmSeekFile(hFile, origin, offset);
  // Positions count from the content's first byte: no seek lands in the
  // header, and a content position whose file position 32 bits cannot hold
  // is refused.
  if (origin == SEEK_SET) {
    const INT64 at = (INT64)offset + DRM_HEADER_SIZE;
    if (offset < 0 || at > INT32_MAX) return FALSE;
    return FmSeekFile(hFile, SEEK_SET, (INT32)at);
  }
  // Relative offsets need no shift, but the target is known only after the move: from content
  // position 5, SEEK_CUR by -6 ends inside the header and is undone.
  const INT32 was = FmTellFile(hFile);
  if (was < 0 || !FmSeekFile(hFile, origin, offset)) return FALSE;
  const INT32 now = FmTellFile(hFile);
  if (now >= (INT32)DRM_HEADER_SIZE) return TRUE;
  FmSeekFile(hFile, SEEK_SET, was);  // back where it was
  return FALSE;
}

INT32 DrmTellFile(HFile hFile) {
  INT32 pos = FmTellFile(hFile);
  if (pos < 0) return -1;
  return IsProtected(hFile) ? pos - (INT32)DRM_HEADER_SIZE : pos;
}

INT32 Drm2GetDrmFileInfo(const char* szPathName) {
  if (!Drm2IsDrmFileByExt(szPathName)) return DRM_FILE_KIND_NONE;
  HFile h = FmOpenFile(szPathName, FM_READ);
  if (h == INVALID_HOBJ) return DRM_FILE_KIND_NONE;
  const bool protectedFile = ReadHeader(h, nullptr, 0);
  FmCloseFile(h);
  return protectedFile ? DRM_FILE_KIND_DCF : DRM_FILE_KIND_NONE;
}

BOOL Drm2GetRealExtFromDrmFile(const char* szPathName, char* szExt, int maxLen) {
  if (!Drm2IsDrmFileByExt(szPathName) || szExt == nullptr) return FALSE;
  HFile h = FmOpenFile(szPathName, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  bool ok = ReadHeader(h, szExt, maxLen);
  FmCloseFile(h);
  return ok ? TRUE : FALSE;
}

BOOL DrmWriteProtectedFile(const char* szPathName, const char* ext, const void* content,
                           UINT32 length) {
  char header[DRM_HEADER_SIZE] = {'D', 'C', 'F', '1'};
  // The extension fills at most the header's 12 bytes, NUL-padded.
  size_t n = ext == nullptr ? 0 : std::strlen(ext);
  std::memcpy(header + 4, ext, n < 12 ? n : 12);
  HFile h = FmOpenFile(szPathName, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  BOOL ok =
      FmWriteFile(h, header, sizeof header) && (length == 0 || FmWriteFile(h, content, length));
  // The close comes first in the expression so that it also runs after a failed write.
  return FmCloseFile(h) && ok;
}

BOOL DrmGetFileAttributes(HFile hFile, FmFileAttribute* pAttr) {
  if (pAttr == nullptr || !FmFGetFileAttributes(hFile, FM_FILE_TYPE, pAttr)) return FALSE;
  // Keeps the size in line with content positions, and never below 0.
  if (IsProtected(hFile))
    pAttr->fileSize = pAttr->fileSize > DRM_HEADER_SIZE ? pAttr->fileSize - DRM_HEADER_SIZE : 0;
  return TRUE;
}

BOOL DrmIsWMDrmFile(const char* szPathName) {
  char ext[16] = {};
  if (!Drm2GetRealExtFromDrmFile(szPathName, ext, 12)) return FALSE;
  return strcasecmp(ext, "wma") == 0 || strcasecmp(ext, "wmv") == 0;
}

BOOL DrmFinalClose(const char* szPathName) { return szPathName != nullptr; }
