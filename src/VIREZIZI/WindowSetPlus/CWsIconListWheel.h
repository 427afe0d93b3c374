// CWsIconListWheel: the icon list in its wheel form (style
// ICONLIST_STYLE_WHEELLIST): a single row of cells (or, with the up-down
// arrow style, a single column) that the user turns one item at a time,
// with arrow bitmaps at both ends showing whether more items lie beyond the
// visible ones, and an optional text box (a sliding label) above or below
// the row that shows the current item's text. The visible run is kept by a
// move count (its first item) and a select position (the current item's
// place in it). Item store, cell drawing, notifications and key dispatch
// are the icon list's (CWsIconList.h).
//
// Relies on the icon list, the label, the resource manager's bitmaps and
// forms, the NV store and the window core.
#pragma once

#include "CWsIconList.h"

class CWsLabel;

enum WsIconListTextBoxPos : UINT8 {
  ICONLIST_TEXTBOX_UPPER = 0,
  ICONLIST_TEXTBOX_DOWN = 1,
};

enum WsIconListArrowStyle : UINT8 {
  ICONLIST_ARROW_LEFTRIGHT = 0,
  ICONLIST_ARROW_UPDOWN = 1,
};

// Built-in arrows: bitmaps 5 to 12 of the icon list bitmap file.
constexpr INT32 ICONLIST_WHEEL_ARROW_FIRST = 5;
constexpr INT32 NV_II_ICONLIST_TEXTBOX_FG = 507;

class CWsIconListWheel : public CWsIconList {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsIconListWheel* Create(HWIN hParent, INT32 style, int x, int y, int w, int h,
                                  WsListenerVector* pListeners = nullptr);
  static CWsIconListWheel* CreateForm(HWIN hParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                      INT32 itemForm, WsListenerVector* pListeners = nullptr);

  CWsIconListWheel(HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsIconListWheel() override;

  BOOL OnReloadLayout() override;
  BOOL SelectItemIndex(int posItem) override;
  BOOL GetItemRect(int itemIndex, WmRect* pRect) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState*, const WmEvent&) override { return TRUE; }
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState*, const WmEvent&) override { return TRUE; }
  BOOL IsItemMostTop(int nItem) override;
  BOOL IsItemMostBottom(int nItem) override;
  BOOL OperateUp() override;
  BOOL OperateDown() override;
  BOOL OperateLeft() override;
  BOOL OperateRight() override;
  BOOL OperateSideUp() override;
  BOOL OperateSideDown() override;
  BOOL LoadInternalBmp() override;
  BOOL FreeInternalBmp() override;
  int GetItemIndex(int direction) override;
  BOOL SetItemSize(int itemW, int itemH) override;

  BOOL SetArrowBitmap(WmBitmap* pbmLeft, WmBitmap* pbmLeftPressed, WmBitmap* pbmRight,
                      WmBitmap* pbmRightPressed);
  BOOL SetArrowStyle(int arrowStyle);
  BOOL GetArrowStyle(int* pArrowStyle);
  BOOL SetItemTextBoxPos(int position);
  BOOL SetTextBox(int position, int width, int height);

  int GetSelectPos() const { return m_selectPos; }
  int GetMoveCount() const { return m_moveCount; }
  HWIN GetTextBox() const { return m_hTextBox; }
  const WmRect& GetArrowLeftRect() const { return m_rcArrowLeft; }
  const WmRect& GetArrowRightRect() const { return m_rcArrowRight; }
  BOOL IsRightArrowDrawn() const { return m_bRightArrowDrawn; }
  BOOL IsLeftArrowDrawn() const { return m_bLeftArrowDrawn; }

 private:
  BOOL DrawArrow(HGC hGC);
  CWsLabel* TextBox() const;
  void ShowCurrentText();
  int WheelColumns() const;
  void NotifyAndShowMove(int index);

  BOOL m_IsArrowHDefault;
  WmBitmap* m_pbmArrowH[4];
  WmBitmap* m_pbmArrowV[4];
  WmRect m_rcArrowLeft;
  WmRect m_rcArrowRight;
  BOOL m_bLArrowPressed;
  BOOL m_bRArrowPressed;
  HWIN m_hTextBox;
  WsIconListTextBoxPos m_textBoxPos;
  WsIconListArrowStyle m_arrowStyle;
  int m_selectPos;
  int m_moveCount;
  // What the last draw showed of the arrows (for callers and tests).
  BOOL m_bLeftArrowDrawn;
  BOOL m_bRightArrowDrawn;
};
