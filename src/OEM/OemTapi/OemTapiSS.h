// The OEM telephony supplementary-service port: the SS and USSD requests
// of the telephony service (TapiFuncTable slots), and the confirmations
// and indications that fill the service's shared TapiSSInfo record and
// raise its SS events. Debug lines name a request and its values but
// never a password.
//
// Relies on the telephony service and the SS adaptation.
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// ---- Requests (TapiFuncTable slots; each answers TRUE) ------------------------------------------
BOOL OemTapiInitSS();
BOOL OemTapiBarringActReq(TapiCallBarringFlavor flavor, const char* szPassword,
                          TapiSSTelecommService service);
BOOL OemTapiBarringChangePWReq(const char* szOldPassword, const char* szNewPassword);
BOOL OemTapiBarringDeActReq(TapiCallBarringFlavor flavor, const char* szPassword,
                            TapiSSTelecommService service);
BOOL OemTapiBarringQueryStatusReq(TapiCallBarringFlavor flavor, TapiSSTelecommService service);
BOOL OemTapiForwardActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL OemTapiForwardDeActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL OemTapiForwardDeRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL OemTapiForwardRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service,
                          const char* szNumber, UINT8 delayTimer);
BOOL OemTapiForwardQueryStatusReq(TapiCallForwardFlavor flavor, INT32 count,
                                  TapiSSTelecommService service);
BOOL OemTapiWaitingActReq(TapiSSTelecommService service);
BOOL OemTapiWaitingDeActReq(TapiSSTelecommService service);
BOOL OemTapiWaitingQueryStatusReq(TapiSSTelecommService service);
BOOL OemTapiSendSSUSSDStringReq(TapiUSSDReqRecord* pRecord);
BOOL OemTapiUSSDRsp(TapiUSSDRspType rspType, TapiUSSDIndType indType,
                    TapiUssdResponseRecord* pRecord);
BOOL OemTapiSSGetPWRsp(const char* szPassword);

// ---- Confirmations and indications
// ---------------------------------------------------------------- The list-carrying ones: (cause,
// flavor, record count, records). A count of 0 passes one empty record; the flavor goes into the
// first record.
BOOL OemTapiBarringActCnf(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringDeActCnf(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringQueryStatusCnf(UINT8 cause, UINT8 flavor, INT32 n,
                                  const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringChangePWCnf(UINT8 cause);
BOOL OemTapiForwardActCnf(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardDeActCnf(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardRegCnf(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardDeRegCnf(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardQueryStatusCnf(UINT8 cause, UINT8 flavor, INT32 n,
                                  const TapiCallForwardRecord* pRecords);
BOOL OemTapiWaitingActCnf(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);
BOOL OemTapiWaitingDeActCnf(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);
BOOL OemTapiWaitingQueryStatusCnf(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);
// The same as indications (the next SS event marked as one).
BOOL OemTapiBarringActInd(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringDeActInd(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringQueryStatusInd(UINT8 cause, UINT8 flavor, INT32 n,
                                  const TapiCallBarringRecord* pRecords);
BOOL OemTapiBarringChangePWInd(UINT8 cause);
BOOL OemTapiForwardActInd(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardDeActInd(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardRegInd(UINT8 cause, UINT8 flavor, INT32 n,
                          const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardDeRegInd(UINT8 cause, UINT8 flavor, INT32 n,
                            const TapiCallForwardRecord* pRecords);
BOOL OemTapiForwardQueryStatusInd(UINT8 cause, UINT8 flavor, INT32 n,
                                  const TapiCallForwardRecord* pRecords);
BOOL OemTapiWaitingActInd(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);
BOOL OemTapiWaitingDeActInd(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);
BOOL OemTapiWaitingQueryStatusInd(UINT8 cause, INT32 n, const TapiCallWaitingRecord* pRecords);

BOOL OemTapiIdentificationStatusInd(UINT8 cause, const TapiCLIdentificationRecord* pRecord);
BOOL OemTapiCNAPInd(UINT8 status);
BOOL OemTapiMCInterrogateInd(UINT8 cause, const TapiMCRecord* pRecord);
BOOL OemTapiMCRegInd(UINT8 cause, const TapiMCRecord* pRecord);
BOOL OemTapiCCBSInd(INT32 n, const TapiCCBSRecord* pRecords);
// FALSE, nothing sent, for a record without text.
BOOL OemTapiUSSDCnf(const TapiUSSDRecord* pRecord);
BOOL OemTapiUSSDInd(const TapiUSSDRecord* pRecord);
BOOL OemTapiEmlppRegCnf(UINT8 cause, const TapiEmlppRecord* pRecord);
BOOL OemTapiEmlppInterrogateCnf(UINT8 cause, const TapiEmlppRecord* pRecord);
BOOL OemTapiSSCommonErrorInd(UINT8 cause);
BOOL OemTapiSSRejectInd(UINT8 ssType, UINT8 rejectCode);
BOOL OemTapiSSGetPWInd(UINT8 cause, UINT8 failerDetail);
BOOL OemTapiSendSSUSSDStringCnf(UINT8 cause);
