// The label's flat functions: creation from a C event map (a page label
// for the scrolling styles, else a label; by rectangle or by layout form),
// and the label's text, title, pictures, wrapping, alignment, sliding,
// outline, borders, colours and the page label's items and scroll state,
// reached through the label's window handle. A handle that is not a live
// label (or, for the page-label functions, not a page label) gives the
// failure value (FALSE unless told otherwise) without a report.
//
// Functions "by style" use the page label's own pictures when the window's
// style has LABEL_STYLE_SCROLL_PAGE, else the label's.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the text objects of the graphics core and the label widgets.
#pragma once

#include "CWsPageLabel.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// A CWsPageLabel when labelStyle has LABEL_STYLE_SCROLL or
// LABEL_STYLE_SCROLL_PAGE, else a CWsLabel; the handle, or -1.
HWIN WsCreateLabel(HWIN hWinParent, int labelStyle, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap);
// The same in a layout form's item; a failed creation is the ASSERT report
// "hWin!=INVALID_HOBJ" and -1.
HWIN WsCreateLabelForm(HWIN hWinParent, int labelStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap);

// ---- Text and title ----
BOOL WsSetLabelText(HWIN hWin, MCHAR* pmszText);
// Labels take no appended text: does nothing, TRUE.
BOOL WsAppendLabelText(HWIN hWin, MCHAR* pmszText);
BOOL WsGetLabelText(HWIN hWin, MCHAR* pmszText);
BOOL WsGetLabelStrncpy(HWIN hWin, MCHAR* pmszText, int nSize);
// The label's text object; -1 for a handle that is no label.
HTEXT WsGetLabelTextHandle(HWIN hWin);
int WsGetLabelTextLength(HWIN hWin);
BOOL WsGetLabelTextPosition(HWIN hWin, WmRect* pRect);
BOOL WsSetLabelTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsGetLabelTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsGetLabelOverlayText(HWIN hWin, WmRect* pRect, MCHAR* pmszText);
BOOL WsSetLabelOverlayText(HWIN hWin, WmRect rect, MCHAR* pmszText);
// The height the text takes laid out in the font, wrap mode (WmWrap) and
// width given; the font's full height for an empty text; a null text is
// the ASSERT report "mszText" and 0.
int WsGetLabelTextHeight(HFNT hFont, int wrap, MCHAR* mszText, int width);

// ---- Pictures ----
BOOL WsSetLabelBitmap(HWIN hWin, WmPoint* pptBitmap, WmBitmap* pbmBitmap);
BOOL WsGetLabelBitmap(HWIN hWin, WmPoint* ptBitmap, WmBitmap** pbmBitmap);
BOOL WsSetLabelBgBitmap(HWIN hWin, WmBitmap* pbmBitmap);         // by style
BOOL WsGetLabelBgBitmap(HWIN hWin, WmBitmap** pbmBitmap);        // by style
BOOL WsSetLabelSecondBgBitmap(HWIN hWin, WmBitmap* pbmBitmap);   // by style
BOOL WsGetLabelSecondBgBitmap(HWIN hWin, WmBitmap** pbmBitmap);  // by style
BOOL WsSetLabelBitmapOpacityLevel(HWIN hWin, int OpacityLevel);  // by style
BOOL WsSetLabelBitmapToTitleInnerRect(HWIN hWin, WmBitmap* pbmBitmap);
BOOL WsGetLabelBitmapFromTitleInnerRect(HWIN hWin, WmBitmap** pbmBitmap);

// ---- Wrapping and alignment ----
BOOL WsSetLabelAutoWrap(HWIN hWin, BOOL bAutoWrap);
BOOL WsGetLabelAutoWrap(HWIN hWin, BOOL* pbAutoWrap);
BOOL WsSetLabelWordWrap(HWIN hWin, BOOL bWordWrap);
BOOL WsGetLabelWordWrap(HWIN hWin, BOOL* pbWordWrap);
BOOL WsSetLabelAlign(HWIN hWin, WsLabelAlignStyle alignH, WsLabelAlignStyle alignV);
BOOL WsGetLabelAlign(HWIN hWin, WsLabelAlignStyle* pAlignH, WsLabelAlignStyle* pAlignV);

// ---- Sliding text ----
BOOL WsSetLabelSlide(HWIN hWin, BOOL bSlide);
BOOL WsGetLabelSlide(HWIN hWin, BOOL* pbSlide);
BOOL WsSetLabelSlideSpeed(HWIN hWin, int slideSpeed);
BOOL WsGetLabelSlideSpeed(HWIN hWin, int* pSlideSpeed);
BOOL WsSetLabelSlideStyle(HWIN hWin, WsLabelSlideStyle slideStyle);
BOOL WsGetLabelSlideStyle(HWIN hWin, WsLabelSlideStyle* pSlideStyle);
BOOL WsSetLabelSlideDirection(HWIN hWin, int slideDirection);
BOOL WsGetLabelSlideDirection(HWIN hWin, int* pSlideDirection);
BOOL WsSetLabelShortTextSlide(HWIN hWin, BOOL bShortTextSlide);
BOOL WsGetLabelShortTextSlide(HWIN hWin, BOOL* pbShortTextSlide);
BOOL WsSetLabelSlideClippingText(HWIN hWin, BOOL bClippingSlide);
BOOL WsGetLabelSlideClippingText(HWIN hWin, BOOL* pbClippingSlide);
BOOL WsSetLabelSlideStartPosition(HWIN hWin, WsLabelSlideStartPos startPos);
BOOL WsGetLabelSlideStartPosition(HWIN hWin, WsLabelSlideStartPos* pStartPos);
BOOL WsSetLabelSlideCount(HWIN hWin, int count);
BOOL WsGetLabelSlideCount(HWIN hWin, int* pCount);
BOOL WsSetLabelKeepSlidePosition(HWIN hWin, BOOL bKeepSlidePos);
BOOL WsGetLabelKeepSlidePosition(HWIN hWin, BOOL* pbKeepSlidePos);

// ---- Outline, blinking, page number ----
BOOL WsSetLabelOutlineFont(HWIN hWin, BOOL bOutlineFont);
BOOL WsGetLabelOutlineFont(HWIN hWin, BOOL* pbOutlineFont);
BOOL WsSetLabelOutlineFontColor(HWIN hWin, COLOR outlineColor);
BOOL WsGetLabelOutlineFontColor(HWIN hWin, COLOR* pOutlineColor);
// Labels neither blink nor show a page number: these do nothing, TRUE.
BOOL WsSetLabelBlinkText(HWIN hWin, BOOL bBlink);
BOOL WsGetLabelBlinkText(HWIN hWin, BOOL* pbBlink);
BOOL WsSetLabelPage(HWIN hWin, int curPageNum, int totalPageNum);
BOOL WsSetLabelPageOff(HWIN hWin);

// ---- Page label ----
BOOL WsAddLabelPageItem(HWIN hWin, WmBitmap* pBitmap, MCHAR* itemText, WmRect rcBitmap,
                        WmPoint ptText, COLOR color, HFNT font);
BOOL WsIsLabelDisplayedAtStartPosition(HWIN hWin);
BOOL WsIsLabelDisplayedAtEndPosition(HWIN hWin);
BOOL WsDeleteAllLabelPageItem(HWIN hWin);
BOOL WsSetLabelScrollGap(HWIN hWin, int totalHeight, int gap);

// ---- Borders, colours, sound ----
BOOL WsSetLabelBgTransparent(HWIN hWin, BOOL bBgTransparent);
BOOL WsSetLabelBorderFlag(HWIN hWin, UINT8 borderFlag);
BOOL WsGetLabelBorderFlag(HWIN hWin, UINT8* pborderFlag);
BOOL WsSetLabelBorderGap(HWIN hWin, UINT8 borderGap);
BOOL WsSetLabelBorderGapEx(HWIN hWin, UINT8 borderGapL, UINT8 borderGapT, UINT8 borderGapR,
                           UINT8 borderGapB);
BOOL WsGetLabelBorderGap(HWIN hWin, UINT8* pborderGapL, UINT8* pborderGapT, UINT8* pborderGapR,
                         UINT8* pborderGapB);
BOOL WsSetLabelBgColorOneLineStyle(HWIN hWin, COLOR colorFocused, COLOR colorUnfocused);
BOOL WsSetLabelInnerBgColorOneLineStyle(HWIN hWin, COLOR colorFocused, COLOR colorUnfocused,
                                        int focusedInnerOpacityLevel,
                                        int unfocusedInnerOpacityLevel);
BOOL WsSetLabelColorFocusedStyle(HWIN hWin, COLOR FocusedBgColor, int FocusedBgOpacityLevel,
                                 COLOR FocusedFgColor);
BOOL WsSetLabelColorNoFocusedStyle(HWIN hWin, COLOR NoFocusedBgColor, int NoFocusedBgOpacityLevel,
                                   COLOR NoFocusedFgColor);
BOOL WsSetLabelTouchSound(HWIN hWin, BOOL bTouchSound);
