// The stand-in of the demand-paged telephony service: what the host program
// and the tests see of the service behind TapiService.h besides the
// contract the telephony adaptation relies on.
//
// The service keeps the contexts (TAPI_CALL_CONTEXT_MAX call contexts,
// TAPI_SVC_NETTEXT_CONTEXT_MAX network-text contexts), the shared SS
// record, the network context with the last radio report, the offline mode,
// the stores of received short messages and of assembled broadcast
// messages (handles from 1), assembles broadcast pages and encodes coding
// schemes. It starts the port (OemTapiInitialize) and, on request, the
// network through the port's table; the applications' call requests go
// down through that table and the port's events come back as the events of
// the clients that registered for their class (TapiService.h).
//
// Every call the ports and the applications make into the service is also
// written to a bounded trace: one line "Name(arguments)" with a copy of the
// record passed, in call order; at most TAPI_TRACE_MAX lines are kept, the
// oldest go first and are counted.
//
// Contexts go back to the service when it is done with them: a call
// context on the end or error of its call, a network-text context once its
// event is delivered, any context on TapiDestroyContext.
//
// Every event function answers TRUE unless a test set another result for
// its name (TapiSvcSetResult); a call context is kept, and no event raised,
// when the end of its call is refused.
//
// Calls come from kernel tasks; the service itself never blocks or switches
// (events to event handlers are posted).
//
// Relies on the telephony API's records and the event manager.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "telsvc/TapiService.h"

constexpr int TAPI_SVC_NETTEXT_CONTEXT_MAX = 8;
constexpr int TAPI_TRACE_MAX = 4096;  // trace lines kept

// Empties the port table and calls the port's initialisation
// (OemTapiInitialize), as the service does when it starts; returns its
// result.
BOOL TapiServiceStart(BOOL (*portInitialize)());
// Starts the network through the port table, as the service does once its
// first client is up: the network adaptation's initialisation, the start-up
// (automatic selection, GSM 900/1800, packet attach at power-on, flight mode
// off), and the short-message side's broadcast settings (reception off),
// which read the SIM's message records. FALSE when the port has not filled
// its network and broadcast slots (the service was not started).
BOOL TapiServiceStartNetwork();
// A card came after the network started: the broadcast settings are given
// again, so that the short-message side reads the records of that card.
// FALSE when the port has no broadcast slot.
BOOL TapiServiceSimReady();

// ---- The SIM's messages -------------------------------------------------------------------------
// What the SIM inbox (the messages read from the card at its start) tells
// the store: the card's record count; a message read from record `record`
// (stored as it came, the record's message replaced; its handle, or -1);
// the card went, and its messages with it. The SIM record of a stored
// message, -1 for none.
void TapiSvcSetSimMessageRecords(INT32 records);
HNetText TapiSvcAddSimMessage(INT32 record, const TapiNetText& msg);
void TapiSvcForgetSimMessages();
INT32 TapiSvcSimRecordOf(HNetText hNetText);

// ---- The trace ----------------------------------------------------------------------------------
struct TapiTraceEntry {
  std::string line;
  std::vector<UINT8> record;  // copy of the record passed, empty when none
};

std::vector<TapiTraceEntry> TapiTraceEntries();
std::vector<std::string> TapiTraceLines();
// Lines whose function name starts with `prefix`.
std::vector<std::string> TapiTraceLinesOf(const std::string& prefix);
// Lines the bound has dropped since the last clear.
size_t TapiTraceDropped();
void TapiTraceClear();

// Copy of the record of the last call of `name` (FALSE when there is none).
template <class T>
BOOL TapiTraceLastRecord(const std::string& name, T* out) {
  std::vector<TapiTraceEntry> entries = TapiTraceEntries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->line.compare(0, name.size() + 1, name + "(") == 0 && it->record.size() == sizeof(T)) {
      std::memcpy(out, it->record.data(), sizeof(T));
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Settings of tests ----------------------------------------------------------------------
// Result of the event function `name` from now on (TRUE by default).
void TapiSvcSetResult(const std::string& name, BOOL result);
void TapiSvcSetOfflineMode(TapiOfflineMode mode);
// The memory state SmsSvcUtilIsInboxMessageFull answers from now on,
// instead of the stores' own (SIM full when each of its records holds a
// message; the phone, which has no store of its own, always full).
void TapiSvcSetInboxFull(BOOL bSimFull, BOOL bPhoneFull);
// The short-message settings the getters answer (all zero at first).
struct TapiSvcNetTextSettings {
  TapiNetTextAddressInfo callbackNumber;
  TapiNetTextAddressInfo serviceCenter;
  UINT8 priority;
  BOOL bReplyPath;
  BOOL bStatusReport;
  TapiNetTextCodingScheme dcs;
  TapiNetTextBearer bearer;
};
void TapiSvcSetNetTextSettings(const TapiSvcNetTextSettings& settings);

// Clients registered for an event class.
int TapiSvcClients(UINT32 eventClass);

int TapiSvcLiveCallContexts();
int TapiSvcLiveNetTextContexts();
// Messages stored with TapiAddNetText / TapiAddNetTextCB, in order.
std::vector<TapiNetText> TapiSvcStoredNetTexts();
std::vector<TapiNetTextCBMsg> TapiSvcStoredCBMsgs();
