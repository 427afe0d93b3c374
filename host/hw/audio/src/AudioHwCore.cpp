// The core of the audio hardware model (AudioKit.h, AudioHw.h): the trace,
// the register bus, the DSP register file behind the command queue, the
// amplifier on I2C, the record-only driver calls, the voice parameters per
// audio mode, the calibration block, the sinks and sources, and the motion
// decoder.
//
// Relies on the host kernel (ticks, timers) and the host board's register
// bus.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "AudioInternal.h"
#include "board/BoardGpio.h"
#include "kernel/Kernel.h"

UInt32 headset_curr_state = 0;
UInt32 tty_curr_state = 0;

namespace audiohw {

namespace {

struct State {
  std::vector<AudioHwEvent> trace;
  std::map<uint16_t, uint16_t> dsp;
  uint8_t amp[5] = {};
  uint8_t audioMode = 0;
  bool micMuted = false;
  bool pcmOn = false;
  bool ttyCall = false;
  bool inVoiceCall = false;
  uint8_t speakerVol = 0;
  int16_t echoRxGain = 0;
  std::map<uint32_t, int16_t> params;  // mode << 16 | id
  std::vector<uint8_t> sinks[AUDIO_SINK_COUNT];
  uint32_t codecRate = 0;
  uint32_t codecChannels = 0;
  std::vector<uint8_t> sources[AUDIO_SOURCE_COUNT];
  size_t taken[AUDIO_SOURCE_COUNT] = {};
  std::vector<uint8_t> parmBlock = std::vector<uint8_t>(AUDIO_PARM_BLOCK_SIZE, 0);
};

State& S() {
  static State* s = new State();
  return *s;
}

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()>* r = new std::vector<void (*)()>();
  return *r;
}

void RecordV(const char* format, va_list ap) {
  char buf[512];
  std::vsnprintf(buf, sizeof buf, format, ap);
  Record(buf);
}

}  // namespace

std::recursive_mutex& Lock() {
  static std::recursive_mutex* m = new std::recursive_mutex();
  return *m;
}

void Record(const std::string& call) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().trace.push_back(AudioHwEvent{static_cast<uint32_t>(KnGetTicks()), call});
}

std::string Format(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

void SinkAppend(AudioHwSink sink, const uint8_t* data, size_t length) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (data != nullptr && length > 0)
    S().sinks[sink].insert(S().sinks[sink].end(), data, data + length);
}

void SetCodecFormat(uint32_t rate, uint32_t channels) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().codecRate = rate;
  S().codecChannels = channels;
}

void SourceRead(AudioHwSource source, uint8_t* out, size_t length) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  const std::vector<uint8_t>& src = S().sources[source];
  size_t& at = S().taken[source];
  for (size_t i = 0; i < length; ++i) out[i] = at + i < src.size() ? src[at + i] : 0;
  at += length;
}

size_t AmrFrameLength(uint8_t header) {
  static const uint8_t kLengths[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
  if ((header & 0x04) == 0) return 0;
  return kLengths[(header >> 3) & 0x0F];
}

bool SourceNextAmrFrame(std::vector<uint8_t>* out) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  const std::vector<uint8_t>& src = S().sources[AUDIO_SOURCE_MIC_AMR];
  size_t& at = S().taken[AUDIO_SOURCE_MIC_AMR];
  // The source holds a file's frames (a leading "#!AMR\n" is skipped);
  // `taken` counts bytes here and frames are counted by the caller.
  if (at == 0 && src.size() >= 6 && std::memcmp(src.data(), "#!AMR\n", 6) == 0) at = 6;
  if (at < src.size()) {
    size_t n = AmrFrameLength(src[at]);
    if (n > 0 && at + n <= src.size()) {
      out->assign(src.begin() + long(at), src.begin() + long(at + n));
      at += n;
      return true;
    }
  }
  out->assign(1, 0x7C);
  return false;
}

void RegisterReset(void (*reset)()) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Resets().push_back(reset);
}

Ticker::Ticker(const char* name, void (*routine)(void*), void* arg)
    : name_(name), routine_(routine), arg_(arg) {}

void Ticker::Fire(unsigned long self) {
  Ticker* t = reinterpret_cast<Ticker*>(self);
  t->routine_(t->arg_);
}

void Ticker::Start(uint32_t firstTicks, uint32_t periodTicks) {
  Stop();
  KnTimer* t = KnCreateTimer(name_, Fire, reinterpret_cast<unsigned long>(this),
                             firstTicks == 0 ? 1 : firstTicks, periodTicks, false);
  if (t == nullptr) return;
  KnSetTimerBackground(t, true);
  KnControlTimer(t, true);
  timer_ = t;
}

void Ticker::Stop() {
  if (timer_ == nullptr) return;
  KnTimer* t = static_cast<KnTimer*>(timer_);
  timer_ = nullptr;
  KnControlTimer(t, false);
  KnDeleteTimer(t);
}

bool Ticker::Running() const { return timer_ != nullptr; }

uint32_t Ticker::Remaining() const {
  return timer_ == nullptr ? 0 : uint32_t(KnTimerRemaining(static_cast<KnTimer*>(timer_)));
}

void Ticker::Forget() { timer_ = nullptr; }

}  // namespace audiohw

using audiohw::Format;
using audiohw::Lock;
using audiohw::Record;
using audiohw::S;

// ---- Test side ------------------------------------------------------------------------------

std::vector<AudioHwEvent> AudioHwTrace() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return S().trace;
}

std::vector<std::string> AudioHwCalls(size_t fromMark) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  std::vector<std::string> out;
  for (size_t i = fromMark; i < S().trace.size(); ++i) out.push_back(S().trace[i].call);
  return out;
}

size_t AudioHwMark() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return S().trace.size();
}

std::vector<std::string> AudioHwCallsStarting(const std::string& prefix, size_t fromMark) {
  std::vector<std::string> out;
  for (const std::string& c : AudioHwCalls(fromMark))
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

long AudioHwFind(const std::string& call, size_t fromMark) {
  std::vector<std::string> calls = AudioHwCalls(fromMark);
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i] == call) return long(i);
  return -1;
}

uint32_t AudioHwTickAt(size_t i) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return i < S().trace.size() ? S().trace[i].tick : 0;
}

void AudioHwRecord(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  audiohw::RecordV(format, ap);
  va_end(ap);
}

void AudioHwReset() {
  std::vector<void (*)()> resets;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    S() = audiohw::State();
    resets = audiohw::Resets();
  }
  for (void (*r)() : resets) r();
  headset_curr_state = 0;
  tty_curr_state = 0;
}

uint16_t AudioHwDspReg(uint16_t address) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto it = S().dsp.find(address);
  return it == S().dsp.end() ? 0 : it->second;
}

uint8_t AudioHwAmpReg(int reg) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return reg >= 0 && reg < 5 ? S().amp[reg] : 0;
}

uint32_t AudioHwAnalogPower() { return BoardRegRead32(AUDIO_ANALOG_POWER_REG); }

uint8_t AudioHwAudioMode() { return S().audioMode; }
bool AudioHwMicMuted() { return S().micMuted; }
bool AudioHwPcmOn() { return S().pcmOn; }
bool AudioHwTtyCall() { return S().ttyCall; }

void AudioHwSetHeadset(bool plugged) { headset_curr_state = plugged ? 1 : 0; }
void AudioHwSetTty(uint32_t state) { tty_curr_state = state; }
void AudioHwSetInVoiceCall(bool on) { S().inVoiceCall = on; }
void AudioHwSetSpeakerVol(uint8_t volume) { S().speakerVol = volume; }
void AudioHwSetEchoRxGain(int16_t gain) { S().echoRxGain = gain; }

void AudioHwSetAudioParam(uint8_t mode, uint16_t id, int16_t value) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().params[uint32_t(mode) << 16 | id] = value;
}

int16_t AudioHwAudioParam(uint8_t mode, uint16_t id) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto it = S().params.find(uint32_t(mode) << 16 | id);
  return it == S().params.end() ? 0 : it->second;
}

std::vector<uint8_t> AudioHwSinkBytes(AudioHwSink sink) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return S().sinks[sink];
}

uint32_t AudioHwCodecRate() { return S().codecRate; }
uint32_t AudioHwCodecChannels() { return S().codecChannels; }

void AudioHwClearSink(AudioHwSink sink) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().sinks[sink].clear();
}

bool AudioHwWriteCodecWav(const std::string& path) {
  std::vector<uint8_t> pcm = AudioHwSinkBytes(AUDIO_SINK_CODEC);
  const uint32_t rate = AudioHwCodecRate(), channels = AudioHwCodecChannels();
  if (rate == 0 || channels == 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint32_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t size = uint32_t(pcm.size());
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + size);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(channels * 2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(size);
  bool ok = std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
  return std::fclose(f) == 0 && ok;
}

void AudioHwSetSource(AudioHwSource source, const std::vector<uint8_t>& data) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().sources[source] = data;
  S().taken[source] = 0;
}

size_t AudioHwSourceTaken(AudioHwSource source) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return S().taken[source];
}

// ---- Registers, DSP, I2C ---------------------------------------------------------------------

UInt32 AUDIO_RegRead32(UInt32 address) { return BoardRegRead32(address); }

void AUDIO_RegWrite32(UInt32 address, UInt32 value) {
  Record(Format("reg 0x%08X = 0x%08X", address, value));
  BoardRegWrite32(address, value);
}

void post_msg(UInt16 command, UInt32 a, UInt32 b, UInt32 c) {
  Record(Format("post_msg(%u, 0x%X, 0x%X, 0x%X)", command, a, b, c));
  std::lock_guard<std::recursive_mutex> g(Lock());
  uint16_t& reg = S().dsp[uint16_t(a)];
  if (command == 12) reg = uint16_t(b);
  if (command == 82) reg = uint16_t((reg & ~b) | (c & b));
}

UInt8 I2C_Write(UInt8 bus, UInt8 devAddress, UInt8 reg, UInt8 length, const UInt8* data,
                I2CCallback_t callback) {
  // The amplifier answers on bus 0 at 0x9A; other addresses do not ack.
  UInt8 acked = bus == 0 && devAddress == 0x9A && data != nullptr && reg < 5 && length == 1;
  if (acked) {
    Record(Format("i2c 0x%02X[%u] = 0x%02X", devAddress, reg, data[0]));
    std::lock_guard<std::recursive_mutex> g(Lock());
    S().amp[reg] = data[0];
  } else {
    Record(Format("i2c 0x%02X[%u] nack", devAddress, reg));
  }
  if (callback != nullptr) callback(acked);
  return acked;
}

// ---- Record-only driver calls ----------------------------------------------------------------

#define AUDIO_CALL0(name) \
  void name() { Record(#name "()"); }
#define AUDIO_CALL1(name, T) \
  void name(T a) { Record(Format(#name "(%d)", int(a))); }
#define AUDIO_CALL2(name, T) \
  void name(T a, T b) { Record(Format(#name "(%d, %d)", int(a), int(b))); }

AUDIO_CALL1(AUDIO_DRV_MuteRightSpk, UInt8)
AUDIO_CALL1(AUDIO_DRV_MuteLeftSpk, UInt8)
AUDIO_CALL1(AUDIO_DRV_SelectRightSpkOutput, UInt8)
AUDIO_CALL1(AUDIO_DRV_SelectLeftSpkOutput, UInt8)
AUDIO_CALL1(AUDIO_DRV_SetRChannelMode, UInt8)
AUDIO_CALL1(AUDIO_DRV_SetLChannelMode, UInt8)
AUDIO_CALL0(AUDIO_DRV_PowerUpRightSpk)
AUDIO_CALL0(AUDIO_DRV_PowerDownRightSpk)
AUDIO_CALL0(AUDIO_DRV_PowerUpLeftSpk)
AUDIO_CALL0(AUDIO_DRV_PowerDownLeftSpk)
AUDIO_CALL1(AUDIO_DRV_SetRightSpkPGA, UInt8)
AUDIO_CALL1(AUDIO_DRV_SetLeftSpkPGA, UInt8)
AUDIO_CALL1(AUDIO_DRV_SetSpkDriverOff, UInt8)
AUDIO_CALL1(AUDIO_DRV_MuteAMRPathOnOff, UInt8)
AUDIO_CALL1(AUDIO_DRV_SelectMIC, UInt8)
AUDIO_CALL2(AUDIO_DRV_SetAudioLRChannel, UInt8)
AUDIO_CALL2(AUDIO_DRV_SetPolyLRChannel, UInt8)
AUDIO_CALL1(AUDIO_DRV_SetPolyPathOn, UInt8)
AUDIO_CALL1(AUDIO_DRV_Set_DL_OnOff, UInt8)
AUDIO_CALL1(AUDIO_DRV_ConnectMicrophoneUplink, UInt8)
AUDIO_CALL2(AUDIO_DRV_EC_NS_OnOff, UInt8)
AUDIO_CALL1(AUDIO_ASIC_SetMicrophoneOn, UInt8)
AUDIO_CALL1(AUDIO_ASIC_SetMicrophoneOff, UInt8)
AUDIO_CALL1(AUDIO_ASIC_SetSpeakerOn, UInt8)
AUDIO_CALL1(AUDIO_ASIC_SetSpeakerOff, UInt8)
AUDIO_CALL0(AUDIO_ASIC_StopPlaytone)
AUDIO_CALL1(MICROPHONE_Select, UInt8)
AUDIO_CALL1(SPEAKER_SetAudioChnl, UInt8)
AUDIO_CALL1(DSPCMD_AudioEnable, UInt8)
AUDIO_CALL1(DSPCMD_SwitchAudioChnl, UInt8)
AUDIO_CALL1(RIPCMDQ_Connect_Uplink, UInt8)
AUDIO_CALL1(RIPCMDQ_Connect_Downlink, UInt8)
AUDIO_CALL2(RIPCMDQ_Connect, UInt8)
AUDIO_CALL0(VOLUMECTRL_UnMuteRx)
AUDIO_CALL0(VOLUMECTRL_MuteRx)
AUDIO_CALL0(VOLUMECTRL_UnMuteTx)
AUDIO_CALL1(VOLUMECTRL_SetBasebandVolume, UInt8)
AUDIO_CALL1(VOLUMECTRL_SetDigitalTxGain, UInt16)
AUDIO_CALL2(AUDIO_Turn_EC_NS_OnOff, UInt8)
AUDIO_CALL1(AUDIO_Turn_UL_CompanderOnOff, UInt8)
AUDIO_CALL1(AUDIO_SetMicrophoneGain, UInt8)
AUDIO_CALL1(AUDIO_SetMicrophoneOn, UInt8)
AUDIO_CALL1(AUDIO_SetMicrophoneOff, UInt8)
AUDIO_CALL1(AUDIO_SetSpeakerOn, UInt8)
AUDIO_CALL1(AUDIO_SetSpeakerOff, UInt8)
AUDIO_CALL1(AUDIO_SetToneVolume, UInt8)
AUDIO_CALL0(AUDIO_StartTuning)
AUDIO_CALL1(AUDIO_StopTuning, UInt8)
AUDIO_CALL0(AUDIO_StopPlaytone)
AUDIO_CALL1(Haud_SetDTMFToneScaleFactor, UInt16)
AUDIO_CALL1(program_FIR_IIR_filter, UInt8)
AUDIO_CALL1(program_coeff, UInt8)
AUDIO_CALL1(program_poly_coeff, UInt8)
AUDIO_CALL0(init_polyr_parm)
AUDIO_CALL0(STK_GenericDtmfTimerStopReq)

#undef AUDIO_CALL0
#undef AUDIO_CALL1
#undef AUDIO_CALL2

void AUDIO_DRV_SetAudioPathGain(UInt32 left, UInt32 right) {
  Record(Format("AUDIO_DRV_SetAudioPathGain(0x%X, 0x%X)", left, right));
}
void AUDIO_DRV_SetPolyPathGain(UInt32 left, UInt32 right) {
  Record(Format("AUDIO_DRV_SetPolyPathGain(0x%X, 0x%X)", left, right));
}
void AUDIO_DRV_SetAudioMixerGain(UInt32 left, UInt32 right) {
  Record(Format("AUDIO_DRV_SetAudioMixerGain(%u, %u)", left, right));
}

void AUDIO_DRV_SetPCMOnOff(UInt8 on) {
  Record(Format("AUDIO_DRV_SetPCMOnOff(%d)", on));
  S().pcmOn = on != 0;
}

void AUDIO_ASIC_SetAudioMode(UInt8 mode) {
  Record(Format("AUDIO_ASIC_SetAudioMode(%d)", mode));
  S().audioMode = mode;
}

void AUDIO_ASIC_PlayGenericTone(UInt8 superimpose, UInt16 duration, UInt16 freq1, UInt16 freq2,
                                UInt16 freq3) {
  Record(Format("AUDIO_ASIC_PlayGenericTone(%u, %u, %u, %u, %u)", superimpose, duration, freq1,
                freq2, freq3));
}

void MICROPHONE_Mute() {
  Record("MICROPHONE_Mute()");
  S().micMuted = true;
}

void MICROPHONE_UnMute() {
  Record("MICROPHONE_UnMute()");
  S().micMuted = false;
}

void RIPCMDQ_Write(UInt16 address, UInt16 value) {
  Record(Format("RIPCMDQ_Write(0x%X, %u)", address, value));
}

Int16 ECHO_GetDigitalRxGain() {
  Record("ECHO_GetDigitalRxGain()");
  return S().echoRxGain;
}

void ECHO_SetDigitalRxGain(Int16 gain) {
  Record(Format("ECHO_SetDigitalRxGain(%d)", gain));
  S().echoRxGain = gain;
}

UInt8 AUDIO_GetSpeakerVol() { return S().speakerVol; }

Int16 AUDIO_GetAudioParam(UInt16 id) {
  Record(Format("AUDIO_GetAudioParam(%u)", id));
  return AudioHwAudioParam(S().audioMode, id);
}

void AUDIO_SetAudioParam(UInt16 id, Int16 value) {
  Record(Format("AUDIO_SetAudioParam(%u, %d)", id, value));
  AudioHwSetAudioParam(S().audioMode, id, value);
}

void AUDIO_PlayGenericTone_Plus(UInt32 handler, UInt8 superimpose, UInt16 duration, UInt16 freq1,
                                UInt16 freq2, UInt16 freq3) {
  Record(Format("AUDIO_PlayGenericTone_Plus(%u, %u, %u, %u, %u, %u)", handler, superimpose,
                duration, freq1, freq2, freq3));
}

void AUDIO_PlayTone_Plus(Int32 player, UInt8 toneId, UInt32 duration) {
  Record(Format("AUDIO_PlayTone_Plus(%d, %u, %u)", player, toneId, duration));
}

bool AUDIO_IsInVoiceCall() { return S().inVoiceCall; }

UInt8* SYSPARM_GetAudioParmAccessPtr() { return S().parmBlock.data(); }

void CC_SetTTYCall(bool on) {
  Record(Format("CC_SetTTYCall(%d)", on ? 1 : 0));
  S().ttyCall = on;
}

void configure_path(const AudioCodecPath_t* path) {
  if (path != nullptr) Record(Format("configure_path(%u, %u)", path->path, path->on));
}

void enable_path(const AudioCodecPath_t* path) {
  if (path != nullptr) Record(Format("enable_path(%u, %u)", path->path, path->on));
}
