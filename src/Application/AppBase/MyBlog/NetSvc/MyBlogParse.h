// The blog server's answers (and the saved upload, in the same
// vocabulary), read with the platform's SAX reader into a MyBlogParse
// result: the response kind, the status, an error code and message, and
// linked lists of sites, blogs, albums, upload actions or saved uploads.
// Element and attribute names are found without regard to case in two
// sorted tables; what an element fills depends on the kind the root-level
// elements set. Site icons arrive Base64-encoded and are written to files
// under MY_BLOG_ICON_FOLDER, named by the site (a plain file name only).
//
// Relies on the XML SAX reader, the file manager, the memory manager and
// the C library's string and number functions.
#pragma once

#include "MemMgr.h"
#include "SysBase.h"

constexpr const char* MY_BLOG_ICON_FOLDER = "/User/Blog/Icon";

enum MyBlogTag : int {
  TAG_ACTION,
  TAG_ALBUM,
  TAG_ALBUMID,
  TAG_ALBUMS,
  TAG_BLOG,
  TAG_BLOGS,
  TAG_CALL_BACK_URL,
  TAG_CONTENT,
  TAG_ENDINGTIME,
  TAG_ERROR,
  TAG_FILE,
  TAG_FILENAME,
  TAG_FILES,
  TAG_GROUPCNT,
  TAG_GROUPITEMNUM,
  TAG_GROUPKEY,
  TAG_HISTORY,
  TAG_ICON2FILE,
  TAG_ICON2NAME,
  TAG_ICONFILE,
  TAG_ICONNAME,
  TAG_ISDRAFT,
  TAG_ITEM,
  TAG_LOGINCHECK,
  TAG_LOGINTYPE,
  TAG_LOGOUT,
  TAG_PHOTO,
  TAG_PHOTOCOUNT,
  TAG_POST,
  TAG_PRIVACY,
  TAG_RESPONSE,
  TAG_RESULT,
  TAG_SITE,
  TAG_SITES,
  TAG_TAG,
  TAG_TAGS,
  TAG_TITLE,
  TAG_TYPE,
  TAG_UPLOADDATA,
  TAG_USER,
  TAG_VIDEO,
  TAG_VIEWER,
  TAG_UNKNOWN = 42,
};

enum MyBlogAttribute : int {
  ATTR_CODE,
  ATTR_DRAFT,
  ATTR_GENERATABLE,
  ATTR_ID,
  ATTR_MAXFILESIZE,
  ATTR_MAXLENGTH,
  ATTR_MINLENGTH,
  ATTR_NAME,
  ATTR_REQUIRED,
  ATTR_SITEVER,
  ATTR_STATE,
  ATTR_STATUS,
  ATTR_TYPE,
  ATTR_URL,
  ATTR_UNKNOWN = 14,
};

// Response kinds.
constexpr INT8 MY_BLOG_RESP_LOGIN = 0;
constexpr INT8 MY_BLOG_RESP_LOGINCHECK = 1;
constexpr INT8 MY_BLOG_RESP_LOGOUT = 2;
constexpr INT8 MY_BLOG_RESP_SITES = 3;
constexpr INT8 MY_BLOG_RESP_HISTORY = 4;
constexpr INT8 MY_BLOG_RESP_BLOGS = 5;
constexpr INT8 MY_BLOG_RESP_UPLOAD = 6;
constexpr INT8 MY_BLOG_RESP_ALBUMS = 7;
constexpr INT8 MY_BLOG_RESP_UPLOADDATA = 8;
constexpr INT8 MY_BLOG_RESP_NONE = 9;

struct _MyBlogAction {
  UINT8 isUpload;
  int result;
  char* site;
  char* title;
  char* fileName;
  char* endingTime;
  char* errorCode;
  char* errorMessage;
  char* postId;
  char* albumId;
  int groupKey;
  int groupCount;
  int groupItemNum;
  _MyBlogAction* next;
};

struct MyBlogLimit {
  char required;
  int maxLength;
  int minLength;
};

struct _MyBlogSite {
  char* id;
  char* name;
  char* iconName;
  char* icon2Name;
  char* iconFile;
  char* icon2File;
  char* viewerUrl;
  int loginType;  // 1 direct, 2 through the browser, 0 other
  MyBlogLimit title, content, tag;
  struct {
    char required;
    int maxLength, minLength;
    char draft;
  } blog;
  struct {
    char required, type, generatable;
    int maxLength, minLength;
  } album;
  struct {
    char required;
    int maxLength;
  } photo, video;
  struct {
    char required;
  } privacy;
  _MyBlogSite* next;
};

struct _MyBlogBlog {
  char* id;
  char* name;
  _MyBlogBlog* next;
};

struct _MyBlogAlbum {
  char* id;
  char* name;
  int photoCount;
  _MyBlogAlbum* next;
};

struct _MyBlogFileEntry {
  char state;
  char* path;
  _MyBlogFileEntry* next;
};

struct _MyBlogUploadData {
  char* albumId;
  char* albumName;
  char* subBlogId;
  char* siteId;
  char* title;
  char* content;
  char* tags;
  int groupKey;
  int groupCount;
  char type, draft, privacy;
  _MyBlogFileEntry* files;
  _MyBlogUploadData* next;
};

// A list of records with head, current and tail; addNew appends a zeroed
// record and makes it current.
template <typename T>
struct MyBlogList {
  T* head = nullptr;
  T* current = nullptr;
  T* tail = nullptr;
  T* addNew();
  void first() { current = head; }
  bool next() {
    if (current == nullptr) return false;
    current = current->next;
    return current != nullptr;
  }
};

class MyBlogParse {
 public:
  MEM_DECLARE_OPERATORS()
  MyBlogParse();
  ~MyBlogParse();
  MyBlogParse(const MyBlogParse&) = delete;
  MyBlogParse& operator=(const MyBlogParse&) = delete;

  static int getTagName(const char* name);
  static int getAttributeName(const char* name);

  INT8 getKind() const { return m_kind; }
  int getResponseStatus() const { return m_status; }
  const char* getErrorCode() const { return m_errorCode; }
  const char* getErrorMessage() const { return m_errorMessage; }
  const char* getUserId() const { return m_userId; }
  const char* getCallBackUrl() const { return m_callBackUrl; }
  const char* getLogoutId() const { return m_logoutId; }
  const char* getSitesVersion() const;
  int getCurrentTag() const { return m_tag; }
  _MyBlogAction* getCurrentAction() const;
  _MyBlogSite* getCurrentSite() const;
  _MyBlogBlog* getCurrentBlog() const;
  _MyBlogAlbum* getCurrentAlbum() const;
  _MyBlogUploadData* getCurrentData() const;
  BOOL first();
  BOOL next();

  // The SAX callbacks' work (MyBlogParse.cpp).
  void OnStartDocument();
  void OnStartElement(const char* qName, int count, const char* const* pairs);
  void OnEndElement() { m_tag = TAG_UNKNOWN; }
  void OnCharacters(const char* text, int length);

 private:
  void WriteIcon(_MyBlogSite* site, bool second, const char* text, int length);

  int m_tag;
  INT8 m_kind;
  char* m_errorMessage;
  char* m_errorCode;
  int m_status;
  char* m_userId;
  char* m_callBackUrl;
  char* m_logoutId;
  char* m_sitesVersion;
  MyBlogList<_MyBlogAction> m_actions;
  MyBlogList<_MyBlogBlog> m_blogs;
  MyBlogList<_MyBlogSite> m_sites;
  MyBlogList<_MyBlogAlbum> m_albums;
  MyBlogList<_MyBlogUploadData> m_data;
  _MyBlogFileEntry* m_file;  // the file entry being read
};

// Parses `length` bytes of an answer; the result (delete it), NULL only
// when it cannot be made.
MyBlogParse* MyBlogResponseParse(const char* text, int length);

// Base64 (RFC 4648 with "=" padding): whether the byte belongs to the
// alphabet; the first alphabet character at or after text (NULL if none);
// the decode of len characters into out (room for len / 4 * 3 + 10 bytes),
// skipping other characters and ending at the first "="; the bytes.
BOOL MyBlogBase64Check(char c);
const char* MyBlogFindBase64(const char* text, int len);
int MyBlogBase64Decode(const char* text, int len, UINT8* out);
