// MP3 and AAC files played to PCM through the media framework against
// libavcodec decoding the same files in this process.
//
// The files: 20 seconds of pink noise and a chord, 44.1 kHz stereo, made by
// sox with lame (MP3, 128 kbit/s) and by ffmpeg's AAC-LC encoder (ADTS,
// 128 kbit/s) when the program starts.
// - Ours: the media framework's file handler for the format reads the file
//   frame by frame from memory (a "buffer://" locator), and its decoder
//   module (the codec table the decoder component drives) turns each frame
//   into 16-bit interleaved PCM, as the decoder component does.
// - The peer: libavcodec's parser cuts the same bytes into packets and its
//   decoder decodes them; its planar float samples are written as the same
//   16-bit interleaved PCM.
// One iteration plays the whole file. The figures are the real-time
// factors (decode time / audio duration) and their ratio ours / libavcodec,
// from the medians of the repetitions.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstdint>
#include <cstdio>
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
                   bool headerFromFirstFrame, std::vector<int16_t>& pcm) {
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
    samples += t->framesize(h, &st);
  }
  t->close(h, &st);
  t->module_close();
  hd.close();
  return samples;
}

// libavcodec: parser and decoder; the samples made per channel, or -1.
long long PlayPeer(const Bytes& file, AVCodecID id, std::vector<int16_t>& pcm) {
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
      // Planar float to 16-bit interleaved, as ours gives it.
      for (int c = 0; c < ch; c++) {
        const float* s = reinterpret_cast<const float*>(frame->extended_data[c]);
        for (int i = 0; i < n; i++) {
          float v = s[i] * 32768.0f;
          v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
          pcm[(size_t)i * ch + c] = (int16_t)v;
        }
      }
      samples += n;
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
void BM_LibavcodecMp3(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayPeer(gMp3, AV_CODEC_ID_MP3, pcm);
  Count(state, n);
}
void BM_LibavcodecAac(benchmark::State& state) {
  std::vector<int16_t> pcm(16384);
  long long n = 0;
  for (auto _ : state) n = PlayPeer(gAac, AV_CODEC_ID_AAC, pcm);
  Count(state, n);
}

FigureReporter* gReporter = nullptr;

void BenchTask(unsigned long, void*) {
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
  for (auto* b : {benchmark::RegisterBenchmark("MP3/ours", BM_OursMp3),
                  benchmark::RegisterBenchmark("MP3/libavcodec", BM_LibavcodecMp3),
                  benchmark::RegisterBenchmark("AAC/ours", BM_OursAac),
                  benchmark::RegisterBenchmark("AAC/libavcodec", BM_LibavcodecAac)})
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 0);
  std::printf("\nreal-time factor (decode time / %.0f s of audio), medians of %zu repetitions\n",
              kSeconds, reporter.Count("MP3/ours/real_time"));
  for (const char* f : {"MP3", "AAC"}) {
    const double ours = reporter.Ns(std::string(f) + "/ours") / 1e3 / kSeconds,
                 peer = reporter.Ns(std::string(f) + "/libavcodec") / 1e3 / kSeconds;
    if (ours > 0 && peer > 0)
      std::printf("  %s: ours %.4f, libavcodec %.4f, ratio %.2f\n", f, ours, peer, ours / peer);
  }
  benchmark::Shutdown();
  return 0;
}
