// The OEM telephony supplementary-service port (OemTapiSS.h): the service's
// SS and USSD requests forwarded to the SS adaptation, and the
// confirmations and indications that fill the service's shared SS record
// and raise its SS events.
//
// Filling the record: the record arrays are cleared, then the records
// given are copied (at most as many as the arrays hold); a count of 0
// passes one empty record; the flavor argument goes into the first record.
// Every indication, and the USSD confirmation, first marks the next SS
// event as an indication.
//
// Relies on the telephony service, the SS adaptation (ModemNimbSS.h) and
// the system base's debug print.
#include "OemTapiSS.h"

#include <cstring>

#include "ModemNimbSS.h"
#include "OemTapiCall.h"

namespace {

TapiSSInfo* Begin(TapiSSType type, UINT8 cause) {
  TapiSSInfo* info = TapiGetSSInfo();
  info->ssType = type;
  info->ssCause = static_cast<TapiSSOperationCause>(cause);
  return info;
}

INT32 Bounded(INT32 n, INT32 max) { return n <= 0 ? 1 : n > max ? max : n; }

TapiSSInfo* Barring(UINT8 cause, UINT8 flavor, INT32 n, const TapiCallBarringRecord* records) {
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_BARRING, cause);
  std::memset(info->barringRecord, 0, sizeof info->barringRecord);
  INT32 count = Bounded(n, TAPI_SS_BARRING_RECORD_MAX);
  if (records != nullptr && n > 0)
    std::memcpy(info->barringRecord, records, sizeof(TapiCallBarringRecord) * count);
  info->barringRecord[0].flavor = static_cast<TapiCallBarringFlavor>(flavor);
  info->numberOfParameter = count;
  return info;
}

TapiSSInfo* Forward(UINT8 cause, UINT8 flavor, INT32 n, const TapiCallForwardRecord* records) {
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_FORWARDING, cause);
  std::memset(info->forwardRecord, 0, sizeof info->forwardRecord);
  INT32 count = Bounded(n, TAPI_SS_FORWARD_RECORD_MAX);
  if (records != nullptr && n > 0)
    std::memcpy(info->forwardRecord, records, sizeof(TapiCallForwardRecord) * count);
  info->forwardRecord[0].flavor = static_cast<TapiCallForwardFlavor>(flavor);
  info->numberOfParameter = count;
  return info;
}

TapiSSInfo* Waiting(UINT8 cause, INT32 n, const TapiCallWaitingRecord* records) {
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_WAITING, cause);
  std::memset(info->waitingRecord, 0, sizeof info->waitingRecord);
  INT32 count = Bounded(n, TAPI_SS_WAITING_RECORD_MAX);
  if (records != nullptr && n > 0)
    std::memcpy(info->waitingRecord, records, sizeof(TapiCallWaitingRecord) * count);
  info->numberOfParameter = count;
  return info;
}

void Line(const char* function, UINT8 cause, INT32 n) {
  SysDebugPrintf(OEMTAPI_DEBUG, "%s:(cause:%u,n:%d)\n", function, static_cast<unsigned>(cause),
                 static_cast<int>(n));
}

}  // namespace

// ---- Requests -----------------------------------------------------------------------------------

BOOL OemTapiInitSS() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiInitSS:()\n");
  ModemNimbSSTapiInitSS();
  return TRUE;
}

BOOL OemTapiBarringActReq(TapiCallBarringFlavor flavor, const char* szPassword,
                          TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiBarringActReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiBarringActReq(flavor, szPassword, service);
  return TRUE;
}

BOOL OemTapiBarringChangePWReq(const char* szOldPassword, const char* szNewPassword) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiBarringChangePWReq:()\n");
  ModemNimbSSTapiBarringChangePWReq(szOldPassword, szNewPassword);
  return TRUE;
}

BOOL OemTapiBarringDeActReq(TapiCallBarringFlavor flavor, const char* szPassword,
                            TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiBarringDeActReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiBarringDeActReq(flavor, szPassword, service);
  return TRUE;
}

BOOL OemTapiBarringQueryStatusReq(TapiCallBarringFlavor flavor, TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiBarringQueryStatusReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiBarringQueryStatusReq(flavor, service);
  return TRUE;
}

BOOL OemTapiForwardActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiForwardActReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiForwardActReq(flavor, service);
  return TRUE;
}

BOOL OemTapiForwardDeActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiForwardDeActReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiForwardDeActReq(flavor, service);
  return TRUE;
}

BOOL OemTapiForwardDeRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiForwardDeRegReq:(flavor:%u,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service));
  ModemNimbSSTapiForwardDeRegReq(flavor, service);
  return TRUE;
}

BOOL OemTapiForwardRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service,
                          const char* szNumber, UINT8 delayTimer) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiForwardRegReq:(flavor:%u,service:%u,delay:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<unsigned>(service),
                 static_cast<unsigned>(delayTimer));
  ModemNimbSSTapiForwardRegReq(flavor, service, szNumber, delayTimer);
  return TRUE;
}

BOOL OemTapiForwardQueryStatusReq(TapiCallForwardFlavor flavor, INT32 count,
                                  TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiForwardQueryStatusReq:(flavor:%u,count:%d,service:%u)\n",
                 static_cast<unsigned>(flavor), static_cast<int>(count),
                 static_cast<unsigned>(service));
  ModemNimbSSTapiForwardQueryStatusReq(flavor, service);
  return TRUE;
}

BOOL OemTapiWaitingActReq(TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiWaitingActReq:(service:%u)\n",
                 static_cast<unsigned>(service));
  ModemNimbSSTapiWaitingActReq(service);
  return TRUE;
}

BOOL OemTapiWaitingDeActReq(TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiWaitingDeActReq:(service:%u)\n",
                 static_cast<unsigned>(service));
  ModemNimbSSTapiWaitingDeActReq(service);
  return TRUE;
}

BOOL OemTapiWaitingQueryStatusReq(TapiSSTelecommService service) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiWaitingQueryStatusReq:(service:%u)\n",
                 static_cast<unsigned>(service));
  ModemNimbSSTapiWaitingQueryStatusReq(service);
  return TRUE;
}

BOOL OemTapiSendSSUSSDStringReq(TapiUSSDReqRecord* pRecord) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSendSSUSSDStringReq:(sat:%d)\n",
                 pRecord != nullptr ? pRecord->bRequestedbySAT : 0);
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  return ModemNimbSSTapiSendSSUSSDStringReq(pRecord);
}

BOOL OemTapiUSSDRsp(TapiUSSDRspType rspType, TapiUSSDIndType indType,
                    TapiUssdResponseRecord* pRecord) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiUSSDRsp:(rsp:%u,ind:%u)\n", static_cast<unsigned>(rspType),
                 static_cast<unsigned>(indType));
  ModemNimbSSTapiUSSDRsp(rspType, indType, pRecord);
  return TRUE;
}

BOOL OemTapiSSGetPWRsp(const char* /*szPassword*/) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSSGetPWRsp:()\n");
  return TRUE;
}

// ---- Confirmations and indications --------------------------------------------------------------

#define OEMTAPI_SS_BARRING_(name, service, event, ind)                                   \
  BOOL name(UINT8 cause, UINT8 flavor, INT32 n, const TapiCallBarringRecord* pRecords) { \
    Line(#name, cause, n);                                                               \
    if (ind) __TapiSetIndEventFlag();                                                    \
    return service(Barring(cause, flavor, n, pRecords), event);                          \
  }
OEMTAPI_SS_BARRING_(OemTapiBarringActCnf, TapiCallBarringActivationCnf,
                    TAPI_EVENT_SS_BARRING_ACT_CNF, false)
OEMTAPI_SS_BARRING_(OemTapiBarringDeActCnf, TapiCallBarringDeactivationCnf,
                    TAPI_EVENT_SS_BARRING_DEACT_CNF, false)
OEMTAPI_SS_BARRING_(OemTapiBarringQueryStatusCnf, TapiCallBarringQueryStatusCnf,
                    TAPI_EVENT_SS_BARRING_QUERYSTATUS_CNF, false)
OEMTAPI_SS_BARRING_(OemTapiBarringActInd, TapiCallBarringActivationInd,
                    TAPI_EVENT_SS_BARRING_ACT_IND, true)
OEMTAPI_SS_BARRING_(OemTapiBarringDeActInd, TapiCallBarringDeactivationInd,
                    TAPI_EVENT_SS_BARRING_DEACT_IND, true)
OEMTAPI_SS_BARRING_(OemTapiBarringQueryStatusInd, TapiCallBarringQueryStatusInd,
                    TAPI_EVENT_SS_BARRING_QUERYSTATUS_IND, true)
#undef OEMTAPI_SS_BARRING_

#define OEMTAPI_SS_FORWARD_(name, service, event, ind)                                   \
  BOOL name(UINT8 cause, UINT8 flavor, INT32 n, const TapiCallForwardRecord* pRecords) { \
    Line(#name, cause, n);                                                               \
    if (ind) __TapiSetIndEventFlag();                                                    \
    return service(Forward(cause, flavor, n, pRecords), event);                          \
  }
OEMTAPI_SS_FORWARD_(OemTapiForwardActCnf, TapiCallForwardActivationCnf,
                    TAPI_EVENT_SS_FORWARD_ACT_CNF, false)
OEMTAPI_SS_FORWARD_(OemTapiForwardDeActCnf, TapiCallForwardDeactivationCnf,
                    TAPI_EVENT_SS_FORWARD_DEACT_CNF, false)
OEMTAPI_SS_FORWARD_(OemTapiForwardRegCnf, TapiCallForwardRegistrationCnf,
                    TAPI_EVENT_SS_FORWARD_REG_CNF, false)
OEMTAPI_SS_FORWARD_(OemTapiForwardDeRegCnf, TapiCallForwardDeregistrationCnf,
                    TAPI_EVENT_SS_FORWARD_DEREG_CNF, false)
OEMTAPI_SS_FORWARD_(OemTapiForwardQueryStatusCnf, TapiCallForwardQueryStatusCnf,
                    TAPI_EVENT_SS_FORWARD_QUERYSTATUS_CNF, false)
OEMTAPI_SS_FORWARD_(OemTapiForwardActInd, TapiCallForwardActivationInd,
                    TAPI_EVENT_SS_FORWARD_ACT_IND, true)
OEMTAPI_SS_FORWARD_(OemTapiForwardDeActInd, TapiCallForwardDeactivationInd,
                    TAPI_EVENT_SS_FORWARD_DEACT_IND, true)
OEMTAPI_SS_FORWARD_(OemTapiForwardRegInd, TapiCallForwardRegistrationInd,
                    TAPI_EVENT_SS_FORWARD_REG_IND, true)
OEMTAPI_SS_FORWARD_(OemTapiForwardDeRegInd, TapiCallForwardDeregistrationInd,
                    TAPI_EVENT_SS_FORWARD_DEREG_IND, true)
OEMTAPI_SS_FORWARD_(OemTapiForwardQueryStatusInd, TapiCallForwardQueryStatusInd,
                    TAPI_EVENT_SS_FORWARD_QUERYSTATUS_IND, true)
#undef OEMTAPI_SS_FORWARD_

#define OEMTAPI_SS_WAITING_(name, service, event, ind)                     \
  BOOL name(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords) { \
    Line(#name, cause, n);                                                 \
    if (ind) __TapiSetIndEventFlag();                                      \
    return service(Waiting(cause, n, pRecords), event);                    \
  }
OEMTAPI_SS_WAITING_(OemTapiWaitingActCnf, TapiCallWaitingActivationCnf,
                    TAPI_EVENT_SS_WAITING_ACT_CNF, false)
OEMTAPI_SS_WAITING_(OemTapiWaitingDeActCnf, TapiCallWaitingDeactivationCnf,
                    TAPI_EVENT_SS_WAITING_DEACT_CNF, false)
OEMTAPI_SS_WAITING_(OemTapiWaitingQueryStatusCnf, TapiCallWaitingQueryStatusCnf,
                    TAPI_EVENT_SS_WAITING_QUERYSTATUS_CNF, false)
OEMTAPI_SS_WAITING_(OemTapiWaitingActInd, TapiCallWaitingActivationInd,
                    TAPI_EVENT_SS_WAITING_ACT_IND, true)
OEMTAPI_SS_WAITING_(OemTapiWaitingDeActInd, TapiCallWaitingDeactivationInd,
                    TAPI_EVENT_SS_WAITING_DEACT_IND, true)
OEMTAPI_SS_WAITING_(OemTapiWaitingQueryStatusInd, TapiCallWaitingQueryStatusInd,
                    TAPI_EVENT_SS_WAITING_QUERYSTATUS_IND, true)
#undef OEMTAPI_SS_WAITING_

BOOL OemTapiBarringChangePWCnf(UINT8 cause) {
  Line("OemTapiBarringChangePWCnf", cause, 0);
  TapiSSInfo* info = Barring(cause, 0, 0, nullptr);
  return TapiCallBarringChangePasswordCnf(info, TAPI_EVENT_SS_BARRING_CHANGEPW_CNF);
}

BOOL OemTapiBarringChangePWInd(UINT8 cause) {
  Line("OemTapiBarringChangePWInd", cause, 0);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Barring(cause, 0, 0, nullptr);
  return TapiCallBarringChangePasswordInd(info, TAPI_EVENT_SS_BARRING_CHANGEPW_IND);
}

BOOL OemTapiIdentificationStatusInd(UINT8 cause, const TapiCLIdentificationRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  Line("OemTapiIdentificationStatusInd", cause, 1);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_IDENTIFICATION, cause);
  info->CLIdentificationRecord = *pRecord;
  info->numberOfParameter = 1;
  return TapiIdentificationStatusInd(info, TAPI_EVENT_SS_IDENTIFICATION_STATUS_IND);
}

BOOL OemTapiCNAPInd(UINT8 status) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiCNAPInd:(status:%u)\n", static_cast<unsigned>(status));
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_CNAP, 0);
  info->CNAPRecord.CNAPStatus =
      status == TAPI_SS_STATUS_ACTIVE ? TAPI_SS_CNAP_AVAIL : TAPI_SS_CNAP_UNAVAIL;
  info->numberOfParameter = 1;
  return TapiCNAPInd(info, TAPI_EVENT_SS_CNAP_IND);
}

BOOL OemTapiMCInterrogateInd(UINT8 cause, const TapiMCRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  Line("OemTapiMCInterrogateInd", cause, 1);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_MC, cause);
  info->MCInterrogateIndRecord = *pRecord;
  return TapiMCInterrogateInd(info, TAPI_EVENT_SS_MC_INTERROGATE_IND);
}

BOOL OemTapiMCRegInd(UINT8 cause, const TapiMCRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  Line("OemTapiMCRegInd", cause, 1);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TAPI_SS_TYPE_MC, cause);
  info->MCRegRecord = *pRecord;
  return TapiMCRegInd(info, TAPI_EVENT_SS_MC_REG_IND);
}

BOOL OemTapiCCBSInd(INT32 n, const TapiCCBSRecord* pRecords) {
  Line("OemTapiCCBSInd", 0, n);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TYPE_SS_TYPE_CCBS, 0);
  std::memset(info->CCBSRecord, 0, sizeof info->CCBSRecord);
  INT32 count = Bounded(n, TAPI_SS_FORWARD_RECORD_MAX);
  if (pRecords != nullptr && n > 0)
    std::memcpy(info->CCBSRecord, pRecords, sizeof(TapiCCBSRecord) * count);
  info->numberOfParameter = count;
  return TapiCCBSInd(info, TAPI_EVENT_SS_CCBS_IND);
}

BOOL OemTapiUSSDCnf(const TapiUSSDRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  if (pRecord->USSDStringLength < 1) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiUSSDCnf:(ind:%u,len:%d)\n",
                 static_cast<unsigned>(pRecord->IndType),
                 static_cast<int>(pRecord->USSDStringLength));
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TYPE_SS_TYPE_USSD, 0);
  info->USSDRecord = *pRecord;
  info->numberOfParameter = 1;
  return TapiUSSDCnf(
      info, pRecord->IndType == USSD_IND ? TAPI_EVENT_SS_USSD_CNF : TAPI_EVENT_SS_USSD_NOTIFY_CNF);
}

BOOL OemTapiUSSDInd(const TapiUSSDRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiUSSDInd:(ind:%u,len:%d)\n",
                 static_cast<unsigned>(pRecord->IndType),
                 static_cast<int>(pRecord->USSDStringLength));
  __TapiSetIndEventFlag();
  TapiSSInfo* info = Begin(TYPE_SS_TYPE_USSD, 0);
  info->USSDRecord = *pRecord;
  info->numberOfParameter = 1;
  return TapiUSSDInd(
      info, pRecord->IndType == USSD_IND ? TAPI_EVENT_SS_USSD_IND : TAPI_EVENT_SS_USSD_NOTIFY_IND);
}

BOOL OemTapiEmlppRegCnf(UINT8 cause, const TapiEmlppRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  Line("OemTapiEmlppRegCnf", cause, 1);
  TapiSSInfo* info = Begin(TYPE_SS_TYPE_EMLPP, cause);
  info->EmlppRegRecord = *pRecord;
  return TapiEmlppRegCnf(info, TAPI_EVENT_SS_EMLPP_REG_CNF);
}

BOOL OemTapiEmlppInterrogateCnf(UINT8 cause, const TapiEmlppRecord* pRecord) {
  if (pRecord == nullptr) return OemTapiRefuseNullRecord();
  Line("OemTapiEmlppInterrogateCnf", cause, 1);
  TapiSSInfo* info = Begin(TYPE_SS_TYPE_EMLPP, cause);
  info->EmlppInterrogateRecord = *pRecord;
  return TapiEmlppInterrogateCnf(info, TAPI_EVENT_SS_EMLPP_INTERROGATE_CNF);
}

BOOL OemTapiSSCommonErrorInd(UINT8 cause) {
  Line("OemTapiSSCommonErrorInd", cause, 0);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = TapiGetSSInfo();
  info->ssCause = static_cast<TapiSSOperationCause>(cause);
  return TapiSSCommonErrorInd(info, TAPI_EVENT_SS_COMMON_ERROR_IND);
}

BOOL OemTapiSSRejectInd(UINT8 ssType, UINT8 rejectCode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSSRejectInd:(type:%u,reject:%u)\n",
                 static_cast<unsigned>(ssType), static_cast<unsigned>(rejectCode));
  __TapiSetIndEventFlag();
  TapiSSInfo* info = TapiGetSSInfo();
  info->ssType = static_cast<TapiSSType>(ssType);
  info->ssRejectCode = static_cast<TapiSSRejectCode>(rejectCode);
  return TapiSSRejectInd(info, TAPI_EVENT_SS_REJECT_IND);
}

BOOL OemTapiSSGetPWInd(UINT8 cause, UINT8 failerDetail) {
  Line("OemTapiSSGetPWInd", cause, 0);
  __TapiSetIndEventFlag();
  TapiSSInfo* info = TapiGetSSInfo();
  info->ssCause = static_cast<TapiSSOperationCause>(cause);
  info->ssFailerDetail = failerDetail;
  return TapiSSGetPasswordInd(info, TAPI_EVENT_SS_GET_PASSWORD_IND);
}

BOOL OemTapiSendSSUSSDStringCnf(UINT8 cause) {
  Line("OemTapiSendSSUSSDStringCnf", cause, 0);
  return TRUE;
}
