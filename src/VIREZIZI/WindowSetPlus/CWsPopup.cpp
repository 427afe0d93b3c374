// The popup widget (CWsPopup.h): creation, the effect and expose flags, the
// button texts and the drawing of the frame and the button band.
//
// Relies on the widget conventions, the configuration tables and the
// graphics core.
#include "CWsPopup.h"

#include "WmGrpInterfaceCIF.h"

namespace {
[[maybe_unused]] VEZU::CWmWindowManager* const pWindowManager =
    VEZU::CWmWindowManager::GetInstance();
// Height of the button band along the bottom edge.
constexpr INT32 POPUP_BUTTON_BAND_HEIGHT = 20;
}  // namespace

CWsPopup::CWsPopup(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_sendExpose(TRUE),
      m_effect(0),
      m_buttonText{} {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsPopup");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
}

CWsPopup::~CWsPopup() {}

CWsPopup* CWsPopup::Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                           WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent) || !WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsPopup* p = new CWsPopup(WINDOW_POPUP, CWmLibGetScreen(hWinParent), hWinParent, style, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS || !WsAttachListeners(p, {p}, pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->SetBgColor(WsGetColor(p, WS_COLOR_POPUP_MESSAGEBOX_INNER));
  p->SetFont(WsGetFont(p, WS_FONT_POPUP_SOFTKEY));
  p->AdjustClientRect();
  p->AdjustAbsRect();
  return p;
}

BOOL CWsPopup::SetButtonText(INT32 button, const MCHAR* text) {
  if (button < POPUP_BUTTON_LEFT || button >= POPUP_BUTTON_COUNT) {
    ASSERT_TEXT(FALSE, "button >= POPUP_BUTTON_LEFT && button <= POPUP_BUTTON_RIGHT_MOST");
    return FALSE;
  }
  MCHAR* dst = m_buttonText[button];
  int n = 0;
  if (text != nullptr)
    for (; n < POPUP_BUTTON_TEXT_LENGTH - 1 && text[n] != 0; ++n) dst[n] = text[n];
  dst[n] = 0;
  return TRUE;
}

BOOL CWsPopup::GetButtonText(INT32 button, MCHAR* text) const {
  if (button < POPUP_BUTTON_LEFT || button >= POPUP_BUTTON_COUNT) {
    ASSERT_TEXT(FALSE, "button >= POPUP_BUTTON_LEFT && button <= POPUP_BUTTON_RIGHT_MOST");
    return FALSE;
  }
  if (text == nullptr) return FALSE;
  int n = 0;
  for (; m_buttonText[button][n] != 0; ++n) text[n] = m_buttonText[button][n];
  text[n] = 0;
  return TRUE;
}

BOOL CWsPopup::HasButtonText() const {
  for (const auto& t : m_buttonText)
    if (t[0] != 0) return TRUE;
  return FALSE;
}

void CWsPopup::DrawFrame(HGC hGC) const {
  const WmRect& r = GetWindowRect();
  WmDrawFilledRect(hGC, GetBgColor(), 0, 0, r.w, r.h);
  WmSetFgColor(hGC, GetFgColor());
  WmDrawRect(hGC, 0, 0, r.w, r.h);
}

// Left text at the left edge, middle text centred, right text at the right
// edge of the band (the right-most button shares the right place).
void CWsPopup::DrawButtons(HGC hGC) const {
  if (!HasButtonText()) return;
  const WmRect& r = GetWindowRect();
  const INT32 y = r.h - POPUP_BUTTON_BAND_HEIGHT;
  WmDrawFilledRect(hGC, GetBgColor(), 1, y, r.w - 2, POPUP_BUTTON_BAND_HEIGHT - 1);
  WmSetFgColor(hGC, GetFgColor());
  WmDrawLine(hGC, 1, y, r.w - 2, y);
  WmSetFont(hGC, PeekFont() != 0 ? PeekFont() : WsGetFont(this, WS_FONT_POPUP_SOFTKEY));
  for (INT32 b = POPUP_BUTTON_LEFT; b <= POPUP_BUTTON_RIGHT; ++b) {
    const MCHAR* t = m_buttonText[b];
    if (b == POPUP_BUTTON_RIGHT && t[0] == 0) t = m_buttonText[POPUP_BUTTON_RIGHT_MOST];
    if (t[0] == 0) continue;
    INT32 tw = 0, th = 0;
    WmGetGCTextExtent(hGC, t, &tw, &th);
    const INT32 x = b == POPUP_BUTTON_LEFT  ? 4
                    : b == POPUP_BUTTON_MID ? (r.w - tw) / 2
                                            : r.w - 4 - tw;
    WmDrawText(hGC, x, y + (POPUP_BUTTON_BAND_HEIGHT - th) / 2, t);
  }
}

BOOL CWsPopup::drawButton() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  DrawButtons(hGC);
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsPopup::Draw(WmState*, const WmEvent&) {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  DrawFrame(hGC);
  DrawButtons(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsPopup::Notify(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPopup::Show(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPopup::Resize(WmState*, const WmEvent&) {
  AdjustClientRect();
  AdjustAbsRect();
  return TRUE;
}
BOOL CWsPopup::Rotate(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPopup::Expose(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPopup::Hide(WmState*, const WmEvent&) { return TRUE; }
