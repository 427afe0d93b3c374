// The recording session and the PCM writer (SVXAudioRecordSession.h).
//
// Relies on the audio sessions (audio_api.h), the sample-rate converter
// kit, the WAV handler and the OS layer.
#include "SVXAudioRecordSession.h"

#include <cstring>

#include "OMX_Audio.h"
#include "OMX_OSAL.h"
#include "SVXAudioReader.h"
#include "audio_api.h"
#include "audiokit/QsrcKit.h"
#include "chipkit/ChipKit.h"
#include "svx_wavhandler.h"

namespace {

constexpr OMX_U32 kRingBlock = SVX_AUDIO_RECORD_RING + 8;
constexpr OMX_U32 kConverterOut = 8192;  // bytes of converted samples
constexpr OMX_U32 kConverterBlock = 2048;
constexpr OMX_U32 kAmrReadFrames = 4;
constexpr OMX_U32 kAmrWbRead = 122;
constexpr OMX_U32 kStartSleep = 40;
constexpr OMX_U32 kCloseSleep = 120;
constexpr OMX_U32 kWriterWork = 16384;

const OMX_U8 svx_amr_length_wb[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};

struct RecordSession {
  OMX_U32 tag = 0;
  OMX_U32 format = 0;
  OMX_U32 frameSize = 0;
  OMX_U32 frameDuration = 0;  // us
  OMX_U32 amrMode = 0;
  OMX_U8* block = nullptr;
  OMX_U8* ring = nullptr;
  OMX_U32 frameCount = 0;
  OMX_U32 ringSize = 0;
  OMX_U32 indexR = 0;
  OMX_U32 indexW = 0;
  OMX_U32 recordOpen = 0;
  OMX_U32 recordStarted = 0;  // the device delivered data
  OMX_U32 sessionStarted = 0;
  MMHANDLE handle = 0;
  OMX_U32 volume = 30;
  OMX_U32 channel = 0;
  OMX_U64 captureTime = 0;
  // 48 kHz FM input converted to 8 kHz mono.
  OMX_U32 resample = 0;
  OMX_U32 converting = 0;
  void* qsrcMemory = nullptr;
  QSRC_Handle qsrc = nullptr;
  OMX_S16* qsrcOut = nullptr;
};

RecordSession gRec;
OMX_U8 gChunk[4096];  // a chunk taken out of the ring in one piece

bool IsAmr() { return gRec.tag == SVX_AUDIO_TAG_AMR; }
bool IsAmrWb() { return gRec.tag == SVX_AUDIO_TAG_AMRW; }

OMX_U32 ReadAmount() {
  if (IsAmr()) return kAmrReadFrames * gRec.frameSize;
  if (IsAmrWb()) return kAmrWbRead;
  return gRec.frameSize;
}

OMX_U32 Held() { return gRec.indexW - gRec.indexR; }

// Copies `n` bytes into the ring at the write index, wrapping at its end.
void RingPut(const OMX_U8* data, OMX_U32 n) {
  OMX_U32 at = gRec.indexW % gRec.ringSize;
  OMX_U32 first = gRec.ringSize - at < n ? gRec.ringSize - at : n;
  std::memcpy(gRec.ring + at, data, first);
  std::memcpy(gRec.ring, data + first, n - first);
  gRec.indexW += n;
}

// Copies `n` bytes out of the ring from the read index on (the index stays).
void RingGet(OMX_U8* dest, OMX_U32 offset, OMX_U32 n) {
  OMX_U32 at = (gRec.indexR + offset) % gRec.ringSize;
  OMX_U32 first = gRec.ringSize - at < n ? gRec.ringSize - at : n;
  std::memcpy(dest, gRec.ring + at, first);
  std::memcpy(dest + first, gRec.ring, n - first);
}

void DestroyConverter() {
  if (gRec.qsrc != nullptr) {
    QSRC_Destroy(gRec.qsrc);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_recordclose: QSRC_Destroyed\r\n");
  }
  OMX_OSAL_Free(gRec.qsrcMemory);
  OMX_OSAL_Free(gRec.qsrcOut);
  gRec.qsrc = nullptr;
  gRec.qsrcMemory = nullptr;
  gRec.qsrcOut = nullptr;
  gRec.resample = 0;
}

// A converter of `channels` at `rate` into 8 kHz mono in framework memory.
OMX_S32 MakeConverter(OMX_U32 channels, OMX_U32 rate, void** memory, QSRC_Handle* handle) {
  const QSRC_Config cfg = {8000, 16, (int32_t)kConverterBlock};
  const OMX_U32 size = QSRC_GetMemSize(&cfg);
  *memory = size != 0 ? OMX_OSAL_Malloc(size) : nullptr;
  if (*memory == nullptr) return QSRC_ERR_MEMORY;
  OMX_S32 err = QSRC_Create(*memory, size, &cfg, handle);
  if (err != QSRC_OK) return err;
  return QSRC_SetupInput(*handle, (int32_t)channels, (int32_t)rate);
}

void Release() {
  gRec.recordOpen = 0;
  DestroyConverter();
  OMX_OSAL_Free(gRec.block);
  gRec.block = nullptr;
  gRec.ring = nullptr;
  gRec.handle = 0;
  gRec.sessionStarted = 0;
  gRec.recordStarted = 0;
  gRec.indexR = gRec.indexW = 0;
}

// The device's data, on the audio task.
void svx_audio_cb(MMHANDLE handle, UInt32 event, uintptr_t data, uintptr_t length) {
  if (event != AUDIO_CBMSG_DUMP || !gRec.recordOpen || handle != gRec.handle || data == 0) return;
  OMX_U32 n = (OMX_U32)length;
  // Coded speech comes in whole frames; anything shorter than a chunk is
  // not speech (the session sends the AMR file header first).
  if (IsAmr() || IsAmrWb()) {
    if (n < gRec.frameSize) return;
    n -= n % gRec.frameSize;
  }
  if (Held() + n > gRec.ringSize) {
    OMX_OSAL_Trace(OMX_TRACE_WARNING,
                   "svx_audio_cb: audio_buffer is overflow: index_r:%08x, index_w:%08x\r\n",
                   gRec.indexR, gRec.indexW);
    return;
  }
  RingPut(reinterpret_cast<const OMX_U8*>(data), n);
  gRec.recordStarted = 1;
}

// The MP3 encoder's output, on the audio task.
void svx_MP3_audio_dump(MMHANDLE, UInt8* data, UInt32 length) {
  if (!gRec.recordOpen || data == nullptr) return;
  if ((OMX_S32)(gRec.indexW - gRec.indexR) < 0) {
    OMX_OSAL_Trace(OMX_TRACE_WARNING, "svx_MP3_audio_dump: Buffer overflow\r\n");
    gRec.indexR = gRec.indexW = 0;
  }
  if (Held() + length > gRec.ringSize) {
    OMX_OSAL_Trace(OMX_TRACE_WARNING,
                   "svx_MP3_audio_dump: audio_buffer is overflow: index_r:%08x, index_w:%08x\r\n",
                   gRec.indexR, gRec.indexW);
    return;
  }
  RingPut(data, length);
  gRec.recordStarted = 1;
}

}  // namespace

OMX_S32 svx_audio_recordopen(OMX_U32 tag, OMX_U32 mode, OMX_U32 rate, OMX_U32 link,
                             OMX_S32 bitRate) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_recordopen: samplerate=%d, link=%d, bitrate=%d\r\n",
                 (int)rate, (int)link, (int)bitRate);
  if (gRec.recordOpen) svx_audio_recordclose();
  gRec.resample = 0;
  gRec.captureTime = 0;
  OMX_U32 format = 0, frame = 0, duration = 0;
  switch (tag) {
    case SVX_AUDIO_TAG_AMR:
      format = MEDIA_AMR, frame = 32, duration = 20000;
      break;
    case SVX_AUDIO_TAG_AMRW:
      if (mode > 8) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_recordopen: codec_type not supported\r\n");
        return -1;
      }
      format = MEDIA_AMR_WB, frame = 8u * svx_amr_length_wb[mode], duration = 20000;
      break;
    case SVX_AUDIO_TAG_MP3:
      format = MEDIA_MP3, frame = 4096, duration = 204800;
      break;
    case SVX_AUDIO_TAG_PCM:
      if (rate == 48000) {
        format = MEDIA_PCM_16B_STEREO_48K, frame = 4096, duration = 21333;
      } else {
        format = MEDIA_PCM_16B_MONO_8K, frame = 320, duration = 20000;
      }
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_recordopen: codec_type not supported\r\n");
      return -1;
  }
  gRec.tag = tag;
  gRec.format = format;
  gRec.frameSize = frame;
  gRec.frameDuration = duration;
  gRec.amrMode = mode;
  gRec.block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kRingBlock));
  if (gRec.block == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_recordopen: malloc fail\r\n");
    return -1;
  }
  gRec.ring = reinterpret_cast<OMX_U8*>((reinterpret_cast<uintptr_t>(gRec.block) + 7) &
                                        ~static_cast<uintptr_t>(7));
  gRec.handle = Audio_OpenSession(AUDIO_MODE_RECORD, format, link);
  if (gRec.handle == 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_recordopen: Audio_OpenSession Fail\r\n");
    Release();
    return -1;
  }
  gRec.frameCount = SVX_AUDIO_RECORD_RING / frame;
  gRec.ringSize = gRec.frameCount * frame;
  gRec.indexR = gRec.indexW = 0;
  gRec.sessionStarted = 0;
  gRec.recordStarted = 0;
  gRec.recordOpen = 1;
  Audio_SetVolume(gRec.handle, gRec.volume, gRec.channel);
  if (tag == SVX_AUDIO_TAG_AMR) {
    Audio_SetRecordAmrMode(gRec.handle, 7);
  } else if (tag == SVX_AUDIO_TAG_AMRW) {
    Audio_SetParam(gRec.handle, AUDIO_SET_AMR_MODE, mode);
    Audio_SetParam(gRec.handle, AUDIO_IIS_FRAME_SIZE, frame);
  } else if (tag == SVX_AUDIO_TAG_PCM) {
    if (rate == 48000 && bitRate < 0) {
      gRec.qsrcOut = static_cast<OMX_S16*>(OMX_OSAL_Malloc(kConverterOut));
      if (gRec.qsrcOut == nullptr || MakeConverter(2, rate, &gRec.qsrcMemory, &gRec.qsrc) != 0) {
        Audio_CloseSession(gRec.handle);
        Release();
        return -1;
      }
      gRec.resample = 1;
      OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                     "svx_audio_recordopen: QSRC enabled with samplerate=%d, bitrate=%d\r\n",
                     (int)rate, (int)bitRate);
    }
    Audio_SetParam(gRec.handle, AUDIO_IIS_FRAME_SIZE, frame);
  } else {
    Audio_SetParam(gRec.handle, AUDIO_REG_DUMP_CALLBACK,
                   reinterpret_cast<uintptr_t>(&svx_MP3_audio_dump));
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_recordopen: Audio_OpenSession Succ\r\n");
  return 0;
}

OMX_S32 svx_audio_recordclose() {
  if (!gRec.recordOpen) return 0;
  const MMHANDLE handle = gRec.handle;
  gRec.recordOpen = 0;
  Audio_StopSession(handle);
  Audio_CloseSession(handle);
  Release();
  OSTASK_Sleep(kCloseSleep);
  return 0;
}

OMX_S32 svx_audio_recordstart() {
  if (!gRec.recordOpen) return -1;
  if (!gRec.sessionStarted) {
    gRec.sessionStarted = 1;
    Audio_StartSession(gRec.handle, svx_audio_cb);
    OSTASK_Sleep(kStartSleep);
    return 0;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_recordstart: clean buffer\r\n");
  gRec.indexR = gRec.indexW;
  Audio_ResumeSession(gRec.handle);
  return 0;
}

OMX_S32 svx_audio_recordpause() {
  if (!gRec.recordOpen) return -1;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_recordpause: clean buffer\r\n");
  gRec.indexR = gRec.indexW;
  Audio_PauseSession(gRec.handle);
  return 0;
}

OMX_U32 svx_audio_recordchunkbytes() {
  if (!gRec.recordOpen) return 0;
  if (gRec.resample) return kConverterOut;
  return ReadAmount();
}

OMX_U32 svx_audio_record(OMX_U8* dest, OMX_U32* timeHigh, OMX_U32* timeLow) {
  if (!gRec.recordOpen || dest == nullptr) return 0;
  OMX_U32 amount = ReadAmount();
  if (Held() < amount) return 0;
  OMX_U32 copied = 0;
  if (gRec.resample) {
    if (gRec.converting) return 0;
    gRec.converting = 1;
    RingGet(gChunk, 0, amount);
    OMX_S32 n = QSRC_Process(gRec.qsrc, reinterpret_cast<const int16_t*>(gChunk),
                             (int32_t)(amount >> 2), gRec.qsrcOut, (int32_t)(kConverterOut / 2));
    copied = n > 0 ? (OMX_U32)n * 2 : 0;
    std::memcpy(dest, gRec.qsrcOut, copied);
    gRec.converting = 0;
  } else if (IsAmrWb()) {
    OMX_U8 first[2];
    RingGet(first, 0, 2);
    const OMX_U32 frame = svx_amr_length_wb[(first[0] & 0x7F) >> 3];
    RingGet(gChunk, 0, frame * 2);
    for (OMX_U32 i = 0; i < frame; ++i) dest[i] = gChunk[i * 2];
    copied = frame;
    amount = frame * 2;
  } else {
    RingGet(dest, 0, amount);
    copied = amount;
  }
  gRec.indexR += amount;
  if (timeHigh != nullptr) *timeHigh = (OMX_U32)(gRec.captureTime >> 32);
  if (timeLow != nullptr) *timeLow = (OMX_U32)gRec.captureTime;
  gRec.captureTime += IsAmr() ? kAmrReadFrames * gRec.frameDuration : gRec.frameDuration;
  return copied;
}

OMX_U32 svx_audio_recordgetvolume() { return gRec.volume; }

void svx_audio_recordsetvolume(OMX_U32 volume) { gRec.volume = volume; }

void svx_audio_capturesetchannelvolume(OMX_U32 channel, OMX_U32 volume) {
  gRec.channel = channel;
  gRec.volume = volume;
  if (gRec.recordOpen) Audio_SetVolume(gRec.handle, volume, channel);
}

bool svx_audio_recordisopen() { return gRec.recordOpen != 0; }
OMX_U32 svx_audio_recordhandle() { return gRec.handle; }

// ---- PCM writer -------------------------------------------------------------------------------

namespace {

struct AudioWriter {
  OMX_U32 channels;
  OMX_U32 rate;
  OMX_S16* work;  // converted samples
  void* qsrcMemory;
  QSRC_Handle qsrc;
  svx_record_request_t request;
  char path[256];
};

void FreeWriter(AudioWriter* w) {
  if (w == nullptr) return;
  if (w->qsrc != nullptr) QSRC_Destroy(w->qsrc);
  OMX_OSAL_Free(w->qsrcMemory);
  OMX_OSAL_Free(w->work);
  OMX_OSAL_Free(w);
}

}  // namespace

OMX_S32 svx_audio_writer_playopen(OMX_U32 tag, OMX_U32 channels, OMX_U32 rate, const char* fileName,
                                  void** writer) {
  if (writer != nullptr) *writer = nullptr;
  const char* path = SVXReaderPathFromUri(fileName);
  if (writer == nullptr || path[0] == 0 || (path[0] == '/' && path[1] == 0))
    return (OMX_S32)OMX_ErrorBadParameter;
  if (tag != SVX_AUDIO_TAG_PCM) return -1;
  AudioWriter* w = static_cast<AudioWriter*>(OMX_OSAL_Malloc(sizeof(AudioWriter)));
  if (w == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_writer_playopen: malloc fail 1\r\n");
    return -1;
  }
  w->channels = channels;
  w->rate = rate;
  w->work = static_cast<OMX_S16*>(OMX_OSAL_Malloc(kWriterWork));
  if (w->work == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_writer_playopen: malloc fail 2\r\n");
    FreeWriter(w);
    return -1;
  }
  if (rate != 8000 || channels != 1) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_writer_playopen: QSRC Initialization \r\n");
    const QSRC_Config cfg = {8000, 16, (int32_t)kConverterBlock};
    const OMX_U32 size = QSRC_GetMemSize(&cfg);
    w->qsrcMemory = size != 0 ? OMX_OSAL_Malloc(size) : nullptr;
    OMX_S32 err = w->qsrcMemory == nullptr ? QSRC_ERR_MEMORY
                                           : QSRC_Create(w->qsrcMemory, size, &cfg, &w->qsrc);
    if (err != QSRC_OK) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_writer_playopen: QSRC_Create failed code = %d\r\n",
                     (int)err);
      FreeWriter(w);
      return -1;
    }
    err = QSRC_SetupInput(w->qsrc, (int32_t)channels, (int32_t)rate);
    if (err != QSRC_OK) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "svx_audio_writer_playopen: QSRC_SetupInput error code= %d\r\n", (int)err);
      FreeWriter(w);
      return -1;
    }
  }
  std::strncpy(w->path, path, sizeof w->path - 1);
  w->request.path = w->path;
  OMX_AUDIO_PARAM_PCMMODETYPE pcm;
  std::memset(&pcm, 0, sizeof pcm);
  pcm.nSize = sizeof pcm;
  pcm.nChannels = 1;
  pcm.nBitPerSample = 16;
  pcm.nSamplingRate = 8000;
  if (svx_wavhandler_create(&w->request, &pcm) != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_writer_playopen: svx_wavhandler_create fail \r\n");
    FreeWriter(w);
    return -1;
  }
  *writer = w;
  return 0;
}

OMX_U32 svx_audio_writer_playwritebuffer(void* writer, const OMX_U8* data, OMX_U32 length) {
  AudioWriter* w = static_cast<AudioWriter*>(writer);
  if (w == nullptr || (data == nullptr && length != 0)) return 0;
  frame_info_t frame;
  std::memset(&frame, 0, sizeof frame);
  if (w->qsrc != nullptr) {
    const int32_t frames = (int32_t)(length >> w->channels);
    // The work buffer takes what a piece of the largest buffer gives.
    if (QSRC_MaxOutput(w->qsrc, frames) > (int32_t)(kWriterWork / 2)) return 0;
    const int32_t n = QSRC_Process(w->qsrc, reinterpret_cast<const int16_t*>(data), frames, w->work,
                                   (int32_t)(kWriterWork / 2));
    if (n < 0) return 0;
    frame.data = reinterpret_cast<OMX_U8*>(w->work);
    frame.num_bytes = (OMX_U32)n * 2;
  } else {
    frame.data = const_cast<OMX_U8*>(data);
    frame.num_bytes = length;
  }
  if (svx_wavhandler_write_frame(&frame) != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [svx_audio_writer_playwritebuffer] svx_wavhandler_write_frame failed\r\n");
    return 0;
  }
  return length;
}

OMX_S32 svx_audio_writer_playclose(void* writer) {
  AudioWriter* w = static_cast<AudioWriter*>(writer);
  if (w == nullptr) return -1;
  svx_wavhandler_finish(0);
  FreeWriter(w);
  return 0;
}
