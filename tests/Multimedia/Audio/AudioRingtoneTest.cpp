// Tests of the ringtone converters and the MIDI play time: the generated
// MIDI files are read back by a reader of this file (standard MIDI, one
// track) into the notes they sound, so a test sees pitches, velocities and
// lengths; Nokia tones are built bit by bit; MIDI files for the play time
// are written by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "PlatformTask.h"
#include "audio_device.h"
#include "audio_ringtone.h"

namespace audio_ringtone_test {

using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;

// ---- A reader of the generated files ----------------------------------------------------------
struct Note {
  uint32_t start, length;  // ticks
  int key, velocity;
  // EXPECT_EQ on whole note vectors needs this comparison. All four fields count, so a note with
  // the right pitch but a wrong start or length still fails.
  bool operator==(const Note& o) const {
    return start == o.start && length == o.length && key == o.key && velocity == o.velocity;
  }
};
// Lets gtest print a note readably when vectors differ. It sits in the namespace of Note so that
// argument-dependent lookup finds it from inside gtest.
std::ostream& operator<<(std::ostream& os, const Note& n) {
  return os << "{" << n.start << "+" << n.length << " key " << n.key << " v" << n.velocity << "}";
}

// What Read found in a file. The -1 of program and volume means that no such event was seen, which
// keeps it apart from a real value of 0.
struct Song {
  bool ok = false;
  uint32_t division = 0, tempo = 0;  // the first tempo event
  int program = -1, volume = -1;
  std::vector<Note> notes;  // sounding notes (velocity above 0)
  uint32_t endTick = 0;
};

// Reads a variable-length quantity at *p and leaves *p behind it. Each byte gives seven bits, high
// group first, and a clear top bit ends the number: 0x81 0x40 gives 1 << 7 | 0x40 = 192. It also
// stops at the end of the data, returning what it has so far.
uint32_t Vlq(const Bytes& b, size_t* p) {
  uint32_t v = 0;
  while (*p < b.size()) {
    const uint8_t c = b[(*p)++];
    v = v << 7 | (c & 0x7F);
    if (!(c & 0x80)) break;
  }
  return v;
}

// Walks the single track event by event, turning delta times into absolute ticks. Every early
// return leaves ok false, so a test must check ok before it relies on the notes.
Song Read(const Bytes& midi) {
  Song s;
  // 22 bytes are the 14-byte file header plus the track's tag and length, so the fixed offsets
  // read below stay inside the data.
  if (midi.size() < 22 || std::string(midi.begin(), midi.begin() + 4) != "MThd") return s;
  s.division = uint32_t(midi[12] << 8 | midi[13]);
  if (std::string(midi.begin() + 14, midi.begin() + 18) != "MTrk") return s;
  const uint32_t length = uint32_t(midi[18] << 24 | midi[19] << 16 | midi[20] << 8 | midi[21]);
  // The track has to fill the rest of the file exactly. A wrong length field, trailing bytes or a
  // second track all end here with ok false.
  if (22 + length != midi.size()) return s;
  size_t p = 22;
  uint32_t tick = 0;
  uint8_t status = 0;
  std::vector<Note> open;
  while (p < midi.size()) {
    tick += Vlq(midi, &p);
    if (p >= midi.size()) return s;
    uint8_t b = midi[p];
    // Running status: a byte below 0x80 is already the event's first data byte, so p stays on it
    // and the previous status applies again.
    if (b & 0x80) {
      status = b;
      ++p;
    }
    if (status == 0xFF) {
      const uint8_t type = midi[p++];
      const uint32_t n = Vlq(midi, &p);
      // Only the first tempo event is kept; later ones are skipped through their length like any
      // other meta event.
      if (type == 0x51 && n == 3 && s.tempo == 0)
        s.tempo = uint32_t(midi[p] << 16 | midi[p + 1] << 8 | midi[p + 2]);
      p += n;
      // A meta event ends running status. A data byte that follows without a new status byte then
      // falls to the last branch and the file is rejected.
      status = 0;
      if (type == 0x2F) {
        s.endTick = tick;
        // A good file has its end-of-track event as the very last bytes and has released every
        // note it started.
        s.ok = p == midi.size() && open.empty();
        return s;
      }
    } else if ((status & 0xF0) == 0x90) {
      const int key = midi[p], vel = midi[p + 1];
      p += 2;
      // An event for a key that is already sounding closes that note first, whatever its velocity.
      // Velocity 0 is therefore the release, and a repeated strike ends one note and starts the
      // next. Notes are stored in the order they end. A separate note-off status (0x8n) is not
      // accepted and makes the read fail.
      for (size_t i = 0; i < open.size(); ++i)
        if (open[i].key == key) {
          open[i].length = tick - open[i].start;
          s.notes.push_back(open[i]);
          open.erase(open.begin() + long(i));
          break;
        }
      if (vel > 0) open.push_back(Note{tick, 0, key, vel});
    } else if ((status & 0xF0) == 0xC0) {
      s.program = midi[p++];
    } else if ((status & 0xF0) == 0xB0) {
      if (midi[p] == 7) s.volume = midi[p + 1];
      p += 2;
    } else {
      return s;
    }
  }
  return s;
}

// The notes' keys and the ticks from one note's start to the next.
std::vector<int> Keys(const Song& s) {
  std::vector<int> k;
  for (const Note& n : s.notes) k.push_back(n.key);
  return k;
}

// ---- iMelody --------------------------------------------------------------------------------
std::string IMelody(const std::string& melody, const std::string& extra = "") {
  return "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\n" + extra + "MELODY:" + melody +
         "\r\nEND:IMELODY\r\n";
}

struct Converted {
  UInt32 ok = 0;
  Song song;
  UInt32 ms = 0;
};

// Runs the converter on the test platform and reads its output back. The MIDI buffer belongs to
// the caller, so it is copied into Bytes for Read and then given back with audio_mem_free while
// the platform is still running. A refused melody leaves ms at 0, as its play time is not asked
// for.
Converted ConvertIMelody(const std::string& text, UInt8 instrument = 9) {
  Converted c;
  RunAudio([&] {
    StartTestMainTask();
    UInt8* midi = nullptr;
    UInt32 length = 0;
    const UInt8* data = reinterpret_cast<const UInt8*>(text.data());
    c.ok = Audio_iMelody2Midi(data, UInt32(text.size()), instrument, &midi, &length);
    if (midi != nullptr) {
      c.song = Read(Bytes(midi, midi + length));
      audio_mem_free(midi);
    }
    if (c.ok) Audio_iMelody_GetInfo(data, UInt32(text.size()), &c.ms);
  });
  return c;
}

TEST(AudioRingtone, AnIMelodyBecomesItsNotesAtTheBeatsTempo) {
  // Digit 2 is a quarter of 96 ticks, 1 with a dot is a half and a half again (192 + 96 = 288),
  // and 3 is an eighth of 48.
  const Converted c = ConvertIMelody(IMelody("c2d1.e3", "BEAT:100\r\nSTYLE:S1\r\n"), 9);
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(c.song.ok);
  EXPECT_EQ(96u, c.song.division);
  EXPECT_EQ(600000u, c.song.tempo);  // 60000000 / 100
  EXPECT_EQ(9, c.song.program);
  // Continuous style: each note sounds its whole length.
  EXPECT_EQ((std::vector<Note>{{0, 96, 72, 127}, {96, 288, 74, 127}, {384, 48, 76, 127}}),
            c.song.notes);
  // One tick lasts 600000 / 96 = 6250 microseconds, or 6.25 ms, so the 432 ticks of the three
  // notes take 2700 ms.
  EXPECT_EQ(432u * 625 / 100, c.ms);
}

TEST(AudioRingtone, IMelodyHeadersAreOptionalButABeginNeedsItsEnd) {
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } kCases[] = {
      {"bare melody", "MELODY:c2\r\n", true},
      {"full header", IMelody("c2"), true},
      {"begin without end", "BEGIN:IMELODY\r\nMELODY:c2\r\n", false},
      {"no melody line", "BEGIN:IMELODY\r\nEND:IMELODY\r\n", false},
      {"a stray E", "MELODY:c2Ex\r\n", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.ok, ConvertIMelody(c.text).ok != 0) << c.name;
}

TEST(AudioRingtone, IMelodyOctavesAccidentalsRepeatsAndRests) {
  struct Case {
    const char* name;
    const char* melody;
    std::vector<int> keys;
  } kCases[] = {
      {"octave prefix for one note", "*5c2c2", {84, 72}},
      {"sharp and flat", "#c2&e2", {73, 75}},
      {"repeat twice more", "(c2@2)d2", {72, 72, 72, 74}},
      {"repeat count 0 plays once", "(c2@0)d2", {72, 74}},
      // A block that holds no count of its own plays once instead of for ever.
      {"count before the block", "@2(c2)d2", {72, 74}},
      {"block opened after the count", "(c2@3(d2)e2", {72, 74, 76}},
      // Counts that bring the counter to -1 read a new count on every pass:
      // the block stops at the largest count, 16 repeats.
      {"a block that re-reads its count", "(c2@@@1)d2",
       [] {
         // The first pass and 16 repeats give 17 times key 72, before the d that follows the
         // block.
         std::vector<int> k(17, 72);
         k.push_back(74);
         return k;
       }()},
      {"rest is silent", "c2r2d2", {72, 74}},
      {"effects skipped", "ledonc2vibeoffd2", {72, 74}},
  };
  for (const Case& c : kCases) {
    const Converted r = ConvertIMelody(IMelody(c.melody, "STYLE:S1\r\n"));
    ASSERT_TRUE(r.ok) << c.name;
    ASSERT_TRUE(r.song.ok) << c.name;
    EXPECT_EQ(c.keys, Keys(r.song)) << c.name;
  }
  // The rest keeps its time: d starts two quarters after c.
  const Converted rest = ConvertIMelody(IMelody("c2r2d2", "STYLE:S1\r\n"));
  ASSERT_EQ(2u, rest.song.notes.size());
  EXPECT_EQ(192u, rest.song.notes[1].start);
}

// The style changes only how long a note sounds, not when the next one starts: d begins at tick 96
// in each case. For S0 the integer division gives 1920 / 21 = 91 ticks.
TEST(AudioRingtone, IMelodyStylesShortenTheSoundingPart) {
  const struct {
    const char* style;
    uint32_t sounding;
  } kCases[] = {{"STYLE:S0\r\n", 96 * 20 / 21}, {"STYLE:S1\r\n", 96}, {"STYLE:S2\r\n", 48}};
  for (const auto& c : kCases) {
    const Converted r = ConvertIMelody(IMelody("c2d2", c.style));
    ASSERT_TRUE(r.song.ok) << c.style;
    ASSERT_EQ(2u, r.song.notes.size()) << c.style;
    EXPECT_EQ(c.sounding, r.song.notes[0].length) << c.style;
    EXPECT_EQ(96u, r.song.notes[1].start) << c.style;
  }
}

// ---- Nokia Smart Messaging -------------------------------------------------------------------
struct Bits {
  Bytes bytes;
  // Bits taken in the last byte. 8 means it is full, so the next Put appends a fresh byte;
  // starting at 8 also keeps the first Put from touching the back of an empty vector.
  int used = 8;
  void Put(unsigned value, int n) {
    // Bits go in most significant first and may cross byte borders: 0x25 in seven bits fills a
    // byte as 0x4A once aligned.
    for (int i = n - 1; i >= 0; --i) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
      ++used;
    }
  }
  // Leaves the rest of the current byte as zero bits. Calling it on a byte border adds nothing.
  void Align() { used = 8; }
};

struct NokiaNote {
  unsigned note, duration, specifier;
};

// A tone of one pattern (loop as given) of notes, with optional tempo and
// style instructions first.
Bytes Nokia(const std::vector<NokiaNote>& notes, unsigned loop = 0, int tempo = -1, int style = -1,
            unsigned parts = 2) {
  Bits b;
  b.Put(parts, 8);
  b.Put(0x25, 7);  // ringing-tone programming
  b.Align();
  b.Put(0x1D, 7);  // sound
  b.Put(1, 3);     // basic song
  b.Put(0, 4);     // no title
  b.Put(1, 8);     // one pattern
  b.Put(0, 3);
  b.Put(0, 2);  // pattern A
  b.Put(loop, 4);
  // The count covers the tempo and style instructions as well as the notes, so it has to match
  // exactly what is put below.
  b.Put(unsigned(notes.size() + (tempo >= 0) + (style >= 0)), 8);
  if (tempo >= 0) {
    b.Put(4, 3);
    b.Put(unsigned(tempo), 5);
  }
  if (style >= 0) {
    b.Put(3, 3);
    b.Put(unsigned(style), 2);
  }
  for (const NokiaNote& n : notes) {
    // A note instruction takes 12 bits: 3 for its kind, 4 for the pitch, 3 for the duration and 2
    // for the specifier.
    b.Put(1, 3);
    b.Put(n.note, 4);
    b.Put(n.duration, 3);
    b.Put(n.specifier, 2);
  }
  b.Align();
  b.bytes.push_back(0);
  return b.bytes;
}

// The counterpart of ConvertIMelody for a binary tone, with instrument 5. Here the play time is
// asked for even when the conversion was refused.
Converted ConvertNokia(const Bytes& tone) {
  Converted c;
  RunAudio([&] {
    StartTestMainTask();
    UInt8* midi = nullptr;
    UInt32 length = 0;
    c.ok = Audio_Nokia2Midi(tone.data(), UInt32(tone.size()), 5, &midi, &length);
    if (midi != nullptr) {
      c.song = Read(Bytes(midi, midi + length));
      audio_mem_free(midi);
    }
    Audio_Nokia_GetInfo(tone.data(), UInt32(tone.size()), &c.ms);
  });
  return c;
}

// The tone carries no tempo, scale or volume instruction, so the values checked are the
// converter's defaults: 950 ms a beat, key 60 for note 1, and volume 56.
TEST(AudioRingtone, ANokiaQuarterAtTempoCodeEightLastsNineHundredFiftyMilliseconds) {
  const Converted c = ConvertNokia(Nokia({{1, 2, 0}}, 0, -1, 1));
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(c.song.ok);
  EXPECT_EQ(950u, c.ms);
  EXPECT_EQ(950000u, c.song.tempo);
  EXPECT_EQ(5, c.song.program);
  EXPECT_EQ(7 * 8, c.song.volume);
  EXPECT_EQ((std::vector<Note>{{0, 96, 60, 64}}), c.song.notes);  // C of scale 1
}

TEST(AudioRingtone, NokiaLengthsBySpecifierAndStyle) {
  const struct {
    const char* name;
    NokiaNote note;
    int style;
    // The ticks are the time the note takes up, seen as the start of the next note; sounding is
    // the part that is heard. From a quarter of 96, a dot gives 96 * 3 / 2 = 144, two dots 96 * 7
    // / 4 = 168, and two thirds 64.
    uint32_t ticks, sounding;
  } kCases[] = {
      {"dotted quarter", {1, 2, 1}, 1, 144, 144},
      {"double dotted quarter", {1, 2, 2}, 1, 168, 168},
      {"two-thirds quarter", {1, 2, 3}, 1, 64, 64},
      {"whole", {1, 0, 0}, 1, 384, 384},
      {"thirty-second", {1, 5, 0}, 1, 12, 12},
      {"natural quarter", {1, 2, 0}, 0, 96, 96 * 20 / 21},
      {"staccato quarter", {1, 2, 0}, 2, 96, 48},
  };
  for (const auto& c : kCases) {
    // A second note shows where the first one's time ends.
    const Converted r = ConvertNokia(Nokia({c.note, {3, 2, 0}}, 0, -1, c.style));
    ASSERT_TRUE(r.song.ok) << c.name;
    ASSERT_EQ(2u, r.song.notes.size()) << c.name;
    EXPECT_EQ(c.sounding, r.song.notes[0].length) << c.name;
    EXPECT_EQ(c.ticks, r.song.notes[1].start) << c.name;
  }
}

TEST(AudioRingtone, NokiaLoopsTempoAndRefusals) {
  // Two more plays of the pattern, at tempo code 12 (600 ms a beat).
  const Converted looped = ConvertNokia(Nokia({{1, 2, 0}, {5, 3, 0}}, 2, 12, 1));
  ASSERT_TRUE(looped.song.ok);
  EXPECT_EQ((std::vector<int>{60, 64, 60, 64, 60, 64}), Keys(looped.song));
  // A quarter and an eighth make 96 + 48 = 144 ticks. Loop value 2 means three plays, so 432 ticks
  // at 600 ms per 96 ticks come to 2700 ms.
  EXPECT_EQ(3u * 144 * 600 / 96, looped.ms);
  // A pause sounds nothing but keeps its time.
  const Converted pause = ConvertNokia(Nokia({{0, 2, 0}, {1, 2, 0}}, 0, -1, 1));
  ASSERT_EQ(1u, pause.song.notes.size());
  EXPECT_EQ(96u, pause.song.notes[0].start);
  // Refused: one command part, and a broken instruction.
  EXPECT_EQ(0u, ConvertNokia(Nokia({{1, 2, 0}}, 0, -1, -1, 1)).ok);
  Bytes broken = Nokia({{1, 2, 0}});
  // The ten bytes are cut to five, which ends the data inside the pattern's header, before its
  // note.
  broken.resize(broken.size() / 2);
  EXPECT_EQ(0u, ConvertNokia(broken).ok);
}

// ---- The MIDI play time -------------------------------------------------------------------
Bytes Track(const Bytes& events) {
  // Prefixes the events with the track tag and a big-endian length. Only the low two length bytes
  // are filled, so the events must stay below 65536 bytes.
  Bytes t;
  for (uint8_t b : {uint8_t('M'), uint8_t('T'), uint8_t('r'), uint8_t('k'), uint8_t(0), uint8_t(0),
                    uint8_t(events.size() >> 8), uint8_t(events.size())})
    t.push_back(b);
  for (uint8_t b : events) t.push_back(b);
  return t;
}

Bytes Smf(uint16_t division, const std::vector<Bytes>& tracks) {
  Bytes m = {'M',
             'T',
             'h',
             'd',
             0,
             0,
             0,
             6,
             0,
             uint8_t(tracks.size() > 1 ? 1 : 0),
             0,
             uint8_t(tracks.size()),
             uint8_t(division >> 8),
             uint8_t(division)};
  for (const Bytes& t : tracks) {
    Bytes tr = Track(t);
    m.insert(m.end(), tr.begin(), tr.end());
  }
  return m;
}

// A negative high division byte selects SMPTE time: 0xE728 is 25 frames of 40 ticks, 1000 ticks a
// second. 0xE350 counts as 30 frames of 80, so 900 ticks last 375 ms. Otherwise ticks follow the
// tempo: 96 ticks at 500 ms a quarter and 96 at 250 ms make 750 ms. With two tracks, the one of
// 256 ticks outlasts the one of 192 and gives 256 * 500 / 96 = 1333 ms.
TEST(AudioRingtone, TheMidiPlayTimeFollowsDivisionTempoMapAndTheLongestTrack) {
  // 0x87 0x68 is the variable-length 1000.
  const struct {
    const char* name;
    Bytes midi;
    UInt32 result, ms;
  } kCases[] = {
      {"SMPTE 25 frames of 40 ticks", Smf(0xE728, {{0x87, 0x68, 0xFF, 0x2F, 0}}), 0, 1000},
      {"SMPTE 30 drop frame", Smf(0xE350, {{0x87, 0x04, 0xFF, 0x2F, 0}}), 0, 375},
      {"no tempo: 120 a minute", Smf(96, {{0x81, 0x40, 0xFF, 0x2F, 0}}), 0, 1000},
      {"tempo change at a quarter",
       Smf(96, {{0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0x60, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x60,
                 0xFF, 0x2F, 0}}),
       0, 750},
      {"the longer of two tracks",
       Smf(96, {{0x60, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xFF, 0x2F, 0},
                {0x82, 0x00, 0xC0, 5, 0x00, 0xFF, 0x2F, 0}}),
       0, 1333},
      {"unknown SMPTE rate", Smf(0xE628, {{0x00, 0xFF, 0x2F, 0}}), 1, 0},
      {"a track past the data", Bytes{'M', 'T', 'h', 'd', 0,   0,   0, 6, 0, 0, 0,   1,
                                      0,   96,  'M', 'T', 'r', 'k', 0, 0, 1, 0, 0xFF},
       1, 0},
  };
  RunAudio([&] {
    StartTestMainTask();
    for (const auto& c : kCases) {
      // Preset to a value no case expects, so a call that reports success without writing the time
      // fails the check.
      UInt32 ms = 12345;
      EXPECT_EQ(c.result, MidiPlayTime(c.midi.data(), UInt32(c.midi.size()), &ms)) << c.name;
      // Result 0 is success. After a refusal the time is not checked.
      if (c.result == 0) {
        EXPECT_EQ(c.ms, ms) << c.name;
      }
    }
  });
}

}  // namespace audio_ringtone_test
