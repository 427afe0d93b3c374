// The WLAN device service model (wlandev/DevWlan.h).
#include "wlandev/DevWlan.h"

namespace {
// One state for the whole process, starting with the values that Reset restores. DHCP state 0 is
// neither down (1) nor up (2).
int gDhcp = 0;
uint32_t gConn = DEVWLAN_STATE_CON_CONNECTED;
uint32_t gPower = DEVWLAN_STATE_POWER_ON;
bool gRefuse = false;
int gDisconnects = 0;
}  // namespace

void DevWlanSetDhcpState(int state) { gDhcp = state; }
int DevWlanGetDhcpState() { return gDhcp; }
uint32_t DevWlanGetConnectionStatus() { return gConn; }
uint32_t DevWlanGetPowerStatus() { return gPower; }

int DevWlanDisconnect() {
  // Counted before the refusal test, so refused requests show in Disconnects too. An accepted one
  // changes the connection state at once and leaves DHCP and power alone.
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
}
void SetConnectionStatus(uint32_t state) { gConn = state; }
void SetPowerStatus(uint32_t state) { gPower = state; }
void RefuseDisconnect(bool refuse) { gRefuse = refuse; }
int Disconnects() { return gDisconnects; }
}  // namespace wlandev
