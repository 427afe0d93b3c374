// Host layer of the platform's demand-paged AV player manager as an
// application makes its players: a player of a file created with its
// channel count, volume, output path and end callback, started, set to
// repeat, stopped and deleted.
//
// The players are records of the manager's player table (AvManager.h): a
// creation takes the first free number, a deletion frees it. Nothing plays
// here: a start marks the player playing and a stop stopped, and the
// playing ends when a test says so (AvMgrEndOfPlay), as the manager reports
// it to the player's callback.
//
// Calls run on the caller's task; the records belong to the manager's
// table, which only its callers' tasks touch, one at a time.
//
// Relies on the manager's player table (AvManager.h).
#pragma once

#include "avmgr/AvManager.h"

// The player's end callback: its clip ended, or its playing failed.
typedef void (*AvPlayerEndCallback)(HAvPlayer hPlayer);

// A player of the file at `path`: its record holds the path, the channel
// count, the volume on both sides, the output path (SndOutDevPath) and the
// callback as the player's listener, in the state CREATED. -1 for an empty
// path or when every number is taken.
HAvPlayer AvCreateAudioPlayer(const char* path, UINT32 channels, INT32 volume, UINT16 sndOutDevPath,
                              AvPlayerEndCallback end);
// FALSE for a number without a record.
BOOL AvStartPlayer(HAvPlayer hPlayer);
BOOL AvSetPlayerRepeat(HAvPlayer hPlayer, BOOL bRepeat);
BOOL AvStopPlayer(HAvPlayer hPlayer);
// Frees the number; FALSE for a number without a record.
BOOL AvDeletePlayer(HAvPlayer hPlayer);

// ---- Host controls -------------------------------------------------------------------------
// The playing of a playing player ended (its clip, when it does not
// repeat, or a failure): the state becomes ENDOFCLIP and its callback runs.
void AvMgrEndOfPlay(HAvPlayer hPlayer);
