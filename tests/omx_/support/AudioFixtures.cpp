// Audio fixtures and measures of the codec glue's tests (AudioFixtures.h).
#include "AudioFixtures.h"

#include <gtest/gtest.h>
#include <vo-amrwbenc/enc_if.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "HostTools.h"

namespace audiofix {

// Makes audio for tests and measures what decoders give back. The sox and ffmpeg helpers put their
// files in a temporary directory and go through one shared step that runs the tool and reads its
// output file; plain PCM, MIDI and AMR-WB are computed in process. The frame splitters and the
// ADIF builder work on bytes alone. A tool that is missing or exits with an error records a test
// failure without stopping the test, and the helper then returns an empty or default result, so
// callers must cope with one.
hosttools::CmdResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
  std::string path = hosttools::FindTool(tool);
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool(tool);
    return {};
  }
  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  return hosttools::RunArgs(argv);
}

namespace {

// Serves decoding as well as encoding. `args` must already name `out` as the tool's output,
// because only that file is read back; what the tool prints appears only in the failure message.
Bytes Encode(const std::string& tool, const std::vector<std::string>& args,
             const std::string& out) {
  hosttools::CmdResult r = RunTool(tool, args);
  if (r.status != 0) {
    ADD_FAILURE() << tool << " failed: " << r.out;
    return {};
  }
  return hosttools::ReadHostFile(out);
}

// Runs of spaces give no empty words. There is no quoting, so a single option value cannot contain
// a space: "-e ima-adpcm" becomes two arguments.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    if (j > i) w.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return w;
}

}  // namespace

Bytes SinePcm(int rate, int hz, size_t samples) {
  Bytes b(samples * 2);
  for (size_t i = 0; i < samples; ++i) {
    // 8192 is a quarter of 32768. At 8000 Hz a 1000 Hz sine peaks at sample 2, where 8192 is
    // 0x2000 and is stored as 00 20, low byte first on any host.
    const auto v = int16_t(8192 * std::sin(2 * M_PI * hz * double(i) / rate));
    b[i * 2] = uint8_t(v & 0xFF);
    b[i * 2 + 1] = uint8_t((v >> 8) & 0xFF);
  }
  return b;
}

Bytes SoxSine(const std::string& type, int rate, int channels, double seconds, int hz,
              const std::string& opts) {
  hosttools::TempDir dir("audiofix");
  std::string out = dir.Path("out." + type);
  // -D turns dither off and -R makes sox's random numbers repeat, so the same arguments give the
  // same samples. sox applies format options to the file named after them, which is why `opts`
  // must come before the output name.
  std::vector<std::string> args = {
      "-D", "-R", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels)};
  for (const std::string& w : Words(opts)) args.push_back(w);
  std::vector<std::string> tail = {
      "-t", type, out, "synth", std::to_string(seconds), "sine", std::to_string(hz), "vol", "0.5"};
  args.insert(args.end(), tail.begin(), tail.end());
  return Encode("sox", args, out);
}

Bytes FfmpegAacSine(int rate, int channels, double seconds, int hz, int kbps) {
  hosttools::TempDir dir("audiofix");
  std::string out = dir.Path("out.aac");
  char src[128];
  // ffmpeg's sine source is mono; the -ac option below spreads it over the channels asked for, so
  // each carries the same tone. The bitexact flags keep the output free of encoder version marks.
  std::snprintf(src, sizeof src, "sine=frequency=%d:sample_rate=%d:duration=%g", hz, rate, seconds);
  return Encode("ffmpeg",
                {"-v",
                 "error",
                 "-nostdin",
                 "-f",
                 "lavfi",
                 "-i",
                 src,
                 "-ac",
                 std::to_string(channels),
                 "-c:a",
                 "aac",
                 "-b:a",
                 std::to_string(kbps) + "k",
                 "-fflags",
                 "+bitexact",
                 "-flags",
                 "+bitexact",
                 "-f",
                 "adts",
                 out},
                out);
}

Bytes FfmpegAacTones(int rate, const std::vector<int>& hz, double seconds) {
  hosttools::TempDir dir("audiofix");
  std::string out = dir.Path("out.aac");
  const size_t n = hz.size();
  std::vector<std::string> args = {"-v", "error", "-nostdin"};
  std::string graph;
  for (size_t i = 0; i < n; ++i) {
    char src[128];
    std::snprintf(src, sizeof src, "sine=frequency=%d:sample_rate=%d:duration=%g", hz[i], rate,
                  seconds);
    args.insert(args.end(), {"-f", "lavfi", "-i", src});
    // Input labels are collected in channel order ahead of the filter that reads them: two tones
    // give "[0][1]join=inputs=2:channel_layout=stereo".
    graph += "[" + std::to_string(i) + "]";
  }
  // Every count other than 1 and 2 is labelled 5.1, so the join only matches its layout when six
  // tones are given.
  const char* layout = n == 1 ? "mono" : n == 2 ? "stereo" : "5.1";
  graph += "join=inputs=" + std::to_string(n) + ":channel_layout=" + layout;
  args.insert(args.end(),
              {"-filter_complex", graph, "-c:a", "aac", "-b:a", std::to_string(64 * n) + "k",
               "-fflags", "+bitexact", "-flags", "+bitexact", "-f", "adts", out});
  return Encode("ffmpeg", args, out);
}

std::vector<int16_t> SoxDecode(const Bytes& file, const std::string& type) {
  hosttools::TempDir dir("audiofix");
  std::string in = dir.Path("in." + type), out = dir.Path("out.raw");
  hosttools::WriteHostFile(in, file);
  // "s16" is headerless output in the host's byte order, so the bytes can be copied straight into
  // samples. If sox fails, the result is an empty vector.
  Bytes raw = Encode("sox", {"-D", "-t", type, in, "-t", "s16", out}, out);
  std::vector<int16_t> pcm(raw.size() / 2);
  std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
  return pcm;
}

std::vector<int16_t> FfmpegDecode(const Bytes& file, const std::string& type) {
  hosttools::TempDir dir("audiofix");
  std::string in = dir.Path("in." + type), out = dir.Path("out.raw");
  hosttools::WriteHostFile(in, file);
  Bytes raw =
      Encode("ffmpeg",
             {"-v", "error", "-nostdin", "-i", in, "-f", "s16le", "-c:a", "pcm_s16le", out}, out);
  // The samples were written little-endian, so this plain copy relies on a little-endian host. An
  // odd last byte would be dropped by the division.
  std::vector<int16_t> pcm(raw.size() / 2);
  std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
  return pcm;
}

AudioProbe FfprobeAudio(const Bytes& file, const std::string& type) {
  hosttools::TempDir dir("audiofix");
  std::string in = dir.Path("in." + type);
  hosttools::WriteHostFile(in, file);
  AudioProbe probe;
  std::string path = hosttools::FindTool("ffprobe");
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffprobe");
    return probe;
  }
  // Run directly rather than through Encode, since the answer is on the tool's output and not in a
  // file. Counting packets makes ffprobe read the whole stream; without -count_packets there would
  // be no nb_read_packets value.
  hosttools::CmdResult r = hosttools::RunArgs(
      {path, "-v", "error", "-count_packets", "-select_streams", "a:0", "-show_entries",
       "stream=codec_name,profile,sample_rate,channels,nb_read_packets", "-of",
       "default=noprint_wrappers=1", in});
  if (r.status != 0) {
    ADD_FAILURE() << "ffprobe failed: " << r.out;
    return probe;
  }
  size_t at = 0;
  // Takes one key=value line per turn. A last line without a newline still counts, and keys that
  // ffprobe leaves out keep the defaults of AudioProbe.
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    const std::string line = r.out.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "codec_name") probe.codec = value;
    if (key == "profile") probe.profile = value;
    if (key == "sample_rate") probe.rate = std::atoi(value.c_str());
    if (key == "channels") probe.channels = std::atoi(value.c_str());
    if (key == "nb_read_packets") probe.packets = std::atoi(value.c_str());
  }
  return probe;
}

double ToneShare(const std::vector<int16_t>& pcm, int channels, int ch, int rate, int hz,
                 size_t skip) {
  // Goertzel's recurrence finds the strength of one frequency with two state values instead of a
  // whole transform. It resolves about rate/n Hz, so the longer the input, the more exactly `hz`
  // must match the tone.
  double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0, energy = 0;
  size_t n = 0;
  // `skip` counts samples per channel, not array entries: for channel 1 of stereo with skip 10,
  // reading starts at index 21 and moves by 2.
  for (size_t i = skip * channels + ch; i < pcm.size(); i += channels, ++n) {
    double x = pcm[i];
    energy += x * x;
    double s = x + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Silence or an input shorter than the skip gives 0 and avoids a division by zero.
  if (n == 0 || energy == 0) return 0;
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;  // |X(hz)|^2
  // A pure sine of amplitude A over n samples has power (A*n/2)^2 and energy n*A^2/2, so the
  // factor 2 brings its share to 1.
  return 2 * power / (n * energy);
}

std::vector<Bytes> SplitMp3Frames(const Bytes& f) {
  // Bit rates in kbit/s, by version (MPEG-1, then MPEG-2 and 2.5 together), layer and header
  // index. The sample rates below are indexed by the raw version field, whose value 1 is reserved.
  static const int kBr[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const int kSr[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  std::vector<Bytes> frames;
  size_t pos = 0;
  while (pos + 4 <= f.size()) {
    // A header starts with 11 set bits. On a mismatch the search moves one byte, so tags or junk
    // before and between frames are passed over.
    if (f[pos] != 0xFF || (f[pos + 1] & 0xE0) != 0xE0) {
      ++pos;
      continue;
    }
    // The layer field counts backwards: 1 means Layer III, 3 means Layer I, and the reserved 0
    // becomes 4, which is rejected below.
    int id = (f[pos + 1] >> 3) & 3, layer = 4 - ((f[pos + 1] >> 1) & 3);
    int bri = f[pos + 2] >> 4, sri = (f[pos + 2] >> 2) & 3, pad = (f[pos + 2] >> 1) & 1;
    // Reserved values and the free-format rate 0 have no computable length. Rejecting them here
    // also keeps the table indexes in range and the divisor below nonzero.
    if (id == 1 || layer == 4 || bri == 0 || bri == 15 || sri == 3) {
      ++pos;
      continue;
    }
    int br = kBr[id == 3 ? 0 : 1][layer - 1][bri] * 1000, sr = kSr[id][sri];
    size_t len = layer == 1 ? (12 * br / sr + pad) * 4
                            : (size_t)(br * (layer == 3 && id != 3 ? 72 : 144) / sr + pad);
    if (pos + len > f.size()) break;
    frames.emplace_back(f.begin() + pos, f.begin() + pos + len);
    pos += len;
  }
  return frames;
}

std::vector<Bytes> SplitAdtsFrames(const Bytes& f) {
  std::vector<Bytes> frames;
  size_t pos = 0;
  // Unlike the MP3 splitter, this one does not search for a header: it stops at the first byte
  // that does not start a frame.
  while (pos + 7 <= f.size() && f[pos] == 0xFF && (f[pos + 1] & 0xF0) == 0xF0) {
    // The 13-bit length spans three bytes and includes the header. Bytes 3 to 5 of 80 2E 7F give
    // 0x2E * 8 + 3 = 371. A length below 7 ends the loop, since a length of 0 would never advance.
    size_t len = ((f[pos + 3] & 3u) << 11) | (f[pos + 4] << 3) | (f[pos + 5] >> 5);
    if (len < 7 || pos + len > f.size()) break;
    frames.emplace_back(f.begin() + pos, f.begin() + pos + len);
    pos += len;
  }
  return frames;
}

Bytes AdifFromAdts(const Bytes& adts, uint32_t bitrate, size_t* headerBytes) {
  std::vector<Bytes> frames = SplitAdtsFrames(adts);
  if (frames.empty()) return {};
  const Bytes& h = frames[0];
  // The first frame's header speaks for the whole stream. The channel count is split over two
  // bytes: with h[2] = 0x50 and h[3] = 0x80, the rate index is 4 (44100 Hz) and the count is 2.
  unsigned rateIndex = (h[2] >> 2) & 15, channels = (h[2] & 1) << 2 | h[3] >> 6;
  Bytes out;
  uint64_t acc = 0;
  int bits = 0;
  // Appends the low n bits of v, highest first. `acc` and `bits` hold the unfinished byte between
  // calls, so the order of the calls below is the header's layout.
  auto put = [&](uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc = acc << 1 | ((v >> i) & 1);
      if (++bits == 8) {
        out.push_back((unsigned char)acc);
        acc = 0;
        bits = 0;
      }
    }
  };
  for (char c : std::string("ADIF")) put((unsigned char)c, 8);
  put(0, 1);  // no copyright id
  put(0, 2);  // original/copy, home
  put(1, 1);  // variable rate: no buffer fullness
  put(bitrate, 23);
  put(0, 4);  // one program element
  put(0, 4);  // its instance tag
  put(1, 2);  // AAC LC
  put(rateIndex, 4);
  put(1, 4);                      // one front element
  put(0, 4);                      // side
  put(0, 4);                      // back
  put(0, 2);                      // LFE
  put(0, 3);                      // data elements
  put(0, 4);                      // coupling elements
  put(0, 3);                      // no mixdowns
  put(channels == 2 ? 1 : 0, 1);  // a channel pair or a single channel
  put(0, 4);                      // its tag
  // The comment length must start on a byte boundary. The fields so far take 102 bits, so 2 bits
  // of padding make 13 bytes, and the header ends at 14.
  if (bits != 0) put(0, 8 - bits);
  put(0, 8);  // no comment
  if (headerBytes != nullptr) *headerBytes = out.size();
  for (const Bytes& f : frames) {
    // A set low bit means no checksum and a 7-byte header; otherwise two checksum bytes follow it.
    size_t head = (f[1] & 1) ? 7 : 9;
    out.insert(out.end(), f.begin() + (long)head, f.end());
  }
  return out;
}

Bytes SmfOneNote(int key, int ms) {
  // 480 ticks last 500 ms, so 250 ms gives 240 ticks. No tempo event is written, which leaves
  // MIDI's default of 120 beats a minute in force.
  const uint32_t ticks = (uint32_t)ms * 480 / 500;
  Bytes vlq;
  for (uint32_t v = ticks;; v >>= 7) {
    // Built from the last byte to the first; all but the last carry the continuation bit. 240
    // ticks give 0x70, then 0x81 in front of it: 81 70. Zero still gives one byte.
    vlq.insert(vlq.begin(), (unsigned char)((v & 0x7F) | (vlq.empty() ? 0 : 0x80)));
    if (v < 0x80) break;
  }
  Bytes track = {0x00, 0x90, (unsigned char)key, 100};  // note on at 0
  track.insert(track.end(), vlq.begin(), vlq.end());
  const unsigned char k = (unsigned char)key;
  const Bytes tail = {0x80, k, 0, 0x00, 0xFF, 0x2F, 0x00};  // note off, end of track
  track.insert(track.end(), tail.begin(), tail.end());
  Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  // The big-endian track length can only be written once the track is complete.
  for (int i = 3; i >= 0; --i) f.push_back((unsigned char)(track.size() >> (8 * i)));
  f.insert(f.end(), track.begin(), track.end());
  return f;
}

std::vector<Bytes> AmrWbSineFrames(int frames, int hz) {
  // One encoder serves all frames because it carries state from each frame to the next.
  void* enc = E_IF_init();
  std::vector<Bytes> out;
  for (int f = 0; f < frames; ++f) {
    int16_t pcm[320];
    // 320 samples are 20 ms at 16 kHz. The phase runs on from f * 320, so there is no jump where
    // frames meet.
    for (int i = 0; i < 320; ++i)
      pcm[i] = (int16_t)(8000 * std::sin(2 * M_PI * hz * (f * 320 + i) / 16000.0));
    unsigned char buf[128];
    const int n = E_IF_encode(enc, 8, pcm, buf, 0);
    out.emplace_back(buf, buf + n);
  }
  E_IF_exit(enc);
  return out;
}

}  // namespace audiofix
