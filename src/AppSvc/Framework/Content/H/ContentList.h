// Content lists: the live, scrollable view of one filtered query that the
// manager's CreateContentList hands out (CContentList), its cache of
// fixed-size blocks of rows (CContentContainer of CContentBlock windows)
// and the position iterator (CContentListIterator).
//
// The cache holds at most block size x block count rows (the handler's
// GetBlockSize and GetBlockCount); a block costs one windowed query of the
// handler. When a new block is cached beyond the count, the block furthest
// from it on the ring of rows is evicted. A change the manager reports at,
// above or below the list's URI empties the cache (the iterator keeps its
// position) and is passed on to the list's own observers when it concerns
// the list's rows.
//
// Relies on the manager and interfaces of ContentMgr.h.
#pragma once

#include "ContentMgr.h"

constexpr int CONTENT_BLOCK_SIZE_MAX = 100;  // rows per block at most
constexpr int CONTENT_BLOCK_COUNT_MAX = 20;  // blocks cached at most

class CContentBlock {
 public:
  MEM_DECLARE_OPERATORS()

  // Reads rows start .. start+count-1 from the handler; FALSE when it
  // fails (the block then holds nothing).
  BOOL Create(int start, int count, IContentHandler* handler);
  BOOL IsContained(int index) const;
  BOOL GetContent(int index, CContent& out) const;
  // Position of the row whose INT column idColumn holds id, -1 if none.
  int GetIndexWithID(int id, int idColumn) const;
  int GetStartIndex() const { return m_nStartIndex; }
  int GetCount() const { return m_nCount; }

 private:
  int m_nStartIndex = -1;
  int m_nCount = -1;
  ContentVector<CContent> m_vcContents;
};

class CContentContainer {
 public:
  MEM_DECLARE_OPERATORS()

  // Takes the handler (deleted with the container).
  explicit CContentContainer(IContentHandler* handler);
  ~CContentContainer();

  // Rows of the result: asked of the handler while unknown.
  int GetCount();
  BOOL GetContent(int index, CContent& out);
  int GetIndexWithID(int id);
  BOOL IsCached(int id);
  BOOL IsContained(int id);
  // Deletes the row at index through the handler (no notification, no
  // refresh).
  BOOL Delete(int index);
  // Forgets every block and the count.
  void Refresh();
  IContentHandler* GetHandler() const { return m_pHandler; }
  int GetBlockCountCached() const { return (int)m_vcBlockContainer.size(); }

 private:
  CContentBlock* __CreateBlock(int index);
  void __Evict(const CContentBlock* added);
  int IdColumn();

  IContentHandler* m_pHandler;
  ContentList<CContentBlock*> m_vcBlockContainer;  // ascending start index
  int m_nBlockSize = 0;
  int m_nBlockCount = 0;
  int m_nCount = -1;
};

class CContentListIterator : public IContentListIterator {
 public:
  explicit CContentListIterator(CContentContainer* container);

  BOOL IsValid() override;
  BOOL IsFirst() override;
  BOOL IsLast() override;
  BOOL GetCurrent(CContent& out) override;
  BOOL GetNext(CContent& out) override;
  BOOL GetPrev(CContent& out) override;
  BOOL GetFirst(CContent& out) override;
  BOOL GetLast(CContent& out) override;
  BOOL MoveTo(int index) override;
  int GetCurrentPos() override { return m_nCurPos; }
  BOOL IsEmpty() override;

 private:
  BOOL __GetAt(int index, CContent& out);

  int m_nCurPos = -1;
  CContentContainer* m_pContentContainer;  // not owned
};

class CContentList : public IContentList, public IContentObserver {
 public:
  // Called by the manager right after construction; takes the handler.
  BOOL Create(const ContentString& uri, IContentHandler* handler);

  IContentListIterator* GetIterator() override;
  BOOL GetAt(int index, CContent& out) override;
  int GetIndexWithID(int id) override;
  int GetCount() override;
  BOOL Delete(int index) override;
  ContentString GetColumnName(int i) override;
  int GetColumnIndex(const ContentString& name) override;
  BOOL RegisterObserver(IContentObserver* observer) override;
  BOOL UnregisterObserver(IContentObserver* observer) override;
  BOOL GetFilter(CContentFilter& out) override;
  ContentString GetURI() override { return m_strURI; }
  BOOL Destroy() override;

  void OnChange(ContentChangeType type, ContentString uri, int id, const CContentInput* input,
                const CContentFilter* filter) override;

 private:
  ~CContentList() override = default;
  // Deletes the parts and the list itself.
  void Dispose();

  CContentListIterator* m_pIterator = nullptr;
  CContentContainer* m_pContentContainer = nullptr;
  CContentFilter m_contentFilter;
  ContentString m_strURI;
  CContentSubject* m_pSubject = nullptr;
  // Depth of the list's own notifications running, and a Destroy that came
  // from inside one: the list and its subject go only once it has ended.
  int m_nNotifying = 0;
  BOOL m_bDestroyed = FALSE;
};
