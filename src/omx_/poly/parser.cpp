// The polyphonic ringer's parser (parser.h): opening the synthesizer kit
// with its instrument bank, melody sources chosen by their first bytes,
// the parameter commands and queries as tables over the source's
// controls, and the run that frames one block of events into the ring.
#include "parser.h"

#include <cstring>

#include "dsp/DspKit.h"
#include "mqsynth/MqKit.h"

// Turns a melody held in memory into blocks of event words in the DSP's shared ring. Opening
// builds one synthesizer instance in gParser from a heap, a patch buffer and a RAM bank; Init then
// attaches a source unless real-time mode is asked for, and each Run parses one block and
// publishes it. Commands and queries pick a table row by kind and go to the control ControlFor
// finds, opening the parser themselves if needed. Close drops source, instance and scratch area
// together, while the bank stays for the next open.
volatile int ParserRunStates = 0;

namespace {

struct Parser {
  MQ_Synth* synth = nullptr;
  void* heap = nullptr;
  void* patch = nullptr;
  MQ_Source* source = nullptr;
  bool opened = false;
  bool sourceOpen = false;
  bool synthMode = false;
  MQ_Control* controls[MQ_CONTROL_COUNT] = {};
  UInt8 pending[POLY_PARAM_BYTES] = {};
  bool hasPending = false;
  UInt16 maxBlock = 0;
  int block = 0;
};
Parser gParser;
UInt8* gDlsRam = nullptr;  // the bank, copied from flash on first open

UInt8 gTemp[POLY_TEMP_BYTES];
UInt32 gTempUsed = 0;
UInt32 gTempMax = 0;

const MQ_Allocator kTempAllocator = {mQ_AllocTemp, mQ_GetTempPtr, mQ_SetTempPtr, mQ_FreeTemp};

// Assembles the bytes as unsigned, so the top byte can reach the sign bit without signed overflow
// and the address needs no alignment. FE FF FF FF gives -2.
Int32 Le32(const UInt8* p) {
  return (Int32)((UInt32)p[0] | ((UInt32)p[1] << 8) | ((UInt32)p[2] << 16) | ((UInt32)p[3] << 24));
}

// Parameter commands: which control and operation each kind drives.
struct CommandRow {
  MQ_ControlId control;
  int op;
};
// The command's kind is the index into this table, so the row order is part of the command format:
// kind 6 sets the tempo, kind 10 the tone sequence.
constexpr CommandRow kCommands[] = {
    {MQ_CONTROL_MIDI, MQ_OP_SET_PROGRAM},  {MQ_CONTROL_MIDI, MQ_OP_SET_CHANNEL_VOLUME},
    {MQ_CONTROL_MIDI, MQ_OP_SHORT_EVENT},  {MQ_CONTROL_MIDI, MQ_OP_LONG_EVENT},
    {MQ_CONTROL_PITCH, MQ_OP_SET_VALUE},   {MQ_CONTROL_RATE, MQ_OP_SET_VALUE},
    {MQ_CONTROL_TEMPO, MQ_OP_SET_VALUE},   {MQ_CONTROL_VOLUME, MQ_OP_MUTE},
    {MQ_CONTROL_VOLUME, MQ_OP_SET_VALUE},  {MQ_CONTROL_STOPTIME, MQ_OP_SET_VALUE},
    {MQ_CONTROL_TONE, MQ_OP_SET_SEQUENCE},
};
constexpr UInt32 kToneCommand = 10;

// Parameter queries: the control and the kit's query of each kind.
struct QueryRow {
  MQ_ControlId control;
  int query;
};
// Indexed by the query's kind, 0 to 18. Kinds 3 and 4, 5 and 6, and 16 and 17 share a query, so
// the kit can tell such a pair apart only by the values passed in.
constexpr QueryRow kQueries[] = {
    {MQ_CONTROL_MIDI, MQ_Q_BANK_SUPPORT},
    {MQ_CONTROL_MIDI, MQ_Q_PROGRAM},
    {MQ_CONTROL_MIDI, MQ_Q_CHANNEL_VOLUME},
    {MQ_CONTROL_MIDI, MQ_Q_LIST},
    {MQ_CONTROL_MIDI, MQ_Q_LIST},
    {MQ_CONTROL_MIDI, MQ_Q_NAME},
    {MQ_CONTROL_MIDI, MQ_Q_NAME},
    {MQ_CONTROL_PITCH, MQ_Q_VALUE},
    {MQ_CONTROL_PITCH, MQ_Q_MAX},
    {MQ_CONTROL_PITCH, MQ_Q_MIN},
    {MQ_CONTROL_RATE, MQ_Q_VALUE},
    {MQ_CONTROL_RATE, MQ_Q_MAX},
    {MQ_CONTROL_RATE, MQ_Q_MIN},
    {MQ_CONTROL_TEMPO, MQ_Q_VALUE},
    {MQ_CONTROL_VOLUME, MQ_Q_MUTED},
    {MQ_CONTROL_VOLUME, MQ_Q_VALUE},
    {MQ_CONTROL_METADATA, MQ_Q_METADATA},
    {MQ_CONTROL_METADATA, MQ_Q_METADATA},
    {MQ_CONTROL_STOPTIME, MQ_Q_VALUE},
};

// The control a command or query goes to: the source's, or the
// instance's real-time MIDI control when no source is open.
MQ_Control* ControlFor(MQ_ControlId id) {
  if (gParser.sourceOpen) return gParser.controls[id];
  return id == MQ_CONTROL_MIDI ? MQ_GetSynthControl(gParser.synth) : nullptr;
}

// Works on a half-opened source too: OpenSource calls it when a control is missing. The control
// pointers came from the source, so they are dropped with it.
void CloseSource() {
  if (gParser.source != nullptr) MQ_CloseSource(gParser.source);
  gParser.source = nullptr;
  gParser.sourceOpen = false;
  for (MQ_Control*& c : gParser.controls) c = nullptr;
}

int OpenSource(const UInt8* melody, UInt32 size, UInt32 option) {
  if (melody == nullptr || size < 4) return 0;
  MQ_SourceKind kind;
  if (std::memcmp(melody, "MMMD", 4) == 0)
    kind = MQ_SOURCE_SMAF;
  else if (std::memcmp(melody, "MThd", 4) == 0 || std::memcmp(melody, "RIFF", 4) == 0)
    kind = MQ_SOURCE_MIDI;
  else
    return 0;
  if (MQ_OpenSourceFromMemory(gParser.synth, kind, melody, size, &gParser.source) != 0) {
    gParser.source = nullptr;
    return 0;
  }
  MQ_ResetSource(gParser.source);
  MQ_PlaySource(gParser.source);
  MQ_SetRepeat(gParser.source, (Int32)option);
  gParser.sourceOpen = true;
  for (int i = 0; i < MQ_CONTROL_COUNT; ++i) {
    gParser.controls[i] = MQ_GetControl(gParser.source, (MQ_ControlId)i);
    if (gParser.controls[i] == nullptr) {
      CloseSource();
      return 0;
    }
  }
  return 1;
}

// MQ_Term comes before the heap is released because the instance was built in that heap. The null
// checks let Open call this after any failed step.
void FreeInstance() {
  if (gParser.synth != nullptr) MQ_Term(gParser.synth);
  if (gParser.heap != nullptr) OSHEAP_Delete(gParser.heap);
  if (gParser.patch != nullptr) OSHEAP_Delete(gParser.patch);
  gParser.synth = nullptr;
  gParser.heap = nullptr;
  gParser.patch = nullptr;
}

}  // namespace

int PolyRinger_Parser_Open(int rate, int block) {
  // The bank is copied once and kept across Close, so later opens skip this block.
  if (gDlsRam == nullptr) {
    UInt32 size = 0;
    const UInt8* flash = MQ_FlashDlsBank(&size);
    gDlsRam = static_cast<UInt8*>(OSHEAP_Alloc(POLY_DLS_BANK_BYTES));
    if (gDlsRam == nullptr || flash == nullptr || size < POLY_DLS_BANK_BYTES) return 0;
    std::memcpy(gDlsRam, flash, POLY_DLS_BANK_BYTES);
  }
  mQ_InitTemp();
  volatile UInt16* shared = DSP_SharedMemory();
  for (int i = 0; i < 5; ++i) shared[DSP_POLY_CLEARED_WORD_FIRST + i] = 0;
  const UInt32 heapSize = MQ_GetSize();
  gParser.heap = OSHEAP_Alloc(heapSize);
  gParser.patch = OSHEAP_Alloc(POLY_PATCH_BUFFER_BYTES);
  bool ok = gParser.heap != nullptr && gParser.patch != nullptr &&
            MQ_Init(gParser.heap, heapSize, (UInt32)rate, (UInt32)block, &kTempAllocator,
                    &gParser.synth) == 0;
  ok = ok && MQ_OpenDlsFromMemory(gParser.synth, gDlsRam, POLY_DLS_BANK_BYTES) == 0;
  ok = ok && MQ_SetPatchBuffer(gParser.synth, gParser.patch, POLY_PATCH_BUFFER_BYTES) == 0;
  ok = ok && MQ_CreateMidiSynth(gParser.synth) == 0;
  ok = ok && MQ_SetVelocityMapping(gParser.synth, 1) == 0;
  ok = ok && MQ_CreateSmafSynth(gParser.synth) == 0;
  ok = ok && MQ_LimitNotes(gParser.synth, 6, 4) == 0;
  if (!ok) {
    FreeInstance();
    return 0;
  }
  gParser.opened = true;
  gParser.block = block;
  gParser.maxBlock = 0;
  ParserRunStates = 1;
  return 1;
}

int PolyRinger_Parser_Init(const UInt8* melody, UInt32 size, int rate, int block, UInt32 option,
                           int synthMode) {
  gParser.synthMode = synthMode != 0;
  if (gParser.sourceOpen) CloseSource();
  if (!gParser.opened) {
    if (!PolyRinger_Parser_Open(rate, block)) return 0;
    return gParser.synthMode ? 1 : OpenSource(melody, size, option);
  }
  // A melody gets a fresh instance, since the open one may have been set up with the rate and
  // block of a parameter command (22050 and 220).
  if (!gParser.synthMode) {
    PolyRinger_Parser_Close();
    gParser.synthMode = false;
    if (!PolyRinger_Parser_Open(rate, block)) return 0;
    return OpenSource(melody, size, option);
  }
  return 1;  // the open synthesizer serves real-time control
}

UInt16 PolyRinger_Parser_Run(UInt16 writeIndex) {
  if (!gParser.opened) return POLY_PARSER_CLOSED;
  if (gParser.hasPending) {
    gParser.hasPending = false;
    PolyRinger_Parser_SetParams(gParser.pending);
  }
  auto* words = static_cast<UInt16*>(OSHEAP_Alloc(POLY_RUN_BYTES));
  if (words == nullptr) return 0;
  MQ_Source* src = gParser.synthMode ? nullptr : gParser.source;
  // The capacity passed is in words: 2040 bytes make 1020, so with its count word a block takes at
  // most 1021 ring words.
  const int n = MQ_Parse(gParser.synth, src, words, POLY_RUN_BYTES / 2, (UInt32)gParser.block);
  if (n <= 0) {
    OSHEAP_Delete(words);
    return 0;
  }
  volatile UInt16* ring = DSP_SharedMemory();
  auto swap = [](UInt16 w) { return (UInt16)((w >> 8) | (w << 8)); };
  int w = writeIndex % DSP_POLY_EVENT_RING_WORDS;
  // The first word carries the event count, not counting itself. With writeIndex 100 and n = 3,
  // the count goes to 100, the events to 101 to 103, and the write word becomes 104; indices wrap
  // at the ring's end. Every word is byte-swapped, 0x1234 to 0x3412.
  ring[w] = swap((UInt16)n);
  for (int i = 0; i < n; ++i) {
    w = (w + 1) % DSP_POLY_EVENT_RING_WORDS;
    ring[w] = swap(words[i]);
  }
  // Moved last, so a reader that follows the write word meets only complete blocks.
  ring[DSP_POLY_EVENT_WRITE_WORD] = (UInt16)((w + 1) % DSP_POLY_EVENT_RING_WORDS);
  if (n > gParser.maxBlock) gParser.maxBlock = (UInt16)n;
  OSHEAP_Delete(words);
  return (UInt16)n;
}

void PolyRinger_Parser_UpdateParams(const UInt8* command) {
  if (command == nullptr) return;
  // There is one slot: a command given before the next Run replaces the one waiting.
  std::memcpy(gParser.pending, command, POLY_PARAM_BYTES);
  gParser.hasPending = true;
}

int PolyRinger_Parser_SetParams(const UInt8* command) {
  if (command == nullptr) return 0;
  const UInt32 kind = (UInt32)Le32(command);
  if (kind >= sizeof kCommands / sizeof kCommands[0]) return 0;
  if (!gParser.opened) {
    if (!PolyRinger_Parser_Open(POLY_RATE_FOR_PARAMS, POLY_BLOCK_FOR_PARAMS)) return 0;
    // From here on the parser has no melody: Run passes a null source and ControlFor offers only
    // the MIDI control.
    gParser.synthMode = true;
  }
  if (kind == kToneCommand && gParser.sourceOpen && !gParser.synthMode &&
      MQ_IsPlaying(gParser.source))
    return 0;  // no tone sequence over a playing melody
  MQ_Control* c = ControlFor(kCommands[kind].control);
  if (c == nullptr) return 0;
  const Int32 v[4] = {Le32(command + 4), Le32(command + 8), Le32(command + 12), Le32(command + 16)};
  return MQ_ControlSet(c, kCommands[kind].op, v) == 0;
}

int PolyRinger_Parser_GetParams(PolyParamQuery* q) {
  if (q == nullptr || q->kind >= sizeof kQueries / sizeof kQueries[0]) return 0;
  if (!gParser.opened) {
    if (!PolyRinger_Parser_Open(POLY_RATE_FOR_PARAMS, POLY_BLOCK_FOR_PARAMS)) return 0;
    gParser.synthMode = true;
  }
  MQ_Control* c = ControlFor(kQueries[q->kind].control);
  if (c == nullptr) return 0;
  MQ_Values a{{q->value[0], q->value[1], q->value[2], q->value[3]}};
  // On failure the caller's values stay as they were, since the answer is copied back from the
  // local only after success.
  if (MQ_ControlGet(c, kQueries[q->kind].query, &a) != 0) return 0;
  for (int i = 0; i < 4; ++i) q->value[i] = a.v[i];
  return 1;
}

UInt32 PolyRinger_Parser_GetPosition(int kind) {
  if (!gParser.sourceOpen) return 0;
  if (kind == 0) return MQ_GetPositionMs(gParser.source);
  if (kind == 2) return MQ_GetDurationMs(gParser.source);
  return 0;
}

// The source goes first because it was opened on the instance that FreeInstance ends. With nothing
// open, this just resets the state.
void PolyRinger_Parser_Close() {
  CloseSource();
  FreeInstance();
  gParser.opened = false;
  gParser.hasPending = false;
  ParserRunStates = 0;
  mQ_FreeTemp();
}

int PolyRinger_Parser_IsOpen() { return gParser.opened; }
UInt16 PolyRinger_Parser_MaxBlock() { return gParser.maxBlock; }

void mQ_InitTemp() {
  gTempUsed = 0;
  gTempMax = 0;
}

void* mQ_AllocTemp(UInt32 size) {
  // Compared with the room left instead of adding size to gTempUsed, which could wrap for a huge
  // size. With 2000 bytes used, 48 more fit and 49 give null.
  if (size > POLY_TEMP_BYTES - gTempUsed) return nullptr;
  void* p = gTemp + gTempUsed;
  gTempUsed += size;
  if (gTempUsed > gTempMax) gTempMax = gTempUsed;
  return p;
}

void* mQ_GetTempPtr() { return gTemp + gTempUsed; }

// Rolls the area back to a mark taken with mQ_GetTempPtr, releasing everything allocated since.
// The end address is accepted because it is the mark of a full area; a pointer outside is ignored.
void mQ_SetTempPtr(void* p) {
  auto* b = static_cast<UInt8*>(p);
  if (b >= gTemp && b <= gTemp + POLY_TEMP_BYTES) gTempUsed = (UInt32)(b - gTemp);
}

UInt32 mQ_GetTempUsed() { return gTempUsed; }

void mQ_FreeTemp() { gTempUsed = 0; }
