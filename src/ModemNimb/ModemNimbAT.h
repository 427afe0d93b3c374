// The AT hand-over side of the modem adaptation (ModemNimbAT.cpp): the
// builders of the one answer message (MSG_AT_NIMB_RSP_CMD, 13,216 bytes)
// that the AT command task receives for each answer of the telephony
// service, and the index list of the last successful phonebook read or
// find that the AT side asks records for in batches.
//
// Relies on the baseband's AT side and the telephony service's AT records.
#pragma once

#include "SysTypes.h"
#include "telsvc/TapiService.h"

constexpr UINT16 MODEMNIMB_AT_RSP_SIZE = 13216;  // 0x33A0
constexpr int MODEMNIMB_AT_ENTRY_SIZE = 132;
constexpr int MODEMNIMB_AT_ENTRY_MAX = 100;

// Answer kinds at offset 4 of the phonebook answers.
constexpr UINT8 AT_PB_KIND_READ = 1;
constexpr UINT8 AT_PB_KIND_WRITE = 2;
constexpr UINT8 AT_PB_KIND_STATUS = 3;
constexpr UINT8 AT_PB_KIND_FIND = 4;
constexpr UINT8 AT_PB_KIND_ERASE = 5;
constexpr UINT8 AT_PB_KIND_OWN_NUMBER = 6;

struct ModemNimbATIndexList {
  UINT32 total;
  UINT32 left;
  UINT16* list;  // platform heap, total entries; NULL when none is held
  UINT32 cursor;
};
extern ModemNimbATIndexList gIndexList;
// Written by the AT side: 1 when the records asked for belong to a read, 4
// to a find.
extern UINT8 gPrevCmd;

// The AT device code of a phonebook device (255 for one the AT side does
// not know).
UINT8 ModemNimbATConvertDevice(UINT8 device);
// Releases the held index list (the AT side, after its last batch).
void ModemNimbATReleaseIndexList();

void ModemNimbATPbQueryStatusRsp(TapiATPbRspType rspType, BOOL bReadCmd,
                                 const TapiATPbDeviceStatusInfo* status);
void ModemNimbATPbWriteRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbWriteType writeType);
void ModemNimbATPbReadRsp(TapiATPbRspType rspType, BOOL bTestCmd, const TapiATPbIndexInfo* index);
void ModemNimbATPbFindRsp(TapiATPbRspType rspType, BOOL bTestCmd, const TapiATPbIndexInfo* index);
void ModemNimbATReqRecordRsp(TapiATPbRspType rspType, const TapiATPbRecordsInfo* records);
void ModemNimbATMSISDNReqRsp(TapiATPbRspType rspType, INT32 count, const char* alphaIds,
                             const char* numbers, const UINT8* types);
void ModemNimbATSMSRsp(TapiATPbRspType rspType);
