// The blog service's store, its list copy and the flat calls (BlogSvc.h).
//
// Relies on the memory manager, the MIME service, the image codec and the
// text engine's conversions.
#include "blogsvc/BlogSvc.h"

#include <cstring>

#include "imgcodec/ImgCodec.h"
#include "mimesvc/MimeSvc.h"
#include "wmtext/WmText.h"

namespace {

// The store: a fixed table, so that nothing of it stays on the heap.
struct BlogSvcStore {
  BlogSvcRecord sites[BLOG_SVC_SITE_MAX];
  int count;
  char version[BLOG_SVC_VERSION_MAX + 1];
  INT32 disclaimer;
  INT32 resize;
};
BlogSvcStore s_store;
BlogSvcDAO s_dao;

template <size_t N>
void CopyWide(WCHAR (&dst)[N], const WCHAR* src) {
  size_t n = 0;
  if (src != nullptr)
    while (n < N - 1 && src[n] != 0) ++n;
  if (n > 0) std::memcpy(dst, src, n * sizeof(WCHAR));
  dst[n] = 0;
}

template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
  const size_t n = src != nullptr ? strnlen(src, N - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

bool SameWide(const WCHAR* a, const WCHAR* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

int FindStored(const WCHAR* id) {
  for (int i = 0; i < s_store.count; ++i)
    if (SameWide(s_store.sites[i].id, id)) return i;
  return -1;
}

WmBitmap* ScaledImage(const char* path, INT32 width, INT32 height) {
  if (path == nullptr || path[0] == '\0' || width <= 0 || height <= 0) return nullptr;
  WmBitmap* bitmap = nullptr;
  if (!ImgGetScaledImageFileEx(path, &bitmap, width, height, IMG_RGB_OUTPUT, 0)) return nullptr;
  return bitmap;
}

}  // namespace

// ---- Site records ---------------------------------------------------------------------------

BlogSvcBlogInfo::BlogSvcBlogInfo() : m_r() {}
BlogSvcBlogInfo::BlogSvcBlogInfo(const BlogSvcRecord& record) : m_r(record) {}

BOOL BlogSvcBlogInfo::getAblumGeneratable() const {
  switch (m_r.item.album.generatable) {
    case 't':
    case 'T':
    case 'y':
    case 'Y':
    case '1':
      return TRUE;
    default:
      return FALSE;
  }
}

void BlogSvcBlogInfo::setID(const WCHAR* id) { CopyWide(m_r.id, id); }
void BlogSvcBlogInfo::setName(const WCHAR* name) { CopyWide(m_r.name, name); }
void BlogSvcBlogInfo::SetViewerURL(const char* url) { CopyText(m_r.viewerUrl, url); }
void BlogSvcBlogInfo::SetIcon(const char* path) { CopyText(m_r.logoImagePath, path); }
void BlogSvcBlogInfo::SetTitleImage(const char* path) { CopyText(m_r.titleImagePath, path); }
void BlogSvcBlogInfo::setAlbumID(const WCHAR* id) { CopyWide(m_r.albumId, id); }
void BlogSvcBlogInfo::setAlbumName(const WCHAR* name) { CopyWide(m_r.albumName, name); }
void BlogSvcBlogInfo::setSubBlogID(const WCHAR* id) { CopyWide(m_r.subBlogId, id); }
void BlogSvcBlogInfo::setSubBlogName(const WCHAR* name) { CopyWide(m_r.subBlogName, name); }
void BlogSvcBlogInfo::setLastMediaName(const char* name) { CopyText(m_r.lastMediaName, name); }

// ---- The list copy ----------------------------------------------------------------------------

BlogSvcBlogList::BlogSvcBlogList() : m_sites(), m_count(0) { updateList(); }

BlogSvcBlogList::~BlogSvcBlogList() { Clear(); }

void BlogSvcBlogList::Clear() {
  for (int i = 0; i < m_count; ++i) {
    delete m_sites[i];
    m_sites[i] = nullptr;
  }
  m_count = 0;
}

BOOL BlogSvcBlogList::updateList() {
  Clear();
  BOOL ok = TRUE;
  for (int i = 0; i < s_store.count; ++i) {
    BlogSvcBlogInfo* info = new BlogSvcBlogInfo(s_store.sites[i]);
    if (info == nullptr) {
      ok = FALSE;  // the list holds the sites copied before memory ran out
      break;
    }
    m_sites[m_count++] = info;
  }
  return ok;
}

BlogSvcBlogInfo* BlogSvcBlogList::getBlogInfo(int index) const {
  if (index < 0 || index >= m_count) return nullptr;
  return m_sites[index];
}

BlogSvcBlogInfo* BlogSvcBlogList::getBlogInfo(const WCHAR* id) const {
  if (id == nullptr) return nullptr;
  for (int i = 0; i < m_count; ++i)
    if (SameWide(m_sites[i]->getID(), id)) return m_sites[i];
  return nullptr;
}

BlogSvcBlogInfo* BlogSvcBlogList::getBlogInfo(const char* id) const {
  if (id == nullptr) return nullptr;
  WCHAR wide[BLOG_SVC_ID_MAX + 1];
  WmConvert2PCode(wide, (INT32)sizeof wide, id);
  return getBlogInfo(static_cast<const WCHAR*>(wide));
}

int BlogSvcBlogList::getPreferredListCount() const {
  int n = 0;
  for (int i = 0; i < m_count; ++i) n += m_sites[i]->getPreferredFlag() ? 1 : 0;
  return n;
}

BOOL BlogSvcBlogList::savePreferredList() {
  BOOL ok = TRUE;
  for (int i = 0; i < m_count; ++i) {
    const int k = FindStored(m_sites[i]->getID());
    if (k < 0) {
      ok = FALSE;
      continue;
    }
    s_store.sites[k].bPreferred = m_sites[i]->getPreferredFlag();
  }
  return ok;
}

BOOL BlogSvcBlogList::saveBlogInfo(const BlogSvcBlogInfo* info) {
  return BlogSvcDAO::GetSelf()->UpdateBlog(info);
}

const char* BlogSvcBlogList::getVersion() const { return s_store.version; }

BOOL BlogSvcBlogList::setVersion(const char* version) {
  CopyText(s_store.version, version);
  return TRUE;
}

INT32 BlogSvcBlogList::getDisclaimer() const { return s_store.disclaimer; }
void BlogSvcBlogList::setDisclaimer(INT32 accepted) { s_store.disclaimer = accepted ? 1 : 0; }
INT32 BlogSvcBlogList::getResize() const { return s_store.resize; }
void BlogSvcBlogList::setResize(INT32 choice) { s_store.resize = choice; }

// ---- The store ---------------------------------------------------------------------------------

BlogSvcDAO* BlogSvcDAO::GetSelf() { return &s_dao; }

BOOL BlogSvcDAO::InsertBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr || info->getID()[0] == 0) return FALSE;
  const int k = FindStored(info->getID());
  if (k >= 0) {
    s_store.sites[k] = info->GetRecord();
    return TRUE;
  }
  if (s_store.count >= BLOG_SVC_SITE_MAX) return FALSE;
  s_store.sites[s_store.count++] = info->GetRecord();
  return TRUE;
}

BOOL BlogSvcDAO::DeleteBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr) {
    std::memset(s_store.sites, 0, sizeof s_store.sites);
    s_store.count = 0;
    return TRUE;
  }
  const int k = FindStored(info->getID());
  if (k < 0) return FALSE;
  for (int i = k; i + 1 < s_store.count; ++i) s_store.sites[i] = s_store.sites[i + 1];
  --s_store.count;
  std::memset(&s_store.sites[s_store.count], 0, sizeof(BlogSvcRecord));
  return TRUE;
}

BOOL BlogSvcDAO::UpdateBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr) return FALSE;
  const int k = FindStored(info->getID());
  if (k < 0) return FALSE;
  s_store.sites[k] = info->GetRecord();
  return TRUE;
}

int BlogSvcDAO::GetBlogCount() const { return s_store.count; }

BOOL BlogSvcDAO::GetBlog(int index, BlogSvcRecord* out) const {
  if (out == nullptr || index < 0 || index >= s_store.count) return FALSE;
  *out = s_store.sites[index];
  return TRUE;
}

// ---- Flat calls
// ----------------------------------------------------------------------------------

int BlogSvcLoadBlogListCount(int) { return s_store.count; }

BOOL BlogSvcIsValidBlog(const char* siteId) {
  if (siteId == nullptr || siteId[0] == '\0') return FALSE;
  WCHAR wide[BLOG_SVC_ID_MAX + 1];
  WmConvert2PCode(wide, (INT32)sizeof wide, siteId);
  return FindStored(wide) >= 0;
}

BOOL BlogSvcClearDB() {
  std::memset(&s_store, 0, sizeof s_store);
  return TRUE;
}

INT32 BlogSvcGetResize() { return s_store.resize; }

WmBitmap* BlogSvcGetBlogLogoImage(const char* path, INT32 width, INT32 height) {
  return ScaledImage(path, width, height);
}

WmBitmap* BlogSvcGetBlogTitleImage(const char* path, INT32 width, INT32 height) {
  return ScaledImage(path, width, height);
}

const char* BlogSvcGetMimeFromPath(const char* path) {
  return MimeGetMimeStringFromMimeInt(MimeGetMimeFromPathInt(path));
}
