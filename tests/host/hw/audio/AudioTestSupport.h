// Helpers of the tests of the sound code over the audio hardware model
// (audio/AudioHw.h): the trace texts of the common calls, searches in a
// list of calls, a kernel run with the model reset, the polyphonic
// ringer's task started, and what it traced of the tunes it was given.
//
// Relies on the harness, the audio hardware model, the polyphonic ringer's
// task with the DSP model and the chip kit's serial trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "audio/AudioHw.h"

namespace audiotest {

// "i2c 0x9A[4] = 0x82": a write of the external amplifier's register.
std::string Amp(int reg, unsigned value);
// "post_msg(82, 0xE7A8, 0x2, 0x0)": a DSP command.
std::string Dsp(unsigned command, unsigned a, unsigned b, unsigned c);
// "post_msg(12, 0xE7AF, 0x8080, 0x0)": one DSP register write.
std::string DspWrite(unsigned address, unsigned value);
// "reg 0x08880080 = 0x0000003E": the analogue control register written.
std::string Analog(unsigned value);

long IndexOf(const std::vector<std::string>& calls, const std::string& call, size_t from = 0);
bool Has(const std::vector<std::string>& calls, const std::string& call);
size_t Count(const std::vector<std::string>& calls, const std::string& call);
// The calls that begin with `prefix`, in order.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix);
// True when `expected` appears in `calls` in this order (other calls may
// lie between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected);

// Runs `body` in the kernel with the audio model reset first.
void RunAudio(const std::function<void()>& body);

// Starts the polyphonic ringer's task over a fresh DSP model, as the board
// glue starts it with the audio (in a kernel task; a failure ends the run).
void StartRinger();

// The polyphonic ringer's starts, stops, ends and pauses as its task traced
// them on the serial trace, in order: "start <bytes>" (a tune of that many
// bytes), "stop", "cancel <reason>" (1: the tune played to its end),
// "pause 1" and "pause 0" (resume).
std::vector<std::string> RingerTrace();

}  // namespace audiotest
