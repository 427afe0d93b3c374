// CWsEditAreaScrollEventAdaptor: the window listener an edit area puts on
// its scroll bar. The bar's notifications (line and page steps, the
// dragged thumb) go to the edit area, which scrolls its text; after the
// bar has drawn itself the edit area may start the bar's fade-out. Every
// other window event passes through to the bar.
//
// Relies on the edit area and the window core's listener adaptors.
#pragma once

#include "WsWidget.h"

class CWsEditArea;

class CWsEditAreaScrollEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditAreaScrollEventAdaptor(CWsEditArea* pEditArea) : m_pEditArea(pEditArea) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditArea* m_pEditArea;
};
