// The maker's AT commands for keys, touches, displays, key backlight and
// device events: the production line presses keys by number, simulates
// touches, reads the LCD driver's registers, fetches the screen as framed
// packets over USB, switches the backlights and injects device events.
// Log texts go to the kit's logging port, never to the channel.
//
// Relies on the kit's AT interpreter and board-support calls, the keypad,
// phone-status and flip devices, the display driver, the 2-D graphics
// interface, the merged screen picture of the window core, the USB port,
// the request broker and the event manager's filter brokers.
#pragma once

#include <array>

#include "SysTypes.h"
#include "atkit/AtKit.h"

// AT key number -> platform key code (66 rows, then an all-zero row).
struct AtKeyMapRow {
  UINT32 keyCode;
  UINT32 atNumber;
};
extern const AtKeyMapRow user_MapTable[];

extern UINT8 bSimpleTestOn;

Int32 ATCmd_KEY(AT_CMD_PARMS);
Int32 ATCmd_Keyhold_Handler(AT_CMD_PARMS);
Int32 ATCmd_KEYSHORT(AT_CMD_PARMS);
Int32 ATCmd_KeyTrace(AT_CMD_PARMS);
Int32 ATCmd_KEYCHKON(AT_CMD_PARMS);
Int32 ATCmd_KEYCHKOFF(AT_CMD_PARMS);
Int32 ATCmd_TOUCH(AT_CMD_PARMS);
Int32 ATCmd_TSMDON(AT_CMD_PARMS);
Int32 ATCmd_LCDREG(AT_CMD_PARMS);
Int32 ATCmd_GetDisplay(AT_CMD_PARMS);
Int32 ATCmd_LCDINFO(AT_CMD_PARMS);
Int32 ATCmd_MAINLCD(AT_CMD_PARMS);
Int32 ATCmd_MAINLCDBL(AT_CMD_PARMS);
Int32 ATCmd_SUBLCD(AT_CMD_PARMS);
Int32 ATCmd_KEYBL(AT_CMD_PARMS);
Int32 ATCmd_KYDON(AT_CMD_PARMS);
Int32 ATCmd_KYDOFF(AT_CMD_PARMS);
Int32 ATCmd_DEVCHANGE(AT_CMD_PARMS);
Int32 ATCmd_LowBattery(AT_CMD_PARMS);

// ---- Screen packets ------------------------------------------------------------------------
constexpr int AT_SCREEN_PACKET_PIXELS = 2048;
constexpr int AT_SCREEN_PACKET_SIZE = 4108;
constexpr int AT_SCREEN_FRAME_MAX = 8222;  // every byte escaped, the FCS and the flag
extern const std::array<UINT16, 256> ppp_crc_16_l_table;
// Frames `length` raw bytes: FCS-16 of RFC 1662 over them, 0x7E and 0x7D
// escaped (0x7D 0x5E, 0x7D 0x5D), the complemented FCS low byte first (also
// escaped), one closing 0x7E, no opening flag. Returns the framed length.
int EncodePPPFrame(const UINT8* raw, int length, UINT8* out);
// Sends packet `packet` of screen `screen` over USB; TRUE when the whole
// framed packet was written.
BOOL SendLCDDisplayData(int screen, UINT16 packet);
// Fills a 240 x 400 frame with one colour through the graphics engine and
// shows it on the main display.
void display1(UINT32 colour);
