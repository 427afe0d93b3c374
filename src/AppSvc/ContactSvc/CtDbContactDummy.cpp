// Sample rows of the contacts database's test-data fill: the record
// builders over fixed patterns and a running number, the row images of
// sample records, the fill of the phone memory up to its limit by direct
// row inserts ten at a time, and the fill from a text file of names and
// numbers.
//
// Relies on the SQL layer's direct inserts, the sample table
// (CtDBEmDummy.cpp), the sample-record add (CtDbContact.cpp), the file
// manager, the time manager and the memory manager.
#include <cstdlib>
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

namespace {

constexpr int kPattern = 301;  // every pattern is formatted into this many bytes first
constexpr int kBatch = 10;     // records of one batch of the full fill

struct NumberPattern {
  const char* format;
  CtPhoneType type;
};
constexpr NumberPattern kNumbers[CT_PHONE_COUNT_MAX] = {
    {"010333%d", CT_PHONE_MOBILE_PRIVATE},
    {"12345678901234567890123456%d", CT_PHONE_MOBILE_BUSINESS},
    {"+490101234%d", CT_PHONE_FIXEDLINE_PRIVATE},
    {"031301%d", CT_PHONE_FIXEDLINE_BUSINESS},
    {"111111111122222222223333333333444444%d", CT_PHONE_VIDEO_CALL},
};
// The six parts of an address; "%s" takes "first" or "second".
constexpr const char* kPostal[6] = {
    "%s Additional information%d", "%s Street%d", "1111111111%d", "%s City%d",
    "%s State and Province%d",     "%s Country%d"};
constexpr const char* kOrdinal[CT_POSTAL_COUNT_MAX] = {"first", "second"};

// A run of ASCII punctuation and ten non-ASCII bytes (five two-byte
// letters), so that the homepage exercises quoting and multibyte text.
constexpr const char* kHomepageFull =
    "http://www.sample%d.test/~!#$%%&'()*+,-./"
    ":;<=>?@[]^_`{|}\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6";
constexpr const char* kHomepagePlain = "http://www.sample%d.test/~!#$%%&'()*+,-./:;<=>?@[]^_`{|}";
constexpr const char* kHomepageShort = "http://sample%d.test";
constexpr const char* kMemo = "This contact was made for a test %d";
// 100 characters holding every ASCII punctuation character but the double
// quote and the backslash.
constexpr char kFullMemo[] =
    "Full fill memo: !#$%&'()*+,-./:;<=>?@[]^_`{|}~ and letters to make it one hundred characters "
    "long!!!";
static_assert(sizeof kFullMemo == 101);
// An e-mail local part of 84 characters: letters, digits, dots and one space.
constexpr char kLongLocal[] =
    "sample.contact.with.a.very.long.local.part.made.for.the.fill test.0123456789.abcdefg";
static_assert(sizeof kLongLocal == 85);

// Formats through the pattern buffer, then copies with the field's bound.
template <typename... Args>
void Put(char* field, int capacity, const char* format, Args... args) {
  char buf[kPattern];
  AcSprintfS(buf, sizeof buf, format, args...);
  CtCopy(field, capacity, buf);
}

// The fields every builder writes: numbers, addresses, default indexes,
// record kind.
void CommonFields(CtRecord* r, int n) {
  r->recordType = CT_RECORD_TYPE_PHONE;
  r->memoryType = CT_USE_TYPE_PHONE;
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    Put(r->phoneInfo[i].szNumber, sizeof r->phoneInfo[i].szNumber, kNumbers[i].format, n);
    r->phoneInfo[i].phoneType = kNumbers[i].type;
  }
  for (int a = 0; a < CT_POSTAL_COUNT_MAX; a++) {
    CtPostalInfo& p = r->postalInfo[a];
    Put(p.szAdditionalInfo, sizeof p.szAdditionalInfo, kPostal[0], kOrdinal[a], n);
    Put(p.szStreet, sizeof p.szStreet, kPostal[1], kOrdinal[a], n);
    Put(p.szPostalCode, sizeof p.szPostalCode, kPostal[2], n);
    Put(p.szCity, sizeof p.szCity, kPostal[3], kOrdinal[a], n);
    Put(p.szStateProvince, sizeof p.szStateProvince, kPostal[4], kOrdinal[a], n);
    Put(p.szCountry, sizeof p.szCountry, kPostal[5], kOrdinal[a], n);
  }
  r->emailType[0] = CT_EMAIL_PRIVATE;
  r->emailType[1] = CT_EMAIL_BUSINESS;
  r->homepageType[0] = CT_URL_PRIVATE;
  r->homepageType[1] = CT_URL_BUSINESS;
  r->defaultPhoneIndex = 0;
  r->defaultVCallIndex = 4;
  r->defaultMmsIndex = 1;
  r->defaultEmailIndex = 0;
  r->defaultPostcardIndex = 3;
}

// The two sample builders of one record: with the lettered names and the
// display names, or with plain names only.
void BuildSample(int i, CtRecord* r, BOOL lettered) {
  std::memset(r, 0, sizeof *r);
  const int n = i + 9000;
  CommonFields(r, n);
  r->index = 0;
  if (lettered) {
    const int m = ((i % 26) + 26) % 26;
    Put(r->szFirstName, sizeof r->szFirstName, "%cfirstname%d", 'A' + m, n);
    Put(r->szLastName, sizeof r->szLastName, "%clastname%d", 'Z' - m, n);
    Put(r->szDisplayName, sizeof r->szDisplayName, "%s %s", r->szFirstName, r->szLastName);
    Put(r->szLFDisplayName, sizeof r->szLFDisplayName, "%s %s", r->szLastName, r->szFirstName);
  } else {
    Put(r->szFirstName, sizeof r->szFirstName, "firstname%d", n);
    Put(r->szLastName, sizeof r->szLastName, "lastname%d", n);
  }
  Put(r->szEMail[0], sizeof r->szEMail[0], "kim%d@mail.test", n);
  Put(r->szEMail[1], sizeof r->szEMail[1], "lee%d@office.test", n);
  Put(r->szHomePage[0], sizeof r->szHomePage[0], lettered ? kHomepageFull : kHomepagePlain, n);
  Put(r->szHomePage[1], sizeof r->szHomePage[1], kHomepageShort, n);
  Put(r->szMemo, sizeof r->szMemo, kMemo, n);
  r->defaultGroupIndex = 0;
  r->birthInfo = TmDate{1993, 12, 25};
  r->postalType[0] = 0;
  r->postalType[1] = lettered ? 0 : 1;
  __CtGetJavaUid(r);
}

void PutUcs2(unsigned char* img, int off, int units, const char* text) {
  WCHAR wide[302] = {};
  WmConvert2PCode(wide, (INT32)sizeof wide, text);
  for (int k = 0; k < units && k < 301 && wide[k] != 0; k++)
    CtImgPutLe(img + off + 2 * k, 2, wide[k]);
}

}  // namespace

BOOL CtDummyRecordStruct(int i, CtRecord* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  BuildSample(i, pRecord, TRUE);
  return TRUE;
}

BOOL __CtDummyRecordStruct(int i, CtRecord* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  BuildSample(i, pRecord, FALSE);
  return TRUE;
}

BOOL CtDummyRecordStruct4FullDummy(int start, CtRecord* pRecords, int count) {
  if (!REQUIRE_TEXT(pRecords != nullptr, "pRecord")) return FALSE;
  // The sample table always hands out a whole page: the scratch table holds
  // at least one.
  const int entries = count > kBatch ? count : kBatch;
  auto* table = static_cast<CtDummyData*>(CT_ALLOC(sizeof(CtDummyData) * (size_t)entries));
  if (table == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDummyRecordStruct4FullDummy(): CtDummyData is NULL\n");
    return FALSE;
  }
  std::memset(table, 0, sizeof(CtDummyData) * (size_t)entries);
  CtDbGetDummyData(table, start);
  TmDateTime today = {};
  TmSecondsToDateTime(TmGetLocalTime(), &today);
  BOOL ok = TRUE;
  for (int k = 0; k < count && ok; k++) {
    CtRecord* r = &pRecords[k];
    const int n = start + 7000 + k;
    CommonFields(r, n);
    r->index = EDBNextSerial("contact");
    if (r->index < 0) {
      ok = FALSE;
      break;
    }
    Put(r->szFirstName, sizeof r->szFirstName, "%s", table[k].szFirstName);
    Put(r->szLastName, sizeof r->szLastName, "%s", table[k].szLastName);
    Put(r->szDisplayName, sizeof r->szDisplayName, "%s %s", r->szFirstName, r->szLastName);
    Put(r->szLFDisplayName, sizeof r->szLFDisplayName, "%s %s", r->szLastName, r->szFirstName);
    Put(r->szEMail[0], sizeof r->szEMail[0], "%s%d@mail.test", kLongLocal, n);
    Put(r->szEMail[1], sizeof r->szEMail[1], "%s%d@office.test", kLongLocal, n);
    Put(r->szHomePage[0], sizeof r->szHomePage[0], kHomepageFull, n);
    Put(r->szHomePage[1], sizeof r->szHomePage[1], kHomepageShort, n);
    CtCopy(r->szMemo, sizeof r->szMemo, kFullMemo);
    std::memset(r->bJoinGroup, 0, sizeof r->bJoinGroup);
    r->bJoinGroup[std::rand() % 3] = TRUE;
    r->defaultGroupIndex = -1;
    r->birthInfo = TmDate{today.year, today.month, today.day};
    r->postalType[0] = r->postalType[1] = 0;
    std::memset(r->szDTMF, 0, sizeof r->szDTMF);
    __CtGetJavaUid(r);
    Db2Commit();
  }
  CT_FREE(table);
  return ok;
}

BOOL __CtDummyRecordStruct4DBAPI(CtRecord* pRecords, _dbapi_contact* pRows, int count) {
  if (!REQUIRE_TEXT(pRecords != nullptr && pRows != nullptr, "pRecords && pRows")) return FALSE;
  for (int k = 0; k < count; k++) {
    CtRecord* r = &pRecords[k];
    unsigned char* img = pRows[k].image;
    CtImgPutLe(img + ctimg::ID, 2, r->index);
    img[ctimg::DEVTYPE] = (unsigned char)r->recordType;
    // The four sort keys are replaced by the pinyin update after the insert.
    PutUcs2(img, ctimg::SFIRST, 51, r->szFirstName);
    PutUcs2(img, ctimg::SLAST, 51, r->szLastName);
    PutUcs2(img, ctimg::SDISPLAY, 301, r->szDisplayName);
    PutUcs2(img, ctimg::SLFDISPLAY, 301, r->szLFDisplayName);
    for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
      char key[22] = "";
      if (!CtIsEmpty(r->phoneInfo[i].szNumber))
        CtSvcGetSrchPhNumSubstring(r->phoneInfo[i].szNumber, key);
      CtImgPutText(img, ctimg::SNUM0 + 10 * i, 11, key);
    }
    CtGrpMemberInfo info;
    CtGrpGrpSetMemberInfo(r, &info);
    const int flags[5] = {info.hasPhone, info.hasEmail, info.hasPhoneOrEmail, info.hasHomepage,
                          info.hasPostal};
    for (int f = 0; f < 5; f++) img[ctimg::HAS + f] = flags[f] ? 1 : 0;
    const char* names[7] = {r->szFirstName, r->szLastName, r->szDisplayName, r->szLFDisplayName,
                            r->szNickName,  r->szJobTitle, r->szCompany};
    for (int n = 0; n < 7; n++)
      CtImgPutText(img, ctimg::NAMES + ctimg::NAME_STRIDE * n, 151, names[n]);
    for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
      CtImgPutText(img, ctimg::PHONES + ctimg::PHONE_STRIDE * i, 42, r->phoneInfo[i].szNumber);
      img[ctimg::PHONES + ctimg::PHONE_STRIDE * i + 42] = (unsigned char)r->phoneInfo[i].phoneType;
    }
    img[ctimg::PH_DEFIDX] = (unsigned char)(INT8)r->defaultPhoneIndex;
    const int def = r->defaultPhoneIndex >= 0 && r->defaultPhoneIndex < CT_PHONE_COUNT_MAX
                        ? r->defaultPhoneIndex
                        : 0;
    CtImgPutText(img, ctimg::PH_DEFAULT, 42, r->phoneInfo[def].szNumber);
    for (int i = 0; i < 2; i++) {
      CtImgPutText(img, ctimg::EMAILS + ctimg::EMAIL_STRIDE * i, 301, r->szEMail[i]);
      img[ctimg::EMAILS + ctimg::EMAIL_STRIDE * i + 301] = (unsigned char)(INT8)r->emailType[i];
      CtImgPutText(img, ctimg::HOMEPAGES + ctimg::EMAIL_STRIDE * i, 301, r->szHomePage[i]);
      img[ctimg::HOMEPAGES + ctimg::EMAIL_STRIDE * i + 301] =
          (unsigned char)(INT8)r->homepageType[i];
    }
    CtImgPutText(img, ctimg::MEMO, 301, r->szMemo);
    // A fixed birthday, 2009-06-17, in the kit's packed-decimal date.
    constexpr unsigned char kBirth[8] = {0x20, 0x09, 0x06, 0x17, 0, 0, 0, 0};
    std::memcpy(img + ctimg::BIRTH, kBirth, sizeof kBirth);
    for (int a = 0; a < CT_POSTAL_COUNT_MAX; a++) {
      const CtPostalInfo& p = r->postalInfo[a];
      const char* parts[6] = {p.szAdditionalInfo, p.szStreet,        p.szPostalCode,
                              p.szCity,           p.szStateProvince, p.szCountry};
      int off = a == 0 ? ctimg::POSTAL0 : ctimg::POSTAL1;
      for (int k2 = 0; k2 < 6; k2++) {
        CtImgPutText(img, off, ctimg::POSTAL_SIZES[k2], parts[k2]);
        off += ctimg::POSTAL_SIZES[k2];
      }
      img[(a == 0 ? ctimg::POSTAL0 : ctimg::POSTAL1) + ctimg::POSTAL_TYPE] = (unsigned char)a;
    }
    for (int g = 0; g < CT_GROUP_COUNT_MAX; g++)
      img[ctimg::GROUPS + g] = (unsigned char)r->bJoinGroup[g];
    img[ctimg::GROUPS + 10] = (unsigned char)(INT8)r->defaultGroupIndex;
    const int defaults[4] = {r->defaultVCallIndex, r->defaultMmsIndex, r->defaultEmailIndex,
                             r->defaultPostcardIndex};
    for (int d = 0; d < 4; d++) img[ctimg::DEFIDX + d] = (unsigned char)(INT8)defaults[d];
    CtImgPutText(img, ctimg::DTMF, 41, r->szDTMF);
    for (int i = 0; i < CT_USER_ID_CNT_MAX; i++) {
      CtImgPutText(img, ctimg::USERIDS + ctimg::USERID_STRIDE * i, 385, r->szUserID[i]);
      img[ctimg::COMMUNITY + i] = (unsigned char)-1;
    }
    img[ctimg::DEFIDX + 4] = (unsigned char)r->msgToneType;
    CtImgPutLe(img + ctimg::UID, 8, (int64_t)r->uid);
    CtImgPutText(img, ctimg::JAVAUID, 15, r->szJavaUid);
  }
  return TRUE;
}

namespace {

// Phone lines of a sample record of the full fill: the old ones dropped,
// one row a non-empty number.
BOOL FullFillPhoneLines(const CtRecord* r) {
  int rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", r->index, 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtAddPhoneDummy(): QUERY Error(%d) %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    if (CtIsEmpty(r->phoneInfo[i].szNumber)) continue;
    char q[83];
    CtSvcConvQueryString(r->phoneInfo[i].szNumber, q);
    CtQueryBegin("insert into phoneline (cid, devtype, ph_num) values (");
    CtQueryAppend("%d, %d, '%s') ", r->index, (int)r->recordType, q);
    rc = CtQueryRun();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "__CtDbCtAddPhoneDummy(): EDBQuery() Error(%d) %s:%d\n", rc, __FILE__,
                     __LINE__);
      return FALSE;
    }
  }
  Db2Commit();
  return TRUE;
}

BOOL FullFillGroupCounters() {
  for (int g = 0; g < 3; g++) {
    int members =
        Db2QueryRecordCount("select count(*) from contact where group%d=1 and devtype = %d", g, 0);
    if (members < 0) {
      SysDebugPrintf(CT_ERR, "__CtDbGrpGetMemberCnt(): Count Query Error \n");
      return FALSE;
    }
    if (Db2Query("update groups set members=%d where id = %d and devtype = %d", members, g, 0) <
        0) {
      SysDebugPrintf(CT_ERR, "__CtDBGrpSetCtMemberCnt() : Set Group's Member Count QUERY ERROR \n");
      return FALSE;
    }
    Db2Commit();
  }
  return TRUE;
}

BOOL FullFill(CtRecord* records, _dbapi_contact* rows) {
  int count = CtDbCtGetCnt(VIEW_IN_PHONE);
  if (count < 0) return FALSE;
  const int batches = (CT_RECORD_CNT_MAX - count) / kBatch;
  for (int b = 0; b < batches; b++) {
    std::memset(records, 0, sizeof(CtRecord) * kBatch);
    std::memset(rows, 0, sizeof(_dbapi_contact) * kBatch);
    if (count + kBatch > CT_RECORD_CNT_MAX) break;
    if (!CtDummyRecordStruct4FullDummy(count, records, kBatch)) {
      SysDebugPrintf(CT_ERR, "CtDbCtAddFullDummy:  CtDummyRecordStruct was failed\n");
      return FALSE;
    }
    if (!__CtDummyRecordStruct4DBAPI(records, rows, kBatch)) {
      SysDebugPrintf(CT_ERR, "CtDbCtAddFullDummy:  CtDummyRecordStruct4DBAPI was failed\n");
      return FALSE;
    }
    if (!Db2InsertRecords("contact", kBatch, rows, (int)sizeof(_dbapi_contact))) return FALSE;
    for (int k = 0; k < kBatch; k++) CtDbAddPinyinInitString(&records[k]);
    SysDebugPrintf(CT_CODE, "CtDbCtAddFullDummy:  CtDummyRecordStruct %d of %d\n", b, count);
    count += kBatch;
    for (int k = 0; k < kBatch; k++)
      if (!FullFillPhoneLines(&records[k])) return FALSE;
  }
  return FullFillGroupCounters();
}

// The next line of the fill file from *pos: the name up to the tab and the
// number up to the carriage return (or the line's end). FALSE at the end
// of the text.
BOOL NextLine(const char* text, int size, int* pos, char* name, int nameCap, char* number,
              int numberCap) {
  int p = *pos;
  if (p >= size || text[p] == '\0') return FALSE;
  int end = p;
  while (end < size && text[end] != '\0' && text[end] != '\r' && text[end] != '\n') end++;
  int tab = p;
  while (tab < end && text[tab] != '\t') tab++;
  auto copy = [&](char* dest, int cap, int from, int to) {
    int n = to - from;
    if (n > cap - 1) n = cap - 1;
    if (n < 0) n = 0;
    std::memcpy(dest, text + from, (size_t)n);
    dest[n] = '\0';
  };
  copy(name, nameCap, p, tab);
  copy(number, numberCap, tab < end ? tab + 1 : end, end);
  if (end < size && text[end] == '\r') end++;
  if (end < size && text[end] == '\n') end++;
  *pos = end;
  return TRUE;
}

BOOL FileFill(const char* text, int size, int count) {
  int stored = CtDbCtGetCnt(VIEW_IN_PHONE);
  if (stored < 0) return FALSE;
  if (count > CT_RECORD_CNT_MAX - stored) count = CT_RECORD_CNT_MAX - stored;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  BOOL ok = TRUE;
  int pos = 0;
  for (int i = 0; i < count && ok; i++) {
    __CtDummyRecordStruct(i, r);
    // A file with fewer lines than asked for ends the fill early.
    if (!NextLine(text, size, &pos, r->szDisplayName, 151, r->phoneInfo[0].szNumber, 42)) break;
    if (!__CtDbCtAddPhoneDummy(r)) {
      SysDebugPrintf(CT_ERR, "CtDbCtAddAutoFullContact() : __CtDbCtAddPhoneDummy FAIL\n");
      ok = FALSE;
    }
  }
  CT_FREE(r);
  return ok;
}

}  // namespace

BOOL CtDbCtAddFullDummy() {
  auto* records = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord) * kBatch));
  if (records == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddFullDummy() :pRecord memalloc  is failed!!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  auto* rows = static_cast<_dbapi_contact*>(CT_ALLOC(sizeof(_dbapi_contact) * kBatch));
  if (rows == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddFullDummy() :ctRecord4DBAPI memalloc  is failed!!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    CT_FREE(records);
    return FALSE;
  }
  const BOOL ok = FullFill(records, rows);
  CT_FREE(rows);
  CT_FREE(records);
  if (!ok) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtAddFullDummy:  fully successful!!~~~~~~~~\n");
  Db2Commit();
  return TRUE;
}

BOOL CtDbCtAddAutoFullContact(int count) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(CT_AUTO_FULL_FILE, &attr)) return FALSE;
  HFile h = FmOpenFile(CT_AUTO_FULL_FILE, FM_READ);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddAutoFullContact: File Open hFile =%d  \n", (int)h);
    return FALSE;
  }
  // One byte more than the file: the text always ends inside the buffer.
  const UINT32 size = attr.fileSize;
  auto* text = static_cast<char*>(CT_ALLOC(size + 1));
  if (text == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddAutoFullContact: MemAlloc Fail \n");
    FmCloseFile(h);
    return FALSE;
  }
  std::memset(text, 0, size + 1);
  BOOL ok = TRUE;
  for (UINT32 done = 0; ok && done < size;) {
    UINT32 got = 0;
    if (!FmReadFile(h, text + done, size - done, &got) || got == 0) {
      if (SysGetLastError() == 0xD0003)
        SysDebugPrintf(CT_ERR, "CtDbCtAddAutoFullContact - Encountered End of File \n");
      SysDebugPrintf(CT_ERR, "CtDbCtAddAutoFullContact: FmReadFile Fail \n");
      ok = FALSE;
    }
    done += got;
  }
  if (ok) ok = FileFill(text, (int)size, count);
  CT_FREE(text);
  FmCloseFile(h);
  return ok;
}
