// The polyphonic ringer: the task "POLY" with its queue "POLY_Q", which
// turns melodies (standard MIDI files, RIFF-wrapped MIDI, SMAF) into note
// events for the DSP's synthesizer through the parser (parser.h), keeps
// the event ring in the memory shared with the DSP filled, and ends,
// pauses, resumes and stops playback. Its clients post messages (the
// player, the decoder module, the DSP's status handler); only
// POLY_SetParams, POLY_GetParams and Poly_GetPCMData work from the
// caller's thread.
//
// In PCM output mode the DSP writes the synthesised PCM into the shared PCM
// ring, the client pulls it with Poly_GetPCMData and is told of new blocks
// (kind 2) and of the end (kind 4); the task "MyMonitor" ends the play when
// no PCM came for 20 ticks after the last events.
//
// Relies on the chip kit's tasks, queues and serial trace, the DSP's shared
// memory, commands and status reports, and the audio task's mailbox.
#pragma once

#include "chipkit/ChipKit.h"

enum PolyMsgId : UInt8 {
  POLY_MSG_INIT = 0,
  POLY_MSG_CONTINUE = 1,
  POLY_MSG_STOP = 2,
  POLY_MSG_CANCEL = 3,
  POLY_MSG_PAUSE = 4,
  POLY_MSG_SET_PARAMS = 5,
};

constexpr int POLY_MSG_DATA_BYTES = 20;
struct PolyMsg {
  UInt8 id;
  UInt16 param1;
  UInt32 param2, param3, param4;
  UInt8 data[POLY_MSG_DATA_BYTES];
};
static_assert(sizeof(PolyMsg) == 36, "a ringer message is 36 bytes");

enum PolyState : UInt8 {
  POLY_STATE_STARTED = 0,
  POLY_STATE_RUNNING = 1,
  POLY_STATE_STOPPED = 2,
  POLY_STATE_PAUSED = 3,
};

constexpr int POLY_QUEUE_MESSAGES = 40;
constexpr TPriority_t POLY_TASK_PRIORITY = 20;
constexpr UInt32 POLY_TASK_STACK = 2048;
constexpr TPriority_t POLY_MONITOR_PRIORITY = 29;
constexpr UInt32 POLY_MONITOR_STACK = 4096;
constexpr Ticks_t POLY_MONITOR_TICKS = 20;
constexpr int POLY_RATE = 22050;
constexpr int POLY_BLOCK_SAMPLES = POLY_RATE * 10 / 1000 * 11 / 10;  // 242
constexpr int POLY_RING_REFILL_FREE = 2040;  // refill while more words than this are free
constexpr int POLY_PREFILL_RUNS = 10;
constexpr UInt16 POLY_CONTINUE_BLOCK_DONE = 28;
constexpr UInt16 POLY_PCM_TAKEN_ARG = 0xD000;

// Messages to the audio task.
constexpr UInt16 POLY_AUDIO_START = 113;
constexpr UInt16 POLY_AUDIO_PAUSE = 114;
constexpr UInt16 POLY_AUDIO_RESUME = 115;
constexpr UInt16 POLY_AUDIO_OFF = 116;

// Output modes and the PCM client's notification kinds.
constexpr UInt32 POLY_OUT_DSP = 0;
constexpr UInt32 POLY_OUT_PCM = 1;
constexpr int POLY_NOTIFY_EVENTS_END = 1;
constexpr int POLY_NOTIFY_PCM = 2;
constexpr int POLY_NOTIFY_END = 4;

// The end callback's reasons: stopped or closed, and played to its end
// (the PCM monitor or the DSP saw the last of it).
constexpr int POLY_END_STOPPED = 0;
constexpr int POLY_END_PLAYED = 1;

typedef void (*PolyEndCallback)(int reason);
typedef void (*PolyPcmCallback)(void* arg, int kind);

// Creates "POLY_Q" and the task "POLY" (at audio start-up); 0 when either
// fails. A second call returns at once.
int POLY_Run();
// Queues a message (data may be NULL); 0 when the queue is full.
int POLY_PostMsg(UInt8 id, UInt16 p1, UInt32 p2, UInt32 p3, UInt32 p4, const void* data);
void POLY_ProcessMsg(const PolyMsg* msg);
int POLY_Start(int rate, UInt32 outputMode, const UInt8* melody, UInt32 size, UInt32 option,
               PolyEndCallback endCallback);
void POLY_Ringer_Open(PolyEndCallback endCallback);
void POLY_Ringer_Close(PolyEndCallback endCallback);
void POLY_Stop();
// Set hands the parser a parameter command (applied at its next run) and
// answers 1; Get answers a query in place, 1 when the parser could.
int POLY_SetParams(const UInt8* command);
int POLY_GetParams(void* query);
void Poly_SetOutMode(UInt32 mode, PolyPcmCallback callback, void* arg);
int Poly_GetPCMData(void* buffer, int bytes);
int Poly_GetPCMPosition();
void Poly_SetPCMPosition(int offset);
void Poly_Notify(int kind);
// The DSP's status report: posts POLY_MSG_CONTINUE, or POLY_MSG_CANCEL
// (played to its end) at the end of a play in DSP output mode.
void POLY_DspStatusHandler(UInt16 index, UInt16 status);

// State for other subsystems and tests.
UInt8 POLY_GetState();
UInt32 POLY_BlocksDone();
// 0 (quiet) or the level at which Poly_GetPCMData traces.
extern int gPolyDebugLevel;

// Posts a message to the audio task (the audio subsystem's mailbox).
void POLY_AudioTaskPost(UInt16 message);
