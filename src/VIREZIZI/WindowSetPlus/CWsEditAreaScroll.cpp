// The edit area's scroll bar window (CWsEditArea.h): a vertical
// CWsScrollControl (fading on touch screens) made once by the first
// layout, a child of the edit area reserved by the widget set, with
// CWsEditAreaScrollEventAdaptor as its window listener. The edit area
// gives it the text's range and position after every drawing and decides
// when it is seen:
// - with the tension effect (touch screens) it is hidden except while a
//   finger is on the text (from the press, CWsEditAreaInput.cpp) or the
//   library pulls the text past an end (the bar is registered with the
//   library, which squeezes its thumb); after the touch it is drawn once
//   more at the final position and fades out; at the text's start or end
//   every drawing lets the library take the picture of the box it pulls;
// - without it the bar is shown while the text is taller than its
//   rectangle;
// - a text that fits hides it in both cases (a bar without range would
//   keep its old thumb).
// The bar's notifications scroll the text: line steps go through the up
// and down keys, page steps and the dragged thumb through ScrollMove.
//
// Relies on the scroll bar and its factory, the key handling of the edit
// area, the widget conventions and the window core.
#include "CWsEditArea.h"
#include "CWsEditAreaScrollEventAdaptor.h"
#include "CWsScrollControl.h"
#include "CWsScrollFactory.h"
#include "WsTension.h"

namespace {

VEZU::CWmWindowManager* EaScrMgr() { return VEZU::CWmWindowManager::GetInstance(); }

// The fading bar of touch screens. Its thumb is drawn only by the fade
// effect, which key phones do not run: there the plain bar with its
// bitmap thumb shows where the text stands.
constexpr INT32 kEaScrollStyleTouch = SCROLL_STYLE_FADEOUT_SCROLL | SCROLL_STYLE_VERTICAL;  // 0x102
constexpr INT32 kEaScrollStyleKeys = SCROLL_STYLE_VERTICAL;

}  // namespace

// ---- The adaptor ------------------------------------------------------------------------------

BOOL CWsEditAreaScrollEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  return m_pEditArea != nullptr ? m_pEditArea->NotifyForScroll(pState, event) : FALSE;
}

BOOL CWsEditAreaScrollEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  const BOOL bDrawn = VEZU::CWmWindowEventAdaptor::Draw(pState, event);
  if (m_pEditArea != nullptr) m_pEditArea->ScrollBarDrawn();
  return bDrawn;
}

// ---- Creation and release ---------------------------------------------------------------------

BOOL CWsEditArea::CreateScrollBar() {
  const WmRect& r = m_dspScrollRect;
  const INT32 style = EaScrMgr()->IsTouchScreen() ? kEaScrollStyleTouch : kEaScrollStyleKeys;
  CWsScrollControl* pScroll = CWsScrollFactory::Create(GetHandle(), style, r.x, r.y, r.w, r.h);
  if (!ASSERT_TEXT(pScroll != nullptr, "pScroll != NULL")) return FALSE;
  m_hWinScroll = pScroll->GetHandle();
  if (m_bEnableTensionEffect) EaScrMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  if (m_pEditAreaScrollEventAdaptor == nullptr)
    m_pEditAreaScrollEventAdaptor = new CWsEditAreaScrollEventAdaptor(this);
  if (m_pEditAreaScrollEventAdaptor == nullptr ||
      !pScroll->AddWindowListener(m_pEditAreaScrollEventAdaptor)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::resize: scroll bar listener cannot be added.\n");
    WmManagerDestroyWindow(EaScrMgr(), m_hWinScroll, TRUE, FALSE);
    m_hWinScroll = -1;
    return FALSE;
  }
  pScroll->SetIsChild(TRUE);
  pScroll->SetReservedByWindowSet(TRUE);
  return TRUE;
}

void CWsEditArea::ReleaseScrollBar() {
  // The bar normally went first (children are destroyed before their
  // parent); one still standing no longer calls the adaptor.
  if (CWsScrollControl* pBar = GetScrollControl()) {
    pBar->FadeOutTimerRelease();
    if (m_pEditAreaScrollEventAdaptor != nullptr)
      pBar->RemoveListener(m_pEditAreaScrollEventAdaptor, LISTENER_TYPE_WINDOW);
  }
  delete m_pEditAreaScrollEventAdaptor;
  m_pEditAreaScrollEventAdaptor = nullptr;
  m_hWinScroll = -1;
}

CWsScrollControl* CWsEditArea::GetScrollControl() const {
  if (m_hWinScroll == -1 || !EaScrMgr()->IsWindowValid(m_hWinScroll)) return nullptr;
  VEZU::CWmWindow* w = EaScrMgr()->GetWindow(m_hWinScroll);
  if (w == nullptr || w->GetWindowType() != WINDOW_SCROLL || w->GetAlreadyDestroyed() ||
      EaScrMgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, m_hWinScroll) != GetHandle())
    return nullptr;
  return static_cast<CWsScrollControl*>(w);
}

// ---- Range, position and visibility -----------------------------------------------------------

BOOL CWsEditArea::DrawScrollBar() {
  if (m_hWinScroll == -1) return FALSE;
  if (m_bEnableTensionEffect && IsFocused()) {
    // At the start or the end of the text an overscroll may begin: the
    // library takes the picture of the box it would pull.
    const int y = GetScrollY();
    if (y <= 0 || y >= GetTextLinesTotalHeight() - m_dspTextRect.h) {
      CWsLibSetTensionReady(TRUE);
      const WmRect& b = m_dspTextBoxRect;
      CWsLibTensionReadBackground(GetHandle(), b.x, b.y, b.w, b.h);
    }
  }
  CWsScrollControl* pBar = GetScrollControl();
  if (pBar == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::DrawScrollBar: scroll window is NULL!\n");
    return FALSE;
  }
  const INT32 style = GetWindowStyle();
  const BOOL bThickIndex =
      (style & EDITAREA_STYLE_THICK_BORDER) != 0 && (style & EDITAREA_STYLE_INDEX) != 0;
  const int total = GetTextLinesTotalHeight();
  const int visible = m_dspTextRect.h;
  const BOOL bTaller = total > visible;
  if (bTaller) {
    const int max = total - visible;
    int pos = GetScrollY();
    if (pos < 0) pos = 0;
    if (pos > max) pos = max;
    pBar->SetRange(0, max, visible, total);
    pBar->SetPos(pos);
    // Any change of the thumb's length or place is drawn.
    m_bScrollDraw = m_bEnableTensionEffect || bThickIndex || max != m_prevScrollPosMax ||
                    pos != m_prevScrollPos;
    m_prevScrollPosMax = max;
    m_prevScrollPos = pos;
  } else {
    const BOOL bWasTaller = m_prevScrollPosMax != 0 || m_prevScrollPos != 0;
    pBar->SetRange(0, 0, 0, 0);
    pBar->SetPos(0);
    m_bScrollDraw = !m_bEnableTensionEffect && (bWasTaller || bThickIndex);
    m_prevScrollPosMax = m_prevScrollPos = 0;
  }

  const BOOL bShown = pBar->GetWindowVisibility() == WINDOW_STATE_SHOW;
  if (!bTaller) {
    if (bShown) HideScrollBar();
    return TRUE;
  }
  if (!m_bEnableTensionEffect) {
    if (!bShown) EaScrMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
    pBar->SetFadeInEffect(TRUE);
    if (!bShown) m_bScrollDraw = TRUE;
    return TRUE;
  }
  if ((m_bOnMove || m_bScrollTouchHeld || CWsLibGetTensionEffect()) && IsFocused()) {
    // Touched, dragged or pulled: the bar is seen at full strength.
    pBar->FadeOutTimerRelease();
    if (!bShown) EaScrMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
    pBar->SetFadeInEffect(TRUE);
    m_bScrollFadeDue = FALSE;
    m_bScrollDraw = TRUE;
    return TRUE;
  }
  if (!bShown || m_bScrollFadeDue) return TRUE;
  if (!IsFocused() || pBar->IsOnFadeOut()) {
    // A fade would write back what the bar covered before this drawing.
    HideScrollBar();
    return TRUE;
  }
  // The drag is over: drawn once more where the text stopped, then faded.
  m_bScrollFadeDue = TRUE;
  m_bScrollDraw = TRUE;
  return TRUE;
}

void CWsEditArea::ScrollBarDrawn() {
  if (!m_bScrollFadeDue) return;
  m_bScrollFadeDue = FALSE;
  CWsScrollControl* pBar = GetScrollControl();
  if (pBar != nullptr && !pBar->FadeOutEffect()) HideScrollBar();
}

void CWsEditArea::HideScrollBar() {
  m_bScrollFadeDue = FALSE;
  m_bScrollTouchHeld = FALSE;
  CWsScrollControl* pBar = GetScrollControl();
  if (pBar == nullptr) return;
  pBar->FadeOutTimerRelease();
  if (pBar->GetWindowVisibility() != WINDOW_STATE_HIDE)
    EaScrMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
}

// ---- The bar's notifications ------------------------------------------------------------------

BOOL CWsEditArea::NotifyForScroll(WmState* pState, const WmEvent& event) {
  (void)pState;
  VEZU::CWmWindow* pWindow = EaScrMgr()->GetWindow(event.notify.hDestWindow);
  if (pWindow == nullptr || pWindow->GetWindowType() != WINDOW_SCROLL) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::notifyForScroll : handle = %d \t type = %d\n",
                   (int)event.notify.hDestWindow,
                   pWindow != nullptr ? (int)pWindow->GetWindowType() : -1);
    REQUIRE_TEXT(FALSE, "pWindow->GetWindowType() == WINDOW_SCROLL");
    return FALSE;
  }
  const HWIN hWinEdit = GetHandle();
  BOOL bMoved = FALSE;
  switch (event.notify.nType) {
    case SCROLL_NOTIFY_UP:
    case SCROLL_NOTIFY_DOWN: {
      const BOOL bUp = event.notify.nType == SCROLL_NOTIFY_UP;
      if (bUp ? IsCursorInFirstLine() : IsCursorInLastLine()) return FALSE;
      if (!EaScrMgr()->IsWindowValid(hWinEdit)) {
        SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::notifyForScroll : hDestWindow = %d\n",
                       (int)hWinEdit);
        REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinEdit)");
        return FALSE;
      }
      // A line step is the arrow key; key handling redraws.
      WmEvent key = {};
      key.key.type = EV_KEY_RELEASED;
      key.key.hDestEventHandler = VEZU::CWmWindow::GetEventHandler();
      key.key.hDestWindow = hWinEdit;
      key.key.keyCode = bUp ? EDITAREA_KEY_UP : EDITAREA_KEY_DOWN;
      KeyPressed(GetWmState(), key);
      return TRUE;
    }
    case SCROLL_NOTIFY_PAGEUP:
      bMoved = ScrollMove(GetScrollY() - m_dspTextRect.h);
      break;
    case SCROLL_NOTIFY_PAGEDOWN:
      bMoved = ScrollMove(GetScrollY() + m_dspTextRect.h);
      break;
    case SCROLL_NOTIFY_TOUCHMOVE:
      bMoved = ScrollMove((int)event.notify.param1);
      break;
    default:
      break;
  }
  if (bMoved && EaScrMgr()->IsWindowValid(hWinEdit)) {
    EaScrMgr()->CallDrawWindowNoChangeZOrder(hWinEdit, TRUE, FALSE);
    if (EaScrMgr()->IsWindowValid(hWinEdit)) EaScrMgr()->ShowWindow(hWinEdit);
  }
  return TRUE;
}
