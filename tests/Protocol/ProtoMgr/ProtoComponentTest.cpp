// The protocol manager component: what DLL_CREATE builds (class entry and
// function table, the two handlers in the system group, the NV items of the
// secure transports, fresh client slots and contexts), DLL_DELETE and a
// second creation, and the dispatch actions it refuses.
#include <cstring>

#include "NvMgr.h"
#include "ProtoTestEnv.h"

using namespace prototest;

namespace {

TEST(ProtoComponent, CreateRegistersTheTableAndBothHandlers) {
  RunProto([] {
    EProtoMgr* vt = static_cast<EProtoMgr*>(SysGetInterface(CID_PROTOMGR));
    TASK_ASSERT(ASSERT_NE(vt, nullptr));
    EXPECT_EQ(vt->Dispatch, &ProtoDispatch);
    EXPECT_EQ(vt->RegisterClientByEventHandler, &ProtoRegisterClientByEventHandler);
    EXPECT_EQ(vt->RegisterClient, &ProtoRegisterClient);
    EXPECT_EQ(vt->UnregisterClient, &ProtoUnregisterClient);
    EXPECT_EQ(vt->RegisterClientEx, &ProtoRegisterClientEx);
    EXPECT_EQ(vt->SetClientEventClassEx, &ProtoSetClientEventClassEx);
    EXPECT_EQ(vt->EnumerateHandlesByAccount, &ProtoEnumerateHandlesByAccount);
    // A client registered through the table is the flat function's client.
    HProtocol h = vt->RegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Table");
    EXPECT_EQ(h, 0);
    EXPECT_EQ(pProtoMgr->clientInfo[0].clientState, PROTO_CLIENT_STATE_CLOSED);

    HEventHandler hProto = WmGetEventHandlerByName(EHN_PROTO);
    HEventHandler hInd = WmGetEventHandlerByName(EHN_PROTOIND);
    EXPECT_EQ(hProto, pProtoMgr->hProtoEH);
    EXPECT_EQ(hInd, pProtoMgr->hProtoIndEH);
    EXPECT_TRUE(WmIsEventHandlerValid(hProto));
    EXPECT_TRUE(WmIsEventHandlerValid(hInd));
    EXPECT_EQ(WmGetEHGroupByEventHandler(hProto), _WmGetSysEHGroup());
    EXPECT_EQ(WmGetEHGroupByEventHandler(hInd), _WmGetSysEHGroup());
    EXPECT_EQ(WmGetEventHandlerState(hProto), EHS_STARTED);

    const char* expected[] = {"/Security/Certs/my_key.der", "/Security/Certs/my_cert.der",
                              "/Security/Certs/pca-cert.der", "/Security/Certs/pca-cert.der"};
    for (int i = 0; i < 4; ++i) {
      char buf[NV_STR_LEN_MAX + 1] = {};
      NvGetString(NV_SI_SSL_CERT_FILE1 + i, buf);
      EXPECT_STREQ(buf, expected[i]) << "item " << NV_SI_SSL_CERT_FILE1 + i;
    }
  });
}

TEST(ProtoComponent, CreateLeavesEveryClientFreeAndEveryContextStopped) {
  RunProto([] {
    for (int h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
      const ProtoClientInfo& c = pProtoMgr->clientInfo[h];
      EXPECT_EQ(c.clientState, PROTO_CLIENT_STATE_NULL);
      EXPECT_EQ(c.contextInfoIndex, -1);
      EXPECT_EQ(c.hProtoAccount, -1);
      EXPECT_EQ(c.hEventHandler, -1);
      EXPECT_EQ(c.did, INVALID_DID);
      EXPECT_TRUE(c.clientRegTypeInfo.bNormal);
      EXPECT_FALSE(c.clientRegTypeInfo.bGeneral);
    }
    for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i) {
      const ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
      EXPECT_EQ(ctx.contextState, PROTO_CONTEXT_STATE_NULL);
      EXPECT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
      EXPECT_EQ(ctx.contextID, -1);
      EXPECT_EQ(ctx.hContextTimer, -1);
      EXPECT_EQ(ctx.suspendReason, PROTO_SUSPEND_NONE);
      EXPECT_FALSE(ctx.bServiced);
    }
    const BYTE mac[6] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
    EXPECT_EQ(std::memcmp(pProtoMgr->wlanIpInfo.mac, mac, 6), 0);
    EXPECT_EQ(pProtoMgr->wlanIpInfo.localAddr, 0u);
    EXPECT_EQ(pProtoMgr->defaultWlanInfo.hProtoAccount, -1);
    EXPECT_EQ(pProtoMgr->hDefaultProtocol, -1);
    EXPECT_EQ(pProtoMgr->hPendingProtocol, -1);
    EXPECT_NE(pProtoMgr->hMutex, INVALID_HOBJ);
  });
}

TEST(ProtoComponent, DeleteRemovesHandlersAndClassAndCreateWorksAgain) {
  RunProto([] {
    EXPECT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(pProtoMgr->hProtoEH, INVALID_HOBJ);
    EXPECT_EQ(pProtoMgr->hProtoIndEH, INVALID_HOBJ);
    EXPECT_EQ(WmGetEventHandlerByName(EHN_PROTO), INVALID_HOBJ);
    EXPECT_EQ(WmGetEventHandlerByName(EHN_PROTOIND), INVALID_HOBJ);
    EXPECT_EQ(SysGetInterface(CID_PROTOMGR), nullptr);

    EXPECT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_TRUE(WmIsEventHandlerValid(WmGetEventHandlerByName(EHN_PROTO)));
    EXPECT_TRUE(WmIsEventHandlerValid(WmGetEventHandlerByName(EHN_PROTOIND)));
    EXPECT_NE(SysGetInterface(CID_PROTOMGR), nullptr);
  });
}

TEST(ProtoComponent, RefusesUnknownActionsAndPreconfigParameters) {
  RunProto([] {
    EXPECT_FALSE(ProtoDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_FALSE(ProtoDispatch(DLL_DISPATCH_USER, 0, 0, nullptr));
    EXPECT_FALSE(ProtoDispatch(DLL_PRECONFIG, 2, 0, nullptr));
    // The component is untouched by the refused actions.
    EXPECT_TRUE(WmIsEventHandlerValid(pProtoMgr->hProtoEH));
    EXPECT_NE(SysGetInterface(CID_PROTOMGR), nullptr);
  });
}

TEST(ProtoComponent, AddRefAndReleaseCountTheObject) {
  RunProto([] {
    EProtoMgr* vt = static_cast<EProtoMgr*>(SysGetInterface(CID_PROTOMGR));  // one AddRef
    TASK_ASSERT(ASSERT_NE(vt, nullptr));
    UINT32 now = pProtoMgr->refCount;
    EXPECT_EQ(vt->AddRef(), now + 1);
    EXPECT_EQ(vt->Release(), now);
  });
}

}  // namespace
