// The scroll bar (CWsScrollControl.h): set-up and colours, range to thumb,
// track geometry, position to thumb, keys with wrap-around, the touch zones
// of arrow and sub-display bars with the 60 ms long-press repeat, and the
// forwarders to the fade effect.
//
// Relies on the widget conventions, the timer adaptor, the window manager
// core, the style sets, the NV manager (sub-display colour), the key
// driver's held-key query, the scroll views and the fade effect.
#include "CWsScrollControl.h"

#include <cmath>
#include <cstdio>

#include "CWsScrollEffect.h"
#include "CWsScrollView.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "StyleSet/CWsStyleSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
constexpr COLOR SCROLL_COLOR_UNSET = 0xF81F;
// Style items the bar takes its colours from.
constexpr int SCROLL_STYLE_ITEM_BG = 0;
constexpr int SCROLL_STYLE_ITEM_FG = 15;
constexpr int SCROLL_FG_OPACITY = 70;
}  // namespace

CWsScrollControl::CWsScrollControl(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_SCROLL, screen, hParent, "UNKNOWN"),
      m_pScrollEffect(nullptr),
      m_pScrollView(nullptr),
      m_pTimer(nullptr),
      m_rcThumb{0, 0, 0, 0},
      m_rcScrollBar{0, 0, 0, 0},
      m_nPosMin(0),
      m_nPosMax(0),
      m_nIncScroll(0.0f),
      m_nPosScroll(0),
      m_nPosTouchScroll(0),
      m_nPosThumbMin(0),
      m_nPosThumbMax(0),
      m_nTouchPosY(0),
      m_bScrollFocus(FALSE),
      m_scrollColor(SCROLL_COLOR_UNSET) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsScrollControl");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsScrollControl::~CWsScrollControl() {
  delete m_pScrollView;
  m_pScrollView = nullptr;
  if (m_pScrollEffect != nullptr) {
    m_pScrollEffect->ReleaseFadeOutInfo();
    delete m_pScrollEffect;
    m_pScrollEffect = nullptr;
  }
  ReleaseTimer();
}

// ---- Set-up --------------------------------------------------------------------------------

BOOL CWsScrollControl::Initialize() {
  SetBorderType(1);
  SetBgColor(WsGetColor(this, WS_COLOR_SCROLL_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_SCROLL_FG));
  SetFont(WsGetFont(this, WS_FONT_SCROLL));
  AdjustClientRect();
  m_rcThumb = WmRect{0, 0, 0, 0};
  m_rcScrollBar = WmRect{0, 0, 0, 0};
  m_nPosMin = m_nPosMax = m_nPosScroll = m_nPosTouchScroll = 0;
  m_nPosThumbMin = m_nPosThumbMax = 0;
  m_nIncScroll = 0.0f;
  m_nTouchPosY = 0;
  m_pTimer = nullptr;
  m_bScrollFocus = FALSE;
  m_scrollColor = SCROLL_COLOR_UNSET;
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  if (bTouch)
    m_pScrollView = new CWsScrollTouchView(this);
  else
    m_pScrollView = new CWsScrollNormalView(this);
  m_pScrollEffect = new CWsScrollEffect(this, bTouch);
  if (m_pScrollView == nullptr || m_pScrollEffect == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  m_pScrollEffect->InitFadeOutInfo(TRUE);
  SetDefaultColor();
  return TRUE;
}

BOOL CWsScrollControl::Resize() {
  const INT32 border = GetBorderType() == 1 ? WsGetShape(this, WS_SHAPE_SCROLL_BORDER_WIDTH) : 0;
  SetLeftBorder(border);
  SetRightBorder(border);
  SetTopBorder(border);
  SetBottomBorder(border);
  SetFont(WsGetFont(this, WS_FONT_SCROLL));
  if (!HasStyle(SCROLL_STYLE_HORIZONTAL)) {
    SetBgColor(WsGetColor(this, WS_COLOR_SCROLL_BG));
    SetFgColor(WsGetColor(this, WS_COLOR_SCROLL_FG));
  }
  AdjustClientRect();
  if (m_pScrollEffect != nullptr) m_pScrollEffect->InitFadeOutInfo(FALSE);
  SetDefaultColor();
  return TRUE;
}

BOOL CWsScrollControl::SetDefaultColor() {
  CWsStyleSet* pStyleSet = CWsStyleSet::GetLocal(GetHandle());
  if (pStyleSet == nullptr) return FALSE;
  if (HasStyle(SCROLL_STYLE_SUB_LCD)) {
    SetBgColor(0);
    SetBgOpacityLevel(100, TRUE);
    SetFgColor(RGB32toRGB555((UINT32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR)));
    return TRUE;
  }
  CWsStyleSetItem* pBg = pStyleSet->GetItem((WsStyleID)SCROLL_STYLE_ITEM_BG);
  CWsStyleSetItem* pFg = pStyleSet->GetItem((WsStyleID)SCROLL_STYLE_ITEM_FG);
  if (pBg != nullptr) {
    SetBgColor(RGB32toRGB555(pBg->GetColorWithBrightness()));
    SetBgOpacityLevel(pBg->GetOpacity(), TRUE);
  }
  if (pFg != nullptr) {
    const COLOR fg = RGB32toRGB555(pFg->GetColorWithBrightness());
    m_scrollColor = fg;
    SetFgColor(fg);
    SetFgOpacityLevel(SCROLL_FG_OPACITY, TRUE);
  }
  return TRUE;
}

BOOL CWsScrollControl::OnReloadLayout() {
  WmRect rect = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &rect) == 1) SetWindowRect(rect);
  return TRUE;
}

// ---- Range and position ----------------------------------------------------------------------

BOOL CWsScrollControl::SetRange(int posMin, int posMax, int amountView, int amountData) {
  m_nPosMin = posMin;
  m_nPosMax = posMax;
  const float ratio = amountData != 0 ? (float)amountView / (float)amountData : 1.0f;
  if (!(ratio < 1.0f)) return TRUE;  // everything visible

  const WmRect& win = GetWindowRect();
  m_rcScrollBar.w = win.w;
  if (HasStyle(SCROLL_STYLE_ARROW)) {
    m_rcScrollBar.y = win.y + SCROLL_ARROW_ZONE;
    m_rcScrollBar.h = win.h - SCROLL_ARROW_ZONE;
  } else {
    m_rcScrollBar.h = win.h;
  }

  int travel = 0;
  if (IsVerticalGeometry()) {
    int length = m_rcScrollBar.h;
    if (HasStyle(SCROLL_STYLE_ARROW))
      length = m_rcScrollBar.h - SCROLL_ARROW_ZONE;
    else if (HasStyle(SCROLL_STYLE_SUB_LCD))
      length = WsGetShape(this, WS_SHAPE_SCROLL_SUB_LCD_HEIGHT);
    int thumb = posMin == posMax ? length : (int)((float)length * ratio);
    if (thumb < SCROLL_THUMB_MIN_LENGTH) thumb = SCROLL_THUMB_MIN_LENGTH;
    m_rcThumb.h = thumb;
    m_rcThumb.w = m_rcScrollBar.w;
    if (HasStyle(SCROLL_STYLE_ARROW)) m_nPosThumbMin = m_rcScrollBar.y;
    m_nPosThumbMax = m_rcScrollBar.h - thumb;
    travel = length - thumb;
  } else if (HasStyle(SCROLL_STYLE_HORIZONTAL)) {
    const int length = m_rcScrollBar.w;
    int thumb = posMin == posMax ? length : (int)((float)length * ratio);
    if (thumb < SCROLL_THUMB_MIN_LENGTH) thumb = SCROLL_THUMB_MIN_LENGTH;
    m_rcThumb.w = thumb;
    m_rcThumb.h = m_rcScrollBar.h;
    travel = length - thumb;
    m_nPosThumbMax = travel;
  }

  if (posMin != posMax) m_nIncScroll = (float)travel * (1.0f / (float)(posMax - posMin));
  if (m_nIncScroll == 0.0f || std::fpclassify(m_nIncScroll) == FP_SUBNORMAL) m_nIncScroll = 1.0f;
  SetFadeOutThumbInfo();
  return TRUE;
}

BOOL CWsScrollControl::GetRange(int* pPosMin, int* pPosMax) {
  if (pPosMin != nullptr) *pPosMin = m_nPosMin;
  if (pPosMax != nullptr) *pPosMax = m_nPosMax;
  return TRUE;
}

BOOL CWsScrollControl::SetPos(int posScroll) {
  if (posScroll < m_nPosMin) posScroll = m_nPosMin;
  if (posScroll > m_nPosMax) posScroll = m_nPosMax;
  m_nPosScroll = posScroll;
  return TRUE;
}

BOOL CWsScrollControl::SetScrollColor(COLOR color) {
  m_scrollColor = color;
  return TRUE;
}

// ---- Geometry --------------------------------------------------------------------------------

BOOL CWsScrollControl::ScrollResize(WmState*, const WmEvent&, BOOL bFlagThumbResize) {
  const WmRect& win = GetWindowRect();
  if (HasStyle(SCROLL_STYLE_ARROW)) {
    m_rcScrollBar.y = SCROLL_ARROW_ZONE;
    m_rcScrollBar.h = win.h - SCROLL_ARROW_ZONE;
  } else if (HasStyle(SCROLL_STYLE_SUB_LCD)) {
    m_rcScrollBar.y = (win.h - WsGetShape(this, WS_SHAPE_SCROLL_SUB_LCD_HEIGHT)) / 2;
    m_rcScrollBar.h = win.h - m_rcScrollBar.y;
  } else {
    m_rcScrollBar.y = 0;
    m_rcScrollBar.h = win.h;
  }
  m_rcScrollBar.x = 0;
  m_rcScrollBar.w = win.w;

  const BOOL bVertical = IsVerticalGeometry();
  if (bVertical || HasStyle(SCROLL_STYLE_HORIZONTAL)) {
    m_rcThumb.x = 0;
    m_rcThumb.y = 0;
    if (!bFlagThumbResize) {
      const int side = bVertical ? m_rcScrollBar.w - 2 : m_rcScrollBar.h - 2;
      m_rcThumb.w = m_rcThumb.h = side;
    }
  }
  if (bVertical) {
    m_nPosThumbMin = m_rcScrollBar.y;
    m_nPosThumbMax = m_rcScrollBar.h - m_rcThumb.h;
    if (m_nPosThumbMin < 0) m_nPosThumbMin = 0;
    if (m_nPosThumbMax < 0) m_nPosThumbMax = 0;
  } else if (HasStyle(SCROLL_STYLE_HORIZONTAL)) {
    m_nPosThumbMin = 0;
    m_nPosThumbMax = m_rcScrollBar.w - m_rcThumb.w;
  }
  if (HasStyle(SCROLL_STYLE_ARROW))
    ASSERT_TEXT(m_nPosThumbMin >= 0 && m_nPosThumbMax >= m_nPosThumbMin,
                "m_nPosThumbMin >= 0 && m_nPosThumbMax >= m_nPosThumbMin");
  return TRUE;
}

BOOL CWsScrollControl::SetThumbRect() {
  const BOOL bVertical = IsVerticalGeometry();
  if (!bVertical && !HasStyle(SCROLL_STYLE_HORIZONTAL)) return TRUE;
  const int length = bVertical ? m_rcThumb.h : m_rcThumb.w;
  int lead;
  if (m_nPosScroll == m_nPosMin) {
    lead = m_nPosThumbMin;
  } else {
    lead = (int)((float)(m_nPosScroll - m_nPosMin) * m_nIncScroll) + m_nPosThumbMin;
    if (lead > m_nPosThumbMax || m_nPosScroll == m_nPosMax) {
      lead = m_nPosThumbMax;
      // A very short thumb stops short of the end so that it stays visible
      // against the track's last pixels.
      if (length < SCROLL_THUMB_END_LENGTH &&
          m_nPosThumbMax - (SCROLL_THUMB_END_LENGTH - length) >= 0)
        lead = m_nPosThumbMax - (SCROLL_THUMB_END_LENGTH - length);
    }
  }
  if (bVertical)
    m_rcThumb.y = lead;
  else
    m_rcThumb.x = lead;
  return TRUE;
}

// ---- Drawing ---------------------------------------------------------------------------------

BOOL CWsScrollControl::Draw(WmState* pState, const WmEvent& event) {
  return m_pScrollView != nullptr ? m_pScrollView->Draw(pState, event) : FALSE;
}

void CWsScrollControl::Redraw() {
  pWindowManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, FALSE);
}

void CWsScrollControl::RedrawAndShow() {
  const HWIN h = GetHandle();
  Redraw();
  if (pWindowManager->IsWindowValid(h)) pWindowManager->ShowWindow(h);
}

BOOL CWsScrollControl::NotifySelf(UINT16 code, ULONG param1) {
  const HWIN h = GetHandle();
  return pWindowManager->NotifyWindow(h, h, code, param1, 0, nullptr);
}

// ---- Keys ------------------------------------------------------------------------------------

BOOL CWsScrollControl::KeyPressed(WmState*, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  // The window core's left, up, down and right key codes (0xC1..0xC4).
  const UINT16 key = event.key.keyCode;
  int step = 0;
  if (key == VK_HP_LEFT || key == VK_HP_UP)
    step = -1;
  else if (key == VK_HP_DOWN || key == VK_HP_RIGHT)
    step = 1;
  if (step == 0) return TRUE;
  // A key a list passed on carries the list's window type in its first
  // spare word: the list has moved already, the bar only shows it.
  if ((UINT32)event.key.param == (UINT32)WINDOW_LIST) {
    Redraw();
    return TRUE;
  }
  if (!HasStyle(SCROLL_STYLE_HORIZONTAL | SCROLL_STYLE_VERTICAL)) return TRUE;
  int pos = m_nPosScroll + step;
  if (step < 0 && m_nPosScroll <= m_nPosMin)
    pos = m_nPosMax;
  else if (step > 0 && m_nPosScroll >= m_nPosMax)
    pos = m_nPosMin;
  SetPos(pos);
  RedrawAndShow();
  return TRUE;
}

BOOL CWsScrollControl::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Touch -----------------------------------------------------------------------------------

int CWsScrollControl::TopLimit() const {
  return HasStyle(SCROLL_STYLE_ARROW) ? SCROLL_ARROW_ZONE : 0;
}

int CWsScrollControl::BottomLimit() const {
  const int h = GetWindowRect().h;
  return HasStyle(SCROLL_STYLE_ARROW) ? h - SCROLL_ARROW_ZONE : h;
}

CWsScrollControl::Zone CWsScrollControl::ZoneAt(int y) const {
  const int top = TopLimit(), bottom = BottomLimit();
  const int thumbTop = m_rcThumb.y, thumbBottom = m_rcThumb.y + m_rcThumb.h;
  if (y > 0 && y <= top) return ZONE_UP;
  if (y > top && y <= thumbTop) return ZONE_PAGEUP;
  if (y > thumbBottom && y <= bottom) return ZONE_PAGEDOWN;
  if (y > bottom) return ZONE_DOWN;
  if (y >= thumbTop && y <= thumbBottom) return ZONE_THUMB;
  return ZONE_NONE;
}

BOOL CWsScrollControl::TouchIndicated(WmState*, const WmEvent&) {
  return NotifySelf(SCROLL_NOTIFY_TOUCHFOCUS, 0);
}

BOOL CWsScrollControl::TouchPressed(WmState*, const WmEvent& event) {
  if (!HasStyle(SCROLL_STYLE_ARROW | SCROLL_STYLE_SUB_LCD)) return TRUE;
  const int y = event.touch.rectY;
  m_nTouchPosY = y;
  if (y < 0 || y > GetWindowRect().h) return TRUE;
  m_bScrollFocus = TRUE;
  m_nPosTouchScroll = m_nPosScroll;
  const HWIN h = GetHandle();
  Redraw();
  switch (ZoneAt(y)) {
    case ZONE_UP:
      NotifySelf(SCROLL_NOTIFY_UP, 0);
      break;
    case ZONE_PAGEUP:
      NotifySelf(SCROLL_NOTIFY_PAGEUP, 0);
      break;
    case ZONE_PAGEDOWN:
      NotifySelf(SCROLL_NOTIFY_PAGEDOWN, 0);
      break;
    case ZONE_DOWN:
      NotifySelf(SCROLL_NOTIFY_DOWN, 0);
      break;
    default:
      break;
  }
  if (pWindowManager->IsWindowValid(h)) pWindowManager->ShowWindow(h);
  return TRUE;
}

BOOL CWsScrollControl::TouchMoved(WmState*, const WmEvent& event) {
  ReleaseTimer();
  if (!HasStyle(SCROLL_STYLE_ARROW | SCROLL_STYLE_SUB_LCD)) return TRUE;
  const WmRect& win = GetWindowRect();
  const int startY = event.touch.startY;
  if (HasStyle(SCROLL_STYLE_ARROW) &&
      (startY < SCROLL_ARROW_ZONE || startY > win.h - SCROLL_ARROW_ZONE))
    return TRUE;
  const int x = event.touch.rectX, y = event.touch.rectY;
  if (x > 0 && x <= win.w + 2 && y > 0 && y <= win.h - 1) {
    m_bScrollFocus = TRUE;
    const int dy = y - startY;
    int thumbY = m_rcThumb.y + dy;
    if (thumbY < m_nPosThumbMin) thumbY = m_nPosThumbMin;
    if (thumbY > m_nPosThumbMax) thumbY = m_nPosThumbMax;
    m_rcThumb.y = thumbY;
    const float inc = m_nIncScroll != 0.0f ? m_nIncScroll : 1.0f;
    SetPos(m_nPosTouchScroll + (int)((float)dy / inc));
    const HWIN h = GetHandle();
    RedrawAndShow();
    if (pWindowManager->IsWindowValid(h)) NotifySelf(SCROLL_NOTIFY_TOUCHMOVE, (ULONG)m_nPosScroll);
    return TRUE;
  }
  if (m_bScrollFocus) {
    m_bScrollFocus = FALSE;
    RedrawAndShow();
  }
  return TRUE;
}

BOOL CWsScrollControl::TouchReleased(WmState*, const WmEvent&) {
  ReleaseTimer();
  m_bScrollFocus = FALSE;
  const HWIN h = GetHandle();
  if (NotifySelf(SCROLL_NOTIFY_TOUCHRELEASE, 0) && pWindowManager->IsWindowValid(h))
    RedrawAndShow();
  return TRUE;
}

BOOL CWsScrollControl::TouchFlicked(WmState* pState, const WmEvent& event) {
  return TouchReleased(pState, event);
}

BOOL CWsScrollControl::TouchFocusIn(WmState*, const WmEvent&) {
  if (HasStyle(SCROLL_STYLE_ARROW)) Redraw();
  return TRUE;
}

BOOL CWsScrollControl::TouchFocusOut(WmState*, const WmEvent&) {
  m_bScrollFocus = FALSE;
  if (HasStyle(SCROLL_STYLE_ARROW)) Redraw();
  return TRUE;
}

BOOL CWsScrollControl::TouchLongPressed(WmState*, const WmEvent& event) {
  if (!HasStyle(SCROLL_STYLE_ARROW | SCROLL_STYLE_SUB_LCD)) return TRUE;
  const int y = event.touch.rectY;
  m_nTouchPosY = y;
  if (y < 0 || y > GetWindowRect().h) {
    m_bScrollFocus = FALSE;
    Redraw();
    ReleaseTimer();
    return FALSE;
  }
  if (y >= m_rcThumb.y && y <= m_rcThumb.y + m_rcThumb.h) {
    m_nPosTouchScroll = m_nPosScroll;
    ReleaseTimer();
    return TRUE;
  }
  if (m_pTimer == nullptr) {
    char name[64];
    std::snprintf(name, sizeof(name), "ScrollTouchLongPressTimer_%d", (int)GetHandle());
    m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTimer == nullptr) {
      SysDebugPrintf(MID_EXCEPTION, "TouchLongPressed: WmCreateTimer() is failed!\n");
      m_bScrollFocus = FALSE;
      Redraw();
      return FALSE;
    }
  } else if (m_pTimer->IsTimerActive()) {
    SysDebugPrintf(MID_WINSET, "TouchLongPressed: Timer is running\n");
    return TRUE;
  }
  if (!m_pTimer->StartTimer(SCROLL_REPEAT_PERIOD_MS)) {
    ReleaseTimer();
    SysDebugPrintf(MID_EXCEPTION, "KeyLongPressed: StartTimer Fail.\n");
    m_bScrollFocus = FALSE;
    Redraw();
    return FALSE;
  }
  return TRUE;
}

void CWsScrollControl::OnTimer(CWsTimerAdaptor*) {
  UINT16 code = 0;
  switch (ZoneAt(m_nTouchPosY)) {
    case ZONE_UP:
      if (m_rcThumb.y <= TopLimit()) return;  // at the top: stop, timer kept
      code = SCROLL_NOTIFY_UP;
      break;
    case ZONE_PAGEUP:
      code = SCROLL_NOTIFY_PAGEUP;
      break;
    case ZONE_PAGEDOWN:
      code = SCROLL_NOTIFY_PAGEDOWN;
      break;
    case ZONE_DOWN:
      if (m_rcThumb.y + m_rcThumb.h >= BottomLimit()) return;  // at the bottom
      code = SCROLL_NOTIFY_DOWN;
      break;
    case ZONE_THUMB:
      m_nPosTouchScroll = m_nPosScroll;
      ReleaseTimer();
      return;
    default:
      return;
  }
  const HWIN h = GetHandle();
  NotifySelf(code, 0);
  // The owner may have destroyed the bar while handling the notification.
  if (!pWindowManager->IsWindowValid(h) || pWindowManager->GetWindow(h) != this) return;
  if (m_pTimer != nullptr && _KeyIsOn())
    m_pTimer->StartTimer(SCROLL_REPEAT_PERIOD_MS);
  else
    ReleaseTimer();
}

void CWsScrollControl::ReleaseTimer() {
  delete m_pTimer;
  m_pTimer = nullptr;
}

// ---- Forwarders to the fade effect -------------------------------------------------------------

BOOL CWsScrollControl::FadeInEffect() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->FadeInEffect() : FALSE;
}
BOOL CWsScrollControl::FadeOutEffect() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->FadeOutEffect() : FALSE;
}
BOOL CWsScrollControl::FadeOutTimerRelease() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->FadeOutTimerRelease() : FALSE;
}
BOOL CWsScrollControl::ReadBackground() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->ReadBackground() : FALSE;
}
BOOL CWsScrollControl::IsOnFadeOut() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->IsOnFadeOut() : FALSE;
}
BOOL CWsScrollControl::DrawBackground() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->DrawBackground() : FALSE;
}
BOOL CWsScrollControl::SetThumbPos(int dy, int dh) {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->SetThumbPos(dy, dh) : FALSE;
}
BOOL CWsScrollControl::GetThumbPos(int* pY, int* pH) {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->GetThumbPos(pY, pH) : FALSE;
}
BOOL CWsScrollControl::SetFadeInEffect(BOOL bFadeIn) {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->SetFadeInEffect(bFadeIn) : FALSE;
}
BOOL CWsScrollControl::SetFadeOutThumbInfo() {
  return m_pScrollEffect != nullptr ? m_pScrollEffect->SetFadeOutThumbInfo() : TRUE;
}
