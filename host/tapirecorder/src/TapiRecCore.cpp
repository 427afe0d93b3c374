// The recording stand-in of the telephony service (TapiRecorder.h): the
// trace and its result overrides, the port table and its start, the call
// and network-text contexts, the shared SS record, the network context, the
// offline mode and the configuration state.
//
// The trace is shared by kernel tasks that run one at a time; its lock only
// keeps the host's view of the containers consistent.
//
// Relies on the telephony API's records.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "TapiRecInternal.h"

namespace {

// Holds the state of the recording service in static storage and serves both the ports and the
// tests from it. Record formats an event, appends it to the trace and then looks up the result to
// answer. Contexts come from two fixed pools in which bUsed marks a taken slot: TapiCreateContext
// claims one and Release zeroes it. The lock covers the trace and the result overrides only;
// pools, configuration and offline mode are used without it. The test functions work on copies of
// the trace.
std::mutex gLock;
// Both containers are made on first use, so recording does not depend on the order in which static
// objects are constructed.
std::vector<TapiRecEntry>* gEntries;
std::map<std::string, BOOL>* gResults;

TapiFuncTable gFuncTable;
_TapiCallContext gCallContexts[TAPI_CALL_CONTEXT_MAX];
_TapiCallContext gNetTextContexts[TAPI_RECORDER_NETTEXT_CONTEXT_MAX];
TapiSSInfo gSSInfo;
TapiNetworkContext gNetworkContext;
TapiOfflineMode gOfflineMode = TAPI_NETWORK_OFFLINE_MODE_OFF;
TapiConfigState gConfigState;

// It differs from the -1 that CallNoOf gives for a NULL context, so the two cases can be told
// apart in a trace.
constexpr INT32 kNoCallNo = -2;  // a context whose call number is not set yet

}  // namespace

namespace tapirec {

// The key is the bare function name without arguments; a name with no entry answers TRUE. It takes
// gLock itself, so no caller may hold that lock.
BOOL ResultOf(const char* name) {
  std::lock_guard<std::mutex> lk(gLock);
  if (gResults == nullptr) return TRUE;
  auto it = gResults->find(name);
  return it == gResults->end() ? TRUE : it->second;
}

BOOL Record(const char* name, const void* record, size_t size, const char* format, ...) {
  // Longer argument text is cut to 511 characters; the byte copy of the record is not affected.
  char args[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(args, sizeof args, format, ap);
  va_end(ap);
  TapiRecEntry e;
  e.line = std::string(name) + "(" + args + ")";
  if (record != nullptr && size > 0) {
    const UINT8* p = static_cast<const UINT8*>(record);
    e.record.assign(p, p + size);
  }
  {
    // The lock ends with this block because ResultOf takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lk(gLock);
    if (gEntries == nullptr) gEntries = new std::vector<TapiRecEntry>();
    gEntries->push_back(std::move(e));
  }
  return ResultOf(name);
}

INT32 CallNoOf(const _TapiCallContext* ctx) { return ctx != nullptr ? ctx->callNo : -1; }

void Release(_TapiCallContext* ctx) {
  // Zeroing clears bUsed, which is what frees the slot. It also sets callNo to 0, so look-ups must
  // test bUsed before comparing numbers.
  if (ctx != nullptr) std::memset(ctx, 0, sizeof *ctx);
}

std::string Text(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

}  // namespace tapirec

using tapirec::Record;

BOOL TapiServiceStart(BOOL (*portInitialize)()) {
  // Clearing first leaves every entry the port does not fill NULL, also on a second start. Trace
  // and contexts are kept.
  std::memset(&gFuncTable, 0, sizeof gFuncTable);
  return portInitialize != nullptr ? portInitialize() : FALSE;
}

TapiFuncTable* TapiGetFuncTable() { return &gFuncTable; }

_TapiCallContext* TapiCreateContext(UINT8 type) {
  // A type outside both groups leaves n at 0, so the loop does not run and the result is NULL.
  _TapiCallContext* pool = nullptr;
  int n = 0;
  if (type >= TAPI_CONTEXT_TYPE_VOICE_CALL && type <= TAPI_CONTEXT_TYPE_VIDEO_CALL) {
    pool = gCallContexts;
    n = TAPI_CALL_CONTEXT_MAX;
  } else if (type == TAPI_CONTEXT_TYPE_NETTEXT) {
    pool = gNetTextContexts;
    n = TAPI_RECORDER_NETTEXT_CONTEXT_MAX;
  }
  _TapiCallContext* ctx = nullptr;
  // Ends at the first free slot, so the lowest free index is used: with slots 0 and 2 taken, the
  // new hCall is 1.
  for (int i = 0; i < n && ctx == nullptr; ++i) {
    if (pool[i].bUsed) continue;
    ctx = &pool[i];
    std::memset(ctx, 0, sizeof *ctx);
    ctx->type = static_cast<TapiContextType>(type);
    ctx->bUsed = TRUE;
    ctx->hCall = i;
    ctx->callNo = kNoCallNo;
  }
  if (!tapirec::ResultOf("TapiCreateContext")) ctx = nullptr;  // a test's refusal
  Record("TapiCreateContext", nullptr, 0, "%u,%d", static_cast<unsigned>(type),
         ctx != nullptr ? static_cast<int>(ctx->hCall) : -1);
  return ctx;
}

void TapiDestroyContext(_TapiCallContext* pContext) {
  // Recorded before the release, which would wipe hCall.
  Record("TapiDestroyContext", nullptr, 0, "%d",
         pContext != nullptr ? static_cast<int>(pContext->hCall) : -1);
  tapirec::Release(pContext);
}

_TapiCallContext* TapiFindCallContextByCallNo(INT32 callNo) {
  // Without this test, -2 would match a call context that has no number yet.
  if (callNo == kNoCallNo) return nullptr;
  for (_TapiCallContext& c : gCallContexts)
    if (c.bUsed && c.callNo == callNo) return &c;
  return nullptr;
}

_TapiCallContext* TapiCheckAndGetCallContext(HCall hCall) {
  // The range is checked before the handle is used as an index. Network text contexts number their
  // handles from 0 too, so only handles of call contexts belong here.
  if (hCall < 0 || hCall >= TAPI_CALL_CONTEXT_MAX) return nullptr;
  return gCallContexts[hCall].bUsed ? &gCallContexts[hCall] : nullptr;
}

TapiSSInfo* TapiGetSSInfo() { return &gSSInfo; }

TapiNetworkContext* __TapiGetCurrentNetworkContext() { return &gNetworkContext; }

BOOL TapiGetOfflineMode(TapiOfflineMode* pMode) {
  if (pMode == nullptr) return FALSE;
  *pMode = gOfflineMode;
  return TRUE;
}

TapiConfigState* TapiGetCurrentConfigState() { return &gConfigState; }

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
  // Unknown items are recorded as well. Record's answer is ignored, so only the item decides the
  // result; arg goes to the trace alone.
  Record("TapiConfigSetQuery", nullptr, 0, "%d,%d,%d", static_cast<int>(item),
         static_cast<int>(arg), static_cast<int>(value));
  return ok;
}

// ---- For tests ----------------------------------------------------------------------------------

std::vector<TapiRecEntry> TapiRecEntries() {
  std::lock_guard<std::mutex> lk(gLock);
  return gEntries != nullptr ? *gEntries : std::vector<TapiRecEntry>();
}

std::vector<std::string> TapiRecLines() {
  std::vector<std::string> out;
  for (const TapiRecEntry& e : TapiRecEntries()) out.push_back(e.line);
  return out;
}

// Matches at the start of the line only. "TapiMakeCall" also finds "TapiMakeCallEnd(3,0)", while
// "TapiMakeCallEnd(" finds that event alone.
std::vector<std::string> TapiRecLinesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const TapiRecEntry& e : TapiRecEntries())
    if (e.line.compare(0, prefix.size(), prefix) == 0) out.push_back(e.line);
  return out;
}

// Result overrides outlast a clear; setting a name to TRUE restores its default answer.
void TapiRecClear() {
  std::lock_guard<std::mutex> lk(gLock);
  if (gEntries != nullptr) gEntries->clear();
}

void TapiRecSetResult(const std::string& name, BOOL result) {
  std::lock_guard<std::mutex> lk(gLock);
  if (gResults == nullptr) gResults = new std::map<std::string, BOOL>();
  (*gResults)[name] = result;
}

void TapiRecSetOfflineMode(TapiOfflineMode mode) { gOfflineMode = mode; }

int TapiRecLiveCallContexts() {
  int n = 0;
  for (const _TapiCallContext& c : gCallContexts) n += c.bUsed ? 1 : 0;
  return n;
}

int TapiRecLiveNetTextContexts() {
  int n = 0;
  for (const _TapiCallContext& c : gNetTextContexts) n += c.bUsed ? 1 : 0;
  return n;
}
