// The player of the factory test sounds: one platform media player at a
// time plays a test file from start to end, a given number of times, for
// the AT transducer tests and the test mode's sound tests. A start closes a
// player left open first; the stop stops and closes it. The output route is
// the caller's.
//
// Runs in the caller's task and sleeps for the settle delay after a close;
// nothing is locked (the callers are the AT task and the test-mode task,
// which never run a test sound at the same time).
//
// Relies on the GL player layer (src/OEM/NIMB/multimedia).
#pragma once

#include "haud_api.h"

// Plays `path` `loops` times (176 x 144 picture area, sound on, volume 25,
// no buffer, no callbacks in the player record; a start callback that does
// nothing). Gives the player's handle.
UInt32 HAUD_TestSoundPlay(const char* path, UInt16 loops);
// Stops and closes the player when one is open.
void HAUD_TestSoundStop();
// TRUE while a player is open.
bool HAUD_TestSoundOpen();
