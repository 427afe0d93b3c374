// NV item catalogue: the two name tables (system and application), the
// lookups between names and ids, and the ini-style text form of all named
// items that the default-values file and the debug dump use.
//
// The rows come from NvCatalogue.inc, the same list that names the id
// constants, so a name and its id cannot drift apart. Relies on the NV
// manager core for the RAM values and on the standard-library layer for the
// case-insensitive comparison and bounded formatting.
#include "NvCatalogue.inc"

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

const char* __OemNvConvertStringID(UINT32 id, NvIdType type) {
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable})
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row)
      if (row->id == id && row->type == type) return row->pszName;
  return nullptr;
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
