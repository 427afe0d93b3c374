// The modem SIM-toolkit adaptation: between the baseband's SIM toolkit
// (SatkApi.h) and the SIM toolkit device.
//
// Up the road, each toolkit message of the kit reaches a handler of this
// file through the OEM message task's table (BdModemNimbSat...); the
// handler turns the kit's command record into the platform record
// (DevSimAtkRecords.h) and hands it to the device's board port
// (OemSimAtkInject..., OemSimAtkSend...Cnf). Down the road, the board port
// calls the response and envelope functions (ModemNimbSimAtkSend...), which
// convert the platform's results and data into the kit's and call
// SATKCmdResp, the call-control envelopes or the event downloads, with the
// OEM message task's client id.
//
// Two statics link a command to its response: getInputDCS (the coding the
// last GET INPUT asked for) and bRequestedIconDisplay (a converted command
// carried an icon, which this phone does not show: the next success is
// answered as success without the icon). Handlers write them on "VAZIZEZ",
// responses read and clear them on the client's task; the toolkit has one
// command outstanding at a time, so the handler always runs first.
//
// Relies on the OEM message task, the baseband's toolkit, SIM and network
// calls, and the toolkit device's board port.
#pragma once

#include "DevSimAtkRecords.h"
#include "OemMessageHandler.h"
#include "simmodem/SatkApi.h"

extern UINT8 getInputDCS;  // 0 packed default alphabet, 1 unpacked, 2 UCS2
extern BOOL bRequestedIconDisplay;

// ---- Handlers of the OEM message table -------------------------------------------------------
BOOL BdModemNimbSatEventDisplayText(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventGetInkey(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventGetInput(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventPlayTone(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSelectItem(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSendSS(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSendUSSD(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSetupCall(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSetupMenu(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventMenuSelection(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSendDTMF(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventRefresh(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSendShortMsg(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSTKSessionEnd(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventLaunchBrowser(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventIdlemodeText(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventProvLocalLang(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventCallControlSetupRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventCallControlSsRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventCallControlUssdRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventCallControlSmsRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSatEventSetupEventList(InterTaskMsg_t* msg);

// ---- Terminal responses and envelopes ---------------------------------------------------------
// `result`: SimAtkResultWord of the response's result.
BOOL ModemNimbSimAtkSendDisplayTextRsp(UINT16 result);
BOOL ModemNimbSimAtkSendGetInKeyRsp(const SimAtkGetInKeyRspData* pGetInKeyRspData);
BOOL ModemNimbSimAtkSendGetInputRsp(const SimAtkGetInputRspData* pGetInputRspData);
BOOL ModemNimbSimAtkSendPlayToneRsp(UINT16 result);
// The kit's answer.
BOOL ModemNimbSimAtkSendSelectItemRsp(const SimAtkSelectItemRspData* pSelectItemRspData);
BOOL ModemNimbSimAtkSendSetupMenuRsp(UINT16 result);
BOOL ModemNimbSimAtkSendRefreshRsp(UINT16 result);
BOOL ModemNimbSimAtkSendSmsRsp(UINT16 result);
BOOL ModemNimbSimAtkSendSsRsp(UINT16 result);
BOOL ModemNimbSimAtkSendUssdRsp(UINT16 result);
BOOL ModemNimbSimAtkSendSetupCallRsp(UINT16 result);
BOOL ModemNimbSimAtkSendSendDtmfRsp(UINT16 result);
BOOL ModemNimbSimAtkSendLaunchBrowserRsp(UINT16 result);
BOOL ModemNimbSimAtkSendSetupIdleModeTextRsp(UINT16 result);
BOOL ModemNimbSimAtkSendProvideLocalInfoRsp(const SimAtkProvideLocalInfoRspData* pRspData);
BOOL ModemNimbSimAtkSendLangNotificationRsp();
BOOL ModemNimbSimAtkSendMenuSelectionReq(const SimAtkMenuSelectionReqData* pReqData);
BOOL ModemNimbSimAtkSendCallControlReq(const SimAtkCallControlReqData* pReqData);
BOOL ModemNimbSimAtkSendMoSmsControlReq(const SimAtkMoSmsControlReqData* pReqData);
BOOL ModemNimbSimAtkSendEventDownloadReq(const SimAtkEventDownloadReqData* pReqData);

// ---- Conversions ------------------------------------------------------------------------------
// The platform's alphabet of a kit text coding.
SimAtkAlphabetFormat __ModemNimbStkGetAlphabetFormat(UINT8 unicodeType);
// A kit duration in milliseconds as unit and interval (bPresent untouched).
void __ModemNimbStkGetDuration(UINT32 milliseconds, SimAtkDuration* pDuration);
// The kit's result codes of a response's result word; clears
// bRequestedIconDisplay.
void __ModemNimbgetStkResult(UINT16 result, UINT8* pResult1, UINT8* pResult2);
// The card's coding of an alpha identifier of `len` bytes in `text` (room
// `room` bytes): an 8-bit text has 0x80 bytes turned into 0x00; a UCS2 text
// of the types 0x80, 0x81, 0x82 gets its type byte in front. The new length.
UINT32 __ModemNimbSTK_SetUCS2Format(UINT8* text, UINT32 len, UINT32 room, UINT8 unicodeType);
// An SS string's dialling characters as packed BCD ('*' 0xA, '#' 0xB,
// others skipped, low half-byte first, an odd count closed with 0xF); the
// bytes written, at most `room`.
UINT32 __ModemNimbStk_SsString2Bcd(const char* ssString, UINT32 len, UINT8* bcd, UINT32 room);
// Digits as packed BCD ('*' 0xA, '#' 0xB, others by their low four bits).
UINT32 __ModemNimbStk_Digit2Bcd(const char* digits, UINT32 len, UINT8* bcd, UINT32 room);
// Releases the kit's record of SEND SS, SEND USSD, SET UP CALL or SEND
// SHORT MESSAGE and its texts, and clears the pointer in the payload.
void __ModemNimbStkFreeMemory(SATK_EventData_t* pEventData);
