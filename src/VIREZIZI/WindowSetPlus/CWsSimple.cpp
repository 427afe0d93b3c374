// The simple window (CWsSimple.h).
//
// Relies on the widget conventions, the shared plain-window code and the
// resource manager's forms.
#include "CWsSimple.h"

#include "RsrcForm.h"
#include "WsWidgetFactory.h"

namespace {
// Implements a plain window that shows a background colour and an optional bitmap. Create checks
// the size, constructs the window, attaches listeners and only then delivers the creation event;
// CreateInForm reaches it with a rectangle from a layout form. Initialising, resizing and drawing
// are passed on to the shared plain-window functions, with the bitmap and its offset kept here for
// Draw.
[[maybe_unused]] VEZU::CWmWindowManager* const pWindowManager =
    VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsSimple::CWsSimple(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                     const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_ptBitmapOffset{0, 0},
      m_pbmBackground(nullptr) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsSimple");
  // Without a working base window nothing more is set up, and the base's error code stays as it
  // is.
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
  // A constructor has no result, so a failed set-up is recorded in the error code.
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsSimple::~CWsSimple() {}

CWsSimple* CWsSimple::Create(HWIN hWinParent, int x, int y, int w, int h,
                             WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsSimple* p = new CWsSimple(WINDOW_SIMPLE, CWmLibGetScreen(hWinParent), hWinParent, 0, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (!WsConstructedAsWindow(p) || !WsAttachListeners(p, {p}, pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  // Comes after the listeners are attached, so that the caller's own listeners also get the event.
  WsDeliverCreateEvent(p);
  return p;
}

CWsSimple* CWsSimple::CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                   WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsSimple, WINDOW_SIMPLE>::CreateInForm(
      hWinParent, did, form, item, "pSimple != NULL", [&](const WmRect& rect) {
        return Create(hWinParent, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

BOOL CWsSimple::Initialize() {
  WsPlainWindowInitialize(this);
  return TRUE;
}

BOOL CWsSimple::Resize() {
  WsPlainWindowResize(this);
  return TRUE;
}

BOOL CWsSimple::OnReloadLayout() { return WsReloadLayout(this); }

BOOL CWsSimple::Draw(WmState*, const WmEvent&) {
  VEZU::CWmWindow* pParent = GetParentWindow();
  // The parent's type is tested first, because the style bit is meant only for main windows; a
  // window without a parent counts as not in the wizard.
  const BOOL bWizard = pParent != nullptr && pParent->GetWindowType() == WINDOW_MAIN &&
                       (pParent->GetWindowStyle() & MAIN_STYLE_SETUP_WIZARD) != 0;
  return WsPlainWindowDraw(this, m_ptBitmapOffset, m_pbmBackground, bWizard,
                           "__WsSimpleDrawProc: Window GC creation is failed!\n");
}

BOOL CWsSimple::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsSimple::SetSimpleBitmap(WmPoint offset, WmBitmap* pBitmap) {
  // Only the pointer is kept: the caller must keep the bitmap alive while this window may draw it,
  // and frees it itself. No redraw is requested here.
  m_ptBitmapOffset = offset;
  m_pbmBackground = pBitmap;
  return TRUE;
}
