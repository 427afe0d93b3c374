// The cache of a content list (see ContentList.h): blocks of rows read
// from the handler on demand, kept sorted by start, evicted by their
// distance on the ring of rows from the newest block, and searched by ID.
//
// Relies on the handler contract of ContentMgr.h and the system base.
#include <algorithm>
#include <cstdlib>

#include "ContentList.h"

// ---- Block ----

BOOL CContentBlock::Create(int start, int count, IContentHandler* handler) {
  if (!ASSERT_TEXT(handler != nullptr, "pHandler")) return FALSE;
  // The handler may append to the list it is given, as the SQL handler's GetContents does, so rows
  // of an earlier Create must go first.
  m_vcContents.clear();
  if (!handler->GetContents(start, count, m_vcContents)) {
    SysDebugPrintf(CONTENT_DBG_FAIL,
                   "CContentBlock::Create: create( startindex(%d) count(%d) FAILED\n", start,
                   count);
    // A failed read can leave some rows behind; they are dropped so that a block holds a full
    // answer or none.
    m_vcContents.clear();
    return FALSE;
  }
  m_nStartIndex = start;
  // The count is what arrived, not what was asked for. With 45 rows and blocks of 20, the third
  // block starts at 40 and holds 5.
  m_nCount = (int)m_vcContents.size();
  return TRUE;
}

BOOL CContentBlock::IsContained(int index) const {
  if (!ASSERT_TEXT(m_nStartIndex >= 0 && m_nCount > 0, "m_nStartIndex >= 0 && m_nCount > 0"))
    return FALSE;
  return index >= m_nStartIndex && index < m_nStartIndex + m_nCount ? TRUE : FALSE;
}

BOOL CContentBlock::GetContent(int index, CContent& out) const {
  if (!ASSERT_TEXT(m_nStartIndex >= 0 && m_nCount > 0, "m_nStartIndex >= 0 && m_nCount > 0"))
    return FALSE;
  if (index < m_nStartIndex || index >= m_nStartIndex + m_nCount) return FALSE;
  // List positions become block positions here: row 47 in a block starting at 40 is element 7.
  out = m_vcContents[(size_t)(index - m_nStartIndex)];
  return TRUE;
}

int CContentBlock::GetIndexWithID(int id, int idColumn) const {
  for (size_t i = 0; i < m_vcContents.size(); i++) {
    const CContent& row = m_vcContents[i];
    if (idColumn < 0 || idColumn >= row.GetCount()) continue;
    int v = 0;
    // GetInt takes a column of type INT and returns FALSE for a null value, so a null ID cannot
    // match, not even when 0 is searched. The result is a position in the list, not in the block.
    if (row.GetInt(idColumn, v) && v == id) return m_nStartIndex + (int)i;
  }
  return -1;
}

// ---- Container ----

CContentContainer::CContentContainer(IContentHandler* handler) : m_pHandler(handler) {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return;
  m_nBlockSize = m_pHandler->GetBlockSize();
  m_nBlockCount = m_pHandler->GetBlockCount();
  ASSERT_TEXT(m_nBlockSize > 0 && m_nBlockSize <= CONTENT_BLOCK_SIZE_MAX,
              "m_nBlockSize > 0 && m_nBlockSize <= CONTENT_BLOCK_SIZE_MAX");
  ASSERT_TEXT(m_nBlockCount > 0 && m_nBlockCount <= CONTENT_BLOCK_COUNT_MAX,
              "m_nBlockCount > 0 && m_nBlockCount <= CONTENT_BLOCK_COUNT_MAX");
  // A size outside the bounds would divide by zero or cache without limit.
  if (m_nBlockSize < 1 || m_nBlockSize > CONTENT_BLOCK_SIZE_MAX) m_nBlockSize = 1;
  if (m_nBlockCount < 1 || m_nBlockCount > CONTENT_BLOCK_COUNT_MAX) m_nBlockCount = 1;
}

// The container owns its handler: whoever passed it in must not delete it.
CContentContainer::~CContentContainer() {
  Refresh();
  delete m_pHandler;
}

void CContentContainer::Refresh() {
  for (CContentBlock* b : m_vcBlockContainer) delete b;
  m_vcBlockContainer.clear();
  // -1 marks the count as unknown, so the next GetCount asks the handler again.
  m_nCount = -1;
}

int CContentContainer::GetCount() {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return 0;
  // A handler that answers -1 for a failed count is asked again on the next call, since -1 is also
  // the mark for "not asked yet".
  if (m_nCount == -1) m_nCount = m_pHandler->GetCount();
  return m_nCount;
}

void CContentContainer::__Evict(const CContentBlock* added) {
  // One block at most is removed per call, which is enough because __CreateBlock calls this after
  // each insertion.
  if ((int)m_vcBlockContainer.size() <= m_nBlockCount) return;
  const int n = GetCount();
  auto victim = m_vcBlockContainer.end();
  int best = 0;
  for (auto it = m_vcBlockContainer.begin(); it != m_vcBlockContainer.end(); ++it) {
    // Skipping the new block's own start keeps alive the block that __CreateBlock is about to
    // return.
    if ((*it)->GetStartIndex() == added->GetStartIndex()) continue;
    const int delta = (*it)->GetStartIndex() - added->GetStartIndex();
    // The way round the end of the list. With 100 rows and a new block at 0, a block at 80 has
    // delta 80 but is 20 away going round; one at 50 is 50 away either way, so it goes first.
    const int around = delta > 0 ? std::abs(delta - n) : std::abs(delta + n);
    const int distance = std::min(std::abs(delta), around);
    // Strictly greater, so among equally distant blocks the one with the lowest start is chosen.
    if (distance > best) {
      best = distance;
      victim = it;
    }
  }
  if (victim != m_vcBlockContainer.end()) {
    delete *victim;
    m_vcBlockContainer.erase(victim);
  }
}

CContentBlock* CContentContainer::__CreateBlock(int index) {
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentContainer::__CreateBlock: find index(%d)\n", index);
  CContentBlock* b = new CContentBlock;
  if (b == nullptr) return nullptr;
  // Rounds down to a block boundary: with a block size of 20, index 47 gives 47 - 7 = 40.
  const int start = index - index % m_nBlockSize;
  if (!b->Create(start, m_nBlockSize, m_pHandler)) {
    SysDebugPrintf(CONTENT_DBG_FAIL,
                   "CContentContainer::__CreateBlock:  pBlock->Create Failed (%d)\n", index);
    delete b;
    return nullptr;
  }
  // Finds the first block with a larger start, which keeps the list sorted. The list owns the
  // block from here on; the returned pointer holds until an eviction or Refresh.
  auto it = m_vcBlockContainer.begin();
  while (it != m_vcBlockContainer.end() && (*it)->GetStartIndex() <= start) ++it;
  m_vcBlockContainer.insert(it, b);
  __Evict(b);
  return b;
}

BOOL CContentContainer::GetContent(int index, CContent& out) {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return FALSE;
  // No row has a negative position (a list's Delete passes its index on
  // unchecked): without this a block would start below 0, be asked of the
  // handler and stay cached where no read can use it.
  if (index < 0) return FALSE;
  // The range is tested here rather than with IsContained, which asserts on a block without rows.
  for (CContentBlock* b : m_vcBlockContainer)
    if (b->GetCount() > 0 && index >= b->GetStartIndex() &&
        index < b->GetStartIndex() + b->GetCount())
      return b->GetContent(index, out);
  CContentBlock* b = __CreateBlock(index);
  if (b == nullptr || b->GetCount() <= 0) return FALSE;
  // The block checks the range again, as it may be shorter than asked: with 45 rows, index 47
  // loads the block 40 to 44 and the read gives FALSE.
  return b->GetContent(index, out);
}

int CContentContainer::IdColumn() {
  ContentStringList names;
  if (!m_pHandler->GetColumnNames(names)) {
    SysDebugPrintf(CONTENT_DBG_FAIL,
                   "CContentContainer::GetIndexWithID: m_pHandler->GetColumnNames FAILED\n");
    return -1;
  }
  const ContentString id = m_pHandler->GetIDColumnName();
  // The position in the name list is used as the column index in the rows, so a handler has to
  // deliver both in the same order.
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == id) return (int)i;
  return -1;
}

int CContentContainer::GetIndexWithID(int id) {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return -1;
  const int column = IdColumn();
  if (column < 0) {
    SysDebugPrintf(CONTENT_DBG_FAIL,
                   "CContentContainer::GetIndexWithID: ID Column cannot be found\n");
    return -1;
  }
  for (CContentBlock* b : m_vcBlockContainer) {
    int at = b->GetIndexWithID(id, column);
    if (at >= 0) return at;
  }
  // A row outside the cached blocks is located by the handler; no block is loaded for it.
  return m_pHandler->GetIndexWithID(id);
}

BOOL CContentContainer::IsCached(int id) {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return FALSE;
  const int column = IdColumn();
  if (column < 0) return FALSE;
  for (CContentBlock* b : m_vcBlockContainer)
    if (b->GetIndexWithID(id, column) >= 0) return TRUE;
  return FALSE;
}

BOOL CContentContainer::IsContained(int id) { return GetIndexWithID(id) >= 0 ? TRUE : FALSE; }

BOOL CContentContainer::Delete(int index) {
  if (!ASSERT_TEXT(m_pHandler != nullptr, "m_pHandler != NULL")) return FALSE;
  const int column = IdColumn();
  CContent row;
  int id = 0;
  // The order of the tests matters: GetContent must fill the row, loading a block if needed,
  // before the ID can be read from it.
  if (column < 0 || !GetContent(index, row) || !row.GetInt(column, id)) return FALSE;
  return m_pHandler->Delete(id);
}
