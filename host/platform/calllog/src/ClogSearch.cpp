// The call log's search (ClogSearch.h): the source's entries put in the
// dialler's merge order into the fixed records, and the unified log as the
// source, read through its condensed-view manager (the entries whose
// number holds the digits, walked up to the room there is) while its
// component is registered.
//
// Relies on the system base (types, the class registry), the unified log's
// component and managers.
#include "calllog/ClogSearch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "SysBase.h"
#include "UlogSvc.h"
#include "UlogSvcDistinctMgr.h"

namespace {

ClogSearchSource gSource = nullptr;
int gSearches = 0;

// The order the dialler merges in: an empty number first; else byte by
// byte as signed characters; a longer number before the numbers that
// begin it.
bool Before(const char* a, const char* b) {
  if (b[0] == '\0') return false;
  if (a[0] == '\0') return true;
  for (size_t i = 0;; ++i) {
    if (a[i] == '\0' || b[i] == '\0') return a[i] != '\0';
    if ((signed char)a[i] != (signed char)b[i]) return (signed char)a[i] < (signed char)b[i];
  }
}

void Copy(char* dst, size_t size, const char* src) {
  // At most size - 1 bytes and the terminator (the source may be longer).
  const char* s = src != nullptr ? src : "";
  const size_t n = strnlen(s, size - 1);
  std::memcpy(dst, s, n);
  dst[n] = '\0';
}

// The log's managers have their database only once the component is
// started (it is registered then).
bool UnifiedLogStarted() {
  EUlogSvc* svc = static_cast<EUlogSvc*>(SysGetInterface(CID_CALLLOGSVC));
  if (svc == nullptr) return false;
  svc->Release();
  return true;
}

}  // namespace

int ClogReadUnifiedLog(const char* szDigits, ClogEntry* pOut, int max) {
  if (!UnifiedLogStarted()) return -1;
  IUlogSvcDistinctMgr* mgr = IUlogSvcDistinctMgr::Instance();
  IUlogLogList* list = mgr != nullptr ? mgr->GetAllUlogByLikeNumber(szDigits) : nullptr;
  if (list == nullptr) return -1;
  IUlogIterator<CUlog>* it = list->GetIterator();
  int n = 0;
  if (it != nullptr) {
    for (it->First(); !it->IsDone() && n < max; it->Next()) {
      const CUlog* e = it->GetCurItem();
      if (e == nullptr) continue;
      Copy(pOut[n].number, sizeof pOut[n].number, e->GetNumber());
      Copy(pOut[n].name, sizeof pOut[n].name, e->GetDisplayName());
      ++n;
    }
    it->Release();
  }
  list->Release();
  return it != nullptr ? n : -1;
}

BOOL ClogSearchCallLogInfo(const char* szDigits, int* pCount, void* pBuffer) {
  if (pCount != nullptr) *pCount = 0;
  if (szDigits == nullptr || szDigits[0] == '\0' || pCount == nullptr || pBuffer == nullptr)
    return FALSE;
  std::vector<ClogEntry> read(CLOG_SOURCE_ENTRY_MAX);
  const int got = (gSource != nullptr ? gSource : ClogReadUnifiedLog)(szDigits, read.data(),
                                                                      CLOG_SOURCE_ENTRY_MAX);
  if (got < 0) return FALSE;
  ++gSearches;
  // The entries whose number holds the digits (a source may give more),
  // each number once.
  std::vector<const ClogEntry*> found;
  for (int i = 0; i < got && i < CLOG_SOURCE_ENTRY_MAX; ++i) {
    if (read[i].number[0] == '\0' || std::strstr(read[i].number, szDigits) == nullptr) continue;
    bool repeat = false;
    for (const ClogEntry* f : found) repeat = repeat || std::strcmp(f->number, read[i].number) == 0;
    if (!repeat) found.push_back(&read[i]);
  }
  std::stable_sort(found.begin(), found.end(), [](const ClogEntry* a, const ClogEntry* b) {
    return Before(a->number, b->number);
  });
  const int n = std::min(static_cast<int>(found.size()), CLOG_SEARCH_RECORD_MAX);
  UINT8* out = static_cast<UINT8*>(pBuffer);
  std::memset(out, 0, CLOG_SEARCH_BUFFER_SIZE);
  for (int i = 0; i < n; ++i) {
    UINT8* rec = out + (size_t)i * CLOG_SEARCH_RECORD_SIZE;
    const UINT32 valid = 1;
    std::memcpy(rec, &valid, sizeof valid);
    Copy(reinterpret_cast<char*>(rec + CLOG_SEARCH_NUMBER_OFFSET), CLOG_SEARCH_NUMBER_SIZE,
         found[i]->number);
    Copy(reinterpret_cast<char*>(rec + CLOG_SEARCH_NAME_OFFSET), CLOG_SEARCH_NAME_SIZE,
         found[i]->name);
  }
  *pCount = n;
  return TRUE;
}

void ClogSetSearchSource(ClogSearchSource source) { gSource = source; }

int ClogSearchCount() { return gSearches; }

void ClogResetSearchCount() { gSearches = 0; }
