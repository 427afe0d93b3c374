// CWsMain: the top-level window of every application screen. It covers a
// whole display under a root window (an application root or the priority
// root of priority popups), owns the screen's frame buffer or borrows a
// master main window's, carries the title, indicator and soft-key bars its
// style word asks for as child windows, keeps the popups opened over it
// and its display-direction wishes, and tells the application manager of
// its life. When it is drawn it comes to the top and the main window shown
// before it hears that it is hidden; when it goes, the root it leaves empty
// goes with it and the main window then on top is exposed again.
//
// Window type WINDOW_MAIN, class name "CWsMain". "Orvel" task only.
//
// Relies on the widget conventions (WsWidget.h), the window core and its
// graphics-context interface, the rotation logic (CWsRotate), the
// priority-popup table, the style sets (theme background picture) and the
// application manager (appmgr).
#pragma once

#include "WsListeners.h"
#include "WsWidget.h"

class CWsMainTitle;
class CWsIndicator;
class CWsMainSoftkey;
enum WsSoftKey : UINT8;  // CWsMainSoftkey.h
enum PhoneStatusType : int;

typedef HObj AmEventHandlerValue;  // an application's main event handler

// ---- Style word ----------------------------------------------------------------------------
// MAIN_STYLE_DAM_BG and MAIN_STYLE_SETUP_WIZARD are in WsDefine.h.
constexpr INT32 MAIN_STYLE_NORMAL = 0;
constexpr INT32 MAIN_STYLE_NO_TITLE = 0;
constexpr INT32 MAIN_STYLE_NO_SOFTKEY = 0;
constexpr INT32 MAIN_STYLE_TITLE = 0x00000001;
constexpr INT32 MAIN_STYLE_MENU_TITLE = 0x00000002;
constexpr INT32 MAIN_STYLE_SIMPLE_TITLE = 0x00000004;
constexpr INT32 MAIN_STYLE_SPIN_TITLE = 0x00000008;
constexpr INT32 MAIN_STYLE_POPUP = 0x00000010;
// The colour of the priority main window's transparent pixels.
constexpr COLOR WS_PRIOR_MAIN_KEY_COLOR = 0xF83F;
constexpr INT32 MAIN_STYLE_IDLE = 0x00000020;
constexpr INT32 MAIN_STYLE_SOFTKEY = 0x00000040;
constexpr INT32 MAIN_STYLE_INDICATOR = 0x00000080;
constexpr INT32 MAIN_STYLE_SEC_INDICATOR = 0x00000100;
constexpr INT32 MAIN_STYLE_BITMAP = 0x00000200;
constexpr INT32 MAIN_STYLE_VTCALL = 0x00000400;
constexpr INT32 MAIN_STYLE_PREVIEW = 0x00000800;
constexpr INT32 MAIN_STYLE_STAR_SHARP_TITLE = 0x00002000;
constexpr INT32 MAIN_STYLE_SMALL_TITLE = 0x00010000;
constexpr INT32 MAIN_STYLE_NO_SEC_INDICATOR = 0x00040000;
constexpr INT32 MAIN_STYLE_TOOLBOX = 0x00080000;
constexpr INT32 MAIN_STYLE_SOFTKEY_VERTICAL = 0x00100000;
constexpr INT32 MAIN_STYLE_SOFTKEY_VERTICAL2 = 0x00200000;
constexpr INT32 MAIN_STYLE_DISPLAY_DIRECTION = 0x00400000;
constexpr INT32 MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD = 0x00800000;
constexpr INT32 MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD = 0x01000000;

constexpr INT32 MAIN_STYLE_MASK_TITLE = MAIN_STYLE_TITLE | MAIN_STYLE_SPIN_TITLE |
                                        MAIN_STYLE_MENU_TITLE | MAIN_STYLE_SIMPLE_TITLE |
                                        MAIN_STYLE_SMALL_TITLE | MAIN_STYLE_SETUP_WIZARD;
constexpr INT32 MAIN_STYLE_MASK_INDICATOR =
    MAIN_STYLE_INDICATOR | MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD;
constexpr INT32 MAIN_STYLE_MASK_SOFTKEY = MAIN_STYLE_SOFTKEY | MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD |
                                          MAIN_STYLE_SOFTKEY_VERTICAL |
                                          MAIN_STYLE_SOFTKEY_VERTICAL2 | MAIN_STYLE_SETUP_WIZARD;
static_assert(MAIN_STYLE_MASK_TITLE == 0x0003000F && MAIN_STYLE_MASK_INDICATOR == 0x01000080 &&
              MAIN_STYLE_MASK_SOFTKEY == 0x00B20040);

// ---- Notify codes --------------------------------------------------------------------------
constexpr UINT16 MAIN_NOTIFY_START_DAM = WsNotifyCode(MAIN_NOTIFY_BASE, 1);
constexpr UINT16 MAIN_NOTIFY_HIDE = WsNotifyCode(MAIN_NOTIFY_BASE, 2);
constexpr UINT16 MAIN_NOTIFY_SLIDEEFFECT = WsNotifyCode(MAIN_NOTIFY_BASE, 3);
constexpr UINT16 MAIN_NOTIFY_SOFTKEY_PRESSED = WsNotifyCode(MAIN_NOTIFY_BASE, 4);
constexpr UINT16 MAIN_NOTIFY_SOFTKEY_LONGPRESSED = WsNotifyCode(MAIN_NOTIFY_BASE, 5);
constexpr UINT16 MAIN_NOTIFY_SOFTKEY_RELEASE = WsNotifyCode(MAIN_NOTIFY_BASE, 6);
static_assert(MAIN_NOTIFY_START_DAM == 0x1201 && MAIN_NOTIFY_SOFTKEY_RELEASE == 0x1206);

// The hide event's kind: sent by an ordinary main window or by a priority one.
constexpr UINT16 MAIN_HIDE_BY_MAIN = 1;
constexpr UINT16 MAIN_HIDE_BY_PRIOR_MAIN = 4;
// Id of the expose event a main window posts when its root goes.
constexpr UINT32 MAIN_EXPOSE_EVENT_ID = 255;

// ---- Display directions --------------------------------------------------------------------
enum WsMainDisplayDirection : UINT8 {
  MAIN_DISPLAY_DIRECTION_NONE = 0,
  MAIN_DISPLAY_DIRECTION_VERTICAL = 1,
  MAIN_DISPLAY_DIRECTION_HORIZONTAL = 2,
  MAIN_DISPLAY_DIRECTION_VERTICAL_UPSIDEDOWN = 3,
  MAIN_DISPLAY_DIRECTION_HORIZONTAL_REVERSE = 4,
  MAIN_DISPLAY_DIRECTION_ALL = 5,
  MAIN_DISPLAY_DIRECTION_AUTO = 6,
  MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION = 7,
  MAIN_DISPLAY_DIRECTION_AUTO_FOUR_DIRECTION = 8,
  MAIN_DISPLAY_DIRECTION_QWERTY = 9,
  MAIN_DISPLAY_DIRECTION_QWERTY_AUTO = 10,
  MAIN_DISPLAY_DIRECTION_QWERTY_AUTO_FOUR = 11,
  MAIN_DISPLAY_DIRECTION_HOLD = 12,
};

// Popups registered over one main window at once; registering more fails.
constexpr int WS_MAIN_POPUP_MAX = 32;
// Characters of a title text kept across a title-bar change.
constexpr int WS_MAIN_TITLE_TEXT_MAX = 276;
// Phone-status types from this value on are not handed to an indicator bar.
constexpr int WS_MAIN_PHONE_STATUS_LIMIT = 71;
// Picture of the widget bitmap file (NV item 218) that fills the strip
// between the client area and the soft keys.
constexpr INT32 WS_MAIN_NON_TOUCH_AREA_BITMAP = 11;

class CWsMain : public VEZU::CWmWindow, public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()

  // ---- Creation ----
  static CWsMain* Create(HWIN hRoot, WmScreen screen, INT32 style, int x, int y, int w, int h,
                         WsListenerVector* pWinListeners = nullptr, HWIN hMasterMain = -1);
  static CWsMain* Create(WmScreen screen, INT32 style, int x, int y, int w, int h,
                         WsListenerVector* pWinListeners = nullptr, HWIN hMasterMain = -1);
  static CWsMain* CreatePrior(WmScreen screen, INT32 style, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners = nullptr, HWIN hMasterMain = -1);
  static CWsMain* CreateInForm(WmScreen screen, INT32 style, INT32 did, INT32 form, INT32 item,
                               WsListenerVector* pWinListeners = nullptr, HWIN hMasterMain = -1);
  static CWsMain* CreateInForm(HWIN hRoot, WmScreen screen, INT32 style, INT32 did, INT32 form,
                               INT32 item, WsListenerVector* pWinListeners = nullptr,
                               HWIN hMasterMain = -1);
  static CWsMain* CreatePriorInForm(WmScreen screen, INT32 style, INT32 did, INT32 form, INT32 item,
                                    WsListenerVector* pWinListeners = nullptr,
                                    HWIN hMasterMain = -1);
  // A priority-popup main window covering the screen; its handle or -1.
  static HWIN CreateMainForPopup(WmScreen screen);

  CWsMain(INT32 windowType, WmScreen screen, HWIN hRoot, INT32 style, const WmRect& rect,
          WsListenerVector* pWinListeners, HWIN hMasterMain);
  ~CWsMain() override;

  // ---- Look-ups ----
  static CWsMain* GetMainWindow(HWIN hWin);
  static CWsMain* GetMainWindow(VEZU::CWmWindow* pWin);
  static CWsMain* GetTopmostMainWindowByZOrder(WmScreen screen, BOOL bIncludePriorPopup);
  static CWsMain* GetTopmostVisibleMainWindowByZOrder(WmScreen screen);
  static CWsMain* GetTopmostMainWindowByZOrder(HWIN hRoot);
  static CWsMain* GetNextRootTopmostMainWindowByZOrder(WmScreen screen);
  static CWsMain* GetPrevSiblingByMainWindow(HWIN hWin);
  static CWsMain* GetNextSiblingByMainWindow(HWIN hWin);
  static CWsMain* GetPrevSiblingByMainWindow(CWsMain* pMain);
  static CWsMain* GetNextSiblingByMainWindow(CWsMain* pMain);

  // ---- Style ----
  // The filter applied at creation and at every Resize.
  static INT32 FilteringMainWindowStyle(INT32 style);
  static BOOL IsTitleMainStyle(INT32 style) { return (style & MAIN_STYLE_MASK_TITLE) != 0; }
  static BOOL IsIndicatorMainStyle(INT32 style) { return (style & MAIN_STYLE_MASK_INDICATOR) != 0; }
  static BOOL IsSoftkeyMainStyle(INT32 style) { return (style & MAIN_STYLE_MASK_SOFTKEY) != 0; }
  BOOL IsTitleMainStyle() const { return IsTitleMainStyle(GetWindowStyle()); }
  BOOL IsIndicatorMainStyle() const { return IsIndicatorMainStyle(GetWindowStyle()); }
  BOOL IsSoftkeyMainStyle() const { return IsSoftkeyMainStyle(GetWindowStyle()); }
  BOOL IsPriorPopupMain() const { return (GetWindowStyle() & MAIN_STYLE_POPUP) != 0; }

  // ---- Window operations ----
  void AdjustClientRect() override;
  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  // While the window core takes the window down (still in its trees):
  // settles what the destructor undoes.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL Initialize(WsListenerVector* pWinListeners, HWIN hMasterMain);
  BOOL Resize();
  // Tells the main window shown before this one that it is hidden.
  BOOL SendHideEvent(HWIN hWinMainFrom);

  // ---- Furniture ----
  CWsMainTitle* GetMainTitleWindow() const { return m_pMainTitle; }
  BOOL HasMainTitleBar() const;
  BOOL SetMainTitleText(const MCHAR* text);
  BOOL SetMainTitleReservedText(const MCHAR* text);
  BOOL SetMainTitleStyle(INT32 style);
  INT32 GetMainTitleStyle() const;
  BOOL SetSetupWizardStep(int step);
  int GetSetupWizardStep() const { return m_currentStep; }
  CWsMainSoftkey* GetMainSoftkeyWindow() const { return m_pMainSoftkey; }
  BOOL HasMainSoftKey() const;
  // Per key, forwarded to the soft-key bar; FALSE (-1 for the button
  // window) without one.
  BOOL SetMainSoftKeyText(WsSoftKey softkey, const MCHAR* text);
  BOOL GetMainSoftKeyText(WsSoftKey softkey, MCHAR* text, int size);
  BOOL EnableMainSoftKey(WsSoftKey softkey, BOOL bEnable);
  BOOL SetMainSoftKeyBitmap(WsSoftKey softkey, WmPoint* posNormal, WmBitmap* normal,
                            WmPoint* posPressed, WmBitmap* pressed);
  HWIN GetMainSoftKeyButtonWindow(WsSoftKey softkey);
  BOOL HideMainSoftKey(BOOL bHide);
  BOOL HideMainSoftkeyNonTouchArea(BOOL bHide);
  BOOL SetSoftKeyShowState(BOOL bShow);
  BOOL GetSoftKeyShowState() const { return m_bNeedShowSoftKey; }
  BOOL ShowMainSoftKeyForEdit();
  HWIN GetMainIndicatorWindow() const;
  CWsIndicator* GetIndicatorWindow() const;
  BOOL _DrawMainTitle(const char* file, int line);
  BOOL _ShowMainTitle(const char* file, int line);
  BOOL _DrawMainSoftKey(const char* file, int line);
  BOOL _ShowMainSoftKey(const char* file, int line);
  BOOL _DrawMainIndicator(const char* file, int line);
  BOOL _ShowMainIndicator(const char* file, int line);
  BOOL DrawIndicator();
  void SetTransparentMode();
  // Hands a phone-status change to the indicator bar of the topmost
  // visible main window of the indicator's screen, on that window's
  // event handler; FALSE while powering off, without such a window, or
  // for a type out of range.
  static BOOL IndicateMainPhoneStatus(WmScreen screen, PhoneStatusType type);
  // Paints the strip of WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE rows right above
  // the soft keys; FALSE when there is no such strip.
  BOOL ClearNonTouchArea();

  // ---- Popups ----
  BOOL RegisterPopupWindow(HWIN hPopup);
  BOOL UnregisterPopupWindow(HWIN hPopup);
  int GetRegisteredPopupCount() const { return m_popupCount; }
  HWIN GetRegisteredPopup(int i) const { return i >= 0 && i < m_popupCount ? m_popups[i] : -1; }
  void IncreasePopupReferenceCount() { ++m_refCountPopup; }
  BOOL DecreasePopupReferenceCount();
  int GetPopupReferenceCount() const { return m_refCountPopup; }
  void SetTopmostPopup(HWIN hPopup) { m_hWinTopmostPopup = hPopup; }
  HWIN GetTopmostPopup() const { return m_hWinTopmostPopup; }
  BOOL IsMainFadeEffect() const;

  // ---- Display direction ----
  BOOL SetDisplayDirection(WsMainDisplayDirection dir);
  WsMainDisplayDirection GetDisplayDirection() const { return m_iDisplayDirection; }
  void SetLastDisplayDirection(WsMainDisplayDirection dir) { m_iLastShownDisplayDirection = dir; }
  WsMainDisplayDirection GetLastShownDisplayDirection() const {
    return m_iLastShownDisplayDirection;
  }
  BOOL SetInitialDisplayDirection(int dir);
  WsMainDisplayDirection GetInitialDisplayDirection() const { return m_initialDisplayDirection; }
  void SetBlockGSensor(BOOL b) { m_bBlockGSensor = b; }
  BOOL GetBlockGSensor() const { return m_bBlockGSensor; }
  BOOL DisableDisplayDirection();

  // ---- Other settings ----
  void SetMainExposeEvent(BOOL b) { m_bSendExposeEvent = b; }
  BOOL GetMainExposeEvent(BOOL* pb) const;
  void SetWinodwClearGCEnable(BOOL b) { m_bWindowClearGC = b; }
  void SetMainThemeBgEnable(BOOL b) { m_bSetThemeBg = b; }
  BOOL GetMainThemeBgEnable() const { return m_bSetThemeBg; }
  BOOL SetMainUserVariable(UINT32 v);
  UINT32 GetMainUserVariable() const { return m_userVariable; }
  void SetAutoDrawShow(BOOL b);
  BOOL GetAutoDrawShow() const { return m_bAutoDrawShow; }
  BOOL SetMainFadeEffect(BOOL) { return TRUE; }
  BOOL SetMainFadeEffectCallback(void*) { return TRUE; }
  HWIN GetMasterMain() const { return m_hMasterMain; }

  // ---- Gray fade ----
  // Halves every RGB565 pixel of the rectangle.
  static void FadeOut(COLOR* buffer, int x, int y, int w, int h, int bufferWidth);
  // The colour into the pixels whose row and column parities differ.
  static void CheckPattenFillRect(COLOR* buffer, COLOR color, int x, int y, int w, int h,
                                  int bufferWidth);
  // Height of the strip at the top a popup leaves ungrayed.
  static int PopupGetGrayRectY(INT32 style);
  // The screen's fade function (LcdFadeFn): checker-fills the composed
  // rectangle below the ungrayed top strip of hWin's main window with the
  // COLOR pParam points at.
  static void DefaultFadeEffect(WmScreen screen, COLOR* buffer, INT32 x, INT32 y, INT32 w, INT32 h,
                                INT32 bufferW, INT32 bufferH, INT32 hWin, void* pParam);

 private:
  BOOL RefreshTitle();
  BOOL RefreshIndicator();
  BOOL RefreshSoftkey();
  BOOL CreateMainIndicator();
  BOOL ResizeIndicator();
  void RefreshBgColor();
  BOOL DrawThemeBackground(HGC hGC);
  BOOL TakeTaskSnapshot(HEventHandler hOwn);
  static CWsMain* GetSiblingByMainWindow(HWIN hWin, BOOL bNext);
  static CWsMain* CreateUnder(HWIN hRoot, WmScreen screen, INT32 style, const WmRect& rect,
                              WsListenerVector* pWinListeners, HWIN hMasterMain);
  static CWsMain* CreateInFormUnder(HWIN hRoot, WmScreen screen, INT32 style, INT32 did, INT32 form,
                                    INT32 item, WsListenerVector* pWinListeners, HWIN hMasterMain);

  WsListenerVector* m_pUserEventListeners;
  HWIN m_hMasterMain;
  BOOL m_bSendExposeEvent;
  BOOL m_bHideNonTouchArea;
  UINT32 m_userVariable;
  BOOL m_bWindowClearGC;
  BOOL m_bSetThemeBg;
  CWsMainTitle* m_pMainTitle;
  int m_currentStep;
  CWsIndicator* m_pIndicator;
  CWsMainSoftkey* m_pMainSoftkey;
  BOOL m_bNeedShowSoftKey;
  HWIN m_popups[WS_MAIN_POPUP_MAX];
  int m_popupCount;
  void* m_pCloneStyleSet;
  int m_refCountPopup;
  HWIN m_hWinTopmostPopup;
  WsMainDisplayDirection m_iDisplayDirection;
  WsMainDisplayDirection m_initialDisplayDirection;
  WsMainDisplayDirection m_iLastShownDisplayDirection;
  BOOL m_bRotateLock;
  BOOL m_bBlockGSensor;
  BOOL m_bAutoDrawShow;
  BOOL m_bOwnsFrameBuffer;
  // Settled by Destroy for the destructor.
  struct DestroyPlan {
    BOOL bSettled;
    WmScreen screen;
    HWIN hRoot;       // root to destroy with the window, -1 for none
    BOOL bExposeDue;  // post the expose to the main window then on top
    BOOL bWasPriorMain;
    AmEventHandlerValue hApp;  // application the window belonged to, -1 for none
    BOOL bLastOfApp;
  } m_destroyPlan;
};
