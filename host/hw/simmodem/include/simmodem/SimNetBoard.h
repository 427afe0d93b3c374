// The network a board's phone lives in: the simulated network and SIM of
// SimNet.h set up the way the handset program runs them, and the
// network-side steps of an input script (or of the console) acted out on
// them.
//
// The board's network (SimNetStartBoard): one home network in radio range,
// serving, named SIMNET_BOARD_NETWORK_NAME; the board's SIM card in the
// slot, detected 500 ms after the start; full signal. The card is kept in
// the board's card file (SimNetBoardOpenCard), written as the card is
// written, so the card of every power-on is the card the last run left; a
// board without one gets a card of that network, without a PIN, with
// SIMNET_BOARD_SMS_RECORDS message records and 112 as its emergency
// number. A card taken out and put back is that same card. Without a card in the slot the phone
// registers with limited service and the network takes emergency calls only; without coverage it
// registers nowhere and takes no call. A dialled number alerts 1 s after
// dialling and is answered SIMNET_BOARD_ANSWER_MS after that, unless a
// callee rule says otherwise: busy (released with user busy, cause 17),
// no answer (alerts, then released with alerting no answer, cause 19, after
// 30 s), unreachable (released with destination out of order, cause 27,
// after 2 s), or answered after another delay.
//
// Short messages go through the network's service centre, which keeps each
// until the phone has acknowledged it: it delivers one unit at a time while
// the phone has full service, the next SIMNET_SMS_GAP_MS after the phone
// took the last; a unit the phone refuses, or does not answer within
// SIMNET_SMS_ANSWER_MS, is offered again SIMNET_SMS_RETRY_MS later; after
// the phone said its memory is exceeded, the centre waits until the phone
// says it has room again (MNSMS_SMMemAvailInd), then goes on.
//
// The steps may come from interrupt context (a scripted step is an
// injected interrupt): each only schedules its work on the model's task,
// in order, at once; the work then is the model's own.
//
// Relies on the simulated network and SIM (SimNet.h) and the GSM alphabet
// (GsmText.h).
#pragma once

#include <string>
#include <vector>

#include "simmodem/SimNet.h"

constexpr const char* SIMNET_BOARD_MCCMNC = "00101";
constexpr const char* SIMNET_BOARD_NETWORK_NAME = "Host Network";
constexpr UInt8 SIMNET_BOARD_SMS_RECORDS = 10;
constexpr UInt32 SIMNET_BOARD_ANSWER_MS = 2000;
constexpr UInt32 SIMNET_SMS_GAP_MS = 200;
constexpr UInt32 SIMNET_SMS_ANSWER_MS = 30000;
constexpr UInt32 SIMNET_SMS_RETRY_MS = 5000;
// The service centre the network's short messages come through.
constexpr const char* SIMNET_BOARD_SERVICE_CENTRE = "+99900000000";
// Parts of a concatenated message at most, and the septets of one message
// and of one part of a concatenated one (TS 23.040, 8-bit reference).
constexpr int SIMNET_SMS_PARTS_MAX = 8;
constexpr size_t SIMNET_SMS_SEPTETS = 160;
constexpr size_t SIMNET_SMS_PART_SEPTETS = 153;

// Reads and checks the board's card file `path` (before SimNetStartBoard,
// which puts its card into the slot and writes it from then on): TRUE when
// it holds a sound card or does not exist yet; FALSE, with the reason, when
// it cannot be read or is damaged, and then it is left as it is. An
// unfinished write that a run ended in the middle of is dropped.
bool SimNetBoardOpenCard(const std::string& path, std::string* why);
// Sets the model up as the board's network (above) and starts its task.
// From a task, before the baseband's clients start.
void SimNetStartBoard();

// ---- Network-side steps -------------------------------------------------------------------------
enum SimNetCalleeRule : int {
  SIMNET_CALLEE_ANSWER,       // alerts, answered answerMs later
  SIMNET_CALLEE_BUSY,         // busy
  SIMNET_CALLEE_NO_ANSWER,    // alerts, never answered
  SIMNET_CALLEE_UNREACHABLE,  // not reached
};
// How the network treats calls to `number` (as dialled) from now on.
void SimNetBoardCallee(const std::string& number, SimNetCalleeRule rule,
                       UInt32 answerMs = SIMNET_BOARD_ANSWER_MS);
// A call from `number` ("+" and digits; "" withholds the number).
void SimNetBoardIncomingCall(const std::string& number);
// The far end releases every call (normal clearing, cause 16).
void SimNetBoardHangUp();
// The time the network stamps its messages with (UTC).
struct SimNetTime {
  int year, month, day, hour, minute, second;
};
// A short message from `originator` ("+" and digits) of GSM 7-bit text:
// one SMS-DELIVER (TS 23.040) of at most 160 septets, or the parts of a
// concatenated message of at most 153 septets each (an escape pair never
// split), each through the service centre (above); the baseband stores
// none of them itself. FALSE (nothing sent) for an empty text, more
// than SIMNET_SMS_PARTS_MAX parts or an originator that is not a number.
bool SimNetBoardSms(const std::string& originator, const std::vector<uint8_t>& septets,
                    const SimNetTime& time);
// The signal as the phone measures it, 0 (none) to 5 (full).
void SimNetBoardSignal(int level);
// Coverage of the network comes and goes: without it the registration is
// lost and the calls drop (radio link failure, cause 258); with it the phone
// registers again 1 s later.
void SimNetBoardCoverage(bool on);
// The SIM card goes into the slot (and is detected) or comes out; taken
// out, it ends every call but an emergency call (service not available,
// cause 63).
void SimNetBoardSimCard(bool in);

// ---- The transfer units -------------------------------------------------------------------------
// The SMS-DELIVER units of a message as SimNetBoardSms sends them, the
// service-centre address in front of each (the concatenation reference
// given); empty on the failures above.
std::vector<std::vector<UInt8>> SimNetSmsDeliverPdus(const std::string& originator,
                                                     const std::vector<uint8_t>& septets,
                                                     const SimNetTime& time, UInt8 reference);
