// The blog service's store, its list copy and the flat calls (BlogSvc.h).
//
// Relies on the memory manager, the MIME service, the image codec and the
// text engine's conversions.
#include "blogsvc/BlogSvc.h"

#include <cstring>

#include "BlogSvcFile.h"
#include "imgcodec/ImgCodec.h"
#include "mimesvc/MimeSvc.h"
#include "wmtext/WmText.h"

namespace {

// The store: a fixed table, so that nothing of it stays on the heap, read
// from the phone's flash when it is first asked for and written back after
// every change (BlogSvcFile.h).
BlogSvcStore s_store;
// Stays FALSE while the file system is down, so Store() tries again at each call and Save() writes
// nothing.
BOOL s_bLoaded = FALSE;
BlogSvcDAO s_dao;

// Every access goes through here rather than to s_store, since the first one may have to read the
// file.
BlogSvcStore& Store() {
  if (!s_bLoaded && BlogSvcFilesUp()) {
    BlogSvcReadStore(&s_store);
    s_bLoaded = TRUE;
  }
  return s_store;
}

// A change is written at once; a store that cannot be written stays in
// memory for the run (the file keeps the last store written).
void Save() {
  // Without a completed load the table does not reflect the file, so writing it could replace the
  // stored sites.
  if (s_bLoaded) BlogSvcWriteStore(s_store);
}

// N comes from the destination array: a 51-element id field takes at most 50 characters and the
// terminator. Characters behind the terminator are not cleared.
template <size_t N>
void CopyWide(WCHAR (&dst)[N], const WCHAR* src) {
  size_t n = 0;
  if (src != nullptr)
    while (n < N - 1 && src[n] != 0) ++n;
  if (n > 0) std::memcpy(dst, src, n * sizeof(WCHAR));
  dst[n] = 0;
}

// strnlen stops at N - 1, so a source longer than the field is not scanned to its end.
template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
  const size_t n = src != nullptr ? strnlen(src, N - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Exact, case-sensitive comparison. For "ab" and "abc" the loop stops at the terminator against
// 'c', which differ, so a prefix does not match.
bool SameWide(const WCHAR* a, const WCHAR* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The index holds until the next deletion, which moves the later sites down. Ids are unique
// because InsertBlog replaces a site whose id is already there.
int FindStored(const WCHAR* id) {
  for (int i = 0; i < Store().count; ++i)
    if (SameWide(Store().sites[i].id, id)) return i;
  return -1;
}

// The caller owns the bitmap; an empty path or a size of zero or less gives null without trying to
// decode.
WmBitmap* ScaledImage(const char* path, INT32 width, INT32 height) {
  if (path == nullptr || path[0] == '\0' || width <= 0 || height <= 0) return nullptr;
  WmBitmap* bitmap = nullptr;
  if (!ImgGetScaledImageFileEx(path, &bitmap, width, height, IMG_RGB_OUTPUT, 0)) return nullptr;
  return bitmap;
}

}  // namespace

// ---- Site records ---------------------------------------------------------------------------

BlogSvcBlogInfo::BlogSvcBlogInfo() : m_r() {}
// Copies the whole record, so later changes to the object do not reach the store until it is
// written back.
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

// Deletes the objects that getBlogInfo handed out, so pointers from it must not be kept across
// updateList or the list's end.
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
  for (int i = 0; i < Store().count; ++i) {
    BlogSvcBlogInfo* info = new BlogSvcBlogInfo(Store().sites[i]);
    if (info == nullptr) {
      ok = FALSE;  // the list holds the sites copied before memory ran out
      break;
    }
    // m_sites has BLOG_SVC_SITE_MAX places, the same limit InsertBlog keeps for the store.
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
  // The buffer size is given in bytes, not in characters.
  WmConvert2PCode(wide, (INT32)sizeof wide, id);
  return getBlogInfo(static_cast<const WCHAR*>(wide));
}

int BlogSvcBlogList::getPreferredListCount() const {
  int n = 0;
  for (int i = 0; i < m_count; ++i) n += m_sites[i]->getPreferredFlag() ? 1 : 0;
  return n;
}

// Copies just the preferred mark, so the store's other fields survive even if this list is out of
// date.
BOOL BlogSvcBlogList::savePreferredList() {
  BOOL ok = TRUE;
  for (int i = 0; i < m_count; ++i) {
    // Sites are matched by id, not by position, because the store may have changed since the list
    // was loaded. A site no longer stored makes the result FALSE, yet the marks of the rest are
    // still saved.
    const int k = FindStored(m_sites[i]->getID());
    if (k < 0) {
      ok = FALSE;
      continue;
    }
    Store().sites[k].bPreferred = m_sites[i]->getPreferredFlag();
  }
  Save();
  return ok;
}

// UpdateBlog replaces the whole record, so each field of info is written, the preferred mark
// included.
BOOL BlogSvcBlogList::saveBlogInfo(const BlogSvcBlogInfo* info) {
  return BlogSvcDAO::GetSelf()->UpdateBlog(info);
}

// Points into the store itself: the text changes with setVersion and is emptied by BlogSvcClearDB.
const char* BlogSvcBlogList::getVersion() const { return Store().version; }

BOOL BlogSvcBlogList::setVersion(const char* version) {
  CopyText(Store().version, version);
  Save();
  return TRUE;
}

INT32 BlogSvcBlogList::getDisclaimer() const { return Store().disclaimer; }
void BlogSvcBlogList::setDisclaimer(INT32 accepted) {
  // Any nonzero value is kept as 1.
  Store().disclaimer = accepted ? 1 : 0;
  Save();
}
INT32 BlogSvcBlogList::getResize() const { return Store().resize; }
void BlogSvcBlogList::setResize(INT32 choice) {
  Store().resize = choice;
  Save();
}

// ---- The store ---------------------------------------------------------------------------------

BlogSvcDAO* BlogSvcDAO::GetSelf() { return &s_dao; }

// Replacing a site works in a full store too; the limit applies to new ids. Lists already loaded
// do not show the change until updateList.
BOOL BlogSvcDAO::InsertBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr || info->getID()[0] == 0) return FALSE;
  const int k = FindStored(info->getID());
  if (k >= 0) {
    Store().sites[k] = info->GetRecord();
  } else {
    if (Store().count >= BLOG_SVC_SITE_MAX) return FALSE;
    Store().sites[Store().count++] = info->GetRecord();
  }
  Save();
  return TRUE;
}

BOOL BlogSvcDAO::DeleteBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr) {
    // Clears the sites but leaves the version, disclaimer and resize choice, which BlogSvcClearDB
    // wipes as well.
    std::memset(Store().sites, 0, sizeof Store().sites);
    Store().count = 0;
    Save();
    return TRUE;
  }
  const int k = FindStored(info->getID());
  if (k < 0) return FALSE;
  // Closes the gap and keeps the order: deleting index 1 of 4 moves 2 to 1 and 3 to 2, the count
  // becomes 3 and the old slot 3 is zeroed.
  for (int i = k; i + 1 < Store().count; ++i) Store().sites[i] = Store().sites[i + 1];
  --Store().count;
  std::memset(&Store().sites[Store().count], 0, sizeof(BlogSvcRecord));
  Save();
  return TRUE;
}

// An empty id finds nothing, since InsertBlog does not accept one.
BOOL BlogSvcDAO::UpdateBlog(const BlogSvcBlogInfo* info) {
  if (info == nullptr) return FALSE;
  const int k = FindStored(info->getID());
  if (k < 0) return FALSE;
  Store().sites[k] = info->GetRecord();
  Save();
  return TRUE;
}

int BlogSvcDAO::GetBlogCount() const { return Store().count; }

// Hands out a copy, so the caller's record is unaffected by later deletions that shift the table.
BOOL BlogSvcDAO::GetBlog(int index, BlogSvcRecord* out) const {
  if (out == nullptr || index < 0 || index >= Store().count) return FALSE;
  *out = Store().sites[index];
  return TRUE;
}

// ---- Flat calls
// ----------------------------------------------------------------------------------

int BlogSvcLoadBlogListCount(int) { return Store().count; }

// Asks the store directly, so it sees a change at once, without a list to reload.
BOOL BlogSvcIsValidBlog(const char* siteId) {
  if (siteId == nullptr || siteId[0] == '\0') return FALSE;
  WCHAR wide[BLOG_SVC_ID_MAX + 1];
  WmConvert2PCode(wide, (INT32)sizeof wide, siteId);
  return FindStored(wide) >= 0;
}

BOOL BlogSvcClearDB() {
  // Store() is called for its load as well: once the file has been read, Save() writes the emptied
  // store over it.
  std::memset(&Store(), 0, sizeof(BlogSvcStore));
  Save();
  return TRUE;
}

INT32 BlogSvcGetResize() { return Store().resize; }

WmBitmap* BlogSvcGetBlogLogoImage(const char* path, INT32 width, INT32 height) {
  return ScaledImage(path, width, height);
}

WmBitmap* BlogSvcGetBlogTitleImage(const char* path, INT32 width, INT32 height) {
  return ScaledImage(path, width, height);
}

const char* BlogSvcGetMimeFromPath(const char* path) {
  // The path is first turned into the MIME service's number, then that number into its string.
  return MimeGetMimeStringFromMimeInt(MimeGetMimeFromPathInt(path));
}
