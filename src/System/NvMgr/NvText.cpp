// Text files and file copies of the NV item manager: loading an ini-style
// file of "NAME=value" entries into RAM, writing the default-values file and
// the debug dump, the default index with its per-item loads and writes, and
// the restore and backup copies between "/NV" and the preconfiguration
// folder.
//
// Text files are read and written whole through the storage seam; entries
// belong to the section that the last "#Name" line opened ("#NvId" here),
// after the "#Version" header. The text buffers and entry tables are mapped
// host memory (NvTable). Relies on the NV manager core, the catalogue and the
// storage seam.
#include <cstdlib>
#include <cstring>

#include "AnsiC.h"
#include "NvInternal.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "OsAL.h"

namespace {

#define NV_TEXT_DEBUG(...) SysDebugPrintf(SYS_DEBUG_CODE(DBG_NVMGR_MEDIA, MID_NVMGR), __VA_ARGS__)

constexpr UINT32 NV_TEXT_BUF_SIZE = 256 * 1024;
// The large tables are mapped at their first use: a start that never
// reaches the NV manager maps none.
auto& gTextBuf() {
  static auto& table = NvTable<char[NV_TEXT_BUF_SIZE]>();
  return table;
}

constexpr int NV_KEY_SIZE = 51;  // key of at most 49 characters
struct NvIntEntry {
  char key[NV_KEY_SIZE];
  INT32 value;
};
struct NvStringEntry {
  char key[NV_KEY_SIZE];
  char value[NV_STR_LEN_MAX];
};
auto& NvIntEntryTable() {
  static auto& table = NvTable<NvIntEntry[NVID_INT_ITEM_MAX]>();
  return table;
}
auto& NvStringEntryTable() {
  static auto& table = NvTable<NvStringEntry[NVID_STR_ITEM_MAX]>();
  return table;
}
int gIntEntryCount, gStringEntryCount;
BOOL IsSortNvEntry;

// Walks the entries of section "NvId" of a text in place. Calls fn(key,
// value) for each; stops and returns FALSE when fn does. Lines are ended by
// LF with an optional CR.
template <typename Fn>
BOOL ForEachEntry(char* text, Fn fn, BOOL* pAny) {
  BOOL inSection = FALSE;
  *pAny = FALSE;
  char* p = text;
  while (*p != '\0') {
    char* end = std::strchr(p, '\n');
    char* next = end ? end + 1 : p + std::strlen(p);
    if (end) *end = '\0';
    size_t n = std::strlen(p);
    if (n > 0 && p[n - 1] == '\r') p[n - 1] = '\0';
    if (p[0] == '#') {
      inSection = std::strcmp(p + 1, "NvId") == 0;
    } else if (inSection) {
      char* eq = std::strchr(p, '=');
      if (eq != nullptr) {
        *eq = '\0';
        *pAny = TRUE;
        if (!fn(p, eq + 1)) return FALSE;
      }
    }
    p = next;
  }
  return TRUE;
}

BOOL ReadText(const char* path) {
  UINT32 len = 0;
  return _NvGetStorageMedia()->readTextFile(path, gTextBuf(), NV_TEXT_BUF_SIZE, &len);
}

// Writes the text form of the current values to `path` (old file removed).
BOOL WriteTextForm(const char* path) {
  const NvStorageMedia* m = _NvGetStorageMedia();
  if (m->fileExists(path) && !m->removeFile(path)) {
    NV_TEXT_DEBUG("__OemNvFlushDefaultFS: FmRemoveFile [%s] failed\n", path);
    return FALSE;
  }
  INT32 len = _NvBuildTextForm(gTextBuf(), NV_TEXT_BUF_SIZE);
  if (len < 0 || !m->writeTextFile(path, gTextBuf(), (UINT32)len)) {
    NV_TEXT_DEBUG("__OemNvFlushDefaultFS: FmCreateFile [%s] failed\n", path);
    return FALSE;
  }
  return TRUE;
}

// Exchange sort by key in byte order.
template <typename T>
void SortEntries(T* table, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (std::strcmp(table[i].key, table[j].key) > 0) {
        T tmp = table[i];
        table[i] = table[j];
        table[j] = tmp;
      }
}

template <typename T>
int BinarySearch(const T* table, int count, const char* key) {
  int bottom = 0, top = count - 1;
  while (top >= bottom) {
    int mid = (bottom + top) / 2;
    int c = std::strcmp(table[mid].key, key);
    if (c == 0) return mid;
    if (c < 0)
      bottom = mid + 1;
    else
      top = mid - 1;
  }
  return -1;
}

// Takes the next entry of a default table, zeroed and keyed with at most
// NV_KEY_SIZE - 2 characters of key; NULL when the table is full.
template <typename T>
T* NewEntry(T* table, int* pCount, int max, const char* key) {
  if (*pCount >= max) return nullptr;
  T& e = table[(*pCount)++];
  std::memset(&e, 0, sizeof(e));
  std::memcpy(e.key, key, strnlen(key, NV_KEY_SIZE - 2));  // e.key is zeroed
  return &e;
}

// The entry of key in a sorted default table, appended (unsorted) when it is
// absent; NULL when it is absent and the table is full.
template <typename T>
T* FindOrAddEntry(T* table, int* pCount, int max, const char* key) {
  int i = BinarySearch(table, *pCount, key);
  if (i >= 0) return &table[i];
  return NewEntry(table, pCount, max, key);
}

// The entry of key in a default table being built (unsorted), taken new
// when it is absent; NULL when it is absent and the table is full. A key
// met again is the same entry: the later line of the file wins.
template <typename T>
T* IndexEntry(T* table, int* pCount, int max, const char* key) {
  for (int i = 0; i < *pCount; ++i)
    if (std::strcmp(table[i].key, key) == 0) return &table[i];
  return NewEntry(table, pCount, max, key);
}

BOOL BuildDefaultIndex() {
  if (IsSortNvEntry) return TRUE;
  gIntEntryCount = gStringEntryCount = 0;
  if (!ReadText(NV_DEFAULT_INI)) return FALSE;
  BOOL any;
  BOOL ok = ForEachEntry(
      gTextBuf(),
      [](const char* key, const char* value) -> BOOL {
        NvIdType type;
        UINT32 id;
        if (!__OemNvConvertIntID(key, &type, &id)) {
          NV_TEXT_DEBUG("__OemNvSortDefaultFS: __OemNvConvertIntID() key(%s) is not matched.\n",
                        key);
          return FALSE;
        }
        // Names match in any case; the index keys an item by the
        // catalogue's spelling, which is what a lookup searches for.
        const char* name = __OemNvConvertStringID(id, type);
        if (name == nullptr) name = key;
        // Entries beyond a full table are left out of the index.
        if (type == NV_INT_TYPE) {
          NvIntEntry* e =
              IndexEntry(NvIntEntryTable(), &gIntEntryCount, (int)NVID_INT_ITEM_MAX, name);
          if (e != nullptr) e->value = AcAtoi(value);
        } else {
          NvStringEntry* e =
              IndexEntry(NvStringEntryTable(), &gStringEntryCount, (int)NVID_STR_ITEM_MAX, name);
          if (e != nullptr) {
            std::memset(e->value, 0, NV_STR_LEN_MAX);
            std::memcpy(e->value, value, strnlen(value, NV_STR_LEN_MAX - 1));
          }
        }
        return TRUE;
      },
      &any);
  if (!ok) return FALSE;
  SortEntries(NvIntEntryTable(), gIntEntryCount);
  SortEntries(NvStringEntryTable(), gStringEntryCount);
  IsSortNvEntry = TRUE;
  return TRUE;
}

// Rewrites the default-values file from the index (header, then the sorted
// entries), keeping secrets out as every text form does.
BOOL WriteDefaultFileFromIndex() {
  char* out = gTextBuf();
  UINT32 cap = NV_TEXT_BUF_SIZE, len = 0;
  int n = AcSprintfS(out, cap, "#Version\r\nVersion=1\r\n#%s\r\n", "NvId");
  if (n < 0) return FALSE;
  len = (UINT32)n;
  for (int i = 0; i < gIntEntryCount; ++i) {
    n = AcSprintfS(out + len, cap - len, "%s=%d\r\n", NvIntEntryTable()[i].key,
                   (int)NvIntEntryTable()[i].value);
    if (n < 0) return FALSE;
    len += (UINT32)n;
  }
  for (int i = 0; i < gStringEntryCount; ++i) {
    NvIdType type;
    UINT32 id;
    if (__OemNvConvertIntID(NvStringEntryTable()[i].key, &type, &id) && _NvIsSecretItem(type, id))
      continue;
    n = AcSprintfS(out + len, cap - len, "%s=%s\r\n", NvStringEntryTable()[i].key,
                   NvStringEntryTable()[i].value);
    if (n < 0) return FALSE;
    len += (UINT32)n;
  }
  return _NvGetStorageMedia()->writeTextFile(NV_DEFAULT_INI, out, len);
}

const char* FilePart(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Copies a whole file between two target paths through the seam.
BOOL CopyFile(const char* from, const char* to) {
  static char(&buf)[128 * 1024] = NvTable<char[128 * 1024]>();
  UINT32 len = 0;
  const NvStorageMedia* m = _NvGetStorageMedia();
  if (!m->readTextFile(from, buf, sizeof(buf), &len)) return FALSE;
  return m->writeTextFile(to, buf, len);
}

}  // namespace

void _NvFreeDefaultIndex() {
  IsSortNvEntry = FALSE;
  gIntEntryCount = gStringEntryCount = 0;
}

BOOL NvLoad(const char* szFileName) {
  if (szFileName == nullptr) {
    _SysSaveAssertMsg("NvLoad(Null String) ! \n");
    ASSERT((szFileName != NULL));
    return FALSE;
  }
  NvLock lock;
  if (!ReadText(szFileName)) {
    NV_TEXT_DEBUG("__OemNvLoadFS: RegLoad(\"%s\") failed\n", szFileName);
    return FALSE;
  }
  BOOL any;
  BOOL ok = ForEachEntry(
      gTextBuf(),
      [](const char* key, const char* value) -> BOOL {
        NvIdType type;
        UINT32 id;
        if (!__OemNvConvertIntID(key, &type, &id)) {
          NV_TEXT_DEBUG("__OemNvLoadFS: __OemNvConvertIntID() key(%s) is not matched.\n", key);
          return FALSE;
        }
        if (type == NV_INT_TYPE)
          _NvSetIntNoLock(id, AcAtoi(value));
        else if (std::strlen(value) <= NV_STR_LEN_MAX)
          _NvSetStringNoLock(id, value);
        return TRUE;
      },
      &any);
  if (!any && ok) {
    NV_TEXT_DEBUG("__OemNvLoadFS: RegGetFirstEntry() entry is empty.\n");
    return FALSE;
  }
  if (!ok) return FALSE;  // earlier entries stay set in RAM, not flushed
  _NvFlushNoLock();
  return TRUE;
}

BOOL NvFlushDefault() {
  NvLock lock;
  BOOL hadIndex = IsSortNvEntry;
  if (!WriteTextForm(NV_DEFAULT_INI)) return FALSE;
  if (hadIndex) {
    _NvFreeDefaultIndex();
    BuildDefaultIndex();
  }
  return TRUE;
}

BOOL NvGetTextFile() {
  NvLock lock;
  WriteTextForm(NV_DEBUG_INI);
  return TRUE;
}

// Makes the default index ready for a per-item load or write: FALSE, with
// a debug line naming the operation, while the default-values file has not
// been made yet, or when it cannot be read.
static BOOL OpenDefaultIndex(const char* operation) {
  if (!_NvGetStorageMedia()->fileExists(NV_DEFAULT_INI)) {
    NV_TEXT_DEBUG("%s : nv_default.ini has not been made yet.\n", operation);
    return FALSE;
  }
  return BuildDefaultIndex();
}

static BOOL LoadDefaultItem(NvIdType type, int nvItemId) {
  NvLock lock;
  if (!OpenDefaultIndex(type == NV_INT_TYPE ? "__OemNvLoadIntDefaultItemFS"
                                            : "__OemNvLoadStringDefaultItemFS"))
    return FALSE;
  const char* name = __OemNvConvertStringID((UINT32)nvItemId, type);
  if (name == nullptr) {
    NV_TEXT_DEBUG("__OemNvLoadIntDefaultItemFS: __OemNvConvertStringID(%d, Int Type) failed\n",
                  nvItemId);
    return FALSE;
  }
  if (type == NV_INT_TYPE) {
    // A file without the item (damaged, or from a build with other items)
    // is a report; the item keeps its value.
    int i = BinarySearch(NvIntEntryTable(), gIntEntryCount, name);
    if (i < 0) {
      _SysSaveAssertMsg("__OemNvSearchIntEntryFS : __OemNvBinarySearchIntEntryFS failed!!");
      ASSERT(i >= 0);
      return FALSE;
    }
    return _NvSetIntNoLock((UINT32)nvItemId, NvIntEntryTable()[i].value);
  }
  int i = BinarySearch(NvStringEntryTable(), gStringEntryCount, name);
  if (i < 0) {
    _SysSaveAssertMsg("__OemNvSearchStringEntryFS : __OemNvBinarySearchStringEntryFS failed!!");
    ASSERT(i >= 0);
    return FALSE;
  }
  return _NvSetStringNoLock((UINT32)nvItemId, NvStringEntryTable()[i].value);
}

BOOL NvLoadIntDefaultItem(int nvItemId) {
  if (!REQUIRE_TEXT((UINT32)nvItemId <= NVID_INT_ITEM_MAX,
                    "(nvItemId >= NVID_ITEM_START) && (nvItemId <= NVID_INT_ITEM_MAX)"))
    return FALSE;
  return LoadDefaultItem(NV_INT_TYPE, nvItemId);
}

BOOL NvLoadStringDefaultItem(int nvItemId) {
  if (!REQUIRE_TEXT((UINT32)nvItemId <= NVID_STR_ITEM_MAX,
                    "(nvItemId >= NVID_STR_ITEM_START) && (nvItemId <= NVID_STR_ITEM_MAX)"))
    return FALSE;
  return LoadDefaultItem(NV_STR_TYPE, nvItemId);
}

BOOL NvWriteIntDefaultItem(int nvItemId, INT32 value) {
  if (!REQUIRE_TEXT((UINT32)nvItemId <= NVID_INT_ITEM_MAX,
                    "(nvItemId >= NVID_ITEM_START) && (nvItemId <= NVID_INT_ITEM_MAX)"))
    return FALSE;
  NvLock lock;
  if (!OpenDefaultIndex("__OemNvWriteIntDefaultItemFS")) return FALSE;
  _NvSetIntNoLock((UINT32)nvItemId, value);
  const char* name = __OemNvConvertStringID((UINT32)nvItemId, NV_INT_TYPE);
  if (name == nullptr) return FALSE;
  NvIntEntry* e = FindOrAddEntry(NvIntEntryTable(), &gIntEntryCount, (int)NVID_INT_ITEM_MAX, name);
  if (e == nullptr) return FALSE;
  e->value = value;
  SortEntries(NvIntEntryTable(), gIntEntryCount);
  if (!WriteDefaultFileFromIndex()) {
    NV_TEXT_DEBUG("__OemNvWriteIntDefaultItemFS: RegSetInt(\"%s\", %d) failed\n", name, (int)value);
    return FALSE;
  }
  return TRUE;
}

BOOL NvWriteStringDefaultItem(int nvItemId, const char* pszBuf) {
  if (!REQUIRE_TEXT((UINT32)nvItemId <= NVID_STR_ITEM_MAX,
                    "(nvItemId >= NVID_STR_ITEM_START) && (nvItemId <= NVID_STR_ITEM_MAX)"))
    return FALSE;
  if (!NV_CHECK_STR_ARG(pszBuf)) return FALSE;
  NvLock lock;
  if (!OpenDefaultIndex("__OemNvWriteStringDefaultItemFS")) return FALSE;
  _NvSetStringNoLock((UINT32)nvItemId, pszBuf);
  const char* name = __OemNvConvertStringID((UINT32)nvItemId, NV_STR_TYPE);
  if (name == nullptr) return FALSE;
  // A secret item is kept in RAM only; its value never goes to the file.
  if (_NvIsSecretItem(NV_STR_TYPE, (UINT32)nvItemId)) return TRUE;
  NvStringEntry* e =
      FindOrAddEntry(NvStringEntryTable(), &gStringEntryCount, (int)NVID_STR_ITEM_MAX, name);
  if (e == nullptr) return FALSE;
  std::memset(e->value, 0, NV_STR_LEN_MAX);
  std::strncpy(e->value, pszBuf, NV_STR_LEN_MAX - 1);
  SortEntries(NvStringEntryTable(), gStringEntryCount);
  if (!WriteDefaultFileFromIndex()) {
    NV_TEXT_DEBUG("__OemNvWriteStringDefaultItemFS: RegSetString(\"%s\") failed\n", name);
    return FALSE;
  }
  return TRUE;
}

static BOOL PathIn(char* out, size_t cap, const char* folder, const char* name) {
  return AcSprintfS(out, (UINT32)cap, "%s/%s", folder, name) >= 0;
}

// Copies the file of that name from one folder to the other, under the lock.
static BOOL CopyBetweenFolders(const char* fromFolder, const char* toFolder, const char* name) {
  NvLock lock;
  char from[256], to[256];
  if (!PathIn(from, sizeof(from), fromFolder, name) || !PathIn(to, sizeof(to), toFolder, name))
    return FALSE;
  return CopyFile(from, to);
}

BOOL NvRestore(const char* szFileName) {
  if (!REQUIRE(szFileName != NULL)) return FALSE;
  return CopyBetweenFolders(NV_PRECONFIG_FOLDER, NV_FOLDER, szFileName);
}

BOOL NvBackup(const char* szFileName) {
  if (!REQUIRE(szFileName != NULL)) return FALSE;
  return CopyBetweenFolders(NV_FOLDER, NV_PRECONFIG_FOLDER, szFileName);
}

BOOL NvRestoreAll() {
  NvLock lock;
  const NvStorageMedia* m = _NvGetStorageMedia();
  BOOL ok = TRUE;
  for (int f = 0; f < NV_FILE_MAX; ++f)
    for (int c = 0; c < 2; ++c) m->removeFile(NvItemFileNames[f][c]);
  for (int f = 0; f < NV_FILE_MAX; ++f) {
    for (int c = 0; c < 2; ++c) {
      char from[256];
      const char* name = FilePart(NvItemFileNames[f][c]);
      if (!PathIn(from, sizeof(from), NV_PRECONFIG_FOLDER, name)) return FALSE;
      if (m->fileExists(from) && !CopyFile(from, NvItemFileNames[f][c])) ok = FALSE;
    }
  }
  return ok;
}

BOOL NvQueryDefaultFileExisting() {
  NvLock lock;
  const NvStorageMedia* m = _NvGetStorageMedia();
  for (int f = 0; f < NV_FILE_MAX; ++f)
    if (!m->fileExists(NvItemFileNames[f][0])) return FALSE;
  return TRUE;
}

INT32 NvGetDefaultFileVersion(const char* szFileName) {
  if (szFileName == nullptr) return -1;
  NvLock lock;
  char path[256];
  static char(&buf)[128 * 1024] = NvTable<char[128 * 1024]>();
  UINT32 len = 0;
  if (!PathIn(path, sizeof(path), NV_PRECONFIG_FOLDER, szFileName) ||
      !_NvGetStorageMedia()->readTextFile(path, buf, sizeof(buf), &len))
    return -1;
  UINT32 at = std::strcmp(szFileName, "nv_system.cfg") == 0 ? 0 : 4;
  if (len < at + 4) return -1;
  const UINT8* p = (const UINT8*)buf + at;
  return (INT32)((UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24);
}

INT32 NvGetVersion(const char* szFileName) {
  if (szFileName == nullptr) return -1;
  static const int kVersionItem[NV_FILE_MAX] = {NV_SI_SYSTEM_VERSION, 451, NV_SI_APP_VERSION};
  for (int f = 0; f < NV_FILE_MAX; ++f)
    if (std::strcmp(szFileName, FilePart(NvItemFileNames[f][0])) == 0)
      return NvGetInt(kVersionItem[f]);
  return -1;
}
