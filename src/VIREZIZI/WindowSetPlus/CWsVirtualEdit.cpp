// The full-screen virtual edit (CWsVirtualEdit.h): creation with its editor
// frame and edit area, geometry (portrait, landscape, full-screen
// handwriting), replacing the editor, the text the owner reads and sets,
// the main window's soft keys and the language switch of the editor or the
// add-word field.
//
// Relies on the keypad pad, the edit area and edit field, the simple
// window, the main window's soft-key bar, the resource manager's forms and
// strings, the edit functions' language-change lock and the input-method
// engine.
#include "CWsVirtualEdit.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsSimple.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsWinSet.h"
#include "WsEditCIF.h"
#include "WsWidgetFactory.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kVeEditAreaStyle = 2;

BOOL VeIsFullScreenHwr(WsEditInputType type) { return type == EDIT_INPUTTYPE_HWR_FULLSCREEN; }

}  // namespace

// ---- Creation -----------------------------------------------------------------------------

CWsVirtualEdit* CWsVirtualEdit::Create(HWIN hWinParent, int style, int rectX, int rectY, int rectW,
                                       int rectH, WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  return FinishCreate(new CWsVirtualEdit(CWmLibGetScreen(hWinParent), hWinParent, style, rect),
                      pWinListeners);
}

CWsVirtualEdit* CWsVirtualEdit::CreateInForm(HWIN hWinParent, int virtualEditStyle, int did,
                                             int form, int item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsVirtualEdit, WINDOW_VIRTUALEDIT>::CreateInForm(
      hWinParent, did, form, item, "pVirtualEdit != NULL", [&](const WmRect& rect) {
        return Create(hWinParent, virtualEditStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

CWsVirtualEdit::CWsVirtualEdit(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : CWsVirtualEditPad(WINDOW_VIRTUALEDIT, screen, hParent, style, rect),
      m_hWinEditSimple(-1),
      m_hWinUDBEditSimple(-1),
      m_applSetEditRect{-1, -1, -1, -1},
      m_iEditFormMid(0),
      m_iEditForm(WS_FORM_VIRTUALEDIT),
      m_iEditFormItem(WS_VEDIT_ITEM_EDIT),
      m_pVirtualEditEventAdaptorForEditSimple(nullptr),
      m_pVirtualEditEventAdaptorForEdit(nullptr),
      m_pVirtualEditEventAdaptorForUDBEdit(nullptr) {
  if (GetErrorCode() != E_SUCCESS) return;
  if (!InitializeVirtualEdit() || !Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  SetClassName("CWsVirtualEdit");
}

BOOL CWsVirtualEdit::InitializeVirtualEdit() {
  m_hWinUDBEditSimple = -1;
  SetFgColor(WsGetColor(this, WS_COLOR_VE_EDIT_FG));
  SetBgColor(WsGetColor(this, WS_COLOR_VE_EDIT_BG));
  m_iEditFormMid = 0;
  m_iEditForm = WS_FORM_VIRTUALEDIT;
  m_iEditFormItem = WS_VEDIT_ITEM_EDIT;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  const INT32 clientW = pMain != nullptr ? pMain->GetClientRect().w : GetWindowRect().w;
  m_editWinRect = WmRect{0, 0, clientW, WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITAREA_HEIGHT)};
  m_applSetEditRect = WmRect{-1, -1, -1, -1};

  CWsSimple* pFrame = CWsSimple::CreateInForm(m_hWinMainSimple, 0, WS_FORM_VIRTUALEDIT,
                                              WS_VEDIT_ITEM_EDIT_FRAME, nullptr);
  if (pFrame == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::initialize: m_hWinMainSimple is failed to create. \n");
    return FALSE;
  }
  m_hWinEditSimple = pFrame->GetHandle();
  m_pVirtualEditEventAdaptorForEditSimple = new CWsVirtualEditEventAdaptorForEditSimple(this);
  m_pVirtualEditEventAdaptorForEdit = new CWsVirtualEditEventAdaptorForEdit(this);
  if (m_pVirtualEditEventAdaptorForEditSimple == nullptr ||
      m_pVirtualEditEventAdaptorForEdit == nullptr ||
      !pFrame->AddWindowListener(
          static_cast<VEZU::CWmWindowEventAdaptor*>(m_pVirtualEditEventAdaptorForEditSimple)) ||
      !pFrame->AddTouchListener(
          static_cast<VEZU::CWmTouchEventAdaptor*>(m_pVirtualEditEventAdaptorForEditSimple))) {
    WsSetNoMemoryError();
    return FALSE;
  }

  CWsEditArea* pArea = CWsEditArea::CreateInForm(m_hWinEditSimple, kVeEditAreaStyle, 0,
                                                 WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_EDIT);
  if (pArea == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::initialize: m_hWinEditArea is failed to create. \n");
    return FALSE;
  }
  return AttachEditor(pArea->GetHandle());
}

BOOL CWsVirtualEdit::AttachEditor(HWIN hWinEdit) {
  m_hWinEdit = hWinEdit;
  m_editInfo = {};
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(hWinEdit);
  if (pEditWin == nullptr || !CWsEdit::GetEditWindowInfo(hWinEdit, m_editInfo)) {
    m_hWinEdit = -1;
    m_editInfo = {};
    return FALSE;
  }
  m_editInfo.pEdit->SetVirtualKeypadWindow(GetHandle(), TRUE);
  CWsVirtualEditEventAdaptorForEdit* a = m_pVirtualEditEventAdaptorForEdit;
  if (a == nullptr || !pEditWin->AddWindowListener(static_cast<VEZU::CWmWindowEventAdaptor*>(a)) ||
      !pEditWin->AddTouchListener(static_cast<VEZU::CWmTouchEventAdaptor*>(a)) ||
      !pEditWin->AddKeyListener(static_cast<VEZU::CWmKeyEventAdaptor*>(a)) ||
      !pEditWin->AddFocusListener(static_cast<VEZU::CWmFocusEventAdaptor*>(a))) {
    DestroyEditor();
    return FALSE;
  }
  return TRUE;
}

void CWsVirtualEdit::DestroyEditor() {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr) {
    // The adaptor leaves the editor's lists while it is still a window.
    if (CWsVirtualEditEventAdaptorForEdit* a = m_pVirtualEditEventAdaptorForEdit) {
      pEditWin->RemoveListener(static_cast<VEZU::CWmWindowEventAdaptor*>(a), LISTENER_TYPE_WINDOW);
      pEditWin->RemoveListener(static_cast<VEZU::CWmTouchEventAdaptor*>(a), LISTENER_TYPE_TOUCH);
      pEditWin->RemoveListener(static_cast<VEZU::CWmKeyEventAdaptor*>(a), LISTENER_TYPE_KEY);
      pEditWin->RemoveListener(static_cast<VEZU::CWmFocusEventAdaptor*>(a), LISTENER_TYPE_FOCUS);
    }
    pWindowManager->_DestroyWindow(m_hWinEdit, 1, 0, __FILE__, __LINE__);
  }
  m_hWinEdit = -1;
  m_editInfo = {};
}

BOOL CWsVirtualEdit::Resize() {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  const WmRect client = pMain != nullptr ? pMain->GetClientRect() : GetWindowRect();
  const INT32 editH = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITAREA_HEIGHT);
  const INT32 ctrlH = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_CONTROL_RECT_HEIGHT);
  m_keypadRect.x = 0;
  m_keypadRect.w = client.w;
  if (CWsLibIsScreenHorizontal(GetHandle())) {
    m_keypadRect.y = editH;
    m_keypadRect.h = client.h - editH;
  } else {
    m_keypadRect.y = editH + ctrlH;
    m_keypadRect.h = client.h - editH - ctrlH;
    if (VeIsFullScreenHwr(m_inputType)) m_editWinRect.h = client.h - ctrlH;
  }
  DropBorders();
  return TRUE;
}

BOOL CWsVirtualEdit::Resize(WmState*, const WmEvent& event) {
  if (event.key.hDestWindow != GetHandle())
    ASSERT_TEXT(FALSE, "pEvent.key.hDestWindow==GetHandle()");
  return Resize();
}

BOOL CWsVirtualEdit::OnReloadLayout() { return CWsVirtualEditPad::OnReloadLayout(); }

CWsVirtualEdit::~CWsVirtualEdit() {
  DestroyEditor();
  for (HWIN h : {m_hWinUDBEdit, m_hWinUDBEditSimple, m_hWinEditSimple})
    if (h != -1 && pWindowManager->IsWindowValid(h))
      pWindowManager->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
  m_hWinUDBEdit = -1;
  delete m_pVirtualEditEventAdaptorForEditSimple;
  delete m_pVirtualEditEventAdaptorForEdit;
  delete m_pVirtualEditEventAdaptorForUDBEdit;
}

BOOL CWsVirtualEdit::Destroy(WmState* pState, const WmEvent& event) {
  // The pad's part first (the editor's overlay window, menus, exit
  // question); then the owned editor, the add-word field and both frames
  // go while the adaptors can still be taken off them.
  const BOOL bResult = CWsVirtualEditPad::Destroy(pState, event);
  DestroyEditor();
  DetachUdbAdaptor();
  for (HWIN* ph : {&m_hWinUDBEdit, &m_hWinUDBEditSimple, &m_hWinEditSimple}) {
    if (*ph != -1 && pWindowManager->IsWindowValid(*ph))
      pWindowManager->_DestroyWindow(*ph, 1, 0, __FILE__, __LINE__);
    *ph = -1;
  }
  return bResult;
}

// ---- The owned editor ---------------------------------------------------------------------

BOOL CWsVirtualEdit::SetEditWindow(int winType, int editStyle, int rectX, int rectY, int rectW,
                                   int rectH) {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(GetHandle())");
    return FALSE;
  }
  if (rectW > m_editWinRect.w) {
    _SysSaveAssertMsg("CWsVirtualEdit::setEditWindow : rectW(%d) should be shorter than %d\n",
                      rectW, m_editWinRect.w);
    REQUIRE_TEXT(FALSE, "( rectW <= m_editWinRect.w)");
    return FALSE;
  }
  if (rectH > m_editWinRect.h) {
    _SysSaveAssertMsg("CWsVirtualEdit::setEditWindow : rectH(%d) should be shorter than %d\n",
                      rectH, m_editWinRect.h);
    REQUIRE_TEXT(FALSE, "( rectH <= m_editWinRect.h)");
    return FALSE;
  }
  if (winType != WINDOW_EDITAREA && winType != WINDOW_EDITFIELD) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::setEditWindow: Window Type is not Editor!\n");
    NEVER_GET_HERE();
    return FALSE;
  }
  DestroyEditor();
  m_applSetEditRect = WmRect{-1, -1, -1, -1};
  VEZU::CWmWindow* pFrame = pWindowManager->GetWindow(m_hWinEditSimple);
  WmRect rc = pFrame != nullptr ? pFrame->GetClientRect() : WmRect{0, 0, 0, 0};
  if (rectX != -1) rc.x += rectX;
  if (rectY != -1) rc.y += rectY;
  if (rectW != -1) rc.w = rectW;
  if (rectH != -1) rc.h = rectH;
  HWIN hNew = -1;
  if (winType == WINDOW_EDITAREA) {
    CWsEditArea* pArea = CWsEditArea::CreateInForm(m_hWinEditSimple, editStyle, 0,
                                                   WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_EDIT);
    if (pArea != nullptr) {
      hNew = pArea->GetHandle();
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::setEditWindow: m_hWinEdit(EditArea) is created. \n");
      m_iEditFormMid = 0;
      m_iEditForm = WS_FORM_VIRTUALEDIT;
      m_iEditFormItem = WS_VEDIT_ITEM_EDIT;
    }
  } else {
    m_applSetEditRect = rc;
    CWsEditField* pField =
        CWsEditField::Create(m_hWinEditSimple, editStyle, rc.x, rc.y, rc.w, rc.h);
    if (pField != nullptr) {
      hNew = pField->GetHandle();
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::setEditWindow: pVeInfo->VeCommonInfo.hWinEdit(EditField) is "
                     "created. \n");
    }
  }
  if (hNew == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::setEditWindow: m_hWinEdit is failed to create. \n");
    return FALSE;
  }
  return AttachEditor(hNew);
}

BOOL CWsVirtualEdit::SetEditWindowInForm(int winType, int editStyle, int did, int form, int item) {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    _SysSaveAssertMsg("hWin = %d\n", (int)GetHandle());
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(GetHandle())");
    return FALSE;
  }
  if (winType != WINDOW_EDITAREA && winType != WINDOW_EDITFIELD) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::setEditWindowInForm : Window Type is not Editor!\n");
    NEVER_GET_HERE();
    return FALSE;
  }
  DestroyEditor();
  if (did == -1) did = 0;
  if (form == -1) form = WS_FORM_VIRTUALEDIT;
  if (item == -1) item = WS_VEDIT_ITEM_EDIT;
  HWIN hNew = -1;
  if (winType == WINDOW_EDITAREA) {
    CWsEditArea* pArea = CWsEditArea::CreateInForm(m_hWinEditSimple, editStyle, did, form, item);
    if (pArea == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::setEditWindowInForm : EditArea failed to create. \n");
      return FALSE;
    }
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::setEditWindowInForm : EditArea is created. \n");
    hNew = pArea->GetHandle();
  } else {
    CWsEditField* pField = CWsEditField::CreateInForm(m_hWinEditSimple, editStyle, did, form, item);
    if (pField == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::setEditWindowInForm : EditField is failed to create. \n");
      return FALSE;
    }
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::setEditWindowInForm : EditField is created. \n");
    hNew = pField->GetHandle();
  }
  if (!AttachEditor(hNew)) return FALSE;
  m_iEditFormMid = did;
  m_iEditForm = form;
  m_iEditFormItem = item;
  // A password is typed in the English keypad.
  if (winType == WINDOW_EDITFIELD && (editStyle & EDITFIELD_STYLE_PASSWORD) != 0)
    SetLanguage(LOC_LANG_ENGLISH);
  return TRUE;
}

BOOL CWsVirtualEdit::GetEditWindowText(MCHAR* pmszTextBuf, int length) {
  WsEditWindowInfo info = {};
  if (!pWindowManager->IsWindowValid(m_hWinEdit) || !CWsEdit::GetEditWindowInfo(m_hWinEdit, info))
    return FALSE;
  if (pmszTextBuf == nullptr || length <= 0) return FALSE;
  // length is the buffer's size in characters, terminator included, for
  // both editors (the edit area counts characters without it).
  if (info.windowType == WINDOW_EDITFIELD)
    static_cast<CWsEditField*>(info.pEdit)->GetTextByCompute(pmszTextBuf, length);
  else
    static_cast<CWsEditArea*>(info.pEdit)->GetTextAndConvertSymbol(pmszTextBuf, length - 1);
  return TRUE;
}

int CWsVirtualEdit::GetEditWindowTextLength() {
  WsEditWindowInfo info = {};
  if (!pWindowManager->IsWindowValid(m_hWinEdit) || !CWsEdit::GetEditWindowInfo(m_hWinEdit, info))
    return 0;
  const int length = info.windowType == WINDOW_EDITFIELD
                         ? static_cast<CWsEditField*>(info.pEdit)->GetTextLength()
                         : static_cast<CWsEditArea*>(info.pEdit)->GetTextLength();
  return length == -1 ? 0 : length;
}

BOOL CWsVirtualEdit::SetEditWindowText(MCHAR* mszData) {
  WsEditWindowInfo info = {};
  if (!pWindowManager->IsWindowValid(m_hWinEdit) || !CWsEdit::GetEditWindowInfo(m_hWinEdit, info))
    return FALSE;
  info.pEdit->SetTextByComputeEx(mszData);
  return TRUE;
}

// ---- Geometry -----------------------------------------------------------------------------

BOOL CWsVirtualEdit::ResizeForEdit(BOOL bIsHwrFullScreenMode) {
  const BOOL bNoAppl = m_applSetEditRect.x == -1 && m_applSetEditRect.y == -1 &&
                       m_applSetEditRect.w == -1 && m_applSetEditRect.h == -1;
  if (bNoAppl) {
    if (bIsHwrFullScreenMode) {
      RsrcFormWindowSetForm(m_hWinEditSimple, 0, WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_HWR_EDIT_FRAME);
      RsrcFormWindowSetForm(m_hWinEdit, 0, WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_HWR_EDIT);
    } else {
      RsrcFormWindowSetForm(m_hWinEditSimple, 0, WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_EDIT_FRAME);
      RsrcFormWindowSetForm(m_hWinEdit, m_iEditFormMid, m_iEditForm, m_iEditFormItem);
    }
  }
  VEZU::CWmWindow* pSimple = pWindowManager->GetWindow(m_hWinMainSimple);
  const WmRect simpleClient = pSimple != nullptr ? pSimple->GetClientRect() : GetClientRect();
  m_editWinRect.h = bIsHwrFullScreenMode ? GetClientRect().h - 40
                                         : WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITAREA_HEIGHT);
  m_editWinRect.w = simpleClient.w;
  VEZU::CWmWindow* pFrame = pWindowManager->GetWindow(m_hWinEditSimple);
  if (pFrame != nullptr) {
    pFrame->SetWindowRect(m_editWinRect);
    pFrame->AdjustClientRect();
  }
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr && pFrame != nullptr) {
    WmRect rc = pFrame->GetClientRect();
    WmRect formRect = {0, 0, 0, 0};
    if (bIsHwrFullScreenMode) {
      rc = pFrame->GetClientRect();
    } else if (RsrcFormWindowGetRect(m_hWinEdit, &formRect)) {
      rc = formRect;
    } else if (!bNoAppl) {
      rc = m_applSetEditRect;
    }
    pEditWin->SetWindowRect(rc);
    pEditWin->AdjustClientRect();
  }
  m_keypadRect.y = simpleClient.y + m_editWinRect.h;
  m_keypadRect.h = simpleClient.h - m_editWinRect.h;
  return TRUE;
}

BOOL CWsVirtualEdit::ChangeLayout(int layoutID) {
  switch (layoutID) {
    case 0:
      SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL);
      break;
    case 1:
      SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_FULLSCREEN);
      break;
    case 2:
      SetInputTypeByCompute(EDIT_INPUTTYPE_HWR);
      break;
    case 3:
      SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- Language -----------------------------------------------------------------------------

BOOL CWsVirtualEdit::SetLanguage(int language) {
  const HWIN hWinEdit = TargetEditWindow();
  if (!pWindowManager->IsWindowValid(hWinEdit)) {
    _SysSaveAssertMsg("Edit window is invalid!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinEdit)");
    return FALSE;
  }
  WsEditWindowInfo target = {};
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, target)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::setLanguage: Window Type is not Editor!\n");
    NEVER_GET_HERE();
    return FALSE;
  }
  CWsEdit* pTarget = target.pEdit;
  const WsEditLetterMode oldLetter = m_letterMode;
  const BOOL bResult = pTarget->ChangeLanguageAndIndicator(language);
  if (bResult) {
    m_languageID = language;
    if (m_characterMode == EDIT_CHARACTER_GSM) {
      if (language == LOC_LANG_GREEK) {
        pTarget->SetLetterModeForExternalUse(EDIT_LETTERMODE_CAPITAL);
        m_bLetterModeLock = TRUE;
      } else {
        const WsEditLetterMode noted = pTarget->GetLetterMode();
        pTarget->SetLetterModeForExternalUse(0);
        m_bLetterModeLock = FALSE;
        pTarget->ChangeLetterModeAndIndicator(noted);
      }
    }
    m_letterMode = pTarget->GetLetterMode();
    // The module of the layout restarts with the language; the keypad's
    // tables follow it.
    if (m_bInit) m_pModuleManager->DoInit();
    char code[8] = {};
    switch (m_inputType) {
      case EDIT_INPUTTYPE_NORMAL:
        m_pLayoutManager->UpdateNormalMultipTapSymbols();
        break;
      case EDIT_INPUTTYPE_QWERTY:
        m_pLayoutManager->UpdateQwertyMultipTapSymbols();
        break;
      case EDIT_INPUTTYPE_HWR:
      case EDIT_INPUTTYPE_HWR_CONTINUOUS:
        m_pLayoutManager->UpdateHwrMultipTapSymbols();
        CWsEdit::ConvertLanguageID2LanguageString(code, m_languageID);
        WmImeHwrSetEuroLanguage(m_pVirtualEditIMEState, code);
        break;
      case EDIT_INPUTTYPE_HWR_FULLSCREEN:
        CWsEdit::ConvertLanguageID2LanguageString(code, m_languageID);
        WmImeHwrSetEuroLanguage(m_pVirtualEditIMEState, code);
        break;
      default:
        break;
    }
  } else {
    int lang = m_languageID;
    if (pTarget->GetLanguageByCompute(&lang)) m_languageID = lang;
  }
  if (m_letterMode != oldLetter && m_inputMode != EDIT_INPUTMODE_NUMERIC &&
      m_inputMode != EDIT_INPUTMODE_NUMERIC_SEA)
    m_pLayoutManager->UpdateKeypadInputStringInfo();
  return bResult;
}

// ---- Soft keys ----------------------------------------------------------------------------

BOOL CWsVirtualEdit::RefreshMainSoftKey() {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    _SysSaveAssertMsg("hWinVE = %d\n", (int)GetHandle());
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(GetHandle())");
    return FALSE;
  }
  if (GetWindowType() != WINDOW_VIRTUALEDIT) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", (int)GetHandle(), (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_VIRTUALEDIT");
    return FALSE;
  }
  CWsEdit* pEdit = GetEdit();
  if (pEdit != nullptr && pEdit->GetOnOverlayAddWord()) return TRUE;
  CWsMain* pMain =
      dynamic_cast<CWsMain*>(CWmLibGetWindow(pWindowManager->GetMainWindowHandle(GetHandle())));
  CWsMainSoftkey* pBar = pMain != nullptr ? pMain->GetMainSoftkeyWindow() : nullptr;
  if (pBar == nullptr) return FALSE;
  pBar->ReshapeSoftkey(5);
  static const MCHAR kEmpty[] = {0};
  const MCHAR* accept = RsrcLoadString(208);
  pBar->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, accept != nullptr ? accept : kEmpty);
  pBar->EnableMainSoftKey(MAIN_LEFT_SOFT_KEY, TRUE);
  MCHAR lang[8] = {};
  if (!GetLocalInputLanguageStringForSEAsia(lang, TRUE)) {
    char code[8] = {};
    if (GetInputLanguageString(m_languageID, code, TRUE))
      for (int i = 0; code[i] != 0 && i < 7; i++) lang[i] = (MCHAR)(unsigned char)code[i];
  }
  pBar->SetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, lang);
  const BOOL bDisabled = (m_hWinEdit != -1 && WsGetVKNoLangChange(m_hWinEdit)) ||
                         m_category == 0x20 || !IsLanguageSoftKeyEnabled() ||
                         m_virtualEditState == VE_STATE_ADDWORD;
  pBar->EnableMainSoftKey(MAIN_RIGHT_SOFT_KEY, bDisabled ? FALSE : TRUE);
  return TRUE;
}

// ---- Keeping in step ----------------------------------------------------------------------

BOOL CWsVirtualEdit::TakeEditorModes() {
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr) return FALSE;
  m_inputTypeCategory = pEdit->GetInputTypeCategory();
  m_smartLetterMode = pEdit->GetSmartLetterMode();
  m_bLetterModeLock = pEdit->GetLetterModeLock();
  return TRUE;
}

BOOL CWsVirtualEdit::EditAreaInit() {
  return CWsVirtualEditPad::EditAreaInit() && TakeEditorModes();
}

BOOL CWsVirtualEdit::EditFieldInit() {
  return CWsVirtualEditPad::EditFieldInit() && TakeEditorModes();
}

BOOL CWsVirtualEdit::EditAreaParseStateBits() { return ParseStateBits(TRUE, TRUE); }

BOOL CWsVirtualEdit::EditFieldParseStateBits() { return ParseStateBits(FALSE, TRUE); }
