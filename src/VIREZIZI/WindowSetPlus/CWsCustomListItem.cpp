// The custom list's element item (CWsCustomListItem.h).
//
// Relies on the element item, the custom format and the graphics engine
// and text objects of the window core.
#include "CWsCustomListItem.h"

#include "CWsListCtrl.h"

// Draws the text and bitmap elements of a custom list item from the per-state values in the
// element's property. Both draw methods narrow the property with AsCustom and return FALSE if it
// is of another class, then add the element's offset to the item's rectangle to get the drawing
// position. The state indexes the property arrays directly, so IsValidState has to pass before
// they are read. DigestProperty folds those same values into the item's digest.
CWsListItemInterface* CWsCustomListItem::Clone() {
  CWsCustomListItem* p = new CWsCustomListItem(*this);
  if (p == nullptr) WsSetNoMemoryError();
  return p;
}

HFNT CWsCustomListItem::FontForState(const CWsCustomListElementProperty* pProperty,
                                     WsListItemState state, HFNT hListFont) {
  // Both -1 and 0 count as no font, so either value in a slot moves the search on to the next
  // candidate.
  auto usable = [](HFNT h) { return h != -1 && h != 0; };
  const HFNT* f = pProperty->m_hFont;
  if (usable(f[state])) return f[state];
  if (state == LIST_ITEM_STATE_FOCUSED && usable(f[LIST_ITEM_STATE_SELECTED]))
    return f[LIST_ITEM_STATE_SELECTED];
  if (usable(f[LIST_ITEM_STATE_NORMAL])) return f[LIST_ITEM_STATE_NORMAL];
  return hListFont;
}

BOOL CWsCustomListItem::DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem,
                                 WsListItemState state, HTEXT hText, WmRect& rcElement,
                                 CWsListElementProperty* pProperty) {
  CWsCustomListElementProperty* p = CWsCustomListItemFormat::AsCustom(pProperty);
  if (pListCtrl == nullptr || hGC == -1 || hText == -1 || p == nullptr || !IsValidState(state))
    return FALSE;
  const COLOR savedFg = WmGetFgColor(hGC);
  // The per-state colours belong to enabled items; a disabled item takes whatever TextColor
  // answers for the state.
  const COLOR color = IsEnabled() ? p->m_colorFont[state] : TextColor(pListCtrl, FALSE, state);
  WmTextSetFont(hText, FontForState(p, state, pListCtrl->GetFont()));
  WmTextSetFontFgColor(hText, color);
  // The caller's graphics context is changed here, so its old foreground is put back after the
  // display call even when that call fails.
  WmSetFgColor(hGC, color);
  WmTextSetAlign(hText, p->m_textAlignment);
  WmTextSetAction(hText, WM_ACTION_CUT_SHORT);
  WmTextSetWrap(hText, WM_WRAP_WORDWRAP);
  const WmRect rc{rcItem.x + rcElement.x, rcItem.y + rcElement.y, rcElement.w, rcElement.h};
  WmTextSetRect(hText, &rc);
  const BOOL ok = WmTextDisplay(hGC, &rc, hText);
  WmSetFgColor(hGC, savedFg);
  return ok;
}

BOOL CWsCustomListItem::DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem,
                                   WsListItemState state, WmBitmap** bitmaps, WmRect& rcElement,
                                   CWsListElementProperty* pProperty) {
  CWsCustomListElementProperty* p = CWsCustomListItemFormat::AsCustom(pProperty);
  if (pListCtrl == nullptr || hGC == -1 || bitmaps == nullptr || p == nullptr ||
      !IsValidState(state))
    return FALSE;
  // A focused item without its own bitmap tries the selected one and then the normal one, while a
  // selected item goes straight to the normal one.
  WmBitmap* pBitmap = bitmaps[state];
  if (pBitmap == nullptr && state == LIST_ITEM_STATE_FOCUSED)
    pBitmap = bitmaps[LIST_ITEM_STATE_SELECTED];
  if (pBitmap == nullptr) pBitmap = bitmaps[LIST_ITEM_STATE_NORMAL];
  if (pBitmap == nullptr) return FALSE;
  const WmRect rc{rcItem.x + rcElement.x, rcItem.y + rcElement.y, rcElement.w, rcElement.h};
  // One short dimension is enough to scale: a 40 by 20 bitmap in a 50 by 16 element gets the
  // target size 50 by 16. The per-state offset is not applied on this path.
  if (rc.w < pBitmap->rectW || rc.h < pBitmap->rectH)
    return WmDrawScaledBitmap(hGC, rc.x, rc.y, rc.w, rc.h, pBitmap);
  return WmDrawBitmap(hGC, rc.x + p->m_ptBitmap[state].x, rc.y + p->m_ptBitmap[state].y, pBitmap);
}

UINT32 CWsCustomListItem::DigestProperty(UINT32 digest, const CWsListElementProperty* pProperty) {
  digest = CWsListItem::DigestProperty(digest, pProperty);
  const CWsCustomListElementProperty* p =
      dynamic_cast<const CWsCustomListElementProperty*>(pProperty);
  if (p == nullptr) return digest;
  // A drawing value added to the property must be folded in here too, or a change to it leaves the
  // digest as it was.
  for (int s = 0; s < LIST_ITEM_STATE_MAX; ++s) {
    digest = Digest(digest, (UINT32)p->m_hFont[s]);
    digest = Digest(digest, p->m_colorFont[s]);
    digest = Digest(digest, (UINT32)p->m_ptBitmap[s].x);
    digest = Digest(digest, (UINT32)p->m_ptBitmap[s].y);
  }
  return Digest(digest, (UINT32)p->m_textAlignment);
}
