// CWsPopupSoftkey: the bar of up to four buttons a popup or a message box
// shows along its edge. A container window that owns up to four bitmap
// buttons (CWsTouchButton) at the places of the left, middle, right and
// right-most soft keys, laid out in one of five bar styles (main, popup,
// menu box, vertical, touch). On a touch screen a release inside a button
// becomes a press and a release of the matching soft key, so that the owner
// handles touch and keys in one key handler. The bar also shows the
// keypad-lock state on its keys (the lock picture is shared by all bars and
// counted).
//
// Window type WINDOW_SIMPLE, class name "CWsPopupSoftkey".
//
// Relies on the container and button widgets, the widget conventions
// (WsWidget.h), the configuration tables, the string resources and the
// application sound service.
#pragma once

#include "CWsContainer.h"
#include "WsButton.h"

class CWsTouchButton;
class CWsPopupSoftkey;

// Bar styles (the bar's own style word).
constexpr int SOFTKEY_STYLE_MAIN = 0x01;
constexpr int SOFTKEY_STYLE_POPUP = 0x02;
constexpr int SOFTKEY_STYLE_MENUBOX = 0x04;
constexpr int SOFTKEY_STYLE_VERTICAL = 0x08;
constexpr int SOFTKEY_STYLE_TOUCH = 0x10;

// Background styles of the bar; each maps to a button background style.
enum WsSoftkeyBgStyle : UINT8 {
  SOFTKEY_BGSTYLE_DEFAULT = 0,
  SOFTKEY_BGSTYLE_NONE = 1,
  SOFTKEY_BGSTYLE_BITMAP = 2,
  SOFTKEY_BGSTYLE_COLOR = 3,
  SOFTKEY_BGSTYLE_DAM = 4,
  SOFTKEY_BGSTYLE_THEME = 5,
  SOFTKEY_BGSTYLE_NTOUCH = 6,
};

// Buttons of one bar.
constexpr int SOFTKEY_NB_COUNT = 4;
// Width of a button of a popup-style bar with one or two buttons.
constexpr int POPUP_SOFTKEY_BUTTON_W = 70;
// System picture shown on a key while the keypad is locked.
constexpr INT32 IDB_SYS_USER_LOCK = 49;
// String resources of the lock faces: the empty face and the key that
// unlocks the keypad.
constexpr INT32 POPUP_SOFTKEY_LOCK_EMPTY_STRING = 0;
constexpr INT32 POPUP_SOFTKEY_LOCK_UNLOCK_STRING = 113;

// Routes the buttons' draw, touch-indication and touch-release events to
// the bar; every other event passes on unchanged.
class CWsPopupSoftkeyEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                    public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsPopupSoftkeyEventAdaptor(CWsPopupSoftkey* pPopupSoftkey)
      : m_pPopupSoftkey(pPopupSoftkey) {}
  ~CWsPopupSoftkeyEventAdaptor() override {}

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;

  VEZU::CWmListener* AsWindowListener() { return static_cast<VEZU::CWmWindowEventAdaptor*>(this); }
  VEZU::CWmListener* AsTouchListener() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsPopupSoftkey* m_pPopupSoftkey;
};

class CWsPopupSoftkey : public CWsContainer {
 public:
  MEM_DECLARE_OPERATORS()
  // A bar of iNumSoftkey (0 to 4) buttons in style iStyle on hWinParent,
  // placed from the parent's rectangle and the screen's size; null for a
  // missing parent, more than four buttons, an unknown style, or when the
  // window, a button or the listener cannot be made.
  static CWsPopupSoftkey* Create(HWIN hWinParent, int iStyle, int iBgStyle, int iNumSoftkey);

  CWsPopupSoftkey(INT32 windowType, WmScreen screen, HWIN hWinParent, int style, const WmRect& rect,
                  WsSoftkeyBgStyle bgStyle, int numSoftkey);
  ~CWsPopupSoftkey() override;

  // ---- Window-core handlers (the container's others stay) ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  // Button events routed by the adaptor.
  virtual BOOL DrawSoftkey(WmState* pState, const WmEvent& event);
  virtual BOOL TouchIndicatedSoftkey(WmState* pState, const WmEvent& event);
  virtual BOOL TouchReleasedSoftkey(WmState* pState, const WmEvent& event);

  // ---- Buttons (index 0 LEFT, 1 MID, 2 RIGHT, 3 RIGHT_MOST) ----
  BOOL SetText(int iBtn, const MCHAR* text);
  BOOL GetText(int iBtn, MCHAR* text) const;
  BOOL SetEnable(int iBtn, BOOL bEnable);
  BOOL IsEnable(int iBtn) const;
  BOOL SetSoftkeyShowState(int iBtn, WmShowState state);
  BOOL GetSoftkeyShowState(int iBtn, WmShowState* pState) const;
  BOOL SetBitmap(int iBtn, const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptPressed,
                 WmBitmap* pbmPressed);
  BOOL GetBitmap(int iBtn, WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                 WmBitmap** ppbmPressed) const;
  BOOL SetSoftkeyStyle(int iBtn, WsButtonStyle style);
  BOOL SetSoftkeyState(int iBtn, BOOL bPressed);
  HWIN GetSoftkeyWindow(int iBtn) const;
  BOOL SetFontColor(COLOR font, BOOL bOutline, COLOR outline);
  // The button object, null where none exists.
  CWsTouchButton* GetButton(int iBtn) const;

  // ---- Bar ----
  BOOL SetShowState(BOOL bShow);
  BOOL SetShow() { return SetShowState(TRUE); }
  BOOL SetHide() { return SetShowState(FALSE); }
  BOOL IsHide() const;
  BOOL SetWindowRect(int x, int y, int w, int h);
  BOOL SetBgStyle(int bgStyle);
  WsSoftkeyBgStyle GetBgStyle() const { return m_softkeyBgStyle; }
  BOOL SetStyleSet(void* pStyleSet);
  BOOL SetStyle(int style);
  int GetStyle() const { return m_softkeyStyle; }
  int GetNumUsedSoftkey() const { return m_numUsedSoftkey; }
  BOOL Update();
  BOOL Refresh();
  BOOL Draw();
  using CWsContainer::Show;
  BOOL Show();
  BOOL OptimizeSoftkeyFont();
  BOOL DrawOnMain(const WmEvent& event);
  BOOL DrawOnPopup(const WmEvent& event);
  BOOL DrawOnMenuBox(const WmEvent& event);

  // ---- The shared lock picture ----
  static WmBitmap* GetLockBitmap() { return m_pBmLockBitmap; }
  static int GetLockBitmapRefCount() { return m_iLockBitmapRefCnt; }
  static BOOL LoadLockBitmap();
  static BOOL FreeLockBitmap();

  // Button rectangles relative to a bar of width barW on screen `screen`
  // for the style and button count; FALSE (NEVER report) for an unknown
  // style.
  static BOOL CalculateSoftkeyPosition(int style, int numSoftkey, int barW, WmScreen screen,
                                       const VEZU::CWmWindow* pConfig,
                                       WmRect rects[SOFTKEY_NB_COUNT]);

 private:
  BOOL Initialize();
  BOOL CheckIndex(int iBtn, const char* text) const;
  void ApplyLook(CWsTouchButton* pButton) const;
  // The button the event's destination window is, null when it is none
  // of this bar's live buttons.
  CWsTouchButton* ButtonOfEvent(const WmEvent& event, int* pIndex) const;

  int m_softkeyStyle;
  WsSoftkeyBgStyle m_softkeyBgStyle;
  BYTE m_numUsedSoftkey;
  CWsTouchButton* m_btnSoftkey[SOFTKEY_NB_COUNT];
  // Their windows: a button is used only while its handle still names it.
  HWIN m_hBtnSoftkey[SOFTKEY_NB_COUNT];
  CWsPopupSoftkeyEventAdaptor* m_pButtonEventListener;

  static WmBitmap* m_pBmLockBitmap;
  static int m_iLockBitmapRefCnt;
};
