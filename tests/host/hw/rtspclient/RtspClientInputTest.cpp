// What the streaming client library makes of a server's malformed input
// before any of it reaches the data service's sockets again: session
// descriptions whose range cannot be a duration, and responses whose
// Content-Length cannot fit a message. The connection is a scripted
// stand-in for the service's socket calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rtspclient/VClient.h"

namespace {

// The bytes the scripted connection still holds.
std::string gWire;

int Connect(const uint8_t*, uint16_t) { return 3; }
int UdpSocket(uint16_t) { return -10; }
int Close(int) { return 0; }
int Read(int, void* buffer, int length) {
  if (gWire.empty()) return -4;
  int n = std::min<int>(length, (int)gWire.size());
  std::memcpy(buffer, gWire.data(), (size_t)n);
  gWire.erase(0, (size_t)n);
  return n;
}
int Recvfrom(int, void*, int, uint8_t*, uint16_t*) { return -1; }
int Blockwrite(int, const void*, int length, int) { return length; }
int Sendto(int, const void*, int length, const uint8_t*, uint16_t) { return length; }
int Readable(int) { return gWire.empty() ? 0 : 1; }
const vclient_sock_ops_t kOps = {Connect,  UdpSocket,  Close,  Read,
                                 Recvfrom, Blockwrite, Sendto, Readable};

TEST(RtspClientInput, RangesThatCannotBeADurationGiveNone) {
  const struct {
    const char* range;
    uint32_t ms;
  } kCases[] = {
      // 1e81 s is far past 32-bit milliseconds.
      {"npt=0-10.5", 10500}, {"npt=5-", 0},    {"npt=0-1e81", 0}, {"npt=0-4294967.296", 0},
      {"npt=0-inf", 0},      {"npt=nan-5", 0}, {"npt=0-nan", 0},
  };
  for (const auto& c : kCases) {
    std::string sdp = std::string("v=0\r\na=range:") + c.range + "\r\nm=audio 0 RTP/AVP 97\r\n";
    vclient_stream_t streams[VCLIENT_MAX_STREAMS];
    uint32_t duration = 123;
    EXPECT_EQ(vclient_sdp_parse(sdp.c_str(), "rtsp://1.2.3.4/a", streams, &duration), 1) << c.range;
    EXPECT_EQ(duration, c.ms) << c.range;
  }
}

TEST(RtspClientInput, ContentLengthPastTheMessageLimitIsRefused) {
  const struct {
    const char* length;
    int result;
  } kCases[] = {
      {"0", VCLIENT_OK},
      {"9223372036854775807", VCLIENT_ERR_RESPONSE},  // the largest long
      {"99999999999999999999999", VCLIENT_ERR_RESPONSE},
      {"8192", VCLIENT_ERR_RESPONSE},
      {"-1", VCLIENT_ERR_RESPONSE},
  };
  for (const auto& c : kCases) {
    vclient_t* client = vclient_rtsp_create("rtsp://1.2.3.4/a", &kOps, nullptr);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(vclient_rtsp_connect(client), VCLIENT_OK);
    ASSERT_EQ(vclient_rtsp_send_command(client, VCLIENT_OPTIONS, 0, 0), VCLIENT_OK);
    gWire = std::string("RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Length: ") + c.length + "\r\n\r\n";
    EXPECT_EQ(vclient_rtsp_get_command_response(client), c.result) << c.length;
    vclient_rtsp_free(client);
  }
}

}  // namespace
