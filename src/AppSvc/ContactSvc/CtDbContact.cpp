// Contact rows of the contacts database, the writing side: the building
// blocks shared by every writer (display names, quotation, number keys,
// sort keys and pinyin, Java id, anniversary information, phone lines),
// adding and updating phone contacts (and handing SIM records to the SIM
// phonebook), the group member counters of contact records, the add from
// AT commands, and the add of a sample record of the test-data fill.
//
// Relies on the SQL layer, the service state (CtSvc.cpp), the text engine,
// the NV items, the phone status and the service's neighbours.
#include <cstdio>
#include <cstring>
#include <vector>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

// Turns a contact record into SQL text and runs it, or passes a SIM record on as a request. A
// phone write first settles names, indexes and types in the caller's record and fills one shared
// quoted copy. From that copy it builds the statement in the service's single query buffer. The
// row goes in before its sort keys, group counters and phone lines, and callbacks follow the
// commit. Since the quoted copy, query text and before image are shared, one write has to finish
// before the next starts.
_CtRecordQuotation gCtQuotation;
// Stays null until a client registers, so the add and update paths test it before calling.
CtAnnivCallback gCtAnnivCallback = nullptr;

namespace {

CtVistoCallback gCtVistoCallback = nullptr;

// The SIM-contact group members table, one entry per SIM position.
struct CtGrpMembersEntry {
  // One flag per group slot; the value 1 means joined when members are counted.
  int bJoinGroup[CT_GROUP_COUNT_MAX];
  CtGrpMemberInfo info;
  int bUsed;
};
// Indexed by the SIM record's own index. The table is zeroed first, then filled record by record,
// and only then summed into the groups table.
CtGrpMembersEntry gCtGroupMembersInfo[CT_RECORD_CNT_MAX];

void AddPhoneCount(int delta) {
  // A negative count is left alone, so a delta cannot turn it into something that looks like a
  // real total.
  if (gCtSvcInfo.recordCount[CT_CNT_PHONE] >= 0) gCtSvcInfo.recordCount[CT_CNT_PHONE] += delta;
}

// "1, 4, 7": the joined group slots; FALSE when none.
BOOL JoinedList(const CtRecord* r, char* list, int size) {
  // The empty string doubles as the "nothing joined yet" state, both for the comma below and for
  // the result.
  list[0] = '\0';
  for (int g = 0; g < CT_GROUP_COUNT_MAX; g++)
    if (r->bJoinGroup[g] == 1) {
      // The first slot goes in without a comma, so the text fits straight into an SQL "in (...)"
      // list.
      if (list[0] == '\0')
        AcSprintfS(list, (UINT32)size, "%d", g);
      else
        AcSprintfS(list, (UINT32)size, "%s, %d", list, g);
    }
  return list[0] != '\0';
}

// Runs the counter statements of a contact on its groups (+1 or -1).
BOOL ChangeGroupCounters(CtRecord* r, int sign, const char* fnName) {
  // Presence flags are worked out afresh from the record. This also resets the community index of
  // empty user ids, which is why the record is not const.
  CtGrpMemberInfo info;
  if (!CtGrpGrpSetMemberInfo(r, &info)) return FALSE;
  char list[256];
  // A contact without groups is a success with no SQL; an empty list would leave "in ()" in the
  // statement.
  if (!JoinedList(r, list, sizeof list)) return TRUE;
  // Phone contacts count on the groups of devtype 0, other record types on those of devtype 1.
  const int devtype = r->recordType == CT_RECORD_TYPE_PHONE ? 0 : 1;
  struct Counter {
    const char* column;
    int set;
  } counters[] = {{"members", 1},
                  {"members_has_phone", info.hasPhone},
                  {"members_has_email", info.hasEmail},
                  {"members_has_phone_email", info.hasPhoneOrEmail},
                  {"members_has_homepage", info.hasHomepage},
                  {"members_has_postal_address", info.hasPostal}};
  // One statement per counter covers all joined groups at once. A contact with a number but no
  // e-mail, homepage or address runs three: members, members_has_phone and
  // members_has_phone_email.
  for (const Counter& c : counters) {
    if (!c.set) continue;
    CtQueryBegin(nullptr);
    CtQueryAppend("update groups set %s = %s %c 1 where devtype=%d and id in (%s)", c.column,
                  c.column, sign > 0 ? '+' : '-', devtype, list);
    // The first failing statement ends the run. Nothing is committed here; that is left to the
    // callers.
    int rc = CtQueryRun();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", fnName, rc, __FILE__, __LINE__);
      return FALSE;
    }
  }
  return TRUE;
}

// Copies the text into the bind buffer, so the caller may reuse its own array as soon as this
// returns.
void BindNString(Db2Bind* b, const WCHAR* s) {
  std::memset(b->pBuffer, 0, b->bufferLength);
  WCHAR* d = static_cast<WCHAR*>(b->pBuffer);
  // bufferLength counts bytes while CtWCopy is given WCHARs, hence the halving: 602 bytes make 301
  // units.
  CtWCopy(d, (int)(b->bufferLength / 2), s);
  b->bufferType = DBKIT_BUF_NSTRING;
  *b->pLength = 0;
  *b->pIsNull = 0;
}

// Byte-text twin of BindNString; here the buffer length is passed on unhalved.
void BindString(Db2Bind* b, const char* s) {
  std::memset(b->pBuffer, 0, b->bufferLength);
  CtCopy(static_cast<char*>(b->pBuffer), (int)b->bufferLength, s);
  b->bufferType = DBKIT_BUF_STRING;
  *b->pLength = 0;
  *b->pIsNull = 0;
}

// Name key of a display name: lower-case UCS-2, U+FFFF when empty.
void NameKey(const char* name, WCHAR key[51]) {
  // The size is in bytes: 51 WCHARs of two bytes make 102, which leaves 50 characters and the
  // terminator.
  CtSvcChar2LowerMchar(key, 102, name);
  CtDbUtilHandleNoName(key);
}

// Normalises a record before it is added: a number without a type becomes a
// private mobile number, the default number index falls back to 0, and the
// default video-call and MMS numbers and empty user ids are cleared.
void NormaliseForAdd(CtRecord* r) {
  // Only slots that hold a number get a type; an empty slot keeps CT_PHONE_INVALID.
  for (CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber) && p.phoneType == CT_PHONE_INVALID)
      p.phoneType = CT_PHONE_MOBILE_PRIVATE;
  // The index later selects one of five quoted numbers, so it has to end up in 0 to 4; both -1 and
  // 7 become 0.
  if (r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4) r->defaultPhoneIndex = 0;
  r->defaultVCallIndex = -1;
  r->defaultMmsIndex = -1;
  for (int i = 0; i < CT_USER_ID_CNT_MAX; i++)
    if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
}

// Brings e-mail, homepage and postal types to three values: -1 for an empty entry, otherwise 0 or
// 1. An e-mail address with type 5 becomes type 0, and one with type 1 stays as it is.
void NormaliseTypes(CtRecord* r) {
  for (int i = 0; i < CT_EMAIL_COUNT_MAX; i++)
    if (CtIsEmpty(r->szEMail[i]))
      r->emailType[i] = -1;
    else if (r->emailType[i] != 0 && r->emailType[i] != 1)
      r->emailType[i] = 0;
  for (int i = 0; i < CT_HOMEPAGE_COUNT_MAX; i++)
    if (CtIsEmpty(r->szHomePage[i]))
      r->homepageType[i] = -1;
    else if (r->homepageType[i] != 0 && r->homepageType[i] != 1)
      r->homepageType[i] = 0;
  // An address counts as empty when all six of its texts are empty. The resulting -1 matters
  // beyond the row, because CtGrpGrpSetMemberInfo decides from postalType whether a contact has an
  // address.
  for (int a = 0; a < CT_POSTAL_COUNT_MAX; a++) {
    const CtPostalInfo& p = r->postalInfo[a];
    BOOL empty = CtIsEmpty(p.szAdditionalInfo) && CtIsEmpty(p.szStreet) &&
                 CtIsEmpty(p.szPostalCode) && CtIsEmpty(p.szCity) && CtIsEmpty(p.szStateProvince) &&
                 CtIsEmpty(p.szCountry);
    if (empty)
      r->postalType[a] = -1;
    else if (r->postalType[a] != 0 && r->postalType[a] != 1)
      r->postalType[a] = 0;
  }
}

// Any non-zero flag counts as joined here. With groups 3 and 7 joined the result is 3; with none
// it is -1, which is stored as "no default group".
int LowestJoinedGroup(const CtRecord* r) {
  for (int g = 0; g < CT_GROUP_COUNT_MAX; g++)
    if (r->bJoinGroup[g]) return g;
  return -1;
}

// The birthday marker and the birthday type.
int BirthdayType(CtRecord* r, BOOL markInvalid) {
  // Changes the record as well as returning the type, so it has to run before birthInfo is written
  // into a statement. An all-zero date becomes the marker 1899-12-31; with markInvalid set, so
  // does a date that CtDateToDays maps to CT_NO_DATE.
  BOOL zero = r->birthInfo.year == 0 && r->birthInfo.month == 0 && r->birthInfo.day == 0;
  if (zero || (markInvalid && CtDateToDays(&r->birthInfo) == CT_NO_DATE))
    r->birthInfo = TmDate{1899, 12, 31};
  // The type is 1 for a date past CT_NO_DATE and -1 for the rest.
  return CtDateToDays(&r->birthInfo) > CT_NO_DATE ? 1 : -1;
}

// Inserts the contact row that every add path writes: `defaultIndex` goes
// into ph_defaultindex and the number of slot `defaultPhone` into
// ph_default.
int InsertContactRow(CtRecord* r, const _CtRecordQuotation& q, const char keys[5][22],
                     const CtGrpMemberInfo& info, int defaultIndex, int defaultPhone,
                     int birthdayType) {
  // The column list and the value list are built by separate runs of appends and must stay in the
  // same order. A column added above needs its value at the matching place below. The record must
  // already have its final index, Java id, types and birthday.
  CtQueryBegin(
      "insert into contact (id, devtype, snum0, snum1, snum2, snum3, snum4, has_ph_num, "
      "has_email, has_ph_num_email, has_homepage, has_postal_address, first_name, last_name, "
      "display_name, LFdisplay_name, nick_name, job_title, company, ");
  for (int i = 0; i < 5; i++) CtQueryAppend("ph_num%d, ph_type%d, ", i, i);
  CtQueryAppend("ph_defaultindex, ph_default, ");
  for (int i = 0; i < 4; i++) CtQueryAppend("email%d, email%d_type, ", i, i);
  CtQueryAppend(
      "homepage0, homepage0_type, homepage1, homepage1_type, memo, ringtone, msgtone, "
      "vibration, image, savetime, birthInfo, ");
  for (int a = 0; a < 2; a++)
    CtQueryAppend(
        "postal_%d_ainfo, postal_%d_street, postal_%d_pcode, postal_%d_city, postal_%d_state, "
        "postal_%d_country, postal_%d_type, ",
        a, a, a, a, a, a, a);
  for (int g = 0; g < 10; g++) CtQueryAppend("group%d, ", g);
  CtQueryAppend(
      "group_defaultindex, vcall_defaultindex, mms_defaultindex, email_defaultindex, "
      "postcard_defaultindex, msgtone_type, readonly, birthday_type, dtmf, ");
  for (int i = 0; i < 5; i++) CtQueryAppend("userid%d, ", i);
  for (int i = 0; i < 5; i++) CtQueryAppend("communityindex%d, ", i);
  CtQueryAppend("uid, javaUid) values (%d, %d, ", r->index, (int)r->recordType);
  // The five number keys fill snum0 to snum4, the columns named right after id and devtype.
  for (int i = 0; i < 5; i++) CtQueryAppend("'%s', ", keys[i]);
  CtQueryAppend("%d, %d, %d, %d, %d, ", info.hasPhone ? 1 : 0, info.hasEmail ? 1 : 0,
                info.hasPhoneOrEmail ? 1 : 0, info.hasHomepage ? 1 : 0, info.hasPostal ? 1 : 0);
  for (const char* s : {q.szFirstName, q.szLastName, q.szDisplayName, q.szLFDisplayName,
                        q.szNickName, q.szJobTitle, q.szCompany})
    CtQueryAppend("'%s', ", s);
  for (int i = 0; i < 5; i++)
    CtQueryAppend("'%s', %d, ", q.szNumber[i], (int)r->phoneInfo[i].phoneType);
  // Two separate inputs: defaultIndex is stored as given, while defaultPhone picks the number text
  // and must be 0 to 4. The sample add can store an index that differs from the slot used for the
  // text.
  CtQueryAppend("%d, '%s', ", defaultIndex, q.szNumber[defaultPhone]);
  for (int i = 0; i < 4; i++) CtQueryAppend("'%s', %d, ", q.szEMail[i], r->emailType[i]);
  for (int i = 0; i < 2; i++) CtQueryAppend("'%s', %d, ", q.szHomePage[i], r->homepageType[i]);
  for (const char* s : {q.szMemo, q.szRingTone, q.szMsgTone, q.szVibration, q.szImage})
    CtQueryAppend("'%s', ", s);
  // The padding gives a fixed-width date, so 7 March 1985 is written as '1985-03-07'.
  CtQueryAppend("%ld, '%.04d-%.02d-%.02d', ", (long)r->saveTime, r->birthInfo.year,
                r->birthInfo.month, r->birthInfo.day);
  for (int a = 0; a < 2; a++)
    CtQueryAppend("'%s', '%s', '%s', '%s', '%s', '%s', %d, ", q.postal[a].szAdditionalInfo,
                  q.postal[a].szStreet, q.postal[a].szPostalCode, q.postal[a].szCity,
                  q.postal[a].szStateProvince, q.postal[a].szCountry, r->postalType[a]);
  for (int g = 0; g < 10; g++) CtQueryAppend("%d, ", r->bJoinGroup[g]);
  CtQueryAppend("%d, %d, %d, %d, %d, %d, %d, %d, ", r->defaultGroupIndex, r->defaultVCallIndex,
                r->defaultMmsIndex, r->defaultEmailIndex, r->defaultPostcardIndex,
                (int)r->msgToneType, r->bReadOnly ? 1 : 0, birthdayType);
  // An empty DTMF text is stored as NULL, not as an empty string. The update path does the same,
  // so both leave the column in the same state.
  if (CtIsEmpty(r->szDTMF))
    CtQueryAppend("NULL, ");
  else
    CtQueryAppend("'%s', ", q.szDTMF);
  for (int i = 0; i < 5; i++) CtQueryAppend("'%s', ", q.szUserID[i]);
  for (int i = 0; i < 5; i++) CtQueryAppend("%d, ", r->communityIndex[i]);
  // The cast through INT32 makes the value signed: a uid of 0xFFFFFFFF, as set by the full add, is
  // written as -1.
  CtQueryAppend("%ld, '%s')", (long)(INT32)r->uid, q.szJavaUid);
  return CtQueryRun();
}

void NotifyAfterChange(const char* fn, int smlKind, int key) {
  // SyncML change log.
  if (CtSmlReady(fn)) {
    // Kind 0 logs a new item, any other value a replaced one. The key is narrowed to 16 bits for
    // the log.
    if (smlKind == 0)
      smlupdateNotifyAddItem(0, (INT16)key, 1, 0);
    else
      smlupdateNotifyReplaceItem(0, (INT16)key, 1, 0);
    // The map table is saved after each logged change; when CtSmlReady refuses, neither the log
    // nor the table is touched.
    smlupdateSaveMapTable();
  }
}

}  // namespace

// ---- Building blocks ----

BOOL CtIsEmptyRecord(const CtRecord* r) {
  // Nick name, ringtones, vibration, image and group flags do not count as content. A record that
  // holds nothing but these is empty, and the full add and the update refuse it.
  for (const char* s : {r->szFirstName, r->szLastName, r->szDisplayName, r->szLFDisplayName,
                        r->szMemo, r->szCompany, r->szJobTitle, r->szDTMF})
    if (!CtIsEmpty(s)) return FALSE;
  for (const CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber)) return FALSE;
  for (const auto& e : r->szEMail)
    if (!CtIsEmpty(e)) return FALSE;
  for (const auto& e : r->szHomePage)
    if (!CtIsEmpty(e)) return FALSE;
  for (const CtPostalInfo& p : r->postalInfo)
    for (const char* s :
         {p.szAdditionalInfo, p.szStreet, p.szPostalCode, p.szCity, p.szStateProvince, p.szCountry})
      if (!CtIsEmpty(s)) return FALSE;
  for (const auto& u : r->szUserID)
    if (!CtIsEmpty(u)) return FALSE;
  // A birthday alone is enough to make the record non-empty.
  return CtDateToDays(&r->birthInfo) == CT_NO_DATE;
}

// Joins two name parts with a blank. Callers use it twice with the parts swapped: "Ann" and "Lee"
// give the display name "Ann Lee" and then the LF display name "Lee Ann".
BOOL __CtSvcDbMakingDisplayName(char* a, char* b, char* out) {
  SysDebugPrintf(CT_CODE, "__CtSvcDbMakingDisplayName -Entered\n");
  // With both parts empty, a ready display name is moved into the first part, which must have room
  // for 151 bytes. If just the display name "Ann Lee" is given, the first call puts it in
  // szFirstName. The second call, with the parts swapped, then builds the LF name "Ann Lee" from
  // it.
  if (CtIsEmpty(a) && CtIsEmpty(b) && !CtIsEmpty(out)) {
    CtCopy(a, 151, out);
    return TRUE;
  }
  // Two names of 150 bytes, a blank and the terminator need 302 bytes, so the join fits uncut.
  char joined[303];
  AcSprintfS(joined, sizeof joined, "%s%s%s", a, (!CtIsEmpty(a) && !CtIsEmpty(b)) ? " " : "", b);
  char cut[151];
  // The length is limited in two steps: here to the 151 bytes of the field, then by CtNameText to
  // CT_DISPLAYNAME_LEN_MAX.
  CtCopyUtf8(cut, sizeof cut, joined);
  // Not through UCS-2 as a whole: a character beyond U+FFFF (an emoji in a
  // name) would come back as U+FFFD in the name every list and export shows.
  CtNameText(out, 151, cut, CT_DISPLAYNAME_LEN_MAX);
  return TRUE;
}

// Makes the copy whose texts can stand between apostrophes in a statement. It is a snapshot: a
// text changed in the record afterwards has to be quoted again, as AddPhone does for the Java id.
// The first text that fails to convert makes the whole call fail.
BOOL __CtDbUtilPaseCtRecordQuotation(const CtRecord* in, _CtRecordQuotation* out) {
  if (!REQUIRE_TEXT(in != nullptr && out != nullptr, "pIn != NULL && pOut != NULL")) return FALSE;
  // Clears what the previous record left, since the writers pass the same shared object each time.
  std::memset(out, 0, sizeof *out);
  struct Pair {
    const char* src;
    char* dst;
  };
  // The list holds plain pointers into both structures and lives just for this call. A new text
  // field needs an entry here, or it is written as empty text.
  std::vector<Pair> pairs = {
      {in->szFirstName, out->szFirstName},     {in->szLastName, out->szLastName},
      {in->szDisplayName, out->szDisplayName}, {in->szLFDisplayName, out->szLFDisplayName},
      {in->szNickName, out->szNickName},       {in->szJobTitle, out->szJobTitle},
      {in->szCompany, out->szCompany}};
  for (int i = 0; i < 5; i++) pairs.push_back({in->phoneInfo[i].szNumber, out->szNumber[i]});
  for (int i = 0; i < 4; i++) pairs.push_back({in->szEMail[i], out->szEMail[i]});
  for (int i = 0; i < 2; i++) pairs.push_back({in->szHomePage[i], out->szHomePage[i]});
  for (Pair p : std::initializer_list<Pair>{{in->szMemo, out->szMemo},
                                            {in->szRingTone, out->szRingTone},
                                            {in->szMsgTone, out->szMsgTone},
                                            {in->szVibration, out->szVibration},
                                            {in->szImage, out->szImage}})
    pairs.push_back(p);
  for (int a = 0; a < 2; a++) {
    const CtPostalInfo& s = in->postalInfo[a];
    auto& d = out->postal[a];
    for (Pair p : std::initializer_list<Pair>{{s.szAdditionalInfo, d.szAdditionalInfo},
                                              {s.szStreet, d.szStreet},
                                              {s.szPostalCode, d.szPostalCode},
                                              {s.szCity, d.szCity},
                                              {s.szStateProvince, d.szStateProvince},
                                              {s.szCountry, d.szCountry}})
      pairs.push_back(p);
  }
  pairs.push_back({in->szDTMF, out->szDTMF});
  for (int i = 0; i < 5; i++) pairs.push_back({in->szUserID[i], out->szUserID[i]});
  pairs.push_back({in->szJavaUid, out->szJavaUid});
  // Every source is terminated within its field, every buffer holds twice
  // the field and the terminator.
  for (const Pair& p : pairs)
    if (!CtSvcConvQueryString(p.src, p.dst)) return FALSE;
  return TRUE;
}

// Fills the sort columns of a row that already exists, so it has to follow the insert or update.
// The row is found by the record's index and type.
BOOL CtDbAddPinyinInitString(CtRecord* r) {
  WCHAR display[51], lf[51];
  NameKey(r->szDisplayName, display);
  NameKey(r->szLFDisplayName, lf);
  // FDN records have a table of their own; the other types share "contact".
  const char* table = r->recordType == CT_RECORD_TYPE_FDN ? "fdn_contact" : "contact";
  // The six placeholders are bound by position, so the order of the p[0] to p[5] binds below must
  // follow the order of the columns here.
  hDb2Stmt h = Db2StmtCreate(
      "update %s set sfirst_name=?, slast_name=?, sdisplay_name=?, pinyinSpell=?, "
      "sLFdisplay_name=?, last_pinyinSpell=? where id=%d and devtype=%d",
      table, r->index, (int)r->recordType);
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  WCHAR serial[301], spell[301];
  char spellText[301];
  // The sfirst_name and slast_name columns receive the lower-case keys of the display name and the
  // LF display name, not the first and last name fields.
  BindNString(&p[0], display);
  BindNString(&p[1], lf);
  // The 602 is a byte size, 301 WCHARs of two bytes. The serial array is filled again for the LF
  // name further down, which works because BindNString has copied it by then.
  CtDbUtilConvertPCode2LCodeLowerPinyinSpell(serial, 602, display);
  BindNString(&p[2], serial);
  CtDbUtilConvertPCode2LowerPinyinSpell(spell, 602, display);
  // The spelling comes back as WCHARs, but its column is bound as byte text, so it is converted
  // first.
  WmConvert2LCode(spellText, sizeof spellText, spell);
  BindString(&p[3], spellText);
  CtDbUtilConvertPCode2LCodeLowerPinyinSpell(serial, 602, lf);
  BindNString(&p[4], serial);
  CtDbUtilConvertPCode2LowerPinyinSpell(spell, 602, lf);
  WmConvert2LCode(spellText, sizeof spellText, spell);
  BindString(&p[5], spellText);
  if (Db2StmtExecute(h) < 0) {
    // The statement handle is released on the failure path too.
    Db2StmtDestroy(h);
    return FALSE;
  }
  return Db2StmtDestroy(h) != 0;
}

BOOL __CtGetJavaUid(CtRecord* r) {
  int idx = r->index;
  // The id has room for four digits. Outside 0 to 9999 the call fails and szJavaUid keeps its old
  // content.
  if (idx < 0 || idx > 9999) return FALSE;
  // Phone contact 7 gets "P0007"; a record of another type with the same index gets "S0007".
  AcSprintfS(r->szJavaUid, sizeof r->szJavaUid, "%c%04d",
             r->recordType == CT_RECORD_TYPE_PHONE ? 'P' : 'S', idx);
  return TRUE;
}

BOOL __CtAppSetAnnivInfo(const CtRecord* r, CtAnnivInfo* info) {
  std::memset(info, 0, sizeof *info);
  // Stays -1 unless the lookup at the end fills in an index.
  info->annivIndex = -1;
  info->contactIndex = r->index;
  info->recordType = r->recordType;
  // The name shown follows the user's view order. For a value other than 0 or 1 the name stays
  // empty from the memset.
  int order = NvGetInt(NV_SI_CT_VIEW_ORDER);
  if (order == 0)
    CtCopy(info->szName, sizeof info->szName, r->szDisplayName);
  else if (order == 1)
    CtCopy(info->szName, sizeof info->szName, r->szLFDisplayName);
  info->date = r->birthInfo;
  BOOL linked = FALSE;
  return CtOrgIsAnnivRecordLinkedWithContact(r->index, &info->annivIndex, &linked) != 0;
}

// There is one callback slot: a new registration replaces the old one, and null switches the calls
// off.
BOOL CtRegisterAnnivCallback(CtAnnivCallback callback) {
  gCtAnnivCallback = callback;
  SysDebugPrintf(CT_CODE, "CtRegisterAnnivCallback()\n");
  return TRUE;
}

BOOL CtRegisterVistoCallback(CtVistoCallback callback) {
  gCtVistoCallback = callback;
  SysDebugPrintf(CT_CODE, "CtRegisterVistoCallback()\n");
  return TRUE;
}

namespace {

// Phone lines of a record: one row per non-empty number. The lookup key is
// taken from the number before quoting, so that a cut never splits a
// doubled apostrophe.
BOOL WritePhoneLines(const CtRecord* r, const char* failFn) {
  // Adds rows without removing old ones, so callers delete the contact's phone lines first.
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    const char* num = r->phoneInfo[i].szNumber;
    if (CtIsEmpty(num)) continue;
    size_t len = std::strlen(num);
    // The lookup key is the last four characters: "0101234567" is stored with "4567". A number
    // shorter than four characters gets an empty key but still has its row.
    char last[5] = "";
    if (len >= 4) CtCopy(last, sizeof last, num + len - 4);
    // Room for the worst case, in which every character is doubled: 4 * 2 + 1 = 9 and 41 * 2 + 1 =
    // 83.
    char qLast[9], qNum[83];
    CtSvcConvQueryString(last, qLast);
    CtSvcConvQueryString(num, qNum);
    CtQueryBegin("insert into phoneline (cid, devtype, ph_num_last, ph_num) values (");
    CtQueryAppend("%d, %d, '%s', '%s') ", r->index, (int)r->recordType, qLast, qNum);
    int rc = CtQueryRun();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", failFn, rc, __FILE__, __LINE__);
      return FALSE;
    }
  }
  return TRUE;
}

// Selects how much of AddPhone runs. The full add refuses empty records and informs everyone. The
// phone-side add keeps the caller's uid, draws a new index and leaves out the anniversary callback
// and the device add. The sample add keeps the given display names and ends after the commit and
// the count.
enum AddKind { ADD_FULL, ADD_PHONE_SIDE, ADD_DUMMY };

// Normalises a sample record before it is added: the caller's default
// number slot and the homepage and postal types are kept.
void NormaliseForDummy(CtRecord* r) {
  for (CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber) && p.phoneType == CT_PHONE_INVALID)
      p.phoneType = CT_PHONE_MOBILE_PRIVATE;
  r->defaultVCallIndex = -1;
  r->defaultMmsIndex = -1;
  r->defaultEmailIndex = 0;
  for (int i = 0; i < CT_USER_ID_CNT_MAX; i++)
    if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
  // Only a negative type on a filled address is corrected; an empty address keeps the type it came
  // with.
  for (int i = 0; i < CT_EMAIL_COUNT_MAX; i++)
    if (r->emailType[i] < 0 && !CtIsEmpty(r->szEMail[i])) r->emailType[i] = 0;
}

// Shared body of the three adds. The record is settled and quoted, an index is fixed, and row,
// sort keys, group counters and phone lines are written and committed before listeners hear of it.
// The caller's record is changed on the way: index, Java id, types and default indexes may differ
// afterwards, even after a failure.
BOOL AddPhone(CtRecord* r, AddKind kind) {
  const char* fn = kind == ADD_FULL         ? "__CtDbCtAddPhone"
                   : kind == ADD_PHONE_SIDE ? "__CtDbCtAddPhoneOnlyPhoneSide"
                                            : "__CtDbCtAddPhoneDummy";
  // The phone-side add keeps the messages of the full add.
  const char* msg = kind == ADD_DUMMY ? "__CtDbCtAddPhoneDummy" : "__CtDbCtAddPhone";
  if (kind == ADD_FULL && CtIsEmptyRecord(r)) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbCtAddPhone(): EMPTY RECORD return FALSE pRecord->recordType(%d) \n",
                   (int)r->recordType);
    return FALSE;
  }
  // Display names have to be built before the quoting below, because the row is written from the
  // quoted copy.
  if (kind != ADD_DUMMY) {
    __CtSvcDbMakingDisplayName(r->szFirstName, r->szLastName, r->szDisplayName);
    __CtSvcDbMakingDisplayName(r->szLastName, r->szFirstName, r->szLFDisplayName);
  }
  // Quoting may precede the normalising steps, since those change types, indexes and flags but no
  // text.
  if (!__CtDbUtilPaseCtRecordQuotation(r, &gCtQuotation)) return FALSE;
  if (kind != ADD_PHONE_SIDE) r->uid = 0xFFFFFFFF;
  int defaultPhone = r->defaultPhoneIndex;
  if (kind == ADD_FULL) {
    NormaliseForAdd(r);
    NormaliseTypes(r);
    // Read again because NormaliseForAdd may just have moved the index into range.
    defaultPhone = r->defaultPhoneIndex;
  } else if (kind == ADD_DUMMY) {
    NormaliseForDummy(r);
    if (defaultPhone < 0 || defaultPhone > 4) defaultPhone = 0;
  } else {
    for (CtPhoneInfo& p : r->phoneInfo)
      if (!CtIsEmpty(p.szNumber) && p.phoneType == CT_PHONE_INVALID)
        p.phoneType = CT_PHONE_MOBILE_PRIVATE;
    if (defaultPhone < 0 || defaultPhone > 4) defaultPhone = 0;
    r->defaultVCallIndex = -1;
    r->defaultMmsIndex = -1;
    r->defaultEmailIndex = -1;
    for (int i = 0; i < CT_USER_ID_CNT_MAX; i++)
      if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
  }
  // The caller's default group is replaced by the lowest joined one, or by -1 when none is joined.
  r->defaultGroupIndex = LowestJoinedGroup(r);
  char keys[5][22];
  for (int i = 0; i < 5; i++) CtMakeNumberKey(gCtQuotation.szNumber[i], keys[i]);
  CtGrpMemberInfo info;
  // On the full add this has to follow NormaliseTypes: the address flag is taken from postalType,
  // which is -1 for an empty address only after that step.
  CtGrpGrpSetMemberInfo(r, &info);
  // A caller may ask for an index from 1 to CT_RECORD_CNT_MAX - 1 and keeps it if EDBDeleteSerial
  // succeeds. Index 0 or one out of range takes the other branch and gets the next serial, as does
  // every phone-side add.
  if (kind != ADD_PHONE_SIDE && r->index >= 1 && r->index < CT_RECORD_CNT_MAX) {
    if (!EDBDeleteSerial("contact", r->index, CT_RECORD_CNT_MAX - 1)) {
      SysDebugPrintf(CT_ERR, "%s(): EDBDeleteSerial return FALSE pRecord->index(%d) \n", msg,
                     r->index);
      return FALSE;
    }
  } else {
    r->index = EDBNextSerial("contact");
    if (kind == ADD_PHONE_SIDE) __CtGetJavaUid(r);
    // No serial could be drawn; nothing has been written to the contact table at this point.
    if (r->index < 0) {
      if (kind != ADD_PHONE_SIDE)
        SysDebugPrintf(CT_ERR, "%s(): pRecord->index(%d) \n", msg, r->index);
      return FALSE;
    }
  }
  __CtGetJavaUid(r);
  // The Java id depends on the final index, which was not known when the record was quoted.
  // Without this second quoting the row would carry whatever id the caller's record held before.
  CtSvcConvQueryString(r->szJavaUid, gCtQuotation.szJavaUid);
  // Must come before the insert, which writes birthInfo as this call leaves it.
  int birthdayType = BirthdayType(r, kind == ADD_FULL);
  // The phone-side add stores the settled default number but leaves the
  // caller's record as it was given; the sample add keeps the caller's value.
  const int defaultIndex = kind == ADD_PHONE_SIDE ? defaultPhone : r->defaultPhoneIndex;
  int rc = InsertContactRow(r, gCtQuotation, keys, info, defaultIndex, defaultPhone, birthdayType);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", msg, rc, __FILE__, __LINE__);
    // Logs the tail of a long statement; the length test keeps the offset inside the text.
    if (kind == ADD_FULL && std::strlen(gCtSvcInfo.szQuery) > 1130)
      SysDebugPrintf(CT_ERR, "__CtDbCtAddPhone(): EDBQuery() %s\n", gCtSvcInfo.szQuery + 1130);
    return FALSE;
  }
  // The row is in place now, which the sort key update needs. The result is not used, so the add
  // continues either way.
  CtDbAddPinyinInitString(r);
  if (!__CtDbCtAddGrpMember(r)) {
    SysDebugPrintf(CT_ERR, "%s(): __CtDbCtAddGrpMember()  Error %s:%d\n", msg, __FILE__, __LINE__);
    return FALSE;
  }
  // Clears lines still stored under this index, so that a reused index does not pick up the
  // numbers of an earlier contact.
  rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", r->index, 0);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "%s(): QUERY Error(%d) %s:%d\n", msg, rc, __FILE__, __LINE__);
    return FALSE;
  }
  if (!WritePhoneLines(r, msg)) return FALSE;
  // Ends the group of writes that began with the insert. The count and the callbacks come after
  // it, so listeners are told about a stored record.
  Db2Commit();
  AddPhoneCount(1);
  // Sample records tell nobody.
  if (kind == ADD_DUMMY) return TRUE;
  if (kind == ADD_FULL) {
    CtAnnivInfo anniv;
    if (__CtAppSetAnnivInfo(r, &anniv) && gCtAnnivCallback != nullptr)
      gCtAnnivCallback(CT_ANNIV_UPDATE_RECORD, &anniv);
  }
  NotifyAfterChange(fn, 0, r->index);
  if (kind == ADD_FULL) {
    if (AS_CtSvc_DeviceAdd(r->index) == 1)
      SysDebugPrintf(CT_CODE,
                     "__CtDbCtAddPhone(): TEST_ASYNC: AS_CtSvc_DeviceAdd Success (ADD, %d)\n",
                     r->index);
    else
      SysDebugPrintf(CT_CODE,
                     "__CtDbCtAddPhone(): TEST_ASYNC: AS_CtSvc_DeviceAdd Failed (ADD, %d)\n",
                     r->index);
  }
  // Listeners get the service's copy of the new record, not the caller's object.
  gCtSvcInfo.beforeImage = *r;
  CtCallCtCallbacks(&gCtSvcInfo.beforeImage, nullptr, CT_MANIPULATE_ADD);
  CtSvcResetNTouchBirthdayWidget();
  return TRUE;
}

// The SIM side is not written here: the record is converted and handed over as request 3, and the
// result tells whether CtSimRequest took it.
BOOL SubmitSimAdd(CtRecord* r) {
  // An add sets the flag to 0, while replacing a record in place sets it to 1.
  gCtSvcInfo.simWriteFlag = 0;
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  if (sim == nullptr) return FALSE;
  CtSimFillSimRecord(sim, r, r->index);
  BOOL ok = CtSimRequest(3, r->index, sim) != 0;
  // The buffer is released as soon as the request call returns, whatever its result.
  CT_FREE(sim);
  return ok;
}

// Null is the one case that returns FALSE; the record type is checked by assertion alone.
BOOL CheckArgs(const CtRecord* r) {
  ASSERT_TEXT(r != nullptr, "pRecord != NULL");
  if (r == nullptr) return FALSE;
  ASSERT_TEXT(
      r->recordType > CT_RECORD_TYPE_NONE && r->recordType < CT_RECORD_TYPE_END,
      "pRecord->recordType > CT_RECORD_TYPE_NONE && pRecord->recordType < CT_RECORD_TYPE_END");
  return TRUE;
}

}  // namespace

// ---- Adding ----

BOOL CtDbCtAdd(CtRecord* pRecord) {
  if (!CheckArgs(pRecord)) return FALSE;
  // Phone contacts are written before the call returns; other types become a SIM request.
  if (pRecord->recordType == CT_RECORD_TYPE_PHONE) {
    if (!AddPhone(pRecord, ADD_FULL)) {
      SysDebugPrintf(CT_ERR, "CtDbCtAdd() : Invalid Arguments \n");
      return FALSE;
    }
    return TRUE;
  }
  return SubmitSimAdd(pRecord);
}

BOOL CtDbCtAddEx(CtRecord* pRecord, CtDbNotifyCallback callback, void* pUserData) {
  if (!CheckArgs(pRecord)) return FALSE;
  if (pRecord->recordType == CT_RECORD_TYPE_PHONE) {
    BOOL ok = AddPhone(pRecord, ADD_FULL);
    // For phone contacts the callback runs inside this call, on success and on failure, before the
    // result is returned.
    if (callback != nullptr) callback(pUserData, ok ? CT_DB_OP_SUCCESS : CT_DB_OP_CT_ADD_FAIL);
    return ok;
  }
  // Registered ahead of the request, so that the callback is in place by the time an answer can
  // arrive.
  CtDbRegisterNotifyCb(callback, pUserData);
  return SubmitSimAdd(pRecord);
}

BOOL CtDbCtAddOnlyPhoneSide(CtRecord* pRecord) {
  if (!CheckArgs(pRecord)) return FALSE;
  // Other record types have no phone side to write, so they count as done.
  if (pRecord->recordType != CT_RECORD_TYPE_PHONE) return TRUE;
  if (!AddPhone(pRecord, ADD_PHONE_SIDE)) {
    SysDebugPrintf(CT_ERR, "CtDbCtAdd() : Invalid Arguments \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Sample records of the test-data fill ----

BOOL __CtDbCtAddPhoneDummy(CtRecord* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  return AddPhone(pRecord, ADD_DUMMY);
}

BOOL CtDbCtAddDummy(CtRecord* pRecord) {
  if (!CheckArgs(pRecord)) return FALSE;
  // Sample data is written for phone contacts only; other types are skipped with success.
  if (pRecord->recordType != CT_RECORD_TYPE_PHONE) return TRUE;
  if (!__CtDbCtAddPhoneDummy(pRecord)) {
    SysDebugPrintf(CT_ERR, "CtDbCtAddForDummy() : Invalid Arguments \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Updating ----

namespace {

// Rewrites the whole row rather than the changed columns, so the record must be complete: a field
// left empty is stored empty. The row is found by key and type, while sort keys and phone lines go
// by r->index, so the two numbers have to agree.
BOOL UpdatePhone(int key, CtRecordType type, CtRecord* r) {
  if (CtIsEmptyRecord(r)) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbCtUpdatePhone(): EMPTY RECORD return FALSE pRecord->recordType(%d) \n",
                   (int)r->recordType);
    return FALSE;
  }
  __CtSvcDbMakingDisplayName(r->szFirstName, r->szLastName, r->szDisplayName);
  __CtSvcDbMakingDisplayName(r->szLastName, r->szFirstName, r->szLFDisplayName);
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(type >= CT_RECORD_TYPE_PHONE && type <= CT_RECORD_TYPE_FDN,
              "recordType >= CT_RECORD_TYPE_PHONE && recordType <= CT_RECORD_TYPE_FDN");
  // Fetches the stored contact before the row is overwritten. Its old groups are needed later to
  // lower their counters, and listeners receive it as the "before" record.
  if (!__CtDbCtGetBeforeImage(key, type)) {
    SysDebugPrintf(CT_ERR, "__CtDbCtUpdatePhone(): __CtDbCtGetBeforeImage() Error : %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  CtGrpMemberInfo info;
  CtGrpGrpSetMemberInfo(r, &info);
  if (!__CtDbUtilPaseCtRecordQuotation(r, &gCtQuotation)) {
    SysDebugPrintf(CT_ERR,
                   "__CtDbCtUpdatePhone() : __CtDbUtilPaseCtRecordQuotation() Error %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  // Finds the first slot with a number, or leaves -1 when all five are empty.
  int first = -1;
  for (int i = 0; i < 5 && first < 0; i++)
    if (!CtIsEmpty(r->phoneInfo[i].szNumber)) first = i;
  // A default in front of the first filled slot would point at an empty number. With numbers in
  // slots 2 and 3 and a default of 0, the default becomes 2.
  if (first >= 0 && r->defaultPhoneIndex < first) {
    r->defaultPhoneIndex = first;
    SysDebugPrintf(CT_CODE, "New pRecord->defaultPhoneIndex was assigned == %d\n", first);
  }
  // Unlike the add, this gives a type to empty slots as well.
  for (CtPhoneInfo& p : r->phoneInfo)
    if (p.phoneType == CT_PHONE_INVALID) p.phoneType = CT_PHONE_MOBILE_PRIVATE;
  if (first >= 0) {
    if (r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4) r->defaultPhoneIndex = 0;
  } else {
    // Without a number there is no default; the statement then stores -1 and an empty ph_default.
    r->defaultPhoneIndex = -1;
  }
  // Each of these defaults may be 0 to 4; anything else becomes -1, "not set".
  for (int* d : {&r->defaultVCallIndex, &r->defaultMmsIndex, &r->defaultEmailIndex})
    if (*d < 0 || *d > 4) *d = -1;
  NormaliseTypes(r);
  for (int i = 0; i < CT_USER_ID_CNT_MAX; i++)
    if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
  int lowest = LowestJoinedGroup(r);
  // A default group that is still joined is kept. With groups 2 and 5 joined, a default of 5 stays
  // and a default of 3 becomes 2.
  if (lowest < 0)
    r->defaultGroupIndex = -1;
  else if (r->defaultGroupIndex < 0 || r->defaultGroupIndex > 9 ||
           !r->bJoinGroup[r->defaultGroupIndex])
    r->defaultGroupIndex = lowest;
  char keys[5][22];
  // The keys come from the shared quoted copy, so the quoting above has to be done first.
  for (int i = 0; i < 5; i++) CtMakeNumberKey(gCtQuotation.szNumber[i], keys[i]);
  const _CtRecordQuotation& q = gCtQuotation;
  // Each assignment is appended with its own pattern: a blank, the
  // assignment, a comma and one blank (two after a few of them).
  CtQueryBegin("update contact set  ");
  for (int i = 0; i < 5; i++) CtQueryAppend(" snum%d='%s', ", i, keys[i]);
  const struct {
    const char* column;
    BOOL set;
  } flags[] = {{"has_ph_num", info.hasPhone},
               {"has_email", info.hasEmail},
               {"has_ph_num_email", info.hasPhoneOrEmail},
               {"has_homepage", info.hasHomepage},
               {"has_postal_address", info.hasPostal}};
  for (const auto& f : flags) CtQueryAppend(" %s=%d, ", f.column, f.set ? 1 : 0);
  CtQueryAppend(
      " first_name='%s',  last_name='%s',  display_name='%s',  LFdisplay_name='%s',  "
      "nick_name='%s',  job_title='%s',  company='%s', ",
      q.szFirstName, q.szLastName, q.szDisplayName, q.szLFDisplayName, q.szNickName, q.szJobTitle,
      q.szCompany);
  for (int i = 0; i < 5; i++) {
    CtQueryAppend(i == 2 ? " ph_num%d='%s',  " : " ph_num%d='%s', ", i, q.szNumber[i]);
    CtQueryAppend(i == 4 ? " ph_type%d=%d,  " : " ph_type%d=%d, ", i,
                  (int)r->phoneInfo[i].phoneType);
  }
  // Index -1 must not reach the number array, so it selects an empty text instead.
  CtQueryAppend(" ph_defaultindex=%d,   ph_default='%s', ", r->defaultPhoneIndex,
                r->defaultPhoneIndex >= 0 ? q.szNumber[r->defaultPhoneIndex] : "");
  for (int i = 0; i < 4; i++)
    CtQueryAppend(" email%d='%s',  email%d_type=%d, ", i, q.szEMail[i], i, r->emailType[i]);
  for (int i = 0; i < 2; i++)
    CtQueryAppend(" homepage%d='%s',  homepage%d_type=%d, ", i, q.szHomePage[i], i,
                  r->homepageType[i]);
  CtQueryAppend(" memo='%s',  ringtone='%s',  msgtone='%s',  vibration='%s',  image='%s', ",
                q.szMemo, q.szRingTone, q.szMsgTone, q.szVibration, q.szImage);
  // Placed before the birthInfo append because it may replace an all-zero date with the marker.
  // With FALSE, any other date is written as the caller gave it.
  int birthdayType = BirthdayType(r, FALSE);
  CtQueryAppend(" savetime=%ld,  birthInfo= '%.04d-%.02d-%.02d', ", (long)r->saveTime,
                r->birthInfo.year, r->birthInfo.month, r->birthInfo.day);
  for (int a = 0; a < 2; a++)
    CtQueryAppend(
        " postal_%d_ainfo='%s',   postal_%d_street='%s',  postal_%d_pcode='%s',  "
        "postal_%d_city='%s',  postal_%d_state='%s',  postal_%d_country='%s',  "
        "postal_%d_type=%d, ",
        a, q.postal[a].szAdditionalInfo, a, q.postal[a].szStreet, a, q.postal[a].szPostalCode, a,
        q.postal[a].szCity, a, q.postal[a].szStateProvince, a, q.postal[a].szCountry, a,
        r->postalType[a]);
  for (int g = 0; g < 10; g++) CtQueryAppend(" group%d=%d, ", g, r->bJoinGroup[g]);
  CtQueryAppend(
      " group_defaultindex=%d,  vcall_defaultindex=%d,  mms_defaultindex=%d,  "
      "email_defaultindex=%d,  postcard_defaultindex=%d,   msgtone_type=%d,   birthday_type=%d, ",
      r->defaultGroupIndex, r->defaultVCallIndex, r->defaultMmsIndex, r->defaultEmailIndex,
      r->defaultPostcardIndex, (int)r->msgToneType, birthdayType);
  if (CtIsEmpty(r->szDTMF))
    CtQueryAppend(" dtmf=NULL, ");
  else
    CtQueryAppend(" dtmf='%s', ", q.szDTMF);
  for (int i = 0; i < 5; i++) CtQueryAppend(" userid%d='%s', ", i, q.szUserID[i]);
  for (int i = 0; i < 5; i++)
    CtQueryAppend(i == 4 ? " communityindex%d=%d,  " : " communityindex%d=%d, ", i,
                  r->communityIndex[i]);
  CtQueryAppend(" uid=%ld,  javaUid='%s' ", (long)(INT32)r->uid, q.szJavaUid);
  CtQueryAppend(" where  id=%d and devtype=%d", key, (int)type);
  // Twice, from its start and from its middle, so that a statement longer
  // than one debug line shows its end too.
  SysDebugPrintf(CT_CODE, "__CtDbCtUpdatePhone() : Query %s", gCtSvcInfo.szQuery);
  SysDebugPrintf(CT_CODE, "__CtDbCtUpdatePhone() : Query %s",
                 gCtSvcInfo.szQuery + std::strlen(gCtSvcInfo.szQuery) / 2);
  int rc = CtQueryRun();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtUpdatePhone() : EDBQuery() Error(%d) : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  CtDbAddPinyinInitString(r);
  // Phone lines are replaced as a whole: old rows go first, then one row is written per number now
  // present.
  rc = Db2Query("delete from phoneline where cid = %d and devtype=%d", key, (int)type);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbDeletePhone(): QUERY Error(%d) %s:%d\n", rc, __FILE__, __LINE__);
    return FALSE;
  }
  if (!WritePhoneLines(r, "__CtDbCtAddPhone")) return FALSE;
  // Old groups are lowered from the before image, then the new ones are raised. Moving a contact
  // from group 2 to group 5 gives -1 on 2 and +1 on 5, and an unchanged group ends where it was.
  // The lowering commits by itself, so the row and phone lines above are committed with it.
  if (!__CtDbCtDeleteGrpMember(&gCtSvcInfo.beforeImage)) {
    SysDebugPrintf(CT_ERR, "__CtDbCtUpdatePhone(): __CtDbCtDeleteGrpMember() Error(%d) %s:%d\n", 0,
                   __FILE__, __LINE__);
    return FALSE;
  }
  if (!__CtDbCtAddGrpMember(r)) {
    SysDebugPrintf(CT_ERR, "__CtDbCtUpdatePhone(): __CtDbCtAddGrpMember() Error(%d) %s:%d\n", 0,
                   __FILE__, __LINE__);
    return FALSE;
  }
  Db2Commit();
  CtAnnivInfo anniv;
  // An update that takes the birthday away reports a delete, so that the linked anniversary can
  // follow.
  if (__CtAppSetAnnivInfo(r, &anniv) && gCtAnnivCallback != nullptr)
    gCtAnnivCallback(
        CtDateToDays(&r->birthInfo) > CT_NO_DATE ? CT_ANNIV_UPDATE_RECORD : CT_ANNIV_DELETE_RECORD,
        &anniv);
  NotifyAfterChange("__CtDbCtUpdatePhone", 1, key);
  if (AS_CtSvc_DeviceUpdate(key) == 1)
    SysDebugPrintf(
        CT_CODE, "__CtDbCtUpdatePhone(): TEST_ASYNC: AS_CtSvc_DeviceUpdate (REPLACE, %d) Success\n",
        key);
  else
    SysDebugPrintf(
        CT_CODE, "__CtDbCtUpdatePhone(): TEST_ASYNC: AS_CtSvc_DeviceUpdate (REPLACE, %d) Failed\n",
        key);
  CtCallCtCallbacks(&gCtSvcInfo.beforeImage, r, CT_MANIPULATE_UPDATE);
  CtSvcResetNTouchBirthdayWidget();
  // A result from 1 to 5 triggers a refresh of the widget. A refresh that fails is logged and does
  // not fail the update.
  int slot = CtDbSdGetSdIndex(r->index, r->recordType, r->defaultPhoneIndex);
  if (slot >= 1 && slot <= 5 && !CtSvcUpdateTopNWidget(0))
    SysDebugPrintf(CT_CODE, "__CtDbCtUpdatePhone(): CtSvcUpdateTopNWidget return FALSE\n");
  SysDebugPrintf(CT_CODE, "FrSvcCtUpdateRecord key=%d, pRecord->szDisplayName=%s\n", key,
                 r->szDisplayName);
  return TRUE;
}

// Same index means replacing the SIM record in place with request 4. A different index means the
// record goes elsewhere: it is converted anew and sent with request 5 under the old key.
BOOL SubmitSimUpdate(int key, CtRecord* r, BOOL ex) {
  auto* sim = static_cast<CtSimRecord*>(CT_ALLOC(sizeof(CtSimRecord)));
  if (sim == nullptr) return FALSE;
  BOOL ok;
  if (r->index == key) {
    CtSimReplaceRecord(sim, r, key);
    gCtSvcInfo.simWriteFlag = 1;
    ok = CtSimRequest(4, r->index, sim) != 0;
  } else {
    if (ex) {
      CtSimStateInfo* st = CtSimGetStateInfo();
      int file = r->recordType == CT_RECORD_TYPE_FDN ? CT_SIM_FDN : CT_SIM_ADN;
      // The index is checked against the record count before the slot is read, and missing state
      // or a missing table counts as not occupied.
      BOOL occupied = st != nullptr && st->simInfo[file].pSimRecordInfo != nullptr &&
                      r->index >= 0 && r->index < st->simInfo[file].recordCount &&
                      st->simInfo[file].pSimRecordInfo[r->index].bUsed == 1;
      if (occupied) {
        // Marks the groups that differ from those stored under the old key. FDN records are left
        // out of this.
        if (r->recordType != CT_RECORD_TYPE_FDN) __CtDbCtSetChangedGrpInfo(key, r);
        gCtSvcInfo.simWriteFlag = 1;
      } else {
        gCtSvcInfo.simWriteFlag = 0;
      }
    }
    CtConvertPhone2Sim(sim, r);
    ok = CtSimRequest(5, key, sim) != 0;
  }
  CT_FREE(sim);
  return ok;
}

}  // namespace

BOOL CtDbCtUpdate(int key, CtRecordType type, CtRecord* pRecord) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(pRecord != nullptr, "pRecord != NULL");
  // Null and negative keys are refused here, so the helpers below can use both unchecked.
  if (pRecord == nullptr || key < 0) return FALSE;
  ASSERT_TEXT(pRecord->recordType == type, "pRecord->recordType == recordType");
  if (type == CT_RECORD_TYPE_PHONE) return UpdatePhone(key, CT_RECORD_TYPE_PHONE, pRecord);
  return SubmitSimUpdate(key, pRecord, FALSE);
}

BOOL CtDbCtUpdateEx(int key, CtRecordType type, CtRecord* pRecord, CtDbNotifyCallback callback,
                    void* pUserData) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(type > CT_RECORD_TYPE_NONE && type < CT_RECORD_TYPE_END,
              "recordType > CT_RECORD_TYPE_NONE &&recordType < CT_RECORD_TYPE_END");
  ASSERT_TEXT(pRecord != nullptr, "pRecord != NULL");
  if (pRecord == nullptr || key < 0) return FALSE;
  if (type == CT_RECORD_TYPE_PHONE) {
    BOOL ok = UpdatePhone(key, type, pRecord);
    // As with the extended add, a phone contact reports through the callback before this call
    // returns, with an update-specific failure code.
    if (callback != nullptr) callback(pUserData, ok ? CT_DB_OP_SUCCESS : CT_DB_OP_CT_UPDATE_FAIL);
    return ok;
  }
  CtDbRegisterNotifyCb(callback, pUserData);
  return SubmitSimUpdate(key, pRecord, TRUE);
}

BOOL CtDbCtUpdateOnlyPhoneSide(int key, CtRecordType type, CtRecord* pRecord) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(pRecord != nullptr, "pRecord != NULL");
  if (pRecord == nullptr || key < 0) return FALSE;
  // The type is passed through as given and becomes the devtype in the where clause.
  return UpdatePhone(key, type, pRecord);
}

// Neither record is read. The call resets the two widgets and returns the result of the second
// reset.
BOOL CtDbCtMoveRecordInOtherApp4Sync(CtRecord*, CtRecord*) {
  CtSvcResetNTouchBirthdayWidget();
  return CtSvcResetNTouchTopNWidget();
}

BOOL CtDbCtUpdateUserid(const char* szOld, const char* szNew, int slot) {
  ASSERT_TEXT(szOld != nullptr, "szOldUserid != NULL");
  ASSERT_TEXT(szNew != nullptr, "szNewUserid != NULL");
  // The slot becomes part of the column names, so it has to be in range before the statement is
  // built.
  if (szOld == nullptr || szNew == nullptr || slot < 0 || slot >= CT_USER_ID_CNT_MAX) return FALSE;
  char qOld[769], qNew[769];
  CtQuoteApostrophes(szOld, qOld, sizeof qOld);
  CtQuoteApostrophes(szNew, qNew, sizeof qNew);
  // Renames the user id in one slot for every phone contact that holds it and sets that slot's
  // community index to -1. For slot 2 the columns are userid2 and communityindex2.
  int rc = Db2Query(
      "update contact set userid%d='%s', communityindex%d = -1 where userid%d='%s' and devtype=%d ",
      slot, qNew, slot, slot, qOld, 0);
  if (rc < 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtUpdateUserid() : Update contact's userid QUERY ERROR \n");
    SysDebugPrintf(CT_ERR, "CtDbCtUpdateUserid(): EDBQuery() Error(%d) %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  Db2ClearRow();
  return TRUE;
}

// Answers whether at least one phone contact matches, not how many. A contact counts when the id
// stands in the slot and its community index equals the slot number; for slot 2 that is
// communityindex2=2.
BOOL CtDbCtGetUseridCnt(const char* szUserid, int slot) {
  ASSERT_TEXT(szUserid != nullptr, "szUserid != NULL");
  if (szUserid == nullptr || slot < 0 || slot >= CT_USER_ID_CNT_MAX) return FALSE;
  char q[769];
  CtQuoteApostrophes(szUserid, q, sizeof q);
  int n = Db2QueryRecordCount(
      "select count(*) from contact where userid%d='%s' and communityindex%d=%d and devtype=%d",
      slot, q, slot, slot, 0);
  if (n < 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetUseridCnt() : Get contact's Userid Count QUERY ERROR \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  Db2Commit();
  return n > 0;
}

// ---- Group member counters ----

BOOL CtGrpGrpSetMemberInfo(CtRecord* r, CtGrpMemberInfo* info) {
  // Derives the flags that drive both the has_... columns and the group counters, so the two agree
  // when they are taken from the same record state.
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  if (!REQUIRE_TEXT(info != nullptr, "pCheckInfo")) return FALSE;
  std::memset(info, 0, sizeof *info);
  for (const CtPhoneInfo& p : r->phoneInfo) info->hasPhone |= !CtIsEmpty(p.szNumber);
  // A DTMF text counts as a phone number, so a contact with nothing but DTMF is counted in
  // members_has_phone.
  info->hasPhone |= !CtIsEmpty(r->szDTMF);
  for (const auto& e : r->szEMail) info->hasEmail |= !CtIsEmpty(e);
  info->hasPhoneOrEmail = info->hasPhone || info->hasEmail;
  for (const auto& h : r->szHomePage) info->hasHomepage |= !CtIsEmpty(h);
  // Looks at the types and not at the address texts, so empty addresses must already carry -1.
  info->hasPostal = r->postalType[0] != -1 || r->postalType[1] != -1;
  for (int i = 0; i < CT_USER_ID_CNT_MAX; i++)
    if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
  return TRUE;
}

BOOL __CtDbCtAddGrpMember(CtRecord* r) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord != NULL")) return FALSE;
  // FDN records are refused: group counters are kept for phone and ADN records.
  if (!REQUIRE_TEXT(r->recordType == CT_RECORD_TYPE_PHONE || r->recordType == CT_RECORD_TYPE_ADN,
                    "pRecord->recordType == CT_RECORD_TYPE_PHONE || pRecord->recordType == "
                    "CT_RECORD_TYPE_ADN"))
    return FALSE;
  return ChangeGroupCounters(r, +1, "__CtDbCtAddGrpMember");
}

// Lowers the counters without committing, for callers that have more to write in the same
// transaction.
BOOL CtDbCtLowerGroupCounters(CtRecord* r) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  if (!REQUIRE_TEXT(r->recordType == CT_RECORD_TYPE_PHONE || r->recordType == CT_RECORD_TYPE_ADN,
                    "pRecord->recordType == CT_RECORD_TYPE_PHONE || pRecord->recordType == "
                    "CT_RECORD_TYPE_ADN"))
    return FALSE;
  return ChangeGroupCounters(r, -1, "__CtDbCtDeleteGrpMember");
}

// Takes the contact off the counters and commits, which also commits whatever was written before
// the call.
BOOL __CtDbCtDeleteGrpMember(CtRecord* r) {
  if (!CtDbCtLowerGroupCounters(r)) return FALSE;
  Db2Commit();
  return TRUE;
}

BOOL __CtDbCtSetChangedGrpInfo(int oldKey, CtRecord* r) {
  if (!REQUIRE_TEXT(oldKey >= 0, "oldKey >= 0")) return FALSE;
  if (!REQUIRE_TEXT(r != nullptr, "pRecord != NULL")) return FALSE;
  int rc = Db2Query(
      "select group0, group1, group2, group3, group4, group5, group6, group7, group8, group9 "
      "\t\t\t\t\tfrom %s where id=%d and devtype=%d",
      "contact", oldKey, (int)r->recordType);
  // No row is treated like an error, because there is nothing to compare with.
  if (rc <= 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtSetChangedGrpInfo() : EDBQuery() Error(%d) : %s:%d", rc,
                   __FILE__, __LINE__);
    Db2ClearRow();
    return FALSE;
  }
  Db2GetNextRow();
  int stored[10];
  // All ten columns are read out before the row is cleared.
  for (int g = 0; g < 10; g++) stored[g] = CtColInt(g);
  Db2ClearRow();
  for (int g = 0; g < 10; g++)
    if (r->bJoinGroup[g] != stored[g]) r->bChangeGroup[g] = 1;
  return TRUE;
}

void _CtDbCtIntialGrpMembersInfo() {
  // Needed before a new fill; otherwise positions that are no longer used would still be counted.
  std::memset(gCtGroupMembersInfo, 0, sizeof gCtGroupMembersInfo);
}

// Stores one ADN record in the table. Calling it again for the same index overwrites the entry, so
// a record is not counted twice.
void _CtDbCtSetGrpMembers(CtRecord* r) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return;
  if (!REQUIRE_TEXT(r->recordType == CT_RECORD_TYPE_ADN,
                    "pRecord->recordType == CT_RECORD_TYPE_ADN"))
    return;
  if (r->index < 0 || r->index >= CT_RECORD_CNT_MAX) return;
  CtGrpMembersEntry& e = gCtGroupMembersInfo[r->index];
  e.bUsed = 1;
  CtGrpGrpSetMemberInfo(r, &e.info);
  for (int g = 0; g < CT_GROUP_COUNT_MAX; g++) e.bJoinGroup[g] = r->bJoinGroup[g];
}

// Sums the table for each group and writes the totals in one statement per group. With one member
// having a phone, one an e-mail and one both, the totals are members 3, phone 2, e-mail 2 and
// either 3.
BOOL _CtDbCtAddGrpMembersInfo() {
  ULONG start = TmGetElapsedTime();
  for (int g = 0; g < CT_GROUP_COUNT_MAX; g++) {
    int members = 0, phone = 0, email = 0, either = 0;
    for (const CtGrpMembersEntry& e : gCtGroupMembersInfo) {
      if (!e.bUsed || e.bJoinGroup[g] != 1) continue;
      members++;
      phone += e.info.hasPhone ? 1 : 0;
      email += e.info.hasEmail ? 1 : 0;
      either += e.info.hasPhoneOrEmail ? 1 : 0;
    }
    // A group with no SIM member gets no statement, so its stored totals are not touched.
    if (members <= 0) continue;
    // Sets totals instead of adding to them, so repeating the call with the same table gives the
    // same result. Devtype 1 selects the SIM groups.
    int rc = Db2Query(
        "update groups set members = %d, members_has_phone = %d, members_has_email = %d, "
        "members_has_phone_email = %d where devtype=%d and id in (%d)",
        members, phone, email, either, 1, g);
    if (rc < 0) {
      // Groups written before the failing one are committed even on this path.
      Db2Commit();
      SysDebugPrintf(CT_ERR, "_CtDbCtAddGrpMembersInfo(): EDBQuery() Error(%d) %s:%d\n", rc,
                     __FILE__, __LINE__);
      return FALSE;
    }
  }
  Db2Commit();
  SysDebugPrintf(CT_CODE, "_CtDbCtAddGrpMembersInfo: total time: add group info SIM to EmDB = %d\n",
                 (int)(TmGetElapsedTime() - start));
  return TRUE;
}

// ---- Add from AT commands ----

namespace {

// Short form of the add: display names are taken as given, one number is stored, and an index that
// is in use is swapped for a new one instead of failing.
BOOL AddPhoneByAt(CtRecord* r) {
  if (!__CtDbUtilPaseCtRecordQuotation(r, &gCtQuotation)) return FALSE;
  // Worked out in a local, so the caller's index stays as it was while the number lookup below
  // gets 0 to 4.
  int defaultPhone =
      (r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4) ? 0 : r->defaultPhoneIndex;
  r->defaultVCallIndex = r->defaultMmsIndex = r->defaultEmailIndex = r->defaultGroupIndex = -1;
  char key[22];
  CtMakeNumberKey(gCtQuotation.szNumber[0], key);
  // One byte per possible index; zero means free once the used ones are filled in.
  auto* used = static_cast<char*>(CT_ALLOC(CT_RECORD_CNT_MAX));
  if (used == nullptr) return FALSE;
  std::memset(used, 0, CT_RECORD_CNT_MAX);
  if (!CtDbCtFillPhoneUsedIdx(used)) {
    SysDebugPrintf(
        CT_CODE,
        "__CtDbCtAddPhone() : CtDbCtFillPhoneUsedIdx() : Used Idex Checking FAILED.%s:%d\n",
        __FILE__, __LINE__);
    CT_FREE(used);
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "check the input index %d\n", r->index);
  // Index 0 is not accepted, so a request for it draws a new serial. The used map is consulted
  // only after the range test has passed.
  BOOL free = r->index >= 1 && r->index < CT_RECORD_CNT_MAX && used[r->index] == 0;
  CT_FREE(used);
  if (free) {
    SysDebugPrintf(CT_CODE, "check the input index... %d is Empty.\n", r->index);
    if (!EDBDeleteSerial("contact", r->index, CT_RECORD_CNT_MAX - 1)) return FALSE;
  } else {
    SysDebugPrintf(CT_CODE, "check the input index... Already in Use.\n");
    r->index = EDBNextSerial("contact");
    if (r->index < 0) return FALSE;
  }
  SysDebugPrintf(CT_CODE, "ADDED RECORD's index : %d\n", r->index);
  // Names just nine columns, with has_ph_num fixed at 1. A value added below needs its column here
  // at the same position.
  CtQueryBegin(
      "insert into contact (id, devtype, snum0, has_ph_num, display_name, LFdisplay_name, ph_num0, "
      "ph_type0, ph_default) values(");
  // Each value goes in as the add path appends it: a space, the value, ", ".
  CtQueryAppend(" %d,  %d,  '%s',  1,  '%s',  '%s',  '%s',  %d,  '%s') ", r->index,
                (int)r->recordType, key, gCtQuotation.szDisplayName, gCtQuotation.szLFDisplayName,
                gCtQuotation.szNumber[0], (int)r->phoneInfo[0].phoneType,
                gCtQuotation.szNumber[defaultPhone]);
  SysDebugPrintf(CT_CODE, "__CtDbCtAddPhoneByATCOMMAND() : [ADD QUERY] %s \n", gCtSvcInfo.szQuery);
  int rc = CtQueryRun();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtAddPhoneByATCOMMAND(): EDBQuery() Error(%d) %s:%d\n", rc,
                   __FILE__, __LINE__);
    return FALSE;
  }
  CtDbAddPinyinInitString(r);
  Db2Commit();
  AddPhoneCount(1);
  NotifyAfterChange("__CtDbCtAddPhoneByATCOMMAND", 0, r->index);
  // The caller's own record goes to the listeners here, with the index it was stored under.
  CtCallCtCallbacks(r, nullptr, CT_MANIPULATE_ADD);
  CtSvcResetNTouchBirthdayWidget();
  return TRUE;
}

}  // namespace

BOOL CtDbCtAddByATCOMMAND(CtRecord* pRecord) {
  if (!CheckArgs(pRecord)) return FALSE;
  if (pRecord->recordType == CT_RECORD_TYPE_PHONE) {
    if (!AddPhoneByAt(pRecord)) {
      SysDebugPrintf(CT_ERR, "__CtDbCtAddPhoneByATCOMMAND() : Invalid Arguments \n");
      return FALSE;
    }
    return TRUE;
  }
  return SubmitSimAdd(pRecord);
}

// Does the work of CtDbAddPinyinInitString on a raw record image, writing at fixed offsets instead
// of running a statement. The caller must pass a full image, since the pointer is used unchecked.
BOOL CtDbAddPinyinInitStringByDBApi(void* image) {
  unsigned char* img = static_cast<unsigned char*>(image);
  WCHAR key[51];
  char display[151];
  // The name fields are 151 bytes each, so the third one, the display name, starts 302 bytes after
  // NAMES.
  CtCopy(display, sizeof display, reinterpret_cast<const char*>(img + ctimg::NAMES + 2 * 151));
  NameKey(display, key);
  WCHAR serial[301], spell[301];
  CtDbUtilConvertPCode2LCodeLowerPinyinSpell(serial, 602, key);
  // Both sort fields receive the same key, the one made from the display name.
  for (int off : {ctimg::SDISPLAY, ctimg::SLFDISPLAY}) {
    std::memset(img + off, 0, 602);
    // Writes low byte first, one byte at a time, so the offset needs no WCHAR alignment: U+4E2D
    // becomes 2D 4E. Stopping at 300 units leaves the last two of the 602 cleared bytes as
    // terminator.
    for (int i = 0; i < 300 && serial[i] != 0; i++) {
      img[off + 2 * i] = (unsigned char)(serial[i] & 0xFF);
      img[off + 2 * i + 1] = (unsigned char)(serial[i] >> 8);
    }
  }
  CtDbUtilConvertPCode2LowerPinyinSpell(spell, 602, key);
  char text[301];
  WmConvert2LCode(text, sizeof text, spell);
  CtCopy(reinterpret_cast<char*>(img + ctimg::PINYIN), 301, text);
  // The second spelling field lies directly behind the first, 301 bytes on, and gets the same
  // text.
  CtCopy(reinterpret_cast<char*>(img + ctimg::PINYIN + 301), 301, text);
  return TRUE;
}
