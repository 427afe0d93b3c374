// The WLAN manufacturing command parser (TestMode.h): the production
// tester's short framed commands over the serial port (open and close the
// device under test, set channel, rate, preamble, length, power and delay,
// start and stop transmission and reception, read the counters and the MAC
// address), each answered with a framed result carrying a check byte and a
// CRC-16/X.25. The parser keeps a settings record of its own; it runs on
// the kit's serial-port task.
//
// Request: 0x86, 0x02, two command letters, two ASCII digits n, n ASCII
// value digits. Response: 0x86, 0x02, the letters, n, the value with
// leading zeros, the check byte, 0x03, the CRC high and low byte, "~".
#include <cstring>

#include "OemWlan.h"
#include "OemWlanTestMode.h"
#include "TestMode.h"
#include "chipkit/ChipKit.h"

BOOL bWlanOpen = FALSE;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;
constexpr UINT8 kStart = 0x86, kCommand = 0x02, kEnd = 0x03, kFlag = '~';
constexpr int kRequestBytes = 20;
constexpr int kValueStart = 6;
constexpr int kMaxValueDigits = kRequestBytes - kValueStart;
constexpr int kMaxResponseDigits = 6;
constexpr char kSuccess = 1, kFailure = 2;

OemWlanTmConfigInfoType gMfgConfig;

void Log(const char* text) { SysDebugPrintf(WLAN_CODE, "[WLAN] %s\n", text); }

bool Digit(UINT8 c) { return c >= '0' && c <= '9'; }

// The value of n digits from `p`; 0 when one is not a digit.
UINT32 Value(const UINT8* p, int n) {
  UINT32 v = 0;
  for (int i = 0; i < n; ++i) {
    if (!Digit(p[i])) return 0;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

UINT8 Xor(const UINT8* p, int from, int to) {
  UINT8 x = 0;
  for (int i = from; i <= to; ++i) x ^= p[i];
  return x;
}

// Writes at `at` the CRC over bytes 0 to `last` (high byte first) and the
// flag; the frame's length.
int Close(UINT8* b, int last, int at) {
  const UINT16 crc = WlanMFGCrc16(b, last + 1);
  b[at] = static_cast<UINT8>(crc >> 8);
  b[at + 1] = static_cast<UINT8>(crc & 0xFF);
  b[at + 2] = kFlag;
  return at + 3;
}

int MacResponse(UINT8* b) {
  UINT8 mac[6] = {};
  // The open device under test keeps its power; otherwise the port is
  // powered just for the reading.
  const bool cycle = !bWlanOpen;
  if (cycle) OemWlanTmPowerOn();
  if (!OemWlanTmGetMacAddress(mac)) std::memset(mac, 0, sizeof mac);
  if (cycle) OemWlanTmPowerOff();
  b[0] = kStart;
  std::memcpy(b + 1, "MAC", 3);
  std::memcpy(b + 4, mac, 6);
  b[10] = Xor(b, 1, 9);
  return Close(b, 9, 11);
}

void Defaults() {
  std::memset(&gMfgConfig, 0, sizeof gMfgConfig);
  gMfgConfig.Channel = 6;
  gMfgConfig.DataRate = 11000000;
  gMfgConfig.Preamble = OEM_WLAN_TM_PREAMBLE_SHORT;
  gMfgConfig.PacketLength = 1024;
  gMfgConfig.NumOfFrame = OEM_WLAN_TM_FRM_INFINITE;
  gMfgConfig.TxPower = OEM_WLAN_TM_TXPOWER_DEFAULT;
  gMfgConfig.iInterPacketDelay = 200;
}

UINT32 RateOfCode(UINT32 code) {
  switch (code) {
    case 1:
      return 1000000;
    case 2:
      return 2000000;
    case 3:
      return 5500000;
    case 4:
      return 6000000;
    case 5:
      return 9000000;
    case 6:
      return 11000000;
    case 7:
      return 12000000;
    case 8:
      return 18000000;
    case 10:
      return 24000000;
    case 12:
      return 36000000;
    case 13:
      return 48000000;
    case 14:
      return 54000000;
    default:
      return 0;
  }
}

char Result(BOOL ok) { return ok ? kSuccess : kFailure; }

struct Answer {
  int digits = 1;
  UINT32 value = kSuccess;
};

// Runs command `c0 c1` with its n value digits; false for a pair that is
// not a command (answered with success).
bool Run(char c0, char c1, int n, UINT32 value, Answer* a) {
  auto is = [&](const char* name) { return c0 == name[0] && c1 == name[1]; };
  auto set = [&](char r) { a->value = static_cast<UINT32>(r); };
  if (is("OD")) {
    if (!bWlanOpen) {
      Defaults();
      const BOOL on = OemWlanTmPowerOn();
      bWlanOpen = on;
      set(Result(on));
    }
  } else if (is("CD")) {
    if (bWlanOpen) set(Result(OemWlanTmPowerOff()));
    bWlanOpen = FALSE;
  } else if (is("CH")) {
    if (n != 2) {
      set(kFailure);
    } else {
      gMfgConfig.Channel = static_cast<UINT8>(value);
      set(Result(OemWlanTmSetChannel(&gMfgConfig)));
      OSTASK_Sleep(500);
    }
  } else if (is("DR")) {
    const UINT32 rate = n == 2 ? RateOfCode(value) : 0;
    gMfgConfig.DataRate = rate != 0 ? rate : 11000000;
    set(Result(rate != 0));
    OSTASK_Sleep(100);
  } else if (is("SP")) {
    if (n != 1) {
      set(kFailure);
    } else {
      gMfgConfig.Preamble = value == 1 ? OEM_WLAN_TM_PREAMBLE_SHORT : OEM_WLAN_TM_PREAMBLE_LONG;
      OSTASK_Sleep(100);
    }
  } else if (is("PL")) {
    if (n != 4) {
      set(kFailure);
    } else {
      gMfgConfig.PacketLength = static_cast<UINT16>(value);
      OSTASK_Sleep(100);
    }
  } else if (is("TG")) {
    if (n != 2) {
      set(kFailure);
    } else {
      gMfgConfig.TxPower = static_cast<UINT8>(value > 25 ? 25 : value);
      OSTASK_Sleep(100);
    }
  } else if (is("BI")) {
    if (n != 4) {
      set(kFailure);
    } else {
      gMfgConfig.iInterPacketDelay = value;
      OSTASK_Sleep(100);
    }
  } else if (is("TE")) {
    OSTASK_Sleep(100);
  } else if (is("TS")) {
    if (!bWlanOpen) {
      set(kFailure);
    } else {
      set(Result(OemWlanTmSetContinuousTxOn(&gMfgConfig)));
      OSTASK_Sleep(500);
    }
  } else if (is("TP")) {
    set(bWlanOpen ? Result(OemWlanTmSetContinuousTxOff()) : kFailure);
  } else if (is("RS")) {
    WlanMfgRxStartFlag = 1;
    if (!bWlanOpen) {
      set(kFailure);
    } else {
      set(Result(OemWlanTmSetRxPerOn(&gMfgConfig)));
      OSTASK_Sleep(500);
    }
    WlanMfgRxStartFlag = 0;
  } else if (is("RP")) {
    if (!bWlanOpen) {
      set(kFailure);
    } else {
      const BOOL off = OemWlanTmSetRxPerOff();
      if (off) OemWlanTmGetRxPerResult(&gMfgConfig);
      set(Result(off));
    }
  } else if (is("RG") || is("RE")) {
    OSTASK_Sleep(100);
    a->digits = kMaxResponseDigits;
    a->value = is("RG") ? gMfgConfig.iGoodFrame : gMfgConfig.iErrorFrame;
  } else if (is("RA")) {
    OSTASK_Sleep(100);
    a->digits = 2;
    a->value = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

UINT16 WlanMFGCrc16(const UINT8* data, int length) {
  UINT16 crc = 0xFFFF;
  for (int i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  }
  return static_cast<UINT16>(crc ^ 0xFFFF);
}

int WlanMFGCommandParser(UINT8* buffer) {
  if (buffer == nullptr || buffer[0] != kStart) return 0;
  if (std::memcmp(buffer + 1, "MACREQ", 6) == 0) {
    Log("MACREQ");
    const int length = MacResponse(buffer);
    Log("Response Sent");
    return length;
  }
  if (buffer[1] != kCommand) return 0;
  const char c0 = static_cast<char>(buffer[2]), c1 = static_cast<char>(buffer[3]);
  int n = 0;
  if (Digit(buffer[4]) && Digit(buffer[5])) n = (buffer[4] - '0') * 10 + (buffer[5] - '0');
  // Value digits beyond the request's 20 bytes are not read: the value is 0.
  const UINT32 value = n > 0 && n <= kMaxValueDigits ? Value(buffer + kValueStart, n) : 0;

  Answer a;
  const char name[3] = {c0, c1, 0};
  if (Run(c0, c1, n, value, &a)) Log(name);

  // The response over the request.
  UINT8* b = buffer;
  b[0] = kStart;
  b[1] = kCommand;
  b[2] = static_cast<UINT8>(c0);
  b[3] = static_cast<UINT8>(c1);
  b[4] = static_cast<UINT8>('0' + a.digits / 10);
  b[5] = static_cast<UINT8>('0' + a.digits % 10);
  UINT32 v = a.value;
  for (int i = a.digits - 1; i >= 0; --i) {
    b[kValueStart + i] = static_cast<UINT8>('0' + v % 10);
    v /= 10;
  }
  const int check = kValueStart + a.digits;
  const UINT8 x = Xor(b, 1, check - 1);
  b[check] = x < 4 ? 0 : x;
  b[check + 1] = kEnd;
  const int length = Close(b, check + 1, check + 2);
  Log("Response Sent");
  return length;
}
