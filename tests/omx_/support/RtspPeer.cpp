// The scripted RTSP server of the streaming tests (RtspPeer.h).
#include "RtspPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace rtsppeer {

namespace {

// Runs a scripted RTSP server on the loopback address and builds the SDP texts and payloads it
// serves. One thread accepts a connection, records and answers its requests, and after a PLAY
// sends the queued packets as RTP, either over UDP or interleaved in the same connection. SETUP
// must come before PLAY, since it stores the ports or channels the media goes to. The test's
// thread shares the SDP, statuses, packets and request log with the server's thread under one
// mutex.
void SendTo(int fd, const std::vector<uint8_t>& data, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// The name must match in case and stand at the start of a line, so text inside another header's
// value is not taken for it. A missing header gives an empty string.
std::string HeaderValue(const std::string& req, const std::string& name) {
  size_t at = req.find("\r\n" + name + ":");
  if (at == std::string::npos) return "";
  // Skips the line break, the name and the colon: two characters, the name, and one more.
  at += name.size() + 3;
  while (at < req.size() && req[at] == ' ') ++at;
  return req.substr(at, req.find("\r\n", at) - at);
}

}  // namespace

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// caller owns the descriptor and must close it.
int BoundLoopbackSocket(int type, uint16_t* port) {
  int fd = socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

uint16_t FreeLoopbackPort(int type) {
  uint16_t port = 0;
  // The port was free a moment ago but is not reserved: once closed, another program may be given
  // it.
  close(BoundLoopbackSocket(type, &port));
  return port;
}

std::vector<uint8_t> AmrPacket(uint8_t fill) {
  // An octet-aligned AMR header: no mode request, then three table entries of mode 7 (12.2
  // kbit/s), the last with its "more follow" bit clear. Three 31-byte frames follow, 97 bytes in
  // all, filled with `fill`, fill+1 and fill+2 so that a test can tell them apart.
  std::vector<uint8_t> p = {0xF0, 0xBC, 0xBC, 0x3C};
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 31; ++i) p.push_back((uint8_t)(fill + f));
  return p;
}

Packet Pkt(int stream, std::vector<uint8_t> payload, uint32_t rtpTime, bool marker) {
  Packet p;
  p.stream = stream;
  p.payload = std::move(payload);
  // Relative to the start of play; SendMedia adds the base of 1000 that the PLAY answer announces.
  // The gap before the packet keeps its default.
  p.rtpTime = rtpTime;
  p.marker = marker;
  return p;
}

RtspServer::RtspServer() {
  listenFd_ = BoundLoopbackSocket(SOCK_STREAM, &port_);
  listen(listenFd_, 4);
  for (int i = 0; i < 3; ++i) {
    uint16_t p = 0;
    // An even RTP port with its RTCP port above it.
    for (int tries = 0; tries < 50; ++tries) {
      // The system picks the port, so an odd one, or one whose upper neighbour is taken, is closed
      // and another is tried, up to 50 times.
      udp_[i][0] = BoundLoopbackSocket(SOCK_DGRAM, &p);
      if (p % 2 == 0) {
        int rtcp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)(p + 1));
        if (bind(rtcp, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
          udp_[i][1] = rtcp;
          break;
        }
        close(rtcp);
      }
      close(udp_[i][0]);
      udp_[i][0] = -1;
    }
    serverPort_[i] = p;
  }
  // Started last, because the thread uses the sockets and ports set up above without a lock.
  thread_ = std::thread([this] { Run(); });
}

RtspServer::~RtspServer() {
  // The loops see the flag within about 10 ms, but media being sent is first sent to its end.
  // Joining before the closes keeps the thread from using a closed descriptor.
  stop_ = true;
  thread_.join();
  close(listenFd_);
  for (auto& s : udp_)
    for (int fd : s)
      if (fd >= 0) close(fd);
}

std::string RtspServer::Url(const std::string& path) const {
  return "rtsp://127.0.0.1:" + std::to_string(port_) + path;
}

void RtspServer::SetSdp(const std::string& sdp) {
  std::lock_guard<std::mutex> lk(mu_);
  sdp_ = sdp;
}
void RtspServer::SetStatus(const std::string& method, int status) {
  std::lock_guard<std::mutex> lk(mu_);
  // Holds for every later request of that method. 0 makes the server stay silent, and any other
  // value but 200 gives an error answer without a body.
  status_[method] = status;
}
void RtspServer::AddPacket(const Packet& p) {
  std::lock_guard<std::mutex> lk(mu_);
  // A play that has already begun works on its own copy, so a packet added now goes out with the
  // next PLAY.
  packets_.push_back(p);
}
std::vector<std::string> RtspServer::Requests() {
  std::lock_guard<std::mutex> lk(mu_);
  return requests_;
}
std::vector<std::string> RtspServer::Methods() {
  std::vector<std::string> out;
  // The lock is taken inside Requests. Taking it here as well would deadlock, as the mutex is not
  // recursive.
  for (const std::string& r : Requests()) out.push_back(r.substr(0, r.find(' ')));
  return out;
}

// Counts from the server's start, not from this call, so waiting for a second PLAY needs a count
// of 2. A request is logged before it is answered, so true does not mean the answer has gone out.
// Returns false on timeout.
bool RtspServer::WaitForMethod(const std::string& method, int timeoutMs, int count) {
  std::unique_lock<std::mutex> lk(mu_);
  return requestIn_.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] {
    int seen = 0;
    for (const std::string& r : requests_)
      if (r.compare(0, method.size() + 1, method + " ") == 0) ++seen;
    return seen >= count;
  });
}

void RtspServer::Run() {
  while (!stop_) {
    // The listener is always entry 0; the UDP sockets that exist follow it, and `n` keeps unused
    // entries out of the poll.
    pollfd p[4] = {{listenFd_, POLLIN, 0}};
    int n = 1;
    for (int i = 0; i < 3; ++i)
      if (udp_[i][0] >= 0) p[n++] = {udp_[i][0], POLLIN, 0};
    if (poll(p, (nfds_t)n, 10) <= 0) continue;
    DrainUdp();
    if (p[0].revents & POLLIN) {
      int fd = accept(listenFd_, nullptr, nullptr);
      // Serves on this same thread until the connection ends, so a second client waits in the
      // listen queue meanwhile.
      if (fd >= 0) Serve(fd);
    }
  }
}

// Empties the RTP sockets without blocking and counts what came. The contents are thrown away, so
// a datagram longer than the buffer still counts as one.
void RtspServer::DrainUdp() {
  for (auto& s : udp_) {
    char buf[64];
    while (s[0] >= 0 && recv(s[0], buf, sizeof buf, MSG_DONTWAIT) >= 0) ++datagrams_;
  }
}

void RtspServer::Serve(int fd) {
  // Holds bytes across reads, since a request may arrive in pieces or several may arrive at once.
  std::string in;
  while (!stop_) {
    DrainUdp();
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char buf[2048];
    ssize_t got = recv(fd, buf, sizeof buf, 0);
    if (got <= 0) break;
    in.append(buf, (size_t)got);
    size_t end;
    // A request ends at its blank line. Bodies are not read, so the client is expected to send
    // none.
    while ((end = in.find("\r\n\r\n")) != std::string::npos) {
      std::string req = in.substr(0, end + 4);
      in.erase(0, end + 4);
      {
        // Released before Answer is called, which locks the same mutex.
        std::lock_guard<std::mutex> lk(mu_);
        requests_.push_back(req);
      }
      requestIn_.notify_all();
      bool media = false;
      std::string answer = Answer(req, fd, &media);
      // A client that has closed its end makes a send fail (EPIPE) rather
      // than raise SIGPIPE, which would end the whole test process.
      if (!answer.empty()) send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
      if (media) {
        // Goes out after the PLAY answer and before the first packet, so the client meets a
        // request from the server in the middle of its session.
        if (!requestAfterPlay_.empty())
          send(fd, requestAfterPlay_.data(), requestAfterPlay_.size(), MSG_NOSIGNAL);
        if (closeAfterPlay_) {
          // Returns at once so that the close at the end of the function does not close the
          // descriptor twice.
          close(fd);
          return;
        }
        // Blocks until the last packet is sent; a PAUSE or TEARDOWN that arrives meanwhile is read
        // and logged only afterwards.
        SendMedia(fd);
      }
    }
  }
  close(fd);
}

std::string RtspServer::Answer(const std::string& req, int, bool* sendMedia) {
  std::string method = req.substr(0, req.find(' '));
  std::string cseq = HeaderValue(req, "CSeq");
  int status = 200;
  std::string sdp;
  {
    std::lock_guard<std::mutex> lk(mu_);
    auto it = status_.find(method);
    if (it != status_.end()) status = it->second;
    sdp = sdp_;
  }
  // An empty answer tells Serve to send nothing, which lets a test run into the client's timeout.
  if (status == 0) return "";
  std::string head = "RTSP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                     "\r\nCSeq: " + cseq + "\r\n";
  if (status != 200) return head + "\r\n";
  if (method == "DESCRIBE") {
    return head + "Content-Type: application/sdp\r\nContent-Length: " + std::to_string(sdp.size()) +
           "\r\n\r\n" + sdp;
  }
  std::string session = "Session: 4711;timeout=60\r\n";
  if (method == "SETUP") {
    std::string uri = req.substr(req.find(' ') + 1);
    uri = uri.substr(0, uri.find(' '));
    size_t t = uri.rfind("trackID=");
    // 8 is the length of "trackID=". A URI without it, or with a number outside 0 to 2, falls back
    // to stream 0, which keeps the array indexes in range.
    int stream = t == std::string::npos ? 0 : std::atoi(uri.c_str() + t + 8);
    if (stream < 0 || stream > 2) stream = 0;
    std::string tr = HeaderValue(req, "Transport");
    size_t il = tr.find("interleaved=");
    // Refuses a UDP offer with 461, the status that tells a client to try another transport.
    if (tcpOnly_ && (tr.find("RTP/AVP/TCP") == std::string::npos || il == std::string::npos))
      return "RTSP/1.0 461 Unsupported Transport\r\nCSeq: " + cseq + "\r\n\r\n";
    if (tcpOnly_) {
      // The number before the dash is the RTP channel, and RTCP uses the next one:
      // "interleaved=2-3" gives 2.
      channel_[stream] = std::atoi(tr.c_str() + il + 12);
      clientPort_[stream] = 1;  // set up
      return head + session +
             "Transport: RTP/AVP/TCP;unicast;interleaved=" + std::to_string(channel_[stream]) +
             "-" + std::to_string(channel_[stream] + 1) + "\r\n\r\n";
    }
    size_t cp = tr.find("client_port=");
    // Conversion stops at the dash, so "client_port=5000-5001" stores 5000. A nonzero value also
    // marks the stream as set up for PLAY and the closing BYE.
    if (cp != std::string::npos) clientPort_[stream] = (uint16_t)std::atoi(tr.c_str() + cp + 12);
    return head + session +
           "Transport: RTP/AVP;unicast;client_port=" + std::to_string(clientPort_[stream]) + "-" +
           std::to_string(clientPort_[stream] + 1) +
           ";server_port=" + std::to_string(serverPort_[stream]) + "-" +
           std::to_string(serverPort_[stream] + 1) + "\r\n\r\n";
  }
  if (method == "PLAY") {
    *sendMedia = true;
    std::string info = "RTP-Info: ";
    std::string base = req.substr(req.find(' ') + 1);
    base = base.substr(0, base.find(' '));
    for (int i = 0; i < 3; ++i) {
      if (clientPort_[i] == 0) continue;
      // The "RTP-Info: " prefix is 10 characters long, so anything longer already holds an entry
      // and needs a comma. The sequence and time given below must match where SendMedia starts.
      if (info.size() > 10) info += ",";
      info += "url=" + base + "/trackID=" + std::to_string(i) + ";seq=1;rtptime=1000";
    }
    return head + session + info + "\r\n\r\n";
  }
  return head + session + "\r\n";
}

void RtspServer::SendMedia(int fd) {
  // An interleaved frame on the connection.
  auto frame = [fd](int channel, const std::vector<uint8_t>& data) {
    // RTSP's interleaved framing: a dollar sign, the channel, then the length in two bytes, high
    // byte first.
    std::vector<uint8_t> f = {'$', (uint8_t)channel, (uint8_t)(data.size() >> 8),
                              (uint8_t)data.size()};
    f.insert(f.end(), data.begin(), data.end());
    send(fd, f.data(), f.size(), MSG_NOSIGNAL);
  };
  std::vector<Packet> packets;
  {
    std::lock_guard<std::mutex> lk(mu_);
    // Copied so that the lock is not held during the sleeps below.
    packets = packets_;  // every PLAY sends them again
  }
  uint16_t seq[3] = {1, 1, 1};
  for (const Packet& p : packets) {
    std::this_thread::sleep_for(std::chrono::milliseconds(p.gapMs));
    int s = p.stream;
    // RTP version 2, then the marker in the top bit above the payload type. Stream 0 gets 96 and
    // stream 1 gets 97, the types the AMR and H.264 sections declare.
    std::vector<uint8_t> rtp = {0x80, (uint8_t)((p.marker ? 0x80 : 0) | (96 + s)),
                                (uint8_t)(seq[s] >> 8), (uint8_t)seq[s]};
    ++seq[s];
    uint32_t ts = 1000 + p.rtpTime;
    for (int b = 3; b >= 0; --b) rtp.push_back((uint8_t)(ts >> (8 * b)));
    // The source identifier differs by stream and is repeated in that stream's BYE.
    for (int b : {0x12, 0x34, 0x56, 0x78 + s}) rtp.push_back((uint8_t)b);
    rtp.insert(rtp.end(), p.payload.begin(), p.payload.end());
    if (channel_[s] >= 0)
      frame(channel_[s], rtp);
    else
      SendTo(udp_[s][0], rtp, clientPort_[s]);
  }
  if (bye_) {
    // RTP and RTCP use separate UDP sockets, so the pause gives the last packet time to arrive
    // ahead of the BYE.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int s = 0; s < 3; ++s) {
      if (clientPort_[s] == 0) continue;
      // An RTCP BYE for one source. Its length field counts 32-bit words less one, so 1 means 8
      // bytes. It goes to the RTCP side, one channel or port above the RTP.
      const std::vector<uint8_t> bye = {0x81, 203,  0x00, 0x01,
                                        0x12, 0x34, 0x56, (uint8_t)(0x78 + s)};
      if (channel_[s] >= 0)
        frame(channel_[s] + 1, bye);
      else
        SendTo(udp_[s][1], bye, (uint16_t)(clientPort_[s] + 1));
    }
  }
}

namespace {

struct BitWriter {
  std::vector<uint8_t> out;
  int bits = 0;
  // Writes the low n bits of v, highest first. Each new byte starts as zero, so unused bits at the
  // end stay 0.
  void u(uint32_t v, int n) {
    while (n-- > 0) {
      if (bits % 8 == 0) out.push_back(0);
      if ((v >> n) & 1) out.back() |= (uint8_t)(0x80 >> (bits % 8));
      ++bits;
    }
  }
  // Exp-Golomb code: v + 1 in binary behind as many zeros as it has bits after the first. 0 gives
  // "1", and 10 becomes 11, binary 1011, written as 0001011.
  void ue(uint32_t v) {
    uint32_t x = v + 1;
    int len = 0;
    while ((x >> len) > 1) ++len;
    u(0, len);
    u(x, len + 1);
  }
};

}  // namespace

// Sizes are in 16-pixel macroblocks: 11 by 9 is 176x144. Without frameMbsOnly a height unit covers
// two macroblock rows, so the same 9 means 288 lines. The fields have no markers, so their order
// and widths must stay exactly as they are.
std::vector<uint8_t> H264Sps(uint32_t widthMbs, uint32_t heightUnits, bool frameMbsOnly) {
  BitWriter w;
  w.u(0x67, 8);  // NAL header: type 7
  w.u(66, 8);    // baseline
  w.u(0xC0, 8);
  w.u(30, 8);  // level 3.0
  w.ue(0);
  w.ue(0);  // log2_max_frame_num_minus4
  w.ue(0);  // pic_order_cnt_type
  w.ue(0);
  w.ue(1);
  w.u(0, 1);
  w.ue(widthMbs - 1);
  w.ue(heightUnits - 1);
  w.u(frameMbsOnly ? 1 : 0, 1);
  // This flag exists in the syntax only when the one before it is 0; writing it in the other case
  // would shift every later field.
  if (!frameMbsOnly) w.u(0, 1);
  w.u(1, 1);  // direct_8x8_inference
  w.u(0, 1);  // cropping
  w.u(0, 1);  // vui
  w.u(1, 1);  // stop bit
  return w.out;
}

std::string Base64(const std::vector<uint8_t>& b) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (size_t i = 0; i < b.size(); i += 3) {
    // Bytes missing from the last group count as zero, and their places are written as "=". The
    // four bytes of kPps give "aM44gA==".
    uint32_t v = (uint32_t)b[i] << 16;
    if (i + 1 < b.size()) v |= (uint32_t)b[i + 1] << 8;
    if (i + 2 < b.size()) v |= b[i + 2];
    s += k[(v >> 18) & 63];
    s += k[(v >> 12) & 63];
    s += i + 1 < b.size() ? k[(v >> 6) & 63] : '=';
    s += i + 2 < b.size() ? k[v & 63] : '=';
  }
  return s;
}

const std::vector<uint8_t> kPps = {0x68, 0xCE, 0x38, 0x80};

std::string Sdp(const std::string& media) {
  // Each media section must end with a line break of its own, as they are simply joined on. The
  // 12.5 second range is fixed and does not depend on the packets queued.
  return "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=clip\r\nt=0 0\r\na=range:npt=0-12.5\r\n" + media;
}

std::string AmrSection(int track, int kbps) {
  // Payload type 96 matches what SendMedia sends only for stream 0, so this section belongs on
  // track 0. Port 0 leaves the real port to SETUP.
  return "m=audio 0 RTP/AVP 96\r\nb=AS:" + std::to_string(kbps) +
         "\r\na=rtpmap:96 AMR/8000\r\n"
         "a=fmtp:96 octet-align=1\r\na=control:trackID=" +
         std::to_string(track) + "\r\n";
}

std::string H264Section(int track) {
  // Type 97 likewise fits track 1. The parameter sets travel here in Base64 and describe a 176x144
  // picture.
  return "m=video 0 RTP/AVP 97\r\nb=AS:64\r\na=rtpmap:97 H264/90000\r\n"
         "a=fmtp:97 packetization-mode=1;sprop-parameter-sets=" +
         Base64(H264Sps(11, 9, true)) + "," + Base64(kPps) +
         "\r\na=control:trackID=" + std::to_string(track) + "\r\n";
}

}  // namespace rtsppeer
