// The baseband chip's DSP and its audio voice driver, as the media glue
// uses them (stand-in of our own, no firmware of any chip).
//
// Audio voice driver (App_audvoc): codec devices opened by number and
// driven by control codes. A decoder device takes queued buffers (0x10A),
// and once started (0x108) decodes them one by one, calling the
// consumed-input callback (0x10C) with kind 1 when it has taken a buffer
// and kind 2 when it is done with it, and handing the PCM it produced to
// the PCM callback (0x10F) through its PCM ring; the callback returns the
// samples it took. Device 0xD004 decodes AMR-NB frames (storage format,
// one header byte each) to 160 samples at 8000 Hz, device 0xD002 AMR-WB
// frames given as 16-bit words (one byte in the low byte of each) to 320
// samples at 16000 Hz; both over Debian's opencore-amr decoders.
//
// The encoder pair: device 0xD009 takes PCM buffers (0x10A; consumed-input
// callback, kind 1, with the buffer's index), device 0xD00A codes them. The
// first trigger (0x11F) starts the encoder; each later trigger with an
// output buffer handed (0x11D) codes the oldest full frame (1024 samples a
// channel) into that buffer, one coded byte in the low byte of each 16-bit
// word, and calls the coded-data callback (0x11E) with kind 2 and the
// bytes written to the buffer (twice the coded length). A coded frame is
// one AAC-LC frame in ADTS (7-byte header, the configured rate and
// channels), made by libavcodec's own AAC encoder, so that a recording
// plays; the encoder holds its first frame back, so the start takes the
// first frame of PCM and each later trigger gives the frame before the one
// it takes. The encoder configuration (0x11B) fails (-1) for a rate or
// channel count AAC-LC in ADTS cannot carry or the encoder refuses.
//
// Polyphonic ringer side: 8192 shared 16-bit words, a command queue from
// the application core and status reports back to the handler the ringer
// registers. Once told to play, the synthesizer takes one event block from
// the event ring every block period (the block's samples at 22050 Hz),
// renders its notes as sine tones and either plays the PCM itself
// (DspPolyPlayed) or, in PCM output mode, writes it into the shared PCM
// ring (it waits while the ring is full); after each block it reports
// DSP_POLY_STATUS_BLOCK_DONE. In DSP output mode, once the events-finished
// word is set and the event ring is empty it reports DSP_POLY_STATUS_END.
// Nothing is rendered while the pause word is set.
//
// The DSP runs as the kit task "DSPSIM" (created on first use), so every
// callback runs in a task of its own, never inside the caller's control
// call; work is taken up after a latency of DSP_LATENCY_TICKS.
//
// Relies on the chip kit's tasks, events and timers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Audio voice driver -------------------------------------------------------------------
constexpr uint32_t AUDVOC_DEV_GENERIC_DEC = 0xD002;
constexpr uint32_t AUDVOC_DEV_AMRNB_DEC = 0xD004;
constexpr uint32_t AUDVOC_DEV_ENC_PCM_IN = 0xD009;
constexpr uint32_t AUDVOC_DEV_ENC_CODED_OUT = 0xD00A;

constexpr uint32_t AUDVOC_CFG_CODEC = 0x100;
constexpr uint32_t AUDVOC_CFG_CODEC_EX = 0x101;
constexpr uint32_t AUDVOC_START = 0x108;
constexpr uint32_t AUDVOC_QUEUE_BUFFER = 0x10A;
constexpr uint32_t AUDVOC_REG_INPUT_CB = 0x10C;
constexpr uint32_t AUDVOC_REG_PCM_CB = 0x10F;
constexpr uint32_t AUDVOC_CFG_PATH = 0x110;
constexpr uint32_t AUDVOC_CFG_ENCODER = 0x11B;
constexpr uint32_t AUDVOC_SET_INPUT_MODE = 0x11C;
constexpr uint32_t AUDVOC_OUTPUT_BUFFER = 0x11D;
constexpr uint32_t AUDVOC_REG_CODED_CB = 0x11E;
constexpr uint32_t AUDVOC_TRIGGER = 0x11F;
constexpr uint32_t AUDVOC_STOP = 0x120;

// A buffer handed to a device: {data, length, 16, 1, 0, serial index}.
struct AudvocBuffer {
  void* buffer;
  uint32_t length;  // bytes
  uint32_t bitsPerSample;
  uint32_t channels;
  uint32_t flags;
  uint32_t index;
};

// The device's PCM ring as a PCM callback sees it: [start, end) with the
// next sample to read and the next to write, `count` samples unread; a
// callback sets nothing but takes samples from `read` on and returns how
// many. With `discard` set the samples are to be dropped.
struct AudvocPcmRing {
  int16_t* start;
  int16_t* end;
  int16_t* read;
  int16_t* write;
  uint32_t count;
  uint32_t discard;
};

typedef void (*AudvocBufferCallback)(uint32_t kind, AudvocBuffer* pBuffer);
typedef uint32_t (*AudvocPcmCallback)(AudvocPcmRing* pRing);
typedef void (*AudvocCodedCallback)(uint32_t kind, uint32_t size);

// Control records: the codec (0x100: codec, bit rate; 0x101: two words),
// the encoder (0x11B).
struct AudvocCodecConfig {
  uint32_t codec;
  uint32_t bitRate;
};
struct AudvocEncoderConfig {
  uint32_t bitRate, sampleRate, channels, one, frameSamples, outBytes, mode;
};

struct AudvocDriver {
  // A device handle (above 0), or -1 for an unknown device.
  int (*Open)(uint32_t device);
  // 0, or -1 for a bad handle, code or record.
  int (*IOControl)(int handle, uint32_t code, void* data, uint32_t size, void* out,
                   uint32_t outSize);
  int (*Close)(int handle);
};
// The DSP's codec devices of the driver. The audio codec's devices have a
// model of their own under the same platform name (host/hw/audio, other
// records); an image links both, so this one is kept in its own namespace
// and the DSP glue names it (dsp_codec.h).
namespace dspkit {
extern const AudvocDriver App_audvoc;
}  // namespace dspkit

// Audio control: action 9 enables, 10 disables the audio path whose number
// `param` points to; the callback, when given, is called with 0.
constexpr int HAL_AUDIO_ACTION_ENABLE_PATH = 9;
constexpr int HAL_AUDIO_ACTION_DISABLE_PATH = 10;
int HAL_AUDIO_Ctrl(int action, void* param, void (*callback)(int result));

// ---- Polyphonic ringer's shared memory and commands -------------------------------------
constexpr int DSP_SHARED_WORDS = 8192;
constexpr int DSP_POLY_EVENT_RING_WORDS = 4080;  // words 0 to 4079
constexpr int DSP_POLY_EVENT_WRITE_WORD = 4080;
constexpr int DSP_POLY_EVENT_READ_WORD = 4081;
constexpr int DSP_POLY_CLEARED_WORD_FIRST = 4082;  // five words, cleared at parser open
constexpr int DSP_POLY_PAUSE_WORD = 4087;
constexpr int DSP_POLY_EVENTS_FINISHED_WORD = 4088;
constexpr int DSP_POLY_PCM_RING_WORD = 4097;  // 4000 samples
constexpr int DSP_POLY_PCM_RING_SAMPLES = 4000;
constexpr int DSP_POLY_PCM_HEADER_WORD = 8096;
constexpr int DSP_POLY_PCM_WRITE_WORD = 8097;
constexpr int DSP_POLY_PCM_READ_WORD = 8098;
constexpr int DSP_STATUS_WORD = 8100;  // bit 0: the polyphonic ringer owns the synthesizer
constexpr uint16_t DSP_STATUS_POLY_RINGER = 0x0001;

// Shared words, as both sides read and write them.
volatile uint16_t* DSP_SharedMemory();

// Commands from the application core.
constexpr uint16_t DSP_CMD_POLY_START = 10;      // arg0 block samples, arg1 output mode
constexpr uint16_t DSP_CMD_POLY_PCM_TAKEN = 11;  // arg0 0xD000
constexpr uint16_t DSP_CMD_POLY_CANCEL = 12;
void DSP_PostCommand(uint16_t command, uint16_t arg0, uint16_t arg1, uint16_t arg2);

// Status reports to the ringer: index (blocks rendered) and status.
constexpr uint16_t DSP_POLY_STATUS_BLOCK_DONE = 28;
constexpr uint16_t DSP_POLY_STATUS_END = 0xFFFF;
typedef void (*DspPolyStatusHandler)(uint16_t index, uint16_t status);
void DSP_RegisterPolyStatusHandler(DspPolyStatusHandler handler);

// Event words of the note synthesizer (the ringer's parser produces them):
// a block begins with DSP_EV_BLOCK | samples; a note is two words,
// kind << 8 | channel, then key << 8 | velocity; a pair of 0 words is
// filler.
constexpr uint16_t DSP_EV_BLOCK = 0x8000;
constexpr uint16_t DSP_EV_NOTE_ON = 1;
constexpr uint16_t DSP_EV_NOTE_OFF = 2;
constexpr uint16_t DSP_EV_ALL_OFF = 3;
constexpr int DSP_POLY_RATE = 22050;

// The audio task's mailbox, as far as the ringer posts to it (start,
// pause, resume, audio off); recorded as "audio N".
void AUDIO_TaskPost(uint16_t message);

// ---- Inspection and reset (tests, traces) -------------------------------------------------
// Every driver call, audio control and command, in order ("open 0xD004",
// "ioctl 0xD004 0x10A", "hal 9 18", "cmd 11 0xD000").
std::vector<std::string> DspKitCalls();
// PCM the synthesizer played itself (DSP output mode).
std::vector<int16_t> DspPolyPlayed();
// Blocks rendered since the last reset.
uint32_t DspPolyBlocks();
// The encoder's PCM device hands the next buffer it takes back only after
// the one that follows it (a return out of order).
void DspKitSwapNextReturns();
// Starts the DSP task now (it starts on first use otherwise), so that a
// test can count the kit's objects with it.
void DspKitStart();
// Forgets everything above and the devices' state (call before a run).
void DspKitReset();

// DSP latency before queued work is taken up, in kernel ticks.
constexpr uint32_t DSP_LATENCY_TICKS = 2;
