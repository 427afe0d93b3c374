// The frame buffers that screen transitions keep between calls: the
// previous picture (whole screen), the next picture and the next picture
// merged with an overlay, all RGB565 blocks of the traced heap, null when
// not held; and the dispatcher that runs a screen routine by kind.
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

// The key path's effect dispatcher: runs the screen routine of the kind
// (WsScreenEffects.h) on hGC from prev to next over prcRect; bStart is the
// opening status of the slides, status the raw status (the spread's start
// corner), pFrameBuf the window's frame buffer for the whole-screen kinds.
// Kinds 19 and above run nothing and give 0.
BOOL CWmLibSpecialEffects(INT8 effect, int hGC, WmBitmap* prev, WmBitmap* next, WmRect* prcRect,
                          int bStart, int status, void* pFrameBuf);
