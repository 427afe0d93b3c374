// CWsPrimeButton: the text push button of the widget library and the base
// of every other button (the bitmap button, the check and radio buttons,
// the soft keys). It keeps the button text (in a text-layout object, and
// an optional reserved text that is shown instead), the colours of the
// normal, pressed and disabled looks, the background and foreground
// styles, and the press state driven by touch and by the OK keys; when a
// touch is lifted inside it, or OK / ENTER is released, it tells its own
// window BUTTON_NOTIFY_SELECTED, which the application's listeners in
// front of the button's own see first.
//
// Drawing is four overridable steps, run in this order by Draw:
// DrawButtonColor (fixes the colours of the current look), DrawBackground,
// DrawForeground and DrawTextButton; subclasses replace them one by one.
//
// Window type WINDOW_BUTTON, class name "CWsPrimeButton". "Orvel" task only.
//
// Relies on the widget conventions (WsWidget.h), the window core, the
// graphics core's text objects and fonts, the resource manager's forms,
// the NV manager (replacement colour of pressed buttons on the sub
// display) and the application sound service (touch sound).
#pragma once

#include "WsButton.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

class CWsPrimeButton : public VEZU::CWmWindow,
                       public CWsWindowListener,
                       public CWsTouchListener,
                       public CWsKeyListener {
 public:
  MEM_DECLARE_OPERATORS()
  // A button at (x, y, w, h) of the parent; null for an invalid parent
  // (REQUIRE report) or when the window or its listeners cannot be made.
  static CWsPrimeButton* Create(HWIN hWinParent, int x, int y, int w, int h,
                                WsListenerVector* pWinListeners = nullptr);
  // The same with the rectangle of a layout form item, the form bound to
  // the new window.
  static CWsPrimeButton* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                      WsListenerVector* pWinListeners = nullptr);

  // Builds the window; on success the rectangle is set, Initialize and
  // Resize run and the button keeps the rectangle; on failure the window's
  // error code says so (Create then discards it). Subclasses attach the
  // listeners themselves (AttachOwnListeners).
  CWsPrimeButton(INT32 windowType, WmScreen screen, HWIN hWinParent, const WmRect& rect);
  ~CWsPrimeButton() override;

  // ---- Window-core handlers ------------------------------------------------------------
  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;

  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;

  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;

  // ---- Drawing steps -------------------------------------------------------------------
  virtual BOOL DrawBackground(HGC hGC);
  virtual BOOL DrawForeground(HGC hGC);
  virtual BOOL DrawTextButton(HGC hGC);
  virtual BOOL DrawButtonColor(HGC hGC);
  // The two text layouts DrawTextButton chooses between by the handset
  // kind: a text object on a touch screen, the text drawn directly (and
  // shortened with the mark U+20AD in the smallest button font) on a key
  // phone.
  BOOL DrawTextForTouch(HGC hGC);
  BOOL DrawTextForNonTouch(HGC hGC);
  // The two-pixel frame of SetButtonOutline.
  BOOL DrawBorder(HGC hGC);

  // ---- Text ------------------------------------------------------------------------------
  // FALSE for a null or empty text, and for a text of BUTTON_TEXT_LENGTH
  // characters or more (last error 3 of MID_WINSET; the old text stays).
  BOOL SetText(const MCHAR* text);
  BOOL SetReservedText(const MCHAR* text);
  // Copy the text into buf of bufChars characters, cut to fit and always
  // terminated; FALSE for a null buffer or a size below 1 (and, for the
  // reserved text, when there is none).
  BOOL GetText(MCHAR* buf, int bufChars) const;
  BOOL GetReservedText(MCHAR* buf, int bufChars) const;
  BOOL SetReservedState(BOOL b);
  BOOL GetReservedState() const { return m_bReserved; }

  // ---- Looks -----------------------------------------------------------------------------
  BOOL SetFgStyle(int style);
  BOOL SetBgStyle(int style);
  WsButtonFgStyle GetFgStyle() const { return m_fgStyle; }
  WsButtonBgStyle GetBgStyle() const { return m_bgStyle; }
  BOOL SetAlign(int h, int v);
  BOOL GetAlign(int* pH, int* pV) const;
  BOOL SetTextOutline(BOOL b, COLOR color);
  BOOL GetTextOutline(BOOL* pB, COLOR* pColor) const;
  // FALSE for a slot outside 0..BUTTON_COLOR_TYPE_MAX - 1.
  BOOL SetColor(int type, COLOR color);
  BOOL GetColor(int type, COLOR* pColor) const;
  BOOL SetTextDirection(int direction);
  INT32 GetTextDirection() const { return m_nTextDirection; }
  BOOL SetMultiLine(BOOL b);
  BOOL SetButtonOutline(COLOR color);
  BOOL SetButtonTextArea(const WmRect& rect);
  BOOL GetButtonTextArea(WmRect* pRect) const;

  // ---- State -----------------------------------------------------------------------------
  BOOL SetPressed(BOOL b);
  BOOL SetTouched(BOOL b);
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsKeyFocused() const { return m_bKeyFocused; }
  BOOL SetButtonKeyFocusState(BOOL b);
  BOOL GetButtonKeyFocusState(BOOL* pB) const;

  // ---- Helpers of the soft-key bars -----------------------------------------------------
  // FALSE for the bitmap and non-touch background styles (3, 4, 7).
  BOOL CheckPrimeBgStyle() const;
  // 0 for an empty text, else 1 + the number of spaces.
  int GetTextWordCount(HTEXT hText) const;
  // The font that fits the text into rect (the configured font handle).
  HFNT GetOptimizedFont(const WmRect* pRect);
  // Width and height of the whole text in the configured font fontId
  // (low 8 bits), measured with an outline when bOutline.
  BOOL GetOptimizedFontWidthHeight(BOOL bOutline, INT32 fontId, INT32 reserved, const MCHAR* text,
                                   INT32* pW, INT32* pH);

  BOOL Initialize();
  BOOL Resize();

 protected:
  // Puts the button's own listeners on the window (window, touch, key), then
  // the application's in front of them. FALSE when one could not be added.
  BOOL AttachOwnListeners(WsListenerVector* pWinListeners);
  // DrawWindow(hWin, 1) and ShowWindow, only while the window is valid.
  void Redraw();
  BOOL InitColor();
  BOOL SetButtonColor(HGC hGC);
  // A new text object of the button font, wrap mode 2 and pixel mode 1.
  HTEXT NewTextObject(const MCHAR* text);
  BOOL IsWindowEnabledNow() const;

  MCHAR m_mszText[BUTTON_TEXT_LENGTH];
  HTEXT m_hText;
  HTEXT m_hReservedText;
  BOOL m_bPressed;
  BOOL m_bTouched;
  BOOL m_bMoved;
  BOOL m_bFocused;
  BOOL m_bKeyFocused;
  BOOL m_bOutlineText;
  COLOR m_winColor[BUTTON_COLOR_TYPE_MAX];
  COLOR m_userColor[BUTTON_COLOR_TYPE_MAX];
  COLOR m_fgOutlineColor;
  WsButtonBgStyle m_bgStyle;
  WsButtonFgStyle m_fgStyle;
  WmRect m_rcText;
  INT32 m_nAlignV;
  INT32 m_nAlignH;
  COLOR m_userButtonOutlineColor;
  BOOL m_bOutlineColorFlag;
  WmRect m_rcButtonRect;
  BOOL m_bTextArea;
  INT8 m_nTextDirection;  // DIR_RIGHT 0, DIR_DOWN 1 (-1 accepted)
  BOOL m_bMultiLineFlag;
  BOOL m_bReserved;
};
