// Result-set views of the contacts database: windowed cursors over the
// contact, group and speed-dial tables. A view keeps the key list of its
// query (ids and device types, in list order) in the kit's stored result
// and reads whole rows by key for the window on screen, into a record
// cache; through a view records are read, changed and deleted, and the
// place of a record or a typed name in the view's order is found.
//
// Views talk to the database kit's bound statements directly (only the
// connection comes from the SQL layer); the searches use the SQL layer's
// bound statements. Relies on the NV items, the stores' accessibility,
// the watchdog pause and the contact, group and speed-dial writers.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

namespace {

struct RsvEntry {
  BOOL bUsed;
  char tableName[64];
  char indexName[64];
  char orderBy[64];
  UINT8 viewFlag;
  char expr[1024];
  UINT16 winsize;
  UINT16 recCnt;
  UINT16 cursorPos;
  BOOL bCache;
  CtRecord* recCache;
  UINT16 cachedCnt;
  CtDbRsViewNotifyCallback notifyCb;
  int notifyUserData;
  iSQL_BSTMT* keyStmt;
  iSQL_BIND* keyBindParam;
  iSQL_BIND* keyBindRes;
  iSQL_RES* keyRes;
  iSQL_BSTMT* dataStmt;
  iSQL_BIND* dataBindParam;
  iSQL_BIND* dataBindRes;
  iSQL_RES* dataResult;
};
struct CtRsvInst {
  RsvEntry rsvTable[CT_RSVIEW_MAX];
};
CtRsvInst ctRsvInst;
char gszFindExpr[2048];

struct LastNameOrder {
  const char* given;
  const char* lastName;
};
constexpr LastNameOrder kLastNameOrders[] = {
    {"sdisplay_name", "sLFdisplay_name"},
    {"sdisplay_name, devtype", "sLFdisplay_name, devtype"},
    {"sdisplay_name, has_ph_num", "sLFdisplay_name, has_ph_num"},
    {"sdisplay_name, has_email", "sLFdisplay_name, has_email"},
    {"sdisplay_name, has_ph_num_email", "sLFdisplay_name, has_ph_num_email"},
    {"sdisplay_name, has_ph_num, devtype", "sLFdisplay_name, has_ph_num, devtype"},
    {"sdisplay_name, birthday_type", "sLFdisplay_name, birthday_type"},
    {"sdisplay_name, sLFdisplay_name", "sLFdisplay_name"},
    {"sdisplay_name, sLFdisplay_name, devtype", "sLFdisplay_name, devtype"},
    {"sdisplay_name, sLFdisplay_name, has_ph_num", "sLFdisplay_name, has_ph_num"},
    {"sdisplay_name, sLFdisplay_name, has_email", "sLFdisplay_name, has_email"},
    {"sdisplay_name, sLFdisplay_name, has_ph_num_email", "sLFdisplay_name, has_ph_num_email"},
    {"sdisplay_name, sLFdisplay_name, has_ph_num, devtype", "sLFdisplay_name, has_ph_num, devtype"},
    {"sdisplay_name, sLFdisplay_name, birthday_type", "sLFdisplay_name, birthday_type"},
};

RsvEntry* Entry(HObj h) {
  if (!ASSERT_TEXT(h != INVALID_HOBJ, "hRsView != INVALID_HOBJ") || h < 0 || h >= CT_RSVIEW_MAX)
    return nullptr;
  RsvEntry* e = &ctRsvInst.rsvTable[h];
  return e->bUsed && e->tableName[0] != '\0' ? e : nullptr;
}

int __CtDbRsViewRecordType(const char* table) {
  if (std::strcmp(table, "contact") == 0 || std::strcmp(table, "fdn_contact") == 0) return 0;
  if (std::strcmp(table, "groups") == 0) return 1;
  if (std::strcmp(table, "speeddial") == 0) return 2;
  return -1;
}

size_t RecordSize(int type) {
  return type == 1   ? sizeof(CtGroupRecord)
         : type == 2 ? sizeof(CtSpeedDialRecord)
                     : sizeof(CtRecord);
}

void ReleaseKeys(RsvEntry* e) {
  if (e->keyRes != nullptr) iSQL_free_result(e->keyRes);
  if (e->keyStmt != nullptr) iSQL_close(e->keyStmt);
  e->keyRes = nullptr;
  e->keyStmt = nullptr;
  e->keyBindParam = e->keyBindRes = nullptr;
}

int __CtDbRsViewGetKeyList(RsvEntry* e) {
  ReleaseKeys(e);
  char sql[CT_QUERY_SIZE];
  AcSprintfS(sql, sizeof sql, "select id, devtype from %s", e->tableName);
  if (e->indexName[0] != '\0') AcSprintfS(sql, sizeof sql, "%s iscan %s", sql, e->indexName);
  if (e->expr[0] != '\0') AcSprintfS(sql, sizeof sql, "%s where %s", sql, e->expr);
  if (std::strcmp(e->tableName, "contact") == 0 && !CtIsRecordAccessable(CT_RECORD_TYPE_ADN))
    AcSprintfS(sql, sizeof sql, e->expr[0] != '\0' ? "%s and devtype=0" : "%s where devtype=0",
               sql);
  if (e->orderBy[0] != '\0') {
    const char* order = e->orderBy;
    if (NvGetInt(NV_SI_CT_VIEW_ORDER) != 0) {
      order = nullptr;
      for (const LastNameOrder& o : kLastNameOrders)
        if (std::strcmp(o.given, e->orderBy) == 0) order = o.lastName;
    }
    if (order != nullptr) AcSprintfS(sql, sizeof sql, "%s order by %s", sql, order);
  }
  iSQL* db = EDBGetDBHandle();
  if (db == nullptr) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewGetKeyList(): EDBGetDBHandle() Error: %s:%d\n", __FILE__,
                   __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  int err = 0;
  ULONG start = TmGetElapsedTime();
  e->keyStmt = iSQL_prepare(db, sql, &err);
  if (e->keyStmt == nullptr) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewGetKeyList(): iSQL_prepare() ERROR : %s:%d\n", __FILE__,
                   __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  iSQL_describe(e->keyStmt, &e->keyBindParam, &e->keyBindRes);
  e->keyRes = iSQL_prepare_result(e->keyStmt);
  if (iSQL_execute(e->keyStmt) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewGetKeyList(): iSQL_execute() error: %s:%d\n", __FILE__,
                   __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    iSQL_rollback(db);
    return 0;
  }
  SysDebugPrintf(CT_TIME, "__CtDbRsViewGetKeyList(): iSQL_execute() %d:%s\n",
                 (int)(TmGetElapsedTime() - start), sql);
  if (iSQL_stmt_store_result(e->keyStmt) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewGetKeyList(): iSQL_stmt_store_result() error: %s:%d\n",
                   __FILE__, __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  iSQL_commit(db);
  int n = iSQL_stmt_affected_rows(e->keyStmt);
  return n > 0xFFFF ? 0xFFFF : n;
}

BOOL __CtDbRsViewPrepare(RsvEntry* e) {
  iSQL* db = EDBGetDBHandle();
  if (db == nullptr) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewPrepare(): EDBGetDBHandle() Error: %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  char sql[256];
  if (std::strcmp(e->tableName, "speeddial") == 0)
    AcSprintfS(sql, sizeof sql, "select * from %s where id=?", e->tableName);
  else
    AcSprintfS(sql, sizeof sql, "select * from %s where id=? and devtype=?", e->tableName);
  int err = 0;
  e->dataStmt = iSQL_prepare(db, sql, &err);
  if (e->dataStmt == nullptr) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewPrepare(): iSQL_prepare() ERROR : %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  iSQL_describe(e->dataStmt, &e->dataBindParam, &e->dataBindRes);
  iSQL_commit(db);
  return TRUE;
}

struct Key {
  int id;
  int devtype;
};

Key __CtDbViewGetPrivateKey(RsvEntry* e, int pos) {
  if (e->keyRes == nullptr || pos < 0 || pos >= e->recCnt) {
    SysDebugPrintf(CT_ERR, "__CtDbViewGetPrivateKey() : Error %d:%s\n", pos, e->tableName);
    return {0, 0};
  }
  if (iSQL_data_seek(e->keyRes, pos) != DBKIT_OK || iSQL_fetch(e->keyStmt) != 0) return {0, 0};
  Key k;
  BOOL contact = __CtDbRsViewRecordType(e->tableName) == 0;
  const unsigned char* id = static_cast<const unsigned char*>(e->keyBindRes[0].pBuffer);
  k.id = contact ? (INT16)(id[0] | (id[1] << 8))
                 : (int)(id[0] | (id[1] << 8) | (id[2] << 16) | ((unsigned)id[3] << 24));
  k.devtype = (INT8) static_cast<const unsigned char*>(e->keyBindRes[1].pBuffer)[0];
  return k;
}

void __CtDbRsViewRollback(RsvEntry* e) {
  if (e->dataResult != nullptr) iSQL_free_result(e->dataResult);
  e->dataResult = nullptr;
  iSQL* db = EDBGetDBHandle();
  if (db == nullptr)
    SysDebugPrintf(CT_ERR, "__CtDbRsViewPrepare(): EDBGetDBHandle() Error: %s:%d\n", __FILE__,
                   __LINE__);
  else
    iSQL_rollback(db);
}

void __CtDbRsViewClearRow(RsvEntry* e) {
  if (e->dataResult == nullptr)
    SysDebugPrintf(CT_ERR,
                   "__CtDbRsViewClearRow(): pSelf->rsvTable[hRsView].dataResult is NULL  %s:%d\n",
                   __FILE__, __LINE__);
  else
    iSQL_free_result(e->dataResult);
  e->dataResult = nullptr;
  iSQL* db = EDBGetDBHandle();
  if (db == nullptr)
    SysDebugPrintf(CT_ERR, "__CtDbRsViewClearRow(): EDBGetDBHandle() Error: %s:%d\n", __FILE__,
                   __LINE__);
  else
    iSQL_commit(db);
}

// Binds the key and runs the row-by-key statement: rows (0 or 1) or a
// negative kit code.
int __CtDbRsViewExecute(RsvEntry* e, Key k) {
  const BOOL sd = std::strcmp(e->tableName, "speeddial") == 0;
  const BOOL contact = __CtDbRsViewRecordType(e->tableName) == 0;
  iSQL_BIND* p = e->dataBindParam;
  std::memset(p[0].pBuffer, 0, p[0].bufferLength);
  if (contact) {
    INT16 id = (INT16)k.id;
    std::memcpy(p[0].pBuffer, &id, 2);
    p[0].bufferType = DBKIT_BUF_SHORT;
  } else {
    INT32 id = k.id;
    std::memcpy(p[0].pBuffer, &id, 4);
    p[0].bufferType = DBKIT_BUF_LONG;
  }
  *p[0].pIsNull = 0;
  if (!sd) {
    std::memset(p[1].pBuffer, 0, p[1].bufferLength);
    static_cast<INT8*>(p[1].pBuffer)[0] = (INT8)k.devtype;
    p[1].bufferType = DBKIT_BUF_TINY;
    *p[1].pIsNull = 0;
  }
  e->dataResult = iSQL_prepare_result(e->dataStmt);
  if (iSQL_execute(e->dataStmt) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewPrepare(): iSQL_execute() error: %s:%d\n", __FILE__,
                   __LINE__);
    return iSQL_stmt_errno(e->dataStmt);
  }
  if (iSQL_stmt_store_result(e->dataStmt) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbRsViewPrepare(): iSQL_stmt_store_result() error: %s:%d\n",
                   __FILE__, __LINE__);
    return iSQL_stmt_errno(e->dataStmt);
  }
  return iSQL_stmt_affected_rows(e->dataStmt);
}

// Column readers of the bound result.
const iSQL_BIND* Col(RsvEntry* e, int c) {
  return c < iSQL_field_count(e->dataStmt) && !*e->dataBindRes[c].pIsNull ? &e->dataBindRes[c]
                                                                          : nullptr;
}
int ColInt(RsvEntry* e, int c, int def) {
  const iSQL_BIND* b = Col(e, c);
  if (b == nullptr) return def;
  const unsigned char* p = static_cast<const unsigned char*>(b->pBuffer);
  switch (b->bufferType) {
    case DBKIT_BUF_TINY:
      return (INT8)p[0];
    case DBKIT_BUF_SHORT:
      return (INT16)(p[0] | (p[1] << 8));
    case DBKIT_BUF_LONG:
    case DBKIT_BUF_LONGLONG:
      return (int)(p[0] | (p[1] << 8) | (p[2] << 16) | ((unsigned)p[3] << 24));
    case DBKIT_BUF_STRING:
      return AcAtoi(static_cast<const char*>(b->pBuffer));
    default:
      return def;
  }
}
void ColText(RsvEntry* e, int c, char* dest, int size, BOOL onlyNonEmpty) {
  const iSQL_BIND* b = Col(e, c);
  if (b == nullptr) return;
  const char* t = static_cast<const char*>(b->pBuffer);
  if (onlyNonEmpty && t[0] == '\0') return;
  CtCopy(dest, size, t);
}

// The column positions of a contact row by its table.
struct ContactCols {
  int groupDefault, userid, community, vcall, mms, email, postcard, msgtone, javaUid, uid, readonly;
};
constexpr ContactCols kContactCols = {79, 80, 85, 90, 91, 92, 93, 94, 96, 95, 97};
constexpr ContactCols kFdnCols = {79, 81, 86, 80, 91, 92, 93, 94, 95, 96, 97};

BOOL FileMissing(const char* path) {
  FmFileAttribute attr;
  return !CtIsEmpty(path) && !FmGetFileAttributes(path, &attr);
}

int __CtDbRsViewGetNextCtRecord(HObj h, RsvEntry* e, CtRecord* r) {
  int rc = iSQL_fetch(e->dataStmt);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbRsGetViewNextCtRecord(): iSQL_fetch() Error :  %s:%d\n", __FILE__,
                   __LINE__);
    return -1;
  }
  (void)h;
  std::memset(r, 0, sizeof *r);
  const ContactCols& cc = std::strcmp(e->tableName, "fdn_contact") == 0 ? kFdnCols : kContactCols;
  r->index = ColInt(e, 0, -1);
  r->recordType = (CtRecordType)ColInt(e, 1, -1);
  char* names[7] = {r->szFirstName, r->szLastName, r->szDisplayName, r->szLFDisplayName,
                    r->szNickName,  r->szJobTitle, r->szCompany};
  for (int k = 0; k < 7; k++) ColText(e, 16 + k, names[k], 151, FALSE);
  ColText(e, 23, r->szDTMF, sizeof r->szDTMF, FALSE);
  for (int i = 0; i < 5; i++) {
    ColText(e, 24 + 2 * i, r->phoneInfo[i].szNumber, 42, FALSE);
    r->phoneInfo[i].phoneType = (CtPhoneType)ColInt(e, 25 + 2 * i, 0);
  }
  r->defaultPhoneIndex = ColInt(e, 34, 0);
  for (int i = 0; i < 4; i++) {
    ColText(e, 36 + 2 * i, r->szEMail[i], 301, FALSE);
    r->emailType[i] = ColInt(e, 37 + 2 * i, 0);
  }
  for (int i = 0; i < 2; i++) {
    ColText(e, 44 + 2 * i, r->szHomePage[i], 301, FALSE);
    r->homepageType[i] = ColInt(e, 45 + 2 * i, 0);
  }
  ColText(e, 48, r->szMemo, 301, FALSE);
  char* files[4] = {r->szRingTone, r->szMsgTone, r->szVibration, r->szImage};
  for (int k = 0; k < 4; k++) ColText(e, 49 + k, files[k], 257, TRUE);
  r->saveTime = (UINT32)ColInt(e, 53, 0);
  if (const iSQL_BIND* b = Col(e, 54)) {
    const INT16* d = static_cast<const INT16*>(b->pBuffer);
    r->birthInfo = TmDate{d[0], d[1], d[2]};
  }
  CtPostalInfo* pi = r->postalInfo;
  for (int a = 0; a < 2; a++) {
    char* parts[6] = {pi[a].szAdditionalInfo, pi[a].szStreet,        pi[a].szPostalCode,
                      pi[a].szCity,           pi[a].szStateProvince, pi[a].szCountry};
    const int caps[6] = {152, 152, 62, 152, 152, 62};
    for (int k = 0; k < 6; k++) ColText(e, 55 + 7 * a + k, parts[k], caps[k], FALSE);
    r->postalType[a] = ColInt(e, 61 + 7 * a, 0);
  }
  for (int g = 0; g < 10; g++) r->bJoinGroup[g] = ColInt(e, 69 + g, 0);
  r->defaultGroupIndex = ColInt(e, cc.groupDefault, 0);
  for (int i = 0; i < 5; i++) {
    ColText(e, cc.userid + i, r->szUserID[i], 385, FALSE);
    r->communityIndex[i] = ColInt(e, cc.community + i, 0);
  }
  r->defaultVCallIndex = ColInt(e, cc.vcall, 0);
  r->defaultMmsIndex = ColInt(e, cc.mms, 0);
  r->defaultEmailIndex = ColInt(e, cc.email, 0);
  r->defaultPostcardIndex = ColInt(e, cc.postcard, 0);
  r->msgToneType = (NvSiModeToneType)ColInt(e, cc.msgtone, 0);
  r->uid = Col(e, cc.uid) != nullptr ? (UINT32)ColInt(e, cc.uid, 0) : 0xFFFFFFFF;
  ColText(e, cc.javaUid, r->szJavaUid, sizeof r->szJavaUid, TRUE);
  r->bReadOnly = ColInt(e, cc.readonly, 0);
  if (r->recordType == CT_RECORD_TYPE_PHONE) {
    BOOL emptied = FALSE;
    for (char* path : {r->szImage, r->szRingTone, r->szVibration})
      if (FileMissing(path)) {
        path[0] = '\0';
        emptied = TRUE;
      }
    if (r->msgToneType == NV_SI_MODE_TONE_TYPE_MX && FileMissing(r->szMsgTone)) {
      r->szMsgTone[0] = '\0';
      emptied = TRUE;
    }
    if (emptied) {
      CtRecord copy = *r;
      if (!CtDbCtUpdate(copy.index, copy.recordType, &copy)) {
        SysDebugPrintf(CT_ERR, "__CtDbRsViewGetNextCtRecord() : Error %d:%s\n", __LINE__, __FILE__);
        return rc;
      }
    }
  }
  CtDbSetDefaultIndexHasOne(r);
  return rc;
}

int __CtDbRsViewGetNextGrpRecord(RsvEntry* e, CtGroupRecord* g) {
  int rc = iSQL_fetch(e->dataStmt);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbRsGetViewNextCtRecord(): iSQL_fetch() Error :  %s:%d\n", __FILE__,
                   __LINE__);
    return -1;
  }
  std::memset(g, 0, sizeof *g);
  g->index = ColInt(e, 0, 0);
  g->devtype = (CtDeviceType)ColInt(e, 1, 0);
  ColText(e, 3, g->szName, 61, FALSE);
  g->members = ColInt(e, 4, 0);
  ColText(e, 10, g->szRingTone, 257, TRUE);
  ColText(e, 11, g->szImage, 257, TRUE);
  ColText(e, 12, g->szVibration, 257, TRUE);
  if (g->devtype == CT_USE_TYPE_PHONE) {
    BOOL emptied = FALSE;
    for (char* path : {g->szImage, g->szRingTone, g->szVibration})
      if (FileMissing(path)) {
        path[0] = '\0';
        emptied = TRUE;
      }
    if (emptied) {
      CtGroupRecord copy = *g;
      if (!CtDbGrpUpdate(copy.index, copy.devtype, &copy))
        SysDebugPrintf(CT_ERR, "__CtDbRsViewGetNextCtRecord() : Error %d:%s\n", __LINE__, __FILE__);
    }
  }
  return rc;
}

int __CtDbRsViewGetNextSdRecord(RsvEntry* e, CtSpeedDialRecord* s) {
  int rc = iSQL_fetch(e->dataStmt);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbRsGetViewNextCtRecord(): iSQL_fetch() Error :  %s:%d\n", __FILE__,
                   __LINE__);
    return -1;
  }
  std::memset(s, 0, sizeof *s);
  s->index = ColInt(e, 0, 0);
  s->deviceType = (CtRecordType)ColInt(e, 1, 0);
  s->recordIndex = ColInt(e, 2, 0);
  s->phonenumIdx = ColInt(e, 3, 0);
  return rc;
}

int ReadRow(HObj h, RsvEntry* e, void* buf) {
  switch (__CtDbRsViewRecordType(e->tableName)) {
    case 0:
      return __CtDbRsViewGetNextCtRecord(h, e, static_cast<CtRecord*>(buf));
    case 1:
      return __CtDbRsViewGetNextGrpRecord(e, static_cast<CtGroupRecord*>(buf));
    case 2:
      return __CtDbRsViewGetNextSdRecord(e, static_cast<CtSpeedDialRecord*>(buf));
    default:
      return -1;
  }
}

void* CacheSlot(RsvEntry* e, int k) {
  return reinterpret_cast<unsigned char*>(e->recCache) + sizeof(CtRecord) * (size_t)k;
}

// Reads rows cursorPos .. cursorPos + n - 1 into buf; n or -1. A key
// whose row is gone (deleted since the key list was made) fails the read
// as a failed fetch does: reading it would give the record before it again
// under that record's own key, and a delete through the view at that
// place would remove the wrong contact. After a failure the cache holds
// the records read before it, and only those.
int ReadWindow(HObj h, RsvEntry* e, void* buf, int bufsize, BOOL clearFirst) {
  int n = e->recCnt - e->cursorPos;
  if (n > e->winsize) n = e->winsize;
  if (n > bufsize) n = bufsize;
  size_t size = RecordSize(__CtDbRsViewRecordType(e->tableName));
  auto fail = [e](int read) {
    e->cachedCnt = e->recCache != nullptr ? (UINT16)read : 0;
    return -1;
  };
  for (int i = 0; i < n; i++) {
    void* out = static_cast<unsigned char*>(buf) + size * (size_t)i;
    void* target = e->recCache != nullptr ? CacheSlot(e, i) : out;
    if (clearFirst) std::memset(target, 0, size);
    int rc = __CtDbRsViewExecute(e, __CtDbViewGetPrivateKey(e, e->cursorPos + i));
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "CtDbRsViewGetRecords(): EDBQuery() Error: %s:%d\n", __FILE__,
                     __LINE__);
      __CtDbRsViewRollback(e);
      return fail(i);
    }
    if (rc == 0) {
      __CtDbRsViewClearRow(e);
      return fail(i);
    }
    if (ReadRow(h, e, target) < 0) {
      __CtDbRsViewRollback(e);
      return fail(i);
    }
    if (target != out) std::memcpy(out, target, size);
    __CtDbRsViewClearRow(e);
  }
  e->cachedCnt = e->recCache != nullptr ? (UINT16)n : 0;
  return n;
}

// Counts rows with a bound UCS-2 key; -1 on an execution failure, 0 when
// the statement cannot be made.
int CountWithKey(const char* sql, const WCHAR* key, int params) {
  hDb2Stmt st = Db2StmtCreate("%s", sql);
  if (st == -1) return 0;
  Db2Bind* p = Db2StmtGetBindParamFields(st);
  for (int k = 0; k < params; k++) {
    std::memset(p[k].pBuffer, 0, p[k].bufferLength);
    CtWCopy(static_cast<WCHAR*>(p[k].pBuffer), (int)(p[k].bufferLength / 2), key);
    p[k].bufferType = DBKIT_BUF_NSTRING;
    *p[k].pLength = 0;
    *p[k].pIsNull = 0;
  }
  int rows = Db2StmtExecute(st);
  if (rows <= 0) {
    Db2Commit();
    Db2StmtDestroy(st);
    return -1;
  }
  int count = -1;
  if (Db2StmtGetNextRow(st) < 0) {
    Db2StmtDestroy(st);
    return -1;
  }
  Db2Bind* r = Db2StmtGetBindResFields(st);
  if (!*r[0].pIsNull) {
    INT64 v = 0;
    std::memcpy(&v, r[0].pBuffer, sizeof v);
    count = (int)v;
  }
  Db2StmtClearRow(st);
  Db2StmtDestroy(st);
  Db2Commit();
  return count;
}

int Position(RsvEntry* e, int mode, const char* column, const char* name, int devtype, int index) {
  WCHAR key[51];
  CtSvcChar2LowerMchar(key, 102, name);
  CtDbUtilHandleNoName(key);
  char sql[512];
  if (mode == 0)
    AcSprintfS(sql, sizeof sql,
               "select count(*) from %s where (%s < ?) or (%s = ? and devtype < %d) or (%s = ? and "
               "devtype = %d and id < %d)",
               e->tableName, column, column, devtype, column, devtype, index);
  else
    AcSprintfS(sql, sizeof sql,
               "select count(*) from %s where (%s < ? and devtype = %d) or (%s = ? and devtype = "
               "%d and id < %d)",
               e->tableName, column, devtype, column, devtype, index);
  return CountWithKey(sql, key, mode == 0 ? 3 : 2);
}

int __CtDbRsViewFindCtName(RsvEntry* e, const WCHAR* ucs2Name) {
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  WCHAR key[301];
  CtDbUtilConvertPCode2LCodeLowerPinyinSpell(key, 602, ucs2Name);
  const char* column = NvGetInt(NV_SI_CT_VIEW_ORDER) == 0 ? "sdisplay_name" : "sLFdisplay_name";
  char base[CT_QUERY_SIZE];
  AcSprintfS(base, sizeof base, "select count(*) from %s", e->tableName);
  if (e->indexName[0] != '\0') AcSprintfS(base, sizeof base, "%s iscan %s", base, e->indexName);
  char sql[CT_QUERY_SIZE];
  int counts[2];
  for (int k = 0; k < 2; k++) {
    if (e->expr[0] != '\0')
      AcSprintfS(sql, sizeof sql,
                 k == 0 ? "%s where %s and %s between n'' and ?" : "%s where %s and %s = ?", base,
                 e->expr, column);
    else
      AcSprintfS(sql, sizeof sql, k == 0 ? "%s where %s between n'' and ?" : "%s where %s = ?",
                 base, column);
    ULONG start = TmGetElapsedTime();
    counts[k] = CountWithKey(sql, key, 1);
    SysDebugPrintf(CT_TIME, "__CtDbRsViewFindCtName(): EDBCommit() %d:%s\n",
                   (int)(TmGetElapsedTime() - start), sql);
    if (counts[k] < 0) {
      if (paused) DiagResumeWatchdog();
      return -1;
    }
  }
  if (paused) DiagResumeWatchdog();
  int pos = counts[0] - counts[1];
  return pos < e->recCnt ? pos : -1;
}

int __CtDbRsViewFindCtPinyinName(RsvEntry* e, const char* name) {
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  WCHAR lower[51], spell[301];
  CtSvcChar2LowerMchar(lower, 102, name);
  CtDbUtilConvertPCode2LowerPinyinSpell(spell, 602, lower);
  // The typed spelling is matched as written (its own "%" or "_" is no
  // wildcard), followed by anything.
  char text[301], pattern[305];
  WmConvert2LCode(text, sizeof text, spell);
  CtQuoteLikeLiteral(text, pattern, 303, FALSE);
  CtCopy(pattern + std::strlen(pattern), 2, "%");
  const BOOL fdn = std::strcmp(e->tableName, "fdn_contact") == 0;
  const BOOL last = NvGetInt(NV_SI_CT_VIEW_ORDER) == 1;
  hDb2Stmt st =
      last ? Db2StmtCreate(
                 "select sLFdisplay_name from %s iscan %s where last_pinyinSpell like ? "
                 "escape '%c' limit 1",
                 e->tableName, fdn ? "fdn_contact_idx32" : "contact_idx32", CT_LIKE_ESCAPE)
           : Db2StmtCreate(
                 "select sdisplay_name from %s iscan %s where pinyinSpell like ? escape "
                 "'%c' limit 1",
                 e->tableName, fdn ? "fdn_contact_idx31" : "contact_idx31", CT_LIKE_ESCAPE);
  if (st == -1) {
    if (paused) DiagResumeWatchdog();
    return 0;
  }
  Db2Bind* p = Db2StmtGetBindParamFields(st);
  std::memset(p[0].pBuffer, 0, p[0].bufferLength);
  CtCopy(static_cast<char*>(p[0].pBuffer), (int)p[0].bufferLength, pattern);
  *p[0].pLength = (unsigned long)std::strlen(pattern);
  *p[0].pIsNull = 0;
  int rows = Db2StmtExecute(st);
  if (rows <= 0 || Db2StmtGetNextRow(st) < 0) {
    Db2Commit();
    Db2StmtDestroy(st);
    if (paused) DiagResumeWatchdog();
    return -1;
  }
  WCHAR found[302] = {};
  CtWCopy(found, 302, static_cast<const WCHAR*>(Db2StmtGetBindResFields(st)[0].pBuffer));
  Db2StmtClearRow(st);
  Db2StmtDestroy(st);
  Db2Commit();
  SysDebugPrintf(CT_TIME, "__CtDbRsViewFindCtPinyinName(): EDBCommit() %d:%s\n", 0, pattern);
  if (paused) DiagResumeWatchdog();
  return __CtDbRsViewFindCtName(e, found);
}

void __CtRsViewDbAsyncNotifyCallback(void* user, CtDbOpRet result) {
  HObj h = (HObj)(long)user;
  if (h >= 0 && h < CT_RSVIEW_MAX) {
    RsvEntry& e = ctRsvInst.rsvTable[h];
    if (e.notifyCb != nullptr) e.notifyCb(h, e.notifyUserData, result);
  }
  CtDbRegisterNotifyCb(nullptr, nullptr);
}

}  // namespace

HObj CtDbRsViewCreate(const char* tableName, const char* indexName, const char* orderBy,
                      const char* expr, UINT8 viewFlag, int winsize, BOOL bCache) {
  ASSERT_TEXT(tableName != nullptr, "tablename != NULL");
  ASSERT_TEXT(winsize >= 0, "winsize >= 0");
  if (tableName == nullptr || winsize < 0) return INVALID_HOBJ;
  HObj h = INVALID_HOBJ;
  for (int k = 0; k < CT_RSVIEW_MAX && h == INVALID_HOBJ; k++)
    if (!ctRsvInst.rsvTable[k].bUsed) h = k;
  if (!ASSERT_TEXT(h != INVALID_HOBJ, "hRsv!=INVALID_HOBJ")) return INVALID_HOBJ;
  RsvEntry* e = &ctRsvInst.rsvTable[h];
  std::memset(e, 0, sizeof *e);
  e->bUsed = TRUE;
  CtCopy(e->tableName, sizeof e->tableName, tableName);
  if (!CtIsEmpty(indexName)) {
    if (std::strcmp(tableName, "fdn_contact") == 0)
      AcSprintfS(e->indexName, sizeof e->indexName, "fdn_%s", indexName);
    else
      CtCopy(e->indexName, sizeof e->indexName, indexName);
  }
  CtCopy(e->orderBy, sizeof e->orderBy, orderBy);
  CtCopy(e->expr, sizeof e->expr, expr);
  e->viewFlag = viewFlag;
  e->winsize = (UINT16)winsize;
  e->bCache = bCache;
  if (bCache && winsize > 0) {
    e->recCache = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord) * (size_t)winsize));
    if (e->recCache != nullptr) std::memset(e->recCache, 0, sizeof(CtRecord) * (size_t)winsize);
  }
  e->recCnt = (UINT16)__CtDbRsViewGetKeyList(e);
  if (!__CtDbRsViewPrepare(e)) {
    CtDbRsViewDestroy(h);
    return INVALID_HOBJ;
  }
  return h;
}

BOOL CtDbRsViewDestroy(HObj h) {
  if (!ASSERT_TEXT(h != INVALID_HOBJ, "hRsView != INVALID_HOBJ") || h < 0 || h >= CT_RSVIEW_MAX ||
      !ctRsvInst.rsvTable[h].bUsed)
    return FALSE;
  RsvEntry* e = &ctRsvInst.rsvTable[h];
  e->bUsed = FALSE;
  if (e->recCache != nullptr) CT_FREE(e->recCache);
  e->recCache = nullptr;
  if (e->dataResult != nullptr) iSQL_free_result(e->dataResult);
  if (e->dataStmt != nullptr) iSQL_close(e->dataStmt);
  e->dataResult = nullptr;
  e->dataStmt = nullptr;
  e->dataBindParam = e->dataBindRes = nullptr;
  ReleaseKeys(e);
  return TRUE;
}

int CtDbRsViewGetRecordCount(HObj h) {
  RsvEntry* e = Entry(h);
  if (e == nullptr) return 0;
  SysDebugPrintf(CT_CODE, "CtDbRsViewGetRecordCount() : %d  \n", e->recCnt);
  return e->recCnt;
}

BOOL CtDbRsViewReload(HObj h) {
  RsvEntry* e = Entry(h);
  if (e == nullptr) return TRUE;
  e->recCnt = (UINT16)__CtDbRsViewGetKeyList(e);
  if (e->cursorPos >= e->recCnt) e->cursorPos = 0;
  return TRUE;
}

int CtDbRsViewGetCursorPos(HObj h) {
  RsvEntry* e = Entry(h);
  return e != nullptr ? e->cursorPos : 0;
}

BOOL CtDbRsViewMoveCursorPos(HObj h, int pos) {
  RsvEntry* e = Entry(h);
  if (e != nullptr) e->cursorPos = (UINT16)pos;
  return TRUE;
}

BOOL CtDbRsViewSeekCursor(HObj h, int origin, int offset) {
  RsvEntry* e = Entry(h);
  if (e == nullptr) return FALSE;
  int pos;
  switch (origin) {
    case 0:
      pos = offset;
      break;
    case 1:
      pos = e->cursorPos + offset;
      break;
    case 2:
      pos = offset >= 0 ? e->recCnt - offset - 1 : -1;
      break;
    default:
      return FALSE;
  }
  if (origin != 1 && (offset < 0 || offset >= e->recCnt)) return FALSE;
  if (pos < 0 || pos >= e->recCnt) return FALSE;
  e->cursorPos = (UINT16)pos;
  return TRUE;
}

int CtDbRsViewFindExpr(HObj h, const char* expr) {
  RsvEntry* e = Entry(h);
  if (e == nullptr || expr == nullptr) return -1;
  // A condition that does not fit its buffer once its "%" are doubled is
  // refused rather than cut.
  int n = 0;
  for (const char* p = expr; *p != '\0'; p++) {
    if (n + 3 > (int)sizeof gszFindExpr) return -1;
    if (*p == '%') gszFindExpr[n++] = '%';
    gszFindExpr[n++] = *p;
  }
  gszFindExpr[n] = '\0';
  CtQueryBegin(nullptr);
  CtQueryAppend("select count(*) from %s", e->tableName);
  if (e->expr[0] != '\0') {
    // The view's own condition goes into the statement as format text too.
    char own[2048];
    int m = 0;
    for (const char* p = e->expr; *p != '\0' && m + 3 < (int)sizeof own; p++) {
      if (*p == '%') own[m++] = '%';
      own[m++] = *p;
    }
    own[m] = '\0';
    CtQueryAppend(" where %s and %s", own, gszFindExpr);
  } else {
    CtQueryAppend(" where %s", gszFindExpr);
  }
  if (CtQueryIsCut()) return -1;
  int count = -1;
  int rc = CtQueryRun();
  if (rc >= 0) {
    if (Db2GetNextRow() >= 0) count = CtColInt(0);
  }
  Db2ClearRow();
  Db2Commit();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbRsViewFindExpr() : EDBGetRecordCount() error : %s:%d \n", __FILE__,
                   __LINE__);
    return -1;
  }
  return count;
}

int _CtDbRsViewGetRecordType(HObj h) {
  if (!ASSERT_TEXT(h != INVALID_HOBJ, "hRsView != INVALID_HOBJ") || h < 0 || h >= CT_RSVIEW_MAX)
    return -1;
  RsvEntry* e = &ctRsvInst.rsvTable[h];
  // A destroyed view keeps its table name, so its kind is still told (a
  // reload has nothing to run for an entry out of use).
  if (!e->bUsed) {
    SysDebugPrintf(CT_CODE, "   _CtDbRsViewGetRecordType : tableName(%s) \n", e->tableName);
    SysDebugPrintf(CT_CODE, "   _CtDbRsViewGetRecordType : hRsView(%d) \n", h);
  }
  return __CtDbRsViewRecordType(e->tableName);
}

void* CtDbRsViewReadCachedRecord(HObj h, int wOffset) {
  RsvEntry* e = Entry(h);
  if (e == nullptr || !ASSERT_TEXT(wOffset >= 0, "wOffset >= 0")) return nullptr;
  if (e->recCache == nullptr || wOffset >= e->cachedCnt) return nullptr;
  int type = __CtDbRsViewRecordType(e->tableName);
  if (type < 0) return nullptr;
  void* slot = CacheSlot(e, wOffset);
  if (type == 0) CtDbSetDefaultIndexHasOne(static_cast<CtRecord*>(slot));
  return slot;
}

BOOL CtDbRsViewGetRecord(HObj h, int wOffset, void* recBuf) {
  ASSERT_TEXT(recBuf != nullptr, "recBuf != NULL");
  RsvEntry* e = Entry(h);
  if (e == nullptr || recBuf == nullptr) return FALSE;
  if (wOffset >= e->winsize) {
    _SysSaveAssertMsg(
        "CtDbRsViewGetRecord: wOffset=%d hRsView=%d pSelf->rsvTable[hRsView].winsize=%d", wOffset,
        h, e->winsize);
    NEVER_GET_HERE();
    return FALSE;
  }
  if (wOffset < 0 || e->recCnt == 0 || e->cursorPos + wOffset >= e->recCnt) return FALSE;
  size_t size = RecordSize(__CtDbRsViewRecordType(e->tableName));
  if (e->recCache != nullptr) {
    void* cached = CtDbRsViewReadCachedRecord(h, wOffset);
    if (cached != nullptr) {
      std::memcpy(recBuf, cached, size);
      return TRUE;
    }
  }
  int rc = __CtDbRsViewExecute(e, __CtDbViewGetPrivateKey(e, e->cursorPos + wOffset));
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbRsViewGetRecords(): EDBQuery() Error: %s:%d\n", __FILE__, __LINE__);
    __CtDbRsViewRollback(e);
    return FALSE;
  }
  if (rc == 0) {
    __CtDbRsViewClearRow(e);
    return FALSE;
  }
  if (ReadRow(h, e, recBuf) < 0) {
    __CtDbRsViewRollback(e);
    return FALSE;
  }
  if (e->recCache != nullptr) {
    std::memcpy(CacheSlot(e, wOffset), recBuf, size);
    if (e->cachedCnt == wOffset) e->cachedCnt++;
  }
  __CtDbRsViewClearRow(e);
  return TRUE;
}

int CtDbRsViewGetRecords(HObj h, void* recBuf, int bufsize) {
  ASSERT_TEXT(recBuf != nullptr, "recBuf != NULL");
  ASSERT_TEXT(bufsize >= 0, "bufsize >= 0");
  RsvEntry* e = Entry(h);
  if (e == nullptr || recBuf == nullptr || bufsize < 0) return 0;
  if (e->recCnt == 0 || e->cursorPos >= e->recCnt) return 0;
  return ReadWindow(h, e, recBuf, bufsize, FALSE);
}

int CtDbRsViewGetNextRecords(HObj h, void* recBuf, int bufsize, int delta) {
  ASSERT_TEXT(recBuf != nullptr, "recBuf != NULL");
  ASSERT_TEXT(bufsize >= 0, "bufsize >= 0");
  RsvEntry* e = Entry(h);
  if (e == nullptr || recBuf == nullptr || bufsize < 0) return -1;
  int pos = e->cursorPos + delta;
  if (pos < 0 || e->cursorPos == e->recCnt) return -1;
  if (pos >= e->recCnt) pos = pos - e->recCnt;
  if (pos < 0 || pos >= e->recCnt) return -1;  // a step of more than one key past the end
  e->cursorPos = (UINT16)pos;
  return ReadWindow(h, e, recBuf, bufsize, TRUE);
}

BOOL CtDbRsViewUpdateRecord(HObj h, int wIdx, void* rec) {
  ASSERT_TEXT(wIdx >= 0, "wIdx >=0");
  ASSERT_TEXT(rec != nullptr, "updateRecord != NULL");
  RsvEntry* e = Entry(h);
  if (e == nullptr || rec == nullptr || wIdx < 0) return FALSE;
  if (!ASSERT_TEXT(wIdx < e->winsize, "wIdx < pSelf->rsvTable[hRsView].winsize")) return FALSE;
  BOOL ok;
  int type = __CtDbRsViewRecordType(e->tableName);
  switch (type) {
    case 0: {
      CtRecord* r = static_cast<CtRecord*>(rec);
      ok = CtDbCtUpdate(r->index, r->recordType, r);
      break;
    }
    case 1: {
      CtGroupRecord* g = static_cast<CtGroupRecord*>(rec);
      ok = CtDbGrpUpdate(g->index, g->devtype, g);
      break;
    }
    case 2: {
      CtSpeedDialRecord* s = static_cast<CtSpeedDialRecord*>(rec);
      ok = CtDbSdUpdate(s->index, s);
      break;
    }
    default:
      _SysSaveAssertMsg("CtDbRsViewUpdateRecord: tableId (%d)", type);
      NEVER_GET_HERE();
      return FALSE;
  }
  if (ok && e->recCache != nullptr) std::memcpy(CacheSlot(e, wIdx), rec, RecordSize(type));
  return ok;
}

BOOL CtDbRsViewDeleteRecord(HObj h, int wIdx) {
  ASSERT_TEXT(wIdx >= 0, "wIdx >= 0");
  RsvEntry* e = Entry(h);
  if (e == nullptr || wIdx < 0) return FALSE;
  int type = __CtDbRsViewRecordType(e->tableName);
  if (type < 0) return FALSE;
  void* rec = nullptr;
  void* temp = nullptr;
  if (e->recCache != nullptr && wIdx < e->cachedCnt) {
    rec = CacheSlot(e, wIdx);
  } else {
    temp = CT_ALLOC(RecordSize(type));
    if (temp != nullptr && CtDbRsViewGetRecord(h, wIdx, temp)) rec = temp;
  }
  if (rec == nullptr) {
    ASSERT_TEXT(FALSE, "FALSE");
    if (temp != nullptr) CT_FREE(temp);
    return FALSE;
  }
  BOOL ok;
  if (type == 0) {
    CtRecord* r = static_cast<CtRecord*>(rec);
    ok = CtDbCtDeleteEx(r->index, r->recordType, __CtRsViewDbAsyncNotifyCallback,
                        reinterpret_cast<void*>((long)h));
  } else if (type == 1) {
    CtGroupRecord* g = static_cast<CtGroupRecord*>(rec);
    ok = CtDbGrpDeleteRecord(g->index, g->devtype);
  } else {
    ok = CtDbSdDeleteRecord(static_cast<CtSpeedDialRecord*>(rec)->index);
  }
  if (temp != nullptr) CT_FREE(temp);
  return ok;
}

BOOL CtDbRsViewDeleteRecordEx(HObj h, int wIdx, CtDbRsViewNotifyCallback callback, int userData) {
  RsvEntry* e = Entry(h);
  if (e == nullptr) return FALSE;
  e->notifyCb = callback;
  e->notifyUserData = userData;
  if (callback != nullptr)
    CtDbRegisterNotifyCb(__CtRsViewDbAsyncNotifyCallback, reinterpret_cast<void*>((long)h));
  return CtDbRsViewDeleteRecord(h, wIdx);
}

int CtDbRsViewFindCtPosition(HObj h, int mode, const CtRecord* r) {
  RsvEntry* e = Entry(h);
  if (e == nullptr || r == nullptr) return -1;
  int order = NvGetInt(NV_SI_CT_VIEW_ORDER);
  if (order != 0 && order != 1) return -1;
  return Position(e, mode, order == 0 ? "sdisplay_name" : "sLFdisplay_name",
                  order == 0 ? r->szDisplayName : r->szLFDisplayName, r->recordType, r->index);
}

int CtDbRsViewFindGrpPosition(HObj h, int mode, const CtGroupRecord* g) {
  RsvEntry* e = Entry(h);
  if (e == nullptr || g == nullptr) return -1;
  return Position(e, mode, "sname", g->szName, g->devtype, g->index);
}

int CtDbRsViewFindCtName(HObj h, const char* szName) {
  RsvEntry* e = Entry(h);
  if (e == nullptr || CtIsEmpty(szName)) return -1;
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  WCHAR lower[51];
  CtSvcChar2LowerMchar(lower, 102, szName);
  int pos = -1;
  if (!CtIschinese(lower[0])) pos = __CtDbRsViewFindCtPinyinName(e, szName);
  if (pos == -1) pos = __CtDbRsViewFindCtName(e, lower);
  if (paused) DiagResumeWatchdog();
  return pos;
}
