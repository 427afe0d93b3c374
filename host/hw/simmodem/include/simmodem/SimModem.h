// The simulated modem of the host: the baseband's client interface as the
// handset sees it, answered by a model instead of a protocol stack.
//
// This is the model's broadcast core. Clients register a callback with
// SYS_RegisterForMSEvent and get a client id; the model hands every
// message it sends to the callbacks of the clients it is meant for, in the
// task that sends it (the baseband's own tasks on the target). Telephony,
// SIM, data and network behaviour sit call by call on top of this core,
// each answering what the telephony adaptation asks of it.
//
// Message ownership follows the kit's rule (chipkit/KitMsg.h): a broadcast
// sets the message's use count to the number of receivers before the first
// callback runs, so a receiver of higher priority that handles and releases
// its reference at once cannot free the block under the others; each
// receiver releases its own reference. A broadcast with no client frees the
// message at once.
//
// Relies on the chip kit (messages, object guard).
#pragma once

#include <string>
#include <vector>

#include "chipkit/KitMsg.h"

// A registered client's message callback: takes over one reference.
typedef void (*MSEventCallback_t)(InterTaskMsg_t* msg);

constexpr UInt8 INVALID_CLIENT_ID = 0;    // registration refused
constexpr UInt8 BROADCAST_CLIENT_ID = 0;  // clientID carried by a broadcast
constexpr int SIMMODEM_CLIENT_MAX = 16;   // clients the model keeps

// Registers a client for the baseband's messages. eventMask 0: every
// message (the only mask the handset uses; others are refused). Returns the
// client id (1 and up), INVALID_CLIENT_ID when the table is full, the
// callback is NULL or the mask is not 0. Registration is never undone.
UInt8 SYS_RegisterForMSEvent(MSEventCallback_t callback, UInt32 eventMask);

// ---- The model's side --------------------------------------------------------------
// A new message of the kit heap with a copy of `payload` (use count 1).
InterTaskMsg_t* SimModemNewMessage(MsgType_t msgType, const void* payload, UInt16 length);
// Hands `msg` (holding one reference, as allocated) to every registered
// client in registration order; returns how many received it.
UInt32 SimModemBroadcast(InterTaskMsg_t* msg);
// Hands `msg` to one client with its id in clientID (a reply to that
// client). FALSE, and the message freed, when no such client exists.
bool SimModemSendToClient(UInt8 clientID, InterTaskMsg_t* msg);

UInt32 SimModemClientCount();
// Appends one line to SimModemCalls() (the families of the client interface
// record their requests here).
void SimModemRecordCall(const char* line);
// What the model did, one line per call: "register 1", "refuse mask 0x10",
// "broadcast 0x0610 to 2", "send 0x0C80 to 1".
std::vector<std::string> SimModemCalls();
// Where every line goes as well, as it is made (in the task or interrupt
// that made it; the sink must not call the model), and whether the lines
// are also kept for SimModemCalls (a long run that only prints them keeps
// none). NULL: nowhere.
typedef void (*SimModemCallSink)(const char* line);
void SimModemSetCallSink(SimModemCallSink sink, bool keep);
