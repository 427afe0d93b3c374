// The image codec (a demand-paged service on the handset): what its callers
// ask of it, as one interface.
//
// - The start-up creates the service through its dispatch (ImgDispatch).
// - The style sets and the power-on animation decode a picture file into an
//   image record that fits a maximum (ImgDecodeFileEx: the style sets ask
//   for the screen; the animation for IMG_MAX_SIDE, which keeps a theme
//   picture's own size) and release it (ImgFreeImage).
// - The blog client fits a photo into a box and has it encoded anew as a
//   JPEG file in memory before it uploads it (ImgResizeFileEx).
// - The contacts service asks a file's codec (ImgGetFileCodecType), its
//   picture size (ImgGetImageInfo), a decode scaled into a new bitmap of
//   the graphics core (ImgGetScaledImageFileEx, released with the core's
//   _WmFreeBitmap) and whether the picture has transparent pixels
//   (ImgHasValueOfChromakey).
//
// Formats: PNG (libpng), JPEG (the chip's JPEG codec kit, with its 1/2, 1/4
// and 1/8 reductions), BMP (1, 4, 8, 16, 24 and 32 bits a pixel,
// uncompressed or with bit-field masks, bottom-up or top-down) and GIF (the
// first frame, through the media middleware's decoder). The format comes
// from the file's first bytes, never from its name. Files are read whole
// through the file manager. Every file is untrusted: sizes are checked
// against the limits below and against the file's own length, and a damaged
// file is refused with FALSE / NULL and the reason in the task's last error
// (IMG_ERR_*). Scaling is nearest-neighbour in integer arithmetic, so a
// decode gives the same pixels every time.
//
// Relies on: the file manager, the memory manager (platform heap), the
// graphics core's bitmap record, the media middleware (GIF), libpng and the
// JPEG codec kit.
#pragma once

#include "SysBase.h"
#include "graphics/WmGrpCore.h"

// ---- Limits ---------------------------------------------------------------------------------
constexpr INT32 IMG_MAX_SIDE = 4096;             // widest / tallest picture read or made
constexpr UINT32 IMG_MAX_FILE_SIZE = 16u << 20;  // largest file read

// ---- Results (the task's last error after a refusal) -------------------------------------------
constexpr UINT32 IMG_ERR_PARAM = SET_ERROR(1) | MID_IMGCODEC;      // bad argument
constexpr UINT32 IMG_ERR_FILE = SET_ERROR(2) | MID_IMGCODEC;       // missing, empty or unreadable
constexpr UINT32 IMG_ERR_FORMAT = SET_ERROR(3) | MID_IMGCODEC;     // no format the codec reads
constexpr UINT32 IMG_ERR_CORRUPTED = SET_ERROR(4) | MID_IMGCODEC;  // damaged or truncated
constexpr UINT32 IMG_ERR_TOO_LARGE = SET_ERROR(5) | MID_IMGCODEC;  // beyond a limit or a maximum
constexpr UINT32 IMG_ERR_MEMORY = SET_ERROR(6) | MID_IMGCODEC;     // platform heap exhausted

// ---- Types ------------------------------------------------------------------------------------
enum ImgCodecType : int {
  IMG_CODEC_NONE = 0,
  IMG_CODEC_JPEG = 1,
  IMG_CODEC_PNG = 2,
  IMG_CODEC_GIF = 3,
  IMG_CODEC_BMP = 4
};

// Output of a scaled decode. The ROTATE forms first turn a JPEG picture
// upright as its EXIF orientation says (90, 180 or 270 degrees).
enum ImgOutputType : int {
  IMG_RGB_OUTPUT = 0,                   // 16 bits (RGB565), as stored
  IMG_RGB_565_OUTPUT_AND_ROTATE = 1,    // 16 bits (RGB565)
  IMG_BGRA_8888_OUTPUT_AND_ROTATE = 2,  // 32 bits 0xAARRGGBB (bytes B, G, R, A)
};

// The picture's size as stored in the file.
struct ImgInfo {
  UINT32 width;
  UINT32 height;
};

// A decoded picture (one platform-heap block with its pixels): 16 bits
// (RGB565) for an opaque picture, 32 bits (0xAARRGGBB) for one with
// transparent pixels; rows of `width` pixels.
struct ImgImage {
  INT32 width;
  INT32 height;
  INT32 bitsPerPixel;
  ImgCodecType codec;
  void* pBits;
};

// ---- Component ----------------------------------------------------------------------------------
// The service's dispatch: DLL_CREATE and DLL_DELETE answer TRUE (the codec
// keeps nothing between calls, so there is nothing to set up or release),
// any other action FALSE.
BOOL ImgDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Calls ------------------------------------------------------------------------------------
// The codec of the file from its first bytes; IMG_CODEC_NONE when it is
// missing, unreadable or none the codec reads.
ImgCodecType ImgGetFileCodecType(const char* file);

// The codec and the stored picture size, from the file's header. FALSE for
// a file the codec does not read or whose header is damaged or beyond
// IMG_MAX_SIDE.
BOOL ImgGetImageInfo(const char* file, ImgCodecType* pCodec, ImgInfo* pInfo);

// Decodes the file scaled to exactly width x height (1 to IMG_MAX_SIDE
// each) into a new bitmap of the graphics core in the `output` form
// (ImgOutputType); flags is 0. The caller frees the bitmap with
// _WmFreeBitmap. On failure *ppBitmap is NULL and the result FALSE.
BOOL ImgGetScaledImageFileEx(const char* file, WmBitmap** ppBitmap, INT32 width, INT32 height,
                             INT32 output, INT32 flags);

// 1 when the decoded picture has at least one pixel that is not fully
// opaque (a PNG alpha channel or transparent colour, a GIF transparent
// index, a BMP alpha mask in use), 0 when it has none or cannot be decoded.
INT32 ImgHasValueOfChromakey(const char* file);

// Decodes the file into a new image that fits maxWidth x maxHeight (1 to
// IMG_MAX_SIDE each): a larger picture is scaled down keeping its aspect
// ratio, a smaller one keeps its size. *ppImage is NULL on failure. Free the
// image with ImgFreeImage.
BOOL ImgDecodeFileEx(const char* path, ImgImage** ppImage, INT32 maxWidth, INT32 maxHeight);
// Releases an image of ImgDecodeFileEx; FALSE for NULL.
BOOL ImgFreeImage(ImgImage* pImage);

// Decodes the file fitted into maxWidth x maxHeight as ImgDecodeFileEx does
// (never enlarged) and encodes the result as a baseline JPEG file of the
// given quality (1 smallest to 16 best; 0 takes 12) into a new
// platform-heap block: *ppBuffer (free with MemFree) and *pLength its
// bytes. flags is 0. On failure both are cleared and the result is FALSE.
BOOL ImgResizeFileEx(const char* path, UINT8** ppBuffer, UINT32* pLength, INT32 maxWidth,
                     INT32 maxHeight, INT32 quality, INT32 flags);
