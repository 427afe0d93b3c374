// The blog service (a demand-paged service on the target) as the blog
// client is written against it: the store of the blog and photo-community
// sites the gateway serves, one record per site with its posting rules,
// plus the few settings of the client that live with the sites (the
// site-list version, the accepted disclaimer, the photo resize choice).
//
// - BlogSvcBlogInfo is one site record; the client makes one, fills it and
//   hands it to the store (BlogSvcDAO::InsertBlog keeps its own copy).
// - BlogSvcBlogList is the client's copy of the stored list, in the
//   store's order (the order the sites were inserted); updateList reloads
//   it after a change, savePreferredList writes its preferred marks back,
//   and the settings are read and written through it.
// - The flat calls answer the other applications' questions (a widget's
//   site, the number of sites) and clear the store.
//
// The store keeps up to BLOG_SVC_SITE_MAX sites (a fixed table: no heap
// block outlives a call) with its settings on the phone's flash: read when
// first asked for, and written back whole after every change, aside and
// renamed into place, so that a power-off or a power cut leaves the last
// store written (the file's layout: src/BlogSvcFile.h). A run without a
// file system keeps it in memory. Texts longer than their fields are cut
// to them. Ids and names are UCS-2, paths and URLs UTF-8.
//
// Relies on the memory manager (the records' allocation), the file
// manager (the store's file), the MIME service (a file's type) and the
// image codec with the graphics core (the site images).
#pragma once

#include "MemMgr.h"
#include "SysTypes.h"
#include "graphics/WmGrpCore.h"

constexpr int BLOG_SVC_ID_MAX = 50;    // characters of a site, album or sub-blog id
constexpr int BLOG_SVC_NAME_MAX = 50;  // characters of a name
constexpr int BLOG_SVC_PATH_MAX = 256;
constexpr int BLOG_SVC_URL_MAX = 1024;
constexpr int BLOG_SVC_VERSION_MAX = 20;
constexpr int BLOG_SVC_SITE_MAX = 64;  // sites the store keeps

// Login kinds of a site.
constexpr int BLOG_SVC_LOGIN_DIRECT = 1;
constexpr int BLOG_SVC_LOGIN_OAUTH = 2;  // log-in through the browser

// Resize choices for uploaded photos.
constexpr int BLOG_SVC_RESIZE_SMALL = 0;
constexpr int BLOG_SVC_RESIZE_MEDIUM = 1;
constexpr int BLOG_SVC_RESIZE_ORIGINAL = 2;

// One posting rule of a site. A character field holds the first character
// of the site's attribute value (0 when the site gave none); a length its
// number (for photo and video the largest file).
struct BlogSvcItemRule {
  char required;
  char type;         // album: the kind of album
  char generatable;  // album: whether a new album may be made
  char draft;        // sub-blog: whether drafts are allowed
  INT32 maxLength;
  INT32 minLength;
};

struct BlogSvcItem {
  BlogSvcItemRule title;
  BlogSvcItemRule content;
  BlogSvcItemRule tag;
  BlogSvcItemRule privacy;
  BlogSvcItemRule album;
  BlogSvcItemRule photo;
  BlogSvcItemRule video;
  BlogSvcItemRule subBlog;
};

// What the store keeps of a site.
struct BlogSvcRecord {
  WCHAR id[BLOG_SVC_ID_MAX + 1];
  WCHAR name[BLOG_SVC_NAME_MAX + 1];
  INT32 loginType;
  char viewerUrl[BLOG_SVC_URL_MAX + 1];
  char logoImagePath[BLOG_SVC_PATH_MAX + 1];
  char titleImagePath[BLOG_SVC_PATH_MAX + 1];
  BlogSvcItem item;
  WCHAR albumId[BLOG_SVC_ID_MAX + 1];
  WCHAR albumName[BLOG_SVC_NAME_MAX + 1];
  WCHAR subBlogId[BLOG_SVC_ID_MAX + 1];
  WCHAR subBlogName[BLOG_SVC_NAME_MAX + 1];
  char lastMediaName[BLOG_SVC_PATH_MAX + 1];
  BOOL bPreferred;
};

class BlogSvcBlogInfo {
 public:
  MEM_DECLARE_OPERATORS()
  BlogSvcBlogInfo();
  explicit BlogSvcBlogInfo(const BlogSvcRecord& record);
  ~BlogSvcBlogInfo() = default;

  const WCHAR* getID() const { return m_r.id; }
  const WCHAR* getName() const { return m_r.name; }
  INT32 getLoginType() const { return m_r.loginType; }
  const char* getViewerURL() const { return m_r.viewerUrl; }
  const char* getLogoImagePath() const { return m_r.logoImagePath; }
  const char* getTitleImagePath() const { return m_r.titleImagePath; }
  BlogSvcItem* getItem() { return &m_r.item; }
  const BlogSvcItem* getItem() const { return &m_r.item; }
  const WCHAR* getAlbumID() const { return m_r.albumId; }
  const WCHAR* getAlbumName() const { return m_r.albumName; }
  const WCHAR* getSubBlogID() const { return m_r.subBlogId; }
  const WCHAR* getSubBlogName() const { return m_r.subBlogName; }
  const char* getLastMediaName() const { return m_r.lastMediaName; }
  BOOL getPreferredFlag() const { return m_r.bPreferred; }
  // Whether the site lets the user make a new album: its album rule's
  // generatable value starts with 't', 'T', 'y', 'Y' or '1'.
  BOOL getAblumGeneratable() const;
  // Whether the site takes photos (videos): it named a photo (video) rule.
  BOOL getIsPhotoAvailable() const { return m_r.item.photo.required != 0; }
  BOOL getIsVideoAvailable() const { return m_r.item.video.required != 0; }

  // Setters copy the text (cut to the field; NULL empties it).
  void setID(const WCHAR* id);
  void setName(const WCHAR* name);
  void setLoginType(INT32 type) { m_r.loginType = type; }
  void SetViewerURL(const char* url);
  void SetIcon(const char* path);
  void SetTitleImage(const char* path);
  void setItem(const BlogSvcItem& item) { m_r.item = item; }
  void setAlbumID(const WCHAR* id);
  void setAlbumName(const WCHAR* name);
  void setSubBlogID(const WCHAR* id);
  void setSubBlogName(const WCHAR* name);
  void setLastMediaName(const char* name);
  void setPreferredFlag(BOOL flag) { m_r.bPreferred = flag ? TRUE : FALSE; }

  const BlogSvcRecord& GetRecord() const { return m_r; }

 private:
  BlogSvcRecord m_r;
};

class BlogSvcBlogList {
 public:
  MEM_DECLARE_OPERATORS()
  // Loads the stored sites.
  BlogSvcBlogList();
  ~BlogSvcBlogList();
  BlogSvcBlogList(const BlogSvcBlogList&) = delete;
  BlogSvcBlogList& operator=(const BlogSvcBlogList&) = delete;

  int getBlogCount() const { return m_count; }
  // The site at `index` (store order); NULL outside the list.
  BlogSvcBlogInfo* getBlogInfo(int index) const;
  // The site with that id (UCS-2 or UTF-8); NULL when none has it.
  BlogSvcBlogInfo* getBlogInfo(const WCHAR* id) const;
  BlogSvcBlogInfo* getBlogInfo(const char* id) const;
  int getPreferredListCount() const;
  // Writes every site's preferred mark back to the store.
  BOOL savePreferredList();
  // Writes one site of this list back to the store (its album, sub-blog and
  // last media fields); FALSE when the store has no site of that id.
  BOOL saveBlogInfo(const BlogSvcBlogInfo* info);
  // Reloads the list from the store (the old records are deleted).
  BOOL updateList();

  const char* getVersion() const;
  BOOL setVersion(const char* version);
  INT32 getDisclaimer() const;
  void setDisclaimer(INT32 accepted);
  INT32 getResize() const;
  void setResize(INT32 choice);

 private:
  void Clear();
  BlogSvcBlogInfo* m_sites[BLOG_SVC_SITE_MAX];
  int m_count;
};

// The store itself.
class BlogSvcDAO {
 public:
  static BlogSvcDAO* GetSelf();
  // Keeps a copy of the site (a site with the same id is replaced in its
  // place); FALSE for NULL, an empty id or a full store.
  BOOL InsertBlog(const BlogSvcBlogInfo* info);
  // Removes the site with the info's id; NULL removes every site.
  BOOL DeleteBlog(const BlogSvcBlogInfo* info);
  // Replaces the stored site with the same id; FALSE when there is none.
  BOOL UpdateBlog(const BlogSvcBlogInfo* info);
  int GetBlogCount() const;
  // A copy of the site at `index`; FALSE outside the store.
  BOOL GetBlog(int index, BlogSvcRecord* out) const;
};

// The number of stored sites (the argument is a filter kind; 0 is all).
int BlogSvcLoadBlogListCount(int kind);
// Whether `siteId` (UTF-8, a widget's site) names a stored site.
BOOL BlogSvcIsValidBlog(const char* siteId);
// Empties the store and its settings; TRUE.
BOOL BlogSvcClearDB();
INT32 BlogSvcGetResize();
// The site's logo or title image file scaled to width x height as a new
// bitmap of the graphics core (free with _WmFreeBitmap); NULL when the file
// cannot be decoded.
WmBitmap* BlogSvcGetBlogLogoImage(const char* path, INT32 width, INT32 height);
WmBitmap* BlogSvcGetBlogTitleImage(const char* path, INT32 width, INT32 height);
// The MIME string of a file by its extension ("image/jpeg"); NULL when the
// MIME service does not know it.
const char* BlogSvcGetMimeFromPath(const char* path);
