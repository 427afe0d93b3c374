// The widget set's system bitmaps: the indicator's transmit animation
// (five kinds of three scenes, 500 ms each) and the virtual-edit keys and
// page number, loaded from the bitmap files the string NV items name
// (235 indicator, 255 virtual edit, 238 edit page) and freed again when
// the system bitmap folder changes or the library stops.
//
// Relies on the resource manager (window bitmaps) and the NV manager.
#pragma once

#include "CWsAnimation.h"  // WsAniScene, the scene record of the animation window
#include "graphics/WmGrpCore.h"

constexpr int WS_ANI_SCENE_COUNT = 3;

extern WsAniScene gAniSceneRxtxData[WS_ANI_SCENE_COUNT];
extern WsAniScene gAniScene3GRxtxData[WS_ANI_SCENE_COUNT];
extern WsAniScene gAniSceneHRxtxData[WS_ANI_SCENE_COUNT];
extern WsAniScene gAniSceneEDGERxtxData[WS_ANI_SCENE_COUNT];
extern WsAniScene gAniSceneGRxtxData[WS_ANI_SCENE_COUNT];

extern WmBitmap* gpbmVeClearNormal;
extern WmBitmap* gpbmVeClearSelect;
extern WmBitmap* gpbmVeClearDisable;
extern WmBitmap* gpbmVeSpaceNormal;
extern WmBitmap* gpbmVeSpaceSelect;
extern WmBitmap* gpbmVeSpaceDisable;
extern WmBitmap* gpbmVeControlRectBGNormal;
extern WmBitmap* gpbmPageNumber;
extern WmBitmap* gpbmLockBitmap;

// Loads the fifteen animation scenes; at the first that does not load,
// logs it, frees them all and answers FALSE.
BOOL __WsLoadUnifiedAniBitmap();
void __WsFreeAniBitmap();
// Loads the animation (its result unchecked) and the seven system bitmaps;
// at the first that does not load, logs it, frees all and answers FALSE.
BOOL __WsLoadSysBitmap();
// Frees every system bitmap that is loaded and nulls its pointer.
void __WsFreeSysBitmap();
