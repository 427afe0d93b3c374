// The element list of an effect and the capture of its pictures
// (CWsEffect.h): pictures cut from a main window's merged surfaces, from a
// bitmap or from the last picture the screen showed; the pause between
// frames; the developer's dump of captured pixels.
//
// The capture buffers hold a whole screen of LCD 0 (width x height x 2
// bytes of the system configuration), whatever the orientation; they live
// from the first capture to the next DeleteEffectElement.
//
// Relies on the window manager core, the main window look-up (CWsMain),
// the overlay interface (merged surfaces), the window core's last shown
// picture (wmpaged), the graphics core (rectangle copies), the NV manager,
// the file manager, the system configuration and the kernel port (CPU time).
#include <cstdio>
#include <cstring>

#include "CWsEffect.h"
#include "CWsMain.h"
#include "CWsWinSetEffect.h"
#include "FileMgr.h"
#include "NvMgr.h"
#include "OemKernel.h"
#include "SysConfig.h"
#include "WmWinOverlayCIF.h"
#include "wmpaged/WmPaged.h"

COLOR* gpCurrentFrameBuffer = nullptr;
UINT32 gCurrentFrameBufferSize = 0;

namespace {

constexpr UINT32 WS_CODE_EFFECT_TRACE = 0x2000029;

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

int gDumpCount = 0;
UINT64 gPendingDelayLoops = 0;

int LcdWidth() { return gConfigParams.lcd[0].width; }
int LcdHeight() { return gConfigParams.lcd[0].height; }
UINT32 LcdBytes() { return (UINT32)LcdWidth() * (UINT32)LcdHeight() * 2u; }

void FreeElement(WsEffectElement* p) {
  if (p == nullptr) return;
  if (p->pBitmap != nullptr) {
    if (p->pBitmap->pBits != nullptr) MemFree(p->pBitmap->pBits);
    MemFree(p->pBitmap);
  }
  MemFree(p);
}

// The record, its bitmap header and a zeroed picture of the rectangle's
// size: 16 bits, chroma key 0xF83F, start and end at its corner, no type.
WsEffectElement* NewElement(const WmRect& r) {
  if (!REQUIRE_TEXT(r.w > 0 && r.h > 0, "absRect.w > 0 && absRect.h > 0")) return nullptr;
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "_EffectElementConstructl\n");
  WsEffectElement* p = static_cast<WsEffectElement*>(MemCalloc(1, sizeof(WsEffectElement)));
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  p->pBitmap = static_cast<WmBitmap*>(MemCalloc(1, sizeof(WmBitmap)));
  const size_t bytes = (size_t)r.w * (size_t)r.h * sizeof(COLOR);
  void* pBits = p->pBitmap != nullptr ? MemCalloc(1, bytes) : nullptr;
  if (pBits == nullptr) {
    WsSetNoMemoryError();
    FreeElement(p);
    return nullptr;
  }
  WmBitmap& b = *p->pBitmap;
  b.type = WM_BITMAP_ALLOC_BY_USER;
  b.compressType = COMPRESS_NONE;
  b.rectW = r.w;
  b.rectH = r.h;
  b.bitsPerPixel = 16;
  b.bUseChromakey = TRUE;
  b.colorChromakey = WS_EFFECT_CHROMA_KEY;
  b.pBits = pBits;
  p->startPoint = WmPoint{r.x, r.y};
  p->endPoint = WmPoint{r.x, r.y};
  p->ElementType = ELEMENT_COMPONENT_INVALD;
  return p;
}

// Replaces the element's pixels by a copy of the rectangle of a frame
// buffer; FALSE when nothing could be copied.
BOOL TakeRect(WsEffectElement* p, const WmRect& r, const COLOR* pFrmbuf, int fbW, int fbH) {
  COLOR* pCopy = _WmGrpGetBitmapEx(r.x, r.y, r.w, r.h, pFrmbuf, fbW, fbH, __FILE__, __LINE__);
  if (pCopy == nullptr) return FALSE;
  MemFree(p->pBitmap->pBits);
  p->pBitmap->pBits = pCopy;
  return TRUE;
}

// A zeroed screen buffer of LCD 0, kept in *pp once made.
COLOR* ScreenBuffer(COLOR*& pp, UINT32 bytes) {
  if (pp == nullptr) {
    pp = static_cast<COLOR*>(MemCalloc(1, bytes));
    if (pp == nullptr) WsSetNoMemoryError();
  }
  return pp;
}

void DumpElement(const WsEffectElement* p, const char* format) {
  if (!CWsLibIsEffectDumpEnabled()) return;
  char name[64];
  std::snprintf(name, sizeof name, format, (int)p->pBitmap->rectW, (int)p->pBitmap->rectH);
  __DispWriteBufferToFile(p->pBitmap->pBits, p->pBitmap->rectW, p->pBitmap->rectH, name);
}

// One dump file: fW x fH pixels, little-endian as they lie in memory.
BOOL WriteDump(const char* who, const void* pBuffer, long fW, long fH, const char* path) {
  if (gDumpCount >= WS_EFFECT_DUMP_MAX_FILES) {
    SysDebugPrintf(WS_CODE_ERR, "%s : dump limit reached \n", who);
    return FALSE;
  }
  // The debug folder may not exist yet on a fresh volume (an existing one
  // just refuses to be made again).
  FmCreateDir(WS_EFFECT_DUMP_DIR);
  const HFile h = FmCreateFile(path, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(WS_CODE_ERR, "%s : FmCreateFile FAILED\n", who);
    return FALSE;
  }
  gDumpCount += 1;
  const BOOL bWritten = FmWriteFile(h, pBuffer, (UINT32)(fW * fH * 2));
  if (!bWritten) SysDebugPrintf(WS_CODE_ERR, "%s :  FmWriteFile FAILED \n", who);
  if (!FmCloseFile(h)) {
    SysDebugPrintf(WS_CODE_ERR, "%s : CLOSE FILE FAILED \n", who);
    return FALSE;
  }
  return bWritten;
}

// A dump no larger than a screen of LCD 0.
bool DumpArgsValid(const void* pBuffer, long fW, long fH, const char* fileName) {
  return pBuffer != nullptr && fileName != nullptr && fW > 0 && fH > 0 &&
         (UINT64)fW * (UINT64)fH * 2u <= (UINT64)LcdBytes();
}

}  // namespace

// ---- Pause -----------------------------------------------------------------------------------

int CWmLibDelayEffectsAnimation(int delay) {
  // The target spins delay x 5,000 empty turns; here the CPU time those
  // turns take is burnt on the kernel's clock, whole milliseconds at a time.
  if (delay > 0) gPendingDelayLoops += (UINT64)delay * WS_EFFECT_DELAY_LOOPS;
  const UINT64 ms = gPendingDelayLoops / WS_EFFECT_LOOPS_PER_MS;
  if (ms != 0 && OemKernelInTask()) {
    gPendingDelayLoops -= ms * WS_EFFECT_LOOPS_PER_MS;
    OemKernelBusyWait((uint32_t)ms);
  }
  return delay;
}

int __WsSetDelayEffectAnimation(int delay) { return CWmLibDelayEffectsAnimation(delay); }

// ---- Dumps -----------------------------------------------------------------------------------

BOOL CWsLibIsEffectDumpEnabled() {
  return NvGetInt(NV_SI_SYSTEM_DEBUG_STATE) == WS_EFFECT_DUMP_NV_VALUE ? TRUE : FALSE;
}

int CWsLibGetEffectDumpCount() { return gDumpCount; }

BOOL CWmLibDispWriteBufferToFile(void* pBuffer, long fW, long fH, const char* fileName,
                                 int fileindex) {
  if (!DumpArgsValid(pBuffer, fW, fH, fileName)) {
    SysDebugPrintf(WS_CODE_ERR, "CWmLibDispWriteBufferToFile : Invalid Input Param \n");
    return FALSE;
  }
  char path[WS_EFFECT_DUMP_PATH_MAX];
  const int n =
      std::snprintf(path, sizeof path, "%s%d%s.raw", WS_EFFECT_DUMP_FOLDER, fileindex, fileName);
  if (n < 0 || n >= (int)sizeof path) {
    SysDebugPrintf(WS_CODE_ERR, "CWmLibDispWriteBufferToFile : Invalid Input Param \n");
    return FALSE;
  }
  return WriteDump("CWmLibDispWriteBufferToFile", pBuffer, fW, fH, path);
}

BOOL __DispWriteBufferToFile(void* pBuffer, long fW, long fH, const char* fileName) {
  if (!DumpArgsValid(pBuffer, fW, fH, fileName)) {
    SysDebugPrintf(WS_CODE_ERR, "__DispWriteBufferToFile : Invalid Input Param \n");
    return FALSE;
  }
  char path[WS_EFFECT_DUMP_PATH_MAX];
  const int n = std::snprintf(path, sizeof path, "%s%s.raw", WS_EFFECT_DUMP_FOLDER, fileName);
  if (n < 0 || n >= (int)sizeof path) {
    SysDebugPrintf(WS_CODE_ERR, "__DispWriteBufferToFile : Invalid Input Param \n");
    return FALSE;
  }
  return WriteDump("__DispWriteBufferToFile", pBuffer, fW, fH, path);
}

// ---- CWsEffectElement ------------------------------------------------------------------------

CWsEffectElement::CWsEffectElement()
    : m_EffectElemenIndex(0), m_EffectElementStartIndex(-1), m_nElements(0), m_EffectElements{} {}

CWsEffectElement::~CWsEffectElement() {}

WsEffectElement* CWsEffectElement::CreateEffectElement(HWIN hWin, const WmRect& absRect) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffectElement::CreateEffectElement\n");
  WsEffectElement* p = NewElement(absRect);
  if (p == nullptr) return nullptr;
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEffectElement::CreateEffectElement - pWindow is NULL\n");
    FreeElement(p);
    return nullptr;
  }
  HWIN hWinMain = -1;
  if (pWindow->GetWindowType() == WINDOW_MAIN) {
    hWinMain = hWin;
  } else {
    CWsMain* pMain = CWsMain::GetMainWindow(hWin);
    if (pMain != nullptr) hWinMain = pMain->GetHandle();
  }
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffectElement::CreateEffectElement - hWinMain : %d\n",
                 hWinMain);
  if (gEffectBufferSize == 0) gEffectBufferSize = LcdBytes();
  // The merge writes a whole screen: a buffer fixed smaller earlier cannot take it.
  COLOR* pBuffer = gEffectBufferSize >= LcdBytes()
                       ? ScreenBuffer(gpNextFrameBuffer, gEffectBufferSize)
                       : nullptr;
  if (pBuffer == nullptr || !__WmGetGCSurfaceMergedBuffer(hWinMain, SCREEN_0, pBuffer)) {
    SysDebugPrintf(
        WS_CODE_ERR,
        "CWsEffectElement::CreateEffectElement - WmGetGCSurfaceMergedBuffer return FALSE\n");
    FreeElement(p);
    return nullptr;
  }
  if (!TakeRect(p, absRect, pBuffer, LcdWidth(), LcdHeight())) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEffectElement::CreateEffectElement - _WmGrpGetBitmapEx return NULL\n");
    FreeElement(p);
    return nullptr;
  }
  p->elementIndex = m_EffectElemenIndex++;
  DumpElement(p, "CreateEffectElement_%d_%d");
  return p;
}

WsEffectElement* CWsEffectElement::CreateEffectElementEx(const WmBitmap* pBitmap,
                                                         const WmRect& absRect) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffectElement::CreateEffectElementEx\n");
  WsEffectElement* p = NewElement(absRect);
  if (p == nullptr) return nullptr;
  BOOL bCopied = TRUE;
  if (pBitmap == nullptr && absRect.w == LcdWidth() && absRect.h == LcdHeight()) {
    if (!WmGetScreenLastShownBuffer(SCREEN_0, static_cast<COLOR*>(p->pBitmap->pBits), LcdBytes()))
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsEffectElement::CreateEffectElementEx: WmGetOverlayDamBuf FASLE\n");
  } else if (pBitmap != nullptr) {
    // Only plain 16-bit pixels can be cut out row by row.
    bCopied = pBitmap->pBits != nullptr && pBitmap->bitsPerPixel == 16 &&
              pBitmap->compressType == COMPRESS_NONE &&
              TakeRect(p, absRect, static_cast<const COLOR*>(pBitmap->pBits), pBitmap->rectW,
                       pBitmap->rectH);
  } else {
    COLOR* pBuffer = ScreenBuffer(gpCurrentFrameBuffer, LcdBytes());
    if (pBuffer != nullptr) gCurrentFrameBufferSize = LcdBytes();
    if (pBuffer != nullptr && !WmGetScreenLastShownBuffer(SCREEN_0, pBuffer, LcdBytes()))
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsEffectElement::CreateEffectElementEx: WmGetOverlayDamBuf FASLE\n");
    bCopied = pBuffer != nullptr && TakeRect(p, absRect, pBuffer, LcdWidth(), LcdHeight());
  }
  if (!bCopied) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEffectElement::CreateEffectElementEx - _WmGrpGetBitmapEx return NULL\n");
    FreeElement(p);
    return nullptr;
  }
  p->elementIndex = m_EffectElemenIndex++;
  DumpElement(p, "CreateEffectElement_Ex_%d_%d");
  return p;
}

BOOL CWsEffectElement::AddEffectElement(const WsEffectElement* pElement) {
  if (pElement == nullptr) return FALSE;
  if (m_nElements >= WS_EFFECT_ELEMENT_MAX) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEffectElement::AddEffectElement - the list is full\n");
    return FALSE;
  }
  if (pElement->ElementType == ELEMENT_COMPONENT_0)
    m_EffectElementStartIndex = pElement->elementIndex;
  m_EffectElements[m_nElements++] = const_cast<WsEffectElement*>(pElement);
  SysDebugPrintf(WS_CODE_EFFECT_TRACE,
                 "CWsEffectElement::AddEffectElement - m_EffectElementStartIndex : %d, push the "
                 "element\n",
                 m_EffectElementStartIndex);
  return TRUE;
}

BOOL CWsEffectElement::RemoveEffectElement(const WsEffectElement* pElement) {
  if (pElement == nullptr) return FALSE;
  for (int i = 0; i < m_nElements; ++i) {
    if (m_EffectElements[i] != pElement) continue;
    for (int j = i + 1; j < m_nElements; ++j) m_EffectElements[j - 1] = m_EffectElements[j];
    m_EffectElements[--m_nElements] = nullptr;
    SysDebugPrintf(WS_CODE_EFFECT_TRACE,
                   "CWsEffectElement::RemoveEffectElement remove the element\n");
    break;
  }
  return TRUE;
}

void CWsEffectElement::DeleteEffectElement(const WsEffectElement* pElement) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffectElement::DeleteEffectElement\n");
  if (pElement != nullptr) {
    RemoveEffectElement(pElement);
    FreeElement(const_cast<WsEffectElement*>(pElement));
  }
  CWsLibClearNextBufferForEffect();
  if (gpCurrentFrameBuffer != nullptr) MemFree(gpCurrentFrameBuffer);
  gpCurrentFrameBuffer = nullptr;
  gCurrentFrameBufferSize = 0;
}

WsEffectElement* CWsEffectElement::GetEffectElement(int elementIndex) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffectElement::GetEffectElement - elementIndex : %d\n",
                 elementIndex);
  if (m_nElements == 0) return nullptr;
  for (int i = 0; i < m_nElements; ++i)
    if (m_EffectElements[i]->elementIndex == elementIndex) return m_EffectElements[i];
  return m_EffectElements[m_nElements - 1];
}

BOOL CWsEffectElement::SetEffectElementStartPosition(int elementIndex, const WmPoint& point) {
  WsEffectElement* p = GetEffectElement(elementIndex);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEffectElement::SetEffectElementStartPosition - "
                   "pEffecElement->elementIndex != elementIndex\n");
    return FALSE;
  }
  p->startPoint = point;
  return TRUE;
}

BOOL CWsEffectElement::SetEffectElementEndPosition(int elementIndex, const WmPoint& point) {
  WsEffectElement* p = GetEffectElement(elementIndex);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEffectElement::SetEffectElementEndPosition - "
                   "pEffecElement->elementIndex != elementIndex\n");
    return FALSE;
  }
  p->endPoint = point;
  return TRUE;
}

BOOL CWsEffectElement::SetEffectElementType(WsEffectElement* pElement, WsEffectElementType type) {
  if (pElement == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEffectElement::SetEffectElementType SetEffectElementType : \n");
    return FALSE;
  }
  pElement->ElementType = type;
  return TRUE;
}

WsEffectElementType CWsEffectElement::GetEffectElementType(const WsEffectElement* pElement) {
  return pElement != nullptr ? pElement->ElementType : ELEMENT_COMPONENT_INVALD;
}
