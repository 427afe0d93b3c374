// Records of the framework's vendor audio configurations that the audio
// renderer answers and the player sets: the equaliser with its five band
// levels, and the MIDI and WAVE session commands.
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
