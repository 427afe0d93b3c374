// The vector-animation window's text-input popup (CWsFlash.h): when a
// Flash content asks the user for the text of one of its text fields, the
// application opens a popup with an edit field at the foot of the window.
// The main window carries a title and soft keys while the popup is up (its
// style is saved and given back when the popup closes); the edit field
// starts with the content's text, within the content's limit and with the
// characters the field's style allows. The left soft key or the centre key
// hands a non-empty text to the content, the right soft key cancels the
// request; either way the popup goes, the focus returns where it was and
// the application hears how it ended.
//
// Relies on the widget conventions, the main window, the popup and edit
// field widgets, the string resources and the media engine's players.
#include <cstring>

#include "CWsEditField.h"
#include "CWsFlash.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "MemMgr.h"
#include "RsrcMgr.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The popup: two buttons, 90 rows high, right above the soft keys.
constexpr INT32 INPUT_POPUP_STYLE = POPUP_STYLE_BUTTON_TWO;
constexpr int INPUT_POPUP_HEIGHT = 90;
// The edit field inside it.
constexpr INT32 INPUT_FIELD_STYLE = EDITFIELD_STYLE_POPUP_NORMAL;
constexpr int INPUT_FIELD_MARGIN = 10;
constexpr int INPUT_FIELD_HEIGHT = 35;
// The main window's furniture borrowed while the popup is up.
constexpr INT32 INPUT_MAIN_STYLE = MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY;
// Button labels (string resources of module 0).
constexpr INT32 INPUT_STR_LEFT = 182;
constexpr INT32 INPUT_STR_RIGHT = 74;
// The title of a request that names none.
constexpr MCHAR INPUT_DEFAULT_TITLE[] = {'I', 'n', 'p', 'u', 't', ' ', 'T', 'e', 'x', 't', 0};

// Style flags of the content's text field and the characters the edit
// field then accepts.
struct InputCategory {
  ULONG textStyle;
  WsEditCategory category;
};
constexpr InputCategory kInputCategories[] = {{4, 32}, {8, 1025}, {16, 1057}};
constexpr WsEditCategory INPUT_CATEGORY_DEFAULT = EDITFIELD_CATEGORY_ALLANG;

// A window that exists and is not being taken down.
VEZU::CWmWindow* LiveWindow(HWIN hWin) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  return w != nullptr && !w->GetAlreadyDestroyed() ? w : nullptr;
}
}  // namespace

BOOL CWsFlashEditFieldEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_pFlash->EditFieldKeyPressed(pState, event);
}

BOOL CWsFlashEditFieldEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  const BOOL r = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  m_pFlash->InputWindowDestroyed(VEZU::DestWindowOf(event));
  return r;
}

BOOL CWsFlashEditFieldEventAdaptor::Attach(VEZU::CWmWindow* pWin) {
  if (pWin == nullptr || !pWin->AddKeyListener(static_cast<VEZU::CWmKeyListener*>(this)))
    return FALSE;
  if (pWin->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(this))) return TRUE;
  pWin->RemoveListener(static_cast<VEZU::CWmKeyListener*>(this), LISTENER_TYPE_KEY);
  return FALSE;
}

void CWsFlashEditFieldEventAdaptor::Detach(VEZU::CWmWindow* pWin) {
  if (pWin == nullptr) return;
  pWin->RemoveListener(static_cast<VEZU::CWmKeyListener*>(this), LISTENER_TYPE_KEY);
  pWin->RemoveListener(static_cast<VEZU::CWmWindowListener*>(this), LISTENER_TYPE_WINDOW);
}

// ---- Opening -----------------------------------------------------------------------------

BOOL CWsFlash::CreateInputPopup() {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) {
    SysDebugPrintf(WS_CODE_INFO, "WsCreateFlashInputPopup: not support! \n");
    return FALSE;
  }
  CWsMain* pMain =
      dynamic_cast<CWsMain*>(LiveWindow(pWindowManager->GetMainWindowHandle(GetHandle())));
  if (pMain == nullptr) return FALSE;
  // One request at a time: a second popup would save the borrowed style
  // as the main window's own.
  if (LiveWindow(m_hWinInputPopup) != nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "WsCreateFlashInputPopup: the input popup is already open\n");
    return FALSE;
  }
  m_nOldMainStyle = pMain->GetWindowStyle();
  m_bChangeMainStyle = TRUE;
  pMain->SetWindowStyle(m_nOldMainStyle | INPUT_MAIN_STYLE);
  pMain->Resize();

  const WmRect& client = GetClientRect();
  const int y = client.h - WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE) - INPUT_POPUP_HEIGHT;
  CWsPopup* pPopup =
      CWsPopup::Create(GetHandle(), INPUT_POPUP_STYLE, WsGetShape(this, WS_SHAPE_MESSAGEBOX_X_POS),
                       y, WsGetShape(this, WS_SHAPE_MESSAGEBOX_WIDTH), INPUT_POPUP_HEIGHT);
  if (m_pEditFieldEventAdaptor == nullptr)
    m_pEditFieldEventAdaptor = new CWsFlashEditFieldEventAdaptor(this);
  if (pPopup == nullptr || m_pEditFieldEventAdaptor == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "WsCreateFlashInputPopup: popup creation failed\n");
    if (pPopup != nullptr)
      pWindowManager->_DestroyWindow(pPopup->GetHandle(), 1, 0, __FILE__, __LINE__);
    RestoreMainStyle();
    return FALSE;
  }
  m_hWinInputPopup = pPopup->GetHandle();
  if (!m_pEditFieldEventAdaptor->Attach(pPopup)) {
    SysDebugPrintf(WS_CODE_ERR, "WsCreateFlashInputPopup: popup creation failed\n");
    CloseInputPopup(FALSE, FALSE);
    return FALSE;
  }
  pPopup->SetReservedByWindowSet(TRUE);
  // The height leaves room for one field line under popup shapes of a key
  // handset; where the title and the buttons take more, the popup grows
  // until the field fits between its margins.
  const int need = 2 * INPUT_FIELD_MARGIN + INPUT_FIELD_HEIGHT;
  if (pPopup->GetClientRect().h < need) {
    WmRect r = pPopup->GetWindowRect();
    const int grow = need - pPopup->GetClientRect().h;
    r.y -= grow;
    r.h += grow;
    pPopup->SetWindowRect(r);
    WmEvent resize;
    std::memset(&resize, 0, sizeof resize);
    resize.resize.type = EV_RESIZE;
    resize.resize.hDestWindow = m_hWinInputPopup;
    pPopup->Resize(nullptr, resize);
  }

  const int fieldW = pPopup->GetClientRect().w - 2 * INPUT_FIELD_MARGIN;
  CWsEditField* pField =
      CWsEditField::Create(m_hWinInputPopup, INPUT_FIELD_STYLE, INPUT_FIELD_MARGIN,
                           INPUT_FIELD_MARGIN, fieldW > 0 ? fieldW : 1, INPUT_FIELD_HEIGHT);
  // Keys reach the focused field only: the adaptor sits first on it too.
  if (pField == nullptr || !m_pEditFieldEventAdaptor->Attach(pField)) {
    SysDebugPrintf(WS_CODE_ERR, "WsCreateFlashInputPopup: edit field creation failed\n");
    if (pField != nullptr)
      pWindowManager->_DestroyWindow(pField->GetHandle(), 1, 0, __FILE__, __LINE__);
    CloseInputPopup(FALSE, FALSE);
    return FALSE;
  }
  m_hWinInputEditField = pField->GetHandle();
  pField->SetReservedByWindowSet(TRUE);
  pPopup->SetButtonText(POPUP_BUTTON_LEFT, RsrcLoadString(INPUT_STR_LEFT));
  pPopup->SetButtonText(POPUP_BUTTON_RIGHT, RsrcLoadString(INPUT_STR_RIGHT));

  // A content that asks for no text leaves nothing to type.
  if (!SetInputPopupInfo()) {
    CloseInputPopup(FALSE, FALSE);
    return FALSE;
  }
  m_hWinOldFocus = pWindowManager->GetFocusWindow(GetDestinationScreen());
  pWindowManager->_SetFocusWindow(m_hWinInputEditField, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsFlash::SetInputPopupInfo() {
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(LiveWindow(m_hWinInputPopup));
  CWsEditField* pField = dynamic_cast<CWsEditField*>(LiveWindow(m_hWinInputEditField));
  if (pPopup == nullptr || pField == nullptr) return FALSE;
  const int maxLength = GetInputTextMaxLength();
  if (maxLength <= 0) return FALSE;
  MemFree(m_pmszInputText);
  m_pmszInputText = static_cast<MCHAR*>(MemCalloc((UINT32)maxLength + 1, sizeof(MCHAR)));
  if (m_pmszInputText == nullptr) return FALSE;
  m_nMaxStrLength = maxLength;
  m_nTextStyle = 0;
  if (!GetInputText(m_pmszInputText, maxLength + 1)) m_pmszInputText[0] = 0;

  const int titleLength = WmeGetFlashDeviceTitleTextLength(m_hPlayer);
  MCHAR* title = titleLength > 0
                     ? static_cast<MCHAR*>(MemCalloc((UINT32)titleLength + 1, sizeof(MCHAR)))
                     : nullptr;
  if (title != nullptr && WmeGetFlashDeviceTitleText(m_hPlayer, title, titleLength + 1) &&
      title[0] != 0)
    pPopup->SetTitle(title);
  else
    pPopup->SetTitle(INPUT_DEFAULT_TITLE);
  MemFree(title);

  pField->SetLimitLengthAndInitText(maxLength);
  pField->SetTextByCompute(m_pmszInputText);
  WsEditCategory category = INPUT_CATEGORY_DEFAULT;
  for (const InputCategory& c : kInputCategories)
    if (c.textStyle == m_nTextStyle) category = c.category;
  pField->SetCategoryByCompute(category, TRUE);
  return TRUE;
}

// ---- Keys ----------------------------------------------------------------------------------

BOOL CWsFlash::EditFieldKeyPressed(WmState* pState, const WmEvent& event) {
  // The adaptor listens on the field (which holds the focus) and on the
  // popup; the key belongs to the window whose chain runs.
  VEZU::CWmWindow* pTarget = pWindowManager->GetWindow(event.key.hDestWindow);
  switch (event.key.keyCode) {
    case VK_HP_LEFTEASY:
    case VK_HP_OK: {
      CWsEditField* pField = dynamic_cast<CWsEditField*>(LiveWindow(m_hWinInputEditField));
      if (pField != nullptr && m_pmszInputText != nullptr)
        pField->GetTextByCompute(m_pmszInputText, m_nMaxStrLength + 1);
      const BOOL bText = m_pmszInputText != nullptr && m_pmszInputText[0] != 0;
      if (bText) WmeSetFlashDeviceText(m_hPlayer, m_pmszInputText);
      CloseInputPopup(bText, TRUE);
      return TRUE;
    }
    case VK_HP_RIGHTEASY:
      WmeCancelFlashDeviceText(m_hPlayer);
      CloseInputPopup(FALSE, TRUE);
      return TRUE;
    default:
      if (pTarget != nullptr) pTarget->CallNextListener(pState, event);
      return TRUE;
  }
}

// ---- Closing -------------------------------------------------------------------------------

void CWsFlash::RestoreMainStyle() {
  if (!m_bChangeMainStyle) return;
  m_bChangeMainStyle = FALSE;
  CWsMain* pMain =
      dynamic_cast<CWsMain*>(LiveWindow(pWindowManager->GetMainWindowHandle(GetHandle())));
  if (pMain == nullptr) return;
  pMain->SetWindowStyle(m_nOldMainStyle);
  pMain->Resize();
}

void CWsFlash::CloseInputPopup(BOOL bComplete, BOOL bNotify) {
  if (m_pEditFieldEventAdaptor != nullptr) {
    m_pEditFieldEventAdaptor->Detach(pWindowManager->GetWindow(m_hWinInputEditField));
    m_pEditFieldEventAdaptor->Detach(pWindowManager->GetWindow(m_hWinInputPopup));
  }
  RestoreMainStyle();
  if (VEZU::CWmWindow* pPopup = LiveWindow(m_hWinInputPopup))
    pWindowManager->_DestroyWindow(pPopup->GetHandle(), 1, 0, __FILE__, __LINE__);
  m_hWinInputPopup = m_hWinInputEditField = -1;
  MemFree(m_pmszInputText);
  m_pmszInputText = nullptr;
  m_nMaxStrLength = 0;
  const HWIN hOldFocus = m_hWinOldFocus;
  m_hWinOldFocus = -1;
  if (LiveWindow(hOldFocus) != nullptr)
    pWindowManager->_SetFocusWindow(hOldFocus, __FILE__, __LINE__);
  if (bNotify)
    NotifyApp(bComplete ? FLASH_NOTIFY_TEXT_INPUT_COMPLETE : FLASH_NOTIFY_TEXT_INPUT_CANCEL, 0, 0,
              nullptr);
}

void CWsFlash::InputWindowDestroyed(HWIN hWin) {
  if (m_pEditFieldEventAdaptor != nullptr)
    m_pEditFieldEventAdaptor->Detach(pWindowManager->GetWindow(hWin));
  if (hWin == m_hWinInputEditField) m_hWinInputEditField = -1;
  if (hWin == m_hWinInputPopup) m_hWinInputPopup = m_hWinInputEditField = -1;
}

// ---- Title, soft keys, drawing -------------------------------------------------------------

BOOL CWsFlash::SetInputPopupTitle(const MCHAR* text) {
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(LiveWindow(m_hWinInputPopup));
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "setInputPopupTitle: Flash window don't have a input popup.\n");
    return TRUE;
  }
  return pPopup->SetTitle(text);
}

BOOL CWsFlash::SetInputMainTitle(const MCHAR* text) {
  if (LiveWindow(m_hWinInputPopup) == nullptr) return TRUE;
  CWsMain* pMain =
      dynamic_cast<CWsMain*>(LiveWindow(pWindowManager->GetMainWindowHandle(GetHandle())));
  return pMain != nullptr ? pMain->SetMainTitleText(text) : FALSE;
}

BOOL CWsFlash::SetInputSoftKeyText(WsFlashSoftkeyType type, const MCHAR* text) {
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(LiveWindow(m_hWinInputPopup));
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "WsSetFlashInputSoftKeyText: Flash window don't have a input popup.\n");
    return TRUE;
  }
  switch (type) {
    case FLASH_INPUT_LEFT_SOFTKEY:
      return pPopup->SetButtonText(POPUP_BUTTON_LEFT, text);
    case FLASH_INPUT_MID_SOFTKEY:
      return pPopup->SetButtonText(POPUP_BUTTON_MID, text);
    case FLASH_INPUT_RIGHT_SOFTKEY:
      return pPopup->SetButtonText(POPUP_BUTTON_RIGHT, text);
  }
  return FALSE;
}

BOOL CWsFlash::DrawInputPopup() {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (LiveWindow(hMain) == nullptr) return FALSE;
  return pWindowManager->CallDrawWindowNoChangeZOrder(hMain, TRUE, TRUE);
}

BOOL CWsFlash::ShowInputPopup() {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (LiveWindow(hMain) == nullptr) return FALSE;
  return pWindowManager->ShowWindow(hMain);
}
