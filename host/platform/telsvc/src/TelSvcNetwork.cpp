// Network events of the stand-in of the telephony service (TapiService.h):
// each records a summary of its record with a copy of it; a selection
// confirmation or indication and a network time indication also become
// the current network context's registration state and NITZ information,
// a signal report the current radio report, and a selection and a signal
// report reach the clients of TAPI_NETWORK.
//
// Relies on the service's trace and clients (TelSvcInternal.h).
#include <cstdio>

#include "TelSvcInternal.h"

using telsvc::Record;
using telsvc::Text;

namespace {

// Zero until the first signal report, since it has static storage. Clients are handed its address,
// so it must outlive the call that filled it, and each new report overwrites it in place.
TapiNetworkRadioInfo gRadio;

// Reads p without a null check, so callers must pass a record. The network id packs two numbers in
// 32 bits: 0x00D00001 gives 0xD0 = 208 above and 1 below, printed "208-01". The widths are
// minimums, so a low half of 260 prints in full.
BOOL Info(const char* name, TapiNetworkInfo* p) {
  return Record(
      name, p, sizeof *p,
      "level=%u,type=%u,ps=%u,sys=%u,id=%03u-%02u,name=%s,spn=%s,roam=%d,home=%d,"
      "dspn=%d,drplmn=%d,fail=%u/%u",
      static_cast<unsigned>(p->serviceLevel), static_cast<unsigned>(p->serviceType),
      static_cast<unsigned>(p->psSeviceType), static_cast<unsigned>(p->systemId.systemType),
      static_cast<unsigned>(p->systemId.systemId >> 16),
      static_cast<unsigned>(p->systemId.systemId & 0xFFFF),
      Text(p->systemId.szSystemName, sizeof p->systemId.szSystemName).c_str(),
      Text(p->systemId.szSpn, sizeof p->systemId.szSpn).c_str(), p->bRoaming, p->systemId.bHome,
      p->bDisplaySpn, p->bDisplayRplmn, static_cast<unsigned>(p->registrationFail.state),
      static_cast<unsigned>(p->registrationFail.cause));
}

// Builds one text such as "208-01:Name:10;208-10:Other:00", where the two final digits are the
// home and forbidden flags.
BOOL List(const char* name, TapiNetworkList* p) {
  std::string entries;
  // The second bound keeps a count larger than the array from reading past systemList.
  for (int i = 0; i < p->entryCount && i < TAPI_NETWORK_LIST_MAX; ++i) {
    const TapiSystemId& s = p->systemList[i];
    char one[96];
    // snprintf cuts an entry that does not fit and still ends it with a NUL, so a long name can
    // cost the entry its flags but cannot overrun the buffer.
    std::snprintf(one, sizeof one, "%s%03u-%02u:%s:%d%d", i > 0 ? ";" : "",
                  static_cast<unsigned>(s.systemId >> 16),
                  static_cast<unsigned>(s.systemId & 0xFFFF),
                  Text(s.szSystemName, sizeof s.szSystemName).c_str(), s.bHome, s.bForbidden);
    entries += one;
  }
  // The count is the one the record states, not the number of entries listed; the two differ when
  // it exceeds TAPI_NETWORK_LIST_MAX.
  return Record(name, p, sizeof *p, "%u,%s", static_cast<unsigned>(p->entryCount), entries.c_str());
}

// The registration state the service was last given is its current
// network context; the network clients are told of it with the context's
// record.
BOOL Selected(const char* name, TapiEventType type, TapiNetworkInfo* p) {
  // The copy comes before the delivery, so a client that calls TapiGetNetworkInfo while handling
  // the event already gets the new state.
  TapiNetworkContext* ctx = __TapiGetCurrentNetworkContext();
  ctx->networkInfo = *p;
  BOOL result = Info(name, p);
  // Clients receive the address of the context's copy, not of p, so it does not depend on the
  // caller's record; the next selection changes what it points to. The result returned is that of
  // the trace, not of the delivery.
  TapiDeliverEvent(TAPI_NETWORK, type, reinterpret_cast<ULONG>(&ctx->networkInfo), 0);
  return result;
}

}  // namespace

// The network time the service was last given is also its current network
// context.
BOOL TapiSelectNetworkCnf(TapiNetworkInfo* p) {
  return Selected("TapiSelectNetworkCnf", TAPI_EVENT_NETWORK_SELECTCNF, p);
}

BOOL TapiSelectNetworkInd(TapiNetworkInfo* p) {
  return Selected("TapiSelectNetworkInd", TAPI_EVENT_NETWORK_SELECTIND, p);
}
// Gives the caller a copy of its own, which later selections leave alone.
BOOL TapiGetNetworkInfo(TapiNetworkInfo* p) {
  if (p == nullptr) return FALSE;
  *p = __TapiGetCurrentNetworkContext()->networkInfo;
  return TRUE;
}

BOOL TapiSearchNetworkCnf(TapiNetworkList* p) { return List("TapiSearchNetworkCnf", p); }
BOOL TapiSearchNetworkInd(TapiNetworkList* p) { return List("TapiSearchNetworkInd", p); }

// Keeps the same order as Selected: store, record, then deliver the address of the stored copy.
BOOL TapiNetworkRadioInfoInd(TapiNetworkRadioInfo* p) {
  gRadio = *p;
  const BOOL r = Record("TapiNetworkRadioInfoInd", p, sizeof *p, "%u,%u",
                        static_cast<unsigned>(p->rxLevel), static_cast<unsigned>(p->rxQuality));
  TapiDeliverEvent(TAPI_NETWORK, TAPI_EVENT_NETWORK_RADIOINFO_IND, reinterpret_cast<ULONG>(&gRadio),
                   0);
  return r;
}

BOOL TapiGetRadioInfo(TapiNetworkRadioInfo* p) {
  if (p == nullptr) return FALSE;
  *p = gRadio;
  return TRUE;
}

// The error is a plain value with no record behind it, hence the null pointer and zero size.
BOOL TapiNetworkCommonErrorInd(TapiNetworkCommonError error) {
  return Record("TapiNetworkCommonErrorInd", nullptr, 0, "%u", static_cast<unsigned>(error));
}

BOOL TapiNetworkCellInfoInd(TapiNetworkCellInfo* p) {
  return Record("TapiNetworkCellInfoInd", p, sizeof *p, "plmn=%d,lac=%d,rac=%d,cell=%d",
                p->bPLMNChanged, p->bLACChanged, p->bRACChanged, p->bCellChanged);
}

BOOL TapiNetworkHomeZoneInd(TapiNetworkHomeZoneInfo* p) {
  return Record("TapiNetworkHomeZoneInd", p, sizeof *p, "%u,%u,%s",
                static_cast<unsigned>(p->zoneCommand), static_cast<unsigned>(p->zoneType),
                Text(p->zoneTag.szZoneName, sizeof p->zoneTag.szZoneName).c_str());
}

// Updates the context but delivers no event, unlike a selection. The zone is printed signed, so
// offsets below zero keep their sign.
BOOL TapiNetworkNITZInfoInd(TapiNetworkNITZInfo* p) {
  __TapiGetCurrentNetworkContext()->nitzInfo = *p;
  const TapiNetworkTimeAndZone& t = p->networkTimeZone;
  return Record("TapiNetworkNITZInfoInd", p, sizeof *p,
                "id=%d,time=%d,tz=%d,dls=%d,%u/%u/%u %u:%u:%u,zone=%d,dst=%u,s=%s,l=%s,sys=%s,"
                "plmn=%03u-%02u",
                p->bNetworkIdentityAvail, p->bNetworkTimeAvail, p->bNetworkTimeZoneAvail,
                p->bNetworkDLSAvail, static_cast<unsigned>(t.year), static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour),
                static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second),
                static_cast<int>(t.time_zone), static_cast<unsigned>(t.daylightsave),
                Text(p->szShortName, sizeof p->szShortName).c_str(),
                Text(p->szLongName, sizeof p->szLongName).c_str(),
                Text(p->szSystemName, sizeof p->szSystemName).c_str(),
                static_cast<unsigned>(p->nitzSystemId >> 16),
                static_cast<unsigned>(p->nitzSystemId & 0xFFFF));
}

// Only traces the request: no client is called here. A null context is accepted and recorded with
// size 0.
BOOL TapiMakeAndSendNetworkEvent(TapiNetworkContext* pContext, UINT32 eventType) {
  return Record("TapiMakeAndSendNetworkEvent", pContext,
                pContext != nullptr ? sizeof pContext->networkInfo : 0, "%u",
                static_cast<unsigned>(eventType));
}

// Works on the caller's record, not on the current context. On FALSE neither output is written. An
// id of 0x01CC0000 gives 460 and 0.
BOOL TapiGetNetworkCode(const TapiNetworkInfo* pNetworkInfo, UINT16* pMcc, UINT16* pMnc) {
  if (pNetworkInfo == nullptr || pMcc == nullptr || pMnc == nullptr) return FALSE;
  // Without service the id is not used, whatever it holds.
  if (pNetworkInfo->serviceLevel == TAPI_SERVICE_LEVEL_NONE ||
      pNetworkInfo->serviceLevel == TAPI_SERVICE_LEVEL_NO)
    return FALSE;
  *pMcc = (UINT16)(pNetworkInfo->systemId.systemId >> 16);
  *pMnc = (UINT16)(pNetworkInfo->systemId.systemId & 0xFFFF);
  return TRUE;
}
