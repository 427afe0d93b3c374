// CWsEditArea: the multi-line edit area of the widget library
// (WINDOW_EDITAREA, class name "CWsEditArea"): word-wrapped UCS-2 text in
// an input box with a blinking cursor, a vertical scroll bar with an
// overscroll ("tension") effect, and a page model. The text is a list of
// pages, each with its own limit, buffer and remaining length; the input
// engine edits the current page's buffer in place (the abstract editor's
// external-buffer mode), and the text object m_hText holds the text of
// all pages one after the other and lays it out in lines. Every position
// the edit area exchanges with its callers is a position in that whole
// text. Images, thumbnails and page lines stand in a page buffer as one
// U+FFFC character each.
//
// CWsEditArea.cpp holds creation, the pages, the text operations and the
// state synchronisation with the engine; CWsEditAreaDraw.cpp the layout,
// drawing and scrolling; CWsEditAreaKeys.cpp the keys; CWsEditAreaInput.cpp
// the touches, focus and rotation;
// CWsEditAreaStyle.cpp the fonts, font modes and colours of ranges;
// CWsEditAreaObject.cpp the objects in the text and their focus;
// CWsEditAreaDashboard.cpp the message composer's counters;
// CWsEditAreaScroll.cpp the scroll bar window and its notifications.
//
// Relies on the abstract editor, the edit field's common notification
// codes, the widget conventions (WsWidget.h), the timer adaptor, the
// window core, the graphics core's text objects and the input engine.
#pragma once

#include "CWsEdit.h"
#include "CWsEditField.h"
#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

constexpr int WS_EDITAREA_TEXT_MAX = 1024;  // default limit of a page

// Styles (bits of the window style word).
constexpr INT32 EDITAREA_STYLE_NOINDEX = 0x00000001;
constexpr INT32 EDITAREA_STYLE_INDEX = 0x00000002;
constexpr INT32 EDITAREA_STYLE_TITLE_TOP = 0x00000004;
constexpr INT32 EDITAREA_STYLE_NOSCROLL = 0x00000008;
constexpr INT32 EDITAREA_STYLE_INDIALOG = 0x00000010;
constexpr INT32 EDITAREA_STYLE_PAGENUMBER = 0x00000020;
constexpr INT32 EDITAREA_STYLE_POPUP = 0x00000040;
constexpr INT32 EDITAREA_STYLE_READONLY = 0x00000080;
constexpr INT32 EDITAREA_STYLE_MMS = 0x00000100;
constexpr INT32 EDITAREA_STYLE_CRSKIP = 0x00000200;  // no line-break symbol in the symbol choosers
constexpr INT32 EDITAREA_STYLE_SAVE_INPUTMODE = 0x00000400;
// The composer's dashboard uses the window font.
constexpr INT32 EDITAREA_STYLE_DEFINE_FONT = 0x00001000;
constexpr INT32 EDITAREA_STYLE_DRAW_BORDER = 0x00002000;
constexpr INT32 EDITAREA_STYLE_THICK_BORDER = 0x00004000;
constexpr INT32 EDITAREA_STYLE_UC = 0x00008000;
// The composer's dashboard moves to a left column on a horizontal screen.
constexpr INT32 EDITAREA_STYLE_UC_AUTOROTATE = 0x00010000;
// The title is narrowed by the input-mode bitmap beside it.
constexpr INT32 EDITAREA_STYLE_DRAW_MODE = 0x00020000;
// The window grows and shrinks with its text (one bit, two names).
constexpr INT32 EDITAREA_STYLE_FLEXIBLE = 0x00040000;
constexpr INT32 EDITAREA_STYLE_NO_LF = 0x00040000;
constexpr INT32 EDITAREA_STYLE_CHN_INPUT = 0x10000000;  // Chinese input in a full-screen editor
constexpr INT32 EDITAREA_STYLE_LS_OPTION_MENU = 0x20000000;  // landscape option menu

constexpr int EDITAREA_LENGTH_MAX = 2048;
constexpr int EDITAREA_ONELINE_HEIGHT = 25;
constexpr UINT32 EDITAREA_CURSOR_PERIOD = 600;
constexpr UINT32 EDITAREA_TITLE_SLIDE_PERIOD = 200;
// How long a handwritten character stays selected (ms): simplified Chinese
// recognition, which offers look-alikes to choose from, and the others.
constexpr UINT32 EDIT_TIMEOUT_HWR_STOKE_BLOCK = 2500;
constexpr UINT32 EDIT_TIMEOUT_HWR_BLOCK = 2000;
constexpr int EDITAREA_SCROLLFRAME_MAX = 5;
constexpr int EDITAREA_NO_PAGE = 0xFFFF;
constexpr int EDITAREA_UC_BYTE_TEXT_LENGTH = 20;  // the composer's own remaining text
constexpr int EDITAREA_UC_PAGE_NUMBER_MAX = 15;   // the largest page number shown
constexpr int EDITAREA_TITLE_SIZE =
    128;  // 127 characters and the terminator  // "the last page" / "none" / "the cursor"

// Notifications (EDITAREA_NOTIFY_BASE 0x0800 plus the occurrence).
constexpr UINT16 EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT = 0x0802;
constexpr UINT16 EDITAREA_NOTIFY_TIMEOUT = 0x0805;
constexpr UINT16 EDITAREA_NOTIFY_CURSOR_MOVE = 0x080C;
constexpr UINT16 EDITAREA_NOTIFY_FLEXIBLE_LINE_CHANGED = 0x0814;

// Key codes the edit area reads.
constexpr UINT16 EDITAREA_KEY_CLEAR = 8;
constexpr UINT16 EDITAREA_KEY_LEFT = 193;
constexpr UINT16 EDITAREA_KEY_UP = 194;
constexpr UINT16 EDITAREA_KEY_DOWN = 195;
constexpr UINT16 EDITAREA_KEY_RIGHT = 196;

enum WsEditAreaLetterMode : int {
  EDITAREA_LETTERMODE_NORMAL = 0,
  EDITAREA_LETTERMODE_SMALL = 1,
  EDITAREA_LETTERMODE_CAPITAL = 2,
};

enum WsEditAreaCursorMoveType : int {
  EDITAREA_CURSOR_MOVE_LEFT = 0,
  EDITAREA_CURSOR_MOVE_RIGHT = 1,
  EDITAREA_CURSOR_MOVE_UP = 2,
  EDITAREA_CURSOR_MOVE_DOWN = 3,
  EDITAREA_CURSOR_MOVE_LEFT_LONG = 4,
  EDITAREA_CURSOR_MOVE_RIGHT_LONG = 5,
  EDITAREA_CURSOR_MOVE_UP_LONG = 6,
  EDITAREA_CURSOR_MOVE_DOWN_LONG = 7,
  EDITAREA_CURSOR_MOVET_MAX = 8,
};

enum WsEditAreaScrollEffectType : UINT8 {
  EDITAREA_SCROLL_EFFECT_LEFT = 0,
  EDITAREA_SCROLL_EFFECT_RIGHT = 1,
  EDITAREA_SCROLL_EFFECT_UP = 2,
  EDITAREA_SCROLL_EFFECT_DOWN = 3,
  EDITAREA_SCROLL_EFFECT_MAX = 4,
};

// The kind GetCurrentObject reports when there is no current object.
constexpr int WM_MAX_OBJECT = 5;

// Font modes an application gives a range of the text.
enum WmFontMode : int {
  WM_FONTMODE_NORMAL = 0,
  WM_FONTMODE_UNDERLINE = 1,
  WM_FONTMODE_STRIKETHROUGH = 2,
  WM_FONTMODE_REVERSE = 3,
  WM_FONTMODE_OUTLINE = 4,
  WM_FONTMODE_MAX = 5,
};

// What a character of the text carries besides its code: its own font,
// font mode and text colour, each only when its flag is set (otherwise the
// text object's, which follow the window and its state).
constexpr UINT8 EDITAREA_STYLE_HAS_FONT = 0x01;
constexpr UINT8 EDITAREA_STYLE_HAS_MODE = 0x02;
constexpr UINT8 EDITAREA_STYLE_HAS_COLOR = 0x04;
struct WsEditAreaCharStyle {
  HFNT hFont;
  COLOR color;
  UINT8 fontMode;  // a WmFontMode
  UINT8 flags;     // EDITAREA_STYLE_HAS_...
  bool operator==(const WsEditAreaCharStyle& o) const {
    return flags == o.flags && ((flags & EDITAREA_STYLE_HAS_FONT) == 0 || hFont == o.hFont) &&
           ((flags & EDITAREA_STYLE_HAS_MODE) == 0 || fontMode == o.fontMode) &&
           ((flags & EDITAREA_STYLE_HAS_COLOR) == 0 || color == o.color);
  }
};

// One page of the text.
struct WsEditAreaPage {
  int limitLength;                // never 0
  int length;                     // characters, objects counted
  int nbItems;                    // objects held as U+FFFC
  int remainLength;               // saved when the page stops being current
  MCHAR* pmszData;                // limitLength + 1 characters, owned
  UINT8* pObjTypes;               // the WmObjectType of each U+FFFC in text order, owned
  WsEditAreaCharStyle* pStyles;   // per character, limitLength + 1 entries, owned
  class CObjectInfo** ppObjects;  // the object of each U+FFFC in text order, owned
};

class CWsEditAreaScrollEventAdaptor;
class CWsScrollControl;

// Drag-scroll bookkeeping.
struct WsEditAreaScrollEffectInfo {
  int prevY;  // -1 none
  int currentY;
  int effectGap;    // pixels per overscroll step
  int effectFrame;  // overscroll steps left
  int touchScrollFrameLevel[EDITAREA_SCROLLFRAME_MAX];
};

// An item to put into the text: characters (WM_OBJECT_TEXT) or one
// object of another kind (image, thumbnail, page line, emoticon).
class CObjectInfo {
 public:
  MEM_DECLARE_OPERATORS()
  // A text item over a copy of n characters (n < 0: to the terminator);
  // null when memory runs out.
  static CObjectInfo* CreateText(const MCHAR* text, int n);
  // An object of another kind; images and thumbnails can take the focus.
  static CObjectInfo* CreateObject(WmObjectType type);
  // A copy with the same kind, text, style, user parameter and focus state.
  static CObjectInfo* CreateCopy(const CObjectInfo& other);
  ~CObjectInfo();
  void SetUserParam(ULONG param) { m_userParam = param; }
  ULONG GetUserParam() const { return m_userParam; }
  void SetFocusable(BOOL b) { m_bFocusable = b; }
  BOOL IsFocusable() const { return m_bFocusable; }
  // The object's answer: FALSE when it cannot take the focus.
  BOOL SetFocus(BOOL b) {
    if (b && !m_bFocusable) return FALSE;
    m_bFocused = b;
    return TRUE;
  }
  BOOL IsFocused() const { return m_bFocused; }
  WmObjectType GetType() const { return m_type; }
  const MCHAR* GetText() const { return m_pText; }
  int GetLength() const { return m_length; }
  // The item's own font, font mode (a WmFontMode) and text colour; an item
  // without them takes what is typed at the place it goes to.
  void SetFont(HFNT hFont) {
    m_style.hFont = hFont;
    m_style.flags |= EDITAREA_STYLE_HAS_FONT;
  }
  BOOL SetFontMode(int mode) {
    if (mode < WM_FONTMODE_NORMAL || mode >= WM_FONTMODE_MAX) return FALSE;
    m_style.fontMode = (UINT8)mode;
    m_style.flags |= EDITAREA_STYLE_HAS_MODE;
    return TRUE;
  }
  void SetFgColor(COLOR color) {
    m_style.color = color;
    m_style.flags |= EDITAREA_STYLE_HAS_COLOR;
  }
  const WsEditAreaCharStyle& GetStyle() const { return m_style; }

 private:
  CObjectInfo() : m_type(WM_OBJECT_TEXT), m_pText(nullptr), m_length(0), m_style{} {}
  WmObjectType m_type;
  MCHAR* m_pText;
  int m_length;
  WsEditAreaCharStyle m_style;
  ULONG m_userParam = 0;
  BOOL m_bFocusable = FALSE;
  BOOL m_bFocused = FALSE;
};

class CWsEditArea : public CWsEdit,
                    public VEZU::CWmWindow,
                    public CWsKeyListener,
                    public CWsFocusListener,
                    public CWsWindowListener,
                    public CWsTouchListener,
                    public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsEditArea* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                             WsListenerVector* pWinListeners = nullptr);
  static CWsEditArea* CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                   INT32 item, WsListenerVector* pWinListeners = nullptr);
  // The edit area behind a window handle; null unless it is a live one.
  static CWsEditArea* FromHandle(HWIN hWin);

  CWsEditArea(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsEditArea() override;

  // ---- Pages (CWsEditArea.cpp) ----
  static WsEditAreaPage* CreatePage(int limit);
  static void DestroyPage(WsEditAreaPage* pPage);
  BOOL AddNewPage(BOOL bSetCurPage);
  BOOL AppendNewPage(BOOL bSetCurPage);
  BOOL InsertNewPage(int pageNum, BOOL bSetCurPage);
  BOOL DeletePage(int pageNum);
  BOOL DeletePageAndSetCurPos(int pageNum);
  BOOL SetCurPage(int pageNum);
  BOOL SaveCurPage();
  int GetCurPage() const { return m_curPageNum; }
  int GetPageCount() const { return m_pageCount; }
  int GetCurPageOffset() const { return m_curPageOffset; }
  int GetPageNum(int pos) const;
  int GetPageOffset(int pageNum) const;
  int GetPageLength(int pageNum);
  WsEditAreaPage* GetPage(int pageNum) const;
  BOOL SetRemainLengthOfCurPage(int length);
  BOOL SetPageOn(BOOL b);
  BOOL IsPagingOn() const { return m_bPaging; }
  BOOL SetPageNumber(int n);
  int GetPageNumber() const;
  BOOL MakePageLineNumberInfo();

  // ---- Text ----
  BOOL SetLimitLengthAndInitText(int length) override;
  BOOL SetTextByComputeEx(MCHAR* text) override;
  BOOL AppendText(const MCHAR* text);
  BOOL InsertText(MCHAR* text) override;
  // The text goes in with the font and colour of pStyle when it gives them,
  // else as typed at that place.
  BOOL InsertTextByOffset(const MCHAR* text, int offset,
                          const WsEditAreaCharStyle* pStyle = nullptr);
  BOOL ClearText();
  BOOL DeleteText(int start, int end) override;
  BOOL DeleteTextAndSetCurText(int start, int end);
  BOOL GetTextAndConvertSymbol(MCHAR* buffer, int length);
  // Replaces, in place in the current page, every line feed by the
  // line-break symbol U+20AF (bToSymbol) or every U+20AF by a line feed,
  // and lays the text out again; FALSE without a current page.
  BOOL ConvertCurPageLineFeeds(BOOL bToSymbol);
  MCHAR* GetTextBufferByCompute(int* pLength);
  // The current page's characters without its objects.
  int GetTextLength();
  int GetLimitLengthByCompute() const { return m_bInit ? m_limitLength : m_limitPageLength; }
  // The whole text (every page, objects as U+FFFC); empty before the
  // first page exists.
  const MCHAR* GetText() const;
  int GetTotalLength() const;
  // 0 nothing inserted, 1 inserted, 2 inserted but cut to the room left.
  BOOL InsertObject(int index, CObjectInfo* pObject) override;
  BOOL InsertObjectAndChangeIndicator(int index, CObjectInfo* pObject);
  // Inserts every item of a text object at the cursor, in order, until one
  // does not fit; the error sound for a cut or a refusal (FALSE).
  BOOL PasteHText(HTEXT hClipText);
  // The type of the object at a position (WM_OBJECT_TEXT for a character,
  // -1 beyond the text).
  int GetObjectTypeAt(int pos) const;

  // ---- Objects in the text (CWsEditAreaObject.cpp) ----
  // The object (image, thumbnail, page line, emoticon) at a position of the
  // whole text, null at a character or beyond the text.
  CObjectInfo* GetObjectAt(int pos) const;
  // The index-th (from 0) object of a kind in the whole text and its
  // position; null (and the position untouched) when there is none.
  CObjectInfo* FindObject(int index, int kind, int* pObjectOffset) const;
  // The same counted from a page's start: null and 0 when the object found
  // lies outside the page, else the object and its position in the page.
  CObjectInfo* FindObjectInPage(int pageNum, int index, int kind, int* pObjectOffset) const;
  // The current object and its kind (WM_MAX_OBJECT when there is none; a
  // character of text is no object here).
  CObjectInfo* GetCurrentObject(int* pType) const;
  int GetCurrentObjectOffset() const { return m_pCurObject != nullptr ? m_curObjectPos : -1; }
  CObjectInfo* GetCurObject() const { return m_pCurObject; }
  // The object at the cursor becomes current.
  BOOL SetCurObject();
  // The object before the cursor becomes current (at 0 the one at 0); after
  // an object, unless at the end, the one at the cursor.
  BOOL SetCurTextObject() override;
  // Moves the cursor (0xFFFF: stays) and makes its object current; with
  // bSelect a focusable object takes the focus, else a focused one loses it.
  BOOL SetFocusObject(int pos, BOOL bSelect);
  BOOL IsObjectFocused(int pos) const;
  // Copies (bCut: cuts) the focused current object to the clip text.
  BOOL CopyObject(BOOL bCut) override;

  // ---- Modes ----
  BOOL ChangeInputModeAndIndicator(WsEditInputMode mode) override;
  BOOL ChangeInputTypeAndIndicator(WsEditInputType type) override;
  BOOL ChangeLetterModeAndIndicator(WsEditLetterMode mode) override;
  // Refuses ids outside 0..48; Chinese languages switch to their input
  // mode, every other language to the alphabet.
  BOOL ChangeLanguageAndIndicator(int language) override;
  BOOL SetLetterModeForExternalUse(int mode) override;
  BOOL GetLetterModeForExternalUse(int* pMode) const;

  // ---- Title (EDITAREA_STYLE_TITLE_TOP) ----
  BOOL SetTitleTextByCompute(MCHAR* title) override;
  BOOL GetTitleTextByCompute(MCHAR* buffer) override;
  // Null points are (0,0); a null focused bitmap is the normal one.
  BOOL SetTitleBitmap(WmPoint* ptNormal, WmBitmap* bmNormal, WmPoint* ptFocused,
                      WmBitmap* bmFocused) override;
  void GetTitleBitmaps(WmBitmap** ppbmNormal, WmBitmap** ppbmFocused) const {
    *ppbmNormal = m_pbmNormal;
    *ppbmFocused = m_pbmFocused;
  }
  const WmRect& GetTitleRect() const { return m_dspTitleRect; }
  // The title's text object (-1 without a title).
  HTEXT GetHTitleText() const { return m_hTitleText; }

  // ---- Fonts and colours of ranges (CWsEditAreaStyle.cpp) ----
  // A font, a font mode (WmFontMode) or a text colour for the selection, or
  // without one for what is typed next at the cursor (the text stays as it
  // is). A mode outside WmFontMode is refused.
  BOOL SetTextFont(HFNT hFont);
  BOOL SetTextFontMode(int fontMode);
  BOOL SetTextFontColor(COLOR color);
  // The same for the whole text of a page (0xFFFF: the current page);
  // FALSE for a page that does not exist.
  BOOL SetPageFont(HFNT hFont, int pageNum);
  BOOL SetPageFontColor(COLOR color, int pageNum);
  // What the character at a position carries (FALSE beyond the text).
  BOOL GetCharStyleAt(int pos, WsEditAreaCharStyle* pStyle) const;

  // ---- The message composer's dashboard (CWsEditAreaDashboard.cpp) ----
  // An application text shown instead of the remaining count (at most 20
  // characters are kept; the caller's string is left as it is).
  BOOL SetUCRemainByteText(const MCHAR* pText);
  // At most min(length, 20) characters and a terminator.
  BOOL GetUCRemainByteText(MCHAR* pText, int length) const;
  BOOL EnableUCRemainByteTextDraw(BOOL b) {
    m_bDrawUCByteText = b;
    return TRUE;
  }
  BOOL IsUCRemainByteTextDrawEnabled() const { return m_bDrawUCByteText; }
  // The bitmap is kept (not owned); the point only when given.
  BOOL SetUCAttatchBitmap(WmBitmap* pbm, const WmPoint* ppt);
  BOOL SetUCMessageBitmap(WmBitmap* pbm, const WmPoint* ppt);
  // The main window's indicator shows the remaining count, or the
  // application's text of 1 to 9 characters while that is enabled.
  BOOL SetIndicatorRemainByte(int remain);
  // Draw's indicator step: the remaining count given to the main window's
  // indicator and drawn there, and a changed input-mode bitmap drawn.
  void DrawIndicatorParts();
  // Draw's last step: an open add-word or match-word popup and an
  // on-screen keypad that the area does not belong to get the focus back
  // and are drawn over the area.
  void BringCompanionsToFront();
  // The dashboard strip (and its rotated column): page counter,
  // attachment icon and, rotated, the remaining count.
  BOOL DrawUCDashboard(HGC hGC);
  BOOL DrawUCDashboardWhenRotated(HGC hGC);
  // The text the page counter shows ("%d / %d" of the current page and
  // the pages, or the application's number).
  void MakePageCounterText(char* out, size_t size, BOOL bSpaced);

  // ---- Colours ----
  // The window's background colour, also given to the whole text.
  BOOL SetTextBgColor(COLOR color);
  // Font and text colour of the whole clip text (0xFFFF keeps one); FALSE
  // without a clip text.
  BOOL SetClipTextStyle(HFNT hFont, COLOR fgColor);

  // ---- Guide text ----
  BOOL SetInitGuideText(MCHAR* text, BOOL bDisabledColour) override;
  BOOL IsNeededToDisplayInitGuideText() override;

  // ---- Cursor ----
  BOOL GetCursorPosByPageConcept(int* pPos) override;
  BOOL SetCursorPosByPageConcept(int pos);
  BOOL SetCursorPosByCompute(int pos);
  BOOL IsCursorInFirstLine() const;
  BOOL IsCursorInLastLine() const;

  // ---- Engine hand-over ----
  // Takes what the engine reports after an operation it ran into the
  // pages and the text object; FALSE when it reported nothing.
  BOOL ParseStateInfo(int bObject);

  // ---- Layout, drawing, scrolling (CWsEditAreaDraw.cpp) ----
  BOOL Initialize(INT32 style, const WmRect& rect);
  BOOL Resize();
  BOOL SetEditClientRect() override;
  BOOL SetEditInitialRect() override;
  BOOL InitColorInfo() override;
  BOOL InitBeforeFirstDrawing();
  BOOL ResizeTextObject();
  // Makes room in the text rectangle for the word-completion strip that
  // opens or stays over the area (the text object takes the new height).
  BOOL ResizeTextRectForWordCompletion();
  // Draws the area again after the word-completion strip over it closed:
  // a text rectangle the strip left too small gets its layout back, the
  // text is reparsed, the keypad's keys follow; bStripOutsideText says
  // whether the strip lay (partly) outside the text rectangle, so that the
  // frame and the scroll bar under it are drawn again.
  BOOL DrawForCompletionWin(BOOL bStripOutsideText);
  // Closes the live word-completion strip (with bOnlyWhenDue only when its
  // word is over) and draws the edit area under it again.
  void CloseCompletionStrip(BOOL bOnlyWhenDue);
  // The frame of the style (title band, thick border, composer box or the
  // plain box) and its pieces over (x, y, w, h); the pieces verify the GC.
  BOOL DrawBorder(HGC hGC);
  BOOL DrawFocusedBaseRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawNoFocusedBaseRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawFocusedRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawNoFocusedRect(HGC hGC, int x, int y, int w, int h);
  BOOL DrawTitleBitmap(HGC hGC);
  // Narrows the title text of a TITLE_TOP area with INDEX by the room of
  // the input-mode bitmap (EDITAREA_STYLE_DRAW_MODE).
  BOOL ResizeTitleWidth();
  BOOL DrawText(HGC hGC);
  // The two-pixel text cursor at the text object's cursor, or with bDraw
  // FALSE only its rectangle; FALSE when it lies outside the text
  // rectangle.
  BOOL DrawAreaCursor(HGC hGC, WmRect* pCursorRect = nullptr, BOOL bDraw = TRUE);
  // The timers of the edit area's window (hWin), each looking it up again:
  // the cursor blink, the blink of the composing Korean syllable's block
  // cursor and one step of the sliding title.
  static void CursorTimeout(HTimer hTimer, HWIN hWin);
  static void KoreanCursorTimeout(HTimer hTimer, HWIN hWin);
  static void SlideTimeout(HTimer hTimer, HWIN hWin);
  // The running timers (for their owners' checks); null when none runs.
  CWsTimerAdaptor* GetCursorTimerAdaptor() const { return m_pCursorTimer; }
  CWsTimerAdaptor* GetKoreanCursorTimerAdaptor() const { return m_pKoreanCursorTimer; }
  CWsTimerAdaptor* GetTitleSlideTimerAdaptor() const { return m_pTitleSlideTimer; }
  // ---- The scroll bar window (CWsEditAreaScroll.cpp) ----
  // Gives the bar the text's range and position (FALSE without a bar) and
  // shows or hides it; m_bScrollDraw then says whether it must be redrawn.
  BOOL DrawScrollBar();
  // The bar's notifications, from its listener adaptor: line and page
  // steps and the dragged thumb's position scroll the text.
  BOOL NotifyForScroll(WmState* pState, const WmEvent& event);
  // After the bar drew itself: a fade-out due after a drag starts.
  void ScrollBarDrawn();
  // Hides the bar at once (focus lost, rotation).
  void HideScrollBar();
  // The bar, null when there is none (NOSCROLL) or it is gone.
  CWsScrollControl* GetScrollControl() const;
  BOOL ScrollMove(int y);
  // A finger's move of dy (> 0: the text up), in steps where the text
  // already shows its start or end, never past them.
  BOOL MoveScrollByTouchMove(int dy);
  // A touch move under the tension effect: the text scrolls, or beyond its
  // start or end the library's overscroll pulls it.
  BOOL ProcessTouchMoveWithScrollEffect(const WmEvent& event);
  // Tells the library whether the tension effect is enabled.
  BOOL InitTensionEffectInfo();
  // Starts the cursor timer again for 600 ms, when there is one (the
  // library does this once an overscroll has brought the text back).
  BOOL RestartCursorTimer();
  // Stops the two cursor timers where they run, keeping them.
  void CancelCursorTimers();
  // Scrolls the least that shows the cursor's line.
  void ScrollToCursor();
  int GetOneLineHeight() const { return EDITAREA_ONELINE_HEIGHT; }
  int GetTextLinesTotalHeight() const;
  int GetTextRectHeight() const { return m_dspTextRect.h; }
  int GetTextLineCount() const;
  int GetScrollY() const;
  BOOL IsDisplayedAtStartPosition() const { return GetScrollY() <= 0; }
  BOOL IsDisplayedAtEndPosition() const;
  const WmRect& GetDisplayTextRect() const { return m_dspTextRect; }
  const WmRect& GetTextBoxRect() const { return m_dspTextBoxRect; }
  const WmRect& GetScrollRect() const { return m_dspScrollRect; }
  BOOL IsScrollDrawn() const { return m_bScrollDraw; }
  HWIN GetScrollHandle() const { return m_hWinScroll; }
  BOOL EnableTensionEffect(BOOL b) {
    m_bEnableTensionEffect = b;
    return TRUE;
  }
  BOOL IsTensionEffectEnabled() const { return m_bEnableTensionEffect; }
  // A selection holds text only: while selecting, the cursor does not pass
  // images, thumbnails or page lines.
  BOOL EnableBlockTextOnly(BOOL b) {
    m_bEnableBlockTextOnly = b;
    return TRUE;
  }
  BOOL IsBlockTextOnlyEnabled() const { return m_bEnableBlockTextOnly; }
  // Flexible height (EDITAREA_STYLE_FLEXIBLE): the largest window height and
  // the largest number of lines the area grows to (0: no limit of that kind;
  // with neither the area keeps its height).
  void SetMaximumFlexibleHeight(int height) { m_maximumFlexibleHeight = height; }
  void SetMaximumFlexibleLineNumber(int lines) { m_maximumFlexibleLineNumber = lines; }
  int GetMaximumFlexibleHeight() const { return m_maximumFlexibleHeight; }
  int GetMaximumFlexibleLineNumber() const { return m_maximumFlexibleLineNumber; }
  // The window height the text asks for.
  int CalcFlexibleEditHeight() const;
  // Resizes a flexible area to its text and lets its dialog, popup or
  // simple parent lay out again (from DrawText).
  void FlexProcess();
  BOOL IsOnMove() const { return m_bOnMove; }
  BOOL IsFocused() const;

  // ---- Keys (CWsEditAreaKeys.cpp) ----
  // Moves the cursor as the key of the type (WsEditAreaCursorMoveType)
  // would, after asking the application; FALSE when refused or cancelled.
  BOOL MoveCursorTo(int type);
  // The arrow, wheel and side keys (key event type and code); the key is
  // always consumed; FALSE when nothing moved.
  BOOL CursorMove(UINT16 type, UINT16 code, BOOL* pConsumed);
  // The same keys of a read-only area: they scroll the text by lines.
  BOOL CursorMoveForReadOnly(UINT16 type, UINT16 code, BOOL* pConsumed);
  // The single movements from a cursor position; FALSE when nothing moved.
  BOOL CursorMoveWhenLeftKeyReleased(WsEditInputMode mode, int pos);
  BOOL CursorMoveWhenRightKeyReleased(WsEditInputMode mode, int pos);
  BOOL CursorMoveWhenUpKeyReleased(WsEditInputMode mode, int pos);
  BOOL CursorMoveWhenDownKeyReleased(WsEditInputMode mode, int pos, BOOL bObjectFocused);
  BOOL CursorMoveWhenSideUpKeyReleased(WsEditInputMode mode, int pos);
  BOOL CursorMoveWhenSideDownKeyReleased(WsEditInputMode mode, int pos);
  BOOL CursorMoveWhenLeftUpKeyLongPressed(int pos);
  BOOL CursorMoveWhenRightDownKeyLongPressed(int pos);
  // (key code, event type, consumed out), as the abstract editor declares it.
  BOOL ClearKey(int code, int type, BOOL* pConsumed) override;
  // The first long press of the clear key while the accelerator is enabled.
  BOOL ProcessLongAcceleratorEvent(UINT16 code, BOOL* pConsumed);
  BOOL ABCTimeOut(HWIN hWin) override;
  // The slide-out keyboard's pre-step of every key: the FN flags, the
  // symbol key; TRUE when it consumed a pressed key.
  BOOL QwertyKeyProc(WmState* pState, const WmEvent& event);
  // Keys the area refuses at all, and those a read-only area accepts.
  BOOL IsValidKeyCode(UINT16 code) const;
  BOOL IsValidKeyCodeforReadOnly(UINT16 code) const;
  // After the engine took a key: its report, the letter mode, the current
  // object and the keypad's state; TRUE when the text object changed.
  BOOL ParseAndChangeLetterMode(UINT16 code, BOOL bErrorTone, BOOL bHwr);

  // ---- Touch, focus and rotation (CWsEditAreaInput.cpp) ----
  BOOL GetCursorPosByTouchEvent(const WmEvent& event, int* pPos, WmObjectType* pType) override;
  BOOL KeyProc(WmState* pState, const WmEvent& event) { return KeyPressed(pState, event); }
  BOOL ProcessKeyEvent(WmState* pState, const WmEvent& event) { return KeyPressed(pState, event); }

  // ---- Handwriting keys (CWsEditAreaHwr.cpp) ----
  // A key in a handwriting input type: a character the recogniser
  // delivers or a key of the handwriting keypad; TRUE when handled.
  BOOL HwrKeyProc(WmState* pState, const WmEvent& event);
  // "HwrBlockTimer": the selection of the character just written ends
  // (the parameter is the edit area's handle).
  static void HwrBlockTimeout(HTimer hTimer, ULONG hWin);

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
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL OnReloadLayout() override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

 protected:
  BOOL NotifySelf(UINT16 code, ULONG param1 = 0, ULONG param2 = 0, void* pParam = nullptr);
  // Points the editor half (and, once started, the engine) at the
  // current page's buffer, limit and cursor.
  void HandPageToEngine(int cursorInPage);
  // Lays the whole text into the text object again.
  void RebuildTextObject();
  // Recomputes the current page's remaining length.
  void RecomputeRemain();
  // Takes a change the engine made to the current page (length, objects,
  // cursor) into the page and the text object; `bReplaced`: the engine
  // reports characters changed in place, which the text object must show
  // though length and cursor stay.
  void PullEngine(BOOL bReplaced = FALSE);
  // Inserts into a page at a position of the page; the characters taken.
  // An item's own style (flags set) goes to its characters, else the style
  // typed at the place.
  // An object other than text is stored as a copy of pItem (of its kind
  // when pItem is null).
  int InsertIntoPage(WsEditAreaPage* pPage, int at, const MCHAR* text, int n, WmObjectType type,
                     const CObjectInfo* pItem = nullptr);
  int GetPageIndex(const WsEditAreaPage* pPage) const;
  // Keeps a page's first `keep` objects and frees the others.
  void KeepPageObjects(WsEditAreaPage* pPage, int keep);
  // Frees objects [from, to) of a page's list and closes the gap.
  void DropPageObjects(WsEditAreaPage* pPage, int from, int to);
  // A focused current object loses the focus.
  void UnfocusCurObject();
  BOOL DropSelectionBefore(int index);
  // In GSM character mode turns the caller's text, in place, into what GSM
  // can send (letters with a diacritic the tables lack become their base
  // letter, other characters '?'). FALSE, with the last error set and a
  // trace naming `who`, when no copy can be made.
  BOOL ConvertTextToGsm(MCHAR* text, const char* who);
  // The full-text rule of a released key while the owner's calculator is
  // set: TRUE (with the error sound) when the key is refused.
  BOOL RefusedByFullText(UINT16 code, BOOL bComposing);
  // The released language key 228, and the caps-lock key of the slide-out
  // keyboard (FALSE: the engine takes it).
  BOOL LanguageKey(UINT16 code);
  BOOL CapsLockKey(UINT16 code);
  void ReloadOverlay(UINT16 code);
  void RedrawMainWindow();
  // A text-only selection runs (images, thumbnails and page lines bound it).
  BOOL IsTextOnlySelection() const;
  // Where the text object's cursor movement (by number) goes from a
  // position of the whole text.
  int TextMoveCursor(int pos, int move);
  // Puts the cursor where a key moved it (the engine's state reset) and
  // makes its object current.
  void PlaceCursorForKey(int pos);
  // A letter or word being composed ends where it stands.
  void EndComposition();
  BOOL SideMove(WsEditInputMode mode, int pos, BOOL bUp);
  // The limits of a text-only selection's side and long movements.
  int TextOnlyBackwardLimit();
  int TextOnlyForwardLimit();
  BOOL m_bCursorPlacedByKey = FALSE;  // a key moved the cursor: a change to report
  void Redraw();
  void DeleteTimer(CWsTimerAdaptor*& pTimer);
  BOOL StartTimer(CWsTimerAdaptor*& pTimer, const char* name, UINT32 period);
  int CursorLine() const;
  // The style new characters take at a position of a page: the one set for
  // what is typed next at that place, else that of the character before
  // (at a page's start the one after), else none.
  WsEditAreaCharStyle StyleForInsert(const WsEditAreaPage* p, int at) const;
  // Applies a change to every character of [start, end) of the whole text.
  void ChangeStyles(int start, int end, UINT8 flag, const WsEditAreaCharStyle& value);
  // Gives the text object the characters' fonts and modes (unless
  // bFonts is FALSE) and, with bColours, their colours over the text's own.
  void ApplyTextStyles(BOOL bColours, BOOL bFonts = TRUE);
  // What is typed next at the cursor, from SetTextFont* without a selection.
  BOOL ChangePendingStyle(UINT8 flag, const WsEditAreaCharStyle& value);
  // A change of the selection's characters (given to the text object, with
  // their colours when bColours), else of what is typed next at the cursor;
  // FALSE without a current page. A font change has the cursor placed
  // again: the lines may have changed their height.
  BOOL ChangeBlockStyle(UINT8 flag, const WsEditAreaCharStyle& value, BOOL bColours);
  // A change of every character of a page (EDITAREA_NO_PAGE: the current
  // one), given to the text object; FALSE for no such page.
  BOOL ChangePageStyle(int pageNum, UINT8 flag, const WsEditAreaCharStyle& value, BOOL bColours);
  // The page holding a position of the whole text, and the position in
  // that page in *pAt; null for a negative position or one beyond the text.
  const WsEditAreaPage* PageAtPos(int pos, int* pAt) const;

  WmRect m_dspScrollRect;
  WmRect m_dspTextBoxRect;
  BOOL m_bFocusBorder;
  HWIN m_hWinScroll;
  int m_prevScrollPos;
  int m_prevScrollPosMax;
  BOOL m_bScrollDraw;
  CWsEditAreaScrollEventAdaptor* m_pEditAreaScrollEventAdaptor = nullptr;  // on the bar, owned
  BOOL m_bScrollFadeDue = FALSE;    // the bar shown for a drag fades out after its next drawing
  BOOL m_bScrollTouchHeld = FALSE;  // a finger is down on the area: its bar stays seen
  BOOL CreateScrollBar();
  void ReleaseScrollBar();
  int m_iSMSPageNumber;
  BOOL m_bSMSPageNumber;
  BOOL m_bPaging;
  int m_curPageNum;
  int m_totalPageNum;
  int m_curPageOffset;
  WsEditAreaPage* m_pCurPage;
  WsEditAreaPage** m_pPages;  // the pages in order
  int m_pageCount;
  int m_pageCapacity;
  int m_limitPageLength;
  // The only page is the one the area starts with, not one of a limit the
  // owner set.
  BOOL m_bDefaultPage;
  BOOL m_bOnMove;
  BOOL m_bSkipTouchRelease;
  BOOL m_bEnableTensionEffect;
  WsEditAreaScrollEffectInfo* m_pScrollEffect;
  BOOL m_bEnableBlockTextOnly = FALSE;
  int m_maximumFlexibleHeight = 0;
  int m_maximumFlexibleLineNumber = 0;
  int m_prevTotalTextHeight = 0;
  BOOL m_bDrawChildren = TRUE;             // FALSE while a flexible resize redraws the parents
  WmRect m_initialWindowRect = {};         // the window at the first drawing
  int m_topBottomBorderHeight = 0;         // window height minus text height at the first drawing
  mutable MCHAR* m_pWhole;                 // the whole text as GetText returns it
  WmBitmap* m_pbmAttatchBitmap = nullptr;  // the dashboard's attachment icon (not owned)
  WmBitmap* m_pbmMessageBitmap = nullptr;  // kept only
  WmPoint m_ptAttatch = {-1, 0};           // x -1: placed by the dashboard
  WmPoint m_ptMessage = {-1, 0};
  BOOL m_bDrawUCByteText = FALSE;
  MCHAR m_mszUCByteText[EDITAREA_UC_BYTE_TEXT_LENGTH + 1] = {};
  CObjectInfo* m_pCurObject = nullptr;      // the object at or before the cursor, null at text
  int m_curObjectPos = 0;                   // where m_pCurObject stands
  WsEditAreaCharStyle m_pendingStyle = {};  // what is typed next at m_pendingPos
  BOOL m_bPendingStyle = FALSE;
  int m_pendingPos = 0;
  CWsTimerAdaptor* m_pCursorTimer;
  CWsTimerAdaptor* m_pKoreanCursorTimer = nullptr;
  CWsTimerAdaptor* m_pTitleSlideTimer = nullptr;
  CWsTimerAdaptor* m_pAbcTimer;
  // Shows the text from display y (limited to the text), the cursor
  // disabled while its line is out of sight.
  void ShowFromY(int y);
  // A frame piece's width and end x, less the scroll bar's thumb unless
  // there is no bar or it lies in the box.
  void PieceExtent(int x, int* pW, int* pEndX) const;
  // The input type and mode the slide-out keyboard brings or takes back
  // when the screen turns (touch screens).
  void RotateInputType();
  // Where the text run holding the cursor starts in the whole text.
  int NodeOffset() const;
  // Tells the text engine where a Thai SARA AM stands by the cursor while a
  // letter is composed in the alphabet mode.
  void ApplySaraAmException();
  // The composing word's length when the block cursor of a Korean
  // syllable is due (language 0, a composition block shown), else 0.
  int KoreanCompositionLength();
};
