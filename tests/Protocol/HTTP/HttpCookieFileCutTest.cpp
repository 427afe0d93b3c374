// Power cuts at every NAND operation of the cookie file's write: a store
// that loaded a file of 12 cookies, lost two of them, changed one and got
// 35 more is closed with 45 persistent cookies on the main FAT volume over
// the NAND chip model. After each cut a fresh boot replays the volume's
// journal, and the next store of the folder must hold exactly the cookies
// of the old file or exactly the 45 of the close, with nothing else on
// the volume changed and a volume that fsck.fat finds clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventPlatform.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "HostTools.h"
#include "HttpCookieInternal.h"
#include "HttpCookieTestEnv.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "StoreCut.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"

namespace cookiecut {
namespace {

using cookietest::kNow;
using cookietest::SetCookieLines;

const char* const kFile = "/User/HttpCookie/cookie1.bin";
const char* const kSibling = "/User/HttpCookie/cookie1.bin~";
std::string gDir;  // the sweep's scratch folder (the same in every child)
HttpHCookie gStore = nullptr;

std::string Host(const char* name) { return gDir + "/" + name; }

// The store's cookies with their stored times, head to tail.
std::string State(HttpHCookie h) {
  std::string out;
  for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next)
    out += std::string(c->szDomain) + "|" + c->szPath + "|" + c->szName + "|" + c->szValue + "|" +
           std::to_string(c->iFlag) + "|" + std::to_string(c->expires) + "|" +
           std::to_string(c->last_accessed) + "\n";
  return out;
}

bool Keep(const char* name, const std::string& text) {
  std::vector<unsigned char> b(text.begin(), text.end());
  return hosttools::WriteHostFile(Host(name), b);
}
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

void Set(HttpHCookie h, const std::string& line) {
  const std::string hdr = SetCookieLines({line.c_str()});
  HttpSetCookie(h, "http://www.shop.com/", hdr.c_str());
}

// The work of every child runs inside a kernel run of its own.
void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { work(); });
}

// Every child starts the clock at the same second and the platform up to
// the time manager, then the main volume.
bool Start(bool fresh) {
  BoardRtcReset();
  BoardRtcSetSeconds((uint32_t)kNow);
  evplatform::BootEventPlatform();
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  NvDispatch(DLL_CREATE, 0, 0, nullptr);
  TmDispatch(DLL_CREATE, 0, 0, nullptr);
  if (!storecut::MountMainVolume(fresh)) return false;
  TmSetTimeZoneOffset(0);
  TmSetDayLightSavingOffset(0);
  // The file manager and the volume keep their blocks for the run.
  harness::MarkHeapBaseline();
  return true;
}

// The old state: other files of the user, and a cookie file of 12.
void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(Start(true)));
  FmCreateDir("/User");
  FmCreateDir("/Registry");
  EXPECT_TRUE(fmfiles::WriteFile("/User/note.txt", "a note beside the cookies"));
  EXPECT_TRUE(fmfiles::WriteFile("/Registry/Display.ini", "[Display]\nBright=3\n"));
  HttpHCookie h = HttpInitCookie(HTTP_COOKIE_PATH, nullptr);
  TASK_ASSERT(ASSERT_NE(h, nullptr));
  for (int i = 0; i < 12; ++i)
    Set(h, "o" + std::to_string(i) + "=old" + std::to_string(i) + "; max-age=86400; path=/");
  EXPECT_EQ(h->iCurNumCookies, 12);
  EXPECT_TRUE(Keep("old.txt", State(h)));
  HttpExitCookie(h);
  EXPECT_EQ(fmfiles::ReadFile(kFile).substr(0, 4), "12\r\n");
}

// Not cut: the next boot opens the store on the old file and browses.
void OpenAndBrowse() {
  gStore = nullptr;
  TASK_ASSERT(ASSERT_TRUE(Start(false)));
  // The volume as a boot finds it (the file manager adds its own folders
  // at the first mount after the format).
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
  HttpHCookie h = HttpInitCookie(HTTP_COOKIE_PATH, nullptr);
  TASK_ASSERT(ASSERT_NE(h, nullptr));
  TASK_ASSERT(ASSERT_EQ(State(h), Kept("old.txt")));
  Set(h, "o3=gone; max-age=0; path=/");
  Set(h, "o7=gone; max-age=0; path=/");
  Set(h, "o5=changed; max-age=86400; path=/");
  for (int i = 0; i < 35; ++i)
    Set(h,
        "n" + std::to_string(i) + "=value-" + std::to_string(i * 7919) + "; max-age=7200; path=/");
  Set(h, "session=1; path=/");  // never written
  TASK_ASSERT(ASSERT_EQ(h->iCurNumCookies, 46));
  std::string state = State(h);
  state.erase(state.find("www.shop.com|/|session|"));
  EXPECT_TRUE(Keep("new.txt", state));
  gStore = h;
}

void Close() {
  if (gStore != nullptr) HttpExitCookie(gStore);
}

std::string Verify(uint64_t cutAt) {
  if (!Start(false)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  const std::string others =
      storecut::OthersUnchanged(before, storecut::ReadTree(), {kFile, kSibling});
  if (!others.empty()) return others;
  HttpHCookie h = HttpInitCookie(HTTP_COOKIE_PATH, nullptr);
  if (h == nullptr) return "the store does not open";
  const std::string got = State(h);
  HttpRemoveAllCookieByHandle(h);
  HttpExitCookie(h);
  const std::string oldState = Kept("old.txt"), newState = Kept("new.txt");
  if (cutAt == 0 && got != newState) return "the uncut close left:\n" + got;
  if (got != oldState && got != newState)
    return "the store holds neither the old nor the new cookies (" +
           std::to_string(std::count(got.begin(), got.end(), '\n')) + " cookies)";
  Keep("outcomes", Kept("outcomes") + (got == oldState ? "old\n" : "new\n"));
  return storecut::CheckVolume(Host("verify.img"));
}

powercut::Scenario Scenario() {
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { OpenAndBrowse(); };
  s.operation = [](hostnand::NandChip&) { Close(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  return s;
}

TEST(HttpCookieFileCut, TheNextStoreHoldsTheOldOrTheNewCookiesAfterACutAtEveryNandOperation) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gDir = powercut::MakeTempDir("cookiecut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s = Scenario();
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { MakeOldState(); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the close made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  std::printf("the close of 45 cookies takes %llu NAND operations\n", (unsigned long long)ops);
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  // Cut early the old cookies come back, cut late (and not cut) the new.
  const std::string outcomes = Kept("outcomes");
  EXPECT_EQ(outcomes.substr(0, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

}  // namespace
}  // namespace cookiecut
