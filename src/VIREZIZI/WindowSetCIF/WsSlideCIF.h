// The slider's flat functions: creation from a C event map (by rectangle
// or by layout form) and the slider's range, position, texts, level count,
// mute and key states, the setting sliders' colour, brightness, opacity
// and font values, and its transparent background, reached through its
// window handle. A handle that is not a live slider gives 0 (FALSE)
// without a report.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the slider widget.
#pragma once

#include "CWsSlide.h"
#include "WsFunctionFrame.h"

// The new slider's handle; -1, with the line "WsCreateSlide: Create is
// failed!", when none could be made.
HWIN WsCreateSlide(HWIN hWinParent, int slideStyle, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap);
HWIN WsCreateSlideForm(HWIN hWinParent, int slideStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap);

BOOL WsSetSlideRange(HWIN hWin, int posMin, int posMax);
BOOL WsGetSlideRange(HWIN hWin, int* pPosMin, int* pPosMax);
BOOL WsSetSlidePos(HWIN hWin, int posCur);
int WsGetSlidePos(HWIN hWin);
BOOL WsSetSlideText(HWIN hWin, MCHAR* mszText);
BOOL WsGetSlideText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetSlideTextIndex(HWIN hWin, WsSlideTextIndex slideTextIndex, MCHAR* mszTextIndex);
BOOL WsGetSlideTextIndex(HWIN hWin, WsSlideTextIndex slideTextIndex, MCHAR* pmszTextIndex);
BOOL WsSetSlideLevelNumber(HWIN hWin, int levelNumber);
BOOL WsGetSlideLevelNumber(HWIN hWin, int* pLevelNumber);
BOOL WsSetSlideMute(HWIN hWin, BOOL bMute);
BOOL WsGetSlideMute(HWIN hWin, BOOL* pbMute);
BOOL WsSetSlideEnable(HWIN hWin, BOOL bKeyEnable);
BOOL WsGetSlideEnable(HWIN hWin, BOOL* pbKeyEnable);

// ---- Setting sliders ----
COLOR32 WsGetSlideSettingRGB(HWIN hWin);
int WsGetSlideSettingBrightness(HWIN hWin);
int WsGetSlideSettingOpacity(HWIN hWin);
COLOR32 WsGetSlideSettingRGBWithBrightness(HWIN hWin);
int WsGetSlideSettingFont(HWIN hWin);
BOOL WsSetSlideSettingRGB(HWIN hWin, COLOR32 color);
BOOL WsSetSlideSettingExtractedRGB(HWIN hWin, COLOR32 color);
BOOL WsSetSlideTransparentBgBitmap(HWIN hWin, WmBitmap* pBitmap);
