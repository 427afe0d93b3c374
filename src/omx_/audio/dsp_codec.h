// The DSP codec path: the glue between the codec modules and the chip's
// audio voice driver for the three codecs that run on the DSP. Each serves
// one stream at a time (file-scope state).
//
// - AMR-NB decoder (amr/amr_nb_dsp.cpp): coded blocks are copied into
//   elements of a safe input queue and handed to device 0xD004; PCM comes
//   back through CB_PCM_Readback into a plain output queue that starts with
//   80 ms of silence; a frame call never blocks and returns what arrived.
// - Generic decoder, AMR-WB (dsp_dec.cpp): input staged in a 12200-byte
//   buffer and handed to device 0xD002; PCM collected in a 6400-sample
//   buffer by its callback; a frame call returns the PCM that arrived
//   since the previous one, or -1.
// - AAC-LC encoder (dsp_enc.cpp): PCM copied into safe-queue elements for
//   device 0xD009; every further full frame of input triggers device 0xD00A
//   and waits, bounded, for its coded bytes.
//
// Callbacks run in the driver's context (the DSP task); the frame calls in
// the codec module's thread. Traces go to the serial trace.
//
// Relies on the chip kit (tasks, mutexes, semaphores, heap, serial trace),
// the kernel's event groups and the audio voice driver.
#pragma once

#include "chipkit/ChipKit.h"
#include "dsp/DspKit.h"

// The driver's DSP codec devices.
using dspkit::App_audvoc;

// ---- AMR-NB decoder -------------------------------------------------------------------
enum : int {
  AMR_DEC_STATE_CLOSED = 0,
  AMR_DEC_STATE_OPEN = 1,
  AMR_DEC_STATE_RUNNING = 2,
  AMR_DEC_STATE_PCM = 4,
};
constexpr UInt32 EV_DSP_DEC_DONE = 8;   // the DSP reported a buffer done
constexpr UInt32 EV_DSP_DEC_TAKEN = 4;  // the DSP took a buffer
constexpr int AMR_NB_FRAME_SAMPLES = 160;
constexpr int AMR_NB_SILENT_BLOCKS = 4;  // 80 ms before the first PCM
constexpr int AMR_NB_AUDIO_PATH = 18;

// 0, or -1 when the device does not open or the event group or mutex
// cannot be made. `param` is the caller's buffer hint and is not used.
int AMR_NB_Dsp_Dec_Open(int param = 0);
// Queues `in` (when given and the input queue has room) and returns the
// samples copied into `out`: whole output blocks while they fit
// `outCapacitySamples`, at most `maxBlocks`.
int AMR_NB_Dsp_Dec_Frame(const UInt8* in, int length, Int16* out, int outCapacitySamples,
                         int maxBlocks);
int AMR_NB_GetFrameSizeInSamples();
// 1 when the DSP reported a buffer done within `timeout` ticks, else 0.
int Dsp_Dec_WaitTillDone(Ticks_t timeout);
void AMR_NB_Dsp_Dec_Close();
int AMR_NB_Dsp_Dec_State();
int AMR_NB_Dsp_Dec_QueuedOutput();  // elements in the output queue
// The driver's callbacks.
void CB_FillBitStream(UInt32 kind, AudvocBuffer* pBuffer);
UInt32 CB_PCM_Readback(AudvocPcmRing* pRing);

// ---- Generic decoder (AMR-WB) -------------------------------------------------------------
constexpr int DSP_DEC_PROPERTY_BITRATE = 32;
constexpr int DSP_DEC_CODEC_AMRWB = 3;
constexpr int DSP_DEC_STAGING_BYTES = 12200;
constexpr int DSP_DEC_PCM_SAMPLES = 6400;
constexpr int AMR_WB_RATE = 16000;

int SetDecProperty(int property, int value);  // 0, or -1 for another property
int Dsp_Dec_Open(int codec);                  // 0, or -1 ("malloc error\r\n")
int Dsp_Dec_Frame(const UInt8* in, int length, Int16* out, int capacity);
void Dsp_Dec_GetInfo(int* pRate, int* pChannels, int* pBitRate);
int Dsp_Dec_GetFrameSizeInSamples();
void Dsp_Dec_Close();

// ---- AAC-LC encoder --------------------------------------------------------------------
constexpr int DSP_ENC_CODEC_AACLC = 2;
constexpr UInt32 DSP_ENC_INPUT_MIC = 0;
constexpr UInt32 DSP_ENC_INPUT_FM = 1;  // the FM radio: not offered
constexpr int DSP_ENC_OUT_BYTES = 8192;

struct DspEncSettings {
  UInt32 sampleRate;
  UInt32 channels;
  UInt32 bitRate;
  UInt32 input;  // DSP_ENC_INPUT_...
};

int Dsp_Enc_Open(int codec, const DspEncSettings* pSettings);  // 0 or -1
// Queues `length` bytes of PCM; the coded bytes written to `out` (0 while
// none are ready).
int Dsp_Enc_Frame(const Int16* pcm, UInt8* out, int length);
int Dsp_Enc_GetInfo();
int GetFrameSizeInSamples();
void Dsp_Enc_Close();
// The driver's callbacks.
void AUDVOC_FM_AACENC_FEEDING_CB(UInt32 kind, AudvocBuffer* pBuffer);
void AUDVOC_FM_AACENC_RECORDING_CB(UInt32 kind, UInt32 size);
