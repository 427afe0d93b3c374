// Geometry and orientation of a window (CWmWindow): the window, client and
// absolute rectangles and how they are recomputed, borders, the coordinate
// kind, moving a window with its subtree, and the orientation kept on the
// window's main window.
//
// Relies on the window manager (parent, root and main window, subtree walk,
// resize) and the system base (debug print, last error).
#include "WmManager.h"
#include "WmWindow.h"

namespace VEZU {

void CWmWindow::SetWindowRect(const WmRect& rect) {
  m_oWindowGraphic->m_windowRect = rect;
  AdjustAbsRect();
}

void CWmWindow::AdjustClientRect() {
  CWmWindowGraphic* g = m_oWindowGraphic;
  g->m_clientRect = {g->m_leftBorder, g->m_topBorder,
                     g->m_windowRect.w - g->m_leftBorder - g->m_rightBorder,
                     g->m_windowRect.h - g->m_topBorder - g->m_bottomBorder};
}

void CWmWindow::AdjustAbsRect() {
  CWmWindowGraphic* g = m_oWindowGraphic;
  INT32 ox = 0;
  INT32 oy = 0;
  if (g->m_coordinateKind == WM_COORDINATE_LOGICAL && m_oManager != nullptr) {
    // A child of a root window is placed in screen coordinates.
    HWIN hParent = m_oManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin);
    CWmWindow* parent = m_oManager->GetWindow(hParent);
    if (parent != nullptr && hParent != m_oManager->GetRootWindowHandle(m_hThisWin)) {
      ox = parent->GetAbsRect().x + parent->GetClientRect().x;
      oy = parent->GetAbsRect().y + parent->GetClientRect().y;
    }
  }
  g->m_absRect = {ox + g->m_windowRect.x, oy + g->m_windowRect.y, g->m_windowRect.w,
                  g->m_windowRect.h};
}

void CWmWindow::AdjustAbsClientRect() {
  AdjustClientRect();
  AdjustAbsRect();
}

INT32 CWmWindow::GetBorderThickness(WmBorderPos pos) {
  switch (pos) {
    case BORDER_POSITION_LEFT:
      return GetLeftBorder();
    case BORDER_POSITION_RIGHT:
      return GetRightBorder();
    case BORDER_POSITION_TOP:
      return GetTopBorder();
    case BORDER_POSITION_BOTTOM:
      return GetBottomBorder();
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "getBorderThickness: the border-type do not exist(\"%s\" \"%s\" \"%s\" %d)\n",
                 GetEventHanderName(), GetWindowTypeName(), GetWindowName(), m_hThisWin);
  SysSetLastError(WM_ERR_INVALID_OP);
  return -1;
}

BOOL CWmWindow::SetCoordinateKind(WmCoordinate kind) {
  if (kind > WM_COORDINATE_DEVICE) {
    SysDebugPrintf(WM_CODE_TRACE, "WmSetWindowCoordinate: ERROR= Coordinate value = %d\n", kind);
    return FALSE;
  }
  m_oWindowGraphic->m_coordinateKind = kind;
  m_oManager->ResizeWindow(m_hThisWin);
  return TRUE;
}

BOOL CWmWindow::SetWindowPos(INT32 x, INT32 y) {
  m_oWindowGraphic->m_windowRect.x = x;
  m_oWindowGraphic->m_windowRect.y = y;
  WmRect abs = GetAbsRect();
  if (m_oManager->GetCalculatedRectWithParentAbsRect(m_hThisWin, abs)) SetAbsRect(abs);
  SysDebugPrintf(WM_CODE_TRACE, "setWindowPos: (\"%s\" \"%s\" \"%s\" %d) position  x-%d,y-%d \n",
                 GetEventHanderName(), GetWindowTypeName(), GetWindowName(), m_hThisWin, x, y);
  HWIN child = m_oManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin);
  if (child != -1 && !m_oManager->SetCalculatedAbsRect(child)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "WmSetWindowPos: __WmSetWindowAbsRect failed for children(\"%s\" \"%s\" \"%s\" %d)\n",
        GetEventHanderName(), GetWindowTypeName(), GetWindowName(), m_hThisWin);
    return FALSE;
  }
  return TRUE;
}

ENUM_WindowOrientation CWmWindow::GetOrientation() {
  HWIN hMain = m_oManager->GetMainWindowHandle(m_hThisWin);
  if (hMain == m_hThisWin) return m_windowOrientation;
  CWmWindow* main = m_oManager->GetWindow(hMain);
  if (main != nullptr) return main->GetOrientationInner();
  SysDebugPrintf(WM_CODE_LOG, "CWmWindow::GetOrientation: MainWindow(%d) is invalid.", hMain);
  return ORIENTATION_INVALID;
}

void CWmWindow::SetOrientation(ENUM_WindowOrientation o) {
  HWIN hMain = m_oManager->GetMainWindowHandle(m_hThisWin);
  if (hMain == m_hThisWin) {
    m_windowOrientation = o;
    return;
  }
  CWmWindow* main = m_oManager->GetWindow(hMain);
  if (main == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindow::SetOrientation: MainWindow(%d) is invalid.", hMain);
    return;
  }
  main->SetOrientationInner(o);
}

}  // namespace VEZU
