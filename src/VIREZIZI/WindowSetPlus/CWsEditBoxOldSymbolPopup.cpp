// The keypad handset's old symbol popup (CWsEditBoxOldSymbolPopup.h): its
// own edit field with a copy of the editor's text, the symbol grid, the
// keys (acted on when released) and closing with OK (the field's text
// goes back to the editor) or Cancel.
//
// Relies on the popup widget, the edit field and edit area, the symbol
// grid of the box symbol popup, the editors' symbol table and the string
// resources.
#include "CWsEditBoxOldSymbolPopup.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsEditPopupCommon.h"
#include "CWsPopup.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

CWsEditBoxOldSymbolPopup* CWsEditBoxOldSymbolPopup::m_pInstance = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

void OldSymRedraw(HWIN hPopup) {
  if (!pWindowManager->IsWindowValid(hPopup)) return;
  pWindowManager->_DrawWindow(hPopup, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hPopup);
}

BOOL OldSymIsNavigation(UINT16 code) {
  return code == VK_HP_WHEEL_CW || code == VK_HP_WHEEL_CCW || code == VK_HP_LEFT ||
         code == VK_HP_UP || code == VK_HP_DOWN || code == VK_HP_RIGHT;
}

}  // namespace

CWsEditBoxOldSymbolPopup* CWsEditBoxOldSymbolPopup::Create(VEZU::CWmWindow* pParentEditWin) {
  if (!REQUIRE_TEXT(pParentEditWin != nullptr, "pParentEditWin != NULL")) return nullptr;
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pParentEditWin);
  if (pMain == nullptr) return nullptr;
  return WsEditOpenKeypadPopup(m_pInstance, BOXSYMBOL_POPUP_STYLE, WsEditBoxSymbolPopupRect(pMain),
                               pParentEditWin);
}

CWsEditBoxOldSymbolPopup::~CWsEditBoxOldSymbolPopup() {
  if (m_pInstance == this) m_pInstance = nullptr;
}

BOOL CWsEditBoxOldSymbolPopup::IsParentValid() const {
  return m_parentEdit.window != nullptr &&
         pWindowManager->IsWindowValid(m_parentEdit.window->GetHandle());
}

BOOL CWsEditBoxOldSymbolPopup::SetOldSymbolLimitLength(int limitLength) {
  m_symbolLimitLength = limitLength;
  // The popup opens with the limit -1 and can only be reached while it is
  // open: the field takes the new limit at once.
  if (m_pSymbolEditField != nullptr && limitLength > 0)
    m_pSymbolEditField->SetLimitLengthAndInitText(limitLength);
  return TRUE;
}

BOOL CWsEditBoxOldSymbolPopup::Initialize(int style, const WmRect& rcWin,
                                          VEZU::CWmWindow* pParentEditWin) {
  const HWIN hParent = pParentEditWin->GetHandle();
  if (!CWsEdit::GetEditWindowInfo(hParent, m_parentEdit) || m_parentEdit.edit == nullptr)
    return FALSE;
  CWsEdit* pParent = m_parentEdit.edit;
  std::memset(m_pbSymbolDisabledInfo, 0, sizeof(m_pbSymbolDisabledInfo));
  CWsEditSymbolCharManager symbols;
  symbols.InitSymbolCharInfo(hParent, m_pbSymbolDisabledInfo);
  m_symbolLimitLength = -1;
  m_nSymbolRowCount = m_nSymbolColumnCount = 3;
  m_nCurrentSymbolPage = 0;

  CWsPopup* pPopup = OpenPopupWindow(
      hParent, style, rcWin, "CWsEditBoxOldSymbolPopup::initialize: popup window creation failed.");
  if (pPopup == nullptr) return FALSE;
  if (m_parentEdit.type == WINDOW_EDITFIELD)
    CWsEditBoxSymbolPopup::HookSymbolEventListeners(pParentEditWin, pPopup);
  pPopup->SetButtonText(0, RsrcLoadString(BOXSYMBOL_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(BOXSYMBOL_STR_CANCEL));

  const WmRect client = pPopup->GetClientRect();
  m_pSymbolEditField =
      CWsEditField::Create(m_hPopupWin, OLDSYMBOL_FIELD_STYLE, 0, 0, client.w,
                           WsGetShape(pPopup, WS_SHAPE_EDITFIELD_ON_POPUP_BASE_RECT_HEIGHT));
  if (m_pSymbolEditField == nullptr) return FALSE;
  CWsEditField* f = m_pSymbolEditField;
  f->SetNoFocusDrawCursor(TRUE);

  // The field's limit and text.
  const BOOL bArea = m_parentEdit.type == WINDOW_EDITAREA;
  const BOOL bEmpty =
      !bArea && static_cast<CWsEditField*>(m_parentEdit.pEditObject)->IsOldSymbolTextEmpty();
  int limit = pParent->GetLimitLength();
  if (!bArea && m_symbolLimitLength > 0) limit = m_symbolLimitLength;
  f->SetCharacterModeByCompute(pParent->GetCharacterModeByCompute());
  f->SetLimitLengthAndInitText(limit);
  if (bArea || !bEmpty) {
    static_cast<CWsEdit*>(f)->SetUserRemainCalcCallback(pParent->GetUserRemainCalcCallback());
    f->SetUserCapacity(pParent->GetUserCapacity());
    int n = bArea ? static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->GetTextLength()
                  : static_cast<CWsEditField*>(m_parentEdit.pEditObject)->GetTextLength();
    if (pParent->IsInitialized()) n = WmImeGetTextLength(pParent->GetImeState());
    MCHAR* text = static_cast<MCHAR*>(MemAlloc((size_t)(n + 1) * sizeof(MCHAR)));
    if (text == nullptr) {
      _SysSaveAssertMsg(bArea ? "CWsEditBoxOldSymbolPopup::initialize: the memalloc is failed = "
                                "%d\n"
                              : "CWsEditBoxOldSymbolPopup::initialize;the memalloc is failed = "
                                "%d\n",
                        n + 1);
      REQUIRE_TEXT(FALSE, "pmszEditData");
      return FALSE;
    }
    std::memset(text, 0, (size_t)(n + 1) * sizeof(MCHAR));
    if (pParent->IsInitialized()) {
      const MCHAR* src = WmImeGetText(pParent->GetImeState());
      for (int i = 0; src != nullptr && i < n; ++i) text[i] = src[i];
    } else {
      pParent->GetTextByCompute(text, n + 1);
    }
    CWsEditSymbolCharManager::ConvertCRtoSymbolChar(text);
    f->SetTextByComputeEx(text);
    MemFree(text);
  }
  f->InitBeforeFirstDrawing();
  f->SetInputModeByCompute(EDIT_INPUTMODE_SYMBOL);

  pParent->SetSymbolModeType(EDIT_SYMBOLMODE_WITH_EDITFIELD);
  pParent->SetSymbolMode(TRUE);
  pParent->ChangeIndicator();
  pParent->SetSymbolPopupHandle(m_hPopupWin);
  pParent->SetPopupInstance(ID_OLD_SYMBOL_POPUP, this);
  pWindowManager->_SetFocusWindow(m_hPopupWin, __FILE__, __LINE__);
  pPopup->SetReservedByWindowSet(TRUE);
  OldSymRedraw(m_hPopupWin);
  return TRUE;
}

void CWsEditBoxOldSymbolPopup::Destroy() {
  // The field is a child of the popup window and goes with it.
  DestroyPopupWindow();
  m_pSymbolEditField = nullptr;
  if (IsParentValid()) {
    CWsEdit* pParent = m_parentEdit.edit;
    WsEditLeaveSymbolMode(pParent);
    pParent->SetSymbolPopupHandle(-1);
    if (pParent->GetPopupInstance(ID_OLD_SYMBOL_POPUP) == this)
      pParent->DeletePopupInstance(ID_OLD_SYMBOL_POPUP);
  }
  ReleaseResource();
}

void CWsEditBoxOldSymbolPopup::ReleaseResource() {
  DetachAdaptor();
  if (m_pInstance == this) m_pInstance = nullptr;
  delete this;
}

void CWsEditBoxOldSymbolPopup::Close(UINT16 areaCode, UINT16 fieldCode) {
  const BOOL bParent = IsParentValid();
  const HWIN hParent = bParent ? m_parentEdit.window->GetHandle() : -1;
  const BOOL bArea = m_parentEdit.type == WINDOW_EDITAREA;
  Destroy();  // frees this
  if (!bParent) return;
  pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
  pWindowManager->NotifyWindow(hParent, hParent, bArea ? areaCode : fieldCode, 0, 0, nullptr);
  if (pWindowManager->IsWindowValid(hParent)) WsEditPopupShowMain(hParent);
}

BOOL CWsEditBoxOldSymbolPopup::CopyBack() {
  if (!IsParentValid() || m_pSymbolEditField == nullptr) return FALSE;
  CWsEditField* f = m_pSymbolEditField;
  const int n = f->GetTextLength();
  MCHAR* text = static_cast<MCHAR*>(MemAlloc((size_t)(n + 1) * sizeof(MCHAR)));
  if (text == nullptr) {
    _SysSaveAssertMsg("CWsEditBoxOldSymbolPopup::keyReleased;the memalloc is failed = %d\n", n + 1);
    REQUIRE_TEXT(FALSE, "pmszEditData");
    return FALSE;
  }
  std::memset(text, 0, (size_t)(n + 1) * sizeof(MCHAR));
  f->GetTextByCompute(text, n + 1);
  // The parent leaves symbol mode first: its text then takes the field's
  // line feeds as they are.
  if (m_parentEdit.type == WINDOW_EDITAREA) {
    CWsEditSymbolCharManager::ConvertSymbolChartoCR(text);
    m_parentEdit.edit->SetTextByComputeEx(text);
  } else {
    auto* p = static_cast<CWsEditField*>(m_parentEdit.pEditObject);
    if (p->IsOldSymbolTextEmpty()) {
      if (n > 0) p->InsertText(text);
    } else if (n > 0) {
      p->SetTextByComputeEx(text);
    } else {
      p->ClearText();
    }
  }
  MemFree(text);
  return TRUE;
}

BOOL CWsEditBoxOldSymbolPopup::KeyPressed(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  if ((code >= '1' && code <= '9') || code == '#' || code == VK_HP_CLEAR ||
      OldSymIsNavigation(code) || code == VK_HP_LEFTEASY || code == VK_HP_OK ||
      code == VK_HP_RIGHTEASY)
    return TRUE;
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr ? pPopup->CallNextListener(pState, event) : FALSE;
}

BOOL CWsEditBoxOldSymbolPopup::KeyReleased(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  CWsEditField* f = m_pSymbolEditField;
  if (f == nullptr) return FALSE;
  if ((code >= '1' && code <= '9') || code == '#') {
    if (code == '#') {
      MCHAR space[2] = {' ', 0};
      f->InsertText(space);
    } else {
      const MCHAR* symbol =
          CWsEditBoxSymbolPopup::SymbolOfKey(m_nCurrentSymbolPage, code, m_pbSymbolDisabledInfo);
      if (symbol == nullptr) {
        CWsEdit::PlayEffectSound();
        return TRUE;
      }
      MCHAR one[2] = {symbol[0], 0};
      f->InsertText(one);
    }
    OldSymRedraw(m_hPopupWin);
    NotifyKeyPressed(m_parentEdit, code,
                     "CWsEditBoxOldSymbolPopup::keyReleased: Window Type is not Editor!\n");
    return TRUE;
  }
  if (code == VK_HP_CLEAR) {
    if (f->GetTextLength() > 0) {
      f->ClearCharAtCursorPos();
      OldSymRedraw(m_hPopupWin);
      return TRUE;
    }
    if (m_parentEdit.edit != nullptr && m_parentEdit.edit->IsLongPressed()) {
      m_parentEdit.edit->SetLongPressed(FALSE);
      return TRUE;
    }
    Close(EDITAREA_NOTIFY_SYMBOLBOX_CANCELED, EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED);
    return TRUE;
  }
  if (OldSymIsNavigation(code)) {
    const int page = CWsEditBoxSymbolPopup::SetCurrentSymbolPage(
        CWsLibGetScreenWidth(m_hPopupWin), code, BOXSYMBOL_PAGE_COUNT, m_nCurrentSymbolPage);
    if (page != m_nCurrentSymbolPage) {
      m_nCurrentSymbolPage = page;
      OldSymRedraw(m_hPopupWin);
    }
    return TRUE;
  }
  if (code == VK_HP_LEFTEASY || code == VK_HP_OK) {
    // The editor leaves symbol mode before it takes the text back.
    if (IsParentValid()) m_parentEdit.edit->SetSymbolMode(FALSE);
    CopyBack();
    Close(EDITAREA_NOTIFY_SYMBOLBOX_CLOSED, EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED);
    return TRUE;
  }
  if (code == VK_HP_RIGHTEASY) {
    Close(EDITAREA_NOTIFY_SYMBOLBOX_CANCELED, EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED);
    return TRUE;
  }
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  const BOOL result = pPopup != nullptr ? pPopup->CallNextListener(pState, event) : FALSE;
  OldSymRedraw(m_hPopupWin);
  return result;
}

BOOL CWsEditBoxOldSymbolPopup::KeyLongPressed(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  if (code == VK_HP_CLEAR) {
    if (m_pSymbolEditField != nullptr) m_pSymbolEditField->ClearText();
    if (m_parentEdit.edit != nullptr) m_parentEdit.edit->SetLongPressed(TRUE);
    OldSymRedraw(m_hPopupWin);
    return TRUE;
  }
  if (code == '#') {
    Close(EDITAREA_NOTIFY_SYMBOLBOX_CLOSED, EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED);
    return TRUE;
  }
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr ? pPopup->CallNextListener(pState, event) : FALSE;
}

BOOL CWsEditBoxOldSymbolPopup::FocusIn(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsEditBoxOldSymbolPopup::FocusOut(WmState*, const WmEvent&) {
  if (m_pSymbolEditField != nullptr) {
    const HTimer hTimer = m_pSymbolEditField->GetCursorTimer();
    if (hTimer != -1) {
      WmCancelTimer(hTimer);
      __WmDeleteTimer(hTimer, __FILE__, __LINE__);
      m_pSymbolEditField->SetCursorTimer(-1);
    }
  }
  return TRUE;
}

BOOL CWsEditBoxOldSymbolPopup::Draw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  const BOOL result = pPopup->CallNextListener(pState, event);
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditBoxOldSymbolPopup::draw: can't create GC\n");
    SysSetLastError(BOXSYMBOL_NO_GC_ERROR);
    return result;
  }
  const WmRect client = pPopup->GetClientRect();
  const int fieldH = WsGetShape(pPopup, WS_SHAPE_EDITFIELD_ON_POPUP_BASE_RECT_HEIGHT);
  const WmRect grid = {0, fieldH, client.w, client.h - fieldH};
  const HWIN hParent = IsParentValid() ? m_parentEdit.window->GetHandle() : -1;
  CWsEditBoxSymbolPopup::KTSymbolBgDraw(hGC, grid, hParent);
  CWsEditBoxSymbolPopup::KTSymbolFgDraw(hGC, m_nCurrentSymbolPage, grid, hParent,
                                        m_pbSymbolDisabledInfo);
  WmSetFgColor(hGC, WsGetColor(pPopup, WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_LINE));
  WmDrawLine(hGC, 0, client.h - 1, client.w - 1, client.h - 1);
  WmDeleteGC(hGC);
  return result;
}
