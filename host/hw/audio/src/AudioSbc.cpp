// The Bluetooth stack's SBC encoder of the A2DP source (bta_av_co_*) of
// the audio hardware model (AudioKit.h).
//
// The encoder keeps the PCM it is given in the SBC sink and counts the
// frames sent; its frame figures and pacing credit are settings.
//
// Relies on the model's core (trace, sinks).
#include "AudioInternal.h"

namespace {

using audiohw::Format;
using audiohw::Record;

struct Sbc {
  UInt32 frameLength = 512;  // 128 samples of 16-bit stereo
  UInt32 framesPerPacket = 13;
  UInt32 credit = 1;
};
Sbc gSbc;

void ResetSbc() { gSbc = Sbc(); }

struct RegisterSbcReset {
  RegisterSbcReset() { audiohw::RegisterReset(ResetSbc); }
} gRegisterSbcReset;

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
