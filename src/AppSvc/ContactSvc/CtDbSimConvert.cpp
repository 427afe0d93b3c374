// SIM record conversion: a SIM record built from the cache (with the USIM
// texts, groups and IAP row of an ADN record), and the SIM record to be
// written to the card built from a contact, new or replacing a record the
// card holds, every text cut to what the card can hold and free linked
// records taken for the IAP-linked files.
//
// Relies on the phonebook state and the text helpers of the contacts
// service.
#include <cstring>

#include "CtSimInternal.h"

namespace {

int TargetFile(const CtRecord* c) {
  if (c->recordType == CT_RECORD_TYPE_FDN) return CT_SIM_FDN;
  if (c->recordType == CT_RECORD_TYPE_MSISDN) return CT_SIM_MSISDN;
  return CT_SIM_ADN;
}

int Min(int a, int b) { return a < b ? a : b; }

// Bytes a name of the file may take (UTF-8, three bytes a card character).
int NameBytes(int file) {
  const int len = pCtSimState->simInfo[file].recordLength - 14;
  return len <= 0 ? 0 : Min(3 * len, 120);
}

// Bytes a second name or e-mail may take.
int TextBytes(const CtSimFileInfo& f, int entryType) {
  const int l = CtSimIsIapLinked(entryType) ? 3 * f.recordLen - 6 : 3 * f.recordLen;
  return l <= 0 ? 0 : Min(l, CT_SIM_TEXT_SIZE - 1);
}

// A free extension record exists for the target file.
BOOL ExtensionFree(int file) {
  if (file == CT_SIM_FDN) {
    const CtSimExtInfo& e = pCtSimState->simInfo[CT_SIM_FDN].extInfo;
    return e.usedCount < e.recordCount;
  }
  if (file == CT_SIM_MSISDN && gCtSimFileInfo[CT_SIM_EXT5].recordCnt > 0) {
    for (INT32 i = 0; i < gCtSimFileInfo[CT_SIM_EXT5].recordCnt && i < CT_SIM_FILE_RECORD_MAX; i++)
      if (gCtUsedExt5[i] < 0) return TRUE;
    return FALSE;
  }
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  if (CtSimIsUsim()) return _CtGetExt1UsedCount() < u.ext1RecordCount;
  for (INT32 i = 0; i < gCtSimFileInfo[CT_SIM_EXT1].recordCnt && i < CT_SIM_FILE_RECORD_MAX; i++)
    if (gCtUsedExt1[i] < 0) return TRUE;
  return FALSE;
}

// Copies a number, a leading '+' kept out as the international flag, cut to `limit` digits.
void PutNumber(char out[42], INT32* pIntl, const char* number, int limit) {
  const BOOL plus = number[0] == '+';
  *pIntl = plus ? 1 : 0;
  CtCopy(out, limit + 1 < 42 ? limit + 1 : 42, number + (plus ? 1 : 0));
}

// The linked-record index of a text of an IAP-linked file of `recordCnt`
// records (the first set's): the record's own one, else the first free
// record of the contact's set k; -1 when none. The sets share a file by
// equal parts of it; a set's own file holds the indexes k × recordCnt on,
// as its IAP rows are read and written.
INT32 FreeLinked(int entryType, char* const* texts, INT32 recordCnt, int index, INT32 current) {
  if (current >= 0) return current;
  INT32 from = 0, to = recordCnt;
  const int sets = pCtSimState->phonebookSetCount;
  if (pCtSimState->bUsedPhonebookSet2 && sets > 1) {
    const INT32 perSet = pCtSimState->simInfo[CT_SIM_ADN].recordCount / sets;
    const INT32 k = perSet > 0 ? index / perSet : 0;
    const INT32 n = gCtPbrInfo[1].entry[entryType].bShared ? recordCnt / sets : recordCnt;
    from = k * n;
    to = (k + 1) * n;
  }
  for (INT32 i = from; i < to && i < CT_SIM_ADN_RECORD_MAX; i++)
    if (texts[i] == nullptr || texts[i][0] == '\0') return i;
  return -1;
}

void SetIapPosition(CtSimRecord* r, int entryType, INT32 value) {
  const int pos = CtSimIapPositionOf(entryType);
  if (pos >= 0 && pos < CT_SIM_IAP_FILE_MAX) r->iapRecord.index[pos] = value;
}

// A second name or e-mail placed in its record of the SNE or EMAIL file.
void PlaceText(CtSimRecord* r, CtSimTextRecord* t, int entryType, const CtSimFileInfo& f,
               char* const* texts, const char* text, int index) {
  if (text == nullptr || text[0] == '\0') {
    t->szText[0] = '\0';
    t->bUsed = 0;
    if (CtSimIsIapLinked(entryType)) {
      t->recordIndex = -1;
      SetIapPosition(r, entryType, -1);
    }
    return;
  }
  CtCopyUtf8(t->szText, TextBytes(f, entryType) + 1, text);
  t->bUsed = 1;
  if (CtSimIsIapLinked(entryType)) {
    t->bLinkByRecord = 0;
    t->recordIndex = FreeLinked(entryType, texts, f.recordCnt, index, t->recordIndex);
    SetIapPosition(r, entryType, t->recordIndex);
  } else {
    t->bLinkByRecord = 1;
    t->recordIndex = index;
  }
}

// Steps 5 to 8 of a USIM ADN record: second name, numbers, e-mail, groups.
void FillUsimParts(CtSimRecord* r, const CtRecord* c, int index, int firstNumber) {
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  CtUsimSetInfo& s = pCtSimState->usimSetInfo;
  if (CtSimEntryPresent(CT_SIM_ENTRY_IAP)) {
    r->iapRecord.bUsed = 1;
    r->iapRecord.count = gCtPbrInfo[0].iapCount;
  }
  if (u.sneFileInfo.bUsed)
    PlaceText(r, &r->sneRecord, CT_SIM_ENTRY_SNE, u.sneFileInfo, s.szSecondName, c->szNickName,
              index);
  int slot = firstNumber + 1;
  for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
    CtSimAnrRecord& a = r->anrRecord[k];
    const int e = CtSimAnrEntry(k);
    const BOOL usable = u.anrFileInfo[k].bUsed && CtSimEntryPresent(e);
    while (slot < CT_PHONE_COUNT_MAX && CtIsEmpty(c->phoneInfo[slot].szNumber)) slot++;
    if (!usable || slot >= CT_PHONE_COUNT_MAX) {
      a.szNumber[0] = '\0';
      a.bUsed = 0;
      a.aasIndex = -1;
      if (usable && CtSimIsIapLinked(e)) {
        a.recordIndex = -1;
        SetIapPosition(r, e, -1);
      }
      continue;
    }
    const CtPhoneInfo& p = c->phoneInfo[slot++];
    PutNumber(a.szNumber, &a.bInternational, p.szNumber, 2 * CT_SIM_NUMBER_LEN_MAX);
    a.aasIndex = p.usimPhoneType;
    a.bUsed = 1;
    if (CtSimIsIapLinked(e)) {
      a.bLinkByRecord = 0;
      a.recordIndex = FreeLinked(e, s.szAnr[k], u.anrFileInfo[k].recordCnt, index, a.recordIndex);
      SetIapPosition(r, e, a.recordIndex);
    } else {
      a.bLinkByRecord = 1;
      a.recordIndex = index;
    }
  }
  if (u.emailFileInfo.bUsed) {
    const char* mail = !CtIsEmpty(c->szEMail[0]) ? c->szEMail[0] : c->szEMail[1];
    PlaceText(r, &r->emailRecord, CT_SIM_ENTRY_EMAIL, u.emailFileInfo, s.szEmail, mail, index);
  }
  r->grpRecord.count = 0;
  for (int g = 0; g < CT_SIM_GROUP_MAX; g++) {
    r->grpRecord.bMember[g] = c->bJoinGroup[g] ? 1 : 0;
    r->grpRecord.count += r->grpRecord.bMember[g];
  }
}

}  // namespace

BOOL CtSimGetRecord(int fileID, int index, CtSimRecord* out) {
  if (!REQUIRE_TEXT(out != nullptr, "pSimRecord")) return FALSE;
  CtSimClearRecord(out);
  if (fileID < 0 || fileID >= CT_SIM_INFO_MAX) return FALSE;
  const CtSimInfo& f = pCtSimState->simInfo[fileID];
  if (f.pSimRecordInfo == nullptr || index < 0 || index >= f.recordCount) return FALSE;
  std::memcpy(&out->xdnRecord, &f.pSimRecordInfo[index], sizeof out->xdnRecord);
  out->index = index;
  out->xdnRecord.index = index;
  out->xdnRecord.simFileID = (INT8)fileID;
  for (CtSimAnrRecord& a : out->anrRecord) {
    a.aasIndex = -1;
    a.extIndex = -1;
    a.recordIndex = -1;
  }
  out->sneRecord.recordIndex = out->emailRecord.recordIndex = -1;
  if (fileID != CT_SIM_ADN || !CtSimIsUsim()) return TRUE;
  CtSimA8Record* a8 = pCtSimState->usimSetInfo.a8Record[index];
  if (a8 == nullptr) {
    a8 = CtSimEnsureA8Record(index);
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimGetRecord: CT_SIM_ENTRY_SNE pCtSimState->usimSetInfo.a8Record[index] == "
                   "NULL please check the reason index(%d)!!!!\n",
                   index);
    if (a8 == nullptr) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetRecord: MemAlloc Failed\n");
      return TRUE;
    }
  }
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  const CtUsimSetInfo& s = pCtSimState->usimSetInfo;
  // The record of a linked file: its own one, or the one its IAP row names.
  auto linked = [&](int e, INT32* pLink) -> INT32 {
    if (CtSimIsIapLinked(e)) {
      *pLink = 0;
      const int pos = CtSimIapPositionOf(e);
      return pos >= 0 ? a8->iapIndex[pos] : -1;
    }
    *pLink = 1;
    return index;
  };
  auto putText = [&](CtSimTextRecord& t, int e, char* const* texts) {
    t.recordIndex = linked(e, &t.bLinkByRecord);
    if (t.recordIndex >= 0 && t.recordIndex < CT_SIM_ADN_RECORD_MAX && texts[t.recordIndex]) {
      CtSimCopy(t.szText, sizeof t.szText, texts[t.recordIndex]);
      t.bUsed = t.szText[0] != '\0';
    }
  };
  if (u.sneFileInfo.bUsed) putText(out->sneRecord, CT_SIM_ENTRY_SNE, s.szSecondName);
  for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
    if (!u.anrFileInfo[k].bUsed) continue;
    CtSimAnrRecord& a = out->anrRecord[k];
    a.recordIndex = linked(CtSimAnrEntry(k), &a.bLinkByRecord);
    const INT32 ri = a.recordIndex;
    if (ri < 0 || ri >= CT_SIM_ADN_RECORD_MAX || s.szAnr[k][ri] == nullptr ||
        s.szAnr[k][ri][0] == '\0')
      continue;
    CtSimCopy(a.szNumber, sizeof a.szNumber, s.szAnr[k][ri]);
    a.aasIndex = s.anrAasIndex[k][ri];
    a.extIndex = _CtGetExt1Index(CtSimAnrEntry(k), index);
    a.bUsed = 1;
  }
  if (u.emailFileInfo.bUsed) putText(out->emailRecord, CT_SIM_ENTRY_EMAIL, s.szEmail);
  if (CtSimEntryPresent(CT_SIM_ENTRY_IAP)) {
    out->iapRecord.bUsed = 1;
    out->iapRecord.count = gCtPbrInfo[0].iapCount;
    std::memcpy(out->iapRecord.index, a8->iapIndex, sizeof out->iapRecord.index);
  } else {
    out->iapRecord.bUsed = 0;
  }
  out->grpRecord.count = a8->groupCount;
  std::memcpy(out->grpRecord.bMember, a8->bMember, sizeof out->grpRecord.bMember);
  out->bHidden = a8->bHidden;
  return TRUE;
}

void CtSimFillSimRecord(CtSimRecord* out, const CtRecord* c, int index) {
  if (!REQUIRE_TEXT(out != nullptr, "pSimRecord != NULL")) return;
  if (!REQUIRE_TEXT(c != nullptr, "pRecord != NULL")) return;
  const int file = TargetFile(c);
  const int limit = ExtensionFree(file) ? 2 * CT_SIM_NUMBER_LEN_MAX : CT_SIM_NUMBER_LEN_MAX;
  CtSimClearRecord(out);
  out->index = index;
  _tagXDN& x = out->xdnRecord;
  x.index = index;
  x.bUsed = 1;
  x.extIndex = -1;
  x.simFileID = (INT8)file;
  for (CtSimAnrRecord& a : out->anrRecord) {
    a.extIndex = -1;
    a.aasIndex = -1;
    a.recordIndex = -1;
  }
  out->sneRecord.recordIndex = out->emailRecord.recordIndex = -1;
  CtCopyUtf8(x.szName, NameBytes(file) + 1, c->szDisplayName);
  if (x.szName[0] == '\0') x.bUsed = 0;
  int first = -1;
  for (int i = 0; i < CT_PHONE_COUNT_MAX && first < 0; i++)
    if (!CtIsEmpty(c->phoneInfo[i].szNumber)) first = i;
  if (first >= 0) {
    PutNumber(x.szPhoneNumber, &x.bInternational, c->phoneInfo[first].szNumber, limit);
    x.bUsed = 1;
  }
  if (file != CT_SIM_ADN || !CtSimIsUsim()) return;
  FillUsimParts(out, c, index, first);
}

void CtSimReplaceRecord(CtSimRecord* out, const CtRecord* c, int index) {
  if (!REQUIRE_TEXT(out != nullptr, "pSimRecord != NULL")) return;
  if (!REQUIRE_TEXT(c != nullptr, "pRecord != NULL")) return;
  const int file = TargetFile(c);
  CtSimGetRecord(file, index, out);
  out->index = index;
  _tagXDN& x = out->xdnRecord;
  x.index = index;
  x.simFileID = (INT8)file;
  x.szName[0] = x.szPhoneNumber[0] = '\0';
  x.bInternational = 0;
  out->emailRecord.szText[0] = '\0';
  for (CtSimAnrRecord& a : out->anrRecord) a.szNumber[0] = '\0';
  std::memset(&out->grpRecord, 0, sizeof out->grpRecord);
  const int limit =
      x.extIndex >= 0 || ExtensionFree(file) ? 2 * CT_SIM_NUMBER_LEN_MAX : CT_SIM_NUMBER_LEN_MAX;
  CtCopyUtf8(x.szName, NameBytes(file) + 1, c->szDisplayName);
  x.bUsed = x.szName[0] != '\0' ? 1 : 0;
  if (!CtIsEmpty(c->phoneInfo[0].szNumber)) {
    PutNumber(x.szPhoneNumber, &x.bInternational, c->phoneInfo[0].szNumber, limit);
    x.bUsed = 1;
  }
  if (file != CT_SIM_ADN || !CtSimIsUsim()) return;
  FillUsimParts(out, c, index, 0);
}
