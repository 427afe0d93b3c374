// What the sound-effect tests share: test signals at 44.1 kHz, the amplitude
// of a known tone in a channel (least-squares fit), band energies from an
// FFT, raw sample files for outside programs, and the paths of the
// interpreter, the generator and the scripts beside the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fxtest {

using Frame = std::vector<int16_t>;

constexpr double kPi = 3.14159265358979323846;

// Interleaved stereo of `pairs` pairs: left and right each a sine of the
// given amplitude and frequency (phase offset for the right channel).
Frame StereoSine(int32_t pairs, double freq, double amp, double fs = 44100.0,
                 double rightPhase = 0.0);
// Interleaved stereo of deterministic pseudo-random noise (uniform, seeded).
Frame StereoNoise(int32_t pairs, double amp, uint32_t seed);
// One channel (0 left, 1 right) of an interleaved frame.
std::vector<double> Channel(const Frame& f, int ch);

// Amplitude of a sine of frequency `freq` in samples [from, to) of a signal
// (least-squares fit of sine, cosine and offset).
double ToneAmplitude(const std::vector<double>& x, double freq, double fs, size_t from, size_t to);

// Power spectrum (|X|^2 per bin) of the first 2^k samples of x, Hann window.
std::vector<double> PowerSpectrum(const std::vector<double>& x, size_t size);
// Sum of the spectrum's bins between two frequencies.
double BandEnergy(const std::vector<double>& spectrum, size_t size, double fs, double lo,
                  double hi);

double Db(double ratio);

// Raw 16-bit little-endian files.
bool WriteRaw(const std::string& path, const std::vector<int16_t>& samples);
std::vector<int16_t> ReadRaw(const std::string& path);

// Paths given by the build.
std::string Python();      // Debian's python3 (with numpy and scipy)
std::string SourceRoot();  // the repository
std::string TestDir();     // tests/Reference/arm

}  // namespace fxtest
