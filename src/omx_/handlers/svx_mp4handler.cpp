// The MP4 handler (svx_mp4handler.h).
#include "svx_mp4handler.h"

#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "mediafile/Mp4Kit.h"

namespace {

// Marks "no track" both as a library track number and as a stream ordinal, so OrdinalOf and
// TrackOf can pass it straight through.
constexpr OMX_U16 kNoTrack = 0xFFFF;
constexpr OMX_U32 kCacheBytes = 16384;
// The two config limits size the arrays inside the context. Whatever is copied into them is cut to
// these lengths first.
constexpr OMX_U32 kVideoConfigMax = 128;
constexpr OMX_U32 kAudioConfigMax = 64;
constexpr OMX_U32 kTableBytes = 0xA0000;
// Counted in bytes of samples written, not in time: write_frame asks the file system for its free
// space about once per this many bytes.
constexpr OMX_U32 kSpaceCheckBytes = 102400;
// Number of path characters the writer keeps for the free-space query. A longer path is cut there.
constexpr OMX_U32 kPathKept = 32;

}  // namespace

// One open file for playing. selectplay allocates it zeroed, reset closes the engine and both
// streams but keeps the rest, and close frees it. The stream table handed to the caller points
// into this block, so it dies with it.
struct svx_mp4handler_ctx_t {
  // Two separate streams are opened on the same path and both are given to the input engine. The
  // context owns them and closes them after the engine.
  MP4_STREAM* atoms;
  MP4_STREAM* data;
  MP4_ENGINE* engine;
  // Library track numbers, kNoTrack while none is chosen. Callers see ordinals instead, which
  // OrdinalOf and TrackOf translate.
  OMX_U16 audio_track;
  OMX_U16 video_track;
  OMX_U8 video_config[kVideoConfigMax];
  OMX_U8 audio_config[kAudioConfigMax];
  stream_info_t audio_info;
  stream_info_t video_info;
  // Filled without gaps, audio before video. With both tracks audio is 0 and video 1; with video
  // alone, video is 0. OrdinalOf computes the same order by hand, so the two must change together.
  stream_info_t* infos[2];
  OMX_U32 stream_count;
  OMX_U8 video_level;
  OMX_U8 video_profile;
  OMX_U32 duration;
  OMX_U32 fps;     // hundredths of a frame per second
  OMX_U32 frames;  // video frame count
  OMX_U32 mpeg4_ext;
  // Collects open errors, unsupported-codec bits and the results of the content support checks. It
  // outlives reset, so the reason for a failure can still be asked for.
  OMX_U32 flags;
};

namespace {

// Stream ordinal of a library track, 0xFFFF for none.
OMX_U16 OrdinalOf(const svx_mp4handler_ctx_t* c, OMX_U16 track) {
  if (track == kNoTrack) return kNoTrack;
  if (track == c->audio_track) return 0;
  // Video moves down to ordinal 0 when there is no audio track, matching the way selectplay fills
  // infos.
  if (track == c->video_track) return c->audio_track != kNoTrack ? 1 : 0;
  return kNoTrack;
}

OMX_U16 TrackOf(const svx_mp4handler_ctx_t* c, OMX_U16 ordinal) {
  // The range check keeps an ordinal from the caller inside the filled part of infos, and it also
  // answers kNoTrack for every ordinal when no stream was chosen.
  if (ordinal == kNoTrack || ordinal >= c->stream_count) return kNoTrack;
  return c->infos[ordinal] == &c->audio_info ? c->audio_track : c->video_track;
}

// Also runs with parts still null, after an early failure in selectplay or when close follows
// reset. Clearing the pointers keeps close from freeing them twice and lets getframe and seek see
// that there is no engine.
void CloseParts(svx_mp4handler_ctx_t* c) {
  // The engine goes first because it was made over the two streams.
  mp4_free_input_engine(c->engine);
  mp4_close_stream(c->atoms);
  mp4_close_stream(c->data);
  c->engine = nullptr;
  c->atoms = c->data = nullptr;
}

// The frame rate and frame count of the first MPEG-4 or H.263 track, from
// its header and sample-size atoms.
void ReadVfps(const char* path, OMX_U32* fps, OMX_U32* frames) {
  *fps = 0;
  *frames = 0;
  // Uses a stream of its own, so the positions of the engine's two streams are not disturbed.
  MP4_STREAM* s = nullptr;
  if (mp4_make_file_stream(path, 0, &s) != MP4_OK) return;
  MP4_ATOM* moov = nullptr;
  // Walks the top-level atoms and frees each one until moov turns up. The moov tree is kept past
  // the closing of the stream and freed at the end.
  for (;;) {
    MP4_ATOM* a = nullptr;
    if (mp4_read_atom(s, &a) != MP4_OK) break;
    if (a->type == MP4_FOURCC("moov")) {
      moov = a;
      break;
    }
    mp4_free_atom_list(a);
  }
  mp4_close_stream(s);
  if (moov == nullptr) return;
  OMX_U32 scale = 0;
  OMX_U64 movieDur = 0;
  if (MP4_ATOM* mvhd = mp4_find_atom(moov, MP4_FOURCC("mvhd"), 0); mvhd && mvhd->body_len >= 32) {
    bool v1 = mvhd->body[0] == 1;
    // Version 1 of mvhd has 64-bit creation and modification times, which moves the time scale
    // from byte 12 to byte 20 and makes the duration 8 bytes long instead of 4.
    const OMX_U8* p = mvhd->body + (v1 ? 20 : 12);
    if (mvhd->body_len >= (v1 ? 32u : 20u)) {
      scale = (OMX_U32)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
      const OMX_U8* d = p + 4;
      movieDur = v1 ? ((OMX_U64)(d[0] << 24 | d[1] << 16 | d[2] << 8 | d[3]) << 32) |
                          (OMX_U32)(d[4] << 24 | d[5] << 16 | d[6] << 8 | d[7])
                    : (OMX_U32)(d[0] << 24 | d[1] << 16 | d[2] << 8 | d[3]);
    }
  }
  auto be32 = [](const OMX_U8* p) {
    return (OMX_U32)p[0] << 24 | (OMX_U32)p[1] << 16 | (OMX_U32)p[2] << 8 | p[3];
  };
  // Without a movie time scale the loop does not run, which avoids a division by zero below and
  // leaves both results 0.
  for (int i = 0; scale != 0; ++i) {
    MP4_ATOM* trak = mp4_find_atom(moov, MP4_FOURCC("trak"), i);
    if (trak == nullptr) break;
    MP4_ATOM* stbl = mp4_find_atom(
        mp4_find_atom(mp4_find_atom(trak, MP4_FOURCC("mdia"), 0), MP4_FOURCC("minf"), 0),
        MP4_FOURCC("stbl"), 0);
    MP4_ATOM* stsd = mp4_find_atom(stbl, MP4_FOURCC("stsd"), 0);
    MP4_ATOM* stsz = mp4_find_atom(stbl, MP4_FOURCC("stsz"), 0);
    MP4_ATOM* tkhd = mp4_find_atom(trak, MP4_FOURCC("tkhd"), 0);
    // These lengths cover the reads below: the first entry's type at bytes 12 to 15 of stsd and
    // the sample count at bytes 8 to 11 of stsz.
    if (stsd == nullptr || stsd->body_len < 16 || stsz == nullptr || stsz->body_len < 12 ||
        tkhd == nullptr)
      continue;
    OMX_U32 entry = be32(stsd->body + 12);
    // Other tracks are passed over, so a file whose only video is H.264 reports a frame rate and
    // count of 0.
    if (entry != MP4_FOURCC("mp4v") && entry != MP4_FOURCC("s263")) continue;
    bool v1 = tkhd->body_len > 0 && tkhd->body[0] == 1;
    OMX_U64 dur = 0;
    // The duration in tkhd sits at byte 20 in version 0, and at byte 28 with 8 bytes in version 1.
    // It counts in the movie's time scale, not the track's own.
    if (!v1 && tkhd->body_len >= 24) dur = be32(tkhd->body + 20);
    if (v1 && tkhd->body_len >= 36)
      dur = (OMX_U64)be32(tkhd->body + 28) << 32 | be32(tkhd->body + 32);
    // A track header without a duration falls back to that of the whole movie.
    if (dur == 0) dur = movieDur;
    // With scale 600 and duration 6000 this gives 10000 ms; 300 samples then make 300 * 100000 /
    // 10000 = 3000, which is 30.00 frames per second. A length of 0 ms gives a rate of 1 instead
    // of dividing by zero.
    OMX_U64 ms = dur * 1000 / scale;
    OMX_U32 count = be32(stsz->body + 8);
    *frames = count;
    *fps = ms == 0 ? 1 : (OMX_U32)((OMX_U64)count * 100000 / ms);
    break;
  }
  mp4_free_atom_list(moov);
}

// The MPEG-4 video configuration without its user-data sections, taken
// (at most 128 bytes) when it is that short or holds a visual-object-
// sequence header, whose profile-and-level indication is the profile.
void TakeMpeg4Config(svx_mp4handler_ctx_t* c, const OMX_U8* cfg, OMX_U32 len) {
  bool hasVos = false;
  OMX_U32 n = svx_mpeg4_config_filter(cfg, len, c->video_config, kVideoConfigMax, &c->video_profile,
                                      &hasVos);
  // A 100-byte configuration is kept with or without the sequence header. One of 200 bytes is
  // kept, up to 128 bytes, if it has the header, and dropped if it does not.
  if (len > kVideoConfigMax && !hasVos) n = 0;
  // Keeps config_len within video_config even if the filter reports a greater length.
  if (n > kVideoConfigMax) n = kVideoConfigMax;
  c->video_info.config_len = n;
  c->video_info.config = n ? c->video_config : nullptr;
}

void SelectAudio(svx_mp4handler_ctx_t* c) {
  // Sixteen tracks at most are considered. The loop goes on drawing from the engine past that,
  // because it ends only when the engine has no more to give.
  mp4_track_desc_t tracks[16];
  OMX_U32 n = 0;
  mp4_track_desc_t d;
  while (mp4_engine_get_audio_stream(c->engine, &d) == MP4_OK)
    if (n < 16) tracks[n++] = d;
  if (n == 0) return;
  // The order here decides, not the order in the file: with an AMR track first and an AAC track
  // second, AAC plays. Among tracks of the same codec the first wins.
  static const OMX_U32 kPreferred[] = {SVX_CODE_AAC, SVX_CODE_AMRW, SVX_CODE_AMR, SVX_CODE_MP3};
  const mp4_track_desc_t* pick = nullptr;
  for (OMX_U32 code : kPreferred) {
    for (OMX_U32 i = 0; i < n && pick == nullptr; ++i)
      if (tracks[i].codec == code) pick = &tracks[i];
    if (pick != nullptr) break;
  }
  if (pick == nullptr) {
    // With no playable codec every listed track is released and audio_track stays kNoTrack, so the
    // file can still play its video alone.
    for (OMX_U32 i = 0; i < n; ++i) mp4_engine_free_stream(c->engine, tracks[i].track);
    c->flags |= SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CODEC;
    return;
  }
  mp4_engine_select_audio_stream(c->engine, pick->track);
  stream_info_t& a = c->audio_info;
  a.type = SVX_STREAM_AUDIO;
  a.subtype = pick->codec;
  // For AMR and AMR-WB the bit rate, channel count and sample rate are fixed values; what the
  // track description says is not used.
  if (pick->codec == SVX_CODE_AMR) {
    a.bitrate = 12200;
    a.channels_or_width = 1;
    a.rate_or_height = 8000;
  } else if (pick->codec == SVX_CODE_AMRW) {
    a.bitrate = 23850;
    a.channels_or_width = 1;
    a.rate_or_height = 16000;
  } else {
    a.bitrate = pick->bitrate;
    a.channels_or_width = pick->channels;
    a.rate_or_height = pick->rate;
  }
  if (pick->codec == SVX_CODE_AAC && pick->config_len > 0) {
    // The configuration is copied into the context, cut to 64 bytes, so that the stream info
    // points at memory that lasts until close.
    OMX_U32 len = pick->config_len < kAudioConfigMax ? pick->config_len : kAudioConfigMax;
    std::memcpy(c->audio_config, pick->config, len);
    a.config_len = len;
    a.config = c->audio_config;
  }
  c->audio_track = pick->track;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {
      a.subtype, a.rate_or_height, a.bitrate, a.channels_or_width, 0, 0, 1, 0};
  c->flags |= (OMX_U32)MP_Is_Audio_Content_Supported(&rec);
}

// Needs c->fps already set by ReadVfps, since the support check takes it. Each early return leaves
// video_track at kNoTrack, which keeps a rejected track out of infos.
void SelectVideo(svx_mp4handler_ctx_t* c) {
  mp4_track_desc_t d;
  if (mp4_engine_get_video_stream(c->engine, &d) != MP4_OK) return;
  // Only the first video track plays.
  mp4_track_desc_t other;
  while (mp4_engine_get_video_stream(c->engine, &other) == MP4_OK)
    mp4_engine_free_stream(c->engine, other.track);
  stream_info_t& v = c->video_info;
  v.type = SVX_STREAM_VIDEO;
  v.subtype = d.codec;
  v.bitrate = d.bitrate;
  v.channels_or_width = d.width;
  v.rate_or_height = d.height;
  if (d.codec == SVX_CODE_H263) {
    c->video_profile = d.profile;
    c->video_level = d.level;
  } else if (d.codec == SVX_CODE_H264) {
    c->video_profile = d.profile;
    c->video_level = d.level;
    OMX_U32 len = d.config_len < kVideoConfigMax ? d.config_len : kVideoConfigMax;
    if (len > 0) std::memcpy(c->video_config, d.config, len);
    v.config_len = len;
    v.config = len ? c->video_config : nullptr;
  } else if (d.codec == SVX_CODE_MPG4) {
    // An MPEG-4 track that depends on another track is refused. The half-filled stream info is
    // cleared and the flag records why there is no video.
    if (d.depends_on >= 0) {
      mp4_engine_free_stream(c->engine, d.track);
      c->flags |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION;
      c->mpeg4_ext = 1;
      v = {};
      return;
    }
    TakeMpeg4Config(c, d.config, d.config_len);
  } else {
    mp4_engine_free_stream(c->engine, d.track);
    c->flags |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_CODEC;
    v = {};
    return;
  }
  // Only a missing dimension triggers this, but both are replaced together, so 0 by 240 also
  // becomes 176 by 144.
  if (v.channels_or_width == 0 || v.rate_or_height == 0) {
    SERIAL_TraceOutput(
        "svx_mp4handler_selectplay found video codec with invalid width/height,assign the default "
        "value\r\n");
    v.channels_or_width = 176;
    v.rate_or_height = 144;
  }
  c->video_track = d.track;
  SVX_MP_VIDEO_CONTENT_SUPPORT_INFO rec = {v.subtype, v.channels_or_width, v.rate_or_height, c->fps,
                                           v.bitrate, c->video_profile,    c->video_level,   0,
                                           1,         c->mpeg4_ext};
  c->flags |= (OMX_U32)MP_Is_Video_Content_Supported(&rec);
}

// Replaces the caller's buffer size in num_bytes with the sample's length, so callers of this must
// have read the size beforehand.
void FillFrame(frame_info_t* fi, const svx_mp4handler_ctx_t* c, const mp4_sample_t& s,
               OMX_U8* data) {
  fi->stream_id = OrdinalOf(c, s.track);
  fi->key_frame = s.key;
  fi->seq_num = s.seq_num;
  fi->time_ms = s.time_ms;
  fi->data = data;
  fi->num_bytes = s.num_bytes;
  fi->packet_type = s.packet_type;
  fi->end_of_stream = s.last;
}

// Leaves stream_id, key_frame, seq_num and data as the caller had them; only the fields that
// signal the end are set.
void EndFrame(frame_info_t* fi) {
  fi->end_of_stream = 1;
  fi->num_bytes = 0;
  fi->packet_type = SVX_PACKET_COMPLETE;
  fi->time_ms = 0;
}

bool Invalid(const svx_mp4handler_ctx_t* c, const char* op) {
  if (c != nullptr) return false;
  SERIAL_TracePrintf("%s invalid handle\r\n", op);
  return true;
}

}  // namespace

svx_mp4handler_ctx_t* svx_mp4handler_selectplay(const char* path, OMX_U32* stream_count,
                                                stream_info_t*** stream_table) {
  svx_mediafile_use_handler_io();
  if (stream_count != nullptr) *stream_count = 0;
  // Null is returned only when this allocation fails. Every later failure returns a context with
  // an error in flags, which the caller must still close.
  auto* c = static_cast<svx_mp4handler_ctx_t*>(OMX_OSAL_Malloc(sizeof(svx_mp4handler_ctx_t)));
  if (c == nullptr) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->audio_track = c->video_track = kNoTrack;
  // Handed out before any track is known; its entries are null until the tracks are chosen below.
  if (stream_table != nullptr) *stream_table = c->infos;
  if (mp4_make_file_stream(path, 0, &c->atoms) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to make file stream 1\r\n");
    // The early errors assign flags, as nothing has been gathered yet. The two failures after
    // track selection add their bit with OR to keep the codec and support results.
    c->flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    return c;
  }
  if (mp4_make_file_stream(path, 0, &c->data) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to make file stream 2\r\n");
    c->flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    CloseParts(c);
    return c;
  }
  if (mp4_make_input_engine(c->atoms, c->data, kCacheBytes, &c->engine) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to make input engine\r\n");
    c->flags = SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR;
    CloseParts(c);
    return c;
  }
  if (mp4_engine_parse_file(c->engine) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to parse file\r\n");
    c->flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;
    CloseParts(c);
    return c;
  }
  mp4_engine_get_file_props(c->engine, &c->duration);
  // Has to come before SelectVideo, which passes the frame rate to the support check.
  ReadVfps(path, &c->fps, &c->frames);
  SelectAudio(c);
  SelectVideo(c);
  if (c->audio_track != kNoTrack) c->infos[c->stream_count++] = &c->audio_info;
  if (c->video_track != kNoTrack) c->infos[c->stream_count++] = &c->video_info;
  if (mp4_compress_input_engine(c->engine) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to compress input engine\r\n");
    // The caller's stream_count is still 0 on this path and the next, although the context has
    // already counted its streams.
    svx_mp4handler_reset(c);
    c->flags |= SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR;
    return c;
  }
  if (mp4_engine_start_input(c->engine) != MP4_OK) {
    SERIAL_TraceOutput("svx_mp4handler_selectplay fail to start input\r\n");
    svx_mp4handler_reset(c);
    c->flags |= SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR;
    return c;
  }
  if (stream_count != nullptr) *stream_count = c->stream_count;
  return c;
}

OMX_S32 svx_mp4handler_getframe(svx_mp4handler_ctx_t* c, frame_info_t* fi) {
  if (Invalid(c, "svx_mp4handler_getframe")) return -1;
  if (fi == nullptr || c->engine == nullptr || fi->data == nullptr) return -1;
  // On entry data and num_bytes describe the caller's buffer. Both are saved here because
  // FillFrame overwrites the length.
  OMX_U8* buf = fi->data;
  OMX_U32 room = fi->num_bytes;
  // An ordinal that names no playing stream gives kNoTrack, which selects reading in file order
  // below.
  OMX_U16 want = TrackOf(c, fi->stream_id);
  fi->end_of_stream = 0;
  mp4_sample_t s{};
  int r;
  if (want != kNoTrack && mp4_engine_stream_read_flag(c->engine) == 0xFFFF) {
    OMX_OSAL_Trace(8, want == c->video_track ? "svx_mp4handler_getframe read video\r\n"
                                             : "svx_mp4handler_getframe read audio\r\n");
    r = mp4_engine_read_stream_data(c->engine, want, &s, buf, room);
  } else {
    // File order; samples of the tracks not played are passed over.
    do {
      // A skipped sample has been read into buf all the same; the next one overwrites it.
      r = mp4_engine_read_data(c->engine, &s, buf, room);
    } while (r == MP4_OK && OrdinalOf(c, s.track) == kNoTrack);
  }
  // The end of the data is a success: the result is 0, with end_of_stream set and no bytes.
  if (r == MP4_END || r == MP4_EOF) {
    SERIAL_TraceOutput("svx_mp4handler_getframe end of stream\r\n");
    EndFrame(fi);
    return 0;
  }
  if (r != MP4_OK) {
    SERIAL_TracePrintf("svx_mp4handler_getframe read data failed status 0x%x\r\n", (unsigned)r);
    return -1;
  }
  FillFrame(fi, c, s, buf);
  return 0;
}

OMX_S32 svx_mp4handler_seek(svx_mp4handler_ctx_t* c, OMX_U32 t) {
  if (Invalid(c, "svx_mp4handler_seek")) return -1;
  if (c->engine == nullptr) return -1;
  // Checked before the engine is touched, so a refused seek leaves the position alone. With a
  // duration of 5000, time 5000 is accepted and 5001 refused.
  if (t > c->duration) {
    SERIAL_TracePrintf("svx_mp4handler_seek failed duration %d seek pts %d ms\r\n",
                       (int)c->duration, (int)t);
    return -1;
  }
  int r = mp4_engine_read_seek(c->engine, t);
  if (r != MP4_OK) {
    SERIAL_TracePrintf("svx_mp4handler_seek failed status 0x%x\r\n", (unsigned)r);
    return -1;
  }
  return 0;
}

OMX_S32 svx_mp4handler_getprevkeyframe(svx_mp4handler_ctx_t* c, frame_info_t* fi) {
  if (Invalid(c, "svx_mp4handler_getprevkeyframe")) return -1;
  if (fi == nullptr || c->engine == nullptr || fi->data == nullptr) return -1;
  OMX_U16 track = TrackOf(c, fi->stream_id);
  OMX_U8* buf = fi->data;
  OMX_U32 room = fi->num_bytes;
  mp4_sample_t s{};
  // The step number in the trace tells which of the five engine calls below failed.
  auto failed = [](int step, int r) {
    SERIAL_TracePrintf("svx_mp4handler_getprevkeyframe failed status%d 0x%x\r\n", step,
                       (unsigned)r);
    return -1;
  };
  int r = mp4_engine_read_prev_keyframe(c->engine, track, &s, buf, room);
  // The two end codes mean that no earlier key frame exists and start the fallback; other codes
  // are real errors.
  if (r != MP4_OK && r != MP4_END && r != MP4_EOF) return failed(0, r);
  if (r != MP4_OK) {
    // No key frame before the last one delivered: step to the next key
    // frame, read on to the end of its packet and step back once more.
    // A key frame found before it is the first one; when there is none,
    // the one stepped to is.
    r = mp4_engine_read_next_keyframe(c->engine, track, &s, buf, room);
    if (r != MP4_OK) return failed(1, r);
    // A key frame may arrive in several packets. Reading up to the one with the last bit moves the
    // position past the whole frame before the step back.
    while ((s.packet_type & SVX_PACKET_LAST) == 0) {
      r = mp4_engine_read_stream_data(c->engine, track, &s, buf, room);
      if (r != MP4_OK) return failed(2, r);
      OMX_OSAL_Trace(8, "svx_mp4handler_getprevkeyframe packet_type %d\r\n", s.packet_type);
    }
    // Kept because the next call writes to s, while the sequence number is still needed to return
    // to this frame.
    mp4_sample_t found = s;
    r = mp4_engine_read_prev_keyframe(c->engine, track, &s, buf, room);
    if (r != MP4_OK && r != MP4_END && r != MP4_EOF) return failed(3, r);
    if (r != MP4_OK) {
      // Nothing before it: back onto the key frame stepped to.
      r = mp4_engine_read_seek_sample(c->engine, track, found.seq_num);
      // Seeking only sets the position; this read fills buf with the frame again.
      if (r == MP4_OK) r = mp4_engine_read_stream_data(c->engine, track, &s, buf, room);
      if (r != MP4_OK) return failed(4, r);
    }
  }
  FillFrame(fi, c, s, buf);
  return 0;
}

// Reads only the context, so it also works after a failed open or a reset. A record whose track is
// absent is left untouched, so the caller should clear both first.
OMX_S32 svx_mp4handler_getcontentsupportinfo(svx_mp4handler_ctx_t* c, OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (Invalid(c, "svx_mp4handler_getcontentsupportinfo")) return -1;
  if (flags == nullptr || audio == nullptr || video == nullptr) {
    SERIAL_TraceOutput("svx_mp4handler_getcontentsupportinfo invalid parameter\r\n");
    return -1;
  }
  *flags = c->flags;
  if (c->audio_track != kNoTrack) {
    const stream_info_t& a = c->audio_info;
    *audio = {a.subtype, a.rate_or_height,         a.bitrate, a.channels_or_width, 0,
              0,         a.subtype != 0 ? 1u : 0u, 0};
  }
  if (c->video_track != kNoTrack) {
    const stream_info_t& v = c->video_info;
    *video = {v.subtype, v.channels_or_width, v.rate_or_height, c->fps,
              v.bitrate, c->video_profile,    c->video_level,   0,
              1,         c->mpeg4_ext};
  }
  return 0;
}

OMX_S32 svx_mp4handler_getinfo(svx_mp4handler_ctx_t* c, svx_mp4_info_t* info) {
  if (Invalid(c, "svx_mp4handler_getinfo")) return -1;
  if (info == nullptr) return -1;
  info->duration = c->duration;
  info->video_profile = c->video_profile;
  info->video_level = c->video_level;
  info->flags = c->flags;
  return 0;
}

OMX_S32 svx_mp4handler_getvfps(svx_mp4handler_ctx_t* c, OMX_U32* fps, OMX_U32* frames) {
  if (Invalid(c, "svx_mp4handler_getvfps")) return -1;
  if (fps == nullptr || frames == nullptr) return -1;
  *fps = c->fps;
  *frames = c->frames;
  return 0;
}

// Keeps the context and its flags. Afterwards getframe, seek and getprevkeyframe return -1, while
// the info calls still answer.
OMX_S32 svx_mp4handler_reset(svx_mp4handler_ctx_t* c) {
  if (Invalid(c, "svx_mp4handler_reset")) return -1;
  CloseParts(c);
  return 0;
}

OMX_S32 svx_mp4handler_close(svx_mp4handler_ctx_t* c) {
  if (Invalid(c, "svx_mp4handler_close")) return -1;
  CloseParts(c);
  OMX_OSAL_Free(c);
  return 0;
}

// ---- Writing ---------------------------------------------------------------------------------

namespace {

// Sizes out and map; create refuses a request with more streams before it writes to either.
constexpr OMX_U32 kMaxStreams = 8;

// The single recording in progress. create fills it, write_frame and update_stream_info work on
// it, and finish or the next create releases it.
struct Mp4Writer {
  // Borrowed, not copied: finish reads reserved[1] through it, so the request must stay alive
  // until then.
  svx_record_request_t* request;
  const svx_mp4_stream_t* streams;
  OMX_U32 stream_count;
  MP4_OUT_ENGINE* engine;
  MP4_STREAM* file;
  MP4_STREAM* table_stream;
  // Memory behind table_stream, so it has to outlive that stream. Null when the buffer could not
  // be had.
  OMX_U8* table;
  // The descriptions last given to the library, kept so that update_stream_info can send one again
  // unchanged.
  mp4_output_desc_t out[kMaxStreams];
  int map[kMaxStreams];  // the library's stream number, -1 for none
  char path[kPathKept + 1];
  // 0 means no limit.
  OMX_U32 max_filesize;
  OMX_U32 written;  // the file's size after the last sample
  // An estimate between two readings, lowered by the size of each frame.
  OMX_U32 free_space;
  OMX_U32 until_check;  // bytes left before the free space is read again
  OMX_U32 started;
  // Set when space runs out, the size limit is reached or a write fails. Further frames are then
  // refused, but finish can still complete the file unless write_failed is set.
  OMX_U32 ended;
  OMX_U32 write_failed;
} writer;

// The library's description of a recorder stream; false for a codec the
// files do not hold.
bool Describe(const svx_mp4_stream_t& s, mp4_output_desc_t* d) {
  *d = {};
  d->codec = s.codec;
  d->avg_bitrate = d->max_bitrate = s.bitrate;
  // The configuration is passed by pointer, so it must stay valid while the description is in use.
  // A null pointer forces the length to 0.
  auto withConfig = [&] {
    d->config = s.config;
    d->config_len = s.config != nullptr ? s.config_len : 0;
  };
  // size1 and size2 mean width and height for video, whereas the AAC, MP3 and BSAC case passes the
  // same two fields on as value1 and value2.
  auto video = [&] {
    d->kind = MP4_OUT_VIDEO;
    d->width = (OMX_U16)s.size1;
    d->height = (OMX_U16)s.size2;
  };
  switch (s.codec) {
    case SVX_CODE_AAC:
    case SVX_CODE_MP3:
    case SVX_CODE_BSAC:
      d->kind = MP4_OUT_AUDIO;
      d->buffer_size = 4000;
      d->value1 = s.size1;
      d->value2 = s.size2;
      withConfig();
      return true;
    case SVX_CODE_AMR:
    case SVX_CODE_AMRW:
      d->kind = MP4_OUT_AUDIO;
      d->handler = MP4_FOURCC("alph");
      d->mode = s.codec == SVX_CODE_AMR ? 4 : 1;
      return true;
    case SVX_CODE_QCP:
    case SVX_CODE_EVRC:
      d->kind = MP4_OUT_AUDIO;
      d->handler = MP4_FOURCC("alph");
      return true;
    case SVX_CODE_H263:
      video();
      d->level = 10;
      d->profile = 0;
      return true;
    case SVX_CODE_H264:
      video();
      withConfig();
      d->level = 10;
      d->profile = 66;
      d->param3 = 3;
      return true;
    case SVX_CODE_MPG4:
      // The codec alone is not enough here: an MPEG-4 stream marked as another type is refused.
      if (s.type != SVX_MP4_STREAM_VIDEO && s.type != SVX_MP4_STREAM_TEXT) return false;
      video();
      withConfig();
      d->buffer_size = 8000;
      return true;
    case SVX_CODE_T140:
      d->kind = MP4_OUT_TEXT;
      d->handler = MP4_FOURCC("skm2");
      withConfig();
      d->buffer_size = 256;
      return true;
    case SVX_CODE_MIDI:
      d->kind = MP4_OUT_AUDIO;
      return true;
    default:
      return false;
  }
}

// Leaves written alone, so that getrecordsize still answers after finish. write_failed also stays
// until the next create clears it.
void ReleaseWriter() {
  mp4_free_output_engine(writer.engine);
  mp4_close_stream(writer.file);
  mp4_close_stream(writer.table_stream);
  if (writer.table != nullptr) OMX_OSAL_Free(writer.table);
  writer.engine = nullptr;
  writer.file = writer.table_stream = nullptr;
  writer.table = nullptr;
  writer.started = 0;
  writer.ended = 0;
  writer.request = nullptr;
}

}  // namespace

OMX_S32 svx_mp4handler_create(svx_record_request_t* req, const svx_mp4_stream_t* streams) {
  svx_mediafile_use_handler_io();
  // reserved[0] holds the stream count, and streams may be null only when it is 0. These tests
  // come before ReleaseWriter, so a bad request does not disturb a running recording; a good one
  // drops it unfinished.
  if (req == nullptr || req->path == nullptr || (streams == nullptr && req->reserved[0] > 0) ||
      req->reserved[0] > kMaxStreams)
    return -1;
  ReleaseWriter();
  writer.write_failed = 0;
  // The buffer is optional: 0xA0000 is 655360 bytes, and when it is not available recording goes
  // on with a null table_stream.
  writer.table = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kTableBytes));
  if (writer.table != nullptr) {
    SERIAL_TraceOutput(
        "svx_mp4handler_create() mp4_moov_table Malloc done....use BUFFER MODE FILE I/O\r\n");
    char loc[96];
    // The locator carries the buffer's address and size as decimal text, which is how the stream
    // is told to write to memory.
    std::snprintf(loc, sizeof loc, "buffer://handler.%s %lu %u", "3gp",
                  (unsigned long)reinterpret_cast<uintptr_t>(writer.table), (unsigned)kTableBytes);
    if (mp4_make_file_stream(loc, 1, &writer.table_stream) != MP4_OK) {
      OMX_OSAL_Free(writer.table);
      writer.table = nullptr;
    }
  } else {
    SERIAL_TraceOutput(
        "svx_mp4handler_create() mp4_moov_table memory allocation fail, use default FILE I/O\r\n");
  }
  if (mp4_make_output_engine(&writer.engine) != MP4_OK ||
      mp4_make_file_stream(req->path, 1, &writer.file) != MP4_OK) {
    ReleaseWriter();
    return -1;
  }
  // Only the extension decides the brand; any other ending, such as .mp4, gets isom.
  OMX_U32 brand = svx_path_has_ext(req->path, ".skm")   ? MP4_FOURCC("skm2")
                  : svx_path_has_ext(req->path, ".3gp") ? MP4_FOURCC("3gp5")
                                                        : MP4_FOURCC("isom");
  writer.stream_count = req->reserved[0];
  writer.streams = streams;
  for (OMX_U32 i = 0; i < writer.stream_count; ++i) {
    // Set before anything can fail, so that a stream without a library number is refused by
    // write_frame and update_stream_info.
    writer.map[i] = -1;
    if (!Describe(streams[i], &writer.out[i])) {
      ReleaseWriter();
      return -1;
    }
    int no = -1;
    if (mp4_engine_make_output_stream(writer.engine, &writer.out[i], &no) != MP4_OK) {
      ReleaseWriter();
      return -1;
    }
    // MIDI is described to the library but takes no samples.
    if (streams[i].codec != SVX_CODE_MIDI) writer.map[i] = no;
  }
  // Comes after the loop because the output is started with its streams already made.
  if (mp4_engine_start_output(writer.engine, brand, 512, writer.file, writer.table_stream) !=
      MP4_OK) {
    ReleaseWriter();
    return -1;
  }
  writer.request = req;
  writer.started = 1;
  writer.max_filesize = req->max_filesize;
  std::strncpy(writer.path, req->path, kPathKept);
  // strncpy writes no terminator when the path has 32 characters or more.
  writer.path[kPathKept] = '\0';
  writer.written = mp4_engine_output_size(writer.engine);
  writer.free_space = 0;
  // Zero makes the first write_frame read the real free space before it relies on free_space.
  writer.until_check = 0;
  return 0;
}

OMX_S32 svx_mp4handler_update_stream_info(const svx_mp4_stream_t* info, OMX_U32 stream) {
  // A MIDI stream is turned away here too, as its map entry is -1.
  if (!writer.started || writer.ended || info == nullptr || stream >= writer.stream_count ||
      writer.map[stream] < 0)
    return -1;
  mp4_output_desc_t d;
  if (!Describe(*info, &d)) return -1;
  // QCP, AMR and EVRC take nothing from the encoder.
  if (info->codec == SVX_CODE_QCP || info->codec == SVX_CODE_AMR || info->codec == SVX_CODE_EVRC)
    d = writer.out[stream];
  if (mp4_engine_update_stream_info(writer.engine, writer.map[stream], &d) != MP4_OK) return -1;
  // Stored only once the library has accepted it, so out keeps the last valid description.
  writer.out[stream] = d;
  return 0;
}

// Returns the frame's size when written, 0 when the size limit stops the recording, and a negative
// value otherwise: -1 for a refused call, -2 for too little space, -3 for a failed write.
OMX_S32 svx_mp4handler_write_frame(const frame_info_t* fi, const OMX_U8* data) {
  if (!writer.started || writer.ended) return -1;
  if (fi == nullptr || fi->stream_id >= writer.stream_count || writer.map[fi->stream_id] < 0)
    return -1;
  if (data == nullptr) data = fi->data;
  OMX_U32 size = fi->num_bytes;
  // With 1000-byte frames, the first reads the free space and sets the counter to 102400. The next
  // 102 bring it down to 400, and the one after that reads the space again.
  if (writer.until_check == 0 || writer.until_check <= size) {
    writer.free_space = filesys_freespace(writer.path);
    writer.until_check = kSpaceCheckBytes;
  } else {
    writer.until_check -= size;
    writer.free_space = writer.free_space > size ? writer.free_space - size : 0;
  }
  OMX_U32 next = mp4_engine_next_filesize(writer.engine, size);
  // With 1000000 bytes free, an output of 200000, a frame of 1000 and a next size of 201100,
  // 997900 remain. The signed 64-bit sum lets a shortage come out negative instead of wrapping
  // round.
  OMX_S64 left = (OMX_S64)writer.free_space + mp4_engine_output_size(writer.engine) - size - next;
  if (left < (OMX_S64)SVX_WRITER_SPACE_RESERVE) {
    writer.ended = 1;
    return -2;
  }
  // Tested before writing, so the frame that would pass the limit is left out; a file of exactly
  // max_filesize is allowed.
  if (writer.max_filesize != 0 && next > writer.max_filesize) {
    writer.ended = 1;
    return 0;
  }
  if (mp4_engine_output_data(writer.engine, writer.map[fi->stream_id], fi->key_frame, fi->time_ms,
                             size, data, fi->packet_type) != MP4_OK) {
    writer.ended = 1;
    writer.write_failed = 1;
    return -3;
  }
  writer.written = next;
  return (OMX_S32)size;
}

OMX_S32 svx_mp4handler_finish(OMX_U32 cancelled) {
  OMX_S32 result = 0;
  // A recording ended by the size limit or by low space is still completed here. After a failed
  // write, a cancel or no start at all, this step is skipped and the result is 0.
  if (writer.started && !writer.write_failed && !cancelled) {
    int r = mp4_engine_create_file(writer.engine, writer.request ? writer.request->reserved[1] : 0);
    if (r != MP4_OK) {
      SERIAL_TracePrintf("svx_mp4handler_finish: failed status 0x%x\r\n", (unsigned)r);
      result = -1;
    } else {
      // Replaces the running figure with the completed file's size, and must happen before
      // ReleaseWriter frees the engine.
      writer.written = mp4_engine_output_size(writer.engine);
    }
  }
  ReleaseWriter();
  return result;
}

// Holds the last recording's size until the next create succeeds, even after finish.
OMX_U32 svx_mp4handler_getrecordsize() { return writer.written; }
