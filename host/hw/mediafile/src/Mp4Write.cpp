// The MP4 library's output engine (Mp4Kit.h): samples go to the media data
// as they come, their table entries to the table stream (or the engine's
// memory once that is full), and create_file turns the entries into the
// movie header at the end of the file.
#include <new>
#include <vector>

#include "Mp4Internal.h"

using namespace mp4kit;

namespace {

// Codec values expected in a stream description. Known accepts each one only together with its
// matching kind, so an audio code on a video stream is refused.
constexpr uint32_t kCodeAac = 0x00414143, kCodeMp3 = 0x004D5033, kCodeAmr = 0x00414D52,
                   kCodeAmrw = 0x414D5257, kCodeEvrc = 0x45565243, kCodeQcp = 0x00514350,
                   kCodeBsac = 0x42534143, kCodeH263 = 0x48323633, kCodeH264 = 0x48323634,
                   kCodeMpg4 = 0x4D504734, kCodeT140 = 0x54313430, kCodeMidi = 0x4D494449;
// Row layout in the table stream: stream, key, two zero bytes, then size and time, both
// big-endian. mp4_engine_output_data writes it and LoadEntries reads it, so both must change
// together.
constexpr uint32_t kEntryBytes = 12;
constexpr uint32_t kHeaderReserve = 1024;  // movie header beside the per-sample tables
// Per sample: 4 bytes in stsz, 4 in stco, 8 for an stts run of its own and 4 in stss.
constexpr uint32_t kPerSample = 20;        // worst case of stsz, stco, stts and stss

// No file offset is kept. mp4_engine_create_file rebuilds offsets by adding up sizes, which works
// only while entries stay in the order the samples were written.
struct Entry {
  uint8_t stream;
  uint8_t key;
  uint32_t size;
  uint32_t time_ms;
};

struct OutStream {
  mp4_output_desc_t d{};
  // Own copy of the decoder configuration; d.config is null once Describe has run, so read the
  // bytes from here.
  std::vector<uint8_t> config;
  uint32_t samples = 0;
};

// Big-endian box writer.
struct Box {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back((uint8_t)v); }
  void U16(uint32_t v) {
    U8(v >> 8);
    U8(v);
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Zeros(size_t n) { b.insert(b.end(), n, 0); }
  void Bytes(const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); }
  // Writes a zero size as placeholder and returns its position for End. A position stays valid
  // when the vector reallocates, where a pointer would not.
  size_t Begin(uint32_t type) {
    size_t at = b.size();
    U32(0);
    U32(type);
    return at;
  }
  // The version sits in the top byte and the flags in the low 24 bits, so 7 means version 0 with
  // flags 7.
  size_t BeginFull(uint32_t type, uint32_t versionFlags) {
    size_t at = Begin(type);
    U32(versionFlags);
    return at;
  }
  // The size runs from the box's own size field to the current end of the buffer, so an empty box
  // gets 8. Inner boxes must be ended first, and nothing of the box may be appended afterwards.
  void End(size_t at) {
    uint32_t n = (uint32_t)(b.size() - at);
    b[at] = (uint8_t)(n >> 24);
    b[at + 1] = (uint8_t)(n >> 16);
    b[at + 2] = (uint8_t)(n >> 8);
    b[at + 3] = (uint8_t)n;
  }
  // An object descriptor: tag and a four-byte length.
  size_t BeginDesc(uint8_t tag) {
    U8(tag);
    size_t at = b.size();
    U32(0);
    return at;
  }
  // The length excludes the tag and these four bytes. Each byte carries seven bits, and the high
  // bit on the first three says more follow: 200 becomes 80 80 81 48 in hex. The fixed width lets
  // it be patched in place.
  void EndDesc(size_t at) {
    uint32_t n = (uint32_t)(b.size() - at - 4);
    b[at] = (uint8_t)(0x80 | ((n >> 21) & 0x7F));
    b[at + 1] = (uint8_t)(0x80 | ((n >> 14) & 0x7F));
    b[at + 2] = (uint8_t)(0x80 | ((n >> 7) & 0x7F));
    b[at + 3] = (uint8_t)(n & 0x7F);
  }
  // Identity transform, 36 bytes long; mp4_engine_create_file counts on that length when it
  // locates the next track number.
  void Matrix() {
    static const uint32_t m[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (uint32_t v : m) U32(v);
  }
};

// The NAL units of an H.264 access unit or configuration given with start
// codes (3 or 4 bytes): each unit's bytes without the start code.
std::vector<std::pair<const uint8_t*, uint32_t>> SplitNals(const uint8_t* p, uint32_t n) {
  // The pairs point into the caller's buffer and are valid only as long as it is. Bytes before the
  // first start code are dropped, and input without one gives an empty list.
  std::vector<std::pair<const uint8_t*, uint32_t>> out;
  uint32_t i = 0, start = 0;
  bool in = false;
  while (i + 3 <= n) {
    if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
      if (in) {
        uint32_t end = i;
        // A four-byte start code matches at its second zero, so the first zero still looks like
        // part of the previous unit. In 00 00 01 67 AA 00 00 00 01 68 the match is at 6, end drops
        // to 5, and the unit is 67 AA.
        if (end > start && p[end - 1] == 0) --end;
        out.emplace_back(p + start, end - start);
      }
      i += 3;
      start = i;
      in = true;
    } else {
      ++i;
    }
  }
  if (in && n > start) out.emplace_back(p + start, n - start);
  return out;
}

// Lengths are tested before any byte is read, so a null pointer with length 0 is not dereferenced.
bool StartsWithStartCode(const uint8_t* p, uint32_t n) {
  return (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) ||
         (n >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1);
}

void WriteEsds(Box& x, uint16_t esId, uint8_t objectType, uint8_t streamType, const OutStream& s) {
  size_t esds = x.BeginFull(MP4_FOURCC("esds"), 0);
  size_t es = x.BeginDesc(3);
  x.U16(esId);
  x.U8(0);
  size_t dc = x.BeginDesc(4);
  x.U8(objectType);
  // The stream type fills the upper six bits and the reserved low bit is 1: audio, type 5, gives
  // 0x15.
  x.U8((uint32_t)streamType << 2 | 1);
  x.U8(s.d.buffer_size >> 16);
  x.U16(s.d.buffer_size & 0xFFFF);
  x.U32(s.d.max_bitrate);
  x.U32(s.d.avg_bitrate);
  // Without configuration bytes the decoder-specific descriptor is left out altogether instead of
  // being written empty.
  if (!s.config.empty()) {
    size_t dsi = x.BeginDesc(5);
    x.Bytes(s.config.data(), s.config.size());
    x.EndDesc(dsi);
  }
  x.EndDesc(dc);
  size_t sl = x.BeginDesc(6);
  x.U8(2);
  x.EndDesc(sl);
  x.EndDesc(es);
  x.End(esds);
}

void WriteAvcC(Box& x, const OutStream& s) {
  std::vector<std::pair<const uint8_t*, uint32_t>> sps, pps;
  for (auto& n : SplitNals(s.config.data(), (uint32_t)s.config.size())) {
    // Two start codes in a row give an empty unit, whose first byte must not be read.
    if (n.second == 0) continue;
    // The low five bits of the first byte are the NAL type: 7 is a sequence parameter set, 8 a
    // picture parameter set. 0x67 & 0x1F is 7.
    if ((n.first[0] & 0x1F) == 7) sps.push_back(n);
    if ((n.first[0] & 0x1F) == 8) pps.push_back(n);
  }
  size_t a = x.Begin(MP4_FOURCC("avcC"));
  x.U8(1);
  // Bytes 1 to 3 of the parameter set hold profile, constraint flags and level, hence the minimum
  // of four. Otherwise the caller's description supplies profile and level.
  bool have = !sps.empty() && sps[0].second >= 4;
  x.U8(have ? sps[0].first[1] : s.d.profile);
  x.U8(have ? sps[0].first[2] : 0);
  x.U8(have ? sps[0].first[3] : s.d.level);
  // Six reserved one bits, then 3, meaning NAL lengths of four bytes. This must agree with the
  // prefixes mp4_engine_output_data writes.
  x.U8(0xFF);
  // Three reserved one bits above a five-bit count; a single set gives 0xE1.
  x.U8(0xE0 | (uint32_t)(sps.size() & 31));
  for (auto& n : sps) {
    x.U16(n.second);
    x.Bytes(n.first, n.second);
  }
  x.U8((uint32_t)pps.size());
  for (auto& n : pps) {
    x.U16(n.second);
    x.Bytes(n.first, n.second);
  }
  x.End(a);
}

// A sample entry's header: its type, six reserved bytes and data
// reference 1.
size_t BeginSampleEntry(Box& x, uint32_t type) {
  size_t e = x.Begin(type);
  x.Zeros(6);
  x.U16(1);
  return e;
}

void WriteSampleEntry(Box& x, uint16_t trackId, const OutStream& s) {
  const mp4_output_desc_t& d = s.d;
  if (d.kind == MP4_OUT_VIDEO) {
    uint32_t type = d.codec == kCodeH263   ? MP4_FOURCC("s263")
                    : d.codec == kCodeH264 ? MP4_FOURCC("avc1")
                                           : MP4_FOURCC("mp4v");
    size_t e = BeginSampleEntry(x, type);
    x.Zeros(16);
    x.U16(d.width);
    x.U16(d.height);
    // Horizontal and vertical resolution, 72 dpi in 16.16 fixed point.
    x.U32(0x00480000);
    x.U32(0x00480000);
    x.U32(0);
    x.U16(1);
    x.Zeros(32);
    x.U16(0x18);
    x.U16(0xFFFF);
    if (d.codec == kCodeH263) {
      size_t b = x.Begin(MP4_FOURCC("d263"));
      x.U32(MP4_FOURCC("hset"));
      x.U8(0);
      x.U8(d.level);
      x.U8(d.profile);
      x.End(b);
    } else if (d.codec == kCodeH264) {
      WriteAvcC(x, s);
    } else {
      WriteEsds(x, trackId, 0x20, 4, s);
    }
    x.End(e);
    return;
  }
  if (d.kind == MP4_OUT_TEXT) {
    size_t e = BeginSampleEntry(x, MP4_FOURCC("tx3g"));
    // Display flags, two justification bytes, background colour and text box, all zero.
    x.Zeros(4 + 2 + 4 + 8);
    x.Zeros(4);  // style record: start and end characters
    x.U16(1);    // font
    x.U8(0);     // face
    x.U8(12);    // size
    x.U32(0xFFFFFFFF);
    x.End(e);
    return;
  }
  uint32_t type = d.codec == kCodeAmr    ? MP4_FOURCC("samr")
                  : d.codec == kCodeAmrw ? MP4_FOURCC("sawb")
                  : d.codec == kCodeEvrc ? MP4_FOURCC("sevc")
                  : d.codec == kCodeQcp  ? MP4_FOURCC("sqcp")
                                         : MP4_FOURCC("mp4a");
  size_t e = BeginSampleEntry(x, type);
  x.Zeros(8);
  x.U16(d.value1 ? d.value1 : 1);
  x.U16(16);
  x.U32(0);
  // A rate of 0 in the description selects the codec's default. The field is 16.16 fixed point,
  // hence the shift below.
  uint32_t rate = d.value2 ? d.value2 : d.codec == kCodeAmrw ? 16000 : 8000;
  x.U32(rate << 16);
  if (type == MP4_FOURCC("mp4a")) {
    // Object type 0x6B marks MP3; the other codecs that end up in mp4a are written as 0x40. Stream
    // type 5 is audio.
    WriteEsds(x, trackId, d.codec == kCodeMp3 ? 0x6B : 0x40, 5, s);
  } else if (type == MP4_FOURCC("samr") || type == MP4_FOURCC("sawb")) {
    size_t b = x.Begin(MP4_FOURCC("damr"));
    x.U32(MP4_FOURCC("hset"));
    x.U8(0);
    x.U16(type == MP4_FOURCC("samr") ? 0x81FF : 0x83FF);
    x.U8(0);
    x.U8(1);
    x.End(b);
  } else {
    size_t b = x.Begin(type == MP4_FOURCC("sevc") ? MP4_FOURCC("devc") : MP4_FOURCC("dqcp"));
    x.U32(MP4_FOURCC("hset"));
    x.U8(0);
    x.U8(1);
    x.End(b);
  }
  x.End(e);
}

}  // namespace

// Calls go in this order: make the streams, start output, pass samples, create the file, free. The
// two stream pointers are borrowed; the engine does not close them.
struct MP4_OUT_ENGINE {
  std::vector<OutStream> streams;
  MP4_STREAM* file = nullptr;
  MP4_STREAM* table = nullptr;
  // Once this holds an entry the table stream gets no more, so all table rows are older than all
  // spilled ones.
  std::vector<Entry> spill;  // entries beyond what the table stream holds
  uint32_t table_entries = 0;
  uint32_t samples = 0;
  // Position of the mdat box's size field, which stays zero until mp4_engine_create_file patches
  // it.
  uint32_t mdat_pos = 0;
  uint32_t written = 0;  // bytes in the file
  uint32_t config_bytes = 0;
  bool started = false;
  // Set when sample data or its entry could not be stored completely. Entries and file contents
  // may then disagree, so further samples and the movie header are refused.
  bool failed = false;
};

int mp4_make_output_engine(MP4_OUT_ENGINE** out) {
  if (out == nullptr) return MP4_ERR;
  *out = new (std::nothrow) MP4_OUT_ENGINE{};
  return *out != nullptr ? MP4_OK : MP4_NOMEM;
}

namespace {

bool Known(const mp4_output_desc_t* d) {
  switch (d->kind) {
    case MP4_OUT_AUDIO:
      return d->codec == kCodeAac || d->codec == kCodeMp3 || d->codec == kCodeBsac ||
             d->codec == kCodeAmr || d->codec == kCodeAmrw || d->codec == kCodeEvrc ||
             d->codec == kCodeQcp || d->codec == kCodeMidi;
    case MP4_OUT_VIDEO:
      return d->codec == kCodeH263 || d->codec == kCodeH264 || d->codec == kCodeMpg4;
    case MP4_OUT_TEXT:
      return d->codec == kCodeT140;
    default:
      return false;
  }
}

void Describe(OutStream& s, const mp4_output_desc_t* d) {
  s.d = *d;
  // Copies the bytes, so the caller's buffer need not outlive the call. A null config counts as
  // length 0 whatever config_len says.
  s.config.assign(d->config, d->config + (d->config ? d->config_len : 0));
  s.d.config = nullptr;
}

}  // namespace

int mp4_engine_make_output_stream(MP4_OUT_ENGINE* e, const mp4_output_desc_t* d, int* stream_no) {
  // The stream list is fixed once output starts. The limit of 255 keeps each stream number within
  // the single byte an Entry gives it.
  if (e == nullptr || d == nullptr || stream_no == nullptr || e->started || !Known(d) ||
      e->streams.size() >= 255)
    return MP4_ERR;
  OutStream s;
  Describe(s, d);
  e->streams.push_back(std::move(s));
  *stream_no = (int)e->streams.size() - 1;
  return MP4_OK;
}

int mp4_engine_update_stream_info(MP4_OUT_ENGINE* e, int stream_no, const mp4_output_desc_t* d) {
  // Allowed during output as well, since descriptions are only turned into boxes at the end. The
  // kind may not change.
  if (e == nullptr || d == nullptr || stream_no < 0 || (size_t)stream_no >= e->streams.size() ||
      d->kind != e->streams[stream_no].d.kind || !Known(d))
    return MP4_ERR;
  Describe(e->streams[stream_no], d);
  return MP4_OK;
}

int mp4_engine_start_output(MP4_OUT_ENGINE* e, uint32_t brand, uint32_t reserve, MP4_STREAM* file,
                            MP4_STREAM* table) {
  if (e == nullptr || file == nullptr || e->started) return MP4_ERR;
  Box x;
  size_t f = x.Begin(MP4_FOURCC("ftyp"));
  x.U32(brand);
  x.U32(reserve);
  x.U32(brand);
  // The second compatible brand must differ from the first: isom is paired with mp41, any other
  // brand with isom.
  x.U32(brand == MP4_FOURCC("isom") ? MP4_FOURCC("mp41") : MP4_FOURCC("isom"));
  x.End(f);
  e->mdat_pos = (uint32_t)x.b.size();
  // Deliberately without End, as the size is unknown yet. The ftyp box takes 24 bytes, so mdat_pos
  // is 24 and the first sample lands at 32.
  x.Begin(MP4_FOURCC("mdat"));
  if ((uint32_t)Write(file, x.b.data(), (uint32_t)x.b.size()) != x.b.size()) return MP4_IOERR;
  e->file = file;
  e->table = table;
  e->written = (uint32_t)x.b.size();
  e->config_bytes = 0;
  for (const OutStream& s : e->streams) e->config_bytes += (uint32_t)s.config.size();
  e->started = true;
  return MP4_OK;
}

uint32_t mp4_engine_next_filesize(MP4_OUT_ENGINE* e, uint32_t bytes) {
  if (e == nullptr) return 0;
  // Upper estimate if one more sample of this size is added, summed in 64 bits so it cannot wrap
  // before the cap. With 32 bytes written, one stream, no configuration and no samples, 1000 bytes
  // give 32 + 1000 + 1024 + 20 + 512 = 2588.
  uint64_t n = (uint64_t)e->written + bytes + kHeaderReserve + e->config_bytes +
               (uint64_t)(e->samples + 1) * kPerSample + e->streams.size() * 512;
  return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)n;
}

uint32_t mp4_engine_output_size(MP4_OUT_ENGINE* e) { return e != nullptr ? e->written : 0; }

int mp4_engine_output_data(MP4_OUT_ENGINE* e, int stream_no, uint32_t key, uint32_t time_ms,
                           uint32_t bytes, const uint8_t* data, uint8_t) {
  if (e == nullptr || !e->started || e->failed || stream_no < 0 ||
      (size_t)stream_no >= e->streams.size() || (data == nullptr && bytes > 0))
    return MP4_ERR;
  OutStream& s = e->streams[stream_no];
  std::vector<uint8_t> converted;
  // H.264 access units come with start codes; the file holds NAL lengths.
  if (s.d.codec == kCodeH264 && StartsWithStartCode(data, bytes)) {
    for (auto& n : SplitNals(data, bytes)) {
      // A four-byte big-endian length replaces each start code: 00 00 00 01 65 88 becomes 00 00 00
      // 02 65 88. The size recorded in the entry is that of the converted data.
      for (int i = 3; i >= 0; --i) converted.push_back((uint8_t)(n.second >> (8 * i)));
      converted.insert(converted.end(), n.first, n.first + n.second);
    }
    data = converted.data();
    bytes = (uint32_t)converted.size();
  }
  // Keeps sample offsets within a signed 32-bit value. Nothing has been written at this point, so
  // the engine stays usable after this error.
  if ((uint64_t)e->written + bytes > 0x7FFFFFFFu) return MP4_ERR;
  if (bytes > 0 && (uint32_t)Write(e->file, data, bytes) != bytes) {
    e->failed = true;
    return MP4_IOERR;
  }
  e->written += bytes;
  Entry en{(uint8_t)stream_no, (uint8_t)(key ? 1 : 0), bytes, time_ms};
  bool stored = false;
  // Going back to the table after a spill would break the write order that offsets are computed
  // from.
  if (e->table != nullptr && e->spill.empty()) {
    uint8_t raw[kEntryBytes] = {en.stream, en.key, 0, 0};
    for (int i = 0; i < 4; ++i) {
      raw[4 + i] = (uint8_t)(en.size >> (24 - 8 * i));
      raw[8 + i] = (uint8_t)(en.time_ms >> (24 - 8 * i));
    }
    // A short write is no error here: the entry goes to memory instead, and the partial row is not
    // counted, so LoadEntries does not read it.
    stored = Write(e->table, raw, kEntryBytes) == (int32_t)kEntryBytes;
    if (stored) ++e->table_entries;
  }
  if (!stored) {
    try {
      e->spill.push_back(en);
    } catch (const std::bad_alloc&) {
      // The sample's bytes are already in the file but its size is lost, so every later offset
      // would be wrong.
      e->failed = true;
      return MP4_NOMEM;
    }
  }
  ++s.samples;
  ++e->samples;
  return MP4_OK;
}

namespace {

bool LoadEntries(MP4_OUT_ENGINE* e, std::vector<Entry>* all) {
  all->reserve(e->table_entries + e->spill.size());
  if (e->table_entries > 0) {
    // Rows are expected from position 0 of the table stream, which therefore has to be readable
    // and seekable as well as writable.
    if (Seek(e->table, 0, 0) != 0) return false;
    uint8_t raw[kEntryBytes];
    for (uint32_t i = 0; i < e->table_entries; ++i) {
      if (Read(e->table, raw, kEntryBytes) != (int32_t)kEntryBytes) return false;
      all->push_back(Entry{raw[0], raw[1], Be32(raw + 4), Be32(raw + 8)});
    }
  }
  // Table rows first, then the spilled ones, restores the order in which the samples were written.
  all->insert(all->end(), e->spill.begin(), e->spill.end());
  return true;
}

struct TrackRows {
  // Parallel lists with one element per sample of the track; times are in milliseconds.
  std::vector<uint32_t> sizes, offsets, times;
  std::vector<uint32_t> keys;  // sample numbers from 1
};

void WriteTrack(Box& x, uint16_t id, const OutStream& s, const TrackRows& r, uint32_t* durOut) {
  size_t n = r.sizes.size();
  std::vector<uint32_t> deltas(n, 0);
  // A sample lasts until the next one starts, or 0 if time runs backwards. The last has no
  // successor and repeats the previous duration: times 0, 20, 60 give 20, 40, 40 and a total of
  // 100. A lone sample gets 0.
  for (size_t i = 0; i + 1 < n; ++i)
    deltas[i] = r.times[i + 1] > r.times[i] ? r.times[i + 1] - r.times[i] : 0;
  if (n > 1) deltas[n - 1] = deltas[n - 2];
  uint32_t dur = 0;
  for (uint32_t d : deltas) dur += d;
  *durOut = dur;
  bool video = s.d.kind == MP4_OUT_VIDEO;
  bool text = s.d.kind == MP4_OUT_TEXT;

  size_t trak = x.Begin(MP4_FOURCC("trak"));
  // Flags 7: track enabled, used in the movie and in its preview.
  size_t tkhd = x.BeginFull(MP4_FOURCC("tkhd"), 7);
  x.U32(0);
  x.U32(0);
  x.U32(id);
  x.U32(0);
  x.U32(dur);
  x.Zeros(8);
  x.U16(0);
  x.U16(0);
  x.U16(video || text ? 0 : 0x0100);
  x.U16(0);
  x.Matrix();
  x.U32(video ? (uint32_t)s.d.width << 16 : 0);
  x.U32(video ? (uint32_t)s.d.height << 16 : 0);
  x.End(tkhd);
  size_t mdia = x.Begin(MP4_FOURCC("mdia"));
  size_t mdhd = x.BeginFull(MP4_FOURCC("mdhd"), 0);
  x.U32(0);
  x.U32(0);
  // 1000 units per second, so millisecond times are stored unscaled. The movie header uses the
  // same scale, which lets dur serve both.
  x.U32(1000);
  x.U32(dur);
  x.U16(0x55C4);  // "und"
  x.U16(0);
  x.End(mdhd);
  size_t hdlr = x.BeginFull(MP4_FOURCC("hdlr"), 0);
  x.U32(0);
  x.U32(video ? MP4_FOURCC("vide") : text ? MP4_FOURCC("text") : MP4_FOURCC("soun"));
  x.Zeros(12);
  // The handler name: the override the caller gave, else the kind.
  char name[5] = {};
  uint32_t h = s.d.handler;
  // Unpacks four characters, high byte first; the fifth array element stays zero and ends the
  // string.
  if (h != 0)
    for (int i = 0; i < 4; ++i) name[i] = (char)(h >> (24 - 8 * i));
  const char* label = h != 0  ? name
                      : video ? "VideoHandler"
                      : text  ? "TextHandler"
                              : "SoundHandler";
  x.Bytes(reinterpret_cast<const uint8_t*>(label), std::strlen(label) + 1);
  x.End(hdlr);
  size_t minf = x.Begin(MP4_FOURCC("minf"));
  if (video) {
    size_t v = x.BeginFull(MP4_FOURCC("vmhd"), 1);
    x.Zeros(8);
    x.End(v);
  } else if (text) {
    size_t v = x.BeginFull(MP4_FOURCC("nmhd"), 0);
    x.End(v);
  } else {
    size_t v = x.BeginFull(MP4_FOURCC("smhd"), 0);
    x.U32(0);
    x.End(v);
  }
  size_t dinf = x.Begin(MP4_FOURCC("dinf"));
  size_t dref = x.BeginFull(MP4_FOURCC("dref"), 0);
  x.U32(1);
  // Flag 1 says the media is in this same file, so no address follows.
  size_t url = x.BeginFull(MP4_FOURCC("url "), 1);
  x.End(url);
  x.End(dref);
  x.End(dinf);
  size_t stbl = x.Begin(MP4_FOURCC("stbl"));
  size_t stsd = x.BeginFull(MP4_FOURCC("stsd"), 0);
  x.U32(1);
  WriteSampleEntry(x, id, s);
  x.End(stsd);
  size_t stts = x.BeginFull(MP4_FOURCC("stts"), 0);
  size_t countAt = x.b.size();
  x.U32(0);
  uint32_t runs = 0;
  // Equal neighbouring durations share one row: 20, 40, 40 becomes (1, 20) and (2, 40). The row
  // count is known only afterwards and is patched in at countAt.
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && deltas[j] == deltas[i]) ++j;
    x.U32((uint32_t)(j - i));
    x.U32(deltas[i]);
    ++runs;
    i = j;
  }
  for (int i = 0; i < 4; ++i) x.b[countAt + i] = (uint8_t)(runs >> (24 - 8 * i));
  x.End(stts);
  // A missing stss box means that every sample is a sync sample, so it is written only if some are
  // not. With samples but no keys, an empty list says that none is.
  if (r.keys.size() < n) {
    size_t stss = x.BeginFull(MP4_FOURCC("stss"), 0);
    x.U32((uint32_t)r.keys.size());
    for (uint32_t k : r.keys) x.U32(k);
    x.End(stss);
  }
  size_t stsc = x.BeginFull(MP4_FOURCC("stsc"), 0);
  // Every sample is its own chunk, so one row covers the whole track and stco needs one offset per
  // sample.
  x.U32(n ? 1 : 0);
  if (n) {
    x.U32(1);
    x.U32(1);
    x.U32(1);
  }
  x.End(stsc);
  size_t stsz = x.BeginFull(MP4_FOURCC("stsz"), 0);
  // A common size of 0 announces the individual sizes that follow.
  x.U32(0);
  x.U32((uint32_t)n);
  for (uint32_t v : r.sizes) x.U32(v);
  x.End(stsz);
  size_t stco = x.BeginFull(MP4_FOURCC("stco"), 0);
  x.U32((uint32_t)n);
  for (uint32_t v : r.offsets) x.U32(v);
  x.End(stco);
  x.End(stbl);
  x.End(minf);
  x.End(mdia);
  x.End(trak);
}

}  // namespace

int mp4_engine_create_file(MP4_OUT_ENGINE* e, uint32_t) {
  if (e == nullptr || !e->started || e->failed) return MP4_ERR;
  std::vector<Entry> all;
  std::vector<TrackRows> rows(e->streams.size());
  try {
    if (!LoadEntries(e, &all)) return MP4_IOERR;
    // Skips the mdat header. The offset runs across all streams because their samples are
    // interleaved: sizes 100 and 50 start at 32 and 132, whichever tracks they belong to.
    uint32_t off = e->mdat_pos + 8;
    for (const Entry& en : all) {
      TrackRows& r = rows[en.stream];
      r.sizes.push_back(en.size);
      r.offsets.push_back(off);
      r.times.push_back(en.time_ms);
      // Taken after the size is appended, so the first sample is number 1.
      if (en.key) r.keys.push_back((uint32_t)r.sizes.size());
      off += en.size;
    }
  } catch (const std::bad_alloc&) {
    return MP4_NOMEM;
  }
  Box x;
  size_t moov = x.Begin(MP4_FOURCC("moov"));
  size_t mvhd = x.BeginFull(MP4_FOURCC("mvhd"), 0);
  x.U32(0);
  x.U32(0);
  x.U32(1000);
  // Remembered because the duration is known only after all tracks are written. nextAt below is
  // computed from it, so the fields from here to the next track number must keep their sizes.
  size_t durAt = x.b.size();
  x.U32(0);
  x.U32(0x00010000);
  x.U16(0x0100);
  x.Zeros(10);
  x.Matrix();
  x.Zeros(24);
  x.U32((uint32_t)e->streams.size() + 1);
  x.End(mvhd);
  uint32_t movieDur = 0;
  uint16_t id = 0;
  for (size_t i = 0; i < e->streams.size(); ++i) {
    const OutStream& s = e->streams[i];
    // Skipping before ++id keeps track numbers consecutive. Bytes of such a stream were already
    // counted in the offsets above, so other tracks stay correct.
    if (s.d.codec == kCodeMidi) continue;  // described to the engine, never stored
    uint32_t dur = 0;
    WriteTrack(x, ++id, s, rows[i], &dur);
    if (dur > movieDur) movieDur = dur;
  }
  for (int i = 0; i < 4; ++i) x.b[durAt + i] = (uint8_t)(movieDur >> (24 - 8 * i));
  // The next track number follows the tracks written.
  size_t nextAt = durAt + 4 + 4 + 2 + 10 + 36 + 24;
  for (int i = 0; i < 4; ++i) x.b[nextAt + i] = (uint8_t)((uint32_t)(id + 1) >> (24 - 8 * i));
  x.End(moov);

  // Covers the 8-byte header plus all sample data. It has to be taken before written grows by the
  // movie header.
  uint32_t mdatSize = e->written - e->mdat_pos;
  uint8_t sz[4] = {(uint8_t)(mdatSize >> 24), (uint8_t)(mdatSize >> 16), (uint8_t)(mdatSize >> 8),
                   (uint8_t)mdatSize};
  // Fills in the size left at zero by mp4_engine_start_output, then returns to the end so that the
  // movie header follows the media data.
  if (Seek(e->file, (int32_t)e->mdat_pos, 0) != 0 || Write(e->file, sz, 4) != 4 ||
      Seek(e->file, 0, 2) != 0)
    return MP4_IOERR;
  if ((uint32_t)Write(e->file, x.b.data(), (uint32_t)x.b.size()) != x.b.size()) return MP4_IOERR;
  e->written += (uint32_t)x.b.size();
  // From here on mp4_engine_output_data and a second mp4_engine_create_file return MP4_ERR.
  e->started = false;
  return MP4_OK;
}

// Null is accepted, as delete ignores it. Freeing does not finish the file; without
// mp4_engine_create_file it has no movie header.
void mp4_free_output_engine(MP4_OUT_ENGINE* e) { delete e; }
