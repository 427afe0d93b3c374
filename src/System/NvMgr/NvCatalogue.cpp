// NV item catalogue: the two name tables (system and application), the
// lookups between names and ids, and the ini-style text form of all named
// items that the default-values file and the debug dump use.
//
// The rows come from NvCatalogue.inc, the same list that names the id
// constants, so a name and its id cannot drift apart. The id-to-name lookup
// goes through an index sorted at compile time from the same rows, so it
// needs no start-up work. Relies on the NV manager core for the RAM values
// and on the standard-library layer for the case-insensitive comparison and
// bounded formatting.
#include "NvCatalogue.inc"

#include <algorithm>
#include <array>
#include <cstring>

#include "AnsiC.h"
#include "NvInternal.h"
#include "NvMgr.h"

#define NV_ROW_(id, kind, name) {#name, (id), kind},

const NvStrIdType NvStrIdSysTable[NV_SYS_TABLE_COUNT + 1] = {
    NV_SYS_TABLE_ROWS(NV_ROW_){nullptr, 0, NV_INT_TYPE}};
const NvStrIdType NvStrIdAppTable[NV_APP_TABLE_COUNT + 1] = {
    NV_APP_TABLE_ROWS(NV_ROW_){nullptr, 0, NV_INT_TYPE}};

#undef NV_ROW_

BOOL __OemNvConvertIntID(const char* pszName, NvIdType* pType, UINT32* pId) {
  if (pszName == nullptr) return FALSE;
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable}) {
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row) {
      if (AcStricmp(row->pszName, pszName) == 0) {
        if (pType) *pType = row->type;
        if (pId) *pId = row->id;
        return TRUE;
      }
    }
  }
  return FALSE;
}

namespace {

// One row of the id index: the row's type and id, and its position in the
// two tables taken as one sequence (system rows first, then application
// rows), which is the order a scan of both tables meets them.
struct NvIdIndexEntry {
  UINT32 type;
  UINT32 id;
  UINT32 pos;
};

constexpr UINT32 kNvIndexedRows = NV_SYS_TABLE_COUNT + NV_APP_TABLE_COUNT;

// Orders by type, then id, then position: among rows with the same type and
// id the first one a scan would meet sorts first.
constexpr bool IdIndexLess(const NvIdIndexEntry& a, const NvIdIndexEntry& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.id != b.id) return a.id < b.id;
  return a.pos < b.pos;
}

constexpr UINT32 CountCatalogueRows() {
  UINT32 n = 0;
#define NV_COUNT_ROW_(id, kind, name) ++n;
  NV_SYS_TABLE_ROWS(NV_COUNT_ROW_)
  NV_APP_TABLE_ROWS(NV_COUNT_ROW_)
#undef NV_COUNT_ROW_
  return n;
}
static_assert(CountCatalogueRows() == kNvIndexedRows,
              "the catalogue rows and the table sizes disagree");

constexpr std::array<NvIdIndexEntry, kNvIndexedRows> BuildIdIndex() {
  std::array<NvIdIndexEntry, kNvIndexedRows> index{};
  UINT32 pos = 0;
#define NV_INDEX_ROW_(id, kind, name)                             \
  index[pos] = NvIdIndexEntry{(UINT32)(kind), (UINT32)(id), pos}; \
  ++pos;
  NV_SYS_TABLE_ROWS(NV_INDEX_ROW_)
  NV_APP_TABLE_ROWS(NV_INDEX_ROW_)
#undef NV_INDEX_ROW_
  std::sort(index.begin(), index.end(), IdIndexLess);
  return index;
}

constexpr std::array<NvIdIndexEntry, kNvIndexedRows> kNvIdIndex = BuildIdIndex();

}  // namespace

// Same answer as scanning the system table and then the application table
// for the first row with this id and type, found by a binary search of the
// index; the name returned is the table row's own.
const char* __OemNvConvertStringID(UINT32 id, NvIdType type) {
  const NvIdIndexEntry key{(UINT32)type, id, 0};
  const NvIdIndexEntry* index = kNvIdIndex.data();
  // First entry not ordered before the key (a lower bound).
  UINT32 lo = 0;
  UINT32 hi = kNvIndexedRows;
  while (lo < hi) {
    const UINT32 mid = lo + (hi - lo) / 2;
    if (IdIndexLess(index[mid], key))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == kNvIndexedRows || index[lo].type != (UINT32)type || index[lo].id != id) return nullptr;
  const UINT32 pos = index[lo].pos;
  if (pos < (UINT32)NV_SYS_TABLE_COUNT) return NvStrIdSysTable[pos].pszName;
  return NvStrIdAppTable[pos - (UINT32)NV_SYS_TABLE_COUNT].pszName;
}

INT32 _NvBuildTextForm(char* pszOut, UINT32 cap) {
  if (!REQUIRE(pszOut != NULL)) return -1;
  UINT32 len = 0;
  int n = AcSprintfS(pszOut, cap, "#Version\r\nVersion=1\r\n#%s\r\n", "NvId");
  if (n < 0) return -1;
  len = (UINT32)n;
  char value[NV_LONGSTR_LEN_MAX];
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable}) {
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row) {
      // Secrets never reach a text form, not even as a digest.
      if (_NvIsSecretItem(row->type, row->id)) continue;
      if (row->type == NV_INT_TYPE) {
        n = AcSprintfS(pszOut + len, cap - len, "%s=%d\r\n", row->pszName,
                       (int)NvGetInt((int)row->id));
      } else {
        if (row->type == NV_STR_TYPE)
          NvGetString((int)row->id, value);
        else
          NvGetLongString((int)row->id, value);
        n = AcSprintfS(pszOut + len, cap - len, "%s=%s\r\n", row->pszName, value);
      }
      if (n < 0) {
        pszOut[len] = '\0';
        return -1;
      }
      len += (UINT32)n;
    }
  }
  return (INT32)len;
}
