// SIM toolkit records: what the modem SIM-toolkit adaptation, the SIM
// toolkit device and the toolkit client pass each other. One record for
// each proactive command of the card, one for each terminal response, one
// for each envelope and its confirmation, and the common objects and
// codings they are made of.
//
// The records are plain structures passed by pointer and copied whole; the
// client, the device and the adaptation are built against these
// definitions, so their field order and widths are fixed: BOOL is 32 bits,
// every enumeration is stored in one byte, a char or UINT8 array holds
// text or data as coded on the card and is not terminated unless a field
// says so. They never leave the image as bytes.
//
// The codings follow 3GPP TS 11.14 and TS 31.111 (type of command, general
// result, additional information, tone, bearer description) where the
// enumerations say so.
//
// Relies on the system base's types, the SIM file ids and the SIM
// utilities' type of number and numbering plan.
#pragma once

#include "DevSimFileId.h"
#include "DevSimUtil.h"

// Lays down the data a toolkit exchange is made of: a command record goes to the client, a
// response record comes back, and envelopes travel towards the card, some of them answered by a
// confirmation record. The event type tells which record pData points to; inside a command record,
// commandDetail.commandType then tells which qualifier member to read. Many optional objects carry
// their own bPresent, and each union of a record has a type or flags beside it that must be read
// first. Responses begin with their SimAtkResult and confirmations with their event status, so the
// outcome can be read before the rest.
typedef HObj HSimAtk;

// ---- Event types and statuses -------------------------------------------------------------------
// What the client is told, and the record handed with each.
enum SimAtkEventType : UINT8 {
  // BEGIN and END are bounds, not events: the events lie between them, 49 to 88, so a range check
  // has to exclude both 48 and 89. An event added at the end needs END moved up with it.
  SIMATK_EVENT_BEGIN = 48,
  SIMATK_EVENT_DISPLAY_TEXT_IND = 49,             // SimAtkDisplayTextIndData
  SIMATK_EVENT_GET_IN_KEY_IND = 50,               // SimAtkGetInKeyIndData
  SIMATK_EVENT_GET_INPUT_IND = 51,                // SimAtkGetInputIndData
  SIMATK_EVENT_PLAY_TONE_IND = 52,                // SimAtkPlayToneIndData
  SIMATK_EVENT_POLL_INTERVAL_IND = 53,            // SimAtkPollIntervalIndData (never sent)
  SIMATK_EVENT_REFRESH_IND = 54,                  // SimAtkRefreshIndData
  SIMATK_EVENT_SETUP_MENU_IND = 55,               // SimAtkSetupMenuIndData
  SIMATK_EVENT_SELECT_ITEM_IND = 56,              // SimAtkSelectItemIndData
  SIMATK_EVENT_SEND_SMS_IND = 57,                 // SimAtkSendSmsIndData
  SIMATK_EVENT_SEND_SS_IND = 58,                  // SimAtkSendSsIndData
  SIMATK_EVENT_SEND_USSD_IND = 59,                // SimAtkSendUssdIndData
  SIMATK_EVENT_SETUP_CALL_IND = 60,               // SimAtkSetupCallIndData
  SIMATK_EVENT_POLLING_OFF_IND = 61,              // SimAtkPollingOffIndData (never sent)
  SIMATK_EVENT_PROVIDE_LOCAL_INFO_IND = 62,       // SimAtkProvideLocalInfoIndData
  SIMATK_EVENT_SETUP_EVENT_LIST_IND = 63,         // SimAtkSetupEventListIndData
  SIMATK_EVENT_PERFORM_CARD_APDU_IND = 64,        // SimAtkPerformCardApduIndData
  SIMATK_EVENT_POWER_OFF_CARD_IND = 65,           // (never sent)
  SIMATK_EVENT_POWER_ON_CARD_IND = 66,            // (never sent)
  SIMATK_EVENT_GET_READER_STATUS_IND = 67,        // (never sent)
  SIMATK_EVENT_TIMER_MANAGEMENT_IND = 68,         // (never sent)
  SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND = 69,     // SimAtkSetupIdleModeTextIndData
  SIMATK_EVENT_RUN_AT_COMMAND_IND = 70,           // SimAtkRunAtCommandIndData
  SIMATK_EVENT_SEND_DTMF_IND = 71,                // SimAtkSendDtmfCommandIndData
  SIMATK_EVENT_LANGUAGE_NOTIFICATION_IND = 72,    // SimAtkLanguageNotificationIndData
  SIMATK_EVENT_LAUNCH_BROWSER_IND = 73,           // SimAtkLaunchBrowserIndData
  // A single command type, OPEN CHANNEL (64), spreads over the four events 74 to 77, each with its
  // own record layout. The command type alone therefore does not tell how to read pData; the event
  // type does.
  SIMATK_EVENT_OPEN_CHANNEL_LOCAL_LINK_IND = 74,  // SimAtkOpenChannelLocalLinkIndData
  SIMATK_EVENT_OPEN_CHANNEL_IND = 75,             // SimAtkOpenChannelIndData
  SIMATK_EVENT_OPEN_CHANNEL_CSB_IND = 76,         // SimAtkOpenChannelCsbIndData
  SIMATK_EVENT_OPEN_CHANNEL_GPRS_IND = 77,        // SimAtkOpenChannelGprsIndData
  SIMATK_EVENT_CLOSE_CHANNEL_IND = 78,            // SimAtkCloseChannelIndData
  SIMATK_EVENT_RECEIVE_DATA_IND = 79,             // SimAtkReceiveDataIndData
  SIMATK_EVENT_SEND_DATA_IND = 80,                // SimAtkSendDataIndData
  SIMATK_EVENT_GET_CHANNEL_STATUS_IND = 81,       // SimAtkGetChannelStatusIndData
  // Takes no terminal response: none of the response functions belongs to it, and its record holds
  // no command detail.
  SIMATK_EVENT_END_PRAOCTIVE_SESSION_IND = 82,    // SimAtkEndProactiveSessionIndData
  SIMATK_EVENT_SMS_PP_DATA_DOWNLOAD_CNF = 83,     // (never sent)
  SIMATK_EVENT_SMS_CB_DATA_DOWNLOAD_CNF = 84,     // (never sent)
  // This event and the next two answer an envelope that the client sent, not a command of the
  // card, so they take no terminal response either.
  SIMATK_EVENT_MENU_SELECTION_CNF = 85,           // SimAtkMenuSelectionCnfData
  SIMATK_EVENT_CALL_CONTROL_CNF = 86,             // SimAtkCallControlCnfData
  SIMATK_EVENT_MO_SMS_CONTROL_CNF = 87,           // SimAtkMoSmsControlCnfData
  SIMATK_EVENT_EVENT_DOWNLOAD_CNF = 88,           // (never sent)
  SIMATK_EVENT_END = 89,
};

// The status passed along with an event. It is a different coding from SimAtkResultType, which
// goes back to the card: only the value 0, success, means the same in both, so one must not be
// cast to the other.
enum SimAtkEventStatus : UINT8 {
  SIMATK_SUCCESS = 0,
  SIMATK_ERROR = 1,
  SIMATK_UNSUPPORTED_COMMAND = 2,
  SIMATK_INVALID_COMMAND = 3,
  SIMATK_INSUFFICIENT_INFO = 4,
  SIMATK_FILE_ACCESS_FAIL = 5,
  SIMATK_NOT_INIT = 6,
  SIMATK_CARD_BUSY = 7,
  SIMATK_INVALID_PARAM = 8,
};

// ---- Command details
// ------------------------------------------------------------------------------ Type of command
// (TS 11.14), and the end of a proactive session.
enum SimAtkCommandType : UINT8 {
  // The values are the specification's hexadecimal codes in decimal: 16 is 0x10, 33 is 0x21 and 64
  // is 0x40. The gaps are therefore normal, and a table indexed by this type needs entries for the
  // unused codes.
  SIMATK_CMD_TYPE_REFRESH = 1,
  SIMATK_CMD_TYPE_MORE_TIME = 2,
  SIMATK_CMD_TYPE_POLL_INTERVAL = 3,
  SIMATK_CMD_TYPE_POLLING_OFF = 4,
  SIMATK_CMD_TYPE_SETUP_EVENT_LIST = 5,
  SIMATK_CMD_TYPE_SETUP_CALL = 16,
  SIMATK_CMD_TYPE_SEND_SS = 17,
  SIMATK_CMD_TYPE_SEND_USSD = 18,
  SIMATK_CMD_TYPE_SEND_SMS = 19,
  SIMATK_CMD_TYPE_SEND_DTMF = 20,
  SIMATK_CMD_TYPE_LAUNCH_BROWSER = 21,
  SIMATK_CMD_TYPE_PLAY_TONE = 32,
  SIMATK_CMD_TYPE_DISPLAY_TEXT = 33,
  SIMATK_CMD_TYPE_GET_INKEY = 34,
  SIMATK_CMD_TYPE_GET_INPUT = 35,
  SIMATK_CMD_TYPE_SELECT_ITEM = 36,
  SIMATK_CMD_TYPE_SETUP_MENU = 37,
  SIMATK_CMD_TYPE_PROVIDE_LOCAL_INFO = 38,
  SIMATK_CMD_TYPE_TIMER_MANAGEMENT = 39,
  SIMATK_CMD_TYPE_SETUP_IDLE_MODE_TEXT = 40,
  SIMATK_CMD_TYPE_PERFORM_CARD_APDU = 48,
  SIMATK_CMD_TYPE_POWER_ON_CARD = 49,
  SIMATK_CMD_TYPE_POWER_OFF_CARD = 50,
  SIMATK_CMD_TYPE_GET_READER_STATUS = 51,
  SIMATK_CMD_TYPE_RUN_AT_COMMAND = 52,
  SIMATK_CMD_TYPE_LANGUAGE_NOTIFICATION = 53,
  SIMATK_CMD_TYPE_OPEN_CHANNEL = 64,
  SIMATK_CMD_TYPE_CLOSE_CHANNEL = 65,
  SIMATK_CMD_TYPE_RECEIVE_DATA = 66,
  SIMATK_CMD_TYPE_SEND_DATA = 67,
  SIMATK_CMD_TYPE_GET_CHANNEL_STATUS = 68,
  SIMATK_CMD_TYPE_END_PROACTIVE_SESSION = 254,
  SIMATK_CMD_TYPE_RESERVED = 255,
};

// The values 0 to 4 are the qualifier codes of TS 11.14. 5 and 6 are not refresh modes of that
// specification, so code that follows the specification has to treat them apart.
enum SimAtkCmdQualiRefresh : UINT8 {
  SIMATK_CMD_QUALI_REFRESH_SIM_INIT_AND_FULL_FILE_CHANGE_NOTIFICATION = 0,
  SIMATK_CMD_QUALI_REFRESH_FILE_CHANGE_NOTIFICATION = 1,
  SIMATK_CMD_QUALI_REFRESH_SIM_INIT_AND_FILE_CHANGE_NOTIFICATION = 2,
  SIMATK_CMD_QUALI_REFRESH_SIM_INIT = 3,
  SIMATK_CMD_QUALI_REFRESH_SIM_RESET = 4,
  SIMATK_CMD_QUALI_REFRESH_SIM_FILE_CHANGED = 5,
  SIMATK_CMD_QUALI_REFRESH_SIM_FILE_CHANGE_FAILED = 6,
  SIMATK_CMD_QUALI_REFRESH_RESERVED = 255,
};

// The values come in pairs, the odd one being the same request with redial: 2 holds the other
// calls, 3 holds them and redials. Test for RESERVED first, because 255 is odd too.
enum SimAtkCmdQualiSetupCall : UINT8 {
  SIMATK_CMD_QUALI_SETUP_CALL_IF_ANOTHER_CALL_NOT_BUSY = 0,
  SIMATK_CMD_QUALI_SETUP_CALL_IF_ANOTHER_CALL_NOT_BUSY_WITH_REDIAL = 1,
  SIMATK_CMD_QUALI_SETUP_CALL_PUTTING_ALL_OTHER_CALLS_ON_HOLD = 2,
  SIMATK_CMD_QUALI_SETUP_CALL_PUTTING_ALL_OTHER_CALLS_ON_HOLD_WITH_REDIAL = 3,
  SIMATK_CMD_QUALI_SETUP_CALL_DISCONNECTING_ALL_OTHER_CALLS = 4,
  SIMATK_CMD_QUALI_SETUP_CALL_DISCONNECTING_ALL_OTHER_CALLS_WITH_REDIAL = 5,
  SIMATK_CMD_QUALI_SETUP_CALL_RESERVED = 255,
};

enum SimAtkCmdQualiProvideLocalInfo : UINT8 {
  SIMATK_CMD_QUALI_PROVIDE_ALL_LOCAL_INFO = 0,
  SIMATK_CMD_QUALI_PROVIDE_IMEI_OF_ME = 1,
  SIMATK_CMD_QUALI_PROVIDE_NETWORK_MEASUREMENT_RESULT = 2,
  SIMATK_CMD_QUALI_PROVIDE_DATE_TIME_AND_TIME_ZONE = 3,
  SIMATK_CMD_QUALI_PROVIDE_LANGUAGE_SETTING = 4,
  SIMATK_CMD_QUALI_PROVIDE_TIMING_ADVANCE = 5,
  SIMATK_CMD_QUALI_PROVIDE_RESERVED = 255,
};

enum SimAtkCmdQualiLaunchBrowser : UINT8 {
  SIMATK_CMD_QUALI_LAUNCH_BROWSER = 0,
  SIMATK_CMD_QUALI_NOT_USED = 1,
  SIMATK_CMD_QUALI_USE_EXISTING_BROWSER = 2,
  SIMATK_CMD_QUALI_CLOSE_AND_LAUNCH_NEW_BROWSER = 3,
  SIMATK_CMD_QUALI_NOT_USED2 = 4,
  SIMATK_CMD_QUALI_RESERVED = 255,
};

enum SimAtkMsgPriority : UINT8 { SIMATK_MSG_PRIORITY_NORMAL = 0, SIMATK_MSG_PRIORITY_HIGH = 1 };
enum SimAtkMsgClear : UINT8 {
  SIMATK_AUTO_CLEAR_MSG_AFTER_A_DELAY = 0,
  SIMATK_WAIT_FOR_USER_TO_CLEAR_MSG = 1,
};
enum SimAtkInKeyType : UINT8 {
  SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED = 0,
  SIMATK_INKEY_TYPE_YES_NO_REQUESTED = 1,
};
// Starts at 1, so a zero-filled qualifier names neither alphabet.
enum SimAtkUserInputAlphabetType : UINT8 {
  SIMATK_USER_INPUT_ALPHABET_TYPE_SMS_DEFAULT = 1,
  SIMATK_USER_INPUT_ALPHABET_TYPE_UCS2 = 2,
};
enum SimAtkPresentationType : UINT8 {
  SIMATK_PRESENTATION_NOT_SPECIFIED = 0,
  SIMATK_PRESENTATION_TYPE_DATA_VALUE = 1,
  SIMATK_PRESENTATION_TYPE_NAVIGATION_OPTION = 2,
};
enum SimAtkSelectionPreference : UINT8 {
  SIMATK_SELECTION_PREFERENCE_NONE_REQUESTED = 0,
  SIMATK_SELECTION_PREFERENCE_USING_SOFT_KEY = 1,
};
enum SimAtkCmdQualiGetReaderStatus : UINT8 {
  SIMATK_CMD_QUALI_CARD_READER_STATUS = 0,
  SIMATK_CMD_QUALI_CARD_READER_ID = 1,
};
enum SimAtkTimerManagementCmd : UINT8 {
  SIMATK_TIMER_MANAGEMENT_CMD_START = 0,
  SIMATK_TIMER_MANAGEMENT_CMD_DEACTIVATE = 1,
  SIMATK_TIMER_MANAGEMENT_CMD_GET_CURRENT_VALUE = 2,
  SIMATK_TIMER_MANAGEMENT_CMD_RESERVED = 255,
};
enum SimAtkCmdQualiCloseChannel : UINT8 {
  SIMATK_CMD_QUALI_TCP_IN_CLOSED_STATE = 0,
  SIMATK_CMD_QUALI_TCP_IN_LISTEN_STATE = 1,
  SIMATK_CMD_QUALI_TCP_RESERVED = 255,
};

// The card sends the qualifier as one byte; here it is already split into the fields of one union
// member. With 4-byte alignment of BOOL the union starts at offset 4 and takes the 20 bytes of
// cqGetInput, its largest member, which makes the structure 24 bytes. A larger member would shift
// what follows the head in the command records.
struct SimAtkCommandDetail {
  // The response records have no field for this number, so a client cannot use it to tell the
  // device which command it is answering.
  UINT8 commandNumber;
  SimAtkCommandType commandType;
  // Only the member that belongs to commandType may be read, since the others overlay the same
  // bytes. Some commands, such as PLAY TONE or SEND SS, have no member here, and for them the
  // union tells nothing.
  union {
    SimAtkCmdQualiRefresh cqRefresh;
    SimAtkCmdQualiSetupCall cqSetupCall;
    struct {
      BOOL bPackingByMeRequired;
    } cqSendSms;
    struct {
      SimAtkMsgPriority msgPriority;
      SimAtkMsgClear msgClear;
    } cqDisplayText;
    // alphabetType matters only when bUsingAlphabetSet is set; otherwise TS 11.14 asks for digits
    // only. With SIMATK_INKEY_TYPE_YES_NO_REQUESTED the user answers yes or no instead of pressing
    // a character key.
    struct {
      SimAtkInKeyType inKeyType;
      BOOL bUsingAlphabetSet;
      SimAtkUserInputAlphabetType alphabetType;
      BOOL bHelpInfoAvailable;
    } cqGetInKey;
    // Resembles cqGetInKey but starts with bUsingAlphabetSet instead of the key type, so its
    // fields lie at other offsets and one must not be read through the other.
    struct {
      BOOL bUsingAlphabetSet;
      SimAtkUserInputAlphabetType alphabetType;
      // In TS 11.14 a command may ask that the input is not shown as typed, for instance for a
      // PIN, so the display code has to look at this before it echoes characters.
      BOOL bMeEchoUserInput;
      BOOL bUserInputUnpackedFormat;
      BOOL bHelpInfoAvailable;
    } cqGetInput;
    struct {
      // Check this before presentationType, which also has a value of its own, 0, for a
      // presentation that is not specified.
      BOOL bPresentationTypeSpecified;
      SimAtkPresentationType presentationType;
      SimAtkSelectionPreference selectionPreference;
      BOOL bHelpInfoAvailable;
    } cqSelectItem;
    struct {
      SimAtkSelectionPreference selectionPreference;
      BOOL bHelpInfoAvailable;
    } cqSetupMenu;
    SimAtkCmdQualiProvideLocalInfo cqProvideLocalInfo;
    SimAtkCmdQualiGetReaderStatus cqGetReaderStatus;
    struct {
      SimAtkTimerManagementCmd command;
    } cqTimerManagement;
    struct {
      BOOL bSpecificLanguageNotification;
    } cqLanguageNotification;
    SimAtkCmdQualiLaunchBrowser cqLaunchBrowser;
    struct {
      BOOL bEstablishImmediateLink;
      BOOL bAutomaticReconnection;
    } cqOpenChannel;
    struct {
      BOOL bSendDataImmediately;
    } cqSendData;
    SimAtkCmdQualiCloseChannel cqCloseChannel;
  } u;
};

// The codes fall into two groups: 1 to 3 are parts of the phone's user interface, and 129 to 131
// (0x81 to 0x83) are the SIM, the phone and the network.
enum SimAtkDeviceIdentitiesTag : UINT8 {
  SIMATK_DEVICE_ID_KEYPAD = 1,
  SIMATK_DEVICE_ID_DISPLAY = 2,
  SIMATK_DEVICE_ID_EARPIECE = 3,
  SIMATK_DEVICE_ID_SIM = 129,
  SIMATK_DEVICE_ID_ME = 130,
  SIMATK_DEVICE_ID_NETWORK = 131,
};
// The direction of one message. A proactive command has the SIM (129) as source; an envelope has
// it as destination, for instance keypad to SIM, 1 to 129, for a menu selection.
struct SimAtkDeviceIdentities {
  SimAtkDeviceIdentitiesTag source;
  SimAtkDeviceIdentitiesTag destination;
};

// ---- Texts, icons and items -------------------------------------------------------------------
enum SimAtkAlphabetFormat : UINT8 {
  SIMATK_ALPHABET_FROMAT_SMS_DEFAULT = 0,
  SIMATK_ALPHABET_FROMAT_8BIT_DATA = 1,
  SIMATK_ALPHABET_FROMAT_UCS2 = 2,
  SIMATK_ALPHABET_FROMAT_RESERVED = 3,
};
enum SimAtkMsgClass : UINT8 {
  SIMATK_MSG_CLASS_0 = 0,
  SIMATK_MSG_CLASS_1 = 1,
  SIMATK_MSG_CLASS_2 = 2,
  SIMATK_MSG_CLASS_3 = 3,
  SIMATK_MSG_CLASS_RESERVED = 255,
};
// Describes how the text beside it is coded. The fields are the decoded form of one coding byte,
// which rawDcs keeps as well, so code that changes the alphabet or class has to keep the two in
// agreement.
struct SimAtkDataCodingScheme {
  // Packed text holds 7-bit characters without gaps, eight characters in seven bytes, so a byte
  // count is not a character count until the text is unpacked.
  BOOL bPackedFormat;
  SimAtkAlphabetFormat alphabetFormat;
  SimAtkMsgClass msgClass;
  UINT8 rawDcs;
};

// Larger than one length byte can count, which is why SimAtkText has a 16-bit stringLen.
constexpr int SIMATK_TEXT_MAX = 275;
constexpr int SIMATK_ALPHA_ID_MAX = 255;

struct SimAtkText {
  BOOL bDigitOnly;
  // Test this before using the text; the dcs and the string mean nothing when the card sent no
  // text object.
  BOOL bPresent;
  SimAtkDataCodingScheme dcs;
  UINT16 stringLen;
  char string[SIMATK_TEXT_MAX];
};
// Not interchangeable with SimAtkText: here bPresent comes before bDigitOnly, and stringLen is one
// byte instead of two. Copy between the two field by field, never as a block or through a cast.
struct SimAtkDefaultText {
  BOOL bPresent;
  BOOL bDigitOnly;
  SimAtkDataCodingScheme dcs;
  UINT8 stringLen;
  char string[SIMATK_TEXT_MAX];
};
// A text that the card wants shown with the command. The array has 255 bytes, so no value of the
// one-byte stringLen can point past its end.
struct SimAtkAlphaIdentifier {
  BOOL bPresent;
  SimAtkDataCodingScheme dcs;
  UINT8 stringLen;
  char string[SIMATK_ALPHA_ID_MAX];
};

enum SimAtkIconQualifier : UINT8 {
  SIMATK_ICON_QUALI_SELF_EXPLANATORY = 0,
  SIMATK_ICON_QUALI_NOT_SELF_EXPLANATORY = 1,
  SIMATK_ICON_QUALI_RESERVED = 255,
};
// The image coding of an icon (TS 11.11 EF IMG: 0x11 basic, 0x21 colour).
enum SimAtkImageCodingScheme : UINT8 {
  SIM_IMAGE_CODING_SCHEME_BASIC = 17,
  SIM_IMAGE_CODING_SCHEME_COLOUR = 33,
  SIM_IMAGE_CODING_SCHEME_RESERVED = 255,
};
// The image itself, not a reference to it. iconData holds 255 bytes while size can count to 65535,
// so a copy has to be bounded by the array.
struct SimIconInfo {
  UINT8 width;
  UINT8 height;
  SimAtkImageCodingScheme ics;
  UINT16 size;
  UINT8 iconData[255];
};
// Embeds the whole image by value: with the usual alignment this is 268 bytes, and they are part
// of the record even when bPresent is FALSE. A record with two of them, such as the one for SET UP
// CALL, pays twice.
struct SimAtkIconIdentifier {
  BOOL bPresent;
  SimAtkIconQualifier iconQualifier;
  SimIconInfo iconInfo;
};
// Unlike SimAtkIconIdentifier this holds only identifiers, one byte each, and no image data. The
// first iconCount entries count, at most 50.
struct SimAtkIconIdentifierList {
  BOOL bPresent;
  SimAtkIconQualifier iconListQualifier;
  UINT8 iconCount;
  UINT8 iconIdentifierList[50];
};

constexpr int SIMATK_MENU_ITEM_MAX = 40;       // items of a menu or selection
constexpr int SIMATK_MENU_ITEM_TEXT_MAX = 46;  // bytes of an item's text
// With 4-byte BOOL alignment an item takes 52 bytes: 4 for bValid, 2 for the identifier and
// length, and 46 for the text. A full array of 40 items is thus 2080 bytes, most of a menu record.
struct SimAtkMenuItem {
  BOOL bValid;
  // The card's own identifier for the item, not its position in the array. A selection is reported
  // with this value.
  UINT8 itemId;
  UINT8 textLen;
  UINT8 text[SIMATK_MENU_ITEM_TEXT_MAX];
};
// A smaller relative of SimAtkMenuItem: it has no bValid and one text byte less, so an array of
// one cannot be walked as an array of the other.
struct SimAtkItem {
  UINT8 itemId;
  UINT8 textLen;
  UINT8 text[45];
};
// In TS 11.14 this list has one byte for each item, in the order of the items, naming the command
// that would follow if that item were chosen.
struct SimAtkItemsNextActionIndiList {
  UINT8 listCount;
  UINT8 list[50];
};

enum SimAtkTimeUnit : UINT8 {
  SIMATK_TIME_UNIT_MINUTES = 0,
  SIMATK_TIME_UNIT_SECONDS = 1,
  SIMATK_TIME_UNIT_TENTHS_OF_SECONDS = 2,
  SIMATK_TIME_UNIT_RESERVED = 255,
};
// The time is timeInterval counted in timeUnit: unit 2 with interval 15 is 1.5 seconds, and unit 0
// with interval 2 is 120 seconds. Minutes have the value 0, so a zeroed duration reads as zero
// minutes and only bPresent shows that none was given.
struct SimAtkDuration {
  BOOL bPresent;
  SimAtkTimeUnit timeUnit;
  UINT8 timeInterval;
};
// Limits for the length of the user's answer to GET INPUT. When both are equal, an answer of
// exactly that length is wanted.
struct SimAtkResponseLength {
  UINT8 min;
  UINT8 max;
};

// ---- Numbers and strings ------------------------------------------------------------------------
constexpr int SIMATK_ADDRESS_MAX = 250;
// Holds a dialled number, and also the service centre and destination addresses of the SMS
// envelopes. The array ends at 250 although diallingNumberLen can say up to 255, so whoever fills
// it must stop at SIMATK_ADDRESS_MAX.
struct SimAtkAddress {
  SimTypeOfNumber ton;
  SimNumberingPlanIdent npi;
  UINT8 diallingNumberLen;
  // Tells whether the number bytes are packed BCD, two digits to a byte, or not. Read it before
  // treating diallingNumber as text or its length as a number of digits.
  BOOL bBcdFormat;
  char diallingNumber[SIMATK_ADDRESS_MAX];
};
struct SimAtkSubAddress {
  UINT8 subAddressLen;
  char subAddress[30];
};
struct SimAtkCapaConfigParams {
  UINT8 dataLen;
  char data[30];
};
constexpr int SIMATK_SS_STRING_MAX = 160;
struct SimAtkSsString {
  SimTypeOfNumber ton;
  SimNumberingPlanIdent npi;
  UINT8 stringLen;
  char string[SIMATK_SS_STRING_MAX];
};
constexpr int SIMATK_USSD_STRING_MAX = 255;
struct SimAtkUssdString {
  SimAtkDataCodingScheme dcs;
  UINT8 ussdStringLen;
  char ussdString[SIMATK_USSD_STRING_MAX];
};

enum SimAtkSmsTpduType : UINT8 {
  SIMATK_SMS_TPDU_TYPE_DELIVER_TPDU = 0,
  SIMATK_SMS_TPDU_TYPE_DELIVER_RPT = 1,
  SIMATK_SMS_TPDU_TYPE_SUBMIT_TPDU = 2,
  SIMATK_SMS_TPDU_TYPE_SUBMIT_RPT = 3,
  SIMATK_SMS_TPDU_TYPE_STATUS_RPT = 4,
  SIMATK_SMS_TPDU_TYPE_TPDU_CMD = 5,
};
// Enough for a complete SMS-SUBMIT, which is at most 164 bytes: 140 bytes of user data and up to
// 24 bytes in front of them.
constexpr int SIMATK_TPDU_MAX = 175;
struct SimAtkSmsTpdu {
  // Kept beside the bytes because a TPDU does not say by itself which way it travels: DELIVER and
  // SUBMIT report kinds share the same type bits in the two directions.
  SimAtkSmsTpduType tpduType;
  UINT8 dataLen;
  UINT8 data[SIMATK_TPDU_MAX];
};

// Tone (TS 11.14 coding).
enum SimAtkToneType : UINT8 {
  SIMATK_TONE_TYPE_DIAL_TONE = 1,
  SIMATK_TONE_TYPE_CALLED_SUBSCRIBER_BUSY = 2,
  SIMATK_TONE_TYPE_CONGESTION = 3,
  SIMATK_TONE_TYPE_RADIO_PATH_ACK = 4,
  SIMATK_TONE_TYPE_RADIO_PATH_NOT_AVAILABLE = 5,
  SIMATK_TONE_TYPE_ERROR_SPECIAL_INFO = 6,
  SIMATK_TONE_TYPE_CALL_WAITING_TONE = 7,
  SIMATK_TONE_TYPE_RINGING_TONE = 8,
  // The tones 1 to 8 are the network's supervisory tones; from 16 (0x10) on they are the phone's
  // own. The values between are not in use, so a lookup needs a default.
  SIMATK_TONE_TYPE_GENERAL_BEEP = 16,
  SIMATK_TONE_TYPE_POSITIVE_ACK_TONE = 17,
  SIMATK_TONE_TYPE_NEGATIVE_ACK_TONE = 18,
  SIMATK_TONE_TYPE_RINGING_TONE_SELECTED_BY_USER_FOR_INCOMING_SPEECH_CALL = 19,
  SIMATK_TONE_TYPE_ALERT_TONE_SELECTED_BY_USER_FOR_INCOMING_SMS = 20,
  SIMATK_TONE_TYPE_NOT_IN_USE = 170,
  SIMATK_TONE_TYPE_UNKNOWN = 255,
};
struct SimAtkTone {
  SimAtkToneType type;
};

constexpr int SIMATK_FILE_LIST_MAX = 127;
// The first fileIdCount entries count. The count is one byte and could say 255, so a producer has
// to stop at SIMATK_FILE_LIST_MAX, 127.
struct SimAtkFileList {
  UINT8 fileIdCount;
  SimFileID fileId[SIMATK_FILE_LIST_MAX];
};

enum SimAtkEventDownloadType : UINT8 {
  SIMATK_EVENT_DW_TYPE_MT_CALL = 0,
  SIMATK_EVENT_DW_TYPE_CALL_CONNECTED = 1,
  SIMATK_EVENT_DW_TYPE_CALL_DISCONNECTED = 2,
  SIMATK_EVENT_DW_TYPE_LOCATION_STATUS = 3,
  SIMATK_EVENT_DW_TYPE_USER_ACTIVITY = 4,
  SIMATK_EVENT_DW_TYPE_IDLE_SCREEN_AVAILABLE = 5,
  SIMATK_EVENT_DW_TYPE_CARD_READER_STATUS = 6,
  SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION = 7,
  SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION = 8,
  SIMATK_EVENT_DW_TYPE_DATA_AVAILABLE = 9,
  SIMATK_EVENT_DW_TYPE_CHANNEL_STATUS = 10,
  SIMATK_EVENT_DW_TYPE_ACCESS_TECHNOLOGY_CHANGED = 11,
  SIMATK_EVENT_DW_TYPE_DISPLAY_PARAMETERS_CHANGED = 12,
  SIMATK_EVENT_DW_TYPE_LOCAL_CONNECTION = 13,
  SIMATK_EVENT_DW_TYPE_UNKNOWN = 255,
};
// Covers the event kinds 0 to 10 once each, but not all 14 that are numbered above. Whoever fills
// a list has to stop here even if more events are named.
constexpr int SIMATK_EVENT_LIST_MAX = 11;
struct SimAtkEventList {
  UINT8 eventListCount;
  SimAtkEventDownloadType list[SIMATK_EVENT_LIST_MAX];
};

struct SimAtkLocationInfo {
  char mcc[4];
  char mnc[3];
  char lac[3];
  char cellId[3];
};
struct SimAtkDateTimeTimeZone {
  // One byte for each part, so the year cannot be stored in full: a value such as 2010 has to be
  // reduced before it is put here.
  UINT8 year, month, day, hour, minute, second, timeZone;
};

// The numbers are those of the cell broadcast coding scheme, where German is 0. The toolkit's
// language object uses two-letter codes instead, so a conversion is needed between this type and
// the card's bytes. A zeroed field reads as German, not as unspecified, which is 15.
enum SimAtkLangaugeType : UINT8 {
  SIMATK_LP_GERMAN = 0,
  SIMATK_LP_ENGLISH = 1,
  SIMATK_LP_ITALIAN = 2,
  SIMATK_LP_FRENCH = 3,
  SIMATK_LP_SPANISH = 4,
  SIMATK_LP_DUTCH = 5,
  SIMATK_LP_SWEDISH = 6,
  SIMATK_LP_DANISH = 7,
  SIMATK_LP_PORTUGUESE = 8,
  SIMATK_LP_FINNISH = 9,
  SIMATK_LP_NORWEGIAN = 10,
  SIMATK_LP_GREEK = 11,
  SIMATK_LP_TURKISH = 12,
  SIMATK_LP_HUNGARIAN = 13,
  SIMATK_LP_POLISH = 14,
  SIMATK_LP_LANG_UNSPECIFIED = 15,
};
struct SimAtkLanguage {
  SimAtkLangaugeType language;
};

struct SimAtkAtCommand {
  // No length goes with the text, so a reader must find its end in the bytes and must not search
  // beyond the 50 bytes of the array.
  UINT8 szAtCommand[50];
};
struct SimAtkAtResponse {
  UINT8 szAtResponse[50];
};
struct SimDtmfString {
  UINT8 stringLen;
  char szDtmfTone[30];
};
// Not the APDU as it is sent: le has a fixed place after all 237 data bytes. With lc equal to 2
// the APDU on the line is 8 bytes and le is its last one, while here le stays at offset 242. Build
// the line form field by field.
struct SimAtkCApdu {
  UINT8 commandClass, commandInstCode, p1Parameter, p2Parameter, lc;
  // Only the first lc bytes are data, and lc has to stay at or below 237.
  UINT8 lcData[237];
  UINT8 le;
};

// The eight timers of the toolkit, counted from 1. A zeroed identifier names no timer, and an
// array of timers needs the index identifier minus 1.
enum SimAtkTimerId : UINT8 {
  SIMATK_TIMER_ID_1 = 1,
  SIMATK_TIMER_ID_2 = 2,
  SIMATK_TIMER_ID_3 = 3,
  SIMATK_TIMER_ID_4 = 4,
  SIMATK_TIMER_ID_5 = 5,
  SIMATK_TIMER_ID_6 = 6,
  SIMATK_TIMER_ID_7 = 7,
  SIMATK_TIMER_ID_8 = 8,
};
struct SimAtkTimerIdentifier {
  SimAtkTimerId timerIdentifier;
};
struct SimAtkTimerValue {
  UINT8 hour, minute, second;
};

constexpr int SIMATK_URL_MAX = 130;
struct SimAtkURL {
  char string[SIMATK_URL_MAX];
};
enum SimAtkBearerType : UINT8 {
  SIMATK_BEARER_SMS = 0,
  SIMATK_BEARER_CSD = 1,
  SIMATK_BEARER_USSD = 2,
  SIMATK_BEARER_GPRS = 3,
  SIMATK_BEARER_RESERVED = 255,
};
constexpr int SIMATK_BEARER_LIST_MAX = 50;
// There is no count, and 0 is itself a bearer, SMS, so a zero byte does not mark the end of the
// list.
struct SimAtkBearer {
  SimAtkBearerType bearerList[SIMATK_BEARER_LIST_MAX];
};
constexpr int SIMATK_PROVISIONING_REF_MAX = 20;
constexpr int SIMATK_PROVISIONING_PATH_MAX = 50;
struct SimAtkProvisioningRef {
  char provisioningFilePath[SIMATK_PROVISIONING_PATH_MAX];
};

// ---- Channels ---------------------------------------------------------------------------------
enum SimAtkBearerDescType : UINT8 {
  SIMATK_BEARER_DESC_CSD = 1,
  SIMATK_BEARER_DESC_GPRS = 2,
  SIMATK_BEARER_DESC_DEFAULT_BEARER_FROM_TRANSPORT_LAYER = 3,
  SIMATK_BEARER_DESC_LOCAL_LINK_TECHNOLOGY_INDEPENDENT = 4,
  SIMATK_BEARER_DESC_BLUETOOTH = 5,
  SIMATK_BEARER_DESC_IrDA = 6,
  SIMATK_BEARER_DESC_RS232 = 7,
  SIMATK_BEARER_DESC_USB = 16,
  SIMATK_BEARER_DESC_RESERVED = 255,
};
// The parameter values are those of the bearer description of TS 31.111.
struct SimAtkBearerDescription {
  SimAtkBearerDescType bearerType;
  // bearerType selects the member: 1 the CSD fields, 2 the GPRS fields, and the local link kinds
  // the service identifier and record. The parameters of one bearer make no sense when read as
  // those of another.
  union {
    struct {
      UINT8 dataRate, bearerService, connectionElement;
    } bearerParametersCsd;
    struct {
      UINT8 precedenceClass, delayClass, reliabilityClass, peakThroughputClass, meanThroughputClass,
          dataProtocolType;
    } bearerParametersGprs;
    struct {
      UINT8 serviceIdentifier;
      char serviceRecord[10];
    } bearerParametersLocalLinks;
    UINT8 defaultBearerParams[1];
  } bearerParams;
};

// 33 is 0x21 and 87 is 0x57, the codes that GPRS uses for the two address families, not the
// version numbers 4 and 6.
enum SimAtkAddressType : UINT8 {
  SIMATK_ADDR_TYPE_IPv4 = 33,
  SIMATK_ADDR_TYPE_IPv6 = 87,
  SIMATK_ADDR_RESERVED = 255,
};
struct SimAtkOtherAddress {
  SimAtkAddressType addressType;
  // 4 for IPv4 and 16 for IPv6; both fit into the 20 bytes of address.
  UINT8 addressLen;
  char address[20];
};
enum SimAtkTransportProtocolType : UINT8 {
  SIMATK_TP_TYPE_UDP = 1,
  SIMATK_TP_TYPE_TCP = 2,
  SIMATK_TP_TYPE_TCP_SERVER = 3,
};
struct SimAtkSimMeInterfaceTransportLevel {
  SimAtkTransportProtocolType protocolType;
  UINT16 portNumber;
};
struct SimAtkNetworkAccessName {
  UINT8 netAccessNameLen;
  char netAccessName[30];
};
struct SimAtkChannelData {
  UINT8 channelDataStrinLen;
  char channelDataString[300];
};
enum SimAtkChannelStatusType : UINT8 {
  SIMATK_LINK_NOT_ESTABLISHED_OR_PDP_CTX_NOT_ACTIVATED = 0,
  SIMATK_LINK_ESTABLISHED_OR_PDP_CTX_ACTIVATED = 1,
};
enum SimAtkTcpState : UINT8 {
  SIMATK_TCP_CLOSED = 0,
  SIMATK_TCP_LISTEN = 1,
  SIMATK_TCP_ESTABLISHED = 2
};
enum SimAtkChannelStatusAddInfo : UINT8 {
  SIMATK_NO_FURTHER_INFO_CAN_BE_GIVEN = 0,
  SIMATK_LINK_DROPED = 5,
};
struct SimAtkChannelStatus {
  UINT8 channelIdentifier;
  SimAtkChannelStatusType status;
  SimAtkTcpState tcp_state;
  SimAtkChannelStatusAddInfo channelStatusAddinfo;
  UINT8 channelTransportType;
};
// The card codes these as bits of one byte, with the flags in this order from bit 4 to bit 8. Here
// each is a field of its own, so the byte has to be put together before it is sent.
struct SimAtkCardReaderStatus {
  UINT8 identity[3];
  BOOL bRemovable, bRdrPresent, bID_1_size, bCardPresent, bCardPowered;
};

// ---- Results ----------------------------------------------------------------------------------
// General result (TS 11.14).
enum SimAtkResultType : UINT8 {
  SIMATK_R_SUCCESS = 0,
  SIMATK_R_SUCCESS_WITH_PARTIAL_COMPREHENSION = 1,
  SIMATK_R_SUCCESS_WITH_MISSING_INFO = 2,
  SIMATK_R_REFRESH_PERFORMED_WITH_ADDITIONAL_EFS_READ = 3,
  SIMATK_R_SUCCESS_BUT_REQUESTED_ICON_NOT_DISPLAYED = 4,
  SIMATK_R_SUCCESS_BUT_MODIFIED_BY_CALL_CONTROL = 5,
  SIMATK_R_SUCCESS_LIMITED_SERVICE = 6,
  SIMATK_R_SUCCESS_WITH_MODIFICATION = 7,
  SIMATK_R_REFRESH_PERFORME_BUT_INDICATED_USIM_NOT_ACTIVE = 8,
  SIMATK_R_PROACTIVE_SESSION_TERMINATED_BY_USER = 16,
  SIMATK_R_BACKWARD_MOVE_REQUESTED_BY_USER = 17,
  SIMATK_R_NO_RESPONSE_FROM_USER = 18,
  SIMATK_R_HELP_INFO_REQUIRED_BY_USER = 19,
  SIMATK_R_USSD_OR_SS_TRANSACTION_TERMINATED_BY_USER = 20,
  SIMATK_R_ME_UNABLE_TO_PROCESS_COMMAND = 32,
  SIMATK_R_NETWORK_UNABLE_TO_PROCESS_COMMAND = 33,
  SIMATK_R_USER_DID_NOT_ACCEPT_CALL_SETUP = 34,
  SIMATK_R_USER_CLEARED_DOWN_CALL_BEFORE_CONNECTION = 35,
  SIMATK_R_ACTION_IN_CONTRADICTION_WITH_TIMER_STATE = 36,
  SIMATK_R_INTERACTION_WITH_CALL_CONTROL_TEMPORARY_PROBLEM = 37,
  SIMATK_R_LAUNCH_BROWSER_GENERIC_ERROR_CODE = 38,
  SIMATK_R_BEYOND_ME_CAPABILITIES = 48,
  SIMATK_R_COMMAND_TYPE_NOT_UNDERSTOOD = 49,
  SIMATK_R_COMMAND_DATA_NOT_UNDERSTOOD = 50,
  SIMATK_R_COMMAND_NUMBER_NOT_KNOWN = 51,
  SIMATK_R_SS_RETURN_ERROR = 52,
  SIMATK_R_SMS_RP_ERROR = 53,
  SIMATK_R_REQUIRED_VALUES_MISSING = 54,
  SIMATK_R_USSD_RETURN_ERROR = 55,
  SIMATK_R_MULTIPLE_CARD_COMMANDS_ERROR = 56,
  SIMATK_R_INTERACTION_WITH_CALL_CONTROL_PERMANENT_PROBLEM = 57,
  SIMATK_R_BEARER_INDEPENDENT_PROTOCOL_ERROR = 58,
  SIMATK_R_ACCESS_TECHNOLOGY_UNABLE_TO_PROCESS_COMMAND = 59,
};

// Additional information on the ME's problem; the same byte carries the
// codes of the enumerations below, whichever the result asks for.
enum SimAtkMeProblem : UINT8 {
  SIMATK_ME_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_ME_PROBLEM_SCREEN_BUSY = 1,
  SIMATK_ME_PROBLEM_ME_BUSY_ON_CALL = 2,
  SIMATK_ME_PROBLEM_ME_BUSY_ON_SS = 3,
  SIMATK_ME_PROBLEM_NO_SERVICE = 4,
  SIMATK_ME_PROBLEM_ACCESS_CONTROL_CLASS_BAR = 5,
  SIMATK_ME_PROBLEM_RADIO_RES_NOT_GRANTED = 6,
  SIMATK_ME_PROBLEM_NOT_IN_SPEECH_CALL = 7,
  SIMATK_ME_PROBLEM_ME_BUSY_ON_USSD = 8,
  SIMATK_ME_PROBLEM_ME_BUSY_ON_SEND_DTMF_CMD = 9,
  SIMATK_ME_PROBLEM_NO_USIM_ACTIVE = 10,
  SIMATK_ME_PROBLEM_INVALID = 255,
};
enum SimAtkNetworkProblem : UINT8 {
  SIMATK_NETWORK_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  // A call cause of the network with bit 8 set: 128 plus 17, user busy. Without that bit the card
  // would read the value as a cause of another group.
  SIMATK_NETWORK_PROBLEM_USER_BUSY = 145,
};
enum SimAtkSsProblem : UINT8 {
  SIMATK_SS_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  // This code, like 71 for the unknown alphabet below, is the network's own error number, passed
  // on unchanged.
  SIMATK_SS_PROBLEM_FACILITY_NOT_SUPPORTED = 21,
};
enum SimAtkSmsProblem : UINT8 { SIMATK_SMS_PROBLEM_NO_SPECIFIC_CAUSE = 0 };
enum SimAtkUssdProblem : UINT8 {
  SIMATK_USSD_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_USSD_PROBLEM_UNKNOWN_ALPHABET = 71,
};
enum SimAtkCallControlProblem : UINT8 {
  SIMATK_CALL_CONTROL_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_CALL_CONTROL_PROBLEM_ACTION_NOT_ALLOWED = 1,
  SIMATK_CALL_CONTROL_PROBLEM_REQUEST_TYPE_HAS_CHANGED = 2,
};
enum SimAtkMultCardCmdProblem : UINT8 {
  SIMATK_MULT_CARD_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_MULT_CARD_PROBLEM_READER_REMOVED_OR_NOT_PRESENT = 1,
  SIMATK_MULT_CARD_PROBLEM_CARD_REMOVED_OR_NOT_PRESENT = 2,
  SIMATK_MULT_CARD_PROBLEM_READER_BUSY = 3,
  SIMATK_MULT_CARD_PROBLEM_CARD_POWERED_OFF = 4,
  SIMATK_MULT_CARD_PROBLEM_CAPDU_FORMAT_ERROR = 5,
  SIMATK_MULT_CARD_PROBLEM_MUTE_CARD = 6,
  SIMATK_MULT_CARD_PROBLEM_TRANSMISSION_ERROR = 7,
  SIMATK_MULT_CARD_PROBLEM_PROTOCOL_NOT_SUPPORTED = 8,
  SIMATK_MULT_CARD_PROBLEM_SPECIFIED_READER_NOT_VALID = 9,
};
enum SimAtkLaunchBrowserProblem : UINT8 {
  SIMATK_LAUNCH_BROWSER_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_LAUNCH_BROWSER_PROBLEM_BEARER_UNAVAILABLE = 1,
  SIMATK_LAUNCH_BROWSER_PROBLEM_BROWSER_UNAVAILABLE = 2,
  SIMATK_LAUNCH_BROWSER_PROBLEM_UNABLE_TO_READ_PROVISIONING_DATA = 3,
};
enum SimAtkBearerIndependentProtoProblem : UINT8 {
  SIMATK_BIP_PROBLEM_NO_SPECIFIC_CAUSE = 0,
  SIMATK_BIP_PROBLEM_NO_CHANNEL_AVAILABLE = 1,
  SIMATK_BIP_PROBLEM_CHANNEL_CLOSED = 2,
  SIMATK_BIP_PROBLEM_CHANNEL_ID_NOT_VALID = 3,
  SIMATK_BIP_PROBLEM_BUFFER_SIZE_NOT_AVAILABLE = 4,
  SIMATK_BIP_PROBLEM_SECURITY_ERROR = 5,
  SIMATK_BIP_PROBLEM_TRANSPORT_LEVEL_NOT_AVAILABLE = 6,
  SIMATK_BIP_PROBLEM_REMOTE_DEVICE_NOT_REACHABLE = 7,
  SIMATK_BIP_PROBLEM_SERVICE_ERROR = 8,
  SIMATK_BIP_PROBLEM_SERVICE_ID_UNKNOWN = 9,
  SIMATK_BIP_PROBLEM_PORT_NOT_AVAILABLE = 16,
};

struct SimAtkResult {
  SimAtkResultType genResult;
  // Can hold a code of any of the problem enumerations, through a cast; every value from 0 to 255
  // is allowed because the stored type is fixed as UINT8. Its meaning depends on genResult: 1 is
  // screen busy with result 32, action not allowed with 57, and no channel available with 58.
  // Never compare it without looking at genResult first.
  SimAtkMeProblem meProblem;
};
// The result read as one 16-bit value: general result low, additional
// information high.
inline UINT16 SimAtkResultWord(const SimAtkResult& r) {
  // Both enumerations widen to int before the shift, so no bits are lost. Result 33 (0x21) with
  // problem 145 (0x91) gives 0x9121. Working with values instead of copying the two bytes keeps
  // the result the same on any byte order.
  return static_cast<UINT16>(r.genResult | (r.meProblem << 8));
}

enum SimAtkCcStringType : UINT8 {
  SIMATK_CC_VOICE = 0,
  SIMATK_CC_SS = 1,
  SIMATK_CC_USSD = 2,
  SIMATK_CC_NONE = 255,
};
enum SimAtkBcRepeatIndicator : UINT8 {
  SIMATK_BC_REPEAT_INDI_ALTERNATE_MODE = 1,
  SIMATK_BC_REPEAT_INDI_SEQUENTIAL_MODE = 3,
  SIMATK_BC_REPEAT_INDI_RESERVED = 255,
};
// Describes the request that call control put in place of the original one. Two sets of
// configuration parameters are there because a call may alternate between two kinds of service;
// bcRptInd then says how they are used.
struct SimAtkCallControlRequestedAction {
  struct {
    // Selects the member of the union below. With SIMATK_CC_NONE there is no string and none of
    // the members may be read.
    SimAtkCcStringType ccStringType;
    union {
      SimAtkAddress voiceString;
      SimAtkSsString ssString;
      SimAtkUssdString ussdString;
    } u;
  } ccAddString;
  SimAtkCapaConfigParams ccp1;
  SimAtkSubAddress subAddress;
  SimAtkAlphaIdentifier alphaId;
  SimAtkBcRepeatIndicator bcRptInd;
  SimAtkCapaConfigParams ccp2;
};

// ---- Objects no record carries ----------------------------------------------------------------
struct SimAtkIMEI {
  UINT8 imei[8];
};
struct SimAtkNetworkMeasurementResults {
  UINT8 netMeasurementResults[16];
};
struct SimAtkBCCHchannelList {
  UINT8 temp;
};
struct SimAtkCardATR {
  UINT8 answerToReset[1];
};
struct SimAtkRApdu {
  UINT8 rAPduData[238];
  UINT8 statusWord1;
  UINT8 statusWord2;
};
enum SimAtkTimingAdvanceStatus : UINT8 {
  SIMATK_TIMING_ADV_STATUS_ME_IN_IDLE = 0,
  SIMATK_TIMING_ADV_STATUS_ME_NOT_IN_IDLE = 1,
  SIMATK_TIMING_ADV_STATUS_RESERVED = 255,
};
struct SimAtkTimingAdvance {
  SimAtkTimingAdvanceStatus meStatus;
  UINT8 timingAdvance;
};
struct SimAtkCardReaderIdentifer {
  char cardReaderIdentifier[50];
};
struct SimAtkMenuItemText {
  BOOL bDigitOnly;
  SimAtkDataCodingScheme dcs;
  UINT8 stringLen;
  // Points to text kept elsewhere, so copying the structure copies only the pointer. The text has
  // to outlive each copy.
  const char* pString;
};
struct SimAtkImmediateResponse {
  UINT8 notUsed;
};

// ---- Proactive commands -----------------------------------------------------------------------
#define SIMATK_COMMAND_HEAD          \
  SimAtkCommandDetail commandDetail; \
  SimAtkDeviceIdentities deviceIdentities

// The head macro puts the command detail and then the device identities at the start of this and
// the following command records. Code may therefore look at the head before it knows the kind, as
// long as a new record keeps the head first and the event is not the end of a session.
struct SimAtkDisplayTextIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkText text;
  SimAtkIconIdentifier iconId;
  // In TS 11.14 this asks for the response as soon as the text is on the screen, instead of after
  // it is cleared, so that the card can go on while the text stays.
  BOOL bImmediateResponseRequested;
};
struct SimAtkGetInKeyIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkText text;
  SimAtkIconIdentifier iconId;
  // How long to wait for the key. Without it, as bPresent tells, the client uses its own timeout.
  SimAtkDuration duration;
};
struct SimAtkGetInputIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkText text;
  // Bounds the user's input, not the default text that follows; a default text outside these
  // limits is not a valid answer.
  SimAtkResponseLength responseLength;
  SimAtkDefaultText defaultText;
  SimAtkIconIdentifier iconId;
};
struct SimAtkMoreTimeIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkPollingOffIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkProvideLocalInfoIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkPowerOffCardIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkPowerOnCardIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkGetReaderStatusIndData {
  SIMATK_COMMAND_HEAD;
};
struct SimAtkPlayToneIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkTone tone;
  SimAtkDuration duration;
  SimAtkIconIdentifier iconId;
};
struct SimAtkPollIntervalIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkDuration duration;
};
struct SimAtkSetupMenuIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkMenuItem lastItemInList;
  SimAtkItemsNextActionIndiList itemNextActionIndiList;
  SimAtkIconIdentifier iconId;
  // Limits how many entries of menuItem count, 40 at most; each entry has its own bValid besides.
  // With the usual alignment the whole record is 2752 bytes, so it is better passed by pointer
  // than held on a small stack.
  UINT8 menuItemCount;
  SimAtkMenuItem menuItem[SIMATK_MENU_ITEM_MAX];
};
struct SimAtkSelectItemIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkMenuItem lastItemInList;
  SimAtkItemsNextActionIndiList itemNextActionIndiList;
  UINT8 itemIdentifier;  // the default item
  SimAtkIconIdentifier iconId;
  UINT8 menuItemCount;
  SimAtkMenuItem menuItem[SIMATK_MENU_ITEM_MAX];
};
struct SimAtkMenuIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  UINT8 menuItemCount;
  SimAtkItem item[SIMATK_MENU_ITEM_MAX];
  SimAtkIconIdentifier iconId;
  SimAtkIconIdentifierList iconIdentifierList;  // declared, not produced
};
// The alpha identifier has two presence flags here, alphaIdPresent and its own bPresent, and there
// are two places for TPDU bytes, smsTpud and tpduData. A change to how one is filled has to
// consider the other.
struct SimAtkSendSmsIndData {
  SIMATK_COMMAND_HEAD;
  BOOL alphaIdPresent;
  SimAtkAlphaIdentifier alphaId;
  SimAtkAddress address;
  SimAtkSmsTpdu smsTpud;
  UINT8 tpduDataLen;
  UINT8 tpduData[SIMATK_TPDU_MAX];
  SimAtkIconIdentifier iconId;
};
struct SimAtkSendSsIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkSsString ssString;
  SimAtkIconIdentifier iconId;
};
struct SimAtkSendUssdIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkUssdString ussdString;
  SimAtkIconIdentifier iconId;
};
struct SimAtkSetupCallIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAddress address;
  SimAtkCapaConfigParams ccp;
  SimAtkSubAddress subAddress;
  // The longest time for redialling in TS 11.14, so it matters for the qualifiers with redial: 1,
  // 3 and 5.
  SimAtkDuration duration;
  // A call goes through two phases, each with its own text and icon: first the question to the
  // user, then the set-up itself. Showing the second text early would tell the user that a call is
  // made before he agreed to it.
  SimAtkAlphaIdentifier userConfirmPhaseAlphaId;
  SimAtkAlphaIdentifier callSetupPhaseAlphaId;
  SimAtkIconIdentifier userConfirmPhaseIconId;
  SimAtkIconIdentifier callSetupPhaseIconId;
};
struct SimAtkRefreshIndData {
  SIMATK_COMMAND_HEAD;
  // Of use with the qualifiers that report changed files. For a SIM reset the card's files are
  // read again anyway and the list is not needed.
  SimAtkFileList fileList;
};
struct SimAtkSetupEventListIndData {
  SIMATK_COMMAND_HEAD;
  // In TS 11.14 a new list replaces the former one, and an empty list cancels event reporting, so
  // a count of 0 is a request and not an error.
  SimAtkEventList eventList;
};
struct SimAtkPerformCardApduIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkCApdu cApdu;
};
struct SimAtkTimerManagementIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkTimerIdentifier timerIdentifier;
  SimAtkTimerValue timerValue;
};
struct SimAtkSetupIdleModeTextIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkText text;
  SimAtkIconIdentifier iconId;
};
struct SimAtkRunAtCommandIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkAtCommand atCommand;
  SimAtkIconIdentifier iconId;
};
struct SimAtkSendDtmfCommandIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimDtmfString dtmfString;
  SimAtkIconIdentifier iconId;
};
struct SimAtkLanguageNotificationIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkLanguage language;
};
enum SimAtkBrowserIdentity : UINT8 {
  SIMATK_BROWSER_ID_DEFAULT = 0,
  SIMATK_BROWSER_ID_RESERVED = 255,
};
struct SimAtkLaunchBrowserIndData {
  SIMATK_COMMAND_HEAD;
  struct {
    SimAtkBrowserIdentity browserIdentity;
  } browserId;
  SimAtkURL URL;
  SimAtkBearer bearer;
  UINT8 provisioningRefCount;
  SimAtkProvisioningRef provisioningRef[SIMATK_PROVISIONING_REF_MAX];
  SimAtkText text;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
};
// The general form of the four open channel records. It differs from the other three in more than
// its extra fields: bufferSize is 32 bits here and 16 there, and the network access name is an
// alpha identifier here but a SimAtkNetworkAccessName in the GPRS record. Take values over by
// name, not by block copy.
struct SimAtkOpenChannelIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  SimAtkAddress address;
  SimAtkSubAddress subAddress;
  SimAtkDuration duration1;
  SimAtkDuration duration2;
  SimAtkBearerDescription bearerDescription;
  UINT32 bufferSize;
  SimAtkOtherAddress localAddress;
  SimAtkAlphaIdentifier networkAccessName;
  SimAtkText userLogin;
  SimAtkText userPassword;
  SimAtkSimMeInterfaceTransportLevel simMeInterfaceTransportLevel;
  SimAtkOtherAddress dataDestinationAddress;
};
struct SimAtkOpenChannelCsbIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  SimAtkAddress address;
  SimAtkSubAddress subAddress;
  SimAtkDuration duration1;
  SimAtkDuration duration2;
  SimAtkBearerDescription bearerDescription;
  UINT16 bufferSize;
  SimAtkOtherAddress otherAddress;
  SimAtkText userLogin;
  SimAtkText userPassword;
  SimAtkSimMeInterfaceTransportLevel simMeInterfaceTransportLevel;
  SimAtkOtherAddress dataDestinationAddress;
};
struct SimAtkOpenChannelGprsIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  SimAtkBearerDescription bearerDescription;
  UINT16 bufferSize;
  SimAtkNetworkAccessName networkAccessName;
  SimAtkOtherAddress otherAddress;
  SimAtkSimMeInterfaceTransportLevel simMeInterfaceTransportLevel;
  SimAtkOtherAddress dataDestinationAddress;
};
// The only open channel record without a local address, and it has a password but no login.
struct SimAtkOpenChannelLocalLinkIndData {
  SIMATK_COMMAND_HEAD;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  SimAtkDuration duration1;
  SimAtkDuration duration2;
  SimAtkBearerDescription bearerDescription;
  UINT16 bufferSize;
  SimAtkText userPassword;
  SimAtkSimMeInterfaceTransportLevel simMeInterfaceTransportLevel;
  SimAtkOtherAddress dataDestinationAddress;
};
struct SimAtkCloseChannelIndData {
  SIMATK_COMMAND_HEAD;
  UINT32 ChannelID;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
};
struct SimAtkReceiveDataIndData {
  SIMATK_COMMAND_HEAD;
  UINT32 ChannelID;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  // The length sits in a structure of its own, so it is reached as
  // channelDataLength.channelDataLen. It is the number of bytes the card asks for; the data goes
  // back in the response.
  struct {
    UINT32 channelDataLen;
  } channelDataLength;
};
struct SimAtkSendDataIndData {
  SIMATK_COMMAND_HEAD;
  UINT32 ChannelID;
  SimAtkAlphaIdentifier alphaId;
  SimAtkIconIdentifier iconId;
  SimAtkChannelData channelData;
};
struct SimAtkGetChannelStatusIndData {
  SIMATK_COMMAND_HEAD;
  UINT32 ChannelID;
};
// The end of a proactive session: no command detail, only the type (254).
struct SimAtkEndProactiveSessionIndData {
  // Stands at offset 0, where the command records have commandNumber. Code that reads every record
  // through commandDetail would take 254 for a command number, so the event type has to be checked
  // first.
  SimAtkCommandType commandType;
};
#undef SIMATK_COMMAND_HEAD

// ---- Terminal responses ---------------------------------------------------------------------
struct SimAtkDisplayTextRspData {
  // The whole answer for commands that return nothing but their outcome; the names below share
  // this structure.
  SimAtkResult result;
};
// These ten names are aliases, not new types: the compiler accepts a play tone response where a
// refresh response is expected, and functions cannot be overloaded on them. A field added for one
// command appears in all, so a command that needs more has to get its own structure.
typedef SimAtkDisplayTextRspData SimAtkPlayToneRspData;
typedef SimAtkDisplayTextRspData SimAtkMoreTimeRspData;
typedef SimAtkDisplayTextRspData SimAtkSetupMenuRspData;
typedef SimAtkDisplayTextRspData SimAtkSetupEventListRspData;
typedef SimAtkDisplayTextRspData SimAtkRefreshRspData;
typedef SimAtkDisplayTextRspData SimAtkPollingOffRspData;
typedef SimAtkDisplayTextRspData SimAtkLangNotificationRspData;
typedef SimAtkDisplayTextRspData SimAtkPowerOffCardRspData;
typedef SimAtkDisplayTextRspData SimAtkSetupIdleModeTextRspData;
typedef SimAtkDisplayTextRspData SimAtkSendDtmfRspData;

struct SimAtkGetInKeyRspData {
  SimAtkResult result;
  SimAtkText text;
  SimAtkDuration duration;
};
struct SimAtkGetInputRspData {
  SimAtkResult result;
  SimAtkText text;
};
struct SimAtkPollIntervalRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkDuration duration;
};
struct SimAtkSelectItemRspData {
  SimAtkResult result;
  BOOL otherInfo;
  // The itemId of the chosen entry, not its index in the menuItem array of the command.
  UINT8 itemIdentifier;
};
struct SimAtkProvideLocalInfoRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkLocationInfo locationInfo;
  SimAtkLangaugeType langInfo;
  SimAtkDateTimeTimeZone dateTimeZone;
  // Repeats the qualifier of the command, which tells what was asked: 3 goes with dateTimeZone and
  // 4 with langInfo. The record has no field for the IMEI, the measurement results or the timing
  // advance.
  SimAtkCmdQualiProvideLocalInfo cmdQualProvideLocalInfo;
};
struct SimAtkSendSmsRspData {
  SimAtkResult result;
  // The SMS and the call control problem each have a field here, besides the additional
  // information inside result.
  SimAtkSmsProblem permanantSmsProblem;
  SimAtkCallControlProblem permanantSmsCCProblem;
};
struct SimAtkSetupCallRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkCallControlProblem permanantCCProblem;
  // This and result2 serve the case where call control turned the call into another kind of
  // request, such as a USSD string: the action says what was done instead, and result2 how that
  // ended.
  SimAtkCallControlRequestedAction ccRequestedAction;
  SimAtkResult result2;
  SimAtkText text;
  ULONG tapiCause;
  ULONG tapiSSCause;
  BOOL isTapiCause;
};
struct SimAtkSendSsRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkSsProblem additionalProblemInfo;
  SimAtkCallControlRequestedAction ccRequestedAction;
  SimAtkResult result2;
  SimAtkText text;
};
struct SimAtkSendUssdRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkUssdProblem additionalProblemInfo;
  BOOL ccHasModification;
  // There are two texts in this record; text2 stands after result2, as the text that belongs to
  // the substituted request.
  SimAtkText text;
  SimAtkCallControlRequestedAction ccRequestedAction;
  SimAtkResult result2;
  SimAtkText text2;
};
struct SimAtkGetChannelStatusRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkBearerIndependentProtoProblem additionalProblemInfo;
  SimAtkChannelStatus channelStatus;
};
struct SimAtkCloseChannelRspData {
  SimAtkResult result;
  SimAtkBearerIndependentProtoProblem additionalProblemInfo;
};
struct SimAtkOpenChannelRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkBearerDescription bearerDescription;
  SimAtkBearerIndependentProtoProblem additionalProblemInfo;
  // An unnamed structure around one value, so the size is reached as bufferSize.bufferSize.
  struct {
    UINT32 bufferSize;
  } bufferSize;
  SimAtkChannelStatus channelStatus;
};
struct SimAtkRcvDataRspData {
  SimAtkResult result;
  SimAtkBearerIndependentProtoProblem additionalProblemInfo;
  BOOL otherInfo;
  SimAtkChannelData channelData;
  // Bytes still waiting after this answer. In TS 11.14 the value 255 also stands for more than
  // 255, so with 300 bytes left the field is 255 and the card has to ask again to learn the rest.
  UINT8 remainingLen;
};
struct SimAtkSendDataRspData {
  SimAtkResult result;
  SimAtkBearerIndependentProtoProblem additionalProblemInfo;
  BOOL otherInfo;
  UINT8 channelDataLength;
};
struct SimAtkLaunchBrowserRspData {
  SimAtkResult result;
  SimAtkLaunchBrowserProblem additionalProblemInfo;
};
struct SimAtkRunAtCmdRspData {
  SimAtkResult result;
  UINT8 szAtResponse[100];
};
struct SimAtkTimerMgmtRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkTimerIdentifier timerId;
  SimAtkTimerValue timerValue;
};
struct SimAtkGetRdrStatusRspData {
  SimAtkResult result;
  BOOL otherInfo;
  SimAtkCardReaderStatus cardReaderStatus;
};
struct SimAtkPowerOnCardRspData {
  SimAtkResult result;
  BOOL otherInfo;
  UINT8 answerToReset[1];
  UINT8 dataLen;
};
struct SimAtkPerfCardApduRspData {
  SimAtkResult result;
  BOOL otherInfo;
  UINT8 rApdu;
  UINT16 statusWord;
};

// ---- Envelopes and their confirmations ------------------------------------------------------
struct SimAtkMenuSelectionReqData {
  SimAtkDeviceIdentities deviceIdentities;
  // The itemId that the card gave the entry in its SET UP MENU command, which is how the card
  // recognises the choice.
  UINT8 itemIdentifier;
  // Asks for help on the item instead of choosing it; meaningful only if the menu's qualifier has
  // bHelpInfoAvailable set.
  BOOL bRequestHelp;
};
struct SimAtkMenuSelectionCnfData {
  SimAtkEventStatus eventStatus;
};

// Used for both the call control request and its confirmation. It has no type field of its own, so
// the three presence flags beside it say which member holds data.
union SimAtkCcAddressUnion {
  SimAtkAddress address;
  SimAtkSsString ssString;
  SimAtkUssdString ussdString;
};
struct SimAtkCallControlReqData {
  SimAtkDeviceIdentities deviceIdentities;
  // At most one of these may be TRUE, because the three strings share the storage of u: filling a
  // second one would overwrite the first.
  BOOL bAddressPresent, bSsStringPresent, bUssdStringPresent;
  SimAtkCcAddressUnion u;
  SimAtkCapaConfigParams ccp1;
  SimAtkSubAddress subAddress;
  SimAtkLocationInfo locationInfo;
  SimAtkCapaConfigParams ccp2;
};

// With 0 the call goes ahead as requested, with 1 it must not be made, and with 2 it is made with
// the data that the card returned in place of the original.
enum SimAtkCallControlResult : UINT8 {
  SIMATK_CALL_CONTROL_R_ALLOWED_NO_MOD = 0,
  SIMATK_CALL_CONTROL_R_NOT_ALLOWED = 1,
  SIMATK_CALL_CONTROL_R_ALLOWED_WITH_MOD = 2,
  SIMATK_CALL_CONTROL_R_RESERVED = 255,
};
struct SimAtkCallControlCnfData {
  // Look at this before callControlResult: the result's value 0 means allowed, so a zeroed field
  // after a failed envelope would read as permission.
  SimAtkEventStatus eventStatus;
  SimAtkCallControlResult callControlResult;
  BOOL bAddressPresent, bSsStringPresent, bUssdStringPresent;
  SimAtkCcAddressUnion u;
  // The request record has no such flag, so although many fields have the same names, the two
  // records cannot be copied as a block.
  BOOL bSubAddressPresent;
  SimAtkCapaConfigParams ccp1;
  SimAtkSubAddress subAddress;
  SimAtkAlphaIdentifier alphaIdentifier;
  SimAtkBcRepeatIndicator bcRepeatIndicator;
  SimAtkCapaConfigParams ccp2;
};

struct SimAtkMoSmsControlReqData {
  SimAtkDeviceIdentities deviceIdentities;
  SimAtkAddress address1;  // service centre
  SimAtkAddress address2;  // destination
  SimAtkLocationInfo locationInfo;
};
enum SimAtkMoSmsControlResult : UINT8 {
  SIMATK_MO_SMS_CONTROL_R_ALLOWED_NO_MOD = 0,
  SIMATK_MO_SMS_CONTROL_R_NOT_ALLOWED = 1,
  SIMATK_MO_SMS_CONTROL_R_ALLOWED_WITH_MOD = 2,
  SIMATK_MO_SMS_CONTROL_R_RESERVED = 255,
};
struct SimAtkMoSmsControlCnfData {
  SimAtkEventStatus eventStatus;
  SimAtkMoSmsControlResult moSmsControlResult;
  // The two addresses keep the roles they have in the request. They replace the original ones when
  // the result is allowed with modification.
  SimAtkAddress address1;
  SimAtkAddress address2;
  SimAtkAlphaIdentifier alphaId;
};

struct SimAtkSmsPpDataDownloadReqData {
  SimAtkDeviceIdentities deviceIdentities;
  SimAtkAddress address;
  // For a download to the card this is a received message, so its type is
  // SIMATK_SMS_TPDU_TYPE_DELIVER_TPDU.
  SimAtkSmsTpdu smsTpdu;
};
struct SimAtkSmsCbDataDownloadReqData {
  SimAtkDeviceIdentities deviceIdentities;
  struct {
    UINT8 dataLen;
    // Exactly one cell broadcast page: 6 bytes of header and 82 of content. A longer broadcast
    // message comes as several pages and needs one envelope for each.
    char data[88];
  } cellBroadPage;
};
// Begins with the same two fields as the event download records, but it is sent with a function of
// its own and is not a member of their union.
struct SimAtkTimerExpirationEventReqData {
  SimAtkEventList eventList;
  SimAtkDeviceIdentities deviceIdentities;
  SimAtkTimerIdentifier timerIdentifier;
  SimAtkTimerValue timerValue;
};

// Event-download records; each begins with the event list and the device
// identities.
#define SIMATK_EVENT_HEAD    \
  SimAtkEventList eventList; \
  SimAtkDeviceIdentities deviceIdentities

// Has room for 30 transactions but no count of those in use.
struct SimAtkTransactionIdentifier {
  struct {
    UINT8 TiValue[3];
    UINT8 TiFlag;
  } transactionIdList[30];
};
struct SimAtkMtCallEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkTransactionIdentifier transactionIdentifier;
  SimAtkAddress address;
  SimAtkSubAddress subAddress;
};
struct SimAtkCallConnectedEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkTransactionIdentifier transactionIdentifier;
};
struct SimAtkCallDisconnectedEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkTransactionIdentifier transactionIdentifier;
  UINT8 cause[30];
};
enum SimAtkLocationStatus : UINT8 {
  SIMATK_LOCATION_STATUS_NORMAT_SERVICE = 0,
  SIMATK_LOCATION_STATUS_LIMITED_SERVICE = 1,
  SIMATK_LOCATION_STATUS_NO_SERVICE_AVAILABLE = 2,
  SIMATK_LOCATION_STATUS_UNKNOWN = 255,
};
struct SimAtkLocationStatusEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkLocationStatus locationStatus;
  // In TS 11.14 the location goes with the event only for normal service; for limited or no
  // service there is none to report.
  SimAtkLocationInfo locationInfo;
};
struct SimAtkUserActivityEventReqData {
  SIMATK_EVENT_HEAD;
};
struct SimAtkIdleScreenAvailableEventReqData {
  SIMATK_EVENT_HEAD;
};
struct SimAtkCardReaderStatusEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkCardReaderStatus cardReaderStatus;
};
struct SimAtkLanguageSelectionEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkLanguage language;
};
enum SimAtkBrowserTerminationCause : UINT8 {
  SIMATK_BROWSER_TERMINATED_BY_USER = 0,
  SIMATK_BROWSER_TERMINATED_BY_ERROR = 1,
  SIMATK_BROWSER_TERMINATION_CAUSE_RESERVED = 255,
};
struct SimAtkBrowserTerminationEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkBrowserTerminationCause browserTerminationCause;
};
struct SimAtkDataAvailableEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkChannelStatus channelStatus;
  // One byte, so 255 is the most that can be announced even if more data is waiting.
  UINT8 channelDataLength;
};
struct SimAtkChannelStatusEventReqData {
  SIMATK_EVENT_HEAD;
  SimAtkChannelStatus channelStatus;
};
#undef SIMATK_EVENT_HEAD

struct SimAtkEventDownloadReqData {
  // Selects the member of the union, in the same order: 0 is mtCall and 10 is channelStatus. The
  // kinds 11 to 13 have no member. Since every member begins with the event list and the device
  // identities, those two can be read in the same place whatever the kind.
  SimAtkEventDownloadType eventDownloadType;
  union {
    SimAtkMtCallEventReqData mtCall;
    SimAtkCallConnectedEventReqData callConnected;
    SimAtkCallDisconnectedEventReqData callDisconnected;
    SimAtkLocationStatusEventReqData locationStatus;
    SimAtkUserActivityEventReqData userActivity;
    SimAtkIdleScreenAvailableEventReqData idleScreenAvailable;
    SimAtkCardReaderStatusEventReqData cardReaderStatus;
    SimAtkLanguageSelectionEventReqData languageSelection;
    SimAtkBrowserTerminationEventReqData browserTermination;
    SimAtkDataAvailableEventReqData dataAvailable;
    SimAtkChannelStatusEventReqData channelStatus;
  } u;
};

// ---- The client's callback and event ----------------------------------------------------------
typedef void (*SimAtkCallback)(SimAtkEventType eventType, SimAtkEventStatus eventStatus,
                               UINT8* pData, UINT32 dataLen);

// The body of a toolkit event (type SIMATK_EVENT_START): pData is a heap
// copy of the record that the receiving callback owns and frees.
struct SimAtkCallbackEvent {
  // In this structure the status comes before the type, while the callback takes the type first.
  // Pass the fields by name when calling it.
  SimAtkEventStatus eventStatus;
  SimAtkEventType eventType;
  // A plain byte pointer; eventType tells which record it points to and dataLen how many bytes
  // there are. A copy of this event shares the pointer, so only one holder may free it.
  UINT8* pData;
  UINT32 dataLen;
  SimAtkCallback callback;
  DID did;
};
// The first four fields of the event.
struct SimAtkEvent {
  // These fields have to keep the same order and types as the start of SimAtkCallbackEvent, so
  // that the event can be read in this shorter form. Change both structures together.
  SimAtkEventStatus eventStatus;
  SimAtkEventType eventType;
  UINT8* pData;
  UINT32 dataLen;
};

// Stops the build if an enumeration loses its UINT8 base, which would make it as wide as an int
// and move every field after it. It tests three enumerations and the two-byte SimAtkResult as
// samples; the others are not checked, so a new one needs its base written out.
static_assert(sizeof(SimAtkEventType) == 1 && sizeof(SimAtkResultType) == 1 &&
                  sizeof(SimAtkCommandType) == 1 && sizeof(SimAtkResult) == 2,
              "enumerations of the toolkit records are stored in one byte");
