// Font table of the widget library (CWsFontConfig, see WsConfig.h): 14
// screen-mode rows of WS_FONT_GLOBAL_END font ids, the rows of 240 x 320 and
// 320 x 240 filled from the authored data at the first GetInstance(), and
// the look-ups as for shapes.
//
// Relies on the generated rows (WsConfigData.h) and the screen-mode
// look-ups of CWsWinSet.
#include <cstring>

#include "CWsWinSet.h"
#include "SysBase.h"
#include "WsConfig.h"
#include "WsConfigData.h"

INT32 gWinSetFontConfig[WS_CONFIG_MAIN_SCREEN_MODES][WS_FONT_GLOBAL_END];

CWsFontConfig::CWsFontConfig() : m_pTable(gWinSetFontConfig) {
  InitGlobalFontConfig_240x320();
  InitGlobalFontConfig_320x240();
}

CWsFontConfig* CWsFontConfig::GetInstance() {
  static CWsFontConfig instance;
  return &instance;
}

void CWsFontConfig::InitGlobalFontConfig_240x320() {
  std::memcpy(m_pTable[WS_SCREEN_MODE_0], gWsFontRows[0], sizeof(gWsFontRows[0]));
}

void CWsFontConfig::InitGlobalFontConfig_320x240() {
  std::memcpy(m_pTable[WS_SCREEN_MODE_1], gWsFontRows[1], sizeof(gWsFontRows[1]));
}

INT32 CWsFontConfig::GetGlobalFont(INT32 id) {
  return GetGlobalFontByScreenMode(id, CWsLibGetMainScreenMode());
}

INT32 CWsFontConfig::GetGlobalFontByWindow(INT32 id, HWIN hWin) {
  return GetGlobalFontByScreenMode(id, CWsLibGetMainScreenMode(hWin));
}

INT32 CWsFontConfig::GetGlobalFontByScreenMode(INT32 id, INT32 mode) {
  // The table keeps its bounds: an id or mode outside it reads as 0.
  if (!REQUIRE(id >= 0 && id < WS_FONT_GLOBAL_END && mode >= 0 &&
               mode < WS_CONFIG_MAIN_SCREEN_MODES))
    return 0;
  return GetInstance()->m_pTable[mode][id];
}
