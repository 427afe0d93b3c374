// The supplementary-service side of the modem adaptation
// (ModemNimbSS.cpp): the one context of the SS operation in progress, the
// conversions between the telephony service's and the baseband's values,
// the requests of the SS port, the USSD delay logic and the handlers of
// the baseband's SS answers and USSD traffic.
//
// Relies on the baseband's SS family and the telephony service's SS
// records.
#pragma once

#include "OemMessageHandler.h"
#include "simmodem/SsApi.h"
#include "telsvc/TapiService.h"

constexpr UINT8 SS_CNTX_IDLE = 255;  // callNo of an idle context
constexpr UINT8 SS_CNTX_BUSY = 15;   // callNo while a request runs

// ssOperation values.
constexpr UINT8 SSOPERATION_REG_SS = 10;
constexpr UINT8 SSOPERATION_ERAS_SS = 11;
constexpr UINT8 SSOPERATION_ACT_SS = 12;
constexpr UINT8 SSOPERATION_DEACT_SS = 13;
constexpr UINT8 SSOPERATION_INTERROGATE_SS = 14;

constexpr Ticks_t MODEMNIMB_USSD_DELAY_TICKS = 1000;
constexpr int SS_CNTX_NUMBER_SIZE = 81;

struct OemTapiSsCntx {
  UINT8 callNo;
  TapiCallBarringFlavor flavorBarring;
  TapiCallForwardFlavor flavorForwarding;
  TapiSSTelecommService telecommService;
  UINT8 ssOperation;
  TapiUSSDRecord ussdRecord;
  Timer_t ussdTimer;  // the USSD delay timer, NULL when idle
  UINT16 msgType;     // the message that brought the held USSD data
  char phoneNumber[SS_CNTX_NUMBER_SIZE];
  UINT8 delayTimer;
  char currentPwd[TAPI_SS_PASSWORD_SIZE];
  char newPwd[TAPI_SS_PASSWORD_SIZE];
  char reNewPwd[TAPI_SS_PASSWORD_SIZE];
};

extern OemTapiSsCntx* theSsCntxPtr;
// The last USSD data went up through the delay timer: a session end
// without data then is a rejection.
extern BOOL TimerReject;

void __ModemNimbInitSsCntx();
void __ModemNimbInitUssdRecord();

// ---- Conversions ------------------------------------------------------------------------------
SsCallBarType_t __ModemNimbSsConvertBarringFlavor(UINT8 flavor);
UINT8 __ModemNimbSsConvertBarringType(UINT8 type);
SsCallFwdReason_t __ModemNimbSsConvertForwardFlavor(UINT8 flavor);
UINT8 __ModemNimbSsConvertForwardReason(UINT8 reason);
SsSvcCls_t __ModemNimbSsConvertService(UINT8 service);
UINT8 __ModemNimbSsConvertClass(UINT8 svcCls);
UINT8 __ModemNimbSsConvertMode(UINT8 mode);
UINT8 __ModemNimbSsConvertNetworkCause(UINT8 cause);
UINT8 __ModemNimbSsConvertSuppSvcStatus(UINT8 status);
UINT8 __ModemNimbSsConvertResult(Result_t result);
TapiCLIRStatus __ModemNimbSsConvertClirStatus(UINT8 status);

// ---- Requests (called by the SS port) ---------------------------------------------------------
BOOL ModemNimbSSTapiInitSS();
BOOL ModemNimbSSTapiBarringActReq(TapiCallBarringFlavor flavor, const char* password,
                                  TapiSSTelecommService service);
BOOL ModemNimbSSTapiBarringDeActReq(TapiCallBarringFlavor flavor, const char* password,
                                    TapiSSTelecommService service);
BOOL ModemNimbSSTapiBarringChangePWReq(const char* oldPassword, const char* newPassword);
BOOL ModemNimbSSTapiBarringQueryStatusReq(TapiCallBarringFlavor flavor,
                                          TapiSSTelecommService service);
BOOL ModemNimbSSTapiForwardActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL ModemNimbSSTapiForwardDeActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL ModemNimbSSTapiForwardRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service,
                                  const char* number, UINT8 delayTimer);
BOOL ModemNimbSSTapiForwardDeRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
BOOL ModemNimbSSTapiForwardQueryStatusReq(TapiCallForwardFlavor flavor,
                                          TapiSSTelecommService service);
BOOL ModemNimbSSTapiWaitingActReq(TapiSSTelecommService service);
BOOL ModemNimbSSTapiWaitingDeActReq(TapiSSTelecommService service);
BOOL ModemNimbSSTapiWaitingQueryStatusReq(TapiSSTelecommService service);
BOOL ModemNimbSSTapiSendSSUSSDStringReq(const TapiUSSDReqRecord* record);
BOOL ModemNimbSSTapiUSSDRsp(TapiUSSDRspType rspType, TapiUSSDIndType indType,
                            const TapiUssdResponseRecord* record);

// ---- Handlers ---------------------------------------------------------------------------------
BOOL BdModemNimbSsCallBarringRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallBarringPwdChangeRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallBarringStatusRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallForwardRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallForwardStatusRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallWaitingRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallWaitingStatusRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallingNamePresentStatusRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCLIResp(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallReqFail(InterTaskMsg_t* msg);
BOOL BdModemNimbSsUssdDataRspInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSsUssdEndInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSSUssdTimerStop(InterTaskMsg_t* msg);
