// Error numbers of the FAT library: the table of texts, the lookup, and the
// recording of the library's one last error with its log line. Relies on
// the system debug print.
#include "SysBase.h"
#include "kelda4_internal.h"

INT32 dwKELDA4Errno = 0;

namespace {
struct ErrText {
  INT32 number;
  const char* text;  // stored with its quote characters, which are logged too
};

// Rows without a text are left out, so they read as undefined.
constexpr ErrText kErrTexts[] = {
    {KELDA4_OK, "\"KELDA4_OK\""},
    {KELDA4_ENOMEDIA, "\"No Media\""},
    {KELDA4_EDAMAGED, "\"Damaged Media\""},
    {KELDA4_ENOMEM, "\"No memory\""},
    {KELDA4_EIO, "\"I/O error\""},
    {KELDA4_EINVALID, "\"Invalid Argument\""},
    {KELDA4_ENOSUPPORT, "\"Non Supported Operation\""},
    {KELDA4_EPANIC, "\"Panic\""},
    {KELDA4_ENODEV, "\"NO SUCH A DEVICE\""},
    {KELDA4_EBUSY, "\"KELDA4_EBUSY\""},
    {KELDA4_EINVALIDPATH, "\"KELDA4_EINVALIDPATH\""},
    {KELDA4_EBADF, "\"BAD FILE DESCRIPTOR\""},
    {KELDA4_EFAULT, "\"INVALID PATH POINTER\""},
    {KELDA4_EEXIST, "\"KELDA4_EEXIST\""},
    {KELDA4_ENOENT, "\"NO SUCH A FILE/DIR\""},
    {KELDA4_EACCESS, "\"INVALID ACCESS\""},
    {KELDA4_EINVAL, "\"INVALID RENAME PATH\""},
    {KELDA4_ENAMETOOLONG, "\"KELDA4_ENAMETOOLONG\""},
    {KELDA4_EISDIR, "\"INVALID ACTION FOR DIR\""},
    {KELDA4_EISFILE, "\"INVALID ACTION FOR FILE\""},
    {KELDA4_EEJECT, "\"KELDA4_EEJECT\""},
    {KELDA4_ENOTDIR, "\"KELDA4_ENOTDIR\""},
    {KELDA4_EMFILE, "\"OPEN FILE MAX\""},
    {KELDA4_EROFS, "\"READ ONLY\""},
    {KELDA4_ENOTEMPTY, "\"NOT EMPTY DIR\""},
    {KELDA4_EXDEV, "\"DIFFERENT VOLUME\""},
    {KELDA4_ENOSPC, "\"NO SPACE\""},
    {KELDA4_ELOGDIR, "\"KELDA4_ELOGDIR\""},
    {KELDA4_ELONGNAME, "\"TOO LONG FILE/DIR NAME\""},
    {KELDA4_EFAT, "\"PROBLEM IN FAT CHAIN\""},
    {KELDA4_EECC, "\"ECC ERROR\""},
    {KELDA4_EINTR, "\"Interrupted function call\""},
    {KELDA4_EHDIR_INIT, "\"hidden directory initialization fail\""},
    {KELDA4_EHDIR_NODIR, "\"there is no hdir structure at device\""},
    {KELDA4_EHDIR_NOFLAG, "\"kelda4_mount does not have KELDA4_MOUNT_HDIR flag\""},
    {KELDA4_EHDIR_NOMEM, "\"there is not enough memory for hidden area.\""},
    {KELDA4_MMC_ERROR_INVALID_INPUT, "\"KELDA4_MMC_ERROR_INVALID_INPUT\""},
    {KELDA4_MMC_ERROR_RESOURCE_UNAVAILABLE, "\"KELDA4_MMC_ERROR_RESOURCE_UNAVAILABLE\""},
    {KELDA4_MMC_ERROR_TIMEOUT, "\"KELDA4_MMC_ERROR_TIMEOUT\""},
    {KELDA4_MMC_ERROR_DEVICE, "\"KELDA4_MMC_ERROR_DEVICE\""},
    {KELDA4_MMC_ERROR_INCOMING_CALL_INTERRUPT, "\"KELDA4_MMC_ERROR_INCOMING_CALL_INTERRUPT\""},
    {KELDA4_MMC_ERROR_FAIL, "\"KELDA4_MMC_ERROR_FAIL\""},
    {KELDA4_EEOC, "\"END OF CLUSTER CHAIN. INTERNAL\""},
    {KELDA4_ECACHEOP, "\"FAILURE DURING CACHE OP\""},
    {KELDA4_EFCACHE, "\"KELDA4_EFCACHE\""},
    {KELDA4_EFCACHE_STATE, "\"FAIL TO SET FAT CACHE STATE\""},
    {KELDA4_EPROG, "\"Programming Error\""},
};
constexpr const char* kBsmText = "\"BSM specific Error\"";
constexpr const char* kUndefined = "\"Undefined KELDA4 Error\"";

// Errors that ordinary use produces are logged at the library's own level;
// all others at the exception module's.
constexpr UINT32 kQuietLevel = 3;
constexpr UINT32 kLoudLevel = 184;
}  // namespace

const char* Kelda4GetErrString(INT32 dwErrno) {
  for (const ErrText& e : kErrTexts)
    if (e.number == dwErrno) return e.text;
  if (dwErrno >= KELDA4_EBSM_FIRST && dwErrno <= KELDA4_EBSM_LAST) return kBsmText;
  return kUndefined;
}

INT32 kelda4_err_set_errnoEx(INT32 dwErrno, const char* pFile, INT32 dwLine) {
  dwKELDA4Errno = dwErrno;
  if (dwErrno == 0) return 0;
  UINT32 level = kLoudLevel;
  if (dwErrno == KELDA4_EEOC || dwErrno == KELDA4_EROFS || dwErrno == KELDA4_ENOTDIR ||
      dwErrno == KELDA4_ENOENT || dwErrno == KELDA4_EEXIST || dwErrno == KELDA4_ENODEV)
    level = kQuietLevel;
  SysDebugPrintf(level, "kelda4_err_set_errnoEx: %s(0x%x== -0x%08x) error ocurred at (\"%s\":%d)\n",
                 Kelda4GetErrString(dwErrno), static_cast<UINT32>(dwErrno),
                 0u - static_cast<UINT32>(dwErrno), pFile, static_cast<int>(dwLine));
  return 0;
}

INT32 kelda4_set_errno(INT32 dwErrno) {
  return kelda4_err_set_errnoEx(dwErrno, __FILE__, __LINE__);
}

INT32 kelda4_get_errno() { return dwKELDA4Errno; }

INT32 kelda4_err_get_errno() { return dwKELDA4Errno; }
