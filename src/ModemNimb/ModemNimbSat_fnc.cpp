// The modem SIM-toolkit adaptation (ModemNimbSat.h): the kit's toolkit
// messages into the toolkit device's records, and the device's terminal
// responses and envelopes into the kit's calls.
//
// Every payload is outside input: a message too short for its record, of
// another command kind than its id, or without its record is logged and
// dropped, and every copy is bounded by the platform field it fills (a
// length never claims more bytes than its field holds).
//
// Relies on the OEM message task (client id, reply callback), the kit's
// toolkit, SIM and network calls, the SIM utilities' BCD codec and the
// toolkit device's board port.
#include <cstring>

#include "DevSIM.h"
#include "MemMgr.h"
#include "ModemNimb.h"
#include "ModemNimbSat.h"
#include "OemDevSimAtk.h"
#include "simmodem/MsApi.h"
#include "simmodem/SimApi.h"
#include "simmodem/SimFileApi.h"

// Handlers check an incoming kit message, build a platform record on the stack or heap, fill it
// from the kit's record and hand it to the board port, whose answer they return. The response
// functions go the other way: they split a result word into two kit codes and pass them to
// SATKCmdResp, while the envelope functions start requests of their own. The two directions are
// tied only by the variables here, which a command sets and a later response reads, so a command
// must be converted before its response is sent. Records of four command kinds are released by
// their handler as soon as they are copied.
UINT8 getInputDCS = 0;
// Set by IconOf for a command that carries an icon and cleared by __ModemNimbgetStkResult,
// whatever the result was. If a response is sent without going through that conversion, the mark
// stays and colours the next success.
BOOL bRequestedIconDisplay = FALSE;

namespace {

constexpr UINT8 kSpnReadClient = 26;      // client tag of the service-provider-name read
constexpr UINT16 kEfSpn = 0x6F46;         // EF SPN
// Counts the text without its type byte: 127 bytes become 128 with the prefix, while 128 bytes
// already fall under the other rule.
constexpr UINT32 kUcs2PrefixLimit = 128;  // a UCS2 text this long gets no type byte

// Both arguments share one type, so callers name it where the operands differ, as in
// Min<UINT32>(len, sizeof m.text). With Min<UINT8> the operands are narrowed before they are
// compared, so a limit above 255 would be cut first.
template <typename T>
T Min(T a, T b) {
  return a < b ? a : b;
}

// True for the plain UCS2 type and for the three types 0x80, 0x81 and 0x82, since all four map to
// the one platform alphabet. Callers use it to choose between the prefix rule and a plain copy.
bool IsUcs2(UINT8 unicodeType) {
  return __ModemNimbStkGetAlphabetFormat(unicodeType) == SIMATK_ALPHABET_FROMAT_UCS2;
}

// The coding of a kit text (rawDcs is not the kit's to give).
void SetDcs(SimAtkDataCodingScheme& d, UINT8 unicodeType) {
  // The text is handed on one character per byte or in UCS2, never as packed septets, so the
  // packed mark is cleared for every coding.
  d.bPackedFormat = FALSE;
  d.alphabetFormat = __ModemNimbStkGetAlphabetFormat(unicodeType);
  d.msgClass = SIMATK_MSG_CLASS_0;
}

// A text without a buffer counts as empty whatever its length field says. Copies that take their
// size from here therefore never read through a null pointer.
UINT32 KitLen(const SATKString_t& s) { return s.string != nullptr ? s.len : 0; }

// A kit text into a platform text of at most `max` bytes.
void TextOf(SimAtkText& t, const SATKString_t& s, UINT32 max = SIMATK_TEXT_MAX) {
  t.bDigitOnly = FALSE;
  SetDcs(t.dcs, s.unicode_type);
  // The length stored is the one after the cut, so it matches the bytes copied. Anything in the
  // field behind it keeps the fill value given by Start.
  const UINT32 n = Min(KitLen(s), max);
  t.stringLen = static_cast<UINT16>(n);
  if (n > 0) std::memcpy(t.string, s.string, n);
}

// An alpha identifier copied and passed through the card's coding fix.
void AlphaWithFix(SimAtkAlphaIdentifier& a, const SATKString_t& s) {
  // Presence is not touched here; the caller sets bPresent itself, before or after this call.
  SetDcs(a.dcs, s.unicode_type);
  const UINT32 n = Min<UINT32>(KitLen(s), SIMATK_ALPHA_ID_MAX);
  if (n > 0) std::memcpy(a.string, s.string, n);
  // The copy has to come first because the coding fix works in place. For the types 0x80 to 0x82
  // it moves the text up by one byte, and with a full field the last byte is dropped to make room,
  // so the length must be taken from its return value.
  a.stringLen = static_cast<UINT8>(__ModemNimbSTK_SetUCS2Format(
      reinterpret_cast<UINT8*>(a.string), n, SIMATK_ALPHA_ID_MAX, s.unicode_type));
}

// The UCS2 type byte in front of a text shorter than 128 bytes; a longer
// one is not copied and keeps its length (as far as `room` holds).
UINT32 PrefixUcs2(UINT8* out, UINT32 room, const SATKString_t& s) {
  const UINT32 n = KitLen(s);
  if (n >= kUcs2PrefixLimit || n + 1 > room) return Min(static_cast<UINT32>(s.len), room);
  // The type byte tells the reader which of the three UCS2 layouts follows. A text of 5 bytes with
  // type 0x81 becomes 0x81 and the 5 bytes, with 6 returned; an empty text still yields the type
  // byte and length 1.
  out[0] = s.unicode_type;
  if (n > 0) std::memcpy(out + 1, s.string, n);
  return n + 1;
}

// The alpha identifier of SEND SS, SEND USSD and SEND DTMF: the prefix rule
// for UCS2, the coding fix otherwise.
void AlphaPrefixOrFix(SimAtkAlphaIdentifier& a, const SATKString_t& s) {
  // The two branches differ for plain UCS2 as well: the prefix rule writes a type byte for it,
  // whereas the coding fix would leave such a text unchanged.
  if (!IsUcs2(s.unicode_type)) {
    AlphaWithFix(a, s);
    return;
  }
  SetDcs(a.dcs, s.unicode_type);
  a.stringLen =
      static_cast<UINT8>(PrefixUcs2(reinterpret_cast<UINT8*>(a.string), SIMATK_ALPHA_ID_MAX, s));
}

// A menu title: the prefix rule for UCS2; else copied up to its length or
// a 0 byte.
void Title(SimAtkAlphaIdentifier& a, const SATKString_t& s, bool stopAtZero) {
  SetDcs(a.dcs, s.unicode_type);
  if (IsUcs2(s.unicode_type)) {
    a.stringLen =
        static_cast<UINT8>(PrefixUcs2(reinterpret_cast<UINT8*>(a.string), SIMATK_ALPHA_ID_MAX, s));
    return;
  }
  UINT32 n = Min<UINT32>(KitLen(s), SIMATK_ALPHA_ID_MAX);
  // SET UP MENU asks for the stop at zero, SELECT ITEM does not. With the stop, a title of 12
  // bytes whose 9th byte is 0 gets length 8.
  if (stopAtZero) {
    const void* zero = n > 0 ? std::memchr(s.string, 0, n) : nullptr;
    if (zero != nullptr) n = static_cast<UINT32>(static_cast<const UINT8*>(zero) - s.string);
  }
  if (n > 0) std::memcpy(a.string, s.string, n);
  a.stringLen = static_cast<UINT8>(n);
}

// Besides converting the icon, this records that the coming response must report it as not
// displayed. SET UP CALL passes FALSE for marksResponse, so its two icons leave the result code as
// it is.
void IconOf(SimAtkIconIdentifier& i, const SATKIcon_t& k, bool marksResponse = true) {
  i.bPresent = k.IsExist ? TRUE : FALSE;
  // Without an icon only the presence mark is written; the other fields keep the fill value and
  // must not be read.
  if (!k.IsExist) return;
  i.iconQualifier = k.IsSelfExplanatory ? SIMATK_ICON_QUALI_SELF_EXPLANATORY
                                        : SIMATK_ICON_QUALI_NOT_SELF_EXPLANATORY;
  // The image itself is not fetched.
  i.iconInfo.width = 0;
  // Width, height, coding, size and the first data byte are cleared because several records are
  // filled with 0xFF, which would otherwise read as a huge image.
  i.iconInfo.height = 0;
  i.iconInfo.ics = static_cast<SimAtkImageCodingScheme>(0);
  i.iconInfo.size = 0;
  i.iconInfo.iconData[0] = 0;
  if (marksResponse) bRequestedIconDisplay = TRUE;
}

// Must be the first step on a record, since it overwrites every byte. The fill decides what a
// field reads as when a handler does not set it: 0xFF or 0, depending on the command. A new field
// in a record filled with 0xFF therefore needs an explicit value.
template <typename Rec>
void Start(Rec& r, UINT8 fill, SimAtkCommandType type) {
  std::memset(&r, fill, sizeof r);
  // Each record gets the same command number, so it cannot be used to tell two commands apart.
  r.commandDetail.commandNumber = 1;
  r.commandDetail.commandType = type;
}

// The items of a menu or a selection, at most the record's 40.
template <typename Rec>
void Items(Rec& r, const SATKMenuItems_t& k, bool validByLength) {
  r.menuItemCount = k.listSize;
  // Bounded by both sides: the kit's array is not read past its end and the record's array is not
  // written past its own.
  const int n = Min<int>(Min<int>(k.listSize, SIMATK_MENU_ITEM_MAX), SATK_MENU_ITEM_MAX);
  for (int i = 0; i < n; ++i) {
    SimAtkMenuItem& m = r.menuItem[i];
    const SATKString_t& s = k.pItemList[i];
    // In a menu, an item without text is marked invalid but still takes its place, so positions
    // keep matching the kit's list. In a selection, each copied item is valid, even with an empty
    // text.
    m.bValid = validByLength ? (KitLen(s) != 0 ? TRUE : FALSE) : TRUE;
    m.itemId = k.pItemIdList[i];
    UINT32 len;
    if (IsUcs2(s.unicode_type)) {
      // The prefixed text is built here first because the item's field may be smaller than the
      // largest prefixed text. PrefixUcs2 writes at most 128 bytes into these 129.
      UINT8 buf[kUcs2PrefixLimit + 1];
      len = PrefixUcs2(buf, sizeof buf, s);
      // For a text of 128 bytes or more PrefixUcs2 leaves buf unwritten, so copying it would hand
      // uninitialised stack bytes to the item.
      if (KitLen(s) < kUcs2PrefixLimit) std::memcpy(m.text, buf, Min<UINT32>(len, sizeof m.text));
    } else {
      len = KitLen(s);
      if (len > 0) std::memcpy(m.text, s.string, Min<UINT32>(len, sizeof m.text));
    }
    m.textLen = static_cast<UINT8>(Min<UINT32>(len, sizeof m.text));
  }
  // Cleared by hand because both callers fill their record with 0xFF, which would read as a mark
  // that is set.
  std::memset(&r.lastItemInList, 0, sizeof r.lastItemInList);
  if (k.isNextActIndListExist) {
    // The next-action list runs parallel to the items, one byte for each, so its count follows the
    // item count and is cut to the smaller of the two arrays.
    const UINT8 c = Min<UINT8>(Min<UINT8>(k.listSize, sizeof r.itemNextActionIndiList.list),
                               SATK_MENU_ITEM_MAX);
    r.itemNextActionIndiList.listCount = c;
    std::memcpy(r.itemNextActionIndiList.list, k.pNextActIndList, c);
  } else {
    r.itemNextActionIndiList.listCount = 0;
  }
}

// The payload of a toolkit message of kind `kind` with its record; NULL
// (logged) when the message does not carry one.
SATK_EventData_t* Payload(InterTaskMsg_t* msg, SATK_EVENTS_t kind, bool needRecord,
                          const char* handler) {
  // The size is checked before the buffer is read as a record, so a short message cannot lead to
  // reads past its end.
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < sizeof(SATK_EventData_t)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSat  :: %s: no payload\n", handler);
    return nullptr;
  }
  // The pointer returned is the message's own buffer, not a copy. Changes made through it, such as
  // the cleared record pointer after a release, are therefore seen in the message.
  SATK_EventData_t* p = static_cast<SATK_EventData_t*>(msg->dataBuf);
  // The union is only meaningful for the kind the message names, so a mismatch is refused before
  // any member is used. With needRecord set, the handler may follow the record pointer without a
  // check of its own.
  if (p->msgType != kind || (needRecord && p->u.any == nullptr)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSat  :: %s: payload of kind %u refused\n", handler,
                   p->msgType);
    return nullptr;
  }
  return p;
}

// The registered network is 515-03.
bool OnNetwork51503() {
  const UInt16 raw = MS_GetPlmnMCC();
  // The converted codes hold one decimal digit in each half-byte, so 515 is compared as 0x515 and
  // not as the number 515.
  return MS_PlmnConvertRawMcc(raw) == 0x515 && MS_PlmnConvertRawMnc(raw, MS_GetPlmnMNC()) == 0x03;
}

// The two letters of a platform language, in the kit's form.
constexpr char kLanguages[16][3] = {"de", "en", "it", "fr", "es", "nl", "sv", "da",
                                    "pt", "fi", "no", "gr", "tr", "hu", "po", "xu"};
const char* LanguageLetters(UINT8 language) {
  // Indexed by the platform's language value, so the order of the table must follow that
  // enumeration. A value of 16 or more takes the entry for an unspecified language instead of
  // reading past the table.
  return kLanguages[language < 16 ? language : UINT8{SIMATK_LP_LANG_UNSPECIFIED}];
}

// ---- Call-control results ---------------------------------------------------------------------
void CcResult(UINT8 ccResult, bool sms, SimAtkEventStatus* status, UINT8* result) {
  // Results up to STK_CC_ALLOWED_WITH_MOD are passed on unchanged as the platform's result, which
  // needs both enumerations to agree in that range. For a higher one the status tells the cases
  // apart: a busy toolkit gives SIMATK_CARD_BUSY, anything else SIMATK_ERROR. The result is then a
  // fixed value, not allowed for an SMS and reserved for a call.
  if (ccResult <= STK_CC_ALLOWED_WITH_MOD) {
    *status = SIMATK_SUCCESS;
    *result = ccResult;
    return;
  }
  *status = ccResult == STK_CC_TOOLKIT_BUSY ? SIMATK_CARD_BUSY : SIMATK_ERROR;
  *result =
      sms ? UINT8{SIMATK_MO_SMS_CONTROL_R_NOT_ALLOWED} : UINT8{SIMATK_CALL_CONTROL_R_RESERVED};
}

// When the card sent no identifier only the presence mark is written, and the rest stays zero from
// the caller's memset.
void CcAlpha(SimAtkAlphaIdentifier& a, Boolean valid, UINT8 len, const UINT8* bytes) {
  a.bPresent = valid ? TRUE : FALSE;
  if (!valid) return;
  a.dcs.alphabetFormat = SIMATK_ALPHABET_FROMAT_8BIT_DATA;
  // Limited by the source array as well as the target, because the length byte comes from the
  // message and may exceed either.
  const UINT32 n = Min<UINT32>(Min<UINT32>(len, STK_CC_ALPHA_SIZE), SIMATK_ALPHA_ID_MAX);
  a.stringLen = static_cast<UINT8>(n);
  std::memcpy(a.string, bytes, n);
}

// A cleared call-control confirmation with the card's result and its
// alpha identifier.
template <typename Rsp>
SimAtkCallControlCnfData CallControlCnf(const Rsp& k) {
  // Clearing first leaves all presence marks FALSE. Each handler then sets the one mark that fits
  // the union member it fills, and the receiver can tell from it which member to read.
  SimAtkCallControlCnfData r;
  std::memset(&r, 0, sizeof r);
  UINT8 result;
  // Works for the SETUP, SS and USSD answers alike because their structures use the same field
  // names. The SMS answer has its own confirmation record and calls CcResult and CcAlpha itself.
  CcResult(k.cc_result, false, &r.eventStatus, &result);
  r.callControlResult = static_cast<SimAtkCallControlResult>(result);
  CcAlpha(r.alphaIdentifier, k.alpha_id_valid, k.alpha_id_len, k.alpha_id);
  return r;
}

// Bytes of `from` up to its first 0 byte, at most the field's 30.
UINT8 UpToZero(char* to, const UINT8* from, UINT32 fromSize) {
  // The count includes neither the 0 byte nor a terminator. With 04 01 A0 00 in the source, three
  // bytes are copied and 3 is returned; an empty source gives 0.
  const UINT32 max = Min<UINT32>(fromSize, 30);
  UINT32 n = 0;
  while (n < max && from[n] != 0) ++n;
  std::memcpy(to, from, n);
  return static_cast<UINT8>(n);
}

// The type-of-address byte carries the type of number in bits 4 to 6 and the numbering plan in the
// low four: 0x91 gives 1 and 1, 0x81 gives 0 and 1. The top bit is dropped.
UINT8 TonOf(UINT8 toa) { return static_cast<UINT8>((toa >> 4) & 0x7); }
UINT8 NpiOf(UINT8 toa) { return static_cast<UINT8>(toa & 0xF); }

// Digits of packed BCD (2 x `bytes` digits at most) into an address.
void BcdAddress(SimAtkAddress& a, UINT8 toa, const UINT8* bcd, UINT8 bytes) {
  a.ton = static_cast<SimTypeOfNumber>(TonOf(toa));
  a.npi = static_cast<SimNumberingPlanIdent>(NpiOf(toa));
  // The codec has already unpacked the number to one character per digit, so the address must not
  // be marked as BCD, and its length counts digits.
  a.bBcdFormat = FALSE;
  a.diallingNumberLen = static_cast<UINT8>(
      __SimUtilBcd2Digit(a.diallingNumber, bcd, Min<UINT8>(bytes, SATK_SCA_SIZE)));
}

// Counterpart of Payload for messages whose buffer is the structure itself, without a kind or a
// record pointer. Only the size can be checked, so the message table must route each id to the
// handler of its type.
template <typename Msg>
const Msg* ControlPayload(InterTaskMsg_t* msg, const char* handler) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < sizeof(Msg)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSat  :: %s: no payload\n", handler);
    return nullptr;
  }
  return static_cast<const Msg*>(msg->dataBuf);
}

// Common path of the responses that carry nothing but a result. The kit's answer is not looked at:
// TRUE means the response was handed over, not that the kit accepted it.
BOOL SendResponse(SATK_EVENTS_t event, UINT16 result) {
  UINT8 r1, r2;
  __ModemNimbgetStkResult(result, &r1, &r2);
  SATKCmdResp(vaziZez_client_id, event, r1, r2, nullptr, 0);
  return TRUE;
}

BOOL EndSession() {
  SimAtkEndProactiveSessionIndData end;
  end.commandType = SIMATK_CMD_TYPE_END_PROACTIVE_SESSION;
  return OemSimAtkInjecEndProactiveCommandInd(&end);
}

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

SimAtkAlphabetFormat __ModemNimbStkGetAlphabetFormat(UINT8 unicodeType) {
  // Kinds not listed, the GSM alphabet among them, count as 8-bit data, as their texts hold one
  // character per byte.
  switch (unicodeType) {
    case UNICODE_80:
    case UNICODE_81:
    case UNICODE_82:
    case UNICODE_UCS2:
      return SIMATK_ALPHABET_FROMAT_UCS2;
    case UNICODE_RESERVED:
      return SIMATK_ALPHABET_FROMAT_RESERVED;
    default:
      return SIMATK_ALPHABET_FROMAT_8BIT_DATA;
  }
}

void __ModemNimbStkGetDuration(UINT32 ms, SimAtkDuration* d) {
  // The interval is one byte, so the finest unit that still fits is taken and the remainder is cut
  // off. 25599 ms gives 255 tenths, 25600 ms gives 25 seconds, 255999 ms gives 255 seconds and
  // 256000 ms gives 4 minutes.
  if (ms <= 25599) {
    d->timeUnit = SIMATK_TIME_UNIT_TENTHS_OF_SECONDS;
    d->timeInterval = static_cast<UINT8>(ms / 100);
  } else if (ms <= 255999) {
    d->timeUnit = SIMATK_TIME_UNIT_SECONDS;
    d->timeInterval = static_cast<UINT8>(ms / 1000);
  } else {
    d->timeUnit = SIMATK_TIME_UNIT_MINUTES;
    // 15359999 ms is the last value whose minutes fit into the byte (255); longer durations are
    // held at 255 instead of wrapping round to 0.
    d->timeInterval = ms > 15359999 ? UINT8{255} : static_cast<UINT8>(ms / 60000);
  }
}

UINT32 __ModemNimbSTK_SetUCS2Format(UINT8* text, UINT32 len, UINT32 room, UINT8 unicodeType) {
  if (text == nullptr) return 0;
  // Cutting to the room first keeps the loop and the move below inside the buffer even if the
  // caller's length is too large.
  len = Min(len, room);
  switch (unicodeType) {
    case UNICODE_GSM:
    case UNICODE_UCS1:
      for (UINT32 i = 0; i < len; ++i)
        if (text[i] == 0x80) text[i] = 0x00;
      return len;
    case UNICODE_80:
    case UNICODE_81:
    case UNICODE_82: {
      if (room == 0) return 0;
      // With len and room both 10, 9 bytes are kept and 10 is returned, so the last byte of the
      // text is lost. With len 5, nothing is lost and 6 is returned.
      const UINT32 kept = Min(len, room - 1);  // the type byte takes one place
      // The areas overlap by all but one byte, so memmove is needed; memcpy would be undefined
      // here. The type byte can only be written after the move, as it takes the place of the first
      // text byte.
      std::memmove(text + 1, text, kept);
      text[0] = unicodeType;
      return kept + 1;
    }
    default:
      return len;
  }
}

UINT32 __ModemNimbStk_SsString2Bcd(const char* ss, UINT32 len, UINT8* bcd, UINT32 room) {
  // Counts half-bytes written, not characters read, so skipped characters leave no gap.
  // "*21*+4917#" has 9 characters to keep and gives 2A A1 94 71 FB, 5 bytes; the '+' is lost, and
  // a caller that needs it must look at the string itself.
  UINT32 digits = 0;
  for (UINT32 i = 0; i < len && ss[i] != 0; ++i) {
    UINT8 v;
    if (ss[i] >= '0' && ss[i] <= '9')
      v = static_cast<UINT8>(ss[i] - '0');
    else if (ss[i] == '*')
      v = 0xA;
    else if (ss[i] == '#')
      v = 0xB;
    else
      continue;
    // Tested before the write. Only an even count can reach the limit, because an odd one still
    // has the upper half of its current byte free.
    if (digits / 2 >= room) break;
    // The first digit of a pair assigns the whole byte, which also clears the upper half. The
    // target therefore needs no clearing beforehand.
    if (digits % 2 == 0)
      bcd[digits / 2] = v;
    else
      bcd[digits / 2] = static_cast<UINT8>(bcd[digits / 2] | v << 4);
    ++digits;
  }
  // The upper half of the last byte is still 0 here, so the OR sets it to exactly 0xF.
  if (digits % 2 != 0) bcd[digits / 2] |= 0xF0;
  return (digits + 1) / 2;
}

UINT32 __ModemNimbStk_Digit2Bcd(const char* d, UINT32 len, UINT8* bcd, UINT32 room) {
  auto nibble = [](char c) -> UINT8 {
    if (c == '*') return 0xA;
    if (c == '#') return 0xB;
    return static_cast<UINT8>(c & 0xF);
  };
  UINT32 n = 0;
  // Length alone ends the input; a 0 byte does not. The second condition stops at a full target,
  // so digits beyond 2 x room are left out. "12345" gives 21 43 F5.
  for (UINT32 i = 0; i < len && n < room; i += 2, ++n) {
    const UINT8 lo = nibble(d[i]);
    // The index is checked before the second digit of the pair is read, so an odd count does not
    // read past the input; 0xF fills the gap.
    const UINT8 hi = i + 1 < len ? nibble(d[i + 1]) : UINT8{0xF};
    bcd[n] = static_cast<UINT8>(lo | hi << 4);
  }
  return n;
}

void __ModemNimbgetStkResult(UINT16 result, UINT8* r1, UINT8* r2) {
  // The low byte holds the general result and the high byte the additional information. 0x0112
  // splits into 18 and 1, which gives SATK_Result_NoRspnFromUser with 1 beside it.
  const UINT8 gen = static_cast<UINT8>(result & 0xFF);
  const UINT8 add = static_cast<UINT8>(result >> 8);
  // Stands for each general result without a case below, so an unexpected value is reported as a
  // failure and not as success.
  UINT8 code = SATK_Result_MeUnableToProcessCmd;
  switch (gen) {
    case 0:
    case 1:
    case 2:
      code = SATK_Result_CmdSuccess;
      // Only the general results 0, 1 and 2 are changed by the icon mark. A failure keeps its own
      // code even when the command carried an icon.
      if (bRequestedIconDisplay) {
        SysDebugPrintf(MODEMNIMB_DEBUG,
                       "ModemNimbSat  :: __ModemNimbgetStkResult : Reust is changed, because "
                       "ICON is not supproted\n");
        code = SATK_Result_CmdSuccessIconNotDisplayed;
      }
      break;
    case 3:
      code = SATK_Result_RefreshPerformedWithAdditionalEFsRead;
      break;
    case 4:
      code = SATK_Result_CmdSuccessIconNotDisplayed;
      break;
    case 5:
      code = SATK_Result_CmdSuccessButModifiedBySim;
      break;
    case 16:
      code = SATK_Result_SIMSessionEndSuccess;
      break;
    case 17:
      code = SATK_Result_BackwardMove;
      break;
    case 18:
      code = SATK_Result_NoRspnFromUser;
      break;
    case 19:
      code = SATK_Result_RequestHelpByUser;
      break;
    case 20:
      code = SATK_Result_UserEndUSSD;
      break;
    case 33:
      code = SATK_Result_NetUnableToProcessCmd;
      break;
    case 34:
      code = SATK_Result_UserNotAcceptingCallSetup;
      break;
    case 35:
      code = SATK_Result_UserEndCallBeforeConnect;
      break;
    case 37:
      code = SATK_Result_InteractWithSimCCTempProblem;
      break;
    case 38:
      code = SATK_Result_LaunchBrowserGenericError;
      break;
    case 48:
      code = SATK_Result_BeyondMeCapability;
      break;
    case 49:
      code = SATK_Result_TypeUnknownToMe;
      break;
    case 50:
      code = SATK_Result_DataUnknownToMe;
      break;
    case 51:
      code = SATK_Result_NumberUnknownToMe;
      break;
    case 52:
      code = SATK_Result_SSReturnResultError;
      break;
    case 54:
      code = SATK_Result_ValueMissingError;
      break;
    case 55:
      code = SATK_Result_USSDError;
      break;
    case 57:
      code = SATK_Result_InteractWithSimCCPermProblem;
      break;
    default:  // 6 to 15, 21 to 32, 36, 39 to 47, 53, 56, 58 and above
      break;
  }
  // Cleared for failures too, so the mark cannot reach the next command's response. As reading it
  // also clears it, this conversion must run once per response: a second call for the same one
  // would report plain success.
  bRequestedIconDisplay = FALSE;
  *r1 = code;
  *r2 = (add <= 4 || (add >= 6 && add <= 9) || add == SATK_Result_UserBusy)
            ? add
            : UINT8{SATK_Result_Invalid2};
}

void __ModemNimbStkFreeMemory(SATK_EventData_t* p) {
  // A second call for the same payload ends here, because the pointer was cleared by the first.
  if (p == nullptr || p->u.any == nullptr) return;
  // The texts hang on the record, so they are deleted before it. The handler must have copied all
  // it needs by now: its own record pointer is dangling after this call.
  switch (p->msgType) {
    case SATK_EVENT_SEND_SS:
      OSHEAP_Delete(p->u.send_ss->text.string);
      break;
    case SATK_EVENT_SEND_USSD:
      OSHEAP_Delete(p->u.send_ussd->text.string);
      break;
    case SATK_EVENT_SETUP_CALL:
      OSHEAP_Delete(p->u.setup_call->confirmPhaseStr.string);
      OSHEAP_Delete(p->u.setup_call->setupPhaseStr.string);
      break;
    case SATK_EVENT_SEND_SHORT_MSG:
      OSHEAP_Delete(p->u.send_short_msg->text.string);
      break;
    default:
      return;  // the kit keeps the other records
  }
  OSHEAP_Delete(p->u.any);
  p->u.any = nullptr;
}

// ---- Commands -----------------------------------------------------------------------------------

BOOL BdModemNimbSatEventDisplayText(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_DISPLAY_TEXT, true, "DisplayText");
  if (p == nullptr) return FALSE;
  // Not const because the text is corrected in place, before TextOf copies it. The length test
  // ahead of the correction makes sure that index 10 lies inside the text.
  DisplayText_t* k = p->u.display_text;
  // The operator of 515-03 sends a right single quote where an apostrophe
  // is meant.
  if (OnNetwork51503() && KitLen(k->stkStr) > 10 && k->stkStr.string[10] == 0x92)
    k->stkStr.string[10] = 0x27;
  // Filled with 0xFF, so any field not assigned below reaches the device as 0xFF.
  SimAtkDisplayTextIndData r;
  Start(r, 0xFF, SIMATK_CMD_TYPE_DISPLAY_TEXT);
  r.commandDetail.u.cqDisplayText.msgPriority =
      k->isHighPrio ? SIMATK_MSG_PRIORITY_HIGH : SIMATK_MSG_PRIORITY_NORMAL;
  r.commandDetail.u.cqDisplayText.msgClear =
      k->isDelay ? SIMATK_AUTO_CLEAR_MSG_AFTER_A_DELAY : SIMATK_WAIT_FOR_USER_TO_CLEAR_MSG;
  TextOf(r.text, k->stkStr);
  IconOf(r.iconId, k->icon);
  r.bImmediateResponseRequested = k->isSustained ? TRUE : FALSE;
  return OemSimAtkInjectDisplayTextInd(&r);
}

namespace {
// What the user may type for each of the kit's input kinds: the character
// set (GET INKEY also yes or no), the alphabet (0 none, 1 SMS default,
// 2 UCS2), and for GET INPUT whether the alphabet is a full set.
struct InputKind {
  // Used by GET INKEY only; GET INPUT takes just the alphabet and its own set mark from a row.
  SimAtkInKeyType inKeyType;
  UINT8 alphabet;
  BOOL inKeyAlphabetSet;
  // Kept apart from the GET INKEY mark because the two differ for digits in UCS2: TRUE for GET
  // INKEY, FALSE for GET INPUT.
  BOOL inputAlphabetSet;
};
// Indexed directly by the kit's input kind, so the rows must stay in the order of the kit's
// values. A new kind goes at the place its value names.
constexpr InputKind kInputKinds[] = {
    {SIMATK_INKEY_TYPE_YES_NO_REQUESTED, 0, FALSE, FALSE},       // yes or no
    {SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, 1, FALSE, FALSE},  // digits
    {SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, 1, TRUE, TRUE},    // SMS default alphabet
    {SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, 2, TRUE, TRUE},    // UCS2
    {SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, 2, TRUE, FALSE},   // digits in UCS2
};
const InputKind* InputKindOf(UINT8 kitKind) {
  // The element count comes from the table itself, so a row added above is reachable without a
  // change here. NULL for a kind beyond the table lets the caller keep the fill values of its
  // record.
  return kitKind < sizeof kInputKinds / sizeof kInputKinds[0] ? &kInputKinds[kitKind] : nullptr;
}
}  // namespace

BOOL BdModemNimbSatEventGetInkey(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_GET_INKEY, true, "GetInkey");
  if (p == nullptr) return FALSE;
  const GetInkey_t* k = p->u.get_inkey;
  SimAtkGetInKeyIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_GET_INKEY);
  auto& q = r.commandDetail.u.cqGetInKey;
  q.bHelpInfoAvailable = k->isHelpAvailable ? TRUE : FALSE;
  // For an unknown kind the three fields stay 0 from Start, and the command is still handed on.
  if (const InputKind* kind = InputKindOf(k->inKeyType)) {
    q.inKeyType = kind->inKeyType;
    q.bUsingAlphabetSet = kind->inKeyAlphabetSet;
    q.alphabetType = static_cast<SimAtkUserInputAlphabetType>(kind->alphabet);
  }
  TextOf(r.text, k->stkStr);
  IconOf(r.iconId, k->icon);
  return OemSimAtkInjectGetInkeyInd(&r);
}

BOOL BdModemNimbSatEventGetInput(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_GET_INPUT, true, "GetInput");
  if (p == nullptr) return FALSE;
  const GetInput_t* k = p->u.get_input;
  SimAtkGetInputIndData r;
  Start(r, 0xFF, SIMATK_CMD_TYPE_GET_INPUT);
  auto& q = r.commandDetail.u.cqGetInput;
  const bool ucs2 = k->inPutType == SATK_INKEY_UCS2 || k->inPutType == SATK_INKEY_DIGITS_UCS2;
  // Kept for ModemNimbSimAtkSendGetInputRsp, which has no other way to know the coding asked for.
  // UCS2 wins over the packed mark: a UCS2 request with isPacked set gives 2, a GSM request gives
  // 0 when packed and 1 when not.
  getInputDCS = ucs2 ? 2 : k->isPacked ? 0 : 1;
  if (const InputKind* kind = InputKindOf(k->inPutType)) {
    q.bUsingAlphabetSet = kind->inputAlphabetSet;
    q.alphabetType = static_cast<SimAtkUserInputAlphabetType>(kind->alphabet);
  }
  q.bMeEchoUserInput = k->isEcho ? TRUE : FALSE;
  q.bUserInputUnpackedFormat = k->isPacked ? FALSE : TRUE;
  q.bHelpInfoAvailable = k->isHelpAvailable ? TRUE : FALSE;
  TextOf(r.text, k->stkStr);
  r.responseLength.min = k->minLen;
  r.responseLength.max = k->maxLen;
  // The length is stored in one byte, so the text is cut at 255; 256 would be stored as 0.
  const UINT32 n = Min<UINT32>(KitLen(k->defaultSATKStr), 255);
  r.defaultText.bPresent = n != 0 ? TRUE : FALSE;
  r.defaultText.bDigitOnly = FALSE;
  SetDcs(r.defaultText.dcs, k->defaultSATKStr.unicode_type);
  r.defaultText.stringLen = static_cast<UINT8>(n);
  if (n > 0) std::memcpy(r.defaultText.string, k->defaultSATKStr.string, n);
  IconOf(r.iconId, k->icon);
  // Comes after the general settings because it overrides two of them: the default text was marked
  // as not digit-only, and the input format may have been packed.
  if (k->inPutType == SATK_INKEY_DIGITS_UCS2) {
    r.defaultText.bDigitOnly = TRUE;
    q.bUserInputUnpackedFormat = TRUE;
  }
  return OemSimAtkInjectGetInputInd(&r);
}

BOOL BdModemNimbSatEventPlayTone(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_PLAY_TONE, true, "PlayTone");
  if (p == nullptr) return FALSE;
  const PlayTone_t* k = p->u.play_tone;
  SimAtkPlayToneIndData r;
  Start(r, 0xFF, SIMATK_CMD_TYPE_PLAY_TONE);
  // The identifier counts as present even when the kit gives no text. An empty one has length 0,
  // which the device can tell apart from an absent one.
  r.alphaId.bPresent = TRUE;
  if (KitLen(k->stkStr) != 0)
    AlphaWithFix(r.alphaId, k->stkStr);
  else
    r.alphaId.stringLen = 0;
  // Kit tone 0 becomes the general beep, 1 to 18 keep their number and 19 or more become the
  // unused type, so no value outside that range is cast to the platform's enumeration.
  if (k->toneType == 0)
    r.tone.type = SIMATK_TONE_TYPE_GENERAL_BEEP;
  else if (k->toneType <= 18)
    r.tone.type = static_cast<SimAtkToneType>(k->toneType);
  else
    r.tone.type = SIMATK_TONE_TYPE_NOT_IN_USE;
  __ModemNimbStkGetDuration(k->duration, &r.duration);
  IconOf(r.iconId, k->icon);
  return OemSimAtkInjectPlayToneInd(&r);
}

BOOL BdModemNimbSatEventSetupMenu(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SETUP_MENU, true, "SetupMenu");
  if (p == nullptr) return FALSE;
  const SetupMenu_t* k = p->u.setup_menu;
  SimAtkSetupMenuIndData r;
  Start(r, 0xFF, SIMATK_CMD_TYPE_SETUP_MENU);
  r.commandDetail.u.cqSetupMenu.selectionPreference = SIMATK_SELECTION_PREFERENCE_USING_SOFT_KEY;
  r.commandDetail.u.cqSetupMenu.bHelpInfoAvailable = k->isHelpAvailable ? TRUE : FALSE;
  // Unlike SELECT ITEM, there is no separate mark here: the length of the title alone decides
  // whether it is present.
  if (KitLen(k->title) != 0) {
    r.alphaId.bPresent = TRUE;
    Title(r.alphaId, k->title, true);
  } else {
    r.alphaId.bPresent = FALSE;
  }
  IconOf(r.iconId, k->titleIcon);
  Items(r, k->items, true);
  // Has to follow Items, which stored a count of 0 for the empty list and wrote no item. The
  // single invalid item put in its place tells the device to take the menu away.
  if (k->items.listSize == 0) {
    // The card removes its menu: one empty item.
    r.menuItemCount = 1;
    r.menuItem[0].bValid = FALSE;
    r.menuItem[0].textLen = 0;
  }
  return OemSimAtkInjectSetupMenuInd(&r);
}

BOOL BdModemNimbSatEventSelectItem(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SELECT_ITEM, true, "SelectItem");
  if (p == nullptr) return FALSE;
  const SelectItem_t* k = p->u.select_item;
  SimAtkSelectItemIndData r;
  Start(r, 0xFF, SIMATK_CMD_TYPE_SELECT_ITEM);
  auto& q = r.commandDetail.u.cqSelectItem;
  q.bPresentationTypeSpecified = TRUE;
  q.presentationType = SIMATK_PRESENTATION_TYPE_DATA_VALUE;
  q.selectionPreference = SIMATK_SELECTION_PREFERENCE_USING_SOFT_KEY;
  q.bHelpInfoAvailable = k->isHelpAvailable ? TRUE : FALSE;
  // The kit's mark decides, not the length, so a title that is provided but empty is handed on as
  // present.
  r.alphaId.bPresent = k->isAlphaIdProvided ? TRUE : FALSE;
  if (k->isAlphaIdProvided)
    Title(r.alphaId, k->title, false);
  else
    r.alphaId.stringLen = 0;
  r.itemIdentifier = k->defaultItem;
  IconOf(r.iconId, k->titleIcon);
  Items(r, k->items, false);
  return OemSimAtkInjectSelectItemInd(&r);
}

namespace {
// The alpha identifier of SEND SS and SEND USSD.
void SendAlpha(SimAtkAlphaIdentifier& a, Boolean provided, const SATKString_t& text) {
  // Three outcomes: an empty text is present with length 0 whatever the kit's mark says, a text
  // with the mark is converted, and a text without the mark is reported as absent.
  if (KitLen(text) == 0) {
    a.bPresent = TRUE;
    a.stringLen = 0;
    return;
  }
  a.bPresent = provided ? TRUE : FALSE;
  if (provided)
    AlphaPrefixOrFix(a, text);
  else
    a.stringLen = 0;
}
}  // namespace

BOOL BdModemNimbSatEventSendSS(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SEND_SS, true, "SendSS");
  if (p == nullptr) return FALSE;
  const SendSs_t* k = p->u.send_ss;
  SimAtkSendSsIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SEND_SS);
  SendAlpha(r.alphaId, k->isAlphaIdProvided, k->text);
  r.ssString.ton = static_cast<SimTypeOfNumber>(k->num.ton);
  r.ssString.npi = static_cast<SimNumberingPlanIdent>(k->num.npi);
  // The length comes from the message, so it is cut to the target field before it serves as the
  // copy size. The string is passed on as the kit gives it, without a conversion.
  const UINT8 n = Min<UINT8>(k->num.len, SIMATK_SS_STRING_MAX);
  r.ssString.stringLen = n;
  std::memcpy(r.ssString.string, k->num.Num, n);
  IconOf(r.iconId, k->icon);
  // Last use of the kit's record: the alpha text, the number and the icon are already in r, which
  // holds copies and stays valid for the hand-over.
  __ModemNimbStkFreeMemory(p);
  return OemSimAtkInjectSendSsInd(&r);
}

BOOL BdModemNimbSatEventSendUSSD(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SEND_USSD, true, "SendUSSD");
  if (p == nullptr) return FALSE;
  SendUssd_t* k = p->u.send_ussd;
  SimAtkSendUssdIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SEND_USSD);
  SendAlpha(r.alphaId, k->isAlphaIdProvided, k->text);
  // Bits 2 and 3 of the coding byte name the alphabet: 0x44 gives 1 (8-bit) and 0x48 gives 2
  // (UCS2). The whole byte is kept beside it in rawDcs.
  r.ussdString.dcs.alphabetFormat = static_cast<SimAtkAlphabetFormat>((k->num.dcs >> 2) & 0x3);
  r.ussdString.dcs.rawDcs = k->num.dcs;
  // The string is measured up to its first 0 byte, and the kit's own length field is replaced by
  // the count instead of being trusted as a copy size.
  UINT8 n = 0;
  while (n < SIMATK_USSD_STRING_MAX && k->num.Num[n] != 0) ++n;
  k->num.len = n;
  r.ussdString.ussdStringLen = n;
  std::memcpy(r.ussdString.ussdString, k->num.Num, n);
  IconOf(r.iconId, k->icon);
  __ModemNimbStkFreeMemory(p);
  return OemSimAtkInjectSendUssdInd(&r);
}

BOOL BdModemNimbSatEventSetupCall(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SETUP_CALL, true, "SetupCall");
  if (p == nullptr) return FALSE;
  const SetupCall_t* k = p->u.setup_call;
  SimAtkSetupCallIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SETUP_CALL);
  r.commandDetail.u.cqSetupCall = static_cast<SimAtkCmdQualiSetupCall>(k->callType);
  r.address.ton = static_cast<SimTypeOfNumber>(k->num.ton);
  r.address.npi = static_cast<SimNumberingPlanIdent>(k->num.npi);
  // A number that fills the whole kit field has no terminator, so the search is bounded by the
  // field's size.
  const UINT8 n = static_cast<UINT8>(strnlen(k->num.Num, sizeof k->num.Num));
  r.address.diallingNumberLen = n;
  r.address.bBcdFormat = FALSE;
  std::memcpy(r.address.diallingNumber, k->num.Num, n);
  // Both 0 and 0xFFFFFFFF mean that no duration was given and are reported as 0 minutes. Passed
  // through the conversion, 0xFFFFFFFF would come out as 255 minutes.
  if (k->duration != 0 && k->duration != 0xFFFFFFFF) {
    __ModemNimbStkGetDuration(k->duration, &r.duration);
  } else {
    r.duration.timeUnit = SIMATK_TIME_UNIT_MINUTES;
    r.duration.timeInterval = 0;
  }
  r.userConfirmPhaseAlphaId.bPresent = k->IsConfirmAlphaIdProvided ? TRUE : FALSE;
  // The text is copied even when the mark above is FALSE, so the receiver has to look at bPresent
  // before it uses the string.
  AlphaWithFix(r.userConfirmPhaseAlphaId, k->confirmPhaseStr);
  r.callSetupPhaseAlphaId.bPresent = k->IsSetupAlphaIdProvided ? TRUE : FALSE;
  AlphaWithFix(r.callSetupPhaseAlphaId, k->setupPhaseStr);
  IconOf(r.userConfirmPhaseIconId, k->confirmPhaseIcon, false);
  IconOf(r.callSetupPhaseIconId, k->setupPhaseIcon, false);
  __ModemNimbStkFreeMemory(p);
  return OemSimAtkInjectSetupCallInd(&r);
}

BOOL BdModemNimbSatEventSendDTMF(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SEND_DTMF, true, "SendDTMF");
  if (p == nullptr) return FALSE;
  const SendStkDtmf_t* k = p->u.send_dtmf;
  SimAtkSendDtmfCommandIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SEND_DTMF);
  r.alphaId.bPresent = k->isAlphaIdProvided ? TRUE : FALSE;
  if (k->isAlphaIdProvided && KitLen(k->alphaString) != 0)
    AlphaPrefixOrFix(r.alphaId, k->alphaString);
  else
    r.alphaId.stringLen = 0;
  // Bounded by the smaller of the two arrays, so neither the read nor the copy below can leave its
  // field.
  const UINT8 n = static_cast<UINT8>(
      strnlen(k->dtmf, Min<size_t>(sizeof k->dtmf, sizeof r.dtmfString.szDtmfTone)));
  r.dtmfString.stringLen = n;
  std::memcpy(r.dtmfString.szDtmfTone, k->dtmf, n);
  IconOf(r.iconId, k->dtmfIcon);
  return OemSimAtkInjectSendDtmfDataInd(&r);
}

BOOL BdModemNimbSatEventRefresh(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_REFRESH, true, "Refresh");
  if (p == nullptr) return FALSE;
  const Refresh_t* k = p->u.refresh;
  SimAtkRefreshIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_REFRESH);
  r.commandDetail.u.cqRefresh = static_cast<SimAtkCmdQualiRefresh>(k->refreshType);
  const UINT8 count =
      Min<UINT8>(Min<UINT8>(k->number_of_file, SATK_REFRESH_FILE_MAX), SIMATK_FILE_LIST_MAX);
  r.fileList.fileIdCount = count;
  // The list may name the service-provider-name file more than once; this keeps it to one read
  // request per REFRESH.
  bool spnAsked = false;
  for (UINT8 i = 0; i < count; ++i) {
    // The identifier is the last element of the path: with a length of 3 it is read at index 2. A
    // length of 0 or above SATK_FILE_PATH_MAX gives SIM_EFILE_INVALID, and the entry keeps its
    // place in the list.
    const UINT8 len = k->changed_file[i].path_len;
    // The changed file ends its path; a path without one names no file.
    const UINT16 id = len >= 1 && len <= SATK_FILE_PATH_MAX ? k->changed_file[i].file_path[len - 1]
                                                            : UINT16{SIM_EFILE_INVALID};
    r.fileList.fileId[i] = static_cast<SimFileID>(id);
    if (id == kEfSpn && !spnAsked) {
      spnAsked = true;
      // The name in use may be outdated once this file has changed, so it is read again. The
      // answer arrives later as a message through PostMsgToOem, and the refresh is handed on
      // without waiting for it.
      SIM_SendReadSvcProvNameReq(kSpnReadClient, PostMsgToOem);
    }
  }
  return OemSimAtkInjectRefreshInd(&r);
}

BOOL BdModemNimbSatEventSendShortMsg(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_SEND_SHORT_MSG, true, "SendShortMsg");
  if (p == nullptr) return FALSE;
  const SendMOSMS_t* k = p->u.send_short_msg;
  SimAtkSendSmsIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SEND_SMS);
  r.commandDetail.u.cqSendSms.bPackingByMeRequired = FALSE;
  if (KitLen(k->text) != 0) {
    // The record carries the presence twice, and both marks must always agree.
    r.alphaIdPresent = r.alphaId.bPresent = k->isAlphaIdProvided ? TRUE : FALSE;
    if (k->isAlphaIdProvided)
      AlphaWithFix(r.alphaId, k->text);
    else
      r.alphaId.stringLen = 0;
  } else {
    r.alphaIdPresent = r.alphaId.bPresent = TRUE;
    r.alphaId.stringLen = 0;
  }
  r.address.ton = static_cast<SimTypeOfNumber>(TonOf(k->sca_ton_npi));
  r.address.npi = static_cast<SimNumberingPlanIdent>(NpiOf(k->sca_ton_npi));
  const UINT8 sca = Min<UINT8>(k->sca_len, SATK_SCA_SIZE);
  // The address stays packed, two digits to a byte, yet the length counts digits: 7 bytes give 14,
  // a closing filler half-byte included. ModemNimbSimAtkSendMoSmsControlReq halves such a length
  // again.
  r.address.diallingNumberLen = static_cast<UINT8>(2 * sca);
  r.address.bBcdFormat = TRUE;
  std::memcpy(r.address.diallingNumber, k->sca_number, sca);
  const UINT8 pdu = Min<UINT8>(k->pdu_len, SIMATK_TPDU_MAX);
  r.smsTpud.tpduType = SIMATK_SMS_TPDU_TYPE_SUBMIT_TPDU;
  // The message is stored in two places of the record, each with its own length, so a change to
  // one has to be made to the other.
  r.smsTpud.dataLen = pdu;
  std::memcpy(r.smsTpud.data, k->pdu, pdu);
  r.tpduDataLen = pdu;
  std::memcpy(r.tpduData, k->pdu, pdu);
  IconOf(r.iconId, k->icon);
  __ModemNimbStkFreeMemory(p);
  return OemSimAtkInjectSendSmsInd(&r);
}

BOOL BdModemNimbSatEventSTKSessionEnd(InterTaskMsg_t* msg) {
  (void)msg;
  return EndSession();
}

BOOL BdModemNimbSatEventLaunchBrowser(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_LAUNCH_BROWSER, true, "LaunchBrowser");
  if (p == nullptr) return FALSE;
  const LaunchBrowserReq_t* k = p->u.launch_browser;
  // The record is large; it lives in the heap for the hand-over.
  SimAtkLaunchBrowserIndData* r =
      static_cast<SimAtkLaunchBrowserIndData*>(MemAlloc(sizeof(SimAtkLaunchBrowserIndData)));
  // Nothing has been allocated or changed before this point, so a failed allocation simply drops
  // the command. No return lies between here and MemFree.
  if (r == nullptr) return FALSE;
  Start(*r, 0, SIMATK_CMD_TYPE_LAUNCH_BROWSER);
  r->commandDetail.u.cqLaunchBrowser = static_cast<SimAtkCmdQualiLaunchBrowser>(k->browser_action);
  r->browserId.browserIdentity = SIMATK_BROWSER_ID_DEFAULT;
  const size_t url = strnlen(k->url, Min<size_t>(sizeof k->url, SIMATK_URL_MAX));
  std::memcpy(r->URL.string, k->url, url);
  const UINT8 bearers =
      Min<UINT8>(Min<UINT8>(k->bearer_length, SATK_BEARER_SIZE), SIMATK_BEARER_LIST_MAX);
  for (UINT8 i = 0; i < bearers; ++i)
    r->bearer.bearerList[i] = static_cast<SimAtkBearerType>(k->bearer[i]);
  const UINT8 refs =
      Min<UINT8>(Min<UINT8>(k->prov_length, SATK_PROV_FILE_MAX), SIMATK_PROVISIONING_REF_MAX);
  r->provisioningRefCount = refs;
  for (UINT8 i = 0; i < refs; ++i) {
    // The count and each file length are cut on their own, because both come from the message and
    // one valid value says nothing about the other.
    const UINT8 n = Min<UINT8>(Min<UINT8>(k->prov_file[i].prov_file_len, SATK_PROV_FILE_SIZE),
                               SIMATK_PROVISIONING_PATH_MAX);
    std::memcpy(r->provisioningRef[i].provisioningFilePath, k->prov_file[i].prov_file_data, n);
  }
  TextOf(r->text, k->text);
  // The kit's mark has the opposite sense: set, it means that the card gave no identifier of its
  // own.
  r->alphaId.bPresent = k->default_alpha_id ? FALSE : TRUE;
  if (!k->default_alpha_id)
    AlphaWithFix(r->alphaId, k->alpha_id);
  else
    r->alphaId.stringLen = 0;
  IconOf(r->iconId, k->icon_id);
  // The answer is kept in a variable so that the record can be released before returning. The
  // board port must be done with the record when it returns.
  const BOOL ok = OemSimAtkInjectLaunchBrowserInd(r);
  MemFree(r);
  return ok;
}

BOOL BdModemNimbSatEventIdlemodeText(InterTaskMsg_t* msg) {
  SATK_EventData_t* p = Payload(msg, SATK_EVENT_IDLEMODE_TEXT, true, "IdlemodeText");
  if (p == nullptr) return FALSE;
  const IdleModeText_t* k = p->u.idlemode_text;
  SimAtkSetupIdleModeTextIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SETUP_IDLE_MODE_TEXT);
  // One byte less than the field holds, so the last byte keeps the 0 written by Start and the text
  // is always terminated.
  TextOf(r.text, k->stkStr, SIMATK_TEXT_MAX - 1);
  IconOf(r.iconId, k->icon);
  return OemSimAtkInjectSetupIdleModeTextInd(&r);
}

BOOL BdModemNimbSatEventProvLocalLang(InterTaskMsg_t* msg) {
  (void)msg;
  SimAtkProvideLocalInfoIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_PROVIDE_LOCAL_INFO);
  // The kit's message asks for nothing but the language, so the qualifier is fixed and the payload
  // is not read.
  r.commandDetail.u.cqProvideLocalInfo = SIMATK_CMD_QUALI_PROVIDE_LANGUAGE_SETTING;
  return OemSimAtkInjectProvideLocalInfoInd(&r);
}

BOOL BdModemNimbSatEventMenuSelection(InterTaskMsg_t* msg) {
  const SimAtkMenuSelectionReqData* k =
      ControlPayload<SimAtkMenuSelectionReqData>(msg, "MenuSelection");
  if (k == nullptr) return FALSE;
  // Takes the platform's own request record from the message and sends client id 0, while
  // ModemNimbSimAtkSendMenuSelectionReq passes the OEM client id for the same envelope.
  SATKCmdResp(0, SATK_EVENT_MENU_SELECTION, k->bRequestHelp ? 1 : 0, 0, nullptr, k->itemIdentifier);
  // With a test SIM the device is told at once that the session is over, without waiting for the
  // kit's session-end message.
  if (SIM_IsTestSIM()) EndSession();
  return TRUE;
}

BOOL BdModemNimbSatEventSetupEventList(InterTaskMsg_t* msg) {
  if (msg == nullptr || msg->dataBuf == nullptr || msg->dataLength < 2) return FALSE;
  UINT16 mask;
  // Copied bytewise because the buffer is only known to hold two bytes, not to be aligned for a
  // UINT16.
  std::memcpy(&mask, msg->dataBuf, sizeof mask);
  SimAtkSetupEventListIndData r;
  Start(r, 0, SIMATK_CMD_TYPE_SETUP_EVENT_LIST);
  // Only these four events are taken over; other bits of the mask are ignored. A mask of 0x0090
  // gives user activity and language selection, in table order, with a count of 2. A mask without
  // a known bit hands on an empty list.
  constexpr struct {
    UINT16 bit;
    SimAtkEventDownloadType type;
  } kEvents[] = {{0x10, SIMATK_EVENT_DW_TYPE_USER_ACTIVITY},
                 {0x20, SIMATK_EVENT_DW_TYPE_IDLE_SCREEN_AVAILABLE},
                 {0x80, SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION},
                 {0x100, SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION}};
  UINT8 n = 0;
  for (const auto& e : kEvents)
    if (mask & e.bit) r.eventList.list[n++] = e.type;
  r.eventList.eventListCount = n;
  return OemSimAtkInjectSetupEventListInd(&r);
}

// ---- Control results ----------------------------------------------------------------------------

BOOL BdModemNimbSatEventCallControlSetupRsp(InterTaskMsg_t* msg) {
  const StkCallControlSetupRsp_t* k = ControlPayload<StkCallControlSetupRsp_t>(msg, "CcSetupRsp");
  if (k == nullptr) return FALSE;
  SimAtkCallControlCnfData r = CallControlCnf(*k);
  r.bAddressPresent = TRUE;
  SimAtkAddress& a = r.u.address;
  // Values the platform's enumerations do not know are replaced by 0 (unknown) before the cast;
  // the number itself is kept.
  a.ton = static_cast<SimTypeOfNumber>(k->ton <= 5 ? k->ton : 0);
  const bool npiKept =
      k->npi == 0 || k->npi == 1 || k->npi == 3 || k->npi == 4 || k->npi == 8 || k->npi == 9;
  a.npi = static_cast<SimNumberingPlanIdent>(npiKept ? k->npi : 0);
  const UINT8 n = static_cast<UINT8>(strnlen(k->number, sizeof k->number));
  a.diallingNumberLen = n;
  a.bBcdFormat = FALSE;
  std::memcpy(a.diallingNumber, k->number, n);
  // Presence is judged by the first byte alone, in keeping with UpToZero, which would give length
  // 0 for the same data.
  r.bSubAddressPresent = k->subaddr_data[0] != 0 ? TRUE : FALSE;
  r.ccp1.dataLen = UpToZero(r.ccp1.data, k->bc1, sizeof k->bc1);
  r.subAddress.subAddressLen =
      UpToZero(r.subAddress.subAddress, k->subaddr_data, sizeof k->subaddr_data);
  r.bcRepeatIndicator = static_cast<SimAtkBcRepeatIndicator>(k->bc_repeat);
  r.ccp2.dataLen = UpToZero(r.ccp2.data, k->bc2, sizeof k->bc2);
  return OemSimAtkSendCallControlCnf(&r);
}

BOOL BdModemNimbSatEventCallControlSsRsp(InterTaskMsg_t* msg) {
  const StkCallControlSsRsp_t* k = ControlPayload<StkCallControlSsRsp_t>(msg, "CcSsRsp");
  if (k == nullptr) return FALSE;
  SimAtkCallControlCnfData r = CallControlCnf(*k);
  r.bSsStringPresent = TRUE;
  r.u.ssString.ton = static_cast<SimTypeOfNumber>(TonOf(k->ton_npi));
  r.u.ssString.npi = static_cast<SimNumberingPlanIdent>(NpiOf(k->ton_npi));
  // The source is packed BCD with up to two digits per byte, so the stored length is the codec's
  // digit count and not ss_len.
  r.u.ssString.stringLen = static_cast<UINT8>(
      __SimUtilBcd2Digit(r.u.ssString.string, k->ss_data, Min<UINT8>(k->ss_len, STK_CC_SS_SIZE)));
  return OemSimAtkSendCallControlCnf(&r);
}

BOOL BdModemNimbSatEventCallControlUssdRsp(InterTaskMsg_t* msg) {
  const StkCallControlUssdRsp_t* k = ControlPayload<StkCallControlUssdRsp_t>(msg, "CcUssdRsp");
  if (k == nullptr) return FALSE;
  SimAtkCallControlCnfData r = CallControlCnf(*k);
  r.bUssdStringPresent = TRUE;
  r.u.ussdString.dcs.alphabetFormat =
      static_cast<SimAtkAlphabetFormat>((k->ussd_data_dcs >> 2) & 0x3);
  r.u.ussdString.dcs.rawDcs = k->ussd_data_dcs;
  const UINT8 n = Min<UINT8>(k->ussd_len, STK_CC_USSD_SIZE);
  r.u.ussdString.ussdStringLen = n;
  std::memcpy(r.u.ussdString.ussdString, k->ussd_data, n);
  return OemSimAtkSendCallControlCnf(&r);
}

BOOL BdModemNimbSatEventCallControlSmsRsp(InterTaskMsg_t* msg) {
  const StkCallControlSmsRsp_t* k = ControlPayload<StkCallControlSmsRsp_t>(msg, "CcSmsRsp");
  if (k == nullptr) return FALSE;
  SimAtkMoSmsControlCnfData r;
  std::memset(&r, 0, sizeof r);
  UINT8 result;
  CcResult(k->cc_result, true, &r.eventStatus, &result);
  r.moSmsControlResult = static_cast<SimAtkMoSmsControlResult>(result);
  // The first address is the service centre, the second the destination, the same order in which
  // ModemNimbSimAtkSendMoSmsControlReq takes them from its request.
  BcdAddress(r.address1, k->sca_toa, k->sca_number, k->sca_number_len);
  BcdAddress(r.address2, k->dest_toa, k->dest_number, k->dest_number_len);
  CcAlpha(r.alphaId, k->alpha_id_valid, k->alpha_id_len, k->alpha_id);
  return OemSimAtkSendMoSmsControlCnf(&r);
}

// ---- Terminal responses -------------------------------------------------------------------------

BOOL ModemNimbSimAtkSendDisplayTextRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_DISPLAY_TEXT, result);
}
BOOL ModemNimbSimAtkSendPlayToneRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_PLAY_TONE, result);
}
BOOL ModemNimbSimAtkSendSetupMenuRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_SETUP_MENU, result);
}
BOOL ModemNimbSimAtkSendRefreshRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_REFRESH, result);
}
BOOL ModemNimbSimAtkSendSmsRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_SEND_SHORT_MSG, result);
}
BOOL ModemNimbSimAtkSendSsRsp(UINT16 result) { return SendResponse(SATK_EVENT_SEND_SS, result); }
BOOL ModemNimbSimAtkSendSendDtmfRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_SEND_DTMF, result);
}
BOOL ModemNimbSimAtkSendLaunchBrowserRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_LAUNCH_BROWSER, result);
}
BOOL ModemNimbSimAtkSendSetupIdleModeTextRsp(UINT16 result) {
  return SendResponse(SATK_EVENT_IDLEMODE_TEXT, result);
}

BOOL ModemNimbSimAtkSendUssdRsp(UINT16 result) {
  UINT8 r1, r2;
  // The conversion passes only a few additional values and turns the rest into
  // SATK_Result_Invalid2, so the alphabet error is read from the original word and written over r2
  // afterwards.
  __ModemNimbgetStkResult(result, &r1, &r2);
  // An unknown alphabet is the one USSD error the kit is told as it is.
  if ((result & 0xFF) == SIMATK_R_USSD_RETURN_ERROR &&
      (result >> 8) == SIMATK_USSD_PROBLEM_UNKNOWN_ALPHABET)
    r2 = SATK_Result_UnknowAlphabet;
  SATKCmdResp(vaziZez_client_id, SATK_EVENT_SEND_USSD, r1, r2, nullptr, 0);
  return TRUE;
}

BOOL ModemNimbSimAtkSendSetupCallRsp(UINT16 result) {
  UINT8 r1, r2;
  __ModemNimbgetStkResult(result, &r1, &r2);
  // The kit has general codes of its own for these two busy cases. Only the general code is
  // exchanged; the additional one is sent as converted.
  if (r1 == SATK_Result_MeUnableToProcessCmd && r2 == SATK_Result_BusyOnCall)
    r1 = SATK_Result_Busy_On_Call;
  else if (r1 == SATK_Result_NetUnableToProcessCmd && r2 == SATK_Result_UserBusy)
    r1 = SATK_Result_User_Busy;
  SATKCmdResp(vaziZez_client_id, SATK_EVENT_SETUP_CALL, r1, r2, nullptr, 0);
  return TRUE;
}

namespace {
// A response text over a copy of the platform text.
BOOL TextResponse(SATK_EVENTS_t event, const SimAtkResult& result, const SimAtkText& text,
                  Unicode_t type) {
  UINT8 r1, r2;
  __ModemNimbgetStkResult(SimAtkResultWord(result), &r1, &r2);
  // The kit's text structure wants a writable byte pointer, while the platform text is const,
  // hence the copy. It lives on the stack, so the kit can only use it during the call below.
  UINT8 bytes[SIMATK_TEXT_MAX];
  const UINT16 n = Min<UINT16>(text.stringLen, SIMATK_TEXT_MAX);
  std::memcpy(bytes, text.string, n);
  SATKString_t s{bytes, n, type};
  SATKCmdResp(vaziZez_client_id, event, r1, r2, &s, 0);
  return TRUE;
}
}  // namespace

BOOL ModemNimbSimAtkSendGetInKeyRsp(const SimAtkGetInKeyRspData* p) {
  if (p == nullptr) return FALSE;
  static constexpr Unicode_t kTypes[4] = {UNICODE_GSM, UNICODE_UCS1, UNICODE_UCS2,
                                          UNICODE_RESERVED};
  // The mask keeps the index inside the four entries, whose order must match the platform's
  // alphabet values.
  const Unicode_t type = kTypes[p->text.dcs.alphabetFormat & 0x3];
  return TextResponse(SATK_EVENT_GET_INKEY, p->result, p->text, type);
}

BOOL ModemNimbSimAtkSendGetInputRsp(const SimAtkGetInputRspData* p) {
  if (p == nullptr) return FALSE;
  // The coding comes from the command, not from the dcs of the answer. The value is only read here
  // and stays until the next GET INPUT sets it.
  const Unicode_t type = getInputDCS == 1   ? UNICODE_UCS1
                         : getInputDCS == 2 ? UNICODE_UCS2
                                            : UNICODE_GSM;
  return TextResponse(SATK_EVENT_GET_INPUT, p->result, p->text, type);
}

BOOL ModemNimbSimAtkSendSelectItemRsp(const SimAtkSelectItemRspData* p) {
  if (p == nullptr) return FALSE;
  UINT8 r1, r2;
  __ModemNimbgetStkResult(SimAtkResultWord(p->result), &r1, &r2);
  const Boolean ok =
      SATKCmdResp(vaziZez_client_id, SATK_EVENT_SELECT_ITEM, r1, r2, nullptr, p->itemIdentifier);
  SysDebugPrintf(MODEMNIMB_DEBUG, ok ? "ModemNimbSat  :: SATKCmdResp return TRUE"
                                     : "ModemNimbSat  :: SATKCmdResp return FALSE");
  // Here the kit's answer reaches the caller, so FALSE can mean a refused response as well as a
  // missing record.
  return ok ? TRUE : FALSE;
}

BOOL ModemNimbSimAtkSendProvideLocalInfoRsp(const SimAtkProvideLocalInfoRspData* p) {
  if (p == nullptr) return FALSE;
  UINT8 r1, r2;
  __ModemNimbgetStkResult(SimAtkResultWord(p->result), &r1, &r2);
  // The text is two letters without a terminator; the length passed with it is what ends it.
  UINT8 letters[2];
  std::memcpy(letters, LanguageLetters(p->langInfo), 2);
  SATKString_t s{letters, 2, UNICODE_GSM};
  SATKCmdResp(vaziZez_client_id, SATK_EVENT_PROV_LOCAL_LANG, r1, r2, &s, 0);
  return TRUE;
}

BOOL ModemNimbSimAtkSendLangNotificationRsp() {
  // No call to the kit is made for this response; it is logged and reported as done.
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSat  :: MSG_SEND_LANG_NOTI_RSP");
  return TRUE;
}

// ---- Envelopes ----------------------------------------------------------------------------------

BOOL ModemNimbSimAtkSendMenuSelectionReq(const SimAtkMenuSelectionReqData* p) {
  if (p == nullptr) return FALSE;
  SATKCmdResp(vaziZez_client_id, SATK_EVENT_MENU_SELECTION, p->bRequestHelp ? 1 : 0, 0, nullptr,
              p->itemIdentifier);
  return TRUE;
}

BOOL ModemNimbSimAtkSendCallControlReq(const SimAtkCallControlReqData* p) {
  if (p == nullptr) return FALSE;
  // The first mark that is set decides which union member is read: address, then SS string, then
  // USSD string. With none set nothing is sent and the result is still TRUE.
  if (p->bAddressPresent) {
    const SimAtkAddress& a = p->u.address;
    UINT8 bc1[STK_CC_BC_SIZE], bc2[STK_CC_BC_SIZE], tmp[STK_CC_BC_SIZE];
    MNCC_ResetVoiceBCs();
    // Both capabilities start from the null pattern and are replaced only when the network layer
    // reports one, so the call below never passes uninitialised bytes.
    std::memcpy(bc1, mo_null_bc, sizeof bc1);
    std::memcpy(bc2, mo_null_bc, sizeof bc2);
    if (MNCC_GetVoiceBC1(tmp)) std::memcpy(bc1, tmp, sizeof bc1);
    if (MNCC_GetVoiceBC2(tmp)) std::memcpy(bc2, tmp, sizeof bc2);
    const UINT8 repeat = MNCC_GetBCRepeatInd();
    // Types of number above 4 are folded into 5, and plans outside the list become 0, so the kit
    // sees only values from these sets.
    const UINT8 ton = a.ton <= 4 ? UINT8{a.ton} : UINT8{5};
    const bool npiKept = a.npi == 1 || a.npi == 3 || a.npi == 4 || a.npi == 8 || a.npi == 9;
    const UINT8 npi = npiKept ? UINT8{a.npi} : UINT8{0};
    char digits[SIMATK_ADDRESS_MAX + 1];
    const UINT8 n = Min<UINT8>(a.diallingNumberLen, SIMATK_ADDRESS_MAX);
    std::memcpy(digits, a.diallingNumber, n);
    // The address has no terminator of its own; the array is one byte longer than the largest
    // number to hold it.
    digits[n] = 0;
    CcSubaddress_t sub{};
    sub.len = Min<UINT8>(Min<UINT8>(p->subAddress.subAddressLen, sizeof p->subAddress.subAddress),
                         STK_CC_SUBADDR_SEND_MAX);
    std::memcpy(sub.data, p->subAddress.subAddress, sub.len);
    SATK_SendCcSetupReq(vaziZez_client_id, ton, npi, digits, bc1, &sub, bc2, repeat, TRUE);
  } else if (p->bSsStringPresent) {
    const SimAtkSsString& s = p->u.ssString;
    const UINT8 n = Min<UINT8>(s.stringLen, SIMATK_SS_STRING_MAX);
    // Large enough for every string: n characters need at most (n + 1) / 2 bytes.
    UINT8* bcd = static_cast<UINT8*>(MemAlloc(SIMATK_SS_STRING_MAX / 2 + 1));
    if (bcd == nullptr) return FALSE;
    const UINT32 bytes =
        __ModemNimbStk_SsString2Bcd(s.string, n, bcd, SIMATK_SS_STRING_MAX / 2 + 1);
    char text[SIMATK_SS_STRING_MAX + 1];
    std::memcpy(text, s.string, n);
    text[n] = 0;
    // The packed digits no longer show a '+', so the original string is searched for the number's
    // start. No number gives 0xFF, a number with '+' gives 0x91 (international), and any other
    // gives 0x81. For "*21*+4917#" the result is 0x91.
    const UINT8 at = UTIL_GetNumOffsetInSsStr(text);
    const UINT8 type = at == 0 ? UINT8{0xFF} : text[at] == '+' ? UINT8{0x91} : UINT8{0x81};
    SATK_SendCcSsReq(vaziZez_client_id, type, static_cast<UINT8>(bytes), bcd, TRUE);
    // Released right after the request, so the kit may use the buffer only during that call.
    MemFree(bcd);
  } else if (p->bUssdStringPresent) {
    const SimAtkUssdString& s = p->u.ussdString;
    UINT8 n = 0;
    while (n < SIMATK_USSD_STRING_MAX && s.ussdString[n] != 0) ++n;
    // 8-bit data (TS 23.038).
    SATK_SendCcUssdReq(vaziZez_client_id, 0x44, n, reinterpret_cast<const UINT8*>(s.ussdString),
                       TRUE);
  }
  return TRUE;
}

namespace {
UINT8 TypeByte(const SimAtkAddress& a) {
  // Reverse of TonOf and NpiOf with the top bit set: type 1 and plan 1 give 0x91, type 0 and plan
  // 1 give 0x81.
  return static_cast<UINT8>(0x80 | (a.ton & 0x7) << 4 | (a.npi & 0xF));
}
}  // namespace

BOOL ModemNimbSimAtkSendMoSmsControlReq(const SimAtkMoSmsControlReqData* p) {
  if (p == nullptr) return FALSE;
  UINT8 sc[SIMATK_ADDRESS_MAX / 2 + 1], dest[SIMATK_ADDRESS_MAX / 2 + 1];
  const SimAtkAddress& a1 = p->address1;
  const UINT8 n1 = Min<UINT8>(a1.diallingNumberLen, SIMATK_ADDRESS_MAX);
  UINT32 scBytes;
  if (a1.bBcdFormat) {
    // The length counts digits, so it is halved and rounded up: 11 digits take 6 bytes. The packed
    // bytes are copied as they are.
    scBytes = Min<UINT32>((n1 + 1) / 2, sizeof sc);
    std::memcpy(sc, a1.diallingNumber, scBytes);
  } else {
    scBytes = __ModemNimbStk_Digit2Bcd(a1.diallingNumber, n1, sc, sizeof sc);
  }
  const SimAtkAddress& a2 = p->address2;
  // These plan values are only logged; the request is sent with them all the same.
  if (a2.npi == 5 || a2.npi == 6)
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSat  ::NPI Value is wrong..!!");
  const UINT32 destBytes = __ModemNimbStk_Digit2Bcd(
      a2.diallingNumber, Min<UINT8>(a2.diallingNumberLen, SIMATK_ADDRESS_MAX), dest, sizeof dest);
  SATK_SendCcSmsReq(vaziZez_client_id, TypeByte(a1), static_cast<UINT8>(scBytes), sc, TypeByte(a2),
                    static_cast<UINT8>(destBytes), dest, FALSE);
  return TRUE;
}

BOOL ModemNimbSimAtkSendEventDownloadReq(const SimAtkEventDownloadReqData* p) {
  if (p == nullptr) return FALSE;
  switch (p->eventDownloadType) {
    case SIMATK_EVENT_DW_TYPE_USER_ACTIVITY:
      SATK_SendUserActivityEvent();
      break;
    case SIMATK_EVENT_DW_TYPE_IDLE_SCREEN_AVAILABLE:
      SATK_SendIdleScreenAvaiEvent();
      break;
    case SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION: {
      const UINT8 language = p->u.languageSelection.language.language;
      UINT16 code = 0;
      // A value outside the table is sent as code 0, whereas the language response falls back to
      // the letters of the unspecified entry.
      if (language < 16) {
        const char* l = LanguageLetters(language);
        // The first letter goes into the high byte: "de" becomes 0x6465.
        code = static_cast<UINT16>(l[0] << 8 | l[1]);
      }
      SATK_SendLangSelectEvent(code);
      break;
    }
    case SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION:
      SATK_SendBrowserTermEvent(p->u.browserTermination.browserTerminationCause ==
                                SIMATK_BROWSER_TERMINATED_BY_USER);
      break;
    // An event without a kit call is dropped silently, and the caller still gets TRUE.
    default:
      break;
  }
  return TRUE;
}
