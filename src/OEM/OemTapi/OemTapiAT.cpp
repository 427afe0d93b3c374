// The OEM telephony AT hand-over port (OemTapiAT.h): the AT command
// handlers' requests handed unchanged to the telephony service, and the
// service's answers handed to the AT builders of the modem adaptation. The
// status request's password never reaches a debug line.
//
// Relies on the telephony service, the AT adaptation (ModemNimbAT.h) and
// the system base.
#include "OemTapiAT.h"

#include "ModemNimbAT.h"
#include "OemTapiCall.h"

BOOL OemTapiATPbQueryStatusInd(TapiATPbQueryStatusInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbQueryStatusInd:(read:%d,device:%u)\n", pInfo->bReadCmd,
                 static_cast<unsigned>(pInfo->device));
  return TapiATPbQueryStatusInd(pInfo);
}

BOOL OemTapiATPbWriteInd(TapiATPbWriteInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbWriteInd:(device:%u,type:%u,index:%d)\n",
                 static_cast<unsigned>(pInfo->device), static_cast<unsigned>(pInfo->writeType),
                 static_cast<int>(pInfo->record.index));
  return TapiATPbWriteInd(pInfo);
}

BOOL OemTapiATPbReadInd(TapiATPbReadInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbReadInd:(device:%u,%d..%d)\n",
                 static_cast<unsigned>(pInfo->device), static_cast<int>(pInfo->fromIndex),
                 static_cast<int>(pInfo->toIndex));
  return TapiATPbReadInd(pInfo);
}

BOOL OemTapiATPbReqRecordInd(TapiATPbReqRecordInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbReqRecordInd:(count:%d)\n",
                 static_cast<int>(pInfo->count));
  return TapiATPbReqRecordInd(pInfo);
}

BOOL OemTapiATPbFindInd(TapiATPbFindInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbFindInd:(device:%u)\n",
                 static_cast<unsigned>(pInfo->device));
  return TapiATPbFindInd(pInfo);
}

BOOL OemTapiATMSISDNReqInd() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATMSISDNReqInd:()\n");
  return TapiATMSISDNReqInd();
}

BOOL OemTapiATGenerateSmsInd(TapiATSmsInfo* pInfo) {
  if (pInfo == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATGenerateSmsInd:(box:%.*s)\n",
                 static_cast<int>(sizeof pInfo->ibox), pInfo->ibox);
  return TapiATGenerateSmsInd(pInfo);
}

BOOL OemTapiATPbQueryStatusRsp(TapiATPbRspType rspType, BOOL bReadCmd,
                               TapiATPbDeviceStatusInfo* pStatus) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbQueryStatusRsp:(rsp:%u)\n",
                 static_cast<unsigned>(rspType));
  ModemNimbATPbQueryStatusRsp(rspType, bReadCmd, pStatus);
  return TRUE;
}

BOOL OemTapiATPbWriteRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbWriteType writeType) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbWriteRsp:(rsp:%u,type:%u)\n",
                 static_cast<unsigned>(rspType), static_cast<unsigned>(writeType));
  ModemNimbATPbWriteRsp(rspType, bTestCmd, writeType);
  return TRUE;
}

BOOL OemTapiATPbReadRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbReadRsp:(rsp:%u)\n", static_cast<unsigned>(rspType));
  ModemNimbATPbReadRsp(rspType, bTestCmd, pIndex);
  return TRUE;
}

BOOL OemTapiATPbFindRsp(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbFindRsp:(rsp:%u)\n", static_cast<unsigned>(rspType));
  ModemNimbATPbFindRsp(rspType, bTestCmd, pIndex);
  return TRUE;
}

BOOL OemTapiATPbReqRecordRsp(TapiATPbRspType rspType, TapiATPbRecordsInfo* pRecords) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATPbReqRecordRsp:(rsp:%u)\n",
                 static_cast<unsigned>(rspType));
  ModemNimbATReqRecordRsp(rspType, pRecords);
  return TRUE;
}

BOOL OemTapiATMSISDNReqRsp(TapiATPbRspType rspType, INT32 count, const char* pAlphaIds,
                           const char* pNumbers, const UINT8* pTypes) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATMSISDNReqRsp:(rsp:%u,count:%d)\n",
                 static_cast<unsigned>(rspType), static_cast<int>(count));
  ModemNimbATMSISDNReqRsp(rspType, count, pAlphaIds, pNumbers, pTypes);
  return TRUE;
}

BOOL OemTapiATGenerateSmsRsp(TapiATPbRspType rspType) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiATGenerateSmsRsp:(rsp:%u)\n",
                 static_cast<unsigned>(rspType));
  ModemNimbATSMSRsp(rspType);
  return TRUE;
}
