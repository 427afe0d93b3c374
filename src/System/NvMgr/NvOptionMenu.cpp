// Option-menu tables of the settings screens: for each option-menu entry the
// module that handles it and the dispatch action and parameters to send.
// Both tables hold the same 29 entries in menu-id order, then a record whose
// menuID is OPTION_MENU_MAX (32) that ends the walk, then two empty records.
// The string and bitmap ids belong to the settings application's resources
// and are 0 here. Relies on the system base's debug print.
#include <cstring>

#include "NvMgr.h"

#define OPTION_ROW(menu, did, action, p1, p2) \
  { (menu), 0, 0, 0, 0, 0, 0, 0, (did), (action), (p1), (p2) }

#define OPTION_MENU_ROWS                                                       \
  OPTION_ROW(OPTION_MENU_SETTING_OFFLINE_ON_OFF, 0x111000, 0x11100076, 0, 0),  \
      OPTION_ROW(OPTION_MENU_BLUETOOTH, 0x111090, 0x11109002, 0, 0),           \
      OPTION_ROW(OPTION_MENU_MSG_SMS_WRITE, 0x111100, 0x11110001, 1233, 47),   \
      OPTION_ROW(OPTION_MENU_MSG_INBOX, 0x111100, 0x11110001, 1233, 32),       \
      OPTION_ROW(OPTION_MENU_CT_SEARCH, 0x111010, 0x11101005, 0, 0),           \
      OPTION_ROW(OPTION_MENU_SETTING_WALLPAPAER, 0x111000, 0x11100015, 0, 76), \
      OPTION_ROW(OPTION_MENU_ORG_CALENDAR, 0x111020, 0x11102002, 0, 76),       \
      OPTION_ROW(OPTION_MENU_ORG_IMPORTANT, 0x111020, 0x11102008, 0, 0),       \
      OPTION_ROW(OPTION_MENU_ORG_PRIVATE, 0x111020, 0x11102009, 0, 0),         \
      OPTION_ROW(OPTION_MENU_ORG_SCHEDULE, 0x111020, 0x11102005, 0, 0),        \
      OPTION_ROW(OPTION_MENU_ORG_ANNIVERSARY, 0x111020, 0x11102006, 0, 0),     \
      OPTION_ROW(OPTION_MENU_ORG_HOLIDAY, 0x111020, 0x11102007, 0, 0),         \
      OPTION_ROW(OPTION_MENU_ORG_TO_DO, 0x111020, 0x1110200A, 0, 76),          \
      OPTION_ROW(OPTION_MENU_ORG_MENU_LIST, 0x111020, 0x1110200B, 0, 0),       \
      OPTION_ROW(OPTION_MENU_MX, 0x111240, 0x11124000, 0, 0),                  \
      OPTION_ROW(OPTION_MENU_MP, 0x111210, 0x11121000, 0, 0),                  \
      OPTION_ROW(OPTION_MENU_SETTING_MODE, 0x111009, 0x11100950, 12, 0),       \
      OPTION_ROW(OPTION_MENU_SETTING, 0x111000, 0x11100014, 0, 119),           \
      OPTION_ROW(OPTION_MENU_ALARM_WAKEUP, 0x111020, 0x11102012, 0, 0),        \
      OPTION_ROW(OPTION_MENU_VOICE_MEMO, 0x111260, 0x11126000, 0, 0),          \
      OPTION_ROW(OPTION_MENU_EXTRA_CONVERTER, 0x111060, 0x11106001, 2, 0),     \
      OPTION_ROW(OPTION_MENU_EXTRA_WCLOCK, 0x111000, 0x111000D0, 0, 0),        \
      OPTION_ROW(OPTION_MENU_EXTRA_CALCULATOR, 0x111060, 0x11106000, 2, 0),    \
      OPTION_ROW(OPTION_MENU_SAT, 0x111040, 0x11104003, 0, 76),                \
      OPTION_ROW(OPTION_MENU_MSG, 0x111100, 0x11110001, 1233, 0),              \
      OPTION_ROW(OPTION_MENU_BR, 0x111110, 0x11111001, 2, 0),                  \
      OPTION_ROW(OPTION_MENU_CAMERA, 0x111200, 0x11120001, 0, 0),              \
      OPTION_ROW(OPTION_MENU_GOOGLE, 0x111030, 0x11103013, 0, 72),             \
      OPTION_ROW(OPTION_MENU_MY_MENU_SETTING, 0x111000, 0x111000FB, 0, 0),     \
      OPTION_ROW(OPTION_MENU_MAX, 0, 0, 0, 0), OPTION_ROW(0, 0, 0, 0, 0),      \
      OPTION_ROW(0, 0, 0, 0, 0)

const SettingOptionMenuInfo gSettingOptionMenuInfo[OPTION_MENU_TABLE_SIZE] = {OPTION_MENU_ROWS};
const PshSetOptionMenuInfo gPshSetOptionMenuInfo[OPTION_MENU_TABLE_SIZE] = {OPTION_MENU_ROWS};

static BOOL Lookup(const SettingOptionMenuInfo* table, int menuID, SettingOptionMenuInfo* pInfo,
                   const char* szFailText) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  std::memset(pInfo, 0, sizeof(*pInfo));
  for (int i = 0; i < OPTION_MENU_TABLE_SIZE; ++i) {
    if (table[i].menuID == menuID) {
      *pInfo = table[i];
      return TRUE;
    }
    if (table[i].menuID == OPTION_MENU_MAX) break;
  }
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_NVMGR), szFailText, menuID);
  return FALSE;
}

BOOL SettingOptionMenuGetInfo(int menuID, SettingOptionMenuInfo* pInfo) {
  return Lookup(gSettingOptionMenuInfo, menuID, pInfo,
                "SettingOptionMenuGetInfo: Menu ID(%d) cannot be found!\n");
}

BOOL PshSetOptionMenuGetInfo(int menuID, PshSetOptionMenuInfo* pInfo) {
  return Lookup(gPshSetOptionMenuInfo, menuID, pInfo,
                "PshSetOptionMenuGetInfo: Menu ID(%d) cannot be found!\n");
}
