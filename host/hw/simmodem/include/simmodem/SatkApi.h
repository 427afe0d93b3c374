// The baseband's SIM toolkit service (SATK) as the telephony adaptation uses
// it: the proactive commands of the card as kit records carried by the
// toolkit messages (MSG_SATK_EVENT_*, 0x0800 to 0x0816), the terminal
// response call SATKCmdResp, the call-control and MO short-message control
// envelopes with their results (MSG_STK_CALL_CONTROL_*_RSP), the event
// downloads, and the call-control helpers of the call and SS families that
// the envelopes use (voice bearer capabilities, the number inside an SS
// string).
//
// A toolkit message's payload is one SATK_EventData_t: the command's kind
// and a pointer to its record in the kit heap. Records of SEND SS, SEND
// USSD, SET UP CALL and SEND SHORT MESSAGE, and their text buffers, are
// handed over with the message: the receiver releases them with
// OSHEAP_Delete (and may clear the pointer in the payload). Every other
// record stays the kit's until the card's command of that kind is answered.
//
// Texts are SATKString_t over a kit buffer, coded as the card coded them
// (unicode_type). Durations are in milliseconds.
//
// Relies on the baseband's shared types.
#pragma once

#include "simmodem/BasebandTypes.h"

enum Unicode_t : UInt8 {
  UNICODE_GSM = 0,
  UNICODE_UCS1 = 1,
  UNICODE_80 = 0x80,
  UNICODE_81 = 0x81,
  UNICODE_82 = 0x82,
  UNICODE_UCS2 = 0xF0,
  UNICODE_RESERVED = 0xFF,
};

struct SATKString_t {
  UInt8* string;  // kit buffer of len bytes; NULL when len is 0
  UInt16 len;
  Unicode_t unicode_type;
};

struct SATKIcon_t {
  UInt8 Id;  // record of the card's image file
  Boolean IsSelfExplanatory;
  Boolean IsExist;
};

enum SATK_EVENTS_t : UInt8 {
  SATK_EVENT_DISPLAY_TEXT = 0,
  SATK_EVENT_GET_INKEY = 1,
  SATK_EVENT_GET_INPUT = 2,
  SATK_EVENT_PLAY_TONE = 3,
  SATK_EVENT_SELECT_ITEM = 4,
  SATK_EVENT_SEND_SS = 5,
  SATK_EVENT_SEND_USSD = 6,
  SATK_EVENT_SETUP_CALL = 7,
  SATK_EVENT_SETUP_MENU = 8,
  SATK_EVENT_MENU_SELECTION = 9,
  SATK_EVENT_REFRESH = 10,
  SATK_EVENT_SEND_SHORT_MSG = 11,
  SATK_EVENT_SEND_DTMF = 12,
  SATK_EVENT_LAUNCH_BROWSER = 13,
  SATK_EVENT_IDLEMODE_TEXT = 14,
  SATK_EVENT_PROV_LOCAL_LANG = 15,
};

// ---- Command records -----------------------------------------------------------------------
constexpr int SATK_MENU_ITEM_MAX = 64;  // items of a menu or selection the kit carries

struct DisplayText_t {
  SATKString_t stkStr;
  Boolean isHighPrio;
  Boolean isDelay;      // clear after a delay (else wait for the user)
  Boolean isSustained;  // immediate response
  SATKIcon_t icon;
};

enum SATKInKeyType_t : UInt8 {
  SATK_INKEY_YES_NO = 0,
  SATK_INKEY_DIGITS = 1,
  SATK_INKEY_SMS_DEFAULT = 2,
  SATK_INKEY_UCS2 = 3,
  SATK_INKEY_DIGITS_UCS2 = 4,
};

struct GetInkey_t {
  SATKString_t stkStr;
  SATKInKeyType_t inKeyType;
  Boolean isHelpAvailable;
  SATKIcon_t icon;
};

struct GetInput_t {
  SATKString_t stkStr;
  SATKString_t defaultSATKStr;
  SATKInKeyType_t inPutType;
  Boolean isPacked;
  Boolean isEcho;
  Boolean isHelpAvailable;
  UInt8 minLen;
  UInt8 maxLen;
  SATKIcon_t icon;
};

struct PlayTone_t {
  SATKString_t stkStr;
  UInt8 toneType;   // TS 11.14 tone; 0 the default tone
  UInt32 duration;  // ms
  SATKIcon_t icon;
};

// A menu (SET UP MENU) or a selection (SELECT ITEM).
struct SATKMenuItems_t {
  UInt8 listSize;
  UInt8 pItemIdList[SATK_MENU_ITEM_MAX];
  SATKString_t pItemList[SATK_MENU_ITEM_MAX];
  Boolean isNextActIndListExist;
  UInt8 pNextActIndList[SATK_MENU_ITEM_MAX];
};

struct SetupMenu_t {
  SATKString_t title;
  Boolean isHelpAvailable;
  SATKIcon_t titleIcon;
  SATKMenuItems_t items;
};

struct SelectItem_t {
  Boolean isAlphaIdProvided;
  SATKString_t title;
  Boolean isHelpAvailable;
  UInt8 defaultItem;
  SATKIcon_t titleIcon;
  SATKMenuItems_t items;
};

constexpr int SATK_SS_NUM_SIZE = 200;
struct SendSs_t {
  Boolean isAlphaIdProvided;
  SATKString_t text;  // alpha identifier
  struct {
    UInt8 ton;
    UInt8 npi;
    UInt8 len;
    char Num[SATK_SS_NUM_SIZE];
  } num;
  SATKIcon_t icon;
};

constexpr int SATK_USSD_SIZE = 256;
struct SendUssd_t {
  Boolean isAlphaIdProvided;
  SATKString_t text;
  struct {
    UInt8 dcs;  // TS 23.038 data coding
    UInt8 len;
    UInt8 Num[SATK_USSD_SIZE];
  } num;
  SATKIcon_t icon;
};

constexpr int SATK_CALL_NUM_SIZE = 41;
struct SetupCall_t {
  UInt8 callType;  // TS 11.14 SET UP CALL qualifier
  struct {
    UInt8 ton;
    UInt8 npi;
    char Num[SATK_CALL_NUM_SIZE];  // zero-terminated digits
  } num;
  UInt32 duration;  // ms of redial; 0 or 0xFFFFFFFF none
  Boolean IsConfirmAlphaIdProvided;
  SATKString_t confirmPhaseStr;
  Boolean IsSetupAlphaIdProvided;
  SATKString_t setupPhaseStr;
  SATKIcon_t confirmPhaseIcon;
  SATKIcon_t setupPhaseIcon;
};

constexpr int SATK_DTMF_SIZE = 41;
struct SendStkDtmf_t {
  Boolean isAlphaIdProvided;
  SATKString_t alphaString;
  char dtmf[SATK_DTMF_SIZE];  // zero-terminated
  SATKIcon_t dtmfIcon;
};

constexpr int SATK_REFRESH_FILE_MAX = 32;
constexpr int SATK_FILE_PATH_MAX = 6;
struct Refresh_t {
  UInt8 refreshType;  // TS 11.14 REFRESH qualifier
  UInt8 number_of_file;
  struct {
    UInt8 path_len;
    UInt16 file_path[SATK_FILE_PATH_MAX];  // from the MF; the changed file last
  } changed_file[SATK_REFRESH_FILE_MAX];
};

constexpr int SATK_SCA_SIZE = 12;
constexpr int SATK_PDU_SIZE = 176;
struct SendMOSMS_t {
  Boolean isAlphaIdProvided;
  SATKString_t text;
  UInt8 sca_ton_npi;
  UInt8 sca_len;  // BCD bytes of the service-centre number
  UInt8 sca_number[SATK_SCA_SIZE];
  UInt8 pdu_len;
  UInt8 pdu[SATK_PDU_SIZE];
  SATKIcon_t icon;
};

constexpr int SATK_URL_SIZE = 256;
constexpr int SATK_BEARER_SIZE = 8;
constexpr int SATK_PROV_FILE_MAX = 4;
constexpr int SATK_PROV_FILE_SIZE = 64;
struct LaunchBrowserReq_t {
  UInt8 browser_action;     // TS 11.14 LAUNCH BROWSER qualifier
  char url[SATK_URL_SIZE];  // zero-terminated
  UInt8 bearer_length;
  UInt8 bearer[SATK_BEARER_SIZE];
  UInt8 prov_length;
  struct {
    UInt8 prov_file_len;
    UInt8 prov_file_data[SATK_PROV_FILE_SIZE];
  } prov_file[SATK_PROV_FILE_MAX];
  SATKString_t text;
  Boolean default_alpha_id;  // no alpha identifier of its own
  SATKString_t alpha_id;
  SATKIcon_t icon_id;
};

struct IdleModeText_t {
  SATKString_t stkStr;
  SATKIcon_t icon;
};

struct SATK_EventData_t {
  SATK_EVENTS_t msgType;
  union {
    DisplayText_t* display_text;
    GetInkey_t* get_inkey;
    GetInput_t* get_input;
    PlayTone_t* play_tone;
    SelectItem_t* select_item;
    SendSs_t* send_ss;
    SendUssd_t* send_ussd;
    SetupCall_t* setup_call;
    SetupMenu_t* setup_menu;
    Refresh_t* refresh;
    SendMOSMS_t* send_short_msg;
    SendStkDtmf_t* send_dtmf;
    LaunchBrowserReq_t* launch_browser;
    IdleModeText_t* idlemode_text;
    void* any;
  } u;
};

// ---- Terminal responses --------------------------------------------------------------------
enum SATK_ResultCode_t : UInt8 {
  SATK_Result_CmdSuccess = 0,
  SATK_Result_RefreshPerformedWithAdditionalEFsRead = 3,
  SATK_Result_CmdSuccessIconNotDisplayed = 4,
  SATK_Result_CmdSuccessButModifiedBySim = 5,
  SATK_Result_SIMSessionEndSuccess = 10,
  SATK_Result_BackwardMove = 11,
  SATK_Result_NoRspnFromUser = 12,
  SATK_Result_RequestHelpByUser = 13,
  SATK_Result_UserEndUSSD = 14,
  SATK_Result_MeUnableToProcessCmd = 20,
  SATK_Result_NetUnableToProcessCmd = 21,
  SATK_Result_UserNotAcceptingCallSetup = 22,
  SATK_Result_UserEndCallBeforeConnect = 23,
  SATK_Result_InteractWithSimCCTempProblem = 25,
  SATK_Result_LaunchBrowserGenericError = 26,
  SATK_Result_BeyondMeCapability = 30,
  SATK_Result_TypeUnknownToMe = 31,
  SATK_Result_DataUnknownToMe = 32,
  SATK_Result_NumberUnknownToMe = 33,
  SATK_Result_ValueMissingError = 36,
  SATK_Result_USSDError = 37,
  SATK_Result_InteractWithSimCCPermProblem = 39,
  SATK_Result_User_Busy = 40,
  SATK_Result_Busy_On_Call = 41,
  SATK_Result_SSReturnResultError = 52,
};

// Additional information of a result.
enum SATK_ResultCode2_t : UInt8 {
  SATK_Result_NoCause = 0,
  SATK_Result_ScreenBusy = 1,
  SATK_Result_BusyOnCall = 2,
  SATK_Result_BusyOnSs = 3,
  SATK_Result_NoService = 4,
  SATK_Result_RadioResNotGranted = 6,
  SATK_Result_NotInSpeechCall = 7,
  SATK_Result_BusyOnUssd = 8,
  SATK_Result_BusyOnDtmf = 9,
  SATK_Result_UnknowAlphabet = 71,
  SATK_Result_Invalid2 = 72,
  SATK_Result_UserBusy = 145,
};

// The terminal response (or, for SATK_EVENT_MENU_SELECTION, the menu
// selection envelope) to the card's command of kind `event`: results,
// an optional text (NULL none) and the chosen item. TRUE when the kit has
// such a command to answer (for a menu selection: a menu set up).
Boolean SATKCmdResp(UInt8 clientID, SATK_EVENTS_t event, UInt8 result1, UInt8 result2,
                    const SATKString_t* inString, UInt8 menuID);

// ---- Call control and MO short-message control --------------------------------------------
// Results of the card's control: 0 allowed, 1 not allowed, 2 allowed with
// modification, 3 the toolkit busy, 4 and above a SIM error.
enum StkCallControlResult_t : UInt8 {
  STK_CC_ALLOWED_NO_MOD = 0,
  STK_CC_NOT_ALLOWED = 1,
  STK_CC_ALLOWED_WITH_MOD = 2,
  STK_CC_TOOLKIT_BUSY = 3,
  STK_CC_SIM_ERROR = 4,
};

constexpr int STK_CC_BC_SIZE = 16;       // a bearer capability
constexpr int STK_CC_SUBADDR_SIZE = 24;  // zero-terminated sub-address bytes
constexpr int STK_CC_ALPHA_SIZE = 80;
constexpr int STK_CC_SS_SIZE = 40;
constexpr int STK_CC_USSD_SIZE = 183;

#define STK_CC_ALPHA_FIELDS_ \
  Boolean alpha_id_valid;    \
  UInt8 alpha_id_len;        \
  UInt8 alpha_id[STK_CC_ALPHA_SIZE]

struct StkCallControlSetupRsp_t {  // MSG_STK_CALL_CONTROL_SETUP_RSP
  StkCallControlResult_t cc_result;
  UInt8 ton;
  UInt8 npi;
  char number[SATK_CALL_NUM_SIZE];  // zero-terminated digits
  UInt8 bc1[STK_CC_BC_SIZE];
  UInt8 subaddr_data[STK_CC_SUBADDR_SIZE];
  STK_CC_ALPHA_FIELDS_;
  UInt8 bc_repeat;
  UInt8 bc2[STK_CC_BC_SIZE];
};

struct StkCallControlSsRsp_t {  // MSG_STK_CALL_CONTROL_SS_RSP
  StkCallControlResult_t cc_result;
  UInt8 ton_npi;
  UInt8 ss_len;  // bytes of packed BCD
  UInt8 ss_data[STK_CC_SS_SIZE];
  STK_CC_ALPHA_FIELDS_;
};

struct StkCallControlUssdRsp_t {  // MSG_STK_CALL_CONTROL_USSD_RSP
  StkCallControlResult_t cc_result;
  UInt8 ussd_data_dcs;
  UInt8 ussd_len;
  UInt8 ussd_data[STK_CC_USSD_SIZE];
  STK_CC_ALPHA_FIELDS_;
};

struct StkCallControlSmsRsp_t {  // MSG_STK_CALL_CONTROL_SMS_RSP
  StkCallControlResult_t cc_result;
  UInt8 sca_toa;
  UInt8 sca_number_len;  // bytes of packed BCD
  UInt8 sca_number[SATK_SCA_SIZE];
  UInt8 dest_toa;
  UInt8 dest_number_len;
  UInt8 dest_number[SATK_SCA_SIZE];
  STK_CC_ALPHA_FIELDS_;
};
#undef STK_CC_ALPHA_FIELDS_

constexpr int STK_CC_SUBADDR_SEND_MAX = 19;  // sub-address bytes an envelope carries
struct CcSubaddress_t {
  UInt8 len;
  UInt8 data[STK_CC_SUBADDR_SEND_MAX];
};

// Envelopes to the card; each result comes back to `clientID` as the
// MSG_STK_CALL_CONTROL_*_RSP message of its kind. simtk_orig: asked for by
// the toolkit's client.
Result_t SATK_SendCcSetupReq(UInt8 clientID, UInt8 ton, UInt8 npi, const char* number,
                             const UInt8* bc1, const CcSubaddress_t* subaddr, const UInt8* bc2,
                             UInt8 bcRepeat, Boolean simtk_orig);
Result_t SATK_SendCcSsReq(UInt8 clientID, UInt8 tonNpi, UInt8 length, const UInt8* bcd,
                          Boolean simtk_orig);
Result_t SATK_SendCcUssdReq(UInt8 clientID, UInt8 dcs, UInt8 length, const UInt8* data,
                            Boolean simtk_orig);
Result_t SATK_SendCcSmsReq(UInt8 clientID, UInt8 scToa, UInt8 scLength, const UInt8* scBcd,
                           UInt8 destToa, UInt8 destLength, const UInt8* destBcd,
                           Boolean simtk_orig);

// ---- Event downloads --------------------------------------------------------------------------
Result_t SATK_SendUserActivityEvent();
Result_t SATK_SendIdleScreenAvaiEvent();
// `language`: the two letters of the ISO 639 code, first letter high.
Result_t SATK_SendLangSelectEvent(UInt16 language);
// byUser: the user ended the browser (else an error did).
Result_t SATK_SendBrowserTermEvent(Boolean byUser);

// ---- Helpers of the call and SS families ------------------------------------------------------
// The null bearer capability: no capability of its own.
extern const UInt8 mo_null_bc[STK_CC_BC_SIZE];
void MNCC_ResetVoiceBCs();
// The voice bearer capabilities of the next call; FALSE when there is none.
Boolean MNCC_GetVoiceBC1(UInt8* bc);
Boolean MNCC_GetVoiceBC2(UInt8* bc);
UInt8 MNCC_GetBCRepeatInd();
// The offset of the number inside an SS string (the first supplementary
// field after the service code, "**21*+4930#" gives 5); 0 when it holds
// none.
UInt8 UTIL_GetNumOffsetInSsStr(const char* ssString);
