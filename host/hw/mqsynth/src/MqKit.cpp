// The synthesizer kit's event side (MqKit.h): standard MIDI files read into
// a timed note list, controls, and the block parse into note-event words.
#include "mqsynth/MqKit.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint16_t kEvBlock = 0x8000;  // DSP_EV_BLOCK of the DSP's event words
// Kind codes as they go into the upper byte of an event's first word; changing one changes what
// the DSP reads.
constexpr uint8_t kNoteOn = 1, kNoteOff = 2, kAllOff = 3;
constexpr uint32_t kDlsBankSize = 453570;

// The source opened last and not yet closed: the one the synthesizer plays.
MQ_Source* gCurrent = nullptr;

// One event bound for the DSP. For a melody, sample counts from the melody's start; live events
// leave it 0, since they go out with the next parsed block.
struct NoteEvent {
  uint64_t sample;
  uint8_t kind, channel, key, velocity;
};

}  // namespace

// Settings of one control. MQ_ControlSet reaches the instance's live queue through synth, so that
// pointer must be set before a control is handed out.
struct MQ_Control {
  MQ_ControlId id = MQ_CONTROL_MIDI;
  MQ_Synth* synth = nullptr;
  MQ_Source* source = nullptr;
  int32_t value = 0, min = 0, max = 0;
  bool muted = false;
  int32_t program[16] = {};
  int32_t volume[16] = {};
};

struct MQ_Synth {
  uint32_t rate = 0, block = 0;
  MQ_Allocator allocator{};
  bool bankOpen = false, midi = false, smaf = false;
  // Filled by MQ_OP_SHORT_EVENT through any control of this instance, and emptied by the next
  // MQ_Parse that produces a block.
  std::vector<NoteEvent> live;  // real-time events for the next parse
  MQ_Control control;           // the instance's MIDI control
};

// An open melody and its play position. The events are sorted by sample, and cursor is the first
// one not yet taken, so pos and cursor must be moved back together.
struct MQ_Source {
  MQ_Synth* synth = nullptr;
  MQ_SourceKind kind = MQ_SOURCE_MIDI;
  std::vector<NoteEvent> events;
  // Both in samples at the instance's rate.
  uint64_t duration = 0, pos = 0;
  size_t cursor = 0;
  int32_t repeatsLeft = 0, repeats = 0;
  bool playing = false;
  MQ_Control controls[MQ_CONTROL_COUNT];
};

namespace {

// Big-endian cursor over a byte buffer. A read past the end yields 0 and clears ok, which stays
// cleared, so a caller can read several fields and test ok once.
struct Reader {
  const uint8_t* p;
  size_t n, at = 0;
  bool ok = true;
  uint8_t U8() {
    if (at >= n) {
      ok = false;
      return 0;
    }
    return p[at++];
  }
  uint32_t Be(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | U8();
    return v;
  }
  // Reads a MIDI variable-length number: seven bits a byte, high bit set on all but the last. The
  // bytes 81 00 give (1 << 7) | 0 = 128. A fourth byte that still has its high bit set is an
  // error.
  uint32_t Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = U8();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return v;
  }
};

// An event still timed in ticks. It is either a tempo change, which uses usPerQuarter, or a note
// event, whose sample is filled in once the tracks are merged.
struct TickEvent {
  uint64_t tick;
  int order;
  bool tempo;
  uint32_t usPerQuarter;
  NoteEvent note;
};

// Reads one track body of len bytes and appends its tempo, note and all-off events. The order
// counter runs on across the tracks, so events on the same tick keep file order after the sort.
bool ReadTrack(Reader& r, uint32_t len, int& order, std::vector<TickEvent>& out) {
  const size_t end = r.at + len;
  if (end > r.n) return false;
  uint64_t tick = 0;
  uint8_t status = 0;
  while (r.ok && r.at < end) {
    tick += r.Vlq();
    uint8_t b = r.U8();
    if (b & 0x80) {
      status = b;
      // A channel status is followed by its first data byte. With running status b already is that
      // byte, so both cases meet below with b as the first data byte.
      if (b < 0xF0) b = r.U8();
    } else if (status == 0 || status >= 0xF0) {
      return false;  // running status without a status
    }
    if (status == 0xFF) {
      const uint8_t type = r.U8();
      const uint32_t mlen = r.Vlq();
      // The length is checked before the skip, so a meta event cannot carry the reader beyond its
      // track.
      if (r.at + mlen > end) return false;
      // The three data bytes are microseconds per quarter note: 07 A1 20 is 500000, or 120 beats a
      // minute. A tempo event of another length is skipped like other meta events.
      if (type == 0x51 && mlen == 3)
        out.push_back({tick, order++, true, r.Be(3), {}});
      else
        r.at += mlen;
      if (type == 0x2F) break;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      // A length that runs past the track ends the loop and fails the position check after it.
      r.at += r.Vlq();
      continue;
    }
    const uint8_t kind = status & 0xF0, channel = status & 0x0F;
    const uint8_t d1 = b;
    // Program change and channel pressure carry one data byte; reading a second would put the rest
    // of the track out of step.
    const uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.U8();
    if (kind == 0x90 || kind == 0x80) {
      // A note-on with velocity 0 is a note-off by the MIDI standard.
      const bool on = kind == 0x90 && d2 != 0;
      out.push_back({tick, order++, false, 0, {0, on ? kNoteOn : kNoteOff, channel, d1, d2}});
    } else if (kind == 0xB0 && (d1 == 0x7B || d1 == 0x78)) {
      // Controllers 0x78 (all sound off) and 0x7B (all notes off) both become an all-off. Other
      // channel messages are read past and not kept.
      out.push_back({tick, order++, false, 0, {0, kAllOff, channel, 0, 0}});
    }
  }
  const bool ok = r.ok && r.at <= end;
  // Moves to the declared end even when End of Track came earlier, so that the next track header
  // is read from the right place.
  r.at = end;
  return ok;
}

// Turns a standard MIDI file into note events timed in samples. All tracks are collected and
// merged before any time is computed, because a tempo change in one track governs the notes of the
// others.
bool ParseSmf(const uint8_t* p, size_t n, uint32_t rate, std::vector<NoteEvent>& notes,
              uint64_t& duration) {
  Reader r{p, n};
  if (r.Be(4) != 0x4D546864u || r.Be(4) != 6) return false;  // "MThd"
  const uint32_t format = r.Be(2), tracks = r.Be(2), division = r.Be(2);
  // Bit 15 of division marks SMPTE time, which is refused; zero is refused because division is a
  // divisor below.
  if (!r.ok || format > 1 || tracks == 0 || division == 0 || (division & 0x8000)) return false;
  std::vector<TickEvent> all;
  int order = 0;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (r.Be(4) != 0x4D54726Bu) return false;  // "MTrk"
    const uint32_t len = r.Be(4);
    if (!r.ok || !ReadTrack(r, len, order, all)) return false;
  }
  std::stable_sort(all.begin(), all.end(), [](const TickEvent& a, const TickEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  // Until the first tempo event a quarter note lasts 500000 microseconds, the MIDI default.
  double us = 0, usPerTick = 500000.0 / division;
  uint64_t lastTick = 0;
  for (const TickEvent& e : all) {
    // Time elapsed since the previous event is added at the old tempo before a tempo event changes
    // it. With division 480 and the default tempo, 480 ticks add 500000 microseconds.
    us += (double)(e.tick - lastTick) * usPerTick;
    lastTick = e.tick;
    if (e.tempo) {
      usPerTick = (double)e.usPerQuarter / division;
      continue;
    }
    NoteEvent ne = e.note;
    // Rounded from the running total, not added up per event, so rounding errors do not build up.
    // At rate 44100, 500000 microseconds give sample 22050.
    ne.sample = (uint64_t)(us * rate / 1e6 + 0.5);
    notes.push_back(ne);
  }
  // The length reaches to the last event kept, tempo changes included; the tick of End of Track is
  // not recorded.
  duration = (uint64_t)(us * rate / 1e6 + 0.5);
  return true;
}

// Gives each control its links, range and default. The controls live inside the source, so
// pointers to them end with MQ_CloseSource.
void InitControls(MQ_Source* s) {
  for (int i = 0; i < MQ_CONTROL_COUNT; ++i) {
    MQ_Control& c = s->controls[i];
    c.id = (MQ_ControlId)i;
    c.synth = s->synth;
    c.source = s;
    c.min = 0;
    c.max = 100000;
    c.value = i == MQ_CONTROL_VOLUME ? 100 : i == MQ_CONTROL_RATE ? 100000 : 0;
    if (i == MQ_CONTROL_PITCH) c.min = -12000, c.max = 12000;
    for (int ch = 0; ch < 16; ++ch) c.volume[ch] = 100;
  }
}

// Appends an event as two words, or drops it whole when fewer than two are left, so a pair is
// never split. Note-on, channel 3, key 60, velocity 100 becomes 0x0103, 0x3C64.
void Emit(uint16_t* out, uint32_t maxWords, uint32_t& n, const NoteEvent& e) {
  if (n + 2 > maxWords) return;
  out[n++] = (uint16_t)((e.kind << 8) | (e.channel & 0x0F));
  out[n++] = (uint16_t)((e.key << 8) | (e.velocity & 0x7F));
}

// Blocks have one size, so that a ring refilled up to half its room holds
// the same time ahead whatever the melody.
int Pad(uint16_t* out, uint32_t maxWords, uint32_t n) {
  while (n < MQ_BLOCK_WORDS && n < maxWords) out[n++] = 0;
  return (int)n;
}

}  // namespace

uint32_t MQ_GetSize() { return (uint32_t)(sizeof(MQ_Synth) + 64); }

// Builds the instance in the caller's heap with placement new. The allocator table is copied, so
// the caller's struct need not outlive the call.
int MQ_Init(void* heap, uint32_t heapSize, uint32_t rate, uint32_t block,
            const MQ_Allocator* allocator, MQ_Synth** ppSynth) {
  if (heap == nullptr || heapSize < sizeof(MQ_Synth) || ppSynth == nullptr || rate == 0) return -1;
  MQ_Synth* s = new (heap) MQ_Synth();
  s->rate = rate;
  s->block = block;
  if (allocator != nullptr) s->allocator = *allocator;
  s->control.synth = s;
  for (int ch = 0; ch < 16; ++ch) s->control.volume[ch] = 100;
  *ppSynth = s;
  return 0;
}

// Runs the destructor only, as the memory belongs to the caller. Sources are not deleted here;
// gCurrent is cleared because a position query would otherwise follow it to the ended instance.
int MQ_Term(MQ_Synth* synth) {
  if (synth == nullptr) return -1;
  if (gCurrent != nullptr && gCurrent->synth == synth) gCurrent = nullptr;
  synth->~MQ_Synth();
  return 0;
}

// Builds the bank on the first call and returns the same storage afterwards. It holds a RIFF
// header with form type "DLS " and zeros behind it.
const uint8_t* MQ_FlashDlsBank(uint32_t* pSize) {
  static std::vector<uint8_t> bank = [] {
    std::vector<uint8_t> b(kDlsBankSize, 0);
    const uint32_t riffLen = kDlsBankSize - 8;
    std::memcpy(b.data(), "RIFF", 4);
    // RIFF sizes are little-endian and leave out the first eight bytes: 453570 - 8 = 453562 is
    // stored as BA EB 06 00.
    for (int i = 0; i < 4; ++i) b[4 + i] = (uint8_t)(riffLen >> (8 * i));
    std::memcpy(b.data() + 8, "DLS ", 4);
    return b;
  }();
  if (pSize != nullptr) *pSize = (uint32_t)bank.size();
  return bank.data();
}

// Checks the 12-byte RIFF header and sets bankOpen, which both synth creation calls require. The
// bank pointer is not kept.
int MQ_OpenDlsFromMemory(MQ_Synth* synth, const void* bank, uint32_t size) {
  const auto* p = static_cast<const uint8_t*>(bank);
  if (synth == nullptr || p == nullptr || size < 12 || std::memcmp(p, "RIFF", 4) != 0 ||
      std::memcmp(p + 8, "DLS ", 4) != 0)
    return -1;
  synth->bankOpen = true;
  return 0;
}

int MQ_SetPatchBuffer(MQ_Synth* synth, void* buffer, uint32_t size) {
  return synth != nullptr && buffer != nullptr && size > 0 ? 0 : -1;
}

int MQ_CreateMidiSynth(MQ_Synth* synth) {
  if (synth == nullptr || !synth->bankOpen) return -1;
  synth->midi = true;
  return 0;
}

int MQ_SetVelocityMapping(MQ_Synth* synth, int) { return synth != nullptr ? 0 : -1; }

int MQ_CreateSmafSynth(MQ_Synth* synth) {
  if (synth == nullptr || !synth->bankOpen) return -1;
  synth->smaf = true;
  return 0;
}

int MQ_LimitNotes(MQ_Synth* synth, int, int) { return synth != nullptr ? 0 : -1; }

// Opens and parses a melody in full, so the data is not needed after the call. The synth of the
// matching kind must have been created first. On failure the source is deleted and neither
// ppSource nor gCurrent changes.
int MQ_OpenSourceFromMemory(MQ_Synth* synth, MQ_SourceKind kind, const void* data, uint32_t size,
                            MQ_Source** ppSource) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (synth == nullptr || p == nullptr || ppSource == nullptr || size < 4) return -1;
  auto* s = new (std::nothrow) MQ_Source();
  if (s == nullptr) return -1;
  s->synth = synth;
  s->kind = kind;
  bool ok = false;
  if (kind == MQ_SOURCE_MIDI && synth->midi) {
    if (std::memcmp(p, "RIFF", 4) == 0) {
      // "RIFF" size "RMID", then chunks; the SMF lies in "data".
      size_t at = 12;
      while (size >= 12 && std::memcmp(p + 8, "RMID", 4) == 0 && at + 8 <= size) {
        const uint32_t len =
            p[at + 4] | (p[at + 5] << 8) | (p[at + 6] << 16) | ((uint32_t)p[at + 7] << 24);
        // Keeps the chunk inside the buffer; the parser and the step to the next chunk both rely
        // on it.
        if (at + 8 + (size_t)len > size) break;
        if (std::memcmp(p + at, "data", 4) == 0) {
          ok = ParseSmf(p + at + 8, len, synth->rate, s->events, s->duration);
          break;
        }
        // RIFF chunks are padded to even length: a chunk of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
      }
    } else {
      ok = ParseSmf(p, size, synth->rate, s->events, s->duration);
    }
  } else if (kind == MQ_SOURCE_SMAF && synth->smaf) {
    ok = std::memcmp(p, "MMMD", 4) == 0 && size >= 8;
  }
  if (!ok) {
    delete s;
    return -1;
  }
  InitControls(s);
  *ppSource = s;
  gCurrent = s;
  return 0;
}

int MQ_CloseSource(MQ_Source* source) {
  if (source == nullptr) return -1;
  if (source == gCurrent) gCurrent = nullptr;
  delete source;
  return 0;
}

// Rewinds and restores the full repeat count, but leaves playing as it is. To replay a finished
// melody, reset it and then call MQ_PlaySource; without the reset the next parse finds it at its
// end again.
int MQ_ResetSource(MQ_Source* source) {
  if (source == nullptr) return -1;
  source->pos = 0;
  source->cursor = 0;
  source->repeatsLeft = source->repeats;
  return 0;
}

int MQ_PlaySource(MQ_Source* source) {
  if (source == nullptr) return -1;
  source->playing = true;
  return 0;
}

// Replaces the count still to run as well as the one MQ_ResetSource restores. Negative values
// count as 0.
int MQ_SetRepeat(MQ_Source* source, int32_t repeats) {
  if (source == nullptr) return -1;
  source->repeats = source->repeatsLeft = repeats < 0 ? 0 : repeats;
  return 0;
}

int MQ_IsPlaying(const MQ_Source* source) { return source != nullptr && source->playing; }

MQ_Control* MQ_GetControl(MQ_Source* source, MQ_ControlId id) {
  if (source == nullptr || id < 0 || id >= MQ_CONTROL_COUNT) return nullptr;
  return &source->controls[id];
}

MQ_Control* MQ_GetSynthControl(MQ_Synth* synth) {
  return synth != nullptr ? &synth->control : nullptr;
}

int MQ_ControlSet(MQ_Control* c, int op, const int32_t v[4]) {
  if (c == nullptr || v == nullptr) return -1;
  const int ch = v[0] & 0x0F;
  switch (op) {
    case MQ_OP_SET_PROGRAM:
      c->program[ch] = v[2];
      return 0;
    case MQ_OP_SET_CHANNEL_VOLUME:
      c->volume[ch] = v[1];
      return 0;
    case MQ_OP_SHORT_EVENT: {
      const uint8_t status = (uint8_t)v[0], kind = status & 0xF0;
      // Other short events are accepted without effect.
      if (kind != 0x90 && kind != 0x80) return 0;
      const bool on = kind == 0x90 && (v[2] & 0x7F) != 0;
      // Queued on the instance even when the control belongs to a source. Values 0x93, 60, 100
      // queue a note-on for channel 3, key 60, velocity 100.
      c->synth->live.push_back(
          {0, on ? kNoteOn : kNoteOff, (uint8_t)(status & 0x0F), (uint8_t)v[1], (uint8_t)v[2]});
      return 0;
    }
    case MQ_OP_LONG_EVENT:
    case MQ_OP_SET_SEQUENCE:
      return 0;
    case MQ_OP_SET_VALUE:
      // Held to the control's own range: 15000 set on a source's pitch control is stored as 12000.
      c->value = std::clamp(v[0], c->min, c->max);
      return 0;
    case MQ_OP_MUTE:
      c->muted = v[0] != 0;
      return 0;
    default:
      return -1;
  }
}

int MQ_ControlGet(MQ_Control* c, int query, MQ_Values* a) {
  if (c == nullptr || a == nullptr) return -1;
  *a = MQ_Values{};
  switch (query) {
    case MQ_Q_VALUE:
      a->v[0] = c->value;
      return 0;
    case MQ_Q_MAX:
      a->v[0] = c->max;
      return 0;
    case MQ_Q_MIN:
      a->v[0] = c->min;
      return 0;
    case MQ_Q_MUTED:
      a->v[0] = c->muted;
      return 0;
    case MQ_Q_PROGRAM:
      a->v[0] = c->program[a->v[0] & 0x0F];
      return 0;
    case MQ_Q_CHANNEL_VOLUME:
      a->v[0] = c->volume[0];
      return 0;
    case MQ_Q_BANK_SUPPORT:
      a->v[0] = 1;
      return 0;
    case MQ_Q_LIST:
      a->v[0] = 128;
      return 0;
    case MQ_Q_NAME:
    case MQ_Q_METADATA:
      return 0;
    default:
      return -1;
  }
}

uint32_t MQ_GetPositionMs(const MQ_Source* s) {
  // Multiplied in 64 bits before dividing, to keep whole milliseconds: 22050 samples at 44100 give
  // 500.
  return s == nullptr || s->synth->rate == 0 ? 0 : (uint32_t)(s->pos * 1000 / s->synth->rate);
}

uint32_t CSynthSource_GetPosition() { return MQ_GetPositionMs(gCurrent); }

uint32_t MQ_GetDurationMs(const MQ_Source* s) {
  return s == nullptr || s->synth->rate == 0 ? 0 : (uint32_t)(s->duration * 1000 / s->synth->rate);
}

// Live events go out first, then the source's events that fall in this block. A source that is not
// playing returns before the live queue is touched, so queued events wait for a later parse.
int MQ_Parse(MQ_Synth* synth, MQ_Source* source, uint16_t* out, uint32_t maxWords,
             uint32_t blockSamples) {
  // The block length shares its word with the marker in bit 15, which leaves 15 bits for it.
  if (synth == nullptr || out == nullptr || maxWords == 0 || blockSamples > 0x7FFF) return 0;
  if (source != nullptr && !source->playing) return 0;
  uint32_t n = 0;
  out[n++] = (uint16_t)(kEvBlock | blockSamples);
  for (const NoteEvent& e : synth->live) Emit(out, maxWords, n, e);
  synth->live.clear();
  if (source == nullptr) return Pad(out, maxWords, n);

  const bool muted = source->controls[MQ_CONTROL_VOLUME].muted;
  const uint64_t end = source->pos + blockSamples;
  // The end is exclusive: with blocks of 512, an event at sample 512 belongs to the second block.
  while (source->cursor < source->events.size() && source->events[source->cursor].sample < end) {
    const NoteEvent& e = source->events[source->cursor++];
    // Muting drops note-ons but still consumes them, so the melody's time runs on; note-offs pass,
    // so notes already sounding can end.
    if (!(muted && e.kind == kNoteOn)) Emit(out, maxWords, n, e);
  }
  source->pos = end;
  const int32_t stopMs = source->controls[MQ_CONTROL_STOPTIME].value;
  // A stop time of 0 means none. It is tested after pos has moved, so the melody stops at the end
  // of the block that reaches it.
  const bool stopped = stopMs > 0 && MQ_GetPositionMs(source) >= (uint32_t)stopMs;
  // A melody without events or length satisfies this on its first block.
  if (stopped || (source->cursor >= source->events.size() && source->pos >= source->duration)) {
    Emit(out, maxWords, n, {0, kAllOff, 0, 0, 0});
    // A reached stop time ends playing even with repeats left. A repeat starts at sample 0 with
    // the next block, so the rest of the current block stays silent.
    if (!stopped && source->repeatsLeft > 0) {
      source->repeatsLeft--;
      source->pos = 0;
      source->cursor = 0;
    } else {
      source->playing = false;
    }
  }
  return Pad(out, maxWords, n);
}
