// The ringtone formats (audio_ringtone.h): the standard MIDI file reader
// that measures a file's play time over its tempo map, and the converters
// of Nokia Smart Messaging ringing tones and iMelody texts into standard
// MIDI files.
//
// The converters run twice over their input: a first pass measures the
// file (and the loudest volume of an iMelody), the second writes it into a
// platform heap block of that size.
//
// Relies on the platform heap (audio_mem_alloc).
#include "audio_ringtone.h"

#include <cstring>

#include "audio_device.h"

namespace {

UInt32 Be16(const UInt8* p) { return UInt32(p[0]) << 8 | p[1]; }
UInt32 Be32(const UInt8* p) { return Be16(p) << 16 | Be16(p + 2); }

// ---- The standard MIDI file reader ---------------------------------------------------------

constexpr UInt32 kDefaultTempo = 500000;  // microseconds per quarter note

struct tag_track {
  const UInt8* data;
  UInt32 left;    // bytes left
  UInt32 length;  // the chunk's length
  UInt32 ticks;   // when the next event falls due
  UInt8 running;  // running status
  UInt8 flags;    // bit 0: ended
};

struct TempoEntry {
  UInt32 tick;
  UInt32 elapsedMs;
  UInt32 tempo;
};

struct tag_smf {
  const UInt8* image;
  UInt32 size;
  UInt32 format;
  UInt32 trackCount;
  UInt32 division;
  UInt32 ticks;
  UInt32 totalTicks;
  UInt32 flags;  // bit 0: every track ended
  TempoEntry* tempo;
  UInt32 tempoCount;
  UInt32 tempoRoom;
  tag_track* tracks;
};

enum ParseResult : UInt32 { PARSE_OK = 0, PARSE_MALFORMED = 1, PARSE_NO_MEMORY = 2 };

bool ReadVlq(tag_track* t, UInt32* value) {
  UInt32 v = 0;
  for (int i = 0; i < 4; ++i) {
    if (t->left == 0) return false;
    const UInt8 b = *t->data++;
    --t->left;
    v = v << 7 | (b & 0x7F);
    if ((b & 0x80) == 0) {
      *value = v;
      return true;
    }
  }
  return false;
}

bool Skip(tag_track* t, UInt32 n) {
  if (n > t->left) return false;
  t->data += n;
  t->left -= n;
  return true;
}

UInt32 MsOf(UInt32 ticks, UInt32 tempo, UInt32 division) {
  return UInt32(uint64_t(ticks) * tempo / division / 1000);
}

UInt32 AddTempo(tag_smf* s, UInt32 tick, UInt32 tempo) {
  if (s->tempoCount == s->tempoRoom) {
    const UInt32 room = s->tempoRoom + 16;
    TempoEntry* grown = static_cast<TempoEntry*>(audio_mem_alloc(room * sizeof(TempoEntry)));
    if (grown == nullptr) return PARSE_NO_MEMORY;
    if (s->tempo != nullptr) {
      std::memcpy(grown, s->tempo, s->tempoCount * sizeof(TempoEntry));
      audio_mem_free(s->tempo);
    }
    s->tempo = grown;
    s->tempoRoom = room;
  }
  UInt32 elapsed = 0;
  if (s->tempoCount > 0) {
    const TempoEntry& last = s->tempo[s->tempoCount - 1];
    elapsed = last.elapsedMs + MsOf(tick - last.tick, last.tempo, s->division);
  }
  s->tempo[s->tempoCount++] = TempoEntry{tick, elapsed, tempo};
  return PARSE_OK;
}

// Reads the next event of a track; *ended when the track's end was read.
UInt32 GetNextEvent(tag_smf* s, tag_track* t) {
  if (t->left == 0) return PARSE_MALFORMED;
  UInt8 status = *t->data;
  if (status & 0x80) {
    Skip(t, 1);
  } else {
    if (t->running == 0) return PARSE_MALFORMED;
    status = t->running;
  }
  if (status >= 0x80 && status <= 0xEF) {
    t->running = status;
    const UInt32 hi = status >> 4;
    const UInt32 data = hi == 0xC || hi == 0xD ? 1 : 2;
    // With running status the status byte was not in the data.
    return Skip(t, data) ? PARSE_OK : PARSE_MALFORMED;
  }
  if (status == 0xFF) {
    if (t->left == 0) return PARSE_MALFORMED;
    const UInt8 type = *t->data;
    Skip(t, 1);
    UInt32 length = 0;
    if (!ReadVlq(t, &length) || length > t->left) return PARSE_MALFORMED;
    if (type == 0x2F) {
      t->flags |= 1;
      return Skip(t, length) ? PARSE_OK : PARSE_MALFORMED;
    }
    if (type == 0x51) {
      if (length != 3) return PARSE_MALFORMED;
      const UInt32 tempo = UInt32(t->data[0]) << 16 | UInt32(t->data[1]) << 8 | t->data[2];
      if (s->tempoCount == 0 && t->ticks > 0) {
        const UInt32 r = AddTempo(s, 0, kDefaultTempo);
        if (r != PARSE_OK) return r;
      }
      const UInt32 r = AddTempo(s, t->ticks, tempo);
      if (r != PARSE_OK) return r;
    }
    return Skip(t, length) ? PARSE_OK : PARSE_MALFORMED;
  }
  if (status == 0xF0 || status == 0xF7) {
    UInt32 length = 0;
    if (!ReadVlq(t, &length)) return PARSE_MALFORMED;
    return Skip(t, length) ? PARSE_OK : PARSE_MALFORMED;
  }
  return PARSE_MALFORMED;
}

// Reads each track's next delta; false when malformed.
bool ReadDelta(tag_track* t) {
  if (t->flags & 1) return true;
  if (t->left == 0) {
    t->flags |= 1;  // a track that ends without its end event
    return true;
  }
  UInt32 delta = 0;
  if (!ReadVlq(t, &delta)) return false;
  t->ticks += delta;
  return true;
}

UInt32 ParseFile(tag_smf* s, UInt32 headerEnd, UInt32* ms) {
  UInt32 fps = 0, tpf = 0;
  if (s->division & 0x8000) {
    const Int8 frames = Int8(s->division >> 8);
    switch (frames) {
      case -30:
      case -29:
        fps = 30;
        break;
      case -25:
        fps = 25;
        break;
      case -24:
        fps = 24;
        break;
      default:
        return PARSE_MALFORMED;
    }
    tpf = s->division & 0xFF;
    if (tpf == 0) return PARSE_MALFORMED;
  } else if (s->division == 0) {
    return PARSE_MALFORMED;
  }
  UInt32 pos = headerEnd;
  for (UInt32 i = 0; i < s->trackCount; ++i) {
    if (pos + 8 > s->size || std::memcmp(s->image + pos, "MTrk", 4) != 0) return PARSE_MALFORMED;
    const UInt32 length = Be32(s->image + pos + 4);
    if (length > s->size - pos - 8) return PARSE_MALFORMED;
    s->tracks[i] = tag_track{s->image + pos + 8, length, length, 0, 0, 0};
    pos += 8 + length;
    if (!ReadDelta(&s->tracks[i])) return PARSE_MALFORMED;
  }
  // Events in time order across the tracks: the earliest due goes first.
  for (;;) {
    tag_track* next = nullptr;
    for (UInt32 i = 0; i < s->trackCount; ++i) {
      tag_track* t = &s->tracks[i];
      if (!(t->flags & 1) && (next == nullptr || t->ticks < next->ticks)) next = t;
    }
    if (next == nullptr) break;
    s->ticks = next->ticks;
    if (s->ticks > s->totalTicks) s->totalTicks = s->ticks;
    const UInt32 r = GetNextEvent(s, next);
    if (r != PARSE_OK) return r;
    if (!ReadDelta(next)) return PARSE_MALFORMED;
  }
  s->flags |= 1;
  if (fps != 0) {
    *ms = UInt32(uint64_t(s->totalTicks) * 1000 / tpf / fps);
  } else if (s->tempoCount == 0) {
    *ms = MsOf(s->totalTicks, kDefaultTempo, s->division);
  } else {
    const TempoEntry& last = s->tempo[s->tempoCount - 1];
    *ms = last.elapsedMs + MsOf(s->totalTicks - last.tick, last.tempo, s->division);
  }
  return PARSE_OK;
}

// ---- MIDI writer ----------------------------------------------------------------------------

// Writes (or, without a buffer, only counts) a generated MIDI file: each
// event followed by the delta time to the next.
class MidiWriter {
 public:
  explicit MidiWriter(UInt8* out) : out_(out) {}
  UInt32 Size() const { return n_; }

  void Byte(UInt8 b) {
    if (out_ != nullptr) out_[n_] = b;
    ++n_;
  }
  void Bytes(const UInt8* p, UInt32 k) {
    for (UInt32 i = 0; i < k; ++i) Byte(p[i]);
  }
  void Vlq(UInt32 v) {
    UInt8 tmp[4];
    int k = 0;
    tmp[k++] = UInt8(v & 0x7F);
    while ((v >>= 7) != 0 && k < 4) tmp[k++] = UInt8(0x80 | (v & 0x7F));
    while (k > 0) Byte(tmp[--k]);
  }
  void Header() {
    static const UInt8 kHeader[] = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                    1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 0};
    Bytes(kHeader, sizeof kHeader);
    trackStart_ = n_;
    Vlq(0);  // the first delta
  }
  void Tempo(UInt32 microseconds) {
    const UInt8 e[] = {
        0xFF, 0x51, 0x03, UInt8(microseconds >> 16), UInt8(microseconds >> 8), UInt8(microseconds)};
    Bytes(e, sizeof e);
    running_ = false;
  }
  void Program(UInt8 instrument) {
    Byte(0xC0);
    Byte(instrument & 0x7F);
    running_ = false;
  }
  void Volume(UInt32 value) {
    Byte(0xB0);
    Byte(0x07);
    Byte(UInt8(value & 0x7F));
    running_ = false;
  }
  void Note(UInt8 note, UInt8 velocity) {
    if (!running_) Byte(0x90);
    running_ = true;
    Byte(note & 0x7F);
    Byte(velocity & 0x7F);
  }
  // Ends the running status: the next note writes its status byte.
  void BreakRunning() { running_ = false; }
  // Ends the track and writes its length.
  void End() {
    static const UInt8 kEnd[] = {0xFF, 0x2F, 0x00};
    Bytes(kEnd, sizeof kEnd);
    const UInt32 length = n_ - trackStart_;
    if (out_ != nullptr)
      for (int i = 0; i < 4; ++i) out_[trackStart_ - 4 + UInt32(i)] = UInt8(length >> (24 - 8 * i));
  }
  UInt8* Data() const { return out_; }

 private:
  UInt8* out_;
  UInt32 n_ = 0;
  UInt32 trackStart_ = 0;
  bool running_ = false;
};

// A note split by its style into a sounding and a silent part.
void StyledNote(MidiWriter* w, UInt8 note, UInt8 velocity, UInt32 ticks, UInt32 style,
                UInt32 extraSilence) {
  UInt32 sound = ticks;
  if (style == 0) sound = ticks * 20 / 21;  // natural
  if (style == 2) sound = ticks / 2;        // staccato
  w->Note(note, velocity);
  w->Vlq(sound);
  w->Note(note, 0);
  w->Vlq(ticks - sound + extraSilence);
}

// ---- Nokia Smart Messaging ------------------------------------------------------------------

constexpr UInt16 kMsPerBeat[32] = {2400, 2140, 1900, 1700, 1510, 1350, 1200, 1070, 950, 850, 760,
                                   670,  600,  540,  480,  430,  380,  340,  300,  270, 240, 210,
                                   190,  170,  150,  130,  120,  100,  90,   80,   70,  60};

class BitReader {
 public:
  BitReader(const UInt8* d, UInt32 n) : d_(d), n_(n) {}
  bool Get(UInt32 bits, UInt32* v) {
    UInt32 r = 0;
    for (UInt32 i = 0; i < bits; ++i) {
      if (pos_ >= n_ * 8) return false;
      r = r << 1 | ((d_[pos_ / 8] >> (7 - pos_ % 8)) & 1);
      ++pos_;
    }
    *v = r;
    return true;
  }
  void PutBack(UInt32 bits) { pos_ -= bits; }
  void Align() { pos_ = (pos_ + 7) / 8 * 8; }
  UInt32 BytePos() const { return pos_ / 8; }

 private:
  const UInt8* d_;
  UInt32 n_;
  UInt32 pos_ = 0;
};

constexpr int kNokiaPatterns = 4;

struct NokiaSong {
  UInt32 ms = 0;
  UInt32 scale = 1, style = 1, volume = 7, tempo = 8;
  UInt32 segmentTicks = 0;  // ticks at the current tempo not yet turned into ms
  // Stored patterns: offsets into the output and their lengths.
  bool stored[kNokiaPatterns] = {};
  UInt32 start[kNokiaPatterns] = {};
  UInt32 length[kNokiaPatterns] = {};
  UInt32 ticks[kNokiaPatterns] = {};
  UInt32 msOf[kNokiaPatterns] = {};
};

UInt32 TicksOfNokia(UInt32 d, UInt32 spec) {
  UInt32 t = d < 2 ? 96u << (2 - d) : 96u >> (d - 2);
  if (spec == 1) t = t * 3 / 2;
  if (spec == 2) t = t + t / 2 + t / 4;
  if (spec == 3) t = t * 2 / 3;
  return t;
}

void FlushSegment(NokiaSong* s, UInt32* patternMs) {
  *patternMs += s->segmentTicks * kMsPerBeat[s->tempo] / 96;
  s->segmentTicks = 0;
}

// Converts; the writer's buffer is NULL for the measuring pass. Returns the
// file size, 0 on malformed input.
UInt32 Nokia2MidiConvert(const UInt8* data, UInt32 length, UInt8 instrument, UInt8* out,
                         UInt32* durationMs) {
  if (data == nullptr || length < 2 || data[0] < 2) return 0;
  const UInt32 parts = data[0];
  BitReader r(data + 1, length - 1);
  MidiWriter w(out);
  NokiaSong s;
  bool unicode = false;
  bool opened = false;
  for (UInt32 part = 0; part < parts; ++part) {
    r.Align();
    UInt32 command;
    if (!r.Get(7, &command)) return 0;
    if (command == 0x05 || command == 0x25) continue;
    if (command == 0x22) {
      unicode = true;
      continue;
    }
    if (command != 0x1D) return 0;
    UInt32 songType;
    if (!r.Get(3, &songType)) return 0;
    if (songType == 1) {
      UInt32 titleLength, c;
      if (!r.Get(4, &titleLength)) return 0;
      for (UInt32 i = 0; i < titleLength; ++i)
        if (!r.Get(unicode ? 16 : 8, &c)) return 0;
    } else if (songType != 2) {
      return 0;
    }
    UInt32 patterns;
    if (!r.Get(8, &patterns)) return 0;
    if (!opened) {
      w.Header();
      w.Tempo(kMsPerBeat[s.tempo] * 1000);
      w.Vlq(0);
      w.Program(instrument);
      w.Vlq(0);
      w.Volume(s.volume * 8);
      w.Vlq(0);
      opened = true;
    }
    for (UInt32 p = 0; p < patterns; ++p) {
      UInt32 headerId, id, loop, count;
      if (!r.Get(3, &headerId) || headerId != 0 || !r.Get(2, &id) || !r.Get(4, &loop) ||
          !r.Get(8, &count))
        return 0;
      UInt32 patternMs = 0;
      UInt32 start = w.Size();
      UInt32 patternTicks = 0;
      if (count == 0) {
        // The pattern stored under that id again.
        if (!s.stored[id]) return 0;
        for (UInt32 k = 0; k <= loop; ++k) {
          for (UInt32 b = 0; b < s.length[id]; ++b)
            w.Byte(out != nullptr ? out[s.start[id] + b] : 0);
          s.ms += s.msOf[id];
        }
        continue;
      }
      // A pattern starts with its status byte so that its copies stand alone.
      w.BreakRunning();
      for (UInt32 i = 0; i < count; ++i) {
        UInt32 instruction;
        if (!r.Get(3, &instruction)) return 0;
        if (instruction == 0) {
          r.PutBack(3);
          break;
        }
        UInt32 v, d, spec;
        switch (instruction) {
          case 1: {
            if (!r.Get(4, &v) || !r.Get(3, &d) || !r.Get(2, &spec)) return 0;
            const UInt32 ticks = TicksOfNokia(d, spec);
            if (v == 0)
              StyledNote(&w, 0, 0, ticks, s.style, 0);
            else
              StyledNote(&w, UInt8(v + s.scale * 12 + 47), 64, ticks, s.style, 0);
            s.segmentTicks += ticks;
            patternTicks += ticks;
            break;
          }
          case 2:
            if (!r.Get(2, &v)) return 0;
            s.scale = v;
            break;
          case 3:
            if (!r.Get(2, &v)) return 0;
            s.style = v == 0 ? 0 : v == 2 ? 2 : 1;
            break;
          case 4:
            if (!r.Get(5, &v)) return 0;
            if (v != s.tempo) {
              FlushSegment(&s, &patternMs);
              s.tempo = v;
              w.Tempo(kMsPerBeat[v] * 1000);
              w.Vlq(0);
            }
            break;
          case 5:
            if (!r.Get(4, &v)) return 0;
            if (v != s.volume) {
              s.volume = v;
              w.Volume(v * 8);
              w.Vlq(0);
            }
            break;
          default:
            return 0;
        }
      }
      FlushSegment(&s, &patternMs);
      const UInt32 end = w.Size();
      s.stored[id] = true;
      s.start[id] = start;
      s.length[id] = end - start;
      s.ticks[id] = patternTicks;
      s.msOf[id] = patternMs;
      s.ms += patternMs;
      for (UInt32 k = 0; k < loop; ++k) {
        for (UInt32 b = start; b < end; ++b) w.Byte(out != nullptr ? out[b] : 0);
        s.ms += patternMs;
      }
    }
  }
  if (!opened) return 0;
  // The command parts end with one zero byte.
  r.Align();
  UInt32 zero;
  if (!r.Get(8, &zero) || zero != 0) return 0;
  w.End();
  if (durationMs != nullptr) *durationMs = s.ms;
  return w.Size();
}

// ---- iMelody ---------------------------------------------------------------------------------

constexpr UInt8 kNoteBase[7] = {9, 11, 0, 2, 4, 5, 7};  // a to g

struct IMelodyHeader {
  bool begin = false;
  UInt32 beat = 120;
  UInt32 style = 0;
  Int32 volume = 14;
  UInt32 melody = 0;  // offset of the melody text
};

bool StartsWith(const UInt8* p, UInt32 n, const char* text) {
  const UInt32 k = UInt32(std::strlen(text));
  return n >= k && std::memcmp(p, text, k) == 0;
}

UInt32 ReadDecimal(const UInt8* p, UInt32 n, UInt32* used) {
  UInt32 v = 0, i = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9' && i < 9) v = v * 10 + UInt32(p[i++] - '0');
  *used = i;
  return v;
}

// A volume text: "+", "-" or a decimal, after an optional "V" or "v".
Int32 ParseVolume(const UInt8* p, UInt32 n, Int32 current, UInt32* used) {
  UInt32 i = 0;
  if (i < n && (p[i] == 'V' || p[i] == 'v')) ++i;
  if (i < n && p[i] == '+') {
    *used = i + 1;
    return current < 15 ? current + 1 : 15;
  }
  if (i < n && p[i] == '-') {
    *used = i + 1;
    return current > 0 ? current - 1 : 0;
  }
  UInt32 k = 0;
  const UInt32 v = ReadDecimal(p + i, n - i, &k);
  *used = i + k;
  return k == 0 ? current : Int32(v);
}

bool Check_Header(const UInt8* d, UInt32 n, IMelodyHeader* h) {
  UInt32 pos = 0;
  while (pos < n) {
    UInt32 end = pos;
    while (end < n && d[end] != '\n') ++end;
    UInt32 len = end - pos;
    if (len > 0 && d[pos + len - 1] == '\r') --len;
    const UInt8* line = d + pos;
    UInt32 used = 0;
    if (StartsWith(line, len, "MELODY:")) {
      h->melody = pos + 7;
      return true;
    }
    if (StartsWith(line, len, "BEGIN:IMELODY")) {
      h->begin = true;
    } else if (StartsWith(line, len, "BEAT:")) {
      const UInt32 beat = ReadDecimal(line + 5, len - 5, &used);
      if (used > 0 && beat > 0) h->beat = beat;
    } else if (StartsWith(line, len, "STYLE:")) {
      UInt32 i = 6;
      if (i < len && (line[i] == 'S' || line[i] == 's')) ++i;
      const UInt32 style = i < len ? UInt32(line[i] - '0') : 0;
      h->style = style <= 2 ? style : 0;
    } else if (StartsWith(line, len, "VOLUME:")) {
      h->volume = ParseVolume(line + 7, len - 7, h->volume, &used);
    } else if (!(StartsWith(line, len, "VERSION:1.0") || StartsWith(line, len, "VERSION:1.1") ||
                 StartsWith(line, len, "VERSION:1.2") || StartsWith(line, len, "FORMAT:CLASS1.0") ||
                 StartsWith(line, len, "NAME:") || StartsWith(line, len, "COMPOSER:") ||
                 StartsWith(line, len, "COPYRIGHT:") || len == 0)) {
      return false;
    }
    pos = end + 1;
  }
  return false;
}

UInt32 TicksOfIMelody(const UInt8* d, UInt32 n, UInt32* pos) {
  UInt32 k = 2;
  if (*pos < n && d[*pos] >= '0' && d[*pos] <= '5') k = UInt32(d[(*pos)++] - '0');
  UInt32 t = 12u << (5 - k);
  if (*pos < n) {
    if (d[*pos] == '.') {
      t = t * 3 / 2;
      ++*pos;
    } else if (d[*pos] == ':') {
      t = t * 7 / 4;
      ++*pos;
    } else if (d[*pos] == ';') {
      t = t * 2 / 3;
      ++*pos;
    }
  }
  return t;
}

constexpr UInt32 kMaxRepeats = 16;  // the largest repeat count

// One pass over the melody. Returns false on malformed text; counts the
// ticks and the loudest volume; writes through `w`.
bool IMelodyPass(const UInt8* d, UInt32 n, UInt32 start, UInt32 style, Int32 volume, Int32 boost,
                 MidiWriter* w, UInt32* ticks, Int32* loudest) {
  static const char* const kEffects[] = {"ledon",  "ledoff",  "vibeon", "vibeoff",
                                         "backon", "backoff", "ledON",  "ledOFF",
                                         "vibeON", "vibeOFF", "backON", "backOFF"};
  Int32 counter = -1;
  UInt32 repeatStart = 0;
  bool haveRepeat = false;
  // A jump back is taken only over a block that read its count since the
  // mark (only the count lowers the counter, so a block without one would
  // repeat for ever), and at most kMaxRepeats times for one mark (counts
  // within a block that bring the counter to -1 read a new count, which
  // may never let it reach 0).
  bool countInBlock = false;
  UInt32 jumps = 0;
  Int32 accidental = 0;
  Int32 octave = -1;
  Int32 vol = volume;
  *loudest = vol;
  *ticks = 0;
  UInt32 pos = start;
  while (pos < n) {
    const UInt8 c = d[pos];
    bool effect = false;
    for (const char* e : kEffects) {
      if (StartsWith(d + pos, n - pos, e)) {
        pos += UInt32(std::strlen(e));
        effect = true;
        break;
      }
    }
    if (effect) continue;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos;
    } else if (c == '#') {
      accidental = 1;
      ++pos;
    } else if (c == '&') {
      accidental = -1;
      ++pos;
    } else if (c == '*') {
      ++pos;
      if (pos < n && d[pos] >= '0' && d[pos] <= '9') octave = d[pos++] - '0';
    } else if (c == '(') {
      repeatStart = ++pos;
      haveRepeat = true;
      countInBlock = false;
      jumps = 0;
    } else if (c == ')') {
      ++pos;
      if (haveRepeat && counter > 0 && countInBlock && jumps < kMaxRepeats) {
        pos = repeatStart;
        countInBlock = false;
        ++jumps;
      } else {
        haveRepeat = false;
        counter = -1;  // the next block reads its own count
      }
    } else if (c == '@') {
      UInt32 used = 0;
      const UInt32 count = ReadDecimal(d + pos + 1, n - pos - 1, &used);
      pos += 1 + used;
      countInBlock = true;
      if (counter == -1)
        counter = Int32(count > kMaxRepeats ? kMaxRepeats : count);
      else
        --counter;
    } else if (c == 'V') {
      UInt32 used = 0;
      vol = ParseVolume(d + pos, n - pos, vol, &used);
      pos += used == 0 ? 1 : used;
      if (vol > *loudest) *loudest = vol;
      Int32 v = vol + boost;
      if (v > 15) v = 15;
      if (w != nullptr) {
        w->Volume(UInt32(v * 8) & 0x7F);
        w->Vlq(0);
      }
    } else if (c == 'E') {
      if (!StartsWith(d + pos + 1, n - pos - 1, "ND:IMELODY")) return false;
      return true;
    } else if (c >= 'a' && c <= 'g') {
      ++pos;
      const UInt32 t = TicksOfIMelody(d, n, &pos);
      UInt32 rest = 0;
      if (pos < n && d[pos] == 'r') {
        ++pos;
        rest = TicksOfIMelody(d, n, &pos);
      }
      const Int32 base = kNoteBase[c - 'a'] + accidental;
      const Int32 note = octave >= 0 ? base + 12 * octave + 24 : base + 72;
      if (w != nullptr) StyledNote(w, UInt8(note < 0 ? 0 : note), 127, t, style, rest);
      *ticks += t + rest;
      accidental = 0;
      octave = -1;
    } else if (c == 'r') {
      ++pos;
      const UInt32 t = TicksOfIMelody(d, n, &pos);
      // A rest is silence: a note of velocity 0 for the rest's length.
      if (w != nullptr) {
        w->Note(0, 0);
        w->Vlq(t);
      }
      *ticks += t;
    } else {
      ++pos;  // anything else is ignored
    }
  }
  return true;
}

// Converts an iMelody text; the writer's buffer is NULL for the measuring
// pass. Returns the file size, 0 on failure.
UInt32 IMelodyConvert(const UInt8* d, UInt32 n, UInt8 instrument, UInt8* out, UInt32* ms) {
  IMelodyHeader h;
  if (d == nullptr || !Check_Header(d, n, &h)) return 0;
  // A text that begins with the begin line must have the end line.
  bool haveEnd = false;
  for (UInt32 i = h.melody; i + 11 <= n; ++i)
    if (std::memcmp(d + i, "END:IMELODY", 11) == 0) haveEnd = true;
  if (h.begin && !haveEnd) return 0;
  UInt32 ticks = 0;
  Int32 loudest = 0;
  if (!IMelodyPass(d, n, h.melody, h.style, h.volume, 0, nullptr, &ticks, &loudest)) return 0;
  Int32 boost = 15 - loudest;
  if (boost < 0) boost = 0;
  MidiWriter w(out);
  w.Header();
  w.Tempo(60000000 / h.beat);
  w.Vlq(0);
  w.Program(instrument);
  w.Vlq(0);
  Int32 v = h.volume + boost;
  w.Volume(UInt32((v > 15 ? 15 : v) * 8));
  w.Vlq(0);
  if (!IMelodyPass(d, n, h.melody, h.style, h.volume, boost, &w, &ticks, &loudest)) return 0;
  w.End();
  if (ms != nullptr) *ms = UInt32(uint64_t(ticks) * 625 / h.beat);
  return w.Size();
}

typedef UInt32 (*Converter)(const UInt8*, UInt32, UInt8, UInt8*, UInt32*);

// A converter's measuring pass for the play time only: 1 when it converts.
UInt32 ConvertedTime(Converter convert, const UInt8* data, UInt32 length, UInt32* ms) {
  UInt32 d = 0;
  if (convert(data, length, 0, nullptr, &d) == 0) return 0;
  if (ms != nullptr) *ms = d;
  return 1;
}

// Runs a converter twice: measure, then into a heap block of that size.
UInt32 ConvertToBlock(Converter convert, const UInt8* data, UInt32 length, UInt8 instrument,
                      UInt8** midi, UInt32* midiLength) {
  if (midi == nullptr || midiLength == nullptr) return 0;
  *midi = nullptr;
  *midiLength = 0;
  const UInt32 size = convert(data, length, instrument, nullptr, nullptr);
  if (size == 0) return 0;
  UInt8* block = static_cast<UInt8*>(audio_mem_alloc(size));
  if (block == nullptr) return 0;
  if (convert(data, length, instrument, block, nullptr) != size) {
    audio_mem_free(block);
    return 0;
  }
  *midi = block;
  *midiLength = size;
  return 1;
}

}  // namespace

UInt32 MidiPlayTime(const UInt8* data, UInt32 length, UInt32* ms) {
  if (data == nullptr || length < 14 || std::memcmp(data, "MThd", 4) != 0) return PARSE_MALFORMED;
  const UInt32 headerLength = Be32(data + 4);
  if (headerLength < 6 || headerLength > length - 8) return PARSE_MALFORMED;
  const UInt32 tracks = Be16(data + 10);
  tag_smf s{};
  s.image = data;
  s.size = length;
  s.format = Be16(data + 8);
  s.trackCount = tracks;
  s.division = Be16(data + 12);
  tag_track* trackRoom = static_cast<tag_track*>(audio_mem_alloc(tracks * sizeof(tag_track) + 1));
  UInt32 r = PARSE_NO_MEMORY;
  if (trackRoom != nullptr) {
    s.tracks = trackRoom;
    UInt32 result = 0;
    r = ParseFile(&s, 8 + headerLength, &result);
    if (r == PARSE_OK && ms != nullptr) *ms = result;
  }
  audio_mem_free(s.tempo);
  audio_mem_free(trackRoom);
  return r;
}

UInt32 Audio_MIDI_GetInfo(const UInt8* data, UInt32 length, UInt32* playTime) {
  if (data == nullptr || length < 4 || std::memcmp(data, "MThd", 4) != 0) return 0;
  if (playTime == nullptr) return 1;
  return MidiPlayTime(data, length, playTime) == PARSE_OK ? 1 : 0;
}

UInt32 Audio_Nokia_GetInfo(const UInt8* data, UInt32 length, UInt32* ms) {
  return ConvertedTime(Nokia2MidiConvert, data, length, ms);
}

UInt32 Audio_Nokia2Midi(const UInt8* data, UInt32 length, UInt8 instrument, UInt8** midi,
                        UInt32* midiLength) {
  return ConvertToBlock(Nokia2MidiConvert, data, length, instrument, midi, midiLength);
}

UInt32 Audio_iMelody_GetInfo(const UInt8* data, UInt32 length, UInt32* ms) {
  return ConvertedTime(IMelodyConvert, data, length, ms);
}

UInt32 Audio_iMelody2Midi(const UInt8* data, UInt32 length, UInt8 instrument, UInt8** midi,
                          UInt32* midiLength) {
  return ConvertToBlock(IMelodyConvert, data, length, instrument, midi, midiLength);
}
