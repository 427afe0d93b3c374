// The radio test functions of the WLAN port for the factory and
// engineering menus: power with the manufacturing firmware, continuous or
// counted test packets, an unmodulated carrier, receive counting for a
// packet-error rate, the channel and the MAC address. They drive the chip's
// packet engine and the manufacturing test calls.
//
// Relies on the WLAN port (OemWlan.h), its chip layer and the host driver.
#pragma once

#include "OemWlan.h"

// Values of the settings with a name of their own.
constexpr UINT8 OEM_WLAN_TM_PREAMBLE_SHORT = 0;
constexpr UINT8 OEM_WLAN_TM_PREAMBLE_LONG = 1;
constexpr UINT16 OEM_WLAN_TM_FRM_INFINITE = 0;
constexpr UINT8 OEM_WLAN_TM_TXPOWER_DEFAULT = 0;

struct OemWlanTmConfigInfoType {
  UINT8 Channel;
  UINT32 DataRate;  // bit/s
  UINT8 Preamble;
  UINT16 PacketLength;
  UINT16 NumOfFrame;
  UINT8 TxPower;  // dBm; 0 keeps the chip's setting
  UINT32 iGoodFrame;
  UINT32 iErrorFrame;
  UINT32 iTotalFrame;
  UINT32 iInterPacketDelay;
  UINT8 MacAddr[6];
};

// Receive counters kept between readings.
struct ZvWlanTestInfoTag {
  UINT32 prevRxMulti, prevRxUnicast, prevRxCrc, prevRxBadFcs, prevRxBadPlcp;
};
static_assert(sizeof(ZvWlanTestInfoTag) == 20);
extern ZvWlanTestInfoTag g_ZvWlanTestInfo;

// The packet-engine request sent as the chip variable "pkteng" (32 bytes).
struct ZvWlanPktEng {
  UINT32 command;  // 1 start transmit, 2 stop transmit, 4 start receive, 8 stop receive
  UINT32 delay;
  UINT32 nframes;  // 0 continuous
  UINT32 length;
  UINT8 seqno;
  UINT8 dest[6];
  UINT8 src[6];
  UINT8 pad[3];
};
static_assert(sizeof(ZvWlanPktEng) == 32);
constexpr UINT32 PKTENG_TX_START = 1, PKTENG_TX_STOP = 2, PKTENG_RX_START = 4, PKTENG_RX_STOP = 8;

// The factory receive flag: set, the receive test keeps the channel.
extern int WlanMfgRxStartFlag;

BOOL OemWlanTmPowerOn();
BOOL OemWlanTmPowerOff();
BOOL OemWlanTmSetContinuousTxOn(const OemWlanTmConfigInfoType* cfg);
BOOL OemWlanTmSetPacketTxOn(const OemWlanTmConfigInfoType* cfg);
BOOL OemWlanTmSetContinuousTxOff();
BOOL OemWlanTmSetPacketTxOff();
BOOL OemWlanTmSetCarrierWaveTxOn(const OemWlanTmConfigInfoType* cfg);
BOOL OemWlanTmSetCarrierWaveTxOff();
BOOL OemWlanTmSetRxPerOn(const OemWlanTmConfigInfoType* cfg);
BOOL OemWlanTmSetRxPerOff();
BOOL OemWlanTmGetRxPerResult(OemWlanTmConfigInfoType* cfg);
BOOL OemWlanTmGetMacAddress(UINT8 mac[6]);
BOOL OemWlanTmSetChannel(const OemWlanTmConfigInfoType* cfg);

// The chip's rate unit (500 kbit/s) of a rate in bit/s; 0 for a rate the
// chip does not have.
int zvwlan_test_rate(UINT32 bitsPerSecond);
BOOL zvwlan_test_packet_tx_start(const OemWlanTmConfigInfoType* cfg, BOOL continuous);
BOOL zvwlan_test_get_packet_rx_result(OemWlanTmConfigInfoType* cfg);
// "%s (%d)" with the chip's error text, "Undefined error" or "Failed to
// retrieve error".
void wlmLastError(char* out, int size);
