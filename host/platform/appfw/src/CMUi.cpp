// The framework's user-interface classes (CMUi.h): windows by handle,
// window event controllers, models with their views, view controllers.
//
// Relies on the framework's core and the window core's flat interface.
#include "appfw/CMUi.h"

#include "CMUiWm.h"
#include "WmWindowCoreCIF.h"

// ---- The window core for the views with boxes (CMUiWm.h) ------------------------------------

namespace cmwm {

BOOL IsWindowValid(int hWin) { return hWin != -1 && WmIsWindowValid(hWin); }
BOOL DestroyWindow(int hWin) { return WmDestroyWindow(hWin); }
BOOL DrawWindow(int hWin, BOOL bDrawChild) { return WmDrawWindow(hWin, bDrawChild); }
BOOL ShowWindow(int hWin) { return WmShowWindow(hWin); }
BOOL SetFocusWindow(int hWin) { return WmSetFocusWindow(hWin); }

}  // namespace cmwm

// ---- Windows -----------------------------------------------------------------------------

BOOL CMUiWnd::CreateWnd(int, int, int, int) { return FALSE; }
BOOL CMUiWnd::CreateWnd() { return FALSE; }

BOOL CMUiWnd::DestroyWnd() {
  if (m_hWnd == -1) return FALSE;
  const int h = m_hWnd;
  m_hWnd = -1;
  if (!WmIsWindowValid(h)) return FALSE;
  return WmDestroyWindow(h);
}

BOOL CMUiWnd::Resize() { return m_hWnd != -1 && WmIsWindowValid(m_hWnd); }

BOOL CMUiWnd::Draw() {
  if (m_hWnd == -1 || !WmIsWindowValid(m_hWnd)) return FALSE;
  return WmDrawWindow(m_hWnd, TRUE);
}

BOOL CMUiWnd::Show() {
  if (m_hWnd == -1 || !WmIsWindowValid(m_hWnd)) return FALSE;
  return WmShowWindow(m_hWnd);
}

BOOL CMUiWnd::SetFocusWnd() {
  if (m_hWnd == -1 || !WmIsWindowValid(m_hWnd)) return FALSE;
  return WmSetFocusWindow(m_hWnd);
}

BOOL CMUiWnd::IsWindowFocused() {
  if (m_hWnd == -1 || !WmIsWindowValid(m_hWnd)) return FALSE;
  return _WmGetFocusWindow(WmGetWindowScreen(m_hWnd)) == m_hWnd;
}

// SetFormWindowSize: CMUiForm.cpp (the resource manager's header names the
// screens apart from the window interface's).

// ---- Models and views ---------------------------------------------------------------------

CMUiMvcModel::CMUiMvcModel() : m_views(), m_count(0) {}

BOOL CMUiMvcModel::AddView(CMUiMvcObserver* pView) {
  if (!REQUIRE(pView != NULL)) return FALSE;
  for (int i = 0; i < m_count; ++i)
    if (m_views[i] == pView) return TRUE;
  if (m_count >= CM_MODEL_VIEW_MAX) {
    SysDebugPrintf(CM_DBG, "CMUiMvcModel::AddView: the model has %d views already\n", m_count);
    return FALSE;
  }
  m_views[m_count++] = pView;
  return TRUE;
}

void CMUiMvcModel::RemoveView(CMUiMvcObserver* pView) {
  for (int i = 0; i < m_count; ++i) {
    if (m_views[i] != pView) continue;
    for (int k = i; k + 1 < m_count; ++k) m_views[k] = m_views[k + 1];
    m_views[--m_count] = nullptr;
    return;
  }
}

void CMUiMvcModel::UpdateAllViews(int code) {
  // A view may leave the list in its Update: walk a copy.
  CMUiMvcObserver* views[CM_MODEL_VIEW_MAX];
  const int n = m_count;
  for (int i = 0; i < n; ++i) views[i] = m_views[i];
  for (int i = 0; i < n; ++i) views[i]->Update(code);
}

BOOL CMWindowEventController::BindWindow(int hWin) {
  if (!WmIsWindowValid(hWin)) return FALSE;
  return WmSetWindowState(hWin, GetStateRecord());
}

CMUiMvcView::~CMUiMvcView() {
  if (m_pModel != nullptr) m_pModel->RemoveView(this);
}

void CMUiMvcView::SetModel(CMUiMvcModel* pModel) {
  if (m_pModel == pModel) return;
  if (m_pModel != nullptr) m_pModel->RemoveView(this);
  m_pModel = pModel;
  if (m_pModel != nullptr) m_pModel->AddView(this);
}

BOOL CMUiMvcView::Create(CMUiWnd* pParent, CMUiMvcModel* pModel, CMAppController* pAppController) {
  SetParentWnd(pParent);
  SetModel(pModel);
  m_pAppController = pAppController;
  return TRUE;
}

void CMUiMvcView::Update(int) {}

BOOL CMUiMvcController::Create(CMUiMvcView* pView) {
  if (!REQUIRE_TEXT(m_pView == nullptr, "m_pView == NULL")) return FALSE;
  m_pView = pView;
  return TRUE;
}

BOOL CMUiMvcController::SetModel(CMUiMvcModel* pModel) {
  if (!REQUIRE_TEXT(m_pModel == nullptr, "m_pModel == NULL")) return FALSE;
  m_pModel = pModel;
  return TRUE;
}
