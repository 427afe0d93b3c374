// Short messages and cell broadcast of the simulated network (SmsApi.h,
// SimNet.h): submissions with their scripted result, received messages
// decoded from their transfer units as the baseband does (3GPP TS 23.040:
// SMS-DELIVER and SMS-STATUS-REPORT with the coding scheme of TS 23.038),
// the acknowledgements the phone sends, the broadcast channels and pages,
// and the GSM 7-bit packers.
//
// Transfer units come from tests and are outside input: every field is
// checked against the unit's length and the record's sizes; a unit that
// does not decode is not delivered.
//
// Relies on the model's schedule (SimNetInternal.h) and the SIM card model.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SimNetInternal.h"

namespace {

// Null until the first accepted submission creates it, so readers test the pointer before using
// it.
std::vector<SimNetSubmission>* gSubmissions;
std::vector<std::string>* gAcks;
// The scripted result stays in force for later submissions until SimNetSetSubmitResult changes it;
// sending a message does not use it up.
SmsSubmitRspType_t gSubmitType = SMS_SUBMIT_RSP_TYPE_SUBMIT;
UInt16 gSubmitCause = MN_SMS_RP_ACK;
// Pages pass when receiving is on and either gCbAll is set or the page's identifier is in
// gCbChannels.
bool gCbReceiving = false, gCbAll = false;
std::vector<UInt16> gCbChannels;

// Indexed by the enumerator's value, so the order of the names must follow SmsMti_t, and that of
// the next table SmsAckType_t.
constexpr const char* kMtiNames[] = {"DELIVER", "SUBMIT", "STATUS_REPORT"};
constexpr const char* kAckNames[] = {"SUCCESS", "ERROR", "MEM_EXCEEDED", "PROTOCOL_ERROR"};

// Reads octets of a transfer unit with bounds.
struct Reader {
  const UInt8* p;
  size_t n;
  size_t at = 0;
  // Once false it stays false, and Has and Take then refuse as well. A caller can therefore read
  // several octets in a row and check once at the end.
  bool ok = true;
  // Reading past the end gives 0, which is also a legal field value; the caller has to look at ok
  // to tell the two apart.
  UInt8 Get() {
    if (at >= n) {
      ok = false;
      return 0;
    }
    return p[at++];
  }
  bool Has(size_t k) const { return ok && at + k <= n; }
  // Copies the next k octets; false, with nothing copied, when fewer are
  // left.
  bool Take(UInt8* out, size_t k) {
    if (!Has(k)) return false;
    std::memcpy(out, p + at, k);
    at += k;
    return true;
  }
};

// An address field: digit count, type of address, semi-octets.
bool ReadAddress(Reader& r, SmsAddress_t* a) {
  UInt8 digits = r.Get();
  UInt8 toa = r.Get();
  // The length field counts semi-octets, so an odd count rounds up: 11 digits occupy 6 octets.
  size_t octets = (digits + 1u) / 2u;
  // Requiring digits to be smaller than the buffer leaves room for the terminator. It covers the
  // alphanumeric branch too, since the octets are at most as many as the digits.
  if (!r.Has(octets) || digits >= sizeof a->Number) return false;
  a->TypeOfAddress = toa;
  size_t k = 0;
  // Bits 4 to 6 of the type of address hold the type of number; 101 marks an alphanumeric address.
  if ((toa & 0x70) == 0x50) {
    // An alphanumeric originator is handed on as its octets.
    for (size_t i = 0; i < octets; ++i) a->Number[k++] = static_cast<char>(r.Get());
  } else {
    for (size_t i = 0; i < octets; ++i) {
      UInt8 o = r.Get();
      // The low nibble comes first, so octets 0x21 0x43 read as "1234". With an odd digit count
      // the test of k stops before the filler in the last high nibble.
      for (int half = 0; half < 2 && k < digits; ++half) {
        UInt8 d = half == 0 ? (o & 0xF) : (o >> 4);
        // 0xF is filler, not a digit. Skipping it also keeps the index into the five-character
        // string below within 0 to 4.
        if (d == 0xF) continue;
        a->Number[k++] = d < 10 ? static_cast<char>('0' + d) : "*#abc"[d - 10];
      }
    }
  }
  a->Number[k] = 0;
  return r.ok;
}

// The service-centre address in front of a PDU: its octet count, type of
// address and semi-octets.
bool ReadSca(Reader& r, SmsAddress_t* a) {
  UInt8 len = r.Get();
  // Length 0 means that no service-centre address is given; the record keeps the zeros its caller
  // put there.
  if (len == 0) return r.ok;
  // Unlike an address field, this length counts octets and includes the type of address. The limit
  // of 11 leaves 10 octets of digits, at most 20 characters.
  if (!r.Has(len) || len > 11) return false;
  UInt8 toa = r.Get();
  a->TypeOfAddress = toa;
  size_t k = 0;
  // Starts at 1 because the type of address, already read, is the first of the counted octets.
  for (int i = 1; i < len; ++i) {
    UInt8 o = r.Get();
    for (int half = 0; half < 2; ++half) {
      UInt8 d = half == 0 ? (o & 0xF) : (o >> 4);
      if (d == 0xF) continue;
      a->Number[k++] = d < 10 ? static_cast<char>('0' + d) : '*';
    }
  }
  a->Number[k] = 0;
  return r.ok;
}

// A time stamp: semi-octets (units first) become BCD bytes with the tens
// in the high nibble; the zone becomes signed quarter hours.
bool ReadTime(Reader& r, SmsAbsTime_t* t) {
  UInt8 f[7];
  if (!r.Take(f, sizeof f)) return false;
  // The wire has the units in the high nibble: the year 24 arrives as 0x42 and is stored as 0x24.
  auto swap = [](UInt8 b) { return static_cast<UInt8>((b << 4) | (b >> 4)); };
  t->years = swap(f[0]);
  t->months = swap(f[1]);
  t->days = swap(f[2]);
  t->hours = swap(f[3]);
  t->minutes = swap(f[4]);
  t->seconds = swap(f[5]);
  UInt8 z = f[6];
  // Bit 3 is the sign, so only three bits of the tens digit count. 0x80 gives 8 quarters, two
  // hours ahead; 0x8A gives 2 * 10 + 8 = 28 with the sign set, hence -28, seven hours behind.
  int quarters = ((z & 0x07) * 10) + (z >> 4);
  t->time_zone = static_cast<Int8>((z & 0x08) ? -quarters : quarters);
  return true;
}

// Splits the coding scheme octet by its high nibble. Fields that a group does not define stay 0,
// except the class. ReadUserData depends on MsgAlphabet and Compression to choose between septets
// and octets.
SmsDcs_t DecodeDcs(UInt8 dcs) {
  SmsDcs_t d{};
  d.DcsRaw = dcs;
  // 255 stands for no message class, because 0 is a real class.
  d.MsgClass = 255;
  UInt8 group = dcs >> 4;
  if (group <= 7) {  // general data coding, 01xx automatic deletion
    d.CodingGrp = group >= 4 ? SMS_CODING_AUTO_DELETION : SMS_CODING_GENERAL;
    d.Compression = (dcs & 0x20) ? 1 : 0;
    // The class bits mean something only when bit 4 is set: 0x11 gives class 1, while 0x01 leaves
    // 255.
    if (dcs & 0x10) d.MsgClass = dcs & 3;
    UInt8 a = (dcs >> 2) & 3;
    // Alphabet value 3 is reserved and is read as the default alphabet; 0x08 gives 2, which is
    // UCS2.
    d.MsgAlphabet = a == 3 ? 0 : a;
  } else if (group >= 0xC && group <= 0xE) {  // message waiting
    d.CodingGrp = group == 0xC   ? SMS_CODING_WAITING_DISCARD
                  : group == 0xD ? SMS_CODING_WAITING_STORE
                                 : SMS_CODING_WAITING_STORE_UCS2;
    // For example 0xC8 is in the discard group with the indication active and type 0; 0xC0 turns
    // the same indication off.
    d.IndActive = (dcs & 0x08) ? 1 : 0;
    d.IndType = dcs & 3;
    d.MsgAlphabet = group == 0xE ? 2 : 0;
  } else if (group == 0xF) {  // data coding and class
    d.CodingGrp = SMS_CODING_CLASS;
    d.MsgClass = dcs & 3;
    // Here a single bit selects the alphabet: 0xF5 is 8-bit data of class 1.
    d.MsgAlphabet = (dcs & 0x04) ? 1 : 0;
  } else {  // reserved groups: read as default alphabet
    d.CodingGrp = SMS_CODING_GENERAL;
  }
  return d;
}

// The user data: the header's elements and the text, as the baseband
// hands them on (7-bit text unpacked, one character a byte).
bool ReadUserData(Reader& r, bool udhi, const SmsDcs_t& dcs, SmsSimMsg_t* m, size_t pduStart) {
  // The length counts septets for uncompressed 7-bit text and octets otherwise, which is why the
  // coding scheme must be decoded before this is called. pduStart is the offset of the reader's
  // first octet within m->PDU.
  UInt8 udl = r.Get();
  if (!r.ok) return false;
  bool septets = dcs.MsgAlphabet == 0 && !dcs.Compression;
  // Rounds up to whole octets: 160 septets take 140 octets, and the largest length, 255, takes
  // 224.
  size_t octets = septets ? (udl * 7u + 7u) / 8u : udl;
  if (!r.Has(octets)) return false;
  const UInt8* ud = r.p + r.at;
  size_t headerOctets = 0;
  if (udhi && octets > 0) {
    UInt8 udhl = ud[0];
    // The header length octet does not count itself, so the header needs one octet more than it
    // says.
    if (static_cast<size_t>(udhl) + 1 > octets) return false;
    m->udhLen = udhl;
    // Points past the header length octet, into the record's own PDU. r.at still stands at the
    // start of the user data, so it must not be advanced before this line.
    m->udhData = m->PDU + pduStart + r.at + 1;
    headerOctets = udhl + 1u;
  }
  if (septets) {
    // 224 octets unpack to exactly 256 septets, the most that a length octet can lead to; a
    // smaller buffer would overflow.
    UInt8 all[256] = {};
    UInt16 count = UTIL_7To8bit(all, ud, static_cast<UInt16>(octets));
    // The last octet's padding can look like one more character: 7 septets fill 7 octets, which
    // unpack to 8.
    if (count > udl) count = udl;
    // Text starts on the next septet boundary after the header. A header length of 5 makes 6
    // octets or 48 bits, so (48 + 6) / 7 = 7 septets are skipped, the last including one fill bit.
    size_t skip = (headerOctets * 8 + 6) / 7;
    size_t text = count > skip ? count - skip : 0;
    if (text > sizeof m->text_data) text = sizeof m->text_data;
    // The whole field was unpacked from its first bit, header included, so the text keeps its
    // septet alignment. When the header takes up everything, text is 0 and nothing is copied.
    std::memcpy(m->text_data, all + (count > skip ? skip : count), text);
    m->textLen = static_cast<UInt16>(text);
  } else {
    size_t text = octets - headerOctets;
    if (text > sizeof m->text_data) text = sizeof m->text_data;
    std::memcpy(m->text_data, ud + headerOctets, text);
    m->textLen = static_cast<UInt16>(text);
  }
  r.at += octets;
  return true;
}

std::vector<std::string>& Acks() {
  if (gAcks == nullptr) gAcks = new std::vector<std::string>();
  return *gAcks;
}

// The decoded record lives in a message block of its own: udhData points
// into its PDU, so it is made in place.
void DeliverDecoded(MsgType_t msgType, std::shared_ptr<SmsSimMsg_t> rec, UInt32 afterMs) {
  // The shared pointer keeps the decoded record alive until the scheduled moment, after the
  // function that decoded it has returned.
  simnet::After(afterMs, [msgType, rec] {
    InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(msgType, sizeof(SmsSimMsg_t));
    if (msg == nullptr) return;
    SmsSimMsg_t* m = static_cast<SmsSimMsg_t*>(msg->dataBuf);
    std::memcpy(m, rec.get(), sizeof *m);
    // The copied pointer still refers to the temporary record, which goes away with this callback.
    // Its offset is applied to the new block's PDU; without a header it stays null.
    if (rec->udhData != nullptr) m->udhData = m->PDU + (rec->udhData - rec->PDU);
    SimModemBroadcast(msg);
  });
}

}  // namespace

// ---- Scripting ----------------------------------------------------------------------------------

std::vector<SimNetSubmission> SimNetSubmissions() {
  return gSubmissions != nullptr ? *gSubmissions : std::vector<SimNetSubmission>();
}

void SimNetSetSubmitResult(SmsSubmitRspType_t type, UInt16 cause) {
  gSubmitType = type;
  gSubmitCause = cause;
}

// Decodes the unit at the time of the call and schedules just the finished record. A false result
// therefore means that nothing was scheduled.
bool SimNetDeliverSms(const std::vector<UInt8>& pdu, UInt16 recNo, UInt32 afterMs,
                      MsgType_t msgType) {
  if (pdu.empty() || pdu.size() > SMS_PDU_SIZE) return false;
  auto m = std::make_shared<SmsSimMsg_t>();
  std::memset(m.get(), 0, sizeof *m);
  // The reader works on this copy and not on the caller's vector, because udhData has to point
  // into the record itself.
  std::memcpy(m->PDU, pdu.data(), pdu.size());
  m->pduSize = static_cast<UInt16>(pdu.size());
  Reader r{m->PDU, pdu.size()};
  SmsRxParam_t& rx = m->msgParam.rx;
  if (!ReadSca(r, &rx.ServCenterAddress)) return false;
  size_t tpduStart = r.at;
  UInt8 fo = r.Get();
  if ((fo & 3) != 0) return false;  // not an SMS-DELIVER
  if (!ReadAddress(r, &m->daoaAddress)) return false;
  rx.procId = r.Get();
  // Neither of these two reads is checked here: a read past the end clears ok, and ReadTime then
  // fails.
  rx.codingScheme = DecodeDcs(r.Get());
  if (!ReadTime(r, &rx.srvCenterTime.absolute)) return false;
  rx.fo = fo;
  // The bit is inverted on the wire: a cleared bit says that more messages are waiting at the
  // service centre.
  rx.moreMsgFlag = (fo & 0x04) ? 0 : 1;
  rx.statusReportInd = (fo & 0x20) ? 1 : 0;
  rx.usrDataHeaderInd = (fo & 0x40) ? 1 : 0;
  rx.replyPath = (fo & 0x80) ? 1 : 0;
  // Counts from the start of the transfer unit, without the service-centre address. Passing
  // tpduStart along lets ReadUserData turn its position back into an offset within the PDU.
  Reader ud{m->PDU + tpduStart, pdu.size() - tpduStart, r.at - tpduStart};
  if (!ReadUserData(ud, rx.usrDataHeaderInd, rx.codingScheme, m.get(), tpduStart)) return false;
  m->msgTypeInd = SMS_DELIVER;
  m->rec_no = recNo;
  m->status = SIMSMSMESGSTATUS_UNREAD;
  DeliverDecoded(msgType, m, afterMs);
  return true;
}

bool SimNetDeliverStatusReport(const std::vector<UInt8>& pdu, UInt32 afterMs) {
  if (pdu.empty() || pdu.size() > SMS_PDU_SIZE) return false;
  auto m = std::make_shared<SmsSimMsg_t>();
  std::memset(m.get(), 0, sizeof *m);
  std::memcpy(m->PDU, pdu.data(), pdu.size());
  m->pduSize = static_cast<UInt16>(pdu.size());
  Reader r{m->PDU, pdu.size()};
  // Parsed to find where the transfer unit begins; its content is not put in the record.
  SmsAddress_t sca{};
  if (!ReadSca(r, &sca)) return false;
  size_t tpduStart = r.at;
  SmsSrParam_t& sr = m->msgParam.sr;
  UInt8 fo = r.Get();
  if ((fo & 3) != 2) return false;  // not an SMS-STATUS-REPORT
  sr.fo = fo;
  sr.msgRefNum = r.Get();
  if (!ReadAddress(r, &m->daoaAddress)) return false;
  if (!ReadTime(r, &sr.srvCenterTime.absolute) || !ReadTime(r, &sr.discardTime.absolute))
    return false;
  sr.status = r.Get();
  // A missing status would read as 0, a valid value, so the flag has to be checked before going
  // on.
  if (!r.ok) return false;
  // The parameter indicator and what follows it are optional; a report that ends after the status
  // is complete.
  if (r.Has(1)) {
    UInt8 pi = r.Get();
    sr.paramInd = pi & 7;
    if (pi & 1) sr.procId = r.Get();
    // If user data comes without a coding scheme, the zeroed one applies and the text is read as
    // 7-bit default alphabet.
    if (pi & 2) sr.codingScheme = DecodeDcs(r.Get());
    if (pi & 4) {
      Reader ud{m->PDU + tpduStart, pdu.size() - tpduStart, r.at - tpduStart};
      if (!ReadUserData(ud, (fo & 0x40) != 0, sr.codingScheme, m.get(), tpduStart)) return false;
    }
  }
  m->msgTypeInd = SMS_STATUS_REPORT;
  m->rec_no = 0xFFFF;
  DeliverDecoded(MSG_SMSSR_REPORT_IND, m, afterMs);
  return true;
}

std::vector<std::string> SimNetAcks() { return Acks(); }

void SimNetCellBroadcast(UInt16 msgId, UInt16 serial, UInt8 dcs, UInt8 pageNo, UInt8 pages,
                         const std::vector<UInt8>& octets, UInt32 afterMs) {
  SmsStoredSmsCb_t p{};
  p.Serial = serial;
  p.MsgId = msgId;
  p.Dcs = dcs;
  p.NbPages = pages;
  p.NoPage = pageNo;
  size_t n = octets.size() < sizeof p.Msg ? octets.size() : sizeof p.Msg;
  if (n != 0) std::memcpy(p.Msg, octets.data(), n);
  // Unused octets of a page are padding carriage returns (7-bit 0x0D packed).
  p.NoOctets = static_cast<UInt8>(n);
  // The filter runs when the page is due, not when it is scripted, so channels or reception
  // changed in the meantime count.
  simnet::After(afterMs, [p] {
    if (!gCbReceiving) return;
    bool listed = gCbAll;
    for (UInt16 c : gCbChannels) listed = listed || c == p.MsgId;
    if (listed) simnet::Broadcast(MSG_SMSCB_DATA_IND, &p, sizeof p);
  });
}

bool SimNetCbReceiving() { return gCbReceiving; }
std::vector<UInt16> SimNetCbChannels() { return gCbChannels; }

// ---- Client interface ---------------------------------------------------------------------------

Result_t SMS_SendSMSPduReq(UInt8 clientID, UInt8 length, const UInt8* tpdu,
                           const Sms_411Addr_t* sca) {
  simnet::Log("SMS_SendSMSPduReq %u %u sca=%d", static_cast<unsigned>(clientID),
              static_cast<unsigned>(length), sca != nullptr ? 1 : 0);
  if (tpdu == nullptr || length == 0) return RESULT_ERROR;
  SimNetSubmission s;
  s.tpdu.assign(tpdu, tpdu + length);
  if (sca != nullptr) {
    // The address length counts the type of address as well as the digits: a length of 7 copies
    // six octets of val. The limit keeps the loop inside val when the length is larger.
    size_t n = sca->len <= sizeof sca->val + 1 ? sca->len : sizeof sca->val + 1;
    s.sca.push_back(sca->len);
    s.sca.push_back(sca->toa);
    for (size_t i = 1; i < n; ++i) s.sca.push_back(sca->val[i - 1]);
  }
  if (gSubmissions == nullptr) gSubmissions = new std::vector<SimNetSubmission>();
  gSubmissions->push_back(s);
  // The result is fixed at submission; changing the script during the following second does not
  // affect this answer.
  SmsSubmitRspMsg_t rsp{gSubmitType, gSubmitCause};
  simnet::After(1000, [rsp] { simnet::Broadcast(MSG_SMS_SUBMIT_RSP, &rsp, sizeof rsp); });
  return RESULT_OK;
}

void SetSMSBearerPreference(SMS_BEARER_PREFERENCE_t preference) {
  simnet::Log("SetSMSBearerPreference %u", static_cast<unsigned>(preference));
}

void SMS_SendAckToNetwork(SmsMti_t msgType, SmsAckType_t ack) {
  // Values beyond the tables are recorded as "?" instead of indexing past their end. A usual entry
  // reads "DELIVER SUCCESS".
  std::string line = std::string(msgType <= SMS_STATUS_REPORT ? kMtiNames[msgType] : "?") + " " +
                     (ack <= SMS_ACK_PROTOCOL_ERROR ? kAckNames[ack] : "?");
  simnet::Log("SMS_SendAckToNetwork %s", line.c_str());
  Acks().push_back(line);
  simnet::SmscAck(msgType, ack);
}

UInt8 SMS_GetSmsMaxCapacity(UInt8 /*storage*/) { return simnet::SimSmsCapacity(); }

void SMS_GetSIMSMSCapacityExceededFlag(Boolean* flag) {
  if (flag != nullptr) *flag = false;
}

void MNSMS_SMMemAvailInd() {
  simnet::Log("MNSMS_SMMemAvailInd");
  simnet::SmscMemoryAvailable();
}

void SMS_SetSmsReadStatusChangeMode(UInt8 mode) {
  simnet::Log("SMS_SetSmsReadStatusChangeMode %u", static_cast<unsigned>(mode));
}

// Replaces the previous list instead of adding to it; a null list or a count of 0 leaves it empty.
// Entries past SMS_CB_CHANNEL_MAX are ignored.
Result_t SMS_AddCellBroadcastChnlReq(UInt8 clientID, const UInt16* list, UInt8 count) {
  std::string ids;
  gCbChannels.clear();
  for (UInt8 i = 0; list != nullptr && i < count && i < SMS_CB_CHANNEL_MAX; ++i) {
    gCbChannels.push_back(list[i]);
    if (i > 0) ids += ',';
    ids += std::to_string(list[i]);
  }
  simnet::Log("SMS_AddCellBroadcastChnlReq %u %s", static_cast<unsigned>(clientID), ids.c_str());
  return RESULT_OK;
}

void SMS_SetCBIgnoreDuplFlag(Boolean ignore) {
  simnet::Log("SMS_SetCBIgnoreDuplFlag %d", ignore ? 1 : 0);
}

Result_t SMS_CBAllowAllChnlReq(UInt8 clientID, Boolean all) {
  simnet::Log("SMS_CBAllowAllChnlReq %u %d", static_cast<unsigned>(clientID), all ? 1 : 0);
  // The channel list is left alone, so clearing this flag returns to the channels listed before.
  gCbAll = all;
  return RESULT_OK;
}

Result_t SMS_StartReceivingCellBroadcastReq(UInt8 clientID) {
  simnet::Log("SMS_StartReceivingCellBroadcastReq %u", static_cast<unsigned>(clientID));
  gCbReceiving = true;
  return RESULT_OK;
}

Result_t SMS_StopReceivingCellBroadcastReq(UInt8 clientID) {
  simnet::Log("SMS_StopReceivingCellBroadcastReq %u", static_cast<unsigned>(clientID));
  gCbReceiving = false;
  return RESULT_OK;
}

// Packs in place and returns the octet count, 7 for 8 characters. Writing cannot overtake reading,
// because seven bits come in for every eight that go out. "he", 0x68 0x65, gives 0xE8 first: the
// seven bits of h plus the lowest bit of e.
UInt16 UTIL_8To7bit(UInt8* buffer, UInt16 count) {
  if (buffer == nullptr) return 0;
  UInt16 out = 0;
  unsigned acc = 0, bits = 0;
  for (UInt16 i = 0; i < count; ++i) {
    acc |= static_cast<unsigned>(buffer[i] & 0x7F) << bits;
    bits += 7;
    while (bits >= 8) {
      buffer[out++] = static_cast<UInt8>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  // Leftover bits go out in a last octet whose upper bits are zero.
  if (bits > 0) buffer[out++] = static_cast<UInt8>(acc & 0xFF);
  return out;
}

// The output grows faster than the input is read, so the two buffers must not overlap and out
// needs room for octets * 8 / 7 characters. The result can be one more than was packed, as 7
// octets give 8; the caller trims it by the known length. Fewer than seven remaining bits are
// dropped.
UInt16 UTIL_7To8bit(UInt8* out, const UInt8* in, UInt16 octets) {
  if (out == nullptr || in == nullptr) return 0;
  UInt16 n = 0;
  unsigned acc = 0, bits = 0;
  for (UInt16 i = 0; i < octets; ++i) {
    acc |= static_cast<unsigned>(in[i]) << bits;
    bits += 8;
    while (bits >= 7) {
      out[n++] = static_cast<UInt8>(acc & 0x7F);
      acc >>= 7;
      bits -= 7;
    }
  }
  return n;
}
