// The element-based list item (CWsListItem.h): its elements, their drawing
// per state (background, texts, bitmaps, check and radio marks, drawing
// objects) and the picture cache around the drawing.
//
// Relies on the list model, the custom list model and view (focused
// element, disabled colours), the element format, the picture cache, the
// graphics engine and text objects, the resource manager's mark strips and
// the NV manager.
#include "CWsListItem.h"

#include "CWsCustomListCtrl.h"
#include "CWsCustomListView.h"
#include "CWsListCtrl.h"
#include "CWsListItemMemGCManager.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Fetched once, while this file's statics are initialised, and then used by the check, radio and
// digest code to ask whether the focus UI is showing.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kThemeStyleDark = 4;  // theme style with its own focus colours
constexpr int kTransparentOpacity = 50;
constexpr COLOR kCheckPatternColor = 0xFFFF;
// Backgrounds that show what lies behind the item: such pictures cannot be
// put back from the cache at another place or time.
constexpr INT32 kSeeThroughStyles =
    LISTEX_STYLE_TRANSPARENT_BG | LISTEX_STYLE_ALPHABLENDING_BG | LISTEX_STYLE_BITMAP_BG;

// Pictures the cache holds at most for one list: one draw pass of a view
// draws at most 30 items. The views keep fewer (a window of 16 items); the
// bound keeps a list that never drops pictures from taking the window
// system's contexts and surfaces, which every window shares.
constexpr int kMaxCachedPictures = 30;

// Item background colours (system colours) by theme.
constexpr int kSysColorDarkSelected = 164;
constexpr int kSysColorDarkFocused = 166;
constexpr int kSysColorFocused = 156;
constexpr int kWindowColorSelectedBottom = 219;  // of the current colour configuration
static_assert(WS_COLOR_LIST_FOCUS_INNER_MENU_NOFOCUS == kWindowColorSelectedBottom);

// Bevel lines of a selected or focused item: a full-width line at a row
// counted from the top (row >= 0) or from the bottom edge (row < 0: b + row)
// in a system colour (-1: window colour 219).
struct BevelLine {
  INT8 row;
  INT16 color;
};
// Bevel lines for one theme and state. `count` is needed because unused entries of `lines` are
// zero, and row 0 with colour 0 would otherwise be drawn as a real line.
struct BevelSet {
  bool dark;
  WsListItemState state;
  BevelLine lines[8];
  int count;
};
// There are no entries for the normal state, so normal items get no bevel. Lines are drawn in
// table order over the filled background.
constexpr BevelSet kBevels[] = {
    {true, LIST_ITEM_STATE_SELECTED, {{0, 178}, {1, 191}, {2, 177}, {3, 190}}, 4},
    {true,
     LIST_ITEM_STATE_FOCUSED,
     {{0, 180}, {1, 193}, {2, 179}, {3, 192}, {-4, 194}, {-3, 181}, {-2, 195}, {-1, 182}},
     8},
    {false, LIST_ITEM_STATE_SELECTED, {{0, 184}, {1, 172}, {2, 183}, {3, 167}, {-1, -1}}, 5},
    {false,
     LIST_ITEM_STATE_FOCUSED,
     {{0, 174}, {1, 187}, {2, 173}, {3, 185}, {-4, 188}, {-3, 175}, {-2, 189}, {-1, 176}},
     8},
};

// Mark strips: check marks in the file of NV string item 223, radio marks in
// that of 217.
constexpr int kCheckBaseEnabled = 0;
// A base is the index of the "off" mark, and the "on" mark follows it. A disabled box is 4 when
// off and 5 when on; a touched one in the dark theme is 27 or 28. The part-on marks stand apart
// from this scheme.
constexpr int kCheckBaseTouched = 2;
constexpr int kCheckBaseTouchedDark = 27;
constexpr int kCheckBaseDisabled = 4;
constexpr int kCheckPartOn = 8;
constexpr int kCheckPartOnDark = 29;
constexpr int kRadioOff = 0;
constexpr int kRadioOn = 1;
constexpr int kRadioOnDark = 12;
constexpr int kRadioDisabledOff = 2;
constexpr int kRadioDisabledOn = 3;
constexpr int kRadioTouched = 4;
constexpr int kRadioTouchedDark = 13;

// The state's entry, a focused item falling back to the selected entry and
// both to the normal one; `none` when nothing is left.
template <typename T>
T PickForState(const T (&entries)[LIST_ITEM_STATE_MAX], WsListItemState state, T none) {
  // Example: with normal 10, selected 12 and focused `none`, a focused item gets 12; with selected
  // also `none` it gets 10. A selected item never borrows the focused entry.
  if (entries[state] != none) return entries[state];
  if (state == LIST_ITEM_STATE_FOCUSED && entries[LIST_ITEM_STATE_SELECTED] != none)
    return entries[LIST_ITEM_STATE_SELECTED];
  return entries[LIST_ITEM_STATE_NORMAL];
}

WmRect Moved(const WmRect& rcItem, const WmRect& rcElement) {
  // Element areas are relative to the item's top left corner, so only the position shifts and the
  // size stays. An item at (0, 100) with an element at (8, 5) gives (8, 105).
  return WmRect{rcItem.x + rcElement.x, rcItem.y + rcElement.y, rcElement.w, rcElement.h};
}

// A bitmap at (x, y) at full opacity, whatever the GC's foreground opacity.
BOOL DrawOpaque(HGC hGC, INT32 x, INT32 y, const WmBitmap* pBitmap) {
  // Needed for cached pictures: a lower opacity left in the context would blend the finished
  // picture once more. The attributes are read again after drawing so that only the foreground
  // opacity is put back.
  WmGCAttrib attrib;
  if (!WmGetGCAttrib(hGC, &attrib)) return FALSE;
  const INT32 saved = attrib.fgOpacityLevel;
  WmSetFgOpacityLevel(hGC, 100);
  const BOOL ok = WmDrawBitmap(hGC, x, y, pBitmap);
  WmGetGCAttrib(hGC, &attrib);
  attrib.fgOpacityLevel = saved;
  WmSetGCAttrib(hGC, &attrib);
  return ok;
}
}  // namespace

// ---- Life ----------------------------------------------------------------------------------

CWsListItem::CWsListItem(int nItemHeight)
    : m_bCheck(LISTEX_CHECK_OFF),
      m_bEnable(TRUE),
      m_bDisplayable(TRUE),
      m_bFocusable(TRUE),
      m_pAppInfo(nullptr),
      m_pCustomItemFormat(nullptr),
      m_itemHeight(nItemHeight),
      m_pbmItemBg{nullptr, nullptr, nullptr},
      m_bIsChanged(TRUE),
      m_focus_state(LIST_ITEM_STATE_NORMAL),
      m_cachedDigest(0) {}

// The copy shares bitmaps, drawing objects, the format, the application pointer and text handles
// supplied from outside, so these must outlive both items. It takes no cached picture: the changed
// flag and a zero digest make its first draw a full one.
CWsListItem::CWsListItem(const CWsListItem& other)
    : CWsListItemInterface(),
      m_bCheck(other.m_bCheck),
      m_bEnable(other.m_bEnable),
      m_bDisplayable(other.m_bDisplayable),
      m_bFocusable(other.m_bFocusable),
      m_pAppInfo(other.m_pAppInfo),
      m_mapElement(other.m_mapElement),
      m_pCustomItemFormat(other.m_pCustomItemFormat),
      m_itemHeight(other.m_itemHeight),
      m_pbmItemBg{other.m_pbmItemBg[0], other.m_pbmItemBg[1], other.m_pbmItemBg[2]},
      m_bIsChanged(TRUE),
      m_focus_state(other.m_focus_state),
      m_cachedDigest(0) {
  // Owned texts are the source's: the copy makes its own from their strings.
  for (auto& entry : m_mapElement) {
    // The map was copied handle by handle, so at this point an owned text is still the source's.
    // Without a new one, both destructors would destroy the same text. A text whose string cannot
    // be read becomes -1, which DrawText skips.
    WsListItemElement& e = entry.second;
    if (e.elementType != ELEMENT_TEXT || !e.elementData.text.bInternalText) continue;
    HTEXT& hNormal = e.elementData.text.hText[LIST_ITEM_STATE_NORMAL];
    if (hNormal == -1) continue;
    const MCHAR* s = WmTextGetString(hNormal);
    hNormal = s != nullptr ? _WmTextCreate(s, -1, WM_SRC_DYNAMIC, __FILE__, __LINE__) : -1;
  }
}

CWsListItem::~CWsListItem() {
  // The cache finds pictures by the item's address. One left behind could be taken for the picture
  // of a later item created at the same address.
  CWsListItemMemGCManager::GetInstance()->DeleteMemGC(this);
  for (auto& entry : m_mapElement) ReleaseElement(entry.second);
  m_mapElement.clear();
}

CWsListItemInterface* CWsListItem::Clone() {
  CWsListItem* p = new CWsListItem(*this);
  if (p == nullptr) WsSetNoMemoryError();
  return p;
}

// Frees just the texts made from strings by AddElement; other handles, bitmaps and objects stay
// with whoever supplied them. Checking the normal slot is enough because owned texts keep -1 in
// the other two. Resetting it to -1 makes a second call harmless.
void CWsListItem::ReleaseElement(WsListItemElement& element) {
  if (element.elementType != ELEMENT_TEXT || !element.elementData.text.bInternalText) return;
  HTEXT& hNormal = element.elementData.text.hText[LIST_ITEM_STATE_NORMAL];
  if (hNormal != -1) WmTextDestroy(hNormal);
  hNormal = -1;
}

// ---- Flags ---------------------------------------------------------------------------------

BOOL CWsListItem::SetCheckState(WsListExCheckStyle state) {
  // Compared before assigning, so setting the same state again keeps the cached picture usable.
  // The other setters that compare first work the same way.
  if (m_bCheck != state) m_bIsChanged = TRUE;
  m_bCheck = state;
  return TRUE;
}

BOOL CWsListItem::EnableItem(BOOL bEnable) {
  if (m_bEnable != bEnable) m_bIsChanged = TRUE;
  m_bEnable = bEnable;
  return TRUE;
}

BOOL CWsListItem::SetDisplayState(BOOL bDisplay) {
  // No change mark here: the drawing code below does not read this flag, so a cached picture stays
  // right.
  m_bDisplayable = bDisplay;
  return TRUE;
}

BOOL CWsListItem::SetFocusableState(BOOL bFocusable) {
  if (m_bFocusable != bFocusable) m_bIsChanged = TRUE;
  m_bFocusable = bFocusable;
  return TRUE;
}

BOOL CWsListItem::SetAppInfo(void* pAppInfo) {
  m_pAppInfo = pAppInfo;
  return TRUE;
}

BOOL CWsListItem::DeleteBitmapCache() {
  // For changes the item cannot notice itself, such as new pixels in a supplied bitmap or a
  // drawing object that now looks different. Neither the setters nor the digest see those.
  CWsListItemMemGCManager::GetInstance()->DeleteMemGC(this);
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListItem::SetItemHeight(int nItemHeight) {
  if (m_itemHeight != nItemHeight) m_bIsChanged = TRUE;
  m_itemHeight = nItemHeight;
  return TRUE;
}

BOOL CWsListItem::SetItemFormat(CWsListItemFormat* pFormat) {
  // Compares the pointer alone. Changes to element areas, visibility or action flags inside the
  // same format are caught by LookDigest instead. Elements already held are not checked against
  // the new format; drawing walks the format's ids, so those it lacks are simply not drawn.
  if (m_pCustomItemFormat != pFormat) m_bIsChanged = TRUE;
  m_pCustomItemFormat = pFormat;
  return TRUE;
}

BOOL CWsListItem::SetItemBgBitmap(WsListItemState state, WmBitmap* pBitmap) {
  // The state indexes a three-entry array, so it must be checked first. A null bitmap is accepted
  // and brings the coloured background back for that state.
  if (!IsValidState(state)) return FALSE;
  m_pbmItemBg[state] = pBitmap;
  m_bIsChanged = TRUE;
  return TRUE;
}

WmBitmap* CWsListItem::GetItemBgBitmap(WsListItemState state) const {
  return IsValidState(state) ? m_pbmItemBg[state] : nullptr;
}

// ---- Elements --------------------------------------------------------------------------------

BOOL CWsListItem::AddElementRecord(int id, const WsListItemElement& element) {
  // All adding goes through here. The format must be set first and must know the id, and an id
  // already in use is refused rather than overwritten, since overwriting would lose an owned text
  // without destroying it.
  if (m_pCustomItemFormat == nullptr || !m_pCustomItemFormat->FindElement(id) || HasElement(id))
    return FALSE;
  m_mapElement[id] = element;
  m_bIsChanged = TRUE;
  return TRUE;
}

BOOL CWsListItem::AddElement(int id, const MCHAR* text) {
  // The same conditions as in AddElementRecord, tested early so that a hopeless call creates no
  // text object.
  if (text == nullptr || m_pCustomItemFormat == nullptr || !m_pCustomItemFormat->FindElement(id) ||
      HasElement(id))
    return FALSE;
  const HTEXT hText = _WmTextCreate(text, -1, WM_SRC_DYNAMIC, __FILE__, __LINE__);
  if (hText == -1) return FALSE;
  WsListItemElement e{};
  e.elementType = ELEMENT_TEXT;
  e.elementData.text.bInternalText = TRUE;
  e.elementData.text.hText[LIST_ITEM_STATE_NORMAL] = hText;
  e.elementData.text.hText[LIST_ITEM_STATE_SELECTED] = -1;
  e.elementData.text.hText[LIST_ITEM_STATE_FOCUSED] = -1;
  // Ownership passes to the item only once the record is in the map; until then the text has to be
  // destroyed here.
  if (!AddElementRecord(id, e)) {
    WmTextDestroy(hText);
    return FALSE;
  }
  return TRUE;
}

// These handles stay the caller's: `bInternalText` is FALSE, so neither deletion nor the
// destructor destroys them. Only the normal text is required; -1 for the others makes PickForState
// fall back.
BOOL CWsListItem::AddElement(int id, HTEXT hNormal, HTEXT hSelected, HTEXT hFocused) {
  if (hNormal == -1) return FALSE;
  WsListItemElement e{};
  e.elementType = ELEMENT_TEXT;
  e.elementData.text.bInternalText = FALSE;
  e.elementData.text.hText[LIST_ITEM_STATE_NORMAL] = hNormal;
  e.elementData.text.hText[LIST_ITEM_STATE_SELECTED] = hSelected;
  e.elementData.text.hText[LIST_ITEM_STATE_FOCUSED] = hFocused;
  return AddElementRecord(id, e);
}

// The bitmaps are kept as pointers and not freed by the item, so they must live as long as the
// element. Selected and focused may be null, in which case the drawing falls back towards the
// normal one.
BOOL CWsListItem::AddElement(int id, WmBitmap* pNormal, WmBitmap* pSelected, WmBitmap* pFocused) {
  if (pNormal == nullptr) return FALSE;
  WsListItemElement e{};
  e.elementType = ELEMENT_BITMAP;
  e.elementData.pBitmap[LIST_ITEM_STATE_NORMAL] = pNormal;
  e.elementData.pBitmap[LIST_ITEM_STATE_SELECTED] = pSelected;
  e.elementData.pBitmap[LIST_ITEM_STATE_FOCUSED] = pFocused;
  return AddElementRecord(id, e);
}

BOOL CWsListItem::AddCheckBox(int id, WsCheckBoxStyle style) {
  WsListItemElement e{};
  // Any style other than LIST_RADIO gives a check box. The element holds no state of its own:
  // every mark of an item shows the item's single `m_bCheck`.
  e.elementType = style == LIST_RADIO ? ELEMENT_RADIO : ELEMENT_CHECK;
  return AddElementRecord(id, e);
}

// The object is kept as a pointer and not deleted with the element, so it must outlive it.
BOOL CWsListItem::AddElement(int id, CWsListElementInterface* pObj) {
  if (pObj == nullptr) return FALSE;
  WsListItemElement e{};
  e.elementType = ELEMENT_OBJ;
  e.elementData.pObj = pObj;
  return AddElementRecord(id, e);
}

BOOL CWsListItem::SetElement(int id, const MCHAR* text) {
  // Deletion comes first because AddElementRecord refuses an id that is still in the map. If the
  // id has no element, the result is FALSE and nothing is added; the overloads below do the same.
  return DeleteElement(id) && AddElement(id, text);
}
BOOL CWsListItem::SetElement(int id, HTEXT hNormal, HTEXT hSelected, HTEXT hFocused) {
  return DeleteElement(id) && AddElement(id, hNormal, hSelected, hFocused);
}
BOOL CWsListItem::SetElement(int id, WmBitmap* pNormal, WmBitmap* pSelected, WmBitmap* pFocused) {
  return DeleteElement(id) && AddElement(id, pNormal, pSelected, pFocused);
}
BOOL CWsListItem::SetElement(int id, CWsListElementInterface* pObj) {
  return DeleteElement(id) && AddElement(id, pObj);
}

BOOL CWsListItem::DeleteElement(int id) {
  auto it = m_mapElement.find(id);
  if (it == m_mapElement.end()) return FALSE;
  // Release has to precede erase, as the map entry holds the only record of an owned text handle.
  ReleaseElement(it->second);
  m_mapElement.erase(it);
  m_bIsChanged = TRUE;
  return TRUE;
}

// The pointer leads into the map, so it is valid only until that element is deleted.
const WsListItemElement* CWsListItem::FindItemElement(int id) const {
  auto it = m_mapElement.find(id);
  return it == m_mapElement.end() ? nullptr : &it->second;
}

BOOL CWsListItem::GetElement(int id, MCHAR** pText) {
  // Answers for text elements only and gives the normal state's string, whether the text is owned
  // or supplied. On FALSE `*pText` is left untouched.
  const WsListItemElement* e = FindItemElement(id);
  if (pText == nullptr || e == nullptr || e->elementType != ELEMENT_TEXT) return FALSE;
  const HTEXT hNormal = e->elementData.text.hText[LIST_ITEM_STATE_NORMAL];
  *pText = hNormal != -1 ? const_cast<MCHAR*>(WmTextGetString(hNormal)) : nullptr;
  return TRUE;
}

BOOL CWsListItem::GetElement(int id, WmBitmap** pNormal, WmBitmap** pSelected,
                             WmBitmap** pFocused) {
  const WsListItemElement* e = FindItemElement(id);
  // The normal output is required, the other two are optional. They may come back null, because
  // the stored entries are given without the fallback used in drawing.
  if (pNormal == nullptr || e == nullptr || e->elementType != ELEMENT_BITMAP) return FALSE;
  *pNormal = e->elementData.pBitmap[LIST_ITEM_STATE_NORMAL];
  if (pSelected != nullptr) *pSelected = e->elementData.pBitmap[LIST_ITEM_STATE_SELECTED];
  if (pFocused != nullptr) *pFocused = e->elementData.pBitmap[LIST_ITEM_STATE_FOCUSED];
  return TRUE;
}

int CWsListItem::GetElement(WmPoint pt) {
  // The format alone decides, without a look at `m_mapElement`, so a returned id need not have an
  // element in this item.
  return m_pCustomItemFormat != nullptr ? m_pCustomItemFormat->GetElement(pt) : -1;
}

// ---- Drawing -----------------------------------------------------------------------------------

int CWsListItem::FocusedElementOf(CWsListCtrl* pListCtrl) {
  // -1 means that no single element has the focus, which is also the answer for a list that is not
  // a custom one. The state then applies to the item as a whole.
  CWsCustomListCtrl* pCustom = dynamic_cast<CWsCustomListCtrl*>(pListCtrl);
  return pCustom != nullptr ? pCustom->GetFocusedElement() : -1;
}

BOOL CWsListItem::DrawItem(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                           int /*nNumber*/) {
  if (pListCtrl == nullptr || hGC == -1 || m_pCustomItemFormat == nullptr || !IsValidState(state))
    return FALSE;
  const int idFocused = FocusedElementOf(pListCtrl);
  // Written back to the caller's rectangle. It must come before the digest and the cache calls,
  // which compare and store by this height.
  rcItem.h = m_itemHeight;
  const BOOL bCacheable = !pListCtrl->HasStyle(kSeeThroughStyles);
  const UINT32 digest = LookDigest(pListCtrl, rcItem, state, idFocused);
  // Two guards work together: `m_bIsChanged` covers what this item's setters changed, the digest
  // covers what the list, the format or the focus changed. If the cache no longer has a usable
  // picture, DrawFromCache returns FALSE and the item is drawn in full.
  if (bCacheable && !m_bIsChanged && m_focus_state == state && m_cachedDigest == digest &&
      DrawFromCache(pListCtrl, hGC, rcItem))
    return TRUE;

  const BOOL ok = DrawElements(pListCtrl, hGC, rcItem, state, idFocused);
  // The old picture goes even when drawing failed or the list cannot be cached, so it cannot be
  // shown later. Going before StoreInCache, it also does not count against the limit there.
  CWsListItemMemGCManager::GetInstance()->DeleteMemGC(this);
  if (ok && bCacheable) {
    m_focus_state = state;
    m_cachedDigest = digest;
    StoreInCache(pListCtrl, hGC, rcItem);
  }
  return ok;
}

BOOL CWsListItem::DrawElements(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem,
                               WsListItemState state, int idFocused) {
  // The highlight covers the whole item only if the item is focusable and no single element has
  // the focus; otherwise the background stays normal while elements may still take the state.
  DrawItemBackground(pListCtrl, hGC,
                     m_bFocusable && idFocused == -1 ? state : LIST_ITEM_STATE_NORMAL, rcItem);
  if (m_mapElement.empty()) return TRUE;
  CWsListItemFormat* fmt = m_pCustomItemFormat;
  for (int id = fmt->GetFirstElement(); id != -1; id = fmt->GetNextElement(id)) {
    // The format sets the drawing order, so later elements paint over earlier ones. An id without
    // an element here, without a property or with `m_bShow` off is skipped, not treated as an
    // error.
    auto it = m_mapElement.find(id);
    CWsListElementProperty* prop = fmt->GetElementProperty(id);
    if (it == m_mapElement.end() || prop == nullptr || !prop->m_bShow) continue;
    // A selected or focused item gives its state to its plain elements, or
    // only to the focused element when one is focused.
    WsListItemState es = LIST_ITEM_STATE_NORMAL;
    if (state != LIST_ITEM_STATE_NORMAL)
      es = idFocused == -1 ? (prop->m_bAction ? LIST_ITEM_STATE_NORMAL : state)
                           : (id == idFocused ? state : LIST_ITEM_STATE_NORMAL);
    WmRect rcElement;
    if (!fmt->GetArea(id, rcElement)) continue;
    WsListItemElement& e = it->second;
    switch (e.elementType) {
      case ELEMENT_TEXT:
        // Owned texts have one handle that is given font and colour on each draw. Supplied texts
        // go to the overload that picks a handle by state and leaves its font and colour alone.
        if (e.elementData.text.bInternalText)
          DrawText(pListCtrl, hGC, rcItem, es, e.elementData.text.hText[LIST_ITEM_STATE_NORMAL],
                   rcElement, prop);
        else
          DrawText(pListCtrl, hGC, rcItem, es, e.elementData.text.hText, rcElement, prop);
        break;
      case ELEMENT_BITMAP:
        DrawBitmap(pListCtrl, hGC, rcItem, es, e.elementData.pBitmap, rcElement, prop);
        break;
      case ELEMENT_CHECK:
        // Without the matching list style a mark is skipped and the item still counts as drawn.
        // The radio case follows the same rule.
        if (pListCtrl->HasStyle(LISTEX_STYLE_CHECK))
          DrawCheckBox(pListCtrl, hGC, rcItem, es, rcElement, prop);
        break;
      case ELEMENT_RADIO:
        if (pListCtrl->HasStyle(LISTEX_STYLE_RADIO))
          DrawRadioBox(pListCtrl, hGC, rcItem, es, rcElement, prop);
        break;
      case ELEMENT_OBJ:
        if (e.elementData.pObj != nullptr) {
          WmRect rc = Moved(rcItem, rcElement);
          e.elementData.pObj->DrawElement(pListCtrl, hGC, rc, es);
        }
        break;
      default:
        // An unknown element type stops the drawing, and the FALSE keeps DrawItem from caching a
        // half-drawn item.
        return FALSE;
    }
  }
  return TRUE;
}

BOOL CWsListItem::DrawItemBackground(CWsListCtrl* pListCtrl, HGC hGC, WsListItemState state,
                                     WmRect rect) {
  if (pListCtrl == nullptr || hGC == -1 || !IsValidState(state)) return FALSE;
  const bool dark = pListCtrl->GetThemeStyle() == kThemeStyleDark;
  COLOR color = pListCtrl->GetBgColor();
  if (state == LIST_ITEM_STATE_SELECTED)
    color = dark ? CWsLibGetSysColor(kSysColorDarkSelected)
                 : WsGetColor(pListCtrl, WS_COLOR_LIST_FOCUS_INNER);
  else if (state == LIST_ITEM_STATE_FOCUSED)
    color = CWsLibGetSysColor(dark ? kSysColorDarkFocused : kSysColorFocused);

  WmGCAttrib saved;
  // Saved before anything is painted. On failure nothing is drawn, since the context's colours
  // could not be put back afterwards.
  if (!WmGetGCAttrib(hGC, &saved)) return FALSE;
  // The order of the branches is a priority: the two see-through styles win over a background
  // bitmap, and the bitmap wins over plain colour and bevel.
  if (pListCtrl->HasStyle(LISTEX_STYLE_TRANSPARENT_BG)) {
    WmDrawFilledRect(hGC, color, rect.x, rect.y, rect.w, rect.h);
    WmSetGCCheckPatternFillRect(hGC, rect.x, rect.y, rect.w, rect.h, kCheckPatternColor);
  } else if (pListCtrl->HasStyle(LISTEX_STYLE_ALPHABLENDING_BG)) {
    WmDrawTransparentFilledRect(hGC, color, kTransparentOpacity, rect.x, rect.y, rect.w, rect.h);
  } else if (m_pbmItemBg[state] != nullptr) {
    WmDrawBitmap(hGC, rect.x, rect.y, m_pbmItemBg[state]);
  } else {
    if (state == LIST_ITEM_STATE_NORMAL) {
      // A list whose contexts keep a transparent background shows what lies
      // behind its normal items.
      WmSetBgColor(hGC, color);
      WmSetBgOpacityLevel(hGC, pListCtrl->GetBgOpacityLevel(TRUE));
      WmClearGCRectArea(hGC, rect.x, rect.y, rect.w, rect.h);
    } else {
      // A selected or focused item is opaque in any list.
      WmDrawTransparentFilledRect(hGC, color, 100, rect.x, rect.y, rect.w, rect.h);
      for (const BevelSet& set : kBevels) {
        if (set.dark != dark || set.state != state) continue;
        const INT32 bottom = rect.y + rect.h;
        for (int i = 0; i < set.count; ++i) {
          const BevelLine& l = set.lines[i];
          // For an item at y 100 with height 40, `bottom` is 140: row 2 is drawn at 102, row -4 at
          // 136 and row -1 at 139, the last line inside the item.
          const INT32 row = l.row >= 0 ? rect.y + l.row : bottom + l.row;
          WmSetFgColor(hGC, l.color < 0 ? CWsColorConfig::GetWindowColor(kWindowColorSelectedBottom)
                                        : CWsLibGetSysColor(l.color));
          WmDrawLine(hGC, rect.x, row, rect.x + rect.w - 1, row);
        }
      }
    }
  }
  // The context's colours and opacities as they were.
  WmGCAttrib now;
  WmGetGCAttrib(hGC, &now);
  // Copied over a fresh reading of the attributes, so fields not named here keep their present
  // values.
  now.fgColor = saved.fgColor;
  now.fgColor32 = saved.fgColor32;
  now.bgColor = saved.bgColor;
  now.bgColor32 = saved.bgColor32;
  now.bgOpacityLevel = saved.bgOpacityLevel;
  WmSetGCAttrib(hGC, &now);
  return TRUE;
}

COLOR CWsListItem::TextColor(CWsListCtrl* pListCtrl, BOOL bEnabled, WsListItemState state) {
  // Selected and focused share one colour, which is why DigestList asks for just the normal and
  // selected ones.
  const bool normal = state == LIST_ITEM_STATE_NORMAL;
  if (bEnabled)
    return WsGetColor(pListCtrl, normal ? WS_COLOR_LIST_NOFOCUS_TEXT : WS_COLOR_LIST_FOCUS_TEXT);
  // A custom list view holds its own colours for disabled items.
  CWsCustomListView* pView = dynamic_cast<CWsCustomListView*>(pListCtrl->GetView());
  if (pView != nullptr)
    return normal ? pView->GetDisabledItemTextColor() : pView->GetDisabledItemSelectedTextColor();
  return WsGetColor(pListCtrl, normal ? WS_COLOR_LIST_DISABLE : WS_COLOR_LIST_FOCUS_DISABLE);
}

BOOL CWsListItem::DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                           HTEXT hText, WmRect& rcElement, CWsListElementProperty* /*pProperty*/) {
  if (pListCtrl == nullptr || hGC == -1 || hText == -1) return FALSE;
  // Owned texts follow the list's font and the item's enabled state as they are now, so both are
  // set on every draw. The context's foreground colour is changed too and has to be put back for
  // the elements that follow.
  const COLOR savedFg = WmGetFgColor(hGC);
  const COLOR color = TextColor(pListCtrl, m_bEnable, state);
  WmTextSetFont(hText, pListCtrl->GetFont());
  WmTextSetFontFgColor(hText, color);
  WmSetFgColor(hGC, color);
  WmTextSetAction(hText, WM_ACTION_CUT_SHORT);
  WmTextSetWrap(hText, WM_WRAP_WORDWRAP);
  const WmRect rc = Moved(rcItem, rcElement);
  WmTextSetRect(hText, &rc);
  const BOOL ok = WmTextDisplay(hGC, &rc, hText);
  WmSetFgColor(hGC, savedFg);
  return ok;
}

BOOL CWsListItem::DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                           HTEXT* texts, WmRect& rcElement, CWsListElementProperty* /*pProperty*/) {
  if (pListCtrl == nullptr || hGC == -1 || texts == nullptr || !IsValidState(state)) return FALSE;
  // The cast restores the array size PickForState needs, so `texts` must point to a full array of
  // LIST_ITEM_STATE_MAX handles and not to a single one.
  const HTEXT(&entries)[LIST_ITEM_STATE_MAX] =
      *reinterpret_cast<const HTEXT(*)[LIST_ITEM_STATE_MAX]>(texts);
  const HTEXT hText = PickForState(entries, state, (HTEXT)-1);
  if (hText == -1) return FALSE;
  const WmRect rc = Moved(rcItem, rcElement);
  WmTextSetRect(hText, &rc);
  return WmTextDisplay(hGC, &rc, hText);
}

BOOL CWsListItem::DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                             WmBitmap** bitmaps, WmRect& rcElement,
                             CWsListElementProperty* /*pProperty*/) {
  if (pListCtrl == nullptr || hGC == -1 || bitmaps == nullptr || !IsValidState(state)) return FALSE;
  WmBitmap* const(&entries)[LIST_ITEM_STATE_MAX] =
      *reinterpret_cast<WmBitmap* const(*)[LIST_ITEM_STATE_MAX]>(bitmaps);
  WmBitmap* pBitmap = PickForState(entries, state, (WmBitmap*)nullptr);
  if (pBitmap == nullptr) return FALSE;
  // Drawn at the element's top left corner in its own size; the element's width and height are not
  // used, unlike in DrawMark, which centres or scales.
  return WmDrawBitmap(hGC, rcItem.x + rcElement.x, rcItem.y + rcElement.y, pBitmap);
}

BOOL CWsListItem::DrawMark(CWsListCtrl* /*pListCtrl*/, HGC hGC, const WmRect& rcItem,
                           const WmRect& rcElement, int nvFile, int index, const char* op) {
  char file[NV_STR_LEN_MAX];
  // The name starts out empty, so if NvGetString writes nothing, no load is tried and the missing
  // mark is reported.
  file[0] = '\0';
  NvGetString(nvFile, file);
  WmBitmap* pMark = file[0] != '\0' ? _RsrcLoadWindowBitmap(file, index) : nullptr;
  if (pMark == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsListItem::%s: bitmap %s %d is missing\n", op, file, index);
    return FALSE;
  }
  const WmRect rc = Moved(rcItem, rcElement);
  BOOL ok;
  // A 30x30 mark in a 40x36 area is centred at offset (5, 3). In a 40x20 area it is too high, so
  // it is scaled to the full 40x20, without keeping its proportions.
  if (rc.w >= pMark->rectW && rc.h >= pMark->rectH)
    ok = WmDrawBitmap(hGC, rc.x + (rc.w - pMark->rectW) / 2, rc.y + (rc.h - pMark->rectH) / 2,
                      pMark);
  else
    ok = WmDrawScaledBitmap(hGC, rc.x, rc.y, rc.w, rc.h, pMark);
  // The mark is loaded for each drawing and freed here whether or not the drawing worked.
  RsrcFreeBitmap(pMark);
  return ok;
}

BOOL CWsListItem::DrawCheckBox(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem,
                               WsListItemState state, WmRect& rcElement,
                               CWsListElementProperty* /*pProperty*/) {
  if (pListCtrl == nullptr || hGC == -1) return FALSE;
  const bool dark = pListCtrl->GetThemeStyle() == kThemeStyleDark;
  // A touched look while the item is selected or focused without the focus UI.
  const bool touched =
      m_bEnable && state != LIST_ITEM_STATE_NORMAL && !pWindowManager->IsFocusUIState();
  int base = kCheckBaseEnabled;
  // Disabled is tested before touched, so a disabled box looks the same in every item state. An
  // enabled, touched box that is on gets 2 + 1 = 3, or 27 + 1 = 28 in the dark theme.
  if (!m_bEnable)
    base = kCheckBaseDisabled;
  else if (touched)
    base = dark ? kCheckBaseTouchedDark : kCheckBaseTouched;
  int index = base;
  if (m_bCheck == LISTEX_CHECK_ON)
    index = base + 1;
  else if (m_bCheck == LISTEX_CHECK_PART_ON)
    index = touched && dark ? kCheckPartOnDark : kCheckPartOn;
  return DrawMark(pListCtrl, hGC, rcItem, rcElement, NV_SI_WINSET_CHECK_BITMAP_FILE, index,
                  "DrawCheckBox");
}

BOOL CWsListItem::DrawRadioBox(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem,
                               WsListItemState state, WmRect& rcElement,
                               CWsListElementProperty* /*pProperty*/) {
  if (pListCtrl == nullptr || hGC == -1) return FALSE;
  const bool dark = pListCtrl->GetThemeStyle() == kThemeStyleDark;
  // A radio mark has no part-on look; that state counts as on.
  const bool on = m_bCheck != LISTEX_CHECK_OFF;
  int index;
  if (!m_bEnable)
    index = on ? kRadioDisabledOn : kRadioDisabledOff;
  else if (state != LIST_ITEM_STATE_NORMAL && !pWindowManager->IsFocusUIState())
    index = dark ? kRadioTouchedDark : kRadioTouched;
  else
    index = on ? (dark ? kRadioOnDark : kRadioOn) : kRadioOff;
  return DrawMark(pListCtrl, hGC, rcItem, rcElement, NV_SI_WINSET_RADIO_BITMAP_FILE, index,
                  "DrawRadioBox");
}

// ---- Picture cache ---------------------------------------------------------------------------

UINT32 CWsListItem::Digest(UINT32 digest, UINT32 value) {
  // FNV-1a over the four bytes of the value.
  for (int i = 0; i < 4; ++i) {
    // Bytes go in from the lowest up. The result depends on the order of the values, so the same
    // fields must be added in the same sequence each time.
    digest ^= (value >> (8 * i)) & 0xFF;
    digest *= 16777619u;
  }
  return digest;
}

UINT32 CWsListItem::DigestProperty(UINT32 digest, const CWsListElementProperty* pProperty) {
  // Covers the format's settings that move, hide or restyle an element. A new property that
  // affects drawing has to be added here, or cached pictures will outlast its change.
  const WmRect& r = pProperty->m_rectElement;
  digest = Digest(digest, (UINT32)r.x);
  digest = Digest(digest, (UINT32)r.y);
  digest = Digest(digest, (UINT32)r.w);
  digest = Digest(digest, (UINT32)r.h);
  digest = Digest(digest, (UINT32)pProperty->m_bShow);
  return Digest(digest, (UINT32)pProperty->m_bAction);
}

UINT32 CWsListItem::DigestList(UINT32 digest, CWsListCtrl* pListCtrl) {
  // List settings can change without any call to the item, so they are compared by value on each
  // draw.
  digest = Digest(digest, (UINT32)pListCtrl->GetFont());
  digest = Digest(digest, pListCtrl->GetBgColor());
  digest = Digest(digest, (UINT32)pListCtrl->GetBgOpacityLevel(FALSE));
  digest = Digest(digest, (UINT32)pListCtrl->GetWindowStyle());
  digest = Digest(digest, (UINT32)pListCtrl->GetThemeStyle());
  for (COLOR c : {TextColor(pListCtrl, TRUE, LIST_ITEM_STATE_NORMAL),
                  TextColor(pListCtrl, TRUE, LIST_ITEM_STATE_SELECTED),
                  TextColor(pListCtrl, FALSE, LIST_ITEM_STATE_NORMAL),
                  TextColor(pListCtrl, FALSE, LIST_ITEM_STATE_SELECTED)})
    digest = Digest(digest, c);
  return digest;
}

UINT32 CWsListItem::LookDigest(CWsListCtrl* pListCtrl, const WmRect& rcItem, WsListItemState state,
                               int idFocused) {
  UINT32 digest = 2166136261u;
  // Only the size goes in, not x and y, so a picture stays valid when the item is drawn at another
  // place, as in scrolling. Needs a format, which DrawItem has already checked.
  digest = Digest(digest, (UINT32)rcItem.w);
  digest = Digest(digest, (UINT32)rcItem.h);
  digest = Digest(digest, (UINT32)state);
  // The focused element and the focus UI shape only a selected or focused item.
  if (state != LIST_ITEM_STATE_NORMAL) {
    digest = Digest(digest, (UINT32)idFocused);
    digest = Digest(digest, (UINT32)pWindowManager->IsFocusUIState());
  }
  digest = DigestList(digest, pListCtrl);
  CWsListItemFormat* fmt = m_pCustomItemFormat;
  for (int id = fmt->GetFirstElement(); id != -1; id = fmt->GetNextElement(id)) {
    CWsListElementProperty* prop = fmt->GetElementProperty(id);
    // Mirrors DrawElements: an id without an element draws nothing, so its property must not spoil
    // the picture.
    if (prop == nullptr || !HasElement(id)) continue;
    digest = Digest(digest, (UINT32)id);
    digest = DigestProperty(digest, prop);
  }
  return digest;
}

BOOL CWsListItem::DrawFromCache(CWsListCtrl* pListCtrl, HGC hGC, const WmRect& rcItem) {
  const HGC hMem = CWsListItemMemGCManager::GetInstance()->GetMemGC(pListCtrl->GetHandle(), this);
  if (hMem == -1) return FALSE;
  WmRect rcMem;
  COLOR* pPixels = WmGetGCFrmbuf(hMem);
  // The picture header below describes 16-bit pixels of exactly the item's size. A context with
  // another size or colour format would be misread, so it is refused and the item is drawn afresh.
  if (!WmGetGCRect(hMem, &rcMem) || pPixels == nullptr || rcMem.w != rcItem.w ||
      rcMem.h != rcItem.h || WmGetGCSurfaceColorFormat(hMem) != GRP_COLOR_FORMAT_RGB565)
    return FALSE;
  WmBitmap picture{};
  picture.type = WM_BITMAP_ALLOC_BY_USER;
  picture.compressType = COMPRESS_NONE;
  picture.rectW = rcMem.w;
  picture.rectH = rcMem.h;
  picture.bitsPerPixel = 16;
  // The header borrows the cache context's own pixels without copying them, so there is nothing to
  // free here and the context must stay alive during the drawing.
  picture.pBits = pPixels;
  return DrawOpaque(hGC, rcItem.x, rcItem.y, &picture);
}

void CWsListItem::StoreInCache(CWsListCtrl* pListCtrl, HGC hGC, const WmRect& rcItem) {
  CWsListItemMemGCManager* cache = CWsListItemMemGCManager::GetInstance();
  if (rcItem.w < 1 || rcItem.h < 1) return;
  // The limit applies when the cache already belongs to this list's window. An item beyond it is
  // not stored and goes on being drawn in full.
  if (cache->GetOwnerWindow() == pListCtrl->GetHandle() &&
      cache->GetCachedCount() >= kMaxCachedPictures)
    return;
  // Only a picture that lies whole in the context can be put back whole.
  WmBitmap* pPicture = WmCaptureBitmapEx(hGC, rcItem.x, rcItem.y, rcItem.w, rcItem.h);
  if (pPicture == nullptr) return;
  // A capture cut at the context's edge comes back smaller, say 240x25 for a 240x50 item, and is
  // not stored.
  if (pPicture->rectW == rcItem.w && pPicture->rectH == rcItem.h && pPicture->bitsPerPixel == 16) {
    // The new context is checked as well, because DrawFromCache would refuse another size or
    // format. The changed flag is cleared only once the pixels are really in it; otherwise the
    // context is dropped so that no empty picture can be shown.
    const HGC hMem = cache->CreateMemGC(pListCtrl->GetHandle(), this, rcItem);
    WmRect rcMem;
    if (hMem != -1 && WmGetGCRect(hMem, &rcMem) && rcMem.w == rcItem.w && rcMem.h == rcItem.h &&
        WmGetGCSurfaceColorFormat(hMem) == GRP_COLOR_FORMAT_RGB565 &&
        DrawOpaque(hMem, 0, 0, pPicture))
      m_bIsChanged = FALSE;
    else
      cache->DeleteMemGC(this);
  }
  // The capture is a temporary copy and is freed whether or not it was stored.
  _WmFreeBitmap(pPicture);
}
