// The page symbol popup (CWsEditPageSymbolPopup.h): opening it over the
// editor's main window with a copy of the editor's text, the ten-key
// keypad of symbol, emoticon and favourite pages, the keys and touches
// that insert a symbol or turn a page, and closing with OK (the text goes
// back to the editor, the favourites to NV) or Cancel.
//
// Relies on the popup and label widgets, the edit field and edit area,
// the editors' symbol table, the NV items, the string resources and the
// window bitmaps of the editor symbol file.
#include "CWsEditPageSymbolPopup.h"

#include <cstdio>
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPopupCommon.h"
#include "CWsLabel.h"
#include "CWsPopup.h"
#include "CWsWinSet.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"

// Opens a modal-style symbol picker over an edit window, lets keys or touches insert symbols into
// a private copy of the text, and hands that copy back on OK. Create builds everything through
// Initialize; the adaptors then forward window events to the handlers here. Touches become digit
// or arrow key events, so KeyPressed highlights and KeyReleased acts for both kinds of input. The
// current page number decides which table entry a key means. Both ways of closing run through
// Close, which finishes with the editor, releases the windows and is followed by deletion of the
// object.
int CWsEditPageSymbolPopup::m_nSymbolRowCount = 3;
// Rows times columns gives the number of favourites kept: 3 x 3 makes nine, the horizontal 2 x 5
// makes ten. The key rectangles do not follow these two values; Initialize lays them out five to a
// row in either case.
int CWsEditPageSymbolPopup::m_nSymbolColumnCount = 3;
// SaveFavorites writes this before each index, so the stored text begins with it, and
// InitFavoriteSymbolCharInfo skips any run of it before reading a number.
const char CWsEditPageSymbolPopup::m_favoriteSeparator[2] = ":";

namespace {

// Fetched once while the program's static objects are set up. The methods keep window handles and
// ask this manager for the window each time, so a window that has gone shows up as a null result
// instead of a stale pointer.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The limits count characters without the closing zero, so buffers are declared one larger.
constexpr int kPageSymbolTitleMax = 40;    // characters of the page title
constexpr int kPageSymbolIndexMax = 10;    // characters of the "(p/n)" suffix
constexpr int kPageSymbolEmoticonMax = 5;  // characters drawn of a key's symbol
constexpr UINT32 kPageSymbolNoGcError = 131113;

const MCHAR kMyFavorite[] = {'M', 'y', ' ', 'f', 'a', 'v', 'o', 'r', 'i', 't', 'e', ' ', 0};

// Copies up to and including the closing zero with no length check, so the caller's buffer must
// hold the whole string plus one. The cast through unsigned char keeps bytes above 127 from being
// sign-extended into large character values.
void PsAscii(MCHAR* out, const char* in) {
  while ((*out++ = (MCHAR)(unsigned char)*in++) != 0) {
  }
}

// A null string counts as empty, so PsCat and the drawing code need no test of their own.
int PsLen(const MCHAR* s) {
  int n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  return n;
}

// Appends as much as fits and cuts the rest. out must already be terminated and have room for max
// + 1 characters: with max 40 the last zero can land at index 40. A null add leaves the text as it
// was, which covers a string resource that did not load.
void PsCat(MCHAR* out, int max, const MCHAR* add) {
  int n = PsLen(out);
  while (add != nullptr && *add != 0 && n < max) out[n++] = *add++;
  out[n] = 0;
}

// The key of a digit key code ('1' to '9' keys 0 to 8, '0' key 9); -1.
int PsKeyOfCode(UINT16 code) {
  if (code >= '1' && code <= '9') return code - '1';
  if (code == '0') return 9;
  return -1;
}

// The inverse of PsKeyOfCode: key 3 gives '4' and key 9 gives '0'. The key is not range checked,
// so callers pass 0 to 9.
UINT16 PsCodeOfKey(int key) { return key == 9 ? (UINT16)'0' : (UINT16)('1' + key); }

// Shared exit for a graphics context that could not be made: it logs the line and leaves one
// common error code for the caller of the popup. The text goes through "%s", so a percent sign in
// it is not taken as a format.
void PsNoGc(const char* line) {
  SysDebugPrintf(WS_CODE_INFO, "%s", line);
  SysSetLastError(kPageSymbolNoGcError);
}

}  // namespace

// ---- Adaptors -------------------------------------------------------------------------------

BOOL CWsEditPageSymbolPopupEventAdaptor::Resize(WmState* pState, const WmEvent& event) {
  // The popup lays itself out first; the keypad follows.
  CWmWindowEventAdaptor::Resize(pState, event);
  // The keypad origin is read again from the popup's shape values, and this result is returned in
  // place of the base class's.
  return m_popupInf->Resize();
}
// The adaptors hold no state besides the popup they forward to. Some handlers, such as Rotate and
// KeyReleased, can close the popup, which deletes both it and its adaptors, so a forwarder must
// not touch anything after its call returns.
BOOL CWsEditPageSymbolPopupEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  return m_popupInf->Draw(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::Show(WmState* pState, const WmEvent& event) {
  return m_popupInf->Show(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::Rotate(WmState* pState, const WmEvent& event) {
  return m_popupInf->Rotate(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::FocusIn(WmState* pState, const WmEvent& event) {
  return m_popupInf->FocusIn(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::FocusOut(WmState* pState, const WmEvent& event) {
  return m_popupInf->FocusOut(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchPressed(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchReleased(pState, event);
}
BOOL CWsEditPageSymbolPopupEventAdaptor::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchDoublePressed(pState, event);
}

// The title label is a window of its own with its own listeners, so the page arrows drawn on it
// get their touches here and not through the popup's touch handlers.
BOOL CWsEditPageSymbolTitleLabelEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  return m_popupInf->DrawForTitleLabel(pState, event);
}
BOOL CWsEditPageSymbolTitleLabelEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchPressedForTitleLabel(pState, event);
}
BOOL CWsEditPageSymbolTitleLabelEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_popupInf->TouchReleasedForTitleLabel(pState, event);
}

BOOL CWsEditPageSymbolEditEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  return m_popupInf->DrawForEdit(pState, event);
}
BOOL CWsEditPageSymbolEditEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  return m_popupInf->NotifyForEdit(pState, event);
}
// Key events arrive by the edit because FocusIn and FocusOut keep the focus there. The touch
// handlers call the same popup methods directly.
BOOL CWsEditPageSymbolEditEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->KeyPressed(pState, event);
}
BOOL CWsEditPageSymbolEditEventAdaptor::KeyReleased(WmState* pState, const WmEvent& event) {
  return m_popupInf->KeyReleased(pState, event);
}
BOOL CWsEditPageSymbolEditEventAdaptor::KeyLongPressed(WmState* pState, const WmEvent& event) {
  return m_popupInf->KeyLongPressed(pState, event);
}

// ---- Life cycle ------------------------------------------------------------------------------

CWsEditPageSymbolPopup* CWsEditPageSymbolPopup::Create(VEZU::CWmWindow* pParentEditWin) {
  // Returns the popup already open for this editor if there is one, otherwise a new one, or null
  // when any step fails. The object closes itself by deleting itself, so a caller must not keep
  // the pointer beyond OK or Cancel.
  if (!REQUIRE_TEXT(pParentEditWin != nullptr, "pParentEditWin != NULL")) return nullptr;
  WsEditWindowInfo info{};
  if (!CWsEdit::GetEditWindowInfo(pParentEditWin->GetHandle(), info) || info.edit == nullptr)
    return nullptr;
  // An editor has at most one popup. Initialize registers it with the editor as its last step, so
  // a second request finds it here.
  if (info.edit->GetPageSymbolPopup() != nullptr) return info.edit->GetPageSymbolPopup();
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pParentEditWin);
  if (pMain == nullptr) return nullptr;
  const HWIN hMain = pMain->GetHandle();
  const int left = WsGetShape(pParentEditWin, WS_SHAPE_EDITCOMMON_SYMBOL_POPUP_LEFT_MARGIN);
  const int top = WsGetShape(pParentEditWin, WS_SHAPE_EDITCOMMON_SYMBOL_POPUP_TOP_MARGIN);
  // The left margin is taken off on both sides but the top margin once, so the popup reaches the
  // bottom of the screen. With a 400 wide, 240 high screen and margins of 10 and 20 it is 380 by
  // 220.
  const WmRect rect = {left, top, CWsLibGetScreenWidth(hMain) - 2 * left,
                       CWsLibGetScreenHeight(hMain) - top};
  // The constructor does the whole opening and cannot return a result, so success is read from the
  // error code below.
  auto* p = new CWsEditPageSymbolPopup(rect, pParentEditWin);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS) {
    // What the failed opening made goes with it.
    p->Destroy();
    delete p;
    return nullptr;
  }
  // Shown after the constructor has finished, when the listeners, the text and the keypad origin
  // are in place, so the first drawing already has a full keypad.
  pWindowManager->_DrawWindow(p->m_hPopupWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(p->m_hPopupWin);
  return p;
}

CWsEditPageSymbolPopup::CWsEditPageSymbolPopup(const WmRect& rect,
                                               VEZU::CWmWindow* pParentEditWin) {
  // Pointers and handles get their empty values before Initialize runs. It can stop at any step,
  // and ReleaseResource then relies on -1 and null to tell what was never made.
  m_pEditEmoticonPopupEventAdaptor = nullptr;
  m_pEditSymbolTitleLabelEventAdaptor = nullptr;
  m_pEditSymbolEditAdaptor = nullptr;
  m_hPopupWin = m_hEdit = m_hTitleLabel = -1;
  m_parentEdit = WsEditWindowInfo{};
  m_symbolEdit = WsEditWindowInfo{};
  m_pSymbolScroll = nullptr;
  m_hTextEdit = -1;
  m_dspScrollbarRect = WmRect{};
  m_orgEditTextWordWrap = 0;
  m_orgPageStyle = WsEditAreaCharStyle{};
  m_bLongPressForClear = FALSE;
  m_currKeypadIndex = m_prevKeypadIndex = -1;
  BOOL ok = Initialize(rect, pParentEditWin);
  // Sets the keypad origin. It has to follow Initialize, which creates the popup window and fills
  // the key rectangles that Resize measures.
  if (ok) Resize();
  SetErrorCode(ok ? E_SUCCESS : E_FAILURE);
}

// After a normal close the resources are already gone and this second release finds empty handles
// and null pointers.
CWsEditPageSymbolPopup::~CWsEditPageSymbolPopup() { ReleaseResource(); }

// An editor with its own emoticons offers the plain symbols followed by those emoticons; any other
// editor offers the default table. Page count and key lookup both rest on this number, so they
// stay in step.
int CWsEditPageSymbolPopup::EntryCount() const {
  if (m_parentEdit.edit != nullptr && m_parentEdit.edit->IsExtensionEmoticonEnabled())
    return SYMBOL_NUMBER_MAX + m_parentEdit.edit->GetCountExtensionEmoticon();
  return PAGESYMBOL_ENTRY_DEFAULT;
}

BOOL CWsEditPageSymbolPopup::IsParentValid() const {
  return m_parentEdit.window != nullptr &&
         pWindowManager->IsWindowValid(m_parentEdit.window->GetHandle());
}

// Gives null for an index outside the table, -1 included, so callers can pass the result of
// GetRealSymbolIndex straight in and test the string.
const MCHAR* CWsEditPageSymbolPopup::EntryString(int index) const {
  if (index < 0 || index >= SYMBOL_CHARINFO_MAX) return nullptr;
  return CWsEditSymbolCharManager::GetSymbolCharInfo()[index].symbolString;
}

// Builds the popup in a fixed order, since later steps measure or use what earlier ones made. On
// failure it returns at once and undoes nothing; Create then calls Destroy, which takes down
// whatever exists. On success the editor knows the popup both by window handle and by instance.
BOOL CWsEditPageSymbolPopup::Initialize(const WmRect& rect, VEZU::CWmWindow* pParentEditWin) {
  const HWIN hParent = pParentEditWin->GetHandle();
  if (!CWsEdit::GetEditWindowInfo(hParent, m_parentEdit) || m_parentEdit.edit == nullptr)
    return FALSE;
  CWsEdit* pParent = m_parentEdit.edit;

  // 1. The keypad: 5 x 2 on a horizontal screen.
  const int keyW = WsGetShape(pParentEditWin, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_BUTTON_WIDTH);
  const int keyH = WsGetShape(pParentEditWin, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_BUTTON_HEIGHT);
  if (CWsLibIsScreenHorizontal(hParent)) {
    m_b5X2Arrayed = TRUE;
    m_nSymbolRowCount = 2;
    m_nSymbolColumnCount = 5;
  }
  for (int i = 0; i < PAGESYMBOL_KEY_COUNT; ++i)
    m_SymbolButtonRect[i] = {keyW * (i % 5), keyH * (i / 5), keyW, keyH};
  // Nine with the 3 x 3 setting, ten with 2 x 5. It limits both how many favourites are read and
  // how many are written back.
  m_nFrequentUsedSymbolMaxNumber = (unsigned)(m_nSymbolRowCount * m_nSymbolColumnCount);
  m_nCurrentSymbolPage = 0;

  // 2. The symbols this editor refuses.
  std::memset(m_pbSymbolDisabledInfo, 0, sizeof(m_pbSymbolDisabledInfo));
  // Marks in m_pbSymbolDisabledInfo the entries the parent editor does not take. Drawing dims
  // them, and both the press and the insertion refuse them.
  CWsEditSymbolCharManager symbols;
  symbols.InitSymbolCharInfo(hParent, m_pbSymbolDisabledInfo);

  // 3. The favourites (none with the editor's own emoticons).
  m_favoriteSymbols.clear();
  m_prevFavoriteSymbols.clear();
  if (!pParent->IsExtensionEmoticonEnabled()) {
    // m_favoriteSymbols changes with each insertion, while m_prevFavoriteSymbols stays as it was
    // at opening. The favourites page shows the second, so its keys do not change places while the
    // user types.
    InitFavoriteSymbolCharInfo();
    m_prevFavoriteSymbols = m_favoriteSymbols;
  }
  // Settled once for the life of the popup: a first favourite picked now does not add a page until
  // the next opening. When the page exists it is page 0 and moves the others up by one.
  m_bFavoritePageExisting = !m_prevFavoriteSymbols.empty();

  // 4. The popup window.
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hParent);
  CWsPopup* pPopup =
      CWsPopup::Create(hMain, PAGESYMBOL_POPUP_STYLE, rect.x, rect.y, rect.w, rect.h);
  if (pPopup == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditPageSymbolPopup::initialize: popup window of list creation failed.");
    return FALSE;
  }
  // Stored as soon as the window exists, so that a failure in a later step can still destroy it.
  m_hPopupWin = pPopup->GetHandle();
  m_pEditEmoticonPopupEventAdaptor = new CWsEditPageSymbolPopupEventAdaptor(this);
  // One adaptor object serves as three kinds of listener. Each cast picks the matching base, and
  // ReleaseResource has to use the same casts to remove them.
  if (m_pEditEmoticonPopupEventAdaptor == nullptr ||
      !pPopup->AddWindowListener(
          static_cast<VEZU::CWmWindowListener*>(m_pEditEmoticonPopupEventAdaptor)) ||
      !pPopup->AddFocusListener(
          static_cast<VEZU::CWmFocusListener*>(m_pEditEmoticonPopupEventAdaptor)) ||
      !pPopup->AddTouchListener(
          static_cast<VEZU::CWmTouchListener*>(m_pEditEmoticonPopupEventAdaptor)))
    return FALSE;
  pPopup->SetButtonText(0, RsrcLoadString(PAGESYMBOL_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(PAGESYMBOL_STR_CANCEL));
  const WmRect client = pPopup->GetClientRect();

  // 5. The title label.
  const int titleH = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_TITLE_HEIGHT);
  CWsLabel* pLabel =
      CWsLabel::Create(m_hPopupWin, PAGESYMBOL_TITLE_LABEL_STYLE, 0, 0, client.w, titleH);
  if (pLabel == nullptr) return FALSE;
  m_hTitleLabel = pLabel->GetHandle();
  const COLOR titleFg = WsGetColor(pPopup, WS_COLOR_WINSET_TITLE_TEXT_ENABLED);
  const COLOR titleBg = WsGetColor(pPopup, WS_COLOR_POPUP_BG);
  // Focused and unfocused colours are the same, so the title does not change its look when the
  // focus moves.
  pLabel->SetColorFocusedStyle(titleBg, 100, titleFg);
  pLabel->SetColorNoFocusedStyle(titleBg, 100, titleFg);
  pLabel->SetFgColor(titleFg);
  pLabel->SetBgColor(titleBg);
  m_pEditSymbolTitleLabelEventAdaptor = new CWsEditPageSymbolTitleLabelEventAdaptor(this);
  if (m_pEditSymbolTitleLabelEventAdaptor == nullptr ||
      !pLabel->AddWindowListener(
          static_cast<VEZU::CWmWindowListener*>(m_pEditSymbolTitleLabelEventAdaptor)) ||
      !pLabel->AddTouchListener(
          static_cast<VEZU::CWmTouchListener*>(m_pEditSymbolTitleLabelEventAdaptor)))
    return FALSE;

  // 6. The rectangles of the client area.
  auto shape = [&](INT32 id) { return WsGetShape(pPopup, id); };
  const HFNT hSymbolFont = WsEditPopupFont(WS_FONT_EDITFIELD_SYMBOL);
  // The height of the text band: one line of the symbol font plus the four margins around it. A 20
  // high font with margins of 3, 2, 3 and 2 gives 30.
  const int borderH = shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_TOP_MARGIN) +
                      WmGetFontMaxHeight(hSymbolFont) +
                      shape(WS_SHAPE_EDITFIELD_ON_POPUP_TOP_MARGIN) +
                      shape(WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_BOTTOM_MARGIN) +
                      shape(WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN);
  m_dspTextBorderRect = {0, titleH, client.w, borderH};
  const WmRect& b = m_dspTextBorderRect;
  WsEditPopupBandRects(pPopup, b, &m_dspTextBoxRect, &m_dspTextRect);
  m_dspSymbolBoxRect = {2, b.h, b.w - 4, client.h - b.h};

  // 7. The pages.
  const int entries = EntryCount();
  // Rounds up so that a partly filled last page counts. With ten keys, 95 entries give (95 + 9) /
  // 10 = 10 pages, and a favourites page makes 11.
  m_totalPageNumber = (entries + PAGESYMBOL_KEY_COUNT - 1) / PAGESYMBOL_KEY_COUNT +
                      (m_bFavoritePageExisting ? 1 : 0);

  // 8. The popup's own edit.
  const INT32 parentStyle = m_parentEdit.window->GetWindowStyle();
  // Insets the edit by 6 on the left and 10 on the right of the band: a band 300 wide leaves an
  // edit of 284.
  const WmRect er = {b.x + 6, b.y, b.w - 16, b.h};
  // A password field gets a password field in the popup too, so the copied text keeps that style.
  // Every other editor, plain edit fields included, gets an edit area here, which is why later
  // code checks m_symbolEdit.type separately from m_parentEdit.type.
  if (m_parentEdit.type == WINDOW_EDITFIELD && (parentStyle & EDITFIELD_STYLE_PASSWORD)) {
    INT32 style = EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_INPUTBOX | EDITFIELD_STYLE_SYMBOL;
    if (parentStyle & EDITFIELD_STYLE_INDEX) style |= EDITFIELD_STYLE_INDEX;
    CWsEditField* f = CWsEditField::Create(m_hPopupWin, style, er.x, er.y, er.w, er.h);
    if (f == nullptr) return FALSE;
    m_hEdit = f->GetHandle();
  } else {
    const INT32 style =
        EDITAREA_STYLE_DRAW_BORDER | EDITAREA_STYLE_POPUP | EDITAREA_STYLE_NOSCROLL |
        ((parentStyle & (0x0002 | 0x1000)) ? EDITAREA_STYLE_INDEX : EDITAREA_STYLE_NOINDEX);
    CWsEditArea* a = CWsEditArea::Create(m_hPopupWin, style, er.x, er.y, er.w, er.h);
    if (a == nullptr) return FALSE;
    a->EnableTensionEffect(FALSE);
    m_hEdit = a->GetHandle();
  }
  // Fills in the window, edit and object pointers through which the rest of the code reaches the
  // popup's edit.
  if (!CWsEdit::GetEditWindowInfo(m_hEdit, m_symbolEdit)) return FALSE;
  m_symbolEdit.window->SetFont(hSymbolFont);
  m_pEditSymbolEditAdaptor = new CWsEditPageSymbolEditEventAdaptor(this);
  if (m_pEditSymbolEditAdaptor == nullptr ||
      !m_symbolEdit.window->AddWindowListener(
          static_cast<VEZU::CWmWindowListener*>(m_pEditSymbolEditAdaptor)) ||
      !m_symbolEdit.window->AddKeyListener(
          static_cast<VEZU::CWmKeyListener*>(m_pEditSymbolEditAdaptor)) ||
      !m_symbolEdit.window->AddTouchListener(
          static_cast<VEZU::CWmTouchListener*>(m_pEditSymbolEditAdaptor)))
    return FALSE;
  // Recorded before the application is notified below, so the editor already knows the popup's
  // handle if it is asked during that call.
  pParent->SetSymbolPopupHandle(m_hPopupWin);

  // 9. The editor's text, unless the application takes the popup's edit.
  m_hBackupCursorPos = 0;
  // The editor's cursor at opening. It places the popup's cursor below, and Close compares the
  // final position with it.
  pParent->GetImeCursorPos(&m_hBackupCursorPos);
  BOOL bUserControlled = FALSE;
  // The application may answer by setting bUserControlled, which means that it fills and reads the
  // popup's edit itself. No text is then copied in here or back in Close.
  pWindowManager->NotifyWindow(hParent, m_hEdit, EDIT_NOTIFY_SYMBOL_CREATED, (ULONG)m_hEdit, 0,
                               &bUserControlled);
  // The notification runs application code, which may have closed the window, so the handle is
  // checked before m_symbolEdit is used again.
  if (!pWindowManager->IsWindowValid(m_hEdit)) return FALSE;
  CWsEdit* pEdit = m_symbolEdit.edit;
  if (!bUserControlled) {
    // The character mode, length limit, counting callback and capacity come before the text, so
    // the copy is entered under the editor's own rules.
    pEdit->SetCharacterModeByCompute(pParent->GetCharacterModeByCompute());
    pEdit->SetLimitLengthAndInitText(pParent->GetLimitLength());
    pEdit->SetUserRemainCalcCallback(pParent->GetUserRemainCalcCallback());
    pEdit->SetUserCapacity(pParent->GetUserCapacity());
    CopyText2SymbolPopupFromOrgEdit();
  } else {
    m_bUsedUserControlledEdit = TRUE;
  }

  // 10. Symbol mode, focus, and the editor's record of the popup.
  if (m_symbolEdit.type == WINDOW_EDITAREA)
    static_cast<CWsEditArea*>(m_symbolEdit.pEditObject)->InitBeforeFirstDrawing();
  else
    static_cast<CWsEditField*>(m_symbolEdit.pEditObject)->InitBeforeFirstDrawing();
  if (!bUserControlled) {
    // The popup's text starts at m_orgEditCurrentTextStart of the editor's page, so the cursor is
    // moved by that much: cursor 12 in a run starting at 5 becomes 7. For an edit field the start
    // is 0. Close adds the same value back.
    const int cursor = m_hBackupCursorPos - m_orgEditCurrentTextStart;
    if (m_symbolEdit.type == WINDOW_EDITAREA) {
      auto* pArea = static_cast<CWsEditArea*>(m_symbolEdit.pEditObject);
      pArea->SetCursorPosByCompute(cursor);
      // The popup's area takes the editor's page font and colour.
      if ((m_orgPageStyle.flags & EDITAREA_STYLE_HAS_FONT) != 0)
        pArea->SetPageFont(m_orgPageStyle.hFont, EDITAREA_NO_PAGE);
      if ((m_orgPageStyle.flags & EDITAREA_STYLE_HAS_COLOR) != 0)
        pArea->SetPageFontColor(m_orgPageStyle.color, EDITAREA_NO_PAGE);
    } else {
      static_cast<CWsEditField*>(m_symbolEdit.pEditObject)->SetCursorPosByCompute(cursor);
    }
  }
  // ProcessKeyEvent asserts that this edit is in symbol input mode when a key reaches it.
  pEdit->SetSymbolMode(TRUE);
  pEdit->SetSymbolModeType(EDIT_SYMBOLMODE_NORMAL);
  // The key listener sits on the edit, so the edit needs the focus for the digit, arrow and OK
  // keys to reach the popup.
  pWindowManager->_SetFocusWindow(m_hEdit, __FILE__, __LINE__);
  pPopup->SetDoClipping(FALSE);
  // ReleaseResource takes this mark off again before it destroys the window.
  pPopup->SetReservedByWindowSet(TRUE);
  m_currKeypadIndex = m_prevKeypadIndex = -1;
  std::memset(m_bSymbolKeypadSelected, 0, sizeof(m_bSymbolKeypadSelected));
  m_bDisableButtonTouched = m_bPageUpPressed = m_bPageDownPressed = FALSE;
  m_bEnableSymbolPageIndex = pParent->IsSymbolIndexEnabled();
  // Last, so that Create does not hand out a popup that is still half built.
  pParent->SetPopupInstance(ID_PAGE_SYMBOL_POPUP, this);
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::Resize() {
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return TRUE;
  // The keypad is five keys wide and two high, all of key 0's size. Keys of 40 by 30 give 200 by
  // 60. Drawing and FindButtonIndex both start from this origin.
  m_keypadRect = {WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_START_X),
                  WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_START_Y),
                  5 * m_SymbolButtonRect[0].w, 2 * m_SymbolButtonRect[0].h};
  return TRUE;
}

// Takes the editor out of symbol mode and lets it forget the popup, then frees the windows. It
// does not delete the object; Create or the closing methods do that afterwards. If the editor's
// window has gone, the editor is left alone.
void CWsEditPageSymbolPopup::Destroy() {
  if (IsParentValid()) {
    CWsEdit* pParent = m_parentEdit.edit;
    WsEditLeaveSymbolMode(pParent);
    pParent->SetSymbolModeType(EDIT_SYMBOLMODE_NORMAL);
    pParent->SetSymbolPopupHandle(-1);
    // After a failed opening the popup was not registered, so the record is removed just when it
    // is this object.
    if (pParent->GetPageSymbolPopup() == this) pParent->DeletePopupInstance(ID_PAGE_SYMBOL_POPUP);
  }
  ReleaseResource();
}

// Runs from Destroy and again from the destructor. The order matters: listeners off, window
// destroyed, adaptors deleted, because a window that still held a deleted adaptor would call into
// freed memory. m_favoriteSymbols is left untouched, since Close saves it after Destroy.
void CWsEditPageSymbolPopup::ReleaseResource() {
  // The windows hold the adaptors: they let go of them first.
  if (VEZU::CWmWindow* pEdit = pWindowManager->GetWindow(m_hEdit)) {
    // The adaptor has several listener bases at different addresses, so each removal passes the
    // same base pointer that was added.
    pEdit->RemoveListener(static_cast<VEZU::CWmWindowListener*>(m_pEditSymbolEditAdaptor),
                          LISTENER_TYPE_WINDOW);
    pEdit->RemoveListener(static_cast<VEZU::CWmKeyListener*>(m_pEditSymbolEditAdaptor),
                          LISTENER_TYPE_KEY);
    pEdit->RemoveListener(static_cast<VEZU::CWmTouchListener*>(m_pEditSymbolEditAdaptor),
                          LISTENER_TYPE_TOUCH);
  }
  if (VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hTitleLabel)) {
    pLabel->RemoveListener(
        static_cast<VEZU::CWmWindowListener*>(m_pEditSymbolTitleLabelEventAdaptor),
        LISTENER_TYPE_WINDOW);
    pLabel->RemoveListener(
        static_cast<VEZU::CWmTouchListener*>(m_pEditSymbolTitleLabelEventAdaptor),
        LISTENER_TYPE_TOUCH);
  }
  if (VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin)) {
    pPopup->RemoveListener(static_cast<VEZU::CWmWindowListener*>(m_pEditEmoticonPopupEventAdaptor),
                           LISTENER_TYPE_WINDOW);
    pPopup->RemoveListener(static_cast<VEZU::CWmFocusListener*>(m_pEditEmoticonPopupEventAdaptor),
                           LISTENER_TYPE_FOCUS);
    pPopup->RemoveListener(static_cast<VEZU::CWmTouchListener*>(m_pEditEmoticonPopupEventAdaptor),
                           LISTENER_TYPE_TOUCH);
    // A popup that did not open completely still has its window.
    static_cast<CWsPopup*>(pPopup)->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(m_hPopupWin, 1, 0, __FILE__, __LINE__);
  }
  // Emptied so that a second run does not reach the old windows, and so that a late handler finds
  // no popup or edit.
  m_hPopupWin = m_hEdit = m_hTitleLabel = -1;
  delete m_pEditEmoticonPopupEventAdaptor;
  m_pEditEmoticonPopupEventAdaptor = nullptr;
  delete m_pEditSymbolTitleLabelEventAdaptor;
  m_pEditSymbolTitleLabelEventAdaptor = nullptr;
  delete m_pEditSymbolEditAdaptor;
  m_pEditSymbolEditAdaptor = nullptr;
  m_prevFavoriteSymbols.clear();
}

// ---- Favourites ---------------------------------------------------------------------------------

BOOL CWsEditPageSymbolPopup::InitFavoriteSymbolCharInfo() {
  // Reads the saved list, most recent first. Entries beyond m_nFrequentUsedSymbolMaxNumber are
  // dropped, so a list saved with ten is cut to nine when the limit is nine. The result is TRUE
  // even when nothing usable was found.
  char text[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_EDIT_FAVORITE_SYMBOLS, text);
  m_favoriteSymbols.clear();
  // Tokens between colons; an empty token or an index outside the table
  // is skipped and reading goes on with the next one.
  const char* p = text;
  // For ":12:x5::7" this yields 12 and 7, as long as both lie inside the default table: "x5" fails
  // the digit test and the empty token is passed over.
  while (*p != 0) {
    while (*p == m_favoriteSeparator[0]) ++p;
    if (*p == 0) break;
    unsigned value = 0;
    BOOL bDigits = TRUE;
    BOOL bBig = FALSE;
    const char* start = p;
    for (; *p != 0 && *p != m_favoriteSeparator[0]; ++p) {
      // A wrong character spoils the whole token but the scan goes on to the next colon, so the
      // rest of the token is not read as a new number.
      if (*p < '0' || *p > '9') {
        bDigits = FALSE;
        continue;
      }
      // The value stops growing once it has reached the table size, so a long run of digits cannot
      // overflow and wrap round to a valid index.
      if (value >= PAGESYMBOL_ENTRY_DEFAULT)
        bBig = TRUE;
      else
        value = value * 10 + (unsigned)(*p - '0');
    }
    if (bDigits && !bBig && p > start && value < PAGESYMBOL_ENTRY_DEFAULT &&
        m_favoriteSymbols.size() < m_nFrequentUsedSymbolMaxNumber)
      m_favoriteSymbols.push_back(value);
  }
  return TRUE;
}

// Keeps the list in order of last use without duplicates from insertion: adding 9 to 4, 9, 2 gives
// 9, 4, 2. The list may grow past the limit while the popup is open; SaveFavorites cuts it.
BOOL CWsEditPageSymbolPopup::AddSymbolIndexToFavorites(int index) {
  if (index < 0) return FALSE;
  for (auto it = m_favoriteSymbols.begin(); it != m_favoriteSymbols.end(); ++it) {
    if (*it == (unsigned)index) {
      // Erasing invalidates the iterator, so the loop has to end here.
      m_favoriteSymbols.erase(it);
      break;
    }
  }
  m_favoriteSymbols.push_front((unsigned)index);
  return TRUE;
}

// Writes the list as in ":9:4:2", newest first, so the cut at the limit loses the oldest. The list
// is emptied afterwards.
void CWsEditPageSymbolPopup::SaveFavorites() {
  char text[NV_STR_LEN_MAX + 1] = {};
  unsigned written = 0;
  for (unsigned index : m_favoriteSymbols) {
    if (written >= m_nFrequentUsedSymbolMaxNumber) break;
    // An index outside the default table is passed over without counting towards the limit; the
    // reader would reject it anyway.
    if (index >= PAGESYMBOL_ENTRY_DEFAULT) continue;
    char entry[16];
    std::snprintf(entry, sizeof(entry), "%s%u", m_favoriteSeparator, index);
    // Stops before an entry that does not fit whole. A cut one such as ":12" for ":123" would be
    // read back as a different symbol.
    if (std::strlen(text) + std::strlen(entry) > NV_STR_LEN_MAX) break;
    std::strcat(text, entry);
    ++written;
  }
  NvSetString(NV_EDIT_FAVORITE_SYMBOLS, text);
  NvFlush();
  m_favoriteSymbols.clear();
}

// ---- Pages ------------------------------------------------------------------------------------

int CWsEditPageSymbolPopup::GetRealSymbolIndex(int key) const {
  // Turns a key on the current page into a table index, or -1 for a key with nothing behind it.
  // With a favourites page, key 3 on page 2 is entry 3 + 10 * (2 - 1) = 13; without one it is 23.
  if (key < 0 || key >= PAGESYMBOL_KEY_COUNT) return -1;
  if (m_bFavoritePageExisting && m_nCurrentSymbolPage == 0)
    return key < (int)m_prevFavoriteSymbols.size() ? (int)m_prevFavoriteSymbols[key] : -1;
  const int page = m_nCurrentSymbolPage - (m_bFavoritePageExisting ? 1 : 0);
  const int index = key + PAGESYMBOL_KEY_COUNT * page;
  return index < EntryCount() ? index : -1;
}

// The favourites page can be page 0 and moves the first emoticon page up by one, so the limit is
// worked out with the same shift as in GetRealSymbolIndex.
int CWsEditPageSymbolPopup::GetCurrentPageKind() const {
  if (m_bFavoritePageExisting && m_nCurrentSymbolPage == 0) return PAGESYMBOL_KIND_FAVORITE;
  const int first = PAGESYMBOL_FIRST_EMOTICON_PAGE + (m_bFavoritePageExisting ? 1 : 0);
  return m_nCurrentSymbolPage >= first ? PAGESYMBOL_KIND_EMOTICON : PAGESYMBOL_KIND_SYMBOL;
}

BOOL CWsEditPageSymbolPopup::PageToggle() {
  // From the emoticons it goes to page 0, which is the favourites page if there is one and else
  // the first symbol page. From favourites or symbols it goes to the first emoticon page.
  if (GetCurrentPageKind() == PAGESYMBOL_KIND_EMOTICON)
    m_nCurrentSymbolPage = 0;
  else
    m_nCurrentSymbolPage = PAGESYMBOL_FIRST_EMOTICON_PAGE + (m_bFavoritePageExisting ? 1 : 0);
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::MovePage(int delta) {
  if (m_totalPageNumber <= 0) return FALSE;
  // Wraps at both ends. The total is added before the remainder because page 0 with delta -1 would
  // otherwise give -1: with 5 pages, (0 - 1 + 5) % 5 is 4, and (4 + 1 + 5) % 5 is 0. This holds
  // for steps no larger than the page count.
  m_nCurrentSymbolPage = (m_nCurrentSymbolPage + delta + m_totalPageNumber) % m_totalPageNumber;
  return TRUE;
}

int CWsEditPageSymbolPopup::FindButtonIndex(int x, int y) const {
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return -1;
  // Takes off the popup's position, its client origin and the keypad origin, which leaves a point
  // in the coordinates of m_SymbolButtonRect. A touch at x 60 with 10, 5 and 3 taken off is 42,
  // which is the second column of 40 wide keys.
  const int px = x - (pPopup->GetAbsRect().x + pPopup->GetClientRect().x) - m_keypadRect.x;
  const int py = y - (pPopup->GetAbsRect().y + pPopup->GetClientRect().y) - m_keypadRect.y;
  for (int i = 0; i < PAGESYMBOL_KEY_COUNT; ++i) {
    const WmRect& r = m_SymbolButtonRect[i];
    // The right and bottom edges are excluded, so a point on the border of two keys belongs to one
    // of them.
    if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h) return i;
  }
  return -1;
}

int CWsEditPageSymbolPopup::CheckPageUpDownButtonPressed(int x, int y) const {
  auto inside = [&](const WmRect& r) {
    // An arrow whose bitmap has not been drawn yet has no area, and the width test keeps it from
    // being hit. The point is in title label coordinates, like the rectangles stored by
    // DrawPageMoveButtons.
    return r.w > 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  };
  if (inside(m_rectPageUpButton)) return PAGESYMBOL_ARROW_UP;
  if (inside(m_rectPageDownButton)) return PAGESYMBOL_ARROW_DOWN;
  return PAGESYMBOL_ARROW_NONE;
}

// ---- Drawing ------------------------------------------------------------------------------------

BOOL CWsEditPageSymbolPopup::DrawSymbolKeypadButton(HGC hGC, int key) {
  if (key < 0 || key >= PAGESYMBOL_KEY_COUNT) return FALSE;
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  const WmRect& k = m_SymbolButtonRect[key];
  const int x = m_keypadRect.x + k.x;
  const int y = m_keypadRect.y + k.y;
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, file);
  const BOOL bSelected = m_bSymbolKeypadSelected[key];
  INT32 bmp;
  if (bSelected)
    bmp = NvGetInt(NV_SI_MY_THEME_STYLE) == PAGESYMBOL_THEME_YOUTH
              ? PAGESYMBOL_BMP_KEY_SELECTED_YOUTH
              : PAGESYMBOL_BMP_KEY_SELECTED;
  else if (key == 0)
    bmp = PAGESYMBOL_BMP_KEY_FIRST;
  else if (key <= 3)
    bmp = PAGESYMBOL_BMP_KEY_FIRST + 1;
  else
    bmp = PAGESYMBOL_BMP_KEY_FIRST + (key == 4 ? 2 : key == 5 ? 3 : key <= 8 ? 4 : 5);
  // Loaded and freed for each key at each drawing, so every path after this point has to release
  // it; here that happens right after the bitmap is drawn.
  WmBitmap* pbmButton = _RsrcLoadWindowBitmap(file, bmp);
  if (pbmButton == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditPageSymbolPopup::DrawSymbolKeypadButton: pbmButton Bitmap Pointer is "
                   "Null\n");
    return FALSE;
  }
  WmDrawBitmap(hGC, x, y, pbmButton);
  RsrcFreeBitmap(pbmButton);

  const int index = GetRealSymbolIndex(key);
  const MCHAR* symbol = EntryString(index);
  // This test also covers index -1, for which EntryString gives null, so the disabled flags below
  // are not read with a negative index.
  if (symbol == nullptr || symbol[0] == 0) return TRUE;
  const BOOL bDisabled = m_pbSymbolDisabledInfo[index];

  // The key number in the top left corner.
  MCHAR number[4];
  PsAscii(number, key == 9   ? "0"
                  : key == 0 ? "1"
                  : key == 1 ? "2"
                  : key == 2 ? "3"
                  : key == 3 ? "4"
                  : key == 4 ? "5"
                  : key == 5 ? "6"
                  : key == 6 ? "7"
                  : key == 7 ? "8"
                             : "9");
  const HFNT hTitleFont = WsEditPopupFont(WS_FONT_EDITCOMMON_SYMBOL_KEYPAD_TITLE);
  WmSetFont(hGC, hTitleFont);
  WmSetFgColor(hGC, WsGetColor(pPopup, bSelected   ? WS_COLOR_VE_SELECTED_BUTTON_TITLE_TEXT
                                       : bDisabled ? WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT
                                                   : WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT));
  INT32 nw = 0, nh = 0;
  WmGetGCTextExtentN(hGC, number, PsLen(number), &nw, &nh);
  const int nx =
      x + (PsLen(number) == 1 ? WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_KEYPAD_BUTTON_MARGIN)
                              : 0);
  // The number sits a seventh of the free height from the top: in a key 50 high with text 15 high
  // that is 5.
  WmDrawText(hGC, nx, y + (k.h - nh) / 7, number);

  // The symbol (at most five characters) centred in the key.
  MCHAR text[kPageSymbolEmoticonMax + 1] = {};
  // Long emoticons are cut to five characters on the key alone; ProcessKeyEvent inserts the longer
  // string. The length also chooses the font, one for single symbols and another for emoticons.
  int n = 0;
  while (n < kPageSymbolEmoticonMax && symbol[n] != 0) {
    text[n] = symbol[n];
    ++n;
  }
  WmSetFont(hGC, WsEditPopupFont(n == 1 ? WS_FONT_EDITCOMMON_SYMBOL_KEYPAD_STRING
                                        : WS_FONT_EDITCOMMON_SYMBOL_KEYPAD_EMOTICON_STRING));
  WmSetFgColor(hGC, WsGetColor(pPopup, bSelected   ? WS_COLOR_VE_SELECTED_BUTTON_INPUT_TEXT
                                       : bDisabled ? WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT
                                                   : WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT));
  INT32 tw = 0, th = 0;
  WmGetGCTextExtentN(hGC, text, n, &tw, &th);
  // Centres the text, and starts it at the key's edge when it is larger than the key. Text 24 wide
  // in a 40 wide key starts 8 in.
  WmDrawText(hGC, x + (tw < k.w ? (k.w - tw) / 2 : 0), y + (th < k.h ? (k.h - th) / 2 : 0), text);
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::DrawSymbolKeypad(HGC hGC) {
  BOOL ok = TRUE;
  // The draw call stands before the && so that the remaining keys are still painted after one has
  // failed.
  for (int i = 0; i < PAGESYMBOL_KEY_COUNT; ++i) ok = DrawSymbolKeypadButton(hGC, i) && ok;
  return ok;
}

// Brings one painted key to the screen, so a press need not refresh the whole popup. Key -1 stands
// for no key and succeeds without work.
BOOL CWsEditPageSymbolPopup::ShowSymbolKeypadButton(HGC hGC, int key) {
  if (key == -1) return TRUE;
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg("CWsEditPageSymbolPopup::ShowSymbolKeypadButton : invalid GC handler = %d\n",
                      (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
    return FALSE;
  }
  if (key < 0 || key >= PAGESYMBOL_KEY_COUNT) return FALSE;
  const WmRect& k = m_SymbolButtonRect[key];
  return WmShowGCRectArea(hGC, m_keypadRect.x + k.x, m_keypadRect.y + k.y, k.w, k.h);
}

// Puts the page's name in the label, with "(p/n)" behind it when the editor has page numbers
// enabled. It sets the text without painting, so it has to run before the label draws itself.
BOOL CWsEditPageSymbolPopup::DrawPageTitle() {
  auto* pLabel = static_cast<CWsLabel*>(pWindowManager->GetWindow(m_hTitleLabel));
  if (pLabel == nullptr) return FALSE;
  MCHAR title[kPageSymbolTitleMax + 1] = {};
  const int kind = GetCurrentPageKind();
  if (kind == PAGESYMBOL_KIND_FAVORITE) {
    PsCat(title, kPageSymbolTitleMax, kMyFavorite);
  } else {
    PsCat(title, kPageSymbolTitleMax,
          RsrcLoadString(kind == PAGESYMBOL_KIND_SYMBOL ? PAGESYMBOL_STR_SYMBOLS
                                                        : PAGESYMBOL_STR_EMOTICONS));
    const MCHAR space[] = {' ', 0};
    PsCat(title, kPageSymbolTitleMax, space);
  }
  if (m_bEnableSymbolPageIndex) {
    // The number is formatted into a larger buffer and then cut to ten characters so that it fits
    // wide. "(100/1000)" just fits, while "(1000/1000)" would lose its closing bracket.
    char index[kPageSymbolIndexMax + 8];
    std::snprintf(index, sizeof(index), "(%d/%d)", m_nCurrentSymbolPage + 1, m_totalPageNumber);
    index[kPageSymbolIndexMax] = 0;
    MCHAR wide[kPageSymbolIndexMax + 1];
    PsAscii(wide, index);
    PsCat(title, kPageSymbolTitleMax, wide);
  }
  pLabel->SetAlign(2, 32);
  pLabel->SetText(title);
  return TRUE;
}

// Draws both arrows on the title label and records where they are. TouchPressedForTitleLabel
// depends on these rectangles, so the arrows react to touches after the first drawing. If a bitmap
// is not found, that arrow keeps its former rectangle and the result is FALSE.
BOOL CWsEditPageSymbolPopup::DrawPageMoveButtons(BOOL bUpPressed, BOOL bDownPressed) {
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr || !pWindowManager->IsWindowValid(m_hTitleLabel)) return FALSE;
  const HGC hGC = WmCreateClientGC(m_hTitleLabel);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::DrawPageMoveButtons : can't create GC\n");
    return FALSE;
  }
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, file);
  const BOOL bYouth = NvGetInt(NV_SI_MY_THEME_STYLE) == PAGESYMBOL_THEME_YOUTH;
  const int left = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_PAGEMOVE_BUTTON_LEFT_MARGIN);
  const int top = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_SYMBOL_PAGEMOVE_BUTTON_TOP_MARGIN);
  BOOL ok = TRUE;
  const INT32 up =
      bUpPressed ? (bYouth ? PAGESYMBOL_BMP_PAGE_UP_PRESSED_YOUTH : PAGESYMBOL_BMP_PAGE_UP_PRESSED)
                 : PAGESYMBOL_BMP_PAGE_UP;
  const INT32 down = bDownPressed ? (bYouth ? PAGESYMBOL_BMP_PAGE_DOWN_PRESSED_YOUTH
                                            : PAGESYMBOL_BMP_PAGE_DOWN_PRESSED)
                                  : PAGESYMBOL_BMP_PAGE_DOWN;
  if (WmBitmap* pbm = _RsrcLoadWindowBitmap(file, up)) {
    m_rectPageUpButton = {left, top, pbm->rectW, pbm->rectH};
    WmDrawBitmap(hGC, left, top, pbm);
    RsrcFreeBitmap(pbm);
  } else {
    ok = FALSE;
  }
  if (WmBitmap* pbm = _RsrcLoadWindowBitmap(file, down)) {
    // Mirrors the left margin on the right side: a client width of 300, a bitmap 30 wide and a
    // margin of 8 give x 262. The label was created as wide as the popup's client area, so this
    // also holds in label coordinates.
    const int x = pPopup->GetClientRect().w - pbm->rectW - left;
    m_rectPageDownButton = {x, top, pbm->rectW, pbm->rectH};
    WmDrawBitmap(hGC, x, top, pbm);
    RsrcFreeBitmap(pbm);
  } else {
    ok = FALSE;
  }
  if (!ok)
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditPageSymbolPopup::DrawPageMoveButtons: pbmSym5X2BG Bitmap Pointer is "
                   "Null\n");
  WmDeleteGC(hGC);
  return ok;
}

BOOL CWsEditPageSymbolPopup::ShowPageMoveButtons() {
  // Comes first because it fills the two rectangles that are brought to the screen below.
  if (!DrawPageMoveButtons(m_bPageUpPressed, m_bPageDownPressed)) return FALSE;
  const HGC hGC = WmCreateClientGC(m_hTitleLabel);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::DrawPageMoveButtons : can't create GC\n");
    return FALSE;
  }
  const WmRect& u = m_rectPageUpButton;
  const WmRect& d = m_rectPageDownButton;
  WmShowGCRectArea(hGC, u.x, u.y, u.w, u.h);
  WmShowGCRectArea(hGC, d.x, d.y, d.w, d.h);
  WmDeleteGC(hGC);
  return TRUE;
}

// Draws a one pixel frame on the edit's outermost pixels, hence the - 1. It has to follow the
// edit's own drawing, which would otherwise paint over it.
BOOL CWsEditPageSymbolPopup::DrawEditBorder() {
  const VEZU::CWmWindow* pEdit = pWindowManager->GetWindow(m_hEdit);
  if (pEdit == nullptr) return FALSE;
  const HGC hGC = WmCreateClientGC(m_hEdit);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::DrawEditBorder: can't create GC\n");
    return FALSE;
  }
  const WmRect& c = pEdit->GetClientRect();
  WmSetFgColor(hGC, 0xFFFF);
  WmDrawLine(hGC, 0, 0, c.w - 1, 0);
  WmDrawLine(hGC, 0, 0, 0, c.h - 1);
  WmDrawLine(hGC, c.w - 1, 0, c.w - 1, c.h - 1);
  WmDrawLine(hGC, 0, c.h - 1, c.w - 1, c.h - 1);
  WmDeleteGC(hGC);
  return TRUE;
}

// Repaints the popup after a page turn without going through the popup window's own draw handler,
// so the frame and the buttons are not drawn again.
BOOL CWsEditPageSymbolPopup::DrawMinimumWhenPageChanged() {
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::Draw: can't create GC\n");
    return FALSE;
  }
  const WmRect& c = pPopup->GetClientRect();
  // The fill covers the whole client area, including the places of the edit and the title, so
  // these two and the keypad must be painted after it. Redrawing the label also brings the new
  // title and page number.
  WmDrawFilledRect(hGC, WsGetColor(pPopup, WS_COLOR_POPUP_BG), 0, 0, c.w, c.h);
  pWindowManager->_DrawWindow(m_hEdit, TRUE, __FILE__, __LINE__);
  pWindowManager->_DrawWindow(m_hTitleLabel, TRUE, __FILE__, __LINE__);
  DrawSymbolKeypad(hGC);
  WmShowGCRectArea(hGC, 0, 0, c.w, c.h);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Handlers of the popup window ------------------------------------------------------------

BOOL CWsEditPageSymbolPopup::Draw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  // The popup paints its background and buttons first; the keypad goes on top and would be covered
  // in the other order.
  const BOOL result = pPopup->CallNextListener(pState, event);
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::Draw: can't create GC\n");
    return FALSE;
  }
  DrawSymbolKeypad(hGC);
  WmDeleteGC(hGC);
  return result;
}

BOOL CWsEditPageSymbolPopup::Show(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  return pPopup != nullptr && pPopup->CallNextListener(pState, event);
}

BOOL CWsEditPageSymbolPopup::Rotate(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  const BOOL result = pPopup->CallNextListener(pState, event);
  // The five by two keypad is meant for the horizontal screen, so turning away from it cancels the
  // popup. That call deletes the object, which is why the result is held in a local variable and
  // no member is used afterwards.
  if (!CWsLibIsScreenHorizontal(m_hPopupWin)) CancelSymbolPopup(FALSE);
  return result;
}

BOOL CWsEditPageSymbolPopup::FocusIn(WmState*, const WmEvent& event) {
  const HWIN hWin = event.focus.hDestWindow;
  if (!pWindowManager->IsWindowValid(hWin)) {
    _SysSaveAssertMsg("CWsEditPageSymbolPopup::focusIn : hWin = %d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWin)");
    return FALSE;
  }
  // The popup does not keep the focus itself but passes it to the edit, where the key listener is.
  if (pWindowManager->IsWindowValid(m_hEdit))
    pWindowManager->_SetFocusWindow(m_hEdit, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::FocusOut(WmState* pState, const WmEvent& event) {
  // Losing the focus is handled like gaining it: the focus is put back on the edit while that
  // window exists.
  return FocusIn(pState, event);
}

// Turns a touch on a key into the press of its digit and handles it directly, so a touched key and
// a typed digit take the same path. A touch outside the keys gives FALSE.
BOOL CWsEditPageSymbolPopup::TouchPressed(WmState* pState, const WmEvent& event) {
  const int key = FindButtonIndex(event.touch.rectX, event.touch.rectY);
  if (key == -1) return FALSE;
  WmEvent press = event;
  press.key.type = EV_KEY_PRESSED;
  press.key.hDestWindow = m_hEdit;
  press.key.keyCode = PsCodeOfKey(key);
  press.key.state = 0;
  press.key.param = 0;
  return KeyPressed(pState, press);
}

BOOL CWsEditPageSymbolPopup::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  // The second of two quick taps arrives as a double press. Treating it as a normal press lets
  // fast tapping insert a symbol for each tap.
  return TouchPressed(pState, event);
}

// Acts out the release of a key for the touch handlers. It passes a null state, which is enough
// for digits and page arrows; clear, left and right hand the state on to the edit, so they must
// not be sent this way.
BOOL CWsEditPageSymbolPopup::SendReleasedKey(UINT16 code) {
  WmEvent release{};
  release.key.type = EV_KEY_RELEASED;
  release.key.hDestWindow = m_hPopupWin;
  release.key.hDestEventHandler = pWindowManager->GetEventHandlerByWindowHandle(m_hPopupWin);
  release.key.keyCode = code;
  const BOOL result = KeyReleased(nullptr, release);
  __AppSndPlayEffectSound(PAGESYMBOL_EFFECT_SOUND_TOUCH, nullptr, nullptr, TRUE);
  return result;
}

BOOL CWsEditPageSymbolPopup::TouchReleased(WmState*, const WmEvent&) {
  // The press hit an empty or refused key. The flag is used up here so that this release inserts
  // nothing, even if another key is still marked as current.
  if (m_bDisableButtonTouched) {
    m_bDisableButtonTouched = FALSE;
    return FALSE;
  }
  if (m_currKeypadIndex == -1) return FALSE;
  // The symbol is that of the key highlighted by the press, wherever the finger was lifted.
  return SendReleasedKey(PsCodeOfKey(m_currKeypadIndex));
}

// ---- Handlers of the title label ------------------------------------------------------------

BOOL CWsEditPageSymbolPopup::DrawForTitleLabel(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hTitleLabel);
  if (pLabel == nullptr) return FALSE;
  // The text has to be set before the label paints itself, and the arrows drawn after it so that
  // the label's background does not cover them.
  DrawPageTitle();
  const BOOL result = pLabel->CallNextListener(pState, event);
  DrawPageMoveButtons(m_bPageUpPressed, m_bPageDownPressed);
  return result;
}

BOOL CWsEditPageSymbolPopup::TouchPressedForTitleLabel(WmState*, const WmEvent& event) {
  const VEZU::CWmWindow* pLabel = pWindowManager->GetWindow(m_hTitleLabel);
  if (pLabel == nullptr) return FALSE;
  // The arrows' rectangles are relative to the label, so its position is taken off the touch
  // point.
  const int x = event.touch.rectX - pLabel->GetAbsRect().x;
  const int y = event.touch.rectY - pLabel->GetAbsRect().y;
  const int arrow = CheckPageUpDownButtonPressed(x, y);
  if (arrow == PAGESYMBOL_ARROW_NONE) return FALSE;
  m_bPageUpPressed = arrow == PAGESYMBOL_ARROW_UP;
  m_bPageDownPressed = arrow == PAGESYMBOL_ARROW_DOWN;
  ShowPageMoveButtons();
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::TouchReleasedForTitleLabel(WmState*, const WmEvent&) {
  // The page turns on release, wherever the finger is by then. KeyReleased clears both flags, so a
  // later release without a press on an arrow does nothing.
  if (m_bPageUpPressed) return SendReleasedKey(VK_HP_UP);
  if (m_bPageDownPressed) return SendReleasedKey(VK_HP_DOWN);
  return FALSE;
}

// ---- Handlers of the popup's edit -----------------------------------------------------------

BOOL CWsEditPageSymbolPopup::DrawForEdit(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pEdit = pWindowManager->GetWindow(m_hEdit);
  if (pEdit == nullptr) return FALSE;
  const BOOL result = pEdit->CallNextListener(pState, event);
  DrawEditBorder();
  return result;
}

BOOL CWsEditPageSymbolPopup::NotifyForEdit(WmState*, const WmEvent& event) {
  return event.notify.nType == PAGESYMBOL_EDIT_NOTIFY_PASSED ? FALSE : TRUE;
}

// Highlights a key and makes it the current one; no text is inserted until the release. An empty
// or refused key leaves the highlight alone and sets the flag that makes TouchReleased skip its
// turn.
BOOL CWsEditPageSymbolPopup::SymbolKeypadPressingAction(int key) {
  const int index = GetRealSymbolIndex(key);
  const MCHAR* symbol = EntryString(index);
  if (index == -1 || symbol == nullptr || symbol[0] == 0 || m_pbSymbolDisabledInfo[index]) {
    m_bDisableButtonTouched = TRUE;
    return FALSE;
  }
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::SymbolKeypadPressingAction : can't create GC\n");
    return FALSE;
  }
  m_prevKeypadIndex = m_currKeypadIndex;
  // Pressing a second key before the first is released moves the highlight, so one key at most
  // stays selected.
  if (m_prevKeypadIndex != -1 && m_prevKeypadIndex != key) {
    m_bSymbolKeypadSelected[m_prevKeypadIndex] = FALSE;
    DrawSymbolKeypadButton(hGC, m_prevKeypadIndex);
    ShowSymbolKeypadButton(hGC, m_prevKeypadIndex);
  }
  m_currKeypadIndex = key;
  m_bSymbolKeypadSelected[key] = TRUE;
  DrawSymbolKeypadButton(hGC, key);
  ShowSymbolKeypadButton(hGC, key);
  WmDeleteGC(hGC);
  return TRUE;
}

// Takes the highlight off and leaves no current key. Without the reset to -1, the next touch
// release outside the keys would insert the same symbol again.
BOOL CWsEditPageSymbolPopup::SymbolKeypadReleasingAction() {
  if (m_currKeypadIndex == -1) return TRUE;
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    PsNoGc("CWsEditPageSymbolPopup::SymbolKeypadReleasingAction : can't create GC\n");
    return FALSE;
  }
  m_bSymbolKeypadSelected[m_currKeypadIndex] = FALSE;
  DrawSymbolKeypadButton(hGC, m_currKeypadIndex);
  ShowSymbolKeypadButton(hGC, m_currKeypadIndex);
  WmDeleteGC(hGC);
  m_prevKeypadIndex = m_currKeypadIndex;
  m_currKeypadIndex = -1;
  return TRUE;
}

// A press changes only what is seen: the highlight of a key or the look of an arrow. Inserting,
// turning pages and closing wait for KeyReleased.
BOOL CWsEditPageSymbolPopup::KeyPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  const int key = PsKeyOfCode(code);
  if (key != -1) {
    // The '0' key belongs to the 5 x 2 arrangement; without it the key is swallowed with no
    // effect, here and in ProcessKeyEvent.
    if (key == 9 && !m_b5X2Arrayed) return TRUE;
    if (GetRealSymbolIndex(key) == -1) {
      m_bDisableButtonTouched = TRUE;
      return FALSE;
    }
    m_bDisableButtonTouched = FALSE;
    SymbolKeypadPressingAction(key);
    return TRUE;
  }
  if (code == VK_HP_UP || code == VK_HP_DOWN) {
    m_bPageUpPressed = code == VK_HP_UP;
    m_bPageDownPressed = code == VK_HP_DOWN;
    ShowPageMoveButtons();
  }
  return TRUE;
}

// Does the work of the popup's keys. The branches for OK and Cancel delete the object, so they
// return at once and nothing below them may use a member.
BOOL CWsEditPageSymbolPopup::KeyReleased(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  CWsEdit* pEdit = m_symbolEdit.edit;
  // With text left, clear edits it through the default branch. With nothing left to delete it
  // closes the popup as Cancel does, so the editor's text stays as it was.
  if ((code == VK_HP_CLEAR || code == VK_HP_BACKSPACE) && pEdit != nullptr &&
      pEdit->GetTextLength() == 0)
    return CancelSymbolPopup(TRUE);
  BOOL bPageChanged = FALSE;
  switch (code) {
    case VK_HP_WHEEL_CW:
    case VK_HP_DOWN:
      bPageChanged = MovePage(+1);
      break;
    case VK_HP_WHEEL_CCW:
    case VK_HP_UP:
      bPageChanged = MovePage(-1);
      break;
    case VK_HP_ENTER:
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      return OKSymbolPopup(TRUE);
    case VK_HP_SYM:
      bPageChanged = PageToggle();
      break;
    case VK_HP_RIGHTEASY:
      return CancelSymbolPopup(TRUE);
    default: {
      const BOOL bConsumed = ProcessKeyEvent(pState, event);
      // The insertion may have closed nothing, but the popup's edit may be
      // gone with a closed main window.
      if (!pWindowManager->IsWindowValid(m_hEdit)) return TRUE;
      // Runs after the insertion because it resets the current key, and so the highlight stays on
      // until the symbol is in.
      if (PsKeyOfCode(code) != -1) SymbolKeypadReleasingAction();
      if (bConsumed) {
        if (m_symbolEdit.type == WINDOW_EDITAREA)
          static_cast<CWsEditArea*>(m_symbolEdit.pEditObject)->ParseStateInfo(0);
        else
          static_cast<CWsEditField*>(m_symbolEdit.pEditObject)->ParseInfo();
        pWindowManager->_DrawWindow(m_hEdit, TRUE, __FILE__, __LINE__);
        pWindowManager->ShowWindow(m_hEdit);
      }
      return bConsumed;
    }
  }
  // Cleared before the repaint, which draws the arrows from these flags; in the other order the
  // arrow would stay on screen as pressed.
  if (code == VK_HP_UP || code == VK_HP_DOWN) m_bPageUpPressed = m_bPageDownPressed = FALSE;
  if (bPageChanged) DrawMinimumWhenPageChanged();
  return TRUE;
}

BOOL CWsEditPageSymbolPopup::KeyLongPressed(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  // Holding clear or a cursor key goes on to the edit. Any other held key is consumed without
  // effect, so a held digit still inserts one symbol, on its release.
  if (code == VK_HP_CLEAR || code == VK_HP_LEFT || code == VK_HP_RIGHT) {
    const BOOL bConsumed = ProcessKeyEvent(pState, event);
    if (bConsumed && pWindowManager->IsWindowValid(m_hEdit)) {
      pWindowManager->_DrawWindow(m_hEdit, TRUE, __FILE__, __LINE__);
      pWindowManager->ShowWindow(m_hEdit);
    }
    return bConsumed;
  }
  return TRUE;
}

// Inserts the symbol of a digit key or passes an editing key to the edit. TRUE means that the key
// was dealt with, even when the symbol was refused; KeyReleased and KeyLongPressed then redraw the
// edit.
BOOL CWsEditPageSymbolPopup::ProcessKeyEvent(WmState* pState, const WmEvent& event) {
  CWsEdit* pEdit = m_symbolEdit.edit;
  if (pEdit == nullptr) return FALSE;
  ASSERT_TEXT(pEdit->GetInputModeByCompute() == EDIT_INPUTMODE_SYMBOL,
              "m_symbolEdit.edit->GetInputModeByCompute() == EDIT_INPUTMODE_SYMBOL");
  if (!pEdit->IsInitialized() || pEdit->GetImeState() == nullptr) return FALSE;
  WmImeResetStateInfo(pEdit->GetImeState());
  const UINT16 code = event.key.keyCode;
  if (code == VK_HP_CLEAR || code == VK_HP_LEFT || code == VK_HP_RIGHT) {
    VEZU::CWmWindow* pWin = m_symbolEdit.window;
    // Goes to the edit's own handler at the end of the listener chain. Sending the event through
    // the whole chain would bring it back to this popup's listener.
    if (!pWin->callLastListener(pState, event)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsEditPageSymbolPopup::ProcessKeyEvent : call last keyPressed event "
                     "handler fails.\n");
      return FALSE;
    }
    return TRUE;
  }
  const int key = PsKeyOfCode(code);
  if (key == -1) return FALSE;
  if (key == 9 && !m_b5X2Arrayed) return TRUE;
  const int index = GetRealSymbolIndex(key);
  const MCHAR* symbol = EntryString(index);
  // Checked again because a typed digit reaches this point whether or not its press was accepted.
  // The user hears a sound and the text is unchanged.
  if (index == -1 || symbol == nullptr || symbol[0] == 0 || m_pbSymbolDisabledInfo[index]) {
    CWsEdit::PlayEffectSound();
    return TRUE;
  }
  MCHAR text[SYMBOL_STRING_MAX] = {};
  // Leaves room for the closing zero, which the cleared buffer already holds.
  for (int i = 0; i + 1 < SYMBOL_STRING_MAX && symbol[i] != 0; ++i) text[i] = symbol[i];
  pEdit->InsertText(text);
  // The index, not the key, is remembered, so a symbol picked from the favourites page moves to
  // the front of the same list.
  AddSymbolIndexToFavorites(index);
  if (m_parentEdit.type != WINDOW_EDITAREA && m_parentEdit.type != WINDOW_EDITFIELD) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditPageSymbolPopup::processKeyEvent: Window Type is not Editor!\n");
    NEVER_GET_HERE();
    return TRUE;
  }
  if (IsParentValid()) {
    const HWIN hParent = m_parentEdit.window->GetHandle();
    // Tells the application which key was used and what was inserted. The digits '1' to '9' report
    // 49 to 57 and the tenth key reports 58, next in line, instead of the 48 of '0'. text is a
    // local buffer, so it can be used during the call but not kept.
    pWindowManager->NotifyWindow(hParent, hParent,
                                 m_parentEdit.type == WINDOW_EDITAREA
                                     ? EDITAREA_NOTIFY_SYMBOLBOX_KEY_PRESSED
                                     : EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED,
                                 key == 9 ? 58 : code, 0, text);
  }
  return TRUE;
}

// ---- Text in and out
// -----------------------------------------------------------------------------

BOOL CWsEditPageSymbolPopup::CopyText2SymbolPopupFromOrgEdit() {
  CWsEdit* pParent = m_parentEdit.edit;
  CWsEdit* pEdit = m_symbolEdit.edit;
  if (pParent == nullptr || pEdit == nullptr) return FALSE;
  m_orgEditTextStart = m_orgEditTextEnd = m_orgEditCurrentTextStart = 0;
  if (m_parentEdit.type == WINDOW_EDITFIELD) {
    auto* f = static_cast<CWsEditField*>(m_parentEdit.pEditObject);
    const int n = f->GetTextLength();
    m_orgEditTextEnd = n;
    // One character more than the text, cleared to zero, so the copy is terminated whatever is
    // written into it.
    MCHAR* text = static_cast<MCHAR*>(MemAlloc((n + 1) * sizeof(MCHAR)));
    if (!ASSERT_TEXT(text != nullptr, "pmszData")) return FALSE;
    std::memset(text, 0, (n + 1) * sizeof(MCHAR));
    f->GetTextByCompute(text, n + 1);
    pEdit->SetTextByComputeEx(text);
    MemFree(text);
    return TRUE;
  }
  auto* a = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
  int start = 0, end = 0;
  pParent->GetCurrentTextRange(&start, &end);
  const int offset = a->GetCurPageOffset();
  // The range counts from the start of the page, and the offset turns it into positions in the
  // whole text. A range of 5 to 12 on a page that starts at 300 is kept as 305 to 312, with 5
  // remembered for the cursor.
  m_orgEditCurrentTextStart = start;
  m_orgEditTextStart = start + offset;
  m_orgEditTextEnd = end + offset;
  const int n = end - start;
  // The page's font and colour: those of the copied run's first character,
  // or of the character before an empty run.
  m_orgPageStyle = WsEditAreaCharStyle{};
  if (n > 0 || m_orgEditTextStart > 0)
    a->GetCharStyleAt(n > 0 ? m_orgEditTextStart : m_orgEditTextStart - 1, &m_orgPageStyle);
  // Other attributes of that character are dropped, so the returned text takes on its font and
  // colour and nothing else.
  m_orgPageStyle.flags &= EDITAREA_STYLE_HAS_FONT | EDITAREA_STYLE_HAS_COLOR;
  MCHAR* text = static_cast<MCHAR*>(MemAlloc((n + 1) * sizeof(MCHAR)));
  if (!ASSERT_TEXT(text != nullptr, "pmszData")) return FALSE;
  std::memset(text, 0, (n + 1) * sizeof(MCHAR));
  const MCHAR* page = WmImeGetText(pParent->GetImeState());
  // Without a page text the copy stays empty.
  for (int i = 0; page != nullptr && i < n; ++i) text[i] = page[start + i];
  pEdit->SetTextByComputeEx(text);
  MemFree(text);
  return TRUE;
}

// Replaces what was copied at opening with the popup's text. For an edit area the recorded
// positions must still fit, so the editor's text must not have changed in between.
BOOL CWsEditPageSymbolPopup::CopyTextFromSymbolPopup2OrgEdit() {
  CWsEdit* pEdit = m_symbolEdit.edit;
  if (pEdit == nullptr || !IsParentValid()) return FALSE;
  const int n = pEdit->GetTextLength();
  MCHAR* text = static_cast<MCHAR*>(MemAlloc((n + 1) * sizeof(MCHAR)));
  if (!ASSERT_TEXT(text != nullptr, "pmszData")) return FALSE;
  std::memset(text, 0, (n + 1) * sizeof(MCHAR));
  const MCHAR* src = WmImeGetText(pEdit->GetImeState());
  for (int i = 0; src != nullptr && i < n; ++i) text[i] = src[i];
  if (m_parentEdit.type == WINDOW_EDITFIELD) {
    auto* f = static_cast<CWsEditField*>(m_parentEdit.pEditObject);
    if (n == 0)
      f->ClearText();
    else
      f->SetTextByComputeEx(text);
  } else {
    auto* a = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
    // In the example of 305 to 312, these seven characters are removed and the new text goes in at
    // 305. An empty popup removes the range and inserts nothing; an empty range at opening makes
    // this a plain insertion.
    if (m_orgEditTextEnd > m_orgEditTextStart) a->DeleteText(m_orgEditTextStart, m_orgEditTextEnd);
    // The text goes back in the page's font and colour.
    if (n > 0) a->InsertTextByOffset(text, m_orgEditTextStart, &m_orgPageStyle);
  }
  MemFree(text);
  return TRUE;
}

// ---- Closing ----------------------------------------------------------------------------------

void CWsEditPageSymbolPopup::Close(BOOL bOk, BOOL bDraw) {
  const BOOL bParent = IsParentValid();
  // Kept in local variables because the steps after Destroy still need the editor's handle and
  // type.
  const HWIN hParent = bParent ? m_parentEdit.window->GetHandle() : -1;
  const BOOL bArea = m_parentEdit.type == WINDOW_EDITAREA;
  CWsEdit* pEdit = m_symbolEdit.edit;
  // Sent while the popup's edit still exists, so an application that controls the edit itself can
  // read its text now.
  pWindowManager->NotifyWindow(hParent, m_hEdit,
                               bOk ? EDIT_NOTIFY_SYMBOL_SELECTED : EDIT_NOTIFY_SYMBOL_CANCELED,
                               (ULONG)m_hEdit, 0, nullptr);
  int cursor = -1;
  if (bOk && bParent && pEdit != nullptr) {
    int popupCursor = 0;
    pEdit->GetCursorPosByPageConcept(&popupCursor);
    // Back to the editor's page: position 9 in a popup whose run started at 5 is 14. For an edit
    // area the page offset is added as well, so on a page that starts at 300 the cursor goes to
    // 314.
    cursor = popupCursor + m_orgEditCurrentTextStart;
    if (!m_bUsedUserControlledEdit) {
      CopyTextFromSymbolPopup2OrgEdit();
      if (bArea) {
        auto* a = static_cast<CWsEditArea*>(m_parentEdit.pEditObject);
        a->SetCursorPosByPageConcept(cursor + a->GetCurPageOffset());
      } else {
        static_cast<CWsEditField*>(m_parentEdit.pEditObject)->SetCursorPosByCompute(cursor);
      }
    }
  }
  // Editors with their own emoticons started without favourites, so saving here would overwrite
  // the stored list.
  const BOOL bSaveFavorites =
      bOk && (m_parentEdit.edit == nullptr || !m_parentEdit.edit->IsExtensionEmoticonEnabled());
  // Ends symbol mode and removes the popup's windows before the editor gets the focus, so the
  // popup's focus handler cannot pull it back.
  Destroy();
  if (bParent) {
    pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
    // For an edit area the closing message also says whether the cursor ended where it was at
    // opening: 1 if so, otherwise 0.
    if (bOk)
      pWindowManager->NotifyWindow(
          hParent, hParent,
          bArea ? EDITAREA_NOTIFY_SYMBOLBOX_CLOSED : EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED, 0,
          bArea && cursor == m_hBackupCursorPos ? 1 : 0, nullptr);
    else
      pWindowManager->NotifyWindow(
          hParent, hParent,
          bArea ? EDITAREA_NOTIFY_SYMBOLBOX_CANCELED : EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED, 0, 0,
          nullptr);
    // The notification just sent may have led the application to close the editor, so the handle
    // is checked again.
    if (bDraw && pWindowManager->IsWindowValid(hParent)) WsEditPopupShowMain(hParent);
  }
  // Cancel skips this, and the picks made while the popup was open are thrown away by the line
  // below.
  if (bSaveFavorites) SaveFavorites();
  m_favoriteSymbols.clear();
}

// The object is gone when this returns, so every caller has to return without touching a member.
// It must have been made with new, as Create does.
BOOL CWsEditPageSymbolPopup::OKSymbolPopup(BOOL bDraw) {
  Close(TRUE, bDraw);
  // Nothing refers to the popup any more: the editor forgot it.
  delete this;
  return TRUE;
}

// Leaves the editor's text and the stored favourites unchanged. The object is deleted as in
// OKSymbolPopup; Rotate passes FALSE so that the main window is not redrawn from here.
BOOL CWsEditPageSymbolPopup::CancelSymbolPopup(BOOL bDraw) {
  Close(FALSE, bDraw);
  delete this;
  return TRUE;
}
