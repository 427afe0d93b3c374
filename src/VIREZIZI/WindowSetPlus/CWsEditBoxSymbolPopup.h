// CWsEditBoxSymbolPopup: the keypad handset's symbol popup. It lies over
// the lower part of the main window, shows the editor's own text object
// in a band at its top, and below it a keypad-shaped grid with nine
// symbols a page on the keys 1 to 9; "#" enters a space, the navigation
// keys turn the page, OK keeps the text and Cancel restores it.
//
// Also holds what the box, old and emoticon popups share: the page
// navigation (two columns of pages on a 128- or 240-pixel wide screen,
// three on other widths), the symbol grid drawing (KTSymbolBgDraw,
// KTSymbolFgDraw), the listener adaptor that forwards the popup window's
// key, focus and window events to its popup, and the text band
// (CWsEditTextBandPopup) that the box and emoticon popups borrow from
// the editor while they are open.
//
// Relies on the popup widget, the abstract editor and its edit field and
// edit area, the editors' symbol table, the NV items and the window
// bitmaps of the editor symbol file.
#pragma once

#include "CWsEdit.h"
#include "CWsEditSymbolCharManager.h"
#include "WsWidget.h"

class CWsIndicator;
class CWsPopup;

constexpr int BOXSYMBOL_KEYS_PER_PAGE = 9;
constexpr int BOXSYMBOL_SYMBOL_COUNT = 53;
// Pages of the 53 symbols, nine a page.
constexpr int BOXSYMBOL_PAGE_COUNT =
    (BOXSYMBOL_SYMBOL_COUNT + BOXSYMBOL_KEYS_PER_PAGE - 1) / BOXSYMBOL_KEYS_PER_PAGE;
constexpr int BOXSYMBOL_NARROW_PAGE_COUNT = 5;  // pages reachable on a two-column screen

constexpr INT32 BOXSYMBOL_POPUP_STYLE = 0x8004;  // normal | two buttons
constexpr int BOXSYMBOL_STR_OK = 72;
constexpr int BOXSYMBOL_STR_CANCEL = 74;
constexpr int BOXSYMBOL_DISGUISE_FONT = 24;  // the text band's font
constexpr int BOXSYMBOL_GRID_FONT = 26;      // the symbols of the grid
constexpr UINT32 BOXSYMBOL_CURSOR_MS = 600;
constexpr UINT32 BOXSYMBOL_NO_GC_ERROR = 131113;
constexpr UINT16 EDITAREA_NOTIFY_SYMBOLBOX_CREATED = 0x080A;

// Pictures of the editor symbol bitmap file (NV string item 236).
constexpr INT32 BOXSYMBOL_BMP_PAGE_TILE = 18;  // the current page's place in the grid
constexpr INT32 BOXSYMBOL_BMP_GRID_BG = 21;    // the grid of all pages

// Layout values of the grid that the shape table does not carry.
constexpr int BOXSYMBOL_NUM_BG_ROW = 3;  // pages side by side in the grid picture
constexpr int BOXSYMBOL_BG_RECT_TOP_MARGIN = 0;
constexpr int BOXSYMBOL_CHAR_WIDTH = 6;  // tile width not used by the cells
constexpr int BOXSYMBOL_CHAR_HEIGHT = 3;
constexpr int BOXSYMBOL_CHAR_LEFT_MARGIN = 4;
constexpr int BOXSYMBOL_CHAR_TOP_MARGIN = 1;
// The grid's symbols stand on the light tile pictures of the symbol file:
// dark, and a refused one dimmed, whatever the colour scheme's text is.
constexpr COLOR BOXSYMBOL_COLOR_FG = 0x0000;        // an enabled symbol
constexpr COLOR BOXSYMBOL_COLOR_DISABLED = 0xA514;  // a symbol the editor refuses

// ---- The popups' common event interface and adaptor ----------------------------------------

// What the adaptor of a keypad popup calls; each handler answers as a
// listener does (TRUE: consumed).
class CWsEditKeypadPopupBase : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  ~CWsEditKeypadPopupBase() override {}
  virtual BOOL KeyPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyReleased(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL KeyLongPressed(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL FocusIn(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL FocusOut(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Draw(WmState* pState, const WmEvent& event) = 0;
  virtual BOOL Show(WmState* pState, const WmEvent& event);
  HWIN GetPopupWindow() const { return m_hPopupWin; }

 protected:
  // Adds the adaptor to the popup window as window, key and focus
  // listener; FALSE (the caller destroys the window) when one fails.
  BOOL AttachAdaptor(VEZU::CWmWindow* pPopup);
  // A popup window of style over the main window of hParent (m_hPopupWin)
  // with the adaptor attached; null when no window could be made (failure
  // is printed) or the adaptor could not be attached.
  CWsPopup* OpenPopupWindow(HWIN hParent, int style, const WmRect& rcWin, const char* failure);
  // The popup window, given back by the widget set, goes with its adaptor.
  void DestroyPopupWindow();
  // The key-pressed notification of the symbol box to its editor (when it
  // is still there); `where` is printed when the window is no editor.
  static void NotifyKeyPressed(const WsEditWindowInfo& parent, UINT16 code, const char* where);
  // Takes the adaptor off the popup window (when it is still there) and
  // frees it.
  void DetachAdaptor();

  HWIN m_hPopupWin = -1;
  class CWsEditKeypadPopupEventAdaptor* m_pAdaptor = nullptr;
};

// One object that is at once a window, key, focus and touch adaptor of a
// popup window; the touch part overrides nothing (the popups take no
// touch).
class CWsEditKeypadPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                       public VEZU::CWmKeyEventAdaptor,
                                       public VEZU::CWmFocusEventAdaptor,
                                       public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditKeypadPopupEventAdaptor(CWsEditKeypadPopupBase* p) : m_popupInf(p) {}
  ~CWsEditKeypadPopupEventAdaptor() override {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    return m_popupInf->KeyPressed(pState, event);
  }
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override {
    return m_popupInf->KeyReleased(pState, event);
  }
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override {
    return m_popupInf->KeyLongPressed(pState, event);
  }
  BOOL FocusIn(WmState* pState, const WmEvent& event) override {
    return m_popupInf->FocusIn(pState, event);
  }
  BOOL FocusOut(WmState* pState, const WmEvent& event) override {
    return m_popupInf->FocusOut(pState, event);
  }
  BOOL Draw(WmState* pState, const WmEvent& event) override {
    return m_popupInf->Draw(pState, event);
  }
  BOOL Show(WmState* pState, const WmEvent& event) override {
    return m_popupInf->Show(pState, event);
  }

  CWsEditKeypadPopupBase* m_popupInf;
};

// ---- The text band the box and emoticon popups borrow ----------------------------------------

// The editor's own text object shown in a band at the top of the popup:
// opening saves the text object's rectangle, wrap and alignment, a copy
// of the text the popup shows and the cursor, and puts the editor into
// symbol mode; an edit area's line feeds stand as the line-break symbol
// U+20AF while it is open. OK keeps what was typed, Cancel puts the copy
// back, and both make the line-break symbols line feeds again; closing
// always gives the text object and the input mode back.
//
// Over an edit area the band shows the current run of text alone (the
// text between the objects around the cursor): it draws a copy of that
// run made for each drawing, so the area's own text object keeps all
// its text, ranges and scroll for when the popup has closed.
class CWsEditTextBandPopup : public CWsEditKeypadPopupBase {
 public:
  ~CWsEditTextBandPopup() override;

  const WsEditWindowInfo& GetParentEdit() const { return m_parentEdit; }
  int GetCurrentPage() const { return m_nCurrentSymbolPage; }
  // Whether the band's cursor blinks (its timer runs).
  BOOL IsCursorBlinking() const { return m_hCursorTimer != -1; }
  const WmRect& GetTextRect() const { return m_dspTextRect; }
  const WmRect& GetTextBoxRect() const { return m_dspTextBoxRect; }
  const WmRect& GetSymbolBoxRect() const { return m_dspSymbolBoxRect; }
  BOOL IsLongPressForClear() const { return m_bLongPressForClear; }

 protected:
  // Steps shared by both initialisations: the editor looked up and put
  // into symbol mode, its text object taken, the copy saved.
  BOOL BeginBand(VEZU::CWmWindow* pParentEditWin);
  // The band's rectangles inside the popup's client area (band height h).
  void LayoutBand(const WmRect& client, int bandH);
  // The text object moved into the band (no wrap, left / middle).
  void MoveTextIntoBand();
  // The text object, the symbol mode and the editor's record given back.
  void EndBand(WsEditPopupID id);
  // What both clean-ups free: the adaptor, the cursor timer and the copy.
  void ReleaseBand();

  // The current run of text the popup shows: the whole text of an edit
  // field, the current run of an edit area (both in engine offsets).
  void CurrentRun(int* pStart, int* pEnd) const;
  // Where the engine's text starts in the editor's text object: an edit
  // area's text object holds all its pages, the engine the current one.
  int TextObjectOffset() const;
  // The engine's cursor as an index of the editor's text object.
  int TextObjectCursor() const;
  // The editor's text object and cursor refreshed from its engine.
  void ParseParent();
  // Clears the run (long clear); TRUE when something went.
  BOOL ClearRun();
  // Puts the saved copy back (Cancel).
  void RestoreText();
  // Turns an edit area's line-break symbols into line feeds, releases and
  // destroys the popup window, gives the editor the focus back and sends
  // the closed or cancelled notification (an edit area's OK tells whether
  // the cursor stands where it stood at the opening).
  void FinishClose(BOOL bOk, WsEditPopupID id, UINT16 areaCode, UINT16 fieldCode);

  // Draws the text box in its colour and the text (and the cursor) into
  // hGC.
  void DrawTextBand(HGC hGC);
  // The colour the text box is cleared with (the window colours of the
  // popup).
  virtual COLOR TextBoxColor() const;
  // Shows the text box alone after a drawing of the band alone; FALSE
  // (with `failure` printed) without a graphics context.
  BOOL ShowTextBox(const char* failure);
  // What a key that is no key of the popup does: a short symbol key
  // (ProcessKeyEvent) enters through the popup, every other key goes on
  // to the editor window's own key handling (`failure` is printed when it
  // declines) and the band takes what the editor did. TRUE when the
  // editor's text or cursor changed.
  BOOL EnterOrPassKey(const WmEvent& event, const char* failure);
  // The key event handed to the editor window's own key listener (the last
  // of its chain); `failure` is printed when it declines. FALSE also when
  // the editor is gone.
  BOOL PassToEditor(const WmEvent& event, const char* failure);
  // Whether the popup still serves the editor through the window it had
  // before a key went to the editor's listeners (which may close it).
  virtual BOOL IsStillOpen(HWIN hPopup) const = 0;
  virtual BOOL ProcessKeyEvent(int code, BOOL bLongPress) = 0;
  // The text object the band draws: the editor's own for an edit field;
  // for an edit area a new copy of the current run (its cursor, block
  // and first line following the area's), which the caller destroys; the
  // area's own when no copy can be made.
  HTEXT BandText() const;
  // Whether the band shows a cursor: not while the editor shows a block
  // or an edit area's object holds the focus.
  BOOL CursorMayShow() const;
  void StartCursorTimer(const char* name);
  void StopCursorTimer();
  static void CursorTimeout(HTimer hTimer, ULONG param);
  // The line the cursor blink prints when it gets no graphics context.
  virtual const char* CursorNoGcText() const {
    return "CWsEditBoxSymbolPopup::cursorTimeout: can't create GC\n";
  }

  BOOL IsParentValid() const;
  BOOL IsArea() const { return m_parentEdit.type == WINDOW_EDITAREA; }
  // A short key entered into the editor's text: clear, "#" (a space), the
  // keys 1 to 9 (EnterDigitKey), left and right; FALSE for any other key,
  // a long press or an editor without engine. `where` is printed when the
  // editor is not one.
  BOOL ProcessBandKey(int code, BOOL bLongPress, const char* where);
  // What a key from '1' to '9' of the current page enters into `ime`.
  virtual void EnterDigitKey(void* ime, int code) = 0;

  WsEditWindowInfo m_parentEdit{};
  int m_nSymbolRowCount = 3;
  int m_nSymbolColumnCount = 3;
  int m_nCurrentSymbolPage = 0;
  HTEXT m_hTextEdit = -1;
  WmRect m_dspTextRect{};
  WmRect m_dspTextBorderRect{};
  WmRect m_dspTextBoxRect{};
  WmRect m_dspSymbolBoxRect{};
  WmRect m_dspScrollbarRect{};
  HTimer m_hCursorTimer = -1;
  BOOL m_bShowCursor = FALSE;
  BOOL m_bEnableSymbolIndex = FALSE;
  WmRect m_backupTextRect{};
  INT32 m_backupWrap = 0;
  INT32 m_backupAlign = 0;
  MCHAR* m_hBackupText = nullptr;  // the copy (heap), terminated
  int m_hBackupCursorPos = 0;
  int m_backupStart = 0;
  int m_backupLength = 0;
  BOOL m_bDspTextObjectOnly = FALSE;
  BOOL m_bLongPressForClear = FALSE;
  BOOL m_bBandTaken = FALSE;
};

class CWsEditBoxSymbolPopup : public CWsEditTextBandPopup {
 public:
  // The live popup re-initialised for the editor, or a new one; null when
  // it could not be opened.
  static CWsEditBoxSymbolPopup* Create(VEZU::CWmWindow* pParentEditWin);
  static CWsEditBoxSymbolPopup* GetInstance() { return m_pInstance; }

  // The page a navigation key leads to from nCurrentSymbolPage: right and
  // left step through the pages, down (and the side key 191) and up (192)
  // move a row; any other key keeps the page.
  static int SetCurrentSymbolPage(int lcdWidth, int code, int totalPageNumber,
                                  int nCurrentSymbolPage);
  // The grid of all pages (bitmap 21 at the rectangle's top left); FALSE
  // without the picture.
  static BOOL KTSymbolBgDraw(HGC hGC, WmRect bgRect, HWIN hWinParentEdit);
  // The current page's tile (bitmap 18) and its nine symbols, the refused
  // ones dimmed.
  static BOOL KTSymbolFgDraw(HGC hGC, int pageNum, WmRect bgRect, HWIN hWinParentEdit,
                             const int* parentEditSymbolDisabledInfo);
  // The symbol on a key ('1' to '9') of a page; null for an empty place or
  // a symbol the editor refuses (disabled).
  static const MCHAR* SymbolOfKey(int page, int code, const int* disabled);
  static BOOL HookSymbolEventListeners(VEZU::CWmWindow* pEditFieldWindow,
                                       VEZU::CWmWindow* pPopupWindow);

  BOOL Initialize(int style, const WmRect& rcWin, VEZU::CWmWindow* pParentEditWin);
  void Destroy();
  void ReleaseResource();
  // The symbol entry of a key: clear, "#" (space), 1 to 9, left, right.
  BOOL ProcessKeyEvent(int code, BOOL bLongPress) override;
  BOOL OKSymbolPopup();
  BOOL CancelSymbolPopup();
  BOOL SetIndicatorRemainByte();

  // Keys: the pages, OK and Cancel are the popup's; the symbol keys, "#",
  // clear and the cursor keys enter through ProcessKeyEvent; every other
  // key goes on to the editor window's own key handling. After a key the
  // popup draws and shows only its text band.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;

  const int* GetDisabledInfo() const { return m_pbSymbolDisabledInfo; }
  // The next drawing and showing cover only the text band.
  BOOL IsTextBandOnlyDue() const { return m_bDspTextObjectOnly; }

 private:
  ~CWsEditBoxSymbolPopup() override;
  // An edit field's title-text colour, an edit area's.
  COLOR TextBoxColor() const override;
  // After a key: the text band alone drawn and shown again.
  void RedrawBand();
  BOOL IsStillOpen(HWIN hPopup) const override {
    return m_pInstance == this && m_hPopupWin == hPopup;
  }
  // The page on this screen after a navigation key.
  BOOL TurnPage(int code);
  // The key's symbol of the page (one character); a sound for an empty,
  // refused or unfitting one.
  void EnterDigitKey(void* ime, int code) override;

  int m_pbSymbolDisabledInfo[SYMBOL_CHARINFO_MAX] = {};
  static CWsEditBoxSymbolPopup* m_pInstance;
};

// The popup rectangle the box and old symbol popups share: across the
// main window, above its bottom edge.
WmRect WsEditBoxSymbolPopupRect(VEZU::CWmWindow* pMain);
