// The Bluetooth stack's SBC encoder of the A2DP source (bta_av_co_*) and
// the polyphonic ringer (POLY_*) of the audio hardware model (AudioKit.h).
//
// The encoder keeps the PCM it is given in the SBC sink and counts the
// frames sent; its frame figures and pacing credit are settings. The ringer
// keeps the tunes it is started with in the poly sink; a stop ends the tune
// at the next tick (done type 0), a test ends it as played out (done type
// 1), both through the end callback in interrupt context.
//
// Relies on the model's core (trace, sinks) and the host kernel.
#include <kernel/Kernel.h>

#include "AudioInternal.h"

namespace {

using audiohw::Format;
using audiohw::Lock;
using audiohw::Record;

struct Sbc {
  UInt32 frameLength = 512;  // 128 samples of 16-bit stereo
  UInt32 framesPerPacket = 13;
  UInt32 credit = 1;
};
Sbc gSbc;

struct Poly {
  PolyEndCB_t end = nullptr;
  bool playing = false;
  UInt32 duration = 0;
  KnTick start = 0;
  UInt32 offset = 0;
  UInt32 params = 0;
  UInt32 pendingDone = 0;
};
Poly gPoly;

void PolyEnd(void* /*arg*/) {
  PolyEndCB_t end = nullptr;
  UInt32 done = 0;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!gPoly.playing) return;
    gPoly.playing = false;
    end = gPoly.end;
    done = gPoly.pendingDone;
  }
  Record(Format("POLY end(%u)", done));
  if (end != nullptr) end(done);
}

void ResetSbcPoly() {
  gSbc = Sbc();
  gPoly = Poly();
}

struct RegisterSbcPolyReset {
  RegisterSbcPolyReset() { audiohw::RegisterReset(ResetSbcPoly); }
} gRegisterSbcPolyReset;

}  // namespace

void bta_av_co_codec_init(UInt32 a, const BtaAvCodecInit_t* init, UInt32 b) {
  if (init == nullptr) return;
  Record(Format("bta_av_co_codec_init(%u, {%u, %u, %u, %u}, %u)", a, init->id, init->channels,
                init->sbcRate, init->inputRate, b));
}

UInt32 bta_av_co_sbc_get_frame_length() { return gSbc.frameLength; }
UInt32 bta_av_co_sbc_get_frames_per_packet() { return gSbc.framesPerPacket; }
UInt32 bta_av_co_sbc_is_adjusting_timer() { return gSbc.credit; }

void bta_av_co_sbc_encode_enqueue(const UInt8* pcm, UInt32 length) {
  Record(Format("bta_av_co_sbc_encode_enqueue(%u)", length));
  audiohw::SinkAppend(AUDIO_SINK_SBC, pcm, length);
}

void bta_av_co_sbc_send(UInt32 frames) { Record(Format("bta_av_co_sbc_send(%u)", frames)); }

void AudioHwSetSbcFrame(uint32_t frameLength, uint32_t framesPerPacket) {
  gSbc.frameLength = frameLength;
  gSbc.framesPerPacket = framesPerPacket;
}

void AudioHwSetSbcCredit(uint32_t credit) { gSbc.credit = credit; }

UInt32 POLY_Start(UInt32 rate, UInt32 outputMode, const UInt8* midi, UInt32 size, UInt32 offsetMs,
                  PolyEndCB_t endCallback) {
  Record(Format("POLY_Start(%u, %u, %u bytes, %u)", rate, outputMode, size, offsetMs));
  audiohw::SinkAppend(AUDIO_SINK_POLY, midi, size);
  std::lock_guard<std::recursive_mutex> g(Lock());
  gPoly.end = endCallback;
  gPoly.playing = true;
  gPoly.start = KnGetTicks();
  gPoly.offset = offsetMs;
  return 1;
}

UInt32 POLY_Stop() {
  Record("POLY_Stop()");
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (gPoly.playing) {
    gPoly.pendingDone = 0;
    KnInject(KnGetTicks() + 1, PolyEnd, nullptr);
  }
  return 1;
}

bool AudioHwPolyFinish() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!gPoly.playing) return false;
  gPoly.pendingDone = 1;
  KnInject(KnGetTicks() + 1, PolyEnd, nullptr);
  return true;
}

UInt32 POLY_PostMsg(UInt32 type, UInt32 a, UInt32 b, UInt32 c, UInt32 d, void* /*e*/) {
  Record(Format("POLY_PostMsg(%u, %u, %u, %u, %u)", type, a, b, c, d));
  return 1;
}

UInt32 POLY_SetParams(UInt32 parameters) {
  Record(Format("POLY_SetParams(%u)", parameters));
  gPoly.params = parameters;
  return 1;
}

UInt32 POLY_GetParams(UInt32* out) {
  if (out != nullptr) *out = gPoly.params;
  return 1;
}

UInt32 PolyRinger_Parser_GetPosition(UInt32 /*selector*/) { return gPoly.duration; }

void AudioHwSetPolyDuration(uint32_t ms) { gPoly.duration = ms; }

UInt32 CSynthSource_GetPosition() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!gPoly.playing) return 0;
  return gPoly.offset + UInt32((KnGetTicks() - gPoly.start) * 1000 / 1024);
}
