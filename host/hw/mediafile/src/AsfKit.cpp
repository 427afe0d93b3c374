// The ASF file library (AsfKit.h).
#include "mediafile/AsfKit.h"

#include <new>
#include <string>
#include <vector>

#include "Mp4Internal.h"

using namespace mp4kit;

// Opens an ASF file through the shared file callbacks, reads its header objects once, then hands
// out whole media objects joined from the fragments in fixed-size packets. Opening fills the
// stream, text and attribute lists, which the getters afterwards only look up. Reading goes from
// LoadPacket, which lists the payloads of the packet in `buf`, to NextObject, which joins them per
// stream in `assembly` and moves a finished object to `out`. Seeking, rewinding and the key-frame
// search set `packet`, the next packet to load, and clear half-built objects so that pieces from
// two places are not joined. The engine borrows its stream; the caller closes it.
struct ASF_STREAM {
  void* f;
};

namespace {

constexpr uint32_t kMaxHeader = 4u << 20;  // a header larger than this is refused
constexpr uint32_t kMaxObject = 1u << 20;  // nor is a media object larger than this
constexpr uint32_t kMaxPacket = 65536;

struct Guid {
  uint8_t b[16];
};

// A GUID from its text form, in the byte order the files store; worked out
// when the program is compiled, so the start runs no code for the table.
constexpr Guid MakeGuid(const char* t) {
  // Setting bit 0x20 turns an upper-case letter into lower case, so both cases work; there is no
  // check that the character is a hex digit.
  auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  uint8_t v[16] = {};
  int n = 0;
  for (const char* p = t; *p && n < 16; ++p) {
    if (*p == '-') continue;
    v[n++] = (uint8_t)(hex(p[0]) << 4 | hex(p[1]));
    ++p;
  }
  Guid g = {};
  // The first three groups are stored little-endian and the last eight bytes as written: text
  // 75B22630-668E-11CF becomes 30 26 B2 75 8E 66 CF 11.
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) g.b[i] = v[order[i]];
  return g;
}

bool Same(const uint8_t* p, const Guid& g) { return std::memcmp(p, g.b, 16) == 0; }

constexpr Guid kHeader = MakeGuid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kFileProps = MakeGuid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid kStreamProps = MakeGuid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid kAudioMedia = MakeGuid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
constexpr Guid kVideoMedia = MakeGuid("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B");
constexpr Guid kContentDesc = MakeGuid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kExtContentDesc = MakeGuid("D2D0A440-E307-11D2-97F0-00A0C95EA850");
constexpr Guid kData = MakeGuid("75B22636-668E-11CF-A6D9-00AA0062CE6C");

int32_t ARead(ASF_STREAM* s, void* dst, uint32_t n) { return Io()->read(s->f, dst, n); }
int ASeek(ASF_STREAM* s, int32_t off) { return Io()->seek(s->f, off, 0); }

inline uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
inline uint64_t Le64(const uint8_t* p) { return (uint64_t)Le32(p + 4) << 32 | Le32(p); }

struct StreamDesc {
  uint16_t number;
  bool video;
  uint32_t tag;  // audio format tag or video compression code
  uint32_t bitrate, channels, rate, width, height;
  std::vector<uint8_t> header;
};

struct Attr {
  std::string name;
  uint16_t type;
  std::vector<uint8_t> value;
};

// One piece of a media object as listed by LoadPacket. `at` is an offset into the engine's `buf`,
// so an entry is good only until the next packet is loaded. NextObject takes object_size, pts and
// key from the piece at offset 0 alone.
struct Payload {
  uint8_t stream;
  uint8_t key;
  uint32_t object;
  uint32_t offset;
  uint32_t object_size;
  uint32_t pts;
  uint32_t at, len;  // in the packet buffer
};

// The object being joined for one stream. Its pieces must arrive in order: data.size() is the
// offset the next piece has to carry, and `size` is the length at which the object is complete.
struct Assembly {
  bool active = false;
  uint32_t object = 0, size = 0, key = 0, pts = 0, first_packet = 0;
  std::vector<uint8_t> data;
};

// Reads a value of a 2-bit length type (0 none, 1 byte, 2 word, 3 dword).
bool TypedValue(const uint8_t* p, uint32_t len, uint32_t* at, uint32_t type, uint32_t* out) {
  static const uint32_t sizes[4] = {0, 1, 2, 4};
  uint32_t n = sizes[type & 3];
  // On failure neither `*at` nor `*out` is changed. A type of 0 succeeds and yields 0 without
  // using a byte.
  if (*at + n > len) return false;
  *out = n == 0 ? 0 : n == 1 ? p[*at] : n == 2 ? Le16(p + *at) : Le32(p + *at);
  *at += n;
  return true;
}

}  // namespace

struct ASF_ENGINE {
  ASF_STREAM* s = nullptr;
  uint32_t file_size = 0, preroll = 0, duration = 0, bitrate = 0;
  uint32_t packet_size = 0;
  uint64_t packets = 0;
  uint32_t data_start = 0;
  std::vector<StreamDesc> streams;
  std::vector<uint16_t> title, author;
  std::vector<Attr> attrs;
  // Reading.
  uint32_t packet = 0;  // index of the next packet to load
  std::vector<uint8_t> buf;
  std::vector<Payload> payloads;
  size_t next_payload = 0;
  uint32_t loaded = 0xFFFFFFFF;  // the packet in `buf`
  // Stream numbers are masked to 7 bits wherever a packet is parsed, so they index these 128-entry
  // arrays directly.
  Assembly assembly[128];
  std::vector<uint8_t> out;
  uint32_t last_packet[128];  // first packet of the last object of a stream delivered
  uint32_t last_object[128];
  // Guards the two arrays above: their entries mean something only once this flag is set for the
  // stream.
  bool delivered[128];
};

namespace {

// Takes a stream properties body and adds a StreamDesc for audio or video. False means the
// declared lengths do not fit, which makes the whole open fail.
bool ParseStream(ASF_ENGINE* e, const uint8_t* p, uint32_t len) {
  if (len < 54) return false;
  bool audio = Same(p, kAudioMedia), video = Same(p, kVideoMedia);
  uint32_t tsLen = Le32(p + 40);
  uint16_t number = Le16(p + 48) & 0x7F;
  if (54 + (uint64_t)tsLen > len) return false;
  const uint8_t* ts = p + 54;
  StreamDesc d{};
  d.number = number;
  if (audio && tsLen >= 18) {
    d.tag = Le16(ts);
    d.channels = Le16(ts + 2);
    d.rate = Le32(ts + 4);
    // The format block gives average bytes per second: 16000 becomes 128000 bits per second.
    d.bitrate = Le32(ts + 8) * 8;
    uint32_t extra = Le16(ts + 16);
    // Keeps the 18 fixed bytes and the extra bytes they announce, cut to what the block holds: 10
    // extra bytes in a 24-byte block give 24, not 28.
    uint32_t n = 18 + extra <= tsLen ? 18 + extra : tsLen;
    d.header.assign(ts, ts + n);
  } else if (video && tsLen >= 11 + 40) {
    d.video = true;
    d.width = Le32(ts);
    d.height = Le32(ts + 4);
    const uint8_t* bih = ts + 11;
    uint32_t bihSize = Le32(bih);
    // Read big-endian so that the four characters compare directly with MP4_FOURCC, although the
    // other fields here are little-endian.
    d.tag = Be32(bih + 16);
    uint32_t avail = tsLen - 11;
    // Decoder data follows the 40-byte bitmap header and is counted in its size field: 44 means 4
    // extra bytes. A size beyond the block gives none, which keeps the copy inside it.
    uint32_t extraLen = bihSize > 40 && bihSize <= avail ? bihSize - 40 : 0;
    const uint8_t* extra = bih + 40;
    bool wmv = d.tag == MP4_FOURCC("WMV1") || d.tag == MP4_FOURCC("WMV2") ||
               d.tag == MP4_FOURCC("WMV3") || d.tag == MP4_FOURCC("WVC1") ||
               d.tag == MP4_FOURCC("WMVA");
    if (wmv) {
      // The sequence-header record the WMV decoder reads.
      auto put = [&](uint32_t v) {
        // Values go out lowest byte first. The finished record is 20 bytes for 4 bytes of decoder
        // data: four 32-bit values plus the data.
        for (int i = 0; i < 4; ++i) d.header.push_back((uint8_t)(v >> (8 * i)));
      };
      put(d.tag);
      put(extraLen);
      d.header.insert(d.header.end(), extra, extra + extraLen);
      put(d.height);
      put(d.width);
    } else {
      d.header.assign(extra, extra + extraLen);
    }
  } else {
    // An audio or video block too short for its fixed fields also ends here, so the file still
    // opens without that stream.
    return true;  // a stream of another kind: not offered
  }
  e->streams.push_back(std::move(d));
  return true;
}

void ParseContentDesc(ASF_ENGINE* e, const uint8_t* p, uint32_t len) {
  if (len < 10) return;
  uint32_t lens[5], at = 10;
  // Five lengths come first, then the texts in the same order. Title and author are the first two,
  // so the rest need not be walked.
  for (int i = 0; i < 5; ++i) lens[i] = Le16(p + 2 * i);
  std::vector<uint16_t>* dst[2] = {&e->title, &e->author};
  for (int i = 0; i < 2; ++i) {
    // A text running past the body ends the parse quietly; what was taken before it stays and the
    // file still opens.
    if (at + lens[i] > len) return;
    for (uint32_t k = 0; k + 1 < lens[i]; k += 2) dst[i]->push_back(Le16(p + at + k));
    at += lens[i];
  }
}

void ParseExtContentDesc(ASF_ENGINE* e, const uint8_t* p, uint32_t len) {
  if (len < 2) return;
  uint32_t count = Le16(p), at = 2;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + 2 > len) return;
    uint32_t nl = Le16(p + at);
    at += 2;
    if (at + nl + 4 > len) return;
    Attr a;
    for (uint32_t k = 0; k + 1 < nl; k += 2) {
      uint16_t u = Le16(p + at + k);
      // Names are cut at the first zero unit and reduced to ASCII, which lets the lookup compare
      // them with a plain C string. Values below stay raw bytes, to be read according to `type`.
      if (u == 0) break;
      a.name.push_back(u < 128 ? (char)u : '?');
    }
    at += nl;
    a.type = Le16(p + at);
    uint32_t vl = Le16(p + at + 2);
    at += 4;
    if (at + vl > len) return;
    a.value.assign(p + at, p + at + vl);
    at += vl;
    e->attrs.push_back(std::move(a));
  }
}

// The payloads of packet `index`, loaded into the engine's buffer.
bool LoadPacket(ASF_ENGINE* e, uint32_t index) {
  e->payloads.clear();
  e->next_payload = 0;
  e->loaded = index;
  // Packets all have one size, so the position is a multiplication: with data at 5000 and
  // 3200-byte packets, packet 2 starts at 11400. Worked in 64 bits and held to what the signed
  // 32-bit seek accepts.
  uint64_t pos = e->data_start + (uint64_t)index * e->packet_size;
  if (pos > 0x7FFFFFFFu || ASeek(e->s, (int32_t)pos) != 0) return false;
  const uint32_t len = e->packet_size;
  uint8_t* p = e->buf.data();
  if ((uint32_t)ARead(e->s, p, len) != len) return false;
  uint32_t at = 0;
  if (p[0] & 0x80) {  // error-correction data
    if (p[0] & 0x10) return false;
    // The low four bits count the error-correction bytes after this flag byte: 0x82 puts the
    // parsing flags at offset 3.
    at = 1 + (p[0] & 0x0F);
  }
  if (at + 2 > len) return false;
  uint8_t lenFlags = p[at], props = p[at + 1];
  at += 2;
  uint32_t packetLen = 0, seq = 0, padding = 0;
  // The three fields lie in this order, although their 2-bit types sit at bits 5, 1 and 3 of the
  // flags. Each call moves `at`, so the order must stay. The last test makes room for the six
  // bytes skipped next, which SendTime also reads.
  if (!TypedValue(p, len, &at, lenFlags >> 5, &packetLen) ||
      !TypedValue(p, len, &at, lenFlags >> 1, &seq) ||
      !TypedValue(p, len, &at, lenFlags >> 3, &padding) || at + 6 > len)
    return false;
  at += 6;  // send time and duration
  // A packet shorter than its slot has its unused tail counted as padding: length 3000 in a
  // 3200-byte slot with 10 bytes of padding gives 210, so payloads end at 2990.
  if (packetLen != 0 && packetLen < len) padding += len - packetLen;
  if (padding > len - at) return false;
  uint32_t end = len - padding;
  bool multiple = lenFlags & 1;
  uint32_t count = 1, lenType = 0;
  if (multiple) {
    if (at >= end) return false;
    // One byte holds the payload count in its low six bits and, in its top two, the type of each
    // payload's length field.
    count = p[at] & 0x3F;
    lenType = p[at] >> 6;
    ++at;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (at >= end) return false;
    Payload pl{};
    pl.stream = p[at] & 0x7F;
    pl.key = p[at] >> 7;
    ++at;
    uint32_t repLen = 0;
    if (!TypedValue(p, end, &at, props >> 4, &pl.object) ||
        !TypedValue(p, end, &at, props >> 2, &pl.offset) ||
        !TypedValue(p, end, &at, props, &repLen) || at + repLen > end)
      return false;
    if (repLen == 1) return false;  // compressed payloads are not written by the encoders read
    // Replicated data of eight bytes or more starts with the full object size and the presentation
    // time. Without it pts stays 0.
    if (repLen >= 8) {
      pl.object_size = Le32(p + at);
      pl.pts = Le32(p + at + 4);
    }
    at += repLen;
    // A single payload has no length field and runs to the end; with several, each length is read
    // here instead.
    uint32_t plen = end - at;
    if (multiple && !TypedValue(p, end, &at, lenType, &plen)) return false;
    if (plen > end - at) return false;
    pl.at = at;
    pl.len = plen;
    // With no size given, the payload counts as a whole object by itself.
    if (pl.object_size == 0) pl.object_size = plen;
    at += plen;
    e->payloads.push_back(pl);
  }
  return true;
}

// Send time of a packet, or 0xFFFFFFFF when it cannot be read.
uint32_t SendTime(ASF_ENGINE* e, uint32_t index) {
  if (!LoadPacket(e, index)) return 0xFFFFFFFF;
  const uint8_t* p = e->buf.data();
  uint32_t at = (p[0] & 0x80) ? 1 + (p[0] & 0x0F) : 0;
  uint8_t lenFlags = p[at];
  static const uint32_t sizes[4] = {0, 1, 2, 4};
  // Steps over the two flag bytes and the three variable fields: with flags at offset 3 and only a
  // one-byte padding length present, the send time is at 6.
  at += 2 + sizes[(lenFlags >> 5) & 3] + sizes[(lenFlags >> 1) & 3] + sizes[(lenFlags >> 3) & 3];
  return at + 4 <= e->packet_size ? Le32(p + at) : 0xFFFFFFFF;
}

void ClearAssembly(ASF_ENGINE* e) {
  for (Assembly& a : e->assembly) a.active = false;
  e->payloads.clear();
  e->next_payload = 0;
}

// The next complete object (of `only` when it is below 128, and then only
// the object numbered `object`).
int NextObject(ASF_ENGINE* e, asf_payload_t* out, uint32_t only, uint32_t object) {
  for (;;) {
    if (e->next_payload >= e->payloads.size()) {
      // Payloads of the current packet are used up before the next is loaded, so ASF_END comes
      // only after the last packet's pieces. Objects still incomplete then are not delivered.
      if (e->packet >= e->packets) return ASF_END;
      if (!LoadPacket(e, e->packet)) return ASF_ERR;
      ++e->packet;
      continue;
    }
    const Payload& pl = e->payloads[e->next_payload++];
    if (only < 128 && (pl.stream != only || pl.object != object)) continue;
    Assembly& a = e->assembly[pl.stream];
    if (pl.offset == 0) {
      // An oversized object is passed over, not reported. Its later pieces do not match the
      // assembly and are dropped too.
      if (pl.object_size > kMaxObject) continue;
      a.active = true;
      a.object = pl.object;
      a.size = pl.object_size;
      a.key = pl.key;
      a.pts = pl.pts;
      // Remembered because an object may span packets; the key-frame search needs the one where it
      // began, not the one that finished it.
      a.first_packet = e->loaded;
      a.data.clear();
    } else if (!a.active || a.object != pl.object || pl.offset != a.data.size()) {
      a.active = false;  // a fragment without its beginning
      continue;
    }
    if (a.data.size() + pl.len > a.size) {
      a.active = false;
      continue;
    }
    a.data.insert(a.data.end(), e->buf.data() + pl.at, e->buf.data() + pl.at + pl.len);
    if (a.data.size() < a.size) continue;
    a.active = false;
    // Swapping hands over the bytes without a copy and gives the assembly the old buffer to reuse.
    // The caller's data pointer therefore holds only until the next object is delivered.
    e->out.swap(a.data);
    *out = asf_payload_t{pl.stream, a.object, a.key, a.pts, (uint32_t)e->out.size(), e->out.data()};
    e->last_packet[pl.stream] = a.first_packet;
    e->last_object[pl.stream] = a.object;
    e->delivered[pl.stream] = true;
    return ASF_OK;
  }
}

int FirstStream(ASF_ENGINE* e, bool video, std::initializer_list<uint32_t> tags,
                const StreamDesc** d) {
  if (e == nullptr) return ASF_ERR;
  // Streams are the outer loop, so the earliest stream in the file with any listed tag wins; the
  // order of the tags does not matter.
  for (const StreamDesc& s : e->streams)
    if (s.video == video)
      for (uint32_t t : tags)
        if (s.tag == t) {
          *d = &s;
          return ASF_OK;
        }
  return ASF_END;
}

int Audio(ASF_ENGINE* e, std::initializer_list<uint32_t> tags, asf_audio_desc_t* out) {
  const StreamDesc* d = nullptr;
  if (out == nullptr) return ASF_ERR;
  int r = FirstStream(e, false, tags, &d);
  if (r != ASF_OK) return r;
  *out = asf_audio_desc_t{
      d->number, d->bitrate, d->channels, d->rate, (uint32_t)d->header.size(), d->header.data()};
  return ASF_OK;
}

int Video(ASF_ENGINE* e, std::initializer_list<uint32_t> tags, asf_video_desc_t* out) {
  const StreamDesc* d = nullptr;
  if (out == nullptr) return ASF_ERR;
  int r = FirstStream(e, true, tags, &d);
  if (r != ASF_OK) return r;
  *out = asf_video_desc_t{d->number,       d->width, d->height, d->tag, (uint32_t)d->header.size(),
                          d->header.data()};
  return ASF_OK;
}

}  // namespace

int asf_make_file_stream(const char* path, int write, ASF_STREAM** out) {
  if (out == nullptr) return ASF_ERR;
  *out = nullptr;
  if (Io() == nullptr || path == nullptr) return ASF_ERR;
  void* f = Io()->open(path, write);
  if (f == nullptr) return ASF_ERR;
  *out = new (std::nothrow) ASF_STREAM{f};
  if (*out == nullptr) {
    // The handle has no owner yet at this point, so it must be closed here or it would leak.
    Io()->close(f);
    return ASF_NOMEM;
  }
  return ASF_OK;
}

int asf_close_stream(ASF_STREAM* s) {
  if (s == nullptr) return ASF_OK;
  Io()->close(s->f);
  delete s;
  return ASF_OK;
}

int asf_make_input_engine(ASF_STREAM* s, ASF_ENGINE** out) {
  if (out == nullptr) return ASF_ERR;
  *out = nullptr;
  if (s == nullptr) return ASF_ERR;
  uint8_t h[30];
  if (ASeek(s, 0) != 0 || ARead(s, h, 30) != 30 || !Same(h, kHeader)) return ASF_ERR;
  uint64_t headerSize = Le64(h + 16);
  uint32_t objects = Le32(h + 24);
  if (headerSize < 30 + 50 || headerSize > kMaxHeader) return ASF_ERR;
  // The parentheses matter: they zero the members that have no initialiser, `delivered` among
  // them.
  ASF_ENGINE* e = new (std::nothrow) ASF_ENGINE();
  if (e == nullptr) return ASF_NOMEM;
  e->s = s;
  std::vector<uint8_t> body;
  try {
    body.resize((size_t)headerSize - 30);
  } catch (const std::bad_alloc&) {
    delete e;
    return ASF_NOMEM;
  }
  bool ok = (uint32_t)ARead(s, body.data(), (uint32_t)body.size()) == body.size();
  bool props = false;
  uint32_t at = 0;
  for (uint32_t i = 0; ok && i < objects && at + 24 <= body.size(); ++i) {
    const uint8_t* o = body.data() + at;
    uint64_t size = Le64(o + 16);
    // At least 24 bytes, the object's own id and size, so `at` always moves on; and no more than
    // is left, so every parser below gets a length inside `body`.
    if (size < 24 || size > body.size() - at) {
      ok = false;
      break;
    }
    const uint8_t* p = o + 24;
    uint32_t len = (uint32_t)size - 24;
    if (Same(o, kFileProps) && len >= 80) {
      e->file_size = (uint32_t)Le64(p + 16);
      // Stored in units of 100 nanoseconds: 50000000 becomes 5000 ms.
      e->duration = (uint32_t)(Le64(p + 40) / 10000);
      e->preroll = (uint32_t)Le64(p + 56);
      uint32_t minPacket = Le32(p + 68), maxPacket = Le32(p + 72);
      e->bitrate = Le32(p + 76);
      // Variable packet sizes are refused since positions are found by multiplying. The lower
      // bound also keeps the division by packet_size below from being by zero.
      if (minPacket != maxPacket || minPacket < 16 || minPacket > kMaxPacket) ok = false;
      e->packet_size = minPacket;
      props = true;
    } else if (Same(o, kStreamProps)) {
      ok = ParseStream(e, p, len);
    } else if (Same(o, kContentDesc)) {
      ParseContentDesc(e, p, len);
    } else if (Same(o, kExtContentDesc)) {
      ParseExtContentDesc(e, p, len);
    }
    at += (uint32_t)size;
  }
  // The data object follows the header.
  uint8_t d[50];
  // No seek is needed: the header was read to its exact end, so the stream stands at the data
  // object. File properties must have been seen, as they supply the packet size.
  if (ok && props && ARead(s, d, 50) == 50 && Same(d, kData)) {
    e->data_start = (uint32_t)headerSize + 50;
    // The stated count is cut to the packets the data object can hold: 32050 bytes with 3200-byte
    // packets allow (32050 - 50) / 3200 = 10.
    e->packets = Le64(d + 40);
    uint64_t dataSize = Le64(d + 16);
    if (dataSize >= 50 && e->packets > (dataSize - 50) / e->packet_size)
      e->packets = (dataSize - 50) / e->packet_size;
  } else {
    ok = false;
  }
  if (!ok) {
    delete e;
    return ASF_ERR;
  }
  try {
    e->buf.resize(e->packet_size);
  } catch (const std::bad_alloc&) {
    delete e;
    return ASF_NOMEM;
  }
  *out = e;
  return ASF_OK;
}

void asf_free_input_engine(ASF_ENGINE* e) { delete e; }

int asf_engine_get_file_props(ASF_ENGINE* e, uint32_t* file_size, uint32_t* preroll_ms,
                              uint32_t* duration_ms, uint32_t* total_bitrate) {
  if (e == nullptr || file_size == nullptr || preroll_ms == nullptr || duration_ms == nullptr ||
      total_bitrate == nullptr)
    return ASF_ERR;
  *file_size = e->file_size;
  *preroll_ms = e->preroll;
  *duration_ms = e->duration;
  *total_bitrate = e->bitrate;
  return ASF_OK;
}

int asf_engine_get_mp3_audio_stream(ASF_ENGINE* e, asf_audio_desc_t* out) {
  return Audio(e, {0x0055}, out);
}
int asf_engine_get_wma_audio_stream(ASF_ENGINE* e, asf_audio_desc_t* out) {
  return Audio(e, {0x0160, 0x0161, 0x0162, 0x0163}, out);
}
int asf_engine_get_mpeg4_video_stream(ASF_ENGINE* e, asf_video_desc_t* out) {
  return Video(e,
               {MP4_FOURCC("MP4S"), MP4_FOURCC("M4S2"), MP4_FOURCC("mp4s"), MP4_FOURCC("XVID"),
                MP4_FOURCC("DIVX"), MP4_FOURCC("DX50"), MP4_FOURCC("FMP4")},
               out);
}
int asf_engine_get_wmv_video_stream(ASF_ENGINE* e, asf_video_desc_t* out) {
  return Video(e,
               {MP4_FOURCC("WMV1"), MP4_FOURCC("WMV2"), MP4_FOURCC("WMV3"), MP4_FOURCC("WVC1"),
                MP4_FOURCC("WMVA")},
               out);
}

int asf_engine_read_data(ASF_ENGINE* e, asf_payload_t* out) {
  if (e == nullptr || out == nullptr) return ASF_ERR;
  // 0xFF is above every stream number and so means no filter.
  return NextObject(e, out, 0xFF, 0);
}

int asf_engine_rewind_to_start(ASF_ENGINE* e) {
  if (e == nullptr) return ASF_ERR;
  ClearAssembly(e);
  e->packet = 0;
  for (bool& d : e->delivered) d = false;
  return ASF_OK;
}

int asf_engine_read_seek(ASF_ENGINE* e, uint32_t t_ms, uint32_t duration_ms) {
  if (e == nullptr || t_ms > duration_ms) return ASF_ERR;
  // Send times run from 0 while presentation times carry the preroll: the
  // last packet sent at or before t (send times rise).
  uint64_t target = t_ms;
  uint32_t lo = 0, hi = (uint32_t)e->packets;
  // Packet 0 is not probed; it is the answer when nothing later fits. With send times 0, 400, 900,
  // 1400 and t = 1000, packet 2 moves lo to 2, packet 3 moves hi to 3, and reading starts at
  // packet 2.
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    uint32_t st = SendTime(e, mid);
    if (st == 0xFFFFFFFF) return ASF_ERR;
    if (st <= target)
      lo = mid;
    else
      hi = mid;
  }
  ClearAssembly(e);
  e->packet = lo;
  return ASF_OK;
}

// Scans from packet 0 up to the packet where the last delivered object began, keeping the latest
// key frame found, then reads that object whole. It needs an object of the stream delivered since
// opening or the last rewind. The cost grows with the position in the file.
int asf_engine_read_prev_keyframe(ASF_ENGINE* e, uint16_t stream, asf_payload_t* out) {
  if (e == nullptr || out == nullptr || stream >= 128 || !e->delivered[stream]) return ASF_ERR;
  uint32_t lastPacket = e->last_packet[stream], lastObject = e->last_object[stream];
  // The key frames of the stream that begin before the last one delivered.
  bool found = false;
  uint32_t keyPacket = 0, keyObject = 0;
  for (uint32_t i = 0; i <= lastPacket && i < e->packets; ++i) {
    if (!LoadPacket(e, i)) return ASF_ERR;
    for (const Payload& pl : e->payloads) {
      if (pl.stream != stream || pl.offset != 0) continue;
      // Pieces after the last delivered object in its own first packet are not earlier ones, so
      // the search ends here.
      if (i == lastPacket && pl.object == lastObject) break;
      if (!pl.key) continue;
      found = true;
      keyPacket = i;
      keyObject = pl.object;
    }
  }
  ClearAssembly(e);
  if (!found) {
    // With no earlier key frame, reading is put back to the packet where the last delivered object
    // began.
    e->packet = lastPacket;
    return ASF_END;
  }
  e->packet = keyPacket;
  int r = NextObject(e, out, stream, keyObject);
  // Reading goes on from the packet after the key frame's last piece.
  ClearAssembly(e);
  return r == ASF_OK ? ASF_OK : ASF_ERR;
}

int asf_engine_get_content_desc(ASF_ENGINE* e, asf_content_desc_t* out) {
  if (e == nullptr || out == nullptr) return ASF_ERR;
  *out = asf_content_desc_t{e->title.data(), (uint32_t)e->title.size(), e->author.data(),
                            (uint32_t)e->author.size()};
  return ASF_OK;
}

int asf_engine_get_ext_content_desc(ASF_ENGINE* e, const char* name, asf_attr_t* out) {
  if (e == nullptr || name == nullptr || out == nullptr) return ASF_ERR;
  // The first attribute of that exact name wins; case counts. Its value pointer belongs to the
  // engine.
  for (const Attr& a : e->attrs)
    if (a.name == name) {
      *out = asf_attr_t{a.type, (uint32_t)a.value.size(), a.value.data()};
      return ASF_OK;
    }
  return ASF_END;
}
