// Listener objects of the overlay word completion window
// (CWsEditOWCEventAdaptor.h): touch on the candidate list and the key hook.
//
// Relies on the overlay word completion window and the list widget.
#include "CWsEditOWCEventAdaptor.h"

#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsListEx.h"

namespace {

// Turns touches on the candidate list into focus changes, commits and timer control of the word
// completion window, and passes hooked keys on to it. A press cancels the window's timer, and a
// release that ends a drag or flick starts it again, while a tap commits the touched row. Each
// handler falls back to the base adaptor when no completion window is attached.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Looks the list up by handle on each call and checks its type before the cast, so a missing
// window or one of another type gives null.
CWsListEx* OwcList(CWsEditOverlayWordCompletionWindow* p) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(p->GetList());
  return (w != nullptr && w->GetWindowType() == WINDOW_LISTEX) ? static_cast<CWsListEx*>(w)
                                                               : nullptr;
}

}  // namespace

BOOL CWsEditOWCListEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmTouchEventAdaptor::TouchPressed(pState, event);
  CWsListEx* pList = OwcList(m_pEditOWCW);
  if (pList == nullptr) return FALSE;
  pWindowManager->_SetFocusWindow(pList->GetHandle(), __FILE__, __LINE__);
  int index = -1;
  pList->GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY, &index);
  // The row after the last word is the one for adding a word: with 5 words, rows 0 to 4 are
  // candidates and row 5 gets this bitmap. An index still at -1 means no row was hit.
  if (index >= 0 && index == m_pEditOWCW->GetTotalWords())
    pList->SetItemBgBitmap(LISTEX_ITEMSTATE_SELECTED, m_pEditOWCW->GetAddWordFocusBitmap(), index);
  VEZU::CWmTouchEventAdaptor::TouchPressed(pState, event);
  m_pEditOWCW->CancelTimer();
  return TRUE;
}

BOOL CWsEditOWCListEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmTouchEventAdaptor::TouchReleased(pState, event);
  CWsListEx* pList = OwcList(m_pEditOWCW);
  if (pList == nullptr) return FALSE;
  // Kept because the list is checked again after the base handler and the focus change, and pList
  // may not be used if it has gone by then.
  const HWIN hList = pList->GetHandle();
  VEZU::CWmTouchEventAdaptor::TouchReleased(pState, event);
  pWindowManager->_SetFocusWindow(m_pEditOWCW->GetParentEdit(), __FILE__, __LINE__);
  if (!pWindowManager->IsWindowValid(hList)) return TRUE;
  if (event.touch.bMoved == 0 && event.touch.bFlick == 0) {
    int index = -1;
    pList->GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY, &index);
    if (index < 0) return TRUE;
    // Decided before the commit, so the row is compared with the word count from before CommitItem
    // runs.
    const BOOL bAddWord = index == m_pEditOWCW->GetTotalWords();
    if (!m_pEditOWCW->CommitItem(index)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsEditOWCListEventAdaptor::TouchReleased: Should not come here!\n");
      return FALSE;
    }
    // After a candidate, the main window or the editor is shown, depending on the outside-focus
    // flag, which is then cleared. The add-word row skips this and leaves the flag unchanged.
    if (!bAddWord) {
      pWindowManager->ShowWindow(m_pEditOWCW->IsOutsideFocusRegion()
                                     ? m_pEditOWCW->GetMainWindow()
                                     : m_pEditOWCW->GetParentEdit());
      m_pEditOWCW->SetOutsideFocusRegion(FALSE);
    }
    return TRUE;
  }
  // A drag or flick of the list: it stays open with its new rows.
  const HWIN hOverlay = m_pEditOWCW->GetHandle();
  pWindowManager->_DrawWindow(hOverlay, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hOverlay);
  // The press cancelled the timer, so it is started again for the list that stays open.
  m_pEditOWCW->CreateTimer();
  return TRUE;
}

// Moves are answered with TRUE without calling the base adaptor; the release handler tells a drag
// from a tap by the event's own flags.
BOOL CWsEditOWCListEventAdaptor::TouchMoved(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsEditOWCKeyHookAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  return m_pEditOWCW->KeyPressed(pState, event);
}

BOOL CWsEditOWCKeyHookAdaptor::KeyReleased(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmKeyEventAdaptor::KeyReleased(pState, event);
  return m_pEditOWCW->KeyReleased(pState, event);
}

BOOL CWsEditOWCKeyHookAdaptor::KeyLongPressed(WmState* pState, const WmEvent& event) {
  if (m_pEditOWCW == nullptr) return VEZU::CWmKeyEventAdaptor::KeyLongPressed(pState, event);
  return m_pEditOWCW->KeyLongPressed(pState, event);
}
