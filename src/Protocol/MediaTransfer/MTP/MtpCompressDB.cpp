// The compressed-name table MtpCompressDB (MtpDB.h): the stored short name
// of a file (with a "~" in it) and the long name the computer gave, keyed by
// the stored path; insert, look-up of the long name, deletion by path,
// copying a row for a copied or moved file, deletion by storage, removal
// of duplicates and emptying.
//
// Relies on the SQL layer and the shared rules of the object database.
#include <cstdio>
#include <cstring>

#include "MtpDB.h"

namespace {

const char* const T = MTPDB_COMPRESS_TABLE;
int gMtpCompIndex = 0;

BOOL ConvertMax(const char* text, char* out, int max, const char* what) {
  int n = MtpDBConvertString(text, out, 0);
  if (n > max) {
    SysDebugPrintf(MTP_CODE, what, text, n);
    return FALSE;
  }
  return TRUE;
}

// Ends an insert: the counter follows a row written, a failure rolls back.
BOOL Inserted(int result, const char* who) {
  if (result < 0) {
    SysDebugPrintf(MTP_CODE, " %s : Insert Record Failed . (Last Error: 0x%X)\n", who,
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  ++gMtpDbStatInfo.nCompressDb;
  return TRUE;
}

}  // namespace

BOOL MtpCompressDBInsertRecord(const char* virtualFilename, const char* virtualFullpath,
                               BOOL bIsExternal, const char* originFilename) {
  if (gMtpDbStatInfo.nCompressDb > MTPDB_COMPRESS_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpCompressDBInsertRecord: compress db count overflow!! [%d]\n",
                   gMtpDbStatInfo.nCompressDb);
    return FALSE;
  }
  if (virtualFilename == nullptr || virtualFullpath == nullptr || originFilename == nullptr)
    return FALSE;
  char name[MTPDB_CONVERT_SIZE], path[MTPDB_CONVERT_SIZE], origin[MTPDB_CONVERT_SIZE];
  if (!ConvertMax(
          virtualFilename, name, MTPDB_VALUE_MAX,
          " MtpCompressDBInsertRecord : virtualFilename converting string failed(%s:%d)\n") ||
      !ConvertMax(
          virtualFullpath, path, MTPDB_VALUE_MAX,
          " MtpCompressDBInsertRecord : virtualFullpath converting string failed(%s:%d)\n") ||
      !ConvertMax(originFilename, origin, MTPCOMPDB_ORIGIN_SIZE,
                  " MtpCompressDBInsertRecord : originFilename converting string failed(%s:%d)\n"))
    return FALSE;
  ++gMtpCompIndex;
  return Inserted(
      Db2QueryEx("insert into %s (num_index, is_external, virtual_filename, virtual_fullpath, "
                 "origin_filename) values(%d, %d, '%s', '%s', '%s')",
                 T, gMtpCompIndex, bIsExternal ? 1 : 0, name, path, origin),
      "MtpCompressDBInsertRecord");
}

BOOL MtpCompressDBSelectRecord(const char* virtualFilename, const char* virtualFullpath,
                               char* originFilename) {
  if (virtualFilename == nullptr || virtualFullpath == nullptr || originFilename == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpCompressDBSelectRecord : Received file name is NULL!!\n");
    REQUIRE_TEXT(FALSE,
                 "(virtualFilename != NULL && virtualFullpath != NULL && originFilename != NULL)");
    return FALSE;
  }
  if (gCompSelStmt == -1) {
    gCompSelStmt = Db2StmtCreate(
        "select * from MtpCompressDB where virtual_filename=? and virtual_fullpath=?");
    if (gCompSelStmt == -1) {
      SysDebugPrintf(
          MTP_CODE,
          "MtpCompressDBSelectRecord: MTP DB making prepare query embedded contents...failed\n");
      return FALSE;
    }
    Db2Commit();
  }
  Db2Bind* res = Db2StmtGetBindResFields(gCompSelStmt);
  if (res == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpCompressDBSelectRecord : intRes value is NULL !!!\n");
    return FALSE;
  }
  Db2Bind* p = Db2StmtGetBindParamFields(gCompSelStmt);
  MtpDbBindText(&p[0], virtualFilename, MTPDB_STRING_SIZE);
  MtpDbBindText(&p[1], virtualFullpath, MTPDB_STRING_SIZE);
  BOOL found = FALSE;
  std::memset(originFilename, 0, MTPCOMPDB_ORIGIN_SIZE);
  int n = Db2StmtExecute(gCompSelStmt);
  if (n <= 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressDBSelectRecord : no available Row. FullPathname[%s] ret[%d]\n",
                   virtualFullpath, n);
  } else if (Db2StmtGetNextRow(gCompSelStmt) < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressDBSelectRecord : Get Next Record Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
  } else {
    const Db2Bind& f = res[MTPCOMPDB_ORIGIN_FILE];
    unsigned long len = f.pLength != nullptr ? *f.pLength : 0;
    if ((f.pIsNull == nullptr || *f.pIsNull == 0) && len < (unsigned long)MTPCOMPDB_ORIGIN_SIZE) {
      MtpDbResText(f, originFilename, MTPCOMPDB_ORIGIN_SIZE);
      found = TRUE;
    } else {
      SysDebugPrintf(MTP_CODE,
                     " MtpCompressDBSelectRecord : Origin File name Copy Failed!! (bufferLength : "
                     "%ld is overflowed)\n",
                     (long)len);
    }
  }
  Db2StmtClearRow(gCompSelStmt);
  Db2Commit();
  return found;
}

BOOL MtpCompressDBDeleteRecord(const char* virtualFullpath) {
  if (virtualFullpath == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpCompressDBDeleteRecord : null fullpath!!\n");
    return FALSE;
  }
  // The path as stored: every path the insert accepts (up to 256 bytes
  // converted) can be deleted again.
  char path[MTPDB_CONVERT_SIZE];
  if (!ConvertMax(virtualFullpath, path, MTPDB_VALUE_MAX,
                  " MtpCompressDBDeleteRecord : converting string failed(%s:%d)\n"))
    return FALSE;
  int n = Db2QueryEx("delete from %s where virtual_fullpath='%s'", T, path);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE,
                   "MtpCompressDBDeleteRecord : it might be not-compressed file. fail(filepath %s, "
                   "count %d)\n",
                   virtualFullpath, n);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpDbStatInfo.nCompressDb -= n;
  return TRUE;
}

BOOL MtpCompressDBCopyRecord(const char* srcVirtualPath, const char* dstVirtualPath) {
  if (gMtpDbStatInfo.nCompressDb > MTPDB_COMPRESS_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpCompressDBCopyRecord: compress db count overflow!! [%d]\n",
                   gMtpDbStatInfo.nCompressDb);
    return FALSE;
  }
  if (srcVirtualPath == nullptr || dstVirtualPath == nullptr) return FALSE;
  char src[MTPDB_CONVERT_SIZE], dst[MTPDB_CONVERT_SIZE];
  if (!ConvertMax(srcVirtualPath, src, MTPDB_VALUE_MAX,
                  " MtpCompressDBCopyRecord : converting string failed(%s:%d)\n") ||
      !ConvertMax(dstVirtualPath, dst, MTPDB_VALUE_MAX,
                  " MtpCompressDBCopyRecord : converting string failed(%s:%d)\n"))
    return FALSE;
  int n = Db2QueryEx("select * from %s where virtual_fullpath='%s'", T, src);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, " MtpCompressDBCopyRecord : Select Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  if (n > 1) {
    SysDebugPrintf(MTP_CODE, " MtpCompressDBCopyRecord : duplicate record. filename[%s]\n",
                   srcVirtualPath);
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressDBCopyRecord : Get Next Record Failed (it might be non-compressed "
                   "file.) (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  auto text = [](int column) {
    const char* t = Db2GetColumn(column);
    return t != nullptr ? t : "NULL";
  };
  int index = MtpDbColInt(MTPCOMPDB_INDEX), external = MtpDbColInt(MTPCOMPDB_IS_EXTERNAL);
  int existed = MtpDbColInt(MTPCOMPDB_IS_EXISTED);
  char name[MTPDB_CONVERT_SIZE], origin[MTPDB_CONVERT_SIZE];
  MtpDBConvertString(text(MTPCOMPDB_VIRTUAL_FILE), name, 0);
  MtpDBConvertString(text(MTPCOMPDB_ORIGIN_FILE), origin, 0);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return Inserted(
      Db2QueryEx("insert into %s (num_index, is_external, virtual_filename, virtual_fullpath, "
                 "origin_filename, is_existed) values(%d, %d, '%s', '%s', '%s', %d)",
                 T, index, external, name, dst, origin, existed),
      "MtpCompressDBCopyRecord");
}

BOOL MtpCompressDBDeleteByStorage(int sel) {
  const char* which = sel == MTP_STORAGE_EXTERNAL ? "External" : "Internal";
  int n = Db2QueryEx("delete from %s where is_external=%d", T, sel == MTP_STORAGE_EXTERNAL ? 1 : 0);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpCompressDBDeleteByStorage : FAIL [%s] Item CNT %d \n", which, n);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpDbStatInfo.nCompressDb -= n;
  SysDebugPrintf(MTP_CODE, "MtpCompressDBDeleteByStorage : deleted [%s] Item CNT %d \n", which, n);
  return TRUE;
}

BOOL MtpCompressDBCheckAndDelete(const char* virtualFilename, const char* virtualFullpath) {
  if (virtualFilename == nullptr || virtualFullpath == nullptr) return FALSE;
  char name[MTPDB_CONVERT_SIZE], path[MTPDB_CONVERT_SIZE];
  if (!ConvertMax(
          virtualFilename, name, MTPDB_VALUE_MAX,
          " MtpCompressDBCheckAndDelete : virtualFilename converting string failed(%s:%d)\n") ||
      !ConvertMax(
          virtualFullpath, path, MTPDB_VALUE_MAX,
          " MtpCompressDBCheckAndDelete : virtualFullpath converting string failed(%s:%d)\n"))
    return FALSE;
  int n = Db2QueryEx("select * from %s where virtual_filename='%s' and virtual_fullpath='%s'", T,
                     name, path);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpCompressDBCheckAndDelete : FAIL\n");
    Db2Rollback();
    return FALSE;
  }
  if (n == 0) return TRUE;
  SysDebugPrintf(
      MTP_CODE,
      "MtpCompressDBCheckAndDelete : already existed. delete that and please check MTP DB\n");
  int d = Db2QueryEx("delete from %s where virtual_filename='%s' and virtual_fullpath='%s'", T,
                     name, path);
  if (d < 0) {
    SysDebugPrintf(MTP_CODE, "MtpCompressDBCheckAndDelete : fail(virtual file %s)\n",
                   virtualFilename);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpDbStatInfo.nCompressDb -= d;
  return TRUE;
}

BOOL MtpCompressDBDeleteTable() {
  if (Db2QueryEx("truncate %s", T) < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressDBDeleteTable : Delete Table Failed. (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpCompIndex = 0;
  gMtpDbStatInfo.nCompressDb = 0;
  return TRUE;
}
