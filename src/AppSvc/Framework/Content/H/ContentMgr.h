// The content manager, the single entry point of the content framework,
// and the contracts around it: stores register handler factories under a
// URI (IContentHandlerFactory); a client addresses a store by that URI or
// any URI below it; the manager creates a short-lived handler for each
// request (IContentHandler), runs the request through it and tells the
// observers (IContentObserver) of the URIs at, above and below the changed
// one, through their per-URI subjects (CContentSubject). Lists of query
// results (IContentList, IContentListIterator) are created here too; their
// implementation is in ContentList.h.
//
// No lock is taken: the manager runs on the calling task; observers are
// called synchronously inside the changing request. Stores that need
// mutual exclusion lock at their own level before calling the manager.
//
// Relies on the value types of Content.h and the system base.
#pragma once

#include "Content.h"

enum __ContentChangeType : UINT8 {
  CONTENT_CHANGE_TYPE_INSERT = 0,
  CONTENT_CHANGE_TYPE_UPDATE = 1,
  CONTENT_CHANGE_TYPE_DELETE = 2,
};
typedef __ContentChangeType ContentChangeType;

// A store's handler of one request (or of one list). Virtual operations
// in slot order; the SQL-backed base of ContentDb2Handler.h adds more.
class IContentHandler {
 public:
  MEM_DECLARE_OPERATORS()

  virtual ~IContentHandler() = default;
  // Keeps the URI and a copy of the filter (NULL keeps the old filter).
  virtual void SetFilter(const CContentURI& uri, const CContentFilter* filter) = 0;
  // Appends up to count rows from position from.
  virtual BOOL GetContents(int from, int count, ContentVector<CContent>& out) = 0;
  // Rows the filter selects, -1 on failure.
  virtual int GetCount() = 0;
  virtual int GetBlockSize() = 0;   // rows per cached block (1 to 100)
  virtual int GetBlockCount() = 0;  // blocks a list keeps cached (1 to 20)
  virtual ContentString GetIDColumnName() = 0;
  // Position of the row with that ID in the filtered order, -1 if none.
  virtual int GetIndexWithID(int id) = 0;
  virtual int Insert(CContentInput& input) = 0;  // the new row's ID or -1
  virtual BOOL Insert(ContentVector<CContentInput>& inputs) = 0;
  virtual int Insert(ContentVector<CContentURIInput>& inputs) = 0;  // -1: not supported
  virtual BOOL Update(CContentInput& input, int id) = 0;  // id -1: every row of the filter
  virtual BOOL Delete(int id) = 0;                        // id -1: every row of the filter
  virtual BOOL Delete(ContentVector<int>& ids) = 0;
  virtual BOOL GetColumnNames(ContentStringList& out) = 0;
  virtual BOOL GetFilter(CContentFilter& out) = 0;
};

// Makes the handler of one request: a new object owned by the caller, or
// NULL. Factories are owned by their registrants.
class IContentHandlerFactory {
 public:
  virtual ~IContentHandlerFactory() = default;
  virtual IContentHandler* Create(const ContentString& uri, const CContentFilter* filter) = 0;
};

class IContentObserver {
 public:
  virtual ~IContentObserver() = default;
  virtual void OnChange(ContentChangeType type, ContentString uri, int id,
                        const CContentInput* input, const CContentFilter* filter) = 0;
};

// The set of observers of one URI, in registration order (one observer may
// be there twice; observers are not owned).
class CContentSubject {
 public:
  MEM_DECLARE_OPERATORS()

  explicit CContentSubject(const ContentString& uri);
  BOOL Register(IContentObserver* observer);
  // Removes every occurrence.
  BOOL Unregister(IContentObserver* observer);
  // Removes every observer; those a running notification has not called
  // yet are skipped.
  void UnregisterAll() { m_listObservers.clear(); }
  // Calls OnChange on each observer in order with the subject's own copy
  // of its URI. An observer unregistered by an earlier one is skipped.
  void NotifyChange(ContentChangeType type, const ContentString& uri, int id,
                    const CContentInput* input, const CContentFilter* filter);
  int GetObserverCount() const { return (int)m_listObservers.size(); }
  const ContentString& GetURI() const { return m_strURI; }

 private:
  ContentList<IContentObserver*> m_listObservers;
  ContentString m_strURI;
};

class IContentListIterator;

// A live, scrollable view of one filtered query (ContentList.h). Virtual
// operations in slot order.
class IContentList {
 public:
  MEM_DECLARE_OPERATORS()

  virtual ~IContentList() = default;
  // The list's own iterator (owned by the list).
  virtual IContentListIterator* GetIterator() = 0;
  virtual BOOL GetAt(int index, CContent& out) = 0;
  virtual int GetIndexWithID(int id) = 0;
  virtual int GetCount() = 0;
  // Deletes the row at index through the handler (no notification).
  virtual BOOL Delete(int index) = 0;
  virtual ContentString GetColumnName(int i) = 0;
  virtual int GetColumnIndex(const ContentString& name) = 0;
  virtual BOOL RegisterObserver(IContentObserver* observer) = 0;
  virtual BOOL UnregisterObserver(IContentObserver* observer) = 0;
  virtual BOOL GetFilter(CContentFilter& out) = 0;
  virtual ContentString GetURI() = 0;
  // The only way to dispose of a list: unregisters it and deletes it with
  // its cache and handler (called by one of the list's observers, once the
  // notification has ended; its other observers hear nothing more).
  virtual BOOL Destroy() = 0;
};

class IContentListIterator {
 public:
  MEM_DECLARE_OPERATORS()

  virtual ~IContentListIterator() = default;
  virtual BOOL IsValid() = 0;
  virtual BOOL IsFirst() = 0;
  virtual BOOL IsLast() = 0;
  virtual BOOL GetCurrent(CContent& out) = 0;
  virtual BOOL GetNext(CContent& out) = 0;
  virtual BOOL GetPrev(CContent& out) = 0;
  virtual BOOL GetFirst(CContent& out) = 0;
  virtual BOOL GetLast(CContent& out) = 0;
  virtual BOOL MoveTo(int index) = 0;
  virtual int GetCurrentPos() = 0;
  virtual BOOL IsEmpty() = 0;
};

// The manager. Every operation takes the URI text first and checks it
// with CContentURI::IsValid (REQUIRE, then the failure value).
class IContentMgr {
 public:
  virtual ~IContentMgr() = default;
  virtual IContentList* CreateContentList(const ContentString& uri,
                                          const CContentFilter* filter) = 0;  // NULL
  virtual BOOL RegisterHandler(const ContentString& uri, IContentHandlerFactory* factory) = 0;
  virtual BOOL GetContent(const ContentString& uri, const CContentFilter* filter,
                          ContentVector<CContent>& out) = 0;
  virtual BOOL GetContent(const ContentString& uri, int id, CContent& out) = 0;
  // 0 for an invalid URI, -1 without a handler.
  virtual int GetContentCount(const ContentString& uri, const CContentFilter* filter) = 0;
  virtual int Insert(const ContentString& uri, CContentInput& input) = 0;  // 0 on failure
  virtual BOOL Insert(const ContentString& uri, ContentVector<CContentInput>& inputs) = 0;
  virtual int Insert(const ContentString& uri, ContentVector<CContentURIInput>& inputs) = 0;
  virtual BOOL Update(const ContentString& uri, CContentInput& input, int id) = 0;
  virtual BOOL Update(const ContentString& uri, const CContentFilter* filter,
                      CContentInput& input) = 0;
  virtual BOOL Delete(const ContentString& uri, int id) = 0;
  virtual BOOL Delete(const ContentString& uri, ContentVector<int> ids) = 0;
  virtual BOOL Delete(const ContentString& uri, const CContentFilter* filter) = 0;
  virtual BOOL RegisterObserver(const ContentString& uri, IContentObserver* observer) = 0;
  virtual BOOL UnregisterObserver(const ContentString& uri, IContentObserver* observer) = 0;
};

class CContentMgr {
 public:
  // The single manager, built on the first call. It lives to the end of
  // the program (no static destructor runs platform code).
  static IContentMgr* Instance();
};

// Text of a printf-style format, grown from 1024 characters until it fits
// (the empty text for a NULL format).
ContentString ContentFormat(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
