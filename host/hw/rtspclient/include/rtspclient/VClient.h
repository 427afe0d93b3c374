// The RTSP/RTP client library: one RTSP session with a server over one TCP
// connection and RTP over UDP per stream, or, when the server answers a
// SETUP with 461 (unsupported transport), RTP and RTCP interleaved on the
// connection itself (stream i on channels 2i and 2i + 1). The
// caller hands in its socket calls (vclient_sock_ops_t) and its callbacks,
// sends one request at a time and reads its response when the connection
// is readable; a response may arrive in pieces (VCLIENT_PENDING until it is
// whole). The DESCRIBE answer's SDP gives the streams (media kind, RTP
// payload name, clock rate, channels, format parameters, control URL, bit
// rate, frame size) and the duration; SETUP binds two UDP sockets per
// stream and learns the server's ports (interleaved: the channels, and
// the packets that come between the answers wait in the client until they
// are read); PLAY answers with the RTP time
// base of each stream (RTP-Info). RTP packets are read one at a time and
// handed to the data callback with their time in ms since the start of the
// presentation; an RTCP BYE calls the bye callback. Requests the server
// sends during playback (OPTIONS, SET_PARAMETER, ...) are answered 200 OK.
//
// Results: VCLIENT_OK, VCLIENT_PENDING, a negative VCLIENT_ERR_ code, or an
// RTSP status other than 200 that the server answered.
//
// Relies on nothing of the system; not thread-safe (one caller task).
#pragma once

#include <cstdint>

constexpr int VCLIENT_OK = 0;
constexpr int VCLIENT_PENDING = 1;          // the response is not whole yet
constexpr int VCLIENT_ERR_URL = -100;       // not an rtsp://a.b.c.d[:port]/path URL
constexpr int VCLIENT_ERR_CONNECT = -101;   // the TCP connection failed
constexpr int VCLIENT_ERR_SEND = -102;      // a request could not be sent
constexpr int VCLIENT_ERR_CLOSED = -103;    // the server closed the connection
constexpr int VCLIENT_ERR_RESPONSE = -104;  // a response that does not parse
constexpr int VCLIENT_ERR_SDP = -105;       // a description without a usable stream
constexpr int VCLIENT_ERR_SOCKET = -106;    // no UDP socket for a stream
constexpr int VCLIENT_ERR_STATE = -107;     // a request out of order (no stream to set up)

constexpr int VCLIENT_MAX_STREAMS = 3;
constexpr int VCLIENT_DEFAULT_PORT = 554;
constexpr int VCLIENT_MAX_MESSAGE = 8192;  // bytes of one response (headers and body)
constexpr int VCLIENT_MAX_PACKET = 2048;   // bytes of one RTP or RTCP packet

// Request indexes (rtsp_commands).
enum vclient_command_t : int {
  VCLIENT_DESCRIBE = 0,
  VCLIENT_SETUP = 1,
  VCLIENT_TEARDOWN = 2,
  VCLIENT_PLAY = 3,
  VCLIENT_PAUSE = 4,
  VCLIENT_OPTIONS = 5,
  VCLIENT_ANNOUNCE = 6,
  VCLIENT_GET_PARAMETER = 7,
  VCLIENT_SET_PARAMETER = 8,
  VCLIENT_RECORD = 9,
};
extern const char* const rtsp_commands[10];

// The caller's sockets: results as the streaming data service gives them
// (a socket or a negative code; reads -4 once the peer closed).
struct vclient_sock_ops_t {
  int (*connect)(const uint8_t* address, uint16_t port);
  int (*udp_socket)(uint16_t port);
  int (*close)(int socket);
  int (*read)(int socket, void* buffer, int length);
  int (*recvfrom)(int socket, void* buffer, int length, uint8_t* peer, uint16_t* port);
  int (*blockwrite)(int socket, const void* buffer, int length, int retries);
  int (*sendto)(int socket, const void* buffer, int length, const uint8_t* address, uint16_t port);
  int (*readable)(int socket);
};

struct vclient_callbacks_t {
  void* user;
  // An RTCP BYE from the server.
  void (*bye)(void* user, int stream);
  // One RTP packet's payload (padding removed).
  void (*rtp_data)(void* user, const uint8_t* payload, int length, uint32_t time_ms, int stream,
                   int marker, uint16_t seq, uint32_t rtp_time);
};

struct vclient_stream_t {
  char media[16];     // "audio", "video", "application", ...
  char encoding[32];  // RTP payload name as in the rtpmap ("AMR", "H264", "mpeg4-generic")
  int payload_type;
  uint32_t clock_rate;
  uint32_t channels;                  // 1 when the rtpmap gives none
  uint32_t bitrate;                   // b=AS in bits per second, 0 when absent
  uint32_t width, height;             // a=framesize, 0 when absent
  char fmtp[512];                     // the format parameters after the payload type
  char control[256];                  // absolute control URL
  int rtp_socket, rtcp_socket;        // -1 before SETUP
  uint16_t client_port, server_port;  // RTP ports (RTCP one above)
  int setup_done;
  int have_base;
  uint32_t rtp_base;  // RTP time of the presentation start
};

struct vclient_t;

// NULL for a URL that does not parse (or when memory runs out).
vclient_t* vclient_rtsp_create(const char* url, const vclient_sock_ops_t* ops,
                               const vclient_callbacks_t* callbacks);
void vclient_rtsp_free(vclient_t* c);
int vclient_rtsp_connect(vclient_t* c);
int vclient_rtsp_socket(const vclient_t* c);

// Sends a request. SETUP sets up stream `stream`; PLAY asks for the range
// from `from_ms`. Waits for no answer.
int vclient_rtsp_send_command(vclient_t* c, int command, int stream, uint32_t from_ms);
// Reads what the connection holds and, once the response to the last
// request is whole, processes it: VCLIENT_OK, VCLIENT_PENDING, an error or
// the server's status.
int vclient_rtsp_get_command_response(vclient_t* c);
// Reads and answers requests of the server: VCLIENT_OK (or nothing to do),
// VCLIENT_ERR_CLOSED when the connection has ended.
int vclient_rtsp_serve_requests(vclient_t* c);
// Reads one RTP (or RTCP) packet of a stream if one is there: 1 handled, 0
// none.
int vclient_rtp_read(vclient_t* c, int stream);
int vclient_rtcp_read(vclient_t* c, int stream);
// Sends each stream's punch-through packets (an empty RTP packet and an
// RTCP receiver report) to the server's ports.
void vclient_send_punch(vclient_t* c);

int vclient_num_streams(const vclient_t* c);
const vclient_stream_t* vclient_stream(const vclient_t* c, int stream);
uint32_t vclient_duration_ms(const vclient_t* c);  // 0 for a live stream
int vclient_last_status(const vclient_t* c);       // the last response's RTSP status
int vclient_uses_interleaved(const vclient_t* c);  // 1 once the streams come interleaved
// Interleaved packets read from the connection and not handed out yet.
int vclient_queued_packets(const vclient_t* c);

// ---- SDP and the helpers the handler shares (VClientSdp.cpp) --------------------------------
// Parses a description into at most VCLIENT_MAX_STREAMS streams (control
// URLs made absolute against `base`); the number of streams, -1 when none.
int vclient_sdp_parse(const char* sdp, const char* base, vclient_stream_t* streams,
                      uint32_t* duration_ms);
// Value of `key` in a format-parameter list ("a=1; key=value; ..."), copied
// into out (at most size - 1 characters); false when absent.
bool vclient_fmtp_value(const char* fmtp, const char* key, char* out, int size);
// Base64 text (up to a comma or the end) into at most `cap` bytes; the
// bytes, -1 on a bad character or when it does not fit.
int vclient_base64_decode(const char* text, int length, uint8_t* out, int cap);
// Hexadecimal text into at most `cap` bytes; the bytes or -1.
int vclient_hex_decode(const char* text, uint8_t* out, int cap);
