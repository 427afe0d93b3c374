// The slider's public names: the style bits of a slider window, its
// notifications, the end-text indexes, the action states of the scale-mark
// slider and the value records and counts of the setting sliders (colour,
// brightness, opacity, font).
//
// Relies on the widget definitions (notify bases) only.
#pragma once

#include "SysTypes.h"
#include "WsDefine.h"

// ---- Style bits of the window style word ------------------------------------------------
constexpr INT32 SLIDE_STYLE_NORMAL = 0x000001;
constexpr INT32 SLIDE_STYLE_REVERSE = 0x000002;
constexpr INT32 SLIDE_STYLE_TOUCH = 0x000004;
constexpr INT32 SLIDE_STYLE_BG_PLAIN = 0x000010;
constexpr INT32 SLIDE_STYLE_BG_TRANSPARENT = 0x000020;
constexpr INT32 SLIDE_STYLE_BG_BORDER = 0x000040;
constexpr INT32 SLIDE_STYLE_LCDBRIGHTNESS = 0x000080;
constexpr INT32 SLIDE_STYLE_TONE_VOLUME = 0x000100;
constexpr INT32 SLIDE_STYLE_PROGRESS_BAR = 0x000200;
constexpr INT32 SLIDE_STYLE_VOLUME = 0x000400;
constexpr INT32 SLIDE_STYLE_VIBE = 0x000800;
constexpr INT32 SLIDE_STYLE_SETTING_COLOR = 0x001000;
constexpr INT32 SLIDE_STYLE_SETTING_BRIGHTNESS = 0x002000;
constexpr INT32 SLIDE_STYLE_SETTING_OPACITY = 0x004000;
constexpr INT32 SLIDE_STYLE_SETTING_FONT = 0x008000;
constexpr INT32 SLIDE_STYLE_SETTING_ON_POPUP = 0x010000;
constexpr INT32 SLIDE_STYLE_SETTING_INDICATOR = 0x020000;
constexpr INT32 SLIDE_STYLE_SETTING_INDICATOR_BG = 0x040000;
constexpr INT32 SLIDE_STYLE_SETTING_EXTRACT_COLOR = 0x080000;
constexpr INT32 SLIDE_STYLE_SCALE_MARK = 0x200000;
constexpr INT32 SLIDE_STYLE_HORIZONTAL = 0x400000;
constexpr INT32 SLIDE_STYLE_VERTICAL = 0x800000;

// The three setting styles whose keys wrap around and repeat.
constexpr INT32 SLIDE_STYLE_SETTING_REPEAT =
    SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_BRIGHTNESS | SLIDE_STYLE_SETTING_OPACITY;

// ---- Notifications (source and destination: the slider) ----------------------------------
constexpr UINT16 SLIDE_NOTIFY_LEVEL_UP = WsNotifyCode(SLIDE_NOTIFY_BASE, 1);    // 0x2001
constexpr UINT16 SLIDE_NOTIFY_LEVEL_DOWN = WsNotifyCode(SLIDE_NOTIFY_BASE, 2);  // 0x2002
constexpr UINT16 SLIDE_NOTIFY_TOUCHED = WsNotifyCode(SLIDE_NOTIFY_BASE, 3);  // 0x2003, param1 pos

enum WsSlideTextIndex : INT32 {
  SLIDE_LEFT_TEXT_INDEX = 0,
  SLIDE_RIGHT_TEXT_INDEX = 1,
};

constexpr int SLIDE_TEXT_MAX = 128;  // UCS-2 characters of a text with its terminator

// Key repeat of the setting sliders: the period of the repeat timer. Each
// tick processes a key and redraws the slider; at one tick a millisecond a
// held key would cross a whole colour or brightness range in a few
// milliseconds, too fast to stop on a value, and the redraws would keep the
// window task busy. 50 ms gives twenty steps a second.
constexpr UINT32 SLIDE_KEY_REPEAT_MS = 50;
// Scrolling label of the bordered and progress looks.
constexpr UINT32 SLIDE_TEXT_SLIDING_MS = 200;

// ---- Scale-mark slider -------------------------------------------------------------------
enum WsSlideActionState : UINT8 {
  SLIDE_ACTION_STATE_NONE = 0,
  SLIDE_ACTION_STATE_MIN_BTN = 1,
  SLIDE_ACTION_STATE_MAX_BTN = 2,
  SLIDE_ACTION_STATE_BEAM = 3,
};
constexpr int SLIDE_SCALE_MARK_HORIZONTAL = 11;  // ticks
constexpr int SLIDE_SCALE_MARK_VERTICAL = 11;

// ---- Setting sliders ---------------------------------------------------------------------
constexpr int SLIDE_RGB_COLOR_ITEM = 60;
constexpr int SLIDE_OPACITY_COLOR_ITEM = 21;
constexpr int SLIDE_BRIGHTNESS_COLOR_ITEM = 41;
constexpr int SLIDE_SET_BRIGHTNESS_BASE = -100;
constexpr int SLIDE_SET_OPACITY_MAX = 100;

struct WsSlideSettingRGBStruct {
  COLOR32 RGBcolor;  // 0xRRGGBB
  int width;         // pixels of its strip
};
struct WsSlideSettingOpacityStruct {
  int opacity;
  int width;
};
struct WsSlideSettingBrightnessStruct {
  int brightness;
  int width;
};
typedef WsSlideSettingRGBStruct WsSlideSettingRGB;
typedef WsSlideSettingOpacityStruct WsSlideSettingOpacity;
typedef WsSlideSettingBrightnessStruct WsSlideSettingBrightness;

// ---- Theme pictures --------------------------------------------------------------------
// Slider pictures (file in string NV item 231) and setting pictures (253),
// by index.
enum WsSlideBitmap : INT32 {
  IDB_SLIDE_BG = 0,
  IDB_SLIDE_MINUS_ICON = 1,
  IDB_SLIDE_MINUS = 3,
  IDB_SLIDE_MUTE_FOCUS = 4,
  IDB_SLIDE_MUTE_UNFOCUS = 5,
  IDB_SLIDE_PLUS = 6,
  IDB_SLIDE_PLUS_ICON = 7,
  IDB_SLIDE_THUMB = 9,
  IDB_SLIDE_VOLUME_CELL = 10,
  IDB_SLIDE_VOLUME_CELL_FOCUS = 11,
  IDB_SLIDE_BORDER_MUTE = 12,
  IDB_SLIDE_BORDER_TONE = 13,
  IDB_SLIDE_BORDER_VIBE = 14,
  IDB_SLIDE_VOLUME14_CELL_FOCUS = 15,
  IDB_SLIDE_VOLUME14_CELL = 16,
  IDB_SLIDE_BRIGHTNESS_THUMB_LEFT = 17,
  IDB_SLIDE_BRIGHTNESS_THUMB_RIGHT = 18,
  IDB_SLIDE_TONE_ICON = 19,
  IDB_SLIDE_TONE_THUMB = 20,
  IDB_SLIDE_TONE_THUMB_LEFT = 21,
  IDB_SLIDE_TONE_THUMB_RIGHT = 22,
  IDB_SLIDE_TONE_TRACK = 23,
  IDB_SLIDE_TONE_VIBE_ICON = 24,
  IDB_SLIDE_TRANSPARENT_TRACK = 25,
  IDB_SLIDE_TRANSPARENT_THUMB = 26,
  IDB_SLIDE_SCALE_TICK_BEAM = 33,
  IDB_SLIDE_SCALE_TICK = 34,
  IDB_SLIDE_SCALE_PLUS = 35,
  IDB_SLIDE_SCALE_PLUS_HELD = 36,
  IDB_SLIDE_SCALE_MINUS = 37,
  IDB_SLIDE_SCALE_MINUS_HELD = 38,
  IDB_SLIDE_SCALE_VERT_BEAM = 39,
  IDB_SLIDE_SCALE_VERT_TICK = 40,
  IDB_SLIDE_SCALE_VERT_PLUS = 41,
  IDB_SLIDE_SCALE_VERT_PLUS_HELD = 42,
  IDB_SLIDE_SCALE_VERT_MINUS = 43,
  IDB_SLIDE_SCALE_VERT_MINUS_HELD = 44,
  IDB_SLIDE_TOUCH_TILE = 45,
  IDB_SLIDE_TOUCH_LEFT = 46,
  IDB_SLIDE_TOUCH_RIGHT = 47,
  IDB_SLIDE_TOUCH_THUMB = 48,
  IDB_SLIDE_TOUCH_THUMB_MOVING = 49,
  IDB_SLIDE_TOUCH_FILL = 50,
  IDB_SLIDE_TOUCH_FILL_START = 51,
};
