// The WLAN port's operations (OemWlan.h) for the WLAN device service: the
// power status, the MAC check at power-on, the event callback and the debug
// command line's echo, over the chip layer (OemWlanZv.h).
//
// Relies on the chip layer, the NV backup block and the system base.
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "NvBackup.h"
#include "OemWlanZv.h"
#include "OsAL.h"

UINT8 g_OemWlanPowerStatus = OEM_WLAN_POWER_OFF;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr int kCliBufferSize = 32768;
constexpr int kCliPiece = 1024;

OemWlanDongleEventCallback gEventCallback = nullptr;
bool gCliEcho = true;

const char* PowerName(UINT8 s) {
  return s == OEM_WLAN_POWER_ON           ? "OEM_WLAN_POWER_ON"
         : s == OEM_WLAN_POWER_DEEP_SLEEP ? "OEM_WLAN_POWER_DEEP_SLEEP"
                                          : "OEM_WLAN_POWER_OFF";
}

void Enter(const char* name) {
  SysDebugPrintf(WLAN_CODE, "%s: Enter (%s)\n", name, PowerName(g_OemWlanPowerStatus));
}
BOOL Failed(const char* name) {
  SysDebugPrintf(WLAN_CODE, "%s: Failed\n", name);
  return FALSE;
}

bool AllZero(const UINT8* b) {
  for (int i = 0; i < 6; ++i)
    if (b[i] != 0) return false;
  return true;
}

// Makes sure the backup item NV_WLAN holds an address; a new one is 00:90:4C and three
// random bytes.
void CheckMacAddress() {
  UINT8 mac[8] = {0};
  if (Flash_Read_NV_Data(mac, NV_WLAN) == 1 && !AllZero(mac)) return;
  std::srand(static_cast<unsigned>(SysGetTick()));
  mac[0] = 0x00;
  mac[1] = 0x90;
  mac[2] = 0x4C;
  for (int i = 3; i < 6; ++i) mac[i] = static_cast<UINT8>(std::rand() & 0xFF);
  Flash_Write_NV_Data(mac, NV_WLAN);
  SysDebugPrintf(WLAN_CODE, "New WLAN MAC %02X:%02X:%02X:%02X:%02X:%02X written\n", mac[0], mac[1],
                 mac[2], mac[3], mac[4], mac[5]);
  OemWlanClearNVReadAddr();
}

}  // namespace

BOOL OemWlanInit() {
  Enter(__func__);
  if (!zvwlan_initialize()) return Failed(__func__);
  return TRUE;
}

BOOL OemWlanDeinit() {
  Enter(__func__);
  zvwlan_deinitialize();
  return TRUE;
}

BOOL OemWlanPowerOn(int bootMode) {
  Enter(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "OemWlanPowerOn: already on\n");
    return TRUE;
  }
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_DEEP_SLEEP) return OemWlanDeepSleepExit();
  CheckMacAddress();
  if (!zvwlan_power_on(bootMode)) return Failed(__func__);
  g_OemWlanPowerStatus = OEM_WLAN_POWER_ON;
  return TRUE;
}

BOOL OemWlanPowerOff() {
  Enter(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_OFF) return TRUE;
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_DEEP_SLEEP)
    SysDebugPrintf(WLAN_CODE, "OemWlanPowerOff: from deep sleep\n");
  zvwlan_power_off();
  g_OemWlanPowerStatus = OEM_WLAN_POWER_OFF;
  return TRUE;
}

BOOL OemWlanDeepSleepEnter() {
  Enter(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_OFF) return Failed(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_DEEP_SLEEP) {
    SysDebugPrintf(WLAN_CODE, "OemWlanDeepSleepEnter: already asleep\n");
    return TRUE;
  }
  zvwlan_deep_sleep_enter();
  g_OemWlanPowerStatus = OEM_WLAN_POWER_DEEP_SLEEP;
  return TRUE;
}

BOOL OemWlanDeepSleepExit() {
  Enter(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_OFF) return Failed(__func__);
  if (g_OemWlanPowerStatus == OEM_WLAN_POWER_ON) {
    SysDebugPrintf(WLAN_CODE, "OemWlanDeepSleepExit: already on\n");
    return TRUE;
  }
  zvwlan_deep_sleep_exit();
  g_OemWlanPowerStatus = OEM_WLAN_POWER_ON;
  return TRUE;
}

BOOL OemWlanPowerSaveEnter() {
  Enter(__func__);
  return zvwlan_set_power_save(ZVWLAN_PS_PM2) ? TRUE : Failed(__func__);
}

BOOL OemWlanPowerSaveExit() {
  Enter(__func__);
  return zvwlan_set_power_save(ZVWLAN_PS_ACTIVE) ? TRUE : Failed(__func__);
}

int OemWlanHostWakeupEnable(int clientPort, int) {
  Enter(__func__);
  return clientPort;
}

BOOL OemWlanHostWakeupDisable() {
  Enter(__func__);
  g_ZvWlanInfo.bHostWakeupEnable = false;
  g_ZvWlanInfo.FilterSrcPort = g_ZvWlanInfo.FilterDstPort = 0;
  return TRUE;
}

UINT8 OemDevWlanGetDevicePowerState() { return g_ZvWlanInfo.WlanRegPinState; }

BOOL OemWlanGetPhoneMacAddress(char mac[6]) {
  Enter(__func__);
  if (mac == nullptr) return Failed(__func__);
  if (AllZero(g_ZvWlanInfo.DongleAddr)) {
    SysDebugPrintf(WLAN_CODE, "Dongle has not been initialized yet\n");
    return Failed(__func__);
  }
  std::memcpy(mac, g_ZvWlanInfo.DongleAddr, 6);
  return TRUE;
}

BOOL OemWlanGetRssi(long* rssi) {
  Enter(__func__);
  return zvwlan_get_rssi(rssi) ? TRUE : Failed(__func__);
}

BOOL OemWlanBroadScan() {
  Enter(__func__);
  return zvwlan_scan(nullptr) ? TRUE : Failed(__func__);
}

BOOL OemWlanSpecificScan(const char* ssid) {
  Enter(__func__);
  return zvwlan_scan(ssid) ? TRUE : Failed(__func__);
}

BOOL OemWlanScanStop() {
  Enter(__func__);
  g_ZvWlanInfo.bScanTimerEnable = false;
  g_ZvWlanInfo.ScanTimer = 0;
  return TRUE;
}

BOOL OemWlanGetScanResult(OemWlanScanReport* pReport) {
  Enter(__func__);
  return zvwlan_get_scan_result(pReport) ? TRUE : Failed(__func__);
}

BOOL OemWlanBgScanStart() {
  Enter(__func__);
  return TRUE;
}
BOOL OemWlanBgScanStop() {
  Enter(__func__);
  return TRUE;
}

int OemWlanConnect(const OemWlanConnectInfo* pInfo) {
  Enter(__func__);
  int r = zvwlan_connect(pInfo, TRUE);
  if (r == OEM_WLAN_CONNECT_INVALID)
    SysDebugPrintf(WLAN_CODE, "OemWlanConnect: Invalid Parameters\n");
  if (r != OEM_WLAN_CONNECT_STARTED) Failed(__func__);
  return r;
}

int OemWlanJoin(const OemWlanConnectInfo* pInfo) {
  Enter(__func__);
  int r = zvwlan_connect(pInfo, FALSE);
  if (r == OEM_WLAN_CONNECT_INVALID) SysDebugPrintf(WLAN_CODE, "OemWlanJoin: Invalid Parameters\n");
  if (r != OEM_WLAN_CONNECT_STARTED) Failed(__func__);
  return r;
}

BOOL OemWlanDisconnect() {
  Enter(__func__);
  return zvwlan_disconnect() ? TRUE : Failed(__func__);
}

BOOL OemWlanRegisterDongleEventHandler(OemWlanDongleEventCallback callback) {
  return ZvWlanRegisterOnce("", &gEventCallback, callback);
}

BOOL OemWlanUnregisterDongleEventHandler(OemWlanDongleEventCallback callback) {
  if (gEventCallback == nullptr || gEventCallback != callback) return FALSE;
  gEventCallback = nullptr;
  return TRUE;
}

BOOL OemWlanSendEventInd(int event, int param1, int param2, void* ptr) {
  if (gEventCallback == nullptr) {
    SysDebugPrintf(WLAN_CODE, "Data Frame Callback has not been registered !!!\n");
    return FALSE;
  }
  gEventCallback(event, param1, param2, ptr);
  return TRUE;
}

void OemWlanSetConnectionStatus(BOOL bConnected) { g_ZvWlanInfo.bConnected = bConnected != FALSE; }
BOOL OemWlanGetConnectionStatus() { return g_ZvWlanInfo.bConnected ? TRUE : FALSE; }

void OemWlanClearNVReadAddr() { std::memset(g_ZvWlanInfo.NVReadAddr, 0, 6); }

BOOL OemWlanExtCommand(int argc, char** argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return FALSE;
  if (std::strcmp(argv[1], "logon") == 0 || std::strcmp(argv[1], "logoff") == 0) {
    gCliEcho = std::strcmp(argv[1], "logon") == 0;
    return TRUE;
  }
  char* out = static_cast<char*>(MemAlloc(kCliBufferSize));
  BOOL ok = zvwlan_CLI_handler(argc, argv, out, out != nullptr ? kCliBufferSize : 0);
  if (out != nullptr) {
    if (gCliEcho) {
      // The debug print has no precision argument: each piece is copied out
      // with its own terminator.
      char piece[kCliPiece + 1];
      size_t n = std::strlen(out);
      for (size_t at = 0; at < n; at += kCliPiece) {
        size_t len = n - at < kCliPiece ? n - at : kCliPiece;
        std::memcpy(piece, out + at, len);
        piece[len] = '\0';
        SysDebugPrintf(WLAN_CODE, "%s", piece);
      }
    }
    MemFree(out);
  }
  return ok;
}
