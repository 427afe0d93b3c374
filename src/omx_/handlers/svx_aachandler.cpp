// The AAC handler (svx_aachandler.h): opening with the header parse and
// the bit-rate scan, ADTS frames found by their sync and fixed header,
// ADIF raw blocks cut by the parser module, seeking, and the writer.
#include "svx_aachandler.h"

#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "codec_module.h"

namespace {

constexpr OMX_U32 kScanBlock = 64 * 1024;
constexpr OMX_U32 kScanFrames = 349;
// Limit on the bytes read_adts_frame examines for one header, counting the four it starts with.
constexpr OMX_U32 kSyncSearch = 8192;
// This many bad frames in a row make getframe fail; one good frame starts the count again.
constexpr OMX_U32 kMaxBadFrames = 512;
constexpr OMX_U32 kDecoderBufferBytes = 4096;
constexpr OMX_U32 kSamplesPerFrame = 1024;

// Indexed by the 4-bit rate field, so all 16 values stay inside the table. A zero entry marks an
// index that both header parsers reject.
const OMX_U32 kRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                            16000, 12000, 11025, 8000,  7350,  0,     0,     0};

// Results of the last file opened successfully, so that opening it again can skip the bit-rate
// scan. An empty path means nothing is remembered.
struct FileProperty {
  char path[256];
  OMX_U32 bitrate;
  OMX_U32 duration;
};

// ---- Reader state ---------------------------------------------------------------------------
svx_source_t aac_fp;
OMX_S32 filesize;
// Offset of the audio after a leading ID3 tag, or 0 without one. Duration and seek measure the
// audio from here.
OMX_U32 first_frame_pos;
OMX_U32 first_block_pos;  // ADIF: the first raw block, right after the header
OMX_U32 format;
OMX_U32 object_type;
OMX_U32 sampling_frequency_index;
OMX_U32 sampling_rate, channels, stream_bitrate;
// FixedBits of the first header. The scan and the frame reader accept a sync only when these 16
// bits match, which rejects most chance sync patterns inside coded data.
OMX_U32 adts_fixed_header;
// frames_read starts at 1 on opening, so the first frame gets sequence number 0.
OMX_U32 frames_read, bad_frames;
// The play clock: whole seconds, plus a remainder counted in samples and kept below the sampling
// rate. Counting samples avoids the drift that adding rounded milliseconds would bring.
OMX_U32 time_seconds, time_frac;
OMX_U32 acc_byterate;
OMX_U32 duration;
OMX_U32 content_flags;
// Shared by the ADIF header read and all frame reads. The data pointer getframe hands out points
// here, so its bytes last only until the next read.
OMX_U8 frame_buffer[SVX_AAC_FRAME_BYTES];
stream_info_t audio_stream_info;
stream_info_t* stream_infos[1];
frame_info_t frame_info;
FileProperty File_property;
// ADIF: the parser module, its handle, its output and the header copy.
const audio_dec_func_table_t* parser;
void* parser_handle;
// Receives the output argument of the parser's frame call; the raw block itself is taken from
// frame_buffer.
OMX_S16* decoder_buffer;
OMX_U8* audio_header_bytes;

// ---- Writer state ---------------------------------------------------------------------------
svx_writer_t writer;

// Joins four bytes of 7 useful bits each, as ID3 sizes are stored: 00 00 02 01 gives 2 * 128 + 1 =
// 257.
OMX_U32 Synchsafe(const OMX_U8* p) {
  return (OMX_U32)(p[0] & 0x7F) << 21 | (OMX_U32)(p[1] & 0x7F) << 14 | (OMX_U32)(p[2] & 0x7F) << 7 |
         (p[3] & 0x7F);
}

// The 16 bits after an ADTS sync (ID, layer, protection, profile, rate
// index, private bit, channels, original and home) of a header at `h`.
OMX_U32 FixedBits(const OMX_U8* h) {
  // For the bytes FF F1 50 80 this is 0x1508, from which ParseAdts reads layer 0, profile 1, rate
  // index 4 (44100 Hz) and 2 channels.
  return (OMX_U32)(h[1] & 0x0F) << 12 | (OMX_U32)h[2] << 4 | h[3] >> 4;
}
OMX_U32 FrameLength(const OMX_U8* h) {
  // A 13-bit length spread over three bytes, header included: 80 2E 7F at h[3] to h[5] gives 0x2E
  // * 8 + 3 = 371.
  return (OMX_U32)(h[3] & 0x03) << 11 | (OMX_U32)h[4] << 3 | h[5] >> 5;
}
bool SyncAt(const OMX_U8* h) { return h[0] == 0xFF && h[1] >= 0xF0; }

// Positions past the end are clamped to the file size, so the next read meets the end of the file.
void SeekTo(OMX_U32 pos) {
  if (pos > (OMX_U32)filesize) pos = (OMX_U32)filesize;
  fseek_check(&aac_fp, (OMX_S32)pos, 0);
}

// ---- The bit reader ---------------------------------------------------------------------------

struct BitReader {
  // The source is borrowed. The reader fetches up to four bytes ahead, so the file position runs
  // past the bits used and must be set again after parsing.
  svx_source_t* src;
  OMX_U32 cache;
  OMX_U32 bits;  // valid bits in the cache, most significant first
};

// The next n bits (1 to 32); status 0, 1 at the end of the file, 3 on a
// read error.
OMX_U32 bs_get(BitReader* r, OMX_U32 n, int* status) {
  // 64 bits wide, because a full 32-bit take shifts it by 32, which is undefined on a 32-bit type.
  OMX_U64 value = 0;
  *status = 0;
  while (n > 0) {
    if (r->bits == 0) {
      OMX_U8 b[4] = {};
      OMX_S32 got = fread_check(b, 1, 4, r->src);
      if (got <= 0) {
        *status = ferror_check(r->src) != 0 ? 3 : 1;
        return 0;
      }
      r->cache = (OMX_U32)b[0] << 24 | (OMX_U32)b[1] << 16 | (OMX_U32)b[2] << 8 | b[3];
      // A short read near the end counts only the bytes that arrived, so the zero filling is never
      // handed out as data.
      r->bits = (OMX_U32)got * 8;
    }
    OMX_U32 take = n < r->bits ? n : r->bits;
    value = value << take | ((r->cache >> (32 - take)) & ((1ull << take) - 1));
    // Shifting a 32-bit value by 32 is undefined, so an emptied cache is cleared instead.
    r->cache = take == 32 ? 0 : r->cache << take;
    r->bits -= take;
    n -= take;
  }
  return (OMX_U32)value;
}

// ---- Headers ------------------------------------------------------------------------------------

bool ParseAdts(BitReader* r) {
  int st = 0;
  bs_get(r, 12, &st);
  // Every bs_get overwrites the status, so a later check sees only the latest call. That is enough
  // at the end of the file, where the following reads fail too.
  adts_fixed_header = bs_get(r, 16, &st);
  OMX_U32 layer = (adts_fixed_header >> 13) & 3;
  object_type = (adts_fixed_header >> 10) & 3;
  sampling_frequency_index = (adts_fixed_header >> 6) & 15;
  OMX_U32 ch = (adts_fixed_header >> 2) & 7;
  // Accepts only profile 1, a known rate and at most two channels. Channel value 0 passes and
  // leaves the default of 2 that selectplay set.
  if (st != 0 || layer != 0 || object_type != 1 || kRates[sampling_frequency_index] == 0 || ch > 2)
    return false;
  sampling_rate = kRates[sampling_frequency_index];
  if (ch != 0) channels = ch;
  bs_get(r, 2, &st);
  OMX_U32 L = bs_get(r, 13, &st);
  if (st != 0) return false;
  // One frame lasts 1024 samples, so bits a second are L * 8 * rate / 1024: 371 bytes at 44100 Hz
  // give 127821. ScanBitrate later replaces this one-frame figure with an average.
  stream_bitrate = L * sampling_rate / 128;
  acc_byterate = L * sampling_rate / 1024;
  format = SVX_AAC_FORMAT_ADTS;
  return true;
}

bool ParseAdif(BitReader* r) {
  int st = 0;
  bs_get(r, 32, &st);  // "ADIF"
  if (bs_get(r, 1, &st)) {
    bs_get(r, 32, &st);
    bs_get(r, 32, &st);
    bs_get(r, 8, &st);
  }
  bs_get(r, 2, &st);  // original/copy, home
  OMX_U32 variable = bs_get(r, 1, &st);
  OMX_U32 bitrate = bs_get(r, 23, &st);
  if (bs_get(r, 4, &st) != 0 || st != 0) return false;  // one program element only
  if (!variable) bs_get(r, 20, &st);                    // buffer fullness
  bs_get(r, 4, &st);                                    // element instance tag
  object_type = bs_get(r, 2, &st);
  sampling_frequency_index = bs_get(r, 4, &st);
  if (st != 0 || object_type != 1 || kRates[sampling_frequency_index] == 0) return false;
  // Declarators are evaluated from left to right, so the three counts are read in stream order;
  // reordering them would mix up the counts.
  OMX_U32 front = bs_get(r, 4, &st), side = bs_get(r, 4, &st), back = bs_get(r, 4, &st);
  OMX_U32 lfe = bs_get(r, 2, &st);
  bs_get(r, 3, &st);  // data elements
  bs_get(r, 4, &st);  // coupling elements
  // Three optional mixdown fields, each behind its own flag bit. Their bits must be consumed or
  // everything after them is read out of place.
  if (bs_get(r, 1, &st)) bs_get(r, 4, &st);
  if (bs_get(r, 1, &st)) bs_get(r, 4, &st);
  if (bs_get(r, 1, &st)) bs_get(r, 3, &st);
  OMX_U32 total = lfe;
  for (OMX_U32 i = 0; i < front + side + back && st == 0; ++i) {
    // A set bit marks a channel pair, so one front element with the bit set makes stereo. The four
    // bits that follow are its tag.
    total += bs_get(r, 1, &st) ? 2 : 1;
    bs_get(r, 4, &st);
  }
  if (st != 0 || total < 1 || total > 2) return false;
  sampling_rate = kRates[sampling_frequency_index];
  channels = total;
  stream_bitrate = bitrate;
  format = SVX_AAC_FORMAT_ADIF;
  return true;
}

// Looks at four bytes to choose the parser, then rewinds so that the parser sees the header from
// its start. It rewinds again at the end because the bit reader has read ahead.
bool parse_header() {
  OMX_U8 b[4];
  OMX_S32 got = fread_check(b, 1, 4, &aac_fp);
  SeekTo(first_frame_pos);
  if (got < 4) return false;
  BitReader r = {&aac_fp, 0, 0};
  bool ok = false;
  if (SyncAt(b))
    ok = ParseAdts(&r);
  else if (std::memcmp(b, "ADIF", 4) == 0)
    ok = ParseAdif(&r);
  SeekTo(first_frame_pos);
  return ok;
}

// The average bit rate of the first frames; false when out of memory.
bool ScanBitrate() {
  OMX_U8* block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kScanBlock));
  if (block == nullptr) return false;
  OMX_U64 sum = 0;
  OMX_U32 counted = 0, pos = first_frame_pos, blockStart = pos, blockLen = 0;
  while (counted < kScanFrames && pos + 6 <= (OMX_U32)filesize) {
    // Reloads when the six header bytes are not all in the block. The new block starts at pos, so
    // a header never straddles two blocks; the first pass loads because blockLen is 0.
    if (pos + 6 > blockStart + blockLen) {
      blockStart = pos;
      SeekTo(pos);
      OMX_S32 n = fread_check(block, 1, kScanBlock, &aac_fp);
      if (n < 6) break;
      blockLen = (OMX_U32)n;
    }
    const OMX_U8* h = block + (pos - blockStart);
    if (h[0] != 0xFF || (h[1] & 0xF0) != 0xF0 || FixedBits(h) != adts_fixed_header) {
      // Without a matching header the walk moves on one byte, which finds the next frame after
      // damage.
      ++pos;
      continue;
    }
    OMX_U32 L = FrameLength(h);
    sum += (OMX_U64)sampling_rate * L / 128;
    ++counted;
    // A length of 0 still advances one byte, or the loop would stay on the same header.
    pos += L > 0 ? L : 1;
  }
  OMX_OSAL_Free(block);
  // With no frame counted, the estimate from the first header stands.
  if (counted != 0) stream_bitrate = (OMX_U32)(sum / counted);
  return true;
}

OMX_U32 ClockMs() {
  // At 44100 Hz one frame gives 1024 * 1000 / 44100 = 23 ms. The remainder stays below the rate,
  // so the product fits 32 bits.
  return time_seconds * 1000 + (sampling_rate ? time_frac * 1000 / sampling_rate : 0);
}

// Works on a partly opened parser and may be called repeatedly, since each pointer is cleared. The
// handle is closed before the module, and a set parser pointer means module_open was called.
void FreeParser() {
  codec_status_t st;
  if (parser != nullptr && parser_handle != nullptr) parser->close(parser_handle, &st);
  if (parser != nullptr) parser->module_close();
  parser = nullptr;
  parser_handle = nullptr;
  if (decoder_buffer != nullptr) OMX_OSAL_Free(decoder_buffer);
  decoder_buffer = nullptr;
  if (audio_header_bytes != nullptr) OMX_OSAL_Free(audio_header_bytes);
  audio_header_bytes = nullptr;
}

// Common exit for a failed open: records the reason for getinfo, forgets the remembered file and
// frees the parser.
OMX_S32 Fail(OMX_U32 flags) {
  content_flags = flags;
  std::memset(&File_property, 0, sizeof File_property);
  FreeParser();
  return -1;
}

// Opens the parser module on the header at the first frame position and
// keeps the header bytes as the stream's decoder configuration.
bool OpenAdifParser() {
  // Reads from the current position, so the caller must have sought to the first frame. After a
  // false return the caller frees whatever was opened.
  OMX_S32 got = fread_check(frame_buffer, 1, SVX_AAC_FRAME_BYTES, &aac_fp);
  if (got <= 0) return false;
  parser = get_aac_parse_dec_func_table();
  parser->module_open();
  codec_status_t st = CODEC_SUCCESS;
  parser_handle = parser->open(&st);
  if (parser_handle == nullptr || st != CODEC_SUCCESS) return false;
  // The parser must know how many bytes it has before it looks at the header.
  parser->property(parser_handle, CODEC_PROP_INPUT_BYTES, got);
  int header = parser->header(parser_handle, frame_buffer, &st);
  if (st != CODEC_SUCCESS || header <= 0 || header > got) return false;
  decoder_buffer = static_cast<OMX_S16*>(OMX_OSAL_Malloc(kDecoderBufferBytes));
  audio_header_bytes = static_cast<OMX_U8*>(OMX_OSAL_Malloc((OMX_U32)header));
  if (decoder_buffer == nullptr || audio_header_bytes == nullptr) return false;
  // Copied because the next frame read overwrites frame_buffer, while the stream record keeps
  // pointing at the configuration.
  std::memcpy(audio_header_bytes, frame_buffer, (size_t)header);
  audio_stream_info.config = audio_header_bytes;
  audio_stream_info.config_len = (OMX_U32)header;
  first_block_pos = first_frame_pos + (OMX_U32)header;
  return true;
}

// ---- Frames -----------------------------------------------------------------------------------

enum { kFrame = 0, kEnd = 1, kBad = 2, kError = 3 };

// One ADTS frame into the frame buffer.
int read_adts_frame(OMX_U32* length) {
  OMX_U8* h = frame_buffer;
  if (fread_check(h, 1, 4, &aac_fp) < 4) return kEnd;
  OMX_U32 searched = 4;
  // Slides a four-byte window along the file one byte at a time, which also recovers the frame
  // boundary after a seek into the middle of a frame.
  while (!(SyncAt(h) && FixedBits(h) == adts_fixed_header)) {
    if (searched >= kSyncSearch) return kError;
    std::memmove(h, h + 1, 3);
    if (fread_check(h + 3, 1, 1, &aac_fp) < 1) return kEnd;
    ++searched;
  }
  if (fread_check(h + 4, 1, 3, &aac_fp) < 3) return kEnd;
  OMX_U32 L = FrameLength(h);
  // Seven bytes are the header alone, so such a frame has no content. The file stays after these
  // bytes, and the next call searches on from there.
  if (L <= 7 || L > SVX_AAC_FRAME_BYTES) return kBad;
  if (fread_check(h + 7, 1, L - 7, &aac_fp) < (OMX_S32)(L - 7)) return kEnd;
  // The frame ends where the next sync begins; a frame that the file's
  // end closes is whole too.
  OMX_U8 next[2];
  OMX_S32 got = fread_check(next, 1, 2, &aac_fp);
  OMX_U32 len = L;
  // Bytes between the stated end and the next sync are added to this frame: a length of 371
  // followed by 3 stray bytes gives 374.
  while (got == 2 && !SyncAt(next)) {
    if (len >= SVX_AAC_FRAME_BYTES) return kError;
    frame_buffer[len++] = next[0];
    next[0] = next[1];
    got = fread_check(next + 1, 1, 1, &aac_fp) == 1 ? 2 : 1;
  }
  // Puts the bytes looked at back, so the next call starts on the sync.
  if (got > 0) fseek_check(&aac_fp, -got, 1);
  acc_byterate += L * sampling_rate / 1024;
  *length = len;
  return kFrame;
}

// One raw data block, cut by the parser, into the frame buffer.
int read_adif_frame(OMX_U32* length) {
  OMX_S32 pos = ftell_check(&aac_fp);
  OMX_S32 got = fread_check(frame_buffer, 1, SVX_AAC_FRAME_BYTES, &aac_fp);
  if (got <= 0) return kEnd;
  codec_status_t st = CODEC_SUCCESS;
  parser->property(parser_handle, CODEC_PROP_INPUT_BYTES, got);
  int used = parser->frame(parser_handle, frame_buffer, decoder_buffer, &st);
  // A count of 0 would leave the file in the same place and repeat the block forever, so it ends
  // the stream as an error does.
  if (st != CODEC_SUCCESS || used <= 0 || used > got) {
    SERIAL_TraceOutput("\r\n [AACHandler] no raw data block in the rest of the file\r\n");
    return kEnd;
  }
  // The read took a whole buffer, so the file goes back to just after the one block used.
  fseek_check(&aac_fp, pos + used, 0);
  *length = (OMX_U32)used;
  return kFrame;
}

}  // namespace

// ---- Reading
// -------------------------------------------------------------------------------------

OMX_S32 svx_aachandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table) {
  if (svx_source_is_open(&aac_fp)) svx_aachandler_close();
  FreeParser();
  content_flags = 0;
  format = 0;
  frames_read = bad_frames = 0;
  time_seconds = time_frac = 0;
  acc_byterate = 0;
  duration = 0;
  first_frame_pos = first_block_pos = 0;
  if (svx_source_open(&aac_fp, locator, "rb") != 0) return Fail(SVX_MP_CONTENT_FILE_IO_ERROR);
  filesize = fsize_check(&aac_fp);
  OMX_U8 head[10];
  if (filesize <= 0 || fread_check(head, 1, 10, &aac_fp) < 10)
    return Fail(SVX_MP_CONTENT_FILE_IO_ERROR);
  // The size field leaves out the tag's own 10-byte header: a stored 257 puts the first frame at
  // 267.
  if (std::memcmp(head, "ID3", 3) == 0) first_frame_pos = Synchsafe(head + 6) + 10;
  if (first_frame_pos >= (OMX_U32)filesize) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  SeekTo(first_frame_pos);
  std::memset(&audio_stream_info, 0, sizeof audio_stream_info);
  audio_stream_info.type = SVX_STREAM_AUDIO;
  audio_stream_info.subtype = SVX_CODE_AAC;
  channels = 2;
  sampling_frequency_index = 4;
  sampling_rate = 44100;
  object_type = 1;
  stream_bitrate = 0;
  if (!parse_header()) return Fail(SVX_MP_CONTENT_FILE_PARSING_ERROR);

  // Only a successful open fills the record. A path longer than 255 characters is stored cut
  // short, so it never matches and is scanned each time.
  bool cached = !aac_fp.bBMOn && locator != nullptr && File_property.path[0] != 0 &&
                std::strcmp(File_property.path, locator) == 0;
  if (format == SVX_AAC_FORMAT_ADTS) {
    if (cached) {
      stream_bitrate = File_property.bitrate;
    } else if (!ScanBitrate()) {
      return Fail(SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR);
    }
  }
  // Milliseconds are bytes * 8000 / bit rate, written as bytes * 40 / (rate / 200): 1000000 bytes
  // at 128000 give 40000000 / 640 = 62500. Below 200 the divisor would be 0, so the duration is 0.
  if (cached && format == SVX_AAC_FORMAT_ADTS)
    duration = File_property.duration;
  else
    duration = stream_bitrate < 200 ? 0
                                    : (OMX_U32)((OMX_U64)((OMX_U32)filesize - first_frame_pos) *
                                                40 / (stream_bitrate / 200));
  frames_read = 1;

  audio_stream_info.bitrate = stream_bitrate;
  audio_stream_info.channels_or_width = channels;
  audio_stream_info.rate_or_height = sampling_rate;
  stream_infos[0] = &audio_stream_info;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {
      SVX_CODE_AAC, sampling_rate, stream_bitrate, channels, 0, 0, 1, 0};
  content_flags |= (OMX_U32)MP_Is_Audio_Content_Supported(&rec);

  SeekTo(first_frame_pos);
  if (format == SVX_AAC_FORMAT_ADIF && !OpenAdifParser()) {
    // The flags keep what the header said; the source cannot be played.
    std::memset(&File_property, 0, sizeof File_property);
    FreeParser();
    return -1;
  }
  if (!aac_fp.bBMOn && locator != nullptr) {
    std::snprintf(File_property.path, sizeof File_property.path, "%s", locator);
    File_property.bitrate = stream_bitrate;
    File_property.duration = duration;
  }
  // Header parsing and scanning have moved the file; the first getframe relies on this position.
  SeekTo(format == SVX_AAC_FORMAT_ADIF ? first_block_pos : first_frame_pos);
  if (stream_count != nullptr) *stream_count = 1;
  if (stream_table != nullptr) *stream_table = stream_infos;
  return 0;
}

OMX_S32 svx_aachandler_getframe(frame_info_t* frame) {
  if (!svx_source_is_open(&aac_fp) || frame == nullptr) return -1;
  frame_info = {};
  frame_info.stream_id = 0;
  frame_info.key_frame = 0;
  frame_info.packet_type = SVX_PACKET_COMPLETE;
  frame_info.seq_num = frames_read - 1;
  // Taken before the clock advances, so the stamp is the frame's start time.
  frame_info.time_ms = ClockMs();
  frame_info.data = frame_buffer;
  OMX_U32 length = 0;
  int r = format == SVX_AAC_FORMAT_ADIF ? read_adif_frame(&length) : read_adts_frame(&length);
  OMX_S32 result = 0;
  switch (r) {
    case kFrame:
      frame_info.num_bytes = length;
      ++frames_read;
      bad_frames = 0;
      time_frac += kSamplesPerFrame;
      while (sampling_rate != 0 && time_frac >= sampling_rate) {
        time_frac -= sampling_rate;
        ++time_seconds;
      }
      break;
    case kEnd:
      // The end is reported by this flag with a return of 0; -1 is kept for failures.
      frame_info.end_of_stream = 1;
      break;
    case kBad:
      // Until the limit, a bad frame returns 0 with no bytes, and the caller can simply ask again.
      if (++bad_frames >= kMaxBadFrames) result = -1;
      break;
    default:
      result = -1;
      break;
  }
  *frame = frame_info;
  return result;
}

OMX_S32 svx_aachandler_seek(OMX_U32 t) {
  if (!svx_source_is_open(&aac_fp)) return 0;
  if (format == SVX_AAC_FORMAT_ADIF) {
    // ADIF blocks carry no sync to search for, so only a return to the start is carried out; other
    // times leave the position alone and still return 0.
    if (t == 0) {
      SeekTo(first_block_pos);
      time_seconds = time_frac = 0;
      bad_frames = 0;
    }
    return 0;
  }
  if (duration == 0) {
    SERIAL_TraceOutput(
        "WARN! svx_aachandler_seek failed duration is zero, just return error for avoid divide by "
        "zero problem\r\n");
    return -1;
  }
  // Assumes an even bit rate: with 1000000 bytes from offset 0 and a duration of 62500, t = 31250
  // lands at 500000. The 64-bit product avoids overflow.
  OMX_U64 pos = first_frame_pos + ((OMX_U64)filesize - first_frame_pos) * t / duration;
  SeekTo(pos > (OMX_U64)filesize ? (OMX_U32)filesize : (OMX_U32)pos);
  time_seconds = t / 1000;
  // The clock takes the requested time, not that of the frame found: 1500 ms at 44100 Hz is 1
  // second and 22050 samples.
  time_frac = (t % 1000) * sampling_rate / 1000;
  bad_frames = 0;
  return 0;
}

OMX_S32 svx_aachandler_getprevkeyframe() { return 0; }

OMX_S32 svx_aachandler_getinfo(svx_aac_info_t* info) {
  if (info == nullptr) return -1;
  info->duration = duration;
  info->property_flags = format == SVX_AAC_FORMAT_ADTS ? SVX_AAC_PROPERTY_SEEKABLE : 0;
  info->flags = content_flags;
  return 0;
}

OMX_S32 svx_aachandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) return -1;
  *flags = content_flags;
  *audio = {SVX_CODE_AAC, sampling_rate, stream_bitrate, channels, 0, 0, 1, 0};
  return 0;
}

OMX_S32 svx_aachandler_close() {
  fclose_check(&aac_fp);
  FreeParser();
  // FreeParser has just freed the header copy this pointed to. Duration, content flags and the
  // remembered file survive closing.
  audio_stream_info.config = nullptr;
  audio_stream_info.config_len = 0;
  format = 0;
  return 0;
}

OMX_U32 svx_aachandler_format() { return svx_source_is_open(&aac_fp) ? format : 0; }

// ---- Writing
// -------------------------------------------------------------------------------------

OMX_S32 svx_aachandler_create(svx_record_request_t* req) {
  // The accepted file extensions, ended by a null pointer. Recording uses only the writer state,
  // apart from the reader's.
  static const char* const kExts[] = {".aac", ".adts", nullptr};
  return svx_writer_create(&writer, req, kExts, "AACWriter", SVX_WRITER_CANNOT_CREATE);
}

OMX_S32 svx_aachandler_update_stream_info() { return 0; }

OMX_S32 svx_aachandler_write_frame(const frame_info_t* frame) {
  return svx_writer_write_frame(&writer, frame, "AACWriter");
}

OMX_S32 svx_aachandler_finish() { return svx_writer_finish(&writer); }

OMX_U32 svx_aachandler_getrecordsize() { return writer.bytes_written; }
