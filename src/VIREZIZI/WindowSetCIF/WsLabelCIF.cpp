// The label's flat functions (WsLabelCIF.h): the quiet frame over CWsLabel
// and CWsPageLabel, the choice of the page label by style, and the text
// height measured with a text object of the graphics core.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the text objects of the graphics core and the label widgets.
#include "WsLabelCIF.h"

#include "WsControlCIFCommon.h"

namespace {

// Calls fn with the window as the page label when its style has
// LABEL_STYLE_SCROLL_PAGE, else as the label; FALSE when the window is
// not of the chosen class (or no window).
template <class Fn>
BOOL LabelCifByStyle(HWIN hWin, Fn fn) {
  VEZU::CWmWindow* w = CWmLibGetWindow(hWin);
  if (w == nullptr) return FALSE;
  if ((w->GetWindowStyle() & LABEL_STYLE_SCROLL_PAGE) != 0) {
    CWsPageLabel* p = dynamic_cast<CWsPageLabel*>(w);
    return p != nullptr ? fn(p) : FALSE;
  }
  CWsLabel* p = dynamic_cast<CWsLabel*>(w);
  return p != nullptr ? fn(p) : FALSE;
}

// A label's value read by `get` into *pOut, TRUE; FALSE (and *pOut
// untouched) for a handle that is no label or a null pOut.
template <class Out, class Value>
BOOL LabelCifRead(HWIN hWin, Out* pOut, Value (CWsLabel::*get)() const) {
  const CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  if (p == nullptr || pOut == nullptr) return FALSE;
  *pOut = (Out)(p->*get)();
  return TRUE;
}

}  // namespace

// ---- Creation ----

HWIN WsCreateLabel(HWIN hWinParent, int labelStyle, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsLabel* p = nullptr;
  if ((labelStyle & (LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE)) != 0)
    p = CWsPageLabel::Create(hWinParent, labelStyle, rectX, rectY, rectW, rectH, listeners.Get());
  else
    p = CWsLabel::Create(hWinParent, labelStyle, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, nullptr);
}

HWIN WsCreateLabelForm(HWIN hWinParent, int labelStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    const HWIN hWin = WsCreateLabel(hWinParent, labelStyle, r.x, r.y, r.w, r.h, pEventMap);
    ASSERT_TEXT(hWin != -1, "hWin!=INVALID_HOBJ");
    return hWin;
  });
}

// ---- Text and title ----

BOOL WsSetLabelText(HWIN hWin, MCHAR* pmszText) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetText(pmszText) : FALSE;
}
BOOL WsAppendLabelText(HWIN, MCHAR*) { return TRUE; }
BOOL WsGetLabelText(HWIN hWin, MCHAR* pmszText) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetText(pmszText) : FALSE;
}
BOOL WsGetLabelStrncpy(HWIN hWin, MCHAR* pmszText, int nSize) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetStrncpy(pmszText, nSize) : FALSE;
}
HTEXT WsGetLabelTextHandle(HWIN hWin) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetTextHandle() : (HTEXT)-1;
}
int WsGetLabelTextLength(HWIN hWin) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetTextLength() : 0;
}
BOOL WsGetLabelTextPosition(HWIN hWin, WmRect* pRect) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetTextPosition(pRect) : FALSE;
}
BOOL WsSetLabelTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetTitle(pmszTitle) : FALSE;
}
BOOL WsGetLabelTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetTitle(pmszTitle) : FALSE;
}
BOOL WsGetLabelOverlayText(HWIN hWin, WmRect* pRect, MCHAR* pmszText) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetOverlayText(pRect, pmszText) : FALSE;
}
BOOL WsSetLabelOverlayText(HWIN hWin, WmRect rect, MCHAR* pmszText) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetOverlayText(rect, pmszText) : FALSE;
}

int WsGetLabelTextHeight(HFNT hFont, int wrap, MCHAR* mszText, int width) {
  if (!ASSERT_TEXT(mszText != nullptr, "mszText")) return 0;
  const INT32 fontH = WmGetFontMaxHeight(hFont);
  if (mszText[0] == 0) return fontH;
  // The text object only borrows the caller's string while it is measured.
  const HTEXT hText = WmTextCreate(mszText, -1, WM_SRC_STATIC);
  if (hText == -1) return 0;
  const WmRect rect = {0, 0, width, fontH};
  WmTextSetRect(hText, &rect);
  WmTextSetFont(hText, hFont);
  WmTextSetWrap(hText, wrap);
  WmTextMakeInfo(hText);
  const INT32 height = WmTextLineGetTotalHeight(hText);
  WmTextDestroy(hText);
  return height;
}

// ---- Pictures ----

BOOL WsSetLabelBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBitmap(pptBitmap, pbmBitmap) : FALSE;
}
BOOL WsGetLabelBitmap(HWIN hWin, WmPoint* ptBitmap, WmBitmap** pbmBitmap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  if (p == nullptr) return FALSE;
  if (ptBitmap != nullptr) *ptBitmap = p->GetProperty()->m_ptBitmap;
  if (pbmBitmap != nullptr) *pbmBitmap = p->GetBitmap();
  return TRUE;
}
BOOL WsSetLabelBgBitmap(HWIN hWin, WmBitmap* pbmBitmap) {
  return LabelCifByStyle(hWin, [&](auto* p) { return p->SetBgBitmap(pbmBitmap); });
}
BOOL WsGetLabelBgBitmap(HWIN hWin, WmBitmap** pbmBitmap) {
  return LabelCifByStyle(hWin, [&](auto* p) -> BOOL {
    if (pbmBitmap == nullptr) return FALSE;
    *pbmBitmap = p->GetBgBitmap();
    return TRUE;
  });
}
BOOL WsSetLabelSecondBgBitmap(HWIN hWin, WmBitmap* pbmBitmap) {
  return LabelCifByStyle(hWin, [&](auto* p) { return p->SetSecondBgBitmap(pbmBitmap); });
}
BOOL WsGetLabelSecondBgBitmap(HWIN hWin, WmBitmap** pbmBitmap) {
  return LabelCifByStyle(hWin, [&](auto* p) -> BOOL {
    if (pbmBitmap == nullptr) return FALSE;
    *pbmBitmap = p->GetSecondBgBitmap();
    return TRUE;
  });
}
BOOL WsSetLabelBitmapOpacityLevel(HWIN hWin, int OpacityLevel) {
  return LabelCifByStyle(hWin, [&](auto* p) { return p->SetBitmapOpacityLevel(OpacityLevel); });
}
BOOL WsSetLabelBitmapToTitleInnerRect(HWIN hWin, WmBitmap* pbmBitmap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBitmapToTitleInnerRect(pbmBitmap) : FALSE;
}
BOOL WsGetLabelBitmapFromTitleInnerRect(HWIN hWin, WmBitmap** pbmBitmap) {
  return LabelCifRead(hWin, pbmBitmap, &CWsLabel::GetBitmapFromTitleInnerRect);
}

// ---- Wrapping and alignment ----

BOOL WsSetLabelAutoWrap(HWIN hWin, BOOL bAutoWrap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetAutoWrap(bAutoWrap) : FALSE;
}
BOOL WsGetLabelAutoWrap(HWIN hWin, BOOL* pbAutoWrap) {
  return LabelCifRead(hWin, pbAutoWrap, &CWsLabel::GetAutoWrap);
}
BOOL WsSetLabelWordWrap(HWIN hWin, BOOL bWordWrap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetWordWrap(bWordWrap) : FALSE;
}
BOOL WsGetLabelWordWrap(HWIN hWin, BOOL* pbWordWrap) {
  return LabelCifRead(hWin, pbWordWrap, &CWsLabel::GetWordWrap);
}
BOOL WsSetLabelAlign(HWIN hWin, WsLabelAlignStyle alignH, WsLabelAlignStyle alignV) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetAlign(alignH, alignV) : FALSE;
}
BOOL WsGetLabelAlign(HWIN hWin, WsLabelAlignStyle* pAlignH, WsLabelAlignStyle* pAlignV) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? WsControlCifGetAlign(p, pAlignH, pAlignV) : FALSE;
}

// ---- Sliding text ----

BOOL WsSetLabelSlide(HWIN hWin, BOOL bSlide) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlide(bSlide) : FALSE;
}
BOOL WsGetLabelSlide(HWIN hWin, BOOL* pbSlide) {
  return LabelCifRead(hWin, pbSlide, &CWsLabel::GetSlide);
}
BOOL WsSetLabelSlideSpeed(HWIN hWin, int slideSpeed) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideSpeed(slideSpeed) : FALSE;
}
BOOL WsGetLabelSlideSpeed(HWIN hWin, int* pSlideSpeed) {
  return LabelCifRead(hWin, pSlideSpeed, &CWsLabel::GetSlideSpeed);
}
BOOL WsSetLabelSlideStyle(HWIN hWin, WsLabelSlideStyle slideStyle) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideStyle(slideStyle) : FALSE;
}
BOOL WsGetLabelSlideStyle(HWIN hWin, WsLabelSlideStyle* pSlideStyle) {
  return LabelCifRead(hWin, pSlideStyle, &CWsLabel::GetSlideStyle);
}
BOOL WsSetLabelSlideDirection(HWIN hWin, int slideDirection) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideDirection(slideDirection) : FALSE;
}
BOOL WsGetLabelSlideDirection(HWIN hWin, int* pSlideDirection) {
  return LabelCifRead(hWin, pSlideDirection, &CWsLabel::GetSlideDirection);
}
BOOL WsSetLabelShortTextSlide(HWIN hWin, BOOL bShortTextSlide) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetShortTextSlide(bShortTextSlide) : FALSE;
}
BOOL WsGetLabelShortTextSlide(HWIN hWin, BOOL* pbShortTextSlide) {
  return LabelCifRead(hWin, pbShortTextSlide, &CWsLabel::GetShortTextSlide);
}
BOOL WsSetLabelSlideClippingText(HWIN hWin, BOOL bClippingSlide) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideClippingText(bClippingSlide) : FALSE;
}
BOOL WsGetLabelSlideClippingText(HWIN hWin, BOOL* pbClippingSlide) {
  return LabelCifRead(hWin, pbClippingSlide, &CWsLabel::GetSlideClippingText);
}
BOOL WsSetLabelSlideStartPosition(HWIN hWin, WsLabelSlideStartPos startPos) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideStartPosition(startPos) : FALSE;
}
BOOL WsGetLabelSlideStartPosition(HWIN hWin, WsLabelSlideStartPos* pStartPos) {
  return LabelCifRead(hWin, pStartPos, &CWsLabel::GetSlideStartPosition);
}
BOOL WsSetLabelSlideCount(HWIN hWin, int count) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetSlideCount(count) : FALSE;
}
BOOL WsGetLabelSlideCount(HWIN hWin, int* pCount) {
  return LabelCifRead(hWin, pCount, &CWsLabel::GetSlideCount);
}
BOOL WsSetLabelKeepSlidePosition(HWIN hWin, BOOL bKeepSlidePos) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetKeepSlidePosition(bKeepSlidePos) : FALSE;
}
BOOL WsGetLabelKeepSlidePosition(HWIN hWin, BOOL* pbKeepSlidePos) {
  return LabelCifRead(hWin, pbKeepSlidePos, &CWsLabel::GetKeepSlidePosition);
}

// ---- Outline, blinking, page number ----

BOOL WsSetLabelOutlineFont(HWIN hWin, BOOL bOutlineFont) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetOutlineFont(bOutlineFont) : FALSE;
}
BOOL WsGetLabelOutlineFont(HWIN hWin, BOOL* pbOutlineFont) {
  return LabelCifRead(hWin, pbOutlineFont, &CWsLabel::GetOutlineFont);
}
BOOL WsSetLabelOutlineFontColor(HWIN hWin, COLOR outlineColor) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetOutlineFontColor(outlineColor) : FALSE;
}
BOOL WsGetLabelOutlineFontColor(HWIN hWin, COLOR* pOutlineColor) {
  return LabelCifRead(hWin, pOutlineColor, &CWsLabel::GetOutlineFontColor);
}
BOOL WsSetLabelBlinkText(HWIN, BOOL) { return TRUE; }
BOOL WsGetLabelBlinkText(HWIN, BOOL*) { return TRUE; }
BOOL WsSetLabelPage(HWIN, int, int) { return TRUE; }
BOOL WsSetLabelPageOff(HWIN) { return TRUE; }

// ---- Page label ----

BOOL WsAddLabelPageItem(HWIN hWin, WmBitmap* pBitmap, MCHAR* itemText, WmRect rcBitmap,
                        WmPoint ptText, COLOR color, HFNT font) {
  CWsPageLabel* p = WsFrameQuietWindow<CWsPageLabel>(hWin);
  return p != nullptr ? p->AddPageItem(pBitmap, itemText, rcBitmap, ptText, color, font) : FALSE;
}
BOOL WsIsLabelDisplayedAtStartPosition(HWIN hWin) {
  CWsPageLabel* p = WsFrameQuietWindow<CWsPageLabel>(hWin);
  return p != nullptr ? p->IsDisplayedAtStartPosition() : FALSE;
}
BOOL WsIsLabelDisplayedAtEndPosition(HWIN hWin) {
  CWsPageLabel* p = WsFrameQuietWindow<CWsPageLabel>(hWin);
  return p != nullptr ? p->IsDisplayedAtEndPosition(FALSE) : FALSE;
}
BOOL WsDeleteAllLabelPageItem(HWIN hWin) {
  CWsPageLabel* p = WsFrameQuietWindow<CWsPageLabel>(hWin);
  return p != nullptr ? p->DeleteAllPageItem() : FALSE;
}
BOOL WsSetLabelScrollGap(HWIN hWin, int totalHeight, int gap) {
  CWsPageLabel* p = WsFrameQuietWindow<CWsPageLabel>(hWin);
  return p != nullptr ? p->SetScrollGap(totalHeight, gap) : FALSE;
}

// ---- Borders, colours, sound ----

BOOL WsSetLabelBgTransparent(HWIN hWin, BOOL bBgTransparent) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBgTransparent(bBgTransparent) : FALSE;
}
BOOL WsSetLabelBorderFlag(HWIN hWin, UINT8 borderFlag) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBorderFlag(borderFlag) : FALSE;
}
BOOL WsGetLabelBorderFlag(HWIN hWin, UINT8* pborderFlag) {
  return LabelCifRead(hWin, pborderFlag, &CWsLabel::GetBorderFlag);
}
BOOL WsSetLabelBorderGap(HWIN hWin, UINT8 borderGap) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBorderGap(borderGap) : FALSE;
}
BOOL WsSetLabelBorderGapEx(HWIN hWin, UINT8 borderGapL, UINT8 borderGapT, UINT8 borderGapR,
                           UINT8 borderGapB) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBorderGapEx(borderGapL, borderGapT, borderGapR, borderGapB) : FALSE;
}
BOOL WsGetLabelBorderGap(HWIN hWin, UINT8* pborderGapL, UINT8* pborderGapT, UINT8* pborderGapR,
                         UINT8* pborderGapB) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->GetBorderGap(pborderGapL, pborderGapT, pborderGapR, pborderGapB) : FALSE;
}
BOOL WsSetLabelBgColorOneLineStyle(HWIN hWin, COLOR colorFocused, COLOR colorUnfocused) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetBgColorStyle(colorFocused, colorUnfocused) : FALSE;
}
BOOL WsSetLabelInnerBgColorOneLineStyle(HWIN hWin, COLOR colorFocused, COLOR colorUnfocused,
                                        int focusedInnerOpacityLevel,
                                        int unfocusedInnerOpacityLevel) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr
             ? p->SetBgColorStyleChangeable(colorFocused, colorUnfocused, focusedInnerOpacityLevel,
                                            unfocusedInnerOpacityLevel)
             : FALSE;
}
BOOL WsSetLabelColorFocusedStyle(HWIN hWin, COLOR FocusedBgColor, int FocusedBgOpacityLevel,
                                 COLOR FocusedFgColor) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr
             ? p->SetColorFocusedStyle(FocusedBgColor, FocusedBgOpacityLevel, FocusedFgColor)
             : FALSE;
}
BOOL WsSetLabelColorNoFocusedStyle(HWIN hWin, COLOR NoFocusedBgColor, int NoFocusedBgOpacityLevel,
                                   COLOR NoFocusedFgColor) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetColorNoFocusedStyle(NoFocusedBgColor, NoFocusedBgOpacityLevel,
                                                  NoFocusedFgColor)
                      : FALSE;
}
BOOL WsSetLabelTouchSound(HWIN hWin, BOOL bTouchSound) {
  CWsLabel* p = WsFrameQuietWindow<CWsLabel>(hWin);
  return p != nullptr ? p->SetTouchSound(bTouchSound) : FALSE;
}
