// Shared set-up of the maker's AT command tests: the platform's main test
// task, the kit's AT command task with the maker's table registered, and a
// helper that sends one command line and gives back what the channel
// received.
//
// Relies on the harness, the kit's AT stand-in and the maker's table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "atkit/AtKit.h"
#include "nand/NandChip.h"

namespace attest {

using Lines = std::vector<std::string>;

// From inside RunInKernel: the main test task, the AT command task and the
// maker's table (AT_CsTeamInit).
void Boot();
// Runs `body` in the kernel after Boot (reports are captured and return),
// over a freshly formatted board NAND (the NV backup block never written).
// `prepare` runs first with the board's chip (to place NAND contents).
void Run(const std::function<void()>& body,
         const std::function<void(hostnand::NandChip&)>& prepare = nullptr);
// Posts `line` to the AT command task for `chan` and returns the lines the
// channel received meanwhile (the command has run, or waits for an answer).
Lines Command(const std::string& line, UInt8 chan = 0);
// The lines the channel received since the last Command or Take.
Lines Take(UInt8 chan = 0);

}  // namespace attest
