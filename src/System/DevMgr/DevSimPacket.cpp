// SIM packet link (DevSIM.h): a self-contained packet form of the SIM
// device's requests and confirmations, and of the SIM toolkit's commands,
// responses and envelopes, for a byte link to a SIM peer outside the
// platform; and the power handling the SIM toolkit's commands use.
//
// Packet: class (4), API id (4), data length (4), little-endian, then the
// body. A class-0 body is a whole OemSimRequestData (request ids 1..23) or
// an OemSimConfirmationData with its data at offset 11 (confirmation ids
// 24..47). A body of the SIM toolkit class (any other class) is the
// toolkit record of its API id (DevSimAtkRecords.h) as this image lays it
// out, exactly that record's size, and goes to the toolkit board port's
// function of that id. The system has no such link: built packets are
// logged and dropped, and nothing but tests calls the receive entry.
// Packets are outside input: the data length must lie inside the packet,
// the confirmation's own data length inside the body, and a toolkit body
// must be its record's size.
//
// Relies on the boot manager (power state), the memory manager, the modem
// SIM port and the SIM toolkit's board port.
#include <cstring>

#include "BootMgr.h"
#include "DevSIM.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"
#include "OemDevSimAtk.h"

namespace {

// One SIM toolkit API id: its record's size, the board port's function and
// the toolkit event type of a command or confirmation (0 for responses and
// envelopes).
struct AtkPacketRow {
  UINT32 apiId;
  UINT32 recordSize;
  BOOL (*call)(const void* record);
  SimAtkEventType eventType;
};

template <typename Rec, BOOL (*F)(const Rec*)>
BOOL CallWith(const void* record) {
  return F(static_cast<const Rec*>(record));
}

// (API id, record, board function, event type of a command or confirmation).
#define SIMATK_PACKET_ROWS(ROW, RSP)                                                               \
  ROW(OEM_SIMATK_API_ID_DISPLAY_TEXT_IND, SimAtkDisplayTextIndData, OemSimAtkInjectDisplayTextInd, \
      SIMATK_EVENT_DISPLAY_TEXT_IND)                                                               \
  ROW(OEM_SIMATK_API_ID_GET_INKEY_IND, SimAtkGetInKeyIndData, OemSimAtkInjectGetInkeyInd,          \
      SIMATK_EVENT_GET_IN_KEY_IND)                                                                 \
  ROW(OEM_SIMATK_API_ID_GET_INPUT_IND, SimAtkGetInputIndData, OemSimAtkInjectGetInputInd,          \
      SIMATK_EVENT_GET_INPUT_IND)                                                                  \
  ROW(OEM_SIMATK_API_ID_PLAY_TONE_IND, SimAtkPlayToneIndData, OemSimAtkInjectPlayToneInd,          \
      SIMATK_EVENT_PLAY_TONE_IND)                                                                  \
  ROW(OEM_SIMATK_API_ID_REFRESH_IND, SimAtkRefreshIndData, OemSimAtkInjectRefreshInd,              \
      SIMATK_EVENT_REFRESH_IND)                                                                    \
  ROW(OEM_SIMATK_API_ID_SETUP_MENU_IND, SimAtkSetupMenuIndData, OemSimAtkInjectSetupMenuInd,       \
      SIMATK_EVENT_SETUP_MENU_IND)                                                                 \
  ROW(OEM_SIMATK_API_ID_SELECT_ITEM_IND, SimAtkSelectItemIndData, OemSimAtkInjectSelectItemInd,    \
      SIMATK_EVENT_SELECT_ITEM_IND)                                                                \
  ROW(OEM_SIMATK_API_ID_SEND_SMS_IND, SimAtkSendSmsIndData, OemSimAtkInjectSendSmsInd,             \
      SIMATK_EVENT_SEND_SMS_IND)                                                                   \
  ROW(OEM_SIMATK_API_ID_SEND_SS_IND, SimAtkSendSsIndData, OemSimAtkInjectSendSsInd,                \
      SIMATK_EVENT_SEND_SS_IND)                                                                    \
  ROW(OEM_SIMATK_API_ID_SEND_USSD_IND, SimAtkSendUssdIndData, OemSimAtkInjectSendUssdInd,          \
      SIMATK_EVENT_SEND_USSD_IND)                                                                  \
  ROW(OEM_SIMATK_API_ID_SETUP_CALL_IND, SimAtkSetupCallIndData, OemSimAtkInjectSetupCallInd,       \
      SIMATK_EVENT_SETUP_CALL_IND)                                                                 \
  ROW(OEM_SIMATK_API_ID_PROVIDE_LOCAL_INFO_IND, SimAtkProvideLocalInfoIndData,                     \
      OemSimAtkInjectProvideLocalInfoInd, SIMATK_EVENT_PROVIDE_LOCAL_INFO_IND)                     \
  ROW(OEM_SIMATK_API_ID_SETUP_EVENT_LIST_IND, SimAtkSetupEventListIndData,                         \
      OemSimAtkInjectSetupEventListInd, SIMATK_EVENT_SETUP_EVENT_LIST_IND)                         \
  ROW(OEM_SIMATK_API_ID_PERFORM_CARD_APDU_IND, SimAtkPerformCardApduIndData,                       \
      OemSimAtkInjectPerformCardApduInd, SIMATK_EVENT_PERFORM_CARD_APDU_IND)                       \
  ROW(OEM_SIMATK_API_ID_SETUP_IDLE_MODE_TEXT_IND, SimAtkSetupIdleModeTextIndData,                  \
      OemSimAtkInjectSetupIdleModeTextInd, SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND)                  \
  ROW(OEM_SIMATK_API_ID_RUN_AT_COMMAND_IND, SimAtkRunAtCommandIndData,                             \
      OemSimAtkInjectRunATCommandInd, SIMATK_EVENT_RUN_AT_COMMAND_IND)                             \
  ROW(OEM_SIMATK_API_ID_SEND_DTMF_IND, SimAtkSendDtmfCommandIndData,                               \
      OemSimAtkInjectSendDtmfDataInd, SIMATK_EVENT_SEND_DTMF_IND)                                  \
  ROW(OEM_SIMATK_API_ID_LANGUAGE_NOTIFICATION_IND, SimAtkLanguageNotificationIndData,              \
      OemSimAtkInjectLangaugeNotificationInd, SIMATK_EVENT_LANGUAGE_NOTIFICATION_IND)              \
  ROW(OEM_SIMATK_API_ID_LAUNCH_BROWSER_IND, SimAtkLaunchBrowserIndData,                            \
      OemSimAtkInjectLaunchBrowserInd, SIMATK_EVENT_LAUNCH_BROWSER_IND)                            \
  ROW(OEM_SIMATK_API_ID_OPEN_CSB_CHANNEL_IND, SimAtkOpenChannelCsbIndData,                         \
      OemSimAtkInjectOpenCsbChannelInd, SIMATK_EVENT_OPEN_CHANNEL_CSB_IND)                         \
  ROW(OEM_SIMATK_API_ID_OPEN_GPRS_CHANNEL_IND, SimAtkOpenChannelGprsIndData,                       \
      OemSimAtkInjectOpenGprsChannelInd, SIMATK_EVENT_OPEN_CHANNEL_GPRS_IND)                       \
  ROW(OEM_SIMATK_API_ID_OPEN_LOCAL_LINK_CHANNEL_IND, SimAtkOpenChannelLocalLinkIndData,            \
      OemSimAtkInjectOpenLocalLinkChannelInd, SIMATK_EVENT_OPEN_CHANNEL_LOCAL_LINK_IND)            \
  ROW(OEM_SIMATK_API_ID_CLOSE_CHANNEL_IND, SimAtkCloseChannelIndData,                              \
      OemSimAtkInjectCloseChannelInd, SIMATK_EVENT_CLOSE_CHANNEL_IND)                              \
  ROW(OEM_SIMATK_API_ID_OPEN_CHANNEL_IND, SimAtkOpenChannelIndData, OemSimAtkInjectOpenChannelInd, \
      SIMATK_EVENT_OPEN_CHANNEL_IND)                                                               \
  ROW(OEM_SIMATK_API_ID_RECEIVE_DATA_IND, SimAtkReceiveDataIndData, OemSimAtkInjectRecieveDataInd, \
      SIMATK_EVENT_RECEIVE_DATA_IND)                                                               \
  ROW(OEM_SIMATK_API_ID_SEND_DATA_IND, SimAtkSendDataIndData, OemSimAtkInjectSendDataInd,          \
      SIMATK_EVENT_SEND_DATA_IND)                                                                  \
  ROW(OEM_SIMATK_API_ID_GET_CHANNEL_STATUS_IND, SimAtkGetChannelStatusIndData,                     \
      OemSimAtkInjectGetChannelStatusInd, SIMATK_EVENT_GET_CHANNEL_STATUS_IND)                     \
  ROW(OEM_SIMATK_API_ID_END_PROACTIVE_COMMAND_IND, SimAtkEndProactiveSessionIndData,               \
      OemSimAtkInjecEndProactiveCommandInd, SIMATK_EVENT_END_PRAOCTIVE_SESSION_IND)                \
  ROW(OEM_SIMATK_API_ID_CALL_CONTROL_CNF, SimAtkCallControlCnfData, OemSimAtkSendCallControlCnf,   \
      SIMATK_EVENT_CALL_CONTROL_CNF)                                                               \
  ROW(OEM_SIMATK_API_ID_MO_SMS_CONTROL_CNF, SimAtkMoSmsControlCnfData,                             \
      OemSimAtkSendMoSmsControlCnf, SIMATK_EVENT_MO_SMS_CONTROL_CNF)                               \
  RSP(OEM_SIMATK_API_ID_DISPLAY_TEXT_RSP, SimAtkDisplayTextRspData, OemSimAtkSendDisplayTextRsp)   \
  RSP(OEM_SIMATK_API_ID_GET_INKEY_RSP, SimAtkGetInKeyRspData, OemSimAtkSendGetInKeyRsp)            \
  RSP(OEM_SIMATK_API_ID_GET_INPUT_RSP, SimAtkGetInputRspData, OemSimAtkSendGetInputRsp)            \
  RSP(OEM_SIMATK_API_ID_PLAY_TONE_RSP, SimAtkPlayToneRspData, OemSimAtkSendPlayToneRsp)            \
  RSP(OEM_SIMATK_API_ID_REFRESH_RSP, SimAtkRefreshRspData, OemSimAtkSendRefreshRsp)                \
  RSP(OEM_SIMATK_API_ID_SETUP_MENU_RSP, SimAtkSetupMenuRspData, OemSimAtkSendSetupMenuRsp)         \
  RSP(OEM_SIMATK_API_ID_SELECT_ITEM_RSP, SimAtkSelectItemRspData, OemSimAtkSendSelectItemRsp)      \
  RSP(OEM_SIMATK_API_ID_SEND_SMS_RSP, SimAtkSendSmsRspData, OemSimAtkSendSmsRsp)                   \
  RSP(OEM_SIMATK_API_ID_SEND_SS_RSP, SimAtkSendSsRspData, OemSimAtkSendSsRsp)                      \
  RSP(OEM_SIMATK_API_ID_SEND_USSD_RSP, SimAtkSendUssdRspData, OemSimAtkSendUssdRsp)                \
  RSP(OEM_SIMATK_API_ID_SETUP_CALL_RSP, SimAtkSetupCallRspData, OemSimAtkSendSetupCallRsp)         \
  RSP(OEM_SIMATK_API_ID_PROVIDE_LOCAL_INFO_RSP, SimAtkProvideLocalInfoRspData,                     \
      OemSimAtkSendProvideLocalInfoRsp)                                                            \
  RSP(OEM_SIMATK_API_ID_PERF_CARD_APDU_RSP, SimAtkPerfCardApduRspData,                             \
      OemSimAtkSendPerfCardApduRsp)                                                                \
  RSP(OEM_SIMATK_API_ID_POWER_ON_CARD_RSP, SimAtkPowerOnCardRspData, OemSimAtkSendPowerOnCardRsp)  \
  RSP(OEM_SIMATK_API_ID_GET_RDR_STATUS_RSP, SimAtkGetRdrStatusRspData,                             \
      OemSimAtkSendGetRdrStatusRsp)                                                                \
  RSP(OEM_SIMATK_API_ID_TIMER_MGMT_RSP, SimAtkTimerMgmtRspData, OemSimAtkSendTimerMgmtRsp)         \
  RSP(OEM_SIMATK_API_ID_SETUP_IDLE_MODE_TEXT_RSP, SimAtkSetupIdleModeTextRspData,                  \
      OemSimAtkSendSetupIdleModeTextRsp)                                                           \
  RSP(OEM_SIMATK_API_ID_RUN_AT_CMD_RSP, SimAtkRunAtCmdRspData, OemSimAtkSendRunAtCmdRsp)           \
  RSP(OEM_SIMATK_API_ID_SEND_DTMF_RSP, SimAtkSendDtmfRspData, OemSimAtkSendSendDtmfRsp)            \
  RSP(OEM_SIMATK_API_ID_LANG_NOTIFICATION_RSP, SimAtkLangNotificationRspData,                      \
      OemSimAtkSendLangNotificationRsp)                                                            \
  RSP(OEM_SIMATK_API_ID_LAUNCH_BROWSER_RSP, SimAtkLaunchBrowserRspData,                            \
      OemSimAtkSendLaunchBrowserRsp)                                                               \
  RSP(OEM_SIMATK_API_ID_OPEN_CHANNEL_RSP, SimAtkOpenChannelRspData, OemSimAtkSendOpenChannelRsp)   \
  RSP(OEM_SIMATK_API_ID_CLOSE_CHANNEL_RSP, SimAtkCloseChannelRspData,                              \
      OemSimAtkSendCloseChannelRsp)                                                                \
  RSP(OEM_SIMATK_API_ID_SEND_DATA_RSP, SimAtkSendDataRspData, OemSimAtkSendSendDataRsp)            \
  RSP(OEM_SIMATK_API_ID_GET_CHANNEL_STATUS_RSP, SimAtkGetChannelStatusRspData,                     \
      OemSimAtkSendGetChannelStatusRsp)                                                            \
  RSP(OEM_SIMATK_API_ID_SMS_CB_DOWNLOAD_REQ, SimAtkSmsCbDataDownloadReqData,                       \
      OemSimAtkSendSmsCbDownloadReq)                                                               \
  RSP(OEM_SIMATK_API_ID_SMS_PP_DOWNLOAD_REQ, SimAtkSmsPpDataDownloadReqData,                       \
      OemSimAtkSendSmsPpDownloadReq)                                                               \
  RSP(OEM_SIMATK_API_ID_MENU_SELECTION_REQ, SimAtkMenuSelectionReqData,                            \
      OemSimAtkSendMenuSelectionReq)                                                               \
  RSP(OEM_SIMATK_API_ID_CALL_CONTROL_REQ, SimAtkCallControlReqData, OemSimAtkSendCallControlReq)   \
  RSP(OEM_SIMATK_API_ID_MO_SMS_CONTROL_REQ, SimAtkMoSmsControlReqData,                             \
      OemSimAtkSendMoSmsControlReq)                                                                \
  RSP(OEM_SIMATK_API_ID_TIMER_EXPIRATION_EVENT_REQ, SimAtkTimerExpirationEventReqData,             \
      OemSimAtkSendTimerExpirationEventReq)                                                        \
  RSP(OEM_SIMATK_API_ID_EVENT_DOWNLOAD_REQ, SimAtkEventDownloadReqData,                            \
      OemSimAtkSendEventDownloadReq)

#define ATK_ROW_(id, Rec, fn, ev) \
  {id, sizeof(Rec), CallWith<Rec, fn>, static_cast<SimAtkEventType>(ev)},
#define ATK_RSP_(id, Rec, fn) ATK_ROW_(id, Rec, fn, 0)
constexpr AtkPacketRow kAtkPacketRows[] = {SIMATK_PACKET_ROWS(ATK_ROW_, ATK_RSP_)};
#undef ATK_RSP_
#undef ATK_ROW_

const AtkPacketRow* AtkRowOf(UINT32 apiId) {
  for (const AtkPacketRow& r : kAtkPacketRows)
    if (r.apiId == apiId) return &r;
  return nullptr;
}

// A toolkit body goes to its board function as an aligned copy of exactly
// its record.
BOOL ReceiveAtkPacket(UINT32 apiId, const UINT8* body, UINT32 len) {
  const AtkPacketRow* row = AtkRowOf(apiId);
  if (row == nullptr) return FALSE;
  if (len != row->recordSize) {
    SysDebugPrintf(SIM_CODE,
                   "__SimPacketReceiveCallback: SIM toolkit id %u with %u bytes, not %u\n",
                   static_cast<unsigned>(apiId), static_cast<unsigned>(len),
                   static_cast<unsigned>(row->recordSize));
    return FALSE;
  }
  void* record = MemAlloc(len);
  if (record == nullptr) return FALSE;
  std::memcpy(record, body, len);
  const BOOL r = row->call(record);
  MemFree(record);
  return r;
}

// Present and empty: the card asks the terminal not to inform the user
// (the null alpha identifier of TS 31.111).
bool NullAlpha(const SimAtkAlphaIdentifier& a) { return a.bPresent && a.stringLen == 0; }

}  // namespace

BOOL __SimPacketReceiveCallback(const UINT8* packet, UINT32 packetLen) {
  if (packet == nullptr || packetLen < SIM_PACKET_HEADER_SIZE) return FALSE;
  const UINT32 cls = SimGet32(packet);
  const UINT32 api = SimGet32(packet + 4);
  const UINT32 len = SimGet32(packet + 8);
  if (len > packetLen - SIM_PACKET_HEADER_SIZE) {
    SysDebugPrintf(SIM_CODE, "__SimPacketReceiveCallback: body of %u bytes in a packet of %u\n",
                   static_cast<unsigned>(len), static_cast<unsigned>(packetLen));
    return FALSE;
  }
  const UINT8* body = packet + SIM_PACKET_HEADER_SIZE;
  if (cls != SIM_PACKET_CLASS_SIM) return ReceiveAtkPacket(api, body, len);
  if (api >= OEM_SIM_API_ID_SIM_OPEN && api <= OEM_SIM_API_ID_ME_TO_SIM_END)
    return OemSimSendRequest(body, len);
  if (api < OEM_SIM_API_ID_SIM_TO_ME_BEGIN || api > OEM_SIM_API_ID_SIM_TO_ME_END) return FALSE;
  if (len < OEM_SIM_CNF_HEADER_SIZE) return FALSE;
  OemSimConfirmationHeader h;
  OemSimReadConfirmationHeader(body, &h);
  if (h.dataLen > len - OEM_SIM_CNF_HEADER_SIZE) {
    SysDebugPrintf(SIM_CODE, "__SimPacketReceiveCallback: confirmation claims %u of %u bytes\n",
                   static_cast<unsigned>(h.dataLen),
                   static_cast<unsigned>(len - OEM_SIM_CNF_HEADER_SIZE));
    return FALSE;
  }
  if (api == OEM_SIM_API_ID_SIM_OPEN_CNF || api == OEM_SIM_API_ID_VERIFY_PIN1_IND) {
    SimDeviceContext* ctx = SimGetDeviceContext();
    if (ctx != nullptr) ctx->simPrintInfo.bOpenSimCallback = TRUE;
  }
  void* data = nullptr;
  if (h.dataLen > 0) {
    data = MemAlloc(h.dataLen);
    if (data == nullptr) return FALSE;
    std::memcpy(data, body + OEM_SIM_CNF_HEADER_SIZE, h.dataLen);
  }
  return OemSimConfirmation(body, data, h.dataLen);  // frees the data block
}

BOOL __SimSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData) {
  UINT8* packet = static_cast<UINT8*>(MemAlloc(SIM_PACKET_HEADER_SIZE + dataLen));
  if (packet == nullptr) return FALSE;
  SimPut32(packet, packetClass);
  SimPut32(packet + 4, apiId);
  SimPut32(packet + 8, dataLen);
  if (pData != nullptr && dataLen > 0) std::memcpy(packet + SIM_PACKET_HEADER_SIZE, pData, dataLen);
  SysDebugPrintf(SIM_CODE, "__SimSendPacket: class %u apiId %u dataLen %u\n",
                 static_cast<unsigned>(packetClass), static_cast<unsigned>(apiId),
                 static_cast<unsigned>(dataLen));
  MemFree(packet);
  return TRUE;
}

BOOL __SimJsr177SendPacket(const void* packet) {
  if (packet == nullptr) return FALSE;
  SysDebugPrintf(SIM_CODE, "__SimJsr177SendPacket: no smart-card channel\n");
  return TRUE;
}

BOOL __SimAtkSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData) {
  // The power rule reads the record of the packet's command only when the
  // body is that whole record.
  const AtkPacketRow* row = AtkRowOf(apiId);
  const bool whole = row != nullptr && pData != nullptr && dataLen == row->recordSize;
  const SimAtkEventType type = __SimAtkEventTypeOfApiId(apiId);
  __SimAtkHandlePowerMode(type, __SimAtkIsUserIndicationRequired(type, whole ? pData : nullptr));
  return __SimSendPacket(packetClass, apiId, dataLen, pData);
}

SimAtkEventType __SimAtkEventTypeOfApiId(UINT32 apiId) {
  const AtkPacketRow* row = AtkRowOf(apiId);
  return row != nullptr ? row->eventType : static_cast<SimAtkEventType>(0);
}

BOOL __SimAtkIsUserIndicationRequired(UINT32 eventType, const void* pCommand) {
  switch (eventType) {
    case SIMATK_EVENT_REFRESH_IND:
    case SIMATK_EVENT_SETUP_MENU_IND:
    case SIMATK_EVENT_SETUP_IDLE_MODE_TEXT_IND:
    case SIMATK_EVENT_CALL_CONTROL_CNF:
    case SIMATK_EVENT_MO_SMS_CONTROL_CNF:
      return FALSE;
    default:
      break;
  }
  if (pCommand == nullptr) return TRUE;
  const SimAtkAlphaIdentifier* alpha = nullptr;
  switch (eventType) {
    case SIMATK_EVENT_PLAY_TONE_IND:
      alpha = &static_cast<const SimAtkPlayToneIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_SEND_SMS_IND: {
      // This record keeps the alpha identifier behind its own presence flag.
      const auto* sms = static_cast<const SimAtkSendSmsIndData*>(pCommand);
      return sms->alphaIdPresent && sms->alphaId.stringLen == 0 ? FALSE : TRUE;
    }
    case SIMATK_EVENT_SEND_SS_IND:
      alpha = &static_cast<const SimAtkSendSsIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_SEND_USSD_IND:
      alpha = &static_cast<const SimAtkSendUssdIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_SEND_DTMF_IND:
      alpha = &static_cast<const SimAtkSendDtmfCommandIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_OPEN_CHANNEL_IND:
      alpha = &static_cast<const SimAtkOpenChannelIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_CLOSE_CHANNEL_IND:
      alpha = &static_cast<const SimAtkCloseChannelIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_RECEIVE_DATA_IND:
      alpha = &static_cast<const SimAtkReceiveDataIndData*>(pCommand)->alphaId;
      break;
    case SIMATK_EVENT_SEND_DATA_IND:
      alpha = &static_cast<const SimAtkSendDataIndData*>(pCommand)->alphaId;
      break;
    default:
      return TRUE;
  }
  return NullAlpha(*alpha) ? FALSE : TRUE;
}

// Wakes the application processor for a SIM toolkit command, lighting the
// display only when the user is to be told, and restarts the power-save
// timer.
void __SimAtkHandlePowerMode(UINT32 eventType, BOOL bUserIndReq) {
  (void)eventType;
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, bUserIndReq);
  BmRestartPowerSaveTimer(BM_CPU_APP);
}

// The smart-card channel of the Java security and trust services has no
// implementation here: registering a receiver and receiving do nothing.
void __SimRegisterPacketReceiveCallback(void (*callback)(const UINT8* packet)) { (void)callback; }
void __Jsr177Packet_ReceiveCallback(const UINT8* buffer) { (void)buffer; }
