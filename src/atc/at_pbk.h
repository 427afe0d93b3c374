// The 3GPP TS 27.007 phonebook commands (+CPBS, +CPBR, +CPBF, +CPBW, +CNUM)
// over the platform's telephony service: each request goes through the OEM
// telephony port; the service answers with one message to the AT command
// task (MSG_AT_NIMB_RSP_CMD, built by the modem adaptation's AT hand-over),
// and the answer handler here formats the lines and ends the command. A
// handler that has sent a request returns AT_STATUS_PENDING.
//
// Reads and finds page their records: the first answer carries the list of
// matching indexes (kept by the hand-over in gIndexList), the records then
// come at most 10 per answer. One paging state serves all channels.
//
// The three maker commands for the SIM's own files ("*MSNU", "*MUPAS",
// "*MHDK") use the kit's phonebook client instead (at_pbk_sim.cpp); its
// answers reach the response handlers below through AtHandlePbkMsg, and its
// phonebook-ready indication becomes the unsolicited "*MRDY: 3".
//
// Relies on the kit's AT interpreter, character set and phonebook client,
// the OEM telephony port, the modem adaptation's AT hand-over and the text
// engine's GSM alphabet.
#pragma once

#include "SysTypes.h"
#include "atkit/AtKit.h"
#include "chipkit/KitMsg.h"

// The storage table (ATCmd_InitPhoneBook).
struct AtPbStorage {
  char name[3];
  UINT8 code;    // the AT storage code the answers carry
  UINT8 device;  // TapiATPbDevice
};
constexpr int AT_PB_STORAGES = 5;
extern AtPbStorage gPbStorages[AT_PB_STORAGES];

struct AtPbStatus {
  INT32 maxIndex;    // -1 until a status answer arrived
  INT32 maxTextLen;  // -1 likewise
  INT32 used;
  UINT8 storageCode;
  char storageName[3];
};
extern AtPbStatus gPhonebookStatusEntry;

extern UInt8 Chan_CPBR, Chan_CPBS, Chan_CPBF, Chan_CNUM, Chan_CPBW;
struct NimbPbAck {
  UINT32 total;
  UINT32 remaining;
};
extern NimbPbAck NIMBPhonebookAck;
extern BOOL gbNIMB_1st_resp;

void ATCmd_InitPhoneBook();

Int32 ATCmd_CPBS_Handler(AT_CMD_PARMS);
Int32 ATCmd_CPBR_Handler(AT_CMD_PARMS);
Int32 ATCmd_CPBF_Handler(AT_CMD_PARMS);
Int32 ATCmd_CPBW_Handler(AT_CMD_PARMS);
Int32 ATCmd_CNUM_Handler(AT_CMD_PARMS);

// The AT layer's answer handler of the AT command task: the telephony
// service's phonebook and message answers.
void AtHandleNimbRspCmd(InterTaskMsg_t* msg);
// The AT error code of a platform failure status.
UInt16 AtPbErrorCode(UINT8 status);
// UTF-8 into UCS-2 units (at most maxUnits): a byte below 0x80 is one
// character, 0xC0 to 0xDF leads two bytes and 0xE0 to 0xEF three; another
// lead byte or a sequence cut by the end of the text ends the conversion,
// keeping what was converted. Returns the units.
int AtUtf8ToUcs2(const char* utf8, WCHAR* out, int maxUnits);
// The same as hexadecimal UCS-2, big-endian, at most AT_UCS2_OUTPUT_MAX
// bytes (four digits a character), cut to fit `outSize`.
constexpr int AT_UCS2_OUTPUT_MAX = 200;
void AtUtf8ToUcs2Hex(const char* utf8, char* out, size_t outSize);

// ---- The SIM's own files over the kit's phonebook client ---------------------------------------
// "*MSNU": the card's own numbers by line (0 and 1 the voice lines, 2 fax,
// 3 data); refused with error 14 while the kit's phonebook is not ready.
Int32 ATCmd_ESNU_Handler(AT_CMD_PARMS);
// "*MUPAS": type (0 additional-number, 1 grouping alpha strings), operation
// (0 read, 1 write, 2 information), record from 1 and the text.
Int32 ATCmd_MUPAS_Handler(AT_CMD_PARMS);
// "*MHDK": the USIM phonebook's hidden key (4 to 8 characters, or empty).
Int32 ATCmd_MHDK_Handler(AT_CMD_PARMS);

// The kit's answers on the AT command task; the message's client id is the
// channel of the command.
void AtHandlePbkEntryDataResp(InterTaskMsg_t* msg);
void AtHandlePbkInfoResp(InterTaskMsg_t* msg);
void AtHandleWritePbkResp(InterTaskMsg_t* msg);
void AtHandleUsimPbkAlphaInfoResp(InterTaskMsg_t* msg);
void AtHandleReadUsimPbkAlphaEntryResp(InterTaskMsg_t* msg);
void AtHandleWriteUsimPbkAlphaEntryResp(InterTaskMsg_t* msg);
void AtHandleReadUsimPbkHdkEntryResp(InterTaskMsg_t* msg);
void AtHandleWriteUsimPbkHdkEntryResp(InterTaskMsg_t* msg);
// Hands a phonebook client message to its handler (the ready indication
// sends "*MRDY: 3"); false for a message of another kind.
bool AtHandlePbkMsg(InterTaskMsg_t* msg);
