// Private routines of the resource manager: the manager record every file of
// the component reaches, bounded little-endian reads of mapped files, the
// cached resolution of image files, and the small file routines of the
// loaders that read through the file manager.
//
// Relies on the file manager and the system base.
#pragma once

#include "FileMgr.h"
#include "MemMgr.h"
#include "RsrcMgr.h"

extern TRsrcMgr* const pRsrcMgr;

// A mapped file: host bytes of the image and their count.
struct RsrcView {
  const UINT8* p;
  UINT32 size;
};

// TRUE when [at, at + len) lies inside the view (no overflow).
inline BOOL __RsrcInView(const RsrcView& v, UINT64 at, UINT64 len) {
  return v.p != nullptr && at <= v.size && len <= v.size - at;
}
// The little-endian word at `at`; FALSE when it is not inside the view.
inline BOOL __RsrcLe32(const RsrcView& v, UINT64 at, UINT32* pOut) {
  if (!__RsrcInView(v, at, 4)) return FALSE;
  const UINT8* b = v.p + at;
  *pOut = (UINT32)b[0] | ((UINT32)b[1] << 8) | ((UINT32)b[2] << 16) | ((UINT32)b[3] << 24);
  return TRUE;
}
inline UINT32 __RsrcGetLe32(const UINT8* b) {
  return (UINT32)b[0] | ((UINT32)b[1] << 8) | ((UINT32)b[2] << 16) | ((UINT32)b[3] << 24);
}

// Resolves a file of an image volume: TRUE with its mapped bytes when the
// file manager reports the file with a start address in the image.
BOOL __RsrcMapFile(const char* szPath, RsrcView* pView);

// Reads exactly len bytes at the file's current position; FALSE on a short
// read or a failure.
BOOL __RsrcReadExact(HFile h, void* pBuf, UINT32 len);
// Size of an open file (seeks to the end and back to `keep`); -1 on failure.
INT64 __RsrcFileSize(HFile h, INT32 keep);

// The current orientation counts as landscape (PS_LCDTYPE 1 or 3).
BOOL __RsrcIsLandscape();
// Bytes of pixel data a bitmap record needs: by depth for uncompressed
// (and nine-patch) records, 0 for compressed ones (their length is not
// stored); -1 for a depth or size the graphics core cannot hold or a
// product that overflows.
INT64 __RsrcBitmapDataSize(INT32 compressType, INT32 w, INT32 h, UINT32 bpp);
