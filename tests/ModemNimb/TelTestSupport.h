// Shared set-up of the telephony adaptation's tests: the platform (system
// base, OS layer with the main test task, memory manager, NV manager), the
// OEM message task registered with the simulated modem, the recording
// telephony service started with the port's table, and a SIM device that
// answers with the card's IMSI.
//
// The simulated network answers in virtual time; WaitMs lets it run.
//
// Relies on the harness, the platform task set-up, the simulated modem and
// the telephony service's recording layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "ModemNimb.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemTapi.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"
#include "telsvc/TelSvc.h"

namespace teltest {

// The SIM device's answers: the IMSI's MCC and MNC ("" for no IMSI record)
// and whether the card offers SMS storage.
void SetSimDevice(const char* mcc, const char* mnc, bool smsStorage);

// Platform, NV items (silent redial off, test mode off), OEM message task,
// telephony service with the port's table, a card of `homeMccMnc` with its
// IMSI in the SIM device. Heap blocks kept for the run are the baseline.
void BootTelephony(const char* homeMccMnc = "21404");

// The board's NAND, formatted, for tests whose network start-up reads the
// factory items of the NV backup block. Call before the run; keep it for
// the test's life.
std::unique_ptr<hostnand::NandChip> BoardNand();

// Lets virtual time run for `ms` milliseconds.
void WaitMs(UInt32 ms);

TapiFuncTable* Table();

// A voice (or other) call set up through the port's table as the service
// does: a new context, a set-up record, the slot. The call number, or -1
// when no context could be had; *result gets the slot's result.
INT32 Dial(const char* number, TapiCallType type = TAPI_CALL_TYPE_VOICE,
           TapiIdentityMode identity = TAPI_IDENTITY_DEFAULT, UINT8 line = 0,
           BOOL* result = nullptr);

// The service's recorded lines that start with one of the prefixes.
std::vector<std::string> Lines(const std::vector<std::string>& prefixes);
// The call events ("TapiMake...") recorded so far.
std::vector<std::string> CallEvents();

// Debug level "middle" with every case of the telephony modules (MID_TAPI,
// MID_EXCEPTION) printed, so that capture::DebugLines sees their lines.
void EnableDebugLines();

// The simulated modem's request log lines that start with `prefix`.
std::vector<std::string> ModemLines(const std::string& prefix);
// Index of the first log line starting with `prefix` at or after `from`,
// -1 when there is none (for checking the order of baseband calls).
int ModemLineAt(const std::string& prefix, int from = 0);

// A start-up record as the telephony service gives it: automatic
// selection, power-on attach, combined domain, radio on.
TapiStartupNetworkInfo StartupInfo(TapiNetworkMode mode = TAPI_NETWORK_MODE_AUTOMATIC,
                                   BOOL bAuto = TRUE);
// A network in radio range, with its look-up table name; its index.
int AddNetwork(const char* mccMnc, const char* longName = "", bool gprs = true);
// Makes `index` the serving network and starts the network up with
// `info`; lets the registration arrive (1.5 s).
void StartNetworkOn(int index, TapiStartupNetworkInfo info = StartupInfo());

}  // namespace teltest
