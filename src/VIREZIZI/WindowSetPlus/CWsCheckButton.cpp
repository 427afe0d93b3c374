// The check button (CWsCheckButton.h): creation, theme colours, drawing
// of the highlight, mark, user bitmap and label, the sliding label and its
// timer, and the touch, key and focus events.
//
// Relies on the bitmap button, the widget timers, the window core, the
// resource manager's window bitmaps and forms, the NV manager and the
// application sound service.
#include "CWsCheckButton.h"

#include <cstdio>
#include <cstring>

#include "CWsDialogEx.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Integer NV items of the theme that hold RGB565 colours: the widget set's
// copy of the colour table, and item 78, which the catalogue names as the
// drive profile's tone volume and the check box reads as the label colour
// of an unfocused box on a popup.
COLOR NvColor(int item) { return (COLOR)NvGetInt(item); }

int TextLength(const MCHAR* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The three colours of one situation: window foreground, window
// background, label.
struct CheckColors {
  COLOR fg, bg, label;
};

}  // namespace

CWsCheckButton::CWsCheckButton(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                               const WmRect& rect)
    : CWsTouchButton(windowType, screen, hWinParent, rect),
      m_bSetUserFgColor(FALSE),
      m_textColor(0),
      m_bSelect(FALSE),
      m_nSlideTextX(0),
      m_hSlideTimerAdaptor(nullptr),
      m_rcSlideRect{0, 0, 0, 0},
      m_bSlide(FALSE),
      m_bKeyInput(TRUE),
      m_bIsTouchPressed(FALSE),
      m_bIsBitmapTouchPressed(FALSE),
      m_bInitDraw(TRUE),
      m_rcCheckBoxRect(rect),
      m_rcBitmapRect{0, 0, 0, 0},
      m_bUserUnderline(TRUE),
      m_bSlideTextFlag(FALSE),
      m_bFocusNone(FALSE) {
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  SetClassName(windowType == WINDOW_RADIO ? "CWsRadioButton" : "CWsCheckButton");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsCheckButton::~CWsCheckButton() { InitSlideTimer(); }

CWsCheckButton* CWsCheckButton::Create(HWIN hWinParent, int checkStyle, int x, int y, int w, int h,
                                       WsListenerVector* pWinListeners) {
  if (checkStyle < 0 || checkStyle > CHECK_STYLE_POPUP) return nullptr;
  return CWsWidgetFactory<CWsCheckButton, WINDOW_CHECK>::CreateSized(
      hWinParent, x, y, w, h, checkStyle == CHECK_STYLE_STATEONLY, WS_SHAPE_CHECK_STATEONLY_WIDTH,
      WS_SHAPE_CHECK_STATEONLY_HEIGHT, pWinListeners, [&](const WmRect& rect) {
        return new CWsCheckButton(WINDOW_CHECK, CWmLibGetScreen(hWinParent), hWinParent, checkStyle,
                                  rect);
      });
}

CWsCheckButton* CWsCheckButton::CreateInForm(HWIN hWinParent, int checkStyle, INT32 did, INT32 form,
                                             INT32 item, WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  if (checkStyle < 0 || checkStyle > CHECK_STYLE_POPUP) return nullptr;
  return CWsWidgetFactory<CWsCheckButton, WINDOW_CHECK>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& rect) {
        return Create(hWinParent, checkStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

BOOL CWsCheckButton::Initialize() {
  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_CHECK_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_CHECK_FG));
  SetFont(WsGetFont(this, WS_FONT_CHECK));
  m_textColor = WsGetColor(this, WS_COLOR_CHECK_FG);
  m_bSelect = FALSE;
  m_hSlideTimerAdaptor = nullptr;
  m_bSlide = FALSE;
  m_bSlideTextFlag = FALSE;
  m_bKeyInput = TRUE;
  m_bIsTouchPressed = m_bIsBitmapTouchPressed = FALSE;
  m_bInitDraw = TRUE;
  m_bUserUnderline = TRUE;
  m_bFocusNone = FALSE;
  m_rcBitmapRect = {0, 0, 0, 0};
  return TRUE;
}

BOOL CWsCheckButton::Resize() {
  const INT32 width = GetBorderType() == 1 ? WsGetShape(this, WS_SHAPE_CHECK_BORDER_WIDTH) : 0;
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(width);
    SetRightBorder(width);
    SetTopBorder(width);
    SetBottomBorder(width);
  }
  AdjustAbsClientRect();
  if (GetWindowType() == WINDOW_CHECK) SetTouchColor();
  return TRUE;
}

// ---- Setters -------------------------------------------------------------------------------

BOOL CWsCheckButton::SetBitmap(const WmPoint* pt, WmBitmap* pbm) {
  m_ptNormal = pt != nullptr ? *pt : WmPoint{0, 0};
  m_pbmNormal = pbm;
  return TRUE;
}

BOOL CWsCheckButton::GetBitmap(WmPoint* pt, WmBitmap** ppbm) {
  if (pt != nullptr) *pt = m_ptNormal;
  if (ppbm != nullptr) *ppbm = m_pbmNormal;
  return TRUE;
}

BOOL CWsCheckButton::SetSelect(BOOL b) {
  m_bSelect = b;
  return TRUE;
}

BOOL CWsCheckButton::SetUnderline(BOOL b) {
  m_bUserUnderline = b;
  return TRUE;
}

BOOL CWsCheckButton::SetFocusNone(BOOL b) {
  m_bFocusNone = b;
  return TRUE;
}

BOOL CWsCheckButton::SetBitmapRegion(const WmRect& rect) {
  m_rcBitmapRect = rect;
  return TRUE;
}

BOOL CWsCheckButton::CheckInBitmapRegion(INT32 x, INT32 y) const {
  const WmRect& r = m_rcBitmapRect;
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

// ---- Colours -------------------------------------------------------------------------------

BOOL CWsCheckButton::ThemeTypeIs(INT32 n) { return NvGetInt(NV_SI_MY_THEME_STYLE) == n; }

BOOL CWsCheckButton::IsFocusOfMain() const {
  return CWsLibGetFocusWindowByMain(GetHandle()) == GetHandle();
}

BOOL CWsCheckButton::ParentTensionRunning() const {
  VEZU::CWmWindow* parent = GetParentWindow();
  if (parent == nullptr || parent->GetWindowType() != WINDOW_DIALOGEX) return FALSE;
  const CWsDialogEx* d = dynamic_cast<const CWsDialogEx*>(parent);
  return d != nullptr && d->GetTensionRunning();
}

BOOL CWsCheckButton::IsHighlighted() const {
  return !m_bFocusNone && !ParentTensionRunning() &&
         ((m_bIsTouchPressed && !m_bIsBitmapTouchPressed) ||
          (CWsLibIsScreenHorizontal(GetHandle()) && IsFocusOfMain()));
}

void CWsCheckButton::SetTouchColor() {
  const BOOL bHighlighted = IsHighlighted();
  const INT32 style = GetWindowStyle();
  CheckColors c;
  if (style == CHECK_STYLE_SNS_APP) {
    c = {0, 0xFFFF, 0};
  } else if (!bHighlighted || m_bInitDraw) {
    if (ThemeTypeIs(3))
      c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_150), WsGetColor(this, WS_COLOR_CHECK_NOFOCUS_INNER),
           NvColor(NV_SI_WINSET_COLOR_ENTRY_150)};
    else if (style == CHECK_STYLE_POPUP)
      c = {NvColor(NV_SI_MODE_DRIVE_TONE_VOLUME), WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER),
           WsGetColor(this, WS_COLOR_CHECK_ON_POPUP_NOFOCUS_TEXT)};
    else
      c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_32), WsGetColor(this, WS_COLOR_CHECK_NOFOCUS_INNER),
           NvColor(NV_SI_WINSET_COLOR_ENTRY_32)};
  } else if (style == CHECK_STYLE_POPUP) {
    c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_2), WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER),
         NvColor(NV_SI_WINSET_COLOR_ENTRY_2)};
  } else {
    c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_1), WsGetColor(this, WS_COLOR_CHECK_FOCUS_INNER),
         NvColor(NV_SI_WINSET_COLOR_ENTRY_1)};
  }
  if (!GetEnable() && style != CHECK_STYLE_SNS_APP) {
    if (style == CHECK_STYLE_POPUP)
      c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_32), WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER),
           WsGetColor(this, WS_COLOR_CHECK_ON_POPUP_NOFOCUS_TEXT)};
    else
      c = {NvColor(NV_SI_WINSET_COLOR_ENTRY_33), WsGetColor(this, WS_COLOR_CHECK_NOFOCUS_INNER),
           NvColor(NV_SI_WINSET_COLOR_ENTRY_33)};
  }
  SetFgColor(c.fg);
  SetBgColor(c.bg);
  m_textColor = c.label;
}

BOOL CWsCheckButton::DrawFocusedRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  if (!pWindowManager->IsTouchScreen()) return WmClearGCRectArea(hGC, x + 1, y + 1, w - 1, h - 2);
  COLOR fill;
  if (ThemeTypeIs(4))
    fill = NvColor(m_bIsTouchPressed ? NV_SI_WINSET_COLOR_ENTRY_164 : NV_SI_WINSET_COLOR_ENTRY_166);
  else if (m_bIsTouchPressed)
    fill = WsGetColor(this, WS_COLOR_CHECK_FOCUS_INNER);
  else
    fill = GetWindowStyle() == CHECK_STYLE_SNS_APP ? 0xFFFF : NvColor(NV_SI_WINSET_COLOR_ENTRY_156);
  return WmDrawFilledRect(hGC, fill, x, y, w, h);
}

BOOL CWsCheckButton::DrawUnFocusedRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_CHECK_BG), x, y, w, h);
  if (m_bUserUnderline)
    WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_CHECK_NOFOCUS_BOTTOM_SIDE), x, y + h - 1, w, 1);
  return TRUE;
}

BOOL CWsCheckButton::DrawDisabledRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  return DrawUnFocusedRect(hGC, x, y, w, h);
}

// ---- Label ---------------------------------------------------------------------------------

void CWsCheckButton::SetTextAlign(HGC hGC, WmPoint* pPos, const WmRect& rect) {
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
  if (!m_bSlideTextFlag) {
    switch (m_nAlignH) {
      case BUTTON_ALIGN_LEFT:
        pPos->x += rect.x + 3;
        break;
      case BUTTON_ALIGN_CENTER: {
        INT32 dx = (rect.w - tw) / 2 + rect.x + 1;
        if (dx < rect.x + 2) dx = rect.x + 2;
        pPos->x += dx;
        break;
      }
      case BUTTON_ALIGN_RIGHT: {
        INT32 dx = rect.w - (tw + 3);
        if (dx < 0) dx = 0;
        pPos->x += dx;
        break;
      }
      default:
        NEVER_GET_HERE();
        break;
    }
  }
  switch (m_nAlignV) {
    case BUTTON_ALIGN_TOP:
      pPos->y = 0;
      break;
    case BUTTON_ALIGN_MIDDLE:
      pPos->y = (rect.h - th) / 2 + rect.y + 1;
      break;
    case BUTTON_ALIGN_BOTTOM:
      pPos->y = rect.h - th;
      break;
    default:
      NEVER_GET_HERE();
      break;
  }
}

void CWsCheckButton::ShortenedLabel(HGC hGC, INT32 width, MCHAR* out, int outChars) const {
  int n = TextLength(m_mszText);
  if (n > outChars - 1) n = outChars - 1;
  if (n > CHECK_TEXT_LENGTH) n = CHECK_TEXT_LENGTH;
  memcpy(out, m_mszText, sizeof(MCHAR) * n);
  out[n] = 0;
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, out, &tw, &th);
  // Each step keeps one character less, the last kept one replaced by the
  // mark.
  for (int keep = n; keep >= 1 && tw >= width; --keep) {
    out[keep - 1] = WM_TEXT_SHORT_MARK;
    out[keep] = 0;
    WmGetGCTextExtent(hGC, out, &tw, &th);
  }
}

BOOL CWsCheckButton::EnsureSlideTimer(const char* format) {
  if (m_hSlideTimerAdaptor == nullptr) {
    char name[32];
    snprintf(name, sizeof(name), format, GetHandle());
    m_hSlideTimerAdaptor = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_hSlideTimerAdaptor == nullptr) return FALSE;
    if (!m_hSlideTimerAdaptor->StartTimer(CHECK_SLIDE_PERIOD_MS)) {
      InitSlideTimer();
      return FALSE;
    }
  }
  return TRUE;
}

void CWsCheckButton::InitSlideTimer() {
  delete m_hSlideTimerAdaptor;
  m_hSlideTimerAdaptor = nullptr;
}

void CWsCheckButton::DrawSlidingLabel(HGC hGC) const {
  // The label moves inside its own place and never over the mark.
  WmSetClipRect(hGC, m_rcSlideRect.x, m_rcSlideRect.y, m_rcSlideRect.w, m_rcSlideRect.h);
  WmDrawText(hGC, m_nSlideTextX + m_rcSlideRect.x, m_rcSlideRect.y, m_mszText);
  WmResetClipRect(hGC);
}

BOOL CWsCheckButton::DrawSlideStyleText(HGC hGC) {
  m_bSlideTextFlag = TRUE;
  WmSetFgColor(hGC, m_textColor);
  if (m_bIsTouchPressed) {
    if (!EnsureSlideTimer("CheckSlideTimer_%d")) return FALSE;
    DrawSlidingLabel(hGC);
    return TRUE;
  }
  MCHAR label[CHECK_TEXT_LENGTH + 1];
  ShortenedLabel(hGC, m_rcSlideRect.w, label, CHECK_TEXT_LENGTH + 1);
  WmDrawText(hGC, m_rcSlideRect.x, m_rcSlideRect.y, label);
  return TRUE;
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsCheckButton::Draw(WmState*, const WmEvent& event) {
  const HGC hGC = WmCreateWindowGC(VEZU::DestWindowOf(event));
  if (hGC == -1) return FALSE;
  SetTouchColor();
  WmSetBgColor(hGC, GetBgColor());
  WmSetFgColor(hGC, GetFgColor());
  WmClearGC(hGC);
  const INT32 fh = WmGetFontMaxHeight(WmGetFont(hGC));
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const INT32 style = GetWindowStyle();
  const BOOL bEnabled = GetEnable();
  if (style != CHECK_STYLE_STATEONLY && style != CHECK_STYLE_SETUP_WIZARD && bEnabled &&
      !m_bInitDraw && IsHighlighted())
    DrawFocusedRect(hGC, 0, 0, w, h);
  // The mark's margin from the right edge (the mark is centred vertically).
  const INT32 m =
      WsGetShape(this, style == CHECK_STYLE_STATEONLY ? WS_SHAPE_CHECK_NOBORDER_LEFT_MARGIN
                       : style == CHECK_STYLE_POPUP   ? WS_SHAPE_CHECK_ON_POPUP_LEFT_MARGIN
                                                      : WS_SHAPE_CHECK_LEFT_MARGIN);
  INT32 index;
  if (!bEnabled)
    index = m_bSelect ? CHECK_MARK_DISABLED_ON : CHECK_MARK_DISABLED_OFF;
  else if (m_bIsBitmapTouchPressed && !ParentTensionRunning())
    index = ThemeTypeIs(4) ? (m_bSelect ? CHECK_MARK_THEME4_TOUCH_ON : CHECK_MARK_THEME4_TOUCH_OFF)
                           : (m_bSelect ? CHECK_MARK_TOUCH_ON : CHECK_MARK_TOUCH_OFF);
  else
    index = m_bSelect ? CHECK_MARK_ON : CHECK_MARK_OFF;
  char file[NV_STR_LEN_MAX];
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_CHECK_BITMAP_FILE, file);
  WmBitmap* pMark = file[0] != '\0' ? _RsrcLoadWindowBitmap(file, index) : nullptr;
  // The first draw is over; the touch flags stay until the finger lifts,
  // so that the label keeps sliding while the button is held.
  m_bInitDraw = FALSE;
  if (pMark == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsCheckButton::Draw: bitmap %s %d is missing\n", file, index);
    WmDeleteGC(hGC);
    return FALSE;
  }
  const INT32 mx = w - pMark->rectW - m, my = (h - pMark->rectH) / 2;
  WmDrawBitmap(hGC, mx, my, pMark);
  m_rcBitmapRect = {mx, my, pMark->rectW, pMark->rectH};

  const INT32 s = WsGetShape(this, WS_SHAPE_CHECK_CHECK_TEXT_SPACE);
  INT32 labelX = s;
  if (IsBitmapPresent(m_pbmNormal)) {
    // The user bitmap stands at the left, the label after it.
    const INT32 tb = style == CHECK_STYLE_POPUP
                         ? WsGetShape(this, WS_SHAPE_CHECK_ON_POPUP_TOP_MARGIN)
                         : WsGetShape(this, WS_SHAPE_CHECK_TOP_MARGIN);
    WmBitmap user = *m_pbmNormal;
    user.bUseChromakey = TRUE;
    const INT32 bx = s + m_ptNormal.x;
    WmDrawBitmap(hGC, bx, tb + m_ptNormal.y, &user);
    labelX = s + m_pbmNormal->rectW + bx;
  }
  INT32 labelY = (h - fh) / 2;
  if (labelY < 0) labelY = 0;
  if (m_mszText[0] != 0) {
    WmSetFgColor(hGC, m_textColor);
    INT32 tw = 0, th = 0;
    WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
    const INT32 avail = m_rcCheckBoxRect.w - pMark->rectW - labelX;
    if (tw > avail) {
      m_bSlide = TRUE;
      WmRect gcRect = {0, 0, 0, 0};
      WmGetGCRect(hGC, &gcRect);
      m_rcSlideRect = {labelX, labelY, avail - 15, gcRect.h};
      DrawSlideStyleText(hGC);
    } else {
      InitSlideTimer();
      m_bSlideTextFlag = FALSE;
      m_bSlide = FALSE;
      WmPoint pos = {labelX, labelY};
      const WmRect& c = GetClientRect();
      SetTextAlign(hGC, &pos, {0, 0, c.w - pMark->rectW - 20, c.h});
      WmDrawText(hGC, pos.x, pos.y, m_mszText);
    }
  }
  RsrcFreeBitmap(pMark);
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsCheckButton::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr || pAdaptor->GetTimerSubscription() != this) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsCheckButton::OnTimer:  (pAdaptor subscription) == NULL or Not This "
                   "Object.\n");
    return;
  }
  const HWIN hWin = GetHandle();
  if (!pWindowManager->IsWindowValid(hWin)) return;
  if (!m_bIsTouchPressed && !IsFocusOfMain()) return;
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) return;
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
  m_nSlideTextX -= CHECK_SLIDE_STEP;
  if (m_nSlideTextX <= -tw) m_nSlideTextX = m_rcSlideRect.w;
  WmSetClipRect(hGC, m_rcSlideRect.x, m_rcSlideRect.y, m_rcSlideRect.w, m_rcSlideRect.h);
  const INT32 style = GetWindowStyle();
  if (style == CHECK_STYLE_POPUP)
    WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER), 0, 0,
                     GetWindowRect().w, GetWindowRect().h);
  else if (style != CHECK_STYLE_STATEONLY)
    DrawFocusedRect(hGC, 0, 0, GetWindowRect().w, GetWindowRect().h);
  WmResetClipRect(hGC);
  DrawSlidingLabel(hGC);
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  pAdaptor->StartTimer(CHECK_SLIDE_PERIOD_MS);
}

// ---- Events --------------------------------------------------------------------------------

void CWsCheckButton::RedrawSelf() { Redraw(); }

BOOL CWsCheckButton::OnReloadLayout() {
  m_bIsTouchPressed = m_bIsBitmapTouchPressed = FALSE;
  m_bInitDraw = TRUE;
  return WsReloadLayout(this);
}

BOOL CWsCheckButton::TouchIndicated(WmState*, const WmEvent&) {
  if (!GetEnable()) return FALSE;
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsCheckButton::TouchPressed(WmState*, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  m_bIsTouchPressed = TRUE;
  m_bIsBitmapTouchPressed = CheckInBitmapRegion(event.touch.rectX, event.touch.rectY);
  RedrawSelf();
  return TRUE;
}

BOOL CWsCheckButton::TouchReleased(WmState*, const WmEvent&) {
  InitSlideTimer();
  if (!GetEnable()) return FALSE;
  const HWIN hWin = GetHandle();
  // The release toggles wherever the finger is lifted, also after it slid
  // off the button.
  m_bSelect = !m_bSelect;
  m_bIsTouchPressed = m_bIsBitmapTouchPressed = FALSE;
  RedrawSelf();
  if (pWindowManager->IsWindowValid(hWin))
    pWindowManager->NotifyWindow(
        hWin, hWin, m_bSelect ? CHECK_NOTIFY_CHECKED : CHECK_NOTIFY_UNCHECKED, 0, 0, nullptr);
  return TRUE;
}

BOOL CWsCheckButton::KeyPressed(WmState*, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  if (event.key.keyCode != VK_HP_ENTER) return TRUE;
  const HWIN hWin = GetHandle();
  m_bSelect = !m_bSelect;
  pWindowManager->NotifyWindow(
      hWin, hWin, m_bSelect ? CHECK_NOTIFY_CHECKED : CHECK_NOTIFY_UNCHECKED, 0, 0, nullptr);
  // A listener may have closed the button's window on the notification.
  if (pWindowManager->IsWindowValid(hWin)) RedrawSelf();
  return TRUE;
}

BOOL CWsCheckButton::FocusIn(WmState*, const WmEvent&) {
  m_bKeyInput = TRUE;
  m_nSlideTextX = 0;
  SetTouchColor();
  return TRUE;
}

BOOL CWsCheckButton::FocusOut(WmState*, const WmEvent&) {
  InitSlideTimer();
  m_bKeyInput = FALSE;
  m_nSlideTextX = 0;
  SetTouchColor();
  return TRUE;
}

BOOL CWsCheckButton::Resize(WmState*, const WmEvent&) { return Resize(); }
BOOL CWsCheckButton::Rotate(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::Notify(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::Show(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::Expose(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::Hide(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchMoved(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchLongPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchDoublePressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchFocusIn(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchFocusOut(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchFlicked(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchFlickHeld(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchDragged(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchDropped(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::KeyReleased(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsCheckButton::KeyLongPressed(WmState*, const WmEvent&) { return TRUE; }
