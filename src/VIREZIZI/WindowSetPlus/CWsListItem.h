// CWsListItem: the element-based list item. An item is a map of elements
// (text, bitmap, check box, radio box or a drawing object of the
// application) keyed by element id; the element format it points to
// (CWsListItemFormat, shared by many items and owned by the application or
// the list) gives each id its rectangle inside the item, its shown flag and
// its action flag. The item draws its background for its state, then its
// elements in ascending id order, each in the state the item's state and
// the element focus of a custom list give it.
//
// A drawn picture is kept in the item picture cache
// (CWsListItemMemGCManager) and put back on the next draw while nothing
// that shapes it has changed: the item's own content and flags (every
// setter marks the item changed), the state it is drawn in, its size, the
// focused element, the format's rectangles and flags, and the list's font,
// colours, style and theme. Content the item does not own (text objects
// and drawing objects of the application) is not watched: after changing
// one, the application calls SetRedrawItem(TRUE). Lists whose items show
// what lies behind them (transparent, blended or bitmap backgrounds) are
// never served from the cache.
//
// The element map is a standard container on the ordinary allocator; the
// item owns only the text objects it made itself (their normal-state
// text), and never the bitmaps, application texts or drawing objects.
//
// "Orvel" task only. Relies on the list model, the element format, the
// picture cache, the graphics engine and text objects of the window core,
// the resource manager (mark strips) and the NV manager.
#pragma once

#include <map>

#include "CWsListItemFormat.h"
#include "graphics/WmTextObj.h"

class CWsListCtrl;

enum WsListElementType : UINT8 {
  ELEMENT_TEXT = 0,
  ELEMENT_BITMAP = 1,
  ELEMENT_CHECK = 2,
  ELEMENT_RADIO = 3,
  ELEMENT_OBJ = 4,
};

enum WsCheckBoxStyle : INT32 {
  LIST_CHECK = 0,
  LIST_RADIO = 1,
};

struct WsListElementText {
  BOOL bInternalText;                // the item made the normal text and destroys it
  HTEXT hText[LIST_ITEM_STATE_MAX];  // per state, -1 none
};

struct WsListItemElement {
  WsListElementType elementType;
  union {
    WsListElementText text;
    WmBitmap* pBitmap[LIST_ITEM_STATE_MAX];  // per state, not owned
    CWsListElementInterface* pObj;           // not owned
  } elementData;
};

class CWsListItem : public CWsListItemInterface {
 public:
  explicit CWsListItem(int nItemHeight);
  CWsListItem(const CWsListItem& other);
  CWsListItem& operator=(const CWsListItem&) = delete;
  ~CWsListItem() override;

  // ---- The item interface ----
  CWsListItemInterface* Clone() override;
  BOOL DrawItem(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                int nNumber) override;
  int GetItemHeight() override { return m_itemHeight; }
  BOOL SetCheckState(WsListExCheckStyle state) override;
  BOOL EnableItem(BOOL bEnable) override;
  BOOL SetDisplayState(BOOL bDisplay) override;
  BOOL SetFocusableState(BOOL bFocusable) override;
  WsListExCheckStyle GetCheckState() override { return m_bCheck; }
  BOOL IsEnabled() override { return m_bEnable; }
  BOOL IsDisplayable() override { return m_bDisplayable; }
  BOOL IsFocusable() override { return m_bFocusable; }
  BOOL SetAppInfo(void* pAppInfo) override;
  void* GetAppInfo() override { return m_pAppInfo; }
  BOOL DeleteBitmapCache() override;

  // ---- Element item operations ----
  virtual BOOL SetItemHeight(int nItemHeight);
  // The format's element under the point (relative to the item), -1 when
  // none or without a format.
  virtual int GetElement(WmPoint pt);
  virtual BOOL DrawItemBackground(CWsListCtrl* pListCtrl, HGC hGC, WsListItemState state,
                                  WmRect rect);
  // An owned text in the element's rectangle with the list's font and the
  // item's text colour.
  virtual BOOL DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                        HTEXT hText, WmRect& rcElement, CWsListElementProperty* pProperty);
  virtual BOOL DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                          WmBitmap** bitmaps, WmRect& rcElement, CWsListElementProperty* pProperty);
  virtual BOOL DrawCheckBox(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                            WmRect& rcElement, CWsListElementProperty* pProperty);
  virtual BOOL DrawRadioBox(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                            WmRect& rcElement, CWsListElementProperty* pProperty);
  // Texts of the application (the three per-state handles): the state's
  // text (with the fallbacks) in the element's rectangle, as it is set up.
  BOOL DrawText(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                HTEXT* texts, WmRect& rcElement, CWsListElementProperty* pProperty);

  // ---- Format ----
  BOOL SetItemFormat(CWsListItemFormat* pFormat);
  CWsListItemFormat* GetItemFormat() const { return m_pCustomItemFormat; }

  // ---- Elements ----
  // Each fails without content, without a format, for an id the format
  // lacks and for an id the item already has.
  BOOL AddElement(int id, const MCHAR* text);  // an owned copy of the text
  BOOL AddElement(int id, HTEXT hNormal, HTEXT hSelected = -1, HTEXT hFocused = -1);
  BOOL AddElement(int id, WmBitmap* pNormal, WmBitmap* pSelected = nullptr,
                  WmBitmap* pFocused = nullptr);
  BOOL AddCheckBox(int id, WsCheckBoxStyle style);
  BOOL AddElement(int id, CWsListElementInterface* pObj);
  // Replace an element the item has (DeleteElement, then AddElement).
  BOOL SetElement(int id, const MCHAR* text);
  BOOL SetElement(int id, HTEXT hNormal, HTEXT hSelected = -1, HTEXT hFocused = -1);
  BOOL SetElement(int id, WmBitmap* pNormal, WmBitmap* pSelected = nullptr,
                  WmBitmap* pFocused = nullptr);
  BOOL SetElement(int id, CWsListElementInterface* pObj);
  BOOL DeleteElement(int id);
  BOOL HasElement(int id) const { return m_mapElement.count(id) != 0; }
  // The normal text's string of a text element (null when none).
  BOOL GetElement(int id, MCHAR** pText);
  // The bitmaps of a bitmap element; pSelected and pFocused may be null.
  BOOL GetElement(int id, WmBitmap** pNormal, WmBitmap** pSelected = nullptr,
                  WmBitmap** pFocused = nullptr);
  // The element record, null when absent.
  const WsListItemElement* FindItemElement(int id) const;

  BOOL SetItemBgBitmap(WsListItemState state, WmBitmap* pBitmap);
  WmBitmap* GetItemBgBitmap(WsListItemState state) const;
  // Marks the item's look changed (TRUE) so that the next draw does not
  // come from the picture cache.
  void SetRedrawItem(BOOL bRedraw) { m_bIsChanged = bRedraw; }
  BOOL IsChanged() const { return m_bIsChanged; }
  // The state the cached picture was drawn in.
  WsListItemState GetCachedState() const { return m_focus_state; }

 protected:
  // Adds what a derived item's element property contributes to the look to
  // the digest that decides whether the cached picture still holds.
  virtual UINT32 DigestProperty(UINT32 digest, const CWsListElementProperty* pProperty);
  // Adds what the list contributes (font, colours, style, theme).
  virtual UINT32 DigestList(UINT32 digest, CWsListCtrl* pListCtrl);
  // The colour of an enabled or disabled item's text for a state: the
  // list's window colours, or a custom list view's disabled colours.
  static COLOR TextColor(CWsListCtrl* pListCtrl, BOOL bEnabled, WsListItemState state);
  static BOOL IsValidState(WsListItemState state) { return state < LIST_ITEM_STATE_MAX; }
  static UINT32 Digest(UINT32 digest, UINT32 value);

 private:
  // The focused element id of a custom list, -1 for other lists.
  static int FocusedElementOf(CWsListCtrl* pListCtrl);
  BOOL DrawElements(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                    int idFocused);
  UINT32 LookDigest(CWsListCtrl* pListCtrl, const WmRect& rcItem, WsListItemState state,
                    int idFocused);
  // Puts the cached picture at the item's place; FALSE when it cannot.
  BOOL DrawFromCache(CWsListCtrl* pListCtrl, HGC hGC, const WmRect& rcItem);
  // Keeps the picture just drawn at rcItem of hGC.
  void StoreInCache(CWsListCtrl* pListCtrl, HGC hGC, const WmRect& rcItem);
  BOOL AddElementRecord(int id, const WsListItemElement& element);
  static void ReleaseElement(WsListItemElement& element);
  BOOL DrawMark(CWsListCtrl* pListCtrl, HGC hGC, const WmRect& rcItem, const WmRect& rcElement,
                int nvFile, int index, const char* op);

  WsListExCheckStyle m_bCheck;
  BOOL m_bEnable;
  BOOL m_bDisplayable;
  BOOL m_bFocusable;
  void* m_pAppInfo;
  std::map<int, WsListItemElement> m_mapElement;
  CWsListItemFormat* m_pCustomItemFormat;
  int m_itemHeight;
  WmBitmap* m_pbmItemBg[LIST_ITEM_STATE_MAX];
  BOOL m_bIsChanged;
  WsListItemState m_focus_state;
  // The look the cached picture was drawn with (LookDigest).
  UINT32 m_cachedDigest;
};
