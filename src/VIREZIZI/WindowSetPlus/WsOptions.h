// Options of the widget set: the NV items it owns that the system's NV
// catalogue (NvItemIds.h) does not name. Items the catalogue holds are used
// by their catalogue names; only the widget set's own profile items, which
// have no catalogue row, are named here.
//
// Depends on nothing else.
#pragma once

// Integer items of the widget set's NV profile (WsProfile.h) that carry a
// computed value rather than a single shape.
constexpr int NV_WS_PROFILE_VERSION = 451;             // profile version (NV_WINDOWSET_VERSION)
constexpr int NV_WS_SEC_INDI_TIME_X = 1091;            // x of the second indicator row's clock
constexpr int NV_WS_SEC_INDI_MSG_X = 1092;             // x of its four message icons
constexpr int NV_WS_SEC_INDI_REMAINBYTE_WIDTH = 1093;  // width of its remaining count
constexpr int NV_WS_FONT_MAIN = 1109;                  // font id of WS_FONT_MAIN
constexpr int NV_WS_FONT_EDITAREA_TEXT = 1110;         // font id of WS_FONT_EDITAREA_TEXT
constexpr int NV_WS_FONT_MENUBOX = 1111;               // font id of WS_FONT_MENUBOX
constexpr int NV_WS_PROFILE_LCD_TYPE = 1113;           // LCD type the profile was written for
