// Internal interface of the simulated network (SimNet.h): the model task's
// schedule, the delivery functions and the request log shared by the
// families' files.
//
// Relies on the chip kit and the client registration.
#pragma once

#include <functional>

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
// Every live call ends from the far end with `cause`.
void ReleaseAllCalls(Cause_t cause);
// The card's CPHS operator names for MS_GetElement (SimNetSimCard.cpp).
Boolean CardCphsElement(MSElement_t element, void* out);

}  // namespace simnet
