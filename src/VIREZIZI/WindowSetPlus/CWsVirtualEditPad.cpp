// The on-screen keyboard window (CWsVirtualEditPad.h): creation and
// destruction, the link to its editor, the switches of input type, mode,
// letter mode, language and character mode that keep the pad and the
// editor in step, and the texts of the keypad's command keys.
//
// Relies on the abstract editor, the edit field and edit area, the layout
// and module managers, the simple window, the resource manager's forms,
// the application sound service, the input-method engine and the C
// library's character functions.
#include "CWsVirtualEditPad.h"

#include <cstring>

#include "AcCtype.h"
#include "CWsEditArea.h"
#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsSimple.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The phone's configured input language.
int PadPhoneInputLanguage() { return NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE); }

void PadPutText(MCHAR* pDest, const char* text) {
  int i = 0;
  for (; text[i] != 0; i++) pDest[i] = (MCHAR)(unsigned char)text[i];
  pDest[i] = 0;
}

void PadPutChars(MCHAR* pDest, std::initializer_list<MCHAR> chars) {
  int i = 0;
  for (MCHAR c : chars) pDest[i++] = c;
  pDest[i] = 0;
}

BOOL PadIsAlphaMode(int mode) {
  return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
}
BOOL PadIsT9Mode(int mode) { return mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA; }
BOOL PadIsHwrType(int type) {
  return type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
         type == EDIT_INPUTTYPE_HWR_FULLSCREEN;
}

// The module sub type of a layout and mode; a mode without its own sub type
// keeps the current one. FALSE for a layout without keypad modules.
BOOL PadSubTypeOf(WsEditInputType type, int mode, int current, int* pSubType) {
  *pSubType = current;
  if (type == EDIT_INPUTTYPE_NORMAL || type == EDIT_INPUTTYPE_QWERTY) {
    static const int kSub[] = {0, 1, 5, 6, 7, 2, 3, -1, -1, -1, 0, 1, -1};
    if (mode >= 0 && mode <= 12 && kSub[mode] != -1 &&
        !(type == EDIT_INPUTTYPE_QWERTY && mode == EDIT_INPUTMODE_CHINESE_T_Stroke))
      *pSubType = kSub[mode];
    return TRUE;
  }
  if (PadIsHwrType(type)) {
    static const int kSub[] = {0, 1, 2, 3, 4, 7, 8, -1, -1, -1, 0, 1, 7, 8};
    if (mode >= 0 && mode <= 13 && kSub[mode] != -1) *pSubType = kSub[mode];
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// ---- Creation -----------------------------------------------------------------------------

const WsVitrualEditLanguageInfo CWsVirtualEditPad::m_languageInfo[] = {
    {LOC_LANG_KOREAN, -1},       {LOC_LANG_ENGLISH, 1630}, {LOC_LANG_INDONESIAN, 1758},
    {LOC_LANG_VIETNAMESE, 1759}, {LOC_LANG_THAI, 1760},    {LOC_LANG_CHINESE_S, 1767},
    {LOC_LANG_CHINESE_T, 1768},  {LOC_LANG_MALAY, 1769},   {37 /* Galician */, 1836},
    {38 /* Catalan */, 1837},    {39 /* Basque */, 1838},  {40 /* Albanian */, 1630},
    {41 /* Welsh */, 1630},      {LOC_LANG_MAX, -1},
};

CWsVirtualEditPad* CWsVirtualEditPad::Create(HWIN hWinParent, int style, int rectX, int rectY,
                                             int rectW, int rectH,
                                             WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  return FinishCreate(new CWsVirtualEditPad(WINDOW_VIRTUALEDITPAD, CWmLibGetScreen(hWinParent),
                                            hWinParent, style, rect),
                      pWinListeners);
}

CWsVirtualEditPad* CWsVirtualEditPad::CreateInForm(HWIN hWinParent, int virtualEditPadStyle,
                                                   int did, int form, int item,
                                                   WsListenerVector* pWinListeners) {
  // The system form places the pad by its style alone.
  if (did == 0 && form == WS_FORM_VIRTUALEDITPAD) item = virtualEditPadStyle == 1 ? 2 : 1;
  return CWsWidgetFactory<CWsVirtualEditPad, WINDOW_VIRTUALEDITPAD>::CreateInForm(
      hWinParent, did, form, item, "pVirtualEditPad != NULL", [&](const WmRect& rect) {
        return Create(hWinParent, virtualEditPadStyle, rect.x, rect.y, rect.w, rect.h,
                      pWinListeners);
      });
}

CWsVirtualEditPad::CWsVirtualEditPad(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                                     const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_hWinEdit(-1),
      m_hWinUDBEdit(-1),
      m_hWinMainSimple(-1),
      m_hWinComboBox(-1),
      m_hWinControlButton(-1),
      m_hWinLangMenuBox(-1),
      m_hWinModeMenuBox(-1),
      m_hWinLayoutMenuBox(-1),
      m_hWinEditNaviPad(-1),
      m_keypadRect{0, 0, 0, 0},
      m_bUseCR(TRUE),
      m_bInit(FALSE),
      m_bLetterModeLock(FALSE),
      m_bPressed(FALSE),
      m_bLongPressed(FALSE),
      m_bSkipTouchReleased(FALSE),
      m_bExceptionalReleaseRegion(FALSE),
      m_bSendKeyToEditField(FALSE),
      m_bFirstDrawVKeypadBG(FALSE),
      m_languageID(LOC_LANG_ENGLISH),
      m_pshSetLanguageID(LOC_LANG_ENGLISH),
      m_pVirtualEditIMEState(nullptr),
      m_virtualEditStateBits(0),
      m_virtualEditState(VE_STATE_EDIT),
      m_inputType(EDIT_INPUTTYPE_NORMAL),
      m_backUpInputType(EDIT_INPUTTYPE_NORMAL),
      m_layoutSubType(0),
      m_symbolType(EDIT_SYMBOLMODE_NORMAL),
      m_bTextEmoticIcon(FALSE),
      m_thaiInputType(EDIT_THAI_INPUTTYPE_CONSONANT),
      m_thaiSymbolPageNum(0),
      m_inputTypeCategory(11),
      m_category(99),
      m_inputOption(EDIT_INPUTOPTION_NORMAL),
      m_inputMode(EDIT_INPUTMODE_ALPHA),
      m_letterMode(EDIT_LETTERMODE_SMALL),
      m_characterMode(EDIT_CHARACTER_UNICODE),
      m_smartLetterMode(EDIT_SMART_LETTERMODE_SENTENCE),
      m_numericModeType(EDIT_NUMERICMODE_PHONENUM),
      m_bUseCtrlBox(TRUE),
      m_bHasCtrlRect(FALSE),
      m_controlRect{0, 0, 0, 0},
      m_comboboxRect{0, 0, 0, 0},
      m_rcControlButton{0, 0, 0, 0},
      m_editWinRect{0, 0, 0, 0},
      m_comboboxItemCount(0),
      m_comboboxSelectedItemIndex(0),
      m_menuboxSelectedItemIndex(0),
      m_pLayoutManager(nullptr),
      m_pModuleManager(nullptr),
      m_pExitMessageBox(nullptr),
      m_bEnableExitMessageBox(TRUE),
      m_bFirstTouchEvent(TRUE),
      m_mszCompare(nullptr),
      m_pAdaptorForMainSimple(nullptr),
      m_pAdaptorForExternalEdit(nullptr),
      m_pAdaptorForLangMenuBox(nullptr),
      m_pAdaptorForModeMenuBox(nullptr),
      m_pAdaptorForLayoutMenuBox(nullptr),
      m_editInfo{},
      m_imeBuffer{0, 0} {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize(style, rect) || !Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  SetClassName("CWsVirtualEditPad");
}

BOOL CWsVirtualEditPad::Initialize(INT32 style, const WmRect& rect) {
  SetWindowStyle(style);
  SetWindowRect(rect);
  // The simple window below is placed in the pad's client area.
  AdjustClientRect();
  SetBorderType(1);
  SetFont(WsGetFont(this, WS_FONT_EDITAREA_TEXT));
  SetBgColor(WsGetColor(this, WS_COLOR_EDITAREA_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_EDITAREA_FG));
  m_languageID = PadPhoneInputLanguage();
  m_pshSetLanguageID = m_languageID;
  m_bUseCtrlBox = (style & VIRTUALEDITPAD_STYLE_NO_CTRLBOX) != 0 ? FALSE : TRUE;

  const BOOL bPad = GetWindowType() == WINDOW_VIRTUALEDITPAD;
  CWsSimple* pSimple = CWsSimple::CreateInForm(
      GetHandle(), 0, bPad ? WS_FORM_VIRTUALEDITPAD : WS_FORM_VIRTUALEDIT, bPad ? 3 : 1, nullptr);
  if (pSimple == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::initialize : m_hWinMainSimple is failed to create. \n");
    return FALSE;
  }
  m_hWinMainSimple = pSimple->GetHandle();
  m_pAdaptorForMainSimple = new CWsVirtualEditPadEventAdaptorForMainSimple(this);
  if (m_pAdaptorForMainSimple == nullptr ||
      !pSimple->AddWindowListener(
          static_cast<VEZU::CWmWindowEventAdaptor*>(m_pAdaptorForMainSimple)) ||
      !pSimple->AddTouchListener(
          static_cast<VEZU::CWmTouchEventAdaptor*>(m_pAdaptorForMainSimple))) {
    pWindowManager->_DestroyWindow(m_hWinMainSimple, 1, 0, __FILE__, __LINE__);
    m_hWinMainSimple = -1;
    return FALSE;
  }

  m_pVirtualEditIMEState = WmImeCreate();
  ASSERT_TEXT(m_pVirtualEditIMEState != nullptr, "m_pVirtualEditIMEState");
  m_pAdaptorForExternalEdit = new CWsVirtualEditPadEventAdaptorForExternalEdit(this);
  m_pLayoutManager = new CWsVirtualEditLayoutManager(this);
  m_pModuleManager = new CWsVirtualEditModuleManager(this);
  if (m_pAdaptorForExternalEdit == nullptr || m_pLayoutManager == nullptr ||
      m_pLayoutManager->GetKeypadInfo() == nullptr || m_pModuleManager == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  return TRUE;
}

void CWsVirtualEditPad::DropBorders() {
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  AdjustClientRect();
}

BOOL CWsVirtualEditPad::Resize() {
  const WmRect& rc = GetWindowRect();
  m_keypadRect = WmRect{0, 0, rc.w, rc.h};
  if (!CWsLibIsScreenHorizontal(GetHandle()) && GetWindowStyle() != 1) {
    const INT32 strip = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_CONTROL_RECT_HEIGHT);
    m_keypadRect.y += strip;
    m_keypadRect.h -= strip;
  }
  DropBorders();
  return TRUE;
}

BOOL CWsVirtualEditPad::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsVirtualEditPad::OnReloadLayout() {
  WmRect rc = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &rc)) SetWindowRect(rc);
  return TRUE;
}

void CWsVirtualEditPad::DetachEditAdaptor(VEZU::CWmWindow* pEditWin) {
  if (m_pAdaptorForExternalEdit == nullptr) return;
  pEditWin->RemoveListener(static_cast<VEZU::CWmWindowEventAdaptor*>(m_pAdaptorForExternalEdit),
                           LISTENER_TYPE_WINDOW);
  pEditWin->RemoveListener(static_cast<VEZU::CWmFocusEventAdaptor*>(m_pAdaptorForExternalEdit),
                           LISTENER_TYPE_FOCUS);
}

void CWsVirtualEditPad::ReleaseEditor() {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  WsEditWindowInfo info = {};
  if (pEditWin != nullptr && CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) {
    info.pEdit->SetVirtualKeypadWindow(-1, FALSE);
    // The engine's cursor goes back to where the editor shows it.
    if (info.windowType == WINDOW_EDITFIELD) {
      CWsEditField* pField = static_cast<CWsEditField*>(info.pEdit);
      pField->SetCursorPosByCompute(pField->GetCursorPos());
    } else if (info.windowType == WINDOW_EDITAREA) {
      // An area whose current object is focused keeps it: placing the
      // cursor would take the focus off the object.
      CWsEditArea* pArea = static_cast<CWsEditArea*>(info.pEdit);
      const CObjectInfo* pObject = pArea->GetCurObject();
      if (pObject == nullptr || !pObject->IsFocused())
        pArea->SetCursorPosByCompute(pArea->CWsEdit::GetCursorPos());
    }
    DetachEditAdaptor(pEditWin);
  }
  m_hWinEdit = -1;
  m_editInfo = {};
}

BOOL CWsVirtualEditPad::Destroy(WmState*, const WmEvent&) {
  // The editor's overlay word-completion window goes with the pad.
  if (CWsEdit* pEdit = GetEdit()) {
    const HWIN hOverlay = pEdit->GetOverlayWordCompletionWindow();
    if (VEZU::CWmWindow* pOverlay = pWindowManager->GetWindow(hOverlay)) {
      pOverlay->SetReservedByWindowSet(FALSE);
      pWindowManager->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
    }
    pEdit->SetOverlayWordCompletionWindow(-1);
    // So does a word-completion strip open over the editor.
    if (CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance())
      if (pStrip->GetParentEditHandle() == m_hWinEdit) pStrip->Destroy();
  }
  // The navigation pad lives on the main window: it goes with the pad.
  DestroyEditNaviPad();
  if (GetWindowType() == WINDOW_VIRTUALEDITPAD) ReleaseEditor();
  // Open menus live on the main window: they let go of the pad's adaptors
  // and go with it.
  const struct {
    HWIN* phWin;
    VEZU::CWmListener* pAdaptor;
  } menus[] = {{&m_hWinModeMenuBox, m_pAdaptorForModeMenuBox},
               {&m_hWinLangMenuBox, m_pAdaptorForLangMenuBox},
               {&m_hWinLayoutMenuBox, m_pAdaptorForLayoutMenuBox}};
  for (const auto& m : menus) {
    VEZU::CWmWindow* pMenu = pWindowManager->GetWindow(*m.phWin);
    if (pMenu != nullptr) {
      if (m.pAdaptor != nullptr) pMenu->RemoveListener(m.pAdaptor, LISTENER_TYPE_WINDOW);
      pWindowManager->_DestroyWindow(*m.phWin, 1, 0, __FILE__, __LINE__);
    }
    *m.phWin = -1;
  }
  // So does an open exit question.
  if (CWsEditExitMessageBox* pExit = GetExitMessageBox()) {
    pExit->Destroy();
    delete pExit;
  }
  m_pExitMessageBox = nullptr;
  return TRUE;
}

BOOL CWsVirtualEditPad::DestroyForEdit(WmState*, const WmEvent&) {
  // The editor goes first: the pad's adaptor leaves its lists now, while the
  // editor is still a window, and the pad forgets it.
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr) DetachEditAdaptor(pEditWin);
  m_hWinEdit = -1;
  m_editInfo = {};
  return TRUE;
}

CWsVirtualEditPad::~CWsVirtualEditPad() {
  if (GetWindowType() == WINDOW_VIRTUALEDITPAD)
    ReleaseEditor();
  else if (pWindowManager->IsWindowValid(m_hWinEdit))
    pWindowManager->_DestroyWindow(m_hWinEdit, 1, 0, __FILE__, __LINE__);
  for (HWIN h : {m_hWinMainSimple, m_hWinModeMenuBox, m_hWinLangMenuBox, m_hWinLayoutMenuBox})
    if (h != -1 && pWindowManager->IsWindowValid(h))
      pWindowManager->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
  DestroyEditNaviPad();
  if (CWsEditExitMessageBox* pExit = GetExitMessageBox()) {
    pExit->Destroy();
    delete pExit;
  }
  m_pExitMessageBox = nullptr;
  WmImeDestroy(m_pVirtualEditIMEState);
  MemFree(m_mszCompare);
  delete m_pAdaptorForMainSimple;
  delete m_pAdaptorForExternalEdit;
  delete m_pAdaptorForLangMenuBox;
  delete m_pAdaptorForModeMenuBox;
  delete m_pAdaptorForLayoutMenuBox;
  delete m_pModuleManager;
  delete m_pLayoutManager;
}

// ---- Editor link --------------------------------------------------------------------------

BOOL CWsVirtualEditPad::SetEditWindow(HWIN hWinEdit) {
  VEZU::CWmWindow* pOld = pWindowManager->GetWindow(m_hWinEdit);
  if (pOld != nullptr && m_editInfo.pEdit != nullptr) {
    m_editInfo.pEdit->SetVirtualKeypadWindow(-1, FALSE);
    const BOOL bWin = pOld->RemoveListener(
        static_cast<VEZU::CWmWindowEventAdaptor*>(m_pAdaptorForExternalEdit), LISTENER_TYPE_WINDOW);
    const BOOL bFocus = pOld->RemoveListener(
        static_cast<VEZU::CWmFocusEventAdaptor*>(m_pAdaptorForExternalEdit), LISTENER_TYPE_FOCUS);
    if (!bWin || !bFocus) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditPad::SetEditWindow : removeListener returns FALSE.\n");
      ASSERT_TEXT(FALSE, "0");
      return FALSE;
    }
  }
  m_hWinEdit = hWinEdit;
  m_editInfo = {};
  VEZU::CWmWindow* pNew = pWindowManager->GetWindow(hWinEdit);
  if (pNew == nullptr || !CWsEdit::GetEditWindowInfo(hWinEdit, m_editInfo)) {
    m_editInfo = {};
    return TRUE;
  }
  m_editInfo.pEdit->SetVirtualKeypadWindow(GetHandle(), TRUE);
  MoveEditNaviPadTo(hWinEdit);
  if (!pNew->AddWindowListener(
          static_cast<VEZU::CWmWindowEventAdaptor*>(m_pAdaptorForExternalEdit)) ||
      !pNew->AddFocusListener(
          static_cast<VEZU::CWmFocusEventAdaptor*>(m_pAdaptorForExternalEdit))) {
    pWindowManager->_DestroyWindow(hWinEdit, 1, 0, __FILE__, __LINE__);
    m_hWinEdit = -1;
    m_editInfo = {};
    return FALSE;
  }
  if (m_bInit) {
    EditRefresh();
  } else {
    int lang = m_languageID;
    if (m_editInfo.pEdit->GetLanguageByCompute(&lang)) m_languageID = lang;
  }
  return TRUE;
}

HWIN CWsVirtualEditPad::GetLinkedEditWindow() const {
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr || !pEdit->GetOnOverlayAddWord()) return m_hWinEdit;
  // The linked editor is the add-word field of an overlay completion window:
  // the editor that window belongs to.
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  CWsEditOverlayWordCompletionWindow* pOverlay =
      pEditWin != nullptr
          ? dynamic_cast<CWsEditOverlayWordCompletionWindow*>(pEditWin->GetParentWindow())
          : nullptr;
  if (pOverlay == nullptr || pOverlay->GetParentEdit() == -1) return m_hWinEdit;
  return pOverlay->GetParentEdit();
}

CWsEdit* CWsVirtualEditPad::GetEdit() const {
  WsEditWindowInfo info = {};
  return CWsEdit::GetEditWindowInfo(m_hWinEdit, info) ? info.pEdit : nullptr;
}

void* CWsVirtualEditPad::GetImeStateForEditInfo() const {
  const CWsEdit* pEdit = GetEdit();
  return pEdit != nullptr ? pEdit->GetImeState() : nullptr;
}

HWIN CWsVirtualEditPad::TargetEditWindow() const {
  return pWindowManager->IsWindowValid(m_hWinUDBEdit) ? m_hWinUDBEdit : m_hWinEdit;
}

// ---- Input state --------------------------------------------------------------------------

BOOL CWsVirtualEditPad::SetInputModeAndAlphabetMode(WsEditInputType inputType, int inputMode,
                                                    int shiftMode) {
  const HWIN hWinEdit = TargetEditWindow();
  WsEditWindowInfo target = {};
  if (!pWindowManager->IsWindowValid(hWinEdit) || !CWsEdit::GetEditWindowInfo(hWinEdit, target)) {
    _SysSaveAssertMsg("CWsVirtualEditPad::setInputModeAndAlphabetMode : Edit window is invalid!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinEdit)");
    return FALSE;
  }
  CWsEdit* pEdit = target.pEdit;
  int subType = 0;
  if (!PadSubTypeOf(inputType, inputMode, m_layoutSubType, &subType)) return FALSE;

  BOOL bResult = TRUE;
  // The mode the editor holds, in its SEA form where the editor uses that.
  int current = pEdit->GetInputMode();
  const BOOL bSea = *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0;
  if ((m_languageID == LOC_LANG_CHINESE_S || m_languageID == LOC_LANG_CHINESE_T ||
       m_languageID == LOC_LANG_THAI) &&
      bSea && (current == EDIT_INPUTMODE_ALPHA || current == EDIT_INPUTMODE_T9)) {
    current += 10;
    pEdit->SetInputMode((WsEditInputMode)current);
    if (m_languageID == LOC_LANG_THAI && inputMode == current) current--;
  }
  if (inputMode != current)
    bResult = pEdit->ChangeInputModeAndIndicator((WsEditInputMode)inputMode);
  if (bResult) {
    // The module of the new layout starts (the manager takes the input type
    // and sub type into the pad); an editor already in the mode (a language
    // change brought it) starts it only when the layout differs.
    const BOOL bLayout = inputType != m_inputType || subType != m_layoutSubType;
    m_inputMode = (WsEditInputMode)inputMode;
    pEdit->SetHwrBackupMode((WsEditInputMode)inputMode);
    if (inputMode != current || (m_bInit && bLayout))
      m_pModuleManager->ChangeModule(inputType, subType);
    m_inputType = inputType;
  }
  if (bResult && (shiftMode & 0xFFFF) != 0xFFFF) {
    bResult = pEdit->ChangeLetterModeAndIndicator((WsEditLetterMode)shiftMode);
    if (bResult && m_letterMode != (WsEditLetterMode)shiftMode) {
      m_letterMode = (WsEditLetterMode)shiftMode;
      m_pLayoutManager->UpdateKeypadInputStringInfo();
    }
  }
  return bResult;
}

BOOL CWsVirtualEditPad::SetInputModeByCompute(WsEditInputMode mode) {
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::setInputModeByCompute : Edit widget is not valid!\n");
    return FALSE;
  }
  pEdit->SetHwrBackupMode(mode);
  return SetInputModeAndAlphabetMode(m_inputType, mode, m_letterMode);
}

BOOL CWsVirtualEditPad::SetInputAlphabetMode(WsEditLetterMode letterMode) {
  if (GetEdit() == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::setInputAlphabetMode : Edit widget is not valid!\n");
    return FALSE;
  }
  return SetInputModeAndAlphabetMode(m_inputType, m_inputMode, letterMode);
}

BOOL CWsVirtualEditPad::SetInputTypeByCompute(WsEditInputType inputType) {
  const HWIN hWinEdit = TargetEditWindow();
  WsEditWindowInfo target = {};
  if (!pWindowManager->IsWindowValid(hWinEdit) || !CWsEdit::GetEditWindowInfo(hWinEdit, target)) {
    _SysSaveAssertMsg("CWsVirtualEditPad::setInputTypeByCompute : Edit window is invalid!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinEdit)");
    return FALSE;
  }
  CWsEdit* pEdit = target.pEdit;
  BOOL bResult = pEdit->ChangeInputTypeAndIndicator(inputType);
  // The editor's word-completion strip and the navigation pad belong to
  // the old layout.
  if (CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance())
    if (pStrip->GetParentEditHandle() == hWinEdit) pStrip->Destroy();
  DestroyEditNaviPad();
  WmImeSetInputKeyType(m_pVirtualEditIMEState, CWsEdit::ConvertImeInputType(inputType));
  if (m_virtualEditState != VE_STATE_ADDWORD && m_inputType != EDIT_INPUTTYPE_QWERTY)
    m_backUpInputType = m_inputType;

  const WsEditInputMode backup = pEdit->GetHwrBackupMode();
  const WsEditInputMode backupNumSym = pEdit->GetHwrBackupModeNumSym();
  auto isT9 = [](int m) { return m == EDIT_INPUTMODE_T9 || m == EDIT_INPUTMODE_T9_SEA; };
  auto isNumSym = [](int m) { return m == EDIT_INPUTMODE_NUMERIC || m == EDIT_INPUTMODE_SYMBOL; };
  const BOOL bHwrNow = PadIsHwrType(m_inputType);
  int mode = m_inputMode;
  if (inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS || inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    mode = isT9(backup) ? backupNumSym : backup;
  } else if (inputType == EDIT_INPUTTYPE_HWR) {
    if (isT9(m_inputMode) || isNumSym(m_inputMode))
      mode = isNumSym(backup) ? backupNumSym : (isT9(backup) ? backupNumSym : backup);
  } else if (bHwrNow && (isT9(backup) || (m_inputType == EDIT_INPUTTYPE_HWR && isNumSym(backup)))) {
    mode = backup;
  }
  const BOOL bMode = SetInputModeAndAlphabetMode(inputType, mode, m_letterMode);
  m_inputType = inputType;
  RefreshMainSoftKey();
  if (bResult && bMode) m_pLayoutManager->GetKeypadInfo()->iCurrentButton = 0;
  return bResult;
}

BOOL CWsVirtualEditPad::ChangeLayout(int layoutID) {
  switch (layoutID) {
    case 0:
      SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL);
      break;
    case 1:
      SetInputTypeByCompute(EDIT_INPUTTYPE_HWR);
      break;
    case 2:
      SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL CWsVirtualEditPad::SetLanguage(int language) {
  const HWIN hWinEdit = TargetEditWindow();
  WsEditWindowInfo target = {};
  if (!pWindowManager->IsWindowValid(hWinEdit) || !CWsEdit::GetEditWindowInfo(hWinEdit, target) ||
      m_editInfo.pEdit == nullptr) {
    _SysSaveAssertMsg("CWsVirtualEditPad::setLanguage : Edit window is invalid!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinEdit)");
    return FALSE;
  }
  CWsEdit* pLinked = m_editInfo.pEdit;
  CWsEdit* pTarget = target.pEdit;
  BOOL bResult = pLinked->ChangeLanguageAndIndicator(language);
  if (bResult) m_languageID = language;
  if (m_characterMode == EDIT_CHARACTER_GSM) {
    if (language == LOC_LANG_GREEK) {
      pTarget->SetLetterModeForExternalUse(EDIT_LETTERMODE_CAPITAL);
      m_bLetterModeLock = TRUE;
    } else {
      const WsEditLetterMode noted = pLinked->GetLetterMode();
      pTarget->SetLetterModeForExternalUse(0);
      m_bLetterModeLock = FALSE;
      pTarget->ChangeLetterModeAndIndicator(noted);
    }
  }
  if (m_languageID == LOC_LANG_THAI) m_thaiInputType = EDIT_THAI_INPUTTYPE_CONSONANT;
  m_letterMode = pTarget->GetLetterMode();
  const WsEditInputMode mode = pTarget->GetInputMode();
  pTarget->SetHwrBackupMode(mode);
  bResult = SetInputModeAndAlphabetMode(m_inputType, mode, m_letterMode) && bResult;
  if (bResult) {
    if (m_inputType == EDIT_INPUTTYPE_NORMAL) {
      m_pLayoutManager->UpdateNormalMultipTapSymbols();
    } else if (m_inputType == EDIT_INPUTTYPE_QWERTY) {
      m_pLayoutManager->UpdateQwertyMultipTapSymbols();
    } else if (m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) {
      m_pLayoutManager->UpdateHwrMultipTapSymbols();
      char code[8] = {};
      CWsEdit::ConvertLanguageID2LanguageString(code, m_languageID);
      WmImeHwrSetEuroLanguage(m_pVirtualEditIMEState, code);
    }
  }
  return bResult;
}

BOOL CWsVirtualEditPad::SetCharacterModeByCompute(WsEditCharacterMode mode) {
  m_characterMode = mode;
  if (!m_bInit) return TRUE;
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(m_hWinEdit), "WmIsWindowValid(hWinEdit)"))
    return FALSE;
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, m_editInfo)) return FALSE;
  if (!m_editInfo.pEdit->SetCharacterModeByCompute(mode)) return FALSE;
  if (!ASSERT_TEXT(m_pLayoutManager != nullptr, "m_pLayoutManager")) return FALSE;
  // The module of the current layout restarts with the new character set.
  return m_pModuleManager->DoInit();
}

int CWsVirtualEditPad::GetInputTypeCount() const {
  return ((m_inputTypeCategory & 0x01) != 0 ? 1 : 0) + ((m_inputTypeCategory & 0x08) != 0 ? 1 : 0);
}

int CWsVirtualEditPad::GetCategoryCount() const {
  int n = 0;
  for (UINT32 bit : {0x01u, 0x02u, 0x20u, 0x40u})
    if ((m_category & bit) != 0) n++;
  return n;
}

BOOL CWsVirtualEditPad::IsLanguageSoftKeyEnabled() {
  UINT32 category = m_category;
  if (m_hWinUDBEdit != -1) {
    WsEditWindowInfo info = {};
    if (!CWsEdit::GetEditWindowInfo(m_hWinUDBEdit, info)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditPad::IsLanguageSoftKeyEnabled : UDB EditField is NULL!\n");
      return FALSE;
    }
    category = info.pEdit->GetCategory();
  }
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr && pEditWin->GetWindowType() == WINDOW_EDITFIELD &&
      (pEditWin->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0)
    return FALSE;
  return (category & 0x03) != 0 ? TRUE : FALSE;
}

int CWsVirtualEditPad::GetLanguageID(int index) {
  if (index < 0 || index >= LOC_LANG_MAX) {
    _SysSaveAssertMsg("CWsVirtualEditPad::getLanguageID :invalid index = %d \n", index);
    REQUIRE_TEXT(FALSE, "(index>-1 && index<LOC_LANG_MAX)");
    return 0;
  }
  for (int i = 0; m_languageInfo[i].locLanguage != LOC_LANG_MAX; i++)
    if (m_languageInfo[i].locLanguage == index) return index;
  return LOC_LANG_MAX;
}

// ---- Texts of the command keys ------------------------------------------------------------

BOOL CWsVirtualEditPad::GetInputMethodString(MCHAR* pmszMethod) {
  if (pmszMethod == nullptr) return FALSE;
  CWsEdit* pEdit = GetEdit();
  const BOOL bSea = pEdit != nullptr && *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0;
  static const char* const kCase[3] = {"abc", "Abc", "ABC"};
  static const char* const kT9Case[3] = {"T9ab", "T9Ab", "T9AB"};
  const BOOL bLetter = m_letterMode <= EDIT_LETTERMODE_CAPITAL;
  if (PadIsAlphaMode(m_inputMode) && bLetter) {
    if (m_languageID == LOC_LANG_KOREAN)
      PadPutChars(pmszMethod, {0x1100, 0x1102, 0x1103});
    else if (m_languageID == LOC_LANG_THAI && !bSea)
      PadPutChars(pmszMethod, {0x0E17});
    else
      PadPutText(pmszMethod, kCase[m_letterMode]);
    return TRUE;
  }
  if (PadIsT9Mode(m_inputMode) && bLetter) {
    if (m_languageID == LOC_LANG_THAI && !bSea)
      PadPutChars(pmszMethod, {'T', '9', ' ', 0x0E17});
    else
      PadPutText(pmszMethod, kT9Case[m_letterMode]);
    return TRUE;
  }
  switch (m_inputMode) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      PadPutChars(pmszMethod, {0x62FC, 0x97F3});
      return TRUE;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      PadPutChars(pmszMethod, {0x7B14, 0x753B});
      return TRUE;
    case EDIT_INPUTMODE_NUMERIC:
    case EDIT_INPUTMODE_NUMERIC_SEA:
      PadPutText(pmszMethod, "123");
      return TRUE;
    case EDIT_INPUTMODE_SYMBOL:
    case EDIT_INPUTMODE_SYMBOL_SEA:
      PadPutText(pmszMethod, "SYM");
      return TRUE;
    case EDIT_INPUTMODE_QWERTY:
      PadPutText(pmszMethod, "QWERTY");
      return TRUE;
    default:
      break;
  }
  _SysSaveAssertMsg("CWsVirtualEditPad::getInputMethodString : invalid input method!\n");
  REQUIRE_TEXT(FALSE, "(0)");
  return FALSE;
}

BOOL CWsVirtualEditPad::GetQwertyShiftButtonString(char* pszShift) {
  if (pszShift == nullptr) return FALSE;
  const int mode = m_inputMode;
  const BOOL bMode = PadIsAlphaMode(mode) || PadIsT9Mode(mode) || mode == EDIT_INPUTMODE_NUMERIC ||
                     mode == EDIT_INPUTMODE_NUMERIC_SEA || mode == EDIT_INPUTMODE_SYMBOL ||
                     mode == EDIT_INPUTMODE_SYMBOL_SEA;
  if (bMode && m_letterMode <= EDIT_LETTERMODE_CAPITAL) {
    static const char* const kCase[3] = {"abc", "Abc", "ABC"};
    memcpy(pszShift, kCase[m_letterMode], 4);
    return TRUE;
  }
  _SysSaveAssertMsg("CWsVirtualEditPad::getQwertyShiftButtonString : invalid Alphabet mode!\n");
  REQUIRE_TEXT(FALSE, "(0)");
  return FALSE;
}

BOOL CWsVirtualEditPad::GetInputLanguageString(int languageID, char* pLangChar, BOOL bCapital) {
  if (languageID < LOC_KOREAN || languageID >= LOC_MAX) {
    _SysSaveAssertMsg("CWsVirtualEditPad::getInputLanguageString : lanugage id is invalid!");
    REQUIRE_TEXT(FALSE, "(languageID>=LOC_KOREAN&&languageID<LOC_MAX)");
    return FALSE;
  }
  if (!ASSERT_TEXT(pLangChar != nullptr, "pLangChar")) return FALSE;
  char code[8] = {};
  CWsEdit::ConvertLanguageID2LanguageString(code, languageID);
  if (code[0] == 0) return FALSE;
  if (bCapital) {
    code[0] = (char)AcToupper(code[0]);
    code[1] = (char)AcToupper(code[1]);
  }
  memcpy(pLangChar, code, 5);
  pLangChar[5] = 0;
  return TRUE;
}

BOOL CWsVirtualEditPad::GetLocalInputLanguageString(char* pLangChar, BOOL bCapital) {
  return GetInputLanguageString(m_languageID, pLangChar, bCapital);
}

BOOL CWsVirtualEditPad::IsDisabledSymbolChar(const MCHAR* pDisabledChar, const MCHAR* curChar) {
  if (!ASSERT_TEXT(pDisabledChar != nullptr, "pDisabledChar")) return FALSE;
  const int disabledCharLen = WmStrlen(pDisabledChar);
  if (!ASSERT_TEXT(disabledCharLen < VIRTUALEDIT_SYMCOUNT_MAX,
                   "disabledCharLen < VIRTUALEDIT_SYMCOUNT_MAX"))
    return FALSE;
  if (curChar == nullptr || curChar[0] == 0) return FALSE;
  for (int i = 0; i < disabledCharLen; i++)
    if (pDisabledChar[i] == curChar[0]) return TRUE;
  return FALSE;
}

BOOL CWsVirtualEditPad::GetLocalInputLanguageStringForSEAsia(MCHAR* pmszLang, BOOL) {
  if (pmszLang == nullptr) return FALSE;
  CWsEdit* pEdit = GetEdit();
  int lang = m_languageID;
  if (pEdit != nullptr && pEdit->GetLanguageByCompute(&lang)) m_languageID = lang;
  switch (m_languageID) {
    case LOC_LANG_ENGLISH:
      PadPutText(pmszLang, "Eng");
      return TRUE;
    case LOC_LANG_MALAY:
      PadPutText(pmszLang, "Mas");
      return TRUE;
    case LOC_LANG_INDONESIAN:
      PadPutText(pmszLang, "Ina");
      return TRUE;
    case LOC_LANG_VIETNAMESE:
      PadPutText(pmszLang, "Vie");
      return TRUE;
    case LOC_LANG_CHINESE_S:
      PadPutChars(pmszLang, {0x7B80, 0x4F53});
      return TRUE;
    case LOC_LANG_THAI:
      PadPutChars(pmszLang, {0x0E44, 0x0E17, 0x0E22});
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Feedback of the keys -----------------------------------------------------------------

BOOL CWsVirtualEditPad::SetNormalSoundEffect(int) {
  ASSERT_TEXT(m_pLayoutManager->GetKeypadInfo() != nullptr, "pButtonInfo");
  __AppSndPlayEffectSound(72, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsVirtualEditPad::SetQwertySoundEffect(int keyIndex) {
  return SetNormalSoundEffect(keyIndex);
}

BOOL CWsVirtualEditPad::SetPasswordSoundEffect(int keyIndex) {
  return SetNormalSoundEffect(keyIndex);
}

BOOL CWsVirtualEditPad::SetVibEffect(int) {
  AppSndPlayVib(1);
  return TRUE;
}
