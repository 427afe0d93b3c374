// The RTSP/RTP client library (VClient.h): URL, requests, responses, the
// server's requests, RTP and RTCP.
#include "rtspclient/VClient.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

const char* const rtsp_commands[10] = {"DESCRIBE",      "SETUP",   "TEARDOWN", "PLAY",
                                       "PAUSE",         "OPTIONS", "ANNOUNCE", "GET_PARAMETER",
                                       "SET_PARAMETER", "RECORD"};

struct vclient_t {
  vclient_sock_ops_t ops;
  vclient_callbacks_t cb;
  char url[256];
  char base[256];     // Content-Base, else the URL
  char control[256];  // aggregate control URL
  uint8_t address[4];
  uint16_t port;
  int sock;
  unsigned cseq;
  int awaiting;  // the request whose response is due, -1 none
  int awaitingStream;
  unsigned awaitingCseq;
  char session[128];
  int lastStatus;
  uint32_t duration;
  uint32_t playFrom;  // ms: the start of the range last asked for
  int numStreams;
  vclient_stream_t streams[VCLIENT_MAX_STREAMS];
  char in[VCLIENT_MAX_MESSAGE + 1];
  int inLen;
  // Interleaved transport: set once a server refused UDP; the RTP and RTCP
  // packets of stream i come on the connection as channels 2i and 2i + 1
  // and wait here, taken out of the input, until read.
  int interleaved;
  std::deque<std::vector<uint8_t>> rtpQ[VCLIENT_MAX_STREAMS], rtcpQ[VCLIENT_MAX_STREAMS];
  int queued;
  int skip;  // bytes still to drop of a frame too long to take
};

namespace {

bool StartsNoCase(const char* s, const char* prefix) {
  for (; *prefix != 0; ++s, ++prefix)
    if (std::tolower((unsigned char)*s) != std::tolower((unsigned char)*prefix)) return false;
  return true;
}

bool ParseUrl(const char* url, uint8_t* addr, uint16_t* port) {
  if (!StartsNoCase(url, "rtsp://")) return false;
  const char* p = url + 7;
  for (int i = 0; i < 4; ++i) {
    if (!std::isdigit((unsigned char)*p)) return false;
    long v = std::strtol(p, const_cast<char**>(&p), 10);
    if (v > 255) return false;
    addr[i] = (uint8_t)v;
    if (i < 3 && *p++ != '.') return false;
  }
  *port = VCLIENT_DEFAULT_PORT;
  if (*p == ':') {
    ++p;
    if (!std::isdigit((unsigned char)*p)) return false;
    long v = std::strtol(p, const_cast<char**>(&p), 10);
    if (v <= 0 || v > 65535) return false;
    *port = (uint16_t)v;
  }
  return *p == 0 || *p == '/';
}

// Client ports: even, from a base that differs between processes so that
// two phones on one host do not share ports.
uint16_t NextClientPort() {
  static unsigned next = 0;
  if (next == 0) next = 20000 + ((unsigned)getpid() % 2000u) * 16u;
  unsigned p = next;
  next += 2;
  if (next > 64000) next = 20000;
  return (uint16_t)p;
}

int Send(vclient_t* c, const char* text, int len) {
  int n = c->ops.blockwrite(c->sock, text, len, 100);
  return n == len ? VCLIENT_OK : VCLIENT_ERR_SEND;
}

// Interleaved packets held before the connection is read further for
// media: TCP's own flow control then holds the server back.
constexpr int kMaxQueued = 64;

// Takes the interleaved frames ('$', channel, 16-bit length, data) at the
// front of the input into their streams' queues (frames of a channel no
// stream has, and frames longer than a packet, are dropped).
void TakeInterleaved(vclient_t* c) {
  for (;;) {
    if (c->skip > 0) {
      int n = c->skip < c->inLen ? c->skip : c->inLen;
      std::memmove(c->in, c->in + n, (size_t)(c->inLen - n));
      c->inLen -= n;
      c->skip -= n;
      c->in[c->inLen] = 0;
      if (c->skip > 0) return;
    }
    if (c->inLen < 4 || c->in[0] != '$') return;
    const int channel = (uint8_t)c->in[1];
    const int body = ((uint8_t)c->in[2] << 8) | (uint8_t)c->in[3];
    if (body > VCLIENT_MAX_PACKET) {
      c->skip = 4 + body;
      continue;
    }
    if (4 + body > c->inLen) return;
    const int stream = channel / 2;
    if (stream < c->numStreams) {
      const auto* b = reinterpret_cast<const uint8_t*>(c->in + 4);
      auto& q = channel % 2 == 0 ? c->rtpQ[stream] : c->rtcpQ[stream];
      q.emplace_back(b, b + body);
      ++c->queued;
    }
    std::memmove(c->in, c->in + 4 + body, (size_t)(c->inLen - 4 - body));
    c->inLen -= 4 + body;
    c->in[c->inLen] = 0;
  }
}

// Reads what the connection holds into the input buffer, interleaved
// frames into their queues; `forMedia` stops while enough packets wait.
// The closed error once the peer has closed.
int Fill(vclient_t* c, bool forMedia = false) {
  TakeInterleaved(c);
  while (c->inLen < VCLIENT_MAX_MESSAGE && (!forMedia || c->queued < kMaxQueued) &&
         c->ops.readable(c->sock)) {
    int n = c->ops.read(c->sock, c->in + c->inLen, VCLIENT_MAX_MESSAGE - c->inLen);
    if (n == -4) return VCLIENT_ERR_CLOSED;
    if (n <= 0) break;
    c->inLen += n;
    c->in[c->inLen] = 0;
    TakeInterleaved(c);
  }
  c->in[c->inLen] = 0;
  return VCLIENT_OK;
}

// The next queued packet of a stream's RTP or RTCP channel, read from the
// connection when none waits; false when there is none.
bool TakeQueued(vclient_t* c, std::deque<std::vector<uint8_t>>* q, std::vector<uint8_t>* out) {
  if (q->empty()) Fill(c, true);
  if (q->empty()) return false;
  *out = std::move(q->front());
  q->pop_front();
  --c->queued;
  return true;
}

// The length of the whole message at the front (headers and body), 0 while
// it is not all there, -1 when it cannot be one.
int MessageLength(const vclient_t* c) {
  const char* end = std::strstr(c->in, "\r\n\r\n");
  if (end == nullptr) return c->inLen >= VCLIENT_MAX_MESSAGE ? -1 : 0;
  int head = (int)(end - c->in) + 4;
  long body = 0;
  for (const char* line = c->in; line < end; line = std::strstr(line, "\r\n") + 2) {
    if (StartsNoCase(line, "Content-Length:")) body = std::strtol(line + 15, nullptr, 10);
  }
  if (body < 0 || body > VCLIENT_MAX_MESSAGE - head) return -1;  // no sum that can overflow
  return head + body <= c->inLen ? head + (int)body : 0;
}

// A header's value within the message [msg, msg + head) into out.
bool Header(const char* msg, int head, const char* name, char* out, int size) {
  size_t n = std::strlen(name);
  for (const char* line = msg; line < msg + head;) {
    const char* eol = std::strstr(line, "\r\n");
    if (eol == nullptr || eol == line) break;
    if (StartsNoCase(line, name) && line[n] == ':') {
      const char* v = line + n + 1;
      while (*v == ' ' || *v == '\t') ++v;
      int len = (int)(eol - v);
      if (len >= size) len = size - 1;
      std::memcpy(out, v, (size_t)len);
      out[len] = 0;
      return true;
    }
    line = eol + 2;
  }
  return false;
}

void Consume(vclient_t* c, int len) {
  std::memmove(c->in, c->in + len, (size_t)(c->inLen - len));
  c->inLen -= len;
  c->in[c->inLen] = 0;
}

// The server_port of a Transport header.
void ReadTransport(vclient_stream_t* s, const char* transport) {
  const char* sp = std::strstr(transport, "server_port=");
  if (sp != nullptr) s->server_port = (uint16_t)std::strtoul(sp + 12, nullptr, 10);
}

int SendSetup(vclient_t* c, int stream);

// RTP-Info: url=...;seq=...;rtptime=..., one entry per stream.
void ReadRtpInfo(vclient_t* c, const char* info) {
  for (const char* e = info; e != nullptr && *e != 0;) {
    const char* next = std::strchr(e, ',');
    int len = next != nullptr ? (int)(next - e) : (int)std::strlen(e);
    char entry[512];
    if (len >= (int)sizeof entry) len = (int)sizeof entry - 1;
    std::memcpy(entry, e, (size_t)len);
    entry[len] = 0;
    const char* u = std::strstr(entry, "url=");
    const char* t = std::strstr(entry, "rtptime=");
    if (u != nullptr && t != nullptr) {
      u += 4;
      size_t ulen = std::strcspn(u, ";");
      for (int i = 0; i < c->numStreams; ++i) {
        const char* ctl = c->streams[i].control;
        size_t clen = std::strlen(ctl);
        // The server may answer with the full URL or its tail.
        bool same = (ulen == clen && std::strncmp(u, ctl, ulen) == 0) ||
                    (ulen < clen && std::strncmp(ctl + clen - ulen, u, ulen) == 0);
        if (!same) continue;
        c->streams[i].rtp_base = (uint32_t)std::strtoul(t + 8, nullptr, 10);
        c->streams[i].have_base = 1;
      }
    }
    e = next != nullptr ? next + 1 : nullptr;
  }
}

int ProcessResponse(vclient_t* c, int len) {
  char* msg = c->in;
  const char* end = std::strstr(msg, "\r\n\r\n");
  int head = (int)(end - msg) + 4;
  int status = 0;
  if (std::sscanf(msg, "RTSP/1.0 %d", &status) != 1) return VCLIENT_ERR_RESPONSE;
  char value[1024];
  c->lastStatus = status;
  if (Header(msg, head, "CSeq", value, sizeof value) &&
      (unsigned)std::strtoul(value, nullptr, 10) != c->awaitingCseq)
    return VCLIENT_PENDING;  // an answer to an earlier request: not ours
  int command = c->awaiting;
  int stream = c->awaitingStream;
  c->awaiting = -1;
  if (command == VCLIENT_SETUP && status == 461 && !c->interleaved) {
    // Unsupported transport: the streams come over the connection instead.
    c->interleaved = 1;
    for (int i = 0; i < c->numStreams; ++i) {
      vclient_stream_t* s = &c->streams[i];
      if (s->rtp_socket >= 0) c->ops.close(s->rtp_socket);
      if (s->rtcp_socket >= 0) c->ops.close(s->rtcp_socket);
      s->rtp_socket = s->rtcp_socket = -1;
    }
    int r = SendSetup(c, stream);
    return r == VCLIENT_OK ? VCLIENT_PENDING : r;
  }
  if (status != 200) return status;
  if (Header(msg, head, "Session", c->session, sizeof c->session))
    c->session[std::strcspn(c->session, ";")] = 0;
  if (command == VCLIENT_DESCRIBE) {
    Header(msg, head, "Content-Base", c->base, sizeof c->base);
    char body[VCLIENT_MAX_MESSAGE + 1];
    std::memcpy(body, msg + head, (size_t)(len - head));
    body[len - head] = 0;
    std::memset(c->streams, 0, sizeof c->streams);
    int n = vclient_sdp_parse(body, c->base, c->streams, &c->duration);
    if (n <= 0) return VCLIENT_ERR_SDP;
    c->numStreams = n;
    for (int i = 0; i < n; ++i) c->streams[i].rtp_socket = c->streams[i].rtcp_socket = -1;
    std::snprintf(c->control, sizeof c->control, "%s", c->base);
  } else if (command == VCLIENT_SETUP && stream >= 0 && stream < c->numStreams) {
    if (Header(msg, head, "Transport", value, sizeof value))
      ReadTransport(&c->streams[stream], value);
    c->streams[stream].setup_done = 1;
  } else if (command == VCLIENT_PLAY) {
    if (Header(msg, head, "RTP-Info", value, sizeof value)) ReadRtpInfo(c, value);
  }
  return VCLIENT_OK;
}

int OpenStreamSockets(vclient_t* c, vclient_stream_t* s) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint16_t port = NextClientPort();
    int rtp = c->ops.udp_socket(port);
    if (rtp < 0) continue;
    int rtcp = c->ops.udp_socket((uint16_t)(port + 1));
    if (rtcp < 0) {
      c->ops.close(rtp);
      continue;
    }
    s->rtp_socket = rtp;
    s->rtcp_socket = rtcp;
    s->client_port = port;
    return VCLIENT_OK;
  }
  return VCLIENT_ERR_SOCKET;
}

uint32_t TimeMs(vclient_stream_t* s, uint32_t rtpTime) {
  if (!s->have_base) {
    s->rtp_base = rtpTime;
    s->have_base = 1;
  }
  uint32_t clock = s->clock_rate != 0 ? s->clock_rate : 90000;
  uint32_t ticks = rtpTime - s->rtp_base;
  if ((int32_t)ticks < 0) return 0;  // before the start of the range
  return (uint32_t)((uint64_t)ticks * 1000u / clock);
}

}  // namespace

vclient_t* vclient_rtsp_create(const char* url, const vclient_sock_ops_t* ops,
                               const vclient_callbacks_t* callbacks) {
  if (url == nullptr || ops == nullptr || std::strlen(url) >= sizeof(vclient_t::url))
    return nullptr;
  uint8_t addr[4];
  uint16_t port;
  if (!ParseUrl(url, addr, &port)) return nullptr;
  vclient_t* c = new (std::nothrow) vclient_t();
  if (c == nullptr) return nullptr;
  c->ops = *ops;
  if (callbacks != nullptr) c->cb = *callbacks;
  std::snprintf(c->url, sizeof c->url, "%s", url);
  std::snprintf(c->base, sizeof c->base, "%s", url);
  std::snprintf(c->control, sizeof c->control, "%s", url);
  std::memcpy(c->address, addr, 4);
  c->port = port;
  c->sock = -1;
  c->awaiting = -1;
  return c;
}

void vclient_rtsp_free(vclient_t* c) { delete c; }

int vclient_rtsp_connect(vclient_t* c) {
  c->sock = c->ops.connect(c->address, c->port);
  return c->sock >= 0 ? VCLIENT_OK : VCLIENT_ERR_CONNECT;
}

int vclient_rtsp_socket(const vclient_t* c) { return c->sock; }

namespace {

int SendRequest(vclient_t* c, int command, int stream, uint32_t from_ms) {
  char req[2048];
  const char* target = c->control;
  char extra[600] = "";
  if (command == VCLIENT_DESCRIBE || command == VCLIENT_OPTIONS) {
    target = c->url;
    if (command == VCLIENT_DESCRIBE)
      std::snprintf(extra, sizeof extra, "Accept: application/sdp\r\n");
  } else if (command == VCLIENT_SETUP) {
    if (stream < 0 || stream >= c->numStreams) return VCLIENT_ERR_STATE;
    vclient_stream_t* s = &c->streams[stream];
    target = s->control;
    if (c->interleaved) {
      std::snprintf(extra, sizeof extra, "Transport: RTP/AVP/TCP;unicast;interleaved=%d-%d\r\n",
                    2 * stream, 2 * stream + 1);
    } else {
      if (s->rtp_socket < 0 && OpenStreamSockets(c, s) != VCLIENT_OK) return VCLIENT_ERR_SOCKET;
      std::snprintf(extra, sizeof extra, "Transport: RTP/AVP;unicast;client_port=%u-%u\r\n",
                    (unsigned)s->client_port, (unsigned)s->client_port + 1);
    }
  } else if (command == VCLIENT_PLAY) {
    std::snprintf(extra, sizeof extra, "Range: npt=%u.%03u-\r\n", (unsigned)(from_ms / 1000),
                  (unsigned)(from_ms % 1000));
    // The RTP time base follows from the answer (or the first packet).
    c->playFrom = from_ms;
    for (int i = 0; i < c->numStreams; ++i) c->streams[i].have_base = 0;
  }
  char session[160] = "";
  if (c->session[0] != 0) std::snprintf(session, sizeof session, "Session: %s\r\n", c->session);
  ++c->cseq;
  int len = std::snprintf(req, sizeof req, "%s %s RTSP/1.0\r\nCSeq: %u\r\n%s%s\r\n",
                          rtsp_commands[command], target, c->cseq, extra, session);
  if (len <= 0 || len >= (int)sizeof req) return VCLIENT_ERR_SEND;
  c->awaiting = command;
  c->awaitingStream = stream;
  c->awaitingCseq = c->cseq;
  return Send(c, req, len);
}

int SendSetup(vclient_t* c, int stream) { return SendRequest(c, VCLIENT_SETUP, stream, 0); }

// One RTP packet of a stream: its payload to the data callback.
void HandleRtp(vclient_t* c, int stream, const uint8_t* p, int n) {
  if (n < 12 || (p[0] >> 6) != 2) return;  // not RTP: dropped
  int head = 12 + 4 * (p[0] & 0x0F);
  if ((p[0] & 0x10) && head + 4 <= n) head += 4 + 4 * ((p[head + 2] << 8) | p[head + 3]);
  int end = n;
  if ((p[0] & 0x20) && end > head) end -= p[n - 1];
  if (end <= head) return;  // an empty packet (a probe, say)
  vclient_stream_t* s = &c->streams[stream];
  uint16_t seq = (uint16_t)((p[2] << 8) | p[3]);
  uint32_t ts = ((uint32_t)p[4] << 24) | ((uint32_t)p[5] << 16) | ((uint32_t)p[6] << 8) | p[7];
  if (c->cb.rtp_data != nullptr)
    c->cb.rtp_data(c->cb.user, p + head, end - head, c->playFrom + TimeMs(s, ts), stream,
                   (p[1] >> 7) & 1, seq, ts);
}

// One RTCP compound packet: a BYE (type 203) in it calls the bye callback.
void HandleRtcp(vclient_t* c, int stream, const uint8_t* p, int n) {
  for (int at = 0; at + 4 <= n;) {
    if ((p[at] >> 6) != 2) break;
    if (p[at + 1] == 203) {
      if (c->cb.bye != nullptr) c->cb.bye(c->cb.user, stream);
      break;
    }
    at += 4 * (((p[at + 2] << 8) | p[at + 3]) + 1);
  }
}

}  // namespace

int vclient_rtsp_send_command(vclient_t* c, int command, int stream, uint32_t from_ms) {
  if (command < 0 || command > VCLIENT_RECORD || c->sock < 0) return VCLIENT_ERR_STATE;
  return SendRequest(c, command, stream, from_ms);
}

int vclient_rtsp_get_command_response(vclient_t* c) {
  int r = Fill(c);
  for (;;) {
    int len = MessageLength(c);
    if (len < 0) return VCLIENT_ERR_RESPONSE;
    if (len == 0) return r == VCLIENT_ERR_CLOSED ? r : VCLIENT_PENDING;
    if (!StartsNoCase(c->in, "RTSP/")) {
      // A request of the server ahead of our answer: answered, then on.
      vclient_rtsp_serve_requests(c);
      continue;
    }
    int result = ProcessResponse(c, len);
    Consume(c, len);
    TakeInterleaved(c);
    if (result != VCLIENT_PENDING) return result;
  }
}

int vclient_rtsp_serve_requests(vclient_t* c) {
  int r = Fill(c, true);
  for (;;) {
    int len = MessageLength(c);
    if (len <= 0 || StartsNoCase(c->in, "RTSP/")) break;
    char cseq[32] = "0";
    const char* end = std::strstr(c->in, "\r\n\r\n");
    Header(c->in, (int)(end - c->in) + 4, "CSeq", cseq, sizeof cseq);
    Consume(c, len);
    TakeInterleaved(c);
    char answer[128];
    int n = std::snprintf(answer, sizeof answer, "RTSP/1.0 200 OK\r\nCSeq: %s\r\n\r\n", cseq);
    Send(c, answer, n);
  }
  return r;
}

int vclient_rtp_read(vclient_t* c, int stream) {
  if (stream < 0 || stream >= c->numStreams) return 0;
  vclient_stream_t* s = &c->streams[stream];
  if (c->interleaved) {
    std::vector<uint8_t> p;
    if (!TakeQueued(c, &c->rtpQ[stream], &p)) return 0;
    HandleRtp(c, stream, p.data(), (int)p.size());
    return 1;
  }
  if (s->rtp_socket < 0 || !c->ops.readable(s->rtp_socket)) return 0;
  uint8_t p[VCLIENT_MAX_PACKET];
  int n = c->ops.recvfrom(s->rtp_socket, p, sizeof p, nullptr, nullptr);
  if (n <= 0) return 0;
  HandleRtp(c, stream, p, n);
  return 1;
}

int vclient_rtcp_read(vclient_t* c, int stream) {
  if (stream < 0 || stream >= c->numStreams) return 0;
  vclient_stream_t* s = &c->streams[stream];
  if (c->interleaved) {
    std::vector<uint8_t> p;
    if (!TakeQueued(c, &c->rtcpQ[stream], &p)) return 0;
    HandleRtcp(c, stream, p.data(), (int)p.size());
    return 1;
  }
  if (s->rtcp_socket < 0 || !c->ops.readable(s->rtcp_socket)) return 0;
  uint8_t p[VCLIENT_MAX_PACKET];
  int n = c->ops.recvfrom(s->rtcp_socket, p, sizeof p, nullptr, nullptr);
  HandleRtcp(c, stream, p, n);
  return n > 0 ? 1 : 0;
}

void vclient_send_punch(vclient_t* c) {
  for (int i = 0; i < c->numStreams; ++i) {
    vclient_stream_t* s = &c->streams[i];
    if (s->rtp_socket < 0 || s->server_port == 0) continue;
    uint8_t rtp[12] = {0x80, (uint8_t)(s->payload_type & 0x7F)};
    uint8_t rr[8] = {0x80, 201, 0, 1};
    c->ops.sendto(s->rtp_socket, rtp, sizeof rtp, c->address, s->server_port);
    c->ops.sendto(s->rtcp_socket, rr, sizeof rr, c->address, (uint16_t)(s->server_port + 1));
  }
}

int vclient_num_streams(const vclient_t* c) { return c->numStreams; }
const vclient_stream_t* vclient_stream(const vclient_t* c, int stream) {
  return stream >= 0 && stream < c->numStreams ? &c->streams[stream] : nullptr;
}
uint32_t vclient_duration_ms(const vclient_t* c) { return c->duration; }
int vclient_last_status(const vclient_t* c) { return c->lastStatus; }
int vclient_uses_interleaved(const vclient_t* c) { return c->interleaved; }
int vclient_queued_packets(const vclient_t* c) { return c->queued; }
