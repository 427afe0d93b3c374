// The recording stand-in of the demand-paged telephony service: what tests
// and the host program see of the layer behind TapiService.h.
//
// It is a recording layer, not the telephony API: it keeps the contexts
// (TAPI_CALL_CONTEXT_MAX call contexts, TAPI_RECORDER_NETTEXT_CONTEXT_MAX
// network-text contexts), the shared SS record, the network context and the
// offline mode, stores received messages and assembled broadcast messages
// (handles from 1), assembles broadcast pages, encodes coding schemes, and
// records every call the ports make into it as one line
// "Name(arguments)" with a copy of the record passed, in call order.
//
// Contexts go back to the layer when the service is done with them: a call
// context on the end or error of its call, a network-text context once its
// event is delivered, any context on TapiDestroyContext.
//
// Every event function answers TRUE unless a test set another result for
// its name (TapiRecSetResult); a call context is kept when the end of its
// call is refused.
//
// Calls come from kernel tasks; the layer itself never blocks or switches.
//
// Relies on the telephony API's records.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tapirecorder/TapiService.h"

constexpr int TAPI_RECORDER_NETTEXT_CONTEXT_MAX = 8;

// Empties the table and calls the port's initialisation (OemTapiInitialize),
// as the service does when it starts; returns its result.
BOOL TapiServiceStart(BOOL (*portInitialize)());

struct TapiRecEntry {
  std::string line;
  std::vector<UINT8> record;  // copy of the record passed, empty when none
};

std::vector<TapiRecEntry> TapiRecEntries();
std::vector<std::string> TapiRecLines();
// Lines whose function name starts with `prefix`.
std::vector<std::string> TapiRecLinesOf(const std::string& prefix);
void TapiRecClear();

// Copy of the record of the last call of `name` (FALSE when there is none).
template <class T>
BOOL TapiRecLastRecord(const std::string& name, T* out) {
  std::vector<TapiRecEntry> entries = TapiRecEntries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->line.compare(0, name.size() + 1, name + "(") == 0 && it->record.size() == sizeof(T)) {
      std::memcpy(out, it->record.data(), sizeof(T));
      return TRUE;
    }
  }
  return FALSE;
}

// Result of the event function `name` from now on (TRUE by default).
void TapiRecSetResult(const std::string& name, BOOL result);
void TapiRecSetOfflineMode(TapiOfflineMode mode);
void TapiRecSetInboxFull(BOOL bSimFull, BOOL bPhoneFull);
// The short-message settings the getters answer (all zero at first).
struct TapiRecNetTextSettings {
  TapiNetTextAddressInfo callbackNumber;
  TapiNetTextAddressInfo serviceCenter;
  UINT8 priority;
  BOOL bReplyPath;
  BOOL bStatusReport;
  TapiNetTextCodingScheme dcs;
  TapiNetTextBearer bearer;
};
void TapiRecSetNetTextSettings(const TapiRecNetTextSettings& settings);

// Clients registered for an event class.
int TapiRecClients(UINT32 eventClass);

int TapiRecLiveCallContexts();
int TapiRecLiveNetTextContexts();
// Messages stored with TapiAddNetText / TapiAddNetTextCB, in order.
std::vector<TapiNetText> TapiRecStoredNetTexts();
std::vector<TapiNetTextCBMsg> TapiRecStoredCBMsgs();
