// Factory defaults of the NV items and the default procedure (OemNvReset).
//
// 567 integer items and 250 string items receive a default: every named
// integer of the system table except the flash and modem items (446), the
// application integers 1117-1235 with NV_SI_NETWORK_MODE and
// NV_SI_QUICK_ACCESS_SLIDER (121); every named string of the system table
// except the modem and flash strings (203) and the application strings
// 266-312 (47). Unnamed items and the flash and modem items are never
// touched by a reset. Values not listed in the table below are 0 or "".
// Relies on the NV manager core's set and flush paths (the caller holds the
// NV mutex where there is one).
#include "NvInternal.h"
#include "NvMgr.h"

namespace {

struct NvIntDefault {
  UINT32 id;
  INT32 value;
};

struct NvStrDefault {
  UINT32 id;
  const char* value;
};

// Integer defaults other than 0. Three items depend on a feature item and
// are computed in IntDefault().
constexpr NvIntDefault kIntDefaults[] = {
    {NV_SI_LOCALE_LANGUAGE, 1},
    {NV_SI_LOCALE_NOSIM_LANGUAGE, 1},
    {NV_SI_LOCALE_INPUT_LANGUAGE, 1},
    {NV_SI_LOCALE_TIME_FORMAT, 4096},
    {NV_SI_LOCALE_DATE_FORMAT, 16},
    {NV_SI_SYSTEM_VERSION, NV_SYSTEM_VERSION_CURRENT},
    {NV_SI_MODE_DEFAULT_MSG_ALERT_TONE_TYPE, 2},
    {NV_SI_MODE_DEFAULT_EMAIL_ALERT_TONE_TYPE, 2},
    {NV_SI_MODE_DEFAULT_IM_ALERT_TONE_TYPE, 2},
    {NV_SI_MODE_PREV_TYPE, 3},
    {NV_SI_MODE_TONE_VOLUME, 80},
    {NV_SI_MODE_CALL_VIBRATION_LEVEL, 84},
    {NV_SI_POWER_ON_ALERT, 1},
    {NV_SI_POWER_OFF_ALERT, 1},
    {NV_SI_MODE_KEYPAD_VOLUME, 48},
    {NV_SI_MODE_PHONE_VIBRATION_LEVEL, 52},
    {NV_SI_SYSTEM_DEBUG_STATE, 1},
    {NV_SI_LCD_CONTRAST, 8},
    {NV_SI_PHONE_SLEEP, 30},
    {NV_SI_PHONE_DIM, 5},
    {NV_SI_COVER_PHONE_SLEEP, 10},
    {NV_SI_COVER_PHONE_DIM, 5},
    {NV_SI_CONTINUE_OPERATION, 1},
    {NV_SI_OPERATOR_COUNTRY, 17},
    {NV_SI_POWERON_ATTACH, 1},
    {NV_SI_VIBRATION_FB_INTENSITY_LEVEL, 100},
    {NV_SI_APP_VERSION, 100},
    {NV_SI_APP_FEATURE_GOOGLE_SEARCH, 1},
    {NV_SI_NETWORK_MODE, 4},
    {NV_SI_QUICK_ACCESS_SLIDER, -1},
};

constexpr const char* kRingTone = "/SystemFS/Media/Sounds/Corvane Tune.mp3";
constexpr const char* kMsgTone = "/System/MediaSet/Sound/MessageAlert/Message incoming 01.wav";
constexpr const char* kKeyTone = "/System/MediaSet/Sound/KeyTone/Feltrim";

constexpr NvStrDefault kStrDefaults[] = {
    {NV_SI_MODE_DEFAULT_RING_TONE, kRingTone},
    {NV_SI_MODE_RING_TONE, kRingTone},
    {NV_SI_MODE_DEFAULT_MSG_ALERT_TONE, kMsgTone},
    {NV_SI_MODE_MSG_ALERT_TONE, kMsgTone},
    {NV_SI_MODE_CALL_VIB_PATTERN, "/System/MediaSet/Vibration/IncomingCall/manner mode 1.ivt"},
    {NV_SI_MODE_MSG_VIB_PATTERN, "/System/MediaSet/Vibration/MessageAlert/Message alert 01.ivt"},
    {NV_SI_MODE_KEYPAD_TONE_CLASS, kKeyTone},
    {NV_SI_KEYPAD_TONE_CLASS_MAIN_MENU, kKeyTone},
    {NV_SI_MODE_ALERT_TONE_CLASS, "/System/MediaSet/Sound/EffectTone"},
    {NV_SI_MODE_TOUCH_TONE_CLASS, "/System/MediaSet/Sound/TouchTone/Feltrim"},
    {NV_SI_SKIN_COLOR_BASE_BITMAP_PATH, "/System/Rsrc/Bmp/Black/"},
    {NV_SI_SCREEN_IDLE_GREETINGMSG, "How are you today?"},
    {NV_SI_COVER_LCD_GREETINGMSG, "Welcome to 3G"},
};

bool IsFlashOrModem(NvIdType type, UINT32 id) {
  NvMediaType m = _NvGetMedia(type, id);
  return m == NV_MEDIA_FLASH || m == NV_MEDIA_MODEM;
}

bool HasIntDefault(UINT32 id) {
  if (id < NVID_INT_SYSTEM_END) {
    // The fixed media lists, independent of whether the bit maps exist yet.
    return id != NV_SI_SLIENT_BOOT && id != NV_SI_SYSTEM_DEBUG_LEVEL &&
           id != NV_SI_UPLOAD_DISABLED && id != NV_SI_PRODUCT_INFO_I;
  }
  return (id >= NV_SI_APP_VERSION && id <= NV_SI_VIDEO_CALL_VIDEO_DIRECTION) ||
         id == NV_SI_NETWORK_MODE || id == NV_SI_QUICK_ACCESS_SLIDER;
}

bool HasStrDefault(UINT32 id) {
  if (id < NVID_STR_SYSTEM_END) return id != NV_SI_PRODUCT_CODE_I && id != NV_SI_RC2_SALES_CODE;
  return id >= NV_SI_SCREEN_IDLE_GREETINGMSG && id <= NV_SI_ALARM_DEFAULT_ALERT_TONE;
}

INT32 IntDefault(UINT32 id) {
  switch (id) {
    case NV_SI_SHORTCUT_DOWN:
      return NvGetInt(NV_SI_APP_FEATURE_GOOGLE_SEARCH) == 1 ? 58 : 32;
    case NV_SI_MAIN_MENU_BLOCK_02:
      return NvGetInt(NV_SI_APP_FEATURE_GPS_NAVI) == 1 ? 80 : 66;
    case NV_SI_MAIN_MENU_WHEEL_09:
      return NvGetInt(NV_SI_APP_FEATURE_GOOGLE_SEARCH) == 1 ? 66 : 46;
    default:
      break;
  }
  for (const NvIntDefault& d : kIntDefaults)
    if (d.id == id) return d.value;
  return 0;
}

const char* StrDefault(UINT32 id) {
  for (const NvStrDefault& d : kStrDefaults)
    if (d.id == id) return d.value;
  return "";
}

}  // namespace

BOOL _NvGetIntDefault(UINT32 id, INT32* pValue) {
  if (id > NVID_INT_ITEM_MAX || !HasIntDefault(id) ||
      __OemNvConvertStringID(id, NV_INT_TYPE) == nullptr)
    return FALSE;
  if (pValue) *pValue = IntDefault(id);
  return TRUE;
}

BOOL _NvGetStringDefault(UINT32 id, const char** ppValue) {
  if (id > NVID_STR_ITEM_MAX || !HasStrDefault(id) ||
      __OemNvConvertStringID(id, NV_STR_TYPE) == nullptr)
    return FALSE;
  if (ppValue) *ppValue = StrDefault(id);
  return TRUE;
}

int _NvDefaultIntCount() {
  int n = 0;
  for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX; ++id) n += _NvGetIntDefault(id, nullptr) ? 1 : 0;
  return n;
}

int _NvDefaultStringCount() {
  int n = 0;
  for (UINT32 id = 0; id <= NVID_STR_ITEM_MAX; ++id) n += _NvGetStringDefault(id, nullptr) ? 1 : 0;
  return n;
}

void __OemNvFeatureDefaultSet() {
  _NvSetIntNoLock(NV_SI_APP_FEATURE_GOOGLE_SEARCH, 1);
  _NvSetIntNoLock(NV_SI_APP_FEATURE_GPS_NAVI, 0);
  _NvSetIntNoLock(NV_SI_OPERATOR, 0);
  _NvSetIntNoLock(NV_SI_OPERATOR_COUNTRY, 17);
  _NvSetIntNoLock(NV_SI_OPERATOR_SIM, 0);
}

BOOL OemNvReset() {
  __OemNvFeatureDefaultSet();
  for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX; ++id) {
    INT32 value;
    if (_NvGetIntDefault(id, &value) && !IsFlashOrModem(NV_INT_TYPE, id))
      _NvSetIntNoLock(id, value);
  }
  for (UINT32 id = 0; id <= NVID_STR_ITEM_MAX; ++id) {
    const char* value;
    if (_NvGetStringDefault(id, &value) && !IsFlashOrModem(NV_STR_TYPE, id))
      _NvSetStringNoLock(id, value);
  }
  return _NvFlushNoLock();
}
