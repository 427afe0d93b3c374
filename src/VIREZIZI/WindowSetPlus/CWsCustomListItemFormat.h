// The element format of custom lists: CWsCustomListItemFormat gives every
// element a CWsCustomListElementProperty, which adds to the rectangle and
// the shown and action flags a font and a text colour per item state, the
// text alignment and a bitmap offset per state. A missing selected or
// focused font (-1) falls back to the selected, then the normal font.
//
// "Orvel" task only. Relies on the element format and the widget
// configuration tables (the list font and text colours at creation).
#pragma once

#include "CWsListItemFormat.h"

class CWsCustomListElementProperty : public CWsListElementProperty {
 public:
  // The list font for the normal state (selected and focused -1), the list's
  // unfocused text colour for the normal state and its focused text colour
  // for the others, left and top alignment, no bitmap offsets.
  CWsCustomListElementProperty();
  explicit CWsCustomListElementProperty(const WmRect& rect);
  CWsCustomListElementProperty(const CWsCustomListElementProperty&) = default;
  CWsCustomListElementProperty& operator=(const CWsCustomListElementProperty&) = default;
  ~CWsCustomListElementProperty() override {}

  HFNT m_hFont[LIST_ITEM_STATE_MAX];
  COLOR m_colorFont[LIST_ITEM_STATE_MAX];
  INT32 m_textAlignment;  // WM_ALIGN_* bits
  WmPoint m_ptBitmap[LIST_ITEM_STATE_MAX];
};

class CWsCustomListItemFormat : public CWsListItemFormat {
 public:
  CWsCustomListItemFormat() {}
  ~CWsCustomListItemFormat() override {}

  // A custom property with the rectangle; FALSE for a negative or taken id.
  BOOL AddElement(int id, WmRect rect) override;
  using CWsListItemFormat::AddElement;

  // Each FALSE (nothing changed) for an absent element or one without a
  // custom property.
  BOOL SetFont(int id, HFNT hFont);  // the normal state only
  BOOL SetFont(int id, WsListItemState state, HFNT hFont);
  BOOL GetFont(int id, HFNT& hFont);
  BOOL GetFont(int id, WsListItemState state, HFNT& hFont);
  BOOL SetFontColor(int id, COLOR color);  // all three states
  BOOL SetFontColor(int id, WsListItemState state, COLOR color);
  BOOL GetFontColor(int id, COLOR& color);
  BOOL GetFontColor(int id, WsListItemState state, COLOR& color);
  BOOL SetTextAlignment(int id, INT32 align);
  BOOL GetTextAlignment(int id, INT32& align);
  BOOL SetBitmapPosition(int id, WmPoint pt);  // all three states
  BOOL SetBitmapPosition(int id, WsListItemState state, WmPoint pt);
  BOOL GetBitmapPosition(int id, WmPoint& pt);
  BOOL GetBitmapPosition(int id, WsListItemState state, WmPoint& pt);

  // The custom property of an element, null when absent or not custom.
  CWsCustomListElementProperty* GetCustomProperty(int id);
  // The custom property of a plain property, null when it is not custom.
  static CWsCustomListElementProperty* AsCustom(CWsListElementProperty* pProperty);
};
