// SIM start-up and PIN handling of the modem SIM adaptation
// (ModemNimbSim.h): the SIM record bmSimVar that follows the card from its
// detection through the emergency codes, the PIN state and the kit's
// cached data to READY; the open requests, answered at once, deferred, or
// with a PIN1 indication; the open record built from what each stage
// delivered; the CHV and fixed-dialling operations and their answers.
//
// PIN, PIN2 and PUK digits never reach a debug line.
//
// Relies on the baseband's SIM client interface, the OEM message task, the
// SIM records and the rest of the adaptation (pending table, confirmations).
#include <cstring>

#include "MemMgr.h"
#include "ModemNimb.h"
#include "ModemNimbSim.h"

BmSimVar bmSimVar;
PinReqDetails globPinReqDetails;
BOOL bSapConnected = FALSE;
BOOL Sap_gate = FALSE;

namespace {

void ClearPinRequest() { std::memset(&globPinReqDetails, 0xFF, sizeof globPinReqDetails); }

void Confirm(HSIM h, UINT8 type, UINT8 status, UINT8 id, const void* data, UINT32 len) {
  __ModemNimbSimConfirm(h, type, status, id, data, len);
}

// Sends a fresh open record with the given event and confirmation id.
void SendOpenRecord(HSIM h, UINT8 type, UINT8 id) {
  SimOpenData od;
  ModemNimbSimSetOpenInfo(&od);
  UINT8* bytes = static_cast<UINT8*>(MemAlloc(SIM_OPEN_DATA_SIZE));
  if (bytes == nullptr) return;
  SimEncodeOpenData(bytes, od);
  Confirm(h, type, SIM_OK, id, bytes, SIM_OPEN_DATA_SIZE);
  MemFree(bytes);
}

void PinInputReq() {
  if (bmSimVar.SimOpenReceived == 0) return;
  SendOpenRecord(bmSimVar.openHandle, SIM_EVENT_VERIFY_PIN1_IND, OEM_SIM_API_ID_VERIFY_PIN1_IND);
}

void SendOpenCnf(HSIM h) {
  const bool open = bmSimVar.lastApiID == OEM_SIM_API_ID_SIM_OPEN;
  SendOpenRecord(h, open ? SIM_EVENT_SIM_OPEN : SIM_EVENT_GET_SIM_OPEN_DATA,
                 open ? OEM_SIM_API_ID_SIM_OPEN_CNF : OEM_SIM_API_ID_GET_SIM_OPEN_DATA_CNF);
}

void OpenFailure(HSIM h, UINT8 type, UINT8 status) {
  Confirm(h, type, status, static_cast<UINT8>(type + 24), nullptr, 0);
}

// No card: what a card read before left is of no card now, so the next
// card starts its stages afresh. The waiting open is refused once, when
// the card is found gone, and then waits for the next card as an open
// refused in the no-card state does (its session hears of a card put in
// whenever that comes); the empty slot found again refuses nothing more.
void NoSimHandle() {
  if (bmSimVar.SimOpenReceived == 1 && bmSimVar.bmSimState != BM_NO_SIM)
    OpenFailure(bmSimVar.openHandle, SIM_EVENT_SIM_OPEN, SIM_CARD_NOT_PRESENT);
  bmSimVar.bInitFilesRead = bmSimVar.bEccRead = bmSimVar.bCardGone = 0;
  bmSimVar.bmSimState = BM_NO_SIM;
}

// A stage's answer for a card that went away while its files were read:
// the card is not made ready. The no-SIM handling answers the waiting
// session once (a removal the detection reported has done so already).
bool CardWentAway() {
  if (bmSimVar.bmSimState == BM_NO_SIM) return true;
  if (SIM_GetPinStatus() != SIM_ABSENT_STATUS) return false;
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: the card went away during its read\n");
  NoSimHandle();
  return true;
}

void ErrorHandle() {
  if (bmSimVar.SimOpenReceived == 1) {
    OpenFailure(bmSimVar.openHandle, SIM_EVENT_SIM_OPEN, SIM_INIT_ERROR);
    bmSimVar.SimOpenReceived = 2;
  }
  bmSimVar.bmSimState = BM_SIM_CARD_ERR;
}

void BlockHandle() {
  if (bmSimVar.SimOpenReceived == 1) {
    PinInputReq();
    bmSimVar.SimOpenReceived = 2;
  }
  bmSimVar.bmSimState = BM_SIM_BLOCKED;
}

void SetLanguage(const SIM_DETECTION_t& d) {
  std::memset(bmSimVar.lang, 0xFF, sizeof bmSimVar.lang);
  if (d.sim_appl_type == SIM_APPL_2G) {
    bmSimVar.langLen = 15;
    std::memcpy(bmSimVar.lang, d.lp_language_list, 15);
  } else if (d.sim_appl_type == SIM_APPL_3G) {
    bmSimVar.langLen = 30;
    const bool noLi = d.li_language_list[0] == 0xFF && d.li_language_list[1] == 0xFF;
    std::memcpy(bmSimVar.lang, noLi ? d.pl_language_list : d.li_language_list, 30);
  }
}

void StartEccRead() {
  bmSimVar.bEccRead = 0;
  const UINT8 presence = SIM_GetDbPresence();
  if (presence == 2 || presence == 4) {
    SIM_GetIccidRaw(bmSimVar.iccid);
    bmSimVar.iccidLen = 10;
  } else {
    bmSimVar.iccid[0] = 0;
  }
  const UINT8 tag = __ModemNimbSimOwnTag();
  static const UINT16 kRoot[1] = {0x3F00};
  if (SIM_GetApplicationType() == SIM_APPL_3G) {
    __ModemNimbSimStorePending(tag, SIM_EFILE_ECC, OEM_SIM_API_ID_GET_FILE_INFO);
    SIM_SendEFileInfoReq(tag, 0x6FB7, 0x7FFF, 1, kRoot, PostMsgToOem);
  } else {
    __ModemNimbSimStorePending(tag, SIM_EFILE_ECC, OEM_SIM_API_ID_READ_BINARY);
    SIM_SendWholeBinaryEFileReadReq(tag, 0x6FB7, 0x7F20, 1, kRoot, PostMsgToOem);
  }
}

CHV_t ChvOf(UINT8 pinType, bool* ok) {
  *ok = true;
  if (pinType == SIM_PTYPE_CHV1 || pinType == SIM_PTYPE_PUK1) return CHV1;
  if (pinType == SIM_PTYPE_CHV2 || pinType == SIM_PTYPE_PUK2) return CHV2;
  *ok = false;
  return CHV1;
}

// A code field of the request: up to 8 digits, terminated here whatever the
// record holds.
void Code(const UINT8* field, char out[SIM_CHV_CODE_SIZE + 1]) {
  std::memcpy(out, field, SIM_CHV_CODE_SIZE);
  out[SIM_CHV_CODE_SIZE] = 0;
}

void MapPinResult(UINT8 result, UINT8* status, UINT8* chvop) {
  switch (result) {
    case SIMACCESS_SUCCESS:
      *status = SIM_OK, *chvop = SIM_CHVOP_SUCCESS;
      break;
    case SIMACCESS_INCORRECT_CHV:
    case SIMACCESS_INCORRECT_PUK:
      *status = SIM_OK, *chvop = SIM_CHV_CODEERROR;
      break;
    case SIMACCESS_BLOCKED_CHV:
      *status = SIM_OK, *chvop = SIM_CHV_BLOCKED;
      break;
    case SIMACCESS_WARNING_CHV:
      *status = SIM_OK, *chvop = SIM_CHV_DISABLE_NOT_ALLOWED;
      break;
    default:
      *status = SIM_ERROR, *chvop = SIM_CHV_OP_STATUS_ERROR;
      break;
  }
}

// The confirmation of a PIN operation with `left` attempts.
void PinResultInd(HSIM h, UINT8 type, UINT8 id, UINT8 left) {
  const SimChvOpStatus d{globPinReqDetails.chvOpStatus, left};
  Confirm(h, type, globPinReqDetails.eventStatus, id, &d, sizeof d);
  ClearPinRequest();
}

// Common answer of the PIN operations: a wrong code asks for the attempts
// left (the confirmation follows with them), anything else is confirmed.
void PinAnswer(InterTaskMsg_t* msg, UINT8 wrongCode, UINT8 type, UINT8 id) {
  UINT8 result = SIMACCESS_INVALID;
  if (msg->dataBuf != nullptr && msg->dataLength >= 1)
    result = static_cast<const UINT8*>(msg->dataBuf)[0];
  MapPinResult(result, &globPinReqDetails.eventStatus, &globPinReqDetails.chvOpStatus);
  if (result == wrongCode) {
    globPinReqDetails.cnfID = id;
    if (SIM_SendRemainingPinAttemptReq(msg->clientID, PostMsgToOem) == RESULT_OK) return;
  }
  PinResultInd(msg->clientID, type, id, 0);
}

}  // namespace

BOOL __ModemNimbSimInit() {
  std::memset(&bmSimVar, 0, sizeof bmSimVar);
  bmSimVar.bmSimState = BM_SIM_INIT_STATE;
  ClearPinRequest();
  __ModemNimbClearFdnCache();
  return TRUE;
}

BOOL BdModemNimbSimPinCheckHandler(InterTaskMsg_t* msg) {
  if (msg->dataBuf == nullptr || msg->dataLength < sizeof(SIM_DETECTION_t)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: detection of %u bytes refused\n",
                   static_cast<unsigned>(msg->dataLength));
    return FALSE;
  }
  SIM_DETECTION_t d;
  std::memcpy(&d, msg->dataBuf, sizeof d);
  if (d.sim_appl_type == SIM_APPL_INVALID) {
    if (bmSimVar.bmSimState == BM_SIM_READY) {
      bmSimVar.bmSimState = BM_SIM_INIT_STATE;
      bmSimVar.bInitFilesRead = bmSimVar.bEccRead = 0;
      bmSimVar.SimOpenReceived = 0;
      bmSimVar.bCardGone = bSapConnected ? 0 : 1;
      if (bSapConnected) Sap_gate = TRUE;
    } else if (Sap_gate) {
      Sap_gate = FALSE;
    } else {
      NoSimHandle();
    }
  } else if (SIM_GetPinStatus() == SIM_ABSENT_STATUS) {
    NoSimHandle();
  } else {
    // A card found before the SIM device has started sets the adaptation
    // up here; the device's own set-up then finds it done. A card put in
    // after the slot was found empty is read from the start.
    OemSimInit();
    if (bmSimVar.bmSimState == BM_NO_SIM) bmSimVar.bmSimState = BM_SIM_INIT_STATE;
    bmSimVar.bCardGone = 0;
    SetLanguage(d);
    StartEccRead();
  }
  ATCommandInit();
  return TRUE;
}

void ModemNimbSimHandleInitEccInfo(InterTaskMsg_t* msg) {
  UINT8 count = 0;
  const UINT8 tag = msg != nullptr ? msg->clientID : __ModemNimbSimOwnTag();
  if (msg != nullptr) {
    SIM_EFILE_INFO_t k;
    std::memcpy(&k, msg->dataBuf, sizeof k);
    if (k.result == SIMACCESS_SUCCESS && k.record_length != 0) {
      bmSimVar.ueccRecordLen = k.record_length;
      const UINT32 n = k.file_size / k.record_length;
      count = static_cast<UINT8>(n > 255 ? 255 : n);
    }
  }
  __ModemNimbSimStorePending(tag, SIM_EFILE_ECC, OEM_SIM_API_ID_READ_BINARY);
  SIM_SendGenRecReadReq(tag, 0x7FFF, 0x6FB7, 0, count, PostMsgToOem);
}

void ModemNimbSimHandleInitEccRsp(InterTaskMsg_t* msg, BOOL bUsim) {
  std::memset(bmSimVar.ecc, 0xFF, sizeof bmSimVar.ecc);
  if (bUsim) {
    bmSimVar.ueccRecordLen = 50;
    bmSimVar.ueccRecordCount = 0;
    std::memset(bmSimVar.uecc, 0xFF, sizeof bmSimVar.uecc);
    if (msg != nullptr) {
      const UINT8* raw = static_cast<const UINT8*>(msg->dataBuf);
      if (raw[0] == SIMACCESS_SUCCESS) {
        // A slot holds 50 bytes and the record keeps 10 slots.
        const UINT8 count = raw[1] > 10 ? 10 : raw[1];
        const UINT8 len = raw[2] > 50 ? 50 : raw[2];
        bmSimVar.ueccRecordLen = raw[2];
        bmSimVar.ueccRecordCount = count;
        for (UINT8 i = 0; i < count; ++i)
          std::memcpy(bmSimVar.uecc + 50 * i, raw + SIM_GEN_REC_DATA_HEADER + i * raw[2], len);
      }
    }
  } else {
    bmSimVar.eccLen = 0;
    if (msg != nullptr) {
      const UINT8* raw = static_cast<const UINT8*>(msg->dataBuf);
      if (raw[0] == SIMACCESS_SUCCESS) {
        UINT16 n = SimGet16(raw + 2);
        if (n > sizeof bmSimVar.ecc) n = sizeof bmSimVar.ecc;
        bmSimVar.eccLen = static_cast<UINT8>(n);
        std::memcpy(bmSimVar.ecc, raw + SIM_EFILE_DATA_HEADER, n);
      }
    }
  }
  if (CardWentAway()) return;
  bmSimVar.bEccRead = 1;
  switch (SIM_GetPinStatus()) {
    case SIM_PIN_STATUS:
      if (bmSimVar.bmSimState == BM_SIM_READY) break;
      bmSimVar.bmSimState = BM_SIM_VERIFY_PIN;
      PinInputReq();
      break;
    case SIM_PUK_STATUS:
      bmSimVar.bmSimState = BM_SIM_VERIFY_PUK;
      PinInputReq();
      break;
    case NO_SIM_PIN_STATUS:
    case SIM_ERROR_STATUS:
      ErrorHandle();
      break;
    case SIM_PUK_BLOCK_STATUS:
      BlockHandle();
      break;
    default:
      if (!bmSimVar.bInitFilesRead) {
        bmSimVar.bmSimState = BM_SIM_IDLE;
        break;
      }
      if (bmSimVar.SimOpenReceived == 1) {
        SendOpenCnf(bmSimVar.openHandle);
        bmSimVar.SimOpenReceived = 2;
      }
      bmSimVar.bmSimState = BM_SIM_READY;
      break;
  }
}

BOOL BdModemNimbSimCacheDataInd(InterTaskMsg_t* msg) {
  (void)msg;
  SIM_SendReadSvcProvNameReq(26, PostMsgToOem);
  const UINT8 tag = __ModemNimbSimOwnTag();
  __ModemNimbSimStorePending(tag, SIM_CPHS_CPHS_INFO, OEM_SIM_API_ID_READ_BINARY);
  static const UINT16 kRoot[1] = {0x3F00};
  SIM_SendWholeBinaryEFileReadReq(tag, 0x6F16,
                                  SIM_GetApplicationType() == SIM_APPL_3G ? 0x7FFF : 0x7F20, 1,
                                  kRoot, PostMsgToOem);
  return TRUE;
}

void ModemNimbSimHandleCPHSInfoRsp(InterTaskMsg_t* msg) {
  std::memset(bmSimVar.cphsInfo, 0xFF, sizeof bmSimVar.cphsInfo);
  bmSimVar.cphsInfoLen = 0;
  bmSimVar.cphsComplaint = FALSE;
  if (msg != nullptr) {
    const UINT8* raw = static_cast<const UINT8*>(msg->dataBuf);
    if (raw[0] == SIMACCESS_SUCCESS) {
      UINT16 n = SimGet16(raw + 2);
      if (n > 3) n = 3;
      bmSimVar.cphsComplaint = TRUE;
      bmSimVar.cphsInfoLen = static_cast<UINT8>(n);
      std::memcpy(bmSimVar.cphsInfo, raw + SIM_EFILE_DATA_HEADER, n);
    }
  }
  // The files of the card in the slot only: a card read before may have
  // had a service table or a provider name that this one has not.
  bmSimVar.sstLen = bmSimVar.ustLen = bmSimVar.spnLen = 0;
  if (SIM_GetApplicationType() == SIM_APPL_3G) {
    bmSimVar.ustLen = USIM_GetUst(bmSimVar.ust, sizeof bmSimVar.ust);
  } else {
    const UINT8 presence = SIM_GetDbPresence();
    if ((presence == 2 || presence == 4) && (SIM_GetDbFlags() & SIM_DB_FLAG_SST) != 0)
      bmSimVar.sstLen = SIM_GetSst(bmSimVar.sst, sizeof bmSimVar.sst);
  }
  // EF IMSI layout: length byte, the first digit in the high half-byte,
  // the remaining digits packed two a byte.
  const char* imsi = SIM_GetIMSI();
  UINT32 n = imsi != nullptr ? static_cast<UINT32>(strnlen(imsi, 15)) : 0;
  std::memset(bmSimVar.imsi, 0xFF, sizeof bmSimVar.imsi);
  bmSimVar.imsiLen = 0;
  if (n > 0) {
    const UINT8 l = static_cast<UINT8>(n / 2 + 1);
    bmSimVar.imsi[0] = l;
    bmSimVar.imsi[1] = static_cast<UINT8>((imsi[0] & 0xF) << 4);
    for (UINT32 i = 1; i < n; ++i) {
      const UINT32 byte = 2 + (i - 1) / 2;
      const UINT8 v = static_cast<UINT8>(imsi[i] & 0xF);
      if ((i - 1) % 2 == 0)
        bmSimVar.imsi[byte] = static_cast<UINT8>(0xF0 | v);
      else
        bmSimVar.imsi[byte] = static_cast<UINT8>((bmSimVar.imsi[byte] & 0x0F) | v << 4);
    }
    bmSimVar.imsiLen = static_cast<UINT8>(1 + l);
  }
  bmSimVar.gid1Len = SIM_GetGID1(bmSimVar.gid1, sizeof bmSimVar.gid1);
  bmSimVar.gid2Len = SIM_GetGID2(bmSimVar.gid2, sizeof bmSimVar.gid2);
  const UINT8* spn = SIM_GetSPN();
  if (spn != nullptr) {
    std::memcpy(bmSimVar.spn, spn, 16);
    bmSimVar.spnLen = 16;
  }
  if (CardWentAway()) return;
  bmSimVar.bInitFilesRead = 1;
  if (bmSimVar.bEccRead) {
    if (bmSimVar.SimOpenReceived == 1) {
      SendOpenCnf(bmSimVar.openHandle);
      bmSimVar.SimOpenReceived = 2;
    } else {
      SysDebugPrintf(MODEMNIMB_DEBUG,
                     "ModemNimbSim :: ModemNimbSimHandleCPHSInfoRsp:NO CNF_PENDING\n");
    }
    bmSimVar.bmSimState = BM_SIM_READY;
  }
}

BOOL ModemNimbSimOpenRequest(const OemSimRequestHeader& req) {
  // Only an open request names the confirmation a deferred open gets, so a
  // PIN entered on the same session in between does not turn it into the
  // other kind.
  bmSimVar.lastApiID = req.oemSimApiID;
  const UINT8 type =
      req.oemSimApiID == OEM_SIM_API_ID_SIM_OPEN ? SIM_EVENT_SIM_OPEN : SIM_EVENT_GET_SIM_OPEN_DATA;
  // After the card in use went, the start state waits for stages that only
  // a card put in brings: the open is the no-card state's, refused now and
  // confirmed by the next card.
  if (bmSimVar.bmSimState == BM_SIM_INIT_STATE && bmSimVar.bCardGone) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: open after the card in use went\n");
    NoSimHandle();
  }
  bmSimVar.SimOpenReceived = 1;
  bmSimVar.openHandle = req.hSim;
  switch (bmSimVar.bmSimState) {
    case BM_NO_SIM:
      OpenFailure(req.hSim, type, SIM_CARD_NOT_PRESENT);
      break;
    case BM_SIM_IDLE:
    case BM_SIM_INIT_STATE:
      break;
    case BM_SIM_VERIFY_PIN:
    case BM_SIM_VERIFY_PUK:
      PinInputReq();
      break;
    case BM_SIM_READY:
      if (bmSimVar.bInitFilesRead) {
        bmSimVar.SimOpenReceived = 2;
        SendOpenCnf(req.hSim);
      }
      break;
    case BM_SIM_BLOCKED:
      OpenFailure(req.hSim, type, SIM_ACCESS_DENIED);
      break;
    case BM_SIM_CARD_ERR:
      OpenFailure(req.hSim, type, SIM_INIT_ERROR);
      break;
    default:
      SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: open in state %u\n", bmSimVar.bmSimState);
      break;
  }
  return TRUE;
}

BOOL ModemNimbSimPinRequest(const OemSimRequestHeader& req, const UINT8* p) {
  const UINT8 api = req.oemSimApiID;
  const bool two = api == OEM_SIM_API_ID_UNBLOCK_CHV || api == OEM_SIM_API_ID_CHANGE_CHV;
  if (req.dataLen < (two ? 2 * SIM_PIN_DATA_SIZE : SIM_PIN_DATA_SIZE)) return FALSE;
  const UINT8 tag = static_cast<UINT8>(req.hSim);
  char code[SIM_CHV_CODE_SIZE + 1], code2[SIM_CHV_CODE_SIZE + 1];
  Code(p + 1, code);
  if (two) Code(p + SIM_PIN_DATA_SIZE + 1, code2);
  bool ok = true;
  const CHV_t chv = ChvOf(p[0], &ok);
  Result_t r = RESULT_OK;
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: PIN request %u type %u\n", api, p[0]);
  switch (api) {
    case OEM_SIM_API_ID_VERIFY_CHV:
      if (!ok) return TRUE;
      globPinReqDetails.pinType = p[0];
      r = SIM_SendVerifyChvReq(tag, chv, code, PostMsgToOem);
      break;
    case OEM_SIM_API_ID_ENABLE_CHV:
    case OEM_SIM_API_ID_DISABLE_CHV:
      globPinReqDetails.cnfID = api == OEM_SIM_API_ID_ENABLE_CHV ? OEM_SIM_API_ID_ENABLE_CHV_CNF
                                                                 : OEM_SIM_API_ID_DISABLE_CHV_CNF;
      r = SIM_SendSetChv1OnOffReq(tag, code, api == OEM_SIM_API_ID_ENABLE_CHV, PostMsgToOem);
      break;
    case OEM_SIM_API_ID_UNBLOCK_CHV:
      if (!ok) return TRUE;
      globPinReqDetails.pinType = p[0];
      r = SIM_SendUnblockChvReq(tag, chv, code, code2, PostMsgToOem);
      break;
    case OEM_SIM_API_ID_CHANGE_CHV:
      if (!ok) return TRUE;
      globPinReqDetails.pinType = p[0];
      r = SIM_SendChangeChvReq(tag, chv, code, code2, PostMsgToOem);
      break;
    case OEM_SIM_API_ID_DISABLE_FDN:
    case OEM_SIM_API_ID_ENABLE_FDN:
      globPinReqDetails.cnfID = api == OEM_SIM_API_ID_ENABLE_FDN ? OEM_SIM_API_ID_ENABLE_FDN_CNF
                                                                 : OEM_SIM_API_ID_DISABLE_FDN_CNF;
      r = SIM_SendSetOperStateReq(tag,
                                  api == OEM_SIM_API_ID_ENABLE_FDN
                                      ? SIMOPERSTATE_RESTRICTED_OPERATION
                                      : SIMOPERSTATE_UNRESTRICTED_OPERATION,
                                  code, PostMsgToOem);
      break;
    default:
      return FALSE;
  }
  std::memset(code, 0, sizeof code);
  std::memset(code2, 0, sizeof code2);
  return r == RESULT_OK ? TRUE : FALSE;
}

BOOL BdModemNimbSimVerifyPinRsp(InterTaskMsg_t* msg) {
  const bool success = msg->dataBuf != nullptr && msg->dataLength >= 1 &&
                       static_cast<const UINT8*>(msg->dataBuf)[0] == SIMACCESS_SUCCESS;
  if (success && bmSimVar.bmSimState != BM_SIM_READY) bmSimVar.bmSimState = BM_SIM_IDLE;
  PinAnswer(msg, SIMACCESS_INCORRECT_CHV, SIM_EVENT_VERIFY_CHV, OEM_SIM_API_ID_VERIFY_CHV_CNF);
  SIM_SendReadSvcProvNameReq(0, PostMsgToOem);
  return TRUE;
}

BOOL BdModemNimbSimChangePinRsp(InterTaskMsg_t* msg) {
  PinAnswer(msg, SIMACCESS_INCORRECT_CHV, SIM_EVENT_CHANGE_CHV, OEM_SIM_API_ID_CHANGE_CHV_CNF);
  return TRUE;
}

BOOL BdModemNimbSimEnablePinRsp(InterTaskMsg_t* msg) {
  const bool enable = globPinReqDetails.cnfID == OEM_SIM_API_ID_ENABLE_CHV_CNF;
  PinAnswer(msg, SIMACCESS_INCORRECT_CHV, enable ? SIM_EVENT_ENABLE_CHV : SIM_EVENT_DISABLE_CHV,
            enable ? OEM_SIM_API_ID_ENABLE_CHV_CNF : OEM_SIM_API_ID_DISABLE_CHV_CNF);
  return TRUE;
}

BOOL BdModemNimbSimUnblockPinRsp(InterTaskMsg_t* msg) {
  const bool success = msg->dataBuf != nullptr && msg->dataLength >= 1 &&
                       static_cast<const UINT8*>(msg->dataBuf)[0] == SIMACCESS_SUCCESS;
  if (success && bmSimVar.bmSimState != BM_SIM_READY) bmSimVar.bmSimState = BM_SIM_IDLE;
  PinAnswer(msg, SIMACCESS_INCORRECT_PUK, SIM_EVENT_UNBLOCK_CHV, OEM_SIM_API_ID_UNBLOCK_CHV_CNF);
  return TRUE;
}

BOOL BdModemNimbSimSetFdnRsp(InterTaskMsg_t* msg) {
  const bool enable = globPinReqDetails.cnfID == OEM_SIM_API_ID_ENABLE_FDN_CNF;
  PinAnswer(msg, SIMACCESS_INCORRECT_CHV, enable ? SIM_EVENT_ENABLE_FDN : SIM_EVENT_DISABLE_FDN,
            enable ? OEM_SIM_API_ID_ENABLE_FDN_CNF : OEM_SIM_API_ID_DISABLE_FDN_CNF);
  return TRUE;
}

BOOL BdModemNimbSimPinAttemptRsp(InterTaskMsg_t* msg) {
  if (msg->dataBuf == nullptr || msg->dataLength < sizeof(PIN_ATTEMPT_RESULT_t)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: attempts answer too short\n");
    return FALSE;
  }
  PIN_ATTEMPT_RESULT_t a;
  std::memcpy(&a, msg->dataBuf, sizeof a);
  const UINT8 type = globPinReqDetails.pinType;
  switch (globPinReqDetails.cnfID) {
    case OEM_SIM_API_ID_VERIFY_CHV_CNF:
    case OEM_SIM_API_ID_CHANGE_CHV_CNF:
      PinResultInd(msg->clientID,
                   globPinReqDetails.cnfID == OEM_SIM_API_ID_VERIFY_CHV_CNF ? SIM_EVENT_VERIFY_CHV
                                                                            : SIM_EVENT_CHANGE_CHV,
                   globPinReqDetails.cnfID,
                   type != SIM_PTYPE_CHV1 ? a.pin2_attempt_left : a.pin1_attempt_left);
      break;
    case OEM_SIM_API_ID_ENABLE_CHV_CNF:
      PinResultInd(msg->clientID, SIM_EVENT_ENABLE_CHV, OEM_SIM_API_ID_ENABLE_CHV_CNF,
                   a.pin1_attempt_left);
      break;
    case OEM_SIM_API_ID_DISABLE_CHV_CNF:
      PinResultInd(msg->clientID, SIM_EVENT_DISABLE_CHV, OEM_SIM_API_ID_DISABLE_CHV_CNF,
                   a.pin1_attempt_left);
      break;
    case OEM_SIM_API_ID_UNBLOCK_CHV_CNF:
      PinResultInd(msg->clientID, SIM_EVENT_UNBLOCK_CHV, OEM_SIM_API_ID_UNBLOCK_CHV_CNF,
                   type == SIM_PTYPE_PUK1 ? a.puk1_attempt_left : a.puk2_attempt_left);
      break;
    case OEM_SIM_API_ID_DISABLE_FDN_CNF:
      PinResultInd(msg->clientID, SIM_EVENT_DISABLE_FDN, OEM_SIM_API_ID_DISABLE_FDN_CNF,
                   a.pin2_attempt_left);
      break;
    case OEM_SIM_API_ID_ENABLE_FDN_CNF:
      PinResultInd(msg->clientID, SIM_EVENT_ENABLE_FDN, OEM_SIM_API_ID_ENABLE_FDN_CNF,
                   a.pin2_attempt_left);
      break;
    default:
      break;  // no operation waits for it
  }
  return TRUE;
}

BOOL ModemNimbSimSetPinStatus(SimOpenData* od) {
  auto map = [](CHVStatus_t s, bool pin1) -> UINT8 {
    switch (s) {
      case CHVSTATUS_CHV_NEEDED:
        return SIM_PIN_STATUS_ENABLED;
      case CHVSTATUS_CHV_NOT_NEEDED:
        return SIM_PIN_STATUS_DISABLED;
      case CHVSTATUS_CHV_BLOCKED:
        return SIM_PIN_STATUS_BLOCKED;
      case CHVSTATUS_CHV_UNBL_BLOCKED:
        return SIM_PIN_STATUS_PUK_BLOCKED;
      case CHVSTATUS_CHV_VERIFIED:
        return pin1 ? SIM_PIN_STATUS_ENABLED : SIM_PIN_STATUS_DISABLED;
      default:
        return SIM_PIN_STATUS_UNKNOWN;
    }
  };
  od->pin1Status = map(SIM_GetPin1Status(), true);
  od->pin2Status = map(SIM_GetPin2Status(), false);
  return od->pin1Status == SIM_PIN_STATUS_UNKNOWN ? FALSE : TRUE;
}

void ModemNimbSimSetOpenInfo(SimOpenData* od) {
  std::memset(od, 0, sizeof *od);
  const SIM_APPL_TYPE_t t = SIM_GetApplicationType();
  od->cardType = t == SIM_APPL_2G   ? SIM_CARD_TYPE_GSM
                 : t == SIM_APPL_3G ? SIM_CARD_TYPE_USIM
                                    : SIM_CARD_TYPE_UNKNOWN;
  ModemNimbSimSetPinStatus(od);
  od->iccidLen = bmSimVar.iccidLen;
  std::memcpy(od->iccid, bmSimVar.iccid, sizeof od->iccid);
  if (t == SIM_APPL_3G) {
    od->ueccRecordCount = bmSimVar.ueccRecordCount;
    od->ueccRecordLen = bmSimVar.ueccRecordLen;
    std::memcpy(od->ueccRecordData, bmSimVar.uecc, sizeof od->ueccRecordData);
    for (int i = 0; i < 10; ++i)
      for (int b = bmSimVar.ueccRecordLen; b < 50; ++b) od->ueccRecordData[i * 50 + b] = 0xFF;
  } else {
    od->eccLen = bmSimVar.eccLen;
    std::memcpy(od->ecc, bmSimVar.ecc, sizeof od->ecc);
    for (int b = bmSimVar.eccLen; b < 15; ++b) od->ecc[b] = 0xFF;
  }
  od->lpLen = bmSimVar.langLen;
  std::memcpy(od->lp, bmSimVar.lang, sizeof od->lp);
  if (!bmSimVar.bInitFilesRead) return;  // what a card waiting for PIN1 can show
  od->simPhoneBook.bPresent = TRUE;
  od->bFdnEnable = SIM_IsOperationRestricted();
  od->bBdnEnable = SIM_IsBdnOperationRestricted();
  od->bImsiInvalidated = FALSE;
  od->imsiLen = bmSimVar.imsiLen;
  std::memcpy(od->imsi, bmSimVar.imsi, sizeof od->imsi);
  if (t == SIM_APPL_3G) {
    od->ustLen = bmSimVar.ustLen;
    std::memcpy(od->ust, bmSimVar.ust, sizeof od->ust);
  } else {
    od->sstLen = bmSimVar.sstLen;
    std::memcpy(od->sst, bmSimVar.sst, sizeof od->sst);
    od->bAclEnable = bmSimVar.aclLen != 0;
    od->aclLen = bmSimVar.aclLen;
    std::memcpy(od->acl, bmSimVar.acl, sizeof od->acl);
  }
  od->gid1Len = bmSimVar.gid1Len;
  std::memcpy(od->gid1, bmSimVar.gid1, sizeof od->gid1);
  od->gid2Len = bmSimVar.gid2Len;
  std::memcpy(od->gid2, bmSimVar.gid2, sizeof od->gid2);
  od->spnLen = bmSimVar.spnLen;
  std::memcpy(od->spn, bmSimVar.spn, sizeof bmSimVar.spn);
  if (bmSimVar.cphsInfoLen != 0 && bmSimVar.cphsComplaint) {
    od->cphsComplaint = od->rel4CphsComplaint = TRUE;
    od->cphsInfoLen = bmSimVar.cphsInfoLen;
    std::memcpy(od->cphsInfo, bmSimVar.cphsInfo, sizeof od->cphsInfo);
    MS_GetElement(MS_SIM_ELEM_CPHS_ONS, od->operatorName);
    MS_GetElement(MS_SIM_ELEM_CPHS_ONS_LEN, &od->operatorNameLen);
    MS_GetElement(MS_SIM_ELEM_CPHS_ONSS, od->operatorNameShortForm);
    MS_GetElement(MS_SIM_ELEM_CPHS_ONSS_LEN, &od->operatorNameShortFormLen);
  }
}
