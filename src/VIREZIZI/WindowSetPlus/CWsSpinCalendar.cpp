// The calendar spin (CWsSpinCalendar.h): steps that only report, the
// header look with arrows at both ends, and its text.
//
// Relies on the spin box, the window core, the graphics core, the NV
// manager and the spin bitmap file.
#include "CWsSpinCalendar.h"

#include <algorithm>

#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsSpinCalendar::CWsSpinCalendar(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : CWsSpin(screen, hParent, style, rect) {
  m_slideType = 1;
}

CWsSpinCalendar::~CWsSpinCalendar() {}

BOOL CWsSpinCalendar::Step(BOOL bRight) {
  INT32 index = m_iSelectedItem;
  SetSelectedItemIndex(index);
  if (index == -1) index = m_itemCount - 1;
  if (index >= m_itemCount) index = 0;
  ResetMarquee();
  if (bRight)
    m_bRightKeyPressed = TRUE;
  else
    m_bLeftKeyPressed = TRUE;
  NotifyChangedAndRedraw(SPIN_NOTIFY_ITEM_CHANGED, index, FALSE);
  return TRUE;
}

BOOL CWsSpinCalendar::OperationLeft() { return Step(FALSE); }
BOOL CWsSpinCalendar::OperationRight() { return Step(TRUE); }

BOOL CWsSpinCalendar::FocusIn(WmState*, const WmEvent&) {
  ResetMarquee();
  m_bFocused = TRUE;
  SetColor(HasStyle(SPIN_STYLE_FOCUSED));
  return TRUE;
}

BOOL CWsSpinCalendar::FocusOut(WmState*, const WmEvent&) {
  ResetMarquee();
  m_bFocused = HasStyle(SPIN_STYLE_FOCUSED);
  SetColor(HasStyle(SPIN_STYLE_FOCUSED));
  return TRUE;
}

void CWsSpinCalendar::SetHalfTouchAreas() {
  const WmRect& w = GetWindowRect();
  const INT32 y = std::max(0, m_ptLeftArrow.y);
  m_rcLeftTouchArea = WmRect{0, y, w.w / 2, w.h - y};
  m_rcRightTouchArea = WmRect{w.w / 2, y, w.w - w.w / 2, w.h - y};
}

BOOL CWsSpinCalendar::DrawStyle() {
  const HWIN hWin = GetHandle();
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpinCalendar::DrawStyle:GC creation failed!\n");
    return FALSE;
  }
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  const BOOL bFocused = m_bFocused || HasStyle(SPIN_STYLE_FOCUSED);
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const INT32 margin = WsGetShape(this, WS_SHAPE_SPIN_TITLE_CALENDAR_ARROW_MARGIN);
  const INT32 top = WsGetShape(this, WS_SHAPE_SPIN_TITLE_CALENDAR_TOP_MARGIN);
  const INT32 innerH = WsGetShape(this, WS_SHAPE_SPIN_TITLE_CALENDAR_INNER_RECT_HEIGHT);
  WmBitmap* pBg = nullptr;
  if (bTouch) {
    const INT32 left = WsGetShape(this, WS_SHAPE_SPIN_TITLE_CALENDAR_LEFT_MARGIN);
    m_rcItemText = WmRect{left, top, w - 2 * left, innerH};
    m_spinfillColor = (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_285);
    WmDrawFilledRect(hGC, m_spinfillColor, 0, 0, w, h);
  } else {
    pBg = LoadSpinBitmap(bFocused ? IDB_SPIN_CALENDAR_BG_FOCUSED : IDB_SPIN_CALENDAR_BG);
    if (pBg == nullptr)
      SysDebugPrintf(WS_CODE_ERR, "CWsSpinCalendar::DrawStyle: BgBitmap Load fails. \n");
    else
      WmDrawBitmap(hGC, 0, 0, pBg);
  }
  WmBitmap* pLeft = nullptr;
  WmBitmap* pRight = nullptr;
  if (m_bDrawArrow) {
    pLeft = LoadSpinBitmap(bFocused ? IDB_SPIN_CALENDAR_ARROW_LEFT_FOCUSED
                                    : IDB_SPIN_CALENDAR_ARROW_LEFT);
    pRight = LoadSpinBitmap(bFocused ? IDB_SPIN_CALENDAR_ARROW_RIGHT_FOCUSED
                                     : IDB_SPIN_CALENDAR_ARROW_RIGHT);
    if (pLeft == nullptr || pRight == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "CWsSpinCalendar::DrawStyle: Bitmap Load fails. \n");
    } else {
      const INT32 inset = bTouch ? margin : 0;
      const INT32 y = (h - pLeft->rectH) / 2;
      m_ptLeftArrow = WmPoint{inset, y};
      m_ptRightArrow = WmPoint{w - pRight->rectW - inset, y};
      if (!bTouch && !bFocused) WmSetFgOpacityLevel(hGC, 50);
      WmDrawBitmap(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft);
      WmDrawBitmap(hGC, m_ptRightArrow.x, m_ptRightArrow.y, pRight);
    }
  }
  SetHalfTouchAreas();
  if (bTouch && pLeft != nullptr && pRight != nullptr) {
    // The text keeps clear of the arrows drawn inside its row.
    const INT32 l = std::max(m_rcItemText.x, m_ptLeftArrow.x + pLeft->rectW);
    const INT32 r = std::min(m_rcItemText.x + m_rcItemText.w, m_ptRightArrow.x);
    m_rcItemText.x = l;
    m_rcItemText.w = std::max(0, r - l);
  }
  if (!bTouch) {
    const INT32 aw = pLeft != nullptr ? pLeft->rectW : m_arrowWidth;
    m_rcItemText = WmRect{margin + aw, top, w - 2 * (margin + aw), innerH};
  }
  WmDeleteGC(hGC);
  if (pLeft != nullptr) RsrcFreeBitmap(pLeft);
  if (pRight != nullptr) RsrcFreeBitmap(pRight);
  if (pBg != nullptr) RsrcFreeBitmap(pBg);
  if (m_itemCount <= 0) return TRUE;
  if (SelectedText()[0] == 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSpinCalendar::DrawStyle: spin item must have text data \n");
    return FALSE;
  }
  if (bTouch)
    m_spintextColor = WsGetColor(this, bFocused ? WS_COLOR_SPIN_CALENDAR_FOCUSED_TEXT
                                                : WS_COLOR_SPIN_CALENDAR_UNFOCUSED_TEXT);
  return DrawSpinText(bFocused);
}

BOOL CWsSpinCalendar::DrawSpinBox(HGC hGC, BOOL bFocused) {
  SetHalfTouchAreas();
  if (!HasStyle(SPIN_STYLE_ITEM_COLOR)) {
    WmSetBgOpacityLevel(hGC, 0);
    WmClearGCRectArea(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, m_arrowWidth, m_arrowHeight);
    WmClearGCRectArea(hGC, m_ptRightArrow.x, m_ptRightArrow.y, m_arrowWidth, m_arrowHeight);
  }
  WmBitmap* pLeft = nullptr;
  WmBitmap* pRight = nullptr;
  if (!bFocused || m_bOnWheelList) {
    pLeft = m_pbmButtonLeftNoFocus;
    pRight = m_pbmButtonRightNoFocus;
  } else {
    ChooseArrows(TRUE, &pLeft, &pRight);
  }
  if (pLeft != nullptr) WmDrawBitmap(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft);
  if (pRight != nullptr) WmDrawBitmap(hGC, m_ptRightArrow.x, m_ptRightArrow.y, pRight);
  if (!HasStyle(SPIN_STYLE_TITLE_CALENDAR)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinCalendar::DrawSpinBox : There's no case to set m_rcSpinBox !!!\n");
    return FALSE;
  }
  const INT32 outer = WsGetShape(this, WS_SHAPE_SPIN_ARROW_OUTER_MARGIN);
  const INT32 x = m_ptLeftArrow.x + m_arrowWidth + outer;
  m_rcSpinBox = WmRect{x, 0, m_ptRightArrow.x - outer - x, GetWindowRect().h};
  m_rcItemText = m_rcSpinBox;
  return TRUE;
}

BOOL CWsSpinCalendar::DrawSpinText(BOOL bFocused) {
  if (!HasStyle(SPIN_STYLE_TITLE_CALENDAR)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinCalendar::DrawSpinText::The WindowStyle isn't CALENDAR.\n");
    return FALSE;
  }
  WmBitmap* pBg = LoadSpinBitmap(bFocused ? IDB_SPIN_CALENDAR_BG_FOCUSED : IDB_SPIN_CALENDAR_BG);
  if (pBg == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpinCalendar::DrawSpinText : Calendar bgBitmap Load fails. \n");
    return FALSE;
  }
  RsrcFreeBitmap(pBg);
  const WmRect r = m_rcItemText;
  if (r.w <= 0 || r.h <= 0) return FALSE;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, r.y, r.w, r.h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpinCalendar::DrawSpinText : GC creation failed!\n");
    return FALSE;
  }
  WmDrawFilledRect(hGC, m_spinfillColor, 0, 0, r.w, r.h);
  WmSetFont(hGC, WsGetFont(this, WS_FONT_SPIN_TTILE_CALENDAR));
  WmSetFgColor(hGC, m_spintextColor);
  const BOOL bSlide = HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_slideType == 1 && bFocused;
  DrawLine(hGC, SelectedText(), r.w, r.h, bSlide, &m_slideTextX, &m_bTextSlide, TRUE,
           "CWsSpinCalendar::DrawSpinText");
  WmDeleteGC(hGC);
  return TRUE;
}

INT32 CWsSpinCalendar::GetCurrentItemTextWidth() {
  if (!HasStyle(SPIN_STYLE_TITLE_CALENDAR)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSpinCalendar ::GetCurrentItemTextWidth: This is Bad Order.\n");
    return 0;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return 0;
  WmSetFont(hGC, WsGetFont(this, WS_FONT_SPIN_TTILE_CALENDAR));
  INT32 w = 0, h = 0;
  WmGetGCTextExtent(hGC, SelectedText(), &w, &h);
  WmDeleteGC(hGC);
  return w;
}

BOOL CWsSpinCalendar::IsItemLongText() {
  return m_itemCount > 0 && GetCurrentItemTextWidth() > m_rcItemText.w;
}
