// Supplementary-service events of the stand-in of the telephony
// service (TapiService.h): each records
// "Name(event,ind=flag,type=ssType,cause=ssCause,n=numberOfParameter)" with
// a copy of the shared SS record; the indication flag set by
// __TapiSetIndEventFlag belongs to the next SS event only.
//
// Relies on the service's trace (TelSvcInternal.h).
#include "TelSvcInternal.h"

namespace {

BOOL gIndEventFlag = FALSE;

BOOL SsEvent(const char* name, TapiSSInfo* p, UINT32 eventType) {
  BOOL ind = gIndEventFlag;
  gIndEventFlag = FALSE;
  return telsvc::Record(name, p, sizeof *p, "%u,ind=%d,type=%u,cause=%u,n=%d",
                        static_cast<unsigned>(eventType), ind, static_cast<unsigned>(p->ssType),
                        static_cast<unsigned>(p->ssCause), static_cast<int>(p->numberOfParameter));
}

}  // namespace

void __TapiSetIndEventFlag() { gIndEventFlag = TRUE; }

#define TAPI_SS_SERVICE_DEFINITION_(name) \
  BOOL name(TapiSSInfo* pSSInfo, UINT32 eventType) { return SsEvent(#name, pSSInfo, eventType); }
TAPI_SS_SERVICE_FUNCTION_LIST(TAPI_SS_SERVICE_DEFINITION_)
#undef TAPI_SS_SERVICE_DEFINITION_
