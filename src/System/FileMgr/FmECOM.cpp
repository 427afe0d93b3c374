// The file manager component: the static object TFileMgr with its tables,
// the interface table EFileMgr, the dispatch entry with its create, delete,
// start and format actions, the handle format and table slots, the error
// texts, the call profiling ring, the diagnostics printers and the
// full-reset close.
//
// Relies on: SysBase (registry, reports, exception state, tick, software
// version and build information), the OS layer (mutexes, current task,
// sleep), the symbolic links, the mount table's operation tables, the
// asynchronous file tasks (started by the start action), and the
// neighbours' services of FmNeighbours.h.
#include <cstdio>
#include <cstring>

#include "FmInternal.h"
#include "OsAL.h"
#include "SysConfig.h"

TFileMgr fileMgr;
EFileMgr fileMgrVtbl;
__MountInfo gRootIsMounted = {0, -1, FM_PARTITION_MAX};
__FmApiProfilingLog gFmApiProfilingLog[FM_API_PROFILING_LOG_MAX];
int iFmApiProfilingLogCounter;
int iOpenQueryHandleMapTable[FM_OPEN_ENTRY_QUERY_MAX];
HMutex hFastRemoveMutex = HOBJ_NOT_CREATED;
HFile ghFmRemoveLog = INVALID_HOBJ;
HFile ghFmCopyFailLog = INVALID_HOBJ;
const BYTE pFmSeekFillBuf[_FM_SEEK_FILL_BUFF_SIZE] = {};
HFile ghProfileFmCreateFile = INVALID_HOBJ, ghProfileFmOpenFile = INVALID_HOBJ;
HFile ghProfileFmCloseFile, ghProfileFmReadFile, ghProfileFmWriteFile, ghProfileFmFlushFile;
HFile ghProfileFmSeekFile, ghProfileFmTellFile, ghProfileFmRewindFile;
HFile ghProfileFmTruncateFile, ghProfileFmFGetFileAttributes;
HDir hProfileFmOpenDir = INVALID_HOBJ, ghProfileFmCloseDir, ghProfileFmReadDir;
void* gpBufferProfileFmReadFile;
void* gpBufferProfileFmWriteFile;
UINT32 guProfileReadLen, guProfileWriteLen, guProfileClusterSize;
int giProfilePosition;
INT32 giProfileOffset, giProfileTruncateLen;

namespace {
HMutex ghFmApiProfileMutex = HOBJ_NOT_CREATED;
BOOL gbMutexOff;
BOOL bIsFullResetProcessing;
// Round-robin cursors of the file and directory tables.
int giFileCursor = 1;
int giDirCursor = 1;
const FmNeighbourSeam* gpNeighbours;

const char* const kFormatNeededTag = "/FormatNeeded";
const char* const kCopyFailLog = "/Debug/copyFailLog";
const char* const kRemoveFailLog = "/Debug/removeFailLog";
const char* const kRemoveDebugLog = "/Debug/removeDebugLog";
constexpr UINT32 kRemoveDebugLogRing = 76800;
constexpr UINT16 kStopScreenColour = 0x0F5F;
}  // namespace

void _FmSetNeighbourSeam(const FmNeighbourSeam* seam) { gpNeighbours = seam; }
const FmNeighbourSeam* _FmGetNeighbourSeam() { return gpNeighbours; }

// ---- Lock ------------------------------------------------------------------------------
void __FmLock() { OsAcquireMutex(fileMgr.hMutex); }
void __FmUnlock() { OsReleaseMutex(fileMgr.hMutex); }

// ---- Error texts ------------------------------------------------------------------------
const char* __FmGetErrorString(UINT32 lastError) {
  switch (lastError) {
#define FM_ERR_TEXT_CASE_(name, code, text) \
  case name:                                \
    return text;
    FM_ERROR_LIST(FM_ERR_TEXT_CASE_)
#undef FM_ERR_TEXT_CASE_
    default:
      return "UnDefined VALUE in LAST ERROR";
  }
}

void __FmPrintFailure(UINT32 quietError, const char* format, ...) {
  UINT32 err = SysGetLastError();
  char line[768];
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof(line), format, ap);
  va_end(ap);
  SysDebugPrintf(err == quietError ? FM_DBG : FM_DBG_ERR, "%s", line);
  SysSetLastError(err);
}

// ---- Handles -------------------------------------------------------------------------------
HObj _FmHObjSetType(HObj hObj, FmHObjType type) {
  if (hObj == INVALID_HOBJ) return INVALID_HOBJ;
  return (HObj)type | (hObj & FM_HOBJ_TYPE_UNMASK);
}

HObj _FmHObjGetType(HObj hObj) {
  if ((hObj & 0xFFFF) < 0x1000) SysDebugPrintf(FM_DBG, "_FmHObjGetType : Invalid Parameter.\n");
  return hObj & FM_HOBJ_TYPE_EXTRACT;
}

static FmObj* FmObjAt(FmObjKind kind, int index) {
  return kind == FM_OBJ_KIND_FILE ? &fileMgr.fileTable[index].obj : &fileMgr.dirTable[index].obj;
}

int __FmCreateObject(void* fmObjTable, FmObjKind kind, int elemCount) {
  if (!ASSERT(fmObjTable != NULL)) return -1;
  int* pCursor = kind == FM_OBJ_KIND_FILE ? &giFileCursor : &giDirCursor;
  int result = -1;
  __FmLock();
  int i = *pCursor;
  for (int tries = 0; tries < elemCount - 1; ++tries) {
    if (i >= elemCount || i < 1) i = 1;
    FmObj* pObj = FmObjAt(kind, i);
    if (!pObj->bUsed) {
      pObj->bUsed = TRUE;
      result = i;
      *pCursor = i + 1 >= elemCount ? 1 : i + 1;
      break;
    }
    ++i;
  }
  __FmUnlock();
  return result;
}

BOOL __FmDeleteObject(void* fmObjTable, FmObjKind kind, int elemCount, int hOO) {
  ASSERT(fmObjTable != NULL);
  if (!ASSERT(hOO >= 1 && hOO < elemCount)) return TRUE;
  __FmLock();
  FmObjAt(kind, hOO)->bUsed = FALSE;
  __FmUnlock();
  return TRUE;
}

BOOL __FmVerifyFile(int index) {
  BOOL ok = FALSE;
  __FmLock();
  ok = index >= 1 && index < FM_FILE_OPEN_MAX && fileMgr.fileTable[index].obj.bUsed;
  __FmUnlock();
  if (!ok) {
    SysDebugPrintf(FM_DBG_ERR, "__FmVerifyFile : wrong handler(%d)\n", index);
    SysSetLastError(FMERR_INVALID_HANDLE);
    _SysSaveAssertMsg("__FmVerifyFile : Invalid Handler(%d)\n", index);
    ASSERT_TEXT(FALSE, "__FmVerifyFile");
  }
  return ok;
}

BOOL __FmVerifyDir(int index) {
  BOOL ok = FALSE;
  __FmLock();
  ok = index >= 1 && index < FM_DIR_OPEN_MAX && fileMgr.dirTable[index].obj.bUsed;
  __FmUnlock();
  if (!ok) {
    SysDebugPrintf(FM_DBG_ERR, "__FmVerifyDir : wrong handler(%d)\n", index);
    SysSetLastError(FMERR_INVALID_HANDLE);
    _SysSaveAssertMsg("__FmVerifyDir : Invalid Handler(%d)\n", index);
    ASSERT_TEXT(FALSE, "__FmVerifyDir");
  }
  return ok;
}

void __FmPrintOpenLists(const char* opName) {
  __FmLock();
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i)
    if (fileMgr.fileTable[i].obj.bUsed)
      SysDebugPrintf(FM_DBG_ERR, "%s: Current Opened File(%d)\"%s\"\n", opName, i,
                     fileMgr.fileTable[i].szPathName);
  for (int i = 1; i < FM_DIR_OPEN_MAX; ++i)
    if (fileMgr.dirTable[i].obj.bUsed)
      SysDebugPrintf(FM_DBG_ERR, "%s: Current Opened Dir(%d)\"%s\\n", opName, i,
                     fileMgr.dirTable[i].szPathName);
  __FmUnlock();
}

// ---- Call profiling ---------------------------------------------------------------------------
int __FmApiProfilingStart(FmApiType apiType, ULONG callerAddress) {
  if (_SysIsExceptionState()) return 0;
  if (ghFmApiProfileMutex == HOBJ_NOT_CREATED)
    ghFmApiProfileMutex = OsCreateMutexEx("FmApiProfile", MID_FILEMGR);
  OsAcquireMutex(ghFmApiProfileMutex);
  iFmApiProfilingLogCounter = (iFmApiProfilingLogCounter + 1) % FM_API_PROFILING_LOG_MAX;
  int index = iFmApiProfilingLogCounter;
  OsReleaseMutex(ghFmApiProfileMutex);
  __FmApiProfilingLog& rec = gFmApiProfilingLog[index];
  rec.uFmApiType = apiType;
  rec.uCallerLR = callerAddress;
  rec.uTimeStampApiStart = SysGetTick();
  rec.uTimeStampApiEnd = 0;
  rec.hCurrentTask = OsGetCurrentTask();
  const SysEventSeam* ev = _SysGetEventSeam();
  rec.iCurrentEventID = ev && ev->getCurrentEventId ? ev->getCurrentEventId() : 0;
  return index;
}

void __FmApiProfilingEnd(int index) {
  if (_SysIsExceptionState() || index < 0 || index >= FM_API_PROFILING_LOG_MAX) return;
  gFmApiProfilingLog[index].uTimeStampApiEnd = SysGetTick();
}

// ---- Component
// ------------------------------------------------------------------------------------
UINT32 FmAddRef() { return ++fileMgr.refCount; }
UINT32 FmRelease() { return --fileMgr.refCount; }

BOOL __FmIsMounted() { return gRootIsMounted.bActivated; }

void _FmDisableMutex(BOOL bOn) {
  gbMutexOff = bOn;
  SysDebugPrintf(FM_DBG, bOn ? "FmDisableMutex : Mutex is blocked. \n"
                             : "FmDisableMutex : Mutex is not blocked. \n");
}

static void FmFillVtbl() {
  EFileMgr& v = fileMgrVtbl;
  memset(&v, 0, sizeof(v));
  v.AddRef = FmAddRef;
  v.Release = FmRelease;
  v.Dispatch = FmDispatch;
  v.CreateFile = FmCreateFile;
  v.OpenFile = FmOpenFile;
  v.CloseFile = FmCloseFile;
  v.ReadFile = FmReadFile;
  v.WriteFile = FmWriteFile;
  v.FlushFile = FmFlushFile;
  v.RemoveFile = FmRemoveFile;
  v.MoveFile = FmMoveFile;
  v.SeekFile = FmSeekFile;
  v.TellFile = FmTellFile;
  v.RewindFile = FmRewindFile;
  v.GetFileAttributes = FmGetFileAttributes;
  v.FGetFileAttributes = FmFGetFileAttributes;
  v.SetFileAttributes = FmSetFileAttributes;
  v.SetFileTime = FmSetFileTime;
  v.TruncateFile = FmTruncateFile;
  v.CopyFile = FmCopyFile;
  v.CreateDir = FmCreateDir;
  v.OpenDir = FmOpenDir;
  v.CloseDir = FmCloseDir;
  v.RemoveDir = FmRemoveDir;
  v.RemoveDirEx = FmRemoveDirEx;
  v.ReadDir = FmReadDir;
  v.MountVolume = FmMountVolume;
  v.UnmountVolume = FmUnmountVolume;
  v.GetVolumeStat = FmGetVolumeStat;
  v.FormatVolume = FmFormatVolume;
  v.GetVolumeLabel = FmGetVolumeLabel;
  v.SetVolumeLabel = FmSetVolumeLabel;
  v.GetFileExtEx = FmGetFileExtEx;
  v.GetFileNameEx = FmGetFileNameEx;
  v.IsOpenedFile = FmIsOpenedFile;
  v.OpenEntryQuery = FmOpenEntryQuery;
  v.ReadOpenedEntry = FmReadOpenedEntry;
  v.CloseEntryQuery = FmCloseEntryQuery;
  v.GetQuotaStat = FmGetQuotaStat;
  v.AsyncRemoveFile = FmAsyncRemoveFile;
  v.AsyncMoveFile = FmAsyncMoveFile;
  v.AsyncCopyFile = FmAsyncCopyFile;
  v.AsyncRemoveDirEx = FmAsyncRemoveDirEx;
  v.AsyncGetOpInfo = FmAsyncGetOpInfo;
  v.AsyncStopOperation = FmAsyncStopOperation;
}

static BOOL FmCreateAction() {
  FmInitSymLink();
  for (int& cursor : iOpenQueryHandleMapTable) cursor = -1;
  // The format boot creates the component more than once: the mutexes of an
  // earlier creation are taken over, not created again, so the fixed mutex
  // table does not lose a slot per creation.
  fileMgr.hMutex = OsGetMutexByName("FileMgr");
  if (fileMgr.hMutex < 0) fileMgr.hMutex = OsCreateMutexEx("FileMgr", MID_FILEMGR);
  if (fileMgr.hMutex >= 0)
    SysDebugPrintf(FM_DBG, "FmDispatch: FileMgr created mutex(%d)\n", fileMgr.hMutex);
  else
    SysDebugPrintf(FM_DBG_ERR, "FmDispatch: Mutex for FileMgr is not enabled\n");
  hFastRemoveMutex = OsGetMutexByName("FmRemove");
  if (hFastRemoveMutex < 0) hFastRemoveMutex = OsCreateMutexEx("FmRemove", MID_FILEMGR);
  if (hFastRemoveMutex >= 0)
    SysDebugPrintf(FM_DBG, "FmDispatch: FmRemove created mutex(%d)\n", hFastRemoveMutex);
  else
    SysDebugPrintf(FM_DBG_ERR, "FmDispatch: Mutex for FmRemove is not enabled\n");
  // The call profiling's mutex is made by the first profiled call; one kept
  // from an OS layer created afresh since is no mutex of this one.
  ghFmApiProfileMutex = OsGetMutexByName("FmApiProfile");
  if (ghFmApiProfileMutex < 0) ghFmApiProfileMutex = HOBJ_NOT_CREATED;
  for (FmFile& f : fileMgr.fileTable) {
    f.obj.bUsed = FALSE;
    f.obj.iVol = 0;
  }
  for (FmDir& d : fileMgr.dirTable) {
    d.obj.bUsed = FALSE;
    d.obj.iVol = 0;
  }
  for (BOOL& m : fileMgr.bMountVol) m = FALSE;
  fileMgr.bRestoreNeeded = FALSE;
  __FmInitVfuncTable();
  for (int t = 0; t < FM_FS_MAX; ++t) {
    FmVFuncs& vf = fileMgr.vFuncTable[t];
    if (vf.bUsed && vf.Initialize) vf.Initialize();
  }
  FmFillVtbl();
  fileMgr.pVtblEFileMgr = &fileMgrVtbl;
  return SysRegisterClass(nullptr, CID_FILEMGR, &fileMgr);
}

static BOOL FmPathExists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr);
}

// Replays a recovery log: a non-empty log names a file whose copy or large
// removal never completed; that file is removed and the log emptied.
static void FmReplayRecoveryLog(const char* logPath, const char* what) {
  if (!FmPathExists(logPath)) return;
  HFile h = FmOpenFile(logPath, FM_READ);
  if (h == INVALID_HOBJ) return;
  char buffer[FM_FILEPATH_LEN_MAX];
  memset(buffer, 0, sizeof(buffer));
  UINT32 readLen = 0;
  FmReadFile(h, buffer, sizeof(buffer), &readLen);
  FmCloseFile(h);
  buffer[sizeof(buffer) - 1] = 0;
  if (buffer[0] != 0) {
    FmSetFileAttributes(buffer, 0);
    FmRemoveFile(buffer);
    char shown[FM_FILEPATH_LEN_MAX];
    memcpy(shown, buffer, sizeof(shown));
    memset(buffer, 0, sizeof(buffer));
    h = FmOpenFile(logPath, FM_WRITE);
    if (h != INVALID_HOBJ) {
      FmWriteFile(h, buffer, sizeof(buffer));
      FmCloseFile(h);
    }
    SysDebugPrintf(FM_DBG, "FmDispatch : corrupted %s file(\"%s\") was removed. \n", what, shown);
  } else {
    SysDebugPrintf(FM_DBG, "FmDispatch : corrupted %s file(\"%s\") was removed. \n", what, "");
  }
}

static void FmShowScreen(const char* const* texts, const int* ys, int count) {
  const FmNeighbourSeam* n = gpNeighbours;
  if (n && n->lcdInit) n->lcdInit();
  if (n && n->lcdFillMainScreen) n->lcdFillMainScreen(kStopScreenColour);
  for (int i = 0; i < count; ++i) {
    BOOL drawn = n && n->lcdDrawText ? n->lcdDrawText(5, ys[i], texts[i]) : FALSE;
    if (!drawn) SysDebugPrintf(FM_DBG_ERR, "FmDispatch: LcdDrawText failed !!!\n");
  }
  if (n && n->lcdUpdateMain) n->lcdUpdateMain();
}

static BOOL FmStartAction() {
  const FmNeighbourSeam* n = gpNeighbours;
  __FmLaunchAsyncTask();
  if (n && n->diagSetRsrcPrinter) {
    n->diagSetRsrcPrinter(FM_DIAG_RSRC_FILE, _FmPrintFileInfo);
    n->diagSetRsrcPrinter(FM_DIAG_RSRC_DIR, _FmPrintDirInfo);
  }
  BOOL stop = FmPathExists(kFormatNeededTag);
  if (fileMgr.bRestoreNeeded) {
    HFile h = FmCreateFile(kFormatNeededTag, FM_CREATE);
    if (h != INVALID_HOBJ) FmCloseFile(h);
    BOOL formatPossible =
        n && n->bmIsFileSystemFormatNecessary ? n->bmIsFileSystemFormatNecessary() : TRUE;
    if (!formatPossible) stop = TRUE;
  }
  if (stop) {
    _SysSetExceptionState(FALSE);
    const char* texts[] = {"DownLoad FactoryFs.bin"};
    const int ys[] = {5};
    FmShowScreen(texts, ys, 1);
    _SysSetExceptionState(TRUE);
    for (;;) OsSleep(1000);
  }
  FmReplayRecoveryLog(kCopyFailLog, "copy");
  FmReplayRecoveryLog(kRemoveFailLog, "remove");
  if (_SysGetDebugLevel() == 1) {
    HFile h = FmOpenFile(kRemoveDebugLog, FM_WRITE);
    if (h == INVALID_HOBJ) h = FmOpenFile(kRemoveDebugLog, FM_CREATE | FM_WRITE);
    ghFmRemoveLog = h;
    if (h != INVALID_HOBJ) {
      FmFileAttribute attr;
      if (FmFGetFileAttributes(h, FM_FILE_TYPE, &attr) && attr.fileSize <= kRemoveDebugLogRing)
        FmSeekFile(h, SEEK_END, 0);
      char header[768];
      SysBuildInfo build;
      SysGetBuildInfo(&build);
      int len = snprintf(header, sizeof(header), "### S/W version:%s\nBuildAt:%s %s\n\n",
                         SysGetVersion(), build.szDate, build.szTime);
      if (len > (int)sizeof(header) - 1) len = (int)sizeof(header) - 1;
      FmWriteFile(h, header, (UINT32)len);
    }
  }
  FmCreateDir("/Media");
  FmCreateDir("/User");
  if (n && n->devUmsInit) n->devUmsInit();
  return TRUE;
}

static BOOL FmFormatAction() {
  _SysSetExceptionState(FALSE);
  const char* texts[] = {"Welcome to Corvane Mobile", "Initializing File Systems...",
                         "Wait 30 secs"};
  const int ys[] = {5, 65, 85};
  FmShowScreen(texts, ys, 3);
  _SysSetExceptionState(TRUE);
  __FmInitVfuncTable();
  FmCreateAction();
  int iVol = -1;
  CHECK_TEXT(
      FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &iVol),
      "FmMountVolume(\"/\", FM_MAIN_VOLUME_ROOT_PATH, FM_MAIN_SYSTEM, FM_MAIN_VOLUME, &iVol)");
  const FmNeighbourSeam* n = gpNeighbours;
  if (n && n->makeDefaultFolders) n->makeDefaultFolders();
  return TRUE;
}

BOOL FmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE:
      return FmCreateAction();
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_FILEMGR);
    case DLL_START:
      return FmStartAction();
    case FM_DISPATCH_FORMAT:
      return FmFormatAction();
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// ---- Diagnostics
// ------------------------------------------------------------------------------------
void _FmPrintFileInfo(UINT32 debugCode, HObj hFile) {
  int index = _FmHObjSetType(hFile, FM_HOBJ_TYPE_NONE);
  if (index < 0 || index >= FM_FILE_OPEN_MAX) {
    SysDebugPrintf(debugCode, "_FmPrintFileInfo: Out of handle range 0x%08x\n", hFile);
    return;
  }
  const FmFile& f = fileMgr.fileTable[index];
  if (f.obj.bUsed)
    SysDebugPrintf(debugCode,
                   "_FmPrintFileInfo: hFile 0x%08x, bUsed %d, iVol %d, pathName %s, fileDesc %d\n",
                   hFile, f.obj.bUsed, f.obj.iVol, f.szPathName, f.fileDesc);
}

void _FmPrintDirInfo(UINT32 debugCode, HObj hDir) {
  int index = _FmHObjSetType(hDir, FM_HOBJ_TYPE_NONE);
  if (index < 0 || index >= FM_DIR_OPEN_MAX) {
    SysDebugPrintf(debugCode, "_FmPrintDirInfo: Out of handle range 0x%08x\n", hDir);
    return;
  }
  const FmDir& d = fileMgr.dirTable[index];
  if (d.obj.bUsed)
    SysDebugPrintf(debugCode,
                   "_FmPrintDirInfo: hDir 0x%08x, bUsed %d, iVol %d, pathName %s, dirDesc %d\n",
                   hDir, d.obj.bUsed, d.obj.iVol, d.szPathName, d.dirDesc);
}

void _FmPrintAllFileInfo(UINT32 debugCode) {
  __FmLock();
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i)
    if (fileMgr.fileTable[i].obj.bUsed)
      _FmPrintFileInfo(debugCode, _FmHObjSetType(i, FM_HOBJ_TYPE_FILE));
  __FmUnlock();
}

void _FmPrintAllDirInfo(UINT32 debugCode) {
  __FmLock();
  for (int i = 1; i < FM_DIR_OPEN_MAX; ++i)
    if (fileMgr.dirTable[i].obj.bUsed)
      _FmPrintDirInfo(debugCode, _FmHObjSetType(i, FM_HOBJ_TYPE_DIR));
  __FmUnlock();
}

BOOL _FmCloseAllFileNeverUseThis() {
  bIsFullResetProcessing = TRUE;
  const FmNeighbourSeam* n = gpNeighbours;
  if (n && n->kelda4AcquireMutexNeverUseThis) n->kelda4AcquireMutexNeverUseThis();
  ghFmRemoveLog = INVALID_HOBJ;
  ghFmCopyFailLog = INVALID_HOBJ;
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    if (!f.obj.bUsed || strncmp(f.szPathName, "/nvm/", 5) == 0) continue;
    if (!FmCloseFile(_FmHObjSetType(i, FM_HOBJ_TYPE_FILE))) return FALSE;
  }
  return TRUE;
}
