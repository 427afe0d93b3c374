// The OEM telephony network port (OemTapiNetwork.h): the service's network
// requests forwarded to the network adaptation, and the records going up
// to the service with the port's checks.
//
// Relies on the telephony service, the network adaptation
// (ModemNimbNetwork.h), the SIM device's IMSI (ModemNimbSimDevice.h) and
// the system base.
#include "OemTapiNetwork.h"

#include <cstring>

#include "AcNumber.h"
#include "ModemNimbNetwork.h"
#include "ModemNimbSimDevice.h"
#include "OemTapiCall.h"

namespace {

// A NULL record is refused with the last error and one line under
// MID_EXCEPTION.
bool Refused(const void* record, const char* line) {
  if (record != nullptr) return false;
  OemTapiRefuseNullRecord();
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_EXCEPTION), "%s", line);
  return true;
}

// National roaming: subscribers of these home networks registered on these
// networks of their own country are not roaming.
struct NationalRoaming {
  int registeredMcc, registeredMnc, simMcc, simMnc;
};
constexpr NationalRoaming kNationalRoaming[] = {{510, 1, 510, 21}, {515, 3, 515, 18}};

}  // namespace

// ---- Requests -----------------------------------------------------------------------------------

BOOL OemTapiInitNetwork() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiInitNetwork:()\n");
  ModemNimbNwInit();
  return TRUE;
}

BOOL OemTapiStartupNetwork(TapiStartupNetworkInfo* p) {
  if (Refused(p, "OemTapiStartupNetwork : pStartupInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG,
                 "OemTapiStartupNetwork:(bAuto:%d,bAttach:%d,mode=%d,networkOrder:%d,"
                 "serviceDomain:%d,subs:%d,bFlight=%d)\n",
                 p->bAutoSelection, p->bPoweronGprsAttach, p->networkMode, p->networkOrder,
                 p->serviceDomain, p->subscriptionMode, p->offlineMode);
  ModemNimbNwStartupNetwork(p);
  return TRUE;
}

BOOL OemTapiShutdownNetwork() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiShutdownNetwork:()\n");
  ModemNimbNwShutDownNetwork();
  return TRUE;
}

BOOL OemTapiSetOfflineMode(TapiOfflineMode mode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetOfflineMode:(mode:%d)\n", mode);
  ModemNimbNwSetFlightModeReq(mode);
  return TRUE;
}

BOOL OemTapiSelectNetwork(TapiSystemId* p) {
  if (Refused(p, "OemTapiSelectNetwork : pSystemId is NULL!!!.\n")) return FALSE;
  char name[TAPI_SYSTEM_NAME_SIZE + 1] = {};
  std::memcpy(name, p->szSystemName, sizeof p->szSystemName);
  SysDebugPrintf(OEMTAPI_DEBUG,
                 "OemTapiSelectNetwork:(systemtype:%d, servicetype:%d, mode:%d, systemId:%d, "
                 "name=%s)\n",
                 p->systemType, p->serviceType, p->networkMode, static_cast<int>(p->systemId),
                 name);
  ModemNimbNwSelectNetworkReq(p);
  return TRUE;
}

BOOL OemTapiReselectNetwork(TapiReselectionMode mode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiReselectNetwork:(mode:%d)\n", mode);
  ModemNimbNwReSelectNetworkReq(mode);
  return TRUE;
}

BOOL OemTapiSearchNetwork() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSearchNetwork:()\n");
  ModemNimbNwSearchNetworkReq();
  return TRUE;
}

BOOL OemTapiSetSelectionMode(TapiSelectionMode mode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetSelectionMode:(mode:%d)\n", mode);
  ModemNimbNwSetSelectionModeReq(mode);
  return TRUE;
}

BOOL OemTapiSetServiceDomain(TapiNetworkServiceDomain domain) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetServiceDomain:(domain:%d)\n", domain);
  ModemNimbNwSetServiceDomainPreferenceModeReq(domain);
  return TRUE;
}

BOOL OemTapiSetNetworkOrder(TapiNetworkOrder order) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetNetworkOrder:(order:%d)\n", order);
  ModemNimbNwSetNetworkOrderPreferenceModeReq();
  return TRUE;
}

BOOL OemTapiSetNetworkMode(TapiNetworkMode mode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetNetworkMode:(mode:%d)\n", mode);
  ModemNimbNwSetNetworkModePreferenceReq(mode);
  return TRUE;
}

BOOL OemTapiSetSubscriptionMode(TapiSubscriptionMode mode) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetSubscriptionMode:(mode:%d)\n", mode);
  ModemNimbNwSetSubscriptionModeReq(mode);
  return TRUE;
}

// ---- To the service -----------------------------------------------------------------------------

BOOL OemTapiSelectNetworkCnf(TapiNetworkInfo* p) {
  if (Refused(p, "OemTapiSelectNetworkCnf : pNetworkInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSelectNetworkCnf:(level:%d,type:%d)\n", p->serviceLevel,
                 p->serviceType);
  TapiOfflineMode mode = TAPI_NETWORK_OFFLINE_MODE_OFF;
  TapiGetOfflineMode(&mode);
  if (mode == TAPI_NETWORK_OFFLINE_MODE_ON) {
    SysDebugPrintf(OEMTAPI_DEBUG,
                   "OemTapiSelectNetworkCnf: This event is ignored because offlinemode is ON.\n");
    return TRUE;
  }
  return TapiSelectNetworkCnf(p);
}

BOOL BdOemTapiSelectNetworkInd(TapiNetworkInfo* p) {
  if (p == nullptr) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "BdOemTapiSelectNetworkInd:(level:%d,type:%d,roam:%d)\n",
                 p->serviceLevel, p->serviceType, p->bRoaming);
  char mcc[4] = {}, mnc[4] = {};
  if (!ModemNimbSimGetImsiMccMnc(mcc, mnc)) {
    SysDebugPrintf(OEMTAPI_DEBUG, "PshIdleUiIdleCheckSimMccMnc4Test: SimGetpimsiInfo() Fail! \n");
    return FALSE;
  }
  mcc[3] = mnc[3] = 0;
  int simMcc = AcAtoi(mcc), simMnc = AcAtoi(mnc);
  int regMcc = static_cast<int>(__ModemNimbNwGetSystemId() >> 16);
  int regMnc = static_cast<int>(__ModemNimbNwGetSystemId() & 0xFFFF);
  for (const NationalRoaming& n : kNationalRoaming) {
    if (regMcc == n.registeredMcc && regMnc == n.registeredMnc && simMcc == n.simMcc &&
        simMnc == n.simMnc) {
      p->bRoaming = FALSE;
      SysDebugPrintf(OEMTAPI_DEBUG, "Roaming indicator has changed %d\n", p->bRoaming);
    }
  }
  return TapiSelectNetworkInd(p);
}

BOOL OemTapiSelectNetworkInd(TapiNetworkInfo* p) {
  if (p == nullptr) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSelectNetworkInd:(level:%d)\n", p->serviceLevel);
  TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
  if (ctx == nullptr) return FALSE;
  ctx->networkInfo = *p;
  return TapiMakeAndSendNetworkEvent(ctx, TAPI_EVENT_NETWORK_SELECTIND);
}

BOOL OemTapiSearchNetworkCnf(TapiNetworkList* p) {
  if (Refused(p, "OemTapiSearchNetworkCnf : pNetworkList is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSearchNetworkCnf:(count:%d)\n", p->entryCount);
  return TapiSearchNetworkCnf(p);
}

BOOL OemTapiSearchNetworkInd(TapiNetworkList* p) {
  if (Refused(p, "OemTapiSearchNetworkInd : pNetworkInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSearchNetworkInd:(count:%d)\n", p->entryCount);
  return TapiSearchNetworkInd(p);
}

BOOL OemTapiNetworkRadioInfoInd(TapiNetworkRadioInfo* p) {
  if (Refused(p, "OemTapiNetworkRadioInfoInd : pRadioInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetworkRadioInfoInd:(level:%d,quality:%d)\n", p->rxLevel,
                 p->rxQuality);
  return TapiNetworkRadioInfoInd(p);
}

BOOL OemTapiNetworkCommonErrorInd(TapiNetworkCommonError error) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetworkCommonErrorInd:(error:%d)\n", error);
  return TapiNetworkCommonErrorInd(error);
}

BOOL OemTapiNetworkCellInfoInd(TapiNetworkCellInfo* p) {
  if (Refused(p, "OemTapiNetworkCellInfoInd : pCellInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetworkCellInfoInd:()\n");
  return TapiNetworkCellInfoInd(p);
}

BOOL OemTapiNetworkHomeZoneInd(TapiNetworkHomeZoneInfo* p) {
  if (Refused(p, "OemTapiNetworkHomeZoneInd : pHomeZoneInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetworkHomeZoneInd:(command:%d)\n", p->zoneCommand);
  return TapiNetworkHomeZoneInd(p);
}

BOOL OemTapiNetworkNITZInfoInd(TapiNetworkNITZInfo* p) {
  if (Refused(p, "OemTapiNetworkNITZInfoInd : pTapiNetworkNITZInfo is NULL!!!.\n")) return FALSE;
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiNetworkNITZInfoInd:()\n");
  return TapiNetworkNITZInfoInd(p);
}
