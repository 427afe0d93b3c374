// The OEM telephony network port: the network requests of the telephony
// service (TapiFuncTable slots), each a debug line and a call of the
// network adaptation, and the results and indications going up to the
// service, with their checks (NULL records refused with the last error
// (11 << 16) | MID_TAPI, confirmations dropped in flight mode, the
// national-roaming exceptions of the registration indication).
//
// Relies on the telephony service and the network adaptation.
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// ---- Requests (TapiFuncTable slots; each answers TRUE) ------------------------------------------
BOOL OemTapiInitNetwork();
BOOL OemTapiStartupNetwork(TapiStartupNetworkInfo* pStartupInfo);
BOOL OemTapiShutdownNetwork();
BOOL OemTapiSetOfflineMode(TapiOfflineMode mode);
BOOL OemTapiSelectNetwork(TapiSystemId* pSystemId);
BOOL OemTapiReselectNetwork(TapiReselectionMode mode);
BOOL OemTapiSearchNetwork();
BOOL OemTapiSetSelectionMode(TapiSelectionMode mode);
BOOL OemTapiSetServiceDomain(TapiNetworkServiceDomain domain);
BOOL OemTapiSetNetworkOrder(TapiNetworkOrder order);
BOOL OemTapiSetNetworkMode(TapiNetworkMode mode);
BOOL OemTapiSetSubscriptionMode(TapiSubscriptionMode mode);

// ---- Results and indications to the service -----------------------------------------------------
BOOL OemTapiSelectNetworkCnf(TapiNetworkInfo* pNetworkInfo);
// The registration record, after the national-roaming exceptions; nothing
// goes up when the SIM device has no IMSI record.
BOOL BdOemTapiSelectNetworkInd(TapiNetworkInfo* pNetworkInfo);
// Copies the record into the service's current network context and raises
// TAPI_EVENT_NETWORK_SELECTIND.
BOOL OemTapiSelectNetworkInd(TapiNetworkInfo* pNetworkInfo);
BOOL OemTapiSearchNetworkCnf(TapiNetworkList* pNetworkList);
BOOL OemTapiSearchNetworkInd(TapiNetworkList* pNetworkList);
BOOL OemTapiNetworkRadioInfoInd(TapiNetworkRadioInfo* pRadioInfo);
BOOL OemTapiNetworkCommonErrorInd(TapiNetworkCommonError error);
BOOL OemTapiNetworkCellInfoInd(TapiNetworkCellInfo* pCellInfo);
BOOL OemTapiNetworkHomeZoneInd(TapiNetworkHomeZoneInfo* pHomeZoneInfo);
BOOL OemTapiNetworkNITZInfoInd(TapiNetworkNITZInfo* pTapiNetworkNITZInfo);
