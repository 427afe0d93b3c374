// Tests of the DSP codec path against the DSP stand-in: the buffer queues'
// limits and order; the AMR-NB decoder, fed frames that opencore-amr's
// encoder made from a sine, giving its 80 ms of silence only once the DSP
// has produced PCM and then the sine; the generic decoder's AMR-WB flow
// with its -1 before PCM; the AAC-LC encoder's refused settings, its first
// frame that only starts the DSP and the coded frames unpacked from the
// DSP's words; and every queue element and kit object given back at close.
#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "Harness.h"
#include "MediaTest.h"
#include "bufqueue.h"
#include "chipkit/KitSerial.h"
#include "dsp_codec.h"

namespace {

using Bytes = std::vector<UInt8>;

std::vector<int16_t> Sine(int rate, int hz, int samples) {
  std::vector<int16_t> s((size_t)samples);
  for (int i = 0; i < samples; ++i)
    s[(size_t)i] = (int16_t)(8000 * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

// 12.2 kbit/s frames (32 bytes each, header byte included) of a sine.
std::vector<Bytes> AmrNbFrames(int hz, int frames) {
  void* enc = Encoder_Interface_init(0);
  const std::vector<int16_t> pcm = Sine(8000, hz, frames * 160);
  std::vector<Bytes> out;
  for (int f = 0; f < frames; ++f) {
    UInt8 buf[64];
    const int n = Encoder_Interface_Encode(enc, MR122, pcm.data() + f * 160, buf, 0);
    out.emplace_back(buf, buf + n);
  }
  Encoder_Interface_exit(enc);
  return out;
}

bool HasTrace(const std::string& part) {
  for (const std::string& l : KitSerialLines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(DspBufQueue, FifteenNodesInOrderAndAFullQueueTakesNothing) {
  for (bool safe : {false, true}) {
    RunInKernel([safe] {
      BufQueue q;
      safe ? safequeue_init(&q) : queue_init(&q);
      int items[16];
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i < BUFQUEUE_NODES ? 1 : 0,
                  safe ? safequeue(&q, &items[i]) : QueueBuf(&q, &items[i]));
      EXPECT_EQ(BUFQUEUE_NODES, getquenelem(&q));
      EXPECT_TRUE(IsQueueFull(&q));
      EXPECT_EQ(&items[0], FirstQueueData(&q));
      for (int i = 0; i < 5; ++i) EXPECT_EQ(&items[i], safe ? safedequeue(&q) : dequeue(&q));
      // The ring wraps: five more fit, then it is full again.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(i < 5 ? 1 : 0, QueueBuf(&q, &items[i]));
      for (int i = 5; i < BUFQUEUE_NODES; ++i) EXPECT_EQ(&items[i], dequeue(&q));
      for (int i = 0; i < 5; ++i) EXPECT_EQ(&items[i], dequeue(&q));
      EXPECT_EQ(nullptr, dequeue(&q));
      EXPECT_EQ(nullptr, FirstQueueData(&q));
      EXPECT_EQ(0, getquenelem(&q));
      EXPECT_EQ(0, QueueBuf(&q, nullptr));
      safe ? safequeue_deinit(&q) : queue_deinit(&q);
    });
  }
}

TEST(DspAmrNb, SilenceComesOnlyWithTheFirstPcmThenTheSine) {
  RunInKernel([] {
    DspKitReset();
    DspKitStart();
    const KitCounts before = KitCountsNow();
    const std::vector<Bytes> frames = AmrNbFrames(440, 60);
    TASK_ASSERT(ASSERT_EQ(0, AMR_NB_Dsp_Dec_Open(128)));
    EXPECT_EQ(AMR_DEC_STATE_OPEN, AMR_NB_Dsp_Dec_State());
    std::vector<int16_t> pcm;
    std::vector<Int16> out(960);
    // Three frames a call, as a 96-byte packet.
    Bytes packet;
    for (int i = 0; i < 3; ++i) packet.insert(packet.end(), frames[i].begin(), frames[i].end());
    EXPECT_EQ(0, AMR_NB_Dsp_Dec_Frame(packet.data(), (int)packet.size(), out.data(), 960, 6));
    EXPECT_EQ(AMR_DEC_STATE_RUNNING, AMR_NB_Dsp_Dec_State());
    EXPECT_EQ(1, Dsp_Dec_WaitTillDone(100));
    for (size_t f = 3; f < frames.size(); f += 3) {
      OSTASK_Sleep(20);
      packet.clear();
      for (size_t i = f; i < f + 3; ++i)
        packet.insert(packet.end(), frames[i].begin(), frames[i].end());
      const int n = AMR_NB_Dsp_Dec_Frame(packet.data(), (int)packet.size(), out.data(), 960, 6);
      EXPECT_EQ(n, AMR_NB_GetFrameSizeInSamples());
      EXPECT_EQ(0, n % AMR_NB_FRAME_SAMPLES);
      pcm.insert(pcm.end(), out.begin(), out.begin() + n);
    }
    for (int i = 0; i < 20; ++i) {  // drain
      OSTASK_Sleep(20);
      const int n = AMR_NB_Dsp_Dec_Frame(nullptr, 0, out.data(), 960, 6);
      pcm.insert(pcm.end(), out.begin(), out.begin() + n);
    }
    EXPECT_EQ(AMR_DEC_STATE_PCM, AMR_NB_Dsp_Dec_State());
    ASSERT_EQ((size_t)(AMR_NB_SILENT_BLOCKS + 60) * AMR_NB_FRAME_SAMPLES, pcm.size());
    for (size_t i = 0; i < AMR_NB_SILENT_BLOCKS * AMR_NB_FRAME_SAMPLES; ++i) ASSERT_EQ(0, pcm[i]);
    std::vector<int16_t> speech(pcm.begin() + 8 * AMR_NB_FRAME_SAMPLES, pcm.end());
    EXPECT_GT(audiofix::ToneShare(speech, 1, 0, 8000, 440), 0.8);
    AMR_NB_Dsp_Dec_Close();
    EXPECT_EQ(AMR_DEC_STATE_CLOSED, AMR_NB_Dsp_Dec_State());
    const std::vector<std::string> calls = DspKitCalls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ((std::vector<std::string>{"open 0xD004 0x0", "ioctl 0xD004 0x101", "hal 9 18",
                                        "ioctl 0xD004 0x10C", "ioctl 0xD004 0x100",
                                        "ioctl 0xD004 0x10F"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 6));
    EXPECT_EQ("close 0xD004 0x0", calls.back());
    EXPECT_EQ("hal 10 18", calls[calls.size() - 2]);
    ExpectNoLeaks(before);
  });
}

TEST(DspAmrNb, OutputBlocksAreBoundedByCapacityAndCount) {
  RunInKernel([] {
    DspKitReset();
    const std::vector<Bytes> frames = AmrNbFrames(300, 6);
    TASK_ASSERT(ASSERT_EQ(0, AMR_NB_Dsp_Dec_Open()));
    Bytes packet;
    for (const Bytes& f : frames) packet.insert(packet.end(), f.begin(), f.end());
    std::vector<Int16> out(2000);
    EXPECT_EQ(0, AMR_NB_Dsp_Dec_Frame(packet.data(), (int)packet.size(), out.data(), 2000, 10));
    OSTASK_Sleep(20);
    EXPECT_EQ(AMR_DEC_STATE_PCM, AMR_NB_Dsp_Dec_State());
    EXPECT_EQ(10, AMR_NB_Dsp_Dec_QueuedOutput());  // 4 silent + 6 decoded
    EXPECT_EQ(2 * AMR_NB_FRAME_SAMPLES, AMR_NB_Dsp_Dec_Frame(nullptr, 0, out.data(), 2000, 2));
    EXPECT_EQ(AMR_NB_FRAME_SAMPLES, AMR_NB_Dsp_Dec_Frame(nullptr, 0, out.data(), 319, 10));
    EXPECT_EQ(0, AMR_NB_Dsp_Dec_Frame(nullptr, 0, out.data(), 159, 10));
    EXPECT_EQ(7 * AMR_NB_FRAME_SAMPLES, AMR_NB_Dsp_Dec_Frame(nullptr, 0, out.data(), 2000, 10));
    AMR_NB_Dsp_Dec_Close();
  });
}

TEST(DspGenericDecoder, AmrWbFramesComeBackAs320SamplesEach) {
  RunInKernel([] {
    DspKitReset();
    DspKitStart();
    const KitCounts before = KitCountsNow();
    EXPECT_EQ(-1, SetDecProperty(31, 12650));
    EXPECT_EQ(0, SetDecProperty(DSP_DEC_PROPERTY_BITRATE, 12650));
    TASK_ASSERT(ASSERT_EQ(0, Dsp_Dec_Open(DSP_DEC_CODEC_AMRWB)));
    int rate = 0, channels = 0, bitRate = 0;
    Dsp_Dec_GetInfo(&rate, &channels, &bitRate);
    EXPECT_EQ(16000, rate);
    EXPECT_EQ(1, channels);
    EXPECT_EQ(12650, bitRate);
    // No-data frames (type 15, one byte), widened to one word per byte.
    const UInt8 word[2] = {0x7C, 0x00};
    std::vector<Int16> out(640);
    EXPECT_EQ(-1, Dsp_Dec_Frame(word, 2, out.data(), 640));  // no PCM yet
    OSTASK_Sleep(10);
    int total = 0;
    for (int i = 0; i < 20; ++i) {
      const int n = Dsp_Dec_Frame(word, 2, out.data(), 640);
      if (n > 0) total += n;
      OSTASK_Sleep(10);
    }
    const int n = Dsp_Dec_Frame(nullptr, 0, out.data(), 640);
    if (n > 0) total += n;
    EXPECT_EQ(21 * 320, total);
    Dsp_Dec_Close();
    ExpectNoLeaks(before);
  });
}

TEST(DspAacEncoder, RefusedSettingsAndTheFirstFrameOnlyStartsTheDsp) {
  RunInKernel([] {
    DspKitReset();
    DspKitStart();
    KitSerialClear();
    const KitCounts before = KitCountsNow();
    DspEncSettings s{16000, 1, 32000, DSP_ENC_INPUT_MIC};
    EXPECT_EQ(-1, Dsp_Enc_Open(DSP_ENC_CODEC_AACLC, &s));
    EXPECT_TRUE(HasTrace("Dsp_Enc_Open: Unsupported Sampling frequency"));
    s = {8000, 1, 32000, DSP_ENC_INPUT_FM};
    EXPECT_EQ(-1, Dsp_Enc_Open(DSP_ENC_CODEC_AACLC, &s));
    ExpectNoLeaks(before);

    s = {8000, 1, 32000, DSP_ENC_INPUT_MIC};
    TASK_ASSERT(ASSERT_EQ(0, Dsp_Enc_Open(DSP_ENC_CODEC_AACLC, &s)));
    const std::vector<int16_t> pcm = Sine(8000, 1000, 1024 * 6);
    std::vector<UInt8> out(DSP_ENC_OUT_BYTES);
    std::vector<int> results;
    // 512-byte pieces: four make the 2048 bytes of one frame.
    for (int piece = 0; piece < 6 * 4; ++piece) {
      results.push_back(Dsp_Enc_Frame(pcm.data() + piece * 256, out.data(), 512));
      OSTASK_Sleep(5);
      if (results.back() > 0) {
        ASSERT_GE(results.back(), 7);
        EXPECT_EQ(0xFF, out[0]);  // ADTS sync
        EXPECT_EQ(0xF1, out[1]);
        const int adtsLen = ((out[3] & 3) << 11) | (out[4] << 3) | (out[5] >> 5);
        EXPECT_EQ(results.back(), adtsLen);
        EXPECT_EQ(11, (out[2] >> 2) & 0x0F);  // 8000 Hz
      }
    }
    EXPECT_TRUE(HasTrace("*** Test AAC Encoder send start succeed"));
    // Coded output from the second full frame on: one a frame.
    for (size_t i = 0; i < results.size(); ++i)
      EXPECT_EQ(i % 4 == 3 && i > 3, results[i] > 0) << "piece " << i;
    Dsp_Enc_Close();
    ExpectNoLeaks(before);
  });
}

// The DSP hands one PCM buffer back after the one that followed it: the
// encoder keeps coding one frame a frame, every element is freed, and the
// queue never fills.
TEST(DspAacEncoder, AnInputReturnedOutOfOrderNeitherStallsNorLeaks) {
  RunInKernel([] {
    DspKitReset();
    DspKitStart();
    KitSerialClear();
    const KitCounts before = KitCountsNow();
    DspEncSettings s{8000, 1, 32000, DSP_ENC_INPUT_MIC};
    TASK_ASSERT(ASSERT_EQ(0, Dsp_Enc_Open(DSP_ENC_CODEC_AACLC, &s)));
    const std::vector<int16_t> pcm = Sine(8000, 1000, 1024 * 12);
    std::vector<UInt8> out(DSP_ENC_OUT_BYTES);
    int coded = 0;
    for (int piece = 0; piece < 12 * 4; ++piece) {
      if (piece == 2) DspKitSwapNextReturns();
      if (Dsp_Enc_Frame(pcm.data() + piece * 256, out.data(), 512) > 0) ++coded;
      OSTASK_Sleep(5);
    }
    EXPECT_TRUE(HasTrace("XXXXX items in Q="));
    EXPECT_FALSE(HasTrace("Queue is Full"));
    EXPECT_EQ(11, coded);
    Dsp_Enc_Close();
    ExpectNoLeaks(before);
  });
}

}  // namespace
