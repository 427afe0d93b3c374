// The push button's flat functions (WsButtonCIF.h): the quiet frame over
// CWsTouchButton, whose text and styles come from its base CWsPrimeButton.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the push button widget.
#include "WsButtonCIF.h"

#include "WsControlCIFCommon.h"

// The listeners made from the event map are held by a local for the whole call. The handle is
// worked out while that hold still stands, and the adaptors no window took are deleted only as the
// function returns, whether the creation succeeded or not.
HWIN WsCreateButton(HWIN hWinParent, WsButtonStyle buttonStyle, int rectX, int rectY, int rectW,
                    int rectH, WmEventMapEntry* pEventMap) {
  // Must come before Create, since Create is given the vector that lives inside this object. A
  // null vector is never passed: Get() answers the address of a member, even when the map yields
  // no listeners.
  WsCIFMapListeners listeners(pEventMap);
  CWsTouchButton* p =
      CWsTouchButton::Create(hWinParent, buttonStyle, rectX, rectY, rectW, rectH, listeners.Get());
  // The handle is not read from p directly, because a creation can fail. The failure line is
  // printed at this level, so a button made through WsCreateButtonForm reports under the name
  // WsCreateButton too.
  return WsControlCifHandleOrFail(p, "WsCreateButton: Create is failed!\n");
}

// Adds only the placement to WsCreateButton. The listeners are made and released inside that inner
// call, so the event map is handed on untouched and must stay valid until this function returns.
HWIN WsCreateButtonForm(HWIN hWinParent, WsButtonStyle buttonStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap) {
  // The lambda captures by reference, so it may run only while this call is active and must not be
  // stored for later.
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateButton(hWinParent, buttonStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

// Sets the pattern of the functions below: the handle is looked up afresh on each call and no
// widget pointer is kept, so a button destroyed between two calls is met as null. The widget's own
// answer is passed on unchanged, which means FALSE alone does not tell a bad handle from a refusal
// by the widget.
BOOL WsSetButtonText(HWIN hWin, MCHAR* mszText) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetText(mszText) : FALSE;
}
BOOL WsGetButtonText(HWIN hWin, MCHAR* pmszText) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  // The function has no length parameter, so the fixed limit is the only bound. The caller's
  // buffer must have room for BUTTON_TEXT_LENGTH cells, however short the text is expected to be.
  return p != nullptr ? p->GetText(pmszText, BUTTON_TEXT_LENGTH) : FALSE;
}
BOOL WsSetButtonTextOutline(HWIN hWin, BOOL bOutlineText, COLOR fgOutlineColor) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetTextOutline(bOutlineText, fgOutlineColor) : FALSE;
}
// When the handle is no push button, neither output is written. Callers should test the answer
// before reading them.
BOOL WsGetButtonTextOutline(HWIN hWin, BOOL* bOutlineText, COLOR* fgOutlineColor) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetTextOutline(bOutlineText, fgOutlineColor) : FALSE;
}
BOOL WsSetButtonTextArea(HWIN hWin, WmRect rect) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetButtonTextArea(rect) : FALSE;
}
BOOL WsGetButtonTextArea(HWIN hWin, WmRect* pRect) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetButtonTextArea(pRect) : FALSE;
}

// Uses the form of SetBitmap that names no key-focused picture. To give one, call
// WsSetButtonBitmapEx. The pointers are not checked here but go to the widget as they come.
BOOL WsSetButtonBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptPressed,
                       WmBitmap* pbmPressed) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetBitmap(pptNormal, pbmNormal, pptPressed, pbmPressed) : FALSE;
}
BOOL WsSetButtonBitmapEx(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptPressed,
                         WmBitmap* pbmPressed, WmPoint* pptKeyFocused, WmBitmap* pbmKeyFocused) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetBitmap(pptNormal, pbmNormal, pptPressed, pbmPressed, pptKeyFocused,
                                     pbmKeyFocused)
                      : FALSE;
}
// Reads the normal and pressed pictures only. A key-focused picture set through
// WsSetButtonBitmapEx has no output here.
BOOL WsGetButtonBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptPressed,
                       WmBitmap** pbmPressed) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetBitmap(pptNormal, pbmNormal, pptPressed, pbmPressed) : FALSE;
}
// Background pictures carry no points, unlike the foreground ones, so a caller cannot place them
// through this function.
BOOL WsSetButtonBgBitmap(HWIN hWin, WmBitmap* pbmBgNormal, WmBitmap* pbmBgPressed) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetBgBitmap(pbmBgNormal, pbmBgPressed) : FALSE;
}
BOOL WsGetButtonBgBitmap(HWIN hWin, WmBitmap** pbmBgNormal, WmBitmap** pbmBgPressed) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetBgBitmap(pbmBgNormal, pbmBgPressed) : FALSE;
}
BOOL WsSetButtonDisableBitmap(HWIN hWin, WmPoint* ptDisable, WmBitmap* pbmDisable) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetDisableBitmap(ptDisable, pbmDisable) : FALSE;
}
BOOL WsGetButtonDisableBitmap(HWIN hWin, WmPoint* pptDisable, WmBitmap** pbmDisable) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetDisableBitmap(pptDisable, pbmDisable) : FALSE;
}

BOOL WsSetButtonAlign(HWIN hWin, WsButtonAlignStyle alignH, WsButtonAlignStyle alignV) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetAlign(alignH, alignV) : FALSE;
}
// Goes through a helper shared with the check box, which uses the same alignment type, instead of
// calling the widget's getter directly.
BOOL WsGetButtonAlign(HWIN hWin, WsButtonAlignStyle* pAlignH, WsButtonAlignStyle* pAlignV) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? WsControlCifGetAlign(p, pAlignH, pAlignV) : FALSE;
}
BOOL WsSetButtonBgStyle(HWIN hWin, WsButtonBgStyle bgStyle) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetBgStyle(bgStyle) : FALSE;
}
// The style itself is the return value, so there is no separate BOOL for failure. Compare the
// result with (WsButtonBgStyle)-1 before using it.
WsButtonBgStyle WsGetButtonBgStyle(HWIN hWin) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetBgStyle() : (WsButtonBgStyle)-1;
}
BOOL WsSetButtonFgStyle(HWIN hWin, WsButtonFgStyle fgStyle) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetFgStyle(fgStyle) : FALSE;
}
// The same contract as for the background style: an unchecked result passed to WsSetButtonFgStyle
// would hand -1 to the widget as if it were a style.
WsButtonFgStyle WsGetButtonFgStyle(HWIN hWin) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetFgStyle() : (WsButtonFgStyle)-1;
}
BOOL WsSetButtonColor(HWIN hWin, WsButtonColorType type, COLOR color) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->SetColor(type, color) : FALSE;
}
BOOL WsGetButtonColor(HWIN hWin, WsButtonColorType type, COLOR* color) {
  CWsTouchButton* p = WsFrameQuietWindow<CWsTouchButton>(hWin);
  return p != nullptr ? p->GetColor(type, color) : FALSE;
}

// The handle is not looked up, so TRUE comes back even for a window that does not exist. It is no
// sign that a button was found or changed.
BOOL _WsSetSoftKeyIconColor(HWIN, COLOR) { return TRUE; }

// Measures the whole text font by font and stops at the first fit. For instance, with areaW 100
// and a gap of 8 the budget is 92; if the text is 120 wide in WS_FONT_BUTTON, 100 in
// WS_FONT_BUTTON_1 and 90 in WS_FONT_BUTTON_2, the first two are passed over and WS_FONT_BUTTON_2
// is the answer.
HFNT WsGetButtonOptimizedFont(MCHAR* pmszText, int areaW, BOOL, HWIN) {
  // The null test has to stand first, since the second test reads the first cell.
  if (pmszText == nullptr || pmszText[0] == 0) return WS_FONT_BUTTON;
  // Counts MCHAR cells, not bytes, up to the terminator. The text must be terminated, as no limit
  // applies to this loop.
  INT32 length = 0;
  while (pmszText[length] != 0) ++length;
  // The budget turns negative when the area is narrower than the gap. No text with a positive
  // width fits then, and the search ends at WS_FONT_BUTTON_3.
  const INT32 budget = areaW - CWsShapeConfig::GetGlobalShape(WS_SHAPE_BUTTON_OPTIMIZE_FONT_GAP);
  // A configured font that is no open font measures as the default font,
  // as a graphics context draws it.
  auto widthIn = [&](INT32 id) {
    // The id is turned into a font only for measuring. The function's answer remains the id, so a
    // caller must look it up in the font table as well.
    HFNT font = (HFNT)CWsFontConfig::GetGlobalFont(id);
    // A maximum height of zero or less is taken as the sign that the font is not open.
    if (WmGetFontMaxHeight(font) <= 0) font = WmGetDefaultFont();
    INT32 w = 0, h = 0;
    // A failed measurement counts as the largest INT32 and so as too wide, which moves the search
    // on to the next font. Answering 0 here instead would make the failed font look like a fit.
    if (!WmGetTextExtentN(font, pmszText, length, &w, &h)) return (INT32)0x7FFFFFFF;
    return w;
  };
  const INT32 first = widthIn(WS_FONT_BUTTON);
  // The test for zero is needed beside the comparison: with areaW 4 and a gap of 10 the budget is
  // -6, and a text without width would otherwise fail to fit and fall through to the last font.
  if (first == 0 || first <= budget) return WS_FONT_BUTTON;
  // The order of the list decides the result, since the first fit wins. That this is also the
  // largest fitting font depends on the font table giving these ids falling sizes, which is not
  // checked. The casts give the braced list one element type, which the loop needs.
  for (INT32 id : {(INT32)WS_FONT_BUTTON_1, (INT32)WS_FONT_BUTTON_2})
    if (widthIn(id) <= budget) return id;
  // The last font is taken without being measured, so this answer does not promise that the text
  // fits the area.
  return WS_FONT_BUTTON_3;
}
