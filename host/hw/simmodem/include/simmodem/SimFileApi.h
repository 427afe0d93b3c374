// SIM card side of the baseband's client interface used by the SIM
// adaptation: the card's application type and start-up state, its PINs,
// the elementary-file requests (information, binary and record reads,
// updates, record search), the CHV and fixed-dialling operations, and the
// messages that answer them.
//
// Requests return a Result_t at once (RESULT_OK: accepted); the answer
// comes later, in virtual time, as a message to the callback given with
// the request, carrying the request's client id. Detection of the card
// (MSG_SIM_DETECTION_IND) and the kit's cached-data indication
// (MSG_SIM_CACHED_DATA_READY_IND) are broadcasts.
//
// Answers that carry file data are one record followed by the bytes: the
// message's dataLength is the record's header plus the bytes sent, and
// receivers check the counts in the header against it.
//
// Relies on the baseband's shared types and the SIM family (SimApi.h).
#pragma once

#include <cstddef>

#include "simmodem/SimApi.h"

enum SIM_APPL_TYPE_t : UInt8 { SIM_APPL_2G = 0, SIM_APPL_3G = 1, SIM_APPL_INVALID = 2 };

// The kit's summary of the card's PIN state.
enum SIM_PIN_Status_t : UInt8 {
  PIN_READY_STATUS = 0,  // PIN1 verified or not needed
  SIM_PIN_STATUS = 1,    // PIN1 needed
  SIM_PUK_STATUS = 2,    // PIN1 blocked, PUK1 needed
  SIM_PUK_BLOCK_STATUS = 3,
  NO_SIM_PIN_STATUS = 4,
  SIM_ERROR_STATUS = 5,
  SIM_ABSENT_STATUS = 6,
};

enum CHVStatus_t : UInt8 {
  CHVSTATUS_CHV_NOT_AVAILABLE = 0,
  CHVSTATUS_CHV_NEEDED = 1,
  CHVSTATUS_CHV_NOT_NEEDED = 2,
  CHVSTATUS_CHV_BLOCKED = 3,
  CHVSTATUS_CHV_UNBL_BLOCKED = 4,
  CHVSTATUS_CHV_VERIFIED = 5,
  CHVSTATUS_CHV_REJECTED = 6,
};

enum CHV_t : UInt8 { CHV1 = 0, CHV2 = 1 };

enum SIMOperState_t : UInt8 {
  SIMOPERSTATE_UNRESTRICTED_OPERATION = 0,
  SIMOPERSTATE_RESTRICTED_OPERATION = 1,
};

// Kit file types of SIM_EFILE_INFO_t.
constexpr UInt8 SIM_KIT_FTYPE_TRANSPARENT = 0;
constexpr UInt8 SIM_KIT_FTYPE_LINEAR_FIXED = 1;
constexpr UInt8 SIM_KIT_FTYPE_CYCLIC = 2;

constexpr int SIM_PATH_MAX = 2;           // path elements of a request
constexpr int SIM_CHV_CODE_MAX = 8;       // digits of a PIN or PUK
constexpr int SIM_EFILE_DATA_MAX = 1530;  // bytes of one read answer
constexpr int SIM_SEEK_RECORD_MAX = 255;

// ---- Answers --------------------------------------------------------------------------------
struct SIM_DETECTION_t {  // MSG_SIM_DETECTION_IND
  SIM_APPL_TYPE_t sim_appl_type;
  UInt8 lp_language_list[15];  // EF LP of a 2G card
  UInt8 li_language_list[30];  // EF LI of a 3G card (0xFFFF first: none)
  UInt8 pl_language_list[30];  // EF PL of a 3G card
};

struct SIM_EFILE_INFO_t {  // MSG_SIM_EFILE_INFO_RSP, MSG_SIM_DFILE_INFO_RSP
  SIMAccess_t result;
  UInt8 file_type;  // SIM_KIT_FTYPE_*
  UInt16 file_size;
  UInt8 record_length;
  // Access conditions: a GSM card's nibbles (0 ALW, 1 CHV1, 2 CHV2, 4..14
  // ADM, 15 NEVER) and a USIM's key references (0 ALW, 1 PIN1, 129 PIN2,
  // 10..14 ADM, 127 NEVER).
  UInt8 read_seek_access;
  UInt8 update_access;
  UInt8 invalidate_access;
  UInt8 rehabilitate_access;
  UInt8 usim_read_access;
  UInt8 usim_update_access;
  UInt8 usim_invalidate_access;
  UInt8 usim_rehabilitate_access;
  Boolean validated;
  Boolean accessible_invalidated;
};

// MSG_SIM_EFILE_DATA_RSP: the header, then data_len bytes.
struct SIM_EFILE_DATA_t {
  SIMAccess_t result;
  UInt8 spare;
  UInt16 data_len;
  UInt8 data[SIM_EFILE_DATA_MAX];
};
constexpr UInt16 SIM_EFILE_DATA_HEADER = offsetof(SIM_EFILE_DATA_t, data);

// MSG_SIM_GEN_REC_DATA_RSP: the header, then num_of_rec records of rec_len.
struct SIM_GEN_REC_DATA_t {
  SIMAccess_t result;
  UInt8 num_of_rec;
  UInt8 rec_len;
  UInt8 spare;
  UInt8 data[SIM_EFILE_DATA_MAX];
};
constexpr UInt16 SIM_GEN_REC_DATA_HEADER = offsetof(SIM_GEN_REC_DATA_t, data);

struct SIM_EFILE_UPDATE_RESULT_t {  // MSG_SIM_EFILE_UPDATE_RSP
  SIMAccess_t result;
};

// MSG_SIM_SEEK_REC_RSP: the header, then data_len record numbers.
struct SIM_SEEK_RECORD_DATA_t {
  SIMAccess_t result;
  UInt8 spare;
  UInt16 data_len;
  UInt8 data[SIM_SEEK_RECORD_MAX];
};
constexpr UInt16 SIM_SEEK_RECORD_HEADER = offsetof(SIM_SEEK_RECORD_DATA_t, data);

// MSG_SIM_VERIFY_CHV_RSP, MSG_SIM_CHANGE_CHV_RSP, MSG_SIM_ENABLE_CHV_RSP,
// MSG_SIM_UNBLOCK_CHV_RSP, MSG_SIM_SET_FDN_RSP.
struct SIM_ACCESS_RESULT_t {
  SIMAccess_t result;
};

struct PIN_ATTEMPT_RESULT_t {  // MSG_SIM_PIN_ATTEMPT_RSP
  SIMAccess_t result;
  UInt8 pin1_attempt_left;
  UInt8 pin2_attempt_left;
  UInt8 puk1_attempt_left;
  UInt8 puk2_attempt_left;
};

// ---- State of the card ----------------------------------------------------------------------
SIM_APPL_TYPE_t SIM_GetApplicationType();
SIM_PIN_Status_t SIM_GetPinStatus();
CHVStatus_t SIM_GetPin1Status();
CHVStatus_t SIM_GetPin2Status();
// The IMSI as a zero-terminated digit string ("" without a card).
const char* SIM_GetIMSI();
// 1 while fixed dialling (barred dialling) restricts the card.
UInt8 SIM_IsOperationRestricted();
UInt8 SIM_IsBdnOperationRestricted();
// The 10 raw bytes of EF ICCID.
void SIM_GetIccidRaw(UInt8* out);
// The kit's SIM database: presence (2 or 4: a card is present) and flags
// (0x08000000: the SIM service table was read).
UInt8 SIM_GetDbPresence();
UInt32 SIM_GetDbFlags();
constexpr UInt32 SIM_DB_FLAG_SST = 0x08000000;
// Service tables, GIDs and SPN as the kit cached them; each answers the
// number of bytes written (at most `max`).
UInt8 SIM_GetSst(UInt8* out, UInt8 max);
UInt8 USIM_GetUst(UInt8* out, UInt8 max);
UInt8 SIM_GetGID1(UInt8* out, UInt8 max);
UInt8 SIM_GetGID1Len();
UInt8 SIM_GetGID2(UInt8* out, UInt8 max);
UInt8 SIM_GetGID2Len();
// The 16 raw bytes of EF SPN, NULL when the card has none.
const UInt8* SIM_GetSPN();
// The AT channel's start after a SIM detection: the board glue's
// (Zoze_driver_usb), which the SIM start-up calls.
void ATCommandInit();

// ---- File requests ----------------------------------------------------------------------------
Result_t SIM_SendEFileInfoReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 pathLen,
                              const UInt16* path, CallbackFunc_t callback);
Result_t SIM_SendBinaryEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt16 offset,
                                    UInt16 length, UInt8 pathLen, const UInt16* path,
                                    CallbackFunc_t callback);
Result_t SIM_SendWholeBinaryEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 pathLen,
                                         const UInt16* path, CallbackFunc_t callback);
Result_t SIM_SendRecordEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 recNo,
                                    UInt8 length, UInt8 pathLen, const UInt16* path,
                                    CallbackFunc_t callback);
// Reads `count` records from the first (offset unused: 0).
Result_t SIM_SendGenRecReadReq(UInt8 clientID, UInt16 dfile, UInt16 efile, UInt8 offset,
                               UInt8 count, CallbackFunc_t callback);
Result_t SIM_SendBinaryEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt16 offset,
                                      const UInt8* data, UInt16 length, UInt8 pathLen,
                                      const UInt16* path, CallbackFunc_t callback);
Result_t SIM_SendLinearEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 recNo,
                                      const UInt8* data, UInt8 length, UInt8 pathLen,
                                      const UInt16* path, CallbackFunc_t callback);
Result_t SIM_SendCyclicEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, const UInt8* data,
                                      UInt8 length, UInt8 pathLen, const UInt16* path,
                                      CallbackFunc_t callback);
// Records whose first bytes equal the pattern.
Result_t SIM_SendSeekRecordReq(UInt8 clientID, UInt16 efile, UInt16 dfile, const UInt8* pattern,
                               UInt8 length, UInt8 pathLen, const UInt16* path,
                               CallbackFunc_t callback);

// ---- CHV and fixed dialling -------------------------------------------------------------------
Result_t SIM_SendVerifyChvReq(UInt8 clientID, CHV_t chv, const char* code, CallbackFunc_t callback);
Result_t SIM_SendSetChv1OnOffReq(UInt8 clientID, const char* code, Boolean on,
                                 CallbackFunc_t callback);
Result_t SIM_SendUnblockChvReq(UInt8 clientID, CHV_t chv, const char* puk, const char* newPin,
                               CallbackFunc_t callback);
Result_t SIM_SendChangeChvReq(UInt8 clientID, CHV_t chv, const char* oldPin, const char* newPin,
                              CallbackFunc_t callback);
Result_t SIM_SendSetOperStateReq(UInt8 clientID, SIMOperState_t state, const char* pin2,
                                 CallbackFunc_t callback);
Result_t SIM_SendRemainingPinAttemptReq(UInt8 clientID, CallbackFunc_t callback);
// Answered with MSG_SIM_SVC_PROV_NAME_RSP.
Result_t SIM_SendReadSvcProvNameReq(UInt8 clientID, CallbackFunc_t callback);
