// AT hand-over requests of the stand-in of the telephony service
// (TapiService.h): each records its request with a copy of the record. The
// password of a phonebook status request is never put in the trace line.
//
// Relies on the service's trace (TelSvcInternal.h).
#include "TelSvcInternal.h"

using telsvc::Record;
using telsvc::Text;

BOOL TapiATPbQueryStatusInd(TapiATPbQueryStatusInfo* p) {
  return Record("TapiATPbQueryStatusInd", p, sizeof *p, "read=%d,dev=%u", p->bReadCmd,
                static_cast<unsigned>(p->device));
}

BOOL TapiATPbWriteInd(TapiATPbWriteInfo* p) {
  const TapiATPbRecord& r = p->record;
  return Record("TapiATPbWriteInd", p, sizeof *p, "test=%d,dev=%u,type=%u,index=%d,%s,%d,%s",
                p->bTestCmd, static_cast<unsigned>(p->device), static_cast<unsigned>(p->writeType),
                static_cast<int>(r.index), Text(r.szNumber, sizeof r.szNumber).c_str(),
                static_cast<int>(r.numberType), Text(r.szText, sizeof r.szText).c_str());
}

BOOL TapiATPbReadInd(TapiATPbReadInfo* p) {
  return Record("TapiATPbReadInd", p, sizeof *p, "test=%d,dev=%u,%d..%d", p->bTestCmd,
                static_cast<unsigned>(p->device), static_cast<int>(p->fromIndex),
                static_cast<int>(p->toIndex));
}

BOOL TapiATPbReqRecordInd(TapiATPbReqRecordInfo* p) {
  return Record("TapiATPbReqRecordInd", p, sizeof *p, "%d", static_cast<int>(p->count));
}

BOOL TapiATPbFindInd(TapiATPbFindInfo* p) {
  return Record("TapiATPbFindInd", p, sizeof *p, "test=%d,dev=%u,%s", p->bTestCmd,
                static_cast<unsigned>(p->device), Text(p->szName, sizeof p->szName).c_str());
}

BOOL TapiATMSISDNReqInd() { return Record("TapiATMSISDNReqInd", nullptr, 0, "%s", ""); }

BOOL TapiATGenerateSmsInd(TapiATSmsInfo* p) {
  return Record("TapiATGenerateSmsInd", p, sizeof *p, "box=%s,%s",
                Text(p->ibox, sizeof p->ibox).c_str(),
                Text(p->szNumber, sizeof p->szNumber).c_str());
}

BOOL TapiSetNetworkMode(INT32 mode) {
  return Record("TapiSetNetworkMode", nullptr, 0, "%d", static_cast<int>(mode));
}
