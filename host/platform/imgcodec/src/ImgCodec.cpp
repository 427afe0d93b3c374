// Image codec: the service's dispatch and the public calls (ImgCodec.h).
// Each call reads the file whole through the file manager, picks the
// format from its first bytes, decodes it into a raster with that format's
// decoder (a table, one row a format), transforms it and copies the result
// into one platform-heap block: a bitmap record of the graphics core
// followed by its pixels (freed with _WmFreeBitmap, as the core's own
// bitmaps are), or an image record followed by its pixels (freed with
// ImgFreeImage). A refusal sets the task's last error to its IMG_ERR_*
// reason.
//
// Relies on the memory manager, the system base's last error and the
// decoders of this folder.
#include <cstring>

#include "ImgInternal.h"
#include "MemMgr.h"

namespace {

using namespace imgcodec;

struct Format {
  ImgCodecType codec;
  UINT32 (*info)(const uint8_t*, size_t, int32_t*, int32_t*);
  UINT32 (*decode)(const uint8_t*, size_t, int32_t wantW, int32_t wantH, Raster*);
};

UINT32 DecodePng(const uint8_t* d, size_t n, int32_t, int32_t, Raster* r) {
  return PngDecode(d, n, r);
}
UINT32 DecodeBmp(const uint8_t* d, size_t n, int32_t, int32_t, Raster* r) {
  return BmpDecode(d, n, r);
}
UINT32 DecodeGif(const uint8_t* d, size_t n, int32_t, int32_t, Raster* r) {
  return GifDecode(d, n, r);
}

constexpr Format kFormats[] = {
    {IMG_CODEC_JPEG, JpegInfo, JpegDecode},
    {IMG_CODEC_PNG, PngInfo, DecodePng},
    {IMG_CODEC_GIF, GifInfo, DecodeGif},
    {IMG_CODEC_BMP, BmpInfo, DecodeBmp},
};

const Format* FindFormat(ImgCodecType codec) {
  for (const Format& f : kFormats)
    if (f.codec == codec) return &f;
  return nullptr;
}

BOOL Refuse(UINT32 err) {
  SysSetLastError(err);
  return FALSE;
}

// The file read whole and its format.
struct Loaded {
  FileBytes bytes;
  const Format* format = nullptr;
};

UINT32 Load(const char* file, Loaded* out) {
  if (file == nullptr || file[0] == '\0') return IMG_ERR_PARAM;
  UINT32 err = ReadWholeFile(file, &out->bytes);
  if (err != 0) return err;
  out->format = FindFormat(Sniff(out->bytes.data, out->bytes.size));
  return out->format == nullptr ? IMG_ERR_FORMAT : 0;
}

bool ValidSide(INT32 v) { return v >= 1 && v <= IMG_MAX_SIDE; }

// A platform-heap block of `record` bytes followed by the pixels.
void* NewBlock(size_t record, const Raster& r, int bpp, const char* file, int line) {
  const size_t bytes = record + (size_t)r.width * r.height * (size_t)(bpp / 8);
  void* block = MemAllocTraceEx(HEAP_APP, bytes, file, line);
  if (block != nullptr) std::memset(block, 0, record);
  return block;
}

void CopyPixels(const Raster& r, int bpp, void* to) {
  const size_t n = (size_t)r.width * r.height;
  if (bpp == 32) {
    std::memcpy(to, r.px, n * 4);
  } else {
    auto* p = static_cast<UINT16*>(to);
    for (size_t i = 0; i < n; ++i) p[i] = To565(r.px[i]);
  }
}

}  // namespace

BOOL ImgDispatch(UINT32 action, ULONG, ULONG, void*) {
  return action == DLL_CREATE || action == DLL_DELETE ? TRUE : FALSE;
}

ImgCodecType ImgGetFileCodecType(const char* file) {
  // The signature alone: the first bytes are enough.
  uint8_t head[16];
  size_t got = 0;
  UINT32 err = file == nullptr || file[0] == '\0' ? IMG_ERR_PARAM
                                                  : ReadFileHead(file, head, sizeof head, &got);
  const Format* format = err == 0 ? FindFormat(Sniff(head, got)) : nullptr;
  if (err == 0 && format == nullptr) err = IMG_ERR_FORMAT;
  if (err != 0) {
    SysSetLastError(err);
    return IMG_CODEC_NONE;
  }
  return format->codec;
}

BOOL ImgGetImageInfo(const char* file, ImgCodecType* pCodec, ImgInfo* pInfo) {
  if (!REQUIRE_TEXT(pCodec != nullptr && pInfo != nullptr, "pCodec != NULL && pInfo != NULL"))
    return Refuse(IMG_ERR_PARAM);
  *pCodec = IMG_CODEC_NONE;
  pInfo->width = pInfo->height = 0;
  Loaded l;
  UINT32 err = Load(file, &l);
  int32_t w = 0, h = 0;
  if (err == 0) err = l.format->info(l.bytes.data, l.bytes.size, &w, &h);
  if (err != 0) return Refuse(err);
  *pCodec = l.format->codec;
  pInfo->width = (UINT32)w;
  pInfo->height = (UINT32)h;
  return TRUE;
}

BOOL ImgGetScaledImageFileEx(const char* file, WmBitmap** ppBitmap, INT32 width, INT32 height,
                             INT32 output, INT32 /*flags*/) {
  if (!REQUIRE_TEXT(ppBitmap != nullptr, "ppBitmap != NULL")) return Refuse(IMG_ERR_PARAM);
  *ppBitmap = nullptr;
  if (output != IMG_RGB_OUTPUT && output != IMG_RGB_565_OUTPUT_AND_ROTATE &&
      output != IMG_BGRA_8888_OUTPUT_AND_ROTATE)
    return Refuse(IMG_ERR_PARAM);
  if (!ValidSide(width) || !ValidSide(height)) return Refuse(IMG_ERR_TOO_LARGE);
  Loaded l;
  UINT32 err = Load(file, &l);
  if (err != 0) return Refuse(err);
  const int orientation = output != IMG_RGB_OUTPUT && l.format->codec == IMG_CODEC_JPEG
                              ? JpegOrientation(l.bytes.data, l.bytes.size)
                              : 1;
  const bool turned = orientation == 6 || orientation == 8;
  Raster decoded, scaled;
  err = l.format->decode(l.bytes.data, l.bytes.size, turned ? height : width,
                         turned ? width : height, &decoded);
  if (err == 0) err = Orient(&decoded, orientation);
  if (err == 0) err = Scale(decoded, width, height, &scaled);
  if (err != 0) return Refuse(err);
  const int bpp = output == IMG_BGRA_8888_OUTPUT_AND_ROTATE ? 32 : 16;
  auto* bm = static_cast<WmBitmap*>(NewBlock(sizeof(WmBitmap), scaled, bpp, __FILE__, __LINE__));
  if (bm == nullptr) return Refuse(IMG_ERR_MEMORY);
  bm->type = WM_BITMAP_ALLOC_BY_USER;
  bm->compressType = COMPRESS_NONE;
  bm->rectW = width;
  bm->rectH = height;
  bm->bitsPerPixel = (UINT8)bpp;
  bm->pBits = reinterpret_cast<UINT8*>(bm) + sizeof(WmBitmap);
  CopyPixels(scaled, bpp, bm->pBits);
  *ppBitmap = bm;
  return TRUE;
}

INT32 ImgHasValueOfChromakey(const char* file) {
  Loaded l;
  UINT32 err = Load(file, &l);
  // A JPEG picture has no transparency: its header is checked, its pixels
  // are not decoded.
  int32_t w = 0, h = 0;
  if (err == 0 && l.format->codec == IMG_CODEC_JPEG)
    err = l.format->info(l.bytes.data, l.bytes.size, &w, &h);
  if (err == 0 && l.format->codec == IMG_CODEC_JPEG) return 0;
  Raster r;
  if (err == 0) err = l.format->decode(l.bytes.data, l.bytes.size, 0, 0, &r);
  if (err != 0) {
    SysSetLastError(err);
    return 0;
  }
  return HasTransparency(r) ? 1 : 0;
}

BOOL ImgDecodeFileEx(const char* path, ImgImage** ppImage, INT32 maxWidth, INT32 maxHeight) {
  if (!REQUIRE_TEXT(ppImage != nullptr, "ppImage != NULL")) return Refuse(IMG_ERR_PARAM);
  *ppImage = nullptr;
  if (!ValidSide(maxWidth) || !ValidSide(maxHeight)) return Refuse(IMG_ERR_TOO_LARGE);
  Loaded l;
  UINT32 err = Load(path, &l);
  int32_t w = 0, h = 0;
  if (err == 0) err = l.format->info(l.bytes.data, l.bytes.size, &w, &h);
  if (err != 0) return Refuse(err);
  // Fit inside the maximum keeping the aspect ratio; never enlarge.
  int64_t ow = w, oh = h;
  if (w > maxWidth || h > maxHeight) {
    if ((int64_t)w * maxHeight >= (int64_t)h * maxWidth) {
      ow = maxWidth;
      oh = (int64_t)h * maxWidth / w;
    } else {
      oh = maxHeight;
      ow = (int64_t)w * maxHeight / h;
    }
    if (ow < 1) ow = 1;
    if (oh < 1) oh = 1;
  }
  Raster decoded, scaled;
  err = l.format->decode(l.bytes.data, l.bytes.size, (int32_t)ow, (int32_t)oh, &decoded);
  if (err == 0) err = Scale(decoded, (int32_t)ow, (int32_t)oh, &scaled);
  if (err != 0) return Refuse(err);
  const int bpp = HasTransparency(scaled) ? 32 : 16;
  auto* img = static_cast<ImgImage*>(NewBlock(sizeof(ImgImage), scaled, bpp, __FILE__, __LINE__));
  if (img == nullptr) return Refuse(IMG_ERR_MEMORY);
  img->width = scaled.width;
  img->height = scaled.height;
  img->bitsPerPixel = bpp;
  img->codec = l.format->codec;
  img->pBits = reinterpret_cast<UINT8*>(img) + sizeof(ImgImage);
  CopyPixels(scaled, bpp, img->pBits);
  *ppImage = img;
  return TRUE;
}

BOOL ImgFreeImage(ImgImage* pImage) {
  if (pImage == nullptr) return FALSE;
  MemFree(pImage);
  return TRUE;
}
