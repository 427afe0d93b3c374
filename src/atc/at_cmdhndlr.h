// The maker's AT commands for identity and versions, battery figures, the
// radio band, the AT interface and USB mode, the WLAN address, the crash
// dump upload flags, sleep and restart, short message injection and the
// hand-over to the agent service. Log texts go to the kit's logging port.
//
// Relies on the kit's AT interpreter and board-support calls, the version
// texts, the NV backup block and the integer NV items, the NAND header
// information, the telephony API and port, the boot manager, the OS
// layer's messages, the event manager and the board's retained words.
#pragma once

#include "NvItemIds.h"
#include "SysTypes.h"
#include "atkit/AtKit.h"

// Network mode codes of +SETBAND and +GETBAND, and their NV item.
constexpr int NV_ITEM_BAND = NV_SI_NETWORK_MODE;
constexpr int NV_ITEM_USB_MODE = NV_SI_MTP_ACTIVATION;

extern UInt8 Chan_ATSMS;

Int32 ATCmd_SWVER(AT_CMD_PARMS);
Int32 ATCmd_HIDSWVER(AT_CMD_PARMS);
Int32 ATCmd_HW_VER_Handler(AT_CMD_PARMS);
Int32 ATCmd_CAL_DATE_Handler(AT_CMD_PARMS);
Int32 ATCmd_ProductCode(AT_CMD_PARMS);
Int32 ATCmd_IMEINUM(AT_CMD_PARMS);
Int32 ATCmd_Header_info(AT_CMD_PARMS);
Int32 ATCmd_Header_info_show(AT_CMD_PARMS);
Int32 ATCmd_BATGETLEVEL_Handler(AT_CMD_PARMS);
Int32 ATCmd_BATGETTABLE(AT_CMD_PARMS);
Int32 ATCmd_BATUPDATE(AT_CMD_PARMS);
Int32 ATCmd_SETBAND_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETBAND_Handler(AT_CMD_PARMS);
Int32 ATCmd_CmdInterface(AT_CMD_PARMS);
Int32 ATCmd_USBMode(AT_CMD_PARMS);
Int32 ATCmd_WIFIADDR(AT_CMD_PARMS);
Int32 ATCmd_SLEEP_Handler(AT_CMD_PARMS);
Int32 ATCmd_Reset(AT_CMD_PARMS);
Int32 ATCmd_FUS_Handler(AT_CMD_PARMS);
Int32 ATCmd_SUPPORTFUS(AT_CMD_PARMS);
Int32 ATCmd_UNSETUPLOAD(AT_CMD_PARMS);
Int32 ATCmd_DirUpload(AT_CMD_PARMS);
Int32 ATCmd_SMS(AT_CMD_PARMS);
Int32 ATCmd_READDATA(AT_CMD_PARMS);

// The telephony port's answer to "+SMS": 0 ends it with OK, any other
// value with error 1002.
void ATCmdSmsRsp(UInt8 result);

// The agent service's request code and the message code of "+READDATA".
constexpr UINT32 AT_READDATA_COMMAND = 0x11113006;
constexpr UINT16 AT_READDATA_MESSAGE = 516;
