// The engineering tool's WAP set-up requests on the system account file:
// the defaults of a fresh file and of an absent section, a change read
// back (cut texts, the password in clear for the tool and scrambled on
// flash) and seen at once by the account operations, the requests through
// the protocol-manager port, and a request while the manager holds no
// file.
#include <cstring>

#include "MemMgr.h"
#include "OemProtoMgr.h"
#include "ProtoTestEnv.h"
#include "Registry.h"

using namespace prototest;

namespace {

ProtoWapAccount Record() {
  ProtoWapAccount r;
  std::memset(&r, 0, sizeof r);
  r.inactiveDataTime = 300;
  r.bSecureConnection = PROTO_WAP_SECURE;
  std::strcpy(r.homeURL, "http://wap.example/");
  std::strcpy(r.proxyAddr, "10.1.2.3:8080/very/long");    // 23 characters fit
  std::memset(r.gatewayAddr, 'g', sizeof r.gatewayAddr);  // not terminated
  r.appProtoType = 2;
  std::strcpy(r.authPasswd, "secret");
  std::strcpy(r.authID, "eng");
  r.dnsAddr1 = 0x0A000001;
  std::strcpy(r.napAddr, "wap.op");
  std::strcpy(r.accountName, "Engineering");
  r.accountHandle = 5;
  r.bActive = 1;
  return r;
}

TEST(ProtoWapSetup, ReadsGiveTheDefaultsOfFreshAndAbsentSections) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoWapSetup* s = static_cast<ProtoWapSetup*>(_ProtoImeiWapSetupReadReq(0, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->accountHandle, -1);
    MemFree(s);
    ProtoWapAccount* a = static_cast<ProtoWapAccount*>(_ProtoImeiWapSetupReadReq(0, 21));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->accountHandle, -1);
    EXPECT_EQ(a->bActive, 0);
    EXPECT_EQ(a->appProtoType, 1);
    EXPECT_STREQ(a->homeURL, "");
    EXPECT_STREQ(a->accountName, "");
    MemFree(a);
    EXPECT_EQ(_ProtoImeiWapSetupReadReq(0, -1), nullptr);
  });
}

TEST(ProtoWapSetup, ChangeIsReadBackAndSeenByTheAccountOperations) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoWapAccount r = Record();
    _ProtoImeiWapSetupModifyReq(1, &r);
    ProtoWapAccount* a = static_cast<ProtoWapAccount*>(_ProtoImeiWapSetupReadReq(0, 1));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->proxyAddr, "10.1.2.3:8080/very/long");
    EXPECT_EQ(std::strlen(a->gatewayAddr), 23u);  // cut to its field
    EXPECT_STREQ(a->authPasswd, "secret");
    EXPECT_EQ(a->bSecureConnection, PROTO_WAP_SECURE);
    EXPECT_EQ(a->dnsAddr1, 0x0A000001u);
    EXPECT_EQ(a->accountHandle, 5);
    MemFree(a);
    // The password is not on flash in clear.
    char stored[REG_VALUE_LEN_MAX];
    ASSERT_TRUE(
        RegGetString(pProtoMgr->hRegProtoAccount, "Account0", "AuthPasswd", stored, sizeof stored));
    EXPECT_EQ(std::strstr(stored, "secret"), nullptr);
    // The manager keeps its file and sees the change.
    ProtoNetInfo n;
    ASSERT_TRUE(ProtoGetAccount(5, &n));
    EXPECT_STREQ(n.szAccountName, "Engineering");
    EXPECT_STREQ(n.authInfo.szPasswd, "secret");
    EXPECT_STREQ(n.szHomeURL, "http://wap.example/");

    ProtoWapSetup s{31, 5};
    _ProtoImeiWapSetupModifyReq(0, &s);
    INT32 v = 0;
    ASSERT_TRUE(RegGetInt(pProtoMgr->hRegProtoAccount, "PreferAccount", "AccountHandle", &v));
    EXPECT_EQ(v, 5);
  });
}

TEST(ProtoWapSetup, RequestsThroughThePortAndWithoutTheManagersFile) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoWapAccount r = Record();
    ULONG message[4] = {0, 2, 0, reinterpret_cast<ULONG>(&r)};
    OemProtoImeiWapSetupModifyReq(message);
    ProtoWapAccount* a = static_cast<ProtoWapAccount*>(OemProtoImeiWapSetupReadReq(0, 2));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->accountName, "Engineering");
    MemFree(a);
    // A file the request loads itself goes again after it.
    ASSERT_TRUE(__ProtoCleanupAccountInfo());
    ProtoWapSetup s{40, 7};
    _ProtoImeiWapSetupModifyReq(0, &s);
    ProtoWapSetup* got = static_cast<ProtoWapSetup*>(_ProtoImeiWapSetupReadReq(0, 0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->lastHandle, 40);
    EXPECT_EQ(got->accountHandle, 7);
    MemFree(got);
    EXPECT_EQ(pProtoMgr->hRegProtoAccount, INVALID_HOBJ);
    ASSERT_TRUE(ProtoRestartAccountInfo());
  });
}

}  // namespace
