// A framework window bound to a layout form of the resource manager
// (CMUiWnd::SetFormWindowSize). Apart from CMUi.cpp because the resource
// manager's header and the window interface's name the screens each in
// their own way.
//
// Relies on the resource manager's forms.
#include "RsrcMgr.h"
#include "appfw/CMUi.h"

BOOL CMUiWnd::SetFormWindowSize(int did, int form, int item) {
  if (m_hWnd == -1) return FALSE;
  return RsrcFormWindowSetForm(m_hWnd, did, form, item);
}
