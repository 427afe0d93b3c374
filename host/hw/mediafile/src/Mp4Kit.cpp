// The MP4 library's streams, atom reader and input engine (Mp4Kit.h).
#include <algorithm>
#include <new>
#include <vector>

#include "Mp4Internal.h"

using namespace mp4kit;

namespace {

// Reads MP4 files: the moov atom is loaded as a tree, each audio or video track becomes a flat
// table of samples, and samples are then read from the media data by offset. The callbacks held
// here serve every file stream, so they must be set before one is opened. An engine is made,
// parsed, optionally narrowed to chosen tracks and compressed, then started and read. Parsing
// copies what reading needs, so the tree can go before the first read. Each track's cursor is the
// index of its next sample; reads move it on, and seeks and key-frame searches place it.
const mp4_file_io_t* gIo = nullptr;

constexpr uint32_t kMaxMoov = 32u << 20;  // a movie header larger than this is refused
// Bytes from the start of an entry, its 8-byte size and type included, to its first child atom.
constexpr uint32_t kSampleEntryAudio = 36;
constexpr uint32_t kSampleEntryVisual = 86;

// Only these types have their bodies parsed as child atoms. Others stay raw bytes, because fixed
// fields come first in them or they hold no atoms at all.
bool IsContainer(uint32_t t) {
  static const uint32_t kinds[] = {MP4_FOURCC("moov"), MP4_FOURCC("trak"), MP4_FOURCC("mdia"),
                                   MP4_FOURCC("minf"), MP4_FOURCC("stbl"), MP4_FOURCC("dinf"),
                                   MP4_FOURCC("edts"), MP4_FOURCC("udta"), MP4_FOURCC("mvex")};
  return std::find(std::begin(kinds), std::end(kinds), t) != std::end(kinds);
}

// Children of a body held in memory; false for a damaged layout.
bool ParseChildren(MP4_ATOM* parent, uint8_t* body, uint32_t len, uint64_t fileOffset, int depth) {
  // Bounds the recursion, which the file's nesting would otherwise decide.
  if (depth > 8) return false;
  MP4_ATOM** tail = &parent->children;
  uint32_t pos = 0;
  while (pos + 8 <= len) {
    uint64_t size = Be32(body + pos);
    uint32_t header = 8;
    // Size 1 means that a 64-bit size follows the type; size 0 means that the atom runs to the end
    // of its parent.
    if (size == 1) {
      if (pos + 16 > len) return false;
      size = Be64(body + pos + 8);
      header = 16;
    } else if (size == 0) {
      size = len - pos;
    }
    // A size below its own header could leave `pos` standing still, and one past the parent would
    // reach outside the buffer.
    if (size < header || size > len - pos) return false;
    MP4_ATOM* a = new (std::nothrow) MP4_ATOM{};
    if (a == nullptr) return false;
    a->type = Be32(body + pos + 4);
    a->offset = fileOffset + pos;
    a->size = size;
    a->header = header;
    a->body = body + pos + header;
    a->body_len = (uint32_t)(size - header);
    *tail = a;
    // `tail` holds the address of the last `next` link, which appends in file order.
    // mp4_find_atom's index, and so the track numbers, rest on that order.
    tail = &a->next;
    if (IsContainer(a->type) &&
        !ParseChildren(a, a->body, a->body_len, a->offset + header, depth + 1))
      return false;
    pos += (uint32_t)size;
  }
  return true;
}

// ---- Tracks
// --------------------------------------------------------------------------------------

struct Sample {
  uint64_t offset;
  uint32_t size;
  uint32_t time_ms;
  uint8_t key;
};

// A track as the engine keeps it. desc.config points into `config`, and `cursor` equals
// samples.size() once every sample has been read.
struct Track {
  mp4_track_desc_t desc{};
  std::vector<uint8_t> config;
  std::vector<Sample> samples;
  uint32_t cursor = 0;
  bool in_use = true;
  uint8_t nal_length = 0;  // H.264: bytes of each NAL unit's length prefix
};

// A bounded reader over an atom's body.
struct Cur {
  const uint8_t* p;
  uint32_t len;
  uint32_t pos = 0;
  // Stays false after the first read that does not fit. Reads then return 0 and do not move, so
  // callers may read several fields and test `ok` once.
  bool ok = true;
  bool Need(uint32_t n) {
    // Written as a subtraction because `pos` is never beyond `len`; adding n to `pos` could wrap
    // for a large n.
    if (!ok || n > len - pos) ok = false;
    return ok;
  }
  uint32_t U8() { return Need(1) ? p[pos++] : 0; }
  uint32_t U16() {
    if (!Need(2)) return 0;
    pos += 2;
    return Be16(p + pos - 2);
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    pos += 4;
    return Be32(p + pos - 4);
  }
  uint64_t U64() {
    if (!Need(8)) return 0;
    pos += 8;
    return Be64(p + pos - 8);
  }
  void Skip(uint32_t n) {
    if (Need(n)) pos += n;
  }
};

// A length in groups of seven bits, the top bit saying that another byte follows, four bytes at
// most: 81 05 gives 1 * 128 + 5 = 133.
uint32_t DescLen(Cur& c) {
  uint32_t len = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t b = c.U8();
    len = len << 7 | (b & 0x7F);
    if ((b & 0x80) == 0) break;
  }
  return len;
}

// The elementary-stream descriptor: object type, bit rate, dependence and
// the decoder's configuration.
void ParseEsds(const MP4_ATOM* esds, Track* t, uint32_t* objectType) {
  Cur c{esds->body, esds->body_len};
  c.Skip(4);
  if (c.U8() != 3) return;
  DescLen(c);
  c.U16();
  uint32_t flags = c.U8();
  // The top three flag bits each announce an optional field: the stream depended on, a counted
  // string and a 16-bit id. All three must be stepped over for the next tag to be found.
  if (flags & 0x80) t->desc.depends_on = (int32_t)c.U16();
  if (flags & 0x40) c.Skip(c.U8());
  if (flags & 0x20) c.U16();
  if (c.U8() != 4) return;
  uint32_t dcl = DescLen(c);
  uint32_t dcStart = c.pos;
  *objectType = c.U8();
  c.U8();
  c.Skip(3);
  c.U32();
  t->desc.bitrate = c.U32();
  // The configuration is optional. The position test keeps a tag that lies after the decoder
  // descriptor from being taken for it.
  if (c.ok && c.pos < dcStart + dcl && c.U8() == 5) {
    uint32_t n = DescLen(c);
    if (c.Need(n)) t->config.assign(c.p + c.pos, c.p + c.pos + n);
  }
}

// The AudioSpecificConfig says the sampling rate and channels more
// reliably than the sample entry, which many writers fill with 2 channels.
void TakeAudioSpecificConfig(Track* t) {
  static const uint32_t kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                      22050, 16000, 12000, 11025, 8000,  7350};
  const std::vector<uint8_t>& c = t->config;
  if (c.size() < 2) return;
  uint64_t bits = 0;
  // Eight bytes are enough: the longest path below takes 5 + 6 + 4 + 24 + 4 = 43 bits. Missing
  // bytes count as zero.
  for (size_t i = 0; i < 8; ++i) bits = bits << 8 | (i < c.size() ? c[i] : 0);
  uint32_t at = 0;
  auto take = [&](uint32_t n) {
    uint32_t v = (uint32_t)(bits >> (64 - at - n)) & ((1u << n) - 1);
    at += n;
    return v;
  };
  // Fields are taken from the top bit down. For 12 10 the type is 2, the index 4, hence 44100 Hz,
  // and the channels 2.
  if (take(5) == 31) take(6);
  uint32_t index = take(4);
  uint32_t rate = index == 15 ? take(24) : index < 13 ? kRates[index] : 0;
  uint32_t channels = take(4);
  // A reserved rate index or a channel value outside 1 to 7 leaves the sample entry's figure in
  // place. Value 7 stands for eight channels.
  if (rate != 0) t->desc.rate = rate;
  if (channels >= 1 && channels <= 7) t->desc.channels = channels == 7 ? 8 : channels;
}

void ParseAvcC(const MP4_ATOM* a, Track* t) {
  Cur c{a->body, a->body_len};
  c.U8();
  t->desc.profile = (uint8_t)c.U8();
  c.U8();
  t->desc.level = (uint8_t)c.U8();
  // The low two bits hold the prefix length less one, so 3 means 4 bytes. ReadSample uses this to
  // decide whether prefixes are rewritten.
  t->nal_length = (uint8_t)((c.U8() & 3) + 1);
  static const uint8_t kStart[4] = {0, 0, 0, 1};
  // Two lists follow, sequence sets and then picture sets; the first count has only five bits.
  // Each set gets a start code in front, giving the same form as the samples ReadSample rewrites.
  for (int set = 0; set < 2 && c.ok; ++set) {
    uint32_t n = c.U8() & (set == 0 ? 31 : 255);
    for (uint32_t i = 0; i < n && c.ok; ++i) {
      uint32_t l = c.U16();
      if (!c.Need(l)) break;
      t->config.insert(t->config.end(), kStart, kStart + 4);
      t->config.insert(t->config.end(), c.p + c.pos, c.p + c.pos + l);
      c.pos += l;
    }
  }
}

MP4_ATOM* Path(MP4_ATOM* a, std::initializer_list<const char*> path) {
  for (const char* p : path) {
    if (a == nullptr) return nullptr;
    uint32_t t = (uint32_t)(uint8_t)p[0] << 24 | (uint32_t)(uint8_t)p[1] << 16 |
                 (uint32_t)(uint8_t)p[2] << 8 | (uint8_t)p[3];
    // Takes the first child of each type. A missing step gives null, which mp4_find_atom also
    // accepts as a parent, so only the end result needs testing.
    a = mp4_find_atom(a, t, 0);
  }
  return a;
}

// Children of a sample entry, which begin after its fixed fields.
MP4_ATOM* EntryChild(const uint8_t* entry, uint32_t len, uint32_t fixed, uint32_t type,
                     MP4_ATOM* scratch) {
  if (len <= fixed) return nullptr;
  *scratch = MP4_ATOM{};
  // Starting at depth 7 leaves almost no nesting below a sample entry before ParseChildren refuses
  // it.
  if (!ParseChildren(scratch, const_cast<uint8_t*>(entry) + fixed, len - fixed, 0, 7)) {
    mp4_free_atom_list(scratch->children);
    scratch->children = nullptr;
    return nullptr;
  }
  return mp4_find_atom(scratch, type, 0);
}

// Describes the track from the first sample entry only. An entry or object type not listed leaves
// desc.codec at 0 and the track is still offered. Returns before the final free are harmless,
// since `scratch` has no children by then.
void ParseSampleEntry(MP4_ATOM* stsd, uint32_t handler, Track* t) {
  Cur c{stsd->body, stsd->body_len};
  c.Skip(4);
  if (c.U32() == 0) return;
  uint32_t len = c.U32();
  uint32_t type = c.U32();
  // The entry's size and type are already read, so only its remaining len - 8 bytes are compared
  // with what is left.
  if (!c.ok || len < 8 || len - 8 > c.len - c.pos) return;
  const uint8_t* entry = c.p + c.pos - 8;
  t->desc.entry = type;
  MP4_ATOM scratch{};
  t->desc.is_video = handler == MP4_FOURCC("vide");
  if (!t->desc.is_video) {
    if (len < kSampleEntryAudio) return;
    t->desc.channels = Be16(entry + 24);
    // The rate is 16.16 fixed point: AC440000 becomes 44100.
    t->desc.rate = Be32(entry + 32) >> 16;
    if (type == MP4_FOURCC("mp4a")) {
      uint32_t ot = 0;
      if (MP4_ATOM* e = EntryChild(entry, len, kSampleEntryAudio, MP4_FOURCC("esds"), &scratch))
        ParseEsds(e, t, &ot);
      if (ot == 0x40 || ot == 0x66 || ot == 0x67 || ot == 0x68) {
        t->desc.codec = 0x00414143;
        TakeAudioSpecificConfig(t);
      } else if (ot == 0x69 || ot == 0x6B)
        t->desc.codec = 0x004D5033;
      else if (ot == 0xE1)
        t->desc.codec = 0x45565243;
    } else if (type == MP4_FOURCC("samr")) {
      t->desc.codec = 0x00414D52;
    } else if (type == MP4_FOURCC("sawb")) {
      t->desc.codec = 0x414D5257;
    } else if (type == MP4_FOURCC(".mp3")) {
      t->desc.codec = 0x004D5033;
    } else if (type == MP4_FOURCC("sevc")) {
      t->desc.codec = 0x45565243;
    }
  } else {
    if (len < kSampleEntryVisual) return;
    t->desc.width = Be16(entry + 32);
    t->desc.height = Be16(entry + 34);
    if (type == MP4_FOURCC("mp4v")) {
      t->desc.codec = 0x4D504734;
      uint32_t ot = 0;
      if (MP4_ATOM* e = EntryChild(entry, len, kSampleEntryVisual, MP4_FOURCC("esds"), &scratch))
        ParseEsds(e, t, &ot);
    } else if (type == MP4_FOURCC("s263") || type == MP4_FOURCC("h263")) {
      t->desc.codec = 0x48323633;
      if (MP4_ATOM* d = EntryChild(entry, len, kSampleEntryVisual, MP4_FOURCC("d263"), &scratch);
          d != nullptr && d->body_len >= 7) {
        t->desc.level = d->body[5];
        t->desc.profile = d->body[6];
      }
    } else if (type == MP4_FOURCC("avc1")) {
      t->desc.codec = 0x48323634;
      if (MP4_ATOM* a = EntryChild(entry, len, kSampleEntryVisual, MP4_FOURCC("avcC"), &scratch))
        ParseAvcC(a, t);
    }
  }
  mp4_free_atom_list(scratch.children);
}

// The sample table of a track: sizes, chunk offsets, times and key frames.
// Samples of one fixed size are kept only as many as the file's bytes can
// hold (`fileBytes`): the count is the file's word and may be anything.
bool BuildSamples(MP4_ATOM* stbl, uint32_t timescale, uint64_t fileBytes, Track* t) {
  MP4_ATOM* stsz = mp4_find_atom(stbl, MP4_FOURCC("stsz"), 0);
  MP4_ATOM* stsc = mp4_find_atom(stbl, MP4_FOURCC("stsc"), 0);
  MP4_ATOM* stts = mp4_find_atom(stbl, MP4_FOURCC("stts"), 0);
  MP4_ATOM* stco = mp4_find_atom(stbl, MP4_FOURCC("stco"), 0);
  MP4_ATOM* co64 = mp4_find_atom(stbl, MP4_FOURCC("co64"), 0);
  if (stsz == nullptr || stsc == nullptr || stts == nullptr ||
      (stco == nullptr && co64 == nullptr) || timescale == 0)
    return false;
  Cur sz{stsz->body, stsz->body_len};
  sz.Skip(4);
  uint32_t fixed = sz.U32(), count = sz.U32();
  // The count is tested against the bytes present before anything is allocated, so a small atom
  // cannot ask for a huge table. The chunk and run counts below are tested the same way.
  if (!sz.ok || (fixed == 0 && count > (sz.len - sz.pos) / 4)) return false;
  // With a fixed size of 1000 and a file of 50000 bytes, at most 50 samples are kept.
  if (fixed != 0 && count > fileBytes / fixed) count = (uint32_t)(fileBytes / fixed);
  t->samples.resize(count);
  for (uint32_t i = 0; i < count; ++i) t->samples[i].size = fixed ? fixed : sz.U32();

  // Chunk offsets, then the samples of each chunk.
  MP4_ATOM* co = stco ? stco : co64;
  Cur cc{co->body, co->body_len};
  cc.Skip(4);
  uint32_t chunks = cc.U32();
  uint32_t width = stco ? 4 : 8;
  if (!cc.ok || chunks > (cc.len - cc.pos) / width) return false;
  std::vector<uint64_t> offs(chunks);
  for (uint32_t i = 0; i < chunks; ++i) offs[i] = stco ? cc.U32() : cc.U64();
  Cur sc{stsc->body, stsc->body_len};
  sc.Skip(4);
  uint32_t runs = sc.U32();
  if (!sc.ok || runs > (sc.len - sc.pos) / 12) return false;
  std::vector<uint32_t> first(runs), per(runs);
  for (uint32_t i = 0; i < runs; ++i) {
    first[i] = sc.U32();
    per[i] = sc.U32();
    sc.U32();
  }
  uint32_t s = 0;
  for (uint32_t r = 0; r < runs && s < count; ++r) {
    // A run lasts until the next run's first chunk, the last one to the end; chunk numbers start
    // at 1. With 4 chunks and runs (from 1, 3 each) and (from 3, 2 each), the chunks hold 3, 3, 2
    // and 2 samples, 10 in all.
    uint32_t end = r + 1 < runs ? first[r + 1] : chunks + 1;
    if (first[r] == 0 || end < first[r]) return false;
    for (uint32_t ch = first[r]; ch < end && ch <= chunks && s < count; ++ch) {
      uint64_t off = offs[ch - 1];
      for (uint32_t k = 0; k < per[r] && s < count; ++k, ++s) {
        // Samples lie back to back in a chunk, so each offset is the previous one plus its size.
        // The sizes must therefore be filled in before this loop.
        t->samples[s].offset = off;
        off += t->samples[s].size;
      }
    }
  }
  // A sample without a chunk would have no position to read from.
  if (s < count) return false;

  // Decoding times, plus the composition offsets when present.
  Cur tc{stts->body, stts->body_len};
  tc.Skip(4);
  uint32_t entries = tc.U32();
  std::vector<uint64_t> dts(count, 0);
  uint64_t now = 0;
  s = 0;
  for (uint32_t i = 0; i < entries && tc.ok; ++i) {
    uint32_t n = tc.U32(), delta = tc.U32();
    // Each entry is a run of samples with one step between them. The limit on `s` stops a run
    // whose stated length is larger than the table.
    for (uint32_t k = 0; k < n && s < count; ++k, ++s) {
      dts[s] = now;
      now += delta;
    }
  }
  // Samples the time table does not cover share the time at which it ended.
  for (; s < count; ++s) dts[s] = now;
  if (MP4_ATOM* ctts = mp4_find_atom(stbl, MP4_FOURCC("ctts"), 0)) {
    Cur ct{ctts->body, ctts->body_len};
    ct.Skip(4);
    uint32_t n = ct.U32();
    s = 0;
    for (uint32_t i = 0; i < n && ct.ok; ++i) {
      uint32_t run = ct.U32();
      // Taken as signed: an offset may move a sample earlier, and the result is held at 0 so that
      // it does not wrap around.
      int32_t off = (int32_t)ct.U32();
      for (uint32_t k = 0; k < run && s < count && ct.ok; ++k, ++s)
        dts[s] = (off < 0 && (uint64_t)-off > dts[s]) ? 0 : dts[s] + off;
    }
  }
  for (uint32_t i = 0; i < count; ++i)
    t->samples[i].time_ms = (uint32_t)(dts[i] * 1000 / timescale);
  // Uses the sum of the decoding steps, so composition offsets do not change the duration.
  t->desc.duration_ms = (uint32_t)(now * 1000 / timescale);

  // Key frames: every sample when there is no sync table.
  MP4_ATOM* stss = mp4_find_atom(stbl, MP4_FOURCC("stss"), 0);
  for (Sample& x : t->samples) x.key = stss == nullptr;
  if (stss != nullptr) {
    Cur kc{stss->body, stss->body_len};
    kc.Skip(4);
    uint32_t n = kc.U32();
    for (uint32_t i = 0; i < n && kc.ok; ++i) {
      uint32_t k = kc.U32();
      // Sample numbers start at 1 in this table; those outside the track are passed over.
      if (kc.ok && k >= 1 && k <= count) t->samples[k - 1].key = 1;
    }
  }
  t->desc.samples = count;
  return true;
}

}  // namespace

namespace mp4kit {
const mp4_file_io_t* Io() { return gIo; }
}  // namespace mp4kit

// Keeps the pointer and not a copy, so the table must stay alive. Open streams look it up at each
// call, so changing it also changes the functions that their handles are given to.
void mp4_set_file_io(const mp4_file_io_t* io) { gIo = io; }

int mp4_make_file_stream(const char* path, int write, MP4_STREAM** out) {
  if (out == nullptr) return MP4_ERR;
  *out = nullptr;
  if (gIo == nullptr || path == nullptr) return MP4_ERR;
  void* f = gIo->open(path, write);
  if (f == nullptr) return MP4_IOERR;
  MP4_STREAM* s = new (std::nothrow) MP4_STREAM{f, write};
  if (s == nullptr) {
    gIo->close(f);
    return MP4_NOMEM;
  }
  *out = s;
  return MP4_OK;
}

int mp4_close_stream(MP4_STREAM* s) {
  if (s == nullptr) return MP4_OK;
  gIo->close(s->f);
  delete s;
  return MP4_OK;
}

// Only a moov atom is loaded with its children; for any other the stream is moved to the next atom
// and the body stays null. MP4_EOF is returned only when no byte is left at an atom's start. On
// success the caller frees the result with mp4_free_atom_list.
int mp4_read_atom(MP4_STREAM* s, MP4_ATOM** out) {
  if (s == nullptr || out == nullptr) return MP4_ERR;
  *out = nullptr;
  int32_t at = Tell(s);
  uint8_t h[16];
  int32_t got = Read(s, h, 8);
  if (got == 0) return MP4_EOF;
  if (got != 8 || at < 0) return MP4_ERR;
  uint64_t size = Be32(h);
  uint32_t header = 8;
  if (size == 1) {
    if (Read(s, h + 8, 8) != 8) return MP4_ERR;
    size = Be64(h + 8);
    header = 16;
  } else if (size == 0) {
    // Size 0 reaches to the end of the file. Length puts the position back, so a body read below
    // still starts after the header.
    size = (uint64_t)(Length(s) - at);
  }
  if (size < header) return MP4_ERR;
  MP4_ATOM* a = new (std::nothrow) MP4_ATOM{};
  if (a == nullptr) return MP4_NOMEM;
  a->type = Be32(h + 4);
  a->offset = (uint64_t)at;
  a->size = size;
  a->header = header;
  if (a->type == MP4_FOURCC("moov")) {
    if (size - header > kMaxMoov) {
      delete a;
      return MP4_ERR;
    }
    a->body_len = (uint32_t)(size - header);
    // At least one byte is asked for, so an empty moov has a buffer too.
    a->body = new (std::nothrow) uint8_t[a->body_len ? a->body_len : 1];
    if (a->body == nullptr) {
      delete a;
      return MP4_NOMEM;
    }
    // Set before the read, so that the free on failure releases the buffer along with any children
    // already linked.
    a->owns_body = 1;
    if ((uint32_t)Read(s, a->body, a->body_len) != a->body_len ||
        !ParseChildren(a, a->body, a->body_len, a->offset + header, 0)) {
      mp4_free_atom_list(a);
      return MP4_ERR;
    }
  } else if (size > 0x7FFFFFFFu || Seek(s, (int32_t)(at + size), 0) != 0) {
    delete a;
    return MP4_ERR;
  }
  *out = a;
  return MP4_OK;
}

// Looks at direct children only. `index` counts from 0 among those of the wanted type, because it
// is lowered only when the type matches.
MP4_ATOM* mp4_find_atom(MP4_ATOM* parent, uint32_t type, int index) {
  if (parent == nullptr) return nullptr;
  for (MP4_ATOM* c = parent->children; c != nullptr; c = c->next)
    if (c->type == type && index-- == 0) return c;
  return nullptr;
}

// Frees the atom, the siblings after it and everything below them. It recurses only into children,
// so a long row of siblings does not deepen the stack. Bodies inside a parent's buffer are not
// owned and are left alone.
void mp4_free_atom_list(MP4_ATOM* atom) {
  while (atom != nullptr) {
    MP4_ATOM* next = atom->next;
    mp4_free_atom_list(atom->children);
    if (atom->owns_body) delete[] atom->body;
    delete atom;
    atom = next;
  }
}

// ---- Input engine
// ---------------------------------------------------------------------------------

struct MP4_ENGINE {
  // Both streams are borrowed. `atoms` is walked during parsing; `data` supplies the file length
  // then and the samples later.
  MP4_STREAM* atoms = nullptr;
  MP4_STREAM* data = nullptr;
  MP4_ATOM* moov = nullptr;
  std::vector<Track> tracks;
  uint32_t duration_ms = 0;
  // Where the next audio and video lookups go on in `tracks`; mp4_engine_rewind_streams sets both
  // back.
  size_t next_audio = 0, next_video = 0;
  bool parsed = false, started = false;
};

int mp4_make_input_engine(MP4_STREAM* atoms, MP4_STREAM* data, uint32_t, MP4_ENGINE** out) {
  if (out == nullptr) return MP4_ERR;
  *out = nullptr;
  if (atoms == nullptr || data == nullptr) return MP4_ERR;
  MP4_ENGINE* e = new (std::nothrow) MP4_ENGINE();
  if (e == nullptr) return MP4_NOMEM;
  e->atoms = atoms;
  e->data = data;
  *out = e;
  return MP4_OK;
}

// Walks the top-level atoms up to moov and builds the tracks from it. It succeeds once per engine.
// A track of another kind, or without its basic atoms, is left out, but a sample table that cannot
// be built fails the whole file.
int mp4_engine_parse_file(MP4_ENGINE* e) {
  if (e == nullptr || e->parsed) return MP4_ERR;
  Seek(e->atoms, 0, 0);
  bool first = true;
  for (;;) {
    MP4_ATOM* a = nullptr;
    int r = mp4_read_atom(e->atoms, &a);
    // The end of the file counts as an error here, since no moov was found before it.
    if (r != MP4_OK) return r == MP4_NOMEM ? MP4_NOMEM : MP4_ERR;
    // A file must begin with a file-type atom (or, in older files, the
    // movie or media data).
    if (first && a->type != MP4_FOURCC("ftyp") && a->type != MP4_FOURCC("moov") &&
        a->type != MP4_FOURCC("mdat") && a->type != MP4_FOURCC("free") &&
        a->type != MP4_FOURCC("skip") && a->type != MP4_FOURCC("wide")) {
      mp4_free_atom_list(a);
      return MP4_ERR;
    }
    first = false;
    if (a->type == MP4_FOURCC("moov")) {
      e->moov = a;
      break;
    }
    mp4_free_atom_list(a);
  }
  MP4_ATOM* mvhd = mp4_find_atom(e->moov, MP4_FOURCC("mvhd"), 0);
  if (mvhd == nullptr) return MP4_ERR;
  {
    Cur c{mvhd->body, mvhd->body_len};
    uint32_t v = c.U8();
    c.Skip(3);
    // Version 1 headers hold two 64-bit times before the timescale, version 0 two 32-bit ones. The
    // track's own header below has the same start.
    c.Skip(v == 1 ? 16 : 8);
    uint32_t scale = c.U32();
    uint64_t dur = v == 1 ? c.U64() : c.U32();
    if (!c.ok || scale == 0) return MP4_ERR;
    e->duration_ms = (uint32_t)(dur * 1000 / scale);
  }
  const int32_t fileBytes = Length(e->data);
  uint16_t number = 0;
  for (int i = 0;; ++i) {
    MP4_ATOM* trak = mp4_find_atom(e->moov, MP4_FOURCC("trak"), i);
    if (trak == nullptr) break;
    // Counted before any test, so a track's number is its place among all trak atoms: if the first
    // is skipped, the second is still number 2.
    ++number;
    MP4_ATOM* mdhd = Path(trak, {"mdia", "mdhd"});
    MP4_ATOM* hdlr = Path(trak, {"mdia", "hdlr"});
    MP4_ATOM* stbl = Path(trak, {"mdia", "minf", "stbl"});
    MP4_ATOM* stsd = mp4_find_atom(stbl, MP4_FOURCC("stsd"), 0);
    if (mdhd == nullptr || hdlr == nullptr || stsd == nullptr || hdlr->body_len < 12) continue;
    uint32_t handler = Be32(hdlr->body + 8);
    if (handler != MP4_FOURCC("soun") && handler != MP4_FOURCC("vide")) continue;
    Cur c{mdhd->body, mdhd->body_len};
    uint32_t v = c.U8();
    c.Skip(3);
    c.Skip(v == 1 ? 16 : 8);
    uint32_t scale = c.U32();
    if (!c.ok) continue;
    Track t;
    t.desc.track = number;
    t.desc.depends_on = -1;
    ParseSampleEntry(stsd, handler, &t);
    if (!BuildSamples(stbl, scale, fileBytes > 0 ? (uint64_t)fileBytes : 0, &t)) return MP4_ERR;
    // Without a stated rate the average is worked out: 500000 bytes over 40000 ms give 500000 *
    // 8000 / 40000 = 100000 bits per second.
    if (t.desc.bitrate == 0 && t.desc.duration_ms > 0) {
      uint64_t bytes = 0;
      for (const Sample& s : t.samples) bytes += s.size;
      t.desc.bitrate = (uint32_t)(bytes * 8000 / t.desc.duration_ms);
    }
    e->tracks.push_back(std::move(t));
  }
  for (Track& t : e->tracks) {
    // The pointer refers to the engine's bytes, not to a copy, so a descriptor handed out depends
    // on the engine keeping that track.
    t.desc.config = t.config.empty() ? nullptr : t.config.data();
    t.desc.config_len = (uint32_t)t.config.size();
  }
  e->parsed = true;
  return MP4_OK;
}

int mp4_engine_get_file_props(MP4_ENGINE* e, uint32_t* duration_ms) {
  if (e == nullptr || duration_ms == nullptr || !e->parsed) return MP4_ERR;
  *duration_ms = e->duration_ms;
  return MP4_OK;
}

namespace {

int NextOfKind(MP4_ENGINE* e, bool video, size_t* next, mp4_track_desc_t* out) {
  if (e == nullptr || out == nullptr || !e->parsed) return MP4_ERR;
  while (*next < e->tracks.size()) {
    // The position moves past every track looked at, matching or not, so repeated calls list each
    // matching track once and then return MP4_END.
    Track& t = e->tracks[(*next)++];
    if ((t.desc.is_video != 0) == video && t.in_use) {
      *out = t.desc;
      return MP4_OK;
    }
  }
  return MP4_END;
}

// Searches by track number, not by index: numbers can have gaps, and compressing shifts the
// indexes.
Track* Find(MP4_ENGINE* e, uint16_t track) {
  if (e == nullptr) return nullptr;
  for (Track& t : e->tracks)
    if (t.desc.track == track) return &t;
  return nullptr;
}

// Reads sample i of a track and moves the track's cursor after it.
int ReadSample(MP4_ENGINE* e, Track* t, uint32_t i, mp4_sample_t* s, uint8_t* buf, uint32_t room) {
  const Sample& x = t->samples[i];
  // Nothing is read when the sample does not fit. The cursor moves only at the end, so after an
  // error the same sample can be asked for again, for example with more room.
  if (x.size > room || x.offset > 0x7FFFFFFFu) return MP4_ERR;
  if (Seek(e->data, (int32_t)x.offset, 0) != 0) return MP4_IOERR;
  if ((uint32_t)Read(e->data, buf, x.size) != x.size) return MP4_IOERR;
  // H.264 samples carry 4-byte NAL lengths; the decoder takes start codes.
  if (t->nal_length == 4) {
    for (uint32_t p = 0; p + 4 <= x.size;) {
      uint32_t n = Be32(buf + p);
      // A start code is as long as the prefix it replaces, so the sample keeps its size and is
      // changed in place. The length is fetched first because this overwrites it: for length 5 at
      // offset 0 the next prefix is at 9.
      buf[p] = buf[p + 1] = buf[p + 2] = 0;
      buf[p + 3] = 1;
      if (n > x.size - p - 4) break;
      p += 4 + n;
    }
  }
  *s = mp4_sample_t{};
  s->track = t->desc.track;
  s->key = x.key;
  s->seq_num = i;
  s->time_ms = x.time_ms;
  s->num_bytes = x.size;
  s->packet_type = 3;
  s->last = i + 1 == t->samples.size();
  t->cursor = i + 1;
  return MP4_OK;
}

bool Ready(MP4_ENGINE* e, mp4_sample_t* s, uint8_t* buf) {
  return e != nullptr && e->started && s != nullptr && buf != nullptr;
}

// A track in use of a started engine, with somewhere to put a sample.
Track* ReadyTrack(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf) {
  if (!Ready(e, s, buf)) return nullptr;
  Track* t = Find(e, track);
  return t != nullptr && t->in_use ? t : nullptr;
}

}  // namespace

int mp4_engine_get_audio_stream(MP4_ENGINE* e, mp4_track_desc_t* out) {
  return NextOfKind(e, false, e ? &e->next_audio : nullptr, out);
}

int mp4_engine_get_video_stream(MP4_ENGINE* e, mp4_track_desc_t* out) {
  return NextOfKind(e, true, e ? &e->next_video : nullptr, out);
}

void mp4_engine_rewind_streams(MP4_ENGINE* e) {
  if (e != nullptr) e->next_audio = e->next_video = 0;
}

int mp4_engine_select_audio_stream(MP4_ENGINE* e, uint16_t track) {
  Track* sel = Find(e, track);
  if (sel == nullptr || sel->desc.is_video) return MP4_ERR;
  // Turns off the other audio tracks and leaves video as it was. The chosen track is turned on
  // even if it had been freed, as long as compressing has not removed it.
  for (Track& t : e->tracks)
    if (!t.desc.is_video && &t != sel) t.in_use = false;
  sel->in_use = true;
  return MP4_OK;
}

int mp4_engine_free_stream(MP4_ENGINE* e, uint16_t track) {
  Track* t = Find(e, track);
  if (t == nullptr) return MP4_ERR;
  // Only marks the track as unused; its tables are released by compressing or with the engine.
  t->in_use = false;
  return MP4_OK;
}

int mp4_compress_input_engine(MP4_ENGINE* e) {
  if (e == nullptr || !e->parsed) return MP4_ERR;
  // The sample tables and configurations are copies by now, so the tree is no longer needed.
  // Unused tracks go for good, and Find no longer knows their numbers.
  mp4_free_atom_list(e->moov);
  e->moov = nullptr;
  std::vector<Track> kept;
  for (Track& t : e->tracks)
    if (t.in_use) kept.push_back(std::move(t));
  e->tracks = std::move(kept);
  for (Track& t : e->tracks) t.desc.config = t.config.empty() ? nullptr : t.config.data();
  return MP4_OK;
}

int mp4_engine_start_input(MP4_ENGINE* e) {
  if (e == nullptr || !e->parsed) return MP4_ERR;
  // Sets every track back to its first sample, so a position chosen before this call is lost.
  for (Track& t : e->tracks) t.cursor = 0;
  e->started = true;
  return MP4_OK;
}

uint32_t mp4_engine_stream_read_flag(MP4_ENGINE* e) { return e != nullptr ? 0xFFFF : 0; }

// Merges the tracks by file position: of each track's next sample the one with the lowest offset
// is delivered, and the earlier track wins a tie. With next offsets 9000 and 4000 the second track
// is read. MP4_END comes when every track in use is finished.
int mp4_engine_read_data(MP4_ENGINE* e, mp4_sample_t* s, uint8_t* buf, uint32_t room) {
  if (!Ready(e, s, buf)) return MP4_ERR;
  Track* best = nullptr;
  for (Track& t : e->tracks) {
    if (!t.in_use || t.cursor >= t.samples.size()) continue;
    if (best == nullptr || t.samples[t.cursor].offset < best->samples[best->cursor].offset)
      best = &t;
  }
  if (best == nullptr) return MP4_END;
  return ReadSample(e, best, best->cursor, s, buf, room);
}

int mp4_engine_read_stream_data(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                uint32_t room) {
  Track* t = ReadyTrack(e, track, s, buf);
  if (t == nullptr) return MP4_ERR;
  if (t->cursor >= t->samples.size()) return MP4_END;
  return ReadSample(e, t, t->cursor, s, buf, room);
}

int mp4_engine_read_seek(MP4_ENGINE* e, uint32_t t_ms) {
  if (e == nullptr || !e->started) return MP4_ERR;
  for (Track& t : e->tracks) {
    if (!t.in_use) continue;
    // Each track is placed on its own, at sample 0 when nothing fits. For t = 5000 and key frames
    // at 0, 4000 and 8000, video starts at 4000 while audio starts at its last sample up to 5000.
    // The whole table is scanned, because composition offsets can put times out of order.
    uint32_t at = 0;
    for (uint32_t i = 0; i < t.samples.size(); ++i)
      if (t.samples[i].time_ms <= t_ms && (t.samples[i].key || !t.desc.is_video)) at = i;
    t.cursor = at;
  }
  return MP4_OK;
}

// With the cursor at 10, sample 9 was the last delivered and the search starts at 8. A key frame
// read this way leaves the cursor just after it, so repeated calls step further back. MP4_END
// leaves the cursor where it was.
int mp4_engine_read_prev_keyframe(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                  uint32_t room) {
  Track* t = ReadyTrack(e, track, s, buf);
  if (t == nullptr) return MP4_ERR;
  // The sample before the cursor is the one last delivered.
  for (uint32_t i = t->cursor >= 2 ? t->cursor - 1 : 0; i-- > 0;)
    if (t->samples[i].key) return ReadSample(e, t, i, s, buf, room);
  return MP4_END;
}

int mp4_engine_read_next_keyframe(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                  uint32_t room) {
  Track* t = ReadyTrack(e, track, s, buf);
  if (t == nullptr) return MP4_ERR;
  // The sample at the cursor counts as well, so a key frame that is due next is the one returned.
  for (uint32_t i = t->cursor; i < t->samples.size(); ++i)
    if (t->samples[i].key) return ReadSample(e, t, i, s, buf, room);
  return MP4_END;
}

int mp4_engine_read_seek_sample(MP4_ENGINE* e, uint16_t track, uint32_t index) {
  Track* t = Find(e, track);
  // An index equal to the sample count is allowed and makes the next read return MP4_END.
  if (t == nullptr || !t->in_use || index > t->samples.size()) return MP4_ERR;
  t->cursor = index;
  return MP4_OK;
}

void mp4_free_input_engine(MP4_ENGINE* e) {
  if (e == nullptr) return;
  // The tree is null after compressing, which the list free accepts. The two streams stay open for
  // the caller to close.
  mp4_free_atom_list(e->moov);
  delete e;
}
