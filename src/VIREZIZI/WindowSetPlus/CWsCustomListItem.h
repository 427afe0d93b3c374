// CWsCustomListItem: the element item of custom lists. It draws its texts
// with the per-state font, colour and alignment of its custom element
// properties (CWsCustomListItemFormat) and its bitmaps at the per-state
// offsets of those properties, scaled down into elements too small for
// them. Elements whose property is not a custom one are not drawn.
//
// "Orvel" task only. Relies on the element item, the custom format and the
// graphics engine and text objects of the window core.
#pragma once

#include "CWsCustomListItemFormat.h"
#include "CWsListItem.h"

class CWsCustomListItem : public CWsListItem {
 public:
  explicit CWsCustomListItem(int nItemHeight) : CWsListItem(nItemHeight) {}
  CWsCustomListItem(const CWsCustomListItem& other) = default;
  CWsCustomListItem& operator=(const CWsCustomListItem&) = delete;
  ~CWsCustomListItem() override {}

  CWsListItemInterface* Clone() override;
  using CWsListItem::DrawText;
  BOOL DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state, HTEXT hText,
                WmRect& rcElement, CWsListElementProperty* pProperty) override;
  BOOL DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                  WmBitmap** bitmaps, WmRect& rcElement,
                  CWsListElementProperty* pProperty) override;

  // The font a state draws with: the state's, a selected state falling back
  // to the normal font, a focused one to the selected and then the normal
  // font, and finally the list window's font.
  static HFNT FontForState(const CWsCustomListElementProperty* pProperty, WsListItemState state,
                           HFNT hListFont);

 protected:
  UINT32 DigestProperty(UINT32 digest, const CWsListElementProperty* pProperty) override;
};
