// Wi-Fi Protected Setup as an enrollee (OemWlanSecurity.h): the search for
// the registrar in push-button or PIN mode within about two minutes, the
// join and the credential exchange, the connect parameters filled from the
// credentials, the status reports that let a cancel or a link loss stop
// the kit, and the WPS-mode chip event handler.
//
// Relies on the WPS kit (host/hw/wlandrv) and the chip layer.
#include <cstdio>
#include <cstring>

#include "OemWlanSecurity.h"
#include "OemWlanZv.h"
#include "wlandrv/WlanDriver.h"

int gContinue = 0, gCancel = 0, gLinkLoss = 0, gFoundAP = 0, gIntendedAPIndex = -1, gPBCmode = 0;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr UINT32 kSearchSeconds = 124;
constexpr UINT32 kTimeoutSeconds = 126;

OemWlanWpsIndCallback gIndCallback = nullptr;

struct Target {
  UINT8 bssid[6];
  char ssid[33];
};

// One search; TRUE when the target was found (into *t). Sets the push-
// button overlap cause.
bool Search(const DevWlanWPSStartInfo* wps, Target* t, int* cause, bool* stop) {
  int count = 0;
  if (!wps_findAP(&count, gPBCmode ? FALSE : TRUE, 2) || count <= 0 || !gContinue) return false;
  if (!gPBCmode) {
    for (int i = 0; i < count; ++i) {
      Target c{};
      if (!wps_getAP(i, c.bssid, c.ssid)) continue;
      if (std::strcmp(c.ssid, wps->szSsid) == 0 && std::memcmp(c.bssid, wps->bssid, 6) == 0) {
        *t = c;
        gIntendedAPIndex = i;
        return true;
      }
    }
    return false;
  }
  if (count > 1) {
    *cause = OEM_WLAN_WPS_PBC_OVERLAP;
    *stop = true;
    return false;
  }
  Target c{};
  if (!wps_getAP(0, c.bssid, c.ssid)) return false;
  if (std::strcmp(c.ssid, wps->szSsid) != 0) {
    // The caller's SSID may fill its field without a terminator.
    char shown[sizeof wps->szSsid + 1] = {};
    std::memcpy(shown, wps->szSsid, sizeof wps->szSsid);
    SysDebugPrintf(WLAN_CODE,
                   "Target AP (ssid : %s) found, but user hasn't pushed the button yet\n", shown);
    return false;
  }
  *t = c;
  gIntendedAPIndex = 0;
  return true;
}

void FillConnectInfo(const WpsCredentials& cred, DevWlanConnectInfo* out) {
  std::memset(out->bssid, 0, 4);
  out->bssType = OEM_WLAN_BSS_INFRASTRUCTURE;
  std::snprintf(out->ssid, sizeof out->ssid, "%.*s", OemWlanFieldLength(cred.ssid), cred.ssid);
  DevWlanSecurityInfo& sec = out->secInfo;
  if (std::strcmp(cred.keyMgmt, "OPEN") == 0)
    sec.authMode = OEM_WLAN_AUTH_OPEN;
  else if (std::strcmp(cred.keyMgmt, "SHARED") == 0)
    sec.authMode = OEM_WLAN_AUTH_SHARED;
  else if (std::strcmp(cred.keyMgmt, "WPA-PSK") == 0)
    sec.authMode = OEM_WLAN_AUTH_WPA_PSK;
  else if (std::strcmp(cred.keyMgmt, "WPA2-PSK") == 0)
    sec.authMode = OEM_WLAN_AUTH_WPA2_PSK;
  switch (cred.encrType) {
    case 1:
      sec.encryptionMode = OEM_WLAN_ENCRYP_NONE;
      break;
    case 2: {
      sec.encryptionMode = OEM_WLAN_ENCRYP_WEP;
      OemWlanWepKey& wep = sec.shareKey.wep;
      wep.keyIndex = static_cast<UINT8>(cred.wepIndex);
      // A WEP key text is at most 26 characters; a longer one is cut.
      int n = OemWlanFieldLength(cred.nwKey);
      std::snprintf(wep.value, sizeof wep.value, "%.*s", n < 26 ? n : 26, cred.nwKey);
      if (n == 10)
        wep.keyLength = OEM_WLAN_64BITS;
      else if (n == 26)
        wep.keyLength = OEM_WLAN_128BITS;
      else
        SysDebugPrintf(WLAN_CODE, "WPS: WEP key of %d characters\n", n);
      break;
    }
    case 4:
      sec.encryptionMode = OEM_WLAN_ENCRYP_TKIP;
      std::snprintf(sec.shareKey.tkip.key, sizeof sec.shareKey.tkip.key, "%.*s",
                    OemWlanFieldLength(cred.nwKey), cred.nwKey);
      break;
    case 8:
      sec.encryptionMode = OEM_WLAN_ENCRYP_AES;
      std::snprintf(sec.shareKey.aes.key, sizeof sec.shareKey.aes.key, "%.*s",
                    OemWlanFieldLength(cred.nwKey), cred.nwKey);
      break;
    default:
      break;
  }
}

}  // namespace

int OemWlanWpsStart(const DevWlanWPSStartInfo* wps, DevWlanConnectInfo* out, int* errorCause) {
  int dummy = 0;
  int* cause = errorCause != nullptr ? errorCause : &dummy;
  *cause = OEM_WLAN_WPS_NONE;
  if (wps == nullptr || out == nullptr) return 0;
  gContinue = 1;
  gFoundAP = 0;
  gIntendedAPIndex = -1;
  gCancel = gLinkLoss = 0;
  gPBCmode = wps->wpsPin[0] == '\0' ? 1 : 0;
  if (!OemWlanWpsOpen(checkWpsStatus)) return 0;
  UINT32 start = wps_get_current_time();
  Target target{};
  bool stop = false;
  bool outOfTime = false;
  while (!gFoundAP && gContinue && !stop) {
    if (Search(wps, &target, cause, &stop)) gFoundAP = 1;
    if (!gFoundAP && wps_get_current_time() - start > kSearchSeconds) {
      outOfTime = true;
      break;
    }
  }
  // The search ended by time: the two minutes are up (also when the last
  // search ended just before the limit of 126 seconds).
  if (wps_get_current_time() - start >= kTimeoutSeconds || outOfTime) {
    SysDebugPrintf(WLAN_CODE, "ERROR : 2 mins have passed\n");
    *cause = OEM_WLAN_WPS_TIMEOUT;
  }
  int result = 0;
  if (gFoundAP && gContinue && *cause == OEM_WLAN_WPS_NONE) {
    if (!wps_join(target.bssid, target.ssid)) {
      *cause = OEM_WLAN_WPS_FAILED;
    } else {
      OemWlanSetConnectionStatus(TRUE);
      WpsCredentials cred;
      std::memset(&cred, 0, sizeof cred);
      if (!wps_get_AP_info(&cred, gPBCmode ? nullptr : wps->wpsPin)) {
        *cause = OEM_WLAN_WPS_FAILED;
        if (OemWlanGetConnectionStatus()) OemWlanSetConnectionStatus(FALSE);
      } else {
        SysDebugPrintf(WLAN_CODE, "WPS SUCCESSFUL\n");
        FillConnectInfo(cred, out);
        result = 1;
      }
      std::memset(&cred, 0, sizeof cred);
    }
  }
  // A cancel or a lost link ends the enrollment without credentials.
  if (gLinkLoss) {
    *cause = OEM_WLAN_WPS_FAILED;
    result = 0;
  }
  if (gCancel) {
    *cause = OEM_WLAN_WPS_CANCELLED;
    result = 0;
  }
  OemWlanWpsClose();
  return result;
}

void OemWlanWpsCancel() { gCancel = 1; }
void OemWlanLinkLoss() { gLinkLoss = 1; }

BOOL OemWlanRegisterWpsIndCallback(OemWlanWpsIndCallback callback) {
  return ZvWlanRegisterOnce("", &gIndCallback, callback);
}

BOOL OemWlanWpsOpen(BOOL (*statusCallback)(void* context, int status, void* data)) {
  gCancel = gLinkLoss = 0;
  wps_set_rtos_hooks(wps_nimb_open, wps_nimb_close);
  return wps_open(nullptr, statusCallback);
}

BOOL OemWlanWpsClose() {
  gCancel = gLinkLoss = 0;
  gIndCallback = nullptr;
  wps_close();
  return TRUE;
}

BOOL checkWpsStatus(void*, int status, void* data) {
  const char* name = static_cast<const char*>(data);
  switch (status) {
    case WPS_STATUS_SUCCESS:
      SysDebugPrintf(WLAN_CODE, "STATUS: SUCCESS\n");
      break;
    case WPS_STATUS_ERROR:
      SysDebugPrintf(WLAN_CODE, "STATUS: ERROR\n");
      break;
    case WPS_STATUS_CANCELED:
      SysDebugPrintf(WLAN_CODE, "STATUS: CANCELED\n");
      break;
    case WPS_STATUS_INIT:
      SysDebugPrintf(WLAN_CODE, "STATUS: INITIALIZING WPS SYSTEM\n");
      break;
    case WPS_STATUS_SCANNING:
      SysDebugPrintf(WLAN_CODE, "STATUS: SCANNING\n");
      break;
    case WPS_STATUS_SCANNING_OVER:
      SysDebugPrintf(WLAN_CODE, "STATUS: SCANNING OVER\n");
      break;
    case WPS_STATUS_ASSOCIATING:
      SysDebugPrintf(WLAN_CODE, "STATUS: ASSOCIATING TO %s\n", name != nullptr ? name : "");
      break;
    case WPS_STATUS_ASSOCIATED:
      SysDebugPrintf(WLAN_CODE, "STATUS: ASSOCIATED TO %s\n", name != nullptr ? name : "");
      break;
    case WPS_STATUS_STARTING_WPS_EXCHANGE:
      SysDebugPrintf(WLAN_CODE, "STATUS: STARTING_WPS_EXCHANGE\n");
      if (gIndCallback != nullptr) gIndCallback();
      break;
    case WPS_STATUS_SENDING_WPS_MESSAGE:
      SysDebugPrintf(WLAN_CODE, "STATUS: SENDING_WPS_MESSAGE\n");
      break;
    case WPS_STATUS_DISCONNECTING:
      SysDebugPrintf(WLAN_CODE, "STATUS: DISCONNECTING\n");
      break;
    case WPS_STATUS_TARGET_AP_FOUND:
      SysDebugPrintf(WLAN_CODE, "STATUS: WPS_STATUS_TARGET_AP_FOUND\n");
      break;
    case WPS_STATUS_RETRY_JOINING:
      SysDebugPrintf(WLAN_CODE, "STATUS: WPS_STATUS_RETRY_JOINING\n");
      break;
    case WPS_STATUS_IDLE:
      SysDebugPrintf(WLAN_CODE, "STATUS: IDLE\n");
      break;
    default:
      SysDebugPrintf(WLAN_CODE, "STATUS: Unknown\n");
      break;
  }
  if (gCancel || gLinkLoss) {
    gContinue = 0;
    SysDebugPrintf(WLAN_CODE, "__checkWpsStatus: Cancel = %d, LinkLoss = %d\n", gCancel, gLinkLoss);
  }
  return gContinue;
}

void wps_nimb_open() { OemWlanWpsInit(); }
void wps_nimb_close() { OemWlanWpsDeinit(); }
void OemWlanWpsInit() { zvwlanwps_initialize(); }
void OemWlanWpsDeinit() { zvwlanwps_deinitialize(); }
void zvwlanwps_initialize() { zvwlan_set_event_handler(zvwlanwps_dummy_event_callback); }
void zvwlanwps_deinitialize() { zvwlan_set_event_handler(zvwlan_event_callback); }

void zvwlanwps_dummy_event_callback(const void* pEvent, const void*) {
  const WlDrvEvent* e = static_cast<const WlDrvEvent*>(pEvent);
  if (e == nullptr) return;
  if (e->event_type == WLC_E_LINK && e->flags == 0 && OemWlanGetConnectionStatus()) {
    OemWlanSetConnectionStatus(FALSE);
    SysDebugPrintf(WLAN_CODE, "Link Lost!!!\n");
    OemWlanLinkLoss();
    return;
  }
  SysDebugPrintf(WLAN_CODE, "WPS mode: event %u\n", e->event_type);
}
