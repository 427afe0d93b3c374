// The keypad effects (CWsAnimationEffect.h): an on-screen keypad slides in
// from the bottom while the screen above it scrolls up (the up kinds), or
// sinks out while the screen scrolls back down (the down kinds); the
// 3-element kinds also move the indicator strip at the top.
//
// SetEffectInfo picks the elements by index (the element added as
// component 0 is index 0; GetEffectElement answers the last listed element
// for an index nobody has, which the 2-element kinds rely on), copies their
// points and sizes and makes the screen context and the drawing header;
// every frame draws bands of the pictures at (0, y) of the screen context
// and shows the whole context; the step grows by 10 a frame from 1.
//
// Relies on the effect framework (element list), the graphics core and the
// system configuration (LCD height).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CWsAnimationEffect.h"
#include "MemMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsScreenEffects.h"

namespace {

constexpr int kStepGrowth = 10;

bool Usable(const WsEffectElement* p) { return p != nullptr && wseffect::HasPixels(p->pBitmap); }

WmRect RectOf(const WsEffectElement* p) {
  return WmRect{p->startPoint.x, p->startPoint.y, p->pBitmap->rectW, p->pBitmap->rectH};
}

// The screen context and the drawing header (16 bits, uncompressed, no
// chroma key, `width` wide); FALSE with nothing left when either fails.
bool MakeContext(HGC* phGC, WmBitmap** ppHeader, int width) {
  *phGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  if (!WmVerifyGC(*phGC)) {
    *phGC = -1;
    return false;
  }
  *ppHeader = static_cast<WmBitmap*>(MemCalloc(1, sizeof(WmBitmap)));
  if (*ppHeader == nullptr) {
    WsSetNoMemoryError();
    WmDeleteGC(*phGC);
    *phGC = -1;
    return false;
  }
  (*ppHeader)->type = WM_BITMAP_ALLOC_BY_USER;
  (*ppHeader)->compressType = COMPRESS_NONE;
  (*ppHeader)->bitsPerPixel = 16;
  (*ppHeader)->rectW = width;
  return true;
}

void FreeContext(HGC* phGC, WmBitmap** ppHeader) {
  if (*ppHeader != nullptr) MemFree(*ppHeader);
  *ppHeader = nullptr;
  if (*phGC != -1) WmDeleteGC(*phGC);
  *phGC = -1;
}

// The picture's rows from `from`, `rows` high, at (0, y): cut into a fresh
// buffer, drawn through the header, freed. Rows outside the picture are
// black.
void Rows(HGC hGC, WmBitmap* pHeader, const WmBitmap* pPicture, int from, int rows, int y) {
  if (rows <= 0) return;
  COLOR* pBand =
      _WmGrpGetBitmapEx(0, from, pPicture->rectW, rows, static_cast<const COLOR*>(pPicture->pBits),
                        pPicture->rectW, pPicture->rectH, __FILE__, __LINE__);
  if (pBand == nullptr) return;
  pHeader->rectW = pPicture->rectW;
  pHeader->rectH = rows;
  pHeader->pBits = pBand;
  WmDrawBitmap(hGC, 0, y, pHeader);
  pHeader->pBits = nullptr;
  MemFree(pBand);
}

// The common start of ShowEffect; FALSE when the list is missing or fails
// its check.
bool CheckList(CWsEffect* pEffect, CWsEffectElement* pList, const char* who) {
  if (pList == nullptr) return false;
  if (!CWsAnimationEffect::_CheckElementRect(1, pList)) {
    pEffect->SetEffectError(WS_EFFECT_ERROR_ELEMENT);
    SysDebugPrintf(WS_CODE_ERR, "%s: ShowEffect : _CheckElementRect() return FALSE\n", who);
    return false;
  }
  return true;
}

bool FrameCapReached(int frame, const char* who) {
  if (frame < WS_KEYPAD_EFFECT_MAX_FRAMES) return false;
  SysDebugPrintf(WS_CODE_ERR, "%s: ShowEffect : element points never meet, stopped\n", who);
  return true;
}

}  // namespace

// ---- CWs2ElementKeypadUp ----------------------------------------------------------------------

BOOL CWs2ElementKeypadUp::SetEffectInfo(CWsEffectElement* pList) {
  const bool first = pList->GetEffectElementStartIndex() == 0;
  pSourceElement = pList->GetEffectElement(first ? 0 : 2);
  pKeypadElement = pList->GetEffectElement(first ? 2 : 0);
  if (!Usable(pSourceElement) || !Usable(pKeypadElement)) return FALSE;
  pSourceBitmap = pSourceElement->pBitmap;
  pKeypadBitmap = pKeypadElement->pBitmap;
  srcRect = RectOf(pSourceElement);
  keypadRect = RectOf(pKeypadElement);
  srcStartPoint = pSourceElement->startPoint;
  srcEndPoint = pSourceElement->endPoint;
  keypadStartPoint = pKeypadElement->startPoint;
  keypadEndPoint = pKeypadElement->endPoint;
  return MakeContext(&hGC, &pDrawBitmap, pKeypadBitmap->rectW) ? TRUE : FALSE;
}

void CWs2ElementKeypadUp::InitEffectInfo() { FreeContext(&hGC, &pDrawBitmap); }

BOOL CWs2ElementKeypadUp::ShowEffect() {
  CWsEffectElement* pList = GetEffectElementInstance();
  if (!CheckList(this, pList, "CWs3ElementKeypadUp")) return FALSE;
  if (!SetEffectInfo(pList)) return FALSE;
  const int lcdH = wseffect::LcdH();
  const int srcTop = std::abs(srcStartPoint.y);
  const int dS = std::abs(srcEndPoint.y - srcStartPoint.y);
  const int dK = std::abs(keypadEndPoint.y - keypadStartPoint.y);
  const int r = dS != 0 ? dK / dS : 0;
  const int b = dS / 21;
  for (int e = 1, frame = 0; !FrameCapReached(frame, "CWs2ElementKeypadUp");
       e += kStepGrowth, ++frame) {
    const int shift = std::min((r == 1 ? 2 * b : b) + e, srcTop);
    Rows(hGC, pDrawBitmap, pSourceBitmap, shift, pSourceBitmap->rectH - shift, srcEndPoint.y);
    const int kh = std::min(2 * e, dK);
    Rows(hGC, pDrawBitmap, pKeypadBitmap, 0, kh, lcdH - kh);
    WmShowGC(hGC);
    if (kh == dK && shift == srcTop) break;
  }
  InitEffectInfo();
  return TRUE;
}

// ---- CWs3ElementKeypadUp ----------------------------------------------------------------------

BOOL CWs3ElementKeypadUp::SetEffectInfo(CWsEffectElement* pList) {
  const bool first = pList->GetEffectElementStartIndex() == 0;
  pSourceElement = pList->GetEffectElement(first ? 0 : 2);
  pKeypadElement = pList->GetEffectElement(first ? 2 : 0);
  pIndiElement = pList->GetEffectElement(1);
  if (!Usable(pSourceElement) || !Usable(pKeypadElement) || !Usable(pIndiElement)) return FALSE;
  pSourceBitmap = pSourceElement->pBitmap;
  pKeypadBitmap = pKeypadElement->pBitmap;
  pIndiBitmap = pIndiElement->pBitmap;
  srcRect = RectOf(pSourceElement);
  keypadRect = RectOf(pKeypadElement);
  indiRect = RectOf(pIndiElement);
  srcStartPoint = pSourceElement->startPoint;
  srcEndPoint = pSourceElement->endPoint;
  keypadStartPoint = pKeypadElement->startPoint;
  keypadEndPoint = pKeypadElement->endPoint;
  indiStartPoint = pIndiElement->startPoint;
  indiEndPoint = pIndiElement->endPoint;
  return MakeContext(&hGC, &pDrawBitmap, pKeypadBitmap->rectW) ? TRUE : FALSE;
}

void CWs3ElementKeypadUp::InitEffectInfo() { FreeContext(&hGC, &pDrawBitmap); }

BOOL CWs3ElementKeypadUp::ShowEffect() {
  CWsEffectElement* pList = GetEffectElementInstance();
  if (!CheckList(this, pList, "CWs3ElementKeypadUp")) return FALSE;
  if (!SetEffectInfo(pList)) return FALSE;
  const int lcdH = wseffect::LcdH();
  const int srcTop = std::abs(srcStartPoint.y);
  const int srcH = pSourceBitmap->rectH;
  const int indiH = pIndiBitmap->rectH;
  const int a = std::abs(srcEndPoint.y - srcStartPoint.y);
  const int d = std::abs(keypadEndPoint.y - keypadStartPoint.y);
  const int e = a != 0 ? d / a : 0;
  const int t = indiH != 0 ? a / indiH : 0;
  int prevShift = 1, h = 1;
  for (int g = 1, frame = 0; !FrameCapReached(frame, "CWs3ElementKeypadUp");
       g += kStepGrowth, ++frame) {
    int s = (e == 1 ? 2 * t : t) * 3 + g;
    const int o = std::min(srcTop, s);
    if (e * indiH < a - prevShift && o < a - 2 * e * indiH) {
      Rows(hGC, pDrawBitmap, pSourceBitmap, o, srcH - o, 0);
      s = o;
    } else {
      h = std::min(h + 2, indiH);
      Rows(hGC, pDrawBitmap, pIndiBitmap, 0, h, 0);
      s = std::min(s, srcTop);
      Rows(hGC, pDrawBitmap, pSourceBitmap, s, srcH - s, s == srcTop ? srcEndPoint.y : h);
    }
    const int kh = std::min(2 * g, d);
    Rows(hGC, pDrawBitmap, pKeypadBitmap, 0, kh, lcdH - kh);
    WmShowGC(hGC);
    if (kh == d && h == indiH && s == srcTop) break;
    prevShift = s;
  }
  InitEffectInfo();
  return TRUE;
}

// ---- CWs2ElementKeypadDown --------------------------------------------------------------------

BOOL CWs2ElementKeypadDown::SetEffectInfo(CWsEffectElement* pList) {
  const bool first = pList->GetEffectElementStartIndex() == 0;
  pKeypadElement = pList->GetEffectElement(first ? 0 : 1);
  pTargetElement = pList->GetEffectElement(first ? 1 : 0);
  if (!Usable(pKeypadElement) || !Usable(pTargetElement)) return FALSE;
  pKeypadBitmap = pKeypadElement->pBitmap;
  pTargetBitmap = pTargetElement->pBitmap;
  keypadRect = RectOf(pKeypadElement);
  tarRect = RectOf(pTargetElement);
  keypadStartPoint = pKeypadElement->startPoint;
  keypadEndPoint = pKeypadElement->endPoint;
  tarStartPoint = pTargetElement->startPoint;
  tarEndPoint = pTargetElement->endPoint;
  return MakeContext(&hGC, &pDrawBitmap, pTargetBitmap->rectW) ? TRUE : FALSE;
}

void CWs2ElementKeypadDown::InitEffectInfo() { FreeContext(&hGC, &pDrawBitmap); }

BOOL CWs2ElementKeypadDown::ShowEffect() {
  CWsEffectElement* pList = GetEffectElementInstance();
  if (!CheckList(this, pList, "CWs3ElementKeypadDown")) return FALSE;
  if (!SetEffectInfo(pList)) return FALSE;
  const int lcdH = wseffect::LcdH();
  const int a = std::abs(keypadEndPoint.y - keypadStartPoint.y);
  const int travel = keypadEndPoint.y - keypadStartPoint.y;
  for (int d = 1, frame = 0; !FrameCapReached(frame, "CWs2ElementKeypadDown");
       d += kStepGrowth, ++frame) {
    Rows(hGC, pDrawBitmap, pTargetBitmap, tarStartPoint.y - d, lcdH + d - tarEndPoint.y, 0);
    const int k = std::min(2 * d, a);
    const int rows = std::max(travel - k, 1);
    Rows(hGC, pDrawBitmap, pKeypadBitmap, 0, rows, lcdH - rows);
    WmShowGC(hGC);
    if (k == a) break;
  }
  InitEffectInfo();
  return TRUE;
}

// ---- CWs3ElementKeypadDown --------------------------------------------------------------------

BOOL CWs3ElementKeypadDown::SetEffectInfo(CWsEffectElement* pList) {
  const bool first = pList->GetEffectElementStartIndex() == 0;
  pKeypadElement = pList->GetEffectElement(first ? 0 : 2);
  pTargetElement = pList->GetEffectElement(first ? 2 : 0);
  pIndiElement = pList->GetEffectElement(1);
  if (!Usable(pKeypadElement) || !Usable(pTargetElement) || !Usable(pIndiElement)) return FALSE;
  pKeypadBitmap = pKeypadElement->pBitmap;
  pTargetBitmap = pTargetElement->pBitmap;
  pIndiBitmap = pIndiElement->pBitmap;
  keypadRect = RectOf(pKeypadElement);
  tarRect = RectOf(pTargetElement);
  indiRect = RectOf(pIndiElement);
  keypadStartPoint = pKeypadElement->startPoint;
  keypadEndPoint = pKeypadElement->endPoint;
  tarStartPoint = pTargetElement->startPoint;
  tarEndPoint = pTargetElement->endPoint;
  indiStartPoint = pIndiElement->startPoint;
  indiEndPoint = pIndiElement->endPoint;
  return MakeContext(&hGC, &pDrawBitmap, pTargetBitmap->rectW) ? TRUE : FALSE;
}

void CWs3ElementKeypadDown::InitEffectInfo() { FreeContext(&hGC, &pDrawBitmap); }

BOOL CWs3ElementKeypadDown::ShowEffect() {
  CWsEffectElement* pList = GetEffectElementInstance();
  if (!CheckList(this, pList, "CWs3ElementKeypadDown")) return FALSE;
  if (!SetEffectInfo(pList)) return FALSE;
  const int lcdH = wseffect::LcdH();
  const int indiH = pIndiBitmap->rectH;
  const int tarH = pTargetBitmap->rectH;
  Rows(hGC, pDrawBitmap, pIndiBitmap, 0, indiH, 0);
  const int a = std::abs(keypadEndPoint.y - keypadStartPoint.y);
  const int travel = keypadEndPoint.y - keypadStartPoint.y;
  const int d = std::abs(tarEndPoint.y - tarStartPoint.y);
  const int e = indiH != 0 ? d / indiH : 0;
  const int indiTravel = std::abs(indiStartPoint.y - indiEndPoint.y);
  int shift = 1, c = 1, f = 1;
  for (int t = 1, frame = 0; !FrameCapReached(frame, "CWs3ElementKeypadDown");
       t += kStepGrowth, ++frame) {
    if (shift < d - indiH && e * indiH < std::abs(f - a)) {
      Rows(hGC, pDrawBitmap, pTargetBitmap, tarEndPoint.y - t, lcdH + t - tarEndPoint.y,
           tarStartPoint.y);
      shift = t;
    } else {
      c += 5;
      if (c < indiH) {
        Rows(hGC, pDrawBitmap, pIndiBitmap, c, indiH - c, 0);
        const int from = tarEndPoint.y - t;
        if (from <= 0)
          Rows(hGC, pDrawBitmap, pTargetBitmap, 0, tarH, indiH - c);
        else
          Rows(hGC, pDrawBitmap, pTargetBitmap, from, lcdH - from, indiH - c);
        shift = t;
      } else {
        Rows(hGC, pDrawBitmap, pTargetBitmap, 0, tarH, 0);
        c = indiH;
      }
    }
    f = std::min(2 * t, a);
    const int rows = std::max(travel - f, 1);
    Rows(hGC, pDrawBitmap, pKeypadBitmap, 0, rows, lcdH - rows);
    WmShowGC(hGC);
    if (f == a && c == indiTravel) break;
  }
  InitEffectInfo();
  return TRUE;
}
