// The telephony service's resident debug functions (Telephony/TAPI): the
// names of its event classes, event types and call states for debug lines,
// prints of its events, call contexts, clients, network context, messages
// and configuration, the three configuration switches, and the history of
// network time and name information (NITZ) in "/Debug/nitz.history".
//
// Debug lines go to module MID_TAPI under the case masks below. The history
// is written only while the system debug level is above 0; a record that
// cannot be written is lost, without an error to the caller.
//
// Relies on the telephony service (contexts, configuration query), the file
// manager, the time manager and the system base.
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// Case masks of the debug lines.
constexpr UINT32 TAPI_DEBUG_CALL = 0x0001;     // call contexts
constexpr UINT32 TAPI_DEBUG_NETTEXT = 0x0004;  // short messages
constexpr UINT32 TAPI_DEBUG_NETWORK = 0x0010;  // network
constexpr UINT32 TAPI_DEBUG_CLIENT = 0x0020;   // clients
constexpr UINT32 TAPI_DEBUG_CONFIG = 0x0100;   // configuration

// Configuration items of TapiConfigSetQuery.
constexpr INT32 TAPI_CONFIG_ITEM_AOMODE = 64;
constexpr INT32 TAPI_CONFIG_ITEM_SECONDARY_PDPC = 66;
constexpr INT32 TAPI_CONFIG_ITEM_CIPHERING = 67;

constexpr const char* TAPI_NITZ_HISTORY_FILE = "/Debug/nitz.history";
constexpr UINT32 TAPI_NITZ_HISTORY_RESTART_SIZE = 20480;  // a larger file starts again
constexpr int TAPI_NITZ_LINE_MAX = 300;                   // lines are shorter than this

// One row of a name table.
struct TapiNameRow {
  UINT32 value;
  const char* name;
};

// The name tables: every event class but the grouping ones (17), every
// named event type (139), every call state (11).
extern const TapiNameRow tapiEventClassNames[];
extern const int tapiEventClassNameCount;
extern const TapiNameRow tapiEventTypeNames[];
extern const int tapiEventTypeNameCount;
extern const TapiNameRow tapiCallStateNames[];
extern const int tapiCallStateNameCount;

// The enumerator's name; "Unknown Plz check this" for an unknown class or
// call state, "Unknown Event Type, Plz check this" for an unknown type.
const char* __TapiGetEventClass(UINT32 value);
const char* __TapiGetEventType(UINT32 value);
const char* __TapiGetCallState(UINT32 value);

// Three lines: the event's id, class and type by name, then its two
// parameters.
void _TapiPrintEventInfo(UINT32 code, const TapiEvent* event);
// Nine lines on the call context of hCall (handle, call number and type,
// its client, every field of its call information), or one line naming an
// invalid handle.
void _TapiPrintCallInfo(UINT32 code, HCall hCall);
// _TapiPrintCallInfo for the handles of the service's call contexts.
void _TapiPrintAllCallInfo(UINT32 code);
// Every call context slot: its number, then the context or a line saying
// there is none.
void _TapiPrintCallContextTable();
void _TapiPrintCallContextInfo(const _TapiCallContext* context);
void _TapiPrintDetailCallInfo(const TapiCallInfo* callInfo);
void _TapiPrintClientInfo(UINT32 code, const TapiClient* client);
void _TapiPrintNetworkContext(UINT32 code, const TapiNetworkContext* context);
void _TapiPrintNetworkInfo(UINT32 code, const TapiNetworkInfo* info);
void _TapiPrintNetTextInfo(UINT32 code, const TapiNetText* netText);
void _TapiPrintConfigInfo(UINT32 code);

// The configuration switches: TapiConfigSetQuery with item 64, 66 or 67,
// argument 0 and the value; its result.
BOOL _TapiSetConfigAO(INT32 mode);
BOOL _TapiSetConfigSecondaryPDPC(INT32 value);
BOOL _TapiSetConfigCiphering(INT32 value);

// Builds the text of the network context's NITZ information and appends it
// to the history (nothing at debug level 0).
void _TapiMakeNITZRecord(TapiNetworkContext* networkContext);
// Appends one record line with the local time and the registered network;
// the first record since start-up is preceded by the start line. A NULL or
// empty text appends nothing.
void __TapiMakePhoneRecord(TapiNetworkContext* networkContext, const char* text);
