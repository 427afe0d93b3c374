// Set-up of the multimedia adaptation's tests: the platform with RAM
// volumes, the sound device and the player port started, the AV manager's
// records fresh; a player record as the manager makes it.
//
// Relies on the board glue's test set-up, the sound device and the AV
// manager's host layer.
#pragma once

#include <string>
#include <vector>

#include "OemAvPlayer.h"

namespace avtest {

void Boot();
// A used player record with a fresh channel-less state.
AvPlayerInfo* Player(HAvPlayer h, AvPlayerType type, AvCodecType codec,
                     const char* fileName = nullptr);
// The indications sent since the last call (and forgets them).
std::vector<std::string> TakeIndications();

// Lets the adaptation's trace lines (module MID_AVMEDIA) through to the
// capture; whether one of them holds `text`; all of them, joined.
void OpenLog();
bool Logged(const std::string& text);
std::string LogText();

}  // namespace avtest
