// Test clips of the video codec tests: the test pattern coded by ffmpeg
// as an elementary stream, ffmpeg's own decode of it, and the cutting of
// a stream into the access units a container would hand over.
//
// Relies on ffmpeg (fails the calling test when it is missing).
#pragma once

#include <string>
#include <vector>

#include "HostTools.h"

namespace videoclips {

using Bytes = std::vector<unsigned char>;
constexpr int kW = 176, kH = 144, kFrames = 10;
constexpr size_t kPicture = size_t(kW) * kH * 3 / 2;

// Runs ffmpeg with `args` and `out` (a file of `dir`) last; the output file.
Bytes Ffmpeg(const hosttools::TempDir& dir, std::vector<std::string> args, const std::string& out);
// kFrames pictures of the test pattern at `size` ("176x144") coded with
// ffmpeg's encoder `codec` into the stream format `format` (intra every 5;
// "libx264+b": H.264 main profile with B pictures).
Bytes MakeClip(const hosttools::TempDir& dir, const std::string& codec, const std::string& format,
               const std::string& out, const std::string& size = "176x144");
// ffmpeg's decode of the clip file `clip` as semi-planar 4:2:0 frames.
Bytes Reference(const hosttools::TempDir& dir, const std::string& clip);
// The access units of a clip of `codec` ("mpeg4": the stream headers
// apart, then each VOP; "h263": each picture; "libx264": each unit from
// its delimiter, also "libx264+b").
std::vector<Bytes> AccessUnits(const std::string& codec, const Bytes& clip);

// kFrames pictures of the test pattern at 176 x 144 as planar 4:2:0.
Bytes SourcePictures(const hosttools::TempDir& dir);
// Peak signal-to-noise ratio of the luma of two kW x kH pictures.
double LumaPsnr(const unsigned char* a, const unsigned char* b);

// A clip cut into its access units, with ffmpeg's decode of it.
struct Clip {
  std::vector<Bytes> units;
  Bytes reference;  // kFrames semi-planar pictures
};
Clip LoadClip(const hosttools::TempDir& dir, const std::string& codec, const std::string& format);

}  // namespace videoclips
