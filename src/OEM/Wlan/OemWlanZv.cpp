// The WLAN port's chip layer (OemWlanZv.h): power, deep sleep, power save,
// scans and their conversion into the service's report, connects with the
// chip's own supplicant, the chip events with the failure map, the
// watchdog's timers and the debug command line's commands.
//
// Relies on the host driver (host/hw/wlandrv), the file manager, the NV backup
// block, the kernel's event groups and the platform heap.
#include "OemWlanZv.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "MemMgr.h"
#include "NvBackup.h"
#include "wlandrv/WlanDriver.h"

ZvWlanInfoTag g_ZvWlanInfo;

const ZvWlanSecModeRow wlc_secmode_table[ZVWLAN_SEC_MAX] = {
    {OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_NONE, 0, 0, 0, 100},
    {OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_WEP, 0, 1, 0, 100},
    {OEM_WLAN_AUTH_SHARED, OEM_WLAN_ENCRYP_WEP, 1, 1, 0, 100},
    {OEM_WLAN_AUTH_WPA_PSK, OEM_WLAN_ENCRYP_TKIP, 0, 2, 4, 400},
    {OEM_WLAN_AUTH_WPA_PSK, OEM_WLAN_ENCRYP_AES, 0, 4, 4, 400},
    {OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_TKIP, 0, 2, 0x80, 400},
    {OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, 0, 4, 0x80, 400},
};

namespace {

ZvWlanInfoTag* const p = &g_ZvWlanInfo;
constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr int kScanBufferSize = 130048;

ZvWlanEventHandler gEventHandler = zvwlan_event_callback;

// Zeroes a record of key material when it goes out of scope. The stores go
// through a volatile pointer, so that they are kept although nothing reads
// the record afterwards.
class WipedOnExit {
 public:
  WipedOnExit(void* pRecord, size_t nSize) : record(pRecord), size(nSize) {}
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;
  ~WipedOnExit() {
    volatile UINT8* b = static_cast<volatile UINT8*>(record);
    for (size_t i = 0; i < size; ++i) b[i] = 0;
  }

 private:
  void* record;
  size_t size;
};

bool AllZero(const UINT8* b, int n) {
  for (int i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

void* FileOpen(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return nullptr;
  FmRewindFile(h);
  return reinterpret_cast<void*>(static_cast<intptr_t>(h) + 1);
}
int FileRead(void* handle, void* buf, int len) {
  UINT32 got = 0;
  HFile h = static_cast<HFile>(reinterpret_cast<intptr_t>(handle) - 1);
  if (!FmReadFile(h, buf, static_cast<UINT32>(len), &got)) return -1;
  return static_cast<int>(got);
}
void FileClose(void* handle) {
  FmCloseFile(static_cast<HFile>(reinterpret_cast<intptr_t>(handle) - 1));
}
const WlDrvFileCallbacks kFiles = {FileOpen, FileRead, FileClose};

void DriverEvent(const WlDrvEvent* event, const void* data) { gEventHandler(event, data); }

void StopConnectTimer() {
  p->bConnectTimerEnable = false;
  p->ConnectTimer = 0;
}

bool ConnectUnderWay() { return p->bConnectTimerEnable; }

// The failure map of the chip events during a connect.
struct FailRow {
  UINT32 event, status, reason;
  int failure;
  const char* text;
};
constexpr UINT32 kAny = 9999;
const FailRow kFailMap[] = {
    {WLC_E_SET_SSID, WLC_E_STATUS_NO_NETWORKS, kAny, ZVWLAN_CONN_FAIL_NO_NETWORKS,
     "Fail: No Networks"},
    {WLC_E_SET_SSID, WLC_E_STATUS_FAIL, kAny, ZVWLAN_CONN_FAIL_CONFIG_MISMATCH,
     "Fail: Config Mismatch"},
    {WLC_E_PRUNE, kAny, WLC_E_PRUNE_ENCR_MISMATCH, ZVWLAN_CONN_FAIL_ENC_MISMATCH,
     "Fail: Encryption Mismatch"},
    {WLC_E_PRUNE, kAny, WLC_E_RSN_MISMATCH, ZVWLAN_CONN_FAIL_RSN_MISMATCH, "Fail: RSN Miamatch"},
    {WLC_E_AUTH, WLC_E_STATUS_FAIL, kAny, ZVWLAN_CONN_FAIL_AUTH, "Fail: Authentication"},
    {WLC_E_REASSOC, WLC_E_STATUS_FAIL, kAny, ZVWLAN_CONN_FAIL_REASSOC, "Fail: Reassociation"},
    {WLC_E_REASSOC, WLC_E_STATUS_TIMEOUT, kAny, ZVWLAN_CONN_FAIL_REASSOC_TIMEOUT,
     "Fail: Reassoc Timeout"},
    {WLC_E_REASSOC, WLC_E_STATUS_ABORT, kAny, ZVWLAN_CONN_FAIL_REASSOC_ABORT,
     "Fail: Reassoc Abort"},
    {WLC_E_PSK_SUP, kAny, kAny, ZVWLAN_CONN_FAIL_WPA_HANDSHAKE, "Fail: WPA Handshake"},
    {WLC_E_DEAUTH_IND, kAny, kAny, ZVWLAN_CONN_FAIL_DEAUTH, "Fail: Deauth"},
    {WLC_E_DISASSOC_IND, kAny, kAny, ZVWLAN_CONN_FAIL_DISSOC_IND, "Fail: Dissoc Ind"},
    {WLC_E_DISASSOC, kAny, kAny, ZVWLAN_CONN_FAIL_DISSOC, "Fail: Dissoc"},
};

void CheckFailureMap(const WlDrvEvent* e) {
  for (const FailRow& row : kFailMap) {
    if (row.event != e->event_type) continue;
    if (row.status != kAny && row.status != e->status) continue;
    if (row.reason != kAny && row.reason != e->reason) continue;
    if (row.failure == ZVWLAN_CONN_FAIL_ENC_MISMATCH ||
        row.failure == ZVWLAN_CONN_FAIL_RSN_MISMATCH) {
      SysDebugPrintf(WLAN_CODE, "%s (ignored)\n", row.text);
      return;
    }
    if (row.failure == ZVWLAN_CONN_FAIL_WPA_HANDSHAKE && p->bSupPSKKeyed) {
      SysDebugPrintf(WLAN_CODE, "%s (ignored, keyed)\n", row.text);
      return;
    }
    SysDebugPrintf(WLAN_CODE, "%s\n", row.text);
    zvwlan_connect_fail(row.failure);
    return;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SetInt(int cmd, int value) { return wlu_set(cmd, &value, sizeof value) == 0; }

bool IovarInt(const char* name, int value) {
  if (wlu_iovar_setint(name, value) == 0) return true;
  SysDebugPrintf(WLAN_CODE, "zvwlan_power_on: %s failed\n", name);
  return false;
}

// ---- Scan-result conversion ---------------------------------------------------------------------
UINT32 RateBit(int rate) {
  switch (rate) {
    case 2:
      return OEM_WLAN_RATE_1M;
    case 4:
      return OEM_WLAN_RATE_2M;
    case 11:
      return OEM_WLAN_RATE_5_5M;
    case 12:
      return OEM_WLAN_RATE_6M;
    case 18:
      return OEM_WLAN_RATE_9M;
    case 22:
      return OEM_WLAN_RATE_11M;
    case 24:
      return OEM_WLAN_RATE_12M;
    case 36:
      return OEM_WLAN_RATE_18M;
    case 48:
      return OEM_WLAN_RATE_24M;
    case 72:
      return OEM_WLAN_RATE_36M;
    case 96:
      return OEM_WLAN_RATE_48M;
    case 108:
      return OEM_WLAN_RATE_54M;
    default:
      return 0;
  }
}

UINT16 Le16(const UINT8* b) { return static_cast<UINT16>(b[0] | (b[1] << 8)); }

// Parses the suites of a WPA (isRsn false) or RSN element body.
void ParseSuites(const UINT8* b, int len, bool isRsn, OemWlanBssSecInfo* sec) {
  static const UINT8 kWpaOui[3] = {0x00, 0x50, 0xF2};
  static const UINT8 kRsnOui[3] = {0x00, 0x0F, 0xAC};
  const UINT8* oui = isRsn ? kRsnOui : kWpaOui;
  int at = isRsn ? 0 : 4;  // the WPA element starts with its OUI and type
  if (len < at + 2 || Le16(b + at) != 1) return;
  at += 2 + 4;  // version, group cipher
  if (len < at + 2) return;
  int n = Le16(b + at);
  at += 2;
  for (int i = 0; i < n && at + 4 <= len; ++i, at += 4) {
    if (std::memcmp(b + at, oui, 3) != 0) continue;
    switch (b[at + 3]) {
      case 0:
        sec->encryptionMode = OEM_WLAN_ENCRYP_NONE;
        break;
      case 1:
      case 5:
        sec->encryptionMode = OEM_WLAN_ENCRYP_WEP;
        break;
      case 2:
        sec->encryptionMode = OEM_WLAN_ENCRYP_TKIP;
        break;
      case 3:
      case 4:
        sec->encryptionMode = OEM_WLAN_ENCRYP_AES;
        break;
      default:
        sec->encryptionMode = OEM_WLAN_SEC_UNKNOWN;
        break;
    }
  }
  if (len < at + 2) return;
  n = Le16(b + at);
  at += 2;
  for (int i = 0; i < n && at + 4 <= len; ++i, at += 4) {
    if (std::memcmp(b + at, oui, 3) != 0) continue;
    switch (b[at + 3]) {
      case 1:
        sec->authMode = isRsn ? OEM_WLAN_AUTH_WPA2 : OEM_WLAN_AUTH_WPA;
        break;
      case 2:
        sec->authMode = isRsn ? OEM_WLAN_AUTH_WPA2_PSK : OEM_WLAN_AUTH_WPA_PSK;
        break;
      default:
        sec->authMode = OEM_WLAN_SEC_UNKNOWN;
        break;
    }
  }
}

void ParseSecurity(const UINT8* ies, int len, OemWlanBssSecInfo* sec) {
  // The WPA element first, then the RSN element, whose values win.
  for (int pass = 0; pass < 2; ++pass) {
    for (int at = 0; at + 2 <= len;) {
      int id = ies[at], n = ies[at + 1];
      if (at + 2 + n > len) break;
      const UINT8* body = ies + at + 2;
      if (pass == 0 && id == 221 && n >= 4 && body[0] == 0x00 && body[1] == 0x50 &&
          body[2] == 0xF2 && body[3] == 1)
        ParseSuites(body, n, false, sec);
      if (pass == 1 && id == 48) ParseSuites(body, n, true, sec);
      at += 2 + n;
    }
  }
}

// `bi` is the entry's fixed part, `ies` its bi->ie_length bytes of elements.
void DumpBssInfo(const WlBssInfo* bi, const UINT8* ies, OemWlanBssInfo* out) {
  std::memset(out, 0, sizeof *out);
  int n = bi->SSID_len > OEM_WLAN_SSID_LEN ? OEM_WLAN_SSID_LEN : bi->SSID_len;
  for (int i = 0; i < n; ++i) {
    UINT8 c = bi->SSID[i];
    out->szSsid[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  std::memcpy(out->szBssid, bi->BSSID, 6);
  if (bi->capability & 0x1) {
    out->bssType = OEM_WLAN_BSS_INFRASTRUCTURE;
  } else if (bi->capability & 0x2) {
    out->bssType = OEM_WLAN_BSS_INDEPENDENT;
  } else {
    SysDebugPrintf(WLAN_CODE, "Unknown BSS type : Assuming Infra Structure\n");
    out->bssType = OEM_WLAN_BSS_INFRASTRUCTURE;
  }
  out->sigStrength = bi->RSSI;
  int channel = bi->chanspec & 0xFF;
  out->radioChannel = channel >= 1 && channel <= 32 ? 1u << (channel - 1) : 0;
  out->band = static_cast<UINT8>(bi->chanspec >> 12);
  for (int i = 0; i < bi->rate_count && i < 16 && bi->rates[i] != 0; ++i)
    out->dataRate |= RateBit(bi->rates[i] & 0x7F);
  out->secInfo.authMode = OEM_WLAN_AUTH_OPEN;
  out->secInfo.encryptionMode = OEM_WLAN_ENCRYP_NONE;
  if (bi->capability & 0x10) out->secInfo.encryptionMode = OEM_WLAN_ENCRYP_WEP;
  int ieLen = static_cast<int>(bi->ie_length);
  ParseSecurity(ies, ieLen, &out->secInfo);
  out->capability = static_cast<UINT8>(bi->capability & 0xFF);
  // Longer element data is cut at the buffer's size.
  out->ieLength = static_cast<UINT32>(ieLen > OEM_WLAN_IE_BUF_LEN ? OEM_WLAN_IE_BUF_LEN : ieLen);
  std::memcpy(out->ieBuf, ies, out->ieLength);
  out->isWPS = wps_is_wps_ie(ies, ieLen);
}

void ClearState() {
  KnEventGroup* g = p->hOemSignal;
  std::memset(p, 0, sizeof *p);
  p->hOemSignal = g;
}

}  // namespace

void zvwlan_set_event_handler(ZvWlanEventHandler handler) {
  gEventHandler = handler != nullptr ? handler : zvwlan_event_callback;
}

UINT8 zvwlan_security_mode(UINT8 authMode, UINT8 encryptionMode) {
  for (int m = 0; m < ZVWLAN_SEC_MAX; ++m)
    if (wlc_secmode_table[m].authMode == authMode &&
        wlc_secmode_table[m].encryptionMode == encryptionMode)
      return static_cast<UINT8>(m);
  return ZVWLAN_SEC_INVALID;
}

BOOL zvwlan_initialize() {
  ClearState();
  p->WlanRegPinState = ZVWLAN_REG_OFF;
  wlu_init();
  if (p->hOemSignal == nullptr) p->hOemSignal = KnCreateEventGroup("BWlanSignal");
  return p->hOemSignal != nullptr;
}

void zvwlan_deinitialize() {
  if (p->hOemSignal != nullptr) KnDeleteEventGroup(p->hOemSignal);
  p->hOemSignal = nullptr;
  p->bOemTaskInit = p->bOemTaskExit = false;
}

BOOL zvwlan_power_on(int bootMode) {
  HAL_WLAN_Device_Init();
  bool mfg = bootMode == OEM_WLAN_BOOT_MODE_TEST;
  const char* fw = mfg ? "/SystemFS/Driver/Wlan_zv_mfg.bin" : "/SystemFS/Driver/Wlan_zv_rte.bin";
  const char* nv =
      mfg ? "/SystemFS/Driver/Wlan_zv_mfg_nvram.txt" : "/SystemFS/Driver/Wlan_zv_rte_nvram.txt";
  if (wl_drv_init(fw, nv, nullptr, &kFiles) != 0) {
    SysDebugPrintf(WLAN_CODE, "fail to init dhd driver\n");
    return FALSE;
  }
  wl_drv_register_rx_callback(zvwlan_rx_frame, nullptr, nullptr);
  wl_drv_register_watchdog_callback(zvwlan_oem_watchdog_callback);
  wl_drv_register_event_callback(DriverEvent);
  if (AllZero(p->NVReadAddr, 6)) {
    UINT8 mac[8] = {0};
    if (Flash_Read_NV_Data(mac, NV_WLAN) != 1) {
      SysDebugPrintf(WLAN_CODE, "Flash_Read_NV_Data() Failed!!!\n");
      std::memset(p->NVReadAddr, 0, 6);
      return FALSE;
    }
    std::memcpy(p->NVReadAddr, mac, 6);
  }
  if (wlu_iovar_set("cur_etheraddr", p->NVReadAddr, 6) != 0) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_power_on: cur_etheraddr failed\n");
    return FALSE;
  }
  if (!IovarInt("nmode", 0) || !IovarInt("btc_wire", 3) || !IovarInt("btc_mode", 1)) return FALSE;
  if (!SetInt(WLC_UP, 1)) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_power_on: WLC_UP failed\n");
    return FALSE;
  }
  char ver[128] = "";
  if (wlu_iovar_get("ver", ver, sizeof ver - 1) == 0) SysDebugPrintf(WLAN_CODE, "ver: %s\n", ver);
  if (wlu_iovar_get("cur_etheraddr", p->DongleAddr, 6) != 0) std::memset(p->DongleAddr, 0, 6);
  if (std::memcmp(p->DongleAddr, p->NVReadAddr, 6) != 0) {
    SysDebugPrintf(WLAN_CODE, "Dongle MAC is different from NV MAC !!!\n");
    std::memset(p->DongleAddr, 0, 6);
    return FALSE;
  }
  if (!IovarInt("mpc", 0) || !IovarInt("assoc_retry_max", 10)) return FALSE;
  UINT8 mask[16];
  std::memset(mask, 0xFF, sizeof mask);
  if (wlu_iovar_set("event_msgs", mask, sizeof mask) != 0) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_power_on: event_msgs failed\n");
    return FALSE;
  }
  Tcpip_Glue_Init();
  p->PowerState = ZVWLAN_POWER_ON;
  return TRUE;
}

BOOL zvwlan_power_off() {
  if (p->bConnected) {
    SetInt(WLC_DISASSOC, 0);
    SysDebugPrintf(WLAN_CODE, "Connection Disconnected by Power Off\n");
    p->bConnected = false;
  } else if (ConnectUnderWay()) {
    zvwlan_connect_fail(ZVWLAN_CONN_ABORT_POWEROFF);
  }
  if (p->bArpOffloadEnable) wlu_iovar_setint("arpoe", 0);
  if (p->bPktFilterEnable) wlu_iovar_setint("pkt_filter_enable", 0);
  wl_drv_deinit();
  HAL_WLAN_Device_Close();
  Tcpip_Glue_Deinit();
  p->PowerState = ZVWLAN_POWER_OFF;
  p->PowerSaveMode = ZVWLAN_PS_ACTIVE;
  std::memset(p->DongleAddr, 0, 6);
  std::memset(p->HostAddr, 0, 4);
  p->FilterSrcPort = p->FilterDstPort = 0;
  p->bHostWakeupEnable = p->bArpOffloadEnable = p->bPktFilterEnable = false;
  p->DriverIdleCount = 0;
  p->bScanTimerEnable = false;
  p->bCLIMode = false;
  return TRUE;
}

BOOL zvwlan_deep_sleep_enter() {
  if (ConnectUnderWay()) zvwlan_connect_fail(ZVWLAN_CONN_ABORT_POWEROFF);
  if (!SetInt(WLC_DISASSOC, 0)) SysDebugPrintf(WLAN_CODE, "WLC_DISASSOC Failed, But Not Error\n");
  p->bConnected = false;
  wlu_iovar_setint("deepsleep", 1);
  p->PowerState = ZVWLAN_POWER_DEEP_SLEEP;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (dhd_iovar_setint("sleep", 1) == 0) break;
    SysDebugPrintf(WLAN_CODE, "Retrying bus sleep, Bus is busy...\n");
    KnSleep(50);
  }
  return TRUE;
}

BOOL zvwlan_deep_sleep_exit() {
  wlu_iovar_setint("deepsleep", 0);
  p->PowerState = ZVWLAN_POWER_ON;
  return TRUE;
}

BOOL zvwlan_set_power_save(UINT8 mode) {
  if (p->PowerState == ZVWLAN_POWER_OFF) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_set_power_save: Failed by PowerState = %d\n", p->PowerState);
    return FALSE;
  }
  if (!SetInt(WLC_SET_PM, mode == ZVWLAN_PS_PM2 ? 2 : 0)) return FALSE;
  p->PowerSaveMode = mode;
  return TRUE;
}

BOOL zvwlan_scan(const char* ssid) {
  if (p->PowerState != ZVWLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_scan: Failed by PowerState = %d\n", p->PowerState);
    return FALSE;
  }
  if (p->bScanTimerEnable) {
    SysDebugPrintf(WLAN_CODE, "Dongle is already scanning !!!\n");
    return FALSE;
  }
  if (ConnectUnderWay()) {
    SysDebugPrintf(WLAN_CODE, "Dongle is trying to connect !!!\n");
    return FALSE;
  }
  UINT8 buf[WL_SCAN_PARAMS_SIZE];
  std::memset(buf, 0, sizeof buf);
  WlScanParams* sp = reinterpret_cast<WlScanParams*>(buf);
  if (ssid != nullptr) {
    size_t n = std::strlen(ssid);
    if (n > 32) n = 32;
    sp->ssid_len = static_cast<UINT8>(n);
    std::memcpy(sp->ssid, ssid, n);
  }
  std::memset(sp->bssid, 0xFF, 6);
  sp->bss_type = 2;
  sp->scan_type = 255;
  sp->nprobes = sp->active_time = sp->passive_time = sp->home_time = -1;
  sp->channel_num = 0;
  p->ScanTimer = ZVWLAN_SCAN_TICKS;
  p->bScanTimerEnable = true;
  if (wlu_set(WLC_SCAN, buf, sizeof buf) != 0) {
    p->bScanTimerEnable = false;
    p->ScanTimer = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL zvwlan_get_scan_result(OemWlanScanReport* pReport) {
  if (pReport == nullptr) return FALSE;
  if (p->PowerState != ZVWLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_get_scan_result: Failed by PowerState = %d\n", p->PowerState);
    return FALSE;
  }
  UINT8* buf = static_cast<UINT8*>(MemAlloc(kScanBufferSize));
  if (buf == nullptr) return FALSE;
  std::memset(buf, 0, kScanBufferSize);
  reinterpret_cast<WlScanResults*>(buf)->buflen = kScanBufferSize;
  if (wlu_get(WLC_SCAN_RESULTS, buf, kScanBufferSize) != 0) {
    MemFree(buf);
    return FALSE;
  }
  const WlScanResults* res = reinterpret_cast<const WlScanResults*>(buf);
  pReport->numofStations = 0;
  size_t at = sizeof(WlScanResults);
  for (UINT32 i = 0; i < res->count; ++i) {
    if (at + sizeof(WlBssInfo) > static_cast<size_t>(kScanBufferSize)) break;
    // An entry's length need not keep the next one aligned: its fixed part
    // is read by copy.
    WlBssInfo entry;
    std::memcpy(&entry, buf + at, sizeof entry);
    const WlBssInfo* bi = &entry;
    const UINT8* ies = buf + at + sizeof(WlBssInfo);
    if (bi->length < sizeof(WlBssInfo) || at + bi->length > static_cast<size_t>(kScanBufferSize))
      break;
    at += bi->length;
    // The element data must lie inside its own entry; an entry that says
    // otherwise is dropped (the next one is still found by its length).
    if (bi->ie_length > bi->length - sizeof(WlBssInfo)) {
      SysDebugPrintf(WLAN_CODE, "BSS %d: element data of %u bytes runs past its entry, dropped\n",
                     static_cast<int>(i), static_cast<unsigned>(bi->ie_length));
      continue;
    }
    if (bi->SSID_len == 0) {
      SysDebugPrintf(WLAN_CODE, "Hidden Network found(%d)!!\n", static_cast<int>(i));
      continue;
    }
    if (pReport->numofStations >= OEM_WLAN_SCAN_MAX) {
      SysDebugPrintf(WLAN_CODE, "BSS count exceed max entry[%d] !!! Abandon %d BSSs\n",
                     OEM_WLAN_SCAN_MAX, static_cast<int>(res->count - i));
      break;
    }
    DumpBssInfo(bi, ies, &pReport->bss[pReport->numofStations++]);
  }
  MemFree(buf);
  return TRUE;
}

int zvwlan_connect(const OemWlanConnectInfo* info, BOOL isInfra) {
  if (info == nullptr) return OEM_WLAN_CONNECT_INVALID;
  if (p->PowerState != ZVWLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_connect: Failed by PowerState = %d\n", p->PowerState);
    return OEM_WLAN_CONNECT_FAILED;
  }
  if (p->bScanTimerEnable || ConnectUnderWay()) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_connect: a scan or a connect is under way\n");
    return OEM_WLAN_CONNECT_FAILED;
  }
  const OemWlanSecurityInfo& sec = info->secInfo;
  UINT8 mode = zvwlan_security_mode(sec.authMode, sec.encryptionMode);
  if (mode == ZVWLAN_SEC_INVALID) {
    SysDebugPrintf(WLAN_CODE, "Invalid Security Mode : Auth(%d), Encryption(%d)\n", sec.authMode,
                   sec.encryptionMode);
    return OEM_WLAN_CONNECT_INVALID;
  }
  // The keys are checked before anything reaches the chip. Their copies
  // here are wiped on every way out, a failed chip call included.
  WlWsecPmk pmk;
  WlWsecKey key;
  std::memset(&pmk, 0, sizeof pmk);
  std::memset(&key, 0, sizeof key);
  const WipedOnExit wipePmk{&pmk, sizeof pmk};
  const WipedOnExit wipeKey{&key, sizeof key};
  if (ZvWlanIsPskMode(mode)) {
    const char* pass =
        sec.encryptionMode == OEM_WLAN_ENCRYP_TKIP ? sec.shareKey.tkip.key : sec.shareKey.aes.key;
    size_t n = strnlen(pass, OEM_WLAN_PASSPHRASE_LEN + 1);
    if (n < 8 || n > 64) {
      SysDebugPrintf(WLAN_CODE, "Invalid Key length (%d)\n", static_cast<int>(n));
      return OEM_WLAN_CONNECT_INVALID;
    }
    pmk.key_len = static_cast<UINT16>(n);
    pmk.flags = 1;
    std::memcpy(pmk.key, pass, n);
  } else if (sec.encryptionMode == OEM_WLAN_ENCRYP_WEP) {
    const OemWlanWepKey& wep = sec.shareKey.wep;
    size_t want = wep.keyLength == OEM_WLAN_64BITS    ? 10
                  : wep.keyLength == OEM_WLAN_128BITS ? 26
                                                      : 0;
    if (want == 0 || strnlen(wep.value, sizeof wep.value) != want) {
      SysDebugPrintf(WLAN_CODE, "Invalid WEP Key length (%d)\n",
                     static_cast<int>(strnlen(wep.value, sizeof wep.value)));
      return OEM_WLAN_CONNECT_INVALID;
    }
    for (size_t i = 0; i < want; i += 2) {
      int hi = HexValue(wep.value[i]), lo = HexValue(wep.value[i + 1]);
      if (hi < 0 || lo < 0) {
        SysDebugPrintf(WLAN_CODE, "Wrong String offset %d\n", static_cast<int>(hi < 0 ? i : i + 1));
        return OEM_WLAN_CONNECT_INVALID;
      }
      key.data[i / 2] = static_cast<UINT8>(hi << 4 | lo);
    }
    if (wep.keyIndex < 1 || wep.keyIndex > 4) {
      SysDebugPrintf(WLAN_CODE, "Invalid WEP Key Index (%d)\n", wep.keyIndex);
      return OEM_WLAN_CONNECT_INVALID;
    }
    key.len = static_cast<UINT32>(want / 2);
    key.index = static_cast<UINT32>(wep.keyIndex - 1);
    key.flags = 2;
  }
  const ZvWlanSecModeRow& row = wlc_secmode_table[mode];
  if (!SetInt(WLC_SET_INFRA, isInfra ? 1 : 0) || !SetInt(WLC_SET_AUTH, row.auth) ||
      !SetInt(WLC_SET_WPA_AUTH, row.wpaAuth) || wlu_iovar_setint("wsec", row.wsec) != 0)
    return OEM_WLAN_CONNECT_FAILED;
  if (ZvWlanIsPskMode(mode) && wlu_set(WLC_SET_WSEC_PMK, &pmk, sizeof pmk) != 0)
    return OEM_WLAN_CONNECT_FAILED;
  if (sec.encryptionMode == OEM_WLAN_ENCRYP_WEP && wlu_set(WLC_SET_KEY, &key, sizeof key) != 0)
    return OEM_WLAN_CONNECT_FAILED;
  struct {
    UINT32 len;
    UINT8 ssid[32];
  } ssid = {0, {0}};
  ssid.len = static_cast<UINT32>(strnlen(info->ssid, 32));
  std::memcpy(ssid.ssid, info->ssid, ssid.len);
  if (wlu_set(WLC_SET_SSID, &ssid, sizeof ssid) != 0) return OEM_WLAN_CONNECT_FAILED;
  p->bExtSuppMode = false;
  p->ConnectTimer = row.ticks;
  p->bConnectTimerEnable = true;
  p->bJoined = p->bSupPSKKeyed = p->bConnected = false;
  p->SecurityMode = mode;
  p->AssocType = isInfra ? ZVWLAN_ASSOC_INFRA : ZVWLAN_ASSOC_ADHOC;
  return OEM_WLAN_CONNECT_STARTED;
}

BOOL zvwlan_disconnect() {
  if (p->PowerState != ZVWLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_disconnect: Failed by PowerState = %d\n", p->PowerState);
    return FALSE;
  }
  if (!SetInt(WLC_DISASSOC, 0)) {
    SysDebugPrintf(WLAN_CODE, "zvwlan_disconnect: WLC_DISASSOC Failed, but Not Error\n");
    return FALSE;
  }
  return TRUE;
}

BOOL zvwlan_get_rssi(long* rssi) {
  if (rssi == nullptr) return FALSE;
  if (p->PowerState == ZVWLAN_POWER_OFF || !p->bConnected) {
    SysDebugPrintf(WLAN_CODE, "Rssi unavailable... Not Associated Yet\n");
    return FALSE;
  }
  int v = 0;
  if (wlu_get(WLC_GET_RSSI, &v, sizeof v) != 0) return FALSE;
  *rssi = v;
  return TRUE;
}

void zvwlan_connect_success() {
  StopConnectTimer();
  p->bJoined = p->bSupPSKKeyed = false;
  p->bConnected = true;
  OemWlanSendEventInd(OEM_WLAN_EVENT_IND_CONNECTED, p->AssocType == ZVWLAN_ASSOC_ADHOC ? 1 : 0, 0,
                      nullptr);
}

void zvwlan_connect_fail(int reason) {
  StopConnectTimer();
  p->bJoined = p->bSupPSKKeyed = p->bConnected = false;
  int cause;
  switch (reason) {
    case ZVWLAN_CONN_FAIL_NO_NETWORKS:
    case ZVWLAN_CONN_FAIL_CONFIG_MISMATCH:
      cause = OEM_WLAN_ERROR_CAUSE_NO_RESPONSE;
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case ZVWLAN_CONN_FAIL_WPA_HANDSHAKE:
    case ZVWLAN_CONN_FAIL_TIMEOUT:
      cause = OEM_WLAN_ERROR_CAUSE_AUTH_ERROR;
      break;
    case ZVWLAN_CONN_FAIL_DEAUTH:
    case ZVWLAN_CONN_FAIL_DISSOC:
      SysDebugPrintf(WLAN_CODE, "Fail by Auth error\n");
      cause = OEM_WLAN_ERROR_CAUSE_AUTH_ERROR;
      break;
    case ZVWLAN_CONN_ABORT_POWEROFF:
      OemWlanSendEventInd(OEM_WLAN_EVENT_IND_DISCONNECTED, 0, 0, nullptr);
      return;
    default:
      SysDebugPrintf(WLAN_CODE, "Fail by unexpected reason\n");
      cause = OEM_WLAN_ERROR_CAUSE_NO_RESPONSE;
      break;
  }
  OemWlanSendEventInd(OEM_WLAN_EVENT_IND_CONNECTION_FAILED, cause, cause, nullptr);
}

void zvwlan_event_callback(const void* pEvent, const void*) {
  const WlDrvEvent* e = static_cast<const WlDrvEvent*>(pEvent);
  if (e == nullptr) return;
  SysDebugPrintf(WLAN_CODE,
                 "event %u flags 0x%x status %u reason %u addr %02x:%02x:%02x:%02x:%02x:%02x\n",
                 e->event_type, e->flags, e->status, e->reason, e->addr[0], e->addr[1], e->addr[2],
                 e->addr[3], e->addr[4], e->addr[5]);
  bool psk = ZvWlanIsPskMode(p->SecurityMode);
  switch (e->event_type) {
    case WLC_E_JOIN:
      if (e->status == WLC_E_STATUS_SUCCESS) p->bJoined = true;
      if (!p->bExtSuppMode && ConnectUnderWay() && p->bJoined && (!psk || p->bSupPSKKeyed))
        zvwlan_connect_success();
      break;
    case WLC_E_PSK_SUP:
      if (e->status == WLC_E_STATUS_KEYED) {
        p->bSupPSKKeyed = true;
        if (ConnectUnderWay() && psk && p->bJoined) zvwlan_connect_success();
      }
      break;
    case WLC_E_DISASSOC:
      if (p->bConnected) {
        p->bConnected = false;
        SysDebugPrintf(WLAN_CODE, "Disconnected!!!\n");
        OemWlanSendEventInd(OEM_WLAN_EVENT_IND_DISCONNECTED, 0, 0, nullptr);
      }
      break;
    case WLC_E_LINK:
      if (e->flags & WLC_EVENT_MSG_LINK) {
        SysDebugPrintf(WLAN_CODE, "Link up\n");
      } else if (p->bConnected) {
        p->bConnected = false;
        SysDebugPrintf(WLAN_CODE, "Link Lost!!!\n");
        OemWlanSendEventInd(OEM_WLAN_EVENT_IND_LINKLOSS, 0, 0, nullptr);
      }
      break;
    case WLC_E_ROAM:
      if (e->status == WLC_E_STATUS_SUCCESS && p->bConnected)
        OemWlanSendEventInd(OEM_WLAN_EVENT_IND_ROAM_OCCURED, 0, 0, nullptr);
      break;
    case WLC_E_SCAN_COMPLETE:
      if (!p->bScanTimerEnable) {
        SysDebugPrintf(WLAN_CODE, "Late scan completion ignored\n");
        break;
      }
      p->bScanTimerEnable = false;
      p->ScanTimer = 0;
      OemWlanSendEventInd(
          e->status == 0 ? OEM_WLAN_EVENT_IND_SCAN_RESULT_READY : OEM_WLAN_EVENT_IND_SCAN_FAILED, 0,
          0, nullptr);
      break;
    default:
      break;
  }
  if (ConnectUnderWay()) CheckFailureMap(e);
}

void zvwlan_rx_frame(const UINT8* frame, int len) { OemWlanRxFrameHandler(frame, len); }

void zvwlan_oem_watchdog_callback() {
  if (p->bConnectTimerEnable) {
    if (p->ConnectTimer > 0) --p->ConnectTimer;
    if (p->ConnectTimer == 0) {
      SysDebugPrintf(WLAN_CODE, "Connect Timer Expired !!!\n");
      zvwlan_connect_fail(ZVWLAN_CONN_FAIL_TIMEOUT);
    }
    return;
  }
  if (p->bScanTimerEnable) {
    if (p->ScanTimer > 0) --p->ScanTimer;
    if (p->ScanTimer == 0) {
      SysDebugPrintf(WLAN_CODE, "Scan Timer Expired !!!\n");
      p->bScanTimerEnable = false;
      OemWlanSendEventInd(OEM_WLAN_EVENT_IND_SCAN_FAILED, 0, 0, nullptr);
    }
    return;
  }
  if (p->bHostWakeupEnable) {
    if (p->DriverIdleCount >= ZVWLAN_IDLE_SLEEP_COUNT) {
      if (p->hOemSignal != nullptr) KnSetEvents(p->hOemSignal, ZVWLAN_SIGNAL_BUS_SLEEP, KN_OR);
      p->DriverIdleCount = 0;
    } else {
      ++p->DriverIdleCount;
    }
  }
}

void zvwlan_cxapi_connect_timer_start(UINT8 secMode, BOOL isInfra) {
  p->bExtSuppMode = true;
  UINT8 mode = secMode < ZVWLAN_SEC_MAX ? secMode : static_cast<UINT8>(ZVWLAN_SEC_DISABLED);
  p->ConnectTimer = wlc_secmode_table[mode].ticks;
  p->bConnectTimerEnable = true;
  p->bJoined = p->bSupPSKKeyed = p->bConnected = false;
  p->SecurityMode = mode;
  p->AssocType = isInfra ? ZVWLAN_ASSOC_INFRA : ZVWLAN_ASSOC_ADHOC;
}

void zvwlan_cxapi_connect_timer_suspend() { p->bConnectTimerEnable = false; }
void zvwlan_cxapi_connect_timer_resume() {
  if (p->ConnectTimer > 0) p->bConnectTimerEnable = true;
}
void zvwlan_cxapi_connect_success() { zvwlan_connect_success(); }

namespace {

// A word of a command line that names a passphrase, key, PSK or password
// (set_pmk, wsec_key, addwep, join's "key", ...).
bool NamesSecret(const char* word) {
  static const char* const kNames[] = {"pmk", "psk", "key", "pass", "pwd", "wep", "secret"};
  std::string w;
  for (const char* c = word; *c != '\0'; ++c)
    w += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  for (const char* n : kNames)
    if (w.find(n) != std::string::npos) return true;
  return false;
}

// The command line's output goes to the debug log, and the tools may repeat
// the words they were given: every word after the first one that names a
// secret is a secret value and shows as "****" wherever it appears.
void MaskSecretWords(int argc, char** argv, std::string* text) {
  std::vector<std::string> secrets;
  bool after = false;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    if (after && argv[i][0] != '\0') secrets.emplace_back(argv[i]);
    if (!after && NamesSecret(argv[i])) after = true;
  }
  // The longest first, so that a value inside another is not left in part.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& s : secrets)
    for (size_t at = text->find(s); at != std::string::npos; at = text->find(s, at + 4))
      text->replace(at, s.size(), "****");
}

// The names of the chip events, for the command line's event log.
const char* EventName(UINT32 event) {
  static const struct {
    UINT32 event;
    const char* name;
  } kNames[] = {
      {WLC_E_SET_SSID, "WLC_E_SET_SSID"},
      {WLC_E_JOIN, "WLC_E_JOIN"},
      {WLC_E_AUTH, "WLC_E_AUTH"},
      {WLC_E_DEAUTH_IND, "WLC_E_DEAUTH_IND"},
      {WLC_E_REASSOC, "WLC_E_REASSOC"},
      {WLC_E_DISASSOC, "WLC_E_DISASSOC"},
      {WLC_E_DISASSOC_IND, "WLC_E_DISASSOC_IND"},
      {WLC_E_LINK, "WLC_E_LINK"},
      {WLC_E_ROAM, "WLC_E_ROAM"},
      {WLC_E_PRUNE, "WLC_E_PRUNE"},
      {WLC_E_SCAN_COMPLETE, "WLC_E_SCAN_COMPLETE"},
      {WLC_E_IBSS_ASSOC, "WLC_E_IBSS_ASSOC"},
      {WLC_E_PSK_SUP, "WLC_E_PSK_SUP"},
  };
  for (const auto& n : kNames)
    if (n.event == event) return n.name;
  return "UNKNOWN";
}

// While the chip is powered by the command line, its events are only logged,
// by name; the connection state of the port is left alone.
void CliEventLog(const WlDrvEvent* e, const void*) {
  if (e == nullptr) return;
  SysDebugPrintf(WLAN_CODE, "%s(%u): flags 0x%x status %u reason %u\n", EventName(e->event_type),
                 e->event_type, e->flags, e->status, e->reason);
}

// A TCP port typed on the command line: decimal digits only, 1 to 65535.
bool ParsePort(const char* word, UINT16* port) {
  if (word == nullptr || word[0] < '0' || word[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(word, &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > 65535) return false;
  *port = static_cast<UINT16>(v);
  return true;
}

}  // namespace

BOOL zvwlan_CLI_handler(int argc, char** argv, char* out, int outSize) {
  std::string text;
  auto emit = [&](const char* s) { text += s; };
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return FALSE;
  const char* cmd = argv[1];
  BOOL ok = TRUE;
  char line[160];
  if (std::strcmp(cmd, "poweron") == 0) {
    if (p->bCLIMode) {
      emit("Already CLI in Mode (powered on)\n");
    } else {
      bool mfg = argc > 2 && std::strcmp(argv[2], "mfg") == 0;
      ok =
          wl_drv_init(mfg ? "/SystemFS/Driver/Wlan_zv_mfg.bin" : "/SystemFS/Driver/Wlan_zv_rte.bin",
                      mfg ? "/SystemFS/Driver/Wlan_zv_mfg_nvram.txt"
                          : "/SystemFS/Driver/Wlan_zv_rte_nvram.txt",
                      nullptr, &kFiles) == 0;
      if (ok) {
        // The command line's own mask, 0x1ffefffffffffff, one bit per event
        // from the lowest byte up; the bytes past it stay clear.
        UINT8 mask[16] = {0};
        const UINT64 bits = 0x1ffefffffffffffULL;
        for (int i = 0; i < 8; ++i) mask[i] = static_cast<UINT8>(bits >> (8 * i));
        wl_drv_register_event_callback(CliEventLog);
        wlu_iovar_set("event_msgs", mask, sizeof mask);
        p->bCLIMode = true;
      }
    }
  } else if (std::strcmp(cmd, "poweroff") == 0) {
    if (!p->bCLIMode) {
      emit("Not in CLI Mode (powered off)\n");
    } else {
      wl_drv_deinit();
      p->bCLIMode = false;
    }
  } else if (std::strcmp(cmd, "dhd") == 0) {
    ok = dhd_cli(argc - 1, argv + 1, &text) == 0;
  } else if (std::strcmp(cmd, "hostwake") == 0) {
    if (argc > 2 && std::strcmp(argv[2], "1") == 0) {
      UINT16 src = 0, dst = 0;
      if (argc < 5 || !ParsePort(argv[3], &src) || !ParsePort(argv[4], &dst)) {
        emit("TCP Port is not specified (hostwake 1 srcport dstport)\n");
        ok = FALSE;
      } else {
        p->FilterSrcPort = src;
        p->FilterDstPort = dst;
        p->bHostWakeupEnable = true;
      }
    } else if (argc > 2 && std::strcmp(argv[2], "0") == 0) {
      p->bHostWakeupEnable = false;
      p->FilterSrcPort = p->FilterDstPort = 0;
    } else {
      std::snprintf(line, sizeof line, "Host Wakeup Feature is %s\n",
                    p->bHostWakeupEnable ? "Enabled" : "Disabled");
      emit(line);
    }
  } else {
    ok = wl_cli(argc - 1, argv + 1, &text) == 0;
  }
  MaskSecretWords(argc, argv, &text);
  std::snprintf(line, sizeof line, ok ? "ZvWl %s Success\n" : "ZvWl %s Failed\n", cmd);
  emit(line);
  if (out != nullptr && outSize > 0)
    std::snprintf(out, static_cast<size_t>(outSize), "%s", text.c_str());
  return ok;
}
