// The title bars of a main window: CWsMainTitle (the normal title) and its
// kinds CWsSmallMainTitle, CWsWizardMainTitle (set-up wizard, with its
// step marks) and CWsSpinMainTitle (arrows either side), made by
// CWsMainTitleFactory by the main window's style. A title bar is a label
// (CWsLabel.h) above the main window's client area (negative y) that draws
// its background, an optional application icon, the spin arrows or the
// wizard's step marks; the text lives in a child label that slides when it
// is too long. Touches on the icon, the arrows and the text, and the spin
// title's arrow keys, are reported to the main window as title
// notifications.
//
// Pictures: the main widget bitmap file (NV string item 218) holds the
// title background (index 0, 12 for the white theme) and the spin arrows
// (7 left, 9 right, 8 and 10 pressed or focused); the set-up wizard file
// (NV string item 257) the step marks (16 done, 17 not done).
//
// Relies on the label, the main window, the widget conventions, the style
// sets, the resource manager's bitmaps, the graphics core and the
// application sound service.
#pragma once

#include "CWsLabel.h"
#include "CWsLabelDrawer.h"

// Notifications to the main window (0x2501 to 0x2505).
constexpr UINT16 TITLE_NOTIFY_LEFT_SELECTED = WsNotifyCode(TITLE_NOTIFY_BASE, 1);
constexpr UINT16 TITLE_NOTIFY_RIGHT_SELECTED = WsNotifyCode(TITLE_NOTIFY_BASE, 2);
constexpr UINT16 TITLE_NOTIFY_BITMAP_SELECTED = WsNotifyCode(TITLE_NOTIFY_BASE, 3);
constexpr UINT16 TITLE_NOTIFY_SELECTED = WsNotifyCode(TITLE_NOTIFY_BASE, 4);
constexpr UINT16 TITLE_NOTIFY_DOWN_SELECTED = WsNotifyCode(TITLE_NOTIFY_BASE, 5);
static_assert(TITLE_NOTIFY_LEFT_SELECTED == 0x2501 && TITLE_NOTIFY_DOWN_SELECTED == 0x2505);

enum WsTitleAlignStyle : INT32 {
  MAIN_TITLE_ALIGN_LEFT = 1,
  MAIN_TITLE_ALIGN_CENTER = 2,
  MAIN_TITLE_ALIGN_RIGHT = 3,
  MAIN_TITLE_ALIGN_TOP = 16,
  MAIN_TITLE_ALIGN_MIDDLE = 32,
  MAIN_TITLE_ALIGN_BOTTOM = 48,
};

constexpr int MAIN_TITLE_MAX = 275;  // title and reserved text units, terminator included

// Indexes of the title pictures in their bitmap files.
enum WsTitleBitmap : INT32 {
  IDB_MAIN_TITLE_BG = 0,
  IDB_MAIN_SPIN_TITLE_LEFT = 7,
  IDB_MAIN_SPIN_TITLE_LEFT_PRESSED = 8,
  IDB_MAIN_SPIN_TITLE_FOCUSED_LEFT = 8,
  IDB_MAIN_SPIN_TITLE_RIGHT = 9,
  IDB_MAIN_SPIN_TITLE_RIGHT_PRESSED = 10,
  IDB_MAIN_SPIN_TITLE_FOCUSED_RIGHT = 10,
  IDB_MAIN_TITLE_TEXT_BG_WHITE = 12,
  IDB_MAIN_SETUP_WIZARD_STEP_ON = 16,
  IDB_MAIN_SETUP_WIZARD_STEP_OFF = 17,
};

constexpr int MAIN_SETUP_WIZARD_STEP_COUNT = 11;  // marks of the wizard title

class CWsMainTitle;

// The title's listener on its text label.
class CWsMainTitleTextTouchAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsMainTitleTextTouchAdaptor(CWsMainTitle* pTitle) : m_pTitle(pTitle) {}
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;

 private:
  CWsMainTitle* m_pTitle;
};

class CWsMainTitle : public CWsLabel {
 public:
  // A title of this class at the rectangle; w or h below 1 is the REQUIRE
  // report "rectH > 0 && rectW > 0" and null.
  static CWsMainTitle* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                              WsListenerVector* pListeners = nullptr);

  CWsMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect);
  ~CWsMainTitle() override;

  // ---- Handlers ------------------------------------------------------------------------
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;

  // ---- The title's own operations (slot order) ------------------------------------------
  // Follows the main window's width and the kind's height (main window
  // missing: FALSE).
  virtual BOOL ResizeTitleRect();
  // Background colours for a main window showing the display engine's
  // picture (bDam) or its own; bDam also drops the theme background.
  virtual BOOL RefreshBgColor(BOOL bDam);
  virtual BOOL TouchIndTitleText(WmState* pState, const WmEvent& event);
  virtual BOOL TouchReleaseTitleText(WmState* pState, const WmEvent& event);
  virtual BOOL DrawTitle(WmState* pState, const WmEvent& event);
  virtual WmRect CalcTitleTextRect();

  BOOL Initialize();

  // ---- Text ------------------------------------------------------------------------------
  // Stores up to MAIN_TITLE_MAX - 1 characters; the text label shows the
  // reserved text while one is set. Null is the ASSERT report "mszTitle"
  // and taken as empty. No redraw. TRUE.
  BOOL SetText(const MCHAR* text);
  // The stored title (not the reserved text); null: REQUIRE "pmszTitle".
  BOOL GetText(MCHAR* out) const;
  BOOL SetReservedText(const MCHAR* text);
  BOOL GetReservedText(MCHAR* out) const;
  // The main window's names for the same: the stored title into `max`
  // units and a terminator.
  BOOL GetTitleText(MCHAR* buffer, int max) const;
  BOOL SetTitleText(const MCHAR* text) { return SetText(text); }

  // titleStyle & the main style the title was made with.
  INT32 IsStyle(INT32 titleStyle) const { return titleStyle & m_iMainStyle; }

  // ---- Looks -----------------------------------------------------------------------------
  BOOL SetIconBitmap(WmBitmap* p);
  BOOL SetPressedIconBitmap(WmBitmap* p);
  BOOL SetUserBgBitmap(WmBitmap* p);
  WmBitmap* GetUserBgBitmap() const { return m_pbmUserTitleBg; }
  BOOL SetBgColor(COLOR color);
  BOOL GetBgColor(COLOR* pColor) const;
  BOOL SetBgOpacityLevel(int level);
  BOOL SetTextColor(COLOR color);
  BOOL GetTextColor(COLOR* pColor) const;
  BOOL SetTitleTextFontColor(COLOR color, BOOL bOutline, COLOR outlineColor);
  BOOL SetTextOutline(BOOL bOutline);
  BOOL GetTextOutline(BOOL* pOutline) const;
  BOOL SetTextAlign(int h, int v);
  BOOL GetTextAlign(int* pH, int* pV) const;
  BOOL SetTextSlideSpeed(int ms);
  BOOL SetTransparentMode(BOOL b);
  BOOL SetCenterAlignWithAppTitleBmp(BOOL b);

  CWsLabel* GetTextLabel() const { return m_pWinTitleText; }
  INT32 GetMainStyle() const { return m_iMainStyle; }
  const WmRect& GetIconTouchRect() const { return m_rectIconTouch; }
  BOOL IsIconTouchEnabled() const { return m_bMainTitlePressedImageTouchEnable; }

 protected:
  // The text the label shows: the reserved text when set, else the title.
  const MCHAR* ShownText() const;
  void UpdateShownText();
  HWIN MainHandle() const;
  // The title text rectangle r of a kind, narrowed by the tool box of a
  // TOOLBOX main and centred in the bar of a SOFTKEY_VERTICAL2 main in
  // landscape.
  WmRect FitTitleTextRect(WmRect r) const;
  BOOL NotifyMain(UINT16 code, HWIN hSrc);
  BOOL CheckTouchWindow(const WmEvent& event) const;
  // Loads the theme background for the look (freed and reloaded each time).
  void LoadBgBitmap();
  void FreeBgBitmap();
  // Colours from the sub display or the main window's style set.
  void ApplyColors();
  // Icon and text centred together in the text rectangle when asked (an
  // icon without a size is dropped); the rectangle for icon and text.
  WmRect CentreIcon(WmRect r);
  // The icon at (r.x, y); the rectangle the text keeps right of it.
  WmRect DrawIconIn(HGC hGC, WmRect r, INT32 y, const char* who);
  // The end of a normal title's drawing: the text label at r over its
  // piece of the background, and the bottom line.
  void FinishTitle(HGC hGC, const WmRect& r);
  void DrawIconAt(const WmBitmap* pIcon, INT32 x, INT32 y);
  static WmBitmap* LoadTitleBitmap(int nvItem, INT32 index);

  INT32 m_iMainStyle;
  CWsLabel* m_pWinTitleText;
  HWIN m_hWinTitleText;  // its handle, to look it up safely while the title goes
  WmBitmap* m_pbmIcon;
  WmBitmap* m_pbmPressedIcon;
  WmBitmap* m_pbmTitleBg;
  WmBitmap* m_pbmUserTitleBg;
  WmBitmap* m_pbmTitleTextBg;
  MCHAR m_szTitleText[MAIN_TITLE_MAX];
  MCHAR m_szReservedText[MAIN_TITLE_MAX];
  WmRect m_rectLeftSpinTitleTouch;
  WmRect m_rectRightSpinTitleTouch;
  WmRect m_rectIconTouch;
  VEZU::CWmListener* m_pTitleTextEventListener;
  BOOL m_bCenterAlignWithAppTitleBmp;
  BOOL m_bMainTitlePressedImageTouchEnable;
};

class CWsSmallMainTitle : public CWsMainTitle {
 public:
  static CWsSmallMainTitle* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                   WsListenerVector* pListeners = nullptr);
  CWsSmallMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                    const WmRect& rect);
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL ResizeTitleRect() override;
  BOOL TouchIndTitleText(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleaseTitleText(WmState* pState, const WmEvent& event) override;
  BOOL DrawTitle(WmState* pState, const WmEvent& event) override;
  WmRect CalcTitleTextRect() override;
  BOOL InitializeSmall();
};

class CWsWizardMainTitle : public CWsMainTitle {
 public:
  static CWsWizardMainTitle* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                    WsListenerVector* pListeners = nullptr);
  CWsWizardMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                     const WmRect& rect);
  ~CWsWizardMainTitle() override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL ResizeTitleRect() override;
  BOOL RefreshBgColor(BOOL bDam) override;
  BOOL TouchIndTitleText(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleaseTitleText(WmState* pState, const WmEvent& event) override;
  BOOL DrawTitle(WmState* pState, const WmEvent& event) override;
  WmRect CalcTitleTextRect() override;
  BOOL InitializeWizard();
  // The marks of the main window's current step; the number of done marks
  // drawn, -1 when nothing was drawn.
  int DrawSetupWizardStep(HGC hGC);

 private:
  WmBitmap* m_pbmStepOn;
  WmBitmap* m_pbmStepOff;
};

class CWsSpinMainTitle : public CWsMainTitle {
 public:
  static CWsSpinMainTitle* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                  WsListenerVector* pListeners = nullptr);
  CWsSpinMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                   const WmRect& rect);
  ~CWsSpinMainTitle() override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL ResizeTitleRect() override;
  BOOL TouchIndTitleText(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleaseTitleText(WmState* pState, const WmEvent& event) override;
  BOOL DrawTitle(WmState* pState, const WmEvent& event) override;
  WmRect CalcTitleTextRect() override;
  BOOL InitializeSpin();

  BOOL SetSpinTitleFocusState(BOOL bFocused);
  BOOL GetSpinTitleFocusState() const { return m_bFocused; }
  const WmRect& GetLeftTouchRect() const { return m_rectLeftSpinTitleTouch; }
  const WmRect& GetRightTouchRect() const { return m_rectRightSpinTitleTouch; }

 private:
  // Draws one arrow picture at its place and shows it at once.
  void DrawArrow(const WmBitmap* pBitmap, BOOL bLeft, BOOL bShow);
  void DrawNormalArrows(BOOL bShow);
  BOOL LoadArrows();
  BOOL InLeft(INT32 x, INT32 y) const;
  BOOL InRight(INT32 x, INT32 y) const;

  BOOL m_bFocused;
  WmBitmap* m_pbmSpinLeft;
  WmBitmap* m_pbmSpinRight;
  WmBitmap* m_pbmSpinLeftPressed;
  WmBitmap* m_pbmSpinRightPressed;
  WmBitmap* m_pbmSpinLeftFocused;
  WmBitmap* m_pbmSpinRightFocused;
  WmRect m_rectLeftSpinTitleTouch;
  WmRect m_rectRightSpinTitleTouch;
};

class CWsMainTitleFactory {
 public:
  // The title for the main window hMain and its style (the first of the
  // title, spin, small and wizard bits decides the kind); null when hMain
  // is not a main window of the library, for any other style, or when the
  // title cannot be made. Only the spin title takes `pListeners`.
  static CWsMainTitle* Create(HWIN hMain, INT32 mainStyle, const MCHAR* text,
                              WsListenerVector* pListeners);
};
