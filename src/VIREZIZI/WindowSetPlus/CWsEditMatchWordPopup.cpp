// The match-word popup (CWsEditMatchWordPopup.h): building the popup, its
// label and word list from the editor's engine, the list's keys, the
// frame round the list.
//
// Relies on the popup, label and list widgets, the abstract editor and its
// input-method engine, the style set and the string resources.
#include "CWsEditMatchWordPopup.h"

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPopupCommon.h"
#include "CWsLabel.h"
#include "CWsListEx.h"
#include "CWsPopup.h"
#include "CWsWinSet.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

// Builds and runs a popup that lets the user swap an editor's current word for another engine
// candidate. Create either re-initialises the live object or constructs one, and Initialize builds
// the windows, fills the list and only then registers the popup with the editor. Two small
// adaptors pass the popup's drawing and the list's keys back to this object. Closing goes through
// Close, Destroy and ReleaseResource, which clears this pointer before the object deletes itself.
// Every step finds the windows again by handle, so a handle of -1 means that nothing is built.
CWsEditMatchWordPopup* CWsEditMatchWordPopup::m_pInstance = nullptr;

namespace {

// Fetched once during static initialisation and shared by all the functions below.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr MCHAR kTitle[] = {'T', '9', 0};
constexpr MCHAR kLabel[] = {'M', 'a', 't', 'c', 'h', ' ', 'W', 'o', 'r', 'd', 0};
constexpr INT32 kLabelStyle = 0x8000;
constexpr INT32 kListStyle = 1;
constexpr int kListRows = 3;
constexpr WsStyleID kListBgStyleItem = static_cast<WsStyleID>(8);
// Looked up in the current style set on every draw; without such an item the frame falls back to
// the editor's focus border colour.
constexpr WsStyleID kFrameStyleItem = static_cast<WsStyleID>(20);
// Used only when the style item supplies the colour; the fallback colour is drawn at 100.
constexpr int kFrameOpacity = 50;

// Fonts by screen width: the popup and label, and the list's column.
HFNT MatchWordFont(HWIN hWin) {
  // Only these four widths are singled out; any other width, smaller or larger, gets the last
  // value.
  const int w = CWsLibGetScreenWidth(hWin);
  if (w == 128 || w == 160) return 13;
  if (w == 176 || w == 220) return 17;
  return 24;
}

// Uses the same width groups as MatchWordFont but gives a smaller font in each, for example 13
// instead of 17 at width 176.
HFNT MatchWordListFont(HWIN hWin) {
  const int w = CWsLibGetScreenWidth(hWin);
  if (w == 128 || w == 160) return 9;
  if (w == 176 || w == 220) return 13;
  return 17;
}

// The geometry read through the editor window.
struct MatchWordShapes {
  // W is the popup width, L the side margin, H the height of the label row and LH the height of
  // the list. Initialize places the list with these values and Draw places the frame with them, so
  // a change to one formula must be matched in the other.
  int W, L, H, LH;
  explicit MatchWordShapes(const VEZU::CWmWindow* pEditor)
      : W(WsGetShape(pEditor, WS_SHAPE_EDITAREA_MATCHWORD_WIDTH)),
        L(WsGetShape(pEditor, WS_SHAPE_EDITAREA_MATCHWORD_LEFT_MARGIN)),
        H(WsGetShape(pEditor, WS_SHAPE_EDITAREA_MATCHWORD_LABEL_RECT_HEIGHT)),
        LH(WsGetShape(pEditor, WS_SHAPE_EDITAREA_MATCHWORD_LIST_HEIGHT)) {}
};

// Both words must end in zero. The loop stops at the first difference or at the end of a, and the
// last comparison decides: "ab" against "abc" stops at 0 against 'c' and gives FALSE, while two
// empty words are equal.
BOOL SameWord(const MCHAR* a, const MCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

// ---- Adaptors ---------------------------------------------------------------------------------

BOOL CWsMatchWordPopupEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  return m_popupInf->Draw(pState, event);
}

BOOL CWsMatchWordListEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  // Closing from a key deletes both this adaptor and the popup during the call, so nothing after
  // it may touch a member.
  return m_popupInf->KeyPressedForList(pState, event);
}

// ---- Creation ---------------------------------------------------------------------------------

CWsEditMatchWordPopup* CWsEditMatchWordPopup::Create(VEZU::CWmWindow* pEditor) {
  if (!REQUIRE_TEXT(pEditor != nullptr, "pEditor != NULL")) return nullptr;
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pEditor);
  if (pMain == nullptr) return nullptr;
  // This H is the height of the whole popup, not the label row height that MatchWordShapes calls
  // H.
  const int H = CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITAREA_MATCHWORD_HEIGHT);
  const int W = CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITAREA_MATCHWORD_WIDTH);
  const WmRect rect = WsEditPopupBottomRect(pMain, W, H);
  // The live object is reused, so pointers to it stay valid while its windows and its editor
  // change.
  if (m_pInstance != nullptr) {
    m_pInstance->Initialize(MATCHWORD_POPUP_STYLE, rect, pEditor);
    return m_pInstance;
  }
  // The constructor runs Initialize while m_pInstance is still null, and reports the outcome
  // through the error code.
  return WsEditKeepPopup(m_pInstance,
                         new CWsEditMatchWordPopup(MATCHWORD_POPUP_STYLE, rect, pEditor));
}

CWsEditMatchWordPopup::CWsEditMatchWordPopup(int style, const WmRect& rect,
                                             VEZU::CWmWindow* pEditor) {
  // All members need their empty values before Initialize, because it starts with DestroyWindows,
  // which reads the handles and deletes the adaptors.
  m_parentEdit = WsEditWindowInfo{};
  m_hPopupWin = m_hWinMatchwordList = m_hWinLabel = -1;
  m_pMatchWordPopupEventAdaptor = nullptr;
  m_pMatchWordListEventAdaptor = nullptr;
  SetErrorCode(Initialize(style, rect, pEditor) ? E_SUCCESS : E_FAILURE);
}

CWsEditMatchWordPopup::~CWsEditMatchWordPopup() {
  // A popup that never became the live one (a failed opening) takes down
  // what it built; the live one releases its resources.
  if (m_pInstance != this) DestroyWindows();
  // DestroyWindows leaves m_pInstance alone, so exactly one of the two branches runs. After Close
  // the pointer is already null and the first branch finds only emptied members.
  if (m_pInstance == this) ReleaseResource();
}

// Can be called at any stage of a build and more than once: missing windows are skipped, and
// deleting a null adaptor does nothing. Listeners are removed before their adaptors are deleted,
// so that no window is left with a dangling listener.
void CWsEditMatchWordPopup::DestroyWindows() {
  if (VEZU::CWmWindow* pList = pWindowManager->GetWindow(m_hWinMatchwordList))
    pList->RemoveListener(m_pMatchWordListEventAdaptor, LISTENER_TYPE_KEY);
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    pPopup->RemoveListener(m_pMatchWordPopupEventAdaptor, LISTENER_TYPE_WINDOW);
    // Takes back the reservation Initialize made, before the window is destroyed. The label and
    // list were created inside the popup and are not destroyed one by one here.
    pPopup->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(m_hPopupWin, 1, 0, __FILE__, __LINE__);
  }
  m_hPopupWin = m_hWinMatchwordList = m_hWinLabel = -1;
  delete m_pMatchWordPopupEventAdaptor;
  m_pMatchWordPopupEventAdaptor = nullptr;
  delete m_pMatchWordListEventAdaptor;
  m_pMatchWordListEventAdaptor = nullptr;
}

// Each failure returns FALSE and leaves what was built so far in the members, where DestroyWindows
// can find it. The editor is told of the popup only at the end, so an early return has nothing to
// undo there.
BOOL CWsEditMatchWordPopup::Initialize(int style, const WmRect& rect, VEZU::CWmWindow* pEditor) {
  // A popup opened again for another editor starts from fresh windows.
  DestroyWindows();
  // Filled first, since the candidate read below and the later key, draw and close handlers all
  // reach the editor through it.
  if (!CWsEdit::GetEditWindowInfo(pEditor->GetHandle(), m_parentEdit)) return FALSE;
  const HWIN hEditor = pEditor->GetHandle();
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hEditor);
  CWsPopup* pPopup = CWsPopup::Create(hMain, style, rect.x, rect.y, rect.w, rect.h);
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditMatchWordPopup::initialize : popup window creation failed\n");
    return FALSE;
  }
  m_hPopupWin = pPopup->GetHandle();
  pPopup->SetWindowRect(rect);
  pPopup->AdjustAbsClientRect();
  m_pMatchWordPopupEventAdaptor = new CWsMatchWordPopupEventAdaptor(this);
  if (m_pMatchWordPopupEventAdaptor == nullptr ||
      !pPopup->AddWindowListener(m_pMatchWordPopupEventAdaptor))
    return FALSE;
  pPopup->SetButtonText(0, RsrcLoadString(MATCHWORD_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(MATCHWORD_STR_CANCEL));
  pPopup->SetReservedByWindowSet(TRUE);
  pPopup->SetFont(MatchWordFont(hEditor));
  pPopup->SetTitle(kTitle);

  const MatchWordShapes s(pEditor);
  const int popupW = pPopup->GetWindowRect().w;
  CWsLabel* pLabel = CWsLabel::Create(m_hPopupWin, kLabelStyle,
                                      s.L - WsGetShape(pEditor, WS_SHAPE_LABEL_LEFT_ALIGN_MARGIN),
                                      0, popupW - 2 * s.L, s.H);
  if (pLabel == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditMatchWordPopup::initialize : Label window creation failed\n");
    return FALSE;
  }
  m_hWinLabel = pLabel->GetHandle();
  pLabel->SetReservedByWindowSet(TRUE);
  pLabel->SetFont(MatchWordFont(hEditor));
  pLabel->SetText(kLabel);
  pLabel->SetAlign(1, 32);

  // The list sits one pixel inside the frame that Draw adds. With W = 200 and L = 10 it starts at
  // x = 11 and is 178 wide, leaving columns 10 and 189 for the side lines.
  CWsListEx* pList = CWsListEx::Create(m_hPopupWin, kListStyle, kListRows, s.L + 1, s.H + 2,
                                       s.W - 2 * s.L - 2, s.LH);
  if (pList == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditMatchWordPopup::initialize : ListEx window creation failed\n");
    return FALSE;
  }
  m_hWinMatchwordList = pList->GetHandle();
  m_pMatchWordListEventAdaptor = new CWsMatchWordListEventAdaptor(this);
  if (m_pMatchWordListEventAdaptor == nullptr ||
      !pList->AddKeyListener(m_pMatchWordListEventAdaptor))
    return FALSE;
  if (CWsStyleSet* pSet = CWsStyleSet::GetCurrent()) {
    if (CWsStyleSetItem* pItem = pSet->GetItem(kListBgStyleItem)) {
      pList->SetBgColor(RGB32toRGB555(pItem->GetColorWithBrightness()));
      pList->SetBgOpacityLevel(pItem->GetOpacity(), TRUE);
    }
  }
  // The form tables are sized for the widget's maximum, but an item here has one line and one
  // column, so only [0][0] is filled and the rest stay zero.
  int columnW[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  columnW[0][0] = s.W - 2 * s.L - 2;
  pList->SetDefaultItemForm(1, pList->GetOneLineItemHeight(), 1, 0, 0, columnW);
  WmPoint textPos[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  textPos[0][0] = WmPoint{WsGetShape(pList, WS_SHAPE_LIST_LEFT_MARGIN), 0};
  pList->SetDefaultBitmapPos(textPos, textPos);
  HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  fonts[0][0] = MatchWordListFont(hEditor);
  COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  COLOR selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  normal[0][0] = WsGetColor(pList, WS_COLOR_LIST_NOFOCUS_TEXT);
  selected[0][0] = 0xFFFF;  // white on the focus bar
  pList->SetDefaultColumnForm(fonts, normal, selected);
  WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  align[0][0] = static_cast<WsListExAlignStyle>(LISTEX_ALIGN_LEFT | LISTEX_ALIGN_MIDDLE);
  pList->SetDefaultTextAlignStyle(align);
  pList->SetReservedByWindowSet(TRUE);

  // The candidates in the engine's order: the read starts at the current
  // one (k, counted from 1) and goes round the C candidates; those after it
  // are appended, those before it put in front, so that row k - 1 holds the
  // current one, which is focused. A word equal to the first one ends the
  // round early. The engine's candidates are read by their index (from 0).
  void* pIme = m_parentEdit.pEdit->GetImeState();
  const int C = WmImeGetWordCounts(pIme);
  const int k = WmImeGetWordCount(pIme);
  // With no candidates the opening counts as failed, even though the windows already exist.
  if (C <= 0) return FALSE;
  // When the engine reports no current word (k below 1), the read starts at the first candidate
  // and the loop only appends.
  const int current = k >= 1 ? k : 1;
  MCHAR first[MATCHWORD_TEXT_MAX + 1] = {};
  WmImeGetMatchWord(pIme, current - 1, first, MATCHWORD_TEXT_MAX + 1);
  MCHAR* row[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  row[0][0] = first;
  pList->AddItem(row, nullptr, nullptr);
  // With C = 5 and k = 3, the first word is index 2; i = 4 and 5 append indexes 3 and 4, then i =
  // 6 and 7 wrap to indexes 0 and 1 and are inserted at rows 0 and 1. The rows end up in the order
  // 0 to 4, with the current word at row 2.
  for (int i = current + 1; i <= C + current - 1; ++i) {
    MCHAR word[MATCHWORD_TEXT_MAX + 1] = {};
    WmImeGetMatchWord(pIme, (i - 1) % C, word, MATCHWORD_TEXT_MAX + 1);
    if (SameWord(word, first)) break;
    row[0][0] = word;
    if (i <= C)
      pList->AddItem(row, nullptr, nullptr);
    else
      pList->InsertItem(row, nullptr, nullptr, i - C - 1);
  }
  pList->SetFocusedItem(k >= 1 ? k - 1 : 0);

  // From here on the editor knows the popup, by window handle and by object; Destroy withdraws
  // both.
  m_parentEdit.pEdit->SetMatchwordPopupHandle(m_hPopupWin);
  pWindowManager->_SetFocusWindow(m_hWinMatchwordList, __FILE__, __LINE__);
  pWindowManager->_DrawWindow(m_hPopupWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(m_hPopupWin);
  m_parentEdit.pEdit->SetPopupInstance(ID_MATCHWORD_POPUP, this);
  return TRUE;
}

// ---- Closing ----------------------------------------------------------------------------------

void CWsEditMatchWordPopup::Destroy() {
  // The editor's records are cleared only while its window is still valid; the popup's own windows
  // are released in either case.
  if (m_parentEdit.pEdit != nullptr &&
      pWindowManager->IsWindowValid(
          m_parentEdit.pWindow != nullptr ? m_parentEdit.pWindow->GetHandle() : -1)) {
    m_parentEdit.pEdit->SetMatchwordPopupHandle(-1);
    m_parentEdit.pEdit->DeletePopupInstance(ID_MATCHWORD_POPUP);
  }
  ReleaseResource();
}

void CWsEditMatchWordPopup::ReleaseResource() {
  DestroyWindows();
  // The check keeps an object that never became the live one from clearing another's pointer.
  if (m_pInstance == this) m_pInstance = nullptr;
}

BOOL CWsEditMatchWordPopup::Close() {
  // The editor's handle and pointer are copied before the teardown, and the steps after Destroy
  // work from these copies alone.
  const HWIN hEditor = m_parentEdit.pWindow != nullptr ? m_parentEdit.pWindow->GetHandle() : -1;
  CWsEdit* pEdit = m_parentEdit.pEdit;
  Destroy();
  if (pWindowManager->IsWindowValid(hEditor)) {
    pEdit->TurnOnUdb(FALSE);
    // Focus returns to the editor only after the popup's windows are gone, and is skipped if the
    // editor has gone too.
    pWindowManager->_SetFocusWindow(hEditor, __FILE__, __LINE__);
    WsEditPopupShowMain(hEditor);
  }
  // Nothing refers to the popup any more.
  delete this;
  return TRUE;
}

// ---- Listener handlers ------------------------------------------------------------------------

BOOL CWsEditMatchWordPopup::KeyPressedForList(WmState* pState, const WmEvent& event) {
  CWsListEx* pList = static_cast<CWsListEx*>(pWindowManager->GetWindow(m_hWinMatchwordList));
  if (pList == nullptr) return FALSE;
  switch (event.key.keyCode) {
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      return Close();
    case VK_HP_LEFTEASY:
    case VK_HP_OK: {
      int index = -1;
      pList->GetFocusedItem(&index);
      MCHAR word[MATCHWORD_TEXT_MAX + 1] = {};
      // With no focused row or an empty word the key is still consumed, but the popup stays open
      // and the editor's word is unchanged.
      if (index < 0 || !pList->GetItemTextNCopy(word, MATCHWORD_TEXT_MAX + 1, 0, 0, index) ||
          word[0] == 0)
        return TRUE;
      // Must come before Close, which deletes the object holding m_parentEdit.
      WmImeChangeWord(m_parentEdit.pEdit->GetImeState(), word, WmStrlen(word));
      return Close();
    }
    default:
      // The list's other listeners handle the key first. The list is then checked again by handle
      // before it is redrawn, and the key counts as consumed whatever they returned.
      pList->CallNextListener(pState, event);
      if (pWindowManager->IsWindowValid(m_hWinMatchwordList)) {
        pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinMatchwordList, TRUE, FALSE);
        pWindowManager->ShowWindow(m_hWinMatchwordList);
      }
      return TRUE;
  }
}

BOOL CWsEditMatchWordPopup::Draw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  // The popup's regular drawing comes first so that the frame lands on top; its result is returned
  // on every later path, with or without a frame.
  const BOOL result = pPopup->CallNextListener(pState, event);
  VEZU::CWmWindow* pEditor = m_parentEdit.pWindow;
  // The shapes and the fallback colour are read through the editor window, so without a valid one
  // the frame is left out.
  if (pEditor == nullptr || !pWindowManager->IsWindowValid(pEditor->GetHandle())) return result;
  const MatchWordShapes s(pEditor);
  COLOR color = WsGetColor(pEditor, WS_COLOR_EDITFIELD_FOCUS_BORDER_LINE);
  int opacity = 100;
  if (CWsStyleSet* pSet = CWsStyleSet::GetCurrent()) {
    if (CWsStyleSetItem* pItem = pSet->GetItem(kFrameStyleItem)) {
      color = RGB32toRGB555(pItem->GetColorWithBrightness());
      opacity = kFrameOpacity;
    }
  }
  const HGC hGC = __WmCreateClientGC(m_hPopupWin, __FILE__, __LINE__);
  if (hGC == -1) return result;
  WmSetFgColor(hGC, color);
  WmSetFgOpacityLevel(hGC, opacity);
  // The four lines share no point, so a translucent frame is not blended twice at the corners.
  // With W = 200, L = 10, H = 20 and LH = 60, the list covers x 11 to 188 and y 22 to 81, and the
  // frame runs along x = 10 and 189 and y = 21 and 82.
  WmDrawLine(hGC, s.L, s.H + 1, s.W - s.L - 1, s.H + 1);
  WmDrawLine(hGC, s.L, s.H + 2, s.L, s.H + s.LH + 2);
  WmDrawLine(hGC, s.L + 1, s.H + s.LH + 2, s.W - s.L - 1, s.H + s.LH + 2);
  WmDrawLine(hGC, s.W - s.L - 1, s.H + 2, s.W - s.L - 1, s.H + s.LH + 1);
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return result;
}

// WsCreateEditFieldMatchWord and WsCreateEditAreaMatchWord live with the
// editors' flat functions (WsEditFieldCIF.cpp, WsEditAreaCIF.cpp), which
// check the handle as every other function of the editor does.
