// The RTSP handler (svx_rtsphandler.h): the session, its state machine and
// the frame hand-out.
#include "svx_rtsphandler.h"

#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "dataservice.h"
#include "rtspclient/VClient.h"
#include "svx_rtsp_depack.h"

namespace {

constexpr int kStates = 15;
constexpr int kGoals = 4;
constexpr int kNoCommand = -1;

// The request each sending state issues.
constexpr int matching_command[kStates] = {kNoCommand,    kNoCommand, VCLIENT_DESCRIBE, kNoCommand,
                                           VCLIENT_SETUP, kNoCommand, VCLIENT_PLAY,     kNoCommand,
                                           kNoCommand,    kNoCommand, VCLIENT_TEARDOWN, kNoCommand,
                                           VCLIENT_PAUSE, kNoCommand, kNoCommand};

// The next state by goal (rows) and state (columns).
constexpr int next_state[kGoals][kStates] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    {1, 2, 3, 4, 5, 4, 7, 8, 8, 6, 11, 14, 13, 6, 1},
    {1, 2, 3, 4, 5, 4, 7, 8, 12, 9, 11, 14, 13, 9, 1},
    {0, 0, 3, 14, 5, 10, 7, 10, 10, 10, 11, 14, 13, 10, 0},
};

bool Waiting(int state) {
  return state == RTSP_STATE_WAIT_DESCRIBE || state == RTSP_STATE_WAIT_SETUP ||
         state == RTSP_STATE_WAIT_PLAY || state == RTSP_STATE_WAIT_TEARDOWN ||
         state == RTSP_STATE_WAIT_PAUSE;
}

struct svx_rtsp_session_t {
  char url[256];
  vclient_t* client;
  int state;
  int goal;
  int closing;
  int closed;
  svx_rtsp_stream_t streams[SVX_RTSP_MAX_STREAMS];
  stream_info_t* table[SVX_RTSP_MAX_STREAMS];
  OMX_U32 num_streams;
  int setup_index;
  svx_rtsp_frame_t waiting;  // depacketised, not yet handed out
  frame_info_t sent;         // the frame last handed out
  OMX_U8 sent_data[SVX_RTSP_FRAME_SIZE];
  int frame_pending, frame_asked, frame_sent, bye, end_of_stream, resume;
  OMX_U32 duration;
  OMX_U32 position_ms;  // of the frame last handed out
  OMX_U32 play_from;    // the range start PLAY asks for
  OMX_U32 flags;
  int punched;
  int last_error;
  int next_stream;  // the stream whose RTP socket is read first
  OMX_HANDLETYPE control_event;
  OMX_HANDLETYPE data_event;
};

svx_rtsp_session_t* gSession = nullptr;

void Trace(const char* text) { SERIAL_TraceOutput(text); }

// ---- Client callbacks
// ----------------------------------------------------------------------------

void rtsp_handler_bye(void* user, int) { static_cast<svx_rtsp_session_t*>(user)->bye = 1; }

void send_frame(svx_rtsp_session_t* s);

void rtsp_handler_rtp_data(void* user, const uint8_t* payload, int length, uint32_t time_ms,
                           int stream, int marker, uint16_t seq, uint32_t) {
  svx_rtsp_session_t* s = static_cast<svx_rtsp_session_t*>(user);
  if (s->frame_pending || stream < 0 || (OMX_U32)stream >= s->num_streams || length <= 0) return;
  svx_rtsp_frame_t* f = &s->waiting;
  if (!svx_rtsp_depacketise(&s->streams[stream], payload, (OMX_U32)length, marker, f)) return;
  f->stream = (OMX_U16)stream;
  f->time_ms = time_ms;
  f->seq = seq;
  f->final = s->goal == RTSP_GOAL_PAUSE || s->goal == RTSP_GOAL_STOP;
  s->frame_pending = 1;
  send_frame(s);
}

void rtsp_inform_media_player(svx_rtsp_session_t* s) {
  s->duration = vclient_duration_ms(s->client);
  int n = vclient_num_streams(s->client);
  s->num_streams = 0;
  for (int i = 0; i < n && (OMX_U32)i < SVX_RTSP_MAX_STREAMS; ++i) {
    svx_rtsp_describe_stream(vclient_stream(s->client, i), &s->streams[i]);
    s->table[i] = &s->streams[i].info;
    ++s->num_streams;
  }
}

// ---- Frames
// --------------------------------------------------------------------------------------

// Copies the next access unit of the waiting frame into the handed-out
// fields; the frame stays waiting while units are left.
void rtsp_handler_copy_to_send_buffer(svx_rtsp_session_t* s) {
  svx_rtsp_frame_t* f = &s->waiting;
  OMX_U32 len = f->unit_len[f->next_unit];
  std::memcpy(s->sent_data, f->data + f->offset, len);
  s->sent.stream_id = f->stream;
  s->sent.key_frame = f->key;
  s->sent.seq_num = f->seq;
  s->sent.time_ms = f->time_ms;
  s->sent.packet_type = f->packet_type;
  s->sent.num_bytes = len;
  s->sent.data = s->sent_data;
  f->offset += len;
  ++f->next_unit;
  if (f->next_unit < f->units) {
    ++f->seq;
    f->time_ms += f->unit_ms;
  } else {
    s->frame_pending = 0;
  }
}

bool RtpLeft(svx_rtsp_session_t* s) {
  if (s->client == nullptr) return false;
  for (OMX_U32 i = 0; i < s->num_streams; ++i) {
    const vclient_stream_t* v = vclient_stream(s->client, (int)i);
    if (v != nullptr && v->rtp_socket >= 0 && sock_readable(v->rtp_socket)) return true;
  }
  return false;
}

void send_frame(svx_rtsp_session_t* s) {
  if (!s->frame_asked) return;
  if (s->frame_pending) {
    rtsp_handler_copy_to_send_buffer(s);
    s->position_ms = s->sent.time_ms;
    s->frame_asked = 0;
    s->frame_sent = 1;
    return;
  }
  bool past = s->duration > 0 && s->position_ms > s->duration;
  if (past || (s->bye && !RtpLeft(s))) {
    s->end_of_stream = 1;
    s->frame_asked = 0;
  }
}

// ---- State machine
// -------------------------------------------------------------------------------

const vclient_sock_ops_t kSockets = {sock_connect,  sock_udp_socket, sock_close,  sock_read,
                                     sock_recvfrom, sock_blockwrite, sock_sendto, sock_readable};

int Step(svx_rtsp_session_t* s) {
  int st = s->state;
  if (st == RTSP_STATE_CONNECT) {
    vclient_callbacks_t cb = {s, rtsp_handler_bye, rtsp_handler_rtp_data};
    s->client = vclient_rtsp_create(s->url, &kSockets, &cb);
    if (s->client == nullptr) return VCLIENT_ERR_URL;
    return vclient_rtsp_connect(s->client);
  }
  if (matching_command[st] != kNoCommand) {
    if (st == RTSP_STATE_PLAY && !s->punched) {
      vclient_send_punch(s->client);
      s->punched = 1;
    }
    OMX_U32 from = s->resume ? s->position_ms : s->play_from;
    s->resume = 0;
    int r = vclient_rtsp_send_command(s->client, matching_command[st], s->setup_index, from);
    dataservice_kick();
    return r;
  }
  if (st == RTSP_STATE_PLAYING || st == RTSP_STATE_PAUSED) {
    // A request may also wait in what was read with the last answer.
    if (s->client != nullptr && vclient_rtsp_serve_requests(s->client) == VCLIENT_ERR_CLOSED) {
      s->bye = 1;  // the server has ended the session
      s->end_of_stream = 1;
    }
    return VCLIENT_OK;
  }
  if (st == RTSP_STATE_CLOSE) {
    if (s->last_error != 0) {
      char line[96];
      std::snprintf(line, sizeof line, "rtsp_state_machine(): last error %d\r\n", s->last_error);
      Trace(line);
    }
    if (s->client != nullptr) vclient_rtsp_free(s->client);
    s->client = nullptr;
    dataservice_stop();
    dataservice_cleanup();
    s->closed = 1;
  }
  return VCLIENT_OK;
}

// Runs the session until it reaches a state where it waits; 0 or the
// library's error.
int rtsp_state_machine(svx_rtsp_session_t* s) {
  int error = 0;
  for (int guard = 0; guard < 64; ++guard) {
    int st = s->state;
    int r = VCLIENT_OK;
    int next;
    if (Waiting(st)) {
      if (s->client != nullptr && sock_readable(vclient_rtsp_socket(s->client))) {
        r = vclient_rtsp_get_command_response(s->client);
        if (r == VCLIENT_PENDING) return 0;
        if (r == VCLIENT_OK && st == RTSP_STATE_WAIT_SETUP) ++s->setup_index;
        if (r == VCLIENT_OK && st == RTSP_STATE_WAIT_PLAY) rtsp_inform_media_player(s);
      } else if (!s->closing) {
        dataservice_kick();
        return 0;
      } else {
        s->state = RTSP_STATE_CLOSE;  // closing: no answer is waited for
        continue;
      }
    } else {
      r = Step(s);
    }
    if (r != VCLIENT_OK && st != RTSP_STATE_CLOSE) {
      error = r;
      s->last_error = r;
      s->goal = RTSP_GOAL_STOP;
      next = RTSP_STATE_CLOSE;
    } else if (s->closing && s->goal == RTSP_GOAL_STOP && st != RTSP_STATE_PLAYING &&
               st != RTSP_STATE_PAUSED && st != RTSP_STATE_TEARDOWN && st != RTSP_STATE_CLOSE) {
      next = RTSP_STATE_CLOSE;
    } else {
      next = next_state[s->goal][st];
    }
    if (next == RTSP_STATE_SETUP) {
      if (st == RTSP_STATE_WAIT_DESCRIBE) s->setup_index = 0;
      if (s->client != nullptr && s->setup_index >= vclient_num_streams(s->client))
        next = RTSP_STATE_PLAY;
    }
    if (next == RTSP_STATE_PAUSE && s->resume) next = RTSP_STATE_PLAY;
    s->state = next;
    if (next == RTSP_STATE_IDLE || next == RTSP_STATE_WAIT_DESCRIBE ||
        next == RTSP_STATE_WAIT_SETUP || next == RTSP_STATE_WAIT_PLAY ||
        next == RTSP_STATE_PLAYING || next == RTSP_STATE_WAIT_TEARDOWN ||
        next == RTSP_STATE_WAIT_PAUSE || (next == RTSP_STATE_PAUSED && s->goal == RTSP_GOAL_PAUSE))
      break;
    if (st == RTSP_STATE_CLOSE && next == RTSP_STATE_CONNECT) break;  // never reconnects alone
  }
  // Playing: one RTP packet (when none waits), then one RTCP packet.
  if (s->state == RTSP_STATE_PLAYING && !s->closing && s->client != nullptr) {
    if (!s->frame_pending) {
      for (OMX_U32 i = 0; i < s->num_streams; ++i) {
        int k = (int)((s->next_stream + i) % s->num_streams);
        if (vclient_rtp_read(s->client, k)) {
          s->next_stream = (k + 1) % (int)s->num_streams;
          break;
        }
      }
    }
    for (OMX_U32 i = 0; i < s->num_streams; ++i)
      if (vclient_rtcp_read(s->client, (int)i)) break;
  }
  return error;
}

// Waits for the control event; false on a time-out.
bool WaitControl(svx_rtsp_session_t* s) {
  OMX_BOOL timedOut = OMX_FALSE;
  OMX_OSAL_EventWait(s->control_event, SVX_RTSP_COMMAND_TICKS, &timedOut);
  return !timedOut;
}

// Runs the machine until its answer is read (the state leaves `from`).
int RunUntilAnswered(svx_rtsp_session_t* s, int from) {
  int r = rtsp_state_machine(s);
  while (r == 0 && s->state == from) {
    if (!WaitControl(s)) return VCLIENT_ERR_RESPONSE;
    r = rtsp_state_machine(s);
  }
  return r;
}

void FreeSession() {
  svx_rtsp_session_t* s = gSession;
  gSession = nullptr;
  if (s == nullptr) return;
  if (s->client != nullptr) vclient_rtsp_free(s->client);
  if (s->control_event != nullptr) OMX_OSAL_EventDestroy(s->control_event);
  if (s->data_event != nullptr) OMX_OSAL_EventDestroy(s->data_event);
  OMX_OSAL_Free(s);
}

// A request outside the state machine (GET_PARAMETER, SET_PARAMETER): sent,
// then its answer read.
int Parameter(int command, const char* failure) {
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr || s->client == nullptr) return 1;
  int r = vclient_rtsp_send_command(s->client, command, 0, 0);
  if (r != VCLIENT_OK) return r;
  for (;;) {
    if (!WaitControl(s)) {
      r = VCLIENT_ERR_RESPONSE;
      break;
    }
    r = vclient_rtsp_get_command_response(s->client);
    if (r != VCLIENT_PENDING) break;
  }
  if (r != VCLIENT_OK && failure != nullptr) Trace(failure);
  return r;
}

}  // namespace

// ---- Interface
// -------------------------------------------------------------------------------------

void svx_rtsphandler_callback(int socket) {
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr) return;
  bool control = s->client != nullptr && socket == vclient_rtsp_socket(s->client);
  OMX_HANDLETYPE e = control ? s->control_event : s->data_event;
  if (e != nullptr) OMX_OSAL_EventSet(e);
  // Interleaved streams bring their packets on the RTSP connection.
  if (control && vclient_uses_interleaved(s->client) && s->data_event != nullptr)
    OMX_OSAL_EventSet(s->data_event);
}

OMX_S32 svx_rtsphandler_selectplay(const char* url, OMX_U32* stream_count,
                                   stream_info_t*** stream_table) {
  if (stream_count != nullptr) *stream_count = 0;
  if (gSession != nullptr) svx_rtsphandler_close();  // one session at a time
  auto* s = static_cast<svx_rtsp_session_t*>(OMX_OSAL_Malloc(sizeof(svx_rtsp_session_t)));
  char line[96];
  std::snprintf(line, sizeof line, "svx_rtsphandler allocated size = %d\r\n",
                (int)sizeof(svx_rtsp_session_t));
  Trace(line);
  if (s == nullptr) return 0;
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  gSession = s;
  dataservice_init();
  dataservice_start();
  dataservice_installCallBack(svx_rtsphandler_callback);
  if (OMX_OSAL_EventCreate(&s->control_event) != OMX_ErrorNone)
    Trace("rtsp_start_up(): rtsp socket creation error\r\n");
  if (OMX_OSAL_EventCreate(&s->data_event) != OMX_ErrorNone)
    Trace("rtsp_start_up(): rtp/rtcp socket creation error\r\n");
  s->goal = RTSP_GOAL_PLAY;
  std::snprintf(s->url, sizeof s->url, "%s", url != nullptr ? url : "");
  if (s->control_event != nullptr && s->data_event != nullptr) {
    while (rtsp_state_machine(s) == 0 && s->state != RTSP_STATE_PLAYING &&
           s->state != RTSP_STATE_IDLE) {
      if (!WaitControl(s)) {
        // The server does not answer: the session ends.
        s->last_error = VCLIENT_ERR_RESPONSE;
        s->goal = RTSP_GOAL_STOP;
        s->closing = 1;
        s->state = RTSP_STATE_CLOSE;
        rtsp_state_machine(s);
        break;
      }
      OMX_OSAL_EventReset(s->control_event);
    }
  }
  if (s->state != RTSP_STATE_PLAYING) s->num_streams = 0;
  if (stream_count != nullptr) *stream_count = s->num_streams;
  if (stream_table != nullptr) *stream_table = s->table;
  std::snprintf(line, sizeof line, "*num_streams = %d\r\n", (int)s->num_streams);
  Trace(line);
  return 0;
}

OMX_S32 svx_rtsphandler_getframe(frame_info_t* frame) {
  svx_rtsp_session_t* s = gSession;
  if (frame == nullptr) return -1;
  frame->num_bytes = 0;
  frame->end_of_stream = 0;
  if (s == nullptr || s->state == RTSP_STATE_IDLE || s->closed) {
    frame->end_of_stream = 1;
    return 0;
  }
  Trace("svx_rtsphandler_getframe()\r\n");
  // Interleaved packets already read from the connection need no wait.
  const bool queued = s->client != nullptr && vclient_queued_packets(s->client) > 0;
  if (!s->frame_pending && !s->bye && !queued) {
    OMX_BOOL timedOut = OMX_FALSE;
    OMX_OSAL_EventWait(s->data_event, SVX_RTSP_WAIT_TICKS, &timedOut);
  }
  OMX_OSAL_EventReset(s->data_event);
  rtsp_state_machine(s);
  s->frame_asked = 1;
  s->frame_sent = 0;
  send_frame(s);
  rtsp_state_machine(s);
  s->frame_asked = 0;
  if (s->frame_sent) {
    *frame = s->sent;
    frame->end_of_stream = 0;
    char line[80];
    std::snprintf(line, sizeof line, "svx_rtsphandler_getframe(): frame_info->stream_id: %d\r\n",
                  (int)frame->stream_id);
    Trace(line);
    std::snprintf(line, sizeof line, "svx_rtsphandler_getframe(): frame_info->seq_num:   %d\r\n",
                  (int)frame->seq_num);
    Trace(line);
    std::snprintf(line, sizeof line, "svx_rtsphandler_getframe(): frame_info->num_bytes: %d\r\n",
                  (int)frame->num_bytes);
    Trace(line);
  } else if (s->end_of_stream) {
    frame->end_of_stream = 1;
    Trace("svx_rtsphandler_getframe: set end_of_stream to TRUE\r\n");
  }
  return 0;
}

OMX_S32 svx_rtsphandler_pause() {
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr) return 1;
  OMX_OSAL_Trace(1, "svx_rtsphandler_pause()\r\n");
  s->goal = RTSP_GOAL_PAUSE;
  if (s->state == RTSP_STATE_PAUSED) return 0;
  return RunUntilAnswered(s, RTSP_STATE_WAIT_PAUSE);
}

OMX_S32 svx_rtsphandler_resume() {
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr) return 1;
  OMX_OSAL_Trace(1, "svx_rtsphandler_resume()\r\n");
  s->goal = RTSP_GOAL_PLAY;
  if (s->state == RTSP_STATE_PLAYING) return 0;
  s->resume = 1;
  return RunUntilAnswered(s, RTSP_STATE_WAIT_PLAY);
}

OMX_S32 svx_rtsphandler_get_parameter() { return Parameter(VCLIENT_GET_PARAMETER, nullptr); }

OMX_S32 svx_rtsphandler_set_parameter() {
  return Parameter(VCLIENT_SET_PARAMETER,
                   "svx_rtsphandler_set_parameter(): vclient_rtsp_get_command_response() "
                   "failed: !!!\r\n");
}

OMX_S32 svx_rtsphandler_seek(OMX_U32) { return 0; }
OMX_S32 svx_rtsphandler_getprevkeyframe(frame_info_t*) { return 0; }

OMX_S32 svx_rtsphandler_getcontentsupportinfo(OMX_U32* flags,
                                              SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                              SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) return -1;
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr || s->num_streams == 0) {
    *flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;
    return 0;
  }
  bool haveAudio = false, haveVideo = false;
  for (OMX_U32 i = 0; i < s->num_streams; ++i) {
    const stream_info_t& in = s->streams[i].info;
    if (in.type == SVX_STREAM_AUDIO && !haveAudio) {
      haveAudio = true;
      *audio = {in.subtype, in.rate_or_height, in.bitrate, in.channels_or_width, 0, 0, 1, 0};
      s->flags |= (OMX_U32)MP_Is_Audio_Content_Supported(audio);
    } else if (in.type == SVX_STREAM_VIDEO && !haveVideo) {
      haveVideo = true;
      *video = {
          in.subtype, in.channels_or_width, in.rate_or_height, 0, in.bitrate, in.profile, 0, 0, 1,
          0};
      s->flags |= (OMX_U32)MP_Is_Video_Content_Supported(video);
    }
  }
  *flags = s->flags;
  return 0;
}

OMX_S32 svx_rtsphandler_getinfo(svx_rtsp_info_t* info) {
  if (info == nullptr) return -1;
  svx_rtsp_session_t* s = gSession;
  *info = {s != nullptr ? s->duration : 0,
           s != nullptr && s->num_streams > 0 ? s->flags : SVX_MP_CONTENT_FILE_PARSING_ERROR};
  return 0;
}

OMX_S32 svx_rtsphandler_close() {
  svx_rtsp_session_t* s = gSession;
  if (s == nullptr) return 0;
  s->goal = RTSP_GOAL_STOP;
  s->closing = 1;
  if (!s->closed) rtsp_state_machine(s);
  if (!s->closed) {
    // Whatever state it stopped in, nothing of the session stays behind.
    s->state = RTSP_STATE_CLOSE;
    rtsp_state_machine(s);
  }
  FreeSession();
  return 0;
}

int svx_rtsphandler_state() { return gSession != nullptr ? gSession->state : -1; }
