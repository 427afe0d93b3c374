// Internal interface of the simulated network (SimNet.h): the model task's
// schedule, the delivery functions and the request log shared by the
// families' files.
//
// Relies on the chip kit and the client registration.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"

namespace simnet {

// Ticks of `ms` milliseconds: ms x 1024 / 1000, at least 1.
UInt32 Ticks(UInt32 ms);
// Runs `action` on the model task `afterMs` from now (at least one tick);
// equal times run in the order scheduled.
void After(UInt32 afterMs, std::function<void()> action);
// A new message with a copy of the payload to every registered client.
void Broadcast(MsgType_t msgType, const void* payload, UInt16 length);
// A new message to one requester's callback, with its client id.
void Reply(CallbackFunc_t callback, UInt8 clientID, MsgType_t msgType, const void* payload,
           UInt16 length);
// One line of the request log.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// PLMN text "MCCMNC" (5 or 6 digits) to the raw coding; false when malformed.
bool ParsePlmn(const char* text, PLMN_t* out);
// The registered network, when there is one.
bool RegisteredPlmn(PLMN_t* out);
// The card's home network.
PLMN_t HomePlmn();
// SMS records of the card.
UInt8 SimSmsCapacity();
// A call is active or held (an incoming call then waits).
bool AnyCallInProgress();
// The board's network (SimNetBoard.cpp): a card is in the slot; the network
// covers the phone; the phone is registered with limited service (no card
// while the network asks for one); a card is asked for, else limited
// service; coverage goes or comes back; registration again after a card
// came or went (1 s later).
bool CardPresent();
bool CardDetected();
// A card the kit has not detected yet leaves the slot unannounced.
void TakeUndetectedCardOut();
bool Covered();
bool LimitedService();
void SetRequireCard(bool require);
void SetCoverage(bool on);
void Reregister();
// The signal the phone measures from now on; reported at once while the
// phone is registered.
void SetMeasurement(UInt8 level, UInt8 quality);
// Every live call ends from the far end with `cause` (`keepEmergency`:
// every one but the emergency calls).
void ReleaseAllCalls(Cause_t cause, bool keepEmergency = false);
// The card's CPHS operator names for MS_GetElement (SimNetSimCard.cpp).
Boolean CardCphsElement(MSElement_t element, void* out);
// A card that went out of the slot answers no request any more.
bool CardOut();

// ---- What the card stores (SimNetSimCard.cpp, SimNetCardFile.cpp) ----------------------------
// One elementary file: its kind (SIM_KIT_FTYPE_*), record length, access
// conditions (GSM nibbles) and bytes.
struct CardFile {
  UInt8 type = SIM_KIT_FTYPE_TRANSPARENT;
  UInt8 recLen = 0;
  UInt8 readAcl = 1, updateAcl = 1;
  std::vector<UInt8> bytes;
};
// A CHV code as the card keeps it: a salted PBKDF2-HMAC-SHA256 digest of
// the digits, never the digits themselves.
struct CardCode {
  std::vector<UInt8> salt, digest;
};
CardCode MakeCardCode(const std::string& digits);
bool CardCodeMatches(const CardCode& code, const std::string& given);
// Everything the card keeps across power cycles: its identity and service
// tables (cfg, whose PIN and PUK fields stay empty), the CHV codes with
// their counters (in cfg), and its files by file id.
struct CardStore {
  SimNetCard cfg;
  CardCode pin1, puk1, pin2, puk2;
  std::map<UInt16, CardFile> files;
};
CardStore& Store();
// A card with this store in the slot, not yet detected; the card taken out
// put back (its store as it was).
void SetCardStore(const CardStore& store);
void PutCardBack();
// The card the board's card file held (SimNetBoardOpenCard) goes into the
// slot; FALSE when the file held none (a fresh board).
bool TakeOpenedCard();
// The card's store changed: written through to the card file, when the
// board keeps one (SimNetCardFile.cpp). A write that fails ends the
// process with the reason, as the card and its file would part ways.
void CardChanged();
// The card file's bytes for a store, and back: FALSE, with the reason,
// for bytes that are not a sound card file of this format.
std::vector<UInt8> EncodeCardFile(const CardStore& store);
bool DecodeCardFile(const std::vector<UInt8>& bytes, CardStore* store, std::string* why);
// ---- The board's service centre (SimNetBoard.cpp) -----------------------------------------------
// The phone reached with full service, as a short message needs it.
bool SmsReachable();
// What the phone answered to a message delivered to it; that it has room
// for messages again; the registration changed. Each only schedules the
// centre's work on the model's task.
void SmscAck(SmsMti_t type, SmsAckType_t ack);
void SmscMemoryAvailable();
void SmscRegistrationChanged();

// The records of EF SMS (file 6F3C: the status byte, then the stored
// transfer unit), as many as the file holds.
constexpr UInt16 CARD_EF_SMS = 0x6F3C;
constexpr UInt8 CARD_SMS_RECORD = 1 + SIM_SMS_MESG_SIZE;

}  // namespace simnet
