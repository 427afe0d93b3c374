// The audio codec device AUDVOC (audio_device.h): PCM, WAVE (16-bit from
// memory, 8-bit converted, IMA ADPCM decoded) and DSP-decoded streams
// (MP3, AAC, AMR-WB) through the kit's audio codec driver; AMR-WB and the
// FM radio's 48 kHz stereo recording.
//
// Playback plays a memory buffer as one whole-data block, or streams
// through three stream buffers of which two are queued ahead: when the
// driver frees one, the next is filled (by the session layer through a
// FILL notification, or here by the ADPCM decoder or the 8-bit conversion)
// and queued. The driver's callbacks run in interrupt context.
//
// Relies on the kit's audio codec driver and hardware abstraction calls,
// the WAVE reader and ADPCM decoder, the platform heap and the audio
// manager's ramp-down.
#include <cstring>

#include "audio_amr.h"
#include "audio_device.h"
#include "haud_gain.h"

namespace {

constexpr UInt32 kPlaybackBuffer = 4096;
constexpr UInt32 kRecordBuffer = 2048;
constexpr UInt32 kStreams = 3;

enum DevState { DEV_CLOSED = 0, DEV_OPEN = 1, DEV_RUNNING = 2 };

struct Audvoc {
  MMHANDLE handle = 0;
  UInt32 mode = 0, format = 0, link = 0;
  UInt32 drv = 0;
  UInt32 bufferSize = kPlaybackBuffer;
  UInt8* stream[kStreams] = {};
  bool streaming = false;
  UInt32 serial = 0;
  UInt32 recIndex = 0;
  UInt32 rate = 0, bits = 16, channels = 1, amrMode = 0;
  UInt32 waveFormat = 0;
  // Memory playback: the samples, from the seek position on.
  UInt8* memBase = nullptr;
  UInt32 memBaseLength = 0;
  UInt8* mem = nullptr;
  UInt32 memLength = 0;
  UInt8 firstByte = 0;
  // 8-bit WAVE: the read pointer and what is left.
  const UInt8* mem8Base = nullptr;
  UInt32 mem8BaseLength = 0;
  const UInt8* mem8 = nullptr;
  UInt32 mem8Left = 0;
  UInt32 seekMs = 0;
  bool pushMode = false;
  bool flush = false;
  uintptr_t addBufAddr = 0, addBufSize = 0;
  UInt32 volume = 0, channel = 0;
  DevState state = DEV_CLOSED;
  AudvocCounters_t counters{};
  UInt32 bytesPerSecond = 0;
  bool fmRecording = false, fmPaused = false;
  UInt32 sleepVote = 0;
  bool voteHeld = false;
  bool ramped = false;
  UInt8 eq[10] = {};
};

Audvoc gDev;
UInt32 gNextVote = 1;

bool IsPcmFormat(UInt32 f) { return f >= MEDIA_PCM_8B_MONO_8K && f <= MEDIA_PCM_16B_STEREO_32K; }

// The DSP codec type of a format (0: none).
UInt32 Format2CodecType(UInt32 format) {
  switch (format) {
    case MEDIA_MP3:
      return 1;
    case MEDIA_AAC:
      return 2;
    case MEDIA_AMR_WB:
      return 3;
    default:
      return 0;
  }
}

bool Recording() { return gDev.mode != AUDIO_MODE_PLAYBACK; }
bool Ima() { return gDev.format == MEDIA_WAV && gDev.waveFormat == WAVE_FORMAT_IMA_ADPCM; }
bool Wave8() { return gDev.format == MEDIA_WAV && !Ima() && gDev.bits == 8; }

struct RateEntry {
  UInt32 bits, rateIndex, rateCode, channelCode;
};

// The playback rate table.
bool RateOf(RateEntry* e) {
  static const UInt8 kMonoIndex[9] = {0, 6, 1, 2, 7, 3, 5, 8, 4};  // formats 16 to 24
  static const UInt8 kMonoCode[9] = {0, 1, 2, 3, 4, 5, 7, 8, 6};
  static const UInt8 kStereoIndex[9] = {0, 6, 1, 2, 7, 3, 5, 8, 4};  // formats 25 to 33
  static const UInt8 kStereoCode[9] = {0, 1, 2, 3, 4, 5, 7, 8, 6};
  const UInt32 f = gDev.format;
  if (f == MEDIA_PCM_8B_MONO_8K) {
    *e = {8, 0, 0, 1};
  } else if (f >= MEDIA_PCM_16B_MONO_8K && f <= MEDIA_PCM_16B_MONO_32K) {
    *e = {16, kMonoIndex[f - 16], kMonoCode[f - 16], 1};
  } else if (f >= MEDIA_PCM_16B_STEREO_8K && f <= MEDIA_PCM_16B_STEREO_32K) {
    *e = {16, kStereoIndex[f - 25], kStereoCode[f - 25], 3};
  } else if (f == MEDIA_MP3 || f == MEDIA_AAC) {
    *e = {16, 8, 8, 3};
  } else if (f == MEDIA_AMR_WB) {
    *e = {16, 2, gDev.rate, 1};
  } else if (f == MEDIA_WAV) {
    static const struct {
      UInt32 rate, index, code;
    } kWave[] = {{6000, 0, 0},  {8000, 0, 0},  {11025, 6, 1}, {12000, 1, 2},
                 {16000, 2, 3}, {22000, 7, 4}, {22050, 7, 4}, {24000, 3, 5},
                 {32000, 4, 6}, {44100, 8, 8}, {48000, 5, 7}};
    for (const auto& w : kWave)
      if (w.rate == gDev.rate) {
        *e = {gDev.bits, w.index, w.code, gDev.channels == 1 ? 1u : 3u};
        return true;
      }
    return false;
  } else {
    return false;
  }
  return true;
}

void Config(UInt32* words, std::initializer_list<std::pair<int, UInt32>> set) {
  std::memset(words, 0, AUDVOC_CONFIG_WORDS * sizeof(UInt32));
  for (const auto& kv : set) words[kv.first] = kv.second;
}

Int32 Io(UInt32 code, void* input = nullptr, UInt32 inputLength = 0, void* output = nullptr,
         UInt32 outputLength = 0) {
  return App_audvoc.IOControl(gDev.drv, code, input, inputLength, output, outputLength);
}

void IoConfig(UInt32 code, std::initializer_list<std::pair<int, UInt32>> set) {
  UInt32 words[AUDVOC_CONFIG_WORDS];
  Config(words, set);
  Io(code, words, sizeof words);
}

void QueueBlock(UInt32 code, UInt8* buffer, UInt32 length, UInt32 type, UInt32 bits) {
  AudvocBlock_t b{1, buffer, length, type, bits, gDev.serial++};
  Io(code, &b, sizeof b);
}

void TakeVote() { gDev.voteHeld = true; }
void ReleaseVote() { gDev.voteHeld = false; }

void FreeStreams() {
  for (UInt8*& s : gDev.stream) {
    if (s != nullptr) audio_mem_free(s);
    s = nullptr;
  }
}

// Makes (once) and clears the three stream buffers.
bool ClearStreams(UInt32 size) {
  for (UInt8*& s : gDev.stream) {
    if (s == nullptr) s = static_cast<UInt8*>(audio_mem_alloc(size));
    if (s == nullptr) return false;
    std::memset(s, 0, size);
  }
  return true;
}

UInt32 StreamBits() { return Ima() || Wave8() ? 16 : gDev.bits; }

// Two of the three stream buffers go to the driver ahead of the first fill.
void QueueTwoStreams(UInt32 code, UInt32 bits) {
  for (UInt32 i = 0; i < 2; ++i)
    QueueBlock(code, gDev.stream[gDev.serial % kStreams], gDev.bufferSize, 1, bits);
}

// The 8-bit WAVE conversion: each unsigned sample s becomes s * 256 +
// 0x8000 (the signed 16-bit sample), the rest of the buffer zero.
UInt32 Convert8(UInt8* out, UInt32 bytes) {
  UInt32 n = bytes / 2 < gDev.mem8Left ? bytes / 2 : gDev.mem8Left;
  for (UInt32 i = 0; i < n; ++i) {
    const UInt16 v = UInt16(gDev.mem8[i] * 256 + 0x8000);
    out[2 * i] = UInt8(v);
    out[2 * i + 1] = UInt8(v >> 8);
  }
  std::memset(out + 2 * n, 0, bytes - 2 * n);
  gDev.mem8 += n;
  gDev.mem8Left -= n;
  return 2 * n;
}

void PlaybackCB(UInt32 status) {
  if (gDev.handle == 0) return;
  if (status == 2) {
    AudioDev_Notify(AUDIODEV_NOTIFY_STOP, gDev.handle, 1, 1);
    if (Ima()) Audio_WAVE_ResetDVIADPCM();
    return;
  }
  if (status != 1 || !gDev.streaming) return;
  UInt8* buffer = gDev.stream[gDev.serial % kStreams];
  if (buffer == nullptr) return;
  UInt32 length = gDev.bufferSize;
  UInt32 type = 1;
  if (Ima() || Wave8()) {
    const UInt32 n =
        Ima() ? Audio_WAVE_Fill(buffer, gDev.bufferSize) : Convert8(buffer, gDev.bufferSize);
    if (n == 0) {
      // Data that ended with a full block still needs a last block, or the
      // driver never reports the end.
      QueueBlock(266, buffer, 0, 0, StreamBits());
      return;
    }
    if (n < gDev.bufferSize) type = 0;  // the last block
    length = n;
  } else {
    AudioDev_Notify(AUDIODEV_NOTIFY_FILL, gDev.handle, reinterpret_cast<uintptr_t>(buffer),
                    gDev.bufferSize);
  }
  QueueBlock(266, buffer, length, type, StreamBits());
}

void PushCB(UInt32 status) {
  if (gDev.handle == 0) return;
  Io(276, nullptr, 0, &gDev.counters, sizeof gDev.counters);
  if (status == 1)
    AudioDev_Notify(AUDIODEV_NOTIFY_FILL, gDev.handle, reinterpret_cast<uintptr_t>(&gDev.counters),
                    sizeof gDev.counters);
}

void AmrWbRecordCB(UInt32 /*status*/) {
  if (gDev.handle == 0) return;
  UInt8* filled = gDev.stream[gDev.recIndex];
  AudioDev_Notify(AUDIODEV_NOTIFY_DUMP, gDev.handle, reinterpret_cast<uintptr_t>(filled),
                  gDev.bufferSize);
  QueueBlock(285, gDev.stream[(gDev.recIndex + 2) % kStreams], gDev.bufferSize, 1, 16);
  gDev.recIndex = (gDev.recIndex + 1) % kStreams;
}

// A block of the line larger than one stream buffer goes out in pieces,
// so none of it is lost.
void FmRecordCB(UInt8* data, UInt32 length) {
  if (gDev.handle == 0 || gDev.fmPaused || data == nullptr) return;
  for (UInt32 at = 0; at < length;) {
    UInt8* buffer = gDev.stream[gDev.recIndex];
    if (buffer == nullptr) return;
    const UInt32 n = length - at < gDev.bufferSize ? length - at : gDev.bufferSize;
    std::memcpy(buffer, data + at, n);
    AudioDev_Notify(AUDIODEV_NOTIFY_DUMP, gDev.handle, reinterpret_cast<uintptr_t>(buffer), n);
    gDev.recIndex = (gDev.recIndex + 1) % kStreams;
    at += n;
  }
}

HAL_AUDIO_Param_PathCfg_t PathCfg(UInt32 id) {
  return HAL_AUDIO_Param_PathCfg_t{id, gDev.channel, 0, 0, gDev.volume};
}

// The memory pointers at a byte offset from the start of the samples.
void MoveMemory(UInt32 offset) {
  if (gDev.memBase != nullptr) {
    gDev.mem = gDev.memBase + offset;
    gDev.memLength = gDev.memBaseLength - offset;
  }
  if (gDev.mem8Base != nullptr) {
    gDev.mem8 = gDev.mem8Base + offset;
    gDev.mem8Left = gDev.mem8BaseLength - offset;
  }
}

UInt32 StartRecording() {
  TakeVote();
  if (gDev.format == MEDIA_AMR_WB) {
    IoConfig(272, {{3, 5}, {4, 1}, {8, 4}});
    IoConfig(284, {{3, 2}, {4, 1}});
    IoConfig(283, {{16, gDev.amrMode}, {17, 2}});
    Io(286, reinterpret_cast<void*>(&AmrWbRecordCB));
    if (!ClearStreams(kRecordBuffer)) return 0;
    gDev.streaming = true;
    QueueTwoStreams(285, 16);
    Io(287);
  } else {
    if (!ClearStreams(gDev.bufferSize)) return 0;
    gDev.streaming = true;
    gDev.fmRecording = true;
    IoConfig(283, {{6, 2}, {5, 48000}, {16, 48000}});
    Io(286, reinterpret_cast<void*>(&FmRecordCB));
    HAL_AUDIO_Param_PathCfg_t fm = PathCfg(AUDIO_ID_FM_RECORD);
    HAL_AUDIO_Ctrl(ACTION_AUD_EnablePath, &fm, nullptr);
    OSTASK_Sleep(30);
    Io(287);
  }
  gDev.state = DEV_RUNNING;
  AudioDev_Notify(AUDIODEV_NOTIFY_START, gDev.handle, 1, 0);
  return 1;
}

// ---- Operations ------------------------------------------------------------------------------

UInt32 AUDVOC_Init() {
  if (gDev.sleepVote == 0) gDev.sleepVote = gNextVote++;
  gDev.handle = 0;
  return 1;
}

UInt32 AUDVOC_QuerySupport(UInt32 mode, UInt32 format, UInt32 link) {
  if (gDev.handle != 0) return 0;
  if (mode == AUDIO_MODE_PLAYBACK && link == AUDIO_LINK_NEAR)
    return IsPcmFormat(format) || format == MEDIA_WAV || Format2CodecType(format) != 0;
  return mode == AUDIO_MODE_RECORD &&
         (format == MEDIA_PCM_16B_STEREO_48K || format == MEDIA_AMR_WB);
}

UInt32 AUDVOC_Open(MMHANDLE handle, UInt32 mode, UInt32 format, UInt32 link) {
  if (gDev.handle != 0) return 0;
  const UInt32 vote = gDev.sleepVote;
  gDev = Audvoc();
  gDev.sleepVote = vote;
  gDev.handle = handle;
  gDev.mode = mode;
  gDev.format = format;
  gDev.link = link;
  if (mode == AUDIO_MODE_PLAYBACK) {
    gDev.bufferSize = kPlaybackBuffer;
    gDev.drv =
        App_audvoc.Open(Format2CodecType(format) != 0 ? AUDVOC_DEV_DSPCODEC : AUDVOC_DEV_PCM, 0, 0);
  } else {
    gDev.drv = App_audvoc.Open(
        format == MEDIA_AMR_WB ? AUDVOC_DEV_AMRWB_RECORD : AUDVOC_DEV_FM_RECORD, 0, 0);
    gDev.bufferSize = kRecordBuffer;
    gDev.recIndex = 0;
  }
  gDev.pushMode = false;
  gDev.state = DEV_OPEN;
  HAL_AUDIO_Param_CodecCfg_t cfg{AUDIO_ID_AUDVOC, format};
  HAL_AUDIO_Ctrl(ACTION_AUD_ConfigCodecParam, &cfg, nullptr);
  return Format2CodecType(format) != 0 ? AUDIODEV_FILL_CALLBACK : AUDIODEV_FILL_BUFFER;
}

UInt32 AUDVOC_Load(MMHANDLE handle, UInt8* data, UInt32 length) {
  if (handle != gDev.handle) return 0;
  if (gDev.format == MEDIA_WAV && data != nullptr) {
    UInt32 dataLength = 0;
    gDev.waveFormat = Audio_WAVE_CheckFormat(data, length, &dataLength);
    const UInt32 header = Audio_WAVE_GetHeaderSize(data, length);
    if (Ima()) {
      gDev.bufferSize = kPlaybackBuffer;
      gDev.streaming = true;
    } else if (gDev.bits == 8) {
      gDev.mem8Base = gDev.mem8 = data + header;
      gDev.mem8BaseLength = gDev.mem8Left = dataLength;
      gDev.bufferSize = (gDev.channels * gDev.rate / 20) & ~3u;
      gDev.streaming = true;
    } else {
      gDev.memBase = gDev.mem = data + header;
      gDev.memBaseLength = gDev.memLength = dataLength;
    }
  } else if (data != nullptr) {
    gDev.memBase = gDev.mem = data;
    gDev.memBaseLength = gDev.memLength = length;
  }
  if (gDev.mem != nullptr && gDev.memLength > 0) gDev.firstByte = gDev.mem[0];
  return 1;
}

UInt32 AUDVOC_Seek(MMHANDLE handle, UInt32 ms) {
  if (handle != gDev.handle) return 0;
  gDev.seekMs = ms;
  if (Ima()) {
    Audio_WAVE_SetIMAADPCMOffset(ms);
    return 1;
  }
  const UInt32 bytesPerSample = gDev.bits / 8 == 0 ? 1 : gDev.bits / 8;
  UInt32 offset = UInt32(uint64_t(ms) * gDev.rate / 1000) * gDev.channels * bytesPerSample;
  if (gDev.bits == 16) offset &= ~1u;
  const UInt32 total = gDev.mem8Base != nullptr ? gDev.mem8BaseLength : gDev.memBaseLength;
  if (offset >= total) {
    // Past the end: from the start, and the positions count from there.
    offset = 0;
    gDev.seekMs = 0;
  }
  MoveMemory(offset);
  return 1;
}

UInt32 AUDVOC_Start(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  if (Recording()) return StartRecording();
  RateEntry e;
  if (!RateOf(&e)) return 0;
  const UInt32 codec = Format2CodecType(gDev.format);
  TakeVote();
  if (codec != 0) IoConfig(272, {{3, 5}, {4, 1}, {8, codec}});
  IoConfig(257, {{3, 0}, {4, 1}, {8, codec}});
  AudioDev_Notify(AUDIODEV_NOTIFY_START, gDev.handle, 1, 0);
  if (gDev.format == MEDIA_AMR_WB)
    IoConfig(256, {{5, e.rateIndex}, {6, e.channelCode}, {3, 0}, {16, gDev.amrMode}, {17, 2}});
  else
    IoConfig(256, {{5, e.rateIndex}, {6, e.channelCode}, {3, 0}});
  const UInt32 rate = AUDVOC_RateOfIndex(e.rateIndex);
  const UInt32 channels = e.channelCode == 3 ? 2 : 1;
  gDev.bytesPerSecond = channels * rate * ((e.bits / 8) / 2);
  Io(268, reinterpret_cast<void*>(gDev.pushMode ? &PushCB : &PlaybackCB));
  if (codec != 0) {
    Io(273);
    Io(271);
  }
  Io(277);
  gDev.serial = 0;
  if (gDev.seekMs != 0 && !Ima()) AUDVOC_Seek(handle, gDev.seekMs);
  if (gDev.mem != nullptr && !gDev.streaming) {
    QueueBlock(266, gDev.mem, gDev.memLength, 0, e.bits);
  } else if (!gDev.pushMode) {
    gDev.streaming = true;
    if (!ClearStreams(gDev.bufferSize)) return 0;
    QueueTwoStreams(266, StreamBits());
  }
  Io(264);
  gDev.state = DEV_RUNNING;
  HAL_AUDIO_Param_PathCfg_t p = PathCfg(AUDIO_ID_AUDVOC);
  HAL_AUDIO_Ctrl(ACTION_AUD_EnablePath, &p, nullptr);
  return 1;
}

UInt32 AUDVOC_Stop(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  HAUD_RampDownVolume();
  gDev.ramped = true;
  Io(Recording() ? 288 : 265);
  ReleaseVote();
  gDev.state = DEV_OPEN;
  AudioDev_Notify(AUDIODEV_NOTIFY_STOP, gDev.handle, 1, 0);
  return 1;
}

UInt32 AUDVOC_Pause(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  if (gDev.fmRecording)
    gDev.fmPaused = true;
  else
    Io(261);
  AudioDev_Notify(AUDIODEV_NOTIFY_PAUSE, gDev.handle, 0, 0);
  return 1;
}

UInt32 AUDVOC_Resume(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  if (gDev.flush) {
    gDev.flush = false;
    Io(279);
    if (!gDev.pushMode) {
      FreeStreams();
      if (ClearStreams(gDev.bufferSize)) QueueTwoStreams(266, StreamBits());
    }
  }
  if (gDev.fmRecording)
    gDev.fmPaused = false;
  else
    Io(262);
  AudioDev_Notify(AUDIODEV_NOTIFY_RESUME, gDev.handle, 0, 0);
  return 1;
}

UInt32 AUDVOC_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value) {
  if (handle != gDev.handle) return 0;
  switch (item) {
    case AUDIO_IIS_FRAME_SIZE:
      gDev.bufferSize = UInt32(value);
      break;
    case AUDIO_SET_AMR_MODE:
      gDev.amrMode = UInt32(value);
      break;
    case AUDIO_PCM_SAMPLING_RATE:
      gDev.rate = UInt32(value);
      break;
    case AUDIO_PCM_BITS_PER_SAMPLE:
      gDev.bits = UInt32(value);
      break;
    case AUDIO_PCM_NUM_CHANNELS:
      gDev.channels = UInt32(value);
      break;
    case AUDIO_ADDBUF_ADDR:
      gDev.addBufAddr = value;
      break;
    case AUDIO_ADDBUF_SIZE:
      gDev.addBufSize = value;
      break;
    case AUDIO_SET_PUSHMODE_PLAY:
      gDev.pushMode = value != 0;
      break;
    case AUDIO_DSPCODEC_INIT:
      AUDVOC_Start(handle);
      break;
    case AUDIO_SET_EQUALIZER_ID: {
      const UInt8* gains = reinterpret_cast<const UInt8*>(value);
      HAL_AUDIO_Param_Equalizer_t eq{};
      eq.mixerInputPath = 0;
      if (gains != nullptr) std::memcpy(eq.gains, gains, sizeof eq.gains);
      std::memcpy(gDev.eq, eq.gains, sizeof gDev.eq);
      HAL_AUDIO_Ctrl(ACTION_AUD_SetEqualizer, &eq, nullptr);
      break;
    }
    case AUDIO_FLUSH:
      gDev.flush = true;
      break;
    default:
      return 0;
  }
  if (gDev.pushMode && gDev.addBufAddr != 0 && gDev.addBufSize != 0) {
    QueueBlock(266, reinterpret_cast<UInt8*>(gDev.addBufAddr), UInt32(gDev.addBufSize), 1,
               gDev.bits);
    Io(264);
    gDev.addBufAddr = gDev.addBufSize = 0;
  }
  return 1;
}

uint64_t ReadCount() {
  Io(276, nullptr, 0, &gDev.counters, sizeof gDev.counters);
  return uint64_t(gDev.counters.PCM_Count_H) << 32 | gDev.counters.PCM_Count_L;
}

UInt32 AUDVOC_GetParam(MMHANDLE handle, UInt32 item, uintptr_t* value) {
  if (handle != gDev.handle) return 0;
  if (item != AUDIO_GET_PCM_POS_IN_US || value == nullptr) return 1;
  if (gDev.state != DEV_RUNNING) return 1;
  const uint64_t count = ReadCount();
  if (gDev.format == MEDIA_AMR_WB) {
    *value = uintptr_t(count * 1000);
  } else if (gDev.bytesPerSecond != 0) {
    *value = uintptr_t((count - gDev.counters.Unfilled_Count) * 1000000 / gDev.bytesPerSecond);
  }
  return 1;
}

UInt32 AUDVOC_GetPosition(MMHANDLE handle) {
  if (handle != gDev.handle || gDev.rate == 0 || gDev.channels == 0) return 0;
  if (Ima()) return Audio_WAVE_GetIMAADPCMPosition();
  if (Wave8()) {
    // The rate and channel count come from the file's header: their
    // product is taken in 64 bits, where it cannot wrap to 0.
    const UInt32 consumed = gDev.mem8BaseLength - gDev.mem8Left;
    return UInt32(uint64_t(consumed) * 8000 / (uint64_t(gDev.rate) * 8 * gDev.channels));
  }
  if (gDev.drv == 0 || gDev.bytesPerSecond == 0) return gDev.seekMs;
  const uint64_t count = ReadCount();
  return UInt32((count - gDev.counters.Unfilled_Count) * 1000 / (2 * gDev.bytesPerSecond)) +
         gDev.seekMs;
}

UInt32 AUDVOC_GetDuration(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  if (Ima()) return Audio_WAVE_GetIMAADPCMDuration();
  const UInt32 length = gDev.mem8Base != nullptr ? gDev.mem8BaseLength : gDev.memBaseLength;
  // The rate and channel count come from the file's header: the bytes per
  // millisecond are counted in 64 bits, where the product cannot wrap.
  const uint64_t per = uint64_t(gDev.rate) * gDev.channels * gDev.bits / 8000;
  const UInt32 duration = per == 0 ? 0 : UInt32(length / per);
  AUDIO_Log(
      "AUDVOC_GetDuration length=%u bits_per_sample=%u sample_rate=%u num_channels=%u "
      "duration=%u",
      length, gDev.bits, gDev.rate, gDev.channels, duration);
  return duration;
}

UInt32 AUDVOC_SetVolume(MMHANDLE handle, UInt32 volume, UInt32 channel) {
  if (handle != gDev.handle) return 0;
  gDev.volume = volume;
  gDev.channel = channel;
  if (!Recording()) {
    HAL_AUDIO_Param_PathCfg_t p = PathCfg(AUDIO_ID_AUDVOC);
    HAL_AUDIO_Ctrl(ACTION_AUD_SetVolumeWithPath, &p, nullptr);
  } else if (gDev.format == MEDIA_AMR_WB) {
    HAL_AUDIO_Param_PathCfg_t p = PathCfg(AUDIO_ID_AMRWB_RECORD);
    HAL_AUDIO_Ctrl(ACTION_AUD_EnablePath, &p, nullptr);
  }
  return 1;
}

UInt32 AUDVOC_Convert(MMHANDLE handle, UInt8* buffer, UInt32 length) {
  if (handle != gDev.handle) return 0;
  if (gDev.mem != nullptr && gDev.format != MEDIA_MP3 && buffer != nullptr) {
    for (UInt32 i = 0; i + 1 < length; i += 2) {
      UInt8 t = buffer[i];
      buffer[i] = buffer[i + 1];
      buffer[i + 1] = t;
    }
  }
  return 1;
}

UInt32 AUDVOC_Close(MMHANDLE handle) {
  if (handle != gDev.handle) return 0;
  gDev.state = DEV_CLOSED;
  if (gDev.streaming) FreeStreams();
  App_audvoc.Close(gDev.drv);
  gDev.drv = 0;
  UInt32 id = AUDIO_ID_AUDVOC;
  if (gDev.fmRecording) id = AUDIO_ID_FM_RECORD;
  if (Recording() && gDev.format == MEDIA_AMR_WB) id = AUDIO_ID_AMRWB_RECORD;
  HAL_AUDIO_Param_PathCfg_t p = PathCfg(id);
  HAL_AUDIO_Ctrl(ACTION_AUD_DisablePath, &p, nullptr);
  ReleaseVote();
  gDev.handle = 0;
  return 1;
}

UInt32 AUDVOC_Shutdown() { return 1; }

}  // namespace

UInt32 AUDVOC_RateOfIndex(UInt32 index) {
  static const UInt32 kRates[12] = {8000,  12000, 16000, 24000, 32000, 48000,
                                    11025, 22050, 44100, 64000, 88200, 96000};
  return index < 12 ? kRates[index] : 0;
}

const AUDIODEV_DB AUDVOC_DB = {
    AUDVOC_Init,     AUDVOC_QuerySupport, AUDVOC_Open,        AUDVOC_Load,      AUDVOC_SetParam,
    AUDVOC_GetParam, AUDVOC_Seek,         AUDVOC_GetPosition, AUDVOC_Start,     AUDVOC_Stop,
    AUDVOC_Pause,    AUDVOC_Resume,       AUDVOC_Convert,     AUDVOC_SetVolume, AUDVOC_Close,
    AUDVOC_Shutdown, AUDVOC_GetDuration};
