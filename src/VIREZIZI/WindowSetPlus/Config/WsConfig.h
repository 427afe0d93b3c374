// Shape, colour and font configuration of the widget library: the four
// process-wide tables every widget takes its sizes, positions, colours and
// fonts from, each behind a small singleton.
//
//   CWsShapeConfig     main-display shapes, WsShapeGlobal ids, one row per
//                      WsMainScreenMode (rows 0: 240 x 320, 1: 320 x 240
//                      filled; the other modes stay 0)
//   CWsSubShapeConfig  sub-display main-window shapes, MainLiteShape ids,
//                      one row per WsSubScreenMode (all six filled)
//   CWsColorConfig     window colours, WsColorWindow ids, rebuilt from the
//                      system colour table at every scheme change
//   CWsFontConfig      fonts, WsFontWinset ids, rows as for shapes
//
// The shape, sub-shape and font tables are filled at the first
// GetInstance() of their class and not changed afterwards. The values and
// the id names are data (data/WindowSet/*.wscfg.txt), turned into the
// generated WsConfigIds.h and WsConfigTables.cpp at build time.
//
// An id (or mode) outside its table is a REQUIRE report and reads as 0.
//
// Relies on the resource manager's colour table type, the screen-mode
// look-ups of CWsWinSet.h.
#pragma once

#include "RsrcMgr.h"
#include "SysTypes.h"
#include "WsConfigIds.h"

constexpr INT32 WS_CONFIG_MAIN_SCREEN_MODES = 14;  // rows of the shape and font tables
constexpr INT32 WS_CONFIG_SUB_SCREEN_MODES = 6;    // rows of the sub-display table

// The window colour table: RGB565 colours held in 32 bits.
struct WsColorConfig {
  UINT32 windowColor[WS_COLOR_WINDOW_END];
};

extern INT32 gGlobalShapeConfig[WS_CONFIG_MAIN_SCREEN_MODES][WS_SHAPE_GLOBAL_END];
extern INT32 gMainLiteShapeConfig[WS_CONFIG_SUB_SCREEN_MODES][WS_SHAPE_MAINLITE_END];
extern WsColorConfig gCurColorConfig;
extern INT32 gWinSetFontConfig[WS_CONFIG_MAIN_SCREEN_MODES][WS_FONT_GLOBAL_END];

class CWsShapeConfig {
 public:
  static CWsShapeConfig* GetInstance();

  // Value of `id` for the screen mode of SCREEN_0. Also the resource
  // manager's shape callback (forms refer to shape values through it).
  static INT32 GetGlobalShape(INT32 id);
  // Value of `id` for the screen mode of the window's screen rectangle: a
  // landscape window on a portrait display reads the 320 x 240 row.
  static INT32 GetGlobalShapeByWindow(INT32 id, HWIN hWin);
  // Value of `id` in row `mode` (0 for the rows not filled).
  static INT32 GetGlobalShapeByScreenMode(INT32 id, INT32 mode);

  void InitGlobalShapeConfig_240x320();
  void InitGlobalShapeConfig_320x240();

 private:
  CWsShapeConfig();
  INT32 (*m_pTable)[WS_SHAPE_GLOBAL_END];
};

class CWsSubShapeConfig {
 public:
  static CWsSubShapeConfig* GetInstance();

  // Value of `id` for the sub-display mode of SCREEN_1.
  static INT32 GetGlobalMainLiteShape(INT32 id);
  // Value of `id` in row `mode` (a WsSubScreenMode).
  static INT32 GetGlobalMainLiteShapeBySubScreenMode(INT32 id, INT32 mode);

  // Rows 0 to 5 in this order.
  void InitGlobalSubShapeConfig();
  void InitGlobalSubShapeConfig_128x128();
  void InitGlobalSubShapeConfig_96x96();
  void InitGlobalSubShapeConfig_128x32();
  void InitGlobalSubShapeConfig_96x64();
  void initGlobalSubShapeConfig_240x320();
  void InitGlobalSubShapeConfig_320x240();

 private:
  CWsSubShapeConfig();
  INT32 (*m_pTable)[WS_SHAPE_MAINLITE_END];
};

class CWsColorConfig {
 public:
  // Only points at the table; InitGlobalColorConfig fills it.
  static CWsColorConfig* GetInstance();

  static COLOR GetWindowColor(INT32 id);
  // Rebuilds every window colour from a system colour table; FALSE (and
  // nothing changed) for a null table.
  static BOOL InitGlobalColorConfig(const WsColorTable* colorTable);
  static BOOL InitGlobalColorConfigSetting_Touch(const WsColorTable* colorTable);

 private:
  CWsColorConfig();
  WsColorConfig* m_pTable;
};

class CWsFontConfig {
 public:
  static CWsFontConfig* GetInstance();

  static INT32 GetGlobalFont(INT32 id);
  static INT32 GetGlobalFontByWindow(INT32 id, HWIN hWin);
  static INT32 GetGlobalFontByScreenMode(INT32 id, INT32 mode);

  void InitGlobalFontConfig_240x320();
  void InitGlobalFontConfig_320x240();

 private:
  CWsFontConfig();
  INT32 (*m_pTable)[WS_FONT_GLOBAL_END];
};
