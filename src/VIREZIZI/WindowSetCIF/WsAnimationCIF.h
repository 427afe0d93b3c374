// The flat functions of the animation window: creating one from plain
// scenes (one position for all) or extended scenes (each at its own
// position), directly or in a layout form, and starting, pausing,
// stopping and tuning it by window handle.
//
// The create functions report a parent that is not a window, a negative
// size, no scenes and a null scene array as REQUIRE reports and answer -1;
// the other functions answer FALSE without a report for a handle that is
// not a live animation window.
//
// Belongs to the widget-set component; relies on the animation window and
// the flat-function frame.
#pragma once

#include "CWsAnimation.h"

HWIN WsCreateAnimation(HWIN hWinParent, int x, int y, int w, int h, int posX, int posY,
                       COLOR bgColor, COLOR chromakeyColor, int sceneCount, WsAniScene* pScenes,
                       WmEventMapEntry* pEventMap);
HWIN WsCreateAnimationEx(HWIN hWinParent, int x, int y, int w, int h, COLOR bgColor,
                         COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx, int screen,
                         WmEventMapEntry* pEventMap);
HWIN WsCreateAnimationForm(HWIN hWinParent, int did, int form, int item, int posX, int posY,
                           COLOR bgColor, COLOR chromakeyColor, int sceneCount, WsAniScene* pScenes,
                           WmEventMapEntry* pEventMap);
HWIN WsCreateAnimationExForm(HWIN hWinParent, int did, int form, int item, COLOR bgColor,
                             COLOR chromakeyColor, int sceneCount, WsAniSceneEx* pScenesEx,
                             int screen, WmEventMapEntry* pEventMap);

BOOL WsStartAnimation(HWIN hWin, BOOL bShow);
BOOL WsStopAnimation(HWIN hWin);
BOOL WsPauseAnimation(HWIN hWin);
// Shows every scene once per round, `repeat` rounds, without a timer.
BOOL WsPlayAnimation(HWIN hWin, int repeat);
BOOL WsSetAnimationRepeatCount(HWIN hWin, int repeat);
BOOL WsSetAnimationBitsPerPixel(HWIN hWin, int bitsPerPixel);
BOOL WsGetAnimationBitsPerPixel(HWIN hWin, int* pBitsPerPixel);
BOOL WsSetAnimationUserGC(HWIN hWin, HGC hUserGC);
// Captures the screen area behind the window again.
BOOL WsSetAnimationBackground(HWIN hWin, BOOL bPreseveBg);
