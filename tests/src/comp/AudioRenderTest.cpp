// Tests of the audio output and the audio renderer over the audio sessions
// and the audio hardware model: the session formats of PCM streams, the
// fifth open refused, AMR buffers checked frame by frame, a full ring that
// waits and then drops, the fill history and the position estimate; the
// renderer's parameters and configurations (mute keeps the volume, the
// reference time needs a session), the MIDI and WAVE commands' first flag,
// the effect engine over mono data and the extraction of a time range.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Other.h"
#include "SVXAudioRecordSession.h"
#include "SVXAudioRender.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "chipkit/KitSerial.h"
#include "kernel/Kernel.h"

namespace audiorender {

using audiofix::Bytes;

// Samples counting up from start, low byte first: Ramp16(2, 256) gives the bytes 0, 1, 1, 1. Past
// 65535 the count wraps, and a reader of signed samples sees values from 32768 up as negative.
Bytes Ramp16(size_t samples, int start = 1) {
  Bytes b(samples * 2);
  for (size_t i = 0; i < samples; ++i) {
    const uint16_t v = uint16_t(int(i) + start);
    b[i * 2] = uint8_t(v);
    b[i * 2 + 1] = uint8_t(v >> 8);
  }
  return b;
}

// Gives back null when the open fails, so callers check it before they look inside, and the caller
// must close the context. EXPECT is used because an ASSERT cannot leave a function that returns a
// value.
svx_audio_play_t* OpenPcm(OMX_U32 rate, OMX_U32 channels, OMX_U8 channel = 4) {
  const svx_audio_open_t o = {channel, 30, rate, channels, 4096, SVX_AUDIO_TAG_PCM};
  svx_audio_play_t* c = nullptr;
  EXPECT_EQ(0, svx_audio_playopen(&o, &c));
  return c;
}

size_t OpenAudioSessions() {
  size_t n = 0;
  for (const SESSION_DB& s : session_list) n += s.handle != 0 && s.pDevice != nullptr ? 1 : 0;
  return n;
}

bool Traced(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(AudioOutput, PcmSessionFormatsFollowRateChannelsAndOutputChannel) {
  struct Case {
    OMX_U32 rate, channels;
    OMX_U8 channel, format;
  };
  // The output channel matters as much as the rate: 8000 Hz mono gives 16 on channel 4, 35 on
  // channel 8 and 73 on channel 3. The two rows that expect 0 have rates without a format.
  const Case cases[] = {
      {8000, 1, 4, 16}, {44100, 1, 4, 23}, {48000, 2, 4, 31}, {32000, 2, 0, 33}, {22050, 2, 8, 48},
      {8000, 1, 8, 35}, {12000, 1, 7, 57}, {44100, 2, 7, 71}, {8000, 1, 3, 73},  {44100, 1, 3, 74},
      {8000, 2, 3, 74}, {7000, 1, 4, 0},   {96000, 2, 8, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.format, svx_audio_pcmformat(c.rate, c.channels, c.channel))
        << c.rate << " Hz, " << c.channels << " ch, channel " << int(c.channel);
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const svx_audio_open_t odd = {4, 30, 7000, 1, 4096, SVX_AUDIO_TAG_PCM};
    // A pointer that is not null beforehand shows that the failed open clears it.
    svx_audio_play_t* c = reinterpret_cast<svx_audio_play_t*>(1);
    EXPECT_EQ(-1, svx_audio_playopen(&odd, &c));
    EXPECT_EQ(nullptr, c);
    // Three channels are played as two; the ring holds a second, at least 192 KB.
    c = OpenPcm(48000, 3);
    TASK_ASSERT(ASSERT_NE(nullptr, c));
    EXPECT_EQ(MEDIA_PCM_16B_STEREO_48K, c->format);
    // A second at 48000 Hz is 48000 * 2 * 2 = 192000 bytes, just under 192 KB (196608), so the
    // minimum wins.
    EXPECT_EQ(SVX_AUDIO_PCM_RING_MIN, c->ringSize);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(c->ring) % 8);
    EXPECT_EQ(4800u, c->frameSize);  // 25 ms
    svx_audio_playclose(c);
    // 44.1 kHz for a Bluetooth mono headset is converted to 8 kHz mono.
    c = OpenPcm(44100, 1, AUDIO_CHNL_BT_MONO);
    TASK_ASSERT(ASSERT_NE(nullptr, c));
    EXPECT_EQ(MEDIA_PCM_16B_MONO_8K_QSRC_VPU, c->format);
    EXPECT_NE(nullptr, c->qsrc);
    Bytes pcm(8820);
    for (size_t i = 0; i < 4410; ++i) {
      const int16_t v = int16_t(std::lround(9000 * std::sin(2 * M_PI * 500 * double(i) / 44100)));
      pcm[2 * i] = uint8_t(v);
      pcm[2 * i + 1] = uint8_t(uint16_t(v) >> 8);
    }
    // The result counts the bytes taken in, not the fewer bytes the converter puts in the ring:
    // 4410 * 8000 / 44100 = 800 samples, or 1600 bytes.
    EXPECT_EQ(8820u, svx_audio_playwritebuffer(c, const_cast<OMX_U8*>(pcm.data()), 8820));
    EXPECT_NEAR(1600.0, double(c->indexW), 200.0);  // 4410 samples became about 800
    svx_audio_playclose(c);
    OMX_Deinit();
  });
}

TEST(AudioOutput, AFifthOpenFailsAndLeavesNoAudioSessionOpen) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // One context on each device: the Bluetooth stereo stream (PCM while a
    // headset is selected), the ringer, the VPU, the codec's DSP.
    Audio_SelectBts(1);
    const svx_audio_open_t kinds[4] = {
        {AUDIO_CHNL_BT_STEREO, 30, 44100, 2, 4096, SVX_AUDIO_TAG_PCM},
        {4, 30, 0, 0, 128, SVX_AUDIO_TAG_MIDI},
        {4, 30, 7, 1, 128, SVX_AUDIO_TAG_AMR},
        {4, 30, 0, 0, 128, SVX_AUDIO_TAG_MP3}};
    std::vector<svx_audio_play_t*> open;
    for (const svx_audio_open_t& k : kinds) {
      svx_audio_play_t* c = nullptr;
      EXPECT_EQ(0, svx_audio_playopen(&k, &c)) << k.tag << " " << int(k.channel);
      open.push_back(c);
    }
    for (svx_audio_play_t* c : open) TASK_ASSERT(ASSERT_NE(nullptr, c));
    EXPECT_EQ(4u, svx_audio_playcount());
    // Counted with four contexts open, so the refused fifth must give back whatever session it had
    // begun.
    const size_t sessions = OpenAudioSessions();
    const svx_audio_open_t o = {4, 30, 0, 0, 128, SVX_AUDIO_TAG_WAVE};
    svx_audio_play_t* fifth = nullptr;
    EXPECT_EQ(-1, svx_audio_playopen(&o, &fifth));
    EXPECT_EQ(nullptr, fifth);
    EXPECT_EQ(sessions, OpenAudioSessions());
    for (svx_audio_play_t* c : open) svx_audio_playclose(c);
    EXPECT_EQ(0u, svx_audio_playcount());
    EXPECT_EQ(0u, OpenAudioSessions());
    for (const SVXAudioSessionSlot& s : svx_audio_sessions) EXPECT_EQ(0u, s.sessionId);
    OMX_Deinit();
  });
}

TEST(AudioOutput, AmrBuffersAreCheckedFrameByFrameAndABadOnePlaysAsNoData) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const svx_audio_open_t o = {4, 30, 7, 1, 128, SVX_AUDIO_TAG_AMR};
    svx_audio_play_t* c = nullptr;
    ASSERT_EQ(0, svx_audio_playopen(&o, &c));
    EXPECT_EQ(SVX_AUDIO_AMR_RING, c->ringSize);
    // Two good frames: 12.2 kbit/s (32 bytes) and SID (6 bytes).
    Bytes good(38, 0x55);
    // The frame type is the header byte shifted right by 3, and bit 2 must be set: 0x3C >> 3 = 7
    // and 0x44 >> 3 = 8. The second header sits at 32, right behind the first frame.
    good[0] = 0x3C;
    good[32] = 0x44;
    EXPECT_EQ(38u, svx_audio_playwritebuffer(c, good.data(), 38));
    EXPECT_EQ(38u, c->indexW);
    struct Bad {
      const char* what;
      Bytes data;
    };
    // The buffer is exactly 1 + 32 bytes, so if the first header were let through, the rest would
    // pass as a good frame. Only the missing bit 2 can make it fail.
    Bytes noDataWithoutBit2(33, 0x55);  // 0x78, then a whole 12.2 kbit/s frame
    noDataWithoutBit2[0] = 0x78;
    noDataWithoutBit2[1] = 0x3C;
    // In the third row the header calls for 32 bytes and 20 are there; in the last two, 0x6C >> 3
    // = 13 and 0xFC >> 3 = 31.
    std::vector<Bad> bad = {{"header without bit 2", Bytes(32, 0x38)},
                            {"no-data header without bit 2", noDataWithoutBit2},
                            {"frame past the end", Bytes(20, 0x3C)},
                            {"unknown type", Bytes(10, 0x6C)},
                            {"type above 15", Bytes(10, 0xFC)}};
    for (Bad& b : bad) {
      const OMX_U32 before = c->indexW;
      svx_audio_playwritebuffer(c, b.data.data(), OMX_U32(b.data.size()));
      // Whatever its length, a bad buffer leaves one byte in the ring, a no-data header. The
      // indexes run on without wrapping and are reduced by ringSize at the access.
      EXPECT_EQ(before + 1, c->indexW) << b.what;
      EXPECT_EQ(0x7C, c->ring[before % c->ringSize]) << b.what;
    }
    // Fill requests take one frame of the header's length each.
    OMX_U8 frame[36];
    svx_audio_fill(c, frame, 36);
    // The good buffer gives 32 and then 6 bytes; from 38 on the five replaced buffers give one
    // byte a request, up to 43.
    EXPECT_EQ(32u, c->indexR);
    EXPECT_EQ(0x3C, frame[0]);
    svx_audio_fill(c, frame, 36);
    EXPECT_EQ(38u, c->indexR);
    svx_audio_fill(c, frame, 36);
    EXPECT_EQ(39u, c->indexR);
    EXPECT_EQ(3u, c->served);  // AMR counts at once
    svx_audio_fill(c, frame, 36);
    svx_audio_fill(c, frame, 36);
    svx_audio_fill(c, frame, 36);
    svx_audio_fill(c, frame, 36);
    EXPECT_EQ(43u, c->indexR);
    svx_audio_fill(c, frame, 36);  // empty: a no-data frame is played
    EXPECT_EQ(0x7C, frame[0]);
    EXPECT_EQ(1u, c->underflows);
    // A byte that is no header keeps the current frame length (32).
    const Bytes odd(32, 0x9C);
    // Put in the ring by hand, since svx_audio_playwritebuffer checks headers and would store a
    // no-data frame instead. indexW moves only after the bytes are there.
    for (OMX_U32 i = 0; i < 32; ++i) c->ring[(c->indexW + i) % c->ringSize] = odd[i];
    c->indexW += 32;
    svx_audio_fill(c, frame, 36);
    EXPECT_EQ(75u, c->indexR);
    svx_audio_playclose(c);
    OMX_Deinit();
  });
}

TEST(AudioOutput, AFullRingWaitsTenSleepsForRoomThenDropsTheBuffer) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    svx_audio_play_t* c = OpenPcm(8000, 1);
    TASK_ASSERT(ASSERT_NE(nullptr, c));
    // Twelve blocks are 12 * 16380 = 196560 bytes, 48 short of the 196608-byte ring. Writing those
    // last 48 would fill it to the brim, and that already has to wait.
    Bytes block(16380, 1);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(16380u, svx_audio_playwritebuffer(c, block.data(), 16380)) << i;
    EXPECT_EQ(196560u, c->indexW);
    const OMX_U32 t0 = OMX_OSAL_GetTime();
    EXPECT_EQ(0u, svx_audio_playwritebuffer(c, block.data(), 48));
    EXPECT_NEAR(200.0, double(OMX_OSAL_GetTime() - t0), 10.0);  // 10 sleeps of 20 ticks
    // 0 and an unchanged indexW: none of the buffer is stored once the wait is over.
    EXPECT_EQ(196560u, c->indexW);
    // A request served frees room for the next write at once.
    OMX_U8 frame[400];
    svx_audio_fill(c, frame, 400);
    EXPECT_EQ(48u, svx_audio_playwritebuffer(c, block.data(), 48));
    // 400 bytes were freed and 48 used. indexW now equals the ring's size and stays so instead of
    // going back to 0.
    EXPECT_EQ(196608u, c->indexW);
    svx_audio_playclose(c);
    OMX_Deinit();
  });
}

TEST(AudioOutput, ServedRequestsCountThreeRequestsLateAndThePositionNeverGoesBack) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    svx_audio_play_t* c = OpenPcm(8000, 1);
    TASK_ASSERT(ASSERT_NE(nullptr, c));
    // One second of sound, 16000 bytes or 40 requests of 400, so the 12 requests below do not run
    // the ring dry.
    Bytes pcm = Ramp16(8000);
    svx_audio_playwritebuffer(c, pcm.data(), OMX_U32(pcm.size()));
    OMX_U32 high = 1, low = 1;
    EXPECT_EQ(0, svx_audio_playgetpos(c, &high, &low));
    EXPECT_EQ(0u, low);
    OMX_U8 frame[400];
    std::vector<OMX_U32> served;
    OMX_U64 last = 0;
    for (int i = 0; i < 12; ++i) {
      svx_audio_fill(c, frame, 400);
      EXPECT_EQ(0, std::memcmp(frame, pcm.data() + 400 * i, 400)) << i;
      served.push_back(c->served);
      // Five looks between two requests let time pass, so the estimate can climb within a served
      // request. It must not pass the end of what was served, 25000 us a request: 225000 at most
      // once 9 are counted.
      for (int k = 0; k < 5; ++k) {
        KnSleep(10);
        ASSERT_EQ(0, svx_audio_playgetpos(c, &high, &low));
        const OMX_U64 us = (OMX_U64(high) << 32) | low;
        EXPECT_GE(us, last) << i << "/" << k;
        EXPECT_LE(us, OMX_U64(c->served) * 25000) << i << "/" << k;
        last = us;
      }
      if (c->served == 1) {
        EXPECT_LE(last, 25000u);
      }
    }
    // A request counts as served when the third one after it comes: the fourth fill brings 1 and
    // the twelfth 9.
    EXPECT_EQ((std::vector<OMX_U32>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), served);
    // A flush forgets what was written and counted.
    svx_audio_flushaudiobuffer(c);
    EXPECT_EQ(0u, c->indexW);
    EXPECT_EQ(0u, c->served);
    EXPECT_EQ(0, svx_audio_playgetpos(c, &high, &low));
    EXPECT_EQ(0u, low);
    // A format without an estimate says so.
    svx_audio_playclose(c);
    const svx_audio_open_t mp3 = {4, 30, 0, 0, 128, SVX_AUDIO_TAG_MP3};
    ASSERT_EQ(0, svx_audio_playopen(&mp3, &c));
    EXPECT_EQ(-1, svx_audio_playgetpos(c, &high, &low));
    svx_audio_playclose(c);
    OMX_Deinit();
  });
}

TEST(AudioOutput, TheBluetoothSenderTakesWholeFramesAndOneFrameAcrossTheWrap) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Audio_SelectBts(1);
    svx_audio_play_t* c = OpenPcm(44100, 2, AUDIO_CHNL_BT_STEREO);
    TASK_ASSERT(ASSERT_NE(nullptr, c));
    EXPECT_EQ(1024u, c->frameSize);
    // Bytes numbered by their place in the stream.
    OMX_U32 written = 0;
    // The numbers go on over the calls through written, captured by reference. 251 does not divide
    // the frame size: 1024 % 251 = 20, so data off by one frame shows different bytes.
    auto write = [&](OMX_U32 n) {
      Bytes b(n);
      for (OMX_U32 i = 0; i < n; ++i) b[i] = uint8_t((written + i) % 251);
      EXPECT_EQ(n, svx_audio_playwritebuffer(c, b.data(), n));
      written += n;
    };
    // from is a place in the stream, not in the ring. The check stops at the first wrong byte so
    // that one shift does not report thousands of failures.
    auto expectStream = [&](const OMX_U8* data, OMX_U32 n, OMX_U32 from) {
      for (OMX_U32 i = 0; i < n; ++i)
        if (data[i] != uint8_t((from + i) % 251)) {
          ADD_FAILURE() << "byte " << from + i;
          return;
        }
    };
    OMX_U8* data = nullptr;
    OMX_U32 n = 7;
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 512, 3);
    EXPECT_EQ(0u, n);  // nothing written yet
    write(5000);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 0, 3);
    EXPECT_EQ(0u, n);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 100, 1);
    EXPECT_EQ(0u, n);  // less than a frame asked of a ring that has not wrapped
    EXPECT_EQ(0u, c->indexR);
    svx_BTS_pcm_audio_fill(c->session + 1, &data, &n, 512, 3);
    EXPECT_EQ(0u, n);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 512, 3);
    EXPECT_EQ(1024u, n);  // 1536 asked, whole frames given
    // Data that lies in one piece is handed out in place, as a pointer into the ring, without a
    // copy.
    EXPECT_EQ(c->ring, data);
    // 51200 bytes asked, 5000 - 1024 = 3976 there: three frames, which leaves 904.
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 512, 100);
    EXPECT_EQ(3072u, n);
    expectStream(data, n, 1024);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 512, 100);
    EXPECT_EQ(0u, n);  // less than a frame left
    // Bring the read position off the frame grid, then near the ring's end.
    OMX_U8 frame[904];
    // The 904 bytes left bring indexR to 5000, which is no multiple of 1024.
    svx_audio_fill(c, frame, 904);
    write(191500);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 1024, 1000);
    // 191500 bytes hold 187 whole frames, 187 * 1024 = 191488, and 5000 + 191488 = 196488.
    EXPECT_EQ(191488u, n);
    EXPECT_EQ(196488u, c->indexR);  // 120 bytes before the end
    write(2000);
    svx_BTS_pcm_audio_fill(c->session, &data, &n, 1024, 4);
    // Of this frame, 120 bytes lie at the ring's end and 904 at its start, so it cannot be one
    // piece of the ring.
    EXPECT_EQ(1024u, n);
    EXPECT_TRUE(data < c->ring || data >= c->ring + c->ringSize);  // copied across the wrap
    expectStream(data, n, 196488);
    EXPECT_EQ(197512u, c->indexR);
    svx_audio_playclose(c);
    OMX_Deinit();
  });
}

// ---- The renderer
// --------------------------------------------------------------------------------

struct Renderer {
  // Its address goes to the component in Make, so a Renderer must stay where it is until End.
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  // Null until Run; End tells by it whether there are states to walk back.
  OMX_BUFFERHEADERTYPE* b = nullptr;

  void Make() {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_renderer"), &log, log.Callbacks())));
  }
  SVXAudioRenderPrivate* Priv() {
    return static_cast<SVXAudioRenderPrivate*>(
        static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  }
  // Hands the error back instead of checking it, as some calls here are meant to be refused.
  OMX_ERRORTYPE SetPcm(OMX_U32 rate, OMX_U32 channels, OMX_U32 port = 0) {
    OMX_AUDIO_PARAM_PCMMODETYPE pcm = {};
    pcm.nSize = sizeof pcm;
    pcm.nPortIndex = port;
    pcm.nChannels = channels;
    pcm.nBitPerSample = 16;
    pcm.nSamplingRate = rate;
    return OMX_SetParameter(h, OMX_IndexParamAudioPcm, &pcm);
  }
  // The buffer is allocated between the two commands because Idle is reached only with it in
  // place. The renderer changes state on its own time, so the state is polled, 5 ticks at a time
  // up to 2000.
  void Run() {
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, SVX_ARENDER_BUFFER));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    OMX_STATETYPE st = OMX_StateInvalid;
    for (int t = 0; t < 2000 && (OMX_GetState(h, &st), st != OMX_StateExecuting); t += 5)
      KnSleep(5);
    ASSERT_EQ(OMX_StateExecuting, st);
  }
  // Hands `data` in with its stamp and waits for the buffer to come back.
  OMX_U32 Empty(const Bytes& data, OMX_TICKS ts, OMX_U32 flags = 0) {
    // The caller keeps data within SVX_ARENDER_BUFFER bytes, the size Run allocated.
    std::memcpy(b->pBuffer, data.data(), data.size());
    b->nOffset = 0;
    b->nFilledLen = OMX_U32(data.size());
    b->nTimeStamp = ts;
    b->nFlags = flags;
    // Counted before the hand-over, or a buffer that came back at once would be waited for in
    // vain.
    const size_t n = log.emptied.size();
    EXPECT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    for (int t = 0; t < 2000 && log.emptied.size() == n; t += 5) KnSleep(5);
    // Read after the wait, since the renderer may have set flags in the header, as the extraction
    // test expects.
    return b->nFlags;
  }
  void End() {
    if (b != nullptr) {
      OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
      OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
      OMX_FreeBuffer(h, 0, b);
    }
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

// Zeroed apart from nSize, so port 0 is chosen and flags are off unless a test sets them.
template <typename T>
T Record() {
  T r{};
  r.nSize = sizeof r;
  return r;
}

TEST(AudioRender, ParametersOpenTheSessionAndMuteKeepsTheVolume) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Audio_Run();  // the audio task starts with the first session and stays
    // Taken after the audio task is running, so what that task keeps does not count as a leak.
    KitCounts before = KitCountsNow();
    Renderer r;
    r.Make();
    auto ref = Record<OMX_TIME_CONFIG_TIMESTAMPTYPE>();
    EXPECT_EQ(OMX_ErrorNotReady,
              OMX_GetConfig(r.h, OMX_IndexConfigTimeCurrentAudioReference, &ref));
    EXPECT_EQ(OMX_ErrorBadPortIndex, r.SetPcm(22050, 2, 1));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(r.h, OMX_IndexParamAudioPcm, nullptr));
    auto amr = Record<OMX_AUDIO_PARAM_AMRTYPE>();
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeUnused;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(r.h, OMX_IndexParamAudioAmr, &amr));
    EXPECT_EQ(0u, svx_audio_playcount());
    // The channel and volume the graph sets first go into the session.
    auto cv = Record<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE>();
    cv.nChannel = AUDIO_CHNL_HEADPHONE;
    cv.sVolume.nValue = 25;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioChannelVolume, &cv));
    EXPECT_EQ(OMX_ErrorNone, r.SetPcm(22050, 2));
    svx_audio_play_t* s = r.Priv()->session;
    TASK_ASSERT(ASSERT_NE(nullptr, s));
    EXPECT_EQ(MEDIA_PCM_16B_STEREO_22K, s->format);
    EXPECT_EQ(25, s->volume);
    // A second format parameter reopens.
    EXPECT_EQ(OMX_ErrorNone, r.SetPcm(8000, 1));
    // The old context was closed: a count of 2 would mean it had been left behind. Its pointer is
    // dead, so s is read again.
    EXPECT_EQ(1u, svx_audio_playcount());
    s = r.Priv()->session;
    EXPECT_EQ(MEDIA_PCM_16B_MONO_8K, s->format);

    auto mute = Record<OMX_AUDIO_CONFIG_MUTETYPE>();
    mute.bMute = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioMute, &mute));
    // Mute acts on the session's volume, while the configuration still reports 25. That kept value
    // is what comes back when the mute ends.
    EXPECT_EQ(0, s->volume);
    auto vol = Record<OMX_AUDIO_CONFIG_VOLUMETYPE>();
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigAudioVolume, &vol));
    EXPECT_EQ(25, vol.sVolume.nValue);
    EXPECT_EQ(40, vol.sVolume.nMax);
    mute.bMute = OMX_FALSE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioMute, &mute));
    EXPECT_EQ(25, s->volume);

    auto eq = Record<OMX_AUDIO_CONFIG_EQUALIZERTYPEZV>();
    eq.bEnable = OMX_TRUE;
    const OMX_S16 levels[5] = {1, -2, 3, -4, 5};
    std::memcpy(eq.bBandLevels, levels, sizeof levels);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioEqualizer, &eq));
    auto eq2 = Record<OMX_AUDIO_CONFIG_EQUALIZERTYPEZV>();
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigAudioEqualizer, &eq2));
    EXPECT_EQ(OMX_TRUE, eq2.bEnable);
    EXPECT_EQ(0, std::memcmp(levels, eq2.bBandLevels, sizeof levels));

    auto fmt = Record<OMX_AUDIO_PARAM_PORTFORMATTYPE>();
    fmt.nIndex = 2;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamAudioPortFormat, &fmt));
    EXPECT_EQ(OMX_AUDIO_CodingMP3, fmt.eEncoding);
    // Index 6 ends the list: a caller counting up from 0 stops at OMX_ErrorNoMore.
    fmt.nIndex = 6;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(r.h, OMX_IndexParamAudioPortFormat, &fmt));
    fmt.eEncoding = OMX_AUDIO_CodingWMA;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(r.h, OMX_IndexParamAudioPortFormat, &fmt));
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigTimeCurrentAudioReference, &ref));
    // A session is open but nothing has been served yet, so the time is 0 instead of an error.
    EXPECT_EQ(0, ref.nTimestamp);

    r.Run();
    // The same call that reopened the session before Run is refused while Executing.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, r.SetPcm(8000, 1));
    r.End();
    EXPECT_EQ(0u, svx_audio_playcount());
    OMX_Deinit();
    ExpectNoLeaks(before);
  });
}

TEST(AudioRender, MidiAndWaveCommandsActOnTheirFirstFlag) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // Checks below search the trace text, so tracing has to be on.
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_GENERAL);
    Renderer r;
    r.Make();
    auto cmd = Record<OMX_AUDIO_CONFIG_MIDICOMMANDTYPE>();
    // Without a session only a start acts.
    cmd.bPause = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioMidiCommand, &cmd));
    EXPECT_EQ(nullptr, r.Priv()->session);
    // A fresh record, or the pause flag would still be set next to the start.
    cmd = Record<OMX_AUDIO_CONFIG_MIDICOMMANDTYPE>();
    cmd.bStart = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioMidiCommand, &cmd));
    TASK_ASSERT(ASSERT_NE(nullptr, r.Priv()->session));
    EXPECT_EQ(MEDIA_MIDI, r.Priv()->session->format);
    // MIDI: a stop comes before a start.
    KitSerialClear();
    // bStart is still set from before, so this command has both flags, and the WAVE command below
    // uses it again.
    cmd.bStop = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioMidiCommand, &cmd));
    EXPECT_FALSE(Traced("svx_audio_playclose:  From MidiP"));
    EXPECT_EQ(MEDIA_MIDI, r.Priv()->session->format);
    // WAVE: a start comes before a stop.
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioWaveCommand, &cmd));
    EXPECT_TRUE(Traced("calls svx_audio_playclose first to avoid conflict"));
    TASK_ASSERT(ASSERT_NE(nullptr, r.Priv()->session));
    EXPECT_EQ(MEDIA_WAV, r.Priv()->session->format);
    cmd = Record<OMX_AUDIO_CONFIG_MIDICOMMANDTYPE>();
    cmd.bReset = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigAudioWaveCommand, &cmd));
    // A WAVE reset closes the context, while the MIDI stop above left it open.
    EXPECT_EQ(nullptr, r.Priv()->session);
    EXPECT_EQ(0u, svx_audio_playcount());
    r.End();
    OMX_Deinit();
  });
}

struct EffectCalls {
  void* in = nullptr;
  void* out = nullptr;
  OMX_S32 channels = 0;
  OMX_S16 length = 0;
  OMX_S32 rate = 0;
  std::vector<int16_t> seen;  // what the engine was given
};
// The engine's functions are plain pointers without an argument for context, so they reach the
// record through this global. It points to a local of the test and is cleared once the renderer is
// gone.
EffectCalls* gFx = nullptr;

// Replaces the whole record: length and rate go back to 0 and seen is emptied. The renderer has to
// call this before FxLength and FxRate, or their values would be lost.
void FxIo(void* in, void* out, OMX_S32 channels) { *gFx = {in, out, channels, 0, 0, {}}; }
void FxLength(OMX_S16 length) { gFx->length = length; }
void FxRate(OMX_S32 rate) { gFx->rate = rate; }
// The engine under test turns every sample's sign; it takes interleaved
// stereo only.
void FxExe() {
  // length is in bytes, so 800 stand for 400 samples. seen is copied before anything is written,
  // so it holds the input even if in and out are the same buffer.
  const int16_t* in = static_cast<const int16_t*>(gFx->in);
  int16_t* out = static_cast<int16_t*>(gFx->out);
  gFx->seen.assign(in, in + gFx->length / 2);
  for (int i = 0; i < gFx->length / 2; ++i) out[i] = int16_t(-in[i]);
}

TEST(AudioRender, MonoPcmRunsThroughTheEffectsAsStereoAndPlaysTheLeftChannel) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    EffectCalls calls;
    gFx = &calls;
    Renderer r;
    r.Make();
    auto fx = Record<OMX_AUDIO_PARAM_R2VSTYPE>();
    fx.Config_IO = FxIo;
    fx.Config_FrameLength = FxLength;
    fx.Config_SamplingRate = FxRate;
    fx.Exe = FxExe;
    EXPECT_EQ(OMX_ErrorNone,
              OMX_SetParameter(r.h, static_cast<OMX_INDEXTYPE>(OMX_IndexParamAudioR2VS), &fx));
    EXPECT_EQ(OMX_ErrorNone, r.SetPcm(16000, 1));
    TASK_ASSERT(r.Run());
    EXPECT_EQ(1u, r.Priv()->effectOn);
    const Bytes pcm = Ramp16(200, 100);
    r.Empty(pcm, 0);
    EXPECT_EQ(1, calls.channels);
    // 200 mono samples become 400 in stereo, 800 bytes, although the engine is told of one
    // channel.
    EXPECT_EQ(800, calls.length);
    EXPECT_EQ(16000, calls.rate);
    TASK_ASSERT(ASSERT_EQ(400u, calls.seen.size()));
    for (size_t i = 0; i < 200; ++i) {
      EXPECT_EQ(int16_t(100 + i), calls.seen[2 * i]) << i;
      EXPECT_EQ(int16_t(100 + i), calls.seen[2 * i + 1]) << i;
    }
    svx_audio_play_t* s = r.Priv()->session;
    TASK_ASSERT(ASSERT_EQ(400u, s->indexW));
    std::vector<int16_t> played(200);
    std::memcpy(played.data(), s->ring, 400);
    // The ring was drained by the device meanwhile, but what went in was
    // the negated left channel.
    for (size_t i = 0; i < 200; ++i) EXPECT_EQ(int16_t(-(100 + int(i))), played[i]) << i;
    r.End();
    gFx = nullptr;
    OMX_Deinit();
  });
}

TEST(AudioRender, ExtractionWritesTheRangeAndMarksTheFirstBufferPastItsEnd) {
  Bytes file;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Renderer r;
    r.Make();
    auto x = Record<OMX_AUDIO_PARAM_PCMEXTRACTTYPE>();
    x.nStartTime = 20000;
    x.nDuration = 40000;
    std::strcpy(x.cFileName, "file:///Media/cut.wav");
    EXPECT_EQ(OMX_ErrorNone,
              OMX_SetParameter(r.h, static_cast<OMX_INDEXTYPE>(OMX_IndexParamAudioPcmExtract), &x));
    auto mp3 = Record<OMX_AUDIO_PARAM_MP3TYPE>();
    // An extraction is set by now, and it takes no coded format such as MP3.
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(r.h, OMX_IndexParamAudioMp3, &mp3));
    EXPECT_EQ(OMX_ErrorNone, r.SetPcm(8000, 1));
    EXPECT_EQ(0u, svx_audio_playcount());  // nothing plays
    TASK_ASSERT(r.Run());
    std::vector<OMX_U32> eos;
    for (int i = 0; i < 5; ++i)
      eos.push_back(r.Empty(Ramp16(160, 1000 * i), OMX_TICKS(20000) * i) & OMX_BUFFERFLAG_EOS);
    // The range ends at 20000 + 40000 = 60000 us. The buffer stamped 60000 is the first to reach
    // that: it comes back with the end of stream and is still written. The one at 80000 is marked
    // too but left out of the file.
    EXPECT_EQ((std::vector<OMX_U32>{0, 0, 0, OMX_BUFFERFLAG_EOS, OMX_BUFFERFLAG_EOS}), eos);
    auto ref = Record<OMX_TIME_CONFIG_TIMESTAMPTYPE>();
    // Not 0 beforehand, so the 0 is the call's own. With an extraction set, the time is answered
    // without a session.
    ref.nTimestamp = 5;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigTimeCurrentAudioReference, &ref));
    EXPECT_EQ(0, ref.nTimestamp);
    r.End();
    file = gluetest::FileBytes("/Media/cut.wav");
    OMX_Deinit();
  });
  // Stamps 20, 40 and 60 ms lie in the range.
  const std::vector<int16_t> got = audiofix::SoxDecode(file, "wav");
  Bytes want;
  // Buffers 0 and 4 are left out; 3 * 160 = 480 samples must match in number and value.
  for (int i = 1; i <= 3; ++i) {
    const Bytes part = Ramp16(160, 1000 * i);
    want.insert(want.end(), part.begin(), part.end());
  }
  std::vector<int16_t> wanted(want.size() / 2);
  std::memcpy(wanted.data(), want.data(), want.size());
  EXPECT_EQ(wanted, got);
}

}  // namespace audiorender
