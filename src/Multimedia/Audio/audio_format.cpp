// The sound file readers (audio_amr.h): AMR recognition, frame lengths and
// play times (from memory and from files), WAVE fields with the IMA ADPCM
// decoder, the written WAVE header, AU and MP3 recognition with the MP3
// duration.
//
// Relies on the file manager (files opened by path) and the platform heap
// (the 2048-byte read block).
#include <cstring>

#include "FileMgr.h"
#include "audio_amr.h"
#include "audio_device.h"

// Sound data is judged by its signature and header fields, and lengths or play times are computed
// from those. The WAVE getters parse the caller's buffer afresh on every call.
// Audio_WAVE_CheckFormat also loads gAdpcm, the one decoder stream that Audio_WAVE_Fill, the seeks
// and the position calls share, so it has to run before them. Audio_WAVE_Fill drains a small
// pending store and calls DecodeGroup when it is empty. On the AMR side, Audio_AMR_GetFrameLength
// sizes a frame and also remembers its mode in two globals, which VPM_Convert writes in front of
// each playback frame.
const UInt8 kAmrMagic[AMR_MAGIC_SIZE] = {'#', '!', 'A', 'M', 'R', '\n'};
const UInt8 kAmrWbMagic[AMRWB_MAGIC_SIZE] = {'#', '!', 'A', 'M', 'R', '-', 'W', 'B', '\n'};
// This pair holds the last speech frame's mode and type. The start values 7 and 3 stand until a
// speech header is parsed, and Audio_AMR_GetHeader puts them back.
UInt8 gAmrCodecMode = 7;
UInt8 gAmrFrameType = 3;

namespace {

constexpr UInt32 kReadBlock = 2048;
// Bytes per stored speech frame by mode, with the one-byte frame header included: mode 7 is 1 + 31
// = 32.
constexpr UInt8 kAmrSpeechLength[8] = {13, 14, 16, 18, 20, 21, 27, 32};

UInt32 Le16(const UInt8* p) { return UInt32(p[0]) | UInt32(p[1]) << 8; }
UInt32 Le32(const UInt8* p) { return Le16(p) | Le16(p + 2) << 16; }
UInt32 Be32(const UInt8* p) {
  return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3];
}

bool HasAmrMagic(const UInt8* data, UInt32 length) {
  return data != nullptr && length >= AMR_MAGIC_SIZE &&
         std::memcmp(data, kAmrMagic, AMR_MAGIC_SIZE) == 0;
}

// A speech frame's header: quality bit set, below 0x40 (types 0 to 7).
bool IsSpeechHeader(UInt8 h) { return (h & 0x04) != 0 && h < 0x40; }

// ---- WAVE fields ------------------------------------------------------------------------------

struct WaveInfo {
  bool ok = false;
  UInt32 tag = 0, channels = 0, rate = 0, bytesPerSecond = 0, blockAlign = 0, bits = 0;
  // Stays 0, like dataLength, when no data chunk is found, even though ok is true.
  UInt32 header = 0;  // offset of the samples
  UInt32 dataLength = 0;
};

// The format fields are read at fixed offsets, so the fmt chunk has to come directly after the
// WAVE tag. Any failed check returns the all-zero record, which is why the getters built on this
// answer 0 for foreign data.
WaveInfo ReadWave(const UInt8* d, UInt32 n) {
  WaveInfo w;
  if (d == nullptr || n < 36 || std::memcmp(d, "RIFF", 4) != 0 ||
      std::memcmp(d + 8, "WAVE", 4) != 0 || std::memcmp(d + 12, "fmt", 3) != 0)
    return w;
  w.ok = true;
  w.tag = Le16(d + 20);
  w.channels = d[22];
  w.rate = Le32(d + 24);
  w.bytesPerSecond = Le32(d + 28);
  w.blockAlign = Le16(d + 32);
  w.bits = d[34];
  // The search moves byte by byte rather than from chunk to chunk, so other chunks before the
  // samples need no parsing. The bound i + 8 <= n keeps the length word inside the buffer.
  for (UInt32 i = 12; i + 8 <= n; ++i) {
    if (std::memcmp(d + i, "data", 4) == 0) {
      w.header = i + 8;
      const UInt32 declared = Le32(d + i + 4);
      // The declared length is cut to what the buffer holds: with samples at offset 44 of a
      // 1044-byte buffer, a declared 5000 becomes 1000.
      w.dataLength = declared < n - w.header ? declared : n - w.header;
      break;
    }
  }
  return w;
}

// ---- IMA ADPCM decoder
// ---------------------------------------------------------------------------

constexpr Int16 kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole nibble; bit 3 is only the sign, so both halves are equal. Small magnitudes
// (0 to 3) shrink the step, large ones (4 to 7) make it grow.
constexpr Int8 kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct Adpcm {
  const UInt8* data = nullptr;
  UInt32 length = 0;
  UInt32 consumed = 0;  // bytes of the sample data read
  // Zero means that a block header comes next, so whatever moves consumed must land on a block
  // start and clear this too.
  UInt32 blockPos = 0;  // bytes into the current block
  UInt32 blockAlign = 0;
  UInt32 channels = 1;
  UInt32 bits = 4;
  UInt32 rate = 0;
  Int32 predicted[2] = {};
  Int32 index[2] = {};
  // Sixteen is the largest group: eight stereo sample pairs. Push does not check the bound, so
  // DecodeGroup has to empty the store before it decodes.
  Int16 pending[16] = {};  // decoded samples that did not fit the last output
  UInt32 pendingCount = 0;
  UInt32 pendingAt = 0;
};
Adpcm gAdpcm;
WaveInfo gWave;

// Rebuilds one sample as the previous one plus or minus a fraction of the step. At index 0 the
// step is 7, so nibble 7 adds 0 + 7 + 3 + 1 = 11 and moves the index to 8. Each call changes the
// channel's state, so nibbles must arrive in stream order.
Int16 DecodeNibble(int ch, UInt8 n) {
  Int32 step = kStepTable[gAdpcm.index[ch]];
  Int32 diff = step >> 3;
  if (n & 4) diff += step;
  if (n & 2) diff += step >> 1;
  if (n & 1) diff += step >> 2;
  Int32 s = gAdpcm.predicted[ch] + ((n & 8) ? -diff : diff);
  if (s > 32767) s = 32767;
  if (s < -32768) s = -32768;
  gAdpcm.predicted[ch] = s;
  Int32 i = gAdpcm.index[ch] + kIndexTable[n & 0x0F];
  // Keeps the next kStepTable lookup within its 89 entries.
  gAdpcm.index[ch] = i < 0 ? 0 : i > 88 ? 88 : i;
  return Int16(s);
}

void Push(Int16 s) { gAdpcm.pending[gAdpcm.pendingCount++] = s; }

// Decodes the next group of samples into the pending store; false at the
// end of the data.
bool DecodeGroup() {
  Adpcm& a = gAdpcm;
  const UInt32 ch = a.channels == 2 ? 2 : 1;
  a.pendingCount = a.pendingAt = 0;
  // A block opens with four bytes per channel: a 16-bit start sample, the step index and one
  // unused byte. Reloading both values here is what lets decoding begin at any block. The start
  // sample is itself output.
  if (a.blockPos == 0) {
    if (a.consumed + 4 * ch > a.length) return false;
    for (UInt32 c = 0; c < ch; ++c) {
      const UInt8* h = a.data + a.consumed + 4 * c;
      a.predicted[c] = Int16(Le16(h));
      // The index comes from the data, so it is limited before DecodeNibble uses it on the step
      // table.
      a.index[c] = h[2] > 88 ? 88 : h[2];
      Push(Int16(a.predicted[c]));
    }
    a.consumed += 4 * ch;
    a.blockPos = 4 * ch;
  } else if (ch == 1) {
    if (a.consumed + 1 > a.length) return false;
    const UInt8 b = a.data[a.consumed];
    // The low nibble is the earlier sample.
    Push(DecodeNibble(0, b & 0x0F));
    Push(DecodeNibble(0, b >> 4));
    a.consumed += 1;
    a.blockPos += 1;
  } else {
    // Stereo data alternates four bytes of left with four bytes of right, eight samples each, so
    // both halves are needed before pairs can be interleaved for output.
    if (a.consumed + 8 > a.length) return false;
    Int16 left[8], right[8];
    for (int i = 0; i < 4; ++i) {
      const UInt8 l = a.data[a.consumed + UInt32(i)];
      const UInt8 r = a.data[a.consumed + 4 + UInt32(i)];
      left[2 * i] = DecodeNibble(0, l & 0x0F);
      left[2 * i + 1] = DecodeNibble(0, l >> 4);
      right[2 * i] = DecodeNibble(1, r & 0x0F);
      right[2 * i + 1] = DecodeNibble(1, r >> 4);
    }
    for (int i = 0; i < 8; ++i) {
      Push(left[i]);
      Push(right[i]);
    }
    a.consumed += 8;
    a.blockPos += 8;
  }
  // With a block size of 256 in mono, a block is the 4-byte header and 252 data bytes, giving 1 +
  // 504 samples. A block size of 0 means the data has a single header at its start.
  if (a.blockAlign != 0 && a.blockPos >= a.blockAlign) a.blockPos = 0;
  return true;
}

// ---- MP3 ------------------------------------------------------------------------------------

UInt32 Id3Skip(const UInt8* d, UInt32 n) {
  if (n < 10 || std::memcmp(d, "ID3", 3) != 0) return 0;
  // The tag size is stored with seven bits per byte: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257. It
  // leaves out the 10-byte tag header, and the footer that flag 0x10 announces, so both are added.
  UInt32 size = UInt32(d[6] & 0x7F) << 21 | UInt32(d[7] & 0x7F) << 14 | UInt32(d[8] & 0x7F) << 7 |
                UInt32(d[9] & 0x7F);
  size += 10;
  if (d[5] & 0x10) size += 10;
  return size;
}

}  // namespace

// ---- AMR ---------------------------------------------------------------------------------------

UInt32 Audio_AMR_GetFrameLength(UInt8 header) {
  // Zero means not a frame. For header 0x3C the quality bit is set and the type is 7, so the
  // result is 32. Only speech types update the remembered pair; comfort noise (8) and no data (15)
  // leave it as it was.
  if ((header & 0x04) == 0) return 0;
  const UInt8 type = (header >> 3) & 0x0F;
  if (type <= 7) {
    gAmrCodecMode = type;
    gAmrFrameType = 0;
    return kAmrSpeechLength[type];
  }
  if (type == 8) return 6;
  if (type == 15) return 1;
  return 0;
}

const UInt8* Audio_AMR_GetHeader() {
  gAmrCodecMode = 7;
  gAmrFrameType = 3;
  return kAmrMagic;
}

UInt32 Audio_AMR_GetInfo(const UInt8* data, UInt32 length, UInt32* duration) {
  if (!HasAmrMagic(data, length)) return 0;
  // Without a duration pointer the magic alone decides; the frames are not looked at.
  if (duration == nullptr) return 1;
  UInt32 ms = 0;
  for (UInt32 pos = AMR_MAGIC_SIZE; pos < length;) {
    const UInt8 h = data[pos];
    // A frame with its quality bit clear rejects the whole buffer, unlike AmrScan, which steps
    // over such a byte.
    if ((h & 0x04) == 0) {
      *duration = 0;
      return 0;
    }
    const UInt8 type = (h >> 3) & 0x0F;
    if (type <= 7) {
      pos += kAmrSpeechLength[type];
    } else if (type == 8) {
      pos += 6;
    } else {
      pos += 1;
      if (h < 0x78) continue;  // types 9 to 14 are not frames
    }
    ms += 20;
  }
  *duration = ms;
  return 1;
}

namespace {

// The walk of an AMR file's frames for its play time: one mode throughout
// is timed by the file's size, anything else by counting its 20 ms frames
// (comfort noise and no data included).
struct AmrScan {
  UInt32 frames = 0;
  bool multiRate = false;
  // Header byte of the first speech frame, -1 until one is seen.
  Int32 first = -1;
  UInt32 frameLength = 0;

  // Walks data[pos, got); returns where the walk ends (past got when the
  // last frame runs on).
  UInt32 Feed(const UInt8* data, UInt32 got, UInt32 pos) {
    while (pos < got) {
      const UInt8 h = data[pos];
      if (IsSpeechHeader(h)) {
        if (first < 0) {
          first = h;
          frameLength = Audio_AMR_GetFrameLength(h);
        } else if (h != UInt8(first)) {
          multiRate = true;
        }
        pos += Audio_AMR_GetFrameLength(h);
        ++frames;
      } else if (h == 0x44) {
        pos += 6;
        ++frames;
        multiRate = true;
      } else if (h == 0x7C) {
        pos += 1;
        ++frames;
        multiRate = true;
      } else {
        // An unknown byte is skipped uncounted, and the walk looks for a header at the next one.
        pos += 1;
      }
    }
    return pos;
  }

  UInt32 Ms(UInt32 size) const {
    // The size covers the whole file with its magic: 3206 bytes of 32-byte frames give 3200 / 32 *
    // 20 = 2000 ms. The division comes first, so a cut last frame adds nothing.
    if (!multiRate && frameLength != 0) return (size - AMR_MAGIC_SIZE) / frameLength * 20;
    return frames * 20;
  }
};

}  // namespace

UInt32 Audio_AMR_GetPlayTime(const char* path) {
  if (path == nullptr) return 0;
  HFile f = FmOpenFile(path, FM_READ);
  if (f == INVALID_HOBJ) return 0;
  FmFileAttribute attr{};
  const UInt32 size = FmGetFileAttributes(path, &attr) ? attr.fileSize : 0;
  UInt8* block = static_cast<UInt8*>(audio_mem_alloc(kReadBlock));
  UInt32 result = 0;
  UInt32 got = 0;
  if (block != nullptr && FmReadFile(f, block, AMR_MAGIC_SIZE, &got) && got == AMR_MAGIC_SIZE &&
      HasAmrMagic(block, AMR_MAGIC_SIZE)) {
    AmrScan scan;
    // The magic was already read, so the first block starts on a frame. With 21-byte frames the
    // 98th starts at 2037 of 2048 and ends at 2058, so the next block is entered at 10.
    UInt32 skip = 0;  // bytes of a frame that runs into the next block
    while (FmReadFile(f, block, kReadBlock, &got) && got > 0)
      skip = scan.Feed(block, got, skip) - got;
    result = scan.Ms(size);
  }
  audio_mem_free(block);
  FmCloseFile(f);
  return result;
}

// The same walk over the player's memory buffer.
UInt32 Audio_AMR_GetPlayTime_fromBuffer() {
  const UInt8* d = gAmrPlayer.buffer;
  const UInt32 n = gAmrPlayer.size;
  if (!HasAmrMagic(d, n)) return 0;
  AmrScan scan;
  scan.Feed(d, n, AMR_MAGIC_SIZE);
  return scan.Ms(n);
}

UInt32 Audio_AMR_GetAmrFile_Info(const char* path, UInt32 mode) {
  if (mode == 0) {
    FmFileAttribute attr{};
    return path != nullptr && FmGetFileAttributes(path, &attr) ? attr.fileSize : 0;
  }
  if (mode >= 1 && mode <= 5) return 0;
  if (mode == 6) return Audio_AMR_GetPlayTime(path);
  ASSERT_TEXT(FALSE, "mode <= 6");
  return 0;
}

// ---- WAVE
// ----------------------------------------------------------------------------------------

UInt32 Audio_WAVE_GetInfo(const UInt8* data, UInt32 length, UInt32* duration) {
  const WaveInfo w = ReadWave(data, length);
  if (!w.ok) return 0;
  // The product is widened to 64 bits because 1000 times the length passes 32 bits from about 4.3
  // MB on. For example, 32000 bytes at 16000 per second are 2000 ms.
  if (duration != nullptr)
    *duration =
        w.bytesPerSecond != 0 ? UInt32(uint64_t(w.dataLength) * 1000 / w.bytesPerSecond) : 0;
  return 1;
}

UInt32 Audio_WAVE_GetHeaderSize(const UInt8* d, UInt32 n) { return ReadWave(d, n).header; }
UInt32 Audio_WAVE_GetNumOfChannels(const UInt8* d, UInt32 n) { return ReadWave(d, n).channels; }
UInt32 Audio_WAVE_GetSamplingRate(const UInt8* d, UInt32 n) { return ReadWave(d, n).rate; }
UInt32 Audio_WAVE_GetBytesPerSample(const UInt8* d, UInt32 n) { return ReadWave(d, n).bits / 8; }
UInt32 Audio_WAVE_GetBitsPerSample(const UInt8* d, UInt32 n) { return ReadWave(d, n).bits; }
UInt32 Audio_WAVE_GetBytesPerSecond(const UInt8* d, UInt32 n) {
  return ReadWave(d, n).bytesPerSecond;
}
UInt32 Audio_WAVE_GetDataLength(const UInt8* d, UInt32 n) { return ReadWave(d, n).dataLength; }

UInt32 Audio_WAVE_CheckFormat(const UInt8* data, UInt32 size, UInt32* length) {
  // gWave is replaced even when the check fails, while gAdpcm keeps its former stream in that
  // case.
  gWave = ReadWave(data, size);
  if (length != nullptr) *length = gWave.dataLength;
  if (!gWave.ok) return 0;
  gAdpcm = Adpcm();
  // The decoder keeps a pointer into the caller's buffer, so the buffer must outlive all later
  // Audio_WAVE_Fill calls.
  gAdpcm.data = data + gWave.header;
  gAdpcm.length = gWave.dataLength;
  gAdpcm.blockAlign = gWave.blockAlign;
  gAdpcm.channels = gWave.channels;
  gAdpcm.bits = gWave.bits;
  gAdpcm.rate = gWave.rate;
  return gWave.tag;
}

void Audio_WAVE_Seek(UInt32 ms) {
  if (gAdpcm.rate == 0) return;
  UInt32 pos = UInt32(uint64_t(ms) * gAdpcm.rate / 4000);
  if (gAdpcm.blockAlign != 0) pos -= pos % gAdpcm.blockAlign;
  if (pos >= gAdpcm.length) pos = 0;
  gAdpcm.consumed = pos;
  gAdpcm.blockPos = 0;
  gAdpcm.pendingCount = gAdpcm.pendingAt = 0;
}

UInt32 Audio_WAVE_GetPosition() {
  return gAdpcm.rate == 0 ? 0 : UInt32(uint64_t(gAdpcm.consumed) * 4000 / gAdpcm.rate);
}

void Audio_WAVE_SetIMAADPCMOffset(UInt32 ms) {
  // Milliseconds to bytes: 1000 ms of 4-bit mono at 8000 Hz is 4000. With 256-byte blocks this is
  // rounded down to 3840, because decoding can only restart at a block header. An offset past the
  // end starts over from 0.
  UInt32 offset = UInt32(uint64_t(ms) * gAdpcm.bits * gAdpcm.rate * gAdpcm.channels / 8000);
  if (gAdpcm.blockAlign != 0) offset -= offset % gAdpcm.blockAlign;
  if (offset >= gAdpcm.length) offset = 0;
  gAdpcm.consumed = offset;
  gAdpcm.blockPos = 0;
  gAdpcm.pendingCount = gAdpcm.pendingAt = 0;
}

UInt32 Audio_WAVE_GetIMAADPCMDuration() {
  // Bits per second of the stream. It is 0 before any WAVE data was accepted, and the test below
  // then avoids a division by zero.
  const uint64_t per = uint64_t(gAdpcm.bits) * gAdpcm.rate * gAdpcm.channels;
  return per == 0 ? 0 : UInt32(uint64_t(gAdpcm.length) * 8000 / per);
}

UInt32 Audio_WAVE_GetIMAADPCMPosition() {
  const uint64_t per = uint64_t(gAdpcm.bits) * gAdpcm.rate * gAdpcm.channels;
  // Counts bytes already decoded, so it can run ahead of the output by the samples still pending.
  return per == 0 ? 0 : UInt32(uint64_t(gAdpcm.consumed) * 8000 / per);
}

void Audio_WAVE_ResetDVIADPCM() {
  gAdpcm.consumed = 0;
  gAdpcm.blockPos = 0;
  // Leftover samples belong to the old place and would otherwise be heard first after the rewind.
  gAdpcm.pendingCount = gAdpcm.pendingAt = 0;
}

UInt32 Audio_WAVE_Fill(UInt8* out, UInt32 bytes) {
  if (out == nullptr) return 0;
  if (gAdpcm.bits != 4 && gAdpcm.bits != 8) return bytes;
  UInt32 produced = 0;
  while (produced + 2 <= bytes) {
    // Samples that do not fit stay for the next call: a 20-byte output takes 10 of a stereo
    // group's 16 and leaves 6.
    if (gAdpcm.pendingAt == gAdpcm.pendingCount && !DecodeGroup()) break;
    const Int16 s = gAdpcm.pending[gAdpcm.pendingAt++];
    out[produced] = UInt8(s);
    out[produced + 1] = UInt8(UInt16(s) >> 8);
    produced += 2;
  }
  // The tail is silenced at the end of the data, and the return value counts only decoded bytes,
  // so a short count tells the caller that the stream has ended.
  std::memset(out + produced, 0, bytes - produced);
  return produced;
}

void AudioWaveHeader(UInt8 out[WAVE_HEADER_SIZE], UInt32 channels, UInt32 rate, UInt32 dataBytes) {
  auto put32 = [&](UInt32 at, UInt32 v) {
    for (int i = 0; i < 4; ++i) out[at + UInt32(i)] = UInt8(v >> (8 * i));
  };
  auto put16 = [&](UInt32 at, UInt32 v) {
    out[at] = UInt8(v);
    out[at + 1] = UInt8(v >> 8);
  };
  std::memcpy(out, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes. With no data yet it is written as 0.
  put32(4, dataBytes == 0 ? 0 : dataBytes + WAVE_HEADER_SIZE - 8);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  put32(16, 16);
  // Format tag 1 is plain PCM; the fields after it assume 16-bit samples, hence the factor 2.
  put16(20, 1);
  put16(22, channels);
  put32(24, rate);
  put32(28, channels * rate * 2);
  put16(32, channels * 2);
  put16(34, 16);
  std::memcpy(out + 36, "data", 4);
  put32(40, dataBytes);
}

// ---- AU and MP3
// ----------------------------------------------------------------------------------

UInt32 Audio_AU_GetInfo(const UInt8* data, UInt32 length, UInt32* out) {
  if (data == nullptr || length < 16 || std::memcmp(data, ".snd", 4) != 0) return 0;
  const UInt32 encoding = Be32(data + 12);
  const bool usable = (encoding >= 1 && encoding <= 7) || (encoding >= 23 && encoding <= 27);
  if (!usable) return 0;
  // The caller gets a fixed 1 here, not a play time.
  if (out != nullptr) *out = 1;
  return 1;
}

// Reads four bytes, which the caller must have. Zero means no Layer III frame starts here; a valid
// header always gives more, so a walk by this length advances.
UInt32 Audio_MP3_FrameLength(const UInt8* p) {
  static const UInt16 kRate1[15] = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
  static const UInt16 kRate2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const UInt32 kSample[3][3] = {
      {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  const UInt32 h = Be32(p);
  if ((h >> 21) != 0x7FF) return 0;
  const UInt32 version = (h >> 19) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const UInt32 layer = (h >> 17) & 3;
  const UInt32 bitrate = (h >> 12) & 0x0F;
  UInt32 srIndex = (h >> 10) & 3;
  if (version == 1 || layer != 1 || bitrate < 1 || bitrate > 14) return 0;
  // The reserved rate index is taken as the third rate, which also keeps the table lookup in
  // range.
  if (srIndex == 3) srIndex = 2;
  const UInt32 row = version == 3 ? 0 : version == 2 ? 1 : 2;
  const UInt32 kbps = version == 3 ? kRate1[bitrate] : kRate2[bitrate];
  const UInt32 rate = kSample[row][srIndex];
  const UInt32 padding = (h >> 9) & 1;
  // A frame holds 1152 samples in MPEG-1 and 576 otherwise; divided by 8 bits this gives 144 and
  // 72. At 128 kbps and 44100 Hz the result is 417, or 418 with padding.
  return (version == 3 ? 144 : 72) * kbps * 1000 / rate + padding;
}

UInt32 Audio_MP3_GetInfo(const UInt8* data, UInt32 length, UInt32* duration) {
  if (duration != nullptr) *duration = 0;
  if (data == nullptr || length < 4) return 0;
  if (length >= 4 && std::memcmp(data, ".snd", 4) == 0) return 0;
  UInt32 frames = 0;
  // A tag larger than the buffer ends the loop at once, and the data is then refused for having no
  // frames.
  for (UInt32 pos = Id3Skip(data, length); pos + 4 <= length;) {
    const UInt32 n = Audio_MP3_FrameLength(data + pos);
    if (n == 0) {
      // Without a header here the search goes on one byte further, so stray bytes between frames
      // are passed over.
      ++pos;
      continue;
    }
    ++frames;
    pos += n;
  }
  if (frames == 0) return 0;
  // Each frame counts as 26 ms, about 1152 samples at 44100 Hz, so 100 frames give 2600.
  if (duration != nullptr) *duration = frames * 26;
  return 1;
}
