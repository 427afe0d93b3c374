// The WLAN chip's host driver and the kits around it, as the WLAN port sees
// them, modelled on this host: the driver's start and release with its file
// callbacks, frame transmit, the receive, watchdog and chip-event callbacks
// it calls, the named driver variables (wlu_iovar_*), the control calls
// (wlu_get/wlu_set with WLC_ codes), the bus layer's variables, the two
// command tools, the manufacturing test calls (wlm*), the WPS enrollee kit
// (wps_*), the 802.1X supplicant client (cx_*), the board's power switch,
// the baseband's TCP/IP glue, and the WLAN device service's event entry.
//
// The control vocabulary (names, codes, event numbers, record layouts) is
// this model's own: the WLAN port relies only on what each call means.
//
// Tests script the access points (WlDrvSetAccessPoints), the answers of a
// connect (the chip events it sends), the WPS registrars and the chip's
// counters, inject chip events, received frames and watchdog ticks, and
// read every call back from one trace (WlDrvTrace). Callbacks run in the
// calling task, as the driver's own context would.
//
// Written in plain C++ types (the board's BOOL is an int: 1 true, 0 false),
// so the model needs nothing of the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Control codes (wlu_get / wlu_set) ---------------------------------------------------------
enum WlcCode : int {
  WLC_UP = 2,
  WLC_DOWN = 3,
  WLC_SET_INFRA = 20,
  WLC_SET_AUTH = 22,
  WLC_SET_SSID = 26,
  WLC_SET_KEY = 45,
  WLC_SCAN = 50,
  WLC_SCAN_RESULTS = 51,
  WLC_DISASSOC = 52,
  WLC_OUT = 66,
  WLC_SET_PM = 86,
  WLC_FREQ_ACCURACY = 92,
  WLC_GET_RSSI = 127,
  WLC_SET_WPA_AUTH = 165,
  WLC_SET_WSEC_PMK = 268,
};

// ---- Chip events -------------------------------------------------------------------------------
enum WlcEvent : uint32_t {
  WLC_E_SET_SSID = 0,
  WLC_E_JOIN = 1,
  WLC_E_AUTH = 3,
  WLC_E_DEAUTH_IND = 6,
  WLC_E_REASSOC = 9,
  WLC_E_DISASSOC = 11,
  WLC_E_DISASSOC_IND = 12,
  WLC_E_LINK = 16,
  WLC_E_ROAM = 19,
  WLC_E_PRUNE = 23,
  WLC_E_SCAN_COMPLETE = 26,
  WLC_E_IBSS_ASSOC = 39,
  WLC_E_PSK_SUP = 46,
};
enum WlcEventStatus : uint32_t {
  WLC_E_STATUS_SUCCESS = 0,
  WLC_E_STATUS_FAIL = 1,
  WLC_E_STATUS_TIMEOUT = 2,
  WLC_E_STATUS_NO_NETWORKS = 3,
  WLC_E_STATUS_ABORT = 4,
  WLC_E_STATUS_KEYED = 6,  // of WLC_E_PSK_SUP: the handshake is done
};
constexpr uint32_t WLC_E_PRUNE_ENCR_MISMATCH = 1;
constexpr uint32_t WLC_E_RSN_MISMATCH = 8;
constexpr uint16_t WLC_EVENT_MSG_LINK = 0x01;  // flags bit of WLC_E_LINK: link up

struct WlDrvEvent {
  uint32_t event_type;
  uint32_t status;
  uint32_t reason;
  uint16_t flags;
  uint8_t addr[6];
};

// ---- Records -----------------------------------------------------------------------------------
// Scan parameters sent with WLC_SCAN (64 bytes).
struct WlScanParams {
  uint8_t ssid_len;
  uint8_t ssid[32];
  uint8_t bssid[6];
  int8_t bss_type;                                        // 2 any
  uint8_t scan_type;                                      // 255 driver default
  int32_t nprobes, active_time, passive_time, home_time;  // -1 driver defaults
  int32_t channel_num;                                    // 0 no list
};
static_assert(sizeof(WlScanParams) <= 64);
constexpr int WL_SCAN_PARAMS_SIZE = 64;

// One BSS of the scan results: this fixed part, then ie_length bytes of
// information elements; `length` covers both.
struct WlBssInfo {
  uint32_t length;
  uint8_t BSSID[6];
  uint16_t capability;  // 0x1 ESS, 0x2 IBSS, 0x10 privacy
  uint8_t SSID_len;
  uint8_t SSID[32];
  uint8_t rate_count;
  uint8_t rates[16];  // 500 kbit/s units, 0x80 the basic-rate bit
  uint16_t chanspec;  // channel in the low byte, band in bits 12 to 15
  int16_t RSSI;
  uint32_t ie_length;
};
// The results buffer: this header, then `count` WlBssInfo entries.
struct WlScanResults {
  uint32_t buflen;
  uint32_t version;
  uint32_t count;
};

// The pmk record of WLC_SET_WSEC_PMK.
struct WlWsecPmk {
  uint16_t key_len;
  uint16_t flags;  // 1 the key is a passphrase
  uint8_t key[64];
};
// The key record of WLC_SET_KEY.
struct WlWsecKey {
  uint32_t index;
  uint32_t len;
  uint8_t data[32];
  uint32_t flags;  // 2 the primary key
};

// Receive counters of the manufacturing firmware ("counters").
struct WlCounters {
  uint32_t rxmulti, rxfrmtooshrt, rxunicast, rxcrc, rxbadfcs, rxbadplcp;
};

// ---- The driver --------------------------------------------------------------------------------
struct WlDrvFileCallbacks {
  void* (*open)(const char* path);
  int (*read)(void* handle, void* buf, int len);  // bytes read, -1 failure
  void (*close)(void* handle);
};
typedef void (*WlDrvRxCallback)(const uint8_t* frame, int len);
typedef void (*WlDrvWatchdogCallback)();
typedef void (*WlDrvEventCallback)(const WlDrvEvent* event, const void* data);

// 0 when the driver started with that firmware; the model reads both
// files through the callbacks and fails when either is missing or empty.
int wl_drv_init(const char* firmware, const char* nvram, void* params,
                const WlDrvFileCallbacks* files);
void wl_drv_deinit();
int wl_drv_tx_pkt(const void* frame, int len);
void wl_drv_register_rx_callback(WlDrvRxCallback rx, void* txQueueCb, void* rxQueueCb);
void wl_drv_register_watchdog_callback(WlDrvWatchdogCallback cb);
void wl_drv_register_event_callback(WlDrvEventCallback cb);
// The driver's version text.
const char* wl_drv_version();

// Control layer; every call answers 0 on success.
int wlu_init();
int wlu_iovar_set(const char* name, const void* buf, int len);
int wlu_iovar_get(const char* name, void* buf, int len);
int wlu_iovar_setint(const char* name, int value);
int wlu_iovar_getint(const char* name, int* pValue);
int wlu_set(int cmd, const void* buf, int len);
int wlu_get(int cmd, void* buf, int len);
int dhd_iovar_setint(const char* name, int value);
// The command tools: output appended to `out`; 0 on success.
int wl_cli(int argc, char** argv, std::string* out);
int dhd_cli(int argc, char** argv, std::string* out);
// The chip's error strings, indexed by -zverror (0 .. 38).
const char* wl_drv_error_string(int index);

// Manufacturing test calls; 1 on success.
int wlmApiInit();
int wlmApiCleanup();
int wlmChannelSet(int channel);
int wlmRateSet(int rate500k);
int wlmPreambleSet(int preamble);
int wlmTxPowerSet(int milliDbm);

// Board and baseband.
void HAL_WLAN_Device_Init();
void HAL_WLAN_Device_Close();
void Tcpip_Glue_Init();
void Tcpip_Glue_Deinit();

// ---- WPS enrollee kit --------------------------------------------------------------------------
typedef int (*WpsStatusCallback)(void* context, int status, void* data);
struct WpsCredentials {
  char ssid[33];
  char keyMgmt[20];  // "OPEN", "SHARED", "WPA-PSK", "WPA2-PSK"
  char nwKey[65];
  uint16_t encrType;  // 1 none, 2 WEP, 4 TKIP, 8 AES
  uint16_t wepIndex;
};
enum WpsStatus : int {
  WPS_STATUS_SUCCESS = 0,
  WPS_STATUS_ERROR = 1,
  WPS_STATUS_CANCELED = 2,
  WPS_STATUS_INIT = 3,
  WPS_STATUS_SCANNING = 4,
  WPS_STATUS_SCANNING_OVER = 5,
  WPS_STATUS_ASSOCIATING = 6,
  WPS_STATUS_ASSOCIATED = 7,
  WPS_STATUS_STARTING_WPS_EXCHANGE = 12,
  WPS_STATUS_SENDING_WPS_MESSAGE = 13,
  WPS_STATUS_DISCONNECTING = 14,
  WPS_STATUS_TARGET_AP_FOUND = 15,
  WPS_STATUS_RETRY_JOINING = 16,
  WPS_STATUS_IDLE = 0xFFFF,
};
// The hooks the kit calls when it opens and closes (the port's
// wps_nimb_open and wps_nimb_close).
void wps_set_rtos_hooks(void (*open)(), void (*close)());
int wps_open(void* context, WpsStatusCallback callback);
void wps_close();
// Searches once; `count` gets the access points with WPS (in push-button
// mode, those whose button is pushed). The search takes some seconds of
// the kit's clock.
int wps_findAP(int* count, int bPinMode, int timeoutSeconds);
int wps_getAP(int index, uint8_t bssid[6], char ssid[33]);
int wps_join(const uint8_t bssid[6], const char* ssid);
int wps_get_AP_info(WpsCredentials* pCred, const char* pin);
uint32_t wps_get_current_time();  // seconds
// 1 when the information elements hold a WPS element.
int wps_is_wps_ie(const uint8_t* ie, int len);

// ---- Supplicant client -------------------------------------------------------------------------
typedef int (*CxEventCallback)(int eventId, int reasonId);
typedef void (*CxDataRequestCallback)();
void cx_register_event_callback(CxEventCallback cb);
void cx_register_data_request_callback(CxDataRequestCallback cb);
int cx_main_args(int argc, char** argv);
void cx_data_ready_handler(const char* user, const char* password);

// ---- The WLAN device service's entry (demand-paged)
// ----------------------------------------------
void DevWlanRecvEventInd(int event, int param1, int param2, void* p);

// ---- For tests ---------------------------------------------------------------------------------
namespace wlandrv {

// The rates an access point offers unless a test says otherwise: 1 to 54
// Mbit/s, the first four basic.
std::vector<uint8_t> DefaultRates();

struct AccessPoint {
  std::string ssid;  // empty: a hidden network
  uint8_t bssid[6] = {0};
  uint16_t capability = 0x1;
  int channel = 6;
  int rssi = -50;
  std::vector<uint8_t> rates = DefaultRates();
  std::vector<uint8_t> ies;
};

struct WpsRegistrar {
  std::string ssid;
  uint8_t bssid[6] = {0};
  bool pbcPushed = false;
  WpsCredentials cred{};
};

void Reset();
// Every call so far, "name(args)", in order.
const std::vector<std::string>& Trace();
std::vector<std::string> CallsOf(const std::string& name);
void ClearTrace();
// The next calls of `name` fail.
void Fail(const std::string& name, bool bFail = true);
// Whether the key record last handed over with WLC_SET_WSEC_PMK or
// WLC_SET_KEY still holds `bytes`, where its caller kept it. Asked right
// after the caller returned, it tells whether the caller wiped its copy
// (the caller's stack is read without the address checks).
bool KeyRecordHolds(const void* bytes, size_t n);
void SetMacAddress(const uint8_t mac[6]);  // the chip's own address (default: the one it is given)
void SetAccessPoints(const std::vector<AccessPoint>& aps);
// The chip's answer to WLC_SCAN_RESULTS as raw bytes (the results header
// and its entries as the chip lays them out, cut at the caller's buffer),
// in place of the one built from the access points; until Reset.
void SetRawScanResults(const std::vector<uint8_t>& bytes);
// The chip events a WLC_SET_SSID answers with (none by default), and
// whether a WLC_SCAN completes (WLC_E_SCAN_COMPLETE with status 0, the
// default). The answers wait until Deliver, as a chip's events come later.
void SetConnectAnswer(const std::vector<WlDrvEvent>& events);
void SetScanCompletes(bool bCompletes);
void Deliver();
void InjectEvent(const WlDrvEvent& event);
void InjectFrame(const std::vector<uint8_t>& frame);
void WatchdogTicks(int n);
void SetCounters(const WlCounters& c);
void SetZvError(int value);
void SetWpsRegistrars(const std::vector<WpsRegistrar>& regs);
void SetWpsSecondsPerSearch(uint32_t seconds);
// Runs at every status report of the kit until cleared with nullptr (as a
// cancel from another task would arrive).
void OnWpsStatus(void (*hook)(int status));
bool WpsOpen();
// Supplicant: the last command line, and calls into the registered callbacks.
std::vector<std::string> SupplicantArgs();
int SupplicantEvent(int eventId, int reasonId);
void SupplicantDataRequest();
// Frames the driver was given to send.
std::vector<std::vector<uint8_t>> SentFrames();
// Events the WLAN device service received: "event:p1:p2".
std::vector<std::string> ServiceEvents();
bool IsUp();

}  // namespace wlandrv
