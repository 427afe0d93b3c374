// The WLAN host-driver model (WlanDriver.h).
#include "wlandrv/WlanDriver.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace {

struct Model {
  std::vector<std::string> trace;
  std::map<std::string, bool> fail;
  bool up = false;
  bool started = false;
  bool forcedMac = false;
  uint8_t mac[6] = {0};
  std::vector<wlandrv::AccessPoint> aps;
  bool rawScan = false;
  std::vector<uint8_t> rawScanBytes;
  std::vector<WlDrvEvent> connectAnswer;
  bool scanCompletes = true;
  std::vector<WlDrvEvent> pending;
  WlDrvRxCallback rx = nullptr;
  WlDrvWatchdogCallback watchdog = nullptr;
  WlDrvEventCallback event = nullptr;
  WlCounters counters{};
  int zverror = 0;
  std::map<std::string, int> ints;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> serviceEvents;
  // WPS.
  std::vector<wlandrv::WpsRegistrar> regs;
  std::vector<wlandrv::WpsRegistrar> found;
  uint32_t wpsSeconds = 0;
  uint32_t secondsPerSearch = 5;
  bool wpsOpen = false;
  void* wpsContext = nullptr;
  WpsStatusCallback wpsStatus = nullptr;
  void (*hook)(int) = nullptr;
  void (*hookOpen)() = nullptr;
  void (*hookClose)() = nullptr;
  const wlandrv::WpsRegistrar* joined = nullptr;
  // Supplicant.
  CxEventCallback cxEvent = nullptr;
  CxDataRequestCallback cxData = nullptr;
  std::vector<std::string> cxArgs;
  // Where the caller kept the last key record it handed over.
  const uint8_t* keyRecord = nullptr;
  size_t keyRecordLen = 0;
};

Model& M() {
  static Model* m = new Model();
  return *m;
}

void Record(const std::string& s) { M().trace.push_back(s); }

bool Fails(const std::string& name) {
  auto it = M().fail.find(name);
  return it != M().fail.end() && it->second;
}

std::string Hex(const void* p, int len) {
  std::ostringstream os;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  char t[4];
  for (int i = 0; i < len; ++i) {
    std::snprintf(t, sizeof t, "%02x", b[i]);
    os << t;
  }
  return os.str();
}

// Reports a status to the enrollee; 0 when it asked to stop.
bool Status(int status, const char* text = nullptr) {
  if (M().hook != nullptr) M().hook(status);
  if (M().wpsStatus == nullptr) return true;
  return M().wpsStatus(M().wpsContext, status, const_cast<char*>(text)) != 0;
}

const char* const kErrorStrings[39] = {
    "OK",
    "Undefined error",
    "Bad Argument",
    "Bad Option",
    "Not up",
    "Not down",
    "Not AP",
    "Not STA",
    "Bad Key Index",
    "Radio Off",
    "Not band locked",
    "No clock",
    "Bad Rate valueset",
    "Bad Band",
    "Buffer too short",
    "Buffer too long",
    "Busy",
    "Not Associated",
    "Bad SSID len",
    "Out of Range Channel",
    "Bad Channel",
    "Bad Address",
    "Not Enough Resources",
    "Unsupported",
    "Bad length",
    "Not Ready",
    "Not Permitted",
    "No Memory",
    "Associated",
    "Not In Range",
    "Not Found",
    "WME Not Enabled",
    "TSPEC Not Found",
    "ACM Not Supported",
    "Not WME Association",
    "SDIO Bus Error",
    "Dongle Not Accessible",
    "Incorrect version",
    "TX Failure",
};

}  // namespace

// ---- Driver ------------------------------------------------------------------------------------
int wl_drv_init(const char* firmware, const char* nvram, void*, const WlDrvFileCallbacks* files) {
  Record(std::string("wl_drv_init(") + (firmware ? firmware : "") + ", " + (nvram ? nvram : "") +
         ")");
  if (Fails("wl_drv_init") || files == nullptr) return -1;
  for (const char* path : {firmware, nvram}) {
    void* h = files->open(path);
    if (h == nullptr) return -1;
    char buf[64];
    int n = files->read(h, buf, sizeof buf);
    files->close(h);
    if (n <= 0) return -1;
  }
  M().started = true;
  return 0;
}

void wl_drv_deinit() {
  Record("wl_drv_deinit()");
  M().started = false;
  M().up = false;
  M().rx = nullptr;
  M().watchdog = nullptr;
  M().event = nullptr;
}

int wl_drv_tx_pkt(const void* frame, int len) {
  Record("wl_drv_tx_pkt(" + std::to_string(len) + ")");
  if (Fails("wl_drv_tx_pkt")) return -1;
  const uint8_t* b = static_cast<const uint8_t*>(frame);
  M().sent.emplace_back(b, b + len);
  return 0;
}

void wl_drv_register_rx_callback(WlDrvRxCallback rx, void*, void*) { M().rx = rx; }
void wl_drv_register_watchdog_callback(WlDrvWatchdogCallback cb) { M().watchdog = cb; }
void wl_drv_register_event_callback(WlDrvEventCallback cb) { M().event = cb; }
const char* wl_drv_version() { return "host model 1.0"; }
const char* wl_drv_error_string(int index) {
  return index >= 0 && index < 39 ? kErrorStrings[index] : "Undefined error";
}

int wlu_init() {
  Record("wlu_init()");
  return 0;
}

int wlu_iovar_set(const char* name, const void* buf, int len) {
  std::string n = name != nullptr ? name : "";
  // Secrets never pass through here; the values are shown as bytes.
  Record("iovar_set(" + n + ", " + Hex(buf, len > 32 ? 32 : len) + ")");
  if (Fails("iovar:" + n)) return -1;
  if (n == "cur_etheraddr" && len >= 6 && !M().forcedMac) std::memcpy(M().mac, buf, 6);
  return 0;
}

int wlu_iovar_get(const char* name, void* buf, int len) {
  std::string n = name != nullptr ? name : "";
  Record("iovar_get(" + n + ")");
  if (Fails("iovar_get:" + n)) return -1;
  if (n == "cur_etheraddr" && len >= 6) {
    std::memcpy(buf, M().mac, 6);
  } else if (n == "ver") {
    std::snprintf(static_cast<char*>(buf), static_cast<size_t>(len), "%s", wl_drv_version());
  } else if (n == "counters" && len >= static_cast<int>(sizeof(WlCounters))) {
    std::memcpy(buf, &M().counters, sizeof(WlCounters));
  }
  return 0;
}

int wlu_iovar_setint(const char* name, int value) {
  std::string n = name != nullptr ? name : "";
  Record("iovar_setint(" + n + ", " + std::to_string(value) + ")");
  if (Fails("iovar:" + n)) return -1;
  M().ints[n] = value;
  return 0;
}

int wlu_iovar_getint(const char* name, int* pValue) {
  std::string n = name != nullptr ? name : "";
  Record("iovar_getint(" + n + ")");
  if (Fails("iovar_get:" + n) || pValue == nullptr) return -1;
  *pValue = n == "zverror" ? M().zverror : M().ints[n];
  return 0;
}

int wlu_set(int cmd, const void* buf, int len) {
  std::string args = std::to_string(cmd);
  if (cmd == WLC_SET_SSID && buf != nullptr) {
    const uint32_t* l = static_cast<const uint32_t*>(buf);
    args += ", " + std::string(reinterpret_cast<const char*>(l + 1), *l);
  } else if (cmd == WLC_SET_WSEC_PMK || cmd == WLC_SET_KEY) {
    args += ", <key>";  // key material stays out of the trace
    M().keyRecord = static_cast<const uint8_t*>(buf);
    M().keyRecordLen = buf != nullptr && len > 0 ? static_cast<size_t>(len) : 0;
  } else if (buf != nullptr && len == static_cast<int>(sizeof(int))) {
    args += ", " + std::to_string(*static_cast<const int*>(buf));
  }
  Record("wlu_set(" + args + ")");
  if (Fails("wlu_set:" + std::to_string(cmd))) return -1;
  switch (cmd) {
    case WLC_UP:
      M().up = true;
      break;
    case WLC_DOWN:
      M().up = false;
      break;
    case WLC_SET_SSID:
      for (const WlDrvEvent& e : M().connectAnswer) M().pending.push_back(e);
      break;
    case WLC_SCAN:
      if (M().scanCompletes) {
        WlDrvEvent e{};
        e.event_type = WLC_E_SCAN_COMPLETE;
        M().pending.push_back(e);
      }
      break;
    default:
      break;
  }
  return 0;
}

int wlu_get(int cmd, void* buf, int len) {
  Record("wlu_get(" + std::to_string(cmd) + ")");
  if (Fails("wlu_get:" + std::to_string(cmd)) || buf == nullptr) return -1;
  if (cmd == WLC_GET_RSSI && len >= static_cast<int>(sizeof(int))) {
    *static_cast<int*>(buf) = -55;
    return 0;
  }
  if (cmd != WLC_SCAN_RESULTS) return 0;
  uint8_t* out = static_cast<uint8_t*>(buf);
  if (M().rawScan) {
    size_t n = M().rawScanBytes.size() < static_cast<size_t>(len) ? M().rawScanBytes.size()
                                                                  : static_cast<size_t>(len);
    if (n > 0) std::memcpy(out, M().rawScanBytes.data(), n);
    return 0;
  }
  WlScanResults* res = reinterpret_cast<WlScanResults*>(out);
  res->version = 109;
  res->count = 0;
  size_t at = sizeof(WlScanResults);
  for (const wlandrv::AccessPoint& ap : M().aps) {
    size_t need = sizeof(WlBssInfo) + ap.ies.size();
    need = (need + 3) & ~static_cast<size_t>(3);
    if (at + need > static_cast<size_t>(len)) break;
    WlBssInfo* bi = reinterpret_cast<WlBssInfo*>(out + at);
    std::memset(bi, 0, need);
    bi->length = static_cast<uint32_t>(need);
    std::memcpy(bi->BSSID, ap.bssid, 6);
    bi->capability = ap.capability;
    bi->SSID_len = static_cast<uint8_t>(ap.ssid.size() > 32 ? 32 : ap.ssid.size());
    std::memcpy(bi->SSID, ap.ssid.data(), bi->SSID_len);
    bi->rate_count = static_cast<uint8_t>(ap.rates.size() > 16 ? 16 : ap.rates.size());
    std::memcpy(bi->rates, ap.rates.data(), bi->rate_count);
    bi->chanspec = static_cast<uint16_t>((ap.channel & 0xFF) | (2 << 12));
    bi->RSSI = static_cast<int16_t>(ap.rssi);
    bi->ie_length = static_cast<uint32_t>(ap.ies.size());
    if (!ap.ies.empty()) std::memcpy(bi + 1, ap.ies.data(), ap.ies.size());
    at += need;
    ++res->count;
  }
  return 0;
}

int dhd_iovar_setint(const char* name, int value) {
  std::string n = name != nullptr ? name : "";
  Record("dhd_setint(" + n + ", " + std::to_string(value) + ")");
  auto it = M().fail.find("dhd:" + n);
  if (it != M().fail.end() && it->second) return -1;
  return 0;
}

namespace {
int Cli(const char* tool, int argc, char** argv, std::string* out) {
  std::string line = tool;
  for (int i = 0; i < argc; ++i) line += std::string(" ") + (argv[i] ? argv[i] : "");
  Record(line);
  if (out != nullptr) *out += line + ": ok\n";
  return Fails(tool) ? -1 : 0;
}
}  // namespace

int wl_cli(int argc, char** argv, std::string* out) { return Cli("wl", argc, argv, out); }
int dhd_cli(int argc, char** argv, std::string* out) { return Cli("dhd", argc, argv, out); }

#define WLM_CALL(name, arg)                                   \
  int name(int v) {                                           \
    Record(std::string(#name "(") + std::to_string(v) + ")"); \
    return Fails(#name) ? 0 : 1;                              \
  }
WLM_CALL(wlmChannelSet, v)
WLM_CALL(wlmRateSet, v)
WLM_CALL(wlmPreambleSet, v)
WLM_CALL(wlmTxPowerSet, v)
#undef WLM_CALL

int wlmApiInit() {
  Record("wlmApiInit()");
  return Fails("wlmApiInit") ? 0 : 1;
}
int wlmApiCleanup() {
  Record("wlmApiCleanup()");
  return 1;
}

void HAL_WLAN_Device_Init() { Record("HAL_WLAN_Device_Init()"); }
void HAL_WLAN_Device_Close() { Record("HAL_WLAN_Device_Close()"); }
void Tcpip_Glue_Init() { Record("Tcpip_Glue_Init()"); }
void Tcpip_Glue_Deinit() { Record("Tcpip_Glue_Deinit()"); }

// ---- WPS kit -----------------------------------------------------------------------------------
void wps_set_rtos_hooks(void (*open)(), void (*close)()) {
  M().hookOpen = open;
  M().hookClose = close;
}

int wps_open(void* context, WpsStatusCallback callback) {
  Record("wps_open()");
  if (Fails("wps_open")) return 0;
  M().wpsOpen = true;
  M().wpsContext = context;
  M().wpsStatus = callback;
  if (M().hookOpen != nullptr) M().hookOpen();
  Status(WPS_STATUS_INIT);
  return 1;
}

void wps_close() {
  Record("wps_close()");
  if (M().hookClose != nullptr && M().wpsOpen) M().hookClose();
  M().wpsOpen = false;
  M().wpsStatus = nullptr;
}

int wps_findAP(int* count, int bPinMode, int) {
  Record(std::string("wps_findAP(") + (bPinMode ? "pin" : "pbc") + ")");
  M().wpsSeconds += M().secondsPerSearch;
  M().found.clear();
  for (const wlandrv::WpsRegistrar& r : M().regs)
    if (bPinMode || r.pbcPushed) M().found.push_back(r);
  if (count != nullptr) *count = static_cast<int>(M().found.size());
  Status(WPS_STATUS_SCANNING);
  Status(WPS_STATUS_SCANNING_OVER);
  return 1;
}

int wps_getAP(int index, uint8_t bssid[6], char ssid[33]) {
  if (index < 0 || index >= static_cast<int>(M().found.size())) return 0;
  std::memcpy(bssid, M().found[index].bssid, 6);
  std::snprintf(ssid, 33, "%s", M().found[index].ssid.c_str());
  return 1;
}

int wps_join(const uint8_t bssid[6], const char* ssid) {
  Record(std::string("wps_join(") + (ssid ? ssid : "") + ")");
  M().joined = nullptr;
  if (!Status(WPS_STATUS_ASSOCIATING, ssid) || Fails("wps_join")) return 0;
  for (const wlandrv::WpsRegistrar& r : M().regs)
    if (std::memcmp(r.bssid, bssid, 6) == 0) M().joined = &r;
  if (M().joined == nullptr) return 0;
  return Status(WPS_STATUS_ASSOCIATED, ssid) ? 1 : 0;
}

int wps_get_AP_info(WpsCredentials* pCred, const char* pin) {
  Record(std::string("wps_get_AP_info(") + (pin ? "pin" : "pbc") + ")");
  if (M().joined == nullptr || pCred == nullptr) return 0;
  if (!Status(WPS_STATUS_STARTING_WPS_EXCHANGE)) return 0;
  if (!Status(WPS_STATUS_SENDING_WPS_MESSAGE) || Fails("wps_get_AP_info")) return 0;
  *pCred = M().joined->cred;
  Status(WPS_STATUS_SUCCESS);
  return 1;
}

uint32_t wps_get_current_time() { return M().wpsSeconds; }

int wps_is_wps_ie(const uint8_t* ie, int len) {
  for (int at = 0; ie != nullptr && at + 2 <= len;) {
    int id = ie[at], n = ie[at + 1];
    if (at + 2 + n > len) break;
    if (id == 221 && n >= 4 && ie[at + 2] == 0x00 && ie[at + 3] == 0x50 && ie[at + 4] == 0xF2 &&
        ie[at + 5] == 4)
      return 1;
    at += 2 + n;
  }
  return 0;
}

// ---- Supplicant --------------------------------------------------------------------------------
void cx_register_event_callback(CxEventCallback cb) { M().cxEvent = cb; }
void cx_register_data_request_callback(CxDataRequestCallback cb) { M().cxData = cb; }

int cx_main_args(int argc, char** argv) {
  M().cxArgs.clear();
  for (int i = 0; i < argc; ++i) M().cxArgs.push_back(argv[i] != nullptr ? argv[i] : "");
  Record("cx_main_args(" + std::to_string(argc) + ")");
  return 0;
}

void cx_data_ready_handler(const char* user, const char* password) {
  Record(std::string("cx_data_ready_handler(") + (user ? user : "") + ", " +
         (password && *password ? "<password>" : "") + ")");
}

void DevWlanRecvEventInd(int event, int param1, int param2, void*) {
  M().serviceEvents.push_back(std::to_string(event) + ":" + std::to_string(param1) + ":" +
                              std::to_string(param2));
}

// ---- Test side ---------------------------------------------------------------------------------
namespace wlandrv {

std::vector<uint8_t> DefaultRates() {
  static const uint8_t kRates[] = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12,
                                   0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};
  return std::vector<uint8_t>(kRates, kRates + sizeof kRates);
}

void Reset() {
  Model& m = M();
  m = Model();
}

const std::vector<std::string>& Trace() { return M().trace; }

__attribute__((no_sanitize("address"))) bool KeyRecordHolds(const void* bytes, size_t n) {
  const volatile uint8_t* r = M().keyRecord;
  const uint8_t* want = static_cast<const uint8_t*>(bytes);
  size_t len = M().keyRecordLen;
  if (r == nullptr || n == 0 || n > len) return false;
  for (size_t at = 0; at + n <= len; ++at) {
    size_t i = 0;
    while (i < n && r[at + i] == want[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

std::vector<std::string> CallsOf(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& t : M().trace)
    if (t.compare(0, name.size() + 1, name + "(") == 0)
      out.push_back(t.substr(name.size() + 1, t.size() - name.size() - 2));
  return out;
}

void ClearTrace() { M().trace.clear(); }
void Fail(const std::string& name, bool bFail) { M().fail[name] = bFail; }
void SetMacAddress(const uint8_t mac[6]) {
  std::memcpy(M().mac, mac, 6);
  M().forcedMac = true;
}
void SetAccessPoints(const std::vector<AccessPoint>& aps) { M().aps = aps; }
void SetRawScanResults(const std::vector<uint8_t>& bytes) {
  M().rawScan = true;
  M().rawScanBytes = bytes;
}
void SetConnectAnswer(const std::vector<WlDrvEvent>& events) { M().connectAnswer = events; }
void SetScanCompletes(bool bCompletes) { M().scanCompletes = bCompletes; }

void Deliver() {
  std::vector<WlDrvEvent> now;
  now.swap(M().pending);
  for (const WlDrvEvent& e : now)
    if (M().event != nullptr) M().event(&e, nullptr);
}

void InjectEvent(const WlDrvEvent& event) {
  if (M().event != nullptr) M().event(&event, nullptr);
}
void InjectFrame(const std::vector<uint8_t>& frame) {
  if (M().rx != nullptr) M().rx(frame.data(), static_cast<int>(frame.size()));
}
void WatchdogTicks(int n) {
  for (int i = 0; i < n; ++i)
    if (M().watchdog != nullptr) M().watchdog();
}
void SetCounters(const WlCounters& c) { M().counters = c; }
void SetZvError(int value) { M().zverror = value; }
void SetWpsRegistrars(const std::vector<WpsRegistrar>& regs) { M().regs = regs; }
void SetWpsSecondsPerSearch(uint32_t seconds) { M().secondsPerSearch = seconds; }
void OnWpsStatus(void (*hook)(int status)) { M().hook = hook; }
bool WpsOpen() { return M().wpsOpen; }
std::vector<std::string> SupplicantArgs() { return M().cxArgs; }
int SupplicantEvent(int eventId, int reasonId) {
  return M().cxEvent != nullptr ? M().cxEvent(eventId, reasonId) : -1;
}
void SupplicantDataRequest() {
  if (M().cxData != nullptr) M().cxData();
}
std::vector<std::vector<uint8_t>> SentFrames() { return M().sent; }
std::vector<std::string> ServiceEvents() { return M().serviceEvents; }
bool IsUp() { return M().up; }

}  // namespace wlandrv
