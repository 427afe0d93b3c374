// Protocol clients: the four registration calls and the full table, their
// argument errors, unregistration while the bearer layer still owes an
// answer, the special, registration-class and event-class flags.
#include <string>

#include "ProtoTestEnv.h"

using namespace prototest;

namespace {

BOOL TakeAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kTakeAllMap[] = {{0x0000, 0xFFFF, TakeAll}, {0, 0, nullptr}};

HEventHandler CreateClientHandler(const char* name) {
  return WmCreateEventHandler(name, nullptr, kTakeAllMap, INVALID_HOBJ, EM_EH_CREATE_START);
}

enum class Via { Handler, Callback, HandlerEx, CallbackEx };

HProtocol Register(Via via, const char* szHandler, ProtoNetworkCallback cb, const char* app,
                   UINT8 eventClass = PROTO_EVENT_CLASS_BEARER) {
  switch (via) {
    case Via::Handler:
      return ProtoRegisterClientByEventHandler(eventClass, szHandler, app);
    case Via::Callback:
      return ProtoRegisterClient(eventClass, cb, app);
    case Via::HandlerEx:
      return ProtoRegisterClientByEventHandlerEx(eventClass, szHandler, app);
    case Via::CallbackEx:
      return ProtoRegisterClientEx(eventClass, cb, app);
  }
  return INVALID_HOBJ;
}

bool IsSpecialVia(Via via) { return via == Via::HandlerEx || via == Via::CallbackEx; }
bool IsHandlerVia(Via via) { return via == Via::Handler || via == Via::HandlerEx; }

class ProtoRegisterFill : public ::testing::TestWithParam<Via> {};

TEST_P(ProtoRegisterFill, SixteenClientsTakeSlotsInOrderAndTheSeventeenthFails) {
  const Via via = GetParam();
  RunProto([via] {
    HEventHandler hEH = CreateClientHandler("Client");
    TASK_ASSERT(ASSERT_NE(hEH, INVALID_HOBJ));
    const std::string longName(40, 'a');
    for (int i = 0; i < PROTO_CLIENT_COUNT_MAX; ++i) {
      HProtocol h = Register(via, "Client", RecordingCallback, longName.c_str(),
                             (UINT8)(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM));
      EXPECT_EQ(h, i);
    }
    const ProtoClientInfo& c = pProtoMgr->clientInfo[5];
    EXPECT_EQ(c.clientState, PROTO_CLIENT_STATE_CLOSED);
    EXPECT_EQ(c.eventClass, PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    EXPECT_EQ(c.hEventHandler, IsHandlerVia(via) ? hEH : INVALID_HOBJ);
    EXPECT_EQ(c.callback, IsHandlerVia(via) ? nullptr : &RecordingCallback);
    EXPECT_EQ(c.did, DID_ORVEL_BUILT_IN);
    EXPECT_EQ(c.bSpecial, IsSpecialVia(via) ? TRUE : FALSE);
    EXPECT_EQ(std::string(c.szAppName), std::string(32, 'a'));
    EXPECT_EQ(c.contextInfoIndex, -1);
    EXPECT_EQ(c.hProtoAccount, -1);

    SysSetLastError(0);
    EXPECT_EQ(Register(via, "Client", RecordingCallback, "Extra"), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_MAX_CLIENT);
  });
}

INSTANTIATE_TEST_SUITE_P(AllCalls, ProtoRegisterFill,
                         ::testing::Values(Via::Handler, Via::Callback, Via::HandlerEx,
                                           Via::CallbackEx));

struct BadRegistration {
  const char* label;
  Via via;
  const char* szHandler;
  ProtoNetworkCallback cb;
  UINT32 error;
};

class ProtoRegisterError : public ::testing::TestWithParam<BadRegistration> {};

TEST_P(ProtoRegisterError, FailsWithItsErrorAndLeavesTheSlotFree) {
  const BadRegistration b = GetParam();
  RunProto([b] {
    SysSetLastError(0);
    EXPECT_EQ(Register(b.via, b.szHandler, b.cb, "App"), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), b.error);
    EXPECT_EQ(pProtoMgr->clientInfo[0].clientState, PROTO_CLIENT_STATE_NULL);
    EXPECT_EQ(ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Next"), 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtoRegisterError,
    ::testing::Values(
        BadRegistration{"NullHandlerName", Via::Handler, nullptr, nullptr, PROTO_ERROR_INVALID_EHN},
        BadRegistration{"UnknownHandler", Via::Handler, "Nobody", nullptr, PROTO_ERROR_INVALID_EHN},
        BadRegistration{"NullCallback", Via::Callback, nullptr, nullptr,
                        PROTO_ERROR_INVALID_CALLBACK},
        BadRegistration{"ExNullHandlerName", Via::HandlerEx, nullptr, nullptr,
                        PROTO_ERROR_MAX_CLIENT},
        BadRegistration{"ExUnknownHandler", Via::HandlerEx, "Nobody", nullptr,
                        PROTO_ERROR_MAX_CLIENT},
        BadRegistration{"ExNullCallback", Via::CallbackEx, nullptr, nullptr,
                        PROTO_ERROR_MAX_CLIENT}),
    [](const ::testing::TestParamInfo<BadRegistration>& i) { return std::string(i.param.label); });

TEST(ProtoUnregister, RefusesHandlesOutsideTheTable) {
  RunProto([] {
    for (HProtocol h : {-1, 16, 100}) {
      SysSetLastError(0);
      EXPECT_FALSE(ProtoUnregisterClient(h)) << h;
      EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_HANDLE) << h;
    }
  });
}

struct UnregisterCase {
  const char* label;
  bool bOnContext;
  ProtoState state;
  bool bKept;  // the slot stays taken until the bearer layer answers
};

class ProtoUnregisterByState : public ::testing::TestWithParam<UnregisterCase> {};

TEST_P(ProtoUnregisterByState, FreesTheSlotUnlessAnAnswerIsOwed) {
  const UnregisterCase u = GetParam();
  RunProto([u] {
    HProtocol h = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Gone");
    TASK_ASSERT(ASSERT_EQ(h, 0));
    pProtoMgr->clientInfo[0].hBoundProtoAccount = 8;
    pProtoMgr->clientInfo[0].bBound[3] = TRUE;
    if (u.bOnContext) PlaceOnContext(h, 1, 6, u.state, 21);
    pProtoMgr->clientInfo[0].clientState = PROTO_CLIENT_STATE_OPENING;

    EXPECT_TRUE(ProtoUnregisterClient(h));
    const ProtoClientInfo& c = pProtoMgr->clientInfo[0];
    if (u.bKept) {
      EXPECT_EQ(c.clientState, PROTO_CLIENT_STATE_OPENING);
      EXPECT_EQ(c.eventClass, PROTO_EVENT_CLASS_BEARER);
      EXPECT_EQ(c.contextInfoIndex, 1);
      EXPECT_EQ(c.hProtoAccount, 6);
      EXPECT_EQ(c.did, INVALID_DID);
      EXPECT_EQ(c.callback, nullptr);
      EXPECT_EQ(c.hEventHandler, INVALID_HOBJ);
      EXPECT_EQ(c.hBoundProtoAccount, -1);
      EXPECT_FALSE(c.bBound[3]);
      EXPECT_FALSE(c.bSpecial);
      // The next client cannot take the kept slot.
      EXPECT_EQ(ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Next"), 1);
    } else {
      EXPECT_EQ(c.clientState, PROTO_CLIENT_STATE_NULL);
      EXPECT_EQ(c.eventClass, 0);
      EXPECT_EQ(c.contextInfoIndex, -1);
      EXPECT_EQ(c.hProtoAccount, -1);
      EXPECT_EQ(c.hBoundProtoAccount, -1);
      EXPECT_FALSE(c.bSpecial);
      EXPECT_EQ(ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Next"), 0);
    }
    // A running bearer is left to run.
    if (u.bOnContext) {
      EXPECT_EQ(pProtoMgr->contextInfo[1].protoState, u.state);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    States, ProtoUnregisterByState,
    ::testing::Values(UnregisterCase{"NoContext", false, PROTO_STATE_STOPPED, false},
                      UnregisterCase{"StartRequested", true, PROTO_STATE_STARTREQ, true},
                      UnregisterCase{"StopHeld", true, PROTO_STATE_STOPHOLD, true},
                      UnregisterCase{"Starting", true, PROTO_STATE_STARTING, false},
                      UnregisterCase{"Started", true, PROTO_STATE_STARTED, false},
                      UnregisterCase{"Suspended", true, PROTO_STATE_SUSPENDED, false}),
    [](const ::testing::TestParamInfo<UnregisterCase>& i) { return std::string(i.param.label); });

TEST(ProtoClientFlags, EventClassChangesOnlyForSpecialClients) {
  RunProto([] {
    HProtocol normal = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "N");
    HProtocol special = ProtoRegisterClientEx(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "S");
    EXPECT_FALSE(ProtoSetClientEventClassEx(normal, PROTO_EVENT_CLASS_WLAN, 1));
    EXPECT_EQ(pProtoMgr->clientInfo[normal].eventClass, PROTO_EVENT_CLASS_BEARER);

    EXPECT_TRUE(ProtoSetClientEventClassEx(special, PROTO_EVENT_CLASS_WLAN, 1));
    EXPECT_EQ(pProtoMgr->clientInfo[special].eventClass,
              PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_WLAN);
    // Any value but 1 removes the bit.
    EXPECT_TRUE(ProtoSetClientEventClassEx(special, PROTO_EVENT_CLASS_BEARER, 0));
    EXPECT_EQ(pProtoMgr->clientInfo[special].eventClass, PROTO_EVENT_CLASS_WLAN);
    EXPECT_TRUE(ProtoSetClientEventClassEx(special, PROTO_EVENT_CLASS_WLAN, 2));
    EXPECT_EQ(pProtoMgr->clientInfo[special].eventClass, 0);
    // Only single class bits are accepted.
    EXPECT_FALSE(ProtoSetClientEventClassEx(special, 3, 1));
    EXPECT_FALSE(ProtoSetClientEventClassEx(special, 0, 1));
    EXPECT_EQ(pProtoMgr->clientInfo[special].eventClass, 0);
    // Free slots and handles outside the table.
    EXPECT_FALSE(ProtoSetClientEventClassEx(5, PROTO_EVENT_CLASS_BEARER, 1));
    EXPECT_FALSE(ProtoSetClientEventClassEx(-1, PROTO_EVENT_CLASS_BEARER, 1));

    // A normal client made special may change its class.
    EXPECT_TRUE(ProtoSetClientRegEx(normal, TRUE));
    EXPECT_TRUE(ProtoSetClientEventClassEx(normal, PROTO_EVENT_CLASS_MODEM, 1));
    EXPECT_EQ(pProtoMgr->clientInfo[normal].eventClass,
              PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM);
    EXPECT_FALSE(ProtoSetClientRegEx(7, TRUE));
    EXPECT_FALSE(ProtoSetClientRegEx(16, TRUE));
  });
}

TEST(ProtoClientFlags, RegistrationClassesAreSetEnumeratedAndNotInherited) {
  RunProto([] {
    HProtocol a = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "A");
    HProtocol b = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "B");
    EXPECT_TRUE(ProtoSetClientRegType(a, PROTO_REGISTER_CLASS_GENERAL, TRUE));
    EXPECT_TRUE(ProtoSetClientRegType(b, PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO, TRUE));
    EXPECT_TRUE(ProtoSetClientRegType(b, PROTO_REGISTER_CLASS_NONE, FALSE));
    EXPECT_TRUE(ProtoSetClientRegType(b, PROTO_REGISTER_CLASS_LOWER_PRIORITY, TRUE));
    EXPECT_FALSE(ProtoSetClientRegType(a, PROTO_REGISTER_CLASS_MAX, TRUE));
    EXPECT_FALSE(ProtoSetClientRegType(9, PROTO_REGISTER_CLASS_GENERAL, TRUE));

    auto byClass = [](ProtoRegisterClass cls) {
      HProtocol buf[PROTO_CLIENT_COUNT_MAX];
      int n = -1;
      EXPECT_TRUE(__ProtoEnumerateHandlesByRegType(buf, PROTO_CLIENT_COUNT_MAX, &n, cls));
      return std::vector<HProtocol>(buf, buf + (n < 0 ? 0 : n));
    };
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_GENERAL), std::vector<HProtocol>{a});
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO), std::vector<HProtocol>{b});
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_LOWER_PRIORITY), std::vector<HProtocol>{b});
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_NONE), std::vector<HProtocol>{a});
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_MAX), std::vector<HProtocol>{});

    // A client registered into a freed slot starts with the fresh classes.
    EXPECT_TRUE(ProtoUnregisterClient(a));
    EXPECT_EQ(ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "C"), a);
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_GENERAL), std::vector<HProtocol>{});
    EXPECT_EQ(byClass(PROTO_REGISTER_CLASS_NONE), std::vector<HProtocol>{a});

    HProtocol buf[2];
    int n = 0;
    SysSetLastError(0);
    EXPECT_FALSE(__ProtoEnumerateHandlesByRegType(nullptr, 2, &n, PROTO_REGISTER_CLASS_NONE));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
    EXPECT_FALSE(__ProtoEnumerateHandlesByRegType(buf, 0, &n, PROTO_REGISTER_CLASS_NONE));
    EXPECT_FALSE(__ProtoEnumerateHandlesByRegType(buf, 2, &n, (ProtoRegisterClass)5));
  });
}

}  // namespace
