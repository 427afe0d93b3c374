// The exit question of the virtual edit pad (CWsEditExitMessageBox.h):
// the yes/no message box over the main window, its keys and its closing.
//
// Relies on the message box widget, the abstract editor, the editor popups'
// shared steps (CWsEditPopupCommon.h) and the string resources.
#include "CWsEditExitMessageBox.h"

#include "CWsEditPopupCommon.h"
#include "CWsMessageBox.h"
#include "CWsVirtualEditPad.h"
#include "RsrcMgr.h"

CWsEditExitMessageBox* CWsEditExitMessageBox::m_pInstance = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The on-screen pad linked to the editor that asked; null when there is
// none (or the window there is no pad).
CWsVirtualEditPad* ExitBoxPad(HWIN hEdit) {
  WsEditWindowInfo info{};
  if (!pWindowManager->IsWindowValid(hEdit) || !CWsEdit::GetEditWindowInfo(hEdit, info) ||
      info.edit == nullptr)
    return nullptr;
  return dynamic_cast<CWsVirtualEditPad*>(
      pWindowManager->GetWindow(info.edit->GetVirtualKeypadWindow()));
}

}  // namespace

CWsExitMessageBoxEditEventAdaptor::CWsExitMessageBoxEditEventAdaptor(CWsEditExitMessageBox* p)
    : m_messageboxInf(p) {
  SetAutoDelete(TRUE);
  IncreaseCount();
}

void CWsExitMessageBoxEditEventAdaptor::Release() {
  m_messageboxInf = nullptr;
  if (DecreaseCount() <= 0) pWindowManager->DeleteDeferred(this, INVALID_HOBJ);
}

BOOL CWsExitMessageBoxEditEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  if (m_messageboxInf == nullptr) return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  return m_messageboxInf->KeyPressedForExitMessageBox(pState, event);
}

BOOL CWsExitMessageBoxEditEventAdaptor::KeyReleased(WmState* pState, const WmEvent& event) {
  if (m_messageboxInf == nullptr) return VEZU::CWmKeyEventAdaptor::KeyReleased(pState, event);
  return m_messageboxInf->KeyReleasedForExitMessageBox(pState, event);
}

CWsEditExitMessageBox* CWsEditExitMessageBox::Create(VEZU::CWmWindow* pEditWin) {
  if (!REQUIRE_TEXT(pEditWin != nullptr, "pEditWin != NULL")) return nullptr;
  if (m_pInstance != nullptr) {
    // The open question goes first, and its pad forgets it.
    CWsEditExitMessageBox* pOld = m_pInstance;
    if (CWsVirtualEditPad* pPad = ExitBoxPad(pOld->m_hEditWin)) pPad->SetExitMEssageBoxToNull();
    pOld->Destroy();
    delete pOld;
  }
  return WsEditKeepDestroyablePopup(m_pInstance, new CWsEditExitMessageBox(pEditWin));
}

CWsEditExitMessageBox::CWsEditExitMessageBox(VEZU::CWmWindow* pEditWin) {
  m_parentEdit = WsEditWindowInfo{};
  m_hEditWin = pEditWin->GetHandle();
  m_hMessageBoxWin = -1;
  m_pExitMessageBoxEditEventAdaptor = nullptr;
  SetErrorCode(Initialize(pEditWin) ? E_SUCCESS : E_FAILURE);
}

CWsEditExitMessageBox::~CWsEditExitMessageBox() { Destroy(); }

BOOL CWsEditExitMessageBox::Initialize(VEZU::CWmWindow* pEditWin) {
  CWsEdit::GetEditWindowInfo(pEditWin->GetHandle(), m_parentEdit);
  const HWIN hWinMain = pWindowManager->GetMainWindowHandle(pEditWin->GetHandle());
  if (!pWindowManager->IsWindowValid(hWinMain)) {
    _SysSaveAssertMsg("CWsEditExitMessageBox::initialize : hWinMain = %d\n", (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  CWsMessageBox* pBox =
      CWsMessageBox::Create(hWinMain, MESSAGEBOX_STYLE_YESNO, MESSAGEBOX_ICON_DIALOG,
                            (ULONG)0xFFFFFFFF, nullptr, RsrcLoadString(EXITMESSAGEBOX_STR_TEXT));
  if (pBox == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditExitMessageBox::initialize : MessageBox is failed to create.\n");
    return FALSE;
  }
  m_hMessageBoxWin = pBox->GetHandle();
  m_pExitMessageBoxEditEventAdaptor = new CWsExitMessageBoxEditEventAdaptor(this);
  if (m_pExitMessageBoxEditEventAdaptor == nullptr ||
      !pBox->AddKeyListener(m_pExitMessageBoxEditEventAdaptor)) {
    pWindowManager->_DestroyWindow(m_hMessageBoxWin, 1, 0, __FILE__, __LINE__);
    m_hMessageBoxWin = -1;
    return FALSE;
  }
  pWindowManager->_SetFocusWindow(m_hMessageBoxWin, __FILE__, __LINE__);
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hMessageBoxWin, TRUE, FALSE);
  pWindowManager->ShowWindow(hWinMain);
  return TRUE;
}

void CWsEditExitMessageBox::Destroy() {
  if (m_hMessageBoxWin != -1 && pWindowManager->IsWindowValid(m_hMessageBoxWin)) {
    if (VEZU::CWmWindow* pBox = pWindowManager->GetWindow(m_hMessageBoxWin))
      pBox->RemoveListener(m_pExitMessageBoxEditEventAdaptor, LISTENER_TYPE_KEY);
    pWindowManager->_DestroyWindow(m_hMessageBoxWin, 1, 0, __FILE__, __LINE__);
  }
  m_hMessageBoxWin = -1;
  // The adaptor goes now unless a box that is being destroyed (with its
  // main window) still lists it: that box's list frees it.
  if (m_pExitMessageBoxEditEventAdaptor != nullptr) m_pExitMessageBoxEditEventAdaptor->Release();
  m_pExitMessageBoxEditEventAdaptor = nullptr;
  if (m_pInstance == this) m_pInstance = nullptr;
}

BOOL CWsEditExitMessageBox::KeyPressedForExitMessageBox(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pBox = pWindowManager->GetWindow(m_hMessageBoxWin);
  return pBox != nullptr && pBox->CallNextListener(pState, event);
}

BOOL CWsEditExitMessageBox::KeyReleasedForExitMessageBox(WmState*, const WmEvent& event) {
  const HWIN hWinMain = pWindowManager->GetMainWindowHandle(m_hMessageBoxWin);
  if (!pWindowManager->IsWindowValid(hWinMain)) {
    _SysSaveAssertMsg("CWsEditExitMessageBox::keyReleasedForExitMessageBox : hWinMain = %d\n",
                      (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  if (m_hMessageBoxWin == -1 || event.key.type != EV_KEY_RELEASED) return FALSE;
  const UINT16 code = event.key.keyCode;
  CWsVirtualEditPad* pPad = ExitBoxPad(m_hEditWin);
  WsEditWindowInfo info{};
  const HWIN hPad = CWsEdit::GetEditWindowInfo(m_hEditWin, info) && info.edit != nullptr
                        ? info.edit->GetVirtualKeypadWindow()
                        : -1;
  if (code == VK_HP_LEFTEASY || code == VK_HP_OK) {
    // Yes: the virtual edit is abandoned.
    if (auto* pBox = static_cast<CWsMessageBox*>(pWindowManager->GetWindow(m_hMessageBoxWin)))
      pBox->SetSendExpose(0);
    Destroy();
    if (pPad != nullptr) pPad->SetExitMEssageBoxToNull();
    if (pWindowManager->IsWindowValid(hPad))
      pWindowManager->NotifyWindow(hPad, hPad, EXITMESSAGEBOX_VEDIT_NOTIFY_CANCELED, 0, 0, nullptr);
  } else if (code == VK_HP_RIGHTEASY) {
    // No: back to the virtual edit.
    if (auto* pBox = static_cast<CWsMessageBox*>(pWindowManager->GetWindow(m_hMessageBoxWin)))
      pBox->SetSendExpose(0);
    Destroy();
    if (pPad != nullptr) pPad->SetExitMEssageBoxToNull();
    if (pWindowManager->IsWindowValid(hPad))
      pWindowManager->_SetFocusWindow(hPad, __FILE__, __LINE__);
    pWindowManager->_DrawWindow(hWinMain, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hWinMain);
  } else {
    return TRUE;
  }
  // The answered question is no one's any more.
  delete this;
  return TRUE;
}
