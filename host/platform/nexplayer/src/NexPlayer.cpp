// The streaming player library's host model (NexPlayer.h).
#include "nexplayer/NexPlayer.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include "chipkit/ChipKit.h"

namespace {

// Answers player calls from scripted tables and plays their completions back later on a separate
// task. A command call records itself, looks up its scripted result and, on success, queues a
// Delivery; the task takes that off the queue, updates the player's state and then calls the
// callback given at Create. Players, scripts and the call record sit behind gMu, which the small
// helpers lock themselves, so their callers must not already hold it. Create has to come first,
// because commands on an unknown player number fail.
struct Player {
  uint32_t generation = 0;  // a destroyed player's pending events are dropped
  NexPlayerCallback callback = nullptr;
  NEXPLAYERState state = NEXPLAYER_STATE_CLOSED;
  bool started = false;  // a start has completed (the later clip description applies)
};

// Travels through the kernel queue as sizeof(Delivery) raw bytes, so the fields must stay plain
// values; a std::string member would not survive the trip.
struct Delivery {
  int32_t hPlayer;
  uint32_t generation;
  uint32_t event, p1, p2, p3;
};

std::mutex gMu;
std::map<int32_t, Player> gPlayers;
std::map<std::string, uint32_t> gResults;
std::map<uint32_t, uint32_t> gCompletions;
NEXPLAYERContentInfo gClip = {};
NEXPLAYERContentInfo gClipAfterStart = {};
bool gHaveClipAfterStart = false;
bool gClipReadable = true;
uint32_t gTime = 0;
bool gTimeReadable = true;
std::vector<std::string> gCalls;
// Raised before each use, so the first player gets 1 and 0 is left to mean "no such player".
uint32_t gGeneration = 0;
Queue_t gQueue = nullptr;
Task_t gTask = nullptr;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
  // Longer lines are cut to 1199 characters, so a very long URL or header appears shortened in the
  // record.
  char line[1200];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  std::lock_guard<std::mutex> lk(gMu);
  gCalls.push_back(line);
}

// A name without a script counts as success (0).
uint32_t Result(const char* name) {
  std::lock_guard<std::mutex> lk(gMu);
  auto it = gResults.find(name);
  return it != gResults.end() ? it->second : 0;
}

void Deliver(const Delivery& d) {
  NexPlayerCallback cb = nullptr;
  {
    std::lock_guard<std::mutex> lk(gMu);
    auto it = gPlayers.find(d.hPlayer);
    // Both checks are needed: the number may be gone, or may belong to a player created after this
    // event was queued. Example: an event queued under generation 1 is dropped once Create has
    // given the same number generation 2.
    if (it == gPlayers.end() || it->second.generation != d.generation) return;
    cb = it->second.callback;
    // Results 0 and 1 move the state; a higher one leaves it alone, yet the callback still
    // receives it. The state changes before the callback runs, so GetState called from there
    // already gives the new one.
    if (d.event == NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE && d.p2 <= 1) {
      Player& p = it->second;
      switch (d.p1) {
        case NEXPLAYER_ASYNC_CMD_OPEN_LOCAL:
        case NEXPLAYER_ASYNC_CMD_OPEN_STREAMING:
        case NEXPLAYER_ASYNC_CMD_OPEN_DVBH:
        case NEXPLAYER_ASYNC_CMD_STOP:
          p.state = NEXPLAYER_STATE_STOP;
          break;
        case NEXPLAYER_ASYNC_CMD_START_LOCAL:
        case NEXPLAYER_ASYNC_CMD_START_STREAMING:
        case NEXPLAYER_ASYNC_CMD_START_DVBH:
          // Stays set through a later stop; only a new Create clears it.
          p.started = true;
          p.state = NEXPLAYER_STATE_PLAY;
          break;
        case NEXPLAYER_ASYNC_CMD_RESUME:
          p.state = NEXPLAYER_STATE_PLAY;
          break;
        case NEXPLAYER_ASYNC_CMD_PAUSE:
          p.state = NEXPLAYER_STATE_PAUSE;
          break;
        // A completed seek, for one, leaves a playing or paused player as it was.
        default:
          break;
      }
    }
  }
  // Called with gMu released, since the callback may call back into the player functions, which
  // lock the same non-recursive mutex.
  if (cb != nullptr) cb(d.event, d.p1, d.p2, d.p3, 0, 0);
}

void TaskBody() {
  for (;;) {
    Delivery d;
    if (OSQUEUE_PendDebug(gQueue, &d, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;
    // The wait applies to each delivery in turn, so three events queued together need at least
    // three ticks to go out.
    OSTASK_Sleep(1);
    Deliver(d);
  }
}

uint32_t GenerationOf(int32_t h) {
  std::lock_guard<std::mutex> lk(gMu);
  auto it = gPlayers.find(h);
  return it != gPlayers.end() ? it->second.generation : 0;
}

void Post(Delivery d) {
  // Overwrites whatever the caller put there, which is why callers pass 0. The generation is taken
  // at posting time, so Deliver can tell whether the player has been replaced since.
  d.generation = GenerationOf(d.hPlayer);
  // Made on first use, and again after Reset has cleared the handles. The queue must exist before
  // the task, whose first act is to wait on it.
  if (gQueue == nullptr) {
    gQueue = OSQUEUE_CreateDebug(64, sizeof(Delivery), OSSUSPEND_FIFO, __FILE__, __LINE__);
    gTask = OSTASK_CreateDebug(TaskBody, "NexPlayer", 60, 8192, __FILE__, __LINE__);
  }
  OSQUEUE_PostDebug(gQueue, &d, TICKS_NO_WAIT, __FILE__, __LINE__);
}

bool Known(int32_t h) {
  std::lock_guard<std::mutex> lk(gMu);
  return gPlayers.count(h) != 0;
}

// A command call: its result, and on success its completion later.
uint32_t Command(const char* name, int32_t h, NEXPLAYERAsyncCmdID command) {
  uint32_t r = Result(name);
  // A scripted failure wins over the unknown-player error 1; neither queues a completion.
  if (r != 0 || !Known(h)) return r != 0 ? r : 1;
  uint32_t completion = 0;
  {
    std::lock_guard<std::mutex> lk(gMu);
    auto it = gCompletions.find(command);
    if (it != gCompletions.end()) completion = it->second;
  }
  // The completion result is fixed now, so a later SetCompletion does not alter one already
  // queued. With 5 scripted for a seek, the call returns 0 and the callback later gets command 10
  // with result 5; with kNever it returns 0 and nothing follows.
  if (completion != nexhost::kNever)
    Post({h, 0, NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE, (uint32_t)command, completion, 0});
  return 0;
}

}  // namespace

uint32_t NimbNexPlayer_Create(int32_t h, NexPlayerCallback callback, int32_t canvas) {
  Record("Create %d %d", h, canvas);
  uint32_t r = Result("Create");
  if (r != 0) return r;
  std::lock_guard<std::mutex> lk(gMu);
  // Replaces a player already held under this number; the fresh generation cuts off the old one's
  // queued events.
  gPlayers[h] = Player{++gGeneration, callback, NEXPLAYER_STATE_CLOSED, false};
  return 0;
}

// The callback is not kept: debug events sent with SendEvent go to the one given at Create.
uint32_t NimbNexPlayer_RegisterDebugInfoCallBackFunc(int32_t h, NexPlayerCallback) {
  Record("RegisterDebugInfoCallBackFunc %d", h);
  return Result("RegisterDebugInfoCallBackFunc");
}

uint32_t NimbNexPlayer_SetProperties(int32_t h, uint32_t property, uint32_t value) {
  Record("SetProperties %d %u %u", h, property, value);
  return Result("SetProperties");
}

uint32_t NimbNexPlayer_AddRTSPHeaderFields(int32_t h, uint32_t methods, const char* line) {
  Record("AddRTSPHeaderFields %d 0x%X %s", h, methods, line != nullptr ? line : "");
  return Result("AddRTSPHeaderFields");
}

uint32_t NimbNexPlayer_RegisterProtoClient(int32_t client) {
  Record("RegisterProtoClient %d", client);
  return Result("RegisterProtoClient");
}

uint32_t NimbNexPlayer_UnregisterProtoClient(int32_t client) {
  Record("UnregisterProtoClient %d", client);
  return Result("UnregisterProtoClient");
}

uint32_t NimbNexPlayer_LocalPlayOpen(int32_t h, const char* path, uint32_t flags) {
  Record("LocalPlayOpen %d %s %u", h, path != nullptr ? path : "", flags);
  // Local and streaming opens share the script name "Open", but their completions are scripted
  // separately by command.
  return Command("Open", h, NEXPLAYER_ASYNC_CMD_OPEN_LOCAL);
}

uint32_t NimbNexPlayer_StreamingPlayOpen(int32_t h, const char* url) {
  Record("StreamingPlayOpen %d %s", h, url != nullptr ? url : "");
  return Command("Open", h, NEXPLAYER_ASYNC_CMD_OPEN_STREAMING);
}

uint32_t NimbNexPlayer_GetInfo(int32_t h, NEXPLAYERContentInfo* info) {
  // Fetched before locking, because Result takes gMu itself.
  uint32_t r = Result("GetInfo");
  std::lock_guard<std::mutex> lk(gMu);
  auto it = gPlayers.find(h);
  // Needs only an existing player, not a completed open.
  if (r != 0 || !gClipReadable || it == gPlayers.end() || info == nullptr) return r != 0 ? r : 1;
  *info = it->second.started && gHaveClipAfterStart ? gClipAfterStart : gClip;
  return 0;
}

uint32_t NimbNexPlayer_GetState(int32_t h, NEXPLAYERState* state) {
  std::lock_guard<std::mutex> lk(gMu);
  auto it = gPlayers.find(h);
  // An unknown player is no error here: the call still returns 0 and reports NEXPLAYER_STATE_NONE.
  if (state != nullptr) *state = it != gPlayers.end() ? it->second.state : NEXPLAYER_STATE_NONE;
  return 0;
}

uint32_t NimbNexPlayer_GetTimeStamp(int32_t h, uint32_t* ms) {
  if (!Known(h) || !gTimeReadable || ms == nullptr) return 1;
  *ms = gTime;
  return 0;
}

uint32_t NimbNexPlayer_LocalPlayStart(int32_t h, int32_t canvas) {
  Record("LocalPlayStart %d %d", h, canvas);
  return Command("Start", h, NEXPLAYER_ASYNC_CMD_START_LOCAL);
}

uint32_t NimbNexPlayer_StreamingPlayStart(int32_t h, int32_t canvas) {
  Record("StreamingPlayStart %d %d", h, canvas);
  return Command("Start", h, NEXPLAYER_ASYNC_CMD_START_STREAMING);
}

uint32_t NimbNexPlayer_Pause(int32_t h) {
  Record("Pause %d", h);
  return Command("Pause", h, NEXPLAYER_ASYNC_CMD_PAUSE);
}

uint32_t NimbNexPlayer_Resume(int32_t h) {
  Record("Resume %d", h);
  return Command("Resume", h, NEXPLAYER_ASYNC_CMD_RESUME);
}

uint32_t NimbNexPlayer_Seek(int32_t h, uint32_t ms, uint32_t* position) {
  Record("Seek %d %u", h, ms);
  uint32_t r = Command("Seek", h, NEXPLAYER_ASYNC_CMD_SEEK);
  // Echoes the requested time at once, before the seek completes; the scripted play position does
  // not move.
  if (r == 0 && position != nullptr) *position = ms;
  return r;
}

uint32_t NimbNexPlayer_Stop(int32_t h) {
  Record("Stop %d", h);
  return Command("Stop", h, NEXPLAYER_ASYNC_CMD_STOP);
}

uint32_t NimbNexPlayer_Destroy(int32_t h) {
  Record("Destroy %d", h);
  uint32_t r = Result("Destroy");
  // A scripted failure leaves the player alive, with its events still delivered.
  if (r != 0) return r;
  std::lock_guard<std::mutex> lk(gMu);
  gPlayers.erase(h);
  return 0;
}

namespace nexhost {

// gGeneration is left out on purpose of numbering: it keeps rising, so a delivery from before the
// reset cannot match a player created after it.
void Reset() {
  std::lock_guard<std::mutex> lk(gMu);
  gPlayers.clear();
  gResults.clear();
  gCompletions.clear();
  gClip = {};
  gClipAfterStart = {};
  gHaveClipAfterStart = false;
  gClipReadable = true;
  gTime = 0;
  gTimeReadable = true;
  gCalls.clear();
  gQueue = nullptr;  // the run that made them has ended
  gTask = nullptr;
}

void SetCallResult(const std::string& name, uint32_t result) {
  std::lock_guard<std::mutex> lk(gMu);
  gResults[name] = result;
}

void SetCompletion(NEXPLAYERAsyncCmdID command, uint32_t result) {
  std::lock_guard<std::mutex> lk(gMu);
  gCompletions[command] = result;
}

void SetClip(const NEXPLAYERContentInfo& info, bool readable) {
  std::lock_guard<std::mutex> lk(gMu);
  gClip = info;
  gClipReadable = readable;
}

void SetClipAfterStart(const NEXPLAYERContentInfo& info) {
  std::lock_guard<std::mutex> lk(gMu);
  gClipAfterStart = info;
  gHaveClipAfterStart = true;
}

void SetTimeStamp(uint32_t ms, bool readable) {
  std::lock_guard<std::mutex> lk(gMu);
  gTime = ms;
  gTimeReadable = readable;
}

void SendEvent(int32_t h, uint32_t event, uint32_t p1, uint32_t p2, uint32_t p3) {
  // A sent NEXPLAYER_EVENT_ASYNC_CMD_COMPLETE changes the player's state just as a real command's
  // completion does.
  Post({h, 0, event, p1, p2, p3});
}

std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> lk(gMu);
  return gCalls;
}

void ClearCalls() {
  std::lock_guard<std::mutex> lk(gMu);
  gCalls.clear();
}

NEXPLAYERState State(int32_t h) {
  NEXPLAYERState s = NEXPLAYER_STATE_NONE;
  NimbNexPlayer_GetState(h, &s);
  return s;
}

}  // namespace nexhost
