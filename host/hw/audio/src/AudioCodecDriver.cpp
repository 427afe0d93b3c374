// The audio codec driver model (App_audvoc), the hardware abstraction calls
// (HAL_AUDIO_Ctrl, HAL_FM_Ctrl) and their data paths in virtual time (see
// AudioKit.h).
//
// Playback plays queued blocks one after another; each block lasts its
// length at the configured bytes per second, and its bytes go to the codec
// sink when it begins. Recording fills the queued record buffers from the
// AMR-WB source, or hands FM source data to the FM callback, at a fixed
// period. Callbacks run in interrupt context (the model's timers).
//
// Relies on the model's core (trace, sinks, sources, timers).
#include <deque>

#include "AudioInternal.h"
#include "kernel/Kernel.h"

namespace {

using audiohw::Format;
using audiohw::Lock;
using audiohw::Record;

// The kit's rate index and its sample rate.
constexpr UInt32 kRates[12] = {8000,  12000, 16000, 24000, 32000, 48000,
                               11025, 22050, 44100, 64000, 88200, 96000};

constexpr UInt32 kAmrWbBufferTicks = 655;  // one 2048-byte record buffer (~640 ms)
constexpr UInt32 kFmChunkBytes = 4608;     // 24 ms of 48 kHz 16-bit stereo
constexpr UInt32 kFmChunkTicks = 24;

struct Codec {
  UInt32 device = 0;  // 0: closed
  // Playback.
  UInt32 rate = 0, channels = 0;
  AudvocDataCB_t dataCb = nullptr;
  std::deque<AudvocBlock_t> blocks;
  bool started = false;  // code 264 given
  bool paused = false;
  bool playing = false;  // a block is playing
  AudvocBlock_t current{};
  UInt32 currentTicks = 0;
  UInt32 pausedRemaining = 0;
  uint64_t begun = 0;  // bytes of blocks that began playing
  // Recording.
  AudvocRecordCB_t recCb = nullptr;
  AudvocFmCB_t fmCb = nullptr;
  std::deque<AudvocBlock_t> recBuffers;
  std::vector<UInt8> fmChunk;
};

// Open handles: 1 to kSlots, each with its own device state and timers.
constexpr int kSlots = 4;
Codec gCodec[kSlots];

void PlayTimer(void* arg);
void RecordTimer(void* arg);
audiohw::Ticker gPlayTicker[kSlots] = {{"audvoc-play", PlayTimer, &gCodec[0]},
                                       {"audvoc-play", PlayTimer, &gCodec[1]},
                                       {"audvoc-play", PlayTimer, &gCodec[2]},
                                       {"audvoc-play", PlayTimer, &gCodec[3]}};
audiohw::Ticker gRecordTicker[kSlots] = {{"audvoc-record", RecordTimer, &gCodec[0]},
                                         {"audvoc-record", RecordTimer, &gCodec[1]},
                                         {"audvoc-record", RecordTimer, &gCodec[2]},
                                         {"audvoc-record", RecordTimer, &gCodec[3]}};

int SlotOf(const Codec* c) { return int(c - gCodec); }

// The FM radio's own recording path (HAL_FM_Ctrl).
HAL_FM_RecordCB_t gFmHalCb = nullptr;
std::vector<UInt8> gFmHalChunk;
void FmHalTimer(void*);
audiohw::Ticker gFmHalTicker("fm-record", FmHalTimer);

UInt32 TicksOf(const Codec& c, UInt32 bytes) {
  UInt32 bps = c.rate * (c.channels == 0 ? 1 : c.channels) * 2;
  if (bps == 0) return 1;
  uint64_t t = uint64_t(bytes) * 1024 / bps;
  return t == 0 ? 1 : UInt32(t);
}

// Begins the next queued block, if any.
void BeginNext(Codec& c) {
  if (!c.started || c.paused || c.playing || c.blocks.empty()) return;
  c.current = c.blocks.front();
  c.blocks.pop_front();
  c.playing = true;
  c.begun += c.current.length;
  audiohw::SetCodecFormat(c.rate, c.channels);
  audiohw::SinkAppend(AUDIO_SINK_CODEC, c.current.buffer, c.current.length);
  c.currentTicks = TicksOf(c, c.current.length);
  gPlayTicker[SlotOf(&c)].Start(c.currentTicks, 0);
}

void PlayTimer(void* arg) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Codec& c = *static_cast<Codec*>(arg);
  if (!c.playing) return;
  c.playing = false;
  gPlayTicker[SlotOf(&c)].Stop();
  const bool last = c.current.type == 0;
  AudvocDataCB_t cb = c.dataCb;
  if (last) {
    c.started = false;
    c.blocks.clear();
    if (cb != nullptr) cb(2);
    return;
  }
  if (cb != nullptr) cb(1);
  BeginNext(c);
}

void RecordTimer(void* arg) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Codec& c = *static_cast<Codec*>(arg);
  if (c.device == AUDVOC_DEV_FM_RECORD) {
    c.fmChunk.assign(kFmChunkBytes, 0);
    audiohw::SourceRead(AUDIO_SOURCE_FM, c.fmChunk.data(), kFmChunkBytes);
    if (c.fmCb != nullptr) c.fmCb(c.fmChunk.data(), kFmChunkBytes);
    return;
  }
  if (c.recBuffers.empty()) return;
  AudvocBlock_t b = c.recBuffers.front();
  c.recBuffers.pop_front();
  if (b.buffer != nullptr) audiohw::SourceRead(AUDIO_SOURCE_AMRWB, b.buffer, b.length);
  if (c.recCb != nullptr) c.recCb(1);
}

void FmHalTimer(void*) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  gFmHalChunk.assign(kFmChunkBytes, 0);
  audiohw::SourceRead(AUDIO_SOURCE_FM, gFmHalChunk.data(), kFmChunkBytes);
  if (gFmHalCb != nullptr) gFmHalCb(1, gFmHalChunk.data(), kFmChunkBytes);
}

UInt32 Word(const void* input, UInt32 inputLength, UInt32 i) {
  if (input == nullptr || inputLength < (i + 1) * 4) return 0;
  return static_cast<const UInt32*>(input)[i];
}

UInt32 AudvocOpen(UInt32 device, UInt32 /*a*/, UInt32 /*b*/) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  for (int i = 0; i < kSlots; ++i) {
    if (gCodec[i].device != 0) continue;
    gCodec[i] = Codec();
    gCodec[i].device = device;
    Record(Format("App_audvoc.Open(0x%X) = %d", device, i + 1));
    return UInt32(i + 1);
  }
  Record(Format("App_audvoc.Open(0x%X) busy", device));
  return 0;
}

Codec* CodecOf(UInt32 handle) {
  if (handle < 1 || handle > UInt32(kSlots) || gCodec[handle - 1].device == 0) return nullptr;
  return &gCodec[handle - 1];
}

void AudvocClose(UInt32 handle) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Record(Format("App_audvoc.Close(%u)", handle));
  Codec* c = CodecOf(handle);
  if (c == nullptr) return;
  gPlayTicker[handle - 1].Stop();
  gRecordTicker[handle - 1].Stop();
  *c = Codec();
}

Int32 AudvocIOControl(UInt32 handle, UInt32 code, void* input, UInt32 inputLength, void* output,
                      UInt32 outputLength) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Codec* pc = CodecOf(handle);
  if (pc == nullptr) {
    Record(Format("App_audvoc.IOControl(%u, %u) refused", handle, code));
    return -1;
  }
  Codec& c = *pc;
  audiohw::Ticker& play = gPlayTicker[handle - 1];
  audiohw::Ticker& rec = gRecordTicker[handle - 1];
  switch (code) {
    case 256: {
      UInt32 index = Word(input, inputLength, 5);
      UInt32 chan = Word(input, inputLength, 6);
      c.rate = index < 12 ? kRates[index] : 0;
      c.channels = chan == 3 ? 2 : 1;
      Record(Format("App_audvoc.IOControl(256, path %u, rate %u, channels %u)",
                    Word(input, inputLength, 3), c.rate, c.channels));
      return 0;
    }
    case 266:
    case 285: {
      if (input == nullptr || inputLength < sizeof(AudvocBlock_t)) return -1;
      AudvocBlock_t b = *static_cast<const AudvocBlock_t*>(input);
      Record(Format("App_audvoc.IOControl(%u, serial %u, %u bytes, type %u, bits %u)", code,
                    b.serial, b.length, b.type, b.bits));
      if (code == 285) {
        c.recBuffers.push_back(b);
      } else {
        c.blocks.push_back(b);
        BeginNext(c);
      }
      return 0;
    }
    case 268:
      c.dataCb = reinterpret_cast<AudvocDataCB_t>(input);
      Record("App_audvoc.IOControl(268)");
      return 0;
    case 286:
      if (c.device == AUDVOC_DEV_FM_RECORD)
        c.fmCb = reinterpret_cast<AudvocFmCB_t>(input);
      else
        c.recCb = reinterpret_cast<AudvocRecordCB_t>(input);
      Record("App_audvoc.IOControl(286)");
      return 0;
    case 264:
      Record("App_audvoc.IOControl(264)");
      c.started = true;
      c.paused = false;
      BeginNext(c);
      return 0;
    case 261:
      Record("App_audvoc.IOControl(261)");
      if (c.playing && !c.paused) {
        c.paused = true;
        c.pausedRemaining = play.Remaining();
        play.Stop();
      }
      return 0;
    case 262:
      Record("App_audvoc.IOControl(262)");
      if (c.paused) {
        c.paused = false;
        if (c.playing)
          play.Start(c.pausedRemaining, 0);
        else
          BeginNext(c);
      }
      return 0;
    case 265:
    case 288:
      Record(Format("App_audvoc.IOControl(%u)", code));
      play.Stop();
      rec.Stop();
      c.started = c.playing = c.paused = false;
      c.blocks.clear();
      c.recBuffers.clear();
      return 0;
    case 279:
      Record("App_audvoc.IOControl(279)");
      c.blocks.clear();
      return 0;
    case 276: {
      Record("App_audvoc.IOControl(276)");
      if (output == nullptr || outputLength < sizeof(AudvocCounters_t)) return -1;
      AudvocCounters_t k{};
      k.PCM_Count_H = UInt32(c.begun >> 32);
      k.PCM_Count_L = UInt32(c.begun);
      if (c.playing && c.currentTicks > 0) {
        // What of the playing block has not been played yet.
        uint64_t left = c.paused ? c.pausedRemaining : play.Remaining();
        k.Unfilled_Count = UInt32(uint64_t(c.current.length) * left / c.currentTicks);
      }
      *static_cast<AudvocCounters_t*>(output) = k;
      return 0;
    }
    case 283:
      if (c.device == AUDVOC_DEV_FM_RECORD) {
        c.rate = Word(input, inputLength, 5);
        c.channels = Word(input, inputLength, 6);
      }
      Record(Format("App_audvoc.IOControl(283, rate %u, channels %u, amr %u)",
                    Word(input, inputLength, 5), Word(input, inputLength, 6),
                    Word(input, inputLength, 16)));
      return 0;
    case 287: {
      Record("App_audvoc.IOControl(287)");
      UInt32 period = c.device == AUDVOC_DEV_FM_RECORD ? kFmChunkTicks : kAmrWbBufferTicks;
      rec.Start(period, period);
      return 0;
    }
    default:
      Record(Format("App_audvoc.IOControl(%u, %u %u %u %u %u %u)", code,
                    Word(input, inputLength, 3), Word(input, inputLength, 4),
                    Word(input, inputLength, 5), Word(input, inputLength, 8),
                    Word(input, inputLength, 16), Word(input, inputLength, 17)));
      return 0;
  }
}

void ResetCodec() {
  for (int i = 0; i < kSlots; ++i) {
    gPlayTicker[i].Forget();
    gRecordTicker[i].Forget();
    gCodec[i] = Codec();
  }
  gFmHalTicker.Forget();
  gFmHalCb = nullptr;
}

struct RegisterCodecReset {
  RegisterCodecReset() { audiohw::RegisterReset(ResetCodec); }
} gRegisterCodecReset;

std::string PathText(const void* param) {
  if (param == nullptr) return "none";
  const HAL_AUDIO_Param_PathCfg_t* p = static_cast<const HAL_AUDIO_Param_PathCfg_t*>(param);
  return Format("id %u, chnl %u, mix %u, mic %u, vol %u", p->audioID, p->outputChnl,
                p->mixerInputPath, p->inputMIC, p->volumeLevel);
}

}  // namespace

const AudvocDriver_t App_audvoc = {AudvocOpen, AudvocIOControl, AudvocClose};

UInt32 HAL_AUDIO_Ctrl(UInt32 action, const void* param, HAL_AUDIO_CB_t callback) {
  switch (action) {
    case ACTION_AUD_EnablePath:
      Record("HAL_AUDIO_Ctrl(EnablePath, " + PathText(param) + ")");
      break;
    case ACTION_AUD_DisablePath:
      Record("HAL_AUDIO_Ctrl(DisablePath, " + PathText(param) + ")");
      break;
    case ACTION_AUD_SetVolumeWithPath:
      Record("HAL_AUDIO_Ctrl(SetVolumeWithPath, " + PathText(param) + ")");
      break;
    case ACTION_AUD_SetSpeakerVol: {
      const HAL_AUDIO_Param_SpkVol_t* p = static_cast<const HAL_AUDIO_Param_SpkVol_t*>(param);
      Record(Format("HAL_AUDIO_Ctrl(SetSpeakerVol, vol %u)", p != nullptr ? p->volume : 0));
      break;
    }
    case ACTION_AUD_ConfigCodecParam: {
      const HAL_AUDIO_Param_CodecCfg_t* p = static_cast<const HAL_AUDIO_Param_CodecCfg_t*>(param);
      Record(Format("HAL_AUDIO_Ctrl(ConfigCodecParam, id %u, format %u)",
                    p != nullptr ? p->audioID : 0, p != nullptr ? p->format : 0));
      break;
    }
    case ACTION_AUD_SetEqualizer: {
      const HAL_AUDIO_Param_Equalizer_t* p = static_cast<const HAL_AUDIO_Param_Equalizer_t*>(param);
      std::string gains;
      for (int i = 0; p != nullptr && i < 10; ++i) gains += Format(" %u", p->gains[i]);
      Record(Format("HAL_AUDIO_Ctrl(SetEqualizer, mix %u, gains%s)",
                    p != nullptr ? p->mixerInputPath : 0, gains.c_str()));
      break;
    }
    case ACTION_AUD_SetMixerParam: {
      const UInt8* p = static_cast<const UInt8*>(param);
      std::string bytes;
      for (int i = 0; p != nullptr && i < 5; ++i) bytes += Format(" %02X", p[i]);
      Record(Format("HAL_AUDIO_Ctrl(SetMixerParam,%s)", bytes.c_str()));
      break;
    }
    default:
      Record(Format("HAL_AUDIO_Ctrl(%u)", action));
      break;
  }
  if (callback != nullptr) callback(action);
  return 1;
}

void HAL_AUDIO_EnablePath(const HAL_AUDIO_Param_PathCfg_t* path) {
  Record("HAL_AUDIO_EnablePath(" + PathText(path) + ")");
}

void HAL_AUDIO_DisablePath(const HAL_AUDIO_Param_PathCfg_t* path) {
  Record("HAL_AUDIO_DisablePath(" + PathText(path) + ")");
}

UInt32 HAL_FM_Ctrl(UInt32 action, const void* param, HAL_FM_RecordCB_t callback) {
  if (action == ACTION_FM_Mp3RecordingSetConfig && param != nullptr) {
    const auto* cfg = static_cast<const HAL_FM_Mp3RecordingConfig_t*>(param);
    Record(Format("HAL_FM_Ctrl(%u, bitrate=%u, samplerate=%u)", action, cfg->bitrate,
                  cfg->samplerate));
    return 1;
  }
  Record(Format("HAL_FM_Ctrl(%u)", action));
  std::lock_guard<std::recursive_mutex> g(Lock());
  switch (action) {
    case 22:
      gFmHalCb = callback;
      break;
    case 24:
      if (gFmHalCb != nullptr) gFmHalCb(0, nullptr, 0);
      gFmHalTicker.Start(kFmChunkTicks, kFmChunkTicks);
      break;
    case 25:
      gFmHalTicker.Stop();
      if (gFmHalCb != nullptr) gFmHalCb(2, nullptr, 0);
      break;
    default:
      break;
  }
  return 1;
}
