// CWsLabel: the static-text widget of the library (window type
// WINDOW_LABEL): a body text with an optional bitmap, background bitmaps,
// a frame, an optional title line (the "titled" looks), and text that
// slides horizontally when it does not fit. Multi-line text of a SCROLL
// label is moved by keys, by touch and by the label's own scroll bar.
//
// All drawing goes through a drawer object made at construction
// (CWsLabelDrawer for plain labels, CWsTitledLabelDrawer for titled ones,
// CWsLabelDrawer.h); the drawer also owns the slide timer. Text layout,
// shortening and the slide steps themselves are the text objects' (HTEXT).
// A label sends no notification of its own.
//
// Class name "CWsLabel". "Orvel" task only.
//
// Relies on the widget conventions (WsWidget.h), the window core, the
// graphics core's text objects, the scroll bar (CWsScrollFactory.h), the
// NV manager (theme colours) and the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

class CWsLabelDrawer;
class CWsScrollControl;

// ---- Style bits of a label window --------------------------------------------------------
constexpr INT32 LABEL_STYLE_FOCUSED = 0x0001;              // always drawn focused
constexpr INT32 LABEL_STYLE_NOFOCUSED = 0x0002;            // always drawn unfocused
constexpr INT32 LABEL_STYLE_SLIDE = 0x0004;                // text slides when focused
constexpr INT32 LABEL_STYLE_AUTOFOCUS = 0x0008;            // look follows the focus
constexpr INT32 LABEL_STYLE_BITMAP = 0x0010;               //
constexpr INT32 LABEL_STYLE_BITMAP_LEFT_ALIGN = 0x0020;    // bitmap at the left, text right of it
constexpr INT32 LABEL_STYLE_TRANSPARENT_BG = 0x0040;       // grey check-pattern background
constexpr INT32 LABEL_STYLE_SCROLL = 0x0080;               // multi-line text moved by keys/touch
constexpr INT32 LABEL_STYLE_ONELINE = 0x0100;              // titled label
constexpr INT32 LABEL_STYLE_ONELINE_ALIGN = 0x0200;        // titled label, body text centred
constexpr INT32 LABEL_STYLE_TRANSPARENT = 0x0400;          // translucent theme-coloured background
constexpr INT32 LABEL_STYLE_SCROLL_PAGE = 0x0800;          // page label
constexpr INT32 LABEL_STYLE_TITLE_LEFT = 0x2000;           // titled, title at the left
constexpr INT32 LABEL_STYLE_WITH_AREA = 0x8000;            //
constexpr INT32 LABEL_STYLE_NONE = LABEL_STYLE_WITH_AREA;  // also the look "neither"
constexpr INT32 LABEL_STYLE_SETUP_WIZARD_ONELINE = 0x00010000;
constexpr INT32 LABEL_STYLE_SETUP_WIZARD_OVERLAY = 0x00020000;
constexpr INT32 LABEL_STYLE_OVERLAY = 0x00040000;
// The styles that make a titled label.
constexpr INT32 LABEL_STYLE_TITLED_MASK =
    LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN | LABEL_STYLE_TITLE_LEFT;

// Frame sides (m_nBorderFlag).
constexpr UINT8 LABEL_BORDER_LEFT = 0x01;
constexpr UINT8 LABEL_BORDER_RIGHT = 0x02;
constexpr UINT8 LABEL_BORDER_TOP = 0x04;
constexpr UINT8 LABEL_BORDER_BOTTOM = 0x08;
constexpr UINT8 LABEL_BORDER_ALL = 0x0F;

enum WsLabelAlignStyle : UINT8 {
  LABEL_ALIGN_LEFT = 1,
  LABEL_ALIGN_CENTER = 2,
  LABEL_ALIGN_RIGHT = 3,
  LABEL_ALIGN_HMASK = 15,
  LABEL_ALIGN_TOP = 16,
  LABEL_ALIGN_MIDDLE = 32,
  LABEL_ALIGN_BOTTOM = 48,
  LABEL_ALIGN_VMASK = 240,
};

enum WsLabelSlideStyle : UINT8 {
  LABEL_SLIDE_STYLE_SCROLL = 0,
  LABEL_SLIDE_STYLE_SLIDE = 1,
  LABEL_SLIDE_STYLE_ALTERNATE = 2,
  LABEL_SLIDE_STYLE_MAIN_TITLE = 3,
};

enum WsLabelSlideStartPos : UINT8 {
  LABEL_SLIDE_START_LEFT = 0,
  LABEL_SLIDE_START_RIGHT = 1,
};

// Milliseconds between two slide steps.
constexpr INT32 LABEL_SLIDE_SPEED_HIGH = 50;
constexpr INT32 LABEL_SLIDE_SPEED_MEDIUM = 100;
constexpr INT32 LABEL_SLIDE_SPEED_LOW = 150;
constexpr INT32 LABEL_SLIDE_SPEED_VERY_LOW = 200;

constexpr int LABEL_TITLE_MAX = 128;             // title units, terminator included
constexpr UINT32 LABEL_LONGPRESS_FIRST_MS = 30;  // first key repeat
constexpr UINT32 LABEL_LONGPRESS_TIME = 90;      // further key repeats

// Scroll commands of Scroll().
enum WsLabelScrollCmd : INT32 {
  LABEL_SCROLL_UP = 0,
  LABEL_SCROLL_DOWN = 1,
  LABEL_SCROLL_PAGEUP = 2,
  LABEL_SCROLL_PAGEDOWN = 3,
};

// The looks GetDrawStyle answers.
constexpr INT32 LABEL_LOOK_FOCUSED = LABEL_STYLE_FOCUSED;
constexpr INT32 LABEL_LOOK_NOFOCUSED = LABEL_STYLE_NOFOCUSED;
constexpr INT32 LABEL_LOOK_NONE = LABEL_STYLE_NONE;

typedef struct _tagLabelProperty {
  HTEXT m_hTitleText;
  HTEXT m_hText;
  WmPoint m_ptBitmap;
  WmRect m_rcTextOverlay;
  UINT8 m_nBorderFlag;
  UINT8 m_nBorderGapL;
  UINT8 m_nBorderGapT;
  UINT8 m_nBorderGapR;
  UINT8 m_nBorderGapB;
  MCHAR m_mszTitle[LABEL_TITLE_MAX];
  WmBitmap* m_pbmBitmap;
  WmBitmap* m_pbmBackground;
  WmBitmap* m_pbmSecondBackground;
  WmBitmap* m_pbmInnerRect;
  COLOR m_textColor;
  COLOR m_outlineColor;
  COLOR m_focusedFgColor;
  COLOR m_focusedBgColor;
  COLOR m_nofocusedFgColor;
  COLOR m_nofocusedBgColor;
  COLOR m_focusedBgColorOneLineStyle;
  COLOR m_unfocusedBgColorOneLineStyle;
  BOOL m_bSetColor;
  BOOL m_bTouchSound;
  BOOL m_bDrawScroll;
  BOOL m_bAutoWrap;
  BOOL m_bWordWrap;
  BOOL m_bOutlineFont;
  BOOL m_bNoFocusSlide;
  BOOL m_bShortTextSlide;
  BOOL m_bClippingSlide;
  BOOL m_bKeepSlidePos;
  BOOL m_bBgTransparent;
  INT32 m_nAlignV;
  INT32 m_nAlignH;
  INT32 m_nNofocusedBgOpacityLevel;
  INT32 m_nUserBitmapOpacityLevel;
  INT32 m_nKeyCode;
  INT32 m_nFocusedInnerOpacityLevel;
  INT32 m_nUnfocusedInnerOpacityLevel;
  INT32 m_nFocusedBgOpacityLevel;
  INT32 m_nSlideDirection;
  INT32 m_nSlideMaxCount;
  INT32 m_nSlideSpeed;
  WsLabelSlideStyle m_slideStyle;
  WsLabelSlideStartPos m_slideStartPos;
} WsLabelProperty;

class CWsLabel;

// The label's listener on its own scroll bar: the bar's notifications
// scroll the label.
class CWsLabelScrollEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsLabelScrollEventAdaptor(CWsLabel* pLabel) : m_pLabel(pLabel) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;

 private:
  CWsLabel* m_pLabel;
};

class CWsLabel : public VEZU::CWmWindow,
                 public CWsWindowListener,
                 public CWsFocusListener,
                 public CWsKeyListener,
                 public CWsTouchListener,
                 public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // A label at (x, y, w, h) of the parent; a titled style other than the
  // set-up wizard's takes the height WS_SHAPE_LABEL_TITLESTYLE_HIGHT. Null
  // for an invalid parent or when the window or its listeners cannot be
  // made.
  static CWsLabel* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                          WsListenerVector* pListeners = nullptr);
  static CWsLabel* CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form, INT32 item,
                                WsListenerVector* pListeners = nullptr);

  CWsLabel(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect);
  ~CWsLabel() override;

  // ---- Window-core handlers (slot order) -------------------------------------------------
  BOOL OnReloadLayout() override;
  virtual BOOL CreateLabelDrawer();
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  // Line up/down by the line gap (one text line while the gap is 0), page
  // up/down by the client height. The text object's answer; TRUE for
  // any other command, which changes nothing.
  virtual BOOL Scroll(int cmd);
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL InitializeProperty();
  BOOL Initialize(HWIN hWinParent);
  BOOL Resize();
  // Resize() with `border1` as the border width of border type 1.
  BOOL ResizeWithBorder(INT32 border1);

  // ---- Text -------------------------------------------------------------------------------
  // Null or empty text empties the body text and answers FALSE.
  BOOL SetText(const MCHAR* text);
  // Copies the whole body text (buffer at least GetTextLength() + 1 units).
  BOOL GetText(MCHAR* out) const;
  BOOL GetStrncpy(MCHAR* out, int n) const;
  INT32 GetTextLength() const;
  HTEXT GetTextHandle() const { return m_labelProperty.m_hText; }
  // FALSE for a title over LABEL_TITLE_MAX - 1 characters.
  BOOL SetTitle(const MCHAR* title);
  BOOL GetTitle(MCHAR* out) const;
  HTEXT GetTitleTextHandle() const { return m_labelProperty.m_hTitleText; }
  BOOL SetTitleTextHandle(HTEXT hText);
  BOOL SetOverlayText(WmRect rect, const MCHAR* text);
  BOOL GetOverlayText(WmRect* pRect, MCHAR* out) const;
  // Height of the text laid out `width` wide in the font and wrap.
  INT32 GetTextHeight(HFNT hFont, int wrap, const MCHAR* text, int width);

  // ---- Pictures ---------------------------------------------------------------------------
  BOOL SetBitmap(const WmPoint* pPoint, WmBitmap* pBitmap);
  WmBitmap* GetBitmap() const { return m_labelProperty.m_pbmBitmap; }
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL SetSecondBgBitmap(WmBitmap* pBitmap);
  WmBitmap* GetBgBitmap() const { return m_labelProperty.m_pbmBackground; }
  WmBitmap* GetSecondBgBitmap() const { return m_labelProperty.m_pbmSecondBackground; }
  // FALSE unless the bitmap is lower than the titled inner box; null is
  // accepted.
  BOOL SetBitmapToTitleInnerRect(WmBitmap* pBitmap);
  WmBitmap* GetBitmapFromTitleInnerRect() const { return m_labelProperty.m_pbmInnerRect; }
  BOOL SetBitmapOpacityLevel(int level);
  INT32 GetBitmapOpacityLevel() const { return m_labelProperty.m_nUserBitmapOpacityLevel; }

  // ---- Layout -----------------------------------------------------------------------------
  BOOL SetAutoWrap(BOOL b);
  BOOL GetAutoWrap() const { return m_labelProperty.m_bAutoWrap; }
  BOOL SetWordWrap(BOOL b);
  BOOL GetWordWrap() const { return m_labelProperty.m_bWordWrap; }
  // FALSE unless h is 1..3 and v 16..48.
  BOOL SetAlign(int h, int v);
  BOOL GetAlign(int* pH, int* pV) const;
  BOOL SetBorderFlag(UINT8 flag);
  UINT8 GetBorderFlag() const { return m_labelProperty.m_nBorderFlag; }
  BOOL SetBorderGap(UINT8 gap);
  BOOL SetBorderGapEx(UINT8 l, UINT8 t, UINT8 r, UINT8 b);
  BOOL GetBorderGap(UINT8* pL, UINT8* pT, UINT8* pR, UINT8* pB) const;
  BOOL GetTextPosition(WmRect* pRect) const;

  // ---- Sliding ----------------------------------------------------------------------------
  // FALSE unless the style has LABEL_STYLE_SLIDE; slides also unfocused.
  BOOL SetSlide(BOOL b);
  BOOL GetSlide() const;
  BOOL SetSlideSpeed(int ms);
  INT32 GetSlideSpeed() const { return m_labelProperty.m_nSlideSpeed; }
  BOOL SetSlideCount(int count);
  INT32 GetSlideCount() const { return m_labelProperty.m_nSlideMaxCount; }
  BOOL SetShortTextSlide(BOOL b);
  BOOL GetShortTextSlide() const { return m_labelProperty.m_bShortTextSlide; }
  BOOL SetKeepSlidePosition(BOOL b);
  BOOL GetKeepSlidePosition() const { return m_labelProperty.m_bKeepSlidePos; }
  BOOL SetSlideDirection(int direction);
  INT32 GetSlideDirection() const { return m_labelProperty.m_nSlideDirection; }
  BOOL SetSlideClippingText(BOOL b);
  BOOL GetSlideClippingText() const { return m_labelProperty.m_bClippingSlide; }
  // FALSE outside 0..3.
  BOOL SetSlideStyle(int style);
  WsLabelSlideStyle GetSlideStyle() const { return m_labelProperty.m_slideStyle; }
  BOOL SetSlideStartPosition(int pos);
  WsLabelSlideStartPos GetSlideStartPosition() const { return m_labelProperty.m_slideStartPos; }

  // ---- Colours ----------------------------------------------------------------------------
  BOOL SetOutlineFont(BOOL b);
  BOOL GetOutlineFont() const { return m_labelProperty.m_bOutlineFont; }
  BOOL SetOutlineFontColor(COLOR color);
  COLOR GetOutlineFontColor() const { return m_labelProperty.m_outlineColor; }
  BOOL SetColorFocusedStyle(COLOR bg, int bgOpacity, COLOR fg);
  BOOL SetColorNoFocusedStyle(COLOR bg, int bgOpacity, COLOR fg);
  // FALSE unless the label is ONELINE or ONELINE_ALIGN.
  BOOL SetBgColorStyle(COLOR focused, COLOR unfocused);
  BOOL SetBgColorStyleChangeable(COLOR focused, COLOR unfocused, int focusedOpacity,
                                 int unfocusedOpacity);
  BOOL SetBgTransparent(BOOL b);
  BOOL GetBgTransparent() const { return m_labelProperty.m_bBgTransparent; }
  BOOL SetTouchSound(BOOL b);
  BOOL GetTouchSound() const { return m_labelProperty.m_bTouchSound; }

  // ---- Scroll bar -------------------------------------------------------------------------
  HWIN GetScrollHandle() const { return m_hWinScroll; }
  // Makes, moves or removes the label's own scroll bar by whether the text
  // is taller than its box (only for bUpdate TRUE); whether the label now
  // has a live scroll bar.
  BOOL DefaultScrollBar(BOOL bUpdate);
  // The scroll bar's notifications (CWsLabelScrollEventAdaptor).
  BOOL NotifyScroll(WmState* pState, const WmEvent& event);

  // ---- Look -------------------------------------------------------------------------------
  // LABEL_LOOK_FOCUSED, LABEL_LOOK_NOFOCUSED or LABEL_LOOK_NONE.
  INT32 GetDrawStyle(BOOL bFocused) const;
  // Whether the label is the focus window of its main window.
  BOOL IsFocusedLabel() const;
  BOOL IsTitledStyle() const { return (GetWindowStyle() & LABEL_STYLE_TITLED_MASK) != 0; }
  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }

  WsLabelProperty* GetProperty() { return &m_labelProperty; }
  const WsLabelProperty* GetProperty() const { return &m_labelProperty; }
  CWsLabelDrawer* GetDrawer() const { return m_pLabelDrawer; }
  BOOL IsLongKeyRepeating() const { return m_bLabelLongKeyPressed; }
  INT32 GetScrollGap() const { return m_nScrollGap; }

 protected:
  // Draws through the drawer, redraws the scroll bar and shows the label.
  void RedrawAfterScroll();
  // The first displayed pixel row of the body text.
  BOOL SetFirstDisplayRow(INT32 row);
  BOOL ApplyWrap();
  void DeleteLongPressTimer();

  WsLabelProperty m_labelProperty;
  INT32 m_nScrollGap;
  CWsLabelDrawer* m_pLabelDrawer;
  CWsLabelScrollEventAdaptor* m_pLabelScrollAdaptor;
  HWIN m_hWinScroll;
  CWsTimerAdaptor* m_pLongPressTimer;
  BOOL m_bLabelLongKeyPressed;
};
