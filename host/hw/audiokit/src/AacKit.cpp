// The AAC decoder kit (AacKit.h): ADTS frames and raw blocks after an
// AudioSpecificConfig go to libavcodec's AAC decoder (loaded at the first
// set-up, AvLib.h), ADIF streams to libfaad, which alone tells how long
// each of their raw blocks is. The decoders belong to the API record; the
// persistent memory only says whether the stream's set-up was done, so
// clearing it (as a caller does to restart after an error) makes the next
// initialisation set the stream up again, on new decoders as every set-up
// attempt is.
//
// The PCM is 16-bit interleaved with the channels in the order the
// stream's elements carry them (centre, front pairs, side and back pairs,
// then the LFE), as the ADIF decoder gives them; a mono stream comes out
// as two equal channels, as one with parametric stereo comes out as two.
#include "audiokit/AacKit.h"

#include <neaacdec.h>

#include <cstring>

#include "FaadDecoder.h"
#include "avlib/AvLib.h"

namespace {

constexpr uint32_t kMagic = 0x4141436B;  // "AACk"

struct AacKitPersist {
  uint32_t magic;
  int32_t initDone;
  int32_t rate;
  int32_t channels;
};

struct AacKitApi {
  uint32_t magic;
  NeAACDecHandle dec;   // an ADIF stream's decoder
  AVCodecContext* ctx;  // an ADTS or raw stream's decoder
  AVPacket* packet;
  AVFrame* frame;
  int32_t adts;  // the stream is ADTS: every execute cuts one frame
  int32_t framed;
  int32_t pcmBits;
  void* mem[AACKIT_MEMTABS];
  uint32_t inputBytes;
  uint32_t consumed;
  uint32_t outputBytes;
  uint64_t layout;                                // the channel mask `order` was made for
  uint8_t order[AACKIT_OUTPUT_BYTES / 2 / 1024];  // output channel i is the frame's order[i]
};

const uint32_t kMemSize[AACKIT_MEMTABS] = {sizeof(AacKitPersist), 4096, AACKIT_INPUT_BYTES,
                                           AACKIT_OUTPUT_BYTES};
constexpr int kMaxChannels = (int)sizeof(AacKitApi::order);

AacKitPersist* Persist(AacKitApi* a) { return static_cast<AacKitPersist*>(a->mem[0]); }

// The libraries' calls; loaded before any decoder is made (AvLib.h).
const AvLib& Av() { return *AvLibGet(); }

void CloseDecoders(AacKitApi* a) {
  if (a->dec != nullptr) NeAACDecClose(a->dec);
  a->dec = nullptr;
  if (a->ctx != nullptr) Av().avcodec_free_context(&a->ctx);
  if (a->frame != nullptr) Av().av_frame_free(&a->frame);
  if (a->packet != nullptr) Av().av_packet_free(&a->packet);
  a->layout = 0;
}

// A libavcodec AAC decoder, over the AudioSpecificConfig when one is given
// (an ADTS stream's frames carry their own); false when it cannot be made
// or refuses the configuration.
bool OpenAvDecoder(AacKitApi* a, const uint8_t* config, uint32_t configBytes) {
  const AvLib* av = AvLibGet();
  if (av == nullptr) return false;
  const AVCodec* codec = av->avcodec_find_decoder(AV_CODEC_ID_AAC);
  if (codec == nullptr) return false;
  av->av_log_set_level(AV_LOG_QUIET);  // a bad frame shows as the execute's error
  a->ctx = av->avcodec_alloc_context3(codec);
  a->packet = av->av_packet_alloc();
  a->frame = av->av_frame_alloc();
  if (a->ctx == nullptr || a->packet == nullptr || a->frame == nullptr) return false;
  if (configBytes > 0) {
    a->ctx->extradata =
        static_cast<uint8_t*>(av->av_mallocz(configBytes + AV_INPUT_BUFFER_PADDING_SIZE));
    if (a->ctx->extradata == nullptr) return false;
    std::memcpy(a->ctx->extradata, config, configBytes);
    a->ctx->extradata_size = (int)configBytes;
  }
  return av->avcodec_open2(a->ctx, codec, nullptr) >= 0;
}

const int32_t kAdtsRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                16000, 12000, 11025, 8000,  7350,  0,     0,     0};
const int32_t kConfigChannels[8] = {0, 1, 2, 3, 4, 5, 6, 8};

// The ADTS header at `in` (its sync and layer checked): the profile, rate
// and channels it gives; false for a profile or rate the decoder does not
// take (SSR, the reserved rates).
bool ParseAdts(const uint8_t* in, uint32_t n, int32_t* rate, int32_t* channels) {
  if (n < 7 || in[0] != 0xFF || (in[1] & 0xF6) != 0xF0) return false;
  const int profile = in[2] >> 6;  // 0 Main, 1 LC, 2 SSR, 3 LTP
  const int32_t r = kAdtsRates[(in[2] >> 2) & 15];
  if (profile == 2 || r == 0 || r == 7350) return false;
  *rate = r;
  *channels = kConfigChannels[((in[2] & 1) << 2) | (in[3] >> 6)];
  return true;
}

// The channels the output has for a stream of `channels`.
int32_t OutputChannels(int32_t channels) { return channels == 1 ? 2 : channels; }

int32_t InitProcess(AacKitApi* a) {
  AacKitPersist* p = Persist(a);
  uint8_t* in = static_cast<uint8_t*>(a->mem[AACKIT_MEM_INPUT]);
  if (p == nullptr || in == nullptr || a->mem[AACKIT_MEM_OUTPUT] == nullptr)
    return AACKIT_ERR_STATE;
  if (p->magic != kMagic) {
    // A fresh or cleared persistent memory: a new stream.
    std::memset(p, 0, sizeof *p);
    p->magic = kMagic;
  }
  a->consumed = 0;
  if (p->initDone) return AACKIT_OK;
  // Every set-up attempt gets new decoders: libfaad's initialisation
  // builds its filter bank before it refuses some streams, and
  // initialising the same decoder again would lose the one built before.
  CloseDecoders(a);
  uint32_t n = a->inputBytes;
  bool adif = n >= 4 && std::memcmp(in, "ADIF", 4) == 0;
  bool adts = n >= 2 && in[0] == 0xFF && (in[1] & 0xF0) == 0xF0;
  if (adif == (a->framed != 0)) return AACKIT_ERR_INIT;
  a->adts = adts;
  if (adif) {
    a->dec = audiokit::OpenPcm16Decoder();
    if (a->dec == nullptr) return AACKIT_ERR_STATE;
    unsigned long rate = 0;
    unsigned char ch = 0;
    long used = NeAACDecInit(a->dec, in, n, &rate, &ch);
    if (used < 0) return AACKIT_ERR_INIT;
    a->consumed = (uint32_t)used;
    p->rate = (int32_t)rate;
    p->channels = ch;
  } else if (adts) {
    // The header stays in the input: the frame's execute decodes it.
    if (!ParseAdts(in, n, &p->rate, &p->channels)) return AACKIT_ERR_INIT;
    p->channels = OutputChannels(p->channels);
    if (AvLibGet() == nullptr) return AACKIT_ERR_STATE;
    if (!OpenAvDecoder(a, nullptr, 0)) return AACKIT_ERR_INIT;
  } else {
    if (AvLibGet() == nullptr) return AACKIT_ERR_STATE;
    if (n == 0 || !OpenAvDecoder(a, in, n)) return AACKIT_ERR_INIT;
    p->rate = a->ctx->sample_rate;
    p->channels = OutputChannels(a->ctx->ch_layout.nb_channels);
    a->consumed = n;  // the whole AudioSpecificConfig
  }
  p->initDone = 1;
  return AACKIT_OK;
}

// Where each output channel comes from: a native-order layout's channels
// sorted into the order the stream's elements carry them.
void MakeOrder(AacKitApi* a, const AVChannelLayout& l) {
  const int n = l.nb_channels;
  for (int i = 0; i < n; ++i) a->order[i] = (uint8_t)i;
  a->layout = 0;
  if (l.order != AV_CHANNEL_ORDER_NATIVE) return;
  a->layout = l.u.mask;
  static const AVChannel kStreamOrder[] = {AV_CHAN_FRONT_CENTER,
                                           AV_CHAN_FRONT_LEFT_OF_CENTER,
                                           AV_CHAN_FRONT_RIGHT_OF_CENTER,
                                           AV_CHAN_FRONT_LEFT,
                                           AV_CHAN_FRONT_RIGHT,
                                           AV_CHAN_SIDE_LEFT,
                                           AV_CHAN_SIDE_RIGHT,
                                           AV_CHAN_BACK_LEFT,
                                           AV_CHAN_BACK_RIGHT,
                                           AV_CHAN_BACK_CENTER,
                                           AV_CHAN_LOW_FREQUENCY,
                                           AV_CHAN_LOW_FREQUENCY_2};
  // The frame's i-th channel is the i-th set bit of the mask.
  int at = 0;
  uint64_t placed = 0;
  for (AVChannel c : kStreamOrder) {
    const uint64_t bit = 1ULL << c;
    if ((l.u.mask & bit) == 0) continue;
    a->order[at++] = (uint8_t)__builtin_popcountll(l.u.mask & (bit - 1));
    placed |= bit;
  }
  // Channels of no listed position keep their order, after the others.
  for (uint64_t rest = l.u.mask & ~placed; rest != 0; rest &= rest - 1)
    a->order[at++] = (uint8_t)__builtin_popcountll(l.u.mask & ((rest & -rest) - 1));
}

// A float sample as 16 bits, clipped and rounded to the nearest step (ties
// to even): adding 1.5 * 2^23 leaves the rounded value in the low bits of
// the sum's mantissa, a form the compiler keeps in vector registers (the
// file is built without floating-point traps, so the clipping's compares
// need no branches).
inline int16_t ToPcm16(float v) {
  float x = v * 32768.0f;
  x = x < -32768.0f ? -32768.0f : x;
  x = x > 32767.0f ? 32767.0f : x;
  const float t = x + 12582912.0f;
  uint32_t bits;
  std::memcpy(&bits, &t, sizeof bits);
  return (int16_t)(int32_t)(bits - 0x4B400000u);
}

// The decoded frame, planar float, as 16-bit interleaved PCM at `out` (a
// single channel twice).
void Interleave(AacKitApi* a, const AVFrame* f, int16_t* out) {
  const int ch = f->ch_layout.nb_channels, n = f->nb_samples;
  if (ch <= 2) {
    const float* l = reinterpret_cast<const float*>(f->extended_data[0]);
    const float* r = reinterpret_cast<const float*>(f->extended_data[ch - 1]);
    for (int i = 0; i < n; ++i) {
      out[2 * i] = ToPcm16(l[i]);
      out[2 * i + 1] = ToPcm16(r[i]);
    }
    return;
  }
  for (int c = 0; c < ch; ++c) {
    const float* s = reinterpret_cast<const float*>(f->extended_data[a->order[c]]);
    for (int i = 0; i < n; ++i) out[(size_t)i * ch + c] = ToPcm16(s[i]);
  }
}

int32_t ExecuteFaad(AacKitApi* a, AacKitPersist* p) {
  NeAACDecFrameInfo info;
  void* pcm = NeAACDecDecode(a->dec, &info, static_cast<unsigned char*>(a->mem[AACKIT_MEM_INPUT]),
                             a->inputBytes);
  a->consumed = (uint32_t)info.bytesconsumed;
  if (info.error != 0) return AACKIT_ERR_DECODE;
  uint32_t bytes = (uint32_t)info.samples * 2;
  if (bytes > AACKIT_OUTPUT_BYTES) return AACKIT_ERR_DECODE;
  if (pcm != nullptr && bytes > 0) std::memcpy(a->mem[AACKIT_MEM_OUTPUT], pcm, bytes);
  a->outputBytes = bytes;
  if (info.channels != 0) p->channels = info.channels;
  if (info.samplerate != 0) p->rate = (int32_t)info.samplerate;
  return AACKIT_OK;
}

// One ADTS frame (its length from its header) or the raw block that is the
// whole input, through libavcodec; every frame the decoder gives for it
// goes to the output memory.
int32_t ExecuteAv(AacKitApi* a, AacKitPersist* p) {
  const uint8_t* in = static_cast<const uint8_t*>(a->mem[AACKIT_MEM_INPUT]);
  uint32_t len = a->inputBytes;
  if (a->adts) {
    int32_t rate = 0, channels = 0;
    if (!ParseAdts(in, len, &rate, &channels)) return AACKIT_ERR_DECODE;
    const uint32_t frame = ((uint32_t)(in[3] & 3) << 11) | ((uint32_t)in[4] << 3) | (in[5] >> 5);
    if (frame < 7 || frame > len) return AACKIT_ERR_DECODE;
    len = frame;
  }
  const AvLib& av = Av();
  if (av.av_new_packet(a->packet, (int)len) < 0) return AACKIT_ERR_STATE;
  std::memcpy(a->packet->data, in, len);
  const int sent = av.avcodec_send_packet(a->ctx, a->packet);
  av.av_packet_unref(a->packet);
  a->consumed = len;
  if (sent < 0) return AACKIT_ERR_DECODE;
  int16_t* out = static_cast<int16_t*>(a->mem[AACKIT_MEM_OUTPUT]);
  uint32_t bytes = 0;
  int32_t result = AACKIT_OK;
  for (;;) {
    const int r = av.avcodec_receive_frame(a->ctx, a->frame);
    if (r == AVERROR(EAGAIN)) break;
    if (r < 0) return AACKIT_ERR_DECODE;
    const AVFrame* f = a->frame;
    const int ch = f->ch_layout.nb_channels;
    const uint32_t need = (uint32_t)f->nb_samples * (uint32_t)OutputChannels(ch) * 2;
    if (result == AACKIT_OK && (f->format != AV_SAMPLE_FMT_FLTP || ch <= 0 || ch > kMaxChannels ||
                                need > AACKIT_OUTPUT_BYTES - bytes))
      result = AACKIT_ERR_DECODE;  // the rest of the packet is still taken out
    if (result == AACKIT_OK) {
      if (ch > 2 && (a->layout == 0 || a->layout != f->ch_layout.u.mask ||
                     f->ch_layout.order != AV_CHANNEL_ORDER_NATIVE))
        MakeOrder(a, f->ch_layout);
      Interleave(a, f, out + bytes / 2);
      bytes += need;
      p->channels = OutputChannels(ch);
      p->rate = f->sample_rate;
    }
    av.av_frame_unref(a->frame);
  }
  if (result != AACKIT_OK) return result;
  a->outputBytes = bytes;
  return AACKIT_OK;
}

int32_t Execute(AacKitApi* a) {
  AacKitPersist* p = Persist(a);
  a->consumed = 0;
  a->outputBytes = 0;
  if (p == nullptr || p->magic != kMagic || !p->initDone) return AACKIT_ERR_STATE;
  if (a->inputBytes == 0) return AACKIT_OK;
  if (a->dec != nullptr) return ExecuteFaad(a, p);
  if (a->ctx != nullptr) return ExecuteAv(a, p);
  return AACKIT_ERR_STATE;
}

}  // namespace

int32_t ia_enhaacplus_dec_api(void* api, int32_t command, int32_t index, void* value) {
  AacKitApi* a = static_cast<AacKitApi*>(api);
  if (command == AACKIT_CMD_GET_API_SIZE) {
    if (value == nullptr) return AACKIT_ERR_COMMAND;
    *static_cast<uint32_t*>(value) = sizeof(AacKitApi);
    return AACKIT_OK;
  }
  if (a == nullptr) return AACKIT_ERR_STATE;
  if (command == AACKIT_CMD_INIT && index == AACKIT_INIT_DEFAULTS) {
    std::memset(a, 0, sizeof *a);
    a->magic = kMagic;
    a->framed = 1;
    a->pcmBits = 16;
    return AACKIT_OK;
  }
  if (a->magic != kMagic) return AACKIT_ERR_STATE;
  int32_t* word = static_cast<int32_t*>(value);
  switch (command) {
    case AACKIT_CMD_INIT:
      if (index == AACKIT_INIT_PROCESS) return InitProcess(a);
      if (index == AACKIT_INIT_DONE_QUERY && word != nullptr) {
        AacKitPersist* p = Persist(a);
        *word = p != nullptr && p->magic == kMagic && p->initDone;
        return AACKIT_OK;
      }
      return AACKIT_ERR_COMMAND;
    case AACKIT_CMD_SET_CONFIG:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      if (index == AACKIT_PARAM_FRAMED) {
        a->framed = *word != 0;
        return AACKIT_OK;
      }
      if (index == AACKIT_PARAM_PCM_BITS) return *word == 16 ? AACKIT_OK : AACKIT_ERR_COMMAND;
      return AACKIT_ERR_COMMAND;
    case AACKIT_CMD_GET_CONFIG: {
      AacKitPersist* p = Persist(a);
      if (word == nullptr || p == nullptr || p->magic != kMagic) return AACKIT_ERR_STATE;
      if (index == AACKIT_PARAM_SAMPLE_RATE)
        *word = p->rate;
      else if (index == AACKIT_PARAM_CHANNELS)
        *word = p->channels;
      else
        return AACKIT_ERR_COMMAND;
      return AACKIT_OK;
    }
    case AACKIT_CMD_GET_N_MEMTABS:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      *word = AACKIT_MEMTABS;
      return AACKIT_OK;
    case AACKIT_CMD_GET_MEM_SIZE:
    case AACKIT_CMD_GET_MEM_TYPE:
      if (value == nullptr || index < 0 || index >= (int32_t)AACKIT_MEMTABS)
        return AACKIT_ERR_COMMAND;
      *static_cast<uint32_t*>(value) =
          command == AACKIT_CMD_GET_MEM_SIZE ? kMemSize[index] : (uint32_t)index;
      return AACKIT_OK;
    case AACKIT_CMD_SET_MEM_PTR:
      if (index < 0 || index >= (int32_t)AACKIT_MEMTABS) return AACKIT_ERR_COMMAND;
      a->mem[index] = value;
      return AACKIT_OK;
    case AACKIT_CMD_SET_INPUT_BYTES:
      if (word == nullptr || *word < 0 || (uint32_t)*word > AACKIT_INPUT_BYTES)
        return AACKIT_ERR_COMMAND;
      a->inputBytes = (uint32_t)*word;
      return AACKIT_OK;
    case AACKIT_CMD_GET_CONSUMED:
    case AACKIT_CMD_GET_OUTPUT_BYTES:
      if (word == nullptr) return AACKIT_ERR_COMMAND;
      *word = (int32_t)(command == AACKIT_CMD_GET_CONSUMED ? a->consumed : a->outputBytes);
      return AACKIT_OK;
    case AACKIT_CMD_EXECUTE:
      return index == AACKIT_EXECUTE_DO ? Execute(a) : AACKIT_ERR_COMMAND;
    default:
      return AACKIT_ERR_COMMAND;
  }
}

void AacKitRelease(void* api) {
  AacKitApi* a = static_cast<AacKitApi*>(api);
  if (a == nullptr || a->magic != kMagic) return;
  CloseDecoders(a);
  a->magic = 0;
}
