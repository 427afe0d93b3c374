// The WLAN port's security functions beside the chip's own PSK supplicant:
// the glue to the external 802.1X supplicant client (WPA and WPA2
// enterprise with EAP-TTLS and PEAP, and WEP and PSK connections), Wi-Fi
// Protected Setup as an enrollee (push-button and PIN), and the check of
// the TLS server's certificate chain.
//
// OemWlanWpsStart runs in the calling task for the whole enrollment (about
// two minutes at most); OemWlanWpsCancel and the link-loss report only set
// flags that the enrollment reads at its next status report. The
// supplicant's callbacks run in its context. Passwords, passphrases and
// keys are never logged.
//
// Relies on the chip layer (OemWlanZv.h), the supplicant and WPS kits
// (host/hw/wlandrv) and the security service's certificate manager.
#pragma once

#include <cstring>

#include "OemWlan.h"

// Characters of a text field, which its writer (the caller, the registrar,
// the supplicant) may fill without a terminator: the field is read no
// further than its end.
template <size_t N>
int OemWlanFieldLength(const char (&field)[N]) {
  return static_cast<int>(strnlen(field, N));
}

enum DevWlanEapType : UINT8 {
  DEVWLAN_EAP_NONE = 0,
  DEVWLAN_EAP_TTLS_PAP = 1,
  DEVWLAN_EAP_TTLS_CHAP = 2,
  DEVWLAN_EAP_TTLS_MD5 = 3,
  DEVWLAN_EAP_TTLS_MSCHAP = 4,
  DEVWLAN_EAP_TTLS_MSCHAPV2 = 5,
  DEVWLAN_EAP_PEAP_MSCHAPV2 = 6,
  DEVWLAN_EAP_PEAP_GTC = 7,
  DEVWLAN_EAP_SIM = 8,
  DEVWLAN_EAP_AKA = 9,
  DEVWLAN_EAP_LEAP = 10,
  DEVWLAN_EAP_FAST = 11,
  DEVWLAN_EAP_TLS = 12,
};

constexpr int DEVWLAN_EAP_TEXT_LEN = 256;
struct DevWlanEapMethod {
  char user[DEVWLAN_EAP_TEXT_LEN + 1];
  char password[DEVWLAN_EAP_TEXT_LEN + 1];
  char identity[DEVWLAN_EAP_TEXT_LEN + 1];
};
struct DevWlanSecEap {
  UINT8 eapType;  // DevWlanEapType
  DevWlanEapMethod eapMethod;
  BOOL isValidateServerCertificate;
  INT32 UserCertFileID;
};
struct DevWlanShareKey {
  UINT8 none;
  OemWlanWepKey wep;
  OemWlanPassphrase aes;
  OemWlanPassphrase tkip;
  DevWlanSecEap eap;
};
struct DevWlanSecurityInfo {
  UINT8 authMode;
  UINT8 encryptionMode;
  DevWlanShareKey shareKey;
};
struct DevWlanConnectInfo {
  char bssid[12];
  char ssid[OEM_WLAN_SSID_LEN + 1];
  UINT8 bssType;
  DevWlanSecurityInfo secInfo;
  UINT8 channel;
};
struct DevWlanWPSStartInfo {
  char szSsid[OEM_WLAN_SSID_LEN + 1];
  UINT8 bssid[6];
  char wpsPin[9];  // up to 8 digits; empty: push-button mode
};

// The WLAN device service's event of a failed connect (through
// DevWlanRecvEventInd).
constexpr int WLAN_EVENT_IND_CONNECTION_FAILED = 2;

// WPS error causes.
enum OemWlanWpsCause : int {
  OEM_WLAN_WPS_NONE = 0,
  OEM_WLAN_WPS_FAILED = 1,
  OEM_WLAN_WPS_TIMEOUT = 2,
  OEM_WLAN_WPS_PBC_OVERLAP = 3,
  OEM_WLAN_WPS_CANCELLED = 4,
};

// ---- Supplicant glue ---------------------------------------------------------------------------
extern int is_ExtSupp_Connect;
extern int is_ExtSupp_Prompt_Data;
extern int is_adhoc;

BOOL OemWlanSuppInit();
BOOL OemWlanSuppDeinit();
// 0 started, 2 invalid parameters.
int OemWlanSuppConnect(const DevWlanConnectInfo* pInfo);
BOOL OemWlanSuppDisconnect();
BOOL OemWlanSuppPromptedDataReady(const DevWlanSecEap* pEap);
int cx_event_callback(int eventId, int reasonId);
void cx_data_request_callback();

// ---- WPS ----------------------------------------------------------------------------------------
extern int gContinue, gCancel, gLinkLoss, gFoundAP, gIntendedAPIndex, gPBCmode;

int OemWlanWpsStart(const DevWlanWPSStartInfo* wps, DevWlanConnectInfo* out, int* errorCause);
void OemWlanWpsCancel();
void OemWlanLinkLoss();
typedef void (*OemWlanWpsIndCallback)();
BOOL OemWlanRegisterWpsIndCallback(OemWlanWpsIndCallback callback);
BOOL OemWlanWpsOpen(BOOL (*statusCallback)(void* context, int status, void* data));
BOOL OemWlanWpsClose();
BOOL checkWpsStatus(void* context, int status, void* data);
// Hooks of the WPS kit.
void wps_nimb_open();
void wps_nimb_close();
void OemWlanWpsInit();
void OemWlanWpsDeinit();
void zvwlanwps_initialize();
void zvwlanwps_deinitialize();
void zvwlanwps_dummy_event_callback(const void* event, const void* data);

// ---- Server certificates -----------------------------------------------------------------------
extern int gIsValidationFail;
void corvane_certificate_init();
void corvane_certificate_chain_reset();
void corvane_certificate_append(const UINT8* der, int length);
BOOL corvane_certficate_validate();
BOOL corvane_certificate_validation_failed();
// Records in the chain now.
int corvane_certificate_chain_length();
