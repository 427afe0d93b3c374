// Private pieces of the SIM phonebook shared by its files: the module state
// of the card access (the running request, the session, the extension
// usage tables, the file descriptions), the phonebook-set descriptions of
// a USIM, the shared records of the edit chains, and small helpers over
// the SIM device's service tables and the module state.
//
// Relies on CtSim.h, the service's private header and the SIM device.
#pragma once

#include <cstring>

#include "CtInternal.h"
#include "CtSim.h"
#include "DevSIM.h"
#include "MemMgr.h"

constexpr UINT32 CT_SIM_CODE = SYS_DEBUG_CODE(DEBUG_INFO, MID_CT);

// ---- Phonebook-set description (one per EF PBR record) -----------------------------------------
struct CtPbrEntry {
  INT32 bSFIPresent;
  INT8 shortFileID;
  INT8 entryType;  // CtSimEntryType
  UINT8 linkType;  // 0xA8, 0xA9, 0xAA; 0 when the record names no such file
  INT8 pad;
  INT32 bPresent;  // the PBR names the file and the file has records
  INT32 bShared;   // the second set's file has the first set's short file id
};
struct CtPbrInfo {
  INT32 entryCount;
  INT32 anrCount;
  INT32 iapCount;
  INT8 iapOrder[8];      // CtSimEntryType of each IAP-linked file, in PBR order
  CtPbrEntry entry[20];  // per CtSimEntryType
};

// ---- Module state of the card access -----------------------------------------------------------
extern CtSimFileID gCtSimFileID;
extern CtSimAccessStatus gCtSimAccessStatus;
extern HSIM ghCtSIM;
extern INT32 gRecordCnt;
extern INT32 gCtCurrentIndex;
extern BOOL gbCtEnabledFDN;
extern BOOL gbCtGetEventSIM;
extern BOOL gbCtNoErrorSIM;
extern INT32* gpbCtIsUsedGroup;
extern INT32* gpbCtIsUsedPhoneType;
extern CtSimFileInfoCallback gCtGetSimFileInfoCallback;
extern CtSimRecordCallback gCtSimRecordCallback;
extern INT32 gCtUsimAdnIndex;
extern BOOL gbCtInformationNumber;
extern CtSyncResultCallback gCtSimSyncResultCallback;
extern BOOL gbCtErrorUsimPhonebook;
extern BOOL gbCtSupportPhonebookSet2;
extern BOOL gCtDontUseIapFile;
extern ULONG gCtSimAccessTime;
extern CtSimFileInfo gCtSimFileInfo[20];
extern CtSimFileInfo gCtUsimAdnFileInfo[20];
extern CtSimRecord gCtSimRecord;
extern CtSimXasRecord gCtXasRecord;
extern CtPbrInfo gCtPbrInfo[CT_SIM_PBR_SET_MAX];
extern INT32 gCtUsimIapRecordNumber[CT_SIM_ADN_RECORD_MAX][CT_SIM_IAP_FILE_MAX];
extern INT32 gCtUsedExt1Index[CT_SIM_ADN_RECORD_MAX];
extern INT32 gCtUsedExt1[CT_SIM_FILE_RECORD_MAX];
extern INT32 gCtUsedExt2[CT_SIM_FILE_RECORD_MAX];
extern INT32 gCtUsedExt5[CT_SIM_FILE_RECORD_MAX];

// Nesting depth of CtSimEventCallback: requests issued inside it continue
// the running chain.
extern int gCtSimCallbackDepth;
// The module state back to its start (the session must be closed).
void CtSimResetAccessState();
// Sets the extension usage tables (and the IAP rows) to -1.
void CtSimResetExtTables(BOOL iapRows, BOOL ext5);

// ---- Shared records of the phonebook's chains -------------------------------------------------
extern CtRecord gCtSimSharedContact;    // the shared contact record
extern CtSimRecord gCtSimSharedRecord;  // the shared SIM record

// ---- Helpers -----------------------------------------------------------------------------------
BOOL CtSimIsUsim();
// Service n (from 1) of the card's SIM or USIM service table.
BOOL CtSimSstService(int n);
BOOL CtSimUstService(int n);
constexpr int CT_SST_ADN = 2, CT_SST_FDN = 3, CT_SST_MSISDN = 9, CT_SST_EXT1 = 10, CT_SST_SDN = 18;
constexpr int CT_UST_LOCAL_PB = 1, CT_UST_FDN = 2, CT_UST_SDN = 4, CT_UST_MSISDN = 21,
              CT_UST_EXT5 = 44;
// ADN records of one phonebook set.
INT32 CtSimRecordsPerSet();
// The set (from 0) of ADN record number n (from 1); n becomes the record
// number inside that set.
int CtSimSetOfRecord(INT32* pNumber);
// The linked file's link tag (0xA8, 0xA9, 0xAA) in the first set, 0 when absent.
UINT8 CtSimLinkType(int entryType);
BOOL CtSimIsIapLinked(int entryType);
// The first set's description names the file (and it has records).
BOOL CtSimEntryPresent(int entryType);
// The entry type's record index (from 0) in the IAP row of an ADN record.
int CtSimIapPositionOf(int entryType);
// Names for log lines.
const char* CtSimFileName(int fileID);
const char* CtSimEntryName(int entryType);
const char* CtSimSimFileName(UINT32 simFileID);
const char* CtSimStatusName(int status);
// Bounded copy of a C text.
void CtSimCopy(char* dest, int size, const char* src);
// Appends extension digits to a record number (at most 41 characters).
void CtSimAppendDigits(char* number, const char* digits);
// A cleared SIM device request for one record of a linear fixed file
// (absolute record mode); NULL, with the log line "<fn>:MemAlloc Failed"
// and gbCtNoErrorSIM cleared, when memory is short. Freed with CT_FREE.
template <typename Request>
Request* CtSimNewRecordRequest(const char* fn) {
  auto* req = static_cast<Request*>(CT_ALLOC(sizeof(Request)));
  if (req == nullptr) {
    SysDebugPrintf(CT_SIM_CODE, "%s:MemAlloc Failed\n", fn);
    gbCtNoErrorSIM = FALSE;
    return nullptr;
  }
  std::memset(req, 0, sizeof *req);
  req->fileType = SIM_FTYPE_LINEAR_FIXED;
  req->recordMode = SIM_RECORD_ABSOLUTE;
  return req;
}
// The EXT1 usage entry of the state for an EXT1 record (NULL outside).
CtSimExt1Entry* CtSimExt1At(INT32 index);
// The ANR entry type of slot k (0..3) and back.
inline int CtSimAnrEntry(int k) { return CT_SIM_ENTRY_ANR + k; }
inline bool CtSimIsAnrEntry(int e) { return e >= CT_SIM_ENTRY_ANR && e <= CT_SIM_ENTRY_ANRC; }
// The CtSimPresentFile of a linked entry type, -1 for the others.
int CtSimPresentIndexOf(int entryType);
// Allocates a cleared A8 record for ADN record index when it has none
// (IAP indexes -1); NULL when memory is short.
CtSimA8Record* CtSimEnsureA8Record(int index);
// Replaces a text of the USIM set information by a copy (NULL or "" frees it).
BOOL CtSimSetUsimText(char** slot, const char* text, int size);
// Frees every A8 record and text of the USIM set information.
void CtSimFreeUsimSetInfo();
// Frees the caches of a file of simInfo.
void CtSimFreeCache(int fileID);

// ---- The phonebook's own state (edit chains) ---------------------------------------------------
extern CtDbOpRet gCtSimLastError;
extern INT32 gCtSimDeletingGroup;
extern INT32 gCtSimDeletingAas;
extern INT32 gCtSimDeletingAasSlot;
// The file callback and the record callback of the phonebook's requests.
INT32 __CtSimFileCallback(CtSimFileID fileID, CtSimFileInfo* pInfo, BOOL bSuccess);
INT32 __CtSimRecordCallback(CtSimFileID fileID, CtSimAccessStatus accessStatus, INT32 index,
                            void* pData, BOOL bSuccess);
// The write, delete and delete-all branches of the record callback.
INT32 _CtSimEditCompletion(CtSimFileID fileID, CtSimAccessStatus accessStatus, INT32 index,
                           void* pData);
// Editing steps of the step function; FALSE when the command is not one.
BOOL _CtSimEditStep(int command, int index, BOOL* pResult);
// The end of loading: status 1, module initialised, notification, power save allowed.
void _CtSimEndLoading(int notifyFile, const char* powerLine);
// The first used ADN record from `from` whose A8 record lists group g.
int _CtSimNextGroupMember(int from, int group);
// The first ADN record from `from` whose additional number uses AAS type t;
// *pSlot receives the ANR slot.
int _CtSimNextAasUser(int from, int aasIndex, int* pSlot);

// ---- USIM phonebook entries (inside the SIM device's callback) --------------------------------
// Decodes EF PBR record r into its set description and reports it.
void _CtSimReadPbrRecord(INT32 r, const SimPBookPBRInfo& pbr);
// One answer of the information pass over the linked files.
void _CtSimUsimInformationPass(const CtSimFileInfo& fi);
// One answer of the ADN reading loop; issues the next read or ends the pass.
void _CtSimUsimAdnRead(SimReadFileCnfData* cnf);
// The end of the ADN pass: the digests compared and, for a changed
// phonebook, the records copied into the database in batches; step 41 last.
void _CtSimEndAdnPass();
// Tells the contacts service's synchronisation of a card change (3, 4, 5).
void _CtSimTellSync(INT32 index, int code);
