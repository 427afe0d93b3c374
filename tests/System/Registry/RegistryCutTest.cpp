// Power cuts at every NAND operation of a registry flush, on the main FAT
// volume over the NAND chip model: the first flush of a new file and a
// flush over an existing one. After each cut a fresh boot replays the
// volume's journal and loads the file; it reads as exactly the old text
// (or, for a new file, as no file) or exactly the new one, nothing else on
// the volume changed, and fsck.fat finds the volume clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "Registry.h"
#include "StoreCut.h"

namespace registrycut {
namespace {

const char* const kFile = "/Registry/Cut.ini";

std::string gDir;
bool gExisting = false;

std::string Host(const char* name) { return gDir + "/" + name; }
bool Keep(const char* name, const std::string& text) {
  return hosttools::WriteHostFile(Host(name), std::vector<unsigned char>(text.begin(), text.end()));
}
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

// The platform under the registry, then the work; inside a kernel run.
void OnPlatform(const std::function<void()>& work) {
  evplatform::BootEventPlatform();
  evplatform::ResolveNoOwnData();
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
  work();
}

// The work of every child runs inside a kernel run of its own.
void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { OnPlatform(work); });
}

bool Start(bool fresh) {
  if (!storecut::MountMainVolume(fresh)) return false;
  if (fresh && !FmCreateDir("/Registry")) return false;
  if (!RegDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("Registry.cpp");
  return true;
}

// The file as a load reads it: every section, key and value, or "absent".
std::string Loaded() {
  HReg h = RegLoad(kFile, REG_LOAD_READ);
  if (h == INVALID_HOBJ)
    return SysGetLastError() == REGERR_FILE_NOT_FOUND ? "absent" : "unreadable";
  std::string s;
  char sec[REG_NAME_LEN_MAX], key[REG_NAME_LEN_MAX], value[REG_VALUE_LEN_MAX];
  for (int i = 0; RegEnumSection(h, i, sec, sizeof sec); ++i) {
    s += "[" + std::string(sec) + "]";
    for (int k = 0; RegEnumKey(h, sec, k, key, sizeof key); ++k) {
      RegGetString(h, sec, key, value, sizeof value);
      s += std::string(key) + "=" + value + ";";
    }
  }
  RegUnload(h);
  return s;
}

// Enough entries that the text spans several clusters of the volume.
std::string Value(const char* tag, int s, int k) {
  return std::string(tag) + " value " + std::to_string(s * 100 + k) +
         " with some text to make the line long";
}
void Fill(HReg h, const char* tag) {
  for (int s = 0; s < 12; ++s)
    for (int k = 0; k < 20; ++k)
      RegSetString(h, ("Section" + std::to_string(s)).c_str(), ("Key" + std::to_string(k)).c_str(),
                   Value(tag, s, k).c_str());
}
// What Loaded() gives for the file Fill made with `tag`.
std::string Filled(const char* tag) {
  std::string text;
  for (int s = 0; s < 12; ++s) {
    text += "[Section" + std::to_string(s) + "]";
    for (int k = 0; k < 20; ++k) text += "Key" + std::to_string(k) + "=" + Value(tag, s, k) + ";";
  }
  return text;
}

void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(Start(true)));
  EXPECT_TRUE(fmfiles::WriteFile("/Registry/Other.ini", "[Other]\nKey=1\n"));
  if (gExisting) {
    HReg h = RegLoad(kFile, REG_LOAD_WRITE);
    Fill(h, "old");
    EXPECT_TRUE(RegFlush(h));
    RegUnload(h);
  }
  EXPECT_TRUE(Keep("old.txt", Loaded()));
}

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(Start(false)));
  EXPECT_EQ(Loaded(), Kept("old.txt"));
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
}

void Operate() {
  HReg h = RegLoad(kFile, REG_LOAD_WRITE);
  Fill(h, "new");
  RegFlush(h);
  RegUnload(h);
}

std::string Verify(uint64_t cutAt) {
  if (!Start(false)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  const std::string f = kFile;
  const std::string others =
      storecut::OthersUnchanged(before, storecut::ReadTree(), {f, f + "~", f + "~~"});
  if (!others.empty()) return others;
  const std::string got = Loaded();
  std::string outcome;
  if (got == Kept("old.txt"))
    outcome = "old";
  else if (got == Filled("new"))
    outcome = "new";
  else
    return "the file is neither the old nor the new text: " + got.substr(0, 200);
  if (cutAt == 0 && outcome != "new") return "the uncut flush left the old state";
  Keep("outcomes", Kept("outcomes") + outcome + "\n");
  RegDispatch(DLL_DELETE, 0, 0, nullptr);
  return storecut::CheckVolume(Host("verify.img"));
}

class RegistryCut : public ::testing::TestWithParam<bool> {};

TEST_P(RegistryCut, EveryCutLeavesTheOldOrTheNewFile) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gExisting = GetParam();
  gDir = powercut::MakeTempDir("registrycut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { Operate(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { OnPlatform(MakeOldState); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the flush made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  const std::string outcomes = Kept("outcomes");
  EXPECT_EQ(outcomes.substr(0, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

INSTANTIATE_TEST_SUITE_P(Flushes, RegistryCut, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "OverAnExistingFile" : "OfANewFile";
                         });

}  // namespace
}  // namespace registrycut
