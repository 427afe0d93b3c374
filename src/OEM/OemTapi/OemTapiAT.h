// The OEM telephony AT hand-over port: the phonebook, own-number and
// message requests of the baseband's AT command handlers going to the
// telephony service, and the service's answers (TapiFuncTable slots) going
// to the AT command task as one message each.
//
// Relies on the telephony service and the AT adaptation.
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// ---- Requests of the AT side --------------------------------------------------------------------
BOOL OemTapiATPbQueryStatusInd(TapiATPbQueryStatusInfo* pInfo);
BOOL OemTapiATPbWriteInd(TapiATPbWriteInfo* pInfo);
BOOL OemTapiATPbReadInd(TapiATPbReadInfo* pInfo);
BOOL OemTapiATPbReqRecordInd(TapiATPbReqRecordInfo* pInfo);
BOOL OemTapiATPbFindInd(TapiATPbFindInfo* pInfo);
BOOL OemTapiATMSISDNReqInd();
BOOL OemTapiATGenerateSmsInd(TapiATSmsInfo* pInfo);

// ---- Answers of the service (TapiFuncTable slots; each answers TRUE) ----------------------------
BOOL OemTapiATPbQueryStatusRsp(TapiATPbRspType rspType, BOOL bReadCmd,
                               TapiATPbDeviceStatusInfo* pStatus);
BOOL OemTapiATPbWriteRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbWriteType writeType);
BOOL OemTapiATPbReadRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex);
BOOL OemTapiATPbFindRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex);
BOOL OemTapiATPbReqRecordRsp(TapiATPbRspType rspType, TapiATPbRecordsInfo* pRecords);
BOOL OemTapiATMSISDNReqRsp(TapiATPbRspType rspType, INT32 count, const char* pAlphaIds,
                           const char* pNumbers, const UINT8* pTypes);
BOOL OemTapiATGenerateSmsRsp(TapiATPbRspType rspType);
