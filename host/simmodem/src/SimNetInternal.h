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
// The card's CPHS operator names for MS_GetElement (SimNetSimCard.cpp).
Boolean CardCphsElement(MSElement_t element, void* out);

}  // namespace simnet
