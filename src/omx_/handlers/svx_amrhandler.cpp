// The AMR handler (svx_amrhandler.h).
#include "svx_amrhandler.h"

#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"

namespace {

constexpr OMX_U32 kFrameMs = 20;
constexpr OMX_U32 kWalkBlock = 64 * 1024;
const OMX_U8 kNbSizes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
const OMX_U8 kWbSizes[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};

svx_source_t stream;
OMX_S32 filesize;
OMX_U32 stream_start_pos;
OMX_U32 audio_format;  // 0 NB, 1 WB
OMX_U32 packets_sent;
OMX_U32 time_frac;  // ms
OMX_U32 nDuration;
OMX_U32 content_flags;
OMX_U8 frame_buffer[64];
stream_info_t stream_info;
stream_info_t* stream_infos[1];
frame_info_t frame_info;
svx_writer_t writer;  // writes through its own stream

OMX_U32 FrameLength(OMX_U8 toc) {
  return audio_format == 0 ? AMR_getframelength(toc) : AMRWB_getframelength(toc);
}

// Walks frames from the data start until `target` ms is reached (or, for
// 0xFFFFFFFF, the end): the time reached; `*end` is the position after the
// last frame counted, `*stopped` whether an invalid frame or the end of the
// file came first.
OMX_U32 Walk(OMX_U32 target, OMX_U32* end, bool* stopped, bool* noMemory) {
  *noMemory = false;
  *stopped = false;
  *end = stream_start_pos;
  OMX_U8* block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(kWalkBlock));
  if (block == nullptr) {
    *noMemory = true;
    return 0;
  }
  OMX_U32 total = 0, pos = stream_start_pos, blockStart = pos, blockLen = 0;
  while (total < target) {
    if (pos >= blockStart + blockLen) {
      fseek_check(&stream, (OMX_S32)pos, 0);
      OMX_S32 n = fread_check(block, 1, kWalkBlock, &stream);
      if (n <= 0) {
        *stopped = true;
        break;
      }
      blockStart = pos;
      blockLen = (OMX_U32)n;
    }
    OMX_U32 len = FrameLength(block[pos - blockStart]);
    if (len == 0 || pos + len > (OMX_U32)filesize) {
      *stopped = true;
      break;
    }
    pos += len;
    total += kFrameMs;
    *end = pos;
  }
  OMX_OSAL_Free(block);
  return total;
}

}  // namespace

OMX_U32 AMR_getframelength(OMX_U8 toc) {
  if ((toc & 0x04) == 0) return 0;
  return kNbSizes[(toc >> 3) & 15];
}

OMX_U32 AMRWB_getframelength(OMX_U8 toc) { return kWbSizes[(toc >> 3) & 15]; }

OMX_S32 svx_amrhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table) {
  content_flags = 0;
  packets_sent = 0;
  time_frac = 0;
  if (svx_source_is_open(&stream)) fclose_check(&stream);
  if (svx_source_open(&stream, locator, "rb") != 0) {
    content_flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    return -1;
  }
  filesize = fsize_check(&stream);
  OMX_U8 head[15] = {};
  if (fread_check(head, 1, 15, &stream) < 15) {
    fclose_check(&stream);
    content_flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    return -1;
  }
  std::memset(&stream_info, 0, sizeof stream_info);
  if (std::memcmp(head, "#!AMR\n", 6) == 0) {
    audio_format = 0;
    stream_start_pos = 6;
    stream_info.subtype = SVX_CODE_AMR;
    stream_info.bitrate = 12200;
    stream_info.rate_or_height = 8000;
  } else if (std::memcmp(head, "#!AMR-WB\n", 9) == 0) {
    audio_format = 1;
    stream_start_pos = 9;
    stream_info.subtype = SVX_CODE_AMRW;
    stream_info.bitrate = 23850;
    stream_info.rate_or_height = 16000;
  } else {
    fclose_check(&stream);
    content_flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;
    return -1;
  }
  stream_info.type = SVX_STREAM_AUDIO;
  stream_info.channels_or_width = 1;
  fseek_check(&stream, (OMX_S32)stream_start_pos, 0);
  stream_infos[0] = &stream_info;
  if (stream_count != nullptr) *stream_count = 1;
  if (stream_table != nullptr) *stream_table = stream_infos;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {
      stream_info.subtype, stream_info.rate_or_height, stream_info.bitrate, 1, 0, 0, 1, 0};
  content_flags |= (OMX_U32)MP_Is_Audio_Content_Supported(&rec);
  nDuration = 0;
  return 0;
}

OMX_S32 svx_amrhandler_getframe(frame_info_t* frame) {
  if (!svx_source_is_open(&stream) || frame == nullptr) return -1;
  frame_info = {};
  frame_info.stream_id = 0;
  frame_info.key_frame = 1;
  frame_info.packet_type = SVX_PACKET_COMPLETE;
  frame_info.data = frame_buffer;
  frame_info.time_ms = time_frac;
  OMX_U32 len = 0;
  if (fread_check(frame_buffer, 1, 1, &stream) == 1) len = FrameLength(frame_buffer[0]);
  if (len == 0 ||
      (len > 1 && fread_check(frame_buffer + 1, 1, len - 1, &stream) != (OMX_S32)(len - 1))) {
    frame_info.end_of_stream = 1;
    frame_info.num_bytes = 0;
  } else {
    frame_info.num_bytes = len;
    frame_info.seq_num = packets_sent++;
    time_frac += kFrameMs;
  }
  *frame = frame_info;
  return 0;
}

OMX_S32 svx_amrhandler_seek(OMX_U32 t) {
  if (!svx_source_is_open(&stream)) return -1;
  fseek_check(&stream, (OMX_S32)stream_start_pos, 0);
  time_frac = 0;
  if (t == 0) return 0;
  OMX_U32 end;
  bool stopped, noMemory;
  OMX_U32 reached = Walk(t, &end, &stopped, &noMemory);
  if (noMemory) return -1;
  fseek_check(&stream, stopped ? filesize : (OMX_S32)end, 0);
  time_frac = reached;
  return 0;
}

OMX_S32 svx_amrhandler_getprevkeyframe() { return 0; }

OMX_S32 svx_amrhandler_getinfo(svx_amr_info_t* info) {
  if (info == nullptr) return -1;
  if (svx_source_is_open(&stream)) {
    OMX_S32 here = ftell_check(&stream);
    OMX_U32 end;
    bool stopped, noMemory;
    nDuration = Walk(0xFFFFFFFFu, &end, &stopped, &noMemory);
    fseek_check(&stream, here, 0);
  }
  info->duration = nDuration;
  info->flags = content_flags;
  return 0;
}

OMX_S32 svx_amrhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) return -1;
  *flags = content_flags;
  *audio = {stream_info.subtype, stream_info.rate_or_height, stream_info.bitrate, 1, 0, 0, 1, 0};
  return 0;
}

OMX_S32 svx_amrhandler_close() {
  fclose_check(&stream);
  return 0;
}

// ---- Writing ---------------------------------------------------------------------------------

OMX_S32 svx_amrhandler_create(svx_record_request_t* req) {
  if (req == nullptr || req->path == nullptr) return -1;
  writer.free_space = filesys_freespace(req->path);
  if (writer.free_space < SVX_WRITER_SPACE_RESERVE) return SVX_WRITER_NO_SPACE;
  const char* magic = svx_path_has_ext(req->path, ".amr")   ? "#!AMR\n"
                      : svx_path_has_ext(req->path, ".awb") ? "#!AMR-WB\n"
                                                            : nullptr;
  if (magic == nullptr) return -1;
  if (svx_source_open(&writer.out, req->path, "wb") != 0) {
    SERIAL_TracePrintf("\r\n [AMRWriter] Can not open the output file %s \r\n", req->path);
    return SVX_WRITER_CANNOT_CREATE;
  }
  OMX_U32 m = (OMX_U32)std::strlen(magic);
  if (fwrite_check(magic, 1, m, &writer.out) != (OMX_S32)m) {
    fclose_check(&writer.out);
    return SVX_WRITER_CANNOT_CREATE;
  }
  writer.request = req;
  writer.max_filesize = req->max_filesize;
  writer.bytes_written = m;  // the header counts
  writer.ended = 0;
  return 0;
}

OMX_S32 svx_amrhandler_update_stream_info() { return 0; }

OMX_S32 svx_amrhandler_write_frame(const frame_info_t* frame) {
  return svx_writer_write_frame(&writer, frame, "AMRWriter");
}

OMX_S32 svx_amrhandler_finish() {
  fclose_check(&writer.out);
  writer.request = nullptr;
  writer.ended = 0;
  return 0;
}

OMX_U32 svx_amrhandler_getrecordsize() { return writer.bytes_written; }
