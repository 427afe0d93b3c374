// The text side of the message box (CWsMessageBox.h): the window size that
// follows from the text, title and icon; the text wrapped beside, around
// or below the icon; its drawing; the scroll bar of a text longer than the
// box and scrolling by keys and by dragging; the relayout after a
// rotation; and the height estimate GetHeight.
//
// Relies on the text objects and fonts of the graphics engine, the scroll
// bar (CWsScrollFactory), the popup and the configuration tables.
#include <algorithm>

#include "CWsMessageBox.h"
#include "CWsScrollControl.h"
#include "CWsScrollFactory.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
[[maybe_unused]] VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

BOOL IsTouch() { return pWinManager->IsTouchScreen(); }

// Height of the box's font, and the smallest text height (3/2 of it).
INT32 FontH() {
  const INT32 h = WmGetFontMaxHeight(MESSAGEBOX_FONT);
  return h > 0 ? h : WmGetFontMaxHeight(WmGetDefaultFont());
}
INT32 MinTextH() { return FontH() * 3 / 2; }

}  // namespace

// ---- Text ------------------------------------------------------------------------------------
void CWsMessageBox::SetText(const MCHAR* mszText) {
  if (mszText == nullptr) return;
  for (MCHAR& c : m_mszText) c = 0;
  const int n = WmStrlen(mszText);
  int k = 0;
  for (; k < MESSAGEBOX_TEXT_LEN - 1 && k < n; ++k) m_mszText[k] = mszText[k];
  // A longer text ends in an ellipsis on its last kept place.
  if (n > MESSAGEBOX_TEXT_LEN - 1) m_mszText[MESSAGEBOX_TEXT_LEN - 2] = MESSAGEBOX_TEXT_ELLIPSIS;
}

BOOL CWsMessageBox::SetTextAndResize(const MCHAR* mszText) {
  SetText(mszText);
  WmTextInit(m_hTextText, m_mszText, WmStrlen(m_mszText), WM_SRC_DYNAMIC);
  ResizeInternally();
  pWinManager->ResizeWindow(GetHandle());
  return TRUE;
}

// ---- Layout ----------------------------------------------------------------------------------
int CWsMessageBox::GetTextOptimizeIconAlign_TopCenter(HTEXT hText, int textW, int maxH,
                                                      WmRect rcSub) {
  WmRect r = {0, 0, textW, maxH};
  WmTextSetRect(hText, &r);
  WmTextMakeInfo(hText);
  const int L = WmTextLineGetTotalHeight(hText);
  int result;
  if (L < MinTextH()) {
    result = MinTextH();
  } else {
    maxH -= rcSub.h;
    if (IsTouch() && m_messageBoxStyle != 0)
      maxH -= WsGetShape(this, WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
    if (L > maxH) {
      result = maxH;
      if (IsTouch()) textW -= WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH);
    } else {
      result = L;
    }
  }
  r = WmRect{0, rcSub.h, textW, result};
  WmTextSetRect(hText, &r);
  WmTextMakeInfo(hText);
  return result;
}

int CWsMessageBox::GetTextOptimizeIconAlign_BottomRight(HTEXT hText, int textW, int maxH,
                                                        WmRect rcSub) {
  const int F = FontH();
  int h = rcSub.h, c = rcSub.h;
  for (int pass = 0; h < maxH; ++pass) {
    WmRemoveSubtractedRect(hText);
    const WmRect r = {0, 0, textW, h};
    WmTextSetRect(hText, &r);
    if (pass == 1 || pass == 2) c += F;
    const WmRect icon = {textW - rcSub.w, h - c, rcSub.w, c};
    WmSubtractRect(hText, &icon);
    WmTextMakeInfo(hText);
    if (h >= WmTextLineGetTotalHeight(hText)) return h;
    h += F;
  }
  return maxH;
}

int CWsMessageBox::GetTextOptimizeIconAlign_TopRight(HTEXT hText, int textW, int maxH,
                                                     WmRect rcSub) {
  const int F = FontH();
  const WmRect icon = {textW - rcSub.w, 0, rcSub.w, rcSub.h};
  WmRemoveSubtractedRect(hText);
  WmRect r = {0, 0, textW, rcSub.h + F};
  WmTextSetRect(hText, &r);
  WmSubtractRect(hText, &icon);
  WmTextMakeInfo(hText);
  const int L = WmTextLineGetTotalHeight(hText);
  int result, width = textW;
  if (!IsTouch()) {
    result = std::min(std::max(L, rcSub.h), maxH);
  } else if (L < MinTextH()) {
    result = MinTextH();
  } else {
    if (m_messageBoxStyle != 0) maxH -= WsGetShape(this, WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
    if (L > maxH) {
      result = maxH;
      width = textW - WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH);
    } else {
      result = L;
    }
  }
  WmRemoveSubtractedRect(hText);
  r = WmRect{0, 0, width, result};
  WmTextSetRect(hText, &r);
  WmSubtractRect(hText, &icon);
  WmTextMakeInfo(hText);
  return result;
}

BOOL CWsMessageBox::ResizeInternally() {
  const int BT = WsGetShape(this, WS_SHAPE_POPUP_BORDER_TOP);
  const int BB = WsGetShape(this, WS_SHAPE_POPUP_BORDER_BOTTOM);
  const int BR = WsGetShape(this, WS_SHAPE_POPUP_BORDER_RIGHT);
  const int W = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
  const int BH = WsGetShape(this, WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
  const int SW = WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH);
  const int SB = WsGetShape(this, WS_SHAPE_SCROLL_BORDER_WIDTH);
  const int textX = WsGetShape(this, WS_SHAPE_MESSAGEBOX_TEXT_X_POS);
  m_rcText.x = textX;
  m_rcText.w = W - BR - textX;
  int A = WsGetShape(this, WS_SHAPE_MESSAGEBOX_MAX_HEIGHT);
  const WmRect rcSub = {0, 0, WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_WIDTH) + 8,
                        HasIcon() ? WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_HEIGHT) : 0};
  const BOOL bTitle = GetTitle() != nullptr && GetTitle()[0] != 0;
  const int T =
      WsGetShape(this, bTitle ? WS_SHAPE_POPUP_TITLE_HEIGHT : WS_SHAPE_POPUP_NO_TITLE_HEIGHT);
  A -= T + BB + BT;
  const int E = BT + T + BB + 9;
  m_rcText.y = T + BT + (bTitle ? MSGBOX_TEXT_TOP_MARGIN : 0);
  int TH = 0;
  if (m_mszText[0] != 0) {
    A -= MESSAGEBOX_DEFAULT_GAP_H;
    if (HasIcon()) {
      const int align = GetIconAlign();
      if (align == ICON_ALIGN_TOP_RIGHT) {
        TH = GetTextOptimizeIconAlign_TopRight(m_hTextText, m_rcText.w, A, rcSub);
        m_rcText.h = TH;
      } else if (align == ICON_ALIGN_BOTTOM_RIGHT) {
        TH = GetTextOptimizeIconAlign_BottomRight(m_hTextText, m_rcText.w, A, rcSub);
        m_rcText.h = TH;
      } else {
        const int t = GetTextOptimizeIconAlign_TopCenter(m_hTextText, m_rcText.w, A, rcSub);
        m_rcText.y += rcSub.h;
        TH = rcSub.h + t;
        m_rcText.h = t;
      }
      if (m_rcText.h < WmTextLineGetTotalHeight(m_hTextText)) m_rcText.w -= SW + SB;
      WmTextSetRect(m_hTextText, &m_rcText);
    } else {
      WmRemoveSubtractedRect(m_hTextText);
      WmTextInit(m_hTextText, m_mszText, WmStrlen(m_mszText), WM_SRC_DYNAMIC);
      WmRect r = {m_rcText.x, m_rcText.y, m_rcText.w, A};
      WmTextSetRect(m_hTextText, &r);
      WmTextMakeInfo(m_hTextText);
      const int L = WmTextLineGetTotalHeight(m_hTextText);
      if (L < MinTextH()) {
        TH = MinTextH();
      } else {
        if (m_messageBoxStyle != 0) A -= BH;
        if (L > A) {
          TH = A;
          m_rcText.w -= SW;
        } else {
          TH = L;
        }
      }
      m_rcText.h = TH;
      WmTextSetRect(m_hTextText, &m_rcText);
      WmTextMakeInfo(m_hTextText);
    }
  } else {
    m_rcText.h = 0;
  }
  const INT32 sw = CWsLibGetScreenWidth(GetDestinationScreen());
  const INT32 sh = CWsLibGetScreenHeight(GetDestinationScreen());
  int height = TH + E;
  WmRect win;
  if (IsTouch()) {
    if ((m_messageBoxStyle & MESSAGEBOX_STYLE_BUTTON_MASK) != 0) height += BH;
    height = std::min(height, (int)sh);
    win = WmRect{(INT32)(((UINT32)sw - (UINT32)W) >> 1),
                 (INT32)(((UINT32)sh - (UINT32)height) >> 1), W, height};
  } else {
    win = WmRect{WsGetShape(this, WS_SHAPE_POPUP_LEFT_MARGIN),
                 sh - height - WsGetShape(this, WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA), W, height};
  }
  SetWindowRect(win);
  return TRUE;
}

BOOL CWsMessageBox::Resize() {
  WmEvent ev = {};
  ev.resize.type = EV_RESIZE;
  ev.resize.hDestWindow = GetHandle();
  CWsPopup::Resize(pWinManager->GetCurrentState(), ev);
  if (!IsTouch()) {
    SetFont(MESSAGEBOX_FONT);
  } else if (IsThemeWhite()) {
    SetBgColor(CWsLibGetSysColor(MESSAGEBOX_WHITE_THEME_BG_SYS_COLOR));
    SetFgColor(CWsLibGetSysColor(MESSAGEBOX_WHITE_THEME_FG_SYS_COLOR));
  } else {
    SetBgColor(WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER));
    SetFgColor(WsGetColor(this, WS_COLOR_WINSET_TEXT_ENABLED));
  }
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsMessageBox::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Drawing ------------------------------------------------------------------------------------
BOOL CWsMessageBox::DrawText() {
  const HWIN hWin = GetHandle();
  const HGC gc = WmCreateWindowGC(hWin);
  if (gc == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::drawText : GC creation is failed!\n");
    return FALSE;
  }
  const BOOL bTouch = IsTouch();
  WmSetFont(gc, MESSAGEBOX_FONT);
  if (bTouch) WmSetFgColor(gc, 0);
  const BOOL bTitle = GetTitle() != nullptr && GetTitle()[0] != 0;
  const int titleH = WsGetShape(this, WS_SHAPE_POPUP_TITLE_HEIGHT);
  const int iconH = WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_HEIGHT);
  const BOOL bTopCenter = GetIconAlign() == ICON_ALIGN_TOP_CENTER;
  const int IHp = bTouch && bTopCenter && HasIcon() ? iconH : 0;
  const int Tp = bTouch ? (bTitle ? titleH : WsGetShape(this, WS_SHAPE_POPUP_NO_TITLE_HEIGHT)) : 0;
  if (m_messageBoxStyle & MESSAGEBOX_STYLE_SETUP_WIZARD) {
    m_rcText.y = WsGetShape(this, WS_SHAPE_MESSAGEBOX_SW_TEXT_Y_POS);
    WmTextSetFont(m_hTextText, WsGetFont(this, WS_FONT_MESSAGEBOX_SETUP_WIZARD));
    WmTextSetFontFgColor(m_hTextText, WsGetColor(this, WS_COLOR_MESSAGEBOX_SW_TEXT));
    WmTextSetAlign(m_hTextText, WM_ALIGN_CENTER);
  }
  WmTextDisplay(gc, m_rcText.x, m_rcText.y, m_rcText.w, m_rcText.h, m_hTextText);
  const int Y =
      (GetWindowStyle() & POPUP_STYLE_NORMAL_TITLE) ? Tp + IHp - titleH + 3 : Tp + IHp + 3;
  const int L = WmTextLineGetTotalHeight(m_hTextText);
  const int SW = WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH);
  const int SB = WsGetShape(this, WS_SHAPE_SCROLL_BORDER_WIDTH);
  const int BR = WsGetShape(this, WS_SHAPE_POPUP_BORDER_RIGHT);
  const int winW = GetWindowRect().w;
  const int keyY = (bTopCenter ? iconH : 0) + 3;
  const int touchX = winW - WsGetShape(this, WS_SHAPE_POPUP_BORDER_LEFT) - BR - SW - SB;
  auto setRange = [&](CWsScrollControl* pScroll) {
    pScroll->SetRange(0, L - m_rcText.h, m_rcText.h, L);
    pScroll->SetPos(WmTextGetScrollY(m_hTextText));
  };
  if (m_hWinScroll == -1) {
    if (m_rcText.h < L) {
      const int x = bTouch ? touchX : winW - SW - SB;
      CWsScrollControl* pScroll = CWsScrollFactory::Create(
          hWin, SCROLL_STYLE_VERTICAL, x, bTouch ? Y : keyY, SW, m_rcText.h, nullptr);
      if (ASSERT_TEXT(pScroll != nullptr, "pScroll")) {
        m_hWinScroll = pScroll->GetHandle();
        m_bDrawScroll = TRUE;
        pScroll->SetIsChild(TRUE);
        setRange(pScroll);
      }
    }
  } else {
    WmRect r = {bTouch ? touchX : winW - BR - SW - SB, bTouch ? Y : keyY, SW, m_rcText.h};
    if (m_rcText.h < L) {
      pWinManager->SetWindowRect(m_hWinScroll, &r);
      VEZU::CWmWindow* p =
          pWinManager->IsWindowValid(m_hWinScroll) ? pWinManager->GetWindow(m_hWinScroll) : nullptr;
      if (ASSERT_TEXT(p != nullptr && p->GetWindowType() == WINDOW_SCROLL, "pScroll"))
        setRange(static_cast<CWsScrollControl*>(p));
    } else {
      if (pWinManager->IsWindowValid(m_hWinScroll))
        WmManagerDestroyWindow(pWinManager, m_hWinScroll, TRUE, FALSE);
      m_hWinScroll = -1;
      m_bDrawScroll = FALSE;
    }
  }
  WmDeleteGC(gc);
  return TRUE;
}

// ---- Scrolling
// ------------------------------------------------------------------------------------
BOOL CWsMessageBox::KeyLongPressed(WmState*, const WmEvent& event) {
  if (!m_bDrawScroll) return TRUE;
  const HWIN hWin = GetHandle();
  ASSERT_TEXT(event.key.hDestWindow == hWin, "hWin == GetHandle()");
  if (event.key.keyCode != VK_HP_UP && event.key.keyCode != VK_HP_DOWN) return FALSE;
  m_bMsgBoxLongKeyPressed = TRUE;
  pWinManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsMessageBox::KeyReleased(WmState*, const WmEvent& event) {
  if (!m_bDrawScroll) return TRUE;
  const HWIN hWin = GetHandle();
  ASSERT_TEXT(event.key.hDestWindow == hWin, "hWin == GetHandle()");
  const UINT16 key = event.key.keyCode;
  if (m_bMsgBoxLongKeyPressed && (key == VK_HP_UP || key == VK_HP_DOWN)) {
    m_bMsgBoxLongKeyPressed = FALSE;
    return TRUE;
  }
  switch (key) {
    case VK_HP_UP:
      WmTextScrollByLine(m_hTextText, WM_SCROLL_UP);
      break;
    case VK_HP_DOWN:
      WmTextScrollByLine(m_hTextText, WM_SCROLL_DOWN);
      break;
    case VK_HP_SIDEUP:
      WmTextScrollByPixel(m_hTextText, WM_SCROLL_UP, m_rcText.h);
      break;
    case VK_HP_SIDEDOWN:
      WmTextScrollByPixel(m_hTextText, WM_SCROLL_DOWN, m_rcText.h);
      break;
    default:
      return FALSE;
  }
  pWinManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsMessageBox::TouchMoved(WmState*, const WmEvent& event) {
  const HWIN hParent =
      pWinManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, event.touch.hDestWindow);
  WmRect r = {0, 0, 0, 0};
  WmTextGetRect(m_hTextText, &r);
  const int L = WmTextLineGetTotalHeight(m_hTextText);
  if (!pWinManager->IsWindowValid(hParent) || r.h >= L) return TRUE;
  const int d = event.touch.rectY - event.touch.startY;
  int y = WmTextGetScrollY(m_hTextText) + (IsTouch() ? -d : d);
  y = std::max(0, std::min(y, L - r.h));
  WmTextLineSetFirstDisplayY(m_hTextText, y);
  const HWIN hWin = GetHandle();
  pWinManager->_DrawWindow(hWin, FALSE, __FILE__, __LINE__);
  if (m_hWinScroll != -1 && pWinManager->IsWindowValid(m_hWinScroll))
    pWinManager->_DrawWindow(m_hWinScroll, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsMessageBox::OnReloadLayout() {
  const HWIN hWin = GetHandle();
  if (IsTouch()) pWinManager->SetWindowTransparentMode(hWin, FALSE);
  CalculateForRotation();
  ResizeInternally();
  AdjustAbsClientRect();
  if (m_hTextText != -1) {
    WmTextLineSetCurLine(m_hTextText, 0);
    WmTextLineSetFirstDisplayY(m_hTextText, 0);
  }
  const HGC gc = WmCreateWindowGC(hWin);
  if (gc == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::OnReloadLayout : GC creation is failed!\n");
    return FALSE;
  }
  WmClearGC(gc);
  WmDeleteGC(gc);
  return TRUE;
}

// ---- Height estimate
// ------------------------------------------------------------------------------
int CWsMessageBox::GetHeight(HFNT hFont, const MCHAR* mszTitle, const MCHAR* mszText,
                             INT32 iconStyle) {
  auto S = [](INT32 id) { return CWsShapeConfig::GetGlobalShape(id); };
  int h;
  if (mszText != nullptr && mszText[0] != 0) {
    const int LW =
        S(iconStyle != 0 ? WS_SHAPE_MESSAGEBOX_TEXT_WIDTH : WS_SHAPE_MESSAGEBOX_TEXT_LONG_WIDTH);
    if (LW < 0) {
      SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::getHeight : labelWidth value is less than 0!\n");
      return -1;
    }
    const int len = WmStrlen(mszText);
    int n = 0, w = 0, b = 0, lineStart = 0;
    BOOL f = FALSE;
    for (int i = 0; i < len;) {
      const MCHAR c = mszText[i];
      INT32 cw = 0, ch = 0;
      WmGetTextExtentN(hFont, &c, 1, &cw, &ch);
      const BOOL bLineStart = w == 0;
      w += cw;
      if (c == 10) {
        w = 0;
        ++n;
        lineStart = ++i;
        f = FALSE;
        continue;
      }
      if (c == 32) {
        b = w > LW ? i : i + 1;
        f = TRUE;
      }
      if (w > LW && !bLineStart) {
        ++n;
        w = 0;
        // Back to the break after the last space (never behind the line's
        // start), else the same character again on the new line.
        if (f && b > lineStart) i = b;
        f = FALSE;
        lineStart = i;
        continue;
      }
      ++i;
    }
    h = (n + 1) * (WmGetFontMaxHeight(hFont) + 2);
    if (S(WS_SHAPE_MESSAGEBOX_TEXT_HEIGHT) < h && n > 0)
      h += 2 * S(WS_SHAPE_MESSAGEBOX_TEXT_MARGIN_Y);
    else
      h += S(WS_SHAPE_MESSAGEBOX_ICON_HEIGHT) - 8;
  } else {
    h = S(WS_SHAPE_MESSAGEBOX_ICON_HEIGHT) + 2 * S(WS_SHAPE_MESSAGEBOX_ICON_BOTTOM_MARGIN) +
        S(WS_SHAPE_POPUP_BORDER_BOTTOM);
  }
  const BOOL bTitle = mszTitle != nullptr && mszTitle[0] != 0;
  return S(bTitle ? WS_SHAPE_MESSAGEBOX_TITLE_HEIGHT : WS_SHAPE_MESSAGEBOX_NO_TITLE_HEIGHT) +
         2 * S(WS_SHAPE_POPUP_BORDER_BOTTOM) + h;
}
