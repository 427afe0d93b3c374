// CWsSoftkey: one key of the main soft-key bar (CWsMainSoftkey), a bitmap
// button that knows which of the four soft keys it is. It draws itself in
// the look the bar, the main window's style and the style set ask for (the
// theme's key background and pressed picture borrowed from the bar, an
// application picture, a plain colour or nothing), with a one-pixel line
// along its top, and turns touches into the soft-key notifications to its
// main window (MAIN_NOTIFY_SOFTKEY_PRESSED, _LONGPRESSED, _RELEASE with the
// key code) and, unless switched off, into key events for the focused
// window carrying the key's user state. A touch counts when it lies within
// SOFTKEY_TOUCH_OFFSET_X pixels left or right of the key and below the
// strip above the bar.
//
// Window type WINDOW_BUTTON, class name "CWsSoftkey". It frees none of the
// pictures it shows: the bar or the application owns them.
//
// Relies on the bitmap button (CWsTouchButton), the main window and the
// bar, the style sets, the application sound service, the application
// manager's key mapping and the widget library's key events.
#pragma once

#include "CWsMainSoftkey.h"
#include "CWsTouchButton.h"

// Slack on either side of a key within which a release still counts.
constexpr int SOFTKEY_TOUCH_OFFSET_X = 20;

class CWsSoftkey : public CWsTouchButton {
 public:
  MEM_DECLARE_OPERATORS()
  // A key at (x, y, w, h) of the parent; style is not used. Null (REQUIRE
  // report "rectH > 0 && rectW > 0") for an empty size, or when the window
  // or its listeners cannot be made.
  static CWsSoftkey* Create(HWIN hParent, int style, int x, int y, int w, int h,
                            WsListenerVector* pWinListeners = nullptr);
  static CWsSoftkey* CreateInForm(HWIN hParent, int style, INT32 did, INT32 form, INT32 item,
                                  WsListenerVector* pWinListeners = nullptr);
  CWsSoftkey(WmScreen screen, HWIN hParent, const WmRect& rect);
  ~CWsSoftkey() override;

  // ---- Window-core handlers ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL DrawBackground(HGC hGC) override;
  BOOL DrawFgBitmap(HGC hGC) override;

  // ---- Settings ----
  BOOL SetSoftkeyType(int type);
  WsSoftKey GetSoftkeyType() const { return m_softkeyType; }
  // The key code this key reports (VK_HP_BUTTON1 .. VK_HP_BUTTON4).
  UINT16 GetKeyCode() const { return WsSoftkeyKeyCode(m_softkeyType); }
  BOOL SetStyle(WsSoftKeyStyle style);
  WsSoftKeyStyle GetStyle() const { return (WsSoftKeyStyle)(GetWindowStyle() & 0xFF); }
  BOOL SetBgStyle(WsSoftKeyBgStyle style) {
    m_softkeyBgStyle = style;
    return TRUE;
  }
  WsSoftKeyBgStyle GetBgStyle() const { return m_softkeyBgStyle; }
  BOOL SetBorderLineDrawable(BOOL b) {
    m_bBorderLineDrawable = b;
    return TRUE;
  }
  BOOL GetBorderLineDrawable() const { return m_bBorderLineDrawable; }
  BOOL SetIconColor(COLOR color);
  BOOL SetSoftkeyParam(int param) {
    m_param = param;
    return TRUE;
  }
  int GetSoftkeyParam() const { return m_param; }
  BOOL SetUserSoftKeyBg(WmBitmap* p) {
    m_pbmUserSoftKeyBg = p;
    return TRUE;
  }
  WmBitmap* GetUserSoftKeyBg() const { return m_pbmUserSoftKeyBg; }
  BOOL SetSoftKeyBg(WmBitmap* p) {
    m_pbmSoftKeyBg = p;
    return TRUE;
  }
  WmBitmap* GetSoftKeyBg() const { return m_pbmSoftKeyBg; }
  BOOL SetPressedBg(WmBitmap* p) {
    m_pbmPressedBg = p;
    return TRUE;
  }
  WmBitmap* GetPressedBg() const { return m_pbmPressedBg; }
  BOOL SetSendKeyEventForTouchReleased(BOOL b) {
    m_bSendKeyEventForTouchReleased = b;
    return TRUE;
  }
  BOOL GetSendKeyEventForTouchReleased() const { return m_bSendKeyEventForTouchReleased; }
  BOOL SetEnable(BOOL b);
  BOOL SetVisible(BOOL b);
  // The unlock faces while the keypad is locked (see CWsMainSoftkey).
  BOOL SetkeyLockSettings();

  // Whether a point relative to the key counts as a touch of it.
  BOOL IsAcceptedPoint(int rectX, int rectY) const;

 private:
  BOOL PresetForDrawing();
  BOOL DrawBorderLine();
  // The bar this key sits in, null when its parent is not one.
  CWsMainSoftkey* GetBar() const;
  // The main window of this key; -1 when none is valid.
  HWIN GetMainHandle() const;
  // Sends a soft-key notification with this key's code to the main window.
  void NotifyMain(UINT16 code);
  // Text of string resource id, or the empty text when it has none.
  void SetLockFaceText(INT32 stringId);

  WsSoftKey m_softkeyType;
  WsSoftKeyBgStyle m_softkeyBgStyle;
  BOOL m_bBorderLineDrawable;
  int m_param;
  WmBitmap* m_pbmPressedBg;
  WmBitmap* m_pbmUserSoftKeyBg;
  WmBitmap* m_pbmSoftKeyBg;
  BOOL m_bSendKeyEventForTouchReleased;
};
