// What the format handlers share (svx_handler.h): content checks,
// conversions into OpenMAX values, file sizes and free space, and the
// source a handler reads through.
#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "mediafile/Mp4Kit.h"
#include "svx_handler.h"

namespace {

// The mask covers bits 1 to 21 without gaps, the range of the SVX_MP_CONTENT flags from
// FILE_IO_ERROR to UNSUPPORTED_VIDEO_EXTENSION. A new flag needs this mask widened, or the
// conversion drops it.
constexpr OMX_U32 kKnownFlagBits = 0x3FFFFE;  // 0x2 to 0x200000
// Stands for a profile or level with no entry in the tables. It is larger than every bit they
// hold, and differs from the 0 that means the codec has no mapping at all.
constexpr OMX_U32 kUnlisted = 0x7FFFFFFF;

struct CodeMap {
  OMX_U32 code;
  OMX_U32 omx;
};

const CodeMap kAudioCodes[] = {
    {SVX_CODE_AAC, OMX_AUDIO_CodingAAC},     {SVX_CODE_AMR, OMX_AUDIO_CodingAMR},
    {SVX_CODE_AMRW, OMX_AUDIO_CodingAMR},    {SVX_CODE_MP3, OMX_AUDIO_CodingMP3},
    {SVX_CODE_PCM, OMX_AUDIO_CodingPCM},     {SVX_CODE_RA8, OMX_AUDIO_CodingRA},
    {SVX_CODE_ADPC, OMX_AUDIO_CodingADPCM},  {SVX_CODE_EVRC, OMX_AUDIO_CodingEVRC},
    {SVX_CODE_G726, OMX_AUDIO_CodingG726},   {SVX_CODE_MIDI, OMX_AUDIO_CodingMIDI},
    {SVX_CODE_VORB, OMX_AUDIO_CodingVORBIS}, {SVX_CODE_WMA9, OMX_AUDIO_CodingWMA},
};

const CodeMap kVideoCodes[] = {
    {SVX_CODE_H263, OMX_VIDEO_CodingH263},  {SVX_CODE_H264, OMX_VIDEO_CodingAVC},
    {SVX_CODE_MJPG, OMX_VIDEO_CodingMJPEG}, {SVX_CODE_MPG4, OMX_VIDEO_CodingMPEG4},
    {SVX_CODE_RV89, OMX_VIDEO_CodingRV},    {SVX_CODE_WMV9, OMX_VIDEO_CodingWMV},
};

// Takes the table by reference so that its length is deduced and the loop covers each entry. The
// caller picks a miss value that the table cannot hold.
template <size_t N>
OMX_U32 Lookup(const CodeMap (&table)[N], OMX_U32 code, OMX_U32 otherwise) {
  for (const CodeMap& m : table)
    if (m.code == code) return m.omx;
  return otherwise;
}

const CodeMap kH263Levels[] = {{10, 0x1},  {20, 0x2},  {30, 0x4},  {40, 0x8},
                               {45, 0x10}, {50, 0x20}, {60, 0x40}, {70, 0x80}};
const CodeMap kH264Profiles[] = {{66, 0x1},   {77, 0x2},   {88, 0x4},  {100, 0x8},
                                 {110, 0x10}, {122, 0x20}, {144, 0x40}};
// The bits do not follow the numbers: 9 stands for level 1b, which ranks between 1 and 1.1, so it
// takes 0x2. Because the bits rise with rank, a plain "greater than" on them works as a level
// limit.
const CodeMap kH264Levels[] = {{10, 0x1},    {9, 0x2},     {11, 0x4},    {12, 0x8},
                               {13, 0x10},   {20, 0x20},   {21, 0x40},   {22, 0x80},
                               {30, 0x100},  {31, 0x200},  {32, 0x400},  {40, 0x800},
                               {41, 0x1000}, {42, 0x2000}, {50, 0x4000}, {51, 0x8000}};
// MPEG-4 profile_and_level_indication: simple profile (0x1) levels, and
// advanced simple profile (0x20000) levels.
const CodeMap kMpeg4SimpleLevels[] = {{1, 0x4},  {2, 0x8}, {3, 0x10}, {4, 0x40},
                                      {5, 0x80}, {8, 0x1}, {9, 0x2}};
const CodeMap kMpeg4AspLevels[] = {{240, 0x1},  {241, 0x4},  {242, 0x8},
                                   {243, 0x10}, {244, 0x20}, {245, 0x80}};

// Accepts exactly the keys of the two MPEG-4 tables above; change them together.
bool Mpeg4IndicationKnown(OMX_U32 v) {
  return (v >= 1 && v <= 5) || v == 8 || v == 9 || (v >= 240 && v <= 245);
}

// The size rules every video codec shares.
OMX_U32 VideoSizeFlags(const OMX_VIDEO_CONTENT_SUPPORT_INFO* r) {
  OMX_U32 f = 0;
  if (r->nWidth == 0) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_WIDTH;
  if (r->nHeight == 0) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_HEIGHT;
  // The limit is on the area, 101376 pixels, not on each side: 288x352 passes, while 320x320
  // (102400) fails and sets both flags. The product is taken in 64 bits so that huge dimensions
  // cannot wrap around to a small area.
  if ((OMX_U64)r->nWidth * r->nHeight > 352u * 288u)
    f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_WIDTH | SVX_MP_CONTENT_UNSUPPORTED_VIDEO_HEIGHT;
  if (r->nFramerate > 3000) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FRAMERATE;
  return f;
}

// Only RA8 has rules here; any other code, even an unknown one, yields 0. omxFormat says how
// nFormat is written: the raw stream code in a handler record, or the value 1 that
// svx_mp2omx_audio_format makes of it.
OMX_U32 AudioFlags(const OMX_AUDIO_CONTENT_SUPPORT_INFO* r, bool omxFormat) {
  OMX_U32 f = 0;
  if (r->nCodec == SVX_CODE_RA8) {
    bool cook = omxFormat ? r->nFormat == 1 : r->nFormat == SVX_FORMAT_COOK;
    if (!cook) f |= SVX_MP_CONTENT_UNSUPPORTED_AUDIO_FORMAT;
    if (r->nStreams > 1) f |= SVX_MP_CONTENT_UNSUPPORTED_AUDIO_STREAMS;
  }
  return f;
}

}  // namespace

OMX_S32 MP_Is_Audio_Content_Supported(const SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* record) {
  // A null record gives -1, which cannot be mixed up with a flag set because the flags stay within
  // bit 21.
  if (record == nullptr) return -1;
  OMX_U32 f = AudioFlags(record, false);
  OMX_OSAL_Trace(16, "MP_Is_Audio_Content_Supported: return flag 0x%x\r\n", f);
  return (OMX_S32)f;
}

// Collects the flags of all failed rules instead of stopping at the first, so one call reports
// every reason. Profile and level are compared as the stream numbers them;
// OMX_Is_Video_Content_Supported holds the matching rules for converted values.
OMX_S32 MP_Is_Video_Content_Supported(const SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* r) {
  if (r == nullptr) return -1;
  OMX_U32 f = 0;
  switch (r->nCodec) {
    case SVX_CODE_H263: {
      if (r->nProfile != 0) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      // Multiples of ten up to 70 pass, and 45 is the one level accepted between them: 35 and 80
      // are both refused. Level 0 counts as a multiple of ten and passes.
      bool tens = r->nLevel % 10 == 0;
      if ((tens && r->nLevel > 70) || (!tens && r->nLevel != 45))
        f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL;
      break;
    }
    case SVX_CODE_H264:
      if (r->nProfile != 66) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      if (r->nLevel > 30) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL;
      break;
    case SVX_CODE_MPG4:
      // For MPEG-4, nProfile holds the combined profile_and_level_indication, so an unknown value
      // condemns both profile and level, and nLevel is not looked at.
      if (!Mpeg4IndicationKnown(r->nProfile))
        f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE | SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL;
      if (r->nExtension != 0) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION;
      break;
    case SVX_CODE_RV89:
      if (r->nFramerate > 1500) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FRAMERATE;
      break;
    case SVX_CODE_WMV9:
      // Only simple profile (256) is supported; main (257) and advanced (258) are recognised by
      // the conversion below but flagged here.
      if (r->nProfile != 256) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      break;
    default:
      // An unknown codec does not end the check: the size rules after the switch still add their
      // flags.
      f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_CODEC;
      break;
  }
  f |= VideoSizeFlags(r);
  OMX_OSAL_Trace(16, "MP_Is_Video_Content_Supported: return flag 0x%x\r\n", f);
  return (OMX_S32)f;
}

OMX_S32 OMX_Is_Audio_Content_Supported(const OMX_AUDIO_CONTENT_SUPPORT_INFO* record) {
  if (record == nullptr) return -1;
  OMX_U32 f = AudioFlags(record, true);
  OMX_OSAL_Trace(16, "OMX_Is_Audio_Content_Supported: return flag 0x%x\r\n", f);
  return (OMX_S32)f;
}

// The same kind of check on values already turned into OpenMAX bits, so its limits are the
// converted forms of those in MP_Is_Video_Content_Supported. A limit changed in one function must
// be changed in the other.
OMX_S32 OMX_Is_Video_Content_Supported(const OMX_VIDEO_CONTENT_SUPPORT_INFO* r) {
  if (r == nullptr) return -1;
  OMX_U32 f = 0;
  switch (r->nCodec) {
    case SVX_CODE_H263:
    case SVX_CODE_H264:
      if (r->nProfile != 1) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      // 0x80 is the bit of H.263 level 70 and 0x100 that of H.264 level 30, as the level tables
      // give them.
      if (r->nLevel > (r->nCodec == SVX_CODE_H263 ? 0x80u : 0x100u))
        f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL;
      break;
    case SVX_CODE_MPG4:
      // 0x1 is the simple and 0x20000 the advanced simple profile. Level 0x80 is the highest bit
      // in either MPEG-4 level table, so each listed level passes.
      if (r->nProfile != 1 && r->nProfile != 0x20000) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      if (r->nLevel > 0x80) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL;
      if (r->nExtension != 0) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION;
      break;
    case SVX_CODE_RV89:
      if (r->nFramerate > 1500) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FRAMERATE;
      break;
    case SVX_CODE_WMV9:
      // 1 is what 256 (simple) becomes in the conversion, which subtracts 255.
      if (r->nProfile != 1) f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE;
      break;
    default:
      f |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_CODEC;
      break;
  }
  f |= VideoSizeFlags(r);
  OMX_OSAL_Trace(16, "OMX_Is_Video_Content_Supported: return flag 0x%x\r\n", f);
  return (OMX_S32)f;
}

// Bits outside the known range are dropped silently: 0x400011 becomes 0x10.
OMX_U32 svx_mp2omx_content_support_flag(OMX_U32 flags) { return flags & kKnownFlagBits; }

OMX_AUDIO_CODINGTYPE svx_mp2omx_audio_codec_type(OMX_U32 code) {
  return (OMX_AUDIO_CODINGTYPE)Lookup(kAudioCodes, code, OMX_AUDIO_CodingUnused);
}

OMX_VIDEO_CODINGTYPE svx_mp2omx_video_codec_type(OMX_U32 code) {
  return (OMX_VIDEO_CODINGTYPE)Lookup(kVideoCodes, code, OMX_VIDEO_CodingUnused);
}

// Returns 0 even when a value has no match, so a caller has to look at the outputs for kUnlisted.
// Both outputs are cleared first, so codecs without a case here leave 0 in each.
OMX_S32 svx_mp2omx_video_profile_level(OMX_U32 code, OMX_U32 profile, OMX_U32 level,
                                       OMX_U32* omxProfile, OMX_U32* omxLevel) {
  if (omxProfile == nullptr || omxLevel == nullptr) return -1;
  *omxProfile = 0;
  *omxLevel = 0;
  switch (code) {
    // H.263 profile numbers 0 to 8 become single bits, for example 3 gives 0x8. The bound also
    // keeps the shift within the width of the type.
    case SVX_CODE_H263:
      *omxProfile = profile <= 8 ? 1u << profile : kUnlisted;
      *omxLevel = Lookup(kH263Levels, level, kUnlisted);
      break;
    case SVX_CODE_H264:
      *omxProfile = Lookup(kH264Profiles, profile, kUnlisted);
      *omxLevel = Lookup(kH264Levels, level, kUnlisted);
      break;
    case SVX_CODE_MPG4: {
      // Both outputs come from the profile argument alone; level is ignored. 0 can serve as the
      // miss value since neither table holds it. For example, 5 gives profile 0x1 with level 0x80,
      // and 243 gives profile 0x20000 with level 0x10.
      OMX_U32 simple = Lookup(kMpeg4SimpleLevels, profile, 0);
      OMX_U32 asp = Lookup(kMpeg4AspLevels, profile, 0);
      if (simple != 0) {
        *omxProfile = 0x1;
        *omxLevel = simple;
      } else if (asp != 0) {
        *omxProfile = 0x20000;
        *omxLevel = asp;
      } else {
        *omxProfile = kUnlisted;
        *omxLevel = kUnlisted;
      }
      break;
    }
    // 256, 257 and 258 become 1, 2 and 3. The level keeps its 0.
    case SVX_CODE_WMV9:
      *omxProfile = profile >= 256 && profile <= 258 ? profile - 255 : kUnlisted;
      break;
    default:
      break;
  }
  return 0;
}

OMX_S32 svx_mp2omx_audio_format(OMX_U32 code, OMX_U32 format, OMX_U32* out) {
  if (out == nullptr) return -1;
  *out = code == SVX_CODE_RA8 && format == SVX_FORMAT_COOK ? 1 : 0;
  return 0;
}

OMX_S32 svx_mp2omx_audio_content_support(const SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* h,
                                         OMX_AUDIO_CONTENT_SUPPORT_INFO* o) {
  if (h == nullptr || o == nullptr) return -1;
  // The result is built in a local record and copied at the end. The handler type is a typedef of
  // the OpenMAX one, so the same record may be passed as both source and target.
  OMX_AUDIO_CONTENT_SUPPORT_INFO r = {};
  r.nCodec = svx_mp2omx_audio_codec_type(h->nCodec);
  r.nSamplingrate = h->nSamplingrate;
  r.nBitrate = h->nBitrate;
  r.nChannel = h->nChannel;
  r.nStreams = h->nStreams;
  svx_mp2omx_audio_format(h->nCodec, h->nFormat, &r.nFormat);
  *o = r;
  return 0;
}

OMX_S32 svx_mp2omx_video_content_support(const SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* h,
                                         OMX_VIDEO_CONTENT_SUPPORT_INFO* o) {
  if (h == nullptr || o == nullptr) return -1;
  OMX_VIDEO_CONTENT_SUPPORT_INFO r = {};
  r.nCodec = svx_mp2omx_video_codec_type(h->nCodec);
  r.nWidth = h->nWidth;
  r.nHeight = h->nHeight;
  r.nFramerate = h->nFramerate;
  r.nBitrate = h->nBitrate;
  r.nStreams = h->nStreams;
  // The codec argument must be the handler's code from h, not the converted r.nCodec, because the
  // conversion switches on the SVX codes.
  svx_mp2omx_video_profile_level(h->nCodec, h->nProfile, h->nLevel, &r.nProfile, &r.nLevel);
  r.nExtension = h->nExtension == 1 ? 1 : 0;
  *o = r;
  return 0;
}

// ---- Files ------------------------------------------------------------------------------------

OMX_S32 filesys_size(FS_FILE stream) {
  // The position is remembered before moving to the end and put back afterwards, so a reader in
  // the middle of a file is not disturbed.
  OMX_S32 here = FS_Tell(stream);
  if (here < 0) return -1;
  FS_Seek(stream, 0, 2);
  OMX_S32 end = FS_Tell(stream);
  FS_Seek(stream, here, 0);
  return end;
}

// Asks for the volume by name: "/card/music/a.mp3" is cut to "card". A null path or a failed
// allocation gives 0, which svx_writer_create treats as no space left.
OMX_U32 filesys_freespace(const char* path) {
  if (path == nullptr) return 0;
  size_t n = std::strlen(path);
  char* copy = static_cast<char*>(OMX_OSAL_Malloc((OMX_U32)n + 1));
  if (copy == nullptr) return 0;
  // The cut writes a terminator, so it is made on a copy; the caller's path is const.
  std::memcpy(copy, path, n + 1);
  char* first = copy;
  while (*first == '/') ++first;
  char* slash = std::strchr(first, '/');
  if (slash != nullptr) *slash = '\0';
  OMX_U32 free = FS_GetFreeSpace(first);
  OMX_OSAL_Free(copy);
  return free;
}

OMX_S32 svx_source_open(svx_source_t* src, const char* locator, const char* mode) {
  *src = {};
  if (locator == nullptr) return -1;
  if (std::strncmp(locator, "buffer:", 7) == 0) {
    char name[256];
    unsigned long address = 0;
    unsigned size = 0;
    // All three fields must parse and the address must not be 0. The width of 255 leaves room for
    // the terminator in name, and %s stops at white space, so the name cannot contain a space.
    if (std::sscanf(locator, "buffer://%255s %lu %u", name, &address, &size) != 3 || address == 0)
      return -2;
    src->bm = fopen_bm(name, reinterpret_cast<OMX_U8*>(address), size, mode);
    if (src->bm == nullptr) return -2;
    // Set only after the memory file has opened, since this flag decides which of the two handles
    // all the other source functions use.
    src->bBMOn = 1;
    return 0;
  }
  src->fp = FS_Open(locator, mode);
  return src->fp == FS_NULL ? -1 : 0;
}

bool svx_source_is_open(const svx_source_t* src) {
  return src->bBMOn ? src->bm != nullptr : src->fp != FS_NULL;
}

// A closed source, an empty request, the end of the file and a read error all give 0. Callers that
// must tell an error from the end can ask ferror_check.
OMX_S32 fread_check(void* dst, OMX_U32 size, OMX_U32 count, svx_source_t* src) {
  if (!svx_source_is_open(src) || size * count == 0) return 0;
  if (src->bBMOn) return (OMX_S32)fread_bm(dst, size, count, src->bm);
  OMX_S32 n = FS_Read(dst, size, count, src->fp);
  return n < 0 ? 0 : n;
}

OMX_S32 fwrite_check(const void* data, OMX_U32 size, OMX_U32 count, svx_source_t* src) {
  if (!svx_source_is_open(src)) return -1;
  // The product turns the item count into bytes, the unit svx_writer_write_frame compares with the
  // frame length.
  if (src->bBMOn) return (OMX_S32)(fwrite_bm(data, size, count, src->bm) * size);
  return FS_Write(data, size, count, src->fp);
}

OMX_S32 fseek_check(svx_source_t* src, OMX_S32 offset, int whence) {
  if (!svx_source_is_open(src)) return -1;
  if (src->bBMOn) return fseek_bm(src->bm, offset, whence);
  return FS_Seek(src->fp, offset, whence);
}

OMX_S32 ftell_check(svx_source_t* src) {
  if (!svx_source_is_open(src)) return -1;
  return src->bBMOn ? ftell_bm(src->bm) : FS_Tell(src->fp);
}

OMX_S32 ferror_check(svx_source_t* src) {
  if (!svx_source_is_open(src)) return 0;
  return src->bBMOn ? ferror_bm(src->bm) : FS_Error(src->fp);
}

OMX_S32 fsize_check(svx_source_t* src) {
  if (!svx_source_is_open(src)) return -1;
  return src->bBMOn ? filesys_size_bm(src->bm) : filesys_size(src->fp);
}

OMX_S32 fclose_check(svx_source_t* src) {
  if (src->bBMOn) {
    if (src->bm != nullptr) fclose_bm(src->bm);
  } else if (src->fp != FS_NULL) {
    FS_Close(src->fp);
  }
  *src = {};
  return 0;
}

OMX_S32 svx_writer_write_frame(svx_writer_t* w, const frame_info_t* frame, const char* name) {
  OMX_U32 len = frame != nullptr ? frame->num_bytes : 0;
  OMX_OSAL_Trace(0, "\r\n [%s] FRAME SIZE = %d \r\n", name, (int)len);
  if (w->ended || !svx_source_is_open(&w->out) || frame == nullptr) return -1;
  // The limit is tested on what has already been written, before the new frame is counted, so a
  // file may pass it by one frame. With a maximum of 1000 and 600 bytes written, a frame of 500 is
  // still stored; the next call ends the recording with 0.
  if (w->max_filesize != 0 && w->bytes_written > w->max_filesize) {
    w->ended = 1;
    return 0;
  }
  // free_space is the figure from create and is not refreshed, so the bytes written since are
  // subtracted as well. With 60000 free, 8000 written and a frame of 1000, 51000 remain, below the
  // reserve of 51200, and writing ends. Signed 64-bit arithmetic lets the difference go negative
  // instead of wrapping to a large number.
  if ((OMX_S64)w->free_space - len - w->bytes_written < SVX_WRITER_SPACE_RESERVE) {
    w->ended = 1;
    return -1;
  }
  // An empty frame succeeds with 0 and its data pointer is never touched.
  OMX_S32 n = len == 0 ? 0 : fwrite_check(frame->data, 1, len, &w->out);
  if (n != (OMX_S32)len) {
    w->ended = 1;
    return -1;
  }
  w->bytes_written += len;
  return n;
}

OMX_S32 svx_writer_create(svx_writer_t* w, svx_record_request_t* req, const char* const* exts,
                          const char* name, OMX_S32 cannotCreate) {
  if (req == nullptr || req->path == nullptr) return -1;
  // Space and extension are checked before the file is opened, so a refused request neither
  // creates a file nor truncates an existing one.
  w->free_space = filesys_freespace(req->path);
  if (w->free_space < SVX_WRITER_SPACE_RESERVE) return SVX_WRITER_NO_SPACE;
  bool known = false;
  for (const char* const* e = exts; *e != nullptr && !known; ++e)
    known = svx_path_has_ext(req->path, *e);
  if (!known) return -1;
  if (svx_source_open(&w->out, req->path, "wb") != 0) {
    SERIAL_TracePrintf("\r\n [%s] Can not open the output file %s \r\n", name, req->path);
    return cannotCreate;
  }
  // Only the pointer is stored, so the request must stay alive until svx_writer_finish clears it.
  w->request = req;
  w->max_filesize = req->max_filesize;
  w->bytes_written = 0;
  w->ended = 0;
  return 0;
}

// Clears the ended mark and the request, but leaves max_filesize, bytes_written and free_space as
// they were until the next create.
OMX_S32 svx_writer_finish(svx_writer_t* w) {
  fclose_check(&w->out);
  w->ended = 0;
  w->request = nullptr;
  return 0;
}

// Only the path is folded to lower case, and only for A to Z, so ext must be given in lower case.
// It is a plain suffix test: a dot counts only if ext includes it.
bool svx_path_has_ext(const char* path, const char* ext) {
  size_t n = std::strlen(path), m = std::strlen(ext);
  // Without this test n - m would wrap around for a path shorter than the extension.
  if (n < m) return false;
  for (size_t i = 0; i < m; ++i) {
    char c = path[n - m + i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != ext[i]) return false;
  }
  return true;
}

// ---- Shared by the container handlers -------------------------------------------------------

namespace {

// The library's file handle is a heap-allocated svx_source_t, passed around as void*. MediaIoClose
// frees it, so each successful open needs one close; a failed open frees it here.
void* MediaIoOpen(const char* path, int write) {
  auto* src = static_cast<svx_source_t*>(OMX_OSAL_Malloc(sizeof(svx_source_t)));
  if (src == nullptr) return nullptr;
  if (svx_source_open(src, path, write ? "wb" : "rb") != 0) {
    OMX_OSAL_Free(src);
    return nullptr;
  }
  return src;
}
// An item size of 1 makes the count and the result plain bytes.
int32_t MediaIoRead(void* f, void* dst, uint32_t n) {
  return fread_check(dst, 1, n, static_cast<svx_source_t*>(f));
}
int32_t MediaIoWrite(void* f, const void* src, uint32_t n) {
  OMX_S32 w = fwrite_check(src, 1, n, static_cast<svx_source_t*>(f));
  // A failure is reported as zero bytes written rather than as a negative count.
  return w < 0 ? 0 : w;
}
int MediaIoSeek(void* f, int32_t off, int whence) {
  return fseek_check(static_cast<svx_source_t*>(f), off, whence) == 0 ? 0 : -1;
}
int32_t MediaIoTell(void* f) { return ftell_check(static_cast<svx_source_t*>(f)); }
int MediaIoClose(void* f) {
  fclose_check(static_cast<svx_source_t*>(f));
  OMX_OSAL_Free(f);
  return 0;
}
// The entries are matched by position, so their order must follow the fields of mp4_file_io_t.
// Static storage keeps the table valid after svx_mediafile_use_handler_io has handed out its
// address.
const mp4_file_io_t kMediaIo = {MediaIoOpen, MediaIoRead, MediaIoWrite,
                                MediaIoSeek, MediaIoTell, MediaIoClose};

}  // namespace

void svx_mediafile_use_handler_io() { mp4_set_file_io(&kMediaIo); }

// Copies byte by byte and decides at each start code whether the section that begins there is
// kept. For 00 00 01 B0 03 00 00 01 B2 41 42 00 00 01 20 it keeps the first five and the last four
// bytes, returns 9 and sets *profile to 3. *profile is left alone when no header is found, so read
// it only if *hasVos is true.
OMX_U32 svx_mpeg4_config_filter(const OMX_U8* cfg, OMX_U32 len, OMX_U8* out, OMX_U32 cap,
                                OMX_U8* profile, bool* hasVos) {
  *hasVos = false;
  OMX_U32 n = 0;
  bool userData = false;
  for (OMX_U32 i = 0; cfg != nullptr && i < len; ++i) {
    // The test runs before the skip below, so the next start code is noticed even inside user data
    // and ends it. The start code of a user-data section is dropped with its contents.
    if (i + 3 < len && cfg[i] == 0 && cfg[i + 1] == 0 && cfg[i + 2] == 1) {
      userData = cfg[i + 3] == 0xB2;
      if (cfg[i + 3] == 0xB0 && i + 4 < len) {
        *profile = cfg[i + 4];
        *hasVos = true;
      }
    }
    if (userData) continue;
    // n keeps counting past cap, so a result larger than cap tells the caller that the output was
    // cut short and how much room it needs.
    if (n < cap) out[n] = cfg[i];
    ++n;
  }
  return n;
}

// The bytes are built in a local buffer first, so a character that does not fit leaves out and
// *len unchanged instead of half written. For example, 0x20AC becomes E2 82 AC. No terminator is
// added; the caller's limit has to leave room for one.
bool svx_put_utf8(char* out, size_t* len, size_t limit, OMX_U32 cp) {
  char b[4];
  size_t n;
  if (cp < 0x80) {
    b[0] = (char)cp;
    n = 1;
  } else if (cp < 0x800) {
    b[0] = (char)(0xC0 | cp >> 6);
    b[1] = (char)(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    b[0] = (char)(0xE0 | cp >> 12);
    b[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    b[2] = (char)(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    b[0] = (char)(0xF0 | cp >> 18);
    b[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
    b[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
    b[3] = (char)(0x80 | (cp & 0x3F));
    n = 4;
  }
  if (*len + n > limit) return false;
  std::memcpy(out + *len, b, n);
  *len += n;
  return true;
}
