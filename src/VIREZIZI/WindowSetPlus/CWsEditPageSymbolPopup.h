// CWsEditPageSymbolPopup: the symbol chooser an edit field or edit area
// opens when its input mode becomes SYMBOL on a horizontal screen. The
// popup shows a copy of the editor's text in an edit window of its own and
// below it a keypad of 2 rows x 5 keys with ten symbols or text emoticons
// a page; a key (touch, or the digit keys '1' to '9' and '0' for the tenth
// key) inserts its symbol into the popup's edit, OK copies the edited text
// back into the editor and Cancel drops it. A "My favorite" page lists the
// symbols chosen most recently, kept in an NV string between uses.
//
// Also holds the three listener adaptors through which the popup window,
// its title label and its edit reach the popup.
//
// Relies on the popup and label widgets, the edit field and edit area, the
// editors' symbol table (CWsEditSymbolCharManager), the NV items and the
// window bitmaps named by the NV string item of the editor symbols.
#pragma once

#include <deque>

#include "CWsEdit.h"
#include "CWsEditArea.h"
#include "CWsEditSymbolCharManager.h"
#include "MemMgr.h"
#include "WsWidget.h"

class CWsEditPageSymbolPopup;
class CWsScrollControl;

// Symbol-table indices, most recent first; on the platform heap.
typedef std::deque<unsigned, MemStlAllocator<unsigned>> WsPageSymbolFavorites;

// ---- Constants of the popup ------------------------------------------------------------------
constexpr INT32 PAGESYMBOL_POPUP_STYLE = 0x8804;  // normal | free size | two buttons
constexpr INT32 PAGESYMBOL_TITLE_LABEL_STYLE = 0x8000;
constexpr int PAGESYMBOL_KEY_COUNT = 10;      // keys of a page (2 x 5)
constexpr int PAGESYMBOL_ENTRY_DEFAULT = 89;  // 53 symbols and 36 text emoticons
constexpr int PAGESYMBOL_FIRST_EMOTICON_PAGE = SYMBOL_NUMBER_MAX / PAGESYMBOL_KEY_COUNT;  // 5
constexpr int PAGESYMBOL_STR_OK = 72;
constexpr int PAGESYMBOL_STR_CANCEL = 74;
constexpr int PAGESYMBOL_STR_SYMBOLS = 650;
constexpr int PAGESYMBOL_STR_EMOTICONS = 1792;
constexpr int PAGESYMBOL_EFFECT_SOUND_TOUCH = 72;
constexpr int NV_EDIT_FAVORITE_SYMBOLS = 262;  // NV string item of the favourites
constexpr int PAGESYMBOL_FAVORITES_TEXT_MAX = 64;
constexpr INT32 PAGESYMBOL_THEME_YOUTH = 4;  // NV_SI_MY_THEME_STYLE value with its own pressed keys

// Pictures of the editor symbol bitmap file.
constexpr INT32 PAGESYMBOL_BMP_KEY_SELECTED = 23;
constexpr INT32 PAGESYMBOL_BMP_KEY_SELECTED_YOUTH = 34;
constexpr INT32 PAGESYMBOL_BMP_KEY_FIRST = 24;  // 24 to 29 by position
constexpr INT32 PAGESYMBOL_BMP_PAGE_UP = 31;
constexpr INT32 PAGESYMBOL_BMP_PAGE_UP_PRESSED = 30;
constexpr INT32 PAGESYMBOL_BMP_PAGE_UP_PRESSED_YOUTH = 35;
constexpr INT32 PAGESYMBOL_BMP_PAGE_DOWN = 33;
constexpr INT32 PAGESYMBOL_BMP_PAGE_DOWN_PRESSED = 32;
constexpr INT32 PAGESYMBOL_BMP_PAGE_DOWN_PRESSED_YOUTH = 36;

// The notifications the popup sends to its editor.
constexpr UINT16 EDIT_NOTIFY_SYMBOL_CREATED = 0x2C07;
constexpr UINT16 EDIT_NOTIFY_SYMBOL_SELECTED = 0x2C08;
constexpr UINT16 EDIT_NOTIFY_SYMBOL_CANCELED = 0x2C09;
constexpr UINT16 EDITAREA_NOTIFY_SYMBOLBOX_CLOSED = 0x0803;
constexpr UINT16 EDITAREA_NOTIFY_SYMBOLBOX_KEY_PRESSED = 0x0804;
constexpr UINT16 EDITAREA_NOTIFY_SYMBOLBOX_CANCELED = 0x0809;
constexpr UINT16 PAGESYMBOL_EDIT_NOTIFY_PASSED = 0x0303;  // the one edit notification passed on

// What a page shows.
enum WsPageSymbolKind : int {
  PAGESYMBOL_KIND_SYMBOL = 0,
  PAGESYMBOL_KIND_EMOTICON = 1,
  PAGESYMBOL_KIND_FAVORITE = 2,
};

// Which page arrow a point hits.
enum WsPageSymbolArrow : int {
  PAGESYMBOL_ARROW_UP = 0,
  PAGESYMBOL_ARROW_DOWN = 1,
  PAGESYMBOL_ARROW_NONE = 2,
};

// ---- Listener adaptors ---------------------------------------------------------------------

// Window, focus and touch listener of the popup window.
class CWsEditPageSymbolPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                           public VEZU::CWmFocusEventAdaptor,
                                           public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditPageSymbolPopupEventAdaptor(CWsEditPageSymbolPopup* p) : m_popupInf(p) {}
  ~CWsEditPageSymbolPopupEventAdaptor() override {}
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditPageSymbolPopup* m_popupInf;
};

// Window and touch listener of the title label (page title and arrows).
class CWsEditPageSymbolTitleLabelEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                                public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditPageSymbolTitleLabelEventAdaptor(CWsEditPageSymbolPopup* p) : m_popupInf(p) {}
  // The touch part goes before the window part (reverse order of the bases).
  ~CWsEditPageSymbolTitleLabelEventAdaptor() override {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditPageSymbolPopup* m_popupInf;
};

// Window, key and touch listener of the popup's edit.
class CWsEditPageSymbolEditEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                          public VEZU::CWmKeyEventAdaptor,
                                          public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditPageSymbolEditEventAdaptor(CWsEditPageSymbolPopup* p) : m_popupInf(p) {}
  ~CWsEditPageSymbolEditEventAdaptor() override {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  // Drags on the popup's edit are swallowed.
  BOOL TouchMoved(WmState*, const WmEvent&) override { return TRUE; }

 private:
  CWsEditPageSymbolPopup* m_popupInf;
};

// ---- The popup -----------------------------------------------------------------------------

class CWsEditPageSymbolPopup : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // The popup the editor already has, else a new one over the editor's
  // main window (drawn and shown); null when it could not be built.
  static CWsEditPageSymbolPopup* Create(VEZU::CWmWindow* pParentEditWin);

  CWsEditPageSymbolPopup(const WmRect& rect, VEZU::CWmWindow* pParentEditWin);
  ~CWsEditPageSymbolPopup() override;

  BOOL Initialize(const WmRect& rect, VEZU::CWmWindow* pParentEditWin);
  BOOL Resize();
  void Destroy();
  void ReleaseResource();

  // ---- Handlers (TRUE: consumed) ----
  BOOL KeyPressed(WmState* pState, const WmEvent& event);
  BOOL KeyReleased(WmState* pState, const WmEvent& event);
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event);
  BOOL FocusIn(WmState* pState, const WmEvent& event);
  BOOL FocusOut(WmState* pState, const WmEvent& event);
  BOOL Draw(WmState* pState, const WmEvent& event);
  BOOL Show(WmState* pState, const WmEvent& event);
  BOOL Rotate(WmState* pState, const WmEvent& event);
  BOOL TouchPressed(WmState* pState, const WmEvent& event);
  BOOL TouchReleased(WmState* pState, const WmEvent& event);
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event);
  BOOL DrawForEdit(WmState* pState, const WmEvent& event);
  BOOL NotifyForEdit(WmState* pState, const WmEvent& event);
  BOOL DrawForTitleLabel(WmState* pState, const WmEvent& event);
  BOOL TouchPressedForTitleLabel(WmState* pState, const WmEvent& event);
  BOOL TouchReleasedForTitleLabel(WmState* pState, const WmEvent& event);

  // ---- Operations ----
  BOOL OKSymbolPopup(BOOL bDraw);
  BOOL CancelSymbolPopup(BOOL bDraw);
  BOOL PageToggle();
  int GetCurrentPageKind() const;
  // The symbol-table index shown on a key of the current page; -1 none.
  int GetRealSymbolIndex(int key) const;
  // The key under a point of the screen; -1 none.
  int FindButtonIndex(int x, int y) const;
  // The arrow under a point of the title label.
  int CheckPageUpDownButtonPressed(int x, int y) const;
  BOOL IsFavoritePageExisting() const { return m_bFavoritePageExisting; }
  BOOL DrawSymbolKeypad(HGC hGC);
  BOOL DrawSymbolKeypadButton(HGC hGC, int key);
  BOOL ShowSymbolKeypadButton(HGC hGC, int key);
  BOOL DrawPageMoveButtons(BOOL bUpPressed, BOOL bDownPressed);
  BOOL ShowPageMoveButtons();
  BOOL DrawPageTitle();
  BOOL DrawEditBorder();
  BOOL DrawMinimumWhenPageChanged();
  BOOL SymbolKeypadPressingAction(int key);
  BOOL SymbolKeypadReleasingAction();
  BOOL ProcessKeyEvent(WmState* pState, const WmEvent& event);
  BOOL AddSymbolIndexToFavorites(int index);
  BOOL InitFavoriteSymbolCharInfo();
  BOOL CopyText2SymbolPopupFromOrgEdit();
  BOOL CopyTextFromSymbolPopup2OrgEdit();

  // ---- Read-only views (the window handles and the page state) ----
  HWIN GetPopupWindow() const { return m_hPopupWin; }
  HWIN GetEditWindow() const { return m_hEdit; }
  HWIN GetTitleLabel() const { return m_hTitleLabel; }
  CWsEdit* GetSymbolEdit() const { return m_symbolEdit.edit; }
  int GetCurrentPage() const { return m_nCurrentSymbolPage; }
  int GetTotalPageNumber() const { return m_totalPageNumber; }
  int GetCurrentKey() const { return m_currKeypadIndex; }
  BOOL IsUserControlledEdit() const { return m_bUsedUserControlledEdit; }
  const WsPageSymbolFavorites& GetFavoriteSymbols() const { return m_favoriteSymbols; }
  const WsPageSymbolFavorites& GetPrevFavoriteSymbols() const { return m_prevFavoriteSymbols; }
  const WmRect& GetKeypadRect() const { return m_keypadRect; }
  const WmRect& GetSymbolButtonRect(int key) const { return m_SymbolButtonRect[key]; }
  const WmRect& GetPageUpRect() const { return m_rectPageUpButton; }
  const WmRect& GetPageDownRect() const { return m_rectPageDownButton; }

  static int GetSymbolRowCount() { return m_nSymbolRowCount; }
  static int GetSymbolColumnCount() { return m_nSymbolColumnCount; }
  static const char m_favoriteSeparator[2];

 private:
  // Entries of the symbol table the editor offers (89, or 53 + its own
  // emoticons).
  int EntryCount() const;
  // The editor window still there.
  BOOL IsParentValid() const;
  // Sends a key-released event for `code` to the popup window's handler,
  // as a touch release does.
  BOOL SendReleasedKey(UINT16 code);
  // Turns a page: +1 / -1 with wrap-around.
  BOOL MovePage(int delta);
  // Ends the popup (OK or Cancel) without the redraw: window, focus, the
  // editor's notification.
  void Close(BOOL bOk, BOOL bDraw);
  void SaveFavorites();
  const MCHAR* EntryString(int index) const;

  CWsEditPageSymbolPopupEventAdaptor* m_pEditEmoticonPopupEventAdaptor;
  HWIN m_hPopupWin;
  WsEditWindowInfo m_parentEdit;
  WsEditWindowInfo m_symbolEdit;
  BOOL m_b5X2Arrayed;
  int m_nCurrentSymbolPage;
  int m_totalPageNumber;
  CWsScrollControl* m_pSymbolScroll;
  HTEXT m_hTextEdit;
  WmRect m_dspTextRect;
  WmRect m_dspTextBorderRect;
  WmRect m_dspTextBoxRect;
  WmRect m_dspSymbolBoxRect;
  WmRect m_dspScrollbarRect;
  BOOL m_bEnableSymbolPageIndex;
  HWIN m_hEdit;
  int m_orgEditTextStart;
  int m_orgEditTextEnd;
  int m_orgEditCurrentTextStart;
  INT32 m_orgEditTextWordWrap;  // wrap mode of the copied text (the text object's)
  // The font and text colour of the edit area's copied text (flags 0 for
  // none): the popup's edit shows them and the text copied back keeps them.
  WsEditAreaCharStyle m_orgPageStyle;
  int m_hBackupCursorPos;
  BOOL m_bUsedUserControlledEdit;
  BOOL m_bLongPressForClear;
  unsigned int m_nFrequentUsedSymbolMaxNumber;
  WsPageSymbolFavorites m_favoriteSymbols;
  BOOL m_bFavoritePageExisting;
  WsPageSymbolFavorites m_prevFavoriteSymbols;
  BOOL m_pbSymbolDisabledInfo[SYMBOL_CHARINFO_MAX];
  BOOL m_bSymbolKeypadSelected[PAGESYMBOL_KEY_COUNT];
  WmRect m_SymbolButtonRect[PAGESYMBOL_KEY_COUNT];
  WmRect m_keypadRect;
  int m_currKeypadIndex;
  int m_prevKeypadIndex;
  BOOL m_bDisableButtonTouched;
  HWIN m_hTitleLabel;
  CWsEditPageSymbolTitleLabelEventAdaptor* m_pEditSymbolTitleLabelEventAdaptor;
  CWsEditPageSymbolEditEventAdaptor* m_pEditSymbolEditAdaptor;
  BOOL m_bPageUpPressed;
  BOOL m_bPageDownPressed;
  WmRect m_rectPageUpButton;
  WmRect m_rectPageDownButton;

  static int m_nSymbolRowCount;
  static int m_nSymbolColumnCount;
};
