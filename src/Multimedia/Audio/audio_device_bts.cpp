// The Bluetooth stereo device BTS (audio_device.h): PCM to a Bluetooth
// stereo headset through the SBC encoder of the A2DP source, paced by a
// 41-tick timer that computes the frame credit and a task "SBCAUDIO" that
// asks the Bluetooth port's fill callback for data and hands it to the
// encoder.
//
// The timer routine only computes and posts; data moves on "SBCAUDIO". The
// flags the Bluetooth port sets are read without a lock.
//
// Relies on the Bluetooth stack's SBC encoder (host/hw/audio), the chip kit
// (task, queue, timer, millisecond clock) and the Bluetooth port's pause
// that the port hands in.
#include "audio_amr.h"
#include "audio_device.h"

namespace {

constexpr TPriority_t kSbcTaskPriority = 27;
constexpr UInt32 kSbcTaskStack = 2048;
constexpr UInt32 kSbcQueueEntries = 16;
constexpr Ticks_t kSbcTick = 41;
constexpr UInt32 kFramesAtOnce = 13;
constexpr Int32 kStartupSkip = 4;

struct SbcMsg {
  UInt32 type;
  UInt32 a, b;
};
static_assert(sizeof(SbcMsg) == 12, "the SBCAUDIO queue takes 12-byte entries");

struct Bts {
  MMHANDLE handle = 0;
  UInt32 format = 0;
  bool opened = false;
  bool active = false;  // the headset's stream is open
  bool paused = false;
  const UInt8* buffer = nullptr;
  UInt32 length = 0;
  UInt32 frameLength = 0;
  UInt32 framesPerPacket = 0;
  UInt32 framesToSend = 0;  // the credit
  UInt32 lastMs = 0;
  bool haveLast = false;
  Int32 drift = 0;
  Int32 skip = 0;
};

Bts gBts;
BTSFill_CB_t gFill = nullptr;
BTSNotify_t gStartFunc = nullptr;
BTSNotify_t gStopFunc = nullptr;
Queue_t gSbcQueue = nullptr;
Task_t gSbcTask = nullptr;
Timer_t gSbcTimer = nullptr;

void Log(const char* text) { AUDIO_Log("audio_device_BTS.i | %s", text); }

bool IsMono(UInt32 f) { return (f >= 15 && f <= 24) || (f >= 34 && f <= 43); }

// The PCM rate of a format (the Bluetooth formats 34 to 52 follow 15 to 33).
UInt32 RateOfFormat(UInt32 f) {
  static const UInt32 kRates[19] = {8000,  8000,  11025, 12000, 16000, 22050, 24000,
                                    48000, 44100, 32000, 8000,  11025, 12000, 16000,
                                    22050, 24000, 48000, 44100, 32000};
  if (f >= 34 && f <= 52) f -= 19;
  return f >= 15 && f <= 33 ? kRates[f - 15] : 0;
}

UInt32 SbcRateOf(UInt32 input) {
  switch (input) {
    case 11025:
    case 22050:
    case 44100:
      return 44100;
    default:
      return 48000;  // 8000, 12000, 16000, 24000, 32000, 48000
  }
}

void RefreshFrameFigures() {
  gBts.frameLength = bta_av_co_sbc_get_frame_length();
  gBts.framesPerPacket = bta_av_co_sbc_get_frames_per_packet();
}

void SbcTask() {
  for (;;) {
    SbcMsg m{};
    if (gSbcQueue == nullptr ||
        OSQUEUE_PendDebug(gSbcQueue, &m, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;  // the queue went with the device's close: the task ends
    if (gFill == nullptr) continue;
    UInt8* data = nullptr;
    UInt32 length = 0;
    if (!gBts.active) {
      gFill(gBts.handle, &data, &length, gBts.frameLength, 0);  // the producer drops its data
      continue;
    }
    if (gBts.paused) continue;
    const UInt32 wanted = gBts.framesToSend < kFramesAtOnce ? gBts.framesToSend : kFramesAtOnce;
    gFill(gBts.handle, &data, &length, gBts.frameLength, wanted);
    if (data == nullptr || length == 0) continue;
    bta_av_co_sbc_encode_enqueue(data, length);
    if (gBts.framesToSend > 0 && gBts.frameLength > 0) {
      UInt32 frames = length / gBts.frameLength;
      if (frames > gBts.framesToSend) frames = gBts.framesToSend;
      if (frames > 0) bta_av_co_sbc_send(frames);
      gBts.framesToSend -= frames;
    }
  }
}

void SbcTimer(UInt32 /*id*/) {
  if (gBts.skip > 0) {
    --gBts.skip;
    return;
  }
  const UInt32 now = TIMER_GetMilliSeconds();
  if (gBts.haveLast) gBts.drift += Int32(now - gBts.lastMs) - 40;
  gBts.lastMs = now;
  gBts.haveLast = true;
  if (gBts.active && !gBts.paused) {
    if (gBts.drift < -39) {
      gBts.drift += 40;  // ahead of time: no credit this tick
    } else {
      gBts.framesToSend += bta_av_co_sbc_is_adjusting_timer();
      if (gBts.drift > 79) {
        gBts.framesToSend += 2;
        gBts.drift -= 80;
      }
    }
  }
  if (gSbcQueue != nullptr) {
    SbcMsg m{1, 0, 0};
    OSQUEUE_PostDebug(gSbcQueue, &m, TICKS_NO_WAIT, __FILE__, __LINE__);
  }
}

void ResetPacing() {
  gBts.paused = false;
  gBts.skip = kStartupSkip;
  gBts.drift = 0;
  gBts.haveLast = false;
}

UInt32 BTS_Init() {
  gBts.handle = 0;
  gBts.opened = false;
  return 1;
}

UInt32 BTS_QuerySupport(UInt32 mode, UInt32 format, UInt32 link) {
  return gBts.handle == 0 && mode == AUDIO_MODE_STREAM && link == AUDIO_LINK_NEAR &&
         ((format >= 16 && format <= 33) || (format >= 35 && format <= 52));
}

UInt32 BTS_Open(MMHANDLE handle, UInt32 /*mode*/, UInt32 format, UInt32 /*link*/) {
  if (gBts.handle != 0) return 0;
  const bool active = gBts.active;
  gBts = Bts();
  gBts.active = active;  // the headset's stream outlives sessions
  gBts.handle = handle;
  gBts.format = format;
  BtaAvCodecInit_t init{229, IsMono(format) ? 1u : 2u, 0, 0};
  const UInt32 input = RateOfFormat(format);
  if (format == MEDIA_PCM_8B_MONO_8K_BTS || format < 16 || format > 52) {
    init.sbcRate = init.inputRate = 44100;
  } else {
    init.inputRate = input;
    init.sbcRate = SbcRateOf(input);
  }
  bta_av_co_codec_init(0, &init, 0);
  gBts.opened = true;
  Log("BTS_Open");
  return AUDIODEV_FILL_CALLBACK;
}

UInt32 BTS_Load(MMHANDLE handle, UInt8* data, UInt32 length) {
  if (handle != gBts.handle) return 0;
  UInt32 dataLength = 0;
  const bool ima =
      data != nullptr && Audio_WAVE_CheckFormat(data, length, &dataLength) == WAVE_FORMAT_IMA_ADPCM;
  if (!ima) {
    gBts.buffer = data;
    gBts.length = length;
  }
  Log("BTS_Load");
  return 1;
}

UInt32 BTS_Start(MMHANDLE handle) {
  if (handle != gBts.handle) return 0;
  Log("BTS_Start");
  RefreshFrameFigures();
  if (gSbcQueue == nullptr) {
    gSbcQueue =
        OSQUEUE_CreateDebug(kSbcQueueEntries, sizeof(SbcMsg), OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSQUEUE_ChangeName(gSbcQueue, "SBCAUDIO");
    gSbcTask = OSTASK_Create(SbcTask, "SBCAUDIO", kSbcTaskPriority, kSbcTaskStack);
  }
  if (gSbcTimer == nullptr)
    gSbcTimer =
        OSTIMER_CreateDebug("SBCAUDIO", SbcTimer, 0, kSbcTick, kSbcTick, __FILE__, __LINE__);
  gBts.framesToSend = kFramesAtOnce;
  ResetPacing();
  if (gBts.buffer != nullptr) {
    if (gBts.format != MEDIA_MIDI && gBts.format != MEDIA_WAV && gBts.format != MEDIA_VMD) return 0;
    AudioDev_Notify(AUDIODEV_NOTIFY_START, handle, 1, 0);
  } else {
    if (gBts.active) AudioDev_Notify(AUDIODEV_NOTIFY_START, handle, 1, 0);
    if (gStartFunc != nullptr) gStartFunc(gBts.frameLength * gBts.framesPerPacket);
  }
  OSTIMER_Reset(gSbcTimer, kSbcTick, kSbcTick);
  return 1;
}

UInt32 BTS_Stop(MMHANDLE handle) {
  if (handle != gBts.handle) return 0;
  Log("BTS_Stop");
  gBts.opened = false;
  if (gStopFunc != nullptr) gStopFunc(0);
  AudioDev_Notify(AUDIODEV_NOTIFY_STOP, handle, 1, 0);
  if (gSbcTimer != nullptr) OSTIMER_Stop(gSbcTimer);
  return 1;
}

UInt32 BTS_Pause(MMHANDLE handle) {
  if (handle != gBts.handle) return 0;
  Log("BTS_Pause");
  if (gSbcTimer != nullptr) OSTIMER_Stop(gSbcTimer);
  return 1;
}

UInt32 BTS_Resume(MMHANDLE handle) {
  if (handle != gBts.handle) return 0;
  Log("BTS_Resume");
  gBts.framesToSend = 0;
  ResetPacing();
  if (gSbcTimer != nullptr) OSTIMER_Reset(gSbcTimer, kSbcTick, kSbcTick);
  return 1;
}

UInt32 BTS_SetVolume(MMHANDLE handle, UInt32 /*volume*/, UInt32 channel) {
  if (handle != gBts.handle) return 0;
  return channel == AUDIO_CHNL_HEADPHONE || channel == AUDIO_CHNL_SPEAKER;
}

// The Bluetooth audio port's stream pause (Audio_SetBtAvPause).
int (*gpfnBtAvPause)() = nullptr;

UInt32 BTS_Close(MMHANDLE handle) {
  if (handle != gBts.handle) return 0;
  Log("BTS_Close");
  if (gpfnBtAvPause != nullptr) gpfnBtAvPause();
  if (gSbcTimer != nullptr) {
    OSTIMER_Stop(gSbcTimer);
    OSTIMER_DestroyDebug(gSbcTimer, __FILE__, __LINE__);
    gSbcTimer = nullptr;
  }
  if (gSbcQueue != nullptr) {
    Queue_t q = gSbcQueue;
    gSbcQueue = nullptr;
    OSQUEUE_DestroyDebug(q, __FILE__, __LINE__);  // its task returns
    gSbcTask = nullptr;
  }
  gBts.handle = 0;
  gBts.buffer = nullptr;
  gBts.opened = false;
  gBts.active = false;
  return 1;
}

UInt32 BTS_Nothing(MMHANDLE handle) { return handle == gBts.handle ? 1 : 0; }
UInt32 BTS_SetParam(MMHANDLE handle, UInt32, uintptr_t) { return BTS_Nothing(handle); }
UInt32 BTS_GetParam(MMHANDLE handle, UInt32, uintptr_t*) { return BTS_Nothing(handle); }
UInt32 BTS_Seek(MMHANDLE handle, UInt32) { return BTS_Nothing(handle); }
UInt32 BTS_GetPosition(MMHANDLE) { return 0; }
UInt32 BTS_Convert(MMHANDLE handle, UInt8*, UInt32) { return BTS_Nothing(handle); }
UInt32 BTS_Shutdown() { return 1; }
UInt32 BTS_GetDuration(MMHANDLE) { return 0; }

}  // namespace

void AUDIO_BTSStartAudio() {
  Log("AUDIO_BTSStartAudio");
  RefreshFrameFigures();
  if (!gBts.active && gBts.opened && gBts.handle != 0)
    AudioDev_Notify(AUDIODEV_NOTIFY_START, gBts.handle, 1, 0);
  gBts.active = true;
}

void AUDIO_BTSStopAudio() {
  Log("AUDIO_BTSStopAudio");
  gBts.active = false;
}

void AUDIO_UpdateFrameLength() {
  Log("AUDIO_UpdateFrameLength");
  RefreshFrameFigures();
}

void BTS_Fill_RegisterCB(BTSFill_CB_t callback) {
  Log("BTS_Fill_RegisterCB");
  if (callback != nullptr) gFill = callback;
}

void AUDIO_BTSRegisterStartPlayFunc(BTSNotify_t start) {
  Log("AUDIO_BTSRegisterStartPlayFunc");
  gStartFunc = start;
}

void AUDIO_BTSRegisterStopPlayFunc(BTSNotify_t stop) {
  Log("AUDIO_BTSRegisterStopPlayFunc");
  gStopFunc = stop;
}

void AUDIO_BTSDeregisterStartPlayFunc() {
  Log("AUDIO_BTSDeregisterStartPlayFunc");
  gStartFunc = nullptr;
}

void AUDIO_BTSDeregisterStopPlayFunc() {
  Log("AUDIO_BTSDeregisterStopPlayFunc");
  gStopFunc = nullptr;
}

const AUDIODEV_DB BTS_DB = {
    BTS_Init,    BTS_QuerySupport, BTS_Open,  BTS_Load,     BTS_SetParam,   BTS_GetParam,
    BTS_Seek,    BTS_GetPosition,  BTS_Start, BTS_Stop,     BTS_Pause,      BTS_Resume,
    BTS_Convert, BTS_SetVolume,    BTS_Close, BTS_Shutdown, BTS_GetDuration};

void Audio_SetBtAvPause(int (*pfnPause)()) { gpfnBtAvPause = pfnPause; }
