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

#include <simmodem/SimModem.h>
#include <simmodem/SimNet.h>
#include <tapirecorder/TapiRecorder.h>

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

}  // namespace teltest
