// Path resolution of the FAT library: splitting a wide-character path into
// components, rewriting hashed-directory components ('$' name '$' N '$')
// into a directory and its bucket, walking from the volume root (or an
// open directory stream) to the parent of the last component, and
// following symbolic-link files met on the way.
//
// A link file is trusted only when its body is well formed (length,
// component count and every component check out), and one walk follows at
// most KELDA4_SYMLINK_MAX_HOPS links, so a link that leads back through
// itself fails instead of looping. Bucket checksums are taken over the
// case-folded name, because names match case-insensitively.
// Relies on the volume table and the mounted volume's operation record.
#include "kelda4_path.h"

#include <cstring>

namespace {
bool IsSep(t_char c) { return c == '/' || c == '\\'; }
bool IsSkip(t_char c) { return IsSep(c) || c == '\t' || c == '\r' || c == '\n' || c == 0x0B; }
bool IsTrail(t_char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x0B; }

// Parses a hashed component; returns N (1..64, a power of two) and the
// name's length, or 0 when the component is an ordinary name.
UINT32 HashedForm(const t_char* c, UINT32* pNameLen) {
  UINT32 len = kelda4_wcslen(c);
  if (len < 5 || c[0] != '$' || c[len - 1] != '$') return 0;
  UINT32 p = len - 1;
  UINT32 n = 0, digits = 0, scale = 1;
  while (p > 0 && c[p - 1] >= '0' && c[p - 1] <= '9') {
    p--;
    digits++;
    if (digits > 3) return 0;
    n += (c[p] - '0') * scale;
    scale *= 10;
  }
  if (digits == 0 || p < 3 || c[p - 1] != '$') return 0;
  UINT32 nameLen = p - 2;
  if (nameLen == 0 || n == 0 || n > 64 || !kelda4_is_power2(n)) return 0;
  *pNameLen = nameLen;
  return n;
}

void PutDecimal(t_char* out, UINT32 v) {
  t_char tmp[12];
  UINT32 n = 0;
  do {
    tmp[n++] = static_cast<t_char>('0' + v % 10);
    v /= 10;
  } while (v);
  for (UINT32 i = 0; i < n; i++) out[i] = tmp[n - 1 - i];
  out[n] = 0;
}
}  // namespace

INT32 kelda4_vm_get_chksum(const t_char* psName) {
  UINT32 sum = 0;
  for (UINT32 i = 0; psName[i]; i++) sum += i * (kelda4_towlower(psName[i]) & 0xFF);
  return static_cast<INT32>(sum);
}

INT32 kelda4_vm_resolve_name(const t_file_table_entry* pStart, const t_char* psPath, t_char* pBuf,
                             t_char** ppComp) {
  UINT32 len = kelda4_wcslen(psPath);
  if (len > KELDA4_PATH_MAX) return KELDA4_ENAMETOOLONG;
  UINT32 base = 0;
  const t_char* p = psPath;
  if (pStart) {
    base = pStart->wPathCmptCnt;
    if (pStart->wPathLength + pStart->wPathCmptCnt + len + 3 > KELDA4_PATH_MAX)
      return KELDA4_ENAMETOOLONG;
  } else {
    if (len < 3) return KELDA4_EFAULT;
    p += 3;
  }
  INT32 count = 0;
  UINT32 used = 0;
  for (;;) {
    while (*p && IsSkip(*p)) p++;
    if (*p == 0) return count;
    if (count >= static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX) ||
        base + static_cast<UINT32>(count) >= KELDA4_PATH_COMPONENTS_MAX)
      return KELDA4_EINVALIDPATH;
    t_char* comp = pBuf + used;
    UINT32 n = 0;
    while (*p && !IsSep(*p)) {
      if (used + n + 1 >= KELDA4_PATH_BUFFER) return KELDA4_ENAMETOOLONG;
      comp[n++] = *p++;
    }
    while (n > 0 && IsTrail(comp[n - 1])) n--;
    if (n == 0) continue;
    comp[n] = 0;
    const t_char* look = comp;
    UINT32 lookLen = n;
    if (lookLen > 1 && IsTrail(look[0])) {
      look++;
      lookLen--;
    }
    if (lookLen == 1 && look[0] == '.') continue;
    if (lookLen == 2 && look[0] == '.' && look[1] == '.') {
      if (count > 0) {
        count--;
        used = static_cast<UINT32>(ppComp[count] - pBuf);
      }
      continue;
    }
    if (n > 255) return KELDA4_ELONGNAME;
    ppComp[count++] = comp;
    used += n + 1;
  }
}

INT32 kelda4_vm_trans_hashpath(t_char** ppComp, INT32* pdwCount, INT32* pbHashed, INT32 bDirForm) {
  *pbHashed = 0;
  INT32 count = *pdwCount;
  if (count < 1 || count > 15) return -1;
  UINT32 nameLen = 0;
  if (bDirForm) {
    t_char* c = ppComp[count - 1];
    UINT32 n = HashedForm(c, &nameLen);
    if (n == 0) return -1;
    std::memmove(c, c + 1, nameLen * sizeof(t_char));
    c[nameLen] = 0;
    PutDecimal(c + nameLen + 1, n);
    ppComp[count] = c + nameLen + 1;
  } else {
    if (count < 2) return -1;
    t_char* c = ppComp[count - 2];
    UINT32 n = HashedForm(c, &nameLen);
    if (n == 0) return -1;
    UINT32 bucket = static_cast<UINT32>(kelda4_vm_get_chksum(ppComp[count - 1])) & (n - 1);
    std::memmove(c, c + 1, nameLen * sizeof(t_char));
    c[nameLen] = 0;
    PutDecimal(c + nameLen + 1, bucket);
    ppComp[count] = ppComp[count - 1];
    ppComp[count - 1] = c + nameLen + 1;
  }
  *pdwCount = count + 1;
  *pbHashed = 1;
  return 0;
}

void kelda4_vm_trans_hashpath_dir_first(t_char** ppComp, INT32* pdwCount, INT32* pbHashed,
                                        INT32* pHashCnt) {
  if (kelda4_vm_trans_hashpath(ppComp, pdwCount, pbHashed, 1) == 0) {
    if (pHashCnt) *pHashCnt = kelda4_wtoi(ppComp[*pdwCount - 1]);
    (*pdwCount)--;
    return;
  }
  kelda4_vm_trans_hashpath(ppComp, pdwCount, pbHashed, 0);
}

INT32 kelda4_vm_is_symlink(const t_file_table_entry* e) {
  return !(e->dwAttribute & 0x10) && e->dwCtime == KELDA4_SYMLINK_CTIME &&
         e->dwSize == KELDA4_SYMLINK_BODY_SIZE;
}

void kelda4_vm_init_scratch(t_file_table_entry* e, UINT16 wVolId) {
  std::memset(e, 0, sizeof *e);
  e->wVolId = wVolId;
  e->dwIdx = KELDA4_FILE_MAX;  // not a table row
  e->dwFlags = KELDA4_FTE_REQUEST;
  t_list_init(&e->stList);
  t_list_init(&e->stListBCE);
}

void kelda4_vm_copy_entry(t_file_table_entry* dst, const t_file_table_entry* src) {
  *dst = *src;
  dst->dwIdx = KELDA4_FILE_MAX;
  t_list_init(&dst->stList);
  t_list_init(&dst->stListBCE);
}

void kelda4_vm_set_name(t_file_table_entry* e, const t_char* psName) {
  UINT32 n = kelda4_wcslen(psName);
  if (n >= KELDA4_MAX_NAME) n = KELDA4_MAX_NAME - 1;
  std::memcpy(e->sName.str, psName, n * sizeof(t_char));
  e->sName.str[n] = 0;
  e->sName.length = n;
  char mb[4];
  UINT32 oem = 0;
  for (UINT32 i = 0; i < n; i++) oem += static_cast<UINT32>(kelda4_wctomb(mb, psName[i]));
  e->sName.length_oem = oem;
}

INT32 _symlink_file_read(t_volume_table_entry* pVol, t_file_table_entry* pLink, UINT8* pBody,
                         t_char* pBuf, t_char** ppComp, INT32* pdwCount) {
  INT32 r = pVol->fsOp.fOp.pfRead(pLink, 0, pBody, KELDA4_SYMLINK_BODY_SIZE);
  if (r < 0) return r;
  if (r != static_cast<INT32>(KELDA4_SYMLINK_BODY_SIZE)) return KELDA4_EIO;
  UINT32 pathLen = kelda4_le32(pBody + KELDA4_PATH_BUFFER * 2);
  INT32 names = static_cast<INT32>(kelda4_le32(pBody + KELDA4_PATH_BUFFER * 2 + 4));
  if (pathLen > KELDA4_PATH_BUFFER) return KELDA4_EINVALIDPATH;
  // The body must hold exactly the components it claims, each non-empty,
  // terminated inside the used length and no longer than a name may be.
  if (names < 0 || names > static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX))
    return KELDA4_EINVALIDPATH;
  INT32 count = 0;
  UINT32 start = 0;
  for (UINT32 i = 0; i < pathLen; i++) {
    t_char c = kelda4_le16(pBody + i * 2);
    pBuf[i] = c;
    if (c == 0) {
      UINT32 n = i - start;
      if (n == 0 || n > 255 || count >= names) return KELDA4_EINVALIDPATH;
      ppComp[count++] = pBuf + start;
      start = i + 1;
    } else if (IsSep(c)) {
      return KELDA4_EINVALIDPATH;
    }
  }
  if (start != pathLen || count != names) return KELDA4_EINVALIDPATH;
  *pdwCount = count;
  return 0;
}

INT32 _symlink_file_write(t_volume_table_entry* pVol, t_file_table_entry* pLink, UINT8* pBody,
                          const t_char* pNames, UINT32 dwPathLen, INT32 dwNameCount) {
  std::memset(pBody, 0, KELDA4_SYMLINK_BODY_SIZE);
  for (UINT32 i = 0; i < dwPathLen && i < KELDA4_PATH_BUFFER; i++)
    kelda4_put_le16(pBody + i * 2, pNames[i]);
  kelda4_put_le32(pBody + KELDA4_PATH_BUFFER * 2, dwPathLen);
  kelda4_put_le32(pBody + KELDA4_PATH_BUFFER * 2 + 4, static_cast<UINT32>(dwNameCount));
  pLink->dwFlags |= O_KELDA4_DIRECTIO;
  return pVol->fsOp.fOp.pfWrite(pLink, 0, pBody, KELDA4_SYMLINK_BODY_SIZE);
}

namespace {
// Looks a bucket directory up under a hashed directory.
INT32 LookupBucket(t_volume_table_entry* v, t_file_table_entry* hashed, UINT32 bucket,
                   t_file_table_entry* out) {
  t_char name[4];
  PutDecimal(name, bucket);
  kelda4_vm_init_scratch(out, hashed->wVolId);
  kelda4_vm_set_name(out, name);
  INT32 r = v->fsOp.vOp.pfLookup(hashed, out, enuLOOK_DIR_ONLY);
  if (r == KELDA4_ENOENT) {
    r = v->fsOp.dOp.pfMkdir(hashed, out, 0x30);
    if (r == 0) {
      kelda4_vm_init_scratch(out, hashed->wVolId);
      kelda4_vm_set_name(out, name);
      r = v->fsOp.vOp.pfLookup(hashed, out, enuLOOK_DIR_ONLY);
    }
    if (r < 0) r = KELDA4_ENOENT;
  }
  return r;
}
}  // namespace

INT32 kelda4_vm_hashed_dir_of_stream(t_volume_table_entry* v, const t_file_table_entry* pStream,
                                     const t_open_file_table_entry* o, t_file_table_entry* pOut) {
  if (o->dwHashIndex < 1) {
    kelda4_vm_copy_entry(pOut, pStream);
    return 0;
  }
  t_fsctl_fill_parent fp = {pOut, const_cast<t_file_table_entry*>(pStream)};
  INT32 r = v->fsOp.vOp.pfFSCtl(v, KELDA4_FSCTL_FILL_PARENT, &fp);
  pOut->wPathCmptCnt = static_cast<UINT16>(pStream->wPathCmptCnt - 1);
  pOut->wPathLength = static_cast<UINT16>(pStream->wPathLength - pStream->sName.length_oem);
  return r;
}

INT32 kelda4_vm_hash_bucket_of_stream(t_volume_table_entry* v, const t_file_table_entry* pStream,
                                      const t_open_file_table_entry* o, const t_char* psLast,
                                      t_file_table_entry* pOut) {
  UINT32 bucket =
      static_cast<UINT32>(kelda4_vm_get_chksum(psLast)) & static_cast<UINT32>(o->dwHashDirCnt - 1);
  t_file_table_entry* hashed =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (hashed == nullptr) return KELDA4_ENOMEM;
  INT32 r = kelda4_vm_hashed_dir_of_stream(v, pStream, o, hashed);
  if (r >= 0) r = LookupBucket(v, hashed, bucket, pOut);
  if (r >= 0) {
    pOut->wPathCmptCnt = static_cast<UINT16>(hashed->wPathCmptCnt + 1);
    pOut->wPathLength = static_cast<UINT16>(hashed->wPathLength + pOut->sName.length_oem);
  }
  _ess_pstack_put(hashed, sizeof(t_file_table_entry));
  return r < 0 ? KELDA4_ENOENT : 0;
}

INT32 _symlink_path_resolve(const t_file_table_entry* pStart,
                            const t_open_file_table_entry* pStartO, t_volume_table_entry* pVol,
                            t_char* pBuf, t_char** ppComp, INT32 dwCount,
                            t_file_table_entry* pParent, INT32 bCheckCluster, UINT32 dwCluster) {
  struct Work {
    t_file_table_entry child;
    UINT8 body[KELDA4_SYMLINK_BODY_SIZE];
    t_char names[KELDA4_PATH_BUFFER];
    t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 1];
  };
  Work* w = static_cast<Work*>(_ess_pstack_get(sizeof(Work), 0));
  if (w == nullptr) return KELDA4_ENOMEM;
  INT32 result = 0;
  UINT32 hops = 0;
  for (;;) {
    if (dwCount > static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX) ||
        (pStart &&
         pStart->wPathCmptCnt + dwCount > static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX))) {
      result = KELDA4_EINVALIDPATH;
      break;
    }
    kelda4_vm_copy_entry(pParent, pStart ? pStart : pVol->pstRoot);
    if (pStartO && pStartO->dwHashDirCnt >= 1 && dwCount >= 1) {
      result =
          kelda4_vm_hash_bucket_of_stream(pVol, pStart, pStartO, ppComp[dwCount - 1], &w->child);
      if (result < 0) break;
      kelda4_vm_copy_entry(pParent, &w->child);
    }
    if (dwCount == 0) break;
    bool restarted = false;
    for (INT32 i = 0; i + 1 < dwCount; i++) {
      kelda4_vm_init_scratch(&w->child, pParent->wVolId);
      kelda4_vm_set_name(&w->child, ppComp[i]);
      result = pVol->fsOp.vOp.pfLookup(pParent, &w->child, enuLOOK_ALL);
      if (result < 0) {
        pParent->wDummy = static_cast<UINT16>(i);
        break;
      }
      if (kelda4_vm_is_symlink(&w->child)) {
        if (++hops > KELDA4_SYMLINK_MAX_HOPS) {
          result = KELDA4_EINVALIDPATH;
          break;
        }
        INT32 n = 0;
        result = _symlink_file_read(pVol, &w->child, w->body, w->names, w->comps, &n);
        if (result < 0) {
          result = KELDA4_EIO;  // an unreadable or malformed link
          break;
        }
        // The link's components, then the ones not yet walked.
        UINT32 used = 0;
        for (INT32 k = 0; k < n; k++) used += kelda4_wcslen(w->comps[k]) + 1;
        for (INT32 k = i + 1; k < dwCount; k++) {
          UINT32 l = kelda4_wcslen(ppComp[k]);
          if (used + l + 1 > KELDA4_PATH_BUFFER ||
              n >= static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX)) {
            result = KELDA4_ENAMETOOLONG;
            break;
          }
          std::memcpy(w->names + used, ppComp[k], (l + 1) * sizeof(t_char));
          w->comps[n++] = w->names + used;
          used += l + 1;
        }
        if (result < 0) break;
        std::memcpy(pBuf, w->names, used * sizeof(t_char));
        for (INT32 k = 0; k < n; k++) ppComp[k] = pBuf + (w->comps[k] - w->names);
        dwCount = n;
        INT32 hashed = 0;
        kelda4_vm_trans_hashpath(ppComp, &dwCount, &hashed, 1);
        if (hashed) {
          result = KELDA4_EINVALID;
          break;
        }
        kelda4_vm_trans_hashpath(ppComp, &dwCount, &hashed, 0);
        pStart = nullptr;
        pStartO = nullptr;
        restarted = true;
        break;
      }
      if (!(w->child.dwAttribute & 0x10)) {
        result = KELDA4_EINVALID;
        break;
      }
      w->child.wPathCmptCnt = static_cast<UINT16>(pParent->wPathCmptCnt + 1);
      w->child.wPathLength = static_cast<UINT16>(pParent->wPathLength + w->child.sName.length_oem);
      kelda4_vm_copy_entry(pParent, &w->child);
      if (bCheckCluster && pParent->dwMe == dwCluster) {
        result = KELDA4_EINVAL;
        break;
      }
    }
    if (result < 0 || !restarted) break;
  }
  if (result >= 0) {
    pParent->u.dwCacheCluster = pParent->u.dwCacheOffset = 0;
    pParent->u.dwCurrentOffset = pParent->u.dwCurrentEntryOffset = 0;
    result = dwCount;
  }
  _ess_pstack_put(w, sizeof(Work));
  return result;
}

INT32 kelda4_vm_path_resolve(const t_file_table_entry* pStart, t_volume_table_entry* pVol,
                             t_char** ppComp, INT32 dwCount, t_file_table_entry* pParent) {
  if (dwCount > static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX) ||
      (pStart && pStart->wPathCmptCnt + dwCount > static_cast<INT32>(KELDA4_PATH_COMPONENTS_MAX)))
    return KELDA4_EINVALIDPATH;
  kelda4_vm_copy_entry(pParent, pStart ? pStart : pVol->pstRoot);
  t_file_table_entry* child =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (child == nullptr) return KELDA4_ENOMEM;
  INT32 result = 0;
  for (INT32 i = 0; i + 1 < dwCount; i++) {
    kelda4_vm_init_scratch(child, pParent->wVolId);
    kelda4_vm_set_name(child, ppComp[i]);
    result = pVol->fsOp.vOp.pfLookup(pParent, child, enuLOOK_ALL);
    if (result < 0) {
      pParent->wDummy = static_cast<UINT16>(i);
      break;
    }
    if (!(child->dwAttribute & 0x10)) {
      result = KELDA4_EINVALID;
      break;
    }
    child->wPathCmptCnt = static_cast<UINT16>(pParent->wPathCmptCnt + 1);
    child->wPathLength = static_cast<UINT16>(pParent->wPathLength + child->sName.length_oem);
    kelda4_vm_copy_entry(pParent, child);
  }
  _ess_pstack_put(child, sizeof(t_file_table_entry));
  if (result < 0) return result;
  pParent->u.dwCacheCluster = pParent->u.dwCacheOffset = 0;
  pParent->u.dwCurrentOffset = pParent->u.dwCurrentEntryOffset = 0;
  return dwCount;
}
