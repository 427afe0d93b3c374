// The encoder pair's AAC-LC coder (DspInternal.h) over libavcodec's own
// AAC encoder: 16-bit interleaved PCM in, planar float to the encoder,
// each raw data block it returns wrapped in an ADTS header.
//
// Relies on libavcodec and libavutil, loaded at the first open (AvLib.h).
#include "DspInternal.h"
#include "avlib/AvLib.h"

namespace dspkit {

namespace {

// The libraries' calls; filled before any coder exists (AvLib.h), so
// every use after a successful open finds them.
const AvLib& Av() { return *AvLibGet(); }

constexpr int kFrameSamples = 1024;  // per channel
constexpr uint32_t kDefaultBitRatePerChannel = 32000;
constexpr uint32_t kAdtsRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};

int RateIndex(uint32_t rate) {
  for (int i = 0; i < 13; ++i)
    if (kAdtsRates[i] == rate) return i;
  return -1;
}

}  // namespace

struct AacCoder {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int rateIndex = 0;
  int channels = 1;
};

AacCoder* AacCoderOpen(uint32_t rate, uint32_t channels, uint32_t bitRate) {
  const int rateIndex = RateIndex(rate);
  if (rateIndex < 0 || channels < 1 || channels > 2 || AvLibGet() == nullptr) return nullptr;
  const AVCodec* codec = Av().avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (codec == nullptr) return nullptr;
  Av().av_log_set_level(AV_LOG_QUIET);  // a refusal shows as a null coder
  auto* c = new AacCoder;
  c->rateIndex = rateIndex;
  c->channels = (int)channels;
  c->ctx = Av().avcodec_alloc_context3(codec);
  c->frame = Av().av_frame_alloc();
  c->packet = Av().av_packet_alloc();
  if (c->ctx == nullptr || c->frame == nullptr || c->packet == nullptr) {
    AacCoderClose(c);
    return nullptr;
  }
  c->ctx->sample_rate = (int)rate;
  c->ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
  Av().av_channel_layout_default(&c->ctx->ch_layout, (int)channels);
  c->ctx->bit_rate = bitRate != 0 ? bitRate : kDefaultBitRatePerChannel * channels;
  c->ctx->profile = FF_PROFILE_AAC_LOW;
  if (Av().avcodec_open2(c->ctx, codec, nullptr) < 0 || c->ctx->frame_size != kFrameSamples) {
    AacCoderClose(c);
    return nullptr;
  }
  c->frame->format = AV_SAMPLE_FMT_FLTP;
  c->frame->nb_samples = kFrameSamples;
  c->frame->sample_rate = (int)rate;
  if (Av().av_channel_layout_copy(&c->frame->ch_layout, &c->ctx->ch_layout) < 0 ||
      Av().av_frame_get_buffer(c->frame, 0) < 0) {
    AacCoderClose(c);
    return nullptr;
  }
  return c;
}

void AacCoderFrame(AacCoder* c, const int16_t* pcm, std::deque<std::vector<uint8_t>>* coded) {
  if (Av().av_frame_make_writable(c->frame) < 0) return;
  for (int ch = 0; ch < c->channels; ++ch) {
    auto* plane = reinterpret_cast<float*>(c->frame->data[ch]);
    for (int i = 0; i < kFrameSamples; ++i) plane[i] = (float)pcm[i * c->channels + ch] / 32768.0f;
  }
  if (Av().avcodec_send_frame(c->ctx, c->frame) < 0) return;
  while (Av().avcodec_receive_packet(c->ctx, c->packet) == 0) {
    const size_t len = (size_t)c->packet->size + 7;
    const uint32_t ch = (uint32_t)c->channels;
    // ADTS: MPEG-4, no CRC, AAC-LC, one raw data block, variable rate.
    std::vector<uint8_t> f = {
        0xFF,
        0xF1,
        (uint8_t)((1u << 6) | ((uint32_t)c->rateIndex << 2) | ((ch >> 2) & 1)),
        (uint8_t)(((ch & 3) << 6) | ((len >> 11) & 3)),
        (uint8_t)((len >> 3) & 0xFF),
        (uint8_t)(((len & 7) << 5) | 0x1F),
        0xFC};
    f.insert(f.end(), c->packet->data, c->packet->data + c->packet->size);
    coded->push_back(std::move(f));
    Av().av_packet_unref(c->packet);
  }
}

void AacCoderClose(AacCoder* c) {
  if (c == nullptr) return;
  Av().av_packet_free(&c->packet);
  Av().av_frame_free(&c->frame);
  Av().avcodec_free_context(&c->ctx);
  delete c;
}

}  // namespace dspkit
