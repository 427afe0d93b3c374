// CWsMainSoftkey: the soft-key bar of a main window, a borderless container
// (window type WINDOW_SIMPLE, class name "CWsMainSoftkey") holding up to
// four soft-key buttons (CWsSoftkey). It lays the buttons out for the bar
// style (a strip below the client area, a column at the right, the
// set-up wizard strip) and the screen orientation, lets applications
// choose which keys are visible (the visible keys share the width), keeps
// the fourth key as the back key while the back-key flag is set, hands
// texts, bitmaps, colours and styles to the buttons, and before each draw
// loads the theme's key backgrounds, picks one font for all keys and
// turns the keys into the unlock keys while the keypad is locked.
//
// The bar's window style is its main window's style. The buttons report
// touches to the main window (CWsSoftkey.h).
//
// Relies on the container (CWsContainer), the main window (CWsMain), the
// soft-key buttons, the style sets, the NV manager (the bitmap file of
// item 218), the resource manager (window bitmaps, strings), the keypad's
// lock status and the configuration tables.
#pragma once

#include "CWsContainer.h"

// ---- Keys and their sets -------------------------------------------------------------------
enum WsSoftKey : UINT8 {
  MAIN_LEFT_SOFT_KEY = 0,
  MAIN_MID_SOFT_KEY = 1,
  MAIN_RIGHT_SOFT_KEY = 2,
  MAIN_RIGHT_MOST_SOFT_KEY = 3,
  MAIN_SOFTKEY_COUNT_MAX = 4,
  MAIN_SOFTKEY_BUTTON1 = 0,
  MAIN_SOFTKEY_BUTTON2 = 1,
  MAIN_SOFTKEY_BUTTON3 = 2,
  MAIN_SOFTKEY_BUTTON4 = 3,
  MAIN_SOFTKEY_BUTTON_COUNT_MAX = 4,
};

enum WsNSoftKeyEnable : UINT8 {
  MAIN_SOFTKEY_BUTTONALL_INVISIBLE = 0,
  MAIN_SOFTKEY_BUTTON1_VISIBLE = 1,
  MAIN_SOFTKEY_BUTTON2_VISIBLE = 2,
  MAIN_SOFTKEY_BUTTON3_VISIBLE = 4,
  MAIN_SOFTKEY_BUTTON4_VISIBLE = 8,
  MAIN_LEFT_SOFT_KEY_ENABLE = 1,
  MAIN_MID_SOFT_KEY_ENABLE = 2,
  MAIN_RIGHT_SOFT_KEY_ENABLE = 4,
  MAIN_RIGHT_MOST_SOFT_KEY_ENABLE = 8,
};

enum WsSoftKeyStyle : UINT8 {
  MAIN_SOFTKEY_STYLE_NORMAL = 0,
  MAIN_SOFTKEY_STYLE_POPUP = 1,
  MAIN_SOFTKEY_STYLE_MENUBOX = 2,
  MAIN_SOFTKEY_STYLE_INVALID = 3,
};

enum WsSoftKeyBgStyle : UINT8 {
  MAIN_SOFTKEY_BGSTYLE_DEFAULT = 0,
  MAIN_SOFTKEY_BGSTYLE_BITMAP = 1,
  MAIN_SOFTKEY_BGSTYLE_COLOR = 2,
  MAIN_SOFTKEY_BGSTYLE_TRANSPARENT = 3,
};

// The same numbers as the button alignments: horizontal 0..2, vertical 3..5.
enum WsSoftKeyAlignStyle : UINT8 {
  MAIN_SOFTKEY_ALIGN_LEFT = 0,
  MAIN_SOFTKEY_ALIGN_CENTER = 1,
  MAIN_SOFTKEY_ALIGN_RIGHT = 2,
  MAIN_SOFTKEY_ALIGN_TOP = 3,
  MAIN_SOFTKEY_ALIGN_MIDDLE = 4,
  MAIN_SOFTKEY_ALIGN_BOTTOM = 5,
};

// The key code each key reports (VK_HP_BUTTON1 .. VK_HP_BUTTON4).
UINT16 WsSoftkeyKeyCode(WsSoftKey softkey);

// Window bitmaps of the soft keys in the main widget bitmap file (NV item
// 218): container background, then background and pressed background of
// a key when four, two or three keys are visible; the white theme's set
// starts 12 further on.
constexpr INT32 WS_SOFTKEY_BMP_CONTAINER = 1;
constexpr INT32 WS_SOFTKEY_BMP_BG = 1;
constexpr INT32 WS_SOFTKEY_BMP_PRESSED = 2;
constexpr INT32 WS_SOFTKEY_BMP_TWO_BG = 3;
constexpr INT32 WS_SOFTKEY_BMP_TWO_PRESSED = 4;
constexpr INT32 WS_SOFTKEY_BMP_THREE_BG = 5;
constexpr INT32 WS_SOFTKEY_BMP_THREE_PRESSED = 6;
constexpr INT32 WS_SOFTKEY_BMP_WHITE_OFFSET = 12;
constexpr INT32 NV_SI_MY_THEME_TYPE_WHITE = 3;
// Strings of the key-lock faces: the empty text and "Unlock".
constexpr INT32 WS_SOFTKEY_LOCK_EMPTY_STRING = 0;
constexpr INT32 WS_SOFTKEY_LOCK_UNLOCK_STRING = 113;

class CWsSoftkey;

class CWsMainSoftkey : public CWsContainer {
 public:
  MEM_DECLARE_OPERATORS()

  // ---- Creation and layout (called by the main window) ----
  // The bar of the main window hWinParent for its style; null when the
  // parent is not a main window or the window cannot be made.
  static CWsMainSoftkey* Create(HWIN hWinParent, INT32 iStyle);
  CWsMainSoftkey(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsMainSoftkey() override;

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Initialize();
  // Lays the buttons out again and re-applies the last visible set.
  BOOL Resize();
  BOOL RefreshMainSoftkey();
  BOOL ResizeMainSoftkey();
  static BOOL CalcMainSoftkeyWindowRect(INT32 style, VEZU::CWmWindow* pParent, WmRect* rect);
  BOOL ReshapeSoftkey(UINT8 set);
  BOOL InitializeSoftkeyForReshaping(BOOL bInitDefault);
  HWIN GetMainSoftKeyButtonWindow(WsSoftKey softkey);
  CWsSoftkey* GetSoftkey(WsSoftKey softkey) const;
  // Shown (TRUE) or hidden (FALSE) by the main window.
  BOOL GetShowState() const;
  BOOL SetShowState(BOOL bShow);
  // Whether the bar's style has any soft-key bit.
  BOOL HasSoftkeyStyle() const;

  // ---- Per key ----
  // Texts hold at most 29 characters (the button's limit). The getters
  // copy at most size - 1 characters and always terminate.
  BOOL SetMainSoftKeyText(WsSoftKey softkey, const MCHAR* text);
  BOOL GetMainSoftKeyText(WsSoftKey softkey, MCHAR* text, int size);
  BOOL SetMainSoftKeyReservedText(WsSoftKey softkey, const MCHAR* text);
  BOOL GetMainSoftKeyReservedText(WsSoftKey softkey, MCHAR* text, int size);
  BOOL SetMainSoftKeyReservedState(WsSoftKey softkey, BOOL bReserved);
  BOOL GetMainSoftKeyReservedState(WsSoftKey softkey);
  BOOL SetMainSoftKeyTextOutline(WsSoftKey softkey, BOOL bOutline, COLOR color);
  BOOL SetMainSoftKeyAlign(WsSoftKey softkey, WsSoftKeyAlignStyle h, WsSoftKeyAlignStyle v);
  BOOL GetMainSoftKeyAlign(WsSoftKey softkey, WsSoftKeyAlignStyle* h, WsSoftKeyAlignStyle* v);
  BOOL SetMainSoftKeyFgBitmapAlign(WsSoftKey softkey, WsSoftKeyAlignStyle h, WsSoftKeyAlignStyle v);
  BOOL GetMainSoftKeyFgBitmapAlign(WsSoftKey softkey, WsSoftKeyAlignStyle* h,
                                   WsSoftKeyAlignStyle* v);
  BOOL SetMainSoftKeyBitmap(WsSoftKey softkey, WmPoint* posNormal, WmBitmap* normal,
                            WmPoint* posPressed, WmBitmap* pressed);
  BOOL GetMainSoftkeyBitmap(WsSoftKey softkey, WmPoint* pptNormal, WmBitmap** pbmNormal,
                            WmPoint* pptPressed, WmBitmap** pbmPressed);
  BOOL SetMainSoftKeyReservedBitmap(WsSoftKey softkey, WmPoint* posNormal, WmBitmap* normal,
                                    WmPoint* posPressed, WmBitmap* pressed);
  BOOL GetMainSoftkeyReservedBitmap(WsSoftKey softkey, WmPoint* pptReservedNormal,
                                    WmBitmap** pbmReservedNormal, WmPoint* pptReservedPressed,
                                    WmBitmap** pbmReservedPressed);
  BOOL SetMainSoftKeyDisabledBitmap(WsSoftKey softkey, WmPoint* pos, WmBitmap* bitmap);
  BOOL GetMainSoftKeyDisabledBitmap(WsSoftKey softkey, WmPoint* pos, WmBitmap** bitmap);
  BOOL SetMainSoftKeyStyle(WsSoftKey softkey, WsSoftKeyStyle style);
  WsSoftKeyStyle GetMainSoftKeyStyle(WsSoftKey softkey);
  BOOL SetMainSoftkeyUserState(WsSoftKey softkey, int state);
  int GetMainSoftkeyUserState(WsSoftKey softkey);
  BOOL EnableMainSoftKey(WsSoftKey softkey, BOOL bEnable);
  BOOL IsMainSoftKeyEnabled(WsSoftKey softkey);

  // ---- Whole bar ----
  BOOL SetMainSoftKeyBgColor(COLOR color);
  BOOL GetMainSoftKeyBgColor(COLOR* color);
  BOOL SetMainSoftKeyFontColor(COLOR color);
  BOOL SetMainSoftKeyIconColor(COLOR color);
  BOOL SetMainSoftKeyBgStyle(WsSoftKeyBgStyle style);
  WsSoftKeyBgStyle GetMainSoftKeyBgStyle();
  BOOL SetSendKeyEventForTouchReleased(BOOL b);
  BOOL GetSendKeyEventForTouchReleased(WsSoftKey softkey);
  BOOL SetMainSoftKeyBgBitmap(WmBitmap* bitmap);
  WmBitmap* GetMainSoftKeyBgBitmap();
  BOOL SetDrawSoftkeyBorderLine(BOOL b);
  BOOL GetDrawSoftkeyBorderLine();
  WmShowState GetMainSoftKeyShowState();
  UINT8 GetEnabledSoftkey() const { return m_enabledSoftkey; }
  UINT8 GetSoftkeyCount() const { return m_iSoftkeyCount; }
  BOOL SetBackSoftkeyVisible(BOOL b) {
    m_bBackSoftkeyVisible = b;
    return TRUE;
  }
  BOOL GetBackSoftkeyVisible() const { return m_bBackSoftkeyVisible; }
  BOOL SetSupportExpandedBackKeyTouchArea(BOOL b) {
    m_bSupportExpandedBackKeyTouchArea = b;
    return TRUE;
  }
  BOOL GetSupportExpandedBackKeyTouchArea() const { return m_bSupportExpandedBackKeyTouchArea; }

  // ---- Drawing preparation ----
  BOOL SoftkeySettingBeforeDrawing();
  BOOL SoftkeyLockSetting();
  BOOL OptimizeSoftkeyFont();
  BOOL SoftkeyBitmapSetting();
  BOOL SoftKeyContainerBitmapSetting(const char* path);
  BOOL SoftkeyButtonBitmapSetting(const char* path);
  WmBitmap* GetSoftKeyBgBitmap() const { return m_pbmSoftKeyBg; }
  WmBitmap* GetSoftKeyPressedBitmap() const { return m_pbmSoftKeyPressed; }
  WmBitmap* GetSoftKeyContainerBgBitmap() const { return m_pbmSoftKeyContainerBg; }

 private:
  BOOL CreateSoftKey();
  BOOL CreateSoftKeyVertical();
  BOOL CreateSoftKeyVertical2();
  BOOL CreateSetupWizardSoftKey();
  // One button in slot `key` at the rectangle; null when it cannot be made.
  CWsSoftkey* MakeButton(WsSoftKey key, const WmRect& rect);
  void PlaceButton(WsSoftKey key, int x, int y, int w, int h);
  void SetButtonWidth(WsSoftKey key, int x, int w);
  // The button of a per-key operation: a key outside 0..3 is the REQUIRE
  // report; null then or when the slot is empty.
  CWsSoftkey* KeyButton(WsSoftKey softkey);
  // The button whose text or reserved text is set: needs the soft-key style
  // (logs `noStyleLog` without it) and refuses the fourth key while it is
  // the back key (logs `backKeyLog`); null when refused.
  CWsSoftkey* TextKey(WsSoftKey softkey, const char* noStyleLog, const char* backKeyLog);
  // The button a text is copied out of: the soft-key style and a buffer are
  // REQUIRE checks; null when refused.
  CWsSoftkey* TextOutKey(WsSoftKey softkey, const MCHAR* text);
  // A setter that needs the soft-key style: logs `log` without it.
  BOOL CheckSoftkeyStyle(const char* log) const;
  BOOL RequireSoftkeyStyle() const;
  BOOL IsLandscape() const;
  INT32 Shape(INT32 id) const;
  WmBitmap* LoadThemedBitmap(const char* path, INT32 index, BOOL bWhite);
  void FreeBitmap(WmBitmap** ppBitmap);

  UINT8 m_iSoftkeyCount;
  CWsSoftkey* m_mainSoftkey[MAIN_SOFTKEY_COUNT_MAX];
  UINT8 m_enabledSoftkey;
  WmBitmap* m_pbmSoftKeyBg;
  WmBitmap* m_pbmSoftKeyPressed;
  WmBitmap* m_pbmSoftKeyContainerBg;
  BOOL m_bSoftKeyHide;
  BOOL m_bBackSoftkeyVisible;
  BOOL m_bSupportExpandedBackKeyTouchArea;
};
