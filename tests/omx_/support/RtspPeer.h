// A scripted RTSP server with RTP over UDP on the host's loopback network
// for the streaming tests: a host thread (never system code) that accepts
// connections one after the other, answers DESCRIBE with the scripted
// session description, SETUP with its own UDP ports per stream (and a
// session id), PLAY with RTP-Info, then sends the scripted RTP packets of
// each stream to the client's ports (after every PLAY) (and an RTCP BYE after the last one
// when asked), and answers PAUSE, TEARDOWN, GET_PARAMETER, SET_PARAMETER
// and OPTIONS. Every request is recorded as received.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rtsppeer {

struct Packet {
  int stream = 0;
  std::vector<uint8_t> payload;
  uint32_t rtpTime = 0;
  bool marker = true;
  int gapMs = 1;  // real-time pause before it is sent
};

class RtspServer {
 public:
  RtspServer();
  ~RtspServer();
  uint16_t Port() const { return port_; }
  // rtsp://127.0.0.1:<port><path>
  std::string Url(const std::string& path = "/clip") const;
  // The description; each media section's control is "trackID=<index>".
  void SetSdp(const std::string& sdp);
  // The status a method is answered with (200 unless set); 0: never answered.
  void SetStatus(const std::string& method, int status);
  void AddPacket(const Packet& p);
  void SetByeAfterPackets(bool on) { bye_ = on; }
  // Closes the connection right after answering PLAY.
  void SetCloseAfterPlay(bool on) { closeAfterPlay_ = on; }
  // Refuses UDP (461) and takes interleaved transport only.
  void SetTcpOnly(bool on) { tcpOnly_ = on; }
  // Sends a request of its own to the client once PLAY was answered.
  void SetRequestAfterPlay(const std::string& text) { requestAfterPlay_ = text; }
  std::vector<std::string> Requests();
  std::vector<std::string> Methods();
  // Waits until `count` requests of this method have come in, at most
  // timeoutMs of real time (the server reads on its own thread, so a request
  // the client sent just before it closed may not have been read yet); false
  // if fewer came.
  bool WaitForMethod(const std::string& method, int timeoutMs, int count = 1);
  // Datagrams the server's UDP sockets received (punch-through packets).
  int DatagramsReceived() const { return datagrams_.load(); }

 private:
  void Run();
  void Serve(int fd);
  std::string Answer(const std::string& request, int fd, bool* sendMedia);
  void SendMedia(int fd);
  void DrainUdp();
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> datagrams_{0};
  std::mutex mu_;
  std::condition_variable requestIn_;
  std::string sdp_;
  std::map<std::string, int> status_;
  std::vector<Packet> packets_;
  std::vector<std::string> requests_;
  bool bye_ = false;
  bool closeAfterPlay_ = false;
  bool tcpOnly_ = false;
  int channel_[3] = {-1, -1, -1};  // interleaved RTP channel per stream, -1 for UDP
  std::string requestAfterPlay_;
  // Per stream: the server's RTP socket and the client's RTP port.
  int udp_[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  uint16_t serverPort_[3] = {};
  uint16_t clientPort_[3] = {};
};

// ---- Helpers the tests share ---------------------------------------------------------------
// A host socket of `type` bound to a free loopback port (in *port).
int BoundLoopbackSocket(int type, uint16_t* port);
// A loopback port that was free a moment ago.
uint16_t FreeLoopbackPort(int type);
// Three 12.2 kbit/s AMR frames in one octet-aligned packet (the frames'
// speech bytes fill, fill + 1, fill + 2).
std::vector<uint8_t> AmrPacket(uint8_t fill);
Packet Pkt(int stream, std::vector<uint8_t> payload, uint32_t rtpTime, bool marker = true);

// ---- Session descriptions the tests share --------------------------------------------------
// A description of the media sections given (one clip of 12.5 s).
std::string Sdp(const std::string& media);
// An octet-aligned AMR-NB section with b=AS:<kbps> and an H.264 section
// whose parameter sets are H264Sps(11, 9, true) and kPps.
std::string AmrSection(int track, int kbps = 12);
std::string H264Section(int track);
// An H.264 sequence parameter set of a baseline stream (level 3.0) of
// widthMbs x heightUnits macroblocks (map units), written bit by bit.
std::vector<uint8_t> H264Sps(uint32_t widthMbs, uint32_t heightUnits, bool frameMbsOnly);
extern const std::vector<uint8_t> kPps;
std::string Base64(const std::vector<uint8_t>& bytes);

}  // namespace rtsppeer
