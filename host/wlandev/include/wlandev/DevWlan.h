// The WLAN device service as the protocol-manager port uses it (a
// demand-paged platform service on the handset): the DHCP state the port
// keeps in step with the WLAN bearer, the link's connection and power
// state, and the disconnect request. On the host a small model whose state
// tests set and read.
#pragma once

#include <cstdint>

constexpr uint32_t DEVWLAN_STATE_CON_CONNECTED = 0x0008;
constexpr uint32_t DEVWLAN_STATE_CON_DISCONNECTED = 0x0010;
constexpr uint32_t DEVWLAN_STATE_POWER_ON = 0;
constexpr uint32_t DEVWLAN_STATE_POWER_OFF = 1;

// 1 down, 2 up.
void DevWlanSetDhcpState(int state);
int DevWlanGetDhcpState();
uint32_t DevWlanGetConnectionStatus();
uint32_t DevWlanGetPowerStatus();
// Starts a disconnect; TRUE (1) when it is under way.
int DevWlanDisconnect();

namespace wlandev {
void Reset();  // connected, powered, DHCP state 0, disconnects accepted
void SetConnectionStatus(uint32_t state);
void SetPowerStatus(uint32_t state);
void RefuseDisconnect(bool refuse);
int Disconnects();  // DevWlanDisconnect calls so far
}  // namespace wlandev
