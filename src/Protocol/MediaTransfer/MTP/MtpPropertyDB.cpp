// The object property table MtpPropertyDB (MtpDB.h): rows by (handle, file
// name) or by full path, setting and reading one property, renaming paths in
// bulk, the metadata set, copying a row to a new path, rows made from
// embedded tags, and the deletions and sweeps.
//
// A row whose handle is 0 is one under construction (a copy in progress).
// Duplicate rows for one key are reported and never read.
//
// Relies on the SQL layer and the shared rules of the object database.
#include <cstdio>
#include <cstring>
#include <string>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpDB.h"

namespace {

const char* const T = MTPDB_PROPERTY_TABLE;

// One whole row in memory, for the copy; allocated on first use.
struct MtpDBAllProperty {
  INT32 ints[MTPDB_PROPERTY_COLUMNS];
  char texts[MTPDB_PROPERTY_COLUMNS][MTPDB_STRING_SIZE + 1];
  BOOL isNull[MTPDB_PROPERTY_COLUMNS];
};
MtpDBAllProperty* gMtpDBAllProperty = nullptr;

// A text key in its literal form; FALSE (logged with `what`) when too long.
BOOL Convert(const char* text, char* out, const char* what) {
  int n = MtpDBConvertString(text, out, 0);
  if (n > MTPDB_VALUE_MAX) {
    SysDebugPrintf(MTP_CODE, what, text, n);
    return FALSE;
  }
  return TRUE;
}

// A path key as the tables keep it (paths are stored as given).
void PathKey(const char* path, char* out) {
  out[0] = 0;
  MtpDBConvertToUpperCase(path, out, MTPDB_VALUE_MAX);
}

// Ends a delete of n rows: the counter follows them; a failed statement
// (n below 0) rolls back.
BOOL Removed(int n, BOOL bCommit = TRUE) {
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  gMtpDbStatInfo.nPropertyDb -= n;
  if (bCommit) Db2Commit();
  return TRUE;
}

int Count(const char* where) {
  int n = Db2QueryEx("select * from %s where %s", T, where);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return n;
}

// Sets one column of the rows `where` selects; exactly one row must change.
BOOL UpdateOne(const char* who, const char* where, const char* whereText, UINT32 property,
               const void* value) {
  int index = __MtpDBConvertProperty2Index(property);
  if (index == -1 || index == 0xFFFF) {
    SysDebugPrintf(MTP_CODE, "%s : converting property to index failed\n", who);
    return FALSE;
  }
  const MtpDBProperty& d = gMtpDBProperty[index];
  int n;
  const char* kind;
  char shown[MTPDB_STRING_SIZE + 32];
  if (d.type == MTPDB_TYPE_INT) {
    long v = *static_cast<const INT32*>(value);
    kind = "INT";
    std::snprintf(shown, sizeof shown, "%ld", v);
    n = Db2QueryEx("update %s set %s=%ld where %s ", T, d.fieldName, v, where);
  } else if (d.type == MTPDB_TYPE_STR) {
    const char* text = static_cast<const char*>(value);
    char key[MTPDB_STRING_SIZE + 1];
    if (property == MTP_OBJ_FULLPATH_FOR_DB) {
      PathKey(text, key);
      text = key;
    }
    char conv[MTPDB_CONVERT_SIZE];
    int len = MtpDBConvertString(text, conv, 0);
    if (len > MTPDB_VALUE_MAX) {
      SysDebugPrintf(MTP_CODE, " %s : STR converting string failed(%s:%d)\n", who, text, len);
      return FALSE;
    }
    kind = "STR";
    MtpCopyText(shown, sizeof shown, text);
    n = Db2QueryEx("update %s set %s='%s' where %s", T, d.fieldName, conv, where);
  } else if (d.type == MTPDB_TYPE_WSTR) {
    SysDebugPrintf(MTP_CODE, "%s :implement later, index[%d]\n", who, index);
    return FALSE;
  } else {
    SysDebugPrintf(MTP_CODE, "%s : unknown type, index[%d]\n", who, index);
    return FALSE;
  }
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "%s : %s fail, ret[%d](%s, field %s, value %s)\n", who, kind, n,
                   whereText, d.fieldName, shown);
    Db2Rollback();
    return FALSE;
  }
  if (n != 1) {
    // No row or several: nothing to roll back, the caller is told.
    SysDebugPrintf(MTP_CODE, "%s : Update %s fail, ret[%d](%s, field %s, value %s)\n", who, kind, n,
                   whereText, d.fieldName, shown);
    return FALSE;
  }
  Db2Commit();
  return TRUE;
}

// Reads one column of the current row of the last select into the outputs.
void ReadColumn(int index, char* textOut, INT32* intOut) {
  const char* t = Db2GetColumn(index);
  if (t == nullptr) return;
  if (gMtpDBProperty[index].type == MTPDB_TYPE_INT) {
    if (intOut != nullptr) *intOut = MtpDbColInt(index);
  } else if (textOut != nullptr) {
    std::snprintf(textOut, MTPDB_STRING_SIZE, "%s", t);
  }
}

// Selects the one row of a path and reads a column. `who` names the caller.
BOOL SelectByPath(const char* who, const char* path, UINT32 property, char* textOut,
                  INT32* intOut) {
  char key[MTPDB_STRING_SIZE + 1];
  char conv[MTPDB_CONVERT_SIZE];
  PathKey(path, key);
  if (!Convert(key, conv, " MtpDBSelectRecordByFullpath : converting string failed(%s:%d)\n"))
    return FALSE;
  int index = __MtpDBConvertProperty2Index(property);
  if (index == -1 || index == 0xFFFF) {
    SysDebugPrintf(MTP_CODE, "%s : convert property to index fail [0x%x]\n", who,
                   (unsigned)property);
    return FALSE;
  }
  int n = Db2QueryEx("select * from %s where full_path='%s'", T, conv);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  if (n > 1) {
    SysDebugPrintf(MTP_CODE, " %s : duplicate record. FullPathename[%s]\n", who, key);
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  if (Db2GetNextRow() < 0) {
    if (n > 0)
      SysDebugPrintf(MTP_CODE, " %s : Get Next Record Failed . (Last Error: 0x%X)\n", who,
                     (unsigned)SysGetLastError());
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  ReadColumn(index, textOut, intOut);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return TRUE;
}

}  // namespace

void __MtpDBAllPropertyFree() {
  if (gMtpDBAllProperty != nullptr) MemFree(gMtpDBAllProperty);
  gMtpDBAllProperty = nullptr;
}

BOOL MtpDBInsertRecord(UINT32 handle, const char* fileName) {
  if (gMtpDbStatInfo.nPropertyDb > MTPDB_PROPERTY_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpDBInsertRecord: property db count overflow!! [%d]\n",
                   gMtpDbStatInfo.nPropertyDb);
    return FALSE;
  }
  if (fileName == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpDBInsertRecord: Null fileName!!\n");
    return FALSE;
  }
  char conv[MTPDB_CONVERT_SIZE];
  if (!Convert(fileName, conv, " MtpDBInsertRecord : converting string failed(%s:%d)\n"))
    return FALSE;
  if (Db2QueryEx("insert into %s (handle, object_filename) values(%d, '%s')", T, (int)handle,
                 conv) < 0) {
    SysDebugPrintf(MTP_CODE, " MtpDBInsertRecord : Insert Record Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  ++gMtpDbStatInfo.nPropertyDb;
  return TRUE;
}

BOOL MtpDBDeleteRecord(UINT32 handle, const char* fileName) {
  if (fileName == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpDBDeleteRecord : null fullpathname\n");
    return FALSE;
  }
  char conv[MTPDB_CONVERT_SIZE];
  if (!Convert(fileName, conv, " MtpDBDeleteRecord : converting string failed(%s:%d)\n"))
    return FALSE;
  int n =
      Db2QueryEx("delete from %s where handle=%d and object_filename='%s'", T, (int)handle, conv);
  if (n < 0)
    SysDebugPrintf(MTP_CODE, "MtpDBDeleteRecord : fail(handle %d, filename %s, count %d)\n",
                   (int)handle, fileName, n);
  return Removed(n);
}

static BOOL DeleteByPath(const char* path, BOOL bCommit, const char* who) {
  char key[MTPDB_STRING_SIZE + 1];
  char conv[MTPDB_CONVERT_SIZE];
  PathKey(path, key);
  // An over-long path is only reported: no row can hold it, the delete
  // then removes nothing.
  int len = MtpDBConvertString(key, conv, 0);
  if (len > MTPDB_VALUE_MAX)
    SysDebugPrintf(MTP_CODE, " %s : fullpath converting string failed(%s:%d)\n", who, key, len);
  int n = Db2QueryEx("delete from %s where full_path='%s'", T, conv);
  if (n < 0) SysDebugPrintf(MTP_CODE, "%s : fail(fullPathname %s, count %d)\n", who, key, n);
  return Removed(n, bCommit);
}

BOOL MtpDBDeleteRecordByFullpath(const char* path) {
  return path != nullptr && DeleteByPath(path, TRUE, "MtpDBDeleteRecordByFullpath");
}
BOOL MtpDBDeleteRecordByFullpathBulk(const char* path) {
  return path != nullptr && DeleteByPath(path, FALSE, "MtpDBDeleteRecordByFullpathBulk");
}
BOOL MtpDBDeleteRecordByFullpathBulkEnd() { return Db2Commit(); }

BOOL MtpDBDeleteRecordByStorage(int sel) {
  int n = Db2QueryEx("delete from %s where bool_external=%d", T, sel);
  if (!Removed(n)) return FALSE;
  SysDebugPrintf(
      MTP_CODE, "MtpDBDeleteRecordByStorage : deleted External/Internal Item CNT %d : int/ext %d\n",
      n, sel);
  return TRUE;
}

BOOL MtpDBDeleteRecordByNonExisted(int mark) {
  int n = Db2QueryEx("delete from %s where bool_existed=%d", T, mark);
  if (!Removed(n, FALSE)) return FALSE;
  SysDebugPrintf(MTP_CODE, "MtpDBDeleteRecordByNonExisted : not existed deleted Item CNT %d\n", n);
  n = Db2QueryEx("delete from %s where full_path='%s'", T, "");
  if (!Removed(n)) return FALSE;
  SysDebugPrintf(MTP_CODE, "MtpDBDeleteRecordByNonExisted : non-fullpath deleted Item CNT %d\n", n);
  return TRUE;
}

BOOL MtpDBDeleteRecordByNonExistedInternal(int mark) {
  int n = Db2QueryEx("delete from %s where bool_existed=%d and bool_external=%d", T, mark, 0);
  if (!Removed(n)) return FALSE;
  SysDebugPrintf(MTP_CODE, "MtpDBDeleteRecordByNonExistedInternal : deleted Item CNT %d\n", n);
  return TRUE;
}

BOOL MtpDBInitExistedField() {
  int n = Db2QueryEx("update %s set bool_existed=0", T);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBInitExistedField : fail ret[%d]\n", n);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  SysDebugPrintf(MTP_CODE, "MtpDBInitExistedField : initialized with zero [%d]\n", n);
  return TRUE;
}

BOOL MtpDBDeleteTable() {
  SysDebugPrintf(MTP_CODE, "MtpDBDeleteTable: Starts..\n");
  if (Db2QueryEx("truncate %s", T) < 0) {
    SysDebugPrintf(MTP_CODE, " MtpDBDeleteTable : Delete Table Failed. (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpDbStatInfo.nPropertyDb = 0;
  SysDebugPrintf(MTP_CODE, "MtpDBDeleteTable: Ends..\n");
  return TRUE;
}

BOOL MtpDBCheckAndDelete() {
  int n = Count("handle=0");
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBCheckAndDelete : fail ret[%d]\n", n);
    Db2Rollback();
    return FALSE;
  }
  if (n == 0) return TRUE;
  SysDebugPrintf(
      MTP_CODE,
      "MtpDBCheckAndDelete : handle 0 record is found. delete that and please check MTP DB\n");
  int d = Db2QueryEx("delete from %s where handle=%d", T, 0);
  if (d < 0) SysDebugPrintf(MTP_CODE, "MtpDBCheckAndDelete : fail(handle %d)\n", 0);
  return Removed(d);
}

BOOL MtpDBCheckAndDeleteByHandleName(UINT32 handle, const char* name) {
  if (name == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpDBCheckAndDeleteByHandleName : NULL name!!\n");
    return FALSE;
  }
  char conv[MTPDB_CONVERT_SIZE];
  if (!Convert(name, conv, " MtpDBCheckAndDeleteByHandleName : converting string failed(%s:%d)\n"))
    return FALSE;
  char where[MTPDB_CONVERT_SIZE + 64];
  std::snprintf(where, sizeof where, "handle=%d and object_filename='%s'", (int)handle, conv);
  int n = Count(where);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  if (n == 0) return TRUE;
  SysDebugPrintf(MTP_CODE,
                 "MtpDBCheckAndDeleteByHandleName : handle 0 record is found. delete that and "
                 "please check MTP DB\n");
  int d = Db2QueryEx("delete from %s where %s", T, where);
  if (d == n) {
    SysDebugPrintf(MTP_CODE,
                   "MtpDBCheckAndDeleteByHandleName : duplicated record is found. delete that.\n");
    gMtpDbStatInfo.nPropertyDb -= d;
    Db2Commit();
    return TRUE;
  }
  SysDebugPrintf(MTP_CODE, "MtpDBCheckAndDeleteByHandleName : fail(handle %d, filename %s)\n",
                 (int)handle, name);
  Db2Rollback();
  return FALSE;
}

BOOL MtpDBCheckAndDeleteByFullpath(const char* path) {
  if (path == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpDBCheckAndDeleteByFullpath : NULL path!!\n");
    return FALSE;
  }
  char key[MTPDB_STRING_SIZE + 1];
  char conv[MTPDB_CONVERT_SIZE];
  PathKey(path, key);
  if (!Convert(key, conv, " MtpDBCheckAndDeleteByFullpath : converting string failed(%s:%d)\n"))
    return FALSE;
  char where[MTPDB_CONVERT_SIZE + 32];
  std::snprintf(where, sizeof where, "full_path='%s'", conv);
  int n = Count(where);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBCheckAndDeleteByFullpath : fail ret[%d]\n", n);
    Db2Rollback();
    return FALSE;
  }
  if (n == 0) return TRUE;
  int d = Db2QueryEx("delete from %s where %s", T, where);
  if (d == n) {
    SysDebugPrintf(
        MTP_CODE,
        "MtpDBCheckAndDeleteByFullpath : duplicated record is found. delete that. count[%d]\n", d);
    gMtpDbStatInfo.nPropertyDb -= d;
    Db2Commit();
    return TRUE;
  }
  SysDebugPrintf(MTP_CODE, "MtpDBCheckAndDeleteByFullpath : fail(fullPath %s), deleted count[%d]\n",
                 key, d);
  Db2Rollback();
  return FALSE;
}

BOOL MtpDBUpdateRecord(UINT32 handle, const char* fileName, UINT32 property, const void* value) {
  if (fileName == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateRecord: Null fileName!!\n");
    return FALSE;
  }
  char conv[MTPDB_CONVERT_SIZE];
  if (!Convert(fileName, conv, " MtpDBUpdateRecord : converting string failed(%s:%d)\n"))
    return FALSE;
  char where[MTPDB_CONVERT_SIZE + 64], text[MTPDB_STRING_SIZE + 64];
  std::snprintf(where, sizeof where, "handle=%d and object_filename='%s'", (int)handle, conv);
  std::snprintf(text, sizeof text, "handle %d, filename %s", (int)handle, fileName);
  return UpdateOne("MtpDBUpdateRecord", where, text, property, value);
}

BOOL MtpDBUpdateRecordByFullpath(const char* path, UINT32 property, const void* value) {
  if (path == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateRecordByFullpath: Null fileName!!\n");
    return FALSE;
  }
  char key[MTPDB_STRING_SIZE + 1];
  char conv[MTPDB_CONVERT_SIZE];
  PathKey(path, key);
  if (!Convert(key, conv, " MtpDBUpdateRecordByFullpath : converting string failed(%s:%d)\n"))
    return FALSE;
  char where[MTPDB_CONVERT_SIZE + 32], text[MTPDB_STRING_SIZE + 32];
  std::snprintf(where, sizeof where, "full_path='%s'", conv);
  std::snprintf(text, sizeof text, "fullpath %s", key);
  return UpdateOne("MtpDBUpdateRecordByFullpath", where, text, property, value);
}

BOOL MtpDBUpdateValueByProperty(UINT32 changeCode, const char* changeValue, UINT32 whereCode,
                                const char* whereValue) {
  int ci = __MtpDBConvertProperty2Index(changeCode);
  if (ci == -1 || ci == 0xFFFF) {
    SysDebugPrintf(
        MTP_CODE,
        "MtpDBUpdateValueByProperty : changePropcode converting property to index failed\n");
    return FALSE;
  }
  int wi = __MtpDBConvertProperty2Index(whereCode);
  if (wi == -1 || wi == 0xFFFF) {
    SysDebugPrintf(MTP_CODE,
                   "MtpDBUpdateValueByProperty : wPropCode converting property to index failed\n");
    return FALSE;
  }
  if (gMtpDBProperty[ci].type == MTPDB_TYPE_INT || gMtpDBProperty[ci].type == MTPDB_TYPE_WSTR) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateValueByProperty :implement later, index[%d]\n", ci);
    return FALSE;
  }
  if (gMtpDBProperty[ci].type != MTPDB_TYPE_STR) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateValueByProperty : unknown type, index[%d]\n", ci);
    return FALSE;
  }
  char keyC[MTPDB_STRING_SIZE + 1], keyW[MTPDB_STRING_SIZE + 1];
  const char* c = changeValue != nullptr ? changeValue : "";
  const char* w = whereValue != nullptr ? whereValue : "";
  if (changeCode == MTP_OBJ_FULLPATH_FOR_DB) {
    PathKey(c, keyC);
    c = keyC;
  }
  if (whereCode == MTP_OBJ_FULLPATH_FOR_DB) {
    PathKey(w, keyW);
    w = keyW;
  }
  char convC[MTPDB_CONVERT_SIZE], convW[MTPDB_CONVERT_SIZE];
  int lc = MtpDBConvertString(c, convC, 0), lw = MtpDBConvertString(w, convW, 0);
  if (lc > MTPDB_VALUE_MAX || lw > MTPDB_VALUE_MAX) {
    SysDebugPrintf(MTP_CODE, " MtpDBUpdateValueByProperty : STR converting string failed(%d)\n",
                   lc > lw ? lc : lw);
    return FALSE;
  }
  int n = Db2QueryEx("update %s set %s='%s' where %s='%s'", T, gMtpDBProperty[ci].fieldName, convC,
                     gMtpDBProperty[wi].fieldName, convW);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateValueByProperty : STR fail, ret[%d](field %s, value %s)\n",
                   n, gMtpDBProperty[ci].fieldName, c);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  SysDebugPrintf(MTP_CODE, "MtpDBUpdateValueByProperty : changed num [%d]\n", n);
  return TRUE;
}

BOOL MtpDBSelectRecord(UINT32 handle, const char* fileName, UINT32 property, void* out) {
  if (fileName == nullptr || out == nullptr) return FALSE;
  int index = __MtpDBConvertProperty2Index(property);
  if (index == -1 || index == 0xFFFF) {
    SysDebugPrintf(MTP_CODE, "MtpDBSelectRecord : convert property to index fail [0x%x]\n",
                   (unsigned)property);
    return FALSE;
  }
  hDb2Stmt h = Db2StmtCreate("select * from MtpPropertyDB where handle=? and object_filename=?");
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  MtpDbBindInt(&p[0], (INT32)handle);
  MtpDbBindText(&p[1], fileName, MTPDB_VALUE_MAX);
  int n = Db2StmtExecute(h);
  BOOL ok = FALSE;
  if (n > 1) {
    SysDebugPrintf(MTP_CODE, " MtpDBSelectRecord : duplicate record. handle[%d], filename[%s]\n",
                   (int)handle, fileName);
  } else if (n == 1 && Db2StmtGetNextRow(h) >= 0) {
    const Db2Bind& f = Db2StmtGetBindResFields(h)[index];
    if (gMtpDBProperty[index].type == MTPDB_TYPE_INT) {
      if (f.pIsNull == nullptr || *f.pIsNull == 0) *static_cast<INT32*>(out) = MtpDbResInt(f);
      ok = TRUE;
    } else if (gMtpDBProperty[index].type == MTPDB_TYPE_STR) {
      if (f.pIsNull == nullptr || *f.pIsNull == 0)
        MtpDbResText(f, static_cast<char*>(out), MTPDB_STRING_SIZE);
      ok = TRUE;
    } else {
      SysDebugPrintf(MTP_CODE, "MtpDBSelectRecord : wide string is not supported\n");
    }
  } else if (n == 1) {
    SysDebugPrintf(MTP_CODE, " MtpDBSelectRecord : Get Next Record Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
  }
  Db2StmtDestroy(h);
  Db2Commit();
  return ok;
}

BOOL MtpDBSelectRecordByFullpath(const char* path, UINT32 property, char* textOut, INT32* intOut) {
  if (path == nullptr) return FALSE;
  return SelectByPath("MtpDBSelectRecordByFullpath", path, property, textOut, intOut);
}

BOOL MtpDBSelectValueByProperty(void* out, UINT32 property, const char* path) {
  if (path == nullptr || out == nullptr) return FALSE;
  int index = __MtpDBConvertProperty2Index(property);
  if (index == -1 || index == 0xFFFF) {
    SysDebugPrintf(MTP_CODE, "MtpDBSelectValueByProperty : converting property to index failed\n");
    return FALSE;
  }
  BOOL isInt = gMtpDBProperty[index].type == MTPDB_TYPE_INT;
  return SelectByPath("MtpDBSelectValueByProperty", path, property,
                      isInt ? nullptr : static_cast<char*>(out),
                      isInt ? static_cast<INT32*>(out) : nullptr);
}

BOOL MtpDBSelectRecordByFullpathHead(const char* path, hDb2Stmt* pStmt, Db2Bind** pResults) {
  if (path == nullptr) return FALSE;
  if (ginthStmt == -1) {
    ginthStmt = Db2StmtCreate("select * from MtpPropertyDB where full_path=?");
    if (ginthStmt == -1) {
      SysDebugPrintf(MTP_CODE,
                     "MtpDBSelectRecordByFullpathHead: MTP DB making prepare query...failed\n");
      return FALSE;
    }
    Db2Commit();
  }
  char key[MTPDB_STRING_SIZE + 1];
  PathKey(path, key);
  MtpDbBindText(&Db2StmtGetBindParamFields(ginthStmt)[0], key, MTPDB_VALUE_MAX);
  int n = Db2StmtExecute(ginthStmt);
  if (n <= 0) {
    SysDebugPrintf(
        MTP_CODE,
        " MtpDBSelectRecordByFullpathHead : no available Row. FullPathname[%s] nRecord[%d]\n", key,
        n);
    Db2Commit();
    return FALSE;
  }
  if (n > 1) {
    SysDebugPrintf(
        MTP_CODE,
        " MtpDBSelectRecordByFullpathHead : duplicate record. FullPathname[%s] nRecord[%d]\n", key,
        n);
    Db2StmtClearRow(ginthStmt);
    Db2Commit();
    return FALSE;
  }
  Db2StmtGetNextRow(ginthStmt);
  *pStmt = ginthStmt;
  *pResults = Db2StmtGetBindResFields(ginthStmt);
  return TRUE;
}

BOOL MtpDBSelectRecordByFullpathBody(UINT32 property, char* textOut, INT32* intOut,
                                     const Db2Bind* results) {
  int index = __MtpDBConvertProperty2Index(property);
  if (index == -1 || index == 0xFFFF || results == nullptr) return FALSE;
  const Db2Bind& f = results[index];
  BOOL isNull = f.pIsNull != nullptr && *f.pIsNull != 0;
  if (gMtpDBProperty[index].type == MTPDB_TYPE_INT) {
    if (textOut != nullptr) textOut[0] = 0;
    if (intOut != nullptr) *intOut = isNull ? 0 : MtpDbResInt(f);
  } else if (gMtpDBProperty[index].type == MTPDB_TYPE_STR) {
    if (intOut != nullptr) *intOut = 0;
    if (textOut != nullptr) {
      textOut[0] = 0;
      if (!isNull) MtpDbResText(f, textOut, MTPDB_STRING_SIZE);
    }
  } else {
    SysDebugPrintf(MTP_CODE, "MtpDBSelectRecordByFullpathBody : wide string is not supported\n");
  }
  return TRUE;
}

BOOL MtpDBSelectRecordByFullpathTail(hDb2Stmt stmt) {
  if (stmt != -1) Db2StmtClearRow(stmt);
  return Db2Commit();
}

BOOL MtpDBCopyRecordByFullpath(const char* srcPath, const char* dstPath) {
  if (srcPath == nullptr || dstPath == nullptr) return FALSE;
  if (gMtpDbStatInfo.nPropertyDb > MTPDB_PROPERTY_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpDBCopyRecordByFullpath: property db count overflow!! [%d]\n",
                   gMtpDbStatInfo.nPropertyDb);
    return FALSE;
  }
  char key[MTPDB_STRING_SIZE + 1], conv[MTPDB_CONVERT_SIZE];
  PathKey(srcPath, key);
  if (!Convert(key, conv, " MtpDBCopyRecordByFullpath : converting string failed(%s:%d)\n"))
    return FALSE;
  int n = Db2QueryEx("select * from %s where full_path='%s'", T, conv);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  if (n != 1 || Db2GetNextRow() < 0) {
    if (n > 1)
      SysDebugPrintf(
          MTP_CODE, " MtpDBCopyRecordByFullpath : duplicate record. srcPathename[%s] nRecord[%d]\n",
          key, n);
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  if (gMtpDBAllProperty == nullptr) {
    gMtpDBAllProperty = static_cast<MtpDBAllProperty*>(MemAlloc(sizeof(MtpDBAllProperty)));
    if (gMtpDBAllProperty == nullptr) {
      Db2ClearRow();
      Db2Commit();  // ends the read transaction
      return FALSE;
    }
  }
  MtpDBAllProperty& row = *gMtpDBAllProperty;
  for (int i = 0; i < MTPDB_PROPERTY_COLUMNS; ++i) {
    const char* t = Db2GetColumn(i);
    row.isNull[i] = t == nullptr;
    row.ints[i] = t != nullptr ? MtpDbColInt(i) : 0;
    std::snprintf(row.texts[i], sizeof row.texts[i], "%s", t != nullptr ? t : "");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  PathKey(dstPath, row.texts[46]);
  std::string sql = std::string("insert into ") + T + " " + MTPDB_INSERT_TABLE + " values(";
  for (int i = 0; i < MTPDB_PROPERTY_COLUMNS; ++i) {
    if (i > 0) sql += ", ";
    if (gMtpDBProperty[i].type == MTPDB_TYPE_INT) {
      sql += std::to_string(row.ints[i]);
    } else {
      MtpDBConvertString(row.texts[i], conv, 0);
      sql += "'";
      sql += conv;
      sql += "'";
    }
  }
  sql += ")";
  if (Db2QueryEx("%s", sql.c_str()) < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpDBCopyRecordByFullpath : Insert Record Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  ++gMtpDbStatInfo.nPropertyDb;
  return TRUE;
}

BOOL MtpDBInsertMetadataFromEmbedded(const MtpDbEmbeddedProperty* pTags) {
  if (pTags == nullptr || pTags->fullpath == nullptr) return FALSE;
  if (gMtpDbStatInfo.nPropertyDb > MTPDB_PROPERTY_MAX) return FALSE;
  if (gintEmbedStmt == -1) {
    gintEmbedStmt = Db2StmtCreate(
        "insert into MtpPropertyDB (handle, full_path, object_filename, album_name, album_artist, "
        "artist, original_date, genre, name, duration, track, bool_external, audio_bitrate, "
        "sample_rate, channels, description) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    if (gintEmbedStmt == -1) {
      SysDebugPrintf(MTP_CODE,
                     "MtpDBInsertMetadataFromEmbedded: MTP DB making prepare query embedded "
                     "contents...failed\n");
      return FALSE;
    }
  }
  auto tag = [](const char* t) { return t != nullptr ? t : MTPDB_UNKNOWN_TAG; };
  char name[FM_FILENAME_LEN_MAX];
  __MtpGetFileName(name, pTags->fullpath);
  Db2Bind* p = Db2StmtGetBindParamFields(gintEmbedStmt);
  MtpDbBindInt(&p[0], 99999);
  MtpDbBindText(&p[1], pTags->fullpath, MTPDB_STRING_SIZE);
  MtpDbBindText(&p[2], name, MTPDB_STRING_SIZE);
  MtpDbBindText(&p[3], tag(pTags->pAlbum), MTPDB_VALUE_MAX);
  MtpDbBindText(&p[4], tag(pTags->pArtist), MTPDB_VALUE_MAX);
  MtpDbBindText(&p[5], tag(pTags->pArtist), MTPDB_VALUE_MAX);
  MtpDbBindText(&p[6], tag(pTags->pYear), 128);
  MtpDbBindText(&p[7], tag(pTags->pGenre), MTPDB_VALUE_MAX);
  MtpDbBindText(&p[8], tag(pTags->pTitle), MTPDB_VALUE_MAX);
  MtpDbBindInt(&p[9], pTags->lDuration);
  MtpDbBindInt(&p[10], pTags->lTrackNum);
  MtpDbBindInt(&p[11], AcStrnicmp(pTags->fullpath, MTP_ROOT_PHONE, 6) == 0 ? 0 : 1);
  MtpDbBindInt(&p[12], pTags->lBitrate);
  MtpDbBindInt(&p[13], pTags->lSamplerate);
  MtpDbBindInt(&p[14], pTags->lChannel);
  MtpDbBindText(&p[15], tag(pTags->pDesc), MTPDB_STRING_SIZE);
  int n = Db2StmtExecute(gintEmbedStmt);
  if (n < 0) {
    SysDebugPrintf(
        MTP_CODE, " MtpDBInsertMetadataFromEmbedded : no available Row. FullPathname[%s] ret[%d]\n",
        pTags->fullpath, n);
    Db2StmtDestroy(gintEmbedStmt);
    gintEmbedStmt = -1;
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  ++gMtpDbStatInfo.nPropertyDb;
  return TRUE;
}

BOOL MtpDBSelectMetadata(const char* path, MtpDbMetaDataInfo* pInfo) {
  if (path == nullptr || pInfo == nullptr) return FALSE;
  char key[MTPDB_STRING_SIZE + 1], conv[MTPDB_CONVERT_SIZE];
  PathKey(path, key);
  if (!Convert(key, conv, " MtpDBSelectMetadata : converting string failed(%s:%d)\n")) return FALSE;
  int n = Db2QueryEx("select * from %s where full_path='%s'", T, conv);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  if (n > 1) {
    SysDebugPrintf(MTP_CODE, " MtpDBSelectMetadata : duplicate record. FullPathename[%s]\n", key);
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  if (Db2GetNextRow() < 0) {
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  struct {
    int column;
    char* out;
  } const texts[] = {{9, pInfo->szTitle},
                     {10, pInfo->szArtist},
                     {12, pInfo->szGenre},
                     {31, pInfo->szAlbum},
                     {29, pInfo->szComposer}};
  for (const auto& t : texts) {
    const char* v = Db2GetColumn(t.column);
    if (v != nullptr) std::snprintf(t.out, 257, "%s", v);
  }
  struct {
    int column;
    INT32* out;
  } const ints[] = {{17, &pInfo->iRating},
                    {16, &pInfo->iDuration},
                    {11, &pInfo->iTrackNum},
                    {18, &pInfo->nPlayedCount}};
  for (const auto& i : ints)
    if (Db2GetColumn(i.column) != nullptr) *i.out = MtpDbColInt(i.column);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return TRUE;
}

BOOL MtpDBUpdateMetadata(const char* path, const MtpDbMetaDataInfo* pInfo) {
  if (!MtpDBCheckAllTable(MTPDB_TABLE_PROP)) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateMetadata: PROP table is not Ready!! just return!\n");
    return FALSE;
  }
  if (path == nullptr || pInfo == nullptr) return FALSE;
  struct Field {
    const char* sql;
    const char* text;
    INT32 integer;
    int maxLen;
  };
  Field fields[9];
  int count = 0;
  auto text = [&](const char* sql, const char* v, int maxLen) {
    if (v[0] != 0) fields[count++] = {sql, v, 0, maxLen};
  };
  auto integer = [&](const char* sql, INT32 v) {
    if (v != -1) fields[count++] = {sql, nullptr, v, 0};
  };
  text("name=?,", pInfo->szTitle, MTPDB_VALUE_MAX);
  text("artist=?,", pInfo->szArtist, MTPDB_VALUE_MAX);
  text("genre=?,", pInfo->szGenre, MTPDB_VALUE_MAX);
  text("album_name=?,", pInfo->szAlbum, MTPDB_VALUE_MAX);
  text("composer=?,", pInfo->szComposer, 128);
  integer("user_rating=?,", pInfo->iRating);
  integer("duration=?,", pInfo->iDuration);
  integer("track=?,", pInfo->iTrackNum);
  integer("use_count=?,", pInfo->nPlayedCount);
  if (count == 0) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateMetadata: any field did not available. pleae check\n");
    return FALSE;
  }
  char query[513];
  std::snprintf(query, sizeof query, "%s", "update MtpPropertyDB set ");
  for (int i = 0; i < count; ++i)
    std::strncat(query, fields[i].sql, sizeof query - std::strlen(query) - 1);
  if (std::strlen(query) >= 512) {
    SysDebugPrintf(MTP_CODE, "MtpDBUpdateMetadata: szTempQuery string length is big!!\n");
    return FALSE;
  }
  query[std::strlen(query) - 1] = 0;
  std::strncat(query, " where full_path=?", sizeof query - std::strlen(query) - 1);
  SysDebugPrintf(MTP_CODE, "MtpDBUpdateMetadata: [TRACE] query [%s]\n", query);
  hDb2Stmt h = Db2StmtCreate("%s", query);
  if (h == -1) {
    SysDebugPrintf(MTP_CODE,
                   "MtpDBUpdateMetadata: MTP DB making prepare query embedded contents...failed\n");
    return FALSE;
  }
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  for (int i = 0; i < count; ++i) {
    if (fields[i].text != nullptr)
      MtpDbBindText(&p[i], fields[i].text, fields[i].maxLen);
    else
      MtpDbBindInt(&p[i], fields[i].integer);
  }
  MtpDbBindText(&p[count], path, MTPDB_STRING_SIZE);
  int n = Db2StmtExecute(h);
  Db2StmtDestroy(h);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, " MtpDBUpdateMetadata : no available Row. FullPathname[%s] ret[%d]\n",
                   path, n);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  return TRUE;
}
