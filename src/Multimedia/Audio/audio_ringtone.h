// The ringtone formats: standard MIDI files (recognised and timed), Nokia
// Smart Messaging ringing tones (binary) and iMelody texts, the last two
// converted into a standard MIDI file for the polyphonic ringer.
//
// A generated MIDI file is format 0, one track, 96 ticks per quarter note:
// "MThd", 6, 0, 1, 96; "MTrk" with its big-endian length; then each event
// followed by the delta time to the next (the first delta, 0, right after
// the track length), deltas as one-byte or two-byte variable-length
// quantities; the opening tempo (FF 51 03), programme change (C0) and
// volume (B0 07) events; notes as note-on 0x90 with running status, ended
// by a note-on of velocity 0; FF 2F 00 at the end. Converted blocks are
// platform heap blocks the caller frees with audio_mem_free.
//
// Relies on the platform heap (through audio_mem_alloc).
#pragma once

#include "audio_api.h"

// 1 when the data begins with "MThd" and, if a play time is asked, parses.
UInt32 Audio_MIDI_GetInfo(const UInt8* data, UInt32 length, UInt32* playTime);
// The play time of a standard MIDI file in ms: 0 parsed, 1 malformed, 2 out
// of memory.
UInt32 MidiPlayTime(const UInt8* data, UInt32 length, UInt32* ms);
UInt32 Audio_Nokia_GetInfo(const UInt8* data, UInt32 length, UInt32* ms);
UInt32 Audio_Nokia2Midi(const UInt8* data, UInt32 length, UInt8 instrument, UInt8** midi,
                        UInt32* midiLength);
UInt32 Audio_iMelody_GetInfo(const UInt8* data, UInt32 length, UInt32* ms);
UInt32 Audio_iMelody2Midi(const UInt8* data, UInt32 length, UInt8 instrument, UInt8** midi,
                          UInt32* midiLength);
