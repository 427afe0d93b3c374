// AT hand-over of the modem adaptation (ModemNimbAT.h): each answer of the
// telephony service becomes one MSG_AT_NIMB_RSP_CMD message for the AT
// command task, its 13,216-byte payload written field by field
// (little-endian):
//
//   0  u8   category: 0 phonebook, 1 message
//   4  u8   answer kind (phonebook)
//   5  u8   answer status (TapiATPbRspType)
//   8       status: device u8 / read, find: number of indexes u32 /
//           records, own number: number of entries u32
//   12      status: total u32 / read, find, records: device u8
//   16      status: used u32 / records, own number: up to 100 entries of
//           132 bytes {index u32, number 32 bytes, type u32, text 92 bytes}
//   20      status: maximum text length u32
//
// Numbers and texts are cut to their fields and zero-terminated.
//
// Relies on the baseband's AT side, the chip kit's messages and the memory
// manager.
#include "ModemNimbAT.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"
#include "simmodem/AtApi.h"

ModemNimbATIndexList gIndexList = {0, 0, nullptr, 0};
UINT8 gPrevCmd = AT_PB_KIND_READ;

namespace {

constexpr UINT32 kDebug = SYS_DEBUG_CODE(0x40, MID_TAPI);

void Put32(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
  p[2] = static_cast<UINT8>(v >> 16);
  p[3] = static_cast<UINT8>(v >> 24);
}

void PutText(UINT8* p, size_t field, const char* text, size_t textMax) {
  size_t n = text != nullptr ? strnlen(text, textMax) : 0;
  if (n > field - 1) n = field - 1;
  if (n > 0) std::memcpy(p, text, n);  // a missing text is an empty field
  p[n] = 0;
}

void PutEntry(UINT8* payload, int i, UINT32 index, const char* number, size_t numberMax,
              UINT32 type, const char* text, size_t textMax) {
  UINT8* e = payload + 16 + i * MODEMNIMB_AT_ENTRY_SIZE;
  Put32(e, index);
  PutText(e + 4, TAPI_AT_PB_NUMBER_SIZE, number, numberMax);
  Put32(e + 36, type);
  PutText(e + 40, TAPI_AT_PB_TEXT_SIZE, text, textMax);
}

void Send(const UINT8* payload) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_AT_NIMB_RSP_CMD, MODEMNIMB_AT_RSP_SIZE);
  if (msg == nullptr) {
    SysDebugPrintf(kDebug, "ModemNimbAT: no message for the AT answer\n");
    return;
  }
  std::memcpy(msg->dataBuf, payload, MODEMNIMB_AT_RSP_SIZE);
  PostMsgToATCTask(msg);
}

// Builds into a zeroed payload of the platform heap and sends it.
template <class Fill>
void Build(Fill fill) {
  auto* payload =
      static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, MODEMNIMB_AT_RSP_SIZE, __FILE__, __LINE__));
  if (payload == nullptr) {
    SysDebugPrintf(kDebug, "ModemNimbAT: Error in allocation of memory\n");
    return;
  }
  std::memset(payload, 0, MODEMNIMB_AT_RSP_SIZE);
  if (fill(payload)) Send(payload);
  MemFreeTraceMultiHeap(payload, __FILE__, __LINE__);
}

bool KeepIndexes(const TapiATPbIndexInfo* index, UINT8* payload, const char* failure) {
  ModemNimbATReleaseIndexList();
  INT32 count = index->totalIndex > 0 ? index->totalIndex : 0;
  if (count > 0xFFFF) count = 0xFFFF;
  if (count > 0 && index->index_list != nullptr) {
    auto* list =
        static_cast<UINT16*>(MemAllocTraceEx(HEAP_APP, count * sizeof(UINT16), __FILE__, __LINE__));
    if (list == nullptr) {
      SysDebugPrintf(kDebug, "%s", failure);
      return false;
    }
    std::memcpy(list, index->index_list, count * sizeof(UINT16));
    gIndexList =
        ModemNimbATIndexList{static_cast<UINT32>(count), static_cast<UINT32>(count), list, 0};
  } else {
    count = 0;
  }
  Put32(payload + 8, static_cast<UINT32>(count));
  payload[12] = ModemNimbATConvertDevice(index->device);
  return true;
}

void ReadOrFind(UINT8 kind, TapiATPbRspType rspType, const TapiATPbIndexInfo* index,
                const char* failure) {
  Build([&](UINT8* p) {
    p[4] = kind;
    p[5] = rspType;
    if (rspType != TAPI_AT_PB_SUCCESS || index == nullptr) return true;
    return KeepIndexes(index, p, failure);
  });
}

}  // namespace

UINT8 ModemNimbATConvertDevice(UINT8 device) {
  static constexpr UINT8 kDevices[] = {0, 1, 4, 2, 3};
  return device < std::size(kDevices) ? kDevices[device] : 0xFF;
}

void ModemNimbATReleaseIndexList() {
  if (gIndexList.list != nullptr) MemFreeTraceMultiHeap(gIndexList.list, __FILE__, __LINE__);
  gIndexList = ModemNimbATIndexList{0, 0, nullptr, 0};
}

void ModemNimbATPbQueryStatusRsp(TapiATPbRspType rspType, BOOL /*bReadCmd*/,
                                 const TapiATPbDeviceStatusInfo* status) {
  Build([&](UINT8* p) {
    p[4] = AT_PB_KIND_STATUS;
    p[5] = rspType;
    if (status != nullptr) {
      p[8] = ModemNimbATConvertDevice(status->device);
      Put32(p + 12, static_cast<UINT32>(status->total));
      Put32(p + 16, static_cast<UINT32>(status->used));
      Put32(p + 20, static_cast<UINT32>(status->textLength));
    }
    return true;
  });
}

void ModemNimbATPbWriteRsp(TapiATPbRspType rspType, BOOL /*bTestCmd*/,
                           TapiATPbWriteType writeType) {
  Build([&](UINT8* p) {
    if (writeType == TAPI_AT_PB_WRITETYPE_WRITE) p[4] = AT_PB_KIND_WRITE;
    if (writeType == TAPI_AT_PB_WRITETYPE_ERASE) p[4] = AT_PB_KIND_ERASE;
    p[5] = rspType;
    return true;
  });
}

void ModemNimbATPbReadRsp(TapiATPbRspType rspType, BOOL /*bTestCmd*/,
                          const TapiATPbIndexInfo* index) {
  ReadOrFind(AT_PB_KIND_READ, rspType, index,
             "ModemNimbATPbReadRsp :Error in allocation of memory*********\n");
}

void ModemNimbATPbFindRsp(TapiATPbRspType rspType, BOOL /*bTestCmd*/,
                          const TapiATPbIndexInfo* index) {
  ReadOrFind(AT_PB_KIND_FIND, rspType, index,
             "ModemNimbATPbFindRsp :Error in allocation of memory*********\n");
}

void ModemNimbATReqRecordRsp(TapiATPbRspType rspType, const TapiATPbRecordsInfo* records) {
  Build([&](UINT8* p) {
    p[4] = gPrevCmd;
    p[5] = rspType;
    if (rspType != TAPI_AT_PB_SUCCESS || records == nullptr) {
      if (gIndexList.list == nullptr || records == nullptr)
        SysDebugPrintf(kDebug, "Error happened while transfering PB info - stop process\n");
      ModemNimbATReleaseIndexList();
      return true;
    }
    INT32 n = records->count < 0 ? 0 : records->count;
    if (n > MODEMNIMB_AT_ENTRY_MAX) n = MODEMNIMB_AT_ENTRY_MAX;
    Put32(p + 8, static_cast<UINT32>(n));
    p[12] = ModemNimbATConvertDevice(records->device);
    for (INT32 i = 0; i < n; ++i) {
      const TapiATPbRecord& r = records->records[i];
      PutEntry(p, i, static_cast<UINT32>(r.index), r.szNumber, sizeof r.szNumber,
               static_cast<UINT32>(r.numberType), r.szText, sizeof r.szText);
    }
    return true;
  });
}

void ModemNimbATMSISDNReqRsp(TapiATPbRspType rspType, INT32 count, const char* alphaIds,
                             const char* numbers, const UINT8* types) {
  Build([&](UINT8* p) {
    p[4] = AT_PB_KIND_OWN_NUMBER;
    p[5] = rspType;
    if (rspType != TAPI_AT_PB_SUCCESS || numbers == nullptr) return true;
    INT32 n = count < 0 ? 0 : count > MODEMNIMB_AT_ENTRY_MAX ? MODEMNIMB_AT_ENTRY_MAX : count;
    Put32(p + 8, static_cast<UINT32>(n));
    for (INT32 i = 0; i < n; ++i)
      PutEntry(p, i, 0, numbers + i * TAPI_AT_MSISDN_NUMBER_SIZE, TAPI_AT_MSISDN_NUMBER_SIZE,
               types != nullptr ? types[i] : 0,
               alphaIds != nullptr ? alphaIds + i * TAPI_AT_MSISDN_ALPHA_SIZE : nullptr,
               TAPI_AT_MSISDN_ALPHA_SIZE);
    return true;
  });
}

void ModemNimbATSMSRsp(TapiATPbRspType rspType) {
  Build([&](UINT8* p) {
    p[0] = 1;
    p[5] = rspType;
    return true;
  });
}
