// The content manager (see ContentMgr.h): the registry of handler
// factories by URI with the longest-prefix lookup, one handler per
// request, the change notification of the subjects at, above and below a
// changed URI, and the observers' subjects by exact URI.
//
// A subject whose last observer leaves while a notification runs stays
// (empty) until the outermost notification has ended, so that no subject
// is freed while it is calling its observers.
//
// Relies on the value types, the lists of ContentList.h and the system
// base.
#include "ContentMgr.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

#include "ContentList.h"

ContentString ContentFormat(const char* format, ...) {
  if (format == nullptr) return ContentString();
  ContentVector<char> buf(1024);
  for (;;) {
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf.data(), buf.size(), format, ap);
    va_end(ap);
    if (n < 0) return ContentString();
    if ((size_t)n < buf.size()) return ContentString(buf.data(), (size_t)n);
    buf.resize(buf.size() * 2);
  }
}

// ---- Subject ----

CContentSubject::CContentSubject(const ContentString& uri) : m_strURI(uri) {
  ASSERT_TEXT(uri.length() != 0, "strURI.length() != 0");
}

BOOL CContentSubject::Register(IContentObserver* observer) {
  if (!ASSERT_TEXT(observer != nullptr, "pObserver != NULL")) return TRUE;
  m_listObservers.push_back(observer);
  return TRUE;
}

BOOL CContentSubject::Unregister(IContentObserver* observer) {
  if (!ASSERT_TEXT(observer != nullptr, "pObserver != NULL")) return TRUE;
  m_listObservers.remove(observer);
  return TRUE;
}

void CContentSubject::NotifyChange(ContentChangeType type, const ContentString& uri, int id,
                                   const CContentInput* input, const CContentFilter* filter) {
  ASSERT_TEXT(uri.length() != 0, "strURI.length() != 0");
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentSubject::NotifyChange: type(%d), URI(%s), id(%d)\n",
                 (int)type, uri.c_str(), id);
  // Observers may register or leave from inside OnChange: walk a copy and
  // skip those that left.
  ContentVector<IContentObserver*> observers(m_listObservers.begin(), m_listObservers.end());
  for (IContentObserver* o : observers) {
    bool still = false;
    for (IContentObserver* p : m_listObservers) still = still || p == o;
    if (still) o->OnChange(type, m_strURI, id, input, filter);
  }
}

// ---- Manager ----

namespace {

class CContentMgrImpl : public IContentMgr {
 public:
  MEM_DECLARE_OPERATORS()

  IContentList* CreateContentList(const ContentString& uri, const CContentFilter* filter) override;
  BOOL RegisterHandler(const ContentString& uri, IContentHandlerFactory* factory) override;
  BOOL GetContent(const ContentString& uri, const CContentFilter* filter,
                  ContentVector<CContent>& out) override;
  BOOL GetContent(const ContentString& uri, int id, CContent& out) override;
  int GetContentCount(const ContentString& uri, const CContentFilter* filter) override;
  int Insert(const ContentString& uri, CContentInput& input) override;
  BOOL Insert(const ContentString& uri, ContentVector<CContentInput>& inputs) override;
  int Insert(const ContentString& uri, ContentVector<CContentURIInput>& inputs) override;
  BOOL Update(const ContentString& uri, CContentInput& input, int id) override;
  BOOL Update(const ContentString& uri, const CContentFilter* filter,
              CContentInput& input) override;
  BOOL Delete(const ContentString& uri, int id) override;
  BOOL Delete(const ContentString& uri, ContentVector<int> ids) override;
  BOOL Delete(const ContentString& uri, const CContentFilter* filter) override;
  BOOL RegisterObserver(const ContentString& uri, IContentObserver* observer) override;
  BOOL UnregisterObserver(const ContentString& uri, IContentObserver* observer) override;

 private:
  IContentHandlerFactory* __FindHandler(const CContentURI& uri);
  IContentHandler* __CreateHandler(const ContentString& uri, const CContentFilter* filter);
  void __NotifyChange(ContentChangeType type, const ContentString& uri, int id,
                      const CContentInput* input, const CContentFilter* filter);
  CContentSubject* FindSubject(const ContentString& uri);
  // Runs one request on a handler made for it (deleted at its end):
  // invalid for an invalid URI (reported), none without a handler.
  template <typename R, typename Fn>
  R Request(const ContentString& uri, const CContentFilter* filter, R invalid, R none, Fn fn);

  ContentMap<ContentString, IContentHandlerFactory*> m_mapURI;
  ContentList<CContentSubject*> m_listContentSubject;
  int m_nNotifying = 0;  // depth of running notifications
};

CContentMgrImpl* gContentMgr = nullptr;

bool ValidURI(const ContentString& uri) {
  return REQUIRE_TEXT(CContentURI::IsValid(uri), "CContentURI::IsValid(strURI)") != 0;
}

}  // namespace

IContentMgr* CContentMgr::Instance() {
  if (gContentMgr == nullptr) gContentMgr = new CContentMgrImpl;
  return gContentMgr;
}

template <typename R, typename Fn>
R CContentMgrImpl::Request(const ContentString& uri, const CContentFilter* filter, R invalid,
                           R none, Fn fn) {
  if (!ValidURI(uri)) return invalid;
  IContentHandler* h = __CreateHandler(uri, filter);
  if (h == nullptr) return none;
  const R r = fn(h);
  delete h;
  return r;
}

IContentHandlerFactory* CContentMgrImpl::__FindHandler(const CContentURI& uri) {
  const int count = uri.GetURICount();
  for (int i = 0; i < count; i++) {
    auto it = m_mapURI.find(uri.GetSubURI(0, count - i));
    if (it != m_mapURI.end()) return it->second;
  }
  return nullptr;
}

IContentHandler* CContentMgrImpl::__CreateHandler(const ContentString& uri,
                                                  const CContentFilter* filter) {
  IContentHandlerFactory* f = __FindHandler(CContentURI(uri));
  return f != nullptr ? f->Create(uri, filter) : nullptr;
}

CContentSubject* CContentMgrImpl::FindSubject(const ContentString& uri) {
  for (CContentSubject* s : m_listContentSubject)
    if (s->GetURI() == uri) return s;
  return nullptr;
}

void CContentMgrImpl::__NotifyChange(ContentChangeType type, const ContentString& uri, int id,
                                     const CContentInput* input, const CContentFilter* filter) {
  ASSERT_TEXT(uri.length() != 0, "strURI.length() != 0");
  CContentURI changed(uri);
  m_nNotifying++;
  ContentVector<CContentSubject*> subjects(m_listContentSubject.begin(),
                                           m_listContentSubject.end());
  for (CContentSubject* s : subjects) {
    const ContentString& su = s->GetURI();
    if (changed.IsEqual(su) || changed.IsSupersetOf(su) || changed.IsSubsetOf(su))
      s->NotifyChange(type, uri, id, input, filter);
  }
  if (--m_nNotifying == 0) {
    for (auto it = m_listContentSubject.begin(); it != m_listContentSubject.end();) {
      if ((*it)->GetObserverCount() == 0) {
        delete *it;
        it = m_listContentSubject.erase(it);
      } else {
        ++it;
      }
    }
  }
}

IContentList* CContentMgrImpl::CreateContentList(const ContentString& uri,
                                                 const CContentFilter* filter) {
  if (!ValidURI(uri)) return nullptr;
  IContentHandler* h = __CreateHandler(uri, filter);
  if (h == nullptr) return nullptr;
  h->SetFilter(CContentURI(uri), filter);
  CContentList* list = new CContentList;
  if (list == nullptr) {
    delete h;
    return nullptr;
  }
  list->Create(uri, h);
  return list;
}

BOOL CContentMgrImpl::RegisterHandler(const ContentString& uri, IContentHandlerFactory* factory) {
  if (!ValidURI(uri)) return FALSE;
  if (!REQUIRE_TEXT(factory != nullptr, "pFactory != NULL")) return FALSE;
  auto it = m_mapURI.find(uri);
  if (it != m_mapURI.end()) {
    IContentHandlerFactory* pTempFactory = it->second;
    if (!REQUIRE_TEXT(pTempFactory != factory, "pTempFactory != pFactory")) return FALSE;
    m_mapURI.erase(it);
  }
  m_mapURI.emplace(uri, factory);
  return TRUE;
}

BOOL CContentMgrImpl::GetContent(const ContentString& uri, const CContentFilter* filter,
                                 ContentVector<CContent>& out) {
  return Request(uri, filter, FALSE, FALSE,
                 [&](IContentHandler* h) { return h->GetContents(0, h->GetCount(), out); });
}

BOOL CContentMgrImpl::GetContent(const ContentString& uri, int id, CContent& out) {
  return Request(uri, nullptr, FALSE, FALSE, [&](IContentHandler* h) {
    ContentString where = ContentFormat("%s = %d", h->GetIDColumnName().c_str(), id);
    ContentStringList columns;
    columns.push_back("*");
    CContentFilter f(&columns, &where);
    h->SetFilter(CContentURI(uri), &f);
    ContentVector<CContent> rows;
    h->GetContents(0, 1, rows);
    // GetContents(0, 1) stops after one row: a second row with the same ID
    // must still make the answer ambiguous.
    if (rows.size() != 1 || h->GetCount() != 1) return FALSE;
    out = rows[0];
    return TRUE;
  });
}

int CContentMgrImpl::GetContentCount(const ContentString& uri, const CContentFilter* filter) {
  return Request(uri, filter, 0, -1, [](IContentHandler* h) { return h->GetCount(); });
}

namespace {
// A request that reached no handler (the answer is then 0, untold).
constexpr int kNoHandler = INT_MIN;
}  // namespace

int CContentMgrImpl::Insert(const ContentString& uri, CContentInput& input) {
  const int id = Request(uri, nullptr, kNoHandler, kNoHandler,
                         [&](IContentHandler* h) { return h->Insert(input); });
  if (id == kNoHandler) return 0;
  if (id != -1) __NotifyChange(CONTENT_CHANGE_TYPE_INSERT, uri, id, &input, nullptr);
  return id;
}

BOOL CContentMgrImpl::Insert(const ContentString& uri, ContentVector<CContentInput>& inputs) {
  const BOOL r =
      Request(uri, nullptr, FALSE, FALSE, [&](IContentHandler* h) { return h->Insert(inputs); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_INSERT, uri, -1, nullptr, nullptr);
  return r;
}

int CContentMgrImpl::Insert(const ContentString& uri, ContentVector<CContentURIInput>& inputs) {
  const int r = Request(uri, nullptr, kNoHandler, kNoHandler,
                        [&](IContentHandler* h) { return h->Insert(inputs); });
  if (r == kNoHandler) return 0;
  if (r != -1) __NotifyChange(CONTENT_CHANGE_TYPE_INSERT, uri, -1, nullptr, nullptr);
  return r;
}

BOOL CContentMgrImpl::Update(const ContentString& uri, CContentInput& input, int id) {
  if (!ValidURI(uri) || id == -1) return FALSE;
  const BOOL r =
      Request(uri, nullptr, FALSE, FALSE, [&](IContentHandler* h) { return h->Update(input, id); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_UPDATE, uri, id, &input, nullptr);
  return r;
}

BOOL CContentMgrImpl::Update(const ContentString& uri, const CContentFilter* filter,
                             CContentInput& input) {
  const BOOL r =
      Request(uri, filter, FALSE, FALSE, [&](IContentHandler* h) { return h->Update(input, -1); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_UPDATE, uri, -1, &input, filter);
  return r;
}

BOOL CContentMgrImpl::Delete(const ContentString& uri, int id) {
  if (!ValidURI(uri) || id == -1) return FALSE;
  const BOOL r =
      Request(uri, nullptr, FALSE, FALSE, [&](IContentHandler* h) { return h->Delete(id); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_DELETE, uri, id, nullptr, nullptr);
  return r;
}

BOOL CContentMgrImpl::Delete(const ContentString& uri, ContentVector<int> ids) {
  const BOOL r =
      Request(uri, nullptr, FALSE, FALSE, [&](IContentHandler* h) { return h->Delete(ids); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_DELETE, uri, -1, nullptr, nullptr);
  return r;
}

BOOL CContentMgrImpl::Delete(const ContentString& uri, const CContentFilter* filter) {
  const BOOL r =
      Request(uri, filter, FALSE, FALSE, [&](IContentHandler* h) { return h->Delete(-1); });
  if (r) __NotifyChange(CONTENT_CHANGE_TYPE_DELETE, uri, -1, nullptr, filter);
  return r;
}

BOOL CContentMgrImpl::RegisterObserver(const ContentString& uri, IContentObserver* observer) {
  if (!ValidURI(uri)) return FALSE;
  if (!REQUIRE_TEXT(observer != nullptr, "pObserver != NULL")) return FALSE;
  CContentSubject* s = FindSubject(uri);
  if (s == nullptr) {
    s = new CContentSubject(uri);
    if (s == nullptr) return FALSE;
    m_listContentSubject.push_back(s);
  }
  return s->Register(observer);
}

BOOL CContentMgrImpl::UnregisterObserver(const ContentString& uri, IContentObserver* observer) {
  if (!ValidURI(uri)) return FALSE;
  if (!REQUIRE_TEXT(observer != nullptr, "pObserver != NULL")) return FALSE;
  CContentSubject* s = FindSubject(uri);
  // A subject left empty during a notification counts as gone.
  if (s == nullptr || s->GetObserverCount() == 0) return FALSE;
  s->Unregister(observer);
  if (s->GetObserverCount() == 0 && m_nNotifying == 0) {
    m_listContentSubject.remove(s);
    delete s;
  }
  return TRUE;
}
