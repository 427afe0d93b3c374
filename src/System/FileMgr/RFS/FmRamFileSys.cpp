// The RAM file system's core: nodes and their lists, path resolution with
// "." and "..", creation, removal and renaming, file data in one contiguous
// heap block per file (with room to grow, see RfsGrow), the open-file and
// open-folder slots, listings, and the volume's life (initialise, shut down,
// format, mount).
//
// Every failure leaves the tree consistent and the accounting exact: a
// creation that fails frees what it allocated; a write, seek or truncation
// that cannot get memory leaves the file as it was. Bytes a file gains
// without being written (a seek past the end, a write beyond the end after
// a truncation) are zero. Open files and folders are recognised by their
// node, whatever spelling of the path opened them.
//
// Relies on: the memory manager (HEAP_APP, a block's size), the system
// base's clock, SysBase (reports, debug print), AddressSanitizer's poisoning
// interface (no-ops without it). Callers hold the port's mutex.
#include "FmRamFileSys.h"

#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstring>

#include "MemMgr.h"

// One record per volume, indexed by iVol. Static storage starts as zeros, so bUsed is false and
// CheckVol turns operations away until RfsInitialize has run for that index.
RfsSystem gRfsSystem[RFS_VOL_MAX];
// A single flag shared by all volumes. RfsMountVol sets it and RfsUnmountVol clears it; the other
// operations here go by bUsed and uBootMagic, not by this flag.
BOOL gbRfsMounted;
// Scratch space for path components, overwritten by each call to RfsDecomposePath and shared by
// all volumes. A caller must finish walking the components before another path is split, and two
// threads must not resolve paths at once, which is why the port's mutex has to be held.
static RfsNameHash gRfsDecomposedPath[RFS_PATHDEPTH_MAX];

namespace {
constexpr UINT32 kDbg = MID_FILEMGR;
constexpr UINT32 kDbgErr = 184;
constexpr int RFS_HEAP_NUMBER = HEAP_APP;

// RfsFillNode writes both marks, so a mismatch means the node was overwritten or is not a node at
// all. Callers answer it with RFS_ECCERR before they use the node's data pointer or size.
bool MagicOk(const RfsEntry* e) {
  return e->entryStartMagic == RFS_ENTRY_START_MAGIC && e->entryEndMagic == RFS_ENTRY_END_MAGIC;
}

// The new node's fields are not set here: RfsFillNode must run before anything reads them.
// Charging the node to the volume is also left to the caller.
RfsEntry* AllocNode() {
  return (RfsEntry*)MemAllocTraceEx(RFS_HEAP_NUMBER, sizeof(RfsEntry), __FILE__, __LINE__);
}
// Serves nodes and file data blocks alike. It does not touch uUsedVolSize, so whoever calls it
// must give back the matching amount, and must first unpoison the room of a data block.
void FreeBlock(void* p) { MemFreeTraceEx(RFS_HEAP_NUMBER, p, __FILE__, __LINE__); }

// The room a file's data block has behind the file's end (see RfsGrow):
// poisoned while the block holds the file, unpoisoned before the heap frees,
// moves or shrinks the block.
void RfsPoisonRoom(const RfsEntry* e) {
  // The room is measured from uSize, so pFile and uSize must already agree when this runs. A file
  // of 100 bytes in a block of 150 gets bytes 100 to 149 poisoned.
  if (e->pFile != nullptr)
    ASAN_POISON_MEMORY_REGION(e->pFile + e->uSize, _MemGetAllocSize(e->pFile) - e->uSize);
}
// Must run while uSize still has the value it had when the room was poisoned, or part of the old
// room would stay poisoned.
void RfsUnpoisonRoom(const RfsEntry* e) {
  if (e->pFile != nullptr)
    ASAN_UNPOISON_MEMORY_REGION(e->pFile + e->uSize, _MemGetAllocSize(e->pFile) - e->uSize);
}

// Checks the volume index and state. `op` names the operation in the
// message for an unused volume.
RfsReturn CheckVol(int iVol, const char* op, RfsReturn badIndex = RFS_MEMORYERR) {
  // The index has to pass both tests before it is used on gRfsSystem. An index that is too large
  // is also reported by REQUIRE, while a negative one just returns badIndex.
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return badIndex;
  RfsSystem& s = gRfsSystem[iVol];
  // Both marks are needed: RfsInitialize sets them together and RfsShutDown clears them together.
  // After this check the caller may rely on pRoot, since a failed initialisation wipes the record.
  if (!s.bUsed || s.uBootMagic != RFS_BOOT_MAGIC) {
    SysDebugPrintf(kDbgErr, "%s : This volume(%d) is NOT used currently\n", op, iVol);
    return RFS_MEDIAERR;
  }
  return RFS_SUCCESS;
}
}  // namespace

// Adds up the bytes of the name as signed values, so order does not count: "ab" and "ba" both give
// 97 + 98 = 195. Equal hashes therefore prove nothing, and each lookup follows a hash match with
// strcmp.
UINT32 __RfsMakeHash(const char* szName) {
  if (!ASSERT_TEXT(szName != nullptr, "__RfsMakeHash: szName is NULL.\n")) return 0;
  size_t strLen = strlen(szName);
  // An unsuitable length is reported, but the sum is still computed and returned. Callers that may
  // hold an empty name test for it first, as RfsFindSubEntry does.
  if (strLen == 0 || strLen >= (size_t)RFS_FILE_NAME_MAX) {
    SysDebugPrintf(
        kDbgErr, "__RfsMakeHash : Name is not suitable for make hash: name \"%s\" , length (%d)\n",
        szName, (int)strLen);
    ASSERT(strLen > 0 && strLen < RFS_FILE_NAME_MAX);
  }
  UINT32 hash = 0;
  // The cast through INT8 fixes the sign of bytes above 0x7F whatever the platform's plain char
  // is. Such a byte lowers the sum, which may wrap; that is harmless because the hash is compared
  // for equality only.
  for (const char* p = szName; *p; ++p) hash += (UINT32)(INT32)(INT8)*p;
  return hash;
}

// ---- Path resolution --------------------------------------------------------------------------
// Splits an absolute path into gRfsDecomposedPath (component 0 is "/") and
// the last name. *pnDepth = stored components + 1.
static RfsReturn RfsDecomposePath(const char* absPath, int* pnDepth, char* lastName) {
  if (!REQUIRE_TEXT(absPath != NULL && absPath[0] != 0 && pnDepth != NULL,
                    "absPath!=NULL && absPath[0]!=0 && pnDepth!=NULL"))
    return RFS_INVALIDPATH;
  size_t len = strlen(absPath);
  if (len > 255) {
    SysDebugPrintf(kDbgErr, "__RfsDecomposePath: Too long(%d) Path string length\n", (int)len);
    return RFS_INVALIDPATH;
  }
  char path[FM_FILEPATH_LEN_MAX];
  memcpy(path, absPath, len + 1);
  // One trailing slash is dropped, so "/a/b/" and "/a/b" name the same entry. The length test
  // keeps "/" itself from becoming an empty string.
  if (len > 1 && path[len - 1] == '/') path[--len] = 0;
  if (path[0] != '/') {
    SysDebugPrintf(kDbgErr, "__RfsDecomposePath: Wrong Path name: abs Name = \"%s\"\n", absPath);
    return RFS_INVALIDPATH;
  }
  int stored = 0;
  snprintf(gRfsDecomposedPath[0].szName, RFS_FILE_NAME_MAX, "/");
  // The root takes slot 0 so that the components to walk start at index 1. For "/a/b/c.txt" the
  // slots hold "/", "a" and "b", the last name is "c.txt", stored is 3 and the depth is 4.
  gRfsDecomposedPath[0].hash = __RfsMakeHash("/");
  stored = 1;
  const char* start = path + 1;
  for (;;) {
    const char* slash = strchr(start, '/');
    if (slash == nullptr) break;
    size_t n = (size_t)(slash - start);
    // An empty component, as in "/a//b", is refused rather than skipped.
    if (n == 0) {
      SysDebugPrintf(kDbgErr, "__RfsDecomposePath: Wrong Path name: abs Name = \"%s\"\n", absPath);
      return RFS_INVALIDPATH;
    }
    if (n >= (size_t)RFS_FILE_NAME_MAX) return RFS_INVALIDPATH;
    // Checked before the slot is written, since stored is the index about to be filled.
    if (stored >= RFS_PATHDEPTH_MAX) {
      SysDebugPrintf(kDbgErr, "__RfsDecomposePath: Too deep path structure. Depth is (%d)\n",
                     stored + 1);
      return RFS_INVALIDPATH;
    }
    memcpy(gRfsDecomposedPath[stored].szName, start, n);
    gRfsDecomposedPath[stored].szName[n] = 0;
    gRfsDecomposedPath[stored].hash = __RfsMakeHash(gRfsDecomposedPath[stored].szName);
    ++stored;
    start = slash + 1;
  }
  // The last name is held to the same length limit as the components, so the snprintf below never
  // cuts it short and two long names cannot be mistaken for each other.
  if (strlen(start) >= (size_t)RFS_FILE_NAME_MAX) return RFS_INVALIDPATH;
  snprintf(lastName, RFS_FILE_NAME_MAX, "%s", start);
  *pnDepth = stored + 1;
  // The last name counts towards the depth although it has no slot. This also limits how deep the
  // tree can get, because a node is created through a path that spells out its ancestors.
  if (*pnDepth > RFS_PATHDEPTH_MAX) {
    SysDebugPrintf(kDbgErr, "__RfsDecomposePath: Too deep path structure. Depth is (%d)\n",
                   *pnDepth);
    return RFS_INVALIDPATH;
  }
  return RFS_SUCCESS;
}

// Looks up one name in one folder, in the list that matches `kind`. "." and ".." are answered from
// the node and its pParent, not from the listing nodes of those names, so a caller gets the real
// folder and can go on from it.
static RfsReturn RfsFindSubEntry(RfsEntry* parent, const char* name, RfsEntryType kind,
                                 RfsEntry** ppEntry) {
  if (strcmp(name, ".") == 0) {
    *ppEntry = parent;
    // The two dot names are folders, so a search for a file of that name fails. *ppEntry has been
    // written even then, so a caller must look at the result first.
    return kind == RFS_ENTRY_DIR ? RFS_SUCCESS : RFS_NOTFOUND;
  }
  if (strcmp(name, "..") == 0) {
    // The root is the one folder without a parent. A path that climbs above it, such as "/../a",
    // is invalid and does not stay at the root.
    if (parent->pParent == nullptr) {
      SysDebugPrintf(kDbgErr, "__RfsFindSubEntry: Path in not valid\n");
      return RFS_INVALIDPATH;
    }
    *ppEntry = parent->pParent;
    return kind == RFS_ENTRY_DIR ? RFS_SUCCESS : RFS_NOTFOUND;
  }
  // An empty last name is left over from a path such as "//". It is turned away here because
  // __RfsMakeHash asserts on a name of length 0.
  if (name[0] == 0) return RFS_NOTFOUND;
  UINT32 hash = __RfsMakeHash(name);
  for (RfsEntry* e = kind == RFS_ENTRY_DIR ? parent->pDirSon : parent->pFileSon; e; e = e->pSibling)
    if (e->hash == hash && strcmp(e->szName, name) == 0) {
      *ppEntry = e;
      return RFS_SUCCESS;
    }
  return RFS_NOTFOUND;
}

// Finds the parent folder of a path; *lastName receives the last name.
static RfsReturn RfsFindParentDirByPath(RfsSystem& s, const char* path, RfsEntry** ppParent,
                                        char* lastName) {
  int depth = 0;
  RfsReturn r = RfsDecomposePath(path, &depth, lastName);
  if (r != RFS_SUCCESS) return r;
  if (strcmp(gRfsDecomposedPath[0].szName, s.pRoot->szName) != 0) {
    SysDebugPrintf(
        kDbgErr,
        "__RfsFindParentDirByPath: Wrong root path name: Search Name \"%s\", Parsed name "
        "\"%s\", RFS root name \"%s\"\n",
        path, gRfsDecomposedPath[0].szName, s.pRoot->szName);
    return RFS_INVALIDPATH;
  }
  // The root has no parent folder, so "/" cannot be handled here. RfsFindEntryByPath and
  // RfsReadFileStat deal with it before they get this far.
  if (depth == 1 || (strcmp(path, "/") == 0)) {
    SysDebugPrintf(kDbgErr, "__RfsFindParentDirByPath: Wrong pathname for finding entry \"%s\"\n",
                   path);
    return RFS_INVALIDPATH;
  }
  RfsEntry* cur = s.pRoot;
  // Walks the components between the root and the last name. With depth 4 for "/a/b/c.txt", i
  // takes the values 1 and 2, and cur ends on "b".
  for (int i = 1; i < depth - 1; ++i) {
    RfsEntry* next = nullptr;
    r = RfsFindSubEntry(cur, gRfsDecomposedPath[i].szName, RFS_ENTRY_DIR, &next);
    if (r != RFS_SUCCESS) return r;
    cur = next;
  }
  *ppParent = cur;
  return RFS_SUCCESS;
}

// Finds an existing node of the wanted kind. The root is special only when a folder is wanted: "/"
// looked up as a file comes back as RFS_INVALIDPATH, not RFS_NOTFOUND.
static RfsReturn RfsFindEntryByPath(RfsSystem& s, const char* path, RfsEntryType kind,
                                    RfsEntry** ppEntry) {
  if (kind == RFS_ENTRY_DIR && strcmp(path, "/") == 0) {
    *ppEntry = s.pRoot;
    return RFS_SUCCESS;
  }
  RfsEntry* parent = nullptr;
  char last[RFS_FILE_NAME_MAX];
  RfsReturn r = RfsFindParentDirByPath(s, path, &parent, last);
  if (r != RFS_SUCCESS) return r;
  return RfsFindSubEntry(parent, last, kind, ppEntry);
}

// ---- Creation
// ---------------------------------------------------------------------------------------
static void RfsFillNode(RfsEntry* e, RfsEntryType kind, RfsEntry* parent, const char* name) {
  // Clearing first leaves the list links, data pointer, size and attribute at zero, which the rest
  // of the code reads as an empty, unlinked node.
  memset(e, 0, sizeof(*e));
  e->entryStartMagic = RFS_ENTRY_START_MAGIC;
  e->entryEndMagic = RFS_ENTRY_END_MAGIC;
  e->entryType = kind;
  UINT32 now = _SysGetClockTime();
  e->creationTime = e->modifiedTime = e->accessedTime = now;
  // The parent is recorded here, but the node is not yet in the parent's list; RfsCreateSubEntry
  // does that. "." and ".." have the folder that holds them as pParent.
  e->pParent = parent;
  snprintf(e->szName, sizeof(e->szName), "%s", name);
  e->hash = __RfsMakeHash(name);
}

// Allocates a node (and for a folder its "." and ".." nodes), counted
// against the volume. On failure nothing stays allocated or counted.
static RfsReturn RfsSetNewEntry(RfsSystem& s, RfsEntry* parent, const char* name, RfsEntryType kind,
                                RfsEntry** ppNew) {
  // A folder is charged for three nodes, itself and its two dot nodes, and RfsFreeDir gives back
  // the same three.
  UINT32 need = kind == RFS_ENTRY_DIR ? 3 * RFS_ENTRY_SIZE : RFS_ENTRY_SIZE;
  if (s.uUsedVolSize + RFS_ENTRY_SIZE > s.uTotalVolSize ||
      s.uUsedVolSize + need > s.uTotalVolSize) {
    SysDebugPrintf(kDbgErr,
                   "__RfsSetNewEntry : Createing \"%s\" Failed because of limitaion of the volume "
                   "size !!\n",
                   name);
    return RFS_MEMORYERR;
  }
  RfsEntry* e = AllocNode();
  if (e == nullptr) {
    SysDebugPrintf(kDbgErr, "__RfsSetNewEntry : Memory allocation for the \"%s\" is failed!\n",
                   name);
    return RFS_MEMORYERR;
  }
  RfsFillNode(e, kind, parent, name);
  if (kind == RFS_ENTRY_DIR) {
    RfsEntry* dotdot = AllocNode();
    if (dotdot == nullptr) {
      SysDebugPrintf(kDbgErr,
                     "__RfsSetNewEntry : Memory allocation for the \"..\" of \"%s\" is failed!\n",
                     name);
      // The total has not been raised yet, so freeing the node is enough to undo the work so far.
      FreeBlock(e);
      return RFS_MEMORYERR;
    }
    RfsEntry* dot = AllocNode();
    if (dot == nullptr) {
      SysDebugPrintf(kDbgErr,
                     "__RfsSetNewEntry : Memory allocation for the \".\" of \"%s\" is failed!\n",
                     name);
      FreeBlock(dotdot);
      FreeBlock(e);
      return RFS_MEMORYERR;
    }
    RfsFillNode(dotdot, RFS_ENTRY_DIR, e, "..");
    if (parent) {
      dotdot->pDirSon = parent->pDirSon;
      dotdot->pFileSon = parent->pFileSon;
    }
    RfsFillNode(dot, RFS_ENTRY_DIR, e, ".");
    // The folder list starts ".", ".." and new sub-folders are appended after them.
    // RfsRemoveSubAllEntry, RfsRemoveDir and RfsFreeDir all depend on these two being first, in
    // this order.
    dot->pSibling = dotdot;
    // The "." node points at the head of the same list as its folder does, so its pDirSon shows
    // the folder's own sub-folders.
    dot->pDirSon = dot;
    e->pDirSon = dot;
    // For a folder uSize counts entries, not bytes, and begins with the two dot nodes.
    // RfsCreateSubEntry and RfsUnlink keep it in step.
    e->uSize = 2;
  }
  // Charged after the last allocation that can fail, which is why the failure paths above need not
  // correct the total.
  s.uUsedVolSize += need;
  *ppNew = e;
  return RFS_SUCCESS;
}

// Undoes RfsSetNewEntry for a node that was never linked into its parent. It must not be used on a
// linked node, as it leaves the parent's list and count alone.
static void RfsFreeNewEntry(RfsSystem& s, RfsEntry* e) {
  if (e->entryType == RFS_ENTRY_DIR && e->pDirSon) {
    RfsEntry* dot = e->pDirSon;
    RfsEntry* dotdot = dot->pSibling;
    FreeBlock(dotdot);
    FreeBlock(dot);
    s.uUsedVolSize -= 2 * RFS_ENTRY_SIZE;
  }
  FreeBlock(e);
  s.uUsedVolSize -= RFS_ENTRY_SIZE;
}

static int RfsListingIndex(const RfsEntry* parent, const RfsEntry* e);
static void RfsShiftListings(RfsSystem& s, const RfsEntry* parent, int index, int delta);

// Appends a new node to its parent's list and takes over the node: on failure it is already freed,
// so the caller must not touch it again.
static RfsReturn RfsCreateSubEntry(RfsSystem& s, RfsEntry* parent, RfsEntry* e) {
  RfsEntry** link = e->entryType == RFS_ENTRY_DIR ? &parent->pDirSon : &parent->pFileSon;
  // A sound folder has at least "." in its folder list. An empty list means the tree is damaged,
  // and linking here would put a sub-folder where "." is expected.
  if (e->entryType == RFS_ENTRY_DIR && *link == nullptr) {
    SysDebugPrintf(kDbgErr,
                   "__RfsCreateSubEntry : Directory has No sub directory even \".\" or \"..\" . "
                   "Directory name:\"%s\"\n",
                   parent->szName);
    RfsFreeNewEntry(s, e);
    return RFS_PANIC;
  }
  // Walking a pointer to the link, not to the node, lets the same loop search for a duplicate and
  // end on the place to append, even when the list is empty.
  while (*link) {
    if ((*link)->hash == e->hash && strcmp((*link)->szName, e->szName) == 0) {
      SysDebugPrintf(kDbgErr,
                     "__RfsCreateSubEntry : Directory already has sub entry named:\"%s\"\n",
                     e->szName);
      RfsFreeNewEntry(s, e);
      return RFS_FILEEXIST;
    }
    link = &(*link)->pSibling;
  }
  *link = e;
  parent->uSize += 1;
  // Must follow the linking, because the node's index is found by searching the list. A new
  // sub-folder lands before the files, so the files behind it move up by one.
  RfsShiftListings(s, parent, RfsListingIndex(parent, e), +1);
  return RFS_SUCCESS;
}

static RfsReturn RfsCreateEntry(RfsSystem& s, const char* path, RfsEntryType kind,
                                RfsEntry** ppNew) {
  RfsEntry* parent = nullptr;
  char last[RFS_FILE_NAME_MAX];
  RfsReturn r = RfsFindParentDirByPath(s, path, &parent, last);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr,
                   "__RfsCreateEntry : Cannot Find Parent Directory of the entry which you want to "
                   "create \"%s\"\n",
                   path);
    return r;
  }
  // Without this, "/a/.." would add a real node named "..", which a lookup could never reach
  // because RfsFindSubEntry resolves that name by itself.
  if (last[0] == 0 || strcmp(last, ".") == 0 || strcmp(last, "..") == 0) return RFS_INVALIDPATH;
  RfsEntry* e = nullptr;
  r = RfsSetNewEntry(s, parent, last, kind, &e);
  if (r != RFS_SUCCESS) return r;
  // The node now belongs to RfsCreateSubEntry, so nothing is freed here if it fails.
  r = RfsCreateSubEntry(s, parent, e);
  if (r != RFS_SUCCESS) return r;
  if (ppNew) *ppNew = e;
  return RFS_SUCCESS;
}

// ---- Removal
// ------------------------------------------------------------------------------------------
// Position of a node in its parent's listing sequence (sub-folders, then
// files), or -1.
static int RfsListingIndex(const RfsEntry* parent, const RfsEntry* e) {
  int i = 0;
  for (const RfsEntry* p = parent->pDirSon; p; p = p->pSibling, ++i)
    if (p == e) return i;
  // The index runs on from the folder list. RfsReadDir counts in the same order, and the two must
  // stay alike for RfsShiftListings to be right.
  for (const RfsEntry* p = parent->pFileSon; p; p = p->pSibling, ++i)
    if (p == e) return i;
  return -1;
}

// Keeps every open listing of `parent` on the entry it would return next
// when a node at `index` leaves (delta -1) or joins (delta +1) the sequence,
// so a listing that removes what it lists neither skips nor repeats entries.
static void RfsShiftListings(RfsSystem& s, const RfsEntry* parent, int index, int delta) {
  if (index < 0) return;
  for (RfsOpenEntry& o : s.pOpenDirList) {
    if (!o.bUsed || o.pEntry != parent) continue;
    // With the entry at index 2 gone, a listing at 3 steps back to 2 and still returns the same
    // entry next. A listing at exactly 2 stays, because the following entry has slid into that
    // place.
    if (delta < 0 && o.uCurPosition > (UINT32)index) --o.uCurPosition;
    // Take ".", "..", f1, f2 and a listing at 3, due to return f2. A new sub-folder takes index 2,
    // f2 moves to 4 and so does the listing. A listing at exactly 2 stays and returns the new
    // folder before f1.
    if (delta > 0 && o.uCurPosition > (UINT32)index) ++o.uCurPosition;
  }
}

// Takes a node out of its parent's list by pointer, without freeing it or adjusting open listings.
// The node must be linked, as the parent's count goes down regardless.
static void RfsUnlink(RfsEntry* e) {
  RfsEntry* parent = e->pParent;
  RfsEntry** link = e->entryType == RFS_ENTRY_DIR ? &parent->pDirSon : &parent->pFileSon;
  while (*link && *link != e) link = &(*link)->pSibling;
  if (*link) *link = e->pSibling;
  parent->uSize -= 1;
}

// The order matters: the index can be found only while the node is still in the list.
static void RfsUnlinkListed(RfsSystem& s, RfsEntry* e) {
  RfsShiftListings(s, e->pParent, RfsListingIndex(e->pParent, e), -1);
  RfsUnlink(e);
}

// Frees a file's data and node and gives back both charges. The file must already be unlinked, and
// no open slot may still point at it.
static void RfsFreeFile(RfsSystem& s, RfsEntry* e) {
  RfsUnpoisonRoom(e);
  if (e->pFile) FreeBlock(e->pFile);
  // Bytes are given back by uSize, not by block size, because the spare room behind the data is
  // never charged.
  s.uUsedVolSize -= e->uSize + RFS_ENTRY_SIZE;
  FreeBlock(e);
}

// Frees an empty folder node with its "." and "..".
static void RfsFreeDir(RfsSystem& s, RfsEntry* e) {
  RfsEntry* dot = e->pDirSon;
  RfsEntry* dotdot = dot ? dot->pSibling : nullptr;
  if (dotdot) FreeBlock(dotdot);
  if (dot) FreeBlock(dot);
  FreeBlock(e);
  // The total drops by three nodes, matching the charge in RfsSetNewEntry. Anything inside the
  // folder must have been freed before, or it would be lost and stay counted.
  s.uUsedVolSize -= 3 * RFS_ENTRY_SIZE;
}

// Empties a folder: every file, then every sub-folder (emptied first).
static void RfsRemoveSubAllEntry(RfsSystem& s, RfsEntry* dir) {
  // Unlinking moves the head of the list on, so the loop ends when the last file has gone. Open
  // listings are not adjusted; RfsShutDown clears the slots before it calls this.
  while (dir->pFileSon) {
    RfsEntry* f = dir->pFileSon;
    RfsUnlink(f);
    RfsFreeFile(s, f);
  }
  RfsEntry* dotdot = dir->pDirSon ? dir->pDirSon->pSibling : nullptr;
  // Sub-folders start behind "..", so the two dot nodes stay until RfsFreeDir takes them. The
  // recursion nests no deeper than the path depth limit allows folders to nest.
  while (dotdot && dotdot->pSibling) {
    RfsEntry* sub = dotdot->pSibling;
    RfsRemoveSubAllEntry(s, sub);
    RfsUnlink(sub);
    RfsFreeDir(s, sub);
  }
}

// Compares nodes, so a file opened as "/a/../f" is also found when it is named as "/f". Removing
// or moving a file is refused while this holds, which keeps slots from pointing at freed nodes.
static bool RfsIsFileOpen(const RfsSystem& s, const RfsEntry* e) {
  for (const RfsOpenEntry& o : s.pOpenFileList)
    if (o.bUsed && o.pEntry == e) return true;
  return false;
}

static bool RfsIsDirOpen(const RfsSystem& s, const RfsEntry* e) {
  for (const RfsOpenEntry& o : s.pOpenDirList)
    if (o.bUsed && o.pEntry == e) return true;
  return false;
}

// ---- Volume life
// --------------------------------------------------------------------------------------
RfsReturn RfsInitialize(int iVol, UINT32 uVolSize) {
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return RFS_MEMORYERR;
  RfsSystem& s = gRfsSystem[iVol];
  // Starting over on a live volume would wipe pRoot and lose the whole tree, so either mark is
  // enough to refuse.
  if (s.bUsed || s.uBootMagic == RFS_BOOT_MAGIC) {
    SysDebugPrintf(kDbgErr,
                   "RfsInitialize : This volume(%d) is already initialized. You have to shutdown "
                   "before re-initialize.\n",
                   iVol);
    return RFS_MEDIAERR;
  }
  // Clears the open slots as well, so handles from an earlier life of the volume are not open in
  // the new one.
  memset(&s, 0, sizeof(s));
  s.uBootMagic = RFS_BOOT_MAGIC;
  s.bUsed = TRUE;
  s.uTotalVolSize = uVolSize;
  s.uUsedVolSize = 0;
  RfsEntry* root = nullptr;
  // The size fields must be set before this call, which charges the root against them. A volume
  // smaller than three nodes fails here, and the record is wiped so that a later attempt is
  // accepted.
  if (RfsSetNewEntry(s, nullptr, "/", RFS_ENTRY_DIR, &root) != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr, "RfsInitialize : Failed to create root directory.\n");
    memset(&s, 0, sizeof(s));
    return RFS_MEMORYERR;
  }
  s.pRoot = root;
  SysDebugPrintf(
      kDbg,
      "RfsInitialize: Initialize Rfs %dth volume completed! Total volume size is (%u), Root "
      "name is \"%s\"\n",
      iVol, uVolSize, root->szName);
  return RFS_SUCCESS;
}

// Ends the volume and frees its tree even when files or folders are open; their handles simply
// stop being valid.
RfsReturn RfsShutDown(int iVol) {
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return RFS_MEMORYERR;
  RfsSystem& s = gRfsSystem[iVol];
  if (!s.bUsed) {
    SysDebugPrintf(kDbgErr, "RfsShutDown : This volume(%d) is NOT used currently\n", iVol);
    return RFS_MEDIAERR;
  }
  // The slots go first, as they point at nodes that are about to be freed.
  memset(s.pOpenFileList, 0, sizeof(s.pOpenFileList));
  memset(s.pOpenDirList, 0, sizeof(s.pOpenDirList));
  s.bUsed = FALSE;
  s.uBootMagic = 0;
  if (s.pRoot) {
    RfsRemoveSubAllEntry(s, s.pRoot);
    RfsFreeDir(s, s.pRoot);
    s.pRoot = nullptr;
  }
  // Each free above lowers the total, so it should reach zero. A remainder is reported but does
  // not make the shutdown fail.
  if (s.uUsedVolSize != 0)
    SysDebugPrintf(kDbgErr,
                   "RfsShutDown : Used Volume Size after ShutDown is not zero: %d. \tThere can be "
                   "memory leak or mistake in calculating used volume size. \n",
                   (int)s.uUsedVolSize);
  return RFS_SUCCESS;
}

// Empties a volume by shutting it down and initialising it again at the same size. If the second
// step fails, the old contents are already gone and the volume is left unused.
RfsReturn RfsFormatVol(int iVol) {
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return RFS_MEMORYERR;
  // Taken out beforehand, because RfsInitialize clears the whole record before it stores the size
  // it is given.
  UINT32 size = gRfsSystem[iVol].uTotalVolSize;
  if (RfsShutDown(iVol) != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr, "RfsFormatVol : Failed to shutdown %dth RFS volume\n", iVol);
    return RFS_MEDIAERR;
  }
  RfsReturn r = RfsInitialize(iVol, size);
  if (r != RFS_SUCCESS)
    SysDebugPrintf(kDbgErr, "RfsFormatVol : Failed to initialize %dth RFS volume\n", iVol);
  return r;
}

RfsReturn RfsMountVol(int iVol) {
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return RFS_MEDIAERR;
  if (!gRfsSystem[iVol].bUsed) {
    SysDebugPrintf(kDbgErr, "RfsMountVol : %dth volume is not used currently. Mounting Failed. \n",
                   iVol);
    return RFS_MEDIAERR;
  }
  gbRfsMounted = TRUE;
  return RFS_SUCCESS;
}

RfsReturn RfsUnmountVol(int iVol) {
  if (!REQUIRE(iVol < RFS_VOL_MAX) || iVol < 0) return RFS_MEDIAERR;
  gbRfsMounted = FALSE;
  return RFS_SUCCESS;
}

// ---- Files
// ------------------------------------------------------------------------------------------------
static RfsReturn RfsAllocateOpenFile(RfsSystem& s, RfsEntry* e, const char* path, UINT32 mode,
                                     INT32* phFile) {
  // The handle is the index of the first free slot, so a closed handle's number can be given out
  // again. Two slots may refer to the same file, each with its own mode and position.
  for (int i = 0; i < RFS_OPENFILE_MAX; ++i) {
    RfsOpenEntry& o = s.pOpenFileList[i];
    if (o.bUsed) continue;
    o.bUsed = TRUE;
    o.pEntry = e;
    o.uOpenMode = mode;
    o.uCurPosition = 0;
    snprintf(o.szPath, sizeof(o.szPath), "%s", path);
    *phFile = i;
    return RFS_SUCCESS;
  }
  SysDebugPrintf(kDbgErr, "__RfsAllocateOpenFile : exceed open file max(%d)\n", RFS_OPENFILE_MAX);
  *phFile = -1;
  return RFS_MAXOPEN;
}

static RfsReturn RfsCheckOpenFile(RfsSystem& s, INT32 hFile, RfsOpenEntry** ppOpen) {
  if (hFile < 0 || hFile >= RFS_OPENFILE_MAX) {
    SysDebugPrintf(kDbgErr, "__RfsCheckOpenFile: file handle (%d) is not valid\n", hFile);
    return RFS_INVALIDFID;
  }
  // A number in range with no open file gives RFS_NOTOPENED, as distinct from RFS_INVALIDFID for a
  // number out of range.
  if (!s.pOpenFileList[hFile].bUsed) return RFS_NOTOPENED;
  *ppOpen = &s.pOpenFileList[hFile];
  return RFS_SUCCESS;
}

RfsReturn RfsCreateFile(int iVol, INT32* phFile, const char* szPathName, UINT32 mode) {
  RfsReturn r = CheckVol(iVol, "RfsCreateFile");
  if (r != RFS_SUCCESS) return r;
  if (!REQUIRE(phFile != NULL && szPathName != NULL)) return RFS_INVALIDPATH;
  *phFile = -1;
  // The mode must ask for creation. An existing file is not opened or emptied: RfsCreateEntry
  // fails with RFS_FILEEXIST.
  if (!(mode & RFS_CREATE)) return RFS_PERMISSIONERR;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* e = nullptr;
  r = RfsCreateEntry(s, szPathName, RFS_ENTRY_FILE, &e);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr, "RfsCreateFile : Cannot Create File for \"%s\"\n", szPathName);
    return r;
  }
  // Write access is added whatever the caller passed, but reading through this handle still needs
  // RFS_READ in the mode.
  return RfsAllocateOpenFile(s, e, szPathName, mode | RFS_WRITE, phFile);
}

RfsReturn RfsOpenFile(int iVol, INT32* phFile, const char* szPathName, UINT32 mode) {
  RfsReturn r = CheckVol(iVol, "RfsOpenFile");
  if (r != RFS_SUCCESS) return r;
  if (!REQUIRE(phFile != NULL && szPathName != NULL)) return RFS_INVALIDPATH;
  *phFile = -1;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* e = nullptr;
  r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_FILE, &e);
  // Creation is tried only when the lookup found nothing, so an existing file keeps its data. If
  // the parent folder is what is missing, RfsCreateEntry fails as well and its result is returned.
  if (r == RFS_NOTFOUND && (mode & RFS_CREATE))
    r = RfsCreateEntry(s, szPathName, RFS_ENTRY_FILE, &e);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbg, "RfsOpenFile : Cannot Find File Entry for \"%s\"\n", szPathName);
    return r;
  }
  return RfsAllocateOpenFile(s, e, szPathName, mode, phFile);
}

RfsReturn RfsCloseFile(int iVol, INT32 hFile) {
  RfsReturn r = CheckVol(iVol, "RfsCloseFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  if (hFile < 0 || hFile >= RFS_OPENFILE_MAX) {
    SysDebugPrintf(kDbgErr, "__RfsDeallocateOpenFile: file header (%d) is not valid\n", hFile);
    return RFS_INVALIDFID;
  }
  if (!s.pOpenFileList[hFile].bUsed) {
    SysDebugPrintf(
        kDbgErr, "__RFSDeAllocateOpenFile: Trying to close already closed file header %d\n", hFile);
    return RFS_INVALIDFID;
  }
  // Clearing the slot frees it for reuse and drops its node pointer, after which the file can be
  // removed or moved if no other slot holds it.
  memset(&s.pOpenFileList[hFile], 0, sizeof(RfsOpenEntry));
  return RFS_SUCCESS;
}

RfsReturn RfsReadFile(int iVol, INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen) {
  RfsReturn r = CheckVol(iVol, "RfsReadFile");
  if (r != RFS_SUCCESS) return r;
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenFile(gRfsSystem[iVol], hFile, &o);
  if (r != RFS_SUCCESS) return r;
  if (!(o->uOpenMode & RFS_READ)) return RFS_PERMISSIONERR;
  RfsEntry* e = o->pEntry;
  if (!MagicOk(e)) {
    SysDebugPrintf(kDbgErr, "RfsReadFile : Entry magic code is not match. Data corrupted !\n");
    return RFS_ECCERR;
  }
  // The position may lie past the end after a truncation, so it is compared before subtracting;
  // otherwise the unsigned result would wrap to a huge count.
  UINT32 n = o->uCurPosition >= e->uSize ? 0 : e->uSize - o->uCurPosition;
  if (n > bufLen) n = bufLen;
  // With 100 bytes and the position at 80, a request for 50 returns 20, and the next one ends
  // here. A request for 0 bytes also gives RFS_EOF, and *pReadLen is not written.
  if (n == 0 || e->pFile == nullptr) return RFS_EOF;
  memcpy(pBuffer, e->pFile + o->uCurPosition, n);
  if (pReadLen) *pReadLen = n;
  o->uCurPosition += n;
  return RFS_SUCCESS;
}

// Grows a file's data to `newSize`, zero-filling every byte from the old
// end; counts the growth against the volume. Nothing changes on failure.
// When the data block must be moved, it is given room for half as much again
// as it holds (no more than the volume could still take, and only while the
// heap has a free block that size), so a file written in many small pieces is
// moved a logarithmic number of times rather than once per write; a file
// written once gets a block of exactly its size. The room behind the file's
// end is never part of the file: a read stops at uSize, growing zero-fills
// it, and under AddressSanitizer it is poisoned (RfsUnpoisonRoom lifts that
// before the block goes back to the heap or is moved).
static RfsReturn RfsGrow(RfsSystem& s, RfsEntry* e, UINT32 newSize) {
  // newSize must be greater than uSize, or this wraps. Both callers compare the sizes before they
  // call.
  UINT32 growth = newSize - e->uSize;
  if ((UINT64)s.uUsedVolSize + growth > s.uTotalVolSize) return RFS_FULL;
  UINT8* p = e->pFile;
  UINT32 cap = _MemGetAllocSize(p);
  // If the new size fits in the block, the room is used up in place and the heap is not called.
  if (newSize > cap) {
    UINT32 want = newSize;
    if (cap != 0) {
      // With a block of 1000 and a new size of 1010, roomy is 1500. If the volume has 200 bytes
      // left after this growth, most is 1210 and that is requested instead. A new size of 2000
      // exceeds roomy and is requested exactly.
      UINT64 roomy = (UINT64)cap + cap / 2;
      // The subtraction cannot wrap, as growth was checked against the total above. The used size
      // already includes this file's bytes, so most never exceeds the volume size and the cast to
      // 32 bits below loses nothing.
      UINT64 most = (UINT64)newSize + (s.uTotalVolSize - s.uUsedVolSize - growth);
      if (roomy > most) roomy = most;
      if (roomy > newSize && roomy <= MemGetAvailableSizeEx(RFS_HEAP_NUMBER)) want = (UINT32)roomy;
    }
    RfsUnpoisonRoom(e);
    p = (UINT8*)MemReAllocTraceEx(RFS_HEAP_NUMBER, e->pFile, want, __FILE__, __LINE__);
    if (p == nullptr) {
      // The old block is still in place with its old size after a failed reallocation, so its room
      // is poisoned again.
      RfsPoisonRoom(e);
      return RFS_MEMORYERR;
    }
    e->pFile = p;
  }
  // When the block was not moved, these bytes are still poisoned from the last growth and must be
  // opened before the memset.
  ASAN_UNPOISON_MEMORY_REGION(p + e->uSize, growth);
  memset(p + e->uSize, 0, growth);
  e->uSize = newSize;
  s.uUsedVolSize += growth;
  // Comes after uSize is updated, because the poisoned part begins at the new end.
  RfsPoisonRoom(e);
  return RFS_SUCCESS;
}

RfsReturn RfsWriteFile(int iVol, INT32 hFile, const void* pBuffer, UINT32 bufLen) {
  RfsReturn r = CheckVol(iVol, "RfsWriteFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenFile(s, hFile, &o);
  if (r != RFS_SUCCESS) return r;
  if (!(o->uOpenMode & RFS_WRITE)) {
    SysDebugPrintf(
        kDbgErr,
        "RfsWriteFile : File mode denies file writing, Write file failed. file handle:%d\n", hFile);
    return RFS_PERMISSIONERR;
  }
  RfsEntry* e = o->pEntry;
  if (!MagicOk(e)) return RFS_ECCERR;
  // Writing nothing succeeds before the position is looked at, so it does not stretch a file whose
  // position lies past its end.
  if (bufLen == 0) return RFS_SUCCESS;
  // Computed in 64 bits so that a position near the 32-bit limit plus the length cannot wrap and
  // pass as a write inside the file.
  UINT64 end = (UINT64)o->uCurPosition + bufLen;
  if (end > e->uSize) {
    if (end > 0xFFFFFFFFu || (UINT64)s.uUsedVolSize + (end - e->uSize) > s.uTotalVolSize) {
      SysDebugPrintf(kDbgErr,
                     "RfsWriteFile: Writing (handle: %d) Failed because of limitaion of the volume "
                     "size !!\n",
                     hFile);
      return RFS_MEMORYERR;
    }
    // Growth starts at the old end, not at the position. With a size of 10, a position of 50 and 5
    // bytes to write, the file grows to 55, bytes 10 to 49 are zero and the data lands at 50 to
    // 54.
    if (RfsGrow(s, e, (UINT32)end) != RFS_SUCCESS) {
      SysDebugPrintf(kDbgErr, "RfsWriteFile: Memory Reallocation failed (handle : %d)!!\n", hFile);
      return RFS_MEMORYERR;
    }
  }
  // pFile is read again here because RfsGrow may have moved the block.
  memcpy(e->pFile + o->uCurPosition, pBuffer, bufLen);
  o->uCurPosition = (UINT32)end;
  return RFS_SUCCESS;
}

// Moves the position, and for a writable handle extends the file at once when the target lies past
// the end. If the extension fails, both the position and the file stay as they were.
RfsReturn RfsSeekFile(int iVol, INT32 hFile, int position, INT32 offset) {
  RfsReturn r = CheckVol(iVol, "RfsSeekFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenFile(s, hFile, &o);
  if (r != RFS_SUCCESS) return r;
  RfsEntry* e = o->pEntry;
  // Signed and 64 bits wide, so a negative offset that goes below zero shows up as negative.
  // RFS_SEEK_END with -10 on a file of 100 bytes gives 90.
  INT64 target;
  switch (position) {
    case RFS_SEEK_SET:
      target = offset;
      break;
    case RFS_SEEK_CUR:
      target = (INT64)o->uCurPosition + offset;
      break;
    case RFS_SEEK_END:
      target = (INT64)e->uSize + offset;
      break;
    default:
      return RFS_PANIC;
  }
  if (target < 0 || target > 0xFFFFFFFFll) {
    SysDebugPrintf(
        kDbgErr, "RfsSeekFile : Seek position(%d) is invalid. Seek File Failed. (position : %d)\n",
        (int)target, position);
    return RFS_POSITIONERR;
  }
  // A target equal to the size is allowed for any mode, since it needs no growth.
  if ((UINT64)target > e->uSize) {
    if (!(o->uOpenMode & RFS_WRITE)) {
      SysDebugPrintf(
          kDbgErr,
          "RfsSeekFile : File mode denies file writing, seek file failed. file handle:%d "
          "file Size:%d  SeekPosition %d \n",
          hFile, (int)e->uSize, (int)target);
      return RFS_PERMISSIONERR;
    }
    RfsReturn g = RfsGrow(s, e, (UINT32)target);
    if (g == RFS_FULL) {
      SysDebugPrintf(
          kDbgErr,
          "RfsSeekFile: Extending (handle: %d) Failed because of limitaion of the volume "
          "size !!\n",
          hFile);
      // A full volume is passed on as RFS_MEMORYERR, the same result RfsWriteFile gives for it.
      return RFS_MEMORYERR;
    }
    if (g != RFS_SUCCESS) {
      SysDebugPrintf(kDbgErr, "RfsSeekFile: Memory Reallocation failed !!\n");
      return RFS_MEMORYERR;
    }
  }
  o->uCurPosition = (UINT32)target;
  return RFS_SUCCESS;
}

RfsReturn RfsTellFile(int iVol, INT32 hFile, INT32* pnOffset) {
  RfsReturn r = CheckVol(iVol, "RfsTellFile");
  if (r != RFS_SUCCESS) return r;
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenFile(gRfsSystem[iVol], hFile, &o);
  if (r != RFS_SUCCESS) return r;
  *pnOffset = (INT32)o->uCurPosition;
  return RFS_SUCCESS;
}

RfsReturn RfsTruncateFile(int iVol, INT32 hFile, UINT32 uNewLen) {
  RfsReturn r = CheckVol(iVol, "RfsTruncateFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenFile(s, hFile, &o);
  if (r != RFS_SUCCESS) return r;
  // Either flag is enough, so a handle may be allowed to shorten a file without being allowed to
  // write to it.
  if (!(o->uOpenMode & (RFS_WRITE | RFS_TRUNCATE))) {
    SysDebugPrintf(kDbgErr,
                   "RfsTruncateFile : File mode denies file truncating, Truncate file failed. file "
                   "handle:%d\n",
                   hFile);
    return RFS_PERMISSIONERR;
  }
  RfsEntry* e = o->pEntry;
  // Shortens only: an equal or larger length succeeds and changes nothing. From here on the file
  // holds at least one byte, so there is a data block to work on.
  if (uNewLen >= e->uSize) return RFS_SUCCESS;
  RfsUnpoisonRoom(e);
  if (uNewLen == 0) {
    // Length zero frees the block outright, which leaves the file with a null pFile like one that
    // was never written.
    FreeBlock(e->pFile);
    e->pFile = nullptr;
  } else {
    UINT8* p = (UINT8*)MemReAllocTraceEx(RFS_HEAP_NUMBER, e->pFile, uNewLen, __FILE__, __LINE__);
    if (p == nullptr) {
      RfsPoisonRoom(e);
      SysDebugPrintf(kDbgErr, "RfsTruncateFile: Memory Reallocation failed !!\n");
      return RFS_MEMORYERR;
    }
    e->pFile = p;
  }
  // Uses the old size, so it must precede the next line: cutting 100 bytes to 40 gives 60 back.
  // Positions of open handles are not moved and may now lie past the end.
  s.uUsedVolSize -= e->uSize - uNewLen;
  e->uSize = uNewLen;
  return RFS_SUCCESS;
}

// ---- Removal, renaming, attributes
// ----------------------------------------------------------------------------
RfsReturn RfsRemoveFile(int iVol, const char* szPathName) {
  RfsReturn r = CheckVol(iVol, "RfsRemoveFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* e = nullptr;
  r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_FILE, &e);
  if (r != RFS_SUCCESS) return r;
  if (RfsIsFileOpen(s, e)) {
    SysDebugPrintf(kDbgErr, "RfsRemoveFile : File is opened, Remove file failed. file:\"%s\"\n",
                   szPathName);
    return RFS_PERMISSIONERR;
  }
  // Unlinking comes before freeing, since it reads the node's parent and sibling pointers. The
  // listing-aware form lets a caller delete files while it lists the folder.
  RfsUnlinkListed(s, e);
  RfsFreeFile(s, e);
  return RFS_SUCCESS;
}

// Removes an empty folder and refuses the root, a folder being listed and a folder with contents,
// the last with RFS_FILEEXIST.
RfsReturn RfsRemoveDir(int iVol, const char* szPathName) {
  RfsReturn r = CheckVol(iVol, "RfsRemoveDir");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  if (strcmp(szPathName, "/") == 0) {
    SysDebugPrintf(kDbgErr, "__RfsRemoveEntryByPath : Cannot remove RFS root directory \"%s\"\n",
                   szPathName);
    return RFS_PERMISSIONERR;
  }
  // A path whose last name is "." or ".." names a folder through its
  // listing entries, which are never removed.
  char last[FM_FILEPATH_LEN_MAX];
  snprintf(last, sizeof(last), "%s", szPathName);
  size_t len = strlen(last);
  if (len > 1 && last[len - 1] == '/') last[--len] = 0;
  const char* name = strrchr(last, '/');
  name = name ? name + 1 : last;
  // Tested on the text before the path is resolved, since resolving would turn "/a/b/." into the
  // node of "b" and the name would no longer show. Dots earlier in the path are accepted, as in
  // "/a/../b".
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return RFS_PERMISSIONERR;
  RfsEntry* e = nullptr;
  r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_DIR, &e);
  if (r != RFS_SUCCESS) return r;
  // "." and ".." (and any path that names the root or an ancestor through
  // them) never remove a node that still holds the ones below it.
  if (e == s.pRoot || strcmp(e->szName, ".") == 0 || strcmp(e->szName, "..") == 0)
    return RFS_PERMISSIONERR;
  // An open listing keeps a pointer to the folder's node, which would be left dangling.
  if (RfsIsDirOpen(s, e)) return RFS_PERMISSIONERR;
  // The folder list always holds "." and "..", so a third node in it means there is a sub-folder.
  if (e->pFileSon != nullptr ||
      (e->pDirSon && e->pDirSon->pSibling && e->pDirSon->pSibling->pSibling))
    return RFS_FILEEXIST;
  // A folder reached through "." or ".." may be an ancestor of an open entry.
  for (const RfsOpenEntry& o : s.pOpenDirList)
    for (const RfsEntry* p = o.bUsed ? o.pEntry : nullptr; p; p = p->pParent)
      if (p == e) return RFS_PERMISSIONERR;
  RfsUnlinkListed(s, e);
  RfsFreeDir(s, e);
  return RFS_SUCCESS;
}

// Moves a file by handing its data block to a new node, so no data is copied. The volume needs
// space for one extra node for a moment, and a new path that already names a file fails with
// RFS_FILEEXIST.
RfsReturn RfsMoveFile(int iVol, const char* szOldPathName, const char* szNewPathName) {
  RfsReturn r = CheckVol(iVol, "RfsMoveFile");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* oldE = nullptr;
  r = RfsFindEntryByPath(s, szOldPathName, RFS_ENTRY_FILE, &oldE);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr, "RfsMoveFile : Cannot Find File which you move. \"%s\"\n",
                   szOldPathName);
    return r;
  }
  if (RfsIsFileOpen(s, oldE)) {
    SysDebugPrintf(
        kDbgErr, "RfsMoveFile : File which want to move is opened, Move file failed. file:\"%s\"\n",
        szOldPathName);
    return RFS_PERMISSIONERR;
  }
  RfsEntry* newE = nullptr;
  // The new node is created before the old one is touched, so a failure here leaves the file where
  // it was.
  r = RfsCreateEntry(s, szNewPathName, RFS_ENTRY_FILE, &newE);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbgErr, "RfsMoveFile : Cannot Create File for new path\"%s\"\n", szNewPathName);
    return r;
  }
  // The data moves to the new node; the old node then goes with size 0.
  newE->pFile = oldE->pFile;
  newE->uSize = oldE->uSize;
  // Without this, RfsFreeFile would free the block that the new node now owns.
  oldE->pFile = nullptr;
  // Keeps the data bytes counted: freeing the old node then gives back one node and no data, so
  // the total ends where it was before the move.
  oldE->uSize = 0;
  RfsUnlinkListed(s, oldE);
  RfsFreeFile(s, oldE);
  return RFS_SUCCESS;
}

// Hands out the volume's own node, not a copy. The pointer is good until the entry is removed or
// moved or the volume is shut down, and the caller must not free it.
RfsReturn RfsReadFileStat(int iVol, const char* szPathName, RfsEntry** ppFileEntry) {
  RfsReturn r = CheckVol(iVol, "RfsReadFileStat");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* e = nullptr;
  // The root is looked up as a folder straight away, because the file lookup would answer "/" with
  // RFS_INVALIDPATH and the folder lookup below runs only after RFS_NOTFOUND.
  r = strcmp(szPathName, "/") == 0 ? RFS_NOTFOUND
                                   : RfsFindEntryByPath(s, szPathName, RFS_ENTRY_FILE, &e);
  if (r == RFS_SUCCESS) {
    if (!MagicOk(e)) {
      SysDebugPrintf(kDbgErr,
                     "RfsReadFileStat : Entry magic code is not match. Data corrupted !\n");
      return RFS_ECCERR;
    }
  } else if (r == RFS_NOTFOUND) {
    r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_DIR, &e);
  }
  if (r != RFS_SUCCESS) return r;
  *ppFileEntry = e;
  return RFS_SUCCESS;
}

// Stores the attribute for files. A path that names a folder succeeds without changing anything.
RfsReturn RfsWriteFileStat(int iVol, const char* szPathName, UINT32 uAttribute) {
  RfsReturn r = CheckVol(iVol, "RfsWriteFileStat");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  RfsEntry* e = nullptr;
  r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_FILE, &e);
  if (r == RFS_NOTFOUND) {
    RfsEntry* d = nullptr;
    if (RfsFindEntryByPath(s, szPathName, RFS_ENTRY_DIR, &d) == RFS_SUCCESS) return RFS_SUCCESS;
    return RFS_NOTFOUND;
  }
  if (r != RFS_SUCCESS) return r;
  if (!MagicOk(e)) {
    SysDebugPrintf(kDbgErr, "RfsWriteFileStat : Entry magic code is not match. Data corrupted !\n");
    return RFS_ECCERR;
  }
  e->attribute = uAttribute;
  return RFS_SUCCESS;
}

RfsReturn RfsCreateDir(int iVol, const char* szPathName) {
  RfsReturn r = CheckVol(iVol, "RfsCreateDir");
  if (r != RFS_SUCCESS) return r;
  // The new node is not needed, so no pointer is asked for. An existing folder gives
  // RFS_FILEEXIST, and "/" gives RFS_INVALIDPATH.
  r = RfsCreateEntry(gRfsSystem[iVol], szPathName, RFS_ENTRY_DIR, nullptr);
  if (r != RFS_SUCCESS)
    SysDebugPrintf(kDbgErr, "RfsCreateDir : Cannot Create Directory for \"%s\"\n", szPathName);
  return r;
}

// ---- Listing
// ---------------------------------------------------------------------------------------------
RfsReturn RfsOpenDir(int iVol, INT32* phDir, const char* szPathName) {
  RfsReturn r = CheckVol(iVol, "RfsOpenDir");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  *phDir = -1;
  RfsEntry* e = nullptr;
  r = RfsFindEntryByPath(s, szPathName, RFS_ENTRY_DIR, &e);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(kDbg, "RfsOpenDir : Cannot Find Directory for \"%s\"\n", szPathName);
    return r;
  }
  for (int i = 0; i < RFS_OPENDIR_MAX; ++i) {
    RfsOpenEntry& o = s.pOpenDirList[i];
    if (o.bUsed) continue;
    o.bUsed = TRUE;
    o.pEntry = e;
    // Position 0 is the "." node, so a listing returns "." and ".." ahead of the real entries.
    o.uCurPosition = 0;
    o.uOpenMode = 0;
    snprintf(o.szPath, sizeof(o.szPath), "%s", szPathName);
    *phDir = i;
    return RFS_SUCCESS;
  }
  SysDebugPrintf(kDbgErr, "__RfsAllocateOpenDir: open dir slot full(%d)\n", RFS_OPENDIR_MAX);
  return RFS_MAXOPEN;
}

static RfsReturn RfsCheckOpenDir(RfsSystem& s, INT32 hDir, RfsOpenEntry** ppOpen) {
  if (hDir < 0 || hDir >= RFS_OPENDIR_MAX) {
    SysDebugPrintf(kDbgErr, "__RfsCheckOpenDir: Directory Handle (%d) is not suitable.\n", hDir);
    return RFS_INVALIDFID;
  }
  if (!s.pOpenDirList[hDir].bUsed) return RFS_NOTOPENED;
  *ppOpen = &s.pOpenDirList[hDir];
  return RFS_SUCCESS;
}

RfsReturn RfsCloseDir(int iVol, INT32 hDir) {
  RfsReturn r = CheckVol(iVol, "RfsCloseDir");
  if (r != RFS_SUCCESS) return r;
  RfsSystem& s = gRfsSystem[iVol];
  // Unlike RfsCheckOpenDir, this gives RFS_NOTOPENED for a handle out of range too. The range test
  // must come first, as it guards the array access.
  if (hDir < 0 || hDir >= RFS_OPENDIR_MAX || !s.pOpenDirList[hDir].bUsed) {
    SysDebugPrintf(kDbgErr,
                   "RfsCloseDir : Directory(handle %d) is not opened, Close Directory Failed. \n",
                   hDir);
    return RFS_NOTOPENED;
  }
  memset(&s.pOpenDirList[hDir], 0, sizeof(RfsOpenEntry));
  return RFS_SUCCESS;
}

RfsReturn RfsRewindDir(int iVol, INT32 hDir) {
  RfsReturn r = CheckVol(iVol, "RfsRewindDir");
  if (r != RFS_SUCCESS) return r;
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenDir(gRfsSystem[iVol], hDir, &o);
  if (r != RFS_SUCCESS) return r;
  o->uCurPosition = 0;
  return RFS_SUCCESS;
}

// Returns the entry at the slot's position and moves on by one. Storing an index instead of a node
// pointer means a removed node cannot leave the listing dangling; RfsShiftListings keeps the index
// right.
RfsReturn RfsReadDir(int iVol, INT32 hDir, RfsEntry** ppReadEntry) {
  RfsReturn r = CheckVol(iVol, "RfsReadDir");
  if (r != RFS_SUCCESS) return r;
  RfsOpenEntry* o = nullptr;
  r = RfsCheckOpenDir(gRfsSystem[iVol], hDir, &o);
  if (r != RFS_SUCCESS) return r;
  // Counts from the start of the folder on each call and carries on into the files. With ".", ".."
  // and one file the positions are 0, 1 and 2, and position 3 gives RFS_EOF.
  UINT32 index = 0;
  RfsEntry* found = nullptr;
  for (RfsEntry* e = o->pEntry->pDirSon; e && !found; e = e->pSibling, ++index)
    if (index == o->uCurPosition) found = e;
  for (RfsEntry* e = o->pEntry->pFileSon; e && !found; e = e->pSibling, ++index)
    if (index == o->uCurPosition) found = e;
  if (found == nullptr) return RFS_EOF;
  if (found->entryType == RFS_ENTRY_FILE && !MagicOk(found)) {
    SysDebugPrintf(kDbgErr, "RfsReadDir : Entry magic code is not match. Data corrupted !\n");
    // The position is not advanced, so reading again meets the same damaged entry.
    return RFS_ECCERR;
  }
  *ppReadEntry = found;
  o->uCurPosition += 1;
  return RFS_SUCCESS;
}

RfsReturn RfsGetVolumeStat(int iVol, RfsVolumeStat* pVolumeStat) {
  RfsReturn r = CheckVol(iVol, "RfsGetVolumeStat");
  if (r != RFS_SUCCESS) return r;
  pVolumeStat->uTotalVolSize = gRfsSystem[iVol].uTotalVolSize;
  // Counts nodes as well as file bytes, so an empty volume already shows three nodes for its root.
  // Spare room in data blocks is not included.
  pVolumeStat->uUsedVolSize = gRfsSystem[iVol].uUsedVolSize;
  return RFS_SUCCESS;
}
