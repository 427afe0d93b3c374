// Log lists and their iterators: the list held in memory (CUlogList, which
// owns its entries) with its iterator (CUlogVectorIterator), the read-only
// view on a content list (CUlogContentList) with its iterator
// (CUlogContentIterator, which makes a new entry from each row it reads),
// and the handle table behind the iterator functions of the applications
// (CUlogSvcIteratorAdapter, UlogSvcIteratorMoveFirst and its siblings).
//
// Lists and iterators obtained directly belong to their caller, who ends
// them with Release(); iterators handed to the adapter belong to it until
// their handle is released. No lock is taken here: the log's functions call
// these under the service lock.
//
// Relies on the content framework's lists and the entry generator.
#pragma once

#include "ContentMgr.h"
#include "UlogSvcGenerator.h"

template <typename T>
class IUlogIterator {
 public:
  virtual ~IUlogIterator() = default;
  virtual void First() = 0;
  virtual BOOL Move(int index) = 0;
  virtual void Prev() = 0;
  virtual void Next() = 0;
  virtual BOOL IsDone() const = 0;
  virtual T* GetCurItem() const = 0;
  virtual void Release() = 0;
};

template <typename T>
class IUlogList {
 public:
  virtual ~IUlogList() = default;
  virtual BOOL Add(const T& item) = 0;
  virtual BOOL Delete(int index) = 0;
  virtual int GetCount() const = 0;
  virtual void Release() = 0;
  virtual IUlogIterator<T>* GetIterator() const = 0;
};

template <typename T>
using UlogEntryVector = ContentVector<T*>;

template <typename T>
class CUlogVectorIterator : public IUlogIterator<T>, public CUlogObject {
 public:
  explicit CUlogVectorIterator(const UlogEntryVector<T>& v) : m_vector(v) {}
  void First() override { m_nPos = 0; }
  BOOL Move(int nIndex) override {
    if (!REQUIRE_TEXT(nIndex < static_cast<int>(m_vector.size()),
                      "nIndex < static_cast<int>(m_vector.size())"))
      return FALSE;
    m_nPos = nIndex;
    return TRUE;
  }
  void Prev() override { m_nPos--; }
  void Next() override { m_nPos++; }
  BOOL IsDone() const override {
    return m_nPos < 0 || m_nPos >= (int)m_vector.size() ? TRUE : FALSE;
  }
  T* GetCurItem() const override { return IsDone() ? nullptr : m_vector[(size_t)m_nPos]; }
  void Release() override { delete this; }

 private:
  const UlogEntryVector<T>& m_vector;
  int m_nPos = 0;
};

template <typename T>
class CUlogList : public IUlogList<T>, public CUlogObject {
 public:
  explicit CUlogList(int reserved = 0) : m_nReserved(reserved) {}
  ~CUlogList() override {
    for (T* p : m_vector) delete p;
  }
  // Keeps the given heap entry itself; the list deletes it at the end.
  BOOL Add(const T& item) override {
    m_vector.push_back(const_cast<T*>(&item));
    return TRUE;
  }
  // Takes the entry out of the list without destroying it.
  BOOL Delete(int index) override {
    if (index >= 0 && index < (int)m_vector.size()) m_vector.erase(m_vector.begin() + index);
    return TRUE;
  }
  int GetCount() const override { return (int)m_vector.size(); }
  BOOL IsValidIndex(int i) const { return i >= 0 && i < GetCount() ? TRUE : FALSE; }
  IUlogIterator<T>* GetIterator() const override {
    IUlogIterator<T>* pIter = new CUlogVectorIterator<T>(m_vector);
    REQUIRE(pIter != NULL);
    return pIter;
  }
  void Release() override { delete this; }
  int GetReserved() const { return m_nReserved; }

 private:
  UlogEntryVector<T> m_vector;
  int m_nReserved;
};

template <typename T>
class CUlogContentIterator : public IUlogIterator<T>, public CUlogObject {
 public:
  explicit CUlogContentIterator(IContentList* list) : m_contentList(list) {}
  ~CUlogContentIterator() override { delete m_pUlog; }
  void First() override { m_nPos = 0; }
  BOOL Move(int nIndex) override {
    if (!REQUIRE_TEXT(nIndex < Count(), "nIndex < m_contentList.GetCount()")) return FALSE;
    m_nPos = nIndex;
    return TRUE;
  }
  void Prev() override { m_nPos--; }
  void Next() override { m_nPos++; }
  BOOL IsDone() const override { return m_nPos < 0 || m_nPos >= Count() ? TRUE : FALSE; }
  // A new entry made from the row at the position, owned by the iterator
  // until the next call or Release.
  T* GetCurItem() const override {
    if (IsDone()) return nullptr;
    CContent row;
    if (!m_contentList->GetAt(m_nPos, row)) return nullptr;
    delete m_pUlog;
    m_pUlog = CUlogSvcGenerator().Generate(row);
    REQUIRE(m_pUlog != NULL);
    return m_pUlog;
  }
  void Release() override { delete this; }

 private:
  int Count() const { return m_contentList != nullptr ? m_contentList->GetCount() : 0; }

  IContentList* m_contentList;  // not owned
  int m_nPos = 0;
  mutable T* m_pUlog = nullptr;
};

template <typename T>
class CUlogContentList : public IUlogList<T>, public CUlogObject {
 public:
  CUlogContentList(const ContentString& uri, const CContentFilter* filter) : m_strURI(uri) {
    if (filter != nullptr) m_filter = *filter;
    IContentMgr* pCotentMgr = CContentMgr::Instance();
    if (!REQUIRE(pCotentMgr != NULL)) return;
    m_pContentList = pCotentMgr->CreateContentList(uri, filter);
    REQUIRE(m_pContentList != NULL);
  }
  ~CUlogContentList() override {
    if (m_pContentList != nullptr) m_pContentList->Destroy();
  }
  BOOL Add(const T&) override { return TRUE; }
  BOOL Delete(int) override { return TRUE; }
  int GetCount() const override {
    return m_pContentList != nullptr ? m_pContentList->GetCount() : 0;
  }
  IUlogIterator<T>* GetIterator() const override {
    IUlogIterator<T>* pIter = new CUlogContentIterator<T>(m_pContentList);
    REQUIRE(pIter != NULL);
    return pIter;
  }
  void Release() override { delete this; }
  BOOL IsValid() const { return m_pContentList != nullptr ? TRUE : FALSE; }

 private:
  IContentList* m_pContentList = nullptr;
  ContentString m_strURI;
  CContentFilter m_filter;
};

typedef IUlogList<CUlog> IUlogEntryList;
typedef IUlogIterator<CUlog> IUlogEntryIterator;

// ---- Handles of iterators ----
typedef int HULOGITERATOR;
constexpr HULOGITERATOR ULOG_INVALID_HITERATOR = -1;

class CUlogSvcIteratorAdapter : public CUlogObject {
 public:
  static CUlogSvcIteratorAdapter* Instance();
  // A new handle (the last one plus one, never reused); -1 for NULL.
  HULOGITERATOR Register(IUlogIterator<CUlog>* pIterator);
  void First(HULOGITERATOR h);
  BOOL Move(HULOGITERATOR h, int index);
  void Prev(HULOGITERATOR h);
  void Next(HULOGITERATOR h);
  BOOL IsDone(HULOGITERATOR h);
  BOOL GetCurItem(HULOGITERATOR h, UlogInfo* pUlogInfo);
  BOOL Release(HULOGITERATOR h);

 private:
  IUlogIterator<CUlog>* GetElement(HULOGITERATOR h);

  ContentMap<int, IUlogIterator<CUlog>*> m_map;
  int m_nLast = 0;
};

BOOL UlogSvcIteratorMoveFirst(HULOGITERATOR hIterator);
BOOL UlogSvcIteratorMoveTo(HULOGITERATOR hIterator, int index);
BOOL UlogSvcIteratorMoveNext(HULOGITERATOR hIterator);
// TRUE also for a handle that is -1 or unknown, so that a loop ends.
BOOL UlogSvcIteratorIsDone(HULOGITERATOR hIterator);
BOOL UlogSvcIteratorGetCurItem(HULOGITERATOR hIterator, UlogInfo* pUlogInfo);
BOOL UlogSvcIteratorRelease(HULOGITERATOR hIterator);
