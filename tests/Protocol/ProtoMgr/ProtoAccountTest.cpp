// Data accounts on their registry files: an account created, read back from
// flash, changed and deleted; the argument errors and limits as a table;
// the system and user file split by handle; default, preferred and
// charge-free accounts; enumeration order and bounds; the discarded file of
// an old version, a damaged file, and passwords never stored in clear.
#include <cstring>
#include <string>

#include "FmTestFiles.h"
#include "ProtoTestEnv.h"
#include "Registry.h"

using namespace prototest;

namespace {

// The handle decides which file an account is looked up in: 29 goes to the first file and 30 to
// the second, as HandleChoosesTheFileAndFlagsComeFromIt checks. New user accounts in a fresh file
// start at 31.
constexpr const char* SYS_FILE = "/Registry/ProtoAccount.ini";
constexpr const char* USER_FILE = "/Registry/ProtoAccountUser.ini";

// A record with every stored field set, and the fields the files do not
// keep set too.
ProtoNetInfo FullRecord(const char* name) {
  ProtoNetInfo n;
  // Clearing first gives the unset members and the tails of the text arrays a known value, so that
  // each comparison in ExpectReadBack is against something defined.
  std::memset(&n, 0, sizeof n);
  n.bState = TRUE;
  n.opMode = OP_MODE_CS;
  n.protoType = PROTO_TYPE_PPP;
  n.hBearerAccount = 7;
  n.nbaType = GSM_CSD_IPV4;
  std::strcpy(reinterpret_cast<char*>(n.napAddr.apn), "internet.example");
  std::strcpy(n.napDialNumber.szDialNumber, "*99#");
  n.napAddrType = PROTO_ADDRESS_APN;
  n.bStaticIpAddr = TRUE;
  // Read from its top byte this is 192.168.1.2. The top bit is set, so the round trip also covers
  // an address that would be negative as a signed 32-bit number.
  n.localAddr.ipv4 = 0xC0A80102;
  n.bStaticDnsAddr = TRUE;
  n.dnsAddr[0].ipv4 = 0x08080808;
  n.dnsAddr[1].ipv4 = 0x01010101;
  n.pcscfaddr.ipv4 = 0x0A000001;
  n.qosInfo.qosInfoUnion.psQosInfo.trafficClass = PROTO_QOS_TRAFFIC_CLASS_INTERACTIVE;
  n.qosInfo.qosInfoUnion.csQosInfo.bTransparent = 3;  // the first word: "ServiceOption"
  n.qosInfo.qosInfoUnion.csQosInfo.callType = PROTO_CALLTYPE_V_110;
  n.qosInfo.qosInfoUnion.csQosInfo.callSpeed = PROTO_CALLSPEED_14400;
  n.authInfo.type = PROTO_NAPAUTH_CHAP;
  std::strcpy(n.authInfo.szId, "user");
  // The first test searches the raw user file for the leading part of this text. If the password
  // changes here, that search has to change with it, or it would pass without checking anything.
  // The space inside also has to survive storing.
  std::strcpy(n.authInfo.szPasswd, "s3cret pass");
  n.protoAppType = PROTO_APP_TYPE_ALL;
  std::strcpy(n.szGatewayAddr, "10.0.0.172:9201");
  std::strcpy(n.szProxyAddr, "10.0.0.172:8080");
  std::strcpy(n.szHomeURL, "http://home.example/");
  n.bSecureConnection = TRUE;
  n.bInactiveData = TRUE;
  n.inactiveDataTime = 300;
  n.bInactiveSocket = TRUE;
  // This is beyond the signed 32-bit range, where the same bits read as -16. It shows that the
  // full unsigned value comes back from the file.
  n.inactiveSocketTime = 0xFFFFFFF0u;
  n.subnetMask.ipv4 = 0xFFFFFF00;
  n.defaultGateway.ipv4 = 0xC0A80101;
  std::strcpy(n.szAccountName, name);
  std::strcpy(n.szAppName, "Browser");
  return n;
}

ProtoNetInfo NamedRecord(const char* name) {
  ProtoNetInfo n;
  std::memset(&n, 0, sizeof n);
  // Accounts made from this record carry the HTTP type while PutAccount writes WAP, so the
  // enumeration test can tell from the type alone which way an entry was made.
  n.protoAppType = PROTO_APP_TYPE_HTTP;
  std::strcpy(n.szAccountName, name);
  return n;
}

// What reading back gives: the stored fields of `in`, the others reset.
void ExpectReadBack(const ProtoNetInfo& got, const ProtoNetInfo& in) {
  // FullRecord sets bState, pcscfaddr and szAppName to something other than zero or empty. The
  // reset values expected for them here therefore come from the read and cannot be an echo of the
  // input.
  EXPECT_EQ(got.bState, FALSE);
  EXPECT_EQ(got.opMode, in.opMode);
  EXPECT_EQ(got.protoType, PROTO_TYPE_IP);  // always stored as IP
  EXPECT_EQ(got.hBearerAccount, in.hBearerAccount);
  EXPECT_EQ(got.nbaType, in.nbaType);
  EXPECT_STREQ(reinterpret_cast<const char*>(got.napAddr.apn),
               reinterpret_cast<const char*>(in.napAddr.apn));
  EXPECT_STREQ(got.napDialNumber.szDialNumber, in.napDialNumber.szDialNumber);
  EXPECT_EQ(got.napAddrType, 0);
  EXPECT_EQ(got.bStaticIpAddr, in.bStaticIpAddr);
  // The flag governs the address: with bStaticIpAddr FALSE a read gives 0 even if the record
  // passed in held 0xC0A80102. The two DNS addresses follow bStaticDnsAddr in the same way.
  EXPECT_EQ(got.localAddr.ipv4, in.bStaticIpAddr ? in.localAddr.ipv4 : 0u);
  EXPECT_EQ(got.bStaticDnsAddr, in.bStaticDnsAddr);
  EXPECT_EQ(got.dnsAddr[0].ipv4, in.bStaticDnsAddr ? in.dnsAddr[0].ipv4 : 0u);
  EXPECT_EQ(got.dnsAddr[1].ipv4, in.bStaticDnsAddr ? in.dnsAddr[1].ipv4 : 0u);
  EXPECT_EQ(got.pcscfaddr.ipv4, 0u);
  const ProtoCsQosInfo& gc = got.qosInfo.qosInfoUnion.csQosInfo;
  const ProtoCsQosInfo& ic = in.qosInfo.qosInfoUnion.csQosInfo;
  EXPECT_EQ(gc.bTransparent, ic.bTransparent);
  EXPECT_EQ(gc.callType, ic.callType);
  EXPECT_EQ(gc.callSpeed, ic.callSpeed);
  EXPECT_EQ(got.qosInfo.qosInfoUnion.psQosInfo.trafficClass,
            in.qosInfo.qosInfoUnion.psQosInfo.trafficClass);
  EXPECT_EQ(got.authInfo.type, in.authInfo.type);
  EXPECT_STREQ(got.authInfo.szId, in.authInfo.szId);
  EXPECT_STREQ(got.authInfo.szPasswd, in.authInfo.szPasswd);
  EXPECT_EQ(got.protoAppType, in.protoAppType);
  EXPECT_STREQ(got.szGatewayAddr, in.szGatewayAddr);
  EXPECT_STREQ(got.szProxyAddr, in.szProxyAddr);
  EXPECT_STREQ(got.szHomeURL, in.szHomeURL);
  EXPECT_EQ(got.bSecureConnection, in.bSecureConnection);
  EXPECT_EQ(got.bInactiveData, in.bInactiveData);
  EXPECT_EQ(got.inactiveDataTime, in.inactiveDataTime);
  EXPECT_EQ(got.bInactiveSocket, in.bInactiveSocket);
  EXPECT_EQ(got.inactiveSocketTime, in.inactiveSocketTime);
  // Unlike localAddr, the mask and the gateway do not depend on bStaticIpAddr. The changed record
  // in the first test has that flag off and still expects both back.
  EXPECT_EQ(got.subnetMask.ipv4, in.subnetMask.ipv4);
  EXPECT_EQ(got.defaultGateway.ipv4, in.defaultGateway.ipv4);
  EXPECT_STREQ(got.szAccountName, in.szAccountName);
  EXPECT_STREQ(got.szAppName, "");
}

// Places an active account in section `index` of a loaded file, as the
// operator-account conversion does.
void PutAccount(HReg h, int index, HProtoAccount handle, const char* name, BOOL bDefault = FALSE,
                BOOL bChargeFree = FALSE) {
  std::string sec = "Account" + std::to_string(index);
  // Writing the keys directly goes round the checks of ProtoCreateAccount and leaves LastHandle
  // alone. The tests can so build states that creating does not give: system accounts, a handle of
  // -1, an empty name or a handle in the other file. Keys not written here keep what the section
  // already holds.
  RegSetInt(h, sec.c_str(), "Active", 1);
  RegSetInt(h, sec.c_str(), "Default", bDefault);
  RegSetInt(h, sec.c_str(), "BChargeFree", bChargeFree);
  RegSetInt(h, sec.c_str(), "AccountHandle", handle);
  RegSetString(h, sec.c_str(), "AccountName", name);
  RegSetInt(h, sec.c_str(), "AppProtoType", PROTO_APP_TYPE_WAP);
  // The flush takes the account from the loaded copy to the file, so it is also there for a later
  // load.
  RegFlush(h);
}

std::string Value(HReg h, const char* sec, const char* key) {
  // The result of the read is not checked. The zeroed buffer makes a call that writes nothing come
  // out as an empty string. Values are compared as stored text, such as "31" or "-1", which shows
  // what the file holds and not what the account functions make of it.
  char buf[REG_VALUE_LEN_MAX] = {};
  RegGetString(h, sec, key, buf, sizeof buf);
  return buf;
}

TEST(ProtoAccount, CreateReadChangeDeleteAndKeepOnFlash) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoNetInfo in = FullRecord("Work");
    HProtoAccount h = ProtoCreateAccount(&in);
    EXPECT_EQ(h, 31);  // a fresh user file gives 31 first
    ProtoNetInfo got;
    EXPECT_TRUE(ProtoGetAccount(h, &got));
    ExpectReadBack(got, in);

    // Read again after the files were closed and loaded from flash.
    EXPECT_TRUE(ProtoRestartAccountInfo());
    // The buffer still holds the matching record of the first read. Overwriting it with a pattern
    // makes the comparison fail for a field that the second read leaves unwritten.
    std::memset(&got, 0xA5, sizeof got);
    EXPECT_TRUE(ProtoGetAccount(h, &got));
    ExpectReadBack(got, in);
    std::string text = fmfiles::ReadFile(USER_FILE);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << "password in clear";
    // The missing clear text alone would also be satisfied by a password that was never stored.
    // The prefix shows that a protected form is there; a value without it is read as plain text,
    // as the old-file test below shows.
    EXPECT_NE(text.find("AuthPasswd=PW1:"), std::string::npos);
    EXPECT_NE(text.find("AccountName=Work"), std::string::npos);
    EXPECT_NE(text.find("LastHandle=31"), std::string::npos);

    // A change replaces the record and the name; the flags and handle stay.
    HReg hu = pProtoMgr->hRegProtoAccountUser;
    // ProtoNetInfo is not used to set this flag, so it is put into the section directly. It then
    // serves as a marker that must outlive both the change and the delete.
    RegSetInt(hu, "Account0", "Visible", 1);
    ProtoNetInfo changed = FullRecord("Home");
    changed.bStaticIpAddr = FALSE;  // the address is then not kept
    changed.bStaticDnsAddr = FALSE;
    // An empty password has to replace the stored one, so that the read after the change does not
    // bring back the earlier password.
    changed.authInfo.szPasswd[0] = '\0';
    EXPECT_TRUE(ProtoSetAccount(h, &changed));
    EXPECT_TRUE(ProtoGetAccount(h, &got));
    ExpectReadBack(got, changed);
    EXPECT_EQ(Value(hu, "Account0", "Visible"), "1");
    EXPECT_EQ(Value(hu, "Account0", "AccountHandle"), "31");
    HProtoAccount byName = -1;
    EXPECT_TRUE(ProtoGetAccountHandleByName(&byName, "Home"));
    EXPECT_EQ(byName, h);
    // The old name must stop matching after the change. byName still holds 31 from the lookup
    // before, so the -1 expected next shows that a failed lookup resets its output.
    EXPECT_FALSE(ProtoGetAccountHandleByName(&byName, "Work"));
    EXPECT_EQ(byName, -1);

    // Deleting frees the section; the next account takes it with a new handle.
    EXPECT_TRUE(ProtoDeleteAccount(h));
    EXPECT_FALSE(ProtoGetAccount(h, &got));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
    // Deleting does not remove the section. It marks it inactive and puts back defaults, such as
    // handle -1 and an empty password, while Visible keeps the 1 set above.
    EXPECT_EQ(Value(hu, "Account0", "Active"), "0");
    EXPECT_EQ(Value(hu, "Account0", "AccountHandle"), "-1");
    EXPECT_EQ(Value(hu, "Account0", "ProtoType"), "1");
    EXPECT_EQ(Value(hu, "Account0", "Visible"), "1");
    EXPECT_EQ(Value(hu, "Account0", "AuthPasswd"), "");
    ProtoNetInfo next = NamedRecord("Work");
    // The name is free again and section Account0 is reused, but the handle is not: counting goes
    // on from LastHandle, so 31 is followed by 32. A handle still held for the deleted account
    // does not at once name the new one.
    EXPECT_EQ(ProtoCreateAccount(&next), 32);
    EXPECT_EQ(Value(hu, "Account0", "AccountHandle"), "32");
  });
}

TEST(ProtoAccount, RefusesBadArgumentsAndUnknownAccounts) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoNetInfo rec = NamedRecord("A");
    HProtoAccount h = ProtoCreateAccount(&rec);
    // The table relies on this account: "create same name" needs "A" to exist already, and several
    // rows use h as the valid handle beside one bad argument. Without it those rows would fail for
    // another reason.
    TASK_ASSERT(ASSERT_EQ(h, 31));
    ProtoNetInfo out;
    ProtoNetInfo noName = NamedRecord("");
    ProtoNetInfo blank = NamedRecord("Trailing ");  // the file cannot keep it as given
    BOOL b1, b2;
    HProtoAccount hOut;
    ProtoAccountInfo info[2];
    HProtoAccount handles[2];
    ProtoAccountName names[2];
    int count;
    struct Case {
      const char* what;
      // One result type serves both kinds of call: creating fails with -1, the others with FALSE.
      std::function<INT32()> call;
      INT32 result;
      UINT32 error;
    } cases[] = {
        {"create null", [] { return ProtoCreateAccount(nullptr); }, -1, 2},
        {"create no name", [&] { return ProtoCreateAccount(&noName); }, -1, 2},
        {"create same name", [&] { return ProtoCreateAccount(&rec); }, -1, 2},
        {"create unstorable name", [&] { return ProtoCreateAccount(&blank); }, -1, 2},
        {"get negative", [&] { return ProtoGetAccount(-1, &out); }, FALSE, 2},
        {"get null", [&] { return ProtoGetAccount(h, nullptr); }, FALSE, 2},
        {"get unknown user", [&] { return ProtoGetAccount(99, &out); }, FALSE, 2},
        {"get unknown system", [&] { return ProtoGetAccount(3, &out); }, FALSE, 2},
        {"set negative", [&] { return ProtoSetAccount(-2, &rec); }, FALSE, 2},
        {"set null", [&] { return ProtoSetAccount(h, nullptr); }, FALSE, 2},
        {"set unknown", [&] { return ProtoSetAccount(40, &rec); }, FALSE, 2},
        {"set unstorable name", [&] { return ProtoSetAccount(h, &blank); }, FALSE, 2},
        {"delete negative", [] { return ProtoDeleteAccount(-1); }, FALSE, 2},
        {"delete unknown", [] { return ProtoDeleteAccount(33); }, FALSE, 2},
        {"status negative", [&] { return ProtoGetAccountStatus(-1, &b1, &b2); }, FALSE, 2},
        {"status null", [&] { return ProtoGetAccountStatus(h, nullptr, &b2); }, FALSE, 2},
        {"status unknown", [&] { return ProtoGetAccountStatus(35, &b1, &b2); }, FALSE, 2},
        {"free negative", [] { return ProtoIsFreeAccount(-1); }, FALSE, 2},
        {"free unknown", [] { return ProtoIsFreeAccount(36); }, FALSE, 2},
        {"by name null out", [] { return ProtoGetAccountHandleByName(nullptr, "A"); }, FALSE, 2},
        {"by name null", [&] { return ProtoGetAccountHandleByName(&hOut, nullptr); }, FALSE, 2},
        {"by name empty", [&] { return ProtoGetAccountHandleByName(&hOut, ""); }, FALSE, 2},
        {"by name other case", [&] { return ProtoGetAccountHandleByName(&hOut, "a"); }, FALSE, 2},
        {"info null", [&] { return ProtoEnumerateAccountInfo(nullptr, 2, &count); }, FALSE, 2},
        {"info count 0", [&] { return ProtoEnumerateAccountInfo(info, 0, &count); }, FALSE, 2},
        {"info no count", [&] { return ProtoEnumerateAccountInfo(info, 2, nullptr); }, FALSE, 2},
        {"handles null", [&] { return ProtoEnumerateAccountHandles(nullptr, 2, &count); }, FALSE,
         2},
        {"handles count -1", [&] { return ProtoEnumerateAccountHandles(handles, -1, &count); },
         FALSE, 2},
        {"names no count", [&] { return ProtoEnumerateAccountNames(names, 2, nullptr); }, FALSE, 2},
        {"preferred null", [] { return ProtoGetPreferredAccount(nullptr); }, FALSE, 2},
        {"auto IP null", [] { return ProtoGetAutoIPRegFile(nullptr); }, FALSE, 2},
    };
    for (const Case& c : cases) {
      // All rows expect the same error code, so without this reset a row that set no error would
      // pass on the one left by the row before.
      SysSetLastError(0);
      EXPECT_EQ(c.call(), c.result) << c.what;
      EXPECT_EQ(SysGetLastError(), c.error) << c.what;
    }
    // Nothing above changed the one account or added another.
    EXPECT_TRUE(ProtoGetAccount(h, &out));
    EXPECT_STREQ(out.szAccountName, "A");
    // The buffer has room for two although one account is expected, so an account added by a
    // failed call would show up as a count of 2.
    EXPECT_TRUE(ProtoEnumerateAccountHandles(handles, 2, &count));
    EXPECT_EQ(count, 1);
  });
}

TEST(ProtoAccount, UserFileHoldsTwentyAccountsWithUniqueNames) {
  RunProtoWithFiles(NoSetup, [] {
    // The system account does two jobs: it shares its name with the first user account, and it
    // takes one of the twenty places in the enumeration below.
    PutAccount(pProtoMgr->hRegProtoAccount, 0, 1, "Operator");
    for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX; ++i) {
      // The name of a system account is free for a user account.
      std::string name = i == 0 ? "Operator" : "Acc" + std::to_string(i);
      ProtoNetInfo rec = NamedRecord(name.c_str());
      // The handles run from 31 for i = 0 to 50 for i = 19, which fills every section of the user
      // file.
      EXPECT_EQ(ProtoCreateAccount(&rec), 31 + i) << name;
    }
    // The name is unused, so the refusal can only come from the full file. That has an error code
    // of its own, apart from the one for a duplicate or bad name.
    ProtoNetInfo rec = NamedRecord("OneTooMany");
    EXPECT_EQ(ProtoCreateAccount(&rec), -1);
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_MAX_ACCOUNT);

    // By name the user account comes first.
    HProtoAccount h = -1;
    EXPECT_TRUE(ProtoGetAccountHandleByName(&h, "Operator"));
    EXPECT_EQ(h, 31);

    // Enumeration stops at 20 in all: the system account first.
    HProtoAccount handles[30];
    int count = 0;
    EXPECT_TRUE(ProtoEnumerateAccountHandles(handles, 30, &count));
    EXPECT_EQ(count, PROTO_ACCOUNT_COUNT_MAX);
    EXPECT_EQ(handles[0], 1);
    // Handle 1 and the user handles 31 to 49 make twenty. Account 50 exists but is left out,
    // although the buffer has room for 30, so a full listing is not proof that there are no more
    // accounts.
    EXPECT_EQ(handles[19], 49);
  });
}

TEST(ProtoAccount, NewHandlesSkipTakenOnesAndWrap) {
  RunProtoWithFiles(NoSetup, [] {
    HReg hu = pProtoMgr->hRegProtoAccountUser;
    PutAccount(hu, 5, 0, "Zero");  // a handle an old file gave out
    PutAccount(hu, 6, 1, "One");
    // The next count reaches the limit and starts again at 0. Handles 0 and 1 are taken by the
    // accounts placed above, so the search ends at 2.
    RegSetInt(hu, "PreferAccount", "LastHandle", (INT32)PROTO_ACCOUNT_HANDLE_LIMIT - 1);
    ProtoNetInfo rec = NamedRecord("Wrapped");
    EXPECT_EQ(ProtoCreateAccount(&rec), 2);
    // LastHandle takes the handle really given out, after the wrap and the skipping, so the next
    // search goes on from there.
    EXPECT_EQ(Value(hu, "PreferAccount", "LastHandle"), "2");
    EXPECT_EQ(Value(hu, "Account0", "AccountHandle"), "2");  // first free section

    RegSetInt(hu, "PreferAccount", "LastHandle", -1);  // missing: counted from 0
    ProtoNetInfo rec2 = NamedRecord("AfterMissing");
    // Handles 1 and 2 are in use by now, the second by "Wrapped", which makes 3 the first free
    // one.
    EXPECT_EQ(ProtoCreateAccount(&rec2), 3);
  });
}

TEST(ProtoAccount, HandleChoosesTheFileAndFlagsComeFromIt) {
  RunProtoWithFiles(NoSetup, [] {
    HReg hs = pProtoMgr->hRegProtoAccount;
    HReg hu = pProtoMgr->hRegProtoAccountUser;
    // The section number says nothing about the handle: 29 sits in Account3 here. The last two
    // arguments set the default and the charge-free flag, which the checks below read back.
    PutAccount(hs, 3, 29, "System29", TRUE, TRUE);
    PutAccount(hu, 4, 30, "User30");
    PutAccount(hu, 5, 29, "MisplacedInUser");  // never found: 29 is a system handle
    ProtoNetInfo n;
    // Both files hold an account with handle 29, so the name that comes back tells which file was
    // searched.
    EXPECT_TRUE(ProtoGetAccount(29, &n));
    EXPECT_STREQ(n.szAccountName, "System29");
    EXPECT_EQ(n.protoAppType, PROTO_APP_TYPE_WAP);
    EXPECT_EQ(n.hBearerAccount, -1);  // default of a missing key
    EXPECT_TRUE(ProtoGetAccount(30, &n));
    EXPECT_STREQ(n.szAccountName, "User30");

    EXPECT_TRUE(ProtoIsFreeAccount(29));
    EXPECT_FALSE(ProtoIsFreeAccount(30));

    // A default account cannot be deleted and stays as it was.
    SysSetLastError(0);
    EXPECT_FALSE(ProtoDeleteAccount(29));
    EXPECT_EQ(SysGetLastError(), (UINT32)PROTO_ERROR_INVALID_PARAM);
    EXPECT_TRUE(ProtoGetAccount(29, &n));
    EXPECT_STREQ(n.szAccountName, "System29");

    // Status: the default flag from the file, the service state from the
    // bearer context of the account.
    BOOL bInService = TRUE, bDefault = FALSE;
    // Both outputs are preset to the opposite of what is expected, so a call that leaves one
    // unwritten fails the check. The same holds for the second call, which expects the reverse of
    // these results.
    EXPECT_TRUE(ProtoGetAccountStatus(29, &bInService, &bDefault));
    EXPECT_FALSE(bInService);
    EXPECT_TRUE(bDefault);
    HProtocol c = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "C");
    // Nothing is written to the account files between the two status calls. The started context
    // for account 30 is what makes that account count as in service.
    PlaceOnContext(c, 0, 30, PROTO_STATE_STARTED, 1);
    EXPECT_TRUE(ProtoGetAccountStatus(30, &bInService, &bDefault));
    EXPECT_TRUE(bInService);
    EXPECT_FALSE(bDefault);
  });
}

TEST(ProtoAccount, PreferredAccountAndAutoIP) {
  RunProtoWithFiles(NoSetup, [] {
    HProtoAccount h = 5;
    // No preference is reported as FALSE together with -1 in the output, and the 5 put in
    // beforehand shows that the output is written even then.
    EXPECT_FALSE(ProtoGetPreferredAccount(&h));  // -1 in a new file
    EXPECT_EQ(h, -1);
    ProtoNetInfo a = NamedRecord("A"), b = NamedRecord("B");
    HProtoAccount ha = ProtoCreateAccount(&a), hb = ProtoCreateAccount(&b);
    EXPECT_TRUE(ProtoSetPreferredAccount(ha));
    EXPECT_TRUE(ProtoGetPreferredAccount(&h));
    EXPECT_EQ(h, ha);
    // Deleting another account keeps the preference; deleting it clears it.
    EXPECT_TRUE(ProtoDeleteAccount(hb));
    EXPECT_TRUE(ProtoGetPreferredAccount(&h));
    EXPECT_TRUE(ProtoDeleteAccount(ha));
    EXPECT_FALSE(ProtoGetPreferredAccount(&h));
    EXPECT_EQ(h, -1);

    // 7 is neither TRUE nor FALSE, so the comparison with FALSE passes only if the call has
    // written the value.
    BOOL bEnable = 7;
    EXPECT_TRUE(ProtoGetAutoIPRegFile(&bEnable));
    EXPECT_EQ(bEnable, FALSE);
    EXPECT_TRUE(ProtoSetAutoIPRegFile(TRUE));
    EXPECT_TRUE(ProtoRestartAccountInfo());
    EXPECT_TRUE(ProtoGetAutoIPRegFile(&bEnable));
    EXPECT_EQ(bEnable, TRUE);
    // The getter answers from the user file, so its result does not show whether the switch also
    // reached the system file. That key is read directly.
    EXPECT_EQ(Value(pProtoMgr->hRegProtoAccount, "AutoIPMode", "bAutoIPEnable"), "1");
  });
}

// A cut between the two flushes of the switch leaves the system file
// behind: start-up takes the user file's setting into it. A system file
// built anew (of another version) keeps its own default.
TEST(ProtoAccount, StartUpBringsTheSystemFilesAutoIPInLineWithTheUserFile) {
  RunProtoWithFiles(NoSetup, [] {
    HReg hu = pProtoMgr->hRegProtoAccountUser, hs = pProtoMgr->hRegProtoAccount;
    // Setting the key in the user file alone builds the state that a cut between the two flushes
    // leaves: 1 here and still 0 in the system file.
    RegSetInt(hu, "AutoIPMode", "bAutoIPEnable", 1);
    RegFlush(hu);
    EXPECT_EQ(Value(hs, "AutoIPMode", "bAutoIPEnable"), "0");
    EXPECT_TRUE(ProtoRestartAccountInfo());
    // The handle is taken from pProtoMgr again and not from hs, because the restart closes the
    // files and loads them anew.
    EXPECT_EQ(Value(pProtoMgr->hRegProtoAccount, "AutoIPMode", "bAutoIPEnable"), "1");

    hs = pProtoMgr->hRegProtoAccount;
    // Files of version 11 are kept, so 10 makes the next start discard this one and build it
    // again. The user file still says 1, yet the rebuilt system file is expected to hold its
    // default 0.
    RegSetInt(hs, "Version", "Version", 10);
    RegFlush(hs);
    EXPECT_TRUE(ProtoRestartAccountInfo());
    EXPECT_EQ(Value(pProtoMgr->hRegProtoAccount, "AutoIPMode", "bAutoIPEnable"), "0");
    BOOL bEnable = FALSE;
    EXPECT_TRUE(ProtoGetAutoIPRegFile(&bEnable));
    // The two files now disagree, and the getter gives the user file's value.
    EXPECT_EQ(bEnable, TRUE);
  });
}

TEST(ProtoAccount, EnumerationListsSystemAccountsFirstWithinTheBuffer) {
  RunProtoWithFiles(NoSetup, [] {
    HReg hs = pProtoMgr->hRegProtoAccount;
    // This account is written first but into section 2, and is still expected after the one in
    // section 0. The order of the listing does not come from the order of writing.
    PutAccount(hs, 2, 4, "Sys4", TRUE, TRUE);
    PutAccount(hs, 0, 2, "Sys2");
    PutAccount(hs, 1, -1, "NoHandle");  // skipped
    ProtoNetInfo u1 = NamedRecord("U1"), u2 = NamedRecord("U2"), u3 = NamedRecord("U3");
    ProtoCreateAccount(&u1);
    ProtoCreateAccount(&u2);
    ProtoCreateAccount(&u3);
    // An account without a name still has a handle, so it counts in the handles and in the info
    // records, six each, but not among the five names.
    PutAccount(pProtoMgr->hRegProtoAccountUser, 10, 40, "");  // no name: not in the names

    struct Case {
      int bufLen;
      std::vector<HProtoAccount> handles;
    } cases[] = {
        {1, {2}},
        {3, {2, 4, 31}},
        {10, {2, 4, 31, 32, 33, 40}},
    };
    for (const Case& c : cases) {
      // The extra element and the fill value 99 form a guard: the entry just after the reported
      // count must still be 99, both when the buffer is filled exactly and when it is larger than
      // the list.
      std::vector<HProtoAccount> buf(c.bufLen + 1, 99);
      int count = -1;
      EXPECT_TRUE(ProtoEnumerateAccountHandles(buf.data(), c.bufLen, &count));
      // The loop below indexes the expected list by count, so a wrong count has to stop the test
      // before it reads past the end.
      TASK_ASSERT(ASSERT_EQ(count, (int)c.handles.size()) << c.bufLen);
      for (int i = 0; i < count; ++i) EXPECT_EQ(buf[i], c.handles[i]) << c.bufLen << " " << i;
      EXPECT_EQ(buf[count], 99) << "written past the count";
    }

    ProtoAccountInfo info[10];
    int count = 0;
    EXPECT_TRUE(ProtoEnumerateAccountInfo(info, 10, &count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(info[1].hProtoAccount, 4);
    EXPECT_EQ(info[1].bDefault, TRUE);
    // Sys4 was stored with the charge-free flag set, so FALSE here is not its real state.
    // ProtoIsFreeAccount is the call that reads the flag from the file.
    EXPECT_EQ(info[1].bChargeFree, FALSE);  // not carried by enumeration
    EXPECT_EQ(info[1].protoAppType, PROTO_APP_TYPE_WAP);
    EXPECT_STREQ(info[1].szAccountName, "Sys4");
    // Index 2 is the first user account, U1, whose type comes from NamedRecord.
    EXPECT_EQ(info[2].protoAppType, PROTO_APP_TYPE_HTTP);

    ProtoAccountName names[10];
    EXPECT_TRUE(ProtoEnumerateAccountNames(names, 10, &count));
    TASK_ASSERT(ASSERT_EQ(count, 5));
    const char* expected[] = {"Sys2", "Sys4", "U1", "U2", "U3"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(names[i].szAccountName, expected[i]);
  });
}

TEST(ProtoAccount, OldVersionFileIsRebuiltAndOldPlainPasswordsRead) {
  RunProtoWithFiles(
      [] {
        // The old files have to be in place before the manager starts, since the version is judged
        // when they are loaded. They are therefore written in the setup step, which the tests
        // above leave empty.
        TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(
            USER_FILE,
            "[Version]\nVersion=10\n[PreferAccount]\nLastHandle=77\n[Account0]\nActive=1\n"
            "AccountHandle=77\nAccountName=Old\n")));
        TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(
            SYS_FILE,
            "[Version]\nVersion=11\n[Account0]\nActive=1\nAccountHandle=3\nAccountName=Op\n"
            "AuthID=op\nAuthPasswd=plainpw\nNapAddr=apn.example\n")));
      },
      [] {
        ProtoNetInfo n;
        EXPECT_FALSE(ProtoGetAccount(77, &n));  // discarded with its file
        ProtoNetInfo rec = NamedRecord("New");
        // LastHandle=77 went with the old file, so numbering starts afresh at 31 and does not go
        // on at 78.
        EXPECT_EQ(ProtoCreateAccount(&rec), 31);
        HReg hu = pProtoMgr->hRegProtoAccountUser;
        EXPECT_EQ(Value(hu, "Version", "Version"), "11");
        // The rebuilt file has all twenty sections, Account0 to Account19, written out with no
        // handle in them.
        EXPECT_EQ(Value(hu, "Account19", "AccountHandle"), "-1");

        EXPECT_TRUE(ProtoGetAccount(3, &n));  // the system file of version 11 stays
        EXPECT_STREQ(n.authInfo.szPasswd, "plainpw");
        EXPECT_STREQ(reinterpret_cast<char*>(n.napAddr.apn), "apn.example");
        EXPECT_EQ(n.protoAppType, PROTO_APP_TYPE_NONE);  // default of a missing key
        // Changing it stores the password protected.
        EXPECT_TRUE(ProtoSetAccount(3, &n));
        // The record passed in was the one just read, with nothing altered, so any ProtoSetAccount
        // is enough to replace the plain text in the file.
        EXPECT_EQ(fmfiles::ReadFile(SYS_FILE).find("plainpw"), std::string::npos);
        EXPECT_TRUE(ProtoGetAccount(3, &n));
        EXPECT_STREQ(n.authInfo.szPasswd, "plainpw");
      });
}

TEST(ProtoAccount, DamagedFileIsKeptAndItsAccountsUnavailable) {
  // The version is current and the account active, so the last line, neither a section nor a key
  // with a value, is what makes the load fail. One such line makes the whole file unavailable.
  const std::string damaged = "[Version]\nVersion=11\n[Account0]\nActive=1\nbroken line\n";
  RunProtoWithFiles([&] { TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(SYS_FILE, damaged))); },
                    [&] {
                      EXPECT_EQ(pProtoMgr->hRegProtoAccount, INVALID_HOBJ);
                      EXPECT_NE(pProtoMgr->hRegProtoAccountUser, INVALID_HOBJ);
                      ProtoNetInfo n;
                      SysSetLastError(0);
                      EXPECT_FALSE(ProtoGetAccount(3, &n));
                      EXPECT_FALSE(ProtoSetPreferredAccount(3));
                      // A caller can tell the two failures apart: an unknown account sets
                      // PROTO_ERROR_INVALID_PARAM, while a file that is not loaded leaves the last
                      // error as it was.
                      EXPECT_EQ(SysGetLastError(), 0u);  // a file not loaded keeps the error
                      // The switch belongs in both files, so it reports failure when one of them
                      // is not loaded.
                      EXPECT_FALSE(ProtoSetAutoIPRegFile(TRUE));
                      // The user file still works; enumeration lists it and
                      // reports the missing file.
                      ProtoNetInfo rec = NamedRecord("U");
                      EXPECT_EQ(ProtoCreateAccount(&rec), 31);
                      HProtoAccount handles[4];
                      int count = -1;
                      // FALSE does not mean an empty result here: the user account is still
                      // delivered and counted, so count has to be looked at even after a failure.
                      EXPECT_FALSE(ProtoEnumerateAccountHandles(handles, 4, &count));
                      EXPECT_EQ(count, 1);
                      // Compared after all the calls above, this shows that none of them rewrote
                      // or replaced the damaged file.
                      EXPECT_EQ(fmfiles::ReadFile(SYS_FILE), damaged);
                    });
}

TEST(ProtoAccount, TableSlotsCallTheAccountFunctions) {
  RunProtoWithFiles(NoSetup, [] {
    EProtoMgr* vt = static_cast<EProtoMgr*>(SysGetInterface(CID_PROTOMGR));
    TASK_ASSERT(ASSERT_NE(vt, nullptr));
    // Some slots take the same arguments, for instance DeleteAccount and IsFreeAccount with just a
    // handle, so an exchange of the two could go unnoticed by the compiler. Comparing the
    // addresses catches it.
    EXPECT_EQ(vt->CreateAccount, &ProtoCreateAccount);
    EXPECT_EQ(vt->DeleteAccount, &ProtoDeleteAccount);
    EXPECT_EQ(vt->SetAccount, &ProtoSetAccount);
    EXPECT_EQ(vt->GetAccount, &ProtoGetAccount);
    EXPECT_EQ(vt->GetAccountHandleByName, &ProtoGetAccountHandleByName);
    EXPECT_EQ(vt->EnumerateAccountInfo, &ProtoEnumerateAccountInfo);
    EXPECT_EQ(vt->EnumerateAccountHandles, &ProtoEnumerateAccountHandles);
    EXPECT_EQ(vt->EnumerateAccountNames, &ProtoEnumerateAccountNames);
    EXPECT_EQ(vt->RestartAccountInfo, &ProtoRestartAccountInfo);
    EXPECT_EQ(vt->SetPreferredAccount, &ProtoSetPreferredAccount);
    EXPECT_EQ(vt->GetPreferredAccount, &ProtoGetPreferredAccount);
    EXPECT_EQ(vt->GetAccountStatus, &ProtoGetAccountStatus);
    EXPECT_EQ(vt->IsFreeAccount, &ProtoIsFreeAccount);
    // The files close with the handler and open again with it.
    EXPECT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr));
    // Invalid handles after closing matter because the account functions take them to mean that a
    // file is not loaded.
    EXPECT_EQ(pProtoMgr->hRegProtoAccount, INVALID_HOBJ);
    EXPECT_EQ(pProtoMgr->hRegProtoAccountUser, INVALID_HOBJ);
    EXPECT_TRUE(ProtoDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_NE(pProtoMgr->hRegProtoAccount, INVALID_HOBJ);
    EXPECT_NE(pProtoMgr->hRegProtoAccountUser, INVALID_HOBJ);
  });
}

}  // namespace
