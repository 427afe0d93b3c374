// CWsSpinCalendar: the calendar variant of the spin box (style
// SPIN_STYLE_TITLE_CALENDAR), a month or date header with arrows at both
// ends. A step does not move the selection: the spin reports
// SPIN_NOTIFY_ITEM_CHANGED with the unchanged index while the arrow that
// caused it is marked pressed (IsLeftKeyPressed / IsRightKeyPressed), and the
// owner changes the shown text itself.
//
// Relies on the spin box (CWsSpin.h), the graphics core, the NV manager and
// the spin bitmap file.
#pragma once

#include "CWsSpin.h"

constexpr INT32 IDB_SPIN_CALENDAR_ARROW_LEFT_FOCUSED = 0;
constexpr INT32 IDB_SPIN_CALENDAR_ARROW_RIGHT_FOCUSED = 2;
constexpr INT32 IDB_SPIN_CALENDAR_ARROW_LEFT = 16;
constexpr INT32 IDB_SPIN_CALENDAR_ARROW_RIGHT = 17;

class CWsSpinCalendar : public CWsSpin {
 public:
  MEM_DECLARE_OPERATORS()
  CWsSpinCalendar(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSpinCalendar() override;

  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL DrawSpinBox(HGC hGC, BOOL bFocused) override;
  BOOL DrawSpinText(BOOL bFocused) override;
  BOOL DrawStyle() override;
  BOOL OperationLeft() override;
  BOOL OperationRight() override;
  BOOL IsItemLongText() override;
  INT32 GetCurrentItemTextWidth() override;

 private:
  BOOL Step(BOOL bRight);
  void SetHalfTouchAreas();
};
