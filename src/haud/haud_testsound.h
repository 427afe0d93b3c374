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
// Relies on the GL player layer (src/OEM/NIMB/multimedia) and the kit's
// audio control.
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

// What the test sounds' output routes write: the DSP's output-routing
// register, the codec's routing command and register, the audio path gain
// of both channels, the speaker drivers' mute codes, the amplifier's client
// type of the tests and its full volume.
constexpr UInt32 HAUD_TEST_DSP_ROUTE_REG = 59311;
constexpr UInt16 HAUD_TEST_CODEC_CMD = 82;
constexpr UInt32 HAUD_TEST_CODEC_ROUTE_REG = 59344;
constexpr UInt32 HAUD_TEST_PATH_GAIN = 37375;
constexpr UInt8 HAUD_TEST_SPK_MUTE = 3, HAUD_TEST_SPK_UNMUTE = 0;
constexpr UInt32 HAUD_TEST_AMP_TYPE = 4;
constexpr UInt32 HAUD_TEST_AMP_FULL_VOLUME = 31;
// The chip's speaker volume step.
void HAUD_TestSpeakerVolume(UInt32 volume);
// The loudspeaker (`right`) or receiver route of a test sound: both
// speaker drivers muted, that side's output 0 in channel mode 0 powered up
// and the other side powered down; with `dspRoute` the codec and the DSP
// routed to it; that side unmuted at the path gain and PGA 7, the
// amplifier's input gain `ampGain` on amplifier path `ampPath`, that path.
void HAUD_TestRouteHandset(bool right, bool dspRoute, UInt32 ampGain, UInt32 ampPath);
