// USIM phonebook entries: the description of the phonebook sets read from
// EF PBR, the pass that asks the descriptions of every linked file of the
// first set (and the ADN files of the second and third set), the reading
// of every used ADN record and, entry type after entry type, of its linked
// records (IAP, GRP, additional numbers, second name, e-mail) into the
// phonebook state, and at the end the copy of the records into the contact
// database in batches of 50 on the timer "LoadSIMPhonebook".
//
// Runs inside CtSimEventCallback while the running file is ADN on a USIM,
// with gCtUsimAdnIndex naming the entry type being processed.
//
// Relies on the card access, the coding, the phonebook state, the digests
// and the loading steps.
#include <cstdio>
#include <cstring>

#include "CtSimInternal.h"
#include "EventMgr.h"
#include "TimeMgr.h"

namespace {

constexpr int kBatch = 50;

// Flags of the information pass kept between its answers.
BOOL bExistLineByIndex = FALSE;
BOOL bReadADN1FileInfo = FALSE;
BOOL bReadADN2FileInfo = FALSE;

// The reading order of the ADN pass.
constexpr int kReadOrder[] = {CT_SIM_ENTRY_ADN,  CT_SIM_ENTRY_IAP,  CT_SIM_ENTRY_GRP,
                              CT_SIM_ENTRY_ANR,  CT_SIM_ENTRY_ANRA, CT_SIM_ENTRY_ANRB,
                              CT_SIM_ENTRY_ANRC, CT_SIM_ENTRY_SNE,  CT_SIM_ENTRY_EMAIL};

int EntryOfTag(UINT8 tag, int* pAnrSeen) {
  switch (tag) {
    case SIM_PBOOK_ENTRY_ADN:
      return CT_SIM_ENTRY_ADN;
    case SIM_PBOOK_ENTRY_IAP:
      return CT_SIM_ENTRY_IAP;
    case SIM_PBOOK_ENTRY_EXT1:
      return CT_SIM_ENTRY_EXT1;
    case SIM_PBOOK_ENTRY_SNE:
      return CT_SIM_ENTRY_SNE;
    case SIM_PBOOK_ENTRY_ANR:
      if (*pAnrSeen >= CT_SIM_ANR_FILE_MAX) return -2;  // a fifth ANR file is not kept
      return CT_SIM_ENTRY_ANR + (*pAnrSeen)++;
    case SIM_PBOOK_ENTRY_PBC:
      return CT_SIM_ENTRY_PBC;
    case SIM_PBOOK_ENTRY_GRP:
      return CT_SIM_ENTRY_GRP;
    case SIM_PBOOK_ENTRY_AAS:
      return CT_SIM_ENTRY_AAS;
    case SIM_PBOOK_ENTRY_GAS:
      return CT_SIM_ENTRY_GAS;
    case SIM_PBOOK_ENTRY_UID:
      return CT_SIM_ENTRY_UID;
    case SIM_PBOOK_ENTRY_EMAIL:
      return CT_SIM_ENTRY_EMAIL;
    case SIM_PBOOK_ENTRY_CCP1:
      return CT_SIM_ENTRY_CCP1;
    default:
      return -1;
  }
}

BOOL TwoSets() { return gbCtSupportPhonebookSet2 && pCtSimState->phonebookSetCount > 1; }

// The file of the entry type is in use (named by the first set, has records).
BOOL InUse(int e) { return CtSimEntryPresent(e) && gCtUsimAdnFileInfo[e].bUsed; }

// Records the linked files of entry type e may hold over the sets.
INT32 LinkedLimit(int e) {
  const INT32 count = gCtUsimAdnFileInfo[e].recordCnt;
  return TwoSets() ? count * pCtSimState->phonebookSetCount : count;
}

void EndInformationPass() {
  bReadADN1FileInfo = bReadADN2FileInfo = FALSE;
  if (!bExistLineByIndex) {
    gCtDontUseIapFile = TRUE;
    gCtSimFileInfo[CT_SIM_IAP].bUsed = FALSE;
    gCtPbrInfo[0].entry[CT_SIM_ENTRY_IAP].bPresent = FALSE;
  }
  bExistLineByIndex = FALSE;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  CtSimStateInfo& st = *pCtSimState;
  for (int e = CT_SIM_ENTRY_ADN; e <= CT_SIM_ENTRY_EXT1; e++)
    if (InUse(e)) st.usimAdnCount += gCtUsimAdnFileInfo[e].recordCnt;
  st.usimAdnCount += gCtUsimAdnFileInfo[CT_SIM_ENTRY_ADN].recordCnt;
  if (gCtGetSimFileInfoCallback != nullptr)
    gCtGetSimFileInfoCallback(CT_SIM_ADN, gCtUsimAdnFileInfo, TRUE);
}

// The EXT1 record named by an ext1RecordId, -1 when none.
INT32 Ext1Of(UINT8 id) {
  if (id == 0 || id == 0xFF || id > gCtSimFileInfo[CT_SIM_EXT1].recordCnt) return -1;
  return id - 1;
}

// Records the owner of an EXT1 record read with an ADN or ANR record.
INT32 NoteExt1(UINT8 id, int entryType, INT32 x) {
  const INT32 ext = Ext1Of(id);
  CtSimExt1Entry* u = CtSimExt1At(ext);
  if (u != nullptr && u->bUsed) {
    u->entryType = entryType;
    u->owner = x;
  }
  return ext;
}

// Appends the digits of an owned EXT1 record to a number (at most 41 characters).
void AppendExt1(char* number, INT32 ext, int entryType, INT32 owner) {
  CtSimExt1Entry* u = CtSimExt1At(ext);
  if (u == nullptr || !u->bUsed || u->szDigits[0] == '\0') return;
  u->owner = owner;
  u->entryType = entryType;
  CtSimAppendDigits(number, u->szDigits);
}

// Decodes a dialling number of a record (name, number, international).
void DecodeDialNumber(const SimDialingNumberInfo& dn, _tagXDN* x) {
  if (dn.alphaId_len != 0)
    _CtSimDecodeAlpha(reinterpret_cast<const UINT8*>(dn.szAlphaID), (INT32)dn.alphaId_len,
                      x->szName, sizeof x->szName);
  const int n = dn.diallingnumLen >= 1 && dn.diallingnumLen <= 20 ? (int)dn.diallingnumLen : 41;
  std::memset(x->szPhoneNumber, 0, sizeof x->szPhoneNumber);
  for (int i = 0; i < n && i < 20 && dn.diallingNum[i] != '\0'; i++)
    x->szPhoneNumber[i] = dn.diallingNum[i];
  if (dn.typeOfNumber == SIM_TON_INTERNATIONAL &&
      !__CtSimConv2InternationalSString(x->szPhoneNumber))
    x->bInternational = TRUE;
}

// The linked-record index of ADN record x for an IAP-linked entry type.
INT32 IapLinkOf(INT32 x, int e) {
  const int pos = CtSimIapPositionOf(e);
  if (pos < 0 || x < 0 || x >= CT_SIM_ADN_RECORD_MAX) return -1;
  return gCtUsimIapRecordNumber[x][pos];
}

void SetLink(INT32* pLinkByRecord, INT32* pRecordIndex, int e, INT32 x) {
  if (CtSimIsIapLinked(e)) {
    *pLinkByRecord = 0;
    *pRecordIndex = IapLinkOf(x, e);
  } else {
    *pLinkByRecord = 1;
    *pRecordIndex = x;
  }
}

// Decodes the answer of entry type e for ADN record x into the shared record.
void DecodeLinked(int e, INT32 x, SimReadFileCnfData* cnf) {
  CtSimRecord& r = gCtSimRecord;
  const SimFileData& d = cnf->fileData;
  switch (e) {
    case CT_SIM_ENTRY_ADN: {
      CtSimClearRecord(&r);
      r.index = x;
      r.xdnRecord.index = x;
      r.xdnRecord.simFileID = CT_SIM_ADN;
      DecodeDialNumber(d.adn, &r.xdnRecord);
      r.xdnRecord.bUsed = d.adn.bUsed ? 1 : 0;
      const INT32 ext = NoteExt1(d.adn.ext1RecordId, CT_SIM_ENTRY_ADN, x);
      if (x < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[x] = ext;
      r.xdnRecord.extIndex = ext;
      break;
    }
    case CT_SIM_ENTRY_PBC:
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: SIM_EVENT_READ_FILE CT_SIM_ENTRY_PBC "
                     "simPbcInfo.bPhonebookIsHidden=%d, simPbcInfo.bUsed=%d, "
                     "simPbcInfo.efDirRecordNumber=%x, simPbcInfo.entryControlInfo=%x\n",
                     d.pbc.bPhonebookIsHidden, d.pbc.bUsed, d.pbc.efDirRecordNumber,
                     d.pbc.entryControlInfo);
      r.bHidden = d.pbc.bPhonebookIsHidden;
      break;
    case CT_SIM_ENTRY_GRP: {
      std::memset(&r.grpRecord, 0, sizeof r.grpRecord);
      r.grpRecord.count = d.grp.groupNameIDCount;
      int len = gCtUsimAdnFileInfo[CT_SIM_ENTRY_GRP].recordLen;
      if (len > 10) len = 10;
      for (int i = 0; i < len; i++) {
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: SIM_EVENT_READ_FILE CT_SIM_ENTRY_GRP i=%d, "
                       "simGrpInfo.groupNameID[i]=%x\n",
                       i, d.grp.groupNameID[i]);
        const int g = d.grp.groupNameID[i];
        if (g >= 1 && g <= CT_SIM_GROUP_MAX) r.grpRecord.bMember[g - 1] = 1;
      }
      break;
    }
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC: {
      CtSimAnrRecord& a = r.anrRecord[e - CT_SIM_ENTRY_ANR];
      std::memset(&a, 0, sizeof a);
      a.aasIndex = -1;
      a.extIndex = -1;
      const SimPBookANRInfo& anr = d.anr;
      if (anr.bUsed == 1) {
        char number[42] = {};
        const int n = anr.additionalNumberLen >= 1 && anr.additionalNumberLen <= 20
                          ? anr.additionalNumberLen
                          : 41;
        for (int i = 0; i < n && i < 20 && anr.szAdditionalNumber[i] != '\0'; i++)
          number[i] = anr.szAdditionalNumber[i];
        const int id = anr.additionalNumberID;
        a.aasIndex = id >= 1 && id <= pCtSimState->usimCommonInfo.aasInfo.recordCnt ? id - 1 : -1;
        if (anr.ton == SIM_TON_INTERNATIONAL && !__CtSimConv2InternationalSString(number)) {
          std::snprintf(a.szNumber, sizeof a.szNumber, "+%s", number);
          a.bInternational = 1;
        } else {
          CtSimCopy(a.szNumber, sizeof a.szNumber, number);
        }
        a.bUsed = 1;
        a.extIndex = NoteExt1(anr.ext1RecordID, e, x);
      }
      SetLink(&a.bLinkByRecord, &a.recordIndex, e, x);
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: SIM_EVENT_READ_FILE CT_SIM_ENTRY_ANR gCtUsimAdnIndex=%d, "
                     "simAnrInfo.adnSFI=%x, simAnrInfo.adnRecordFID=%x\n",
                     e, anr.adnSFI, anr.adnRecordFID);
      break;
    }
    case CT_SIM_ENTRY_SNE:
    case CT_SIM_ENTRY_EMAIL: {
      const BOOL email = e == CT_SIM_ENTRY_EMAIL;
      CtSimTextRecord& t = email ? r.emailRecord : r.sneRecord;
      std::memset(&t, 0, sizeof t);
      const UINT32 len = email ? d.email.emailLen : d.sne.secondNameAlphaIDLen;
      const char* alpha = email ? d.email.szEmail : d.sne.szSecondNameAlphaID;
      t.bUsed = email ? d.email.bUsed : d.sne.bUsed;
      if (len != 0) {
        INT32 max = gCtUsimAdnFileInfo[e].recordLen - (CtSimIsIapLinked(e) ? 2 : 0);
        const INT32 cut = (INT32)len < max || max <= 0 ? (INT32)len : max;
        _CtSimDecodeAlpha(reinterpret_cast<const UINT8*>(alpha), cut, t.szText, sizeof t.szText);
      }
      SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.bUsed : %d\n", t.bUsed);
      if (!email) {
        SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.fileID : %x\n", d.sne.fileID);
        SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.secondNameAlphaIDLen : %d\n",
                       (int)d.sne.secondNameAlphaIDLen);
        SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.szSecondNameAlphaID : %s\n",
                       t.szText);
        SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.adnSFI : %x\n", d.sne.adnSFI);
        SysDebugPrintf(CT_SIM_CODE, "\tCT_SIM_ENTRY_SNE simSneInfo.adnRecordNumber : %d\n",
                       d.sne.adnRecordNumber);
      }
      SetLink(&t.bLinkByRecord, &t.recordIndex, e, x);
      break;
    }
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: SysNeverGetHere gCtUsimAdnIndex=%d\n", e);
      break;
  }
}

// Copies the IAP record of ADN record x into the shared record and the rows.
void DecodeIap(INT32 x, const SimPBookIAPInfo& iap) {
  CtSimRecord& r = gCtSimRecord;
  const CtPbrInfo& set0 = gCtPbrInfo[0];
  r.index = x;
  r.iapRecord.count = set0.iapCount;
  for (INT32& v : r.iapRecord.index) v = -1;
  if (x < 0 || x >= CT_SIM_ADN_RECORD_MAX) return;
  for (INT32& v : gCtUsimIapRecordNumber[x]) v = -1;
  INT32 n = x + 1;
  const int set = CtSimSetOfRecord(&n);
  for (int i = 0; i < set0.iapCount && i < CT_SIM_IAP_FILE_MAX; i++) {
    int number = iap.entryRecordNumber[i] == 0xFF ? 0 : iap.entryRecordNumber[i];
    SysDebugPrintf(
        CT_SIM_CODE,
        "CtSimEventCallback: SIM_EVENT_READ_FILE CT_SIM_ENTRY_IAP currentIndex(%d) i(%d) "
        "simIapInfo.entryRecordNumber[i]=%d\n",
        (int)x, i, number);
    const int e = set0.iapOrder[i];
    INT32 f = number - 1;
    if (TwoSets() && set > 0 && set < CT_SIM_PBR_SET_MAX && !gCtPbrInfo[set].entry[e].bShared)
      f = number == 0 ? -1 : number + set * gCtUsimAdnFileInfo[e].recordCnt - 1;
    if (CtSimIsAnrEntry(e)) {
      r.anrRecord[e - CT_SIM_ENTRY_ANR].recordIndex = f;
    } else if (e == CT_SIM_ENTRY_SNE) {
      r.sneRecord.recordIndex = f;
    } else if (e == CT_SIM_ENTRY_EMAIL && CtSimIapPositionOf(e) == i) {
      r.emailRecord.recordIndex = f;
    }
    r.iapRecord.index[i] = f;
    gCtUsimIapRecordNumber[x][i] = f;
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventCallback: CT_SIM_ENTRY_IAP index=%d,entryType=%s, "
                   "gCtSimRecord.xdnRecord.index=%d, \n",
                   i, CtSimEntryName(e), (int)r.xdnRecord.index);
  }
  __CtSimLoadUsimEntryData(CT_SIM_ENTRY_IAP, x, &r);
}

// Whether ADN record y has a record of entry type e to read.
BOOL Readable(int e, INT32 y) {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  if (adn.pSimRecordInfo == nullptr || y >= adn.recordCount || adn.pSimRecordInfo[y].bUsed != 1)
    return FALSE;
  if (e == CT_SIM_ENTRY_ADN) return TRUE;
  if (CtSimIsIapLinked(e)) {
    const INT32 f = IapLinkOf(y, e);
    if (e == CT_SIM_ENTRY_ANR)
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: !!! gCtCurrentIndex=%d gRecordCnt=%d "
                     "pCtSimState->phonebookSetCount=%d bShareA9TypFile=%d bUsedTheA9TypeFile=%d\n",
                     (int)y, (int)gRecordCnt, (int)pCtSimState->phonebookSetCount,
                     (int)gCtPbrInfo[1].entry[e].bShared, (int)(f >= 0));
    return f >= 0 && f < LinkedLimit(e);
  }
  const int present = CtSimPresentIndexOf(e);
  if (present >= 0 && pCtSimState->usimSetInfo.recordPresent[present][y] != 1) return FALSE;
  if (y >= LinkedLimit(e)) {
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventCallback: Index(%d) is larger than total count(%d) - File : %d \n",
                   (int)y, (int)LinkedLimit(e), e);
    return FALSE;
  }
  return TRUE;
}

// The next (entry type, record) to read after entry type e, record x; FALSE at the end.
BOOL NextRead(int e, INT32 x, int* pEntry, INT32* pRecord) {
  const INT32 count = pCtSimState->simInfo[CT_SIM_ADN].recordCount;
  int pos = 0;
  while (pos < (int)(sizeof kReadOrder / sizeof kReadOrder[0]) && kReadOrder[pos] != e) pos++;
  INT32 from = x + 1;
  for (; pos < (int)(sizeof kReadOrder / sizeof kReadOrder[0]); pos++) {
    const int t = kReadOrder[pos];
    const BOOL usable =
        t == CT_SIM_ENTRY_ADN || (InUse(t) && !(t == CT_SIM_ENTRY_IAP && gCtDontUseIapFile));
    if (usable)
      for (INT32 y = from; y < count; y++) {
        if (Readable(t, y)) {
          *pEntry = t;
          *pRecord = y;
          return TRUE;
        }
      }
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventHandler:total time to change usim pb file to read!!!(%d) "
                   "gCtUsimAdnIndex=%s %s\n",
                   (int)(TmGetElapsedTime() - gCtSimAccessTime), CtSimEntryName(t),
                   usable ? "used" : "not used");
    from = 0;
  }
  return FALSE;
}

void CountProgress(int e, INT32 x) {
  CtSimStateInfo& st = *pCtSimState;
  INT32 done = 0;
  const INT32 adnCount = gCtUsimAdnFileInfo[CT_SIM_ENTRY_ADN].recordCnt;
  // Every entry type numbered before e whose file is in use counts, those
  // the pass never reads (PBC, UID) included, as usimAdnCount holds them.
  for (int t = CT_SIM_ENTRY_ADN; t < e; t++) {
    if (t != CT_SIM_ENTRY_ADN && !InUse(t)) continue;
    done += CtSimIsIapLinked(t) ? adnCount : gCtUsimAdnFileInfo[t].recordCnt;
  }
  if (TwoSets()) done = done * st.phonebookSetCount + st.set2RecordCount;
  st.usimAdnLoaded = done + x + 1;
}

// Mirrors the ADN records from `start` in batches; returns TRUE when a
// timer carries on, with *pLast the last record walked.
BOOL CopyBatches(INT32 start, HTimer hTimer, INT32* pLast) {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  int used = 0;
  INT32 i = start;
  *pLast = adn.recordCount - 1;
  for (; i < adn.recordCount; i++) {
    pCtSimState->usimAdnLoaded++;
    if (adn.pSimRecordInfo == nullptr || adn.pSimRecordInfo[i].bUsed == 0) {
      if (i == adn.recordCount - 1 && used > 0) CtSimEventHandler(CT_ADD_ADN_RECORDS, start);
      continue;
    }
    if (++used == kBatch) {
      CtSimEventHandler(CT_ADD_ADN_RECORDS, start);
      if (i + 1 < adn.recordCount) {
        HTimer h = hTimer;
        if (h == INVALID_HOBJ) {
          h = WmCreateTimer("LoadSIMPhonebook");
          if (h == INVALID_HOBJ) {
            NEVER_GET_HERE();
            *pLast = i;
            return FALSE;
          }
        } else {
          WmCancelTimer(h);
        }
        WmStartTimer(h, 1, _CtDbOpTimeOut, (ULONG)i);
        return TRUE;
      }
      *pLast = i;
      return FALSE;
    }
    if (i == adn.recordCount - 1) CtSimEventHandler(CT_ADD_ADN_RECORDS, start);
  }
  return FALSE;
}

}  // namespace

void _CtSimEndAdnPass() {
  gCtCurrentIndex = 0;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler:total time to finish reading adn usim!!!(%d)\n",
                 (int)(TmGetElapsedTime() - gCtSimAccessTime));
  gCtSimAccessTime = TmGetElapsedTime();
  _CtDbCtIntialGrpMembersInfo();
  if (_CtSvcIsSameSHA1()) {
    CtSimEventHandler(CT_USIM_ADN_PASS_DONE, -1);
    return;
  }
  _CtSvcSetSHA1();
  _CtDbInitSim();
  // The walk of the copy counts on after the reads (usimAdnCount holds the
  // ADN records once more for it).
  INT32 last = -1;
  if (CopyBatches(0, INVALID_HOBJ, &last)) return;
  CtSimEventHandler(CT_USIM_ADN_PASS_DONE, last);
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: total time: add SIM to EmDB = %d\n",
                 (int)(TmGetElapsedTime() - gCtSimAccessTime));
}

// ---- Phonebook sets ----

void _CtSimReadPbrRecord(INT32 r, const SimPBookPBRInfo& pbr) {
  if (r < 0 || r >= CT_SIM_PBR_SET_MAX) return;
  pCtSimState->usimCommonInfo.pbrRecord[r] = pbr;
  CtPbrInfo d;
  std::memset(&d, 0, sizeof d);
  d.entryCount = pbr.totalEntryCount;
  // The first set's entries as the PBR lists them, for the position queries.
  CtUsimCommonInfo& common = pCtSimState->usimCommonInfo;
  if (r == 0) common.pbrEntryCount = 0;
  int anrSeen = 0;
  for (int i = 0; i < pbr.totalEntryCount && i < SIM_PBR_ENTRY_MAX; i++) {
    const SimPBookEntryInfo& src = pbr.entry[i];
    const int e = EntryOfTag(src.entryType, &anrSeen);
    if (e == -2) continue;
    if (e < 0) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: usimPbrInfo.entry[i].entryType=%d, i=%d\n",
                     src.entryType, i);
      gbCtErrorUsimPhonebook = TRUE;
      if (gCtGetSimFileInfoCallback != nullptr)
        gCtGetSimFileInfoCallback(CT_SIM_PBR, &gCtSimFileInfo[CT_SIM_PBR], FALSE);
      NEVER_GET_HERE();
      return;
    }
    CtPbrEntry& dst = d.entry[e];
    dst.bSFIPresent = src.bSFIPresent;
    dst.shortFileID = (INT8)src.shortFileID;
    dst.entryType = (INT8)e;
    dst.linkType = src.linkType;
    dst.bPresent = TRUE;
    dst.bShared = FALSE;
    if (src.linkType == SIM_PBOOK_LINK_BY_INDEX && d.iapCount < CT_SIM_IAP_FILE_MAX)
      d.iapOrder[d.iapCount++] = (INT8)e;
    if (CtSimIsAnrEntry(e)) d.anrCount++;
    if (r == 0 && common.pbrEntryCount < SIM_PBR_ENTRY_MAX)
      common.pbrEntry[common.pbrEntryCount++] = {(INT8)e, src.linkType};
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: bShortFileIDPresent=%d,entryType=%s, \n",
                   src.bSFIPresent, CtSimEntryName(e));
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: shortFileID=%d, \n", src.shortFileID);
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: linkType=%d, \n", src.linkType);
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: fileID=%x, \n", src.fileID);
  }
  CtSimStateInfo& st = *pCtSimState;
  if (r == 1 && pbr.bUsed) {
    gbCtSupportPhonebookSet2 = TRUE;
    st.phonebookSetCount = 2;
    static const int kShareable[] = {CT_SIM_ENTRY_SNE,  CT_SIM_ENTRY_ANR,  CT_SIM_ENTRY_ANRA,
                                     CT_SIM_ENTRY_ANRB, CT_SIM_ENTRY_ANRC, CT_SIM_ENTRY_EMAIL};
    for (int e : kShareable) {
      CtPbrEntry& mine = d.entry[e];
      const CtPbrEntry& first = gCtPbrInfo[0].entry[e];
      if (mine.bPresent && mine.linkType == SIM_PBOOK_LINK_BY_INDEX && first.bPresent &&
          mine.shortFileID == first.shortFileID) {
        mine.bShared = TRUE;
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: short file id of %s is same as %d between two "
                       "phonebook set\n",
                       CtSimEntryName(e), first.shortFileID);
      }
    }
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: gbCtSupportPhonebookSet2 = TRUE \n");
  } else if (pbr.bUsed) {
    st.phonebookSetCount = r + 1;
  }
  gCtPbrInfo[r] = d;
  if (gCtSimRecordCallback != nullptr)
    gCtSimRecordCallback(CT_SIM_PBR, CT_CALLBACK_READ_SIM_RECORD, r, &gCtPbrInfo[r], TRUE);
}

// ---- Information pass ----

void _CtSimUsimInformationPass(const CtSimFileInfo& fi) {
  CtSimStateInfo& st = *pCtSimState;
  CtSimFileInfoCallback cb = gCtGetSimFileInfoCallback;
  if (bReadADN2FileInfo) {
    st.set3RecordCount = fi.recordCnt;
    EndInformationPass();
    return;
  }
  if (bReadADN1FileInfo) {
    st.set2RecordCount = fi.recordCnt;
    if (st.phonebookSetCount >= 3 && cb != nullptr) {
      bReadADN2FileInfo = TRUE;
      if (__CtSimGetADNxFileInfo(cb, 2)) return;
    }
    EndInformationPass();
    return;
  }
  const int e = gCtUsimAdnIndex;
  if (e < 0 || e >= CT_SIM_ENTRY_COUNT) return;
  if (e == CT_SIM_ENTRY_ADN) gCtDontUseIapFile = FALSE;
  gCtUsimAdnFileInfo[e] = fi;
  if (!fi.bUsed) gCtPbrInfo[0].entry[e].bPresent = FALSE;
  if (e >= CT_SIM_ENTRY_ANR && e <= CT_SIM_ENTRY_EMAIL && CtSimIsIapLinked(e))
    bExistLineByIndex = TRUE;
  if (e == CT_SIM_ENTRY_ADN) {
    gCtSimFileInfo[CT_SIM_ADN] = fi;
    gRecordCnt = st.phonebookSetCount >= 2 ? fi.recordCnt * st.phonebookSetCount : fi.recordCnt;
  } else if (e == CT_SIM_ENTRY_IAP) {
    gCtSimFileInfo[CT_SIM_IAP].recordLen = fi.recordLen;
  } else if (e == CT_SIM_ENTRY_PBC) {
    gCtSimFileInfo[CT_SIM_PBC].recordLen = fi.recordLen;
  } else if (e == CT_SIM_ENTRY_EXT1) {
    gCtSimFileInfo[CT_SIM_EXT1].recordLen = fi.recordLen;
    gCtSimFileInfo[CT_SIM_EXT1].recordCnt = fi.recordCnt;
  }
  for (int n = e + 1; n <= CT_SIM_ENTRY_EXT1; n++)
    if (gCtPbrInfo[0].entry[n].bPresent) {
      gCtUsimAdnIndex = n;
      if (CtSimGetFileInfo(CT_SIM_ADN, cb)) return;
      gCtPbrInfo[0].entry[n].bPresent = FALSE;
    }
  gCtUsimAdnIndex = CT_SIM_ENTRY_EXT1_ANR;
  if ((st.phonebookSetCount == 2 || st.phonebookSetCount == 3) && cb != nullptr) {
    bReadADN1FileInfo = TRUE;
    if (__CtSimGetADNxFileInfo(cb, 1)) return;
  }
  EndInformationPass();
}

// ---- ADN reading loop ----

void _CtSimUsimAdnRead(SimReadFileCnfData* cnf) {
  const int e = gCtUsimAdnIndex;
  const INT32 x = gCtCurrentIndex;
  if (e == CT_SIM_ENTRY_IAP) {
    DecodeIap(x, cnf->fileData.iap);
  } else {
    DecodeLinked(e, x, cnf);
    __CtSimLoadUsimEntryData(e, x, &gCtSimRecord);
  }
  CountProgress(e, x);
  int next = e;
  INT32 y = -1;
  if (NextRead(e, x, &next, &y)) {
    gCtUsimAdnIndex = next;
    if (e == CT_SIM_ENTRY_ADN && next == CT_SIM_ENTRY_ADN)
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: !!!  gCtUsimAdnIndex == CT_SIM_ENTRY_ADN "
                     "gCtCurrentIndex=%d\n",
                     (int)y);
    if (next != e)
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: gCtUsimAdnFileInfo[gCtUsimAdnIndex].bUsed = %d "
                     "gCtUsimAdnIndex = %d \n",
                     gCtUsimAdnFileInfo[next].bUsed, next);
    CtSimReadRecord(CT_SIM_ADN, y, gCtSimRecordCallback);
    return;
  }
  _CtSimEndAdnPass();
}

void _CtDbOpTimeOut(HTimer hTimer, ULONG startIndex) {
  INT32 last = -1;
  if (CopyBatches((INT32)startIndex + 1, hTimer, &last)) return;
  // A USIM's copy is told twice: once for the copy, once for the loading as a whole.
  for (int i = CtSimIsUsim() ? 0 : 1; i < 2; i++)
    SysDebugPrintf(CT_SIM_CODE, "__CtDbOpTimeOut: total time: add SIM to EmDB = %d\n",
                   (int)(TmGetElapsedTime() - gCtSimAccessTime));
  WmDeleteTimer(hTimer);
  CtSimEventHandler(CT_USIM_ADN_PASS_DONE, last);
}

// ---- Storing a linked record ----

void __CtSetIapInfo2GlobalCtSimRecord(INT32 index) {
  if (index < 0 || index >= CT_SIM_ADN_RECORD_MAX) return;
  CtSimRecord& r = gCtSimRecord;
  const CtPbrInfo& set0 = gCtPbrInfo[0];
  BOOL emailSeen = FALSE;
  for (int i = 0; i < set0.iapCount && i < CT_SIM_IAP_FILE_MAX; i++) {
    const int e = set0.iapOrder[i];
    const INT32 v = gCtUsimIapRecordNumber[index][i];
    if (CtSimIsAnrEntry(e)) {
      r.anrRecord[e - CT_SIM_ENTRY_ANR].recordIndex = v;
      r.anrRecord[e - CT_SIM_ENTRY_ANR].bLinkByRecord = 0;
    } else if (e == CT_SIM_ENTRY_SNE) {
      r.sneRecord.recordIndex = v;
      r.sneRecord.bLinkByRecord = 0;
    } else if (e == CT_SIM_ENTRY_EMAIL && !emailSeen) {
      emailSeen = TRUE;
      r.emailRecord.recordIndex = v;
      r.emailRecord.bLinkByRecord = 0;
    }
    SysDebugPrintf(CT_SIM_CODE,
                   "__CtSetIapInfo2GlobalCtSimRecord: SIM_EVENT_READ_FILE CT_SIM_ENTRY_IAP "
                   "index(%d) i(%d) gCtUsimIapRecordNumber[index][i]=%d\n",
                   (int)index, i, (int)v);
  }
}

BOOL __CtSimLoadUsimEntryData(int entryType, INT32 index, const CtSimRecord* rec) {
  if (rec == nullptr || index < 0 || index >= CT_SIM_ADN_RECORD_MAX) return FALSE;
  CtSimStateInfo& st = *pCtSimState;
  CtUsimSetInfo& u = st.usimSetInfo;
  switch (entryType) {
    case CT_SIM_ENTRY_ADN: {
      CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
      if (adn.pSimRecordInfo == nullptr || index >= adn.recordCount) return TRUE;
      _tagXDN& x = adn.pSimRecordInfo[index];
      std::memcpy(&x, &rec->xdnRecord, sizeof x);
      if (x.extIndex >= 0) AppendExt1(x.szPhoneNumber, x.extIndex, CT_SIM_ENTRY_ADN, index);
      return TRUE;
    }
    case CT_SIM_ENTRY_IAP: {
      CtSimA8Record* a8 = CtSimEnsureA8Record(index);
      if (a8 == nullptr) {
        SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback: MemAlloc Failed\n");
        return FALSE;
      }
      std::memcpy(a8->iapIndex, rec->iapRecord.index, sizeof a8->iapIndex);
      return TRUE;
    }
    case CT_SIM_ENTRY_PBC:
    case CT_SIM_ENTRY_GRP: {
      CtSimA8Record* a8 = CtSimEnsureA8Record(index);
      if (a8 == nullptr) {
        SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback: MemAlloc Failed\n");
        return FALSE;
      }
      if (entryType == CT_SIM_ENTRY_PBC) {
        a8->bHidden = rec->bHidden;
      } else {
        a8->groupCount = rec->grpRecord.count;
        std::memcpy(a8->bMember, rec->grpRecord.bMember, sizeof a8->bMember);
      }
      return TRUE;
    }
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC: {
      const int k = entryType - CT_SIM_ENTRY_ANR;
      const CtSimAnrRecord& a = rec->anrRecord[k];
      const INT32 at = a.recordIndex;
      if (at < 0 || at >= CT_SIM_ADN_RECORD_MAX) return TRUE;
      if (a.szNumber[0] != '\0') {
        char number[42];
        CtSimCopy(number, sizeof number, a.szNumber);
        if (a.extIndex >= 0) AppendExt1(number, a.extIndex, entryType, index);
        if (!CtSimSetUsimText(&u.szAnr[k][at], number, 42)) {
          SysDebugPrintf(CT_SIM_CODE, "_CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
          return FALSE;
        }
        u.anrAasIndex[k][at] = a.aasIndex;
      } else if (a.bUsed) {
        CtSimSetUsimText(&u.szAnr[k][at], nullptr, 0);
        u.anrAasIndex[k][at] = -1;
      }
      return TRUE;
    }
    case CT_SIM_ENTRY_SNE:
    case CT_SIM_ENTRY_EMAIL: {
      const BOOL email = entryType == CT_SIM_ENTRY_EMAIL;
      const CtSimTextRecord& t = email ? rec->emailRecord : rec->sneRecord;
      if (t.recordIndex < 0 || t.recordIndex >= CT_SIM_ADN_RECORD_MAX) return TRUE;
      char** slot = email ? &u.szEmail[t.recordIndex] : &u.szSecondName[t.recordIndex];
      if (t.szText[0] != '\0') {
        if (!CtSimSetUsimText(slot, t.szText, (int)std::strlen(t.szText) + 1)) {
          SysDebugPrintf(CT_SIM_CODE, email ? "__CtSimRecordCallback: MemAlloc Failed\n"
                                            : "CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
          return FALSE;
        }
      } else if (t.bUsed) {
        CtSimSetUsimText(slot, nullptr, 0);
      }
      return TRUE;
    }
    default:
      NEVER_GET_HERE();
      return TRUE;
  }
}
