// Phonebook AT commands over the telephony service (at_pbk.h).
#include "at_pbk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ModemNimbAT.h"
#include "OemTapiAT.h"
#include "at_cmdhndlr.h"
#include "simmodem/BasebandTypes.h"
#include "telsvc/TapiService.h"
#include "wmtext/WmIme.h"

AtPbStorage gPbStorages[AT_PB_STORAGES];
AtPbStatus gPhonebookStatusEntry = {-1, -1, 0, 0, "SM"};
UInt8 Chan_CPBR = 0, Chan_CPBS = 0, Chan_CPBF = 0, Chan_CNUM = 0, Chan_CPBW = 0;
NimbPbAck NIMBPhonebookAck = {0, 0};
BOOL gbNIMB_1st_resp = TRUE;

namespace {

constexpr UInt16 kErrBadArgs = 602;
constexpr UInt16 kErrNotAllowed = 4;
constexpr UInt16 kErrWrongStorage = 303;
constexpr int kAtTextMax = 40;  // the text length the test forms report
constexpr int kFindNameMax = 100;
constexpr int kWriteNumberMax = 40;
constexpr int kWriteTextMax = 50;
constexpr int kBatch = 10;

bool gCpbsPrint = false;  // the status answer belongs to the read form

Int32 Fail(UInt8 chan, UInt16 code) {
  AT_CmdRspError(chan, code);
  return AT_STATUS_ERROR;
}

const AtPbStorage* StorageByCode(UINT8 code) {
  for (const AtPbStorage& s : gPbStorages)
    if (s.code == code && s.name[0] != 0) return &s;
  return nullptr;
}

const AtPbStorage* CurrentStorage() { return StorageByCode(gPhonebookStatusEntry.storageCode); }

bool SimOrPhone() {
  const char* n = gPhonebookStatusEntry.storageName;
  return std::strcmp(n, "SM") == 0 || std::strcmp(n, "ME") == 0;
}

// A decimal index (blanks ignored), 1 to the maximum index when known.
bool ParseIndex(const char* text, INT32* out) {
  if (text == nullptr) return false;
  long v = 0;
  bool digit = false;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == ' ') continue;
    if (*c < '0' || *c > '9') return false;
    v = v * 10 + (*c - '0');
    if (v > 0x7FFFFFFF) return false;
    digit = true;
  }
  if (!digit || v < 1) return false;
  if (gPhonebookStatusEntry.maxIndex >= 0 && v > gPhonebookStatusEntry.maxIndex) return false;
  *out = static_cast<INT32>(v);
  return true;
}

UINT32 Get32(const UINT8* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UINT32>(p[3]) << 24);
}

struct Entry {
  UINT32 index;
  char number[TAPI_AT_PB_NUMBER_SIZE + 1];
  UINT32 type;
  char text[TAPI_AT_PB_TEXT_SIZE + 1];
};
Entry ReadEntry(const UINT8* payload, int i) {
  const UINT8* e = payload + 16 + i * MODEMNIMB_AT_ENTRY_SIZE;
  Entry out{};
  out.index = Get32(e);
  std::memcpy(out.number, e + 4, TAPI_AT_PB_NUMBER_SIZE);
  out.type = Get32(e + 36);
  std::memcpy(out.text, e + 40, TAPI_AT_PB_TEXT_SIZE);
  return out;
}

int TypeOfNumber(const char* number) { return number[0] == '+' ? 145 : 129; }

void ResetPaging() {
  NIMBPhonebookAck = {0, 0};
  gbNIMB_1st_resp = TRUE;
  ModemNimbATReleaseIndexList();
}

UInt8 PagingChannel() { return gPrevCmd == AT_PB_KIND_FIND ? Chan_CPBF : Chan_CPBR; }

// Asks for the next batch of the held index list; false (command ended)
// when the list does not belong to this answer.
void RequestNextBatch() {
  const UInt8 chan = PagingChannel();
  if (gIndexList.list == nullptr || gIndexList.total != NIMBPhonebookAck.total) {
    ResetPaging();
    AT_CmdRspError(chan, AtPbErrorCode(22));
    return;
  }
  TapiATPbReqRecordInfo req;
  std::memset(&req, 0, sizeof req);
  const UINT32 n = NIMBPhonebookAck.remaining < kBatch ? NIMBPhonebookAck.remaining : kBatch;
  for (UINT32 i = 0; i < n && gIndexList.cursor + i < gIndexList.total; ++i)
    req.index[i] = gIndexList.list[gIndexList.cursor + i];
  req.count = static_cast<INT32>(n);
  gIndexList.cursor += kBatch;
  if (!OemTapiATPbReqRecordInd(&req)) {
    ResetPaging();
    AT_CmdRspError(chan, AT_ERROR_PLAIN);
  }
}

std::string RecordText(const char* utf8) {
  switch (AT_GetCharacterSet()) {
    case AT_CSCS_UCS2: {
      char hex[2 * AT_UCS2_OUTPUT_MAX + 1];
      AtUtf8ToUcs2Hex(utf8, hex, sizeof hex);
      return hex;
    }
    case AT_CSCS_GSM: {
      WCHAR ucs2[TAPI_AT_PB_TEXT_SIZE + 1] = {};
      ucs2[AtUtf8ToUcs2(utf8, ucs2, TAPI_AT_PB_TEXT_SIZE)] = 0;
      UINT8 gsm[2 * TAPI_AT_PB_TEXT_SIZE + 2] = {};
      WmConvertPCode2GSM(gsm, sizeof gsm, ucs2, -1);
      return reinterpret_cast<const char*>(gsm);
    }
    default:
      return utf8;
  }
}

void PrintRecords(const UINT8* p, bool find) {
  const UInt8 chan = find ? Chan_CPBF : Chan_CPBR;
  INT32 n = static_cast<INT32>(Get32(p + 8));
  if (n > kBatch) n = kBatch;
  for (INT32 i = 0; i < n; ++i) {
    const Entry e = ReadEntry(p, i);
    std::string line;
    if (find) {
      line = "+CPBF:" + std::to_string(e.index) + "," + e.number + "," +
             std::to_string(TypeOfNumber(e.number)) + "," + e.text;
    } else {
      // The type octet of TS 24.008: number type 1 (bits 5-7) is international.
      const int type = e.type == 145 || ((e.type >> 4) & 7) == 1 ? 145 : 129;
      line = "+CPBR:" + std::to_string(e.index) + ",\"" + e.number + "\"," + std::to_string(type) +
             ",\"" + RecordText(e.text) + "\"";
    }
    AT_OutputStr(chan, line.c_str());
    if (NIMBPhonebookAck.remaining > 0) --NIMBPhonebookAck.remaining;
  }
  if (NIMBPhonebookAck.remaining == 0) {
    ResetPaging();
    AT_CmdRspOK(chan);
    return;
  }
  RequestNextBatch();
}

void ReadOrFindAnswer(const UINT8* p, bool find) {
  const UInt8 chan = find ? Chan_CPBF : Chan_CPBR;
  const UINT8 status = p[5];
  if (status != TAPI_AT_PB_SUCCESS) {
    const bool records = !gbNIMB_1st_resp;
    ResetPaging();
    AT_CmdRspError(chan, records && !find ? AT_ERROR_PLAIN : AtPbErrorCode(status));
    return;
  }
  if (!gbNIMB_1st_resp) {
    PrintRecords(p, find);
    return;
  }
  const UINT32 count = Get32(p + 8);
  NIMBPhonebookAck = {count, count};
  gbNIMB_1st_resp = FALSE;
  if (count == 0) {
    ResetPaging();
    AT_CmdRspOK(chan);
    return;
  }
  RequestNextBatch();
}

void StatusAnswer(const UINT8* p) {
  if (p[5] != TAPI_AT_PB_SUCCESS) {
    gCpbsPrint = false;
    AT_CmdRspError(Chan_CPBS, AtPbErrorCode(p[5]));
    return;
  }
  AtPbStatus& st = gPhonebookStatusEntry;
  st.storageCode = p[8];
  const AtPbStorage* s = StorageByCode(p[8]);
  if (s != nullptr) std::memcpy(st.storageName, s->name, sizeof st.storageName);
  st.maxIndex = static_cast<INT32>(Get32(p + 12));
  st.used = static_cast<INT32>(Get32(p + 16));
  st.maxTextLen = static_cast<INT32>(Get32(p + 20));
  if (gCpbsPrint) {
    char line[48];
    std::snprintf(line, sizeof line, "+CPBS:\"%s\",%d,%d", st.storageName, st.used, st.maxIndex);
    AT_OutputStr(Chan_CPBS, line);
  }
  gCpbsPrint = false;
  AT_CmdRspOK(Chan_CPBS);
}

void OwnNumberAnswer(const UINT8* p) {
  if (p[5] != TAPI_AT_PB_SUCCESS) {
    AT_CmdRspError(Chan_CNUM, AtPbErrorCode(p[5]));
    return;
  }
  INT32 n = static_cast<INT32>(Get32(p + 8));
  if (n > MODEMNIMB_AT_ENTRY_MAX) n = MODEMNIMB_AT_ENTRY_MAX;
  for (INT32 i = 0; i < n; ++i) {
    const Entry e = ReadEntry(p, i);
    std::string line = "+CNUM: ";
    if (e.text[0] != 0) line += std::string("\"") + e.text + "\"";
    line += std::string(",\"") + e.number + "\"," + std::to_string(TypeOfNumber(e.number)) + ",,4";
    AT_OutputStr(Chan_CNUM, line.c_str());
  }
  AT_CmdRspOK(Chan_CNUM);
}

}  // namespace

UInt16 AtPbErrorCode(UINT8 status) {
  static const struct {
    UINT8 status;
    UInt16 code;
  } kMap[] = {{3, 10},  {4, 11},  {5, 12},  {6, 13},  {7, 17},  {8, 18}, {9, 20},
              {10, 21}, {11, 22}, {12, 24}, {13, 26}, {14, 25}, {20, 4}};
  for (const auto& m : kMap)
    if (m.status == status) return m.code;
  return AT_ERROR_PLAIN;
}

int AtUtf8ToUcs2(const char* utf8, WCHAR* out, int maxUnits) {
  int n = 0;
  if (utf8 == nullptr) return 0;
  const auto* s = reinterpret_cast<const UINT8*>(utf8);
  while (*s != 0 && n < maxUnits) {
    unsigned c = *s;
    int more = 0;
    if (c >= 0xC0 && c <= 0xDF) {
      c &= 0x1F, more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      c &= 0x0F, more = 2;
    } else if (c >= 0x80) {
      break;  // a continuation byte or a four-byte lead cannot start a character
    }
    for (int i = 1; i <= more; ++i) {
      if (s[i] == 0) return n;  // a sequence cut off by the end of the text
      c = (c << 6) | (s[i] & 0x3F);
    }
    out[n++] = static_cast<WCHAR>(c);
    s += more + 1;
  }
  return n;
}

void AtUtf8ToUcs2Hex(const char* utf8, char* out, size_t outSize) {
  WCHAR units[AT_UCS2_OUTPUT_MAX / 2];
  const int n = AtUtf8ToUcs2(utf8, units, AT_UCS2_OUTPUT_MAX / 2);
  size_t at = 0;
  out[0] = 0;
  for (int i = 0; i < n && at + 5 <= outSize; ++i, at += 4)
    std::snprintf(out + at, outSize - at, "%04X", units[i]);
}

void ATCmd_InitPhoneBook() {
  const AtPbStorage rows[AT_PB_STORAGES] = {{"SM", 0, TAPI_AT_DEVICE_SIM},
                                            {"DC", 4, TAPI_AT_DEVICE_DIALED_CALLLIST},
                                            {"MC", 2, TAPI_AT_DEVICE_MISSED_CALLLIST},
                                            {"ME", 1, TAPI_AT_DEVICE_PHONE},
                                            {"RC", 3, TAPI_AT_DEVICE_RECEIVED_CALLLIST}};
  std::memcpy(gPbStorages, rows, sizeof rows);
  gPhonebookStatusEntry = {-1, -1, 0, 0, "SM"};
  NIMBPhonebookAck = {0, 0};
  gbNIMB_1st_resp = TRUE;
}

Int32 ATCmd_CPBS_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_TEST) {
    AT_OutputStr(chan, "+CPBS: (\"SM\",\"ME\",\"DC\",\"MC\",\"RC\")");
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  const AtPbStorage* s = nullptr;
  if (accessType == AT_ACCESS_REGULAR) {
    for (const AtPbStorage& row : gPbStorages)
      if (p1 != nullptr && std::strncmp(p1, row.name, 3) == 0 && row.name[0] != 0) s = &row;
  } else if (accessType == AT_ACCESS_READ) {
    s = CurrentStorage();
  }
  if (s == nullptr) return Fail(chan, kErrBadArgs);
  Chan_CPBS = chan;
  gCpbsPrint = accessType == AT_ACCESS_READ;
  TapiATPbQueryStatusInfo q;
  std::memset(&q, 0, sizeof q);
  q.bReadCmd = FALSE;
  q.device = static_cast<TapiATPbDevice>(s->device);
  if (!OemTapiATPbQueryStatusInd(&q)) {
    gCpbsPrint = false;
    return Fail(chan, AT_ERROR_PLAIN);
  }
  return AT_STATUS_PENDING;
}

Int32 ATCmd_CPBR_Handler(AT_CMD_PARMS) {
  const AtPbStorage* s = CurrentStorage();
  if (gPhonebookStatusEntry.storageCode >= 5 || s == nullptr) return Fail(chan, kErrBadArgs);
  if (accessType == AT_ACCESS_TEST) {
    char line[48];
    std::snprintf(line, sizeof line, "+CPBR: (1-%d),%d,%d", gPhonebookStatusEntry.maxIndex,
                  kAtTextMax, gPhonebookStatusEntry.maxTextLen);
    AT_OutputStr(chan, line);
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  INT32 a = 0, b = 0;
  if (accessType != AT_ACCESS_REGULAR || !ParseIndex(p1, &a)) return Fail(chan, kErrBadArgs);
  b = a;
  if (p2 != nullptr && !ParseIndex(p2, &b)) return Fail(chan, kErrBadArgs);
  TapiATPbReadInfo r;
  std::memset(&r, 0, sizeof r);
  r.bTestCmd = FALSE;
  r.device = static_cast<TapiATPbDevice>(s->device);
  r.fromIndex = a < b ? a : b;
  r.toIndex = a < b ? b : a;
  Chan_CPBR = chan;
  gPrevCmd = AT_PB_KIND_READ;
  if (!OemTapiATPbReadInd(&r)) return Fail(chan, AT_ERROR_PLAIN);
  return AT_STATUS_PENDING;
}

Int32 ATCmd_CPBF_Handler(AT_CMD_PARMS) {
  const AtPbStorage* s = CurrentStorage();
  if (s == nullptr || !SimOrPhone()) return Fail(chan, kErrBadArgs);
  if (accessType == AT_ACCESS_TEST) {
    char line[32];
    std::snprintf(line, sizeof line, "+CPBF: %d,%d", kAtTextMax, gPhonebookStatusEntry.maxTextLen);
    AT_OutputStr(chan, line);
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  if (accessType != AT_ACCESS_REGULAR || p1 == nullptr) return Fail(chan, kErrBadArgs);
  TapiATPbFindInfo f;
  std::memset(&f, 0, sizeof f);
  f.bTestCmd = FALSE;
  f.device = static_cast<TapiATPbDevice>(s->device);
  // The name as given, at most 100 characters.
  static_assert(sizeof f.szName > kFindNameMax, "the record holds a whole name");
  std::memcpy(f.szName, p1, strnlen(p1, kFindNameMax));
  Chan_CPBF = chan;
  gPrevCmd = AT_PB_KIND_FIND;
  if (!OemTapiATPbFindInd(&f)) return Fail(chan, AT_ERROR_PLAIN);
  return AT_STATUS_PENDING;
}

Int32 ATCmd_CPBW_Handler(AT_CMD_PARMS) {
  const AtPbStorage* s = CurrentStorage();
  if (s == nullptr || !SimOrPhone()) return Fail(chan, kErrWrongStorage);
  if (accessType == AT_ACCESS_TEST) {
    char line[64];
    std::snprintf(line, sizeof line, "+CPBW: (1-%d),%d,(129,145),%d",
                  gPhonebookStatusEntry.maxIndex, kAtTextMax, gPhonebookStatusEntry.maxTextLen);
    AT_OutputStr(chan, line);
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrBadArgs);
  TapiATPbWriteInfo w;
  std::memset(&w, 0, sizeof w);
  w.bTestCmd = FALSE;
  w.device = static_cast<TapiATPbDevice>(s->device);
  w.bUseIndex = p1 != nullptr;
  if (p1 != nullptr && !ParseIndex(p1, &w.record.index)) return Fail(chan, kErrBadArgs);
  if (p2 != nullptr) {
    std::string number;
    for (const char* c = p2; *c != 0; ++c) {
      if (*c == '(' || *c == ')' || *c == '-') continue;
      const bool ok = (*c >= '0' && *c <= '9') || *c == '#' || *c == '*' || (*c == '+' && c == p2);
      if (!ok) return Fail(chan, kErrBadArgs);
      number += *c;
    }
    if (number.size() > kWriteNumberMax) return Fail(chan, kErrBadArgs);
    if (p4 != nullptr && std::strlen(p4) > kWriteTextMax) return Fail(chan, kErrBadArgs);
    std::snprintf(w.record.szNumber, sizeof w.record.szNumber, "%s", number.c_str());
    // The type parameter is not read: the number itself says whether it is
    // international.
    w.record.numberType = TypeOfNumber(w.record.szNumber);
    if (p4 != nullptr) std::snprintf(w.record.szText, sizeof w.record.szText, "%s", p4);
    w.writeType = TAPI_AT_PB_WRITETYPE_WRITE;
  } else {
    // Erasing needs the entry: there is no "first free" entry to erase.
    if (p1 == nullptr) return Fail(chan, kErrBadArgs);
    w.writeType = TAPI_AT_PB_WRITETYPE_ERASE;
    w.bUseIndex = TRUE;
  }
  Chan_CPBW = chan;
  if (!OemTapiATPbWriteInd(&w)) return Fail(chan, AT_ERROR_PLAIN);
  return AT_STATUS_PENDING;
}

Int32 ATCmd_CNUM_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_TEST) {
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrNotAllowed);
  Chan_CNUM = chan;
  if (!OemTapiATMSISDNReqInd()) return Fail(chan, kErrNotAllowed);
  return AT_STATUS_PENDING;
}

void AtHandleNimbRspCmd(InterTaskMsg_t* msg) {
  if (msg == nullptr || msg->msgType != MSG_AT_NIMB_RSP_CMD || msg->dataBuf == nullptr ||
      msg->dataLength < MODEMNIMB_AT_RSP_SIZE)
    return;
  const auto* p = static_cast<const UINT8*>(msg->dataBuf);
  if (p[0] == 1) {  // the message answer of "+SMS"
    ATCmdSmsRsp(p[5]);
    return;
  }
  switch (p[4]) {
    case AT_PB_KIND_STATUS:
      StatusAnswer(p);
      break;
    case AT_PB_KIND_READ:
      ReadOrFindAnswer(p, false);
      break;
    case AT_PB_KIND_FIND:
      ReadOrFindAnswer(p, true);
      break;
    case AT_PB_KIND_WRITE:
    case AT_PB_KIND_ERASE:
      if (p[5] == TAPI_AT_PB_SUCCESS)
        AT_CmdRspOK(Chan_CPBW);
      else
        AT_CmdRspError(Chan_CPBW, AtPbErrorCode(p[5]));
      break;
    case AT_PB_KIND_OWN_NUMBER:
      OwnNumberAnswer(p);
      break;
    default:
      break;
  }
}
