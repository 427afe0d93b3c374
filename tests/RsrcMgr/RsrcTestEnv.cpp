// Shared set-up of the resource manager tests (see RsrcTestEnv.h).
#include "RsrcTestEnv.h"

#include <fstream>

#include "BoardFlash.h"
#include "Capture.h"
#include "DaderPack.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "Harness.h"
#include "LfsFileSys.h"
#include "MmuPaging.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemFmLFS.h"
#include "OemFmRFS.h"
#include "PlatformTask.h"

namespace rsrctest {

namespace {
BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kAcceptAll[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};
}  // namespace

Bytes BuildFile(const std::string& relPath) {
  const std::string path = std::string(HANDSET_IMAGE_DIR) + "/" + relPath;
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(bool(f)) << "missing " << path;
  Bytes b(f ? (size_t)f.tellg() : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), (std::streamsize)b.size());
  return b;
}

Bytes BuildImage(const std::string& volume) { return BuildFile(volume + ".img"); }

void RsrcBoard::SetUp() {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  chip_ = boardflash::MakeFormatted(/*bAllWritable=*/true);
  ASSERT_TRUE(OemDevCpuBootMmu());
  capture::Reset();
}

void RsrcBoard::LayImages(const Bytes& systemImage, const Bytes& qvxImage) {
  boardflash::Write(LFS_DATA_COMP_FLASH_ADDR,
                    daderpack::PackImrc(systemImage, daderpack::ImrcParams()));
  boardflash::Write(LFS_RSRC_COMP_FLASH_ADDR,
                    daderpack::PackImrc(qvxImage, daderpack::ResourceParams()));
  laid_ = true;
}

void RsrcBoard::Run(const std::function<void()>& body) {
  if (!laid_) {
    // The volumes as the build packed them, not packed again for every case.
    boardflash::Write(LFS_DATA_COMP_FLASH_ADDR, BuildFile("System.pack"));
    boardflash::Write(LFS_RSRC_COMP_FLASH_ADDR, BuildFile("SystemQVX.pack"));
    laid_ = true;
  }
  RunInKernel([&] {
    StartTestMainTask();
    // The RAM volume keeps the files a test writes.
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
    TASK_ASSERT(ASSERT_TRUE(OemFmLfsRegister()));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    // The file manager makes only its own root folders; the theme folder
    // of the file road is made on the RAM volume directly.
    TASK_ASSERT(ASSERT_TRUE(OemFmRfsCreateDir("/Theme", FM_PARTITION_RFS_A)));
    for (const char* d : {"/System", "/SystemQVX", "/Media", "/Theme/Blue", "/Theme/Blue/WinSet"})
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d);
    TASK_ASSERT(
        ASSERT_TRUE(FmMountVolume("/System", nullptr, FM_FS_LFS, FM_PARTITION_LFS_C, &vol)));
    TASK_ASSERT(
        ASSERT_TRUE(FmMountVolume("/SystemQVX", nullptr, FM_FS_LFS, FM_PARTITION_LFS_B, &vol)));
    _NvTestOverrideString(NV_SI_SKIN_COLOR_USED_BITMAP_PATH, kBitmapFolder);
    _NvTestOverrideString(NV_SI_SKIN_COLOR_BASE_BITMAP_PATH, kBitmapFolder);
    _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
    TASK_ASSERT(ASSERT_TRUE(RsrcDispatch(DLL_CREATE, 0, 0, nullptr)));
    if (withHandler_) {
      TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
      HEventHandler h =
          WmCreateEventHandler("RsrcTest", nullptr, kAcceptAll, INVALID_HOBJ, EM_EH_CREATE_START);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
    }
    harness::MarkHeapBaseline();
    body();
    EXPECT_TRUE(RsrcDispatch(DLL_DELETE, 0, 0, nullptr));
  });
}

void WriteRamFile(const std::string& path, const Bytes& data) {
  FmRemoveFile(path.c_str());  // a file written before is replaced
  HFile h = FmCreateFile(path.c_str(), FM_WRITE);
  ASSERT_NE(h, INVALID_HOBJ) << path;
  if (!data.empty()) {
    EXPECT_TRUE(FmWriteFile(h, data.data(), (UINT32)data.size()));
  }
  EXPECT_TRUE(FmCloseFile(h));
}

}  // namespace rsrctest
