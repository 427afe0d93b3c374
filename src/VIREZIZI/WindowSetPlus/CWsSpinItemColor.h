// CWsSpinItemColor: the colour picker variant of the spin box (style
// SPIN_STYLE_ITEM_COLOR), a strip of colour swatches between the arrows.
// The strip shows m_maxColorItemCount swatches from m_itemColorStartPos and
// follows the selected index after every step, tap and layout reload; a
// tapped swatch is reported with SPIN_NOTIFY_COLOR_ITEM_CHANGED.
//
// Relies on the spin box (CWsSpin.h), the graphics core and the spin bitmap
// file (the strip's marker).
#pragma once

#include "CWsSpin.h"

constexpr COLOR INIT_SPIN_ITEM_COLOR = 0xF81F;  // an unset colour slot
constexpr INT32 SPIN_COLOR_ITEM_SHOWN = 7;      // swatches shown at once by default

class CWsSpinItemColor : public CWsSpin {
 public:
  MEM_DECLARE_OPERATORS()
  CWsSpinItemColor(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSpinItemColor() override;

  BOOL OnReloadLayout() override;
  // -1 (none) or an item; the strip window follows.
  BOOL SetSelectedItemIndex(INT32 posItem) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL DrawSpinBox(HGC hGC, BOOL bFocused) override;
  BOOL DrawSpinText(BOOL bFocused) override;
  BOOL SetColorItemStartIndex(INT32 start) override;
  BOOL SetColorItemSelectedPossition(INT32 pos) override;
  // The selected item's colour; INIT_SPIN_ITEM_COLOR while nothing is selected.
  COLOR GetSelectedItemColor() override;
  BOOL SetColorItemMaxCount(INT32 count) override;
  BOOL SetItemColorStartPos(INT32 pos) override;
  BOOL SetItemColorSelectedPos(INT32 pos) override;
  BOOL DrawStyle() override;
  BOOL OperationLeft() override;
  BOOL OperationRight() override;

  BOOL AddColorItem(COLOR color);
  BOOL InsertColorItem(INT32 posItem, COLOR color);
  BOOL DrawColorItem(INT32 startPos);

  INT32 GetItemColorStartPos() const { return m_itemColorStartPos; }
  INT32 GetItemColorSelectedPos() const { return m_itemColorSelectedPos; }
  INT32 GetColorItemMaxCount() const { return m_maxColorItemCount; }
  const WmRect& GetColorItemRect(INT32 k) const { return m_rcColorItem[k]; }

 private:
  BOOL Step(BOOL bRight);
  // Swatches shown at once, within 1..SPIN_ITEM_NUM_MAX.
  INT32 Shown() const;

  COLOR m_itemColor[SPIN_ITEM_NUM_MAX];
  INT32 m_itemColorStartPos;
  INT32 m_itemColorSelectedPos;
  INT32 m_maxColorItemCount;
  WmRect m_rcColorItem[SPIN_ITEM_NUM_MAX];
};
