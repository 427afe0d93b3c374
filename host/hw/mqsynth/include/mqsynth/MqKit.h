// The synthesizer kit's event side (stand-in of our own): what the
// polyphonic ringer's parser calls to turn a melody into the DSP's note
// events, one block of samples at a time.
//
// An instance lives in a heap of MQ_GetSize() bytes that the caller owns;
// scratch memory comes from the caller's allocator given at MQ_Init. A
// source is opened from memory: MQ_SOURCE_MIDI takes a standard MIDI file
// (format 0 or 1, ticks per quarter note) or one wrapped in RIFF "RMID";
// MQ_SOURCE_SMAF takes a SMAF file ("MMMD"), whose note sequence is not
// modelled (it plays as silence of no length). MQ_Parse advances the
// source (or, without one, the real-time MIDI control) by a block of
// samples and writes the block's event words: DSP_EV_BLOCK | samples first,
// then two words per note event (kind << 8 | channel, key << 8 | velocity,
// kinds 1 on, 2 off, 3 all off), padded with 0 words (no-ops) to
// MQ_BLOCK_WORDS. A source that stopped playing parses to 0 words.
//
// Controls of a source, by MQ_CONTROL_...: Set takes an operation and up
// to four values, Get answers a query into a record of four values. Only
// what the stand-in models changes anything: program and volume settings
// are stored and read back, short MIDI events play notes, mute silences
// note-ons, the stop time ends the melody, rate and tempo are stored.
//
// Relies on nothing; not thread-safe (one caller task).
#pragma once

#include <cstdint>

constexpr uint32_t MQ_BLOCK_WORDS = 204;  // words a block parses to (more if it must)

struct MQ_Allocator {
  void* (*alloc)(uint32_t size);
  void* (*getPtr)();
  void (*setPtr)(void* p);
  void (*freeAll)();
};

enum MQ_SourceKind : int { MQ_SOURCE_MIDI = 1, MQ_SOURCE_SMAF = 2 };
enum MQ_ControlId : int {
  MQ_CONTROL_MIDI = 0,
  MQ_CONTROL_PITCH,
  MQ_CONTROL_RATE,
  MQ_CONTROL_TEMPO,
  MQ_CONTROL_VOLUME,
  MQ_CONTROL_METADATA,
  MQ_CONTROL_STOPTIME,
  MQ_CONTROL_TONE,
  MQ_CONTROL_COUNT
};

struct MQ_Synth;   // an instance (in the caller's heap)
struct MQ_Source;  // an open melody
struct MQ_Control;

struct MQ_Values {
  int32_t v[4];
};

uint32_t MQ_GetSize();
// 0 on success (here and below), else a negative kit error.
int MQ_Init(void* heap, uint32_t heapSize, uint32_t rate, uint32_t block,
            const MQ_Allocator* allocator, MQ_Synth** ppSynth);
int MQ_Term(MQ_Synth* synth);
// The instrument bank as it lies in flash, and its opening from memory.
const uint8_t* MQ_FlashDlsBank(uint32_t* pSize);
int MQ_OpenDlsFromMemory(MQ_Synth* synth, const void* bank, uint32_t size);
int MQ_SetPatchBuffer(MQ_Synth* synth, void* buffer, uint32_t size);
int MQ_CreateMidiSynth(MQ_Synth* synth);
int MQ_SetVelocityMapping(MQ_Synth* synth, int mapping);
int MQ_CreateSmafSynth(MQ_Synth* synth);
int MQ_LimitNotes(MQ_Synth* synth, int midiNotes, int smafNotes);

int MQ_OpenSourceFromMemory(MQ_Synth* synth, MQ_SourceKind kind, const void* data, uint32_t size,
                            MQ_Source** ppSource);
int MQ_CloseSource(MQ_Source* source);
int MQ_ResetSource(MQ_Source* source);
int MQ_PlaySource(MQ_Source* source);
int MQ_SetRepeat(MQ_Source* source, int32_t repeats);  // plays repeats + 1 times
int MQ_IsPlaying(const MQ_Source* source);
MQ_Control* MQ_GetControl(MQ_Source* source, MQ_ControlId id);
// The real-time MIDI control of an instance without a source.
MQ_Control* MQ_GetSynthControl(MQ_Synth* synth);
int MQ_ControlSet(MQ_Control* control, int op, const int32_t values[4]);
int MQ_ControlGet(MQ_Control* control, int query, MQ_Values* pAnswer);
uint32_t MQ_GetPositionMs(const MQ_Source* source);
uint32_t MQ_GetDurationMs(const MQ_Source* source);
// The position in ms of the synthesizer's current source (the one opened
// last and not yet closed), 0 without one.
uint32_t CSynthSource_GetPosition();

// Parses one block into `out` (room for maxWords); the words written.
int MQ_Parse(MQ_Synth* synth, MQ_Source* source, uint16_t* out, uint32_t maxWords,
             uint32_t blockSamples);

// Control operations (MQ_ControlSet) and queries (MQ_ControlGet).
enum MQ_ControlOp : int {
  MQ_OP_SET_PROGRAM = 0,     // channel, bank, program
  MQ_OP_SET_CHANNEL_VOLUME,  // channel, volume
  MQ_OP_SHORT_EVENT,         // status, data1, data2
  MQ_OP_LONG_EVENT,          // length (ignored)
  MQ_OP_SET_VALUE,           // value (pitch, rate, tempo, level, stop time)
  MQ_OP_MUTE,                // 1 mute, 0 not
  MQ_OP_SET_SEQUENCE,        // tone sequence (ignored)
};
enum MQ_ControlQuery : int {
  MQ_Q_VALUE = 0,  // the stored value
  MQ_Q_MAX,        // its maximum
  MQ_Q_MIN,        // its minimum
  MQ_Q_MUTED,
  MQ_Q_PROGRAM,  // of channel v[0]
  MQ_Q_CHANNEL_VOLUME,
  MQ_Q_BANK_SUPPORT,
  MQ_Q_LIST,      // bank or program list: count
  MQ_Q_NAME,      // program or key name: length
  MQ_Q_METADATA,  // count of metadata items
};
