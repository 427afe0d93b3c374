// The Bluetooth production-test AT commands (AT_BTEdutm.h).
#include "AT_BTEdutm.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "NvBackup.h"
#include "OemBluetooth.h"
#include "at_reply.h"

namespace {

constexpr int kAddrBytes = 6;
constexpr int kItemBytes = 8;

using atreply::Log;
using atreply::Ok;

// The set form hands the test state to the port; the read and test forms
// only answer.
Int32 TestState(UInt8 chan, UInt8 accessType, const char* parm, UINT8 mode, const char* log) {
  if (accessType == AT_ACCESS_REGULAR) {
    Log(log);
    OemBluetoothTestmode(mode, chan, accessType, parm);
  }
  return Ok(chan);
}

// One or two hexadecimal digits, after the "0x" that a base-16 reading
// also takes. Anything else is refused rather than read as 0 or cut to a
// byte, so a typing slip never stores a wrong address.
bool ParseHexByte(const char* text, UINT8* out) {
  if (text == nullptr) return false;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  const size_t n = std::strlen(text);
  if (n == 0 || n > 2) return false;
  unsigned value = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return false;
    value =
        value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  *out = static_cast<UINT8>(value);
  return true;
}

Int32 BtIdRefused(UInt8 chan) {
  AT_OutputStr(chan, "+BTID:FALSE");
  AT_CmdRspSyntaxError(chan);
  return AT_STATUS_ERROR;
}

}  // namespace

Int32 ATCmd_BTEdutm_Handler(AT_CMD_PARMS) {
  char line[48];
  std::snprintf(line, sizeof line, "AT+BTEDUTM:: access type %u", accessType);
  Log(line);
  return Ok(chan);
}

Int32 ATCmd_BTTestEnd_Handler(AT_CMD_PARMS) { return Ok(chan); }

Int32 ATCmd_BtStart_Handler(AT_CMD_PARMS) {
  return TestState(chan, accessType, p1, AT_BT_TESTMODE_START, "AT+BTSTART:: test mode");
}

Int32 ATCmd_BtStop_Handler(AT_CMD_PARMS) {
  return TestState(chan, accessType, p1, AT_BT_TESTMODE_STOP, "AT+BTSTOP:: normal mode");
}

Int32 ATCmd_BtSearchWithAck_Handler(AT_CMD_PARMS) {
  return TestState(chan, accessType, p1, AT_BT_TESTMODE_SEARCH_ACK,
                   "AT+BTSEARCHWITHACK:: search with acknowledge");
}

Int32 ATCmd_BTID_Handler(AT_CMD_PARMS) {
  const char* parms[kAddrBytes] = {p1, p2, p3, p4, p5, p6};
  UINT8 msbFirst[kAddrBytes] = {};
  bool any = false;
  for (int i = 0; i < kAddrBytes; ++i) {
    if (!ParseHexByte(parms[i], &msbFirst[i])) {
      Log("AT+BTID:: not a hexadecimal byte");
      return BtIdRefused(chan);
    }
    any = any || msbFirst[i] != 0;
  }
  if (!any) {
    Log("AT+BTID:: all-zero address");
    return BtIdRefused(chan);
  }
  UINT8 item[kItemBytes] = {};
  if (Flash_Read_NV_Data(item, NV_BLUETOOTH) != 1) std::memset(item, 0, sizeof item);
  for (int i = 0; i < kAddrBytes; ++i) item[i] = msbFirst[kAddrBytes - 1 - i];
  if (Flash_Write_NV_Data(item, NV_BLUETOOTH) != 1) {
    Log("AT+BTID:: NV write failed");
    return BtIdRefused(chan);
  }
  AT_OutputStr(chan, "+BTID:TRUE");
  return Ok(chan);
}

Int32 ATCmd_BTIDNUM_Handler(AT_CMD_PARMS) {
  UINT8 item[kItemBytes] = {};
  if (Flash_Read_NV_Data(item, NV_BLUETOOTH) != 1) {
    Log("AT+BTIDNUM:: NV read failed");
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  char line[40];
  std::snprintf(line, sizeof line, "+BTIDNUM:%02X %02X %02X %02X %02X %02X", item[5], item[4],
                item[3], item[2], item[1], item[0]);
  AT_OutputStr(chan, line);
  return Ok(chan);
}
