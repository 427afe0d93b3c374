// Records of the framework's vendor audio configurations that the audio
// renderer answers and the player sets: the equaliser with its five band
// levels, the MIDI and WAVE session commands, the sound-effect hook and
// the PCM extraction of a time range into a file.
#pragma once

#include "OMX_Types.h"

constexpr OMX_U32 OMX_AUDIO_EQUALIZER_BANDS = 5;

// OMX_IndexConfigAudioEqualizer.
typedef struct OMX_AUDIO_CONFIG_EQUALIZERTYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bEnable;
  OMX_S16 bBandLevels[OMX_AUDIO_EQUALIZER_BANDS];
} OMX_AUDIO_CONFIG_EQUALIZERTYPEZV;

// OMX_IndexConfigAudioMidiCommand and OMX_IndexConfigAudioWaveCommand:
// the first flag set acts.
typedef struct OMX_AUDIO_CONFIG_MIDICOMMANDTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nSetPos;
  OMX_BOOL bReset;
  OMX_BOOL bPause;
  OMX_BOOL bResume;
  OMX_BOOL bStop;
  OMX_BOOL bStart;
} OMX_AUDIO_CONFIG_MIDICOMMANDTYPE;
typedef OMX_AUDIO_CONFIG_MIDICOMMANDTYPE OMX_AUDIO_CONFIG_WAVECOMMANDTYPE;

// OMX_IndexParamAudioR2VS: the four functions of the external sound-effect
// engine, run over every PCM buffer.
typedef struct OMX_AUDIO_PARAM_R2VSTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  void (*Config_IO)(void* input, void* output, OMX_S32 channels);
  void (*Config_FrameLength)(OMX_S16 length);
  void (*Config_SamplingRate)(OMX_S32 rate);
  void (*Exe)();
} OMX_AUDIO_PARAM_R2VSTYPE;

constexpr OMX_U32 OMX_AUDIO_PCMEXTRACT_PATH = 256;

// OMX_IndexParamAudioPcmExtract: write the PCM of [start, start +
// duration) to a file instead of playing it.
typedef struct OMX_AUDIO_PARAM_PCMEXTRACTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_TICKS nStartTime;  // us
  OMX_TICKS nDuration;   // us
  OMX_U32 nPause;        // ticks between buffers
  char cFileName[OMX_AUDIO_PCMEXTRACT_PATH];
} OMX_AUDIO_PARAM_PCMEXTRACTTYPE;

// OMX_IndexConfigAudioMidiStatus: the playing clip's length and position
// (ms).
typedef struct OMX_AUDIO_CONFIG_MIDISTATUSTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nDuration;
  OMX_U32 nPosition;
} OMX_AUDIO_CONFIG_MIDISTATUSTYPE;
