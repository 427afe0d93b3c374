// Sub-display main-window shape table of the widget library
// (CWsSubShapeConfig, see WsConfig.h): six sub-screen-mode rows of
// WS_SHAPE_MAINLITE_END values, all filled from the authored data at the
// first GetInstance(), and the look-up by the sub screen's mode.
//
// Relies on the generated rows (WsConfigData.h) and the screen-mode
// look-ups of CWsWinSet.
#include <cstring>

#include "CWsWinSet.h"
#include "SysBase.h"
#include "WsConfig.h"
#include "WsConfigData.h"

INT32 gMainLiteShapeConfig[WS_CONFIG_SUB_SCREEN_MODES][WS_SHAPE_MAINLITE_END];

namespace {

// Authored row k goes to sub-screen mode k.
void CopyRow(INT32 (*table)[WS_SHAPE_MAINLITE_END], int k) {
  std::memcpy(table[k], gWsSubShapeRows[k], sizeof(gWsSubShapeRows[k]));
}

}  // namespace

CWsSubShapeConfig::CWsSubShapeConfig() : m_pTable(gMainLiteShapeConfig) {
  InitGlobalSubShapeConfig();
}

CWsSubShapeConfig* CWsSubShapeConfig::GetInstance() {
  static CWsSubShapeConfig instance;
  return &instance;
}

void CWsSubShapeConfig::InitGlobalSubShapeConfig() {
  InitGlobalSubShapeConfig_128x128();
  InitGlobalSubShapeConfig_96x96();
  InitGlobalSubShapeConfig_128x32();
  InitGlobalSubShapeConfig_96x64();
  initGlobalSubShapeConfig_240x320();
  InitGlobalSubShapeConfig_320x240();
}

void CWsSubShapeConfig::InitGlobalSubShapeConfig_128x128() { CopyRow(m_pTable, 0); }
void CWsSubShapeConfig::InitGlobalSubShapeConfig_96x96() { CopyRow(m_pTable, 1); }
void CWsSubShapeConfig::InitGlobalSubShapeConfig_128x32() { CopyRow(m_pTable, 2); }
void CWsSubShapeConfig::InitGlobalSubShapeConfig_96x64() { CopyRow(m_pTable, 3); }
void CWsSubShapeConfig::initGlobalSubShapeConfig_240x320() { CopyRow(m_pTable, 4); }
void CWsSubShapeConfig::InitGlobalSubShapeConfig_320x240() { CopyRow(m_pTable, 5); }

INT32 CWsSubShapeConfig::GetGlobalMainLiteShape(INT32 id) {
  return GetGlobalMainLiteShapeBySubScreenMode(id, CWsLibGetSubScreenMode());
}

INT32 CWsSubShapeConfig::GetGlobalMainLiteShapeBySubScreenMode(INT32 id, INT32 mode) {
  // The table keeps its bounds: an id or mode outside it reads as 0.
  if (!REQUIRE(id >= 0 && id < WS_SHAPE_MAINLITE_END && mode >= 0 &&
               mode < WS_CONFIG_SUB_SCREEN_MODES))
    return 0;
  return GetInstance()->m_pTable[mode][id];
}
