// The check box's flat functions (WsCheckCIF.h): the quiet frame over
// CWsCheckButton.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the check box widget.
#include "WsCheckCIF.h"

#include "WsControlCIFCommon.h"

// The event map's listeners are held in a local from before Create until the return, so a creation
// that fails half-way cannot delete them while they are still in use here.
HWIN WsCreateCheck(HWIN hWinParent, WsCheckStyle checkStyle, int rectX, int rectY, int rectW,
                   int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsCheckButton* p =
      CWsCheckButton::Create(hWinParent, checkStyle, rectX, rectY, rectW, rectH, listeners.Get());
  // Prints the failure line with this function's name, also for a call that came through
  // WsCreateCheckForm.
  return WsControlCifHandleOrFail(p, "WsCreateCheck: Create is failed!\n");
}

// Takes the rectangle from the layout item and leaves the rest to WsCreateCheck, so both ways of
// creating share one listener hold and one failure report.
HWIN WsCreateCheckForm(HWIN hWinParent, WsCheckStyle checkStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap) {
  // Captured by reference: the lambda is valid only during this call.
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateCheck(hWinParent, checkStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

// A radio button's handle passes this lookup as well, here and in the functions below, because the
// lookup asks for CWsCheckButton and a radio button is one.
BOOL WsSetCheckText(HWIN hWin, MCHAR* mszText) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->SetText(mszText) : FALSE;
}
BOOL WsGetCheckText(HWIN hWin, MCHAR* pmszText) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  // The limit is the push button's constant. The caller's buffer needs that many cells, as its
  // real size is not passed in.
  return p != nullptr ? p->GetText(pmszText, BUTTON_TEXT_LENGTH) : FALSE;
}
BOOL WsSetCheckBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->SetBitmap(pptBitmap, pbmBitmap) : FALSE;
}
// Nothing is written for a handle that is no check box, so the outputs keep whatever the caller
// had in them.
BOOL WsGetCheckBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap** pbmBitmap) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->GetBitmap(pptBitmap, pbmBitmap) : FALSE;
}
// The mark is the widget's selection state: this sets it with SetSelect, and WsGetCheck reads the
// same state with GetSelect.
BOOL WsSetCheck(HWIN hWin, BOOL bCheck) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->SetSelect(bCheck) : FALSE;
}
BOOL WsGetCheck(HWIN hWin, BOOL* pbCheck) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  // Both tests come before the store, so a refused call changes nothing.
  if (p == nullptr || pbCheck == nullptr) return FALSE;
  *pbCheck = p->GetSelect();
  // TRUE says that the mark was read, not that it is set. For an unmarked box GetSelect gives
  // FALSE, so *pbCheck is FALSE while the function still answers TRUE; callers must look at both.
  return TRUE;
}
BOOL WsSetCheckAlign(HWIN hWin, WsCheckAlignStyle alignH, WsCheckAlignStyle alignV) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->SetAlign(alignH, alignV) : FALSE;
}
// Shares its helper with WsGetButtonAlign, so a change there affects both widgets.
BOOL WsGetCheckAlign(HWIN hWin, WsCheckAlignStyle* pAlignH, WsCheckAlignStyle* pAlignV) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? WsControlCifGetAlign(p, pAlignH, pAlignV) : FALSE;
}
BOOL WsSetCheckFocusNone(HWIN hWin, BOOL bFocusNone) {
  CWsCheckButton* p = WsFrameQuietWindow<CWsCheckButton>(hWin);
  return p != nullptr ? p->SetFocusNone(bFocusNone) : FALSE;
}
