// The MP3 handler (svx_mp3handler.h): opening with tag reading and the
// first-frame search, the stream figures, frame reading with
// resynchronisation, seeking, and the writer.
#include "svx_mp3handler.h"

#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"

// Reads and seeks MP3 streams through one set of file-scope variables, so one input is open at a
// time, and hands recording to a separate writer object. Opening collects the end-of-file tags,
// then the leading ID3v2 tags, finds a frame header whose successors agree with it, and works out
// duration and bit rate from a Xing or VBRI header, a remembered result or a walk over frames.
// That leaves a header pattern, the first frame's position and the clock, on which frame reading
// and seeking depend. Seeking moves the stream and arms a one-time check in the next frame read.
// The query functions report what the last open stored.
const char* const svx_id3_genres[SVX_ID3_GENRES] = {"Blues",
                                                    "Classic Rock",
                                                    "Country",
                                                    "Dance",
                                                    "Disco",
                                                    "Funk",
                                                    "Grunge",
                                                    "Hip-Hop",
                                                    "Jazz",
                                                    "Metal",
                                                    "New Age",
                                                    "Oldies",
                                                    "Other",
                                                    "Pop",
                                                    "R&B",
                                                    "Rap",
                                                    "Reggae",
                                                    "Rock",
                                                    "Techno",
                                                    "Industrial",
                                                    "Alternative",
                                                    "Ska",
                                                    "Death Metal",
                                                    "Pranks",
                                                    "Soundtrack",
                                                    "Euro-Techno",
                                                    "Ambient",
                                                    "Trip-Hop",
                                                    "Vocal",
                                                    "Jazz+Funk",
                                                    "Fusion",
                                                    "Trance",
                                                    "Classical",
                                                    "Instrumental",
                                                    "Acid",
                                                    "House",
                                                    "Game",
                                                    "Sound Clip",
                                                    "Gospel",
                                                    "Noise",
                                                    "AlternRock",
                                                    "Bass",
                                                    "Soul",
                                                    "Punk",
                                                    "Space",
                                                    "Meditative",
                                                    "Instrumental Pop",
                                                    "Instrumental Rock",
                                                    "Ethnic",
                                                    "Gothic",
                                                    "Darkwave",
                                                    "Techno-Industrial",
                                                    "Electronic",
                                                    "Pop-Folk",
                                                    "Eurodance",
                                                    "Dream",
                                                    "Southern Rock",
                                                    "Comedy",
                                                    "Cult",
                                                    "Gangsta",
                                                    "Top 40",
                                                    "Christian Rap",
                                                    "Pop/Funk",
                                                    "Jungle",
                                                    "Native American",
                                                    "Cabaret",
                                                    "New Wave",
                                                    "Psychadelic",
                                                    "Rave",
                                                    "Showtunes",
                                                    "Trailer",
                                                    "Lo-Fi",
                                                    "Tribal",
                                                    "Acid Punk",
                                                    "Acid Jazz",
                                                    "Polka",
                                                    "Retro",
                                                    "Musical",
                                                    "Rock & Roll",
                                                    "Hard Rock",
                                                    "Folk",
                                                    "Folk-Rock",
                                                    "National Folk",
                                                    "Swing",
                                                    "Fast Fusion",
                                                    "Bebob",
                                                    "Latin",
                                                    "Revival",
                                                    "Celtic",
                                                    "Bluegrass",
                                                    "Avantgarde",
                                                    "Gothic Rock",
                                                    "Progressive Rock",
                                                    "Psychedelic Rock",
                                                    "Symphonic Rock",
                                                    "Slow Rock",
                                                    "Big Band",
                                                    "Chorus",
                                                    "Easy Listening",
                                                    "Acoustic",
                                                    "Humour",
                                                    "Speech",
                                                    "Chanson",
                                                    "Opera",
                                                    "Chamber Music",
                                                    "Sonata",
                                                    "Symphony",
                                                    "Booty Bass",
                                                    "Primus",
                                                    "Porn Groove",
                                                    "Satire",
                                                    "Slow Jam",
                                                    "Club",
                                                    "Tango",
                                                    "Samba",
                                                    "Folklore",
                                                    "Ballad",
                                                    "Power Ballad",
                                                    "Rhythmic Soul",
                                                    "Freestyle",
                                                    "Duet",
                                                    "Punk Rock",
                                                    "Drum Solo",
                                                    "A capella",
                                                    "Euro-House",
                                                    "Dance Hall"};

namespace {

constexpr OMX_U32 kHeaderMask = 0xFFFE0C0F;
constexpr OMX_U32 kSearchBytes = 16 * 1024;
constexpr OMX_U32 kScanBlock = 64 * 1024;
constexpr OMX_U32 kScanFrames = 350;
constexpr int kMaxCandidates = 100;
constexpr int kConfirmHeaders = 5;
// Counts bad frames in a row; one good frame or a seek starts the count again.
constexpr OMX_U32 kMaxBadFrames = 512;
// The longest frame the tables can give is MPEG-2.5 layer II at 160 kbit/s and 8000 Hz: 160000 *
// 144 / 8000 = 2880 bytes, plus one of padding, so every decodable length fits.
constexpr OMX_U32 kFrameBufferBytes = 4000;
constexpr OMX_U32 kTextReadMax = 4000;

// Bit rates in kbit/s: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I,
// then layers II and III.
const OMX_U16 kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
// By version bits (0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1) and index.
const OMX_U32 kRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// A decoded frame header.
struct Mp3Header {
  // Decode keeps the header word here so that ConfirmCandidate can compare its masked bits with
  // those of later headers.
  OMX_U32 raw;
  // These are the raw bit fields: id 3 is MPEG-1, layerBits 1 is layer III, and mode 3 is mono.
  OMX_U32 id, layerBits, bitrateIndex, rateIndex, padding, mode;
  OMX_U32 layer;    // 1 to 3
  OMX_U32 bitrate;  // bits per second
  OMX_U32 rate;
  OMX_U32 samples;
  // Whole frame in bytes, the four header bytes included, so adding it to a frame's position gives
  // the next frame's.
  OMX_U32 length;
};

// Stricter than Decode: it also refuses bit rate index 0 (free format) and 15, for which no length
// can be computed. A header that passes therefore has a length above zero, which keeps the loops
// that step by it moving.
bool Valid(OMX_U32 h) {
  return (h & 0xFFE00000u) == 0xFFE00000u && ((h >> 19) & 3) != 1 && ((h >> 17) & 3) != 0 &&
         ((h >> 12) & 15) != 0 && ((h >> 12) & 15) != 15 && ((h >> 10) & 3) != 3;
}

// Fills every field; false for a header the tables do not cover.
bool Decode(OMX_U32 h, Mp3Header* m) {
  // The fields are filled before the test below, so after a false return the derived ones (layer,
  // bitrate, rate, samples, length) still hold whatever they held before.
  m->raw = h;
  m->id = (h >> 19) & 3;
  m->layerBits = (h >> 17) & 3;
  m->bitrateIndex = (h >> 12) & 15;
  m->rateIndex = (h >> 10) & 3;
  m->padding = (h >> 9) & 1;
  m->mode = (h >> 6) & 3;
  // The reserved version, layer and rate values must be turned away before the lookups: rate index
  // 3 would give a rate of 0 and the length formulas divide by it.
  if (m->id == 1 || m->layerBits == 0 || m->rateIndex == 3) return false;
  m->layer = 4 - m->layerBits;
  int table = m->id == 3 ? (int)m->layer - 1 : (m->layer == 1 ? 3 : 4);
  // Index 0 and 15 give a bit rate of 0 here and still return true, so callers that have not run
  // Valid must check the index themselves.
  m->bitrate = kBitrates[table][m->bitrateIndex] * 1000u;
  m->rate = kRates[m->id][m->rateIndex];
  m->samples = m->layer == 1 ? 384 : (m->layer == 2 || m->id == 3 ? 1152 : 576);
  if (m->layer == 1) {
    m->length = (m->bitrate * 48 / m->rate) / 4 * 4 + 4 * m->padding;
  } else {
    // A frame of 1152 samples takes 144 * bitrate / rate bytes and one of 576 samples half that.
    // For 128 kbit/s at 44100 Hz in MPEG-1 layer III this gives 128000 * 144 / 44100 = 417, or 418
    // with padding.
    OMX_U32 k = m->id == 3 || m->layer == 2 ? 2 : 1;
    m->length = m->bitrate * 72 * k / m->rate + m->padding;
  }
  return m->rate != 0;
}

OMX_U32 Be32(const OMX_U8* p) {
  return (OMX_U32)p[0] << 24 | (OMX_U32)p[1] << 16 | (OMX_U32)p[2] << 8 | p[3];
}
OMX_U32 Be16(const OMX_U8* p) { return (OMX_U32)p[0] << 8 | p[1]; }
// ID3 sizes carry seven bits per byte so that they cannot look like a frame sync. The bytes 00 00
// 02 01 give 2 * 128 + 1 = 257.
OMX_U32 Synchsafe(const OMX_U8* p) {
  return (OMX_U32)(p[0] & 0x7F) << 21 | (OMX_U32)(p[1] & 0x7F) << 14 | (OMX_U32)(p[2] & 0x7F) << 7 |
         (p[3] & 0x7F);
}

struct XingInfo {
  OMX_U32 present;
  // Cleared when the frame count is 0, because seeking turns a time into a table position through
  // the length that count gives.
  OMX_U32 tocPresent;
  OMX_U32 frames;
  OMX_U32 bytes;
  // Entry i is the place reached after i percent of the playing time, in 256ths of the byte count.
  OMX_U8 toc[100];
};

struct VbriInfo {
  OMX_U32 present;
  OMX_U32 bytes;
  OMX_U32 frames;
  // One less than the number of values in the table; ParseVbri lowers it when the frame holds
  // fewer values than declared.
  OMX_U32 entries;
  OMX_U32 scale;
  OMX_U32 entrySize;
  OMX_U32 framesPerEntry;
  // Owned here: ParseVbri allocates it, and it is freed by the next ParseVbri, the next open or
  // the close.
  OMX_U32* table;  // entries + 1 byte counts, scaled
};

// Figures of the last successful open, kept so that reopening the same path can do without the
// bit-rate walk. Fail wipes them.
struct FileProperty {
  char path[256];
  OMX_U32 bitrate;
  OMX_U32 duration;
};

// ---- Reader state ---------------------------------------------------------------------------
svx_source_t mp3_fp;
// Signed, since SeekGuard compares it with signed offsets; an open fails unless it is above zero.
OMX_S32 filesize;
// Moves forward during the open, past the ID3v2 tags, tag frames and false syncs, and then stays
// on the first audio frame as the origin of all seek offsets.
OMX_U32 first_frame_pos;
// header_search sets these from the candidate it returns. layer holds the raw header bits rather
// than the layer number, and fixed_frame_header is the masked word that later headers must match.
OMX_U32 id, layer, frame_samples, mode, padding, frame_size, fixed_frame_header;
OMX_U32 sampling_rate, channels, stream_bitrate;
OMX_U32 frames_read, bytes_read;
// The clock: whole seconds, plus a remainder counted in samples, so that frame lengths which are
// no whole number of milliseconds add up without rounding drift.
OMX_U32 time_seconds, time_frac;
// constant_bitrate is 0 for a stream of varying bit rate. seeked tells read_frame to check the
// header after the next frame.
OMX_U32 constant_bitrate, number_of_frames, bad_frames, seeked, vbri_frame_size;
OMX_U32 duration;
OMX_U32 content_flags;
// Handed out by pointer from svx_mp3handler_getframe, so a caller's data lasts only until the next
// frame is read, which a seek in a VBRI stream also does.
OMX_U8 frame_buffer[kFrameBufferBytes];
XingInfo xing;
VbriInfo vbri;
OMX_FM_MP3_ID3_t id3;
FileProperty File_property;
stream_info_t audio_stream_info, video_stream_info;
stream_info_t* stream_infos[2];
frame_info_t frame_info;

// ---- Writer state ---------------------------------------------------------------------------
svx_writer_t writer;

// Every seek of the reader: a positive absolute offset beyond the file goes
// to its end, a relative one that would pass the start goes to 0.
void SeekGuard(OMX_S32 offset, int whence) {
  if (whence == 0 && offset > filesize) offset = filesize;
  if (whence == 0 && offset < 0) offset = 0;
  if (whence == 1 && ftell_check(&mp3_fp) + offset < 0) {
    offset = 0;
    whence = 0;
  }
  fseek_check(&mp3_fp, offset, whence);
}

// Returns the count read, which is short near the end of the file; callers compare it with what
// they asked for. It moves the one stream position that frame reading also uses.
OMX_S32 ReadAt(OMX_U32 pos, void* dst, OMX_U32 n) {
  SeekGuard((OMX_S32)pos, 0);
  return fread_check(dst, 1, n, &mp3_fp);
}

// ---- Tags -----------------------------------------------------------------------------------

void SetText(OMX_FM_STRING_t* s, const char* text, size_t n, OMX_U32 type) {
  std::memset(s, 0, sizeof *s);
  if (n > OMX_FM_STRING_SIZE - 1) n = OMX_FM_STRING_SIZE - 1;
  std::memcpy(s->str, text, n);
  // The length counts the terminating zero, so an empty text has length 1. It is measured on the
  // copy, so a zero byte inside the text ends it there.
  s->len = (OMX_U32)std::strlen(s->str) + 1;
  s->unicodetype = type;
}

// The field is cleared before the copy, so text must not point into it. Longer text is cut to
// leave a terminating zero.
void SetShort(char* field, size_t room, const char* text, size_t n) {
  std::memset(field, 0, room);
  if (n > room - 1) n = room - 1;
  std::memcpy(field, text, n);
}

// The code units of a UTF-16 text with its byte-order mark; false without
// a mark. `bigEndian` says which mark came.
bool Utf16Units(const OMX_U8* p, OMX_U32 n, bool* bigEndian) {
  if (n < 2) return false;
  if (p[0] == 0xFE && p[1] == 0xFF)
    *bigEndian = true;
  else if (p[0] == 0xFF && p[1] == 0xFE)
    *bigEndian = false;
  else
    return false;
  return true;
}

OMX_U32 Unit(const OMX_U8* p, bool be) { return be ? Be16(p) : (OMX_U32)(p[0] | p[1] << 8); }

// A text frame's body (encoding byte first) into a property string.
void TextFrame(const OMX_U8* body, OMX_U32 n, OMX_FM_STRING_t* out) {
  // An empty frame leaves the property as it was, while an encoding other than 0 or 1 further down
  // empties it.
  if (n == 0) return;
  OMX_U8 enc = body[0];
  const OMX_U8* p = body + 1;
  OMX_U32 left = n - 1;
  if (enc == 0) {
    // Leading zero bytes are skipped; otherwise the scan for the end would stop at once and give
    // an empty text.
    while (left > 0 && *p == 0) {
      ++p;
      --left;
    }
    size_t len = 0;
    while (len < left && len < 31 && p[len] != 0) ++len;
    SetText(out, reinterpret_cast<const char*>(p), len, 0);
  } else if (enc == 1) {
    bool be = false;
    if (!Utf16Units(p, left, &be)) {
      SetText(out, "", 0, 0);
      return;
    }
    char text[OMX_FM_STRING_SIZE] = {};
    // The two byte-order mark bytes stay in front of the UTF-8 text, and type 128 marks a string
    // of this form, so a reader of the property has to step over them.
    text[0] = (char)p[0];
    text[1] = (char)p[1];
    size_t len = 2;
    // Starts after the mark and takes whole code units only, so an odd last byte is ignored.
    for (OMX_U32 i = 2; i + 1 < left;) {
      OMX_U32 cp = Unit(p + i, be);
      i += 2;
      if (cp == 0) break;
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < left) {
        OMX_U32 lo = Unit(p + i, be);
        if (lo >= 0xDC00 && lo < 0xE000) {
          // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
          // high surrogate without its partner goes on as it is.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          i += 2;
        }
      }
      if (!svx_put_utf8(text, &len, 30, cp)) break;
    }
    SetText(out, text, len, 128);
  } else {
    SetText(out, "", 0, 0);
  }
}

// A short text frame: single bytes (UTF-16 by its low bytes).
void ShortFrame(const OMX_U8* body, OMX_U32 n, char* field, size_t room, size_t keep,
                bool cutAtSlash) {
  if (n == 0) return;
  OMX_U8 enc = body[0];
  const OMX_U8* p = body + 1;
  OMX_U32 left = n - 1;
  char text[64] = {};
  size_t len = 0;
  // Returns before the field is touched, so a value from an earlier tag survives. Encoding 2
  // instead falls through with an empty text and clears the field.
  if (enc == 3) return;  // left as it was
  if (enc == 0) {
    while (len < left && len < sizeof text - 1 && p[len] != 0) {
      text[len] = (char)p[len];
      ++len;
    }
  } else if (enc == 1) {
    bool be = false;
    if (Utf16Units(p, left, &be)) {
      for (OMX_U32 i = 2; i + 1 < left && len < sizeof text - 1; i += 2) {
        OMX_U32 u = Unit(p + i, be);
        if (u == 0) break;
        text[len++] = (char)(u & 0xFF);
      }
    }
  }
  // Turns a track text such as "7/12" into "7". The cut comes before the limit of keep characters,
  // so the total does not use up that room.
  if (cutAtSlash) {
    char* slash = std::strchr(text, '/');
    if (slash != nullptr) *slash = '\0';
  }
  len = std::strlen(text);
  SetShort(field, room, text, len < keep ? len : keep);
}

bool AllDigits(const char* s) {
  // An empty text is not a number; without this, a genre value of "()" would be read as genre 0.
  if (*s == 0) return false;
  for (; *s != 0; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

void GenreFrame(const OMX_U8* body, OMX_U32 n) {
  if (n < 2) return;
  const char* p = reinterpret_cast<const char*>(body + 1);
  size_t left = n - 1;
  char text[64] = {};
  size_t len = 0;
  while (len < left && len < sizeof text - 1 && p[len] != 0) {
    text[len] = p[len];
    ++len;
  }
  // value is the part that is looked up: the whole text, or what stands between the brackets.
  // "(17)" gives "17" and so "Rock"; anything after the closing bracket is dropped.
  const char* value = text;
  char inner[64] = {};
  if (text[0] == '(') {
    const char* close = std::strchr(text, ')');
    // Without a closing bracket everything after the opening one is taken. Either way at most 62
    // bytes go into inner, which keeps its final zero.
    size_t m = close != nullptr ? (size_t)(close - text - 1) : std::strlen(text) - 1;
    std::memcpy(inner, text + 1, m);
    value = inner;
  }
  if (AllDigits(value)) {
    unsigned long number = std::strtoul(value, nullptr, 10);
    // A number within the list becomes a name. A larger one falls back on a second string behind
    // the first one's zero, if there is one, and otherwise leaves the genre as it was.
    if (number < SVX_ID3_GENRES) {
      SetShort(id3.genre, sizeof id3.genre, svx_id3_genres[number],
               std::strlen(svx_id3_genres[number]));
    } else if (len + 1 < left) {
      // The text after the value's terminating zero.
      const char* after = p + len + 1;
      size_t m = 0;
      while (len + 1 + m < left && after[m] != 0) ++m;
      SetShort(id3.genre, sizeof id3.genre, after, m);
    }
  } else {
    SetShort(id3.genre, sizeof id3.genre, value, std::strlen(value));
  }
  // Runs for all the branches above, so a genre frame that reaches this point does not leave the
  // field empty.
  if (id3.genre[0] == 0) SetShort(id3.genre, sizeof id3.genre, "Unknown", 7);
}

// parse_id3v2 stops at the first id that is not listed here, so an id added to kTextFrames or to
// the short frames must be in this list too.
const char* const kStandardFrames[] = {
    "AENC", "APIC", "ASPI", "COMM", "COMR", "ENCR", "EQU2", "EQUA", "ETCO", "GEOB", "GRID", "IPLS",
    "LINK", "MCDI", "MLLT", "OWNE", "PRIV", "PCNT", "POPM", "POSS", "RBUF", "RVA2", "RVAD", "RVRB",
    "SEEK", "SIGN", "SYLT", "SYTC", "TALB", "TBPM", "TCOM", "TCON", "TCOP", "TDAT", "TDEN", "TDLY",
    "TDOR", "TDRC", "TDRL", "TDTG", "TENC", "TEXT", "TFLT", "TIME", "TIPL", "TIT1", "TIT2", "TIT3",
    "TKEY", "TLAN", "TLEN", "TMCL", "TMED", "TMOO", "TOAL", "TOFN", "TOLY", "TOPE", "TORY", "TOWN",
    "TPE1", "TPE2", "TPE3", "TPE4", "TPOS", "TPRO", "TPUB", "TRCK", "TRDA", "TRSN", "TRSO", "TSIZ",
    "TSOA", "TSOP", "TSOT", "TSRC", "TSSE", "TSST", "TXXX", "TYER", "UFID", "USER", "USLT", "WCOM",
    "WCOP", "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB", "WXXX"};

bool StandardFrame(const char* fid) {
  // Compares exactly four bytes because fid has no terminating zero.
  for (const char* s : kStandardFrames)
    if (std::memcmp(s, fid, 4) == 0) return true;
  return false;
}

struct TextTarget {
  const char* fid;
  OMX_FM_STRING_t OMX_FM_MP3_ID3_t::*field;
  // Lets a frame stand in for a better source without replacing it.
  bool onlyWhenEmpty;
};

// Frames are taken in file order: TPE3 fills the artist only while it is empty, and a TPE1 that
// comes later still overwrites it. An artist already set from an ID3v1 tag also keeps TPE3 out.
const TextTarget kTextFrames[] = {
    {"TIT2", &OMX_FM_MP3_ID3_t::title, false},
    {"TPE1", &OMX_FM_MP3_ID3_t::artist, false},
    {"TPE3", &OMX_FM_MP3_ID3_t::artist, true},
    {"TALB", &OMX_FM_MP3_ID3_t::album, false},
    {"TOWN", &OMX_FM_MP3_ID3_t::author, false},
    {"TCOM", &OMX_FM_MP3_ID3_t::composer, false},
    {"TOPE", &OMX_FM_MP3_ID3_t::originartist, false},
    {"TCOP", &OMX_FM_MP3_ID3_t::copyright, false},
    {"TIT1", &OMX_FM_MP3_ID3_t::description, false},
    {"COMM", &OMX_FM_MP3_ID3_t::description, true},
    {"POPM", &OMX_FM_MP3_ID3_t::rating, false},
    {"TENC", &OMX_FM_MP3_ID3_t::encby, false},
    {"WXXX", &OMX_FM_MP3_ID3_t::url, false},
};

// Parses the ID3v2 tag at `start` (header included) of `size` body bytes.
void parse_id3v2(OMX_U32 start, OMX_U32 size) {
  OMX_U8 hdr[10];
  if (ReadAt(start, hdr, 10) != 10 || std::memcmp(hdr, "ID3", 3) != 0) return;
  if (hdr[3] != 3 && hdr[3] != 4) return;
  SetShort(id3.tag_version, sizeof id3.tag_version, hdr[3] == 3 ? "2.3" : "2.4", 3);
  // In an unsynchronised tag extra zero bytes are mixed into the data, so sizes and texts could
  // not be taken as they stand; only the version is kept.
  if (hdr[5] & 0x80) return;  // unsynchronised
  OMX_U32 pos = start + 10, end = start + 10 + size;
  if (hdr[5] & 0x40) {
    OMX_U8 ext[4];
    if (ReadAt(pos, ext, 4) != 4) return;
    // In version 2.4 the extended header's size is synchsafe and counts itself; in 2.3 it is a
    // plain number without its own four bytes. A 2.3 size of 6 thus skips 10 bytes.
    pos += hdr[3] == 4 ? Synchsafe(ext) : Be32(ext) + 4;
  }
  static OMX_U8 body[kTextReadMax];
  while (pos + 10 <= end) {
    OMX_U8 fh[10];
    if (ReadAt(pos, fh, 10) != 10) return;
    char fid[4];
    std::memcpy(fid, fh, 4);
    if (!StandardFrame(fid)) return;  // padding or an unknown frame
    // Version 2.4 stores frame sizes synchsafe and 2.3 as plain 32-bit numbers; the two differ as
    // soon as a size passes 127.
    OMX_U32 fsize = hdr[3] == 4 ? Synchsafe(fh + 4) : Be32(fh + 4);
    OMX_U32 bodyPos = pos + 10;
    // Moving on before the body is looked at lets every continue below go straight to the next
    // frame.
    pos = bodyPos + fsize;
    // The second test catches a sum that wrapped: bodyPos 30 with a size of 0xFFFFFFF0 gives 14,
    // which the first test alone would accept.
    if (pos > end || pos < bodyPos) return;
    // In version 2.4 this bit marks a frame that is itself unsynchronised, so its body is passed
    // over.
    if (fh[9] & 0x02) continue;
    if (std::memcmp(fid, "APIC", 4) == 0) {
      id3.includes_image = 1;
      // Only the place is noted here; ReadPicture reads the head later. The size is that of the
      // whole frame body, so it includes the head in front of the picture data.
      id3.image.location = bodyPos;
      id3.image.size = fsize;
      continue;
    }
    // A longer body is read only up to the buffer's size; pos already comes from the full size, so
    // the next frame is still found.
    OMX_U32 n = fsize < kTextReadMax ? fsize : kTextReadMax;
    bool used = false;
    for (const TextTarget& t : kTextFrames) {
      if (std::memcmp(fid, t.fid, 4) != 0) continue;
      used = true;
      OMX_FM_STRING_t* field = &(id3.*t.field);
      // Leaves the table loop with used set, so the frame counts as handled although nothing was
      // stored.
      if (t.onlyWhenEmpty && field->str[0] != 0) break;
      if (ReadAt(bodyPos, body, n) != (OMX_S32)n) return;
      TextFrame(body, n, field);
    }
    if (used) continue;
    bool year = std::memcmp(fid, "TYER", 4) == 0, date = std::memcmp(fid, "TRDA", 4) == 0;
    bool track = std::memcmp(fid, "TRCK", 4) == 0, genre = std::memcmp(fid, "TCON", 4) == 0;
    if (!(year || date || track || genre)) continue;
    if (ReadAt(bodyPos, body, n) != (OMX_S32)n) return;
    if (year) ShortFrame(body, n, id3.year, sizeof id3.year, 4, false);
    if (date) ShortFrame(body, n, id3.recdate, sizeof id3.recdate, 8, false);
    if (track) ShortFrame(body, n, id3.tracknum, sizeof id3.tracknum, 3, true);
    if (genre) GenreFrame(body, n);
  }
}

// The picture frame's head: encoding, MIME type, picture type, description.
void ReadPicture() {
  OMX_U8 b[200] = {};
  OMX_S32 n = ReadAt(id3.image.location, b, sizeof b);
  if (n <= 1) return;
  OMX_U32 i = 1;
  OMX_U32 type = b[0] == 1 ? 128 : 0;
  OMX_U32 m = 0;
  while (i + m < (OMX_U32)n && b[i + m] != 0) ++m;
  SetShort(id3.image.mimetype, sizeof id3.image.mimetype, reinterpret_cast<char*>(b + i), m);
  // i walks the head piece by piece. With encoding 0, "image/jpeg" and an empty description it
  // goes from 1 to 12 past the type's zero, to 13 past the picture type and to 14 past the
  // description's zero, so the data begins at location + 14.
  i += m + 1;
  if (i >= (OMX_U32)n) return;
  id3.image.picture_type = b[i++];
  OMX_U32 d = 0;
  bool wide = b[0] == 1 || b[0] == 2;
  if (wide) {
    // UTF-16 ends at a zero code unit. Text with its mark (encoding 1) is
    // kept as the tag texts are, the mark and then UTF-8; big-endian text
    // without a mark (encoding 2) is left empty, as in the tag texts.
    while (i + d + 1 < (OMX_U32)n && (b[i + d] != 0 || b[i + d + 1] != 0)) d += 2;
    if (type == 128) {
      // Rebuilds a text frame body, encoding byte 1 in front, so that TextFrame can convert the
      // description; d + 1 counts that byte.
      OMX_U8 text[sizeof b + 1] = {1};
      std::memcpy(text + 1, b + i, d);
      TextFrame(text, d + 1, &id3.image.description);
    }
    i += d + 2;
  } else {
    while (i + d < (OMX_U32)n && b[i + d] != 0) ++d;
    SetText(&id3.image.description, reinterpret_cast<char*>(b + i), d, type);
    i += d + 1;
  }
  id3.image.data_location = id3.image.location + i;
}

// ID3v1 fields are 30 bytes and have no terminating zero when full, so the scan must stop at 30.
void CopyV1(OMX_FM_STRING_t* s, const OMX_U8* p) {
  size_t n = 0;
  while (n < 30 && p[n] != 0) ++n;
  SetText(s, reinterpret_cast<const char*>(p), n, 0);
}

// ID3v1 and Lyrics3 v2 at the end of the file.
void find_id3_lyrics3() {
  bool v1 = false;
  if (filesize >= 128) {
    OMX_U8 tag[128];
    if (ReadAt((OMX_U32)filesize - 128, tag, 128) == 128 && std::memcmp(tag, "TAG", 3) == 0) {
      v1 = true;
      SetShort(id3.tag_version, sizeof id3.tag_version, "1.0", 3);
      CopyV1(&id3.title, tag + 3);
      CopyV1(&id3.artist, tag + 33);
      CopyV1(&id3.album, tag + 63);
      SetShort(id3.year, sizeof id3.year, reinterpret_cast<char*>(tag + 93), 4);
      // This is the ID3v1.1 layout: a zero as the comment's second to last byte means that the
      // last byte is a track number.
      if (tag[125] == 0 && tag[126] != 0) {
        char num[8];
        std::snprintf(num, sizeof num, "%u", tag[126]);
        SetShort(id3.tracknum, sizeof id3.tracknum, num, std::strlen(num));
      }
      // Numbers outside the list, such as 255 for no genre, leave the field empty.
      if (tag[127] < SVX_ID3_GENRES)
        SetShort(id3.genre, sizeof id3.genre, svx_id3_genres[tag[127]],
                 std::strlen(svx_id3_genres[tag[127]]));
    }
  }
  // Lyrics3 stands directly before an ID3v1 tag, so all its positions are counted from 128 bytes
  // further in when such a tag is there.
  OMX_U32 tail = v1 ? 128 : 0;
  if ((OMX_U32)filesize < tail + 15) return;
  // The trailer is six size digits followed by the nine characters LYRICS200.
  OMX_U8 end[15];
  if (ReadAt((OMX_U32)filesize - tail - 15, end, 15) != 15) return;
  if (std::memcmp(end + 6, "LYRICSEND", 9) == 0) return;  // Lyrics3 v1
  if (std::memcmp(end + 6, "LYRICS200", 9) != 0) return;
  OMX_U32 size = 0;
  for (int i = 0; i < 6; ++i) {
    if (end[i] < '0' || end[i] > '9') return;
    size = size * 10 + (end[i] - '0');
  }
  // The size must at least cover the word LYRICSBEGIN, and the block must fit in the file, or the
  // subtraction below would wrap.
  if (size < 11 || (OMX_U32)filesize < size + tail + 15) return;
  // The size counts from LYRICSBEGIN up to the size digits. In a 10000-byte file with an ID3v1 tag
  // the trailer begins at 9857, and a size of 500 puts the block at 9357.
  OMX_U32 begin = (OMX_U32)filesize - tail - 15 - size;
  OMX_U8 head[11];
  if (ReadAt(begin, head, 11) != 11 || std::memcmp(head, "LYRICSBEGIN", 11) != 0) return;
  OMX_U32 pos = begin + 11, stop = begin + size;
  while (pos + 8 <= stop) {
    OMX_U8 fh[8];
    if (ReadAt(pos, fh, 8) != 8) return;
    OMX_U32 fsize = 0;
    // Each field has a three-letter id and five size digits, so a size is at most 99999 and the
    // sum below cannot wrap.
    for (int i = 3; i < 8; ++i) {
      if (fh[i] < '0' || fh[i] > '9') return;
      fsize = fsize * 10 + (fh[i] - '0');
    }
    OMX_U32 bodyPos = pos + 8;
    pos = bodyPos + fsize;
    if (pos > stop) return;
    OMX_FM_STRING_t* field = nullptr;
    if (std::memcmp(fh, "ETT", 3) == 0) field = &id3.title;
    if (std::memcmp(fh, "EAR", 3) == 0) field = &id3.artist;
    if (std::memcmp(fh, "EAL", 3) == 0) field = &id3.album;
    // The author field only fills in for a missing artist, while the three fields above replace
    // what ID3v1 gave.
    if (std::memcmp(fh, "AUT", 3) == 0 && id3.artist.str[0] == 0) field = &id3.artist;
    if (field == nullptr) continue;
    // The Lyrics3 text is the full one where the ID3v1 field was cut at 30.
    char text[OMX_FM_STRING_SIZE] = {};
    OMX_U32 n = fsize < OMX_FM_STRING_SIZE - 1 ? fsize : OMX_FM_STRING_SIZE - 1;
    if (ReadAt(bodyPos, text, n) != (OMX_S32)n) return;
    SetText(field, text, n, 0);
  }
}

// ---- The first frame --------------------------------------------------------------------------

void ParseXing(const OMX_U8* p, OMX_U32 avail) {
  std::memset(&xing, 0, sizeof xing);
  if (avail < 4) return;
  OMX_U32 flags = Be32(p) & 0xFF;
  OMX_U32 i = 4;
  if ((flags & 1) && i + 4 <= avail) {
    xing.frames = Be32(p + i);
    i += 4;
  }
  if ((flags & 2) && i + 4 <= avail) {
    xing.bytes = Be32(p + i);
    i += 4;
  } else {
    // With no byte count given, everything from the tag frame to the end of the file is taken.
    xing.bytes = (OMX_U32)filesize - first_frame_pos;
  }
  if ((flags & 4) && i + 100 <= avail) {
    std::memcpy(xing.toc, p + i, 100);
    xing.tocPresent = 1;
  }
  if (xing.frames == 0) xing.tocPresent = 0;
  // Present means at least one full second of audio, which keeps the divisor in seeking above
  // zero. At 44100 Hz, 38 frames of 1152 samples give 0 and 39 give 1.
  xing.present = (OMX_U64)xing.frames * frame_samples / sampling_rate != 0;
}

// f is the start of the frame, header included. Each return before the last line leaves present at
// 0, so the open then goes on without a VBRI header.
void ParseVbri(const OMX_U8* f, OMX_U32 n) {
  if (vbri.table != nullptr) OMX_OSAL_Free(vbri.table);
  std::memset(&vbri, 0, sizeof vbri);
  if (n < 62) return;
  vbri.bytes = Be32(f + 46);
  vbri.frames = Be32(f + 50);
  vbri.entries = Be16(f + 54);
  vbri.scale = Be16(f + 56);
  vbri.entrySize = Be16(f + 58);
  vbri.framesPerEntry = Be16(f + 60);
  if (vbri.entrySize != 1 && vbri.entrySize != 2 && vbri.entrySize != 4) return;
  OMX_U32 count = vbri.entries + 1;
  vbri.table = static_cast<OMX_U32*>(OMX_OSAL_Malloc(count * 4));
  if (vbri.table == nullptr) return;
  OMX_U32 k = 0;
  // Stops at the declared count or at the end of the bytes read, whichever comes first.
  for (OMX_U32 i = 62; k < count && i + vbri.entrySize <= n; i += vbri.entrySize, ++k) {
    OMX_U32 v = vbri.entrySize == 1 ? f[i] : vbri.entrySize == 2 ? Be16(f + i) : Be32(f + i);
    vbri.table[k] = v * vbri.scale;
  }
  // If 51 values were declared and 31 fit, entries becomes 30, so the walk in VbriSeek ends at the
  // last value read.
  vbri.entries = k > 0 ? k - 1 : 0;
  vbri.present = vbri.frames != 0 && vbri.framesPerEntry != 0;
}

// The open treats both failures alike. kTooLong means that a tag frame reaches past the end of the
// file.
enum SearchResult { kFound = 0, kTooLong = 4, kNoHeader = 3 };

// From first_frame_pos: the next header candidate, stepping over Xing,
// Info and VBRI frames; leaves the stream after its four header bytes.
int header_search(Mp3Header* h) {
  static OMX_U8 window[kSearchBytes];
  for (;;) {
    // Only one window is searched, so a header must begin within 16 KB of first_frame_pos or the
    // search fails.
    OMX_S32 n = ReadAt(first_frame_pos, window, kSearchBytes);
    OMX_S32 at = -1;
    for (OMX_S32 i = 0; i + 4 <= n; ++i)
      if (Valid(Be32(window + i)) && Decode(Be32(window + i), h)) {
        at = i;
        break;
      }
    if (at < 0) return kNoHeader;
    first_frame_pos += (OMX_U32)at;
    // These globals are set before the tag test because ParseXing computes with them. After a tag
    // frame the next round overwrites them with the figures of the frame that follows.
    id = h->id;
    layer = h->layerBits;
    frame_samples = h->samples;
    sampling_rate = h->rate;
    constant_bitrate = h->bitrate;
    padding = h->padding;
    frame_size = h->length;
    frames_read = 1;
    mode = h->mode;
    channels = mode == 3 ? 1 : 2;
    fixed_frame_header = h->raw & kHeaderMask;
    // 152 bytes are enough for the longest case: 36 bytes up to the end of the Xing word, then
    // flags, frame count, byte count, the 100-byte table and four more.
    OMX_U8 tag[152] = {};
    OMX_S32 got = ReadAt(first_frame_pos + 4, tag, sizeof tag);
    // The word sits behind the side information, which is 32 bytes long for MPEG-1 stereo, 17 for
    // MPEG-1 mono and MPEG-2 stereo, and 9 for MPEG-2 mono. The value is that length plus the four
    // letters.
    OMX_U32 xingAt = id == 3 ? (channels == 2 ? 36 : 21) : (channels == 2 ? 21 : 13);
    bool isXing = got >= (OMX_S32)xingAt && (std::memcmp(tag + xingAt - 4, "Xing", 4) == 0 ||
                                             std::memcmp(tag + xingAt - 4, "Info", 4) == 0);
    // The VBRI word stands at a fixed 32 bytes after the header, whatever the version or channel
    // mode.
    bool isVbri = !isXing && got >= 36 && std::memcmp(tag + 32, "VBRI", 4) == 0;
    if (isXing || isVbri) {
      if (first_frame_pos + h->length > (OMX_U32)filesize) return kTooLong;
      if (isXing) {
        ParseXing(tag + xingAt, (OMX_U32)got - xingAt);
      } else {
        static OMX_U8 frame[kFrameBufferBytes];
        OMX_U32 len = h->length < kFrameBufferBytes ? h->length : kFrameBufferBytes;
        OMX_S32 fn = ReadAt(first_frame_pos, frame, len);
        ParseVbri(frame, fn < 0 ? 0 : (OMX_U32)fn);
        // Kept for VbriSeek, because first_frame_pos moves past this frame just below.
        vbri_frame_size = h->length;
      }
      first_frame_pos += h->length;
      continue;  // the tag frame is not audio
    }
    SeekGuard((OMX_S32)first_frame_pos + 4, 0);
    return kFound;
  }
}

// Confirms a candidate by the five headers after it.
bool ConfirmCandidate(const Mp3Header& c) {
  // Follows the chain of frame lengths instead of searching, so a chance sync pattern fails soon.
  // A stream must have five more matching headers after the candidate to be accepted.
  OMX_U32 pos = first_frame_pos + c.length;
  for (int k = 0; k < kConfirmHeaders; ++k) {
    OMX_U8 b[4];
    if (ReadAt(pos, b, 4) != 4) return false;
    Mp3Header next;
    OMX_U32 raw = Be32(b);
    if ((raw & kHeaderMask) != (c.raw & kHeaderMask) || !Decode(raw, &next) || next.length == 0)
      return false;
    pos += next.length;
  }
  return true;
}

// The bit-rate walk over up to 350 frames; false when out of memory.
bool ScanBitrate(const Mp3Header& first) {
  OMX_U8* block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kScanBlock));
  if (block == nullptr) return false;
  OMX_U32 blockStart = first_frame_pos, blockLen = 0;
  OMX_U64 sum = 0;
  OMX_U32 counted = 0;
  OMX_U32 pos = first_frame_pos;
  bool firstMono = first.mode == 3;
  while (counted < kScanFrames && pos + 4 <= (OMX_U32)filesize) {
    // Refills as soon as the four header bytes are not all in the block; blockLen starts at 0, so
    // the first round reads too.
    if (pos + 4 > blockStart + blockLen) {
      blockStart = pos;
      OMX_S32 n = ReadAt(pos, block, kScanBlock);
      if (n <= 0) {
        SERIAL_TraceOutput("***  FILE READ ERROR **** \r\n");
        break;
      }
      blockLen = (OMX_U32)n;
      if (blockLen < 4) break;
    }
    OMX_U32 raw = Be32(block + (pos - blockStart));
    Mp3Header h;
    if ((raw & kHeaderMask) != fixed_frame_header || !Valid(raw) || !Decode(raw, &h)) {
      // Out of step: the walk moves one byte at a time until a matching header comes up, and the
      // bytes passed over count for nothing.
      ++pos;
      continue;
    }
    // A change between mono and stereo ends the walk, and the figures then rest on the frames
    // counted so far.
    if ((h.mode == 3) != firstMono) break;
    // One differing index is enough to make the stream variable; the average in B then takes the
    // place of the first frame's rate.
    if (h.bitrateIndex != first.bitrateIndex) constant_bitrate = 0;
    sum += h.bitrate;
    ++counted;
    pos += h.length;
  }
  OMX_OSAL_Free(block);
  OMX_U64 B = constant_bitrate != 0 ? constant_bitrate : (counted != 0 ? sum / counted : 0);
  if (B == 0) {
    duration = 0;
    return true;
  }
  // Estimates from the size: 1000000 bytes at 128 kbit/s, 44100 Hz and 1152 samples give 2392
  // frames, and from them 62484 ms. The 64-bit casts are needed because the products pass 32 bits.
  number_of_frames =
      (OMX_U32)(((OMX_U64)filesize - first_frame_pos) * 8 * sampling_rate / (B * frame_samples));
  duration = (OMX_U32)((OMX_U64)number_of_frames * 1000 * frame_samples / sampling_rate);
  stream_bitrate = (OMX_U32)B;
  return true;
}

OMX_S32 Fail(OMX_U32 flags, OMX_S32 result = -1) {
  content_flags = flags;
  // Forgets the remembered figures, so an open that follows a failure works everything out afresh.
  std::memset(&File_property, 0, sizeof File_property);
  return result;
}

// ---- Frames ------------------------------------------------------------------------------------

// 0 a frame, 1 end of file, 2 a bad frame, 3 a read error.
int read_frame(OMX_U32* length) {
  *length = 0;
  OMX_U8* h = frame_buffer;
  OMX_S32 n = fread_check(h, 1, 4, &mp3_fp);
  if (n < 4) return 1;
  if ((Be32(h) & kHeaderMask) != fixed_frame_header) {
    static OMX_U8 sync[kSearchBytes];
    // The last three of the four bytes already read may be the start of the real header, so they
    // go in front of the new data.
    std::memcpy(sync, h + 1, 3);
    OMX_S32 here = ftell_check(&mp3_fp);
    OMX_S32 got = fread_check(sync + 3, 1, kSearchBytes - 3, &mp3_fp);
    if (got < 3) return 1;
    OMX_S32 total = got + 3, at = -1;
    for (OMX_S32 i = 0; i + 4 <= total; ++i)
      if ((Be32(sync + i) & kHeaderMask) == fixed_frame_header) {
        at = i;
        break;
      }
    if (at < 0) return 3;
    // sync[0] lies at here - 3. If the four bytes came from 1000, here is 1004, and a match at
    // index 5 puts the header at 1006.
    SeekGuard(here - 3 + at, 0);
    if (fread_check(h, 1, 4, &mp3_fp) < 4) return 1;
  }
  Mp3Header m;
  OMX_U32 raw = Be32(h);
  // The masked comparison says nothing about the bit rate index, so the two values without a
  // length are refused here. The stream stays behind the header, and the next call goes on from
  // there.
  if (!Decode(raw, &m) || m.bitrateIndex == 0 || m.bitrateIndex == 15) return 2;
  if (m.length < 4 || m.length > kFrameBufferBytes) return 2;
  OMX_S32 body = fread_check(h + 4, 1, m.length - 4, &mp3_fp);
  // A last frame that is cut short is dropped and reported as the end of the file.
  if (body < (OMX_S32)(m.length - 4)) return 1;
  // A seek lands anywhere in the data, where a chance pattern can pass for a header. The flag is
  // cleared first, so only one frame is checked, and fewer than four bytes left count as
  // agreement.
  if (seeked) {
    seeked = 0;
    OMX_U8 next[4];
    OMX_S32 got = fread_check(next, 1, 4, &mp3_fp);
    // Goes back over the bytes looked at, also when the frame is refused, so that the next read
    // begins right behind this frame.
    if (got > 0) SeekGuard(-got, 1);
    if (got == 4 && (Be32(next) & kHeaderMask) != fixed_frame_header) return 2;
  }
  bytes_read += m.length;
  frames_read += 1;
  *length = m.length;
  return 0;
}

OMX_U32 ClockMs() {
  return time_seconds * 1000 + (sampling_rate ? time_frac * 1000 / sampling_rate : 0);
}

// At 44100 Hz, 1500 ms becomes 1 second and 22050 samples, which keeps time_frac below the
// sampling rate.
void SetClock(OMX_U32 ms) {
  time_seconds = ms / 1000;
  time_frac = (ms % 1000) * sampling_rate / 1000;
}

// The VBRI walk: the position and time reached for a target.
OMX_U32 VbriSeek(OMX_U32 t, OMX_U32* pos) {
  OMX_U32 entryMs = (OMX_U32)((OMX_U64)frame_samples * 1000 * vbri.framesPerEntry / sampling_rate);
  OMX_U32 limit = t < duration ? t : duration;
  OMX_U64 p = 0;
  OMX_U32 reached = 0;
  if (t > 0 && vbri.table != nullptr && entryMs != 0) {
    for (OMX_U32 i = 0; i <= vbri.entries; ++i) {
      if (reached + entryMs > limit) {
        // At or past the end of the stream the entry that crosses the limit is added too, so the
        // position goes to the end.
        if (t >= duration) {
          p += vbri.table[i];
          reached += entryMs;
        }
        break;
      }
      p += vbri.table[i];
      reached += entryMs;
    }
  }
  // The sum is taken as starting at the VBRI frame, but first_frame_pos lies behind that frame, so
  // its length comes off.
  if (p >= vbri_frame_size) p -= vbri_frame_size;
  p += first_frame_pos;
  if (p > (OMX_U64)filesize) p = (OMX_U64)filesize;
  *pos = (OMX_U32)p;
  return reached;
}

}  // namespace

// ---- Reading
// -------------------------------------------------------------------------------------

OMX_S32 svx_mp3handler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table) {
  seeked = 0;
  content_flags = 0;
  // Closing first releases the previous source and its table before the variables are reused.
  if (svx_source_is_open(&mp3_fp)) svx_mp3handler_close();
  OMX_S32 opened = svx_source_open(&mp3_fp, locator, "rb");
  if (opened != 0) return Fail(SVX_MP_CONTENT_FILE_IO_ERROR, opened == -2 ? 3 : -1);
  filesize = fsize_check(&mp3_fp);
  if (filesize <= 0) return Fail(SVX_MP_CONTENT_FILE_IO_ERROR);
  std::memset(&id3, 0, sizeof id3);
  std::memset(&xing, 0, sizeof xing);
  if (vbri.table != nullptr) OMX_OSAL_Free(vbri.table);
  std::memset(&vbri, 0, sizeof vbri);
  vbri_frame_size = 0;
  // Must run before the ID3v2 tags are parsed: values are written over one another, so the later
  // ID3v2 texts win over ID3v1 and Lyrics3.
  find_id3_lyrics3();
  first_frame_pos = 0;
  time_seconds = time_frac = 0;
  frames_read = bytes_read = bad_frames = 0;
  stream_bitrate = 0;
  number_of_frames = 0;

  OMX_U8 head[10];
  if (ReadAt(0, head, 10) < 10) return Fail(SVX_MP_CONTENT_FILE_IO_ERROR);
  // Several tags may follow one another. The size leaves out the tag's own ten header bytes, so a
  // size of 257 moves on by 267.
  while (std::memcmp(head, "ID3", 3) == 0) {
    OMX_U32 start = first_frame_pos, size = Synchsafe(head + 6);
    first_frame_pos += size + 10;
    if (first_frame_pos >= (OMX_U32)filesize) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);
    parse_id3v2(start, size);
    if (id3.includes_image && id3.image.data_location == 0) ReadPicture();
    if (ReadAt(first_frame_pos, head, 10) < 10) return Fail(SVX_MP_CONTENT_FILE_IO_ERROR);
  }
  if (first_frame_pos >= (OMX_U32)filesize) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);

  OMX_U32 count = 1;
  std::memset(&audio_stream_info, 0, sizeof audio_stream_info);
  std::memset(&video_stream_info, 0, sizeof video_stream_info);
  audio_stream_info.type = SVX_STREAM_AUDIO;
  audio_stream_info.subtype = SVX_CODE_MP3;
  stream_infos[0] = &audio_stream_info;
  // An embedded picture is announced as a second stream, of video type.
  if (id3.includes_image) {
    video_stream_info.type = SVX_STREAM_VIDEO;
    video_stream_info.subtype = SVX_CODE_SAVS;
    video_stream_info.reserved1[0] = 1;
    stream_infos[1] = &video_stream_info;
    count = 2;
  }
  content_flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;

  Mp3Header first{};
  bool found = false;
  for (int cand = 0; cand < kMaxCandidates && !found; ++cand) {
    // Each retry resumes at first_frame_pos, which a refused candidate has moved by one byte;
    // finding no header at all ends the open at once.
    int r = header_search(&first);
    if (r != kFound) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);
    if (ConfirmCandidate(first)) {
      found = true;
    } else {
      // A false sync: look again from the byte after it (a real frame may
      // begin inside the candidate's supposed length).
      first_frame_pos += 1;
    }
  }
  if (!found) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);

  SeekGuard((OMX_S32)first_frame_pos, 0);
  const bool vbr = xing.present || vbri.present;
  // A remembered path was cut to fit its buffer, so a longer locator does not match and is scanned
  // again.
  bool cached = !mp3_fp.bBMOn && File_property.path[0] != 0 && locator != nullptr &&
                std::strcmp(File_property.path, locator) == 0;
  if (vbr) {
    // A VBRI header, when there is one, gives the figures.
    OMX_U32 frames = vbri.present ? vbri.frames : xing.frames;
    OMX_U32 bytes = vbri.present ? vbri.bytes : xing.bytes;
    // This is samples * 1000 / rate with both sides divided by 25, which divides every rate in
    // kRates. 1000 frames of 1152 samples at 44100 Hz give 26122 ms.
    OMX_U64 ms = (OMX_U64)frames * frame_samples * 40 / (sampling_rate / 25);
    // An eighth of the milliseconds, so bytes divided by it are bits per millisecond. 500000 bytes
    // over 3265 give 153, stored as 153000; the rate is thus cut to whole kbit/s.
    OMX_U64 eighths = (OMX_U64)frames * frame_samples * 5 / (sampling_rate / 25);
    duration = (OMX_U32)ms;
    stream_bitrate = eighths != 0 ? (OMX_U32)(bytes / eighths * 1000) : 0;
    number_of_frames = frames;
    // Marks the stream as variable, which lets seeking use the Xing table and getinfo report it.
    constant_bitrate = 0;
  } else if (cached) {
    duration = File_property.duration;
    stream_bitrate = File_property.bitrate;
    if (stream_bitrate != 0)
      number_of_frames = (OMX_U32)((OMX_U64)duration * sampling_rate / 1000 / frame_samples);
  } else if (!ScanBitrate(first)) {
    return Fail(SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR);
  }
  if (duration == 0) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  if (!mp3_fp.bBMOn && locator != nullptr) {
    std::snprintf(File_property.path, sizeof File_property.path, "%s", locator);
    File_property.bitrate = stream_bitrate;
    File_property.duration = duration;
  }
  frames_read = 0;
  // Has to follow the figures above, because seeking chooses its method by them. It also brings
  // the stream back from wherever the scans left it and resets the clock.
  svx_mp3handler_seek(0);
  audio_stream_info.bitrate = stream_bitrate;
  audio_stream_info.channels_or_width = channels;
  audio_stream_info.rate_or_height = sampling_rate;
  if (stream_count != nullptr) *stream_count = count;
  if (stream_table != nullptr) *stream_table = stream_infos;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {
      SVX_CODE_MP3, sampling_rate, stream_bitrate, channels, 0, 0, 1, 0};
  content_flags = (OMX_U32)MP_Is_Audio_Content_Supported(&rec);
  return 0;
}

// Returns 0 even at the end of the stream or on a bad frame; the caller tells these apart by
// num_bytes and end_of_stream.
OMX_S32 svx_mp3handler_getframe(frame_info_t* frame) {
  if (!svx_source_is_open(&mp3_fp) || frame == nullptr) return -1;
  frame_info = {};
  frame_info.stream_id = 0;
  frame_info.key_frame = 0;
  frame_info.packet_type = SVX_PACKET_COMPLETE;
  frame_info.seq_num = frames_read;
  // Number and time are taken before the read, so they describe the start of this frame.
  frame_info.time_ms = ClockMs();
  frame_info.data = frame_buffer;
  OMX_U32 length = 0;
  int r = read_frame(&length);
  if (r == 0) {
    frame_info.num_bytes = length;
    time_frac += frame_samples;
    // Carries full seconds over. At 44100 Hz the 39th frame of 1152 samples brings the count to
    // 44928, which becomes one second and 828 samples.
    while (sampling_rate != 0 && time_frac >= sampling_rate) {
      time_frac -= sampling_rate;
      ++time_seconds;
    }
    bad_frames = 0;
  } else if (r == 2) {
    frame_info.num_bytes = 0;
    // A bad frame is returned empty without moving the clock, and the caller may simply ask again;
    // only a long run of them ends the stream.
    if (++bad_frames >= kMaxBadFrames) frame_info.end_of_stream = 1;
  } else {
    frame_info.num_bytes = 0;
    frame_info.end_of_stream = 1;
  }
  *frame = frame_info;
  return 0;
}

OMX_S32 svx_mp3handler_seek(OMX_U32 t) {
  if (!svx_source_is_open(&mp3_fp)) return 0;
  // Except for VBRI streams the clock is set to the time asked for, although the byte position is
  // an estimate.
  OMX_U32 reached = t;
  OMX_U64 offset = 0;
  OMX_U32 pos;
  if (xing.present && xing.tocPresent && constant_bitrate == 0) {
    OMX_U32 s = (OMX_U32)((OMX_U64)xing.frames * frame_samples / sampling_rate);
    // The target in ten-thousandths of the playing time: t in ms over s in seconds needs only the
    // factor 10. The last value is 9999, so that p stays within the table.
    OMX_U32 m = s != 0 ? t * 10 / s : 0;
    if (m > 9999) m = 9999;
    OMX_U32 p = m / 100, f = m % 100;
    // Interpolates between two percent marks, with 256 closing the last one. For s = 200 and t =
    // 50500, m is 2525, so p = 25 and f = 25; marks of 60 and 64 over 5120000 bytes give an offset
    // of 1220000.
    OMX_U64 a = xing.toc[p], b = p == 99 ? 256 : xing.toc[p + 1];
    OMX_U64 bytes = xing.bytes;
    offset = (a * bytes + bytes * (b - a) * f / 100) / 256;
  } else if (vbri.present) {
    reached = VbriSeek(t, &pos);
    if (pos < first_frame_pos) pos = first_frame_pos;
    SeekGuard((OMX_S32)pos, 0);
    OMX_U32 step = (OMX_U32)((OMX_U64)frame_samples * 1000 / sampling_rate);
    // Reads and drops frames to cover the rest of the way, adding the whole milliseconds of a
    // frame each time. From 783 to 1000 that is nine frames of 26 ms, ending at 1017.
    while (reached < t) {
      OMX_U32 len;
      int r = read_frame(&len);
      if (r == 1 || r == 2) break;
      if (r != 0) break;
      reached += step;
    }
    SetClock(reached);
    seeked = 1;
    bad_frames = 0;
    return 0;
  } else if (duration != 0) {
    // Assumes that bytes and time run in proportion. A time past the duration gives a position
    // beyond the file, which is cut to its end below.
    offset = ((OMX_U64)filesize - first_frame_pos) * t / duration;
  }
  OMX_U64 p = first_frame_pos + offset;
  if (p > (OMX_U64)filesize) p = (OMX_U64)filesize;
  SeekGuard((OMX_S32)p, 0);
  SetClock(reached);
  seeked = 1;
  bad_frames = 0;
  return 0;
}

OMX_S32 svx_mp3handler_getprevkeyframe() { return 0; }

// Copies the whole tag record; closing does not clear it, so it stays readable until the next
// open.
void svx_mp3handler_getID3info(OMX_FM_MP3_ID3_t* out) {
  if (out != nullptr) *out = id3;
}

OMX_S32 svx_mp3handler_getinfo(const char*, OMX_FM_MP3_PROPS* props, OMX_U32* flags) {
  if (props == nullptr || flags == nullptr) return -1;
  std::memset(props, 0, sizeof *props);
  props->duration = duration;
  props->audio_bitrate = stream_bitrate;
  props->audio_samplerate = sampling_rate;
  props->audio_channels = channels;
  props->mpegVersion = id == 3 ? 1 : id == 2 ? 2 : 25;
  // Turns the raw header bits into the layer number, so that bits 1 give 3.
  props->layer = 4 - layer;
  props->channelIndex = mode;
  props->fileLen = (OMX_U32)filesize;
  props->headerPos = first_frame_pos;
  props->dataFileLen = (OMX_U32)filesize - first_frame_pos;
  props->framesSize = frame_size;
  props->frameNum = number_of_frames;
  props->bVbr = constant_bitrate == 0;
  // Points into the handler's own variable: the caller must not free it, and the next open
  // overwrites it.
  props->ptoc = constant_bitrate == 0 && xing.present && xing.tocPresent ? xing.toc : nullptr;
  props->bPadding = (OMX_U8)padding;
  svx_mp3handler_getID3info(&props->mp3Id3);
  *flags = content_flags;
  return 0;
}

OMX_S32 svx_mp3handler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  // video must be given as well, although nothing is written to it.
  if (flags == nullptr || audio == nullptr || video == nullptr) {
    SERIAL_TraceOutput("svx_mp3handler_getcontentsupportinfo invalid parameter\r\n");
    return -1;
  }
  *flags = content_flags;
  *audio = {SVX_CODE_MP3, sampling_rate, stream_bitrate, channels, 0, 0, 1, 0};
  return 0;
}

OMX_S32 svx_mp3handler_close() {
  if (vbri.table != nullptr) OMX_OSAL_Free(vbri.table);
  // Cleared so that the next open or close does not free the table a second time.
  vbri.table = nullptr;
  vbri.present = 0;
  fclose_check(&mp3_fp);
  return 0;
}

// ---- Writing
// -------------------------------------------------------------------------------------

OMX_S32 svx_mp3handler_create(svx_record_request_t* req) {
  // The list of extensions ends with a null pointer. Recording uses its own writer variable and
  // leaves the reader's state alone.
  static const char* const kExts[] = {".mp3", nullptr};
  return svx_writer_create(&writer, req, kExts, "MP3Writer", -1);
}

OMX_S32 svx_mp3handler_update_stream_info() { return 0; }

OMX_S32 svx_mp3handler_write_frame(const frame_info_t* frame) {
  return svx_writer_write_frame(&writer, frame, "MP3Writer");
}

OMX_S32 svx_mp3handler_finish() { return svx_writer_finish(&writer); }

OMX_U32 svx_mp3handler_getrecordsize() { return writer.bytes_written; }
