// Image codec: the file bytes read through the file manager, the format
// sniffer, and the raster with its transforms (EXIF orientation and
// nearest-neighbour scaling, both in integer arithmetic).
//
// Relies on the file manager; rasters live in host memory and are never
// handed out (the public calls copy them into platform-heap blocks).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FileMgr.h"
#include "ImgInternal.h"

namespace imgcodec {

FileBytes::~FileBytes() { std::free(data); }

UINT32 ReadWholeFile(const char* path, FileBytes* out) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0) return IMG_ERR_FILE;
  if (attr.fileSize > IMG_MAX_FILE_SIZE) return IMG_ERR_TOO_LARGE;
  out->data = static_cast<uint8_t*>(std::malloc(attr.fileSize));
  if (out->data == nullptr) return IMG_ERR_MEMORY;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return IMG_ERR_FILE;
  size_t got = 0;
  bool ok = true;
  // The file manager reads at most FM_READ_WRITE_BUFFER_MAX bytes a call.
  while (ok && got < attr.fileSize) {
    const UINT32 want = (UINT32)std::min<size_t>(attr.fileSize - got, FM_READ_WRITE_BUFFER_MAX);
    UINT32 n = 0;
    ok = FmReadFile(h, out->data + got, want, &n) && n > 0;
    got += ok ? n : 0;
  }
  FmCloseFile(h);
  if (!ok) return IMG_ERR_FILE;
  out->size = got;
  return 0;
}

UINT32 ReadFileHead(const char* path, uint8_t* head, size_t cap, size_t* got) {
  *got = 0;
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0) return IMG_ERR_FILE;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return IMG_ERR_FILE;
  UINT32 n = 0;
  const bool ok = FmReadFile(h, head, (UINT32)cap, &n);
  FmCloseFile(h);
  if (!ok || n == 0) return IMG_ERR_FILE;
  *got = n;
  return 0;
}

Raster::~Raster() { std::free(px); }

UINT32 Raster::Allocate(int64_t w, int64_t h) {
  std::free(px);
  px = nullptr;
  width = height = 0;
  if (w < 1 || h < 1 || w > IMG_MAX_SIDE || h > IMG_MAX_SIDE) return IMG_ERR_TOO_LARGE;
  // Both sides are at most IMG_MAX_SIDE, so the product fits easily.
  px = static_cast<uint32_t*>(std::calloc((size_t)(w * h), sizeof(uint32_t)));
  if (px == nullptr) return IMG_ERR_MEMORY;
  width = (int32_t)w;
  height = (int32_t)h;
  return 0;
}

void Raster::Swap(Raster* other) {
  std::swap(width, other->width);
  std::swap(height, other->height);
  std::swap(px, other->px);
}

ImgCodecType Sniff(const uint8_t* d, size_t n) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 8 && std::memcmp(d, kPng, 8) == 0) return IMG_CODEC_PNG;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return IMG_CODEC_JPEG;
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
    return IMG_CODEC_GIF;
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return IMG_CODEC_BMP;
  return IMG_CODEC_NONE;
}

UINT32 Orient(Raster* r, int orientation) {
  if (orientation != 3 && orientation != 6 && orientation != 8) return 0;
  Raster out;
  const bool swap = orientation != 3;
  UINT32 err = out.Allocate(swap ? r->height : r->width, swap ? r->width : r->height);
  if (err != 0) return err;
  const int32_t w = r->width, h = r->height;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int32_t ox, oy;
      if (orientation == 3) {
        ox = w - 1 - x;
        oy = h - 1 - y;
      } else if (orientation == 6) {  // the top row becomes the right column
        ox = h - 1 - y;
        oy = x;
      } else {  // 8: the top row becomes the left column
        ox = y;
        oy = w - 1 - x;
      }
      out.px[(size_t)oy * out.width + ox] = r->px[(size_t)y * w + x];
    }
  r->Swap(&out);
  return 0;
}

UINT32 Scale(const Raster& src, int32_t w, int32_t h, Raster* out) {
  UINT32 err = out->Allocate(w, h);
  if (err != 0) return err;
  // Each target pixel takes the source pixel under its centre.
  for (int32_t y = 0; y < h; ++y) {
    const int64_t sy = ((2 * (int64_t)y + 1) * src.height) / (2 * (int64_t)h);
    const uint32_t* row = src.px + (size_t)sy * src.width;
    uint32_t* dst = out->px + (size_t)y * w;
    for (int32_t x = 0; x < w; ++x)
      dst[x] = row[((2 * (int64_t)x + 1) * src.width) / (2 * (int64_t)w)];
  }
  return 0;
}

bool HasTransparency(const Raster& r) {
  const size_t n = (size_t)r.width * r.height;
  for (size_t i = 0; i < n; ++i)
    if ((r.px[i] >> 24) != 0xFF) return true;
  return false;
}

}  // namespace imgcodec
