// The frame buffers that screen transitions keep between calls: the
// previous picture (whole screen), the next picture and the next picture
// merged with an overlay, all RGB565 blocks of the traced heap, null when
// not held. The transitions themselves are built on these.
//
// Relies on the graphics core's types.
#pragma once

#include "graphics/WmGrpCore.h"

extern COLOR* gpPrevFrameBuffer;
extern COLOR* gpNextFrameBuffer;
extern COLOR* gpNextFrameBufferEx;
extern UINT32 gEffectBufferSize;  // bytes of a screen buffer, fixed at first use

// Free one buffer each and null it.
void CWsLibClearPrevBufferForEffect();
void CWsLibClearNextBufferForEffect();
void CWsLibClearNextBufferExForEffect();
// Frees the previous picture; TRUE.
BOOL CWsLibRemoveScreenEffect();
// Frees every buffer still held (the library's stop).
void CWsLibFreeEffectBuffers();
