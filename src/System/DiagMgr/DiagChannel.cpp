// The text command channel of the diagnostic manager: a test tool sends
// short messages of decimal fields over the first UART ("kind:command:body"
// or with "[", "]", "," between them). The channel parses a message into
// its kind, command number and at most 22 body tokens, hands it to the
// handler another component registered for the kind, or acts on it itself:
// switching a module's trace cases, simulating a battery level, simulating a
// data bearer going up or down or the modem service changing.
//
// A message is copied into the channel's own buffer before it is split, so
// the receiver never writes into the device manager's buffer, and a message
// longer than the buffer is cut. Runs in the context in which the UART
// client delivers packets. Relies on the system base (debug configuration,
// reports), the event manager (WmSendEvent) and the port layer.
#include <cstdlib>
#include <cstring>

#include "DiagInternal.h"
#include "DiagMgr.h"
#include "EventMgr.h"

char* pszMsgBody[DIAG_MES_PARAMETER_MAX];

namespace {
constexpr UINT32 DIAG_CODE = MID_DIAGMGR;
constexpr const char* kHeadDelimiters = "[:],";
constexpr const char* kBodyDelimiters = ",";

// The message being handled, with room for its terminator.
char s_message[DIAG_MESSAGE_SIZE_MAX + 1];

// strtok over the channel's buffer, without the C library's hidden state.
char* NextToken(char** pCursor, const char* delimiters) {
  char* p = *pCursor;
  if (p == nullptr) return nullptr;
  p += std::strspn(p, delimiters);
  if (*p == '\0') {
    *pCursor = nullptr;
    return nullptr;
  }
  char* end = p + std::strcspn(p, delimiters);
  if (*end != '\0') {
    *end = '\0';
    *pCursor = end + 1;
  } else {
    *pCursor = nullptr;
  }
  return p;
}

// Kinds the channel handles: every kind of the table except the file kind.
bool IsHandledKind(int kind) {
  if (kind < DIAG_KIND_DIAG || kind >= DIAG_KIND_MAX) return false;
  if (kind % DIAG_KIND_LEAP != 0) return false;
  return kind != DIAG_KIND_FILE;
}

void SendProtoEvent(UINT16 type, UINT32 param) {
  DiagProtoEvent proto;
  std::memset(&proto, 0, sizeof(proto));
  proto.type = type;
  proto.hDestEventHandler = (HEventHandler)ALL_MAIN_EVENT_HANDLERS;
  proto.event = type;
  proto.param = param;
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  std::memcpy(&ev, &proto, sizeof(proto));
  WmSendEvent(&ev);
}

// Kind 0: body token 0 names a module, body token 1 switches its trace
// cases on (0xFF) or off. A module id outside the debug configuration's
// table is ignored: the id is taken modulo 1024, but only 251 records exist.
void SwitchTraceCases(char** pszBody, int tokenCount) {
  if (tokenCount < 2) {
    SysDebugPrintf(DIAG_CODE, "__DiagExecuteCommand: module and switch expected\n");
    return;
  }
  int mid = std::atoi(pszBody[0]) % 1024;
  if (mid < 0 || mid >= SYS_MODULE_RECORD_COUNT) {
    SysDebugPrintf(DIAG_CODE, "__DiagExecuteCommand: no module %d\n", mid);
    return;
  }
  BOOL bOn = std::atoi(pszBody[1]) != 0;
  gSysDebugConfig.diagnoseInfo[mid].traceCases = bOn ? 0xFF : 0;
  SysDebugPrintf(DIAG_CODE, "__DiagExecuteCommand: trace cases of %s %s\n",
                 gSysDebugConfig.diagnoseInfo[mid].szCompName, bOn ? "on" : "off");
}
}  // namespace

void __DiagExecuteCommand(int kind, int command, char** pszBody, int tokenCount) {
  if (!IsHandledKind(kind)) return;
  DiagCallback handler = diagMgr.diagCallback[kind / DIAG_KIND_LEAP];
  if (handler != nullptr) {
    handler(command, pszBody, tokenCount);
    return;
  }
  switch (kind) {
    case DIAG_KIND_DIAG:
      SwitchTraceCases(pszBody, tokenCount);
      break;
    case DIAG_KIND_DEVICE:
      if (command == DIAG_DEVICE_BATTERY && tokenCount >= 1)
        __DiagPhsBattLevelChangeInd(std::atoi(pszBody[0]));
      break;
    case DIAG_KIND_PROTOCOL:
      if (command == DIAG_PROTOCOL_NETWORK) {
        BOOL bUp = tokenCount >= 1 && std::strcmp(pszBody[0], "1") == 0;
        SendProtoEvent(bUp ? DIAG_PROTO_BEARER_STARTED : DIAG_PROTO_BEARER_STOPPED, 0);
      } else if (command == DIAG_PROTOCOL_MODEM) {
        SendProtoEvent(DIAG_PROTO_MODEM_SERVICE,
                       tokenCount >= 1 ? (UINT32)std::atoi(pszBody[0]) : 0u);
      }
      break;
    default:
      break;
  }
}

void __DiagParseMessage(char* pData, ULONG dataLen) {
  if (!REQUIRE_TEXT(pData != nullptr && dataLen > 0, "pData != NULL && dataLen > 0")) return;
  ULONG len = dataLen < DIAG_MESSAGE_SIZE_MAX ? dataLen : DIAG_MESSAGE_SIZE_MAX;
  std::memcpy(s_message, pData, len);
  s_message[len] = '\0';

  char* cursor = s_message;
  char* szKind = NextToken(&cursor, kHeadDelimiters);
  char* szCommand = NextToken(&cursor, kHeadDelimiters);
  int kind = szKind != nullptr ? std::atoi(szKind) : 0;
  int command = szCommand != nullptr ? std::atoi(szCommand) : 0;

  int count = 0;
  for (char*& token : pszMsgBody) token = nullptr;
  char* token = NextToken(&cursor, kHeadDelimiters);
  while (token != nullptr && count < DIAG_MES_PARAMETER_MAX) {
    pszMsgBody[count++] = token;
    token = NextToken(&cursor, kBodyDelimiters);
  }

  SysDebugPrintf(DIAG_CODE, "__DiagParseMessage: kind(%d), command(%d), %d body tokens\n", kind,
                 command, count);
  if (!IsHandledKind(kind)) return;
  __DiagExecuteCommand(kind, command, pszMsgBody, count);
}
