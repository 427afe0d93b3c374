// Quota manager of the main FAT volume: per configured folder a reservation
// and the bytes charged in 4096-byte units, plus one shared area every
// folder may draw on. The table lives in RAM only and is rebuilt from the
// folders' contents at every start; the FAT port charges before a file
// grows and uncharges when it shrinks or goes. It answers the file
// manager's quota statistics query and offers test aids that fill a folder.
//
// Folder names come from the system configuration's quota list, lower-cased
// and sorted; a path belongs to the longest configured name that is its
// prefix and is followed by "/" or the end. A name configured twice is kept
// once: the second row never governs a path and is never charged, so the
// shared area is not drawn on twice for the same files, and the fast
// look-up skips it (it would otherwise end the search below the first copy
// and disagree with the full search for every path under that folder).
//
// Failures are printed on the file manager's error class. The lines that
// report a normal state go on its quiet class: the start's summary, a run
// disabled while the volume is being formatted, the shutdown figures, a
// charge of nothing, and a configured folder that does not exist yet (most
// of them are made only by the application that first stores something
// there, so a fresh volume lacks them; such a folder holds nothing).
//
// Relies on the system configuration (quota list), the volume manager's
// storage table (the other FAT partitions), the medium of
// FmKelda4Extra.h (directory walks and volume figures, failing with the FAT
// core's error numbers), the file manager's lock and file API (test aids),
// the OS layer (task context) and the system base (last error, assertions,
// debug print).
#include <cstdio>
#include <cstring>

#include "FmInternal.h"
#include "FmKelda4Extra.h"
#include "FmVolumeMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "kelda4_api.h"

namespace {

constexpr UINT32 QDBG = FM_DBG_ERR;
constexpr UINT32 QINFO = FM_DBG;
constexpr UINT32 kUnit = FM_KELDA4_QUOTA_ALLOCATION_SIZE;
constexpr UINT32 ERR_INVALID_PARAM = 0x10003;
constexpr UINT32 ERR_ENTRY_NOT_FOUND = 0x60003;
constexpr UINT32 ERR_NOT_MOUNTED = 0xE0003;
constexpr UINT32 ERR_QUOTA_EXCEEDED = 0x1D0003;
constexpr UINT32 kRecalcLargeShared = 10u * 1024 * 1024;
constexpr UINT32 kRecalcLargeDrop = 15u * 1024 * 1024;
constexpr UINT32 kGarbageChunk = 2048;
constexpr UINT32 kLargeRootFile = 16384;  // root files listed when the folders lack room

_FmKelda4QuotaTable gQuotaTable;
__FmKelda4QuotaEntryStorted gSorted;
UINT32 gSortedQuota[FM_KELDA4_QUOTA_ENTRY_MAX];  // reservations in sorted order
// The configured spelling in sorted order: garbage files of the test aids
// are made through the file manager, whose volumes need not be case-blind.
char gSortedSpelling[FM_KELDA4_QUOTA_ENTRY_MAX][FM_KELDA4_QUOTA_NAME_MAX];
BOOL gDuplicate[FM_KELDA4_QUOTA_ENTRY_MAX];  // same name as an earlier row
int gActive;
HQuota gTableHandle = -1;
UINT32 gInitialShared;
UINT32 gRememberedShared;

UINT32 RoundUp(UINT32 v) { return (UINT32)(((UINT64)v + kUnit - 1) / kUnit * kUnit); }

BOOL QuotaOff() { return !SysGetQuotaUsed() || gTableHandle == FM_KELDA4_QUOTA_DISABLED_HANDLER; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

// Lower-case form of a path with a leading "/a" volume root removed.
void NormalisePath(const char* in, char* out, size_t cap) {
  if (in[0] == '/' && (in[1] == 'a' || in[1] == 'A') && (in[2] == '/' || in[2] == '\0')) in += 2;
  size_t n = 0;
  for (; *in && n + 1 < cap; ++in) out[n++] = Lower(*in);
  out[n] = '\0';
  if (n == 0 && cap > 1) out[0] = '/', out[1] = '\0';
}

// TRUE when `name` is a prefix of `path` followed by "/" or the end.
BOOL IsFolderPrefix(const char* name, UINT32 len, const char* path) {
  if (std::strncmp(name, path, len) != 0) return FALSE;
  return path[len] == '/' || path[len] == '\0';
}

BOOL ValidHandle(HQuota h) { return h >= 0 && h < gActive; }

// ---- Allocation walk -------------------------------------------------------------------
struct WalkCtx {
  const char* dir;      // core path of the directory being listed
  HQuota excludeOwner;  // folder whose configured sub-folders are skipped; -1 none
  UINT64 total;
};

void WalkDir(const char* dir, HQuota owner, UINT64* total);

BOOL IsExcludedSubFolder(HQuota owner, const char* corePath) {
  if (owner < 0) return FALSE;
  char norm[FM_KELDA4_QUOTA_NAME_MAX * 2];
  NormalisePath(corePath, norm, sizeof(norm));
  const char* ownerName = gSorted.szQuotaEntrySortedNameList[owner];
  UINT32 ownerLen = gSorted.uQuotaEntryStrLen[owner];
  for (int i = 0; i < gActive; ++i) {
    const char* n = gSorted.szQuotaEntrySortedNameList[i];
    if (gSorted.uQuotaEntryStrLen[i] > ownerLen && std::strncmp(n, ownerName, ownerLen) == 0 &&
        n[ownerLen] == '/' && std::strcmp(n, norm) == 0)
      return TRUE;
  }
  return FALSE;
}

void OnEntry(const char* name, BOOL bDir, UINT32 size, void* pUser) {
  WalkCtx* c = static_cast<WalkCtx*>(pUser);
  if (!bDir) {
    c->total += RoundUp(size);
    return;
  }
  char sub[FM_KELDA4_QUOTA_NAME_MAX * 2];
  std::snprintf(sub, sizeof(sub), "%s/%s", c->dir, name);
  if (IsExcludedSubFolder(c->excludeOwner, sub)) return;
  WalkDir(sub, c->excludeOwner, &c->total);
}

void WalkDir(const char* dir, HQuota owner, UINT64* total) {
  WalkCtx c = {dir, owner, 0};
  const INT32 r = FmKelda4ExtraGetMedium()->pfListDir(dir, OnEntry, &c);
  if (r < 0) {
    SysDebugPrintf(r == KELDA4_ENOENT ? QINFO : QDBG,
                   "__FmKelda4QuotaSubSpace : Cannot open directory \"%s\"\n", dir);
    return;
  }
  *total += c.total;
}

UINT32 CalculateAllocatedForEntry(HQuota h) {
  if (gDuplicate[h]) return 0;
  char dir[FM_KELDA4_QUOTA_NAME_MAX + 4];
  std::snprintf(dir, sizeof(dir), "/a%s", gSorted.szQuotaEntrySortedNameList[h]);
  UINT64 total = 0;
  WalkDir(dir, h, &total);
  return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : (UINT32)total;
}

BOOL MainVolumeStat(UINT64* pFree, UINT64* pUsed, UINT32* pCluster) {
  return FmKelda4ExtraGetMedium()->pfVolumeStat("/a", pFree, pUsed, pCluster) >= 0;
}

// ---- Table --------------------------------------------------------------------------
HQuota CreateTable() {
  if (gActive > QUOTA_ENTRY_MAX) {
    ASSERT(gActive <= QUOTA_ENTRY_MAX);
    return -1;
  }
  gQuotaTable.uMagicCode = FM_KELDA4_QUOTA_MAGIC_CODE;
  gQuotaTable.uQuotaSum = SysGetQuotaReserveSum();
  gQuotaTable.uSharedSize = gInitialShared;
  gQuotaTable.uVersion = SysGetQuotaVersion();
  BOOL bDir = FALSE;
  if (FmKelda4ExtraGetMedium()->pfStat("/a/DB", &bDir, nullptr) < 0) {
    SysDebugPrintf(QINFO,
                   "__FmKelda4QuotaCreateFile: In the Middle of formatting process. QuotaMgr will "
                   "be Disabled\n");
    return FM_KELDA4_QUOTA_DISABLED_HANDLER;
  }
  UINT64 excess = 0, sumAlloc = 0;
  for (int i = 0; i < gActive; ++i) {
    __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[i];
    e.bDirty = FALSE;
    e.uReserved = gSortedQuota[i];
    e.uAllocated = CalculateAllocatedForEntry(i);
    e.uQuotaEntryStrLen = gSorted.uQuotaEntryStrLen[i];
    if (e.uAllocated > e.uReserved) excess += e.uAllocated - e.uReserved;
    sumAlloc += e.uAllocated;
  }
  if (excess > gQuotaTable.uSharedSize) {
    SysDebugPrintf(QDBG,
                   "__FmKelda4QuotaCreateFile: Quota Directory Over FLOW. Used Size(%d), Limit "
                   "Size(%d)\n",
                   (int)excess, (int)gQuotaTable.uSharedSize);
    gQuotaTable.uSharedSize = 0;
  } else {
    gQuotaTable.uSharedSize -= (UINT32)excess;
  }
  UINT64 volFree = 0, volUsed = 0;
  UINT32 cluster = 0;
  if (MainVolumeStat(&volFree, &volUsed, &cluster)) {
    ASSERT(gQuotaTable.uQuotaSum < volFree + volUsed);
    ASSERT(gInitialShared < volFree + volUsed);
  }
  if ((UINT64)gQuotaTable.uQuotaSum - gQuotaTable.uSharedSize < sumAlloc) {
    if (sumAlloc <= gQuotaTable.uQuotaSum) {
      gQuotaTable.uSharedSize = gQuotaTable.uQuotaSum - (UINT32)sumAlloc;
    } else {
      SysDebugPrintf(QDBG,
                     "__FmKelda4QuotaCreateFile: allocations (%u) exceed the quota area (%u)\n",
                     (UINT32)sumAlloc, gQuotaTable.uQuotaSum);
      ASSERT(sumAlloc <= gQuotaTable.uQuotaSum);
      return -1;
    }
  }
  return 0;
}

UINT32 Depth(int i) {
  UINT32 depth = 1;
  const char* n = gSorted.szQuotaEntrySortedNameList[i];
  for (int k = 0; k < gActive; ++k) {
    UINT32 len = gSorted.uQuotaEntryStrLen[k];
    if (k != i && !gDuplicate[k] && len < std::strlen(n) &&
        std::strncmp(n, gSorted.szQuotaEntrySortedNameList[k], len) == 0 && n[len] == '/')
      ++depth;
  }
  return depth;
}

HQuota SlowGetID(const char* norm) {
  HQuota best = -1;
  UINT32 bestLen = 0;
  for (int i = 0; i < gActive; ++i) {
    UINT32 len = gSorted.uQuotaEntryStrLen[i];
    if ((best < 0 || len > bestLen) &&
        IsFolderPrefix(gSorted.szQuotaEntrySortedNameList[i], len, norm)) {
      best = i;
      bestLen = len;
    }
  }
  return best;
}

HQuota FastGetID(const char* norm) {
  HQuota result = -1;
  UINT32 level = 1;
  for (int i = 0; i < gActive; ++i) {
    // A repeated name would end the level below its first copy early.
    if (gDuplicate[i]) continue;
    UINT32 d = gSorted.uQuotaEntryDepth[i];
    if (d < level) break;
    if (d == level &&
        IsFolderPrefix(gSorted.szQuotaEntrySortedNameList[i], gSorted.uQuotaEntryStrLen[i], norm)) {
      result = i;
      ++level;
    }
  }
  return result;
}

UINT64 SumAllocated() {
  UINT64 s = 0;
  for (int i = 0; i < gActive; ++i) s += gQuotaTable.quotaEntry[i].uAllocated;
  return s;
}

UINT64 OwedToFolders() {
  UINT64 owed = gQuotaTable.uSharedSize;
  for (int i = 0; i < gActive; ++i) {
    const __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[i];
    if (e.uReserved > e.uAllocated) owed += e.uReserved - e.uAllocated;
  }
  return owed;
}

UINT32 RemainingFor(HQuota h) {
  const __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[h];
  UINT32 unused = e.uReserved > e.uAllocated ? e.uReserved - e.uAllocated : 0;
  return unused + gQuotaTable.uSharedSize;
}

// Figures of a volume other than the main one ("/e" card ...).
BOOL OtherVolumeStat(const char* volume, const char* path, FmQuotaStat* st) {
  UINT64 fr = 0, used = 0;
  UINT32 cluster = 0;
  if (FmKelda4ExtraGetMedium()->pfVolumeStat(volume, &fr, &used, &cluster) < 0) {
    if (std::strcmp(volume, "/e") == 0)
      SysDebugPrintf(QDBG,
                     "_FmKelda4QuotaGetAvailableSpace: MMC is not available now. "
                     "szPathName(\"%s\")\n",
                     path);
    else
      SysDebugPrintf(QDBG,
                     "_FmKelda4QuotaGetAvailableSpace: (%s) is not available now. "
                     "szPathName(\"%s\")\n",
                     volume, path);
    SysSetLastError(ERR_NOT_MOUNTED);
    return FALSE;
  }
  st->availableSize = fr;
  st->allocatedSize = used;
  st->reservedSize = 0;
  st->diskSize = fr + used;
  st->clusterSize = cluster;
  return TRUE;
}

// The root of the FAT partition of the storage table, other than the main
// volume (first partition of the first storage), whose root begins like
// `path`: its first two characters.
BOOL OtherFatRoot(const char* path, char root[3]) {
  UINT32 storages = gstStorageInfo.uTotalStorageNum < (UINT32)FM_VOL_STORAGE_NUM_MAX
                        ? gstStorageInfo.uTotalStorageNum
                        : (UINT32)FM_VOL_STORAGE_NUM_MAX;
  for (UINT32 s = 0; s < storages; ++s) {
    const FmVolPI& pi = gstStorageInfo.stPartitionInfo[s];
    UINT32 parts = pi.uTotalPartNum < (UINT32)FM_VOL_PARTITION_NUM_MAX
                       ? pi.uTotalPartNum
                       : (UINT32)FM_VOL_PARTITION_NUM_MAX;
    for (UINT32 p = 0; p < parts; ++p) {
      const FmVolPartParam& pp = pi.stMBRParam[p];
      if ((s == 0 && p == 0) || pp.fsType != FM_FS_KELDA4 || pp.szOemVolPath[0] == '\0' ||
          pp.szOemVolPath[1] == '\0' || std::strncmp(path, pp.szOemVolPath, 2) != 0)
        continue;
      root[0] = pp.szOemVolPath[0];
      root[1] = pp.szOemVolPath[1];
      root[2] = '\0';
      return TRUE;
    }
  }
  return FALSE;
}

void LogLargeRootFile(const char* name, BOOL bDir, UINT32 size, void*) {
  if (!bDir && size > kLargeRootFile)
    SysDebugPrintf(QDBG, "_FmKelda4QuotaGetAvailableSpace: large file \"/a/%s\" (%u)\n", name,
                   size);
}

BOOL GetAvailableSpaceLocked(const char* path, FmEntryType entryType, FmQuotaStat* st) {
  std::memset(st, 0, sizeof(*st));
  // The card and the FAT partitions of other storages.
  if (std::strncmp(path, "/e/", 3) == 0) return OtherVolumeStat("/e", path, st);
  char root[3];
  if (std::strncmp(path, "/a/", 3) != 0 && OtherFatRoot(path, root))
    return OtherVolumeStat(root, path, st);
  UINT64 volFree = 0, volUsed = 0;
  UINT32 cluster = 0;
  if (!MainVolumeStat(&volFree, &volUsed, &cluster)) {
    SysSetLastError(ERR_NOT_MOUNTED);
    return FALSE;
  }
  if (QuotaOff()) {
    st->availableSize = volFree;
    st->allocatedSize = volUsed;
    return TRUE;
  }
  HQuota h = __FmKelda4QuotaGetID(path);
  if (h >= 0) {
    if (gQuotaTable.quotaEntry[h].bDirty) __FmKelda4QuotaClean();
    UINT64 avail = RemainingFor(h);
    if (entryType == FM_FILE_TYPE) {
      BOOL bDir = FALSE;
      UINT32 size = 0;
      if (FmKelda4ExtraGetMedium()->pfStat(path, &bDir, &size) < 0) {
        SysDebugPrintf(
            QDBG, "_FmKelda4QuotaGetAvailableSpace: There is no file\"%s\", so return 0\n", path);
        SysSetLastError(ERR_ENTRY_NOT_FOUND);
        return FALSE;
      }
      avail += RoundUp(size) - size;
    }
    st->availableSize = avail;
    st->allocatedSize = gQuotaTable.quotaEntry[h].uAllocated;
    st->reservedSize = gQuotaTable.quotaEntry[h].uReserved;
    st->diskSize = gQuotaTable.uQuotaSum;
    st->clusterSize = cluster;
    return TRUE;
  }
  UINT64 owed = OwedToFolders();
  UINT64 sum = SumAllocated();
  if (volFree < owed) {
    SysDebugPrintf(QDBG, "_FmKelda4QuotaGetAvailableSpace: free (%llu) below owed (%llu)\n",
                   (unsigned long long)volFree, (unsigned long long)owed);
    // The volume root's large files, which are what usually took the room.
    FmKelda4ExtraGetMedium()->pfListDir("/a", LogLargeRootFile, nullptr);
    ASSERT(volFree >= owed);
    owed = volFree;
  }
  if (volUsed < sum) {
    gTableHandle = CreateTable();
    sum = SumAllocated();
    owed = OwedToFolders();
    ASSERT(volUsed >= sum);
    if (volUsed < sum) sum = volUsed;
    if (volFree < owed) owed = volFree;
  }
  st->availableSize = volFree - owed;
  st->allocatedSize = volUsed - sum;
  st->reservedSize = 0;
  st->diskSize = gQuotaTable.uQuotaSum;
  st->clusterSize = cluster;
  return TRUE;
}

BOOL WriteGarbage(const char* fmPath, UINT32 bytes) {
  HFile h = FmCreateFile(fmPath, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  static UINT8 chunk[kGarbageChunk];
  std::memset(chunk, 0xA5, sizeof(chunk));
  BOOL ok = TRUE;
  for (UINT32 done = 0; done < bytes && ok; done += kGarbageChunk)
    ok = FmWriteFile(h, chunk, kGarbageChunk);
  if (!FmCloseFile(h)) ok = FALSE;
  return ok;
}

}  // namespace

// ---- Interfaces ---------------------------------------------------------------------------
void __FmKelda4QuotaInit() {
  std::memset(&gQuotaTable, 0, sizeof(gQuotaTable));
  std::memset(&gSorted, 0, sizeof(gSorted));
  std::memset(gSortedQuota, 0, sizeof(gSortedQuota));
  std::memset(gDuplicate, 0, sizeof(gDuplicate));
  std::memset(gSortedSpelling, 0, sizeof(gSortedSpelling));
  gActive = 0;
  gTableHandle = -1;
  if (!SysGetQuotaUsed()) return;
  UINT32 n = SysGetQuotaActiveEntryNum();
  if (n > (UINT32)QUOTA_ENTRY_MAX) {
    ASSERT(n <= (UINT32)QUOTA_ENTRY_MAX);
    return;
  }
  gActive = (int)n;
  gInitialShared = SysGetQuotaSharedSize();
  for (int i = 0; i < gActive; ++i) {
    const char* name = SysGetQuotaEntryName(i);
    if (name == nullptr || name[0] != '/') {
      _SysSaveAssertMsg(
          "__FmKelda4QuotaInit : failure get quota list. check Quota Entry value in "
          "OemSysconfig.c.\n");
      ASSERT(name != NULL && name[0] == '/');
      gActive = 0;
      gTableHandle = -1;
      return;
    }
    size_t k = 0;
    for (; name[k] && k + 1 < FM_KELDA4_QUOTA_NAME_MAX; ++k)
      gSorted.szQuotaEntrySortedNameList[i][k] = Lower(name[k]);
    gSorted.szQuotaEntrySortedNameList[i][k] = '\0';
    std::memcpy(gSortedSpelling[i], name, k);
    gSortedSpelling[i][k] = '\0';
    gSortedQuota[i] = SysGetQuotaEntrySize(i);
  }
  if (n < (UINT32)QUOTA_ENTRY_MAX) {
    const char* next = SysGetQuotaEntryName((int)n);
    if (next != nullptr && next[0] == '/') {
      _SysSaveAssertMsg(
          "__FmKelda4QuotaInit : failure get quota list. check Quota Entry Count in "
          "OemSysconfig.c.\n");
      ASSERT(next[0] != '/');
    }
  }
  // Exchange sort by byte order; the reservation moves with its path.
  for (int i = 0; i < gActive; ++i)
    for (int j = i + 1; j < gActive; ++j)
      if (std::strcmp(gSorted.szQuotaEntrySortedNameList[i],
                      gSorted.szQuotaEntrySortedNameList[j]) > 0) {
        char tmp[FM_KELDA4_QUOTA_NAME_MAX];
        std::memcpy(tmp, gSorted.szQuotaEntrySortedNameList[i], sizeof(tmp));
        std::memcpy(gSorted.szQuotaEntrySortedNameList[i], gSorted.szQuotaEntrySortedNameList[j],
                    sizeof(tmp));
        std::memcpy(gSorted.szQuotaEntrySortedNameList[j], tmp, sizeof(tmp));
        std::memcpy(tmp, gSortedSpelling[i], sizeof(tmp));
        std::memcpy(gSortedSpelling[i], gSortedSpelling[j], sizeof(tmp));
        std::memcpy(gSortedSpelling[j], tmp, sizeof(tmp));
        UINT32 q = gSortedQuota[i];
        gSortedQuota[i] = gSortedQuota[j];
        gSortedQuota[j] = q;
      }
  for (int i = 0; i < gActive; ++i)
    gSorted.uQuotaEntryStrLen[i] = (UINT32)std::strlen(gSorted.szQuotaEntrySortedNameList[i]);
  for (int i = 0; i < gActive; ++i)
    gDuplicate[i] = (i > 0 && std::strcmp(gSorted.szQuotaEntrySortedNameList[i],
                                          gSorted.szQuotaEntrySortedNameList[i - 1]) == 0);
  for (int i = 0; i < gActive; ++i) {
    gSorted.uQuotaEntryDepth[i] = Depth(i);
    gQuotaTable.quotaEntry[i].uQuotaEntryStrLen = gSorted.uQuotaEntryStrLen[i];
  }
  gTableHandle = CreateTable();
  gRememberedShared = gQuotaTable.uSharedSize;
  UINT64 volFree = 0, volUsed = 0;
  UINT32 cluster = 0;
  BOOL statOk = MainVolumeStat(&volFree, &volUsed, &cluster);
  ASSERT(statOk);
  SysDebugPrintf(QINFO,
                 "__FmKelda4QuotaInit : Quota Initializing(%d) Completed! entry number is (%d). "
                 "Total Researved is (%u), Remaining Shared is (%u), Volume Alloc(%d)\n",
                 (int)gTableHandle, gActive, gQuotaTable.uQuotaSum, gQuotaTable.uSharedSize,
                 (int)volUsed);
}

HQuota __FmKelda4QuotaGetID(const char* szPathName) {
  if (QuotaOff()) return -1;
  if (szPathName == nullptr) {
    SysSetLastError(ERR_INVALID_PARAM);
    return -1;
  }
  char norm[FM_KELDA4_QUOTA_NAME_MAX * 2];
  NormalisePath(szPathName, norm, sizeof(norm));
  if (std::strncmp(norm, "/nvm/", 5) == 0 || std::strcmp(norm, "/nvm") == 0) return -1;
  HQuota slow = SlowGetID(norm);
  HQuota fast = FastGetID(norm);
  if (slow != fast) {
    _SysSaveAssertMsg("__FmKelda4QuotaGetID : failure .\n");
    ASSERT(slow == fast);
  }
  return slow;
}

BOOL __FmKelda4QuotaSet(HQuota h, INT32 d, BOOL bDirty) {
  if (QuotaOff()) return TRUE;
  if (!ValidHandle(h) || d % (INT32)kUnit != 0) {
    SysSetLastError(ERR_INVALID_PARAM);
    ASSERT(ValidHandle(h) && d % (INT32)kUnit == 0);
    return FALSE;
  }
  __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[h];
  if (d == 0) {
    SysDebugPrintf(QINFO, "__FmKelda4QuotaSet: no change for \"%s\"\n",
                   gSorted.szQuotaEntrySortedNameList[h]);
    return TRUE;
  }
  UINT32 shared = gQuotaTable.uSharedSize;
  if (d > 0) {
    UINT32 ud = (UINT32)d;
    UINT32 left = e.uReserved > e.uAllocated ? e.uReserved - e.uAllocated : 0;
    BOOL overReserve = (UINT64)e.uAllocated + ud > e.uReserved;
    if (overReserve && (UINT64)left + shared < ud) {
      SysDebugPrintf(QDBG,
                     "__FmKelda4QuotaSet: Quota is Full for \"%s\"(%d), Current Using(%u), "
                     "Reserved(%u),new Request(%d), Available Shared(%u)\n",
                     gSorted.szQuotaEntrySortedNameList[h], (int)h, e.uAllocated, e.uReserved, d,
                     shared);
      SysSetLastError(ERR_QUOTA_EXCEEDED);
      return FALSE;
    }
    if (overReserve) shared -= ud - left;
    if (shared > gInitialShared || shared % kUnit != 0) goto invalid;
    gQuotaTable.uSharedSize = shared;
    e.uAllocated += ud;
  } else {
    UINT32 ud = (UINT32)(-(INT64)d);
    UINT32 newAlloc;
    if (ud > e.uAllocated) {
      newAlloc = 0;
      bDirty = TRUE;
    } else {
      newAlloc = e.uAllocated - ud;
    }
    if (e.uAllocated > e.uReserved)
      shared += newAlloc < e.uReserved ? e.uAllocated - e.uReserved : ud;
    if (shared > gInitialShared || shared % kUnit != 0) goto invalid;
    gQuotaTable.uSharedSize = shared;
    e.uAllocated = newAlloc;
  }
  e.bDirty = bDirty;
  return TRUE;
invalid:
  SysDebugPrintf(QDBG, "__FmKelda4QuotaSet: Invalid Shared area size(%u), initail size(%u)\n",
                 shared, gInitialShared);
  ASSERT(shared <= gInitialShared && shared % kUnit == 0);
  return FALSE;
}

BOOL __FmKelda4QuotaReset(HQuota h) {
  if (QuotaOff()) return TRUE;
  if (!ValidHandle(h)) {
    SysSetLastError(ERR_INVALID_PARAM);
    ASSERT(ValidHandle(h));
    return FALSE;
  }
  if (!gQuotaTable.quotaEntry[h].bDirty) {
    ASSERT(gQuotaTable.quotaEntry[h].bDirty);
    return FALSE;
  }
  gQuotaTable.quotaEntry[h].bDirty = FALSE;
  return TRUE;
}

void __FmKelda4QuotaClean() {
  if (QuotaOff()) return;
  for (int i = 0; i < gActive; ++i) gQuotaTable.quotaEntry[i].bDirty = FALSE;
}

UINT32 _FmKelda4QuotaCalculateAllocated4UnRegisterEntry(const char* szPathName) {
  if (szPathName == nullptr) {
    SysSetLastError(ERR_INVALID_PARAM);
    return 0;
  }
  UINT64 total = 0;
  BOOL bDir = FALSE;
  UINT32 size = 0;
  if (FmKelda4ExtraGetMedium()->pfStat(szPathName, &bDir, &size) < 0) return 0;
  if (!bDir) return RoundUp(size);
  WalkDir(szPathName, -1, &total);
  return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : (UINT32)total;
}

BOOL _FmKelda4QuotaIsRegisteredEntry(const char* szPathName) {
  if (QuotaOff() || szPathName == nullptr) return FALSE;
  char norm[FM_KELDA4_QUOTA_NAME_MAX * 2];
  NormalisePath(szPathName, norm, sizeof(norm));
  UINT32 len = (UINT32)std::strlen(norm);
  for (int i = 0; i < gActive; ++i) {
    const char* n = gSorted.szQuotaEntrySortedNameList[i];
    if (std::strcmp(n, norm) == 0) return TRUE;
    if (std::strncmp(n, norm, len) == 0 && (n[len] == '/' || (len == 1 && norm[0] == '/')))
      return TRUE;
  }
  return FALSE;
}

BOOL _FmKelda4QuotaGetAvailableSpace(const char* szPathName, FmEntryType entryType,
                                     FmQuotaStat* pQuotaStat) {
  if (szPathName == nullptr || pQuotaStat == nullptr ||
      (entryType != FM_FILE_TYPE && entryType != FM_DIR_TYPE)) {
    SysDebugPrintf(QDBG, "_FmKelda4QuotaGetAvailableSpace : Invalid parameter input\n");
    SysSetLastError(ERR_INVALID_PARAM);
    ASSERT(szPathName != NULL);
    ASSERT(entryType == FM_FILE_TYPE || entryType == FM_DIR_TYPE);
    return FALSE;
  }
  __FmLock();
  BOOL ok = GetAvailableSpaceLocked(szPathName, entryType, pQuotaStat);
  __FmUnlock();
  return ok;
}

void __FmKelda4QuotaShutdown() {
  if (QuotaOff()) return;
  SysDebugPrintf(QINFO, "__FmKelda4QuotaShutdown : Quota Manager Shut down\n");
  SysDebugPrintf(QINFO, "__FmKelda4QuotaShutdown : Reserved total (%u), Remaining shared (%u)\n",
                 gQuotaTable.uQuotaSum, gQuotaTable.uSharedSize);
  for (int i = 0; i < gActive; ++i) {
    const __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[i];
    SysDebugPrintf(QINFO, "__FmKelda4QuotaShutdown : \"%s\" Reserved(%u) Allocated(%u)%s\n",
                   gSorted.szQuotaEntrySortedNameList[i], e.uReserved, e.uAllocated,
                   e.bDirty ? " DIRTY" : "");
  }
  UINT64 fr = 0, used = 0;
  UINT32 cluster = 0;
  if (MainVolumeStat(&fr, &used, &cluster))
    SysDebugPrintf(QINFO, "__FmKelda4QuotaShutdown : Volume used (%llu), free (%llu)\n",
                   (unsigned long long)used, (unsigned long long)fr);
}

void __FmKelda4QuotaReCalculate() {
  if (QuotaOff() || OsGetCurrentTask() < 0) return;
  UINT32 now = gQuotaTable.uSharedSize;
  if (now >= gRememberedShared) {
    gRememberedShared = now;
    return;
  }
  UINT32 drop = gRememberedShared - now;
  if (gRememberedShared > kRecalcLargeShared && drop <= kRecalcLargeDrop) return;
  gTableHandle = CreateTable();
  gRememberedShared = gQuotaTable.uSharedSize;
}

void __FmKelda4QuotaRestore() {
  if (!SysGetQuotaUsed()) return;
  if (gQuotaTable.uMagicCode != FM_KELDA4_QUOTA_MAGIC_CODE) {
    SysDebugPrintf(QDBG,
                   "__FmKelda4QuotaRestore: Different Magic Code(0x%x) with QuotaMagic(0x%x)\n",
                   gQuotaTable.uMagicCode, FM_KELDA4_QUOTA_MAGIC_CODE);
    ASSERT(gQuotaTable.uMagicCode == FM_KELDA4_QUOTA_MAGIC_CODE);
    gTableHandle = CreateTable();
    if (gTableHandle == -1) {
      _SysSaveAssertMsg("__FmKelda4QuotaRestore : Cannot create new quota file. Restore Failed\n");
      ASSERT(gTableHandle != -1);
    }
    return;
  }
  if (gActive > QUOTA_ENTRY_MAX) {
    ASSERT(gActive <= QUOTA_ENTRY_MAX);
    return;
  }
  if (QuotaOff()) return;
  for (int i = 0; i < gActive; ++i) {
    __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[i];
    if (!e.bDirty) continue;
    e.bDirty = FALSE;
    UINT32 c = CalculateAllocatedForEntry(i);
    UINT32 a = e.uAllocated, r = e.uReserved;
    if (c == a) {
      SysDebugPrintf(QDBG, "__FmKelda4QuotaRestore: Just clear dirty bit and go\n");
      continue;
    }
    const char* where = c < a ? (a <= r   ? "shrunk inside the reserved area"
                                 : c >= r ? "shrunk inside the shared area"
                                          : "shrunk across both areas")
                              : (c <= r   ? "grew inside the reserved area"
                                 : a >= r ? "grew inside the shared area"
                                          : "grew across both areas");
    SysDebugPrintf(QDBG, "__FmKelda4QuotaRestore: \"%s\" %s (%u -> %u)\n",
                   gSorted.szQuotaEntrySortedNameList[i], where, a, c);
    UINT32 usedBefore = a > r ? a : r;
    UINT32 usedAfter = c > r ? c : r;
    if (usedBefore != usedAfter) {
      ASSERT(gQuotaTable.uSharedSize <= gInitialShared);
      INT64 shared = (INT64)gQuotaTable.uSharedSize + usedBefore - usedAfter;
      gQuotaTable.uSharedSize = shared < 0 ? 0 : (UINT32)shared;
    }
    e.uAllocated = c;
    SysDebugPrintf(QDBG,
                   "__FmKelda4QuotaRestore: Recovery for entry \"%s\"(%d) is done successfully. "
                   "Memory and Quota file(%d) was synchronized\n",
                   gSorted.szQuotaEntrySortedNameList[i], i, (int)gTableHandle);
  }
}

void _FmKelda4QuotaRemoveQuotaFile() {
  SysDebugPrintf(QDBG,
                 "__FmKelda4QuotaInit : Cannot Read Quota File. It is Corrupted!. readLen is (%u), "
                 "Size of Quota Table is (%d)\n",
                 0u, 1152);
  SysSetQuotaUsed(FALSE);
  SysDebugPrintf(
      QDBG,
      "_FmKelda4QuotaRemoveQuotaFile : [Full reset] kelda4QuotaFile is removed and Quota "
      "is disable. System should be reboot. \n");
}

HQuota _FmGetQuotaHandle() { return gTableHandle; }

void __FmKelda4QuotaPrintInfo(UINT32 code, HQuota h) {
  if (!ValidHandle(h)) {
    SysDebugPrintf(code, "__FmKelda4QuotaPrintInfo: invalid quota handle(%d)\n", (int)h);
    return;
  }
  const __FmKelda4QuotaEntry& e = gQuotaTable.quotaEntry[h];
  SysDebugPrintf(code,
                 "__FmKelda4QuotaPrintInfo: \"%s\" Allocated(%u) Reserved(%u) Shared(%u) Initial "
                 "Shared(%u)\n",
                 gSorted.szQuotaEntrySortedNameList[h], e.uAllocated, e.uReserved,
                 gQuotaTable.uSharedSize, gInitialShared);
}

void __FmKelda4QuotaMakeEntryFull(UINT32 code, HQuota h, UINT32 uRemainSize) {
  if (!ValidHandle(h)) {
    SysDebugPrintf(code, "__FmKelda4QuotaMakeEntryFull: invalid quota handle(%d)\n", (int)h);
    return;
  }
  UINT32 remain = RemainingFor(h);
  if (uRemainSize > remain) {
    SysDebugPrintf(code,
                   "__FmKelda4QuotaMakeEntryFull: Failed to make full. Wanted Remaining Size(%u), "
                   "but current Remain Size(%u)\n",
                   uRemainSize, remain);
    return;
  }
  UINT32 fill = remain - uRemainSize;
  UINT32 shared = gQuotaTable.uSharedSize;
  UINT32 toShared = fill < shared ? fill : shared;
  UINT32 toFolder = fill - toShared;
  BOOL ok = TRUE;
  if (toShared > 0) ok = WriteGarbage("/User/kelda4SharedQuotaGarbageFile", toShared);
  if (ok && toFolder > 0) {
    char path[FM_KELDA4_QUOTA_NAME_MAX + 32];
    std::snprintf(path, sizeof(path), "%s/kelda4QuotaGarbageFile", gSortedSpelling[h]);
    ok = WriteGarbage(path, toFolder);
  }
  SysDebugPrintf(code, "__FmKelda4QuotaMakeEntryFull: \"%s\" filled %u bytes (%s), remain (%u)\n",
                 gSorted.szQuotaEntrySortedNameList[h], fill, ok ? "done" : "failed",
                 RemainingFor(h));
}

void __FmKelda4QuotaCleanEntry(UINT32 code, HQuota h) {
  if (!ValidHandle(h)) {
    SysDebugPrintf(code, "__FmKelda4QuotaCleanEntry: invalid quota handle(%d)\n", (int)h);
    return;
  }
  char path[FM_KELDA4_QUOTA_NAME_MAX + 32];
  std::snprintf(path, sizeof(path), "%s/kelda4QuotaGarbageFile", gSortedSpelling[h]);
  BOOL a = FmRemoveFile("/User/kelda4SharedQuotaGarbageFile");
  BOOL b = FmRemoveFile(path);
  SysDebugPrintf(code, "__FmKelda4QuotaCleanEntry: shared garbage(%d) folder garbage(%d)\n", a, b);
}

INT32 __FmKelda4QuotaWriteDifference(UINT32 size, UINT32 position, UINT32 len) {
  if (len == 0) return 0;
  UINT64 last = (UINT64)position + len - 1;
  if (size == 0) return (INT32)RoundUp(len);
  UINT64 coveredEnd = (UINT64)RoundUp(size);  // first byte beyond the file's last unit
  if (last < coveredEnd) return 0;
  return (INT32)((last / kUnit * kUnit) - ((UINT64)(size - 1) / kUnit * kUnit));
}

INT32 __FmKelda4QuotaTruncateDifference(UINT32 size, UINT32 newLen) {
  return (INT32)((INT64)RoundUp(newLen) - (INT64)RoundUp(size));
}

BOOL __FmKelda4QuotaMoveCharge(const char* szOld, const char* szNew, UINT32 moved, HQuota* phOld,
                               HQuota* phNew) {
  HQuota hOld = __FmKelda4QuotaGetID(szOld);
  HQuota hNew = __FmKelda4QuotaGetID(szNew);
  if (phOld) *phOld = hOld;
  if (phNew) *phNew = hNew;
  INT32 d = (INT32)RoundUp(moved);
  if (hOld == hNew || d == 0 || QuotaOff()) return TRUE;
  if (hOld >= 0 && !__FmKelda4QuotaSet(hOld, -d, TRUE)) return FALSE;
  if (hNew >= 0 && !__FmKelda4QuotaSet(hNew, d, TRUE)) {
    UINT32 err = SysGetLastError();
    if (hOld >= 0) __FmKelda4QuotaSet(hOld, d, FALSE);
    SysDebugPrintf(QDBG, "OemFmKelda4MoveFile: New File\"%s\" Quota Problem\n", szNew);
    SysSetLastError(err);
    return FALSE;
  }
  return TRUE;
}

BOOL __FmKelda4QuotaMoveUndo(HQuota hOld, HQuota hNew, UINT32 moved) {
  INT32 d = (INT32)RoundUp(moved);
  if (hOld == hNew || d == 0 || QuotaOff()) return TRUE;
  BOOL ok = TRUE;
  if (hNew >= 0) ok = __FmKelda4QuotaSet(hNew, -d, FALSE) && ok;
  if (hOld >= 0) ok = __FmKelda4QuotaSet(hOld, d, FALSE) && ok;
  return ok;
}

const _FmKelda4QuotaTable* __FmKelda4QuotaGetTable() { return &gQuotaTable; }
const char* __FmKelda4QuotaGetName(HQuota h) {
  return ValidHandle(h) ? gSorted.szQuotaEntrySortedNameList[h] : nullptr;
}
