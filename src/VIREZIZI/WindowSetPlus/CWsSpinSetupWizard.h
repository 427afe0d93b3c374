// CWsSpinSetupWizard: the set-up wizard variant of the spin box (style
// SPIN_STYLE_SETUP_WIZARD), a large two-line field (title, then the value)
// that redraws its whole main window. Steps do not move the selection (the
// owner reacts to SPIN_NOTIFY_ITEM_CHANGED and asks which arrow caused
// it), and a released key only ends the arrow's highlight.
//
// Relies on the spin box (CWsSpin.h), the graphics core, the NV manager and
// the set-up wizard bitmap file.
#pragma once

#include "CWsSpin.h"

constexpr INT32 IDB_SPIN_SW_ARROW_LEFT = 13;
constexpr INT32 IDB_SPIN_SW_ARROW_RIGHT = 14;

class CWsSpinSetupWizard : public CWsSpin {
 public:
  MEM_DECLARE_OPERATORS()
  CWsSpinSetupWizard(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSpinSetupWizard() override;

  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL DrawStyle() override;
  BOOL OperationLeft() override;
  BOOL OperationRight() override;
  BOOL Refresh() override;
  // Kept for the flat interface; the base's marquee runs the slide.
  virtual void _SlideTimerCallback(HTimer hTimer, ULONG param);
  using CWsSpin::_SlideTimerCallback;

  // The title shown while focused (at most SPIN_TITLE_LEN_MAX characters).
  BOOL SetTitleFocus(const MCHAR* text);
  BOOL GetTitleFocus(MCHAR* buffer);

 private:
  BOOL Step(BOOL bRight);
  void RedrawMain();

  MCHAR m_mszTitleFocus[SPIN_TITLE_SIZE];
};
