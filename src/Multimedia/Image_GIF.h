// The media middleware's GIF decoder: one frame of a GIF87a or GIF89a file
// held in memory drawn into the caller's buffer, scaled into the paint's
// destination rectangle (in logical-screen coordinates), the frames before
// it composed in order with their transparency (a transparent pixel keeps
// what the buffer holds, in every colour output) and the disposals "restore
// to background" and "restore to previous"; frame counts and the loop count
// of animations.
//
// Relies on: the LZW decoder, the scale maps, the memory manager.
#pragma once

#include "Image_API.h"

// 1 for a GIF (screen size returned); with pAni the blocks are walked to
// count the frames and read the NETSCAPE loop count (1 when none); 0 for
// data that is not a GIF or whose blocks are invalid.
INT32 Image_GIF_GetInfo(const UINT8* pData, UINT32 length, INT32* pWidth, INT32* pHeight,
                        ANIMATION_INFO_t* pAni);
// Draws frame *pFrame (0 the first; a null pFrame draws the first) and
// stores that frame's delay in hundredths of a second (100 without a
// control extension) in *pFrame. Results: 0; -1 invalid structure; -2 out
// of memory; -3 the trailer before the wanted frame (or a paint outside the
// screen); -4 an output type above IMAGE_TYPE_COLOR_YUV; -127 an invalid LZW
// code. When the data ends before the wanted frame, 0 with nothing drawn.
IMAGE_ERROR_t Image_GIF_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                               const PAINT_PARM_t* pPaint, INT32* pFrame);
// The colour table of image number `frame` (its local table, else the
// global one), its entry count and the transparent index of its control
// extension (-1 when none): 0, -1 (invalid) or -3 (no such image).
IMAGE_ERROR_t Image_GIF_GetPalette(const UINT8* pSrc, UINT32 length, INT32 frame, INT32* pSize,
                                   const UINT8** ppPalette, INT32* pTransIndex);
