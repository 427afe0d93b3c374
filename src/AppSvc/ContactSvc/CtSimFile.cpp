// SIM phonebook file access: the module state of the card access, the
// session of the contacts service with the SIM device, the card type as the
// phonebook sees it, which phonebook files the card offers, the mapping of
// the service's files and USIM entry types (over every phonebook set) to
// the SIM device's file ids, the file-description request and the names
// printed in log lines.
//
// Relies on the SIM device (sessions, service tables, file information)
// and the phonebook state.
#include <cstring>

#include "AnsiC.h"
#include "CtSimInternal.h"
#include "MemMgr.h"

CtSimFileID gCtSimFileID = CT_SIM_ADN;
CtSimAccessStatus gCtSimAccessStatus = CT_CALLBACK_READ_SIM_RECORD;
HSIM ghCtSIM = INVALID_HOBJ;
INT32 gRecordCnt = 0;
INT32 gCtCurrentIndex = 0;
BOOL gbCtEnabledFDN = FALSE;
BOOL gbCtGetEventSIM = TRUE;
BOOL gbCtNoErrorSIM = TRUE;
INT32* gpbCtIsUsedGroup = nullptr;
INT32* gpbCtIsUsedPhoneType = nullptr;
CtSimFileInfoCallback gCtGetSimFileInfoCallback = nullptr;
CtSimRecordCallback gCtSimRecordCallback = nullptr;
INT32 gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
BOOL gbCtInformationNumber = FALSE;
CtSyncResultCallback gCtSimSyncResultCallback = nullptr;
BOOL gbCtErrorUsimPhonebook = FALSE;
BOOL gbCtSupportPhonebookSet2 = FALSE;
BOOL gCtDontUseIapFile = FALSE;
ULONG gCtSimAccessTime = 0;
CtSimFileInfo gCtSimFileInfo[20];
CtSimFileInfo gCtUsimAdnFileInfo[20];
CtSimRecord gCtSimRecord;
CtSimXasRecord gCtXasRecord;
CtPbrInfo gCtPbrInfo[CT_SIM_PBR_SET_MAX];
INT32 gCtUsimIapRecordNumber[CT_SIM_ADN_RECORD_MAX][CT_SIM_IAP_FILE_MAX];
INT32 gCtUsedExt1Index[CT_SIM_ADN_RECORD_MAX];
INT32 gCtUsedExt1[CT_SIM_FILE_RECORD_MAX];
INT32 gCtUsedExt2[CT_SIM_FILE_RECORD_MAX];
INT32 gCtUsedExt5[CT_SIM_FILE_RECORD_MAX];

namespace {

// The telecom phonebook's files of one entry type for sets 0 to 7.
struct SetFiles {
  int entryType;
  UINT16 id[CT_SIM_PBR_SET_MAX];
};
#define CT_SET_IDS_(n)                                                          \
  {                                                                             \
    SIM_EFILE_TELECOM_PHONEBOOK_##n, SIM_EFILE_TELECOM_PHONEBOOK_##n##1,        \
        SIM_EFILE_TELECOM_PHONEBOOK_##n##2, SIM_EFILE_TELECOM_PHONEBOOK_##n##3, \
        SIM_EFILE_TELECOM_PHONEBOOK_##n##4, SIM_EFILE_TELECOM_PHONEBOOK_##n##5, \
        SIM_EFILE_TELECOM_PHONEBOOK_##n##6, SIM_EFILE_TELECOM_PHONEBOOK_##n##7  \
  }
const SetFiles kSetFiles[] = {
    {CT_SIM_ENTRY_ADN, CT_SET_IDS_(ADN)},     {CT_SIM_ENTRY_IAP, CT_SET_IDS_(IAP)},
    {CT_SIM_ENTRY_PBC, CT_SET_IDS_(PBC)},     {CT_SIM_ENTRY_GRP, CT_SET_IDS_(GRP)},
    {CT_SIM_ENTRY_UID, CT_SET_IDS_(UID)},     {CT_SIM_ENTRY_ANR, CT_SET_IDS_(ANR)},
    {CT_SIM_ENTRY_ANRA, CT_SET_IDS_(ANRA)},   {CT_SIM_ENTRY_ANRB, CT_SET_IDS_(ANRB)},
    {CT_SIM_ENTRY_ANRC, CT_SET_IDS_(ANRC)},   {CT_SIM_ENTRY_SNE, CT_SET_IDS_(SNE)},
    {CT_SIM_ENTRY_EMAIL, CT_SET_IDS_(EMAIL)},
};
#undef CT_SET_IDS_

UINT16 SetFile(int entryType, int set) {
  if (set < 0 || set >= CT_SIM_PBR_SET_MAX) return SIM_EFILE_INVALID;
  for (const SetFiles& f : kSetFiles)
    if (f.entryType == entryType) return f.id[set];
  return SIM_EFILE_INVALID;
}

const char* const kFileNames[CT_SIM_FILE_COUNT] = {
    "CT_SIM_ADN",  "CT_SIM_FDN",        "CT_SIM_SDN",  "CT_SIM_MSISDN",  "CT_SIM_GAS",
    "CT_SIM_AAS",  "CT_SIM_PBR",        "CT_SIM_CCP1", "CT_SIM_EXT1",    "CT_SIM_EXT2",
    "CT_SIM_EXT3", "CT_SIM_HIDDEN_KEY", "CT_SIM_GRP",  "CT_SIM_GCF_PBC", "CT_SIM_GCF_CC",
    "CT_SIM_PBC",  "CT_SIM_IAP",        "CT_SIM_EXT5"};
const char* const kEntryNames[CT_SIM_ENTRY_COUNT] = {
    "CT_SIM_ENTRY_ADN",       "CT_SIM_ENTRY_IAP",       "CT_SIM_ENTRY_PBC",
    "CT_SIM_ENTRY_GRP",       "CT_SIM_ENTRY_UID",       "CT_SIM_ENTRY_ANR",
    "CT_SIM_ENTRY_ANRA",      "CT_SIM_ENTRY_ANRB",      "CT_SIM_ENTRY_ANRC",
    "CT_SIM_ENTRY_SNE",       "CT_SIM_ENTRY_EMAIL",     "CT_SIM_ENTRY_EXT1",
    "CT_SIM_ENTRY_EXT1_ANR",  "CT_SIM_ENTRY_EXT1_ANRA", "CT_SIM_ENTRY_EXT1_ANRB",
    "CT_SIM_ENTRY_EXT1_ANRC", "CT_SIM_ENTRY_AAS",       "CT_SIM_ENTRY_GAS",
    "CT_SIM_ENTRY_CCP1"};

struct StatusName {
  int status;
  const char* name;
};
const StatusName kStatusNames[] = {
    {SIM_OK, "SIM_OK"},
    {SIM_ERROR, "SIM_ERROR"},
    {SIM_ACCESS_DENIED, "SIM_ACCESS_DENIED"},
    {SIM_FILE_NOT_FOUND, "SIM_FILE_NOT_FOUND"},
    {SIM_INCOMPATIBLE_PIN_OPERATION, "SIM_INCOMPATIBLE_PIN_OPERATION"},
    {SIM_NOT_SUPPORTED, "SIM_NOT_SUPPORTED"},
    {SIM_CARD_NOT_PRESENT, "SIM_CARD_NOT_PRESENT"},
    {SIM_CARD_ERROR, "SIM_CARD_ERROR"},
    {SIM_INIT_OK, "SIM_INIT_OK"},
    {SIM_INIT_ERROR, "SIM_INIT_ERROR"},
    {SIM_INCORRECT_PARAMS, "SIM_INCORRECT_PARAMS"},
    {SIM_INSERT_DELAYED, "SIM_INSERT_DELAYED"},
    {SIM_ISIM_AUTH_ERROR, "SIM_ISIM_AUTH_ERROR"},
    {SIM_CARD_PRESENT, "SIM_CARD_PRESENT"},
    {SIM_UNKNOWN, "SIM_UNKNOWN"},
};

// Writes a name into a caller's dump buffer (1024 bytes).
void Dump(char* pDump, const char* name) {
  if (name != nullptr) CtSimCopy(pDump, 1024, name);
}

}  // namespace

// ---- Helpers ----

void CtSimCopy(char* dest, int size, const char* src) {
  if (dest == nullptr || size <= 0) return;
  int n = 0;
  if (src != nullptr)
    for (; n < size - 1 && src[n] != '\0'; n++) dest[n] = src[n];
  dest[n] = '\0';
}

void CtSimAppendDigits(char* number, const char* digits) {
  const size_t len = strnlen(number, 41);
  CtSimCopy(number + len, (int)(42 - len), digits);
}

void CtSimResetExtTables(BOOL iapRows, BOOL ext5) {
  if (iapRows) std::memset(gCtUsimIapRecordNumber, 0xFF, sizeof gCtUsimIapRecordNumber);
  std::memset(gCtUsedExt1Index, 0xFF, sizeof gCtUsedExt1Index);
  std::memset(gCtUsedExt1, 0xFF, sizeof gCtUsedExt1);
  std::memset(gCtUsedExt2, 0xFF, sizeof gCtUsedExt2);
  if (ext5) std::memset(gCtUsedExt5, 0xFF, sizeof gCtUsedExt5);
}

BOOL CtSimIsUsim() { return CtSimGetCardType() == SIM_CARD_TYPE_USIM; }

BOOL CtSimSstService(int n) { return SimUtilSstService(SimGetSstInfo(), n); }
BOOL CtSimUstService(int n) { return SimUtilUstService(SimGetUstInfo(), n); }

INT32 CtSimRecordsPerSet() {
  const int sets = pCtSimState->phonebookSetCount;
  if (gbCtSupportPhonebookSet2 && sets > 0) return gRecordCnt / sets;
  return gRecordCnt;
}

int CtSimSetOfRecord(INT32* pNumber) {
  const INT32 p = CtSimRecordsPerSet();
  int set = 0;
  if (p <= 0) return 0;
  while (*pNumber > p) {
    *pNumber -= p;
    set++;
  }
  return set;
}

UINT8 CtSimLinkType(int entryType) {
  if (entryType < 0 || entryType >= CT_SIM_ENTRY_COUNT) return 0;
  return gCtPbrInfo[0].entry[entryType].linkType;
}

BOOL CtSimIsIapLinked(int entryType) { return CtSimLinkType(entryType) == SIM_PBOOK_LINK_BY_INDEX; }

BOOL CtSimEntryPresent(int entryType) {
  if (entryType < 0 || entryType >= CT_SIM_ENTRY_COUNT) return FALSE;
  return gCtPbrInfo[0].entry[entryType].bPresent;
}

int CtSimIapPositionOf(int entryType) {
  const CtPbrInfo& set = gCtPbrInfo[0];
  for (int i = 0; i < set.iapCount && i < CT_SIM_IAP_FILE_MAX; i++)
    if (set.iapOrder[i] == entryType) return i;
  return -1;
}

int CtSimPresentIndexOf(int entryType) {
  switch (entryType) {
    case CT_SIM_ENTRY_IAP:
      return CT_SIM_PRESENT_IAP;
    case CT_SIM_ENTRY_GRP:
      return CT_SIM_PRESENT_GRP;
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC:
      return CT_SIM_PRESENT_ANR + (entryType - CT_SIM_ENTRY_ANR);
    case CT_SIM_ENTRY_EMAIL:
      return CT_SIM_PRESENT_EMAIL;
    case CT_SIM_ENTRY_SNE:
      return CT_SIM_PRESENT_SNE;
    default:
      return -1;
  }
}

const char* CtSimFileName(int fileID) {
  return fileID >= 0 && fileID < CT_SIM_FILE_COUNT ? kFileNames[fileID] : "CT_SIM_UNKNOWN";
}
const char* CtSimEntryName(int entryType) {
  return entryType >= 0 && entryType < CT_SIM_ENTRY_COUNT ? kEntryNames[entryType]
                                                          : "CT_SIM_ENTRY_UNKNOWN";
}
const char* CtSimSimFileName(UINT32 simFileID) {
  const char* n = SimFileIdName(simFileID);
  return n != nullptr ? n : "SIM_EFILE_UNKNOWN";
}
const char* CtSimStatusName(int status) {
  for (const StatusName& s : kStatusNames)
    if (s.status == status) return s.name;
  return "SIM_UNKNOWN";
}

// ---- Debug printers ----

void __CtSimPrintFileID(char* pDump, INT32 fileID) {
  if (!REQUIRE_TEXT(pDump != nullptr, "pDump")) return;
  if (!REQUIRE_TEXT(fileID >= 0, "fileID >= 0")) return;
  if (fileID >= CT_SIM_FILE_COUNT) {
    SysDebugPrintf(CT_SIM_CODE, "__CtSimPrintFileID: fileID=%d\n", (int)fileID);
    NEVER_GET_HERE();
    return;
  }
  Dump(pDump, kFileNames[fileID]);
}

void __CtSimPrintSimFileID(char* pDump, INT32 simFileID) {
  if (!REQUIRE_TEXT(pDump != nullptr, "pDump")) return;
  if (!REQUIRE_TEXT(simFileID >= 0, "fileID >= 0")) return;
  const char* n = SimFileIdName((UINT32)simFileID);
  if (n == nullptr) {
    SysDebugPrintf(CT_SIM_CODE, "__CtSimPrintSimFileID: fileID=%x\n", (unsigned)simFileID);
    NEVER_GET_HERE();
    return;
  }
  Dump(pDump, n);
}

void __CtSimPrintEntryType(char* pDump, INT32 entryType) {
  if (!REQUIRE_TEXT(pDump != nullptr, "pDump")) return;
  if (!REQUIRE_TEXT(entryType >= 0, "entryType >= 0")) return;
  if (entryType >= CT_SIM_ENTRY_COUNT) {
    SysDebugPrintf(CT_SIM_CODE, "__CtSimPrintEntryType: entryType=%d\n", (int)entryType);
    NEVER_GET_HERE();
    return;
  }
  Dump(pDump, kEntryNames[entryType]);
}

void __CtSimPrintStatus(char* pDump, INT32 status) {
  if (!REQUIRE_TEXT(pDump != nullptr, "pDump")) return;
  for (const StatusName& s : kStatusNames)
    if (s.status == status) {
      Dump(pDump, s.name);
      return;
    }
  SysDebugPrintf(CT_SIM_CODE, "__CtSimPrintStatus: status=%d\n", (int)status);
  NEVER_GET_HERE();
}

// ---- Session ----

BOOL CtSimOpen() {
  if (gbCtStartSIMSync) return TRUE;
  if (ghCtSIM != INVALID_HOBJ) {
    SysDebugPrintf(CT_SIM_CODE, "CtOpenSIM: SimOpen SIM already opened as ghCtSIM=%d\n",
                   (int)ghCtSIM);
    return TRUE;
  }
  ghCtSIM = SimOpen(CtSimEventCallback);
  if (ghCtSIM == INVALID_HOBJ) {
    SysDebugPrintf(CT_SIM_CODE, "CtOpenSIM: SimOpen ghCtSIM=%d\n", (int)ghCtSIM);
    return FALSE;
  }
  pCtSimState->bSimResponded = TRUE;
  CtSimResetExtTables(TRUE, TRUE);
  return TRUE;
}

BOOL CtSimClose() {
  if (gbCtStartSIMSync) return TRUE;
  if (gpbCtIsUsedGroup != nullptr) CT_FREE(gpbCtIsUsedGroup);
  if (gpbCtIsUsedPhoneType != nullptr) CT_FREE(gpbCtIsUsedPhoneType);
  gpbCtIsUsedGroup = gpbCtIsUsedPhoneType = nullptr;
  if (ghCtSIM == INVALID_HOBJ) return TRUE;
  if (!SimClose(ghCtSIM)) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimClose: SimOpen ghCtSIM=%d\n", (int)ghCtSIM);
    return FALSE;
  }
  ghCtSIM = INVALID_HOBJ;
  return TRUE;
}

UINT8 CtSimGetCardType() {
  if (gbCtErrorUsimPhonebook) return SIM_CARD_TYPE_GSM;
  return SimGetCardType();
}

// ---- Files the card offers ----

BOOL CtSimIsEnabled(int fileID) {
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  switch (fileID) {
    case CT_SIM_ADN:
    case CT_SIM_FDN:
    case CT_SIM_SDN:
    case CT_SIM_MSISDN: {
      const UINT8 type = CtSimGetCardType();
      const BOOL known = type == SIM_CARD_TYPE_GSM || type == SIM_CARD_TYPE_USIM;
      BOOL adn = FALSE, fdn = FALSE, sdn = FALSE, msisdn = FALSE;
      if (known) {
        if (type == SIM_CARD_TYPE_GSM) {
          adn = CtSimSstService(CT_SST_ADN);
          fdn = CtSimSstService(CT_SST_FDN);
          sdn = CtSimSstService(CT_SST_SDN);
          msisdn = CtSimSstService(CT_SST_MSISDN);
        } else {
          adn = TRUE;
          fdn = CtSimUstService(CT_UST_FDN);
          sdn = CtSimUstService(CT_UST_SDN);
          msisdn = CtSimUstService(CT_UST_MSISDN);
        }
        if (fdn)
          gbCtEnabledFDN = SimGetFdnEnable() == 1;
        else if (adn)
          gbCtEnabledFDN = FALSE;
        const SimCphsInfo* cphs = SimSupportCphs() ? SimGetCphsInfo() : nullptr;
        gbCtInformationNumber = cphs != nullptr && cphs->cphsServiceTable.bInformationNumbers;
        if (gbCtInformationNumber) sdn = TRUE;
      }
      if (fileID == CT_SIM_ADN) return adn;
      // Without a known card fixed dialling is off, whatever an earlier card set.
      if (fileID == CT_SIM_FDN) return known && gbCtEnabledFDN;
      if (fileID == CT_SIM_SDN) return sdn;
      return msisdn;
    }
    case CT_SIM_GAS:
    case CT_SIM_AAS:
    case CT_SIM_PBR:
    case CT_SIM_CCP1:
      return CtSimIsUsim();
    case CT_SIM_EXT5:
      return CtSimIsUsim() && CtSimUstService(CT_UST_EXT5);
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimIsEnabled: simFileID=%d\n", fileID);
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL CtSimCheckCphsInfoNumSupportted() {
  const SimCphsInfo* cphs = SimSupportCphs() ? SimGetCphsInfo() : nullptr;
  if (cphs != nullptr && cphs->cphsServiceTable.bCustomerServiceProfile &&
      cphs->cphsServiceTable.bInformationNumbers) {
    gbCtInformationNumber = TRUE;
    return TRUE;
  }
  gbCtInformationNumber = FALSE;
  SysDebugPrintf(CT_SIM_CODE, "CtSimCheckCphsInfoNumSupportted: gbCtInformationNumber=%d\n",
                 gbCtInformationNumber);
  return FALSE;
}

INT32 CtSimGetRecCountMax() {
  return SimGetFdnEnable() ? gCtSimFileInfo[CT_SIM_FDN].recordCnt
                           : gCtSimFileInfo[CT_SIM_ADN].recordCnt;
}

// ---- Mapping ----

UINT16 __CtGetSimFileID(int fileID, INT32 recordNumber) {
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return SIM_EFILE_INVALID;
  const BOOL usim = CtSimIsUsim();
  INT32 n = recordNumber;
  switch (fileID) {
    case CT_SIM_ADN:
      if (!usim) return SIM_EFILE_ADN;
      return SetFile(CT_SIM_ENTRY_ADN, CtSimSetOfRecord(&n));
    case CT_SIM_FDN:
      return usim ? SIM_EFILE_USIM_FDN : SIM_EFILE_FDN;
    case CT_SIM_SDN:
      return gbCtInformationNumber ? SIM_CPHS_INFORMATION_NUMBERS : SIM_EFILE_SDN;
    case CT_SIM_MSISDN:
      return usim ? SIM_EFILE_USIM_MSISDN : SIM_EFILE_MSISDN;
    case CT_SIM_GAS:
      return SIM_EFILE_TELECOM_PHONEBOOK_GAS;
    case CT_SIM_AAS:
      return SIM_EFILE_TELECOM_PHONEBOOK_AAS;
    case CT_SIM_PBR:
      return SIM_EFILE_TELECOM_PHONEBOOK_PBR;
    case CT_SIM_CCP1:
      return SIM_EFILE_TELECOM_PHONEBOOK_CCP1;
    case CT_SIM_EXT1:
      return usim ? SIM_EFILE_TELECOM_PHONEBOOK_EXT1 : SIM_EFILE_EXT1;
    case CT_SIM_EXT2:
      return usim ? SIM_EFILE_USIM_EXT2 : SIM_EFILE_EXT2;
    case CT_SIM_EXT3:
      return usim ? SIM_EFILE_USIM_EXT3 : SIM_EFILE_EXT3;
    case CT_SIM_GRP:
      return SetFile(CT_SIM_ENTRY_GRP, CtSimSetOfRecord(&n));
    case CT_SIM_GCF_PBC:
      return SIM_EFILE_USIM_PHONEBOOK_PBC;
    case CT_SIM_GCF_CC:
      return SIM_EFILE_USIM_PHONEBOOK_CC;
    case CT_SIM_PBC:
      return recordNumber <= CtSimRecordsPerSet() ? SIM_EFILE_TELECOM_PHONEBOOK_PBC
                                                  : SIM_EFILE_TELECOM_PHONEBOOK_PBC1;
    case CT_SIM_IAP:
      return recordNumber <= CtSimRecordsPerSet() ? SIM_EFILE_TELECOM_PHONEBOOK_IAP
                                                  : SIM_EFILE_TELECOM_PHONEBOOK_IAP1;
    case CT_SIM_EXT5:
      return usim ? SIM_EFILE_USIM_EXT5 : SIM_EFILE_EXT5;
    default:
      SysDebugPrintf(CT_SIM_CODE, "__CtGetSimFileID: simFileID=%d\n", fileID);
      _SysSaveAssertMsg("__CtGetSimFileID: Invalid CtSimFileID (%d)", fileID);
      NEVER_GET_HERE();
      return SIM_EFILE_INVALID;
  }
}

UINT16 __CtGetSimRecordFileID(int fileID, int entryType, INT32* pRecordIndex,
                              INT32 adnRecordNumber) {
  // The entry type is the index of the linked file in the ADN record.
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return SIM_EFILE_INVALID;
  if (!REQUIRE_TEXT(entryType >= 0, "index>=0")) return SIM_EFILE_INVALID;
  if (!REQUIRE_TEXT(pRecordIndex != nullptr, "pRecordIndex")) return SIM_EFILE_INVALID;
  UINT16 id = SIM_EFILE_INVALID;
  switch (entryType) {
    case CT_SIM_ENTRY_ADN:
    case CT_SIM_ENTRY_IAP:
    case CT_SIM_ENTRY_PBC:
    case CT_SIM_ENTRY_GRP:
    case CT_SIM_ENTRY_UID:
      id = SetFile(entryType, CtSimSetOfRecord(pRecordIndex));
      break;
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC:
    case CT_SIM_ENTRY_SNE:
    case CT_SIM_ENTRY_EMAIL: {
      if (!CtSimIsIapLinked(entryType)) {
        id = SetFile(entryType, CtSimSetOfRecord(pRecordIndex));
        break;
      }
      const INT32 count = gCtUsimAdnFileInfo[entryType].recordCnt;
      const BOOL ownFile = !gbCtSupportPhonebookSet2 || !gCtPbrInfo[1].entry[entryType].bShared;
      if (adnRecordNumber > CtSimRecordsPerSet() && ownFile && count > 0) {
        int set = 0;
        while (*pRecordIndex > count) {
          *pRecordIndex -= count;
          set++;
        }
        id = SetFile(entryType, set);
      } else {
        if (count > 0 && *pRecordIndex > count) {
          _SysSaveAssertMsg(
              "(*pRecordIndex) = %d, index= %d, gCtUsimAdnFileInfo[index].recordCnt = %d "
              "adnRecordIndex=%d recordCount=%d",
              (int)*pRecordIndex, entryType, (int)count, (int)adnRecordNumber, (int)gRecordCnt);
          NEVER_GET_HERE();
          *pRecordIndex -= count;
        }
        id = SetFile(entryType, 0);
      }
      break;
    }
    case CT_SIM_ENTRY_EXT1:
    case CT_SIM_ENTRY_EXT1_ANR:
    case CT_SIM_ENTRY_EXT1_ANRA:
    case CT_SIM_ENTRY_EXT1_ANRB:
    case CT_SIM_ENTRY_EXT1_ANRC:
      id = SIM_EFILE_TELECOM_PHONEBOOK_EXT1;
      break;
    default:
      SysDebugPrintf(CT_SIM_CODE, "__CtGetSimRecordFileID: index=%d adnRecordIndex=%d\n", entryType,
                     (int)adnRecordNumber);
      _SysSaveAssertMsg("__CtGetSimRecordFileID: Invalid index (%d) adnRecordIndex (%d)", entryType,
                        (int)adnRecordNumber);
      NEVER_GET_HERE();
      break;
  }
  SysDebugPrintf(CT_SIM_CODE, "__CtGetSimRecordFileID: recordIndex(%d)\n", (int)*pRecordIndex);
  return id;
}

namespace {

BOOL AskFileInfo(UINT16 simFileID) {
  if (SimGetFileInfo(ghCtSIM, simFileID)) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: SimGetFileInfo fileID=%x %s\n",
                   (unsigned)simFileID, CtSimSimFileName(simFileID));
    pCtSimState->bSimResponded = FALSE;
    return TRUE;
  }
  SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: SimGetFileInfo Failed fileID=%x %s\n",
                 (unsigned)simFileID, CtSimSimFileName(simFileID));
  pCtSimState->bSimResponded = TRUE;
  return FALSE;
}

}  // namespace

BOOL __CtSimGetADNxFileInfo(CtSimFileInfoCallback callback, INT32 set) {
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  gCtGetSimFileInfoCallback = callback;
  if (set < 1 || set >= CT_SIM_PBR_SET_MAX) {
    NEVER_GET_HERE();
    return FALSE;
  }
  return AskFileInfo(SetFile(CT_SIM_ENTRY_ADN, set));
}

BOOL CtSimGetFileInfo(int fileID, CtSimFileInfoCallback callback) {
  gCtGetSimFileInfoCallback = callback;
  gCtSimFileID = (CtSimFileID)fileID;
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  UINT16 id;
  switch (fileID) {
    case CT_SIM_ADN:
      if (CtSimIsUsim()) {
        INT32 record = 0;
        id = __CtGetSimRecordFileID(CT_SIM_ADN, gCtUsimAdnIndex, &record, 0);
      } else {
        id = __CtGetSimFileID(fileID, 0);
      }
      break;
    case CT_SIM_FDN:
    case CT_SIM_SDN:
    case CT_SIM_MSISDN:
    case CT_SIM_GAS:
    case CT_SIM_AAS:
    case CT_SIM_PBR:
    case CT_SIM_CCP1:
    case CT_SIM_EXT1:
    case CT_SIM_EXT2:
    case CT_SIM_EXT3:
    case CT_SIM_GCF_PBC:
    case CT_SIM_GCF_CC:
    case CT_SIM_EXT5:
      id = __CtGetSimFileID(fileID, 0);
      break;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: simFileID=%d\n", fileID);
      NEVER_GET_HERE();
      return FALSE;
  }
  if (id == SIM_EFILE_INVALID) return FALSE;
  return AskFileInfo(id);
}

void _CtSimReSetEntryType() { gCtUsimAdnIndex = CT_SIM_ENTRY_ADN; }

void CtSimResetAccessState() {
  gCtSimFileID = CT_SIM_ADN;
  gCtSimAccessStatus = CT_CALLBACK_READ_SIM_RECORD;
  gRecordCnt = 0;
  gCtCurrentIndex = 0;
  gbCtEnabledFDN = FALSE;
  gbCtGetEventSIM = TRUE;
  gbCtNoErrorSIM = TRUE;
  gCtGetSimFileInfoCallback = nullptr;
  gCtSimRecordCallback = nullptr;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  gbCtInformationNumber = FALSE;
  gbCtErrorUsimPhonebook = FALSE;
  gbCtSupportPhonebookSet2 = FALSE;
  gCtDontUseIapFile = FALSE;
  std::memset(gCtSimFileInfo, 0, sizeof gCtSimFileInfo);
  std::memset(gCtUsimAdnFileInfo, 0, sizeof gCtUsimAdnFileInfo);
  std::memset(gCtPbrInfo, 0, sizeof gCtPbrInfo);
  CtSimClearRecord(&gCtSimRecord);
  std::memset(&gCtXasRecord, 0, sizeof gCtXasRecord);
  CtSimResetExtTables(TRUE, TRUE);
}
