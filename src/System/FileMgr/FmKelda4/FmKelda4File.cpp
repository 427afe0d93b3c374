// The FAT port's lock, initialisation and file operations: create, open,
// close, read, write, flush, remove, move, seek, tell, attributes, file
// time and truncation, with the quota charges of the main volume, the card
// write buffer and the concrete-write log (FmKelda4Extra.h) woven in, and
// the look-ups of the file manager's open-file and directory tables.
//
// Every operation takes the port's lock (the file manager's recursive
// mutex, adopted at initialisation) for its whole run, so core calls never
// overlap and the port's tables need no lock of their own.
//
// Relies on: the FAT library, the file manager's tables (FmECOM.h), the
// quota manager, write buffer and concrete-write log, the OS layer, SysBase.
#include <cstdio>
#include <cstring>

#include "AcPrintf.h"
#include "AcString.h"
#include "FmKelda4Internal.h"
#include "FmStorage.h"
#include "FmVolumeMgr.h"

HMutex ghOemKelda4Mutex = HOBJ_NOT_CREATED;
UINT32 guOemFmKelda4LastCallTick;
static BOOL gbOemKelda4Initialized;
static BOOL gbOemKelda4MainMounted;

void __OemFmKelda4Lock() {
  OsAcquireMutex(ghOemKelda4Mutex);
  if (!_SysIsExceptionState()) guOemFmKelda4LastCallTick = SysGetTick();
}
void __OemFmKelda4Unlock() { OsReleaseMutex(ghOemKelda4Mutex); }

void OemFmKelda4AcquireMutexNeverUseThis() { __OemFmKelda4Lock(); }

// The core's error number of the last failing call: a call returns either
// the number itself or -1 with the number kept by the core.
static INT32 OemFmKelda4CoreErr(INT32 r) { return r < -1 ? r : kelda4_err_get_errno(); }

// ---- Initialisation -----------------------------------------------------------------------
// The core reports the memory card's FAT type when the card mounts (the
// start-up and the storage control read it back from the phone status);
// the report goes to the phone status through the volume manager's
// services, read at each report since they are installed after the port.
void OemFmKelda4ReportPhoneStatus(UINT32 item, UINT32 value) {
  const FmVolServices* s = _FmVolGetServices();
  if (s->pfPhsSetStatus != nullptr) s->pfPhsSetStatus((int)item, (int)value);
}

BOOL OemFmKelda4Init() {
  if (gbOemKelda4Initialized) return TRUE;
  if (ghOemKelda4Mutex < 0) ghOemKelda4Mutex = fileMgr.hMutex;
  OemFmKelda4LockScope lock;
  gbOemKelda4Initialized = TRUE;
  INT32 r = kelda4_init();
  if (r < 0) {
    INT32 err = OemFmKelda4CoreErr(r);
    if (err != KELDA4_EINITIALIZED) {
      SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4Init : Fail to initialize KELDA4, err = %d\n",
                     err);
      _SysSaveAssertMsg("OemFmKelda4Init : Fail to kelda4_init, err = %d\n", err);
      ASSERT_TEXT(FALSE, "OemFmKelda4Init");
    }
  }
  __OemFmKelda4SetPhoneStatusHook(OemFmKelda4ReportPhoneStatus);
  t_physical_device_op op;
  memset(&op, 0, sizeof(op));
  gbOemKelda4MainMounted = FALSE;
  r = kelda4_pdev_nand_quorin_get_op(&op);
  if (r < 0) {
    _SysSaveAssertMsg("OemFmKelda4Init : cannot get nand op, err = %d\n", r);
    ASSERT_TEXT(FALSE, "OemFmKelda4Init");
  } else {
    r = kelda4_pdev_reg(&op, 1, 1);
    INT32 err = r >= 0 ? 0 : OemFmKelda4CoreErr(r);
    if (r < 0 && err != KELDA4_EBUSY) {
      _SysSaveAssertMsg("OemFmKelda4Init : failed to register nand device, err = %d\n", err);
      ASSERT_TEXT(FALSE, "OemFmKelda4Init");
    } else {
      r = kelda4_mount(K4W("/dev/nf0"), K4W("/a/"), K4W("RORIVI"), 0);
      err = r >= 0 ? 0 : OemFmKelda4CoreErr(r);
      if (r < 0 && err != KELDA4_EBUSY) {
        _SysSaveAssertMsg("OemFmKelda4Init : Fail to kelda4_mount, err = %d\n", err);
        ASSERT_TEXT(FALSE, "OemFmKelda4Init");
      } else {
        gbOemKelda4MainMounted = TRUE;
      }
    }
  }
  __FmKelda4QuotaInit();
  __AWBInit();
  __OemFmKelda4ClearMmcRootSlots();
  // The file manager's check that the boot sector's size is the translation
  // layer's. It reads the boot sector through the volume manager's sector
  // service, which the start-up installs; a volume that did not mount (it
  // is formatted later, and the start-up checks it then) has none to read.
  if (gbOemKelda4MainMounted && _FmVolGetServices()->pfSectorRead != nullptr) _FmCheckFAT();
  if (gbOemKelda4MainMounted)
    __OemFmKelda4InitConcreteWrite();
  else
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4Init : main volume not mounted, concrete-write log skipped\n");
  return TRUE;
}

BOOL OemFmKelda4Shutdown() {
  OemFmKelda4LockScope lock;
  __FmKelda4QuotaShutdown();
  __OemFmKelda4TermConcreteWrite();
  kelda4_terminate();
  gbOemKelda4Initialized = FALSE;
  gbOemKelda4MainMounted = FALSE;
  return TRUE;
}

// ---- Look-ups in the file manager's tables ---------------------------------------------------
static char gszOemKelda4FidName[FM_FILEPATH_LEN_MAX];

// The file manager's entry of a core descriptor on a partition's volume.
static const FmFile* OemFmKelda4FindFile(INT32 fd, FmPartitionType partition) {
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    int v = f.obj.iVol;
    if (!f.obj.bUsed || f.fileDesc < 0 || (f.fileDesc & 0x0FFF) != fd) continue;
    if (v < 0 || v >= FM_VOL_COUNT_MAX || !fileMgr.bMountVol[v]) continue;
    if (fileMgr.systemType[v] != FM_FS_KELDA4 || fileMgr.partitionType[v] != partition) continue;
    return &f;
  }
  return nullptr;
}

const char* __OemFmKelda4GetFileNameByFid(INT32 fd, FmPartitionType partition) {
  OemFmKelda4LockScope lock;
  const FmFile* f = OemFmKelda4FindFile(fd, partition);
  if (f == nullptr) {
    SysDebugPrintf(KELDA4_DBG_ERR, "__OemFmKelda4GetFileNameByFid : Wrong fid(%d)\n", fd);
    return nullptr;
  }
  AcStrncpy(gszOemKelda4FidName, f->szPathName, sizeof(gszOemKelda4FidName) - 1);
  gszOemKelda4FidName[sizeof(gszOemKelda4FidName) - 1] = 0;
  __FmDropExtfs(gszOemKelda4FidName);
  return gszOemKelda4FidName;
}

// The core path ("/a/..." or "/e/...") of a descriptor: the volume's root
// followed by the part of the file manager's path below the mount folder.
static BOOL OemFmKelda4GetCorePathByFid(INT32 fd, FmPartitionType partition, char* szOut) {
  const FmFile* f = OemFmKelda4FindFile(fd, partition);
  if (f == nullptr) return FALSE;
  int v = f->obj.iVol;
  const char* mount = fileMgr.aszMountTable[v];
  size_t ml = strcmp(mount, "/") == 0 ? 0 : strlen(mount);
  int n = snprintf(szOut, FM_FILEPATH_LEN_MAX, "%s%s", fileMgr.aszRootPath[v], f->szPathName + ml);
  return n > 0 && n < FM_FILEPATH_LEN_MAX;
}

BOOL __OemFmKelda4GetNameByDirHandle(INT32 dd, char* szName) {
  OemFmKelda4LockScope lock;
  for (int i = 1; i < FM_DIR_OPEN_MAX; ++i) {
    const FmDir& d = fileMgr.dirTable[i];
    int v = d.obj.iVol;
    if (!d.obj.bUsed || d.dirDesc != dd || v != FM_VOL4) continue;
    AcStrncpy(szName, d.szPathName, 255);
    szName[255] = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL __OemFmKelda4GetParentDirName(const char* szPath, char* szParent) {
  if (!REQUIRE(szPath != NULL && szParent != NULL)) return FALSE;
  size_t len = strlen(szPath);
  if (len == 0 || strcmp(szPath, "/") == 0) return FALSE;
  if (szPath[len - 1] == '/') --len;  // a trailing "/" is not the separator sought
  size_t cut = 0;
  for (size_t i = 0; i < len; ++i)
    if (szPath[i] == '/') cut = i;
  if (cut == 0) {
    strcpy(szParent, "/");
    return TRUE;
  }
  memcpy(szParent, szPath, cut);
  szParent[cut] = 0;
  return TRUE;
}

// ---- Create, open, close
// --------------------------------------------------------------------------
static INT32 OemFmKelda4Open(const char* szPathName, UINT32 mode, FmPartitionType partition,
                             BOOL bCreate) {
  if (!REQUIRE(szPathName != NULL)) return -1;
  OemFmKelda4LockScope lock;
  UINT32 flags = __OemFmKelda4ModeChange(szPathName, mode, bCreate);
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return -1;
  INT32 fd = kelda4_open(gwszOemKelda4Path1, flags);
  if (fd < 0) {
    OemFmKelda4ConvertErrorCode(fd);
    return -1;
  }
  if (partition == FM_PARTITION_REMOVABLE) {
    if (!(mode & FM_DIRECTIO) && (mode & (FM_CREATE | FM_WRITE | FM_APPEND)))
      __AWBRegister(fd, szPathName);
  } else if (mode & FM_CONCRETE_WRITE) {
    __OemFmKelda4ConcreteWriteOpen(fd, szPathName);
  }
  return fd;
}

INT32 OemFmKelda4CreateFile(const char* szPathName, UINT32 mode, FmPartitionType partition) {
  return OemFmKelda4Open(szPathName, mode, partition, TRUE);
}

INT32 OemFmKelda4OpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition) {
  return OemFmKelda4Open(szPathName, mode, partition, FALSE);
}

// Writes a card file's buffer out. A failing write-out is the caller's
// failure (FALSE, last error mapped): the bytes were reported written.
static BOOL OemFmKelda4AwbFlush(INT32 fd, FmPartitionType partition) {
  if (partition != FM_PARTITION_REMOVABLE || !__AWBIsRegistered(fd)) return TRUE;
  INT32 r = __AWBClear(fd);
  if (r == 0) return TRUE;
  kelda4_err_set_errnoEx(r, __FILE__, __LINE__);
  return OemFmKelda4ConvertErrorCode(r);
}

static const t_char* OemFmKelda4SyncDevice(FmPartitionType partition) {
  return partition == FM_PARTITION_REMOVABLE ? K4W("/dev/mmc0") : K4W("/dev/nf0");
}

BOOL OemFmKelda4CloseFile(INT32 fd, FmPartitionType partition) {
  if (!REQUIRE(fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  BOOL awbOk = OemFmKelda4AwbFlush(fd, partition);
  UINT32 awbError = SysGetLastError();
  if (partition != FM_PARTITION_REMOVABLE) __OemFmKelda4ConcreteWriteClose(fd);
  UINT32 openMode = 0;
  __OemFmKelda4GetOpenFileInfo(fd, nullptr, nullptr, &openMode);
  if (!(openMode & KELDA4_RDONLY)) {
    __FmKelda4QuotaClean();
    kelda4_sync(OemFmKelda4SyncDevice(partition));
  }
  INT32 r = kelda4_close(fd);
  if (r < 0) return OemFmKelda4ConvertErrorCode(r);
  if (!awbOk) {
    SysSetLastError(awbError);
    return FALSE;
  }
  SysSetLastError(0);
  return TRUE;
}

// ---- Read and write
// ------------------------------------------------------------------------------
BOOL OemFmKelda4ReadFile(INT32 fd, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                         FmPartitionType partition) {
  if (!REQUIRE(pReadLen != NULL)) return FALSE;
  *pReadLen = 0;
  if (!REQUIRE(pBuffer != NULL && fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!OemFmKelda4AwbFlush(fd, partition)) return FALSE;
  INT32 n = kelda4_read(fd, pBuffer, bufLen);
  if (n > 0) {
    *pReadLen = (UINT32)n;
    return TRUE;
  }
  if (n == 0) {
    SysSetLastError(FMERR_EOF);
    return FALSE;
  }
  return OemFmKelda4ConvertErrorCode(n);
}

// The plain write of the main volume, with the quota charge of a file
// under a quota folder taken before the data and given back on failure.
struct OemKelda4WriteCtx {
  FmPartitionType partition;
};

static BOOL OemFmKelda4WriteWithQuota(INT32 fd, const void* pData, UINT32 len, void* pUser) {
  FmPartitionType partition = static_cast<OemKelda4WriteCtx*>(pUser)->partition;
  HQuota h = -1;
  INT32 diff = 0;
  if (partition == FM_PARTITION_KELDA4_A) {
    char core[FM_FILEPATH_LEN_MAX];
    if (OemFmKelda4GetCorePathByFid(fd, partition, core)) h = __FmKelda4QuotaGetID(core);
    if (h >= 0) {
      t_stat st;
      UINT32 pos = 0;
      if (kelda4_fstat(fd, &st) < 0 || !__OemFmKelda4GetOpenFileInfo(fd, &pos, nullptr, nullptr))
        return OemFmKelda4ConvertErrorCode(-1);
      diff = __FmKelda4QuotaWriteDifference(st.st_size, pos, len);
      if (diff != 0 && !__FmKelda4QuotaSet(h, diff, TRUE)) {
        SysDebugPrintf(
            KELDA4_DBG_ERR,
            "OemFmKelda4WriteFile: File (fd:%d) could not be written by (%u)  for quota problem\n",
            fd, len);
        SysSetLastError(FMERR_QUOTA_MAX_EXCEEDED);
        return FALSE;
      }
    }
  }
  INT32 n = kelda4_write(fd, pData, len);
  if (n != (INT32)len) {
    BOOL ok = OemFmKelda4ConvertErrorCode(n < 0 ? n : -1);
    UINT32 err = SysGetLastError();
    if (diff != 0 && !__FmKelda4QuotaSet(h, -diff, FALSE)) {
      _SysSaveAssertMsg(
          "OemFmKelda4RemoveFile: hFile(%d) Cannot Restore to Original Value. Quota System "
          "Crashed\n",
          fd);
      ASSERT_TEXT(FALSE, "OemFmKelda4WriteFile");
    }
    SysSetLastError(ok ? FMERR_DEVICE_ERR : err);
    return FALSE;
  }
  if (diff != 0) __FmKelda4QuotaReset(h);
  return TRUE;
}

BOOL OemFmKelda4WriteFile(INT32 fd, const void* pBuffer, UINT32 bufLen, FmPartitionType partition) {
  if (!REQUIRE(pBuffer != NULL && fd >= 0 && fd < 128)) return FALSE;
  if (bufLen == 0) return TRUE;
  OemFmKelda4LockScope lock;
  if (partition == FM_PARTITION_REMOVABLE) {
    if (__AWBIsRegistered(fd)) {
      INT32 r = __AWBUpdate(fd, pBuffer, bufLen);
      if (r == 0) return TRUE;
      kelda4_err_set_errnoEx(r, __FILE__, __LINE__);
      return OemFmKelda4ConvertErrorCode(r);
    }
    INT32 n = kelda4_write(fd, pBuffer, bufLen);
    if (n == (INT32)bufLen) return TRUE;
    return OemFmKelda4ConvertErrorCode(n < 0 ? n : -1);
  }
  OemKelda4WriteCtx ctx = {partition};
  if (__OemFmKelda4ConcreteWriteIsLogged(fd, bufLen))
    return __OemFmKelda4ConcreteWrite(fd, pBuffer, bufLen, OemFmKelda4WriteWithQuota, &ctx);
  return OemFmKelda4WriteWithQuota(fd, pBuffer, bufLen, &ctx);
}

BOOL OemFmKelda4FlushFile(INT32 fd, FmPartitionType partition) {
  if (!REQUIRE(fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!OemFmKelda4AwbFlush(fd, partition)) return FALSE;
  __FmKelda4QuotaClean();
  INT32 r = kelda4_sync(OemFmKelda4SyncDevice(partition));
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

// ---- Remove and move
// -----------------------------------------------------------------------------
BOOL OemFmKelda4RemoveFile(const char* szPathName, FmPartitionType partition) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  HQuota h = partition == FM_PARTITION_KELDA4_A ? __FmKelda4QuotaGetID(szPathName) : -1;
  INT32 alloc = 0;
  if (h >= 0) {
    t_stat st;
    INT32 r = kelda4_stat(gwszOemKelda4Path1, &st);
    if (r < 0) {
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4RemoveFile: File (\"%s\") can not removed with result %d.\n",
                     szPathName, r);
      return OemFmKelda4ConvertErrorCode(r);
    }
    alloc = (INT32)__OemFmKelda4AllocatedSize(st.st_size);
    if (alloc != 0) __FmKelda4QuotaSet(h, -alloc, TRUE);
  }
  INT32 r = kelda4_unlink(gwszOemKelda4Path1);
  if (r < 0) {
    BOOL ok = OemFmKelda4ConvertErrorCode(r);
    UINT32 err = SysGetLastError();
    if (alloc != 0 && !__FmKelda4QuotaSet(h, alloc, FALSE)) {
      _SysSaveAssertMsg(
          "OemFmKelda4RemoveFile: File\"%s\" Cannot Restore to Original Value. Quota System "
          "Crashed\n",
          szPathName);
      ASSERT_TEXT(FALSE, "OemFmKelda4RemoveFile");
    }
    SysSetLastError(err);
    return ok;
  }
  if (alloc != 0) __FmKelda4QuotaReset(h);
  return TRUE;
}

BOOL OemFmKelda4MoveFile(const char* szOldPathName, const char* szNewPathName,
                         FmPartitionType partition) {
  if (!REQUIRE(szOldPathName != NULL && szNewPathName != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szOldPathName, gwszOemKelda4Path1) ||
      !__OemFmKelda4ToWide(szNewPathName, gwszOemKelda4Path2))
    return FALSE;
  t_stat st;
  if (kelda4_stat(gwszOemKelda4Path2, &st) >= 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4MoveFile: Target file \"%s\" already exists\n",
                   szNewPathName);
    SysSetLastError(FMERR_ENT_EXIST);
    return FALSE;
  }
  INT32 r = kelda4_stat(gwszOemKelda4Path1, &st);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4MoveFile: Error in getting stat of \"%s\"n",
                   szOldPathName);
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return OemFmKelda4ConvertErrorCode(r);
  }
  BOOL bDir = (st.st_mode & 0x10) != 0;
  if (bDir && partition == FM_PARTITION_KELDA4_A &&
      _FmKelda4QuotaIsRegisteredEntry(szOldPathName)) {
    _SysSaveAssertMsg(
        "OemFmKelda4MoveFile: can not rename dir \"%s\", or its sub-dir registered as quota "
        "entry\n",
        szOldPathName);
    ASSERT_TEXT(FALSE, "OemFmKelda4MoveFile");
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  HQuota hOld = -1, hNew = -1;
  UINT32 moved = 0;
  BOOL charged = FALSE;
  if (partition == FM_PARTITION_KELDA4_A &&
      __FmKelda4QuotaGetID(szOldPathName) != __FmKelda4QuotaGetID(szNewPathName)) {
    moved = bDir ? _FmKelda4QuotaCalculateAllocated4UnRegisterEntry(szOldPathName)
                 : __OemFmKelda4AllocatedSize(st.st_size);
    if (moved != 0) {
      if (!__FmKelda4QuotaMoveCharge(szOldPathName, szNewPathName, moved, &hOld, &hNew)) {
        SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4MoveFile: New File\"%s\" Quota Problem\n",
                       szNewPathName);
        SysSetLastError(FMERR_QUOTA_MAX_EXCEEDED);
        return FALSE;
      }
      charged = TRUE;
    }
  }
  r = kelda4_rename(gwszOemKelda4Path1, gwszOemKelda4Path2);
  if (r < 0) {
    BOOL ok = OemFmKelda4ConvertErrorCode(r);
    UINT32 err = SysGetLastError();
    if (charged) __FmKelda4QuotaMoveUndo(hOld, hNew, moved);
    SysSetLastError(err);
    return ok;
  }
  if (charged) {
    if (hOld >= 0) __FmKelda4QuotaReset(hOld);
    if (hNew >= 0) __FmKelda4QuotaReset(hNew);
  }
  return TRUE;
}

// ---- Seek and tell
// ----------------------------------------------------------------------------------
static const UINT8 gOemKelda4ZeroPiece[KELDA4_SEEK_FILL_PIECE] = {0};

BOOL OemFmKelda4SeekFile(INT32 fd, int whence, INT32 offset, FmPartitionType partition) {
  if (!REQUIRE(fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  if (partition == FM_PARTITION_REMOVABLE && __AWBIsRegistered(fd)) {
    UINT32 pos = 0, end = 0, size = 0;
    __AWBGetFilePosition(fd, &pos);
    __AWBGetBufferedEnd(fd, &end);
    __OemFmKelda4GetOpenFileInfo(fd, nullptr, &size, nullptr);
    if (end > size) size = end;
    BOOL same = (whence == SEEK_SET && offset >= 0 && (UINT32)offset == pos) ||
                (whence == SEEK_CUR && offset == 0) ||
                (whence == SEEK_END && offset == 0 && pos == size);
    if (same) return TRUE;
    if (!OemFmKelda4AwbFlush(fd, partition)) return FALSE;
  }
  UINT32 pos = 0, size = 0;
  if (!__OemFmKelda4GetOpenFileInfo(fd, &pos, &size, nullptr)) {
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  INT64 target;
  switch (whence) {
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = (INT64)pos + offset;
      break;
    case SEEK_END:
      target = (INT64)size + offset;
      break;
    default:
      SysDebugPrintf(
          KELDA4_DBG_ERR,
          "OemFmKelda4SeekFile: Wrong position parameter(%d) encountered for file(fd:%d)\n", whence,
          fd);
      SysSetLastError(FMERR_INVALID_PARAM);
      return FALSE;
  }
  if (target < 0 || target > 0x7FFFFFFF) {
    ASSERT_TEXT(FALSE, "seek target inside the file");
    SysSetLastError(FMERR_LSEEK_POSITION);
    return FALSE;
  }
  if ((UINT64)target > size) {
    UINT32 fill = (UINT32)(target - size);
    if (fill > KELDA4_SEEK_FILL_MAX) {
      _SysSaveAssertMsg(
          "OemFmKelda4SeekFile : Maximum buffer size for Read or Write is limited by 3Mb\n");
      ASSERT_TEXT(FALSE, "OemFmKelda4SeekFile");
      SysSetLastError(FMERR_LSEEK_POSITION);
      return FALSE;
    }
    INT32 r = kelda4_lseek(fd, (INT32)size, SEEK_SET);
    if (r < 0) return OemFmKelda4ConvertErrorCode(r);
    while (fill > 0) {
      UINT32 piece = fill < KELDA4_SEEK_FILL_PIECE ? fill : KELDA4_SEEK_FILL_PIECE;
      if (!OemFmKelda4WriteFile(fd, gOemKelda4ZeroPiece, piece, partition)) {
        SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4SeekFile: Cannot append file\n");
        SysSetLastError(FMERR_PERMISSION);
        return FALSE;
      }
      fill -= piece;
    }
    return TRUE;
  }
  INT32 r = kelda4_lseek(fd, (INT32)target, SEEK_SET);
  return r < 0 ? OemFmKelda4ConvertErrorCode(r) : TRUE;
}

INT32 OemFmKelda4TellFile(INT32 fd, FmPartitionType partition) {
  if (!REQUIRE(fd >= 0 && fd < 128)) return -1;
  OemFmKelda4LockScope lock;
  UINT32 pos = 0;
  if (partition == FM_PARTITION_REMOVABLE && __AWBGetFilePosition(fd, &pos)) return (INT32)pos;
  INT32 r = kelda4_lseek(fd, 0, SEEK_CUR);
  if (r < 0) {
    OemFmKelda4ConvertErrorCode(r);
    return -1;
  }
  return r;
}

// ---- Attributes and time
// ----------------------------------------------------------------------------
void __OemFmKelda4FillAttrFromStat(const t_stat* pStat, FmFileAttribute* pAttr) {
  pAttr->u64EntryUniqID = __OemFmKelda4UniqueId(pStat);
  __OemFmKelda4PackedToDateTime(pStat->st_ctime, &pAttr->dt);
  __OemFmKelda4PackedToDateTime(pStat->st_mtime, &pAttr->stModifiedDataTime);
  pAttr->attribute = __OemFmKelda4AttrFromCore(pStat->st_mode);
}

INT32 __OemFmKelda4CountDirEntries(const t_char* pwPath) {
  t_DIR* d = kelda4_opendir(pwPath);
  if (d == nullptr) return -1;
  INT32 n = 0;
  while (kelda4_readdir(d) != nullptr) ++n;
  kelda4_closedir(d);
  return n;
}

// Volume roots list no "." and "..": their count is raised by those two.
static BOOL OemFmKelda4IsVolumeRoot(const char* szPath) {
  static const char* const kRoots[] = {"/e", "/a", "/f", "/g"};
  for (const char* root : kRoots)
    if (AcStrnicmp(szPath, root, 2) == 0 && (szPath[2] == 0 || (szPath[2] == '/' && !szPath[3])))
      return TRUE;
  return FALSE;
}

static BOOL OemFmKelda4DirSize(const char* szPathName, FmFileAttribute* pAttr) {
  INT32 n = __OemFmKelda4CountDirEntries(gwszOemKelda4Path1);
  if (n >= 0 && OemFmKelda4IsVolumeRoot(szPathName)) n += 2;
  if (n < 2) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4GetFileAttributes : sub-entry number is less than 2. Media "
                   "crashed. \n");
    return OemFmKelda4ConvertErrorCode(-1);
  }
  pAttr->fileSize = (UINT32)n;
  return TRUE;
}

// The size of a card file whose buffer holds bytes beyond the core's size.
static UINT32 OemFmKelda4BufferedSizeByPath(const char* szPathName, UINT32 size) {
  for (int i = 0; i < FM_KELDA4_AWB_ENTRY_MAX; ++i) {
    const FmKelda4AWBEntry* e = __AWBGetEntry(i);
    if (e && e->bUsed && AcStricmp(e->szPathName, szPathName) == 0 && e->uBufferPosition > size)
      size = e->uBufferPosition;
  }
  return size;
}

BOOL OemFmKelda4GetFileAttributes(const char* szPathName, FmFileAttribute* pAttr,
                                  FmPartitionType partition) {
  if (!REQUIRE(szPathName != NULL && pAttr != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  memset(pAttr, 0, sizeof(*pAttr));
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  t_stat st;
  INT32 r = kelda4_stat(gwszOemKelda4Path1, &st);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG,
                   "OemFmKelda4GetFileAttributes : Error in getting stat of file \"%s\"\n",
                   szPathName);
    return OemFmKelda4ConvertErrorCode(r);
  }
  __OemFmKelda4FillAttrFromStat(&st, pAttr);
  if (st.st_mode & 0x10) {
    if (!OemFmKelda4DirSize(szPathName, pAttr)) return FALSE;
  } else {
    pAttr->fileSize = st.st_size;
    if (partition == FM_PARTITION_REMOVABLE)
      pAttr->fileSize = OemFmKelda4BufferedSizeByPath(szPathName, st.st_size);
  }
  pAttr->oldFileSize = pAttr->fileSize;
  pAttr->allocatedSize = pAttr->oldAllocatedSize = __OemFmKelda4AllocatedSize(pAttr->fileSize);
  return TRUE;
}

BOOL OemFmKelda4FGetFileAttributes(const char* szPathName, INT32 fd, FmFileAttribute* pAttr,
                                   FmPartitionType partition) {
  if (!REQUIRE(pAttr != NULL && fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  memset(pAttr, 0, sizeof(*pAttr));
  t_stat st;
  INT32 r = kelda4_fstat(fd, &st);
  if (r < 0) return OemFmKelda4ConvertErrorCode(r);
  __OemFmKelda4FillAttrFromStat(&st, pAttr);
  if (st.st_mode & 0x10) {
    if (szPathName == nullptr || !__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
    if (!OemFmKelda4DirSize(szPathName, pAttr)) return FALSE;
  } else {
    pAttr->fileSize = st.st_size;
    UINT32 end = 0;
    if (partition == FM_PARTITION_REMOVABLE && __AWBGetBufferedEnd(fd, &end) && end > st.st_size)
      pAttr->fileSize = end;
  }
  pAttr->oldFileSize = pAttr->fileSize;
  pAttr->allocatedSize = pAttr->oldAllocatedSize = __OemFmKelda4AllocatedSize(pAttr->fileSize);
  return TRUE;
}

BOOL OemFmKelda4SetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  t_stat st;
  INT32 r = kelda4_stat(gwszOemKelda4Path1, &st);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4SetFileAttributes : Error in getting status of \"%s\" before set\n",
                   szPathName);
    return OemFmKelda4ConvertErrorCode(r);
  }
  // The directory bit describes what the entry is; an attribute change
  // never turns a folder into a file or back.
  st.st_mode = (__OemFmKelda4AttrToCore(dwFlag) & ~0x10u) | (st.st_mode & 0x10u);
  r = kelda4_stat_set(gwszOemKelda4Path1, &st);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

BOOL OemFmKelda4SetFileTime(const char* szPathName, TmDateTime dt) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  // Years before 1980 have no packed form; they are refused like the others.
  if (!ASSERT(dt.year >= 1980 && dt.year <= 2030) || !ASSERT(dt.month >= 0 && dt.month <= 12) ||
      !ASSERT(dt.day >= 0 && dt.day <= 31) || !ASSERT(dt.hour >= 0 && dt.hour <= 24) ||
      !ASSERT(dt.minute >= 0 && dt.minute <= 59) || !ASSERT(dt.second >= 0 && dt.second <= 59)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  t_stat st;
  INT32 r = kelda4_stat(gwszOemKelda4Path1, &st);
  if (r < 0) return OemFmKelda4ConvertErrorCode(r);
  UINT32 packed = __OemFmKelda4DateTimeToPacked(&dt);
  st.st_ctime = packed;
  r = kelda4_stat_set(gwszOemKelda4Path1, &st);
  if (r < 0) return OemFmKelda4ConvertErrorCode(r);
  // The file's own device is synchronised (a card file's time is on the card).
  kelda4_sync(__OemFmKelda4IsCardPath(szPathName) ? K4W("/dev/mmc0") : K4W("/dev/nf0"));
  SysDebugPrintf(KELDA4_DBG,
                 "OemFmKelda4SetFileTime : last modified time of \"%s\"is updated. "
                 "(%u)-(%2u)-(%2u) (%2u):(%2u):(%2u) \n",
                 szPathName, (UINT32)dt.year, (UINT32)dt.month, (UINT32)dt.day, (UINT32)dt.hour,
                 (UINT32)dt.minute, (UINT32)dt.second);
  return TRUE;
}

// ---- Truncate
// ----------------------------------------------------------------------------------------
BOOL OemFmKelda4TruncateFile(INT32 fd, UINT32 length, FmPartitionType partition) {
  if (!REQUIRE(fd >= 0 && fd < 128)) return FALSE;
  OemFmKelda4LockScope lock;
  // A card file in write-buffer mode (not direct I/O) gets a new buffer
  // when it is cut to 0, also after an earlier seek or read ended the old one.
  UINT32 openMode = 0;
  BOOL bufferMode = partition == FM_PARTITION_REMOVABLE &&
                    __OemFmKelda4GetOpenFileInfo(fd, nullptr, nullptr, &openMode) &&
                    !(openMode & O_KELDA4_DIRECTIO);
  if (!OemFmKelda4AwbFlush(fd, partition)) return FALSE;
  HQuota h = -1;
  INT32 diff = 0;
  if (partition == FM_PARTITION_KELDA4_A) {
    char core[FM_FILEPATH_LEN_MAX];
    if (OemFmKelda4GetCorePathByFid(fd, partition, core)) h = __FmKelda4QuotaGetID(core);
  }
  if (h >= 0) {
    t_stat st;
    INT32 r = kelda4_fstat(fd, &st);
    if (r < 0) {
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4TruncateFile: Error in getting fstat of File (fd:%d)\n", fd);
      return OemFmKelda4ConvertErrorCode(r);
    }
    if (st.st_size != 0 || length != 0) {
      diff = __FmKelda4QuotaTruncateDifference(st.st_size, length);
      if (diff == 0) {
        SysDebugPrintf(KELDA4_DBG,
                       "OemFmKelda4TruncateFile: truncate size(%ul) is inside allocated size. "
                       "current file size(%d)\n",
                       length, (int)st.st_size);
      } else if (!__FmKelda4QuotaSet(h, diff, TRUE)) {
        SysDebugPrintf(KELDA4_DBG_ERR,
                       "OemFmKelda4TruncateFile: Quota does not permit from changing size for "
                       "file(fd:%d) from (%u) to (%u)\n",
                       fd, st.st_size, length);
        SysSetLastError(FMERR_QUOTA_MAX_EXCEEDED);
        return FALSE;
      }
    }
  }
  INT32 r = kelda4_ftruncate(fd, length);
  if (r < 0) {
    BOOL ok = OemFmKelda4ConvertErrorCode(r);
    UINT32 err = SysGetLastError();
    if (diff != 0) __FmKelda4QuotaSet(h, -diff, FALSE);
    SysSetLastError(err);
    return ok;
  }
  if (diff != 0) __FmKelda4QuotaReset(h);
  if (bufferMode && length == 0) {
    char core[FM_FILEPATH_LEN_MAX];
    if (OemFmKelda4GetCorePathByFid(fd, partition, core)) __AWBRegister(fd, core);
  }
  return TRUE;
}

// ---- The operation table
// ----------------------------------------------------------------------------
void OemFmKelda4FillVFuncs(FmVFuncs* t) {
  t->bUsed = TRUE;
  t->Initialize = OemFmKelda4Init;
  t->Shutdown = OemFmKelda4Shutdown;
  t->CreateFile = OemFmKelda4CreateFile;
  t->OpenFile = OemFmKelda4OpenFile;
  t->CloseFile = OemFmKelda4CloseFile;
  t->ReadFile = OemFmKelda4ReadFile;
  t->WriteFile = OemFmKelda4WriteFile;
  t->FlushFile = OemFmKelda4FlushFile;
  t->RemoveFile = OemFmKelda4RemoveFile;
  t->MoveFile = OemFmKelda4MoveFile;
  t->SeekFile = OemFmKelda4SeekFile;
  t->TellFile = OemFmKelda4TellFile;
  t->RewindFile = nullptr;
  t->GetFileAttributes = OemFmKelda4GetFileAttributes;
  t->FGetFileAttributes = OemFmKelda4FGetFileAttributes;
  t->SetFileAttributes = OemFmKelda4SetFileAttributes;
  t->SetFileTime = OemFmKelda4SetFileTime;
  t->TruncateFile = OemFmKelda4TruncateFile;
  t->CreateDir = OemFmKelda4CreateDir;
  t->OpenDir = OemFmKelda4OpenDir;
  t->CloseDir = OemFmKelda4CloseDir;
  t->RemoveDir = OemFmKelda4RemoveDir;
  t->ReadDir = OemFmKelda4ReadDir;
  t->RewindDir = OemFmKelda4RewindDir;
  t->MountVolume = OemFmKelda4MountVolume;
  t->UnmountVolume = OemFmKelda4UnmountVolume;
  t->GetVolumeStat = OemFmKelda4GetVolumeStat;
  t->FormatVolume = OemFmKelda4FormatVolume;
  t->GetVolumeLabel = OemFmKelda4GetVolumeLabel;
  t->SetVolumeLabel = OemFmKelda4SetVolumeLabel;
  t->OpenEntryQuery = nullptr;
  t->ReadOpenedEntry = nullptr;
  t->CloseEntryQuery = nullptr;
  t->GetQuotaStat = _FmKelda4QuotaGetAvailableSpace;
  t->IoCtl = OemFmKelda4IoCtl;
}

BOOL OemFmKelda4Register() { return OemFmRegisterFsPort(FM_FS_KELDA4, OemFmKelda4FillVFuncs); }
