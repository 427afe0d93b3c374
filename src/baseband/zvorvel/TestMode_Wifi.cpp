// The test mode's "Wi-Fi Testmode" menu (TestMode.h): continuous,
// carrier-wave and packet transmission and a receive packet-error-rate run
// through the WLAN port's test functions, with the settings screen that
// steps each test setting through its values. The menu keeps its own
// settings record; entering the menu restores the defaults.
#include <cstring>

#include "OemWlanTestMode.h"
#include "TestMode.h"

OemWlanTmConfigInfoType gTmWifiConfig;
UINT8 TMCurrState = TM_WIFI_IDLE;

namespace {

// A receive run was just stopped: the menu shows its result once.
bool gShowRxResult = false;

// The next value of a cycle; a value not in it goes to `other`.
template <typename T, size_t N>
T Step(T value, const T (&cycle)[N], T other) {
  for (size_t i = 0; i < N; ++i)
    if (cycle[i] == value) return cycle[(i + 1) % N];
  return other;
}

constexpr UINT32 kRates[] = {1000000,  2000000,  5500000,  6000000,  9000000,  11000000,
                             12000000, 18000000, 24000000, 36000000, 48000000, 54000000};
constexpr UINT16 kLengths[] = {0, 128, 256, 512, 1024, 2048, 2284};
constexpr UINT16 kFrames[] = {OEM_WLAN_TM_FRM_INFINITE, 100, 200, 500, 1000, 2000, 5000, 9999};
constexpr UINT32 kDelays[] = {20, 50, 100, 200, 400, 600, 800, 1000};

int Mbps(UINT32 rate) { return static_cast<int>(rate / 1000000); }
int MbpsTenth(UINT32 rate) { return static_cast<int>(rate / 100000 % 10); }

BOOL StartTest(UINT8 state) {
  switch (state) {
    case TM_WIFI_CONTINUOUS_TX:
      return OemWlanTmSetContinuousTxOn(&gTmWifiConfig);
    case TM_WIFI_CARRIER_WAVE_TX:
      return OemWlanTmSetCarrierWaveTxOn(&gTmWifiConfig);
    case TM_WIFI_PACKET_TX:
      return OemWlanTmSetPacketTxOn(&gTmWifiConfig);
    case TM_WIFI_RX_PER:
      return OemWlanTmSetRxPerOn(&gTmWifiConfig);
    default:
      return FALSE;
  }
}

// Stops the running test (a receive run's result is read into the record
// first) and powers the WLAN off.
void StopTest() {
  switch (TMCurrState) {
    case TM_WIFI_CONTINUOUS_TX:
      OemWlanTmSetContinuousTxOff();
      break;
    case TM_WIFI_CARRIER_WAVE_TX:
      OemWlanTmSetCarrierWaveTxOff();
      break;
    case TM_WIFI_PACKET_TX:
      OemWlanTmSetPacketTxOff();
      break;
    case TM_WIFI_RX_PER:
      if (OemWlanTmSetRxPerOff()) {
        if (!OemWlanTmGetRxPerResult(&gTmWifiConfig)) gTmWifiConfig.iGoodFrame = 0;
        gShowRxResult = true;
      }
      break;
    default:
      return;
  }
  OemWlanTmPowerOff();
  TMCurrState = TM_WIFI_IDLE;
}

void DrawMenu() {
  static const char* const kItems[] = {"[1] Continuous Tx", "[2] Carrier Wave Tx", "[3] Packet Tx",
                                       "[4] Rx Per"};
  static const char* const kRunning[] = {
      "[1] Continuous Tx    [Running]", "[2] Carrier Wave Tx  [Running]",
      "[3] Packet Tx        [Running]", "[4] Rx Per           [Running]"};
  const UINT8* mac = gTmWifiConfig.MacAddr;
  TM_ClearBuffer();
  int n = 0;
  TM_SetLine(n++, "Wi-Fi Testmode");
  static const UINT8 kZero[6] = {};
  if (std::memcmp(mac, kZero, 6) == 0)
    TM_SetLine(n++, "Fail to get MAC address");
  else
    TM_SetLine(n++, "MAC addr = %02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
               mac[4], mac[5]);
  for (int i = 0; i < 4; ++i) TM_SetLine(n++, "%s", TMCurrState == i + 1 ? kRunning[i] : kItems[i]);
  TM_SetLine(n++, "[0] Settings");
  TM_SetLine(n++, "[ Ch: %d,   %d.%d Mbps ]", gTmWifiConfig.Channel, Mbps(gTmWifiConfig.DataRate),
             MbpsTenth(gTmWifiConfig.DataRate));
  if (gShowRxResult) {
    TM_SetLine(n++, "[RxPer Result]");
    if (gTmWifiConfig.iGoodFrame == 0)
      TM_SetLine(n++, " -> No Packet Received !!!");
    else
      TM_SetLine(n++, " -> %d Packets Received", static_cast<int>(gTmWifiConfig.iGoodFrame));
    gShowRxResult = false;
  }
  TM_SetLine(n++, "%s", "");
  TM_ShowLines(n);
  TMCommand = TM_IDLE_CODE;
  old_TMCommand = TM_WIFI_MENU_CODE;
  TMCommandTouchSave = TM_WIFI_MENU_CODE;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = 0;
}

void DrawSettings() {
  const OemWlanTmConfigInfoType& c = gTmWifiConfig;
  TM_ClearBuffer();
  TM_SetLine(0, "Wi-Fi Testmode Settings");
  TM_SetLine(1, "[1] Channel:            %d", c.Channel);
  TM_SetLine(2, "[2] Data Rate:         %d.%d Mbps", Mbps(c.DataRate), MbpsTenth(c.DataRate));
  TM_SetLine(3, "[3] Preamble:          %s",
             c.Preamble == OEM_WLAN_TM_PREAMBLE_SHORT ? "Short" : "Long");
  TM_SetLine(4, "[4] Packet Length:   %d bytes", c.PacketLength);
  if (c.NumOfFrame == OEM_WLAN_TM_FRM_INFINITE)
    TM_SetLine(5, "[5] Num of Frame:   Infinite(0)");
  else
    TM_SetLine(5, "[5] Num of Frame:   %d", c.NumOfFrame);
  if (c.TxPower == OEM_WLAN_TM_TXPOWER_DEFAULT)
    TM_SetLine(6, "[6] Tx Power:          Default(0)");
  else
    TM_SetLine(6, "[6] Tx Power:          %d dB", c.TxPower);
  TM_SetLine(7, "[7] Packet Delay:   %d us", static_cast<int>(c.iInterPacketDelay));
  TM_SetLine(8, "[0] Back to Wi-Fi Test Menu");
  TM_SetLine(9, "%s", "");
  TM_ShowLines(10);
  TMCommand = TM_IDLE_CODE;
  old_TMCommand = TM_WIFI_MENU_CODE * 10;
  TMCommandTouchSave = TM_WIFI_MENU_CODE * 10;
  TMCommand_level = OPCODE_LEVEL;
  tm_i_1 = 0;
}

}  // namespace

void TMMenu_Wifi_Init() {
  // A test left running stops: the power cycle below would end it anyway.
  StopTest();
  gShowRxResult = false;
  std::memset(&gTmWifiConfig, 0, sizeof gTmWifiConfig);
  gTmWifiConfig.Channel = 6;
  gTmWifiConfig.DataRate = 11000000;
  gTmWifiConfig.Preamble = OEM_WLAN_TM_PREAMBLE_SHORT;
  gTmWifiConfig.PacketLength = 1024;
  gTmWifiConfig.NumOfFrame = 500;
  gTmWifiConfig.TxPower = OEM_WLAN_TM_TXPOWER_DEFAULT;
  gTmWifiConfig.iInterPacketDelay = 200;
  OemWlanTmPowerOn();
  char mac[6] = {};
  if (OemWlanGetPhoneMacAddress(mac)) std::memcpy(gTmWifiConfig.MacAddr, mac, 6);
  OemWlanTmPowerOff();
}

void TMMenu_Wifi(int /*param*/) {
  TMMenu_Wifi_Init();
  DrawMenu();
}

void TMMenu_Wifi_Main(int kind) {
  if (kind >= TM_WIFI_CONTINUOUS_TX && kind <= TM_WIFI_RX_PER) {
    const UINT8 state = static_cast<UINT8>(kind);
    if (TMCurrState == TM_WIFI_IDLE) {
      if (OemWlanTmPowerOn() && StartTest(state))
        TMCurrState = state;
      else
        OemWlanTmPowerOff();
    } else if (TMCurrState == state) {
      StopTest();
    }
  }
  DrawMenu();
}

void TMMenu_Wifi_Settings(int item) {
  OemWlanTmConfigInfoType& c = gTmWifiConfig;
  switch (item) {
    case 1:
      c.Channel = static_cast<UINT8>(c.Channel >= 1 && c.Channel < 14 ? c.Channel + 1 : 1);
      break;
    case 2:
      c.DataRate = Step(c.DataRate, kRates, UINT32{11000000});
      break;
    case 3:
      c.Preamble = c.Preamble == OEM_WLAN_TM_PREAMBLE_SHORT ? OEM_WLAN_TM_PREAMBLE_LONG
                                                            : OEM_WLAN_TM_PREAMBLE_SHORT;
      break;
    case 4:
      c.PacketLength = Step(c.PacketLength, kLengths, UINT16{1024});
      break;
    case 5:
      c.NumOfFrame = Step(c.NumOfFrame, kFrames, UINT16{500});
      break;
    case 6:
      if (c.TxPower == 0)
        c.TxPower = 5;
      else if (c.TxPower >= 5 && c.TxPower < 25)
        ++c.TxPower;
      else
        c.TxPower = OEM_WLAN_TM_TXPOWER_DEFAULT;
      break;
    case 7:
      c.iInterPacketDelay = Step(c.iInterPacketDelay, kDelays, UINT32{200});
      break;
    default:  // 0: only the screen
      break;
  }
  DrawSettings();
}
