// The responder's object database (MtpDB.h): the four schemas, their
// creation and check at start-up with the row counters, the column
// descriptors parsed from the object table's schema text, the map between
// property codes and columns, the literal conversion of text for
// statements, and the bound-value helpers the table code shares.
//
// Relies on the SQL layer, the phone status and the clean-ups (a table
// that already exists gets its stale compressed names cleared).
#include "MtpDB.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "AcNumber.h"
#include "DevPhoneStatus.h"
#include "MtpMain.h"

const char MTPDB_CREATE_TABLE[] =
    "(handle int, \tstorage_id int, \tobject_format int, \tprotection_status int, \tobject_size "
    "int, \tobject_filename varchar(513), \tparent int, \tpersistent_guid int, \tnon_consume int, "
    "\tname varchar(257), \tartist varchar(257), \ttrack int, \tgenre varchar(257), "
    "\taudio_bitrate int, \taudio_wavecodec int, \tbitrate_type int, \tduration int, \tuser_rating "
    "int, \tuse_count int, \tskip_count int, \tassociation_type int, \tdate_created varchar(33), "
    "\tdate_modified varchar(33),\tkeywords varchar(9), \tsample_rate int, \tchannels int, "
    "\tlast_accessed varchar(129), \tparental_rating varchar(257), \tmeta_genre varchar(129), "
    "\tcomposer varchar(129), \tsubtitle varchar(9), \talbum_name varchar(257), \talbum_artist "
    "varchar(257), \tmood varchar(9), \tdrm_status int, \tsubdescription varchar(9), "
    "\ttotal_bitrate int, \taudio_bitdepth int, \tvideo_bitrate int, \tframe_persecond int, "
    "\tkeyframe_distance int, \tbuffer_size int, \tencoding_quality int, \tpurchased_album int, "
    "\toriginal_date varchar(129), \tdescription varchar(513), \tfull_path varchar(513), "
    "\tbool_external int default 0, \tbool_existed int default 0)";
const char MTPDB_INSERT_TABLE[] =
    "(handle, \tstorage_id, \tobject_format, \tprotection_status, \tobject_size, "
    "\tobject_filename, \tparent, \tpersistent_guid, \tnon_consume, \tname, \tartist, \ttrack, "
    "\tgenre, \taudio_bitrate, \taudio_wavecodec, \tbitrate_type, \tduration, \tuser_rating, "
    "\tuse_count, \tskip_count, \tassociation_type, \tdate_created, \tdate_modified ,\tkeywords, "
    "\tsample_rate, \tchannels, \tlast_accessed, \tparental_rating, \tmeta_genre, \tcomposer, "
    "\tsubtitle, \talbum_name, \talbum_artist, \tmood, \tdrm_status, \tsubdescription, "
    "\ttotal_bitrate, \taudio_bitdepth, \tvideo_bitrate, \tframe_persecond, \tkeyframe_distance, "
    "\tbuffer_size, \tencoding_quality, \tpurchased_album , \toriginal_date, \tdescription, "
    "\tfull_path, \tbool_external, \tbool_existed)";

SMtpDbStatus gMtpDbTable;
MtpDbStatInfo gMtpDbStatInfo;
MtpDBProperty gMtpDBProperty[MTPDB_DESCRIPTOR_COUNT];
hDb2Stmt ginthStmt = -1, gintEmbedStmt = -1, gRefStmt = -1, gRefSelStmt = -1, gRefSelCacheStmt = -1,
         gRefDelStmt = -1, gRefDelMemberStmt = -1, gCompSelStmt = -1;

// The reference table's key cache and the object row buffer (released here).
void __MtpReferenceDBCacheFree();
void __MtpDBAllPropertyFree();
// The reference-table state reset at power-on.
void __MtpReferenceDBResetState();

namespace {

// The property code of each object-table column, in column order.
constexpr UINT32 kColumnProperty[MTPDB_PROPERTY_COLUMNS] = {
    0,      0xDC01, 0xDC02, 0xDC03, 0xDC04, 0xDC07, 0xDC0B, 0xDC41, 0xDC4F, 0xDC44,
    0xDC46, 0xDC8B, 0xDC8C, 0xDE9A, 0xDE99, 0xDE92, 0xDC89, 0xDC8A, 0xDC91, 0xDC92,
    0xDC05, 0xDC08, 0xDC09, 0xDC0A, 0xDE93, 0xDE94, 0xDC93, 0xDC94, 0xDC95, 0xDC96,
    0xDC98, 0xDC9A, 0xDC9B, 0xDC9C, 0xDC9D, 0xDC9E, 0xDE91, 0xDE95, 0xDE9C, 0xDE9D,
    0xDE9E, 0xDE9F, 0xDEA0, 0xD901, 0xDC99, 0xDC48, 0xFE01, 0xFE03, 0xFE04};

BOOL gbTablesChecked = FALSE;

void Lower(const char* name, char* out) {
  std::snprintf(out, 32, "%s", name);
  for (char* p = out; *p != 0; ++p) *p = (char)std::tolower((unsigned char)*p);
}

BOOL Exists(const char* table) {
  char lower[32];
  Lower(table, lower);
  return Db2CheckTable(lower) == 1;
}

struct TableSpec {
  const char* table;
  const char* columns;
  const char* who;
  const char* const* indexes;
  const char* const* indexFailures;
  int indexCount;
  BOOL* ready;
};

// Creates a missing table and its indexes. TRUE when it existed or was made
// with every index; *pCreated tells which.
BOOL Create(const TableSpec& t, BOOL* pCreated) {
  *pCreated = FALSE;
  if (Exists(t.table)) return TRUE;
  if (Db2QueryEx("create table %s %s volume vol2", t.table, t.columns) < 0) {
    SysDebugPrintf(MTP_CODE, " %s : Create Table Failed. (Last Error: 0x%X)\n", t.who,
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  *t.ready = TRUE;
  *pCreated = TRUE;
  for (int i = 0; i < t.indexCount; ++i) {
    if (Db2QueryEx(t.indexes[i], t.table) < 0) {
      SysDebugPrintf(MTP_CODE, t.indexFailures[i], (unsigned)SysGetLastError());
      Db2Rollback();
      return FALSE;
    }
  }
  Db2Commit();
  return TRUE;
}

const char* const kPropIndexes[] = {
    "create index mtpFullPathIndex on %s (full_path)", "create index mtpHandleIndex on %s (handle)",
    "create index mtpHandleFileIndex on %s (handle, object_filename)"};
const char* const kPropIndexFailures[] = {
    " MtpDBInit : Create FullPath Index Failed. (Last Error: 0x%X)\n",
    " MtpDBInit : Create mtpHandleIndex Index Failed. (Last Error: 0x%X)\n",
    " MtpDBInit : Create mtpHandleFileIndex Index Failed. (Last Error: 0x%X)\n"};
const char* const kRefIndexes[] = {"create index mtpRefMultiIndex on %s (key_val, ref_val)"};
const char* const kRefIndexFailures[] = {
    " MtpReferenceDBInit : Create Multiple Index Failed. (Last Error: 0x%X)\n"};
const char* const kCompIndexes[] = {
    "create index mtpCompVirtualIndex on %s (virtual_filename, virtual_fullpath)"};
const char* const kCompIndexFailures[] = {
    " MtpCompressDBInit : Create mtpCompVirtualIndex Failed. (Last Error: 0x%X)\n"};
const char* const kSyncIndexes[] = {"create unique index MtpSyncDbIndex on %s (ms_uid)"};
const char* const kSyncIndexFailures[] = {
    " MtpSyncDbInit : Create unique MtpSyncDbIndex Failed. (Last Error: 0x%X)\n"};

constexpr const char* kRefColumns =
    "(num_index int, key_val char(16), ref_val varchar(512), bool_ext int, filename varchar(256), "
    "extension varchar(12), ret_val varchar(512))";

BOOL CreateReference(const char* who, BOOL* pCreated) {
  return Create({MTPDB_REFERENCE_TABLE, kRefColumns, who, kRefIndexes, kRefIndexFailures, 1,
                 &gMtpDbTable.bRefr},
                pCreated);
}

// Rows of a table by "select * from %s"; -1 on failure.
int CountRows(const char* table) {
  int n = Db2QueryEx("select * from %s", table);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return n;
}

}  // namespace

BOOL MtpCardPresent() {
  int s = PhsGetStatus(PS_EXTSTORAGETYPE);
  return s >= 1 && s <= 3;
}

BOOL MtpDBInitBootTime() {
  std::memset(&gMtpDbGarbage, 0, sizeof gMtpDbGarbage);
  std::memset(&gMtpRefDbGarbage, 0, sizeof gMtpRefDbGarbage);
  __MtpReferenceDBResetState();
  MtpReferenceDBInitOneTime();
  return TRUE;
}

BOOL MtpDBInitAllFirstTime() {
  MtpDBInitTable();
  MtpDBInit();
  MtpReferenceDBInitOneTime();
  MtpCompressDBInit();
  MtpSyncDbInit();
  if (MtpCardPresent() && !MtpFsMxSvcDBGenerated(MTP_STORAGE_EXTERNAL))
    SysDebugPrintf(MTP_CODE, "MtpDBInitAllFirstTime : mx mmc db is not loaded\n");
  gMtpDbStatInfo = {MTPDB_PROPERTY_MAX, MTPDB_COMPRESS_MAX, MTPDB_REFERENCE_MAX, MTPDB_SYNC_MAX};
  struct {
    const char* table;
    INT32* counter;
    const char* failure;
  } const steps[] = {
      {MTPDB_PROPERTY_TABLE, &gMtpDbStatInfo.nPropertyDb,
       " MtpDBInitAllFirstTime : Select Failed . (Last Error: 0x%X)\n"},
      {MTPDB_COMPRESS_TABLE, &gMtpDbStatInfo.nCompressDb,
       " MtpDBInitAllFirstTime : Select compress db Failed . (Last Error: 0x%X)\n"},
      {MTPDB_REFERENCE_TABLE, &gMtpDbStatInfo.nReferenceDb,
       " MtpDBInitAllFirstTime : Select reference db Failed . (Last Error: 0x%X)\n"},
      {MTPDB_SYNC_TABLE, &gMtpDbStatInfo.nSyncDb,
       " MtpDBInitAllFirstTime : Select Sync db Failed . (Last Error: 0x%X)\n"},
  };
  for (const auto& s : steps) {
    int n = CountRows(s.table);
    if (n < 0) {
      SysDebugPrintf(MTP_CODE, s.failure, (unsigned)SysGetLastError());
      Db2Rollback();
      return FALSE;
    }
    *s.counter = n;
  }
  SysDebugPrintf(
      MTP_CODE, " MtpDBInitAllFirstTime : [Normal] COUNT: PROP[%d], COMP[%d], REF[%d], SYNC[%d])\n",
      gMtpDbStatInfo.nPropertyDb, gMtpDbStatInfo.nCompressDb, gMtpDbStatInfo.nReferenceDb,
      gMtpDbStatInfo.nSyncDb);
  return TRUE;
}

BOOL MtpDBInit() {
  BOOL created = FALSE;
  BOOL ok = Create({MTPDB_PROPERTY_TABLE, MTPDB_CREATE_TABLE, "MtpDBInit", kPropIndexes,
                    kPropIndexFailures, 3, &gMtpDbTable.bProp},
                   &created);
  if (ok && !created)
    SysDebugPrintf(MTP_CODE, "MtpDBInit: MTP DB is already existed... skip this process\n");
  return ok;
}

BOOL MtpReferenceDBInitOneTime() {
  BOOL created = FALSE;
  BOOL ok = CreateReference("MtpReferenceDBInitOneTime", &created);
  if (ok && !created) __MtpReferenceDBCacheClear(nullptr);
  return ok;
}

BOOL MtpReferenceDBInit() {
  BOOL created = FALSE;
  BOOL ok = CreateReference("MtpReferenceDBInit", &created);
  if (ok && !created) {
    SysDebugPrintf(MTP_CODE,
                   " MtpReferenceDBInit : already existed DB, but just delete and retry\n");
    MtpReferenceDBDeleteTableByStorage();
    __MtpReferenceDBCacheClear(nullptr);
  }
  return ok;
}

BOOL MtpCompressDBInit() {
  BOOL created = FALSE;
  BOOL ok = Create(
      {MTPDB_COMPRESS_TABLE,
       "(num_index int, \tis_external int, \tvirtual_filename varchar(513), \tvirtual_fullpath "
       "varchar(513), \torigin_filename varchar(900), \tis_existed int default 0)",
       "MtpCompressDBInit", kCompIndexes, kCompIndexFailures, 1, &gMtpDbTable.bComp},
      &created);
  if (ok && !created) {
    if (MtpCardPresent() && MtpFsMxSvcDBGenerated(MTP_STORAGE_EXTERNAL)) {
      SysDebugPrintf(
          MTP_CODE,
          " MtpCompressDBInit : already existed. just garbage collection[INTERNAL+EXTERNAL]\n");
      MtpCompressGarbageCollector(MTP_STORAGE_EXTERNAL);
    } else {
      SysDebugPrintf(MTP_CODE,
                     " MtpCompressDBInit : already existed. just garbage collection[INTERNAL]\n");
    }
    MtpCompressGarbageCollector(MTP_STORAGE_INTERNAL);
  }
  return ok;
}

BOOL MtpSyncDbInit() {
  BOOL created = FALSE;
  return Create(
      {MTPDB_SYNC_TABLE, "(ms_uid bigint primary key, ms_storage tinyint, ms_status tinyint)",
       "MtpSyncDbInit", kSyncIndexes, kSyncIndexFailures, 1, &gMtpDbTable.bSync},
      &created);
}

void MtpDBInitTable() {
  const char* text = MTPDB_CREATE_TABLE;
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpDBInitTable : can not parse the string\n");
    return;
  }
  std::memset(gMtpDBProperty, 0, sizeof gMtpDBProperty);
  gMtpDBProperty[0].type = MTPDB_TYPE_INT;
  std::snprintf(gMtpDBProperty[0].fieldName, sizeof gMtpDBProperty[0].fieldName, "%s", "handle");
  for (int index = 1; comma != nullptr && index < MTPDB_DESCRIPTOR_COUNT; ++index) {
    MtpDBProperty& d = gMtpDBProperty[index];
    const char* p = comma + 1;
    if (*p == ' ') ++p;
    if (*p == '\t') ++p;
    const char* blank = std::strchr(p, ' ');
    if (blank == nullptr) {
      SysDebugPrintf(MTP_CODE, "MtpDBInitTable : can not find space in string\n");
      return;
    }
    size_t n = (size_t)(blank - p);
    if (n > sizeof d.fieldName - 1) n = sizeof d.fieldName - 1;
    std::memcpy(d.fieldName, p, n);
    d.fieldName[n] = 0;
    const char* end = std::strchr(blank, ',');
    if (end == nullptr) end = std::strchr(blank, ')');
    if (end == nullptr) {
      SysDebugPrintf(MTP_CODE, "MtpDBInitTable : table string has wrong format\n");
      return;
    }
    std::string decl(blank, (size_t)(end - blank));
    // "nvarchar" holds "varchar", and "varchar" no "int": test in that order.
    if (decl.find("int") != std::string::npos)
      d.type = MTPDB_TYPE_INT;
    else if (decl.find("nvarchar") != std::string::npos)
      d.type = MTPDB_TYPE_WSTR;
    else if (decl.find("varchar") != std::string::npos)
      d.type = MTPDB_TYPE_STR;
    else
      SysDebugPrintf(MTP_CODE, "MtpDBInitTable : can not find type in string\n");
    SysDebugPrintf(MTP_CODE, " MtpDBInitTable : index[%d], type[%d], field[%s]\n", index, d.type,
                   d.fieldName);
    comma = std::strchr(blank, ',');
  }
  // A row of handle 0 was left by a copy that never finished.
  int n = Db2QueryEx("select * from %s where handle=%d", MTPDB_PROPERTY_TABLE, 0);
  Db2ClearRow();
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBInitTable : fail ret[%d]\n", n);
    Db2Rollback();
    return;
  }
  if (n > 0) {
    SysDebugPrintf(
        MTP_CODE,
        "MtpDBInitTable : handle 0 record is found. delete that and please check MTP DB\n");
    if (Db2QueryEx("delete from %s where handle=%d", MTPDB_PROPERTY_TABLE, 0) < 0) {
      SysDebugPrintf(MTP_CODE, "MtpDBInitTable : fail(handle %d)\n", 0);
      Db2Rollback();
      return;
    }
  }
  Db2Commit();
}

BOOL MtpDBDeInitAllFirstTime() {
  for (hDb2Stmt* slot : {&ginthStmt, &gintEmbedStmt, &gRefStmt, &gRefSelStmt, &gRefSelCacheStmt,
                         &gRefDelStmt, &gRefDelMemberStmt, &gCompSelStmt}) {
    if (*slot != -1) Db2StmtDestroy(*slot);
    *slot = -1;
  }
  __MtpDBAllPropertyFree();
  __MtpReferenceDBCacheFree();
  return TRUE;
}

BOOL MtpDBCheckAllTable(int table) {
  if (!gbTablesChecked) {
    SysDebugPrintf(MTP_CODE, "MtpDBCheckAllTable: =========== MTP DB Checking ... =========\n");
    gMtpDbTable.bProp = Exists(MTPDB_PROPERTY_TABLE);
    gMtpDbTable.bComp = Exists(MTPDB_COMPRESS_TABLE);
    gMtpDbTable.bRefr = Exists(MTPDB_REFERENCE_TABLE);
    gMtpDbTable.bSync = Exists(MTPDB_SYNC_TABLE);
    if (gMtpDbTable.bProp && gMtpDbTable.bComp && gMtpDbTable.bRefr && gMtpDbTable.bSync)
      SysDebugPrintf(MTP_CODE, "MtpDBCheckAllTable: =========== Checking ... OK!!=========\n");
    else
      SysDebugPrintf(
          MTP_CODE,
          "MtpDBCheckAllTable: [WARNING!!] Checking ... NG!! [P:%d, C:%d, R:%d, S:%d]=========\n",
          gMtpDbTable.bProp, gMtpDbTable.bComp, gMtpDbTable.bRefr, gMtpDbTable.bSync);
    gbTablesChecked = TRUE;
  }
  switch (table) {
    case MTPDB_TABLE_PROP:
      return gMtpDbTable.bProp;
    case MTPDB_TABLE_COMP:
      return gMtpDbTable.bComp;
    case MTPDB_TABLE_REFR:
      return gMtpDbTable.bRefr;
    case MTPDB_TABLE_SYNC:
      return gMtpDbTable.bSync;
    default:
      return 0;
  }
}

BOOL MtpReferenceDBIsExist() {
  SysDebugPrintf(MTP_CODE, "MtpReferenceDBIsExist: Checking MTP Reference DBn");
  return Exists(MTPDB_REFERENCE_TABLE);
}

int __MtpDBConvertProperty2Index(UINT32 property) {
  if (property == 0xFFFFFFFFu) return 0xFFFF;
  for (int i = 0; i < MTPDB_PROPERTY_COLUMNS; ++i)
    if (kColumnProperty[i] == property) return i;
  SysDebugPrintf(MTP_CODE, "MtpDBConvertProperty2Index : unavailable propertycode [0x%x]\n",
                 (unsigned)property);
  return -1;
}

int __MtpDBConvertIndex2Property(int index) {
  if (index < 1 || index >= MTPDB_PROPERTY_COLUMNS) {
    SysDebugPrintf(MTP_CODE, "MtpDBConvertIndex2Property : unavailable index [%d]\n", index);
    return -1;
  }
  return (int)kColumnProperty[index];
}

void __MtpDBConvertIndex2Field(int index, char* field) {
  if (index < 0 || index >= MTPDB_DESCRIPTOR_COUNT) {
    field[0] = 0;
    return;
  }
  std::memcpy(field, gMtpDBProperty[index].fieldName, sizeof gMtpDBProperty[index].fieldName);
}

int __MtpDBConvertField2Index(const char* field) {
  for (int i = 0; i < MTPDB_DESCRIPTOR_COUNT; ++i)
    if (std::strcmp(gMtpDBProperty[i].fieldName, field) == 0) return i;
  return 0;
}

int MtpDBConvertString(const char* src, char* dst, int startPos) {
  return EDBStr2DBStr(src != nullptr ? src : "", dst, startPos, 0, MTPDB_CONVERT_SIZE);
}

void MtpDBConvertToUpperCase(const char* src, char* dst, int nMax) {
  if (src == nullptr || dst == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpDBConvertToUpperCase: Null pointer!!\n");
    return;
  }
  int n = (int)std::strlen(src);
  if (n < nMax - 1) {
    std::memcpy(dst, src, (size_t)n + 1);
    return;
  }
  SysDebugPrintf(MTP_CODE, "MtpDBConvertToUpperCase: src length overflow[%d]!!\n", n);
}

void __MtpGetFirstFileName(char* out, const char* name) {
  size_t n = std::strlen(name);
  if (n > 8) n = 8;
  std::memcpy(out, name, n);
  out[n] = 0;
}

void __MtpGetFileName(char* out, const char* fullPath) {
  const char* slash = std::strrchr(fullPath, '/');
  std::snprintf(out, FM_FILENAME_LEN_MAX, "%s", slash != nullptr ? slash + 1 : fullPath);
}

// ---- Bound values -------------------------------------------------------------------------
void MtpDbBindInt(Db2Bind* p, INT32 value) {
  p->bufferType = DBKIT_BUF_LONG;
  std::memcpy(p->pBuffer, &value, 4);
  *p->pLength = 4;
  if (p->pIsNull != nullptr) *p->pIsNull = 0;
}

void MtpDbBindText(Db2Bind* p, const char* text, int maxLen) {
  size_t n = std::strlen(text != nullptr ? text : "");
  if (n > (size_t)maxLen) n = (size_t)maxLen;
  if (n > p->bufferLength - 1) n = p->bufferLength - 1;
  p->bufferType = DBKIT_BUF_STRING;
  std::memcpy(p->pBuffer, text != nullptr ? text : "", n);
  static_cast<char*>(p->pBuffer)[n] = 0;
  *p->pLength = (unsigned long)n;
  if (p->pIsNull != nullptr) *p->pIsNull = 0;
}

INT32 MtpDbResInt(const Db2Bind& f) {
  if (f.pIsNull != nullptr && *f.pIsNull != 0) return 0;
  switch (f.bufferType) {
    case DBKIT_BUF_TINY:
      return *static_cast<const INT8*>(f.pBuffer);
    case DBKIT_BUF_SHORT:
      return *static_cast<const INT16*>(f.pBuffer);
    case DBKIT_BUF_LONG:
      return *static_cast<const INT32*>(f.pBuffer);
    case DBKIT_BUF_LONGLONG:
      return (INT32) * static_cast<const INT64*>(f.pBuffer);
    case DBKIT_BUF_STRING:
      return AcAtoi(static_cast<const char*>(f.pBuffer));
    default:
      return 0;
  }
}

BOOL MtpDbResText(const Db2Bind& f, char* out, int size) {
  out[0] = 0;
  if (f.pIsNull != nullptr && *f.pIsNull != 0) return FALSE;
  size_t n = f.pLength != nullptr ? *f.pLength : 0;
  if (n > f.bufferLength) n = f.bufferLength;
  if (n > (size_t)size - 1) n = (size_t)size - 1;
  std::memcpy(out, f.pBuffer, n);
  out[n] = 0;
  return TRUE;
}

INT32 MtpDbColInt(int column) {
  const char* t = Db2GetColumn(column);
  return t != nullptr ? AcAtoi(t) : 0;
}
