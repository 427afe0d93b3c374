// The icon list's flat functions (WsIconListCIF.h): the create functions,
// the bodies of the table's rows (WsIconListCIFTable.h) and the rows
// written out.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the icon list and its wheel form.
#include "WsIconListCIF.h"

#include "WsCifListenerHold.h"

namespace {

VEZU::CWmWindowManager* const pIconListManager = VEZU::CWmWindowManager::GetInstance();

BOOL IconListStyleIsSingle(WsIconListStyle s) {
  return s == ICONLIST_STYLE_NORMAL || s == ICONLIST_STYLE_ICON || s == ICONLIST_STYLE_CHECK ||
         s == ICONLIST_STYLE_RADIO || s == ICONLIST_STYLE_NUMBER ||
         s == ICONLIST_STYLE_PICTBRIDGE || s == ICONLIST_STYLE_WHEELLIST ||
         s == ICONLIST_STYLE_ITEM_TEXT || s == ICONLIST_STYLE_TOOLBOX ||
         s == ICONLIST_STYLE_SUBICONLIST;
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateIconList(HWIN hWinParent, WsIconListStyle iconListStyle, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap) {
  if (!pIconListManager->VerifyWindowInstance(hWinParent)) {
    _SysSaveAssertMsg("hWinParent=%d\n", hWinParent);
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "__WsVerifyWindow(hWinParent)",
                     __FILE__, __LINE__);
    return -1;
  }
  if (!IconListStyleIsSingle(iconListStyle)) {
    _SysAssertReport(
        ASSERTION_REQUIRE, "ASSERTION_REQUIRE",
        "( iconListStyle == ICONLIST_STYLE_NORMAL ) || ( iconListStyle == ICONLIST_STYLE_ICON ) || "
        "( iconListStyle == ICONLIST_STYLE_CHECK ) || ( iconListStyle == ICONLIST_STYLE_RADIO ) || "
        "( iconListStyle == ICONLIST_STYLE_NUMBER ) || ( iconListStyle == "
        "ICONLIST_STYLE_PICTBRIDGE ) || ( iconListStyle == ICONLIST_STYLE_WHEELLIST ) || ( "
        "iconListStyle == ICONLIST_STYLE_ITEM_TEXT || ( iconListStyle == ICONLIST_STYLE_TOOLBOX ) "
        "|| ( iconListStyle == ICONLIST_STYLE_SUBICONLIST ) )",
        __FILE__, __LINE__);
    return -1;
  }
  if (!(rectW > 0)) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "( rectW > WINDOWSET_WIDTH_MIN )",
                     __FILE__, __LINE__);
    return -1;
  }
  if (!(rectH > 0)) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "( rectH > WINDOWSET_HEIGHT_MIN )",
                     __FILE__, __LINE__);
    return -1;
  }
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsIconList* p =
      iconListStyle == ICONLIST_STYLE_WHEELLIST
          ? CWsIconListWheel::Create(hWinParent, iconListStyle, rectX, rectY, rectW, rectH,
                                     &listeners)
          : CWsIconList::Create(hWinParent, iconListStyle, rectX, rectY, rectW, rectH, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

HWIN WsCreateIconListForm(HWIN hWinParent, WsIconListStyle iconListStyle, int did, int form,
                          int item, int itemForm, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsIconList* p = (iconListStyle & ICONLIST_STYLE_WHEELLIST) != 0
                       ? CWsIconListWheel::CreateForm(hWinParent, iconListStyle, did, form, item,
                                                      itemForm, &listeners)
                       : CWsIconList::CreateForm(hWinParent, iconListStyle, did, form, item,
                                                 itemForm, &listeners);
  return p != nullptr ? p->GetHandle() : -1;
}

// ---- The rows ---------------------------------------------------------------------------------

namespace {

// The checks of the rows: the live icon list (or wheel icon list) of the
// handle, quietly; an out-pointer that is null is refused quietly too.
CWsIconList* QUIET(HWIN hWin) { return WsFrameQuietWindow<CWsIconList>(hWin); }
CWsIconListWheel* WHEEL(HWIN hWin) { return WsFrameQuietWindow<CWsIconListWheel>(hWin); }
bool WsCifOutTaken(const void* out, const char*) { return out != nullptr; }

}  // namespace

WS_ICONLIST_CIF_LIST(WS_CIF_DEFINE_CALL)
WS_ICONLIST_CIF_OUT_LIST(WS_CIF_DEFINE_OUT)
WS_ICONLIST_CIF_FIXED_LIST(WS_CIF_DEFINE_FIXED)

// ---- Written out --------------------------------------------------------------------------------

BOOL WsAddIconListItemEx(HWIN hWin, MCHAR* mszText, WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                         WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, WmPoint* pptNormal,
                         WmBitmap* pbmNormal, WmPoint* pptSelected, WmBitmap* pbmSelected,
                         WmBitmap* pbmDRM, WmBitmap* pbmLock) {
  // The protection and lock marks are not drawn by this list.
  (void)pbmDRM;
  (void)pbmLock;
  return WsAddIconListItem(hWin, mszText, pptIconNormal, pbmIconNormal, pptIconSelected,
                           pbmIconSelected, pptNormal, pbmNormal, pptSelected, pbmSelected);
}

BOOL WsSetIconListItemSize(HWIN hWin, int itemW, int itemH) {
  // The wheel form lays its single row out itself.
  VEZU::CWmWindow* pWindow = CWmLibGetWindow(hWin);
  if (pWindow != nullptr && pWindow->GetWindowStyle() == ICONLIST_STYLE_WHEELLIST) {
    CWsIconListWheel* pWheel = WHEEL(hWin);
    return pWheel != nullptr ? pWheel->CWsIconListWheel::SetItemSize(itemW, itemH) : FALSE;
  }
  CWsIconList* p = QUIET(hWin);
  return p != nullptr ? p->CWsIconList::SetItemSize(itemW, itemH) : FALSE;
}

BOOL WsGetIconListItemTextWrap(HWIN hWin, int itemIndex, WmTextWrap* wrap) {
  CWsIconList* p = QUIET(hWin);
  INT32 value = 0;
  if (p == nullptr || wrap == nullptr || !p->GetItemTextWrap(itemIndex, &value)) return FALSE;
  *wrap = (WmTextWrap)value;
  return TRUE;
}

BOOL WsGetIconListItemTextAction(HWIN hWin, int itemIndex, WmAction* action) {
  CWsIconList* p = QUIET(hWin);
  INT32 value = 0;
  if (p == nullptr || action == nullptr || !p->GetItemTextAction(itemIndex, &value)) return FALSE;
  *action = (WmAction)value;
  return TRUE;
}

BOOL WsGetIconListArrowStyle(HWIN hWin, WsIconListArrowStyle* arrowStyle) {
  CWsIconListWheel* p = WHEEL(hWin);
  int value = 0;
  if (p == nullptr || arrowStyle == nullptr || !p->GetArrowStyle(&value)) return FALSE;
  *arrowStyle = (WsIconListArrowStyle)value;
  return TRUE;
}
