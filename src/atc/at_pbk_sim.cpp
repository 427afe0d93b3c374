// The phonebook commands for the SIM's own files over the kit's phonebook
// client (at_pbk.h): "*MSNU" for the card's own numbers, "*MUPAS" for the
// USIM's additional-number and grouping alpha strings, "*MHDK" for the USIM
// phonebook's hidden key, their answer handlers on the AT command task, and
// the phonebook-ready report.
//
// Each request names the channel as its client id and the AT command task's
// post as its callback, so the answer comes back to this task with the
// channel in it; the command whose answer a channel waits for is kept for
// the command name of the answer lines.
//
// Relies on the kit's AT interpreter, character set and phonebook client,
// and the text engine's GSM alphabet and SIM alpha coding.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "at_pbk.h"
#include "atkit/PbkApi.h"
#include "wmtext/WmIme.h"

namespace {

constexpr UInt16 kErrNotAllowed = 3;
constexpr UInt16 kErrNotSupported = 4;
constexpr UInt16 kErrSimBusy = 14;
constexpr UInt16 kErrInvalidIndex = 21;
constexpr UInt16 kErrNotFound = 22;
constexpr UInt16 kErrInvalidChars = 25;
constexpr UInt16 kErrUnknown = 100;

constexpr size_t kOwnNumberMax = 20;  // digits of an own number
constexpr UInt16 kMsisdnLastEntry = 32766;
constexpr UInt8 kDefaultTon = 129;
constexpr size_t kHiddenKeyMin = 4, kHiddenKeyMax = 8;

AT_CmdId_t gCmdOf[AT_CHAN_MAX];  // the command whose answer the channel waits for

Int32 Fail(UInt8 chan, UInt16 code) {
  AT_CmdRspError(chan, code);
  return AT_STATUS_ERROR;
}

Int32 Done(UInt8 chan) {
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

// The request went to the kit: the answer ends the command. A request the
// kit refused ends it with the command's failure code.
Int32 Sent(UInt8 chan, AT_CmdId_t cmdId, Result_t result, UInt16 refused) {
  if (result != RESULT_OK) return Fail(chan, refused);
  gCmdOf[chan] = cmdId;
  return AT_STATUS_PENDING;
}

// A whole decimal number, no sign; false for a missing or other text.
bool Decimal(const char* text, long* out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == nullptr || *end != 0 || v > 0xFFFF) return false;
  *out = v;
  return true;
}

template <typename T>
const T* Payload(const InterTaskMsg_t* msg) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < sizeof(T) ||
      msg->clientID >= AT_CHAN_MAX)
    return nullptr;
  return static_cast<const T*>(msg->dataBuf);
}

const char* NameOf(UInt8 chan) { return AT_GetCmdName(gCmdOf[chan]); }

// ---- Texts in the character set of +CSCS ---------------------------------------------------

// Strict UTF-8 of one- to three-byte sequences into UCS-2 units; false for
// any other byte sequence or when the units do not fit.
bool Utf8Units(const char* text, WCHAR* out, int maxUnits, int* count) {
  const auto* s = reinterpret_cast<const UINT8*>(text);
  int n = 0;
  while (*s != 0) {
    unsigned c = *s;
    int more = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      c &= 0x1F, more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      c &= 0x0F, more = 2;
    } else if (c >= 0x80) {
      return false;
    }
    for (int i = 1; i <= more; ++i) {
      if ((s[i] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i] & 0x3F);
    }
    if (n >= maxUnits) return false;
    out[n++] = static_cast<WCHAR>(c);
    s += more + 1;
  }
  *count = n;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A text of the current character set as a SIM alpha string: the default
// alphabet when every character has a code there, else the UCS-2 form 0x80.
// False when the text is not of the character set or does not fit.
bool TextToSimAlpha(const char* text, UINT8* out, int size, int* length) {
  const size_t len = std::strlen(text);
  if (AT_GetCharacterSet() == AT_CSCS_GSM) {
    // The text already is in the card's default alphabet, one code a byte.
    if (len > static_cast<size_t>(size)) return false;
    for (size_t i = 0; i < len; ++i) {
      if (static_cast<UINT8>(text[i]) >= 0x80) return false;
      out[i] = static_cast<UINT8>(text[i]);
    }
    *length = static_cast<int>(len);
    return true;
  }
  WCHAR units[USIM_PBK_ALPHA_SIZE + 1] = {};
  int n = 0;
  if (AT_GetCharacterSet() == AT_CSCS_UCS2) {
    if (len % 4 != 0 || len / 4 > USIM_PBK_ALPHA_SIZE) return false;
    for (size_t i = 0; i < len; i += 4) {
      unsigned u = 0;
      for (size_t k = 0; k < 4; ++k) {
        const int d = HexDigit(text[i + k]);
        if (d < 0) return false;
        u = (u << 4) | static_cast<unsigned>(d);
      }
      units[n++] = static_cast<WCHAR>(u);
    }
  } else if (!Utf8Units(text, units, USIM_PBK_ALPHA_SIZE, &n)) {
    return false;
  }
  units[n] = 0;
  const INT32 gsm = WmGetGSMCodeSize(units);
  if (gsm >= 0) {
    if (gsm > size) return false;
    UINT8 coded[USIM_PBK_ALPHA_SIZE + 2] = {};
    *length = WmConvertPCode2GSM(coded, gsm + 1, units, -1);
    std::memcpy(out, coded, static_cast<size_t>(*length));
    return true;
  }
  if (1 + 2 * n > size) return false;
  out[0] = 0x80;
  for (int i = 0; i < n; ++i) {
    out[1 + 2 * i] = static_cast<UINT8>(units[i] >> 8);
    out[2 + 2 * i] = static_cast<UINT8>(units[i] & 0xFF);
  }
  *length = 1 + 2 * n;
  return true;
}

// A SIM alpha string in the current character set: UCS-2 as hexadecimal
// digits, GSM as default-alphabet codes ('?' for a character without one),
// IRA as UTF-8.
std::string SimAlphaToText(const UINT8* alpha, int length) {
  WCHAR units[USIM_PBK_ALPHA_SIZE + 1] = {};
  const INT32 n = WmConvertSIMCode2PCode(units, sizeof units, alpha, length);
  units[n] = 0;
  std::string out;
  switch (AT_GetCharacterSet()) {
    case AT_CSCS_UCS2:
      for (INT32 i = 0; i < n; ++i) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(units[i]));
        out += hex;
      }
      return out;
    case AT_CSCS_GSM: {
      UINT8 gsm[2 * USIM_PBK_ALPHA_SIZE + 2] = {};
      WmConvertPCode2GSM(gsm, sizeof gsm, units, -1);
      return reinterpret_cast<const char*>(gsm);
    }
    default:
      for (INT32 i = 0; i < n; ++i) {
        const unsigned c = units[i];
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (c < 0x800) {
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (c >> 12));
          out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      return out;
  }
}

}  // namespace

// ---- *MSNU -----------------------------------------------------------------------------------

Int32 ATCmd_ESNU_Handler(AT_CMD_PARMS) {
  if (!PBK_IsReady()) return Fail(chan, kErrSimBusy);
  if (accessType == AT_ACCESS_READ)
    return Sent(chan, cmdId,
                PBK_SendReadEntryReq(chan, PBK_SIM_BOOK_MSISDN, 0, kMsisdnLastEntry, ATC_PostMsg),
                kErrSimBusy);
  if (accessType == AT_ACCESS_TEST)
    return Sent(chan, cmdId, PBK_SendInfoReq(chan, PBK_SIM_BOOK_MSISDN, ATC_PostMsg), kErrSimBusy);
  const char* number = p2 != nullptr ? p2 : "";
  if (std::strlen(number) > kOwnNumberMax) return Fail(chan, kErrInvalidChars);
  long type = kDefaultTon;
  if (p3 != nullptr && (!Decimal(p3, &type) || type > 0xFF)) return Fail(chan, kErrNotSupported);
  long line = -1;
  if (!Decimal(p1, &line)) line = -1;
  UInt16 entry = 0;
  const char* alpha = nullptr;
  switch (line) {
    case 0:
      entry = 0, alpha = "Voice L1";
      break;
    case 1:
      if (!SIM_IsALSEnabled()) return Fail(chan, kErrNotAllowed);
      entry = 1, alpha = "Voice L2";
      break;
    case 2:
      entry = 3, alpha = "Fax";
      break;
    case 3:
      entry = 2, alpha = "Data";
      break;
    default:
      return Fail(chan, kErrInvalidIndex);
  }
  if (number[0] == 0) alpha = nullptr;
  return Sent(chan, cmdId,
              PBK_SendWriteEntryReq(chan, PBK_SIM_BOOK_MSISDN, entry, static_cast<UInt8>(type),
                                    number, alpha, ATC_PostMsg),
              kErrSimBusy);
}

void AtHandlePbkEntryDataResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<PBK_ENTRY_DATA_RSP_t>(msg);
  if (r == nullptr) return;
  const UInt8 chan = msg->clientID;
  if (r->data_result == PBK_ENTRY_NOT_ACCESSIBLE) {
    AT_CmdRspError(chan, kErrNotFound);
    return;
  }
  if (r->data_result == PBK_ENTRY_VALID_NOT_LAST || r->data_result == PBK_ENTRY_VALID_IS_LAST) {
    // The card's entries in the order the lines are numbered: the first
    // voice line, the second (or, without the alternate line service, the
    // fax line), the data line and the fax line.
    int line = -1;
    switch (r->index) {
      case 0:
        line = 0;
        break;
      case 1:
        line = SIM_IsALSEnabled() ? 1 : 2;
        break;
      case 2:
        line = 3;
        break;
      case 3:
        line = 2;
        break;
      default:
        break;
    }
    if (line >= 0) {
      char number[PBK_NUMBER_SIZE];
      std::snprintf(number, sizeof number, "%s", r->number);
      char text[96];
      std::snprintf(text, sizeof text, "%s: %d,\"%s\",%d", NameOf(chan), line, number, r->ton);
      AT_OutputStr(chan, text);
    }
  }
  if (r->data_result != PBK_ENTRY_VALID_NOT_LAST) AT_CmdRspOK(chan);
}

void AtHandlePbkInfoResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<PBK_INFO_RSP_t>(msg);
  if (r == nullptr) return;
  const UInt8 chan = msg->clientID;
  const int count = r->result ? r->total_entries : 0;
  if (count == 0) {
    AT_CmdRspError(chan, kErrNotFound);
    return;
  }
  const bool als = SIM_IsALSEnabled();
  const char* name = NameOf(chan);
  char text[64];
  if (count == 1)
    std::snprintf(text, sizeof text, "%s: (%d)", name, 0);
  else if (count == 2)
    std::snprintf(text, sizeof text, "%s: (%d,%d)", name, 0, als ? 1 : 2);
  else if (als && count != 3)
    std::snprintf(text, sizeof text, "%s: (%d,%d,%d,%d)", name, 0, 1, 2, 3);
  else
    std::snprintf(text, sizeof text, "%s: (%d,%d,%d)", name, 0, als ? 1 : 2, 3);
  AT_OutputStr(chan, text);
  AT_CmdRspOK(chan);
}

void AtHandleWritePbkResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<PBK_WRITE_ENTRY_RSP_t>(msg);
  if (r == nullptr) return;
  static const UInt16 kCodes[] = {0, 17, 3, 21, 25, 26, 18};
  const UInt8 chan = msg->clientID;
  if (r->write_result == PBK_WRITE_SUCCESS)
    AT_CmdRspOK(chan);
  else
    AT_CmdRspError(chan, r->write_result < sizeof kCodes / sizeof kCodes[0]
                             ? kCodes[r->write_result]
                             : kErrUnknown);
}

// ---- *MUPAS ----------------------------------------------------------------------------------

Int32 ATCmd_MUPAS_Handler(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR) return Done(chan);
  long type = -1, op = -1, record = 0;
  if (!Decimal(p1, &type) || (type != USIM_PBK_AAS && type != USIM_PBK_GAS))
    return Fail(chan, kErrNotSupported);
  if (!Decimal(p2, &op) || op > 2) return Fail(chan, kErrNotSupported);
  const auto kind = static_cast<USIM_PBK_ALPHA_t>(type);
  if (op == 2)
    return Sent(chan, cmdId, PBK_SendUsimAlphaInfoReq(chan, kind, ATC_PostMsg), kErrNotAllowed);
  // Records are numbered from 1 and the card's index is one byte.
  if (!Decimal(p3, &record)) record = 0;
  if (record < 1 || record > 0x100) return Fail(chan, kErrNotAllowed);
  const auto index = static_cast<UInt8>(record - 1);
  if (op == 0)
    return Sent(chan, cmdId, PBK_SendUsimAlphaReadReq(chan, kind, index, ATC_PostMsg),
                kErrNotAllowed);
  UINT8 alpha[USIM_PBK_ALPHA_SIZE];
  int length = 0;
  if (!TextToSimAlpha(p4 != nullptr ? p4 : "", alpha, sizeof alpha, &length))
    return Fail(chan, kErrNotSupported);
  return Sent(
      chan, cmdId,
      PBK_SendUsimAlphaWriteReq(chan, kind, index, alpha, static_cast<UInt8>(length), ATC_PostMsg),
      kErrNotAllowed);
}

void AtHandleUsimPbkAlphaInfoResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<USIM_PBK_ALPHA_INFO_RSP_t>(msg);
  if (r == nullptr) return;
  const UInt8 chan = msg->clientID;
  if (!r->result) {
    AT_CmdRspError(chan, kErrNotAllowed);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s: %d, %d\n\r", NameOf(chan), r->total, r->count);
  AT_OutputStr(chan, text);
  const int items = r->count < USIM_PBK_ALPHA_INFO_MAX ? r->count : USIM_PBK_ALPHA_INFO_MAX;
  for (int i = 0; i < items; ++i) {
    std::snprintf(text, sizeof text, "%d, %d\n\r", r->item[i].record, r->item[i].length);
    AT_OutputStr(chan, text);
  }
  AT_CmdRspOK(chan);
}

void AtHandleReadUsimPbkAlphaEntryResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<USIM_PBK_ALPHA_ENTRY_RSP_t>(msg);
  if (r == nullptr) return;
  const UInt8 chan = msg->clientID;
  if (!r->result) {
    AT_CmdRspError(chan, kErrNotAllowed);
    return;
  }
  const int length = r->alpha_len < USIM_PBK_ALPHA_SIZE ? r->alpha_len : USIM_PBK_ALPHA_SIZE;
  const std::string line =
      std::string(NameOf(chan)) + ": \"" + SimAlphaToText(r->alpha, length) + "\"";
  AT_OutputStr(chan, line.c_str());
  AT_CmdRspOK(chan);
}

void AtHandleWriteUsimPbkAlphaEntryResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<USIM_PBK_ALPHA_UPDATE_RSP_t>(msg);
  if (r == nullptr) return;
  if (r->result)
    AT_CmdRspOK(msg->clientID);
  else
    AT_CmdRspError(msg->clientID, kErrNotAllowed);
}

// ---- *MHDK -----------------------------------------------------------------------------------

Int32 ATCmd_MHDK_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_TEST) return Done(chan);
  if (accessType == AT_ACCESS_READ)
    return Sent(chan, cmdId, PBK_SendUsimHdkReadReq(chan, ATC_PostMsg), kErrNotAllowed);
  const char* key = p1 != nullptr ? p1 : "";
  const size_t n = std::strlen(key);
  if (n != 0 && (n < kHiddenKeyMin || n > kHiddenKeyMax)) return Fail(chan, kErrNotAllowed);
  return Sent(chan, cmdId, PBK_SendUsimHdkWriteReq(chan, key, ATC_PostMsg), kErrNotAllowed);
}

void AtHandleReadUsimPbkHdkEntryResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<USIM_PBK_HDK_ENTRY_RSP_t>(msg);
  if (r == nullptr) return;
  const UInt8 chan = msg->clientID;
  if (!r->result) {
    AT_CmdRspError(chan, kErrNotAllowed);
    return;
  }
  char key[USIM_PBK_HDK_SIZE];
  std::snprintf(key, sizeof key, "%s", r->hidden_key);
  char text[48];
  std::snprintf(text, sizeof text, "%s: \"%s\"", NameOf(chan), key);
  AT_OutputStr(chan, text);
  AT_CmdRspOK(chan);
}

void AtHandleWriteUsimPbkHdkEntryResp(InterTaskMsg_t* msg) {
  const auto* r = Payload<USIM_PBK_HDK_UPDATE_RSP_t>(msg);
  if (r == nullptr) return;
  if (r->result)
    AT_CmdRspOK(msg->clientID);
  else
    AT_CmdRspError(msg->clientID, kErrNotAllowed);
}

// ---- Messages --------------------------------------------------------------------------------

bool AtHandlePbkMsg(InterTaskMsg_t* msg) {
  if (msg == nullptr) return false;
  // The phonebook client's ids lie outside the kit's list of message ids.
  switch (static_cast<UInt16>(msg->msgType)) {
    case MSG_PBK_READY_IND:
      ATC_ReportMrdy(3);  // phonebook ready
      return true;
    case MSG_PBK_ENTRY_DATA_RSP:
      AtHandlePbkEntryDataResp(msg);
      return true;
    case MSG_PBK_INFO_RSP:
      AtHandlePbkInfoResp(msg);
      return true;
    case MSG_PBK_WRITE_ENTRY_RSP:
      AtHandleWritePbkResp(msg);
      return true;
    case MSG_PBK_USIM_ALPHA_INFO_RSP:
      AtHandleUsimPbkAlphaInfoResp(msg);
      return true;
    case MSG_PBK_USIM_ALPHA_ENTRY_RSP:
      AtHandleReadUsimPbkAlphaEntryResp(msg);
      return true;
    case MSG_PBK_USIM_ALPHA_UPDATE_RSP:
      AtHandleWriteUsimPbkAlphaEntryResp(msg);
      return true;
    case MSG_PBK_USIM_HDK_ENTRY_RSP:
      AtHandleReadUsimPbkHdkEntryResp(msg);
      return true;
    case MSG_PBK_USIM_HDK_UPDATE_RSP:
      AtHandleWriteUsimPbkHdkEntryResp(msg);
      return true;
    default:
      return false;
  }
}
