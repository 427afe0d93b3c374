// Conversions of the FAT port: partitions to core volumes and devices,
// open modes to core flags, attributes and packed FAT dates both ways,
// unique ids and allocated sizes, the FAT type and cluster size a format
// chooses by volume size, UTF-8/UCS-2 paths, and the error map that turns
// a core error number into the file manager's last error. Each mapping is
// one table that the code and the tests walk.
//
// Relies on: the FAT library's error numbers and errno (kelda4_api.h), the
// file manager's converters and error codes, SysBase reports, the memory
// manager's statistics print.
#include <cstring>

#include "AcPrintf.h"
#include "AcString.h"
#include "FmKelda4Internal.h"
#include "MemMgr.h"

// ---- Partitions ------------------------------------------------------------------------
const Kelda4PartitionName gKelda4Partitions[6] = {
    {FM_PARTITION_KELDA4_A, K4W("/a/"), K4W("/dev/nf0")},
    {FM_PARTITION_KELDA4_B, K4W("/b/"), K4W("/dev/nf1")},
    {FM_PARTITION_REMOVABLE, K4W("/e/"), K4W("/dev/mmc0")},
    {FM_PARTITION_MASS_A, K4W("/f/"), K4W("/dev/ms0")},
    {FM_PARTITION_MASS_B, K4W("/g/"), K4W("/dev/ms1")},
    {FM_PARTITION_MASS_C, K4W("/h/"), K4W("/dev/ms2")},
};

static const Kelda4PartitionName* OemFmKelda4FindPartition(FmPartitionType partition) {
  for (const Kelda4PartitionName& p : gKelda4Partitions)
    if (p.partition == partition) return &p;
  SysSetLastError(FMERR_INVALID_PARAM);
  _SysSaveAssertMsg("OemFmKelda4 : partition(%d) has no FAT volume\n", partition);
  ASSERT_TEXT(FALSE, "partition has a FAT volume");
  return nullptr;
}

const t_char* __OemFmKelda4GetVolumeName(FmPartitionType partition) {
  const Kelda4PartitionName* p = OemFmKelda4FindPartition(partition);
  return p ? p->volume : nullptr;
}

const t_char* __OemFmKelda4GetDeviceName(FmPartitionType partition) {
  const Kelda4PartitionName* p = OemFmKelda4FindPartition(partition);
  return p ? p->device : nullptr;
}

const t_char* __OemFmKelda4GetStorageDeviceName(const char* szDevName) {
  if (szDevName == nullptr) return nullptr;
  if (strcmp(szDevName, "/dev/nand") == 0) return K4W("/dev/ms0");
  if (strcmp(szDevName, "/dev/card") == 0) return K4W("/dev/ms1");
  if (strcmp(szDevName, "/dev/kestrom") == 0) return K4W("/dev/ms2");
  return nullptr;
}

// ---- Open modes ---------------------------------------------------------------------------
UINT32 __OemFmKelda4ModeChange(const char* szPathName, UINT32 mode, BOOL bCreate) {
  UINT32 flags = 0;
  if (mode & FM_CONCRETE_WRITE) flags |= O_KELDA4_DIRECTIO | O_RDWR;
  if (mode & FM_NO_WRITE_UPDATE) flags |= O_KELDA4_NO_WRITE_UPDATE;
  if (mode & FM_DIRECTIO) flags |= O_KELDA4_DIRECTIO;
  if (mode & FM_TRUNCATE) flags |= O_KELDA4_NO_INIT_CLUSTER | O_TRUNC;
  if (mode & FM_CREATE) flags |= O_KELDA4_NO_INIT_CLUSTER | O_CREAT | O_RDWR;
  if ((mode & FM_READ) && (mode & FM_WRITE))
    flags |= O_KELDA4_NO_INIT_CLUSTER | O_RDWR;
  else if (mode & FM_WRITE)
    flags |= O_KELDA4_NO_INIT_CLUSTER | O_WRONLY;
  if ((mode & (FM_CREATE | FM_READ | FM_WRITE | FM_TRUNCATE)) == 0)
    SysDebugPrintf(KELDA4_DBG_ERR, "__OemFmKelda4ModeChange: input mode(0x%x) is invalid\n", mode);
  if (bCreate) flags |= O_CREAT;
  if (szPathName != nullptr &&
      (AcStrnicmp(szPathName, "/a/DB2/", 7) == 0 || AcStrnicmp(szPathName, "/a/NV/", 6) == 0 ||
       AcStrnicmp(szPathName, "/a/nvm/", 7) == 0))
    flags |= O_KELDA4_NO_WRITE_UPDATE;
  return flags;
}

// ---- Attributes ----------------------------------------------------------------------------
const Kelda4AttrMap gKelda4AttrMap[4] = {
    {FM_ATTRIBUTE_DIR, 0x10},
    {FM_ATTRIBUTE_READONLY, 0x1},
    {FM_ATTRIBUTE_HIDDEN, 0x2},
    {FM_ATTRIBUTE_SYSTEM, 0x4},
};

UINT32 __OemFmKelda4AttrToCore(UINT32 fmAttr) {
  UINT32 core = 0;
  for (const Kelda4AttrMap& m : gKelda4AttrMap)
    if (fmAttr & m.fmBit) core |= m.coreBit;
  return core;
}

UINT32 __OemFmKelda4AttrFromCore(UINT32 coreMode) {
  UINT32 fm = 0;
  for (const Kelda4AttrMap& m : gKelda4AttrMap)
    if (coreMode & m.coreBit) fm |= m.fmBit;
  return fm;
}

// ---- Dates and derived values -------------------------------------------------------------------
void __OemFmKelda4PackedToDateTime(UINT32 packed, TmDateTime* pDt) {
  pDt->year = packed > KELDA4_PACKED_DATE_MAX ? 2030 : (INT32)(packed >> 25) + 1980;
  pDt->month = (INT32)((packed >> 21) & 0xF);
  pDt->day = (INT32)((packed >> 16) & 0x1F);
  pDt->hour = (INT32)((packed >> 11) & 0x1F);
  pDt->minute = (INT32)((packed >> 5) & 0x3F);
  pDt->second = (INT32)(packed & 0x1F) * 2;
}

UINT32 __OemFmKelda4DateTimeToPacked(const TmDateTime* pDt) {
  return ((UINT32)(pDt->year - 1980) << 25) | ((UINT32)pDt->month << 21) |
         ((UINT32)pDt->day << 16) | ((UINT32)pDt->hour << 11) | ((UINT32)pDt->minute << 5) |
         ((UINT32)pDt->second / 2);
}

UINT64 __OemFmKelda4UniqueId(const t_stat* pStat) {
  UINT32 low = pStat->st_ctime + pStat->st_mtime;  // wraps in 32 bits
  return ((UINT64)pStat->st_ino << 32) | low;
}

UINT32 __OemFmKelda4AllocatedSize(UINT32 size) {
  // Computed in 64 bits: a size near 4 GiB must not wrap to a small value.
  UINT64 a = ((UINT64)size + KELDA4_ALLOC_UNIT - 1) / KELDA4_ALLOC_UNIT * KELDA4_ALLOC_UNIT;
  return a > 0xFFFFFFFFull ? 0xFFFFF000u : (UINT32)a;
}

// ---- Format parameters --------------------------------------------------------------------------
namespace {
struct FormatRow {
  UINT32 maxSectors;
  const t_char* fatType;
  UINT32 sectorsPerCluster;
};
constexpr FormatRow kFormatTable[] = {
    {32680, K4W("FAT16"), 2},     {0x40000, K4W("FAT16"), 4},    {0x80000, K4W("FAT16"), 8},
    {0x100000, K4W("FAT16"), 16}, {0x200000, K4W("FAT16"), 32},  {0x400000, K4W("FAT16"), 64},
    {0x1000000, K4W("FAT32"), 8}, {0x2000000, K4W("FAT32"), 16}, {0x4000000, K4W("FAT32"), 32},
};
}  // namespace

BOOL __OemFmGetFormatType(UINT32 sectors, const t_char** ppFatType, UINT32* pSectorsPerCluster) {
  for (const FormatRow& r : kFormatTable)
    if (sectors <= r.maxSectors) {
      *ppFatType = r.fatType;
      *pSectorsPerCluster = r.sectorsPerCluster;
      return TRUE;
    }
  _SysSaveAssertMsg(
      "OemFmFormatVolume : FormatVolume FAILED. Because this volume(%d) is too big to format.\n",
      (int)sectors);
  ASSERT_TEXT(FALSE, "volume small enough to format");
  SysSetLastError(FMERR_FORMAT_ERR);
  return FALSE;
}

// ---- Paths
// ----------------------------------------------------------------------------------------
t_char gwszOemKelda4Path1[KELDA4_PATH_BUF_CHARS];
t_char gwszOemKelda4Path2[KELDA4_PATH_BUF_CHARS];

BOOL __OemFmKelda4ToWide(const char* szPath, t_char* pwOut) {
  if (szPath == nullptr || __FmUtf8ToUcs2(szPath, pwOut, KELDA4_PATH_BUF_CHARS) < 0) {
    pwOut[0] = 0;
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  return TRUE;
}

BOOL __OemFmKelda4ToUtf8(const t_char* pw, char* szOut, int outBytes) {
  return __FmUcs2ToUtf8(pw, szOut, outBytes) >= 0;
}

BOOL __OemFmKelda4IsCardPath(const char* szPath) {
  return szPath != nullptr && (szPath[0] == '/') && (szPath[1] == 'e' || szPath[1] == 'E') &&
         (szPath[2] == '/' || szPath[2] == 0);
}

// ---- Error map ----------------------------------------------------------------------------------
const Kelda4ErrMap gKelda4ErrMap[] = {
    {KELDA4_ENOMEDIA, FMERR_DEVICE_ERR, KELDA4_ERR_ASSERT, "KELDA4_ENOMEDIA"},
    {KELDA4_EDAMAGED, FMERR_DEVICE_ERR, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_ENOMEM, FMERR_MEMORY_ERR, KELDA4_ERR_NOMEM, "KELDA4_ENOMEM"},
    {KELDA4_EIO, FMERR_DEVICE_ERR, KELDA4_ERR_LOG, "KELDA4_EIO"},
    {KELDA4_EINVALID, FMERR_INVALID_PARAM, KELDA4_ERR_LOG, "KELDA4_EINVALID"},
    {KELDA4_ENOSUPPORT, FMERR_NOT_SUPPORTED, KELDA4_ERR_ASSERT, "KELDA4_ENOSUPPORT"},
    {KELDA4_EPANIC, FMERR_PANIC, KELDA4_ERR_LOG, "KELDA4_EPANIC"},
    {KELDA4_ENODEV, FMERR_DEVICE_ERR, KELDA4_ERR_LOG, "KELDA4_ENODEV"},
    {KELDA4_EBUSY, FMERR_PERMISSION, KELDA4_ERR_LOG, "KELDA4_EBUSY"},
    {KELDA4_EINVALIDPATH, FMERR_INVALID_PATH, KELDA4_ERR_LOG, "KELDA4_EINVALIDPATH"},
    {KELDA4_EBADF, FMERR_INVALID_HANDLE, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EFAULT, FMERR_INVALID_PATH, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EEXIST, FMERR_ENT_EXIST, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_ENOENT, FMERR_ENT_NOT_FOUND, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EACCESS, FMERR_PERMISSION, KELDA4_ERR_LOG, "KELDA4_EACCESS"},
    {KELDA4_EINVAL, FMERR_INVALID_PATH, KELDA4_ERR_LOG, "KELDA4_EINVAL"},
    {KELDA4_ENAMETOOLONG, FMERR_TOO_LONG_PATH, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EISDIR, FMERR_INVALID_PATH, KELDA4_ERR_LOG, "KELDA4_EISDIR"},
    {KELDA4_EISFILE, FMERR_NOT_SUPPORTED, KELDA4_ERR_LOG, "KELDA4_EISFILE"},
    {KELDA4_EEJECT, FMERR_MEDIA_EJECTED, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_ENOTDIR, FMERR_INVALID_PATH, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EMFILE, FMERR_FILE_MAX_OPEN, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EROFS, FMERR_PERMISSION, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_ENOTEMPTY, FMERR_DIR_BUSY, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EXDEV, FMERR_DEVICE_ERR, KELDA4_ERR_ASSERT, "KELDA4_EXDEV"},
    {KELDA4_ENOSPC, FMERR_VOL_FULL, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_ELOGDIR, FMERR_LOG_RELATED, KELDA4_ERR_ASSERT, "KELDA4_ELOGDIR"},
    {KELDA4_ELOG_CREATE, FMERR_LOG_RELATED, KELDA4_ERR_LOG, "KELDA4_ELOG_CREATE"},
    {KELDA4_ELOG_RECOVERY, FMERR_LOG_RELATED, KELDA4_ERR_LOG, "KELDA4_ELOG_RECOVERY"},
    {KELDA4_ELONGNAME, FMERR_INVALID_PATH, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EFAT, FMERR_FORMAT_ERR, KELDA4_ERR_LOG, "KELDA4_EFAT"},
    {KELDA4_EECC, FMERR_ECC_ERR, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_EFTL, FMERR_DEVICE_ERR, KELDA4_ERR_QUIET, nullptr},
    {KELDA4_MMC_ERROR_INVALID_INPUT, 0, KELDA4_ERR_KEEP, "KELDA4_MMC_ERROR_INVALID_INPUT"},
    {KELDA4_MMC_ERROR_RESOURCE_UNAVAILABLE, 0, KELDA4_ERR_KEEP,
     "KELDA4_MMC_ERROR_RESOURCE_UNAVAILABLE"},
    {KELDA4_MMC_ERROR_TIMEOUT, 0, KELDA4_ERR_KEEP, "KELDA4_MMC_ERROR_TIMEOUT"},
    {KELDA4_MMC_ERROR_DEVICE, 0, KELDA4_ERR_KEEP, "KELDA4_MMC_ERROR_DEVICE"},
    {KELDA4_MMC_ERROR_LOCKED, 0, KELDA4_ERR_KEEP, "KELDA4_MMC_ERROR_LOCKED"},
    {KELDA4_MMC_ERROR_FAIL, 0, KELDA4_ERR_KEEP, "KELDA4_MMC_ERROR_FAIL"},
    {KELDA4_EPROG, FMERR_PANIC, KELDA4_ERR_ASSERT, "KELDA4_EPROG"},
    {KELDA4_EFCACHE_STATE, 0, KELDA4_ERR_KEEP, nullptr},
    {KELDA4_EFCACHE, 0, KELDA4_ERR_KEEP, nullptr},
    {KELDA4_ECACHEOP, 0, KELDA4_ERR_KEEP, nullptr},
    {KELDA4_EEOC, 0, KELDA4_ERR_KEEP, nullptr},
};
const int gKelda4ErrMapCount = (int)(sizeof(gKelda4ErrMap) / sizeof(gKelda4ErrMap[0]));

// The log line of a mapped error; a few errors carry their own wording.
static void OemFmKelda4ErrorText(INT32 err, const char* name, const char* file, int line, char* out,
                                 size_t cap) {
  switch (err) {
    case KELDA4_EIO:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: KELDA4_EIO occrued! at \"%s\"(%d)\n", file,
                 line);
      return;
    case KELDA4_EACCESS:
      AcSprintfS(out, cap,
                 "OemFmKelda4ConvertErrorCode: KELDA4_EACCESS occurred!at \"%s\"(%d). This could "
                 "be volume problem. But Mainly Permission problem\n",
                 file, line);
      return;
    case KELDA4_EINVAL:
      AcSprintfS(out, cap,
                 "OemFmKelda4ConvertErrorCode: KELDA4_EINVAL occurred!at \"%s\"(%d). This could "
                 "be permission problem. But Mainly pathname problem\n",
                 file, line);
      return;
    case KELDA4_EINVALID:
      AcSprintfS(out, cap,
                 "OemFmKelda4ConvertErrorCode: KELDA4_EINVALID occurred!, Invalid parameter "
                 "inputat \"%s\"(%d)\n",
                 file, line);
      return;
    case KELDA4_ENOMEDIA:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: KELDA4_ENOMEDIA occurred! at \"%s\"(%d)\n",
                 file, line);
      return;
    case KELDA4_EPROG:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: KELDA4_EPROG occurred! at \"%s\"(%d)\n",
                 file, line);
      return;
    case KELDA4_ELOG_CREATE:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: KELDA4_ELOG_CREATE\n");
      return;
    case KELDA4_ELOG_RECOVERY:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: KELDA4_ELOG_RECOVERY\n");
      return;
    default:
      AcSprintfS(out, cap, "OemFmKelda4ConvertErrorCode: %s occurred!at \"%s\"(%d)\n", name, file,
                 line);
      return;
  }
}

BOOL OemFmKelda4ConvertErrorCodeEx(INT32 result, const char* file, int line) {
  if (result == 0) {
    SysSetLastError(0);
    return TRUE;
  }
  INT32 err = kelda4_err_get_errno();
  if (err == 0) {
    // A call that failed without an error number is still a failure: it
    // must not be reported to the caller as success.
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4ConvertErrorCodeEx: result(%d) without error number at \"%s\"(%d)\n",
                   (int)result, file, line);
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  for (int i = 0; i < gKelda4ErrMapCount; ++i) {
    const Kelda4ErrMap& m = gKelda4ErrMap[i];
    if (m.coreErrno != err) continue;
    char text[320];
    text[0] = 0;
    if (m.name != nullptr) OemFmKelda4ErrorText(err, m.name, file, line, text, sizeof(text));
    switch (m.action) {
      case KELDA4_ERR_QUIET:
        break;
      case KELDA4_ERR_LOG:
      case KELDA4_ERR_KEEP:
        if (text[0]) SysDebugPrintf(KELDA4_DBG_ERR, "%s", text);
        break;
      case KELDA4_ERR_NOMEM:
        _MemPrintStat(KELDA4_DBG_ERR, HEAP_APP);
        _SysSaveAssertMsg("%s", text);
        ASSERT_TEXT(FALSE, "OemFmKelda4ConvertErrorCode");
        break;
      case KELDA4_ERR_ASSERT:
        _SysSaveAssertMsg("%s", text);
        ASSERT_TEXT(FALSE, "OemFmKelda4ConvertErrorCode");
        break;
    }
    if (m.action != KELDA4_ERR_KEEP) SysSetLastError(m.lastError);
    return FALSE;
  }
  SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ConvertErrorCodeEx: unknown error(0x%x, (-0x%x))\n",
                 (UINT32)err, (UINT32)(-(INT64)err));
  SysSetLastError(FMERR_PANIC);
  return FALSE;
}
