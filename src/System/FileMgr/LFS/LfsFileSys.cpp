// The read-only image file system's core (see LfsFileSys.h): volume set-up
// from the root header, directory records, path decomposition and lookup
// with the four-slot directory offset cache, the open-file and
// open-directory tables, reads, seeks, listings, stat and the current
// directory.
//
// Every read of the image goes through __LfsImageRead (a copy) or
// __LfsImageBytes (in place), which bound the range by the image's size
// before the image windows read it through the CPU, so the demand pager
// fills the pages it touches.
//
// Relies on the image windows, the image decompressors (opened here, so
// that the pager decompresses the two compressed images, whose lengths it
// reads from gLfsCompInfo and gLfsRCSCompInfo) and the system base.
#include "LfsFileSys.h"

#include <cstdio>
#include <cstring>

#include "DaderCodec.h"
#include "LfsImageWindow.h"

// ---- Module state -----------------------------------------------------------------------
LfsSystem gLfsSystem[LFS_VOLUME_MAX];
// Nearly all functions below reach volume state through this pointer, so they act on whichever
// volume was selected last. __LfsSetCurrentVolume moves it together with gLfsCurrentVolume;
// LfsChangeBaseAddress borrows it for a moment and puts it back.
LfsSystem* pFs = &gLfsSystem[LFS_VOL_0];
LfsVolume gLfsCurrentVolume = LFS_VOL_0;
// Set and cleared only by LfsMountVol and LfsUnmountVol. It is separate from bPartitionActive,
// which records that LfsInitialize found a usable image.
BOOL gbLfsMounted[LFS_VOL_MAX];
BOOL pbIsActiveVolume[LFS_VOL_MAX] = {TRUE, TRUE, TRUE};
// TRUE means the decompressors still have to be opened. LfsInitialize clears it after the first
// set-up, so the volumes handled later in the loop do not open them again, and LfsShutDown sets it
// back.
BOOL gbDaderDataCompInit = TRUE;
// One cache serves all volumes. Component 0 of each key is the root name, and the volumes have
// different root names, so an entry of one volume cannot match a path of another.
LfsDirCache gLfsCache;

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);
constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FILEMGR);

// Indexed by LfsVolume, like the two tables below; the three must stay in the same order.
constexpr UINT32 kVolumeBase[LFS_VOL_MAX] = {LFS_VOL0_BASE_ADDR, LFS_VOL1_BASE_ADDR,
                                             LFS_VOL2_BASE_ADDR};
// The root name each volume's header must carry. LfsInitialize leaves a volume inactive when the
// name differs, and path lookup compares component 0 with the name read from the header.
const char* const kRootName[LFS_VOL_MAX] = {"FS", "SystemQVX", "System"};
const char kPartitionLetter[LFS_VOL_MAX] = {'A', 'B', 'C'};

// The path being resolved: its components and the index of the last one
// (-1 while empty).
char gLfsDecomposedPath[LFS_PATHDEPTH_MAX][LFS_FILE_NAME_MAX];
// The cache functions refuse to work while this is negative, so a failed decomposition cannot be
// used as a cache key.
int gLfsDecomposedDepth = -1;

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter: bytes 34 12 00 00 give 0x1234.
UINT32 Le32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}

// Copies a name field of `width` bytes: up to its NUL, never past the field.
void CopyName(char* dst, const UINT8* src, size_t width) {
  // strnlen stops at the field's end, so a name that fills the field without a NUL is still copied
  // whole. The terminator is then written at dst[n], which means dst needs width + 1 bytes in that
  // case.
  size_t n = strnlen(reinterpret_cast<const char*>(src), width);
  memcpy(dst, src, n);
  dst[n] = '\0';
}

// Saves the message before raising the assertion, so that the text is already recorded if the
// assertion does not return. The condition has been tested by then, hence the constant FALSE;
// exprText supplies the expression to show.
void AssertMsg(BOOL cond, const char* exprText, const char* msg) {
  if (cond) return;
  _SysSaveAssertMsg("%s", msg);
  ASSERT_TEXT(FALSE, exprText);
}

// Works in unsigned arithmetic, so adding 3 to the largest INT32 does not overflow. Examples: 5
// gives 8, 8 stays 8, and zero or a negative size gives 0.
UINT32 RoundUp4(INT32 n) { return n <= 0 ? 0u : ((UINT32)n + 3u) & ~3u; }

// Bytes of the image that may be read from base: its declared size, not
// beyond the window when the base is a window.
UINT32 ImageLimit(UINT32 uBase, UINT32 uTotal) {
  // A window size of 0 means base is not a window, and the declared size is then used alone. With
  // a window of 0x400000 bytes, a declared size of 0x500000 is cut to 0x400000, while 0x300000 is
  // kept.
  UINT32 w = LfsWindowSize(uBase);
  return (w != 0 && uTotal > w) ? w : uTotal;
}

// ---- Directory records ----------------------------------------------------------------------
BOOL LfsReadDirByOffset(UINT32 nDirOffset, LfsDirEntry* pDirEntry) {
  if (!REQUIRE_TEXT(nDirOffset % 4 == 0 && pDirEntry != nullptr,
                    "nDirOffset % 4 == 0 && pDirEntry != NULL"))
    return FALSE;
  const UINT32 base = pFs->bootRecord.nBaseAddr;
  // Keeps base + nDirOffset from wrapping round 32 bits. With a base of 0xF0000000, the largest
  // offset let through is 0x0FFFFFFF.
  if (nDirOffset > 0xFFFFFFFFu - base) return FALSE;
  UINT8 p[LFS_DIR_ENTRY_PARTIAL_SIZE];
  if (!__LfsImageRead(base + nDirOffset, p, sizeof(p))) {
    SysDebugPrintf(kDbgErr, "__LfsReadDirByOffset: dir offset (0x%x) is outside the image\n",
                   nDirOffset);
    return FALSE;
  }
  INT32 nParent = (INT32)Le32(p);
  INT32 nSub = (INT32)Le32(p + 4);
  INT32 nFile = (INT32)Le32(p + 8);
  // The counts are read as signed values, so a damaged count such as 0xFFFFFFFF appears as -1 and
  // is refused here. The row loops and address sums further on rely on counts that are neither
  // negative nor above these limits.
  if (nFile > LFS_FILES_IN_A_DIR_MAX || nSub > LFS_SUBDIRS_IN_A_DIR_MAX || nFile < 0 || nSub < 0) {
    SysDebugPrintf(kDbgErr,
                   "__LfsReadDirByOffset: Number of files(%d) or sub dirs(%d) are too big. "
                   "Something is wrong in dir offset (0x%x)\n",
                   (int)nFile, (int)nSub, nDirOffset);
    return FALSE;
  }
  // The counted rows must lie inside the image.
  UINT64 rowsEnd = (UINT64)nDirOffset + LFS_DIR_ENTRY_PARTIAL_SIZE +
                   (UINT64)nSub * LFS_SUBDIRHEADER_SIZE + (UINT64)nFile * LFS_FILE_HEADER_SIZE;
  // The sum is made in 64 bits so that it cannot wrap and slip under the limit. An end exactly
  // equal to the limit is accepted, because rowsEnd is the offset just past the last row.
  if (rowsEnd > pFs->uImageLimit) {
    SysDebugPrintf(kDbgErr,
                   "__LfsReadDirByOffset: rows of dir offset (0x%x) run past the image end (%u)\n",
                   nDirOffset, pFs->uImageLimit);
    return FALSE;
  }
  pDirEntry->nParentPosition = nParent;
  pDirEntry->nNumSubDir = nSub;
  pDirEntry->nNumFile = nFile;
  // These are absolute image addresses, not offsets, so they are valid only for the base in force
  // now. LfsChangeBaseAddress reads the stored entries again for this reason.
  pDirEntry->pSubDirGroup = base + nDirOffset + LFS_DIR_ENTRY_PARTIAL_SIZE;
  pDirEntry->pFileGroup = pDirEntry->pSubDirGroup + LFS_SUBDIRHEADER_SIZE * (UINT32)nSub;
  pDirEntry->nPosition = nDirOffset;
  pDirEntry->nSize = 0;
  return TRUE;
}

// Decodes one row into a local buffer first, so the row's address needs no alignment and *pRow is
// left untouched when the read fails.
BOOL ReadSubDirRow(UINT32 uAddr, LfsSubDirInfo* pRow) {
  UINT8 p[LFS_SUBDIRHEADER_SIZE];
  if (!__LfsImageRead(uAddr, p, sizeof(p))) return FALSE;
  CopyName(pRow->szDirName, p, LFS_FILE_NAME_MAX);
  pRow->nPosition = Le32(p + LFS_OFFSET_POSITION_IN_SUBDIRHEADER);
  return TRUE;
}

// Same scheme as ReadSubDirRow. The size is kept signed and is not judged here: LfsReadFileHeader
// rejects a negative one, and LfsReadDir reports it as 0.
BOOL ReadFileRow(UINT32 uAddr, LfsFileHeader* pRow) {
  UINT8 p[LFS_FILE_HEADER_SIZE];
  if (!__LfsImageRead(uAddr, p, sizeof(p))) return FALSE;
  CopyName(pRow->szName, p + LFS_OFFSET_NAME_IN_FILEHEADER, LFS_FILE_NAME_MAX);
  pRow->uStartPoint = Le32(p + LFS_OFFSET_STARTPOS_IN_FILEHEADER);
  pRow->nSize = (INT32)Le32(p + LFS_OFFSET_SIZE_IN_FILEHEADER);
  return TRUE;
}

// Searches the sub-directory rows (or the file rows) of pDir for an exact
// name. TRUE with the record offset (or the file row) when found.
BOOL LfsFindNextOffsetInDir(const LfsDirEntry* pDir, const char* szName, LfsElementType type,
                            UINT32* pOffset, LfsFileHeader* pFileRow) {
  // The element type picks the table, so a directory and a file of the same name in one parent are
  // told apart by what the caller asks for.
  const UINT32 rows = type == LFS_ELEMENT_DIR ? pDir->pSubDirGroup : pDir->pFileGroup;
  if (rows == 0) {
    AssertMsg(FALSE, "pSub != NULL", "__LfsFindNextOffsetInDir : pSub is NULL. \n");
    return FALSE;
  }
  if (type == LFS_ELEMENT_DIR) {
    for (INT32 i = 0; i < pDir->nNumSubDir; ++i) {
      LfsSubDirInfo row;
      // A row that cannot be read ends the search with the same FALSE as a missing name; callers
      // cannot tell the two apart.
      if (!ReadSubDirRow(pDir->pSubDirGroup + (UINT32)i * LFS_SUBDIRHEADER_SIZE, &row))
        return FALSE;
      if (strcmp(row.szDirName, szName) == 0) {
        *pOffset = row.nPosition;
        return TRUE;
      }
    }
    return FALSE;
  }
  for (INT32 i = 0; i < pDir->nNumFile; ++i) {
    LfsFileHeader row;
    if (!ReadFileRow(pDir->pFileGroup + (UINT32)i * LFS_FILE_HEADER_SIZE, &row)) return FALSE;
    if (strcmp(row.szName, szName) == 0) {
      // Optional output: LfsFindOffsetByPath needs only the offset and passes nullptr, while
      // LfsReadFileHeader takes the whole row for its start and size.
      if (pFileRow != nullptr) *pFileRow = row;
      *pOffset = row.uStartPoint;
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Paths -------------------------------------------------------------------------------------
void ClearDecomposed() {
  memset(gLfsDecomposedPath, 0, sizeof(gLfsDecomposedPath));
  gLfsDecomposedDepth = -1;
}

// Joins the current directory and a relative path with one '/': "/FS/a" and "b" give "/FS/a/b".
// The result with its NUL takes at most LFS_PATH_LEN_MAX bytes, and szAbs must have room for that.
// On failure szAbs is not written, so callers must not use it.
BOOL LfsMakeAbsolute(const char* szRelativePath, char* szAbs) {
  if (szRelativePath[0] == '\0') {
    AssertMsg(FALSE, "szRelativePath[0] != '\\0'",
              "__LfsMakeAbsolute : szRelativePath is null string.\n");
    return FALSE;
  }
  size_t len = strlen(pFs->szCurDirNameInAbs) + 1 + strlen(szRelativePath);
  if (len > LFS_PATH_LEN_MAX - 1) {
    SysDebugPrintf(kDbgErr,
                   "__LfsMakeAbsolute : Too Long full Path name, path length is over MAX:(%d)\n",
                   LFS_PATH_LEN_MAX);
    return FALSE;
  }
  size_t cur = strlen(pFs->szCurDirNameInAbs);
  memcpy(szAbs, pFs->szCurDirNameInAbs, cur);
  szAbs[cur] = '/';
  memcpy(szAbs + cur + 1, szRelativePath, strlen(szRelativePath) + 1);
  return TRUE;
}

// Splits a path into gLfsDecomposedPath; the number of components, 0 on
// failure.
int LfsDecomposePath(const char* szPath) {
  // Cleared before anything can fail, so an early return leaves no components of the previous path
  // behind for the cache functions to use.
  ClearDecomposed();
  char abs[LFS_PATH_LEN_MAX + 1];
  if (szPath[0] != '/') {
    if (!LfsMakeAbsolute(szPath, abs)) return 0;
  } else {
    size_t len = strnlen(szPath, LFS_PATH_LEN_MAX);
    if (len >= (size_t)LFS_PATH_LEN_MAX) {
      SysDebugPrintf(kDbgErr, "__LfsAnalysePath: Too long(%d) Path string length\n",
                     (int)strlen(szPath));
      return 0;
    }
    memcpy(abs, szPath, len + 1);
  }
  size_t len = strlen(abs);
  if (len == 0) {
    AssertMsg(FALSE, "absPath[0] != '\\0'", "__LfsDecomposePath : absPath is null string. \n");
    return 0;
  }
  // One trailing slash is tolerated: "/FS/a/" is treated as "/FS/a". The length test keeps "/"
  // itself, which then fails below because its only component is empty.
  if (len > 1 && abs[len - 1] == '/') abs[--len] = '\0';
  int n = 0;
  // Skips the leading '/'. For "/FS/a/b" the loop stores "FS", "a" and "b", returns 3 and leaves
  // the last index at 2.
  const char* p = abs + 1;
  for (;;) {
    const char* slash = strchr(p, '/');
    size_t clen = slash != nullptr ? (size_t)(slash - p) : strlen(p);
    BOOL bLast = slash == nullptr;
    // Tested before the copy, so n is always a valid row of gLfsDecomposedPath when the component
    // is written.
    if (n >= LFS_PATHDEPTH_MAX) {
      SysDebugPrintf(kDbgErr, "__LfsAnalysePath: Too deep path structure. Depth is (%d)\n", n + 1);
      ClearDecomposed();
      return 0;
    }
    // An empty component comes from a doubled slash, as in "/FS//a". Such a path is refused, not
    // collapsed.
    if (clen == 0) {
      SysDebugPrintf(kDbgErr,
                     "__LfsAnalysePath: Wrong Path name: abs Name = \"%s\",szPath = \"%s\"\n", abs,
                     szPath);
      ClearDecomposed();
      return 0;
    }
    // The component must be shorter than the row so that its NUL fits too.
    if (clen >= (size_t)LFS_FILE_NAME_MAX) {
      if (bLast)
        SysDebugPrintf(kDbgErr, "__LfsAnalysePath: Too long path name.length is (%d)\n", (int)clen);
      else
        SysDebugPrintf(kDbgErr, "__LfsAnalysePath: Too long path name. name length is (%d)\n",
                       (int)clen);
      ClearDecomposed();
      return 0;
    }
    memcpy(gLfsDecomposedPath[n], p, clen);
    gLfsDecomposedPath[n][clen] = '\0';
    ++n;
    if (bLast) break;
    p = slash + 1;
  }
  // Set only after the whole path has been split, which is what makes the components usable as a
  // cache key.
  gLfsDecomposedDepth = n - 1;
  return n;
}

// ---- Directory offset cache --------------------------------------------------------------------
BOOL CacheUsable(const char* who) {
  if (gLfsDecomposedDepth < 0 || gLfsDecomposedPath[0][0] == '\0') {
    SysDebugPrintf(kDbgErr, "%s: global path variable is not initialized\n", who);
    return FALSE;
  }
  return TRUE;
}

BOOL SlotMatches(const __LfsDirOffsetCache& s, int depth, LfsElementType type) {
  // Depth and type are part of the key. An entry for "/FS/a" does not answer for "/FS/a/b",
  // although its components match the start of that path.
  if (!s.bUsed || s.depth != depth || s.elementType != type) return FALSE;
  for (int i = 0; i <= depth; ++i)
    if (strcmp(s.szName[i], gLfsDecomposedPath[i]) != 0) return FALSE;
  return TRUE;
}

// Offset cached for components 0..depth of the decomposed path; 0 on a miss.
UINT32 LfsGetCache(int depth, LfsElementType type) {
  if (!CacheUsable("__LfsGetCache")) return 0;
  if (depth >= LFS_PATHDEPTH_MAX) {
    SysDebugPrintf(kDbgErr, "__LfsGetCache : wrong path in global path name. Depth over\n");
    return 0;
  }
  // Negative depths count as a plain miss, without a message.
  if (depth < 0) return 0;
  for (int k = 0; k < LFS_DIR_CACHE_SIZE; ++k) {
    // The search starts at the slot used last and wraps round, so repeated lookups of the same
    // directory match on the first try.
    int slot = (gLfsCache.currentPos + k) % LFS_DIR_CACHE_SIZE;
    __LfsDirOffsetCache& s = gLfsCache.dirCache[slot];
    if (SlotMatches(s, depth, type)) {
      gLfsCache.currentPos = slot;
      // Marks the slot as recently used, which spares it once when LfsInsertCache next looks for a
      // slot to replace.
      s.victimValue = 1;
      return s.offset;
    }
  }
  return 0;
}

// Stores the offset under components 0..depth of the path decomposed last, so it must be called
// before another path is split. Callers do not pass offset 0, since LfsGetCache returns 0 for a
// miss.
void LfsInsertCache(int depth, LfsElementType type, UINT32 offset) {
  if (!CacheUsable("__LfsInsertCache")) return;
  if (depth >= LFS_PATHDEPTH_MAX || depth < 0) {
    SysDebugPrintf(kDbgErr, "__LfsInsertCache : wrong path in global path name. Depth over\n");
    return;
  }
  // Second chance: skip (and clear) slots whose victim bit is set.
  int victim = (gLfsCache.currentPos + 1) % LFS_DIR_CACHE_SIZE;
  // Ends even when all bits are set, because each pass clears one and the search then comes back
  // to a cleared slot. Example with four slots and currentPos 1: if slots 2 and 3 are marked and
  // slot 0 is not, both marks are cleared and slot 0 is replaced.
  while (gLfsCache.dirCache[victim].victimValue) {
    gLfsCache.dirCache[victim].victimValue = 0;
    victim = (victim + 1) % LFS_DIR_CACHE_SIZE;
  }
  for (int k = 0; k < LFS_DIR_CACHE_SIZE; ++k) {
    // The same key is never stored twice; an existing entry stays as it is and only becomes the
    // current slot.
    if (SlotMatches(gLfsCache.dirCache[k], depth, type)) {
      gLfsCache.currentPos = k;
      return;
    }
  }
  __LfsDirOffsetCache& s = gLfsCache.dirCache[victim];
  // The slot is marked unused while it is rewritten and used again only at the end, so a
  // half-filled slot cannot match.
  s.bUsed = FALSE;
  memset(s.szName, 0, sizeof(s.szName));
  for (int i = 0; i <= depth; ++i) memcpy(s.szName[i], gLfsDecomposedPath[i], LFS_FILE_NAME_MAX);
  s.offset = offset;
  s.depth = depth;
  s.elementType = type;
  s.hashValue = 0;
  s.victimValue = 1;
  s.bUsed = TRUE;
  gLfsCache.currentPos = victim;
}

void ClearCache() {
  memset(&gLfsCache, 0, sizeof(gLfsCache));
  gLfsCache.currentPos = 0;
}

// Offset of the directory (or the data of the file) at szPath; 0 when not
// found.
UINT32 LfsFindOffsetByPath(const char* szPath, LfsElementType type) {
  // This also sets the global components that the cache calls below use as their key. Any other
  // lookup replaces them.
  int n = LfsDecomposePath(szPath);
  if (n == 0) {
    SysDebugPrintf(kDbgErr, "__LfsFindOffsetByPath: Wrong path name \"%s\"\n", szPath);
    return 0;
  }
  // Component 0 must name the current volume's root, so full paths look like "/FS/a" on the first
  // volume. A path that belongs to another volume is refused here.
  if (strcmp(gLfsDecomposedPath[0], pFs->bootRecord.szRootName) != 0) {
    SysDebugPrintf(kDbgErr,
                   "__LfsFindOffsetByPath: Wrong root path name: Search Name \"%s\", Parsed name "
                   "\"%s\", LFS root name \"%s\"\n",
                   szPath, gLfsDecomposedPath[0], pFs->bootRecord.szRootName);
    return 0;
  }
  if (n == 1) {
    if (type == LFS_ELEMENT_FILE) {
      SysDebugPrintf(kDbgErr, "__LfsFindOffsetByPath : root element must be DIR type\n");
      return 0;
    }
    // The root needs no search and is never put in the cache; its offset comes from the boot
    // record.
    return pFs->bootRecord.nRootOffset;
  }
  // Three attempts follow, cheapest first: the full path in the cache, its parent in the cache,
  // then a walk from the root. Offset 0 can serve as the miss value because the root header lies
  // at the start of the image and directory records come after it.
  UINT32 off = LfsGetCache(n - 1, type);
  if (off != 0) return off;
  LfsDirEntry dir;
  // When n is 2 the parent is the root, which is not cached, so this misses and the walk below
  // reads the root record.
  UINT32 parent = LfsGetCache(n - 2, LFS_ELEMENT_DIR);
  if (parent != 0) {
    if (!LfsReadDirByOffset(parent, &dir)) {
      SysDebugPrintf(kDbgErr,
                     "__LfsFindOffsetByPath: cannot find parent dir of directory\"%s\" by cached "
                     "offset (%u)\n",
                     szPath, parent);
      return 0;
    }
    // Only the parent's rows are searched here. The offset found this way is returned without
    // being added to the cache.
    if (LfsFindNextOffsetInDir(&dir, gLfsDecomposedPath[n - 1], type, &off, nullptr)) return off;
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return 0;
  }
  if (!LfsReadDirByOffset(pFs->bootRecord.nRootOffset, &dir)) return 0;
  // Each step finds component i in the directory read by the step before. For the directory
  // "/FS/a/b", i = 1 finds "a" in the root and caches "/FS/a"; i = 2 finds "b" and caches
  // "/FS/a/b". A later lookup of "/FS/a/c" then starts from the cached parent.
  for (int i = 1; i < n; ++i) {
    // Only the last component may be of the requested type; the ones before it have to be
    // directories.
    LfsElementType rowType = (i == n - 1) ? type : LFS_ELEMENT_DIR;
    if (!LfsFindNextOffsetInDir(&dir, gLfsDecomposedPath[i], rowType, &off, nullptr)) {
      SysSetLastError(FMERR_ENT_NOT_FOUND);
      return 0;
    }
    if (off != 0) LfsInsertCache(i, type, off);
    if (i < n - 1 && !LfsReadDirByOffset(off, &dir)) {
      SysDebugPrintf(kDbgErr, "__LfsFindOffsetByPath: cannot find directory\"%s\" by offset (%u)\n",
                     szPath, off);
      return 0;
    }
  }
  return off;
}

// Lets open and stat tell a missing file from one whose row points outside the image: the first
// becomes a not-found error, or a try as a directory in stat, the second FMERR_PANIC.
enum HeaderResult { HDR_FOUND, HDR_NOT_FOUND, HDR_BAD_PARAM, HDR_DAMAGED };

// Finds the file row of szPath (absolute or relative to the current
// directory). Files are never cached.
HeaderResult LfsReadFileHeader(const char* szPath, LfsFileHeader* pHeader) {
  char abs[LFS_PATH_LEN_MAX + 1];
  // An empty path is not handed to LfsMakeAbsolute, which would raise an assertion; it becomes an
  // empty abs and is reported as HDR_BAD_PARAM below.
  if (szPath[0] != '/') {
    if (szPath[0] != '\0' && !LfsMakeAbsolute(szPath, abs)) {
      SysDebugPrintf(kDbgErr, "__LfsReadFileHeader : Non valid Path. May be too long: \"%s\"\n",
                     szPath);
      return HDR_NOT_FOUND;
    }
    if (szPath[0] == '\0') abs[0] = '\0';
  } else {
    if (strnlen(szPath, LFS_PATH_LEN_MAX) >= (size_t)LFS_PATH_LEN_MAX) return HDR_NOT_FOUND;
    strcpy(abs, szPath);
  }
  size_t len = strlen(abs);
  if (len == 0) {
    SysDebugPrintf(kDbgErr, "__LfsReadFileHeader: parameter(szParent) cannot be NULL\n");
    return HDR_BAD_PARAM;
  }
  if (len > 1 && abs[len - 1] == '/') abs[--len] = '\0';
  char* slash = strrchr(abs, '/');
  // A slash at the very start means the path has one component, the root name. The root is a
  // directory, so no file can match: "/FS" ends here, and LfsReadFileStat goes on to treat it as a
  // directory.
  if (slash == nullptr || slash == abs) return HDR_NOT_FOUND;
  *slash = '\0';
  // Points into the local abs and not into the decomposed path, because the parent lookup below
  // overwrites those global components.
  const char* name = slash + 1;
  char parent[LFS_PATH_LEN_MAX + 1];
  strcpy(parent, abs);
  // Only the parent goes through the path lookup, so the cache helps with the directories while
  // the file row is read from the image each time.
  UINT32 off = LfsFindOffsetByPath(parent, LFS_ELEMENT_DIR);
  if (off == 0) return HDR_NOT_FOUND;
  LfsDirEntry dir;
  if (!LfsReadDirByOffset(off, &dir)) {
    SysDebugPrintf(kDbgErr, "__LfsReadFileHeader : Failed at creation of parent dir entry\n");
    return HDR_NOT_FOUND;
  }
  UINT32 start = 0;
  if (!LfsFindNextOffsetInDir(&dir, name, LFS_ELEMENT_FILE, &start, pHeader)) return HDR_NOT_FOUND;
  // The file's bytes must lie inside the image.
  if (pHeader->nSize < 0 ||
      (UINT64)pHeader->uStartPoint + (UINT64)pHeader->nSize > pFs->uImageLimit) {
    SysDebugPrintf(kDbgErr,
                   "__LfsReadFileHeader : file \"%s\" (start %u, size %d) lies outside the image\n",
                   name, pHeader->uStartPoint, (int)pHeader->nSize);
    return HDR_DAMAGED;
  }
  return HDR_FOUND;
}

// Checks a path given to open, stat or list.
BOOL LfsCheckPathLen(const char* szPathName) {
  // Wants a non-null path that is shorter than LFS_PATH_LEN_MAX and contains at least one '/'. The
  // last part is measured separately from the whole, as names have their own limit.
  if (szPathName == nullptr) {
    AssertMsg(FALSE, "szPathName != NULL", "__LfsCheckPathLen : path string cannot be NULL\n");
    return FALSE;
  }
  size_t len = strnlen(szPathName, LFS_PATH_LEN_MAX);
  if (len >= (size_t)LFS_PATH_LEN_MAX) {
    _SysSaveAssertMsg("__LfsCheckPathLen : Too long input path name(%d), \"%.255s\"\n",
                      (int)strlen(szPathName), szPathName);
    ASSERT_TEXT(FALSE, "strlen(szPathName) < LFS_PATH_LEN_MAX");
    return FALSE;
  }
  const char* slash = strrchr(szPathName, '/');
  if (slash == nullptr) {
    SysDebugPrintf(kDbgErr, "__LfsCheckPathLen : Invalid file name \"%s\"\n", szPathName);
    return FALSE;
  }
  if (strlen(slash + 1) > (size_t)LFS_FILE_NAME_MAX) {
    SysDebugPrintf(
        kDbgErr, "__LfsCheckPathLen : too long file name(not path) for LFS, it's maximum is (%d)\n",
        LFS_FILE_NAME_MAX);
    return FALSE;
  }
  return TRUE;
}

// Checks the path's lengths and forms "/" + root name + path below the mount
// point; FALSE with FMERR_INVALID_PARAM when either fails.
BOOL MakeVolumePath(const char* szPathName, char* out, size_t size) {
  // Callers give paths without the root name. On the first volume "/a/b.txt" becomes
  // "/FS/a/b.txt", and "/" becomes "/FS/", whose trailing slash is dropped later so that it names
  // the root directory.
  if (!LfsCheckPathLen(szPathName)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  int n = snprintf(out, size, "/%s%s", pFs->bootRecord.szRootName, szPathName);
  // snprintf returns the length it wanted to write, so a value of size or more means the text was
  // cut. A cut path could name a different entry and is refused.
  if (n < 0 || (size_t)n >= size) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  return TRUE;
}

// ---- Open tables
// ---------------------------------------------------------------------------------
BOOL FileOpen(INT32 hFile) {
  if (hFile < 0 || hFile >= LFS_OPENFILE_MAX) {
    SysDebugPrintf(kDbgErr, "__LfsCheckOpenFile: file header (%d) is not valid\n", (int)hFile);
    return FALSE;
  }
  return pFs->openFileList[hFile].bUsed;
}

BOOL DirOpen(INT32 hDir) {
  if (hDir < 0 || hDir >= LFS_OPENDIR_MAX) {
    SysDebugPrintf(kDbgErr, "__LfsCheckOpenDir: Invalid directory handler(%d)\n", (int)hDir);
    return FALSE;
  }
  if (!pFs->openDirList[hDir].bUsed) {
    SysDebugPrintf(kDbgErr, "_LfsCheckOpendir: Handler (%d) is not used\n", (int)hDir);
    return FALSE;
  }
  return TRUE;
}

// Both info blocks are zeroed first and again if their header cannot be read, so a failure leaves
// zero lengths and not partly filled values. A failure of one image does not stop the set-up of
// the other.
void SetCompressInfo() {
  memset(&gLfsCompInfo, 0, sizeof(gLfsCompInfo));
  memset(&gLfsRCSCompInfo, 0, sizeof(gLfsRCSCompInfo));
  if (DaderDataDecompInit(LFS_DATA_COMP_FLASH_ADDR) == -1)
    SysDebugPrintf(kDbgErr, "__LfsSetCompressInfo : initialization fail \n");
  if (DaderDataDecomp_GetHeaderInfo(&gLfsCompInfo) == -1) {
    SysDebugPrintf(kDbgErr, "__LfsSetCompressInfo : getting compressed information fail \n");
    memset(&gLfsCompInfo, 0, sizeof(gLfsCompInfo));
  }
  if (DaderVAvivR_DecompInit(LFS_RSRC_COMP_FLASH_ADDR) == -1)
    SysDebugPrintf(kDbgErr, "__LfsSetCompressInfo : RSRC1 initialization fail \n");
  if (DaderVAvivR_Decomp_GetHeaderInfo(&gLfsRCSCompInfo) == -1) {
    SysDebugPrintf(kDbgErr, "__LfsSetCompressInfo : RSRC1 getting compressed information fail \n");
    memset(&gLfsRCSCompInfo, 0, sizeof(gLfsRCSCompInfo));
  }
}

}  // namespace

// ---- Volume selection ---------------------------------------------------------------------------
void __LfsSetCurrentVolume(LfsVolume v) {
  gLfsCurrentVolume = v;
  // Both variables must change together, since code may consult either of them.
  pFs = &gLfsSystem[v];
}

// Returns -1 for a partition that is not one of the three, which callers test before using the
// result as an index.
int __LfsVolumeOfPartition(FmPartitionType partition) {
  switch (partition) {
    case FM_PARTITION_LFS_A:
      return LFS_VOL_0;
    case FM_PARTITION_LFS_B:
      return LFS_VOL_1;
    case FM_PARTITION_LFS_C:
      return LFS_VOL_2;
    default:
      return -1;
  }
}

BOOL __LfsSetCurrentVolumeByPartition(FmPartitionType partition) {
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysDebugPrintf(
        kDbgErr,
        "__LfsSetCurrentVolumeByPartition: Invalid partition for LFS, input partition is "
        "(%d)\n",
        (int)partition);
    SysSetLastError(FMERR_PANIC);
    CHECK_TEXT(FALSE, "__LfsVolumeOfPartition(partition) >= 0");
    return FALSE;
  }
  // The selection stays in force after the call, and handles and relative paths used afterwards
  // refer to this volume.
  __LfsSetCurrentVolume((LfsVolume)v);
  if (!gbLfsMounted[v]) {
    SysDebugPrintf(
        kDbgErr, "__LfsSetCurrentVolumeByPartition: Access to not mounted Lfs Local Volume (%d)\n",
        v);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    CHECK_TEXT(FALSE, "gbLfsMounted[volume]");
  }
  return TRUE;
}

BOOL __LfsInImage(UINT32 uAddr, UINT32 uLen) {
  const UINT32 base = pFs->bootRecord.nBaseAddr;
  if (uAddr < base) return FALSE;
  const UINT32 off = uAddr - base;
  // Subtracting from the limit avoids the sum off + uLen, which could wrap. With a limit of 0x1000
  // and off 0xFF0, a length of 0x10 passes and 0x11 fails. The first test must come first, or the
  // subtraction itself could wrap.
  return off <= pFs->uImageLimit && uLen <= pFs->uImageLimit - off ? TRUE : FALSE;
}

const UINT8* __LfsImageBytes(UINT32 uAddr, UINT32 uLen, BOOL* pbReadable) {
  // Cleared at once, so an address outside the image reports "not readable". A null result with
  // the flag TRUE means something else: the bytes can be read, but not used in place.
  if (pbReadable != nullptr) *pbReadable = FALSE;
  if (!__LfsInImage(uAddr, uLen)) return nullptr;
  return LfsWindowMap(uAddr, uLen, pbReadable);
}

BOOL __LfsImageRead(UINT32 uAddr, void* pDst, UINT32 uLen) {
  // The range test runs first, and && keeps the window read from being tried when it fails. It
  // depends on the current volume's base and limit, so both must be set before any read.
  return __LfsInImage(uAddr, uLen) && LfsWindowRead(uAddr, pDst, uLen);
}

// ---- Initialisation and volumes
// -------------------------------------------------------------------
BOOL LfsInitialize() {
  // Cached offsets belong to the images as they were before, so they are dropped before the
  // volumes are read again.
  ClearCache();
  for (int v = LFS_VOL_0; v < LFS_VOL_MAX; ++v) {
    if (!pbIsActiveVolume[v]) continue;
    __LfsSetCurrentVolume((LfsVolume)v);
    LfsSystem* fs = pFs;
    // Set before anything is read, because the range check measures addresses from this base.
    fs->bootRecord.nBaseAddr = kVolumeBase[v];
    if (gbDaderDataCompInit) {
      SetCompressInfo();
      gbDaderDataCompInit = FALSE;
    }
    // Every file and directory handle of the volume becomes invalid when it is initialised again.
    memset(fs->openFileList, 0, sizeof(fs->openFileList));
    memset(fs->openDirList, 0, sizeof(fs->openDirList));
    fs->bootRecord.LfsVersion = LFS_VERSION;
    fs->bootRecord.nDirEntryPartialSize = LFS_DIR_ENTRY_PARTIAL_SIZE;
    fs->bootRecord.nRootOffset = LFS_ROOTHEADER_SIZE;
    fs->bPartitionActive = FALSE;
    // The declared size is not known until the header has been read, so the window's size bounds
    // that first read. The limit is narrowed below once the size is available.
    fs->uImageLimit = LfsWindowSize(kVolumeBase[v]);
    UINT8 hdrBytes[LFS_ROOTHEADER_SIZE];
    const UINT8* hdr =
        __LfsImageRead(kVolumeBase[v], hdrBytes, sizeof(hdrBytes)) ? hdrBytes : nullptr;
    if (hdr == nullptr) {
      memset(fs->bootRecord.szRootName, 0, sizeof(fs->bootRecord.szRootName));
      fs->bootRecord.nTotalSize = 0;
      fs->bootRecord.ContentsVersion = 0;
    } else {
      // One byte less than LFS_ROOTNAME_MAX is taken, so the name and its NUL need at most
      // LFS_ROOTNAME_MAX bytes.
      CopyName(fs->bootRecord.szRootName, hdr + LFS_ROOTNAME_OFFSET, LFS_ROOTNAME_MAX - 1);
      fs->bootRecord.nTotalSize = Le32(hdr + LFS_TOTALSIZE_OFFSET);
      fs->bootRecord.ContentsVersion = Le32(hdr + LFS_CONTENTS_VERSION_OFFSET);
    }
    // A volume without a readable header or with another root name stays inactive, and the loop
    // goes on with the next one. The function can therefore return TRUE with some volumes
    // unavailable; LfsMountVol refuses those.
    if (hdr == nullptr || strcmp(fs->bootRecord.szRootName, kRootName[v]) != 0) {
      SysDebugPrintf(kDbgErr, "LfsInitialize: Cannot Initialize LFS partition %c\n",
                     kPartitionLetter[v]);
      continue;
    }
    // Must precede the root directory read, which checks its rows against this limit.
    fs->uImageLimit = ImageLimit(kVolumeBase[v], fs->bootRecord.nTotalSize);
    fs->bPartitionActive = TRUE;
    if (!LfsReadDirByOffset(LFS_ROOTHEADER_SIZE, &fs->bootRecord.rootDir)) {
      SysDebugPrintf(kDbgErr, "LfsInitialize: Cannot read root directory\n");
      // An image whose root cannot be read is not served.
      fs->bPartitionActive = FALSE;
      __LfsSetCurrentVolume(LFS_VOL_0);
      return FALSE;
    }
    // The current directory starts at the root as the entry and its path text; the two must always
    // describe the same directory.
    fs->curDir = fs->bootRecord.rootDir;
    snprintf(fs->szCurDirNameInAbs, sizeof(fs->szCurDirNameInAbs), "/%s",
             fs->bootRecord.szRootName);
    SysDebugPrintf(
        kDbgInfo,
        "LfsInitialize: Initialize Lfs %dth volume completed! Total volume size is (%u), "
        "Root name is \"%s\"\n",
        v, fs->bootRecord.nTotalSize, fs->bootRecord.szRootName);
  }
  __LfsSetCurrentVolume(LFS_VOL_0);
  return TRUE;
}

BOOL LfsShutDown() {
  memset(pFs->openDirList, 0, sizeof(pFs->openDirList));
  BOOL ok = TRUE;
  // The second decompressor is shut down even if the first fails; the result is FALSE when either
  // of them did.
  if (DaderDataDecompShutdown() == -1) {
    SysDebugPrintf(kDbgErr, "__LfsCompShutDown : shut down fail \n");
    ok = FALSE;
  }
  if (DaderVAvivR_DecompShutdown() == -1) {
    SysDebugPrintf(kDbgErr, "__LfsCompShutDown : RSRCSshut down fail \n");
    ok = FALSE;
  }
  // The decompressors are closed: a later initialisation opens them again.
  gbDaderDataCompInit = TRUE;
  memset(&gLfsCompInfo, 0, sizeof(gLfsCompInfo));
  memset(&gLfsRCSCompInfo, 0, sizeof(gLfsRCSCompInfo));
  return ok;
}

BOOL LfsMountVol(FmPartitionType partition) {
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysDebugPrintf(kDbgErr, "LfsMountVol: Access to wrong Partition(%d) which is not LFS\n",
                   (int)partition);
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  // Mounting reads nothing from the image. It only accepts a volume that LfsInitialize has already
  // found usable, so initialisation must come first. The current volume is not changed.
  if (!gLfsSystem[v].bPartitionActive) {
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  gbLfsMounted[v] = TRUE;
  return TRUE;
}

BOOL LfsUnmountVol(FmPartitionType partition) {
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysDebugPrintf(kDbgErr, "LfsUnMountVol: Access to wrong Partition(%d) which is not LFS\n",
                   (int)partition);
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  // Only the flag changes; the open tables and the current directory of the volume are kept.
  gbLfsMounted[v] = FALSE;
  return TRUE;
}

BOOL LfsGetVolumeStat(int iVol, FmVolumeStat* pVolStat) {
  // Takes a volume index, not a partition value, and does not depend on the current volume.
  if (!REQUIRE(iVol >= LFS_VOL_0 && iVol < LFS_VOL_MAX && pVolStat != NULL)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (!gbLfsMounted[iVol]) {
    SysDebugPrintf(kDbgErr, "LfsGetVolumeStat : Lfs Volume (%d) is not mounted\n", iVol);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  pVolStat->fsType = FM_FS_LFS;
  // Nothing can be written to the image, so no space is ever available and the whole declared size
  // counts as allocated.
  pVolStat->availableSizeDummy = 0;
  pVolStat->availableSize = 0;
  pVolStat->allocatedSizeDummy = gLfsSystem[iVol].bootRecord.nTotalSize;
  pVolStat->allocatedSize = gLfsSystem[iVol].bootRecord.nTotalSize;
  return TRUE;
}

BOOL LfsChangeBaseAddress(FmPartitionType partition, UINT32 newAddress) {
  if (!REQUIRE_TEXT(newAddress != 0 && newAddress % 4 == 0,
                    "(newAddress != 0L && newAddress %4 ==0)"))
    return FALSE;
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysDebugPrintf(kDbgErr,
                   "LfsChangeBaseAddress: base address for partition (%d) cannot be changed\n",
                   (int)partition);
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  LfsSystem& fs = gLfsSystem[v];
  fs.bootRecord.nBaseAddr = newAddress;
  // The declared size is the one read at initialisation; the header at the new address is not
  // read. Only the window part of the limit can differ.
  fs.uImageLimit = ImageLimit(newAddress, fs.bootRecord.nTotalSize);
  // The row addresses kept in the root and current directory follow the base.
  LfsSystem* saved = pFs;
  // LfsReadDirByOffset works on pFs, so the pointer is turned to this volume for the two reads and
  // restored afterwards. gLfsCurrentVolume is left alone, as the selected volume does not change
  // for callers.
  pFs = &fs;
  if (fs.bPartitionActive) {
    LfsDirEntry root;
    if (LfsReadDirByOffset(fs.bootRecord.nRootOffset, &root)) fs.bootRecord.rootDir = root;
    LfsDirEntry cur;
    // nPosition is an offset from the base, so it still identifies the same record after the base
    // has moved.
    if (LfsReadDirByOffset(fs.curDir.nPosition, &cur)) fs.curDir = cur;
  }
  pFs = saved;
  return TRUE;
}

UINT32 _LfsGetContentsVersion(FmPartitionType partition) {
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysSetLastError(FMERR_DEVICE_ERR);
    return 0;
  }
  // An inactive volume gives 0 without setting an error, unlike a partition that is not LFS. The
  // volume need not be mounted.
  return gLfsSystem[v].bPartitionActive ? gLfsSystem[v].bootRecord.ContentsVersion : 0;
}

// ---- Files
// ---------------------------------------------------------------------------------------------
BOOL LfsOpenFile(INT32* phFile, const char* szPathName) {
  if (phFile == nullptr) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  *phFile = -1;
  char path[LFS_PATH_LEN_MAX + LFS_ROOTNAME_MAX + 2];
  // Sets the last error itself, so the caller only has to return.
  if (!MakeVolumePath(szPathName, path, sizeof(path))) return FALSE;
  LfsFileHeader hdr;
  HeaderResult r = LfsReadFileHeader(path, &hdr);
  if (r != HDR_FOUND) {
    SysSetLastError(r == HDR_DAMAGED     ? FMERR_PANIC
                    : r == HDR_BAD_PARAM ? FMERR_INVALID_PARAM
                                         : FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  // The first free slot is taken and its index is the handle, so a closed handle's number is soon
  // given out again. The same file may be open in several slots, each with its own position.
  for (int i = 0; i < LFS_OPENFILE_MAX; ++i) {
    LfsOpenFileInfo& f = pFs->openFileList[i];
    if (f.bUsed) continue;
    f.bUsed = TRUE;
    f.nCurPosition = 0;
    // The place and size are copied from the file row, so reads need no further path lookup.
    f.nStartOffset = hdr.uStartPoint;
    f.nFileSize = hdr.nSize;
    *phFile = i;
    return TRUE;
  }
  SysDebugPrintf(kDbgErr, "__LfsAllocateOpenFile : exceed open file max(%d)\n", LFS_OPENFILE_MAX);
  SysSetLastError(FMERR_FILE_MAX_OPEN);
  return FALSE;
}

BOOL LfsCloseFile(INT32 hFile) {
  if (hFile < 0 || hFile >= LFS_OPENFILE_MAX) {
    SysDebugPrintf(kDbgErr, "__LfsDeallocateOpenFile: file header (%d) is not valid\n", (int)hFile);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  LfsOpenFileInfo& f = pFs->openFileList[hFile];
  if (!f.bUsed) {
    SysDebugPrintf(kDbgErr,
                   "__LFSDeAllocateOpenFile: Trying to close already closed file header %d\n",
                   (int)hFile);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  // Zeroing the slot also clears bUsed, which is what frees it.
  memset(&f, 0, sizeof(f));
  return TRUE;
}

BOOL LfsReadFile(INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen) {
  if (pBuffer == nullptr || pReadLen == nullptr) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  *pReadLen = 0;
  if (!FileOpen(hFile)) {
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  LfsOpenFileInfo& f = pFs->openFileList[hFile];
  // A read at the end fails with FMERR_EOF; it is not a success with zero bytes. An empty file
  // gives this on the first read.
  if (f.nCurPosition == f.nFileSize) {
    SysSetLastError(FMERR_EOF);
    return FALSE;
  }
  if (f.nCurPosition > f.nFileSize || f.nCurPosition < 0) {
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  UINT32 left = (UINT32)(f.nFileSize - f.nCurPosition);
  // A request past the end is shortened. With size 100, position 90 and a 32-byte buffer, 10 bytes
  // are read, the other 22 stay zero and the position becomes 100; the next call reports the end
  // of the file.
  UINT32 n = bufLen < left ? bufLen : left;
  memset(pBuffer, 0, bufLen);
  // Added up in 64 bits so that an address beyond 32 bits is noticed below and not wrapped into
  // the image.
  const UINT64 at = (UINT64)pFs->bootRecord.nBaseAddr + f.nStartOffset + (UINT64)f.nCurPosition;
  if (at > 0xFFFFFFFFu || !__LfsImageRead((UINT32)at, pBuffer, n)) {
    // Clears whatever a failed read may have left in the buffer. The position is not advanced and
    // *pReadLen stays 0, so the same read can be tried again.
    memset(pBuffer, 0, bufLen);
    SysDebugPrintf(kDbgErr, "LfsReadFile : data of handle (%d) cannot be read at (0x%llx)\n",
                   (int)hFile, (unsigned long long)at);
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  *pReadLen = n;
  f.nCurPosition += (INT32)n;
  return TRUE;
}

BOOL LfsSeekFile(INT32 hFile, LfsSeekPosition position, INT32 offset) {
  if (hFile < 0 || hFile >= LFS_OPENFILE_MAX || !pFs->openFileList[hFile].bUsed) {
    SysDebugPrintf(kDbgErr, "LfsSeekFile : Lfs file handler(%d) is not opened file\n", (int)hFile);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  LfsOpenFileInfo& f = pFs->openFileList[hFile];
  // 64 bits hold the sum of any position and any INT32 offset, so the range test below sees the
  // true value.
  INT64 target;
  BOOL ok;
  switch (position) {
    case LFS_SEEK_SET:
      target = offset;
      // The end itself is a valid position; a read from there reports FMERR_EOF.
      ok = offset >= 0 && offset <= f.nFileSize;
      break;
    case LFS_SEEK_CUR:
      target = (INT64)f.nCurPosition + offset;
      ok = target >= 0 && target <= f.nFileSize;
      break;
    case LFS_SEEK_END:
      target = (INT64)f.nFileSize + offset;
      // Only offsets of zero or less are allowed from the end. With size 100, -10 gives 90, while
      // -101 gives -1 and is refused.
      ok = offset <= 0 && target >= 0;
      break;
    default:
      SysDebugPrintf(kDbgErr, "LfsSeekFile: Wrong position parameter: (%d)\n", (int)position);
      SysSetLastError(FMERR_INVALID_PARAM);
      return FALSE;
  }
  if (!ok) {
    SysDebugPrintf(kDbgErr, "LfsSeekFile : offset (%d) in position(%d) is over file size(%u)\n",
                   (int)offset, (int)position, (UINT32)f.nFileSize);
    SysSetLastError(FMERR_LSEEK_POSITION);
    return FALSE;
  }
  // Reached only for a target within 0..nFileSize, so the narrowing loses nothing, and a refused
  // seek leaves the position as it was.
  f.nCurPosition = (INT32)target;
  return TRUE;
}

BOOL LfsTellFile(INT32 hFile, INT32* pnOffset) {
  if (pnOffset == nullptr) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (hFile < 0 || hFile >= LFS_OPENFILE_MAX || !pFs->openFileList[hFile].bUsed) {
    SysDebugPrintf(kDbgErr, "LfsTellFile : file handler(%d) is not opened file\n", (int)hFile);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  *pnOffset = pFs->openFileList[hFile].nCurPosition;
  return TRUE;
}

// ---- Directories
// ---------------------------------------------------------------------------------------
BOOL LfsOpenDir(INT32* phDir, const char* szPathName) {
  if (phDir == nullptr || szPathName == nullptr) {
    SysDebugPrintf(kDbgErr, "LfsOpenDir: Parameter cannot be NULL\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  *phDir = -1;
  char path[LFS_PATH_LEN_MAX + LFS_ROOTNAME_MAX + 2];
  if (!MakeVolumePath(szPathName, path, sizeof(path))) return FALSE;
  // The directory is resolved before a slot is searched, so a wrong path is reported as not found
  // even when the table is full.
  UINT32 off = LfsFindOffsetByPath(path, LFS_ELEMENT_DIR);
  if (off == 0) {
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  int slot = -1;
  for (int i = 0; i < LFS_OPENDIR_MAX; ++i)
    if (!pFs->openDirList[i].bUsed) {
      slot = i;
      break;
    }
  if (slot < 0) {
    SysDebugPrintf(kDbgErr, "__LfsAllocateOpenDir: open dir slot full(%d)\n", LFS_OPENDIR_MAX);
    SysDebugPrintf(kDbgErr, "LfsOpenDir: Cannot create new open directory\n");
    SysSetLastError(FMERR_MAX_DIR);
    return FALSE;
  }
  LfsOpenDirInfo& d = pFs->openDirList[slot];
  memset(&d, 0, sizeof(d));
  d.bUsed = TRUE;
  if (!LfsReadDirByOffset(off, &d.dirEntry)) {
    SysDebugPrintf(kDbgErr, "LfsOpenDir: Cannot make structure from offset : (0x%x) for \"%s\"\n",
                   off, szPathName);
    // Gives the slot back; otherwise each failed open would use up one entry of the table.
    memset(&d, 0, sizeof(d));
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  // Chooses the first table that has rows, so LfsReadDir never reads a row from an empty one. An
  // empty directory starts at LFS_ELEMENT_NONE, and its first read reports the end.
  d.curElemOrder = d.dirEntry.nNumSubDir > 0 ? LFS_ELEMENT_DIR
                   : d.dirEntry.nNumFile > 0 ? LFS_ELEMENT_FILE
                                             : LFS_ELEMENT_NONE;
  d.pCurDirPos = d.dirEntry.pSubDirGroup;
  d.pCurFilePos = d.dirEntry.pFileGroup;
  d.curDirNo = 0;
  d.curFileNo = 0;
  *phDir = slot;
  return TRUE;
}

namespace {
// Copies a row name into the entry, dropping one trailing and one leading '/'.
BOOL PutEntryName(FmDirEntry* pEntry, const char* name) {
  char buf[LFS_FILE_NAME_MAX + 1];
  // Works on a copy one byte longer than a name field, which leaves room for the NUL of a name
  // that fills it.
  strcpy(buf, name);
  if (buf[0] == '\0') {
    AssertMsg(FALSE, "pEntry->szName[0] != '\\0'",
              "LfsReadDir : pEntry->szName is null string. \n");
    return FALSE;
  }
  size_t len = strlen(buf);
  // Both slashes are dropped, so "/a/" is listed as "a".
  if (buf[len - 1] == '/') buf[--len] = '\0';
  const char* p = buf[0] == '/' ? buf + 1 : buf;
  snprintf(pEntry->szName, sizeof(pEntry->szName), "%s", p);
  return TRUE;
}
}  // namespace

BOOL LfsReadDir(INT32 hDir, FmDirEntry* pEntry) {
  if (pEntry == nullptr) {
    SysDebugPrintf(kDbgErr, "LfsReadDir: parameter cannot be NULL\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (!DirOpen(hDir)) {
    pEntry->type = FM_INVALID_TYPE;
    SysDebugPrintf(kDbgErr, "LfsReadDir: Trying to Read invalid LFS directory handle(%d)\n",
                   (int)hDir);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  LfsOpenDirInfo& d = pFs->openDirList[hDir];
  // The listing is a small state machine: sub-directories, then files, then the end. With 2
  // sub-directories and 3 files, calls 1 and 2 give directories, calls 3 to 5 give files and call
  // 6 fails with FMERR_EOF.
  if (d.curElemOrder == LFS_ELEMENT_DIR) {
    LfsSubDirInfo row;
    if (!ReadSubDirRow(d.pCurDirPos, &row)) {
      pEntry->type = FM_INVALID_TYPE;
      SysSetLastError(FMERR_PANIC);
      return FALSE;
    }
    // Clears the size fields as well, so a directory entry is reported with sizes of 0.
    memset(pEntry, 0, sizeof(*pEntry));
    if (!PutEntryName(pEntry, row.szDirName)) {
      pEntry->type = FM_INVALID_TYPE;
      SysSetLastError(FMERR_PANIC);
      return FALSE;
    }
    pEntry->type = FM_DIR_TYPE;
    // The row address and counter advance only after the entry has been filled, so a failed call
    // stays on the same row.
    d.pCurDirPos += LFS_SUBDIRHEADER_SIZE;
    if (++d.curDirNo >= d.dirEntry.nNumSubDir)
      d.curElemOrder = d.dirEntry.nNumFile > 0 ? LFS_ELEMENT_FILE : LFS_ELEMENT_NONE;
    return TRUE;
  }
  if (d.curElemOrder == LFS_ELEMENT_FILE) {
    LfsFileHeader row;
    if (!ReadFileRow(d.pCurFilePos, &row)) {
      pEntry->type = FM_INVALID_TYPE;
      SysSetLastError(FMERR_PANIC);
      return FALSE;
    }
    memset(pEntry, 0, sizeof(*pEntry));
    if (!PutEntryName(pEntry, row.szName)) {
      pEntry->type = FM_INVALID_TYPE;
      SysSetLastError(FMERR_PANIC);
      return FALSE;
    }
    pEntry->type = FM_FILE_TYPE;
    pEntry->fileSize = row.nSize < 0 ? 0u : (UINT32)row.nSize;
    pEntry->allocatedSize = RoundUp4(row.nSize);
    d.pCurFilePos += LFS_FILE_HEADER_SIZE;
    // Once the last file has been given, the state stays at LFS_ELEMENT_NONE, and further calls
    // keep returning FMERR_EOF until the directory is closed and opened again.
    if (++d.curFileNo >= d.dirEntry.nNumFile) d.curElemOrder = LFS_ELEMENT_NONE;
    return TRUE;
  }
  pEntry->type = FM_INVALID_TYPE;
  SysSetLastError(FMERR_EOF);
  return FALSE;
}

BOOL LfsCloseDir(INT32 hDir) {
  if (hDir < 0 || hDir >= LFS_OPENDIR_MAX || !pFs->openDirList[hDir].bUsed) {
    if (hDir >= 0 && hDir < LFS_OPENDIR_MAX)
      SysDebugPrintf(kDbgErr,
                     "__LfsDeallocateOpenDir: Trying to close already closed dir handler(%d)\n",
                     (int)hDir);
    SysDebugPrintf(kDbgErr, "LfsCloseDir: Trying to Close invalid directory handle(%d)\n",
                   (int)hDir);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  // Clears the listing position together with bUsed, and the slot can be taken by the next open.
  memset(&pFs->openDirList[hDir], 0, sizeof(pFs->openDirList[hDir]));
  return TRUE;
}

BOOL LfsReadFileStat(const char* szPathName, LfsFileInfo* pFileStat) {
  if (szPathName == nullptr || pFileStat == nullptr || szPathName[0] == '\0') {
    SysDebugPrintf(kDbgErr, "LfsReadFileStat: Wrong parameters. They are cannot be NULL\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  char path[LFS_PATH_LEN_MAX + LFS_ROOTNAME_MAX + 2];
  if (!MakeVolumePath(szPathName, path, sizeof(path))) return FALSE;
  LfsFileHeader hdr;
  // The path is tried as a file first and as a directory only when no file row matches. A damaged
  // file row ends the call and is not tried as a directory.
  HeaderResult r = LfsReadFileHeader(path, &hdr);
  if (r == HDR_FOUND) {
    const UINT32 addr = pFs->bootRecord.nBaseAddr + hdr.uStartPoint;
    // The bytes in place when the pager can hold the whole file present;
    // otherwise none (the file is read instead). Data that cannot be read
    // at all is damage.
    BOOL bReadable = FALSE;
    const UINT8* host = __LfsImageBytes(addr, (UINT32)hdr.nSize, &bReadable);
    // A null pointer alone is not an error: with bReadable TRUE the stat succeeds with a null
    // pHost.
    if (host == nullptr && !bReadable) {
      SysSetLastError(FMERR_PANIC);
      return FALSE;
    }
    pFileStat->size = hdr.nSize;
    pFileStat->attr = 1;
    pFileStat->pBaseAddr = addr;
    pFileStat->pHost = host;
    return TRUE;
  }
  if (r == HDR_DAMAGED) {
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  // Not a file: a directory, read without taking an open-directory slot.
  UINT32 off = LfsFindOffsetByPath(path, LFS_ELEMENT_DIR);
  LfsDirEntry dir;
  if (off == 0 || !LfsReadDirByOffset(off, &dir)) {
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  // A directory has no byte size, so this is its number of entries plus 2: 3 sub-directories and 4
  // files give 9.
  pFileStat->size = dir.nNumSubDir + dir.nNumFile + 2;
  pFileStat->attr = 2;
  pFileStat->pBaseAddr = 0;
  pFileStat->pHost = nullptr;
  return TRUE;
}

BOOL LfsGetCurDir(char* szPathName) {
  if (szPathName == nullptr) {
    SysDebugPrintf(kDbgErr, "LfsGetCurDir: parameter cannot be NULL\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  // Copies the full LFS_PATH_LEN_MAX bytes however short the path is, so the caller's buffer must
  // be at least that large. The text begins with the root name, as in "/FS/a".
  memcpy(szPathName, pFs->szCurDirNameInAbs, LFS_PATH_LEN_MAX);
  return TRUE;
}

BOOL LfsChangeDir(const char* szPathName) {
  if (szPathName == nullptr || szPathName[0] == '\0') {
    SysDebugPrintf(kDbgErr, "LfsChangeDir: parameter cannot be NULL\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  char abs[LFS_PATH_LEN_MAX + 1];
  // The root name is not added here, unlike in open and stat: an absolute path must already
  // contain it, as LfsGetCurDir returns it. On the first volume "/FS/a" can be found, while "/a"
  // fails the root name test.
  if (szPathName[0] == '/') {
    if (strnlen(szPathName, LFS_PATH_LEN_MAX) >= (size_t)LFS_PATH_LEN_MAX) {
      SysSetLastError(FMERR_INVALID_PARAM);
      return FALSE;
    }
    strcpy(abs, szPathName);
  } else if (!LfsMakeAbsolute(szPathName, abs)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  UINT32 off = LfsFindOffsetByPath(abs, LFS_ELEMENT_DIR);
  if (off == 0) {
    SysDebugPrintf(kDbgErr, "LfsChangeDir: Path\"%s\" is not valid in LFS\n", szPathName);
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  LfsDirEntry dir;
  // The record is read into a local entry, so the current directory and its path stay unchanged if
  // this fails.
  if (!LfsReadDirByOffset(off, &dir)) {
    SysDebugPrintf(kDbgErr, "LfsChangeDir: Cannot Read Dir information from offset (0x%x)\n", off);
    SysSetLastError(FMERR_PANIC);
    return FALSE;
  }
  size_t len = strlen(abs);
  // The stored path must not end in '/', because LfsMakeAbsolute adds one. "/FS/a/" followed by
  // "/b" would hold an empty component, which LfsDecomposePath refuses.
  if (len > 1 && abs[len - 1] == '/') abs[len - 1] = '\0';
  memcpy(pFs->szCurDirNameInAbs, abs, strlen(abs) + 1);
  pFs->curDir = dir;
  return TRUE;
}
