// Set-up of the board glue's tests (BoardGlueTestSupport.h).
#include "BoardGlueTestSupport.h"

#include "EventMgr.h"
#include "FileMgr.h"
#include "Harness.h"
#include "PlatformTask.h"

namespace gluetest {

// Sets up RAM-backed volumes for the board glue's tests and gives them whole-file helpers. The
// root must be mounted before the directories are made, and the heap baseline is marked after this
// set-up.
void BootWithRamVolumes() {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Media")));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Mount")));
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft();  // the files stay on the RAM volumes
}

std::vector<unsigned char> FileBytes(const char* path) {
  std::vector<unsigned char> out;
  HFile h = FmOpenFile(path, FM_READ);
  // A file that cannot be opened gives the same empty result as an empty one.
  if (h == INVALID_HOBJ) return out;
  unsigned char buf[512];
  for (;;) {
    UINT32 got = 0;
    if (!FmReadFile(h, buf, sizeof buf, &got) || got == 0) break;
    out.insert(out.end(), buf, buf + got);
  }
  FmCloseFile(h);
  return out;
}

bool WriteBytes(const char* path, const std::vector<unsigned char>& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  // Empty input skips the write, but the open has already created or truncated the file.
  bool ok = bytes.empty() || FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  // The close stands first so that it runs even after a failed write.
  return FmCloseFile(h) && ok;
}

bool Exists(const char* path) {
  FmFileAttribute attr{};
  return FmGetFileAttributes(path, &attr) != FALSE;
}

}  // namespace gluetest
