// CWsCheckButton: a labelled check box. The mark (from the theme's check
// bitmap file, NV string item 223) stands at the right edge, the label at
// the left; a label too wide for its place is shown shortened with the
// mark U+20AD and, while the button is touched, slides left 2 pixels every
// 200 ms, starting again from the right once it has left the visible
// width. Lifting the finger inside the button, or the ENTER key, toggles
// it and tells its own window CHECK_NOTIFY_CHECKED or
// CHECK_NOTIFY_UNCHECKED. Theme colours come from the colour table and the
// integer NV items of the theme.
//
// Window type WINDOW_CHECK, class name "CWsCheckButton". "Orvel" task only.
//
// Relies on the bitmap button, the widget timers (CWsTimerAdaptor), the
// window core, the resource manager's window bitmaps, the NV manager and
// the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "CWsTouchButton.h"
#include "WsListeners.h"

enum WsCheckStyle : INT32 {
  CHECK_STYLE_NORMAL = 0,
  CHECK_STYLE_STATEONLY = 1,  // the mark only
  CHECK_STYLE_SNS_APP = 2,
  CHECK_STYLE_POPUP = 3,
  CHECK_STYLE_SETUP_WIZARD = 4,
};

constexpr UINT16 CHECK_NOTIFY_CHECKED = WsNotifyCode(CHECK_NOTIFY_BASE, 1);
constexpr UINT16 CHECK_NOTIFY_UNCHECKED = WsNotifyCode(CHECK_NOTIFY_BASE, 2);
static_assert(CHECK_NOTIFY_CHECKED == 0x0401 && CHECK_NOTIFY_UNCHECKED == 0x0402);

// Characters of a label the shortening works on.
constexpr int CHECK_TEXT_LENGTH = 152;
// Period of the sliding label and its step.
constexpr UINT32 CHECK_SLIDE_PERIOD_MS = 200;
constexpr INT32 CHECK_SLIDE_STEP = 2;

// Indexes of the marks in the check (and radio) bitmap file.
enum WsCheckMark : INT32 {
  CHECK_MARK_OFF = 0,
  CHECK_MARK_ON = 1,
  CHECK_MARK_TOUCH_OFF = 2,
  CHECK_MARK_TOUCH_ON = 3,
  CHECK_MARK_DISABLED_OFF = 4,
  CHECK_MARK_DISABLED_ON = 5,
  CHECK_MARK_THEME4_TOUCH_OFF = 27,
  CHECK_MARK_THEME4_TOUCH_ON = 28,
};

class CWsCheckButton : public CWsTouchButton, public CWsFocusListener, public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // Null for a size below 1 or an invalid parent (REQUIRE reports), and,
  // without report, for a style above 3 or a parent of -1.
  // CHECK_STYLE_STATEONLY takes the state-only size of the shapes.
  static CWsCheckButton* Create(HWIN hWinParent, int checkStyle, int x, int y, int w, int h,
                                WsListenerVector* pWinListeners = nullptr);
  static CWsCheckButton* CreateInForm(HWIN hWinParent, int checkStyle, INT32 did, INT32 form,
                                      INT32 item, WsListenerVector* pWinListeners = nullptr);

  CWsCheckButton(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                 const WmRect& rect);
  ~CWsCheckButton() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;

  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  BOOL TouchDragged(WmState* pState, const WmEvent& event) override;
  BOOL TouchDropped(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // The user bitmap beside the label (the bitmap button's normal
  // foreground bitmap); a null point stores (0, 0).
  using CWsTouchButton::GetBitmap;
  using CWsTouchButton::SetBitmap;
  virtual BOOL SetBitmap(const WmPoint* pt, WmBitmap* pbm);
  virtual BOOL GetBitmap(WmPoint* pt, WmBitmap** ppbm);
  virtual BOOL SetSelect(BOOL b);
  virtual BOOL GetSelect() const { return m_bSelect; }
  virtual BOOL DrawSlideStyleText(HGC hGC);

  BOOL SetUnderline(BOOL b);
  BOOL SetFocusNone(BOOL b);
  BOOL SetBitmapRegion(const WmRect& rect);
  WmRect GetBitmapRegion() const { return m_rcBitmapRect; }
  BOOL CheckInBitmapRegion(INT32 x, INT32 y) const;
  // The sliding label's offset (pixels, <= 0 while it moves left) and
  // whether a slide timer runs.
  INT32 GetSlideTextX() const { return m_nSlideTextX; }
  BOOL IsSlideTimerRunning() const { return m_hSlideTimerAdaptor != nullptr; }
  // Where the sliding label is drawn: its x and y, visible width, height.
  WmRect GetSlideRect() const { return m_rcSlideRect; }

  BOOL Initialize();
  BOOL Resize();

 protected:
  // The window and label colours of the current state.
  void SetTouchColor();
  BOOL DrawFocusedRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
  BOOL DrawUnFocusedRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
  BOOL DrawDisabledRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
  // Label position within rect by the button's alignment; in sliding mode
  // x stays as given.
  void SetTextAlign(HGC hGC, WmPoint* pPos, const WmRect& rect);
  // Starts the slide timer (named `format` with the window handle) when
  // none runs; FALSE when it cannot be made or started.
  BOOL EnsureSlideTimer(const char* format);
  // Deletes the slide timer.
  void InitSlideTimer();
  // The label cut from its end, each step the last kept character
  // replaced by the mark, until it is narrower than width.
  void ShortenedLabel(HGC hGC, INT32 width, MCHAR* out, int outChars) const;
  // Draws the label in sliding mode at offset + slide.x.
  void DrawSlidingLabel(HGC hGC) const;
  // TRUE when the window is the focus of its main window.
  BOOL IsFocusOfMain() const;
  // TRUE when the parent is an extended dialog whose tension effect runs:
  // the button then shows neither highlight nor touched mark.
  BOOL ParentTensionRunning() const;
  // The highlight rule: not focus-none, no running tension of the parent,
  // and a touch down off the mark or the focus on a horizontal screen.
  BOOL IsHighlighted() const;
  void RedrawSelf();
  // Whether the theme type (NV 1145) is n.
  static BOOL ThemeTypeIs(INT32 n);

  BOOL m_bSetUserFgColor;
  COLOR m_textColor;
  BOOL m_bSelect;
  INT32 m_nSlideTextX;
  CWsTimerAdaptor* m_hSlideTimerAdaptor;
  WmRect m_rcSlideRect;
  BOOL m_bSlide;
  BOOL m_bKeyInput;
  BOOL m_bIsTouchPressed;
  BOOL m_bIsBitmapTouchPressed;
  BOOL m_bInitDraw;
  WmRect m_rcCheckBoxRect;
  WmRect m_rcBitmapRect;
  BOOL m_bUserUnderline;
  BOOL m_bSlideTextFlag;
  BOOL m_bFocusNone;
};
