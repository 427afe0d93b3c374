// The non-GSM character warning (CWsEditNonGSMCharErrPopup.h): opening it
// over the editor's main window and closing it at a touch.
//
// Relies on the popup and label widgets, the abstract editor and the
// string resources.
#include "CWsEditNonGSMCharErrPopup.h"

#include "CWsEditPopupCommon.h"
#include "CWsLabel.h"
#include "CWsPopup.h"
#include "RsrcMgr.h"

// Shows one warning popup with a message label over an editor's main window and tears it down at
// the first touch on either. A touch listener on the popup and another on the label both lead to
// the same closing routine, which destroys the windows, repaints the main window and deletes the
// object. The static pointer holds the open warning, so that a new one can first close its
// predecessor. Teardown is shared by closing and replacing, and the object itself is deleted by
// whoever called it.
CWsEditNonGSMCharErrPopup* CWsEditNonGSMCharErrPopup::m_pInstance = nullptr;

namespace {

// Fetched once during static initialization and constant afterwards, so GetInstance has to work
// before main begins.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

}  // namespace

BOOL CWsEditNonGSMErrPopupEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  // The adaptor is deleted by Destroy during this call, so nothing may read its members once the
  // call returns.
  return m_popupInf->TouchPressedForPopup(pState, event);
}

BOOL CWsEditNonGSMErrLabelEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchPressedForLabel(pState, event);
}

CWsEditNonGSMCharErrPopup* CWsEditNonGSMCharErrPopup::Create(VEZU::CWmWindow* pEditor) {
  if (!REQUIRE_TEXT(pEditor != nullptr, "pEditor != NULL")) return nullptr;
  if (m_pInstance != nullptr) {
    // Destroy clears m_pInstance, so the pointer is kept here for the delete that follows. The old
    // warning is gone even if building the new one fails further down.
    CWsEditNonGSMCharErrPopup* pOld = m_pInstance;
    pOld->Destroy();
    delete pOld;
  }
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pEditor);
  if (pMain == nullptr) return nullptr;
  const WmRect& c = pMain->GetClientRect();
  const int h = WsGetShape(pEditor, WS_SHAPE_EDITCOMMON_NONGSM_POPUP_HEIGHT);
  // The top edge is counted up from the bottom of the client area. With y 0, client height 400,
  // popup height 100 and bottom margin 10, it is 0 + 400 - 100 - 10 = 290.
  const WmRect rect = {
      WsGetShape(pEditor, WS_SHAPE_EDITCOMMON_NONGSM_POPUP_LEFT_MARGIN),
      c.y + c.h - h - WsGetShape(pEditor, WS_SHAPE_EDITCOMMON_NONGSM_POPUP_BOTTOM_MARGIN),
      WsGetShape(pEditor, WS_SHAPE_EDITCOMMON_NONGSM_POPUP_WIDTH), h};
  return WsEditKeepDestroyablePopup(
      m_pInstance, new CWsEditNonGSMCharErrPopup(NONGSM_POPUP_STYLE, rect, pEditor));
}

CWsEditNonGSMCharErrPopup::CWsEditNonGSMCharErrPopup(int style, const WmRect& rect,
                                                     VEZU::CWmWindow* pEditor) {
  m_parentEdit = WsEditWindowInfo{};
  // The handles and adaptors get their empty values before Initialize, which can return at several
  // points and leave the rest unset.
  m_hPopupWin = m_hLabel = -1;
  m_pNonGSMErrPopupEventAdaptor = nullptr;
  m_pNonGSMErrLabelEventAdaptor = nullptr;
  // A constructor has no return value, so the outcome of Initialize is kept as the object's error
  // code.
  SetErrorCode(Initialize(style, rect, pEditor) ? E_SUCCESS : E_FAILURE);
}

CWsEditNonGSMCharErrPopup::~CWsEditNonGSMCharErrPopup() {}

BOOL CWsEditNonGSMCharErrPopup::Initialize(int style, const WmRect& rect,
                                           VEZU::CWmWindow* pEditor) {
  if (!CWsEdit::GetEditWindowInfo(pEditor->GetHandle(), m_parentEdit)) return FALSE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(pEditor->GetHandle());
  CWsPopup* pPopup = CWsPopup::Create(hMain, style, rect.x, rect.y, rect.w, rect.h);
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditNonGSMCharErrPopup::initialize : Popup is failed to create.\n");
    return FALSE;
  }
  // Stored before the next step that can fail, so that Destroy can still find the window of a
  // half-built warning.
  m_hPopupWin = pPopup->GetHandle();
  m_pNonGSMErrPopupEventAdaptor = new CWsEditNonGSMErrPopupEventAdaptor(this);
  if (m_pNonGSMErrPopupEventAdaptor == nullptr ||
      !pPopup->AddTouchListener(m_pNonGSMErrPopupEventAdaptor))
    return FALSE;
  pPopup->SetDoClipping(FALSE);
  pPopup->SetReservedByWindowSet(TRUE);
  pPopup->SetTitle(RsrcLoadString(NONGSM_STR_TITLE));

  const WmRect& client = pPopup->GetClientRect();
  // The label spans the popup's whole client area, which is why it needs a touch listener of its
  // own beside the popup's.
  CWsLabel* pLabel = CWsLabel::Create(m_hPopupWin, LABEL_STYLE_NONE, 0, 0, client.w, client.h);
  if (pLabel == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditNonGSMCharErrPopup::initialize : Label is failed to create.\n");
    return FALSE;
  }
  m_hLabel = pLabel->GetHandle();
  m_pNonGSMErrLabelEventAdaptor = new CWsEditNonGSMErrLabelEventAdaptor(this);
  if (m_pNonGSMErrLabelEventAdaptor == nullptr ||
      !pLabel->AddTouchListener(m_pNonGSMErrLabelEventAdaptor))
    return FALSE;
  pLabel->SetReservedByWindowSet(TRUE);
  pLabel->SetAlign(LABEL_ALIGN_LEFT, LABEL_ALIGN_MIDDLE);
  pLabel->SetFont(CWsFontConfig::GetGlobalFont(WS_FONT_EDITCOMMON_NONGSM_TEXT));
  pLabel->SetAutoWrap(TRUE);
  pLabel->SetText(RsrcLoadString(NONGSM_STR_MESSAGE));

  pWindowManager->_SetFocusWindow(m_hLabel, __FILE__, __LINE__);
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hPopupWin, TRUE, FALSE);
  pWindowManager->ShowWindow(hMain);
  return TRUE;
}

BOOL CWsEditNonGSMCharErrPopup::TouchClose(const char* who) {
  // Has to be read before Destroy, which resets m_hPopupWin to -1. If the main window is no longer
  // valid, the warning is left as it is and FALSE is returned.
  const HWIN hWinMain = pWindowManager->GetMainWindowHandle(m_hPopupWin);
  if (!pWindowManager->IsWindowValid(hWinMain)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditNonGSMCharErrPopup::%s : hWinMain = %d\n", who,
                   (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  Destroy();
  pWindowManager->CallDrawWindowNoChangeZOrder(hWinMain, TRUE, FALSE);
  pWindowManager->ShowWindow(hWinMain);
  // Nothing refers to the warning any more.
  delete this;
  // The object no longer exists here, so only a constant may be returned and no member may be
  // read.
  return TRUE;
}

BOOL CWsEditNonGSMCharErrPopup::TouchPressedForPopup(WmState*, const WmEvent&) {
  return TouchClose("touchPressedForPopup");
}

BOOL CWsEditNonGSMCharErrPopup::TouchPressedForLabel(WmState*, const WmEvent&) {
  return TouchClose("touchPressedForLabel");
}

void CWsEditNonGSMCharErrPopup::Destroy() {
  // Listeners come off their windows before the adaptors are deleted below, so no window keeps a
  // pointer to a freed one. A window that can't be found is skipped, while the adaptors are freed
  // in either case.
  if (VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hLabel))
    pLabel->RemoveListener(m_pNonGSMErrLabelEventAdaptor, LISTENER_TYPE_TOUCH);
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    pPopup->RemoveListener(m_pNonGSMErrPopupEventAdaptor, LISTENER_TYPE_TOUCH);
    pPopup->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(m_hPopupWin, 1, 0, __FILE__, __LINE__);
    if (m_parentEdit.pWindow != nullptr &&
        pWindowManager->IsWindowValid(m_parentEdit.pWindow->GetHandle()))
      m_parentEdit.pEdit->EnableNonGSMErrorPopup(FALSE);
  }
  // Back to the empty values, so a repeated call finds no old handles and deletes only null
  // pointers.
  m_hPopupWin = m_hLabel = -1;
  delete m_pNonGSMErrPopupEventAdaptor;
  m_pNonGSMErrPopupEventAdaptor = nullptr;
  delete m_pNonGSMErrLabelEventAdaptor;
  m_pNonGSMErrLabelEventAdaptor = nullptr;
  // An object that is not the registered warning leaves the pointer to the registered one alone.
  if (m_pInstance == this) m_pInstance = nullptr;
}
