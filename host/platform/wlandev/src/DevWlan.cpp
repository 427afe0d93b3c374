// The WLAN device service model (wlandev/DevWlan.h).
#include "wlandev/DevWlan.h"

#include <cstring>
#include <set>

namespace {
int gDhcp = 0;
uint32_t gConn = DEVWLAN_STATE_CON_CONNECTED;
uint32_t gPower = DEVWLAN_STATE_POWER_ON;
bool gRefuse = false;
int gDisconnects = 0;
int gConnects = 0;
int gLastProfile = -1;
DevWlanStatusCallback gCallback = nullptr;
std::set<int>* gProfiles = nullptr;
}  // namespace

void DevWlanRegisterStatusCallback(DevWlanStatusCallback callback) { gCallback = callback; }

BOOL DevWlanConnect(int hProfile) {
  ++gConnects;
  gLastProfile = hProfile;
  if (gProfiles == nullptr || gProfiles->count(hProfile) == 0) return FALSE;
  gPower = DEVWLAN_STATE_POWER_ON;
  return TRUE;
}

void DevWlanSetDhcpState(int state) { gDhcp = state; }
int DevWlanGetDhcpState() { return gDhcp; }
uint32_t DevWlanGetConnectionStatus() { return gConn; }
uint32_t DevWlanGetPowerStatus() { return gPower; }

int DevWlanDisconnect() {
  ++gDisconnects;
  if (gRefuse) return 0;
  gConn = DEVWLAN_STATE_CON_DISCONNECTED;
  return 1;
}

namespace wlandev {
void Reset() {
  gDhcp = 0;
  gConn = DEVWLAN_STATE_CON_CONNECTED;
  gPower = DEVWLAN_STATE_POWER_ON;
  gRefuse = false;
  gDisconnects = 0;
  gConnects = 0;
  gLastProfile = -1;
  gCallback = nullptr;
  if (gProfiles != nullptr) gProfiles->clear();
}
void SetConnectionStatus(uint32_t state) { gConn = state; }
void SetPowerStatus(uint32_t state) { gPower = state; }
void RefuseDisconnect(bool refuse) { gRefuse = refuse; }
int Disconnects() { return gDisconnects; }
void SetProfile(int hProfile) {
  if (gProfiles == nullptr) gProfiles = new std::set<int>();
  gProfiles->insert(hProfile);
}
int Connects() { return gConnects; }
int LastConnectedProfile() { return gLastProfile; }

void ReportStatus(UINT32 status, ULONG param1, int errorCode) {
  gConn = status == DEVWLAN_STATUS_CONNECTED ? DEVWLAN_STATE_CON_CONNECTED
                                             : DEVWLAN_STATE_CON_DISCONNECTED;
  if (gCallback == nullptr) return;
  DevWlanStatusInfo info{errorCode};
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.action = status;
  ev.control.param1 = param1;
  ev.control.pParam3 = &info;
  gCallback(&ev.control);
}
}  // namespace wlandev
