// Queries and conversions of the contacts database: record initialisation
// and name keys, SIM and phone record conversion, the hanzi reading table
// with pinyin keys and the Vietnamese folding, the quick-view index
// characters, the query utilities (counts, free ids, check tables, phone
// lines by position, unique ids) and the duplicate and copy checks.
//
// Relies on the SQL layer, the service state, the SIM phonebook's cache,
// the window system's text engine and the standard-library layer.
#include <cstdlib>
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "MemMgr.h"
#include "wmtext/WmText.h"

// ---- Record initialisation and name keys ----

BOOL CtDbInitCtRecord(CtRecord* r) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  // Clearing the whole record first empties the text fields and flags, so the lines below need
  // only set the fields whose unset value is not zero.
  std::memset(r, 0, sizeof *r);
  r->recordType = CT_RECORD_TYPE_NONE;
  for (CtPhoneInfo& p : r->phoneInfo) {
    p.phoneType = CT_PHONE_INVALID;
    p.usimPhoneType = -1;
  }
  // Zero is a real slot number, so "no default" has to be -1. CtDbSetDefaultIndexHasOne relies on
  // this when it treats a negative index as still open.
  r->defaultPhoneIndex = r->defaultGroupIndex = r->defaultVCallIndex = r->defaultMmsIndex =
      r->defaultEmailIndex = -1;
  for (int& t : r->emailType) t = -1;
  for (int& t : r->homepageType) t = -1;
  for (int& t : r->postalType) t = -1;
  for (int& c : r->communityIndex) c = -1;
  // The birth date goes through the normal day-to-date conversion, so an unset birthday has the
  // form that CT_NO_DATE converts to rather than plain zeros.
  CtDaysToDate(CT_NO_DATE, &r->birthInfo);
  r->uid = 0xFFFFFFFF;
  return TRUE;
}

// Turns an empty name into a one-character marker and returns TRUE only when it did so; a null
// pointer or a name with text is left alone. The buffer needs room for two characters.
// CtDbCtGetQuickViewDimCharMultiLang skips rows that begin with this marker.
BOOL CtDbUtilHandleNoName(WCHAR* s) {
  if (s == nullptr || s[0] != 0) return FALSE;
  s[0] = 0xFFFF;
  s[1] = 0;
  return TRUE;
}

// Picks defaults for a record that leaves no choice. It counts the filled numbers, e-mails and
// postal addresses, remembers the first of each, and acts where a count is exactly one. With two
// numbers, the phone and video call defaults stay as the caller set them.
void CtDbSetDefaultIndexHasOne(CtRecord* r) {
  if (!ASSERT_TEXT(r != nullptr, "pCtRecord")) return;
  int numbers = 0, firstNumber = -1, emails = 0, firstEmail = -1, postals = 0, firstPostal = -1;
  for (int i = 0; i < 5; i++)
    if (!CtIsEmpty(r->phoneInfo[i].szNumber)) {
      numbers++;
      if (firstNumber < 0) firstNumber = i;
    }
  for (int i = 0; i < 4; i++)
    if (!CtIsEmpty(r->szEMail[i])) {
      emails++;
      if (firstEmail < 0) firstEmail = i;
    }
  for (int a = 0; a < 2; a++) {
    const CtPostalInfo& p = r->postalInfo[a];
    // An address counts as filled as soon as one of its six parts has text, so a lone city is
    // enough.
    if (!CtIsEmpty(p.szAdditionalInfo) || !CtIsEmpty(p.szStreet) || !CtIsEmpty(p.szPostalCode) ||
        !CtIsEmpty(p.szCity) || !CtIsEmpty(p.szStateProvince) || !CtIsEmpty(p.szCountry)) {
      postals++;
      if (firstPostal < 0) firstPostal = a;
    }
  }
  if (numbers == 1) {
    // A default already within range is kept, even if it names another slot; only an index outside
    // 0 to 4 is replaced.
    if (r->defaultPhoneIndex < 0 || r->defaultPhoneIndex > 4) r->defaultPhoneIndex = firstNumber;
    if (r->defaultVCallIndex < 0 || r->defaultVCallIndex > 4) r->defaultVCallIndex = firstNumber;
  }
  if (emails == 1 && (r->defaultEmailIndex < 0 || r->defaultEmailIndex > 3))
    r->defaultEmailIndex = firstEmail;
  if (postals == 1 && (r->defaultPostcardIndex < 0 || r->defaultPostcardIndex > 1))
    r->defaultPostcardIndex = firstPostal;
  // With a single way to reach the contact, the message default is overwritten whatever it held.
  // With one number and one e-mail neither block runs, since both could take a message, and
  // defaultMmsIndex stays unchanged.
  if (numbers == 1 && emails == 0) {
    r->defaultMmsIndex = firstNumber;
    r->defaultPhoneIndex = firstNumber;
  }
  if (emails == 1 && numbers == 0) {
    // The message index covers both lists: 0 to 4 are phone slots and 5 upwards are e-mail slots.
    // A lone e-mail in slot 2 gives 5 + 2 = 7.
    r->defaultMmsIndex = 5 + firstEmail;
    r->defaultEmailIndex = firstEmail;
  }
}

// ---- SIM and phone record conversion ----

namespace {

// Pairs a SIM label with a phone type. Labels must be written in lower case, because
// CtConvertSimType2PhoneType lowers its input before an exact comparison, and the first matching
// row wins.
struct LabelRow {
  const char* label;
  CtPhoneType type;
};
constexpr LabelRow kLabels[] = {
    {"mobile", CT_PHONE_INVALID},
    {"pro", CT_PHONE_FIXEDLINE_BUSINESS},
    {"domicile", CT_PHONE_FIXEDLINE_PRIVATE},
    {"fax", CT_PHONE_FAX},
    {"other number", CT_PHONE_ETC},
    {"other", CT_PHONE_ETC},
    {"home", CT_PHONE_FIXEDLINE_PRIVATE},
    {"work", CT_PHONE_FIXEDLINE_BUSINESS},
    {"cell phone", CT_PHONE_MOBILE_PRIVATE},
    {"mobile - private", CT_PHONE_MOBILE_PRIVATE},
    {"mobile - business", CT_PHONE_MOBILE_BUSINESS},
    {"landline - private", CT_PHONE_FIXEDLINE_PRIVATE},
    {"landline - business", CT_PHONE_FIXEDLINE_BUSINESS},
    {"etc.", CT_PHONE_ETC},
};

// Joins a SIM number with its separate international flag: "4912" with flag 1 becomes "+4912", and
// with another flag value it is copied as it stands. The destination must hold 42 bytes.
void SimNumber(char* dest, const char* number, int intl) {
  if (intl == 1)
    AcSprintfS(dest, 42, "+%s", number);
  else
    CtCopy(dest, 42, number);
}

// Copies a number without its leading "+", noting the international flag.
void PhoneNumberToSim(const char* number, char* dest, int* intl) {
  *intl = number[0] == '+' ? 1 : 0;
  // The flag doubles as the offset: "+4912" sets it to 1 and copies "4912", while "0171" sets it
  // to 0 and copies the whole text. SimNumber reverses this step.
  CtCopy(dest, 42, number + *intl);
}

}  // namespace

// A label that cannot be lowered and one that the table does not list both end as
// CT_PHONE_MOBILE_PRIVATE, so the caller gets a usable type for custom labels too.
int CtConvertSimType2PhoneType(const char* szLabel) {
  char lower[768];
  if (!CtSvcStrToLower(szLabel, lower, sizeof lower)) return CT_PHONE_MOBILE_PRIVATE;
  for (const LabelRow& r : kLabels)
    if (std::strcmp(lower, r.label) == 0) return r.type;
  return CT_PHONE_MOBILE_PRIVATE;
}

// Builds a contact record from a SIM entry. The name and main number are taken for either kind of
// card; e-mail, nickname, additional numbers and groups are read only when the card type is not 0.
// The target is cleared first, so nothing the caller had in it survives.
void CtConvertSim2Phone(CtRecord* r, const CtSimRecord* s) {
  std::memset(r, 0, sizeof *r);
  const _tagXDN& x = s->xdnRecord;
  // The SIM has a single name field, so it fills the first name and both display forms, while the
  // last name stays empty.
  CtCopyUtf8(r->szFirstName, 151, x.szName);
  CtCopyUtf8(r->szDisplayName, 151, x.szName);
  CtCopyUtf8(r->szLFDisplayName, 151, x.szName);
  if (!CtIsEmpty(x.szPhoneNumber) || x.bInternational == 1) {
    SimNumber(r->phoneInfo[0].szNumber, x.szPhoneNumber, x.bInternational);
    r->defaultPhoneIndex = 0;
    r->phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
    SysDebugPrintf(CT_CODE, "CtConvertSim2Phone:Phone exist (%s)\n", r->phoneInfo[0].szNumber);
  } else {
    r->defaultPhoneIndex = -1;
    r->phoneInfo[0].phoneType = CT_PHONE_INVALID;
    r->phoneInfo[0].usimPhoneType = -1;
  }
  // For card type 0 only the main number is used. The remaining phone slots and type fields must
  // still get their unset markers, because the memset left them at zero.
  if (CtSimGetCardType() == 0) {
    for (int i = 1; i < 5; i++) {
      r->phoneInfo[i].phoneType = CT_PHONE_INVALID;
      r->phoneInfo[i].usimPhoneType = -1;
    }
    for (int& t : r->emailType) t = -1;
    for (int& t : r->homepageType) t = -1;
    for (int& t : r->postalType) t = -1;
    SysDebugPrintf(CT_CODE, "CtConvertSim2Phone:CT_SIM_CARD_TYPE_GSM\n");
  } else {
    if (s->emailRecord.bUsed == 1) CtCopyUtf8(r->szEMail[0], 301, s->emailRecord.szText);
    if (s->sneRecord.bUsed == 1) CtCopyUtf8(r->szNickName, 151, s->sneRecord.szText);
    // Additional numbers are packed behind the main one, or from slot 0 when there is none. With
    // an empty main number and two additional ones, they land in slots 0 and 1.
    int next = CtIsEmpty(r->phoneInfo[0].szNumber) ? 0 : 1;
    for (int k = 0; k < 4 && next < 5; k++) {
      const CtSimAnrRecord& a = s->anrRecord[k];
      if (a.bUsed == 1 && !CtIsEmpty(a.szNumber)) {
        // Slot 0 is certain to hold a number at this point, either the main one or the additional
        // number being stored now, so it can serve as the default.
        r->defaultPhoneIndex = 0;
        // A number that already starts with "+" is passed with flag 0; otherwise SimNumber would
        // put a second "+" in front.
        SimNumber(r->phoneInfo[next].szNumber, a.szNumber,
                  a.szNumber[0] == '+' ? 0 : a.bInternational);
        r->phoneInfo[next].usimPhoneType = a.aasIndex;
        char label[256];
        // The card stores only an index into its label list, so the label text is fetched and then
        // mapped to a phone type. The index itself is kept in usimPhoneType, from which
        // CtConvertPhone2Sim writes it back.
        CtSimGetPhoneTypeInfo(a.aasIndex, label);
        r->phoneInfo[next].phoneType = (CtPhoneType)CtConvertSimType2PhoneType(label);
        next++;
      } else {
        // An unused entry marks the slot as unset but does not advance, so a later additional
        // number can still take it.
        r->phoneInfo[next].phoneType = CT_PHONE_INVALID;
        r->phoneInfo[next].usimPhoneType = -1;
      }
    }
    for (int g = 0; g < 10; g++) {
      r->bJoinGroup[g] = s->grpRecord.bMember[g] ? 1 : 0;
      r->bChangeGroup[g] = s->bChangeGroup[g] ? 1 : 0;
    }
    // This last pass covers slots the loop never reached, for instance slot 4 when only one
    // additional number exists; they would otherwise keep type 0 from the memset.
    for (CtPhoneInfo& p : r->phoneInfo)
      if (CtIsEmpty(p.szNumber)) {
        p.phoneType = CT_PHONE_INVALID;
        p.usimPhoneType = -1;
      }
    for (int i = 0; i < 4; i++)
      if (CtIsEmpty(r->szEMail[i])) r->emailType[i] = -1;
    for (int i = 0; i < 2; i++)
      if (CtIsEmpty(r->szHomePage[i])) r->homepageType[i] = -1;
    r->postalType[0] = r->postalType[1] = -1;
    SysDebugPrintf(CT_CODE, "CtConvertSim2Phone:CT_SIM_CARD_TYPE_USIM\n");
  }
  r->index = s->index;
  r->memoryType = CT_USE_TYPE_SIM;
  r->defaultGroupIndex = -1;
  // The SIM file decides the record type. Another file id leaves recordType at the zero set by the
  // memset.
  switch (x.simFileID) {
    case CT_SIM_ADN:
      r->recordType = CT_RECORD_TYPE_ADN;
      break;
    case CT_SIM_FDN:
      r->recordType = CT_RECORD_TYPE_FDN;
      break;
    case CT_SIM_SDN:
      r->recordType = CT_RECORD_TYPE_SDN;
      break;
    case CT_SIM_MSISDN:
      r->recordType = CT_RECORD_TYPE_MSISDN;
      break;
    default:
      break;
  }
}

// Fills a SIM entry from a contact record and returns TRUE in every case. Slot 0 becomes the main
// number and slots 1 to 4 the additional numbers. No check is made here of what the card can hold.
BOOL CtConvertPhone2Sim(CtSimRecord* s, const CtRecord* r) {
  // Clearing comes first because the code below sets the bUsed flags only for fields that have
  // text, and adds to the group count instead of assigning it.
  CtSimClearRecord(s);
  _tagXDN& x = s->xdnRecord;
  // Every record type other than FDN is written to the ADN file.
  x.simFileID = r->recordType == CT_RECORD_TYPE_FDN ? CT_SIM_FDN : CT_SIM_ADN;
  CtCopy(x.szName, 121, r->szDisplayName);
  if (!CtIsEmpty(r->phoneInfo[0].szNumber)) {
    PhoneNumberToSim(r->phoneInfo[0].szNumber, x.szPhoneNumber, &x.bInternational);
    x.bUsed = 1;
  }
  // The entry has one e-mail field, so the first filled address of slots 0 and 1 is taken; slots 2
  // and 3 are not looked at.
  for (int i = 0; i < 2; i++)
    if (!CtIsEmpty(r->szEMail[i])) {
      s->emailRecord.bUsed = 1;
      CtCopy(s->emailRecord.szText, sizeof s->emailRecord.szText, r->szEMail[i]);
      break;
    }
  if (!CtIsEmpty(r->szNickName)) {
    s->sneRecord.bUsed = 1;
    CtCopy(s->sneRecord.szText, sizeof s->sneRecord.szText, r->szNickName);
  }
  // Positions are kept and not packed: phone slot 3 goes to additional entry 2 even if slots 1 and
  // 2 are empty. The three index fields are set to -1 before the empty check, so unused entries
  // carry them as well.
  for (int k = 1; k < 5; k++) {
    CtSimAnrRecord& a = s->anrRecord[k - 1];
    a.aasIndex = -1;
    a.extIndex = -1;
    a.recordIndex = -1;
    if (CtIsEmpty(r->phoneInfo[k].szNumber)) continue;
    PhoneNumberToSim(r->phoneInfo[k].szNumber, a.szNumber, &a.bInternational);
    a.aasIndex = r->phoneInfo[k].usimPhoneType;
    a.bUsed = 1;
  }
  for (int g = 0; g < 10; g++) {
    s->grpRecord.bMember[g] = r->bJoinGroup[g] ? 1 : 0;
    // The flag has just been reduced to 0 or 1, so adding it counts the joined groups.
    s->grpRecord.count += s->grpRecord.bMember[g];
    s->bChangeGroup[g] = r->bChangeGroup[g] ? 1 : 0;
  }
  s->index = r->index;
  x.index = r->index;
  x.extIndex = -1;
  // When the record overwrites an entry already on the card, its extension index is taken over
  // from the cached SIM state. For a new record, an index beyond the cached count or an entry that
  // does not exist, it stays at the -1 set above.
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st != nullptr && r->index >= 0 && r->index < st->simInfo[x.simFileID].recordCount &&
      CtSimExistCtRecord(x.simFileID, r->index)) {
    const CtSimInfo& f = st->simInfo[x.simFileID];
    if (f.pSimRecordInfo != nullptr) x.extIndex = f.pSimRecordInfo[r->index].extIndex;
  }
  return TRUE;
}

// ---- Hanzi readings, pinyin keys, Vietnamese folding ----

const ChineseToPinyinSpell garChineseToPinyinSpellTable[] = {
#include "CtDbPinyinTable.inc"
};
// The count is computed where the array is defined, since sizeof needs the complete array. Code
// that sees only the pointer or an extern declaration must use this variable.
const int gnChineseToPinyinSpellCount =
    (int)(sizeof garChineseToPinyinSpellTable / sizeof garChineseToPinyinSpellTable[0]);
const ChineseToPinyinSpell* gpChineseToPinyinSpellTable = garChineseToPinyinSpellTable;

// Both ends are included. Characters outside this block, such as those of the CJK extensions, are
// treated as ordinary text by the conversions below.
BOOL CtIschinese(WCHAR ch) { return ch >= 0x4E00 && ch <= 0x9FA5; }

// Orders table rows by character code. The casts make codes from 0x8000 upwards compare as large
// values: 0x9FA5 read as a signed 16-bit number would be negative and sort before 0x4E00. The
// difference of two 16-bit values cannot overflow an int.
int __CmpChineseToPinyinSpell(const ChineseToPinyinSpell* a, const ChineseToPinyinSpell* b) {
  return (int)(UINT16)a->code - (int)(UINT16)b->code;
}

// Finds the reading by binary search, so the included table must be in ascending order of code as
// the comparison above defines it; an unsorted row could be missed. A character without a row
// gives null. The returned text belongs to the table.
const char* __GetPinyinSpellByUnicode(WCHAR ch) {
  ChineseToPinyinSpell key = {ch, nullptr};
  const void* hit =
      std::bsearch(&key, gpChineseToPinyinSpellTable, (size_t)gnChineseToPinyinSpellCount,
                   sizeof(ChineseToPinyinSpell), [](const void* a, const void* b) {
                     return __CmpChineseToPinyinSpell(static_cast<const ChineseToPinyinSpell*>(a),
                                                      static_cast<const ChineseToPinyinSpell*>(b));
                   });
  return hit != nullptr ? static_cast<const ChineseToPinyinSpell*>(hit)->spell : nullptr;
}

// Writes the reading of one character followed by the mark 0x0001. A reading "zhong" gives five
// letters, the mark and the terminator. At most 8 letters are taken, so the destination needs 10
// characters. A character without a reading is copied alone, with no mark.
void CtDbUtilConvertChinese2SerialPinyin(const WCHAR* pChar, WCHAR* szDest) {
  const char* spell = CtIschinese(*pChar) ? __GetPinyinSpellByUnicode(*pChar) : nullptr;
  if (spell == nullptr) {
    szDest[0] = *pChar;
    szDest[1] = 0;
    return;
  }
  int n = 0;
  for (; spell[n] != '\0' && n < 8; n++) szDest[n] = (WCHAR)(unsigned char)spell[n];
  // The mark keeps syllables apart: "xi" followed by "an" differs from the single syllable "xian",
  // although the letters are the same.
  szDest[n++] = 0x0001;
  szDest[n] = 0;
}

// Builds a lower-case key in three steps: each hanzi is replaced by its marked reading, the result
// is converted to the 8-bit local code, and that text is lowered into the destination. Long input
// is cut, not rejected. An empty source gives an empty work text, as work[0] is set beforehand.
void CtDbUtilConvertPCode2LCodeLowerPinyinSpell(WCHAR* szDest, int destSize, const WCHAR* szSrc) {
  WCHAR work[302];
  int len = 0;
  work[0] = 0;
  int n = WmStrlen(szSrc);
  for (int i = 0; i < n && len < 301; i++) {
    WCHAR piece[10];
    if (CtIschinese(szSrc[i]))
      CtDbUtilConvertChinese2SerialPinyin(&szSrc[i], piece);
    else {
      piece[0] = szSrc[i];
      piece[1] = 0;
    }
    int k = CtWLen(piece);
    // The work buffer holds 301 characters plus the terminator. With 298 filled and a piece of 6,
    // only 3 are copied; len then reaches 301 and the loop ends, so a reading can be cut in the
    // middle.
    if (len + k > 301) k = 301 - len;
    WmStrncpy(work + len, piece, k);
    len += k;
  }
  char text[301];
  WmConvert2LCode(text, sizeof text, work);
  CtSvcChar2LowerMchar(szDest, destSize, text);
}

// Gives a lower-case key like the function above, but leaves the readings to the text engine, so
// neither the table in this file nor the 0x0001 mark is involved.
void CtDbUtilConvertPCode2LowerPinyinSpell(WCHAR* szDest, int destSize, const WCHAR* szSrc) {
  char spell[301];
  WmImeConvert2SpellChar(spell, sizeof spell, szSrc);
  CtSvcChar2LowerMchar(szDest, destSize, spell);
}

namespace {
// The two tables are read in parallel, so entry i of one belongs to entry i of the other and they
// must grow together. Upper and lower case forms both fold to a lower-case letter, for example
// 0x0110 at position 5 to "d".
constexpr WCHAR vietTable[14] = {0x0103, 0x0102, 0x00E2, 0x00C2, 0x0111, 0x0110, 0x00EA,
                                 0x00CA, 0x00F4, 0x00D4, 0x01A1, 0x01A0, 0x01B0, 0x01AF};
constexpr WCHAR engTable[14] = {'a', 'a', 'a', 'a', 'd', 'd', 'e',
                                'e', 'o', 'o', 'o', 'o', 'u', 'u'};
}  // namespace

// Returns a position in the tables, not a truth value: 0 is a hit for the first letter and -1
// means not found, so callers must test for >= 0.
int CtIsVietnamese(int ch) {
  for (int i = 0; i < 14; i++)
    if (vietTable[i] == ch) return i;
  return -1;
}

// Folds exactly count characters and then ends the text, so the destination needs count + 1. The
// code 0x01B0 is found at position 12 and becomes "u". Letters outside the table, such as 0x1EA5
// with its tone mark, pass through unchanged. Each character is read before its place is written,
// so source and destination may be the same buffer.
void CtDbUtilConvertVietnamese2Alphabet(WCHAR* szDest, const WCHAR* szSrc, int count) {
  for (int i = 0; i < count; i++) {
    int k = CtIsVietnamese(szSrc[i]);
    szDest[i] = k >= 0 ? engTable[k] : szSrc[i];
  }
  szDest[count] = 0;
}

namespace {

// Writes the dimmed entries of an 8-bit strip: "!" for an unused symbol
// entry, "1" for an unused digit entry, then every unused letter.
void WriteDimmed(char* szResult, const char* letters, const BOOL* used, BOOL symbol, BOOL digit) {
  // With letters "ABC", only "B" used, a digit seen and no symbol, the result is "!AC". The
  // caller's buffer must hold the two leading entries, all letters and the terminator.
  int n = 0;
  if (!symbol) szResult[n++] = '!';
  if (!digit) szResult[n++] = '1';
  for (int i = 0; letters[i] != '\0'; i++)
    if (!used[i]) szResult[n++] = letters[i];
  szResult[n] = '\0';
}

}  // namespace

// Lists the index entries that have no contact, for one storage or both and optionally one group.
// The database returns the distinct upper-case first characters of the names; each is sorted into
// digit, letter or symbol, and what was not met is written as dimmed.
BOOL CtDbGetQuickViewDimList(char* szResult, const char* szBase, CtDeviceType type,
                             int groupIndex) {
  if (type < CT_USE_TYPE_PHONE || type > CT_USE_TYPE_SIM_AND_PHONE || szResult == nullptr ||
      szBase == nullptr)
    return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbGetGroupByTest(): Start!!!  nDevType:%d\n", (int)type);
  // A group index outside 0 to 9 leaves the condition empty, which means contacts of all groups
  // are considered.
  char cond[32] = "";
  if (groupIndex >= 0 && groupIndex <= 9)
    AcSprintfS(cond, sizeof cond, "and group%d=1", groupIndex);
  int rc = type == CT_USE_TYPE_SIM_AND_PHONE
               ? Db2Query(
                     "select distinct uppercase(substring(sdisplay_name,0,1)) from contact where "
                     "sdisplay_name > "
                     "n'' %s",
                     cond)
               : Db2Query(
                     "select distinct uppercase(substring(sdisplay_name,0,1)) from contact where "
                     "sdisplay_name > "
                     "n'' and devtype=%d %s",
                     (int)type, cond);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetSortedNameList() : EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  // No named contact matches, so no entry is in use and the full base strip is returned as dimmed.
  if (rc == 0) {
    SysDebugPrintf(CT_CODE, "CtDbCtGetSortedNameList(): \n");
    Db2Commit();
    std::strcpy(szResult, szBase);
    return TRUE;
  }
  char letters[256];
  // The first two characters of the base strip stand for symbols and digits, so the letters begin
  // at position 2. A shorter strip has no letters, and its text must not be read past the end.
  CtCopy(letters, sizeof letters, std::strlen(szBase) >= 2 ? szBase + 2 : "");
  BOOL used[256] = {};
  BOOL symbol = FALSE, digit = FALSE;
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtGetSortedNameList() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
    const char* t = Db2GetColumn(0);
    unsigned char c = t != nullptr ? (unsigned char)t[0] : 0;
    // Zero has to be skipped before the result of strchr is used, because strchr finds the
    // terminator when asked for zero and would report an empty name as a letter.
    if (c == 0) continue;
    // With base "!1ABC" and rows "B", "7" and "*", the loop marks the letter B, the digit entry
    // and the symbol entry, and the result is "AC". Only the first byte is tested, so a multibyte
    // character not in the strip counts as a symbol here.
    const char* at = std::strchr(letters, c);
    if (AcIsdigit(c))
      digit = TRUE;
    else if (at != nullptr)
      used[at - letters] = TRUE;
    else
      symbol = TRUE;
  }
  Db2ClearRow();
  Db2Commit();
  WriteDimmed(szResult, letters, used, symbol, digit);
  SysDebugPrintf(CT_CODE, "CtDbCtGetSortedNameList(): success = %s \n", szResult);
  return TRUE;
}

// Does the same for a list that is already open: the caller passes the query behind the list,
// whose first column must be the name, and the view handle. The view's record count is asked
// first, so an empty list costs no query.
BOOL CtDbCtGetQuickViewDimCharacter(const char* szQuery, char* szResult, const char* szBase,
                                    HObj hRsView) {
  if (!REQUIRE_TEXT(szQuery != nullptr, "szQuery")) return FALSE;
  if (!REQUIRE_TEXT(szResult != nullptr, "szResult")) return FALSE;
  if (!REQUIRE_TEXT(hRsView != INVALID_HOBJ, "hRsView!=INVALID_HOBJ")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtGetQuickViewDimCharacter(): Query:%s, hRsView:%d\n", szQuery,
                 (int)hRsView);
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharacter]: starting... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  int count = CtDbRsViewGetRecordCount(hRsView);
  // TRUE is returned for an unreadable view as well, so a caller cannot tell from the return value
  // whether szResult was written.
  if (count <= 0) {
    // An empty view dims every entry; an unreadable one leaves the strip as it is.
    if (count == 0 && szBase != nullptr) std::strcpy(szResult, szBase);
    SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharacter]: ending... time=%d ms. \n",
                   (int)TmGetElapsedTime());
    return TRUE;
  }
  char letters[256];
  CtCopy(letters, sizeof letters, szBase != nullptr && std::strlen(szBase) >= 2 ? szBase + 2 : "");
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharacter]: Query starting... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  int rc = CtQueryRunText(szQuery);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetQuickViewDimCharacter() : EDBQuery() ERROR.. %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharacter]: Query ending... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  BOOL used[256] = {};
  BOOL symbol = FALSE, digit = FALSE;
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtGetQuickViewDimCharacter() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
    char text[151];
    CtColText(0, text, sizeof text);
    unsigned char c = (unsigned char)text[0];
    if (c == 0) continue;
    if (AcIsdigit(c)) {
      digit = TRUE;
      continue;
    }
    // The query comes from the caller and may return names in any case, so the first byte is
    // raised here. The letters of the base strip must therefore be capitals to match.
    const char* at = std::strchr(letters, AcToupper(c));
    if (at != nullptr)
      used[at - letters] = TRUE;
    else if (c < 0x80)
      symbol = TRUE;  // a multibyte character's first byte marks nothing
  }
  Db2ClearRow();
  Db2Commit();
  WriteDimmed(szResult, letters, used, symbol, digit);
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharacter]: ending... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  return TRUE;
}

// Works on wide characters and, unlike the two functions above, returns the entries that are in
// use. pFirstRows receives the zero-based row where each section starts: place 0 for symbols, 1
// for digits and 2 + j for letter j. Places of sections without rows are not written, apart from
// place 0.
BOOL CtDbCtGetQuickViewDimCharMultiLang(const char* szQuery, WCHAR* szResult, int* pFirstRows,
                                        const WCHAR* szBase, HObj hRsView) {
  if (!REQUIRE_TEXT(szQuery != nullptr, "szQuery")) return FALSE;
  if (!REQUIRE_TEXT(szResult != nullptr, "szResult")) return FALSE;
  if (!REQUIRE_TEXT(szBase != nullptr, "szBase")) return FALSE;
  if (!REQUIRE_TEXT(hRsView != INVALID_HOBJ, "hRsView!=INVALID_HOBJ")) return FALSE;
  if (!REQUIRE_TEXT(pFirstRows != nullptr, "pFirstRows")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtDbCtGetQuickViewDimCharMultiLang(): Query:%s, hRsView:%d\n", szQuery,
                 (int)hRsView);
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharMultiLang]: starting... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  int count = CtDbRsViewGetRecordCount(hRsView);
  // The empty case clears 256 characters, so the result buffer must be at least that large even
  // for a short strip.
  if (count == 0) std::memset(szResult, 0, 256 * sizeof(WCHAR));
  if (count <= 0) {
    SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharMultiLang]: ending... time=%d ms. \n",
                   (int)TmGetElapsedTime());
    return TRUE;
  }
  const int baseLen = CtWLen(szBase);
  // For a strip shorter than two characters this points at its terminator, which makes the letter
  // count zero.
  const WCHAR* letters = szBase + (baseLen >= 2 ? 2 : baseLen);
  int n = CtWLen(letters);
  // The limit matches the size of used[], which is indexed by letter position.
  if (n > 256) n = 256;
  pFirstRows[0] = 0;
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharMultiLang]: Query starting... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  int rc = CtQueryRunText(szQuery);
  if (rc < 0) {
    Db2Rollback();
    SysDebugPrintf(CT_ERR, "CtDbCtGetQuickViewDimCharMultiLang() : EDBQuery() ERROR.. %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  SysDebugPrintf(CT_TIME,
                 "[CtDbCtGetQuickViewDimCharacterMultiLang]: Query ending... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  BOOL used[256] = {};
  BOOL symbol = FALSE, digit = FALSE;
  for (int row = 0; row < rc; row++) {
    if (Db2GetNextRow() < 0) {
      Db2Rollback();
      SysDebugPrintf(CT_ERR,
                     "CtDbCtGetQuickViewDimCharMultiLang() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      return FALSE;
    }
    WCHAR text[51] = {};
    const char* col = Db2GetColumn(0);
    if (col != nullptr) WmConvert2PCode(text, (INT32)sizeof text, col);
    const WCHAR c = text[0];
    if (c == 0 || c == 0xFFFF) continue;  // no text, or a nameless record's marker
    if (AcIswdigit(c)) {
      // Only the first digit row is stored. Row numbers count in query order, so the query must
      // sort exactly as the displayed list does.
      if (!digit) pFirstRows[1] = row;
      digit = TRUE;
      continue;
    }
    // Finds the section by collation, so accented or foreign letters join the section they sort
    // into. The letters must be in ascending collation order. With A, C, E, a name starting with D
    // passes A and C, sorts before E and after A, and so gets section 1, the letter C.
    int section = -1;
    int last = 0;
    for (int j = 0; j < n && section < 0; j++) {
      last = AcWCharCollate(c, letters[j]);
      if (last == 0)
        section = j;
      else if (last < 0 && j > 0 && AcWCharCollate(c, letters[0]) > 0)
        section = j - 1;
    }
    // A character that sorts after the last letter has no section and a positive last comparison,
    // so it marks nothing.
    if (section >= 0) {
      if (!used[section]) pFirstRows[section + 2] = row;
      used[section] = TRUE;
    } else if (n > 0 && last < 0) {
      symbol = TRUE;  // before the first letter
    }
  }
  Db2ClearRow();
  Db2Commit();
  int k = 0;
  // The order of the result follows the base strip: symbol entry, digit entry, then letters. A
  // caller has to match its characters against the strip to find the right place in pFirstRows,
  // because unused entries are left out here but not there.
  if (symbol) szResult[k++] = szBase[0];
  if (digit) szResult[k++] = baseLen >= 2 ? szBase[1] : 0;
  for (int j = 0; j < n; j++)
    if (used[j]) szResult[k++] = letters[j];
  szResult[k] = 0;
  SysDebugPrintf(CT_TIME, "[CtDbCtGetQuickViewDimCharMultiLang]: ending... time=%d ms. \n",
                 (int)TmGetElapsedTime());
  return TRUE;
}

// ---- Query utilities ----

namespace {

// Reads "select id from idx_contact" calling each(id); FALSE on failure.
// `rowsLine`, when given, is printed with the number of free ids.
template <typename Fn>
BOOL ForFreeIds(const char* errQuery, const char* errRow, Fn each, const char* rowsLine = nullptr) {
  // The table idx_contact lists ids that are free, so the callers below find the used ids by
  // exclusion. errQuery and errRow are format strings taking a file name and a line; rowsLine
  // takes one number.
  int rc = Db2Query("select id from idx_contact");
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, errQuery, __FILE__, __LINE__);
    return FALSE;
  }
  if (rowsLine != nullptr) SysDebugPrintf(CT_CODE, rowsLine, rc);
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, errRow, __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
    // The callback runs while rows are still being read. If a later row fails, the function
    // returns FALSE although earlier ids were already handed over, so callers may be left with a
    // partly updated table.
    each(CtColInt(0));
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// The match key of a number for the count and e-mail lookups: the number,
// or its last N characters when it is longer than the comparison length.
void NumberKey(const char* number, char* q, int size) {
  // With a comparison length of 8, "01712345678" has 11 characters, so the first 3 are skipped and
  // the key is "12345678". A number no longer than 8 is used whole. This lets numbers with
  // different prefixes meet.
  int n = CtSvcGetDigitsCount2Compare();
  int len = (int)std::strlen(number);
  CtQuoteApostrophes(len > n ? number + len - n : number, q, size);
}

}  // namespace

int CtDbCtGetReadOnlyCount(CtViewStorage view) {
  // Read-only contacts are counted for the phone view alone; another view gives -1, the same value
  // as a failed query.
  if (view != VIEW_IN_PHONE) return -1;
  int n = Db2QueryRecordCount("select count(*) from contact where readonly=1");
  Db2Commit();
  return n < 0 ? -1 : n;
}

int CtDbCtGetCntOfSimilarName(CtViewStorage view, const char* szName) {
  if (view < VIEW_IN_ALL || view > VIEW_IN_SIM || szName == nullptr) return -1;
  // The name is matched as written: its own "%" or "_" is no wildcard.
  char q[303];
  CtQuoteLikeLiteral(szName, q, sizeof q);
  // In the format text "%%" becomes a single "%", so the pattern is the name with a wildcard on
  // either side and matches it anywhere in the display name. The device type is 0 for phone and 1
  // for SIM.
  int n = view == VIEW_IN_ALL
              ? Db2QueryRecordCount(
                    "select count(*) from contact where display_name like '%%%s%%' escape '%c'", q,
                    CT_LIKE_ESCAPE)
              : Db2QueryRecordCount(
                    "select count(*) from contact where display_name like '%%%s%%' escape '%c' "
                    "and devtype=%d",
                    q, CT_LIKE_ESCAPE, view == VIEW_IN_PHONE ? 0 : 1);
  Db2Commit();
  return n < 0 ? -1 : n;
}

// Counts phone contacts whose number keys equal the key of the given number. The count is zeroed
// before the arguments are checked, so a caller that passed pCount reads 0 after a failure. pCount
// may be null when only success matters.
BOOL CtDbGetRecordCountByPhoneNumber(const char* number, int* pCount) {
  if (pCount != nullptr) *pCount = 0;
  if (!REQUIRE_TEXT(number != nullptr && AcStrlen(number) > 0,
                    "pszPhoneNumber && AcStrlen(pszPhoneNumber)>0"))
    return FALSE;
  char q[83];
  NumberKey(number, q, sizeof q);
  int rc = Db2Query(
      "select id from contact where devtype = 0 and (snum0='%s' or snum1='%s' or snum2='%s' or "
      "snum3='%s' or snum4='%s')",
      q, q, q, q, q);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGetRecordCountByPhoneNumber(): EDBQuery(%d) Error:  %s:%d\n", rc,
                   __FILE__, __LINE__);
    return FALSE;
  }
  // The query's return value is already the number of rows, so no row is fetched.
  if (pCount != nullptr) *pCount = rc;
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Collects e-mail data of the contacts that have a number, on phone and SIM alike. It returns
// FALSE both for an error and for no matching contact. TRUE with both counts at 0 means contacts
// were found but none has an address; pszEmail is then left untouched.
BOOL CtDbIsEmailExistPerPNumber(const char* number, int* pEmailCount, int* pRecordCount,
                                char* pszEmail) {
  if (!REQUIRE_TEXT(number != nullptr && AcStrlen(number) > 0,
                    "pszPhoneNumber && AcStrlen(pszPhoneNumber)>0"))
    return FALSE;
  if (!REQUIRE_TEXT(pRecordCount != nullptr, "pRecordCount")) return FALSE;
  if (!REQUIRE_TEXT(pEmailCount != nullptr, "pEmailCount")) return FALSE;
  if (!REQUIRE_TEXT(pszEmail != nullptr, "pszEmail")) return FALSE;
  *pEmailCount = 0;
  *pRecordCount = 0;
  char q[83];
  NumberKey(number, q, sizeof q);
  int rc = Db2Query(
      "select email0, email1, email2, email3 from contact where snum0='%s' or snum1='%s' or "
      "snum2='%s' or snum3='%s' or snum4='%s'",
      q, q, q, q, q);
  if (rc <= 0) {
    if (rc < 0)
      SysDebugPrintf(CT_ERR, "CtDbIsEmailExistPerPNumber(): EDBQuery(%d) Error:  %s:%d\n", rc,
                     __FILE__, __LINE__);
    Db2ClearRow();
    Db2Commit();
    return FALSE;
  }
  BOOL first = TRUE;
  // A failed fetch ends the loop without an error, so the counts cover the rows read up to then.
  for (int k = 0; k < rc && Db2GetNextRow() >= 0; k++) {
    BOOL any = FALSE;
    for (int c = 0; c < 4; c++) {
      char e[301];
      CtColText(c, e, sizeof e);
      if (e[0] == '\0') continue;
      (*pEmailCount)++;
      any = TRUE;
      if (first) {
        // The first address met is the one handed back, and the caller's buffer must hold 301
        // bytes.
        CtCopy(pszEmail, 301, e);
        first = FALSE;
      }
    }
    if (any) (*pRecordCount)++;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

int CtDbCtGetFreePhoneIndex(CtDeviceType type) {
  ASSERT_TEXT(type == CT_USE_TYPE_PHONE, "type == CT_USE_TYPE_PHONE");
  int found = -1;
  BOOL done = FALSE;
  if (!ForFreeIds("CtDbCtGetFreePhoneIndex() : EDBQuery() ERROR.. %s:%d\n",
                  "CtDbCtGetFreePhoneIndex() : EDBGetNextRow() ERROR.. %s:%d\n", [&](int id) {
                    // ForFreeIds cannot be stopped early, so the flag makes the remaining calls do
                    // nothing. Ids 0, 7, 9 give 7, the first one above zero. If none is above zero
                    // the last id read is returned, and with no rows -1; a database failure gives
                    // 0.
                    if (done) return;
                    found = id;
                    done = id > 0;
                  }))
    return 0;
  return found;
}

// Returns the zero-based position of the first unused ADN entry in the cached SIM state. The
// result is -1 both when the card is full and when the cache has not been filled.
int CtDbCtGetFreeIndex(CtDeviceType type) {
  ASSERT_TEXT(type == CT_USE_TYPE_SIM, "type == CT_USE_TYPE_SIM");
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st == nullptr || st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) return -1;
  const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
  for (int i = 0; i < adn.recordCount; i++)
    if (adn.pSimRecordInfo[i].bUsed == 0) return i;
  return -1;
}

// Marks the ids of all phone contacts by exclusion: first every id is marked, then the free ones
// are cleared. The table needs CT_RECORD_CNT_MAX entries. If the query fails, every id stays
// marked, so the result must be checked.
BOOL CtDbCtFillPhoneUsedIdx(char* pCheck) {
  if (pCheck == nullptr) return FALSE;
  // The low four bits hold the check mark and the high four are kept apart. 0x20 becomes 0x21, and
  // an entry whose low bits are already set keeps its value. Free ids lose both halves below.
  for (int i = 0; i < CT_RECORD_CNT_MAX; i++)
    if ((pCheck[i] & 0x0F) == 0) pCheck[i] |= 1;
  return ForFreeIds(
      "CtDbCtFillPhoneUsedIdx() : EDBQuery() ERROR.. %s:%d\n",
      "CtDbCtFillPhoneUsedIdx() : EDBGetNextRow() ERROR.. %s:%d\n",
      [&](int id) {
        if (id >= 0 && id < CT_RECORD_CNT_MAX)
          pCheck[id] = 0;
        else
          SysDebugPrintf(CT_CODE, "CtDbCtFillPhoneUsedIdx() : freeIdx = %d\n", id);
      },
      "CtDbCtFillPhoneUsedIdx() : row_cnt = %d\n");
}

// Takes the check mark off every id and keeps the high bits, so 0x11 becomes 0x10. Free ids are
// then set to 0 completely, as no contact stands behind them.
BOOL CtDbCtUnfillPhoneUsedIdx(char* pCheck) {
  if (pCheck == nullptr) return FALSE;
  for (int i = 0; i < CT_RECORD_CNT_MAX; i++)
    if ((pCheck[i] & 0x0F) != 0) pCheck[i] = (char)(pCheck[i] & 0xF0);
  return ForFreeIds("CtDbCtFillUsedIdx() : EDBQuery() ERROR.. %s:%d\n",
                    "CtDbCtFillUsedIdx() : EDBGetNextRow() ERROR.. %s:%d\n", [&](int id) {
                      if (id >= 0 && id < CT_RECORD_CNT_MAX) pCheck[id] = 0;
                    });
}

namespace {

// Sets or removes the marks of the used ADN entries; the table position is the position in the SIM
// cache. Without SIM data there is nothing to mark and TRUE is returned.
BOOL FillSim(char* pCheck, BOOL fill) {
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (pCheck == nullptr) return FALSE;
  if (st == nullptr || st->simInfo[CT_SIM_ADN].pSimRecordInfo == nullptr) return TRUE;
  const CtSimInfo& adn = st->simInfo[CT_SIM_ADN];
  int count = adn.recordCount;
  if (fill)
    ASSERT_TEXT(count <= CT_RECORD_CNT_MAX,
                "pSimState->simInfo[0].recordCount <= CT_RECORD_CNT_MAX");
  else
    ASSERT_TEXT(count <= CT_RECORD_CNT_MAX, "pSimState->simInfo[0].recordCount<=CT_RECORD_CNT_MAX");
  // The assertion only reports; this limit is what keeps the loop inside the caller's table when
  // the card has more entries.
  if (count > CT_RECORD_CNT_MAX) count = CT_RECORD_CNT_MAX;
  for (int i = 0; i < count; i++) {
    if (adn.pSimRecordInfo[i].bUsed == 0) continue;
    // Filling changes only an entry with empty low bits, while removing clears the low bits and
    // keeps the high ones, the same scheme as for phone ids.
    if (fill && (pCheck[i] & 0x0F) == 0) pCheck[i] |= 1;
    if (!fill) pCheck[i] = (char)(pCheck[i] & 0xF0);
  }
  return TRUE;
}

}  // namespace

BOOL CtDbCtFillSimUsedIdx(char* pCheck) { return FillSim(pCheck, TRUE); }
BOOL CtDbCtUnfillSimUsedIdx(char* pCheck) { return FillSim(pCheck, FALSE); }

// Adds marks for contacts whose display name contains the given text. Entries that do not match
// keep what they had, so a caller that wants only the matches must clear the table first.
BOOL CtDbCtFillSimilarNameIdx(char* pCheck, const char* pszName, CtDeviceType type) {
  ASSERT_TEXT(pCheck != nullptr, "pCheck != NULL");
  ASSERT_TEXT(pszName != nullptr, "pszName != NULL");
  ASSERT_TEXT(type > CT_USE_TYPE_NONE && type <= CT_USE_TYPE_SIM_AND_PHONE,
              "type>CT_USE_TYPE_NONE && type<=CT_USE_TYPE_SIM_AND_PHONE");
  if (pCheck == nullptr || pszName == nullptr) return FALSE;
  char q[303];
  CtQuoteLikeLiteral(pszName, q, sizeof q);
  int rc =
      Db2Query("select id from contact where display_name like '%%%s%%' escape '%c' and devtype=%d",
               q, CT_LIKE_ESCAPE, (int)type);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtFillSimilarNameIdx() : EDBQuery() ERROR.. %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtFillSimilarNameIdx() : EDBGetNextRow() ERROR.. %s:%d\n",
                     __FILE__, __LINE__);
      Db2Rollback();
      return FALSE;
    }
    int id = CtColInt(0);
    // The whole byte is set to 1, so high bits from an earlier marking are lost for matching ids.
    if (id >= 0 && id < CT_RECORD_CNT_MAX) pCheck[id] = 1;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Marks the members of one group. The group number becomes part of a column name, group0 to
// group9, which is why anything outside that range is refused before the query is built.
BOOL CtDbCtSetUsedIndexPerGroup(int devtype, int groupIndex, char* pCheck) {
  ASSERT_TEXT(pCheck != nullptr, "pCheck != NULL");
  ASSERT_TEXT(groupIndex >= 0, "groupIndex>=0");
  if (pCheck == nullptr || groupIndex < 0 || groupIndex > 9) return FALSE;
  int rc = Db2Query("select id, group%d from contact where sdisplay_name > n'' and devtype=%d",
                    groupIndex, devtype);
  if (rc < 0) return FALSE;
  for (int k = 0; k < rc; k++) {
    if (Db2GetNextRow() < 0) {
      Db2Rollback();
      return FALSE;
    }
    int id = CtColInt(0);
    // The query returns every named contact of the storage and membership is tested here. 0x11
    // sets a bit in both halves, so the high one remains when CtDbCtUnfillPhoneUsedIdx later
    // removes the check mark.
    if (CtColInt(1) == 1 && id >= 0 && id < CT_RECORD_CNT_MAX) pCheck[id] = 0x11;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Fills the list with the used phone ids in ascending order, up to count entries. It returns 1 on
// success, 0 for a null list or a failed query and -1 when memory runs out. Entries beyond the
// last contact stay zeroed, and the number filled is not reported.
int CtDbCtCheckAllPhoneRecord(CtCheckedIndex* list, int count, BOOL bUsed) {
  if (!ASSERT_TEXT(list != nullptr, "pCheckedArray != NULL")) return 0;
  // A negative count must be turned into 0 first; converted to size_t it would become a huge
  // length.
  std::memset(list, 0, sizeof(CtCheckedIndex) * (size_t)(count > 0 ? count : 0));
  auto* marks = static_cast<UINT16*>(CT_ALLOC(sizeof(UINT16) * CT_RECORD_CNT_MAX));
  if (marks == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbCtCheckAllPhoneRecord() : MemAllocate Fail!!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return -1;
  }
  std::memset(marks, 0, sizeof(UINT16) * CT_RECORD_CNT_MAX);
  if (!ForFreeIds("CtDbCtFillUsedIdx() : EDBQuery() ERROR.. %s:%d\n",
                  "CtDbCtFillUsedIdx() : EDBGetNextRow() ERROR.. %s:%d\n", [&](int id) {
                    // Here 1 means free, the reverse of the check tables above, so the loop below
                    // collects the ids whose mark is 0.
                    if (id >= 0 && id < CT_RECORD_CNT_MAX) marks[id] = 1;
                  })) {
    CT_FREE(marks);
    return 0;
  }
  int n = 0;
  for (int id = 0; id < CT_RECORD_CNT_MAX && n < count; id++)
    if (marks[id] == 0) list[n++] = CtCheckedIndex{(INT16)id, CT_RECORD_TYPE_PHONE, bUsed};
  CT_FREE(marks);
  return 1;
}

// Lists the used SIM entries from the cache; a type other than ADN selects the FDN file. With no
// cached data the list stays zeroed and TRUE is returned.
BOOL CtDbCtCheckAllSimRecord(CtCheckedIndex* list, int count, BOOL bUsed, CtRecordType type) {
  if (!ASSERT_TEXT(list != nullptr, "pCheckedArray != NULL")) return FALSE;
  std::memset(list, 0, sizeof(CtCheckedIndex) * (size_t)(count > 0 ? count : 0));
  CtSimStateInfo* st = CtSimGetStateInfo();
  const BOOL adn = type == CT_RECORD_TYPE_ADN;
  const int adnTotal = CtSimGetStatusType(CT_SIM_STATUS_MAX_RECORD_CNT);
  SysDebugPrintf(CT_CODE,
                 "CtDbCtCheckAllSimRecord: Current SIM record count =%d, DB sim record cnt=%d \n",
                 adnTotal, count);
  int total = adn ? adnTotal : CtSimGetStatusType(CT_SIM_STATUS_MAX_FDN_RECORD_CNT);
  if (st == nullptr) return TRUE;
  const CtSimInfo& f = st->simInfo[adn ? CT_SIM_ADN : CT_SIM_FDN];
  if (f.pSimRecordInfo == nullptr) return TRUE;
  int n = 0;
  // Three limits apply together: the card's reported maximum, the number of cached entries and the
  // room in the caller's list.
  for (int i = 0; i < total && i < f.recordCount && n < count; i++)
    if (f.pSimRecordInfo[i].bUsed != 0)
      list[n++] = CtCheckedIndex{(INT16)f.pSimRecordInfo[i].index,
                                 adn ? CT_RECORD_TYPE_ADN : CT_RECORD_TYPE_FDN, bUsed};
  return TRUE;
}

int CtDbCtGetRecordInPhoneLine(CtViewStorage view, int position, CtRecord* r, char szNumber[42]) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return 0;
  int rc;
  switch (view) {
    case VIEW_IN_ALL:
      rc = Db2Query("select * from phoneline limit %d,1", position - 1);
      break;
    case VIEW_IN_PHONE:
      rc = Db2Query("select * from phoneline where devtype=0 limit %d,1", position - 1);
      break;
    case VIEW_IN_SIM:
      rc = Db2Query("select * from phoneline where devtype=1 limit %d,1", position - 1);
      break;
    default:
      return -1;
  }
  SysDebugPrintf(CT_CODE, "CtDbCtGetRecordInPhoneLine() : row_cnt = %d\n", rc);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetRecordInPhoneLine() : EDBQuery() ERROR.. %s:%d\n", __FILE__,
                   __LINE__);
    return 0;
  }
  if (rc == 0) {
    Db2Commit();
    return 0;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetRecordInPhoneLine() : EDBGetNextRow() ERROR.. %s:%d\n",
                   __FILE__, __LINE__);
    Db2Rollback();
    return 0;
  }
  // The columns are copied out before the row is released, and the query is finished before
  // CtDbGetCtRecordEx starts its own. If that second step fails, szNumber has already been filled.
  int cid = CtColInt(0), devtype = CtColInt(1);
  CtColText(3, szNumber, 42);
  Db2ClearRow();
  Db2Commit();
  if (!CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)cid, (CtRecordType)devtype, 0, r)) {
    SysDebugPrintf(
        CT_ERR,
        "CtDbCtGetRecordInPhoneLine() : CtDbGetCtRecordEx iDBindex: %d, iDevType:%d failed.\n", cid,
        devtype);
    return 0;
  }
  return 1;
}

// Returns the phone contact's id for a unique id. Not found and a failed query both give 0.
int CtDbGetKeyValueByUniqueID(UINT32 uid) {
  // The unique id is compared as a signed 32-bit value: 0xFFFFFFFF is searched as -1.
  int rc = Db2Query("select id from contact where uid=%ld and devtype=0", (long)(INT32)uid);
  int key = 0;
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGetKeyValueByUniqueID() : EDBQuery() Error(%d) : %d:%d", rc, 0,
                   __LINE__);
    return 0;
  }
  if (rc > 0 && Db2GetNextRow() >= 0) key = CtColInt(0);
  Db2ClearRow();
  Db2Commit();
  SysDebugPrintf(CT_CODE, "CtDbGetKeyValueByUniqueID: uid = %ld , key = %d \n", (long)uid, key);
  return key;
}

UINT32 CtDbGetUniqueIDByKeyValue(int key) {
  int rc = Db2Query("select uid from contact where id=%d and devtype=0", key);
  UINT32 uid = 0;
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGetUniqueIDByKeyValue() : EDBQuery() Error(%d) : %d:%d", rc, 0,
                   __LINE__);
    return 0;
  }
  if (rc > 0 && Db2GetNextRow() >= 0) {
    const char* t = Db2GetColumn(0);
    // Reverses that conversion. Parsing into 64 bits and then narrowing turns the text "-1" back
    // into 0xFFFFFFFF; "4294967295" would give the same value.
    uid = t != nullptr ? (UINT32)std::strtoll(t, nullptr, 10) : 0;
  }
  Db2ClearRow();
  Db2Commit();
  SysDebugPrintf(CT_CODE, "CtDbGetUniqueIDByKeyValue: key = %d , uid = %ld \n", key, (long)uid);
  return uid;
}

// ---- Duplicate detection and copy checks ----

namespace {

// Shared by the copy checks below. CtDbCtCheckDuplicateAndGetRecord returns a pointer to it, so
// the caller must neither free it nor use it after the next call that runs ReadSource.
CtRecord gOriCtRecord;

BOOL SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// A "?" in one of the numbers stands for an arbitrary digit; both copy checks refuse such a
// record.
BOOL HasWildcard(const CtRecord* r) {
  for (const CtPhoneInfo& p : r->phoneInfo)
    if (std::strchr(p.szNumber, '?') != nullptr) return TRUE;
  return FALSE;
}

// Loads one stored contact into gOriCtRecord. FDN contacts live in a table of their own. failRow
// is the caller's format string and takes a file name and a line. FALSE covers a failed query and
// an id that does not exist.
BOOL ReadSource(int key, CtRecordType type, const char* failRow) {
  int rc = type == CT_RECORD_TYPE_FDN
               ? Db2Query("select * from fdn_contact where id=%d and devtype=%d", key, (int)type)
               : Db2Query("select * from contact where id=%d and devtype=%d", key, (int)type);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtCheckDuplicateAndGetRecord(): EDBQuery() Error:  %s:%d\n",
                   __FILE__, __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    Db2Commit();
    return FALSE;
  }
  // The record still holds the contact of an earlier call and must be reset before the row is
  // decoded.
  CtDbInitCtRecord(&gOriCtRecord);
  if (CtDbCtGetNextRecord(&gOriCtRecord) < 0) {
    SysDebugPrintf(CT_ERR, failRow, __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

}  // namespace

// Decides whether two records are the same contact, with exact text comparison. If the types
// differ, first and last name are ignored, because a SIM entry has only one name; the second
// number then counts only for card type 1.
BOOL __CtDbCtIsSameRecord(CtRecord* a, CtRecord* b) {
  const BOOL fdn = a->recordType == CT_RECORD_TYPE_FDN || b->recordType == CT_RECORD_TYPE_FDN;
  // Fields passed with TRUE count as equal as soon as one side is an FDN record. Such a pair is
  // thus compared by display name and first number alone.
  auto eq = [&](const char* x, const char* y, BOOL fdnCounts) {
    return SameText(x, y) || (fdnCounts && fdn);
  };
  const BOOL display = eq(a->szDisplayName, b->szDisplayName, FALSE);
  const BOOL num0 = eq(a->phoneInfo[0].szNumber, b->phoneInfo[0].szNumber, FALSE);
  const BOOL num1 = eq(a->phoneInfo[1].szNumber, b->phoneInfo[1].szNumber, TRUE);
  const BOOL mail = eq(a->szEMail[0], b->szEMail[0], TRUE);
  const BOOL nick = eq(a->szNickName, b->szNickName, TRUE);
  if (a->recordType == b->recordType)
    return eq(a->szFirstName, b->szFirstName, TRUE) && eq(a->szLastName, b->szLastName, TRUE) &&
           display && num0 && num1 && mail && nick;
  if (CtSimGetCardType() == 1) return display && num0 && num1 && mail && nick;
  return display && num0 && mail && nick;
}

// Looks for a stored contact with the same name; numbers are not compared. Phone contacts must
// match in first, last and display name, while SIM types match by display name. A failed count is
// negative and so reads as no duplicate.
BOOL CtDbCtCheckDuplicate(CtRecord* r) {
  if (!ASSERT_TEXT(r != nullptr, "pCtRecord != NULL")) return FALSE;
  char first[303], last[303], display[303];
  CtQuoteApostrophes(r->szFirstName, first, sizeof first);
  CtQuoteApostrophes(r->szLastName, last, sizeof last);
  CtQuoteApostrophes(r->szDisplayName, display, sizeof display);
  int n;
  if (r->recordType == CT_RECORD_TYPE_PHONE)
    n = Db2QueryRecordCount(
        "select count(*) from contact where first_name='%s' and last_name='%s' and "
        "display_name='%s' and devtype=0",
        first, last, display);
  else if (r->recordType == CT_RECORD_TYPE_ADN)
    n = Db2QueryRecordCount("select count(*) from contact where display_name='%s' and devtype=1",
                            display);
  else
    n = Db2QueryRecordCount(
        "select count(*) from fdn_contact where display_name='%s' and devtype=%d", display,
        (int)r->recordType);
  Db2Commit();
  return n > 0;
}

// Looks for a stored contact that shares a number with r. out must not be null for the lookups,
// and it is also their work area, so its content identifies the duplicate only when TRUE is
// returned.
BOOL CtDbCtCheckDuplicateNumber(CtRecord* r, CtRecord* out, int mode) {
  if (!ASSERT_TEXT(r != nullptr, "pCtRecord != NULL")) return FALSE;
  if (r->recordType == CT_RECORD_TYPE_FDN)
    return !CtIsEmpty(r->phoneInfo[0].szNumber) &&
           CtDbGetFDNRecordByPNum(r->phoneInfo[0].szNumber, out, 1);
  // In this mode only the stored version of the record is loaded into out; the numbers are not
  // checked and the answer is FALSE.
  if (mode == 1) {
    CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)r->index, r->recordType, 0, out);
    return FALSE;
  }
  auto anyEqual = [&](const char* number, const CtRecord* stored) {
    // A number field has 42 bytes, so 41 characters cover it without the terminator.
    for (const CtPhoneInfo& p : stored->phoneInfo)
      if (std::strncmp(number, p.szNumber, 41) == 0) return TRUE;
    return FALSE;
  };
  // A record that already has an index is compared with its own stored version first. A negative
  // index means there is nothing stored to load.
  if (r->index >= 0 &&
      CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_KEY, (ULONG)r->index, r->recordType, 0, out))
    for (const CtPhoneInfo& p : r->phoneInfo)
      if (!CtIsEmpty(p.szNumber) && anyEqual(p.szNumber, out)) return TRUE;
  for (const CtPhoneInfo& p : r->phoneInfo) {
    if (CtIsEmpty(p.szNumber)) continue;
    std::memset(out, 0, sizeof *out);
    // For this kind of lookup the key argument carries the address of the number text.
    if (CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG)p.szNumber, CT_RECORD_TYPE_NONE, 0,
                          out)) {
      SysDebugPrintf(CT_CODE,
                     "CtDbCtCheckDuplicateNumber : pCtRecord->index==%d / pOutRecord->index==%d\n ",
                     r->index, out->index);
      // A hit of the lookup alone is not enough: the complete number must occur in the record
      // found, otherwise the search goes on with the next number.
      if (anyEqual(p.szNumber, out)) return TRUE;
    }
  }
  return FALSE;
}

// Returns the source contact when it may be copied to the target type, and null in all other
// cases: source not readable, wildcard in a number, same contact already there, no name and no
// number, or an error. The pointer leads to gOriCtRecord.
CtRecord* CtDbCtCheckDuplicateAndGetRecord(int key, CtRecordType srcType, CtRecordType dstType) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  if (!ReadSource(key, srcType,
                  "CtDbCtCheckDuplicateAndGetRecord(): CtDbCtGetNextRecord() Error :  %s:%d\n"))
    return nullptr;
  if (HasWildcard(&gOriCtRecord)) return nullptr;
  auto* scratch = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (scratch == nullptr) return nullptr;
  const char* table = dstType == CT_RECORD_TYPE_FDN ? "fdn_contact" : "contact";
  BOOL match = FALSE, failed = FALSE;
  // Either search ends at the first stored row that holds the same contact.
  auto sameContact = [&]() {
    if (!__CtDbCtIsSameRecord(&gOriCtRecord, scratch)) return FALSE;
    SysDebugPrintf(CT_CODE,
                   "CtDbCtCheckDuplicateAndGetRecord(): Try to copy Same Contact!! OriCtRecord "
                   "DisplayName=%s, CompCtRecord DisplayName=%s",
                   gOriCtRecord.szDisplayName, scratch->szDisplayName);
    return TRUE;
  };
  // Contacts with a name are searched by name, the others by their first number. Both searches
  // only narrow the candidates; __CtDbCtIsSameRecord makes the decision.
  if (!CtIsEmpty(gOriCtRecord.szDisplayName)) {
    WCHAR key16[51];
    // The name column is searched with a lower-case wide key, so the name is converted the same
    // way first. The size is passed in bytes, 102 for 51 characters.
    CtSvcChar2LowerMchar(key16, sizeof key16, gOriCtRecord.szDisplayName);
    hDb2Stmt h =
        Db2StmtCreate("select * from %s where sdisplay_name=? and devtype=%d", table, (int)dstType);
    if (h == -1) {
      CT_FREE(scratch);
      return nullptr;
    }
    Db2Bind* p = Db2StmtGetBindParamFields(h);
    std::memset(p[0].pBuffer, 0, p[0].bufferLength);
    // bufferLength is in bytes, while CtWCopy expects characters, hence the division by 2.
    CtWCopy(static_cast<WCHAR*>(p[0].pBuffer), (int)(p[0].bufferLength / 2), key16);
    p[0].bufferType = DBKIT_BUF_NSTRING;
    *p[0].pLength = 0;
    *p[0].pIsNull = 0;
    int rows = Db2StmtExecute(h);
    if (rows < 0) {
      Db2StmtDestroy(h);
      CT_FREE(scratch);
      return nullptr;
    }
    Db2Bind* res = Db2StmtGetBindResFields(h);
    int cols = Db2StmtGetResCount(h);
    for (int k = 0; k < rows && !match; k++) {
      if (Db2StmtGetNextRow(h) < 0) {
        failed = TRUE;
        break;
      }
      // The bound fields carry the row in the column order of the table:
      // the fields the same-contact rule compares are decoded.
      CtDbInitCtRecord(scratch);
      auto text = [&](int c, char* dst, int cap) {
        // A column that is absent or null leaves the empty text set by CtDbInitCtRecord.
        if (c < cols && !*res[c].pIsNull)
          CtCopy(dst, cap, static_cast<const char*>(res[c].pBuffer));
      };
      // The type is set by hand because the comparison chooses its rules by it.
      scratch->recordType = (CtRecordType)dstType;
      // The numbers are column positions of "select *". A change in the column order of the tables
      // must be followed here, or wrong fields are compared.
      text(16, scratch->szFirstName, 151);
      text(17, scratch->szLastName, 151);
      text(18, scratch->szDisplayName, 151);
      text(20, scratch->szNickName, 151);
      text(24, scratch->phoneInfo[0].szNumber, 42);
      text(26, scratch->phoneInfo[1].szNumber, 42);
      text(36, scratch->szEMail[0], 301);
      match = sameContact();
    }
    if (rows > 0) Db2StmtClearRow(h);
    Db2StmtDestroy(h);
    Db2Commit();
  } else {
    const char* number = nullptr;
    for (const CtPhoneInfo& p : gOriCtRecord.phoneInfo)
      if (number == nullptr && !CtIsEmpty(p.szNumber)) number = p.szNumber;
    if (number == nullptr) {
      CT_FREE(scratch);
      return nullptr;
    }
    char quoted[83], keyText[22];
    // The number passes through the same kind of key conversion that the snum0 column is searched
    // by, and is quoted last, so that the quoting is not cut or altered by the key step.
    CtSvcConvQueryString(number, quoted);
    CtMakeNumberKey(quoted, keyText);
    char q[45];
    CtQuoteApostrophes(keyText, q, sizeof q);
    int rc = Db2Query("select * from %s where snum0='%s' and devtype=%d", table, q, (int)dstType);
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "CtDbCtCheckDuplicateAndGetRecord(): Find Query() Error :  %s:%d\n",
                     __FILE__, __LINE__);
      CT_FREE(scratch);
      return nullptr;
    }
    for (int k = 0; k < rc && !match; k++) {
      CtDbInitCtRecord(scratch);
      if (CtDbCtGetNextRecord(scratch) < 0) {
        SysDebugPrintf(CT_ERR,
                       "CtDbCtCheckDuplicateAndGetRecord(): CtDbCtGetNextRecord() Error :  %s:%d\n",
                       __FILE__, __LINE__);
        failed = TRUE;
        break;
      }
      match = sameContact();
    }
    Db2ClearRow();
    Db2Commit();
  }
  CT_FREE(scratch);
  // A row that could not be read counts like a match, since without it a duplicate cannot be ruled
  // out.
  return match || failed ? nullptr : &gOriCtRecord;
}

// Tells whether a stored contact has no "?" in its numbers. A contact that cannot be read also
// gives FALSE. The call overwrites gOriCtRecord, so a record obtained from
// CtDbCtCheckDuplicateAndGetRecord must be used or copied before it.
BOOL CtDbCtCheckCorrectNumber(int key, CtRecordType type) {
  ASSERT_TEXT(key >= 0, "key >= 0");
  if (!ReadSource(key, type, "CtDbCtCheckCorrectNumber(): CtDbCtGetNextRecord() Error :  %s:%d\n"))
    return FALSE;
  return !HasWildcard(&gOriCtRecord);
}
