// The sample-rate converter kit (QsrcKit.h): a windowed-sinc resampler of
// mixed-down 16-bit input, its state in the caller's work area.
//
// Output sample n stands at input time n x inRate / outRate (in input
// frames, kept exact as a count of output samples). It is made once the
// input reaches half a filter length past that time, from the input frames
// within half a length on either side, each weighted by a Blackman-windowed
// sinc of the cut-off; the weights are normalised to a sum of 1, so a
// constant level passes unchanged.
#include "audiokit/QsrcKit.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMagic = 0x51535243;  // "QSRC"
constexpr int32_t kHistory = 256;        // a power of two above two half lengths
constexpr int32_t kMaxHalf = 100;
constexpr double kZeroCrossings = 8.0;  // of the sinc on each side
constexpr double kPassband = 0.9;       // of half the lower rate

struct Qsrc {
  uint32_t magic;
  QSRC_Config config;
  int32_t channels;
  int32_t inRate;
  bool ready;
  int32_t half;   // input frames on each side of an output sample
  double cutoff;  // cycles per input frame
  uint64_t received;
  uint64_t produced;
  float history[kHistory];
};

bool ValidConfig(const QSRC_Config* c) {
  return c != nullptr && c->outRate >= 8000 && c->outRate <= 48000 && c->outBits == 16 &&
         c->blockSamples > 0;
}

Qsrc* Of(QSRC_Handle h) {
  Qsrc* q = static_cast<Qsrc*>(h);
  return q != nullptr && q->magic == kMagic ? q : nullptr;
}

double Weight(const Qsrc* q, double distance) {
  const double x = distance / (q->half + 1);
  if (x <= -1.0 || x >= 1.0) return 0.0;
  const double window = 0.42 + 0.5 * std::cos(M_PI * x) + 0.08 * std::cos(2 * M_PI * x);
  const double arg = 2.0 * q->cutoff * distance;
  const double sinc = arg == 0.0 ? 1.0 : std::sin(M_PI * arg) / (M_PI * arg);
  return 2.0 * q->cutoff * sinc * window;
}

// Input time of output sample n, as whole frames and a fraction.
void TimeOf(const Qsrc* q, uint64_t n, uint64_t* whole, double* fraction) {
  const uint64_t scaled = n * uint64_t(q->inRate);
  *whole = scaled / uint64_t(q->config.outRate);
  *fraction = double(scaled % uint64_t(q->config.outRate)) / q->config.outRate;
}

float Sample(const Qsrc* q, int64_t k) {
  return k < 0 ? 0.0f : q->history[uint64_t(k) & (kHistory - 1)];
}

int16_t Make(const Qsrc* q, uint64_t whole, double fraction) {
  double sum = 0.0, weights = 0.0;
  for (int32_t i = -q->half + 1; i <= q->half; ++i) {
    const int64_t k = int64_t(whole) + i;
    const double w = Weight(q, double(i) - fraction);
    sum += w * Sample(q, k);
    weights += w;
  }
  const double v = weights != 0.0 ? sum / weights : 0.0;
  const double r = std::floor(v + 0.5);
  return int16_t(r > 32767.0 ? 32767.0 : r < -32768.0 ? -32768.0 : r);
}

}  // namespace

uint32_t QSRC_GetMemSize(const QSRC_Config* config) {
  return ValidConfig(config) ? uint32_t(sizeof(Qsrc)) : 0;
}

int32_t QSRC_Create(void* memory, uint32_t size, const QSRC_Config* config, QSRC_Handle* handle) {
  if (handle != nullptr) *handle = nullptr;
  if (!ValidConfig(config) || handle == nullptr) return QSRC_ERR_CONFIG;
  if (memory == nullptr || size < sizeof(Qsrc)) return QSRC_ERR_MEMORY;
  Qsrc* q = new (memory) Qsrc();
  q->magic = kMagic;
  q->config = *config;
  *handle = q;
  return QSRC_OK;
}

int32_t QSRC_SetupInput(QSRC_Handle handle, int32_t channels, int32_t rate) {
  Qsrc* q = Of(handle);
  if (q == nullptr) return QSRC_ERR_MEMORY;
  if ((channels != 1 && channels != 2) || rate < 8000 || rate > 48000) return QSRC_ERR_INPUT;
  q->channels = channels;
  q->inRate = rate;
  const int32_t lower = rate < q->config.outRate ? rate : q->config.outRate;
  q->cutoff = kPassband * 0.5 * lower / rate;
  const double half = std::ceil(kZeroCrossings / (2.0 * q->cutoff));
  q->half = half > kMaxHalf ? kMaxHalf : int32_t(half);
  q->received = 0;
  q->produced = 0;
  std::memset(q->history, 0, sizeof q->history);
  q->ready = true;
  return QSRC_OK;
}

int32_t QSRC_MaxOutput(QSRC_Handle handle, int32_t frames) {
  const Qsrc* q = Of(handle);
  if (q == nullptr || !q->ready || frames < 0) return 0;
  return int32_t(int64_t(frames) * q->config.outRate / q->inRate + 2);
}

int32_t QSRC_DelaySamples(QSRC_Handle handle) {
  const Qsrc* q = Of(handle);
  return q != nullptr && q->ready ? q->half : 0;
}

int32_t QSRC_Process(QSRC_Handle handle, const int16_t* in, int32_t frames, int16_t* out,
                     int32_t room) {
  Qsrc* q = Of(handle);
  if (q == nullptr) return QSRC_ERR_MEMORY;
  if (!q->ready) return QSRC_ERR_STATE;
  if (frames < 0 || (frames > 0 && (in == nullptr || out == nullptr))) return QSRC_ERR_INPUT;
  if (room < QSRC_MaxOutput(handle, frames)) return QSRC_ERR_OVERFLOW;
  int32_t written = 0;
  for (int32_t f = 0; f < frames; ++f) {
    float v = in[f * q->channels];
    if (q->channels == 2) v = (v + in[f * 2 + 1]) * 0.5f;
    q->history[q->received & (kHistory - 1)] = v;
    ++q->received;
    for (;;) {
      uint64_t whole = 0;
      double fraction = 0.0;
      TimeOf(q, q->produced, &whole, &fraction);
      // Needs the input up to whole + half.
      if (whole + uint64_t(q->half) >= q->received) break;
      out[written++] = Make(q, whole, fraction);
      ++q->produced;
    }
  }
  return written;
}

void QSRC_Destroy(QSRC_Handle handle) {
  Qsrc* q = Of(handle);
  if (q != nullptr) q->magic = 0;
}
