// The WLAN device service as the protocol manager and its port use it (a
// demand-paged platform service on the handset): connecting a stored WLAN
// profile with the reports of the link through one status callback, the
// DHCP state the port keeps in step with the WLAN bearer, the link's
// connection and power state, and the disconnect request. On the host a
// small model: tests store the profiles, read the requests, and play the
// device's reports through the status callback.
//
// On the handset the status callback runs in the device's task; it must
// only hand the report on.
#pragma once

#include <cstdint>

#include "EventMgr.h"

constexpr uint32_t DEVWLAN_STATE_CON_CONNECTED = 0x0008;
constexpr uint32_t DEVWLAN_STATE_CON_DISCONNECTED = 0x0010;
constexpr uint32_t DEVWLAN_STATE_POWER_ON = 0;
constexpr uint32_t DEVWLAN_STATE_POWER_OFF = 1;

// Statuses of the link (the `action` of the status callback's event).
constexpr UINT32 DEVWLAN_STATUS_CONNECTED = 16;          // param1 0 infrastructure, 1 ad-hoc
constexpr UINT32 DEVWLAN_STATUS_CONNECTION_FAILED = 17;  // the connect did not succeed
constexpr UINT32 DEVWLAN_STATUS_DISCONNECTED = 18;       // the link went down
// The status record the event's pParam3 points to: the device's cause of a
// failure (2 authentication, 3 no response, 4 link down, 5 and above
// address set-up), 0 for none.
struct DevWlanStatusInfo {
  int errorCode;
};
typedef void (*DevWlanStatusCallback)(WmControlEvent* pEvent);

// The one status callback (NULL none); a new one replaces the old.
void DevWlanRegisterStatusCallback(DevWlanStatusCallback callback);
// Connects a stored profile. TRUE when the connect is under way; its
// outcome arrives through the status callback. FALSE for a profile that is
// not stored.
BOOL DevWlanConnect(int hProfile);

// 1 down, 2 up.
void DevWlanSetDhcpState(int state);
int DevWlanGetDhcpState();
uint32_t DevWlanGetConnectionStatus();
uint32_t DevWlanGetPowerStatus();
// Starts a disconnect; TRUE (1) when it is under way.
int DevWlanDisconnect();

namespace wlandev {
void Reset();  // connected, powered, DHCP state 0, disconnects accepted, no profiles, no callback
void SetConnectionStatus(uint32_t state);
void SetPowerStatus(uint32_t state);
void RefuseDisconnect(bool refuse);
int Disconnects();  // DevWlanDisconnect calls so far
// Stores a profile handle DevWlanConnect accepts.
void SetProfile(int hProfile);
// DevWlanConnect calls so far, and the profile the last one named.
int Connects();
int LastConnectedProfile();
// Plays one report of the device through the status callback (nothing
// when none is registered): the connection state follows the status.
void ReportStatus(UINT32 status, ULONG param1, int errorCode);
}  // namespace wlandev
