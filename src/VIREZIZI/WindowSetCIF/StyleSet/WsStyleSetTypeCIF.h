// The public C records of the style sets, laid out field for field as the
// widget library's classes so that a record pointer is the object itself:
// a style set (WsStyleSet, a CWsStyleSet), one of its forty items
// (WsStyleItem, a CWsStyleSetItem) and the manager record
// (WsStyleSetManager); and the two colour functions that need no set.
//
// Belongs to the widget-set component; relies on the style sets of the
// widget library.
#pragma once

#include <type_traits>

#include "StyleSet/CWsStyleSet.h"

struct tagWsStyle {
  COLOR32 color;       // 0x00RRGGBB
  int brightness;      // -100 .. 100
  int opacity;         // 0 .. 100
  int textStyle;       // WsTextStyle
  COLOR32 outlineRGB;  // outline colour of WS_TEXT_STYLE_OUTLINE_CUSTOM_COLOR
  int intData;
};
typedef tagWsStyle WsStyleItem;

struct WsStyleSet {
  BOOL bPredefined;
  char name[WS_STYLE_SET_NAME_LEN];
  char baseImagePath[WS_STYLE_SET_PATH_LEN];
  // Popup, idle, main menu, dialling font, reserved.
  char additionalImagePath[WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT][WS_STYLE_SET_PATH_LEN];
  int backgroundKind;  // WsStyleBackgroundKind
  int fontType;
  WsStyleItem itemTable[WS_STYLE_SET_MAX_ITEM_COUNT];  // by WsStyleID
  int customData[WS_STYLE_CUSTOM_DATA_MAX_COUNT];
  WmBitmap* generatedBackgroundImage;
  WmBitmap* previewImage;
  WmBitmap* baseImage;
};

typedef StyleSetManager WsStyleSetManager;

static_assert(sizeof(WsStyleItem) == sizeof(CWsStyleSetItem) &&
                  std::is_standard_layout_v<CWsStyleSetItem>,
              "a WsStyleItem is a CWsStyleSetItem");
static_assert(sizeof(WsStyleSet) == sizeof(CWsStyleSet) && std::is_standard_layout_v<CWsStyleSet>,
              "a WsStyleSet is a CWsStyleSet");

// The record as the object and back.
inline CWsStyleSet* WsStyleSetObject(WsStyleSet* p) { return reinterpret_cast<CWsStyleSet*>(p); }
inline const CWsStyleSet* WsStyleSetObject(const WsStyleSet* p) {
  return reinterpret_cast<const CWsStyleSet*>(p);
}
inline WsStyleSet* WsStyleSetRecord(CWsStyleSet* p) { return reinterpret_cast<WsStyleSet*>(p); }
inline CWsStyleSetItem* WsStyleItemObject(WsStyleItem* p) {
  return reinterpret_cast<CWsStyleSetItem*>(p);
}
inline const CWsStyleSetItem* WsStyleItemObject(const WsStyleItem* p) {
  return reinterpret_cast<const CWsStyleSetItem*>(p);
}

// The colour at a brightness of -100 (black) .. 0 (as it is) .. 100;
// 0 (reported) outside that range.
COLOR32 WsGetRGB32ByBrightness(COLOR32 baseColor, int brightness);
// The colour at the brightness `method` derives from the base's
// brightness and `value`.
COLOR32 WsGetDerivativeColor(COLOR32 baseColor, int brightness, WsColorDerivationMethod method,
                             int value);
