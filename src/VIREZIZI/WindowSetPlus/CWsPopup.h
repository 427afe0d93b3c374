// CWsPopup: the popup widget, as far as the widget foundation and the
// notification tab call it: creation as a child window, whether it sends an
// expose event when it closes and whether its opening (gray or transition)
// effect is on, its three soft-key button texts and the drawing of its frame
// and buttons (a band along its bottom edge that holds the texts of the left,
// middle and right buttons; nothing is drawn there while every text is
// empty).
//
// Relies on the widget conventions (WsWidget.h) and the graphics core.
#pragma once

#include "WsWidget.h"

constexpr INT32 POPUP_STYLE_NORMAL = 0x0001;
constexpr INT32 POPUP_STYLE_BUTTON_NONE = 0x8000;

enum WsPopupButton : INT32 {
  POPUP_BUTTON_LEFT = 0,
  POPUP_BUTTON_MID = 1,
  POPUP_BUTTON_RIGHT = 2,
  POPUP_BUTTON_RIGHT_MOST = 3,
  POPUP_BUTTON_COUNT = 4,
};
// Characters of a button text, the terminator included.
constexpr int POPUP_BUTTON_TEXT_LENGTH = 32;

class CWsPopup : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // A popup child of hWinParent at (x, y, w, h) with its own window listener
  // and the application's in front; null when the parent is not a window,
  // the size is empty or the window could not be made.
  static CWsPopup* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                          WsListenerVector* pWinListeners = nullptr);

  CWsPopup(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsPopup() override;

  // Whether the popup sends an expose event when it closes.
  void SetSendExpose(int mode) { m_sendExpose = mode; }
  int GetSendExpose() const { return m_sendExpose; }
  // The gray / transition effect flag; 0 for none.
  void SetEffect(int effect) { m_effect = effect; }
  int GetEffect() const { return m_effect; }

  // Button texts, cut to POPUP_BUTTON_TEXT_LENGTH - 1 characters; a null
  // text empties the button. Another button than the four is an assertion
  // report and FALSE. GetButtonText copies the text with its terminator
  // (the caller's buffer holds POPUP_BUTTON_TEXT_LENGTH characters).
  BOOL SetButtonText(INT32 button, const MCHAR* text);
  BOOL GetButtonText(INT32 button, MCHAR* text) const;
  // Draws the button band on the popup and shows it; FALSE when no graphics
  // context could be made.
  BOOL drawButton();

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;

 private:
  BOOL HasButtonText() const;
  void DrawFrame(HGC hGC) const;
  void DrawButtons(HGC hGC) const;

  int m_sendExpose;
  int m_effect;
  MCHAR m_buttonText[POPUP_BUTTON_COUNT][POPUP_BUTTON_TEXT_LENGTH];
};
