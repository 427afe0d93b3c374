// The blog server's answers read into a MyBlogParse result (MyBlogParse.h).
//
// Relies on the XML SAX reader, the file manager, the memory manager and
// the C library's string and number functions.
#include "MyBlogParse.h"

#include <cstdio>
#include <cstring>

#include "AcNumber.h"
#include "AcString.h"
#include "FileMgr.h"
#include "MyBlogDefs.h"
#include "xmlsax/XmlSax.h"

namespace {

const char* const gMyBlogTag[TAG_UNKNOWN] = {
    "action",        "album",    "albumid",      "albums",     "blog",    "blogs",
    "call_back_url", "content",  "endingTime",   "error",      "file",    "fileName",
    "files",         "groupCnt", "groupItemNum", "groupkey",   "history", "icon2file",
    "icon2name",     "iconfile", "iconname",     "isDraft",    "item",    "logincheck",
    "loginType",     "logout",   "photo",        "photoCount", "post",    "privacy",
    "response",      "result",   "site",         "sites",      "tag",     "tags",
    "title",         "type",     "uploadData",   "user",       "video",   "viewer"};

const char* const gMyBlogAttribute[ATTR_UNKNOWN] = {
    "code", "draft",    "generatable", "id",    "maxfilesize", "maxlength", "minlength",
    "name", "required", "sitever",     "state", "status",      "type",      "url"};

int Find(const char* const* table, int count, const char* name) {
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = AcStricmp(name, table[mid]);
    if (c == 0) return mid;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

char* CopyN(const char* s, size_t n) {
  if (s == nullptr) return nullptr;
  char* p = static_cast<char*>(MemAlloc(n + 1));
  if (p == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse: MemAlloc fail\n");
    return nullptr;
  }
  std::memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

void Set(char** field, const char* s, size_t n) {
  if (*field != nullptr) MemFree(*field);
  *field = CopyN(s, n);
}
void Set(char** field, const char* s) { Set(field, s, s != nullptr ? std::strlen(s) : 0); }

void Free(char* p) {
  if (p != nullptr) MemFree(p);
}

int Number(const char* text, int length) {
  char digits[20];
  const int n = length < 19 ? length : 19;
  std::memcpy(digits, text, (size_t)n);
  digits[n] = '\0';
  return AcAtoi(digits);
}

// The value of an attribute among the element's pairs; NULL when absent.
struct Attrs {
  int count;
  const char* const* pairs;
  const char* Of(int attribute) const {
    for (int i = 0; i < count; ++i)
      if (MyBlogParse::getAttributeName(pairs[2 * i]) == attribute) return pairs[2 * i + 1];
    return nullptr;
  }
  char First(int attribute) const {
    const char* v = Of(attribute);
    return v != nullptr ? v[0] : 0;
  }
  int Int(int attribute) const {
    const char* v = Of(attribute);
    return v != nullptr ? Number(v, (int)std::strlen(v)) : 0;
  }
};

void FreeAction(_MyBlogAction* a) {
  Free(a->site);
  Free(a->title);
  Free(a->fileName);
  Free(a->endingTime);
  Free(a->errorCode);
  Free(a->errorMessage);
  Free(a->postId);
  Free(a->albumId);
}
void FreeSite(_MyBlogSite* s) {
  Free(s->id);
  Free(s->name);
  Free(s->iconName);
  Free(s->icon2Name);
  Free(s->iconFile);
  Free(s->icon2File);
  Free(s->viewerUrl);
}
void FreeBlog(_MyBlogBlog* b) {
  Free(b->id);
  Free(b->name);
}
void FreeAlbum(_MyBlogAlbum* a) {
  Free(a->id);
  Free(a->name);
}
void FreeData(_MyBlogUploadData* d) {
  Free(d->albumId);
  Free(d->albumName);
  Free(d->subBlogId);
  Free(d->siteId);
  Free(d->title);
  Free(d->content);
  Free(d->tags);
  for (_MyBlogFileEntry* f = d->files; f != nullptr;) {
    _MyBlogFileEntry* next = f->next;
    Free(f->path);
    MemFree(f);
    f = next;
  }
}

template <typename T>
void FreeList(MyBlogList<T>* list, void (*freeRecord)(T*)) {
  for (T* r = list->head; r != nullptr;) {
    T* next = r->next;
    freeRecord(r);
    MemFree(r);
    r = next;
  }
  *list = MyBlogList<T>();
}

// An icon's name must be a plain file name: it comes from the server and
// must not lead the file out of the icon folder (the volumes drop the white
// space around a name, so " .. " is the parent too).
bool PlainFileName(const char* name) {
  if (name == nullptr || std::strpbrk(name, "/\\:") != nullptr) return false;
  const char* start = name;
  const char* end = name + std::strlen(name);
  while (start < end && (*start == ' ' || *start == '\t')) ++start;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  const size_t n = (size_t)(end - start);
  return n > 0 && !(n == 1 && start[0] == '.') && !(n == 2 && start[0] == '.' && start[1] == '.');
}

bool IconFolder() {
  const HDir blog = FmOpenDir("/User/Blog");
  if (blog != -1) {
    FmCloseDir(blog);
    const HDir icon = FmOpenDir(MY_BLOG_ICON_FOLDER);
    if (icon != -1) {
      FmCloseDir(icon);
      return true;
    }
    return FmCreateDir(MY_BLOG_ICON_FOLDER) != FALSE;
  }
  return FmCreateDir("/User/Blog") && FmCreateDir(MY_BLOG_ICON_FOLDER);
}

MyBlogParse* s_current = nullptr;

// The SAX callbacks.
void SaxStartDocument(void* c) { static_cast<MyBlogParse*>(c)->OnStartDocument(); }
void SaxEndDocument(void*) {}
void SaxStartElement(void* c, const char*, const char*, const char* qName,
                     const XmlSaxAttributes* a) {
  static_cast<MyBlogParse*>(c)->OnStartElement(qName, a != nullptr ? a->count : 0,
                                               a != nullptr ? a->pairs : nullptr);
}
void SaxEndElement(void* c, const char*, const char*, const char*) {
  static_cast<MyBlogParse*>(c)->OnEndElement();
}
void SaxCharacters(void* c, const char* buffer, int start, int length) {
  if (buffer != nullptr && length > 0)
    static_cast<MyBlogParse*>(c)->OnCharacters(buffer + start, length);
}
void SaxProcessingInstruction(void*, const char*, const char*) {}

}  // namespace

template <typename T>
T* MyBlogList<T>::addNew() {
  T* r = static_cast<T*>(MemAlloc(sizeof(T)));
  if (r == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogList::addNew: MemAlloc fail\n");
    return nullptr;
  }
  std::memset(r, 0, sizeof(T));
  if (tail != nullptr)
    tail->next = r;
  else
    head = r;
  tail = r;
  current = r;
  return r;
}

// ---- The result ----------------------------------------------------------------------------

MyBlogParse::MyBlogParse()
    : m_tag(TAG_UNKNOWN),
      m_kind(MY_BLOG_RESP_NONE),
      m_errorMessage(nullptr),
      m_errorCode(nullptr),
      m_status(0),
      m_userId(nullptr),
      m_callBackUrl(nullptr),
      m_logoutId(nullptr),
      m_sitesVersion(nullptr),
      m_file(nullptr) {}

MyBlogParse::~MyBlogParse() {
  if (s_current == this) s_current = nullptr;
  Free(m_errorMessage);
  Free(m_errorCode);
  Free(m_userId);
  Free(m_callBackUrl);
  Free(m_logoutId);
  Free(m_sitesVersion);
  FreeList(&m_actions, FreeAction);
  FreeList(&m_blogs, FreeBlog);
  FreeList(&m_sites, FreeSite);
  FreeList(&m_albums, FreeAlbum);
  FreeList(&m_data, FreeData);
}

int MyBlogParse::getTagName(const char* name) {
  const int i = name != nullptr ? Find(gMyBlogTag, TAG_UNKNOWN, name) : -1;
  if (i < 0) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse::getTagName : Exception - unknown tag name %s \n",
                   name != nullptr ? name : "(null)");
    return TAG_UNKNOWN;
  }
  return i;
}

int MyBlogParse::getAttributeName(const char* name) {
  const int i = name != nullptr ? Find(gMyBlogAttribute, ATTR_UNKNOWN, name) : -1;
  if (i < 0) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogParse::getAttributeName : Exception - unknown tag name %s \n",
                   name != nullptr ? name : "(null)");
    return ATTR_UNKNOWN;
  }
  return i;
}

const char* MyBlogParse::getSitesVersion() const {
  return m_kind == MY_BLOG_RESP_SITES ? m_sitesVersion : nullptr;
}
_MyBlogAction* MyBlogParse::getCurrentAction() const {
  return m_kind == MY_BLOG_RESP_HISTORY || m_kind == MY_BLOG_RESP_UPLOAD ? m_actions.current
                                                                         : nullptr;
}
_MyBlogSite* MyBlogParse::getCurrentSite() const {
  return m_kind == MY_BLOG_RESP_SITES ? m_sites.current : nullptr;
}
_MyBlogBlog* MyBlogParse::getCurrentBlog() const {
  return m_kind == MY_BLOG_RESP_BLOGS ? m_blogs.current : nullptr;
}
_MyBlogAlbum* MyBlogParse::getCurrentAlbum() const {
  return m_kind == MY_BLOG_RESP_ALBUMS ? m_albums.current : nullptr;
}
_MyBlogUploadData* MyBlogParse::getCurrentData() const {
  return m_kind == MY_BLOG_RESP_UPLOADDATA ? m_data.current : nullptr;
}

BOOL MyBlogParse::first() {
  switch (m_kind) {
    case MY_BLOG_RESP_SITES:
      m_sites.first();
      return TRUE;
    case MY_BLOG_RESP_HISTORY:
    case MY_BLOG_RESP_UPLOAD:
      m_actions.first();
      return TRUE;
    case MY_BLOG_RESP_BLOGS:
      m_blogs.first();
      return TRUE;
    case MY_BLOG_RESP_ALBUMS:
      m_albums.first();
      return TRUE;
    case MY_BLOG_RESP_UPLOADDATA:
      m_data.first();
      return TRUE;
    case MY_BLOG_RESP_LOGIN:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL MyBlogParse::next() {
  switch (m_kind) {
    case MY_BLOG_RESP_SITES:
      return m_sites.next();
    case MY_BLOG_RESP_HISTORY:
      return m_actions.next();
    case MY_BLOG_RESP_BLOGS:
      return m_blogs.next();
    case MY_BLOG_RESP_ALBUMS:
      return m_albums.next();
    case MY_BLOG_RESP_UPLOADDATA:
      return m_data.next();
    default:
      return FALSE;  // an upload answer is read from its first action only
  }
}

// ---- Reading -----------------------------------------------------------------------------------

void MyBlogParse::OnStartDocument() {
  m_tag = TAG_UNKNOWN;
  m_kind = MY_BLOG_RESP_NONE;
  m_actions.current = nullptr;
  m_blogs.current = nullptr;
  m_sites.current = nullptr;
  m_albums.current = nullptr;
  m_data.current = nullptr;
  m_file = nullptr;
}

void MyBlogParse::OnStartElement(const char* qName, int count, const char* const* pairs) {
  if (!REQUIRE_TEXT(qName != nullptr, "szQName")) return;
  const Attrs a{pairs != nullptr ? count : 0, pairs};
  const int tag = getTagName(qName);
  _MyBlogSite* site = m_kind == MY_BLOG_RESP_SITES ? m_sites.current : nullptr;
  const bool actionKind = m_kind == MY_BLOG_RESP_HISTORY || m_kind == MY_BLOG_RESP_UPLOAD;
  _MyBlogAction* action = actionKind ? m_actions.current : nullptr;
  _MyBlogUploadData* data = m_data.current;  // a saved upload is read in any kind
  auto limit = [&](MyBlogLimit* l) {
    l->required = a.First(ATTR_REQUIRED);
    l->maxLength = a.Int(ATTR_MAXLENGTH);
    l->minLength = a.Int(ATTR_MINLENGTH);
  };
  switch (tag) {
    case TAG_RESPONSE: {
      const char* status = a.Of(ATTR_STATUS);
      m_status = status != nullptr && AcStricmp(status, "failure") == 0 ? 0 : 1;
      break;
    }
    case TAG_USER:
      m_kind = MY_BLOG_RESP_LOGIN;
      if (const char* id = a.Of(ATTR_ID)) Set(&m_userId, id);
      break;
    case TAG_CALL_BACK_URL:
      m_kind = MY_BLOG_RESP_LOGIN;
      break;
    case TAG_LOGINCHECK:
      m_kind = MY_BLOG_RESP_LOGINCHECK;
      break;
    case TAG_LOGOUT:
      m_kind = MY_BLOG_RESP_LOGOUT;
      if (const char* id = a.Of(ATTR_ID)) Set(&m_logoutId, id);
      break;
    case TAG_SITES:
      m_kind = MY_BLOG_RESP_SITES;
      FreeList(&m_sites, FreeSite);
      Free(m_sitesVersion);
      m_sitesVersion = nullptr;
      if (const char* v = a.Of(ATTR_SITEVER)) Set(&m_sitesVersion, v);
      break;
    case TAG_SITE:
      if (m_kind == MY_BLOG_RESP_SITES) {
        if (_MyBlogSite* s = m_sites.addNew()) {
          Set(&s->id, a.Of(ATTR_ID));
          Set(&s->name, a.Of(ATTR_NAME));
        }
      }
      break;
    case TAG_TITLE:
      if (site != nullptr) limit(&site->title);
      break;
    case TAG_CONTENT:
      if (site != nullptr) limit(&site->content);
      break;
    case TAG_TAG:
      if (site != nullptr) limit(&site->tag);
      break;
    case TAG_BLOG:
      if (site != nullptr) {
        site->blog.required = a.First(ATTR_REQUIRED);
        site->blog.maxLength = a.Int(ATTR_MAXLENGTH);
        site->blog.minLength = a.Int(ATTR_MINLENGTH);
        site->blog.draft = a.First(ATTR_DRAFT);
      } else if (m_kind == MY_BLOG_RESP_BLOGS) {
        if (_MyBlogBlog* b = m_blogs.addNew()) Set(&b->id, a.Of(ATTR_ID));
      } else if (data != nullptr) {
        // The saved upload writes the id and the name as separate elements:
        // an element without an attribute keeps what an earlier one set.
        if (const char* id = a.Of(ATTR_ID)) Set(&data->subBlogId, id);
      }
      break;
    case TAG_ALBUM:
      if (site != nullptr) {
        site->album.required = a.First(ATTR_REQUIRED);
        site->album.type = a.First(ATTR_TYPE);
        site->album.generatable = a.First(ATTR_GENERATABLE);
        site->album.maxLength = a.Int(ATTR_MAXLENGTH);
        site->album.minLength = a.Int(ATTR_MINLENGTH);
      } else if (m_kind == MY_BLOG_RESP_ALBUMS) {
        if (_MyBlogAlbum* al = m_albums.addNew()) Set(&al->id, a.Of(ATTR_ID));
      } else if (data != nullptr) {
        if (const char* id = a.Of(ATTR_ID)) Set(&data->albumId, id);
        if (const char* name = a.Of(ATTR_NAME)) Set(&data->albumName, name);
      }
      break;
    case TAG_PHOTO:
      if (site != nullptr) {
        site->photo.required = a.First(ATTR_REQUIRED);
        site->photo.maxLength = a.Int(ATTR_MAXLENGTH);
      }
      break;
    case TAG_VIDEO:
      if (site != nullptr) {
        site->video.required = a.First(ATTR_REQUIRED);
        site->video.maxLength = a.Int(ATTR_MAXLENGTH);
      }
      break;
    case TAG_PRIVACY:
      if (site != nullptr) site->privacy.required = a.First(ATTR_REQUIRED);
      break;
    case TAG_BLOGS:
      m_kind = MY_BLOG_RESP_BLOGS;
      FreeList(&m_blogs, FreeBlog);
      break;
    case TAG_ALBUMS:
      m_kind = MY_BLOG_RESP_ALBUMS;
      FreeList(&m_albums, FreeAlbum);
      break;
    case TAG_HISTORY:
      m_kind = MY_BLOG_RESP_HISTORY;
      FreeList(&m_actions, FreeAction);
      break;
    case TAG_ACTION:
      // An upload answer starts its list at its first action; later ones
      // join it (the answer is read from the first).
      if (m_kind != MY_BLOG_RESP_HISTORY && m_kind != MY_BLOG_RESP_UPLOAD) {
        m_kind = MY_BLOG_RESP_UPLOAD;
        FreeList(&m_actions, FreeAction);
      }
      if (_MyBlogAction* act = m_actions.addNew()) {
        const char* type = a.Of(ATTR_TYPE);
        act->isUpload = type != nullptr && AcStricmp(type, "upload") == 0 ? 1 : 0;
      }
      break;
    case TAG_RESULT:
      if (action != nullptr) {
        const char* status = a.Of(ATTR_STATUS);
        action->result = status != nullptr && AcStricmp(status, "failure") == 0 ? 0 : 1;
      }
      break;
    case TAG_ERROR:
      if (action != nullptr)
        Set(&action->errorCode, a.Of(ATTR_CODE));
      else if (m_kind == MY_BLOG_RESP_NONE)
        Set(&m_errorCode, a.Of(ATTR_CODE));
      break;
    case TAG_POST:
      if (m_kind == MY_BLOG_RESP_UPLOAD && action != nullptr) Set(&action->postId, a.Of(ATTR_ID));
      break;
    case TAG_UPLOADDATA:
      m_kind = MY_BLOG_RESP_UPLOADDATA;
      FreeList(&m_data, FreeData);
      m_data.addNew();
      m_file = nullptr;
      break;
    case TAG_FILE: {
      _MyBlogUploadData* d = data;
      if (d == nullptr) break;
      auto* f = static_cast<_MyBlogFileEntry*>(MemAlloc(sizeof(_MyBlogFileEntry)));
      if (f == nullptr) {
        m_file = nullptr;
        break;
      }
      std::memset(f, 0, sizeof *f);
      f->state = a.First(ATTR_STATE);
      _MyBlogFileEntry** end = &d->files;
      while (*end != nullptr) end = &(*end)->next;
      *end = f;
      m_file = f;
      break;
    }
    default:
      break;
  }
  m_tag = tag;
}

void MyBlogParse::OnCharacters(const char* text, int length) {
  const size_t n = (size_t)length;
  const bool actionKind = m_kind == MY_BLOG_RESP_HISTORY || m_kind == MY_BLOG_RESP_UPLOAD;
  _MyBlogAction* action = actionKind ? m_actions.current : nullptr;
  _MyBlogAction* upload = action != nullptr && action->isUpload ? action : nullptr;
  _MyBlogUploadData* data = m_data.current;  // a saved upload is read in any kind
  _MyBlogSite* site = m_sites.current;
  switch (m_tag) {
    case TAG_ALBUMID:
      if (m_kind == MY_BLOG_RESP_UPLOAD && action != nullptr) Set(&action->albumId, text, n);
      break;
    case TAG_CALL_BACK_URL:
      if (m_kind == MY_BLOG_RESP_LOGIN) Set(&m_callBackUrl, text, n);
      break;
    case TAG_CONTENT:
      if (data != nullptr) Set(&data->content, text, n);
      break;
    case TAG_ENDINGTIME:
      if (upload != nullptr) Set(&upload->endingTime, text, n);
      break;
    case TAG_FILENAME:
      if (upload != nullptr) Set(&upload->fileName, text, n);
      break;
    case TAG_GROUPITEMNUM:
      if (upload != nullptr) upload->groupItemNum = Number(text, length);
      break;
    case TAG_ERROR:
      if (action != nullptr)
        Set(&action->errorMessage, text, n);
      else if (m_kind == MY_BLOG_RESP_NONE)
        Set(&m_errorMessage, text, n);
      break;
    case TAG_FILE:
      if (m_kind == MY_BLOG_RESP_UPLOADDATA && m_file != nullptr) Set(&m_file->path, text, n);
      break;
    case TAG_GROUPCNT:
      if (action != nullptr)
        action->groupCount = Number(text, length);
      else if (data != nullptr)
        data->groupCount = Number(text, length);
      break;
    case TAG_GROUPKEY:
      if (action != nullptr)
        action->groupKey = Number(text, length);
      else if (data != nullptr)
        data->groupKey = Number(text, length);
      break;
    case TAG_ICON2NAME:
      if (site != nullptr) Set(&site->icon2Name, text, n);
      break;
    case TAG_ICONNAME:
      if (site != nullptr) Set(&site->iconName, text, n);
      break;
    case TAG_ICON2FILE:
    case TAG_ICONFILE:
      if (site != nullptr) WriteIcon(site, m_tag == TAG_ICON2FILE, text, length);
      break;
    case TAG_ISDRAFT:
      if (data != nullptr) data->draft = text[0];
      break;
    case TAG_PRIVACY:
      if (data != nullptr) data->privacy = text[0];
      break;
    case TAG_TYPE:
      if (data != nullptr) data->type = text[0];
      break;
    case TAG_LOGINTYPE:
      if (site != nullptr)
        site->loginType = n == 6 && std::strncmp(text, "direct", n) == 0  ? 1
                          : n == 5 && std::strncmp(text, "oAuth", n) == 0 ? 2
                                                                          : 0;
      break;
    case TAG_PHOTOCOUNT:
      if (m_kind == MY_BLOG_RESP_ALBUMS && m_albums.current != nullptr)
        m_albums.current->photoCount = Number(text, length);
      break;
    case TAG_SITE:
      if (action != nullptr)
        Set(&action->site, text, n);
      else if (data != nullptr)
        Set(&data->siteId, text, n);
      break;
    case TAG_TAGS:
      if (data != nullptr) Set(&data->tags, text, n);
      break;
    case TAG_TITLE:
      if (action != nullptr)
        Set(&action->title, text, n);
      else if (m_kind == MY_BLOG_RESP_BLOGS && m_blogs.current != nullptr)
        Set(&m_blogs.current->name, text, n);
      else if (m_kind == MY_BLOG_RESP_ALBUMS && m_albums.current != nullptr)
        Set(&m_albums.current->name, text, n);
      else if (data != nullptr)
        Set(&data->title, text, n);
      break;
    case TAG_VIEWER:
      if (site != nullptr) Set(&site->viewerUrl, text, n);
      break;
    default:
      break;
  }
}

void MyBlogParse::WriteIcon(_MyBlogSite* site, bool second, const char* text, int length) {
  const char* name = second ? site->icon2Name : site->iconName;
  if (!PlainFileName(name)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse: icon name refused: %s\n",
                   name != nullptr ? name : "(none)");
    return;
  }
  char path[MY_BLOG_PATH_MAX + 1];
  const int n = std::snprintf(path, sizeof path, "%s/%s", MY_BLOG_ICON_FOLDER, name);
  if (n < 0 || n >= (int)sizeof path) return;
  // A name the file manager would not take (a reserved device name, a
  // character it forbids, bytes that are not UTF-8) is refused here: the
  // file calls would report the path as a caller's fault.
  if (FmVerifyName(path, FM_FILE_TYPE) != FM_NAME_VALID) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse: icon name refused: %s\n", name);
    return;
  }
  if (!IconFolder()) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse: no icon folder\n");
    return;
  }
  FmFileAttribute attr;
  if (FmGetFileAttributes(path, &attr)) FmRemoveFile(path);
  const HFile h = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogParse: icon file not created: %s\n", path);
    return;
  }
  auto* bytes = static_cast<UINT8*>(MemAlloc((size_t)length / 4 * 3 + 10));
  if (bytes != nullptr) {
    const int count = MyBlogBase64Decode(text, length, bytes);
    if (count > 0) FmWriteFile(h, bytes, (UINT32)count);
    MemFree(bytes);
  }
  FmCloseFile(h);
  Set(second ? &site->icon2File : &site->iconFile, path);
}

MyBlogParse* MyBlogResponseParse(const char* text, int length) {
  MyBlogParse* result = new MyBlogParse();
  if (result == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogResponseParse : new MyBlogParse() is failed!!!\n");
    return nullptr;
  }
  s_current = result;
  static const XmlSaxContentHandler kHandler = {SaxStartDocument, SaxEndDocument,
                                                SaxStartElement,  SaxEndElement,
                                                SaxCharacters,    SaxProcessingInstruction};
  XmlSaxSetContentHandler(&kHandler, result);
  XmlSaxSetEntityResolver(nullptr);
  const BOOL wellFormed = XmlSaxParse(text, length);
  XmlSaxFreeDoc();
  if (!wellFormed) {
    // A document cut short or broken holds whatever came before the fault:
    // half a site list would replace the stored one. It reads as an answer
    // with nothing recognised, which the network service reports.
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogResponseParse : the answer is not well formed\n");
    delete result;
    result = new MyBlogParse();
    if (result == nullptr)
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogResponseParse : new MyBlogParse() is failed!!!\n");
  }
  return result;
}

// ---- Base64 ------------------------------------------------------------------------------------

namespace {

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

BOOL MyBlogBase64Check(char c) { return Sextet(c) >= 0 || c == '='; }

const char* MyBlogFindBase64(const char* text, int len) {
  if (text == nullptr) return nullptr;
  for (int i = 0; i < len; ++i)
    if (Sextet(text[i]) >= 0) return text + i;
  return nullptr;
}

int MyBlogBase64Decode(const char* text, int len, UINT8* out) {
  if (text == nullptr || out == nullptr) return 0;
  int n = 0;
  UINT32 group = 0;
  int have = 0;
  for (int i = 0; i < len; ++i) {
    if (text[i] == '=') break;
    const int v = Sextet(text[i]);
    if (v < 0) continue;
    group = (group << 6) | (UINT32)v;
    if (++have == 4) {
      out[n++] = (UINT8)(group >> 16);
      out[n++] = (UINT8)(group >> 8);
      out[n++] = (UINT8)group;
      group = 0;
      have = 0;
    }
  }
  if (have == 2) {
    out[n++] = (UINT8)(group >> 4);
  } else if (have == 3) {
    out[n++] = (UINT8)(group >> 10);
    out[n++] = (UINT8)(group >> 2);
  }
  return n;
}
