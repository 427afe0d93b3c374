// Tests of the RTSP handler against a scripted RTSP/RTP server on the
// loopback network: the request sequence and the stream table of a
// session, the frames of AMR and H.264 streams as RTP carries them (several
// speech frames per packet, fragmentation and aggregation units, dropped
// NAL types), the end after a BYE, pause and resume, the parameter
// requests, failed sessions and the close; and the payload formats one by
// one as a table, with the malformed payloads each refuses.
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Harness.h"
#include "RtspPeer.h"
#include "chipkit/KitSerial.h"
#include "rtspclient/VClient.h"
#include "svx_rtsp_depack.h"
#include "svx_rtsphandler.h"
#include "tcpip/TcpIpControl.h"

namespace rtsptest {

using Bytes = std::vector<uint8_t>;

using rtsppeer::AmrSection;
using rtsppeer::Base64;
using rtsppeer::H264Section;
using rtsppeer::kPps;
using rtsppeer::Sdp;

// The sizes count macroblocks and map units, not pixels: Sps(11, 9, true) describes 11 * 16 = 176
// by 9 * 16 = 144. Without `frames` a map unit spans two macroblock rows, so each unit adds 32
// lines.
Bytes Sps(uint32_t w, uint32_t h, bool frames) { return rtsppeer::H264Sps(w, h, frames); }

using rtsppeer::AmrPacket;
using rtsppeer::Pkt;

// One frame as getframe handed it out. `data` holds its own copy of the bytes, so tests compare it
// rather than `info.data`, whose buffer need not keep its contents over later calls.
struct Got {
  frame_info_t info;
  Bytes data;
};

// Frames until `n` came or the end (each getframe waits at most a second).
std::vector<Got> Frames(size_t n, bool* ended = nullptr) {
  std::vector<Got> out;
  // The limit counts calls, not frames, so empty returns use it up too and a silent server cannot
  // hold a test for ever.
  for (int i = 0; i < 200 && out.size() < n; ++i) {
    frame_info_t f = {};
    svx_rtsphandler_getframe(&f);
    // Bytes are looked at before the end flag, so a call that brings a frame and the end together
    // still counts its frame.
    if (f.num_bytes > 0) out.push_back({f, Bytes(f.data, f.data + f.num_bytes)});
    if (f.end_of_stream) {
      // Set on the end and otherwise left alone: the caller must start it at false. It stays false
      // when `n` frames came first or the calls ran out.
      if (ended != nullptr) *ended = true;
      break;
    }
  }
  return out;
}

// Opens a session and returns its stream count; callers tell success by that count. The checks are
// EXPECT because an ASSERT cannot stand in a function that returns a value.
uint32_t Open(const rtsppeer::RtspServer& server, stream_info_t*** table = nullptr) {
  // A value no test expects, so a count that was never written shows up as a mismatch.
  OMX_U32 count = 99;
  stream_info_t** t = nullptr;
  EXPECT_EQ(0, svx_rtsphandler_selectplay(server.Url().c_str(), &count, &t));
  if (table != nullptr) *table = t;
  return count;
}

TEST(RtspHandler, TwoStreamsGetTwoSetupsThenPlayAndDescribeTheirCodecs) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0) + H264Section(1)));
  RunInKernel([&] {
    stream_info_t** table = nullptr;
    EXPECT_EQ(2u, Open(server, &table));
    EXPECT_EQ(RTSP_STATE_PLAYING, svx_rtsphandler_state());
    std::vector<std::string> want = {"DESCRIBE", "SETUP", "SETUP", "PLAY"};
    EXPECT_EQ(want, server.Methods());
    std::vector<std::string> req = server.Requests();
    // Request 0 is the DESCRIBE, so 1 and 2 are the SETUPs, in the order of the media sections in
    // the description.
    EXPECT_NE(std::string::npos, req[1].find(server.Url() + "/trackID=0 RTSP/1.0"));
    EXPECT_NE(std::string::npos, req[2].find(server.Url() + "/trackID=1 RTSP/1.0"));
    // The second SETUP has to repeat the session id from the first answer, or the server would
    // take the two streams for separate sessions.
    EXPECT_NE(std::string::npos, req[2].find("Session: 4711"));
    EXPECT_NE(std::string::npos, req[3].find("Range: npt=0.000-"));
    TASK_ASSERT(ASSERT_NE(nullptr, table));
    EXPECT_EQ(SVX_STREAM_AUDIO, table[0]->type);
    EXPECT_EQ(SVX_CODE_AMR, table[0]->subtype);
    // The field has two meanings: the sampling rate for an audio stream, and below for video the
    // picture height. The stream type decides which one to read.
    EXPECT_EQ(8000u, table[0]->rate_or_height);
    EXPECT_EQ(12000u, table[0]->bitrate);
    EXPECT_EQ(SVX_STREAM_VIDEO, table[1]->type);
    EXPECT_EQ(SVX_CODE_H264, table[1]->subtype);
    EXPECT_EQ(176u, table[1]->channels_or_width);
    EXPECT_EQ(144u, table[1]->rate_or_height);
    // The parameter sets, each behind a start code.
    Bytes sps = Sps(11, 9, true);
    Bytes cfg(table[1]->config, table[1]->config + table[1]->config_len);
    Bytes want_cfg = {0, 0, 0, 1};
    want_cfg.insert(want_cfg.end(), sps.begin(), sps.end());
    want_cfg.insert(want_cfg.end(), {0, 0, 0, 1});
    want_cfg.insert(want_cfg.end(), kPps.begin(), kPps.end());
    EXPECT_EQ(want_cfg, cfg);
    svx_rtsp_info_t info = {};
    svx_rtsphandler_getinfo(&info);
    EXPECT_EQ(12500u, info.duration);
    OMX_U32 flags = 99;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
    EXPECT_EQ(0, svx_rtsphandler_getcontentsupportinfo(&flags, &a, &v));
    EXPECT_EQ(SVX_CODE_AMR, a.nCodec);
    EXPECT_EQ(1u, a.nStreams);
    EXPECT_EQ(SVX_CODE_H264, v.nCodec);
    // 66 is the profile_idc of the baseline profile, read from the sequence parameter set.
    EXPECT_EQ(66u, v.nProfile);
    EXPECT_EQ(176u, v.nWidth);
    int before = tcpip::OpenSockets();
    EXPECT_GE(before, 5);  // the RTSP connection and two sockets per stream
    EXPECT_EQ(0, svx_rtsphandler_close());
    EXPECT_EQ(-1, svx_rtsphandler_state());
    EXPECT_EQ(0, tcpip::OpenSockets());
    harness::EndRun();
  });
  // Waiting comes before reading the method list, so a TEARDOWN recorded a little after close()
  // returned still counts.
  EXPECT_TRUE(server.WaitForMethod("TEARDOWN", 10000));
  EXPECT_EQ("TEARDOWN", server.Methods().back());
  EXPECT_GE(server.DatagramsReceived(), 1);  // the punch-through packets
}

// Also fixes the time arithmetic: a speech frame is 160 samples at 8 kHz, or 20 ms, so three of
// them make the 480 ticks between the two packets.
TEST(RtspHandler, AmrPacketOfThreeFramesGivesThreeFramesWithTheirHeaders) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  server.AddPacket(Pkt(0, AmrPacket(0x20), 480));
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    std::vector<Got> f = Frames(6);
    TASK_ASSERT(ASSERT_EQ(6u, f.size()));
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      // One header byte and the 31 bytes of a type 7 frame (244 bits, rounded up).
      EXPECT_EQ(32u, f[i].info.num_bytes);
      EXPECT_EQ(0x3C, f[i].data[0]);  // F bit cleared, type 7, Q
      // AmrPacket(base) marks its frames base, base + 1 and base + 2, which proves order and
      // origin. Frame 4 is the second one of the second packet: 0x20 + 4 % 3 = 0x21.
      EXPECT_EQ((uint8_t)((i < 3 ? 0x10 : 0x20) + i % 3), f[i].data[1]);
      EXPECT_EQ(SVX_PACKET_COMPLETE, f[i].info.packet_type);
      EXPECT_EQ(0u, f[i].info.stream_id);
      // 20 ms a frame; the second packet starts 60 ms in.
      EXPECT_EQ((uint32_t)(i < 3 ? 20 * i : 60 + 20 * (i - 3)), f[i].info.time_ms);
    }
    // Both frames came in one RTP packet, so the number handed out counts frames and is not the
    // packet's sequence number.
    EXPECT_EQ(f[0].info.seq_num + 1, f[1].info.seq_num);
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

TEST(RtspHandler, H264FragmentsBecomePiecesAndOtherNalTypesAreDropped) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(H264Section(0)));
  // An SEI (type 6) and a slice with the forbidden bit are dropped.
  server.AddPacket(Pkt(0, {0x06, 0x05, 0x01, 0x02}, 0));
  // 0x85 is an IDR slice (type 5) with the top bit set, so it would pass by its type alone and is
  // dropped for that bit.
  server.AddPacket(Pkt(0, {0x85, 0x11}, 0));
  // An IDR slice in three fragmentation units.
  server.AddPacket(Pkt(0, {0x7C, 0x85, 0xA1, 0xA2}, 0, false));
  // The second byte of a fragment holds start bit 0x80, end bit 0x40 and the NAL type: 0x85 starts
  // the slice, 0x05 continues it and 0x45 ends it.
  server.AddPacket(Pkt(0, {0x7C, 0x05, 0xB1}, 0, false));
  server.AddPacket(Pkt(0, {0x7C, 0x45, 0xC1, 0xC2}, 0, true));
  // Two non-IDR slices aggregated in one packet, with an SEI between.
  server.AddPacket(
      Pkt(0, {0x18, 0x00, 0x02, 0x21, 0xD1, 0x00, 0x02, 0x06, 0xEE, 0x00, 0x03, 0x01, 0xE1, 0xE2},
          3000));
  // A single slice.
  server.AddPacket(Pkt(0, {0x41, 0xF1, 0xF2}, 6000));
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    std::vector<Got> f = Frames(6);
    TASK_ASSERT(ASSERT_EQ(6u, f.size()));
    // The slice header is put together from both fragment bytes: the top bits of 0x7C (0x60) and
    // type 5 of 0x85 give 0x65. The start code and this header stand on the first piece alone, so
    // the three pieces joined give one whole NAL unit.
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x65, 0xA1, 0xA2}), f[0].data);
    EXPECT_EQ(SVX_PACKET_FIRST, f[0].info.packet_type);
    EXPECT_EQ(1u, f[0].info.key_frame);
    EXPECT_EQ((Bytes{0xB1}), f[1].data);
    // Neither FIRST nor LAST: a middle piece.
    EXPECT_EQ(0, f[1].info.packet_type);
    EXPECT_EQ((Bytes{0xC1, 0xC2}), f[2].data);
    EXPECT_EQ(SVX_PACKET_LAST, f[2].info.packet_type);
    // The aggregate holds units of 2, 2 and 3 bytes, each behind a 16-bit length; the SEI in the
    // middle vanishes without disturbing its neighbours. The header comes out as 0x61 although the
    // packet had 0x21, and likewise for 0x01 and 0x41 below: the type is kept and the two
    // reference bits are set.
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x61, 0xD1}), f[3].data);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x61, 0xE1, 0xE2}), f[4].data);
    EXPECT_EQ(SVX_PACKET_COMPLETE, f[4].info.packet_type);
    EXPECT_EQ(0u, f[4].info.key_frame);
    // The division truncates: 3000 / 90 = 33.3.
    EXPECT_EQ(33u, f[4].info.time_ms);  // 3000 ticks of 90 kHz
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x61, 0xF1, 0xF2}), f[5].data);
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

TEST(RtspHandler, ByeEndsTheStreamOnceEveryFrameIsOut) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  server.SetByeAfterPackets(true);
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    bool ended = false;
    // Asks for more than the three frames there are, so a normal finish of the loop comes from the
    // end of the stream, and the count shows that no queued frame was lost to the BYE.
    std::vector<Got> f = Frames(10, &ended);
    EXPECT_EQ(3u, f.size());
    EXPECT_TRUE(ended);
    std::vector<std::string> lines = KitSerialLines();
    // Log lines are compared whole, with the line ending, so a change of wording in the handler
    // breaks this check.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "svx_rtsphandler_getframe: set end_of_stream to TRUE\r\n"));
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

// A server that takes TCP only refuses the first SETUP over UDP (461): the
// client sets every stream up interleaved on the RTSP connection, opens no
// UDP socket, and the packets and the BYE come as '$' frames between the
// answers.
TEST(RtspHandler, ATcpOnlyServerGetsInterleavedStreamsOnTheConnection) {
  rtsppeer::RtspServer server;
  server.SetTcpOnly(true);
  server.SetSdp(Sdp(AmrSection(0) + H264Section(1)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  server.AddPacket(Pkt(1, {0x41, 0xF1, 0xF2}, 0));
  server.AddPacket(Pkt(0, AmrPacket(0x20), 480));
  server.SetByeAfterPackets(true);
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(2u, Open(server)));
    EXPECT_EQ(1, tcpip::OpenSockets());  // the RTSP connection alone
    bool ended = false;
    // Seven frames can come, three from each AMR packet and one slice. Asking for 20 makes the
    // loop run on to the BYE.
    std::vector<Got> f = Frames(20, &ended);
    EXPECT_TRUE(ended);
    TASK_ASSERT(ASSERT_EQ(7u, f.size()));
    // The frames are sorted by stream first, so the checks rest on the order within a stream and
    // not on how the two streams interleave.
    std::vector<Got> amr, video;
    for (const Got& g : f) (g.info.stream_id == 0 ? amr : video).push_back(g);
    TASK_ASSERT(ASSERT_EQ(6u, amr.size()));
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(32u, amr[i].info.num_bytes);
      EXPECT_EQ((uint8_t)((i < 3 ? 0x10 : 0x20) + i % 3), amr[i].data[1]);
      EXPECT_EQ((uint32_t)(i < 3 ? 20 * i : 60 + 20 * (i - 3)), amr[i].info.time_ms);
    }
    TASK_ASSERT(ASSERT_EQ(1u, video.size()));
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x61, 0xF1, 0xF2}), video[0].data);
    svx_rtsphandler_close();
    EXPECT_EQ(0, tcpip::OpenSockets());
    harness::EndRun();
  });
  EXPECT_TRUE(server.WaitForMethod("TEARDOWN", 10000));
  // Three SETUPs for two streams: the refused one over UDP, the same track again interleaved, then
  // the second track, which goes straight to interleaved without another try over UDP.
  std::vector<std::string> want = {"DESCRIBE", "SETUP", "SETUP", "SETUP", "PLAY", "TEARDOWN"};
  EXPECT_EQ(want, server.Methods());
  std::vector<std::string> req = server.Requests();
  EXPECT_NE(std::string::npos, req[1].find("Transport: RTP/AVP;unicast;client_port="));
  EXPECT_NE(std::string::npos, req[2].find("/trackID=0 RTSP/1.0"));
  EXPECT_NE(std::string::npos, req[2].find("Transport: RTP/AVP/TCP;unicast;interleaved=0-1"));
  // Each stream takes a pair of channels, the even one for RTP and the odd one for RTCP, so the
  // second stream gets 2 and 3.
  EXPECT_NE(std::string::npos, req[3].find("Transport: RTP/AVP/TCP;unicast;interleaved=2-3"));
  // No punch-through packets either, as there is no UDP path to open.
  EXPECT_EQ(0, server.DatagramsReceived());
}

TEST(RtspHandler, PauseAndResumePlayOnFromThePositionReached) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 8000));  // 1 s in
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    // One of the packet's three frames is taken. Its time, 8000 ticks at 8 kHz, is the 1.000 s
    // that the second PLAY must name.
    TASK_ASSERT(ASSERT_EQ(1u, Frames(1).size()));
    EXPECT_EQ(0, svx_rtsphandler_pause());
    EXPECT_EQ(RTSP_STATE_PAUSED, svx_rtsphandler_state());
    EXPECT_EQ(0, svx_rtsphandler_pause());  // already paused: nothing sent
    EXPECT_EQ(0, svx_rtsphandler_resume());
    EXPECT_EQ(RTSP_STATE_PLAYING, svx_rtsphandler_state());
    EXPECT_EQ(0, svx_rtsphandler_resume());  // already playing
    // One PAUSE and one further PLAY: the repeated calls returned 0 without a request.
    std::vector<std::string> want = {"DESCRIBE", "SETUP", "PLAY", "PAUSE", "PLAY"};
    EXPECT_EQ(want, server.Methods());
    EXPECT_NE(std::string::npos, server.Requests().back().find("Range: npt=1.000-"));
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

TEST(RtspHandler, ParameterRequestsAndTheirFailures) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0)));
  RunInKernel([&] {
    // Three kinds of result are told apart here: 1 without a session, 0 for success, and the
    // server's own status code, such as 451, when it refuses.
    EXPECT_EQ(1, svx_rtsphandler_get_parameter());  // no session
    EXPECT_EQ(1, svx_rtsphandler_pause());
    EXPECT_EQ(1, svx_rtsphandler_resume());
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    EXPECT_EQ(0, svx_rtsphandler_get_parameter());
    EXPECT_EQ(0, svx_rtsphandler_set_parameter());
    server.SetStatus("SET_PARAMETER", 451);
    EXPECT_EQ(451, svx_rtsphandler_set_parameter());
    std::vector<std::string> lines = KitSerialLines();
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(),
                        "svx_rtsphandler_set_parameter(): vclient_rtsp_get_command_response() "
                        "failed: !!!\r\n"));
    std::vector<std::string> m = server.Methods();
    // One GET and two SETs, the refused one included. The call made before the session was open
    // adds nothing.
    EXPECT_EQ(3, std::count(m.begin(), m.end(), "SET_PARAMETER") +
                     std::count(m.begin(), m.end(), "GET_PARAMETER"));
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

TEST(RtspHandler, ServerRequestsDuringPlaybackAreAnswered) {
  rtsppeer::RtspServer server;
  server.SetSdp(Sdp(AmrSection(0)));
  server.SetRequestAfterPlay("OPTIONS * RTSP/1.0\r\nCSeq: 77\r\n\r\n");
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  // The answer goes back on the connection (the server records it as a request).
  auto answered = [&] {
    for (const std::string& r : server.Requests())
      if (r.rfind("RTSP/1.0 200 OK\r\nCSeq: 77\r\n", 0) == 0) return true;
    return false;
  };
  RunInKernel([&] {
    TASK_ASSERT(ASSERT_EQ(1u, Open(server)));
    EXPECT_EQ(3u, Frames(3).size());
    // The answer need not be out when the third frame is, so further calls give it time and stop
    // as soon as it is seen.
    for (int i = 0; i < 20 && !answered(); ++i) {
      frame_info_t f = {};
      svx_rtsphandler_getframe(&f);
    }
    EXPECT_TRUE(answered());
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

TEST(RtspHandler, FailedSessionsReportNoStreamsAndLeaveNothingOpen) {
  struct Case {
    const char* what;
    const char* method;
    int status;  // 0: never answered
    bool badUrl;
  };
  // The SETUP refused with 461 is expected to end without streams, unlike the TCP-only server
  // above, which accepts the interleaved attempt that follows.
  const Case cases[] = {
      {"DESCRIBE refused", "DESCRIBE", 404, false},
      {"SETUP refused", "SETUP", 461, false},
      {"PLAY refused", "PLAY", 454, false},
      {"DESCRIBE never answered", "DESCRIBE", 0, false},
      {"a URL with a host name", nullptr, 0, true},
  };
  // One power-on: the data service serves one session after the other.
  rtsppeer::RtspServer servers[std::size(cases)];
  RunInKernel([&] {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.what);
      rtsppeer::RtspServer& server = servers[i];
      server.SetSdp(Sdp(AmrSection(0)));
      if (c.method != nullptr) server.SetStatus(c.method, c.status);
      OMX_U32 flags = 0;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
      // Asked before each session as well, so a case that left its session behind is caught at the
      // start of the next. The call itself returns 0 either way; the lack of a session shows in
      // the flags.
      EXPECT_EQ(0, svx_rtsphandler_getcontentsupportinfo(&flags, &a, &v));
      EXPECT_EQ(SVX_MP_CONTENT_FILE_PARSING_ERROR, flags);  // no session
      OMX_U32 count = 99;
      stream_info_t** t = nullptr;
      std::string url = c.badUrl ? "rtsp://localhost/clip" : server.Url();
      // A failed session also returns 0. The stream count of 0 is what tells the caller.
      EXPECT_EQ(0, svx_rtsphandler_selectplay(url.c_str(), &count, &t));
      EXPECT_EQ(0u, count);
      EXPECT_EQ(0, svx_rtsphandler_getcontentsupportinfo(&flags, &a, &v));
      EXPECT_EQ(SVX_MP_CONTENT_FILE_PARSING_ERROR, flags);
      EXPECT_EQ(0, tcpip::OpenSockets());
      frame_info_t f = {};
      svx_rtsphandler_getframe(&f);
      // Without a session getframe reports the end at once and with no bytes, so a reading loop
      // stops instead of waiting.
      EXPECT_EQ(1u, f.end_of_stream);
      EXPECT_EQ(0u, f.num_bytes);
      // Closing with no session open is allowed and succeeds.
      EXPECT_EQ(0, svx_rtsphandler_close());
    }
    // A good session after the failed ones.
    rtsppeer::RtspServer good;
    good.SetSdp(Sdp(AmrSection(0)));
    EXPECT_EQ(1u, Open(good));
    svx_rtsphandler_close();
    harness::EndRun();
  });
}

// ---- Payload formats one by one ------------------------------------------------------------

struct PayloadCase {
  const char* what;
  const char* media;
  const char* encoding;
  Bytes payload;
  int marker;
  bool accepted;
  std::vector<Bytes> units;  // when accepted
};

Bytes Repeat(uint8_t v, size_t n) { return Bytes(n, v); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// In LATM a length is a sum of bytes that ends with the first one below 255: 0xFF, 0x01 is 256. In
// EVRC the second byte is the frame count less one, followed by a rate in each half byte: 0x41 is
// a full-rate frame of 22 bytes and an eighth-rate one of 2, and each comes out behind its rate. A
// full-rate frame fills 171 of its 176 bits, so the low five bits of its last byte must be 0: 0x20
// passes, 0x21 does not.
TEST(RtspPayload, EachFormatTakesItsPacketsApartAndRefusesMalformedOnes) {
  // The AMR rows begin with a mode request byte (0xF0), then one header per frame, then the
  // speech. In 0xBC the top bit says another header follows and the type is 7, 31 bytes; 0x04 is
  // the last header, type 0, 12 bytes. Each frame comes out behind its own header with the top bit
  // cleared: 0x3C and 0x04. The wideband row works alike, with 60 bytes for type 8.
  const PayloadCase cases[] = {
      {"AAC generic: headers skipped",
       "audio",
       "mpeg4-generic",
       {0x00, 0x10, 0x00, 0x18, 0xAA, 0xBB},
       1,
       true,
       {{0xAA, 0xBB}}},
      {"AAC generic without the marker",
       "audio",
       "mpeg4-generic",
       {0x00, 0x10, 0x00, 0x18, 0xAA},
       0,
       false,
       {}},
      {"AAC generic header length 0", "audio", "mpeg4-generic", {0x00, 0x00, 0xAA}, 1, false, {}},
      {"AAC generic header length 256",
       "audio",
       "mpeg4-generic",
       Cat({{0x01, 0x00}, Repeat(0, 40)}),
       1,
       false,
       {}},
      {"LATM: lengths removed, elements joined",
       "audio",
       "MP4A-LATM",
       {0x02, 0xA1, 0xA2, 0x01, 0xB1},
       1,
       true,
       {{0xA1, 0xA2, 0xB1}}},
      {"LATM: a run of 255",
       "audio",
       "MP4A-LATM",
       Cat({{0xFF, 0x01}, Repeat(7, 256)}),
       1,
       true,
       {Repeat(7, 256)}},
      {"LATM: lengths that do not add up", "audio", "MP4A-LATM", {0x05, 0xA1, 0xA2}, 1, false, {}},
      {"AMR-WB: two frames of mode 8",
       "audio",
       "AMR-WB",
       Cat({{0xF0, 0xC4, 0x44}, Repeat(1, 60), Repeat(2, 60)}),
       1,
       true,
       {Cat({{0x44}, Repeat(1, 60)}), Cat({{0x44}, Repeat(2, 60)})}},
      {"AMR: frames of two modes, each its own size",
       "audio",
       "AMR",
       Cat({{0xF0, 0xBC, 0x04}, Repeat(1, 31), Repeat(2, 12)}),
       1,
       true,
       {Cat({{0x3C}, Repeat(1, 31)}), Cat({{0x04}, Repeat(2, 12)})}},
      {"AMR: no-data frame", "audio", "AMR", {0xF0, 0x7C}, 1, true, {{0x7C}}},
      {"AMR: cut short", "audio", "AMR", Cat({{0xF0, 0x3C}, Repeat(1, 30)}), 1, false, {}},
      {"AMR: reserved frame type",
       "audio",
       "AMR",
       Cat({{0xF0, 0x5C}, Repeat(1, 31)}),
       1,
       false,
       {}},
      {"MP3: header removed", "audio", "MPA", {0, 0, 0, 0, 0xFF, 0xFB}, 1, true, {{0xFF, 0xFB}}},
      {"MP3: fragment offset set", "audio", "MPA", {0, 0, 0, 4, 0xFF, 0xFB}, 1, false, {}},
      {"EVRC: a full and an eighth-rate frame",
       "audio",
       "EVRC",
       Cat({{0x00, 0x01, 0x41}, Repeat(0x20, 22), {0x05, 0x06}}),
       1,
       true,
       {Cat({{0x04}, Repeat(0x20, 22)}), {0x01, 0x05, 0x06}}},
      {"EVRC: blank frame", "audio", "EVRC", {0x00, 0x00, 0x00}, 1, true, {{0x00}}},
      {"EVRC: first byte not 0", "audio", "EVRC", {0x01, 0x00, 0x00}, 1, false, {}},
      {"EVRC: count byte 32", "audio", "EVRC", {0x00, 0x20, 0x00}, 1, false, {}},
      {"EVRC: quarter rate",
       "audio",
       "EVRC",
       Cat({{0x00, 0x00, 0x20}, Repeat(0, 5)}),
       1,
       false,
       {}},
      {"EVRC: full rate with low bits set",
       "audio",
       "EVRC",
       Cat({{0x00, 0x00, 0x40}, Repeat(0x21, 22)}),
       1,
       false,
       {}},
      {"unknown audio: as it is", "audio", "L16", {1, 2, 3}, 1, true, {{1, 2, 3}}},
      {"data stream named like audio: as it is",
       "application",
       "AMR",
       {0xF0, 0x3C, 1, 2},
       1,
       true,
       {{0xF0, 0x3C, 1, 2}}},
      {"video stream named like audio: as it is",
       "video",
       "MPA",
       {0, 0, 0, 0, 0xFF},
       1,
       true,
       {{0, 0, 0, 0, 0xFF}}},
      {"H.263: start code put back",
       "video",
       "H263-1998",
       {0x04, 0x00, 0x80, 0x02, 0x08},
       1,
       true,
       {{0x00, 0x00, 0x80, 0x02, 0x08}}},
      {"H.263: continuation", "video", "H263-1998", {0x00, 0x00, 0x55}, 1, true, {{0x55}}},
      {"H.264: fragment with the reserved bit", "video", "H264", {0x7C, 0xA5, 0x01}, 1, false, {}},
      {"H.264: aggregation that runs past its end",
       "video",
       "H264",
       {0x18, 0x00, 0x09, 0x41, 0x01},
       1,
       false,
       {}},
      {"a frame beyond 1500 bytes", "audio", "L16", Repeat(1, 1501), 1, false, {}},
  };
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    vclient_stream_t sdp = {};
    std::snprintf(sdp.media, sizeof sdp.media, "%s", c.media);
    std::snprintf(sdp.encoding, sizeof sdp.encoding, "%s", c.encoding);
    sdp.channels = 1;
    // A new stream for each case, filled in by the describe call, so no state passes from one
    // payload to the next.
    svx_rtsp_stream_t s;
    svx_rtsp_describe_stream(&sdp, &s);
    svx_rtsp_frame_t f;
    bool ok = svx_rtsp_depacketise(&s, c.payload.data(), (OMX_U32)c.payload.size(), c.marker, &f);
    EXPECT_EQ(c.accepted, ok);
    // A refused payload has no units to read, and a wrongly accepted one has already been
    // reported.
    if (!ok || !c.accepted) continue;
    std::vector<Bytes> units;
    // The units lie end to end in f.data, and `at` moves on by the length of the unit just read.
    // For the AMR row of two modes the lengths are 32 and 13, so the second unit starts at 32.
    for (OMX_U32 i = 0, at = 0; i < f.units; at += f.unit_len[i++])
      units.push_back(Bytes(f.data + at, f.data + at + f.unit_len[i]));
    EXPECT_EQ(c.units, units);
  }
}

// The piece type depends on what came before: a packet starts a picture if the last one ended it,
// and the marker ends it. The steps of a case therefore share one stream and must run in order.
TEST(RtspPayload, PicturesSplitOverPacketsComeAsFirstMiddleAndLastPieces) {
  struct Step {
    Bytes payload;
    int marker;
    OMX_U8 type;
    OMX_U32 key;
  };
  struct Case {
    const char* encoding;
    std::vector<Step> steps;
  };
  // The key flag comes from the picture header. After 0xB6 the top two bits give the coding type:
  // 0x10 has 00, intra, and 0x50 has 01, predicted. In the H.263 header bit 0x02 of the fifth byte
  // marks an inter picture: 0x08 is intra, 0x0A is not. Later pieces have no header and report 0,
  // even within an intra picture.
  const Case cases[] = {
      // An intra VOP in three packets, then a predicted one in one.
      {"MP4V-ES",
       {{{0, 0, 1, 0xB6, 0x10, 0x01}, 0, SVX_PACKET_FIRST, 1},
        {{0x02, 0x03}, 0, 0, 0},
        {{0x04}, 1, SVX_PACKET_LAST, 0},
        {{0, 0, 1, 0xB6, 0x50, 0x05}, 1, SVX_PACKET_COMPLETE, 0}}},
      // An H.263 picture in two packets (the second continues it), then an
      // inter picture whole.
      {"H263-1998",
       {{{0x04, 0x00, 0x80, 0x02, 0x08, 0x11}, 0, SVX_PACKET_FIRST, 1},
        {{0x00, 0x00, 0x22}, 1, SVX_PACKET_LAST, 0},
        {{0x04, 0x00, 0x80, 0x02, 0x0A, 0x33}, 1, SVX_PACKET_COMPLETE, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    vclient_stream_t sdp = {};
    std::snprintf(sdp.media, sizeof sdp.media, "video");
    std::snprintf(sdp.encoding, sizeof sdp.encoding, "%s", c.encoding);
    svx_rtsp_stream_t s;
    svx_rtsp_describe_stream(&sdp, &s);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& st = c.steps[i];
      svx_rtsp_frame_t f;
      // Stops the test on a refusal, since the later steps build on the state this one leaves.
      ASSERT_TRUE(
          svx_rtsp_depacketise(&s, st.payload.data(), (OMX_U32)st.payload.size(), st.marker, &f));
      EXPECT_EQ(st.type, f.packet_type);
      EXPECT_EQ(st.key, f.key);
    }
  }
}

TEST(RtspPayload, DecoderConfigurationsFromTheDescription) {
  // LATM: the AudioSpecificConfig begins at bit 15 of the StreamMuxConfig
  // (AAC LC, 44.1 kHz, two channels).
  const uint8_t smc[] = {0x40, 0x00, 0x24, 0x20};
  uint8_t asc[8] = {};
  // The configuration does not start on a byte boundary, so it is shifted into place: the 16 bits
  // from bit 15 on are 0001 0010 0001 0000, which gives 0x12, 0x10 and the length 2.
  EXPECT_EQ(2u, svx_rtsp_latm_config(smc, sizeof smc, asc, sizeof asc));
  EXPECT_EQ(0x12, asc[0]);
  EXPECT_EQ(0x10, asc[1]);
  const uint8_t v1[] = {0xC0, 0x00, 0x24, 0x20};  // audioMuxVersion 1: not read
  EXPECT_EQ(0u, svx_rtsp_latm_config(v1, sizeof v1, asc, sizeof asc));
  // The sampling rate is the RTP clock's, except for MPEG audio's 90 kHz clock.
  for (auto [name, clock, rate] : {std::tuple<const char*, uint32_t, OMX_U32>{"AMR", 8000, 8000},
                                   {"mpeg4-generic", 44100, 44100},
                                   {"MPA", 90000, 0}}) {
    vclient_stream_t sdp = {};
    std::snprintf(sdp.media, sizeof sdp.media, "audio");
    std::snprintf(sdp.encoding, sizeof sdp.encoding, "%s", name);
    sdp.clock_rate = clock;
    sdp.channels = 1;
    svx_rtsp_stream_t st;
    svx_rtsp_describe_stream(&sdp, &st);
    // For MPA the 90 kHz clock times the packets and says nothing about the sound, so the rate is
    // reported as 0, not known.
    EXPECT_EQ(rate, st.info.rate_or_height) << name;
  }
  // H.264 sizes from the sequence parameter set: frame and field coding.
  struct Size {
    // With field coding a map unit is 32 lines high: 20 units wide and 8 high give 20 * 16 = 320
    // by 8 * 32 = 256.
    uint32_t mbs, units;
    bool frames;
    OMX_U32 w, h;
  };
  for (const Size& z :
       {Size{11, 9, true, 176, 144}, Size{20, 8, false, 320, 256}, Size{22, 18, true, 352, 288}}) {
    std::string sprop = Base64(Sps(z.mbs, z.units, z.frames));
    uint8_t cfg[256];
    OMX_U32 w = 0, h = 0, profile = 0;
    // More than the four bytes of a start code, so the parameter set itself was written as well.
    EXPECT_GT(svx_rtsp_h264_config(sprop.c_str(), cfg, sizeof cfg, &w, &h, &profile), 4u);
    EXPECT_EQ(z.w, w);
    EXPECT_EQ(z.h, h);
    EXPECT_EQ(66u, profile);
  }
}

// A high-profile sequence parameter set of 176 x 144 whose first scaling
// list starts with the delta code `code` and then keeps the scale (code 0)
// to its end.
Bytes HighSpsWithScalingDelta(uint32_t code) {
  Bytes out;
  int bits = 0;
  // Appends the low n bits of v, highest first, and starts a new zero byte whenever the last one
  // is full. With n = 0 it writes nothing.
  auto u = [&](uint64_t v, int n) {
    while (n-- > 0) {
      if (bits % 8 == 0) out.push_back(0);
      if ((v >> n) & 1) out.back() |= (uint8_t)(0x80 >> (bits % 8));
      ++bits;
    }
  };
  // Exp-Golomb code: v + 1 in binary behind as many zeros as it has bits after the first. 0 is
  // written as 1, and 8 as 000 1001. The 64-bit type keeps v + 1 from wrapping for codes near
  // 2^32.
  auto ue = [&](uint64_t v) {
    uint64_t x = v + 1;
    int len = 0;
    while ((x >> len) > 1) ++len;
    u(0, len);
    u(x, len + 1);
  };
  u(0x67, 8);
  u(100, 8);  // high profile
  u(0, 8);
  u(30, 8);
  ue(0);     // seq_parameter_set_id
  ue(1);     // chroma_format_idc 4:2:0
  ue(0);     // bit_depth_luma_minus8
  ue(0);     // bit_depth_chroma_minus8
  u(0, 1);   // qpprime_y_zero_transform_bypass
  u(1, 1);   // seq_scaling_matrix_present
  u(1, 1);   // list 0 present
  ue(code);  // its first delta_scale
  for (int j = 1; j < 16; ++j) ue(0);
  // With 4:2:0 chroma there are eight lists. The other seven are flagged absent, one bit each.
  for (int i = 1; i < 8; ++i) u(0, 1);
  ue(0);  // log2_max_frame_num_minus4
  ue(0);  // pic_order_cnt_type
  // Present because the order count type above is 0; another type would need other fields here.
  ue(0);
  ue(1);
  u(0, 1);
  ue(10);  // 11 macroblocks wide
  ue(8);   // 9 map units high
  // Frame coding, so a map unit is one macroblock row and 9 of them make 144 lines.
  u(1, 1);
  u(1, 1);
  u(0, 1);
  u(0, 1);
  // The stop bit that ends the set. The zero bits left in the last byte are its padding.
  u(1, 1);
  return out;
}

TEST(RtspPayload, SequenceParameterSetWithADeltaScaleOutOfRangeLeavesTheSizeUnread) {
  // delta_scale is -128 to 127 (codes up to 254, and 256); the set is still
  // handed on as configuration, only its size is not taken from it. A code
  // near 2^32 once overflowed the scale's sum.
  struct Case {
    uint32_t code;
    OMX_U32 w, h;
  };
  // Odd codes stand for positive deltas, (code + 1) / 2, and even ones for negative, -code / 2. So
  // 254 is -127 and 256 is -128, both in range, while 255 is 128 and 257 is 129, just outside.
  // That is why a refused code lies between two accepted ones.
  for (const Case& c :
       {Case{0, 176, 144}, Case{1, 176, 144}, Case{254, 176, 144}, Case{256, 176, 144},
        Case{255, 0, 0}, Case{257, 0, 0}, Case{0xFFFFFFFDu, 0, 0}, Case{0xFFFFFFFEu, 0, 0}}) {
    SCOPED_TRACE(c.code);
    std::string sprop = Base64(HighSpsWithScalingDelta(c.code)) + "," + Base64(kPps);
    uint8_t cfg[256];
    OMX_U32 w = 0, h = 0, profile = 0;
    // Two start codes take 8 bytes, so more than that is expected even where the size stays 0 x 0:
    // the configuration is handed on whether or not the size could be read.
    EXPECT_GT(svx_rtsp_h264_config(sprop.c_str(), cfg, sizeof cfg, &w, &h, &profile), 8u);
    EXPECT_EQ(c.w, w);
    EXPECT_EQ(c.h, h);
  }
}

}  // namespace rtsptest
