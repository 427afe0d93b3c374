// The custom list's element format and element property
// (CWsCustomListItemFormat.h).
//
// Relies on the element format and the widget configuration tables.
#include "CWsCustomListItemFormat.h"

#include "graphics/WmTextObj.h"

// Creates the custom property of a list element and reads or changes it by element id. AddElement
// hands a new property to the base format, and the accessors find it again through
// GetCustomProperty, whose null result they turn into FALSE. The overloads with a state also check
// it before indexing the per-state arrays. Getters without a state read the normal one, but the
// matching setters differ: SetFont writes the normal slot alone, while SetFontColor and
// SetBitmapPosition write every slot.
CWsCustomListElementProperty::CWsCustomListElementProperty()
    : CWsCustomListElementProperty(WmRect{0, 0, 0, 0}) {}

// The -1 fonts make the other states follow the normal font when drawn: after SetFont(id, f) on a
// new element, selected and focused text uses f as well.
CWsCustomListElementProperty::CWsCustomListElementProperty(const WmRect& rect)
    : CWsListElementProperty(rect),
      m_hFont{(HFNT)CWsFontConfig::GetGlobalFont(WS_FONT_LIST), -1, -1},
      m_colorFont{CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TEXT),
                  CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_TEXT),
                  CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_TEXT)},
      m_textAlignment(WM_ALIGN_LEFT | WM_ALIGN_TOP),
      m_ptBitmap{{0, 0}, {0, 0}, {0, 0}} {}

CWsCustomListElementProperty* CWsCustomListItemFormat::AsCustom(CWsListElementProperty* pProperty) {
  // The cast yields null both for a null pointer and for a property of another class, so callers
  // need a single test.
  return dynamic_cast<CWsCustomListElementProperty*>(pProperty);
}

CWsCustomListElementProperty* CWsCustomListItemFormat::GetCustomProperty(int id) {
  return AsCustom(GetElementProperty(id));
}

BOOL CWsCustomListItemFormat::AddElement(int id, WmRect rect) {
  CWsCustomListElementProperty* p = new CWsCustomListElementProperty(rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  // The base format takes the property over only on success; when it refuses the id, the property
  // still belongs to this method and must be deleted here.
  if (!CWsListItemFormat::AddElement(id, p)) {
    delete p;
    return FALSE;
  }
  return TRUE;
}

namespace {
BOOL ValidState(WsListItemState state) { return state < LIST_ITEM_STATE_MAX; }
}  // namespace

BOOL CWsCustomListItemFormat::SetFont(int id, HFNT hFont) {
  return SetFont(id, LIST_ITEM_STATE_NORMAL, hFont);
}
BOOL CWsCustomListItemFormat::SetFont(int id, WsListItemState state, HFNT hFont) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  // The handle is stored unchecked; storing -1 or 0 returns the state to the fallback font.
  p->m_hFont[state] = hFont;
  return TRUE;
}
BOOL CWsCustomListItemFormat::GetFont(int id, HFNT& hFont) {
  return GetFont(id, LIST_ITEM_STATE_NORMAL, hFont);
}
BOOL CWsCustomListItemFormat::GetFont(int id, WsListItemState state, HFNT& hFont) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  // This is the raw slot, which may be -1, and not the fallback font that would be drawn.
  hFont = p->m_hFont[state];
  return TRUE;
}

BOOL CWsCustomListItemFormat::SetFontColor(int id, COLOR color) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr) return FALSE;
  // This overwrites colours set earlier for single states, so a per-state colour has to be set
  // after this call.
  for (COLOR& c : p->m_colorFont) c = color;
  return TRUE;
}
BOOL CWsCustomListItemFormat::SetFontColor(int id, WsListItemState state, COLOR color) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  p->m_colorFont[state] = color;
  return TRUE;
}
BOOL CWsCustomListItemFormat::GetFontColor(int id, COLOR& color) {
  return GetFontColor(id, LIST_ITEM_STATE_NORMAL, color);
}
BOOL CWsCustomListItemFormat::GetFontColor(int id, WsListItemState state, COLOR& color) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  color = p->m_colorFont[state];
  return TRUE;
}

BOOL CWsCustomListItemFormat::SetTextAlignment(int id, INT32 align) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr) return FALSE;
  // The value replaces the whole mask, so horizontal and vertical bits must be passed together.
  p->m_textAlignment = align;
  return TRUE;
}
BOOL CWsCustomListItemFormat::GetTextAlignment(int id, INT32& align) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr) return FALSE;
  align = p->m_textAlignment;
  return TRUE;
}

BOOL CWsCustomListItemFormat::SetBitmapPosition(int id, WmPoint pt) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr) return FALSE;
  // The offsets count from the element's top left corner, and DrawBitmap uses them when the bitmap
  // is drawn unscaled.
  for (WmPoint& q : p->m_ptBitmap) q = pt;
  return TRUE;
}
BOOL CWsCustomListItemFormat::SetBitmapPosition(int id, WsListItemState state, WmPoint pt) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  p->m_ptBitmap[state] = pt;
  return TRUE;
}
BOOL CWsCustomListItemFormat::GetBitmapPosition(int id, WmPoint& pt) {
  return GetBitmapPosition(id, LIST_ITEM_STATE_NORMAL, pt);
}
BOOL CWsCustomListItemFormat::GetBitmapPosition(int id, WsListItemState state, WmPoint& pt) {
  CWsCustomListElementProperty* p = GetCustomProperty(id);
  if (p == nullptr || !ValidState(state)) return FALSE;
  pt = p->m_ptBitmap[state];
  return TRUE;
}
