// What the sound-effect tests share (EffectTestSupport.h).
#include "EffectTestSupport.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace fxtest {

Frame StereoSine(int32_t pairs, double freq, double amp, double fs, double rightPhase) {
  Frame f(2 * pairs);
  for (int32_t i = 0; i < pairs; i++) {
    double w = 2 * kPi * freq * i / fs;
    f[2 * i] = static_cast<int16_t>(std::lround(amp * std::sin(w)));
    f[2 * i + 1] = static_cast<int16_t>(std::lround(amp * std::sin(w + rightPhase)));
  }
  return f;
}

Frame StereoNoise(int32_t pairs, double amp, uint32_t seed) {
  Frame f(2 * pairs);
  uint32_t s = seed ? seed : 1;
  for (auto& v : f) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    double u = (s / 4294967296.0) * 2 - 1;
    v = static_cast<int16_t>(std::lround(amp * u));
  }
  return f;
}

std::vector<double> Channel(const Frame& f, int ch) {
  std::vector<double> x(f.size() / 2);
  for (size_t i = 0; i < x.size(); i++) x[i] = f[2 * i + ch];
  return x;
}

double ToneAmplitude(const std::vector<double>& x, double freq, double fs, size_t from, size_t to) {
  // Normal equations of x ~ a sin + b cos + c.
  double m[3][3] = {}, r[3] = {};
  for (size_t i = from; i < to; i++) {
    double w = 2 * kPi * freq * i / fs;
    double v[3] = {std::sin(w), std::cos(w), 1.0};
    for (int a = 0; a < 3; a++) {
      r[a] += v[a] * x[i];
      for (int b = 0; b < 3; b++) m[a][b] += v[a] * v[b];
    }
  }
  // Gaussian elimination on the 3 x 3 system.
  for (int c = 0; c < 3; c++) {
    for (int rr = c + 1; rr < 3; rr++) {
      double k = m[rr][c] / m[c][c];
      for (int cc = c; cc < 3; cc++) m[rr][cc] -= k * m[c][cc];
      r[rr] -= k * r[c];
    }
  }
  double sol[3];
  for (int c = 2; c >= 0; c--) {
    double s = r[c];
    for (int cc = c + 1; cc < 3; cc++) s -= m[c][cc] * sol[cc];
    sol[c] = s / m[c][c];
  }
  return std::hypot(sol[0], sol[1]);
}

std::vector<double> PowerSpectrum(const std::vector<double>& x, size_t size) {
  std::vector<std::complex<double>> a(size);
  for (size_t i = 0; i < size; i++) {
    double w = 0.5 - 0.5 * std::cos(2 * kPi * i / size);
    a[i] = i < x.size() ? x[i] * w : 0.0;
  }
  // Iterative radix-2 FFT.
  for (size_t i = 1, j = 0; i < size; i++) {
    size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= size; len <<= 1) {
    std::complex<double> wl = std::polar(1.0, -2 * kPi / len);
    for (size_t i = 0; i < size; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; k++) {
        auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
  std::vector<double> p(size / 2 + 1);
  for (size_t i = 0; i < p.size(); i++) p[i] = std::norm(a[i]);
  return p;
}

double BandEnergy(const std::vector<double>& spectrum, size_t size, double fs, double lo,
                  double hi) {
  double e = 0;
  for (size_t i = 0; i < spectrum.size(); i++) {
    double f = i * fs / size;
    if (f >= lo && f <= hi) e += spectrum[i];
  }
  return e;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

bool WriteRaw(const std::string& path, const std::vector<int16_t>& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  for (int16_t s : samples) {
    uint16_t u = static_cast<uint16_t>(s);
    unsigned char b[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
    std::fwrite(b, 1, 2, f);
  }
  return std::fclose(f) == 0;
}

std::vector<int16_t> ReadRaw(const std::string& path) {
  std::vector<int16_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  unsigned char b[2];
  while (std::fread(b, 1, 2, f) == 2) out.push_back(static_cast<int16_t>(b[0] | (b[1] << 8)));
  std::fclose(f);
  return out;
}

std::string Python() { return EFFECTS_PYTHON; }
std::string SourceRoot() { return EFFECTS_SOURCE_ROOT; }
std::string TestDir() { return EFFECTS_TEST_DIR; }

}  // namespace fxtest
