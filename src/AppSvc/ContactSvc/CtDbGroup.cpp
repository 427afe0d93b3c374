// Groups of the contacts database: the default phone groups and their
// translation, adding, renaming, reading, counting and deleting phone and
// SIM groups (SIM groups through the SIM phonebook, which calls the SIM
// side back), and group membership: one contact in or out, selections at
// once or in timed slices, every member out, membership tests, and the
// SIM phonebook's membership changes of SIM contacts.
//
// Relies on the SQL layer (bound statements for names and sort keys), the
// service state, the settings flags, the string resources, the text engine,
// the event manager's soft timers and the SIM phonebook.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "RsrcMgr.h"
#include "wmtext/WmText.h"

namespace {

// Working buffer of DeleteAllPhoneGroups alone. It is static, so two runs of that function at once
// would overwrite each other's text. The finished statement takes roughly 150 of the 1024 bytes.
char gszCtGroupQuery[1024];
// String resource ids in group order: the array index is also the id of the default group's row,
// so reordering the entries would give existing groups each other's names.
constexpr int kDefaultGroupNames[3] = {0x8006C, 0x8006D, 0x8006E};
// How many membership changes one timer tick makes, and also the largest selection that
// CtDbGrpChangeCtMemberEx2 still handles at once without a timer.
constexpr int kBatchChanges = 100;

// Builds the lowercase key stored in sname beside the real name. The 42 is the byte size of the 21
// wide characters of the key, so both numbers must change together. Every insert or rename has to
// rebuild this key, or the group keeps the sort position of its old name.
void GroupKey(const char* name, WCHAR key[21]) {
  CtSvcChar2LowerMchar(key, 42, name);
  CtDbUtilHandleNoName(key);
}

// Copies the text into the buffer the statement owns, so the source need not outlive the call.
// bufferLength is in bytes while CtWCopy takes a count of characters, hence the division by 2.
void BindNText(Db2Bind* b, const WCHAR* s) {
  std::memset(b->pBuffer, 0, b->bufferLength);
  CtWCopy(static_cast<WCHAR*>(b->pBuffer), (int)(b->bufferLength / 2), s);
  b->bufferType = DBKIT_BUF_NSTRING;
  *b->pLength = 0;
  *b->pIsNull = 0;
}

// Like BindNText, but for single-byte text. The length is measured on the copy, not on the source,
// so it still matches when a long text was cut to the size of the buffer.
void BindText(Db2Bind* b, const char* s) {
  std::memset(b->pBuffer, 0, b->bufferLength);
  CtCopy(static_cast<char*>(b->pBuffer), (int)b->bufferLength, s);
  b->bufferType = DBKIT_BUF_STRING;
  *b->pLength = (unsigned long)std::strlen(static_cast<char*>(b->pBuffer));
  *b->pIsNull = 0;
}

// Copies the integer byte by byte into the zeroed buffer, because pBuffer has no type of its own
// and is shared by the text and number binders.
void BindInt(Db2Bind* b, int v) {
  std::memset(b->pBuffer, 0, b->bufferLength);
  std::memcpy(b->pBuffer, &v, sizeof v);
  b->bufferType = DBKIT_BUF_LONG;
  *b->pIsNull = 0;
}

// Runs a prepared statement to its end; FALSE when any step fails.
BOOL ExecuteAndRelease(hDb2Stmt h) {
  // The handle is destroyed on both paths, so a caller must not use or destroy it after this call.
  // A successful execution still counts as a failure when the destroy returns 0.
  if (Db2StmtExecute(h) < 0) {
    Db2StmtDestroy(h);
    return FALSE;
  }
  return Db2StmtDestroy(h) != 0;
}

// Inserts a group row (id, devtype, key, name and the three paths).
BOOL InsertGroup(int id, int devtype, const char* name, const char* ring, const char* image,
                 const char* vibration, BOOL media) {
  // Adds the row inside the running transaction and leaves the commit and the cached group count
  // to the caller. The order of the parameters must follow the column list in the statement, since
  // they are bound by position.
  WCHAR key[21];
  GroupKey(name, key);
  hDb2Stmt h = Db2StmtCreate(
      "insert into groups(id, devtype, sname, name, ringtone, image, vibration) values (?, ?, ?, "
      "?, ?, ?, ?)");
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  BindInt(&p[0], id);
  BindInt(&p[1], devtype);
  BindNText(&p[2], key);
  BindText(&p[3], name);
  // With media FALSE the three path parameters stay as the statement was created, which lets
  // CtDbGrpDefault pass null pointers that BindText could not measure or copy.
  if (media) {
    BindText(&p[4], ring);
    BindText(&p[5], image);
    BindText(&p[6], vibration);
  }
  return ExecuteAndRelease(h);
}

// Adjusts a cached record count and keeps it from going below zero. A count of 0 with delta -1
// stays 0. A count that was already negative ignores the delta and becomes 0. Callers do this
// after the commit, so a failed statement leaves the cache alone.
void CountGroup(int kind, int delta) {
  int& n = gCtSvcInfo.recordCount[kind];
  if (n >= 0) n += delta;
  if (n < 0) n = 0;
}

// Loads one default name in the current language and converts it to the local code. tooLong is
// only ever set, never cleared, so one flag can gather the result of several calls, and the caller
// must start it at FALSE.
BOOL DefaultName(int i, char name[61], BOOL* tooLong) {
  const WCHAR* text = RsrcLoadString(kDefaultGroupNames[i]);
  if (text == nullptr) return FALSE;
  // This length is in wide characters, before the conversion; the converted text can take more
  // bytes than that.
  if (WmStrlen(text) > CT_GROUP_NAME_LEN_MAX) *tooLong = TRUE;
  WmConvert2LCode(name, 61, text);
  return TRUE;
}

// Removes the row, then the group's traces in the contacts, then returns the id, and commits only
// when all of it worked. The group's members are not deleted as contacts.
BOOL DeletePhoneGroup(CtGroupRecord* g) {
  if (g->index < 0 || g->devtype != CT_USE_TYPE_PHONE) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  int id = g->index;
  if (Db2Query("delete from groups where id = %d and devtype = %d", id, 0) < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpDeletePhone() Delete Query Error \n");
    return FALSE;
  }
  // Membership is one column per group, so the id is part of the column name: for id 3 this sets
  // group3 = 0 where it was 1. The columns must be emptied because a later group with the same id
  // would otherwise inherit the old members. The second statement resets contacts that had this
  // group as their default to -1.
  if (Db2Query("update contact set group%d = 0 where group%d = 1 and devtype = %d", id, id, 0) <
          0 ||
      Db2Query("update contact set group_defaultindex = -1 where group_defaultindex = %d and "
               "devtype = %d",
               id, 0) < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpDeletePhone() Update GroupInfo Query Error \n");
    return FALSE;
  }
  if (!EDBReturnSerial("groups", id)) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpDeletePhone() EDBReturnSerial() Error \n");
    return FALSE;
  }
  Db2Commit();
  CountGroup(CT_CNT_PHONE_GRP, -1);
  return TRUE;
}

// Takes all phone contacts out of all ten groups, deletes the phone group rows and remakes the
// serials of the groups table for 0 to 9. The default groups go as well; creating them again is
// the work of CtDbGrpDefault.
BOOL DeleteAllPhoneGroups() {
  CtCopy(gszCtGroupQuery, sizeof gszCtGroupQuery, "update contact set ");
  for (int g = 0; g < 9; g++)
    AcSprintfS(gszCtGroupQuery, sizeof gszCtGroupQuery, "%s group%d = 0,", gszCtGroupQuery, g);
  // The tenth column is added outside the loop because the loop ends each column with a comma, and
  // a comma before the where clause would be an SQL error.
  AcSprintfS(gszCtGroupQuery, sizeof gszCtGroupQuery, "%s group%d = 0", gszCtGroupQuery, 9);
  AcSprintfS(gszCtGroupQuery, sizeof gszCtGroupQuery, "%s where devtype=%d", gszCtGroupQuery, 0);
  if (CtQueryRunText(gszCtGroupQuery) < 0) {
    SysDebugPrintf(CT_ERR, "__CtSvcDbGrpDeletePhoneAll(): Delete GroupInfos Query Error \n");
    return FALSE;
  }
  if (Db2Query("delete from groups where devtype = %d", 0) < 0) {
    SysDebugPrintf(CT_ERR, "__CtSvcDbGrpDeletePhoneAll(): Delete Group Query Error \n");
    return FALSE;
  }
  if (!EDBRemakeSerial("groups", 0, 9)) {
    SysDebugPrintf(CT_ERR, "__CtSvcDbGrpDeletePhoneAll(): EDBRemakeSerial() Error \n");
    return FALSE;
  }
  Db2Commit();
  // Set to zero outright rather than counted down, since no phone group row is left.
  gCtSvcInfo.recordCount[CT_CNT_PHONE_GRP] = 0;
  return TRUE;
}

// Starts at most one SIM request per call. Contacts that still belong to a group come first, then
// the groups themselves. TRUE therefore means that the request was accepted, not that the SIM
// groups are gone.
BOOL DeleteAllSimGroups() {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st != nullptr && st->simInfo[CT_SIM_ADN].pSimRecordInfo != nullptr) {
    const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
    // Looks for the first used SIM contact with at least one group. a8Record may hold null for a
    // position, so the pointer is tested before its groupCount. receivedCommand is set before the
    // request so that it is in place when the SIM side answers.
    for (int i = 0; i < adn.recordCount && i < CT_SIM_ADN_RECORD_MAX; i++) {
      const CtSimA8Record* a8 = st->usimSetInfo.a8Record[i];
      if (adn.pSimRecordInfo[i].bUsed && a8 != nullptr && a8->groupCount > 0) {
        st->receivedCommand = CT_DELETE_GRP_RECORD;
        return CtSimRequest(CT_DELETE_GRP_RECORD, i, nullptr);
      }
    }
    // Reached only when no SIM contact has a group left, so the first used group entry can be
    // deleted next.
    const CtSimXasInfo& gas = st->usimCommonInfo.gasInfo;
    for (int i = 0; i < gas.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
      if (gas.entry[i].bUsed) return CtSimRequest(CT_DELETE_GAS_ENTRY, i, nullptr);
  }
  // With no SIM state, or nothing left to delete, no request goes out and no answer would come, so
  // the waiting callback is told of success here.
  CtSimCallbackNotify(CT_DB_OP_SUCCESS);
  return TRUE;
}

}  // namespace

// Creates the three default groups. All names are loaded and checked before the first insert, so a
// missing or overlong string fails the call with the table untouched.
BOOL CtDbGrpDefault() {
  char names[3][61];
  BOOL tooLong = FALSE;
  for (int i = 0; i < 3; i++)
    if (!DefaultName(i, names[i], &tooLong)) return FALSE;
  if (tooLong) return FALSE;
  for (int i = 0; i < 3; i++) {
    // The serial is drawn to mark the id as taken; its value is only tested for failure, and the
    // row gets the loop index 0, 1 or 2 as its id.
    if (EDBNextSerial("groups") < 0) return FALSE;
    // Measures bytes after the conversion, where the earlier test measured characters. A name that
    // is too long here is skipped, though its serial has been drawn.
    if (std::strlen(names[i]) > CT_GROUP_NAME_LEN_MAX) continue;
    if (!InsertGroup(i, 0, names[i], nullptr, nullptr, nullptr, FALSE)) return FALSE;
    CountGroup(CT_CNT_PHONE_GRP, +1);
  }
  Db2Commit();
  return TRUE;
}

// Rewrites the default names after a language change. Only groups whose flag is set are renamed,
// so a name chosen by the user can be kept. tooLong is gathered here but does not stop the
// translation.
BOOL CtDbGrpDefaultTranslate() {
  char names[3][61];
  BOOL tooLong = FALSE;
  for (int i = 0; i < 3; i++)
    if (!DefaultName(i, names[i], &tooLong)) return FALSE;
  for (int i = 0; i < 3; i++) {
    if (!CtGetDefaultGroupNameFlag(i)) continue;
    WCHAR key[21];
    GroupKey(names[i], key);
    hDb2Stmt h =
        Db2StmtCreate("update groups set sname=?, name=? where id=%d and devtype=%d", i, 0);
    if (h == -1) return FALSE;
    Db2Bind* p = Db2StmtGetBindParamFields(h);
    BindNText(&p[0], key);
    BindText(&p[1], names[i]);
    if (!ExecuteAndRelease(h)) return FALSE;
    // Each group is committed by itself, so a failure at a later group leaves the earlier ones
    // translated.
    Db2Commit();
  }
  return TRUE;
}

// A phone group is written to the database at once. A SIM group is only requested here: its row is
// inserted by CtDbGrpAddSim, which is separate from this path.
BOOL CtDbGrpAdd(CtGroupRecord* g) {
  if (g == nullptr) return FALSE;
  if (g->devtype == CT_USE_TYPE_PHONE) {
    if (g->index < 0) {
      ASSERT_TEXT(FALSE, "FALSE");
      return FALSE;
    }
    int id = EDBNextSerial("groups");
    if (id < 0) return FALSE;
    // The new id is stored in the caller's record, so after a successful call g->index names the
    // group that was added.
    g->index = id;
    if (!InsertGroup(id, 0, g->szName, g->szRingTone, g->szImage, g->szVibration, TRUE))
      return FALSE;
    Db2Commit();
    CountGroup(CT_CNT_PHONE_GRP, +1);
    return TRUE;
  }
  if (g->devtype == CT_USE_TYPE_SIM) {
    // The same request 26 serves adding and renaming; simWriteFlag tells them apart, with 0 for a
    // new group here and 1 in CtDbGrpUpdate. It must be set before the request goes out.
    gCtSvcInfo.simWriteFlag = 0;
    int idx = CtSimGetFirstGrpIdx();
    // A free index is valid from 0 up to one less than the number of group entries the SIM
    // reports; a full SIM ends here with FALSE.
    if (idx < 0 || idx >= CtSimGetStatusType(CT_SIM_STATUS_MAX_GAS_CNT)) {
      SysDebugPrintf(CT_ERR, "CtDbGrpAdd(): CtSimGetFirstGrpIdx() Error \n");
      return FALSE;
    }
    g->index = idx;
    CtSimXasRecord rec{};
    rec.bUsed = 1;
    rec.index = idx;
    CtCopy(rec.szName, sizeof rec.szName, g->szName);
    return CtSimRequest(26, idx, &rec) != 0;
  }
  return FALSE;
}

// Renames a group and, for a phone group, replaces its three paths too. The device type is given
// twice, as a parameter and in the record, and the two must agree. The counters of members are not
// touched.
BOOL CtDbGrpUpdate(int key, CtDeviceType devtype, CtGroupRecord* g) {
  if (key < 0 || g == nullptr || (devtype != CT_USE_TYPE_PHONE && devtype != CT_USE_TYPE_SIM) ||
      g->devtype != devtype) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  if (devtype == CT_USE_TYPE_PHONE) {
    g->index = key;
    g->devtype = CT_USE_TYPE_PHONE;
    WCHAR sortKey[21];
    GroupKey(g->szName, sortKey);
    hDb2Stmt h = Db2StmtCreate(
        "update groups set sname=?, name=?, ringtone=?, image=?, vibration=? where id=%d and "
        "devtype=%d",
        key, 0);
    if (h == -1) return FALSE;
    Db2Bind* p = Db2StmtGetBindParamFields(h);
    BindNText(&p[0], sortKey);
    BindText(&p[1], g->szName);
    BindText(&p[2], g->szRingTone);
    BindText(&p[3], g->szImage);
    BindText(&p[4], g->szVibration);
    if (!ExecuteAndRelease(h)) return FALSE;
    Db2Commit();
    // Ids 0 to 2 are the default groups, whose names CtDbGrpDefaultTranslate may rewrite, so their
    // flag is dealt with after a change by the user. A failure here is only logged, because the
    // new name is already committed.
    if (key <= 2 && !CtCheckDefaultGroupNameFlag(key))
      SysDebugPrintf(CT_ERR, "CtDbGrpUpdate() : CtGetDefaultGroupNameFlag() Error !!! \n");
    return TRUE;
  }
  gCtSvcInfo.simWriteFlag = 1;
  gCtSvcInfo.simGroupInWork = g->index;
  CtSimXasRecord rec{};
  rec.bUsed = 1;
  rec.index = key;
  CtCopy(rec.szName, sizeof rec.szName, g->szName);
  return CtSimRequest(26, key, &rec) != 0;
}

// The result means different things by type: for a phone group the deletion is finished and
// committed, for a SIM group it has only been started. simGroupInWork records which group the SIM
// side is working on.
BOOL CtDbGrpDelete(CtGroupRecord* g) {
  if (g == nullptr) return FALSE;
  if (g->devtype == CT_USE_TYPE_PHONE) return DeletePhoneGroup(g);
  if (g->devtype == CT_USE_TYPE_SIM) {
    gCtSvcInfo.simGroupInWork = g->index;
    return CtSimEventHandler(31, g->index) != 0;
  }
  ASSERT_TEXT(FALSE, "FALSE");
  return FALSE;
}

// Deletes like CtDbGrpDelete but reports through a callback. For a SIM group the callback is
// registered before the event, so an answer that comes quickly still finds it. For a phone group
// it runs before this function returns, on success and on failure alike.
BOOL CtDbGrpDeleteEx(CtGroupRecord* g, CtDbNotifyCallback callback, void* pUserData) {
  if (g == nullptr) return FALSE;
  if (g->devtype == CT_USE_TYPE_SIM) {
    gCtSvcInfo.simGroupInWork = g->index;
    if (callback != nullptr) CtDbRegisterNotifyCb(callback, pUserData);
    return CtSimEventHandler(31, g->index) != 0;
  }
  if (g->devtype != CT_USE_TYPE_PHONE) return FALSE;
  int id = g->index;
  BOOL ok = DeletePhoneGroup(g);
  // A deleted default group gets the same flag handling as a renamed one; the id was saved before
  // the deletion for this test and only counts when the deletion worked.
  if (ok && id >= 0 && id <= 2 && !CtCheckDefaultGroupNameFlag(id))
    SysDebugPrintf(CT_ERR, "CtDbGrpDeleteEx() : CtGetDefaultGroupNameFlag() Error !!! \n");
  if (callback != nullptr) callback(pUserData, ok ? CT_DB_OP_SUCCESS : CT_DB_OP_GRP_DELETE_FAIL);
  return ok;
}

BOOL CtDbGrpDeleteRecord(int key, CtDeviceType devtype) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM,
              "devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM");
  if (key < 0) return FALSE;
  if (devtype == CT_USE_TYPE_PHONE) {
    if (Db2Query("delete from groups where id = %d and devtype = %d", key, 0) < 0) {
      SysDebugPrintf(CT_ERR, "CtDbGrpDeleteRecord() : Group Member Count Query Error \n");
      return FALSE;
    }
    // The condition on the old value limits the update to actual members, so the other contacts
    // are not written.
    if (Db2Query("update contact set group%d = 0 where group%d = 1 and devtype = %d", key, key, 0) <
        0) {
      SysDebugPrintf(CT_ERR,
                     "CtDbGrpDeleteRecord() : Contact's Group Member Info Delete Query Error \n");
      return FALSE;
    }
    if (!EDBReturnSerial("groups", key)) return FALSE;
    Db2Commit();
    CountGroup(CT_CNT_PHONE_GRP, -1);
    return TRUE;
  }
  if (devtype == CT_USE_TYPE_SIM) return CtSimEventHandler(31, key) != 0;
  return TRUE;
}

BOOL CtDbGrpDeleteAll(CtDbGrpType kind) {
  switch (kind) {
    case CT_GRP_TYPE_ALL:
      // The SIM groups are started only after the phone groups were deleted, so a database error
      // sends no SIM request.
      return DeleteAllPhoneGroups() ? DeleteAllSimGroups() : FALSE;
    case CT_GRP_TYPE_PHONE:
      return DeleteAllPhoneGroups();
    case CT_GRP_TYPE_SIM:
      return DeleteAllSimGroups();
    default:
      return TRUE;
  }
}

namespace {

// Reads the next `groups` row; `clear` empties the record first (the
// reader of one group) instead of writing over it (the list reader).
int ReadGroupRow(CtGroupRecord* g, BOOL clear) {
  // Returns the row number plus one, so a successful read is at least 1 and callers test for a
  // negative value. On failure the result set is cleared here, and the caller only has to end the
  // transaction.
  int rc = Db2GetNextRow();
  if (rc < 0) {
    if (clear)
      SysDebugPrintf(CT_ERR, "CtDbGroupGetNextRecord(): EDBGetNextRow() Error :  %s:%d\n", __FILE__,
                     __LINE__);
    else
      SysDebugPrintf(CT_ERR, "CtDbGrpGetNextRecord() : CtDbGrpGetNextRecord() ERROR \n");
    Db2ClearRow();
    return -1;
  }
  if (clear) std::memset(g, 0, sizeof *g);
  // Columns are read by position from a select * on groups: 3 is the name after the sname key at
  // 2, 4 is the member count, and 10 to 12 are the paths. A change in the table's column order
  // must be followed here.
  g->index = CtColInt(0);
  g->devtype = (CtDeviceType)CtColInt(1);
  CtColText(3, g->szName, 61);
  g->members = CtColInt(4);
  CtColText(10, g->szRingTone, 257);
  CtColText(11, g->szImage, 257);
  CtColText(12, g->szVibration, 257);
  return rc + 1;
}

}  // namespace

int CtDbGroupGetNextRecord(CtGroupRecord* g) { return ReadGroupRow(g, TRUE); }

int CtDbGrpGetNextRecord(CtGroupRecord* g) { return ReadGroupRow(g, FALSE); }

BOOL CtDBGrpGetRecord(int key, CtDeviceType devtype, CtGroupRecord* g) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(g != nullptr, "pRecord != NULL");
  if (key < 0 || g == nullptr) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDBGrpGetRecord:  key = %d\n", key);
  SysDebugPrintf(CT_CODE, "CtDBGrpGetRecord:  devtype = %d\n", (int)devtype);
  // The result is the number of rows, so 0 means that no such group exists and is handled like an
  // error.
  int rc = Db2Query("select * from groups where id = %d and devtype = %d", key, (int)devtype);
  if (rc <= 0) {
    SysDebugPrintf(CT_ERR, "CtDBGrpGetRecord() : EDBQuery() Error !!! \n");
    Db2ClearRow();
    Db2Commit();
    return FALSE;
  }
  if (CtDbGrpGetNextRecord(g) < 0) {
    SysDebugPrintf(CT_ERR, "CtDBGrpGetRecord() : CtDbGrpGetNextRecord() Error !!! \n");
    Db2Rollback();
    return FALSE;
  }
  // The result set is released before the commit. The order is the same in the other readers that
  // fetch a single row.
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// For a SIM group this only tells whether the entry is in use, judged from the loaded SIM state
// without a query, and g is left as it was. For a phone group it fills g from the database. A SIM
// that has not finished loading gives FALSE.
BOOL _CtDbGetGroupRecord(int key, CtDeviceType devtype, CtGroupRecord* g) {
  if (devtype == CT_USE_TYPE_SIM) {
    CtSimStateInfo* st = CtSimGetStateInfo();
    if (st == nullptr || st->memLoadingStatus != CT_LOAD_MEMORY_SUCCESS) return FALSE;
    const CtSimXasInfo& gas = st->usimCommonInfo.gasInfo;
    return key >= 0 && key < gas.recordCnt && key < CT_SIM_XAS_RECORD_MAX && gas.entry[key].bUsed;
  }
  int rc = Db2Query("select * from groups where id=%d and devtype=%d", key, (int)devtype);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "_CtDbGetGroupRecord(): EDBQuery(%d) Error:  %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    Db2Commit();
    return FALSE;
  }
  if (CtDbGroupGetNextRecord(g) < 0) {
    SysDebugPrintf(CT_ERR, "_CtDbGetGroupRecord(): CtDbGroupGetNextRecord Error %s:%d\n", __FILE__,
                   __LINE__);
    Db2Rollback();
    return FALSE;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Counts rows in the table rather than using the cached recordCount, so the result does not depend
// on CountGroup. Both types together need no condition, and an unknown type gives -1.
int CtDbGrpGetGrpCount(CtDeviceType kind) {
  int n;
  if (kind == CT_USE_TYPE_PHONE || kind == CT_USE_TYPE_SIM)
    n = Db2QueryRecordCount("select count(*) from groups where devtype=%d", (int)kind);
  else if (kind == CT_USE_TYPE_SIM_AND_PHONE)
    n = Db2QueryRecordCount("select count(*) from groups");
  else
    return -1;
  if (n < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGrpIsCtMember() : Update contact's groupinfo QUERY ERROR \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return -1;
  }
  Db2Commit();
  return n;
}

BOOL CtDbGrpExistSameName(const char* szName, CtDeviceType devtype) {
  if (szName == nullptr) return FALSE;
  if (devtype != CT_USE_TYPE_PHONE && devtype != CT_USE_TYPE_SIM) {
    SysDebugPrintf(CT_ERR, "CtDbGrpDeleteCtMember() : Update group's member count QUERY ERROR \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  // The name is placed in the SQL text as a literal, so its apostrophes must be quoted first. The
  // buffer fits a 60-byte name even when each byte doubles: 120 bytes and the terminator.
  char q[123];
  CtQuoteApostrophes(szName, q, sizeof q);
  int n = Db2QueryRecordCount("select count(*) from groups where devtype=%d and name='%s'",
                              (int)devtype, q);
  Db2Commit();
  return n > 0;
}

// ---- SIM side ----

BOOL CtDbGrpAddSim(CtGroupRecord* g) {
  if (g == nullptr) return FALSE;
  char name[61];
  CtCopy(name, sizeof name, g->szName);
  // Shortens a copy, so the caller's record keeps its full name. The limit is in characters while
  // the cut needs a byte offset; WmLCodeNSize gives the size of that many whole characters, so no
  // multi-byte character is split.
  if (WmLCodeStrlen(name) > CT_GROUP_NAME_LEN_MAX)
    name[WmLCodeNSize(name, CT_GROUP_NAME_LEN_MAX)] = '\0';
  if (!InsertGroup(g->index, 1, name, g->szRingTone, g->szImage, g->szVibration, TRUE))
    return FALSE;
  Db2Commit();
  CountGroup(CT_CNT_SIM_GRP, +1);
  return TRUE;
}

BOOL CtDbGrpUpdateSim(CtGroupRecord* g) {
  if (g == nullptr || g->index < 0 || g->devtype != CT_USE_TYPE_SIM) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  WCHAR key[21];
  GroupKey(g->szName, key);
  hDb2Stmt h = Db2StmtCreate(
      "update groups set sname=?, name=?, ringtone=?, image=?, vibration=?where id=%d and "
      "devtype=%d",
      g->index, (int)g->devtype);
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  BindNText(&p[0], key);
  BindText(&p[1], g->szName);
  BindText(&p[2], g->szRingTone);
  BindText(&p[3], g->szImage);
  BindText(&p[4], g->szVibration);
  if (!ExecuteAndRelease(h)) return FALSE;
  Db2Commit();
  return TRUE;
}

// Removes only the database row and lowers the cached count. The group columns of the contacts are
// handled separately, by CtDbGrpUpdateCtMemberSim and CtDbGrpDeleteCtMemberSim.
BOOL CtDbGrpDeleteSim(CtGroupRecord* g) {
  if (g == nullptr) return FALSE;
  ASSERT_TEXT(g->index >= 0, "pRecord->index >= 0");
  ASSERT_TEXT(g->devtype == CT_USE_TYPE_SIM, "pRecord->devtype == CT_USE_TYPE_SIM");
  if (Db2Query("delete from groups where id = %d and devtype=%d", g->index, (int)g->devtype) < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGrpDeleteSim: Delete Query Error Index : %d \n", g->index);
    return FALSE;
  }
  Db2Commit();
  CountGroup(CT_CNT_SIM_GRP, -1);
  return TRUE;
}

// ---- Membership ----

namespace {

// Reads which kinds of data a contact has, so that ChangeMember knows which counters of the group
// to move. A contact that does not exist is a failure. On success nothing is committed, which
// keeps the caller's change in one transaction.
BOOL GetMemberInfo(int cid, CtRecordType type, CtGrpMemberInfo* info) {
  ASSERT_TEXT(cid >= 0, "cid >= 0");
  ASSERT_TEXT(type == CT_RECORD_TYPE_PHONE || type == CT_RECORD_TYPE_ADN,
              "type == CT_RECORD_TYPE_PHONE || type == CT_RECORD_TYPE_ADN");
  if (!ASSERT_TEXT(info != nullptr, "pInfo != NULL")) return FALSE;
  int rc = Db2Query(
      "select has_ph_num, has_email, has_ph_num_email, has_homepage, has_postal_address from "
      "contact "
      "where id=%d and devtype=%d",
      cid, (int)type);
  if (rc <= 0) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpAddCtMemberPhone() : Get Additional Info Query ERROR \n");
    Db2ClearRow();
    return FALSE;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(CT_ERR, "CtGrpGrpGetMemberInfo() : EDBGetNextRow() ERROR.. %s:%d\n", __FILE__,
                   __LINE__);
    Db2Rollback();
    return FALSE;
  }
  info->hasPhone = CtColInt(0) == 1;
  info->hasEmail = CtColInt(1) == 1;
  info->hasPhoneOrEmail = CtColInt(2) == 1;
  info->hasHomepage = CtColInt(3) == 1;
  info->hasPostal = CtColInt(4) == 1;
  Db2ClearRow();
  return TRUE;
}

// The device-type check of the counters and the single-group operations:
// groups are phone or SIM groups.
BOOL CheckDevtype(int devtype) {
  return ASSERT_TEXT(devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM,
                     "devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM");
}

// Moves the group's counters by one, up for a positive sign and down otherwise. A contact with a
// phone number but no e-mail leaving group 3 lowers members and members_has_phone of row 3 and
// leaves members_has_email alone. It stops at the first error and leaves the commit to the caller.
BOOL ChangeMember(int key, int devtype, const CtGrpMemberInfo* info, int sign) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  CheckDevtype(devtype);
  if (!ASSERT_TEXT(info != nullptr, "pInfo != NULL")) return FALSE;
  const char* fn = sign > 0 ? "__CtDbGrpAddMember" : "__CtDbGrpDeleteMember";
  struct Counter {
    const char* column;
    int set;
  } counters[] = {{"members", 1},
                  {"members_has_phone", info->hasPhone},
                  {"members_has_email", info->hasEmail},
                  {"members_has_phone_email", info->hasPhoneOrEmail},
                  {"members_has_homepage", info->hasHomepage},
                  {"members_has_postal_address", info->hasPostal}};
  BOOL first = TRUE;
  for (const Counter& c : counters) {
    if (!c.set) continue;
    int rc = Db2Query("update groups set %s = %s %c 1 where id = %d and devtype=%d", c.column,
                      c.column, sign > 0 ? '+' : '-', key, devtype);
    if (rc < 0) {
      if (first)
        SysDebugPrintf(CT_ERR, "%s() : Set Group's Member Count QUERY ERROR \n", fn);
      else
        SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", fn, rc, __FILE__, __LINE__);
      return FALSE;
    }
    first = FALSE;
  }
  return TRUE;
}

// Puts one phone contact into a group without committing, so that many calls can share one
// transaction.
BOOL AddCtMemberPhone(int key, int cid) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(cid >= 0, "cid >= 0");
  CtGrpMemberInfo info;
  if (!GetMemberInfo(cid, CT_RECORD_TYPE_PHONE, &info)) return FALSE;
  // The condition on the old value makes the update match only a contact that is not yet a member.
  // Then rc is 1 and the counters move; for a repeated join rc is 0, the counters stay and the
  // call still succeeds.
  int rc = Db2Query("update contact set group%d = 1 where id = %d and devtype = %d and group%d = 0",
                    key, cid, 0, key);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbGrpAddCtMemberPhone() : Update contact's groupinfo QUERY ERROR \n");
    return FALSE;
  }
  if (rc == 1 && !ChangeMember(key, 0, &info, +1)) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpAddCtMemberPhone(): __CtDbGrpAddMember Error(%d) %s:%d\n", 0,
                   __FILE__, __LINE__);
    return FALSE;
  }
  return TRUE;
}

// The reverse of AddCtMemberPhone with the same guard: the counters go down only when the contact
// really was a member.
BOOL DeleteCtMemberPhone(int key, int cid) {
  CtGrpMemberInfo info;
  if (!GetMemberInfo(cid, CT_RECORD_TYPE_PHONE, &info)) return FALSE;
  int rc = Db2Query("update contact set group%d = 0 where id = %d and devtype = %d and group%d=1",
                    key, cid, 0, key);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbGrpDeleteCtMemberPhone() : Update contact's groupinfo QUERY ERROR \n");
    return FALSE;
  }
  if (rc == 1 && !ChangeMember(key, 0, &info, -1)) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpAddCtMemberPhone(): __CtDbGrpAddMember Error(%d) %s:%d\n", 0,
                   __FILE__, __LINE__);
    return FALSE;
  }
  // A contact must not keep a default group it has left, so its default goes back to -1 if it was
  // this group. Another default stays.
  if (Db2Query("update contact set group_defaultindex = -1 where id = %d and group_defaultindex = "
               "%d and devtype = %d",
               cid, key, 0) < 0) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbGrpDeleteCtMemberPhone() : Update contact's groupinfo QUERY ERROR \n");
    return FALSE;
  }
  return TRUE;
}

int GetMemberCnt(int key, int devtype) {
  int n = Db2QueryRecordCount("select count(*) from contact where group%d=1 and devtype = %d", key,
                              devtype);
  if (n < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpGetMemberCnt(): Count Query Error \n");
    return -1;
  }
  return n;
}

// Replaces the group's members value with a fresh count from the contact table. The counters by
// kind of data are not recounted; they depend on ChangeMember alone.
BOOL SetMemberCnt(int key, int devtype) {
  if (key < 0 || (devtype != 0 && devtype != 1)) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  int n = GetMemberCnt(key, devtype);
  if (n < 0) {
    SysDebugPrintf(CT_ERR, "__CtDBGrpSetCtMemberCnt() : Get Group's Member Count QUERY ERROR \n");
    return FALSE;
  }
  if (Db2Query("update groups set members = %d where id = %d and devtype=%d", n, key, devtype) <
      0) {
    SysDebugPrintf(CT_ERR, "__CtDBGrpSetCtMemberCnt() : Set Group's Member Count QUERY ERROR \n");
    return FALSE;
  }
  return TRUE;
}

// Commit, recount (committed when it succeeded) and report.
void FinishChange(int key, int devtype, CtDbNotifyCallback cb, void* user, BOOL cancelled) {
  // The membership changes are committed first, so a failing recount cannot undo them. After a
  // cancel the changes made so far stay and are counted too, and the callback hears of the cancel
  // whatever the recount gave.
  Db2Commit();
  BOOL counted = SetMemberCnt(key, devtype);
  if (counted) Db2Commit();
  if (cb != nullptr)
    cb(user, cancelled ? CT_DB_OP_GRP_USER_CANCEL
             : counted ? CT_DB_OP_SUCCESS
                       : CT_DB_OP_GRP_ADD_MEMBER_FAIL);
}

// The first SIM position whose mark is one of a or b; -1 when none.
int FirstMarkedSim(UINT8 a, UINT8 b) {
  // In grpMarks the index is the contact's id, which for SIM contacts is also the position on the
  // SIM. The search ends at the SIM's record count or at the end of the array, whichever comes
  // first.
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr) return -1;
  int n = st->simInfo[CT_SIM_ADN].recordCount;
  for (int i = 0; i < n && i < CT_RECORD_CNT_MAX; i++)
    if (gCtSvcInfo.grpMarks[i] == a || gCtSvcInfo.grpMarks[i] == b) return i;
  return -1;
}

// Starts a SIM membership change at the first marked contact. The caller must have filled grpMarks
// before. Without a matching mark it returns FALSE, sends no event and registers no callback.
BOOL StartSimChange(int key, int event, UINT8 a, UINT8 b, CtDbNotifyCallback cb, void* user) {
  gCtSvcInfo.simGroupInWork = key;
  int pos = FirstMarkedSim(a, b);
  if (pos < 0) return FALSE;
  gCtSvcInfo.singleContact = 0;
  CtSimEventHandler(event, pos);
  if (cb != nullptr) CtDbRegisterNotifyCb(cb, user);
  return TRUE;
}

// One slice of the change that CtDbGrpChangeCtMemberEx2 set up. The position and the group live in
// grpBatch between ticks, and the timer parameter carries the caller's user pointer.
void __CtDbGrpChangeCtMemberEx2TimerCb(HTimer hTimer, ULONG param) {
  CtGrpBatch& b = gCtSvcInfo.grpBatch;
  void* user = reinterpret_cast<void*>(param);
  // A cancel only clears the flag, so it takes effect here at the start of the next tick; a slice
  // already running is not interrupted.
  if (!b.running) {
    WmDeleteTimer(hTimer);
    FinishChange(b.group, b.devtype, b.callback, user, TRUE);
    return;
  }
  int changes = 0;
  while (b.nextId < CT_RECORD_CNT_MAX) {
    // The position moves on before the mark is looked at, so the next tick goes on with the
    // following id and no contact is handled twice.
    int id = b.nextId++;
    UINT8 m = gCtSvcInfo.grpMarks[id];
    if (m == CT_MARK_JOIN)
      AddCtMemberPhone(b.group, id);
    else if (m == CT_MARK_LEAVE)
      DeleteCtMemberPhone(b.group, id);
    else
      continue;
    // Only joins and leaves count, not skipped ids. With 250 marks the ticks make 100, 100 and 50
    // changes, and the third also finishes. When the 100th change falls on the last id, the timer
    // is not started again and the loop ends directly.
    if (++changes == kBatchChanges && b.nextId < CT_RECORD_CNT_MAX) {
      WmCancelTimer(hTimer);
      WmStartTimer(hTimer, 1, __CtDbGrpChangeCtMemberEx2TimerCb, param);
      return;
    }
  }
  WmDeleteTimer(hTimer);
  b.hTimer = INVALID_HOBJ;
  FinishChange(b.group, b.devtype, b.callback, user, FALSE);
  b.running = 0;
}

}  // namespace

// Applies a whole selection in one call. marks must have CT_RECORD_CNT_MAX entries, since that
// many bytes are copied whatever the number selected. For a phone group the callback runs before
// the return.
BOOL CtDbGrpChangeCtMemberEx(int key, CtDeviceType devtype, const UINT8* marks,
                             CtDbNotifyCallback cb, void* user) {
  if (marks == nullptr || key < 0) return FALSE;
  std::memcpy(gCtSvcInfo.grpMarks, marks, CT_RECORD_CNT_MAX);
  if (devtype == CT_USE_TYPE_SIM)
    return StartSimChange(key, 28, CT_MARK_JOIN, CT_MARK_LEAVE, cb, user);
  int changed = 0, stays = 0;
  for (int id = 0; id < CT_RECORD_CNT_MAX; id++) {
    UINT8 m = gCtSvcInfo.grpMarks[id];
    if (m == CT_MARK_JOIN) {
      AddCtMemberPhone(key, id);
      changed++;
    } else if (m == CT_MARK_LEAVE) {
      DeleteCtMemberPhone(key, id);
      changed++;
    } else if (m == CT_MARK_STAY) {
      stays++;
    }
  }
  // A selection without joins or leaves is accepted only if its stay marks match the number of
  // members in the database; otherwise FALSE is returned and the callback is not called.
  if (changed == 0 && stays != GetMemberCnt(key, devtype)) return FALSE;
  FinishChange(key, devtype, cb, user, FALSE);
  return TRUE;
}

// Runs a large phone selection in timer slices. SIM groups and counts up to 100 go to
// CtDbGrpChangeCtMemberEx, where the callback may run before this function returns; above that it
// runs later, from the timer. The sliced path needs a current event handler.
BOOL CtDbGrpChangeCtMemberEx2(int key, CtDeviceType devtype, const UINT8* marks, int count,
                              CtDbNotifyCallback cb, void* user) {
  if (devtype == CT_USE_TYPE_SIM || count <= kBatchChanges)
    return CtDbGrpChangeCtMemberEx(key, devtype, marks, cb, user);
  if (marks == nullptr || key < 0 || WmGetCurrentEventHandler() == INVALID_HOBJ) return FALSE;
  std::memcpy(gCtSvcInfo.grpMarks, marks, CT_RECORD_CNT_MAX);
  // The whole batch state is filled in before the timer starts, because the timer callback reads
  // everything but the user pointer from it. There is one such state, so it describes a single
  // batch at a time.
  CtGrpBatch& b = gCtSvcInfo.grpBatch;
  b.group = key;
  b.callback = cb;
  b.devtype = devtype;
  b.nextId = 0;
  b.running = 1;
  b.hTimer = WmCreateTimer("GrpChangeCtMember");
  if (b.hTimer == INVALID_HOBJ) {
    NEVER_GET_HERE();
    b.running = 0;
    return FALSE;
  }
  WmStartTimer(b.hTimer, 1, __CtDbGrpChangeCtMemberEx2TimerCb, reinterpret_cast<ULONG>(user));
  return TRUE;
}

// Only asks for the stop; the next timer tick finishes the batch and reports the cancel. The
// return value is FALSE in every case and says nothing about whether a batch was running.
BOOL CtDbGrpCancelChangeCtMemberEx2() {
  gCtSvcInfo.grpBatch.running = 0;
  return FALSE;
}

// Takes the selected contacts out of a group. Here both a join and a stay mark mean that the
// contact is selected and has to go, while a leave mark is passed over, unlike in
// CtDbGrpChangeCtMemberEx. With nothing selected it returns FALSE without a callback.
BOOL CtDbGrpRemoveCtMemberEx(int key, CtDeviceType devtype, const UINT8* marks,
                             CtDbNotifyCallback cb, void* user) {
  if (marks == nullptr || key < 0) return FALSE;
  std::memcpy(gCtSvcInfo.grpMarks, marks, CT_RECORD_CNT_MAX);
  if (devtype == CT_USE_TYPE_SIM)
    return StartSimChange(key, 29, CT_MARK_JOIN, CT_MARK_STAY, cb, user);
  int marked = 0;
  for (int id = 0; id < CT_RECORD_CNT_MAX; id++)
    if (gCtSvcInfo.grpMarks[id] == CT_MARK_JOIN || gCtSvcInfo.grpMarks[id] == CT_MARK_STAY) {
      DeleteCtMemberPhone(key, id);
      marked++;
    }
  if (marked == 0) return FALSE;
  FinishChange(key, devtype, cb, user, FALSE);
  return TRUE;
}

BOOL CtDbGrpDeleteCtMember(int cid, int key, CtDeviceType devtype) {
  if (!ASSERT_TEXT(cid >= 0, "cid >= 0") || !ASSERT_TEXT(key >= 0, "key >= 0") ||
      !CheckDevtype(devtype))
    return FALSE;
  if (devtype == CT_USE_TYPE_SIM) {
    // cid indexes grpMarks just below, so it has to be within the array.
    if (cid >= CT_RECORD_CNT_MAX) return FALSE;
    gCtSvcInfo.simGroupInWork = key;
    // Tells the SIM side that one contact is meant, where the selections set 0. Event 28 is the
    // one the selections use as well, so the mark must be set before it is sent.
    gCtSvcInfo.singleContact = 1;
    gCtSvcInfo.grpMarks[cid] = CT_MARK_LEAVE;
    CtSimEventHandler(28, cid);
    return TRUE;
  }
  if (!DeleteCtMemberPhone(key, cid)) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbGrpDeleteCtMemberPhone() :__CtDbGrpAddCtMemberPhone() ERROR %s(%d) \n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  // No recount is needed after a single change, since DeleteCtMemberPhone has already adjusted the
  // counters by one.
  Db2Commit();
  return TRUE;
}

// Empties a group but keeps the group itself. A phone group is done with two statements; for a SIM
// group the members are marked from the database and the change on the SIM is started.
BOOL CtDbGrpDeleteCtMemberAll(int key, CtDeviceType devtype) {
  if (!ASSERT_TEXT(key >= 0, "key >= 0") || !CheckDevtype(devtype)) return FALSE;
  if (devtype == CT_USE_TYPE_PHONE) {
    if (Db2Query("update contact set group%d = 0 where devtype=%d ", key, 0) < 0) {
      SysDebugPrintf(CT_ERR,
                     "CtDbGrpDeleteCtMemberAll() : Update contact's groupinfo QUERY ERROR \n");
      return FALSE;
    }
    // With every member gone the counters are simply set to zero, which avoids a ChangeMember call
    // for each contact.
    if (Db2Query("update groups set members = 0, members_has_phone = 0, members_has_email = 0, "
                 "members_has_phone_email = 0, members_has_homepage = 0, "
                 "members_has_postal_address = 0 where id = %d "
                 "and devtype = %d",
                 key, 0) < 0) {
      SysDebugPrintf(CT_ERR, "CtDbGrpDeleteCtMemberAll() : Update Group's member QUERY ERROR \n");
      return FALSE;
    }
    Db2Commit();
    return TRUE;
  }
  // Old marks of an earlier selection must be cleared first, or those contacts would be treated as
  // part of this change.
  std::memset(gCtSvcInfo.grpMarks, 0, sizeof gCtSvcInfo.grpMarks);
  int rc = Db2Query("select id from contact where group%d = 1 and devtype!=%d", key, 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbGrpCheckFieldDeletedSim() 1st Query Error \n");
    return FALSE;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "__CtDbGrpCheckFieldDeletedSim() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
    int id = CtColInt(0);
    if (id < 0) {
      Db2Rollback();
      return FALSE;
    }
    if (id < CT_RECORD_CNT_MAX) gCtSvcInfo.grpMarks[id] = CT_MARK_LEAVE;
  }
  // The result set is released and the transaction ended before the SIM side is started.
  Db2ClearRow();
  Db2Commit();
  gCtSvcInfo.simGroupInWork = key;
  gCtSvcInfo.singleContact = 0;
  const int first = FirstMarkedSim(CT_MARK_LEAVE, CT_MARK_LEAVE);
  // An empty group has no mark, so no event is sent and the call still succeeds.
  if (first >= 0) CtSimEventHandler(28, first);
  return TRUE;
}

// Membership is held in the columns group0 to group9, so a key above 9 would name a column that
// does not exist.
BOOL CtDbGrpIsCtMember(int cid, int key, CtDeviceType devtype) {
  if (cid < 0 || key < 0 || key > 9) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  // The query selects the group column itself, not a count: the single number read back is the
  // contact's 0 or 1 for this group.
  int v = Db2QueryRecordCount("select group%d from contact where devtype=%d and id = %d", key,
                              (int)devtype, cid);
  if (v < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGrpIsCtMember() : Update contact's groupinfo QUERY ERROR \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  Db2Commit();
  return v > 0;
}

// Brings the database in line with a SIM contact's new groups. bJoinGroup must have ten entries,
// one per group column. A contact without a join or leave mark is not written, and the call still
// succeeds.
BOOL CtDbGrpUpdateCtMemberSim(int key, int cid, const int* bJoinGroup) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(cid >= 0, "cid >= 0");
  ASSERT_TEXT(bJoinGroup != nullptr, "bJoinGroup != NULL");
  if (key < 0 || key > 9 || cid < 0 || cid >= CT_RECORD_CNT_MAX || bJoinGroup == nullptr)
    return FALSE;
  CtGrpMemberInfo info;
  if (!GetMemberInfo(cid, CT_RECORD_TYPE_ADN, &info)) return FALSE;
  UINT8 mark = gCtSvcInfo.grpMarks[cid];
  if (mark == CT_MARK_JOIN || mark == CT_MARK_LEAVE) {
    CtQueryBegin("update contact set ");
    // All ten columns are written from bJoinGroup, while the condition checks only the group being
    // changed. For contact 7 joining group 3 it ends in "where id = 7 and devtype = 1 and group3 =
    // 0", so a contact already in group 3 gives no row.
    for (int g = 0; g < 10; g++)
      CtQueryAppend("group%d = %d%s", g, bJoinGroup[g] ? 1 : 0, g < 9 ? ", " : "");
    CtQueryAppend(" where id = %d and devtype = 1 and group%d = %d", cid, key,
                  mark == CT_MARK_JOIN ? 0 : 1);
    int rc = CtQueryRun();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR,
                     "CtDbGrpUpdateCtMemberSim() : Contact's GroupInfo Update QUERY ERROR \n");
      return FALSE;
    }
    // The counters move only when a row was changed, so repeating the same update does not count
    // the contact twice.
    if (rc > 0 && !ChangeMember(key, 1, &info, mark == CT_MARK_JOIN ? +1 : -1)) {
      SysDebugPrintf(CT_ERR, mark == CT_MARK_JOIN
                                 ? "CtDbGrpUpdateCtMemberSim() : __CtDbGrpAddMember()  ERROR \n"
                                 : "CtDbGrpUpdateCtMemberSim() : __CtDbGrpDeleteMember() ERROR \n");
      return FALSE;
    }
  }
  Db2Commit();
  return TRUE;
}

// Takes a SIM contact out of all groups at once. bJoinGroup holds the groups it belonged to,
// because the columns are emptied without being read.
BOOL CtDbGrpDeleteCtMemberSim(int cid, const int* bJoinGroup) {
  ASSERT_TEXT(cid >= 0, "cid >= 0");
  ASSERT_TEXT(bJoinGroup != nullptr, "bJoinGroup != NULL");
  if (cid < 0 || bJoinGroup == nullptr) return FALSE;
  CtGrpMemberInfo info;
  if (!GetMemberInfo(cid, CT_RECORD_TYPE_ADN, &info)) return FALSE;
  if (Db2Query("update contact set group0 = 0, group1 = 0, group2 = 0, group3 = 0, group4 = 0, "
               "group5 = 0, group6 = 0, "
               "group7 = 0, group8 = 0, group9 = 0 where devtype = 1 and id = %d",
               cid) < 0) {
    SysDebugPrintf(CT_ERR,
                   "CtDbGrpDeleteCtMemberSim() : Update contact's groupinfo QUERY ERROR \n");
    return FALSE;
  }
  // Each former group loses one member in its counters. All of it is committed together at the
  // end, so a failure on the way returns before the commit.
  for (int k = 0; k < 10; k++)
    if (bJoinGroup[k] == 1 && !ChangeMember(k, 1, &info, -1)) return FALSE;
  Db2Commit();
  return TRUE;
}
