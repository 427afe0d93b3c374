// Main-display shape table of the widget library (CWsShapeConfig, see
// WsConfig.h): 14 screen-mode rows of WS_SHAPE_GLOBAL_END values, the rows of
// 240 x 320 and 320 x 240 filled from the authored data at the first
// GetInstance(), and the look-ups by the main screen's mode, by a window's
// screen rectangle and by a given mode.
//
// Relies on the generated rows (WsConfigData.h) and the screen-mode
// look-ups of CWsWinSet.
#include <cstring>

#include "CWsWinSet.h"
#include "SysBase.h"
#include "WsConfig.h"
#include "WsConfigData.h"

INT32 gGlobalShapeConfig[WS_CONFIG_MAIN_SCREEN_MODES][WS_SHAPE_GLOBAL_END];

CWsShapeConfig::CWsShapeConfig() : m_pTable(gGlobalShapeConfig) {
  InitGlobalShapeConfig_240x320();
  InitGlobalShapeConfig_320x240();
}

CWsShapeConfig* CWsShapeConfig::GetInstance() {
  static CWsShapeConfig instance;
  return &instance;
}

void CWsShapeConfig::InitGlobalShapeConfig_240x320() {
  std::memcpy(m_pTable[WS_SCREEN_MODE_0], gWsShapeRows[0], sizeof(gWsShapeRows[0]));
}

void CWsShapeConfig::InitGlobalShapeConfig_320x240() {
  std::memcpy(m_pTable[WS_SCREEN_MODE_1], gWsShapeRows[1], sizeof(gWsShapeRows[1]));
}

INT32 CWsShapeConfig::GetGlobalShape(INT32 id) {
  return GetGlobalShapeByScreenMode(id, CWsLibGetMainScreenMode());
}

INT32 CWsShapeConfig::GetGlobalShapeByWindow(INT32 id, HWIN hWin) {
  return GetGlobalShapeByScreenMode(id, CWsLibGetMainScreenMode(hWin));
}

INT32 CWsShapeConfig::GetGlobalShapeByScreenMode(INT32 id, INT32 mode) {
  // The table keeps its bounds: an id or mode outside it reads as 0.
  if (!REQUIRE(id >= 0 && id < WS_SHAPE_GLOBAL_END && mode >= 0 &&
               mode < WS_CONFIG_MAIN_SCREEN_MODES))
    return 0;
  return GetInstance()->m_pTable[mode][id];
}
