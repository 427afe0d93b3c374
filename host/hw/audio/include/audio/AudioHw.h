// The test side of the audio hardware model (AudioKit.h): the one
// tick-stamped trace of every call the audio code made to the kit, the
// registers the calls left behind, the sinks that hold what would be heard
// (or sent) and the sources that stand for the microphone, the FM radio and
// the far end, and the settings a test gives the model.
//
// Trace lines are the call as made, arguments in decimal unless they are
// addresses or register values: "AUDIO_DRV_MuteRightSpk(3)",
// "post_msg(82, 0xE7A8, 0x2, 0x0)", "reg 0x08880080 = 0x0000003E",
// "i2c 0x9A[4] = 0x81", "HAL_AUDIO_Ctrl(EnablePath, id 9, chnl 0, mix 0, mic 0, vol 30)".
// Other host models of the audio neighbourhood append their calls here too
// (AudioHwRecord), so a test sees one order.
//
// Every call must be made from a kernel task, interrupt context of a
// running kernel, or after the run (readers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AudioHwEvent {
  uint32_t tick;
  std::string call;
};

std::vector<AudioHwEvent> AudioHwTrace();
// The calls only, oldest first; from a mark on.
std::vector<std::string> AudioHwCalls(size_t fromMark = 0);
// A mark: the number of trace lines so far.
size_t AudioHwMark();
// The calls since `fromMark` whose text starts with `prefix`.
std::vector<std::string> AudioHwCallsStarting(const std::string& prefix, size_t fromMark = 0);
// Index (from `fromMark`) of the first call equal to `call`, or -1.
long AudioHwFind(const std::string& call, size_t fromMark = 0);
// The tick of the line at index `i`.
uint32_t AudioHwTickAt(size_t i);
// Appends a line (printf form) to the trace with the current tick.
void AudioHwRecord(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Forgets the trace and every state, sink, source and setting.
void AudioHwReset();

// ---- State the calls left
// ------------------------------------------------------------------------
uint16_t AudioHwDspReg(uint16_t address);  // 0 when never written
uint8_t AudioHwAmpReg(int reg);            // the amplifier's registers 0 to 4
uint32_t AudioHwAnalogPower();             // the analogue control register
uint8_t AudioHwAudioMode();                // the last AUDIO_ASIC_SetAudioMode
bool AudioHwMicMuted();                    // MICROPHONE_Mute/UnMute
bool AudioHwPcmOn();                       // AUDIO_DRV_SetPCMOnOff
bool AudioHwTtyCall();                     // CC_SetTTYCall

// ---- Settings ----------------------------------------------------------------------------------
void AudioHwSetHeadset(bool plugged);  // headset_curr_state
void AudioHwSetTty(uint32_t state);    // tty_curr_state
void AudioHwSetInVoiceCall(bool on);   // AUDIO_IsInVoiceCall
void AudioHwSetSpeakerVol(uint8_t volume);
void AudioHwSetEchoRxGain(int16_t gain);
// The chip's current value of voice parameter `id` in audio mode `mode`.
void AudioHwSetAudioParam(uint8_t mode, uint16_t id, int16_t value);
int16_t AudioHwAudioParam(uint8_t mode, uint16_t id);
// The SBC encoder's frame length (PCM bytes per SBC frame), frames per
// packet and pacing credit.
void AudioHwSetSbcFrame(uint32_t frameLength, uint32_t framesPerPacket);
void AudioHwSetSbcCredit(uint32_t credit);

// ---- Sinks: what left the chip ---------------------------------------------------------------
enum AudioHwSink {
  AUDIO_SINK_CODEC,     // PCM the audio codec driver played (16-bit little-endian)
  AUDIO_SINK_VPU,       // frames the VPU played or sent: AMR frames as stored in a file
  AUDIO_SINK_LOOPBACK,  // PCM the loop-back gave back to the earpiece
  AUDIO_SINK_SBC,       // PCM handed to the SBC encoder
  AUDIO_SINK_COUNT,
};
std::vector<uint8_t> AudioHwSinkBytes(AudioHwSink sink);
// The header words of every AMR slot the VPU played, in order (values as
// the VPU reads them from the words' high bytes); AudioHwReset clears them.
struct AudioHwVpuHeader {
  uint8_t frameType;
  uint8_t codecMode;
  bool operator==(const AudioHwVpuHeader&) const = default;
};
std::vector<AudioHwVpuHeader> AudioHwVpuPlayedHeaders();
// The codec sink's format as last configured (rate in Hz, channels).
uint32_t AudioHwCodecRate();
uint32_t AudioHwCodecChannels();
// Writes the codec sink as a 16-bit PCM WAVE file (for an outside judge).
bool AudioHwWriteCodecWav(const std::string& path);
void AudioHwClearSink(AudioHwSink sink);

// ---- Sources: what enters the chip -------------------------------------------------------------
enum AudioHwSource {
  AUDIO_SOURCE_MIC_AMR,  // AMR frames (file form, header byte first) the VPU records
  AUDIO_SOURCE_MIC_PCM,  // PCM the microphone delivers (loop-back, PCM recording)
  AUDIO_SOURCE_AMRWB,    // encoded bytes of the AMR-WB recorder
  AUDIO_SOURCE_FM,       // 48 kHz stereo PCM of the FM radio
  AUDIO_SOURCE_COUNT,
};
// Replaces the source's data; the model takes it from the start. An AMR
// source is consumed frame by frame (NO_DATA frames once it runs out);
// others byte-wise (zeros once they run out).
void AudioHwSetSource(AudioHwSource source, const std::vector<uint8_t>& data);
// Bytes (or frames, for the AMR source) taken so far.
size_t AudioHwSourceTaken(AudioHwSource source);
