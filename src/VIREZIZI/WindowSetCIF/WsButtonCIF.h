// The push button's flat functions: creation from a C event map (by
// rectangle or by layout form) and the button's text, pictures, alignment,
// styles, colours and text area, reached through the button's window
// handle. A handle that is not a live push button gives the failure value
// without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the push button widget.
#pragma once

#include "CWsTouchButton.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// The new button's handle; -1, with the line "WsCreateButton: Create is
// failed!", when no button could be made.
HWIN WsCreateButton(HWIN hWinParent, WsButtonStyle buttonStyle, int rectX, int rectY, int rectW,
                    int rectH, WmEventMapEntry* pEventMap);
// The same in the rectangle of a layout form's item (relative to the
// parent); the form is bound to the new button.
HWIN WsCreateButtonForm(HWIN hWinParent, WsButtonStyle buttonStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap);

// ---- Text ----
BOOL WsSetButtonText(HWIN hWin, MCHAR* mszText);
// Copies the text (at most BUTTON_TEXT_LENGTH cells, terminator included).
BOOL WsGetButtonText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetButtonTextOutline(HWIN hWin, BOOL bOutlineText, COLOR fgOutlineColor);
BOOL WsGetButtonTextOutline(HWIN hWin, BOOL* bOutlineText, COLOR* fgOutlineColor);
BOOL WsSetButtonTextArea(HWIN hWin, WmRect rect);
BOOL WsGetButtonTextArea(HWIN hWin, WmRect* pRect);

// ---- Pictures ----
BOOL WsSetButtonBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptPressed,
                       WmBitmap* pbmPressed);
BOOL WsSetButtonBitmapEx(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptPressed,
                         WmBitmap* pbmPressed, WmPoint* pptKeyFocused, WmBitmap* pbmKeyFocused);
BOOL WsGetButtonBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptPressed,
                       WmBitmap** pbmPressed);
BOOL WsSetButtonBgBitmap(HWIN hWin, WmBitmap* pbmBgNormal, WmBitmap* pbmBgPressed);
BOOL WsGetButtonBgBitmap(HWIN hWin, WmBitmap** pbmBgNormal, WmBitmap** pbmBgPressed);
BOOL WsSetButtonDisableBitmap(HWIN hWin, WmPoint* ptDisable, WmBitmap* pbmDisable);
BOOL WsGetButtonDisableBitmap(HWIN hWin, WmPoint* pptDisable, WmBitmap** pbmDisable);

// ---- Alignment, styles, colours ----
BOOL WsSetButtonAlign(HWIN hWin, WsButtonAlignStyle alignH, WsButtonAlignStyle alignV);
BOOL WsGetButtonAlign(HWIN hWin, WsButtonAlignStyle* pAlignH, WsButtonAlignStyle* pAlignV);
BOOL WsSetButtonBgStyle(HWIN hWin, WsButtonBgStyle bgStyle);
// The background style; (WsButtonBgStyle)-1 for a handle that is no button.
WsButtonBgStyle WsGetButtonBgStyle(HWIN hWin);
BOOL WsSetButtonFgStyle(HWIN hWin, WsButtonFgStyle fgStyle);
// The foreground style; (WsButtonFgStyle)-1 for a handle that is no button.
WsButtonFgStyle WsGetButtonFgStyle(HWIN hWin);
BOOL WsSetButtonColor(HWIN hWin, WsButtonColorType type, COLOR color);
BOOL WsGetButtonColor(HWIN hWin, WsButtonColorType type, COLOR* color);

// Soft-key icons take no colour of their own here: does nothing, TRUE.
BOOL _WsSetSoftKeyIconColor(HWIN hButtonWin, COLOR fontColor);

// The largest of the button fonts WS_FONT_BUTTON, WS_FONT_BUTTON_1 and
// WS_FONT_BUTTON_2 in which the text fits areaW less the gap
// WS_SHAPE_BUTTON_OPTIMIZE_FONT_GAP, else WS_FONT_BUTTON_3: a font id of
// the font table, not a font handle. An empty (or null) text gives
// WS_FONT_BUTTON. bBold and hWin are not used.
HFNT WsGetButtonOptimizedFont(MCHAR* pmszText, int areaW, BOOL bBold, HWIN hWin);
