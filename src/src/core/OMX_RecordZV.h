// Records of the framework's vendor indexes of recording: the encoding
// parameters of MP3 and AAC, the audio capture's input source, and the
// writers' and muxers' size limit with its callback, the cancel switch and
// the bytes written so far.
#pragma once

#include "OMX_Core.h"
#include "OMX_Types.h"

// OMX_IndexParamAudioMP3Encode.
typedef struct OMX_AUDIO_PARAM_MP3ENCODETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nChannels;
  OMX_U32 nSampleRate;    // Hz, 0: the encoder's choice
  OMX_U32 nBitRate;       // bit/s
  OMX_U32 nEncodingType;  // 0 constant bit rate, 1 variable
} OMX_AUDIO_PARAM_MP3ENCODETYPE;

// OMX_IndexParamAudioAacEncode.
typedef struct OMX_AUDIO_PARAM_AACENCODETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nChannels;
  OMX_U32 nSampleRate;
  OMX_U32 nBitRate;
  OMX_U32 nEncodingType;  // 1 AAC-LC
  OMX_U32 nPcmSource;     // 0 the capture's PCM
} OMX_AUDIO_PARAM_AACENCODETYPE;

// OMX_IndexParamInputSourceType (port OMX_ALL).
typedef enum OMX_AUDIOINPUTSOURCETYPEZV {
  OMX_AUDIO_INPUT_SOURCE_TYPE_MIC = 0,
  OMX_AUDIO_INPUT_SOURCE_TYPE_FM_I2S = 1,
  OMX_AUDIO_INPUT_SOURCE_TYPE_MAX = 0x7FFFFFFF
} OMX_AUDIOINPUTSOURCETYPEZV;

typedef struct OMX_PARAM_INPUTSOURCETYPEZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_AUDIOINPUTSOURCETYPEZV type;
} OMX_PARAM_INPUTSOURCETYPEZV;

// Called by a writer, on its own thread, when a write is refused because
// the file reached the limit.
typedef OMX_ERRORTYPE (*MaxFileSizeEventHandler)(OMX_HANDLETYPE hComponent, OMX_PTR pAppData);

// OMX_IndexParamRecordLimit (port OMX_ALL).
typedef struct OMX_PARAM_RECORDLIMITTYPEBCRM {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_PTR pAppData;
  OMX_U32 nMaxFileSize;  // bytes, 0 for no limit
  MaxFileSizeEventHandler handler;
} OMX_PARAM_RECORDLIMITTYPEBCRM;

// OMX_IndexConfigCancelRecord (port OMX_ALL): abandon the file at finish.
typedef struct OMX_CONFIG_CANCELRECORDTYPEBCRM {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bCancel;
} OMX_CONFIG_CANCELRECORDTYPEBCRM;

// OMX_IndexConfigRecordSize (port OMX_ALL): bytes written so far.
typedef struct OMX_CONFIG_RECORDSIZETYPEBCRM {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nRecordSize;
} OMX_CONFIG_RECORDSIZETYPEBCRM;
