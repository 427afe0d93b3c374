// The medium through which the FAT port's additions (quota manager, card
// write buffer, concrete-write log) reach the FAT core: UTF-8 core paths are
// turned into the core's UCS-2 paths and the kelda4_ calls' -1 results into
// the core's negative error numbers. A test installs a medium of its own
// with FmKelda4ExtraSetMedium. Relies on the FAT core's interface
// (kelda4_api.h) and FmKelda4Extra.h.
#include <cstdio>
#include <cstring>

#include "FmKelda4Extra.h"
#include "kelda4_api.h"

namespace {

constexpr UINT32 kCoreDirMode = 0x10;  // directory bit of the core's st_mode
constexpr int kWidePathMax = 258;

// UTF-8 to UCS-2; FALSE when the text is malformed or too long.
BOOL ToWide(const char* s, t_char* out, int cap) {
  if (s == nullptr) return FALSE;
  int n = 0;
  const UINT8* p = reinterpret_cast<const UINT8*>(s);
  while (*p) {
    UINT32 c = *p;
    int extra = 0;
    if (c < 0x80) {
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F, extra = 2;
    } else {
      return FALSE;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return FALSE;
      c = (c << 6) | (*p & 0x3F);
    }
    if (n + 1 >= cap) return FALSE;
    out[n++] = (t_char)c;
  }
  out[n] = 0;
  return TRUE;
}

// UCS-2 to UTF-8 (names of directory entries).
void ToUtf8(const t_char* w, char* out, int cap) {
  int n = 0;
  for (; *w; ++w) {
    UINT32 c = *w;
    int need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (n + need >= cap) break;
    if (need == 1) {
      out[n++] = (char)c;
    } else if (need == 2) {
      out[n++] = (char)(0xC0 | (c >> 6));
      out[n++] = (char)(0x80 | (c & 0x3F));
    } else {
      out[n++] = (char)(0xE0 | (c >> 12));
      out[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
      out[n++] = (char)(0x80 | (c & 0x3F));
    }
  }
  out[n] = '\0';
}

INT32 Err(INT32 r) {
  if (r >= 0) return r;
  INT32 e = kelda4_get_errno();
  return e < 0 ? e : KELDA4_EIO;
}

INT32 CoreOpen(const char* path, UINT32 flags) {
  t_char w[kWidePathMax];
  if (!ToWide(path, w, kWidePathMax)) return KELDA4_EINVALIDPATH;
  return Err(kelda4_open(w, flags, 0));
}
INT32 CoreClose(INT32 fd) { return Err(kelda4_close(fd)); }
INT32 CoreRead(INT32 fd, void* buf, UINT32 len) { return Err(kelda4_read(fd, buf, len)); }
INT32 CoreWrite(INT32 fd, const void* buf, UINT32 len) { return Err(kelda4_write(fd, buf, len)); }
INT32 CoreSeek(INT32 fd, INT32 off, INT32 whence) { return Err(kelda4_lseek(fd, off, whence)); }
INT32 CoreTruncate(INT32 fd, UINT32 len) { return Err(kelda4_ftruncate(fd, len)); }
INT32 CoreMkdir(const char* path) {
  t_char w[kWidePathMax];
  if (!ToWide(path, w, kWidePathMax)) return KELDA4_EINVALIDPATH;
  return Err(kelda4_mkdir(w, 0));
}
INT32 CoreUnlink(const char* path) {
  t_char w[kWidePathMax];
  if (!ToWide(path, w, kWidePathMax)) return KELDA4_EINVALIDPATH;
  return Err(kelda4_unlink(w));
}
INT32 CoreStat(const char* path, BOOL* pbDir, UINT32* puSize) {
  t_char w[kWidePathMax];
  if (!ToWide(path, w, kWidePathMax)) return KELDA4_EINVALIDPATH;
  t_stat st;
  std::memset(&st, 0, sizeof(st));
  INT32 r = Err(kelda4_stat(w, &st));
  if (r < 0) return r;
  if (pbDir) *pbDir = (st.st_mode & kCoreDirMode) ? TRUE : FALSE;
  if (puSize) *puSize = st.st_size;
  return 0;
}
INT32 CoreListDir(const char* path, FmKelda4ExtraDirFn fn, void* pUser) {
  t_char w[kWidePathMax];
  if (!ToWide(path, w, kWidePathMax)) return KELDA4_EINVALIDPATH;
  t_DIR* dir = kelda4_opendir(w);
  if (dir == nullptr) return Err(-1);
  t_stat st;
  for (;;) {
    std::memset(&st, 0, sizeof(st));
    t_dirent* de = kelda4_readdir_stat(dir, &st);
    if (de == nullptr) break;
    char name[FM_KELDA4_QUOTA_NAME_MAX * 3];
    ToUtf8(de->d_name, name, sizeof(name));
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    fn(name, (st.st_mode & kCoreDirMode) ? TRUE : FALSE, st.st_size, pUser);
  }
  kelda4_closedir(dir);
  return 0;
}
INT32 CoreVolumeStat(const char* volume, UINT64* pFree, UINT64* pUsed, UINT32* pCluster) {
  char root[16];
  std::snprintf(root, sizeof(root), "%s/", volume);
  t_char w[16];
  if (!ToWide(root, w, 16)) return KELDA4_EINVALIDPATH;
  t_statfs sf;
  std::memset(&sf, 0, sizeof(sf));
  INT32 r = Err(kelda4_statfs(w, &sf));
  if (r < 0) return r;
  if (pFree) *pFree = (UINT64)sf.f_bfree * sf.f_bsize;
  if (pUsed) *pUsed = (UINT64)(sf.f_blocks - sf.f_bfree) * sf.f_bsize;
  if (pCluster) *pCluster = sf.f_bsize;
  return 0;
}

const FmKelda4ExtraMedium kCoreMedium = {
    CoreOpen,  CoreClose,  CoreRead, CoreWrite,   CoreSeek,       CoreTruncate,
    CoreMkdir, CoreUnlink, CoreStat, CoreListDir, CoreVolumeStat,
};
const FmKelda4ExtraMedium* gpMedium = &kCoreMedium;

}  // namespace

const FmKelda4ExtraMedium* FmKelda4ExtraCoreMedium() { return &kCoreMedium; }
void FmKelda4ExtraSetMedium(const FmKelda4ExtraMedium* pMedium) {
  gpMedium = pMedium ? pMedium : &kCoreMedium;
}
const FmKelda4ExtraMedium* FmKelda4ExtraGetMedium() { return gpMedium; }
