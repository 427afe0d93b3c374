// CWsKeypad: the touch keypad, a window (WINDOW_KEYPAD) of touchable keys
// laid out by one of seven fixed layouts. It draws each key's title and
// contents (text or bitmap) and hands the owner window given at creation a
// notify event with the key's code when a key is pressed, long-pressed or
// released (nType EV_TOUCH_PRESSED, EV_TOUCH_LONGPRESSED or
// EV_TOUCH_RELEASED, param1 the code), synchronously to the owner's first
// window listener.
//
// Relies on the widget conventions (WsWidget.h), the window core and the
// graphics core.
#pragma once

#include "WsListeners.h"
#include "WsWidget.h"

constexpr int KEYPAD_KEY_MAX = 37;    // keys of the largest layout
constexpr int KEYPAD_TEXT_MAX = 7;    // UCS-2 cells of a key's title or contents
constexpr int KEYPAD_TEXT_CHARS = 6;  // characters kept of a title or contents
constexpr UINT16 VKEYPAD_NOTIFY_DESTROY = 0x2807;

enum WsKeypadKeyStyle : UINT8 {
  KEYPAD_3X3 = 0,
  KEYPAD_3X4 = 1,
  KEYPAD_4X4 = 2,
  KEYPAD_4X3X4 = 3,
  KEYPAD_4X3 = 4,
  KEYPAD_QWERTY = 5,
  KEYPAD_3X4EX = 6,
  KEYPAD_MAX_STYLE = 7,
};

enum WsKeypadKeyButton : INT32 {
  KEYPAD_1 = 49,
  KEYPAD_16 = 64,
  KEYPAD_A = 65,
  KEYPAD_Z = 90,
  KEYPAD_COMMA = 91,
  KEYPAD_POINT = 92,
  KEYPAD_ENTER = 93,
  KEYPAD_BACKSPACE = 94,
  KEYPAD_RESERVED1 = 95,
  KEYPAD_RESERVED2 = 96,
  KEYPAD_SPACE = 97,
  KEYPAD_LEFT = 98,
  KEYPAD_PAGE = 99,
  KEYPAD_RIGHT = 100,
  KEYPAD_DONE = 101,
  KEYPAD_MAX = 102,
};

enum WsKeypadKeyButtonStyle : UINT8 {
  KEYPAD_BUTTON_STYLE_NONE = 0,
  KEYPAD_TITLE_TEXT_ONLY = 1,
  KEYPAD_CONTENTS_TEXT_ONLY = 2,
  KEYPAD_TITLE_TEXT_CONTENTS_TEXT = 3,
  KEYPAD_TITLE_BITMAP_ONLY = 16,
  KEYPAD_TITLE_BITMAP_CONTENTS_TEXT = 18,
  KEYPAD_CONTENTS_BITMAP_ONLY = 32,
  KEYPAD_TITLE_TEXT_CONTENTS_BITMAP = 33,
  KEYPAD_TITLE_BITMAP_CONTENTS_BITMAP = 48,
  KEYPAD_KEY_BUTTON_MAX_STYLE = 80,
};

struct WsKeyBasicInfo {
  INT32 index;        // -1 ends a layout's list
  INT32 retKeyEvent;  // code reported for the key
  WmRect rcUnSelectedButton;
  WmRect rcSelectedButton;
  UINT8 keypadButtonStyle;  // WsKeypadKeyButtonStyle
};

struct WsKeyButtonColor {
  COLOR unSelBgColor;
  COLOR unSelBgTopColor;
  COLOR unSelBgTopLine01;
  COLOR unSelBgTopLine02;
  COLOR unSelBgLeftLine01;
  COLOR unSelBgLeftLine02;
  COLOR unSelBgMidLine01;
};

struct WsKeyButtonInfo {
  WsKeyBasicInfo vKeyBasicInfo;
  WsKeyButtonColor vKeyButtonColor;
  MCHAR titleChar[KEYPAD_TEXT_MAX];
  HFNT hTitleFont;
  HFNT hSelTitleFont;
  COLOR titleCharColor;
  COLOR selTitleCharColor;
  MCHAR contentsChar[KEYPAD_TEXT_MAX];
  HFNT hContentsFont;
  HFNT hSelContentsFont;
  COLOR contentsCharColor;
  COLOR selContentsCharColor;
  COLOR disableContentsCharColor;
  WmBitmap* pTitleBitmap;  // the caller's
  WmBitmap* pSelTitleBitmap;
  WmBitmap* pContentsBitmap;
  WmBitmap* pSelContentsBitmap;
  WmRect rcTitle;  // offsets of title and contents inside the key
  WmRect rcSelTitle;
  WmRect rcContents;
  WmRect rcSelContents;
  BOOL bSelected;
  BOOL bDisabled;
};

struct WsKeyInfo {
  INT32 row;
  INT32 column;
  INT32 nTotalButton;
  INT32 iCurrentButton;  // the key pressed last, -1 none
  WsKeyButtonInfo vKeypad[KEYPAD_KEY_MAX];
};

class CWsKeypad : public VEZU::CWmWindow,
                  public CWsFocusListener,
                  public CWsWindowListener,
                  public CWsTouchListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsKeypad* Create(HWIN hWinParent, INT32 keypadKeyStyle, int x, int y, int w, int h,
                           WsListenerVector* pWinListeners, HWIN hWinOwner);
  static CWsKeypad* CreateInForm(HWIN hWinParent, INT32 keypadKeyStyle, INT32 did, INT32 form,
                                 INT32 item, WsListenerVector* pWinListeners, HWIN hWinOwner);

  CWsKeypad(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect, HWIN hWinOwner);
  ~CWsKeypad() override;

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  // Tells the owner of the keypad's going while both windows still exist.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

  BOOL Initialize(HWIN hWinOwner);
  BOOL Resize();

  // Key setters by the key's index within the layout; FALSE when no key
  // has that index.
  BOOL SetButtonInfo(INT32 index, const MCHAR* titleChar, const MCHAR* contentsChar,
                     WmBitmap* pTitleBitmap, WmBitmap* pSelTitleBitmap, WmBitmap* pContentsBitmap,
                     WmBitmap* pSelContentsBitmap);
  BOOL SetButtonTextColor(INT32 index, COLOR color, BOOL bTitle);
  BOOL SetButtonTextSelectedColor(INT32 index, COLOR color, BOOL bTitle);
  BOOL SetButtonTextFont(INT32 index, HFNT hFont, BOOL bTitle);
  BOOL SetButtonTextSelectedFont(INT32 index, HFNT hFont, BOOL bTitle);
  BOOL SetButtonContentRect(INT32 index, const WmRect& rect, BOOL bTitle);
  BOOL SetButtonContentSelectedRect(INT32 index, const WmRect& rect, BOOL bTitle);
  BOOL SetButtonEnabled(INT32 index, BOOL bEnabled);
  BOOL SetButtonRetKeyEvent(INT32 index, INT32 code);

  BOOL KeyEnableWindow(BOOL bEnable);
  WsKeypadKeyStyle GetKeyStyle() const { return m_keyStyle; }
  BOOL KeySelectedButtonUnSelect();

  BOOL IsRightButton(INT32 index) const;
  BOOL IsControlButton(INT32 index) const;

  // Read access for the flat functions and tests.
  const WsKeyInfo* GetKeyInfo() const { return m_pCurVKeyInfo; }
  const WmRect& GetKeypadRect() const { return m_rcKeypad; }
  BOOL IsPressed() const { return m_bPressed; }

 private:
  WsKeyButtonInfo* FindButton(INT32 index);
  BOOL KeyButtonInit();
  BOOL InKeyArea(INT32 x, INT32 y) const;
  INT32 FindButtonIndexByTouchEvent(const WmEvent& event) const;
  void DrawKeypad(HGC hGC);
  void DrawKeyButton(HGC hGC, const WsKeyButtonInfo& key);
  // Rule of one key's redraw: the whole window when the selected rectangle
  // is larger, else the key alone and the key area shown. FALSE without GC.
  BOOL RedrawKey(WsKeyButtonInfo& key);
  BOOL NotifyOwner(UINT16 nType, INT32 code);
  void NotifyOwnerOfDestroy();

  HWIN m_hWinOrg;
  WmRect m_rcKeypad;
  WsKeypadKeyStyle m_keyStyle;
  BOOL m_bInit;
  WsKeyInfo* m_pCurVKeyInfo;  // owned
  BOOL m_bKeyInputEnable;
  BOOL m_bPressed;
  BOOL m_bDestroyNotified;
};
