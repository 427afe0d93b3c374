// The WMA decoder kit over libavcodec (WmaKit.h), loaded at the first
// decoder (AvLib.h).
#include "audiokit/WmaKit.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "avlib/AvLib.h"

struct WmaKitDecoder {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  uint32_t blockAlign = 0;
  uint16_t outChannels = 2;
  bool last = false;
  std::vector<uint8_t> input;  // bytes not yet cut into packets
  std::vector<int16_t> pcm;    // samples ready, interleaved
  size_t pcmRead = 0;          // samples of `pcm` already taken
};

namespace {

// The libraries' calls; filled before any decoder exists (AvLib.h), so
// every use after a successful open finds them.
const AvLib& Av() { return *AvLibGet(); }

// The samples a channel of one frame, as the WMA version 1 and 2 decoders
// choose their frame length by the sampling rate.
uint32_t FrameSamples(uint16_t tag, uint32_t rate) {
  int bits = 11;
  if (rate <= 16000)
    bits = 9;
  else if (rate <= 22050 || (rate <= 32000 && tag == 0x160))
    bits = 10;
  else if (rate <= 48000 || tag != 0x162)
    bits = 11;
  else if (rate <= 96000)
    bits = 12;
  else
    bits = 13;
  return 1u << bits;
}

int16_t FromFloat(float v) {
  const long s = std::lrintf(v * 32768.0f);
  return (int16_t)(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
}

int16_t SampleAt(const AVFrame* f, int ch, int i) {
  const int channels = f->ch_layout.nb_channels;
  switch (f->format) {
    case AV_SAMPLE_FMT_FLTP:
      return FromFloat(reinterpret_cast<const float*>(f->extended_data[ch])[i]);
    case AV_SAMPLE_FMT_FLT:
      return FromFloat(reinterpret_cast<const float*>(f->extended_data[0])[i * channels + ch]);
    case AV_SAMPLE_FMT_S16P:
      return reinterpret_cast<const int16_t*>(f->extended_data[ch])[i];
    case AV_SAMPLE_FMT_S16:
      return reinterpret_cast<const int16_t*>(f->extended_data[0])[i * channels + ch];
    default:
      return 0;
  }
}

void TakeFrame(WmaKitDecoder* d) {
  const AVFrame* f = d->frame;
  const int channels = f->ch_layout.nb_channels;
  d->pcm.clear();
  d->pcmRead = 0;
  d->pcm.reserve((size_t)f->nb_samples * d->outChannels);
  for (int i = 0; i < f->nb_samples; ++i)
    for (int c = 0; c < d->outChannels; ++c)
      d->pcm.push_back(SampleAt(f, c < channels ? c : channels - 1, i));
}

}  // namespace

int WMAProRawDecInit(const WmaKitInput* in, const WmaKitOutput* out, WmaKitDecoder** decoder,
                     uint32_t* samplesPerFrame) {
  if (in == nullptr || out == nullptr || decoder == nullptr || in->channels == 0 ||
      AvLibGet() == nullptr)
    return WMAKIT_ERROR;
  AVCodecID id = in->formatTag == 0x160   ? AV_CODEC_ID_WMAV1
                 : in->formatTag == 0x161 ? AV_CODEC_ID_WMAV2
                 : in->formatTag == 0x162 ? AV_CODEC_ID_WMAPRO
                                          : AV_CODEC_ID_NONE;
  const AVCodec* codec = id != AV_CODEC_ID_NONE ? Av().avcodec_find_decoder(id) : nullptr;
  if (codec == nullptr) return WMAKIT_ERROR;
  auto* d = new WmaKitDecoder;
  d->ctx = Av().avcodec_alloc_context3(codec);
  d->frame = Av().av_frame_alloc();
  d->packet = Av().av_packet_alloc();
  d->blockAlign = in->blockAlign;
  d->outChannels = out->channels == 1 ? 1 : 2;
  if (d->ctx == nullptr || d->frame == nullptr || d->packet == nullptr) {
    WMAProRawDecDelete(d);
    return WMAKIT_ERROR;
  }
  d->ctx->sample_rate = (int)in->sampleRate;
  Av().av_channel_layout_default(&d->ctx->ch_layout, in->channels);
  d->ctx->bit_rate = (int64_t)in->bytesPerSecond * 8;
  d->ctx->block_align = in->blockAlign;
  d->ctx->bits_per_coded_sample = in->bitsPerSample;
  if (in->codecDataSize > 0 && in->codecData != nullptr) {
    d->ctx->extradata =
        static_cast<uint8_t*>(Av().av_mallocz(in->codecDataSize + AV_INPUT_BUFFER_PADDING_SIZE));
    if (d->ctx->extradata == nullptr) {
      WMAProRawDecDelete(d);
      return WMAKIT_ERROR;
    }
    std::memcpy(d->ctx->extradata, in->codecData, in->codecDataSize);
    d->ctx->extradata_size = (int)in->codecDataSize;
  }
  if (Av().avcodec_open2(d->ctx, codec, nullptr) < 0) {
    WMAProRawDecDelete(d);
    return WMAKIT_ERROR;
  }
  if (samplesPerFrame != nullptr) *samplesPerFrame = FrameSamples(in->formatTag, in->sampleRate);
  *decoder = d;
  return WMAKIT_OK;
}

int WMAProRawDecDecode(WmaKitDecoder* d) {
  if (d == nullptr) return WMAKIT_ERROR;
  for (;;) {
    if (d->pcmRead < d->pcm.size()) return WMAKIT_SAMPLES_READY;
    const int r = Av().avcodec_receive_frame(d->ctx, d->frame);
    if (r == 0) {
      TakeFrame(d);
      Av().av_frame_unref(d->frame);
      continue;
    }
    if (r != AVERROR(EAGAIN)) return r == AVERROR_EOF ? WMAKIT_NEED_INPUT : WMAKIT_BROKEN;
    const size_t n = d->blockAlign > 0 ? d->blockAlign : d->input.size();
    if (n == 0 || d->input.size() < n) {
      if (!d->last || d->input.empty()) return WMAKIT_NEED_INPUT;
    }
    const size_t take = d->input.size() < n ? d->input.size() : n;
    if (Av().av_new_packet(d->packet, (int)take) < 0) return WMAKIT_ERROR;
    std::memcpy(d->packet->data, d->input.data(), take);
    d->input.erase(d->input.begin(), d->input.begin() + (long)take);
    const int s = Av().avcodec_send_packet(d->ctx, d->packet);
    Av().av_packet_unref(d->packet);
    if (s < 0 && s != AVERROR(EAGAIN)) return WMAKIT_BROKEN;
  }
}

int WMAProGetMoreData(WmaKitDecoder* d, const uint8_t* data, uint32_t size, int last) {
  if (d == nullptr || (data == nullptr && size > 0)) return WMAKIT_ERROR;
  d->input.insert(d->input.end(), data, data + size);
  d->last = last != 0;
  return WMAKIT_OK;
}

int WMAProRawDecGetPCM(WmaKitDecoder* d, int16_t* pcm, uint32_t maxSamples, uint32_t* samples) {
  if (d == nullptr || pcm == nullptr || d->pcmRead >= d->pcm.size()) return WMAKIT_ERROR;
  const size_t avail = (d->pcm.size() - d->pcmRead) / d->outChannels;
  const size_t n = avail < maxSamples ? avail : maxSamples;
  std::memcpy(pcm, d->pcm.data() + d->pcmRead, n * d->outChannels * sizeof(int16_t));
  d->pcmRead += n * d->outChannels;
  if (samples != nullptr) *samples = (uint32_t)n;
  return WMAKIT_OK;
}

void WMAProRawDecReset(WmaKitDecoder* d) {
  if (d == nullptr) return;
  Av().avcodec_flush_buffers(d->ctx);
  d->input.clear();
  d->pcm.clear();
  d->pcmRead = 0;
  d->last = false;
}

void WMAProRawDecDelete(WmaKitDecoder* d) {
  if (d == nullptr) return;
  Av().avcodec_free_context(&d->ctx);
  Av().av_frame_free(&d->frame);
  Av().av_packet_free(&d->packet);
  delete d;
}
