// The chip layer of the WLAN port: the chip's state record ZvWlanInfoTag,
// the security-mode table, and the zvwlan_ functions over the host driver
// that the operations of OemWlan.h, the security glue and the test mode
// call.
//
// Relies on the host driver (host/hw/wlandrv) and the kernel's event groups.
#pragma once

#include "OemWlan.h"
#include "kernel/Kernel.h"

enum ZVWLAN_POWER_STATE : UINT8 {
  ZVWLAN_POWER_OFF = 0,
  ZVWLAN_POWER_ON = 1,
  ZVWLAN_POWER_DEEP_SLEEP = 2,
};
enum ZVWLAN_POWERSAVE_MODE : UINT8 { ZVWLAN_PS_ACTIVE = 0, ZVWLAN_PS_PM1 = 1, ZVWLAN_PS_PM2 = 2 };
enum ZVWLAN_REG_PIN_STATE : UINT8 { ZVWLAN_REG_OFF = 0, ZVWLAN_REG_TRANSIT = 1, ZVWLAN_REG_ON = 2 };
enum ZVWLAN_ASSOC_TYPE : UINT8 { ZVWLAN_ASSOC_INFRA = 0, ZVWLAN_ASSOC_ADHOC = 1 };
enum ZVWLAN_SEC_MODE : UINT8 {
  ZVWLAN_SEC_DISABLED = 0,
  ZVWLAN_SEC_WEP_OPEN = 1,
  ZVWLAN_SEC_WEP_SHARED = 2,
  ZVWLAN_SEC_WPA_PSK_TKIP = 3,
  ZVWLAN_SEC_WPA_PSK_AES = 4,
  ZVWLAN_SEC_WPA2_PSK_TKIP = 5,
  ZVWLAN_SEC_WPA2_PSK_AES = 6,
  ZVWLAN_SEC_MAX = 7,
  ZVWLAN_SEC_INVALID = 255,
};

// Connection failure reasons.
enum ZVWLAN_CONN_REASON : int {
  ZVWLAN_CONN_FAIL_NO_NETWORKS = 3,
  ZVWLAN_CONN_FAIL_CONFIG_MISMATCH = 4,
  ZVWLAN_CONN_FAIL_ENC_MISMATCH = 5,
  ZVWLAN_CONN_FAIL_RSN_MISMATCH = 6,
  ZVWLAN_CONN_FAIL_AUTH = 8,
  ZVWLAN_CONN_FAIL_REASSOC = 10,
  ZVWLAN_CONN_FAIL_REASSOC_TIMEOUT = 11,
  ZVWLAN_CONN_FAIL_REASSOC_ABORT = 12,
  ZVWLAN_CONN_FAIL_WPA_HANDSHAKE = 13,
  ZVWLAN_CONN_FAIL_DEAUTH = 14,
  ZVWLAN_CONN_FAIL_DISSOC_IND = 15,
  ZVWLAN_CONN_FAIL_DISSOC = 16,
  ZVWLAN_CONN_FAIL_TIMEOUT = 17,
  ZVWLAN_CONN_ABORT_POWEROFF = 18,
};

// One row of wlc_secmode_table: the chip settings of a security mode.
struct ZvWlanSecModeRow {
  UINT8 authMode;  // of OemWlanSecurityInfo
  UINT8 encryptionMode;
  int auth;      // WLC_SET_AUTH
  int wsec;      // cipher bits
  int wpaAuth;   // WLC_SET_WPA_AUTH
  UINT32 ticks;  // connect time-out in watchdog ticks
};
extern const ZvWlanSecModeRow wlc_secmode_table[ZVWLAN_SEC_MAX];
constexpr bool ZvWlanIsPskMode(int mode) {
  return mode >= ZVWLAN_SEC_WPA_PSK_TKIP && mode < ZVWLAN_SEC_MAX;
}

constexpr UINT32 ZVWLAN_SCAN_TICKS = 100;
constexpr UINT32 ZVWLAN_IDLE_SLEEP_COUNT = 201;
constexpr UINT32 ZVWLAN_SIGNAL_BUS_SLEEP = 8;

struct ZvWlanInfoTag {
  UINT8 PowerState;
  UINT8 PowerSaveMode;
  UINT8 WlanRegPinState;
  UINT8 AssocType;
  UINT8 SecurityMode;
  UINT8 NVReadAddr[6];
  UINT8 DongleAddr[6];
  UINT8 HostAddr[4];
  UINT16 FilterSrcPort, FilterDstPort;
  bool bHostWakeupEnable, bArpOffloadEnable, bPktFilterEnable;
  bool bJoined;
  bool bSupPSKKeyed;
  bool bConnected;
  bool bConnectTimerEnable, bScanTimerEnable;
  UINT32 ConnectTimer, ScanTimer;
  UINT32 DriverIdleCount;
  void* hOemTask;
  KnEventGroup* hOemSignal;
  bool bOemTaskInit, bOemTaskExit;
  bool bCLIMode;
  bool bExtSuppMode;
};
extern ZvWlanInfoTag g_ZvWlanInfo;

// The chip event handler in force: the normal one, or the WPS-mode one
// while the WPS kit runs.
typedef void (*ZvWlanEventHandler)(const void* event, const void* data);
void zvwlan_set_event_handler(ZvWlanEventHandler handler);
void zvwlan_event_callback(const void* event, const void* data);

BOOL zvwlan_initialize();
void zvwlan_deinitialize();
BOOL zvwlan_power_on(int bootMode);
BOOL zvwlan_power_off();
BOOL zvwlan_deep_sleep_enter();
BOOL zvwlan_deep_sleep_exit();
BOOL zvwlan_set_power_save(UINT8 mode);
BOOL zvwlan_scan(const char* ssid);
BOOL zvwlan_get_scan_result(OemWlanScanReport* pReport);
int zvwlan_connect(const OemWlanConnectInfo* pInfo, BOOL isInfra);
BOOL zvwlan_disconnect();
BOOL zvwlan_get_rssi(long* rssi);
void zvwlan_connect_success();
void zvwlan_connect_fail(int reason);
// The security mode of an authentication and encryption pair, or
// ZVWLAN_SEC_INVALID.
UINT8 zvwlan_security_mode(UINT8 authMode, UINT8 encryptionMode);
void zvwlan_rx_frame(const UINT8* frame, int len);
void zvwlan_oem_watchdog_callback();
BOOL zvwlan_CLI_handler(int argc, char** argv, char* out, int outSize);

// One callback a slot: a second registration is refused with "<who>:
// Another Callback(0x...) already registered !!!" (who may be "").
template <typename F>
BOOL ZvWlanRegisterOnce(const char* who, F* slot, F cb) {
  if (*slot != nullptr) {
    SysDebugPrintf(MID_WLANOEM, "%s%sAnother Callback(0x%08lx) already registered !!!\n", who,
                   who[0] != '\0' ? ": " : "", reinterpret_cast<unsigned long>(*slot));
    return FALSE;
  }
  *slot = cb;
  return TRUE;
}

// Connect timer control for the external supplicant.
void zvwlan_cxapi_connect_timer_start(UINT8 secMode, BOOL isInfra);
void zvwlan_cxapi_connect_timer_suspend();
void zvwlan_cxapi_connect_timer_resume();
void zvwlan_cxapi_connect_success();
