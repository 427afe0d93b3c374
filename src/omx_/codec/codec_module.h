// The codec module interface: every decoder or encoder the media
// framework drives (software from a codec kit, the DSP, the video
// hardware) sits behind a constant table of functions that one exported
// function, get_<codec>_func_table, returns. The decoder and encoder
// components keep the table and call through it; a module's per-stream
// state lives in the handle its open returns (or, for the modules that
// serve one stream at a time, in the module's own file).
//
// Calling order for an audio decoder: module_open, open, header when
// configuration bytes arrive, then per input buffer property(2, length),
// frame, framesize, numchannels and samplingfrequency; property(5) after
// a seek; close and module_close at the end. Every operation given a null
// handle where it needs one reports CODEC_INVALID_HANDLE.
//
// Relies on the framework's types.
#pragma once

#include "OMX_Types.h"

// Status written through the last argument of most operations.
typedef OMX_U8 codec_status_t;
constexpr codec_status_t CODEC_SUCCESS = 0;
constexpr codec_status_t CODEC_NO_MEMORY = 1;
constexpr codec_status_t CODEC_FAILED = 2;  // bad argument, decode error, not offered
constexpr codec_status_t CODEC_UNSUPPORTED_RATE = 4;
constexpr codec_status_t CODEC_UNSUPPORTED_CHANNELS = 5;
constexpr codec_status_t CODEC_INVALID_HANDLE = 6;
constexpr codec_status_t CODEC_END_OF_STREAM = 7;
constexpr codec_status_t CODEC_NO_OUTPUT = 8;  // input consumed without output, or reset

// Property kinds.
constexpr int CODEC_PROP_PARAMETER = 1;    // a codec parameter (AMR-WB bit rate, encoder block)
constexpr int CODEC_PROP_INPUT_BYTES = 2;  // input now available; returns the next output bytes
constexpr int CODEC_PROP_OUTPUT_SIZE = 4;  // the output buffer's size in bytes
constexpr int CODEC_PROP_RESET = 5;        // reset after a seek

// An audio decoder's table, in slot order.
struct audio_dec_func_table_t {
  int (*module_open)();
  int (*module_close)();
  const char* (*text_info)();
  void* (*open)(codec_status_t* status);
  int (*close)(void* handle, codec_status_t* status);
  int (*framesize)(void* handle, codec_status_t* status);  // samples per channel of the last frame
  int (*maxbytes)(void* handle, codec_status_t* status);   // the largest input frame
  // Decodes from `in` into `out` (16-bit PCM, channels interleaved);
  // returns the input bytes consumed.
  int (*frame)(void* handle, const OMX_U8* in, OMX_S16* out, codec_status_t* status);
  int (*property)(void* handle, int kind, int value);
  int (*samplingfrequency)(void* handle, codec_status_t* status);
  int (*numchannels)(void* handle, codec_status_t* status);
  int (*header)(void* handle, const OMX_U8* data, codec_status_t* status);
};

// An audio encoder's table, in slot order.
struct audio_enc_func_table_t {
  int (*module_open)();
  int (*module_close)();
  const char* (*text_info)();
  // `pcmSource` (0 the capture's PCM) and `encodingType` (1 AAC-LC) as the
  // framework's AAC encoding record gives them; modules of one source and
  // type take them as they come.
  void* (*open)(int rate, int channels, int bitRate, int pcmSource, int encodingType,
                codec_status_t* status);
  int (*close)(void* handle, codec_status_t* status);
  int (*framesize)(void* handle, codec_status_t* status);  // PCM samples per frame
  int (*maxbytes)(void* handle, codec_status_t* status);
  // Encodes `pcm` into `out`; returns the coded bytes written.
  int (*frame)(void* handle, const OMX_S16* pcm, OMX_U8* out, codec_status_t* status);
  int (*property)(void* handle, int kind, int value);
};

const audio_dec_func_table_t* get_mp3_dec_func_table();
const audio_dec_func_table_t* get_aac_dec_func_table();
// The AAC parser: cuts the raw data blocks of an ADIF stream (header: the
// ADIF header's length; frame: the bytes of one block).
const audio_dec_func_table_t* get_aac_parse_dec_func_table();
const audio_dec_func_table_t* get_adpcm_dec_func_table();
const audio_dec_func_table_t* get_ra8_dec_func_table();
// The decoders over the DSP (AMR-NB, AMR-WB), the polyphonic ringer and
// the WMA decoder kit.
const audio_dec_func_table_t* get_amr_dsp_dec_func_table();
const audio_dec_func_table_t* get_amrwb_dsp_dec_func_table();
const audio_dec_func_table_t* get_poly_dec_func_table();
const audio_dec_func_table_t* get_WMA_dec_func_table();
const audio_enc_func_table_t* get_amr_enc_func_table();
// The AAC-LC encoder on the DSP (one stream at a time, handle 0xBEEFAACD).
const audio_enc_func_table_t* get_aaclc_enc_func_table();

// Counts the uses of a kit-backed module: open adds one and returns 1,
// close removes one; closing more often than opening is an assertion.
int codec_module_ref(int* count, int delta);
