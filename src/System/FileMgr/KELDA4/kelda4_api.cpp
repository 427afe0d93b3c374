// Public interface of the FAT library: every call tests that the library
// is started, checks the arguments the interface itself checks, delegates
// to the layer that does the work, and on failure records the negative
// error number as the library's last error and returns -1 (or null).
// Also owns the table of directory streams. Relies on every layer.
#include <cstdarg>
#include <cstring>

#include "kelda4_internal.h"
#include "kelda4_rescue.h"

// Entry points that hand file, directory, volume and partition requests to the kelda4_fm_,
// kelda4_vm_, kelda4_pm_, kelda4_pdm_ and kelda4_rescue_ functions and translate their results for
// the caller. A directory stream begins in OpenStream, which claims a row of stDIRs, is checked by
// ValidStream when it is read, rewound or cleaned, and ends in kelda4_closedir or kelda4_closeall,
// which free the row. A negative fd marks a row as free; zeroed memory has fd 0 and counts as
// taken, so rows must hold -1 before a first open can find one. Several path calls come in pairs
// that share one worker: the plain form passes a null parent, the _ex form the caller's stream.
t_DIR stDIRs[KELDA4_DIR_OPEN_MAX];
// Row at which the next search for a free stream starts; kept below kelda4_dir_open_max by
// wrapping to 0.
UINT16 wDIRLastIndex = 0;

namespace {
constexpr UINT32 kVersion = 0x01050101;
constexpr UINT32 kFtlVersion = 0x01050000;
const char kVersionText[] = "KELDA4 1.5.1.1";

// Records a negative result and turns it into -1; passes others through.
INT32 Result(INT32 r, const char* file, int line) {
  // Zero and positive values are real results, such as a count or a descriptor, and must reach the
  // caller unchanged.
  if (r < 0) {
    kelda4_err_set_errnoEx(r, file, line);
    return -1;
  }
  return r;
}
// A macro, so that __FILE__ and __LINE__ name the calling function's line and not a line inside
// Result.
#define KELDA4_RESULT(r) Result((r), __FILE__, __LINE__)

// Records KELDA4_EINIT itself, so callers only have to return their own failure value, -1 or null.
bool Started() {
  if (bIsKELDA4Intialized) return true;
  KELDA4_SET_ERRNO(KELDA4_EINIT);
  return false;
}

// For errors found here before any work is delegated; e is one of the negative error numbers.
INT32 Fail(INT32 e, const char* file, int line) {
  kelda4_err_set_errnoEx(e, file, line);
  return -1;
}
#define KELDA4_FAIL(e) Fail((e), __FILE__, __LINE__)

// Tests the descriptor number only, so d must point to readable memory, normally a row handed out
// by OpenStream. A closed row holds fd -1 and fails here, which makes a second close report
// KELDA4_EBADF as long as the row has not been reused.
bool ValidStream(const t_DIR* d) {
  return d != nullptr && d->fd >= 0 && static_cast<UINT32>(d->fd) < kelda4_file_open_max;
}

// Claims a free row by a circular search, opens the directory into it and returns the row's
// address. The caller gets a pointer into stDIRs, not memory to free. Null means that an error
// number has been recorded.
t_DIR* OpenStream(t_DIR* pParent, const t_char* psPath) {
  INT32 row = -1, examined = 0;
  for (UINT32 i = 0; i < kelda4_dir_open_max; i++) {
    // With 4 rows, a start at 3 and rows 3 and 0 taken, the search looks at 3, 0, 1 and stops at
    // 1; the next search then starts at 2.
    examined = static_cast<INT32>((wDIRLastIndex + i) % kelda4_dir_open_max);
    if (stDIRs[examined].fd < 0) {
      row = examined;
      break;
    }
  }
  // Moves the start past the last row looked at, even if the open below fails. After a full search
  // without success it lands on the old start again: from 3 of 4 rows the last one seen is 2,
  // giving 3.
  wDIRLastIndex = static_cast<UINT16>(
      static_cast<UINT32>(examined + 1) == kelda4_dir_open_max ? 0 : examined + 1);
  if (row < 0) {
    KELDA4_SET_ERRNO(KELDA4_EMFILE);
    return nullptr;
  }
  t_DIR& d = stDIRs[row];
  // Clears what the previous user left; it also sets fd to 0, so the row no longer looks free
  // while the directory is being opened.
  std::memset(&d, 0, sizeof d);
  d.fd = kelda4_fm_opendir(pParent, psPath);
  if (d.fd < 0) {
    // The error must be recorded before fd is overwritten, because fd is the only place that holds
    // it. Setting -1 then gives the row back.
    KELDA4_SET_ERRNO(d.fd);
    d.fd = -1;
    return nullptr;
  }
  return &d;
}
}  // namespace

// Needs no started library; either pointer may be null if the caller does not want that number.
// The returned text is static and must not be freed.
const char* kelda4_version(UINT32* pdwVersion, UINT32* pdwFtlVersion) {
  if (pdwVersion) *pdwVersion = kVersion;
  if (pdwFtlVersion) *pdwFtlVersion = kFtlVersion;
  return kVersionText;
}

INT32 kelda4_pdev_reg(const t_physical_device_op* pOp, INT32 bInit, INT32 bOpen) {
  if (!Started()) return -1;
  if (pOp == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_pdm_register(pOp, bInit, bOpen));
}

INT32 kelda4_pdev_unreg(const t_char* psDevName, INT32 bClose, INT32 bForce) {
  if (!Started()) return -1;
  if (psDevName == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_pdm_unregister(psDevName, bClose, bForce));
}

INT32 kelda4_ioctl(const t_char* psDevName, UINT32 dwCommand, void* pBuff) {
  return KELDA4_RESULT(kelda4_vm_ioctl(psDevName, dwCommand, pBuff));
}

INT32 kelda4_mount(const t_char* psDevName, const t_char* psVolume, const t_char* psFsName,
                   UINT32 dwFlag, void*) {
  if (!Started()) return -1;
  // A flag bit outside KELDA4_MOUNT_MASK refuses the mount instead of being ignored. The unnamed
  // last parameter is not used.
  if (psDevName == nullptr || psVolume == nullptr || psFsName == nullptr ||
      (dwFlag & ~KELDA4_MOUNT_MASK))
    return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_vm_mount(psDevName, psVolume, psFsName, dwFlag));
}

INT32 kelda4_umount(const t_char* psVolume) {
  if (!Started()) return -1;
  if (psVolume == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_vm_umount(psVolume));
}

INT32 kelda4_umount2(const t_char* psVolume, UINT32 dwFlag) {
  if (!Started()) return -1;
  if (psVolume == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_vm_umount2(psVolume, dwFlag));
}

INT32 kelda4_statfs(const t_char* psVolume, t_statfs* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_vm_statfs(psVolume, pStat));
}

INT32 kelda4_chkdsk(const t_char* psDevName, const t_char* psFsName, UINT32 dwFlag) {
  if (!Started()) return -1;
  // Only the three lowest bits may be set: 7 passes, 8 is refused.
  if (dwFlag >= 8) return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_vm_chkdsk(psDevName, psFsName, dwFlag));
}

INT32 kelda4_format(const t_char* psDevName, const t_char* psFsName, const t_char* psFatName,
                    UINT32 dwSpc) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_vm_format(psDevName, psFsName, psFatName, dwSpc));
}

INT32 kelda4_format_ex(const t_char* psDevName, const t_char* psFsName, t_fmt_param* pParam) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_vm_format_ex(psDevName, psFsName, pParam));
}

INT32 kelda4_fsctl(const t_char* psVolume, UINT32 dwCommand, void* pBuff) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_vm_fsctl(psVolume, dwCommand, pBuff));
}

INT32 kelda4_get_volume_info(const t_char* psVolume, t_volume_ex_info* pInfo) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_vm_get_volume_info(psVolume, pInfo));
}

INT32 kelda4_get_vol_label(const t_char* psVolume, char* pLabel) {
  return KELDA4_RESULT(kelda4_vm_get_vol_label(psVolume, pLabel));
}

INT32 kelda4_set_vol_label(const t_char* psVolume, const char* pLabel) {
  return KELDA4_RESULT(kelda4_vm_set_vol_label(psVolume, pLabel));
}

INT32 kelda4_file_clean_up(UINT32 dwVolId) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_file_clean_up(dwVolId));
}

INT32 kelda4_sync(const t_char* psDevName) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_sync(psDevName, 1));
}

INT32 kelda4_get_partition_info(const t_char* psDevName, t_pinfo* pInfo) {
  if (!Started()) return -1;
  if (psDevName == nullptr || pInfo == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  // The worker needs somewhere to put a count; this call asks for one entry, so the count is
  // dropped.
  UINT32 count = 0;
  INT32 r = kelda4_pm_get_pinfo(psDevName, pInfo, &count,
                                KELDA4_PINFO_GET_ONE | KELDA4_PINFO_GET_LDEV | KELDA4_PINFO_LOCK);
  if (r < 0) {
    kelda4_set_errno(r);
    return -1;
  }
  // A positive result is flattened to 0, so callers see just 0 or -1.
  return 0;
}

INT32 kelda4_fdisk_new(const t_char* psDevName, t_pinfo* pInfo) {
  if (!Started()) return -1;
  if (psDevName == nullptr || pInfo == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  INT32 r = kelda4_pm_fdisk_new(psDevName, pInfo, 1);
  if (r < 0) {
    // A write failure has recorded its own reason already.
    if (r != -1) kelda4_set_errno(r);
    return -1;
  }
  return 0;
}

INT32 kelda4_fdisk_delete(const t_char* psDevName, INT32 dwPN) {
  if (!Started()) return -1;
  // The sign is tested before the cast below, which would turn -1 into 4294967295.
  if (psDevName == nullptr || dwPN < 0) return KELDA4_FAIL(KELDA4_EINVALID);
  INT32 r = kelda4_pm_fdisk_delete(psDevName, static_cast<UINT32>(dwPN));
  if (r < 0) {
    // As in kelda4_fdisk_new, -1 means the last error is already set; storing it would overwrite
    // the real reason.
    if (r != -1) kelda4_set_errno(r);
    return -1;
  }
  return 0;
}

INT32 kelda4_fdisk_pinfo(const t_char* psDevName, t_pinfo* pInfo, UINT32* pdwCount, UINT32 dwFlag) {
  if (!Started()) return -1;
  // pInfo is not tested here and reaches the worker as given. KELDA4_PINFO_LOCK is added to
  // whatever flags the caller chose.
  if (psDevName == nullptr || pdwCount == nullptr) return KELDA4_FAIL(KELDA4_EINVALID);
  INT32 r = kelda4_pm_get_pinfo(psDevName, pInfo, pdwCount, dwFlag | KELDA4_PINFO_LOCK);
  if (r < 0) {
    kelda4_set_errno(r);
    return -1;
  }
  return 0;
}

INT32 kelda4_backup(const t_char* psVolume, const t_char* psRescueFile, UINT32 dwType, UINT8* pBuff,
                    UINT32 dwBuffSize) {
  if (!Started()) return -1;
  // The work buffer must hold at least 512 bytes: 511 is refused, 512 accepted.
  if (psVolume == nullptr || psRescueFile == nullptr || pBuff == nullptr || dwBuffSize < 512)
    return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_rescue_backup(psVolume, psRescueFile, dwType, pBuff, dwBuffSize));
}

INT32 kelda4_restore(const t_char* psDevName, const t_char* psRescueFile, UINT32 dwType,
                     UINT8* pBuff, UINT32 dwBuffSize) {
  if (!Started()) return -1;
  if (psDevName == nullptr || psRescueFile == nullptr || pBuff == nullptr || dwBuffSize < 512)
    return KELDA4_FAIL(KELDA4_EINVALID);
  return KELDA4_RESULT(kelda4_rescue_restore(psDevName, psRescueFile, dwType, pBuff, dwBuffSize));
}

INT32 kelda4_open(const t_char* psPath, UINT32 dwFlags, ...) {
  if (!Started()) return -1;
  // Flag bits outside the mask are silently dropped, unlike in kelda4_mount, which refuses them.
  // The variadic arguments are accepted but not read.
  return KELDA4_RESULT(kelda4_fm_open(nullptr, psPath, dwFlags & KELDA4_OPEN_FLAG_MASK, 0, 1));
}

INT32 kelda4_open_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwFlags, ...) {
  if (!Started()) return -1;
  // Uses its own mask, so the accepted flags are set separately from those of kelda4_open.
  return KELDA4_RESULT(kelda4_fm_open(pParent, psPath, dwFlags & KELDA4_OPEN_EX_FLAG_MASK, 0, 1));
}

INT32 kelda4_creat(const t_char* psPath, UINT32) {
  if (!Started()) return -1;
  // The caller's second argument is ignored; the worker receives a fixed 0. The same holds for
  // kelda4_creat_ex and both mkdir calls.
  return KELDA4_RESULT(kelda4_fm_creat(nullptr, psPath, 0));
}
INT32 kelda4_creat_ex(t_DIR* pParent, const t_char* psPath, UINT32) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_creat(pParent, psPath, 0));
}
INT32 kelda4_mkdir(const t_char* psPath, UINT32) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_mkdir(nullptr, psPath, 0));
}
INT32 kelda4_mkdir_ex(t_DIR* pParent, const t_char* psPath, UINT32) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_mkdir(pParent, psPath, 0));
}
INT32 kelda4_rmdir(const t_char* psPath) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_rmdir(nullptr, psPath));
}
INT32 kelda4_rmdir_ex(t_DIR* pParent, const t_char* psPath) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_rmdir(pParent, psPath));
}
INT32 kelda4_unlink(const t_char* psPath) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_unlink(nullptr, psPath));
}
INT32 kelda4_unlink_ex(t_DIR* pParent, const t_char* psPath) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_unlink(pParent, psPath));
}
INT32 kelda4_rename(const t_char* psOld, const t_char* psNew) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_rename(nullptr, psOld, nullptr, psNew));
}
INT32 kelda4_rename_ex(t_DIR* pOldParent, const t_char* psOld, t_DIR* pNewParent,
                       const t_char* psNew) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_rename(pOldParent, psOld, pNewParent, psNew));
}
INT32 kelda4_truncate(const t_char* psPath, UINT32 dwSize) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_truncate(nullptr, psPath, dwSize));
}
INT32 kelda4_truncate_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwSize) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_truncate(pParent, psPath, dwSize));
}
INT32 kelda4_stat(const t_char* psPath, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_stat(nullptr, psPath, pStat, 0));
}
INT32 kelda4_stat_ex(t_DIR* pParent, const t_char* psPath, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_stat(pParent, psPath, pStat, 0));
}
INT32 kelda4_stat_set(const t_char* psPath, t_stat* pStat) {
  if (!Started()) return -1;
  // The final 1 is the sole difference from kelda4_stat, which passes 0 to the same worker; the
  // fstat pair works alike.
  return KELDA4_RESULT(kelda4_fm_stat(nullptr, psPath, pStat, 1));
}
INT32 kelda4_stat_set_ex(t_DIR* pParent, const t_char* psPath, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_stat(pParent, psPath, pStat, 1));
}
INT32 kelda4_access(const t_char* psPath, INT32 dwMode) {
  if (!Started()) return -1;
  // Modes 0 to 7 are accepted. The error is KELDA4_EINVAL, a different name from the
  // KELDA4_EINVALID used for other bad arguments here.
  if (dwMode < 0 || dwMode > 7) return KELDA4_FAIL(KELDA4_EINVAL);
  return KELDA4_RESULT(kelda4_fm_access(nullptr, psPath, dwMode));
}
INT32 kelda4_access_ex(t_DIR* pParent, const t_char* psPath, INT32 dwMode) {
  if (!Started()) return -1;
  if (dwMode < 0 || dwMode > 7) return KELDA4_FAIL(KELDA4_EINVAL);
  return KELDA4_RESULT(kelda4_fm_access(pParent, psPath, dwMode));
}
INT32 kelda4_symlink(const t_char* psTarget, const t_char* psLink) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_symlink(psTarget, psLink));
}
INT32 kelda4_lstat(const t_char* psPath, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_lstat(psPath, pStat));
}

INT32 kelda4_read(INT32 fd, void* pBuff, UINT32 dwCount) {
  if (!Started()) return -1;
  // The count comes back as an INT32, where anything above 0x7FFFFFFF would turn negative and look
  // like an error.
  if (dwCount > 0x7FFFFFFF) return KELDA4_FAIL(KELDA4_EFAULT);
  // Returns before the descriptor or buffer is looked at, so a zero count gives 0 even for a bad
  // fd.
  if (dwCount == 0) return 0;
  return KELDA4_RESULT(kelda4_fm_read_write(fd, static_cast<UINT8*>(pBuff), dwCount, 1, 1));
}
INT32 kelda4_write(INT32 fd, const void* pBuff, UINT32 dwCount) {
  if (!Started()) return -1;
  if (dwCount > 0x7FFFFFFF) return KELDA4_FAIL(KELDA4_EFAULT);
  if (dwCount == 0) return 0;
  // Shares the worker with kelda4_read; the fourth argument is 1 there and 0 here. The cast is
  // needed because the shared parameter is not const.
  return KELDA4_RESULT(
      kelda4_fm_read_write(fd, static_cast<UINT8*>(const_cast<void*>(pBuff)), dwCount, 0, 1));
}
INT32 kelda4_close(INT32 fd) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_close(fd, 1));
}
INT32 kelda4_lseek(INT32 fd, INT32 dwOffset, INT32 dwWhence) {
  if (!Started()) return -1;
  UINT32 pos = 0;
  INT32 r = kelda4_fm_lseek(fd, dwOffset, dwWhence, &pos);
  // r carries only the status; the new position arrives through pos.
  return r < 0 ? KELDA4_RESULT(r) : static_cast<INT32>(pos);
}
INT32 kelda4_ftell(INT32 fd) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_ftell(fd));
}
INT32 kelda4_feof(INT32 fd) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_feof(fd));
}
INT32 kelda4_fstat(INT32 fd, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_fstat(fd, pStat, 0));
}
INT32 kelda4_fstat_set(INT32 fd, t_stat* pStat) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_fstat(fd, pStat, 1));
}
INT32 kelda4_ftruncate(INT32 fd, UINT32 dwSize) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_ftruncate(fd, dwSize));
}
INT32 kelda4_fsync(INT32 fd) {
  if (!Started()) return -1;
  return KELDA4_RESULT(kelda4_fm_fsync(fd, 1));
}

INT32 kelda4_closeall() {
  if (!Started()) return -1;
  // Files are closed first. If that fails, the stream table stays as it was and open streams keep
  // their rows.
  INT32 r = kelda4_fm_closeall();
  if (r < 0) {
    KELDA4_SET_ERRNO(r);
    return r;  // the number itself, not -1
  }
  for (UINT32 i = 0; i < kelda4_dir_open_max; i++) {
    // The clearing must come before fd is set to -1, or the row would be left with fd 0 and count
    // as taken. Stream pointers that callers still hold then fail ValidStream.
    std::memset(&stDIRs[i], 0, sizeof stDIRs[i]);
    stDIRs[i].fd = -1;
  }
  wDIRLastIndex = 0;
  return 0;
}

t_DIR* kelda4_opendir(const t_char* psPath) {
  if (!Started()) return nullptr;
  return OpenStream(nullptr, psPath);
}

t_DIR* kelda4_opendir_ex(t_DIR* pParent, const t_char* psPath) {
  if (!Started()) return nullptr;
  return OpenStream(pParent, psPath);
}

INT32 kelda4_closedir(t_DIR* pDir) {
  if (!Started()) return -1;
  if (!ValidStream(pDir)) return KELDA4_FAIL(KELDA4_EBADF);
  INT32 r = kelda4_fm_closedir(pDir->fd);
  // On failure the row keeps its fd, so the stream stays claimed and the caller can try to close
  // it again.
  if (r < 0) return KELDA4_FAIL(r);
  std::memset(pDir, 0, sizeof *pDir);
  pDir->fd = -1;
  return 0;
}

t_dirent* kelda4_readdir(t_DIR* pDir) {
  if (!Started()) return nullptr;
  if (!ValidStream(pDir)) {
    KELDA4_SET_ERRNO(KELDA4_EBADF);
    return nullptr;
  }
  INT32 r = kelda4_fm_readdir(pDir);
  if (r < 0) {
    KELDA4_SET_ERRNO(r);
    return nullptr;
  }
  // The entry lives inside the stream, so the caller must not free it and should copy what it
  // needs before reading on or closing.
  return &pDir->dent;
}

t_dirent* kelda4_readdir_stat(t_DIR* pDir, t_stat* pStat) {
  if (!Started()) return nullptr;
  if (!ValidStream(pDir)) {
    KELDA4_SET_ERRNO(KELDA4_EBADF);
    return nullptr;
  }
  // Differs from kelda4_readdir only in the worker, which also receives the caller's pStat.
  INT32 r = kelda4_fm_readdir_stat(pDir, pStat);
  if (r < 0) {
    KELDA4_SET_ERRNO(r);
    return nullptr;
  }
  return &pDir->dent;
}

// Reports through two channels: the returned entry, and *pdwResult with the worker's exact number.
// If the library is not started, *pdwResult is left untouched.
t_dirent* kelda4_readdir_unlink(t_DIR* pDir, UINT32 dwAttrMask, INT32* pdwResult) {
  if (!Started()) return nullptr;
  // Refuses a mask with any of the bits 0x08, 0x10 or 0x20: 0x01 passes, 0x11 does not. This is
  // tested before the stream, so if both are bad the result is KELDA4_EINVALID.
  if (dwAttrMask & 0x38) {
    KELDA4_SET_ERRNO(KELDA4_EINVALID);
    if (pdwResult) *pdwResult = KELDA4_EINVALID;
    return nullptr;
  }
  if (!ValidStream(pDir)) {
    KELDA4_SET_ERRNO(KELDA4_EBADF);
    if (pdwResult) *pdwResult = KELDA4_EBADF;
    return nullptr;
  }
  INT32 r = kelda4_fm_readdir_unlink(pDir, dwAttrMask);
  if (pdwResult) *pdwResult = r;
  if (r < 0) {
    KELDA4_SET_ERRNO(r);
    // For these two errors the entry is still returned, so the caller can tell which one was
    // concerned and carry on. A non-null return therefore does not prove success; *pdwResult or
    // the last error must be checked.
    if (r != KELDA4_EBUSY && r != KELDA4_EACCESS) return nullptr;
  }
  return &pDir->dent;
}

INT32 kelda4_rewinddir(t_DIR* pDir) {
  if (!Started()) return -1;
  if (!ValidStream(pDir)) return KELDA4_FAIL(KELDA4_EBADF);
  return KELDA4_RESULT(kelda4_fm_rewinddir(pDir));
}

INT32 kelda4_cleandir(t_DIR* pDir) {
  if (!Started()) return -1;
  if (!ValidStream(pDir)) return KELDA4_FAIL(KELDA4_EBADF);
  return KELDA4_RESULT(kelda4_fm_cleandir(pDir));
}
