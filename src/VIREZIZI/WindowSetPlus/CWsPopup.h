// CWsPopup: the popup widget, as far as the widget foundation calls it:
// whether it sends an expose event when it closes and whether its opening
// (gray or transition) effect is on.
//
// Relies on the window manager core.
#pragma once

#include "WsWidget.h"

class CWsPopup : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWsPopup(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsPopup() override;

  // Whether the popup sends an expose event when it closes.
  void SetSendExpose(int mode) { m_sendExpose = mode; }
  int GetSendExpose() const { return m_sendExpose; }
  // The gray / transition effect flag; 0 for none.
  void SetEffect(int effect) { m_effect = effect; }
  int GetEffect() const { return m_effect; }

 private:
  int m_sendExpose;
  int m_effect;
};
