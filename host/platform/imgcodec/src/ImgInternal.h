// Private parts of the image codec: the file bytes, the decoded raster
// every format decoder fills (32-bit 0xAARRGGBB, host memory), and the
// format decoders, the transforms and the bitmap output between which the
// public calls (ImgCodec.cpp) are built.
//
// Every decoder answers 0 or one of the IMG_ERR_* codes and never writes
// past the raster it sized itself. Relies on ImgCodec.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imgcodec/ImgCodec.h"

namespace imgcodec {

// A file read whole (host memory, released by the destructor).
struct FileBytes {
  uint8_t* data = nullptr;
  size_t size = 0;
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();
};
// Reads the file at a file-manager path: 0, IMG_ERR_FILE or
// IMG_ERR_TOO_LARGE (beyond IMG_MAX_FILE_SIZE).
UINT32 ReadWholeFile(const char* path, FileBytes* out);
// Reads the first bytes of a file (at most `cap`) into `head`: 0 or
// IMG_ERR_FILE.
UINT32 ReadFileHead(const char* path, uint8_t* head, size_t cap, size_t* got);

// A decoded picture, rows of `width` pixels 0xAARRGGBB (host memory).
struct Raster {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t* px = nullptr;
  Raster() = default;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  ~Raster();
  // Sizes the raster (sides 1..IMG_MAX_SIDE), pixels zeroed: 0,
  // IMG_ERR_TOO_LARGE or IMG_ERR_MEMORY.
  UINT32 Allocate(int64_t w, int64_t h);
  void Swap(Raster* other);
};

ImgCodecType Sniff(const uint8_t* data, size_t size);

// Header only: the stored size.
UINT32 PngInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h);
UINT32 JpegInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h);
UINT32 BmpInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h);
UINT32 GifInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h);

// Whole pictures. The JPEG decoder may reduce the picture by 2, 4 or 8 as
// long as it stays at least wantW x wantH (0 x 0: no reduction).
UINT32 PngDecode(const uint8_t* data, size_t size, Raster* out);
UINT32 JpegDecode(const uint8_t* data, size_t size, int32_t wantW, int32_t wantH, Raster* out);
UINT32 BmpDecode(const uint8_t* data, size_t size, Raster* out);
UINT32 GifDecode(const uint8_t* data, size_t size, Raster* out);

// The EXIF orientation of a JPEG picture (1 when it has none).
int JpegOrientation(const uint8_t* data, size_t size);
// Turns the raster upright for an EXIF orientation (3: 180, 6: 90
// clockwise, 8: 270 clockwise; others leave it).
UINT32 Orient(Raster* r, int orientation);
// Nearest-neighbour scaling to w x h (pixel centres, integer arithmetic).
UINT32 Scale(const Raster& src, int32_t w, int32_t h, Raster* out);
// True when some pixel is not fully opaque.
bool HasTransparency(const Raster& r);
// RGB565 of a pixel (its alpha dropped).
inline uint16_t To565(uint32_t p) {
  return (uint16_t)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

}  // namespace imgcodec
