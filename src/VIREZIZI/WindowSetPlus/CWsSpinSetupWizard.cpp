// The set-up wizard spin (CWsSpinSetupWizard.h): steps that only report,
// keys and touches that redraw the main window, and the two-line look.
//
// Relies on the spin box, the window core, the graphics core, the NV
// manager and the set-up wizard bitmap file.
#include "CWsSpinSetupWizard.h"

#include <cstring>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
// Shows a title line above a value line and adds arrows while focused. A step only marks the
// pressed arrow and reports the current index, and the input handlers change these marks and then
// redraw the whole main window. DrawStyle places the arrows and records the touch areas that
// TouchPressed and TouchReleased test later. m_slideType decides which line may slide: 0 is the
// title and 1 the value, so the two never slide in the same drawing.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The path is read again on each call. An empty path gives null, as a failed load may, and the
// caller has to free what it gets.
WmBitmap* LoadWizardBitmap(INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_SETUPWIZARD_BITMAP_FILE, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}
}  // namespace

CWsSpinSetupWizard::CWsSpinSetupWizard(WmScreen screen, HWIN hParent, INT32 style,
                                       const WmRect& rect)
    : CWsSpin(screen, hParent, style, rect) {
  memset(m_mszTitleFocus, 0, sizeof(m_mszTitleFocus));
}

CWsSpinSetupWizard::~CWsSpinSetupWizard() {}

// The main window is drawn first and shown afterwards; the spin is not redrawn by itself.
void CWsSpinSetupWizard::RedrawMain() {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  pWindowManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hMain);
}

BOOL CWsSpinSetupWizard::Step(BOOL bRight) {
  // Only the reported index is adjusted, never the selection: with 5 items, -1 is reported as 4
  // and an index past the end as 0.
  INT32 index = m_iSelectedItem;
  if (index == -1) index = m_itemCount - 1;
  if (index >= m_itemCount) index = 0;
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) ResetMarquee();
  // Set before the notification, so that the owner can ask during its handling which arrow caused
  // it. The mark outlives this call and is cleared on key or touch release.
  if (bRight)
    m_bRightKeyPressed = TRUE;
  else
    m_bLeftKeyPressed = TRUE;
  // Read before the notification, because no member is touched after NotifyChangedAndRedraw has
  // returned FALSE.
  const BOOL bNoTitle = IsNoTitleStyle();
  if (!NotifyChangedAndRedraw(SPIN_NOTIFY_ITEM_CHANGED, index, TRUE)) return TRUE;
  if (!bNoTitle) m_slideType = 0;
  return TRUE;
}

BOOL CWsSpinSetupWizard::OperationLeft() { return Step(FALSE); }
BOOL CWsSpinSetupWizard::OperationRight() { return Step(TRUE); }

// Nothing is notified here. Any key other than VK_HP_RIGHT ends the left arrow's mark.
BOOL CWsSpinSetupWizard::KeyReleased(WmState*, const WmEvent& event) {
  m_bKeyPressed = FALSE;
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) ResetMarquee();
  if (event.key.keyCode == VK_HP_RIGHT)
    m_bRightKeyPressed = FALSE;
  else
    m_bLeftKeyPressed = FALSE;
  RedrawMain();
  return TRUE;
}

BOOL CWsSpinSetupWizard::FocusIn(WmState*, const WmEvent&) {
  // Sliding starts afresh with the title on each gain of focus. DrawStyle passes the turn to the
  // value at once if the title fits.
  ResetMarquee();
  m_bFocused = TRUE;
  m_slideType = 0;
  RedrawAndShow();
  SetColor(HasStyle(SPIN_STYLE_FOCUSED));
  return TRUE;
}

// Only marks the arrow under the finger; the step itself waits for TouchReleased. Without a touch
// screen the event is answered and nothing changes.
BOOL CWsSpinSetupWizard::TouchPressed(WmState*, const WmEvent& event) {
  if (!pWindowManager->IsTouchScreen()) return TRUE;
  m_bKeyPressed = TRUE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const INT32 h = GetWindowRect().h;
  // The area reaches from the arrow's top down to the window's bottom, not just to the arrow's
  // own: an arrow at y 20 in a window 40 high takes touches from 20 to 40. TouchReleased uses the
  // same test, and the two must stay alike so that the marked arrow is the one that steps.
  auto in = [&](const WmRect& a) { return x >= a.x && x <= a.x + a.w && y >= a.y && y <= h; };
  if (in(m_rcLeftTouchArea)) {
    m_bLeftKeyPressed = TRUE;
    SysDebugPrintf(WS_CODE_INFO, "__WsSpinTouchPressedProc : TouchArea is on Left Arrow. \n");
  } else if (in(m_rcRightTouchArea)) {
    m_bRightKeyPressed = TRUE;
    SysDebugPrintf(WS_CODE_INFO, "__WsSpinTouchReleasedProc : TouchArea is on Right Arrow. \n");
  }
  RedrawMain();
  return TRUE;
}

BOOL CWsSpinSetupWizard::TouchReleased(WmState*, const WmEvent& event) {
  // Kept in a local for the check after the step, when this object may no longer exist.
  const HWIN hWin = GetHandle();
  m_bKeyPressed = FALSE;
  // Must be worked out before m_bTouchInd is cleared on the next line.
  const BOOL bActive = (IsMainFocus() || m_bOnWheelList) && m_bTouchInd;
  m_bTouchInd = FALSE;
  if (!bActive) {
    m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
    RedrawMain();
    return TRUE;
  }
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const INT32 h = GetWindowRect().h;
  auto in = [&](const WmRect& a) { return x >= a.x && x <= a.x + a.w && y >= a.y && y <= h; };
  if (in(m_rcLeftTouchArea)) {
    // Step sets the mark again before it notifies, so the owner sees it during the notification;
    // it is finally cleared below.
    m_bLeftKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinSetupWizard::touchReleased : TouchPress is operated. Left Arrow. \n");
    OperationLeft();
  } else if (in(m_rcRightTouchArea)) {
    m_bRightKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinSetupWizard::touchReleased : TouchPress is operated. Right Arrow. \n");
    OperationRight();
  }
  // The owner may destroy this window while it handles the notification. The members are used
  // again only if the saved handle still leads to this very object.
  if (pWindowManager->GetWindow(hWin) != this) return TRUE;
  m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
  RedrawMain();
  return TRUE;
}

BOOL CWsSpinSetupWizard::Refresh() {
  // DrawStyle lays out the whole window with margins of its own, so the borders are zero. They
  // have to be set before AdjustAbsClientRect.
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  SetFont(WsGetFont(this, WS_FONT_SPIN_TEXT));
  SetColor(IsMainFocus() || HasStyle(SPIN_STYLE_FOCUSED));
  AdjustAbsClientRect();
  return TRUE;
}

void CWsSpinSetupWizard::_SlideTimerCallback(HTimer, ULONG) { CWsSpin::_SlideTimerCallback(); }

BOOL CWsSpinSetupWizard::SetTitleFocus(const MCHAR* text) {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinSetupWizard::SetTitleFocus : handle of scrollpan is invalid.\n");
    return FALSE;
  }
  if (!REQUIRE_TEXT(text != nullptr, "pmszTitle")) return FALSE;
  // Clearing first leaves nothing of a longer old title behind a shorter new one.
  memset(m_mszTitleFocus, 0, sizeof(m_mszTitleFocus));
  const INT32 len = WmStrlen(text);
  WmStrncpy(m_mszTitleFocus, text, len > SPIN_TITLE_LEN_MAX ? SPIN_TITLE_LEN_MAX : len);
  // A title that is too long is still stored, cut to SPIN_TITLE_LEN_MAX characters; FALSE only
  // tells the caller that it was cut.
  return len <= SPIN_TITLE_LEN_MAX;
}

BOOL CWsSpinSetupWizard::GetTitleFocus(MCHAR* buffer) {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpinSetupWizard::GetTitleFocus : handle of scrollpan is invalid.\n");
    return FALSE;
  }
  // No size is passed, so the caller's buffer must have room for the longest title SetTitleFocus
  // keeps.
  if (!REQUIRE_TEXT(buffer != nullptr, "pmszTitle")) return FALSE;
  WmStrncpy(buffer, m_mszTitleFocus, WmStrlen(m_mszTitleFocus));
  return TRUE;
}

BOOL CWsSpinSetupWizard::DrawStyle() {
  const HWIN hWin = GetHandle();
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpinSetupWizard::DrawStyle:GC creation failed. \n");
    return FALSE;
  }
  const BOOL bFocused = IsMainFocus();
  // Brings the flag in line with the real focus at each drawing; everything below depends on this
  // one answer, from font and colours to title text and arrows.
  m_bFocused = bFocused;
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const INT32 left = WsGetShape(this, WS_SHAPE_SPIN_SW_TEXT_LEFT_MARGIN);
  const INT32 right = WsGetShape(this, WS_SHAPE_SPIN_SW_TEXT_RIGHT_MARGIN);
  const HFNT hFont = WsGetFont(
      this, bFocused ? WS_FONT_SPIN_SETUP_WIZARD_FOCUS : WS_FONT_SPIN_SETUP_WIZARD_UNFOCUS);
  const COLOR titleColor =
      WsGetColor(this, bFocused ? WS_COLOR_RADIO_BG : WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP);
  const INT32 titleH = WsGetShape(
      this, bFocused ? WS_SHAPE_SPIN_SW_TITLE_HEIGHT_FOCUS : WS_SHAPE_SPIN_SW_TITLE_HEIGHT_UNFOCUS);
  const MCHAR* title = bFocused ? m_mszTitleFocus : m_mszTitle;

  WmDrawFilledRect(hGC, GetBgColor(), 0, 0, w, h);
  // The value gets what the title leaves: a window 60 high with a title of 24 puts the value at y
  // 24 with height 36.
  const INT32 valueY = titleH, valueH = h - titleH;
  if (bFocused) {
    // Only on a 128 by 160 screen does the focused value line get a background of its own.
    if (CWsLibGetScreenWidth(hWin) == 128 && CWsLibGetScreenHeight(hWin) == 160 && valueH > 0)
      WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_WINSET_NOFOCUSED_BG), 0, valueY, w, valueH);
    WmBitmap* pLeft = LoadWizardBitmap(IDB_SPIN_SW_ARROW_LEFT);
    WmBitmap* pRight = LoadWizardBitmap(IDB_SPIN_SW_ARROW_RIGHT);
    // Both bitmaps are needed. If one is missing, neither is drawn and the old arrow points and
    // touch areas stay; the one that did load is still freed below.
    if (pLeft != nullptr && pRight != nullptr) {
      // Centred within the value line, not the window, using the left bitmap's height for both
      // arrows.
      const INT32 y = valueY + (valueH - pLeft->rectH) / 2;
      m_ptLeftArrow = WmPoint{WsGetShape(this, WS_SHAPE_SPIN_SW_ARROW_LEFT_MARGIN), y};
      m_ptRightArrow =
          WmPoint{w - WsGetShape(this, WS_SHAPE_SPIN_SW_ARROW_RIGHT_MARIN) - pRight->rectW, y};
      m_rcLeftTouchArea = WmRect{m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft->rectW, pLeft->rectH};
      m_rcRightTouchArea = WmRect{m_ptRightArrow.x, m_ptRightArrow.y, pRight->rectW, pRight->rectH};
      WmDrawBitmap(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft);
      WmDrawBitmap(hGC, m_ptRightArrow.x, m_ptRightArrow.y, pRight);
    } else {
      SysDebugPrintf(WS_CODE_ERR, "CWsSpinSetupWizard::DrawStyle: Bitmap Load fails. \n");
    }
    if (pLeft != nullptr) RsrcFreeBitmap(pLeft);
    if (pRight != nullptr) RsrcFreeBitmap(pRight);
  }
  // Given back before the two lines open graphics contexts of their own.
  WmDeleteGC(hGC);

  // Title line.
  m_rcTitleText = WmRect{left, 0, w - left - right, titleH};
  if (m_rcTitleText.w > 0 && m_rcTitleText.h > 0) {
    const HGC hTitle = WmCreateWindowSubGC(hWin, m_rcTitleText.x, 0, m_rcTitleText.w, titleH);
    if (hTitle != -1) {
      WmSetFont(hTitle, hFont);
      WmSetFgColor(hTitle, titleColor);
      INT32 tw = 0, th = 0;
      WmGetGCTextExtent(hTitle, title, &tw, &th);
      m_bTitleIsLong = tw > m_rcTitleText.w;
      // A title that fits has nothing to slide, so the turn goes to the value. The value line is
      // drawn after this, so it can start sliding in the same drawing.
      if (!m_bTitleIsLong) m_slideType = 1;
      const BOOL bSlide = bFocused && HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_slideType == 0;
      DrawLine(hTitle, title, m_rcTitleText.w, titleH, bSlide, &m_slideTitleX, &m_bTitleSlide,
               FALSE);
      WmDeleteGC(hTitle);
    }
  }
  // Value line.
  m_rcItemText = WmRect{left, valueY, w - left - right, valueH};
  // An empty list draws no value, and margins that use up the width or height skip the line.
  if (m_itemCount > 0 && m_rcItemText.w > 0 && m_rcItemText.h > 0) {
    const HGC hValue =
        WmCreateWindowSubGC(hWin, m_rcItemText.x, m_rcItemText.y, m_rcItemText.w, m_rcItemText.h);
    if (hValue != -1) {
      WmSetFont(hValue, hFont);
      WmSetFgColor(hValue, m_spintextColor);
      const BOOL bSlide = bFocused && HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_slideType == 1;
      DrawLine(hValue, SelectedText(), m_rcItemText.w, m_rcItemText.h, bSlide, &m_slideTextX,
               &m_bTextSlide, TRUE);
      WmDeleteGC(hValue);
    }
  }
  return TRUE;
}
