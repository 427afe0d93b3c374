// Speed dial of the contacts database: slots 1 to 17 bound to a contact's
// number, kept in the table "speeddial" and, for answers without SQL, in
// the service state's slot cache, which every change writes after the
// table. Listeners: the speed-dial change callbacks and the gesture-info
// callback, told of every slot that is emptied.
//
// Slot numbers outside 1 to 17 are refused by the changing functions: the
// cache has room for slots 0 to 17 only.
//
// Relies on the SQL layer, the service state, the phone status and the
// stores' accessibility.
#include <cstring>

#include "CtInternal.h"
#include "DevPhoneStatus.h"

namespace {

CtDbSdNotifyCallback gCtDbSdNotifyCallback = nullptr;

CtSpeedDialRecord* Slot(int id) { return &gCtSvcInfo.SpeedDial[id]; }
BOOL ValidSlot(int id) { return id >= 1 && id <= CT_SPEEDDIAL_SLOT_MAX; }

void ClearSlot(CtSpeedDialRecord* s) {
  if (gCtDbSdNotifyCallback != nullptr) gCtDbSdNotifyCallback(s->index);
  s->index = -1;
  s->recordIndex = -1;
  s->deviceType = CT_RECORD_TYPE_NONE;
  s->phonenumIdx = -1;
}

void SetSlot(int id, int cid, int deviceType, int phIdx) {
  CtSpeedDialRecord* s = Slot(id);
  s->index = id;
  s->recordIndex = cid;
  s->deviceType = (CtRecordType)deviceType;
  s->phonenumIdx = phIdx;
}

void ResetAll() {
  for (CtSpeedDialRecord& s : gCtSvcInfo.SpeedDial) {
    s.index = -1;
    s.recordIndex = -1;
    s.deviceType = CT_RECORD_TYPE_NONE;
    s.phonenumIdx = -1;
  }
}

}  // namespace

BOOL CtDbSdAddRecord(int id, int deviceType, int cid, int phIdx) {
  SysDebugPrintf(CT_CODE, "CtDbSdAddRecord() : Strart!!!\n");
  if (!ASSERT_TEXT(id >= 0, "id >= 0") || !ASSERT_TEXT(cid >= 0, "cid >= 0") || !ValidSlot(id))
    return FALSE;
  int rc;
  if (Slot(id)->index == id) {
    rc = Db2Query("update speeddial set cid=%d, devtype=%d, pnumidx=%d where id = %d", cid,
                  deviceType, phIdx, id);
    if (rc < 0)
      SysDebugPrintf(CT_ERR, "CtDbSdAddRecord() : update QUERY  Error %s:%d\n", __FILE__, __LINE__);
  } else {
    rc = Db2Query("insert into speeddial(id, devtype, cid, pnumidx) values (%d, %d, %d, %d)", id,
                  deviceType, cid, phIdx);
    if (rc < 0)
      SysDebugPrintf(CT_ERR, "CtDbSdAddRecord() : insert QUERY  Error %s:%d\n", __FILE__, __LINE__);
  }
  if (rc < 0) return FALSE;
  Db2Commit();
  SetSlot(id, cid, deviceType, phIdx);
  CtCallSdCallbacks(Slot(id), nullptr, CT_SPEEDDIAL_MANIPULATE_ADD);
  return TRUE;
}

BOOL CtDbSdUpdateRecord(int key, int deviceType, int cid, int phIdx) {
  if (!ASSERT_TEXT(key >= 0, "key >= 0") || !ASSERT_TEXT(cid >= 0, "cid >= 0") ||
      !ASSERT_TEXT(phIdx >= 0, "phIdx >= 0") || !ValidSlot(key))
    return FALSE;
  int rc = Db2Query("update speeddial set cid=%d, devtype=%d, pnumidx=%d where id = %d", cid,
                    deviceType, phIdx, key);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdUpdateRecord() : update QUERY  Error %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  Db2Commit();
  SetSlot(key, cid, deviceType, phIdx);
  CtCallSdCallbacks(nullptr, nullptr, CT_SPEEDDIAL_MANIPULATE_UPDATE);
  return TRUE;
}

BOOL CtDbSdUpdate(int key, CtSpeedDialRecord* p) {
  if (!ASSERT_TEXT(p != nullptr, "pUpdateRec != NULL")) return FALSE;
  if (key < 1 || !ValidSlot(key) || p->recordIndex < 0 || p->phonenumIdx < 0) return FALSE;
  int rc = Db2Query("update speeddial set cid=%d, devtype=%d, pnumidx=%d where id = %d",
                    p->recordIndex, (int)p->deviceType, p->phonenumIdx, key);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdUpdate() : update QUERY  Error %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  Db2Commit();
  CtCallSdCallbacks(Slot(key), p, CT_SPEEDDIAL_MANIPULATE_UPDATE);
  SetSlot(key, p->recordIndex, p->deviceType, p->phonenumIdx);
  return TRUE;
}

BOOL CtDbSdDeleteRecord(int id) {
  if (!ASSERT_TEXT(id >= 0, "id >= 0") || !ValidSlot(id)) return FALSE;
  if (Slot(id)->index != id) return FALSE;
  int rc = Db2Query("delete from speeddial where id = %d", id);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdDeleteRecord() : delete QUERY  Error %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  Db2Commit();
  ClearSlot(Slot(id));
  CtCallSdCallbacks(Slot(id), nullptr, CT_SPEEDDIAL_MANIPULATE_DELETE);
  return TRUE;
}

BOOL CtDbSdDeleteRecordsByCid(int cid, int deviceType) {
  if (!ASSERT_TEXT(cid >= 0, "cid >= 0")) return FALSE;
  int rc = Db2Query("delete from speeddial where cid = %d and devtype = %d", cid, deviceType);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdDeleteRecordsByCid() : delete QUERY  Error %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  for (int id = 1; id <= CT_SPEEDDIAL_SLOT_MAX; id++) {
    CtSpeedDialRecord* s = Slot(id);
    if (s->index == id && s->recordIndex == cid && s->deviceType == deviceType) ClearSlot(s);
  }
  Db2Commit();
  CtCallSdCallbacks(nullptr, nullptr, CT_SPEEDDIAL_MANIPULATE_DELETE);
  return TRUE;
}

BOOL _CtDbSdDeleteRecordAllPhone() {
  int rc = Db2Query("delete from speeddial where devtype=%d", 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "_CtDbSdDeleteRecordAllPhone() : DELETE QUERY  Error %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  for (int id = 1; id <= CT_SPEEDDIAL_SLOT_MAX; id++)
    if (Slot(id)->index == id && Slot(id)->deviceType == CT_RECORD_TYPE_PHONE) ClearSlot(Slot(id));
  CtCallSdCallbacks(nullptr, nullptr, CT_SPEEDDIAL_MANIPULATE_DELETE_ALL_IN_PHONE);
  return TRUE;
}

BOOL CtDbSdSync(BOOL bCardChanged) {
  SysDebugPrintf(CT_CODE, "CtDbSdSync() : Start!!! \n");
  if (!bCardChanged) return TRUE;
  int rc = Db2Query("delete from speeddial where devtype != %d", 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdSync() : EDBQuery() error, rc =%d\n", rc);
    return FALSE;
  }
  Db2Commit();
  for (int id = 1; id <= CT_SPEEDDIAL_SLOT_MAX; id++)
    if (Slot(id)->index == id && Slot(id)->deviceType == CT_RECORD_TYPE_ADN) ClearSlot(Slot(id));
  return TRUE;
}

int CtDbSdGetNextRecord(CtSpeedDialRecord* r) {
  int rc = Db2GetNextRow();
  if (rc < 0) return -1;
  r->index = CtColInt(0);
  r->deviceType = (CtRecordType)CtColInt(1);
  r->recordIndex = CtColInt(2);
  r->phonenumIdx = CtColInt(3);
  return rc;
}

BOOL CtDbSdLoadTable() {
  SysDebugPrintf(CT_CODE, "CtDbSdLoadTable() : Start!!!\n");
  ResetAll();
  int rows = Db2Query("select * from speeddial");
  SysDebugPrintf(CT_CODE, "CtDbSdLoadTable() : %d of SppedDial is/are assigned.\n", rows);
  if (rows < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdLoadTable() : EDBQuery() error, rc =%d\n", rows);
    return FALSE;
  }
  if (rows == 0) {
    Db2Commit();
    return TRUE;
  }
  for (int k = 0; k < rows; k++) {
    CtSpeedDialRecord r = {-1, -1, CT_RECORD_TYPE_NONE, -1};
    int ret = CtDbSdGetNextRecord(&r);
    if (ret < 0) {
      SysDebugPrintf(CT_ERR, "CtDbSdLoadTable() : CtDbSdGetNextRecord() error, ret=%d\n", ret);
      Db2Rollback();
      return FALSE;
    }
    if (ValidSlot(r.index)) *Slot(r.index) = r;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

void CtDbSdSetDefaultSpeedDial() {}

int CtDbSdGetFreeIndex() {
  SysDebugPrintf(CT_CODE, "CtDbSdGetFreeIndex() : Strart!!!\n");
  for (int id = 1; id <= CT_SPEEDDIAL_SLOT_MAX; id++) {
    const CtSpeedDialRecord* s = Slot(id);
    if (s->index == -1 || s->index != id || !CtIsRecordAccessable(s->deviceType)) return id;
  }
  return -1;
}

BOOL CtDbSdIsEmpty(int id) {
  if (!ASSERT_TEXT(id >= 0, "id >=0") || id > CT_SPEEDDIAL_SLOT_MAX) return TRUE;
  const CtSpeedDialRecord* s = Slot(id);
  SysDebugPrintf(
      CT_CODE, "CtDbSdIsEmpty() : Check gCtSvcInfo.SpeedDial[%d].deviceType =%d, recordindex:%d\n",
      id, (int)s->deviceType, s->recordIndex);
  BOOL assigned = id >= 1 && s->index == id;
  if (assigned && (s->deviceType == CT_RECORD_TYPE_NONE || s->deviceType == CT_RECORD_TYPE_END ||
                   CtIsRecordAccessable(s->deviceType))) {
    SysDebugPrintf(CT_CODE, "CtDbSdIsEmpty() : is exist.\n");
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtDbSdIsEmpty() : is EMPTY.\n");
  return TRUE;
}

BOOL CtDbSdGetRecord(int id, CtSpeedDialRecord* sdRecord) {
  if (!ASSERT_TEXT(id >= 0, "id >= 0") || !ASSERT_TEXT(sdRecord != nullptr, "sdRecord != NULL") ||
      id > CT_SPEEDDIAL_SLOT_MAX)
    return FALSE;
  *sdRecord = *Slot(id);
  return TRUE;
}

BOOL CtDbSdGetCtRecord(int id, CtRecord* pCtRecord) {
  if (!ASSERT_TEXT(id >= 0, "id >= 0") || !ASSERT_TEXT(pCtRecord != nullptr, "pCtRecord != NULL") ||
      id > CT_SPEEDDIAL_SLOT_MAX)
    return FALSE;
  const CtSpeedDialRecord* s = Slot(id);
  int rc = s->deviceType == CT_RECORD_TYPE_FDN
               ? Db2Query("select * from fdn_contact where id = %d and devtype=%d", s->recordIndex,
                          (int)s->deviceType)
               : Db2Query("select * from contact where id = %d and devtype=%d", s->recordIndex,
                          (int)s->deviceType);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdGetCtRecord() : EDBQuery Error(%d) %s:%d", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbSdGetCtRecord() : Not Assigned SpeedDial 2 Contact");
    Db2Commit();
    return FALSE;
  }
  if (!CtIsRecordAccessable(s->deviceType)) {
    Db2ClearRow();
    Db2Commit();
    return FALSE;
  }
  int ret = CtDbCtGetNextRecord(pCtRecord);
  if (ret < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdGetCtRecord() : CtDbCtGetNextRecord Error(%d) %s:%d", ret,
                   __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

int CtDbSdGetSdCount() {
  SysDebugPrintf(CT_CODE, "CtDbSdGetSdCount() : Start!!!\n");
  int n;
  if (PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM)
    n = Db2QueryRecordCount("select count(*) from speeddial where devtype = %d", 0);
  else if (!CtIsRecordAccessable(CT_RECORD_TYPE_FDN))
    n = Db2QueryRecordCount("select count(*) from speeddial where devtype != %d", 3);
  else if (!CtIsRecordAccessable(CT_RECORD_TYPE_ADN))
    n = Db2QueryRecordCount("select count(*) from speeddial where devtype != %d", 1);
  else
    n = Db2QueryRecordCount("select count(*) from speeddial");
  if (n < 0) {
    SysDebugPrintf(CT_ERR, "CtDbSdGetSdCount() : Get contact's sd QUERY ERROR \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return -1;
  }
  Db2Commit();
  return n;
}

int CtDbSdGetSdIndex(int cid, int deviceType, int phoneNumIdx) {
  SysDebugPrintf(CT_CODE, "CtDbSdGetSdIndex() : check CID:%d, devtype:%d, phoneNumIdx:%d\n", cid,
                 deviceType, phoneNumIdx);
  if (CtDbSdGetSdCount() <= 0) {
    ResetAll();
    return -1;
  }
  for (int id = 1; id <= CT_SPEEDDIAL_SLOT_MAX; id++) {
    const CtSpeedDialRecord* s = Slot(id);
    if (s->recordIndex == cid && s->deviceType == deviceType && s->index >= 0) {
      SysDebugPrintf(CT_CODE, "CtDbSdGetSdIndex() : SdIndex:%d is assigned.\n", id);
      return id;
    }
  }
  SysDebugPrintf(CT_CODE, "CtDbSdGetSdIndex() : SdIndex:%d is BLANK.\n", -1);
  return -1;
}

BOOL CtDbSdIsMarked(int cid, int deviceType, int phoneNumIdx) {
  if (!CtIsRecordAccessable((CtRecordType)deviceType)) return FALSE;
  return CtDbSdGetSdIndex(cid, deviceType, phoneNumIdx) > 0;
}

BOOL CtDbSdIsSame(int id, int deviceType, int cid, int) {
  if (id < 0 || id > CT_SPEEDDIAL_SLOT_MAX) return FALSE;
  const CtSpeedDialRecord* s = Slot(id);
  if (s->index == -1 || s->index == 0) return FALSE;
  return s->recordIndex == cid && s->deviceType == deviceType;
}

BOOL CtDbRegisterGestureInfoCallback(CtDbSdNotifyCallback callback) {
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  gCtDbSdNotifyCallback = callback;
  SysDebugPrintf(CT_CODE, "CtDbRegisterGestureInfoCallback()\n");
  return TRUE;
}
