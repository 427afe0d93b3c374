// The debug console's event injection: a start confirmation that brings a
// waiting packet bearer up with the fixed addresses, a suspension with its
// reason, a socket event delivered to a handler, the indicator events to
// the modem clients, the usage texts for missing or miscounted arguments
// as a table, and the account dump.
#include <cstring>
#include <string>
#include <vector>

#include "ProtoTestEnv.h"

using namespace prototest;

namespace {

constexpr UINT32 kCode = PROTO_DEBUG_INFO;

void Inject(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  _ProtoInjectEvent(kCode, (int)argv.size(), argv.data());
}

// Lets the manager's debug lines through to the capture.
void OpenLog() {
  gSysDebugConfig.diagnoseInfo[MID_PROTOMGR].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

bool Logged(const std::string& text) {
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_PROTOMGR))
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}

std::vector<ProtoEvent> EventsOf(HProtocol h, UINT16 type) {
  std::vector<ProtoEvent> out;
  for (const ProtoEvent& e : gCallbackEvents)
    if (e.hProtocol == h && e.type == type) out.push_back(e);
  return out;
}

TEST(ProtoInject, NetworkEventsReachTheEngine) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "App");
    PlaceOnContext(h, 0, web, PROTO_STATE_STARTING, 0);
    pProtoMgr->contextInfo[0].netInfo.opMode = OP_MODE_PS;
    pProtoMgr->contextInfo[0].netInfo.protoType = PROTO_TYPE_IP;
    Inject({"InjectProtoEvent", "0x2", "1", "1", "0", "0"});
    PassHandling(50);
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTED);
    EXPECT_EQ(ctx.netInfo.localAddr.ipv4, 0x11223344u);
    EXPECT_EQ(ctx.netInfo.dnsAddr[0].ipv4, 0x44556677u);
    EXPECT_EQ(ctx.netInfo.dnsAddr[1].ipv4, 0x77889900u);
    std::vector<ProtoEvent> started = EventsOf(h, PROTO_BEARER_STARTED);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].errorCode, PROTO_ERROR_NONE);

    // The last argument of a suspension is its reason.
    Inject({"InjectProtoEvent", "6", "1", "1", "0", "1"});
    PassHandling(50);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_SUSPENDED);
    EXPECT_EQ(ctx.suspendReason, PROTO_SUSPEND_FLOW_CONTROL);
    EXPECT_EQ(EventsOf(h, PROTO_BEARER_SUSPEND).size(), 1u);
    Inject({"InjectProtoEvent", "7", "1", "1", "0", "1"});
    PassHandling(50);
    EXPECT_EQ(ctx.protoState, PROTO_STATE_STARTED);
  });
}

std::vector<ProtoSocketEvent>* gSocketEvents = nullptr;
BOOL RecordSocketEvent(WmState*, WmEvent* pEvent) {
  gSocketEvents->push_back(*reinterpret_cast<ProtoSocketEvent*>(pEvent));
  return TRUE;
}
WmEventMapEntry gSinkMap[] = {{PROTO_SOCKET_USER, PROTO_SOCKET_USER, RecordSocketEvent},
                              {0, 0, nullptr}};
int gSinkState;

TEST(ProtoInject, SocketEventGoesToTheNamedHandler) {
  RunBearer([] {
    std::vector<ProtoSocketEvent> events;
    gSocketEvents = &events;
    HEventHandler sink = __WmCreateEventHandler("Sink", reinterpret_cast<WmState*>(&gSinkState),
                                                gSinkMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                                DID_ORVEL_BUILT_IN, FALSE, NULL);
    ASSERT_NE(sink, INVALID_HOBJ);
    Inject({"InjectProtoEvent", "11", "0x450", std::to_string(sink), "5", "-3"});
    PassHandling(50);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].hSocket, 5);
    EXPECT_EQ(events[0].event, SOCKET_EVENT_CONNECT);
    EXPECT_EQ(events[0].errorCode, -3);
    EXPECT_EQ(events[0].param, 0u);
    gSocketEvents = nullptr;
  });
}

TEST(ProtoInject, IndicatorEventsReachTheModemClients) {
  RunBearer([] {
    HProtocol m = ProtoRegisterClient(PROTO_EVENT_CLASS_MODEM, RecordingCallback, "Modem");
    Inject({"InjectProtoEvent", "15", "1"});
    Inject({"InjectProtoEvent", "14", "2", "2"});
    Inject({"InjectProtoEvent", "13", "5"});
    std::vector<ProtoEvent> call = EventsOf(m, PROTO_DATACALL_SERVICE);
    ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(call[0].event, 1);
    EXPECT_EQ(call[0].param, (UINT32)OP_MODE_PS);  // the default mode
    std::vector<ProtoEvent> sync = EventsOf(m, PROTO_PCSYNC_SERVICE);
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].event, 2);
    EXPECT_EQ(sync[0].param, (UINT32)OP_MODE_CS);
    std::vector<ProtoEvent> modem = EventsOf(m, PROTO_MODEM_SERVICE);
    ASSERT_EQ(modem.size(), 1u);
    EXPECT_EQ(modem[0].event, PROTO_MODEMSERVICE_CONNECTED);
  });
}

TEST(ProtoInject, MissingOrMiscountedArgumentsPrintTheUsage) {
  RunBearer([] {
    const struct {
      const char* name;
      std::vector<std::string> args;
      const char* text;
    } kCases[] = {
        {"no event type", {"InjectProtoEvent"}, "Usage: InjectProtoEvent [EventType more ...]"},
        {"network with four", {"InjectProtoEvent", "2", "1", "1", "0"}, "[NetworkEvent OpMode"},
        {"socket with five",
         {"InjectProtoEvent", "8", "1104", "3", "1", "0", "9"},
         "Usage: InjectProtoEvent [SocketEvent Message hDestEH hSocket ErrorCode]"},
        {"indicator with three",
         {"InjectProtoEvent", "15", "1", "1", "1"},
         "[ServiceType IndicatorEvent [OpMode]]"},
        {"unknown type",
         {"InjectProtoEvent", "0x63"},
         "_ProtoInjectEvent: Unknown event type(EventType:99 argc:2)."},
    };
    HProtocol m = ProtoRegisterClient(PROTO_EVENT_CLASS_MODEM, RecordingCallback, "Modem");
    OpenLog();
    for (const auto& c : kCases) {
      capture::Reset();
      Inject(c.args);
      PassHandling(50);
      EXPECT_TRUE(Logged(c.text)) << c.name;
    }
    EXPECT_TRUE(EventsOf(m, PROTO_DATACALL_SERVICE).empty());  // nothing was injected
  });
}

TEST(ProtoInject, AccountDumpListsTheAccountsAndStatistics) {
  RunBearer([] {
    MakeAccount("Web", "internet");
    OpenLog();
    capture::Reset();
    _ProtoPrintAllProtoAccountInfo(kCode);
    EXPECT_TRUE(Logged("name(Web)"));
    EXPECT_TRUE(Logged("apn(internet)"));
    EXPECT_TRUE(Logged("stat(mode:1)"));
    EXPECT_TRUE(Logged("stat(mode:2)"));
  });
}

}  // namespace
