// The modem SIM adaptation: between the SIM device's request records
// (OemSimRequestData) and the baseband's SIM client interface, and back
// from the baseband's answers to the device's confirmations
// (OemSimConfirmation). It also follows the card's start-up (detection,
// emergency codes, PIN state, the kit's cached data, CPHS information),
// decides when the waiting session's open request is confirmed, refused
// or answered with a PIN1 indication, carries out the CHV and fixed-
// dialling operations, keeps the fixed-dialling digits for the data-call
// check, decodes the PLMN selector files and builds the operator PLMN list.
//
// Requests run on the client's task (through the SIM device), answers on
// the OEM message task "VAZIZEZ". The pending table, the SIM record and the
// PIN request record are shared between the two without a lock: a request
// stores what its answer needs before the baseband call, and the baseband
// answers no earlier than one tick later.
//
// Files: ModemNimbSim_fnc.cpp (requests, answers, paths, FDN digits, PLMN
// lists), ModemNimbSimStartup.cpp (start-up and PIN handling),
// OemDevSIM.cpp (the board-side SIM port the device calls).
//
// Relies on the OEM message task, the baseband's SIM client interface, the
// SIM records and codecs of the SIM device.
#pragma once

#include "DevSimRecords.h"
#include "DevSimUtil.h"
#include "OemMessageHandler.h"
#include "simmodem/MsApi.h"
#include "simmodem/SimFileApi.h"

// ---- The board-side SIM port (OemDevSIM.cpp) --------------------------------------------------
// Confirmation callback installed by OemSimInit (the SIM device's).
typedef void (*OemSimCallbackFunc)(HSIM hSim, UINT8 eventType, UINT8 eventStatus, void* pData,
                                   UINT32 dataLen);
extern OemSimCallbackFunc gpOemSimCallbackFunc;

BOOL OemSimInit();
BOOL OemSimSendRequest(const UINT8* pOemReqData, UINT32 oemReqDataLen);
// Calls the installed callback with the header's handle, type, status and
// dataLen and `pCnfData`, then frees `pCnfData` (a platform heap block of
// its own, or NULL). The length argument is not used.
BOOL OemSimConfirmation(const UINT8* pOemCnfData, void* pCnfData, UINT32 oemCnfDataLen);
UINT8 OemGetSimType();
const char* OemSimGetImsi();

// ---- Pending file requests ----------------------------------------------------------------------
constexpr int MODEMNIMB_SIM_PENDING_MAX = 10;
struct ModemNimbSimFileIDDet {
  INT32 key;      // the client tag; -1 free
  UINT16 fileID;  // SimFileID
  UINT8 apiID;    // OemSimApiID of the request; OEM_SIM_API_ID_SIM_TO_ME_END free
  UINT8 spare;
};
extern ModemNimbSimFileIDDet globFileIDDet[MODEMNIMB_SIM_PENDING_MAX];

void __ModemNimbSimClearPending();
// Stores an entry in the first free slot (an entry with the same key is left
// as it is); its index, -1 when none was stored.
int __ModemNimbSimStorePending(INT32 key, UINT16 fileID, UINT8 apiID);
// The first entry with this key: TRUE with its file id and index.
BOOL __ModemNimbSimUtilGetFileID(INT32 key, UINT16* pFileID, int* pIndex);
void __ModemNimbSimReleasePending(int index);
// The tag of the adaptation's own reads: 0, or 25 while an entry of 0 is pending.
UINT8 __ModemNimbSimOwnTag();

// ---- Paths -------------------------------------------------------------------------------------
struct ModemNimbSimPath {
  UINT16 fileID;  // the card's own id
  UINT16 dfID;    // 0xFFFF: none (the baseband searches)
  UINT8 pathLen;
  UINT16 path[2];
};
void __ModemNimbGetSimFilePath(UINT16 fileID, ModemNimbSimPath* path);
void __ModemNimbSimUtilConvFileID(UINT16 fileID, ModemNimbSimPath* path);

// ---- Requests and answers -----------------------------------------------------------------------
BOOL ModemNimbSimSendRequest(const UINT8* pOemReqData, UINT32 oemReqDataLen);
BOOL BdModemNimbSimFileInfoRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimReadFileRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimUpdateFileRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimGenRecReadFileRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimSearchFileRsp(InterTaskMsg_t* msg);
UINT8 __ModemNimbSimMapNimbFileAccessResult(UINT8 result);
UINT8 __ModemNimbSimUtilMapACL(BOOL bUsim, UINT8 condition);
UINT8 __NimbToModemSimRecordModeConv(UINT8 mode);
// Sends a confirmation header with `data` (a copy is made; NULL none).
void __ModemNimbSimConfirm(HSIM hSim, UINT8 eventType, UINT8 eventStatus, UINT8 apiId,
                           const void* data, UINT32 dataLen);

// ---- Fixed-dialling digits ----------------------------------------------------------------------
constexpr int MODEMNIMB_FDN_ENTRIES = 255;
constexpr int MODEMNIMB_FDN_DIGITS = 21;
extern char bm_fdn_cache[MODEMNIMB_FDN_ENTRIES][MODEMNIMB_FDN_DIGITS];
extern UINT8 fdn_index_mode;
extern UINT8 fdn_recordIndex;
void __ModemNimbClearFdnCache();
void __ModemNimbDecodeCacheFDN(const UINT8* record, UINT32 recordLen, int index, UINT8 mode);
BOOL __ModemNimbCmpFDNDigits(const char* number, int length);
BOOL _BlOrvelFDNCheckForPSCalls();

// ---- PLMN lists ---------------------------------------------------------------------------------
BOOL OemSimDecodePlmn(UINT16 FileId, SimPlmnListInfo* pPlmn, const UINT8* pData, UINT32 DataLen);
SimPlmnListInfo* __BlOrvelGetSa3OplmnList();

// One row of the built-in operator table: MCC, MNC, band kind (1 to 4 GSM
// bands, 5 a band the operator list skips, 6 UTRAN), short and long name.
struct ModemNimbNetworkRow {
  UINT32 mcc, mnc, band;
  const char* shortName;
  const char* longName;
};
constexpr UINT32 MODEMNIMB_OPERATOR_ROWS = 766;
extern const ModemNimbNetworkRow bmnetwk_network_table[MODEMNIMB_OPERATOR_ROWS];
// The operator PLMN list of a table (the built-in one for the call above):
// a heap SimPlmnListInfo of at most 495 entries, which the caller frees.
SimPlmnListInfo* _ModemNimbBuildOplmnList(const ModemNimbNetworkRow* pRows, UINT32 rowCount);
BOOL __ModemNimbConvertMccMnc2Plmn(const BOOL* pThreeDigit, UINT32 mcc, UINT32 mnc, UINT8* out);

// ---- Start-up and PIN handling (ModemNimbSimStartup.cpp) ----------------------------------------
enum BmSimState : UINT8 {
  BM_NO_SIM = 0,
  BM_SIM_IDLE = 1,
  BM_SIM_VERIFY_PIN = 2,
  BM_SIM_VERIFY_PUK = 3,
  BM_SIM_READY = 4,
  BM_SIM_BLOCKED = 5,
  BM_SIM_CARD_ERR = 6,
  BM_SIM_INIT_STATE = 7,
};

struct BmSimVar {
  UINT8 bmSimState;
  // 0 none, 1 confirmation pending (also once refused for want of a card:
  // it waits for the next card), 2 sent.
  UINT8 SimOpenReceived;
  HSIM openHandle;
  UINT8 lastApiID;
  UINT8 bInitFilesRead;
  UINT8 bEccRead;
  // The card in use went (the kit reported the slot empty while it was
  // ready, and lent it to no SIM access client); no card found since.
  UINT8 bCardGone;
  UINT8 iccidLen;
  UINT8 iccid[10];
  UINT8 langLen;
  UINT8 lang[30];
  UINT8 sstLen;
  UINT8 sst[20];
  UINT8 ustLen;
  UINT8 ust[20];
  UINT8 imsiLen;
  UINT8 imsi[9];
  UINT8 aclLen;
  UINT8 acl[255];
  UINT8 eccLen;
  UINT8 ecc[15];
  UINT8 ueccRecordCount;
  UINT8 ueccRecordLen;
  UINT8 uecc[500];
  UINT8 gid1Len;
  UINT8 gid1[10];
  UINT8 gid2Len;
  UINT8 gid2[10];
  UINT8 spnLen;
  UINT8 spn[16];
  UINT8 cphsInfoLen;
  UINT8 cphsInfo[3];
  BOOL cphsComplaint;
};
extern BmSimVar bmSimVar;

struct PinReqDetails {
  UINT8 cnfID;        // 35..41
  UINT8 chvOpStatus;  // SimChvOpStatusType
  UINT8 spare;
  UINT8 eventStatus;  // SimEventStatus
  UINT8 pinType;      // SimPinType
};
extern PinReqDetails globPinReqDetails;
extern BOOL bSapConnected;
extern BOOL Sap_gate;

BOOL __ModemNimbSimInit();
BOOL BdModemNimbSimPinCheckHandler(InterTaskMsg_t* msg);
BOOL BdModemNimbSimCacheDataInd(InterTaskMsg_t* msg);
BOOL ModemNimbSimOpenRequest(const OemSimRequestHeader& req);
BOOL ModemNimbSimPinRequest(const OemSimRequestHeader& req, const UINT8* payload);
void ModemNimbSimHandleInitEccRsp(InterTaskMsg_t* msg, BOOL bUsim);
void ModemNimbSimHandleCPHSInfoRsp(InterTaskMsg_t* msg);
// The answer to the USIM's EF ECC file information of the start-up.
void ModemNimbSimHandleInitEccInfo(InterTaskMsg_t* msg);
BOOL BdModemNimbSimVerifyPinRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimChangePinRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimEnablePinRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimUnblockPinRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimSetFdnRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimPinAttemptRsp(InterTaskMsg_t* msg);
void ModemNimbSimSetOpenInfo(SimOpenData* pOpenData);
BOOL ModemNimbSimSetPinStatus(SimOpenData* pOpenData);
