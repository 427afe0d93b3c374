// The WAP service component: what DLL_CREATE builds (class entry and table,
// the mutex "WSP", a cleared timer pool), DLL_DELETE and a second creation,
// a DLL_DELETE refused while another task holds the mutex, the reference
// count, and the actions it refuses.
#include "WapTestEnv.h"
#include "WdpDef.h"
#include "WdpSms.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpInternal.h"

using namespace waptest;

namespace {

TEST(WapComponent, CreateRegistersTheTableAndTheMutex) {
  // A row left running before the component exists is cleared by create.
  WapTimerTable[5].status = WAP_TIMER_RUNNING;
  RunWap([] {
    EWAP* vt = static_cast<EWAP*>(SysGetInterface(CID_WAP));
    TASK_ASSERT(ASSERT_NE(vt, nullptr));
    EXPECT_EQ(vt, wapEx.pVtblEWAP);
    EXPECT_EQ(vt->Dispatch, &WapDispatch);
    EXPECT_EQ(vt->SConnectEx, &WspSConnectEx);
    EXPECT_EQ(vt->SConnect, &WspSConnect);
    EXPECT_EQ(vt->SDisconnect, &WspSDisconnect);
    EXPECT_EQ(vt->SSuspend, &WspSSuspend);
    EXPECT_EQ(vt->SResume, &WspSResume);
    EXPECT_EQ(vt->SResumeRes, &WspSResumeRes);
    EXPECT_EQ(vt->SGetSecurityParam, &WspSGetSecurityParam);
    EXPECT_EQ(vt->SSetSecurityParam, &WspSSetSecurityParam);
    EXPECT_EQ(vt->SMethodInvoke, &WspSMethodInvoke);
    EXPECT_EQ(vt->SMethodResultRes, &WspSMethodResultRes);
    EXPECT_EQ(vt->SMethodAbort, &WspSMethodAbort);
    EXPECT_EQ(vt->SGetDefCapability, &WspSGetDefCapability);
    EXPECT_EQ(vt->SEncodeMultipart, &WspSEncodeMultipart);
    EXPECT_EQ(vt->SDecodeMultipart, &WspSDecodeMultipart);
    TASK_ASSERT(ASSERT_NE(vt->LGetAddrPort, nullptr));
    Socket s = vt->LGetAddrPort("10.1.2.3:9201");
    EXPECT_EQ(s.address.ipv4, 0x0A010203u);
    EXPECT_EQ(s.port, 9201);

    UINT32 before = wapEx.refCount;
    EXPECT_EQ(vt->AddRef(), before + 1);
    EXPECT_EQ(vt->AddRef(), before + 2);
    EXPECT_EQ(vt->Release(), before + 1);

    EXPECT_NE(wapEx.hMutex, INVALID_HOBJ);
    EXPECT_EQ(OsGetMutexByName("WSP"), wapEx.hMutex);
    for (const TimerTable& t : WapTimerTable) EXPECT_EQ(t.status, WAP_TIMER_FREE);
    // The session layer is set up: free sessions and the defaults.
    for (const SessionState& ss : sessionState) {
      EXPECT_EQ(ss.status, SESSION_NULL);
      EXPECT_EQ(ss.transactionList[7], WSP_TRLIST_EMPTY);
    }
    EXPECT_EQ(defCapability.MOMR, 6);
    EXPECT_EQ(defCapability.clientSDUSize, 344250u);
  });
}

TEST(WapComponent, DeleteUnregistersAndCreateWorksAgain) {
  RunWap([] {
    EXPECT_TRUE(WapDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_WAP), nullptr);
    EXPECT_EQ(OsGetMutexByName("WSP"), INVALID_HOBJ);
    EXPECT_EQ(wapEx.hMutex, INVALID_HOBJ);

    EXPECT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_NE(SysGetInterface(CID_WAP), nullptr);
    EXPECT_NE(wapEx.hMutex, INVALID_HOBJ);
    EXPECT_EQ(OsGetMutexByName("WSP"), wapEx.hMutex);
  });
}

// A PDU of one octet from the secure browser port, as WTP sends it: its
// result tells whether the secure transport is still in place.
UINT32 SendFromSecurePort() {
  UINT8* buffer = WapAllocateBuffer(&gWAPSendBuffersPool);
  UINT8* pdu = buffer + WAP_BUFFER_SIZE - 1;
  pdu[0] = 0x18;
  Socket local = {};
  local.address.ipv4 = 0x7F000001;
  local.port = PORT_SECURE_BROWSER;
  Socket peer = local;
  peer.port = 40000;
  return WtpSendAll(local, peer, 0, pdu, 1, TRUE);
}

TEST(WapComponent, ADeleteRefusedForItsMutexLeavesTheServiceWhole) {
  RunWap([] {
    const HMutex hMutex = wapEx.hMutex;
    const HSemaphore hold = OsCreateSemaphore("WapHold", 0);
    TASK_ASSERT(ASSERT_NE(hold, INVALID_HOBJ));
    // A task of higher priority takes the mutex and waits, holding it.
    bool released = false;
    HTask holder = evplatform::SpawnTask("WapHolder", 10070, [&] {
      EXPECT_TRUE(OsAcquireMutex(hMutex));
      OsAcquireSemaphore(hold, OS_WAIT_FOREVER);
      EXPECT_TRUE(OsReleaseMutex(hMutex));
      released = true;
    });
    TASK_ASSERT(ASSERT_NE(holder, INVALID_HOBJ));

    EXPECT_FALSE(WapDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(wapEx.hMutex, hMutex);
    EXPECT_NE(SysGetInterface(CID_WAP), nullptr);
    EXPECT_NE(WmGetEventHandlerByName(EHN_WDPGSMSMS), INVALID_HOBJ);
    // The secure transport still takes what WTP sends from the secure port.
    EXPECT_EQ(SendFromSecurePort(), WTP_RESULT_OK);

    // Once the mutex is free the delete goes through, and takes it down.
    OsReleaseSemaphore(hold);
    TASK_ASSERT(ASSERT_TRUE(released));
    EXPECT_TRUE(WapDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_WAP), nullptr);
    EXPECT_EQ(WmGetEventHandlerByName(EHN_WDPGSMSMS), INVALID_HOBJ);
    EXPECT_EQ(SendFromSecurePort(), WTP_ERR_WDP);
    OsDeleteSemaphore(hold);
  });
}

// A new creation starts the session layer's machine status afresh: the
// Connect's version, the first connectionless tid and the date form of
// the header decoder.
TEST(WapComponent, CreationSetsTheSessionLayersMachineStatus) {
  RunWap([] {
    EXPECT_EQ(wspMachineStatus.version, 0x10);
    EXPECT_EQ(wspMachineStatus.cTransactionId, 33);
    EXPECT_EQ(WspSGetOutputDateType(), 0);
    EXPECT_EQ(WspSSetOutputDateType(2), WSP_RESULT_NO_ERROR);
    wspMachineStatus.cTransactionId = 99;
    EXPECT_TRUE(WapDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_EQ(wspMachineStatus.cTransactionId, 33);
    EXPECT_EQ(WspSGetOutputDateType(), 0);

    // The debug names of the session states, and of a status outside them.
    const std::pair<UINT32, const char*> kNames[] = {{SESSION_NULL, "SESSION_SESSION_NULL"},
                                                     {SESSION_CONNECTING, "SESSION_CONNECTING"},
                                                     {SESSION_CONNECTED, "SESSION_CONNECTED"},
                                                     {SESSION_RESUMING_2, "SESSION_RESUMING_2"},
                                                     {SESSION_TERMINATING, "SESSION_TERMINATING"},
                                                     {15, "?"},
                                                     {24, "?"}};
    for (const auto& [status, name] : kNames) EXPECT_STREQ(WspLSessionStateName(status), name);
  });
}

TEST(WapComponent, OtherActionsAreRefusedAndChangeNothing) {
  RunWap([] {
    HMutex hMutex = wapEx.hMutex;
    WapTimerTable[2].status = WAP_TIMER_RUNNING;
    for (UINT32 action : {2u, 3u, 0xFFFFFFFFu}) {
      EXPECT_FALSE(WapDispatch(action, 0, 0, nullptr)) << action;
      EXPECT_EQ(wapEx.hMutex, hMutex);
      EXPECT_NE(SysGetInterface(CID_WAP), nullptr);
      EXPECT_EQ(WapTimerTable[2].status, WAP_TIMER_RUNNING);
    }
    WapTimerTable[2].status = WAP_TIMER_FREE;
  });
}

TEST(WapComponent, FatalErrorOnlyWritesItsTwoLines) {
  RunWap([] {
    // Lets the stack's debug lines through to the capture.
    gSysDebugConfig.diagnoseInfo[MID_WDP].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    const UINT8 data[2] = {1, 2};
    WapFatalError(-1, data, 2);
    std::vector<std::string> lines;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WDP)) lines.push_back(l.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"Unrecoverable Protocol Error.\n",
                                               "Shutting down system.\n"}));
    EXPECT_TRUE(capture::Reports().empty());
  });
}

}  // namespace
