// The voice processing unit model (VPU_* of AudioKit.h): memo playback and
// recording, the telephony exchange and the PCM loop-back, each paced by
// its own timer in virtual time.
//
// Slots are 36 bytes: frame-type word (0 speech, 3 no data), codec-mode
// word, each with its value in its high byte (slot bytes 1 and 3), then the
// frame with its 16-bit words byte-swapped (the DSP's word order). Playback
// takes a slot one period after offering it (the session layer fills it on
// its own task meanwhile), stores the frame, swapped back, in the VPU sink
// and keeps the slot's header words.
//
// Relies on the model's core (trace, sinks, sources, timers).
#include <algorithm>
#include <cstring>

#include "AudioInternal.h"

namespace {

using audiohw::Format;
using audiohw::Lock;
using audiohw::Record;

constexpr UInt32 kFrameTicks = 20;   // 20 ms
constexpr UInt32 kRecordTicks = 80;  // four frames
constexpr UInt32 kPcmFrame = 320;
constexpr UInt8 kVpuNoData = 3;

void SwapWords(UInt8* p, size_t n) {
  for (size_t i = 0; i + 1 < n; i += 2) {
    UInt8 t = p[i];
    p[i] = p[i + 1];
    p[i + 1] = t;
  }
}

struct Vpu {
  // Memo playback.
  VPUFillCB_t fill = nullptr;
  UInt8 speechMode = 0;
  bool offered = false;
  UInt8 slot[VPU_FRAME_SLOT] = {};
  std::vector<UInt8> pcm;
  std::vector<AudioHwVpuHeader> headers;
  // Memo recording.
  VPUDumpCB_t dump = nullptr;
  UInt8 recordMode = 0;
  UInt8 amrMode = 7;
  UInt8 work[4 * VPU_FRAME_SLOT] = {};
  std::vector<UInt8> pcmRecord;
  // Telephony.
  VPUTelephonyDumpCB_t telDump = nullptr;
  UInt8 telMode = 0;
  UInt8 telFrame[VPU_FRAME_SLOT] = {};
  // Loop-back.
  VPULoopbackCB_t loopFill = nullptr;
  VPULoopbackCB_t loopDump = nullptr;
  UInt8 loopIn[kPcmFrame] = {};
  UInt8 loopOut[kPcmFrame] = {};
};

Vpu gVpu;

void TakeOffered() {
  if (!gVpu.offered) return;
  gVpu.offered = false;
  if (gVpu.speechMode == 3) {
    audiohw::SinkAppend(AUDIO_SINK_VPU, gVpu.pcm.data(), gVpu.pcm.size());
    return;
  }
  gVpu.headers.push_back({gVpu.slot[1], gVpu.slot[3]});
  // The frame begins with its frame type (the storage header shifted right
  // by three bits); the sink keeps the frame as a file stores it.
  UInt8 frame[VPU_FRAME_SLOT - 4];
  std::memcpy(frame, gVpu.slot + 4, sizeof frame);
  SwapWords(frame, sizeof frame);
  frame[0] = UInt8((frame[0] & 0x0F) << 3 | 0x04);
  size_t n = audiohw::AmrFrameLength(frame[0]);
  if (n == 0 || n > sizeof frame) {
    frame[0] = 0x7C;  // an unusable frame counts as no data
    n = 1;
  }
  audiohw::SinkAppend(AUDIO_SINK_VPU, frame, n);
}

void PlayTimer(void*) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TakeOffered();
  if (gVpu.fill == nullptr) return;
  gVpu.offered = true;
  if (gVpu.speechMode == 3) {
    gVpu.pcm.assign(kPcmFrame, 0);
    gVpu.fill(gVpu.pcm.data(), 1);
  } else {
    std::memset(gVpu.slot, 0, sizeof gVpu.slot);
    gVpu.fill(gVpu.slot + 4, 1);
  }
}

void RecordTimer(void*) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (gVpu.dump == nullptr) return;
  if (gVpu.recordMode == 3) {
    gVpu.pcmRecord.assign(4 * kPcmFrame, 0);
    audiohw::SourceRead(AUDIO_SOURCE_MIC_PCM, gVpu.pcmRecord.data(), gVpu.pcmRecord.size());
    gVpu.dump(gVpu.pcmRecord.data(), 4);
    return;
  }
  std::memset(gVpu.work, 0, sizeof gVpu.work);
  for (int i = 0; i < 4; ++i) {
    UInt8* s = gVpu.work + i * VPU_FRAME_SLOT;
    std::vector<UInt8> frame;
    bool speech = audiohw::SourceNextAmrFrame(&frame) && frame.size() > 1;
    s[1] = speech ? 0 : kVpuNoData;
    s[3] = gVpu.amrMode;
    std::memcpy(s + 4, frame.data(), std::min(frame.size(), size_t(VPU_FRAME_SLOT - 4)));
    SwapWords(s + 4, VPU_FRAME_SLOT - 4);
  }
  gVpu.dump(gVpu.work, 4);
}

void TelephonyTimer(void*) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (gVpu.telDump == nullptr) return;
  // Uplink frames begin with their mode (the frame type) in the low nibble.
  std::vector<UInt8> frame;
  audiohw::SourceNextAmrFrame(&frame);
  std::memset(gVpu.telFrame, 0, sizeof gVpu.telFrame);
  std::memcpy(gVpu.telFrame, frame.data(), std::min(frame.size(), sizeof gVpu.telFrame));
  gVpu.telFrame[0] = UInt8((frame[0] >> 3) & 0x0F);
  gVpu.telDump(gVpu.telFrame, gVpu.telMode);
}

void LoopTimer(void*) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  audiohw::SourceRead(AUDIO_SOURCE_MIC_PCM, gVpu.loopIn, kPcmFrame);
  if (gVpu.loopDump != nullptr) gVpu.loopDump(gVpu.loopIn, 1);
  std::memset(gVpu.loopOut, 0, sizeof gVpu.loopOut);
  if (gVpu.loopFill != nullptr) gVpu.loopFill(gVpu.loopOut, 1);
  audiohw::SinkAppend(AUDIO_SINK_LOOPBACK, gVpu.loopOut, kPcmFrame);
}

audiohw::Ticker gPlayTicker("vpu-play", PlayTimer);
audiohw::Ticker gRecordTicker("vpu-record", RecordTimer);
audiohw::Ticker gTelTicker("vpu-telephony", TelephonyTimer);
audiohw::Ticker gLoopTicker("vpu-loopback", LoopTimer);

void ResetVpu() {
  gPlayTicker.Forget();
  gRecordTicker.Forget();
  gTelTicker.Forget();
  gLoopTicker.Forget();
  gVpu = Vpu();
}

struct RegisterVpuReset {
  RegisterVpuReset() { audiohw::RegisterReset(ResetVpu); }
} gRegisterVpuReset;

}  // namespace

void VPU_StartPlaybackMemo(VPUFillCB_t fill, UInt8 speechMode, UInt8 link) {
  Record(Format("VPU_StartPlaybackMemo(%u, %u)", speechMode, link));
  std::lock_guard<std::recursive_mutex> g(Lock());
  gVpu.fill = fill;
  gVpu.speechMode = speechMode;
  gVpu.offered = false;
  gPlayTicker.Start(kFrameTicks, kFrameTicks);
}

void VPU_StartRecordingMemo(VPUDumpCB_t dump, UInt8 speechMode, UInt8 link, UInt8 param) {
  Record(Format("VPU_StartRecordingMemo(%u, %u, %u)", speechMode, link, param));
  std::lock_guard<std::recursive_mutex> g(Lock());
  gVpu.dump = dump;
  gVpu.recordMode = speechMode;
  gVpu.amrMode = param;
  gRecordTicker.Start(kRecordTicks, kRecordTicks);
}

void VPU_StopMemo() {
  Record("VPU_StopMemo()");
  std::lock_guard<std::recursive_mutex> g(Lock());
  TakeOffered();
  gPlayTicker.Stop();
  gRecordTicker.Stop();
  gVpu.fill = nullptr;
  gVpu.dump = nullptr;
}

void VPU_StartTelephony(VPUTelephonyDumpCB_t dump, UInt8 amrMode, UInt8 a, UInt8 b) {
  Record(Format("VPU_StartTelephony(%u, %u, %u)", amrMode, a, b));
  std::lock_guard<std::recursive_mutex> g(Lock());
  gVpu.telDump = dump;
  gVpu.telMode = amrMode;
  gTelTicker.Start(kFrameTicks, kFrameTicks);
}

void VPU_StopTelelphony() {
  Record("VPU_StopTelelphony()");
  std::lock_guard<std::recursive_mutex> g(Lock());
  gTelTicker.Stop();
  gVpu.telDump = nullptr;
}

void VPU_StartMainAMRDecodeEncode(UInt8 mode, const UInt8* frame, UInt32 length, UInt8 amrMode,
                                  UInt8 dtx) {
  Record(Format("VPU_StartMainAMRDecodeEncode(%u, %u, %u, %u)", mode, length, amrMode, dtx));
  audiohw::SinkAppend(AUDIO_SINK_VPU, frame, length);
}

std::vector<AudioHwVpuHeader> AudioHwVpuPlayedHeaders() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return gVpu.headers;
}

void VPU_StartPCMLoopback(VPULoopbackCB_t fill, VPULoopbackCB_t dump) {
  Record("VPU_StartPCMLoopback()");
  std::lock_guard<std::recursive_mutex> g(Lock());
  gVpu.loopFill = fill;
  gVpu.loopDump = dump;
  gLoopTicker.Start(kFrameTicks, kFrameTicks);
}

void VPU_StopPCMLoopback() {
  Record("VPU_StopPCMLoopback()");
  std::lock_guard<std::recursive_mutex> g(Lock());
  gLoopTicker.Stop();
  gVpu.loopFill = gVpu.loopDump = nullptr;
}
