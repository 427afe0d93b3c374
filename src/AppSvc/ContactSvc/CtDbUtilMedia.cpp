// Media-linked, birthday and widget queries of the contacts database (the
// CtDbUtil family): which contact or group uses a media file and how many
// do, the birthdays of the next four weeks, the five contacts of the first
// speed-dial slots, and the contacted-event check. (The family's
// gesture-unlock reset is with the start-up in CtDbMain.)
//
// Paths are outside text: they reach the SQL layer as format arguments
// with their apostrophes doubled, never as part of the format text.
//
// Relies on the SQL layer, the row reader, speed dial, groups and the time
// manager's local date.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "TimeMgr.h"

namespace {

constexpr int kPath = 257;

// The id of the first row of `table` whose `column` equals the path; -1
// when there is none, -2 after a failed query.
int FirstIdWith(const char* fn, const char* table, const char* column, const char* path) {
  char q[kPath * 2];
  CtQuoteApostrophes(path, q, sizeof q);
  SysDebugPrintf(CT_CODE, "%s : Query for %s == select id from %s where %s='%s'\n", fn,
                 std::strcmp(table, "groups") == 0 ? "Groups" : "Contact", table, column, q);
  int rows = Db2Query("select id from %s where %s='%s'", table, column, q);
  SysDebugPrintf(CT_CODE, "%s : row_cnt == %d \n", fn, rows);
  if (rows < 0) {
    SysDebugPrintf(CT_ERR, "%s() : Query Error !!! \n", fn);
    ASSERT_TEXT(FALSE, "FALSE");
    return -2;
  }
  if (rows == 0) {
    Db2ClearRow();
    return -1;
  }
  int id = -1;
  if (Db2GetNextRow() >= 0) id = CtColInt(0);
  Db2ClearRow();
  SysDebugPrintf(CT_CODE, "%s : iIndex4Modify == %d \n", fn, id);
  return id;
}

BOOL ContactWith(const char* fn, const char* column, int key, const char* path, CtRecord* pRecord) {
  if (!ASSERT_TEXT(path != nullptr && path[0] != '\0',
                   "pszFilePath != NULL && pszFilePath[0] != '\\0'"))
    return FALSE;
  int id = FirstIdWith(fn, "contact", column, path);
  if (id < 0 || id != key) return FALSE;
  _CtDbCtGetRecord(key, CT_RECORD_TYPE_PHONE, pRecord);
  return TRUE;
}

BOOL GroupWith(const char* fn, const char* column, int key, const char* path,
               CtGroupRecord* pGroup) {
  if (!ASSERT_TEXT(path != nullptr && path[0] != '\0',
                   "pszFilePath != NULL && pszFilePath[0] != '\\0'"))
    return FALSE;
  int id = FirstIdWith(fn, "groups", column, path);
  if (id < 0 || id != key) return FALSE;
  _CtDbGetGroupRecord(key, CT_USE_TYPE_PHONE, pGroup);
  return TRUE;
}

int CountWith(const char* fn, const char* column, const char* path, BOOL withGroups) {
  if (!ASSERT_TEXT(path != nullptr && path[0] != '\0',
                   "szFileName != NULL && szFileName[0] != '\\0'"))
    return 0;
  char q[kPath * 2];
  CtQuoteApostrophes(path, q, sizeof q);
  int rc = Db2QueryRecordCount("select count(*) from contact where %s='%s'", column, q);
  if (withGroups) rc += Db2QueryRecordCount("select count(*) from groups where %s='%s'", column, q);
  SysDebugPrintf(CT_CODE, "%s() : rc=%d\n", fn, rc);
  return rc;
}

}  // namespace

// ---- Media files ----

BOOL CtDbGetCtRecordWithImageFile(int key, const char* pszFilePath, CtRecord* pRecord) {
  return ContactWith("CtDbGetCtRecordWithImageFile", "image", key, pszFilePath, pRecord);
}
BOOL CtDbGetCtRecordWithRingtoneFile(int key, const char* pszFilePath, CtRecord* pRecord) {
  return ContactWith("CtDbGetCtRecordWithRingtoneFile", "ringtone", key, pszFilePath, pRecord);
}
BOOL CtDbGetCtRecordWithMsgtoneFile(int key, const char* pszFilePath, CtRecord* pRecord) {
  return ContactWith("CtDbGetCtRecordWithMsgtoneFile", "msgtone", key, pszFilePath, pRecord);
}
BOOL CtDbGetCtRecordWithVibrationFile(int key, const char* pszFilePath, CtRecord* pRecord) {
  return ContactWith("CtDbGetCtRecordWithVibrationFile", "vibration", key, pszFilePath, pRecord);
}
BOOL CtDbGetGroupRecordWithImageFile(int key, const char* pszFilePath, CtGroupRecord* pGrpRecord) {
  return GroupWith("CtDbGetGroupRecordWithImageFile", "image", key, pszFilePath, pGrpRecord);
}
BOOL CtDbGetGroupRecordWithRingtoneFile(int key, const char* pszFilePath,
                                        CtGroupRecord* pGrpRecord) {
  return GroupWith("CtDbGetGroupRecordWithRingtoneFile", "ringtone", key, pszFilePath, pGrpRecord);
}

int CtDbGetImageCount(const char* szFileName) {
  return CountWith("CtDbGetImageCount", "image", szFileName, TRUE);
}
int CtDbGetRingtoneCount(const char* szFileName) {
  return CountWith("CtDbGetRingtoneCount", "ringtone", szFileName, TRUE);
}
int CtDbGetMsgtoneCount(const char* szFileName) {
  return CountWith("CtDbGetMsgtoneCount", "msgtone", szFileName, FALSE);
}
int CtDbGetVibrationCount(const char* szFileName) {
  return CountWith("CtDbGetVibrationCount", "vibration", szFileName, FALSE);
}

// ---- Widgets ----

int CtDbGetNTouchBirthdayContacts(CtSvcNTouchBdayInfo* pBDayInfo) {
  if (!REQUIRE_TEXT(pBDayInfo != nullptr, "pBDayInfo != NULL")) return 0;
  TmDateTime now{};
  TmSecondsToDateTime(TmGetLocalTime(), &now);
  TmDate today{now.year, now.month, now.day}, end{};
  CtGetDateAfterNDays(&today, &end, 28);
  SysDebugPrintf(CT_CODE, "CtDbGetNTouchBirthdayContacts(): Today(day/month/year) :: (%d/%d/%d)\n",
                 today.day, today.month, today.year);
  SysDebugPrintf(CT_CODE,
                 "CtDbGetNTouchBirthdayContacts(): DateAfter4Weeks(day/month/year) :: (%d/%d/%d)\n",
                 end.day, end.month, end.year);
  const BOOL wraps = today.month == 12 && end.month == 1;
  // The stored "no birthday" value is the date 1899-12-31 (the text form of
  // the layer's dates), not the number 18991231000 the original compared
  // with, which a date never equals.
  int rows;
  if (!wraps)
    rows = Db2Query(
        "select id, DATE_FORMAT(birthinfo, '%%M%%D') from contact where ( DATE_FORMAT(birthinfo, "
        "'%%M-%%D') between '%.02d-%.02d' and '%.02d-%.02d' ) and birthinfo <> '1899-12-31' and "
        "devtype=0 "
        "order by display_name limit %d",
        today.month, today.day, end.month, end.day, CT_NTOUCH_BDAY_CNT_MAX);
  else
    rows = Db2Query(
        "select id, DATE_FORMAT(birthinfo, '%%M%%D') from contact where ( (DATE_FORMAT(birthinfo, "
        "'%%M-%%D') between '%.02d-%.02d' and '12-31') or (DATE_FORMAT(birthinfo, '%%M-%%D') "
        "between "
        "'01-01' and '%.02d-%.02d') ) and birthinfo <> '1899-12-31' and devtype=0 order by "
        "display_name "
        "limit %d",
        today.month, today.day, end.month, end.day, CT_NTOUCH_BDAY_CNT_MAX);
  SysDebugPrintf(CT_CODE, "CtDbGetNTouchBirthdayContacts(): iNTouchBDayCtCount= %d \n", rows);
  if (rows < 0) {
    Db2Commit();
    SysDebugPrintf(CT_ERR, "CtDbGetNTouchBirthdayContacts(): EDBQuery() Error(%d) %s:%d\n", rows,
                   __FILE__, __LINE__);
    return 0;
  }
  if (rows == 0) {
    Db2Commit();
    return 0;
  }
  if (rows > CT_NTOUCH_BDAY_CNT_MAX) rows = CT_NTOUCH_BDAY_CNT_MAX;
  int keys[CT_NTOUCH_BDAY_CNT_MAX], md[CT_NTOUCH_BDAY_CNT_MAX];
  int n = 0;
  while (n < rows && Db2GetNextRow() >= 0) {
    keys[n] = CtColInt(0);
    char text[16];
    CtColText(1, text, 5);
    md[n] = AcAtoi(text);
    SysDebugPrintf(CT_CODE, "CtDbGetNTouchBirthdayContacts():\tiBirthMD[%d]=%d \n", n, md[n]);
    if (wraps && md[n] >= 101 && md[n] <= 131) {
      md[n] += 1200;
      SysDebugPrintf(CT_CODE, "CtDbGetNTouchBirthdayContacts():\tiBirthMD_2[%d]=%d \n", n, md[n]);
    }
    n++;
  }
  Db2ClearRow();
  for (int i = 0; i < n; i++)
    for (int j = i; j < n; j++)
      if (md[i] > md[j]) {
        std::swap(md[i], md[j]);
        std::swap(keys[i], keys[j]);
      }
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (rec == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbGetNTouchBirthdayContacts: pOutRecord  MemAlloc failed.\n");
    return 0;
  }
  for (int i = 0; i < n; i++) {
    std::memset(rec, 0, sizeof *rec);
    if (!CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)keys[i], CT_RECORD_TYPE_PHONE, 0,
                           rec)) {
      SysDebugPrintf(CT_CODE,
                     "CtDbGetNTouchBirthdayContacts():CtDbGetCtRecordEx return FALSE\t! >O<;;\n");
      continue;
    }
    pBDayInfo[i].iRecordIndex = keys[i];
    CtCopy(pBDayInfo[i].szDisplayName, 151, rec->szDisplayName);
    CtCopy(pBDayInfo[i].szLFDisplayName, 151, rec->szLFDisplayName);
    pBDayInfo[i].date = rec->birthInfo;
  }
  CT_FREE(rec);
  return n;
}

int CtDbGetBirthInfoCount() {
  return Db2QueryRecordCount("select count(*) from contact where birthday_type=1");
}

int CtDbGetPostalAddrCount(int key) {
  int rc =
      Db2QueryRecordCount("select count(*) from contact where id=%d and has_postal_address=1", key);
  SysDebugPrintf(CT_CODE, "CtDbGetPostalAddrCount(): rc= %d \n", rc);
  return rc;
}

int CtDbGetNTouchTopNCount(CtTopNMemberInfo* pInfo) {
  if (!REQUIRE_TEXT(pInfo != nullptr, "pInfo != NULL")) return 0;
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (rec == nullptr) return 0;
  int filled = 0;
  for (int s = 1; s <= CT_NTOUCH_TOPN_CNT_MAX; s++) {
    CtTopNMemberInfo& e = pInfo[s - 1];
    BOOL got = FALSE;
    if (!CtDbSdIsEmpty(s)) {
      CtDbInitCtRecord(rec);
      if (CtDbSdGetCtRecord(s, rec) == 1) {
        got = TRUE;
        e.iRecordIndex = rec->index;
        e.recordType = rec->recordType;
        CtCopy(e.szDisplayName, 151, rec->szDisplayName);
        if (rec->recordType == CT_RECORD_TYPE_PHONE) {
          CtCopy(e.szLFDisplayName, 151, rec->szLFDisplayName);
          CtCopy(e.szImgPath, 769, rec->szImage);
        } else {
          e.szImgPath[0] = '\0';
        }
        filled++;
      } else {
        SysDebugPrintf(CT_CODE,
                       "CtDbGetNTouchTopNContacts: [key=%d] CtDbSdGetCtRecordreturn FALSE \n", s);
      }
    }
    if (!got) {
      e.iRecordIndex = -1;
      e.recordType = CT_RECORD_TYPE_NONE;
      e.szDisplayName[0] = e.szLFDisplayName[0] = e.szImgPath[0] = '\0';
    }
  }
  CT_FREE(rec);
  SysDebugPrintf(CT_CODE, "CtDbGetNTouchTopNContacts : NTouch TopN Cnt :: [%d] \n", filled);
  return filled;
}

BOOL CtDbSetMostContactedCount(HObj hSrcEventHandler, CtContactedType ctContactedType,
                               CtContactedDataType ctContactedDataType, const char* pUsedInfo) {
  if (!REQUIRE_TEXT(hSrcEventHandler != INVALID_HOBJ, "hSrcEventHandler != INVALID_HOBJ"))
    return FALSE;
  if (!REQUIRE_TEXT(
          CT_CONTACTED_TYPE_NONE < ctContactedType && ctContactedType < CT_CONTACTED_TYPE_MAX,
          "( CT_CONTACTED_TYPE_NONE<ctContactedType && ctContactedType<CT_CONTACTED_TYPE_MAX )"))
    return FALSE;
  if (!REQUIRE_TEXT(CT_CONTACTED_DATA_TYPE_NONE < ctContactedDataType &&
                        ctContactedDataType < CT_CONTACTED_DATA_TYPE_MAX,
                    "( CT_CONTACTED_DATA_TYPE_NONE<ctContactedDataType && "
                    "ctContactedDataType<CT_CONTACTED_DATA_TYPE_MAX )"))
    return FALSE;
  if (!REQUIRE_TEXT(pUsedInfo != nullptr, "pUsedInfo != NULL")) return FALSE;
  SysDebugPrintf(CT_CODE, "\tCtDbSetMostContactedCount(): hSrcEventHandler[%d]", hSrcEventHandler);
  SysDebugPrintf(CT_CODE, "\tCtDbSetMostContactedCount(): ContactedType[%d]", (int)ctContactedType);
  SysDebugPrintf(CT_CODE, "\tCtDbSetMostContactedCount(): ContactedDataType[%d]",
                 (int)ctContactedDataType);
  SysDebugPrintf(CT_CODE, "\tCtDbSetMostContactedCount(): pUsedInfo[%s]", pUsedInfo);
  return TRUE;
}
