// The candidate spin's listener of the overlay word completion window
// (CWsEditOWCSpinEventAdaptor.h): choice by the spin's selection, the
// overlay's area shown with the spin, and the hide timer held while a
// finger is on the spin.
//
// Relies on the overlay word completion window, the spin and the abstract
// editor (its on-screen keypad).
#include "CWsEditOWCSpinEventAdaptor.h"

#include "CWsEdit.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsSpin.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The type is checked before the static_cast, so a spin that has gone, or a handle that names
// another kind of window, gives null. The callers test for null before they touch the spin.
CWsSpin* OwcSpinOf(CWsEditOverlayWordCompletionWindow* p) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(p->GetSpin());
  return (w != nullptr && w->GetWindowType() == WINDOW_SPIN) ? static_cast<CWsSpin*>(w) : nullptr;
}

void OwcFocus(HWIN h) { pWindowManager->_SetFocusWindow(h, __FILE__, __LINE__); }

}  // namespace

// Reads the chosen index, and whether it is the add-word row, before CommitItem: once a word is
// taken, CommitItem hides the overlay, and Hide sets the spin back to item 0. Other notices
// restart the hide timer and go on to the spin's next listener.
BOOL CWsEditOWCSpinEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  CWsSpin* pSpin = OwcSpinOf(m_pEditOWCW);
  WsEditWindowInfo edit;
  if (pSpin == nullptr || !CWsEdit::GetEditWindowInfo(m_pEditOWCW->GetParentEdit(), edit) ||
      !pWindowManager->IsWindowValid(edit.pEdit->GetVirtualKeypadWindow()))
    return FALSE;
  if (event.notify.nType != SPINLIST_NOTIFY_LIST_ITEM_SELECTED) {
    m_pEditOWCW->CreateTimer();
    pSpin->CallNextListener(pState, event);
    return TRUE;
  }
  const int index = pSpin->GetSelectedItemIndex();
  const BOOL bAddWord = index == m_pEditOWCW->GetTotalWords();
  if (!m_pEditOWCW->CommitItem(index)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditOWCComboBoxEventAdaptor::TouchReleased: Should not come here!\n");
    return FALSE;
  }
  // After a word the focus returns to the editor; after the add-word row it must stay on the field
  // that CreateAddWord has just focused.
  if (!bAddWord) {
    OwcFocus(m_pEditOWCW->GetParentEdit());
    pWindowManager->ShowWindow(m_pEditOWCW->IsOutsideFocusRegion() ? m_pEditOWCW->GetMainWindow()
                                                                   : m_pEditOWCW->GetParentEdit());
    m_pEditOWCW->SetOutsideFocusRegion(FALSE);
  }
  return TRUE;
}

BOOL CWsEditOWCSpinEventAdaptor::Show(WmState*, const WmEvent&) {
  return pWindowManager->ShowWindowRectArea(m_pEditOWCW->GetHandle(), m_pEditOWCW->GetAbsRect());
}

BOOL CWsEditOWCSpinEventAdaptor::TouchIndicated(WmState* pState, const WmEvent& event) {
  CWsSpin* pSpin = OwcSpinOf(m_pEditOWCW);
  if (pSpin == nullptr) return FALSE;
  OwcFocus(pSpin->GetHandle());
  pSpin->CallNextListener(pState, event);
  OwcFocus(m_pEditOWCW->GetParentEdit());
  return TRUE;
}

BOOL CWsEditOWCSpinEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  CWsSpin* pSpin = OwcSpinOf(m_pEditOWCW);
  if (pSpin == nullptr) return FALSE;
  pSpin->CallNextListener(pState, event);
  // Cancelled after the pass-on, since a notice raised during it would start the timer again
  // through Notify.
  m_pEditOWCW->CancelTimer();
  return TRUE;
}

BOOL CWsEditOWCSpinEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  CWsSpin* pSpin = OwcSpinOf(m_pEditOWCW);
  if (pSpin == nullptr) return FALSE;
  // The handle is kept and looked up again after the pass-on, as a choice made there may have
  // hidden the spin. A hidden spin gets no timer and no focus change; otherwise an add-word field
  // that has just opened would lose the focus to the editor.
  const HWIN hSpin = pSpin->GetHandle();
  OwcFocus(hSpin);
  pSpin->CallNextListener(pState, event);
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hSpin);
  if (w != nullptr && w->GetWindowVisibility() == WINDOW_STATE_SHOW) {
    m_pEditOWCW->CreateTimer();
    OwcFocus(m_pEditOWCW->GetParentEdit());
  }
  return TRUE;
}

BOOL CWsEditOWCSpinEventAdaptor::TouchMoved(WmState* pState, const WmEvent& event) {
  if (CWsSpin* pSpin = OwcSpinOf(m_pEditOWCW)) pSpin->CallNextListener(pState, event);
  return TRUE;
}
