// The add-word popup (CWsEditAddWordPopup.h): opening it with the spelling
// of the keys being typed, its field's keys, accepting the word into the
// editor and the engine's user dictionary.
//
// Relies on the popup and edit field widgets, the abstract editor and its
// input-method engine, and the string resources.
#include "CWsEditAddWordPopup.h"

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPopupCommon.h"
#include "CWsPopup.h"
#include "RsrcMgr.h"
#include "wmtext/WmIme.h"

CWsEditAddWordPopup* CWsEditAddWordPopup::m_pInstance = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The edit area's notification that the add-word popup has closed.
constexpr UINT16 kEditAreaNotifyUdbboxClosed = 0x0808;

}  // namespace

BOOL CWsAddWordEditEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->KeyPressedForEditField(pState, event);
}

// ---- Opening ----------------------------------------------------------------------------------

CWsEditAddWordPopup* CWsEditAddWordPopup::Create(VEZU::CWmWindow* pEditor) {
  if (!REQUIRE_TEXT(pEditor != nullptr, "pEditor != NULL")) return nullptr;
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pEditor);
  if (pMain == nullptr) return nullptr;
  const int H = WsGetShape(pEditor, WS_SHAPE_POPUP_TITLE_HEIGHT) +
                WsGetShape(pEditor, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT) +
                WsGetShape(pEditor, WS_SHAPE_POPUP_BORDER_TOP) +
                WsGetShape(pEditor, WS_SHAPE_POPUP_BORDER_BOTTOM);
  const WmRect rect =
      WsEditPopupBottomRect(pMain, WsGetShape(pEditor, WS_SHAPE_EDITAREA_SYMBOL_WIDTH), H);
  if (m_pInstance != nullptr) {
    m_pInstance->Initialize(POPUP_STYLE_BUTTON_TWO, rect, pEditor);
    return m_pInstance;
  }
  return WsEditKeepPopup(m_pInstance,
                         new CWsEditAddWordPopup(POPUP_STYLE_BUTTON_TWO, rect, pEditor));
}

CWsEditAddWordPopup::CWsEditAddWordPopup(int style, const WmRect& rect, VEZU::CWmWindow* pEditor) {
  m_parentEdit = WsEditWindowInfo{};
  m_hPopupWin = m_hWinAddwordEditField = -1;
  m_pAddwordEditEventAdaptor = nullptr;
  SetErrorCode(Initialize(style, rect, pEditor) ? E_SUCCESS : E_FAILURE);
}

CWsEditAddWordPopup::~CWsEditAddWordPopup() {
  // A popup that failed to open takes down what it had built.
  if (m_pInstance == this)
    ReleaseResource();
  else
    DestroyWindows();
}

void CWsEditAddWordPopup::DestroyWindows() {
  if (VEZU::CWmWindow* pField = pWindowManager->GetWindow(m_hWinAddwordEditField))
    pField->RemoveListener(m_pAddwordEditEventAdaptor, LISTENER_TYPE_KEY);
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    pPopup->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(m_hPopupWin, 1, 0, __FILE__, __LINE__);
  }
  m_hPopupWin = m_hWinAddwordEditField = -1;
  delete m_pAddwordEditEventAdaptor;
  m_pAddwordEditEventAdaptor = nullptr;
}

BOOL CWsEditAddWordPopup::Initialize(int style, const WmRect& rect, VEZU::CWmWindow* pEditor) {
  DestroyWindows();
  if (!CWsEdit::GetEditWindowInfo(pEditor->GetHandle(), m_parentEdit)) return FALSE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(pEditor->GetHandle());
  CWsPopup* pPopup = CWsPopup::Create(hMain, style, rect.x, rect.y, rect.w, rect.h);
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditAddWordPopup::initialize: popup windowcreation failed\n");
    return FALSE;
  }
  m_hPopupWin = pPopup->GetHandle();
  pPopup->SetWindowRect(rect);
  pPopup->AdjustAbsClientRect();
  // The height assumes a title and borders as high as the built-in popup
  // shapes of the handset; where the popup keeps less room for its client
  // area the popup grows upwards until one edit-field line fits.
  const int need = WsGetShape(pEditor, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT);
  if (pPopup->GetClientRect().h < need) {
    const int grow = need - pPopup->GetClientRect().h;
    pPopup->SetWindowRect(WmRect{rect.x, rect.y - grow, rect.w, rect.h + grow});
    pPopup->AdjustAbsClientRect();
  }
  pPopup->SetDoClipping(FALSE);
  pPopup->SetReservedByWindowSet(TRUE);
  pPopup->SetTitle(RsrcLoadString(ADDWORD_STR_TITLE));
  pPopup->SetButtonText(0, RsrcLoadString(ADDWORD_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(ADDWORD_STR_CANCEL));

  const WmRect& client = pPopup->GetClientRect();
  CWsEditField* pField = CWsEditField::Create(
      m_hPopupWin, EDITFIELD_STYLE_POPUP | EDITFIELD_STYLE_NORMAL, 0, 0, client.w, client.h);
  if (pField != nullptr) {
    m_pAddwordEditEventAdaptor = new CWsAddWordEditEventAdaptor(this);
    if (m_pAddwordEditEventAdaptor == nullptr ||
        !pField->AddKeyListener(m_pAddwordEditEventAdaptor)) {
      pWindowManager->_DestroyWindow(pField->GetHandle(), 1, 0, __FILE__, __LINE__);
      pField = nullptr;
    }
  }
  if (pField == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditAddWordPopup::initialize: EditField window creation failed\n");
    return FALSE;
  }
  m_hWinAddwordEditField = pField->GetHandle();
  pField->SetReservedByWindowSet(TRUE);

  // The spelling of the keys being typed: the engine's current candidate.
  CWsEdit* pEdit = m_parentEdit.pEdit;
  void* pIme = pEdit->GetImeState();
  const int n = WmImeGetWordLen(pIme);
  if (n > 0) {
    auto* word = static_cast<MCHAR*>(MemCalloc(n + 1, sizeof(MCHAR)));
    if (word == nullptr) {
      SysSetLastError(0x20029);
      SysDebugPrintf(WS_CODE_INFO, "CWsEditAddWordPopup::initialize: memory alloc falied\n");
      return FALSE;
    }
    const int current = WmImeGetWordCount(pIme);  // from 1; 0 none
    WmImeGetMatchWord(pIme, current > 0 ? current - 1 : 0, word, n + 1);
    word[n] = 0;
    pField->SetTextByCompute(word);
    MemFree(word);
  }
  pField->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA);
  pField->SetCategoryByCompute(ADDWORD_FIELD_CATEGORY, TRUE);
  pField->SetLetterModeByCompute(pEdit->GetLetterModeByCompute());
  pField->SetCharacterModeByCompute(pEdit->GetCharacterMode());
  pField->SetLimitLengthAndInitText(ADDWORD_TEXT_MAX);
  int lang = LOC_LANG_ENGLISH;
  if (pEdit->GetLanguageByCompute(&lang)) pField->SetLanguageByCompute(lang);

  pEdit->SetAddwordPopupHandle(m_hPopupWin);
  SysDebugPrintf(WS_CODE_INFO, "CWsEditAddWordPopup::initialize: Try to set focus to %d\n",
                 (int)m_hWinAddwordEditField);
  pWindowManager->_SetFocusWindow(m_hWinAddwordEditField, __FILE__, __LINE__);
  pWindowManager->_DrawWindow(m_hPopupWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(m_hPopupWin);
  pEdit->SetPopupInstance(ID_ADDWORD_POPUP, this);
  return TRUE;
}

// ---- Keys of the field ------------------------------------------------------------------------

void CWsEditAddWordPopup::AcceptWord() {
  WsEditWindowInfo field;
  if (!CWsEdit::GetEditWindowInfo(m_hWinAddwordEditField, field)) return;
  void* pFieldIme = field.pEdit->GetImeState();
  const int n = WmImeGetTextLength(pFieldIme);
  CWsEdit* pEdit = m_parentEdit.pEdit;
  void* pIme = pEdit->GetImeState();
  const HWIN hEditor = m_parentEdit.pWindow->GetHandle();
  if (n > 0) {
    WmImeResetStateInfo(pIme);
    const int w = WmImeGetWordLen(pIme);
    const int r = pEdit->GetRemainLength();
    const WCHAR* text = WmImeGetText(pFieldIme);
    if (m_parentEdit.type == WINDOW_EDITAREA) {
      // The edit area cuts an insertion to its room itself.
      if (w == 0)
        pEdit->InsertText(const_cast<MCHAR*>(text), n);
      else
        WmImeChangeWord(pIme, text, r + w < n ? r + w : n);
    } else if (w == 0) {
      if (r >= n)
        WmImeInsertText(pIme, text, n);
      else if (r > 0)
        WmImeInsertText(pIme, text, r);
    } else {
      const int k = r + w;
      if (k >= n)
        WmImeChangeWord(pIme, text, n);
      else if (k > 0)
        WmImeChangeWord(pIme, text, k);
    }
    WmImeAddDictionary(pIme, text, n);
    if (m_parentEdit.type == WINDOW_EDITFIELD)
      static_cast<CWsEditField*>(m_parentEdit.pEditObject)->ParseInfo();
    else
      static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->ParseStateInfo(0);
  }
  pWindowManager->NotifyWindow(hEditor, hEditor,
                               m_parentEdit.type == WINDOW_EDITAREA
                                   ? kEditAreaNotifyUdbboxClosed
                                   : EDITFIELD_NOTIFY_UDBBOX_CLOSED,
                               0, 0, nullptr);
}

BOOL CWsEditAddWordPopup::Close() {
  const HWIN hEditor = m_parentEdit.pWindow != nullptr ? m_parentEdit.pWindow->GetHandle() : -1;
  CWsEdit* pEdit = m_parentEdit.pEdit;
  Destroy();
  if (pWindowManager->IsWindowValid(hEditor)) {
    pWindowManager->_SetFocusWindow(hEditor, __FILE__, __LINE__);
    pEdit->TurnOnUdb(FALSE);
    WsEditPopupShowMain(hEditor);
  }
  // Nothing refers to the popup any more.
  delete this;
  return TRUE;
}

BOOL CWsEditAddWordPopup::KeyPressedForEditField(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pField = pWindowManager->GetWindow(m_hWinAddwordEditField);
  if (pField == nullptr) return FALSE;
  const HWIN hWinMain = pWindowManager->GetMainWindowHandle(m_hPopupWin);
  if (!pWindowManager->IsWindowValid(hWinMain)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditAddWordPopup::keyPressedForEditField : hWinMain = %d\n",
                   (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  switch (event.key.keyCode) {
    case VK_HP_CLEAR: {
      WsEditWindowInfo field;
      if (CWsEdit::GetEditWindowInfo(m_hWinAddwordEditField, field) &&
          WmImeGetTextLength(field.pEdit->GetImeState()) > 0) {
        pField->CallNextListener(pState, event);
        return TRUE;
      }
      return Close();
    }
    case VK_HP_RIGHTEASY:
      return Close();
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      AcceptWord();
      return Close();
    default:
      pField->CallNextListener(pState, event);
      return TRUE;
  }
}

// ---- Closing ----------------------------------------------------------------------------------

void CWsEditAddWordPopup::Destroy() {
  if (m_parentEdit.pWindow != nullptr &&
      pWindowManager->IsWindowValid(m_parentEdit.pWindow->GetHandle())) {
    m_parentEdit.pEdit->SetAddwordPopupHandle(-1);
    m_parentEdit.pEdit->DeletePopupInstance(ID_ADDWORD_POPUP);
  }
  ReleaseResource();
}

void CWsEditAddWordPopup::ReleaseResource() {
  DestroyWindows();
  if (m_pInstance == this) m_pInstance = nullptr;
}

// WsCreateEditAreaAddWord and WsCreateEditFieldAddWord live with the
// editors' flat functions (WsEditAreaCIF.cpp, WsEditFieldCIF.cpp), which
// check the handle as every other function of the editor does.
