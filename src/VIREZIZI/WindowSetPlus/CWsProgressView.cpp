// The painters of a progress bar (CWsProgressView.h): the bar pictures,
// the background of each style, the track and fill, and the three texts.
//
// Relies on the resource manager's window bitmaps, the graphics core, the
// configuration tables, the NV manager and the screen answers of CWsWinSet.
#include "CWsProgressView.h"

#include <algorithm>
#include <cstring>

#include "CWsProgressControl.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
constexpr INT32 PROGRESS_CHECKING_LEVEL = 30;
constexpr HFNT PROGRESS_CENTER_FONT = 4;
constexpr MCHAR ABBREVIATION_MARK = 0x20AD;

WmBitmap* LoadProgressBitmap(INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_PROGRESS_BITMAP_FILE, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

void Release(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}
}  // namespace

INT32 WsProgressFillWidth(INT32 posMin, INT32 posMax, INT32 pos, INT32 trackW) {
  if (trackW <= 0 || posMax <= posMin) return 0;
  if (pos >= posMax) return trackW;
  if (pos <= posMin) return 0;
  const INT64 percent = ((INT64)pos - posMin) * 100 / ((INT64)posMax - posMin);
  return (INT32)std::clamp<INT64>(percent * trackW / 100, 0, trackW);
}

CWsProgressView::CWsProgressView(CWsProgressControl* pControl, CWsProgress* pWindow)
    : m_pControl(pControl),
      m_pWindow(pWindow),
      m_bCenterText(FALSE),
      m_pbmTransparentBg(nullptr),
      m_pbmRight(nullptr),
      m_pbmLeft(nullptr),
      m_pbmBg(nullptr),
      m_pbmBar(nullptr),
      m_pbmBgRight(nullptr),
      m_pbmBgLeft(nullptr) {
  m_pbmRight = LoadProgressBitmap(WS_PROGRESS_BMP_RIGHT);
  m_pbmLeft = LoadProgressBitmap(WS_PROGRESS_BMP_LEFT);
  if (m_pbmRight == nullptr || m_pbmLeft == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsProgressView: Bitmap Load fails. (bar ends %d, %d)\n",
                   WS_PROGRESS_BMP_LEFT, WS_PROGRESS_BMP_RIGHT);
    Release(m_pbmRight);
    Release(m_pbmLeft);
  }
  m_pbmBg = LoadProgressBitmap(WS_PROGRESS_BMP_BG);
  m_pbmBar = LoadProgressBitmap(WS_PROGRESS_BMP_BAR);
  m_pbmBgLeft = LoadProgressBitmap(WS_PROGRESS_BMP_BG_LEFT);
  m_pbmBgRight = LoadProgressBitmap(WS_PROGRESS_BMP_BG_RIGHT);
  if (m_pbmBg == nullptr || m_pbmBar == nullptr || m_pbmBgLeft == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsProgressView: Bitmap Load fails. (track %d, %d, %d)\n",
                   WS_PROGRESS_BMP_BG, WS_PROGRESS_BMP_BAR, WS_PROGRESS_BMP_BG_LEFT);
    Release(m_pbmBg);
    Release(m_pbmBar);
    Release(m_pbmBgLeft);
    Release(m_pbmBgRight);
  }
}

CWsProgressView::~CWsProgressView() {
  if (m_pbmTransparentBg != nullptr) _WmFreeBitmap(m_pbmTransparentBg);
  m_pbmTransparentBg = nullptr;
  Release(m_pbmRight);
  Release(m_pbmLeft);
  Release(m_pbmBg);
  Release(m_pbmBar);
  Release(m_pbmBgRight);
  Release(m_pbmBgLeft);
}

BOOL CWsProgressView::DrawProc(HGC) { return TRUE; }

CWsProgressViewTouch::CWsProgressViewTouch(CWsProgressControl* pControl, CWsProgress* pWindow)
    : CWsProgressView(pControl, pWindow) {}

CWsProgressViewTouch::~CWsProgressViewTouch() {}

BOOL CWsProgressViewTouch::DrawProc(HGC hGC) {
  const WmRect& win = m_pWindow->GetWindowRect();
  const INT32 L = WsGetShape(m_pWindow, WS_SHAPE_PROGRESS_LEFT_MARGIN);
  const INT32 R = WsGetShape(m_pWindow, WS_SHAPE_PROGRESS_RIGHT_MARGIN);
  const INT32 c = m_pbmBgLeft != nullptr ? m_pbmBgLeft->rectW : 0;
  const INT32 W = std::max(0, win.w - (2 * c + L + R));
  const INT32 y = win.h / 2 - (m_pbmBg != nullptr ? m_pbmBg->rectH : 0) / 2 - 1;

  if (!DrawBackground(hGC, WmRect{0, 0, W, win.h}))
    SysDebugPrintf(WS_CODE_ERR, "DrawProc: Fail to draw the Background\n");

  BOOL ok = TRUE;
  if (m_pbmBg == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "DrawProc: the track bitmaps (%d, %d, %d) are missing\n",
                   WS_PROGRESS_BMP_BG, WS_PROGRESS_BMP_BAR, WS_PROGRESS_BMP_BG_LEFT);
    ok = FALSE;
  } else {
    INT32 posMin = 0, posMax = 0;
    m_pControl->GetRange(&posMin, &posMax);
    const INT32 F = WsProgressFillWidth(posMin, posMax, m_pControl->GetPos(), W);
    WmDrawBitmap(hGC, L, y, m_pbmBgLeft);
    for (INT32 x = L + c; x < L + c + W; ++x) WmDrawBitmap(hGC, x, y, m_pbmBg);
    if (m_pbmBgRight != nullptr) WmDrawBitmap(hGC, L + c + W, y, m_pbmBgRight);
    if (F > 0 && m_pbmLeft != nullptr) WmDrawBitmap(hGC, L, y, m_pbmLeft);
    for (INT32 x = L + c; x < L + c + F; ++x) WmDrawBitmap(hGC, x, y, m_pbmBar);
    if (F == W && W > 0 && m_pbmRight != nullptr) WmDrawBitmap(hGC, L + c + W, y, m_pbmRight);
  }
  if (WsProgressIsTexted(m_pWindow->GetWindowStyle())) DrawText(hGC, y);
  return ok;
}

BOOL CWsProgressViewTouch::DrawBackground(HGC hGC, const WmRect& rect) {
  WmRect gcRect = {0, 0, 0, 0};
  WmGetGCRect(hGC, &gcRect);
  switch (m_pWindow->GetWindowStyle()) {
    case PROGRESS_STYLE_TRANSPARENT: {
      const HWIN hWin = m_pWindow->GetHandle();
      const WmRect& abs = m_pWindow->GetAbsRect();
      if (m_pbmTransparentBg == nullptr) {
        const COLOR* pFrmbuf = CWsLibGetWindowMainBuffer(hWin);
        if (pFrmbuf == nullptr) return FALSE;
        m_pbmTransparentBg =
            WmCaptureBitmapOnFrmbufEx(pFrmbuf, CWsLibGetScreenWidth(hWin),
                                      CWsLibGetScreenHeight(hWin), abs.x, abs.y, abs.w, abs.h);
        if (m_pbmTransparentBg == nullptr) return FALSE;
      }
      WmDrawBitmap(hGC, 0, 0, m_pbmTransparentBg);
      const BOOL bSameParity = ((abs.x ^ abs.y) & 1) == 0;
      UINT8 pattern[8];
      for (int i = 0; i < 8; ++i)
        pattern[i] = ((i % 2 == 0) == bSameParity) ? (UINT8)0x55 : (UINT8)0xAA;
      return WmDrawPatternFilledRect(hGC, (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_16), pattern, 0,
                                     0, gcRect.w, gcRect.h);
    }
    // Clearing is filling here: a touch handset's GCs keep a transparent
    // background that a clear would leave as it is.
    case PROGRESS_STYLE_TEXT:
      return WmDrawFilledRect(hGC, m_pWindow->GetBgColor(), 0, 0, gcRect.w, gcRect.h);
    case PROGRESS_STYLE_MEDIA: {
      WmDrawFilledRect(hGC, WsGetColor(m_pWindow, WS_COLOR_PROGRESS_BG), 0, 0, gcRect.w, gcRect.h);
      WmBitmap* pBg = LoadProgressBitmap(WS_PROGRESS_BMP_MEDIA_BG);
      if (pBg == nullptr) return FALSE;
      WmDrawBitmap(hGC, 0, 0, pBg);
      RsrcFreeBitmap(pBg);
      return TRUE;
    }
    case PROGRESS_STYLE_CHECKING:
      WmDrawFilledRect(hGC, WsGetColor(m_pWindow, WS_COLOR_PROGRESS_BG), 0, 0, gcRect.w, gcRect.h);
      return WmDrawTransparentFilledRect(hGC, (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_2),
                                         PROGRESS_CHECKING_LEVEL, 0, 0, rect.w, rect.h);
    default:
      return TRUE;
  }
}

void CWsProgressViewTouch::DrawCutText(HGC hGC, const MCHAR* text, INT32 half, BOOL bRight,
                                       INT32 left, INT32 gcW, INT32 row) {
  const INT32 len = WmStrlen(text);
  if (len <= 0) return;
  INT32 w = 0, h = 0;
  WmGetGCTextExtent(hGC, text, &w, &h);
  INT32 x = 0;
  if (w <= half) {
    x = bRight ? gcW - (w + left) : left;
    WmDrawText(hGC, x, row, text);
    return;
  }
  // k: the first prefix length whose width exceeds half.
  INT32 k = 1;
  for (; k <= len; ++k) {
    WmGetGCTextExtentN(hGC, text, k, &w, &h);
    if (w > half) break;
  }
  if (k <= 1) return;
  MCHAR cut[PROGRESS_TITLE_MAX + 1] = {};
  const INT32 keep = std::min<INT32>(k - 2, PROGRESS_TITLE_MAX - 1);
  memcpy(cut, text, sizeof(MCHAR) * keep);
  cut[keep] = ABBREVIATION_MARK;
  x = bRight ? gcW - (w + left) : left;
  WmDrawTextN(hGC, x, row, cut, keep + 1);
}

BOOL CWsProgressViewTouch::DrawText(HGC hGC, INT32 y) {
  WmRect gc = {0, 0, 0, 0};
  WmGetGCRect(hGC, &gc);
  const INT32 L = WsGetShape(m_pWindow, WS_SHAPE_PROGRESS_LEFT_MARGIN);
  const INT32 T = WsGetShape(m_pWindow, WS_SHAPE_PROGRESS_TEXT_MARGIN);
  const INT32 B = WsGetShape(m_pWindow, WS_SHAPE_PROGRESS_BOTTOM_MARGIN);
  const INT32 clipW = gc.w - 2 * L - 2 * T;
  WmSetClipRect(hGC, L + T, 0, clipW, gc.h);
  const INT32 u = clipW / 5;
  const INT32 half = (clipW - u) / 2;
  const HFNT hFont = m_pWindow->GetFont();
  WmSetFont(hGC, hFont);
  INT32 fontH = WmGetFontMaxHeight(hFont);
  if (fontH == 0) fontH = WmGetFontMaxHeight(WmGetDefaultFont());
  const INT32 row = y - fontH - B;

  WmSetFgColor(hGC, m_pControl->GetLeftColor());
  DrawCutText(hGC, m_pControl->GetLeftText(), half, FALSE, L + T, gc.w, row);
  WmSetFgColor(hGC, m_pControl->GetRightColor());
  DrawCutText(hGC, m_pControl->GetRightText(), half, TRUE, L, gc.w, row);

  const MCHAR* centre = m_pControl->GetCenterText();
  if (m_pControl->GetCenterTextVisible() && WmStrlen(centre) > 0) {
    WmSetFont(hGC, PROGRESS_CENTER_FONT);
    WmSetFgColor(hGC, m_pControl->GetCenterColor());
    INT32 w = 0, h = 0;
    WmGetGCTextExtent(hGC, centre, &w, &h);
    WmDrawText(hGC, m_pWindow->GetWindowRect().w / 2 - w / 2, y, centre);
    WmSetFont(hGC, hFont);
  }
  WmResetClipRect(hGC);
  return TRUE;
}
