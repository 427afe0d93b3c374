// Contact rows of the contacts database that mirror the SIM card: the SIM
// rows of ADN and FDN records (direct row inserts, updates, deletes), the
// phone-line rows of SIM contacts and the other-application refresh,
// rebuilt from the SIM phonebook's cache in timed batches, two row checks,
// and copying and moving contacts between phone, SIM and FDN list.
//
// Relies on the SQL layer's direct inserts, the service state, the SIM
// phonebook's cache and requests, the event manager's soft timers, speed
// dial and the group counters.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

void CtImgPutText(unsigned char* img, int off, int width, const char* text) {
  char buf[1024];
  CtCopyUtf8(buf, width < (int)sizeof buf ? width : (int)sizeof buf, text);
  std::memcpy(img + off, buf, std::strlen(buf));
}

void CtImgPutLe(unsigned char* p, int n, int64_t v) {
  for (int k = 0; k < n; k++) p[k] = (unsigned char)((uint64_t)v >> (8 * k));
}

namespace {

ULONG gCtSimAccessTime = 0;
ULONG gAdnInsertTime = 0;
ULONG gAdnTotalTime = 0;
ULONG gPhoneLineInsertTime = 0;
constexpr int kBatch = 50;

void PutKeyUcs2(unsigned char* img, int off, const char* name) {
  WCHAR key[51];
  CtSvcChar2LowerMchar(key, sizeof key, name);
  CtDbUtilHandleNoName(key);
  for (int i = 0; i < 50 && key[i] != 0; i++) CtImgPutLe(img + off + 2 * i, 2, key[i]);
}

BOOL LoadingFinished() {
  CtSimStateInfo* st = CtSimGetStateInfo();
  return st == nullptr || st->memLoadingStatus != CT_LOAD_MEMORY_INITIALIZE;
}

// Fills a contact row image from a SIM record (GSM column set or USIM).
void FillSimImage(const CtRecord* r, unsigned char* img, BOOL usim, BOOL withUserIds) {
  std::memset(img, 0, CT_ROW_IMAGE_SIZE);
  CtImgPutLe(img + ctimg::ID, 2, r->index);
  img[ctimg::DEVTYPE] = (unsigned char)r->recordType;
  PutKeyUcs2(img, ctimg::SFIRST, r->szFirstName);
  PutKeyUcs2(img, ctimg::SLAST, r->szFirstName);
  const char* names[7] = {r->szFirstName,          r->szLastName, r->szDisplayName,
                          r->szLFDisplayName,      r->szNickName, usim ? r->szJobTitle : "",
                          usim ? r->szCompany : ""};
  for (int k = 0; k < 7; k++) CtImgPutText(img, ctimg::NAMES + 151 * k, 151, names[k]);
  int slots = usim ? 5 : 1;
  for (int i = 0; i < 5; i++) {
    char key[22] = "";
    if (i < slots && !CtIsEmpty(r->phoneInfo[i].szNumber))
      CtSvcGetSrchPhNumSubstring(r->phoneInfo[i].szNumber, key);
    CtImgPutText(img, ctimg::SNUM0 + 10 * i, 11, key);
    if (i < slots) {
      CtImgPutText(img, ctimg::PHONES + 43 * i, 42, r->phoneInfo[i].szNumber);
      img[ctimg::PHONES + 43 * i + 42] = (unsigned char)r->phoneInfo[i].phoneType;
    } else {
      img[ctimg::PHONES + 43 * i + 42] = (unsigned char)-1;
    }
  }
  if (usim) {
    CtRecord copy = *r;
    CtGrpMemberInfo info;
    CtGrpGrpSetMemberInfo(&copy, &info);
    int flags[5] = {info.hasPhone, info.hasEmail, info.hasPhoneOrEmail, info.hasHomepage,
                    info.hasPostal};
    for (int f = 0; f < 5; f++) img[ctimg::HAS + f] = flags[f] ? 1 : 0;
  } else {
    BOOL has = !CtIsEmpty(r->phoneInfo[0].szNumber);
    img[ctimg::HAS] = has ? 1 : 0;
    img[ctimg::HAS + 2] = has ? 1 : 0;
  }
  img[ctimg::PH_DEFIDX] = (unsigned char)(INT8)r->defaultPhoneIndex;
  int def = r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4 ? 0 : r->defaultPhoneIndex;
  CtImgPutText(img, ctimg::PH_DEFAULT, 42, r->phoneInfo[def].szNumber);
  for (int i = 0; i < 4; i++) {
    BOOL set = usim && !CtIsEmpty(r->szEMail[i]);
    if (set) CtImgPutText(img, ctimg::EMAILS + 302 * i, 301, r->szEMail[i]);
    img[ctimg::EMAILS + 302 * i + 301] = (unsigned char)(set ? 0 : -1);
  }
  for (int i = 0; i < 2; i++) {
    BOOL set = usim && !CtIsEmpty(r->szHomePage[i]);
    if (set) CtImgPutText(img, ctimg::HOMEPAGES + 302 * i, 301, r->szHomePage[i]);
    img[ctimg::HOMEPAGES + 302 * i + 301] = (unsigned char)(set ? 0 : -1);
  }
  if (usim) {
    CtImgPutText(img, ctimg::MEMO, 301, r->szMemo);
    const char* files[4] = {r->szRingTone, r->szMsgTone, r->szVibration, r->szImage};
    for (int k = 0; k < 4; k++) CtImgPutText(img, ctimg::FILES + 301 * k, 301, files[k]);
    for (int g = 0; g < 10; g++) img[ctimg::GROUPS + g] = (unsigned char)r->bJoinGroup[g];
    img[ctimg::GROUPS + 10] = (unsigned char)(INT8)r->defaultGroupIndex;
    CtImgPutText(img, ctimg::DTMF, 41, r->szDTMF);
    if (withUserIds)
      for (int i = 0; i < 5; i++) {
        CtImgPutText(img, ctimg::USERIDS + 385 * i, 385, r->szUserID[i]);
        img[ctimg::COMMUNITY + i] = (unsigned char)(INT8)r->communityIndex[i];
      }
  }
  CtImgPutLe(img + ctimg::SAVETIME, 8, r->saveTime);
  img[ctimg::POSTAL0 + 726] = (unsigned char)-1;
  img[ctimg::POSTAL1 + 726] = (unsigned char)-1;
  CtImgPutText(img, ctimg::JAVAUID, 15, r->szJavaUid);
  CtDbAddPinyinInitStringByDBApi(img);
}

// Phone-line rows of the non-empty numbers of a record into rows (76
// bytes each); the number of rows.
int FillPhoneLines(const CtRecord* r, unsigned char* rows) {
  int n = 0;
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    const char* num = r->phoneInfo[i].szNumber;
    if (CtIsEmpty(num)) continue;
    unsigned char* row = rows + CT_PHONELINE_ROW_SIZE * n++;
    std::memset(row, 0, CT_PHONELINE_ROW_SIZE);
    CtImgPutLe(row, 2, r->index);
    row[2] = (unsigned char)r->recordType;
    size_t len = std::strlen(num);
    if (len >= 4) std::memcpy(row + 3, num + len - 4, 4);
    CtImgPutText(row, 8, 42, num);
  }
  return n;
}

int NumberCount(const CtRecord* r) {
  int n = 0;
  for (const CtPhoneInfo& p : r->phoneInfo) n += !CtIsEmpty(p.szNumber);
  return n;
}

}  // namespace

// ---- SIM rows ----

BOOL CtDbCtAddSim(CtRecord* pRecord) {
  if (!ASSERT_TEXT(pRecord != nullptr, "pRecord != NULL")) return FALSE;
  if (pRecord->recordType == CT_RECORD_TYPE_SDN || pRecord->recordType == CT_RECORD_TYPE_MSISDN)
    return TRUE;
  if (pRecord->recordType != CT_RECORD_TYPE_ADN && pRecord->recordType != CT_RECORD_TYPE_FDN) {
    NEVER_GET_HERE();
    return FALSE;
  }
  __CtGetJavaUid(pRecord);
  BOOL usim = CtSimGetCardType() != 0;
  SysDebugPrintf(CT_CODE, usim ? "CtDbCtAddSim:CT_SIM_CARD_TYPE_USIM\n"
                               : "CtDbCtAddSim:CT_SIM_CARD_TYPE_GSM\n");
  auto* img = static_cast<unsigned char*>(CT_ALLOC(CT_ROW_IMAGE_SIZE));
  if (img == nullptr) return FALSE;
  FillSimImage(pRecord, img, usim, TRUE);
  const BOOL adn = pRecord->recordType == CT_RECORD_TYPE_ADN;
  const BOOL finished = LoadingFinished();
  if (adn) {
    if (finished) {
      int rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", pRecord->index, 1);
      if (rc < 0) {
        SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): QUERY Error(%d) %s:%d\n", rc, __FILE__, __LINE__);
        CT_FREE(img);
        return FALSE;
      }
      Db2Commit();
    }
    int k = NumberCount(pRecord);
    if (k > 0) {
      auto* rows = static_cast<unsigned char*>(CT_ALLOC((size_t)k * CT_PHONELINE_ROW_SIZE));
      if (rows == nullptr) {
        SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): ctPhoneLine4DBAPI is NULL:%d\n", __LINE__);
        CT_FREE(img);
        return FALSE;
      }
      FillPhoneLines(pRecord, rows);
      if (!Db2InsertRecords("phoneline", k, rows, CT_PHONELINE_ROW_SIZE))
        for (int t = 0; t < 3; t++)
          SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): phoneline EDBDirectInsert() Error %s:%d\n",
                         __FILE__, __LINE__);
      CT_FREE(rows);
    }
  }
  // The image has the layout of a `contact` row; `fdn_contact` orders its
  // columns differently after position 79, so an FDN row goes in column by
  // column name (the image read in fdn_contact's own order would swap
  // `uid` and `javaUid` and shift the user ids).
  BOOL inserted = adn ? Db2InsertRecord("contact", img, CT_ROW_IMAGE_SIZE)
                      : Db2InsertRecordsAs("fdn_contact", "contact", 1, img, CT_ROW_IMAGE_SIZE);
  CT_FREE(img);
  if (!inserted) {
    for (int t = 0; t < 3; t++)
      SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): EDBDirectInsertOne() Error %s:%d\n", __FILE__,
                     __LINE__);
    Db2Commit();
    return TRUE;
  }
  if (adn && usim) {
    if (finished) {
      if (!__CtDbCtAddGrpMember(pRecord)) {
        SysDebugPrintf(CT_ERR, "__CtDbCtAddPhone(): __CtDbCtAddGrpMember()  Error %s:%d\n",
                       __FILE__, __LINE__);
        return FALSE;
      }
    } else {
      _CtDbCtSetGrpMembers(pRecord);
    }
  }
  Db2Commit();
  int& count = gCtSvcInfo.recordCount[adn ? CT_CNT_SIM : CT_CNT_FDN];
  if (count >= 0) count++;
  if (finished) {
    std::memset(&gCtSvcInfo.beforeImage, 0, sizeof gCtSvcInfo.beforeImage);
    CtCallCtCallbacks(pRecord, nullptr, CT_MANIPULATE_ADD);
  }
  return TRUE;
}

BOOL _CtDbCtAddAdnInUsimRecords(int* pSimIndexes, int count) {
  ULONG start = TmGetElapsedTime();
  if (pSimIndexes == nullptr || count <= 0) return TRUE;
  auto* images = static_cast<unsigned char*>(CT_ALLOC((size_t)count * CT_ROW_IMAGE_SIZE));
  if (images == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): ctRecord4DBAPI NULL %d:%d\n", count, __LINE__);
    return FALSE;
  }
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (sim == nullptr || rec == nullptr) {
    if (sim != nullptr) CT_FREE(sim);
    if (rec != nullptr) CT_FREE(rec);
    CT_FREE(images);
    return FALSE;
  }
  BOOL paused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  for (int k = 0; k < count; k++) {
    std::memset(sim, 0, sizeof *sim);
    CtSimGetRecord(CT_SIM_ADN, pSimIndexes[k], sim);
    CtConvertSim2Phone(rec, sim);
    FillSimImage(rec, images + (size_t)k * CT_ROW_IMAGE_SIZE, TRUE, FALSE);
    SysDebugPrintf(CT_CODE,
                   "CtDbCtAddAdnInUsimRecords: EDBDirectInsert DB access index record.index =%d\n",
                   rec->index);
    _CtDbCtSetGrpMembers(rec);
  }
  if (paused) DiagResumeWatchdog();
  CT_FREE(sim);
  CT_FREE(rec);
  ULONG insertStart = TmGetElapsedTime();
  BOOL ok = Db2InsertRecords("contact", count, images, CT_ROW_IMAGE_SIZE);
  CT_FREE(images);
  if (!ok) {
    SysDebugPrintf(CT_ERR, "_CtDbCtAddAdnInUsimRecords(): EDBDirectInsert() Error %s:%d\n",
                   __FILE__, __LINE__);
    Db2Rollback();
    return TRUE;
  }
  Db2Commit();
  if (gCtSvcInfo.recordCount[CT_CNT_SIM] >= 0) gCtSvcInfo.recordCount[CT_CNT_SIM] += count;
  gAdnInsertTime += TmGetElapsedTime() - insertStart;
  gAdnTotalTime += TmGetElapsedTime() - start;
  SysDebugPrintf(CT_CODE,
                 "CtDbCtAddAdnInUsimRecords: adn EDBDirectInsert add DB access total times = %d "
                 "recordCount =%d\n",
                 (int)gAdnInsertTime, count);
  SysDebugPrintf(CT_CODE,
                 "CtDbCtAddAdnInUsimRecords: adn EDBDirectInsert CtDbCtAddAdnInUsimRecords total "
                 "times = %d recordCount =%d\n",
                 (int)gAdnTotalTime, count);
  return TRUE;
}

BOOL CtDbCtUpdateSim(int key, CtRecordType recordType, CtRecord* r) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(recordType > CT_RECORD_TYPE_NONE && recordType < CT_RECORD_TYPE_END,
              "recordType > CT_RECORD_TYPE_NONE && recordType < CT_RECORD_TYPE_END");
  if (!ASSERT_TEXT(r != nullptr, "pRecord != NULL")) return FALSE;
  const char* table = recordType == CT_RECORD_TYPE_FDN ? "fdn_contact" : "contact";
  if (!__CtDbCtGetBeforeImage(key, recordType)) {
    SysDebugPrintf(CT_ERR, "__CtDbCtUpdatePhone(): __CtDbCtGetBeforeImage() Error : %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  if (!__CtDbUtilPaseCtRecordQuotation(r, &gCtQuotation)) {
    SysDebugPrintf(CT_ERR, "CtDbCtUpdateSim() : __CtDbUtilPaseCtRecordQuotation()  Error : %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  const _CtRecordQuotation& q = gCtQuotation;
  char keys[5][22];
  BOOL anyKey = FALSE, anyEmail = FALSE, anyHome = FALSE;
  for (int i = 0; i < 5; i++) {
    CtMakeNumberKey(q.szNumber[i], keys[i]);
    anyKey = anyKey || keys[i][0] != '\0';
  }
  for (const auto& e : r->szEMail) anyEmail = anyEmail || !CtIsEmpty(e);
  for (const auto& h : r->szHomePage) anyHome = anyHome || !CtIsEmpty(h);
  BOOL postal = !(r->postalType[0] == -1 && r->postalType[1] == -1);
  if (r->birthInfo.year == 0 && r->birthInfo.month == 0 && r->birthInfo.day == 0)
    r->birthInfo = TmDate{1899, 12, 31};
  int def = r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4 ? 0 : r->defaultPhoneIndex;
  CtQueryBegin(nullptr);
  CtQueryAppend("update %s set id=%d, ", table, r->index);
  for (int i = 0; i < 5; i++) CtQueryAppend("snum%d='%s', ", i, keys[i]);
  CtQueryAppend(
      "has_ph_num=%d, has_email=%d, has_ph_num_email=%d, has_homepage=%d, has_postal_address=%d, ",
      anyKey ? 1 : 0, anyEmail ? 1 : 0, (anyKey || anyEmail) ? 1 : 0, anyHome ? 1 : 0,
      postal ? 1 : 0);
  CtQueryAppend(
      "first_name='%s', last_name='%s', display_name='%s', LFdisplay_name='%s', nick_name='%s', "
      "job_title='%s', company='%s', ",
      q.szFirstName, q.szLastName, q.szDisplayName, q.szLFDisplayName, q.szNickName, q.szJobTitle,
      q.szCompany);
  for (int i = 0; i < 5; i++)
    CtQueryAppend("ph_num%d='%s', ph_type%d=%d, ", i, q.szNumber[i], i,
                  (int)r->phoneInfo[i].phoneType);
  // The default number goes in quoted like every other text.
  CtQueryAppend("ph_defaultindex=%d, ph_default='%s', ", r->defaultPhoneIndex, q.szNumber[def]);
  for (int i = 0; i < 4; i++)
    CtQueryAppend("email%d='%s', email%d_type=%d, ", i, q.szEMail[i], i,
                  CtIsEmpty(r->szEMail[i]) ? -1 : 0);
  for (int i = 0; i < 2; i++)
    CtQueryAppend("homepage%d='%s', homepage%d_type=%d, ", i, q.szHomePage[i], i,
                  CtIsEmpty(r->szHomePage[i]) ? -1 : 0);
  CtQueryAppend("memo='%s', ringtone='%s', msgtone='%s', vibration='%s', image='%s', ", q.szMemo,
                q.szRingTone, q.szMsgTone, q.szVibration, q.szImage);
  CtQueryAppend("savetime=%ld, birthInfo='%.04d-%.02d-%.02d', ", (long)r->saveTime,
                r->birthInfo.year, r->birthInfo.month, r->birthInfo.day);
  for (int g = 0; g < 10; g++) CtQueryAppend("group%d=%d, ", g, r->bJoinGroup[g]);
  CtQueryAppend(
      "group_defaultindex=%d, vcall_defaultindex=%d, mms_defaultindex=%d, email_defaultindex=%d, "
      "postcard_defaultindex=%d, msgtone_type=%d, javaUid='%s' ",
      r->defaultGroupIndex, r->defaultVCallIndex, r->defaultMmsIndex, r->defaultEmailIndex,
      r->defaultPostcardIndex, (int)r->msgToneType, q.szJavaUid);
  CtQueryAppend(" where id=%d and devtype=%d", r->index, (int)recordType);
  int rc = CtQueryRun();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtUpdateSim(): EDBQuery() Error(%d) :  %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  CtDbAddPinyinInitString(r);
  if (r->recordType == CT_RECORD_TYPE_ADN) {
    rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", key, 1);
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): QUERY Error(%d) %s:%d\n", rc, __FILE__,
                     __LINE__);
      return FALSE;
    }
    for (int i = 0; i < 5; i++) {
      const char* num = r->phoneInfo[i].szNumber;
      if (CtIsEmpty(num)) continue;
      size_t len = std::strlen(num);
      char last[5] = "", qLast[9];
      if (len >= 4) CtCopy(last, sizeof last, num + len - 4);
      CtSvcConvQueryString(last, qLast);
      CtQueryBegin(nullptr);
      CtQueryAppend(
          "insert into phoneline (cid, devtype, ph_num_last, ph_num) values (%d, %d, '%s', '%s')",
          r->index, (int)r->recordType, qLast, q.szNumber[i]);
      rc = CtQueryRun();
      if (rc < 0) {
        SysDebugPrintf(CT_ERR, "CtDbCtUpdateSim(): EDBQuery() Error(%d) %s:%d\n", rc, __FILE__,
                       __LINE__);
        return FALSE;
      }
    }
  }
  if (recordType != CT_RECORD_TYPE_FDN) {
    if (!CtDbCtLowerGroupCounters(&gCtSvcInfo.beforeImage)) {
      SysDebugPrintf(CT_ERR, "CtDbCtUpdateSim(): __CtDbCtDeleteGrpMember() Error(%d) %s:%d\n", 0,
                     __FILE__, __LINE__);
      return FALSE;
    }
    if (!__CtDbCtAddGrpMember(r)) {
      SysDebugPrintf(CT_ERR, "CtDbCtUpdateSim(): __CtDbCtAddGrpMember() Error(%d) %s:%d\n", 0,
                     __FILE__, __LINE__);
      return FALSE;
    }
  }
  Db2Commit();
  BOOL tell = TRUE;
  if (recordType == CT_RECORD_TYPE_FDN && !CtIsEmpty(r->phoneInfo[0].szNumber)) {
    auto* found = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
    if (found != nullptr) {
      std::memset(found, 0, sizeof *found);
      tell = !CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG)r->phoneInfo[0].szNumber,
                                CT_RECORD_TYPE_NONE, 0, found);
      CT_FREE(found);
    }
  }
  if (tell) CtCallCtCallbacks(&gCtSvcInfo.beforeImage, r, CT_MANIPULATE_UPDATE);
  int slot = CtDbSdGetSdIndex(r->index, r->recordType, r->defaultPhoneIndex);
  if (slot >= 1 && slot <= 5 && !CtSvcUpdateTopNWidget(0))
    SysDebugPrintf(CT_CODE, "CtDbCtUpdateSim: CtSvcUpdateTopNWidget return FALSE\n");
  return TRUE;
}

BOOL CtDbCtDeleteSim(int key, CtRecordType recordType) {
  if (!__CtDbCtGetBeforeImage(key, recordType)) {
    SysDebugPrintf(CT_ERR, "CtDbCtDeleteSim(): __CtDbCtGetBeforeImage() Error : %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  int rc = 0;
  if (recordType == CT_RECORD_TYPE_ADN) {
    rc = Db2Query("delete from %s where id = %d and devtype=%d", "contact", key, 1);
    if (rc >= 0 && !CtDbCtLowerGroupCounters(&gCtSvcInfo.beforeImage)) {
      SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): __CtDbCtDeleteGrpMember() Error(%d) %s:%d\n", 0,
                     __FILE__, __LINE__);
      return FALSE;
    }
    if (rc >= 0) rc = Db2Query("delete from %s where cid = %d and devtype=%d", "phoneline", key, 1);
    if (rc >= 0) {
      Db2Commit();
      if (gCtSvcInfo.recordCount[CT_CNT_SIM] > 0) gCtSvcInfo.recordCount[CT_CNT_SIM]--;
    }
  } else if (recordType == CT_RECORD_TYPE_FDN) {
    rc = Db2Query("delete from %s where id = %d and devtype=%d", "fdn_contact", key, 3);
    if (rc >= 0) {
      Db2Commit();
      if (gCtSvcInfo.recordCount[CT_CNT_FDN] > 0) gCtSvcInfo.recordCount[CT_CNT_FDN]--;
    }
  }
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtDeleteSim() : EDBQuery() Error : %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  if (!CtDbSdDeleteRecordsByCid(key, recordType)) {
    SysDebugPrintf(CT_ERR, "CtDbSdDeleteRecordsByCid() Error : %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  __CtDbCtDeleteClogName(&gCtSvcInfo.beforeImage, nullptr);
  CtSvcResetNTouchTopNWidget();
  return TRUE;
}

// ---- Phone lines of SIM contacts and the other-application refresh ----

namespace {

typedef BOOL (*BatchFn)(int startIndex);

BOOL ReadAdn(int i, CtSimRecord* sim, CtRecord* rec) {
  std::memset(sim, 0, sizeof *sim);
  if (!CtSimGetRecord(CT_SIM_ADN, i, sim)) return FALSE;
  CtConvertSim2Phone(rec, sim);
  return TRUE;
}

// The records in use of a batch: from `start` up to the 50th in use or
// the last index; *end receives the last index walked.
template <typename Fn>
void WalkBatch(const CtSimInfo& adn, int start, int* end, Fn each) {
  int used = 0, i = start;
  for (; i < adn.recordCount; i++) {
    if (adn.pSimRecordInfo[i].bUsed == 0) continue;
    each(i);
    if (++used == kBatch) break;
  }
  *end = i < adn.recordCount ? i : adn.recordCount - 1;
}

BOOL __CtAddAdnRecords2PhoneLineTable(int startIndex) {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr || st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) return FALSE;
  const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (sim == nullptr || rec == nullptr) {
    if (sim) CT_FREE(sim);
    if (rec) CT_FREE(rec);
    return FALSE;
  }
  int k = 0, end = 0;
  WalkBatch(adn, startIndex, &end, [&](int i) {
    if (ReadAdn(i, sim, rec)) k += NumberCount(rec);
  });
  if (k == 0) {
    CT_FREE(sim);
    CT_FREE(rec);
    return TRUE;
  }
  auto* rows = static_cast<unsigned char*>(CT_ALLOC((size_t)k * CT_PHONELINE_ROW_SIZE));
  if (rows == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): ctPhoneLine4DBAPI NULL %d:%d\n", k, __LINE__);
    CT_FREE(sim);
    CT_FREE(rec);
    return FALSE;
  }
  int n = 0;
  WalkBatch(adn, startIndex, &end, [&](int i) {
    if (ReadAdn(i, sim, rec) && n + NumberCount(rec) <= k)
      n += FillPhoneLines(rec, rows + (size_t)n * CT_PHONELINE_ROW_SIZE);
  });
  ULONG t0 = TmGetElapsedTime();
  if (!Db2InsertRecords("phoneline", n, rows, CT_PHONELINE_ROW_SIZE)) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddSim(): phoneline EDBDirectInsert() Error %s:%d\n", __FILE__,
                   __LINE__);
    Db2Rollback();
  } else {
    Db2Commit();
  }
  gPhoneLineInsertTime += TmGetElapsedTime() - t0;
  CT_FREE(rows);
  CT_FREE(sim);
  CT_FREE(rec);
  SysDebugPrintf(
      CT_CODE,
      "__CtAddAdnRecords2PhoneLineTable: phoneline EDBDirectInsert add DB access total times = %d "
      "recordCount =%d currentIndex=%d\n",
      (int)gPhoneLineInsertTime, n, end + 1);
  return TRUE;
}

BOOL __CtAddAdnRecords2OtherApp(int startIndex) {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr || st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) return FALSE;
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (sim == nullptr || rec == nullptr) {
    if (sim) CT_FREE(sim);
    if (rec) CT_FREE(rec);
    return FALSE;
  }
  int end = 0;
  WalkBatch(st->simInfo[CT_SIM_ADN], startIndex, &end, [&](int i) {
    if (!ReadAdn(i, sim, rec)) return;
    if (gCtSyncCtInfoWithAppsCallbackCnt > 0)
      CtCallCtCallbacks(&gCtSvcInfo.beforeImage, rec, CT_MANIPULATE_UPDATE);
    SysDebugPrintf(CT_CODE, "__CtAddAdnRecords2OtherApp: __CtDbCtSetClogName record.index =%d\n",
                   rec->index);
  });
  CT_FREE(sim);
  CT_FREE(rec);
  return TRUE;
}

struct Chain {
  BatchFn batch;
  const char* timerName;
  const char* stopLine;
  const char* doneLine;
  OsTimerCallback tick;
};

void Tick(const Chain& c, HTimer hTimer, ULONG lastIndex) {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr || CtSimGetSimLoadingStatus() != CT_LOAD_MEMORY_SUCCESS ||
      st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) {
    SysDebugPrintf(CT_CODE, c.stopLine, (int)lastIndex);
    WmDeleteTimer(hTimer);
    return;
  }
  const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
  int s = (int)lastIndex + 1, used = 0;
  for (int i = s; i < adn.recordCount; i++) {
    if (adn.pSimRecordInfo[i].bUsed != 0) used++;
    if (used == kBatch) {
      c.batch(s);
      if (i + 1 < adn.recordCount) {
        WmCancelTimer(hTimer);
        WmStartTimer(hTimer, 1, c.tick, (ULONG)i);
        return;
      }
      break;
    }
    if (i == adn.recordCount - 1 && used > 0) c.batch(s);
  }
  SysDebugPrintf(CT_CODE, c.doneLine, (int)(TmGetElapsedTime() - gCtSimAccessTime));
  WmDeleteTimer(hTimer);
}

void _CtPlDbOpTimeOut(HTimer hTimer, ULONG lastIndex);
void _CtRefreshOtherAppOpTimeOut(HTimer hTimer, ULONG lastIndex);

const Chain kPhoneLineChain = {
    __CtAddAdnRecords2PhoneLineTable, "AddPhoneLine",
    "__CtDbOpTimeOut: stop!! not CT_LOAD_MEMORY_SUCCESS currentRecordIndex = %d\n",
    "_CtPlDbOpTimeOut: CtDbAddAdnRecords2PhoneLineTable total time: add SIM to EmDB = %d\n",
    _CtPlDbOpTimeOut};
const Chain kOtherAppChain = {
    __CtAddAdnRecords2OtherApp, "AddOtherAppTable",
    "_CtRefreshOtherAppOpTimeOut: stop!! not CT_LOAD_MEMORY_SUCCESS currentRecordIndex = %d\n",
    "_CtRefreshOtherAppOpTimeOut: total time: add SIM to EmDB = %d\n", _CtRefreshOtherAppOpTimeOut};

void _CtPlDbOpTimeOut(HTimer hTimer, ULONG lastIndex) { Tick(kPhoneLineChain, hTimer, lastIndex); }
void _CtRefreshOtherAppOpTimeOut(HTimer hTimer, ULONG lastIndex) {
  Tick(kOtherAppChain, hTimer, lastIndex);
}

BOOL StartChain(const Chain& c) {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (!CtIsRecordAccessable(CT_RECORD_TYPE_ADN) || st == nullptr ||
      st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr)
    return FALSE;
  const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
  int used = 0;
  for (int i = 0; i < adn.recordCount; i++) {
    if (adn.pSimRecordInfo[i].bUsed != 0) used++;
    if (used == kBatch) {
      c.batch(0);
      if (i + 1 < adn.recordCount) {
        if (WmGetCurrentEventHandler() == INVALID_HOBJ) return TRUE;
        HTimer h = WmCreateTimer(c.timerName);
        if (h == INVALID_HOBJ) {
          NEVER_GET_HERE();
          return TRUE;
        }
        WmStartTimer(h, 1, c.tick, (ULONG)i);
      }
      return TRUE;
    }
    if (i == adn.recordCount - 1 && used > 0) {
      c.batch(0);
      return TRUE;
    }
  }
  return TRUE;
}

}  // namespace

BOOL _CtDbAddAdnRecords2PhoneLineTable() { return StartChain(kPhoneLineChain); }

BOOL CtDbAddAdnRecords2PhoneLineTable() {
  if (CtSimGetSimLoadingStatus() != CT_LOAD_MEMORY_SUCCESS || !_CtSvcWasSHA1Changed()) return FALSE;
  gCtSimAccessTime = TmGetElapsedTime();
  int rc = Db2Query("delete from phoneline where devtype = 1");
  if (rc < 0) return FALSE;
  Db2Commit();
  SysDebugPrintf(
      CT_TIME,
      "CtDbAddAdnRecords2PhoneLineTable: delete from phoneline where devtype = 1 time=%d rc=%d\n",
      (int)(TmGetElapsedTime() - gCtSimAccessTime), rc);
  _CtDbAddAdnRecords2PhoneLineTable();
  return TRUE;
}

BOOL CtDbAddAdnRecords2OtherApp() {
  if (CtSimGetSimLoadingStatus() != CT_LOAD_MEMORY_SUCCESS || !_CtSvcWasSHA1Changed()) return FALSE;
  gCtSimAccessTime = TmGetElapsedTime();
  __CtClogDeleteAllCallLogNameByStorage(CLOG_STORAGE_ADN);
  if (!CtIsRecordAccessable(CT_RECORD_TYPE_ADN)) return FALSE;
  SysDebugPrintf(
      CT_TIME,
      "CtDbAddAdnRecords2OtherApp: delete from phoneline where devtype = 1 time=%d rc=%d\n",
      (int)(TmGetElapsedTime() - gCtSimAccessTime), 0);
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr || st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) return FALSE;
  StartChain(kOtherAppChain);
  return TRUE;
}

BOOL CtDbCtFillPhoneUsedIdxOnlyPhone(char* pCheck) {
  if (!ASSERT_TEXT(pCheck != nullptr, "pCheck != NULL")) return FALSE;
  int rc = Db2Query("select id from contact where devtype = 0");
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtFillUsedIdx() : EDBQuery() ERROR.. %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtFillUsedIdx() : EDBGetNextRow() ERROR.. %s:%d\n", __FILE__,
                     __LINE__);
      Db2Rollback();
      return FALSE;
    }
    int id = CtColInt(0);
    if (id >= 0 && id < CT_RECORD_CNT_MAX) pCheck[id] = 1;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

BOOL CtDbCtIsRecordEmptyAndQsRemoveDataEx(int key, int recordType) {
  if (!ASSERT_TEXT(key >= 0, "key >= 0")) return FALSE;
  int rc = recordType == CT_RECORD_TYPE_FDN
               ? Db2Query("select id from fdn_contact where id=%d and devtype=%d", key, recordType)
               : Db2Query("select id from contact where id=%d and devtype=%d", key, recordType);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtExistRecord(): EDBQuery() Error:  %s:%d\n", __FILE__, __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    Db2Commit();
    SysDebugPrintf(CT_CODE, "CtDbCtExistRecord: row_cnt = 0 !!!!!!!!!! key = %d recordType = %d\n",
                   key, recordType);
    return TRUE;
  }
  Db2ClearRow();
  Db2Commit();
  return FALSE;
}

// ---- Copy and move ----

namespace {

BOOL PhoneFull() { return gCtSvcInfo.recordCount[CT_CNT_PHONE] >= CT_RECORD_CNT_MAX; }

void ToPhoneRecord(CtRecord* r) {
  r->recordType = CT_RECORD_TYPE_PHONE;
  r->index = 0;
  r->defaultPhoneIndex = CtIsEmpty(r->phoneInfo[0].szNumber) ? -1 : 0;
  r->defaultGroupIndex = r->defaultVCallIndex = r->defaultMmsIndex = r->defaultEmailIndex = -1;
}

BOOL CheckList(const int* keys, int count, BOOL* done) {
  *done = FALSE;
  if (!ASSERT_TEXT(keys != nullptr, "(cid != NULL)")) return FALSE;
  if (!ASSERT_TEXT(count >= 0, "recCnt >= 0") || count == 0) *done = TRUE;
  return TRUE;
}

BOOL CopyToPhone(int* keys, int count, CtRecordType source, BOOL move, const char* failLine) {
  BOOL done = FALSE;
  if (!CheckList(keys, count, &done)) return FALSE;
  if (done) return TRUE;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  auto* src = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  BOOL ok = r != nullptr && src != nullptr;
  for (int k = 0; ok && k < count; k++) {
    if (PhoneFull() || !_CtDbCtGetRecord(keys[k], source, r)) {
      ok = FALSE;
      break;
    }
    if (move) {
      *src = *r;
      r->recordType = CT_RECORD_TYPE_PHONE;
      r->index = EDBGetNextSerial("contact");
      Db2Commit();
      CtDbCtMoveRecordInOtherApp4Sync(src, r);
    }
    ToPhoneRecord(r);
    if (!CtDbCtAdd(r)) {
      SysDebugPrintf(CT_ERR, failLine, __FILE__, __LINE__);
      ok = FALSE;
    }
  }
  if (r != nullptr) CT_FREE(r);
  if (src != nullptr) CT_FREE(src);
  return ok;
}

}  // namespace

BOOL CtDbCtCopyPhone2Sim(int* keys, int count, CtRecordType source, CtRecordType target) {
  BOOL done = FALSE;
  if (!CheckList(keys, count, &done)) return FALSE;
  if (done) return TRUE;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  BOOL ok = TRUE;
  for (int k = 0; ok && k < count; k++) {
    if (!_CtDbCtGetRecord(keys[k], source, r)) {
      ok = FALSE;
      break;
    }
    r->index = CtSimGetFreeIndex(target == CT_RECORD_TYPE_FDN ? CT_SIM_FDN : CT_SIM_ADN);
    if (r->index < 0) {
      ok = FALSE;
      break;
    }
    r->recordType = target;
    if (!CtDbCtAdd(r)) {
      SysDebugPrintf(CT_ERR, "CtDbCtCopyPhone2Sim(): CtDbCtAdd() Error :  %s:%d\n", __FILE__,
                     __LINE__);
      ok = FALSE;
    }
  }
  CT_FREE(r);
  return ok;
}

BOOL CtDbCtCopySim2Phone(int* keys, int count) {
  return CopyToPhone(keys, count, CT_RECORD_TYPE_ADN, FALSE,
                     "CtDbCtCopySim2Phone(): CtDbCtAdd() Error :  %s:%d\n");
}
BOOL CtDbCtCopyFDN2Phone(int* keys, int count) {
  return CopyToPhone(keys, count, CT_RECORD_TYPE_FDN, FALSE,
                     "CtDbCtCopyFDN2Phone(): CtDbCtAdd() Error :  %s:%d\n");
}
BOOL CtDbCtMoveSim2Phone(int* keys, int count) {
  return CopyToPhone(keys, count, CT_RECORD_TYPE_ADN, TRUE,
                     "CtDbCtMoveSim2Phone(): CtDbCtAdd() Error :  %s:%d\n");
}
BOOL CtDbCtMoveFDN2Phone(int* keys, int count) {
  return CopyToPhone(keys, count, CT_RECORD_TYPE_FDN, TRUE,
                     "CtDbCtMoveFDN2Phone(): CtDbCtAdd() Error :  %s:%d\n");
}
