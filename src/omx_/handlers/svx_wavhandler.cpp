// The WAV handler (svx_wavhandler.h).
//
// A file whose 20 ms of PCM, or whose ADPCM block, would not fit the
// 8192-byte read buffer (4096 bytes for 8-bit PCM, which doubles when
// widened) is refused at open; so is an ADPCM block whose samples would
// not fit the decoder's 16384-byte output buffer.
#include "svx_wavhandler.h"

#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"

namespace {

constexpr OMX_U32 kSkipPiece = 512;
constexpr OMX_U32 kDecoderOutputBytes = 16384;

svx_source_t stream;
OMX_S32 filesize;
OMX_U8 wav_header[SVX_WAV_HEADER_BYTES];
OMX_U16 format_tag, channels, block_align, bits;
OMX_U32 rate, byte_rate, data_size;
OMX_U32 num_header_bytes;
OMX_U32 maxbytes;
OMX_U32 packets_sent;
OMX_U32 total_bytes_sent;
OMX_U32 duration;
OMX_U32 content_flags;
OMX_U8 buffer[SVX_WAV_BUFFER_BYTES];
stream_info_t stream_info;
stream_info_t* stream_infos[1];
frame_info_t frame_info;

// Writer.
svx_source_t out;
OMX_U32 filetype;  // 0 WAV, 1 raw PCM
OMX_U8 out_header[SVX_WAV_HEADER_BYTES];
OMX_U32 bytes_written, free_space;

void Put16(OMX_U8* p, OMX_U32 v) {
  p[0] = (OMX_U8)v;
  p[1] = (OMX_U8)(v >> 8);
}
void Put32(OMX_U8* p, OMX_U32 v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}
OMX_U32 Get16(const OMX_U8* p) { return (OMX_U32)(p[0] | p[1] << 8); }
OMX_U32 Get32(const OMX_U8* p) { return Get16(p) | Get16(p + 2) << 16; }

// A canonical 44-byte header.
void MakeHeader(OMX_U8* h, OMX_U32 tag, OMX_U32 ch, OMX_U32 sr, OMX_U32 br, OMX_U32 align,
                OMX_U32 bps, OMX_U32 data) {
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, data + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, tag);
  Put16(h + 22, ch);
  Put32(h + 24, sr);
  Put32(h + 28, br);
  Put16(h + 32, align);
  Put16(h + 34, bps);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
}

OMX_S32 Refuse(OMX_U32 flags) {
  fclose_check(&stream);
  content_flags |= flags;
  return -1;
}

}  // namespace

OMX_S32 svx_wavhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table) {
  content_flags = 0;
  if (svx_source_is_open(&stream)) fclose_check(&stream);
  if (svx_source_open(&stream, locator, "rb") != 0) {
    content_flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    return -1;
  }
  filesize = fsize_check(&stream);
  packets_sent = total_bytes_sent = 0;
  num_header_bytes = 0;
  maxbytes = 1024;
  format_tag = channels = block_align = bits = 0;
  rate = byte_rate = data_size = 0;
  OMX_U8 riff[12];
  if (fread_check(riff, 1, 12, &stream) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  num_header_bytes = 12;
  bool haveFmt = false;
  for (;;) {
    OMX_U8 ch[8];
    if (fread_check(ch, 1, 8, &stream) != 8) return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
    num_header_bytes += 8;
    OMX_U32 size = Get32(ch + 4);
    if (std::memcmp(ch, "data", 4) == 0) {
      data_size = size;
      break;
    }
    if (std::memcmp(ch, "fmt ", 4) == 0 && size >= 16) {
      OMX_U8 f[16];
      if (fread_check(f, 1, 16, &stream) != 16) return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
      format_tag = (OMX_U16)Get16(f);
      channels = (OMX_U16)Get16(f + 2);
      rate = Get32(f + 4);
      byte_rate = Get32(f + 8);
      block_align = (OMX_U16)Get16(f + 12);
      bits = (OMX_U16)Get16(f + 14);
      haveFmt = true;
      num_header_bytes += 16;
      size -= 16;
    } else if (size > (OMX_U32)filesize) {
      return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
    }
    // Skip the rest of the chunk (RIFF chunks are padded to even sizes).
    size += size & 1;
    while (size > 0) {
      OMX_U8 piece[kSkipPiece];
      OMX_U32 n = size < kSkipPiece ? size : kSkipPiece;
      if (fread_check(piece, 1, n, &stream) != (OMX_S32)n)
        return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
      num_header_bytes += n;
      size -= n;
    }
  }
  if (!haveFmt) return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  std::memset(&stream_info, 0, sizeof stream_info);
  // A stream outside the channel counts and the sample sizes of its format
  // is refused with both reasons it has.
  OMX_U32 unsupported =
      channels != 1 && channels != 2 ? SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CHANNEL : 0;
  if (format_tag == 1) {
    if (bits != 8 && bits != 16) unsupported |= SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE;
    if (unsupported != 0) return Refuse(unsupported);
    stream_info.subtype = SVX_CODE_PCM;
    maxbytes = (byte_rate * 20 / 1000) & ~3u;
    if (maxbytes == 0 || maxbytes > (bits == 8 ? SVX_WAV_BUFFER_BYTES / 2 : SVX_WAV_BUFFER_BYTES))
      return Refuse(SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE);
  } else if (format_tag == 17) {
    if (bits != 4) unsupported |= SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE;
    if (unsupported != 0) return Refuse(unsupported);
    stream_info.subtype = SVX_CODE_ADPC;
    maxbytes = block_align;
    // About four samples bytes out per byte in: the block must fit the
    // decoder's output buffer.
    if (block_align <= 4u * channels || (OMX_U32)block_align * 4 > kDecoderOutputBytes)
      return Refuse(SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE);
  } else {
    return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  }
  if (byte_rate == 0) return Refuse(SVX_MP_CONTENT_FILE_PARSING_ERROR);
  MakeHeader(wav_header, format_tag, channels, rate, byte_rate, block_align, bits, data_size);
  stream_info.type = SVX_STREAM_AUDIO;
  stream_info.bitrate = byte_rate * 8;
  stream_info.config_len = SVX_WAV_HEADER_BYTES;
  stream_info.config = wav_header;
  stream_info.channels_or_width = channels;
  stream_info.rate_or_height = rate;
  duration = (OMX_U32)((OMX_U64)data_size * 1000 / byte_rate);
  stream_infos[0] = &stream_info;
  if (stream_count != nullptr) *stream_count = 1;
  if (stream_table != nullptr) *stream_table = stream_infos;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {
      stream_info.subtype, rate, stream_info.bitrate, channels, 0, 0, 1, 0};
  content_flags |= (OMX_U32)MP_Is_Audio_Content_Supported(&rec);
  return 0;
}

OMX_S32 svx_wavhandler_getframe(frame_info_t* frame) {
  if (!svx_source_is_open(&stream) || frame == nullptr) return -1;
  frame_info = {};
  frame_info.key_frame = 1;
  frame_info.packet_type = SVX_PACKET_COMPLETE;
  frame_info.time_ms = (OMX_U32)((OMX_U64)total_bytes_sent * 1000 / byte_rate);
  frame_info.seq_num = packets_sent++;
  bool widen = format_tag == 1 && bits == 8;
  OMX_U8* dst = widen ? buffer + SVX_WAV_BUFFER_BYTES / 2 : buffer;
  OMX_S32 n = fread_check(dst, 1, maxbytes, &stream);
  if (n <= 0) {
    frame_info.end_of_stream = 1;
    frame_info.num_bytes = 0;
  } else {
    total_bytes_sent += (OMX_U32)n;
    if (widen) {
      OMX_S16* pcm = reinterpret_cast<OMX_S16*>(buffer);
      for (OMX_S32 i = 0; i < n; ++i) pcm[i] = (OMX_S16)((dst[i] - 128) * 256);
      n *= 2;
    }
    frame_info.num_bytes = (OMX_U32)n;
  }
  frame_info.data = buffer;
  *frame = frame_info;
  return 0;
}

OMX_S32 svx_wavhandler_seek(OMX_U32 t) {
  if (!svx_source_is_open(&stream)) return -1;
  packets_sent = 0;
  OMX_U64 bytes = (OMX_U64)t * byte_rate / 1000;
  if (block_align != 0) bytes = (bytes + block_align - 1) / block_align * block_align;
  // The data size of the header is not a bound: a recording cut short
  // keeps a header of size 0 before its samples. A time past the end of
  // the file positions at its end.
  OMX_U64 pos = num_header_bytes + bytes;
  if (pos > (OMX_U64)filesize) pos = (OMX_U64)filesize;
  total_bytes_sent = (OMX_U32)(pos - num_header_bytes);
  fseek_check(&stream, (OMX_S32)pos, 0);
  return 0;
}

OMX_S32 svx_wavhandler_getprevkeyframe() { return 0; }

OMX_S32 svx_wavhandler_getinfo(svx_wav_info_t* info) {
  if (info == nullptr) return -1;
  info->duration = duration;
  info->flags = content_flags;
  return 0;
}

OMX_S32 svx_wavhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) return -1;
  *flags = content_flags;
  *audio = {stream_info.subtype,
            rate,
            stream_info.bitrate,
            channels,
            0,
            0,
            stream_info.subtype != 0 ? 1u : 0u,
            0};
  return 0;
}

OMX_S32 svx_wavhandler_close() {
  fclose_check(&stream);
  return 0;
}

OMX_U32 svx_wavhandler_header_bytes() { return num_header_bytes; }

// ---- Writing ---------------------------------------------------------------------------------

OMX_S32 svx_wavhandler_create(svx_record_request_t* req, const OMX_AUDIO_PARAM_PCMMODETYPE* fmt) {
  if (req == nullptr || req->path == nullptr || fmt == nullptr) return -1;
  if (svx_path_has_ext(req->path, ".pcm")) {
    filetype = 1;
  } else if (svx_path_has_ext(req->path, ".wav")) {
    filetype = 0;
  } else {
    SERIAL_TraceOutput("svx_wavhandler_create : Bad file extension\r\n");
    return -1;
  }
  if (svx_source_open(&out, req->path, "wb") != 0) return SVX_WRITER_CANNOT_CREATE;
  free_space = filesys_freespace(req->path);
  bytes_written = 0;
  if (filetype == 0) {
    OMX_U32 ch = fmt->nChannels, sr = fmt->nSamplingRate;
    MakeHeader(out_header, 1, ch, sr, ch * sr * 2, ch * 2, 16, 0);
    Put32(out_header + 4, 0);
    if (fwrite_check(out_header, 1, SVX_WAV_HEADER_BYTES, &out) != (OMX_S32)SVX_WAV_HEADER_BYTES) {
      fclose_check(&out);
      return -1;
    }
    bytes_written = SVX_WAV_HEADER_BYTES;
  }
  return 0;
}

OMX_S32 svx_wavhandler_update_stream_info() { return 0; }

OMX_S32 svx_wavhandler_write_frame(const frame_info_t* frame) {
  OMX_U32 len = frame != nullptr ? frame->num_bytes : 0;
  SERIAL_TracePrintf("\r\n [WAVWriter] FRAME SIZE = %d \r\n", (int)len);
  if (!svx_source_is_open(&out) || frame == nullptr) return -1;
  if ((OMX_S64)free_space - len - bytes_written < SVX_WRITER_SPACE_RESERVE) return -1;
  if (len > 0 && fwrite_check(frame->data, 1, len, &out) != (OMX_S32)len) return -1;
  bytes_written += len;
  return 0;
}

OMX_S32 svx_wavhandler_finish(OMX_U32 cancelled) {
  if (!svx_source_is_open(&out)) return -1;
  if (filetype == 0 && bytes_written > SVX_WAV_HEADER_BYTES && !cancelled) {
    Put32(out_header + 4, bytes_written - 8);
    Put32(out_header + 40, bytes_written - SVX_WAV_HEADER_BYTES);
    fseek_check(&out, 0, 0);
    fwrite_check(out_header, 1, SVX_WAV_HEADER_BYTES, &out);
  }
  fclose_check(&out);
  return 0;
}

OMX_U32 svx_wavhandler_getrecordsize() { return bytes_written; }
