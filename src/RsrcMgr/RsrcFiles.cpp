// File routines shared by the loaders of the resource manager: image files
// resolved to their mapped bytes, exact reads through the file manager,
// the current orientation, and the pixel size of a bitmap record.
//
// Relies on the file manager and the phone status.
#include <cstring>

#include "DevPhoneStatus.h"
#include "RsrcInternal.h"

BOOL __RsrcMapFile(const char* szPath, RsrcView* pView) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  pView->p = nullptr;
  pView->size = 0;
  if (szPath == nullptr || !FmGetFileAttributes(szPath, &attr)) return FALSE;
  if ((attr.attribute & FM_ATTRIBUTE_DIR) != 0 || attr.startAddr == nullptr) return FALSE;
  pView->p = static_cast<const UINT8*>(attr.startAddr);
  pView->size = attr.fileSize;
  return TRUE;
}

BOOL __RsrcReadExact(HFile h, void* pBuf, UINT32 len) {
  if (len == 0) return TRUE;
  UINT32 got = 0;
  return FmReadFile(h, pBuf, len, &got) && got == len ? TRUE : FALSE;
}

INT64 __RsrcFileSize(HFile h, INT32 keep) {
  if (!FmSeekFile(h, SEEK_END, 0)) return -1;
  const INT32 size = FmTellFile(h);
  if (!FmSeekFile(h, SEEK_SET, keep)) return -1;
  return size < 0 ? -1 : (INT64)size;
}

BOOL __RsrcIsLandscape() {
  const int t = PhsGetStatus(PS_LCDTYPE);
  return t == PHS_LCD_HORIZONTAL || t == PHS_LCD_HORIZONTAL_REVERSE ? TRUE : FALSE;
}

INT64 __RsrcBitmapDataSize(INT32 compressType, INT32 w, INT32 h, UINT32 bpp) {
  if (w <= 0 || h <= 0) return -1;
  if (compressType != COMPRESS_NONE && compressType != COMPRESS_NINEPATCH) {
    // Compressed data carries no length; the graphics core decodes it
    // within the record.
    return compressType >= COMPRESS_RLE && compressType <= COMPRESS_SVG ? 0 : -1;
  }
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return -1;
  const UINT64 bytes = (UINT64)(UINT32)w * (UINT64)(UINT32)h * (bpp / 8);
  // Both factors are below 2^31, so the product fits 64 bits; a bitmap
  // larger than a file can be is refused.
  if (bytes > 0x7FFFFFFFu) return -1;
  return (INT64)bytes;
}
