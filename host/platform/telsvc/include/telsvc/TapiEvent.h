// Event catalogue of the telephony API: the classes and types of the
// events the telephony service delivers to its application clients, and the
// event record. The numbers are the service's; the adaptation's ports name
// the ones they raise (the SS confirmations and indications 256 to 299, the
// network selection indication 145), and the resident debug functions print
// every class and type by its own name from these lists.
//
// Types in TAPI_EVENT_TYPE_UNNAMED_LIST exist but have no printed name.
//
// Relies on the system base's types.
#pragma once

#include "SysTypes.h"

// Event classes: what a client registers for.
#define TAPI_EVENT_CLASS_LIST(X) \
  X(TAPI_CALL_VOICE, 769)        \
  X(TAPI_CALL_DATA, 770)         \
  X(TAPI_CALL_VIDEO, 771)        \
  X(TAPI_CALL_E911, 772)         \
  X(TAPI_CALL_WLAN, 773)         \
  X(TAPI_NETWORK, 784)           \
  X(TAPI_NETTEXT_SMS, 801)       \
  X(TAPI_NETTEXT_CB, 802)        \
  X(TAPI_NETTEXT_WDP, 803)       \
  X(TAPI_NETTEXT_LBS, 804)       \
  X(TAPI_SS, 816)                \
  X(TAPI_CONFIG, 832)            \
  X(TAPI_AT, 848)                \
  X(TAPI_DATA, 864)              \
  X(TAPI_SIM, 880)               \
  X(TAPI_WLAN, 896)              \
  X(TAPI_ERR, 912)
// Classes that group others: registered for, never printed by name.
#define TAPI_EVENT_CLASS_UNNAMED_LIST(X) \
  X(TAPI_CALL, 768)                      \
  X(TAPI_NETTEXT, 800)                   \
  X(TAPI_NETTEXT_JAVA, 805)              \
  X(TAPI_EVENT_ALL, 0xFFFF)

// Turns one list row into one enumerator: X(TAPI_CALL_VOICE, 769) becomes "TAPI_CALL_VOICE =
// 769,". The comma at the end is what lets two lists follow each other inside one enum, as a
// trailing comma is allowed after the last enumerator. The macro has to stay defined until
// TapiEventType is complete, since both enums are built with it.
#define TAPI_EVENT_ENUMERATOR_(name, value) name = value,
// The class numbers are plain identifiers and not flag bits, so they must not be combined with OR:
// 769 | 770 gives 771, which is TAPI_CALL_VIDEO and not "voice or data". In hexadecimal the
// families stand 16 apart, with calls from 0x300 and network text from 0x320, and the grouping
// classes TAPI_CALL (768) and TAPI_NETTEXT (800) take the first number of their family. The value
// 0 names no class.
enum TapiEventClass : UINT32 {
  // Both lists feed the same enum, so a name may stand in one of them only; a name in both would
  // be defined twice and fail to compile. Moving a class from one list to the other leaves its
  // number as it is, because each row carries its own value, and changes only which list a user of
  // the lists finds it in.
  TAPI_EVENT_CLASS_LIST(TAPI_EVENT_ENUMERATOR_)
      TAPI_EVENT_CLASS_UNNAMED_LIST(TAPI_EVENT_ENUMERATOR_)
};

// Event types, in number order: calls from 1, network text from 64,
// network from 128, configuration, data and video calls from 192,
// supplementary services 256 to 299, AT hand-over from 320, WLAN hand-over
// from 352, the error event 384.
#define TAPI_EVENT_TYPE_LIST(X)                    \
  X(TAPI_EVENT_REQ_REPLY, 1)                       \
  X(TAPI_EVENT_CALL_ORIG, 2)                       \
  X(TAPI_EVENT_CALL_CONNECTING, 3)                 \
  X(TAPI_EVENT_CALL_ALERT, 4)                      \
  X(TAPI_EVENT_CALL_CONNECTED, 5)                  \
  X(TAPI_EVENT_CALL_INCOM, 6)                      \
  X(TAPI_EVENT_CALL_END, 7)                        \
  X(TAPI_EVENT_CALL_ERROR, 8)                      \
  X(TAPI_EVENT_CALL_HOLD, 9)                       \
  X(TAPI_EVENT_CALL_ACTIVATE, 10)                  \
  X(TAPI_EVENT_CALL_SWAP, 11)                      \
  X(TAPI_EVENT_CALL_SETUPCONFERENCE, 12)           \
  X(TAPI_EVENT_CALL_SPLITCONFERENCE, 13)           \
  X(TAPI_EVENT_CALL_TRANSFER, 14)                  \
  X(TAPI_EVENT_CALL_STARTDTMF, 15)                 \
  X(TAPI_EVENT_CALL_STOPDTMF, 16)                  \
  X(TAPI_EVENT_CALL_FLASH, 17)                     \
  X(TAPI_EVENT_CALL_MODIFYCALLTYPE, 18)            \
  X(TAPI_EVENT_CALL_FORWARD_IND, 19)               \
  X(TAPI_EVENT_CALL_ACTIVATE_IND, 20)              \
  X(TAPI_EVENT_CALL_HOLD_IND, 21)                  \
  X(TAPI_EVENT_CALL_TRANSFER_IND, 22)              \
  X(TAPI_EVENT_CALL_SETUPCONFERENCE_IND, 23)       \
  X(TAPI_EVENT_CALL_BARRING_IND, 24)               \
  X(TAPI_EVENT_CALL_WAITING_IND, 25)               \
  X(TAPI_EVENT_CALL_CUGINFO_IND, 26)               \
  X(TAPI_EVENT_CALL_AOCINFO_IND, 27)               \
  X(TAPI_EVENT_CALL_SSNOTIFY_IND, 28)              \
  X(TAPI_EVENT_CALL_REDIRECT_CNF, 29)              \
  X(TAPI_EVENT_CALL_CCBS_POSSIBLE_IND, 30)         \
  X(TAPI_EVENT_CALL_ACTIVATE_CCBS_CNF, 31)         \
  X(TAPI_EVENT_CALL_RECALL_IND, 32)                \
  X(TAPI_EVENT_CALL_USERINFO_IND, 33)              \
  X(TAPI_EVENT_CALL_CALLINGNAME_IND, 34)           \
  X(TAPI_EVENT_CALL_CONNECTEDNUMBER_IND, 35)       \
  X(TAPI_EVENT_CALL_CLI_SUPPRESSION_REJ_IND, 36)   \
  X(TAPI_EVENT_NETTEXT_SENTSTATUS, 64)             \
  X(TAPI_EVENT_NETTEXT_INCOM, 65)                  \
  X(TAPI_EVENT_NETTEXT_CB_INCOM, 66)               \
  X(TAPI_EVENT_NETTEXT_CB_EXTENDED_INCOM, 67)      \
  X(TAPI_EVENT_NETTEXT_CB_DUPLICATE_INCOM, 68)     \
  X(TAPI_EVENT_NETTEXT_CONNECT, 69)                \
  X(TAPI_EVENT_NETTEXT_DISCONNECT, 70)             \
  X(TAPI_EVENT_NETTEXT_ORIG, 71)                   \
  X(TAPI_EVENT_NETTEXT_MEMORY_STATUS_IND, 72)      \
  X(TAPI_EVENT_NETTEXT_DELETE, 73)                 \
  X(TAPI_EVENT_NETTEXT_WRITE, 74)                  \
  X(TAPI_EVENT_NETTEXT_READ, 75)                   \
  X(TAPI_EVENT_NETTEXT_VOICEMSG_IND, 76)           \
  X(TAPI_EVENT_NETTEXT_SIM_REFRESH, 77)            \
  X(TAPI_EVENT_NETTEXT_STATUS_REPORT_INCOM, 78)    \
  X(TAPI_EVENT_NETTEXT_WDP_INCOM, 79)              \
  X(TAPI_EVENT_NETTEXT_LBS_INCOM, 80)              \
  X(TAPI_EVENT_NETWORK_STARTUP, 128)               \
  X(TAPI_EVENT_NETWORK_SHUTDOWN, 129)              \
  X(TAPI_EVENT_NETWORK_OFFLINEMODE, 130)           \
  X(TAPI_EVENT_NETWORK_SETMODE, 131)               \
  X(TAPI_EVENT_NETWORK_SETORDER, 132)              \
  X(TAPI_EVENT_NETWORK_SETDOMAIN, 133)             \
  X(TAPI_EVENT_NETWORK_SETSUBSCRIPTION, 134)       \
  X(TAPI_EVENT_NETWORK_SETSELECTIONMODE, 135)      \
  X(TAPI_EVENT_NETWORK_RESELECT, 136)              \
  X(TAPI_EVENT_NETWORK_COMMONERROR_IND, 137)       \
  X(TAPI_EVENT_NETWORK_RADIOINFO_IND, 138)         \
  X(TAPI_EVENT_NETWORK_CELLINFO_IND, 139)          \
  X(TAPI_EVENT_NETWORK_HOMEZONE_IND, 140)          \
  X(TAPI_EVENT_NETWORK_NITZINFO_IND, 141)          \
  X(TAPI_EVENT_NETWORK_REGISTRATIONFAIL_IND, 142)  \
  X(TAPI_EVENT_NETWORK_SERVICE_IND, 143)           \
  X(TAPI_EVENT_NETWORK_SELECTCNF, 144)             \
  X(TAPI_EVENT_NETWORK_SELECTIND, 145)             \
  X(TAPI_EVENT_NETWORK_SEARCHCNF, 146)             \
  X(TAPI_EVENT_NETWORK_SEARCHIND, 147)             \
  X(TAPI_EVENT_CONFIG_SET_CNF, 192)                \
  X(TAPI_EVENT_CONFIG_QUERY_CNF, 193)              \
  X(TAPI_EVENT_CONFIG_AOMODE_IND, 194)             \
  X(TAPI_EVENT_DATA_CALL_ORIG, 195)                \
  X(TAPI_EVENT_DATA_CALL_CONNECTED, 196)           \
  X(TAPI_EVENT_DATA_CALL_END, 197)                 \
  X(TAPI_EVENT_DATA_CALL_SUSPEND_IND, 198)         \
  X(TAPI_EVENT_DATA_CALL_RESUME_IND, 199)          \
  X(TAPI_EVENT_VIDEO_CALL_ORIG, 200)               \
  X(TAPI_EVENT_VIDEO_CALL_CONNECTED, 201)          \
  X(TAPI_EVENT_VIDEO_CALL_END, 202)                \
  X(TAPI_EVENT_VIDEO_CALL_INCOM, 203)              \
  X(TAPI_EVENT_SS_BARRING_ACT_CNF, 256)            \
  X(TAPI_EVENT_SS_BARRING_CHANGEPW_CNF, 257)       \
  X(TAPI_EVENT_SS_BARRING_DEACT_CNF, 258)          \
  X(TAPI_EVENT_SS_BARRING_QUERYSTATUS_CNF, 259)    \
  X(TAPI_EVENT_SS_FORWARD_ACT_CNF, 260)            \
  X(TAPI_EVENT_SS_FORWARD_DEACT_CNF, 261)          \
  X(TAPI_EVENT_SS_FORWARD_REG_CNF, 262)            \
  X(TAPI_EVENT_SS_FORWARD_DEREG_CNF, 263)          \
  X(TAPI_EVENT_SS_FORWARD_QUERYSTATUS_CNF, 264)    \
  X(TAPI_EVENT_SS_WAITING_ACT_CNF, 265)            \
  X(TAPI_EVENT_SS_WAITING_DEACT_CNF, 266)          \
  X(TAPI_EVENT_SS_WAITING_QUERYSTATUS_CNF, 267)    \
  X(TAPI_EVENT_SS_IDENTIFICATION_STATUS_IND, 270)  \
  X(TAPI_EVENT_SS_CNAP_IND, 271)                   \
  X(TAPI_EVENT_SS_MC_INTERROGATE_IND, 272)         \
  X(TAPI_EVENT_SS_MC_REG_IND, 273)                 \
  X(TAPI_EVENT_SS_CCBS_IND, 274)                   \
  X(TAPI_EVENT_SS_USSD_CNF, 278)                   \
  X(TAPI_EVENT_SS_USSD_NOTIFY_CNF, 279)            \
  X(TAPI_EVENT_SS_USSD_IND, 281)                   \
  X(TAPI_EVENT_SS_USSD_NOTIFY_IND, 282)            \
  X(TAPI_EVENT_SS_EMLPP_REG_CNF, 283)              \
  X(TAPI_EVENT_SS_EMLPP_INTERROGATE_CNF, 284)      \
  X(TAPI_EVENT_SS_COMMON_ERROR_IND, 285)           \
  X(TAPI_EVENT_SS_REJECT_IND, 286)                 \
  X(TAPI_EVENT_SS_GET_PASSWORD_IND, 287)           \
  X(TAPI_EVENT_SS_BARRING_ACT_IND, 288)            \
  X(TAPI_EVENT_SS_BARRING_CHANGEPW_IND, 289)       \
  X(TAPI_EVENT_SS_BARRING_DEACT_IND, 290)          \
  X(TAPI_EVENT_SS_BARRING_QUERYSTATUS_IND, 291)    \
  X(TAPI_EVENT_SS_FORWARD_ACT_IND, 292)            \
  X(TAPI_EVENT_SS_FORWARD_DEACT_IND, 293)          \
  X(TAPI_EVENT_SS_FORWARD_REG_IND, 294)            \
  X(TAPI_EVENT_SS_FORWARD_DEREG_IND, 295)          \
  X(TAPI_EVENT_SS_FORWARD_QUERYSTATUS_IND, 296)    \
  X(TAPI_EVENT_SS_WAITING_ACT_IND, 297)            \
  X(TAPI_EVENT_SS_WAITING_DEACT_IND, 298)          \
  X(TAPI_EVENT_SS_WAITING_QUERYSTATUS_IND, 299)    \
  X(TAPI_EVENT_AT_PB_QUERYSTATUS_IND, 320)         \
  X(TAPI_EVENT_AT_PB_WRITE_IND, 321)               \
  X(TAPI_EVENT_AT_PB_READ_IND, 322)                \
  X(TAPI_EVENT_AT_PB_FIND_IND, 323)                \
  X(TAPI_EVENT_AT_PB_REQRECORD_IND, 324)           \
  X(TAPI_EVENT_AT_MSISDN_REQ_IND, 325)             \
  X(TAPI_EVENT_AT_GENERATESMS_IND, 326)            \
  X(TAPI_EVENT_AT_GREETINGTEXT_READ_IND, 327)      \
  X(TAPI_EVENT_AT_RINGTONE_PLAYBACK_IND, 328)      \
  X(TAPI_EVENT_AT_SPK_VOLCONTROL_IND, 329)         \
  X(TAPI_EVENT_AT_SPK_MUTE_IND, 330)               \
  X(TAPI_EVENT_AT_SET_PHONEFUNCTIONALITY_IND, 331) \
  X(TAPI_EVENT_AT_SYNCML_IND, 332)                 \
  X(TAPI_EVENT_WLAN_HANDIN_START, 352)             \
  X(TAPI_EVENT_WLAN_HANDOUT_START, 353)            \
  X(TAPI_EVENT_ERR, 384)

// These numbers sit in gaps of the named list, so both lists have to be read before a new type
// gets its number. The named call events stop at 36, for example, but 37 and 38 are taken here,
// which makes 39 the next unused one; in the same way 333 follows the last named AT event, 332.
// The compiler does not report a clash, as two enumerators of one enum may have the same value.
// TAPI_EVENT_INVALID is 0, so an event record filled with zeros has this type.
#define TAPI_EVENT_TYPE_UNNAMED_LIST(X)      \
  X(TAPI_EVENT_INVALID, 0)                   \
  X(TAPI_EVENT_CALL_NDSS_START, 37)          \
  X(TAPI_EVENT_CALL_NDSS_CONNECT, 38)        \
  X(TAPI_EVENT_AT_CALL_DIRECTSETUP_IND, 333) \
  X(TAPI_EVENT_DMH_CALL_ORIG, 374)           \
  X(TAPI_EVENT_DMH_CALL_CONNECTED, 375)      \
  X(TAPI_EVENT_DMH_CALL_END, 376)            \
  X(TAPI_EVENT_DMH_CALL_INCOM, 377)          \
  X(TAPI_EVENT_DMH_CALL_HOLD, 378)           \
  X(TAPI_EVENT_DMH_CALL_ACTIVATE, 379)       \
  X(TAPI_EVENT_DMH_CALL_HANDOVER, 380)       \
  X(TAPI_EVENT_DMH_CALL_ERROR, 381)

// The numbers have holes, such as 39 to 63, 268, 269, 275 to 277 and 280, so a type is not a dense
// index, and a loop over the range meets values without an enumerator. The enum is unscoped, as
// TapiEventClass is, so the names of both share one scope and have to differ. TAPI_ERR (912) is a
// class and TAPI_EVENT_ERR (384) is a type; the two are easily confused.
enum TapiEventType : UINT32 {
  // The lists are expanded here and not where they are defined, which is why the enumerator macro
  // is undefined only after this enum. The order of the two lists has no influence on the numbers:
  // TAPI_EVENT_INVALID comes after TAPI_EVENT_ERR in the expansion and is still 0, because no
  // enumerator relies on counting up from the one before it.
  TAPI_EVENT_TYPE_LIST(TAPI_EVENT_ENUMERATOR_) TAPI_EVENT_TYPE_UNNAMED_LIST(TAPI_EVENT_ENUMERATOR_)
};
#undef TAPI_EVENT_ENUMERATOR_

// One event as the service hands it to a client: its sequence number, class
// and type, and two parameters (a value, a handle or a record's address, as
// the type defines).
struct TapiEvent {
  INT32 id;
  // Class numbers start at 768 and type numbers end at 384, so a value in the wrong one of these
  // two fields matches no enumerator there. The class does not follow from the type by arithmetic;
  // whoever fills the record sets both.
  TapiEventClass eventClass;
  // Has to be looked at before the parameters, since it alone decides whether they are values,
  // handles or addresses.
  TapiEventType eventType;
  // When this is an address, a copy of the event copies the address and not the record behind it.
  // An event that is queued or passed on therefore needs that record to stay alive until the
  // receiver has read it. The event itself holds neither the size of the record nor a hint on who
  // releases it.
  ULONG param1;
  // Like param1 a bare integer, so the compiler cannot check the cast the receiver makes. Sender
  // and receiver of a type have to agree on the meaning of both parameters, and a change at one
  // end must be made at the other too.
  ULONG param2;
};
