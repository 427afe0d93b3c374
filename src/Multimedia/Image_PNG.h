// The media middleware's PNG decoder: a PNG file held in memory decoded
// into the caller's pixel type (444, 555, 565, 888, ARGB), scaled into the
// paint's destination rectangle, transparent and translucent pixels composed
// over what the destination holds. Only the rows the scaled output needs are
// inflated. The zlib data of the IDAT chunks goes through the kit's inflate
// component, one chunk at a time.
//
// Relies on: the scale maps, the memory manager, the kit's inflate component.
#pragma once

#include "Image_API.h"

// 1 for a usable PNG (signature, IHDR, an IDAT before an IEND, every chunk
// inside the data; the file may end inside the IEND's CRC, which covers no
// data), else 0; width and height when asked.
INT32 Image_PNG_GetInfo(const UINT8* pSrc, UINT32 length, INT32* pWidth, INT32* pHeight);
// 0, or -3 for a missing paint or one outside the picture, or -1 for a
// damaged or truncated file: a chunk with a wrong CRC, an unknown critical
// chunk, a PLTE that is not 1 to 256 whole entries or a palette picture
// without one are refused before anything is drawn; a damaged stream, an
// index past the palette or a missing IEND are found while decoding, and
// the rows composed before them stay written. A file that ends inside its
// IEND's CRC is whole.
IMAGE_ERROR_t Image_PNG_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                               const PAINT_PARM_t* pPaint);
