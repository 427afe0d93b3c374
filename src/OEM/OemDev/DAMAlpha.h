// The display abstraction's alpha-plane functions of the LCD port: a
// chroma key turned into alpha 0, alpha blocks copied between planes, and
// the alpha and alpha-palette flags, which on this board are kept but drive
// nothing (their calls log "STUB code f:%s l:%d").
//
// Buffers are addressed through bounding records: a region's top-left
// corner and the full size of the buffer it lies in; a region that does
// not fit its buffer is refused with FALSE and nothing is written.
//
// Relies on the system base (debug print).
#pragma once

#include "SysBase.h"

struct tagDAMBoundingRectOfBuffer {
  INT32 x_tlc;   // region's left column
  INT32 y_tlc;   // region's top row
  INT32 width;   // the buffer's width
  INT32 height;  // the buffer's height
};
typedef tagDAMBoundingRectOfBuffer DAMBoundingRectOfBuffer;

// Alpha 0 wherever the bitmap's pixel (16-bit, same layout) equals chromakey
// in the w x h region; other alpha bytes are left.
BOOL DAMChangeChromaToAlpha(const UINT16* pBitmap, UINT8* pAlpha,
                            const DAMBoundingRectOfBuffer* pRect, INT32 ignored, INT32 w, INT32 h,
                            UINT16 chromakey);
BOOL DAMCopyAlpha(const UINT8* pAlphaIn, UINT8* pAlphaOut, const DAMBoundingRectOfBuffer* pInRect,
                  const DAMBoundingRectOfBuffer* pOutRect, INT32 w, INT32 h);
BOOL DAMEnableAlpha();
BOOL DAMGetAlpha();
BOOL DAMEnableAlphaPalette();
BOOL DAMDisableAlphaPalette();
BOOL DAMGetAlphaPalette();
void DAMDisableAlpha();
int DAMSetAlpha(int index, int level);  // 0
int DAMSetChromakey();                  // 0
