// Sorted, name-card and phonebook-export lists of the contacts database
// (the CtDbUtil family): keys of a storage in name or key
// order, keys of a caller's statement, every record with a given name, and
// the phonebook export file of the Bluetooth phonebook-access service.
//
// The caller's statements are the SQL layer's format text; one holding a
// conversion other than "%%" is refused (never run as a format). Names are
// given to the SQL layer as format arguments with apostrophes doubled.
//
// Relies on the SQL layer, the row reader, the own card, the vCard
// converter and the file manager.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "TimeMgr.h"

namespace {

constexpr const char* kPbapPhoneFile = "/User/Bluetooth/_PBS/telecom/pb.vcf";
constexpr const char* kPbapSimFile = "/User/Bluetooth/_PBS/SIM1/telecom/pb.vcf";
constexpr int kCardMax = 2048;

// Runs a caller's statement; rows, or a negative code.
int RunCallerText(const char* text) { return CtQueryRunText(text); }

// Writes one vCard, cut to 2,048 bytes, and releases the converter's text.
void WriteCard(HFile f, char* text) {
  char buf[kCardMax + 4];
  size_t n = strnlen(text, kCardMax);
  std::memcpy(buf, text, n);
  buf[n] = '\0';
  CtFreeVcard(text);
  FmWriteFile(f, buf, (UINT32)n);
}

BOOL ValidView(CtViewStorage view) { return view >= VIEW_IN_ALL && view <= VIEW_IN_SIM; }

int SelectByView(const char* what, CtViewStorage view, CtListSortBy sortBy) {
  if (view == VIEW_IN_ALL) return Db2Query("select %s from contact order by DISPLAY_NAME", what);
  if (sortBy == CT_LIST_SORTY_BY_DISPLAYNAME)
    return Db2Query("select %s from contact where devtype = %d order by DISPLAY_NAME", what,
                    (int)view - 1);
  return Db2Query("select %s from contact where devtype = %d", what, (int)view - 1);
}

const char* NameColumn(CtSearchFieldType t) {
  switch (t) {
    case CT_SEARCH_FULL_NAME:
      return "display_name";
    case CT_SEARCH_FIRST_NAME:
      return "first_name";
    case CT_SEARCH_LAST_NAME:
      return "last_name";
    default:
      return nullptr;
  }
}

}  // namespace

int CtDbCtGetSortedNameList(CtViewStorage view, CtListSortBy sortBy, CtSortedInfo* pList) {
  if (!ValidView(view)) return -1;
  SysDebugPrintf(CT_CODE, "CtDbCtGetSortedNameList(): Start!!!CtListSortBy:%d\n", (int)sortBy);
  const BOOL all = view == VIEW_IN_ALL;
  int rc = SelectByView(all ? "id, devtype" : "id", view, sortBy);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetSortedNameList() : EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return 0;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetSortedNameList(): \n");
    Db2Commit();
    return 1;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtGetSortedNameList() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      Db2Rollback();
      return 0;
    }
    pList[k].index = (INT16)CtColInt(0);
    pList[k].devType = all ? (CtDeviceType)CtColInt(1) : (CtDeviceType)((int)view - 1);
    SysDebugPrintf(CT_CODE,
                   "CtDbCtGetSortedNameList(): pList[%d].index = %d, pList[%d].devType = %d \n", k,
                   pList[k].index, k, (int)pList[k].devType);
  }
  Db2ClearRow();
  return 1;
}

BOOL CtDbCtGetListDBIndex(const char* szQuery, int* pList) {
  if (!REQUIRE_TEXT(szQuery != nullptr, "szQuery")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtGetListDBIndex(): Start!!!szQuery:%s\n", szQuery);
  int rc = RunCallerText(szQuery);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetListDBIndex() : EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetListDBIndex(): \n");
    Db2Commit();
    return TRUE;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtGetListDBIndex() : EDBGetNextRow() ERROR.. %s:%d\n", __FILE__,
                     __LINE__);
      Db2Rollback();
      return FALSE;
    }
    pList[k] = CtColInt(0);
    SysDebugPrintf(CT_CODE, "CtDbCtGetListDBIndex(): pList[%d] = %d \n", k, pList[k]);
  }
  Db2ClearRow();
  return TRUE;
}

BOOL CtDbCtGetNameCardList(const char* szQuery, CtCheckedIndex* pList) {
  if (!REQUIRE_TEXT(szQuery != nullptr, "szQuery")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtGetNameCardList(): Start!!!szQuery:%s\n", szQuery);
  int rc = RunCallerText(szQuery);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetNameCardList() : EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetNameCardList(): \n");
    Db2Commit();
    return TRUE;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtGetNameCardList() : EDBGetNextRow() ERROR.. %s:%d\n", __FILE__,
                     __LINE__);
      Db2Rollback();
      return FALSE;
    }
    pList[k].checkedIndex = (INT16)CtColInt(0);
    pList[k].recordType = (CtRecordType)CtColInt(1);
    pList[k].bUsed = TRUE;
    SysDebugPrintf(CT_CODE, "CtDbCtGetNameCardList(): CtCheckedIndex[%d] = %d type:%d\n", k,
                   pList[k].checkedIndex, (int)pList[k].recordType);
  }
  Db2ClearRow();
  return TRUE;
}

int CtGetSameNameCnt(const char* szName, CtSearchFieldType fieldType) {
  if (!ASSERT_TEXT(szName != nullptr, "szName != NULL")) return -1;
  if (!REQUIRE_TEXT(fieldType >= CT_SEARCH_FULL_NAME && fieldType <= CT_SEARCH_MEMO,
                    "(fieldType >= CT_SEARCH_FULL_NAME) && (fieldType <= CT_SEARCH_MEMO)"))
    return 0;
  SysDebugPrintf(CT_CODE, "CtGetSearchedNameInfoSet: szName=%s, fieldType=%d \n", szName,
                 (int)fieldType);
  const char* column = NameColumn(fieldType);
  if (column == nullptr) {
    NEVER_GET_HERE();
    return -1;
  }
  char q[301 * 2];
  CtQuoteApostrophes(szName, q, sizeof q);
  int rc = Db2Query("select * from contact where %s = '%s'", column, q);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtGetSearchedNameInfoSet: EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return -1;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtGetSearchedNameInfoSet: Not Matched Record:  %s:%d\n", __FILE__,
                   __LINE__);
    Db2Commit();
    return -1;
  }
  return rc;
}

BOOL CtGetSearchedNameInfoSet(const char* szName, CtSearchFieldType fieldType, CtRecord* pRecords) {
  if (!ASSERT_TEXT(szName != nullptr, "szName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(fieldType >= CT_SEARCH_FULL_NAME && fieldType <= CT_SEARCH_MEMO,
                    "(fieldType >= CT_SEARCH_FULL_NAME) && (fieldType <= CT_SEARCH_MEMO)"))
    return FALSE;
  ULONG start = TmGetElapsedTime();
  int n = CtGetSameNameCnt(szName, fieldType);
  if (n <= 0) return TRUE;
  auto* scratch = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (scratch == nullptr) {
    Db2ClearRow();
    return FALSE;
  }
  for (int k = 0; k < n; k++) {
    std::memset(scratch, 0, sizeof *scratch);
    CtDbCtGetNextRecord(scratch);
    pRecords[k] = *scratch;
    SysDebugPrintf(
        CT_CODE,
        "CtGetSearchedNameInfoSet: FirstName=%s, DisplayName=%s Primary Number=%s, time=%d \n",
        scratch->szFirstName, scratch->szDisplayName, scratch->phoneInfo[0].szNumber,
        (int)(TmGetElapsedTime() - start));
  }
  CT_FREE(scratch);
  Db2ClearRow();
  return TRUE;
}

BOOL CtDbCtGetFullCtList4PBAP(CtViewStorage view, CtListSortBy sortBy) {
  if (!ValidView(view)) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtGetFullCtList4PBAP(): Start!!!CtListSortBy:%d\n", (int)sortBy);
  SysDebugPrintf(CT_CODE, "CtDbCtGetFullCtList4PBAP:  CT_DISPATCH_PULL_PHONEBOOK %s\n",
                 kPbapPhoneFile);
  // The whole view has no export file of its own: it is refused rather than
  // converted with nowhere to write.
  if (view == VIEW_IN_ALL) return FALSE;
  const char* path = view == VIEW_IN_PHONE ? kPbapPhoneFile : kPbapSimFile;
  HFile f = FmCreateFile(path, FM_WRITE);
  if (f == INVALID_HOBJ) {
    SysDebugPrintf(CT_ERR, "BluetoothAppPBSBuildPBObject : %s file create error!\n", path);
    return FALSE;
  }
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (rec == nullptr) {
    FmCloseFile(f);
    return FALSE;
  }
  std::memset(rec, 0, sizeof *rec);
  char* text = nullptr;
  if (CtReadMyRecord(rec)) {
    if (rec->szDisplayName[0] == '\0') {
      SysDebugPrintf(CT_CODE, "BluetoothAppPBSBuildPBObject : 0.vcf is NULL!\n");
      CtCopy(rec->szDisplayName, 151, "No My NameCard");
    }
    if (CtConvertRecord2VCard(rec, &text, 1) && text != nullptr) WriteCard(f, text);
  }
  int rc = SelectByView("*", view, sortBy);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetFullCtList4PBAP() : EDBQuery(%d) Error : %s:%d\n", rc,
                   __FILE__, __LINE__);
    CT_FREE(rec);
    FmCloseFile(f);
    return FALSE;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetFullCtList4PBAP(): \n");
    CT_FREE(rec);
    FmCloseFile(f);
    Db2Commit();
    return TRUE;
  }
  for (int k = 0; k < rc; k++) {
    if (!CtDbInitCtRecord(rec))
      SysDebugPrintf(CT_CODE, "CtDbCtGetFullCtList4PBAP(): CtDbInitCtRecord failed.\n");
    if (CtDbCtGetNextRecord(rec) < 0) continue;
    text = nullptr;
    if (CtConvertRecord2VCard4PBAP(rec, &text, 1) && text != nullptr) WriteCard(f, text);
  }
  CT_FREE(rec);
  FmCloseFile(f);
  Db2ClearRow();
  return TRUE;
}
