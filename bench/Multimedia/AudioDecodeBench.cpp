// MP3 and AAC files played to PCM through the media framework against the
// very library its decoder kit runs on, called directly in this process:
// the figures are the kit's overhead over the library.
//
// The files: 20 seconds of pink noise and a chord, 44.1 kHz stereo, made by
// sox with lame (MP3, 128 kbit/s) and by ffmpeg's AAC-LC encoder (ADTS,
// 128 kbit/s) when the program starts.
// - Ours: the media framework's file handler for the format reads the file
//   frame by frame from memory (a "buffer://" locator), and its decoder
//   module (the codec table the decoder component drives) turns each frame
//   into 16-bit interleaved PCM through the decoder kit, as the decoder
//   component does. The MP3 kit runs libmpg123, the AAC kit libavcodec's
//   AAC decoder.
// - The library directly: libmpg123 with the kit's settings (no gapless
//   trimming, 16-bit output) fed the whole file at once and read to its
//   end; libavcodec's parser cutting the same bytes into packets and its
//   decoder decoding them, the planar float samples written as 16-bit
//   interleaved PCM rounded to the nearest step, as the kit writes them.
// Before the run both sides play each file once and must give the same
// PCM, sample for sample, or the program stops. One iteration plays the
// whole file. The figures are the real-time factors (decode time / audio
// duration) and their ratio kit / library, from the medians of the
// repetitions.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <mpg123.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "HostTools.h"
#include "codec_module.h"
#include "kernel/Kernel.h"
#include "svx_aachandler.h"
#include "svx_mp3handler.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr double kSeconds = 20.0;
constexpr int kRate = 44100;

Bytes Make(const std::vector<std::string>& argv, const std::string& out) {
  const hosttools::CmdResult r = hosttools::RunArgs(argv);
  if (r.status != 0) {
    std::fprintf(stderr, "%s failed: %s\n", argv[0].c_str(), r.out.c_str());
    return {};
  }
  return hosttools::ReadHostFile(out);
}

Bytes gMp3, gAac;

void MakeFiles() {
  hosttools::TempDir dir("audiobench");
  const std::string sox = hosttools::FindTool("sox"), ffmpeg = hosttools::FindTool("ffmpeg");
  if (!sox.empty())
    gMp3 = Make({sox, "-n", "-r", "44100", "-c", "2", "-C", "128", dir.Path("a.mp3"), "synth", "20",
                 "pinknoise", "sine", "440", "sine", "660", "vol", "0.3"},
                dir.Path("a.mp3"));
  if (!ffmpeg.empty())
    gAac = Make({ffmpeg,
                 "-v",
                 "error",
                 "-nostdin",
                 "-f",
                 "lavfi",
                 "-i",
                 "anoisesrc=d=20:c=pink:r=44100:a=0.2",
                 "-f",
                 "lavfi",
                 "-i",
                 "sine=frequency=440:sample_rate=44100:duration=20",
                 "-filter_complex",
                 "[0][1]amix=inputs=2,pan=stereo|c0=c0|c1=c0",
                 "-c:a",
                 "aac",
                 "-b:a",
                 "128k",
                 "-f",
                 "adts",
                 dir.Path("a.aac")},
                dir.Path("a.aac"));
}

std::string Locator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

// The media framework: handler frames into the decoder module; the PCM
// samples made (per channel), or -1.
struct Handler {
  OMX_S32 (*selectplay)(const char*, OMX_U32*, stream_info_t***);
  OMX_S32 (*getframe)(frame_info_t*);
  OMX_S32 (*close)();
};
const Handler kMp3Handler = {svx_mp3handler_selectplay, svx_mp3handler_getframe,
                             svx_mp3handler_close};
const Handler kAacHandler = {svx_aachandler_selectplay, svx_aachandler_getframe,
                             svx_aachandler_close};

long long PlayOurs(const Bytes& file, const Handler& hd, const audio_dec_func_table_t* t,
                   bool headerFromFirstFrame, std::vector<int16_t>& pcm,
                   std::vector<int16_t>* all = nullptr) {
  const std::string loc = Locator(file);
  if (hd.selectplay(loc.c_str(), nullptr, nullptr) != 0) return -1;
  codec_status_t st = 0;
  t->module_open();
  void* h = t->open(&st);
  long long samples = 0;
  bool first = true;
  for (;;) {
    frame_info_t f{};
    if (hd.getframe(&f) != 0 || f.end_of_stream) break;
    if (first && headerFromFirstFrame) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)f.num_bytes);
      t->header(h, f.data, &st);
    }
    first = false;
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)f.num_bytes);
    t->frame(h, f.data, pcm.data(), &st);
    if (st != CODEC_SUCCESS) continue;
    const int n = t->framesize(h, &st);
    samples += n;
    if (all != nullptr)
      all->insert(all->end(), pcm.begin(), pcm.begin() + (ptrdiff_t)n * t->numchannels(h, &st));
  }
  t->close(h, &st);
  t->module_close();
  hd.close();
  return samples;
}

// A float sample as 16 bits, clipped and rounded to the nearest step (ties
// to even), in the form a compiler keeps in vector registers: adding
// 1.5 * 2^23 leaves the rounded value in the low bits of the mantissa.
inline int16_t ToPcm16(float v) {
  float x = v * 32768.0f;
  x = x < -32768.0f ? -32768.0f : x;
  x = x > 32767.0f ? 32767.0f : x;
  const float t = x + 12582912.0f;
  uint32_t bits;
  std::memcpy(&bits, &t, sizeof bits);
  return (int16_t)(int32_t)(bits - 0x4B400000u);
}

// libmpg123 directly, with the kit's settings; the samples made per
// channel, or -1.
long long PlayMpg123(const Bytes& file, std::vector<int16_t>& pcm,
                     std::vector<int16_t>* all = nullptr) {
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (mh == nullptr) return -1;
  mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_format_none(mh);
  mpg123_format(mh, kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long long samples = -1;
  int channels = 2;
  if (mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, file.data(), file.size()) == MPG123_OK) {
    samples = 0;
    for (;;) {
      size_t done = 0;
      const int r = mpg123_read(mh, pcm.data(), pcm.size() * 2, &done);
      const long long n = (long long)(done / 2 / (size_t)channels);
      samples += n;
      if (all != nullptr) all->insert(all->end(), pcm.begin(), pcm.begin() + (ptrdiff_t)done / 2);
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int enc = 0;
        mpg123_getformat(mh, &rate, &channels, &enc);
        continue;
      }
      if (r == MPG123_OK) continue;
      if (r != MPG123_NEED_MORE && r != MPG123_DONE) samples = -1;
      break;
    }
  }
  mpg123_delete(mh);
  return samples;
}

// libavcodec: parser and decoder; the samples made per channel, or -1.
long long PlayPeer(const Bytes& file, AVCodecID id, std::vector<int16_t>& pcm,
                   std::vector<int16_t>* all = nullptr) {
  const AVCodec* codec = avcodec_find_decoder(id);
  AVCodecParserContext* parser = av_parser_init(id);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (codec == nullptr || parser == nullptr || ctx == nullptr ||
      avcodec_open2(ctx, codec, nullptr) < 0)
    return -1;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  long long samples = 0;
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) == 0) {
      const int n = frame->nb_samples, ch = frame->ch_layout.nb_channels;
      if ((size_t)n * ch > pcm.size()) pcm.resize((size_t)n * ch);
      // Planar float to 16-bit interleaved, as the kit gives it.
      for (int c = 0; c < ch; c++) {
        const float* s = reinterpret_cast<const float*>(frame->extended_data[c]);
        for (int i = 0; i < n; i++) pcm[(size_t)i * ch + c] = ToPcm16(s[i]);
      }
      samples += n;
      if (all != nullptr) all->insert(all->end(), pcm.begin(), pcm.begin() + (ptrdiff_t)n * ch);
    }
  };
  const uint8_t* data = file.data();
  int left = (int)file.size();
  while (left > 0) {
    const int used = av_parser_parse2(parser, ctx, &pkt->data, &pkt->size, data, left,
                                      AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used < 0) break;
    data += used;
    left -= used;
    if (pkt->size > 0 && avcodec_send_packet(ctx, pkt) == 0) drain();
  }
  avcodec_send_packet(ctx, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  av_parser_close(parser);
  return samples;
}

void Count(benchmark::State& state, long long samples) {
  if (samples <= 0) return state.SkipWithError("nothing was decoded");
  state.counters["seconds"] = (double)samples / kRate;
}

void BM_OursMp3(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayOurs(gMp3, kMp3Handler, get_mp3_dec_func_table(), false, pcm);
  Count(state, n);
}
void BM_OursAac(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayOurs(gAac, kAacHandler, get_aac_dec_func_table(), true, pcm);
  Count(state, n);
}
void BM_Mpg123(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayMpg123(gMp3, pcm);
  Count(state, n);
}
void BM_LibavcodecAac(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayPeer(gAac, AV_CODEC_ID_AAC, pcm);
  Count(state, n);
}

// Both sides' PCM of each file, before the run: true when it is the same.
bool SamePcm() {
  std::vector<int16_t> pcm(16384), kitMp3, libMp3, kitAac, libAac;
  const long long a = PlayOurs(gMp3, kMp3Handler, get_mp3_dec_func_table(), false, pcm, &kitMp3);
  const long long b = PlayMpg123(gMp3, pcm, &libMp3);
  const long long c = PlayOurs(gAac, kAacHandler, get_aac_dec_func_table(), true, pcm, &kitAac);
  const long long d = PlayPeer(gAac, AV_CODEC_ID_AAC, pcm, &libAac);
  const auto report = [](const char* what, long long kit, long long lib,
                         const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
    size_t differ = 0;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) differ += x[i] != y[i];
    std::printf("%s: kit %lld samples a channel, library %lld; %zu of %zu samples differ\n", what,
                kit, lib, differ, x.size());
    return kit > 0 && kit == lib && x == y;
  };
  const bool mp3 = report("MP3", a, b, kitMp3, libMp3);
  const bool aac = report("AAC", c, d, kitAac, libAac);
  return mp3 && aac;
}

FigureReporter* gReporter = nullptr;

void BenchTask(unsigned long, void*) {
  if (!SamePcm()) {
    std::fprintf(stderr, "audio bench: the kit's PCM differs from the library's\n");
    KnStop(KN_STOP_POWER_OFF, "PCM differs");
    return;
  }
  benchmark::RunSpecifiedBenchmarks(gReporter);
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MakeFiles();
  if (gMp3.empty() || gAac.empty()) {
    std::fprintf(stderr, "audio bench: the files could not be made (sox with lame, ffmpeg)\n");
    return 1;
  }
  for (auto* b : {benchmark::RegisterBenchmark("MP3/kit", BM_OursMp3),
                  benchmark::RegisterBenchmark("MP3/libmpg123", BM_Mpg123),
                  benchmark::RegisterBenchmark("AAC/kit", BM_OursAac),
                  benchmark::RegisterBenchmark("AAC/libavcodec", BM_LibavcodecAac)})
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 0);
  std::printf(
      "\nreal-time factor (decode time / %.0f s of audio), medians of %zu repetitions; the kit "
      "over the library it runs on, called directly (its overhead), the same PCM\n",
      kSeconds, reporter.Count("MP3/kit/real_time"));
  const char* const kRows[][3] = {{"MP3", "MP3/kit", "MP3/libmpg123"},
                                  {"AAC", "AAC/kit", "AAC/libavcodec"}};
  for (const auto& row : kRows) {
    // Unit: milliseconds per iteration (the whole file).
    const double kit = reporter.Ns(row[1]), lib = reporter.Ns(row[2]);
    if (kit > 0 && lib > 0)
      std::printf("  %s: kit %.2f ms (%.5f), %s %.2f ms (%.5f), ratio %.2f\n", row[0], kit,
                  kit / 1e3 / kSeconds, row[2] + 4, lib, lib / 1e3 / kSeconds, kit / lib);
  }
  benchmark::Shutdown();
  return 0;
}
