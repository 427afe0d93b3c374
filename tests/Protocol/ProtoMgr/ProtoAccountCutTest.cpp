// Power cuts at every NAND operation of account changes on the two account
// files, on the main FAT volume over the NAND chip model. After each cut a
// fresh boot replays the volume's journal and starts the protocol manager,
// and then:
// - the automatic-IP switch, written to both files, leaves both files
//   exactly as they were or exactly as the change made them;
// - deleting the preferred user account (the preference and the account in
//   one file) leaves the user file exactly before or after the delete;
// - deleting a system account that the user file names as preferred (one
//   change in each file) never leaves the preference naming an account
//   that is gone;
// with nothing else on the volume changed and a volume that fsck.fat finds
// clean.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "ProtoInternal.h"
#include "ProtoMgr.h"
#include "Registry.h"
#include "StoreCut.h"

namespace protocut {
namespace {

const char* const kSystem = "/Registry/ProtoAccount.ini";
const char* const kUser = "/Registry/ProtoAccountUser.ini";

enum class Change { kAutoIp, kDeletePreferredUser, kDeletePreferredSystem };

std::string gDir;
Change gChange = Change::kAutoIp;

std::string Host(const char* name) { return gDir + "/" + name; }
bool Keep(const char* name, const std::string& text) {
  return hosttools::WriteHostFile(Host(name), std::vector<unsigned char>(text.begin(), text.end()));
}
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

// A registry file as a load finds it: the file, or the sibling a cut left
// in its place.
std::string Stored(const char* path) {
  const std::string f = fmfiles::ReadFile(path);
  return f != "<absent>" ? f : fmfiles::ReadFile((std::string(path) + "~").c_str());
}
std::string Pair() { return Stored(kUser) + "\n----\n" + Stored(kSystem); }

// The platform and, on the task "Orvel" as the handset runs it, the work
// (the storage and the services); inside a kernel run.
void OnPlatform(const std::function<void()>& work) {
  evplatform::BootEventPlatform();
  evplatform::ResolveNoOwnData();
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
  NvDispatch(DLL_CREATE, 0, 0, nullptr);
  HTask t = evplatform::SpawnTask("Orvel", 10061, [&] { work(); });
  TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
}

// The work of every child runs inside a kernel run of its own.
void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { OnPlatform(work); });
}

// The volume, the registry and (`withManager`) the protocol manager.
bool Start(bool fresh, bool withManager = true) {
  if (!storecut::MountMainVolume(fresh)) return false;
  if (fresh && !FmCreateDir("/Registry")) return false;
  if (!RegDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  if (withManager && !ProtoDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("Registry.cpp");  // the loaded files' lines stay with the run
  return true;
}

HProtoAccount MakeAccount(const char* name, const char* apn) {
  ProtoNetInfo n;
  std::memset(&n, 0, sizeof n);
  n.opMode = OP_MODE_PS;
  n.protoType = PROTO_TYPE_IP;
  std::strcpy(reinterpret_cast<char*>(n.napAddr.apn), apn);
  std::strcpy(n.szAccountName, name);
  std::strcpy(n.szHomeURL, "http://portal.example.com/");
  return ProtoCreateAccount(&n);
}

// A system account as the operator's customisation leaves it, in the
// first section of the system file.
void PutSystemAccount(HProtoAccount h) {
  HReg r = pProtoMgr->hRegProtoAccount;
  RegSetInt(r, "Account0", "Active", 1);
  RegSetInt(r, "Account0", "AccountHandle", h);
  RegSetString(r, "Account0", "AccountName", "Operator");
  RegSetInt(r, "Account0", "OpMode", OP_MODE_PS);
  RegSetString(r, "Account0", "NapAddr", "internet.operator");
  RegFlush(r);
}

void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(Start(true)));
  EXPECT_TRUE(fmfiles::WriteFile("/Registry/Other.ini", "[Other]\nKey=1\n"));
  const HProtoAccount a = MakeAccount("Home", "home.apn");
  const HProtoAccount b = MakeAccount("Work", "work.apn");
  EXPECT_NE(a, PROTO_ACCOUNT_HANDLE_INVALID);
  EXPECT_NE(b, PROTO_ACCOUNT_HANDLE_INVALID);
  PutSystemAccount(3);
  HProtoAccount preferred = b;
  if (gChange == Change::kDeletePreferredSystem) {
    // Only a file written otherwise names a system account in the user
    // file's preference; the delete clears it there all the same.
    preferred = 3;
    RegSetInt(pProtoMgr->hRegProtoAccountUser, "PreferAccount", "AccountHandle", 3);
    RegFlush(pProtoMgr->hRegProtoAccountUser);
  } else {
    EXPECT_TRUE(ProtoSetPreferredAccount(b));
  }
  HProtoAccount got = PROTO_ACCOUNT_HANDLE_INVALID;
  EXPECT_TRUE(ProtoGetPreferredAccount(&got));
  EXPECT_EQ(got, preferred);
  EXPECT_TRUE(ProtoSetAutoIPRegFile(FALSE));
  // The files after the change, then back to the old state.
  if (gChange == Change::kAutoIp) {
    EXPECT_TRUE(ProtoSetAutoIPRegFile(TRUE));
    EXPECT_TRUE(Keep("new.txt", Pair()));
    EXPECT_TRUE(ProtoSetAutoIPRegFile(FALSE));
  }
  EXPECT_TRUE(Keep("old.txt", Pair()));
  EXPECT_TRUE(ProtoDispatch(DLL_DELETE, 0, 0, nullptr));
}

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(Start(false)));
  EXPECT_EQ(Pair(), Kept("old.txt"));
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
}

void Operate() {
  switch (gChange) {
    case Change::kAutoIp:
      ProtoSetAutoIPRegFile(TRUE);
      break;
    case Change::kDeletePreferredUser: {
      HProtoAccount h = PROTO_ACCOUNT_HANDLE_INVALID;
      if (ProtoGetPreferredAccount(&h)) ProtoDeleteAccount(h);
      break;
    }
    case Change::kDeletePreferredSystem:
      ProtoDeleteAccount(3);
      break;
  }
}

// The accounts as the manager reads them, and the preference.
std::string Accounts() {
  ProtoAccountInfo info[20];
  int n = 0;
  ProtoEnumerateAccountInfo(info, 20, &n);
  std::string s;
  for (int i = 0; i < n; ++i)
    s += std::to_string(info[i].hProtoAccount) + ":" + info[i].szAccountName + " ";
  HProtoAccount p = PROTO_ACCOUNT_HANDLE_INVALID;
  ProtoGetPreferredAccount(&p);
  return s + "preferred " + std::to_string(p);
}

std::string Verify(uint64_t cutAt) {
  if (!Start(false)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  const std::string sys = kSystem, user = kUser;
  const std::string others = storecut::OthersUnchanged(
      before, storecut::ReadTree(), {sys, sys + "~", sys + "~~", user, user + "~", user + "~~"});
  if (!others.empty()) return others;
  std::string outcome;
  if (gChange == Change::kDeletePreferredSystem) {
    // One change in each file: every cut leaves a pair that holds
    // together - the old one, the account not preferred any more, or the
    // new one - never a preference naming the deleted account.
    const std::string got = Accounts();
    const char* const states[] = {"3:Operator 31:Home 32:Work preferred 3",
                                  "3:Operator 31:Home 32:Work preferred -1",
                                  "31:Home 32:Work preferred -1"};
    for (const char* st : states)
      if (got == st) outcome = st == states[0] ? "old" : st == states[2] ? "new" : "between";
    if (outcome.empty()) return "the accounts do not hold together: " + got;
    if (cutAt == 0 && outcome != "new") return "the uncut delete left: " + got;
  } else {
    const std::string got = Pair();
    const std::string newState = gChange == Change::kAutoIp ? Kept("new.txt") : "";
    if (gChange == Change::kDeletePreferredUser) {
      // The files of the delete: the user file changed, the system file not.
      const std::string a = Accounts();
      if (a != "3:Operator 31:Home 32:Work preferred 32" && a != "3:Operator 31:Home preferred -1")
        return "the accounts are neither before nor after the delete: " + a;
      outcome = a.find("32:Work") != std::string::npos ? "old" : "new";
      if (outcome == "old" && got != Kept("old.txt")) return "the files are not the old ones";
    } else {
      if (got != Kept("old.txt") && got != newState)
        return "the account files are neither the old nor the new pair:\n" + got;
      outcome = got == Kept("old.txt") ? "old" : "new";
    }
    if (cutAt == 0 && outcome != "new") return "the uncut change left the old state";
  }
  Keep("outcomes", Kept("outcomes") + outcome + "\n");
  ProtoDispatch(DLL_DELETE, 0, 0, nullptr);
  RegDispatch(DLL_DELETE, 0, 0, nullptr);
  return storecut::CheckVolume(Host("verify.img"));
}

struct Case {
  const char* name;
  Change change;
};

class ProtoAccountCut : public ::testing::TestWithParam<Case> {};

TEST_P(ProtoAccountCut, EveryCutLeavesTheAccountFilesWholeAndTogether) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gChange = GetParam().change;
  gDir = powercut::MakeTempDir("protocut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { Operate(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { OnPlatform(MakeOldState); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the change made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  const std::string outcomes = Kept("outcomes");
  EXPECT_EQ(outcomes.substr(0, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProtoAccountCut,
    ::testing::Values(Case{"AutoIp", Change::kAutoIp},
                      Case{"DeletePreferredUser", Change::kDeletePreferredUser},
                      Case{"DeletePreferredSystem", Change::kDeletePreferredSystem}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace protocut
