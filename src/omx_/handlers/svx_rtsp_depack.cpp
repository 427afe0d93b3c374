// RTP payload formats and stream descriptions of the RTSP handler
// (svx_rtsp_depack.h).
#include "svx_rtsp_depack.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rtspclient/VClient.h"

namespace {

constexpr OMX_U8 kStartCode[4] = {0, 0, 0, 1};
constexpr OMX_U32 kSpeechFrameMs = 20;  // AMR and EVRC frames
// Speech bytes by frame type 0 to 8.
constexpr OMX_U8 kAmrNbSize[9] = {12, 13, 15, 17, 19, 20, 26, 31, 5};
constexpr OMX_U8 kAmrWbSize[9] = {17, 23, 32, 36, 40, 46, 50, 58, 60};
constexpr OMX_U32 kAmrNoData = 15;

bool Is(const char* name, const char* want) { return strcasecmp(name, want) == 0; }

// ---- Building a frame --------------------------------------------------------------------------

void Begin(svx_rtsp_frame_t* f, OMX_U8 type) {
  f->length = 0;
  f->units = 0;
  f->next_unit = 0;
  f->offset = 0;
  f->unit_ms = 0;
  f->packet_type = type;
}

bool Put(svx_rtsp_frame_t* f, const OMX_U8* data, OMX_U32 len) {
  if (len > SVX_RTSP_FRAME_SIZE - f->length) return false;
  if (len > 0) std::memcpy(f->data + f->length, data, len);
  f->length += len;
  return true;
}

bool PutByte(svx_rtsp_frame_t* f, OMX_U8 b) { return Put(f, &b, 1); }

// Closes the access unit that began at `start`.
bool EndUnit(svx_rtsp_frame_t* f, OMX_U32 start) {
  if (f->units >= SVX_RTSP_MAX_UNITS || f->length == start) return false;
  f->unit_len[f->units++] = (OMX_U16)(f->length - start);
  return true;
}

bool Whole(svx_rtsp_frame_t* f) {
  if (f->units == 0) return EndUnit(f, 0);
  return f->length > 0;
}

// ---- Audio -------------------------------------------------------------------------------------

bool AacGeneric(const OMX_U8* p, OMX_U32 n, int marker, svx_rtsp_frame_t* f) {
  // Fragments of an access unit (no marker) are not put together here.
  if (!marker || n < 2) return false;
  OMX_U32 bits = ((OMX_U32)p[0] << 8) | p[1];
  if (bits < 1 || bits > 255) return false;
  OMX_U32 at = 2 + (bits + 7) / 8;
  if (at >= n) return false;
  return Put(f, p + at, n - at) && Whole(f);
}

bool AacLatm(const OMX_U8* p, OMX_U32 n, svx_rtsp_frame_t* f) {
  OMX_U32 at = 0;
  while (at < n) {
    OMX_U32 size = 0;
    OMX_U8 b;
    do {
      if (at >= n) return false;
      b = p[at++];
      size += b;
    } while (b == 255);
    if (size == 0 || size > n - at) return false;
    if (!Put(f, p + at, size)) return false;
    at += size;
  }
  return Whole(f);
}

bool Amr(const OMX_U8* p, OMX_U32 n, bool wide, svx_rtsp_frame_t* f) {
  // CMR, then table-of-contents bytes while their F bit is set.
  OMX_U32 at = 1;
  OMX_U32 first = at;
  for (;;) {
    if (at >= n) return false;
    if (!(p[at++] & 0x80)) break;
  }
  OMX_U32 tocs = at - first;
  if (tocs > SVX_RTSP_MAX_UNITS) return false;
  for (OMX_U32 i = 0; i < tocs; ++i) {
    OMX_U8 toc = p[first + i];
    OMX_U32 type = (toc >> 3) & 0x0F;
    OMX_U32 size;
    if (type <= 8)
      size = wide ? kAmrWbSize[type] : kAmrNbSize[type];
    else if (type == kAmrNoData)
      size = 0;
    else
      return false;
    if (size > n - at) return false;
    OMX_U32 start = f->length;
    // Each frame as the storage format has it: its header byte (F bit
    // clear), then its speech bytes.
    if (!PutByte(f, (OMX_U8)(toc & 0x7C)) || !Put(f, p + at, size) || !EndUnit(f, start))
      return false;
    at += size;
  }
  f->unit_ms = kSpeechFrameMs;
  return true;
}

bool Mp3(const OMX_U8* p, OMX_U32 n, svx_rtsp_frame_t* f) {
  if (n <= 4 || p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] != 0) return false;
  return Put(f, p + 4, n - 4) && Whole(f);
}

bool Evrc(const OMX_U8* p, OMX_U32 n, svx_rtsp_frame_t* f) {
  if (n < 2 || p[0] != 0 || p[1] >= 32) return false;
  OMX_U32 count = (OMX_U32)(p[1] & 0x1F) + 1;
  OMX_U32 at = 2 + (count + 1) / 2;
  if (at > n) return false;
  for (OMX_U32 i = 0; i < count; ++i) {
    OMX_U8 pair = p[2 + i / 2];
    OMX_U8 rate = (i % 2 == 0) ? (OMX_U8)(pair >> 4) : (OMX_U8)(pair & 0x0F);
    OMX_U32 size;
    switch (rate) {
      case 0:
        size = 0;
        break;
      case 1:
        size = 2;
        break;
      case 3:
        size = 10;
        break;
      case 4:
        size = 22;
        break;
      default:
        return false;
    }
    if (size > n - at) return false;
    if (rate == 4 && (p[at + size - 1] & 0x1F) != 0) return false;
    OMX_U32 start = f->length;
    if (!PutByte(f, rate) || !Put(f, p + at, size) || !EndUnit(f, start)) return false;
    at += size;
  }
  f->unit_ms = kSpeechFrameMs;
  return true;
}

// ---- Video -------------------------------------------------------------------------------------

OMX_U8 PieceType(bool start, bool end) {
  return start && end ? SVX_PACKET_COMPLETE : start ? SVX_PACKET_FIRST : end ? SVX_PACKET_LAST : 0;
}

// An MPEG-4 picture is a key frame when it holds configuration or an
// intra-coded VOP.
bool Mpeg4Key(const OMX_U8* p, OMX_U32 n) {
  for (OMX_U32 i = 0; i + 4 < n; ++i) {
    if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1) continue;
    if (p[i + 3] == 0xB0 || p[i + 3] == 0x20) return true;
    if (p[i + 3] == 0xB6) return (p[i + 4] >> 6) == 0;
  }
  return false;
}

// Pieces of a picture by the marker bit: the first packet after a marker
// starts a picture, the one with the marker ends it.
bool ByMarker(svx_rtsp_stream_t* s, bool start, int marker, svx_rtsp_frame_t* f) {
  if (start) s->in_picture = 1;
  bool first = start || !s->in_picture;
  f->packet_type = PieceType(first, marker != 0);
  s->in_picture = marker ? 0 : 1;
  return Whole(f);
}

bool Mpeg4(svx_rtsp_stream_t* s, const OMX_U8* p, OMX_U32 n, int marker, svx_rtsp_frame_t* f) {
  bool start = !s->in_picture;
  f->key = start && Mpeg4Key(p, n);
  if (!Put(f, p, n)) return false;
  return ByMarker(s, start, marker, f);
}

bool H263(svx_rtsp_stream_t* s, const OMX_U8* p, OMX_U32 n, int marker, svx_rtsp_frame_t* f) {
  if (n < 2) return false;
  bool picStart = (p[0] & 0x04) != 0;
  OMX_U32 skip = 2 + ((p[0] & 0x02) ? 1 : 0) + ((((OMX_U32)p[0] & 1) << 5) | (p[1] >> 3));
  if (skip >= n) return false;
  if (picStart) {
    // The two zero bytes of the picture start code were left out.
    const OMX_U8 zeros[2] = {0, 0};
    if (!Put(f, zeros, 2)) return false;
    // Picture coding type (PTYPE bit 9): 0 intra.
    if (n - skip >= 3) f->key = ((p[skip + 2] & 0x1C) != 0x1C) && !(p[skip + 2] & 0x02);
  }
  if (!Put(f, p + skip, n - skip)) return false;
  return ByMarker(s, picStart, marker, f);
}

bool H264Unit(svx_rtsp_frame_t* f, OMX_U8 type, const OMX_U8* body, OMX_U32 len) {
  OMX_U32 start = f->length;
  return Put(f, kStartCode, 4) && PutByte(f, (OMX_U8)(0x60 | type)) && Put(f, body, len) &&
         EndUnit(f, start);
}

bool H264(const OMX_U8* p, OMX_U32 n, svx_rtsp_frame_t* f) {
  if (n < 1 || (p[0] & 0x80)) return false;
  OMX_U8 type = p[0] & 0x1F;
  if (type == 28) {  // fragmentation unit
    if (n < 3 || (p[1] & 0x20)) return false;
    bool start = (p[1] & 0x80) != 0, end = (p[1] & 0x40) != 0;
    OMX_U8 nal = p[1] & 0x1F;
    if (nal != 1 && nal != 5) return false;
    f->key = nal == 5;
    f->packet_type = PieceType(start, end);
    if (start) return H264Unit(f, nal, p + 2, n - 2);
    return Put(f, p + 2, n - 2) && Whole(f);
  }
  if (type == 24) {  // aggregation: 16-bit size, then the unit, for each
    OMX_U32 at = 1;
    while (at + 2 <= n) {
      OMX_U32 size = ((OMX_U32)p[at] << 8) | p[at + 1];
      at += 2;
      if (size == 0 || size > n - at) return false;
      OMX_U8 nal = p[at] & 0x1F;
      if (!(p[at] & 0x80) && (nal == 1 || nal == 5)) {
        if (!H264Unit(f, nal, p + at + 1, size - 1)) return false;
        if (nal == 5) f->key = 1;
      }
      at += size;
    }
    return at == n && f->units > 0;
  }
  if (type != 1 && type != 5) return false;  // only coded slices are played
  f->key = type == 5;
  return H264Unit(f, type, p + 1, n - 1);
}

// ---- Exp-Golomb reading of a sequence parameter set ---------------------------------------------

struct Bits {
  OMX_U8 rbsp[128];
  OMX_U32 len, pos;
  bool bad;
  OMX_U32 u(OMX_U32 n) {
    OMX_U32 v = 0;
    while (n-- > 0) {
      if (pos >= len * 8) {
        bad = true;
        return 0;
      }
      v = (v << 1) | ((rbsp[pos / 8] >> (7 - pos % 8)) & 1);
      ++pos;
    }
    return v;
  }
  OMX_U32 ue() {
    OMX_U32 zeros = 0;
    while (u(1) == 0 && !bad && zeros < 32) ++zeros;
    if (bad || zeros >= 32) {
      bad = true;
      return 0;
    }
    return (1u << zeros) - 1 + u(zeros);
  }
  void se() { ue(); }
};

bool ParseSps(const OMX_U8* nal, OMX_U32 n, OMX_U32* width, OMX_U32* height, OMX_U32* profile) {
  Bits b = {};
  // Emulation-prevention bytes (00 00 03) out, the NAL header skipped.
  for (OMX_U32 i = 1, zeros = 0; i < n && b.len < sizeof b.rbsp; ++i) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    b.rbsp[b.len++] = nal[i];
  }
  OMX_U32 profile_idc = b.u(8);
  b.u(16);  // constraint flags, level
  b.ue();   // seq_parameter_set_id
  if (profile_idc == 100 || profile_idc == 110 || profile_idc == 122 || profile_idc == 244 ||
      profile_idc == 44 || profile_idc == 83 || profile_idc == 86 || profile_idc == 118 ||
      profile_idc == 128) {
    OMX_U32 chroma = b.ue();
    if (chroma == 3) b.u(1);
    b.ue();
    b.ue();
    b.u(1);
    if (b.u(1)) {  // scaling matrices
      for (OMX_U32 i = 0; i < (chroma != 3 ? 8u : 12u); ++i) {
        if (!b.u(1)) continue;
        OMX_U32 size = i < 6 ? 16 : 64;
        int last = 8, next = 8;
        for (OMX_U32 j = 0; j < size && !b.bad; ++j) {
          if (next != 0) {
            // delta_scale is -128 to 127: a value outside is a damaged set
            // (and a code near 2^32 would overflow the sum).
            OMX_U32 code = b.ue();
            OMX_S64 delta = (code & 1) ? (OMX_S64)code / 2 + 1 : -(OMX_S64)(code / 2);
            if (delta < -128 || delta > 127) {
              b.bad = true;
              break;
            }
            next = (last + (int)delta + 256) % 256;
          }
          last = next == 0 ? last : next;
        }
      }
    }
  }
  b.ue();  // log2_max_frame_num_minus4
  OMX_U32 poc = b.ue();
  if (poc == 0) {
    b.ue();
  } else if (poc == 1) {
    b.u(1);
    b.se();
    b.se();
    OMX_U32 cycle = b.ue();
    for (OMX_U32 i = 0; i < cycle && !b.bad && i < 256; ++i) b.se();
  }
  b.ue();  // max_num_ref_frames
  b.u(1);
  OMX_U32 wmbs = b.ue() + 1;
  OMX_U32 hmap = b.ue() + 1;
  OMX_U32 frameMbsOnly = b.u(1);
  if (b.bad) return false;
  *width = wmbs * 16;
  *height = hmap * (2 - frameMbsOnly) * 16;
  *profile = profile_idc;
  return true;
}

OMX_U32 Code(const char* name, bool video) {
  if (video) {
    if (Is(name, "H264")) return SVX_CODE_H264;
    if (Is(name, "H263-1998") || Is(name, "H263-2000") || Is(name, "H263")) return SVX_CODE_H263;
    if (Is(name, "MP4V-ES")) return SVX_CODE_MPG4;
    return 0;
  }
  if (Is(name, "AMR")) return SVX_CODE_AMR;
  if (Is(name, "AMR-WB") || Is(name, "AMRW")) return SVX_CODE_AMRW;
  if (Is(name, "mpeg4-generic") || Is(name, "MP4A-LATM")) return SVX_CODE_AAC;
  if (Is(name, "MPA") || Is(name, "MP3")) return SVX_CODE_MP3;
  if (Is(name, "EVRC")) return SVX_CODE_EVRC;
  return 0;
}

// The stream's kind decides which payload formats its name may stand for:
// audio names only on an audio stream, video names only on a video stream,
// and a data stream's packets are taken as they are.
OMX_U8 Payload(const char* name, OMX_U32 kind) {
  if (kind == SVX_STREAM_AUDIO) {
    if (Is(name, "mpeg4-generic")) return RTSP_PAYLOAD_AAC_GENERIC;
    if (Is(name, "MP4A-LATM")) return RTSP_PAYLOAD_AAC_LATM;
    if (Is(name, "AMR")) return RTSP_PAYLOAD_AMR;
    if (Is(name, "AMR-WB") || Is(name, "AMRW")) return RTSP_PAYLOAD_AMRWB;
    if (Is(name, "MPA") || Is(name, "MP3")) return RTSP_PAYLOAD_MP3;
    if (Is(name, "EVRC")) return RTSP_PAYLOAD_EVRC;
  } else if (kind == SVX_STREAM_VIDEO) {
    if (Is(name, "MP4V-ES")) return RTSP_PAYLOAD_MPEG4;
    if (Is(name, "H263-1998") || Is(name, "H263-2000") || Is(name, "H263"))
      return RTSP_PAYLOAD_H263;
    if (Is(name, "H264")) return RTSP_PAYLOAD_H264;
  }
  return RTSP_PAYLOAD_RAW;
}

}  // namespace

OMX_U32 svx_rtsp_h264_config(const char* sprop, OMX_U8* out, OMX_U32 cap, OMX_U32* width,
                             OMX_U32* height, OMX_U32* profile) {
  OMX_U32 len = 0;
  for (const char* p = sprop; p != nullptr && *p != 0;) {
    const char* comma = std::strchr(p, ',');
    int textLen = comma != nullptr ? (int)(comma - p) : (int)std::strlen(p);
    OMX_U8 nal[SVX_RTSP_CONFIG_SIZE];
    int n = vclient_base64_decode(p, textLen, nal, sizeof nal);
    if (n <= 0 || len + 4 + (OMX_U32)n > cap) return 0;
    nal[0] = (OMX_U8)(nal[0] | 0x60);
    if ((nal[0] & 0x1F) == 7) ParseSps(nal, (OMX_U32)n, width, height, profile);
    std::memcpy(out + len, kStartCode, 4);
    std::memcpy(out + len + 4, nal, (size_t)n);
    len += 4 + (OMX_U32)n;
    p = comma != nullptr ? comma + 1 : nullptr;
  }
  return len;
}

OMX_U32 svx_rtsp_latm_config(const OMX_U8* smc, OMX_U32 len, OMX_U8* out, OMX_U32 cap) {
  // audioMuxVersion 0: allStreamsSameTimeFraming (1 bit), numSubFrames (6),
  // numProgram (4) and numLayer (3) come before the AudioSpecificConfig,
  // which so begins at bit 15.
  if (len < 3 || len >= 16 || (smc[0] & 0x80) || len - 2 > cap) return 0;
  OMX_U32 n = len - 2;
  for (OMX_U32 i = 0; i < n; ++i) out[i] = (OMX_U8)((smc[i + 1] << 7) | (smc[i + 2] >> 1));
  return n;
}

bool svx_rtsp_describe_stream(const vclient_stream_t* sdp, svx_rtsp_stream_t* s) {
  std::memset(s, 0, sizeof *s);
  bool video = strcasecmp(sdp->media, "video") == 0;
  bool audio = strcasecmp(sdp->media, "audio") == 0;
  std::snprintf(s->name, sizeof s->name, "%s", sdp->encoding);
  stream_info_t* in = &s->info;
  in->type = audio ? SVX_STREAM_AUDIO : video ? SVX_STREAM_VIDEO : SVX_STREAM_DATA;
  s->payload = Payload(sdp->encoding, in->type);
  in->subtype = audio || video ? Code(sdp->encoding, video) : 0;
  in->bitrate = sdp->bitrate;
  in->config = s->config;
  char value[512];
  if (audio) {
    in->channels_or_width = sdp->channels;
    // MPEG audio runs on a 90 kHz RTP clock whatever its sampling rate: the
    // decoder takes the rate from the frames.
    in->rate_or_height = s->payload == RTSP_PAYLOAD_MP3 ? 0 : sdp->clock_rate;
    if (vclient_fmtp_value(sdp->fmtp, "config", value, sizeof value)) {
      OMX_U8 raw[SVX_RTSP_CONFIG_SIZE];
      int n = vclient_hex_decode(value, raw, sizeof raw);
      if (n > 0 && s->payload == RTSP_PAYLOAD_AAC_LATM)
        in->config_len = svx_rtsp_latm_config(raw, (OMX_U32)n, s->config, sizeof s->config);
      else if (n > 0 && s->payload == RTSP_PAYLOAD_AAC_GENERIC)
        std::memcpy(s->config, raw, (size_t)(in->config_len = (OMX_U32)n));
    }
  } else if (video) {
    in->channels_or_width = sdp->width;
    in->rate_or_height = sdp->height;
    if (s->payload == RTSP_PAYLOAD_H264 &&
        vclient_fmtp_value(sdp->fmtp, "sprop-parameter-sets", value, sizeof value)) {
      OMX_U32 w = 0, h = 0, profile = 0;
      in->config_len = svx_rtsp_h264_config(value, s->config, sizeof s->config, &w, &h, &profile);
      if (w != 0) {
        in->channels_or_width = w;
        in->rate_or_height = h;
      }
      in->profile = (OMX_U16)profile;
    } else if (s->payload == RTSP_PAYLOAD_MPEG4) {
      if (vclient_fmtp_value(sdp->fmtp, "config", value, sizeof value)) {
        int n = vclient_hex_decode(value, s->config, sizeof s->config);
        if (n > 0) in->config_len = (OMX_U32)n;
      }
      if (vclient_fmtp_value(sdp->fmtp, "profile-level-id", value, sizeof value))
        in->profile = (OMX_U16)std::strtoul(value, nullptr, 10);
    }
  }
  return true;
}

bool svx_rtsp_depacketise(svx_rtsp_stream_t* s, const OMX_U8* p, OMX_U32 n, int marker,
                          svx_rtsp_frame_t* f) {
  Begin(f, SVX_PACKET_COMPLETE);
  f->key = s->info.type == SVX_STREAM_AUDIO ? 1 : 0;
  bool ok;
  switch (s->payload) {
    case RTSP_PAYLOAD_AAC_GENERIC:
      ok = AacGeneric(p, n, marker, f);
      break;
    case RTSP_PAYLOAD_AAC_LATM:
      ok = AacLatm(p, n, f);
      break;
    case RTSP_PAYLOAD_AMR:
      ok = Amr(p, n, false, f);
      break;
    case RTSP_PAYLOAD_AMRWB:
      ok = Amr(p, n, true, f);
      break;
    case RTSP_PAYLOAD_MP3:
      ok = Mp3(p, n, f);
      break;
    case RTSP_PAYLOAD_EVRC:
      ok = Evrc(p, n, f);
      break;
    case RTSP_PAYLOAD_MPEG4:
      ok = Mpeg4(s, p, n, marker, f);
      break;
    case RTSP_PAYLOAD_H263:
      ok = H263(s, p, n, marker, f);
      break;
    case RTSP_PAYLOAD_H264:
      ok = H264(p, n, f);
      break;
    default:
      ok = Put(f, p, n) && Whole(f);
      break;
  }
  return ok && f->length > 0 && f->units > 0;
}
