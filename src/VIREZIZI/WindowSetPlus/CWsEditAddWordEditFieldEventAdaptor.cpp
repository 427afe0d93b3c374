// The add-word field's listener of the overlay word completion window
// (CWsEditAddWordEditFieldEventAdaptor.h): the keys that end the entry on a
// horizontal screen (OK, ENTER store; the right soft key drops) and on a
// vertical one (soft-key button 1 stores; button 3 and the right soft key
// drop), and the keypad's mode menu kept above the field.
//
// Relies on the overlay word completion window, the abstract editor, the
// on-screen keypad and the widget library's screen direction.
#include "CWsEditAddWordEditFieldEventAdaptor.h"

#include "CWsEdit.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

}  // namespace

BOOL CWsEditAddWordEditFieldEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pField = pWindowManager->GetWindow(m_pEditOWCW->GetAddWordEditField());
  if (pField == nullptr) return FALSE;
  pField->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEditAddWordEditFieldEventAdaptor::KeyReleased(WmState* pState, const WmEvent& event) {
  const HWIN hField = m_pEditOWCW->GetAddWordEditField();
  VEZU::CWmWindow* pField = pWindowManager->GetWindow(hField);
  if (pField == nullptr) return FALSE;
  const UINT16 key = event.key.keyCode;
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(hField);
  const BOOL bStore = bHorizontal ? (key == VK_HP_OK || key == VK_HP_ENTER) : key == VK_HP_BUTTON1;
  const BOOL bEnd = bStore || key == VK_HP_RIGHTEASY || (!bHorizontal && key == VK_HP_BUTTON3);
  if (!bEnd) {
    pField->CallNextListener(pState, event);
    return TRUE;
  }
  return m_pEditOWCW->EndAddWord(bStore);
}

BOOL CWsEditAddWordEditFieldEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  const HWIN hField = m_pEditOWCW->GetAddWordEditField();
  VEZU::CWmWindow* pField = pWindowManager->GetWindow(hField);
  if (pField == nullptr) return FALSE;
  pField->CallNextListener(pState, event);
  WsEditWindowInfo field;
  if (!CWsEdit::GetEditWindowInfo(hField, field) || !field.pEdit->IsLinkedToVirtualKeyPad())
    return TRUE;
  auto* pPad = dynamic_cast<CWsVirtualEditPad*>(
      pWindowManager->GetWindow(field.pEdit->GetVirtualKeypadWindow()));
  if (pPad == nullptr) return FALSE;
  if (pWindowManager->IsWindowValid(pPad->GetModeMenuBoxWindow()))
    pWindowManager->_DrawWindow(pPad->GetModeMenuBoxWindow(), TRUE, __FILE__, __LINE__);
  return TRUE;
}
