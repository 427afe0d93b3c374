// Power cuts at every NAND operation of the saved post's write: the post
// of the last upload is saved over the one saved before (and, in a second
// sweep, as the first post of a fresh volume) on the main FAT volume over
// the NAND chip model. After each cut a fresh boot replays the volume's
// journal, and the saved post reads back as exactly the old post or the
// new one (none before the first), with nothing else on the volume changed
// and a volume that fsck.fat finds clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "HostTools.h"
#include "MyBlogDefs.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadData.h"
#include "MyBlogUploadDataFile.h"
#include "NvMgr.h"
#include "PlatformTask.h"
#include "StoreCut.h"

namespace myblogcut {
namespace {

using myblogtest::Narrow;
using myblogtest::W;

// Host directory of the running sweep. The steps pass their notes through files in it: old.txt,
// new.txt, before.tree and outcomes.
std::string gDir;
// Set from the test parameter before the image is prepared, because MakeOldState reads it.
bool gWithOldPost = true;

std::string Host(const char* name) { return gDir + "/" + name; }
bool Keep(const char* name, const std::string& text) {
  return hosttools::WriteHostFile(Host(name), std::vector<unsigned char>(text.begin(), text.end()));
}
// Verify reads outcomes before it has first written it, so a file not there yet has to come back
// as empty text.
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

// What the saved post gives back.
std::string Summary(UploadData& d) {
  // All fields go into one text, with a line for each file and its status, so a post mixed from
  // old and new parts equals neither expected text.
  std::string s = Narrow(d.GetAlbumID()) + "|" + Narrow(d.GetAlbumName()) + "|" +
                  Narrow(d.GetSubBlogID()) + "|" + Narrow(d.GetBlogID()) + "|" +
                  Narrow(d.GetTitle()) + "|" + Narrow(d.GetNote()) + "|" + Narrow(d.GetTag()) +
                  "|" + (d.GetPrivacy() ? "private" : "public");
  for (int i = 0; i < d.GetFileCount(); ++i)
    s += "\n" + std::string(d.GetFilePath(i)) + " " + std::to_string(d.GetUploadFileStatus(i));
  return s;
}

// The tag goes into every text field and path, which keeps the posts apart. The file count sets
// the rest: 5 files give a public post with files 0 and 3 uploaded, 8 files a private one. The
// note runs to 907 characters.
void Fill(UploadData* d, const std::string& tag, int files) {
  d->SetAlbumID(W("album-" + tag).data());
  d->SetAlbumName(W("Holiday " + tag).data());
  d->SetSubBlogID(W("sub-" + tag).data());
  d->SetBlogID(W("site-" + tag).data());
  d->SetTitle(W("Title of the " + tag + " post").data());
  d->SetNote(W(std::string(900, tag[0]) + " & more").data());
  d->SetTag(W("sea,sun," + tag).data());
  d->SetPrivacy(files % 2 == 0);
  for (int i = 0; i < files; ++i) {
    // The path comes first, since it makes the entry whose status is set by index on the next
    // line.
    d->SetFilePath(("/User/Photo/" + tag + std::to_string(i) + ".jpg").c_str());
    d->SetUploadStatus(i, (UINT8)(i % 3 == 0 ? UPLOAD_STATUS_UPLOADED : UPLOAD_STATUS_FAILED));
  }
}

void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { work(); });
}

// The event and NV managers are created before the volume is mounted. The heap baseline is marked
// last, so what the start itself allocates lies before it.
bool Start(bool fresh) {
  StartTestMainTask();
  if (!EmDispatch(DLL_CREATE, 0, 0, nullptr) || !NvDispatch(DLL_CREATE, 0, 0, nullptr))
    return false;
  if (!storecut::MountMainVolume(fresh)) return false;
  harness::MarkHeapBaseline();
  return true;
}

// Builds the state every cut starts from. The photo and, in the first sweep, the reserved post are
// bystanders that the save must leave alone.
void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(Start(true)));
  ASSERT_TRUE(FmCreateDir("/User"));
  ASSERT_TRUE(FmCreateDir("/User/Photo"));
  EXPECT_TRUE(fmfiles::WriteFile("/User/Photo/keep.jpg", std::string(3000, 'j')));
  std::string old = "<none>";
  if (gWithOldPost) {
    UploadData reserved, saved;
    Fill(&reserved, "reserved", 1);
    EXPECT_TRUE(MyBlogCreateUploadDataFile(&reserved, MY_BLOG_UPLOAD_RESV_FILE));
    Fill(&saved, "old", 5);
    EXPECT_TRUE(MyBlogCreateUploadDataFile(&saved, MY_BLOG_UPLOAD_DATA_FILE));
    UploadData back;
    // The old text is taken from a read of the stored file, so it is what Verify will get if the
    // old post survives.
    EXPECT_TRUE(MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_DATA_FILE));
    old = Summary(back);
  }
  EXPECT_TRUE(Keep("old.txt", old));
  capture::Reset();
}

// Handed from Boot to Save, so that the post is already built when the save begins.
UploadData* gNew = nullptr;

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(Start(false)));
  // Listed after the mount and before the save, so the comparison in Verify covers what happens
  // from here on.
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
  gNew = new UploadData;
  Fill(gNew, "new", 8);
  EXPECT_TRUE(Keep("new.txt", Summary(*gNew)));
}

// The result of the write is not looked at here; Verify judges the save by what the volume holds
// after the next boot.
void Save() {
  if (gNew == nullptr) return;
  MyBlogCreateUploadDataFile(gNew, MY_BLOG_UPLOAD_DATA_FILE);
  delete gNew;
  gNew = nullptr;
}

// Returns an empty text when all holds, otherwise what went wrong. A cutAt of 0 stands for the run
// without a cut.
std::string Verify(uint64_t cutAt) {
  if (!Start(false)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  const std::string file = MY_BLOG_UPLOAD_DATA_FILE;
  // Compared before the post is read, because that read may itself settle leftover files. The
  // post, its "~" and "~old" companions and the two blog directories are allowed to differ.
  const std::string others = storecut::OthersUnchanged(
      before, storecut::ReadTree(),
      {file, file + "~", file + "~old", "/User/Blog/", "/User/Blog/Tmp/"});
  if (!others.empty()) return others;
  UploadData back;
  const std::string got =
      MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_DATA_FILE) ? Summary(back) : "<none>";
  capture::Reset();
  if (cutAt == 0 && got != Kept("new.txt")) return "the uncut save left:\n" + got;
  if (got != Kept("old.txt") && got != Kept("new.txt"))
    return "the saved post is neither the old nor the new one:\n" + got;
  // Adds a line per accepted outcome by rewriting the whole file; the test checks the sequence at
  // the end.
  Keep("outcomes", Kept("outcomes") + (got == Kept("old.txt") ? "old\n" : "new\n"));
  // Read once more: the first read settled what the cut left for good.
  storecut::Files now = storecut::ReadTree();
  if (now.count(file + "~") != 0 || now.count(file + "~old") != 0)
    return "the read left the replacement's files";
  return storecut::CheckVolume(Host("verify.img"));
}

class MyBlogSaveCut : public ::testing::TestWithParam<bool> {};

TEST_P(MyBlogSaveCut, TheSavedPostIsTheOldOrTheNewOneAfterACutAtEveryNandOperation) {
  // Checked first, so a missing tool is reported by name before the long sweep begins.
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gWithOldPost = GetParam();
  gDir = powercut::MakeTempDir("blogcut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { Save(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { MakeOldState(); }));
  const uint64_t ops = powercut::CountOperations(s);
  // Guards against a sweep that passes because there was hardly anything to cut.
  ASSERT_GT(ops, 5u) << "the save made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  const std::string outcomes = Kept("outcomes");
  // The earliest cut must still leave the old post, and the last two outcomes must be the new one.
  // Each line is four characters long, so the final eight are two outcomes. This shows that the
  // sweep spans the change from old to new.
  EXPECT_EQ(outcomes.substr(0, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

INSTANTIATE_TEST_SUITE_P(OverAnOldPost, MyBlogSaveCut, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(OnAFreshVolume, MyBlogSaveCut, ::testing::Values(false));

}  // namespace
}  // namespace myblogcut
