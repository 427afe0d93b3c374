// CWsPopup: the widget library's popup. A child window of an application
// main window (CWsMain) that floats over it with a title, an optional
// animated status icon, an optional content bitmap and a bar of up to four
// buttons (CWsPopupSoftkey); it dims the screen behind it in its overlay
// plane, blocks touches outside itself on a touch screen, plays an effect
// sound when it is first shown and turns the soft keys into notifications
// to its own window (POPUP_NOTIFY_LEFT, _MID, _RIGHT). When it closes it
// unregisters from its main window and sends the window below an expose
// event (asynchronous, synchronous or none).
//
// A touch screen gets the bitmap look with touch buttons, a key handset a
// drawn look with key-driven soft keys (CWmWindowManager::IsTouchScreen).
// The priority popup, the message box and the balloon derive from it; the
// combo box and the editors' popups use plain popups as containers.
//
// Window type WINDOW_POPUP, class name "CWsPopup". Sources: CWsPopup.cpp
// (creation, settings, keys, layout, icon, showing, closing) and
// CWsPopupDraw.cpp (painting).
//
// Relies on the widget conventions (WsWidget.h), the main window, the
// popup soft keys, the widget timers, the configuration tables, the
// resource manager's bitmaps and forms, the NV store, the device manager's
// display state and the application sound service.
#pragma once

#include "CWsAnimation.h"
#include "CWsTimerAdaptor.h"
#include "WsButton.h"
#include "WsListeners.h"
#include "WsWidget.h"

class CWsPopupSoftkey;

// ---- Window styles (the popup's window style word) ---------------------------------------
constexpr INT32 POPUP_STYLE_BUTTON_NONE = 0x0001;
constexpr INT32 POPUP_STYLE_BUTTON_ONE = 0x0002;
constexpr INT32 POPUP_STYLE_BUTTON_TWO = 0x0004;
constexpr INT32 POPUP_STYLE_BUTTON_THREE = 0x0008;
constexpr INT32 POPUP_STYLE_BUTTON_FOUR = 0x0010;
constexpr INT32 POPUP_STYLE_NORMAL_TITLE = 0x0020;
constexpr INT32 POPUP_STYLE_TITLE_ICON = 0x0040;
constexpr INT32 POPUP_STYLE_BALLOON = 0x0080;
constexpr INT32 POPUP_STYLE_FLAT = 0x0100;
constexpr INT32 POPUP_STYLE_DOCK = 0x0200;
constexpr INT32 POPUP_STYLE_SETUP_WIZARD = 0x0400;
constexpr INT32 POPUP_STYLE_FREESIZE = 0x0800;
constexpr INT32 POPUP_STYLE_PRIOR = 0x1000;
constexpr INT32 POPUP_STYLE_TRANSPARENT = 0x2000;
constexpr INT32 POPUP_STYLE_MIDDLE_IN_HORIZONTAL = 0x4000;
constexpr INT32 POPUP_STYLE_NORMAL = 0x8000;
constexpr INT32 POPUP_STYLE_TOP_POS = 0x10000;
constexpr INT32 POPUP_STYLE_FREE_POS = 0x20000;
constexpr INT32 POPUP_STYLE_SPELL = 0x40000;
constexpr INT32 POPUP_STYLE_IN_SELBOX = 0x80000;
// Any of the button styles; Create refuses a style without one.
constexpr INT32 POPUP_STYLE_BUTTON_MASK = POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_BUTTON_ONE |
                                          POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_BUTTON_THREE |
                                          POPUP_STYLE_BUTTON_FOUR;
// The styles that bring their own top band; without one of them Create
// adds POPUP_STYLE_NORMAL_TITLE.
constexpr INT32 POPUP_STYLE_TITLE_MASK = POPUP_STYLE_NORMAL | POPUP_STYLE_SETUP_WIZARD |
                                         POPUP_STYLE_TITLE_ICON | POPUP_STYLE_NORMAL_TITLE;
static_assert(POPUP_STYLE_TITLE_MASK == 0x8460);

// ---- Notifications to the popup's own window ---------------------------------------------
constexpr UINT16 POPUP_NOTIFY_LEFT = WsNotifyCode(POPUP_NOTIFY_BASE, 1);
constexpr UINT16 POPUP_NOTIFY_MID = WsNotifyCode(POPUP_NOTIFY_BASE, 2);
constexpr UINT16 POPUP_NOTIFY_RIGHT = WsNotifyCode(POPUP_NOTIFY_BASE, 3);
constexpr UINT16 POPUP_NOTIFY_CLOSE = WsNotifyCode(POPUP_NOTIFY_BASE, 4);
constexpr UINT16 POPUP_NOTIFY_END = WsNotifyCode(POPUP_NOTIFY_BASE, 5);
constexpr UINT16 POPUP_NOTIFY_FLIP_CLOSED = WsNotifyCode(POPUP_NOTIFY_BASE, 6);
constexpr UINT16 POPUP_NOTIFY_CLEAR = WsNotifyCode(POPUP_NOTIFY_BASE, 7);
constexpr UINT16 POPUP_NOTIFY_DOCK_EXPAND = WsNotifyCode(POPUP_NOTIFY_BASE, 8);
constexpr UINT16 POPUP_NOTIFY_DOCK_COLLAPSE = WsNotifyCode(POPUP_NOTIFY_BASE, 9);
static_assert(POPUP_NOTIFY_LEFT == 0x1901 && POPUP_NOTIFY_DOCK_COLLAPSE == 0x1909);

// ---- Buttons -----------------------------------------------------------------------------
enum WsPopupButton : INT32 {
  POPUP_BUTTON_LEFT = 0,
  POPUP_BUTTON_MID = 1,
  POPUP_BUTTON_RIGHT = 2,
  POPUP_BUTTON_RIGHT_MOST = 3,
  POPUP_BUTTON_COUNT = 4,
};
// Characters a caller's button-text buffer holds, the terminator included
// (a button keeps at most BUTTON_TEXT_LENGTH - 1 characters).
constexpr int POPUP_BUTTON_TEXT_LENGTH = 32;
static_assert(POPUP_BUTTON_TEXT_LENGTH >= BUTTON_TEXT_LENGTH);

// ---- Title icons -------------------------------------------------------------------------
enum WsPopupTitleIcon : INT32 {
  POPUP_TITLE_ICON_LEFT1 = 0,
  POPUP_TITLE_ICON_LEFT2 = 1,
  POPUP_TITLE_ICON_RIGHT1 = 2,
  POPUP_TITLE_ICON_RIGHT2 = 3,
  POPUP_TITLE_ICON_COUNT = 4,
};

// ---- Status icon and sound class ---------------------------------------------------------
enum WsPopupIconStyle : INT8 {
  POPUP_ICON_NONE = 0,
  POPUP_ICON_SOUND_ON = 1,
  POPUP_ICON_LOCK = 1,
  POPUP_ICON_DIALOG = 2,
  POPUP_ICON_DIALOG_ALERT = 3,
  POPUP_ICON_WARNING = 4,
  POPUP_ICON_CONFIRM = 5,
  POPUP_ICON_CONFIRM_ALERT = 6,
  POPUP_ICON_CONFIRM_MANNER_MODE_OFF = 7,
  POPUP_ICON_NONE_SOUND_ON = 8,
  POPUP_ICON_SOUND_OFF = 9,
  POPUP_ICON_ALARM = 9,
  POPUP_ICON_ALARM_SCHEDULE = 10,
  POPUP_ICON_ALARM_DAILY = 11,
  POPUP_ICON_ALARM_EVENT = 12,
  POPUP_ICON_ALARM_WAKEUP = 13,
  POPUP_ICON_ALARM_ONCE = 14,
  POPUP_ICON_WAITING = 15,
  POPUP_ICON_INFO = 16,
  POPUP_ICON_ANIMATION = 17,
  POPUP_ICON_MAX = 18,
};

// Where the status icon goes.
enum WsPopupIconAlign : INT32 {
  ICON_ALIGN_NONE = 0,
  ICON_ALIGN_TOP_LEFT = 1,
  ICON_ALIGN_TOP_CENTER = 2,
  ICON_ALIGN_TOP_RIGHT = 3,
  ICON_ALIGN_MID_LEFT = 4,
  ICON_ALIGN_MID_CENTER = 5,
  ICON_ALIGN_MID_RIGHT = 6,
  ICON_ALIGN_BOTTOM_LEFT = 7,
  ICON_ALIGN_BOTTOM_CENTER = 8,
  ICON_ALIGN_BOTTOM_RIGHT = 9,
};

// How closing tells the window below: nothing, a queued expose event, or
// one processed at once.
enum WsPopupSendExposeMode : INT32 {
  POPUP_EXPOSE_NONE = 0,
  POPUP_EXPOSE_ASYNC = 1,
  POPUP_EXPOSE_SYNC = 2,
};

// ---- Icon frames -------------------------------------------------------------------------
// Frames of one status icon, each shown this long.
constexpr ULONG POPUP_ICON_FRAME_COUNT = 5;
constexpr UINT32 POPUP_ICON_FRAME_DURATION = 200;
// Space between the title band and the icon.
constexpr int POPUP_ICON_TOP_MARGIN = 5;
// Bitmap file index of the first frame of each icon style (-1: no icon).
constexpr int POPUP_ICON_BASE_INDEX[POPUP_ICON_MAX] = {-1, 32, 23, 26, 35, 17, 20, 17, -1,
                                                       5,  11, 5,  8,  14, 38, 50, 29, -1};
// The popup's pictures come from the bitmap file the message box's NV item
// names (NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE), the set-up wizard's from
// NV_SI_WINSET_SETUPWIZARD_BITMAP_FILE.
// Colour key of the overlay plane: what is painted in it is transparent.
constexpr COLOR POPUP_OVERLAY_TRANSPARENT_COLOR = 0xF83F;
// The character that ends a title that does not fit (drawn as an ellipsis).
constexpr MCHAR POPUP_TITLE_ELLIPSIS = 0x20AD;
// Characters of a zero-terminated text (0 for none).
inline INT32 WsPopupTextLength(const MCHAR* text) {
  INT32 n = 0;
  while (text != nullptr && text[n] != 0) ++n;
  return n;
}

// ---- Dock mode ---------------------------------------------------------------------------
enum PopupDockPos : INT32 {
  POPUP_DOCK_LEFT = 0,
  POPUP_DOCK_TOP = 1,
  POPUP_DOCK_RIGHT = 2,
  POPUP_DOCK_BOTTOM = 3,
};
enum PopupDockCtrl : INT32 {
  POPUP_DOCK_CTRL_NONE = 0,
  POPUP_DOCK_CTRL_LEFT = 1,
  POPUP_DOCK_CTRL_TOP = 2,
  POPUP_DOCK_CTRL_RIGHT = 3,
  POPUP_DOCK_CTRL_BOTTOM = 4,
};
// Width of the dock's control strip.
constexpr int POPUP_DOCK_STRIP = 30;
struct WsPopupDock_t {
  BOOL bChange;
  BOOL bExpand;
  INT32 iDockingPos;  // PopupDockPos
  INT32 iControlPos;  // PopupDockCtrl
  WmRect rcDock;
  WmRect rcControl;
  WmRect rcButton;
  BOOL bTrasparent;
  INT32 iTransLevel;
  WmBitmap* pBgBitmap;
};

class CWsPopup : public VEZU::CWmWindow,
                 public CWsKeyListener,
                 public CWsFocusListener,
                 public CWsWindowListener,
                 public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation ----
  // A popup child of hWinParent at (x, y, w, h); null (REQUIRE report) for
  // a parent that is no window, a negative size or a style without a
  // button style, and when the window or its listeners cannot be made.
  static CWsPopup* Create(HWIN hWinParent, INT32 style, int rectX, int rectY, int rectW, int rectH,
                          WsListenerVector* pWinListeners = nullptr);
  static CWsPopup* CreateInForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                WsListenerVector* pWinListeners = nullptr);

  // Derived classes pass their own window type. A popup whose
  // initialisation or placement fails is detached from the window trees
  // and left in error.
  CWsPopup(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rcWin);
  ~CWsPopup() override;

  // ---- Window-core handlers (slot order) ----
  void AdjustClientRect() override;
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  // While the window still exists: its touch-blocking areas go away.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  // The touch-screen frame of nine pictures; the balloon replaces it.
  virtual BOOL DrawBitmapFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient);

  // ---- Title ----
  BOOL SetTitle(const MCHAR* mszTitle);
  BOOL GetTitle(MCHAR* mszTitle) const;
  const MCHAR* GetTitle() const { return m_mszTitle; }
  BOOL SetTitleBitmap(WmPoint* pptTitle, WmBitmap* pbmTitle);
  BOOL SetTitleBitmap(WsPopupTitleIcon icon, WmBitmap* pbmTitle);
  BOOL GetTitleBitmap(WmPoint* pptTitle, WmBitmap** ppbmTitle) const;
  BOOL GetTitleBitmap(WsPopupTitleIcon icon, WmBitmap** ppbmTitle) const;

  // ---- Content bitmap ----
  BOOL SetBitmap(WmPoint* pptBitmap, WmBitmap* pbmBitmap);
  BOOL GetBitmap(WmPoint* pptBitmap, WmBitmap** ppbmBitmap) const;

  // ---- Dimming ----
  BOOL SetEffect(BOOL bEffect);
  BOOL GetEffect() const { return m_bEffect; }
  BOOL SetRemoveDim(BOOL b) {
    m_bRemoveDim = b;
    return TRUE;
  }
  BOOL GetRemoveDim() const { return m_bRemoveDim; }

  // ---- Status icon ----
  BOOL SetIconStyle(WsPopupIconStyle style);
  WsPopupIconStyle GetIconStyle() const { return m_popupIconStyle; }
  BOOL SetIconPosition(WmPoint* pptIcon);
  BOOL GetIconPosition(WmPoint* pptIcon) const;
  // Places every frame for drawing by the alignment and the explicit
  // position; FALSE without frames.
  BOOL SetIconPosition(int align);
  int GetIconAlign() const { return m_iIconAlign; }
  BOOL SetIconAnimation(WsAniSceneEx* pIconScenes, ULONG iconCount);
  BOOL StartIconAnimation();
  BOOL StopIconAnimation();
  BOOL GetIsIconAnimating() const { return m_bIconAnimating; }
  ULONG GetIconCount() const { return m_iconCount; }
  ULONG GetCurAnimatedIconIndex() const { return m_curAnimatedIconIndex; }
  const WsAniSceneEx* GetIconScenes() const { return m_pIconScenes; }
  // Loads the five frames of the icon style once; FALSE when the style has
  // none or a frame is missing.
  BOOL LoadIcon();

  // ---- Touches outside ----
  BOOL SetBgTouchEnable(BOOL bEnable);
  BOOL GetBgTouchEnable() const { return m_bBgTouchEnable; }

  // ---- Buttons (forwarded to the bar) ----
  BOOL SetButtonText(INT32 button, const MCHAR* mszText);
  BOOL GetButtonText(INT32 button, MCHAR* pmszText) const;
  BOOL SetButtonShowState(INT32 button, WmShowState state);
  BOOL GetButtonShowState(INT32 button, WmShowState* pState) const;
  BOOL SetEnableButton(INT32 button, BOOL bEnable);
  BOOL IsButtonEnabled(INT32 button) const;
  BOOL SetButtonStyle(INT32 button, WsButtonStyle buttonStyle);
  BOOL SetButtonBitmap(INT32 button, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptPressed,
                       WmBitmap* pbmPressed);
  BOOL GetButtonBitmap(INT32 button, WmPoint* pptNormal, WmBitmap** ppbmNormal, WmPoint* pptPressed,
                       WmBitmap** ppbmPressed) const;
  BOOL SetButtonFontColor(COLOR fontColor, BOOL bOutline, COLOR outlineColor);
  BOOL SetButtonBgStyle(int bgStyle);
  BOOL SetButtonState(INT32 button, BOOL bPressed);
  HWIN GetButtonHandle(INT32 button) const;
  BOOL SetSoftkeyStyle(int style);
  int GetSoftkeyStyle() const;
  CWsPopupSoftkey* GetSoftkeyWinow() const { return m_pSoftkey; }

  // ---- Sound ----
  BOOL SetEnableSound(BOOL bEnable);
  BOOL SetFirstSound(BOOL bFirst);
  BOOL IsSoundEnabled() const { return m_bSoundEffect; }
  BOOL IsFirstSound() const { return m_bFirstEffect; }
  BOOL SetSoundStyle(WsPopupIconStyle style) {
    m_bSoundSet = TRUE;
    m_SoundStyle = style;
    return TRUE;
  }
  WsPopupIconStyle GetSoundStyle() const { return m_SoundStyle; }
  BOOL GetSoundSet() const { return m_bSoundSet; }
  // Plays the effect sound of a sound type on a screen type (1: the sub
  // display).
  static BOOL PlaySound(int screenType, int soundType);

  // ---- Plain settings ----
  void SetSendExpose(int mode) { m_iSendExpose = mode; }
  int GetSendExpose() const { return m_iSendExpose; }
  void SetPrior(int bPrior) { m_bPrior = bPrior; }
  int GetPrior() const { return m_bPrior; }
  void SetHandleForEdit(HWIN hWin) { m_hWinSaveHandleForEdit = hWin; }
  HWIN GetHandleForEdit() const { return m_hWinSaveHandleForEdit; }
  void SetComboBoxHandle(HWIN hWin) { m_hWinComboBox = hWin; }
  HWIN GetComboBoxHandle() const { return m_hWinComboBox; }
  BOOL IsMessageBox() const { return m_bMessageBox; }
  BOOL SetStyleSet(void*) { return TRUE; }
  HWIN GetDaCPHandle() const;
  BOOL IsNotiEnter() const { return m_bNotiEnter; }

  // ---- Top popup ----
  static HWIN GetTopPopupWindow(WmScreen screen);
  static BOOL IsTopPopup(HWIN hWin);

  // ---- Layout ----
  BOOL CalculateForRotation();
  BOOL CreateButton();
  // Places the bar by the rule of the screen kind (touch, vertical, under
  // the popup); touch only when bTouchRule.
  void PlaceSoftkey(BOOL bTouchRule);

  // ---- Dock mode ----
  BOOL SetDockControlPos(int ctrl);
  BOOL SetDockCollpaseRect();
  BOOL SetDockExpandRect();
  BOOL IsDock() const { return m_bDock; }
  WsPopupDock_t* GetDock() { return &m_dock; }

  // ---- Closing ----
  BOOL SendExposeToApp(HWIN hWinDest, int hDestEventHandler, int iSendExpose, int iExposeType);
  BOOL SendExposeToWinSet(int) { return TRUE; }

  // ---- Painting (CWsPopupDraw.cpp) ----
  BOOL DrawDim(HGC hGC);
  BOOL DrawBackground(HGC hGC, BOOL bOnlyTitle);
  static BOOL DrawPopupBGRect(HGC hGC, CWsPopup* pPopup, BOOL bOnlyTitle);
  BOOL DrawFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient, BOOL bShadow);
  BOOL DrawTitle(HGC hGC, BOOL bTitleOnly);
  BOOL DrawTitleTextForNormal(HGC hGC, int iconLeft, int iconRight);
  BOOL DrawTitleTextForTouch(HGC hGC);
  BOOL DrawIcon(HGC hGC);
  BOOL DrawTitle();
  BOOL ShowTitle();
  BOOL ShowButton();
  BOOL drawButton();
  BOOL DrawPrevWindows();
  WmBitmap* CreateBgImage_Sub();
  COLOR* GetMainWindowFrameBuffer() const;
  BOOL CreateFrameBuffer() { return TRUE; }
  BOOL DestroyFrameBuffer() { return TRUE; }

 protected:
  BOOL Initialize(INT32 style, const WmRect& rcWin);
  // The popup has a title style: a title text, NORMAL_TITLE or TITLE_ICON.
  BOOL HasTitleStyle() const;
  BOOL CheckButton(INT32 button, BOOL bGetter) const;
  void ApplyPopupColors();
  void ApplyBorders();
  void FreeIcon();

  BOOL m_bPrior;
  WmPoint m_ptbmClient;
  WmBitmap* m_pbmClient;                         // the caller's
  WmBitmap* m_pbmTitle[POPUP_TITLE_ICON_COUNT];  // the caller's
  MCHAR* m_mszTitle;
  WsPopupIconStyle m_popupIconStyle;
  BOOL m_bEffect;
  BOOL m_bBgTouchEnable;
  int m_iSendExpose;
  BOOL m_bMessageBox;
  CWsTimerAdaptor* m_pTimer;
  WsAniSceneEx* m_pIconScenes;
  ULONG m_iconCount;
  ULONG m_curAnimatedIconIndex;
  BOOL m_bIconAnimating;
  int m_iIconAlign;
  int m_iconPosX;
  int m_iconPosY;
  BOOL m_bDock;
  WsPopupDock_t m_dock;
  WmBitmap* m_pbmPopupButton;
  WmBitmap* m_pbmPopupButtonFocus;
  BOOL m_bSoundEffect;
  BOOL m_bFirstEffect;
  HWIN m_hWinSaveHandleForEdit;
  BOOL m_bIconLoaded;
  CWsPopupSoftkey* m_pSoftkey;
  WmBitmap* m_pbmStyleSetBgBitmap;
  WmBitmap* m_pbmSubLCDBgBitmap;
  HWIN m_hWinPopupDaCP;
  BOOL m_bSoundSet;
  WsPopupIconStyle m_SoundStyle;
  BOOL m_bNotiEnter;
  HWIN m_hWinComboBox;
  BOOL m_bRemoveDim;
  // The main window the popup registered with (looked up at creation, since
  // the window trees no longer hold the popup when it is destroyed).
  HWIN m_hWinOwnerMain;

  // Start of the last icon frame, for traces.
  static ULONG m_elapsedTime;
  // Set while DrawPrevWindows runs.
  static BOOL m_bDrawingPrevWindows;
};
