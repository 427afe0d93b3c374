// The handset program as the handset tests run it: a run with its
// arguments quoted for the shell (its output and error together), a board
// the program makes itself, a run of an input script on a board, the
// script's key presses, the simulated modem's lines of the log, and the
// unified log's database of the board.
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

// Runs the script on the board for `seconds` from `clock`; the log. The run
// must end in a power-off and report no failed check.
std::string RunScript(const std::string& board, const std::string& script, int seconds,
                      const char* clock = kClock);

// Presses on the keypad for each character of `keys`, 200 ms apart from
// `ms` on; the lines of the script.
std::string Keys(int ms, const std::string& keys);

// The simulated modem's request log: the text of the "modem:" lines (the
// program writes them), those that begin with `prefix`.
std::vector<std::string> ModemOf(const std::string& log, const std::string& prefix = "");

// Exports the board's main volume into `dir` (nandtool) and copies the
// unified log's database file out of it (mtools); the path of the copy.
std::string CopyLogDatabase(const std::string& board, const std::string& dir);

}  // namespace handsetrun
