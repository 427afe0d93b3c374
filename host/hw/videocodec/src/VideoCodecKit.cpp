// The video codec kit (VideoCodecKit.h) over libavcodec. Every call hands
// the library one whole packet and collects what it gives back at once,
// single-threaded, so the same input always gives the same output.
// Decoded frames are repacked into the kit's semi-planar picture; the
// encoders get a planar picture made from any of the input layouts.
#include "videocodec/VideoCodecKit.h"

#include <cstring>
#include <deque>
#include <vector>

#include "avlib/AvLib.h"

namespace {

// The libraries' calls; filled before any decoder or encoder exists (AvLib.h), so
// every use after a successful open finds them.
const AvLib& Av() { return *AvLibGet(); }

struct Picture {
  std::vector<uint8_t> data;
  uint32_t width = 0, height = 0;
  bool intra = false;
};

AVCodecID DecoderId(VcCodec codec, size_t headerLength, const uint8_t* header) {
  switch (codec) {
    case VC_CODEC_MPEG4:
      return AV_CODEC_ID_MPEG4;
    case VC_CODEC_H263:
      return AV_CODEC_ID_H263;
    case VC_CODEC_H264:
      return AV_CODEC_ID_H264;
    case VC_CODEC_WMV:
      // The advanced profile's metadata holds a start-code sequence header;
      // simple and main profile streams carry a 4-byte record.
      for (size_t i = 0; header != nullptr && i + 3 < headerLength; ++i)
        if (header[i] == 0 && header[i + 1] == 0 && header[i + 2] == 1 && header[i + 3] == 0x0F)
          return AV_CODEC_ID_VC1;
      return AV_CODEC_ID_WMV3;
  }
  return AV_CODEC_ID_NONE;
}

// Copies `bytes` into codec-owned, padded extra data.
bool SetExtradata(AVCodecContext* ctx, const uint8_t* bytes, size_t length) {
  if (bytes == nullptr || length == 0) return true;
  ctx->extradata = static_cast<uint8_t*>(Av().av_mallocz(length + AV_INPUT_BUFFER_PADDING_SIZE));
  if (ctx->extradata == nullptr) return false;
  std::memcpy(ctx->extradata, bytes, length);
  ctx->extradata_size = static_cast<int>(length);
  return true;
}

}  // namespace

// The most stream-header bytes kept for an MPEG-4 stream's first picture.
constexpr size_t kMaxHeader = 4096;

struct VcDecoder {
  VcCodec codec = VC_CODEC_MPEG4;
  AVCodecContext* ctx = nullptr;  // for MPEG-4, opened by the first picture's data
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::vector<uint8_t> header;  // MPEG-4 stream headers kept for the first picture
  std::deque<Picture> pending;
  Picture current;
  bool lowDelay = false;
  bool draining = false;
};

namespace {

bool OpenContext(VcDecoder* d, AVCodecID id, const uint8_t* header, size_t headerLength,
                 uint32_t width = 0, uint32_t height = 0) {
  Av().av_log_set_level(AV_LOG_QUIET);  // outcomes are reported through the results
  const AVCodec* c = Av().avcodec_find_decoder(id);
  if (c == nullptr) return false;
  d->ctx = Av().avcodec_alloc_context3(c);
  if (d->ctx == nullptr) return false;
  d->ctx->thread_count = 1;
  d->ctx->width = d->ctx->coded_width = static_cast<int>(width);
  d->ctx->height = d->ctx->coded_height = static_cast<int>(height);
  if (d->lowDelay) d->ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
  if (!SetExtradata(d->ctx, header, headerLength) || Av().avcodec_open2(d->ctx, c, nullptr) != 0) {
    Av().avcodec_free_context(&d->ctx);
    return false;
  }
  return true;
}

// Whether an MPEG-4 packet holds a picture (a VOP start code).
bool HasVop(const uint8_t* p, size_t n) {
  for (size_t i = 0; i + 3 < n; ++i)
    if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1 && p[i + 3] == 0xB6) return true;
  return false;
}

// Whether a packet starts with a short-header (H.263) picture start code.
bool IsShortHeader(const uint8_t* p, size_t n) {
  return n >= 3 && p[0] == 0 && p[1] == 0 && (p[2] & 0xFC) == 0x80;
}

}  // namespace

VcDecoder* VcDecOpen(VcCodec codec, const uint8_t* header, size_t headerLength, uint32_t width,
                     uint32_t height) {
  if (AvLibGet() == nullptr) return nullptr;
  VcDecoder* d = new VcDecoder;
  d->codec = codec;
  d->packet = Av().av_packet_alloc();
  d->frame = Av().av_frame_alloc();
  bool ok = d->packet != nullptr && d->frame != nullptr;
  if (ok && codec == VC_CODEC_MPEG4) {
    // The first picture tells an MPEG-4 stream from a short-header one.
    if (header != nullptr) d->header.assign(header, header + headerLength);
  } else if (ok) {
    ok =
        OpenContext(d, DecoderId(codec, headerLength, header), header, headerLength, width, height);
  }
  if (!ok) {
    VcDecClose(d);
    return nullptr;
  }
  return d;
}

void VcDecClose(VcDecoder* decoder) {
  if (decoder == nullptr) return;
  Av().av_frame_free(&decoder->frame);
  Av().av_packet_free(&decoder->packet);
  Av().avcodec_free_context(&decoder->ctx);
  delete decoder;
}

void VcDecSetReorder(VcDecoder* decoder, bool reorder) {
  if (decoder == nullptr) return;
  decoder->lowDelay = !reorder;
  if (decoder->ctx == nullptr) return;
  if (reorder)
    decoder->ctx->flags &= ~AV_CODEC_FLAG_LOW_DELAY;
  else
    decoder->ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
}

namespace {

// Repacks a decoded 4:2:0 frame as Y then interleaved CbCr in the
// hardware's frame layout: both sides rounded up to whole macroblocks, the
// picture's last column and row repeated over the padding (as an encoder
// fills the macroblocks past a picture's edge).
bool Repack(const AVFrame* f, Picture* p) {
  if (f->format != AV_PIX_FMT_YUV420P && f->format != AV_PIX_FMT_YUVJ420P) return false;
  const uint32_t w = static_cast<uint32_t>(f->width), h = static_cast<uint32_t>(f->height);
  if (w == 0 || h == 0) return false;
  const uint32_t fw = VcFrameSide(w), fh = VcFrameSide(h);
  p->width = fw;
  p->height = fh;
  p->intra = f->pict_type == AV_PICTURE_TYPE_I || f->key_frame != 0;
  p->data.assign(static_cast<size_t>(fw) * fh * 3 / 2, 0);
  uint8_t* y = p->data.data();
  for (uint32_t r = 0; r < fh; ++r) {
    const uint8_t* src = f->data[0] + static_cast<ptrdiff_t>(r < h ? r : h - 1) * f->linesize[0];
    uint8_t* row = y + static_cast<size_t>(r) * fw;
    std::memcpy(row, src, w);
    std::memset(row + w, src[w - 1], fw - w);
  }
  uint8_t* uv = y + static_cast<size_t>(fw) * fh;
  const uint32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  for (uint32_t r = 0; r < fh / 2; ++r) {
    const uint32_t from = r < ch ? r : ch - 1;
    const uint8_t* cb = f->data[1] + static_cast<ptrdiff_t>(from) * f->linesize[1];
    const uint8_t* cr = f->data[2] + static_cast<ptrdiff_t>(from) * f->linesize[2];
    uint8_t* row = uv + static_cast<size_t>(r) * fw;
    for (uint32_t x = 0; x < fw / 2; ++x) {
      row[2 * x] = cb[x < cw ? x : cw - 1];
      row[2 * x + 1] = cr[x < cw ? x : cw - 1];
    }
  }
  return true;
}

// Takes every frame the library has ready; an error code of its own, or 0.
int Collect(VcDecoder* d) {
  for (;;) {
    int rc = Av().avcodec_receive_frame(d->ctx, d->frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return rc;
    Picture p;
    const bool ok = Repack(d->frame, &p);
    Av().av_frame_unref(d->frame);
    if (!ok) return AVERROR_PATCHWELCOME;
    d->pending.push_back(std::move(p));
  }
}

}  // namespace

VcDecResult VcDecDecode(VcDecoder* d, const uint8_t* data, size_t length, size_t* consumed) {
  if (consumed != nullptr) *consumed = 0;
  if (d == nullptr) return VC_DEC_ERROR;
  if (d->ctx == nullptr) {
    // MPEG-4 before its first picture: headers are kept and go in front
    // of the picture's data.
    if (length == 0) return VC_DEC_NO_PICTURE;
    if (!IsShortHeader(data, length) && !HasVop(data, length)) {
      if (d->header.size() + length > kMaxHeader) {
        // No picture in sight: not a stream this decoder can start.
        d->header.clear();
        return VC_DEC_ERROR;
      }
      d->header.insert(d->header.end(), data, data + length);
      if (consumed != nullptr) *consumed = length;
      return VC_DEC_HEADERS;
    }
    if (!OpenContext(d, IsShortHeader(data, length) ? AV_CODEC_ID_H263 : AV_CODEC_ID_MPEG4, nullptr,
                     0))
      return VC_DEC_ERROR;
  }
  const size_t before = d->pending.size();
  const int oldW = d->ctx->width, oldH = d->ctx->height;
  int rc;
  if (length == 0) {
    if (d->draining) return d->pending.empty() ? VC_DEC_NO_PICTURE : VC_DEC_PICTURE;
    d->draining = true;
    rc = Av().avcodec_send_packet(d->ctx, nullptr);
  } else {
    if (d->draining) {
      // New input after the end of a stream starts a fresh one.
      Av().avcodec_flush_buffers(d->ctx);
      d->draining = false;
    }
    const size_t head = d->header.size();
    if (Av().av_new_packet(d->packet, static_cast<int>(head + length)) < 0) return VC_DEC_NO_MEMORY;
    if (head != 0) std::memcpy(d->packet->data, d->header.data(), head);
    std::memcpy(d->packet->data + head, data, length);
    d->header.clear();
    rc = Av().avcodec_send_packet(d->ctx, d->packet);
    Av().av_packet_unref(d->packet);
  }
  if (rc == AVERROR(ENOMEM)) return VC_DEC_NO_MEMORY;
  if (rc < 0 && rc != AVERROR_EOF) return VC_DEC_ERROR;
  rc = Collect(d);
  if (rc == AVERROR(ENOMEM)) return VC_DEC_NO_MEMORY;
  if (rc < 0) return VC_DEC_ERROR;
  if (consumed != nullptr) *consumed = length;
  if (d->pending.size() > before) return VC_DEC_PICTURE;
  if (d->ctx->width != oldW || d->ctx->height != oldH) return VC_DEC_HEADERS;
  return VC_DEC_NO_PICTURE;
}

bool VcDecNextPicture(VcDecoder* d, VcPicture* picture) {
  if (d == nullptr || d->pending.empty()) return false;
  d->current = std::move(d->pending.front());
  d->pending.pop_front();
  if (picture != nullptr)
    *picture = {d->current.data.data(), d->current.width, d->current.height, d->current.intra};
  return true;
}

void VcDecGetInfo(const VcDecoder* d, uint32_t* width, uint32_t* height) {
  const bool known = d != nullptr && d->ctx != nullptr;
  if (width != nullptr) *width = known ? VcFrameSide(static_cast<uint32_t>(d->ctx->width)) : 0;
  if (height != nullptr) *height = known ? VcFrameSide(static_cast<uint32_t>(d->ctx->height)) : 0;
}

// ---- Encoders ----------------------------------------------------------------------------------

struct VcEncoder {
  VcEncConfig config{};
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t pts = 0;
};

VcEncoder* VcEncOpen(const VcEncConfig& config) {
  const char* name = config.codec == VC_CODEC_MPEG4  ? "mpeg4"
                     : config.codec == VC_CODEC_H263 ? "h263"
                     : config.codec == VC_CODEC_H264 ? "libx264"
                                                     : nullptr;
  if (AvLibGet() == nullptr) return nullptr;
  const AVCodec* c = name != nullptr ? Av().avcodec_find_encoder_by_name(name) : nullptr;
  if (c == nullptr || config.width == 0 || config.height == 0 || config.frameRateNum == 0 ||
      config.frameRateDen == 0 || (config.width | config.height) & 1)
    return nullptr;
  Av().av_log_set_level(AV_LOG_QUIET);
  VcEncoder* e = new VcEncoder;
  e->config = config;
  e->ctx = Av().avcodec_alloc_context3(c);
  e->frame = Av().av_frame_alloc();
  e->packet = Av().av_packet_alloc();
  bool ok = e->ctx != nullptr && e->frame != nullptr && e->packet != nullptr;
  if (ok) {
    AVCodecContext* ctx = e->ctx;
    ctx->width = static_cast<int>(config.width);
    ctx->height = static_cast<int>(config.height);
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base =
        AVRational{static_cast<int>(config.frameRateDen), static_cast<int>(config.frameRateNum)};
    ctx->framerate =
        AVRational{static_cast<int>(config.frameRateNum), static_cast<int>(config.frameRateDen)};
    ctx->bit_rate = config.bitRate;
    ctx->thread_count = 1;
    ctx->max_b_frames = 0;
    // Intra pictures come when the caller asks for them.
    ctx->gop_size = 100000;
    ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (config.qpMin != 0) ctx->qmin = static_cast<int>(config.qpMin);
    if (config.qpMax != 0) ctx->qmax = static_cast<int>(config.qpMax);
    if (config.codec == VC_CODEC_MPEG4) {
      ctx->profile = static_cast<int>(config.level >> 4);
      ctx->level = static_cast<int>(config.level & 0xF);
    } else if (config.codec == VC_CODEC_H264) {
      ctx->profile = FF_PROFILE_H264_BASELINE;
      ctx->level = config.level == 99 ? 9 : static_cast<int>(config.level);
      Av().av_opt_set(ctx->priv_data, "preset", "veryfast", 0);
      Av().av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
      Av().av_opt_set(ctx->priv_data, "profile", "baseline", 0);
      Av().av_opt_set_int(ctx->priv_data, "forced-idr", 1, 0);
    }
    ok = Av().avcodec_open2(ctx, c, nullptr) == 0;
  }
  if (ok) {
    e->frame->format = AV_PIX_FMT_YUV420P;
    e->frame->width = e->ctx->width;
    e->frame->height = e->ctx->height;
    ok = Av().av_frame_get_buffer(e->frame, 0) == 0;
  }
  if (!ok) {
    VcEncClose(e);
    return nullptr;
  }
  return e;
}

void VcEncClose(VcEncoder* e) {
  if (e == nullptr) return;
  Av().av_packet_free(&e->packet);
  Av().av_frame_free(&e->frame);
  Av().avcodec_free_context(&e->ctx);
  delete e;
}

const VcEncConfig* VcEncGetConfig(const VcEncoder* e) {
  return e != nullptr ? &e->config : nullptr;
}

int VcEncHeader(VcEncoder* e, uint8_t* out, size_t capacity) {
  if (e == nullptr) return -1;
  const size_t n = static_cast<size_t>(e->ctx->extradata_size);
  if (n > capacity) return -1;
  if (n != 0) std::memcpy(out, e->ctx->extradata, n);
  return static_cast<int>(n);
}

namespace {

// Fills the encoder's planar frame from a picture in `format`.
void FillFrame(AVFrame* f, const uint8_t* in, VcInputFormat format) {
  const int w = f->width, h = f->height;
  const size_t area = static_cast<size_t>(w) * h;
  for (int r = 0; r < h / 2; ++r) {
    uint8_t* cb = f->data[1] + static_cast<ptrdiff_t>(r) * f->linesize[1];
    uint8_t* cr = f->data[2] + static_cast<ptrdiff_t>(r) * f->linesize[2];
    for (int x = 0; x < w / 2; ++x) {
      switch (format) {
        case VC_INPUT_YUV420_PLANAR:
          cb[x] = in[area + static_cast<size_t>(r) * (w / 2) + x];
          cr[x] = in[area * 5 / 4 + static_cast<size_t>(r) * (w / 2) + x];
          break;
        case VC_INPUT_YUV420_SEMIPLANAR:
          cb[x] = in[area + static_cast<size_t>(r) * w + 2 * x];
          cr[x] = in[area + static_cast<size_t>(r) * w + 2 * x + 1];
          break;
        case VC_INPUT_YCBYCR_422:
        case VC_INPUT_CBYCRY_422: {
          // The chroma of the even line of each pair.
          const uint8_t* px = in + static_cast<size_t>(2 * r) * w * 2 + 4 * x;
          const int off = format == VC_INPUT_YCBYCR_422 ? 1 : 0;
          cb[x] = px[off];
          cr[x] = px[off + 2];
          break;
        }
      }
    }
  }
  for (int r = 0; r < h; ++r) {
    uint8_t* y = f->data[0] + static_cast<ptrdiff_t>(r) * f->linesize[0];
    if (format == VC_INPUT_YUV420_PLANAR || format == VC_INPUT_YUV420_SEMIPLANAR) {
      std::memcpy(y, in + static_cast<size_t>(r) * w, static_cast<size_t>(w));
    } else {
      const uint8_t* row = in + static_cast<size_t>(r) * w * 2;
      const int off = format == VC_INPUT_YCBYCR_422 ? 0 : 1;
      for (int x = 0; x < w; ++x) y[x] = row[2 * x + off];
    }
  }
}

}  // namespace

int VcEncFrame(VcEncoder* e, const uint8_t* picture, VcInputFormat format, bool intra, uint8_t* out,
               size_t capacity, bool* key) {
  if (key != nullptr) *key = false;
  if (e == nullptr || picture == nullptr || out == nullptr) return -1;
  if (Av().av_frame_make_writable(e->frame) < 0) return -1;
  FillFrame(e->frame, picture, format);
  e->frame->pts = e->pts++;
  e->frame->pict_type = intra ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  if (Av().avcodec_send_frame(e->ctx, e->frame) < 0) return -1;
  int rc = Av().avcodec_receive_packet(e->ctx, e->packet);
  if (rc < 0) return -1;
  int result = -1;
  if (static_cast<size_t>(e->packet->size) <= capacity) {
    std::memcpy(out, e->packet->data, static_cast<size_t>(e->packet->size));
    result = e->packet->size;
    if (key != nullptr) *key = (e->packet->flags & AV_PKT_FLAG_KEY) != 0;
  }
  Av().av_packet_unref(e->packet);
  return result;
}

bool VcEncSetBitRate(VcEncoder* e, uint32_t bitRate) {
  if (e == nullptr || bitRate == 0) return false;
  e->ctx->bit_rate = bitRate;
  e->config.bitRate = bitRate;
  return true;
}
