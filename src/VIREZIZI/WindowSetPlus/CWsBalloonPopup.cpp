// The balloon popup (CWsBalloonPopup.h): creation and the balloon frame.
//
// Relies on the popup, the configuration tables, the resource manager's
// window bitmaps and the NV store.
#include "CWsBalloonPopup.h"

#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {
VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kBalloonBitmapCount = IDB_BALLOON_LAST - IDB_BALLOON_TOP_LEFT + 1;
}  // namespace

CWsBalloonPopup::CWsBalloonPopup(int windowType, WmScreen screen, int hParentWin, int style,
                                 const WmRect& rcWin)
    : CWsPopup(windowType, screen, hParentWin, style, rcWin),
      m_BalloonPos(POPUP_BALLOON_TOP_LEFT),
      m_iBalloonTailPos(0) {
  if (GetErrorCode() != E_SUCCESS) return;
  SetBorderType(0);
  SysDebugPrintf(WS_CODE_INFO, "CWsBallonPopup::CWsBallonPopup : Create Balloon Popup.\n");
}

CWsBalloonPopup::~CWsBalloonPopup() {}

CWsBalloonPopup* CWsBalloonPopup::Create(int hWinParent, int style, int rectX, int rectY, int rectW,
                                         int rectH, WsListenerVector* pWinListeners) {
  _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
  if (!REQUIRE_TEXT(pWinManager->VerifyWindowInstance(hWinParent),
                    "pWinManager->VerifyWindowInstance(p_hWinParent)"))
    return nullptr;
  if (!REQUIRE_TEXT(!(rectW < 0 || rectH < 0), "!( rectW < 0 || rectH < 0 )")) return nullptr;
  if ((style & POPUP_STYLE_BALLOON) != 0) style |= POPUP_STYLE_FREESIZE;
  CWsBalloonPopup* p = new CWsBalloonPopup(WINDOW_POPUP, CWmLibGetScreen(hWinParent), hWinParent,
                                           style, WmRect{rectX, rectY, rectW, rectH});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() == E_SUCCESS) p->SetClassName("CWsBalloonPopup");
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmKeyListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmWindowListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsBalloonPopup* CWsBalloonPopup::CreateInForm(int hWinParent, int style, int did, int form,
                                               int item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsBalloonPopup, WINDOW_POPUP>::CreateInForm(
      hWinParent, did, form, item, "pPopup != NULL", [&](const WmRect& r) {
        return Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
      });
}

BOOL CWsBalloonPopup::SetBalloonPos(WsPopupBalloonPosition pos) {
  m_BalloonPos = pos;
  return TRUE;
}

BOOL CWsBalloonPopup::SetBalloonTailPos(int pos) {
  m_iBalloonTailPos = pos;
  return TRUE;
}

BOOL CWsBalloonPopup::DrawBitmapFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient) {
  if (!pWinManager->IsTouchScreen() || (GetWindowStyle() & POPUP_STYLE_FLAT) != 0) return FALSE;
  if (pRcFrm == nullptr) return FALSE;
  auto S = [this](INT32 id) { return WsGetShape(this, id); };
  const INT32 TOP_H = S(WS_SHAPE_POPUP_BALLOON_TOP_HEIGHT);
  const INT32 TOP_LEFT_W = S(WS_SHAPE_POPUP_BALLOON_TOP_LEFT_WIDTH);
  const INT32 TOP_RIGHT_W = S(WS_SHAPE_POPUP_BALLOON_TOP_RIGHT_WIDTH);
  const INT32 LEFT_W = S(WS_SHAPE_POPUP_BALLOON_LEFT_WIDTH);
  const INT32 RIGHT_W = S(WS_SHAPE_POPUP_BALLOON_RIGHT_WIDTH);
  const INT32 BOTTOM_H = S(WS_SHAPE_POPUP_BALLOON_BOTTOM_HEIGHT);
  const INT32 BOTTOM_RIGHT_W = S(WS_SHAPE_POPUP_BALLOON_BOTTOM_RIGHT_WIDTH);
  const INT32 TAIL_V_W = S(WS_SHAPE_POPUP_BALLOON_TAIL_VERTICAL_WIDTH);
  const INT32 TAIL_V_H = S(WS_SHAPE_POPUP_BALLOON_TAIL_VERTICAL_HEIGHT);
  const INT32 TAIL_H_W = S(WS_SHAPE_POPUP_BALLOON_TAIL_HORIZONTAL_WIDTH);
  const INT32 TAIL_H_H = S(WS_SHAPE_POPUP_BALLOON_TAIL_HORIZONTAL_HEIGHT);

  WmBitmap* bm[kBalloonBitmapCount] = {};
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, path);
  for (int i = 0; i < kBalloonBitmapCount && path[0] != '\0'; ++i)
    bm[i] = _RsrcLoadWindowBitmap(path, IDB_BALLOON_TOP_LEFT + i);
  auto B = [&](INT32 id) { return bm[id - IDB_BALLOON_TOP_LEFT]; };

  INT32 x = pRcFrm->x, y = pRcFrm->y, w = pRcFrm->w, h = pRcFrm->h;
  BOOL bodyOk = TRUE;
  for (INT32 id = IDB_BALLOON_TOP_LEFT; id <= IDB_BALLOON_BOTTOM_RIGHT; ++id)
    if (B(id) == nullptr) bodyOk = FALSE;
  if (!bodyOk) {
    SysDebugPrintf(WS_CODE_ERR, "drawFrame : Popup BG Bitmap Load Failed\n");
  } else {
    const INT32 pos = m_BalloonPos;
    const BOOL bSide = pos >= POPUP_BALLOON_LEFT_TOP || pos > POPUP_BALLOON_RIGHT_BOTTOM;
    INT32 tailX = 0, tailY = 0;
    if (bSide) {
      const BOOL bLeft = pos >= POPUP_BALLOON_LEFT_TOP && pos <= POPUP_BALLOON_LEFT_BOTTOM;
      if (bLeft) x += TAIL_H_W - BALLOON_TAIL_OVERLAP;
      if (w < x)
        SysDebugPrintf(WS_CODE_ERR, "__WsDrawPopupBGRect : Balloon Popup Wdith is wrong value. \n");
      if (x + TAIL_H_W < w) w -= TAIL_H_W;
      tailY = m_iBalloonTailPos >= 1 ? m_iBalloonTailPos : (h - TAIL_H_H) / 2;
      // Corners and edges with the body moved right by the tail's room.
      WmDrawBitmap(hGC, x, 0, B(IDB_BALLOON_TOP_LEFT));
      WmDrawBitmap(hGC, x + w - TOP_RIGHT_W, 0, B(IDB_BALLOON_TOP_RIGHT));
      WmDrawBitmap(hGC, x, h - BOTTOM_H, B(IDB_BALLOON_BOTTOM_LEFT));
      WmDrawBitmap(hGC, x + w - BOTTOM_RIGHT_W, h - BOTTOM_H, B(IDB_BALLOON_BOTTOM_RIGHT));
      WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_POPUP_BALLOON_BG), x + LEFT_W, y + TOP_H,
                       w - LEFT_W - RIGHT_W, h - TOP_H - BOTTOM_H);
      for (INT32 c = x + TOP_LEFT_W; c < x + w - TOP_RIGHT_W; ++c) {
        WmDrawBitmap(hGC, c, y, B(IDB_BALLOON_TOP));
        WmDrawBitmap(hGC, c, y + h - BOTTOM_H, B(IDB_BALLOON_BOTTOM));
      }
      for (INT32 r = y + TOP_H; r < y + h - BOTTOM_H; ++r) {
        WmDrawBitmap(hGC, x, r, B(IDB_BALLOON_LEFT));
        WmDrawBitmap(hGC, x + w - RIGHT_W, r, B(IDB_BALLOON_RIGHT));
      }
    } else {
      const BOOL bTop = pos <= POPUP_BALLOON_TOP_RIGHT;
      if (bTop) y += TAIL_V_H - BALLOON_TAIL_OVERLAP;
      if (h < y)
        SysDebugPrintf(WS_CODE_ERR,
                       "__WsDrawPopupBGRect : Balloon Popup Height is wrong value. \n");
      if (y + TAIL_V_H < h) h -= TAIL_V_H;
      tailX = m_iBalloonTailPos >= 1 ? m_iBalloonTailPos : (w - TAIL_V_W) / 2;
      WmDrawBitmap(hGC, 0, y, B(IDB_BALLOON_TOP_LEFT));
      WmDrawBitmap(hGC, w - TOP_RIGHT_W, y, B(IDB_BALLOON_TOP_RIGHT));
      WmDrawBitmap(hGC, 0, y + h - BOTTOM_H, B(IDB_BALLOON_BOTTOM_LEFT));
      WmDrawBitmap(hGC, w - BOTTOM_RIGHT_W, y + h - BOTTOM_H, B(IDB_BALLOON_BOTTOM_RIGHT));
      WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_POPUP_BALLOON_BG), x + LEFT_W, y + TOP_H,
                       w - LEFT_W - RIGHT_W, h - TOP_H - BOTTOM_H);
      for (INT32 c = TOP_LEFT_W; c < w - TOP_RIGHT_W; ++c) {
        WmDrawBitmap(hGC, c, y, B(IDB_BALLOON_TOP));
        WmDrawBitmap(hGC, c, y + h - BOTTOM_H, B(IDB_BALLOON_BOTTOM));
      }
      for (INT32 r = y + TOP_H; r < y + h - BOTTOM_H; ++r) {
        WmDrawBitmap(hGC, 0, r, B(IDB_BALLOON_LEFT));
        WmDrawBitmap(hGC, w - RIGHT_W, r, B(IDB_BALLOON_RIGHT));
      }
    }
    // The tail, overlapping the body on its side.
    WmBitmap* pTail = pos <= POPUP_BALLOON_RIGHT_BOTTOM ? B(IDB_BALLOON_TAIL_FIRST + pos) : nullptr;
    if (pTail != nullptr) {
      if (pos <= POPUP_BALLOON_TOP_RIGHT)
        WmDrawBitmap(hGC, tailX, 0, pTail);
      else if (pos <= POPUP_BALLOON_BOTTOM_RIGHT)
        WmDrawBitmap(hGC, tailX, h - BALLOON_TAIL_OVERLAP_BOTTOM, pTail);
      else if (pos <= POPUP_BALLOON_LEFT_BOTTOM)
        WmDrawBitmap(hGC, 0, tailY, pTail);
      else
        WmDrawBitmap(hGC, w - BALLOON_TAIL_OVERLAP, tailY, pTail);
    }
  }
  for (WmBitmap* p : bm)
    if (p != nullptr) RsrcFreeBitmap(p);
  *pRcFrm = WmRect{x, y, w, h};
  if (pOutClient != nullptr) *pOutClient = *pRcFrm;
  return TRUE;
}
