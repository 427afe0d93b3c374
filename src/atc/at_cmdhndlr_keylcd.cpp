// Key, touch, display and device-event AT commands (at_cmdhndlr_keylcd.h).
#include "at_cmdhndlr_keylcd.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "EventMgr.h"
#include "calkit/BoardTestKit.h"
#include "chipkit/ChipKit.h"
#include "rbm/Rbm.h"
#include "wmpaged/WmPaged.h"

// The diagnostic checkpoint switch of the diagnostics manager (its header
// repeats the USB packet types of the USB device).
void _DiagSetCheckpointPrintfStatus(BOOL bEnable);
#include "GE_API.h"
#include "MemMgr.h"
#include "OemDevPhoneStatus.h"
#include "OemDevUSB.h"
#include "SysConfig.h"
#include "at_cmdhndlr_audio.h"
#include "at_reply.h"
#include "board/BoardGpio.h"
#include "disp_software.h"

UINT8 bSimpleTestOn = 0;

const AtKeyMapRow user_MapTable[] = {
    {49, 1},    {50, 2},   {51, 3},    {52, 4},    {53, 5},    {54, 6},    {55, 7},    {56, 8},
    {57, 9},    {48, 10},  {80, 11},   {81, 12},   {35, 13},   {42, 14},   {82, 15},   {99, 18},
    {100, 20},  {84, 22},  {85, 23},   {101, 24},  {102, 25},  {141, 26},  {83, 27},   {91, 28},
    {92, 29},   {81, 30},  {25, 31},   {0, 32},    {143, 33},  {262, 65},  {273, 66},  {271, 67},
    {264, 68},  {255, 69}, {265, 70},  {266, 71},  {267, 72},  {260, 73},  {268, 74},  {286, 75},
    {287, 76},  {275, 77}, {274, 78},  {283, 79},  {284, 80},  {253, 81},  {256, 82},  {263, 83},
    {257, 84},  {259, 85}, {272, 86},  {254, 87},  {270, 88},  {258, 89},  {269, 90},  {280, 97},
    {288, 98},  {276, 99}, {282, 100}, {281, 101}, {285, 102}, {279, 103}, {261, 105}, {0, 106},
    {277, 107}, {0, 108},  {0, 0},
};

namespace {

constexpr UInt16 kErrBadArgs = 602;
constexpr UInt16 kErrZero = 0;

using atreply::Fail;
using atreply::Is;
using atreply::Log;
using atreply::Ok;

bool ValidAccess(UInt8 a) { return a >= AT_ACCESS_REGULAR && a <= AT_ACCESS_TEST; }

// Presses every row of the map whose AT number is `n`; `hold` adds a long
// press between press and release.
void PressMapped(long n, bool hold) {
  for (const AtKeyMapRow* r = user_MapTable; r->keyCode != 0 || r->atNumber != 0; ++r) {
    if (static_cast<long>(r->atNumber) != n) continue;
    const UINT16 code = static_cast<UINT16>(r->keyCode);
    OemKeyPressInd(code);
    if (hold) OemKeyLongPressInd(code);
    OemKeyReleaseInd(code);
  }
}

Int32 KeyCommand(UInt8 chan, UInt8 accessType, const char* p1, bool hold, const char* log,
                 const char* invalid) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, invalid);
  Log(log);
  // The read and test forms carry no number: nothing is pressed.
  if (accessType == AT_ACCESS_REGULAR && p1 != nullptr) PressMapped(std::atol(p1), hold);
  Log(log);
  return Ok(chan);
}

// Stops the simple test that an audio or vibrator command left running.
void StopSimpleTestItem() { DiagStopSimpleTestItem(simpleTestitem); }

// Sets PMU register 23 (key backlight) to `value`.
void KeyBacklight(UInt8 value) {
  UInt8* mirror = PMU_GetMirroReg(23);
  *mirror = value;
  PMU_Write(23, 1, mirror);
}

constexpr UINT32 kLcdStatusReg = 0x0803001C;
constexpr UINT32 kLcdCmdReg = 0x08030000;
constexpr UINT32 kLcdDataReg = 0x08030004;
void WaitLcdIdle() {
  while ((BoardRegRead32(kLcdStatusReg) & (1u << 30)) != 0) OSTASK_Sleep(1);
}

}  // namespace

// ---- Keys ------------------------------------------------------------------------------------
Int32 ATCmd_KEY(AT_CMD_PARMS) {
  return KeyCommand(chan, accessType, p1, false,
                    "AT+KEY: inside AT+KEY:", "AT+KEY: Inavlid OPTION:");
}

Int32 ATCmd_Keyhold_Handler(AT_CMD_PARMS) {
  return KeyCommand(chan, accessType, p1, true,
                    "AT+KEYHOLD: inside AT+KEYHOLD:", "AT+KEY: Inavlid OPTION:");
}

Int32 ATCmd_KEYSHORT(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) {
    AT_OutputStr(chan, "Error in ATCmd_KEYSHORT elsepart");
    return Fail(chan, kErrZero, "AT+KEYSHORT:: Inavlid OPTION");
  }
  Log("AT+KEYSHORT:: inside KEYSHORT");
  const int held = ReleaseKeyCheck();
  Log("AT+KEYSHORT:: checking KEYSHORT");
  AT_OutputStr(chan, held != 0 ? "+KEYSHORT:1,PRESS" : "+KEYSHORT:1,RELEASE");
  return Ok(chan);
}

Int32 ATCmd_KeyTrace(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+KeyTrace: Invalid arguments");
  StopSimpleTestItem();
  if (Is(p1, "ON", "on")) {
    WmUnRegisterEventFilterBroker("RbmFilterEvent");
    _RbmSimpleTestSetCheckpointEx("KEYPAD", 1);
  } else if (Is(p1, "OFF", "off")) {
    _RbmSimpleTestSetCheckpointEx("KEYPAD", 0);
  } else {
    return Fail(chan, kErrBadArgs, "AT+DevChange: Invalid arguments");
  }
  return Ok(chan);
}

Int32 ATCmd_KEYCHKON(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+KEY: Inavlid OPTION:");
  _DiagSetCheckpointPrintfStatus(TRUE);
  return Ok(chan);
}

Int32 ATCmd_KEYCHKOFF(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+KEY: Inavlid OPTION:");
  _DiagSetCheckpointPrintfStatus(FALSE);
  return Ok(chan);
}

// ---- Touches ---------------------------------------------------------------------------------
namespace {
struct TouchOp {
  const char* name;
  const char* number;
  int value;
};
constexpr TouchOp touchStrIdTable[] = {
    {"PRESS", "0", 0},         {"RELEASE", "1", 1}, {"MOVE", "2", 2},     {"LONGPRESS", "3", 3},
    {"HALFLONGPRESS", "4", 4}, {"IND", "5", 5},     {"DBLPRESS", "6", 6}, {nullptr, nullptr, 0},
};
}  // namespace

Int32 ATCmd_TOUCH(AT_CMD_PARMS) {
  if (!ValidAccess(accessType) || p1 == nullptr || p2 == nullptr || p3 == nullptr)
    return Fail(chan, kErrBadArgs, "\n AT+TOUCH:invalid arguments:");
  StopSimpleTestItem();
  const char* op = nullptr;
  const char* x = nullptr;
  const char* y = nullptr;
  for (const TouchOp* r = touchStrIdTable; r->name != nullptr && op == nullptr; ++r) {
    if (std::strcmp(p1, r->name) == 0) {
      op = r->name, x = p2, y = p3;
    } else if (std::strcmp(p3, r->name) == 0 || std::strcmp(p3, r->number) == 0) {
      op = r->name, x = p1, y = p2;
    }
  }
  if (op == nullptr) return Fail(chan, kErrBadArgs, "\n AT+TOUCH:invalid arguments:");
  const char* texts[4] = {"TouchOp", op, x, y};
  _RbmCHTouchSimulate(4, texts);
  return Ok(chan);
}

Int32 ATCmd_TSMDON(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrBadArgs, "AT+TSMDON:: Inavlid Option");
  _RbmSimpleTestInitScreen();
  bSimpleTestOn = 1;
  Log("AT+TSMDON:: Condition Satisfied");
  return Ok(chan);
}

// ---- Displays --------------------------------------------------------------------------------
Int32 ATCmd_LCDREG(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+LCDREG: Inavlid OPTION:");
  Log("AT+LCDREG: inside AT+LCDREG:");
  // The read and test forms name no register: nothing is read.
  if (accessType == AT_ACCESS_REGULAR && p1 != nullptr) {
    WaitLcdIdle();
    BoardRegWrite32(kLcdCmdReg, 0xF1);
    WaitLcdIdle();
    BoardRegWrite32(kLcdDataReg, 0x5A);
    UInt8 b[10];
    Read_LCD_Reg(static_cast<UInt8>(std::atoi(p1)), b, sizeof b);
    char line[64];
    std::snprintf(line, sizeof line, "%x,%x,%x,%x,%x,%x,%x,%x,%x,%x", b[0], b[1], b[2], b[3], b[4],
                  b[5], b[6], b[7], b[8], b[9]);
    AT_OutputStr(chan, line);
  }
  return Ok(chan);
}

int EncodePPPFrame(const UINT8* raw, int length, UINT8* out) {
  UINT16 fcs = 0xFFFF;
  int n = 0;
  auto put = [&](UINT8 b) {
    if (b == 0x7E || b == 0x7D) {
      out[n++] = 0x7D;
      out[n++] = static_cast<UINT8>(b ^ 0x20);
    } else {
      out[n++] = b;
    }
  };
  for (int i = 0; i < length; ++i) {
    fcs = static_cast<UINT16>(ppp_crc_16_l_table[(fcs ^ raw[i]) & 0xFF] ^ (fcs >> 8));
    put(raw[i]);
  }
  fcs = static_cast<UINT16>(~fcs);
  put(static_cast<UINT8>(fcs & 0xFF));
  put(static_cast<UINT8>(fcs >> 8));
  out[n++] = 0x7E;
  return n;
}

BOOL SendLCDDisplayData(int screen, UINT16 packet) {
  if (screen != 0 && screen != 1) return FALSE;
  const int w = SysGetLcdWidth(screen), h = SysGetLcdHeight(screen);
  if (w <= 0 || h <= 0) return FALSE;
  const UINT32 total = static_cast<UINT32>(w) * static_cast<UINT32>(h);
  if (packet > (total >> 11) || _BmIsPowerOffState()) return FALSE;
  auto* pixels = static_cast<COLOR*>(MemAlloc(total * sizeof(COLOR)));
  if (pixels == nullptr) return FALSE;
  if (!WmGetScreenMergedBuffer(SCREEN_0, pixels, total * sizeof(COLOR))) {
    MemFree(pixels);
    return FALSE;
  }
  UINT8 raw[AT_SCREEN_PACKET_SIZE] = {};
  raw[0] = 0x22;
  raw[1] = static_cast<UINT8>(screen);
  raw[2] = static_cast<UINT8>(packet);
  raw[3] = static_cast<UINT8>(packet >> 8);
  raw[5] = 16;
  const bool rowOrder = OemPhsGetLCDType() == 0;
  for (int i = 0; i < AT_SCREEN_PACKET_PIXELS; ++i) {
    const UINT32 k = static_cast<UINT32>(packet) * AT_SCREEN_PACKET_PIXELS + i;
    // Positions past the image (the last packet of an image that is not a
    // whole number of packets) are sent as 0, never read past its end.
    COLOR px = 0;
    if (k < total) {
      const UINT32 at = rowOrder ? k : (h - 1 - k % h) * w + k / h;
      px = pixels[at];
    }
    raw[7 + 2 * i] = static_cast<UINT8>(px);
    raw[8 + 2 * i] = static_cast<UINT8>(px >> 8);
  }
  MemFree(pixels);
  auto* framed = static_cast<UINT8*>(MemAlloc(AT_SCREEN_FRAME_MAX));
  if (framed == nullptr) return FALSE;
  const int len = EncodePPPFrame(raw, AT_SCREEN_PACKET_SIZE, framed);
  auto* data = static_cast<char*>(MemAlloc(len));
  if (data == nullptr) {
    MemFree(framed);
    return FALSE;
  }
  std::memcpy(data, framed, len);
  MemFree(framed);
  const int sent = OemUsbWrite(USB_PACKET_COMMCONNECTION, data, len);
  MemFree(data);
  return sent == len;
}

Int32 ATCmd_GetDisplay(AT_CMD_PARMS) {
  if (!ValidAccess(accessType) || p1 == nullptr || p2 == nullptr ||
      (std::strcmp(p1, "0") != 0 && std::strcmp(p1, "1") != 0))
    return Fail(chan, kErrBadArgs, nullptr);
  const UINT16 packet = static_cast<UINT16>(std::atol(p2));
  if (!SendLCDDisplayData(p1[0] - '0', packet)) return Fail(chan, kErrBadArgs, nullptr);
  return Ok(chan);
}

Int32 ATCmd_LCDINFO(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR)
    return Fail(chan, kErrBadArgs, "AT+LCDINFO: Invalid Access arguments");
  char line[48];
  std::snprintf(line, sizeof line, "+LCDINFO: %u, %u", static_cast<unsigned>(__RbmCHGetLCDWidth()),
                static_cast<unsigned>(__RbmCHGetLCDHeight()));
  AT_OutputStr(chan, line);
  return Ok(chan);
}

// The filled frame goes straight to the main LCD rather than through the
// display composition's LCD layer: the handset's boot never starts the
// composition, so a picture handed to it would never be shown.
void display1(UINT32 colour) {
  constexpr int kW = 240, kH = 400;
  auto* frame = static_cast<UINT8*>(MemAlloc(kW * kH * 2));
  if (frame == nullptr) return;
  GE_Init(GE_EN_565_PACK, 16);
  SURF_t surf{16, kW, kH, kW * 2, kW * kH * 2, frame, 0};
  RECTL_t rect{0, 0, kW, kH};
  RECTL_t clip = rect;
  COLORFILL_PARMS_t fill{&surf, &rect, R2_S, &clip, colour};
  GE_FillRect(&fill);
  disp_Main_Update(reinterpret_cast<const UINT16*>(frame), kW, 0, 0, kH, kW, 0, 0);
  MemFree(frame);
}

Int32 ATCmd_MAINLCD(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrZero, "AT+MAINLCDBL:: Inavlid OPTION");
  static const struct {
    const char* upper;
    const char* lower;
    UINT32 colour;
    const char* log;
  } kColours[] = {{"RED", "red", 0xFFFF0000, "AT+MAINLCD:: INSIDE RED"},
                  {"BLUE", "blue", 0x000007E0, "AT+MAINLCD:: INSIDE BLUE"},
                  {"GREEN", "green", 0x0000F800, "AT+MAINLCD:: INSIDE GREEN"}};
  for (const auto& c : kColours)
    if (Is(p1, c.upper, c.lower)) {
      Log(c.log);
      disp_Main_Wakeup();
      disp_dimming_backlight(8);
      display1(c.colour);
      return Ok(chan);
    }
  return Fail(chan, kErrZero, "AT+MAINLCD:: Inavlid Color");
}

Int32 ATCmd_MAINLCDBL(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrZero, "AT+MAINLCDBL:: Inavlid OPTION");
  StopSimpleTestItem();
  if (Is(p1, "ON", "on")) {
    disp_Main_Wakeup();
    disp_dimming_backlight(8);
    disp_Main_Clean_All(0xFFFF);
  } else if (Is(p1, "OFF", "off")) {
    disp_dimming_backlight(0);
    disp_Main_Sleep();
  } else {
    return Fail(chan, kErrZero, "AT+MAINLCDBL:: Failed to check the condition");
  }
  return Ok(chan);
}

Int32 ATCmd_SUBLCD(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, nullptr);
  AT_OutputStr(chan, "NA");
  return Ok(chan);
}

// ---- Key backlight ---------------------------------------------------------------------------
Int32 ATCmd_KEYBL(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrZero, "AT+KEY:: Inavlid Option");
  if (Is(p1, "ON", "on"))
    KeyBacklight(0x55);
  else if (Is(p1, "OFF", "off"))
    KeyBacklight(0xAA);
  else
    return Fail(chan, kErrZero, "AT+KEY:: Inavlid Option Failed to check the condition");
  return Ok(chan);
}

Int32 ATCmd_KYDON(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrZero, "AT+KYDON:: Inavlid Option");
  KeyBacklight(0x55);
  return Ok(chan);
}

Int32 ATCmd_KYDOFF(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrZero, "AT+KYDOFF:: Inavlid Option");
  KeyBacklight(0xAA);
  return Ok(chan);
}

// ---- Device events ---------------------------------------------------------------------------
Int32 ATCmd_DEVCHANGE(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+DevChange: Invalid arguments");
  const bool inserted = Is(p2, "INSERTED", "inserted");
  const bool removed = Is(p2, "REMOVED", "removed");
  if (Is(p1, "USB", "usb") && (inserted || removed)) {
    Log(inserted ? "\n at+DevChange: Usb is attached" : "\n at+DevChange: Usb is REMOVED");
    inserted ? OemPhsDevInsertInd(PS_DEV_USB) : OemPhsDevRemoveInd(PS_DEV_USB);
    return Ok(chan);
  }
  if (Is(p1, "TA", "ta") && (inserted || removed)) {
    Log(inserted ? "\n at+DevChange: ta is attached" : "\n at+DevChange: ta is rEMOVED");
    inserted ? OemPhsDevInsertInd(PS_DEV_TA) : OemPhsDevRemoveInd(PS_DEV_TA);
    return Ok(chan);
  }
  if (Is(p1, "FLIP", "flip") && Is(p2, "ROTATED", "rotated") && p3 != nullptr &&
      (std::strcmp(p3, "0") == 0 || std::strcmp(p3, "9") == 0)) {
    const bool ninety = p3[0] == '9';
    Log(ninety ? "\n at+DevChange: flip is rotated with 90 Degree"
               : "\n at+DevChange: flip is rotated");
    OemFlipRotateInd(ninety ? 90 : 0);
    return Ok(chan);
  }
  return Fail(chan, kErrBadArgs, "AT+DevChange: Invalid arguments");
}

Int32 ATCmd_LowBattery(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs, "AT+LowBattery: Invalid arguments");
  if (Is(p1, "ON", "on"))
    OemPhsBattLevelChangeInd(15);
  else if (Is(p1, "OFF", "off"))
    OemPhsBattLevelChangeInd(80);
  else
    return Fail(chan, kErrBadArgs, "AT+LowBattery: Invalid arguments");
  return Ok(chan);
}

// The FCS-16 table of RFC 1662 (polynomial 0x8408, reflected), computed
// at compile time.
namespace {
constexpr std::array<UINT16, 256> MakeFcsTable() {
  std::array<UINT16, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned v = b;
    for (int i = 0; i < 8; ++i) v = (v & 1) != 0 ? (v >> 1) ^ 0x8408 : v >> 1;
    t[b] = static_cast<UINT16>(v);
  }
  return t;
}
}  // namespace
const std::array<UINT16, 256> ppp_crc_16_l_table = MakeFcsTable();
