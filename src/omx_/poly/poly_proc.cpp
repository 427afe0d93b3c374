// The polyphonic ringer's task and play state (poly.h): the message loop
// of "POLY", start with its pre-fill, refills, pause, stop and cancel, the
// PCM output mode with its monitor task, and the client calls.
//
// Relies on the parser, the chip kit, the DSP's shared memory, commands and
// status reports.
#include <cstdio>
#include <cstring>

#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"
#include "dsp/DspKit.h"
#include "parser.h"
#include "poly.h"

// Runs melody playback as a state machine driven by queued messages. Client calls store what the
// play needs in the globals and post; the POLY loop takes each message and starts, refills, pauses
// or ends the play. Fill moves blocks from the parser into the event ring, and the DSP's status
// reports come back as messages that trigger the next refill. In PCM mode the client also drains a
// second ring, and a monitor task posts the cancel once PCM stops arriving. Nothing can be posted
// before POLY_Run has created the queue.
int gPolyDebugLevel = 0;

namespace {

Queue_t gQueue = nullptr;
Task_t gTask = nullptr;
volatile UInt8 polyState = POLY_STATE_STOPPED;

PolyEndCallback gEndCallback = nullptr;
const UInt8* gMelody = nullptr;
UInt32 gMelodySize = 0;
volatile UInt32 sPolyEventDoneCnt = 0;
volatile int sPolyStartOffset = 0;
UInt32 gOutMode = POLY_OUT_DSP;
PolyPcmCallback gPcmCallback = nullptr;
void* gPcmArg = nullptr;
volatile bool gPcmActive = false;
Task_t gMonitor = nullptr;

volatile UInt16* Shared() { return DSP_SharedMemory(); }

// One word stays unused so that full and empty differ: with equal indices the ring is empty and
// all but one word are free; with rd = 10 and wr = 9 none are. The ring size is added because %
// keeps the sign and rd - wr - 1 can be negative.
int RingFree() {
  const int rd = Shared()[DSP_POLY_EVENT_READ_WORD], wr = Shared()[DSP_POLY_EVENT_WRITE_WORD];
  return ((rd - wr - 1) % DSP_POLY_EVENT_RING_WORDS + DSP_POLY_EVENT_RING_WORDS) %
         DSP_POLY_EVENT_RING_WORDS;
}

void EndCallback(int reason) {
  if (gEndCallback != nullptr) gEndCallback(reason);
}

// Poly_Notify raises gPcmActive for new PCM, which buys another round. The end comes 20 to 40
// ticks after the last block: PCM at tick 5 of a round brings one more, so the cancel falls 35
// ticks later. gMonitor is cleared before the post so that handling the cancel does not destroy a
// task already ending.
void MonitorTask() {
  // Ends the play once 20 ticks pass without PCM.
  do {
    gPcmActive = false;
    OSTASK_Sleep(POLY_MONITOR_TICKS);
  } while (gPcmActive);
  gMonitor = nullptr;
  POLY_PostMsg(POLY_MSG_CANCEL, POLY_END_PLAYED, 0, 0, 0, nullptr);
}

void RemoveMonitor() {
  if (gMonitor == nullptr) return;
  Task_t t = gMonitor;
  gMonitor = nullptr;
  OSTASK_DestroyDebug(t, __FILE__, __LINE__);
}

// Runs the parser while the ring has room: false once no more events come.
void Fill(int maxRuns) {
  // A maxRuns of 0 means no limit. A run takes at most 1021 words with its count, so more than
  // 2040 free leaves room for it.
  for (int runs = 0; RingFree() > POLY_RING_REFILL_FREE && (maxRuns == 0 || runs < maxRuns);
       ++runs) {
    const UInt16 words = PolyRinger_Parser_Run(Shared()[DSP_POLY_EVENT_WRITE_WORD]);
    if (words == 0) {
      // The message handlers test this word before refilling, so the parser is not run again past
      // the end.
      Shared()[DSP_POLY_EVENTS_FINISHED_WORD] = 1;
      if (gOutMode == POLY_OUT_PCM) Poly_Notify(POLY_NOTIFY_EVENTS_END);
      return;
    }
    if (words == POLY_PARSER_CLOSED) return;
  }
}

// The callback runs before the state turns to STOPPED. A POLY_Start made inside it still works,
// because its message waits in the queue until this returns.
void EndPlay(int reason) {
  DSP_PostCommand(DSP_CMD_POLY_CANCEL, 0, 0, 0);
  POLY_AudioTaskPost(POLY_AUDIO_OFF);
  PolyRinger_Parser_Close();
  EndCallback(reason);
  polyState = POLY_STATE_STOPPED;
}

int POLY_Init(int rate, UInt32 outputMode, UInt32 option, int synthMode) {
  SERIAL_TraceOutput("POLY_Init().........\r\n");
  gOutMode = outputMode;
  Shared()[DSP_STATUS_WORD] = (UInt16)(Shared()[DSP_STATUS_WORD] | DSP_STATUS_POLY_RINGER);
  Shared()[DSP_POLY_EVENT_WRITE_WORD] = 0;
  Shared()[DSP_POLY_EVENT_READ_WORD] = 0;
  Shared()[DSP_POLY_PAUSE_WORD] = 0;
  Shared()[DSP_POLY_EVENTS_FINISHED_WORD] = 0;
  const int status =
      PolyRinger_Parser_Init(gMelody, gMelodySize, rate, POLY_BLOCK_SAMPLES, option, synthMode);
  if (status == 0) {
    SERIAL_TracePrintf("POLY_Init: Parser Init status = %d. FAIL !!!!!!!\r\n", status);
    POLY_AudioTaskPost(POLY_AUDIO_OFF);
    PolyRinger_Parser_Close();
    EndCallback(POLY_END_STOPPED);
    return 0;
  }
  // The ring gets its first blocks before the DSP is told to start: up to 10 of 242 samples, about
  // 110 ms at 22050 Hz.
  Fill(POLY_PREFILL_RUNS);
  DSP_PostCommand(DSP_CMD_POLY_START, POLY_BLOCK_SAMPLES, (UInt16)outputMode, 0);
  POLY_AudioTaskPost(POLY_AUDIO_START);
  return 1;
}

void POLY_Entry() {
  PolyMsg msg;
  for (;;) {
    // A pend without limit is the ringer's idle loop: the kit counts it as
    // idle, not as a deadlock, while no melody plays.
    if (OSQUEUE_PendDebug(gQueue, &msg, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      continue;
    POLY_ProcessMsg(&msg);
  }
}

const char* StateName(int s) {
  return s == POLY_STATE_STARTED  ? "POLY_STATE_STARTED"
         : s == POLY_STATE_PAUSED ? "POLY_STATE_PAUSED"
                                  : "";
}

}  // namespace

int POLY_Run() {
  if (gTask != nullptr) return 1;
  gQueue =
      OSQUEUE_CreateDebug(POLY_QUEUE_MESSAGES, sizeof(PolyMsg), OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (gQueue == nullptr) return 0;
  OSQUEUE_ChangeName(gQueue, "POLY_Q");
  // Registered once the queue exists, as the handler posts to it; messages arriving before the
  // task runs just wait.
  DSP_RegisterPolyStatusHandler(POLY_DspStatusHandler);
  gTask = OSTASK_CreateDebug(POLY_Entry, "POLY", POLY_TASK_PRIORITY, POLY_TASK_STACK, __FILE__,
                             __LINE__);
  return gTask != nullptr ? 1 : 0;
}

int POLY_PostMsg(UInt8 id, UInt16 p1, UInt32 p2, UInt32 p3, UInt32 p4, const void* data) {
  if (gQueue == nullptr) return 0;
  PolyMsg m{};
  m.id = id;
  m.param1 = p1;
  m.param2 = p2;
  m.param3 = p3;
  m.param4 = p4;
  if (data != nullptr) std::memcpy(m.data, data, POLY_MSG_DATA_BYTES);
  // No waiting: with a full queue the message is dropped and the caller gets 0.
  return OSQUEUE_PostDebug(gQueue, &m, TICKS_NO_WAIT, __FILE__, __LINE__) == OSSTATUS_SUCCESS;
}

void POLY_ProcessMsg(const PolyMsg* msg) {
  switch (msg->id) {
    case POLY_MSG_INIT:
      if (polyState != POLY_STATE_STOPPED) {
        SERIAL_TracePrintf("POLY_ProcessMsg: POLY_MSG_INIT: discard current state=%d", polyState);
        return;
      }
      if (POLY_Init(msg->param1, msg->param2, msg->param3, (int)msg->param4))
        polyState = POLY_STATE_STARTED;
      else
        SERIAL_TraceOutput("POLY_ProcessMsg: POLY_Init failed");
      return;
    case POLY_MSG_CONTINUE:
      // While paused, block reports are dropped and the ring is not refilled; resuming makes up
      // for it.
      if (polyState != POLY_STATE_STARTED && polyState != POLY_STATE_RUNNING) {
        SERIAL_TracePrintf("POLY_ProcessMsg: POLY_MSG_CONTINUE: discard current state=%d",
                           polyState);
        return;
      }
      if (Shared()[DSP_POLY_EVENTS_FINISHED_WORD] == 0) Fill(0);
      // param2 holds the DSP's status, as POLY_DspStatusHandler packs it; other values refill
      // without counting a block.
      if (msg->param2 == POLY_CONTINUE_BLOCK_DONE) {
        if (gOutMode == POLY_OUT_PCM) Poly_Notify(POLY_NOTIFY_PCM);
        sPolyEventDoneCnt = sPolyEventDoneCnt + 1;
      }
      polyState = POLY_STATE_RUNNING;
      return;
    case POLY_MSG_STOP:
      SERIAL_TraceOutput("POLY_ProcessMsg: POLY_MSG_STOP\r\n");
      if (polyState == POLY_STATE_STOPPED) return;
      EndPlay(POLY_END_STOPPED);
      return;
    case POLY_MSG_CANCEL:
      SERIAL_TracePrintf("POLY_ProcessMsg: POLY_MSG_CANCEL: parm1=%d, polyState=%d\r\n",
                         msg->param1, polyState);
      // A play cancelled before its first block (a ringer closed at once)
      // ends as well: left started, the DSP would play on.
      if (polyState != POLY_STATE_STOPPED) EndPlay(msg->param1);
      // Sent even if the play had already stopped, so that a PCM client hears of the end and a
      // remaining monitor is removed.
      Poly_Notify(POLY_NOTIFY_END);
      return;
    case POLY_MSG_PAUSE:
      SERIAL_TracePrintf("POLY_ProcessMsg: POLY_MSG_PAUSE: parm1=%d\r\n", msg->param1);
      if (msg->param1 == 1) {
        POLY_AudioTaskPost(POLY_AUDIO_PAUSE);
        Shared()[DSP_POLY_PAUSE_WORD] = 1;
        polyState = POLY_STATE_PAUSED;
      } else {
        POLY_AudioTaskPost(POLY_AUDIO_RESUME);
        Shared()[DSP_POLY_PAUSE_WORD] = 0;
        if (Shared()[DSP_POLY_EVENTS_FINISHED_WORD] == 0) Fill(0);
        polyState = POLY_STATE_RUNNING;
      }
      SERIAL_TracePrintf("%s\r\n", StateName(polyState));
      return;
    case POLY_MSG_SET_PARAMS:
      POLY_SetParams(msg->data);
      return;
    default:
      return;
  }
}

int POLY_Start(int rate, UInt32 outputMode, const UInt8* melody, UInt32 size, UInt32 option,
               PolyEndCallback endCallback) {
  // Stored before the post, because POLY_Init reads the melody from these globals and not from the
  // message. Only the pointer is kept, so the melody has to outlive this call.
  gEndCallback = endCallback;
  gMelody = melody;
  gMelodySize = size;
  sPolyEventDoneCnt = 0;
  sPolyStartOffset = 0;
  for (int i = 0; i < DSP_POLY_PCM_RING_SAMPLES; ++i) Shared()[DSP_POLY_PCM_RING_WORD + i] = 0;
  SERIAL_TracePrintf("POLY_Start: Rate=%d, outMode=%d, pMidi=0x%x, MidiSize=%d\r\n", rate,
                     (int)outputMode, (unsigned)(uintptr_t)melody, (int)size);
  return POLY_PostMsg(POLY_MSG_INIT, POLY_RATE, outputMode, option, 0, nullptr);
}

void POLY_Ringer_Open(PolyEndCallback endCallback) {
  if (PolyRinger_Parser_IsOpen()) return;
  gEndCallback = endCallback;
  gMelody = nullptr;
  gMelodySize = 0;
  POLY_PostMsg(POLY_MSG_INIT, POLY_RATE, POLY_OUT_DSP, 0, 1, nullptr);
}

void POLY_Ringer_Close(PolyEndCallback endCallback) {
  if (!PolyRinger_Parser_IsOpen()) return;
  gEndCallback = endCallback;
  POLY_PostMsg(POLY_MSG_CANCEL, POLY_END_STOPPED, 0, 0, 0, nullptr);
}

void POLY_Stop() { POLY_PostMsg(POLY_MSG_STOP, 0, 0, 0, 0, nullptr); }

int POLY_SetParams(const UInt8* command) {
  PolyRinger_Parser_UpdateParams(command);
  return 1;
}

int POLY_GetParams(void* query) {
  return PolyRinger_Parser_GetParams(static_cast<PolyParamQuery*>(query));
}

void Poly_SetOutMode(UInt32 mode, PolyPcmCallback callback, void* arg) {
  gOutMode = mode;
  gPcmCallback = callback;
  gPcmArg = arg;
}

int Poly_GetPCMData(void* buffer, int bytes) {
  if (buffer == nullptr || bytes <= 0) return 0;
  const int wr = Shared()[DSP_POLY_PCM_WRITE_WORD];
  int rd = Shared()[DSP_POLY_PCM_READ_WORD];
  // Adding the ring size keeps the difference from going negative after the writer has wrapped. An
  // odd byte count rounds down: 5 bytes ask for 2 samples and return at most 4.
  const int avail = (wr - rd + DSP_POLY_PCM_RING_SAMPLES) % DSP_POLY_PCM_RING_SAMPLES;
  const int n = bytes / 2 < avail ? bytes / 2 : avail;
  auto* out = static_cast<Int16*>(buffer);
  for (int i = 0; i < n; ++i) {
    out[i] = (Int16)Shared()[DSP_POLY_PCM_RING_WORD + rd];
    rd = (rd + 1) % DSP_POLY_PCM_RING_SAMPLES;
  }
  // Stored once, after the copy, so the DSP does not see the room as free while samples are still
  // being read.
  Shared()[DSP_POLY_PCM_READ_WORD] = (UInt16)rd;
  DSP_PostCommand(DSP_CMD_POLY_PCM_TAKEN, POLY_PCM_TAKEN_ARG, 0, 0);
  if (gPolyDebugLevel >= 6) SERIAL_TracePrintf("O=%d B=%d\r\n", rd, bytes);
  return n * 2;
}

// In samples, counting done blocks less what the client has not pulled: 10 blocks with 500 samples
// waiting give 2420 - 500 = 1920, plus the start offset.
int Poly_GetPCMPosition() {
  const int wr = Shared()[DSP_POLY_PCM_WRITE_WORD], rd = Shared()[DSP_POLY_PCM_READ_WORD];
  const int pending = (wr - rd + DSP_POLY_PCM_RING_SAMPLES) % DSP_POLY_PCM_RING_SAMPLES;
  return sPolyStartOffset + (int)sPolyEventDoneCnt * POLY_BLOCK_SAMPLES - pending;
}

// Has to come after POLY_Start, which resets the offset to 0.
void Poly_SetPCMPosition(int offset) { sPolyStartOffset = offset; }

// The end of events stays internal: it starts the monitor if none is running. Only new PCM and the
// final end reach the client.
void Poly_Notify(int kind) {
  if (kind == POLY_NOTIFY_EVENTS_END) {
    if (gMonitor == nullptr)
      gMonitor = OSTASK_CreateDebug(MonitorTask, "MyMonitor", POLY_MONITOR_PRIORITY,
                                    POLY_MONITOR_STACK, __FILE__, __LINE__);
    return;
  }
  if (kind == POLY_NOTIFY_PCM) gPcmActive = true;
  if (kind == POLY_NOTIFY_END) RemoveMonitor();
  if ((kind == POLY_NOTIFY_PCM || kind == POLY_NOTIFY_END) && gPcmCallback != nullptr)
    gPcmCallback(gPcmArg, kind);
}

void POLY_DspStatusHandler(UInt16 index, UInt16 status) {
  if (status == DSP_POLY_STATUS_END)
    POLY_PostMsg(POLY_MSG_CANCEL, POLY_END_PLAYED, 0, 0, 0, nullptr);
  else
    POLY_PostMsg(POLY_MSG_CONTINUE, index, status, 0, 0, nullptr);
}

UInt8 POLY_GetState() { return polyState; }
UInt32 POLY_BlocksDone() { return sPolyEventDoneCnt; }

void POLY_AudioTaskPost(UInt16 message) { AUDIO_TaskPost(message); }
