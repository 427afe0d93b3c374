// The SIM inbox of the application stand-ins (AppsSimInbox.h): the card's
// stored messages read into the telephony service's store, deleted from
// the card and marked read on it, and the decoding of a stored record.
//
// A record read from the card is outside input: every field of its
// transfer unit is bounded by the record, a unit that does not decode as a
// received message is left out.
//
// Relies on the SIM device, the telephony service's store and events, the
// system base's calendar and the memory manager.
#include <cstring>
#include <deque>

#include "AppsSimInbox.h"
#include "DevSIM.h"
#include "DevSimUtil.h"
#include "MemMgr.h"
#include "SysCalendar.h"
#include "telsvc/TelSvc.h"

namespace appsinbox {

namespace {

constexpr UINT32 INBOX_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH);
constexpr UINT32 kRecordBytes = 1 + SIM_SMS_REMAINDER_SIZE;
constexpr UINT8 kStatusRead = 1, kStatusUnread = 3;
// TmDateTimeToSeconds counts from 1900 while the stored time counts from 1970: 70 years with 17
// leap days are 25567 days, times 86400 seconds.
constexpr ULONG kSecondsFrom1900To1970 = 2208988800u;

// Free and MarkRead write a record, Read and ReadToMark fetch one. ReadToMark exists because an
// update carries the whole record, so its content must be read before the status can change.
enum class Step { FileInfo, Read, Free, ReadToMark, MarkRead };
struct Request {
  Step step;
  UINT32 record;  // from 0
  HNetText hNetText;
  SimSmsInfo sms;  // what a MarkRead writes
};

// One request is with the card at a time; the rest wait in the queue. Load, Delete and MarkRead
// queue work and call Next, the card's reply enters through Answered, Done acts on it, and Next
// sends the following request.
struct Inbox {
  HSIM hSim = INVALID_HOBJ;
  std::deque<Request>* requests = nullptr;
  bool busy = false;  // a request is with the card
  Request current{};
  bool loading = false, loadAgain = false;
  UINT32 records = 0;
  UINT32 messages = 0;  // read in this load
};
Inbox gInbox;

// The queue is made on first use and kept for the life of the program; CardGone empties it but
// does not delete it.
std::deque<Request>& Requests() {
  if (gInbox.requests == nullptr) gInbox.requests = new std::deque<Request>();
  return *gInbox.requests;
}

void Answered(UINT8 eventStatus, UINT8 eventType, void* pData, UINT32 dataLen);

// The session opens on first need and is kept until CardGone drops the handle. Answered is
// registered here as the receiver of the card's replies.
bool Session() {
  if (gInbox.hSim == INVALID_HOBJ) gInbox.hSim = SimOpen(Answered);
  return gInbox.hSim != INVALID_HOBJ;
}

SimReadFileReqData RecordRead(UINT32 record) {
  SimReadFileReqData r{};
  r.fileID = SIM_EFILE_SMS;
  r.fileType = SIM_FTYPE_LINEAR_FIXED;
  // Requests count records from 0, the card from 1: record 0 here is index 1 there.
  r.recordIndex = record + 1;
  r.recordMode = SIM_RECORD_ABSOLUTE;
  r.dataLen = kRecordBytes;
  return r;
}

// The caller owns the returned block and must free it; null means there was no memory.
SimUpdateFileReqData* RecordUpdate(UINT32 record, const SimSmsInfo& sms) {
  auto* u = static_cast<SimUpdateFileReqData*>(MemAlloc(sizeof(SimUpdateFileReqData)));
  if (u == nullptr) return nullptr;
  std::memset(u, 0, sizeof *u);
  u->fileID = SIM_EFILE_SMS;
  u->fileType = SIM_FTYPE_LINEAR_FIXED;
  u->recordIndex = record + 1;
  u->recordMode = SIM_RECORD_ABSOLUTE;
  u->dataLen = kRecordBytes;
  u->fileData.sms = sms;
  return u;
}

BOOL Issue(const Request& q) {
  switch (q.step) {
    case Step::FileInfo:
      return SimGetFileInfo(gInbox.hSim, SIM_EFILE_SMS);
    case Step::Read:
    case Step::ReadToMark: {
      const SimReadFileReqData r = RecordRead(q.record);
      return SimReadFile(gInbox.hSim, &r);
    }
    case Step::Free:
    case Step::MarkRead: {
      // Freeing a record means writing it back zeroed, so bUsed is false and a later load skips
      // it.
      SimSmsInfo free{};
      SimUpdateFileReqData* u = RecordUpdate(q.record, q.step == Step::Free ? free : q.sms);
      const BOOL ok = u != nullptr && SimUpdateFile(gInbox.hSim, u);
      if (u != nullptr) MemFree(u);
      return ok;
    }
  }
  return FALSE;
}

// q usually refers to gInbox.current itself, which a nested Next overwrites. Done must therefore
// not use q after LoadEnded, which can start a new load.
void Done(const Request& q, BOOL ok, const void* pData);

// The next request to the card, when none is with it.
void Next() {
  // A refused request is finished through Done and the loop tries the next, so a refusal does not
  // stall the queue. Done may re-enter Next through LoadEnded and Load; if that call sends a
  // request, busy is set and this loop stops.
  while (!gInbox.busy && !Requests().empty()) {
    gInbox.current = Requests().front();
    Requests().pop_front();
    if (Issue(gInbox.current)) {
      gInbox.busy = true;
      return;
    }
    Done(gInbox.current, FALSE, nullptr);
  }
}

void LoadEnded() {
  // Cleared before the Load below, which would otherwise only set loadAgain once more and return.
  gInbox.loading = false;
  SysDebugPrintf(INBOX_DBG, "SimInbox: %u message(s) on the card\n", (unsigned)gInbox.messages);
  TapiDeliverEvent(TAPI_NETTEXT_SMS, TAPI_EVENT_NETTEXT_SIM_REFRESH, gInbox.messages, 0);
  if (gInbox.loadAgain) {
    gInbox.loadAgain = false;
    Load();
  }
}

// What an answer (or a request the device refused: ok FALSE, no data) means.
void Done(const Request& q, BOOL ok, const void* pData) {
  switch (q.step) {
    case Step::FileInfo: {
      const SimFileInfo* info = static_cast<const SimFileInfo*>(pData);
      // Records of another length count as none, since the requests and the decoder assume
      // kRecordBytes. The check also keeps the divisor from being zero. Without a record count the
      // file size gives it: a file ten records long yields 10.
      gInbox.records =
          ok && info != nullptr && info->recordLen == kRecordBytes
              ? (info->recordCount != 0 ? info->recordCount : info->fileSize / info->recordLen)
              : 0;
      TapiSvcSetSimMessageRecords(static_cast<INT32>(gInbox.records));
      for (UINT32 i = 0; i < gInbox.records; ++i) Requests().push_back({Step::Read, i, -1, {}});
      // With no records there is no last Read to end the load, so it ends here; otherwise loading
      // would stay set and later loads would only be noted.
      if (gInbox.records == 0) LoadEnded();
      break;
    }
    case Step::Read: {
      const SimReadFileCnfData* cnf = static_cast<const SimReadFileCnfData*>(pData);
      if (ok && cnf != nullptr && cnf->fileData.sms.bUsed) {
        // The device delivers the status byte apart from the rest; DecodeRecord wants them joined
        // as they lie on the card.
        UINT8 raw[kRecordBytes];
        raw[0] = cnf->fileData.sms.msgStatus;
        std::memcpy(raw + 1, cnf->fileData.sms.remainder, SIM_SMS_REMAINDER_SIZE);
        TapiNetText* m = static_cast<TapiNetText*>(MemAlloc(sizeof(TapiNetText)));
        if (m != nullptr && DecodeRecord(raw, sizeof raw, m) &&
            TapiSvcAddSimMessage(static_cast<INT32>(q.record), *m) != -1)
          ++gInbox.messages;
        if (m != nullptr) MemFree(m);
      }
      // Reads are queued in ascending order, so the highest record is the last: with 10 records,
      // record 9 ends the load. This stands outside the test above so that a failed or empty last
      // record ends it too.
      if (q.record + 1 >= gInbox.records) LoadEnded();
      break;
    }
    case Step::Free:
      // The stored message goes only after the card confirmed the write, so the store does not
      // lose a message the card still holds.
      if (ok)
        TapiDeleteNetText(q.hNetText);
      else
        SysDebugPrintf(INBOX_DBG, "SimInbox: record %u not freed\n", (unsigned)q.record);
      break;
    case Step::ReadToMark: {
      const SimReadFileCnfData* cnf = static_cast<const SimReadFileCnfData*>(pData);
      if (ok && cnf != nullptr && cnf->fileData.sms.bUsed) {
        Request w{Step::MarkRead, q.record, q.hNetText, cnf->fileData.sms};
        w.sms.msgStatus = kStatusRead;
        w.sms.bOnlyStatusByte = FALSE;
        // Put at the front so that the write directly follows its read. Behind a waiting Free of
        // the same record it would write the old message back into the freed record.
        Requests().push_front(w);
      }
      break;
    }
    case Step::MarkRead:
      if (ok) TapiSetNetTextStatus(q.hNetText, TAPI_NETTEXT_STATUS_READ);
      break;
  }
}

void Answered(UINT8 eventStatus, UINT8 eventType, void* pData, UINT32) {
  const bool answer = eventType == SIM_EVENT_FILE_INFO || eventType == SIM_EVENT_READ_FILE ||
                      eventType == SIM_EVENT_UPDATE_FILE;
  if (answer && gInbox.busy) {
    // Cleared before Done, because a load started from there must be able to send its first
    // request.
    gInbox.busy = false;
    Done(gInbox.current, eventStatus == SIM_OK, pData);
  }
  // Freed only after Done, which reads the answer through this pointer. Events that answer no
  // request are freed here as well.
  if (pData != nullptr) MemFree(pData);
  Next();
}

// ---- The transfer unit ----

struct Reader {
  const UINT8* p;
  UINT32 n;
  UINT32 at;
  bool ok;
  UINT8 U8() {
    if (at >= n) {
      ok = false;
      return 0;
    }
    return p[at++];
  }
};

// Semi-octet digits of `octets` octets into an address record; the
// characters beyond its field are dropped.
void ReadDigits(Reader& r, UINT32 octets, UINT32 digits, UINT8 toa, TapiNetTextAddressInfo* a) {
  UINT32 k = 0;
  for (UINT32 i = 0; i < octets; ++i) {
    const UINT8 o = r.U8();
    for (int half = 0; half < 2; ++half) {
      // The low half comes first: octet 0x21 gives "12". 0xF is the filler that completes an odd
      // count, and 10 to 14 map to *, #, a, b and c.
      const UINT8 d = half == 0 ? (o & 0xF) : (o >> 4);
      if (d == 0xF || k >= digits || k + 1 >= sizeof a->szAddress) continue;
      a->szAddress[k++] = d < 10 ? static_cast<char>('0' + d) : "*#abc"[d - 10];
    }
  }
  a->szAddress[k] = 0;
  a->length = static_cast<UINT8>(k);
  a->ton = (toa >> 4) & 7;
  a->npi = toa & 0xF;
}

// The tens digit is in the low half: 0x42 becomes 2 * 10 + 4 = 24.
UINT8 Bcd(UINT8 swapped) { return static_cast<UINT8>((swapped & 0xF) * 10 + (swapped >> 4)); }

TapiTime_t TimeStamp(const UINT8 s[7]) {
  TmDateTime dt{};
  const int y = Bcd(s[0]);
  // Two-digit years pivot at 30: 24 is 2024, 30 is 2030, 31 is 1931.
  dt.year = y <= 30 ? 2000 + y : 1900 + y;
  dt.month = Bcd(s[1]);
  dt.day = Bcd(s[2]);
  dt.hour = Bcd(s[3]);
  dt.minute = Bcd(s[4]);
  dt.second = Bcd(s[5]);
  if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour > 23 ||
      dt.minute > 59 || dt.second > 59)
    return 0;
  return static_cast<TapiTime_t>(TmDateTimeToSeconds(&dt) - kSecondsFrom1900To1970);
}

// The header's information elements (identifier, length, data).
void ReadHeader(const UINT8* udh, UINT32 len, TapiNetText* t) {
  t->header.bUDHI = TRUE;
  UINT32 at = 0;
  while (at + 2 <= len && t->nUDH < TAPI_NETTEXT_UDH_MAX) {
    TapiNetTextUDHInfo& e = t->pUDHInfo[t->nUDH++];
    e.type = udh[at];
    // An element claiming more than is left is cut to the remainder. The loop condition guarantees
    // two octets here, so the subtraction cannot wrap.
    const UINT32 n = udh[at + 1] < len - at - 2 ? udh[at + 1] : len - at - 2;
    e.length = static_cast<UINT8>(n);
    std::memcpy(e.data, udh + at + 2, n);
    if (e.type == TAPI_NETTEXT_UDH_CONCAT_8 && n >= 1) t->header.msgRef = e.data[0];
    at += 2 + n;
  }
}

}  // namespace

BOOL DecodeRecord(const UINT8* record, UINT32 length, TapiNetText* t) {
  if (record == nullptr || length < 2 || t == nullptr) return FALSE;
  const UINT8 status = record[0] & 7;
  if (status != kStatusRead && status != kStatusUnread) return FALSE;
  std::memset(t, 0, sizeof *t);
  Reader r{record + 1, length - 1, 0, true};
  TapiNetTextHeader& h = t->header;
  const UINT8 scaLen = r.U8();
  if (scaLen > 0) {
    const UINT8 toa = r.U8();
    // The service centre's length counts octets including the type octet: 7 means 6 octets, up to
    // 12 digits. The sender's length below counts digits instead: 11 digits take 6 octets.
    ReadDigits(r, scaLen - 1u, 2u * (scaLen - 1u), toa, &h.scAddress);
  }
  const UINT8 fo = r.U8();
  if ((fo & 3) != 0) return FALSE;  // not an SMS-DELIVER
  const UINT8 digits = r.U8();
  const UINT8 toa = r.U8();
  ReadDigits(r, (digits + 1u) / 2u, digits, toa, &h.origAddress);
  h.pid = r.U8();
  const UINT8 dcs = r.U8();
  UINT8 scts[7];
  for (UINT8& b : scts) b = r.U8();
  const UINT8 udl = r.U8();
  // Covers the fields read so far; the user data is checked separately below, once its size is
  // known.
  if (!r.ok) return FALSE;
  // The coding scheme (TS 23.038): the alphabet and the class.
  UINT8 alphabet = 0;
  int cls = -1;
  if ((dcs & 0xC0) == 0x00) {
    // Bits 2 and 3 pick the alphabet: 0x08 gives 2 (UCS2), 0x11 gives 0 (7-bit) with class 1. In
    // the 0xF0 group, 0xF5 gives 1 (8-bit) with class 1.
    alphabet = (dcs >> 2) & 3;
    if (dcs & 0x10) cls = dcs & 3;
  } else if ((dcs & 0xF0) == 0xF0) {
    alphabet = (dcs & 0x04) ? 1 : 0;
    cls = dcs & 3;
  } else if ((dcs & 0xF0) == 0xE0) {
    alphabet = 2;
  }
  if (alphabet == 3) alphabet = 0;
  h.dcs.alphabetType = static_cast<TapiNetTextAlphabetType>(alphabet);
  h.dcs.classType = cls >= 0 ? static_cast<TapiNetTextClassType>(cls) : TAPI_NETTEXT_CLASS_NONE;
  h.dcs.bMsgClassSet = cls >= 0;
  h.bReply = (fo & 0x80) != 0;
  h.bStatusReport = (fo & 0x20) != 0;
  h.tmTime = TimeStamp(scts);
  h.msgStatus = status == kStatusRead ? TAPI_NETTEXT_STATUS_READ : TAPI_NETTEXT_STATUS_UNREAD;
  const bool septets = alphabet == 0;
  // The length counts septets for 7-bit text and octets otherwise: 160 septets fill (1120 + 7) / 8
  // = 140 octets.
  const UINT32 octets = septets ? (udl * 7u + 7u) / 8u : udl;
  if (octets > r.n - r.at) return FALSE;
  const UINT8* ud = r.p + r.at;
  UINT32 headerOctets = 0;
  if ((fo & 0x40) != 0 && octets > 0) {
    headerOctets = ud[0] + 1u;
    if (headerOctets > octets) return FALSE;
    ReadHeader(ud + 1, headerOctets - 1, t);
  }
  UINT32 n = 0;
  if (septets) {
    // Text after a header starts on a septet boundary. A 6-octet header takes 48 bits, so (48 + 6)
    // / 7 = 7 septets are skipped and the text starts at bit 49.
    const UINT32 skip = (headerOctets * 8u + 6u) / 7u;
    for (UINT32 i = skip; i < udl && n < sizeof t->szData - 1; ++i) {
      const UINT32 bit = i * 7u;
      unsigned v = ud[bit / 8] >> (bit % 8);
      // A septet starting at bit 0 or 1 of an octet lies wholly in it; a later start takes its
      // upper bits from the next octet. Septet 1 starts at bit 7: one bit from octet 0, six from
      // octet 1.
      if (bit % 8 > 1 && bit / 8 + 1 < octets)
        v |= static_cast<unsigned>(ud[bit / 8 + 1]) << (8 - bit % 8);
      t->szData[n++] = static_cast<UINT8>(v & 0x7F);
    }
  } else {
    for (UINT32 i = headerOctets; i < octets && n < sizeof t->szData - 1; ++i)
      t->szData[n++] = ud[i];
  }
  // The text loops stop one byte short of the buffer, so the zero left by the memset terminates
  // the text.
  t->msgLength = static_cast<UINT8>(n);
  t->msgType = TAPI_NETTEXT_MSG_RCV_MSG_SIM;
  return TRUE;
}

void Load() {
  if (!Session()) {
    SysDebugPrintf(INBOX_DBG, "SimInbox: no SIM session\n");
    return;
  }
  if (gInbox.loading) {
    // However many calls arrive during a load, they lead to one further load, begun by LoadEnded.
    gInbox.loadAgain = true;
    return;
  }
  gInbox.loading = true;
  gInbox.messages = 0;
  Requests().push_back({Step::FileInfo, 0, -1, {}});
  Next();
}

void CardGone() {
  // What was asked of the card that went gets no answer: the requests go
  // with it, and the next load opens the session again, which takes the
  // outstanding request's mark off it.
  Requests().clear();
  // With busy cleared, a late answer is freed by Answered but not acted on while no new request is
  // out.
  gInbox.busy = gInbox.loading = gInbox.loadAgain = false;
  gInbox.hSim = INVALID_HOBJ;
  TapiSvcForgetSimMessages();
  TapiDeliverEvent(TAPI_NETTEXT_SMS, TAPI_EVENT_NETTEXT_SIM_REFRESH, 0, 0);
}

BOOL Delete(HNetText hNetText) {
  TapiNetTextWhole* whole = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  if (whole == nullptr) return FALSE;
  const BOOL found = TapiGetNetTextWhole(hNetText, whole);
  // Each stored part of a long message is handled by itself. A part on the card waits for its
  // record to be freed; a part without a record is deleted at once. The result tells whether the
  // message was found, not whether the card has finished.
  for (UINT8 i = 0; found && i < whole->storedParts; ++i) {
    const HNetText part = whole->hParts[i];
    const INT32 record = TapiSvcSimRecordOf(part);
    if (record >= 0 && Session())
      Requests().push_back({Step::Free, static_cast<UINT32>(record), part, {}});
    else if (record < 0)
      TapiDeleteNetText(part);
  }
  MemFree(whole);
  Next();
  return found;
}

void MarkRead(HNetText hNetText) {
  TapiNetTextWhole* whole = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  TapiNetText* part = static_cast<TapiNetText*>(MemAlloc(sizeof(TapiNetText)));
  if (whole != nullptr && part != nullptr && TapiGetNetTextWhole(hNetText, whole)) {
    for (UINT8 i = 0; i < whole->storedParts; ++i) {
      const HNetText h = whole->hParts[i];
      const INT32 record = TapiSvcSimRecordOf(h);
      // The part is looked up as a SIM message first, then as an ordinary received one. Parts
      // already read are skipped, which spares the card a needless write.
      const BOOL unread = (TapiGetNetTextInfo(TAPI_NETTEXT_MSG_RCV_MSG_SIM, h, part) ||
                           TapiGetNetTextInfo(TAPI_NETTEXT_MSG_RCV_MSG, h, part)) &&
                          part->header.msgStatus == TAPI_NETTEXT_STATUS_UNREAD;
      if (!unread) continue;
      if (record >= 0 && Session())
        Requests().push_back({Step::ReadToMark, static_cast<UINT32>(record), h, {}});
      else if (record < 0)
        TapiSetNetTextStatus(h, TAPI_NETTEXT_STATUS_READ);
    }
  }
  if (whole != nullptr) MemFree(whole);
  if (part != nullptr) MemFree(part);
  Next();
}

}  // namespace appsinbox
