// The handset program as the handset tests run it: a run with its
// arguments quoted for the shell (its output and error together), and a
// board the program makes itself.
#pragma once

#include <string>
#include <vector>

#include "HostTools.h"

namespace handsetrun {

// `arg` quoted for the shell.
std::string Quote(const std::string& arg);

// The program under test run with `args`.
hosttools::CmdResult RunHandset(const std::vector<std::string>& args);

// A board made by the program itself: the factory download and the first
// boot (the factory path, which resets); fails the test when either fails.
void MakeBoard(const std::string& board);

// The clock every scripted run starts from (UTC, as the board's zone is).
constexpr const char* kClock = "2021-06-15 09:41:00";

}  // namespace handsetrun
