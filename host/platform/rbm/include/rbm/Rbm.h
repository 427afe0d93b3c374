// The request broker of the demand-paged agent service, as far as the
// maker's AT commands call it: the storage figure of "+PFS", the profile
// names and data of "+PROF", the device connection text of
// "+DEVCONINFO", the simple-test checkpoints, the touch simulation, the
// simple-test screen and the display size.
//
// A recording model: every call appends one line to RbmCalls(); the
// answers are what a test sets (by default every operation succeeds with
// an empty or zero answer and the display is 240 x 320).
//
// Relies on the kit's AT stand-in (the profile names are written to the
// command's channel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atkit/AtKit.h"

// ---- Operations ----------------------------------------------------------------------------
// The figure behind "+PFS"; non-zero when known.
int __RbmCHPFSSizeCheck(uint64_t* pSize);
// Writes one "+PROF:<name>" line per profile name to the channel; 1 done.
int __RbCHSendProfileNames(AT_CmdId_t cmdId, UInt8 chan, UInt8 accessType, const char* parm);
// Takes one profile's data (quotes already removed); 1 taken.
int __RbCHSendProfileData(const char* data);
// Fills `text` (200 bytes, zeroed by the caller) with the device
// connection information; non-zero on success.
int __RbmCHReadDevConItemInfo(char* text);
// Simple-test checkpoint of a source ("KEYPAD") on (1) or off (0).
int _RbmSimpleTestSetCheckpointEx(const char* source, int on);
// A simulated touch: count texts ("TouchOp", operation, x, y).
int _RbmCHTouchSimulate(int count, const char* const* texts);
int _RbmSimpleTestInitScreen();
int __RbmCHGetLCDWidth();
int __RbmCHGetLCDHeight();

// ---- For tests -----------------------------------------------------------------------------
std::vector<std::string> RbmCalls();
void RbmReset();
void RbmSetPfsSize(bool known, uint64_t size);
void RbmSetProfiles(const std::vector<std::string>& names, int result);
void RbmSetProfileDataResult(int result);
void RbmSetDevConInfo(bool ok, const std::string& text);
void RbmSetLcdSize(int width, int height);
