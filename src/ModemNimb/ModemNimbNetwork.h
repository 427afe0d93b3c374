// The network side of the modem adaptation (ModemNimbNetwork.cpp):
// requests of the network port, the handlers of the baseband's network
// messages, the module state and the conversions the port and tests use.
//
// Relies on the baseband's network family and the telephony service's
// network records.
#pragma once

#include "OemMessageHandler.h"
#include "simmodem/MsApi.h"
#include "telsvc/TapiService.h"

constexpr int MODEMNIMB_RSSI_WINDOW = 5;  // samples of the signal averages

// Module state.
extern UINT8 mmiGsmRegState;
extern UINT8 mmiGprsRegState;
extern BOOL bReqSelectNetwork;
extern BOOL bReqSearchNetwork;
extern TapiNetworkInfo prevRegTapi_info;
extern SIM_SVC_PROV_NAME_t SPN_info;
extern TapiNetworkCellInfo prevCellInfo;
extern UINT8 savedRssi[MODEMNIMB_RSSI_WINDOW];
extern UINT8 savedEcn0[MODEMNIMB_RSSI_WINDOW];
extern UINT8 idxRssi;
extern UINT8 idxEcn0;
extern UINT8 lastrxLevel;
extern UINT8 bFlightModeOn;

// ---- Requests (called by the network port) ------------------------------------------------------
BOOL ModemNimbNwInit();
// 1 when flight mode was entered; 0 otherwise (also for an invalid mode).
BOOL ModemNimbNwStartupNetwork(const TapiStartupNetworkInfo* info);
BOOL ModemNimbNwShutDownNetwork();
BOOL ModemNimbNwSetFlightModeReq(TapiOfflineMode mode);
BOOL ModemNimbNwSelectNetworkReq(const TapiSystemId* systemId);
BOOL ModemNimbNwReSelectNetworkReq(TapiReselectionMode mode);
BOOL ModemNimbNwSearchNetworkReq();
BOOL ModemNimbNwSetSelectionModeReq(TapiSelectionMode mode);
BOOL ModemNimbNwSetServiceDomainPreferenceModeReq(TapiNetworkServiceDomain domain);
BOOL ModemNimbNwSetNetworkOrderPreferenceModeReq();
BOOL ModemNimbNwSetNetworkModePreferenceReq(TapiNetworkMode mode);
BOOL ModemNimbNwSetSubscriptionModeReq(TapiSubscriptionMode mode);

// ---- Handlers -----------------------------------------------------------------------------------
BOOL BdModemNimbNwRegGSMInd(InterTaskMsg_t* msg);
BOOL BdModemNimbNwUpdateNITZInfoInd(InterTaskMsg_t* msg);
BOOL BdModemNimbNwSearchNetworkInd(InterTaskMsg_t* msg);
BOOL BdModemNimbNwSelectNetworkCnf(InterTaskMsg_t* msg);
BOOL BdModemNimbNwRssiInfoInd(InterTaskMsg_t* msg);
BOOL BdModemNimbNwSvcProvNameInd(InterTaskMsg_t* msg);
BOOL BdModemNimbNwHomeZoneInd(InterTaskMsg_t* msg);

// ---- Conversions and shared steps ---------------------------------------------------------------
UINT16 __ModemNimbNwConvertBCDToDeci(UINT16 bcd);
UINT16 __ModemNimbNwConvertDeciToBCD(UINT16 value);
UINT32 __ModemNimbNwConvertMccMncToSystemId(UINT16 mcc, UINT16 mnc, BOOL bThreeDigitMnc);
// The system id of raw codes, and of the registered network.
UINT32 __ModemNimbNwSystemIdOfRaw(UINT16 rawMcc, UINT8 rawMnc);
UINT32 __ModemNimbNwGetSystemId();
// The numeric text of a system id for a selection ("21404", "310260");
// FALSE for an MCC or MNC above 999 or a buffer under 7 bytes.
BOOL __ModemNimbNwChangePlmnFormat(UINT32 systemId, char* out, UINT32 outSize);
TapiSystemType __ModemNimbNwGetCurrentSysType();
TapiPacketSwitchedServiceType __ModemNimbNwGetPacketSwitchedServiceType(TapiServiceType serviceType,
                                                                        TapiSystemType systemType,
                                                                        UINT8 egprs, UINT8 gprs);
TapiRegistrationfailCause __ModemNimbNwConvertNetworkRejectCause(NetworkCause_t cause);
// The operator name table: TRUE when a row names the network (its name,
// when non-empty, copied into dst).
BOOL __ModemNimbNwGetMVNOName(const PLMN_t* home, UINT8 servingMnc, UINT16 servingMcc, char* dst,
                              UINT32 dstSize);
void __ModemNimbNwGetPlmnNameByCode(UINT16 mcc, UINT8 mnc, UINT16 lac, Boolean ucs2, char* out,
                                    UINT32 outSize);
void __ModemNimbNwGetRegisteredPlmnName(char* out, UINT32 size);
void __ModemNimbNwGetNetworkName(TapiNetworkInfo* rec);
void __ModemNimbNwResetRssiLevel();
void __ModemNimbNwConvertRssiInfo(UINT8 level, UINT8 quality, TapiNetworkRadioInfo* out);
