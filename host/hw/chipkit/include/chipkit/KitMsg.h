// Inter-task messages of the chip kit: the message record InterTaskMsg_t
// that the baseband hands to its registered clients and that platform tasks
// post to each other, the message ids (MsgType_t) the handset uses, and the
// heap calls that allocate and release messages with their use count.
//
// A message is one block of the kit heap: the record, then its payload. The
// sender allocates it with use count 1. Whoever hands the same message to
// several receivers (the modem's broadcast) sets the use count to the
// number of receivers before the first one can see it; each receiver
// releases its own reference with FreeInterTaskMsgDbg, and the block is
// freed when the count reaches 0. Releasing a message whose count is
// already 0 is a kit fault.
//
// Relies on ChipKit.h.
#pragma once

#include "chipkit/ChipKit.h"

// Message ids as (name, value). The baseband's enumerators and the board
// glue's own ids (0xE0xx and up); ids that only some port posts to itself
// (the socket port's 0xC000 to 0xC008, the keypad port's 0xE175) have no
// name of their own.
#define KIT_MSG_TYPE_LIST(X)                              \
  X(MSG_PLMNLIST_IND, 0x0202)                             \
  X(MSG_RSSI_IND, 0x0204)                                 \
  X(MSG_PLMN_SELECT_CNF, 0x0205)                          \
  X(MSG_REG_GSM_IND, 0x0206)                              \
  X(MSG_REG_GPRS_IND, 0x0207)                             \
  X(MSG_DATE_TIMEZONE_IND, 0x0208)                        \
  X(MSG_NETWORK_NAME_IND, 0x0209)                         \
  X(MSG_INCOMING_CALL_IND, 0x0300)                        \
  X(MSG_VOICECALL_CONNECTED_IND, 0x0301)                  \
  X(MSG_VOICECALL_WAITING_IND, 0x0302)                    \
  X(MSG_VOICECALL_ACTION_RSP, 0x0303)                     \
  X(MSG_VOICECALL_PRECONNECT_IND, 0x0304)                 \
  X(MSG_VOICECALL_RELEASE_IND, 0x0305)                    \
  X(MSG_VOICECALL_RELEASE_CNF, 0x0306)                    \
  X(MSG_CALL_STATUS_IND, 0x0310)                          \
  X(MSG_CALL_CONNECTEDLINEID_IND, 0x0311)                 \
  X(MSG_DTMF_STATUS_IND, 0x0312)                          \
  X(MSG_DATACALL_STATUS_IND, 0x0320)                      \
  X(MSG_DATACALL_CONNECTED_IND, 0x0321)                   \
  X(MSG_DATACALL_RELEASE_IND, 0x0322)                     \
  X(MSG_DATACALL_ECDC_IND, 0x0323)                        \
  X(MSG_CALL_CCM_IND, 0x0350)                             \
  X(MSG_CALL_AOCSTATUS_IND, 0x0351)                       \
  X(MSG_SMSPP_DELIVER_IND, 0x0400)                        \
  X(MSG_SMSPP_STORED_IND, 0x0401)                         \
  X(MSG_SMSCB_DATA_IND, 0x0402)                           \
  X(MSG_SMSSR_REPORT_IND, 0x0404)                         \
  X(MSG_SMS_SUBMIT_RSP, 0x0406)                           \
  X(MSG_SMS_WRITE_RSP_IND, 0x0410)                        \
  X(MSG_HOMEZONE_STATUS_IND, 0x0411)                      \
  X(MSG_SMSPP_OTA_IND, 0x0440)                            \
  X(MSG_SMSPP_REGULAR_PUSH_IND, 0x0441)                   \
  X(MSG_SMSPP_SECURE_PUSH_IND, 0x0442)                    \
  X(MSG_DC_REPORT_CALL_STATUS, 0x0610)                    \
  X(MSG_SATK_EVENT_DISPLAY_TEXT, 0x0800)                  \
  X(MSG_SATK_EVENT_GET_INKEY, 0x0801)                     \
  X(MSG_SATK_EVENT_GET_INPUT, 0x0802)                     \
  X(MSG_SATK_EVENT_PLAY_TONE, 0x0803)                     \
  X(MSG_SATK_EVENT_SELECT_ITEM, 0x0804)                   \
  X(MSG_SATK_EVENT_SEND_SS, 0x0805)                       \
  X(MSG_SATK_EVENT_SEND_USSD, 0x0806)                     \
  X(MSG_SATK_EVENT_SETUP_CALL, 0x0807)                    \
  X(MSG_SATK_EVENT_SETUP_MENU, 0x0808)                    \
  X(MSG_SATK_EVENT_MENU_SELECTION, 0x0809)                \
  X(MSG_SATK_EVENT_SEND_DTMF, 0x080A)                     \
  X(MSG_SATK_EVENT_REFRESH, 0x0810)                       \
  X(MSG_SATK_EVENT_SEND_SHORT_MSG, 0x0811)                \
  X(MSG_SATK_EVENT_STK_SESSION_END, 0x0812)               \
  X(MSG_SATK_EVENT_LAUNCH_BROWSER, 0x0814)                \
  X(MSG_SATK_EVENT_IDLEMODE_TEXT, 0x0815)                 \
  X(MSG_SATK_EVENT_PROV_LOCAL_LANG, 0x0816)               \
  X(MSG_SS_CALL_NOTIFICATION, 0x0900)                     \
  X(MSG_SS_NOTIFY_CLOSED_USER_GROUP, 0x0901)              \
  X(MSG_SS_NOTIFY_EXTENDED_CALL_TRANSFER, 0x0903)         \
  X(MSG_SS_NOTIFY_CALLING_NAME_PRESENT, 0x0904)           \
  X(MSG_SS_CALL_FORWARD_RSP, 0x0905)                      \
  X(MSG_SS_CALL_FORWARD_STATUS_RSP, 0x0906)               \
  X(MSG_SS_CALL_BARRING_RSP, 0x0907)                      \
  X(MSG_SS_CALL_BARRING_STATUS_RSP, 0x0908)               \
  X(MSG_SS_CALL_BARRING_PWD_CHANGE_RSP, 0x0909)           \
  X(MSG_SS_CALLING_LINE_ID_STATUS_RSP, 0x090A)            \
  X(MSG_SS_CALL_WAITING_RSP, 0x090B)                      \
  X(MSG_SS_CALL_WAITING_STATUS_RSP, 0x090C)               \
  X(MSG_SS_CONNECTED_LINE_STATUS_RSP, 0x090D)             \
  X(MSG_SS_CALLING_LINE_RESTRICTION_STATUS_RSP, 0x090E)   \
  X(MSG_SS_CONNECTED_LINE_RESTRICTION_STATUS_RSP, 0x090F) \
  X(MSG_SS_CALLING_NAME_PRESENT_STATUS_RSP, 0x0910)       \
  X(MSG_USSD_DATA_IND, 0x0B00)                            \
  X(MSG_USSD_DATA_RSP, 0x0B01)                            \
  X(MSG_USSD_SESSION_END_IND, 0x0B02)                     \
  X(MSG_SIM_DFILE_INFO_RSP, 0x0C00)                       \
  X(MSG_SIM_EFILE_INFO_RSP, 0x0C01)                       \
  X(MSG_SIM_EFILE_DATA_RSP, 0x0C02)                       \
  X(MSG_SIM_EFILE_UPDATE_RSP, 0x0C03)                     \
  X(MSG_SIM_PIN_ATTEMPT_RSP, 0x0C04)                      \
  X(MSG_SIM_GEN_REC_DATA_RSP, 0x0C05)                     \
  X(MSG_SIM_SEEK_REC_RSP, 0x0C06)                         \
  X(MSG_SIM_SET_FDN_RSP, 0x0C10)                          \
  X(MSG_SIM_ENABLE_CHV_RSP, 0x0C11)                       \
  X(MSG_SIM_CHANGE_CHV_RSP, 0x0C12)                       \
  X(MSG_SIM_VERIFY_CHV_RSP, 0x0C13)                       \
  X(MSG_SIM_UNBLOCK_CHV_RSP, 0x0C14)                      \
  X(MSG_SIM_MAX_ACM_RSP, 0x0C30)                          \
  X(MSG_SIM_ACM_VALUE_RSP, 0x0C31)                        \
  X(MSG_SIM_SVC_PROV_NAME_RSP, 0x0C35)                    \
  X(MSG_SIM_SMS_DATA_RSP, 0x0C51)                         \
  X(MSG_SIM_DETECTION_IND, 0x0C80)                        \
  X(MSG_SIM_MMI_SETUP_EVENT_IND, 0x0C82)                  \
  X(MSG_SIM_CACHED_DATA_READY_IND, 0x0C90)                \
  X(MSG_SMS_MEM_AVAIL_RSP, 0x2204)                        \
  X(MSG_SS_CALL_REQ_FAIL, 0x2233)                         \
  X(MSG_TIMEZONE_IND, 0x2313)                             \
  X(MSG_DATA_SUSPEND_IND, 0x2413)                         \
  X(MSG_DATA_RESUME_IND, 0x2414)                          \
  X(MSG_STK_CALL_CONTROL_SETUP_RSP, 0x2690)               \
  X(MSG_STK_CALL_CONTROL_SS_RSP, 0x2691)                  \
  X(MSG_STK_CALL_CONTROL_USSD_RSP, 0x2692)                \
  X(MSG_STK_CALL_CONTROL_SMS_RSP, 0x2693)                 \
  X(MSG_GLUE_SS_USSD_STOP_TIMER, 0x8050)                  \
  X(MSG_AUDIO_EXTDEV_IND, 0xE004)                         \
  X(MSG_DEV_PTP_IND, 0xE005)                              \
  X(MSG_DEV_EVENT_IND, 0xE010)                            \
  X(MSG_BM_SLEEP_IND, 0xE011)                             \
  X(MSG_NETMODE_SET, 0xE012)                              \
  X(MSG_BATT_MEA_IND, 0xE020)                             \
  X(MSG_MV_MP4_VIDEO_IND, 0xE036)                         \
  X(MSG_MT_PUT_TO_MODEM_IND, 0xE03E)                      \
  X(MSG_MT_GET_FROM_MODEM_IND, 0xE03F)                    \
  X(MSG_MV_DELETE_IND, 0xE044)                            \
  X(MSG_BATT_VF_DETECT_IND, 0xE057)                       \
  X(MSG_BATT_ADC_MEASURE_IND, 0xE058)                     \
  X(MSG_TSP_ESD_CHECK_REQ, 0xE05B)                        \
  X(MSG_KEY_LONGPRESS_IND, 0xE170)                        \
  X(MSG_KEY_PRESS_IND, 0xE171)                            \
  X(MSG_KEY_RELEASE_IND, 0xE172)                          \
  X(MSG_AUDIO_ORGAN_REQ, 0xE300)

#define KIT_MSG_TYPE_ENUMERATOR_(name, value) name = value,
enum MsgType_t : UInt16 { KIT_MSG_TYPE_LIST(KIT_MSG_TYPE_ENUMERATOR_) };
#undef KIT_MSG_TYPE_ENUMERATOR_

// Name of a message id, "" when the id has none.
const char* KitMsgTypeName(UInt16 msgType);

// The message record. On the target it is 28 bytes with a 4-byte payload
// pointer; here the pointer is 8 bytes, so the name fields move by 4 and the
// record is 32 bytes. Use sizeof, never a literal.
struct InterTaskMsg_t {
  MsgType_t msgType;  // message id
  UInt16 dataLength;  // payload bytes
  UInt8 clientID;     // client id of the receiver (0 on a broadcast)
  UInt8 usageCount;   // references; the block is freed when it drops to 0
  void* dataBuf;      // payload, right after the record in the same block; NULL when empty
  char sender[8];     // task name of the sender, cut to 7 characters
  char receiver[8];   // task name of the receiver when known, else empty
};
static_assert(offsetof(InterTaskMsg_t, dataLength) == 2);
static_assert(offsetof(InterTaskMsg_t, clientID) == 4);
static_assert(offsetof(InterTaskMsg_t, usageCount) == 5);
static_assert(offsetof(InterTaskMsg_t, dataBuf) == 8);
static_assert(offsetof(InterTaskMsg_t, sender) == 8 + sizeof(void*));

// Allocates a message of `dataLength` payload bytes (zeroed), use count 1,
// the calling task's name as sender; NULL when the heap refuses.
InterTaskMsg_t* AllocInterTaskMsgFromHeapDbg(MsgType_t msgType, UInt16 dataLength, const char* file,
                                             int line);
#define AllocInterTaskMsgFromHeap(msgType, dataLength) \
  AllocInterTaskMsgFromHeapDbg((msgType), (dataLength), __FILE__, __LINE__)
// Drops one reference; frees the block when none is left. NULL is ignored.
void FreeInterTaskMsgDbg(InterTaskMsg_t* msg, const char* file, int line);
#define FreeInterTaskMsg(msg) FreeInterTaskMsgDbg((msg), __FILE__, __LINE__)
// Sets the number of references before the message is handed to `count`
// receivers (at least 1). Only the holder of the only reference may do so.
void InterTaskMsgSetUsageCount(InterTaskMsg_t* msg, UInt8 count);

size_t KitLiveInterTaskMsgs();  // messages not yet freed
