// The MP3 decoder kit (Mp3Kit.h) over libmpg123 in feed mode: the input
// handed to each execute call is fed whole, and the PCM of the frames it
// completes is taken out, at most one frame's room per call (the rest stays
// queued in the decoder for the next call). The library is loaded at the
// first decoder's start (Mpg123Lib.h).
#include "audiokit/Mp3Kit.h"

#include <cstring>
#include <new>

#include "Mpg123Lib.h"

namespace {

constexpr uint32_t kMagic = 0x4D50336B;  // "MP3k"
constexpr size_t kFrameRoom =
    2 * 1152 * 2 * 2;  // two stereo frames: the held-back first one and the next

// Lives in the persistent work area.
struct Mp3KitState {
  uint32_t magic;
  mpg123_handle* mh;
  const uint8_t* input;
  uint8_t* output;
  void* scratch;
  int32_t bits;
  Mp3KitOutput desc;
};

Mp3KitState* StateOf(void* persist) {
  Mp3KitState* s = static_cast<Mp3KitState*>(persist);
  return s != nullptr && s->magic == kMagic ? s : nullptr;
}

const int kRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// A frame header at p: sync, a version other than the reserved one, a
// layer, a bit-rate index 1 to 14 and a known rate.
bool ParseHeader(const uint8_t* p, Mp3KitOutput* out) {
  uint32_t h = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  if ((h & 0xFFE00000u) != 0xFFE00000u) return false;
  uint32_t id = (h >> 19) & 3, layer = (h >> 17) & 3, br = (h >> 12) & 15, sr = (h >> 10) & 3;
  if (id == 1 || layer == 0 || br == 0 || br == 15 || sr == 3) return false;
  out->layer = 4 - (int32_t)layer;
  out->samplingRate = kRates[id][sr];
  out->bitsPerSample = 16;
  out->channels = ((h >> 6) & 3) == 3 ? 1 : 2;
  return true;
}

// The library's calls; loaded before any decoder is started, so every use
// on a started decoder finds them.
const audiokit::Mpg123Lib& Lib() { return *audiokit::Mpg123LibGet(); }

bool Start(Mp3KitState* s) {
  if (audiokit::Mpg123LibGet() == nullptr) return false;
  int err = 0;
  s->mh = Lib().mpg123_new(nullptr, &err);
  if (s->mh == nullptr) return false;
  Lib().mpg123_param(s->mh, MPG123_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  Lib().mpg123_param(s->mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  Lib().mpg123_format_none(s->mh);
  for (int id = 0; id < 4; ++id)
    for (int r = 0; r < 3; ++r)
      if (kRates[id][r] != 0)
        Lib().mpg123_format(s->mh, kRates[id][r], MPG123_MONO | MPG123_STEREO,
                            MPG123_ENC_SIGNED_16);
  return Lib().mpg123_open_feed(s->mh) == MPG123_OK;
}

}  // namespace

uint32_t Mp3KitGetConfig(int32_t item) {
  if (item == MP3KIT_ITEM_PERSIST_SIZE) return sizeof(Mp3KitState);
  if (item == MP3KIT_ITEM_SCRATCH_SIZE) return 4096;
  return 0;
}

int32_t Mp3KitSetConfig(void* persist, int32_t item, uintptr_t value, Mp3KitOutput* out) {
  if (item == MP3KIT_ITEM_PERSIST) {
    if (persist == nullptr) return MP3KIT_ERR_ITEM;
    Mp3KitState* s = new (persist) Mp3KitState{};
    s->bits = 16;
    if (!Start(s)) return MP3KIT_ERR_STATE;
    s->magic = kMagic;
    return MP3KIT_OK;
  }
  Mp3KitState* s = StateOf(persist);
  if (s == nullptr) return MP3KIT_ERR_STATE;
  switch (item) {
    case MP3KIT_ITEM_INPUT:
      s->input = reinterpret_cast<const uint8_t*>(value);
      return MP3KIT_OK;
    case MP3KIT_ITEM_OUTPUT:
      s->output = reinterpret_cast<uint8_t*>(value);
      return MP3KIT_OK;
    case MP3KIT_ITEM_SCRATCH:
      s->scratch = reinterpret_cast<void*>(value);
      return MP3KIT_OK;
    case MP3KIT_ITEM_FLUSH:
      // Dropping the queued input and the bit reservoir: reopen the feed.
      Lib().mpg123_close(s->mh);
      return Lib().mpg123_open_feed(s->mh) == MPG123_OK ? MP3KIT_OK : MP3KIT_ERR_STATE;
    case MP3KIT_ITEM_OUTPUT_BITS:
      if (value != 16) return MP3KIT_ERR_ITEM;
      s->bits = 16;
      return MP3KIT_OK;
    case MP3KIT_ITEM_PARSE: {
      if (s->input == nullptr) return MP3KIT_ERR_HEADER;
      for (uintptr_t i = 0; i + 4 <= value; ++i) {
        Mp3KitOutput d;
        if (ParseHeader(s->input + i, &d)) {
          s->desc = d;
          if (out != nullptr) *out = d;
          return MP3KIT_OK;
        }
      }
      return MP3KIT_ERR_HEADER;
    }
    default:
      return MP3KIT_ERR_ITEM;
  }
}

int32_t IttiamAudioMp3DecoderExe(void* persist, int32_t inputLength, int32_t* consumed,
                                 int32_t* outputBytes, Mp3KitOutput* out) {
  Mp3KitState* s = StateOf(persist);
  *consumed = 0;
  *outputBytes = 0;
  if (s == nullptr || s->output == nullptr) return MP3KIT_ERR_STATE;
  if (inputLength > 0 && s->input == nullptr) return MP3KIT_ERR_STATE;
  // The header of what is fed describes the output even before the
  // decoder has produced any.
  if (inputLength >= 4) ParseHeader(s->input, &s->desc);
  const unsigned char* in = inputLength > 0 ? s->input : nullptr;
  size_t inLen = inputLength > 0 ? (size_t)inputLength : 0;
  size_t total = 0;
  for (;;) {
    size_t done = 0;
    int r = Lib().mpg123_decode(s->mh, in, inLen, s->output + total, kFrameRoom - total, &done);
    in = nullptr;
    inLen = 0;
    total += done;
    if (r == MPG123_NEW_FORMAT) {
      long rate = 0;
      int ch = 0, enc = 0;
      Lib().mpg123_getformat(s->mh, &rate, &ch, &enc);
      s->desc.samplingRate = (int32_t)rate;
      s->desc.channels = ch;
      continue;
    }
    if (r == MPG123_NEED_MORE || r == MPG123_OK || r == MPG123_DONE) {
      if (r == MPG123_OK && total < kFrameRoom) continue;
      break;
    }
    *consumed = inputLength;
    return MP3KIT_ERR_DECODE;
  }
  *consumed = inputLength;
  *outputBytes = (int32_t)total;
  if (out != nullptr) *out = s->desc;
  return MP3KIT_OK;
}

void Mp3KitRelease(void* persist) {
  Mp3KitState* s = StateOf(persist);
  if (s == nullptr) return;
  Lib().mpg123_delete(s->mh);
  s->magic = 0;
  s->mh = nullptr;
}
