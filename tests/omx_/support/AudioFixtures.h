// Audio fixtures of the codec glue's tests, made at test time by the
// outside encoders (sox, with lame for MP3, and ffmpeg for AAC), always
// from a pure sine so that decoded PCM can be measured against it; and the
// judges and measures: files decoded by sox or ffmpeg and probed by
// ffprobe, the share of a channel's energy at one frequency, and the
// frames of an MP3 or ADTS stream cut by their headers; one-note MIDI
// files and AMR-WB frames made in process.
//
// A missing encoder fails the test that asked for it.
//
// Relies on: the host tools of tests/support.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostTools.h"

namespace audiofix {

using Bytes = std::vector<unsigned char>;

// Runs the outside program `tool` with `args`; a missing program fails the
// test (status -1).
hosttools::CmdResult RunTool(const std::string& tool, const std::vector<std::string>& args);

// `samples` of a sine of `hz` at `rate` and a quarter of full scale, as
// raw 16-bit little-endian mono PCM (what a microphone model takes).
Bytes SinePcm(int rate, int hz, size_t samples);
// A sine of `hz` for `seconds`, encoded by sox to `type` ("mp3", "amr-nb",
// "wav" ...) with the extra output options `opts` (e.g. "-e ima-adpcm").
Bytes SoxSine(const std::string& type, int rate, int channels, double seconds, int hz,
              const std::string& opts = "");
// The same signal encoded by ffmpeg's AAC-LC encoder as ADTS.
Bytes FfmpegAacSine(int rate, int channels, double seconds, int hz, int kbps = 96);
// ADTS from ffmpeg's AAC-LC encoder with a sine of its own in each channel
// (`hz[i]` in the i-th input channel; 1, 2 or 6 channels, as mono, stereo
// and 5.1), at 64 kbit/s a channel.
Bytes FfmpegAacTones(int rate, const std::vector<int>& hz, double seconds);
// A file decoded by sox to 16-bit native PCM (interleaved).
std::vector<int16_t> SoxDecode(const Bytes& file, const std::string& type);

// A file decoded by ffmpeg to 16-bit native PCM (interleaved).
std::vector<int16_t> FfmpegDecode(const Bytes& file, const std::string& type);
// What ffprobe reads of a file's first audio stream, its packets counted.
struct AudioProbe {
  std::string codec, profile;  // "aac", "LC"
  int rate = 0, channels = 0, packets = 0;
};
AudioProbe FfprobeAudio(const Bytes& file, const std::string& type);

// The share (0 to 1) of channel `ch`'s energy at `hz` (Goertzel), skipping
// the first `skip` samples of each channel.
double ToneShare(const std::vector<int16_t>& pcm, int channels, int ch, int rate, int hz,
                 size_t skip = 0);

// The frames of an MP3 stream (from its first header on) and of an ADTS
// stream, each whole.
std::vector<Bytes> SplitMp3Frames(const Bytes& file);
std::vector<Bytes> SplitAdtsFrames(const Bytes& file);

// The raw data blocks of an ADTS stream (each frame without its header)
// behind an ADIF header of one program element at the stream's rate and
// channel count (1 or 2) and the given bit rate; the header's length goes
// to `headerBytes`.
Bytes AdifFromAdts(const Bytes& adts, uint32_t bitrate, size_t* headerBytes = nullptr);

// A format-0 MIDI file of one note (`key`, velocity 100, channel 0) `ms`
// long at 120 beats a minute.
Bytes SmfOneNote(int key, int ms);
// AMR-WB frames (23.85 kbit/s, 61 bytes each with the header byte) of a
// sine of `hz`, made by vo-amrwbenc.
std::vector<Bytes> AmrWbSineFrames(int frames, int hz);

}  // namespace audiofix
