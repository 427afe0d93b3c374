// The full-screen handwriting module (CWsVirtualEditHwr1BoxModule.h): the
// whole edit window is the writing area. Touches on the control keys are
// handled as in the one-box module; every other touch is ink for the
// editor, recognised with the recognition mode of its input mode.
//
// Relies on the one-box module, the keypad window and its layout manager
// and the abstract editor's handwriting support.
#include "CWsVirtualEditHwr1BoxModule.h"
#include "CWsVirtualEditPad.h"
#include "wmtext/WmIme.h"

BOOL CWsVirtualEditHwrFullScreenModule::Init() { return InitLayout(FALSE, FALSE); }

BOOL CWsVirtualEditHwrFullScreenModule::Draw(HGC hGC) {
  return DrawButtons(hGC, "CWsVirtualEditHwrFullScreenModule::Draw : invalid GC handler= %d\n",
                     "CWsVirtualEditHwrFullScreenModule::Draw : Invalid button count\n");
}

BOOL CWsVirtualEditHwrFullScreenModule::TouchPressed(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  if (IsControlKey(key)) return CWsVirtualEditHwr1BoxModule::TouchPressed(pState, event);
  Keys()->iCurrentButton = key;
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTouchPressed(pState, event, TRUE);
  Notify(VKEYPAD_NOTIFY_TOUCH_PRESS);
  return TRUE;
}

BOOL CWsVirtualEditHwrFullScreenModule::TouchReleased(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  if (IsControlKey(key)) return CWsVirtualEditHwr1BoxModule::TouchReleased(pState, event);
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTouchReleased(pState, event, WMHWR_DEFAULT);
  Notify(VKEYPAD_NOTIFY_TOUCH_RELEASE);
  return TRUE;
}

BOOL CWsVirtualEditHwrFullScreenModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  if (IsControlKey(key)) return CWsVirtualEditHwr1BoxModule::TouchLongPressed(pState, event);
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTouchLongPressed(pState, event);
  Notify(VKEYPAD_NOTIFY_TOUCH_LONGPRESS);
  return TRUE;
}

BOOL CWsVirtualEditHwrFullScreenModule::TouchMoved(WmState* pState, const WmEvent& event) {
  const int key = FindKey(event);
  if (IsControlKey(key)) return TRUE;
  if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->HwrTouchMoved(pState, event);
  if (!m_pVirtualEditPad->IsTouchPressed() && event.touch.bPressed == 0)
    Keys()->iCurrentButton = key;
  return TRUE;
}
