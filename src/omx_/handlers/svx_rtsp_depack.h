// The RTP payload formats of the RTSP handler: each codec's payload turned
// into the frame the handler hands out (whole frames, frame pieces, or
// several access units of one packet), and the decoder configurations and
// stream descriptions taken from the session description.
//
// Every function writes at most SVX_RTSP_FRAME_SIZE bytes into the frame
// and rejects (false) a payload that does not parse.
//
// Relies on the handler interface and the RTSP client library's helpers.
#pragma once

#include "svx_rtsphandler.h"

// A depacketised frame: the data and where its access units end.
struct svx_rtsp_frame_t {
  OMX_U16 stream;
  OMX_U32 key;
  OMX_U32 seq;
  OMX_U32 time_ms;
  OMX_U8 packet_type;
  OMX_U32 length;
  OMX_U32 final;      // the session was pausing or stopping when it came
  OMX_U32 units;      // access units in data (1 for a frame or a piece)
  OMX_U32 next_unit;  // the next one to hand out
  OMX_U32 offset;     // of the next unit in data
  OMX_U16 unit_len[SVX_RTSP_MAX_UNITS];
  OMX_U32 unit_ms;  // time between two units
  OMX_U8 data[SVX_RTSP_FRAME_SIZE];
};

// How a stream's payload is taken apart.
enum svx_rtsp_payload_t : OMX_U8 {
  RTSP_PAYLOAD_RAW = 0,
  RTSP_PAYLOAD_AAC_GENERIC,
  RTSP_PAYLOAD_AAC_LATM,
  RTSP_PAYLOAD_AMR,
  RTSP_PAYLOAD_AMRWB,
  RTSP_PAYLOAD_MP3,
  RTSP_PAYLOAD_EVRC,
  RTSP_PAYLOAD_MPEG4,
  RTSP_PAYLOAD_H263,
  RTSP_PAYLOAD_H264,
};

struct svx_rtsp_stream_t {
  stream_info_t info;
  char name[32];  // the RTP payload name
  OMX_U8 payload;
  OMX_U8 in_picture;  // fragment state: a picture's first piece went out
  OMX_U32 ref_time;
  OMX_U8 config[SVX_RTSP_CONFIG_SIZE];
};

// Fills the stream's description from its SDP media section (kind, codec,
// rates, size, decoder configuration). False for a section it cannot use.
struct vclient_stream_t;
bool svx_rtsp_describe_stream(const vclient_stream_t* sdp, svx_rtsp_stream_t* out);

// Depacketises one RTP payload of the stream into `f` (stream, time and
// sequence number are the caller's). False: the packet is dropped.
bool svx_rtsp_depacketise(svx_rtsp_stream_t* s, const OMX_U8* payload, OMX_U32 length, int marker,
                          svx_rtsp_frame_t* f);

// H.264: parameter sets with a start code and the reference bits set;
// width and height from the sequence parameter set. The configuration's
// length, 0 when none fits.
OMX_U32 svx_rtsp_h264_config(const char* sprop, OMX_U8* out, OMX_U32 cap, OMX_U32* width,
                             OMX_U32* height, OMX_U32* profile);
// The AudioSpecificConfig inside an AAC LATM StreamMuxConfig; its length,
// 0 when the configuration is not one this reads.
OMX_U32 svx_rtsp_latm_config(const OMX_U8* smc, OMX_U32 len, OMX_U8* out, OMX_U32 cap);
