// The RTSP handler: an RTSP/RTP streaming session as the frame source of
// the handler interface. selectplay runs the RTSP exchange (connect,
// DESCRIBE, a SETUP per stream, PLAY) through the RTSP client library over
// the streaming data service, and getframe hands out the RTP payloads of
// each stream depacketised into whole frames or frame pieces (H.263, H.264
// and MPEG-4 video pictures split over packets come as first, middle and
// last pieces). It also pauses, resumes, sends GET_PARAMETER and
// SET_PARAMETER, and tears the session down. One session at a time.
//
// The session steps through the states and goals below (tables in
// svx_rtsphandler.cpp); every call runs the state machine on the caller's
// task, which blocks on the session's two events: the control event (the
// RTSP connection has data) and the data event (an RTP or RTCP socket
// has data), both set from the data service's arrival callback.
//
// Relies on the handler interface, the OS layer (events, memory, trace),
// the streaming data service and the RTSP client library.
#pragma once

#include "svx_handler.h"

// States and goals of the session.
enum svx_rtsp_state_t : int {
  RTSP_STATE_IDLE = 0,
  RTSP_STATE_CONNECT = 1,
  RTSP_STATE_DESCRIBE = 2,
  RTSP_STATE_WAIT_DESCRIBE = 3,
  RTSP_STATE_SETUP = 4,
  RTSP_STATE_WAIT_SETUP = 5,
  RTSP_STATE_PLAY = 6,
  RTSP_STATE_WAIT_PLAY = 7,
  RTSP_STATE_PLAYING = 8,
  RTSP_STATE_PAUSED = 9,
  RTSP_STATE_TEARDOWN = 10,
  RTSP_STATE_WAIT_TEARDOWN = 11,
  RTSP_STATE_PAUSE = 12,
  RTSP_STATE_WAIT_PAUSE = 13,
  RTSP_STATE_CLOSE = 14,
};
enum svx_rtsp_goal_t : int {
  RTSP_GOAL_NONE = 0,
  RTSP_GOAL_PLAY = 1,
  RTSP_GOAL_PAUSE = 2,
  RTSP_GOAL_STOP = 3,
};

constexpr OMX_U32 SVX_RTSP_MAX_STREAMS = 3;
constexpr OMX_U32 SVX_RTSP_FRAME_SIZE = 1500;      // bytes of one depacketised frame
constexpr OMX_U32 SVX_RTSP_MAX_UNITS = 32;         // access units one packet may carry
constexpr OMX_U32 SVX_RTSP_CONFIG_SIZE = 256;      // bytes of a stream's decoder configuration
constexpr OMX_U32 SVX_RTSP_WAIT_TICKS = 1024;      // getframe waits this long for data
constexpr OMX_U32 SVX_RTSP_COMMAND_TICKS = 10240;  // a request waits this long for its answer
constexpr OMX_U8 SVX_STREAM_DATA = 3;              // a stream neither audio nor video

struct svx_rtsp_info_t {
  OMX_U32 duration;  // ms, 0 for a live stream
  OMX_U32 flags;     // content-support flags (SVX_MP_CONTENT_...)
};

// Result 0; *stream_count 0 when the session failed.
OMX_S32 svx_rtsphandler_selectplay(const char* url, OMX_U32* stream_count,
                                   stream_info_t*** stream_table);
// Waits for data (at most SVX_RTSP_WAIT_TICKS unless a frame is already
// there) and hands out the next frame or piece; num_bytes 0 when none came.
// end_of_stream once the server said BYE or closed and nothing is left.
OMX_S32 svx_rtsphandler_getframe(frame_info_t* frame);
// 0, the state machine's error, or 1 without a session.
OMX_S32 svx_rtsphandler_pause();
OMX_S32 svx_rtsphandler_resume();
// 0 or the library's error (1 without a session).
OMX_S32 svx_rtsphandler_get_parameter();
OMX_S32 svx_rtsphandler_set_parameter();
OMX_S32 svx_rtsphandler_seek(OMX_U32 time_ms);           // 0, nothing done
OMX_S32 svx_rtsphandler_getprevkeyframe(frame_info_t*);  // 0, nothing done
OMX_S32 svx_rtsphandler_getcontentsupportinfo(OMX_U32* flags,
                                              SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                              SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_rtsphandler_getinfo(svx_rtsp_info_t* info);
// TEARDOWN, the data service stopped, the session freed. 0.
OMX_S32 svx_rtsphandler_close();
// The data service's arrival callback.
void svx_rtsphandler_callback(int socket);

// What the session holds (tests and traces); -1 state without a session.
int svx_rtsphandler_state();
