// The keypad handset's box symbol popup (CWsEditBoxSymbolPopup.h), with
// what it shares with the old symbol and emoticon popups: the listener
// adaptor, the text band borrowed from the editor, the page navigation
// and the symbol grid drawing.
//
// Relies on the popup widget, the edit field and edit area, the editors'
// symbol table, the input-method engine, the NV items, the string
// resources and the window bitmaps of the editor symbol file.
#include "CWsEditBoxSymbolPopup.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsEditPopupCommon.h"
#include "CWsPopup.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

CWsEditBoxSymbolPopup* CWsEditBoxSymbolPopup::m_pInstance = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

void BoxSymNoGc(const char* line) {
  SysDebugPrintf(WS_CODE_INFO, "%s", line);
  SysSetLastError(BOXSYMBOL_NO_GC_ERROR);
}

// Dark text on a light text box, white on a dark one (an edit area's
// title-text colour, which clears its box, is dark).
COLOR BandTextColor(COLOR box) {
  const int r = (box >> 11) & 0x1F, g = (box >> 5) & 0x3F, b = box & 0x1F;
  // Luminance on a 0 to 1000 scale from the 5-6-5 channels.
  const int y = (299 * r * 1000 / 31 + 587 * g * 1000 / 63 + 114 * b * 1000 / 31) / 1000;
  return y >= 500 ? BOXSYMBOL_COLOR_FG : (COLOR)0xFFFF;
}

// What an editor's key changed: its engine's text and cursor.
struct BandEditorState {
  int length = -1;
  int cursor = -1;
  UINT32 sum = 0;
  bool operator!=(const BandEditorState& o) const {
    return length != o.length || cursor != o.cursor || sum != o.sum;
  }
};

BandEditorState BandStateOf(CWsEdit* pEdit) {
  BandEditorState st;
  if (pEdit == nullptr || !pEdit->IsInitialized() || pEdit->GetImeState() == nullptr) return st;
  void* ime = pEdit->GetImeState();
  st.length = WmImeGetTextLength(ime);
  st.cursor = WmImeGetCursorPos(ime);
  const MCHAR* t = WmImeGetText(ime);
  for (int i = 0; t != nullptr && i < st.length; ++i) st.sum = st.sum * 31u + t[i];
  return st;
}

}  // namespace

// ---- Common base ----------------------------------------------------------------------------

BOOL CWsEditKeypadPopupBase::Show(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr ? pPopup->CallNextListener(pState, event) : FALSE;
}

BOOL CWsEditKeypadPopupBase::AttachAdaptor(VEZU::CWmWindow* pPopup) {
  m_pAdaptor = new CWsEditKeypadPopupEventAdaptor(this);
  if (m_pAdaptor == nullptr) return FALSE;
  return pPopup->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(m_pAdaptor)) &&
         pPopup->AddKeyListener(static_cast<VEZU::CWmKeyListener*>(m_pAdaptor)) &&
         pPopup->AddFocusListener(static_cast<VEZU::CWmFocusListener*>(m_pAdaptor));
}

CWsPopup* CWsEditKeypadPopupBase::OpenPopupWindow(HWIN hParent, int style, const WmRect& rcWin,
                                                  const char* failure) {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hParent);
  CWsPopup* pPopup = CWsPopup::Create(hMain, style, rcWin.x, rcWin.y, rcWin.w, rcWin.h);
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "%s", failure);
    return nullptr;
  }
  m_hPopupWin = pPopup->GetHandle();
  return AttachAdaptor(pPopup) ? pPopup : nullptr;
}

void CWsEditKeypadPopupBase::DestroyPopupWindow() {
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    static_cast<CWsPopup*>(pPopup)->SetReservedByWindowSet(FALSE);
    DetachAdaptor();
    pWindowManager->_DestroyWindow(m_hPopupWin, 1, 0, __FILE__, __LINE__);
  }
  m_hPopupWin = -1;
}

void CWsEditKeypadPopupBase::DetachAdaptor() {
  if (m_pAdaptor == nullptr) return;
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    pPopup->RemoveListener(static_cast<VEZU::CWmWindowListener*>(m_pAdaptor), LISTENER_TYPE_WINDOW);
    pPopup->RemoveListener(static_cast<VEZU::CWmKeyListener*>(m_pAdaptor), LISTENER_TYPE_KEY);
    pPopup->RemoveListener(static_cast<VEZU::CWmFocusListener*>(m_pAdaptor), LISTENER_TYPE_FOCUS);
  }
  delete m_pAdaptor;
  m_pAdaptor = nullptr;
}

// ---- Text band ------------------------------------------------------------------------------

CWsEditTextBandPopup::~CWsEditTextBandPopup() {
  StopCursorTimer();
  MemFree(m_hBackupText);
  m_hBackupText = nullptr;
}

BOOL CWsEditTextBandPopup::IsParentValid() const {
  return m_parentEdit.window != nullptr &&
         pWindowManager->IsWindowValid(m_parentEdit.window->GetHandle());
}

void CWsEditTextBandPopup::CurrentRun(int* pStart, int* pEnd) const {
  *pStart = *pEnd = 0;
  CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr || !pEdit->IsInitialized()) return;
  if (IsArea()) {
    pEdit->GetCurrentTextRange(pStart, pEnd);
  } else {
    *pEnd = WmImeGetTextLength(pEdit->GetImeState());
  }
  if (*pEnd < *pStart) *pEnd = *pStart;
}

int CWsEditTextBandPopup::TextObjectOffset() const {
  return IsArea() && m_parentEdit.pEditObject != nullptr
             ? static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->GetCurPageOffset()
             : 0;
}

int CWsEditTextBandPopup::TextObjectCursor() const {
  CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr || !pEdit->IsInitialized()) return -1;
  return WmImeGetCursorPos(pEdit->GetImeState()) + TextObjectOffset();
}

void CWsEditTextBandPopup::ParseParent() {
  if (!IsParentValid()) return;
  if (IsArea())
    static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->ParseStateInfo(0);
  else
    static_cast<CWsEditField*>(m_parentEdit.pEditObject)->ParseInfo();
  // The field rebuilds its text object on a change: the band shows the
  // new one.
  m_hTextEdit = m_parentEdit.edit->GetHText();
  MoveTextIntoBand();
}

BOOL CWsEditTextBandPopup::BeginBand(VEZU::CWmWindow* pParentEditWin) {
  if (!CWsEdit::GetEditWindowInfo(pParentEditWin->GetHandle(), m_parentEdit) ||
      m_parentEdit.edit == nullptr)
    return FALSE;
  CWsEdit* pEdit = m_parentEdit.edit;
  if (!pEdit->IsInitialized()) {
    // The band shows the engine's text: an editor not yet drawn has none.
    if (IsArea())
      static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->InitBeforeFirstDrawing();
    else
      static_cast<CWsEditField*>(m_parentEdit.pEditObject)->InitBeforeFirstDrawing();
  }
  if (!pEdit->IsInitialized()) return FALSE;
  m_nSymbolRowCount = m_nSymbolColumnCount = 3;
  m_nCurrentSymbolPage = 0;
  m_bLongPressForClear = FALSE;
  m_bDspTextObjectOnly = FALSE;
  StopCursorTimer();
  m_bEnableSymbolIndex = pEdit->IsSymbolIndexEnabled();
  // An edit area's line feeds are symbols while the popup is open, the
  // line-break symbol of the grid among them; they go back on OK and
  // Cancel.
  if (IsArea()) static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->ConvertCurPageLineFeeds(TRUE);
  m_hTextEdit = pEdit->GetHText();

  // The copy of the run the popup shows, and the cursor.
  int start = 0, end = 0;
  CurrentRun(&start, &end);
  m_backupStart = start;
  m_backupLength = end - start;
  MemFree(m_hBackupText);
  m_hBackupText = static_cast<MCHAR*>(MemAlloc((size_t)(m_backupLength + 1) * sizeof(MCHAR)));
  if (m_hBackupText == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  std::memset(m_hBackupText, 0, (size_t)(m_backupLength + 1) * sizeof(MCHAR));
  const MCHAR* text = WmImeGetText(pEdit->GetImeState());
  for (int i = 0; text != nullptr && i < m_backupLength; ++i) m_hBackupText[i] = text[start + i];
  m_hBackupCursorPos = WmImeGetCursorPos(pEdit->GetImeState());

  // Symbol mode while the popup is open.
  pEdit->SetSymbolMode(TRUE);
  WmImeChangeMode(pEdit->GetImeState(), CWsEdit::ConvertImeInputMode(EDIT_INPUTMODE_SYMBOL));
  if (WmTextIsValid(m_hTextEdit)) {
    WmTextGetRect(m_hTextEdit, &m_backupTextRect);
    m_backupWrap = WmTextGetWrap(m_hTextEdit);
    m_backupAlign = WmTextGetAlign(m_hTextEdit);
  }
  m_bBandTaken = TRUE;
  return TRUE;
}

void CWsEditTextBandPopup::LayoutBand(const WmRect& client, int bandH) {
  m_dspTextBorderRect = {0, 0, client.w, bandH};
  WsEditPopupBandRects(pWindowManager->GetWindow(m_hPopupWin), m_dspTextBorderRect,
                       &m_dspTextBoxRect, &m_dspTextRect);
  m_dspSymbolBoxRect = {0, bandH, client.w, client.h - bandH};
}

void CWsEditTextBandPopup::MoveTextIntoBand() {
  if (!WmTextIsValid(m_hTextEdit)) return;
  WmTextSetRect(m_hTextEdit, &m_dspTextRect);
  WmTextSetWrap(m_hTextEdit, 0);
  WmTextSetAlign(m_hTextEdit, WM_ALIGN_LEFT | WM_ALIGN_MIDDLE);
  WmTextSetDisplayFontDisguiseFlag(m_hTextEdit, TRUE);
  WmTextSetDisguiseFont(m_hTextEdit, WsEditPopupFont(BOXSYMBOL_DISGUISE_FONT));
  // The editor's own text colour is made for its own box: in the band the
  // text reads against the band's box.
  WmTextSetFontDisguiseFgColor(m_hTextEdit, BandTextColor(TextBoxColor()));
  WmTextMakeInfo(m_hTextEdit);
  const int cursor = TextObjectCursor();
  if (cursor >= 0 && cursor <= WmTextGetLength(m_hTextEdit)) WmTextSetCurIndex(m_hTextEdit, cursor);
}

void CWsEditTextBandPopup::EndBand(WsEditPopupID id) {
  StopCursorTimer();
  if (!m_bBandTaken || !IsParentValid()) {
    m_bBandTaken = FALSE;
    return;
  }
  m_bBandTaken = FALSE;
  CWsEdit* pEdit = m_parentEdit.edit;
  // The editor's text object as it was, for whatever text it holds now.
  m_hTextEdit = pEdit->GetHText();
  if (WmTextIsValid(m_hTextEdit)) {
    WmTextSetDisplayFontDisguiseFlag(m_hTextEdit, FALSE);
    WmTextSetRect(m_hTextEdit, &m_backupTextRect);
    WmTextSetAlign(m_hTextEdit, m_backupAlign);
    WmTextSetWrap(m_hTextEdit, m_backupWrap);
    WmTextMakeInfo(m_hTextEdit);
  }
  WsEditLeaveSymbolMode(pEdit);
  pEdit->SetSymbolModeType(EDIT_SYMBOLMODE_NORMAL);
  pEdit->SetSymbolPopupHandle(-1);
  if (pEdit->GetPopupInstance(id) == this) pEdit->DeletePopupInstance(id);
  ParseParent();
  if (WmTextIsValid(m_hTextEdit)) {
    // ParseParent moved the text into the band again: back it goes.
    WmTextSetDisplayFontDisguiseFlag(m_hTextEdit, FALSE);
    WmTextSetRect(m_hTextEdit, &m_backupTextRect);
    WmTextSetAlign(m_hTextEdit, m_backupAlign);
    WmTextSetWrap(m_hTextEdit, m_backupWrap);
    WmTextMakeInfo(m_hTextEdit);
  }
}

void CWsEditTextBandPopup::ReleaseBand() {
  DetachAdaptor();
  StopCursorTimer();
  MemFree(m_hBackupText);
  m_hBackupText = nullptr;
}

BOOL CWsEditTextBandPopup::ClearRun() {
  CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr || !pEdit->IsInitialized()) return FALSE;
  int start = 0, end = 0;
  CurrentRun(&start, &end);
  if (end <= start) return FALSE;
  if (IsArea()) {
    auto* a = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
    a->DeleteTextAndSetCurText(start + a->GetCurPageOffset(), end + a->GetCurPageOffset());
  } else {
    static_cast<CWsEditField*>(m_parentEdit.pEditObject)->ClearText();
  }
  ParseParent();
  return TRUE;
}

void CWsEditTextBandPopup::RestoreText() {
  CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr || !IsParentValid() || !pEdit->IsInitialized()) return;
  if (IsArea()) {
    auto* a = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
    const WsEditLetterMode letter = pEdit->GetLetterMode();
    int start = 0, end = 0;
    CurrentRun(&start, &end);
    const int offset = a->GetCurPageOffset();
    if (end > start) a->DeleteTextAndSetCurText(start + offset, end + offset);
    if (m_hBackupText != nullptr && m_hBackupText[0] != 0)
      a->InsertTextByOffset(m_hBackupText, m_backupStart + offset);
    pEdit->SetLetterMode(letter);
    a->SetCursorPosByCompute(m_hBackupCursorPos + offset);
  } else {
    auto* f = static_cast<CWsEditField*>(m_parentEdit.pEditObject);
    if (m_hBackupText != nullptr && m_hBackupText[0] != 0)
      f->SetTextByComputeEx(m_hBackupText);
    else
      f->ClearText();
    f->SetCursorPosByCompute(m_hBackupCursorPos);
  }
}

void CWsEditTextBandPopup::FinishClose(BOOL bOk, WsEditPopupID id, UINT16 areaCode,
                                       UINT16 fieldCode) {
  const BOOL bParent = IsParentValid();
  const HWIN hParent = bParent ? m_parentEdit.window->GetHandle() : -1;
  const BOOL bArea = IsArea();
  int cursor = -1;
  if (bParent && m_parentEdit.edit->IsInitialized())
    cursor = WmImeGetCursorPos(m_parentEdit.edit->GetImeState());
  const BOOL bCursorKept = bArea && cursor == m_hBackupCursorPos;
  // The symbols the area's line feeds became, and those entered, are line
  // feeds again.
  if (bArea && bParent)
    static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->ConvertCurPageLineFeeds(FALSE);
  DestroyPopupWindow();
  EndBand(id);
  if (!bParent) return;
  pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
  pWindowManager->NotifyWindow(hParent, hParent, bArea ? areaCode : fieldCode, 0,
                               bOk && bCursorKept ? 1 : 0, nullptr);
  if (pWindowManager->IsWindowValid(hParent)) WsEditPopupShowMain(hParent);
}

BOOL CWsEditTextBandPopup::CursorMayShow() const {
  const CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr || pEdit->IsBlocked()) return FALSE;
  // An edit area's current object (a picture or sound in the text) that
  // holds the focus stands where the cursor would.
  const CObjectInfo* pObj =
      IsArea() ? static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->GetCurObject() : nullptr;
  return pObj == nullptr || !pObj->IsFocused();
}

HTEXT CWsEditTextBandPopup::BandText() const {
  if (!IsArea()) return m_hTextEdit;
  const int length = WmTextGetLength(m_hTextEdit);
  int start = 0, end = 0;
  CurrentRun(&start, &end);
  start += TextObjectOffset();
  end += TextObjectOffset();
  if (start > length) start = length;
  if (end > length) end = length;
  const HTEXT hRun = WmTextCreateCopyText(m_hTextEdit, start, end - start);
  // Without a copy the band shows the whole text rather than none.
  if (hRun == -1) return m_hTextEdit;
  int cursor = WmTextGetCurIndex(m_hTextEdit) - start;
  if (cursor < 0) cursor = 0;
  if (cursor > end - start) cursor = end - start;
  WmTextSetCurIndex(hRun, cursor);
  // The part of the area's selection or composing mark inside the run. A
  // selection is taken from the editor: the text object lost its range
  // when the area laid its text out again for the line-break symbols.
  INT32 markStart = 0, markLength = 0;
  int blockStart = 0, blockLength = 0;
  if (m_parentEdit.edit->GetBlockRange(&blockStart, &blockLength)) {
    markStart = blockStart;
    markLength = blockLength;
  } else {
    WmTextGetRange(m_hTextEdit, &markStart, &markLength);
  }
  const int from = markStart > start ? markStart : start;
  const int to = markStart + markLength < end ? markStart + markLength : end;
  if (to > from) {
    WmTextSetRange(hRun, from - start, to - from);
    if (m_parentEdit.edit->IsBlocked()) {
      m_parentEdit.edit->TextSetBlock(hRun, TRUE);
    } else {
      WmTextSetBlock(hRun, WmTextIsBlock(m_hTextEdit));
      WmTextSetHCursor(hRun, WmTextIsHCursor(m_hTextEdit));
    }
  }
  // The band is one line high: the run's line that holds the cursor.
  WmSetFirstDisplayLineFromIndex(hRun, cursor);
  return hRun;
}

COLOR CWsEditTextBandPopup::TextBoxColor() const {
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr ? WsGetColor(pPopup, WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT)
                           : CWsColorConfig::GetWindowColor(WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT);
}

void CWsEditTextBandPopup::DrawTextBand(HGC hGC) {
  const WmRect& x = m_dspTextBoxRect;
  const COLOR boxColor = TextBoxColor();
  WmDrawFilledRect(hGC, boxColor, x.x, x.y, x.w, x.h);
  if (!WmTextIsValid(m_hTextEdit)) return;
  MoveTextIntoBand();
  const HTEXT hShown = BandText();
  WmTextDisplay(hGC, &m_dspTextRect, hShown);
  WmRect r{};
  const BOOL bCursor = CursorMayShow() && !m_bShowCursor && WmTextGetCurRect(hShown, &r) && r.h > 0;
  if (hShown != m_hTextEdit) WmTextDestroy(hShown);
  if (bCursor) {
    // The text object answers its cursor inside its own rectangle.
    const WmRect& t = m_dspTextRect;
    int x = t.x + r.x;
    if (x >= t.x + t.w) x = t.x + t.w - 2;
    const int y = t.y + r.y;
    const int h = r.h < t.h ? r.h : t.h;
    WmSetFgColor(hGC, BandTextColor(boxColor));
    WmDrawLine(hGC, x, y, x, y + h - 1);
    WmDrawLine(hGC, x + 1, y, x + 1, y + h - 1);
  }
}

BOOL CWsEditTextBandPopup::ShowTextBox(const char* failure) {
  const HGC hClient = WmCreateClientGC(m_hPopupWin);
  if (hClient == -1) {
    BoxSymNoGc(failure);
    return FALSE;
  }
  const WmRect& x = m_dspTextBoxRect;
  WmShowGCRectArea(hClient, x.x, x.y, x.w, x.h);
  WmDeleteGC(hClient);
  return TRUE;
}

BOOL CWsEditTextBandPopup::PassToEditor(const WmEvent& event, const char* failure) {
  if (!IsParentValid()) return FALSE;
  VEZU::CWmWindow* pEditWin = m_parentEdit.window;
  if (!pEditWin->callLastListener(pEditWin->GetWmState(), event)) {
    SysDebugPrintf(WS_CODE_INFO, "%s", failure);
    return FALSE;
  }
  return TRUE;
}

BOOL CWsEditTextBandPopup::EnterOrPassKey(const WmEvent& event, const char* failure) {
  // The symbol keys, "#", clear and the cursor keys enter through the
  // popup: the editor's engine in its symbol mode would take a digit for
  // the digit. Every other key is the editor's.
  if (ProcessKeyEvent(event.key.keyCode, FALSE)) return TRUE;
  const HWIN hPopup = m_hPopupWin;
  const BandEditorState before = BandStateOf(m_parentEdit.edit);
  PassToEditor(event, failure);
  if (!IsStillOpen(hPopup) || !IsParentValid()) return FALSE;
  if (!(BandStateOf(m_parentEdit.edit) != before)) return FALSE;
  // The field takes what its engine did; the band shows it.
  ParseParent();
  return TRUE;
}

void CWsEditTextBandPopup::StartCursorTimer(const char* name) {
  if (m_hCursorTimer != -1) return;
  m_hCursorTimer = __WmCreateTimer(name, __FILE__, __LINE__);
  if (m_hCursorTimer == -1) return;
  WmStartTimer(m_hCursorTimer, BOXSYMBOL_CURSOR_MS, &CWsEditTextBandPopup::CursorTimeout,
               reinterpret_cast<ULONG>(this));
}

void CWsEditTextBandPopup::StopCursorTimer() {
  if (m_hCursorTimer == -1) return;
  WmCancelTimer(m_hCursorTimer);
  __WmDeleteTimer(m_hCursorTimer, __FILE__, __LINE__);
  m_hCursorTimer = -1;
  m_bShowCursor = FALSE;
}

void CWsEditTextBandPopup::CursorTimeout(HTimer hTimer, ULONG param) {
  // The timer is deleted with its popup, so the popup it names is alive.
  auto* p = reinterpret_cast<CWsEditTextBandPopup*>(param);
  if (p == nullptr || p->m_hCursorTimer != hTimer) return;
  const HWIN hPopup = p->m_hPopupWin;
  if (!pWindowManager->IsWindowValid(hPopup) || !WsEditPopupHasFocus(hPopup)) {
    p->StopCursorTimer();
    return;
  }
  const HGC hGC = WmCreateClientGC(hPopup);
  if (hGC == -1) {
    BoxSymNoGc(p->CursorNoGcText());
    p->StopCursorTimer();
    return;
  }
  p->m_bShowCursor = !p->m_bShowCursor;
  p->DrawTextBand(hGC);
  const WmRect& x = p->m_dspTextBoxRect;
  WmShowGCRectArea(hGC, x.x, x.y, x.w, x.h);
  WmDeleteGC(hGC);
  WmStartTimer(hTimer, BOXSYMBOL_CURSOR_MS, &CWsEditTextBandPopup::CursorTimeout, param);
}

void CWsEditKeypadPopupBase::NotifyKeyPressed(const WsEditWindowInfo& parent, UINT16 code,
                                              const char* where) {
  if (parent.window == nullptr || !pWindowManager->IsWindowValid(parent.window->GetHandle()))
    return;
  const INT32 type = parent.window->GetWindowType();
  if (type != WINDOW_EDITAREA && type != WINDOW_EDITFIELD) {
    SysDebugPrintf(WS_CODE_INFO, "%s", where);
    NEVER_GET_HERE();
    return;
  }
  const HWIN hParent = parent.window->GetHandle();
  pWindowManager->NotifyWindow(hParent, hParent,
                               type == WINDOW_EDITAREA ? EDITAREA_NOTIFY_SYMBOLBOX_KEY_PRESSED
                                                       : EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED,
                               code, 0, nullptr);
}

// ---- Box popup --------------------------------------------------------------------------------

WmRect WsEditBoxSymbolPopupRect(VEZU::CWmWindow* pMain) {
  const HWIN hMain = pMain->GetHandle();
  const int screenH = CWsLibGetScreenHeight(hMain);
  int h = screenH - (WsGetShape(pMain, WS_SHAPE_MAIN_TITLE_HEIGHT) +
                     WsGetShape(pMain, WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA) +
                     WsGetShape(pMain, WS_SHAPE_MAIN_INDICATOR_HEIGHT));
  if (h > screenH) h = screenH;
  int y = screenH - h - 40;
  if (y < 0) y = 0;
  return WmRect{2, y, pMain->GetClientRect().w - 2, h};
}

CWsEditBoxSymbolPopup* CWsEditBoxSymbolPopup::Create(VEZU::CWmWindow* pParentEditWin) {
  if (!REQUIRE_TEXT(pParentEditWin != nullptr, "pParentEditWin != NULL")) return nullptr;
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pParentEditWin);
  if (pMain == nullptr) return nullptr;
  return WsEditOpenKeypadPopup(m_pInstance, BOXSYMBOL_POPUP_STYLE, WsEditBoxSymbolPopupRect(pMain),
                               pParentEditWin);
}

CWsEditBoxSymbolPopup::~CWsEditBoxSymbolPopup() {
  if (m_pInstance == this) m_pInstance = nullptr;
}

const MCHAR* CWsEditBoxSymbolPopup::SymbolOfKey(int page, int code, const int* disabled) {
  const int index = page * BOXSYMBOL_KEYS_PER_PAGE + (code - '1');
  const MCHAR* symbol = index < BOXSYMBOL_SYMBOL_COUNT
                            ? CWsEditSymbolCharManager::GetSymbolCharInfo()[index].symbolString
                            : nullptr;
  return symbol == nullptr || symbol[0] == 0 || disabled[index] ? nullptr : symbol;
}

BOOL CWsEditBoxSymbolPopup::HookSymbolEventListeners(VEZU::CWmWindow* pEditFieldWindow,
                                                     VEZU::CWmWindow* pPopupWindow) {
  auto* f = dynamic_cast<CWsEditField*>(pEditFieldWindow);
  WsListenerVector* pListeners = f != nullptr ? f->GetSymbolEventListeners() : nullptr;
  if (pListeners == nullptr || pPopupWindow == nullptr) return TRUE;
  for (VEZU::CWmListener* l : *pListeners) {
    if (auto* w = dynamic_cast<VEZU::CWmWindowListener*>(l)) pPopupWindow->AddWindowListener(w);
    if (auto* k = dynamic_cast<VEZU::CWmKeyListener*>(l)) pPopupWindow->AddKeyListener(k);
    if (auto* fo = dynamic_cast<VEZU::CWmFocusListener*>(l)) pPopupWindow->AddFocusListener(fo);
    if (auto* t = dynamic_cast<VEZU::CWmTouchListener*>(l)) pPopupWindow->AddTouchListener(t);
  }
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::Initialize(int style, const WmRect& rcWin,
                                       VEZU::CWmWindow* pParentEditWin) {
  std::memset(m_pbSymbolDisabledInfo, 0, sizeof(m_pbSymbolDisabledInfo));
  CWsEditSymbolCharManager symbols;
  symbols.InitSymbolCharInfo(pParentEditWin->GetHandle(), m_pbSymbolDisabledInfo);
  if (!BeginBand(pParentEditWin)) return FALSE;
  CWsEdit* pEdit = m_parentEdit.edit;
  const HWIN hParent = pParentEditWin->GetHandle();

  CWsPopup* pPopup = OpenPopupWindow(
      hParent, style, rcWin, "CWsEditBoxSymbolPopup::initialize: popup window creation failed.");
  if (pPopup == nullptr) return FALSE;
  if (m_parentEdit.type == WINDOW_EDITFIELD) HookSymbolEventListeners(pParentEditWin, pPopup);
  pPopup->SetButtonText(0, RsrcLoadString(BOXSYMBOL_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(BOXSYMBOL_STR_CANCEL));
  LayoutBand(pPopup->GetClientRect(), WsGetShape(pPopup, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT));
  MoveTextIntoBand();

  pEdit->SetSymbolModeType(EDIT_SYMBOLMODE_NORMAL);
  pEdit->SetSymbolPopupHandle(m_hPopupWin);
  pEdit->SetPopupInstance(ID_SYMBOL_POPUP, this);
  pWindowManager->NotifyWindow(hParent, hParent,
                               m_parentEdit.type == WINDOW_EDITAREA
                                   ? EDITAREA_NOTIFY_SYMBOLBOX_CREATED
                                   : EDITFIELD_NOTIFY_SYMBOLBOX_CREATED,
                               (ULONG)m_hPopupWin, 0, nullptr);
  if (!pWindowManager->IsWindowValid(m_hPopupWin)) return FALSE;
  pEdit->ChangeIndicator();
  pWindowManager->_SetFocusWindow(m_hPopupWin, __FILE__, __LINE__);
  pPopup->SetDoClipping(FALSE);
  pPopup->SetReservedByWindowSet(TRUE);
  pWindowManager->_DrawWindow(m_hPopupWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(m_hPopupWin);
  return TRUE;
}

void CWsEditBoxSymbolPopup::Destroy() {
  DestroyPopupWindow();
  EndBand(ID_SYMBOL_POPUP);
  ReleaseResource();
}

void CWsEditBoxSymbolPopup::ReleaseResource() {
  ReleaseBand();
  if (m_pInstance == this) m_pInstance = nullptr;
  delete this;
}

BOOL CWsEditBoxSymbolPopup::TurnPage(int code) {
  const int width = CWsLibGetScreenWidth(m_hPopupWin);
  const int page = SetCurrentSymbolPage(width, code, BOXSYMBOL_PAGE_COUNT, m_nCurrentSymbolPage);
  if (page == m_nCurrentSymbolPage) return FALSE;
  m_nCurrentSymbolPage = page;
  return TRUE;
}

int CWsEditBoxSymbolPopup::SetCurrentSymbolPage(int lcdWidth, int code, int totalPageNumber,
                                                int nCurrentSymbolPage) {
  const int p = nCurrentSymbolPage;
  if (lcdWidth == 128 || lcdWidth == 240) {
    // Two columns of pages 0 to 4; the sixth page is never reached.
    switch (code) {
      case VK_HP_RIGHT:
        return p >= 4 ? 0 : p + 1;
      case VK_HP_LEFT:
        return p <= 0 ? 4 : p - 1;
      case VK_HP_DOWN:
      case VK_HP_WHEEL_CW:
        return p == 3 ? 1 : p >= 4 ? 0 : p + 2;
      case VK_HP_UP:
      case VK_HP_WHEEL_CCW:
        return p == 0 ? 4 : p == 1 ? 3 : p - 2;
      default:
        return p;
    }
  }
  const int last = totalPageNumber > 0 ? totalPageNumber - 1 : 0;
  switch (code) {
    case VK_HP_RIGHT:
      return p >= last ? 0 : p + 1;
    case VK_HP_LEFT:
      return p <= 0 ? last : p - 1;
    case VK_HP_DOWN:
    case VK_HP_WHEEL_CW:
      return p <= 1 ? p + 3 : p == 2 ? 0 : p - 2;
    case VK_HP_UP:
    case VK_HP_WHEEL_CCW:
      return p == 0 ? 2 : p > 2 ? p - 3 : p + 2;
    default:
      return p;
  }
}

namespace {

BOOL BoxSymIsNavigation(UINT16 code) {
  return code == VK_HP_WHEEL_CW || code == VK_HP_WHEEL_CCW || code == VK_HP_LEFT ||
         code == VK_HP_UP || code == VK_HP_DOWN || code == VK_HP_RIGHT;
}

}  // namespace

BOOL CWsEditTextBandPopup::ProcessBandKey(int code, BOOL bLongPress, const char* where) {
  CWsEdit* pEdit = m_parentEdit.edit;
  if (pEdit == nullptr) return FALSE;
  ASSERT_TEXT(pEdit->GetInputModeByCompute() == EDIT_INPUTMODE_SYMBOL,
              "m_parentEdit.edit->GetInputModeByCompute() == EDIT_INPUTMODE_SYMBOL");
  if (!pEdit->IsInitialized() || bLongPress || pEdit->GetImeState() == nullptr) return FALSE;
  void* ime = pEdit->GetImeState();
  WmImeResetStateInfo(ime);
  if (code == VK_HP_CLEAR) {
    WmImeClearCharAtCursor(ime);
  } else if (code == '#') {
    const MCHAR space = ' ';
    if (WmImeInsertText(ime, &space, 1) != 1) CWsEdit::PlayEffectSound();
  } else if (code >= '1' && code <= '9') {
    EnterDigitKey(ime, code);
  } else if (code == VK_HP_LEFT || code == VK_HP_RIGHT) {
    WmImeMoveCursor(ime, code == VK_HP_LEFT ? IME_CURSOR_LEFT : IME_CURSOR_RIGHT);
    ParseParent();
    return TRUE;
  } else {
    return FALSE;
  }
  ParseParent();
  NotifyKeyPressed(m_parentEdit, (UINT16)code, where);
  return TRUE;
}

void CWsEditBoxSymbolPopup::EnterDigitKey(void* ime, int code) {
  const MCHAR* symbol = SymbolOfKey(m_nCurrentSymbolPage, code, m_pbSymbolDisabledInfo);
  if (symbol == nullptr) {
    CWsEdit::PlayEffectSound();
  } else if (WmImeInsertText(ime, symbol, 1) != 1) {
    CWsEdit::PlayEffectSound();
  }
}

BOOL CWsEditBoxSymbolPopup::ProcessKeyEvent(int code, BOOL bLongPress) {
  return ProcessBandKey(code, bLongPress,
                        "CWsEditBoxSymbolPopup::processKeyEvent: Window Type is not Editor!\n");
}

BOOL CWsEditBoxSymbolPopup::OKSymbolPopup() {
  // A password field's character still shown in clear is masked before the
  // field gets its text back.
  if (IsParentValid() && m_parentEdit.type == WINDOW_EDITFIELD &&
      (m_parentEdit.window->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0) {
    auto* f = static_cast<CWsEditField*>(m_parentEdit.pEditObject);
    if (f->GetPasswordTimer() != nullptr) f->PasswordTimeout();
  }
  FinishClose(TRUE, ID_SYMBOL_POPUP, EDITAREA_NOTIFY_SYMBOLBOX_CLOSED,
              EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED);
  ReleaseResource();
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::CancelSymbolPopup() {
  RestoreText();
  FinishClose(FALSE, ID_SYMBOL_POPUP, EDITAREA_NOTIFY_SYMBOLBOX_CANCELED,
              EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED);
  ReleaseResource();
  return TRUE;
}

// The popup drawn and shown again (the whole of it, or after a key only its
// text band when m_bDspTextObjectOnly is set).
static void BoxSymRedraw(HWIN hPopup) {
  VEZU::CWmWindowManager* pMgr = VEZU::CWmWindowManager::GetInstance();
  if (!pMgr->IsWindowValid(hPopup)) return;
  pMgr->_DrawWindow(hPopup, TRUE, __FILE__, __LINE__);
  pMgr->ShowWindow(hPopup);
}

void CWsEditBoxSymbolPopup::RedrawBand() {
  if (!pWindowManager->IsWindowValid(m_hPopupWin)) return;
  m_bDspTextObjectOnly = TRUE;
  pWindowManager->_DrawWindow(m_hPopupWin, TRUE, __FILE__, __LINE__);
  // Only the text box goes to the display: the window's own show would put
  // the popup's whole plane (the dimmed screen around it) on it again.
  m_bDspTextObjectOnly = FALSE;
  if (ShowTextBox("CWsEditBoxSymbolPopup::show: can't create client GC\n"))
    SetIndicatorRemainByte();
}

BOOL CWsEditBoxSymbolPopup::KeyPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  if (BoxSymIsNavigation(code)) {
    if (TurnPage(code)) BoxSymRedraw(m_hPopupWin);
    return TRUE;
  }
  if (code == VK_HP_RIGHTEASY) return CancelSymbolPopup();
  // The clear key acts on its release.
  if (code == VK_HP_CLEAR) return TRUE;
  const HWIN hPopup = m_hPopupWin;
  PassToEditor(event,
               "CWsEditBoxSymbolPopup::keyPressed : call first resize event handler fails.\n");
  if (IsStillOpen(hPopup)) RedrawBand();
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::KeyReleased(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  if (code == VK_HP_CLEAR) {
    int start = 0, end = 0;
    CurrentRun(&start, &end);
    if (end <= start) {
      if (m_bLongPressForClear) {
        m_bLongPressForClear = FALSE;
        return TRUE;
      }
      return CancelSymbolPopup();
    }
  }
  if (code == VK_HP_LEFTEASY || code == VK_HP_OK) return OKSymbolPopup();
  if (code == VK_HP_RIGHTEASY) return CancelSymbolPopup();
  if (BoxSymIsNavigation(code)) return TRUE;
  const HWIN hPopup = m_hPopupWin;
  EnterOrPassKey(event,
                 "CWsEditBoxSymbolPopup::keyReleased : call first resize event handler fails.\n");
  if (IsStillOpen(hPopup)) RedrawBand();
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::KeyLongPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  const HWIN hPopup = m_hPopupWin;
  if (code == VK_HP_CLEAR) {
    ClearRun();
    m_bLongPressForClear = TRUE;
  } else if (code == '#') {
    return OKSymbolPopup();
  } else {
    PassToEditor(event,
                 "CWsEditBoxSymbolPopup::keyLongPressed : call first resize event handler "
                 "fails.\n");
    if (!IsStillOpen(hPopup)) return TRUE;
    ParseParent();
  }
  BoxSymRedraw(m_hPopupWin);
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::SetIndicatorRemainByte() {
  if (!IsParentValid()) return FALSE;
  const INT32 style = m_parentEdit.window->GetWindowStyle();
  if ((style & (0x0002 | 0x1000)) == 0) return TRUE;
  CWsEdit* pEdit = m_parentEdit.edit;
  pEdit->ComputeRemainLength();
  pEdit->SetIndicatorRemainByte(pEdit->GetRemainLength());
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::FocusIn(WmState*, const WmEvent&) {
  SetIndicatorRemainByte();
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::FocusOut(WmState*, const WmEvent&) {
  StopCursorTimer();
  if (IsParentValid()) m_parentEdit.edit->SetIndicatorRemainByte(-1);
  return TRUE;
}

COLOR CWsEditBoxSymbolPopup::TextBoxColor() const {
  const INT32 id =
      IsArea() ? WS_COLOR_EDITAREA_FOCUS_TITLE_TEXT : WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT;
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr ? WsGetColor(pPopup, id) : CWsColorConfig::GetWindowColor(id);
}

BOOL CWsEditBoxSymbolPopup::Draw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr || !IsParentValid()) return FALSE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(m_parentEdit.window->GetHandle());
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(hMain), "getManager->IsWindowValid( hWinMain )"))
    return FALSE;
  const BOOL bBandOnly = m_bDspTextObjectOnly;
  // The popup's own frame and buttons first; the band and the grid over it.
  const BOOL result = bBandOnly ? TRUE : pPopup->CallNextListener(pState, event);
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    BoxSymNoGc("CWsEditBoxSymbolPopup::draw: can't create GC\n");
    return FALSE;
  }
  if (!bBandOnly) {
    const HWIN hParent = m_parentEdit.window->GetHandle();
    const WmRect& b = m_dspTextBorderRect;
    WmDrawFilledRect(hGC, WsGetColor(pPopup, WS_COLOR_EDITFIELD_FOCUS_BORDER_BG), b.x, b.y, b.w,
                     b.h);
    KTSymbolBgDraw(hGC, m_dspSymbolBoxRect, hParent);
    KTSymbolFgDraw(hGC, m_nCurrentSymbolPage, m_dspSymbolBoxRect, hParent, m_pbSymbolDisabledInfo);
    WmSetFgColor(hGC, WsGetColor(pPopup, WS_COLOR_EDITFIELD_NOFOCUS_BORDER_LINE));
    WmDrawLine(hGC, b.x, b.y + b.h - 1, b.x + b.w - 1, b.y + b.h - 1);
  }
  m_bShowCursor = FALSE;
  DrawTextBand(hGC);
  WmDeleteGC(hGC);
  if (WsEditPopupHasFocus(m_hPopupWin)) {
    SetIndicatorRemainByte();
    StartCursorTimer("SYMBOLBOX_CURSOR_TIMER");
  } else {
    m_parentEdit.edit->SetIndicatorRemainByte(-1);
  }
  return result;
}

BOOL CWsEditBoxSymbolPopup::Show(WmState* pState, const WmEvent& event) {
  if (!m_bDspTextObjectOnly) return CWsEditKeypadPopupBase::Show(pState, event);
  // After a drawing of the text band alone only its text box reaches the
  // display, with the remaining length on the indicator.
  m_bDspTextObjectOnly = FALSE;
  if (!ShowTextBox("CWsEditBoxSymbolPopup::show: can't create client GC\n")) return FALSE;
  SetIndicatorRemainByte();
  return TRUE;
}

// ---- The symbol grid ----------------------------------------------------------------------------

BOOL CWsEditBoxSymbolPopup::KTSymbolBgDraw(HGC hGC, WmRect bgRect, HWIN hWinParentEdit) {
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, file);
  WmBitmap* pbm = _RsrcLoadWindowBitmap(file, BOXSYMBOL_BMP_GRID_BG);
  if (pbm == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditBoxSymbolPopup::KTSymbolBgDraw: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  (void)hWinParentEdit;
  WmDrawBitmap(hGC, bgRect.x + (bgRect.w - pbm->rectW) / 2, bgRect.y, pbm);
  RsrcFreeBitmap(pbm);
  return TRUE;
}

BOOL CWsEditBoxSymbolPopup::KTSymbolFgDraw(HGC hGC, int pageNum, WmRect bgRect, HWIN hWinParentEdit,
                                           const int* parentEditSymbolDisabledInfo) {
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, file);
  WmBitmap* pbmGrid = _RsrcLoadWindowBitmap(file, BOXSYMBOL_BMP_GRID_BG);
  WmBitmap* pbmTile = _RsrcLoadWindowBitmap(file, BOXSYMBOL_BMP_PAGE_TILE);
  if (pbmGrid == nullptr || pbmTile == nullptr) {
    if (pbmGrid != nullptr) RsrcFreeBitmap(pbmGrid);
    if (pbmTile != nullptr) RsrcFreeBitmap(pbmTile);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditBoxSymbolPopup::KTSymbolFgDraw: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  (void)hWinParentEdit;
  const int gridX = bgRect.x + (bgRect.w - pbmGrid->rectW) / 2;
  const int tileW = pbmTile->rectW;
  const int tileH = pbmTile->rectH;
  const int row = BOXSYMBOL_NUM_BG_ROW;
  const int x = gridX + (pageNum % row) * tileW;
  const int y = bgRect.y + BOXSYMBOL_BG_RECT_TOP_MARGIN + (pageNum / row) * tileH;
  WmDrawBitmap(hGC, x, y, pbmTile);
  const int cellW = (tileW - BOXSYMBOL_CHAR_WIDTH) / 3;
  const int cellH = (tileH - BOXSYMBOL_CHAR_HEIGHT) / 3;
  WmSetFont(hGC, WsEditPopupFont(BOXSYMBOL_GRID_FONT));
  const WsEditSymbolStringInfo* table = CWsEditSymbolCharManager::GetSymbolCharInfo();
  for (int k = 0; k < BOXSYMBOL_KEYS_PER_PAGE; ++k) {
    const int index = pageNum * BOXSYMBOL_KEYS_PER_PAGE + k;
    if (index >= BOXSYMBOL_SYMBOL_COUNT) break;
    const BOOL bDisabled =
        parentEditSymbolDisabledInfo != nullptr && parentEditSymbolDisabledInfo[index];
    WmSetFgColor(hGC, bDisabled ? BOXSYMBOL_COLOR_DISABLED : BOXSYMBOL_COLOR_FG);
    const int r = k / 3;
    const int c = k % 3;
    const int dy = r == 0 ? 1 : r == 2 ? -1 : 0;
    const MCHAR one[2] = {table[index].symbolString[0], 0};
    WmDrawText(hGC, x + BOXSYMBOL_CHAR_LEFT_MARGIN + c * cellW,
               y + BOXSYMBOL_CHAR_TOP_MARGIN + r * cellH + dy, one);
  }
  RsrcFreeBitmap(pbmGrid);
  RsrcFreeBitmap(pbmTile);
  return TRUE;
}
