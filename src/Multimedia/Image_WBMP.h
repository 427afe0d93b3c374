// The media middleware's WBMP decoder: WAP wireless bitmaps of type 0 (one
// bit a pixel, rows padded to whole bytes, a set bit is white) decoded into
// the caller's pixel type and scaled into the paint's destination rectangle.
// A file holding several equal pictures one after the other is reported as
// an animation; the first picture is drawn.
//
// Relies on: the scale maps, the memory manager.
#pragma once

#include "Image_API.h"

// 1 when the first byte is 0 (width and height set to 0 first, then to the
// header's values when it can be read); pAni->frames counts the pictures.
INT32 Image_WBMP_GetInfo(const UINT8* pData, UINT32 length, INT32* pWidth, INT32* pHeight,
                         ANIMATION_INFO_t* pAni);
// 0, -1 (not a WBMP, or shorter than header and picture), -2 (no memory for
// the maps), -3 (a paint outside the picture), -4 (kind above ARGB).
IMAGE_ERROR_t Image_WBMP_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                                const PAINT_PARM_t* pPaint);
// Reads one multi-byte integer (7 bits a byte, most significant group
// first, bit 7 set on every byte but the last) and advances *pp. The
// bounded form stops at `end` and answers -1 for a number that runs past it
// or does not fit in 31 bits.
INT32 GetMultiByteInt(const UINT8** pp);
INT32 GetMultiByteIntBounded(const UINT8** pp, const UINT8* end);
