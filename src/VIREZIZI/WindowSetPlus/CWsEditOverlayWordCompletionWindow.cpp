// The overlay word completion window (CWsEditOverlayWordCompletionWindow.h):
// creation beside the editor's cursor, the candidate list or spin, drawing
// into the overlay plane, the arrow and choice keys, the arrows by touch,
// the hide timer, and the add-word form.
//
// The overlay is a child of the editor's main window laid out in screen
// coordinates (the tooltip's absolute rectangle); its list or spin are its
// own children. The editor keeps the focus while the overlay is shown: on a
// horizontal screen a key hook in front of the main window's key listeners
// brings the arrows and the choice keys here.
//
// Relies on the tooltip, the list, spin, label and touch-button widgets,
// the abstract editor and its input-method engine, the event manager's
// timers, the resource manager's forms, bitmaps and strings, the NV items
// and the application sound service.
#include "CWsEditOverlayWordCompletionWindow.h"

#include <cstring>

#include "CWsEditAddWordButtonEventAdaptor.h"
#include "CWsEditAddWordEditFieldEventAdaptor.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditOWCEventAdaptor.h"
#include "CWsEditOWCSpinEventAdaptor.h"
#include "CWsLabel.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsSpin.h"
#include "CWsTouchButton.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "appsnd/AppSnd.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr const char* kTimerName = "EDIT_WORD_COMP_WINDOW_TIMER";
constexpr INT32 kArrowSound = 46;
constexpr INT32 kThemeYouth = 4;  // NV_SI_MY_THEME_STYLE of the youth theme
constexpr INT32 kStrAddWordTitle = 436;
constexpr INT32 kStrOK = 159;
constexpr INT32 kStrBack = 153;
constexpr UINT8 kAddWordSoftkeySet = 1;  // the soft-key set of the vertical add-word form
// Sub-type of the notice the add-word field's loss of the focus posts.
constexpr UINT16 kNoticeAddWordFieldLeft = 1;
// The edit area's style bit of an area laid on a popup.
constexpr INT32 kEditAreaStylePopup = 0x00000040;
// Arrow hit boxes of a touch (window coordinates, inclusive).
constexpr int kArrowHitX0 = 130, kArrowHitX1 = 164;
// The boxes lie one pixel inside the left and top edges of the arrow rectangles that
// CalculatePosition sets: the up arrow {129, 3, 36, 35} covers x 129 to 164 and y 3 to 37, its box
// x 130 to 164 and y 4 to 37. Rows 38 to 44 between the two boxes belong to neither arrow. Whoever
// moves the rectangles has to move these numbers too.
constexpr int kUpHitY0 = 4, kUpHitY1 = 37;
constexpr int kDownHitY0 = 45, kDownHitY1 = 78;

// Nulls the caller's pointer, so a second call does nothing and CalculatePosition can tell from a
// null m_pbmBg that the bitmaps have to be loaded again.
void FreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

BOOL IsHorizontal(HWIN hWin) { return CWsLibIsScreenHorizontal(hWin); }

// Null unless the handle names a live list, so the key and touch code can ask without knowing
// whether a list or a spin was created.
CWsListEx* ListOf(HWIN h) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
  return (w != nullptr && w->GetWindowType() == WINDOW_LISTEX) ? static_cast<CWsListEx*>(w)
                                                               : nullptr;
}

CWsSpin* SpinOf(HWIN h) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
  return (w != nullptr && w->GetWindowType() == WINDOW_SPIN) ? static_cast<CWsSpin*>(w) : nullptr;
}

// Clears the reserved mark that the create functions set on a child, destroys the window if it
// still exists, and leaves the handle at -1 in either case. The class reads -1 as "no such child",
// which lets Destroy and DestroyAddWord run more than once.
void DestroyChild(HWIN& h) {
  if (h != -1 && pWindowManager->IsWindowValid(h)) {
    if (VEZU::CWmWindow* w = pWindowManager->GetWindow(h)) w->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(h, 1, 0, __FILE__, __LINE__);
  }
  h = -1;
}

// Shared edges count as inside. With an outer rectangle {0, 20, 240, 100}, an inner one {100, 60,
// 100, 60} ends at y 120, just like the outer one, and is inside; one pixel lower it is not.
BOOL RectInside(const WmRect& in, const WmRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
         in.y + in.h <= out.y + out.h;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

CWsEditOverlayWordCompletionWindow::CWsEditOverlayWordCompletionWindow(WmScreen screen,
                                                                       HWIN hWinParent, int style,
                                                                       const WmRect& rcWin)
    : CWsToolTip(WINDOW_TOOLTIP, screen, hWinParent, style, rcWin) {
  // Each listener base has a SetType of its own, so the calls have to name the base they mean.
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  m_parentEdit = WsEditWindowInfo{};
  // -1 stands for no window and no timer throughout the class; the creating, hiding and destroying
  // code tests for it.
  m_hWinParentEdit = m_hWinMain = -1;
  m_hWinWordCompList = m_hWinWordCompComboBox = m_hWinWordCompSpin = m_hWinLoadList = -1;
  m_hWinTitleLabel = m_hWinAddWordEditField = m_hWinAddWordOKButton = m_hWinAddWordBackButton = -1;
  m_hWordCompWinTimer = -1;
  m_showWords = OWC_SHOW_WORDS;
  m_enabledSoftkey = MAIN_SOFTKEY_BUTTONALL_INVISIBLE;
  m_pKeyHook = nullptr;
  m_pEditOWCSpinEventAdaptor = nullptr;
  m_pEditOWCAddWordButtonEventAdaptor = nullptr;
  m_pEditOWCAddWordEditFieldEventAdaptor = nullptr;
  SetClassName("CWsEditOverlayWordCompletionWindow");
}

// The children go with the window; what is left are the overlay's own
// bitmaps, listeners and timer (Destroy has normally released them while
// the window was still in the trees).
CWsEditOverlayWordCompletionWindow::~CWsEditOverlayWordCompletionWindow() {
  // The main window would otherwise keep pointing at the key hook, whose count is given back a few
  // lines below.
  if (m_bHasHooked) RemoveHook();
  FreeListBitmaps();
  FreeAddWordBitmaps();
  if (m_pEditOWCListEventAdaptor != nullptr) m_pEditOWCListEventAdaptor->Release();
  m_pEditOWCListEventAdaptor = nullptr;
  if (m_pKeyHook != nullptr) m_pKeyHook->Release();
  m_pKeyHook = nullptr;
  if (m_pEditOWCSpinEventAdaptor != nullptr)
    pWindowManager->DeleteDeferred(m_pEditOWCSpinEventAdaptor, INVALID_HOBJ);
  m_pEditOWCSpinEventAdaptor = nullptr;
  if (m_pEditOWCAddWordButtonEventAdaptor != nullptr)
    m_pEditOWCAddWordButtonEventAdaptor->Release();
  m_pEditOWCAddWordButtonEventAdaptor = nullptr;
  // The add-word field has gone by now (with the form or as a child).
  if (m_pEditOWCAddWordEditFieldEventAdaptor != nullptr)
    pWindowManager->DeleteDeferred(m_pEditOWCAddWordEditFieldEventAdaptor, INVALID_HOBJ);
  m_pEditOWCAddWordEditFieldEventAdaptor = nullptr;
  if (m_hWordCompWinTimer != -1) WmDeleteTimer(m_hWordCompWinTimer);
  m_hWordCompWinTimer = -1;
}

// Builds the overlay as a child of the editor's main window, with a provisional rectangle that
// Initialize replaces. Initialize, the tooltip's Resize and the attaching of the listeners run in
// this order and must all succeed. If one fails, the half-built window is discarded and null
// returned, so a caller gets a complete overlay or none.
CWsEditOverlayWordCompletionWindow* CWsEditOverlayWordCompletionWindow::Create(int style,
                                                                               HWIN hWinEdit,
                                                                               int keyCode) {
  WsEditWindowInfo info;
  if (!REQUIRE_TEXT(CWsEdit::GetEditWindowInfo(hWinEdit, info),
                    "CWsEdit::GetEditWindowInfo(hWinEdit, editInfo)"))
    return nullptr;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWinEdit);
  if (!REQUIRE_TEXT(hMain != -1, "hWinMain != -1")) return nullptr;
  auto* p = new CWsEditOverlayWordCompletionWindow(
      CWmLibGetScreen(hWinEdit), hMain, style,
      WmRect{0, 0, OWC_WIDTH_HORIZONTAL, OWC_HEIGHT_HORIZONTAL});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS || !p->Initialize(style, hWinEdit, keyCode) ||
      !p->CWsToolTip::Resize() ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p),
           static_cast<VEZU::CWmKeyListener*>(p)},
          nullptr)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->SetReservedByWindowSet(TRUE);
  return p;
}

// A window of another class gives null, and so does a handle without a window, because
// dynamic_cast passes a null pointer through. TimeOut relies on this when the overlay has gone
// before its timer fires.
CWsEditOverlayWordCompletionWindow* CWsEditOverlayWordCompletionWindow::FromHandle(HWIN hWin) {
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  return dynamic_cast<CWsEditOverlayWordCompletionWindow*>(w);
}

// Stores the editor, the main window and the key code first: CalculatePosition reads the two
// windows, LoadCandidates and NeedToShow the key code. FALSE means that the editor, the key hook
// or the list or spin could not be had. An overlay with nothing to offer is no failure: it is
// created hidden, and Reload can bring it up on a later key.
BOOL CWsEditOverlayWordCompletionWindow::Initialize(int, HWIN hWinEdit, int keyCode) {
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, m_parentEdit)) return FALSE;
  m_pImeState = m_parentEdit.pEdit->GetImeState();
  m_keyCode = keyCode;
  m_hWinParentEdit = hWinEdit;
  m_hWinMain = pWindowManager->GetMainWindowHandle(hWinEdit);
  m_IsUpPressed = m_IsDownPressed = FALSE;
  m_showWords = OWC_SHOW_WORDS;
  m_totWords = 0;
  m_bIsVisible = TRUE;
  m_bHasHooked = FALSE;
  m_hWordCompWinTimer = -1;
  m_enabledSoftkey = MAIN_SOFTKEY_BUTTONALL_INVISIBLE;
  m_bChangedSoftkey = FALSE;
  if (m_pKeyHook == nullptr) m_pKeyHook = new CWsEditOWCKeyHookAdaptor(this);
  if (m_pKeyHook == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }

  // No room beside the cursor (a horizontal screen with no room above it):
  // the overlay stays hidden rather than opening at a stale place.
  const BOOL bPlaced = CalculatePosition();
  // The window rectangle is in screen coordinates, while the client rectangle starts at 0, 0; the
  // list, the spin and the arrows are placed relative to the latter.
  SetWindowRect(m_labelRect);
  SetClientRect(WmRect{0, 0, m_labelRect.w, m_labelRect.h});
  WmRefreshOverlayWindow(GetHandle());
  SetToolTipAbsRect(TRUE);
  HandleToolTipCoordinate();
  HandleToolTipTouchBlock();
  CreateToolTipOverlayGC();
  const BOOL bHorizontal = IsHorizontal(m_hWinParentEdit);
  // Has to come before LoadCandidates, which fills the window in m_hWinLoadList and gives up while
  // that is -1.
  if (bHorizontal ? !CreateList() : !CreateSpin()) return FALSE;
  LoadCandidates();

  if (bPlaced && NeedToShow(m_pImeState)) {
    // The hook serves typing on keys; an editor linked to the on-screen keypad does without it.
    if (bHorizontal && !m_parentEdit.pEdit->IsLinkedToVirtualKeyPad()) HookEditKeyListener();
    CreateTimer();
  } else {
    if (bHorizontal) RemoveHook();
    pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_HIDE);
  }
  return TRUE;
}

// ---- Candidates -------------------------------------------------------------------------------

BOOL CWsEditOverlayWordCompletionWindow::LoadCandidates() {
  // After a space the rows are predictions of the next word, after other keys completions of the
  // word being typed. NeedToShow counts and CommitItem selects by the same test on m_keyCode. The
  // three must agree, or a row index would pick from another set of words than the one on the
  // screen.
  CWsEdit* pEdit = m_parentEdit.pEdit;
  if (pEdit == nullptr || m_hWinLoadList == -1) return FALSE;
  return m_keyCode == VK_HP_SPACE
             ? pEdit->LoadWordCompNextPredictionData(m_hWinLoadList, m_pbmBgAddWord,
                                                     m_pbmBgAddWordFocus)
             : pEdit->LoadWordCompData(m_hWinLoadList, m_pbmBgAddWord, m_pbmBgAddWordFocus);
}

// Refreshes m_totWords before it decides, since that count is also the index of the add-word row,
// and then says whether the overlay is worth showing. Key code 0 and input modes other than the
// two T9 ones rule it out. After a space one predicted word is enough; with none, the tests for a
// typed word further down still apply.
BOOL CWsEditOverlayWordCompletionWindow::NeedToShow(void* pImeState) {
  CWsEdit* pEdit = m_parentEdit.pEdit;
  if (pEdit == nullptr) return FALSE;
  m_totWords = m_keyCode == VK_HP_SPACE ? WmImeGetNumberPredictedWords(pImeState)
                                        : WmImeGetWordCounts(pImeState);
  if (m_keyCode == 0) return FALSE;
  const int mode = pEdit->GetInputModeByCompute();
  if (mode != EDIT_INPUTMODE_T9 && mode != EDIT_INPUTMODE_T9_SEA) return FALSE;
  if (m_keyCode == VK_HP_SPACE && m_totWords > 0) return TRUE;
  int lang = 0;
  pEdit->GetLanguageByCompute(&lang);
  const BOOL bThaiNative = lang == LOC_LANG_THAI && *pEdit->GetSEAMode(SEAM_nSEAEngMode) == 0;
  const int type = pEdit->GetInputType();
  // The 0 key brings up no overlay, except on a hardware QWERTY keyboard or in Thai native mode.
  if (m_keyCode == '0' && type != EDIT_INPUTTYPE_HARD_QWERTY && !bThaiNative) return FALSE;
  // On a QWERTY layout a single key that stands for several characters is already ambiguous, so
  // the overlay is shown for a word of one letter, whatever the completion length is.
  if ((type == EDIT_INPUTTYPE_QWERTY || type == EDIT_INPUTTYPE_HARD_QWERTY) &&
      WmImeGetWordLen(pImeState) == 1 && WmImeIsMultiCharKey(pImeState))
    return TRUE;
  // Thai native typing needs a completion length of 1, the rest 2. A length of 1 therefore shows
  // the overlay in Thai native mode and keeps it hidden otherwise.
  const int compLen = WmImeGetWordCompLen(pImeState);
  if (bThaiNative) return compLen > 0;
  return compLen > 1;
}

// ---- Placement --------------------------------------------------------------------------------

BOOL CWsEditOverlayWordCompletionWindow::CalculatePosition() {
  // Places the overlay next to the text cursor. An open add-word form is closed first, because the
  // form keeps its own place in the same m_labelRect. On FALSE m_labelRect still holds its former
  // value, so the callers must hide the overlay instead of showing it there.
  DestroyAddWord();
  const BOOL bHorizontal = IsHorizontal(m_hWinParentEdit);
  // m_pbmBg stands for the whole set: once it is loaded, later calls skip the resource reads until
  // FreeListBitmaps nulls it. The pressed arrows and the focused add-word row come in a variant
  // for the youth theme.
  if (bHorizontal && m_pbmBg == nullptr) {
    char path[NV_STR_LEN_MAX + 1] = {};
    NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
    const BOOL bYouth = NvGetInt(NV_SI_MY_THEME_STYLE) == kThemeYouth;
    m_pbmBg = _RsrcLoadWindowBitmap(path, OWC_BMP_BG);
    m_pbmBgAddWord = _RsrcLoadWindowBitmap(path, OWC_BMP_BG_ADDWORD);
    m_pbmArrowUp = _RsrcLoadWindowBitmap(path, OWC_BMP_ARROW_UP);
    m_pbmArrowDown = _RsrcLoadWindowBitmap(path, OWC_BMP_ARROW_DOWN);
    m_pbmArrowUpPressed = _RsrcLoadWindowBitmap(
        path, bYouth ? OWC_BMP_ARROW_UP_PRESSED_YOUTH : OWC_BMP_ARROW_UP_PRESSED);
    m_pbmArrowDownPressed = _RsrcLoadWindowBitmap(
        path, bYouth ? OWC_BMP_ARROW_DOWN_PRESSED_YOUTH : OWC_BMP_ARROW_DOWN_PRESSED);
    m_pbmBgAddWordFocus = _RsrcLoadWindowBitmap(
        path, bYouth ? OWC_BMP_BG_ADDWORD_FOCUS_YOUTH : OWC_BMP_BG_ADDWORD_FOCUS);
  }

  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain);
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinParentEdit);
  if (pMain == nullptr || pEditWin == nullptr) return FALSE;
  // Extends the room to the top of the screen and keeps its bottom edge: a client rectangle {0,
  // 20, 240, 300} becomes y 0 with height 320. The height has to be worked out before y is
  // cleared.
  WmRect area = pMain->GetClientRect();
  area.h = area.y + area.h;
  area.y = 0;
  if (!bHorizontal) {
    // The soft-key bar at the bottom of a vertical main window is no room
    // for the overlay.
    CWsMain* pWsMain = CWsMain::GetMainWindow(m_hWinMain);
    if (pWsMain != nullptr && pWsMain->HasMainSoftKey() &&
        pWsMain->GetMainSoftkeyWindow() != nullptr)
      area.h -= pWsMain->GetMainSoftkeyWindow()->GetWindowRect().h;
  }

  // The cursor in screen coordinates: the text object gives it relative to
  // its text rectangle, which lies in the editor window.
  WmRect cursor = {};
  const HTEXT hText = m_parentEdit.pEdit->GetHText();
  if (hText != -1) {
    WmRect textRect = {};
    WmTextGetCurRect(hText, &cursor);
    WmTextGetRect(hText, &textRect);
    cursor.x += textRect.x;
    cursor.y += textRect.y;
  }
  const WmRect& editAbs = pEditWin->GetAbsRect();
  cursor.x += editAbs.x;
  cursor.y += editAbs.y;

  WmRect r;
  r.w = bHorizontal ? OWC_WIDTH_HORIZONTAL : OWC_WIDTH_VERTICAL;
  r.h = bHorizontal ? OWC_HEIGHT_HORIZONTAL : OWC_HEIGHT_VERTICAL;
  // Starts at the lower right corner of the cursor. If the overlay would pass the right edge, it
  // moves left by its own width, so that its right side meets that of the cursor, and goes no
  // further than the left edge of the room. In a room 240 wide, with the cursor ending at x 200
  // and an overlay 100 wide, x changes from 200 to 100.
  r.x = cursor.x + cursor.w;
  r.y = cursor.y + cursor.h;
  if (r.x + r.w > area.x + area.w) {
    r.x -= r.w;
    if (r.x < area.x) r.x = area.x;
  }
  // Too low for the room, the overlay moves above the cursor. With a cursor at y 200 of height 20,
  // an overlay of height 60 and room down to 240, y goes from 220 to 140, and the bottom edge at
  // 200 touches the cursor's top.
  if (r.y + r.h > area.y + area.h) r.y = r.y - cursor.h - r.h;
  // There is no room above either. A horizontal screen gives up; a vertical one goes back below
  // the cursor and accepts that the overlay runs past the bottom. For a cursor at y 40 of height
  // 20 and an overlay of height 60, y went from 60 to -20 and returns to 60.
  if (r.y < area.y) {
    if (bHorizontal) return FALSE;
    r.y = r.y + cursor.h + r.h;
  }
  // An overlay that reaches past the editor's window also covers parts of the main window, so the
  // main window has to be shown again when the overlay goes. ShowParentOrMain chooses by this
  // flag. A timer handle other than -1 is read below as "still on the screen".
  const BOOL bOutside = !RectInside(r, editAbs);
  // Once outside while shown, the main window keeps being the one repainted.
  if (!(m_bIsOutsideFocusRegion && m_hWordCompWinTimer != -1 && !bOutside))
    m_bIsOutsideFocusRegion = bOutside;
  m_labelRect = r;
  if (bHorizontal) {
    m_listRect = WmRect{3, 3, 127, 76};
    m_upArrowLabelRect = WmRect{129, 3, 36, 35};
    m_downArrowLabelRect = WmRect{129, 44, 36, 35};
  } else {
    m_SpinRect = WmRect{0, 0, OWC_WIDTH_VERTICAL, OWC_HEIGHT_VERTICAL};
  }
  return TRUE;
}

BOOL CWsEditOverlayWordCompletionWindow::CreateList() {
  CWsListEx* pList = CWsListEx::Create(GetHandle(), OWC_LIST_STYLE, m_showWords, m_listRect.x,
                                       m_listRect.y, m_listRect.w, m_listRect.h);
  if (pList == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditOverlayWordCompletionWindow::initialize: listEx window of list "
                   "creation failed.");
    return FALSE;
  }
  pList->SetReservedByWindowSet(TRUE);
  m_hWinWordCompList = m_hWinLoadList = pList->GetHandle();
  // The listener is born with the overlay's count. If the list refuses it, that count is given
  // back at once. Without a listener the rows could not be chosen by touch, so the list is
  // destroyed again and the FALSE makes Initialize fail.
  m_pEditOWCListEventAdaptor = new CWsEditOWCListEventAdaptor(this);
  if (m_pEditOWCListEventAdaptor != nullptr &&
      !pList->AddTouchListener(m_pEditOWCListEventAdaptor)) {
    m_pEditOWCListEventAdaptor->Release();
    m_pEditOWCListEventAdaptor = nullptr;
  }
  if (m_pEditOWCListEventAdaptor == nullptr) {
    DestroyChild(m_hWinWordCompList);
    m_hWinLoadList = -1;
    return FALSE;
  }
  pList->SetTextSlideState(FALSE);
  int columnW[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  columnW[0][0] = m_labelRect.w - OWC_INDEX_COLUMN_WIDTH;
  columnW[0][1] = OWC_INDEX_COLUMN_WIDTH;
  pList->SetDefaultItemForm(1, pList->GetOneLineItemHeight(), 1, 0, 0, columnW);
  HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  COLOR colors[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  fonts[0][0] = WsGetFont(pList, WS_FONT_VE_WORD_COMPLETION_LIST);
  fonts[0][1] = WsGetFont(pList, WS_FONT_VE_WORD_COMPLETION_INDEX);
  colors[0][0] = WsGetColor(pList, WS_COLOR_VE_WORD_COMPLETION_LIST_TEXT);
  colors[0][1] = WsGetColor(pList, WS_COLOR_VE_WORD_COMPLETION_INDEX_TEXT);
  pList->SetDefaultColumnForm(fonts, colors, colors);
  WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  align[0][0] = static_cast<WsListExAlignStyle>(513);
  align[0][1] = static_cast<WsListExAlignStyle>(516);
  pList->SetDefaultTextAlignStyle(align);
  pList->SetScrollBarDrawState(FALSE);
  pList->SetTensionEffectEnable(FALSE);
  // The first candidate is focused from the start, so a choice key that comes before an arrow key
  // picks it: KeyReleased takes the focused row.
  pList->SetFocusedItem(0);
  return TRUE;
}

BOOL CWsEditOverlayWordCompletionWindow::CreateSpin() {
  CWsSpin* pSpin =
      CWsSpin::Create(GetHandle(), OWC_SPIN_STYLE, m_SpinRect.x, m_SpinRect.y, m_SpinRect.w);
  if (pSpin == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditOverlayWordCompletionWindow::CreateSpin: spinList window of EditOWCW "
                   "creation failed!\n");
    return FALSE;
  }
  pSpin->SetReservedByWindowSet(TRUE);
  // The same colour that Draw clears the overlay plane with, so the spin's background matches its
  // surroundings.
  pSpin->SetBgColor(TOOLTIP_OVERLAY_CLEAR_COLOR);
  m_hWinWordCompSpin = m_hWinLoadList = pSpin->GetHandle();
  // The spin's choices and touches reach the overlay through its listener.
  if (m_pEditOWCSpinEventAdaptor == nullptr)
    m_pEditOWCSpinEventAdaptor = new CWsEditOWCSpinEventAdaptor(this);
  if (m_pEditOWCSpinEventAdaptor != nullptr) {
    // One object is registered as two kinds of listener, and the cast picks the base. Destroy has
    // to take both off with the same casts.
    pSpin->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(m_pEditOWCSpinEventAdaptor));
    pSpin->AddTouchListener(static_cast<VEZU::CWmTouchListener*>(m_pEditOWCSpinEventAdaptor));
  }
  return TRUE;
}

// Nothing creates the combo box form of the overlay; it is kept so that the
// combo box's listeners have a window to serve should a caller ask for one.
BOOL CWsEditOverlayWordCompletionWindow::CreateCombo() { return FALSE; }

// ---- Window events ----------------------------------------------------------------------------

HWIN CWsEditOverlayWordCompletionWindow::GetEditorParent() const {
  return pWindowManager->GetParentWindowHandle(1, m_hWinParentEdit);
}

// The stored type decides which class pEditObject is cast to; an editor of another type counts as
// not lying on a popup. The object belongs to the editor, so this may run only while the editor
// exists, which Destroy() checks before it gets here through RemoveOverlayTouchArea.
BOOL CWsEditOverlayWordCompletionWindow::IsParentEditOnPopup() const {
  if (m_parentEdit.type == WINDOW_EDITFIELD)
    return static_cast<CWsEditField*>(m_parentEdit.pEditObject)->IsPopupStyle();
  if (m_parentEdit.type == WINDOW_EDITAREA)
    return (static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->GetWindowStyle() &
            kEditAreaStylePopup) != 0;
  return FALSE;
}

// Works out the owner exactly as Draw does when it adds the area. If the two rules drifted apart,
// the area would stay registered with the other window after the overlay has gone.
void CWsEditOverlayWordCompletionWindow::RemoveOverlayTouchArea() {
  const HWIN hOwner = IsParentEditOnPopup() ? GetEditorParent() : GetHandle();
  pWindowManager->RemoveTouchArea(hOwner, OWC_TOUCH_AREA_KIND);
}

// Registers the main window's rectangle as touch area, then clears the overlay plane and paints
// one of two looks. No flag tells them apart, only the visibility of the list or spin: hidden, or
// missing, means the add-word form. CreateAddWord therefore hides them and Reload shows them
// again. For the candidates on a vertical screen no bitmap is drawn here.
BOOL CWsEditOverlayWordCompletionWindow::Draw(WmState* pState, const WmEvent& event) {
  DrawToolTipWin();
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain);
  if (pMain != nullptr) {
    const HWIN hOwner = IsParentEditOnPopup() ? GetEditorParent() : GetHandle();
    pWindowManager->AddTouchArea(hOwner, OWC_TOUCH_AREA_KIND, pMain->GetAbsRect());
    pWindowManager->SetCurrentTouchArea(hOwner);
  }
  const HGC hGC = GetOverlayGC();
  if (hGC != -1 && WmVerifyGC(hGC)) {
    WmSetBgColor(hGC, TOOLTIP_OVERLAY_CLEAR_COLOR);
    WmClearGC(hGC);
    const WmRect& c = GetClientRect();
    if (IsHorizontal(m_hWinParentEdit)) {
      VEZU::CWmWindow* pList = pWindowManager->GetWindow(m_hWinWordCompList);
      if (pList != nullptr && pList->GetWindowVisibility() != WINDOW_STATE_HIDE) {
        if (m_pbmBg != nullptr) WmDrawBitmap(hGC, c.x, c.y, m_pbmBg);
        WmBitmap* up = m_IsUpPressed ? m_pbmArrowUpPressed : m_pbmArrowUp;
        WmBitmap* down = m_IsDownPressed ? m_pbmArrowDownPressed : m_pbmArrowDown;
        if (up != nullptr) WmDrawBitmap(hGC, m_upArrowLabelRect.x, m_upArrowLabelRect.y, up);
        if (down != nullptr)
          WmDrawBitmap(hGC, m_downArrowLabelRect.x, m_downArrowLabelRect.y, down);
      } else if (m_pbmAddWordWindowBg != nullptr) {
        WmDrawBitmap(hGC, 0, 0, m_pbmAddWordWindowBg);
      }
    } else {
      VEZU::CWmWindow* pSpin = pWindowManager->GetWindow(m_hWinWordCompSpin);
      if (pSpin == nullptr || pSpin->GetWindowVisibility() == WINDOW_STATE_HIDE) {
        if (m_pbmAddWordWindowBg != nullptr) WmDrawBitmap(hGC, 0, 0, m_pbmAddWordWindowBg);
        // Runs each time the vertical form is drawn; the soft keys to return to are saved on the
        // first run alone.
        CreateAddWordSoftkeys();
      }
    }
  }
  return CallNextListener(pState, event);
}

BOOL CWsEditOverlayWordCompletionWindow::Resize(WmState*, const WmEvent&) {
  return CWsToolTip::Resize();
}

BOOL CWsEditOverlayWordCompletionWindow::Show(WmState*, const WmEvent&) {
  return pWindowManager->ShowWindowRectArea(GetHandle(), GetAbsRect());
}

// The event itself calls for no work. The real hiding is done by Hide() without arguments, which
// the timer, a chosen word, the end of the add-word form and a rotation call.
BOOL CWsEditOverlayWordCompletionWindow::Hide(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsEditOverlayWordCompletionWindow::Destroy(WmState* pState, const WmEvent& event) {
  Destroy();
  return VEZU::CWmWindowListener::Destroy(pState, event);
}

// Handles the notice that AddWordFieldLeft posts and closes the add-word form without storing the
// word. The notice arrives later than the loss of focus, so the state is checked again: a form
// closed in the meantime has set the handle to -1 and no longer matches, and a field that has the
// focus back keeps its form.
BOOL CWsEditOverlayWordCompletionWindow::Notify(WmState* pState, const WmEvent& event) {
  if (event.notify.nType != EM_NOTIFY_FOR_WINDOW ||
      event.notify.nSubType != kNoticeAddWordFieldLeft)
    return CallNextListener(pState, event);
  // The window core delivers the notice only while the overlay and the
  // field that posted it exist.
  if (event.notify.hSrcWindow == m_hWinAddWordEditField &&
      pWindowManager->GetFocusWindow(GetDestinationScreen()) != m_hWinAddWordEditField)
    EndAddWord(FALSE);
  return TRUE;
}

// Closes everything instead of laying it out anew, since list and spin belong to different
// orientations; the next Reload creates or shows the right one. The keypad goes back and the focus
// moves to the editor before DestroyAddWord, so that neither stays with a field about to be
// destroyed.
BOOL CWsEditOverlayWordCompletionWindow::Rotate(WmState*, const WmEvent&) {
  RemoveOverlayTouchArea();
  if (m_hWinAddWordEditField != -1 && !IsHorizontal(m_hWinParentEdit)) {
    WsEditWindowInfo field;
    if (CWsEdit::GetEditWindowInfo(m_hWinAddWordEditField, field) &&
        field.pEdit->IsLinkedToVirtualKeyPad())
      GiveKeypadBack();
  }
  pWindowManager->_SetFocusWindow(m_hWinParentEdit, __FILE__, __LINE__);
  DestroyAddWord();
  Hide();
  return TRUE;
}

// ---- Hiding, reloading, destroying ------------------------------------------------------------

BOOL CWsEditOverlayWordCompletionWindow::Hide() {
  // Hides the overlay but keeps its windows for the next Reload. The hook has to go too, or
  // KeyPressed would go on taking the arrow and choice keys for a list that cannot be seen. List
  // and spin return to their first item, so the next candidates start at the top.
  pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_HIDE);
  RemoveHook();
  RemoveOverlayTouchArea();
  if (CWsListEx* pList = ListOf(m_hWinWordCompList)) {
    pList->SetFocusedItem(0);
    pList->SetStartItem2Draw(0);
    pWindowManager->SetShowState(m_hWinWordCompList, WINDOW_STATE_HIDE);
  }
  if (CWsSpin* pSpin = SpinOf(m_hWinWordCompSpin)) {
    if (pSpin->GetItemCount() > 0) pSpin->SetSelectedItemIndex(0);
    pWindowManager->SetShowState(m_hWinWordCompSpin, WINDOW_STATE_HIDE);
  }
  // Deleted rather than cancelled: the handle at -1 tells CalculatePosition that the overlay is
  // off the screen.
  if (m_hWordCompWinTimer != -1) {
    WmDeleteTimer(m_hWordCompWinTimer);
    m_hWordCompWinTimer = -1;
  }
  return TRUE;
}

void CWsEditOverlayWordCompletionWindow::ShowParentOrMain() {
  pWindowManager->ShowWindow(m_bIsOutsideFocusRegion ? m_hWinMain : m_hWinParentEdit);
}

// Does for a later key what Initialize does for the first: places the overlay, creates the child
// that the orientation needs if there is none yet, loads the candidates and decides whether to
// show them. The result is 1 in both cases, so it does not tell whether the overlay is visible.
int CWsEditOverlayWordCompletionWindow::Reload(int keyCode) {
  m_keyCode = keyCode;
  const BOOL bPlaced = CalculatePosition();
  SetWindowRect(m_labelRect);
  SetClientRect(WmRect{0, 0, m_labelRect.w, m_labelRect.h});
  AdjustAbsRect();
  const BOOL bHorizontal = IsHorizontal(m_hWinParentEdit);
  if (bHorizontal) {
    if (m_hWinWordCompList == -1) CreateList();
    if (VEZU::CWmWindow* w = pWindowManager->GetWindow(m_hWinWordCompList)) {
      // Hide and CreateAddWord leave the list hidden, and Draw would take a hidden list for the
      // add-word form.
      pWindowManager->SetShowState(m_hWinWordCompList, WINDOW_STATE_SHOW);
      w->SetWindowRect(m_listRect);
    }
  } else {
    if (m_hWinWordCompSpin == -1) CreateSpin();
    if (VEZU::CWmWindow* w = pWindowManager->GetWindow(m_hWinWordCompSpin)) {
      pWindowManager->SetShowState(m_hWinWordCompSpin, WINDOW_STATE_SHOW);
      w->SetWindowPos(m_SpinRect.x, m_SpinRect.y);
    }
  }
  WmRefreshOverlayWindow(GetHandle());
  LoadCandidates();
  // The window beneath is shown again so that nothing of the former overlay remains, and the arrow
  // and choice keys go back to the editor.
  if (!bPlaced || !NeedToShow(m_pImeState)) {
    pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_HIDE);
    ShowParentOrMain();
    RemoveHook();
    return 1;
  }
  pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_SHOW);
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  WmRefreshOverlayWindow(GetHandle());
  if (m_bIsOutsideFocusRegion)
    pWindowManager->ShowWindow(m_hWinMain);
  else
    pWindowManager->SetShowCompleteAll(GetHandle(), TRUE);
  if (bHorizontal && !m_parentEdit.pEdit->IsLinkedToVirtualKeyPad()) HookEditKeyListener();
  CreateTimer();
  return 1;
}

void CWsEditOverlayWordCompletionWindow::FreeListBitmaps() {
  FreeBitmap(m_pbmArrowUp);
  FreeBitmap(m_pbmArrowDown);
  FreeBitmap(m_pbmArrowUpPressed);
  FreeBitmap(m_pbmArrowDownPressed);
  FreeBitmap(m_pbmBg);
  FreeBitmap(m_pbmBgAddWord);
  FreeBitmap(m_pbmBgAddWordFocus);
}

// Gives back what is tied to other windows while these still exist. The first block reads the
// editor's own object and is skipped once the editor has gone. Handles and pointers are reset on
// the way, so the destructor, which repeats much of this, frees nothing twice. The key hook and
// the listeners of the add-word form are left to the destructor.
void CWsEditOverlayWordCompletionWindow::Destroy() {
  if (m_hWinParentEdit != -1 && pWindowManager->IsWindowValid(m_hWinParentEdit)) {
    RemoveHook();
    DestroyAddWord();
    RemoveOverlayTouchArea();
  }
  FreeListBitmaps();
  // The list lets go of its adaptor before either goes.
  if (VEZU::CWmWindow* pList = pWindowManager->GetWindow(m_hWinWordCompList))
    pList->RemoveListener(m_pEditOWCListEventAdaptor, LISTENER_TYPE_TOUCH);
  DestroyChild(m_hWinWordCompList);
  // The spin lets go of its listener before either goes.
  if (VEZU::CWmWindow* pSpin = pWindowManager->GetWindow(m_hWinWordCompSpin)) {
    pSpin->RemoveListener(static_cast<VEZU::CWmWindowListener*>(m_pEditOWCSpinEventAdaptor),
                          LISTENER_TYPE_WINDOW);
    pSpin->RemoveListener(static_cast<VEZU::CWmTouchListener*>(m_pEditOWCSpinEventAdaptor),
                          LISTENER_TYPE_TOUCH);
  }
  DestroyChild(m_hWinWordCompSpin);
  if (m_pEditOWCSpinEventAdaptor != nullptr)
    pWindowManager->DeleteDeferred(m_pEditOWCSpinEventAdaptor, INVALID_HOBJ);
  m_pEditOWCSpinEventAdaptor = nullptr;
  DestroyChild(m_hWinWordCompComboBox);
  m_hWinLoadList = -1;
  if (m_pEditOWCListEventAdaptor != nullptr) m_pEditOWCListEventAdaptor->Release();
  m_pEditOWCListEventAdaptor = nullptr;
  if (m_hWordCompWinTimer != -1) {
    WmDeleteTimer(m_hWordCompWinTimer);
    m_hWordCompWinTimer = -1;
  }
}

// ---- Key hook and timer -----------------------------------------------------------------------

void CWsEditOverlayWordCompletionWindow::HookEditKeyListener() {
  // Does nothing when already hooked, so a single RemoveHook undoes any number of calls. The flag
  // is set only if the main window accepted the hook.
  if (m_bHasHooked || m_pKeyHook == nullptr) return;
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain);
  if (pMain != nullptr && pMain->HookKeyListener(m_pKeyHook)) m_bHasHooked = TRUE;
}

void CWsEditOverlayWordCompletionWindow::RemoveHook() {
  if (!m_bHasHooked) return;
  if (VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain))
    pMain->RemoveHookKeyListener(m_pKeyHook);
  // Cleared even if the main window has gone, as nothing is left to unhook then.
  m_bHasHooked = FALSE;
}

// Starts the countdown afresh from its full length by replacing the timer, so it can be called
// after each key or touch. The callback is given the window handle, not the object's address,
// because the overlay may be destroyed before the time is up. If the timer cannot be had, the
// overlay stays until something else hides it.
void CWsEditOverlayWordCompletionWindow::CreateTimer() {
  if (m_hWordCompWinTimer != -1) {
    WmDeleteTimer(m_hWordCompWinTimer);
    m_hWordCompWinTimer = -1;
  }
  m_hWordCompWinTimer = WmCreateTimer(kTimerName);
  if (m_hWordCompWinTimer == -1) return;
  if (!WmStartTimer(m_hWordCompWinTimer, OWC_HIDE_TIMEOUT_MS, TimeOut, (ULONG)GetHandle())) {
    WmDeleteTimer(m_hWordCompWinTimer);
    m_hWordCompWinTimer = -1;
  }
}

// Stops the countdown but keeps the handle, so CalculatePosition still sees the overlay as shown
// while a key or a finger holds it. CreateTimer replaces the cancelled timer later.
void CWsEditOverlayWordCompletionWindow::CancelTimer() {
  if (m_hWordCompWinTimer != -1 && WmIsTimerActive(m_hWordCompWinTimer))
    WmCancelTimer(m_hWordCompWinTimer);
}

void CWsEditOverlayWordCompletionWindow::TimeOut(HTimer, ULONG hWin) {
  CWsEditOverlayWordCompletionWindow* p = FromHandle((HWIN)hWin);
  if (p == nullptr) return;
  p->Hide();
  p->ShowParentOrMain();
  // Cleared last, because ShowParentOrMain has just used it to choose the window to show.
  p->m_bIsOutsideFocusRegion = FALSE;
}

// ---- Keys -------------------------------------------------------------------------------------

BOOL CWsEditOverlayWordCompletionWindow::KeyMoveRow(UINT16 key) {
  // Moves the focus by one row and makes that row the first one drawn. The focus may be on the
  // first drawn row or on the one after it, and the sums allow for both. With first 2 and focus 2,
  // up gives 1 and down 3; with first 2 and focus 3, up gives 2 and down 4. Past either end the
  // move wraps: of five rows, up from row 0 leads to 4 and down from row 4 to 0.
  CWsListEx* pList = ListOf(m_hWinWordCompList);
  if (pList == nullptr) return FALSE;
  const int count = pList->GetAllItemCount();
  int first = 0, focused = -1;
  pList->GetStart2Draw(&first);
  if (!pList->GetFocusedItem(&focused)) focused = -1;
  int row;
  if (key == VK_HP_UP) {
    m_IsUpPressed = TRUE;
    row = (focused == first || focused < 0) ? first - 1 : first;
    if (row < 0) row = count - 1;
  } else {
    m_IsDownPressed = TRUE;
    row = first + 1 + ((focused >= 0 && focused != first) ? 1 : 0);
    if (row >= count) row = 0;
  }
  // An empty list yields -1 on the way up, since count - 1 is then -1; row 0 is used instead.
  if (row < 0) row = 0;
  pList->SetFocusedItem(row);
  pList->SetStartItem2Draw(row);
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(GetHandle());
  // The countdown rests while the key is held; KeyReleased starts it again.
  CancelTimer();
  return TRUE;
}

// An arrow moves the list on the press. A choice key is merely taken here, so that the press does
// not reach the editor, and does its work in KeyReleased. Without a list, as when the candidates
// are in a spin, these keys are answered with FALSE.
BOOL CWsEditOverlayWordCompletionWindow::KeyPressed(WmState* pState, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  switch (key) {
    case VK_HP_UP:
    case VK_HP_DOWN:
      if (m_hWinWordCompList == -1) return FALSE;
      return KeyMoveRow(key);
    case VK_HP_RIGHT:
    case VK_HP_ENTER:
    case VK_HP_OK:
      return m_hWinWordCompList != -1;
    default:
      return CallNextListener(pState, event);
  }
}

BOOL CWsEditOverlayWordCompletionWindow::KeyReleased(WmState* pState, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  switch (key) {
    case VK_HP_UP:
    case VK_HP_DOWN:
      if (m_hWinWordCompList == -1) return FALSE;
      // Both flags are dropped whichever arrow was released, and the redraw below shows the arrows
      // in their normal look.
      m_IsUpPressed = m_IsDownPressed = FALSE;
      pWindowManager->_SetFocusWindow(m_hWinParentEdit, __FILE__, __LINE__);
      pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
      pWindowManager->ShowWindow(GetHandle());
      CreateTimer();
      return TRUE;
    case VK_HP_RIGHT:
    case VK_HP_ENTER:
    case VK_HP_OK: {
      CWsListEx* pList = ListOf(m_hWinWordCompList);
      if (pList == nullptr) return FALSE;
      int index = -1;
      pList->GetFocusedItem(&index);
      // With no row focused the key is still taken, but nothing is chosen.
      if (index < 0) return TRUE;
      const BOOL ok = CommitItem(index);
      pWindowManager->ShowWindow(m_hWinMain);
      return ok;
    }
    default:
      return CallNextListener(pState, event);
  }
}

// Shared end of a choice by key and by spin. Words have the indices 0 to m_totWords - 1, and the
// row after them opens the add-word form: with four words, 0 to 3 put a word into the editor and 4
// opens the form. FALSE comes back only when the editor is of a type that ReparseEditor does not
// know.
BOOL CWsEditOverlayWordCompletionWindow::CommitItem(int index) {
  if (index == m_totWords) {
    // The form has to stay open while a word is typed, so the hide timer must not run out beneath
    // it.
    CancelTimer();
    CreateAddWord();
    pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(m_hWinMain);
    return TRUE;
  }
  if (m_keyCode == VK_HP_SPACE)
    WmImeSelectPredictedWord(m_pImeState, index, m_keyCode);
  else
    WmImeSelectWord(m_pImeState, index, m_keyCode);
  // The engine has changed its text by now, but the editor still shows the old one; it has to read
  // the engine before it is redrawn below.
  if (!ReparseEditor()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditOverlayWordCompletionWindow::KeyReleased: Should not come here!\n");
    return FALSE;
  }
  Hide();
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinParentEdit, FALSE, TRUE);
  return TRUE;
}

// ---- Arrows by touch --------------------------------------------------------------------------

BOOL CWsEditOverlayWordCompletionWindow::TouchPressed(WmState*, const WmEvent& event) {
  // Marks the touched arrow as pressed and redraws it; the list itself moves in TouchReleased. On
  // a vertical screen a hidden spin means the add-word form, which has no arrows.
  if (!IsHorizontal(m_hWinParentEdit)) {
    VEZU::CWmWindow* pSpin = pWindowManager->GetWindow(m_hWinWordCompSpin);
    if (pSpin == nullptr || pSpin->GetWindowVisibility() == WINDOW_STATE_HIDE) return TRUE;
  }
  const WmRect& abs = GetAbsRect();
  // Turns screen coordinates into overlay coordinates. With the overlay at (100, 50), a touch at
  // (240, 60) becomes (140, 10) and falls into the box of the up arrow.
  const int x = event.touch.startX - abs.x;
  const int y = event.touch.startY - abs.y;
  if (x < kArrowHitX0 || x > kArrowHitX1) return TRUE;
  if (y >= kUpHitY0 && y <= kUpHitY1)
    m_IsUpPressed = TRUE;
  else if (y >= kDownHitY0 && y <= kDownHitY1)
    m_IsDownPressed = TRUE;
  else
    return TRUE;
  __AppSndPlayEffectSound(kArrowSound, nullptr, nullptr, TRUE);
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(GetHandle());
  // Held while the finger stays on the arrow; TouchReleased starts it again.
  CancelTimer();
  return TRUE;
}

BOOL CWsEditOverlayWordCompletionWindow::TouchReleased(WmState*, const WmEvent&) {
  // Neither flag is set when the touch did not begin on an arrow, and there is nothing to move
  // then.
  if (!m_IsUpPressed && !m_IsDownPressed) return TRUE;
  CWsListEx* pList = ListOf(m_hWinWordCompList);
  if (pList != nullptr) {
    const int count = pList->GetAllItemCount();
    int first = 0;
    pList->GetStart2Draw(&first);
    int row;
    // Unlike the arrow keys, this moves the first drawn row regardless of the focus, and wraps so
    // that two rows stay in view. With five rows, up from 0 leads to 3, which shows rows 3 and 4,
    // and down from 3 (3 + 2 = 5) leads back to 0. The test after it turns a negative row, as a
    // list of one row gives on the way up, into 0.
    if (m_IsUpPressed) {
      row = first - 1;
      if (row < 0) row = count - 2;
    } else {
      row = first + 2 == count ? 0 : first + 1;
    }
    if (row < 0) row = 0;
    pList->SetFocusedItem(row);
    pList->SetStartItem2Draw(row);
  }
  m_IsUpPressed = m_IsDownPressed = FALSE;
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(GetHandle());
  CreateTimer();
  return TRUE;
}

// ---- Add-word form ----------------------------------------------------------------------------

void CWsEditOverlayWordCompletionWindow::FreeAddWordBitmaps() {
  FreeBitmap(m_pbmAddWordNormalButton);
  FreeBitmap(m_pbmAddWordPressedButton);
  FreeBitmap(m_pbmAddWordTitleBg);
  FreeBitmap(m_pbmAddWordWindowBg);
  FreeBitmap(m_pbmSKBack);
  FreeBitmap(m_pbmSKBackPressed);
}

// Gives the overlay the fixed place and size of the add-word form, overwriting the candidates'
// m_labelRect; the next CalculatePosition works that out again. The inner rectangles are relative
// to the form. On a horizontal screen the buttons span x 28 to 157 and 162 to 291 below the field,
// which ends at y 93.
int CWsEditOverlayWordCompletionWindow::CalculateAddWordPosition() {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
  FreeBitmap(m_pbmAddWordWindowBg);
  FreeBitmap(m_pbmAddWordTitleBg);
  if (IsHorizontal(m_hWinParentEdit)) {
    m_labelRect = WmRect{0, 69, 320, 159};
    m_AddWordTitleRect = WmRect{0, 0, 320, 48};
    m_AddWordEditRect = WmRect{23, 53, 274, 41};
    m_AddWordOKButtonRect = WmRect{28, 108, 130, 32};
    m_AddWordBackButtonRect = WmRect{162, 108, 130, 32};
    m_pbmAddWordWindowBg = _RsrcLoadWindowBitmap(path, OWC_BMP_ADDWORD_WINDOW_BG_H);
    m_pbmAddWordTitleBg = _RsrcLoadWindowBitmap(path, OWC_BMP_ADDWORD_TITLE_BG_H);
  } else {
    // No button rectangles are set here: on a vertical screen the main window's soft keys take the
    // place of the buttons.
    m_labelRect = WmRect{0, 21, 240, 89};
    m_AddWordTitleRect = WmRect{0, 0, 240, 27};
    m_AddWordEditRect = WmRect{7, 32, 224, 32};
    m_pbmAddWordWindowBg = _RsrcLoadWindowBitmap(path, OWC_BMP_ADDWORD_WINDOW_BG_V);
    m_pbmAddWordTitleBg = _RsrcLoadWindowBitmap(path, OWC_BMP_ADDWORD_TITLE_BG_V);
  }
  SetWindowRect(m_labelRect);
  SetClientRect(WmRect{0, 0, m_labelRect.w, m_labelRect.h});
  AdjustAbsRect();
  WmRefreshOverlayWindow(GetHandle());
  return 1;
}

// Opens the form in place of the candidates: lays it out, creates title and field, puts the word
// being typed into the field, lends it the keypad, and hides list and spin at the end. A title or
// field that cannot be created is left out and the rest goes on.
BOOL CWsEditOverlayWordCompletionWindow::CreateAddWord() {
  CalculateAddWordPosition();
  CWsLabel* pTitle =
      CWsLabel::Create(GetHandle(), OWC_TITLE_LABEL_STYLE, m_AddWordTitleRect.x,
                       m_AddWordTitleRect.y, m_AddWordTitleRect.w, m_AddWordTitleRect.h);
  if (pTitle != nullptr) {
    m_hWinTitleLabel = pTitle->GetHandle();
    pTitle->SetReservedByWindowSet(TRUE);
    pTitle->SetText(RsrcLoadString(kStrAddWordTitle));
    pTitle->SetAlign(2, 32);
    if (m_pbmAddWordTitleBg != nullptr) pTitle->SetBgBitmap(m_pbmAddWordTitleBg);
    pTitle->SetFgColor(WsGetColor(pTitle, WS_COLOR_WINSET_TITLE_TEXT_ENABLED));
  }

  CWsEdit* pEdit = m_parentEdit.pEdit;
  CWsEditField* pField =
      CWsEditField::Create(GetHandle(), OWC_ADDWORD_FIELD_STYLE, m_AddWordEditRect.x,
                           m_AddWordEditRect.y, m_AddWordEditRect.w, m_AddWordEditRect.h);
  if (pField != nullptr) {
    m_hWinAddWordEditField = pField->GetHandle();
    pField->SetReservedByWindowSet(TRUE);
    pField->SetLimitLengthAndInitText(OWC_ADDWORD_TEXT_MAX);
    pField->SetCategoryByCompute(1, 1);
    int lang = LOC_LANG_ENGLISH;
    pEdit->GetLanguageByCompute(&lang);
    pField->SetLanguageByCompute(lang);
    // The field takes over the editor's language, and for Thai with mode 3 that mode as well, so
    // that both accept the same kind of input.
    if (lang == LOC_LANG_THAI && *pEdit->GetSEAMode(SEAM_nSEAEngMode) == 3) {
      pField->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA_SEA);
      *pField->GetSEAMode(SEAM_nSEAEngMode) = 3;
    } else {
      pField->SetInputModeByCompute(EDIT_INPUTMODE_ALPHA);
    }
    pField->SetLetterModeByCompute(EDIT_LETTERMODE_SMALL);
    pField->SetCharacterModeByCompute(pEdit->GetCharacterMode());
    pField->SetOnOverlayAddWord(TRUE);
    // The field's keys and drawing reach the overlay through its listener.
    if (m_pEditOWCAddWordEditFieldEventAdaptor == nullptr)
      m_pEditOWCAddWordEditFieldEventAdaptor = new CWsEditAddWordEditFieldEventAdaptor(this);
    if (m_pEditOWCAddWordEditFieldEventAdaptor != nullptr) {
      pField->AddKeyListener(
          static_cast<VEZU::CWmKeyListener*>(m_pEditOWCAddWordEditFieldEventAdaptor));
      pField->AddWindowListener(
          static_cast<VEZU::CWmWindowListener*>(m_pEditOWCAddWordEditFieldEventAdaptor));
    }
    const int wordLen = WmImeGetWordLen(m_pImeState);
    if (wordLen > 0) {
      // The match word may be longer than the keys typed so far (a completed
      // word): the whole word, up to the field's limit, is taken.
      auto* word = static_cast<MCHAR*>(MemCalloc(OWC_ADDWORD_TEXT_MAX + 1, sizeof(MCHAR)));
      if (word == nullptr) {
        WsSetNoMemoryError();
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsEditOverlayWordCompletionWindow::CreateAddWord: memory alloc falied\n");
        return FALSE;
      }
      // The engine counts its current word from 1, while the match words are numbered from 0: a
      // count of 3 asks for word 2. With no current word, word 0 is taken.
      const int current = WmImeGetWordCount(m_pImeState);  // from 1; 0 none
      WmImeGetMatchWord(m_pImeState, current > 0 ? current - 1 : 0, word, OWC_ADDWORD_TEXT_MAX + 1);
      // The buffer is one longer than the limit; the last place is set to 0 so that a word filling
      // it still ends there.
      word[OWC_ADDWORD_TEXT_MAX] = 0;
      pField->SetTextByCompute(word);
      MemFree(word);
    }
    // Finds the field through m_hWinAddWordEditField, so it has to follow the storing of that
    // handle.
    LendKeypadToAddWord();
  }
  if (IsHorizontal(m_hWinParentEdit)) CreateAddWordButtons();
  if (m_hWinAddWordEditField != -1)
    pWindowManager->_SetFocusWindow(m_hWinAddWordEditField, __FILE__, __LINE__);
  // Hidden, not destroyed: that is what makes Draw paint the form, and Reload can show them again
  // with new candidates.
  if (m_hWinWordCompList != -1) pWindowManager->SetShowState(m_hWinWordCompList, WINDOW_STATE_HIDE);
  if (m_hWinWordCompSpin != -1) pWindowManager->SetShowState(m_hWinWordCompSpin, WINDOW_STATE_HIDE);
  return TRUE;
}

// Creates OK and Back for the horizontal form. Both buttons share one listener and one pair of
// bitmaps, which therefore must live as long as the form does.
void CWsEditOverlayWordCompletionWindow::CreateAddWordButtons() {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
  FreeBitmap(m_pbmAddWordNormalButton);
  FreeBitmap(m_pbmAddWordPressedButton);
  m_pbmAddWordNormalButton = _RsrcLoadWindowBitmap(path, OWC_BMP_ADDWORD_BUTTON);
  m_pbmAddWordPressedButton = _RsrcLoadWindowBitmap(
      path, NvGetInt(NV_SI_MY_THEME_STYLE) == kThemeYouth ? OWC_BMP_ADDWORD_BUTTON_PRESSED_YOUTH
                                                          : OWC_BMP_ADDWORD_BUTTON_PRESSED);
  // The handle is a reference, so storing it in the loop fills the overlay's own members, through
  // which DestroyAddWord later finds the buttons. A button that could not be created is skipped
  // and its handle stays unset.
  struct Button {
    const WmRect& rect;
    INT32 text;
    HWIN& handle;
  } buttons[] = {{m_AddWordOKButtonRect, kStrOK, m_hWinAddWordOKButton},
                 {m_AddWordBackButtonRect, kStrBack, m_hWinAddWordBackButton}};
  for (Button& b : buttons) {
    CWsTouchButton* p = CWsTouchButton::Create(GetHandle(), b.rect.x, b.rect.y, b.rect.w, b.rect.h);
    if (p == nullptr) continue;
    b.handle = p->GetHandle();
    p->SetReservedByWindowSet(TRUE);
    p->SetBgStyle(4);
    p->SetBgBitmap(m_pbmAddWordNormalButton, m_pbmAddWordPressedButton);
    p->SetText(RsrcLoadString(b.text));
    p->SetAlign(1, 4);
    if (m_pEditOWCAddWordButtonEventAdaptor == nullptr)
      m_pEditOWCAddWordButtonEventAdaptor = new CWsEditAddWordButtonEventAdaptor(this);
    if (m_pEditOWCAddWordButtonEventAdaptor != nullptr)
      p->AddTouchListener(m_pEditOWCAddWordButtonEventAdaptor);
  }
  // The hidden list still exists, so with the hook in place KeyPressed would go on taking the
  // arrow and choice keys instead of leaving them to the form.
  RemoveHook();
}

BOOL CWsEditOverlayWordCompletionWindow::CreateAddWordSoftkeys() {
  CWsMain* pMain = CWsMain::GetMainWindow(m_hWinMain);
  if (pMain == nullptr || !pMain->HasMainSoftKey()) return FALSE;
  CWsMainSoftkey* pSoftkey = pMain->GetMainSoftkeyWindow();
  if (pSoftkey == nullptr) return FALSE;
  // Saved once per form. Draw calls this repeatedly, and a second save would record the form's own
  // key set, which ReleaseAddWordSoftkeys would then bring back instead of the main window's.
  if (!m_bChangedSoftkey) {
    m_enabledSoftkey = static_cast<WsNSoftKeyEnable>(pSoftkey->GetEnabledSoftkey());
    m_bChangedSoftkey = TRUE;
  }
  pSoftkey->ReshapeSoftkey(kAddWordSoftkeySet);
  pSoftkey->SetMainSoftKeyReservedText(MAIN_SOFTKEY_BUTTON1, RsrcLoadString(kStrOK));
  return TRUE;
}

// Undoes CreateAddWordSoftkeys with the key set saved there. Without a recorded change it does
// nothing, so a set that was never saved is not applied.
BOOL CWsEditOverlayWordCompletionWindow::ReleaseAddWordSoftkeys() {
  CWsMain* pMain = CWsMain::GetMainWindow(m_hWinMain);
  if (pMain == nullptr || !m_bChangedSoftkey) return FALSE;
  if (CWsMainSoftkey* pSoftkey = pMain->GetMainSoftkeyWindow()) {
    const MCHAR none[1] = {0};
    pSoftkey->ReshapeSoftkey(m_enabledSoftkey);
    pSoftkey->SetMainSoftKeyReservedText(MAIN_SOFTKEY_BUTTON1, none);
  }
  m_bChangedSoftkey = FALSE;
  return TRUE;
}

// May be called with no form open, as CalculatePosition does for each key: the handles are -1 then
// and the bitmap pointers null, so the steps have nothing to do.
BOOL CWsEditOverlayWordCompletionWindow::DestroyAddWord() {
  // A keypad still typing into the field goes back to the editor before
  // the field goes.
  if (KeypadOf(m_hWinAddWordEditField) != nullptr) GiveKeypadBack();
  FreeAddWordBitmaps();
  DestroyChild(m_hWinTitleLabel);
  DestroyChild(m_hWinAddWordEditField);
  DestroyChild(m_hWinAddWordOKButton);
  DestroyChild(m_hWinAddWordBackButton);
  if (m_bChangedSoftkey) ReleaseAddWordSoftkeys();
  return TRUE;
}

// Closes the form and returns to the editor, storing the word if bStore is set. The keypad is
// given back first; if that fails, FALSE is returned and the form stays open.
BOOL CWsEditOverlayWordCompletionWindow::EndAddWord(BOOL bStore) {
  WsEditWindowInfo field;
  if (CWsEdit::GetEditWindowInfo(m_hWinAddWordEditField, field) &&
      field.pEdit->IsLinkedToVirtualKeyPad()) {
    if (!GiveKeypadBack()) return FALSE;
    WsEditWindowInfo edit;
    if (CWsEdit::GetEditWindowInfo(m_hWinParentEdit, edit))
      pWindowManager->_DrawWindow(edit.pEdit->GetVirtualKeypadWindow(), TRUE, __FILE__, __LINE__);
  }
  // The word is read out of the field, so this has to run before DestroyAddWord destroys it.
  if (bStore) AddWordtoUDB();
  DestroyAddWord();
  Hide();
  pWindowManager->_SetFocusWindow(m_hWinParentEdit, __FILE__, __LINE__);
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinParentEdit, FALSE, TRUE);
  pWindowManager->ShowWindow(m_hWinMain);
  return TRUE;
}

// Called when a window loses the focus to hWinTaking. Only the form's own field counts, and the
// form stays open if the focus goes to the keypad's mode menu or the keypad is still in its
// add-word state. Otherwise the closing is posted as a notice to Notify rather than done here, as
// it would destroy the field in the middle of its own focus change.
void CWsEditOverlayWordCompletionWindow::AddWordFieldLeft(HWIN hWinField, HWIN hWinTaking) {
  if (hWinField != m_hWinAddWordEditField) return;
  if (const CWsVirtualEditPad* pPad = KeypadOf(hWinField)) {
    const HWIN hMenu = pPad->GetModeMenuBoxWindow();
    if ((hMenu != -1 && hMenu == hWinTaking) || pPad->GetVEState() == VE_STATE_ADDWORD) return;
  }
  pWindowManager->NotifyWindowAsync(GetHandle(), hWinField, EM_NOTIFY_FOR_WINDOW,
                                    kNoticeAddWordFieldLeft, 0);
}

// The on-screen keypad linked to an editor window; null for none.
CWsVirtualEditPad* CWsEditOverlayWordCompletionWindow::KeypadOf(HWIN hWinEdit) {
  WsEditWindowInfo info;
  // An editor may have no linked keypad, and the linked window may be of another class; both give
  // null, so the callers need a single test.
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, info) || !info.pEdit->IsLinkedToVirtualKeyPad())
    return nullptr;
  return dynamic_cast<CWsVirtualEditPad*>(
      pWindowManager->GetWindow(info.pEdit->GetVirtualKeypadWindow()));
}

// The editor's on-screen keypad types into the add-word field while the
// form is open, without line breaks (a word is one line); its own
// line-break setting is kept for the way back. The field takes the
// keypad's input type first: a keypad follows the input type of the
// editor it is linked to, and a new field on a horizontal screen would
// otherwise ask it for the slide-out keyboard, which it has no keys for.
void CWsEditOverlayWordCompletionWindow::LendKeypadToAddWord() {
  CWsVirtualEditPad* pPad = KeypadOf(m_hWinParentEdit);
  WsEditWindowInfo field;
  if (pPad == nullptr || !CWsEdit::GetEditWindowInfo(m_hWinAddWordEditField, field)) return;
  field.pEdit->SetInputTypeByCompute(pPad->GetInputType());
  // Read before EnableCR(FALSE) below overwrites it; GiveKeypadBack restores the setting from
  // here.
  m_bBackUpCR = pPad->IsEnabledCR();
  pPad->SetVEState(VE_STATE_ADDWORD);
  pPad->SetEditWindow(m_hWinAddWordEditField);
  pPad->EnableCR(FALSE);
  pWindowManager->_DrawWindow(pPad->GetHandle(), TRUE, __FILE__, __LINE__);
}

BOOL CWsEditOverlayWordCompletionWindow::GiveKeypadBack() {
  // The keypad that drove the add-word field edits the editor again (the
  // field holds the link while the form is open).
  CWsVirtualEditPad* pPad = KeypadOf(m_hWinAddWordEditField);
  // If the field holds no link, the keypad may be linked to the editor already; it is then set to
  // the same editor and state once more. With no keypad at all FALSE is returned and nothing has
  // changed.
  if (pPad == nullptr) pPad = KeypadOf(m_hWinParentEdit);
  if (pPad == nullptr) return FALSE;
  pPad->SetEditWindow(m_hWinParentEdit);
  pPad->SetVEState(VE_STATE_EDIT);
  pPad->EnableCR(m_bBackUpCR);
  return TRUE;
}

// Puts the word from the form into the editor's text and adds it to the engine's dictionary. An
// empty field does neither. L is the length of the word, R the room left in the editor, W the
// length of the word being typed.
void CWsEditOverlayWordCompletionWindow::AddWordtoUDB() {
  WsEditWindowInfo field;
  if (!CWsEdit::GetEditWindowInfo(m_hWinAddWordEditField, field)) return;
  MCHAR text[OWC_ADDWORD_TEXT_MAX + 1] = {};
  field.pEdit->GetTextByCompute(text, OWC_ADDWORD_TEXT_MAX);
  const int L = WmStrlen(text);
  if (L <= 0) return;
  CWsEdit* pEdit = m_parentEdit.pEdit;
  WmImeResetStateInfo(m_pImeState);
  const int R = pEdit->GetRemainLength();
  const int W = WmImeGetWordLen(m_pImeState);
  // Replacing frees the W characters of the old word, so the room is R + W. With R 3 and W 4, a
  // word of 6 fits whole and one of 9 is cut to 7. With no word being typed the room is R alone,
  // so for R 3 a word of 5 is cut to 3. With no room at all the text stays as it is.
  if (W > 0) {
    // The word replaces the one being typed, cut to the editor's room.
    if (R + W >= L)
      WmImeChangeWord(m_pImeState, text, L);
    else if (R + W > 0)
      WmImeChangeWord(m_pImeState, text, R + W);
  } else {
    if (R >= L)
      WmImeInsertText(m_pImeState, text, L);
    else if (R > 0)
      WmImeInsertText(m_pImeState, text, R);
  }
  // The dictionary gets the word at its full length L, even if the editor had room for only a part
  // of it or for none.
  WmImeAddDictionary(m_pImeState, text, L);
  ReparseEditor();
}

// The editor takes the engine's new text and state: an edit area by
// re-reading its state, an edit field by re-reading its engine. FALSE for
// a window of another type.
BOOL CWsEditOverlayWordCompletionWindow::ReparseEditor() {
  // The comma operator discards whatever the parse call returns: TRUE says that the type is known,
  // not that the parsing went well.
  if (m_parentEdit.type == WINDOW_EDITFIELD)
    return static_cast<CWsEditField*>(m_parentEdit.pEditObject)->ParseInfo(), TRUE;
  if (m_parentEdit.type == WINDOW_EDITAREA)
    return static_cast<CWsEditArea*>(m_parentEdit.pEditObject)->ParseStateInfo(0), TRUE;
  return FALSE;
}
