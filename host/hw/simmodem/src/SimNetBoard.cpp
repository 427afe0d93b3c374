// The board's network (SimNetBoard.h): the model set up as the handset
// program runs it, the network-side steps of an input script scheduled on
// the model's task, the service centre that keeps the messages for the
// phone until the phone has taken them, and the SMS-DELIVER units of a
// message written with the GSM 7-bit alphabet (TS 23.040: one unit, or a
// concatenated message with an 8-bit reference).
//
// Relies on the model's schedule and families (SimNetInternal.h).
#include "simmodem/SimNetBoard.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "SimNetInternal.h"
#include "simmodem/GsmText.h"

namespace {

// The levels the baseband measures for the signal steps 0 to 5: what the
// network adaptation reads as 10, 20, 35, 50, 65 and 90 per cent.
constexpr UInt8 kSignalLevels[] = {0, 10, 17, 22, 27, 63};
constexpr UInt8 kBoardSignal = 5;
constexpr UInt32 kAlertMs = 1000;
constexpr UInt32 kNoAnswerMs = 30000;
constexpr UInt32 kUnreachableMs = 2000;
constexpr UInt32 kDetectMs = 500;

UInt8 gReference = 0;  // the last concatenation reference used

// The service centre: the units for the phone in the order they came, the
// first of them delivered and kept until the phone acknowledges it. The
// phone's answer decides what comes next: a success takes the unit off and
// the next follows; memory exceeded keeps every unit until the phone says
// it has room (TS 23.040's memory-capacity-exceeded flag); any other
// answer, or none, offers the unit again later. Nothing is delivered while
// the phone has no full service; a registration with it delivers what
// waits.
struct ServiceCentre {
  std::deque<std::vector<UInt8>> units;
  bool inFlight = false;        // the first unit was delivered, no answer yet
  bool memoryExceeded = false;  // the phone said it has no room
  bool retryDue = false;        // the first unit goes again after a wait
  UInt32 delivery = 0;          // count of deliveries, to match a timeout to its own
};
ServiceCentre* gCentre;

ServiceCentre& Centre() {
  if (gCentre == nullptr) gCentre = new ServiceCentre();
  return *gCentre;
}

void Deliver();

void OfferAgainLater() {
  ServiceCentre& c = Centre();
  if (c.retryDue) return;
  c.retryDue = true;
  simnet::After(SIMNET_SMS_RETRY_MS, [] {
    Centre().retryDue = false;
    Deliver();
  });
}

void Deliver() {
  ServiceCentre& c = Centre();
  if (c.units.empty() || c.inFlight || c.retryDue || c.memoryExceeded || !simnet::SmsReachable())
    return;
  if (!SimNetDeliverSms(c.units.front(), 0xFFFF, 1)) {
    c.units.pop_front();  // cannot happen for the units made here
    return Deliver();
  }
  c.inFlight = true;
  const UInt32 delivery = ++c.delivery;
  simnet::After(SIMNET_SMS_ANSWER_MS, [delivery] {
    ServiceCentre& c = Centre();
    if (!c.inFlight || c.delivery != delivery) return;
    c.inFlight = false;
    simnet::Log("short message not answered: offered again later");
    OfferAgainLater();
  });
}

// "+" and at most 20 digits, or digits alone: a number the address fields
// carry.
bool IsNumber(const std::string& n) {
  const size_t start = !n.empty() && n[0] == '+' ? 1 : 0;
  if (n.size() <= start || n.size() - start > 20) return false;
  for (size_t i = start; i < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') return false;
  return true;
}

// Semi-octets of a digit string, the first digit in the low nibble, an odd
// count filled with F.
void PutDigits(std::vector<UInt8>* out, const std::string& digits) {
  for (size_t i = 0; i < digits.size(); i += 2) {
    const UInt8 lo = static_cast<UInt8>(digits[i] - '0');
    const UInt8 hi = i + 1 < digits.size() ? static_cast<UInt8>(digits[i + 1] - '0') : 0xF;
    out->push_back(static_cast<UInt8>(hi << 4 | lo));
  }
}

UInt8 Bcd(int v) { return static_cast<UInt8>((v % 10) << 4 | (v / 10 % 10)); }

// One SMS-DELIVER with the service centre in front; `part` is 0 for a
// message of one unit, else the part number (1 up) of `parts`.
std::vector<UInt8> DeliverPdu(const std::string& originator, const uint8_t* septets, size_t count,
                              const SimNetTime& t, UInt8 reference, int part, int parts) {
  std::vector<UInt8> pdu;
  const std::string sc = SIMNET_BOARD_SERVICE_CENTRE + 1;  // without its "+"
  pdu.push_back(static_cast<UInt8>(1 + (sc.size() + 1) / 2));
  pdu.push_back(0x91);
  PutDigits(&pdu, sc);
  // TP-MTI deliver, no more messages waiting; the header of a part.
  pdu.push_back(static_cast<UInt8>(0x04 | (part > 0 ? 0x40 : 0)));
  const bool international = originator[0] == '+';
  const std::string digits = international ? originator.substr(1) : originator;
  pdu.push_back(static_cast<UInt8>(digits.size()));
  pdu.push_back(international ? 0x91 : 0x81);
  PutDigits(&pdu, digits);
  pdu.push_back(0x00);  // TP-PID: a plain short message
  pdu.push_back(0x00);  // TP-DCS: GSM 7-bit, no class
  for (int v : {t.year % 100, t.month, t.day, t.hour, t.minute, t.second}) pdu.push_back(Bcd(v));
  pdu.push_back(0x00);  // time zone: UTC
  // User data: the concatenation header in whole octets, fill bits up to
  // the next septet boundary, then the text septets, LSB first.
  std::vector<UInt8> header;
  if (part > 0)
    header = {5, 0x00, 3, reference, static_cast<UInt8>(parts), static_cast<UInt8>(part)};
  const size_t headerSeptets = (header.size() * 8 + 6) / 7;
  const size_t bits = headerSeptets * 7 + count * 7;
  std::vector<UInt8> ud((bits + 7) / 8, 0);
  if (!header.empty()) std::memcpy(ud.data(), header.data(), header.size());
  size_t bit = headerSeptets * 7;
  for (size_t i = 0; i < count; ++i, bit += 7) {
    const unsigned v = septets[i] & 0x7F;
    ud[bit / 8] = static_cast<UInt8>(ud[bit / 8] | (v << (bit % 8)));
    if (bit % 8 > 1) ud[bit / 8 + 1] = static_cast<UInt8>(ud[bit / 8 + 1] | (v >> (8 - bit % 8)));
  }
  pdu.push_back(static_cast<UInt8>(headerSeptets + count));
  pdu.insert(pdu.end(), ud.begin(), ud.end());
  return pdu;
}

}  // namespace

namespace simnet {

void SmscAck(SmsMti_t type, SmsAckType_t ack) {
  if (type != SMS_DELIVER) return;
  After(1, [ack] {
    ServiceCentre& c = Centre();
    if (!c.inFlight) return;  // an answer to a unit the centre did not send
    c.inFlight = false;
    if (ack == SMS_ACK_SUCCESS) {
      c.units.pop_front();
      After(SIMNET_SMS_GAP_MS, Deliver);
    } else if (ack == SMS_ACK_MEM_EXCEEDED) {
      c.memoryExceeded = true;
      Log("the phone's memory is exceeded: %zu message unit(s) kept until it has room",
          c.units.size());
    } else {
      Log("short message refused: offered again in %u ms",
          static_cast<unsigned>(SIMNET_SMS_RETRY_MS));
      OfferAgainLater();
    }
  });
}

void SmscMemoryAvailable() {
  After(1, [] {
    ServiceCentre& c = Centre();
    if (!c.memoryExceeded) return;
    c.memoryExceeded = false;
    Deliver();
  });
}

void SmscRegistrationChanged() { After(1, Deliver); }

}  // namespace simnet

std::vector<std::vector<UInt8>> SimNetSmsDeliverPdus(const std::string& originator,
                                                     const std::vector<uint8_t>& septets,
                                                     const SimNetTime& time, UInt8 reference) {
  std::vector<std::vector<UInt8>> out;
  if (septets.empty() || !IsNumber(originator)) return out;
  if (septets.size() <= SIMNET_SMS_SEPTETS) {
    out.push_back(DeliverPdu(originator, septets.data(), septets.size(), time, 0, 0, 1));
    return out;
  }
  // Cut into parts; an escape and its code stay in one part.
  std::vector<std::pair<size_t, size_t>> cuts;
  for (size_t at = 0; at < septets.size();) {
    size_t n = std::min(SIMNET_SMS_PART_SEPTETS, septets.size() - at);
    if (at + n < septets.size() && septets[at + n - 1] == GSM_ESCAPE) --n;
    cuts.emplace_back(at, n);
    at += n;
  }
  if (cuts.size() > static_cast<size_t>(SIMNET_SMS_PARTS_MAX)) return out;
  for (size_t i = 0; i < cuts.size(); ++i)
    out.push_back(DeliverPdu(originator, septets.data() + cuts[i].first, cuts[i].second, time,
                             reference, static_cast<int>(i + 1), static_cast<int>(cuts.size())));
  return out;
}

void SimNetStartBoard() {
  Centre() = ServiceCentre();
  SimNetPlmn home;
  home.mccMnc = SIMNET_BOARD_MCCMNC;
  home.longName = SIMNET_BOARD_NETWORK_NAME;
  home.shortName = SIMNET_BOARD_NETWORK_NAME;
  SimNetSetServingPlmn(SimNetAddPlmn(home));
  SimNetSetSim(SIMNET_BOARD_MCCMNC);
  if (!simnet::TakeOpenedCard()) {
    SimNetCard card;
    card.pin1Enabled = false;
    card.imsi = std::string(SIMNET_BOARD_MCCMNC) + "0000000001";
    SimNetSetCard(card);
    SimNetSetSimSmsCapacity(SIMNET_BOARD_SMS_RECORDS);
  }
  simnet::SetRequireCard(true);
  SimNetBoardCallee("", SIMNET_CALLEE_ANSWER, SIMNET_BOARD_ANSWER_MS);
  simnet::SetMeasurement(kSignalLevels[kBoardSignal], 0);
  // The kit detects the card in the slot once it runs; this also starts
  // the model's task, before any step may need it.
  SimNetInsertCard(kDetectMs);
}

void SimNetBoardCallee(const std::string& number, SimNetCalleeRule rule, UInt32 answerMs) {
  simnet::After(0, [number, rule, answerMs] {
    SimNetCallee c;
    c.alertMs = kAlertMs;
    switch (rule) {
      case SIMNET_CALLEE_ANSWER:
        c.answerMs = kAlertMs + (answerMs > 0 ? answerMs : 1);
        break;
      case SIMNET_CALLEE_BUSY:
        c.busy = true;
        break;
      case SIMNET_CALLEE_NO_ANSWER:
        c.dropCause = MNCAUSE_ALERTING_NO_ANSWER;
        c.dropMs = kAlertMs + kNoAnswerMs;
        break;
      case SIMNET_CALLEE_UNREACHABLE:
        c.rejectCause = MNCAUSE_DEST_OUT_OF_ORDER;
        c.rejectMs = kUnreachableMs;
        break;
    }
    SimNetSetCallee(number.c_str(), c);
  });
}

void SimNetBoardIncomingCall(const std::string& number) {
  simnet::After(0, [number] {
    if (!simnet::Covered()) {
      simnet::Log("no incoming call: no network");
      return;
    }
    const bool hidden = number.empty();
    const bool international = !hidden && number[0] == '+';
    const std::string digits = international ? number.substr(1) : number;
    // Presentation restricted without a number; international numbers come
    // without their "+" and with their type of number.
    SimNetIncomingCall(digits.c_str(), international ? 1 : 0, hidden ? 1 : 0, MTVOICE_CALL, false,
                       1);
  });
}

void SimNetBoardHangUp() {
  simnet::After(0, [] { simnet::ReleaseAllCalls(MNCAUSE_NORMAL_CALL_CLEARING); });
}

bool SimNetBoardSms(const std::string& originator, const std::vector<uint8_t>& septets,
                    const SimNetTime& time) {
  const UInt8 reference = static_cast<UInt8>(gReference + 1);
  std::vector<std::vector<UInt8>> pdus = SimNetSmsDeliverPdus(originator, septets, time, reference);
  if (pdus.empty()) return false;
  if (pdus.size() > 1) gReference = reference;
  simnet::After(0, [pdus] {
    ServiceCentre& c = Centre();
    c.units.insert(c.units.end(), pdus.begin(), pdus.end());
    if (!simnet::SmsReachable())
      simnet::Log("short message kept by the centre: the phone has no service");
    Deliver();
  });
  return true;
}

void SimNetBoardSignal(int level) {
  const UInt8 l = kSignalLevels[level < 0 ? 0 : level > 5 ? 5 : level];
  simnet::After(0, [l] { simnet::SetMeasurement(l, 0); });
}

void SimNetBoardCoverage(bool on) {
  simnet::After(0, [on] {
    if (!on && simnet::Covered()) simnet::ReleaseAllCalls(MNCAUSE_RADIO_LINK_FAILURE_APPEARED);
    simnet::SetCoverage(on);
  });
}

void SimNetBoardSimCard(bool in) {
  simnet::After(0, [in] {
    if (in == simnet::CardPresent()) return;
    if (in) {
      simnet::PutCardBack();  // the board's card, as it was taken out
      SimNetInsertCard(1);
    } else if (simnet::CardDetected()) {
      // A call needs the card: without it only an emergency call goes on.
      simnet::ReleaseAllCalls(MNCAUSE_SERVICE_NOT_AVAILABLE, true);
      SimNetRemoveCard(1);
    } else {
      simnet::TakeUndetectedCardOut();  // its detection then finds the slot empty
      return;
    }
    simnet::Reregister();
  });
}
