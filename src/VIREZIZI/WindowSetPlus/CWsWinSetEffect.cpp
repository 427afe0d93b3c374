// The frame buffers of the screen-transition dispatcher kept by the widget
// library between calls (previous, next and merged pictures) and the calls
// that free them; the library's stop frees what is still held
// (CWsWinSetEffect.h).
//
// Relies on the memory manager (traced heap).
#include "CWsWinSetEffect.h"

#include "MemMgr.h"

COLOR* gpPrevFrameBuffer = nullptr;
COLOR* gpNextFrameBuffer = nullptr;
COLOR* gpNextFrameBufferEx = nullptr;
UINT32 gEffectBufferSize = 0;

namespace {
void FreeBuffer(COLOR*& p) {
  if (p != nullptr) MemFree(p);
  p = nullptr;
}
}  // namespace

void CWsLibClearPrevBufferForEffect() { FreeBuffer(gpPrevFrameBuffer); }
void CWsLibClearNextBufferForEffect() { FreeBuffer(gpNextFrameBuffer); }
void CWsLibClearNextBufferExForEffect() { FreeBuffer(gpNextFrameBufferEx); }

BOOL CWsLibRemoveScreenEffect() {
  CWsLibClearPrevBufferForEffect();
  return TRUE;
}

void CWsLibFreeEffectBuffers() {
  CWsLibClearNextBufferForEffect();
  CWsLibClearNextBufferExForEffect();
  CWsLibClearPrevBufferForEffect();
}
