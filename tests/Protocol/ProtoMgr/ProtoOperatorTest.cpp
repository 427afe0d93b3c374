// Operator accounts from the customisation files: the factory copy built
// from the operator's file with each value's conversion, the check of the
// live file against the operator's file with its first difference, the
// accounts for a SIM's network, and the live accounts written back in the
// operator's format.
#include <cstring>
#include <string>

#include "FileMgr.h"
#include "OemFileMgr.h"
#include "ProtoTestEnv.h"
#include "Registry.h"

using namespace prototest;

// The file manager's volume tables (its private interface).
const FmVFuncs* __FmVolumeTable(int iVol);
FmPartitionType __FmVolumePartition(int iVol);

namespace {

constexpr const char* kCustomer = "/Settings/QVX/QVX_XMLCustomer.ini";
constexpr const char* kSimAuto = "/Settings/QVX/QVX_XMLSIMAutoSetting.ini";
constexpr const char* kPhone = "/Settings/QVX/QVX_PhoneCustomer.ini";
constexpr const char* kFactory = "/Settings/Default/Registry/ProtoAccount.ini";

// The customisation package's folders. "/Settings" comes with the flash
// image (the file manager makes no new folders at the root), so the test
// lays it on the volume below the file manager.
void Folders() {
  const FmVFuncs* vf = __FmVolumeTable(0);
  TASK_ASSERT(ASSERT_NE(vf, nullptr));
  TASK_ASSERT(ASSERT_TRUE(vf->CreateDir("/Settings", __FmVolumePartition(0))));
  for (const char* d : {"/Settings/QVX", "/Settings/Default", "/Settings/Default/Registry"})
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d);
}

struct OpAccount {
  const char* name;
  const char* editable;
  const char* protocol;
  const char* gateway;
  const char* secure;
  const char* network;
};

// Writes an operator file with the accounts, the rest of each account
// fixed.
void WriteOperatorFile(const char* szPath, const std::vector<OpAccount>& accounts) {
  HReg h = RegLoad(szPath, REG_LOAD_WRITE);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  RegSetString(h, "Account", "Count", std::to_string(accounts.size()).c_str());
  for (size_t i = 0; i < accounts.size(); ++i) {
    const OpAccount& a = accounts[i];
    auto put = [&](const char* key, const char* v) {
      RegSetString(h, "Account", (std::string(key) + std::to_string(i + 1)).c_str(), v);
    };
    put("AccountName", a.name);
    put("Editable", a.editable);
    put("AuthType", "Normal");
    put("APN", "internet.op");
    put("AuthId", "user");
    put("AuthPwd", "pw123");
    put("Protocol", a.protocol);
    put("HomeURL", "http://home.op/");
    put("ProxyAddr", "");
    put("ProxyPort", "");
    put("GatewayAddr", a.gateway);
    put("SecureConn", a.secure);
    put("LingerTime", "300");
    put("StaticIPEnable", "off");
    put("DNSEnable", "on");
    put("DNSAddr", "10.0.0.53");
    put("TrafficClass", "Streaming");
    put("NetworkName", a.network);
    RegSetString(h, "Account", ("DNSAddr" + std::to_string(i + 1) + "_2").c_str(), "10.0.0.54");
  }
  TASK_ASSERT(ASSERT_TRUE(RegFlush(h)));
  RegUnload(h);
}

const std::vector<OpAccount> kThree = {
    {"Web", "yes", "http", "", "off", "OpNet"},
    {"Wap", "no", "WSP", "10.0.0.1:8080", "on", "Other"},
    {"Ftp", "yes", "ftp", "10.0.0.2", "off", "opnet"},
};

std::string Text(HReg h, const char* sec, const char* key) {
  char v[REG_VALUE_LEN_MAX] = "";
  if (!RegGetString(h, sec, key, v, sizeof v)) return "<none>";
  return v;
}
INT32 Int(HReg h, const char* sec, const char* key) {
  INT32 v = -99;
  RegGetInt(h, sec, key, &v);
  return v;
}

// The key that scrambles stored passwords is the product's setting in the
// operator's customisation file: once it is set, the same password is
// stored as another text and still read back.
TEST(ProtoOperator, ThePasswordKeyIsAProductSetting) {
  RunProtoWithFiles(Folders, [] {
    auto record = [](const char* name) {
      ProtoNetInfo n;
      std::memset(&n, 0, sizeof n);
      n.protoAppType = PROTO_APP_TYPE_HTTP;
      std::strcpy(n.szAccountName, name);
      std::strcpy(n.authInfo.szPasswd, "s3cret pass");
      return n;
    };
    ProtoNetInfo a = record("Default"), b = record("Keyed");
    ASSERT_GT(ProtoCreateAccount(&a), 0);
    HReg hc = RegLoad(kCustomer, REG_LOAD_WRITE);
    ASSERT_NE(hc, INVALID_HOBJ);
    RegSetString(hc, "Account", "PasswdKey", "1F2E3D4C");
    ASSERT_TRUE(RegFlush(hc));
    RegUnload(hc);
    HProtoAccount hb = ProtoCreateAccount(&b);
    ProtoNetInfo got;
    ASSERT_TRUE(ProtoGetAccount(hb, &got));
    EXPECT_STREQ(got.authInfo.szPasswd, "s3cret pass");
    HReg hu = pProtoMgr->hRegProtoAccountUser;
    const std::string first = Text(hu, "Account0", "AuthPasswd");
    const std::string second = Text(hu, "Account1", "AuthPasswd");
    EXPECT_EQ(first.rfind("PW1:", 0), 0u) << first;
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
  });
}

TEST(ProtoOperator, FactoryCopyConvertsEachOperatorValue) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kCustomer, kThree);
      },
      [] {
        ASSERT_TRUE(ProtoDispatch(DLL_PRECONFIG, 0, 0, nullptr));
        HReg f = RegLoad(kFactory, REG_LOAD_READ);
        ASSERT_NE(f, INVALID_HOBJ);
        EXPECT_EQ(Int(f, "Version", "Version"), PROTO_ACCOUNT_VERSION_NUM);
        EXPECT_EQ(Int(f, "PreferAccount", "LastHandle"), 3);
        const struct {
          const char* sec;
          INT32 handle, bDefault, appType, secure;
          const char* gateway;
        } kWant[] = {
            {"Account0", 1, 0, 4, -99, ""},
            {"Account1", 2, 1, 2, 1, "10.0.0.1:9203"},
            {"Account2", 3, 0, 1, 0, "10.0.0.2:9201"},
        };
        for (const auto& w : kWant) {
          EXPECT_EQ(Int(f, w.sec, "Active"), 1) << w.sec;
          EXPECT_EQ(Int(f, w.sec, "AccountHandle"), w.handle) << w.sec;
          EXPECT_EQ(Int(f, w.sec, "Default"), w.bDefault) << w.sec;
          EXPECT_EQ(Int(f, w.sec, "AppProtoType"), w.appType) << w.sec;
          EXPECT_EQ(Int(f, w.sec, "BSecureConnection"), w.secure) << w.sec;
          EXPECT_EQ(Text(f, w.sec, "GatewayAddr"), w.gateway) << w.sec;
        }
        EXPECT_EQ(Text(f, "Account0", "ProxyAddr"), "0.0.0.0:0");
        EXPECT_EQ(Int(f, "Account0", "AuthType"), PROTO_NAPAUTH_PAP);
        EXPECT_EQ(Int(f, "Account0", "TrafficClass"), 2);
        EXPECT_EQ(Int(f, "Account0", "InactiveDataTime"), 300);
        EXPECT_EQ(Int(f, "Account0", "BStaticIpAddr"), 0);
        EXPECT_EQ(Int(f, "Account0", "BStaticDnsAddr"), 1);
        EXPECT_EQ((UINT32)Int(f, "Account0", "DnsAddr2"), 0x0A000036u);
        EXPECT_EQ(Int(f, "Account0", "NbaType"), ANY_PSD_IPV4);
        EXPECT_EQ(Text(f, "Account0", "Visible"), "<none>");
        // The password is not on flash in clear.
        EXPECT_EQ(Text(f, "Account0", "AuthPasswd").find("pw123"), std::string::npos);
        RegUnload(f);
        // Without an operator file nothing is built.
        ASSERT_TRUE(FmRemoveFile(kCustomer));
        EXPECT_FALSE(ProtoDispatch(DLL_PRECONFIG, 0, 0, nullptr));
      });
}

TEST(ProtoOperator, AFactoryCopyOfAnotherVersionIsRemovedAndMadeAnew) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kCustomer, kThree);
        HReg h = RegLoad(kFactory, REG_LOAD_WRITE);
        TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
        RegSetInt(h, "Version", "Version", 10);
        RegSetString(h, "Account7", "AccountName", "Stale");
        TASK_ASSERT(ASSERT_TRUE(RegFlush(h) && RegUnload(h)));
      },
      [] {
        ASSERT_TRUE(__ProtoMakeAccountIni());
        EXPECT_EQ(RegGetVersion(kFactory), PROTO_ACCOUNT_VERSION_NUM);
        HReg f = RegLoad(kFactory, REG_LOAD_READ);
        ASSERT_NE(f, INVALID_HOBJ);
        EXPECT_EQ(Text(f, "Account7", "AccountName"), "<none>");
        EXPECT_EQ(Int(f, "PreferAccount", "LastHandle"), 3);
        EXPECT_EQ(Text(f, "Account2", "AccountName"), "Ftp");
        RegUnload(f);
      });
}

TEST(ProtoOperator, VerificationFindsTheFirstDifference) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kCustomer, kThree);
        TASK_ASSERT(ASSERT_TRUE(__ProtoMakeAccountIni()));
        TASK_ASSERT(ASSERT_TRUE(FmCopyFile(kFactory, "/Registry/ProtoAccount.ini", FALSE)));
      },
      [] {
        AppSettingPreConfigParam p;
        std::memset(&p, 0, sizeof p);
        EXPECT_TRUE(ProtoDispatch(DLL_PRECONFIG, 0, 1, &p)) << p.szLog;
        // The manager's account operations read the same accounts.
        ProtoNetInfo n;
        ASSERT_TRUE(ProtoGetAccount(2, &n));
        EXPECT_STREQ(n.szAccountName, "Wap");
        EXPECT_STREQ(n.authInfo.szPasswd, "pw123");
        RegSetString(pProtoMgr->hRegProtoAccount, "Account1", "HomeURL", "http://other/");
        EXPECT_FALSE(ProtoDispatch(DLL_PRECONFIG, 0, 1, &p));
        EXPECT_STREQ(p.szLog, "homeUrl incorrect");
        RegSetInt(pProtoMgr->hRegProtoAccount, "PreferAccount", "LastHandle", 2);
        EXPECT_FALSE(ProtoDispatch(DLL_PRECONFIG, 0, 1, &p));
        EXPECT_STREQ(p.szLog, "QvxCount incorrect(PA=2,QVX=3)");
      });
}

// The linger time goes between the files as the operator wrote it: the
// factory copy, the check and the write-back keep its text.
TEST(ProtoOperator, TheLingerTimeKeepsItsText) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kCustomer, kThree);
        HReg h = RegLoad(kCustomer, REG_LOAD_WRITE);
        TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
        RegSetString(h, "Account", "LingerTime2", "0300");
        TASK_ASSERT(ASSERT_TRUE(RegFlush(h) && RegUnload(h)));
        TASK_ASSERT(ASSERT_TRUE(__ProtoMakeAccountIni()));
        TASK_ASSERT(ASSERT_TRUE(FmCopyFile(kFactory, "/Registry/ProtoAccount.ini", FALSE)));
      },
      [] {
        HReg live = pProtoMgr->hRegProtoAccount;
        EXPECT_EQ(Text(live, "Account1", "InactiveDataTime"), "0300");
        EXPECT_EQ(Text(live, "Account0", "InactiveDataTime"), "300");
        AppSettingPreConfigParam p;
        std::memset(&p, 0, sizeof p);
        EXPECT_TRUE(__ProtoVerifyAccountQvx(&p)) << p.szLog;
        EXPECT_TRUE(__ProtoEncodeAccount(nullptr));
        HReg h = RegLoad(kPhone, REG_LOAD_READ);
        ASSERT_NE(h, INVALID_HOBJ);
        EXPECT_EQ(Text(h, "Account", "LingerTime2"), "0300");
        RegUnload(h);
        RegSetString(pProtoMgr->hRegProtoAccount, "Account1", "InactiveDataTime", "300");
        EXPECT_FALSE(__ProtoVerifyAccountQvx(&p));
        EXPECT_STREQ(p.szLog, "lingerTime incorrect");
      });
}

TEST(ProtoOperator, SimAccountsFollowTheNetworkName) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kSimAuto, kThree);
      },
      [] {
        // No match: the factory copy is not written.
        EXPECT_TRUE(ProtoDispatch(DLL_PRECONFIG, 1, 0, const_cast<char*>("Nobody")));
        HReg f = RegLoad(kFactory, REG_LOAD_READ);
        EXPECT_EQ(f, INVALID_HOBJ);
        if (f != INVALID_HOBJ) RegUnload(f);
        EXPECT_TRUE(ProtoDispatch(DLL_PRECONFIG, 1, 0, const_cast<char*>("OPNET")));
        f = RegLoad(kFactory, REG_LOAD_READ);
        ASSERT_NE(f, INVALID_HOBJ);
        EXPECT_EQ(Int(f, "PreferAccount", "LastHandle"), 2);
        EXPECT_EQ(Text(f, "Account0", "AccountName"), "Web");
        EXPECT_EQ(Text(f, "Account1", "AccountName"), "Ftp");
        EXPECT_EQ(Int(f, "Account1", "AccountHandle"), 2);
        EXPECT_EQ(Int(f, "Account0", "BSecureConnection"), 0);  // always written here
        EXPECT_EQ(Text(f, "Account2", "AccountName"), "<none>");
        RegUnload(f);
      });
}

TEST(ProtoOperator, LiveAccountsAreWrittenBackInTheOperatorsFormat) {
  RunProtoWithFiles(
      [] {
        Folders();
        WriteOperatorFile(kCustomer, kThree);
        TASK_ASSERT(ASSERT_TRUE(__ProtoMakeAccountIni()));
        TASK_ASSERT(ASSERT_TRUE(FmCopyFile(kFactory, "/Registry/ProtoAccount.ini", FALSE)));
      },
      [] {
        RegSetString(pProtoMgr->hRegProtoAccount, "Account2", "ProxyAddr", "10.9.9.9:8080");
        EXPECT_TRUE(ProtoDispatch(DLL_PRECONFIG, 0, 2, const_cast<char*>("OpNet")));
        HReg h = RegLoad(kPhone, REG_LOAD_READ);
        ASSERT_NE(h, INVALID_HOBJ);
        EXPECT_EQ(Text(h, "Account", "Count"), "3");
        EXPECT_EQ(Text(h, "Account", "NetworkName1"), "OpNet");
        EXPECT_EQ(Text(h, "Account", "AccountName2"), "Wap");
        EXPECT_EQ(Text(h, "Account", "Editable1"), "yes");
        EXPECT_EQ(Text(h, "Account", "Editable2"), "no");
        EXPECT_EQ(Text(h, "Account", "AuthType1"), "normal");
        EXPECT_EQ(Text(h, "Account", "AuthPwd1"), "pw123");
        EXPECT_EQ(Text(h, "Account", "Protocol1"), "http");
        EXPECT_EQ(Text(h, "Account", "Protocol3"), "other");
        EXPECT_EQ(Text(h, "Account", "TrafficClass1"), "streaming");
        // A proxy of 0.0.0.0:0 writes no proxy keys.
        EXPECT_EQ(Text(h, "Account", "ProxyAddr1"), "<none>");
        EXPECT_EQ(Text(h, "Account", "ProxyPort1"), "<none>");
        EXPECT_EQ(Text(h, "Account", "ProxyAddr3"), "10.9.9.9");
        EXPECT_EQ(Text(h, "Account", "ProxyPort3"), "8080");
        EXPECT_EQ(Text(h, "Account", "GatewayAddr2"), "10.0.0.1");
        EXPECT_EQ(Text(h, "Account", "SecureConn2"), "on");
        EXPECT_EQ(Text(h, "Account", "SecureConn1"), "off");
        EXPECT_EQ(Text(h, "Account", "LingerTime1"), "300");
        EXPECT_EQ(Text(h, "Account", "StaticIPEnable1"), "off");
        EXPECT_EQ(Text(h, "Account", "DNSEnable1"), "on");
        EXPECT_EQ(Text(h, "Account", "DNSAddr1_2"), "10.0.0.54");
        RegUnload(h);
      });
}

// A damaged live file whose "LastHandle" is past the 20 sections (or
// below 0) writes back what the sections hold, at once, instead of a
// section per number up to it.
TEST(ProtoOperator, WriteBackOfDamagedCountStopsAtTheSections) {
  RunProtoWithFiles(Folders, [] {
    const struct {
      const char* lastHandle;
      const char* count;
    } kCases[] = {{"25", "20"}, {"-7", "0"}, {"100000", "20"}, {"2147483647", "20"}};
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.lastHandle);
      ASSERT_TRUE(
          RegSetString(pProtoMgr->hRegProtoAccount, "PreferAccount", "LastHandle", c.lastHandle));
      FmRemoveFile(kPhone);
      ASSERT_TRUE(__ProtoEncodeAccount(NULL));
      HReg h = RegLoad(kPhone, REG_LOAD_READ);
      ASSERT_NE(h, INVALID_HOBJ);
      ASSERT_EQ(Text(h, "Account", "Count"), c.count);
      EXPECT_EQ(Text(h, "Account", "Editable21"), "<none>");
      EXPECT_EQ(Text(h, "Account", "Editable20"), std::string(c.count) == "20" ? "yes" : "<none>");
      RegUnload(h);
    }
  });
}

}  // namespace
