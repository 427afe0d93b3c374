// Whole-file helpers over the file manager; see FmTestFiles.h.
#include "FmTestFiles.h"

#include "FileMgr.h"
#include "SysBase.h"

namespace fmfiles {

// An empty text skips the write call, so creating or truncating the file is the whole job and `ok`
// starts out true.
bool WriteFile(const char* path, const std::string& text) {
  HFile h = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = text.empty() || FmWriteFile(h, text.data(), (UINT32)text.size());
  // The close stands first in the condition so that it runs even after a failed write; the other
  // way round, `&&` would skip it and leave the handle open.
  return FmCloseFile(h) && ok;
}

std::string ReadFile(const char* path) {
  FmFileAttribute a;
  if (!FmGetFileAttributes(path, &a)) return "<absent>";
  std::string s(a.fileSize, '\0');
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<unreadable>";
  UINT32 n = 0;
  if (a.fileSize > 0) FmReadFile(h, s.data(), a.fileSize, &n);
  FmCloseFile(h);
  return s;
}

bool MountRamRootWithWlanChipFiles() {
  if (!FmDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  int vol = -1;
  if (!FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)) return false;
  // Reached only once the root volume is mounted; the directories and files below are created on
  // that volume, each parent before its child.
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
  if (!FmCreateDir("/SystemFS") || !FmCreateDir("/SystemFS/Driver")) return false;
  for (const char* f :
       {"/SystemFS/Driver/Wlan_zv_rte.bin", "/SystemFS/Driver/Wlan_zv_rte_nvram.txt",
        "/SystemFS/Driver/Wlan_zv_mfg.bin", "/SystemFS/Driver/Wlan_zv_mfg_nvram.txt"})
    if (!WriteFile(f, "chip image")) return false;
  return true;
}

}  // namespace fmfiles
