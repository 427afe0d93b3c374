// Window colour table of the widget library (CWsColorConfig, see
// WsConfig.h): WS_COLOR_WINDOW_END RGB565 colours, rebuilt from the system
// colour table at every scheme change. Each colour is either an entry of
// that table or a fixed colour, as the authored data says.
//
// Relies on the generated colour sources (WsConfigData.h) and the system
// base's checks.
#include "SysBase.h"
#include "WsConfig.h"
#include "WsConfigData.h"

static_assert(RSRC_COLOR_TABLE_SIZE == 572, "wsconfig checks colour entries against 572");

WsColorConfig gCurColorConfig;

CWsColorConfig::CWsColorConfig() : m_pTable(&gCurColorConfig) {}

CWsColorConfig* CWsColorConfig::GetInstance() {
  static CWsColorConfig instance;
  return &instance;
}

COLOR CWsColorConfig::GetWindowColor(INT32 id) {
  // The table keeps its bounds: an id outside it reads as 0.
  if (!REQUIRE(id >= 0 && id < WS_COLOR_WINDOW_END)) return 0;
  return static_cast<COLOR>(GetInstance()->m_pTable->windowColor[id]);
}

BOOL CWsColorConfig::InitGlobalColorConfig(const WsColorTable* colorTable) {
  return InitGlobalColorConfigSetting_Touch(colorTable);
}

BOOL CWsColorConfig::InitGlobalColorConfigSetting_Touch(const WsColorTable* colorTable) {
  if (!REQUIRE(colorTable != NULL)) return FALSE;
  UINT32* out = GetInstance()->m_pTable->windowColor;
  for (INT32 id = 0; id < WS_COLOR_WINDOW_END; ++id) {
    const WsColorSource& s = gWsColorSources[id];
    out[id] = s.kind == WS_COLOR_FROM_TABLE ? colorTable->color[s.value] : s.value;
  }
  return TRUE;
}
