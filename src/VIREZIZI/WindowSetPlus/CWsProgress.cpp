// The progress bar window (CWsProgress.h): creation, layout and the
// forwarders to its control.
//
// Relies on the widget conventions, the resource manager's forms and the
// progress control.
#include "CWsProgress.h"

#include "CWsProgressControl.h"
#include "RsrcForm.h"
#include "WsWidgetFactory.h"

BOOL WsProgressIsTexted(INT32 style) {
  return (style & PROGRESS_STYLE_TEXT) != 0 || style == PROGRESS_STYLE_TRANSPARENT ||
         style == PROGRESS_STYLE_MEDIA;
}

CWsProgress::CWsProgress(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_PROGRESS, screen, hParent, "UNKNOWN"), m_pProgressCtrl(nullptr) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsProgress");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsProgress::~CWsProgress() {
  delete m_pProgressCtrl;
  m_pProgressCtrl = nullptr;
}

CWsProgress* CWsProgress::Create(HWIN hWinParent, INT32 progressStyle, int x, int y, int w, int h,
                                 WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  return WsFinishWindowCreate(
      new CWsProgress(CWmLibGetScreen(hWinParent), hWinParent, progressStyle, rect), pWinListeners);
}

CWsProgress* CWsProgress::CreateInForm(HWIN hWinParent, INT32 progressStyle, INT32 did, INT32 form,
                                       INT32 item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsProgress, WINDOW_PROGRESS>::CreateInForm(
      hWinParent, did, form, item, "pProgress != NULL", [&](const WmRect& rect) {
        return Create(hWinParent, progressStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

BOOL CWsProgress::Initialize() {
  SetBorderType(1);
  SetBgColor(0);
  SetFgColor(0xFFFF);
  SetFont(WsGetFont(this, WS_FONT_PROGRESS));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsProgress::Resize() {
  WsApplyBorder(this);
  SetFont(WsGetFont(this, WS_FONT_PROGRESS));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsProgress::Refresh() { return Resize(); }

BOOL CWsProgress::OnReloadLayout() { return WsReloadLayout(this); }

BOOL CWsProgress::Draw(WmState* pState, const WmEvent& event) {
  CWsProgressControl* pControl = GetProgressControl();
  return pControl != nullptr ? pControl->Draw(pState, event) : FALSE;
}

BOOL CWsProgress::Resize(WmState*, const WmEvent&) { return Resize(); }

CWsProgressControl* CWsProgress::GetProgressControl() {
  if (m_pProgressCtrl == nullptr) {
    m_pProgressCtrl = new CWsProgressControl(this);
    if (m_pProgressCtrl == nullptr) WsSetNoMemoryError();
  }
  return m_pProgressCtrl;
}

// Each forwarder answers FALSE (0 for the numbers) when the control cannot
// be made.
#define WS_PROGRESS_FORWARD(call, fail)                \
  CWsProgressControl* pControl = GetProgressControl(); \
  return pControl != nullptr ? pControl->call : (fail)

BOOL CWsProgress::SetRange(INT32 posMin, INT32 posMax) {
  WS_PROGRESS_FORWARD(SetRange(posMin, posMax), FALSE);
}
BOOL CWsProgress::GetRange(INT32* pMin, INT32* pMax) {
  WS_PROGRESS_FORWARD(GetRange(pMin, pMax), FALSE);
}
BOOL CWsProgress::SetPos(INT32 pos) { WS_PROGRESS_FORWARD(SetPos(pos), FALSE); }
INT32 CWsProgress::GetPos() { WS_PROGRESS_FORWARD(GetPos(), 0); }
BOOL CWsProgress::SetText(WsProgressTextPos pos, const MCHAR* text) {
  WS_PROGRESS_FORWARD(SetText(pos, text), FALSE);
}
BOOL CWsProgress::GetText(WsProgressTextPos pos, MCHAR* buffer) {
  WS_PROGRESS_FORWARD(GetText(pos, buffer), FALSE);
}
INT32 CWsProgress::SetStep(INT32 step) { WS_PROGRESS_FORWARD(SetStep(step), 0); }
INT32 CWsProgress::Step() { WS_PROGRESS_FORWARD(Step(), 0); }
BOOL CWsProgress::SetCenterTextVisible(BOOL bVisible) {
  WS_PROGRESS_FORWARD(SetCenterTextVisible(bVisible), FALSE);
}
BOOL CWsProgress::SetFGColor(COLOR color) { WS_PROGRESS_FORWARD(SetFGColor(color), FALSE); }
BOOL CWsProgress::SetBGColor(COLOR color) { WS_PROGRESS_FORWARD(SetBGColor(color), FALSE); }
BOOL CWsProgress::SetLeftTextColor(COLOR color) {
  WS_PROGRESS_FORWARD(SetLeftTextColor(color), FALSE);
}
BOOL CWsProgress::SetCenterTextColor(COLOR color) {
  WS_PROGRESS_FORWARD(SetCenterTextColor(color), FALSE);
}
BOOL CWsProgress::SetRightTextColor(COLOR color) {
  WS_PROGRESS_FORWARD(SetRightTextColor(color), FALSE);
}
BOOL CWsProgress::SetFGColorEx(COLOR color, INT32 opacity) {
  WS_PROGRESS_FORWARD(SetFGColorEx(color, opacity), FALSE);
}
BOOL CWsProgress::SetBGColorEx(COLOR color, INT32 opacity) {
  WS_PROGRESS_FORWARD(SetBGColorEx(color, opacity), FALSE);
}
BOOL CWsProgress::SetBorderColorEx(COLOR color, INT32 opacity) {
  WS_PROGRESS_FORWARD(SetBorderColorEx(color, opacity), FALSE);
}
BOOL CWsProgress::SetCenterTextOutlineColor(COLOR color) {
  WS_PROGRESS_FORWARD(SetCenterTextOutlineColor(color), FALSE);
}
BOOL CWsProgress::SetTextColor(WsProgressTextPos pos, COLOR color, INT32 opacity) {
  WS_PROGRESS_FORWARD(SetTextColor(pos, color, opacity), FALSE);
}

#undef WS_PROGRESS_FORWARD
