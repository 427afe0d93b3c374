// The call log's search as the dialler's quick search calls it: the log
// entries whose number holds the digits typed, written as the call log's
// fixed records into the caller's buffer.
//
// A demand-paged service on the target; here the least of it, over the
// unified log (the system's store of calls and messages): a search reads
// the condensed view's entries whose number holds the digits (every kind:
// originated, received and missed calls, sent and received messages),
// drops repeats of a number (the first name the log gives is kept), and writes
// them in the order the dialler's quick search merges in (byte by byte as
// signed characters, a longer number before the numbers that begin it), at
// most CLOG_SEARCH_RECORD_MAX records.
//
// What the search reads is a source (ClogSetSearchSource): the unified log
// unless another is set, as a test of the dialler sets one of its own.
//
// Relies on the system base (types, the class registry) and the unified
// log's component and managers.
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

// Entries one search reads at most: the condensed view's five kinds of 30
// entries (ULOG_DISTINCT_MAX), and the temporary entry of a call.
constexpr int CLOG_SOURCE_ENTRY_MAX = 151;

// Fills pBuffer (CLOG_SEARCH_BUFFER_SIZE bytes) with the matches of
// szDigits and *pCount with their number; FALSE for a null argument, empty
// digits or a source that cannot be read (*pCount 0 then).
BOOL ClogSearchCallLogInfo(const char* szDigits, int* pCount, void* pBuffer);

// One entry a source gives: its number and its name (either may be empty).
struct ClogEntry {
  char number[CLOG_SEARCH_NUMBER_SIZE];
  char name[CLOG_SEARCH_NAME_SIZE];
};
// A source: the entries whose number holds the digits, at most `max` into
// pOut; their count, or -1 when the source cannot be read.
typedef int (*ClogSearchSource)(const char* szDigits, ClogEntry* pOut, int max);
// The source of the searches from now on; NULL: the unified log.
void ClogSetSearchSource(ClogSearchSource source);
// The unified log as a source (-1 while the log's component is not
// started).
int ClogReadUnifiedLog(const char* szDigits, ClogEntry* pOut, int max);
// Searches made (refused ones not counted) since the last reset.
int ClogSearchCount();
void ClogResetSearchCount();
