// In-memory stand-in for the FAT core behind the port's additions (quota
// manager, card write buffer, concrete-write log): a case-blind tree of
// folders and files of the volumes "/a" and "/e", descriptors with
// positions, and the faults the tests need: a write budget after which
// every write fails (a power cut: the bytes of the cutting write are kept
// only up to a given count), a card that is not there, and a record of
// every write's length per descriptor. Installed with
// FmKelda4ExtraSetMedium. Header-only; relies on FmKelda4Extra.h and the
// core's error numbers.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Capture.h"
#include "FmKelda4Extra.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "SysConfig.h"
#include "kelda4_api.h"

namespace memcore {

struct Fd {
  bool used = false;
  std::string path;
  UINT32 pos = 0;
};

struct State {
  std::map<std::string, std::vector<UINT8>> files;  // lower-case path -> bytes
  std::set<std::string> dirs;                       // lower-case paths
  Fd fds[128];
  long writesLeft = -1;  // successful writes still allowed; -1 no limit
  UINT32 tornBytes = 0;  // bytes the cutting write still stores
  bool cardPresent = true;
  UINT64 capacity = 256ull * 1024 * 1024;
  std::vector<std::pair<INT32, UINT32>> writes;  // descriptor, length
  int failWriteFd = -1;                          // this descriptor's writes fail
};

inline State& S() {
  static State* s = new State();
  return *s;
}

inline std::string Lower(std::string p) {
  for (char& c : p)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

inline std::string Parent(const std::string& p) {
  size_t k = p.rfind('/');
  return k == 0 ? std::string("/") : p.substr(0, k);
}

inline bool IsVolumeRoot(const std::string& p) { return p == "/a" || p == "/e"; }
inline bool DirExists(const std::string& p) { return IsVolumeRoot(p) || S().dirs.count(p) > 0; }

inline INT32 Open(const char* path, UINT32 flags) {
  std::string p = Lower(path);
  if (p.rfind("/e", 0) == 0 && !S().cardPresent) return KELDA4_ENOMEDIA;
  if (!S().files.count(p)) {
    if (!(flags & O_CREAT)) return KELDA4_ENOENT;
    if (!DirExists(Parent(p))) return KELDA4_ENOENT;
    S().files[p];
  }
  if (flags & O_TRUNC) S().files[p].clear();
  for (int i = 0; i < 128; ++i)
    if (!S().fds[i].used) {
      S().fds[i] = Fd{true, p, 0};
      return i;
    }
  return KELDA4_EMFILE;
}
inline bool Valid(INT32 fd) { return fd >= 0 && fd < 128 && S().fds[fd].used; }
inline INT32 Close(INT32 fd) {
  if (!Valid(fd)) return KELDA4_EBADF;
  S().fds[fd].used = false;
  return 0;
}
inline INT32 Read(INT32 fd, void* buf, UINT32 len) {
  if (!Valid(fd)) return KELDA4_EBADF;
  Fd& f = S().fds[fd];
  std::vector<UINT8>& d = S().files[f.path];
  if (f.pos >= d.size()) return 0;
  UINT32 n = std::min<UINT32>(len, (UINT32)d.size() - f.pos);
  std::copy(d.begin() + f.pos, d.begin() + f.pos + n, static_cast<UINT8*>(buf));
  f.pos += n;
  return (INT32)n;
}
inline INT32 Write(INT32 fd, const void* buf, UINT32 len) {
  if (!Valid(fd)) return KELDA4_EBADF;
  if (fd == S().failWriteFd) return KELDA4_EIO;
  Fd& f = S().fds[fd];
  if (f.path.rfind("/e", 0) == 0 && !S().cardPresent) return KELDA4_EEJECT;
  UINT32 n = len;
  if (S().writesLeft == 0) {
    n = std::min(len, S().tornBytes);
    S().tornBytes = 0;
  }
  std::vector<UINT8>& d = S().files[f.path];
  if (d.size() < (size_t)f.pos + n) d.resize((size_t)f.pos + n);
  const UINT8* p = static_cast<const UINT8*>(buf);
  std::copy(p, p + n, d.begin() + f.pos);
  f.pos += n;
  if (S().writesLeft == 0) return KELDA4_EIO;
  if (S().writesLeft > 0) --S().writesLeft;
  S().writes.push_back({fd, len});
  return (INT32)len;
}
inline INT32 Seek(INT32 fd, INT32 off, INT32 whence) {
  if (!Valid(fd)) return KELDA4_EBADF;
  Fd& f = S().fds[fd];
  INT64 base = whence == SEEK_SET   ? 0
               : whence == SEEK_CUR ? f.pos
                                    : (INT64)S().files[f.path].size();
  INT64 np = base + off;
  if (np < 0 || np > (INT64)S().files[f.path].size()) return KELDA4_EINVALID;
  f.pos = (UINT32)np;
  return (INT32)np;
}
inline INT32 Truncate(INT32 fd, UINT32 len) {
  if (!Valid(fd)) return KELDA4_EBADF;
  if (S().writesLeft == 0) return KELDA4_EIO;
  S().files[S().fds[fd].path].resize(len);
  return 0;
}
inline INT32 Mkdir(const char* path) {
  std::string p = Lower(path);
  if (DirExists(p) || S().files.count(p)) return KELDA4_EEXIST;
  if (!DirExists(Parent(p))) return KELDA4_ENOENT;
  S().dirs.insert(p);
  return 0;
}
inline INT32 Unlink(const char* path) { return S().files.erase(Lower(path)) ? 0 : KELDA4_ENOENT; }
inline INT32 Stat(const char* path, BOOL* pbDir, UINT32* puSize) {
  std::string p = Lower(path);
  if (DirExists(p)) {
    if (pbDir) *pbDir = TRUE;
    if (puSize) *puSize = 0;
    return 0;
  }
  auto it = S().files.find(p);
  if (it == S().files.end()) return KELDA4_ENOENT;
  if (pbDir) *pbDir = FALSE;
  if (puSize) *puSize = (UINT32)it->second.size();
  return 0;
}
inline INT32 ListDir(const char* path, FmKelda4ExtraDirFn fn, void* user) {
  std::string p = Lower(path);
  if (!DirExists(p)) return KELDA4_ENOENT;
  // Collect first: the callback may list sub-folders.
  std::vector<std::pair<std::string, std::pair<bool, UINT32>>> entries;
  for (const std::string& d : S().dirs)
    if (Parent(d) == p) entries.push_back({d.substr(p.size() + 1), {true, 0}});
  for (const auto& [f, bytes] : S().files)
    if (Parent(f) == p) entries.push_back({f.substr(p.size() + 1), {false, (UINT32)bytes.size()}});
  for (const auto& e : entries) fn(e.first.c_str(), e.second.first, e.second.second, user);
  return 0;
}
inline INT32 VolumeStat(const char* volume, UINT64* pFree, UINT64* pUsed, UINT32* pCluster) {
  std::string v = Lower(volume);
  if (v == "/e" && !S().cardPresent) return KELDA4_ENOMEDIA;
  UINT64 used = 0;
  for (const auto& [f, bytes] : S().files)
    if (f.rfind(v + "/", 0) == 0) used += (bytes.size() + 4095) / 4096 * 4096;
  if (pUsed) *pUsed = used;
  if (pFree) *pFree = S().capacity - used;
  if (pCluster) *pCluster = 4096;
  return 0;
}

inline const FmKelda4ExtraMedium kMedium = {Open,  Close,  Read, Write,   Seek,      Truncate,
                                            Mkdir, Unlink, Stat, ListDir, VolumeStat};

// Installs the stand-in with an empty tree.
inline void Install() {
  *&S() = State();
  FmKelda4ExtraSetMedium(&kMedium);
}

// Creates every folder of a path ("/a/User/Ct").
inline void MakeDirs(const std::string& path) {
  std::string p = Lower(path);
  for (size_t k = 3; k <= p.size(); ++k)
    if (k == p.size() || p[k] == '/') {
      std::string d = p.substr(0, k);
      if (!IsVolumeRoot(d)) S().dirs.insert(d);
    }
}
inline void PutFile(const std::string& path, size_t size, UINT8 fill = 0x11) {
  MakeDirs(Parent(Lower(path)));
  S().files[Lower(path)] = std::vector<UINT8>(size, fill);
}
inline std::vector<UINT8>& File(const std::string& path) { return S().files[Lower(path)]; }

// Runs body on a platform task with the OS layer, the memory manager and
// the file manager created (nothing mounted unless the body mounts it);
// assertion reports return to the caller and are captured. The run must
// end normally; with `expected`, it must stop for that reason (Harness.h).
inline KnStopReason RunK(KnStopReason expected, std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel(expected, [&]() {
    _SysResetConfigParams();
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    Install();
    harness::MarkHeapBaseline();  // the file manager's own blocks live for the run
    body();
  });
}
inline KnStopReason RunK(std::function<void()> body) { return RunK(KN_STOP_IDLE, std::move(body)); }

inline bool HasReportText(const std::string& part) {
  for (const capture::Report& r : capture::Reports())
    if (r.expression.find(part) != std::string::npos || r.message.find(part) != std::string::npos)
      return true;
  return false;
}

}  // namespace memcore
