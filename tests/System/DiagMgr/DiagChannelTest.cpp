// Tests of the text command channel: messages delivered through the UART
// client that the manager opened at creation, the manager's own commands
// (trace cases, battery, bearer and modem simulation) as one table, the
// hand-over to registered kind handlers, dropped kinds, the body-token
// bound, replies on the UART client and the clients closed at deletion.
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "EventMgr.h"

using namespace bmtest;
using diagtest::gPort;

namespace {

constexpr int kMid = MID_PROTOMGR;  // 45
constexpr INT16 kPreset = 0x11;

struct ChannelCase {
  const char* name;
  const char* message;
  INT16 traceAfter;  // trace cases of module 45 afterwards
  int battery;       // battery level indicated, -1 none
  UINT16 protoType;  // protocol event sent to the main handlers, 0 none
  UINT32 protoParam;
};

const ChannelCase kCases[] = {
    {"TraceOnWithColons", "0:0:45,1", 0xFF, -1, 0, 0},
    {"TraceOffWithCommas", "0,1,45,0", 0, -1, 0, 0},
    {"TraceOnInBrackets", "[0:7]45,2]", 0xFF, -1, 0, 0},
    {"TraceModuleOutsideTableIgnored", "0:0:999,1", kPreset, -1, 0, 0},
    {"TraceWithoutSwitchIgnored", "0:0:45", kPreset, -1, 0, 0},
    {"BatteryLevel", "100:103:20", kPreset, 20, 0, 0},
    {"OtherDeviceCommandIgnored", "100:101:20", kPreset, -1, 0, 0},
    {"BearerUp", "700:700:1", kPreset, -1, DIAG_PROTO_BEARER_STARTED, 0},
    {"BearerDownOnZero", "700:700:0", kPreset, -1, DIAG_PROTO_BEARER_STOPPED, 0},
    {"BearerDownOnLetter", "700:700:x", kPreset, -1, DIAG_PROTO_BEARER_STOPPED, 0},
    {"BearerDownOnNothing", "700:700", kPreset, -1, DIAG_PROTO_BEARER_STOPPED, 0},
    {"BearerDownOnOneAndMore", "700:700:10", kPreset, -1, DIAG_PROTO_BEARER_STOPPED, 0},
    {"ModemService", "700:701:3", kPreset, -1, DIAG_PROTO_MODEM_SERVICE, 3},
    {"OtherProtocolCommandIgnored", "700:702:1", kPreset, -1, 0, 0},
    {"FileKindDropped", "200:0:45,1", kPreset, -1, 0, 0},
    {"KindBetweenStepsDropped", "150:0:45,1", kPreset, -1, 0, 0},
    {"KindBeyondTableDropped", "1400:0:45,1", kPreset, -1, 0, 0},
    {"KindWithoutHandlerIgnored", "1300:1301:1,2,3", kPreset, -1, 0, 0},
};

// Parameters print as their names in test listings.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class DiagChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(DiagChannel, CommandHasItsEffectAndNoOther) {
  const ChannelCase& c = GetParam();
  AppRecorder rec;
  KnStopReason r = RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    CreateAppGroup(&rec);
    gSysDebugConfig.diagnoseInfo[kMid].traceCases = kPreset;
    diagtest::Deliver(c.message);
    PumpFor(100);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[kMid].traceCases, c.traceAfter);
  if (c.battery >= 0) {
    EXPECT_EQ(gPort.battLevels, std::vector<int>{c.battery});
  } else {
    EXPECT_TRUE(gPort.battLevels.empty());
  }
  std::vector<DiagProtoEvent> protos;
  for (const WmEvent& ev : rec.events) {
    if (ev.any.type < EVGRP_PROTO_BEGIN || ev.any.type > EVGRP_PROTO_END) continue;
    DiagProtoEvent p;
    std::memcpy(&p, &ev, sizeof(p));
    protos.push_back(p);
  }
  if (c.protoType != 0) {
    ASSERT_EQ(protos.size(), 1u);
    EXPECT_EQ(protos[0].type, c.protoType);
    EXPECT_EQ(protos[0].event, (INT32)c.protoType);
    EXPECT_EQ(protos[0].param, c.protoParam);
    EXPECT_EQ(protos[0].errorCode, 0);
  } else {
    EXPECT_TRUE(protos.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, DiagChannel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChannelCase>& info) {
                           return std::string(info.param.name);
                         });

struct Call {
  int command;
  std::vector<std::string> tokens;
  int count;
};
std::vector<Call> g_calls;
void Recorder(int command, char** pszBody, int tokenCount) {
  Call c{command, {}, tokenCount};
  for (int i = 0; i < tokenCount; ++i) c.tokens.emplace_back(pszBody[i]);
  g_calls.push_back(c);
}

TEST(DiagChannelHandlers, RegisteredHandlerGetsCommandAndBodyInsteadOfBuiltInAction) {
  RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    DiagRegisterCallback(DIAG_KIND_KEYPAD, Recorder);
    diagtest::Deliver("400:403:0120,0340");
    // A handler for kind 0 takes the trace command over.
    DiagRegisterCallback(DIAG_KIND_DIAG, Recorder);
    gSysDebugConfig.diagnoseInfo[kMid].traceCases = 0;
    diagtest::Deliver("0:0:45,1");
    EXPECT_EQ(gSysDebugConfig.diagnoseInfo[kMid].traceCases, 0);
    // The file kind is dropped even with a handler.
    DiagRegisterCallback(DIAG_KIND_FILE, Recorder);
    diagtest::Deliver("200:201:1");
    Finish();
  });
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].command, 403);
  EXPECT_EQ(g_calls[0].tokens, (std::vector<std::string>{"0120", "0340"}));
  EXPECT_EQ(g_calls[1].command, 0);
  EXPECT_EQ(g_calls[1].tokens, (std::vector<std::string>{"45", "1"}));
}

TEST(DiagChannelHandlers, ThirtyBodyTokensKeepTheFirstTwentyTwo) {
  std::string message = "1100:1101:";
  for (int i = 0; i < 30; ++i) message += std::to_string(i) + (i < 29 ? "," : "");
  RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    DiagRegisterCallback(DIAG_KIND_BLUETOOTH, Recorder);
    diagtest::Deliver(message);
    Finish();
  });
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].count, DIAG_MES_PARAMETER_MAX);
  ASSERT_EQ(g_calls[0].tokens.size(), 22u);
  EXPECT_EQ(g_calls[0].tokens.front(), "0");
  EXPECT_EQ(g_calls[0].tokens.back(), "21");
}

TEST(DiagChannelHandlers, AnOverlongMessageIsCutNotOverrun) {
  std::string message = "400:400:" + std::string(5000, '7');
  RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    DiagRegisterCallback(DIAG_KIND_KEYPAD, Recorder);
    diagtest::Deliver(message);
    Finish();
  });
  ASSERT_EQ(g_calls.size(), 1u);
  ASSERT_EQ(g_calls[0].tokens.size(), 1u);
  EXPECT_EQ(g_calls[0].tokens[0].size(), DIAG_MESSAGE_SIZE_MAX - 8);
}

TEST(DiagChannelHandlers, HandlersAreKeptPerKindAndOutOfRangeKindsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "kind < DIAG_KIND_MAX/DIAG_KIND_LEAP");
  capture::ExpectReports(ASSERTION_REQUIRE, "pData != NULL && dataLen > 0");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  DiagCallback cb = [](int, char**, int) {};
  DiagRegisterCallback(DIAG_KIND_KEYPAD, cb);
  EXPECT_EQ(_DiagGetCallback((DiagMessageKind)450), cb);
  DiagRegisterCallback(DIAG_KIND_MAX, cb);
  auto req = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(req[0].expression, "kind < DIAG_KIND_MAX/DIAG_KIND_LEAP");
  __DiagParseMessage(nullptr, 4);
  char empty[1] = {0};
  __DiagParseMessage(empty, 0);
  req = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(req[1].expression, "pData != NULL && dataLen > 0");
  EXPECT_EQ(req[2].expression, "pData != NULL && dataLen > 0");
}

// A reply is its length of bytes, not a string: the debug line shows those
// bytes only, whether text follows them or the buffer ends right after them
// (AddressSanitizer catches a read past a heap buffer of exactly 7 bytes).
TEST(DiagChannelPort, TheReplyLineShowsOnlyTheReplysOwnBytes) {
  gPort = diagtest::FakePort{};
  std::vector<std::string> lines;
  KnStopReason r = RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = 0xFFFF;
    capture::Reset();
    char followed[] = "1301,OK,1302,OK";
    EXPECT_EQ(DiagWrite(DIAG_PKT_USER, followed, 7), 7u);
    std::unique_ptr<char[]> exact(new char[7]);
    std::memcpy(exact.get(), "1300,OK", 7);
    EXPECT_EQ(DiagWrite(DIAG_PKT_USER, exact.get(), 7), 7u);
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_DIAGMGR))
      if (l.message.rfind("OemDiagWrite", 0) == 0) lines.push_back(l.message);
    EXPECT_TRUE(DiagDispatch(DLL_DELETE, 0, 0, nullptr));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(lines, (std::vector<std::string>{"OemDiagWrite: Write diagnostic message: 1301,OK\n",
                                             "OemDiagWrite: Write diagnostic message: 1300,OK\n"}));
  EXPECT_EQ(gPort.uart, (std::vector<std::string>{"1301,OK", "1300,OK"}));
}

TEST(DiagChannelPort, RepliesGoOnTheUartClientAndDeletionClosesAllThree) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pData != NULL && dataLen > 0");
  KnStopReason r = RunOrvel([&] {
    diagtest::InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    EXPECT_EQ(gPort.opened, (std::vector<int>{DIAG_UART_PACKET_DIAG, DIAG_USB_PACKET_DIAG,
                                              DIAG_USB_PACKET_USER}));
    EXPECT_EQ(hUartClient, DIAG_UART_DEVICE_UART1 * 65536 + DIAG_UART_PACKET_DIAG);
    char reply[] = "1301,OK";
    EXPECT_EQ(DiagWrite(DIAG_PKT_USER, reply, 7), 7u);
    // The length goes to the UART client cut to 16 bits.
    std::string big(65536 + 5, 'b');
    EXPECT_EQ(DiagWrite(DIAG_PKT_NONE, big.data(), big.size()), 5u);
    EXPECT_EQ(DiagWrite(DIAG_PKT_NONE, nullptr, 3), 0u);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).back().expression,
              "pData != NULL && dataLen > 0");
    EXPECT_TRUE(DiagDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(hUartClient, INVALID_HOBJ);
    EXPECT_EQ(DiagWrite(DIAG_PKT_USER, reply, 7), (ULONG)-1);
    EXPECT_FALSE(DiagDispatch(99, 0, 0, nullptr));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(gPort.uart, (std::vector<std::string>{"1301,OK", "bbbbb"}));
  EXPECT_EQ(gPort.closed,
            (std::vector<HObj>{DIAG_UART_PACKET_DIAG, DIAG_USB_PACKET_DIAG, DIAG_USB_PACKET_USER}));
}

}  // namespace
