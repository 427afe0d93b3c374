// The media middleware's JPEG wrapper over the chip's JPEG codec kit: the
// hardware decoder first, the kit's software line decoder with this
// wrapper's own scaling and blending when the hardware refuses the stream,
// encoding of raw pixels with one global quality, the EXIF date and a small
// transcoder for thumbnails.
//
// Relies on: the JPEG codec kit (host/hw/jpegcodec), the scale maps, the
// memory manager, the system base's debug print.
#pragma once

#include "Image_API.h"

constexpr INT32 IMAGE_JPEG_DEFAULT_QUALITY = 8;
constexpr INT32 IMAGE_JPEG_TRANSCODE_MAX = 192;

// 1 when the codec's header parser accepts the data (or the stream).
INT32 Image_JPEG_GetInfo(const UINT8* data, UINT32 length, INT32* pWidth, INT32* pHeight,
                         const IMAGE_STREAM_FUNC_T* stream);
// Decodes into the paint's destination rectangle. factor: the software
// decoder's reduction (1, 2, 4 or 8; anything else is computed from the
// paint). reserved: 0.
IMAGE_ERROR_t Image_JPEG_Decode(const UINT8* data, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                                const PAINT_PARM_t* pPaint, ULONG factor, INT32 reserved,
                                const IMAGE_STREAM_FUNC_T* stream);
// Encodes pData (565, 888, packed YUV 4:2:2 as U, Y0, V, Y1, planar 4:2:2,
// planar 4:2:0, semi-planar 4:2:0) at the global quality. With a stream the
// compressed picture goes through its write function; without one it
// replaces the raw pixels at the start of pData. 0, -4 for another pixel
// type, -127 when the codec fails (also when the picture does not fit).
IMAGE_ERROR_t Image_JPEG_Encode(UINT8* pData, IMAGE_TYPE_t kind, INT32 width, INT32 height,
                                UINT32* pCompressedSize, INT32 reserved,
                                const IMAGE_STREAM_FUNC_T* stream);
INT32 Image_JPEG_Encode_Quality_Setting(INT32 quality);
// Flag 0 clears the EXIF request; otherwise keeps up to `count` entries
// "group.tag=value" (blank-separated, from at most 512 bytes of text) that
// every later encoded picture carries, until the next request. Returns
// the entries kept.
INT32 Image_JPEG_Encode_ExifHeader(INT32 flag, UINT16 count, const char* text);
// The EXIF date and time ("YYYY:MM:DD HH:MM:SS") into pExif->tag_DateTime;
// the codec's result (0 when the picture has EXIF data).
INT32 Image_JPEG_GetEXIF(const UINT8* data, UINT32 length, EXIF_INFO_t* pExif);
// Decodes at most 192 x 192 pixels (width and height limited to 192, made
// even), converts to packed 4:2:2 in pDst and encodes that again; pDst
// then holds the JPEG. 0, -5 (not a JPEG), -4 (the picture is smaller than
// the wanted size), -2 or -127.
IMAGE_ERROR_t Image_JPEG_Transcoding(const UINT8* data, UINT32 length, INT32 width, INT32 height,
                                     UINT8* pDst, UINT32* pCompressedSize);
