// The container window (CWsContainer.h).
//
// Relies on the widget conventions, the shared plain-window code and the
// resource manager's forms.
#include "CWsContainer.h"

#include "RsrcForm.h"

namespace {
[[maybe_unused]] VEZU::CWmWindowManager* const pWindowManager =
    VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsContainer::CWsContainer(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                           const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_ptBitmapOffset{0, 0},
      m_pbmBackground(nullptr) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsContainer");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsContainer::~CWsContainer() {}

CWsContainer* CWsContainer::Create(HWIN hWinParent, int x, int y, int w, int h,
                                   WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsContainer* p =
      new CWsContainer(WINDOW_SIMPLE, CWmLibGetScreen(hWinParent), hWinParent, 0, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (!WsConstructedAsWindow(p) || !WsAttachListeners(p, {p}, pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsContainer* CWsContainer::CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                         WsListenerVector* pWinListeners) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(-1, did, form, item, &rect);
  CWsContainer* p = Create(hWinParent, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  if (p == nullptr) return nullptr;
  RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

BOOL CWsContainer::Initialize() {
  WsPlainWindowInitialize(this);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsContainer::Resize() {
  WsPlainWindowResize(this);
  return TRUE;
}

BOOL CWsContainer::OnReloadLayout() { return WsReloadLayout(this); }

BOOL CWsContainer::Draw(WmState*, const WmEvent&) {
  return WsPlainWindowDraw(this, m_ptBitmapOffset, m_pbmBackground, FALSE, nullptr);
}

BOOL CWsContainer::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsContainer::SetBgBitmap(WmPoint offset, WmBitmap* pBitmap) {
  m_ptBitmapOffset = offset;
  m_pbmBackground = pBitmap;
  return TRUE;
}

BOOL CWsContainer::SetBgBitmap(WmBitmap* pBitmap) {
  m_pbmBackground = pBitmap;
  return TRUE;
}

BOOL CWsContainer::GetBgBitmap(WmBitmap** ppBitmap) {
  if (ppBitmap != nullptr) *ppBitmap = m_pbmBackground;
  return TRUE;
}
