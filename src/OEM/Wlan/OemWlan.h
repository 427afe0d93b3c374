// The WLAN port: the board side of the platform's WLAN device service.
// Power on and off (normal and manufacturing firmware), deep sleep and
// power save, scans with their report, connect and join with the chip's
// own WPA/WPA2-PSK supplicant, disconnect, signal strength, the phone's
// WLAN MAC address and one event callback for connection, scan and link
// events; the routing of received frames to the TCP/IP glue, the 802.1X
// supplicant and the WPS enrollee (OemWlanL2); the external supplicant's
// glue, WPS and the server-certificate check (OemWlanSecurity.h); the radio
// test functions (OemWlanTestMode.h); and a debug command line.
//
// The operations run in the WLAN device service's task; chip events, the
// receive path and the watchdog run in the host driver's context. The state
// has no lock: its fields are single bytes or words. Key material never
// reaches the log.
//
// Relies on the host driver (host/hw/wlandrv), the file manager, the NV backup
// block (the MAC address, item 24), the kernel's event groups and the
// platform heap.
#pragma once

#include "SysBase.h"

// ---- The WLAN device service's records ---------------------------------------------------------
enum OemWlanAuthType : UINT8 {
  OEM_WLAN_AUTH_OPEN = 0,
  OEM_WLAN_AUTH_SHARED = 1,
  OEM_WLAN_AUTH_WPA = 2,
  OEM_WLAN_AUTH_WPA_PSK = 3,
  OEM_WLAN_AUTH_WPA2 = 4,
  OEM_WLAN_AUTH_WPA2_PSK = 5,
};
enum OemWlanEncrypType : UINT8 {
  OEM_WLAN_ENCRYP_NONE = 0,
  OEM_WLAN_ENCRYP_WEP = 1,
  OEM_WLAN_ENCRYP_TKIP = 2,
  OEM_WLAN_ENCRYP_AES = 3,
};
enum OemWlanWepKeyLength : UINT8 { OEM_WLAN_64BITS = 0, OEM_WLAN_128BITS = 1 };
enum OemWlanBssType : UINT8 {
  OEM_WLAN_BSS_INFRASTRUCTURE = 0,
  OEM_WLAN_BSS_INDEPENDENT = 1,
  OEM_WLAN_BSS_ANY = 2,
};

constexpr int OEM_WLAN_SSID_LEN = 32;
constexpr int OEM_WLAN_PASSPHRASE_LEN = 64;
constexpr int OEM_WLAN_WEP_KEY_TEXT_LEN = 26;

struct OemWlanWepKey {
  UINT8 keyLength;  // OemWlanWepKeyLength
  UINT8 keyIndex;   // 1 .. 4
  char value[OEM_WLAN_WEP_KEY_TEXT_LEN + 1];
};
struct OemWlanPassphrase {
  char key[OEM_WLAN_PASSPHRASE_LEN + 1];
};
struct OemWlanShareKey {
  UINT8 none;
  OemWlanWepKey wep;
  OemWlanPassphrase aes;
  OemWlanPassphrase tkip;
};
struct OemWlanSecurityInfo {
  UINT8 authMode;        // OemWlanAuthType
  UINT8 encryptionMode;  // OemWlanEncrypType
  OemWlanShareKey shareKey;
};
struct OemWlanConnectInfo {
  char bssid[12];  // the 6-byte address first
  char ssid[OEM_WLAN_SSID_LEN + 1];
  UINT8 bssType;  // OemWlanBssType
  OemWlanSecurityInfo secInfo;
  UINT8 channel;
};

// Data-rate bits of a BSS.
enum OemWlanDataRate : UINT32 {
  OEM_WLAN_RATE_1M = 0x1,
  OEM_WLAN_RATE_2M = 0x2,
  OEM_WLAN_RATE_5_5M = 0x4,
  OEM_WLAN_RATE_6M = 0x8,
  OEM_WLAN_RATE_9M = 0x10,
  OEM_WLAN_RATE_11M = 0x20,
  OEM_WLAN_RATE_12M = 0x40,
  OEM_WLAN_RATE_18M = 0x80,
  OEM_WLAN_RATE_24M = 0x100,
  OEM_WLAN_RATE_36M = 0x200,
  OEM_WLAN_RATE_48M = 0x400,
  OEM_WLAN_RATE_54M = 0x800,
};
constexpr UINT8 OEM_WLAN_SEC_UNKNOWN = 255;  // a suite this port does not know

struct OemWlanBssSecInfo {
  UINT8 authMode;        // OemWlanAuthType, or 255
  UINT8 encryptionMode;  // OemWlanEncrypType, or 255
};
constexpr int OEM_WLAN_IE_BUF_LEN = 1024;
struct OemWlanBssInfo {
  char szSsid[OEM_WLAN_SSID_LEN + 1];
  char szBssid[12];
  UINT8 bssType;
  OemWlanBssSecInfo secInfo;
  INT32 sigStrength;    // dBm
  UINT32 radioChannel;  // channel n is bit n - 1
  UINT32 dataRate;      // OemWlanDataRate bits
  char countryCode[4];
  UINT8 band;
  UINT8 ieBuf[OEM_WLAN_IE_BUF_LEN];
  UINT32 ieLength;
  UINT8 capability;
  BOOL isWPS;
};
constexpr int OEM_WLAN_SCAN_MAX = 33;
struct OemWlanScanReport {
  INT32 numofStations;
  OemWlanBssInfo bss[OEM_WLAN_SCAN_MAX];
};

enum OemWlanEventType : int {
  OEM_WLAN_EVENT_IND_CONNECTED = 1,
  OEM_WLAN_EVENT_IND_CONNECTION_FAILED = 2,
  OEM_WLAN_EVENT_IND_DISCONNECTED = 3,
  OEM_WLAN_EVENT_IND_SCAN_RESULT_READY = 4,
  OEM_WLAN_EVENT_IND_SCAN_FAILED = 5,
  OEM_WLAN_EVENT_IND_LINKLOSS = 6,
  OEM_WLAN_EVENT_IND_ROAM_OCCURED = 7,
};
constexpr int OEM_WLAN_ERROR_CAUSE_AUTH_ERROR = 2;
constexpr int OEM_WLAN_ERROR_CAUSE_NO_RESPONSE = 3;

typedef void (*OemWlanDongleEventCallback)(int event, int param1, int param2, void* p);
typedef void (*OemWlanFrameCallback)(const UINT8* frame, int len);

// Port power status (g_OemWlanPowerStatus).
enum OemWlanPowerStatus : UINT8 {
  OEM_WLAN_POWER_OFF = 0,
  OEM_WLAN_POWER_ON = 1,
  OEM_WLAN_POWER_DEEP_SLEEP = 2,
};
extern UINT8 g_OemWlanPowerStatus;

constexpr int OEM_WLAN_BOOT_MODE_NORMAL = 1;
constexpr int OEM_WLAN_BOOT_MODE_TEST = 2;  // the manufacturing firmware

// Results of OemWlanConnect and OemWlanJoin.
constexpr int OEM_WLAN_CONNECT_STARTED = 0;
constexpr int OEM_WLAN_CONNECT_INVALID = 1;
constexpr int OEM_WLAN_CONNECT_FAILED = 2;

// ---- Operations --------------------------------------------------------------------------------
BOOL OemWlanInit();
BOOL OemWlanDeinit();
BOOL OemWlanPowerOn(int bootMode);
BOOL OemWlanPowerOff();
BOOL OemWlanDeepSleepEnter();
BOOL OemWlanDeepSleepExit();
BOOL OemWlanPowerSaveEnter();
BOOL OemWlanPowerSaveExit();
int OemWlanHostWakeupEnable(int clientPort, int serverPort);
BOOL OemWlanHostWakeupDisable();
UINT8 OemDevWlanGetDevicePowerState();
BOOL OemWlanGetPhoneMacAddress(char mac[6]);
BOOL OemWlanGetRssi(long* rssi);
BOOL OemWlanBroadScan();
BOOL OemWlanSpecificScan(const char* ssid);
BOOL OemWlanScanStop();
BOOL OemWlanGetScanResult(OemWlanScanReport* pReport);
BOOL OemWlanBgScanStart();
BOOL OemWlanBgScanStop();
int OemWlanConnect(const OemWlanConnectInfo* pInfo);
int OemWlanJoin(const OemWlanConnectInfo* pInfo);
BOOL OemWlanDisconnect();
BOOL OemWlanRegisterDongleEventHandler(OemWlanDongleEventCallback callback);
BOOL OemWlanUnregisterDongleEventHandler(OemWlanDongleEventCallback callback);
BOOL OemWlanSendEventInd(int event, int param1, int param2, void* p);
void OemWlanSetConnectionStatus(BOOL bConnected);
BOOL OemWlanGetConnectionStatus();
BOOL OemWlanExtCommand(int argc, char** argv);
void OemWlanClearNVReadAddr();

// ---- Frame routing (OemWlanL2.cpp) -------------------------------------------------------------
BOOL OemWlanRegisterRxFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanUnregisterRxFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanRegisterRxSupFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanUnregisterRxSupFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanRegisterRxWPSFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanUnregisterRxWPSFrameHandler(OemWlanFrameCallback cb);
BOOL OemWlanTxFrame(const UINT8* frame, int length);
void OemWlanRxFrameHandler(const UINT8* frame, int length);

// ---- Host-driver memory (nimb_osl.cpp) ---------------------------------------------------------
void* osl_malloc_std(UINT32 n);
void osl_free_std(void* p);
