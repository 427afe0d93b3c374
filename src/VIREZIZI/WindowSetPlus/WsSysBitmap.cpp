// Loading and freeing the widget set's system bitmaps (WsSysBitmap.h).
// Which picture of which file each global takes is a table; a failed load
// names the global in its log line.
//
// Relies on the resource manager (_RsrcLoadWindowBitmap, RsrcFreeBitmapEx)
// and the NV manager (file names).
#include "WsSysBitmap.h"

#include <cstdio>

#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsDefine.h"

WsAniScene gAniSceneRxtxData[WS_ANI_SCENE_COUNT] = {};
WsAniScene gAniScene3GRxtxData[WS_ANI_SCENE_COUNT] = {};
WsAniScene gAniSceneHRxtxData[WS_ANI_SCENE_COUNT] = {};
WsAniScene gAniSceneEDGERxtxData[WS_ANI_SCENE_COUNT] = {};
WsAniScene gAniSceneGRxtxData[WS_ANI_SCENE_COUNT] = {};

WmBitmap* gpbmVeClearNormal = nullptr;
WmBitmap* gpbmVeClearSelect = nullptr;
WmBitmap* gpbmVeClearDisable = nullptr;
WmBitmap* gpbmVeSpaceNormal = nullptr;
WmBitmap* gpbmVeSpaceSelect = nullptr;
WmBitmap* gpbmVeSpaceDisable = nullptr;
WmBitmap* gpbmVeControlRectBGNormal = nullptr;
WmBitmap* gpbmPageNumber = nullptr;
WmBitmap* gpbmLockBitmap = nullptr;

namespace {
constexpr int WS_ANI_SCENE_DURATION = 500;

struct AniKind {
  WsAniScene* scenes;
  const char* name;
  INT32 first;  // picture index of scene 0; scenes 1 and 2 follow
};
const AniKind kAniKinds[] = {
    {gAniSceneRxtxData, "gAniSceneRxtxData", 136},
    {gAniScene3GRxtxData, "gAniScene3GRxtxData", 93},
    {gAniSceneHRxtxData, "gAniSceneHRxtxData", 78},
    {gAniSceneEDGERxtxData, "gAniSceneEDGERxtxData", 83},
    {gAniSceneGRxtxData, "gAniSceneGRxtxData", 88},
};

struct SysBitmap {
  WmBitmap** ppBitmap;
  const char* name;
  int nvFile;
  INT32 index;
};
const SysBitmap kSysBitmaps[] = {
    {&gpbmVeClearNormal, "gpbmVeClearNormal", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 0},
    {&gpbmVeClearSelect, "gpbmVeClearSelect", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 1},
    {&gpbmVeClearDisable, "gpbmVeClearDisable", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 2},
    {&gpbmVeSpaceNormal, "gpbmVeSpaceNormal", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 3},
    {&gpbmVeSpaceSelect, "gpbmVeSpaceSelect", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 4},
    {&gpbmVeSpaceDisable, "gpbmVeSpaceDisable", NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, 5},
    {&gpbmPageNumber, "gpbmPageNumber", NV_SI_WINSET_EDITPAGE_BITMAP_FILE, 0},
};
// Freed by __WsFreeSysBitmap besides the loaded ones above.
WmBitmap** const kOtherSysBitmaps[] = {&gpbmVeControlRectBGNormal, &gpbmLockBitmap};

void FreeBitmap(WmBitmap** pp) {
  if (*pp != nullptr) RsrcFreeBitmapEx(*pp, __FILE__, __LINE__);
  *pp = nullptr;
}
}  // namespace

void __WsFreeAniBitmap() {
  for (const AniKind& k : kAniKinds)
    for (int i = 0; i < WS_ANI_SCENE_COUNT; ++i) FreeBitmap(&k.scenes[i].pbmScene);
}

BOOL __WsLoadUnifiedAniBitmap() {
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_INDICATOR_BITMAP_FILE, file);
  for (const AniKind& k : kAniKinds)
    for (int i = 0; i < WS_ANI_SCENE_COUNT; ++i) k.scenes[i].duration = WS_ANI_SCENE_DURATION;
  for (const AniKind& k : kAniKinds) {
    for (int i = 0; i < WS_ANI_SCENE_COUNT; ++i) {
      k.scenes[i].pbmScene = file[0] != '\0' ? _RsrcLoadWindowBitmap(file, k.first + i) : nullptr;
      if (k.scenes[i].pbmScene == nullptr) {
        SysDebugPrintf(WS_CODE_ERR,
                       "__WsLoadUnifiedAniBitmap: fail to load the bitmap[%s[%d].pbmScene]\n",
                       k.name, i);
        __WsFreeAniBitmap();
        return FALSE;
      }
    }
  }
  return TRUE;
}

BOOL __WsLoadSysBitmap() {
  __WsLoadUnifiedAniBitmap();
  for (const SysBitmap& b : kSysBitmaps) {
    char file[NV_STR_LEN_MAX + 1] = {};
    NvGetString(b.nvFile, file);
    // A file name never set loads nothing (the resource manager would take
    // the bare folder for a file).
    *b.ppBitmap = file[0] != '\0' ? _RsrcLoadWindowBitmap(file, b.index) : nullptr;
    if (*b.ppBitmap == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "__WsLoadSysBitmap: %s Bitmap Pointer is Null\n", b.name);
      __WsFreeSysBitmap();
      return FALSE;
    }
  }
  return TRUE;
}

void __WsFreeSysBitmap() {
  __WsFreeAniBitmap();
  for (const SysBitmap& b : kSysBitmaps) FreeBitmap(b.ppBitmap);
  for (WmBitmap** pp : kOtherSysBitmaps) FreeBitmap(pp);
}
