// Full-text search interface (see efts_api.h): engine set-up, the table of
// search handles with their options, execution, hit fetching and the
// fetch-column lists.
//
// Handle-table changes run under the storage port's index-rebuild lock,
// released only by the call that took it. Names go into fixed fields with
// a bounded copy: a name that does not fit is refused with
// EFTS_ERR_NAME_TOO_LONG instead of running over the next field.
//
// Relies on the database kit, the storage port (sc_ir_lock), the memory
// manager and the system base.
#include "efts_api.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"
#include "sc_default_main.h"

// Keeps a fixed table of search handles, where a handle is an index into the table, and turns each
// handle's stored query and options into calls on the full-text engine. The usual path is load,
// create a handle, set options, execute, count or fetch hits, destroy, unload. Executing opens a
// transaction, prepares the engine and hands it temporary views of the options; fetching turns a
// hit number into a record id and reads that row through a cached table reader. Column lists and
// fetch lists belong to the caller and are kept by pointer, so they must outlive their use by a
// handle.
SEFts gl_sEFts = {nullptr};
// Number of slots in the table. It is 0 whenever no table is allocated, so loops over the slots
// need no separate null test.
int gl_nMaxEFTSCNT = 0;

namespace {

// Holds the index-rebuild lock for one call; gives it back only when this
// call took it.
struct IrLock {
  // Result of the lock call. Any value other than 1 means this object must not unlock, which lets
  // EFTSDestroy run inside EFTSSystemUnLoad without giving up the outer call's lock.
  int taken;
  IrLock() : taken(sc_ir_lock()) {}
  ~IrLock() {
    if (taken == 1) sc_ir_unlock(sc_get_taskid(0));
  }
  // A copy would carry the same taken value and unlock a second time.
  IrLock(const IrLock&) = delete;
  IrLock& operator=(const IrLock&) = delete;
};

// Says nothing about whether the slot is in use; callers that need a live handle test bUsed as
// well.
bool InRange(int h) { return gl_sEFts.irsTable != nullptr && h >= 0 && h < gl_nMaxEFTSCNT; }
// Does no checking, so the index must already have passed InRange or come from a loop bounded by
// the slot count.
SFts* Rec(int h) { return &gl_sEFts.irsTable[h]; }

// Copies a name into a field of `size` bytes; false when it does not fit.
bool CopyName(char* field, size_t size, const char* name) {
  // The terminator counts towards the size: a field of 8 bytes takes a name of at most 7
  // characters. When the name is refused the field keeps its old content.
  size_t n = std::strlen(name);
  if (n + 1 > size) return false;
  std::memcpy(field, name, n + 1);
  return true;
}

// Tests a caller's column list before a pointer to it is stored in an option. The first failed
// test decides the code, and 0 means the list can be used.
int CheckColumns(const SDB_TblCol* c) {
  if (c == nullptr) return EFTS_ERR_COLLIST_MISSING;
  if (c->_type == 0) return EFTS_ERR_COLLIST_NO_TYPE;
  if (c->_nDBTblCol <= 0) return EFTS_ERR_COLLIST_COUNT;
  if (c->_pDBTblCol == nullptr) return EFTS_ERR_COLLIST_NO_COLUMNS;
  return 0;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. The engine's own
// release has to run first, while the block around the value still exists.
void FreeValue(DB_VALUE16*& v) {
  if (v == nullptr) return;
  iFTS_FreeValue(v);
  MemFree(v);
  v = nullptr;
}

// Frees the two bounds, which the range owns, but just forgets the column list, which is the
// caller's.
void ClearRange(SRangeQuery* r) {
  FreeValue(r->_pFrom);
  FreeValue(r->_pTo);
  r->_pColList = nullptr;
}

// Makes the two bounds of a range from text; on failure frees what was
// made and returns the code for the bound that failed.
int MakeRange(SRangeQuery* r, SDB_TblCol* cols, const char* from, const char* to, int memFrom,
              int memTo) {
  // The old range goes before the new arguments are tested, so a failed call leaves the handle
  // with no range rather than the previous one.
  ClearRange(r);
  if (from == nullptr || to == nullptr) return DBKIT_ERR_ARG;
  r->_pFrom = static_cast<DB_VALUE16*>(MemCalloc(1, sizeof(DB_VALUE16)));
  if (r->_pFrom == nullptr) return memFrom;
  // Both bounds are made with the column list's type, so the texts must be readable as that type.
  int e = iFTS_MakeValue(cols->_type, from, r->_pFrom);
  if (e != 0) {
    ClearRange(r);
    return e;
  }
  r->_pTo = static_cast<DB_VALUE16*>(MemCalloc(1, sizeof(DB_VALUE16)));
  if (r->_pTo == nullptr) {
    ClearRange(r);
    return memTo;
  }
  e = iFTS_MakeValue(cols->_type, to, r->_pTo);
  if (e != 0) {
    ClearRange(r);
    return e;
  }
  // Set last, once both bounds exist. EFTSExecute takes a non-null column list as the sign that a
  // range is in force, so a half-made range must never carry one.
  r->_pColList = cols;
  return 0;
}

template <typename Node>
void FreeList(Node*& head) {
  // The next pointer is read before the node is freed, and the head ends up null, so the emptied
  // list can be used again at once.
  while (head != nullptr) {
    Node* next = head->next;
    MemFree(head);
    head = next;
  }
}

void FreeRangeList(SMRangeQuery*& head) {
  // The bounds hang off the nodes, so they are released in a pass of their own before FreeList
  // frees the nodes.
  for (SMRangeQuery* n = head; n != nullptr; n = n->next) ClearRange(&n->opt);
  FreeList(head);
}

// The record-id state and bound record of a handle.
void DropFetchState(SFts* f) {
  // The record is freed before the reader it was read through. Every pointer is nulled, so
  // repeated calls are harmless, and with pRefColListParam null the next fetch looks up its table
  // and opens a reader again.
  if (f->pres != nullptr) iSQL_FreeRecord(f->pres);
  f->pres = nullptr;
  if (f->sParam.pReader != nullptr) iSQL_CloseReader(f->sParam.pReader);
  f->sParam.pReader = nullptr;
  f->pRefColListParam = nullptr;
  f->pRidParam = 0;
}

// The user's text as the engine's query: every blank-separated term a
// quoted phrase, a quote inside it doubled.
char* QuoteTerms(const char* text) {
  size_t need = 1;
  // The starting 1 is for the terminator and the 2 added below is for the quotes round the last
  // term, which has no blank after it. The bound can be met exactly: a text of one quote mark gets
  // 1 + 2 + 2 = 5 bytes and becomes four quote marks and the terminator.
  for (const char* p = text; *p; ++p) need += *p == '"' ? 2 : 3;  // room for quotes and a blank
  char* q = static_cast<char*>(MemAlloc((UINT32)need + 2));
  if (q == nullptr) return nullptr;
  size_t at = 0;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // Trailing blanks end here before a new phrase is opened. A text of nothing but blanks
    // therefore gives an empty string.
    if (*p == 0) break;
    // The blank goes in front of every phrase but the first, so the two words new mail become
    // "new" "mail" with no blank at the end.
    if (at > 0) q[at++] = ' ';
    q[at++] = '"';
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
      if (*p == '"') q[at++] = '"';
      q[at++] = *p++;
    }
    q[at++] = '"';
  }
  q[at] = 0;
  return q;
}

// This and the two functions below build views that share the option's pointers instead of
// copying. They are valid while the option and its column list stay unchanged, and a missing list
// becomes a null pointer with count 0.
IFTS_RANGE KitRange(const SRangeQuery& r) {
  return {r._pColList ? r._pColList->_pDBTblCol : nullptr,
          r._pColList ? r._pColList->_nDBTblCol : 0, r._pFrom, r._pTo};
}
IFTS_SORT KitSort(const SSortOption& s) {
  // Option 2 means sorting by columns; the other value stored in this file is 1, the default
  // without columns.
  return {s.sortoption == 2, s.IsAsc != FALSE, s.pColList ? s.pColList->_pDBTblCol : nullptr,
          s.pColList ? s.pColList->_nDBTblCol : 0};
}
IFTS_DISTINCT KitDistinct(const SDistinct& d) {
  return {d.pColList ? d.pColList->_pDBTblCol : nullptr, d.pColList ? d.pColList->_nDBTblCol : 0};
}

// Common start of both execute calls. On success the transaction is left open and the caller must
// commit after its search; on failure after the begin it is committed here, so the caller just
// returns the code.
int StartSearch(SFts* f, SFetchColumnList* fetch, int mode) {
  int e = DB_BeginTransaction(f->piSQL);
  if (e != 0) return e;
  e = iFTS_Initiate(f->piSQL);
  if (e != 0) {
    DB_Commit(f->piSQL);
    return e;
  }
  f->IsInitiate = TRUE;
  // The results of the previous execution go first. If no new search handle can be had, pSearch
  // stays null, so EFTSGetResultCnt answers 0 and a fetch is refused.
  if (f->sParam.pSearch != nullptr) iFTS_ReleaseSearchHandle(f->sParam.pSearch);
  f->sParam.pSearch = iFTS_GetSearchHandle(f->piSQL, &e);
  if (f->sParam.pSearch == nullptr) {
    DB_Commit(f->piSQL);
    return e;
  }
  f->sParam._connid = f->piSQL;
  // Kept by pointer for the later fetches, so the caller must not free the list while hits are
  // still being fetched.
  f->pRefFetchColumnList = fetch;
  DropFetchState(f);
  // An empty name makes the first fetch treat its hit's table as a new one, even when the previous
  // search ended on the same table.
  f->szUseDBTable[0] = 0;
  f->result_flag = mode;
  return 0;
}

}  // namespace

// ---- Engine set-up
// --------------------------------------------------------------------------------------
int EFTSSystemLoad(iSQL* connection, int maxHandles) {
  if (connection == nullptr) return EFTS_ERR_LOAD_CONNECTION;
  if (maxHandles <= 0) return EFTS_ERR_LOAD_COUNT;
  {
    IrLock lock;
    if (gl_sEFts.irsTable != nullptr) MemFree(gl_sEFts.irsTable);
    gl_sEFts.irsTable = static_cast<SFts*>(MemCalloc((UINT32)maxHandles, sizeof(SFts)));
    // With the count at 0 after a failed allocation, EFTSCreate finds no slot and InRange refuses
    // every handle.
    gl_nMaxEFTSCNT = gl_sEFts.irsTable != nullptr ? maxHandles : 0;
    if (gl_sEFts.irsTable == nullptr) return EFTS_ERR_LOAD_MEMORY;
  }
  // Runs after the block above has ended and the lock has been given back.
  return iFTS_SystemLoad(connection);
}

int EFTSSystemUnLoad() {
  _EftsStopIndexTask();  // its runs need the engine
  {
    IrLock lock;
    // Handles are destroyed while the table is still there, since each slot owns memory, readers
    // and engine state that freeing the table alone would not release.
    for (int h = 0; h < gl_nMaxEFTSCNT; h++)
      if (gl_sEFts.irsTable[h].bUsed) EFTSDestroy(h);
    if (gl_sEFts.irsTable != nullptr) MemFree(gl_sEFts.irsTable);
    gl_sEFts.irsTable = nullptr;
    gl_nMaxEFTSCNT = 0;
  }
  return iFTS_SystemUnLoad();
}

int EFTSDoSyntax(iSQL* connection, const char* script, BOOL utf8) {
  if (connection == nullptr) return EFTS_ERR_SYNTAX_CONNECTION;
  int e = iFTS_Initiate(connection);
  if (e != 0) return e;
  e = iFTS_DoScript(connection, script, utf8 != FALSE);
  // Pairs with the successful initiate above and runs even when the script failed; the script's
  // result is what the caller gets.
  iFTS_Terminate(connection);
  return e;
}

int EFTSSetIniFile(iSQL* connection, const char* file) {
  if (connection == nullptr) return EFTS_ERR_INIFILE_CONNECTION;
  return iFTS_AgentSystemChecking(connection, file);
}

int EFTSSetDicFile(iSQL* connection, int category, const char* file) {
  if (connection == nullptr) return EFTS_ERR_DICFILE_CONNECTION;
  if (category != IRS_DIC_CATEGORY_BASIC && category != IRS_DIC_CATEGORY_NOISE &&
      category != IRS_DIC_CATEGORY_JOSA && category != IRS_DIC_CATEGORY_THESAURUS)
    return EFTS_ERR_DIC_CATEGORY;
  return iFTS_AddDicFile(connection, category, file);
}

int EFTSMakeDBTableColumnList(iSQL* connection, SDB_TblCol* columns, const char* text) {
  if (connection == nullptr) return EFTS_ERR_COLLIST_CONNECTION;
  if (columns == nullptr || text == nullptr) return EFTS_ERR_COLLIST_MISSING;
  // Earlier content is overwritten without being freed, so a list already in use must first go
  // through EFTSFreeDBTableColumnList.
  std::memset(columns, 0, sizeof(*columns));
  return iFTS_MakeColumnList(connection, text, &columns->_type, &columns->_nDBTblCol,
                             &columns->_pDBTblCol);
}

// Options refer to this structure by address. Reset the options that use it, or destroy the
// handle, before freeing it.
void EFTSFreeDBTableColumnList(SDB_TblCol* columns) {
  if (columns == nullptr) return;
  iFTS_FreeColumnList(columns->_pDBTblCol);
  std::memset(columns, 0, sizeof(*columns));
}

void EFTSSetCharFieldCodeset(BOOL utf8) { iFTS_CharField_IsUtf8(utf8 != FALSE); }
void EFTSSetCSNFunc(IFTS_CSN_FUNC hook) {
  IrLock lock;
  SetCSN_ExtFunc(hook);
}
void EFTSSetCWSFunc(IFTS_CWS_INIT init, IFTS_CWS_CONVERT convert, IFTS_CWS_QUIT quit) {
  IrLock lock;
  SetCWS_ExtFunc(init, convert, quit);
}
void EFTSSetDelayIndexing(int level) { iFTS_SetDelayIndexing(level); }
void EFTSSetFullIndexLimitRidCount(int n) { iFTS_SetFullIndexLimitRidCount(n); }
void EFTSSetSleepTime(int n) { iFTS_SetSleepTime(n); }
void EFTSImmediatelySTOP() { iFTS_ImmediatelySTOP(); }

// ---- Handles
// ------------------------------------------------------------------------------------------
int EFTSCreate(iSQL* connection, const char* query, BOOL utf8) {
  if (connection == nullptr) return EFTS_ERR_CREATE_CONNECTION;
  if (query == nullptr || query[0] == 0) return EFTS_ERR_CREATE_QUERY;
  IrLock lock;
  for (int h = 0; h < gl_nMaxEFTSCNT; h++) {
    SFts* f = Rec(h);
    if (f->bUsed) continue;
    std::memset(f, 0, sizeof(*f));
    f->psQuery = QuoteTerms(query);
    // bUsed is still FALSE here, so the slot stays free after a failed allocation.
    if (f->psQuery == nullptr) return EFTS_ERR_CREATE_MEMORY;
    f->IsUtf8 = utf8;
    f->sSortOption.sortoption = 1;
    f->piSQL = connection;
    f->bUsed = TRUE;
    f->IsInitiate = FALSE;
    return h;
  }
  return EFTS_ERR_CREATE_NO_SLOT;
}

// Returns 1 when a handle was destroyed and 0 when there was none, so destroying twice does no
// harm. Record and reader go before the search handle, and the engine is terminated while piSQL is
// still known. The slot is marked free last, when nothing in it is owned any more.
int EFTSDestroy(int h) {
  if (!InRange(h) || !Rec(h)->bUsed) return 0;
  IrLock lock;
  SFts* f = Rec(h);
  if (f->psQuery != nullptr) MemFree(f->psQuery);
  f->psQuery = nullptr;
  DropFetchState(f);
  f->sSortOption = {FALSE, 1, nullptr};
  ClearRange(&f->sRangeQuery);
  f->sDistinctOption.pColList = nullptr;
  FreeRangeList(f->pMRangeQuery);
  FreeList(f->pMSortOption);
  FreeList(f->pMDistinctOption);
  if (f->sParam.pSearch != nullptr) iFTS_ReleaseSearchHandle(f->sParam.pSearch);
  f->sParam.pSearch = nullptr;
  if (f->IsInitiate) iFTS_Terminate(f->piSQL);
  f->IsInitiate = FALSE;
  f->piSQL = nullptr;
  f->sParam._connid = nullptr;
  f->bUsed = FALSE;
  return 1;
}

// ---- Options
// -----------------------------------------------------------------------------------------
int EFTSSetRangeQuery(int h, SDB_TblCol* columns, const char* fromText, const char* toText) {
  if (!InRange(h)) return EFTS_ERR_RANGE_HANDLE;
  if (columns == nullptr) return EFTS_ERR_RANGE_COLUMNS;
  int e = CheckColumns(columns);
  if (e != 0) return e;
  if (!Rec(h)->bUsed) return EFTS_ERR_RANGE_FREE;
  return MakeRange(&Rec(h)->sRangeQuery, columns, fromText, toText, EFTS_ERR_RANGE_MEMORY_FROM,
                   EFTS_ERR_RANGE_MEMORY_TO);
}

// This and the other reset calls return 1 for done and 0 for a handle not in use, the reverse of
// the set calls, where 0 is success.
int EFTSReSetRangeQuery(int h) {
  if (!InRange(h) || !Rec(h)->bUsed) return 0;
  ClearRange(&Rec(h)->sRangeQuery);
  return 1;
}

int EFTSSetSortOption(int h, SDB_TblCol* columns, BOOL byColumns, BOOL ascending) {
  if (!InRange(h)) return EFTS_ERR_SORT_HANDLE;
  // Without byColumns the list is ignored and may be null; the stored option then has no columns.
  if (byColumns) {
    int e = CheckColumns(columns);
    if (e != 0) return e;
  }
  if (!Rec(h)->bUsed) return EFTS_ERR_SORT_FREE;
  SSortOption& s = Rec(h)->sSortOption;
  s.IsAsc = ascending;
  s.sortoption = byColumns ? 2 : 1;
  s.pColList = byColumns ? columns : nullptr;
  return 0;
}

int EFTSReSetSortOption(int h) {
  if (!InRange(h) || !Rec(h)->bUsed) return 0;
  Rec(h)->sSortOption = {FALSE, 1, nullptr};
  return 1;
}

int EFTSSetDistinctOption(int h, SDB_TblCol* columns) {
  if (!InRange(h)) return EFTS_ERR_DISTINCT_HANDLE;
  if (columns == nullptr) return EFTS_ERR_DISTINCT_COLUMNS;
  int e = CheckColumns(columns);
  if (e != 0) return e;
  if (!Rec(h)->bUsed) return EFTS_ERR_DISTINCT_FREE;
  Rec(h)->sDistinctOption.pColList = columns;
  return 0;
}

int EFTSReSetDistinctOption(int h) {
  if (!InRange(h) || !Rec(h)->bUsed) return 0;
  Rec(h)->sDistinctOption.pColList = nullptr;
  return 1;
}

// Adds a node for the named group instead of replacing an earlier one. EFTSGroupExecute uses the
// newest node of a group, so a later call overrides an earlier one, while the older node stays in
// memory until EFTSReSetGroup or EFTSDestroy.
int EFTSSetGroupRangeQuery(int h, const char* group, SDB_TblCol* columns, const char* fromText,
                           const char* toText) {
  if (!InRange(h)) return EFTS_ERR_GRANGE_HANDLE;
  if (group == nullptr || group[0] == 0) return EFTS_ERR_GRANGE_GROUP;
  if (columns == nullptr) return EFTS_ERR_GRANGE_COLUMNS;
  int e = CheckColumns(columns);
  if (e != 0) return e;
  if (!Rec(h)->bUsed) return EFTS_ERR_GRANGE_FREE;
  auto* n = static_cast<SMRangeQuery*>(MemCalloc(1, sizeof(SMRangeQuery)));
  if (n == nullptr) return EFTS_ERR_GRANGE_MEMORY_NODE;
  if (!CopyName(n->gname, sizeof n->gname, group)) {
    MemFree(n);
    return EFTS_ERR_NAME_TOO_LONG;
  }
  e = MakeRange(&n->opt, columns, fromText, toText, EFTS_ERR_GRANGE_MEMORY_FROM,
                EFTS_ERR_GRANGE_MEMORY_TO);
  if (e != 0) {
    // MakeRange has already freed any bounds it made, so just the node is left to free.
    MemFree(n);
    return e;
  }
  n->next = Rec(h)->pMRangeQuery;
  Rec(h)->pMRangeQuery = n;
  return 0;
}

int EFTSSetGroupSortOption(int h, const char* group, SDB_TblCol* columns, BOOL byColumns,
                           BOOL ascending) {
  if (!InRange(h)) return EFTS_ERR_GSORT_HANDLE;
  if (group == nullptr || group[0] == 0) return EFTS_ERR_GSORT_GROUP;
  if (byColumns) {
    int e = CheckColumns(columns);
    if (e != 0) return e;
  }
  if (!Rec(h)->bUsed) return EFTS_ERR_GSORT_FREE;
  auto* n = static_cast<SMSortOption*>(MemCalloc(1, sizeof(SMSortOption)));
  if (n == nullptr) return EFTS_ERR_GSORT_MEMORY;
  if (!CopyName(n->gname, sizeof n->gname, group)) {
    MemFree(n);
    return EFTS_ERR_NAME_TOO_LONG;
  }
  // Same meaning as the handle's own sort option: 2 with columns, 1 without.
  n->opt = {ascending, byColumns ? 2 : 1, byColumns ? columns : nullptr};
  n->next = Rec(h)->pMSortOption;
  Rec(h)->pMSortOption = n;
  return 0;
}

int EFTSSetGroupDistinctOption(int h, const char* group, SDB_TblCol* columns) {
  if (!InRange(h)) return EFTS_ERR_GDISTINCT_HANDLE;
  if (group == nullptr || group[0] == 0) return EFTS_ERR_GDISTINCT_GROUP;
  if (columns == nullptr) return EFTS_ERR_GDISTINCT_COLUMNS;
  int e = CheckColumns(columns);
  if (e != 0) return e;
  if (!Rec(h)->bUsed) return EFTS_ERR_GDISTINCT_FREE;
  auto* n = static_cast<SMDistinct*>(MemCalloc(1, sizeof(SMDistinct)));
  if (n == nullptr) return EFTS_ERR_GDISTINCT_MEMORY;
  if (!CopyName(n->gname, sizeof n->gname, group)) {
    MemFree(n);
    return EFTS_ERR_NAME_TOO_LONG;
  }
  n->opt.pColList = columns;
  n->next = Rec(h)->pMDistinctOption;
  Rec(h)->pMDistinctOption = n;
  return 0;
}

// Drops the options of all groups at once; the handle's own range, sort and distinct options stay.
int EFTSReSetGroup(int h) {
  if (!InRange(h) || !Rec(h)->bUsed) return 0;
  FreeRangeList(Rec(h)->pMRangeQuery);
  FreeList(Rec(h)->pMSortOption);
  FreeList(Rec(h)->pMDistinctOption);
  return 1;
}

// ---- Execution
// ----------------------------------------------------------------------------------------
int EFTSExecute(int h, int resultMode, SFetchColumnList* fetchList) {
  if (!InRange(h)) return EFTS_ERR_EXECUTE_HANDLE;
  if (fetchList == nullptr || fetchList->nListParam <= 0 || fetchList->pColListParam == nullptr)
    return EFTS_ERR_EXECUTE_FETCHLIST;
  SFts* f = Rec(h);
  if (!f->bUsed) return EFTS_ERR_EXECUTE_FREE;
  int e = StartSearch(f, fetchList, resultMode);
  if (e != 0) return e;
  IFTS_RANGE range = KitRange(f->sRangeQuery);
  IFTS_SORT sort = KitSort(f->sSortOption);
  IFTS_DISTINCT distinct = KitDistinct(f->sDistinctOption);
  // A single option with a null group name carries the handle's own settings. Range and distinct
  // are passed as null when not set, while the sort option always goes along because it has a
  // default.
  IFTS_GROUP_OPTION opt = {nullptr, f->sRangeQuery._pColList ? &range : nullptr, &sort,
                           f->sDistinctOption.pColList ? &distinct : nullptr};
  // The caller's result mode goes to the engine: in group mode the hits are
  // counted and fetched per group.
  int r = iFTS_Search(f->sParam.pSearch, f->psQuery, f->IsUtf8 != FALSE, f->result_flag, &opt, 1);
  DB_Commit(f->piSQL);
  return r;
}

int EFTSGroupExecute(int h, SFetchColumnList* fetchList) {
  if (!InRange(h)) return EFTS_ERR_EXECUTE_HANDLE;
  if (fetchList == nullptr || fetchList->nListParam <= 0 || fetchList->pColListParam == nullptr)
    return EFTS_ERR_EXECUTE_FETCHLIST;
  SFts* f = Rec(h);
  if (!f->bUsed) return EFTS_ERR_EXECUTE_FREE;
  int e = StartSearch(f, fetchList, IFTS_RESULT_GROUP);
  if (e != 0) return e;
  // One engine option per group named in any of the three lists.
  int n = 0;
  // The node total is an upper limit for the number of groups. Ranges for A and B plus a sort for
  // A give n = 3, yet just two options are filled.
  for (SMRangeQuery* p = f->pMRangeQuery; p; p = p->next) n++;
  for (SMSortOption* p = f->pMSortOption; p; p = p->next) n++;
  for (SMDistinct* p = f->pMDistinctOption; p; p = p->next) n++;
  // At least one element is requested, so a handle without group options does not ask for a
  // zero-sized block, whose null result would look like lack of memory.
  auto* opts = static_cast<IFTS_GROUP_OPTION*>(
      MemCalloc((UINT32)(n > 0 ? n : 1), sizeof(IFTS_GROUP_OPTION)));
  auto* ranges = static_cast<IFTS_RANGE*>(MemCalloc((UINT32)(n > 0 ? n : 1), sizeof(IFTS_RANGE)));
  auto* sorts = static_cast<IFTS_SORT*>(MemCalloc((UINT32)(n > 0 ? n : 1), sizeof(IFTS_SORT)));
  auto* dists =
      static_cast<IFTS_DISTINCT*>(MemCalloc((UINT32)(n > 0 ? n : 1), sizeof(IFTS_DISTINCT)));
  int r = 0;
  if (opts == nullptr || ranges == nullptr || sorts == nullptr || dists == nullptr) {
    r = DBKIT_ERR_NOMEM;
  } else {
    int count = 0;
    // Returns the index of the group's option, adding one on first sight. The comparison is
    // case-sensitive, and the name is borrowed from the list node, so the nodes must stay until
    // the search has returned.
    auto slot = [&](const char* g) {
      for (int i = 0; i < count; i++)
        if (std::strcmp(opts[i].group, g) == 0) return i;
      opts[count].group = g;
      return count++;
    };
    // Lists are newest first: the first node of a group is the one in force.
    for (SMRangeQuery* p = f->pMRangeQuery; p; p = p->next) {
      int i = slot(p->gname);
      // A pointer already set means a newer node has filled this option, so the older one is
      // passed over.
      if (opts[i].range == nullptr) {
        ranges[i] = KitRange(p->opt);
        opts[i].range = &ranges[i];
      }
    }
    for (SMSortOption* p = f->pMSortOption; p; p = p->next) {
      int i = slot(p->gname);
      if (opts[i].sort == nullptr) {
        sorts[i] = KitSort(p->opt);
        opts[i].sort = &sorts[i];
      }
    }
    for (SMDistinct* p = f->pMDistinctOption; p; p = p->next) {
      int i = slot(p->gname);
      if (opts[i].distinct == nullptr) {
        dists[i] = KitDistinct(p->opt);
        opts[i].distinct = &dists[i];
      }
    }
    r = iFTS_Search(f->sParam.pSearch, f->psQuery, f->IsUtf8 != FALSE, IFTS_RESULT_GROUP, opts,
                    count);
  }
  // Reached on success and on failure alike; after a partial failure some of the four arrays are
  // null. The commit below then closes the transaction StartSearch opened.
  if (opts) MemFree(opts);
  if (ranges) MemFree(ranges);
  if (sorts) MemFree(sorts);
  if (dists) MemFree(dists);
  DB_Commit(f->piSQL);
  return r;
}

int EFTSGetResultCnt(int h, const char* group) {
  if (!InRange(h) || !Rec(h)->bUsed) return EFTS_ERR_RESULTCNT_HANDLE;
  // Nothing has been executed on this handle yet, or the last start failed: no hits, not an error.
  if (Rec(h)->sParam.pSearch == nullptr) return 0;
  return iFTS_GetResultCount(Rec(h)->sParam.pSearch, group);
}

// The returned record belongs to the handle and dies with the next fetch, EFTSQuitResultRecord, a
// new execution or EFTSDestroy. When complexTable is FALSE the hit's table is looked up just once
// and taken to hold for later hits; pass TRUE when hits may come from several tables.
DB_RECORD* EFTSFetchResultRecord(int h, const char* group, char* table, int offset,
                                 BOOL complexTable, int* pError) {
  if (pError == nullptr) return nullptr;
  if (!InRange(h)) {
    *pError = EFTS_ERR_FETCH_HANDLE;
    return nullptr;
  }
  SFts* f = Rec(h);
  // Also catches a destroyed handle, whose pSearch is null, so bUsed needs no test of its own.
  if (f->pRefFetchColumnList == nullptr || f->sParam.pSearch == nullptr) {
    *pError = EFTS_ERR_FETCH_NO_LIST;
    return nullptr;
  }
  // Freed before the new hit is looked up, so the caller's previous record is gone even if this
  // fetch fails.
  if (f->pres != nullptr) {
    iSQL_FreeRecord(f->pres);
    f->pres = nullptr;
  }
  int64_t rid = 0;
  int e = iFTS_GetResultRid(f->sParam.pSearch, group, offset, &rid);
  if (e != 0) {
    *pError = e;
    DropFetchState(f);
    return nullptr;
  }
  f->pRidParam = rid;
  if (f->pRefColListParam == nullptr || complexTable) {
    char hitTable[EFTS_TABLE_NAME_LEN];
    // The call is given no hit number, so it has to stay after the record-id call that picked the
    // hit.
    if (iFTS_GetTableOfHit(f->sParam.pSearch, hitTable, sizeof hitTable) != 0) {
      *pError = EFTS_ERR_FETCH_NO_TABLE;
      DropFetchState(f);
      return nullptr;
    }
    // An unchanged table keeps its open reader. A change closes it and clears pRefColListParam,
    // which makes the step below open one with the new table's columns.
    if (std::strcmp(hitTable, f->szUseDBTable) != 0) {
      CopyName(f->szUseDBTable, sizeof f->szUseDBTable, hitTable);
      if (f->sParam.pReader != nullptr) iSQL_CloseReader(f->sParam.pReader);
      f->sParam.pReader = nullptr;
      f->pRefColListParam = nullptr;
    }
    // Filled just when the table was looked up, so with complexTable FALSE later fetches leave the
    // caller's buffer alone. The buffer must hold EFTS_TABLE_NAME_LEN bytes.
    if (table != nullptr) CopyName(table, EFTS_TABLE_NAME_LEN, hitTable);
  }
  if (f->pRefColListParam == nullptr) {
    SListParam* entry = nullptr;
    // Entries without columns are passed over, and table names match regardless of case.
    for (SListParam* p = f->pRefFetchColumnList->pColListParam; p != nullptr; p = p->next)
      if (p->nList > 0 && sc_strcasecmp(p->szLName, f->szUseDBTable) == 0) {
        entry = p;
        break;
      }
    if (entry == nullptr) {
      *pError = EFTS_ERR_FETCH_TABLE_NOT_LISTED;
      DropFetchState(f);
      return nullptr;
    }
    f->sParam.pReader = iSQL_OpenReader(f->piSQL, entry->szLName, entry->ppList, entry->nList, &e);
    if (f->sParam.pReader == nullptr) {
      *pError = e;
      DropFetchState(f);
      return nullptr;
    }
    f->pRefColListParam = entry;
  }
  f->pres = iSQL_ReadRecord(f->sParam.pReader, rid, &e);
  // Comes before the null test so that it also runs when no record could be read.
  DB_Commit(f->piSQL);
  if (f->pres == nullptr) {
    *pError = e;
    DropFetchState(f);
    return nullptr;
  }
  *pError = 0;
  return f->pres;
}

// Frees the record but keeps the reader and the search, so fetching can go on afterwards.
int EFTSQuitResultRecord(int h) {
  if (!InRange(h)) return EFTS_ERR_FETCH_HANDLE;
  SFts* f = Rec(h);
  if (f->pres != nullptr) iSQL_FreeRecord(f->pres);
  f->pres = nullptr;
  return 0;
}

// ---- Fetch-column lists
// -------------------------------------------------------------------------------
int EFTSInitFetchColListParams(SFetchColumnList* list, int max) {
  if (list == nullptr) return EFTS_ERR_FETCHLIST_INIT_LIST;
  if (max <= 0) return EFTS_ERR_FETCHLIST_SIZE;
  auto* entries = static_cast<SListParam*>(MemCalloc((UINT32)max, sizeof(SListParam)));
  if (entries == nullptr) return EFTS_ERR_FETCHLIST_MEMORY;
  // The entries are one block that is also chained: positions address it as an array, while the
  // fetch walks it by next. The zeroed last entry ends the chain.
  for (int i = 0; i + 1 < max; i++) entries[i].next = &entries[i + 1];
  list->nListParam = max;
  list->pColListParam = entries;
  return 0;
}

namespace {

// Empties an entry but leaves next alone; clearing the whole structure would cut the chain at this
// entry. nList must match the names actually stored, since it bounds the freeing.
void FreeEntry(SListParam* e) {
  if (e->ppList != nullptr) {
    for (int i = 0; i < e->nList; i++)
      if (e->ppList[i] != nullptr) MemFree(e->ppList[i]);
    MemFree(e->ppList);
  }
  e->ppList = nullptr;
  e->nList = 0;
  e->szLName[0] = 0;
}

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

}  // namespace

int EFTSAddFetchColListParams(SFetchColumnList* list, int position, const char* table,
                              const char* columnText) {
  if (list == nullptr || list->pColListParam == nullptr || table == nullptr ||
      columnText == nullptr)
    return EFTS_ERR_FETCHLIST_ADD_LIST;
  if (position < 0 || position >= list->nListParam) return EFTS_ERR_FETCHLIST_POSITION;
  SListParam* e = &list->pColListParam[position];
  // Whatever this position held is freed first, so adding to it again replaces the entry, and a
  // failure further on leaves it empty.
  FreeEntry(e);
  // One slot a name: blanks split names as commas do, so counting commas
  // alone could give fewer slots than names.
  int slots = 0;
  // A name starts at a non-separator that is first in the text or follows a separator. The text
  // "id, name date" has one comma but three starts, so three slots.
  for (const char* p = columnText; *p; ++p)
    if (!IsSeparator(*p) && (p == columnText || IsSeparator(p[-1]))) slots++;
  // A text without names still gets one slot, avoiding a zero-sized request. nList stays 0 and the
  // fetch passes over the entry.
  if (slots == 0) slots = 1;
  e->ppList = static_cast<char**>(MemCalloc((UINT32)slots, sizeof(char*)));
  if (e->ppList == nullptr) return EFTS_ERR_FETCHLIST_MEMORY_SLOTS;
  int n = 0;
  const char* p = columnText;
  while (*p) {
    while (*p && IsSeparator(*p)) ++p;
    if (*p == 0) break;
    const char* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    size_t len = (size_t)(p - start);
    if (len + 1 > (size_t)EFTS_COLUMN_NAME_LEN) {
      // The names stored so far have to be counted before FreeEntry runs, because nList is still 0
      // at this point and they would otherwise be leaked.
      e->nList = n;
      FreeEntry(e);
      return EFTS_ERR_NAME_TOO_LONG;
    }
    char* name = static_cast<char*>(MemCalloc(1, EFTS_COLUMN_NAME_LEN));
    if (name == nullptr) {
      e->nList = n;
      FreeEntry(e);
      return EFTS_ERR_FETCHLIST_MEMORY_NAME;
    }
    std::memcpy(name, start, len);
    e->ppList[n++] = name;
  }
  e->nList = n;
  if (!CopyName(e->szLName, sizeof e->szLName, table)) {
    FreeEntry(e);
    return EFTS_ERR_NAME_TOO_LONG;
  }
  return 0;
}

int EFTSFreeFetchColListParams(SFetchColumnList* list) {
  if (list == nullptr) return EFTS_ERR_FETCHLIST_INIT_LIST;
  if (list->pColListParam != nullptr) {
    for (int i = 0; i < list->nListParam; i++) FreeEntry(&list->pColListParam[i]);
    // Entries were allocated as one block, so after their contents are freed one call releases
    // them all.
    MemFree(list->pColListParam);
  }
  list->pColListParam = nullptr;
  list->nListParam = 0;
  return 0;
}
