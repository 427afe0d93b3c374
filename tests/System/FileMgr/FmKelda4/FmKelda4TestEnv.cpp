// Test environment of the FAT port (see FmKelda4TestEnv.h).
#include "FmKelda4TestEnv.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Bml.h"
#include "DevFlashMem.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "Kelda4MmcCommand.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "Stl.h"
#include "nand/NandChip.h"
#include "sdcard/SdCard.h"

namespace k4test {
namespace {

// The chip and card models are owned here; the board gets only the raw pointer from get(). Both
// outlive RunPort, so Chip() can still be used after the run ends.
std::unique_ptr<hostnand::NandChip> gChip;
std::unique_ptr<hostsd::SdCard> gCard;
constexpr UINT32 kPartBlocks = 300;

// The last two numbers of the rows chain up: 0+2=2 and 2+2=4, so the partitions lie back to back
// and partition 8 takes blocks 4 to 303. Its number must match the one StlLogicalSectors opens.
QUORINPartI Table() {
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  // The fill above left this count at all ones; it must be zero before it serves as the index of
  // the rows below.
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {8, 0x01, 4, kPartBlocks};
  return p;
}

// Binds a chip and brings the block layer up with the small table; formats
// the translation layer's partition when asked.
void BringUpNand(const Env& env) {
  const bool formatStl = env.nandStl;
  if (env.reboot) {
    gChip = hostnand::NandChip::Load(env.nandChipFile);
    ASSERT_TRUE(gChip != nullptr) << env.nandChipFile;
    // Loading only reads the saved state; attaching binds the chip to the same file again.
    gChip->AttachFile(env.nandChipFile);
    hostnand::NandSetBoardChip(gChip.get());
    INT32 r = BML_Init();
    // The block layer may still be initialised from an earlier run in the same process, so both
    // answers pass.
    ASSERT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED);
    ASSERT_EQ(BML_Open(0), BML_SUCCESS);
    // Returning here keeps the saved contents: everything below starts from a new chip and formats
    // it.
    return;
  }
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xF1, &g));
  gChip = std::make_unique<hostnand::NandChip>(g);
  if (!env.nandChipFile.empty()) gChip->AttachFile(env.nandChipFile);
  hostnand::NandSetBoardChip(gChip.get());
  INT32 r = BML_Init();
  ASSERT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED);
  QUORINPartI t = Table();
  // A new chip carries no partition table, so the format has to come before the open.
  ASSERT_EQ(BML_Format(0, &t, BML_INIT_FORMAT), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  if (formatStl) {
    ASSERT_EQ(kelda4_pdev_nand_quorin_stl_format(), 0);
  }
}

// Writes a host image into the translation layer's partition.
void LoadNandImage(const std::string& path, unsigned sectors) {
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  std::vector<UINT8> buf(256 * 512);
  for (unsigned lsn = 0; lsn < sectors;) {
    // The last round takes the remainder: 600 sectors go out as 256, 256 and 88.
    unsigned n = std::min(256u, sectors - lsn);
    in.read(reinterpret_cast<char*>(buf.data()), n * 512);
    ASSERT_EQ((size_t)in.gcount(), (size_t)n * 512) << "image shorter than the partition";
    ASSERT_EQ(FlashBlockDeviceWrite(0, lsn, n, buf.data()), 1) << "sector " << lsn;
    lsn += n;
  }
}

unsigned StlLogicalSectors() {
  STLInfo info;
  std::memset(&info, 0, sizeof(info));
  info.nSamBufFactor = 40;
  STL_Init();                       // already initialised by the set-up; either answer is fine
  INT32 r = STL_Open(0, 8, &info);  // left open: the image is written through it
  // ASSERT_ macros need a void function, so a failed open is only recorded here; RunPort stops
  // separately on a count of zero.
  EXPECT_EQ(r, STL_SUCCESS);
  return info.nTotalLogScts;
}

}  // namespace

KnStopReason RunPort(const Env& env, std::function<void()> body) {
  return RunPort(KN_STOP_IDLE, env, std::move(body));
}

KnStopReason RunPort(KnStopReason expected, const Env& env, std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel(expected, [&]() {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(OemMemMapInit()));
    TASK_ASSERT(BringUpNand(env));
    // A rebooted chip is taken to hold its FAT volume already. nandStl without makeNandImage gives
    // a formatted but empty partition, so "/" then falls back to the RAM volume.
    bool mainFat = env.reboot;
    if (!env.reboot && env.nandStl && env.makeNandImage) {
      unsigned sectors = StlLogicalSectors();
      TASK_ASSERT(ASSERT_GT(sectors, 0u));
      std::string img = env.makeNandImage(sectors);
      TASK_ASSERT(ASSERT_FALSE(img.empty()));
      TASK_ASSERT(LoadNandImage(img, sectors));
      std::remove(img.c_str());
      mainFat = true;
    }
    if (!mainFat) {
      // Without a FAT image on the NAND the port's start cannot mount the
      // main volume, and says so (its quota then has no volume to read).
      capture::ExpectReports(ASSERTION_ASSERT, "OemFmKelda4Init");
      capture::ExpectReports(ASSERTION_ASSERT, "statOk");
    }
    if (!env.cardImage.empty()) {
      gCard = hostsd::SdCard::Open(env.cardImage, env.cardHighCapacity);
      TASK_ASSERT(ASSERT_TRUE(gCard != nullptr));
      hostsd::SdSetBoardCard(gCard.get());
    }
    // This has to follow SdSetBoardCard, so that the detection sees the card put in the slot
    // above.
    _MmcCardDetectUpdate();  // the slot's detect interrupt at start-up
    TASK_ASSERT(ASSERT_TRUE(OemFmKelda4Register()));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    if (mainFat) {
      TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol)));
    } else {
      TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
      // The RAM volume starts empty, so the card's mount folder is built parent first. On a FAT
      // main volume nothing is created here.
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount")));
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount/Mmc")));
    }
    // With mountCard false the card stays in the slot unmounted, which leaves the mounting to the
    // body.
    if (!env.cardImage.empty() && env.mountCard)
      TASK_ASSERT(ASSERT_TRUE(
          FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol)));
    harness::MarkHeapBaseline();  // the mounted volumes' blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // a RAM "/" holds its files there
    body();
    // Only the slot is emptied; gCard keeps the model alive.
    hostsd::SdSetBoardCard(nullptr);
  });
}

hostsd::SdCard* Card() { return gCard.get(); }
hostnand::NandChip* Chip() { return gChip.get(); }

int Sh(const std::string& cmd, std::string* out) {
  // Exporting the variable applies it to every command in cmd; it makes mtools skip its geometry
  // checks on the image.
  std::string full = "export MTOOLS_SKIP_CHECK=1; " + cmd + " 2>&1";
  FILE* p = popen(full.c_str(), "r");
  if (p == nullptr) return -1;
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) s.append(buf, n);
  int st = pclose(p);
  if (out) *out = s;
  // A shell ended by a signal has no exit status and gives -1, the same as a failed popen.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string TempPath(const std::string& suffix) {
  static int n = 0;
  // The process id separates test programs running side by side, the counter the calls within one.
  // The file itself is not created.
  return "/tmp/fmkelda4_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + suffix;
}

void WriteHostFile(const std::string& path, const std::string& content) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o.write(content.data(), (std::streamsize)content.size());
}

// Unsigned wrap-around keeps the sequence the same everywhere, and bits 16 to 23 are used because
// the low bits of such a generator repeat quickly. With one seed, a shorter pattern is a prefix of
// a longer one.
std::string Pattern(size_t n, unsigned seed) {
  std::string v(n, '\0');
  unsigned x = seed * 2654435761u + 7;
  for (auto& c : v) {
    x = x * 1103515245u + 12345u;
    c = (char)(x >> 16);
  }
  return v;
}

bool ReadAll(const char* path, std::string* out) {
  out->clear();
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return false;
  std::vector<char> buf(70000);
  UINT32 n = 0;
  while (FmReadFile(h, buf.data(), (UINT32)buf.size(), &n) && n > 0) out->append(buf.data(), n);
  // The error is read before FmCloseFile, which could change it. Only an end-of-file stop counts
  // as success; after another error, *out keeps what was read so far.
  bool eof = SysGetLastError() == FMERR_EOF;
  FmCloseFile(h);
  return eof;
}

bool WriteAll(const char* path, const std::string& content) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = content.empty() || FmWriteFile(h, content.data(), (UINT32)content.size());
  // The close comes first in the condition so that the handle is released even when the write
  // failed.
  return FmCloseFile(h) && ok;
}

void JudgeImage(const std::string& img, const std::map<std::string, std::string>& tree) {
  std::string out;
  for (const auto& [path, content] : tree) {
    std::string host = TempPath(".out");
    // "::" names the image given with -i, and -n overwrites without asking. The single quotes
    // allow spaces in a path, but not a quote character.
    ASSERT_EQ(Sh("mcopy -n -i " + img + " '::" + path + "' " + host, &out), 0) << path << out;
    std::string got;
    Sh("cat " + host, &got);
    EXPECT_EQ(got.size(), content.size()) << path;
    // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message.
    EXPECT_TRUE(got == content) << path;
    std::remove(host.c_str());
  }
  EXPECT_EQ(Sh("fsck.fat -n " + img, &out), 0) << out;
}

// Matches a substring of either the expression or the message; an empty part matches any captured
// report.
bool HasReport(const std::string& part) {
  for (const capture::Report& r : capture::Reports())
    if (r.expression.find(part) != std::string::npos || r.message.find(part) != std::string::npos)
      return true;
  return false;
}

}  // namespace k4test
