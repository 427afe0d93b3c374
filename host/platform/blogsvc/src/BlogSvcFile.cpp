// The blog service's store file (BlogSvcFile.h).
//
// Relies on the file manager and the system base.
#include "BlogSvcFile.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "SysBase.h"

namespace {

constexpr UINT32 BLOG_SVC_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_MY_BLOG);
constexpr char kMagic[4] = {'B', 'S', 'V', 'C'};
constexpr uint16_t kFormat = 1;
constexpr UINT32 kFileMax = 1u << 20;  // far above a full store; a larger file is not ours

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// ---- Writing ----
struct Out {
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint16_t v) {
    U8((uint8_t)v);
    U8((uint8_t)(v >> 8));
  }
  void U32(uint32_t v) {
    U16((uint16_t)v);
    U16((uint16_t)(v >> 16));
  }
  void I32(INT32 v) { U32((uint32_t)v); }
  template <size_t N>
  void Wide(const WCHAR (&s)[N]) {
    size_t n = 0;
    while (n < N - 1 && s[n] != 0) ++n;
    U16((uint16_t)n);
    for (size_t i = 0; i < n; ++i) U16((uint16_t)s[i]);
  }
  template <size_t N>
  void Text(const char (&s)[N]) {
    const size_t n = strnlen(s, N - 1);
    U16((uint16_t)n);
    for (size_t i = 0; i < n; ++i) U8((uint8_t)s[i]);
  }
  void Rule(const BlogSvcItemRule& r) {
    U8((uint8_t)r.required);
    U8((uint8_t)r.type);
    U8((uint8_t)r.generatable);
    U8((uint8_t)r.draft);
    I32(r.maxLength);
    I32(r.minLength);
  }
};

// ---- Reading ----
struct In {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool ok = true;
  bool Need(size_t k) {
    if (!ok || n - at < k) ok = false;
    return ok;
  }
  uint8_t U8() { return Need(1) ? p[at++] : 0; }
  uint16_t U16() {
    const uint16_t lo = U8();
    return (uint16_t)(lo | (uint16_t)U8() << 8);
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | (uint32_t)U16() << 16;
  }
  INT32 I32() { return (INT32)U32(); }
  template <size_t N>
  void Wide(WCHAR (&s)[N]) {
    const size_t len = U16();
    size_t kept = 0;
    for (size_t i = 0; i < len && ok; ++i) {
      const WCHAR c = (WCHAR)U16();
      if (kept < N - 1) s[kept++] = c;
    }
    s[kept] = 0;
  }
  template <size_t N>
  void Text(char (&s)[N]) {
    const size_t len = U16();
    size_t kept = 0;
    for (size_t i = 0; i < len && ok; ++i) {
      const char c = (char)U8();
      if (kept < N - 1) s[kept++] = c;
    }
    s[kept] = '\0';
  }
  void Rule(BlogSvcItemRule& r) {
    r.required = (char)U8();
    r.type = (char)U8();
    r.generatable = (char)U8();
    r.draft = (char)U8();
    r.maxLength = I32();
    r.minLength = I32();
  }
};

void EncodeSite(Out& o, const BlogSvcRecord& r) {
  o.Wide(r.id);
  o.Wide(r.name);
  o.Wide(r.albumId);
  o.Wide(r.albumName);
  o.Wide(r.subBlogId);
  o.Wide(r.subBlogName);
  o.I32(r.loginType);
  o.Text(r.viewerUrl);
  o.Text(r.logoImagePath);
  o.Text(r.titleImagePath);
  o.Text(r.lastMediaName);
  o.U8(r.bPreferred ? 1 : 0);
  for (const BlogSvcItemRule* rule : {&r.item.title, &r.item.content, &r.item.tag, &r.item.privacy,
                                      &r.item.album, &r.item.photo, &r.item.video, &r.item.subBlog})
    o.Rule(*rule);
}

void DecodeSite(In& in, BlogSvcRecord& r) {
  in.Wide(r.id);
  in.Wide(r.name);
  in.Wide(r.albumId);
  in.Wide(r.albumName);
  in.Wide(r.subBlogId);
  in.Wide(r.subBlogName);
  r.loginType = in.I32();
  in.Text(r.viewerUrl);
  in.Text(r.logoImagePath);
  in.Text(r.titleImagePath);
  in.Text(r.lastMediaName);
  r.bPreferred = in.U8() != 0 ? TRUE : FALSE;
  for (BlogSvcItemRule* rule : {&r.item.title, &r.item.content, &r.item.tag, &r.item.privacy,
                                &r.item.album, &r.item.photo, &r.item.video, &r.item.subBlog})
    in.Rule(*rule);
}

// ---- Files ----
bool Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr) != FALSE;
}

struct Names {
  char next[BLOG_SVC_PATH_MAX + 8];
  char old[BLOG_SVC_PATH_MAX + 8];
  Names() {
    std::snprintf(next, sizeof next, "%s~", BLOG_SVC_STORE_FILE);
    std::snprintf(old, sizeof old, "%s~old", BLOG_SVC_STORE_FILE);
  }
};

// Finishes or drops what a cut replacement left, so that the file is the
// whole old store, the whole new one, or absent.
void Settle() {
  const Names n;
  if (Exists(BLOG_SVC_STORE_FILE)) {
    if (Exists(n.old)) FmRemoveFile(n.old);
    if (Exists(n.next)) FmRemoveFile(n.next);
    return;
  }
  if (Exists(n.old)) {
    // Cut between the two renames: the sibling was whole before the old
    // copy was set aside.
    if (Exists(n.next) && FmMoveFile(n.next, BLOG_SVC_STORE_FILE))
      FmRemoveFile(n.old);
    else
      FmMoveFile(n.old, BLOG_SVC_STORE_FILE);
    return;
  }
  if (Exists(n.next)) {
    SysDebugPrintf(BLOG_SVC_DBG, "BlogSvc: an unfinished write of the store dropped\n");
    FmRemoveFile(n.next);
  }
}

void MakeFolders() {
  static const char* const kFolders[] = {"/User", "/User/Blog"};
  for (const char* f : kFolders) {
    const HDir h = FmOpenDir(f);
    if (h != -1)
      FmCloseDir(h);
    else
      FmCreateDir(f);
  }
}

// The three first slots of every component's table.
struct ComponentTable {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
};

}  // namespace

std::vector<uint8_t> BlogSvcEncodeStore(const BlogSvcStore& s) {
  Out o;
  for (char c : kMagic) o.U8((uint8_t)c);
  o.U16(kFormat);
  o.I32(s.disclaimer);
  o.I32(s.resize);
  o.Text(s.version);
  const int count = s.count < 0 ? 0 : s.count > BLOG_SVC_SITE_MAX ? BLOG_SVC_SITE_MAX : s.count;
  o.U16((uint16_t)count);
  for (int i = 0; i < count; ++i) EncodeSite(o, s.sites[i]);
  o.U32(Crc32(o.b.data(), o.b.size()));
  return o.b;
}

bool BlogSvcDecodeStore(const uint8_t* data, size_t size, BlogSvcStore* out) {
  std::memset(out, 0, sizeof *out);
  if (data == nullptr || size < sizeof kMagic + 2 + 4 ||
      std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return false;
  const size_t body = size - 4;
  const uint32_t crc = data[body] | (uint32_t)data[body + 1] << 8 | (uint32_t)data[body + 2] << 16 |
                       (uint32_t)data[body + 3] << 24;
  if (Crc32(data, body) != crc) return false;
  In in{data, body};
  in.at = sizeof kMagic;
  if (in.U16() != kFormat) return false;
  BlogSvcStore s;
  std::memset(&s, 0, sizeof s);
  s.disclaimer = in.I32();
  s.resize = in.I32();
  in.Text(s.version);
  const int count = in.U16();
  if (count > BLOG_SVC_SITE_MAX) return false;
  for (int i = 0; i < count && in.ok; ++i) DecodeSite(in, s.sites[i]);
  if (!in.ok || in.at != body) return false;
  s.count = count;
  *out = s;
  return true;
}

BOOL BlogSvcFilesUp() {
  auto* t = static_cast<ComponentTable*>(SysGetInterface(CID_FILEMGR));
  if (t == nullptr) return FALSE;
  t->Release();
  return TRUE;
}

BOOL BlogSvcReadStore(BlogSvcStore* out) {
  std::memset(out, 0, sizeof *out);
  if (!BlogSvcFilesUp()) return FALSE;
  Settle();
  const HFile h = FmOpenFile(BLOG_SVC_STORE_FILE, FM_READ);
  if (h == -1) return FALSE;
  std::vector<uint8_t> bytes;
  UINT8 buf[1024];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0 && bytes.size() <= kFileMax)
    bytes.insert(bytes.end(), buf, buf + got);
  FmCloseFile(h);
  if (!BlogSvcDecodeStore(bytes.data(), bytes.size(), out)) {
    SysDebugPrintf(BLOG_SVC_DBG, "BlogSvc: %s is not a whole store; read as empty\n",
                   BLOG_SVC_STORE_FILE);
    return FALSE;
  }
  return TRUE;
}

BOOL BlogSvcWriteStore(const BlogSvcStore& store) {
  if (!BlogSvcFilesUp()) return FALSE;
  const std::vector<uint8_t> bytes = BlogSvcEncodeStore(store);
  MakeFolders();
  Settle();
  const Names n;
  const HFile h = FmCreateFile(n.next, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == -1) {
    SysDebugPrintf(BLOG_SVC_DBG, "BlogSvc: %s cannot be made\n", n.next);
    return FALSE;
  }
  BOOL ok = FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  // Closing the sibling flushes it: only a whole sibling goes further.
  if (!FmCloseFile(h)) ok = FALSE;
  if (!ok) {
    FmRemoveFile(n.next);
    SysDebugPrintf(BLOG_SVC_DBG, "BlogSvc: the store could not be written\n");
    return FALSE;
  }
  const bool hadFile = Exists(BLOG_SVC_STORE_FILE);
  if (hadFile && !FmMoveFile(BLOG_SVC_STORE_FILE, n.old)) {
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (!FmMoveFile(n.next, BLOG_SVC_STORE_FILE)) {
    if (hadFile) FmMoveFile(n.old, BLOG_SVC_STORE_FILE);
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (hadFile) FmRemoveFile(n.old);
  return TRUE;
}
