// The modem SIM adaptation's request side and answer handlers
// (ModemNimbSim.h): one OemSimRequestData to one baseband SIM request with
// the card path of its file and the session handle as client tag, the
// pending table by which answers find their file, the answers rebuilt as
// confirmations, the fixed-dialling digit cache with the data-call check,
// the PLMN selector decoding and the built-in operator list.
//
// Request records and baseband answers are outside input: every length in
// them is checked against the record or message that carries it before a
// byte behind it is read; a damaged answer is confirmed to its session as
// an error without data, so the session does not stay busy for ever.
//
// Relies on the OEM message task, the baseband's SIM client interface, the
// SIM records and codecs, the phonebook file mapping and the network
// naming of the network adaptation.
#include <cstring>

#include "MemMgr.h"
#include "ModemNimb.h"
#include "ModemNimbNetwork.h"
#include "ModemNimbSim.h"

ModemNimbSimFileIDDet globFileIDDet[MODEMNIMB_SIM_PENDING_MAX];
char bm_fdn_cache[MODEMNIMB_FDN_ENTRIES][MODEMNIMB_FDN_DIGITS];
UINT8 fdn_index_mode = 0;
UINT8 fdn_recordIndex = 0;

namespace {

constexpr UINT32 kOverlongRead = 1531;  // binary reads from this length are refused

// Phonebook ids with a fixed card id (the rest come from EF PBR).
struct LutRow {
  UINT16 platformId;
  UINT16 cardId;
};
constexpr LutRow LUT_SIMEFileID[] = {
    {0xEF01, 0x4F30}, {0xEF04, 0x4F22}, {0xEF05, 0x4F23}, {0xEF06, 0x4F24},
    {0xFF01, 0x4F30}, {0xFF04, 0x4F22}, {0xFF05, 0x4F23}, {0xFF06, 0x4F24},
};

constexpr int kPlmnListFillMax = 495;

}  // namespace

// Built-in operator table, generated from the public operator list (the
// test networks first).
const ModemNimbNetworkRow bmnetwk_network_table[MODEMNIMB_OPERATOR_ROWS] = {
#include "ModemNimbOperators.inc"
};

namespace {

UINT16 Rd16(const UINT8* p) { return SimGet16(p); }

const UINT8* Payload(const InterTaskMsg_t* msg, UINT32 need) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < need) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: answer of %u bytes is too short\n",
                   msg != nullptr ? static_cast<unsigned>(msg->dataLength) : 0u);
    return nullptr;
  }
  return static_cast<const UINT8*>(msg->dataBuf);
}

// The data of a read or update confirmation: file id, length, the bytes.
void ConfirmFileData(HSIM tag, UINT8 eventType, UINT8 status, UINT8 apiId, UINT16 fileID,
                     const UINT8* bytes, UINT32 n) {
  UINT8* d = static_cast<UINT8*>(MemAlloc(SIM_READ_FILE_CNF_HEADER_SIZE + n + 1));
  if (d == nullptr) return;
  SimPut16(d, fileID);
  SimPut32(d + 2, n);
  if (n > 0) std::memcpy(d + 6, bytes, n);
  d[6 + n] = 0;
  OemSimConfirmationHeader h{tag, eventType, status, apiId, SIM_READ_FILE_CNF_HEADER_SIZE + n};
  UINT8 head[OEM_SIM_CNF_HEADER_SIZE];
  OemSimWriteConfirmationHeader(head, h);
  OemSimConfirmation(head, d, 0);
}

void RecordFdnRead(UINT16 fileID, UINT8 apiId, const SimReadFileReqData& r) {
  if (apiId != OEM_SIM_API_ID_READ_RECORD) return;
  if (fileID != SIM_EFILE_FDN && fileID != SIM_EFILE_USIM_FDN) return;
  fdn_recordIndex = static_cast<UINT8>(r.recordIndex);
  fdn_index_mode = __NimbToModemSimRecordModeConv(r.recordMode);
}

// The pending entry of an answer's tag; an answer with none is ignored
// with a debug line.
bool PendingOf(const InterTaskMsg_t* msg, const char* what, UINT16* pFileID, int* pIndex) {
  if (__ModemNimbSimUtilGetFileID(msg->clientID, pFileID, pIndex)) return true;
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: %s for tag %u not pending\n", what,
                 msg->clientID);
  return false;
}

}  // namespace

// ---- Pending table ------------------------------------------------------------------------------

void __ModemNimbSimClearPending() { std::memset(globFileIDDet, 0xFF, sizeof globFileIDDet); }

int __ModemNimbSimStorePending(INT32 key, UINT16 fileID, UINT8 apiID) {
  for (int i = 0; i < MODEMNIMB_SIM_PENDING_MAX; ++i)
    if (globFileIDDet[i].key == key) return -1;  // already pending: left as it is
  for (int i = 0; i < MODEMNIMB_SIM_PENDING_MAX; ++i)
    if (globFileIDDet[i].key == -1) {
      globFileIDDet[i] = {key, fileID, apiID, 0xFF};
      return i;
    }
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: pending table full\n");
  return -1;
}

BOOL __ModemNimbSimUtilGetFileID(INT32 key, UINT16* pFileID, int* pIndex) {
  for (int i = 0; i < MODEMNIMB_SIM_PENDING_MAX; ++i)
    if (globFileIDDet[i].key == key) {
      if (pFileID != nullptr) *pFileID = globFileIDDet[i].fileID;
      if (pIndex != nullptr) *pIndex = i;
      return TRUE;
    }
  return FALSE;
}

void __ModemNimbSimReleasePending(int index) {
  if (index < 0 || index >= MODEMNIMB_SIM_PENDING_MAX) return;
  // A released entry reads as a free one: no key, no file, the end of the
  // request ids.
  globFileIDDet[index] = {-1, 0xFFFF, OEM_SIM_API_ID_SIM_TO_ME_END, 0xFF};
}

UINT8 __ModemNimbSimOwnTag() { return __ModemNimbSimUtilGetFileID(0, nullptr, nullptr) ? 25 : 0; }

// ---- Paths --------------------------------------------------------------------------------------

void __ModemNimbSimUtilConvFileID(UINT16 fileID, ModemNimbSimPath* path) {
  path->fileID = fileID;
  path->path[0] = 0x3F00;
  path->path[1] = 0;
  if (fileID == SIM_EFILE_ICCID) {
    path->pathLen = 1;
    return;
  }
  path->pathLen = 2;
  const bool telecom = fileID == SIM_EFILE_ADN || fileID == SIM_EFILE_FDN ||
                       fileID == SIM_EFILE_SMS || fileID == SIM_EFILE_CCP ||
                       fileID == SIM_EFILE_MSISDN || fileID == SIM_EFILE_USIM_IMG ||
                       fileID == SIM_EFILE_SMSP || fileID == SIM_EFILE_SMSS ||
                       (fileID >= 0x6F49 && fileID <= 0x6F4E);
  path->path[1] = telecom ? 0x7F10 : 0x7F20;
}

void __ModemNimbGetSimFilePath(UINT16 fileID, ModemNimbSimPath* path) {
  std::memset(path, 0, sizeof *path);
  path->fileID = fileID;
  path->dfID = 0xFFFF;
  path->pathLen = 1;
  path->path[0] = 0x3F00;
  if (SIM_GetApplicationType() == SIM_APPL_3G) {
    if (fileID >= 0x6A05 && fileID <= 0xEF00) {
      path->fileID = static_cast<UINT16>(fileID | 0x0F00);
      path->dfID = 0x7FFF;
    } else if (fileID >= 0xEF01 && fileID <= 0xFF8F) {
      UINT16 card = 0;
      for (const LutRow& row : LUT_SIMEFileID)
        if (row.platformId == fileID) card = row.cardId;
      if (card == 0) card = SimGetRealFID(fileID);
      path->fileID = card;
      path->dfID = 0x5F3A;
      path->pathLen = 2;
      path->path[1] = fileID <= 0xFF00 ? 0x7FFF : 0x7F10;
    }
    // Other ids of a USIM (EF ICCID, the image files) keep their own id
    // and let the baseband search, as on any other card.
  }
  if (fileID == SIM_CPHS_DYNAMIC2FLAG || fileID == SIM_CPHS_CUSTOMER_SERVICE_PROFILE_LINE2 ||
      fileID == SIM_CPHS_DYNAMICFLAGS) {
    path->fileID = fileID;
    path->dfID = 0x7F40;
    path->pathLen = 1;
    path->path[0] = 0x3F00;
  }
}

UINT8 __NimbToModemSimRecordModeConv(UINT8 mode) { return mode >= 1 && mode <= 6 ? mode : 0; }

// ---- Requests -----------------------------------------------------------------------------------

void __ModemNimbSimConfirm(HSIM hSim, UINT8 eventType, UINT8 eventStatus, UINT8 apiId,
                           const void* data, UINT32 dataLen) {
  void* copy = nullptr;
  if (data != nullptr && dataLen > 0) {
    copy = MemAlloc(dataLen);
    if (copy == nullptr) return;
    std::memcpy(copy, data, dataLen);
  }
  OemSimConfirmationHeader h{hSim, eventType, eventStatus, apiId, copy != nullptr ? dataLen : 0};
  UINT8 head[OEM_SIM_CNF_HEADER_SIZE];
  OemSimWriteConfirmationHeader(head, h);
  OemSimConfirmation(head, copy, 0);
}

BOOL ModemNimbSimSendRequest(const UINT8* pOemReqData, UINT32 oemReqDataLen) {
  OemSimRequestHeader req;
  if (!OemSimReadRequestHeader(pOemReqData, oemReqDataLen, &req)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: request record of %u bytes refused\n",
                   static_cast<unsigned>(oemReqDataLen));
    return FALSE;
  }
  const UINT8* p = pOemReqData + OEM_SIM_REQ_HEADER_SIZE;
  const UINT32 n = req.dataLen;
  const UINT8 tag = static_cast<UINT8>(req.hSim);
  const UINT8 api = req.oemSimApiID;

  switch (api) {
    case OEM_SIM_API_ID_SIM_OPEN:
    case OEM_SIM_API_ID_GET_SIM_OPEN_DATA:
      return ModemNimbSimOpenRequest(req);
    case OEM_SIM_API_ID_VERIFY_CHV:
    case OEM_SIM_API_ID_ENABLE_CHV:
    case OEM_SIM_API_ID_DISABLE_CHV:
    case OEM_SIM_API_ID_UNBLOCK_CHV:
    case OEM_SIM_API_ID_CHANGE_CHV:
    case OEM_SIM_API_ID_DISABLE_FDN:
    case OEM_SIM_API_ID_ENABLE_FDN:
      return ModemNimbSimPinRequest(req, p);
    case OEM_SIM_API_ID_GET_FILE_INFO:
    case OEM_SIM_API_ID_READ_BINARY:
    case OEM_SIM_API_ID_READ_RECORD:
    case OEM_SIM_API_ID_UPDATE_BINARY:
    case OEM_SIM_API_ID_UPDATE_RECORD:
    case OEM_SIM_API_ID_SEARCH_RECORD:
      break;
    default:
      SysDebugPrintf(MODEMNIMB_DEBUG,
                     "ModemNimbSim :: ModemNimbSimSendRequest:Check this error : %u\n", api);
      return FALSE;
  }

  // The payload of each file request must be whole before it is read.
  UINT32 need = 2;
  if (api == OEM_SIM_API_ID_READ_BINARY || api == OEM_SIM_API_ID_READ_RECORD)
    need = SIM_READ_FILE_REQ_SIZE;
  if (api == OEM_SIM_API_ID_UPDATE_BINARY || api == OEM_SIM_API_ID_UPDATE_RECORD)
    need = SIM_UPDATE_FILE_RAW_FIXED_SIZE;
  if (api == OEM_SIM_API_ID_SEARCH_RECORD) need = SIM_SEARCH_RECORD_REQ_SIZE;
  if (n < need) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: payload of %u bytes too short for id %u\n",
                   static_cast<unsigned>(n), api);
    return FALSE;
  }
  const UINT16 fileID = Rd16(p);
  ModemNimbSimPath path;
  __ModemNimbGetSimFilePath(fileID, &path);

  SimReadFileReqData rd{};
  SimUpdateFileReqRawHead up{};
  if (need == SIM_READ_FILE_REQ_SIZE) SimDecodeReadFileReq(p, &rd);
  if (need == SIM_UPDATE_FILE_RAW_FIXED_SIZE) {
    SimDecodeUpdateFileRawHead(p, &up);
    if (up.dataLen > n - SIM_UPDATE_FILE_RAW_FIXED_SIZE || up.dataLen > 0xFFFF) {
      SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: update claims %u bytes\n",
                     static_cast<unsigned>(up.dataLen));
      return FALSE;
    }
  }

  const int slot = __ModemNimbSimStorePending(tag, fileID, api);
  Result_t r = RESULT_OK;
  switch (api) {
    case OEM_SIM_API_ID_GET_FILE_INFO:
      r = SIM_SendEFileInfoReq(tag, path.fileID, path.dfID, path.pathLen, path.path, PostMsgToOem);
      break;
    case OEM_SIM_API_ID_READ_BINARY:
      if (fileID == SIM_EFILE_OPLMNwAct) {
        __ModemNimbSimReleasePending(slot);
        SimPlmnListInfo* list = __BlOrvelGetSa3OplmnList();
        if (list == nullptr) return FALSE;
        UINT8* d = static_cast<UINT8*>(MemAlloc(6 + SIM_PLMN_LIST_WIRE_SIZE));
        if (d == nullptr) {
          MemFree(list);
          return FALSE;
        }
        SimPut16(d, fileID);
        SimPut32(d + 2, SIM_PLMN_LIST_WIRE_SIZE);
        SimEncodePlmnList(d + 6, *list);
        MemFree(list);
        OemSimConfirmationHeader h{req.hSim, SIM_EVENT_READ_FILE, SIM_OK,
                                   OEM_SIM_API_ID_READ_BINARY_CNF, 6 + SIM_PLMN_LIST_WIRE_SIZE};
        UINT8 head[OEM_SIM_CNF_HEADER_SIZE];
        OemSimWriteConfirmationHeader(head, h);
        OemSimConfirmation(head, d, 0);
        return TRUE;
      }
      if (rd.dataLen >= kOverlongRead) {
        __ModemNimbSimReleasePending(slot);
        UINT8 d[7] = {};
        SimPut16(d, fileID);
        __ModemNimbSimConfirm(req.hSim, SIM_EVENT_READ_FILE, SIM_NOT_SUPPORTED,
                              OEM_SIM_API_ID_READ_BINARY, d, sizeof d);
        return TRUE;
      }
      r = SIM_SendBinaryEFileReadReq(tag, path.fileID, path.dfID, static_cast<UInt16>(rd.offset),
                                     static_cast<UInt16>(rd.dataLen), path.pathLen, path.path,
                                     PostMsgToOem);
      break;
    case OEM_SIM_API_ID_READ_RECORD:
      r = SIM_SendRecordEFileReadReq(
          tag, path.fileID, path.dfID, static_cast<UInt8>(rd.recordIndex),
          static_cast<UInt8>(rd.dataLen), path.pathLen, path.path, PostMsgToOem);
      if (r == RESULT_OK) RecordFdnRead(fileID, api, rd);
      break;
    case OEM_SIM_API_ID_UPDATE_BINARY:
      r = SIM_SendBinaryEFileUpdateReq(tag, path.fileID, path.dfID, static_cast<UInt16>(up.offset),
                                       p + SIM_UPDATE_FILE_RAW_FIXED_SIZE,
                                       static_cast<UInt16>(up.dataLen), path.pathLen, path.path,
                                       PostMsgToOem);
      break;
    case OEM_SIM_API_ID_UPDATE_RECORD:
      if (up.fileType == SIM_FTYPE_LINEAR_FIXED) {
        r = SIM_SendLinearEFileUpdateReq(
            tag, path.fileID, path.dfID, static_cast<UInt8>(up.recordIndex),
            p + SIM_UPDATE_FILE_RAW_FIXED_SIZE, static_cast<UInt8>(up.dataLen), path.pathLen,
            path.path, PostMsgToOem);
      } else if (up.fileType == SIM_FTYPE_CYCLIC) {
        r = SIM_SendCyclicEFileUpdateReq(
            tag, path.fileID, path.dfID, p + SIM_UPDATE_FILE_RAW_FIXED_SIZE,
            static_cast<UInt8>(up.dataLen), path.pathLen, path.path, PostMsgToOem);
      } else {
        __ModemNimbSimReleasePending(slot);
        return TRUE;
      }
      if (r == RESULT_OK && (fileID == SIM_EFILE_FDN || fileID == SIM_EFILE_USIM_FDN))
        __ModemNimbDecodeCacheFDN(p + SIM_UPDATE_FILE_RAW_FIXED_SIZE, up.dataLen,
                                  static_cast<int>(up.recordIndex) - 1,
                                  __NimbToModemSimRecordModeConv(up.recordMode));
      break;
    case OEM_SIM_API_ID_SEARCH_RECORD: {
      SimSearchRecordReqData s;
      SimDecodeSearchRecordReq(p, &s);
      UINT8 buf[SIM_SEARCH_STRING_MAX];
      std::memset(buf, 0xFF, sizeof buf);
      UINT32 len = s.searchStringLen & 0xFF;
      if (len > SIM_SEARCH_STRING_MAX) len = SIM_SEARCH_STRING_MAX;
      std::memcpy(buf, s.searchString, len);
      r = SIM_SendSeekRecordReq(tag, path.fileID, path.dfID, buf, static_cast<UInt8>(len),
                                path.pathLen, path.path, PostMsgToOem);
      break;
    }
    default:
      break;
  }
  if (r != RESULT_OK) {
    __ModemNimbSimReleasePending(slot);
    return FALSE;
  }
  return TRUE;
}

// ---- Answers ------------------------------------------------------------------------------------

UINT8 __ModemNimbSimMapNimbFileAccessResult(UINT8 result) {
  switch (result) {
    case SIMACCESS_INCORRECT_CHV:
    case SIMACCESS_BLOCKED_CHV:
    case SIMACCESS_INCORRECT_PUK:
    case SIMACCESS_BLOCKED_PUK:
    case SIMACCESS_BLOCKED_CHV2:
      return SIM_INCOMPATIBLE_PIN_OPERATION;
    case SIMACCESS_NEED_CHV1:
    case SIMACCESS_NEED_CHV2:
      return SIM_ACCESS_DENIED;
    case SIMACCESS_NO_ACCESS:
    case SIMACCESS_INVALID:
    case SIMACCESS_NOT_FOUND:
      return SIM_FILE_NOT_FOUND;
    case SIMACCESS_MEMORY_ERR:
    case SIMACCESS_OUT_OF_RANGE:
    case SIMACCESS_MAX_VALUE:
      return SIM_INCORRECT_PARAMS;
    case SIMACCESS_NO_SIM:
      return SIM_INIT_ERROR;
    default:
      return SIM_ERROR;
  }
}

UINT8 __ModemNimbSimUtilMapACL(BOOL bUsim, UINT8 c) {
  if (bUsim) {
    if (c == 0) return SIM_ACL_ALW;
    if (c == 1 || c == 17) return SIM_ACL_CHV1;
    if (c == 129) return SIM_ACL_CHV2;
    if ((c >= 10 && c <= 14) || (c >= 138 && c <= 142)) return SIM_ACL_ADM;
    if (c == 127) return SIM_ACL_NEVER;
    return SIM_ACL_RFU;
  }
  if (c == 0) return SIM_ACL_ALW;
  if (c == 1) return SIM_ACL_CHV1;
  if (c == 2) return SIM_ACL_CHV2;
  if (c >= 4 && c <= 14) return SIM_ACL_ADM;
  if (c == 15) return SIM_ACL_NEVER;
  return SIM_ACL_RFU;
}

BOOL BdModemNimbSimFileInfoRsp(InterTaskMsg_t* msg) {
  UINT16 fileID = 0;
  int index = -1;
  if (!PendingOf(msg, "file info", &fileID, &index)) return FALSE;
  const UINT8* raw = Payload(msg, sizeof(SIM_EFILE_INFO_t));
  if (fileID == SIM_EFILE_ECC) {
    // The start-up's USIM EF ECC step; a client's request for it is taken
    // the same way and gets no confirmation.
    __ModemNimbSimReleasePending(index);
    ModemNimbSimHandleInitEccInfo(raw != nullptr ? msg : nullptr);
    return TRUE;
  }
  const BOOL usim = SIM_GetApplicationType() == SIM_APPL_3G;
  SimFileInfo fi{};
  fi.fileID = fileID;
  UINT8 status = SIM_OK;
  if (fileID == SIM_EFILE_OPLMNwAct) {
    fi.fileType = SIM_FTYPE_TRANSPARENT;
    fi.acRead = SIM_ACL_CHV1;
    fi.acUpdate = SIM_ACL_ADM;
    if (!usim) fi.acInvalidate = fi.acRehabilitate = SIM_ACL_RFU;
    fi.bEnable = TRUE;
    fi.fileSize = fi.recordLen = SIM_PLMN_LIST_WIRE_SIZE;
  } else if (raw == nullptr) {
    status = SIM_ERROR;
  } else {
    SIM_EFILE_INFO_t k;
    std::memcpy(&k, raw, sizeof k);
    fi.fileType = k.file_type == SIM_KIT_FTYPE_TRANSPARENT    ? SIM_FTYPE_TRANSPARENT
                  : k.file_type == SIM_KIT_FTYPE_LINEAR_FIXED ? SIM_FTYPE_LINEAR_FIXED
                  : k.file_type == SIM_KIT_FTYPE_CYCLIC       ? SIM_FTYPE_CYCLIC
                                                              : SIM_FTYPE_INVALID_TYPE;
    if (k.result != SIMACCESS_SUCCESS) {
      status = __ModemNimbSimMapNimbFileAccessResult(k.result);
    } else {
      fi.acRead = __ModemNimbSimUtilMapACL(usim, usim ? k.usim_read_access : k.read_seek_access);
      fi.acUpdate = __ModemNimbSimUtilMapACL(usim, usim ? k.usim_update_access : k.update_access);
      fi.acInvalidate =
          __ModemNimbSimUtilMapACL(usim, usim ? k.usim_invalidate_access : k.invalidate_access);
      fi.acRehabilitate =
          __ModemNimbSimUtilMapACL(usim, usim ? k.usim_rehabilitate_access : k.rehabilitate_access);
      fi.bEnable = k.validated ? TRUE : FALSE;
      fi.bInvalidbutRWallowed = k.accessible_invalidated ? TRUE : FALSE;
      if (fi.fileType == SIM_FTYPE_TRANSPARENT) {
        fi.fileSize = fi.recordLen = k.file_size;
      } else {
        fi.recordLen = k.record_length;
        if (k.record_length != 0 && (k.validated || k.accessible_invalidated)) {
          fi.recordCount = k.file_size / k.record_length;
          fi.fileSize = k.file_size;
        }
      }
    }
  }
  __ModemNimbSimReleasePending(index);
  UINT8 d[SIM_FILE_INFO_SIZE];
  SimEncodeFileInfo(d, fi);
  __ModemNimbSimConfirm(msg->clientID, SIM_EVENT_FILE_INFO, status,
                        OEM_SIM_API_ID_GET_FILE_INFO_CNF, d, sizeof d);
  return TRUE;
}

BOOL BdModemNimbSimReadFileRsp(InterTaskMsg_t* msg) {
  UINT16 fileID = 0;
  int index = -1;
  if (!PendingOf(msg, "read", &fileID, &index)) return FALSE;
  const UINT8 apiId = globFileIDDet[index].apiID;
  const UINT8* raw = Payload(msg, SIM_EFILE_DATA_HEADER);
  bool damaged = raw == nullptr;
  SIMAccess_t result = SIMACCESS_SUCCESS;
  UINT16 len = 0;
  if (!damaged) {
    result = static_cast<SIMAccess_t>(raw[0]);
    len = SimGet16(raw + 2);
    if (len > msg->dataLength - SIM_EFILE_DATA_HEADER) {
      SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: read answer claims %u of %u bytes\n", len,
                     static_cast<unsigned>(msg->dataLength - SIM_EFILE_DATA_HEADER));
      damaged = true;
    }
  }
  if (bmSimVar.bmSimState != BM_SIM_READY) {
    // Start-up reads go on; a client's read gets no answer before READY.
    __ModemNimbSimReleasePending(index);
    if (fileID == SIM_EFILE_ECC)
      ModemNimbSimHandleInitEccRsp(damaged ? nullptr : msg, FALSE);
    else if (fileID == SIM_CPHS_CPHS_INFO)
      ModemNimbSimHandleCPHSInfoRsp(damaged ? nullptr : msg);
    return TRUE;
  }
  __ModemNimbSimReleasePending(index);
  const UINT8 cnf = apiId == OEM_SIM_API_ID_READ_BINARY ? OEM_SIM_API_ID_READ_BINARY_CNF
                                                        : OEM_SIM_API_ID_READ_RECORD_CNF;
  if (damaged) {
    ConfirmFileData(msg->clientID, SIM_EVENT_READ_FILE, SIM_ERROR, cnf, fileID, nullptr, 0);
    return TRUE;
  }
  if (result != SIMACCESS_SUCCESS) {
    ConfirmFileData(msg->clientID, SIM_EVENT_READ_FILE,
                    __ModemNimbSimMapNimbFileAccessResult(result), cnf, fileID, nullptr, 0);
    return TRUE;
  }
  ConfirmFileData(msg->clientID, SIM_EVENT_READ_FILE, SIM_OK, cnf, fileID,
                  raw + SIM_EFILE_DATA_HEADER, len);
  if (fileID == SIM_EFILE_FDN || fileID == SIM_EFILE_USIM_FDN)
    __ModemNimbDecodeCacheFDN(raw + SIM_EFILE_DATA_HEADER, len, fdn_recordIndex - 1,
                              fdn_index_mode);
  return TRUE;
}

BOOL BdModemNimbSimUpdateFileRsp(InterTaskMsg_t* msg) {
  UINT16 fileID = 0;
  int index = -1;
  if (!PendingOf(msg, "update", &fileID, &index)) return FALSE;
  const UINT8 apiId = globFileIDDet[index].apiID;
  __ModemNimbSimReleasePending(index);
  const UINT8* raw = Payload(msg, sizeof(SIM_EFILE_UPDATE_RESULT_t));
  UINT8 status = SIM_ERROR;
  if (raw != nullptr)
    status = raw[0] == SIMACCESS_SUCCESS ? static_cast<UINT8>(SIM_OK)
                                         : __ModemNimbSimMapNimbFileAccessResult(raw[0]);
  UINT8 d[SIM_UPDATE_FILE_CNF_SIZE] = {};
  SimPut16(d, fileID);
  __ModemNimbSimConfirm(msg->clientID, SIM_EVENT_UPDATE_FILE, status,
                        apiId == OEM_SIM_API_ID_UPDATE_BINARY ? OEM_SIM_API_ID_UPDATE_BINARY_CNF
                                                              : OEM_SIM_API_ID_UPDATE_RECORD_CNF,
                        d, sizeof d);
  return TRUE;
}

BOOL BdModemNimbSimSearchFileRsp(InterTaskMsg_t* msg) {
  UINT16 fileID = 0;
  int index = -1;
  if (!PendingOf(msg, "search", &fileID, &index)) return FALSE;
  __ModemNimbSimReleasePending(index);
  const UINT8* raw = Payload(msg, SIM_SEEK_RECORD_HEADER);
  UINT16 n = raw != nullptr ? SimGet16(raw + 2) : 0;
  if (raw == nullptr || n > msg->dataLength - SIM_SEEK_RECORD_HEADER) {
    ConfirmFileData(msg->clientID, SIM_EVENT_SEARCH_RECORD, SIM_ERROR,
                    OEM_SIM_API_ID_SEARCH_RECORD_CNF, fileID, nullptr, 0);
    return TRUE;
  }
  if (raw[0] != SIMACCESS_SUCCESS) {
    ConfirmFileData(msg->clientID, SIM_EVENT_SEARCH_RECORD,
                    __ModemNimbSimMapNimbFileAccessResult(raw[0]), OEM_SIM_API_ID_SEARCH_RECORD_CNF,
                    fileID, nullptr, 0);
    return TRUE;
  }
  ConfirmFileData(msg->clientID, SIM_EVENT_SEARCH_RECORD, SIM_OK, OEM_SIM_API_ID_SEARCH_RECORD_CNF,
                  fileID, raw + SIM_SEEK_RECORD_HEADER, n);
  return TRUE;
}

BOOL BdModemNimbSimGenRecReadFileRsp(InterTaskMsg_t* msg) {
  UINT16 fileID = 0;
  int index = -1;
  if (!PendingOf(msg, "record read", &fileID, &index)) return FALSE;
  __ModemNimbSimReleasePending(index);
  if (fileID == SIM_EFILE_ECC) {
    const UINT8* raw = Payload(msg, SIM_GEN_REC_DATA_HEADER);
    bool ok = raw != nullptr && static_cast<UINT32>(raw[1]) * raw[2] <=
                                    UINT32{msg->dataLength} - SIM_GEN_REC_DATA_HEADER;
    ModemNimbSimHandleInitEccRsp(ok ? msg : nullptr, TRUE);
  }
  return TRUE;
}

// ---- Fixed-dialling digits ----------------------------------------------------------------------

void __ModemNimbClearFdnCache() { std::memset(bm_fdn_cache, 0, sizeof bm_fdn_cache); }

void __ModemNimbDecodeCacheFDN(const UINT8* record, UINT32 recordLen, int index, UINT8 mode) {
  if (record == nullptr || recordLen < 14) return;  // no ADN layout to read
  const UINT8 l = record[recordLen - 14];
  const bool empty = record[0] == 0xFF;
  if (!empty && !(l >= 1 && l <= 11)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: Dialing Number Max length exceeded = %u\n", l);
    return;
  }
  int entry = index;
  if (mode == SIM_RECORD_NEXT)
    entry = index + 1;
  else if (mode == SIM_RECORD_PREVIOUS)
    entry = index - 1;
  if (entry < 0 || entry >= MODEMNIMB_FDN_ENTRIES) return;
  char* out = bm_fdn_cache[entry];
  std::memset(out, 0, MODEMNIMB_FDN_DIGITS);
  const UINT8* bcd = record + recordLen - 12;
  UINT32 n = 0;
  while (n < 10 && bcd[n] != 0xFF) ++n;
  int k = 0;
  for (UINT32 i = 0; i < n; ++i)
    for (int h = 0; h < 2; ++h) {
      const UINT8 v = h == 0 ? (bcd[i] & 0xF) : (bcd[i] >> 4);
      if (v == 0xF) return;
      char c;
      if (v <= 9 || v == 14)
        c = static_cast<char>(0x30 + v);
      else if (v == 0xA)
        c = '*';
      else if (v == 0xB)
        c = '#';
      else if (v == 0xC)
        c = 'P';
      else
        c = '?';
      out[k++] = c;
    }
}

BOOL __ModemNimbCmpFDNDigits(const char* number, int length) {
  if (number == nullptr || length <= 0) return FALSE;
  if (number[0] == '+') {
    ++number;
    --length;
  }
  for (int e = 0; e < MODEMNIMB_FDN_ENTRIES; ++e) {
    const char* entry = bm_fdn_cache[e];
    const int elen = static_cast<int>(strnlen(entry, MODEMNIMB_FDN_DIGITS));
    if (elen == 0 || elen > length) continue;
    bool match = true;
    for (int i = 0; i < elen && match; ++i) {
      if (entry[i] == '?') {
        const char c = number[i];
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#')) {
          SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: invalid dialled character\n");
          match = false;
        }
      } else if (entry[i] != number[i]) {
        match = false;
      }
    }
    if (match) return TRUE;
  }
  return FALSE;
}

BOOL _BlOrvelFDNCheckForPSCalls() {
  if (SIM_IsOperationRestricted() != 1) return TRUE;
  if (__ModemNimbCmpFDNDigits("*99#", 4) || __ModemNimbCmpFDNDigits("*99***1#", 8)) return TRUE;
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSim :: FDN mode is enabled\n");
  return FALSE;
}

// ---- PLMN lists ---------------------------------------------------------------------------------

BOOL __ModemNimbConvertMccMnc2Plmn(const BOOL* pThreeDigit, UINT32 mcc, UINT32 mnc, UINT8* out) {
  if (out == nullptr) return FALSE;
  if (mcc >= 1000 || mnc > (pThreeDigit != nullptr ? 999u : 99u)) {
    out[0] = out[1] = out[2] = 0xFF;  // undefined PLMN
    return FALSE;
  }
  const UINT8 m1 = mcc / 100, m2 = mcc / 10 % 10, m3 = mcc % 10;
  UINT8 n1, n2, n3;
  if (pThreeDigit != nullptr) {
    n1 = mnc / 100;
    n2 = mnc / 10 % 10;
    n3 = mnc % 10;
  } else {
    n1 = mnc / 10;
    n2 = mnc % 10;
    n3 = 0xF;
  }
  out[0] = static_cast<UINT8>(m1 | m2 << 4);
  out[1] = static_cast<UINT8>(m3 | n3 << 4);
  out[2] = static_cast<UINT8>(n1 | n2 << 4);
  return TRUE;
}

BOOL OemSimDecodePlmn(UINT16 FileId, SimPlmnListInfo* pPlmn, const UINT8* pData, UINT32 DataLen) {
  if (pPlmn == nullptr || pData == nullptr) return FALSE;
  const UINT32 size = FileId == SIM_EFILE_PLMNSEL ? 3 : 5;
  UINT32 count = DataLen / size;
  if (count > SIM_PLMN_LIST_MAX) count = SIM_PLMN_LIST_MAX;
  pPlmn->plmnCount = static_cast<UINT16>(count);
  pPlmn->plmnUsedCount = 0;
  for (UINT32 i = 0; i < count; ++i) {
    const UINT8* e = pData + i * size;
    const UINT16 code1 = static_cast<UINT16>(e[0] << 8 | e[1]);
    const UINT8 code2 = e[2];
    if (code1 == 0xFFFF || code2 == 0xFF) {
      for (UINT32 j = i; j < count; ++j) std::memset(&pPlmn->plmnNames[j], 0, sizeof(plmnNameInfo));
      break;
    }
    plmnNameInfo& n = pPlmn->plmnNames[i];
    std::memset(&n, 0, sizeof n);
    if (code1 != 0 && code2 != 0) {
      __ModemNimbNwGetPlmnNameByCode(code1, code2, 0, false, n.szPlmnName, sizeof n.szPlmnName);
      n.plmnNameLen = static_cast<UINT8>(strnlen(n.szPlmnName, sizeof n.szPlmnName));
      ++pPlmn->plmnUsedCount;
    }
    n.pcs_digit_present = FALSE;
    std::memcpy(n.plmn, e, 3);
    if (size == 3) {
      n.accessTechnology[0] = 0x00;
      n.accessTechnology[1] = 0x80;
    } else {
      std::memcpy(n.accessTechnology, e + 3, 2);
    }
  }
  return TRUE;
}

SimPlmnListInfo* __BlOrvelGetSa3OplmnList() {
  return _ModemNimbBuildOplmnList(bmnetwk_network_table, MODEMNIMB_OPERATOR_ROWS);
}

SimPlmnListInfo* _ModemNimbBuildOplmnList(const ModemNimbNetworkRow* pRows, UINT32 rowCount) {
  SimPlmnListInfo* list = static_cast<SimPlmnListInfo*>(MemAlloc(sizeof(SimPlmnListInfo)));
  if (list == nullptr) return nullptr;
  std::memset(list, 0, sizeof *list);
  int filled = 0;
  const ModemNimbNetworkRow* prev = nullptr;
  for (UINT32 i = 0; i < rowCount && filled < kPlmnListFillMax; ++i) {
    const ModemNimbNetworkRow& row = pRows[i];
    UINT8 plmn[3];
    if (!__ModemNimbConvertMccMnc2Plmn(nullptr, row.mcc, row.mnc, plmn)) continue;
    if (!((row.band >= 1 && row.band <= 4) || row.band == 6)) continue;
    // The same operator on another band replaces the entry just written.
    const bool same = prev != nullptr && prev->mcc == row.mcc && prev->mnc == row.mnc &&
                      std::strcmp(prev->longName, row.longName) == 0 && filled > 0;
    plmnNameInfo& n = list->plmnNames[same ? filled - 1 : filled];
    std::memset(&n, 0, sizeof n);
    std::memcpy(n.plmn, plmn, 3);
    if (row.band == 6)
      n.accessTechnology[0] = 0x80;
    else
      n.accessTechnology[1] = 0x80;
    size_t len = std::strlen(row.longName);
    if (len > 20) len = 19;
    n.plmnNameLen = static_cast<UINT8>(len);
    std::memcpy(n.szPlmnName, row.longName, len);
    if (!same) ++filled;
    prev = &row;
  }
  list->plmnCount = static_cast<UINT16>(filled);
  return list;
}
