// The debug console's event injection: "InjectProtoEvent" hands its
// arguments to _ProtoInjectEvent, which makes exactly the calls the
// telephony adaptation (network events, the PC-modem report) or the socket
// port (socket events) would make, so bearer handling can be tried
// without a network. Answers and usage texts go to the debug log under the
// console's code.
#include <cstdlib>
#include <cstring>

#include "ProtoInternal.h"

namespace {

// A number as the console gives it: "0x" or "0X" starts a hexadecimal
// number, anything else is decimal.
long __RbUtilAtoi(const char* s) {
  if (s == NULL) return 0;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return std::strtol(s + 2, NULL, 16);
  return std::strtol(s, NULL, 10);
}

struct NamedValue {
  const char* name;
  long value;
};

void PrintNames(UINT32 code, const char* head, const NamedValue* p, size_t n) {
  SysDebugPrintf(code, "  %s\n", head);
  for (size_t k = 0; k < n; ++k) SysDebugPrintf(code, "    %s(%ld)\n", p[k].name, p[k].value);
}

#define NAMED(x) \
  { #x, (long)(x) }

const NamedValue kEventTypes[] = {
    NAMED(PROTO_INJECT_EVENT_NETWORK_START_REQIND), NAMED(PROTO_INJECT_EVENT_NETWORK_START_CNF),
    NAMED(PROTO_INJECT_EVENT_NETWORK_START_IND),    NAMED(PROTO_INJECT_EVENT_NETWORK_STOP_CNF),
    NAMED(PROTO_INJECT_EVENT_NETWORK_STOP_IND),     NAMED(PROTO_INJECT_EVENT_NETWORK_SUSPEND_IND),
    NAMED(PROTO_INJECT_EVENT_NETWORK_RESUME_IND),   NAMED(PROTO_INJECT_EVENT_SOCKET_READ),
    NAMED(PROTO_INJECT_EVENT_SOCKET_WRITE),         NAMED(PROTO_INJECT_EVENT_SOCKET_ACCEPT),
    NAMED(PROTO_INJECT_EVENT_SOCKET_CONNECT),       NAMED(PROTO_INJECT_EVENT_SOCKET_CLOSE),
    NAMED(PROTO_INJECT_EVENT_MODEM_SERVICE),        NAMED(PROTO_INJECT_EVENT_PCSYNC_SERVICE),
    NAMED(PROTO_INJECT_EVENT_DATACALL_SERVICE),
};
const NamedValue kOpModes[] = {NAMED(OP_MODE_PS), NAMED(OP_MODE_CS), NAMED(OP_MODE_WLAN)};
const NamedValue kProtoTypes[] = {NAMED(PROTO_TYPE_IP), NAMED(PROTO_TYPE_PPP),
                                  NAMED(PROTO_TYPE_USER)};
const NamedValue kErrors[] = {NAMED(PROTO_ERROR_NONE), NAMED(PROTO_ERROR_NO_SERVICE),
                              NAMED(PROTO_ERROR_SESSION_DEACTIVATED),
                              NAMED(PROTO_ERROR_FDN_NOT_ALLOWED)};
const NamedValue kSuspendReasons[] = {
    NAMED(PROTO_SUSPEND_NO_SERVICE), NAMED(PROTO_SUSPEND_FLOW_CONTROL),
    NAMED(PROTO_SUSPEND_RAT_CHANGE), NAMED(PROTO_SUSPEND_GPRS_HOLD)};
const NamedValue kMessages[] = {NAMED(PROTO_HTTP_ASYNC), NAMED(PROTO_WAP_ASYNC),
                                NAMED(PROTO_WAP_PUSH_ASYNC), NAMED(PROTO_SOCKET_USER)};
#undef NAMED

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

void PrintUsage(UINT32 code) {
  SysDebugPrintf(code, "Usage: InjectProtoEvent [EventType more ...]\n");
  PrintNames(code, "EventType", kEventTypes, COUNT(kEventTypes));
}

void PrintHandlers(UINT32 code) {
  SysDebugPrintf(code, "  hDestEH\n    %s(%d)\n    %s(%d)\n", EHN_PROTO, pProtoMgr->hProtoEH,
                 EHN_PROTOIND, pProtoMgr->hProtoIndEH);
}

void PrintNetworkUsage(UINT32 code) {
  SysDebugPrintf(code,
                 "Usage: InjectProtoEvent [NetworkEvent OpMode ProtoType ContextID "
                 "ProtoError(SuspendReason)]\n");
  PrintNames(code, "NetworkEvent", kEventTypes, 7);
  PrintNames(code, "OpMode", kOpModes, COUNT(kOpModes));
  PrintNames(code, "ProtoType", kProtoTypes, COUNT(kProtoTypes));
  PrintNames(code, "ProtoError", kErrors, COUNT(kErrors));
  PrintNames(code, "SuspendReason", kSuspendReasons, COUNT(kSuspendReasons));
}

void PrintSocketUsage(UINT32 code) {
  SysDebugPrintf(code, "Usage: InjectProtoEvent [SocketEvent Message hDestEH hSocket ErrorCode]\n");
  PrintNames(code, "SocketEvent", kEventTypes + 7, 5);
  PrintNames(code, "Message", kMessages, COUNT(kMessages));
  PrintHandlers(code);
  SysDebugPrintf(code, "  hSocket\n    0 to %d\n", PROTO_SOCKET_COUNT_MAX - 1);
}

void PrintIndicatorUsage(UINT32 code) {
  SysDebugPrintf(code, "Usage: InjectProtoEvent [ServiceType IndicatorEvent [OpMode]]\n");
  PrintNames(code, "ServiceType", kEventTypes + 12, 3);
  PrintNames(code, "OpMode", kOpModes, COUNT(kOpModes));
}

void InjectNetwork(UINT32 code, int type, char** apArgv) {
  ProtoOpMode opMode = static_cast<ProtoOpMode>(__RbUtilAtoi(apArgv[2]));
  ProtoType protoType = static_cast<ProtoType>(__RbUtilAtoi(apArgv[3]));
  INT32 contextID = (INT32)__RbUtilAtoi(apArgv[4]);
  long last = __RbUtilAtoi(apArgv[5]);
  ProtoError error = static_cast<ProtoError>(last);
  ProtoSuspendReason reason = static_cast<ProtoSuspendReason>(last);
  switch (type) {
    case PROTO_INJECT_EVENT_NETWORK_START_REQIND: {
      for (const ProtoContextInfo& ctx : pProtoMgr->contextInfo) {
        if (ctx.contextID != contextID) continue;
        __ProtoStartReqNetworkInd(opMode, protoType, ctx.hProtoAccount, contextID, error);
        return;
      }
      SysDebugPrintf(code, "_ProtoInjectEvent: no context with id %d\n", contextID);
      return;
    }
    case PROTO_INJECT_EVENT_NETWORK_START_CNF: {
      ProtoStartNetworkInfo info;
      std::memset(&info, 0, sizeof info);
      info.bValidLocalAddr = TRUE;
      info.localAddr = 0x11223344;
      info.bValidDnsAddr1 = TRUE;
      info.dnsAddr1 = 0x44556677;
      info.bValidDnsAddr2 = TRUE;
      info.dnsAddr2 = 0x77889900;
      __ProtoStartNetworkCnf(opMode, protoType, contextID, error, &info);
      return;
    }
    case PROTO_INJECT_EVENT_NETWORK_START_IND:
      __ProtoStartNetworkInd(opMode, protoType, contextID, error);
      return;
    case PROTO_INJECT_EVENT_NETWORK_STOP_CNF:
      __ProtoStopNetworkCnf(opMode, protoType, contextID, error);
      return;
    case PROTO_INJECT_EVENT_NETWORK_STOP_IND:
      __ProtoStopNetworkInd(opMode, protoType, contextID, error);
      return;
    case PROTO_INJECT_EVENT_NETWORK_SUSPEND_IND:
      __ProtoSuspendNetworkInd(opMode, protoType, contextID, reason);
      return;
    default:  // PROTO_INJECT_EVENT_NETWORK_RESUME_IND
      __ProtoResumeNetworkInd(opMode, protoType, contextID, reason);
      return;
  }
}

void InjectSocket(UINT32 code, int type, char** apArgv) {
  static const INT32 kBits[] = {SOCKET_EVENT_READ, SOCKET_EVENT_WRITE, SOCKET_EVENT_ACCEPT,
                                SOCKET_EVENT_CONNECT, SOCKET_EVENT_CLOSE};
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoSocketEvent* e = reinterpret_cast<ProtoSocketEvent*>(&ev);
  e->type = (UINT16)__RbUtilAtoi(apArgv[2]);
  e->hDestEventHandler = (HEventHandler)__RbUtilAtoi(apArgv[3]);
  e->hSocket = (HSocket)__RbUtilAtoi(apArgv[4]);
  e->event = kBits[type - PROTO_INJECT_EVENT_SOCKET_READ];
  e->errorCode = (INT32)__RbUtilAtoi(apArgv[5]);
  e->param = 0;
  if (!WmSendEvent(&ev))
    SysDebugPrintf(code, "_ProtoInjectEvent: the socket event was not sent (EH:%d)\n",
                   e->hDestEventHandler);
}

void InjectIndicator(int type, int argc, char** apArgv) {
  INT32 indicator = (INT32)__RbUtilAtoi(apArgv[2]);
  ProtoOpMode opMode = argc == 4 ? static_cast<ProtoOpMode>(__RbUtilAtoi(apArgv[3])) : OP_MODE_PS;
  if (type == PROTO_INJECT_EVENT_MODEM_SERVICE) {
    ProtoModemServiceInfo info;
    std::memset(&info, 0, sizeof info);
    info.opMode = opMode;
    info.serviceState = indicator;
    __ProtoReceiveModemServiceInd(&info);
    return;
  }
  ProtoEvent e;
  std::memset(&e, 0, sizeof e);
  e.type =
      type == PROTO_INJECT_EVENT_PCSYNC_SERVICE ? PROTO_PCSYNC_SERVICE : PROTO_DATACALL_SERVICE;
  e.hSocket = INVALID_HOBJ;
  e.event = indicator;
  e.param = (UINT32)opMode;
  e.errorCode = PROTO_ERROR_NONE;
  __ProtoNotifyModemEvent(&e);
}

}  // namespace

void _ProtoInjectEvent(UINT32 code, int argc, char** apArgv) {
  if (argc <= 1 || apArgv == NULL) {
    PrintUsage(code);
    return;
  }
  int type = (int)__RbUtilAtoi(apArgv[1]);
  if (type >= PROTO_INJECT_EVENT_NETWORK_START_REQIND &&
      type <= PROTO_INJECT_EVENT_NETWORK_RESUME_IND) {
    if (argc != 6) {
      SysDebugPrintf(code, "_ProtoInjectEvent: argc mismatch(EventType:%d argc:%d)\n", type, argc);
      PrintNetworkUsage(code);
      return;
    }
    InjectNetwork(code, type, apArgv);
  } else if (type >= PROTO_INJECT_EVENT_SOCKET_READ && type <= PROTO_INJECT_EVENT_SOCKET_CLOSE) {
    if (argc != 6) {
      SysDebugPrintf(code, "_ProtoInjectEvent: argc mismatch(EventType:%d argc:%d)\n", type, argc);
      PrintSocketUsage(code);
      return;
    }
    InjectSocket(code, type, apArgv);
  } else if (type >= PROTO_INJECT_EVENT_MODEM_SERVICE &&
             type <= PROTO_INJECT_EVENT_DATACALL_SERVICE) {
    if (argc != 3 && argc != 4) {
      SysDebugPrintf(code, "_ProtoInjectEvent: argc mismatch(EventType:%d argc:%d)\n", type, argc);
      PrintIndicatorUsage(code);
      return;
    }
    InjectIndicator(type, argc, apArgv);
  } else {
    SysDebugPrintf(code, "_ProtoInjectEvent: Unknown event type(EventType:%d argc:%d).\n", type,
                   argc);
  }
}
