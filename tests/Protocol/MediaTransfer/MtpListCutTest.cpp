// Power cuts at every NAND operation of the current-list file's write: the
// phone storage's handle list, saved at a start of the responder over 40
// media files, is saved again after 15 of them went and 4 came (a shorter
// list than the one on the volume), on the main FAT volume over the NAND
// chip model. After each cut a fresh boot replays the volume's journal,
// and the list reads back as exactly the old handles or exactly the new
// ones, with nothing else on the volume changed and a volume that fsck.fat
// finds clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../AppSvc/AppSvcTestVolume.h"
#include "Capture.h"
#include "FileMgr.h"
#include "Harness.h"
#include "HostTools.h"
#include "Mtp.h"
#include "MtpMain.h"
#include "MtpSync.h"
#include "StoreCut.h"
#include "mxsvc/MxSvc.h"

namespace mtpcut {
namespace {

std::string gDir;
char gPath[MTP_MAX_PATH];

std::string Host(const char* name) { return gDir + "/" + name; }
bool Keep(const char* name, const std::string& text) {
  return hosttools::WriteHostFile(Host(name), std::vector<unsigned char>(text.begin(), text.end()));
}
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { work(); });
}

// The platform, the volume and (`withDb`) the SQL layer, the media
// service's index and the responder's component.
bool Start(bool fresh, bool withDb) {
  if (!appsvctest::BringUpPlatform() || !_OsStartSoftTimerDriver()) return false;
  if (!storecut::MountMainVolume(fresh)) return false;
  if (fresh)
    for (const char* d : {"/DB2", "/User", "/User/MTP", "/Media"})
      if (!FmCreateDir(d)) return false;
  if (withDb && (!_Db2MgrBindPlatform() || Db2Dispatch(DLL_CREATE, 0, 0, nullptr) != 1 ||
                 !MxSvcInit() || !MtpDispatch(DLL_CREATE, 0, 0, nullptr)))
    return false;
  MtpMainCFileListPath(MTP_STORAGE_INTERNAL, gPath, sizeof gPath);
  harness::MarkHeapBaseline();
  return true;
}

std::string Media(int i) { return "/Media/song" + std::to_string(i) + ".mp3"; }

// A file with its path as its bytes; a media file is indexed too.
void Put(const std::string& path, bool media = true) {
  HFile h = FmCreateFile(path.c_str(), FM_CREATE | FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(h, INVALID_HOBJ) << path;
  FmWriteFile(h, path.data(), (UINT32)path.size());
  FmCloseFile(h);
  if (media) {
    ASSERT_TRUE(MxSvcFsUpdateCreateFile(path.c_str())) << path;
  }
}

// What a read of the list gives: its handles, one a line.
std::string Loaded() {
  const int n = MtpMainCFileListLoadPrevious(gPath, nullptr, 0);
  std::vector<UINT32> list((size_t)n + 1);
  MtpMainCFileListLoadPrevious(gPath, list.data(), n);
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(list[(size_t)i]) + "\n";
  return s;
}

// The handles of the phone storage's object table, as the list is made.
std::string Current() {
  const SMtpFileDbQuery& q = pMtpMgr->sFileDbQuery;
  std::string s;
  if (Db2QueryEx("select %s from %s order by %s", q.indexField, q.intStoreTable, q.indexField) < 0)
    return "<select failed>";
  while (Db2GetNextRow() >= 0) s += std::string(Db2GetColumn(0)) + "\n";
  Db2ClearRow();
  Db2Commit();
  return s;
}

void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(Start(true, true)));
  Put("/User/notes.txt", false);
  for (int i = 0; i < 40; ++i) Put(Media(i));
  ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
  const std::string old = Loaded();
  EXPECT_EQ(old, Current());
  EXPECT_TRUE(Keep("old.txt", old));
  for (int i = 5; i < 20; ++i) {
    FmRemoveFile(Media(i).c_str());
    EXPECT_TRUE(MxSvcFsUpdateDeleteFile(Media(i).c_str()));
  }
  for (int i = 40; i < 44; ++i) Put(Media(i));
  EXPECT_TRUE(Keep("new.txt", Current()));
  EXPECT_LT(Kept("new.txt").size(), old.size());
  capture::Reset();
}

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(Start(false, true)));
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
}

void Save() { MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR); }

std::string Verify(uint64_t cutAt) {
  if (!Start(false, false)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  const std::string file = gPath;
  const std::string others =
      storecut::OthersUnchanged(before, storecut::ReadTree(), {file, file + "~", file + "~old"});
  if (!others.empty()) return others;
  const std::string got = Loaded();
  if (cutAt == 0 && got != Kept("new.txt")) return "the uncut save left:\n" + got;
  if (got != Kept("old.txt") && got != Kept("new.txt"))
    return "the list is neither the old nor the new one:\n" + got;
  Keep("outcomes", Kept("outcomes") + (got == Kept("old.txt") ? "old\n" : "new\n"));
  storecut::Files now = storecut::ReadTree();
  if (now.count(file + "~") != 0 || now.count(file + "~old") != 0)
    return "the read left the replacement's files";
  return storecut::CheckVolume(Host("verify.img"));
}

TEST(MtpListCut, TheHandleListIsTheOldOrTheNewOneAfterACutAtEveryNandOperation) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gDir = powercut::MakeTempDir("mtpcut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { Save(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { MakeOldState(); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the save made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  const std::string outcomes = Kept("outcomes");
  EXPECT_EQ(outcomes.substr(0, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

}  // namespace
}  // namespace mtpcut
