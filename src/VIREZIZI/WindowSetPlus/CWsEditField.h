// CWsEditField: the single-line edit field of the widget library
// (WINDOW_EDITFIELD, class name "CWsEditField"): an optional title (text
// and bitmap, left of or above the input box), an input box holding one
// line of UCS-2 text that scrolls sideways under a blinking cursor,
// password masking, hyphenated number display, and its own key and touch
// handling. The abstract editor CWsEdit is the first part of the object,
// the window with its four listeners the second.
//
// The field keeps its line (text, cursor, limit, selection, the open
// composition) in its own store, which is also the buffer the editor's
// input engine edits: CWsEditFieldInput.cpp routes the keys to the engine
// and takes the line back from it; CWsEditFieldDraw.cpp lays the window
// out, draws it and keeps the editor's text object (what is shown, where
// the cursor is) up to date.
//
// Relies on the abstract editor, the widget conventions (WsWidget.h), the
// timer adaptor, the window core, the graphics core, the text engine's
// UCS-2 functions and input engine, the NV manager and the
// application sound service.
#pragma once

#include "CWsEdit.h"
#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"

constexpr int WS_EDITFIELD_TEXT_MAX = 1024;  // UCS-2 units the field's store holds

// A text alignment: WM_ALIGN_* bits (the widget set's common alignment
// type, also declared by the list widgets).
typedef UINT16 WmAlign;

// Styles (bits of the window style word).
constexpr INT32 EDITFIELD_STYLE_NORMAL = 0x00000001;
constexpr INT32 EDITFIELD_STYLE_PASSWORD = 0x00000002;
constexpr INT32 EDITFIELD_STYLE_NOFOCUS_DRAWBORDER = 0x00000004;
constexpr INT32 EDITFIELD_STYLE_TITLE_LEFT = 0x00000008;
constexpr INT32 EDITFIELD_STYLE_TITLE_TOP = 0x00000010;
constexpr INT32 EDITFIELD_STYLE_POPUP_NORMAL = 0x00000020;
constexpr INT32 EDITFIELD_STYLE_POPUP_TITLE_TOP = 0x00000040;
constexpr INT32 EDITFIELD_STYLE_POPUP_TITLE_LEFT = 0x00000080;
constexpr INT32 EDITFIELD_STYLE_LABEL_NORMAL = 0x00000100;
constexpr INT32 EDITFIELD_STYLE_THIN_BORDER = 0x00000200;
constexpr INT32 EDITFIELD_STYLE_INPUTBOX_ONLY = 0x00000400;
constexpr INT32 EDITFIELD_STYLE_NOCURSOR = 0x00000800;
constexpr INT32 EDITFIELD_STYLE_INDEX = 0x00001000;
constexpr INT32 EDITFIELD_STYLE_FILENAME = 0x00002000;
constexpr INT32 EDITFIELD_STYLE_MMS = 0x00004000;  // no "*" in the symbol choosers
constexpr INT32 EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL = 0x00008000;
constexpr INT32 EDITFIELD_STYLE_SAVE_INPUTMODE = 0x00010000;
constexpr INT32 EDITFIELD_STYLE_NO_PHONENUM_INPUT = 0x00020000;
constexpr INT32 EDITFIELD_STYLE_NO_BORDER = 0x00040000;
constexpr INT32 EDITFIELD_STYLE_NO_BACKGROUND = 0x00080000;
constexpr INT32 EDITFIELD_STYLE_RECIPIENT = 0x00100000;  // no ";" in the symbol choosers
constexpr INT32 EDITFIELD_STYLE_DRAW_MODE = 0x00200000;
constexpr INT32 EDITFIELD_STYLE_TITLE_AUTOROTATE = 0x00400000;
constexpr INT32 EDITFIELD_STYLE_POPUP = 0x00800000;
constexpr INT32 EDITFIELD_STYLE_INPUTBOX = 0x01000000;
constexpr INT32 EDITFIELD_STYLE_BROWSER = 0x02000000;
constexpr INT32 EDITFIELD_STYLE_COMBOBOX = 0x02000000;
constexpr INT32 EDITFIELD_STYLE_OWNER_REMAINLEN_CB = 0x04000000;
constexpr INT32 EDITFIELD_STYLE_SYMBOL = 0x04000000;
constexpr INT32 EDITFIELD_STYLE_DT_CENTER = 0x08000000;
constexpr INT32 EDITFIELD_STYLE_CHN_INPUT = 0x10000000;
constexpr INT32 EDITFIELD_STYLE_LS_OPTION_MENU = 0x20000000;
constexpr INT32 EDITFIELD_STYLE_CHN_INPUT_EXITEDIT_AT_ROTATE = 0x40000000;
constexpr INT32 EDITFIELD_STYLE_FREE_SIZE = (INT32)0x80000000;

constexpr INT32 EDITFIELD_STYLE_TITLES =
    EDITFIELD_STYLE_TITLE_LEFT | EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_POPUP_TITLE_TOP |
    EDITFIELD_STYLE_POPUP_TITLE_LEFT | EDITFIELD_STYLE_TITLE_AUTOROTATE;

constexpr int EDITFIELD_MAX_LENGTH = 1837;
constexpr UINT32 EDITFIELD_TIMEOUT_PERIOD = 1500;  // multi-tap commit, ms
constexpr UINT32 EDITFIELD_SCROLLEFFECT_PERIOD = 150;
constexpr int EDITFIELD_ADDNEWPHRASE_MAX = 32;
constexpr int EDITFIELD_PASSWORD_BUFFER_MAX = 1024;
constexpr int EDITFIELD_TITLE_SIZE = 128;  // 127 characters and the terminator
constexpr UINT32 EDITFIELD_CURSOR_PERIOD = 600;
constexpr UINT32 EDITFIELD_TITLE_SLIDE_PERIOD = 200;
constexpr UINT32 EDITFIELD_PASSWORD_PERIOD = 1000;
constexpr MCHAR EDITFIELD_ECHO_CHAR = 0x002A;  // "*"
constexpr MCHAR EDITFIELD_HYPHEN = 0x002D;     // "-"
constexpr COLOR EDITFIELD_GUIDE_TEXT_COLOR = 0xC618;

// Notifications (EDITFIELD_NOTIFY_BASE 0x09 in the high byte).
constexpr UINT16 EDITFIELD_NOTIFY_OK = 0x0901;
constexpr UINT16 EDITFIELD_NOTIFY_CLEAR_IN_EMPTY_TEXT = 0x0902;
constexpr UINT16 EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED = 0x0903;
constexpr UINT16 EDITFIELD_NOTIFY_SYMBOLBOX_KEY_PRESSED = 0x0904;
constexpr UINT16 EDITFIELD_NOTIFY_UDBBOX_CLOSED = 0x0905;
constexpr UINT16 EDITFIELD_NOTIFY_TIMEOUT = 0x0906;
constexpr UINT16 EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED = 0x0907;
constexpr UINT16 EDITFIELD_NOTIFY_SYMBOLBOX_CREATED = 0x0908;
constexpr UINT16 EDITFIELD_NOTIFY_CURSOR_MOVE = 0x0909;
constexpr UINT16 EDITFIELD_NOTIFY_VKEYPAD_PRECHECK = 0x090B;
constexpr UINT16 EDITFIELD_NOTIFY_PRE_CURSORMOVE_BY_TOUCH = 0x0910;
constexpr UINT16 EDITFIELD_NOTIFY_INPUTMODEMENU_CREATING = 0x0910;
constexpr UINT16 EDITFIELD_NOTIFY_INPUTMODEMENU_CREATED = 0x0911;
constexpr UINT16 EDITFIELD_NOTIFY_INPUTMODEMENU_CLOSED = 0x0912;

// The editors' common notifications.
constexpr UINT16 EDIT_NOTIFY_ABC_TIMEOUT = 0x2C01;
constexpr UINT16 EDIT_NOTIFY_MODE_CHANGED = 0x2C02;
constexpr UINT16 EDIT_NOTIFY_LANGUAGE_CHANGED = 0x2C03;
constexpr UINT16 EDIT_NOTIFY_NAVIPAD_CHANGED = 0x2C04;
constexpr UINT16 EDIT_NOTIFY_PRE_CURSOR_MOVE = 0x2C05;
constexpr UINT16 EDIT_NOTIFY_CHAR_COMPOSITIONED = 0x2C06;

// Key codes the field reads.
constexpr UINT16 EDITFIELD_KEY_CLEAR = 8;
constexpr UINT16 EDITFIELD_KEY_LEFT = 193;
constexpr UINT16 EDITFIELD_KEY_UP = 194;
constexpr UINT16 EDITFIELD_KEY_DOWN = 195;
constexpr UINT16 EDITFIELD_KEY_RIGHT = 196;
constexpr UINT16 EDITFIELD_KEY_COMPOSITION_END = 198;
constexpr UINT16 EDITFIELD_KEY_ENTER = 202;

enum WsEditFieldCursorMove : int {
  EDITFIELD_CURSOR_MOVE_LEFT = 0,
  EDITFIELD_CURSOR_MOVE_RIGHT = 1,
  EDITFIELD_CURSOR_MOVE_LEFT_LONG = 2,
  EDITFIELD_CURSOR_MOVE_RIGHT_LONG = 3,
};

enum WsEditFieldLetterMode : int {
  EDITFIELD_LETTERMODE_NORMAL = 0,
  EDITFIELD_LETTERMODE_SMALL = 1,
  EDITFIELD_LETTERMODE_CAPITAL = 2,
};

enum WsEditFieldDefaultAlphaMode : int {
  EDITFIELD_DEFAULT_ALPHA_MODE_SMALL = 0,
  EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL = 1,
  EDITFIELD_DEFAULT_ALPHA_MODE_CAPITAL = 2,
};

enum WsEditFieldScrollEffectType : UINT8 {
  EDITFIELD_SCROLL_EFFECT_LEFT = 0,
  EDITFIELD_SCROLL_EFFECT_RIGHT = 1,
  EDITFIELD_SCROLL_EFFECT_MAX = 2,
};

// Colour states.
enum WsEditFieldState : int {
  EDITFIELD_STATE_FOCUSED = 0,
  EDITFIELD_STATE_NOFOCUSED = 1,
  EDITFIELD_STATE_DISABLED = 2,
  EDITFIELD_STATE_SELECTED = 3,
  EDITFIELD_STATE_COUNT = 4,
};

// Lines of the input box drawn while focused and while not focused.
struct WsEditFieldBorder {
  BOOL bDrawFocusTopLine;
  BOOL bDrawFocusBottomLine;
  BOOL bDrawFocusLeftLine;
  BOOL bDrawFocusRightLine;
  BOOL bDrawUnFocusTopLine;
  BOOL bDrawUnFocusBottomLine;
  BOOL bDrawUnFocusLeftLine;
  BOOL bDrawUnFocusRightLine;
};

// The application's remaining-length calculator: (window, text, length,
// capacity, out remaining) -> how many characters must go.
typedef int (*WsEditFieldRemainCalcFunc)(HWIN hWin, const MCHAR* text, int length, ULONG capacity,
                                         int* pRemainLength);

class CWsEditField : public CWsEdit,
                     public VEZU::CWmWindow,
                     public CWsKeyListener,
                     public CWsFocusListener,
                     public CWsWindowListener,
                     public CWsTouchListener,
                     public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsEditField* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners = nullptr);
  static CWsEditField* CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                    INT32 item, WsListenerVector* pWinListeners = nullptr);
  // The field behind a window handle; null unless it is a live edit field.
  static CWsEditField* FromHandle(HWIN hWin);

  CWsEditField(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsEditField() override;

  // ---- Text (CWsEditField.cpp) ----
  // Appends UCS-2 text at the end; FALSE (nothing changed) for a null
  // text, when nothing of it fits, and (reported) before the first
  // drawing. What does not fit is cut at the limit.
  BOOL AppendText(const MCHAR* text);
  BOOL InsertText(MCHAR* pText) override;
  // Inserts the characters of a text object at index (0xFFFF: the
  // cursor), cut to the remaining length; EDITAREA_INSERT_SUCCEED,
  // EDITAREA_CUT_AND_INSERT_SUCCEED or EDITAREA_INSERT_FAIL.
  BOOL InsertObject(int index, CObjectInfo* pObject) override;
  BOOL AppendChar(MCHAR ch);
  BOOL SetTextByComputeEx(MCHAR* text) override;
  BOOL GetTextByCompute(MCHAR* buffer, int size);
  BOOL ClearText();
  BOOL ClearCharAtCursorPos();
  BOOL DeleteText(int start, int end) override;
  BOOL SetCursorPosByCompute(int pos);
  BOOL SetLimitLengthAndInitText(int length) override;
  int GetLimitLength() const { return m_line.limit; }
  int GetRemainLength() const { return m_line.remain; }
  int GetTextLength() {
    PullEngine();
    return m_line.length;
  }
  const MCHAR* GetText() const { return m_line.text; }
  // The cursor as an index of the text.
  int GetCursorPos() {
    PullEngine();
    return m_line.cursor;
  }
  void SetUserRemainCalcCallback(WsEditFieldRemainCalcFunc func, ULONG capacity);

  // ---- Modes ----
  BOOL ChangeInputModeAndIndicator(WsEditInputMode mode) override;
  BOOL ChangeInputTypeAndIndicator(WsEditInputType type) override;
  BOOL ChangeLetterModeAndIndicator(WsEditLetterMode mode) override;
  BOOL ChangeLanguageAndIndicator(int language) override;
  BOOL SetLetterModeForExternalUse(int mode) override;
  BOOL GetLetterModeForExternalUse(int* pLetterMode) const;
  BOOL SetDefaultAlphaMode(int mode);
  BOOL IsLetterModeLocked() const { return m_bLetterLock; }

  // ---- Title ----
  BOOL SetTitleTextByCompute(MCHAR* title) override;
  BOOL GetTitleTextByCompute(MCHAR* buffer) override;
  BOOL SetTitleFont(HFNT hFont);
  // Horizontal (left, centre, right) and vertical (top, middle, bottom)
  // placement of the title text; FALSE while the field has no title text.
  BOOL SetTitleTextAlign(WmAlign align);
  WmAlign GetTitleTextAlign() const { return m_titleAlign; }
  BOOL SetTitleBitmap(WmPoint* ptNormal, WmBitmap* bmNormal, WmPoint* ptFocused,
                      WmBitmap* bmFocused) override;
  BOOL GetTitleBitmap(WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptFocused,
                      WmBitmap** pbmFocused) const;
  BOOL SetTitleWidthByCompute(int width);
  int GetTitleWidth() const { return m_titleWidth; }
  HFNT GetTitleFont() const { return m_hTitleFont; }

  // ---- Guide text, hyphens, password ----
  BOOL SetInitGuideText(MCHAR* text, BOOL bDisabledColour) override;
  BOOL IsNeededToDisplayInitGuideText() override;
  BOOL InitHyphenatedNumericInput();
  // Converts a cursor of the plain digits into an index of the hyphenated
  // display text.
  int GetHyphenCursorPos(int pos) const;
  const MCHAR* GetHyphenatedText() const { return m_pHypenatedData; }
  // The text as the field shows it (masked, hyphenated or plain).
  const MCHAR* GetDisplayText() const;
  BOOL SetEchoChar(MCHAR ch);
  MCHAR GetEchoChar() const { return m_echoChar; }
  void EnablePasswordTimer(BOOL b) { m_bEnablePassWdTimer = b; }
  BOOL IsPasswordTimerEnabled() const { return m_bEnablePassWdTimer; }
  CWsTimerAdaptor* GetPasswordTimer() const { return m_pPasswordTimer; }
  // The password timer's end: the character shown in clear is masked
  // again and the field redrawn.
  void PasswordTimeout();
  void enableReverseText(BOOL b) { m_bSetReverseText = b; }
  BOOL IsReverseTextFlagSet() const { return m_bSetReverseText; }
  void EnableOldSymbolTextEmpty(BOOL b) { m_bEmptySymbolText = b; }
  BOOL IsOldSymbolTextEmpty() const { return m_bEmptySymbolText; }
  void QwertyEnabledCR(BOOL b) { m_bUseCR = b; }
  BOOL IsQwertyEnabledCR() const { return m_bUseCR; }

  // ---- Frame lines and colours ----
  void SetUnfocusedBottomLine(BOOL b) { m_drawLine.bDrawUnFocusBottomLine = b; }
  void SetFocusedBottomLine(BOOL b) { m_drawLine.bDrawFocusBottomLine = b; }
  void SetFocusedLeftLine(BOOL b) { m_drawLine.bDrawFocusLeftLine = b; }
  void SetFocusedRightLine(BOOL b) { m_drawLine.bDrawFocusRightLine = b; }
  const WsEditFieldBorder& GetDrawLine() const { return m_drawLine; }
  BOOL SetBorderColor(COLOR colour);
  // The editor's colour record of a state (EDIT_STATE_FOCUSED ..
  // EDIT_STATE_SELECTED), as the field draws with it.
  const WsEditColorInfo& GetStateColorInfo(int state) const { return m_colorInfo[state & 3]; }
  // The colour table per state from the colour configuration: the focused
  // look of a portrait field is the unfocused frame with the focused
  // title, popup-styled fields have their own backgrounds, and the theme
  // of NV_SI_MY_THEME_STYLE 3 takes backgrounds and text from its NV
  // colours.
  BOOL InitColorInfo() override;

  // ---- State ----
  // Brings the display up to the line after a change made from outside
  // the field's own operations (a chosen word, a keypad): the remaining
  // length, the masked or hyphenated copy and the scroll to the cursor;
  // TRUE when the field is started.
  BOOL ParseInfo();
  BOOL IsCompositionOnInAbcMode() const;
  BOOL IsCompositionOnInT9Mode() const;
  BOOL IsBlockOn() const { return m_line.bBlock; }
  int GetBlockStart() const { return m_line.blockStart; }
  BOOL SetBlock(int start);  // selects from start to the cursor
  BOOL StopItemsTimer();
  BOOL RestartItemsTimer();
  WsListenerVector* GetSymbolEventListeners() const { return nullptr; }
  BOOL IsPopupStyle() const;
  BOOL IsFieldInitialized() const { return m_bInit; }
  BOOL IsFocused() const;
  const WmRect& GetTextRect() const { return m_textRect; }
  const WmRect& GetTitleRect() const { return m_titleRect; }
  // Where the title is drawn: the title rectangle, narrowed for the
  // input-mode bitmap of a DRAW_MODE field.
  const WmRect& GetTitleDrawRect() const { return m_dspTitleRect; }

  // ---- Layout and drawing (CWsEditFieldDraw.cpp) ----
  BOOL Initialize(INT32 style, const WmRect& rect);
  BOOL Resize();
  BOOL SetEditClientRect() override;
  BOOL SetEditInitialRect() override;
  // The same two steps for EDITFIELD_STYLE_FREE_SIZE, where borders, font
  // and rectangles follow the window's height.
  BOOL SetFreeSizeStyleClientRect();
  BOOL SetFreeSizeStyleInitialRect();
  // Gives the window the largest font of the free-size series whose height
  // is below h - 2 (the window keeps its font when none is).
  BOOL SetFreeSizeStyleFont(int h);
  // The rounded input box of the portrait frame pieces over (x, y, w, h):
  // the enabled pieces in the focused colours, or the disabled ones;
  // FALSE when the pieces cannot be loaded.
  BOOL DrawRoundInputRect(HGC hGC, int x, int y, int w, int h);
  BOOL ResizeTitleWidth();
  BOOL InitBeforeFirstDrawing();
  // The frame of the field, in a window GC of its own: the client area in
  // the window background, the base rectangle under everything, the title
  // and the input-box frame; FALSE when no GC can be made.
  BOOL DrawBorder();
  // The base rectangle (x, y, w, h) in the focused or unfocused border
  // background, with the border lines that state draws.
  BOOL DrawFocusedBaseRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawNoFocusedBaseRect(HGC hGC, int x, int y, int w, int h);
  // The input box (x, y, w, h) framed by the eight pieces of the set of
  // the focused or unfocused look (popup, landscape, portrait, disabled;
  // theme 3 has its own), its interior cleared in that state's box
  // colour.
  BOOL DrawFocusedRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawNoFocusedRect(HGC hGC, int x, int y, int w, int h);
  // The title text in the title rectangle: the focused one slides (200 ms
  // steps) when it does not fit; FALSE without a title text.
  BOOL DrawTitleText(HGC hGC);
  // The title bitmap, focused or normal, beside the title.
  BOOL DrawTitleBitmap(HGC hGC);
  BOOL DrawText(HGC hGC);
  // The text cursor (a bar at the cursor) or, with bDraw FALSE, only its
  // rectangle; FALSE when the cursor is outside the text rectangle.
  BOOL DrawCursor(HGC hGC, WmRect* pCursorRect = nullptr, BOOL bDraw = TRUE);
  // The block cursor under the Korean syllable being composed, or only
  // its rectangle; FALSE when no syllable is composed in Korean.
  BOOL DrawKoreanCursor(HGC hGC, WmRect* pCursorRect = nullptr, BOOL bDraw = TRUE);
  // Characters of the Korean syllable being composed before the cursor;
  // 0 when none (another language, no composition).
  int KoreanCompositionLength() const;
  // A symbol popup borrows the field's text while it is open.
  BOOL IsSymbolPopupOpen() const;

  // ---- Input (CWsEditFieldInput.cpp) ----
  BOOL IsValidKeyCode(UINT16 code) const;
  // (key code, event type, consumed out), as the abstract editor declares it.
  BOOL ClearKey(int code, int type, BOOL* pConsumed) override;
  BOOL ABCTimeOut(HWIN hWin) override;
  BOOL MoveCursorTo(int type);
  BOOL ProcessLongAcceleratorEvent(UINT16 code);
  BOOL GetCursorPosByTouchEvent(const WmEvent& event, int* pIndex,
                                WmObjectType* pObjectType) override;
  BOOL KeyProc(WmState* pState, const WmEvent& event) { return KeyPressed(pState, event); }
  BOOL ProcessKeyEvent(WmState* pState, const WmEvent& event) { return KeyPressed(pState, event); }
  // A key in a handwriting input type: a character the recogniser
  // delivers or a key of the handwriting keypad (CWsEditFieldHwr.cpp).
  BOOL HwrKeyProc(WmState* pState, const WmEvent& event);

  // Listener handlers.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL OnReloadLayout() override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  // The three blinking and sliding timers' expiries (600, 600 and 200 ms)
  // and the password timer's (1000 ms, the typed character masked again).
  // The slide and password expiries refuse a window that is not an edit
  // field.
  void CursorTimeout(HTimer hTimer);
  void KoreanCursorTimeout(HTimer hTimer);
  void SlideTimeout(HTimer hTimer);

 protected:
  // The line the field edits: the text, the cursor, the limit and what
  // remains of it, a user selection from blockStart to the cursor, and the
  // engine's open composition (the word from composeStart to the cursor,
  // the key that opened it and how often it was pressed since).
  struct Line {
    MCHAR text[WS_EDITFIELD_TEXT_MAX + 1];
    int length;
    int cursor;
    int limit;
    int remain;
    BOOL bBlock;
    int blockStart;
    BOOL bComposing;
    int composeStart;
    UINT16 composeKey;
    int composeTaps;
  };

  // Notifies the field's own listeners; FALSE when the window is gone
  // afterwards.
  BOOL NotifySelf(UINT16 code, ULONG param1 = 0, ULONG param2 = 0, void* pParam = nullptr);
  // Text operations on the line; TRUE when something changed.
  int InsertAtCursor(const MCHAR* text, int n);
  BOOL DeleteRange(int start, int end);
  void RecomputeRemain();
  void CommitComposition();
  void RebuildDisplayText();
  // After the text was set, appended or cleared, or the cursor placed by a
  // touch: the smart letter mode and a linked keypad's state follow it
  // (once the field is started).
  void FollowTextChange();
  // Hands the line to the editor's engine state (text, limit, cursor) so
  // that readers of the engine see what the field shows.
  void SyncEngine();
  // Takes over what was changed through the editor's engine state from
  // outside the field (its text length, cursor and open word in the
  // shared buffer).
  void PullEngine();
  void ShowLastPasswordChar();
  void Redraw();
  void DeleteTimer(CWsTimerAdaptor*& pTimer);
  BOOL StartTimer(CWsTimerAdaptor*& pTimer, const char* name, UINT32 period);
  // One key event; bFromField for the moves the field makes itself (cursor
  // moves asked for by a keypad's navigation or a flick), which an
  // on-screen keypad does not block.
  BOOL HandleKey(UINT16 type, UINT16 code, BOOL bFromField = FALSE);
  BOOL TypeKey(UINT16 code, BOOL bLong);
  // Points the editor's engine at the line with the field's mode, key type
  // and case (an open composition survives), and takes the line back from
  // it after a key.
  void AttachEngine();
  void TakeEngine(UINT16 code);
  // What the engine reported beside the text after an operation: the user
  // dictionary, the application told of a changed mode or case, the
  // indicator.
  void FollowEngineReport();
  // The mode code EDIT_NOTIFY_MODE_CHANGED carries for an input mode.
  static ULONG ModeChangedCode(WsEditInputMode mode);
  // The word-completion overlay after a released key: opened or reloaded
  // in predictive modes, hidden in the others.
  void FollowWordCompletion(UINT16 code);
  // The slide-out keyboard's released language key (228) and caps-lock key
  // as a mode key; FALSE: caps lock is an ordinary key here.
  BOOL LanguageKey(UINT16 code);
  // The key handling under KeyPressed (which then ends a symbol entered
  // from pinyin).
  BOOL KeyProcess(WmState* pState, const WmEvent& event);
  // The full-field rule for a released key; TRUE when the key is swallowed.
  BOOL RefusedByFullField(UINT16 code);
  void EndPinyinSymbolInput();
  BOOL CapsLockKey(UINT16 code);
  // What the field opened over itself (symbol, add-word and match-word
  // popups, the on-screen keypad it is not on) is drawn again in front of
  // it and keeps the focus.
  void DrawCompanions();
  // Rotation of a field without an on-screen keypad: the slide-out
  // keyboard's input type and the mode it brings back or leaves.
  void RotateWithoutKeypad();
  // Closes the Chinese front end's selection box and gives its input space
  // back, when the box is on screen.
  void CloseChineseInputSpace();
  // On a landscape screen: the letters mode a numeric (FN lock) or symbol
  // field returns to when its category allows letters; EDIT_INPUTMODE_MAX
  // when the mode stays.
  WsEditInputMode KeyboardLettersMode() const;
  // First drawing on a touch handset without an on-screen keypad: the
  // slide-out keyboard's state.
  void ApplyFirstDrawingModes();
  void RedrawIndicator();
  int CharIndexAtX(int x);
  BOOL EfLandscapeForTouch() const;
  void ScrollToCursor();
  // The editor's text object (m_hText) brought up to the shown text, its
  // scroll and the cursor.
  void UpdateTextObject();
  // The fonts text is measured in: the window's and the title's (the
  // window's for a free-size field), or the graphics core's default font
  // when the handle names no loaded font (which is also what a GC draws
  // with then).
  HFNT TextFont();
  HFNT TitleFont();
  // The title's width (m_titleWidth when set, else its text in the title
  // font) and the width the title bitmap takes beside it.
  INT32 TitleWidth();
  int TitleBitmapPart(INT32 titleWidth) const;
  // Tells the text engine where a Thai SARA AM stands next to the cursor
  // while a letter is composed in the alphabet mode.
  void ApplySaraAmException();

  WsEditFieldBorder m_drawLine;
  BOOL m_bSetAppColor;
  COLOR m_borderColor;
  MCHAR m_mszTitleText[EDITFIELD_TITLE_SIZE];
  HFNT m_hTitleFont;
  WmAlign m_titleAlign;
  int m_titleWidth;
  BOOL m_bEnablePassWdTimer;
  MCHAR m_echoChar;
  MCHAR m_mszDspPasswordText[EDITFIELD_PASSWORD_BUFFER_MAX];
  CWsTimerAdaptor* m_pPasswordTimer;
  BOOL m_bSetReverseText;
  BOOL m_bEmptySymbolText;
  MCHAR* m_pHypenatedData;
  int m_hypernatedDataCurPos;
  BOOL m_bReceiveTouchInd;
  BOOL m_bUseCR;
  WsEditFieldScrollEffectType m_scrollEffectType;

  Line m_line;
  MCHAR* m_pmszInitText;  // text given before the first drawing
  WsEditFieldRemainCalcFunc m_remainCalc;
  ULONG m_remainCapacity;
  WmRect m_textRect;
  WmRect m_titleRect;
  int m_textScrollX;  // pixels of the display text scrolled out on the left
  WmPoint m_ptNormal;
  WmPoint m_ptFocused;
  WmBitmap* m_pbmNormal;
  WmBitmap* m_pbmFocused;
  MCHAR m_mszInitGuideText[EDITFIELD_TITLE_SIZE];
  BOOL m_bGuideDisabledColour;
  BOOL m_bResizedField;
  BOOL m_bShowCursor;
  BOOL m_bLetterLock;
  // The long-press flag and the clear key's repeat are the editor's
  // (CWsEdit::IsLongPressed, IsKeyAcceleratorStarted).
  int m_passwordClearIndex;  // the one character shown in clear, -1 none
  int m_titleSlideX;
  int m_nScrollEffectCount;
  CWsTimerAdaptor* m_pCursorTimer;
  CWsTimerAdaptor* m_pKoreanCursorTimer;
  CWsTimerAdaptor* m_pTitleTimer;
  CWsTimerAdaptor* m_pAbcTimer;
};
