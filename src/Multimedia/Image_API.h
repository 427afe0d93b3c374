// The media middleware's still-image interface: the image formats, pixel
// types, results and paint record shared by the image API and its format
// decoders, and the API's flat functions (format detection, decoding into
// the caller's buffer, JPEG encoding, raw copies with scaling, rotation and
// mirroring).
//
// Decoders write straight into the caller's buffer through the paint
// record: the source rectangle (source pixels) is mapped onto the
// destination rectangle (destination pixels), destination row r starts
// r x dst_stride bytes into the buffer and column c is c pixels into the
// row. Transparent pixels are composed over what the buffer holds.
//
// Relies on: the system base (reports), the memory manager, the format
// decoders of this folder.
#pragma once

#include "SysTypes.h"

// ---- Formats, pixel types, results ---------------------------------------------
typedef UINT8 Media_t;
constexpr Media_t MEDIA_UNKNOWN = 0;
constexpr Media_t MEDIA_JPEG = 1;
constexpr Media_t MEDIA_IMAGE_FIRST = MEDIA_JPEG;
constexpr Media_t MEDIA_GIF = 2;
constexpr Media_t MEDIA_PNG = 3;
constexpr Media_t MEDIA_WBMP = 4;
typedef Media_t IMAGE_FORMAT_t;

typedef UINT8 IMAGE_TYPE_t;
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_444 = 0;
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_555 = 1;
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_565 = 2;
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_888 = 3;   // bytes R, G, B
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_ARGB = 4;  // 32-bit value A<<24 | R<<16 | G<<8 | B
constexpr IMAGE_TYPE_t IMAGE_TYPE_PALETTE_8 = 5;
constexpr IMAGE_TYPE_t IMAGE_TYPE_COLOR_YUV = 6;
constexpr IMAGE_TYPE_t IMAGE_TYPE_YUV_PLANAR_422 = 7;
constexpr IMAGE_TYPE_t IMAGE_TYPE_YUV_PLANAR_420 = 8;
constexpr IMAGE_TYPE_t IMAGE_TYPE_YUV_SEMIPLANAR_422 = 9;
constexpr IMAGE_TYPE_t IMAGE_TYPE_YUV_SEMIPLANAR_420 = 10;
constexpr IMAGE_TYPE_t IMAGE_TYPE_TOTAL = 11;

typedef INT8 IMAGE_ERROR_t;
constexpr IMAGE_ERROR_t IMAGE_INPUT_SUSPENSION = 2;
constexpr IMAGE_ERROR_t IMAGE_OUTPUT_BUFFER_FULL = 1;
constexpr IMAGE_ERROR_t IMAGE_NO_ERROR = 0;
constexpr IMAGE_ERROR_t IMAGE_ERR_CORRUPTED_DATA = -1;
constexpr IMAGE_ERROR_t IMAGE_ERR_OUT_OF_MEMORY = -2;
constexpr IMAGE_ERROR_t IMAGE_ERR_INVALID_INPUT = -3;
constexpr IMAGE_ERROR_t IMAGE_ERR_NOT_SUPPORTED = -4;
constexpr IMAGE_ERROR_t IMAGE_ERR_INVALID_FORMAT = -5;
constexpr IMAGE_ERROR_t IMAGE_ERR_INUSE = -6;
constexpr IMAGE_ERROR_t IMAGE_ERR_UNKNOWN = -127;

// ---- Records -----------------------------------------------------------------------
// Ten signed 16-bit fields; a negative src_w or src_h mirrors that axis
// (Image_Draw only).
struct PAINT_PARM_t {
  INT16 src_x, src_y, src_w, src_h, src_stride;
  INT16 dst_x, dst_y, dst_w, dst_h, dst_stride;
};
static_assert(sizeof(PAINT_PARM_t) == 20, "PAINT_PARM_t is 20 bytes");

struct ANIMATION_INFO_t {
  UINT16 frames;
  UINT16 loops;
};
static_assert(sizeof(ANIMATION_INFO_t) == 4, "ANIMATION_INFO_t is 4 bytes");

typedef INT32 (*IMAGE_READ_FUNC_T)(void* data, UINT8* buffer, INT32 length);
typedef INT32 (*IMAGE_SEEK_FUNC_T)(void* data, INT32 position);
typedef INT32 (*IMAGE_WRITE_FUNC_T)(void* data, UINT8* buffer, INT32 length);
struct IMAGE_STREAM_FUNC_T {
  void* data;  // the caller's context
  IMAGE_READ_FUNC_T read_fn;
  IMAGE_SEEK_FUNC_T seek_fn;
  IMAGE_WRITE_FUNC_T write_fn;
};

typedef UINT8 IMAGE_DRAW_t;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R0_FN = 0;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R0_FX = 1;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R0_FY = 2;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R0_FXY = 3;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R90_FN = 4;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R90_FX = 5;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R90_FY = 6;
constexpr IMAGE_DRAW_t IMAGE_DRAW_R90_FXY = 7;
constexpr IMAGE_DRAW_t IMAGE_DRAW_TOTAL = 8;

constexpr int EXIF_DATETIME_SIZE = 21;
struct EXIF_INFO_t {
  char tag_DateTime[EXIF_DATETIME_SIZE];
};

struct IMAGE_PROPERTY_t {
  UINT32 image_width;
  UINT32 image_height;
};

// ---- Interface ------------------------------------------------------------------------
// The format of the data (WBMP, JPEG, PNG, GIF asked in this order) with its
// size; any output pointer may be null. pAni gets 1 frame and 1 loop unless
// WBMP or GIF report more.
Media_t Image_GetInfo(const UINT8* pSrc, UINT32 nLength, INT32* pWidth, INT32* pHeight,
                      ANIMATION_INFO_t* pAni);
// 1 when the data, or the stream when given, holds a JPEG picture.
INT32 Image_GetInfo_EX(const UINT8* pSrc, UINT32 nLength, INT32* pWidth, INT32* pHeight,
                       ANIMATION_INFO_t* pAni, const IMAGE_STREAM_FUNC_T* img_stream_fn);
// Decodes into pDst. A null pPaint decodes the whole picture at its own size
// (types 444, 555, 565, YUV, 888 and ARGB). parms: JPEG reduction factor, or
// for GIF a pointer to the frame number, which receives the frame's delay.
IMAGE_ERROR_t Image_Decode(const UINT8* pSrc, UINT32 nLength, UINT8* pDst, IMAGE_TYPE_t kind,
                           const PAINT_PARM_t* pPaint, ULONG parms);
IMAGE_ERROR_t Image_Decode_EX(const UINT8* pSrc, UINT32 nLength, IMAGE_FORMAT_t format, UINT8* pDst,
                              IMAGE_TYPE_t kind, const PAINT_PARM_t* pPaint, ULONG parms,
                              const IMAGE_STREAM_FUNC_T* img_stream_fn);
// Encodes raw pixels as JPEG (see Image_JPEG_Encode for where the result goes).
IMAGE_ERROR_t Image_Encode(UINT8* pData, IMAGE_TYPE_t kind, INT32 nWidth, INT32 nHeight,
                           IMAGE_FORMAT_t format, UINT32* pCompressedSize);
IMAGE_ERROR_t Image_Encode_Ex(UINT8* pData, IMAGE_TYPE_t kind, INT32 nWidth, INT32 nHeight,
                              IMAGE_FORMAT_t format, UINT32* pCompressedSize,
                              const IMAGE_STREAM_FUNC_T* img_stream_fn);
// Quality 1 to 16 for every later encode (start value 8); -3 outside.
IMAGE_ERROR_t Image_Encode_Quality_Setting(INT32 quality);
// Copies the source rectangle of a raw buffer of type tSrc into the
// destination rectangle, scaling, rotating and mirroring by tOp.
IMAGE_ERROR_t Image_Draw(const UINT8* pSrc, IMAGE_TYPE_t tSrc, UINT8* pDst, IMAGE_TYPE_t tDst,
                         IMAGE_DRAW_t tOp, const PAINT_PARM_t* pPaint);
// Scales a planar 4:2:0 frame: luma with the paint, then each chroma plane
// with every size and stride halved. The source chroma planes follow a luma
// plane of strideFrame rows; the destination's follow a luma plane of
// (dst_y + dst_h) rows rounded up to even.
IMAGE_ERROR_t Image_DoDrawYuv_Frame(const UINT8* pSrc, UINT8* pDst, INT32 strideFrame,
                                    const PAINT_PARM_t* pPaint);

// Bytes per pixel of a type's default paint; 0 when the type has none.
int Image_DefaultBytesPerPixel(IMAGE_TYPE_t kind);
