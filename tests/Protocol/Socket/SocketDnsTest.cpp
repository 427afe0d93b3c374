// Name resolution of the socket service: literal addresses and "localhost"
// answered through "ProtoInd" without a query, names answered by the TCP/IP
// stack's resolver (its hosts table) through the port's five slots, the
// request ids, the refusals and the entry a look-up borrows.
#include <cstring>
#include <string>

#include "NvMgr.h"
#include "OemSocket.h"
#include "SocketTestEnv.h"
#include "tcpip/TcpIpControl.h"

using namespace socktest;

namespace {

struct DnsAnswer {
  HDnsTr id;
  INT8 result;
  SocketHostInfo info;
  DID module;
};
std::vector<DnsAnswer> gAnswers;

void RecordAnswer(HDnsTr id, INT8 result, SocketHostInfo* pInfo) {
  DnsAnswer a{id, result, {}, OsGetCurrentDLL()};
  if (pInfo != nullptr) a.info = *pInfo;
  gAnswers.push_back(a);
}

bool WaitAnswers(size_t n) {
  for (int i = 0; i < 300 && gAnswers.size() < n; ++i) Settle(10);
  return gAnswers.size() >= n;
}

int UsedEntries() {
  int n = 0;
  for (const SocketInfo& s : pSocketSvc->sockInfo) n += s.sockState == SOCKET_STATE_USED;
  return n;
}

TEST(SocketDns, LiteralNamesAreAnsweredThroughTheCallbackWithoutAQuery) {
  RunSocketSvc([] {
    const struct {
      const char* name;
      UINT32 addr;
    } kCases[] = {{"LOCALHOST", 0x7F000001}, {"localhost", 0x7F000001}, {"10.1.2.3", 0x0A010203}};
    HDnsTr expectId = 1;  // the first id after start
    for (const auto& c : kCases) {
      gAnswers.clear();
      HDnsTr id = SocketGetHostByName(kBearer, c.name, RecordAnswer);
      EXPECT_EQ(id, expectId++) << c.name;
      // The borrowed entry stays until the answer is delivered.
      HSocket borrowed = pSocketSvc->hDnsSock;
      ASSERT_GE(borrowed, 0) << c.name;
      EXPECT_EQ(pSocketSvc->sockInfo[borrowed].sockDesc, -1);
      EXPECT_EQ(pSocketSvc->sockInfo[borrowed].message, PROTO_DNS_ASYNC);
      ASSERT_TRUE(WaitAnswers(1)) << c.name;
      EXPECT_EQ(gAnswers[0].id, id);
      EXPECT_EQ(gAnswers[0].result, SOCKET_DNS_SUCCESS);
      EXPECT_EQ(gAnswers[0].info.addrCount, 1);
      EXPECT_EQ(gAnswers[0].info.addr[0], c.addr) << c.name;
      EXPECT_EQ(gAnswers[0].module, DID_ORVEL_BUILT_IN);
      EXPECT_EQ(UsedEntries(), 0) << c.name;
      EXPECT_EQ(pSocketSvc->hDnsSock, SOCKET_NONEXIST);
    }
    EXPECT_EQ(tcpip::LookupsStarted(), 0);
  });
}

TEST(SocketDns, ExFormAnswersALiteralAtOnceAndDoesNotUseTheId) {
  RunSocketSvc([] {
    SocketHostInfo info{};
    EXPECT_EQ(SocketGetHostByNameEx(kBearer, "192.168.0.7", RecordAnswer, &info), -1);
    EXPECT_EQ(info.addrCount, 1);
    EXPECT_EQ(info.addr[0], 0xC0A80007u);
    EXPECT_EQ(UsedEntries(), 0);
    // The next request gets the id the first one would have had.
    EXPECT_EQ(SocketGetHostByName(kBearer, "127.0.0.1", RecordAnswer), 1);
    ASSERT_TRUE(WaitAnswers(1));
    Settle(50);
    EXPECT_EQ(gAnswers.size(), 1u);  // the Ex call's callback never came
  });
}

TEST(SocketDns, NamesGoToTheResolverAndItsAnswersReachTheCallback) {
  RunSocketSvc([] {
    tcpip::AddHost("peer.test", 0x7F000005);
    SocketHostInfo info{};
    HDnsTr a = SocketGetHostByName(kBearer, "peer.test", RecordAnswer);
    HDnsTr b = SocketGetHostByNameEx(kBearer, "nowhere.test", RecordAnswer, &info);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(info.addrCount, 0);  // answered later, through the callback
    EXPECT_EQ(UsedEntries(), 0);   // the borrowed entry went back at once
    EXPECT_EQ(tcpip::LookupsStarted(), 2);
    EXPECT_EQ(tcpip::LastLookupContext(), kContextID);
    ASSERT_TRUE(WaitAnswers(2));
    const DnsAnswer& found = gAnswers[0].id == a ? gAnswers[0] : gAnswers[1];
    const DnsAnswer& missing = gAnswers[0].id == a ? gAnswers[1] : gAnswers[0];
    EXPECT_EQ(found.result, SOCKET_DNS_SUCCESS);
    EXPECT_EQ(found.info.addrCount, 1);
    EXPECT_EQ(found.info.addr[0], 0x7F000005u);
    EXPECT_EQ(missing.id, b);
    EXPECT_EQ(missing.result, SOCKET_DNS_ERROR_NOTFOUND);
    EXPECT_EQ(missing.info.addrCount, 0);
    EXPECT_FALSE(__OemSocketDnsCheckEmptyEntity());
    for (int i = 0; i < DNS_MAX_REQ; ++i) EXPECT_FALSE(_OemSocketDnsEntity(i)->usedFlag) << i;
  });
}

TEST(SocketDns, RefusalsLeaveNoEntryUsed) {
  RunSocketSvc([] {
    std::string name127(127, 'a'), name128(128, 'a');
    tcpip::SetResolverDelay(10000);  // the queries stay pending
    SocketHostInfo info{};
    const struct {
      const char* what;
      std::function<HDnsTr()> call;
      UINT32 error;
    } kCases[] = {
        {"no name", [] { return SocketGetHostByName(kBearer, nullptr, RecordAnswer); }, 6},
        {"empty name", [] { return SocketGetHostByName(kBearer, "", RecordAnswer); }, 6},
        {"128 characters",
         [&] { return SocketGetHostByName(kBearer, name128.c_str(), RecordAnswer); }, 6},
        {"no callback", [] { return SocketGetHostByName(kBearer, "a.test", nullptr); }, 6},
        {"no record",
         [] { return SocketGetHostByNameEx(kBearer, "a.test", RecordAnswer, nullptr); }, 6},
        {"no bearer", [] { return SocketGetHostByName(5, "a.test", RecordAnswer); },
         SocketErrorCode(SOCKERR_NOT_CONNECTED)},
        {"reverse",
         [] {
           Socket s{};
           s.address.ipv4 = 0x7F000001;
           return SocketGetHostByAddr(kBearer, &s, RecordAnswer);
         },
         SocketErrorCode(SOCKERR_INTERNAL)},
    };
    for (const auto& c : kCases) {
      SysSetLastError(0);
      EXPECT_EQ(c.call(), -1) << c.what;
      EXPECT_EQ(SysGetLastError(), c.error) << c.what;
      EXPECT_EQ(UsedEntries(), 0) << c.what;
    }
    // The reverse look-up took an id before the port refused it.
    EXPECT_EQ(SocketGetHostByName(kBearer, name127.c_str(), RecordAnswer), 2);
    // A suspended bearer: the uplink is blocked.
    pProtoMgr->contextInfo[0].protoState = PROTO_STATE_SUSPENDED;
    EXPECT_EQ(SocketGetHostByName(kBearer, "a.test", RecordAnswer), -1);
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_UPLINK_BLOCK));
    Socket s{};
    SysSetLastError(0);
    EXPECT_EQ(SocketGetHostByAddr(kBearer, &s, RecordAnswer), -1);
    EXPECT_EQ(SysGetLastError(), 0u);  // the reverse look-up says nothing then
    pProtoMgr->contextInfo[0].protoState = PROTO_STATE_STARTED;
    // Five queries pending (the one of 127 characters and four more): the
    // sixth finds no slot.
    for (int i = 0; i < 4; ++i)
      EXPECT_NE(SocketGetHostByNameEx(kBearer, "slow.test", RecordAnswer, &info), -1) << i;
    EXPECT_TRUE(__OemSocketDnsCheckEmptyEntity());
    EXPECT_EQ(SocketGetHostByName(kBearer, "sixth.test", RecordAnswer), -1);
    EXPECT_EQ(SysGetLastError(), 5u);
    // A literal needs no slot but is refused the same way: the slots are
    // checked first.
    EXPECT_EQ(SocketGetHostByName(kBearer, "localhost", RecordAnswer), -1);
    EXPECT_EQ(UsedEntries(), 0);
    for (int i = 0; i < DNS_MAX_REQ; ++i) __OemSocketDnsResetEntity(i);
  });
}

TEST(SocketDns, BearerWithoutNameServerCannotResolve) {
  RunSocketSvc([] {
    pProtoMgr->contextInfo[0].netInfo.dnsAddr[0].ipv4 = 0;
    EXPECT_EQ(SocketGetHostByName(kBearer, "peer.test", RecordAnswer), -1);
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_INTERNAL));
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_EQ(tcpip::LookupsStarted(), 0);
    // A literal address needs none.
    EXPECT_EQ(SocketGetHostByName(kBearer, "127.0.0.1", RecordAnswer), 2);
    ASSERT_TRUE(WaitAnswers(1));
  });
}

TEST(SocketDns, AnswerOfAnotherKindIsDroppedAndTheStateReset) {
  RunSocketSvc([] {
    // A look-up entry as a literal look-up leaves it, with the callback
    // stored, and an answer of the cached kind (2) on its way to "ProtoInd",
    // which passes it on as a resolver answer (1): not what a literal
    // look-up waits for.
    HSocket h = 6;
    SocketInfo& s = pSocketSvc->sockInfo[h];
    s.sockState = SOCKET_STATE_USED;
    s.sockDesc = -1;
    s.message = PROTO_DNS_ASYNC;
    pSocketSvc->hDnsSock = h;
    pSocketSvc->dnsReqID = 4;
    pSocketSvc->dnsResInd = RecordAnswer;
    WmEvent ev{};
    ProtoSocketEvent* e = reinterpret_cast<ProtoSocketEvent*>(&ev);
    e->type = PROTO_DNS_ASYNC;
    e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
    e->hSocket = h;
    e->event = 6;
    e->param = DNS_RESULT_FROM_CACHE;
    ASSERT_TRUE(WmSendEvent(&ev));
    Settle(20);
    EXPECT_TRUE(gAnswers.empty());
    EXPECT_EQ(s.sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(pSocketSvc->hDnsSock, SOCKET_NONEXIST);
    EXPECT_EQ(pSocketSvc->dnsReqID, 0);
    // An answer naming a socket that is not a look-up entry frees nothing.
    HSocket live = SocketCreateEx(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_TCP, kBearer);
    _SocketDnsResponse(live, 6, 0, DNS_RESULT_WIN_SOCK);
    EXPECT_EQ(pSocketSvc->sockInfo[live].sockState, SOCKET_STATE_USED);
    SocketClose(live);
  });
}

TEST(SocketDns, NameServerSettingIsKeptInNv) {
  RunSocketSvc([] {
    EXPECT_TRUE(SocketSetDNSServer("8.8.4.4"));
    EXPECT_EQ((UINT32)NvGetInt(NV_SI_DNS_SVR1), 0x08080404u);
    EXPECT_TRUE(SocketSetDNSServer("not an address"));
    EXPECT_EQ((UINT32)NvGetInt(NV_SI_DNS_SVR1), 0xFFFFFFFFu);
    EXPECT_FALSE(SocketSetDNSServer(nullptr));
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_INVALID_PARAM));
  });
}

}  // namespace
