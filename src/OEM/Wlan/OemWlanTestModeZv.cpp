// The WLAN test mode's chip calls (OemWlanTestMode.h): packet transmit,
// the receive result arithmetic, the rate conversion and the chip's error
// text.
//
// Relies on the host driver.
#include <cstdio>
#include <cstring>

#include "OemWlanTestMode.h"
#include "wlandrv/WlanDriver.h"

ZvWlanTestInfoTag g_ZvWlanTestInfo;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr UINT8 kDest[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

const struct {
  UINT32 bps;
  int unit;
} kRates[] = {{1000000, 2},   {2000000, 4},   {5500000, 11},  {6000000, 12},
              {9000000, 18},  {11000000, 22}, {12000000, 24}, {18000000, 36},
              {24000000, 48}, {36000000, 72}, {48000000, 96}, {54000000, 108}};

}  // namespace

int zvwlan_test_rate(UINT32 bitsPerSecond) {
  for (const auto& r : kRates)
    if (r.bps == bitsPerSecond) return r.unit;
  return 0;
}

void wlmLastError(char* out, int size) {
  int err = 0;
  if (wlu_iovar_getint("zverror", &err) != 0) {
    std::snprintf(out, static_cast<size_t>(size), "Failed to retrieve error");
    return;
  }
  if (err < -38 || err > 0) {
    std::snprintf(out, static_cast<size_t>(size), "Undefined error");
    return;
  }
  std::snprintf(out, static_cast<size_t>(size), "%s (%d)", wl_drv_error_string(-err), err);
}

BOOL zvwlan_test_packet_tx_start(const OemWlanTmConfigInfoType* cfg, BOOL continuous) {
  if (cfg == nullptr) return FALSE;
  if (!wlmChannelSet(cfg->Channel)) {
    SysDebugPrintf(WLAN_CODE, "wlmChannelSet() Failed\n");
    return FALSE;
  }
  if (!wlmRateSet(zvwlan_test_rate(cfg->DataRate))) {
    SysDebugPrintf(WLAN_CODE, "wlmRateSet() Failed\n");
    return FALSE;
  }
  if (!wlmPreambleSet(cfg->Preamble)) {
    SysDebugPrintf(WLAN_CODE, "wlmPreambleSet() Failed\n");
    return FALSE;
  }
  if (cfg->TxPower != 0 && !wlmTxPowerSet(cfg->TxPower * 1000)) {
    SysDebugPrintf(WLAN_CODE, "wlmTxPowerSet() Failed\n");
    return FALSE;
  }
  ZvWlanPktEng req;
  std::memset(&req, 0, sizeof req);
  req.command = PKTENG_TX_START;
  req.delay = cfg->iInterPacketDelay;
  req.nframes = continuous ? 0 : cfg->NumOfFrame;
  req.length = cfg->PacketLength;
  std::memcpy(req.dest, kDest, 6);
  if (wlu_iovar_set("pkteng", &req, sizeof req) != 0) {
    char text[96];
    wlmLastError(text, sizeof text);
    SysDebugPrintf(WLAN_CODE, "wlu_var_setbuf(pkteng) Failed : %s\n", text);
    return FALSE;
  }
  return TRUE;
}

BOOL zvwlan_test_get_packet_rx_result(OemWlanTmConfigInfoType* cfg) {
  if (cfg == nullptr) return FALSE;
  WlCounters c;
  std::memset(&c, 0, sizeof c);
  if (wlu_iovar_get("counters", &c, sizeof c) != 0) return FALSE;
  ZvWlanTestInfoTag& prev = g_ZvWlanTestInfo;
  cfg->iGoodFrame = c.rxmulti - prev.prevRxMulti;
  cfg->iErrorFrame = (c.rxbadfcs + c.rxbadplcp) - (prev.prevRxBadFcs + prev.prevRxBadPlcp);
  cfg->iTotalFrame = cfg->iGoodFrame + cfg->iErrorFrame;
  prev.prevRxMulti = c.rxmulti;
  prev.prevRxUnicast = c.rxunicast;
  prev.prevRxCrc = c.rxcrc;
  prev.prevRxBadFcs = c.rxbadfcs;
  prev.prevRxBadPlcp = c.rxbadplcp;
  return TRUE;
}
