// Tests of the decoder modules over the DSP, the polyphonic ringer and the
// WMA decoder kit, through their tables: AMR-NB frames sent to the DSP in
// one packet and counted back by the 160-sample blocks it returns; AMR-WB
// frames made by an outside encoder decoded to what opencore-amr's own
// decoder makes of them, and a frame cut short refused; the ringer's
// silence while it gives no PCM and its end of stream; the WMA wave-format
// record choosing the codec version by its codec-data size, and the
// records refused.
#include <opencore-amrnb/interf_enc.h>
#include <opencore-amrwb/dec_if.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "Harness.h"
#include "MediaTest.h"
#include "chipkit/KitSerial.h"
#include "codec_module.h"
#include "dsp/DspKit.h"
#include "kernel/Kernel.h"
#include "poly.h"

namespace {

using audiofix::Bytes;

std::vector<int16_t> Sine(int rate, int hz, int samples) {
  std::vector<int16_t> s((size_t)samples);
  for (int i = 0; i < samples; ++i)
    s[(size_t)i] = (int16_t)(8000 * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

bool HasTrace(const std::string& part) {
  for (const std::string& l : KitSerialLines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// 12.2 kbit/s AMR-NB frames of a sine, 32 bytes each with the header byte.
Bytes AmrNbPacket(int frames) {
  void* enc = Encoder_Interface_init(0);
  const std::vector<int16_t> pcm = Sine(8000, 500, frames * 160);
  Bytes out;
  for (int f = 0; f < frames; ++f) {
    UInt8 buf[64];
    const int n = Encoder_Interface_Encode(enc, MR122, pcm.data() + f * 160, buf, 0);
    out.insert(out.end(), buf, buf + n);
  }
  Encoder_Interface_exit(enc);
  return out;
}

TEST(AmrDspDecoderModule, ThreeFramesAtOnceAreNinetySixBytesAndFourHundredEightySamples) {
  RunInKernel([] {
    DspKitReset();
    const audio_dec_func_table_t* t = get_amr_dsp_dec_func_table();
    EXPECT_STREQ("GSM AMR Decoder", t->text_info());
    codec_status_t st = 0xFF;
    EXPECT_EQ(1, t->module_open());
    void* h = t->open(&st);
    TASK_ASSERT(ASSERT_EQ(CODEC_SUCCESS, st));
    EXPECT_EQ(reinterpret_cast<void*>(0x123ABCD), h);
    EXPECT_EQ(32, t->maxbytes(h, &st));
    EXPECT_EQ(8000, t->samplingfrequency(h, &st));
    EXPECT_EQ(1, t->numchannels(h, &st));
    std::vector<int16_t> out(4096);
    t->property(h, CODEC_PROP_OUTPUT_SIZE, (int)out.size() * 2);
    const Bytes packet = AmrNbPacket(3);
    ASSERT_EQ(96u, packet.size());
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)packet.size());
    EXPECT_EQ(0, t->frame(h, packet.data(), nullptr, &st));
    EXPECT_EQ(CODEC_FAILED, st);  // no output buffer
    EXPECT_EQ(96, t->frame(h, packet.data(), out.data(), &st));
    EXPECT_EQ(CODEC_SUCCESS, st);
    EXPECT_EQ(480, t->framesize(h, &st));
    // Bytes that are no AMR frame: nothing goes to the DSP and nothing is
    // consumed, reported as no output.
    const Bytes junk(40, 0x00);
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)junk.size());
    EXPECT_EQ(0, t->frame(h, junk.data(), out.data(), &st));
    EXPECT_EQ(CODEC_NO_OUTPUT, st);
    EXPECT_EQ(0, t->frame(nullptr, packet.data(), out.data(), &st));
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    t->close(h, &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    t->close(h, &st);
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);  // closed already
    t->module_close();
  });
}

TEST(AmrWbDspDecoderModule, FramesDecodeAsOpencoreDecodesThemAndAShortFrameIsRefused) {
  const std::vector<Bytes> frames = audiofix::AmrWbSineFrames(40, 700);
  ASSERT_EQ(61u, frames[0].size());
  std::vector<int16_t> reference;
  void* ref = D_IF_init();
  for (const Bytes& f : frames) {
    int16_t pcm[320];
    D_IF_decode(ref, f.data(), pcm, 0);
    reference.insert(reference.end(), pcm, pcm + 320);
  }
  D_IF_exit(ref);
  RunInKernel([&] {
    DspKitReset();
    const audio_dec_func_table_t* t = get_amrwb_dsp_dec_func_table();
    EXPECT_STREQ("AMR-WB DSP Decoder", t->text_info());
    codec_status_t st = 0xFF;
    t->module_open();
    t->property(nullptr, CODEC_PROP_PARAMETER, 8);  // before open, as the component does
    void* h = t->open(&st);
    TASK_ASSERT(ASSERT_EQ(CODEC_SUCCESS, st));
    EXPECT_EQ(61, t->maxbytes(h, &st));
    EXPECT_EQ(16000, t->samplingfrequency(h, &st));
    std::vector<int16_t> pcm, out(640);
    for (const Bytes& f : frames) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)f.size());
      ASSERT_EQ(61, t->frame(h, f.data(), out.data(), &st));
      ASSERT_EQ(CODEC_SUCCESS, st);
      const int n = t->framesize(h, &st);
      pcm.insert(pcm.end(), out.begin(), out.begin() + n);
    }
    // The DSP answers a frame later: all but the last frames are back.
    ASSERT_GE(pcm.size(), reference.size() - 640);
    EXPECT_EQ(std::vector<int16_t>(reference.begin(), reference.begin() + (long)pcm.size()), pcm);
    t->property(h, CODEC_PROP_INPUT_BYTES, 30);  // a 61-byte frame with 30 bytes given
    EXPECT_EQ(0, t->frame(h, frames[0].data(), out.data(), &st));
    EXPECT_EQ(CODEC_FAILED, st);
    t->property(h, CODEC_PROP_INPUT_BYTES, 61);
    EXPECT_EQ(0, t->frame(h, nullptr, out.data(), &st));
    EXPECT_EQ(CODEC_FAILED, st);
    t->close(h, &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    t->module_close();
    const std::vector<std::string> calls = DspKitCalls();
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "open 0xD002 0x0"));
  });
}

TEST(PolyDecoderModule, SilenceWhileNoPcmComesThenTheNoteAndEndOfStream) {
  const Bytes midi = audiofix::SmfOneNote(69, 400);
  RunInKernel([&] {
    DspKitReset();
    TASK_ASSERT(ASSERT_EQ(1, POLY_Run()));
    const audio_dec_func_table_t* t = get_poly_dec_func_table();
    EXPECT_STREQ("Poly Ringer Decoder", t->text_info());
    codec_status_t st = 0xFF;
    t->module_open();
    void* h = t->open(&st);
    TASK_ASSERT(ASSERT_EQ(CODEC_SUCCESS, st));
    EXPECT_EQ(22050, t->samplingfrequency(h, &st));
    EXPECT_EQ(1, t->numchannels(h, &st));
    std::vector<int16_t> out(8192);
    t->property(h, CODEC_PROP_OUTPUT_SIZE, (int)out.size() * 2);
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)midi.size());
    EXPECT_EQ((int)midi.size(), t->maxbytes(h, &st));
    std::vector<int16_t> pcm;
    EXPECT_EQ(0, t->frame(h, midi.data(), out.data(), &st));  // the melody stays the caller's
    ASSERT_EQ(CODEC_SUCCESS, st);
    pcm.insert(pcm.end(), out.begin(), out.begin() + t->framesize(h, &st));
    // Paused, the ringer gives no PCM: after 1000 ticks the output is
    // silence of the output buffer's size.
    POLY_PostMsg(POLY_MSG_PAUSE, 1, 0, 0, 0, nullptr);
    OSTASK_Sleep(50);
    Int16 drain[4000];
    Poly_GetPCMData(drain, sizeof drain);  // what came before the pause
    const Ticks_t before = KnGetTicks();
    std::fill(out.begin(), out.end(), 1);
    t->frame(h, midi.data(), out.data(), &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    EXPECT_GE(KnGetTicks() - before, 1000u);
    EXPECT_EQ(8192, t->framesize(h, &st));
    EXPECT_EQ(std::vector<int16_t>(8192, 0), out);
    POLY_PostMsg(POLY_MSG_PAUSE, 0, 0, 0, 0, nullptr);
    int guard = 0;
    for (; guard < 500; ++guard) {
      t->frame(h, midi.data(), out.data(), &st);
      if (st == CODEC_END_OF_STREAM) break;
      ASSERT_EQ(CODEC_SUCCESS, st);
      pcm.insert(pcm.end(), out.begin(), out.begin() + t->framesize(h, &st));
    }
    EXPECT_EQ(CODEC_END_OF_STREAM, st);
    t->frame(h, midi.data(), out.data(), &st);
    EXPECT_EQ(CODEC_END_OF_STREAM, st);  // and so on
    EXPECT_GT(audiofix::ToneShare(pcm, 1, 0, 22050, 440), 0.8);
    t->close(h, &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    t->module_close();
  });
}

// A wave-format record: tag, 2 channels, `rate`, 4000 bytes a second,
// block alignment 743, 16 bits, then `extra` bytes of codec data.
Bytes WaveFormat(OMX_U16 tag, OMX_U32 rate, OMX_U16 extra) {
  Bytes b(18 + extra, 0);
  auto put16 = [&](size_t at, unsigned v) {
    b[at] = (UInt8)v;
    b[at + 1] = (UInt8)(v >> 8);
  };
  put16(0, tag);
  put16(2, 2);
  put16(4, rate & 0xFFFF);
  put16(6, rate >> 16);
  put16(8, 4000);
  put16(12, 743);
  put16(14, 16);
  put16(16, extra);
  return b;
}

TEST(WmaDecoderModule, CodecDataSizeChoosesTheVersionAndOtherRecordsAreRefused) {
  struct Case {
    OMX_U16 tag;
    OMX_U16 extra;
    codec_status_t status;
    int samplesPerFrame;  // at 32000 Hz: 1024 for version 1, 2048 for version 2
    const char* trace;
  };
  const Case cases[] = {
      {0x160, 4, CODEC_SUCCESS, 1024, nullptr},
      {0x161, 10, CODEC_SUCCESS, 2048, nullptr},
      {0x161, 34, CODEC_SUCCESS, 2048, nullptr},
      {0x161, 6, CODEC_FAILED, 0, "Invalid CMP file format!"},
      {0x8201, 10, CODEC_FAILED, 0, "Support only CMP V1 format!"},
  };
  RunInKernel([&] {
    const audio_dec_func_table_t* t = get_WMA_dec_func_table();
    EXPECT_STREQ("WMA decoder", t->text_info());
    for (const Case& c : cases) {
      KitSerialClear();
      codec_status_t st = 0xFF;
      EXPECT_EQ(1, t->module_open());
      void* h = t->open(&st);
      TASK_ASSERT(ASSERT_NE(nullptr, h));
      const Bytes wf = WaveFormat(c.tag, 32000, c.extra);
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)wf.size());
      t->header(h, wf.data(), &st);
      EXPECT_EQ(c.status, st) << c.tag << " " << c.extra;
      if (c.status == CODEC_SUCCESS) {
        EXPECT_EQ(c.samplesPerFrame, t->framesize(h, &st)) << c.extra;
        EXPECT_EQ(2, t->numchannels(h, &st));
        EXPECT_EQ(32000, t->samplingfrequency(h, &st));
        EXPECT_EQ(c.samplesPerFrame * 4, t->property(h, CODEC_PROP_OUTPUT_SIZE, 0));
      }
      if (c.trace != nullptr) {
        EXPECT_TRUE(HasTrace(c.trace)) << c.trace;
      }
      // A record whose codec data runs past the bytes given is not read.
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)wf.size() - 1);
      t->header(h, wf.data(), &st);
      EXPECT_EQ(CODEC_FAILED, st);
      t->close(h, &st);
      EXPECT_EQ(CODEC_SUCCESS, st);
      t->module_close();
    }
    codec_status_t st = 0xFF;
    t->header(nullptr, nullptr, &st);
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
  });
}

}  // namespace
