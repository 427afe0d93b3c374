// The WLAN test mode's operations (OemWlanTestMode.h).
//
// Relies on the WLAN port, its chip layer and the host driver.
#include "OemWlanTestMode.h"

#include <cstring>

#include "OemWlanZv.h"
#include "wlandrv/WlanDriver.h"

int WlanMfgRxStartFlag = 0;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr UINT8 kDest[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

void Enter(const char* name) { SysDebugPrintf(WLAN_CODE, "%s: Enter\n", name); }
BOOL Fail(const char* name, const char* step) {
  SysDebugPrintf(WLAN_CODE, "%s: %s Failed\n", name, step);
  return FALSE;
}

BOOL PktEng(const char* name, UINT32 command) {
  ZvWlanPktEng req;
  std::memset(&req, 0, sizeof req);
  req.command = command;
  std::memcpy(req.dest, kDest, 6);
  if (wlu_iovar_set("pkteng", &req, sizeof req) != 0) return Fail(name, "pkteng");
  return TRUE;
}

BOOL SetInt(int cmd, int v) { return wlu_set(cmd, &v, sizeof v) == 0; }

}  // namespace

BOOL OemWlanTmPowerOn() {
  Enter(__func__);
  std::memset(&g_ZvWlanTestInfo, 0, sizeof g_ZvWlanTestInfo);
  if (!wlmApiInit()) return Fail(__func__, "wlmApiInit");
  wlmApiCleanup();
  if (!OemWlanPowerOn(OEM_WLAN_BOOT_MODE_TEST)) return Fail(__func__, "OemWlanPowerOn");
  return TRUE;
}

BOOL OemWlanTmPowerOff() {
  Enter(__func__);
  std::memset(&g_ZvWlanTestInfo, 0, sizeof g_ZvWlanTestInfo);
  return OemWlanPowerOff() ? TRUE : Fail(__func__, "OemWlanPowerOff");
}

BOOL OemWlanTmSetContinuousTxOn(const OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  return zvwlan_test_packet_tx_start(cfg, TRUE) ? TRUE : Fail(__func__, "packet transmit");
}

BOOL OemWlanTmSetPacketTxOn(const OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  return zvwlan_test_packet_tx_start(cfg, FALSE) ? TRUE : Fail(__func__, "packet transmit");
}

BOOL OemWlanTmSetContinuousTxOff() {
  Enter(__func__);
  return PktEng(__func__, PKTENG_TX_STOP);
}

BOOL OemWlanTmSetPacketTxOff() {
  Enter(__func__);
  return PktEng(__func__, PKTENG_TX_STOP);
}

BOOL OemWlanTmSetCarrierWaveTxOn(const OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  if (cfg == nullptr) return Fail(__func__, "argument");
  if (!SetInt(WLC_OUT, 1)) return Fail(__func__, "WLC_OUT");
  if (!SetInt(WLC_FREQ_ACCURACY, cfg->Channel)) return Fail(__func__, "WLC_FREQ_ACCURACY");
  return TRUE;
}

BOOL OemWlanTmSetCarrierWaveTxOff() {
  Enter(__func__);
  if (!SetInt(WLC_FREQ_ACCURACY, 0)) return Fail(__func__, "WLC_FREQ_ACCURACY");
  if (!SetInt(WLC_UP, 1)) return Fail(__func__, "WLC_UP");
  return TRUE;
}

BOOL OemWlanTmSetRxPerOn(const OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  if (cfg == nullptr) return Fail(__func__, "argument");
  if (!WlanMfgRxStartFlag && !wlmChannelSet(cfg->Channel)) return Fail(__func__, "wlmChannelSet()");
  return PktEng(__func__, PKTENG_RX_START);
}

BOOL OemWlanTmSetRxPerOff() {
  Enter(__func__);
  return PktEng(__func__, PKTENG_RX_STOP);
}

BOOL OemWlanTmGetRxPerResult(OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  return zvwlan_test_get_packet_rx_result(cfg) ? TRUE : Fail(__func__, "counters");
}

BOOL OemWlanTmGetMacAddress(UINT8 mac[6]) {
  Enter(__func__);
  if (mac == nullptr) return Fail(__func__, "argument");
  std::memcpy(mac, g_ZvWlanInfo.DongleAddr, 6);
  return TRUE;
}

BOOL OemWlanTmSetChannel(const OemWlanTmConfigInfoType* cfg) {
  Enter(__func__);
  if (cfg == nullptr) return Fail(__func__, "argument");
  return wlmChannelSet(cfg->Channel) ? TRUE : Fail(__func__, "wlmChannelSet()");
}
