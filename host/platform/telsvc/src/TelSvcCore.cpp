// The stand-in of the telephony service (TelSvc.h): the bounded trace and
// its result overrides, the port table with the start of the port and of
// the network, the call and network-text contexts, the applications' call
// requests through the port table, the shared SS record, the network
// context, the offline mode and the configuration state.
//
// The trace is shared by kernel tasks that run one at a time; its lock only
// keeps the host's view of the containers consistent.
//
// Relies on the telephony API's records.
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "TelSvcInternal.h"

namespace {

// Guards gEntries, gDropped and gResults only; the port table, the contexts and the other records
// below are used without it. It is not recursive, so no function may call Record or ResultOf while
// holding it.
std::mutex gLock;
// Null until the first Record, which creates it; readers take null as an empty trace.
std::deque<TapiTraceEntry>* gEntries;
size_t gDropped = 0;
std::map<std::string, BOOL>* gResults;

TapiFuncTable gFuncTable;
// A context's hCall is its index in its pool, and bUsed marks the slot as taken. An all-zero slot
// is therefore a free one.
_TapiCallContext gCallContexts[TAPI_CALL_CONTEXT_MAX];
_TapiCallContext gNetTextContexts[TAPI_SVC_NETTEXT_CONTEXT_MAX];
TapiSSInfo gSSInfo;
TapiNetworkContext gNetworkContext;
TapiOfflineMode gOfflineMode = TAPI_NETWORK_OFFLINE_MODE_OFF;
TapiConfigState gConfigState;

constexpr INT32 kNoCallNo = -2;  // a context whose call number is not set yet

// No broadcast channel is wanted; the setting is what makes the
// short-message side read the SIM's message records, which it needs to
// store a received message on the card.
void ApplyBroadcastSettings() {
  // The table entry is called without a null test here, so both callers check it first.
  TapiNetTextCBSetting cb;
  std::memset(&cb, 0, sizeof cb);
  cb.lang = TAPI_NETTEXT_CBS_LANG_UNSPECIFIED;
  gFuncTable.pSetNetTextCBSettingProc(&cb);
}

}  // namespace

namespace telsvc {

// A name with no override answers TRUE, so functions succeed unless a test has set otherwise.
BOOL ResultOf(const char* name) {
  std::lock_guard<std::mutex> lk(gLock);
  if (gResults == nullptr) return TRUE;
  auto it = gResults->find(name);
  return it == gResults->end() ? TRUE : it->second;
}

// Formatting and copying happen before the lock is taken. Arguments longer than 511 characters are
// cut in the line. The record's bytes are copied, so the caller may change or release its buffer
// afterwards.
BOOL Record(const char* name, const void* record, size_t size, const char* format, ...) {
  char args[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(args, sizeof args, format, ap);
  va_end(ap);
  TapiTraceEntry e;
  e.line = std::string(name) + "(" + args + ")";
  if (record != nullptr && size > 0) {
    const UINT8* p = static_cast<const UINT8*>(record);
    e.record.assign(p, p + size);
  }
  {
    std::lock_guard<std::mutex> lk(gLock);
    if (gEntries == nullptr) gEntries = new std::deque<TapiTraceEntry>();
    // At the limit the oldest entry goes and is counted, so the trace holds the latest
    // TAPI_TRACE_MAX calls.
    if (gEntries->size() >= static_cast<size_t>(TAPI_TRACE_MAX)) {
      gEntries->pop_front();
      ++gDropped;
    }
    gEntries->push_back(std::move(e));
  }
  // Asked only after the block above has released gLock, because ResultOf takes it again. An
  // override changes the answer, not whether the call is traced.
  return ResultOf(name);
}

INT32 CallNoOf(const _TapiCallContext* ctx) { return ctx != nullptr ? ctx->callNo : -1; }

void Release(_TapiCallContext* ctx) {
  // Zeroing clears bUsed, which is what returns the slot to its pool. It also wipes the handle,
  // call number and event data, so callers must read what they still need beforehand, as
  // TapiNetTextIncom does with the message handle and type.
  if (ctx != nullptr) std::memset(ctx, 0, sizeof *ctx);
}

UINT32 CallClassOf(const _TapiCallContext* ctx) {
  if (ctx == nullptr) return 0;
  switch (ctx->type) {
    case TAPI_CONTEXT_TYPE_VOICE_CALL:
      return TAPI_CALL_VOICE;
    case TAPI_CONTEXT_TYPE_DATA_CALL:
      return TAPI_CALL_DATA;
    case TAPI_CONTEXT_TYPE_VIDEO_CALL:
      return TAPI_CALL_VIDEO;
    default:
      return 0;
  }
}

std::string Text(const char* field, size_t size) {
  // strnlen stops at the field's size, so a field filled to its last byte without a terminator is
  // not read past its end.
  return std::string(field, strnlen(field, size));
}

}  // namespace telsvc

using telsvc::Record;

BOOL TapiServiceStart(BOOL (*portInitialize)()) {
  // Cleared before the port's start runs, so that entries set during it survive and those left out
  // stay null, which the functions below test for.
  std::memset(&gFuncTable, 0, sizeof gFuncTable);
  return portInitialize != nullptr ? portInitialize() : FALSE;
}

BOOL TapiServiceStartNetwork() {
  TapiFuncTable& t = gFuncTable;
  // All three entries are tested before the first is called, so a missing one leaves the network
  // start undone rather than half done.
  const BOOL ready = t.pInitNetworkProc != nullptr && t.pStartupNetworkProc != nullptr &&
                     t.pSetNetTextCBSettingProc != nullptr;
  Record("TapiServiceStartNetwork", nullptr, 0, "%d", ready);
  if (!ready) return FALSE;
  t.pInitNetworkProc();
  TapiStartupNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  info.bAutoSelection = TRUE;
  info.bPoweronGprsAttach = TRUE;
  info.networkOrder = TAPI_NETWORK_AUTOMATIC_ORDER;
  info.serviceDomain = TAPI_SERVICE_DOMAIN_COMBINED;
  info.networkMode = TAPI_NETWORK_MODE_GSM;  // GSM 900 and DCS 1800
  info.subscriptionMode = TAPI_NETWORK_SUBSCRIP_AVAILABLE;
  info.offlineMode = TAPI_NETWORK_OFFLINE_MODE_OFF;
  t.pStartupNetworkProc(&info);
  ApplyBroadcastSettings();
  return TRUE;
}

BOOL TapiServiceSimReady() {
  const BOOL ready = gFuncTable.pSetNetTextCBSettingProc != nullptr;
  Record("TapiServiceSimReady", nullptr, 0, "%d", ready);
  if (ready) ApplyBroadcastSettings();
  return ready;
}

TapiFuncTable* TapiGetFuncTable() { return &gFuncTable; }

_TapiCallContext* TapiCreateContext(UINT8 type) {
  _TapiCallContext* pool = nullptr;
  int n = 0;
  // A type of neither kind leaves n at 0, so the search below finds nothing and the answer is
  // null.
  if (type >= TAPI_CONTEXT_TYPE_VOICE_CALL && type <= TAPI_CONTEXT_TYPE_VIDEO_CALL) {
    pool = gCallContexts;
    n = TAPI_CALL_CONTEXT_MAX;
  } else if (type == TAPI_CONTEXT_TYPE_NETTEXT) {
    pool = gNetTextContexts;
    n = TAPI_SVC_NETTEXT_CONTEXT_MAX;
  }
  _TapiCallContext* ctx = nullptr;
  for (int i = 0; i < n && ctx == nullptr; ++i) {
    if (pool[i].bUsed) continue;
    ctx = &pool[i];
    std::memset(ctx, 0, sizeof *ctx);
    ctx->type = static_cast<TapiContextType>(type);
    ctx->bUsed = TRUE;
    ctx->hCall = i;
    ctx->callNo = kNoCallNo;
  }
  if (!telsvc::ResultOf("TapiCreateContext")) ctx = nullptr;  // a test's refusal
  Record("TapiCreateContext", nullptr, 0, "%u,%d", static_cast<unsigned>(type),
         ctx != nullptr ? static_cast<int>(ctx->hCall) : -1);
  return ctx;
}

void TapiDestroyContext(_TapiCallContext* pContext) {
  // Traced before the release, which would wipe the handle. Call and network-text contexts are
  // numbered separately, so the same number can stand for one of either pool.
  Record("TapiDestroyContext", nullptr, 0, "%d",
         pContext != nullptr ? static_cast<int>(pContext->hCall) : -1);
  telsvc::Release(pContext);
}

_TapiCallContext* TapiFindCallContextByCallNo(INT32 callNo) {
  // Every new context carries this value, so a search for it would return whichever unnumbered
  // call came first.
  if (callNo == kNoCallNo) return nullptr;
  for (_TapiCallContext& c : gCallContexts)
    if (c.bUsed && c.callNo == callNo) return &c;
  return nullptr;
}

_TapiCallContext* TapiCheckAndGetCallContext(HCall hCall) {
  // Handle 0 is valid. A handle is only a slot index and is used again after its context is
  // released, so it must not be kept beyond its call.
  if (hCall < 0 || hCall >= TAPI_CALL_CONTEXT_MAX) return nullptr;
  return gCallContexts[hCall].bUsed ? &gCallContexts[hCall] : nullptr;
}

// ---- Calls of applications ----------------------------------------------------------------------

HCall TapiSetupCall(const char* szNumber, TapiCallType callType, TapiIdentityMode identity) {
  // The count stops at TAPI_SETUP_NUMBER_SIZE; reaching it means no terminator was found, and the
  // number is refused rather than shortened. A null or empty number gives 0 and is refused too.
  const size_t n = szNumber != nullptr ? strnlen(szNumber, TAPI_SETUP_NUMBER_SIZE) : 0;
  const bool usable = n > 0 && n < static_cast<size_t>(TAPI_SETUP_NUMBER_SIZE) &&
                      (callType == TAPI_CALL_TYPE_VOICE || callType == TAPI_CALL_TYPE_E911) &&
                      gFuncTable.pSetupCallProc != nullptr;
  // An unusable request takes no slot. Emergency calls also get a voice context, so CallClassOf
  // puts them in the voice class.
  _TapiCallContext* ctx = usable ? TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL) : nullptr;
  Record("TapiSetupCall", nullptr, 0, "%s,%u,%u,%d", usable ? std::string(szNumber, n).c_str() : "",
         static_cast<unsigned>(callType), static_cast<unsigned>(identity),
         ctx != nullptr ? static_cast<int>(ctx->hCall) : -1);
  if (ctx == nullptr) return -1;
  // Kept apart from the context, because the port may release and zero it during the set-up call.
  const HCall h = ctx->hCall;
  TapiSetupCallInfo info;
  std::memset(&info, 0, sizeof info);
  info.callType = callType;
  info.identityMode = identity;
  std::memcpy(info.szNumber, szNumber, n);
  // The context's copy is cut to fit its field; the zeroing in TapiCreateContext leaves the
  // terminator behind it.
  std::memcpy(ctx->szNumber, szNumber, n < sizeof ctx->szNumber ? n : sizeof ctx->szNumber - 1);
  std::memcpy(ctx->callInfo.szNumber, ctx->szNumber, sizeof ctx->callInfo.szNumber);
  ctx->callInfo.callType = callType;
  // Filled in before the port is called, so anything it reports during the call finds the
  // originating state.
  ctx->callInfo.callState = TAPI_CALL_STATE_ORIG;
  ctx->callInfo.bOriginated = TRUE;
  // On FALSE, bUsed tells whether the port has already released the context. The handle alone
  // would not do: for h = 0 a zeroed slot still matches.
  if (!gFuncTable.pSetupCallProc(ctx, &info)) {
    // The port ended the set-up without reporting it (a set-up while a
    // silent redial runs): the context was not handed on.
    if (ctx->bUsed && ctx->hCall == h) TapiDestroyContext(ctx);
    return -1;
  }
  // An error the port reported at once has already given the context back;
  // its event is on its way to the application.
  return h;
}

BOOL TapiAnswerCall(HCall hCall) {
  _TapiCallContext* ctx = TapiCheckAndGetCallContext(hCall);
  // Only an incoming call can be answered. The state is not changed here, and a refused request is
  // still traced.
  const BOOL ok = ctx != nullptr && gFuncTable.pAnswerCallProc != nullptr &&
                  ctx->callInfo.callState == TAPI_CALL_STATE_INCOM;
  Record("TapiAnswerCall", nullptr, 0, "%d,%d", static_cast<int>(hCall),
         ctx != nullptr ? static_cast<int>(ctx->callNo) : -1);
  return ok && gFuncTable.pAnswerCallProc(ctx, ctx->callNo);
}

BOOL TapiReleaseCall(HCall hCall) {
  _TapiCallContext* ctx = TapiCheckAndGetCallContext(hCall);
  // A call already ending is refused, so the port is not asked twice.
  const BOOL ok = ctx != nullptr && gFuncTable.pReleaseCallProc != nullptr &&
                  ctx->callInfo.callState != TAPI_CALL_STATE_ENDING;
  Record("TapiReleaseCall", nullptr, 0, "%d,%d", static_cast<int>(hCall),
         ctx != nullptr ? static_cast<int>(ctx->callNo) : -1);
  if (!ok) return FALSE;
  const TapiCallState before = ctx->callInfo.callState;
  // Set before the port call, since the port may release the context within it; a later write
  // could mark a freed slot.
  ctx->callInfo.callState = TAPI_CALL_STATE_ENDING;
  // The end itself comes later, as the call's end event.
  const BOOL r = gFuncTable.pReleaseCallProc(ctx, ctx->callNo, TAPI_CAUSE_SUCCESS);
  // The port refused, so the old state returns, provided the slot still holds this call.
  if (!r && ctx->bUsed && ctx->hCall == hCall) ctx->callInfo.callState = before;
  return r;
}

BOOL TapiGetCallInfo(HCall hCall, TapiCallInfo* pInfo) {
  const _TapiCallContext* ctx = TapiCheckAndGetCallContext(hCall);
  if (ctx == nullptr || pInfo == nullptr) return FALSE;
  *pInfo = ctx->callInfo;
  return TRUE;
}

TapiSSInfo* TapiGetSSInfo() { return &gSSInfo; }

TapiNetworkContext* __TapiGetCurrentNetworkContext() { return &gNetworkContext; }

BOOL TapiGetOfflineMode(TapiOfflineMode* pMode) {
  if (pMode == nullptr) return FALSE;
  *pMode = gOfflineMode;
  return TRUE;
}

TapiConfigState* TapiGetCurrentConfigState() { return &gConfigState; }

// An unknown item changes nothing and answers FALSE. arg is only traced, and an override for this
// name has no effect because Record's answer is not used.
BOOL TapiConfigSetQuery(INT32 item, INT32 arg, INT32 value) {
  BOOL ok = TRUE;
  switch (item) {
    case 64:
      gConfigState.AOMode = value;
      break;
    case 66:
      gConfigState.secondaryPDPC = value;
      break;
    case 67:
      gConfigState.ciphering = value;
      break;
    default:
      ok = FALSE;
  }
  Record("TapiConfigSetQuery", nullptr, 0, "%d,%d,%d", static_cast<int>(item),
         static_cast<int>(arg), static_cast<int>(value));
  return ok;
}

// ---- For tests ----------------------------------------------------------------------------------

std::vector<TapiTraceEntry> TapiTraceEntries() {
  // Returns a copy made under the lock, so callers can walk it while new entries arrive.
  std::lock_guard<std::mutex> lk(gLock);
  return gEntries != nullptr ? std::vector<TapiTraceEntry>(gEntries->begin(), gEntries->end())
                             : std::vector<TapiTraceEntry>();
}

size_t TapiTraceDropped() {
  std::lock_guard<std::mutex> lk(gLock);
  return gDropped;
}

std::vector<std::string> TapiTraceLines() {
  std::vector<std::string> out;
  for (const TapiTraceEntry& e : TapiTraceEntries()) out.push_back(e.line);
  return out;
}

// Matches the start of the line: "TapiServiceStart" also finds "TapiServiceStartNetwork(1)", while
// "TapiServiceStart(" does not. An empty prefix matches every line.
std::vector<std::string> TapiTraceLinesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const TapiTraceEntry& e : TapiTraceEntries())
    if (e.line.compare(0, prefix.size(), prefix) == 0) out.push_back(e.line);
  return out;
}

// Result overrides are kept; only the entries and the dropped count are reset.
void TapiTraceClear() {
  std::lock_guard<std::mutex> lk(gLock);
  if (gEntries != nullptr) gEntries->clear();
  gDropped = 0;
}

void TapiSvcSetResult(const std::string& name, BOOL result) {
  std::lock_guard<std::mutex> lk(gLock);
  if (gResults == nullptr) gResults = new std::map<std::string, BOOL>();
  (*gResults)[name] = result;
}

void TapiSvcSetOfflineMode(TapiOfflineMode mode) { gOfflineMode = mode; }

// Counts by bUsed, so calls without a number yet are included.
int TapiSvcLiveCallContexts() {
  int n = 0;
  for (const _TapiCallContext& c : gCallContexts) n += c.bUsed ? 1 : 0;
  return n;
}

int TapiSvcLiveNetTextContexts() {
  int n = 0;
  for (const _TapiCallContext& c : gNetTextContexts) n += c.bUsed ? 1 : 0;
  return n;
}
