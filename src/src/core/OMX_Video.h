// The OpenMAX IL video domain: codings, the video port definition, the
// video port format, the codec parameter records with their profile and
// level, and the deblocking switch.
#pragma once

#include "OMX_IVCommon.h"
#include "OMX_Types.h"

// Declares the records through which a client and a video component agree on a port's format and a
// codec's settings; there is no code to run. A client typically picks a coding through the port
// format or port definition, then fills the parameter record of that coding. Bit rate and frame
// rate also have configuration records, meant for changes while the encoder runs. Records sent
// alone start with size, version and port index. Profiles and levels are stored as plain 32-bit
// words, so their meaning depends on the coding in use.
typedef enum OMX_VIDEO_CODINGTYPE {
  OMX_VIDEO_CodingUnused = 0,
  OMX_VIDEO_CodingAutoDetect = 1,
  OMX_VIDEO_CodingMPEG2 = 2,
  OMX_VIDEO_CodingH263 = 3,
  OMX_VIDEO_CodingMPEG4 = 4,
  OMX_VIDEO_CodingWMV = 5,
  OMX_VIDEO_CodingRV = 6,
  OMX_VIDEO_CodingAVC = 7,
  OMX_VIDEO_CodingMJPEG = 8,
  OMX_VIDEO_CodingMax = 0x7FFFFFFF
} OMX_VIDEO_CODINGTYPE;

// Carries no size, version or port header, since OpenMAX IL embeds it in the general port
// definition. Compressed data is named by eCompressionFormat; raw frames leave that Unused and use
// eColorFormat.
typedef struct OMX_VIDEO_PORTDEFINITIONTYPE {
  OMX_STRING cMIMEType;
  OMX_NATIVE_DEVICETYPE pNativeRender;
  OMX_U32 nFrameWidth;
  OMX_U32 nFrameHeight;
  OMX_S32 nStride;
  OMX_U32 nSliceHeight;
  OMX_U32 nBitrate;
  // The upper 16 bits are whole frames: 15 frames per second is 15 << 16 = 983040, and 29.97 is
  // about 1964114.
  OMX_U32 xFramerate;  // Q16 frames per second
  OMX_BOOL bFlagErrorConcealment;
  OMX_VIDEO_CODINGTYPE eCompressionFormat;
  OMX_COLOR_FORMATTYPE eColorFormat;
  OMX_NATIVE_WINDOWTYPE pNativeWindow;
} OMX_VIDEO_PORTDEFINITIONTYPE;

typedef struct OMX_VIDEO_PARAM_PORTFORMATTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // Steps through the formats a port supports, from 0 upwards, until the component reports that
  // there are no more.
  OMX_U32 nIndex;
  OMX_VIDEO_CODINGTYPE eCompressionFormat;
  OMX_COLOR_FORMATTYPE eColorFormat;
  OMX_U32 xFramerate;
} OMX_VIDEO_PARAM_PORTFORMATTYPE;

// The codec records keep their profile and level as the standard's bit
// values (profile 1 = simple or baseline; levels 1 << n).
typedef enum OMX_VIDEO_H263PROFILETYPE {
  OMX_VIDEO_H263ProfileBaseline = 0x01,
  OMX_VIDEO_H263ProfileH320Coding = 0x02,
  OMX_VIDEO_H263ProfileBackwardCompatible = 0x04,
  OMX_VIDEO_H263ProfileISWV2 = 0x08,
  OMX_VIDEO_H263ProfileISWV3 = 0x10,
  OMX_VIDEO_H263ProfileHighCompression = 0x20,
  OMX_VIDEO_H263ProfileInternet = 0x40,
  OMX_VIDEO_H263ProfileInterlace = 0x80,
  OMX_VIDEO_H263ProfileHighLatency = 0x100,
} OMX_VIDEO_H263PROFILETYPE;

// The bit follows the order of the levels, not their number: level 45 takes 0x10, between 40 and
// 50. Comparing two values therefore still compares the levels.
typedef enum OMX_VIDEO_H263LEVELTYPE {
  OMX_VIDEO_H263Level10 = 0x01,
  OMX_VIDEO_H263Level20 = 0x02,
  OMX_VIDEO_H263Level30 = 0x04,
  OMX_VIDEO_H263Level40 = 0x08,
  OMX_VIDEO_H263Level45 = 0x10,
  OMX_VIDEO_H263Level50 = 0x20,
  OMX_VIDEO_H263Level60 = 0x40,
  OMX_VIDEO_H263Level70 = 0x80,
} OMX_VIDEO_H263LEVELTYPE;

typedef enum OMX_VIDEO_MPEG4PROFILETYPE {
  OMX_VIDEO_MPEG4ProfileSimple = 0x01,
  OMX_VIDEO_MPEG4ProfileSimpleScalable = 0x02,
  OMX_VIDEO_MPEG4ProfileCore = 0x04,
  OMX_VIDEO_MPEG4ProfileMain = 0x08,
  // Not the next bit after Main: the standard gives the bits between to profiles that are not
  // listed here, so a value cannot be derived from its place in this list.
  OMX_VIDEO_MPEG4ProfileAdvancedSimple = 0x8000,
} OMX_VIDEO_MPEG4PROFILETYPE;

typedef enum OMX_VIDEO_MPEG4LEVELTYPE {
  OMX_VIDEO_MPEG4Level0 = 0x01,
  OMX_VIDEO_MPEG4Level0b = 0x02,
  OMX_VIDEO_MPEG4Level1 = 0x04,
  OMX_VIDEO_MPEG4Level2 = 0x08,
  OMX_VIDEO_MPEG4Level3 = 0x10,
  OMX_VIDEO_MPEG4Level4 = 0x20,
  OMX_VIDEO_MPEG4Level4a = 0x40,
  OMX_VIDEO_MPEG4Level5 = 0x80,
} OMX_VIDEO_MPEG4LEVELTYPE;

typedef enum OMX_VIDEO_AVCPROFILETYPE {
  OMX_VIDEO_AVCProfileBaseline = 0x01,
  OMX_VIDEO_AVCProfileMain = 0x02,
  OMX_VIDEO_AVCProfileExtended = 0x04,
  OMX_VIDEO_AVCProfileHigh = 0x08,
} OMX_VIDEO_AVCPROFILETYPE;

// These are not the level numbers found in an AVC stream. Level 3.1 is written there as 31 but is
// 0x200 here, so a value parsed from a stream must be mapped before it is stored in eLevel.
typedef enum OMX_VIDEO_AVCLEVELTYPE {
  OMX_VIDEO_AVCLevel1 = 0x01,
  OMX_VIDEO_AVCLevel1b = 0x02,
  OMX_VIDEO_AVCLevel11 = 0x04,
  OMX_VIDEO_AVCLevel12 = 0x08,
  OMX_VIDEO_AVCLevel13 = 0x10,
  OMX_VIDEO_AVCLevel2 = 0x20,
  OMX_VIDEO_AVCLevel21 = 0x40,
  OMX_VIDEO_AVCLevel22 = 0x80,
  OMX_VIDEO_AVCLevel3 = 0x100,
  OMX_VIDEO_AVCLevel31 = 0x200,
  OMX_VIDEO_AVCLevel32 = 0x400,
  OMX_VIDEO_AVCLevel4 = 0x800,
  OMX_VIDEO_AVCLevel41 = 0x1000,
  OMX_VIDEO_AVCLevel42 = 0x2000,
  OMX_VIDEO_AVCLevel5 = 0x4000,
  OMX_VIDEO_AVCLevel51 = 0x8000,
} OMX_VIDEO_AVCLEVELTYPE;

typedef struct OMX_VIDEO_PARAM_MPEG4TYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nSliceHeaderSpacing;
  OMX_BOOL bSVH;
  OMX_BOOL bGov;
  OMX_U32 nPFrames;
  OMX_U32 nBFrames;
  OMX_U32 nIDCVLCThreshold;
  OMX_BOOL bACPred;
  OMX_U32 nMaxPacketSize;
  // Ticks per second in which the stream counts its frame times, not a frame rate.
  OMX_U32 nTimeIncRes;
  OMX_U32 eProfile;
  OMX_U32 eLevel;
  // A bit mask, so several picture types can be allowed at once.
  OMX_U32 nAllowedPictureTypes;
  OMX_U32 nHeaderExtension;
  OMX_BOOL bReversibleVLC;
} OMX_VIDEO_PARAM_MPEG4TYPE;

typedef struct OMX_VIDEO_PARAM_H263TYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nPFrames;
  OMX_U32 nBFrames;
  OMX_U32 eProfile;
  OMX_U32 eLevel;
  OMX_BOOL bPLUSPTYPEAllowed;
  OMX_U32 nAllowedPictureTypes;
  OMX_BOOL bForceRoundingTypeToZero;
  OMX_U32 nPictureHeaderRepetition;
  OMX_U32 nGOBHeaderInterval;
} OMX_VIDEO_PARAM_H263TYPE;

typedef struct OMX_VIDEO_PARAM_WMVTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 eFormat;  // 8: WMV 9
} OMX_VIDEO_PARAM_WMVTYPE;

typedef struct OMX_VIDEO_PARAM_RVTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 eFormat;  // 2: RealVideo 9
  // Three 16-bit fields end at offset 22, so two padding bytes precede nFrameRate at offset 24.
  // Keep their order and width, or every later field moves.
  OMX_U16 nBitsPerPixel;
  OMX_U16 nPaddedWidth;
  OMX_U16 nPaddedHeight;
  OMX_U32 nFrameRate;
  OMX_U32 nBitstreamFlags;
  OMX_U32 nBitstreamVersion;
  OMX_U32 nMaxEncodeFrameSize;
  OMX_BOOL bEnablePostFilter;
  OMX_BOOL bEnableTemporalInterpolation;
  OMX_BOOL bEnableLatencyMode;
} OMX_VIDEO_PARAM_RVTYPE;

typedef struct OMX_VIDEO_PARAM_AVCTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nSliceHeaderSpacing;
  OMX_U32 nPFrames;
  OMX_U32 nBFrames;
  OMX_BOOL bUseHadamard;
  OMX_U32 nRefFrames;
  // Holds the count less one: 0 means one active reference in list 0, and 2 means three. The next
  // field does the same for list 1.
  OMX_U32 nRefIdx10ActiveMinus1;
  OMX_U32 nRefIdx11ActiveMinus1;
  OMX_BOOL bEnableUEP;
  OMX_BOOL bEnableFMO;
  OMX_BOOL bEnableASO;
  OMX_BOOL bEnableRS;
  OMX_U32 eProfile;
  OMX_U32 eLevel;
  OMX_U32 nAllowedPictureTypes;
  OMX_BOOL bFrameMBsOnly;
  // Has meaning only when bFrameMBsOnly is false; H.264 then also requires bDirect8x8Inference to
  // be true.
  OMX_BOOL bMBAFF;
  OMX_BOOL bEntropyCodingCABAC;
  OMX_BOOL bWeightedPPrediction;
  OMX_U32 nWeightedBipredicitonMode;
  OMX_BOOL bconstIpred;
  OMX_BOOL bDirect8x8Inference;
  OMX_BOOL bDirectSpatialTemporal;
  // Selects one of the CABAC starting tables, 0 to 2, and matters only with bEntropyCodingCABAC
  // set.
  OMX_U32 nCabacInitIdc;
  OMX_U32 eLoopFilterMode;
} OMX_VIDEO_PARAM_AVCTYPE;

typedef struct OMX_VIDEO_PARAM_PROFILELEVELTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // Interpret it by the port's coding: 0x08 is High for AVC, Main for MPEG-4 and ISWV2 for H.263.
  OMX_U32 eProfile;
  OMX_U32 eLevel;
  // Selects which supported profile and level pair a query returns, counting from 0.
  OMX_U32 nProfileIndex;
} OMX_VIDEO_PARAM_PROFILELEVELTYPE;

typedef struct OMX_PARAM_DEBLOCKINGTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bDeblocking;
} OMX_PARAM_DEBLOCKINGTYPE;

// Rate control, error resilience and the running changes of an encoder.
typedef enum OMX_VIDEO_CONTROLRATETYPE {
  OMX_Video_ControlRateDisable = 0,
  OMX_Video_ControlRateVariable = 1,
  OMX_Video_ControlRateConstant = 2,
  // The two SkipFrames modes let the encoder drop frames to hold its rate, so output may have
  // fewer frames than input.
  OMX_Video_ControlRateVariableSkipFrames = 3,
  OMX_Video_ControlRateConstantSkipFrames = 4,
  OMX_Video_ControlRateMax = 0x7FFFFFFF
} OMX_VIDEO_CONTROLRATETYPE;

typedef struct OMX_VIDEO_PARAM_BITRATETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_VIDEO_CONTROLRATETYPE eControlRate;
  OMX_U32 nTargetBitrate;
} OMX_VIDEO_PARAM_BITRATETYPE;

typedef struct OMX_VIDEO_PARAM_ERRORCORRECTIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL bEnableHEC;
  OMX_BOOL bEnableResync;
  OMX_U32 nResynchMarkerSpacing;
  OMX_BOOL bEnableDataPartitioning;
  // In MPEG-4, reversible codes are used only together with data partitioning.
  OMX_BOOL bEnableRVLC;
} OMX_VIDEO_PARAM_ERRORCORRECTIONTYPE;

typedef struct OMX_VIDEO_CONFIG_BITRATETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // The rate for an encoder already running; nTargetBitrate in OMX_VIDEO_PARAM_BITRATETYPE is the
  // one set up beforehand.
  OMX_U32 nEncodeBitrate;
} OMX_VIDEO_CONFIG_BITRATETYPE;

typedef struct OMX_CONFIG_FRAMERATETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 xEncodeFramerate;  // Q16
} OMX_CONFIG_FRAMERATETYPE;

typedef struct OMX_CONFIG_INTRAREFRESHVOPTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_BOOL IntraRefreshVOP;
} OMX_CONFIG_INTRAREFRESHVOPTYPE;

// The stream's decoder configuration an encoder hands the muxer (read
// only, OMX_IndexParamVideoConfigInfo): the bytes stay the encoder's.
typedef struct OMX_PARAM_VIDEOCONFIGINFOZV {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nLength;
  // Points at nLength bytes owned by the encoder: a reader must not free them, and should copy
  // what it needs to keep longer than the encoder.
  OMX_U8* pDCI;
} OMX_PARAM_VIDEOCONFIGINFOZV;
