// Start of a FAT library call on a path: the volume chosen from the parent
// stream or the drive letter, a scratch area from the private stack, the
// walk to the parent of the last component (through links and hashed
// directories), the lookup of the last component, and the following of a
// final link.
// Relies on path resolution (kelda4_path.h), the volume table and the
// link reader.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_file_manager.h"
#include "kelda4_internal.h"
#include "kelda4_path.h"

using namespace kelda4_fm;

namespace kelda4_fm {
PathWork* GetWork() {
  PathWork* w = static_cast<PathWork*>(_ess_pstack_get(sizeof(PathWork), 0));
  return w;
}
void PutWork(PathWork* w) { _ess_pstack_put(w, sizeof(PathWork)); }

// Chooses the volume of a call from its parent stream or its drive letter.
// freeLetter is what a letter without a volume gives.
INT32 SelectVolume(t_DIR* pParent, const t_char* psPath, INT32 freeLetter,
                   const t_file_table_entry** ppStart, const t_open_file_table_entry** ppStartO) {
  *ppStart = nullptr;
  *ppStartO = nullptr;
  if (pParent) {
    if (!FdInUse(pParent->fd)) return KELDA4_EBADF;
    const t_open_file_table_entry& o = stOFileTable[pParent->fd];
    if (o.dwFlag & KELDA4_OFTE_LOST) return KELDA4_EEJECT;
    if (!(o.dwFlag & KELDA4_OFTE_DIR)) return KELDA4_EBADF;
    *ppStart = &stFileTable[o.dwFileId];
    *ppStartO = &o;
    return (*ppStart)->wVolId;
  }
  INT32 v = kelda4_vm_get_volume_id(psPath);
  if (v == KELDA4_ENOENT) return freeLetter;
  return v;
}

// Splits and walks a path to the parent of its last component. Returns
// the component count (0: the parent is the object), or an error.
// bDirForm: also recognise a hashed directory name as the last component
// (its bucket count goes to *pHashCnt).
INT32 Walk(PathWork* w, t_volume_table_entry* v, const t_char* psPath,
           const t_file_table_entry* start, const t_open_file_table_entry* startO, INT32 bDirForm,
           INT32* pHashCnt, INT32 bCheckCluster, UINT32 dwCluster) {
  w->start = start;
  w->startO = startO;
  INT32 n = kelda4_vm_resolve_name(start, psPath, w->buf, w->comps);
  if (n < 0) return n;
  if (startO && startO->dwHashDirCnt >= 1 && n != 1) return KELDA4_EINVALID;
  if (pHashCnt) *pHashCnt = 0;
  INT32 hashed = 0;
  if (bDirForm)
    kelda4_vm_trans_hashpath_dir_first(w->comps, &n, &hashed, pHashCnt);
  else
    kelda4_vm_trans_hashpath(w->comps, &n, &hashed, 0);
  w->hashed = hashed;
  w->count = n;
  INT32 r = _symlink_path_resolve(start, startO, v, w->buf, w->comps, n, &w->parent, bCheckCluster,
                                  dwCluster);
  const bool fileForm = hashed && (pHashCnt == nullptr || *pHashCnt == 0);
  if ((r == KELDA4_ENOENT || r == KELDA4_EEOC) && fileForm &&
      !(startO && startO->dwHashDirCnt >= 1) && w->parent.wDummy == n - 3) {
    // No hashed directory of that plain name: the folder is one named like
    // it (made by a rename or on another system), walked as it stands.
    n = kelda4_vm_resolve_name(start, psPath, w->buf, w->comps);
    w->hashed = 0;
    w->count = n;
    r = _symlink_path_resolve(start, startO, v, w->buf, w->comps, n, &w->parent, bCheckCluster,
                              dwCluster);
  }
  if (r >= 0) w->count = r;
  return r;
}

// Looks the last component up under the walked parent into w->child.
INT32 LookupLast(PathWork* w, t_volume_table_entry* v, UINT32 flags) {
  kelda4_vm_init_scratch(&w->child, w->parent.wVolId);
  kelda4_vm_set_name(&w->child, w->comps[w->count - 1]);
  return v->fsOp.vOp.pfLookup(&w->parent, &w->child, flags);
}

INT32 RelookAsNamed(PathWork* w, t_volume_table_entry* v, const t_char* psPath, INT32 r,
                    UINT32 flags, INT32* pHashCnt) {
  if ((r != KELDA4_ENOENT && r != KELDA4_EEOC) || *pHashCnt <= 0) return r;
  *pHashCnt = 0;
  INT32 n = Walk(w, v, psPath, w->start, w->startO, 0, nullptr);
  if (n < 0) return n;
  return n == 0 ? r : LookupLast(w, v, flags);
}

// Follows a final link once: w->child becomes its target (looked up with
// the given flags); w->parent its parent. -5 for an unreadable link, -15
// for a missing target; a hashed directory's bucket count to *pHashCnt.
INT32 FollowLink(PathWork* w, t_volume_table_entry* v, UINT32 flags, INT32* pHashCnt) {
  INT32 n = 0;
  kelda4_vm_copy_entry(&w->target, &w->child);
  INT32 r = _symlink_file_read(v, &w->target, w->body, w->buf, w->comps, &n);
  if (r < 0) return KELDA4_EIO;
  // A link to a hashed directory keeps it in its '$' form: the target is
  // the directory under its plain name.
  INT32 hashed = 0;
  kelda4_vm_trans_hashpath_dir_first(w->comps, &n, &hashed, pHashCnt);
  r = _symlink_path_resolve(nullptr, nullptr, v, w->buf, w->comps, n, &w->parent, 0, 0);
  if (r < 0) return KELDA4_ENOENT;
  w->count = r;
  if (r == 0) {
    kelda4_vm_copy_entry(&w->child, v->pstRoot);
    return 0;
  }
  r = LookupLast(w, v, flags);
  return r == KELDA4_ENOENT || r == KELDA4_EEOC ? KELDA4_ENOENT : r;
}

// Common start of a call on a path of a usable volume: the volume and the
// walk's starting point, and a path work area the caller returns with
// PutWork. Negative on failure, with nothing taken.
INT32 BeginPathCall(t_DIR* pParent, const t_char* psPath, const t_file_table_entry** pStart,
                    const t_open_file_table_entry** pStartO, t_volume_table_entry** pVol,
                    PathWork** pWork) {
  INT32 vid = SelectVolume(pParent, psPath, KELDA4_EACCESS, pStart, pStartO);
  if (vid < 0) return vid;
  *pVol = &stVolumeTable[vid];
  if (!Usable(*pVol)) return KELDA4_EACCESS;
  *pWork = GetWork();
  return *pWork == nullptr ? KELDA4_ENOMEM : 0;
}
}  // namespace kelda4_fm
