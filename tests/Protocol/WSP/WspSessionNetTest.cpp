// A session over the whole stack against a scripted WAP server on the
// loopback network: the connect as a class 2 WTP transaction answered by a
// ConnectReply, a Get answered by a Reply that reaches the user with its
// headers and body and is acknowledged, and the user's disconnect sent as
// a class 0 Disconnect; a secure connect that starts the WTLS handshake
// towards the gateway and ends it with the session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "Socket.h"
#include "UdpPeer.h"
#include "WapNetEnv.h"
#include "WdpDef.h"
#include "WspSession.h"
#include "WtlsConnection.h"
#include "WtlsTypes.h"

namespace {

using wapnet::RunWapNet;
using wapnet::WaitUntil;
using NetBytes = wappeer::Bytes;
using wappeer::Octets;
using wappeer::UdpPeer;

struct NetUser {
  int connects = 0;
  int invokeCnfs = 0;
  std::vector<std::string> results;  // status, headers and body
  std::vector<Reason> disconnects;
} gNet;

const WAP_CALLBACK kNetUser = [] {
  WAP_CALLBACK cb = {};
  cb.fWaeSConnectCnf = [](SessionHandle, char* headers, Capabilities*) -> WspResult {
    ++gNet.connects;
    if (headers != nullptr) MemFree(headers);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodInvokeCnf = [](SessionHandle, TransactionId) -> WspResult {
    ++gNet.invokeCnfs;
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSMethodResultInd = [](SessionHandle, TransactionId, UINT8 status, char* headers,
                               UINT8* body, UINT32 bodyLen) -> WspResult {
    gNet.results.push_back(std::to_string(status) + "|" + (headers ? headers : "(null)") + "|" +
                           std::string(reinterpret_cast<char*>(body), bodyLen));
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    return WSP_RESULT_NO_ERROR;
  };
  cb.fWaeSDisconnectInd = [](SessionHandle, Reason reason, UINT8, char*, char*, UINT8*,
                             UINT32) -> WspResult {
    gNet.disconnects.push_back(reason);
    return WSP_RESULT_NO_ERROR;
  };
  return cb;
}();

// The WTP TID octets of a datagram the phone sent, as the server answers.
NetBytes Answering(const NetBytes& invoke) {
  return Octets({static_cast<UINT8>(invoke[1]) | 0x80, static_cast<UINT8>(invoke[2])});
}

TEST(WspSessionNet, ConnectGetAndDisconnectOverTheStack) {
  UdpPeer server;
  ASSERT_TRUE(server.Bound());
  RunWapNet([&] {
    gNet = NetUser{};
    Capabilities* caps = WspSGetDefCapability();
    ASSERT_NE(caps, nullptr);
    SessionHandle h = 9;
    const std::string addr = "127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(WspSConnect(&h, addr.c_str(), ANY_ANY_IPV4, "Accept: text/plain", caps, &kNetUser,
                          INVALID_HOBJ, FALSE),
              WSP_RESULT_WRONG_PARAM);
    EXPECT_EQ(WspSConnect(&h, addr.c_str(), ANY_ANY_IPV4, "user-AGENT: mine", caps, &kNetUser,
                          wapnet::kBearer, FALSE),
              WSP_RESULT_UAGENT_NOT_ALLOWED);
    ASSERT_EQ(WspSConnect(&h, addr.c_str(), ANY_ANY_IPV4, "Accept: text/plain", caps, &kNetUser,
                          wapnet::kBearer, FALSE),
              WSP_RESULT_NO_ERROR);
    MemFree(caps);  // its texts (none) are the session's now
    EXPECT_EQ(h, 0u);
    const HSocket sock = wdpSocket[0].hClientSock;
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTING);
    ASSERT_TRUE(WaitUntil([&] { return server.Count() >= 1; }));
    const NetBytes connect = server.Received()[0].bytes;
    ASSERT_GT(connect.size(), 6u);
    EXPECT_EQ(static_cast<UINT8>(connect[0]), 0x0A) << "a WTP Invoke";
    EXPECT_EQ(static_cast<UINT8>(connect[3]), 0x12) << "U/P, class 2";
    EXPECT_EQ(connect.substr(4, 2), Octets({WSP_PDUCONNECT_TYPE, 0x10}));

    // The ConnectReply: session id 0x15, no capabilities, no headers.
    server.SendTo(server.LastSender(),
                  Octets({0x12}) + Answering(connect) + Octets({0x02, 0x15, 0x00, 0x00}));
    ASSERT_TRUE(WaitUntil([] { return gNet.connects == 1; }));
    EXPECT_EQ(sessionState[0].status, SESSION_CONNECTED);
    ASSERT_TRUE(WaitUntil([&] { return server.Count() >= 2; }));
    EXPECT_EQ(server.Received()[1].bytes, Octets({0x18}) + connect.substr(1, 2))
        << "the Result acknowledged";

    TransactionId tid = 0xFFFF;
    ASSERT_EQ(WspSMethodInvoke(0, &tid, METHOD_GET, "/x", nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    ASSERT_TRUE(WaitUntil([&] { return server.Count() >= 3; }));
    const NetBytes get = server.Received()[2].bytes;
    EXPECT_EQ(get.substr(4), Octets({0x40, 0x02}) + "/x");
    server.SendTo(server.LastSender(),
                  Octets({0x12}) + Answering(get) + Octets({0x04, 0x20, 0x01, 0x83}) + "hi");
    ASSERT_TRUE(WaitUntil([] { return !gNet.results.empty(); }));
    EXPECT_EQ(gNet.invokeCnfs, 1);
    EXPECT_EQ(gNet.results[0], "32|Content-Type: text/plain\r\n|hi");
    EXPECT_EQ(WspSMethodResultRes(0, tid, nullptr), WSP_RESULT_NO_ERROR);
    ASSERT_TRUE(WaitUntil([&] { return server.Count() >= 4; }));
    EXPECT_EQ(server.Received()[3].bytes, Octets({0x18}) + get.substr(1, 2));

    EXPECT_EQ(WspSDisconnect(0, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
              WSP_RESULT_NO_ERROR);
    ASSERT_TRUE(WaitUntil([&] { return server.Count() >= 5; }));
    const NetBytes disconnect = server.Received()[4].bytes;
    EXPECT_EQ(static_cast<UINT8>(disconnect[3]), 0x00) << "class 0";
    EXPECT_EQ(disconnect.substr(4), Octets({WSP_PDUDISCONNECT_TYPE, 0x15}));
    EXPECT_EQ(gNet.disconnects, (std::vector<Reason>{REASON_USERREQ}));
    EXPECT_EQ(sessionState[0].status, SESSION_NULL);
    SocketClose(sock);
  });
}

// The secure connect reaches the WTLS client with the session's addresses:
// the gateway on the secure port gets a ClientHello offering the built-in
// suite (no configuration is mounted), and the user's disconnect ends the
// secure connection with a fatal alert.
TEST(WspSessionNet, ASecureConnectStartsTheHandshakeAndTheDisconnectEndsIt) {
  UdpPeer gateway(PORT_SECURE_BROWSER);
  ASSERT_TRUE(gateway.Bound());
  RunWapNet(
      [&] {
        gNet = NetUser{};
        SessionHandle h = 9;
        ASSERT_EQ(WspSConnect(&h, "127.0.0.1:9203", ANY_ANY_IPV4, nullptr, nullptr, &kNetUser,
                              wapnet::kBearer, TRUE),
                  WSP_RESULT_NO_ERROR);
        const HSocket sock = wdpSocket[0].hClientSock;
        EXPECT_EQ(sessionState[h].status, SESSION_CONNECTING);
        EXPECT_TRUE(sessionState[h].bSecure);
        ASSERT_TRUE(WaitUntil([&] { return gateway.Count() >= 1; }));
        const NetBytes hello = gateway.Received()[0].bytes;
        ASSERT_GT(hello.size(), 5u);
        EXPECT_EQ(static_cast<UINT8>(hello[5]), WTLS_HANDSHAKE_CLIENT_HELLO);
        ASSERT_NE(gpKeyInfo, nullptr);
        EXPECT_EQ(gpKeyInfo->keyXSuite, WTLS_KEYX_RSA_ANON);
        EXPECT_EQ(gpKeyInfo->bulkCipherAlgo, WTLS_BULK_RC5_CBC_56);
        EXPECT_EQ(gpKeyInfo->macAlgo, WTLS_MAC_SHA);
        tagWTLSConnectionState* c = nullptr;
        const Socket client = sessionState[h].clientSocket;
        const Socket server = sessionState[h].serverSocket;
        EXPECT_EQ(client.port, PORT_SECURE_BROWSER);
        EXPECT_EQ(server.port, PORT_SECURE_BROWSER);
        EXPECT_TRUE(WtlsFindConnection(&c, &client, &server));

        EXPECT_EQ(WspSDisconnect(h, REASON_USERREQ, 0, nullptr, nullptr, nullptr, 0),
                  WSP_RESULT_NO_ERROR);
        EXPECT_EQ(sessionState[h].status, SESSION_NULL);
        EXPECT_FALSE(WtlsFindConnection(&c, &client, &server)) << "the secure connection ended";
        EXPECT_EQ(gNet.disconnects, (std::vector<Reason>{REASON_USERREQ}));
        if (SecConBuf.pUserData != nullptr) {
          WspLFreeSendMemory(SecConBuf.pUserData, SecConBuf.fBuf);
          SecConBuf = ConnectQueue{};
        }
        SocketClose(sock);
      },
      [] {
        // An empty file system: the WTLS configuration is not there.
        harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
        TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
        int vol = -1;
        TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
      });
}

}  // namespace
