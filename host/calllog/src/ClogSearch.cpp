// The call log's search (ClogSearch.h).
//
// Relies on the system base (types).
#include "calllog/ClogSearch.h"

#include <algorithm>
#include <cstring>

namespace {

struct ClogEntry {
  char number[CLOG_SEARCH_NUMBER_SIZE];
  char name[CLOG_SEARCH_NAME_SIZE];
};

ClogEntry gEntries[CLOG_ENTRY_MAX];
int gEntryCount = 0;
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

}  // namespace

BOOL ClogSearchCallLogInfo(const char* szDigits, int* pCount, void* pBuffer) {
  if (pCount != nullptr) *pCount = 0;
  if (szDigits == nullptr || szDigits[0] == '\0' || pCount == nullptr || pBuffer == nullptr)
    return FALSE;
  ++gSearches;
  const ClogEntry* found[CLOG_ENTRY_MAX];
  int n = 0;
  for (int i = 0; i < gEntryCount; ++i) {
    if (std::strstr(gEntries[i].number, szDigits) == nullptr) continue;
    bool repeat = false;
    for (int k = 0; k < n && !repeat; ++k)
      repeat = std::strcmp(found[k]->number, gEntries[i].number) == 0;
    if (!repeat) found[n++] = &gEntries[i];
  }
  std::stable_sort(found, found + n, [](const ClogEntry* a, const ClogEntry* b) {
    return Before(a->number, b->number);
  });
  n = std::min(n, CLOG_SEARCH_RECORD_MAX);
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

BOOL ClogAddSearchEntry(const char* szNumber, const char* szName) {
  if (szNumber == nullptr || szNumber[0] == '\0' || gEntryCount >= CLOG_ENTRY_MAX) return FALSE;
  Copy(gEntries[gEntryCount].number, CLOG_SEARCH_NUMBER_SIZE, szNumber);
  Copy(gEntries[gEntryCount].name, CLOG_SEARCH_NAME_SIZE, szName);
  ++gEntryCount;
  return TRUE;
}

void ClogClearSearchEntries() {
  gEntryCount = 0;
  gSearches = 0;
}

int ClogSearchCount() { return gSearches; }
