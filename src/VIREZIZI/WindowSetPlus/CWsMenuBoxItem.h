// CWsMenuBoxItem: the item store of one menu box (CWsMenuBox.h). An ordered
// list of at most MAX_MENUBOX_ITEM_COUNT WsMenuBoxItem records (text,
// command id, icons, enable, cascade and separator marks, linked secondary
// box) kept by value, the item count beside it, and the flag that tells the
// menu box its geometry must be recomputed before the next drawing. The
// store draws nothing; the bitmaps its records point to belong to the
// application.
//
// Positions are 0-based. A position outside the stored records is refused
// with a REQUIRE report (the store's failure value: FALSE, -1 or nothing
// written) and changes nothing.
//
// Relies on the memory manager's class allocator, the system base's checks
// and the text services' wide-string copy.
#pragma once

#include "MemMgr.h"
#include "SysBase.h"
#include "WmTypes.h"
#include "WsDefine.h"

// Items a menu box holds at most.
constexpr int MAX_MENUBOX_ITEM_COUNT = 30;
// Title and item text buffers: at most MENUBOX_MAX_TEXT_LEN - 1 characters.
constexpr int MENUBOX_MAX_TEXT_LEN = 152;
constexpr int MENUBOX_INVALID_INDEX = -1;

typedef struct {
  INT32 itemID;  // command id; -1: none
  BOOL bEnabled;
  MCHAR mszText[MENUBOX_MAX_TEXT_LEN];
  WmBitmap* pbmNormal;    // icon of the unfocused item, not owned
  WmBitmap* pbmSelected;  // icon of the focused item, not owned
  WmPoint pptNormal;
  WmPoint pptSelected;
  BOOL bCascaded;   // opens a secondary menu box
  BOOL bSeparated;  // a separator line follows
  HWIN hWinSecondaryMenuBox;
} WsMenuBoxItem;

// The records in display order. A fixed table: the store never holds more
// than MAX_MENUBOX_ITEM_COUNT, so no growth can fail.
struct CWsMenuBoxItemVector {
  WsMenuBoxItem items[MAX_MENUBOX_ITEM_COUNT];
  int size;
};

class CWsMenuBoxItem {
 public:
  MEM_DECLARE_OPERATORS()
  CWsMenuBoxItem();
  virtual ~CWsMenuBoxItem();

  // ---- Adding and replacing (FALSE: nothing changed) ----
  // FALSE for a null text, a text over MENUBOX_MAX_TEXT_LEN - 1 characters
  // or a full store.
  BOOL AddTextItem(const MCHAR* text, INT32 itemID);
  // As AddTextItem with icons; a null point leaves 0, 0.
  BOOL AddItem(const MCHAR* text, INT32 itemID, const WmPoint* pptNormal, WmBitmap* pbmNormal,
               const WmPoint* pptSelected, WmBitmap* pbmSelected);
  // Inserts before `pos`; pos = count appends.
  BOOL InsertTextItem(int pos, const MCHAR* text, INT32 itemID);
  BOOL InsertItem(int pos, const MCHAR* text, INT32 itemID, const WmPoint* pptNormal,
                  WmBitmap* pbmNormal, const WmPoint* pptSelected, WmBitmap* pbmSelected);
  // Replaces the text; the command id too unless itemID is -1.
  BOOL SetTextItem(int pos, const MCHAR* text, INT32 itemID);
  // A null text keeps the old one; a null point becomes 0, 0; both icons are
  // replaced, null included.
  BOOL SetItem(int pos, const MCHAR* text, INT32 itemID, const WmPoint* pptNormal,
               WmBitmap* pbmNormal, const WmPoint* pptSelected, WmBitmap* pbmSelected);

  // ---- Removing ----
  BOOL DeleteItem(int pos);
  BOOL DeleteAllItems();
  // The count becomes 0 while the records stay (used on a still empty store).
  BOOL ClearItemCount();

  // ---- Reading ----
  int GetItemCount() const { return m_nItemCount; }
  // Copies the text (MENUBOX_MAX_TEXT_LEN units with the terminator) and,
  // for each non-null output, the point or bitmap.
  BOOL GetItem(int pos, MCHAR* text, WmPoint* pptNormal, WmBitmap** ppbmNormal,
               WmPoint* pptSelected, WmBitmap** ppbmSelected) const;
  BOOL GetTextItem(int pos, MCHAR* text) const;
  // The command id; -1 for a position outside the store.
  INT32 GetItemID(int pos) const;
  // The first position with that command id, -1 when none.
  int GetPositionByCommand(INT32 cmdID) const;
  // The record at `pos` (read only), null outside the store.
  const WsMenuBoxItem* GetRecord(int pos) const;

  // ---- Marks ----
  BOOL EnableItem(int pos, BOOL bEnable);
  BOOL IsItemEnabled(int pos) const;
  BOOL CascadeItem(int pos, BOOL bCascaded);
  BOOL IsItemCascaded(int pos) const;
  BOOL SeparateItem(int pos, BOOL bSeparated);
  BOOL IsItemSeparated(int pos) const;
  BOOL LinkSecondaryMenuBox(int pos, HWIN hWin);
  BOOL GetLinkedSecondaryMenuBox(int pos, HWIN* phWin) const;

  // ---- Resize flag ----
  BOOL SetResizeRect(BOOL b) {
    m_bNeedResizeRect = b;
    return TRUE;
  }
  BOOL GetResizeRect() const { return m_bNeedResizeRect; }
  BOOL RequestResizeRect() {
    m_bNeedResizeRect = TRUE;
    return TRUE;
  }

 private:
  // REQUIRE on a stored position.
  BOOL CheckPos(int pos) const;
  static BOOL CheckText(const MCHAR* text);
  static void FillRecord(WsMenuBoxItem* p, const MCHAR* text, INT32 itemID,
                         const WmPoint* pptNormal, WmBitmap* pbmNormal, const WmPoint* pptSelected,
                         WmBitmap* pbmSelected);

  CWsMenuBoxItemVector m_vcMenuBoxItem;
  int m_nItemCount;
  BOOL m_bNeedResizeRect;
};
