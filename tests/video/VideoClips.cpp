// Test clips of the video codec tests (VideoClips.h).
#include "VideoClips.h"

#include <gtest/gtest.h>

#include <cmath>

namespace videoclips {

namespace {

// Cuts an elementary stream in front of every 00 00 xx yy for which
// `match(xx, yy)` holds (with a zero byte before it kept with the code).
template <typename Match>
std::vector<Bytes> Cut(const Bytes& s, Match match) {
  std::vector<Bytes> pieces;
  size_t start = 0;
  for (size_t i = 1; i + 3 < s.size(); ++i) {
    if (s[i] != 0 || s[i + 1] != 0 || !match(s[i + 2], s[i + 3])) continue;
    const size_t at = s[i - 1] == 0 ? i - 1 : i;
    if (at > start) {
      pieces.emplace_back(s.begin() + long(start), s.begin() + long(at));
      start = at;
    }
    i += 2;
  }
  pieces.emplace_back(s.begin() + long(start), s.end());
  return pieces;
}

}  // namespace

// Runs ffmpeg with `args` (output last) and returns the output file.
Bytes Ffmpeg(const hosttools::TempDir& dir, std::vector<std::string> args, const std::string& out) {
  const std::string path = hosttools::FindTool("ffmpeg");
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffmpeg");
    return {};
  }
  std::vector<std::string> argv = {path, "-v", "error", "-nostdin", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(dir.Path(out));
  const hosttools::CmdResult r = hosttools::RunArgs(argv);
  if (r.status != 0) ADD_FAILURE() << "ffmpeg failed: " << r.out;
  return hosttools::ReadHostFile(dir.Path(out));
}

// A clip of the test pattern, coded by ffmpeg (elementary stream).
Bytes MakeClip(const hosttools::TempDir& dir, const std::string& codec, const std::string& format,
               const std::string& out, const std::string& size) {
  const bool avc = codec.rfind("libx264", 0) == 0;
  std::vector<std::string> a = {"-f",        "lavfi",
                                "-i",        "testsrc=size=" + size + ":rate=15",
                                "-frames:v", std::to_string(kFrames),
                                "-pix_fmt",  "yuv420p",
                                "-c:v",      avc ? "libx264" : codec};
  if (codec == "libx264+b") {  // main profile with B pictures: decoding and display order differ
    for (const char* s :
         {"-profile:v", "main", "-bf", "2", "-g", "5", "-x264-params", "aud=1:b-pyramid=none"})
      a.push_back(s);
  } else if (avc) {
    for (const char* s : {"-profile:v", "baseline", "-bf", "0", "-g", "5", "-x264-params", "aud=1"})
      a.push_back(s);
  } else {
    for (const char* s : {"-g", "5", "-bf", "0"}) a.push_back(s);
  }
  a.push_back("-f");
  a.push_back(format);
  return Ffmpeg(dir, a, out);
}

// ffmpeg's decode of `clip` as semi-planar 4:2:0 frames.
Bytes Reference(const hosttools::TempDir& dir, const std::string& clip) {
  return Ffmpeg(dir, {"-i", dir.Path(clip), "-f", "rawvideo", "-pix_fmt", "nv12"}, "ref.yuv");
}

// Cuts a clip into the access units a container would hand over.
std::vector<Bytes> AccessUnits(const std::string& codec, const Bytes& clip) {
  if (codec == "mpeg4")  // each VOP; the stream headers come apart
    return Cut(clip, [](int c, int d) { return c == 1 && d == 0xB6; });
  if (codec == "h263")  // the picture start code's 22 bits
    return Cut(clip, [](int c, int) { return (c & 0xFC) == 0x80; });
  return Cut(clip,
             [](int c, int d) { return c == 1 && (d & 0x1F) == 9; });  // access unit delimiter
}

Clip LoadClip(const hosttools::TempDir& dir, const std::string& codec, const std::string& format) {
  const std::string name = "clip." + format;
  Clip c;
  c.units = AccessUnits(codec, MakeClip(dir, codec, format, name));
  c.reference = Reference(dir, name);
  return c;
}

Bytes SourcePictures(const hosttools::TempDir& dir) {
  return Ffmpeg(dir,
                {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=15", "-frames:v",
                 std::to_string(kFrames), "-pix_fmt", "yuv420p", "-f", "rawvideo"},
                "src.yuv");
}

double LumaPsnr(const unsigned char* a, const unsigned char* b) {
  double sum = 0;
  for (int i = 0; i < kW * kH; ++i) sum += double(a[i] - b[i]) * double(a[i] - b[i]);
  const double mse = sum / (kW * kH);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace videoclips
