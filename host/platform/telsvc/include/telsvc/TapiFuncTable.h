// The telephony service's table of port functions, TapiFuncTable: the one
// road from the demand-paged telephony service down to the OEM telephony
// ports. The service owns the table; the ports fill their slots once, when
// the service calls OemTapiInitialize, and the service calls through it
// from then on. Slots the ports leave alone keep what the service put
// there (NULL here).
//
// 77 slots in this order; each is documented by the port that fills it.
//
// Relies on the telephony API's records.
#pragma once

#include "telsvc/TapiAT.h"
#include "telsvc/TapiCall.h"
#include "telsvc/TapiNetText.h"
#include "telsvc/TapiNetwork.h"
#include "telsvc/TapiSS.h"

// A slot the ports do not fill; its arguments are the service's.
typedef BOOL (*TapiUnfilledProc)();

// Each member is one function pointer, so a slot's place in the table is its index: calls take
// slots 0 to 17, network 18 to 29, network text 30 to 38, supplementary services 39 to 54,
// configuration 55 to 58 and the rest 59 to 76. Inserting a slot moves all those behind it, so the
// service and the ports have to be built against the same table. A slot that was left NULL must
// not be called, which makes a test before the call necessary.
struct TapiFuncTable {
  // Calls.
  BOOL (*pSetupCallProc)(_TapiCallContext* pCallContext, TapiSetupCallInfo* pSetupCallInfo);
  BOOL (*pAnswerCallProc)(_TapiCallContext* pCallContext, INT32 callNo);
  // The cause is a signed byte although TapiCause is unsigned; the largest cause listed is 94, so
  // each of them fits below the limit of 127.
  BOOL (*pReleaseCallProc)(_TapiCallContext* pCallContext, INT32 callNo, INT8 releaseCause);
  BOOL (*pFlashCallProc)(INT32 callNo, const char* szNumber);
  BOOL (*pStartDTMFProc)(INT32 callNo, TapiDTMF* pDtmf);
  BOOL (*pStopDTMFProc)(INT32 callNo, TapiDTMF* pDtmf);
  BOOL (*pGetCallInfoProc)(INT32 callNo, TapiCallInfo* pCallInfo);
  BOOL (*pActivateCallProc)(INT32 callNo);
  BOOL (*pHoldCallProc)(INT32 callNo);
  // Both numbers have the same type, so exchanged arguments compile without complaint: the active
  // call comes first, the held one second.
  BOOL (*pSwapCallProc)(INT32 activeCallNo, INT32 holdCallNo);
  BOOL (*pSetupConferenceCallProc)(INT32 callNo);
  BOOL (*pSplitConferenceCallProc)(INT32 callNo);
  BOOL (*pTransferCallProc)(INT32 callNo);
  BOOL (*pModifyCallTypeProc)(INT32 callNo, TapiCallType callType);
  BOOL (*pTapiRedirectCallProc)(INT32 callNo, TapiRedirectInfo* pRedirectInfo);
  BOOL (*pTapiActivateCcbsProc)(INT32 callNo, TapiCcbsInfo* pCcbsInfo);
  BOOL (*pTapiRespondRecallProc)(INT32 callNo, TapiCcbsInfo* pCcbsInfo);
  BOOL (*pTapiSendUserInfoProc)(INT32 callNo, TapiUusInfo* pUusInfo);
  // Network.
  BOOL (*pStartupNetworkProc)(TapiStartupNetworkInfo* pStartupInfo);
  BOOL (*pShutdownNetworkProc)();
  BOOL (*pSelectNetworkProc)(TapiSystemId* pSystemId);
  BOOL (*pReselectNetworkProc)(TapiReselectionMode mode);
  BOOL (*pSearchNetworkProc)();
  BOOL (*pSetSelectionModeProc)(TapiSelectionMode mode);
  BOOL (*pInitNetworkProc)();
  BOOL (*pSetServiceDomainProc)(TapiNetworkServiceDomain domain);
  BOOL (*pSetNetworkOrderProc)(TapiNetworkOrder order);
  BOOL (*pSetNetworkModeProc)(TapiNetworkMode mode);
  BOOL (*pSetSubscriptionModeProc)(TapiSubscriptionMode mode);
  BOOL (*pSetOfflineModeProc)(TapiOfflineMode mode);
  // Network text.
  TapiUnfilledProc pNetTextInitializeProc;
  BOOL (*pSendNetTextProc)(TapiNetText* pNetText);
  BOOL (*pNetTextConnectDTCProc)();
  BOOL (*pNetTextDisconnectDTCProc)();
  BOOL (*pNetTextAutoDisconnectDTCProc)();
  BOOL (*pSetNetTextMemoryAvailableProc)(BOOL bAvailable);
  BOOL (*pRefreshNetTextSimMemoryProc)(TapiNetTextRefreshOperationType operation, INT32 index);
  BOOL (*pSetNetTextCBSettingProc)(TapiNetTextCBSetting* pSetting);
  BOOL (*pDeleteNetTextCBProc)(TapiNetTextDeleteCBParam* pParam);
  // Supplementary services.
  BOOL (*pTapiInitSSProc)();
  BOOL(*pBarringActivationReqProc)
  (TapiCallBarringFlavor flavor, const char* szPassword, TapiSSTelecommService service);
  BOOL (*pBarringChangePasswordReqProc)(const char* szOldPassword, const char* szNewPassword);
  BOOL(*pBarringDeactivationReqProc)
  (TapiCallBarringFlavor flavor, const char* szPassword, TapiSSTelecommService service);
  BOOL (*pBarringQueryStatusReqProc)(TapiCallBarringFlavor flavor, TapiSSTelecommService service);
  BOOL (*pForwardActivationReqProc)(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
  BOOL (*pForwardDeactivationReqProc)(TapiCallForwardFlavor flavor, TapiSSTelecommService service);
  BOOL(*pForwardDeregistrationReqProc)
  (TapiCallForwardFlavor flavor, TapiSSTelecommService service);
  // The one forwarding slot that takes a number and a delay; activation, deactivation,
  // deregistration and query name only the flavor and the service, the query with a count as well.
  BOOL(*pForwardRegistrationReqProc)
  (TapiCallForwardFlavor flavor, TapiSSTelecommService service, const char* szNumber,
   UINT8 delayTimer);
  BOOL(*pForwardQueryStatusReqProc)
  (TapiCallForwardFlavor flavor, INT32 count, TapiSSTelecommService service);
  BOOL (*pWaitingActivationReqProc)(TapiSSTelecommService service);
  BOOL (*pWaitingDeactivationReqProc)(TapiSSTelecommService service);
  BOOL (*pWaitingQueryStatusReqProc)(TapiSSTelecommService service);
  BOOL (*pSendSSUSSDStringReqProc)(TapiUSSDReqRecord* pRecord);
  BOOL(*pUSSDRspProc)
  (TapiUSSDRspType rspType, TapiUSSDIndType indType, TapiUssdResponseRecord* pRecord);
  BOOL (*pSSGetPasswordRspProc)(const char* szPassword);
  // Configuration.
  BOOL (*pInitConfigProc)();
  BOOL (*pConfigSetCurrentAOModeProc)(INT32 mode);
  BOOL (*pConfigSetSecondaryPDPCProc)(INT32 value);
  BOOL (*pConfigSetCipheringProc)(INT32 value);
  // AT hand-over.
  TapiUnfilledProc pInitATProc;
  // An unfilled slot has a type without parameters, which in C++ means that it takes none. A port
  // that begins to fill such a slot needs the real signature declared here first; the position and
  // size of the slot stay the same.
  TapiUnfilledProc pATCallSetupRspProc;
  // One call carries at most TAPI_AT_PB_RECORD_MAX (100) records, so 250 entries need at least
  // three calls.
  BOOL (*pATPbReqRecordRspProc)(TapiATPbRspType rspType, TapiATPbRecordsInfo* pRecords);
  BOOL(*pATPbQueryStatusRspProc)
  (TapiATPbRspType rspType, BOOL bReadCmd, TapiATPbDeviceStatusInfo* pStatus);
  BOOL (*pATPbReadRspProc)(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex);
  // Has the same signature as the read answer above, so the compiler does not notice when the two
  // functions are put into each other's slots.
  BOOL (*pATPbFindRspProc)(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbIndexInfo* pIndex);
  BOOL (*pATPbWriteRspProc)(TapiATPbRspType rspType, BOOL bTestCmd, TapiATPbWriteType writeType);
  TapiUnfilledProc pATPbSendInitInfoProc;
  TapiUnfilledProc pATGreetingTextReadRspProc;
  TapiUnfilledProc pATRingTonePlaybackRspProc;
  // The texts come as plain character pointers without a row width, so for a count above 1 both
  // sides have to agree on the distance from one entry to the next.
  BOOL(*pATMSISDNReqRspProc)
  (TapiATPbRspType rspType, INT32 count, const char* pAlphaIds, const char* pNumbers,
   const UINT8* pTypes);
  TapiUnfilledProc pATSPKVolControlRspProc;
  TapiUnfilledProc pATSPKMuteRspProc;
  TapiUnfilledProc pATSetPhoneFuntionalityProc;
  TapiUnfilledProc pATSyncmlRspProc;
  BOOL (*pATGenerateSmsRspProc)(TapiATPbRspType rspType);
  TapiUnfilledProc pSetDualModeProc;
  TapiUnfilledProc pStartHandInOutProc;
};
// Catches a slot that was added or lost, but not two that changed places, as the size stays the
// same. With 8-byte pointers the table has 616 bytes.
static_assert(sizeof(TapiFuncTable) == 77 * sizeof(void*), "TapiFuncTable has 77 slots");
