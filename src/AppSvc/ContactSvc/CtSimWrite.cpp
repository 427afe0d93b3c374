// SIM record writing: one update of the SIM device per call, built from the
// record kept in the shared record for the whole chain (an ADN, FDN or
// MSISDN record and its extension record; on a USIM the ADN record and
// each of its linked records, entry type by entry type; a group name or
// number type; the change counter). The SIM event handling writes the
// next record of the chain each time an update completes.
//
// Names are cut to what the card holds (the shared record keeps the cut
// text); numbers longer than 20 digits continue in an extension record.
//
// Relies on the coding, the file mapping, the module state and the SIM
// device.
#include <cstring>

#include "CtSimInternal.h"
#include "MemMgr.h"

namespace {

constexpr UINT8 kNoExt = 0xFF;

// Sizes of the records: a number of the shared record holds 41 digits and
// its NUL; the SIM device's dialling-number fields hold the 20 digits of a
// record without extension and their NUL, an extension record at most 20
// more. A dialling-number record is its alpha identifier followed by 14
// bytes (length, type, 10 number bytes, capability and extension ids); the
// identifier is cut at 40 bytes, a group or number-type name at 255. An
// EXT1 record is 13 bytes.
constexpr int kNumberSize = sizeof(_tagXDN::szPhoneNumber);
constexpr int kDialNumSize = sizeof(SimDialingNumberInfo::diallingNum);
constexpr int kAnrNumSize = sizeof(SimPBookANRInfo::szAdditionalNumber);
constexpr int kExtDigitsMax = CT_SIM_NUMBER_LEN_MAX;
constexpr int kDialRecordFixedLen = 14;
constexpr int kAlphaLenMax = 40;
constexpr int kXasAlphaLenMax = 255;
constexpr UINT32 kExt1RecordLen = 13;
static_assert(kNumberSize == 42 && kDialNumSize == CT_SIM_NUMBER_LEN_MAX + 1 &&
              kAnrNumSize == CT_SIM_NUMBER_LEN_MAX + 1);
static_assert(sizeof(SimExtInfo::extension) >= kExtDigitsMax);

int Min(int a, int b) { return a < b ? a : b; }

// The valid dial string of a number (at most 41 characters); *pIntl is
// set when a '+' was removed or the record says international.
void ValidNumber(const char* number, BOOL recordIntl, char out[kNumberSize], BOOL* pIntl) {
  CtSimCopy(out, kNumberSize, number);
  BOOL removed = FALSE;
  __CtSimConv2ValidPhoneNumber(out, kNumberSize, &removed);
  *pIntl = removed || recordIntl;
}

// The dialling-number part of an update: name, number and type.
void FillDialNumber(SimDialingNumberInfo* dn, _tagXDN* x, int alphaLen,
                    const char number[kNumberSize], BOOL intl) {
  std::memset(dn, 0, sizeof *dn);
  UINT8 alpha[CT_SIM_XAS_NAME_SIZE + 2];
  const int len = _CtSimEncodeAlpha(x->szName, sizeof x->szName, alphaLen, alpha);
  dn->alphaId_len = (UINT32)Min(len, (int)sizeof dn->szAlphaID);
  std::memcpy(dn->szAlphaID, alpha, dn->alphaId_len);
  dn->alphaIDMaxLen = (UINT32)alphaLen;
  CtSimCopy(dn->diallingNum, kDialNumSize, number);
  dn->typeOfNumber = intl ? SIM_TON_INTERNATIONAL : SIM_TON_UNKNOWN;
  dn->numberingPlanIdent = SIM_NPI_ISDN_TEL;
  dn->diallingnumLen = (UINT32)std::strlen(dn->diallingNum);
  dn->diallingNumMaxLen = CT_SIM_NUMBER_LEN_MAX;
  dn->capaConfigId = 0xFF;
  dn->bUsed = TRUE;
}

// The alpha length of a dialling-number file's name.
int NameLength(INT32 recordLen) {
  const int l = (int)recordLen - kDialRecordFixedLen;
  return l < 0 ? 0 : l > kAlphaLenMax ? kAlphaLenMax : l;
}

// Owner entry of `index` in an extension table, else its first free one; -1.
INT32 OwnedOrFree(const INT32* table, INT32 count, INT32 index) {
  if (count > CT_SIM_FILE_RECORD_MAX) count = CT_SIM_FILE_RECORD_MAX;
  for (INT32 i = 0; i < count; i++)
    if (table[i] == index) return i;
  for (INT32 i = 0; i < count; i++)
    if (table[i] == -1) return i;
  return -1;
}

BOOL MsisdnHasExt5() { return gCtSimFileInfo[CT_SIM_EXT5].recordCnt > 0; }

// The extension record of ADN, FDN or MSISDN for a number of more than 20
// digits; the ext1RecordId to write.
UINT8 ChooseExtension(int fileID, INT32 index, _tagXDN* x) {
  if (fileID == CT_SIM_ADN || (fileID == CT_SIM_MSISDN && !MsisdnHasExt5())) {
    if (x->extIndex >= 0) return (UINT8)(x->extIndex + 1);
    const INT32 i = OwnedOrFree(gCtUsedExt1, gCtSimFileInfo[CT_SIM_EXT1].recordCnt, index);
    if (i >= 0) {
      x->extIndex = i;
      if (index < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[index] = i;
      gCtUsedExt1[i] = index;
      return (UINT8)(i + 1);
    }
    if (index < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[index] = -1;
    __CtSimSetExt1(-1, index, FALSE);
    x->extIndex = -1;
    x->szPhoneNumber[CT_SIM_NUMBER_LEN_MAX] = '\0';  // kept as the card holds it
    return kNoExt;
  }
  INT32* table = fileID == CT_SIM_FDN ? gCtUsedExt2 : gCtUsedExt5;
  const int ext = fileID == CT_SIM_FDN ? CT_SIM_EXT2 : CT_SIM_EXT5;
  const INT32 i = OwnedOrFree(table, gCtSimFileInfo[ext].recordCnt, index);
  if (i >= 0) {
    x->extIndex = i;
    table[i] = index;
    return (UINT8)(i + 1);
  }
  return (UINT8)(x->extIndex + 1);
}

// The continuation record of a number (digits after the 20th).
void FillExtension(SimExtInfo* e, const char number[kNumberSize]) {
  std::memset(e, 0, sizeof *e);
  e->recType = SIM_EXT1_ADDITIONAL_DATA;
  e->Id = 0xFF;
  const int len = (int)std::strlen(number);
  if (len <= CT_SIM_NUMBER_LEN_MAX) return;
  e->bUsed = TRUE;
  e->extensionLen = (UINT8)Min(len - CT_SIM_NUMBER_LEN_MAX, kExtDigitsMax);
  std::memcpy(e->extension, number + CT_SIM_NUMBER_LEN_MAX, e->extensionLen);
}

// The back reference of a type 2 record: the set's ADN short file id and
// the ADN record number inside the set.
void AdnReference(INT32 index, UINT8* pSfi, UINT8* pRecord) {
  INT32 n = index + 1;
  const int set = gCtPbrInfo[1].entryCount > 0 ? CtSimSetOfRecord(&n) : 0;
  const int s = set > 0 && set < CT_SIM_PBR_SET_MAX ? set : 0;
  *pSfi = (UINT8)gCtPbrInfo[s].entry[CT_SIM_ENTRY_ADN].shortFileID;
  *pRecord = (UINT8)(s == 0 ? index + 1 : n);
}

// The set of an ADN record that owns its file of an entry type (two
// sets, the record beyond the first set, a file of its own); 0 otherwise.
int OwnSet(int entryType, INT32 index) {
  if (!gbCtSupportPhonebookSet2) return 0;
  INT32 n = index + 1;
  const int set = CtSimSetOfRecord(&n);
  if (set == 0 || gCtPbrInfo[set < CT_SIM_PBR_SET_MAX ? set : 0].entry[entryType].bShared) return 0;
  return set;
}

// The EXT1 record of an ADN or additional number of a USIM record (the
// owner's or a free one), recorded in the state's EXT1 usage; -1 when none.
INT32 UsimExtension(int ownerType, INT32 index, INT32* pExtIndex) {
  if (*pExtIndex >= 0) return *pExtIndex;
  INT32 i = -1;
  if (!__CtUSimGetExt1Index(ownerType, index, &i)) return -1;
  CtSimExt1Entry* e = CtSimExt1At(i);
  if (e != nullptr) {
    e->bUsed = 1;
    e->recordIndex = i;
    e->entryType = ownerType;
    e->owner = gCtCurrentIndex;
  }
  *pExtIndex = i;
  return i;
}

BOOL Longer(const char* number) {
  const int len = (int)std::strlen(number);
  return len > (number[0] == '+' ? CT_SIM_NUMBER_LEN_MAX + 1 : CT_SIM_NUMBER_LEN_MAX);
}

// The USIM rows; FALSE when the record cannot be written.
BOOL FillUsim(SimUpdateFileReqData* req, INT32 index, INT32* pRecord) {
  CtSimRecord& r = gCtSimRecord;
  int e = gCtUsimAdnIndex;
  *pRecord = index + 1;
  if (e == CT_SIM_ENTRY_ADN && !r.xdnRecord.bUsed) {
    if (pCtSimState->bDeletingAas && gCtSimDeletingAasSlot >= 0 &&
        gCtSimDeletingAasSlot < CT_SIM_ANR_FILE_MAX)
      e = CtSimAnrEntry(gCtSimDeletingAasSlot);
    else
      e = CT_SIM_ENTRY_GRP;
    gCtUsimAdnIndex = e;
  }
  switch (e) {
    case CT_SIM_ENTRY_ADN: {
      char number[kNumberSize];
      BOOL intl = FALSE;
      ValidNumber(r.xdnRecord.szPhoneNumber, r.xdnRecord.bInternational, number, &intl);
      CtSimCopy(r.xdnRecord.szPhoneNumber, kNumberSize, number);
      r.xdnRecord.bInternational = intl;
      SimDialingNumberInfo& dn = req->fileData.adn;
      FillDialNumber(&dn, &r.xdnRecord, NameLength(gCtUsimAdnFileInfo[CT_SIM_ENTRY_ADN].recordLen),
                     number, intl);
      dn.ext1RecordId = kNoExt;
      if (std::strlen(number) > CT_SIM_NUMBER_LEN_MAX) {
        const INT32 ext = UsimExtension(CT_SIM_ENTRY_ADN, index, &r.xdnRecord.extIndex);
        if (ext < 0) {
          NEVER_GET_HERE();
        } else {
          if (index < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[index] = ext;
          dn.ext1RecordId = (UINT8)(ext + 1);
        }
      }
      // A number that became short names no extension record: the one it
      // owned is emptied next (EXT1 keeps its extIndex for that write).
      break;
    }
    case CT_SIM_ENTRY_IAP: {
      SimPBookIAPInfo& iap = req->fileData.iap;
      iap.bUsed = TRUE;
      std::memset(iap.entryRecordNumber, 0xFF, sizeof iap.entryRecordNumber);
      const CtPbrInfo& set = gCtPbrInfo[0];
      for (int i = 0; i < set.iapCount && i < CT_SIM_IAP_FILE_MAX; i++) {
        const INT32 linked = r.iapRecord.index[i];
        if (linked < 0) continue;
        const int own = OwnSet(set.iapOrder[i], index);
        const INT32 n = linked - own * gCtUsimAdnFileInfo[set.iapOrder[i]].recordCnt + 1;
        iap.entryRecordNumber[i] = (UINT8)n;
      }
      break;
    }
    case CT_SIM_ENTRY_PBC:
      req->fileData.pbc.bUsed = TRUE;
      break;
    case CT_SIM_ENTRY_GRP: {
      SimPBookGRPInfo& grp = req->fileData.grp;
      grp.bUsed = TRUE;
      grp.groupNameIDCount = (UINT8)r.grpRecord.count;
      int n = 0;
      for (int g = 0; g < CT_SIM_GROUP_MAX; g++)
        if (r.grpRecord.bMember[g]) grp.groupNameID[n++] = (UINT8)(g + 1);
      break;
    }
    case CT_SIM_ENTRY_UID:
      req->fileData.uid.uniqueID = 0;
      break;
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC: {
      CtSimAnrRecord& a = r.anrRecord[e - CT_SIM_ENTRY_ANR];
      SimPBookANRInfo& anr = req->fileData.anr;
      char number[kNumberSize];
      BOOL intl = FALSE;
      const BOOL longer = Longer(a.szNumber);
      ValidNumber(a.szNumber, a.bInternational, number, &intl);
      CtSimCopy(anr.szAdditionalNumber, kAnrNumSize, number);
      anr.additionalNumberLen = (UINT8)std::strlen(anr.szAdditionalNumber);
      anr.addDialingNumMaxLen = CT_SIM_NUMBER_LEN_MAX;
      anr.ton = intl ? SIM_TON_INTERNATIONAL : SIM_TON_UNKNOWN;
      anr.npi = SIM_NPI_ISDN_TEL;
      const BOOL removing = pCtSimState->bDeletingAas && !r.xdnRecord.bUsed;
      if (removing || a.aasIndex < 0) {
        anr.additionalNumberStatus = removing ? 0xFF : SIM_PBOOK_ADDITIONAl_NUMBER_NOT_PRESENT;
        anr.additionalNumberID = 0;
      } else {
        anr.additionalNumberStatus = SIM_PBOOK_ADDITIONAL_NUMBER_PRESENT;
        anr.additionalNumberID = (UINT8)(a.aasIndex + 1);
      }
      anr.ccp1ID = 0xFF;
      anr.ext1RecordID = kNoExt;
      if (longer) {
        const INT32 ext = UsimExtension(e, index, &a.extIndex);
        if (ext < 0)
          SysDebugPrintf(
              CT_SIM_CODE,
              "__CtWriteSimRecord: gCtUsimAdnIndex=%d anrType=%d index=%d ext1Index=%d\n", e,
              e - CT_SIM_ENTRY_ANR, (int)index, (int)ext);
        else
          anr.ext1RecordID = (UINT8)(ext + 1);
      }
      AdnReference(index, &anr.adnSFI, &anr.adnRecordFID);
      anr.bUsed = a.bUsed && anr.szAdditionalNumber[0] != '\0';
      if (!a.bLinkByRecord && CtSimIsIapLinked(e)) {
        if (a.recordIndex < 0) return FALSE;
        *pRecord = a.recordIndex + 1;
      }
      break;
    }
    case CT_SIM_ENTRY_SNE:
    case CT_SIM_ENTRY_EMAIL: {
      const BOOL email = e == CT_SIM_ENTRY_EMAIL;
      CtSimTextRecord& t = email ? r.emailRecord : r.sneRecord;
      const BOOL linked = CtSimIsIapLinked(e);
      const int alphaLen = (int)gCtUsimAdnFileInfo[e].recordLen - (linked ? 2 : 0);
      UINT8 alpha[CT_SIM_XAS_NAME_SIZE + 2];
      const int len =
          _CtSimEncodeAlpha(t.szText, sizeof t.szText, Min(alphaLen, CT_SIM_XAS_NAME_SIZE), alpha);
      UINT8 sfi = 0, adnRecord = 0;
      AdnReference(index, &sfi, &adnRecord);
      if (email) {
        SimPBookEMAILInfo& m = req->fileData.email;
        m.bUsed = len > 0;
        m.emailLen = (UINT32)len;
        std::memcpy(m.szEmail, alpha, (size_t)len);
        m.adnSFI = sfi;
        m.adnRecordNumber = adnRecord;
      } else {
        SimPBookSNEInfo& s = req->fileData.sne;
        s.bUsed = len > 0;
        s.secondNameAlphaIDLen = (UINT32)len;
        std::memcpy(s.szSecondNameAlphaID, alpha, (size_t)len);
        s.adnSFI = sfi;
        s.adnRecordNumber = adnRecord;
      }
      if (linked && !t.bLinkByRecord) {
        if (t.recordIndex < 0) return FALSE;
        *pRecord = t.recordIndex + 1;
        if (email) {
          const int sets = gbCtSupportPhonebookSet2 && !gCtPbrInfo[1].entry[e].bShared
                               ? pCtSimState->phonebookSetCount
                               : 1;
          const INT32 limit = gCtUsimAdnFileInfo[e].recordCnt * (sets > 0 ? sets : 1);
          if (*pRecord > limit) {
            SysDebugPrintf(CT_SIM_CODE,
                           "__CtWriteSimRecord: pUpdateFileReqData->recordIndex=%d, "
                           "gCtUsimAdnFileInfo[gCtUsimAdnIndex].recordCnt =%d\n",
                           (int)*pRecord, (int)gCtUsimAdnFileInfo[e].recordCnt);
            return FALSE;
          }
        }
      }
      break;
    }
    case CT_SIM_ENTRY_EXT1:
    case CT_SIM_ENTRY_EXT1_ANR:
    case CT_SIM_ENTRY_EXT1_ANRA:
    case CT_SIM_ENTRY_EXT1_ANRB:
    case CT_SIM_ENTRY_EXT1_ANRC: {
      const BOOL adn = e == CT_SIM_ENTRY_EXT1;
      const int ownerType = adn ? CT_SIM_ENTRY_ADN : CT_SIM_ENTRY_ANR + (e - CT_SIM_ENTRY_EXT1_ANR);
      const char* raw =
          adn ? r.xdnRecord.szPhoneNumber : r.anrRecord[ownerType - CT_SIM_ENTRY_ANR].szNumber;
      INT32& extIndex =
          adn ? r.xdnRecord.extIndex : r.anrRecord[ownerType - CT_SIM_ENTRY_ANR].extIndex;
      if (extIndex < 0) return FALSE;
      char number[kNumberSize];
      BOOL intl = FALSE;
      ValidNumber(raw, FALSE, number, &intl);
      FillExtension(&req->fileData.ext1, number);
      *pRecord = extIndex + 1;
      CtSimExt1Entry* u = CtSimExt1At(extIndex);
      if (req->fileData.ext1.bUsed) {
        if (u != nullptr) {
          u->bUsed = 1;
          u->recordIndex = extIndex;
          u->entryType = ownerType;
          u->owner = gCtCurrentIndex;
          CtSimCopy(u->szDigits, sizeof u->szDigits, number + CT_SIM_NUMBER_LEN_MAX);
        }
        if (adn && gCtCurrentIndex < CT_SIM_ADN_RECORD_MAX)
          gCtUsedExt1Index[gCtCurrentIndex] = extIndex;
      } else {
        req->fileData.ext1.recType = 0xFF;
        if (u != nullptr) {
          u->bUsed = 0;
          u->recordIndex = -1;
          u->entryType = -1;
          u->owner = -1;
          u->szDigits[0] = '\0';
        }
        if (adn && gCtCurrentIndex < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[gCtCurrentIndex] = -1;
        extIndex = -1;
      }
      break;
    }
    default:
      return FALSE;
  }
  req->fileID = __CtGetSimRecordFileID(CT_SIM_ADN, e, pRecord, index + 1);
  req->dataLen =
      (UINT32)gCtUsimAdnFileInfo[e >= CT_SIM_ENTRY_EXT1 ? CT_SIM_ENTRY_EXT1 : e].recordLen;
  if (e == CT_SIM_ENTRY_ANR || e == CT_SIM_ENTRY_ANRA || e == CT_SIM_ENTRY_ANRB ||
      e == CT_SIM_ENTRY_ANRC)
    req->fileData.anr.fileID = req->fileID;
  if (e == CT_SIM_ENTRY_SNE) req->fileData.sne.fileID = req->fileID;
  if (e == CT_SIM_ENTRY_EMAIL) req->fileData.email.fileID = req->fileID;
  SysDebugPrintf(CT_SIM_CODE,
                 "__CtWriteSimRecord: SimUpdateFile index=%d,entryType=%s,simFileID=%s\n",
                 (int)index, CtSimEntryName(e), CtSimSimFileName(req->fileID));
  return TRUE;
}

}  // namespace

BOOL CtSimInsertRecord(int fileID, INT32 index, const CtSimRecord* pRecord,
                       CtSimRecordCallback callback) {
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  if (!REQUIRE_TEXT(index >= 0, "index>=0")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return FALSE;
  gCtSimRecordCallback = callback;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  gCtCurrentIndex = index;
  gCtSimFileID = (CtSimFileID)fileID;
  gCtSimAccessStatus = CT_CALLBACK_INSERT_SIM_RECORD;
  return __CtWriteSimRecord(fileID, index, pRecord, callback);
}

BOOL __CtWriteSimRecord(int fileID, INT32 index, const void* pRecord,
                        CtSimRecordCallback callback) {
  if (!REQUIRE_TEXT(index >= 0, "index>=0")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  if (!REQUIRE_TEXT(pRecord != nullptr, "ppRecord")) return FALSE;
  if (!REQUIRE_TEXT(ghCtSIM != INVALID_HOBJ, "ghCtSIM!=INVALID_HOBJ")) return FALSE;
  if (callback != nullptr) gCtSimRecordCallback = callback;
  auto* req = CtSimNewRecordRequest<SimUpdateFileReqData>("__CtWriteSimRecord");
  if (req == nullptr) return FALSE;
  INT32 record = index + 1;
  BOOL filled = TRUE;
  const BOOL usim = CtSimIsUsim();
  const BOOL dialling = fileID == CT_SIM_ADN || fileID == CT_SIM_FDN || fileID == CT_SIM_MSISDN;
  if (dialling && pRecord != &gCtSimRecord)
    std::memcpy(&gCtSimRecord, pRecord, sizeof gCtSimRecord);
  if (fileID == CT_SIM_ADN && usim) {
    filled = FillUsim(req, index, &record);
  } else if (dialling && gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1) {
    _tagXDN& x = gCtSimRecord.xdnRecord;
    char number[kNumberSize];
    BOOL intl = FALSE;
    ValidNumber(x.szPhoneNumber, FALSE, number, &intl);
    FillExtension(&req->fileData.ext1, number);
    const BOOL viaExt1 = fileID == CT_SIM_ADN || (fileID == CT_SIM_MSISDN && !MsisdnHasExt5());
    if (viaExt1 && index < CT_SIM_ADN_RECORD_MAX) {
      if (req->fileData.ext1.bUsed) {
        gCtUsedExt1Index[index] = x.extIndex;
        if (x.extIndex >= 0 && x.extIndex < CT_SIM_FILE_RECORD_MAX) gCtUsedExt1[x.extIndex] = index;
      } else {
        gCtUsedExt1Index[index] = -1;
        __CtSimSetExt1(-1, index, FALSE);
      }
    }
    const int ext = fileID == CT_SIM_FDN ? CT_SIM_EXT2 : viaExt1 ? CT_SIM_EXT1 : CT_SIM_EXT5;
    record = x.extIndex + 1;
    req->fileID = __CtGetSimFileID(ext, record);
    req->dataLen = ext == CT_SIM_EXT1 ? kExt1RecordLen : (UINT32)gCtSimFileInfo[ext].recordLen;
    filled = x.extIndex >= 0;
  } else if (dialling) {
    _tagXDN& x = gCtSimRecord.xdnRecord;
    char number[kNumberSize];
    BOOL intl = FALSE;
    ValidNumber(x.szPhoneNumber, x.bInternational, number, &intl);
    CtSimCopy(x.szPhoneNumber, kNumberSize, number);
    x.bInternational = intl;
    SimDialingNumberInfo& dn = req->fileData.adn;
    FillDialNumber(&dn, &x, NameLength(gCtSimFileInfo[fileID].recordLen), number, intl);
    dn.ext1RecordId =
        std::strlen(number) <= CT_SIM_NUMBER_LEN_MAX ? kNoExt : ChooseExtension(fileID, index, &x);
    x.bUsed = 1;
    x.index = index;
    req->fileID = __CtGetSimFileID(fileID, record);
    req->dataLen = (UINT32)gCtSimFileInfo[fileID].recordLen;
  } else {
    switch (fileID) {
      case CT_SIM_GAS:
      case CT_SIM_AAS: {
        if (pRecord != &gCtXasRecord) std::memcpy(&gCtXasRecord, pRecord, sizeof gCtXasRecord);
        UINT8 alpha[CT_SIM_XAS_NAME_SIZE + 2];
        const int len =
            _CtSimEncodeAlpha(gCtXasRecord.szName, sizeof gCtXasRecord.szName,
                              Min(gCtSimFileInfo[fileID].recordLen, kXasAlphaLenMax), alpha);
        SimPBookAASInfo& a = req->fileData.aas;
        a.bUsed = TRUE;
        a.alphaStringLen = (UINT32)len;
        std::memcpy(a.szAlphaString, alpha, (size_t)len);
        req->fileID = __CtGetSimFileID(fileID, record);
        req->dataLen = (UINT32)gCtSimFileInfo[fileID].recordLen;
        break;
      }
      case CT_SIM_PBC:
      case CT_SIM_GCF_PBC: {
        req->fileData.pbc.bUsed = TRUE;
        INT32 n = record;
        req->fileID = __CtGetSimFileID(fileID, n);
        if (fileID == CT_SIM_PBC && n > CtSimRecordsPerSet()) record = n - CtSimRecordsPerSet();
        req->dataLen = (UINT32)gCtSimFileInfo[fileID].recordLen;
        break;
      }
      case CT_SIM_GCF_CC: {
        const UINT8* b = static_cast<const UINT8*>(pRecord);
        req->fileData.cc.phonebookChangeCounter = (UINT16)(b[0] << 8 | b[1]);
        req->fileType = SIM_FTYPE_TRANSPARENT;
        req->recordMode = SIM_RECORD_NONE;
        record = 0;
        req->fileID = __CtGetSimFileID(fileID, 0);
        req->dataLen = 2;
        break;
      }
      default:
        // No record of this file is ever written: refused before the
        // running request's file, index and the loading status change.
        SysDebugPrintf(CT_SIM_CODE, "__CtWriteSimRecord: simFileID=%d\n", fileID);
        NEVER_GET_HERE();
        CT_FREE(req);
        return FALSE;
    }
  }
  req->recordIndex = (UINT32)record;
  gCtSimFileID = (CtSimFileID)fileID;
  gCtCurrentIndex = index;
  const BOOL ok = filled && req->fileID != SIM_EFILE_INVALID && SimUpdateFile(ghCtSIM, req);
  CT_FREE(req);
  if (!ok) {
    SysDebugPrintf(CT_SIM_CODE, "__CtWriteSimRecord : SimUpdateFile index=%d\n", (int)index);
    gbCtNoErrorSIM = FALSE;
    pCtSimState->memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
    pCtSimState->bSimResponded = TRUE;
    return FALSE;
  }
  pCtSimState->bSimResponded = FALSE;
  return TRUE;
}
