// Shared state of the audio hardware model: the trace, the sinks and
// sources, and the reset hooks of the driver models.
//
// Relies on the host kernel (ticks).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudioHw.h"
#include "audio/AudioKit.h"

namespace audiohw {

// The model's lock: held for every access to shared state (driver
// callbacks run in interrupt context while tests read after the run).
std::recursive_mutex& Lock();

void Record(const std::string& call);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SinkAppend(AudioHwSink sink, const uint8_t* data, size_t length);
void SetCodecFormat(uint32_t rate, uint32_t channels);
// Takes `length` bytes of a byte source into `out` (zeros past its end).
void SourceRead(AudioHwSource source, uint8_t* out, size_t length);
// Takes the next frame of the AMR source (file form); false once it ran
// out (out then holds a NO_DATA frame, header 0x7C).
bool SourceNextAmrFrame(std::vector<uint8_t>* out);

// Each driver model registers the reset of its own state.
void RegisterReset(void (*reset)());

// Length of an AMR frame in file form by its header byte (0 when invalid).
size_t AmrFrameLength(uint8_t header);

// A periodic source of the model: a background kernel timer whose routine
// runs in interrupt context. Start restarts it with the period; Stop
// disables it. The timer is made on first use in the running kernel.
class Ticker {
 public:
  Ticker(const char* name, void (*routine)(void*), void* arg = nullptr);
  void Start(uint32_t firstTicks, uint32_t periodTicks);
  void Stop();
  bool Running() const;
  uint32_t Remaining() const;  // ticks to the next expiry, 0 when stopped
  void Forget();               // the run ended: the timer belongs to it

 private:
  static void Fire(unsigned long self);
  const char* name_;
  void (*routine_)(void*);
  void* arg_;
  void* timer_ = nullptr;
};

}  // namespace audiohw
