// Start-up of the contacts database: the table check and repair, the
// pre-loaded entries of the factory file, the SIM rows of a replaced card,
// the start of the SIM loading (or the no-SIM settings), speed dial and
// the default groups; the SIM-side resets the SIM phonebook calls before
// and after it reads a card; and the operator presets, which add the fixed
// service contacts of an operator edition.
//
// Relies on the schema, the settings flags, the SIM card identity, the
// file manager, the NV items, the phone status, the watchdog pause, the SQL
// layer and the service's neighbours.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

UINT32 gCtInitializeTime = 0;

namespace {

constexpr int kContactTableCount = 5;
constexpr int kStableTableCount = 39;

void __CtDbInitVar() { gCtSvcInfo.startupWord = 0; }

// Reads a decimal number of UCS-2 text at *p, leaving *p after its digits.
int ReadNumber(const WCHAR* text, int len, int* p) {
  int v = 0;
  while (*p < len && text[*p] >= '0' && text[*p] <= '9') v = v * 10 + (text[(*p)++] - '0');
  return v;
}

// Copies the column at *p up to the next tab (or line end) into a UCS-2
// buffer of `units`, leaving *p after the separator.
void ReadColumn(const WCHAR* text, int len, int* p, WCHAR* out, int units) {
  int n = 0;
  while (*p < len && text[*p] != 0x09 && text[*p] != 0x0A) {
    if (n < units - 1) out[n++] = text[*p];
    (*p)++;
  }
  out[n] = 0;
  if (*p < len) (*p)++;
}

void SkipLine(const WCHAR* text, int len, int* p) {
  while (*p < len && text[*p] != 0x0A) (*p)++;
  if (*p < len) (*p)++;
}

}  // namespace

BOOL _CtDbAddPreLoadedContactEntries() {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(CT_PRELOAD_FILE, &attr)) return FALSE;
  HFile h = FmOpenFile(CT_PRELOAD_FILE, FM_READ);
  SysDebugPrintf(CT_CODE, "_CtDbAddPreLoadedContactEntries : File Open hFile = %d \n", h);
  if (h == INVALID_HOBJ) return TRUE;
  UINT32 size = attr.fileSize;
  auto* buf = static_cast<char*>(CT_ALLOC(size + 2));
  if (buf == nullptr) {
    FmCloseFile(h);
    return FALSE;
  }
  std::memset(buf, 0, size + 2);
  SysDebugPrintf(CT_CODE, "_CtDbAddPreLoadedContactEntries : File  %s Open Success \n",
                 CT_PRELOAD_FILE);
  UINT32 got = 0;
  if (!FmReadFile(h, buf, size, &got) && SysGetLastError() == 0xD0003)
    SysDebugPrintf(CT_CODE, "_CtDbAddPreLoadedContactEntries - Encountered End of File \n");
  // The file is UCS-2 text, read within what was read.
  const WCHAR* text = reinterpret_cast<const WCHAR*>(buf);
  int len = (int)(got / 2);
  int p = 0;
  SkipLine(text, len, &p);
  int n = ReadNumber(text, len, &p);
  if (p < len && text[p] == 0x09) p++;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  BOOL ok = r != nullptr;
  for (int e = 0; ok && e < n && p < len; e++) {
    if (e > 0) p++;  // the empty first column of the next line
    std::memset(r, 0, sizeof *r);
    WCHAR name[52], number[42], mark[8];
    ReadColumn(text, len, &p, name, 52);
    ReadColumn(text, len, &p, number, 42);
    ReadColumn(text, len, &p, mark, 8);
    int markPos = 0;
    int readOnly = ReadNumber(mark, CtWLen(mark), &markPos);
    int speed = ReadNumber(text, len, &p);
    SkipLine(text, len, &p);
    r->index = 0;
    r->recordType = CT_RECORD_TYPE_PHONE;
    WmConvert2LCode(r->szDisplayName, 151, name);
    WmConvert2LCode(r->szFirstName, 151, name);
    WmConvert2LCode(r->phoneInfo[0].szNumber, 42, number);
    r->phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
    r->bReadOnly = readOnly;
    if (!CtDbCtAdd(r)) {
      SysDebugPrintf(CT_ERR, "_CtDbAddPreLoadedContactEntries -Db insert fail \n");
      ok = FALSE;
      break;
    }
    if (speed >= 2) CtDbSdAddRecord(speed - 1, r->recordType, r->index, 0);
  }
  if (r != nullptr) CT_FREE(r);
  CT_FREE(buf);
  FmCloseFile(h);
  return ok;
}

BOOL __CtDbTruncateFDNAndDeleteGroups() {
  if (CtQueryRunText("truncate fdn_contact") < 0) {
    NEVER_GET_HERE();
    return FALSE;
  }
  Db2Commit();
  if (CtQueryRunText("delete from groups where devtype = 1") < 0) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbInitSim(): cannot delete from groups where devtype = 1 :  %s:%d\n",
                   __FILE__, __LINE__);
    NEVER_GET_HERE();
    return FALSE;
  }
  Db2Commit();
  return TRUE;
}

BOOL _CtDbInitSim() {
  ULONG start = TmGetElapsedTime();
  int count = Db2QueryRecordCount("select count(*) from contact");
  Db2Commit();
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  if (count == 0) {
    int rc = CtDbCtDeleteAll(VIEW_IN_PHONE);
    SysDebugPrintf(CT_TIME,
                   "select count(*) from contact 0 time=%d rc=%d, so call CtDbCtDeleteAll \n",
                   (int)(TmGetElapsedTime() - start), rc);
  }
  if (CtQueryRunText("delete from contact where devtype = 1") < 0) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbInitSim(): cannot delete from contact where devtype = 1 :  %s:%d\n",
                   __FILE__, __LINE__);
    NEVER_GET_HERE();
    if (paused) DiagResumeWatchdog();
    return FALSE;
  }
  Db2Commit();
  if (paused) DiagResumeWatchdog();
  SysDebugPrintf(CT_TIME, "__CtDbInitSim: delete time=%d\n", (int)(TmGetElapsedTime() - start));
  SysDebugPrintf(CT_TIME, "__CtDbInitSim: total time to finish deleting db!!!(%d)\n",
                 (int)(TmGetElapsedTime() - gCtInitializeTime));
  gCtSvcInfo.simWriteFlag = 0;
  return TRUE;
}

int CtSvcReloadSimRoutine() {
  ULONG start = TmGetElapsedTime();
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  _CtSvcResetSHA1();
  struct Step {
    const char* statement;
    const char* failLine;
    BOOL commit;
  };
  static const Step kSteps[] = {
      {"delete from contact where devtype = 1",
       "CtSvcReloadSimRoutine(): cannot delete sim contact :  %s:%d\n", FALSE},
      {"delete from groups where devtype = 1",
       "CtSvcReloadSimRoutine(): cannot delete sim group :  %s:%d\n", FALSE},
      {"delete from speeddial where devtype = 1",
       "CtSvcReloadSimRoutine(): cannot delete sim speeddial :  %s:%d\n", TRUE},
      {"truncate fdn_contact", "CtSvcReloadSimRoutine(): cannot delete FDN contact :  %s:%d\n",
       TRUE},
      {"truncate phoneline", "CtSvcReloadSimRoutine(): cannot delete phoneline : %s:%d\n", TRUE},
  };
  for (const Step& s : kSteps) {
    int rc = CtQueryRunText(s.statement);
    SysDebugPrintf(CT_TIME, "%s  time=%d rc=%d \n", s.statement, (int)(TmGetElapsedTime() - start),
                   rc);
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, s.failLine, __FILE__, __LINE__);
      if (paused) DiagResumeWatchdog();
      return 0;
    }
    if (s.commit) Db2Commit();
  }
  if (paused) DiagResumeWatchdog();
  SysDebugPrintf(
      CT_CODE,
      "CtSvcReloadSimRoutine(): Delete all information of SIM contact successfully! :  %s:%d\n",
      __FILE__, __LINE__);
  int* counts = gCtSvcInfo.recordCount;
  if (CtSimIsEnabled(0)) {
    gCtSvcInfo.fdnOnly = 0;
    counts[CT_CNT_PHONE] = -1;
    counts[CT_CNT_SIM] = 0;
    counts[CT_CNT_FDN] = 0;
    counts[CT_CNT_PHONE_GRP] = -1;
    counts[CT_CNT_SIM_GRP] = 0;
  } else if (CtSimIsEnabled(1)) {
    gCtSvcInfo.fdnOnly = 1;
    for (int k = 0; k < 5; k++) counts[k] = 0;
  } else {
    return -1;
  }
  gCtSvcInfo.simWriteFlag = 0;
  return 1;
}

BOOL CtDbInit() {
  __CtDbInitVar();
  if (!Db2IsStable(kStableTableCount)) {
    int n = Db2QueryRecordCount(
        "select count(*) from systables where tablename in \t\t('contact', 'groups','speeddial', "
        "'fdn_contact', "
        "'phoneline')");
    Db2Commit();
    if (n != kContactTableCount) {
      if (n != 0) CtDbTableDestroy();
      if (CtDbTableCreate())
        Db2Commit();
      else
        Db2Rollback();
    }
  }
  if (_CtGetDefaultContactFlag() == 0 && _CtDbAddPreLoadedContactEntries())
    _CtSetDefaultContactFlag();
  __CtDbTruncateFDNAndDeleteGroups();
  if (CtSimIsChanged()) {
    _CtSvcResetSHA1();
    if (!_CtDbInitSim())
      SysDebugPrintf(CT_ERR, "CtDbInit(): __CtDbInitSim return FALSE :  %s:%d\n", __FILE__,
                     __LINE__);
    for (int slot = 1; slot <= CT_SPEEDDIAL_SLOT_MAX; slot++)
      CtDbSetRegFileInitGestureUnlockInfo(slot);
  }
  if (PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM) {
    CtDbSdSync(TRUE);
    if (BluetoothSetDeviceConfig(1, BLUETOOTH_OPT_PHONEBOOK_INITIALIZED, 0))
      SysDebugPrintf(CT_CODE, "CtDbInit() : no sim mode : BluetoothSetDeviceConfig done.\n");
    else
      SysDebugPrintf(CT_CODE,
                     "CtDbInit() : no sim mode : BluetoothSetDeviceConfig returns FALSE \n");
  } else {
    CtSimLoadData();
  }
  CtDbSdLoadTable();
  if (CtGetDefaultGroupFlag() == 0) {
    if (CtDbGrpDefault()) {
      CtSetDefaultGroupFlag();
      CtSetDefaultGroupNameFlag();
    } else {
      SysDebugPrintf(CT_CODE, "CtDbInit : CtDbGrpDefault() does NOT operate!!!\n");
    }
    int country = NvGetInt(NV_SI_OPERATOR_COUNTRY);
    if (country == 10 || country == 32) {
      SysDebugPrintf(CT_CODE,
                     "CtDbInit : GERMANY or RUSSIA is selected. Last+Firstname is displayname\n");
      NvSetInt(NV_SI_CT_VIEW_ORDER, 1);
    } else {
      NvSetInt(NV_SI_CT_VIEW_ORDER, 0);
      SysDebugPrintf(CT_CODE,
                     "CtDbInit : Another country is selected. first+Lastname is displayname\n");
    }
  }
  if (!CtDbGrpDefaultTranslate())
    SysDebugPrintf(CT_CODE, "CtDbInit: CtDbGrpDefaultTranslate() failed!\n");
  return TRUE;
}

// ---- Gesture-unlock entries bound to speed-dial slots ----

BOOL CtDbSetRegFileInitGestureUnlockInfo(int iSpeedDialIndex) {
  if (!REQUIRE_TEXT(iSpeedDialIndex >= 0, "iSpeedDialIndex>=0")) return FALSE;
  HReg h = CtRegLoad("SettingGestureUnlock.ini",
                     "CtDbSetRegFileInitGestureUnlockInfo: RegLoad() Failed hReg=%d\n",
                     "CtDbSetRegFileInitGestureUnlockInfo: errCode=%x\n");
  if (h == INVALID_HOBJ) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbSetRegFileInitGestureUnlockInfo: RegLoad() hReg=%d\n", h);
  char section[32];
  for (int i = 1; i <= 46; i++) {
    AcSprintfS(section, sizeof section, "Inputchar_%d", i);
    if (CtRegGetInt(h, section, "unlockmode", 0) == 28 &&
        CtRegGetInt(h, section, "DBIndex", 0) == iSpeedDialIndex) {
      RegSetInt(h, section, "unlockmode", -1);
      RegSetInt(h, section, "SelectedFlag", 0);
      RegSetInt(h, section, "DBIndex", -1);
    }
  }
  if (!RegFlush(h)) {
    SysDebugPrintf(CT_CODE, "CtDbSetRegFileInitGestureUnlockInfo: RegFlush() failed\n");
    RegUnload(h);
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtDbSetRegFileInitGestureUnlockInfo: RegFlush() succeeded\n");
  if (!RegUnload(h)) {
    SysDebugPrintf(CT_CODE, "CtDbSetRegFileInitGestureUnlockInfo: RegUnload() failed\n");
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtDbSetRegFileInitGestureUnlockInfo: RegUnload() succeeded\n");
  return TRUE;
}

// ---- Operator presets ----

// The service contacts of the operator edition. Every edition holds its own
// operator's names and numbers here; this one holds neutral ones within
// the fields the presets fill (a number of up to 9 digits, a name of up to
// 15 characters). No caller in this image runs the presets.
const CtOperatorServiceEntry gCtOperatorInfoEntry = {"Info service", "1500"};
const CtOperatorServiceEntry gCtOperatorServiceEntries[CT_OPERATOR_SERVICE_ENTRIES] = {
    {"Customer care", "1501"},
    {"Voice mail", "1502"},
};

namespace {

// The lower-cased UCS-2 sort key of the display name (U+FFFF when empty),
// bound into the contact's row.
BOOL SetSortKey(const CtRecord* r) {
  WCHAR key[51];
  CtSvcChar2LowerMchar(key, sizeof key, r->szDisplayName);
  CtDbUtilHandleNoName(key);
  hDb2Stmt h = Db2StmtCreate("update contact set sdisplay_name=? where id=%d and devtype=%d",
                             r->index, (int)r->recordType);
  if (h == -1) return FALSE;
  Db2Bind* b = Db2StmtGetBindParamFields(h);
  std::memset(b[0].pBuffer, 0, b[0].bufferLength);
  CtWCopy(static_cast<WCHAR*>(b[0].pBuffer), (int)(b[0].bufferLength / 2), key);
  b[0].bufferType = DBKIT_BUF_NSTRING;
  *b[0].pLength = 0;
  *b[0].pIsNull = 0;
  const BOOL ok = Db2StmtExecute(h) >= 0;
  return Db2StmtDestroy(h) != 0 && ok;
}

// Adds one preset contact: its row, its sort key and, for the service
// entries, its phone line; then the count, the change log and the
// callbacks. The record's index is set to the new contact's id.
BOOL AddPreset(CtRecord* r, const CtOperatorServiceEntry& e, BOOL bServiceRow, const char* fn) {
  r->recordType = CT_RECORD_TYPE_PHONE;
  CtCopy(r->phoneInfo[0].szNumber, sizeof r->phoneInfo[0].szNumber, e.szNumber);
  r->phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
  CtCopy(r->szDisplayName, sizeof r->szDisplayName, e.szName);
  char number[2 * sizeof r->phoneInfo[0].szNumber], name[2 * sizeof r->szDisplayName];
  if (!CtSvcConvQueryString(r->phoneInfo[0].szNumber, number) ||
      !CtSvcConvQueryString(r->szDisplayName, name))
    return FALSE;
  char key[22];
  CtMakeNumberKey(number, key);
  r->index = EDBNextSerial("contact");
  if (r->index < 0) {
    SysDebugPrintf(CT_ERR, "%s(): pRecord->index(%d) \n", fn, r->index);
    return FALSE;
  }
  CtQueryBegin(
      "insert into contact (id, devtype, snum0, has_ph_num, display_name, ph_num0, ph_type0, "
      "ph_default");
  CtQueryAppend(bServiceRow ? ", email_defaultindex, postcard_defaultindex) values ("
                            : ") values (");
  CtQueryAppend("%d, %d, '%s', 1, '%s', '%s', %d, '%s'", r->index, (int)r->recordType, key, name,
                number, (int)r->phoneInfo[0].phoneType, number);
  if (bServiceRow) CtQueryAppend(", %d, %d", r->defaultEmailIndex, r->defaultPostcardIndex);
  CtQueryAppend(")");
  // A contact written in part is taken back, so that no later commit of the
  // connection stores it.
  int rc = CtQueryRun();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", fn, rc, __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  if (!SetSortKey(r)) {
    SysDebugPrintf(CT_ERR, "%s(): sort key not set %s:%d\n", fn, __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  if (bServiceRow) {
    CtQueryBegin("insert into phoneline (cid, devtype, ph_num) values (");
    CtQueryAppend("%d, %d, '%s')", r->index, (int)r->recordType, number);
    rc = CtQueryRun();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", fn, rc, __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
  }
  Db2Commit();
  if (gCtSvcInfo.recordCount[CT_CNT_PHONE] >= 0) gCtSvcInfo.recordCount[CT_CNT_PHONE] += 1;
  if (CtSmlReady(fn)) {
    smlupdateNotifyAddItem(0, (INT16)r->index, 1, 0);
    smlupdateSaveMapTable();
  }
  CtCallCtCallbacks(r, nullptr, CT_MANIPULATE_ADD);
  return TRUE;
}

}  // namespace

BOOL CtDbCtAddOperatorInfoEntry() {
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  std::memset(r, 0, sizeof *r);
  const BOOL ok = AddPreset(r, gCtOperatorInfoEntry, FALSE, "CtDbCtAddOperatorInfoEntry");
  CT_FREE(r);
  if (ok) CtSvcResetNTouchBirthdayWidget();
  return ok;
}

BOOL CtDbCtAddOperatorServiceEntries() {
  for (const CtOperatorServiceEntry& e : gCtOperatorServiceEntries) {
    auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
    if (r == nullptr) return FALSE;
    CtDbInitCtRecord(r);
    const BOOL ok = AddPreset(r, e, TRUE, "CtDbCtAddOperatorServiceEntries");
    CT_FREE(r);
    if (!ok) return FALSE;
  }
  CtSvcResetNTouchBirthdayWidget();
  return TRUE;
}
