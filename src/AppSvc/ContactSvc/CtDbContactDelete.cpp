// Contact rows of the contacts database, the deleting side: one contact
// (phone contacts here, SIM-side entries through the SIM phonebook), all
// contacts of a store with the phone side's clean-up actions, and batches
// of phone contacts through the record interface.
//
// Relies on the SQL layer and the database kit's cursors, the service
// state, speed dial, the SIM phonebook and the change logs.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "TimeMgr.h"

// The call log drops the names it took from the contacts of one store.
void __CtClogDeleteAllCallLogNameByStorage(ClogStorageType storage) {
  ClogDeleteAllCallLogNameByStorage(storage);
}

namespace {

CtDbNotifyCallback gCtDbNotifyCallback = nullptr;
void* gObject = nullptr;
CtDeleteAllCallback gCtDeleteAllCallback = nullptr;
int gActionCount = 0;

void AddPhoneCount(int delta) {
  if (gCtSvcInfo.recordCount[CT_CNT_PHONE] >= 0) {
    gCtSvcInfo.recordCount[CT_CNT_PHONE] += delta;
    if (gCtSvcInfo.recordCount[CT_CNT_PHONE] < 0) gCtSvcInfo.recordCount[CT_CNT_PHONE] = 0;
  }
}

enum DeleteKind { DELETE_FULL, DELETE_PHONE_SIDE };

BOOL DeletePhone(int key, DeleteKind kind) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  if (!__CtDbCtGetBeforeImage(key, CT_RECORD_TYPE_PHONE)) {
    SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): key=%d\n", key);
    SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): __CtDbCtGetBeforeImage() Error %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  CtAnnivInfo anniv;
  BOOL linked = FALSE;
  if (kind == DELETE_FULL) {
    auto* local = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
    if (local == nullptr) return FALSE;
    BOOL ok = _CtDbCtGetRecord(key, CT_RECORD_TYPE_PHONE, local);
    if (ok) linked = __CtAppSetAnnivInfo(local, &anniv);
    CT_FREE(local);
    if (!ok) return FALSE;
  }
  int rc = Db2Query("delete from contact where id = %d and devtype=%d", key, 0);
  if (rc >= 0) rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", key, 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): QUERY Error(%d) %s:%d\n", rc, __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  // The row, its lines, the counters and the id go in one transaction, so
  // that a failure leaves the contact whole.
  CtRecord* before = &gCtSvcInfo.beforeImage;
  if (!CtDbCtLowerGroupCounters(before)) {
    SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): __CtDbCtDeleteGrpMember() Error(%d) %s:%d\n", 0,
                   __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  if (!EDBReturnSerial("contact", key)) {
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  AddPhoneCount(-1);
  if (!CtDbSdDeleteRecordsByCid(key, CT_RECORD_TYPE_PHONE)) {
    SysDebugPrintf(CT_ERR, "CtDbSdDeleteRecordsByCid() Error : %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  if (kind == DELETE_FULL && linked && gCtAnnivCallback != nullptr)
    gCtAnnivCallback(CT_ANNIV_DELETE_RECORD, &anniv);
  if (CtSmlReady(kind == DELETE_FULL ? "__CtDbDeletePhone" : "__CtDbDeletePhoneOnlyPhoneSide")) {
    smlupdateNotifyDeleteItem(0, (INT16)key, 1, 0);
    smlupdateSaveMapTable();
  }
  if (kind == DELETE_FULL) {
    if (AS_CtSvc_DeviceDelete(key, 0) == 1)
      SysDebugPrintf(
          CT_CODE, "__CtDbDeletePhone(): TEST_ASYNC: AS_CtSvc_DeviceDelete (DELETE, %d) Success\n",
          key);
    else
      SysDebugPrintf(CT_CODE,
                     "__CtDbDeletePhone(): TEST_ASYNC: AS_CtSvc_DeviceDelete (DELETE, %d) Failed\n",
                     key);
  }
  __CtDbCtDeleteClogName(before, nullptr);
  CtSvcResetNTouchBirthdayWidget();
  CtSvcResetNTouchTopNWidget();
  SysDebugPrintf(CT_CODE, "FrSvcCtDeleteRecord key=%d\n", key);
  return TRUE;
}

BOOL SubmitSimDelete(int key, CtRecordType type) {
  int file = type == CT_RECORD_TYPE_ADN   ? CT_SIM_ADN
             : type == CT_RECORD_TYPE_FDN ? CT_SIM_FDN
                                          : CT_SIM_MSISDN;
  int command = type == CT_RECORD_TYPE_ADN ? 6 : type == CT_RECORD_TYPE_FDN ? 7 : 50;
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  if (sim == nullptr) return FALSE;
  std::memset(sim, 0, sizeof *sim);
  CtSimGetRecord(file, key, sim);
  BOOL ok = CtSimRequest(command, key, sim) != 0;
  CT_FREE(sim);
  return ok;
}

}  // namespace

BOOL __CtDbCtDeleteClogName(const CtRecord* pDeleted, const CtRecord*) {
  if (!REQUIRE_TEXT(pDeleted != nullptr, "pDeleteRecord != NULL")) return FALSE;
  CtCallCtCallbacks(pDeleted, nullptr, CT_MANIPULATE_DELETE);
  return TRUE;
}

BOOL CtDbCtDeleteEx(int key, CtRecordType type, CtDbNotifyCallback callback, void* pUserData) {
  ASSERT_TEXT(type > CT_RECORD_TYPE_NONE && type < CT_RECORD_TYPE_END,
              "recordType > CT_RECORD_TYPE_NONE &&recordType < CT_RECORD_TYPE_END");
  switch (type) {
    case CT_RECORD_TYPE_PHONE: {
      BOOL ok = DeletePhone(key, DELETE_FULL);
      SysDebugPrintf(CT_CODE, "CtDbCtDeleteEx : __CtDbDeletePhone(key) result = %d\n", ok);
      if (callback != nullptr) callback(pUserData, ok ? CT_DB_OP_SUCCESS : CT_DB_OP_CT_DELETE_FAIL);
      return ok;
    }
    case CT_RECORD_TYPE_ADN:
    case CT_RECORD_TYPE_FDN:
    case CT_RECORD_TYPE_MSISDN:
      CtDbRegisterNotifyCb(callback, pUserData);
      return SubmitSimDelete(key, type);
    default:
      NEVER_GET_HERE();
      return TRUE;
  }
}

BOOL CtDbCtDelete(int key, CtRecordType type) {
  if (key < 0 || type < CT_RECORD_TYPE_PHONE || type > CT_RECORD_TYPE_FDN) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  switch (type) {
    case CT_RECORD_TYPE_PHONE:
      if (!DeletePhone(key, DELETE_FULL)) {
        SysDebugPrintf(CT_ERR, "CtDBCtDelete(): _CtDbDeletePhone() ERROR\n");
        return FALSE;
      }
      return TRUE;
    case CT_RECORD_TYPE_ADN:
    case CT_RECORD_TYPE_FDN:
      return SubmitSimDelete(key, type);
    default:
      NEVER_GET_HERE();
      return TRUE;
  }
}

BOOL CtDbCtDeleteOnlyPhoneSide(int key) {
  if (key < 0) {
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  if (!DeletePhone(key, DELETE_PHONE_SIDE)) {
    CtDbReportSimResult(CT_DB_OP_CT_DELETE_FAIL);
    SysDebugPrintf(CT_ERR, "CtDBCtDelete(): _CtDbDeletePhone() ERROR\n");
    return FALSE;
  }
  return TRUE;
}

// ---- Deleting all contacts ----

BOOL CtRegisterDeleteAllNotifyCallback(CtDbNotifyCallback callback, void* pUserData) {
  gCtDbNotifyCallback = callback;
  gObject = pUserData;
  SysDebugPrintf(CT_CODE, "CtRegisterDeleteAllNotifyCallback()\n");
  return TRUE;
}

BOOL CtRegisterDeleteAllCallback(CtDeleteAllCallback callback) {
  gCtDeleteAllCallback = callback;
  SysDebugPrintf(CT_CODE, "CtRegisterDeleteAllCallback()\n");
  return TRUE;
}

namespace {

// One clean-up action of the phone delete-all; FALSE when it failed.
BOOL DeleteAllAction(int action) {
  ULONG start = TmGetElapsedTime();
  BOOL ok = TRUE;
  switch (action) {
    case 0:
      if (CtQueryRunText("truncate phoneline") < 0) {
        SysDebugPrintf(CT_ERR, "__CtSvcDeleteAllPhoneCb() : truncate phoneline Query Error %s:%d\n",
                       __FILE__, __LINE__);
        ok = FALSE;
      }
      break;
    case 1:
      if (CtQueryRunText(
              "update groups set members = 0, members_has_phone = 0, members_has_email = 0, "
              "members_has_phone_email = 0, members_has_homepage = 0, members_has_postal_address = "
              "0 "
              "where devtype = 0") < 0) {
        SysDebugPrintf(CT_ERR, "__CtSvcDeleteAllPhoneCb() : Query Error %s:%d\n", __FILE__,
                       __LINE__);
        ok = FALSE;
      }
      break;
    case 2:
      if (!_CtDbSdDeleteRecordAllPhone()) {
        SysDebugPrintf(CT_ERR,
                       "__CtSvcDeleteAllPhoneCb() : _CtDbSdDeleteRecordAllPhone()  Error %s:%d\n",
                       __FILE__, __LINE__);
        ok = FALSE;
      }
      break;
    case 3:
      if (!EDBRefillSerial("contact", 0, CT_RECORD_CNT_MAX - 1)) {
        SysDebugPrintf(CT_ERR, "__CtSvcDeleteAllPhoneCb() : EDBRefillSerial()  Error %s:%d\n",
                       __FILE__, __LINE__);
        ok = FALSE;
      } else {
        Db2Commit();
      }
      break;
    case 4:
      __CtClogDeleteAllCallLogNameByStorage(CLOG_STORAGE_PHONE);
      break;
    case 5:
      CtCallCtCallbacks(nullptr, nullptr, CT_MANIPULATE_DELETE_ALL_IN_PHONE);
      if (gCtAnnivCallback != nullptr) gCtAnnivCallback(CT_ANNIV_DELETE_ALL_RECORD, nullptr);
      CtSvcResetNTouchBirthdayWidget();
      CtSvcResetNTouchTopNWidget();
      break;
    case 6:
      if (_smlTaskGetIsSyncTaskInit() == 1) {
        if (PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) == PSV_NET_APP_EX_SYNC_MODE) {
          smlSendMessage(141, 0, 0);
        } else if (smlupdateLoadMapTable() == 0) {
          smlupdateNotifyDeleteAllItem(0, 1);
          smlupdateSaveMapTable();
        }
      } else {
        SysDebugPrintf(CT_CODE, "[__CtSvcDeleteAllPhone] _smlTaskGetIsSyncTaskInit() == FALSE\n");
      }
      break;
    case 7:
      _CtDbRestoreAdnRecords2DB();
      break;
    default:
      break;
  }
  SysDebugPrintf(CT_TIME, "__CtSvcDeleteAllPhoneCb: action %d time=%d\n", action,
                 (int)(TmGetElapsedTime() - start));
  return ok;
}

void __CtSvcDeleteAllPhoneCb(int, int action) {
  if (DeleteAllAction(action)) {
    gActionCount = action + 1;
    SysDebugPrintf(CT_CODE, "[CTSVC]__CtSvcDeleteAllPhone: gActionCount == %d \n", gActionCount);
  }
}

BOOL __CtSvcDeleteAllPhone() {
  gActionCount = 0;
  if (CtQueryRunText("truncate contact") < 0) {
    SysDebugPrintf(CT_ERR, "__CtSvcDeleteAllPhone() : truncate contact Query Error %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  for (int k = 0; k < 8; k++) __CtSvcDeleteAllPhoneCb(-1, gActionCount);
  gCtSvcInfo.recordCount[CT_CNT_PHONE] = 0;
  if (gCtDbNotifyCallback != nullptr) {
    CtDbNotifyCallback cb = gCtDbNotifyCallback;
    void* user = gObject;
    gCtDbNotifyCallback = nullptr;
    gObject = nullptr;
    cb(user, CT_DB_OP_SUCCESS);
  }
  SysDebugPrintf(CT_CODE,
                 "[CTSVC]__CtSvcDeleteAllPhone: All Actions were done completely=========== \n");
  return TRUE;
}

}  // namespace

BOOL CtDbCtDeleteAllEx(CtViewStorage storage, CtDbNotifyCallback callback, void* pUserData) {
  if (!ASSERT_TEXT(storage < VIEW_END, "viewType < VIEW_END") || storage < VIEW_IN_ALL)
    return FALSE;
  switch (storage) {
    case VIEW_IN_ALL:
      if (!__CtSvcDeleteAllPhone()) {
        if (callback != nullptr) callback(pUserData, CT_DB_OP_CT_DELETE_ALL_FAIL);
        return FALSE;
      }
      if (callback != nullptr) CtDbRegisterNotifyCb(callback, pUserData);
      return CtSimRequest(8, 0, nullptr) != 0;
    case VIEW_IN_PHONE: {
      if (callback != nullptr) CtRegisterDeleteAllNotifyCallback(callback, pUserData);
      BOOL ok = __CtSvcDeleteAllPhone();
      if (!ok && gCtDbNotifyCallback != nullptr) {
        CtDbNotifyCallback cb = gCtDbNotifyCallback;
        void* user = gObject;
        gCtDbNotifyCallback = nullptr;
        gObject = nullptr;
        cb(user, CT_DB_OP_CT_DELETE_ALL_FAIL);
      }
      if (AS_CtSvc_DeviceMarkDeleteAll() != 1)
        SysDebugPrintf(CT_CODE,
                       "__CtSvcDeleteAllPhone(): TEST_ASYNC: AS_CtSvc_DeviceMarkDeleteAll - "
                       "DELETE_ALL failed\n");
      return ok;
    }
    default:
      if (callback != nullptr) CtDbRegisterNotifyCb(callback, pUserData);
      CtSimRequest(8, 0, nullptr);
      return FALSE;
  }
}

BOOL CtDbCtDeleteAll(CtViewStorage storage) {
  if (!ASSERT_TEXT(storage < VIEW_END, "ViewType < VIEW_END") || storage < VIEW_IN_ALL)
    return FALSE;
  switch (storage) {
    case VIEW_IN_PHONE: {
      BOOL ok = __CtSvcDeleteAllPhone();
      if (ok && AS_CtSvc_Cleanup() == 0)
        SysDebugPrintf(CT_CODE, "CtDbCtDeleteAll() : AS_CtSvc_DeleteAll Err\n");
      return ok;
    }
    case VIEW_IN_SIM:
      CtSimRequest(8, 0, nullptr);
      return FALSE;
    default:
      if (!__CtSvcDeleteAllPhone()) {
        SysDebugPrintf(CT_ERR, "CtDbCtDeleteAll() : __CtSvcDeleteAllPhone()  Error %s:%d\n",
                       __FILE__, __LINE__);
        return FALSE;
      }
      return CtSimRequest(8, 0, nullptr) != 0;
  }
}

// ---- Batches of phone contacts ----

namespace {

void ShortRecordOfRow(const unsigned char* img, CtRecord* r) {
  std::memset(r, 0, sizeof *r);
  r->index = (INT16)(img[ctimg::ID] | (img[ctimg::ID + 1] << 8));
  r->recordType = (CtRecordType)(INT8)img[ctimg::DEVTYPE];
  for (int i = 0; i < 5; i++) {
    CtCopy(r->phoneInfo[i].szNumber, 42,
           reinterpret_cast<const char*>(img + ctimg::PHONES + 43 * i));
    r->phoneInfo[i].phoneType = (CtPhoneType)(INT8)img[ctimg::PHONES + 43 * i + 42];
  }
  CtCopy(r->szDisplayName, 151, reinterpret_cast<const char*>(img + ctimg::NAMES + 2 * 151));
  CtCopy(r->szImage, 257, reinterpret_cast<const char*>(img + ctimg::FILES + 3 * 301));
}

int Le(const unsigned char* p, int n) {
  int v = 0;
  for (int k = n - 1; k >= 0; k--) v = (v << 8) | p[k];
  return v;
}
void PutLe(unsigned char* p, int n, int v) {
  for (int k = 0; k < n; k++) p[k] = (unsigned char)((unsigned)v >> (8 * k));
}

}  // namespace

BOOL __CtDbCtDeleteClogNameByDbApi(const void* row) {
  if (!REQUIRE_TEXT(row != nullptr, "pDbapi != NULL")) return FALSE;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  ShortRecordOfRow(static_cast<const unsigned char*>(row), r);
  BOOL ok = __CtDbCtDeleteClogName(r, nullptr);
  CT_FREE(r);
  return ok;
}

int CtDbCtDeletePhoneBulk(int size) {
  ASSERT_TEXT(size > 0, "size > 0");
  unsigned char* rows =
      size > 0 ? static_cast<unsigned char*>(CT_ALLOC((size_t)size * CT_ROW_IMAGE_SIZE)) : nullptr;
  if (rows == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtDeletePhoneBulk() : Invalid Arguments Type!!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return -1;
  }
  unsigned char* ids = static_cast<unsigned char*>(CT_ALLOC((size_t)size * 28));
  if (ids == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtDeletePhoneBulk() : MemAllocate Fail!!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    CT_FREE(rows);
    return -1;
  }
  std::memset(ids, 0, (size_t)size * 28);
  iSQL* db = EDBGetHandleForDBAPI();
  auto fail = [&](const char* line) {
    if (line != nullptr) SysDebugPrintf(CT_ERR, "%s", line);
    if (db != nullptr) DB_Trans_Abort(db);
    CT_FREE(rows);
    CT_FREE(ids);
    return -1;
  };
  if (db == nullptr || DB_Trans_Begin(db) != DBKIT_OK)
    return fail("CtDbCtDeletePhoneBulk() : DB_Trans_Begin() \n");
  DB_FILTER phone{};
  phone.nFields = 1;
  phone.columns[0] = "devtype";
  DB_FieldValue(&phone.values[0], DBKIT_TYPE_INT, 0, nullptr, 0);
  int err = 0;
  DB_CURSOR* c = DB_Cursor_Open(db, "contact", "contact_idx1", nullptr, nullptr, &phone, &err);
  if (c == nullptr) return fail("CtDbCtDeletePhoneBulk() : DB_Cursor_Open() Error \n");
  int members[10][6] = {};
  int n = 0;
  while (n < size) {
    unsigned char* img = rows + (size_t)n * CT_ROW_IMAGE_SIZE;
    int rc = DB_Cursor_Read(c, img, CT_ROW_IMAGE_SIZE);
    if (rc == DBKIT_DONE) break;
    if (rc != DBKIT_ROW) {
      DB_Cursor_Close(c);
      return fail("CtDbCtDeletePhoneBulk() : DB_Cursor_Open() Error \n");
    }
    PutLe(ids + 28 * n, 4, (INT16)Le(img + ctimg::ID, 2));
    for (int g = 0; g < 10; g++)
      if (img[ctimg::GROUPS + g] != 0) {
        members[g][0]++;
        for (int f = 0; f < 5; f++)
          if (img[ctimg::HAS + f] != 0) members[g][f + 1]++;
      }
    if (DB_Cursor_Remove(c) != DBKIT_OK) {
      DB_Cursor_Close(c);
      return fail("CtDbCtDeletePhoneBulk() : DB_Cursor_Remove() Error \n");
    }
    n++;
  }
  if (DB_Cursor_Close(c) != DBKIT_OK)
    return fail("CtDbCtDeletePhoneBulk() : DB_Cursor_Close() Error \n");
  for (int k = 0; k < n; k++)
    if (Db2Query("delete from phoneline where cid = %d and devtype=%d", Le(ids + 28 * k, 4), 0) < 0)
      return fail(nullptr);
  static const char* const kCounters[6] = {"members",
                                           "members_has_phone",
                                           "members_has_email",
                                           "members_has_phone_email",
                                           "members_has_homepage",
                                           "members_has_postal_address"};
  for (int g = 0; g < 10; g++) {
    if (members[g][0] == 0) continue;
    CtQueryBegin("update groups set ");
    for (int f = 0; f < 6; f++)
      CtQueryAppend("%s = %s - %d%s", kCounters[f], kCounters[f], members[g][f], f < 5 ? ", " : "");
    CtQueryAppend(" where id = %d and devtype = 0", g);
    if (CtQueryRun() < 0) return fail("_CtDbCtDeletePhoneBulk() : DB_Cursor_Open() Error \n");
  }
  DB_CURSOR* serial = DB_Cursor_Open(db, "idx_contact", nullptr, nullptr, nullptr, nullptr, &err);
  if (serial == nullptr) return fail("_CtDbCtDeletePhoneBulk() : DB_Cursor_Insert() Error \n");
  for (int k = 0; k < n; k++)
    if (DB_Cursor_Insert(serial, ids + 28 * k, 28) != DBKIT_OK) {
      DB_Cursor_Close(serial);
      return fail("_CtDbCtDeletePhoneBulk() : DB_Cursor_Insert() Error \n");
    }
  DB_Cursor_Close(serial);
  if (DB_Trans_Commit(db) != DBKIT_OK)
    return fail("_CtDbCtDeletePhoneBulk() : DB_Trans_Commit() Error \n");
  AddPhoneCount(-n);
  if (CtSmlReady("CtDbCtDeletePhoneBulk")) {
    for (int k = 0; k < n; k++) smlupdateNotifyDeleteItem(0, (INT16)Le(ids + 28 * k, 4), 1, 0);
    smlupdateSaveMapTable();
  }
  for (int k = 0; k < n; k++) {
    int id = Le(ids + 28 * k, 4);
    __CtDbCtDeleteClogNameByDbApi(rows + (size_t)k * CT_ROW_IMAGE_SIZE);
    SysDebugPrintf(CT_CODE, "FrSvcCtDeleteRecord key=%d\n", id);
    if (!CtDbSdDeleteRecordsByCid(id, CT_RECORD_TYPE_PHONE))
      SysDebugPrintf(CT_ERR, "CtDbCtDeletePhoneBulk() : CtDbSdDeleteRecordsByCid() Error \n");
  }
  CT_FREE(rows);
  CT_FREE(ids);
  CtSvcResetNTouchBirthdayWidget();
  CtSvcResetNTouchTopNWidget();
  return n;
}
