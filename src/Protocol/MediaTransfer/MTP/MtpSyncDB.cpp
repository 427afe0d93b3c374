// The sync-status table MtpSyncDB (MtpDB.h): per storage the media indexes
// known at the last comparison with a status each (new 0, modified 3), so
// that a sync partner learns what was added, deleted or modified since.
//
// Relies on the SQL layer and the table check of the object database.
#include "MtpDB.h"

namespace {

const char* const T = MTPDB_SYNC_TABLE;

BOOL ArgsOk(int storage, int update) {
  if (!REQUIRE_TEXT(storage >= MTP_STORAGE_INTERNAL && storage <= MTP_STORAGE_ALL,
                    "(selStorage >= MTP_STORAGE_INTERNAL && selStorage <= MTP_STORAGE_ALL)"))
    return FALSE;
  return REQUIRE_TEXT(update >= MTPSYNCDB_UPDATE_NONE && update <= MTPSYNCDB_UPDATE_ALL,
                      "(nUpdate >= MTPSYNCDB_UPDATE_NONE && nUpdate <= MTPSYNCDB_UPDATE_ALL)");
}

BOOL Ready(const char* who) {
  if (MtpDBCheckAllTable(MTPDB_TABLE_SYNC)) return TRUE;
  SysDebugPrintf(MTP_CODE, "%s: SYNC table is not Ready!! just return!\n", who);
  return FALSE;
}

}  // namespace

BOOL MtpSyncDbUpdateItem(int storage, int update, UINT32 uid) {
  if (!ArgsOk(storage, update) || !Ready("MtpSyncDbUpdateItem")) return FALSE;
  int n;
  switch (update) {
    case MTPSYNCDB_UPDATE_ADD:
      if (gMtpDbStatInfo.nSyncDb > MTPDB_SYNC_MAX) {
        SysDebugPrintf(MTP_CODE, "MtpSyncDbUpdateItem: Sync db count overflow!! [%d]\n",
                       gMtpDbStatInfo.nSyncDb);
        return FALSE;
      }
      n = Db2QueryEx("insert into %s (ms_uid, ms_storage, ms_status) values(%ld, %d, %d)", T,
                     (long)uid, storage, 0);
      if (n >= 0) ++gMtpDbStatInfo.nSyncDb;
      break;
    case MTPSYNCDB_UPDATE_DEL:
      n = Db2QueryEx("delete from %s where ms_uid=%d and ms_storage=%d", T, (int)uid, storage);
      if (n >= 0) gMtpDbStatInfo.nSyncDb -= n;
      break;
    case MTPSYNCDB_UPDATE_MOD:
      n = Db2QueryEx("update %s set ms_status=%ld where ms_storage=%d and ms_uid=%d", T,
                     (long)MTPSYNCDB_UPDATE_MOD, storage, (int)uid);
      break;
    default:
      SysDebugPrintf(MTP_CODE, "MtpSyncDbUpdateItem : Invalid update\n");
      return FALSE;
  }
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, " MtpSyncDbUpdateItem : Update[%d] Record Fail!!\n", update);
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  return TRUE;
}

BOOL MtpSyncDbSaveItems(const MtpSyncDbData* pData, int count) {
  if (!Ready("MtpSyncDbSaveItems")) return FALSE;
  if (pData == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpSyncDbSaveItems : Null pData!!\n");
    return FALSE;
  }
  if (count < 0 || gMtpDbStatInfo.nSyncDb + count > MTPDB_SYNC_MAX) {
    SysDebugPrintf(MTP_CODE, "MtpSyncDbSaveItems: Sync db count overflow!! [%d:%d]\n",
                   gMtpDbStatInfo.nSyncDb, count);
    return FALSE;
  }
  hDb2Stmt h =
      Db2StmtCreate("insert into MtpSyncDB (ms_uid, ms_storage, ms_status) values(?, ?, ?)");
  if (h == -1) {
    SysDebugPrintf(MTP_CODE, "MtpSyncDbSaveItems: MTP DB making prepare query...failed\n");
    return FALSE;
  }
  Db2Commit();
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  for (int i = 0; i < count; ++i) {
    MtpDbBindInt(&p[0], (INT32)pData[i].nUid);
    MtpDbBindInt(&p[1], pData[i].nStorage);
    MtpDbBindInt(&p[2], pData[i].nStatus);
    if (Db2StmtExecute(h) < 0) {
      SysDebugPrintf(
          MTP_CODE, " MtpSyncDbSaveItems : Insert Record Failed . [%ld:%d:%d](Last Error: 0x%X)\n",
          (long)pData[i].nUid, pData[i].nStorage, pData[i].nStatus, (unsigned)SysGetLastError());
      Db2StmtDestroy(h);
      Db2Rollback();
      ASSERT_TEXT(FALSE, "MtpSyncDbSaveItems: insert failed");
      return FALSE;
    }
  }
  Db2StmtDestroy(h);
  Db2Commit();
  gMtpDbStatInfo.nSyncDb += count;
  return TRUE;
}

int MtpSyncDbGetItemCount(int storage, int update) {
  if (!ArgsOk(storage, update)) return 0;
  if (!Ready("MtpSyncDbGetItemCount")) return -1;
  int n = update == MTPSYNCDB_UPDATE_ALL
              ? Db2QueryEx("select count(*) from %s where ms_storage = %d", T, storage)
              : Db2QueryEx("select count(*) from %s where ms_storage = %d and ms_status = %d", T,
                           storage, update);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpSyncDbGetItemCount : Db2QueryEx(select) fail\n");
    Db2Rollback();
    return -1;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(MTP_CODE, "MtpSyncDbGetItemCount : Db2GetNextRow() fail\n");
    Db2Rollback();
    return -1;
  }
  int count = MtpDbColInt(0);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return count;
}

int MtpSyncDbLoadItems(int storage, int update, int offset, int max, MtpSyncDbData* pData) {
  if (!ArgsOk(storage, update)) return 0;
  if (!Ready("MtpSyncDbLoadItems")) return -1;
  if (pData == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpSyncDbSaveItems : Null pData!!\n");
    return -1;
  }
  int n = update == MTPSYNCDB_UPDATE_ALL
              ? Db2QueryEx("select * from %s where ms_storage=%d order by ms_uid LIMIT %d, %d", T,
                           storage, offset, max)
              : Db2QueryEx(
                    "select * from %s where ms_storage=%d and ms_status=%d order by ms_uid LIMIT "
                    "%d, %d",
                    T, storage, update, offset, max);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, " MtpSyncDbLoadItems : Select Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return -1;
  }
  int got = 0;
  while (got < n && got < max) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(MTP_CODE,
                     " MtpSyncDbLoadItems : Get Next Record Failed . (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      // A partial list would make the caller take the rows not read for deleted ones.
      Db2ClearRow();
      Db2Commit();  // ends the read transaction
      return -1;
    }
    pData[got].nUid = (UINT32)MtpDbColInt(MTPSYNCDB_FIELD_UID);
    pData[got].nStorage = (UINT8)MtpDbColInt(MTPSYNCDB_FIELD_STORAGE);
    pData[got].nStatus = (UINT8)MtpDbColInt(MTPSYNCDB_FIELD_STATUS);
    ++got;
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return got;
}

BOOL MtpSyncDbFlushItems(int storage, int update) {
  if (!ArgsOk(storage, update) || !Ready("MtpSyncDbFlushItems")) return FALSE;
  if (storage == MTP_STORAGE_ALL && update == MTPSYNCDB_UPDATE_ALL) {
    if (Db2QueryEx("truncate %s", T) < 0) {
      SysDebugPrintf(MTP_CODE, " MtpSyncDbFlushItems : Delete Table Failed. (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      Db2Rollback();
      return FALSE;
    }
    Db2Commit();
    gMtpDbStatInfo.nSyncDb = 0;
    return TRUE;
  }
  // "All storages" with one status runs over both storages.
  int n = 0;
  for (int s = storage == MTP_STORAGE_ALL ? 0 : storage;
       s <= (storage == MTP_STORAGE_ALL ? 1 : storage); ++s) {
    int d = update == MTPSYNCDB_UPDATE_ALL
                ? Db2QueryEx("delete from %s where ms_storage=%d", T, s)
                : Db2QueryEx("delete from %s where ms_storage=%d and ms_status=%d", T, s, update);
    if (d < 0) {
      SysDebugPrintf(MTP_CODE, "MtpSyncDbFlushItems : FAIL deleted. storage[%d], status[%d]\n", s,
                     update);
      Db2Rollback();
      return FALSE;
    }
    n += d;
  }
  gMtpDbStatInfo.nSyncDb -= n;
  Db2Commit();
  return TRUE;
}
