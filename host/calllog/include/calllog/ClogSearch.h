// The call log's search as the dialler's quick search calls it: the log
// entries whose number holds the digits typed, written as the call log's
// fixed records into the caller's buffer.
//
// A demand-paged service on the target; here the least of it: a list of
// entries (number and name) that the call log's side fills
// (ClogAddSearchEntry). A search matches the entries whose number contains
// the digits, drops repeats of a number, and writes them in the order the
// dialler's quick search merges in (byte by byte as signed characters, a
// longer number before the numbers that begin it), at most
// CLOG_SEARCH_RECORD_MAX records.
//
// Relies on the system base (types).
#pragma once

#include <cstddef>

#include "SysTypes.h"

// One record of the search buffer: a valid word at byte 0 (non-zero for a
// filled record), the number at byte 72 (81 bytes with the terminator),
// the name at byte 153 (301 bytes with the terminator).
constexpr size_t CLOG_SEARCH_RECORD_SIZE = 1828;
constexpr int CLOG_SEARCH_RECORD_MAX = 150;
constexpr size_t CLOG_SEARCH_BUFFER_SIZE = CLOG_SEARCH_RECORD_SIZE * CLOG_SEARCH_RECORD_MAX;
constexpr size_t CLOG_SEARCH_NUMBER_OFFSET = 72;
constexpr size_t CLOG_SEARCH_NUMBER_SIZE = 81;
constexpr size_t CLOG_SEARCH_NAME_OFFSET = 153;
constexpr size_t CLOG_SEARCH_NAME_SIZE = 301;
static_assert(CLOG_SEARCH_BUFFER_SIZE == 274200);

constexpr int CLOG_ENTRY_MAX = 200;  // entries the log holds

// Fills pBuffer (CLOG_SEARCH_BUFFER_SIZE bytes) with the matches of
// szDigits and *pCount with their number; FALSE for a null argument or
// empty digits (*pCount 0 then).
BOOL ClogSearchCallLogInfo(const char* szDigits, int* pCount, void* pBuffer);

// The call log's side: an entry with its number and name (FALSE when the
// log is full or the number empty), and emptying the log.
BOOL ClogAddSearchEntry(const char* szNumber, const char* szName);
void ClogClearSearchEntries();
// Searches made since the last clear.
int ClogSearchCount();
