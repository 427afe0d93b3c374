// The add-word form's button listener of the overlay word completion
// window (CWsEditAddWordButtonEventAdaptor.h): the key sound on a press,
// and on a release the word stored (OK) and the form closed (OK, Back).
//
// Relies on the overlay word completion window, the abstract editor and its
// indicator, and the application sound service.
#include "CWsEditAddWordButtonEventAdaptor.h"

#include "CWsEdit.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsIndicator.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

}  // namespace

BOOL CWsEditAddWordButtonEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmTouchEventAdaptor::TouchPressed(pState, event);
  if (!pWindowManager->IsWindowValid(event.touch.hDestWindow)) return FALSE;
  VEZU::CWmTouchEventAdaptor::TouchPressed(pState, event);
  __AppSndPlayEffectSound(OWC_SOUND_TOUCH_KEY_VIRTUAL, nullptr, nullptr, FALSE);
  return TRUE;
}

BOOL CWsEditAddWordButtonEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmTouchEventAdaptor::TouchReleased(pState, event);
  const HWIN hButton = event.touch.hDestWindow;
  if (!pWindowManager->IsWindowValid(hButton) ||
      !pWindowManager->IsWindowValid(m_pEditOWCW->GetAddWordEditField()))
    return FALSE;
  VEZU::CWmTouchEventAdaptor::TouchReleased(pState, event);
  CWsEditOverlayWordCompletionWindow* pOverlay = m_pEditOWCW;
  const BOOL bOK = hButton == pOverlay->GetAddWordOKButton();
  if (!bOK && hButton != pOverlay->GetAddWordBackButton()) return TRUE;
  WsEditWindowInfo field;
  if (CWsEdit::GetEditWindowInfo(pOverlay->GetAddWordEditField(), field) &&
      field.pEdit->IsLinkedToVirtualKeyPad() && !pOverlay->GiveKeypadBack())
    return FALSE;
  const HWIN hParent = pOverlay->GetParentEdit();
  if (bOK) pOverlay->AddWordtoUDB();
  pOverlay->DestroyAddWord();
  pOverlay->Hide();
  pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
  if (bOK) {
    pWindowManager->CallDrawWindowNoChangeZOrder(hParent, FALSE, TRUE);
  } else {
    WsEditWindowInfo edit;
    if (CWsEdit::GetEditWindowInfo(hParent, edit)) {
      if (CWsIndicator* pIndicator = edit.pEdit->GetIndicator()) pIndicator->DrawInputMode();
      edit.pEdit->SetNeedToShowIndicator(TRUE);
    }
  }
  pWindowManager->ShowWindow(pOverlay->GetMainWindow());
  return TRUE;
}

BOOL CWsEditAddWordButtonEventAdaptor::TouchMoved(WmState* pState, const WmEvent& event) {
  VEZU::CWmTouchEventAdaptor::TouchMoved(pState, event);
  return TRUE;
}
