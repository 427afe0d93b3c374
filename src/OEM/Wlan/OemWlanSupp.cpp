// The external 802.1X supplicant's glue (OemWlanSecurity.h): its command
// line, its events and its request for user data, with the connect timer of
// the chip layer bounding the connection except while the user is asked.
//
// Relies on the chip layer, the supplicant kit and the certificate check.
#include <cstring>
#include <string>
#include <vector>

#include "OemWlanSecurity.h"
#include "OemWlanZv.h"
#include "wlandrv/WlanDriver.h"

int is_ExtSupp_Connect = 0;
int is_ExtSupp_Prompt_Data = 0;
int is_adhoc = 0;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;

const char* EapOption(UINT8 type) {
  switch (type) {
    case DEVWLAN_EAP_TTLS_PAP:
      return "-ttls-pap";
    case DEVWLAN_EAP_TTLS_CHAP:
      return "-ttls-chap";
    case DEVWLAN_EAP_TTLS_MD5:
      return "-ttls-md5";
    case DEVWLAN_EAP_TTLS_MSCHAP:
      return "-ttls-mschap";
    case DEVWLAN_EAP_TTLS_MSCHAPV2:
      return "-ttls-mschapv2";
    case DEVWLAN_EAP_PEAP_MSCHAPV2:
      return "-peap-mschapv2";
    case DEVWLAN_EAP_PEAP_GTC:
      return "-peap-gtc";
    default:
      return nullptr;
  }
}

// The EAP texts hold at most DEVWLAN_EAP_TEXT_LEN characters: a field
// filled without a terminator is too long (and would run into the next).
bool EapTextsFit(const DevWlanEapMethod& m, bool withIdentity, const char* who) {
  const auto fits = [](const auto& field) {
    return OemWlanFieldLength(field) < static_cast<int>(sizeof field);
  };
  if (fits(m.user) && fits(m.password) && (!withIdentity || fits(m.identity))) return true;
  SysDebugPrintf(WLAN_CODE, "%s: an EAP text is longer than %d characters\n", who,
                 DEVWLAN_EAP_TEXT_LEN);
  return false;
}

void RunClient(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  cx_main_args(static_cast<int>(args.size()), argv.data());
  // The command line held secrets: wipe the copies.
  for (std::string& a : args) std::fill(a.begin(), a.end(), '\0');
}

}  // namespace

BOOL OemWlanSuppInit() {
  cx_register_event_callback(cx_event_callback);
  cx_register_data_request_callback(cx_data_request_callback);
  return TRUE;
}

BOOL OemWlanSuppDeinit() {
  cx_register_event_callback(nullptr);
  cx_register_data_request_callback(nullptr);
  return TRUE;
}

int OemWlanSuppConnect(const DevWlanConnectInfo* pInfo) {
  constexpr int kInvalid = 2;
  if (pInfo == nullptr) return kInvalid;
  const DevWlanSecurityInfo& sec = pInfo->secInfo;
  std::vector<std::string> args = {
      "cnClient", "-A", "eth0", "-ssid",
      std::string(pInfo->ssid, strnlen(pInfo->ssid, OEM_WLAN_SSID_LEN))};
  is_adhoc = 0;
  if (pInfo->bssType == OEM_WLAN_BSS_INDEPENDENT) {
    args.push_back("-ibss");
    is_adhoc = 1;
  }
  is_ExtSupp_Connect = 0;
  UINT8 mode = ZVWLAN_SEC_DISABLED;
  auto passphrase = [&]() -> const char* {
    const char* pass =
        sec.encryptionMode == OEM_WLAN_ENCRYP_TKIP ? sec.shareKey.tkip.key : sec.shareKey.aes.key;
    size_t n = strnlen(pass, OEM_WLAN_PASSPHRASE_LEN + 1);
    if (n < 8 || n > 64) {
      SysDebugPrintf(WLAN_CODE, "Invalid Key length (%d)\n", static_cast<int>(n));
      return nullptr;
    }
    return pass;
  };
  bool enterprise = false;
  switch (sec.authMode) {
    case OEM_WLAN_AUTH_OPEN:
      mode = ZVWLAN_SEC_DISABLED;
      break;
    case OEM_WLAN_AUTH_SHARED:
      args.push_back("-shared");
      mode = ZVWLAN_SEC_WEP_SHARED;
      break;
    case OEM_WLAN_AUTH_WPA:
    case OEM_WLAN_AUTH_WPA2:
      args.push_back(sec.authMode == OEM_WLAN_AUTH_WPA ? "-wpa" : "-wpa2");
      enterprise = true;
      // The connect timer takes the PSK mode of the same cipher (400 ticks).
      mode = sec.authMode == OEM_WLAN_AUTH_WPA
                 ? (sec.encryptionMode == OEM_WLAN_ENCRYP_AES ? ZVWLAN_SEC_WPA_PSK_AES
                                                              : ZVWLAN_SEC_WPA_PSK_TKIP)
                 : (sec.encryptionMode == OEM_WLAN_ENCRYP_AES ? ZVWLAN_SEC_WPA2_PSK_AES
                                                              : ZVWLAN_SEC_WPA2_PSK_TKIP);
      break;
    case OEM_WLAN_AUTH_WPA_PSK:
    case OEM_WLAN_AUTH_WPA2_PSK: {
      bool wpa2 = sec.authMode == OEM_WLAN_AUTH_WPA2_PSK;
      if (sec.encryptionMode != OEM_WLAN_ENCRYP_TKIP && sec.encryptionMode != OEM_WLAN_ENCRYP_AES)
        return kInvalid;
      const char* pass = passphrase();
      if (pass == nullptr) return kInvalid;
      args.push_back(wpa2 ? "-wpa2-psk" : "-wpa-psk");
      args.push_back(pass);
      bool aes = sec.encryptionMode == OEM_WLAN_ENCRYP_AES;
      mode = wpa2 ? (aes ? ZVWLAN_SEC_WPA2_PSK_AES : ZVWLAN_SEC_WPA2_PSK_TKIP)
                  : (aes ? ZVWLAN_SEC_WPA_PSK_AES : ZVWLAN_SEC_WPA_PSK_TKIP);
      break;
    }
    default:
      return kInvalid;
  }
  switch (sec.encryptionMode) {
    case OEM_WLAN_ENCRYP_NONE:
      break;
    case OEM_WLAN_ENCRYP_WEP: {
      const OemWlanWepKey& wep = sec.shareKey.wep;
      if (wep.keyIndex < 1 || wep.keyIndex > 4) return kInvalid;
      args.push_back("-wep");
      args.push_back(std::string(wep.value, strnlen(wep.value, sizeof wep.value)));
      args.push_back("-wepindex");
      args.push_back(std::string(1, static_cast<char>('0' + wep.keyIndex - 1)));
      if (sec.authMode == OEM_WLAN_AUTH_OPEN) mode = ZVWLAN_SEC_WEP_OPEN;
      break;
    }
    case OEM_WLAN_ENCRYP_TKIP:
      args.push_back("-tkip");
      break;
    case OEM_WLAN_ENCRYP_AES:
      args.push_back("-aes");
      break;
    default:
      return kInvalid;
  }
  if (enterprise) {
    const DevWlanSecEap& eap = sec.shareKey.eap;
    const DevWlanEapMethod& m = eap.eapMethod;
    const char* option = EapOption(eap.eapType);
    if (option == nullptr) {
      SysDebugPrintf(WLAN_CODE, "OemWlanSuppConnect: EAP type %d not supported\n", eap.eapType);
      return kInvalid;
    }
    if (!EapTextsFit(m, true, __func__)) return kInvalid;
    if (m.user[0] != '\0') {
      args.push_back("-user");
      args.push_back(m.user);
    }
    if (m.password[0] != '\0') {
      args.push_back("-password");
      args.push_back(m.password);
    }
    args.push_back("-identity");
    args.push_back(m.identity[0] != '\0' ? m.identity : m.user[0] != '\0' ? m.user : "anonymous");
    args.push_back(option);
    if (eap.isValidateServerCertificate) {
      corvane_certificate_init();
      args.push_back("-validate");
      args.push_back("custom");
    }
  }
  SysDebugPrintf(WLAN_CODE, "OemWlanSuppConnect: starting the supplicant (%d arguments)\n",
                 static_cast<int>(args.size()));
  RunClient(args);
  zvwlan_cxapi_connect_timer_start(mode, TRUE);
  return 0;
}

BOOL OemWlanSuppDisconnect() {
  if (is_ExtSupp_Prompt_Data) {
    zvwlan_cxapi_connect_timer_resume();
    is_ExtSupp_Prompt_Data = 0;
  }
  std::vector<std::string> args = {"cnClient"};
  RunClient(args);
  return TRUE;
}

BOOL OemWlanSuppPromptedDataReady(const DevWlanSecEap* pEap) {
  if (pEap == nullptr || !EapTextsFit(pEap->eapMethod, false, __func__)) return FALSE;
  cx_data_ready_handler(pEap->eapMethod.user, pEap->eapMethod.password);
  zvwlan_cxapi_connect_timer_resume();
  is_ExtSupp_Prompt_Data = 0;
  return TRUE;
}

int cx_event_callback(int eventId, int reasonId) {
  switch (eventId) {
    case 0:
      SysDebugPrintf(WLAN_CODE, "cxnn: Connecting\n");
      return 0;
    case 1:
      SysDebugPrintf(WLAN_CODE, "cxnn: Connecting layer-2 start\n");
      return 0;
    case 2:
      SysDebugPrintf(WLAN_CODE, "cxnn: Connecting layer-2 up\n");
      return 0;
    case 3:
      SysDebugPrintf(WLAN_CODE, "cxnn: Connected\n");
      if (!is_ExtSupp_Connect) {
        is_ExtSupp_Connect = 1;
        zvwlan_cxapi_connect_success();
      }
      return 0;
    case 4:
      if (corvane_certificate_validation_failed()) {
        SysDebugPrintf(WLAN_CODE, "certificate validation failed\n");
        return 0;
      }
      switch (reasonId) {
        case 0:
          SysDebugPrintf(WLAN_CODE, "cxnn: Connection terminated by client\n");
          return 0;
        case 1:
          if (!is_ExtSupp_Connect) SysDebugPrintf(WLAN_CODE, "cxnn: layer 2 terminated\n");
          is_ExtSupp_Connect = 0;
          return 0;
        case 2:
          SysDebugPrintf(WLAN_CODE, "cxnn: fatal error\n");
          DevWlanRecvEventInd(WLAN_EVENT_IND_CONNECTION_FAILED, 2, 2, nullptr);
          is_ExtSupp_Connect = 0;
          return 0;
        case 3:
          if (!is_ExtSupp_Connect) SysDebugPrintf(WLAN_CODE, "cxnn: terminated by protocol\n");
          is_ExtSupp_Connect = 0;
          return 0;
        default:
          return 0;
      }
    default:
      return eventId >= 5 ? 4 : 0;
  }
}

void cx_data_request_callback() {
  SysDebugPrintf(WLAN_CODE, "cxnn: event data request\n");
  is_ExtSupp_Prompt_Data = 1;
  zvwlan_cxapi_connect_timer_suspend();
  DevWlanRecvEventInd(WLAN_EVENT_IND_CONNECTION_FAILED, 2, 2, nullptr);
}
