// Path cache of the FAT library: complete file-table entries of directories
// the engine has looked up, keyed by (volume, parent's first cluster,
// name), so that path walks do not read the same parent directories again.
// Sixteen rows in a fixed table, hashed by name and by identity, evicted
// least recently used first, four at a time. Relies on the list helpers.
#include <cstring>

#include "kelda4_internal.h"

t_path_cache_entry stPathCacheEntry[KELDA4_PATH_CACHE_COUNT_MAX];

namespace {
t_list_head stPathCacheLocalLRU[KELDA4_PATH_CACHE_HASH_MAX];
t_list_head stPathCacheLocalValidLRU[KELDA4_PATH_CACHE_HASH_MAX];
t_list_head stPathCacheValidLRU;
t_list_head stPathCacheFreeLRU;
INT32 gbPcmInitialised = 0;

UINT32 NameBucket(UINT32 vol, UINT32 parent, const t_string* name) {
  UINT32 first = name->length ? name->str[0] : 0;
  return (first + name->length + vol + parent) & (KELDA4_PATH_CACHE_HASH_MAX - 1);
}
UINT32 IdBucket(UINT32 vol, UINT32 parent, UINT32 me) {
  return (vol + parent + me) & (KELDA4_PATH_CACHE_HASH_MAX - 1);
}
}  // namespace

INT32 kelda4_pcm_init() {
  if (gbPcmInitialised) return KELDA4_EPROG;
  for (UINT32 i = 0; i < KELDA4_PATH_CACHE_HASH_MAX; i++) {
    t_list_init(&stPathCacheLocalLRU[i]);
    t_list_init(&stPathCacheLocalValidLRU[i]);
  }
  t_list_init(&stPathCacheValidLRU);
  t_list_init(&stPathCacheFreeLRU);
  for (UINT32 i = 0; i < KELDA4_PATH_CACHE_COUNT_MAX; i++) {
    t_path_cache_entry& r = stPathCacheEntry[i];
    std::memset(&r.stFTE, 0, sizeof r.stFTE);
    t_list_init(&r.stLocalLRU);
    t_list_init(&r.stLocalValidLRU);
    t_list_init(&r.stListLRU);
    r.dwFlag = KELDA4_PCM_FREE;
    t_list_add_tail(&r.stListLRU, &stPathCacheFreeLRU);
  }
  gbPcmInitialised = 1;
  return 0;
}

INT32 kelda4_pcm_reset() {
  gbPcmInitialised = 0;
  return 0;
}

t_path_cache_entry* kelda4_pcm_lookup_path(UINT16 wVolId, UINT32 dwParent, const t_string* pName) {
  t_list_head* bucket = &stPathCacheLocalLRU[NameBucket(wVolId, dwParent, pName)];
  t_list_head* pos;
  KELDA4_LIST_FOR_EACH(pos, bucket) {
    t_path_cache_entry* r = KELDA4_LIST_ENTRY(pos, t_path_cache_entry, stLocalLRU);
    const t_file_table_entry& f = r->stFTE;
    if (r->dwFlag == KELDA4_PCM_VALID && f.wVolId == wVolId && f.dwParent == dwParent &&
        f.sName.length == pName->length &&
        std::memcmp(f.sName.str, pName->str, pName->length * sizeof(t_char)) == 0)
      return r;
  }
  return nullptr;
}

INT32 kelda4_pcm_get_path(UINT16 wVolId, UINT32 dwParent, const t_string* pName,
                          t_file_table_entry* pOut) {
  t_path_cache_entry* r = kelda4_pcm_lookup_path(wVolId, dwParent, pName);
  if (r == nullptr) return -1;
  t_list_move_head(&r->stLocalLRU, &stPathCacheLocalLRU[NameBucket(wVolId, dwParent, pName)]);
  t_list_move_head(&r->stLocalValidLRU,
                   &stPathCacheLocalValidLRU[IdBucket(wVolId, dwParent, r->stFTE.dwMe)]);
  t_list_move_head(&r->stListLRU, &stPathCacheValidLRU);
  *pOut = r->stFTE;
  t_list_init(&pOut->stListBCE);
  t_list_init(&pOut->stList);
  return 0;
}

INT32 kelda4_pcm_free(t_path_cache_entry* pRow) {
  pRow->dwFlag = KELDA4_PCM_FREE;
  t_list_del_init(&pRow->stLocalLRU);
  t_list_del_init(&pRow->stLocalValidLRU);
  t_list_move_tail(&pRow->stListLRU, &stPathCacheFreeLRU);
  return 0;
}

t_path_cache_entry* kelda4_pcm_get_free_cache_entry() {
  while (t_list_empty(&stPathCacheFreeLRU)) {
    if (t_list_empty(&stPathCacheValidLRU)) return nullptr;
    for (UINT16 k = 0; k < kelda4_path_cache_count_to_free && !t_list_empty(&stPathCacheValidLRU);
         k++)
      kelda4_pcm_free(KELDA4_LIST_ENTRY(stPathCacheValidLRU.pPrev, t_path_cache_entry, stListLRU));
  }
  return KELDA4_LIST_ENTRY(stPathCacheFreeLRU.pNext, t_path_cache_entry, stListLRU);
}

INT32 kelda4_pcm_save_path(const t_file_table_entry* pEntry) {
  t_path_cache_entry* r = kelda4_pcm_get_free_cache_entry();
  if (r == nullptr) return -1;
  r->stFTE = *pEntry;
  t_list_init(&r->stFTE.stListBCE);
  t_list_init(&r->stFTE.stList);
  r->dwFlag = KELDA4_PCM_VALID;
  r->stFTE.u.dwCacheCluster = 0;
  r->stFTE.u.dwCacheOffset = 0;
  const t_file_table_entry& f = r->stFTE;
  t_list_move_head(&r->stListLRU, &stPathCacheValidLRU);
  t_list_add_head(&r->stLocalLRU, &stPathCacheLocalLRU[NameBucket(f.wVolId, f.dwParent, &f.sName)]);
  t_list_add_head(&r->stLocalValidLRU,
                  &stPathCacheLocalValidLRU[IdBucket(f.wVolId, f.dwParent, f.dwMe)]);
  return 0;
}

namespace {
template <typename Fn>
void ForIdentity(const t_file_table_entry* e, Fn fn) {
  t_list_head* bucket = &stPathCacheLocalValidLRU[IdBucket(e->wVolId, e->dwParent, e->dwMe)];
  t_list_head *pos, *nxt;
  KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, bucket) {
    t_path_cache_entry* r = KELDA4_LIST_ENTRY(pos, t_path_cache_entry, stLocalValidLRU);
    if (r->dwFlag == KELDA4_PCM_VALID && r->stFTE.wVolId == e->wVolId &&
        r->stFTE.dwParent == e->dwParent && r->stFTE.dwMe == e->dwMe)
      fn(r);
  }
}
}  // namespace

INT32 kelda4_pcm_remove_path(const t_file_table_entry* pEntry) {
  ForIdentity(pEntry, [](t_path_cache_entry* r) { kelda4_pcm_free(r); });
  return 0;
}

INT32 kelda4_pcm_update_stat(const t_file_table_entry* pEntry) {
  if (!(pEntry->dwAttribute & 0x10)) return 0;
  ForIdentity(pEntry, [pEntry](t_path_cache_entry* r) {
    r->stFTE.dwAtime = pEntry->dwAtime;
    r->stFTE.dwMtime = pEntry->dwMtime;
    r->stFTE.dwCtime = pEntry->dwCtime;
    r->stFTE.dwAttribute = pEntry->dwAttribute;
    r->stFTE.dwFlags = pEntry->dwFlags;
    r->stFTE.u.stDir = pEntry->u.stDir;
  });
  return 0;
}

INT32 kelda4_pcm_flush_dev(UINT32 dwVolId) {
  for (UINT32 i = 0; i < KELDA4_PATH_CACHE_COUNT_MAX; i++) {
    t_path_cache_entry& r = stPathCacheEntry[i];
    if (r.dwFlag == KELDA4_PCM_VALID &&
        (dwVolId >= kelda4_volume_count || r.stFTE.wVolId == dwVolId))
      kelda4_pcm_free(&r);
  }
  return 0;
}

UINT16 kelda4_pcm_valid_count() { return t_list_count(&stPathCacheValidLRU); }
