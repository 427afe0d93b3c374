// The word completion strip of the editors' handwriting input types
// (CWsEditWordCompletionWindow.h): when it opens and closes, its layout
// from the shape table, the strip, combo box and count label, the choice
// from the combo box, reloading after a key, the ten-second timer and the
// clean-up; and its two listeners.
//
// The strip is a label child of the editor window, laid out relative to
// it; the combo box and the count label are the strip's children, the
// combo box's drop-down list lives in the combo box's own popup.
//
// Relies on the abstract editor, the edit area, the label, combo box and
// extended list widgets, the configuration tables, the input-method
// engine, text objects, graphics contexts, the event manager's timers, the
// resource manager's bitmaps and the NV store.
#include "CWsEditWordCompletionWindow.h"

#include <cstdio>

#include "CWsComboBox.h"
#include "CWsEditArea.h"
#include "CWsLabel.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsVirtualEdit.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

void WcwFreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

void WcwDestroyWindow(HWIN& h) {
  if (h != -1 && pWindowManager->IsWindowValid(h)) {
    if (VEZU::CWmWindow* w = pWindowManager->GetWindow(h)) w->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
  }
  h = -1;
}

template <class Adaptor>
void WcwShare(Adaptor* p) {
  p->SetAutoDelete(TRUE);
  p->IncreaseCount();
}

template <class Adaptor>
void WcwRelease(Adaptor* p) {
  if (p->DecreaseCount() <= 0) pWindowManager->DeleteDeferred(p, INVALID_HOBJ);
}

BOOL WcwIsComposingMultiCharKey(void* pImeState, int type) {
  return WmImeGetWordLen(pImeState) == 1 && type == EDIT_INPUTTYPE_QWERTY &&
         WmImeIsMultiCharKey(pImeState);
}

}  // namespace

CWsEditWordCompletionWindow* CWsEditWordCompletionWindow::m_pInstance = nullptr;

// ---- Opening and closing decisions ------------------------------------------------------------

BOOL CWsEditWordCompletionWindow::NeedToCreate(void* pImeState, WsEditInputMode mode,
                                               WsEditInputType type, int keyCode) {
  if (m_pInstance != nullptr || mode != EDIT_INPUTMODE_T9 || pImeState == nullptr) return FALSE;
  if (WmImeGetNumberPredictedWords(pImeState) > 0 && keyCode == VK_HP_SPACE) return TRUE;
  if (keyCode == VK_HP_0) return FALSE;
  if (WcwIsComposingMultiCharKey(pImeState, type)) return TRUE;
  const int compLen = WmImeGetWordCompLen(pImeState);
  if (compLen < 2) return FALSE;
  if (WmImeGetWordCounts(pImeState) != 1) return TRUE;
  return compLen > WmImeGetWordLen(pImeState);
}

BOOL CWsEditWordCompletionWindow::NeedToDestroy() {
  if (m_pInstance == nullptr || m_pInstance != this || m_pImeState == nullptr) return FALSE;
  if (WmImeGetNumberPredictedWords(m_pImeState) > 0 && m_keyCode == VK_HP_SPACE) return FALSE;
  const int type = m_parentEdit.pEdit != nullptr ? m_parentEdit.pEdit->GetInputType() : -1;
  if (WcwIsComposingMultiCharKey(m_pImeState, type)) return FALSE;
  const int compLen = WmImeGetWordCompLen(m_pImeState);
  if (compLen <= 1) return TRUE;
  const int count = WmImeGetWordCounts(m_pImeState);
  if (count == 1 && compLen <= WmImeGetWordLen(m_pImeState)) return TRUE;
  return count == 0;
}

// ---- Creation ---------------------------------------------------------------------------------

CWsEditWordCompletionWindow::CWsEditWordCompletionWindow(int style, void* pImeState, int keyCode,
                                                         VEZU::CWmWindow* pWinEdit)
    : m_parentEdit{},
      m_hWinParentEdit(-1),
      m_pbmBg(nullptr),
      m_pbmBgAddWord(nullptr),
      m_pbmBgAddWordFocus(nullptr),
      m_hWinWordCompLabel(-1),
      m_hWinWordCompComboBox(-1),
      m_hWinWordCompList(-1),
      m_hWinLabelIndex(-1),
      m_hTextIndex(-1),
      m_labelRect{},
      m_comboBoxRect{},
      m_indexLabelRect{},
      m_bDrawBg(FALSE),
      m_keyCode(0),
      m_totWords(0),
      m_showWords(WORDCOMP_SHOW_WORDS),
      m_rcShow{},
      m_hWordCompWinTimer(-1),
      m_pImeState(nullptr),
      m_pEditWordCompletionComboBoxEventAdaptor(nullptr),
      m_pEditWordCompletionIndexLabelEventAdaptor(nullptr) {
  SetErrorCode(Initialize(style, pImeState, keyCode, pWinEdit) ? E_SUCCESS : E_FAILURE);
}

CWsEditWordCompletionWindow::~CWsEditWordCompletionWindow() {
  if (m_pInstance == this) m_pInstance = nullptr;
}

CWsEditWordCompletionWindow* CWsEditWordCompletionWindow::Create(VEZU::CWmWindow* pWinEdit,
                                                                 void* pImeState, int keyCode) {
  // A strip that takes the place of the live one over the same editor
  // finds the room that one had.
  if (m_pInstance != nullptr)
    m_pInstance->Close(pWinEdit != nullptr &&
                       m_pInstance->m_hWinParentEdit == pWinEdit->GetHandle());
  auto* p = new CWsEditWordCompletionWindow(WORDCOMP_LABEL_STYLE, pImeState, keyCode, pWinEdit);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS) {
    delete p;
    return nullptr;
  }
  m_pInstance = p;
  return p;
}

int CWsEditWordCompletionWindow::CountWords() const {
  return m_keyCode == VK_HP_SPACE ? WmImeGetNumberPredictedWords(m_pImeState)
                                  : WmImeGetWordCounts(m_pImeState);
}

BOOL CWsEditWordCompletionWindow::LoadWords() {
  CWsEdit* pEdit = m_parentEdit.pEdit;
  if (pEdit == nullptr || m_hWinWordCompComboBox == -1) return FALSE;
  return m_keyCode == VK_HP_SPACE
             ? pEdit->LoadWordCompNextPredictionData(m_hWinWordCompComboBox, m_pbmBgAddWord,
                                                     m_pbmBgAddWordFocus)
             : pEdit->LoadWordCompData(m_hWinWordCompComboBox, m_pbmBgAddWord, m_pbmBgAddWordFocus);
}

// A failure at any step releases what the earlier steps made, so that a
// failed strip leaves no window, listener or bitmap behind.
BOOL CWsEditWordCompletionWindow::Initialize(int style, void* pImeState, int keyCode,
                                             VEZU::CWmWindow* pWinEdit) {
  if (pWinEdit == nullptr || pImeState == nullptr ||
      !CWsEdit::GetEditWindowInfo(pWinEdit->GetHandle(), m_parentEdit))
    return FALSE;
  m_hWinParentEdit = pWinEdit->GetHandle();
  m_pImeState = pImeState;
  m_keyCode = keyCode;
  m_totWords = CountWords();
  if (m_totWords < 1) return FALSE;
  m_showWords = WORDCOMP_SHOW_WORDS;
  m_bDrawBg = TRUE;

  if (!CalculatePosition(m_parentEdit.pEdit->GetInputType())) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditWordCompletionWindow::initialize: calculatePosition returns FALSE.\n");
    Release();
    return FALSE;
  }

  CWsLabel* pLabel = CWsLabel::Create(m_hWinParentEdit, style, m_labelRect.x, m_labelRect.y,
                                      m_labelRect.w, m_labelRect.h);
  if (pLabel == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditWordCompletionWindow::initialize: label window of list creation "
                   "failed.");
    Release();
    return FALSE;
  }
  m_hWinWordCompLabel = pLabel->GetHandle();
  pLabel->SetReservedByWindowSet(TRUE);
  pLabel->SetWindowRect(m_labelRect);
  pLabel->AdjustAbsClientRect();
  if (m_pbmBg != nullptr) pLabel->SetBgBitmap(m_pbmBg);
  pLabel->SetBgOpacityLevel(0, FALSE);

  CWsComboBox* pCombo =
      CWsComboBox::Create(m_hWinWordCompLabel, WORDCOMP_COMBOBOX_STYLE, m_showWords,
                          m_comboBoxRect.x, m_comboBoxRect.y, m_comboBoxRect.w, m_comboBoxRect.h);
  if (pCombo != nullptr) {
    m_hWinWordCompComboBox = pCombo->GetHandle();
    pCombo->SetReservedByWindowSet(TRUE);
    m_hWinWordCompList = pCombo->GetDropListHandle();
    m_pEditWordCompletionComboBoxEventAdaptor = new CWsEditWordCompletionComboBoxEventAdaptor(this);
    if (m_pEditWordCompletionComboBoxEventAdaptor == nullptr ||
        !pCombo->AddWindowListener(m_pEditWordCompletionComboBoxEventAdaptor)) {
      WcwDestroyWindow(m_hWinWordCompComboBox);
      m_hWinWordCompList = -1;
      pCombo = nullptr;
    }
  }
  if (pCombo == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditWordCompletionWindow::initialize: combobox window of list creation "
                   "failed.");
    Release();
    return FALSE;
  }
  pCombo->SetBgOpacityLevel(0, FALSE);
  pCombo->SetItemHeight(WsGetShape(pWinEdit, WS_SHAPE_VIRTUALEDIT_WORDCOMP_COMBOBOX_ITEM_H));
  if (auto* pList = dynamic_cast<CWsListEx*>(pWindowManager->GetWindow(m_hWinWordCompList))) {
    pList->SetScrollBarDrawState(FALSE);
    pList->SetTensionEffectEnable(FALSE);
  }

  CWsLabel* pIndex = CWsLabel::Create(m_hWinWordCompLabel, WORDCOMP_LABEL_STYLE, m_indexLabelRect.x,
                                      m_indexLabelRect.y, m_indexLabelRect.w, m_indexLabelRect.h);
  if (pIndex != nullptr) {
    m_hWinLabelIndex = pIndex->GetHandle();
    pIndex->SetReservedByWindowSet(TRUE);
    m_pEditWordCompletionIndexLabelEventAdaptor =
        new CWsEditWordCompletionIndexLabelEventAdaptor(this);
    if (m_pEditWordCompletionIndexLabelEventAdaptor == nullptr ||
        !pIndex->AddWindowListener(m_pEditWordCompletionIndexLabelEventAdaptor)) {
      WcwDestroyWindow(m_hWinLabelIndex);
      pIndex = nullptr;
    }
  }
  if (pIndex == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditWordCompletionWindow::initialize: index label window of list "
                   "creation failed.");
    Release();
    return FALSE;
  }
  pIndex->SetBgOpacityLevel(0, FALSE);
  pIndex->SetFont(WsGetFont(pIndex, WS_FONT_VE_WORD_COMPLETION_INDEX));

  RefreshDashboardText(m_totWords);
  if (!LoadWords()) {
    Release();
    return FALSE;
  }
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinWordCompLabel, TRUE, TRUE);
  pWindowManager->ShowWindow(m_hWinWordCompLabel);
  m_rcShow = pWinEdit->GetAbsRect();
  CreateTimer();
  return TRUE;
}

// ---- Layout -----------------------------------------------------------------------------------

BOOL CWsEditWordCompletionWindow::CalculatePosition(WsEditInputType type) {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinParentEdit);
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, path);
  const BOOL bQwerty = type == EDIT_INPUTTYPE_QWERTY;
  if (m_pbmBg == nullptr)
    m_pbmBg = _RsrcLoadWindowBitmap(path, bQwerty ? WORDCOMP_BMP_BG_QWERTY : WORDCOMP_BMP_BG);
  if (m_pbmBgAddWord == nullptr)
    m_pbmBgAddWord = _RsrcLoadWindowBitmap(
        path, bQwerty ? WORDCOMP_BMP_BG_ADDWORD_QWERTY : WORDCOMP_BMP_BG_ADDWORD);
  if (m_pbmBgAddWordFocus == nullptr)
    m_pbmBgAddWordFocus = _RsrcLoadWindowBitmap(
        path, bQwerty ? WORDCOMP_BMP_BG_ADDWORD_FOCUS_QWERTY : WORDCOMP_BMP_BG_ADDWORD_FOCUS);

  switch (type) {
    case EDIT_INPUTTYPE_NORMAL:
    case EDIT_INPUTTYPE_QWERTY:
    case EDIT_INPUTTYPE_HWR:
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
    case EDIT_INPUTTYPE_HWR_FULLSCREEN:
      break;
    default:
      // No strip layout for the other input types: an empty strip.
      m_labelRect = m_comboBoxRect = m_indexLabelRect = WmRect{};
      return TRUE;
  }
  auto shape = [pEditWin](INT32 id) { return WsGetShape(pEditWin, id); };
  m_labelRect = WmRect{
      shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_X), shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_Y),
      shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_W), shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_H)};
  m_comboBoxRect = WmRect{shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_COMBOBOX_X),
                          shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_COMBOBOX_Y),
                          shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_COMBOBOX_W),
                          shape(WS_SHAPE_VIRTUALEDIT_WORDCOMP_COMBOBOX_H)};
  m_indexLabelRect.x = m_comboBoxRect.x + m_comboBoxRect.w;
  m_indexLabelRect.y = m_comboBoxRect.y;
  m_indexLabelRect.w = m_labelRect.w - m_comboBoxRect.x - m_comboBoxRect.w - 3;
  m_indexLabelRect.h = m_comboBoxRect.h;
  return TRUE;
}

// ---- Count label ------------------------------------------------------------------------------

BOOL CWsEditWordCompletionWindow::RefreshDashboardText(int n) {
  VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hWinLabelIndex);
  if (pLabel == nullptr) return FALSE;
  if (m_hTextIndex != -1) WmTextDestroy(m_hTextIndex);
  m_hTextIndex = -1;
  char digits[16] = {};
  snprintf(digits, sizeof(digits), "%d", n);
  MCHAR text[16] = {};
  int len = 0;
  for (; digits[len] != 0; ++len) text[len] = (MCHAR)digits[len];
  m_hTextIndex = WmTextCreate(text, len, WM_SRC_UNKNOW);
  if (m_hTextIndex == -1) return FALSE;
  const WmRect client = pLabel->GetClientRect();
  WmTextSetRect(m_hTextIndex, &client);
  WmTextSetWrap(m_hTextIndex, WM_WRAP_WORDWRAP);
  WmTextSetFontFgColor(m_hTextIndex, WsGetColor(pLabel, WS_COLOR_VE_WORD_COMPLETION_INDEX_TEXT));
  WmTextSetFont(m_hTextIndex, WsGetFont(pLabel, WS_FONT_VE_WORD_COMPLETION_INDEX));
  WmTextSetAlign(m_hTextIndex, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
  return TRUE;
}

BOOL CWsEditWordCompletionWindow::DrawForIndexLabel(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hWinLabelIndex);
  if (pLabel == nullptr) return FALSE;
  pLabel->CallNextListener(pState, event);
  const HGC hGC = WmCreateClientGC(m_hWinLabelIndex);
  if (hGC == -1) return TRUE;
  if (m_hTextIndex != -1) {
    const WmRect client = pLabel->GetClientRect();
    WmTextDisplay(hGC, &client, m_hTextIndex);
  }
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Choice from the combo box ----------------------------------------------------------------

BOOL CWsEditWordCompletionWindow::NotifyForComboBox(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pCombo = pWindowManager->GetWindow(m_hWinWordCompComboBox);
  CWsEdit* pEdit = m_parentEdit.pEdit;
  if (pCombo == nullptr || pEdit == nullptr ||
      !pWindowManager->IsWindowValid(pEdit->GetVirtualKeypadWindow()))
    return FALSE;
  CreateTimer();
  if (event.notify.nType != COMBOBOX_NOTIFY_ITEM_SELECTED)
    return pCombo->CallNextListener(pState, event);
  const int index = (int)event.notify.param1;
  if (index != m_totWords) {
    if (m_keyCode == VK_HP_SPACE)
      WmImeSelectPredictedWord(m_pImeState, index, m_keyCode);
    else
      WmImeSelectWord(m_pImeState, index, m_keyCode);
    const BOOL bArea = m_parentEdit.type == WINDOW_EDITAREA;
    auto* pArea = bArea ? static_cast<CWsEditArea*>(m_parentEdit.pEditObject) : nullptr;
    const BOOL bOutside = pArea != nullptr && IsOutOfTextArea(pArea->GetDisplayTextRect());
    Destroy();
    // The edit area takes the engine's new text and is drawn without the
    // strip.
    if (pArea != nullptr) pArea->DrawForCompletionWin(bOutside);
    return TRUE;
  }
  // The add-word item opens the full-screen editor's user-dictionary entry,
  // which takes the strip's place; with any other keypad it only kept the
  // strip open.
  VEZU::CWmWindow* pKeypad = pWindowManager->GetWindow(pEdit->GetVirtualKeypadWindow());
  if (pKeypad != nullptr && pKeypad->GetWindowType() == WINDOW_VIRTUALEDIT) {
    auto* pVirtualEdit = static_cast<CWsVirtualEdit*>(pKeypad);
    if (pVirtualEdit->CreateUdbEditWindow() && m_pInstance == this) Destroy();
  }
  return TRUE;
}

// ---- Reload, redraw, timer --------------------------------------------------------------------

BOOL CWsEditWordCompletionWindow::Reload(WsEditInputType) {
  if (m_pInstance == nullptr || m_pInstance != this) return FALSE;
  VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hWinWordCompLabel);
  if (pLabel == nullptr) return FALSE;
  pLabel->SetWindowRect(m_labelRect);
  m_totWords = CountWords();
  if (!LoadWords()) {
    Destroy();
    return FALSE;
  }
  RefreshDashboardText(m_totWords);
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinWordCompLabel, TRUE, TRUE);
  pWindowManager->ShowWindow(m_hWinWordCompLabel);
  m_bDrawBg = TRUE;
  m_rcShow = pLabel->GetAbsRect();
  CreateTimer();
  return TRUE;
}

void CWsEditWordCompletionWindow::Redraw() {
  if (!pWindowManager->IsWindowValid(m_hWinWordCompLabel)) return;
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinWordCompLabel, TRUE, TRUE);
  pWindowManager->ShowWindow(m_hWinWordCompLabel);
}

BOOL CWsEditWordCompletionWindow::IsOutOfTextArea(const WmRect& rect) const {
  if (m_pInstance == nullptr || !m_bDrawBg) return FALSE;
  VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hWinWordCompLabel);
  if (pLabel == nullptr || pLabel->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  const WmRect& r = m_labelRect;
  return r.x < rect.x || r.y < rect.y || r.x + r.w > rect.x + rect.w || r.y + r.h > rect.y + rect.h;
}

void CWsEditWordCompletionWindow::SetKeyCode(int keyCode) {
  if (m_pInstance != nullptr && m_pInstance == this) m_keyCode = keyCode;
}

void CWsEditWordCompletionWindow::DeleteTimer() {
  if (m_hWordCompWinTimer != -1) WmDeleteTimer(m_hWordCompWinTimer);
  m_hWordCompWinTimer = -1;
}

void CWsEditWordCompletionWindow::CreateTimer() {
  DeleteTimer();
  m_hWordCompWinTimer = WmCreateTimer(WORDCOMP_TIMER_NAME);
  if (m_hWordCompWinTimer == -1) return;
  if (!WmStartTimer(m_hWordCompWinTimer, WORDCOMP_TIMEOUT_MS, TimeOut, (ULONG)m_hWinParentEdit))
    DeleteTimer();
}

void CWsEditWordCompletionWindow::TimeOut(HTimer hTimer, ULONG hWin) {
  if (hTimer == -1 || !pWindowManager->IsWindowValid((HWIN)hWin)) return;
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow((HWIN)hWin);
  auto* pArea = pWin != nullptr && pWin->GetWindowType() == WINDOW_EDITAREA
                    ? static_cast<CWsEditArea*>(pWin)
                    : nullptr;
  BOOL bOutside = FALSE;
  if (m_pInstance != nullptr) {
    if (pArea != nullptr) bOutside = m_pInstance->IsOutOfTextArea(pArea->GetDisplayTextRect());
    m_pInstance->Destroy();
  }
  if (pArea == nullptr || !pWindowManager->IsWindowValid((HWIN)hWin)) return;
  if (pWindowManager->GetFocusWindow(pWin->GetDestinationScreen()) != (HWIN)hWin) return;
  pArea->DrawForCompletionWin(bOutside);
  if (!pWindowManager->IsWindowValid((HWIN)hWin)) return;
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle((HWIN)hWin));
  if (pMain != nullptr && pMain->HasMainSoftKey() && pMain->GetMainSoftkeyWindow() != nullptr) {
    const HWIN hBar = pMain->GetMainSoftkeyWindow()->GetHandle();
    pWindowManager->_DrawWindow(hBar, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hBar);
  }
}

// ---- Clean-up ---------------------------------------------------------------------------------

void CWsEditWordCompletionWindow::Release() {
  m_bDrawBg = FALSE;
  m_keyCode = 0;
  WcwFreeBitmap(m_pbmBg);
  WcwFreeBitmap(m_pbmBgAddWord);
  WcwFreeBitmap(m_pbmBgAddWordFocus);
  // The windows let go of the listeners before either goes.
  if (VEZU::CWmWindow* p = pWindowManager->GetWindow(m_hWinWordCompComboBox))
    p->RemoveListener(m_pEditWordCompletionComboBoxEventAdaptor, LISTENER_TYPE_WINDOW);
  if (VEZU::CWmWindow* p = pWindowManager->GetWindow(m_hWinLabelIndex))
    p->RemoveListener(m_pEditWordCompletionIndexLabelEventAdaptor, LISTENER_TYPE_WINDOW);
  WcwDestroyWindow(m_hWinWordCompLabel);
  WcwDestroyWindow(m_hWinWordCompComboBox);
  WcwDestroyWindow(m_hWinWordCompList);
  WcwDestroyWindow(m_hWinLabelIndex);
  if (m_hTextIndex != -1) WmTextDestroy(m_hTextIndex);
  m_hTextIndex = -1;
  if (m_pEditWordCompletionComboBoxEventAdaptor != nullptr)
    m_pEditWordCompletionComboBoxEventAdaptor->Release();
  m_pEditWordCompletionComboBoxEventAdaptor = nullptr;
  if (m_pEditWordCompletionIndexLabelEventAdaptor != nullptr)
    m_pEditWordCompletionIndexLabelEventAdaptor->Release();
  m_pEditWordCompletionIndexLabelEventAdaptor = nullptr;
  DeleteTimer();
}

void CWsEditWordCompletionWindow::Destroy() { Close(FALSE); }

void CWsEditWordCompletionWindow::Close(BOOL bKeepEditorRoom) {
  if (m_pInstance == nullptr || m_pInstance != this) return;
  if (!pWindowManager->IsWindowValid(m_hWinParentEdit)) {
    // The editor went with its children; what is left is the timer.
    DeleteTimer();
  } else {
    if (m_parentEdit.type == WINDOW_EDITAREA) {
      auto* pArea = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
      const WmRect text = pArea->GetDisplayTextRect();
      const int type = pArea->GetInputType();
      VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinParentEdit);
      if (text.h < WsGetShape(pEditWin, WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_Y) &&
          (type == EDIT_INPUTTYPE_NORMAL || type == EDIT_INPUTTYPE_QWERTY)) {
        pArea->SetEditInitialRect();
        if (type == EDIT_INPUTTYPE_QWERTY) {
          if (pArea->GetHText() != -1) WmTextSetRect(pArea->GetHText(), &text);
          pArea->SetResized(TRUE);
          pArea->SetCursorChanaged(TRUE);
        }
      } else if (!bKeepEditorRoom &&
                 (type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
                  type == EDIT_INPUTTYPE_HWR_FULLSCREEN)) {
        // The handwriting area shrank its text for the strip: it gets its
        // whole rectangle back however the strip closes (also on its own
        // timer or by a touch), not only at the next key.
        pArea->SetEditInitialRect();
        pArea->ResizeTextObject();
        pArea->SetResized(TRUE);
        pArea->SetCursorChanaged(TRUE);
      }
    }
  }
  Release();
  m_pInstance = nullptr;
  // The editor may still hold this object: it stays valid until the event
  // that closed it is over.
  pWindowManager->DeleteDeferred(this, INVALID_HOBJ);
}

// ---- Listeners --------------------------------------------------------------------------------

CWsEditWordCompletionComboBoxEventAdaptor::CWsEditWordCompletionComboBoxEventAdaptor(
    CWsEditWordCompletionWindow* pOwner)
    : m_popupInf(pOwner) {
  WcwShare(this);
}

void CWsEditWordCompletionComboBoxEventAdaptor::Release() {
  m_popupInf = nullptr;
  WcwRelease(this);
}

BOOL CWsEditWordCompletionComboBoxEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  if (m_popupInf == nullptr) return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  return m_popupInf->NotifyForComboBox(pState, event);
}

CWsEditWordCompletionIndexLabelEventAdaptor::CWsEditWordCompletionIndexLabelEventAdaptor(
    CWsEditWordCompletionWindow* pOwner)
    : m_popupInf(pOwner) {
  WcwShare(this);
}

void CWsEditWordCompletionIndexLabelEventAdaptor::Release() {
  m_popupInf = nullptr;
  WcwRelease(this);
}

BOOL CWsEditWordCompletionIndexLabelEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  if (m_popupInf == nullptr) return VEZU::CWmWindowEventAdaptor::Draw(pState, event);
  return m_popupInf->DrawForIndexLabel(pState, event);
}
