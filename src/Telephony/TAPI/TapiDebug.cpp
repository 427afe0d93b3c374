// The telephony service's resident debug functions (TapiDebug.h): the name
// tables built from the event catalogue and the call states, the prints of
// events, contexts and records, the configuration switches and the NITZ
// history file.
//
// The history is plain text appended a line at a time; each line is built
// within TAPI_NITZ_LINE_MAX characters. The file is reopened for every
// record and closed again, so a power cut loses at most the record being
// written.
//
// Relies on the telephony service, the file manager, the time manager and
// the system base.
#include "TapiDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "TimeMgr.h"

#define TAPI_NAME_ROW_(name, value) {static_cast<UINT32>(value), #name},
const TapiNameRow tapiEventClassNames[] = {TAPI_EVENT_CLASS_LIST(TAPI_NAME_ROW_)};
const TapiNameRow tapiEventTypeNames[] = {TAPI_EVENT_TYPE_LIST(TAPI_NAME_ROW_)};
const TapiNameRow tapiCallStateNames[] = {TAPI_CALL_STATE_LIST(TAPI_NAME_ROW_)};
#undef TAPI_NAME_ROW_

const int tapiEventClassNameCount = sizeof tapiEventClassNames / sizeof tapiEventClassNames[0];
const int tapiEventTypeNameCount = sizeof tapiEventTypeNames / sizeof tapiEventTypeNames[0];
const int tapiCallStateNameCount = sizeof tapiCallStateNames / sizeof tapiCallStateNames[0];

static_assert(sizeof tapiEventClassNames / sizeof tapiEventClassNames[0] == 17);
static_assert(sizeof tapiEventTypeNames / sizeof tapiEventTypeNames[0] == 139);
static_assert(sizeof tapiCallStateNames / sizeof tapiCallStateNames[0] == 11);

namespace {

constexpr const char* kUnknown = "Unknown Plz check this";
constexpr const char* kUnknownType = "Unknown Event Type, Plz check this";
constexpr const char* kStartLine = "\n\n--------   Start to record NITZ history after rebooting ";

constexpr UINT32 Code(UINT32 mask) { return SYS_DEBUG_CODE(mask, MID_TAPI); }

const char* Find(const TapiNameRow* table, int count, UINT32 value, const char* unknown) {
  for (int i = 0; i < count; ++i)
    if (table[i].value == value) return table[i].name;
  return unknown;
}

// A text field bounded by its size, as a printable string.
struct Field {
  char text[64];
  Field(const char* field, size_t size) {
    size_t n = strnlen(field, size);
    if (n > sizeof text - 1) n = sizeof text - 1;
    std::memcpy(text, field, n);
    text[n] = 0;
  }
};

// The NITZ record text of the context, by what is available.
void NitzText(const TapiNetworkNITZInfo& n, char* out, size_t size) {
  const TapiNetworkTimeAndZone& t = n.networkTimeZone;
  Field shortName(n.szShortName, sizeof n.szShortName);
  Field longName(n.szLongName, sizeof n.szLongName);
  char name[160];
  if (n.bNetworkIdentityAvail)
    std::snprintf(name, sizeof name, "[NetworkName : (S)%s, (L)%s]", shortName.text, longName.text);
  else
    std::snprintf(name, sizeof name, "[NetworkName : N/A]");
  char dls[32];
  if (n.bNetworkDLSAvail)
    std::snprintf(dls, sizeof dls, "[DLS : %1d]", static_cast<int>(t.daylightsave));
  else
    std::snprintf(dls, sizeof dls, "[DLS: N/A]");
  if (n.bNetworkTimeAvail) {
    std::snprintf(out, size, "[NITZ Info][%4d/%02d/%02d - %02d:%02d:%02d][TZ : %3d]%s%s",
                  t.year + 2000, t.month, t.day, t.hour, t.minute, t.second, t.time_zone, dls,
                  name);
  } else if (n.bNetworkTimeZoneAvail) {
    std::snprintf(out, size, "[NITZ Info][No Time info.][TZ : %3d]%s%s", t.time_zone, dls, name);
  } else if (n.bNetworkIdentityAvail) {
    std::snprintf(out, size, "[NITZ Info][No Time info.][TZ : N/A][DLS : N/A]%s", name);
  } else {
    std::snprintf(out, size, "[No NITZ Info.]");
  }
}

// A history line: built within the line bound; a longer one is a fault of
// the caller's text, reported and cut.
size_t Line(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
size_t Line(char* out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(out, TAPI_NITZ_LINE_MAX, format, ap);
  va_end(ap);
  if (n < 0) {
    out[0] = 0;
    return 0;
  }
  ASSERT_TEXT(n < TAPI_NITZ_LINE_MAX, "nitz history line < 300");
  return static_cast<size_t>(n < TAPI_NITZ_LINE_MAX ? n : TAPI_NITZ_LINE_MAX - 1);
}

// The history file, opened to append (or emptied once it has grown past
// its restart size, or created); INVALID_HOBJ when it cannot be had.
HFile OpenHistory() {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(TAPI_NITZ_HISTORY_FILE, &attr))
    return FmCreateFile(TAPI_NITZ_HISTORY_FILE, FM_WRITE);
  if (attr.fileSize <= TAPI_NITZ_HISTORY_RESTART_SIZE)
    return FmOpenFile(TAPI_NITZ_HISTORY_FILE, FM_APPEND);
  return FmOpenFile(TAPI_NITZ_HISTORY_FILE, FM_WRITE | FM_TRUNCATE);
}

bool HistoryWanted() {
  return _SysGetDebugLevel() > 0 &&
         SysGetModuleStatus(MID_FILEMGR) == SYS_MODULE_STATUS_INITIALIZED;
}

BOOL SetConfig(const char* function, INT32 item, INT32 value) {
  SysDebugPrintf(Code(TAPI_DEBUG_CONFIG), "%s : Start\n", function);
  BOOL ok = TapiConfigSetQuery(item, 0, value);
  if (ok) SysDebugPrintf(Code(TAPI_DEBUG_CONFIG), "%s : Success (%d)\n", function, value);
  return ok;
}

}  // namespace

// ---- Names --------------------------------------------------------------------------------------

const char* __TapiGetEventClass(UINT32 value) {
  return Find(tapiEventClassNames, tapiEventClassNameCount, value, kUnknown);
}

const char* __TapiGetEventType(UINT32 value) {
  return Find(tapiEventTypeNames, tapiEventTypeNameCount, value, kUnknownType);
}

const char* __TapiGetCallState(UINT32 value) {
  return Find(tapiCallStateNames, tapiCallStateNameCount, value, kUnknown);
}

// ---- Prints -------------------------------------------------------------------------------------

void _TapiPrintEventInfo(UINT32 code, const TapiEvent* event) {
  if (!REQUIRE(event != NULL)) return;
  SysDebugPrintf(code, "_TapiPrintEventInfo : id=%05d, eventClass=%s(%d), eventType=%s(%d) \n",
                 static_cast<int>(event->id), __TapiGetEventClass(event->eventClass),
                 static_cast<int>(event->eventClass), __TapiGetEventType(event->eventType),
                 static_cast<int>(event->eventType));
  // The parameters are printed as the target's 32-bit words.
  SysDebugPrintf(code, "_TapiPrintEventInfo : param1 (%d)\n", static_cast<int>(event->param1));
  SysDebugPrintf(code, "_TapiPrintEventInfo : param2 (0x%x)\n",
                 static_cast<unsigned>(event->param2));
}

void _TapiPrintCallInfo(UINT32 code, HCall hCall) {
  const _TapiCallContext* c = TapiCheckAndGetCallContext(hCall);
  if (c == nullptr) {
    SysDebugPrintf(code, "_TapiPrintCallHandleInfo: hCall=%d, Invalid Context \n",
                   static_cast<int>(hCall));
    return;
  }
  const TapiClient* client = c->pClient;
  const TapiCallInfo& i = c->callInfo;
  Field number(i.szNumber, sizeof i.szNumber);
  SysDebugPrintf(code, "_TapiPrintCallInfo : hCall=%d, callNo=%d, type=%d\n",
                 static_cast<int>(c->hCall), static_cast<int>(c->callNo),
                 static_cast<int>(c->type));
  SysDebugPrintf(code, "_TapiPrintCallInfo : client eventClass=%s(%d)\n",
                 client != nullptr ? __TapiGetEventClass(client->eventClass) : "none",
                 client != nullptr ? static_cast<int>(client->eventClass) : -1);
  SysDebugPrintf(code, "_TapiPrintCallInfo : client hEventHandler=%d\n",
                 client != nullptr ? static_cast<int>(client->hEventHandler) : -1);
  SysDebugPrintf(code, "_TapiPrintCallInfo : client moduleId=0x%x\n",
                 client != nullptr ? static_cast<unsigned>(client->moduleId) : 0u);
  SysDebugPrintf(code, "_TapiPrintCallInfo : callState=%s(%d)\n", __TapiGetCallState(i.callState),
                 static_cast<int>(i.callState));
  SysDebugPrintf(code, "_TapiPrintCallInfo : callType=%d\n", static_cast<int>(i.callType));
  SysDebugPrintf(code, "_TapiPrintCallInfo : cause=%d\n", static_cast<int>(i.cause));
  SysDebugPrintf(code, "_TapiPrintCallInfo : bOriginated=%d\n", static_cast<int>(i.bOriginated));
  SysDebugPrintf(code, "_TapiPrintCallInfo : szNumber=%s\n", number.text);
}

void _TapiPrintAllCallInfo(UINT32 code) {
  for (HCall h = 0; h < TAPI_CALL_CONTEXT_MAX; ++h) _TapiPrintCallInfo(code, h);
}

void _TapiPrintDetailCallInfo(const TapiCallInfo* i) {
  if (i == nullptr) return;
  Field number(i->szNumber, sizeof i->szNumber);
  SysDebugPrintf(Code(TAPI_DEBUG_CALL),
                 "_TapiPrintDetailCallInfo: callState=%s(%d), callType=%d, cause=%d, "
                 "bOriginated=%d, szNumber=%s\n",
                 __TapiGetCallState(i->callState), static_cast<int>(i->callState),
                 static_cast<int>(i->callType), static_cast<int>(i->cause),
                 static_cast<int>(i->bOriginated), number.text);
}

void _TapiPrintCallContextInfo(const _TapiCallContext* c) {
  if (c == nullptr) {
    SysDebugPrintf(Code(TAPI_DEBUG_CALL), "_TapiPrintCallContextInfo: pCallContext is NULLL\n");
    return;
  }
  SysDebugPrintf(
      Code(TAPI_DEBUG_CALL), "_TapiPrintCallContextInfo: bUsed=%d, hCall=%d, callNo=%d\n",
      static_cast<int>(c->bUsed), static_cast<int>(c->hCall), static_cast<int>(c->callNo));
  _TapiPrintDetailCallInfo(&c->callInfo);
}

void _TapiPrintCallContextTable() {
  for (int i = 0; i < TAPI_CALL_CONTEXT_MAX; ++i) {
    SysDebugPrintf(Code(TAPI_DEBUG_CALL), "_TapiPrintCallContextTable: (%d) th context\n", i);
    _TapiPrintCallContextInfo(TapiCheckAndGetCallContext(i));
  }
}

void _TapiPrintClientInfo(UINT32 code, const TapiClient* client) {
  if (client == nullptr) {
    SysDebugPrintf(code, "_TapiPrintClientInfo : no client\n");
    return;
  }
  SysDebugPrintf(code,
                 "_TapiPrintClientInfo : eventClass=%s(%d), hEventHandler=%d, moduleId=0x%x\n",
                 __TapiGetEventClass(client->eventClass), static_cast<int>(client->eventClass),
                 static_cast<int>(client->hEventHandler), static_cast<unsigned>(client->moduleId));
}

void _TapiPrintNetworkInfo(UINT32 code, const TapiNetworkInfo* n) {
  if (n == nullptr) return;
  const TapiSystemId& s = n->systemId;
  Field name(s.szSystemName, sizeof s.szSystemName);
  Field spn(s.szSpn, sizeof s.szSpn);
  SysDebugPrintf(code,
                 "_TapiPrintNetworkInfo : serviceLevel=%d, serviceType=%d, psServiceType=%d\n",
                 n->serviceLevel, n->serviceType, n->psSeviceType);
  SysDebugPrintf(code,
                 "_TapiPrintNetworkInfo : systemType=%d, systemId=[%03d][%03d], bHome=%d, "
                 "bForbidden=%d\n",
                 s.systemType, static_cast<int>(s.systemId >> 16),
                 static_cast<int>(s.systemId & 0xFFFF), static_cast<int>(s.bHome),
                 static_cast<int>(s.bForbidden));
  SysDebugPrintf(code, "_TapiPrintNetworkInfo : szSystemName=%s, szSpn=%s\n", name.text, spn.text);
  SysDebugPrintf(code, "_TapiPrintNetworkInfo : bRoaming=%d, bDisplaySpn=%d, bDisplayRplmn=%d\n",
                 static_cast<int>(n->bRoaming), static_cast<int>(n->bDisplaySpn),
                 static_cast<int>(n->bDisplayRplmn));
  SysDebugPrintf(code, "_TapiPrintNetworkInfo : registrationFail state=%d, cause=%d\n",
                 n->registrationFail.state, n->registrationFail.cause);
}

void _TapiPrintNetworkContext(UINT32 code, const TapiNetworkContext* c) {
  if (c == nullptr) {
    SysDebugPrintf(code, "_TapiPrintNetworkContext : no network context\n");
    return;
  }
  _TapiPrintNetworkInfo(code, &c->networkInfo);
  char text[TAPI_NITZ_LINE_MAX];
  NitzText(c->nitzInfo, text, sizeof text);
  SysDebugPrintf(code, "_TapiPrintNetworkContext : bFirstNITZ=%d, %s\n",
                 static_cast<int>(c->bFirstNITZ), text);
}

void _TapiPrintNetTextInfo(UINT32 code, const TapiNetText* t) {
  if (t == nullptr) return;
  const TapiNetTextHeader& h = t->header;
  Field orig(h.origAddress.szAddress, sizeof h.origAddress.szAddress);
  Field dest(h.destAddress.szAddress, sizeof h.destAddress.szAddress);
  SysDebugPrintf(code, "_TapiPrintNetTextInfo : msgType=%d, hNetText=%d, bearer=%d\n",
                 static_cast<int>(t->msgType), static_cast<int>(t->hNetText),
                 static_cast<int>(t->bearer));
  SysDebugPrintf(code, "_TapiPrintNetTextInfo : orig=%s, dest=%s, msgRef=%d\n", orig.text,
                 dest.text, h.msgRef);
  SysDebugPrintf(code, "_TapiPrintNetTextInfo : msgStatus=%d, pid=%d, class=%d, alphabet=%d\n",
                 h.msgStatus, h.pid, h.dcs.classType, h.dcs.alphabetType);
  SysDebugPrintf(code, "_TapiPrintNetTextInfo : msgLength=%d, nUDH=%d\n", t->msgLength, t->nUDH);
}

void _TapiPrintConfigInfo(UINT32 code) {
  const TapiConfigState* c = TapiGetCurrentConfigState();
  if (c == nullptr) return;
  SysDebugPrintf(code, "AOMode = %d\n", static_cast<int>(c->AOMode));
  SysDebugPrintf(code, "secondaryPDPC = %d\n", static_cast<int>(c->secondaryPDPC));
  SysDebugPrintf(code, "ciphering = %d\n", static_cast<int>(c->ciphering));
}

// ---- Configuration ------------------------------------------------------------------------------

BOOL _TapiSetConfigAO(INT32 mode) {
  return SetConfig("_TapiSetConfigAO", TAPI_CONFIG_ITEM_AOMODE, mode);
}

BOOL _TapiSetConfigSecondaryPDPC(INT32 value) {
  return SetConfig("_TapiSetConfigSecondaryPDPC", TAPI_CONFIG_ITEM_SECONDARY_PDPC, value);
}

BOOL _TapiSetConfigCiphering(INT32 value) {
  return SetConfig("_TapiSetConfigCiphering", TAPI_CONFIG_ITEM_CIPHERING, value);
}

// ---- NITZ history -------------------------------------------------------------------------------

void _TapiMakeNITZRecord(TapiNetworkContext* networkContext) {
  if (networkContext == nullptr || _SysGetDebugLevel() == 0) return;
  char text[TAPI_NITZ_LINE_MAX];
  NitzText(networkContext->nitzInfo, text, sizeof text);
  __TapiMakePhoneRecord(networkContext, text);
}

void __TapiMakePhoneRecord(TapiNetworkContext* networkContext, const char* text) {
  if (networkContext == nullptr || text == nullptr || text[0] == 0 || !HistoryWanted()) return;
  HFile h = OpenHistory();
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(Code(TAPI_DEBUG_NETWORK), "__TapiMakePhoneRecord: %s cannot be opened\n",
                   TAPI_NITZ_HISTORY_FILE);
    return;
  }
  char line[TAPI_NITZ_LINE_MAX];
  if (!networkContext->bFirstNITZ) {
    networkContext->bFirstNITZ = TRUE;
    size_t n = Line(line, "%s", kStartLine);
    FmWriteFile(h, line, static_cast<UINT32>(n));
  }
  TmDateTime now;
  std::memset(&now, 0, sizeof now);
  TmSecondsToDateTime(TmGetLocalTime(), &now);
  const TapiSystemId& s = networkContext->networkInfo.systemId;
  size_t n =
      Line(line,
           "\n[%4d/%02d/%02d - %02d:%02d:%02d][Curr N/W - SysType: %2d, SysId:[%03d][%03d]] "
           "%s",
           static_cast<int>(now.year), static_cast<int>(now.month), static_cast<int>(now.day),
           static_cast<int>(now.hour), static_cast<int>(now.minute), static_cast<int>(now.second),
           static_cast<int>(s.systemType), static_cast<int>(s.systemId >> 16),
           static_cast<int>(s.systemId & 0xFFFF), text);
  FmWriteFile(h, line, static_cast<UINT32>(n));
  FmCloseFile(h);
}
